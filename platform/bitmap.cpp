/*
 * Turns encoded picture bytes into 32-bit premultiplied ARGB images and back, and edits the pixels
 * of such images. Loading passes stream or file bytes to DecodeImage, which checks declared chunk
 * lengths and picture size before the pixels are decoded, and then to SetImage. Saving goes
 * through EncodeImage into a byte array, and the stream or file is written after encoding has
 * succeeded. Pixel access reads scan lines as QRgb, so images are converted to the premultiplied
 * format before they are stored. A bitmap may have a canvas on its image, so replacing the image
 * is bracketed by BeforeImageChange and AfterImageChange.
 */
#include "platform/bitmap.h"

#include "platform/canvas.h"
#include "platform/exception.h"
#include "platform/gif_codec.h"
#include "platform/messages.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

#include <algorithm>

namespace {

// An image already in the format comes back as a shared handle, without copying pixels.
QImage ToPremultiplied(const QImage& image) {
  if (image.format() == QImage::Format_ARGB32_Premultiplied) return image;
  return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// ".png", "png", "dir/x.PNG" -> "png".
QString ExtensionKey(const QString& extensionOrFileName) {
  QString s = extensionOrFileName.trimmed().toLower();
  // The last dot decides, so "a.tar.gz" gives "gz"; text without a dot is taken whole as the key.
  const int dot = s.lastIndexOf(QLatin1Char('.'));
  if (dot >= 0) s = s.mid(dot + 1);
  return s;
}

struct Codec {
  const char* Extension;
  const char* QtFormat;  // nullptr: our own writer
  bool HasAlpha;
};

// Several extensions may map to one Qt format. The order here is also the order of SaveExtensions.
const Codec kCodecs[] = {
    {"png", "png", true},   {"jpg", "jpeg", false}, {"jpeg", "jpeg", false}, {"jpe", "jpeg", false},
    {"bmp", "bmp", false},  {"gif", nullptr, true}, {"tif", "tiff", true},   {"tiff", "tiff", true},
    {"webp", "webp", true}, {"ico", "ico", true},
};

// The result points into the static table, so it stays valid and must not be freed.
const Codec* FindCodec(const QString& key) {
  for (const auto& c : kCodecs)
    if (key == QLatin1String(c.Extension)) {
      // Qt's writers can come from plugins, so a listed extension may still have no writer at run
      // time; it is then treated like an unknown one.
      if (c.QtFormat && !QImageWriter::supportedImageFormats().contains(QByteArray(c.QtFormat))) return nullptr;
      return &c;
    }
  return nullptr;
}

// Formats without alpha get every pixel composited over opaque white.
QImage FlattenOnWhite(const QImage& image) {
  QImage out(image.size(), QImage::Format_RGB32);
  // A new image starts with a default resolution, so the source's is carried over for the writer
  // to store.
  out.setDotsPerMeterX(image.dotsPerMeterX());
  out.setDotsPerMeterY(image.dotsPerMeterY());
  out.fill(Qt::white);
  QPainter p(&out);
  p.drawImage(0, 0, image);
  p.end();
  return out;
}

// PNG and its animated relatives (MNG, JNG) are a signature and chunks of a 4-byte big-endian length, a
// 4-byte type, the data and a 4-byte CRC. The decoders allocate a chunk's buffer from its declared length
// before they read it, so a few bytes declaring a 2 GB text chunk cost 2 GB: refuse a chunk that claims
// more bytes than the file has before any decoder sees it. Returns an empty text when the chunks are sound
// (or the data is no such file), else why not.
QString CheckChunkLengths(const QByteArray& bytes) {
  static const char* const kSignatures[] = {"\x89PNG\r\n\x1a\n", "\x8aMNG\r\n\x1a\n", "\x8bJNG\r\n\x1a\n"};
  bool chunked = false;
  for (const char* signature : kSignatures) chunked = chunked || bytes.startsWith(QByteArray(signature, 8));
  if (!chunked) return {};
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
  const qsizetype size = bytes.size();
  qsizetype pos = 8;
  // A chunk header needs eight bytes; a shorter tail ends the walk without complaint.
  while (size - pos >= 8) {
    // Each high byte is widened to 64 bits before the shift, so a value of 0x80 or more cannot
    // turn the length negative. Bytes 00 00 01 00 give 256.
    const quint64 length = (quint64(p[pos]) << 24) | (quint64(p[pos + 1]) << 16) | (quint64(p[pos + 2]) << 8) | p[pos + 3];
    const QByteArray type(bytes.constData() + pos + 4, 4);
    // Length, type, data and CRC.
    if (length > 0x7FFFFFFFu || length + 12 > quint64(size - pos))
      return QStringLiteral("The chunk \"%1\" declares %2 bytes, more than the file has.")
          .arg(QString::fromLatin1(type.toPercentEncoding()))
          .arg(length);
    // The check above keeps pos within size, and even an empty chunk advances by 12, so the loop
    // ends. A 13-byte chunk at 8 puts the next one at 33.
    pos += qsizetype(length) + 12;
    if (type == "IEND" || type == "MEND") break;
  }
  return {};
}

}  // namespace

// ---- codecs ----------------------------------------------------------------------------------------

namespace TBitmapCodecManager {

void EnsureReaderLimits() {
  // The initializer of a local static runs once, even with several threads; the limit it sets
  // holds for all image readers in the process.
  static const bool once = [] {
    QImageReader::setAllocationLimit(kAllocationLimitMiB);
    return true;
  }();
  (void)once;
}

// Asks FindCodec for each row, so the list holds just the extensions EncodeImage can write here.
QStringList SaveExtensions() {
  QStringList out;
  for (const auto& c : kCodecs)
    if (FindCodec(QLatin1String(c.Extension))) out << QLatin1Char('.') + QLatin1String(c.Extension);
  return out;
}

bool IsSaveSupported(const QString& extensionOrFileName) {
  return FindCodec(ExtensionKey(extensionOrFileName)) != nullptr;
}

bool EncodeImage(const QImage& image, const QString& extension, QByteArray& out,
                 const TBitmapCodecSaveParams* params) {
  const Codec* codec = FindCodec(ExtensionKey(extension));
  if (!codec || image.isNull()) return false;
  // The save parameters are not passed on here, so Quality has no effect on GIF.
  if (!codec->QtFormat) return EncodeGif(image, out);
  const QImage src = codec->HasAlpha ? image : FlattenOnWhite(image);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, codec->QtFormat);
  // A negative quality keeps the writer's own default; 150 is written as 100.
  if (params && params->Quality >= 0) writer.setQuality(std::clamp(params->Quality, 0, 100));
  if (!writer.write(src)) return false;
  // On the Qt path out is assigned only here, so a failed write leaves the caller's bytes as they
  // were.
  out = std::move(bytes);
  return true;
}

bool SaveToStream(TStream& stream, const TBitmapSurface& surface, const QString& extension,
                  const TBitmapCodecSaveParams* params) {
  QByteArray bytes;
  if (!EncodeImage(surface.Image(), extension, bytes, params)) return false;
  stream.WriteBytes(bytes);
  return true;
}

QImage DecodeImage(const QByteArray& bytes) {
  EnsureReaderLimits();
  // This must precede the reader, because asking it for the size already lets a decoder parse the
  // data.
  const QString chunkFault = CheckChunkLengths(bytes);
  if (!chunkFault.isEmpty()) throw EBitmapLoadingFailed(QStringLiteral("Loading bitmap failed. ") + chunkFault);
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  reader.setDecideFormatFromContent(true);
  // A few bytes can declare a picture of gigabytes that some decoders then fill in (a truncated JPEG,
  // an XBM header, an SVG's size); refuse sizes that no honest file of this length could carry.
  const QSize declared = reader.size();
  // Some decoders report no size before decoding; this check is then skipped and the reader's
  // allocation limit remains.
  if (declared.isValid() && !declared.isEmpty()) {
    // Computed in double because the product can overflow an int: 50000 by 50000 pixels take
    // 10,000,000,000 bytes.
    const double decodedBytes = double(declared.width()) * double(declared.height()) * 4.0;
    // Small files get a fixed allowance; longer ones may expand in proportion to their length.
    const double allowed = std::max(double(kUncheckedDecodeMiB) * 1024 * 1024, double(bytes.size()) * kMaxDecodeExpansion);
    if (decodedBytes > allowed)
      throw EBitmapLoadingFailed(
          SBitmapTooShort(declared.width(), declared.height(), bytes.size(), qint64(allowed / 4)));
  }
  QImage image = reader.read();
  if (image.isNull())
    throw EBitmapLoadingFailed(SBitmapLoadingFailed() +
                               (reader.errorString().isEmpty() ? QString() : QLatin1Char(' ') + reader.errorString()));
  // In place where the format allows, so a large picture is not held twice.
  if (image.format() == QImage::Format_ARGB32_Premultiplied) return image;
  return std::move(image).convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Only a loading failure becomes false; other exceptions pass through. Decoding finishes before
// SetImage is called, so a failure leaves the surface unchanged.
bool LoadFromStream(TStream& stream, TBitmapSurface& surface) {
  try {
    surface.SetImage(DecodeImage(stream.ReadRemaining()));
    return true;
  } catch (const EBitmapLoadingFailed&) {
    return false;
  }
}

}  // namespace TBitmapCodecManager

// ---- TBitmapSurface --------------------------------------------------------------------------------

TBitmapSurface::TBitmapSurface(int width, int height) { SetSize(width, height); }

// Shares the bitmap's pixels until one side writes, when Qt gives the writer its own copy.
void TBitmapSurface::Assign(const TBitmap& bitmap) { FImage = bitmap.Image(); }

void TBitmapSurface::SetSize(int width, int height) {
  FImage = QImage(std::max(0, width), std::max(0, height), QImage::Format_ARGB32_Premultiplied);
  // Zero is fully transparent, and the old content is not kept.
  FImage.fill(0);
}

TAlphaColor TBitmapSurface::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= Width() || y >= Height()) return 0;
  // Colours are stored multiplied by alpha, so one written with a low alpha may come back slightly
  // different, and with alpha 0 as plain 0.
  return qUnpremultiply(reinterpret_cast<const QRgb*>(FImage.constScanLine(y))[x]);
}

void TBitmapSurface::SetPixel(int x, int y, TAlphaColor c) {
  if (x < 0 || y < 0 || x >= Width() || y >= Height()) return;
  // Half-transparent red 0x80FF0000 is stored as 0x80800000.
  reinterpret_cast<QRgb*>(FImage.scanLine(y))[x] = qPremultiply(c);
}

void TBitmapSurface::Mirror() { FImage = FImage.mirrored(true, false); }
void TBitmapSurface::Flip() { FImage = FImage.mirrored(false, true); }
// Qt turns clockwise, since y points down in an image; width and height swap, so 40 by 30 becomes
// 30 by 40.
void TBitmapSurface::Rotate90() { FImage = FImage.transformed(QTransform().rotate(90)); }
void TBitmapSurface::Rotate180() { FImage = FImage.transformed(QTransform().rotate(180)); }
void TBitmapSurface::Rotate270() { FImage = FImage.transformed(QTransform().rotate(270)); }

void TBitmapSurface::SetImage(const QImage& image) { FImage = ToPremultiplied(image); }

// ---- TBitmap ---------------------------------------------------------------------------------------

TBitmap::TBitmap() = default;

TBitmap::TBitmap(int width, int height) { SetSize(width, height); }

TBitmap::TBitmap(const QImage& image) { SetImage(image); }

TBitmap::~TBitmap() = default;

// Each call must be paired with AfterImageChange on every way out, or an existing canvas stays
// closed.
void TBitmap::BeforeImageChange() {
  if (FCanvas) FCanvas->CloseForImageChange();
}

void TBitmap::AfterImageChange() {
  if (FCanvas) FCanvas->ReopenAfterImageChange();
}

void TBitmap::SetSize(int width, int height) {
  width = std::max(0, width);
  height = std::max(0, height);
  BeforeImageChange();
  if (width == 0 || height == 0) {
    FImage = QImage();
  } else {
    // Built aside, so FImage still holds the old picture if the allocation fails.
    QImage img(width, height, QImage::Format_ARGB32_Premultiplied);
    if (img.isNull()) {
      // Reopens the canvas on the unchanged image before throwing, to keep the pair balanced.
      AfterImageChange();
      throw EOutOfMemory(SBitmapOutOfMemory(width, height));
    }
    img.fill(0);
    FImage = std::move(img);
  }
  AfterImageChange();
}

void TBitmap::Clear(TAlphaColor color) {
  if (IsEmpty()) return;
  // This fill writes the raw pixel value, so the colour must be premultiplied first.
  FImage.fill(qPremultiply(color));
}

void TBitmap::ClearRect(const TRectF& rect, TAlphaColor color) {
  if (IsEmpty()) return;
  const TRect r = rect.Normalized().Round();
  const int l = std::max(0, r.Left), t = std::max(0, r.Top);
  const int rr = std::min(Width(), r.Right), b = std::min(Height(), r.Bottom);
  const QRgb px = qPremultiply(color);
  for (int y = t; y < b; ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(FImage.scanLine(y));
    // For a rectangle wholly beside the bitmap rr can be less than l; the max makes the range
    // empty instead of reversed.
    std::fill(line + l, line + std::max(l, rr), px);
  }
}

void TBitmap::SetImage(const QImage& image) {
  BeforeImageChange();
  FImage = ToPremultiplied(image);
  AfterImageChange();
}

// Decoding throws before SetImage runs, so a bad stream leaves the current picture in place.
void TBitmap::LoadFromStream(TStream& stream) { SetImage(TBitmapCodecManager::DecodeImage(stream.ReadRemaining())); }

// Writes PNG whatever format the picture came from. An empty bitmap throws, because EncodeImage
// refuses a null image.
void TBitmap::SaveToStream(TStream& stream) const {
  QByteArray bytes;
  if (!TBitmapCodecManager::EncodeImage(FImage, QStringLiteral("png"), bytes))
    throw EBitmapSavingFailed(SBitmapSavingFailed());
  stream.WriteBytes(bytes);
}

void TBitmap::LoadFromFile(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly))
    throw EFOpenError(SCannotOpenFile(path, f.errorString()));
  SetImage(TBitmapCodecManager::DecodeImage(f.readAll()));
}

void TBitmap::SaveToFile(const QString& path, const TBitmapCodecSaveParams* params) const {
  QByteArray bytes;
  // A name without a suffix matches no codec and throws before the file is written.
  if (!TBitmapCodecManager::EncodeImage(FImage, QFileInfo(path).suffix(), bytes, params))
    throw EBitmapSavingFailed(SBitmapSavingFailed());
  SaveBytesToFile(path, bytes);
}

void TBitmap::Assign(const TBitmap& source) {
  if (&source == this) return;
  // Nothing to give and nothing held: brushes without a picture are copied with every saved canvas state.
  if (source.FImage.isNull() && FImage.isNull()) return;
  SetImage(source.FImage);
}

void TBitmap::Assign(const TBitmapSurface& surface) { SetImage(surface.Image()); }

// Replaces destination pixels, alpha included, without blending.
void TBitmap::CopyFromBitmap(const TBitmap& source, const TRect& srcRect, int destX, int destY) {
  if (IsEmpty() || source.IsEmpty()) return;
  int sl = srcRect.Left, st = srcRect.Top, sr = srcRect.Right, sb = srcRect.Bottom;
  // Clip to the source, moving the destination along.
  if (sl < 0) { destX -= sl; sl = 0; }
  // With Top at -2 and destY 5, the copy starts at source row 0 and destination row 7.
  if (st < 0) { destY -= st; st = 0; }
  sr = std::min(sr, source.Width());
  sb = std::min(sb, source.Height());
  // Clip to the destination.
  if (destX < 0) { sl -= destX; destX = 0; }
  // Rows above the destination are skipped in the source too: destY -3 raises st by 3.
  if (destY < 0) { st -= destY; destY = 0; }
  // Must follow the shifts above, as it uses the final sl and destX. With width 100 and destX 95,
  // at most 5 columns remain.
  sr = std::min(sr, sl + (Width() - destX));
  sb = std::min(sb, st + (Height() - destY));
  if (sr <= sl || sb <= st) return;
  // Copying within one bitmap reads from a separate copy, or overlapping areas would read pixels
  // already overwritten.
  const QImage src = &source == this ? FImage.copy() : source.FImage;
  for (int y = st; y < sb; ++y) {
    const QRgb* in = reinterpret_cast<const QRgb*>(src.constScanLine(y)) + sl;
    QRgb* out = reinterpret_cast<QRgb*>(FImage.scanLine(destY + (y - st))) + destX;
    std::copy(in, in + (sr - sl), out);
  }
}

void TBitmap::FlipHorizontal() {
  if (IsEmpty()) return;
  SetImage(FImage.mirrored(true, false));
}

void TBitmap::FlipVertical() {
  if (IsEmpty()) return;
  SetImage(FImage.mirrored(false, true));
}

void TBitmap::Resize(int width, int height) {
  width = std::max(0, width);
  height = std::max(0, height);
  // An unchanged size keeps the pixels, whereas SetSize would clear them.
  if (width == Width() && height == Height()) return;
  // With no pixels to scale, or none wanted, the result is a transparent or empty bitmap.
  if (IsEmpty() || width == 0 || height == 0) {
    SetSize(width, height);
    return;
  }
  SetImage(FImage.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

QImage TBitmap::Copy(const TRect& rect) const {
  // The part outside the image is cut off, not padded, so the result can be smaller than rect.
  const QRect r = QRect(rect.Left, rect.Top, rect.Width(), rect.Height()).intersected(FImage.rect());
  if (r.isEmpty()) return QImage();
  return FImage.copy(r);
}

TAlphaColor TBitmap::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= Width() || y >= Height()) return 0;
  return qUnpremultiply(reinterpret_cast<const QRgb*>(FImage.constScanLine(y))[x]);
}

void TBitmap::SetPixel(int x, int y, TAlphaColor color) {
  if (x < 0 || y < 0 || x >= Width() || y >= Height()) return;
  reinterpret_cast<QRgb*>(FImage.scanLine(y))[x] = qPremultiply(color);
}

TCanvas& TBitmap::Canvas() {
  // Created on first use and owned by the bitmap; until then the image-change hooks do nothing.
  if (!FCanvas) FCanvas = std::make_unique<TCanvas>(this);
  return *FCanvas;
}
