#pragma once

// One legacy picture: 32 bits a pixel (blue, green, red, alpha), rows bottom-up as the files store
// them. Streamed as the binary property "DIB": a BMP file image whose pixel part carries a storage
// flag (0 raw, 1 zlib) before the rows. Pictures of other depths, run-length pictures and the old core
// header are read too and turned into 32 bits (alpha 255 but for 32-bit pictures).

#include "tools/converter/legacy_persistent.h"

#include <QByteArray>
#include <QByteArrayView>

class QImage;

class TDIBData : public TKXPersistent {
 public:
  // Bounds on what a file may ask for: 16384 pixels a side, 2^25 pixels (128 MB) in all.
  static constexpr Int64 kMaxSide = 16384;
  static constexpr Int64 kMaxPixels = Int64(1) << 25;

  TDIBData() = default;
  const TKXClassInfo& ClassInfo() const override;

  Integer Width() const { return FWidth; }
  Integer Height() const { return FHeight; }
  bool Empty() const { return FWidth == 0 || FHeight == 0; }
  // A 32-bit picture of that size, every byte 0; a size of 0 (or less) on either side gives the empty
  // picture. Raises EArgumentOutOfRangeException beyond the bounds above.
  void SetSize(Integer width, Integer height);
  // Without zeroed the bytes are left as they come, for a caller that writes every one.
  void SetSize(Integer width, Integer height, bool zeroed);
  void Clear() { SetSize(0, 0); }

  void Assign(const TDIBData& source);
  bool SamePixels(const TDIBData& other) const;

  // Row 0 is the bottom row.
  uint8_t* ScanLine(Integer row);
  const uint8_t* ScanLine(Integer row) const;
  const QByteArray& Bits() const { return FBits; }
  // Blue, green and red become 255 minus themselves; alpha stays.
  void InvertColors();

  // Top row first, ARGB32 not premultiplied; a null image for the empty picture.
  QImage ToImage() const;

  // Reads the stored form; raises EReadError for data that is truncated, damaged or too large.
  void LoadFromBytes(QByteArrayView value);
  // The stored form: a 40-byte header, 32 bits a pixel, then storage flag 1 (zlib) or 0 (raw).
  QByteArray SaveToBytes(bool compress) const;

 private:
  void Decode(QByteArrayView value);

  Integer FWidth = 0;
  Integer FHeight = 0;
  QByteArray FBits;
};

extern const TKXClassInfo kDIBDataClass;
