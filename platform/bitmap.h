#pragma once

// Bitmaps over QImage (premultiplied ARGB32), the codec registry chosen by file extension, and bitmap
// surfaces (a plain pixel buffer used when encoding and for lossless turns and mirrors).
//
// Formats without alpha (JPEG, BMP) are written with every pixel composited over opaque white, so a
// transparent screenshot border comes out white rather than black.

#include "platform/geometry.h"
#include "platform/stream.h"
#include "platform/types.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <memory>

class TCanvas;
class TBitmap;

// What an encoder may be told. Quality 0..100 applies to lossy formats; -1 takes the codec's default.
struct TBitmapCodecSaveParams {
  int Quality = -1;
};

// A pixel buffer with no canvas: what codecs read into and write from.
class TBitmapSurface {
 public:
  TBitmapSurface() = default;
  TBitmapSurface(int width, int height);

  void Assign(const TBitmap& bitmap);
  void Assign(const TBitmapSurface& surface) { FImage = surface.FImage; }
  void SetSize(int width, int height);
  int Width() const { return FImage.width(); }
  int Height() const { return FImage.height(); }
  TAlphaColor Pixel(int x, int y) const;
  void SetPixel(int x, int y, TAlphaColor c);

  // Left-right, top-bottom, and quarter turns clockwise.
  void Mirror();
  void Flip();
  void Rotate90();
  void Rotate180();
  void Rotate270();

  QImage& Image() { return FImage; }
  const QImage& Image() const { return FImage; }
  void SetImage(const QImage& image);

 private:
  QImage FImage;
};

// Encoders and decoders by file extension (".png", "png" and "x.png" all name PNG; case is ignored).
namespace TBitmapCodecManager {
// Extensions that have an encoder, with their dot, lower case.
QStringList SaveExtensions();
bool IsSaveSupported(const QString& extensionOrFileName);
// Encodes the surface into the stream; false when no encoder takes the extension or encoding failed
// (nothing is written to the stream then).
bool SaveToStream(TStream& stream, const TBitmapSurface& surface, const QString& extension,
                  const TBitmapCodecSaveParams* params = nullptr);
// Decodes the stream from its position by content; false when the data is not a picture.
bool LoadFromStream(TStream& stream, TBitmapSurface& surface);
// Encodes an image into bytes; false when no encoder takes the extension.
bool EncodeImage(const QImage& image, const QString& extension, QByteArray& out,
                 const TBitmapCodecSaveParams* params = nullptr);
// Decodes bytes by content; raises EBitmapLoadingFailed when they are not a decodable picture.
QImage DecodeImage(const QByteArray& bytes);
// The image reader's allocation limit in MiB, raised from Qt's 256 so that large screenshots load.
constexpr int kAllocationLimitMiB = 2048;
// Beyond kUncheckedDecodeMiB of decoded pixels, a picture may take at most kMaxDecodeExpansion times its
// encoded size: far above what compression gives a real picture (a blank one-bit PNG stays below it),
// far below what a header declaring a huge size over a few bytes of data asks for. So the work a small
// file can cause stays small: a file of a few hundred bytes decodes to 16 MiB at most, in a few ms.
constexpr int kUncheckedDecodeMiB = 16;
constexpr double kMaxDecodeExpansion = 65536;
void EnsureReaderLimits();
}  // namespace TBitmapCodecManager

class TBitmap {
 public:
  TBitmap();
  TBitmap(int width, int height);
  explicit TBitmap(const QImage& image);
  ~TBitmap();
  TBitmap(const TBitmap&) = delete;
  TBitmap& operator=(const TBitmap&) = delete;

  int Width() const { return FImage.width(); }
  int Height() const { return FImage.height(); }
  // Resizes without scaling; the new bitmap is fully transparent.
  void SetSize(int width, int height);
  void SetWidth(int w) { SetSize(w, Height()); }
  void SetHeight(int h) { SetSize(Width(), h); }
  bool IsEmpty() const { return FImage.isNull() || Width() == 0 || Height() == 0; }
  TRectF BoundsF() const { return TRectF(0, 0, float(Width()), float(Height())); }

  // Every pixel becomes the colour (unpremultiplied ARGB).
  void Clear(TAlphaColor color);
  void ClearRect(const TRectF& rect, TAlphaColor color);

  // Decodes by content from the stream's position; raises EBitmapLoadingFailed when it is no picture.
  void LoadFromStream(TStream& stream);
  // Encodes PNG into the stream.
  void SaveToStream(TStream& stream) const;
  // Raises EFOpenError when the file cannot be read, EBitmapLoadingFailed when it is no picture.
  void LoadFromFile(const QString& path);
  // Encodes by the file's extension and writes atomically; raises EBitmapSavingFailed for an unknown
  // extension, EFCreateError when the file cannot be written (an existing file stays as it was).
  void SaveToFile(const QString& path, const TBitmapCodecSaveParams* params = nullptr) const;

  void Assign(const TBitmap& source);
  void Assign(const TBitmapSurface& surface);
  // Copies srcRect of source to (destX, destY), replacing the pixels (no blending); parts that fall
  // outside either bitmap are left out.
  void CopyFromBitmap(const TBitmap& source, const TRect& srcRect, int destX, int destY);
  void FlipHorizontal();
  void FlipVertical();
  // Scales the pixels to the new size (smooth).
  void Resize(int width, int height);
  // Copy of a part as a new image (clipped to the bitmap).
  QImage Copy(const TRect& rect) const;

  // Unpremultiplied ARGB; reading outside gives 0 (transparent), writing outside is ignored.
  TAlphaColor Pixel(int x, int y) const;
  void SetPixel(int x, int y, TAlphaColor color);

  // The canvas that paints on this bitmap, created on first use.
  TCanvas& Canvas();
  bool HasCanvas() const { return FCanvas != nullptr; }

  // The pixels (always Format_ARGB32_Premultiplied). Painting through the canvas writes into it directly.
  QImage& Image() { return FImage; }
  const QImage& Image() const { return FImage; }
  // Takes the picture over, converting it to premultiplied ARGB32.
  void SetImage(const QImage& image);

 private:
  friend class TCanvas;
  // Called before the image is replaced, so an open painter never paints on a stale buffer.
  void BeforeImageChange();
  void AfterImageChange();

  QImage FImage;
  std::unique_ptr<TCanvas> FCanvas;
};
