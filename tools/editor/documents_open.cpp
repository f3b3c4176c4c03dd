// Opening a document in a new tab: what kind the file is, the legacy pictures through the converter, the
// load into the new view's canvas and the view finished whatever the load met; the files handed to the
// editor and the open command.

#include "tools/editor/documents.h"

#include "editor/editing/document_view.h"
#include "editor/editing/selection.h"
#include "editor/editing/undo_file.h"
#include "editor/shell/dialog_seams.h"
#include "editor/shell/shell_routines.h"
#include "editor/shell/userdata.h"
#include "engine/format/format_messages.h"
#include "engine/format/project_reader.h"
#include "engine/model/canvas.h"
#include "engine/model/canvas_config.h"
#include "engine/model/frame.h"
#include "engine/model/image.h"
#include "platform/exception.h"
#include "platform/guarded.h"
#include "platform/input.h"
#include "platform/stream.h"
#include "platform/string_list.h"
#include "tools/editor/document_names.h"
#include "tools/editor/new_document.h"
#include "tools/editor/tabs_messages.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTabWidget>
#include <QTimer>

#include <cmath>
#include <exception>

using namespace document_names;

namespace {

// How long the legacy converter may take before it is stopped.
constexpr int kConverterTimeoutMs = 60000;

enum class TDocKind : uint8_t { NewPicture, Project, SiblingProject, Svg, Bitmap };

}  // namespace

// --- Opening --------------------------------------------------------------------------------------------

void TMainDocuments::OpenFile(QObject*, const QString& AFilename) { CreateViewFromFile(AFilename, nullptr, QString(), true, 96); }

namespace {

// What a file opens as: no name, or picture data handed over, makes a new picture.
TDocKind DocKindOf(const QString& fileName, bool fromStream) {
  if (fileName.isEmpty() || fromStream) return TDocKind::NewPicture;
  const QString ext = Ext(fileName);
  if (ext == QLatin1String(".zorbx")) return TDocKind::Project;
  if (ext == QLatin1String(".murvel")) return TDocKind::SiblingProject;
  if (ext == QLatin1String(".svg")) return TDocKind::Svg;
  return TDocKind::Bitmap;
}

}  // namespace

// A document on its way into a new tab: what was asked for, what the load made of it, and what the view
// takes back once it is filled.
namespace {

// "name (recovered).zorbx" beside the file, numbered on where that exists already.
QString RecoveredFileName(const QString& fileName) {
  const QString base = WithExt(fileName, QString());
  for (int n = 1;; ++n) {
    const QString stem = SRecoveredName(base) + (n > 1 ? QStringLiteral(" %1").arg(n) : QString());
    const QString candidate = stem + QStringLiteral(".zorbx");
    if (!HasFolder(candidate) || !QFileInfo::exists(candidate)) return candidate;
  }
}

}  // namespace

struct TMainDocuments::TOpenedDocument {
  QString RequestedName;  // the name asked for (a WebP picture is saved under another)
  QString FileName;       // the file read; for a legacy picture, the converted project
  QString LegacyName;     // the legacy picture the project was converted from
  TDocKind Kind = TDocKind::NewPicture;
  TfrmVIEW* View = nullptr;
  bool AddToRecent = false;
  TfrmVIEW::TNotifyEvent DrawingChanged;  // held back while the document loads
  bool Loaded = false;
  bool ForeignSvg = false;  // an SVG of another program: its note does not mark the document changed
  bool Damaged = false;     // a damaged project, opened with what could be read of it
  QString Note;             // told to the user once the view is ready
  QString Reason;           // why a project did not open, for the warning
  std::exception_ptr Error;
};

bool TMainDocuments::CreateViewFromFile(const QString& AFilenameIn, TStream* AStream, const QString& APlaceholderName,
                                        bool AddToMRU, int ADPI) {
  TOpenedDocument doc;
  doc.RequestedName = AFilenameIn;
  doc.FileName = AFilenameIn;
  doc.AddToRecent = AddToMRU;
  // A legacy picture opens as the project the converter makes of it.
  if (!AStream && Ext(doc.FileName) == QLatin1String(".pvq")) {
    doc.LegacyName = doc.FileName;
    doc.FileName = ConvertLegacyImage(doc.FileName);
    if (doc.FileName.isEmpty()) return false;
  }
  doc.Kind = DocKindOf(doc.FileName, AStream != nullptr);
  if (doc.Kind == TDocKind::NewPicture) doc.FileName = DefaultDocumentName();
  const bool newPicture = doc.Kind == TDocKind::NewPicture;

  // An untouched new picture gives way, once the file has opened: a file that fails keeps it.
  TfrmVIEW* givesWay = nullptr;
  if (FViewList.size() == 1 && !FViewList[0]->AnyChanges() && FViewList[0]->Filename() == DefaultDocumentName())
    givesWay = FViewList[0];

  // A tab for the document, with the canvas held still while it loads.
  TfrmVIEW* view = CreateView(doc.FileName, Userdata->CanvasDefWidth, Userdata->CanvasDefHeight, 0x00FFFFFF);
  doc.View = view;
  FViewList.push_back(view);
  const int index = AddTab(view, doc.FileName);
  FHost.WorkAreaResized();
  tabWorkarea->setCurrentIndex(index);
  doc.DrawingChanged = std::move(view->OnDrawingChanged);
  view->OnDrawingChanged = nullptr;
  SetMouseCursor(cursors::crHourGlass);
  TVEKCanvas* canvas = view->CNV;
  canvas->BeginUpdate();
  FHost.SetIsUpdatingControls(true);
  canvas->Config()->MetaTitle.clear();
  canvas->Config()->MetaDescription.clear();
  canvas->OnDragOver = [this](TControl*, const TDragObject& data, const TPointF&, TDragOperation& operation) {
    operation = tabWorkareaDragOver(data.Files) ? TDragOperation::Copy : TDragOperation::None;
  };
  canvas->OnDragDrop = [this](TControl*, const TDragObject& data, const TPointF&) {
    RunGuarded([&] { tabWorkareaDragDrop(data.Files); });
  };
  view->View->OnDragOver = canvas->OnDragOver;
  view->View->OnDragDrop = canvas->OnDragDrop;

  try {
    LoadOpenedDocument(doc, AStream, APlaceholderName, ADPI);
  } catch (...) {
    doc.Error = std::current_exception();
    doc.Loaded = false;
  }

  // A file that did not open leaves no tab: an empty picture under its name would invite a save over it.
  if (!doc.Loaded && !newPicture) {
    canvas->EndUpdate();
    FHost.SetIsUpdatingControls(false);
    SetMouseCursor(cursors::crDefault);
    CloseView(view, false);
    if (!doc.LegacyName.isEmpty()) QFile::remove(doc.FileName);
    if (doc.Error) std::rethrow_exception(doc.Error);
    QString text = SCouldNotOpenImage(doc.LegacyName.isEmpty() ? doc.FileName : doc.LegacyName);
    if (!doc.Reason.isEmpty()) text += QStringLiteral("\r\n\r\n") + doc.Reason;
    MessageDlg(text, TMsgDlgType::Warning, mb::OK);
    return false;
  }
  if (givesWay && TabOfView(givesWay) >= 0 && !givesWay->AnyChanges()) CloseView(givesWay, false);

  FinishOpenedView(doc);
  if (doc.Error) std::rethrow_exception(doc.Error);
  return doc.Loaded;
}

// Reads the document into its view's canvas as its kind asks; the outcome goes into doc.
void TMainDocuments::LoadOpenedDocument(TOpenedDocument& doc, TStream* AStream, const QString& APlaceholderName, int ADPI) {
  TfrmVIEW* view = doc.View;
  TVEKCanvas* canvas = view->CNV;
  const QString& fileName = doc.FileName;
  switch (doc.Kind) {
    case TDocKind::NewPicture: {
      canvas->CSS()->SetText(EditorDocumentCSS());
      TVEKFrame* frame = AddFrame(canvas, -1, 0, 0, canvas->Width(), canvas->Height());
      const QString name =
          APlaceholderName.isEmpty() ? QStringLiteral("MAINIMAGE") : QFileInfo(APlaceholderName).completeBaseName();
      TVEKImage* image = AddFrameImage(frame, name, APlaceholderName.isEmpty() ? QStringLiteral("*") : APlaceholderName,
                                       AStream, 0, false, QString());
      image->SetPosition(0, 0);
      image->SetMagnetic(true);
      const int dpi = ADPI > 0 ? ADPI : 96;
      if (AStream && !image->Bitmap()->IsEmpty()) {
        const float w = float(std::lround(double(image->Bitmap()->Width()) * 96 / dpi));
        const float h = float(std::lround(double(image->Bitmap()->Height()) * 96 / dpi));
        image->SetSize(w, h);
        frame->SetSize(w, h);
        view->SetScreenshot(true);
      } else {
        // Without picture data (none given, or none that decodes) the picture fills the frame.
        image->SetSize(frame->Width(), frame->Height());
      }
      canvas->SetSize(frame->Width(), frame->Height());
      doc.Loaded = true;
      break;
    }
    case TDocKind::Project:
    case TDocKind::SiblingProject: {
      // Without a write share, a project that cannot be written opens read-only.
      bool readOnly = false;
      if (const std::optional<bool> canWrite = FHost.CanWriteFile(fileName)) {
        readOnly = !*canWrite;
      } else {
        QFile probe(fileName);
        readOnly = !probe.open(QIODevice::ReadWrite);
      }
      if (readOnly) view->SetFileReadonly(true);
      TVEKReader reader(canvas);
      // The editor's own project is read whole: without its other slides and its background picture the
      // next save would write the loss over the file.
      reader.SetReadProps(doc.Kind == TDocKind::Project
                              ? TReadProps{TReadProp::AllFrames, TReadProp::Animations, TReadProp::Background}
                              : TReadProps{});
      try {
        doc.Loaded = reader.LoadFromFile(fileName, readOnly);
        if (!doc.Loaded) doc.Reason = reader.LastError();
      } catch (const Exception& e) {
        doc.Loaded = false;
        doc.Reason = e.Message();
      }
      if (doc.Loaded) {
        doc.Damaged = reader.Damaged();
        const TReadProps drops = reader.ReadDrops();
        QStringList lines;
        if (drops.Contains(TReadProp::AllFrames)) lines << SDroppedSlides();
        if (drops.Contains(TReadProp::Animations)) lines << SDroppedAnimations();
        if (drops.Contains(TReadProp::Background)) lines << SDroppedBackground();
        if (!lines.isEmpty())
          doc.Note = SFeaturesDropped() + QStringLiteral("\r\n\r\n") + lines.join(QStringLiteral("\r\n"));
        if (!canvas->Frames().isEmpty()) canvas->Frames().first()->SetPosition(0, 0);
      }
      break;
    }
    case TDocKind::Svg: {
      TVEKReader reader(canvas);
      doc.Loaded = reader.LoadFromSVG(fileName);
      if (doc.Loaded && reader.ReadDrops().Contains(TReadProp::ForeignSVG)) {
        doc.Note = SForeignSvg();
        doc.ForeignSvg = true;
      }
      break;
    }
    case TDocKind::Bitmap: {
      TVEKReader reader(canvas);
      doc.Loaded = reader.LoadFromBitmap(fileName, QStringLiteral("MAINIMAGE"));
      view->SetScreenshot(doc.Loaded);
      break;
    }
  }
}

// The view of a document that opened (or of a new picture, whatever its load met) takes its name, its
// style sheet and its first slide into view; these steps run whatever happened before them. A failure
// here joins doc.Error unless one is there already.
void TMainDocuments::FinishOpenedView(TOpenedDocument& doc) {
  TfrmVIEW* view = doc.View;
  TVEKCanvas* canvas = view->CNV;
  const bool newPicture = doc.Kind == TDocKind::NewPicture;
  QString viewName = doc.FileName;
  QString recentName = doc.FileName;
  // A document keeps its own style sheet; new pictures and files without one get the editor's.
  if (newPicture || canvas->CSS()->Text().trimmed().isEmpty()) canvas->CSS()->SetText(EditorDocumentCSS());
  canvas->DoStylesChanged(canvas->ColorScheme());
  // A sibling project, a WebP picture and a legacy picture are saved under another name than they came from.
  if (doc.Kind == TDocKind::SiblingProject && !doc.Note.isEmpty() && doc.Loaded) {
    const QString renamed = WithExt(viewName, QStringLiteral(".zorbx"));
    doc.Note += QStringLiteral("\r\n") + SFileRenamed(NameOnly(viewName), NameOnly(renamed));
    viewName = renamed;
  }
  // What was read of a damaged project is saved beside it, never over it unasked.
  if (doc.Damaged) {
    const QString renamed = RecoveredFileName(viewName);
    if (!doc.Note.isEmpty()) doc.Note += QStringLiteral("\r\n");
    doc.Note += SFileRenamed(NameOnly(viewName), NameOnly(renamed));
    viewName = renamed;
  }
  if (!newPicture && Ext(doc.RequestedName) == QLatin1String(".webp")) {
    const QString renamed = WithExt(viewName, QStringLiteral(".png"));
    doc.Note = SFileRenamed(NameOnly(viewName), NameOnly(renamed));
    viewName = renamed;
  }
  if (!doc.LegacyName.isEmpty()) {
    view->TemporaryFiles().Add(doc.FileName);
    viewName = WithExt(NameOnly(doc.LegacyName), QStringLiteral(".zorbx"));
    recentName = doc.LegacyName;
  }
  // The tab takes the document's name and the canvas draws again.
  const int tab = TabOfView(view);
  SetTabCaption(tab, viewName);
  view->SetFilename(viewName);
  view->UpdateBackground();
  canvas->SetFrameAlign(TVEKFrameAlign::fmGrid);
  canvas->EndUpdate();
  canvas->Repaint();
  FHost.SetIsUpdatingControls(false);
  FHost.WorkAreaResized();
  SetMouseCursor(cursors::crDefault);
  try {
    // The first slide is brought into view, never larger than the screen shows it at full size.
    if (canvas->Frames().isEmpty()) {
      view->IntoView(nullptr, true, true, true, false);
    } else {
      view->SetFrameIndex(0);
      view->IntoView(canvas->Frames().first(), true, true, true, false);
    }
    const float screenZoom = float(view->ScreenDPI()) / 96.0f;
    if (view->GetZoom() > screenZoom) view->SetZoom(screenZoom, 0);
    // What loading changed is no edit of the user's.
    QCoreApplication::processEvents();
    view->SetAnyChanges(false);
    view->OnDrawingChanged = std::move(doc.DrawingChanged);
    if (view->OnDrawingChanged) view->OnDrawingChanged(view);
    // A renamed document must be saved under its new name.
    if (!doc.Note.isEmpty()) {
      if (!doc.ForeignSvg) view->SetAnyChanges(true);
      MessageDlg(doc.Note, TMsgDlgType::Warning, mb::OK);
    }
    // A file that opened goes to the recent files, and its folder is where the next open starts.
    if (doc.Loaded && !newPicture && doc.AddToRecent) {
      AddRecentFile(recentName, true);
      Userdata->LastOpenFolder = QFileInfo(recentName).absolutePath();
    }
    UpdateCaption();
  } catch (...) {
    if (!doc.Error) doc.Error = std::current_exception();
  }
}

void TMainDocuments::OpenParam(const QString& param) {
  FOpenedParams.append(param);
  if (param.compare(QStringLiteral("/minimized"), Qt::CaseInsensitive) == 0) return;
  FHost.BringToFront();
  if (!AcceptFileName(param) || !QFileInfo::exists(param)) return;
  if (SelectTabOf(param)) return;
  OpenFile(nullptr, param);
}

void TMainDocuments::Open() {
  TFileDialogRequest request;
  request.Filter = SOpenImageFilter();
  request.FilterIndex = FOpenFilterIndex;
  request.InitialDir = Userdata->LastOpenFolder;
  const TFileDialogResult result = OpenFileDialog(request);
  if (!result.Accepted) return;
  FOpenFilterIndex = result.FilterIndex;
  CreateViewFromFile(result.FileName, nullptr, QString(), true, 96);
}

QString TMainDocuments::ConvertLegacyImage(const QString& AFilename) {
  const QString converter = FHost.ConverterPath();
  if (!QFileInfo(converter).isFile()) {
    MessageDlg(SConverterNotFound(converter), TMsgDlgType::Error, mb::OK);
    return QString();
  }
  const QString output = NewPrivateTempFileName(QStringLiteral("legacy"), QStringLiteral(".zorbx"));
  if (QFileInfo::exists(output)) QFile::remove(output);

  // The converter is a program of its own: it gets its arguments as a list, no shell, and the window goes
  // on painting while it runs, with the input held off.
  QProcess process;
  process.setProgram(converter);
  process.setArguments({AFilename, output});
  process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  process.setStandardOutputFile(QProcess::nullDevice());
  QEventLoop loop;
  QTimer timeout;
  timeout.setSingleShot(true);
  bool timedOut = false;
  connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
  ConnectGuarded(&process, &QProcess::errorOccurred, &loop, [&loop](QProcess::ProcessError e) {
    if (e == QProcess::FailedToStart) loop.quit();
  });
  ConnectGuarded(&timeout, &QTimer::timeout, &loop, [&] {
    timedOut = true;
    loop.quit();
  });
  SetMouseCursor(cursors::crHourGlass);
  process.start();
  timeout.start(kConverterTimeoutMs);
  if (process.state() != QProcess::NotRunning) loop.exec(QEventLoop::ExcludeUserInputEvents);
  if (timedOut) {
    process.kill();
    process.waitForFinished(5000);
  }
  SetMouseCursor(cursors::crDefault);
  const bool ok = !timedOut && process.exitStatus() == QProcess::NormalExit && process.error() != QProcess::FailedToStart &&
                  process.exitCode() == 0 && QFileInfo(output).isFile();
  if (!ok) {
    QFile::remove(output);
    MessageDlg(SCouldNotOpenImage(AFilename), TMsgDlgType::Warning, mb::OK);
    return QString();
  }
  return output;
}


void TMainDocuments::New() {
  if (FHost.OfferClipboardPicture()) return;
  CreateViewFromFile(QString(), nullptr, QString(), true, 96);
}

