// Packaging of the HTML player page: the files beside the page (pictures folder, player scripts, icons),
// the single file with its scripts inline, and the list of named memory streams.
//
// An export deletes and overwrites only what it wrote before: the pictures folder holds a list of the
// files the last export of the page wrote, and a file in the way that is not on that list (the user's
// own, in a folder that happens to share the page's name) stops the export before anything changes.

#include "engine/export/export_media.h"
#include "engine/export/export_messages.h"
#include "engine/export/exporter.h"
#include "engine/export/page_files.h"
#include "engine/model/canvas.h"
#include "engine/model/custom_shape.h"
#include "platform/exception.h"
#include "platform/messages.h"
#include "platform/numeric.h"
#include "platform/save_file.h"
#include "platform/stream.h"
#include "platform/string_list.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <exception>
#include <memory>
#include <vector>

namespace {

const QString kFileListHeader = QStringLiteral("# Files written by the last export of this page; the next one replaces them.");
const QString kFavIconIco = QStringLiteral("favicon.ico");

// The loader script is left out: no page refers to it (it is for hosts that embed the player by hand).
const QStringList kAlwaysCopiedScripts = {QStringLiteral("murvel.js"), QStringLiteral("murvelAni.js"),
                                          QStringLiteral("murvelCss.js"), QStringLiteral("murvelEase.js"),
                                          QStringLiteral("murvelTime.js")};

QString ErrorText(const std::exception& e) {
  if (const auto* x = dynamic_cast<const Exception*>(&e)) return x->Message();
  return QString::fromLocal8Bit(e.what());
}

// Each folder that is not empty, with its parents; whether all of them exist afterwards (the first one
// that does not is named).
bool ForceFolders(const QStringList& AFolders, QString& AMissing) {
  for (const QString& folder : AFolders) {
    if (folder.isEmpty()) continue;
    QDir().mkpath(folder);
    if (!QFileInfo(folder).isDir()) {
      AMissing = folder;
      return false;
    }
  }
  return true;
}

QByteArray FileBytes(const QString& AFile) {
  TFileStream stream(AFile, TFileMode::fmOpenRead);
  return stream.ReadRemaining();
}

bool SameFileBytes(const QString& AFile, const QByteArray& ABytes) {
  if (QFileInfo(AFile).size() != ABytes.size()) return false;
  try {
    return FileBytes(AFile) == ABytes;
  } catch (const std::exception&) {
    return false;
  }
}

// The files an earlier export of the page wrote, relative to the page's folder.
QSet<QString> EarlierExportFiles(const QString& AImagesFolder, const QString& AImagesFolderRel) {
  const QString listFile = AImagesFolder + QLatin1Char('/') + kExportFileListName;
  if (!QFileInfo(listFile).isFile()) return {};
  try {
    const QStringList entries = ExportFileListEntries(FileBytes(listFile), AImagesFolderRel);
    return QSet<QString>(entries.begin(), entries.end());
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace

QStringList ExportFileListEntries(const QByteArray& AText, const QString& AImagesFolderRel) {
  QStringList entries;
  const QString prefix = AImagesFolderRel + QLatin1Char('/');
  for (const QString& line : TStringList::DecodeText(AText).split(QLatin1Char('\n'))) {
    QString entry = line;
    if (entry.endsWith(QLatin1Char('\r'))) entry.chop(1);
    if (entry == kFavIconIco) {
      entries << entry;
      continue;
    }
    if (AImagesFolderRel.isEmpty() || !entry.startsWith(prefix)) continue;
    const QString name = entry.mid(prefix.size());
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || name == kExportFileListName ||
        name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.contains(QChar(0)))
      continue;
    entries << entry;
  }
  return entries;
}

// ---- Names and renders shared by the forms ----

void TVEKExporter::SetPageNames(const QString& AFileName) {
  const QFileInfo info(AFileName);
  fOutputFile = info.fileName();
  fOutputFolder = info.absolutePath();
  const qsizetype dot = fOutputFile.lastIndexOf(QLatin1Char('.'));
  fImagesFolderRel = dot >= 0 ? fOutputFile.left(dot) : fOutputFile;
  fImagesFolder = fOutputFolder + QLatin1Char('/') + fImagesFolderRel;
  fScriptFolder = fOutputFolder + QStringLiteral("/js");
  fScriptSourceFolder = ResourceFolder + QStringLiteral("/Scripts/");
  fPreviewImageRel = RelativeFileUrl(fImagesFolder + QStringLiteral("/preview.jpg"));
  fFavIconRel = RelativeFileUrl(fImagesFolder + QStringLiteral("/favicon.png"));
}

bool TVEKExporter::RenderThumbnails(TStream& AStream) {
  const Single W = fCanvas->Width(), H = fCanvas->Height();
  if (H <= 0) return false;
  fReuseCapturesFrom = TVEKCustomShape::FillCaptureCount();
  const Integer w = Integer(Round(50.0 / H * W));
  return fCanvas->FetchFramesImages(0, Integer(fCanvas->Frames().size()) - 1, w, 50, nullptr, AStream, false,
                                    QStringLiteral("thumbs.png"));
}

namespace {

// What one export of a page writes into its pictures folder, checked against what is there before
// anything is written.
class TPageFiles {
 public:
  TPageFiles(TStringList& ANotifications, const QString& AFolder, const QString& AImagesFolder,
             const QString& AImagesFolderRel)
      : fNotifications(ANotifications),
        fFolder(AFolder),
        fImagesFolder(AImagesFolder),
        fImagesFolderRel(AImagesFolderRel),
        fEarlier(EarlierExportFiles(AImagesFolder, AImagesFolderRel)) {}

  void Plan(const QString& AName) { fPlanned << AName; }

  // False, with a notification, when a planned file would replace one that no earlier export wrote, or
  // two planned files share a name.
  bool Check() {
    QSet<QString> seen;
    for (const QString& name : fPlanned) {
      const QString entry = fImagesFolderRel + QLatin1Char('/') + name;
      const QString path = fImagesFolder + QLatin1Char('/') + name;
      const QFileInfo info(path);
      const bool taken = info.exists() || info.isSymLink();
      if (seen.contains(name.toCaseFolded()) || (taken && !fEarlier.contains(entry))) {
        fNotifications.Add(SFileInTheWay(QDir::toNativeSeparators(path)));
        return false;
      }
      seen.insert(name.toCaseFolded());
    }
    return true;
  }

  // Lists what this export writes, into the pictures folder of the new export.
  void WriteList(const QString& AStagedImagesFolder, bool AFavIconIsOurs) const {
    TStringList list;
    list.Add(kFileListHeader);
    for (const QString& name : fPlanned) list.Add(fImagesFolderRel + QLatin1Char('/') + name);
    if (AFavIconIsOurs) list.Add(kFavIconIco);
    list.SaveToFile(AStagedImagesFolder + QLatin1Char('/') + kExportFileListName);
  }

  // Deletes what the earlier export wrote and this one did not replace.
  void RemoveStale(const QSet<QString>& AWritten) const {
    for (const QString& entry : fEarlier) {
      if (entry == kFavIconIco || AWritten.contains(entry)) continue;
      const QString path = fFolder + QLatin1Char('/') + entry;
      const QFileInfo info(path);
      if (info.isFile() || info.isSymLink()) QFile::remove(path);
    }
  }

  bool EarlierWrote(const QString& AEntry) const { return fEarlier.contains(AEntry); }

 private:
  TStringList& fNotifications;
  QString fFolder, fImagesFolder, fImagesFolderRel;
  QSet<QString> fEarlier;
  QStringList fPlanned;
};

// The new export is written into a hidden folder beside the page, with the layout it has beside the
// page. Commit moves each file into place, the old one aside first, and when any move fails it moves
// everything back, so that until every file of the new export exists the old export stays as it was.
// An old file that cannot be moved back stays in the folder, which is then kept and named: the earlier
// export is never deleted before the new one stands complete. The folder holds a lock while its export
// runs, so that the next export can tell a folder a killed run left from one still in use.
class TExportStage {
 public:
  explicit TExportStage(const QString& AOutputFolder)
      : fOutputFolder(AOutputFolder), fDir(AOutputFolder + QStringLiteral("/") + kStagePrefix + QStringLiteral("XXXXXX")) {
    if (!fDir.isValid())
      throw EFCreateError(SFolderNotCreated(QDir::toNativeSeparators(fDir.path())) + QLatin1Char(' ') + fDir.errorString());
    fLock = std::make_unique<QLockFile>(fDir.path() + QStringLiteral("/lock"));
    fLock->setStaleLockTime(kStaleLockTime);
    fLock->tryLock(0);
  }

  ~TExportStage() {
    if (fLock) fLock->unlock();
  }

  // The folders earlier runs left beside the page: one that holds no old file is removed; in one that
  // does (a run killed while it replaced files), each old file whose place is empty goes back, and a
  // folder that still holds old files after that is kept and named. Folders of runs still going are
  // left alone.
  static void TidyEarlier(const QString& AOutputFolder, TStringList& ANotifications) {
    const QStringList stages = QDir(AOutputFolder).entryList({kStagePrefix + QLatin1Char('*')},
                                                              QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& name : stages) {
      const QString stage = AOutputFolder + QLatin1Char('/') + name;
      QLockFile lock(stage + QStringLiteral("/lock"));
      lock.setStaleLockTime(kStaleLockTime);
      if (!lock.tryLock(0)) continue;
      const QString old = stage + QStringLiteral("/old");
      bool kept = false;
      QDirIterator it(old, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
      while (it.hasNext()) {
        const QString file = it.next();
        const QString target = AOutputFolder + QLatin1Char('/') + QDir(old).relativeFilePath(file);
        const QFileInfo info(target);
        if (info.exists() || info.isSymLink() || !QDir().mkpath(info.absolutePath()) || !ReplaceFileWith(file, target))
          kept = true;
      }
      lock.unlock();
      if (kept) ANotifications.Add(SInterruptedExportKept(QDir::toNativeSeparators(stage)));
      else QDir(stage).removeRecursively();
    }
  }

  // Where a file goes in the stage, for its path relative to the page's folder.
  QString Path(const QString& ARel) const { return fDir.path() + QStringLiteral("/new/") + ARel; }
  QString Folder(const QString& ARel) const {
    const QString folder = ARel.isEmpty() ? fDir.path() + QStringLiteral("/new") : Path(ARel);
    if (!QDir().mkpath(folder)) throw EFCreateError(SFolderNotCreated(QDir::toNativeSeparators(folder)));
    return folder;
  }

  // Moves the staged files into place, the page (ALast) last; returns their paths relative to the page's
  // folder. Raises EFCreateError when a move fails, with every old file back in place or, when one cannot
  // be moved back, kept in the stage.
  QSet<QString> Commit(const QString& ALast) {
    const QString root = fDir.path() + QStringLiteral("/new");
    QStringList files;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) files << QDir(root).relativeFilePath(it.next());
    // Pictures and scripts before the page, so that a page never points at files that are not there yet.
    std::stable_sort(files.begin(), files.end(), [&](const QString& a, const QString& b) {
      const auto rank = [&](const QString& rel) { return rel == ALast ? 2 : rel.contains(QLatin1Char('/')) ? 0 : 1; };
      return rank(a) < rank(b);
    });
    struct TMoved {
      QString Rel;
      bool HadOld;
    };
    std::vector<TMoved> moved;
    bool allBack = true;
    const auto putBack = [&](const QString& rel) {
      if (!ReplaceFileWith(OldPath(rel), fOutputFolder + QLatin1Char('/') + rel)) allBack = false;
    };
    const auto rollBack = [&] {
      for (auto m = moved.rbegin(); m != moved.rend(); ++m) {
        if (m->HadOld) putBack(m->Rel);
        else QFile::remove(fOutputFolder + QLatin1Char('/') + m->Rel);
      }
    };
    for (const QString& rel : files) {
      const QString target = fOutputFolder + QLatin1Char('/') + rel;
      const QFileInfo info(target);
      const bool hadOld = info.exists() || info.isSymLink();
      QString error;
      bool ok = QDir().mkpath(info.absolutePath()) && QDir().mkpath(QFileInfo(OldPath(rel)).absolutePath());
      if (!ok) error = SFolderNotCreated(QDir::toNativeSeparators(info.absolutePath()));
      if (ok && hadOld) ok = ReplaceFileWith(target, OldPath(rel), &error);
      if (ok && !ReplaceFileWith(Path(rel), target, &error)) {
        if (hadOld) putBack(rel);
        ok = false;
      }
      if (!ok) {
        rollBack();
        QString message = SCannotCreateFile(QDir::toNativeSeparators(target), error);
        if (!allBack) {
          // What could not go back is the only copy of the earlier export: the stage stays.
          fDir.setAutoRemove(false);
          QDir(root).removeRecursively();
          message += QLatin1Char(' ') + SEarlierExportKept(QDir::toNativeSeparators(fDir.path()));
        }
        throw EFCreateError(message);
      }
      moved.push_back(TMoved{rel, hadOld});
    }
    return QSet<QString>(files.begin(), files.end());
  }

 private:
  // An export is done in minutes; a lock whose process still runs is older only when the process hangs.
  static constexpr int kStaleLockTime = 24 * 3600 * 1000;
  static inline const QString kStagePrefix = QStringLiteral(".export-");

  QString OldPath(const QString& ARel) const { return fDir.path() + QStringLiteral("/old/") + ARel; }

  QString fOutputFolder;
  QTemporaryDir fDir;
  std::unique_ptr<QLockFile> fLock;
};

}  // namespace

// ---- Files beside the page ----

bool TVEKExporter::SaveToFile(const QString& AFileName, bool TempPublish) {
  (void)TempPublish;
  try {
    SetPageNames(AFileName);
    if (fImagesFolderRel.compare(QLatin1String("js"), Qt::CaseInsensitive) == 0) {
      fNotifications->Add(SPageNameReserved(fOutputFile));
      return false;
    }
    TPageFiles files(*fNotifications, fOutputFolder, fImagesFolder, fImagesFolderRel);

    // Everything is made in memory first, so that a file in the way stops the export before any change.
    TMemoryStream thumbs;
    if (RenderThumbnails(thumbs)) fThumbsRel = RelativeFileUrl(fImagesFolder + QStringLiteral("/thumbs.png"));
    TMemoryStream page;
    SaveToStream(page);

    files.Plan(QStringLiteral("thumbs.png"));
    for (const TImageEntry& entry : fExportImages) files.Plan(entry.Name);
    files.Plan(QStringLiteral("preview.jpg"));
    if (ExportMediaBlob && !fExportMedia.empty())
      files.Plan(QStringLiteral("media.js"));
    else if (!ExportMediaBlob)
      for (const TMediaEntry& entry : fExportMedia) files.Plan(entry.Name);
    files.Plan(QStringLiteral("favicon.png"));
    if (!files.Check()) return false;
    QString missing;
    if (!ForceFolders({fOutputFolder}, missing)) {
      fNotifications->Add(SFolderNotCreated(QDir::toNativeSeparators(missing)));
      return false;
    }

    // The icon beside the page may be the user's own: it is replaced only when it is ours.
    const QString iconSource = ResourceFolder + QStringLiteral("/Icons/favicon.ico");
    const QString iconTarget = fOutputFolder + QLatin1Char('/') + kFavIconIco;
    QByteArray icon;
    bool writeIcon = false, iconIsOurs = false;
    if (QFileInfo(iconSource).isFile()) {
      icon = FileBytes(iconSource);
      const QFileInfo target(iconTarget);
      writeIcon = !target.exists() || (target.isFile() && files.EarlierWrote(kFavIconIco));
      iconIsOurs = writeIcon || SameFileBytes(iconTarget, icon);
    }

    // Every file of the new export is written first; the old one is replaced only when all of them are.
    TExportStage::TidyEarlier(fOutputFolder, *fNotifications);
    TExportStage stage(fOutputFolder);
    const QString imagesFolder = stage.Folder(fImagesFolderRel);
    const QString scriptFolder = stage.Folder(QStringLiteral("js"));
    files.WriteList(imagesFolder, iconIsOurs);
    SaveBytesToFile(imagesFolder + QStringLiteral("/thumbs.png"), thumbs.Bytes());
    SaveBytesToFile(stage.Path(fOutputFile), page.Bytes());
    if (!WriteExportImages(imagesFolder, nullptr) || !WriteExportMedia(imagesFolder)) return false;

    // The scripts last: which of them the page needs is known once it is written.
    QStringList scripts = kAlwaysCopiedScripts;
    if (fHasStrokeAnimation) scripts << QStringLiteral("murvelSvg.js");
    if (fHasTextAnimation) scripts << QStringLiteral("murvelType.js");
    const auto copy = [this](const QString& source, const QString& target) {
      if (!QFileInfo(source).isFile()) {
        fNotifications->Add(SPlayerFileMissing(QDir::toNativeSeparators(source)));
        return false;
      }
      SaveBytesToFile(target, FileBytes(source));
      return true;
    };
    for (const QString& s : scripts)
      if (!copy(fScriptSourceFolder + s, scriptFolder + QLatin1Char('/') + s)) return false;
    if (!copy(ResourceFolder + QStringLiteral("/Icons/favicon.png"), imagesFolder + QStringLiteral("/favicon.png")))
      return false;
    if (writeIcon) SaveBytesToFile(stage.Path(kFavIconIco), icon);
    files.RemoveStale(stage.Commit(fOutputFile));
    return true;
  } catch (const std::exception& e) {
    fNotifications->Add(ErrorText(e));
    return false;
  }
}

// ---- One file ----

bool TVEKExporter::SaveToSingleFile(const QString& AFileName) {
  try {
    SetPageNames(AFileName);
    if (fImagesFolderRel.compare(QLatin1String("js"), Qt::CaseInsensitive) == 0) {
      fNotifications->Add(SPageNameReserved(fOutputFile));
      return false;
    }
    TPageFiles files(*fNotifications, fOutputFolder, fImagesFolder, fImagesFolderRel);

    fExportSingleFile = true;
    ExportMediaBlob = true;
    fConvertPNGtoJPEG = true;
    fCanvas->Config()->JPEGQuality = 70;
    fFavIconRel = DataUriOfFile(ResourceFolder + QStringLiteral("/Icons/favicon.png"));
    TMemoryStream picture;
    fPreviewImageRel.clear();
    if (fCanvas->FetchPreviewImage(0, picture, QStringLiteral("preview.jpg")) && picture.Size() > 0)
      fPreviewImageRel = DataUriOfStream(picture, MimeTypeOfExtension(QStringLiteral("preview.jpg")));
    picture.SetSize(0);
    picture.SetPosition(0);
    if (RenderThumbnails(picture)) fThumbsRel = DataUriOfStream(picture, MimeTypeOfExtension(QStringLiteral("thumbs.png")));

    TMemoryStream page;
    SaveToStream(page);
    // The media are inline; only the pictures are files.
    for (const TImageEntry& entry : fExportImages) files.Plan(entry.Name);
    if (!files.Check()) return false;
    QString missing;
    if (!ForceFolders({fOutputFolder}, missing)) {
      fNotifications->Add(SFolderNotCreated(QDir::toNativeSeparators(missing)));
      return false;
    }
    TExportStage::TidyEarlier(fOutputFolder, *fNotifications);
    TExportStage stage(fOutputFolder);
    const QString imagesFolder = stage.Folder(fImagesFolderRel);
    files.WriteList(imagesFolder, false);
    SaveBytesToFile(stage.Path(fOutputFile), page.Bytes());
    if (!WriteExportImages(imagesFolder, nullptr)) return false;
    files.RemoveStale(stage.Commit(fOutputFile));
    return true;
  } catch (const std::exception& e) {
    fNotifications->Add(ErrorText(e));
    return false;
  }
}

// ---- Memory streams ----

bool TVEKExporter::SaveToStreamlist(TExportStreamList& AStreamList) {
  fOutputFile = QStringLiteral("index.html");
  fOutputFolder.clear();
  fImagesFolderRel = QStringLiteral("images");
  fImagesFolder = QStringLiteral("/images");
  fScriptFolder = QStringLiteral("/js");
  fPreviewImageRel = QStringLiteral("./images/preview.jpg");
  fFavIconRel = QStringLiteral("./images/favicon.png");
  fScriptSourceFolder = ResourceFolder + QStringLiteral("/Scripts/");

  auto thumbs = std::make_unique<TMemoryStream>();
  bool ok = false;
  try {
    if (RenderThumbnails(*thumbs)) fThumbsRel = QStringLiteral("./images/thumbs.png");
  } catch (const std::exception& e) {
    fNotifications->Add(ErrorText(e));
  }
  AStreamList.push_back(TExportStream{QStringLiteral("/images/thumbs.png"), std::move(thumbs)});

  auto page = std::make_unique<TMemoryStream>();
  try {
    ok = SaveToStream(*page) && WriteExportImages(fImagesFolder, &AStreamList);
    if (ok && ExportMediaBlob && !fExportMedia.empty()) {
      AStreamList.push_back(TExportStream{fImagesFolder + QStringLiteral("/media.js"), std::make_unique<TMemoryStream>(MediaListScript())});
    } else if (ok && !ExportMediaBlob) {
      for (const TMediaEntry& entry : fExportMedia) {
        entry.Stream->SetPosition(0);
        AStreamList.push_back(TExportStream{fImagesFolder + QLatin1Char('/') + entry.Name,
                                            std::make_unique<TMemoryStream>(entry.Stream->ReadRemaining())});
      }
    }
  } catch (const std::exception& e) {
    fNotifications->Add(ErrorText(e));
    ok = false;
  }
  AStreamList.push_back(TExportStream{fOutputFile, std::move(page)});
  if (!ok) return false;

  QStringList scripts = kAlwaysCopiedScripts;
  if (fHasStrokeAnimation) scripts << QStringLiteral("murvelSvg.js");
  if (fHasTextAnimation) scripts << QStringLiteral("murvelType.js");
  const auto add = [this, &AStreamList](const QString& source, const QString& name) {
    try {
      AStreamList.push_back(TExportStream{name, std::make_unique<TMemoryStream>(FileBytes(source))});
    } catch (const std::exception& e) {
      fNotifications->Add(ErrorText(e));
    }
  };
  for (const QString& s : scripts) add(fScriptSourceFolder + s, fScriptFolder + QLatin1Char('/') + s);
  add(ResourceFolder + QStringLiteral("/Icons/favicon.png"), QStringLiteral("/images/favicon.png"));
  return ok;
}
