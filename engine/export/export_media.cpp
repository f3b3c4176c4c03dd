/*
 * Collects the pictures and media of a web export under unique names and writes them to a folder
 * or, for pictures, to a list of streams in memory. Registration comes first: ExportImageFileName
 * and AddExportMedia clean the wanted name, compare the content with the entry already holding it
 * and return what the page should refer to. WriteExportImages and WriteExportMedia then go through
 * the registered entries, so later additions are not written. Each registry pairs a vector with an
 * index from case-folded name to position, and the two must grow together. The free functions
 * supply names, MIME types, data URIs and comparisons.
 */
#include "engine/export/export_media.h"

#include "engine/export/export_messages.h"
#include "platform/messages.h"
#include "engine/export/exporter.h"
#include "engine/model/bitmap_routines.h"
#include "engine/model/canvas.h"
#include "engine/model/image.h"
#include "platform/bitmap.h"
#include "platform/exception.h"
#include "platform/file_names.h"
#include "platform/numeric.h"
#include "platform/save_file.h"
#include "platform/stream.h"
#include "platform/string_list.h"

#include <QFileInfo>
#include <QUrl>

#include <algorithm>
#include <array>
#include <cstring>
#include <exception>
#include <utility>

namespace {

constexpr Int64 kCompareBlock = 4096;

// The part after the last folder separator, "/" or a backslash (stored names may come from Windows).
QString FileNamePart(const QString& path) {
  // lastIndexOf gives -1 for a separator that does not occur, so without any separator mid(0)
  // returns the whole path.
  const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
  return path.mid(slash + 1);
}

// The extension with its dot, from the last dot of the name (empty when there is none).
QString ExtensionOf(const QString& name) {
  // Needs a bare name, or a dot in a folder name would be found. A name whose only dot comes first
  // is all extension: ".png" gives ".png".
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  return dot >= 0 ? name.mid(dot) : QString();
}

bool IsPictureExtension(const QString& lowerExtension) {
  static const std::array<QLatin1String, 5> accepted = {QLatin1String(".png"), QLatin1String(".jpg"),
                                                        QLatin1String(".jpeg"), QLatin1String(".gif"),
                                                        QLatin1String(".svg")};
  return std::find(accepted.begin(), accepted.end(), lowerExtension) != accepted.end();
}

bool IsJpegName(const QString& name) {
  const QString e = ExtensionOf(name).toLower();
  return e == QLatin1String(".jpg") || e == QLatin1String(".jpeg");
}

// Names that the packaging writes into the images folder itself: no picture or medium takes them.
QString ReservedNameReplacement(const QString& name) {
  // A replacement can be taken as well; the callers look it up in their registry afterwards and
  // count on from it, "preview1.jpg" to "preview2.jpg".
  static const std::array<std::pair<QLatin1String, QLatin1String>, 5> reserved = {{
      {QLatin1String("preview.jpg"), QLatin1String("preview1.jpg")},
      {QLatin1String("preview.gif"), QLatin1String("preview1.gif")},
      {QLatin1String("thumbs.png"), QLatin1String("thumbs1.png")},
      {QLatin1String("favicon.png"), QLatin1String("favicon1.png")},
      {QLatin1String("media.js"), QLatin1String("media1.js")},
  }};
  for (const auto& [taken, replacement] : reserved)
    if (name.compare(taken, Qt::CaseInsensitive) == 0) return replacement;
  return name;
}

// The next name to try when a name is taken: its trailing number (1 when there is none) plus one, before
// the extension ("shot5.jpg" gives "shot6.jpg", "photo.png" "photo2.png").
QString NextFreeNameCandidate(const QString& name) {
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  QString base = dot >= 0 ? name.left(dot) : name;
  const QString extension = dot >= 0 ? name.mid(dot) : QString();
  // Ends as the position where the trailing digits start. isDigit also accepts digits of other
  // scripts, which toLongLong does not read, so the code limit keeps to 0 to 9.
  qsizetype digits = base.size();
  while (digits > 0 && base.at(digits - 1).isDigit() && base.at(digits - 1).unicode() < 128) --digits;
  Int64 n = 1;
  // A number too long to count up stays part of the name, which then grows by a digit.
  if (base.size() - digits > 0 && base.size() - digits <= 18) {
    // At most eighteen digits stay below 10^18, so neither the parsing nor the plus one overflows
    // an Int64. Leading zeros are lost: "shot007.jpg" gives "shot8.jpg".
    n = base.mid(digits).toLongLong();
    base.truncate(digits);
  }
  return base + QString::number(n + 1) + extension;
}

// An Exception carries its text as a QString, taken unchanged; other standard exceptions give
// bytes, read in the local 8-bit encoding.
QString ErrorText(const std::exception& e) {
  if (const auto* x = dynamic_cast<const Exception*>(&e)) return x->Message();
  return QString::fromLocal8Bit(e.what());
}

bool SameBitmap(const TBitmap& a, const TBitmap& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  if (a.Image().format() == b.Image().format()) return a.Image() == b.Image();
  // QImage counts images of different formats as unequal even when their colours match, so b is
  // first brought to the format of a.
  return a.Image() == b.Image().convertToFormat(a.Image().format());
}

bool IsSpecialFileNameChar(char16_t c) {
  return c == u'\\' || c == u'/' || c == u':' || c == u'*' || c == u'?' || c == u'"' || c == u'<' || c == u'>' ||
         c == u'|';
}

// Padding with zeros gives each code the same length: a blank (32) becomes "0020", a question mark
// (63) "003F".
QString HexCode(char16_t c) { return QStringLiteral("%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper(); }

}  // namespace

// ---- Picture sources ----

TExportImageSource::~TExportImageSource() = default;

// The constructor is private, out of reach for make_unique, hence the plain new. The source keeps
// a bare pointer, so the stream must live until the images are written.
std::unique_ptr<TExportImageSource> TExportImageSource::Shared(TMemoryStream& AStream) {
  std::unique_ptr<TExportImageSource> s(new TExportImageSource);
  s->fShared = true;
  s->fStream = &AStream;
  return s;
}

std::unique_ptr<TExportImageSource> TExportImageSource::Shared(const TBitmap& ABitmap) {
  std::unique_ptr<TExportImageSource> s(new TExportImageSource);
  s->fShared = true;
  s->fBitmap = &ABitmap;
  return s;
}

// A null stream gives a null source, which ExportImageFileName answers with an empty name. The raw
// pointer is taken from the member after the move, so Stream() serves shared and owned sources
// alike.
std::unique_ptr<TExportImageSource> TExportImageSource::Owned(std::unique_ptr<TMemoryStream> AStream) {
  if (!AStream) return nullptr;
  std::unique_ptr<TExportImageSource> s(new TExportImageSource);
  s->fOwnedStream = std::move(AStream);
  s->fStream = s->fOwnedStream.get();
  return s;
}

std::unique_ptr<TExportImageSource> TExportImageSource::Owned(std::unique_ptr<TBitmap> ABitmap) {
  if (!ABitmap) return nullptr;
  std::unique_ptr<TExportImageSource> s(new TExportImageSource);
  s->fOwnedBitmap = std::move(ABitmap);
  s->fBitmap = s->fOwnedBitmap.get();
  return s;
}

std::unique_ptr<TExportImageSource> CloneImageSource(const TExportImageSource& ASource) {
  if (const TMemoryStream* stream = ASource.Stream())
    return TExportImageSource::Owned(std::make_unique<TMemoryStream>(stream->Bytes()));
  // Without a stream there must be a bitmap; this relies on a source holding one of the two.
  auto bitmap = std::make_unique<TBitmap>(ASource.Bitmap()->Width(), ASource.Bitmap()->Height());
  bitmap->Assign(*ASource.Bitmap());
  return TExportImageSource::Owned(std::move(bitmap));
}

bool SameStreamContent(TStream& A, TStream& B) {
  // The same object is settled first: two readers on one position would take alternate blocks
  // instead of comparing the content with itself.
  if (&A == &B) return true;
  const Int64 size = A.Size();
  if (size != B.Size()) return false;
  A.SetPosition(0);
  B.SetPosition(0);
  char a[kCompareBlock], b[kCompareBlock];
  // The last block may be shorter: 10000 bytes are read as 4096, 4096 and 1808. Two empty streams
  // skip the loop and are equal.
  for (Int64 left = size; left > 0;) {
    const Int64 n = std::min(left, kCompareBlock);
    A.ReadBuffer(a, n);
    B.ReadBuffer(b, n);
    if (std::memcmp(a, b, size_t(n)) != 0) return false;
    left -= n;
  }
  return true;
}

bool SameImageContent(const TExportImageSource& A, const TExportImageSource& B) {
  if (A.Stream() && B.Stream()) return SameStreamContent(*A.Stream(), *B.Stream());
  if (A.Bitmap() && B.Bitmap()) return SameBitmap(*A.Bitmap(), *B.Bitmap());
  // A mixed pair is not decoded to find out, so under one name the two become two files.
  return false;
}

// ---- MIME types, data URIs, names and addresses ----

QString MimeTypeOfExtension(const QString& AFileName) {
  static const std::array<std::pair<QLatin1String, QLatin1String>, 25> types = {{
      {QLatin1String(".mp3"), QLatin1String("audio/mpeg")},
      {QLatin1String(".wav"), QLatin1String("audio/wav")},
      {QLatin1String(".flac"), QLatin1String("audio/flac")},
      {QLatin1String(".oga"), QLatin1String("audio/ogg")},
      {QLatin1String(".opus"), QLatin1String("audio/ogg")},
      {QLatin1String(".aac"), QLatin1String("audio/aac")},
      {QLatin1String(".weba"), QLatin1String("audio/webm")},
      {QLatin1String(".m4b"), QLatin1String("audio/mp4")},
      {QLatin1String(".ogg"), QLatin1String("audio/ogg")},
      {QLatin1String(".m4a"), QLatin1String("audio/m4a")},
      {QLatin1String(".mp4"), QLatin1String("video/mp4")},
      {QLatin1String(".mpeg"), QLatin1String("video/mpeg")},
      {QLatin1String(".mpg"), QLatin1String("video/mpeg")},
      {QLatin1String(".mpe"), QLatin1String("video/mpeg")},
      {QLatin1String(".qt"), QLatin1String("video/quicktime")},
      {QLatin1String(".mov"), QLatin1String("video/quicktime")},
      {QLatin1String(".webm"), QLatin1String("video/webm")},
      {QLatin1String(".avi"), QLatin1String("video/x-msvideo")},
      {QLatin1String(".png"), QLatin1String("image/png")},
      {QLatin1String(".jpg"), QLatin1String("image/jpeg")},
      {QLatin1String(".jpeg"), QLatin1String("image/jpeg")},
      {QLatin1String(".gif"), QLatin1String("image/gif")},
      {QLatin1String(".svg"), QLatin1String("image/svg+xml")},
      {QLatin1String(".ico"), QLatin1String("image/vnd.microsoft.icon")},
      {QLatin1String(".json"), QLatin1String("application/json")},
  }};
  // The folders are cut off before the extension is looked for, so "/a.b/clip" has none and gives
  // the empty text.
  const QString e = ExtensionOf(FileNamePart(AFileName)).toLower();
  for (const auto& [extension, type] : types)
    if (e == extension) return type;
  return QString();
}

QString DataUriOfStream(TStream& AStream, const QString& AMimeType) {
  // Comparisons and earlier reads move the position, so each reading starts by rewinding.
  AStream.SetPosition(0);
  const QByteArray bytes = AStream.ReadRemaining();
  return QStringLiteral("data:") + AMimeType + QStringLiteral(";base64,") + QString::fromLatin1(bytes.toBase64());
}

QString DataUriOfFile(const QString& AFileName) {
  // A folder or a missing path ends here; a file that exists but fails to open or read throws and
  // gives the same empty text below.
  if (!QFileInfo(AFileName).isFile()) return QString();
  try {
    TFileStream stream(AFileName, TFileMode::fmOpenRead);
    return DataUriOfStream(stream, MimeTypeOfExtension(AFileName));
  } catch (const std::exception&) {
    return QString();
  }
}

QString SafeFileName(const QString& AName) {
  const qsizetype dot = AName.lastIndexOf(QLatin1Char('.'));
  QString stem = dot >= 0 ? AName.left(dot) : AName;
  QString extension = dot >= 0 ? AName.mid(dot) : QString();
  // ".", ".." and the like would name the folder or its parent: the whole name is taken as the part
  // before the extension, and its dots are encoded.
  const bool onlyDots = std::all_of(stem.begin(), stem.end(), [](QChar c) { return c == QLatin1Char('.'); });
  // all_of is true for an empty stem, so ".png" comes here as well and gives "002Epng", a name
  // without extension. An empty name stays empty.
  if (onlyDots && !AName.isEmpty()) {
    stem = AName;
    extension.clear();
  }
  QString out;
  out.reserve(AName.size() * 2);
  for (qsizetype i = 0; i < stem.size(); ++i) {
    const char16_t u = stem.at(i).unicode();
    // A leading dot would hide the file (and servers may not hand out hidden files).
    const bool dot = u == u'.' && (onlyDots || i == 0);
    // 122 is the letter z, so braces, the tilde and all non-ASCII characters are encoded too. A
    // character stored as two UTF-16 units gives eight digits.
    const bool encode = u <= 32 || u > 122 || IsSpecialFileNameChar(u) || dot;
    out += encode ? HexCode(u) : QString(stem.at(i));
  }
  for (QChar c : extension) out += IsSpecialFileNameChar(c.unicode()) ? HexCode(c.unicode()) : QString(c);
  return out;
}

QString PercentEncodedPath(const QString& APath) {
  // Split before encoding, because toPercentEncoding would turn each "/" into "%2F" and merge the
  // folders into one segment.
  QStringList parts = APath.split(QLatin1Char('/'));
  for (QString& part : parts) part = QString::fromLatin1(QUrl::toPercentEncoding(part));
  return parts.join(QLatin1Char('/'));
}

QString RelativeFileUrl(const QString& AOutputFolder, const QString& AFileName) {
  // Cuts by length without comparing: AFileName must start with AOutputFolder, and the folder must
  // have no closing separator, so that the rest begins with the slash that follows the dot.
  QString path = AFileName.mid(AOutputFolder.size());
  path.replace(QLatin1Char('\\'), QLatin1Char('/'));
  // Every segment, the folders' too: a page named "Lesson #1" has its pictures in "Lesson #1/".
  return QLatin1Char('.') + PercentEncodedPath(path);
}

// ---- The exporter's registries ----

Integer TVEKExporter::FindExportImage(const QString& AName) const {
  // Folded like the keys, so "Photo.png" and "photo.PNG" are one name and do not overwrite each
  // other where the file system ignores case.
  return fExportImageIndex.value(AName.toCaseFolded(), -1);
}

Integer TVEKExporter::FindExportMedia(const QString& AName) const {
  return fExportMediaIndex.value(AName.toCaseFolded(), -1);
}

QString TVEKExporter::ExportImageFileName(const QString& AName, std::unique_ptr<TExportImageSource> ASource,
                                          const TComponent* AOwner) {
  // The empty result tells the caller that nothing was registered; a source passed in is freed on
  // return.
  if (AName.trimmed().isEmpty() || !ASource) return QString();
  QString name = SafeFileName(AName);
  // File bytes whose name takes another format's extension are encoded again when written, so that no
  // file goes out under the extension of another format.
  bool reencode = false;
  // The extension rules apply to pictures without an owner and to those of graphic objects; with
  // another owner the name keeps its extension.
  if (!AOwner || dynamic_cast<const TVEKGraphicObject*>(AOwner)) {
    const QString extension = ExtensionOf(name).toLower();
    if (!IsPictureExtension(extension)) {
      const bool tiff = extension == QLatin1String(".tif") || extension == QLatin1String(".tiff");
      name = ChangeFileExt(name, tiff ? QStringLiteral(".jpg") : QStringLiteral(".png"));
      // A bitmap is encoded by its export name anyway, so the flag matters for streams: the bytes
      // of "scan.tif" get the name "scan.jpg" and are marked for decoding and encoding.
      reencode = ASource->Stream() != nullptr;
    } else if (fConvertPNGtoJPEG && extension == QLatin1String(".png") && ASource->Bitmap()) {
      // The cast of a null owner gives null, so a PNG bitmap without an owner becomes a JPEG as
      // well; a picture object can refuse through RequirePNG.
      const auto* picture = dynamic_cast<const TVEKCustomImage*>(AOwner);
      if (!picture || !picture->RequirePNG()) name = ChangeFileExt(name, QStringLiteral(".jpg"));
    }
  }
  // After the extension rules, so that no picture takes the place of the strip or the preview.
  name = ReservedNameReplacement(name);

  const Integer taken = FindExportImage(name);
  if (taken >= 0) {
    TImageEntry& entry = fExportImages[size_t(taken)];
    // The same picture used twice gives one file: the entry keeps its own source and the new one
    // is dropped.
    if (SameImageContent(*entry.Source, *ASource)) return entry.Name;
    do name = NextFreeNameCandidate(name);
    while (FindExportImage(name) >= 0);
  }
  // Inserted before push_back, while size() is still the position the new entry will get.
  fExportImageIndex.insert(name.toCaseFolded(), Integer(fExportImages.size()));
  fExportImages.push_back(TImageEntry{name, std::move(ASource), reencode});
  return name;
}

void TVEKExporter::WriteExportImage(TImageEntry& AEntry, const QString& AFolder, TExportStreamList* AStreamList) {
  const TExportImageSource& source = *AEntry.Source;
  TBitmapCodecSaveParams jpeg;
  jpeg.Quality = fCanvas->Config()->JPEGQuality;
  const TBitmapCodecSaveParams* params = IsJpegName(AEntry.Name) ? &jpeg : nullptr;
  QByteArray bytes;
  if (TMemoryStream* stream = source.Stream()) {
    stream->SetPosition(0);
    // On disk an empty stream leaves no file; in a stream list it still gets an entry, with no
    // bytes.
    if (stream->Size() == 0 && !AStreamList) return;
    if (AEntry.Reencode && stream->Size() > 0) {
      TBitmap picture;
      picture.LoadFromStream(*stream);
      stream->SetPosition(0);
      TMemoryStream encoded;
      SaveBitmapToStream(picture, encoded, AEntry.Name, params);
      bytes = encoded.Bytes();
    } else {
      // The stored bytes go out unchanged: the size limit further down applies to bitmaps, not to
      // encoded files.
      bytes = stream->Bytes();
    }
  } else {
    const TBitmap* bitmap = source.Bitmap();
    // The size limit; a shared bitmap is the canvas's and stays untouched: a copy is reduced.
    std::unique_ptr<TExportImageSource> clone;
    // fMaxImgSize is a multiple of the canvas size: 1.5 on a canvas of 800 by 600 allows 1200 by
    // 900. Zero or less means no limit.
    const double limitW = double(fCanvas->Width()) * fMaxImgSize, limitH = double(fCanvas->Height()) * fMaxImgSize;
    if (fMaxImgSize > 0 && (bitmap->Width() > limitW || bitmap->Height() > limitH)) {
      const int w = bitmap->Width(), h = bitmap->Height();
      Int64 nw = w, nh = h;
      // The width is fitted first, the height following in proportion; a height still too large is
      // then fitted the same way. With limits of 800 by 300, a bitmap of 1600 by 800 becomes 800
      // by 400 and then 600 by 300.
      if (w > limitW) {
        nw = Round(limitW);
        nh = Round(double(h) / w * double(nw));
      }
      if (nh > limitH) {
        nh = Round(limitH);
        nw = Round(double(w) / h * double(nh));
      }
      // A very narrow or flat picture could round to 0 in one direction, so at least one pixel is
      // kept.
      nw = std::max<Int64>(1, nw);
      nh = std::max<Int64>(1, nh);
      if (nw != w || nh != h) {
        // An owned bitmap is reduced in place and stays reduced for later writes. A clone is
        // declared outside this block because bitmap points into it until the encoding is done.
        TBitmap* target = source.OwnedBitmap();
        if (!target) {
          clone = CloneImageSource(source);
          target = clone->OwnedBitmap();
        }
        target->Resize(int(nw), int(nh));
        bitmap = target;
      }
    }
    TMemoryStream encoded;
    SaveBitmapToStream(*bitmap, encoded, AEntry.Name, params);
    bytes = encoded.Bytes();
  }
  if (AStreamList)
    AStreamList->push_back(TExportStream{AFolder + QLatin1Char('/') + AEntry.Name, std::make_unique<TMemoryStream>(bytes)});
  else
    SaveBytesToFile(AFolder + QLatin1Char('/') + AEntry.Name, bytes);
}

void TVEKExporter::WritePreviewImage(const QString& AFolder, TExportStreamList* AStreamList) {
  // A single-file export to disk gets no preview file; with a stream list the preview is still
  // delivered.
  if (!AStreamList && fExportSingleFile) return;
  auto preview = std::make_unique<TMemoryStream>();
  // A canvas without content still gives its background; only a size that cannot be rendered gives nothing,
  // and a page must not point at a preview that is not there.
  fCanvas->FetchPreviewImage(0, *preview, QString());
  // WriteExportImages catches this, adds its text to the notifications and returns false.
  if (preview->Size() == 0) throw EInvalidOperation(SPreviewNotRendered());
  preview->SetPosition(0);
  const QString path = AFolder + QStringLiteral("/preview.jpg");
  if (AStreamList)
    AStreamList->push_back(TExportStream{path, std::move(preview)});
  else
    SaveBytesToFile(path, preview->Bytes());
}

bool TVEKExporter::WriteExportImages(const QString& AFolder, TExportStreamList* AStreamList) {
  // The first failure ends the run: the pictures after it and the preview are not written, while
  // those already written stay.
  try {
    for (TImageEntry& entry : fExportImages)
      if (!entry.Name.trimmed().isEmpty() && entry.Source) WriteExportImage(entry, AFolder, AStreamList);
    WritePreviewImage(AFolder, AStreamList);
  } catch (const std::exception& e) {
    fNotifications->Add(ErrorText(e));
    return false;
  }
  return true;
}

// The entry keeps a pointer to AStream without owning it, so the stream must live until
// WriteExportMedia has run.
QString TVEKExporter::AddExportMedia(const QString& AName, TStream& AStream) {
  QString name = ReservedNameReplacement(SafeFileName(AName));
  Integer index = FindExportMedia(name);
  // The same name with the same content reuses the entry; with other content a free name is found,
  // and the -1 leads to a new entry below.
  if (index >= 0 && !SameStreamContent(*fExportMedia[size_t(index)].Stream, AStream)) {
    do name = NextFreeNameCandidate(name);
    while (FindExportMedia(name) >= 0);
    index = -1;
  }
  if (index < 0) {
    index = Integer(fExportMedia.size());
    fExportMediaIndex.insert(name.toCaseFolded(), index);
    fExportMedia.push_back(TMediaEntry{name, &AStream});
  }
  // The blob number is the position in fExportMedia, so entries must not be removed or reordered
  // once a page has received it.
  return ExportMediaBlob ? QStringLiteral("blob:") + QString::number(index) : fExportMedia[size_t(index)].Name;
}

bool TVEKExporter::WriteExportMedia(const QString& AFolder) {
  if (fExportMedia.empty()) return true;
  try {
    if (ExportMediaBlob) {
      // One line that the player reads as its array of media: "blob:n" is entry n.
      const QString path = AFolder + QStringLiteral("/media.js");
      TSaveFile file(path);
      bool ok = file.open(QIODevice::WriteOnly) && file.WriteAll("var murvelMediaFiles = [");
      // Empty media are written too, unlike in the loop for separate files: leaving one out would
      // shift the numbers of those after it.
      for (size_t i = 0; ok && i < fExportMedia.size(); ++i) {
        ok = (i == 0 || file.WriteAll(",")) && file.WriteAll("\"") &&
             file.WriteAll(DataUriOfStream(*fExportMedia[i].Stream, MimeTypeOfExtension(fExportMedia[i].Name)).toLatin1()) &&
             file.WriteAll("\"");
      }
      if (ok && file.WriteAll("];") && file.Commit()) return true;
      file.Cancel();
      throw EFCreateError(SCannotCreateFile(path, file.errorString()));
    }
    for (const TMediaEntry& entry : fExportMedia) {
      TStream& stream = *entry.Stream;
      stream.SetPosition(0);
      if (stream.Size() == 0) continue;
      const QString path = AFolder + QLatin1Char('/') + entry.Name;
      try {
        SaveBytesToFile(path, stream.ReadRemaining());
      } catch (const Exception&) {
        // A file still in use from an earlier export may be the same medium.
        if (!QFileInfo(path).isFile()) throw;
        // When the bytes on disk already match, the failed write is ignored and the loop goes on;
        // otherwise the bare throw passes the write error to the outer catch.
        TFileStream existing(path, TFileMode::fmOpenRead);
        if (!SameStreamContent(existing, stream)) throw;
      }
    }
  } catch (const std::exception& e) {
    fNotifications->Add(ErrorText(e));
    return false;
  }
  return true;
}

QString TVEKExporter::RelativeFileUrl(const QString& AFileName) const {
  // The leading :: picks the free function; without it the lookup would stop at this member, which
  // takes one argument.
  return ::RelativeFileUrl(fOutputFolder, AFileName);
}
