#pragma once

// Pictures and media of a web export: the picture source, content comparison, MIME types, data URIs and
// the file names and page addresses of exported files. The registries that use them belong to the
// exporter (exporter.h).

#include <QString>

#include <memory>
#include <vector>

class TBitmap;
class TMemoryStream;
class TStream;

// A picture of an export: an encoded picture file (written byte for byte, unless its export name asks for
// another format) or a bitmap (encoded by the extension of its export name). A shared source belongs to
// its object or the canvas: the exporter reads it and never frees or changes it. An owned source is the
// exporter's.
class TExportImageSource {
 public:
  static std::unique_ptr<TExportImageSource> Shared(TMemoryStream& AStream);
  static std::unique_ptr<TExportImageSource> Shared(const TBitmap& ABitmap);
  static std::unique_ptr<TExportImageSource> Owned(std::unique_ptr<TMemoryStream> AStream);
  static std::unique_ptr<TExportImageSource> Owned(std::unique_ptr<TBitmap> ABitmap);
  ~TExportImageSource();
  TExportImageSource(const TExportImageSource&) = delete;
  TExportImageSource& operator=(const TExportImageSource&) = delete;

  bool IsShared() const { return fShared; }
  // Exactly one of the two is set.
  TMemoryStream* Stream() const { return fStream; }
  const TBitmap* Bitmap() const { return fBitmap; }
  // The bitmap to change in place: only an owned bitmap (nullptr otherwise).
  TBitmap* OwnedBitmap() const { return fOwnedBitmap.get(); }

 private:
  TExportImageSource() = default;

  bool fShared = false;
  TMemoryStream* fStream = nullptr;
  const TBitmap* fBitmap = nullptr;
  std::unique_ptr<TMemoryStream> fOwnedStream;
  std::unique_ptr<TBitmap> fOwnedBitmap;
};

// An owned source of the same kind holding a copy of the content: the whole stream, or a bitmap of the
// same size with the pixels copied.
std::unique_ptr<TExportImageSource> CloneImageSource(const TExportImageSource& ASource);
// Two streams compare by their bytes (the same object is equal, different sizes are not); both are read
// from the start in blocks of 4096 bytes, and both positions change. Two bitmaps compare pixel by pixel.
// A stream and a bitmap are different.
bool SameStreamContent(TStream& A, TStream& B);
bool SameImageContent(const TExportImageSource& A, const TExportImageSource& B);

// Files written by an export into memory: a path below the target folder with its bytes.
struct TExportStream {
  QString Name;
  std::unique_ptr<TMemoryStream> Stream;
};
using TExportStreamList = std::vector<TExportStream>;

// The MIME type of a file by its extension (any case): audio, video, pictures, icons and JSON; the empty
// text for any other extension.
QString MimeTypeOfExtension(const QString& AFileName);
// "data:" + MIME type + ";base64," + the whole stream from its start in Base64 (standard alphabet, "="
// padding, no line breaks).
QString DataUriOfStream(TStream& AStream, const QString& AMimeType);
// The file's bytes as a data URI typed by its extension; the empty text when the file does not exist or
// cannot be read.
QString DataUriOfFile(const QString& AFileName);

// A name that stays one file inside the folder it is written to: in the part before the extension every
// character of code 32 or less or above 122 becomes its code as four upper-case hexadecimal digits
// ("my photo.png" gives "my0020photo.png"); the characters \ / : * ? " < > | are encoded the same way in
// the whole name; a name whose part before the extension is empty or only dots has all its dots encoded
// (".." gives "002E002E"), so that it names neither the folder nor its parent, and a leading dot is encoded
// (".x.png" gives "002Ex.png"), so that no exported file is hidden.
QString SafeFileName(const QString& AName);
// Each "/"-separated segment percent-encoded as UTF-8 (letters, digits and "-._~" stay, a blank is "%20").
QString PercentEncodedPath(const QString& APath);
// The page address of a file inside the output folder: "." + the file's path below the output folder with
// "/" as separator, every segment percent-encoded by PercentEncodedPath: "./my%20page/my%20song.mp3" for
// the output folder "/out" and "/out/my page/my song.mp3".
QString RelativeFileUrl(const QString& AOutputFolder, const QString& AFileName);
