/*
 * Converts pictures between a BMP-like byte form and 32-bit rows in memory. LoadFromBytes lets
 * Decode work on a temporary object and takes the result over only on success. Decode checks the
 * header, then the size, then the data, and fills the rows from run-length data, raw rows or a
 * zlib stream. SaveToBytes writes a single layout, which Decode reads back through its plain
 * 32-bit copy.
 */
#include "tools/converter/dib_data.h"

#include "tools/converter/legacy_reader.h"
#include "tools/converter/legacy_writer.h"

#include "platform/exception.h"
#include "platform/resource_strings.h"

#include <QImage>

#include <zlib.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

namespace {

constexpr qsizetype kFileHeaderSize = 14;
constexpr qsizetype kInfoHeaderSize = 40;
constexpr qsizetype kCoreHeaderSize = 12;
// File header, information header and 256 colour entries: as far as a header reaches.
constexpr qsizetype kHeaderArea = kFileHeaderSize + kInfoHeaderSize + 256 * 4;

enum : uint32_t { BI_RGB = 0, BI_RLE8 = 1, BI_RLE4 = 2, BI_BITFIELDS = 3 };

QString SInvalidPicture() { return ZB_RESSTR("LegacyPicture", "Invalid picture data"); }
QString STruncatedPicture() { return ZB_RESSTR("LegacyPicture", "Picture data is truncated"); }

[[noreturn]] void Invalid() { throw EReadError(SInvalidPicture()); }

// Little-endian fields of the header area, bounds-checked.
class THeader {
 public:
  // Keeps a view and not a copy, so the bytes must outlive the header object. Offsets count from
  // the start of the file header.
  explicit THeader(QByteArrayView area) : FArea(area) {}
  qsizetype Size() const { return FArea.size(); }
  uint8_t U8(qsizetype at) const {
    Need(at, 1);
    return uint8_t(FArea[at]);
  }
  uint16_t U16(qsizetype at) const {
    Need(at, 2);
    // The bytes pass through uint8_t first: a plain char of 0x80 or more can be negative and would
    // set all the upper bits.
    return uint16_t(uint8_t(FArea[at]) | (uint8_t(FArea[at + 1]) << 8));
  }
  uint32_t U32(qsizetype at) const {
    Need(at, 4);
    return uint32_t(uint8_t(FArea[at])) | (uint32_t(uint8_t(FArea[at + 1])) << 8) |
           (uint32_t(uint8_t(FArea[at + 2])) << 16) | (uint32_t(uint8_t(FArea[at + 3])) << 24);
  }
  Integer I32(qsizetype at) const { return Integer(U32(at)); }

 private:
  void Need(qsizetype at, qsizetype n) const {
    // Each accessor comes through here before it reads, so a header cut short raises the
    // invalid-picture error.
    if (at < 0 || at + n > FArea.size()) Invalid();
  }
  QByteArrayView FArea;
};

struct TBgra {
  uint8_t B = 0, G = 0, R = 0, A = 255;
};

// A channel under a mask, scaled to 8 bits.
uint8_t MaskedChannel(uint32_t pixel, uint32_t mask) {
  // Must return early: countr_zero(0) is 32, and shifting a 32-bit value by 32 is undefined.
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  const uint32_t max = mask >> shift;
  const uint32_t v = (pixel & mask) >> shift;
  // Adding max / 2 rounds to the nearest value. With mask 0x7C00 the shift is 10 and max is 31, so
  // v = 16 gives (4080 + 15) / 31 = 132. The product is taken in 64 bits because a wide mask would
  // overflow 32.
  return uint8_t((uint64_t(v) * 255 + max / 2) / max);
}

// Run-length rows into one palette index a pixel (-1 where nothing was written), bottom row first.
// Every read stays inside the data and every write inside the picture.
std::vector<int16_t> DecodeRunLength(QByteArrayView data, Int64 width, Int64 height, bool fourBits) {
  // 16 bits an entry, so that -1 fits beside the indices 0 to 255.
  std::vector<int16_t> out(size_t(width * height), -1);
  Int64 x = 0, y = 0;
  auto put = [&](int index) {
    if (x >= 0 && x < width && y >= 0 && y < height) out[size_t(y * width + x)] = int16_t(index);
    ++x;
  };
  qsizetype i = 0;
  const qsizetype n = data.size();
  // Codes come in byte pairs, so a single byte left at the end is ignored.
  while (i + 1 < n && y < height) {
    const int count = uint8_t(data[i]);
    const int value = uint8_t(data[i + 1]);
    i += 2;
    if (count > 0) {
      // In a 4-bit run the value byte holds two indices used in turn: count 5 with value 0x3A
      // writes 3, 10, 3, 10, 3. Pixels beyond the row's width are dropped and do not wrap into the
      // next row.
      for (int k = 0; k < count && x < width; ++k) put(fourBits ? (k % 2 == 0 ? value >> 4 : value & 15) : value);
      continue;
    }
    if (value == 0) {  // end of line
      x = 0;
      ++y;
    } else if (value == 1) {  // end of picture
      break;
    } else if (value == 2) {  // delta
      // The next two bytes move the position right and up; the pixels jumped over keep -1.
      if (i + 1 >= n) break;
      x += uint8_t(data[i]);
      y += uint8_t(data[i + 1]);
      i += 2;
    } else {  // absolute run of `value` pixels, padded to a 16-bit boundary
      // Five 4-bit pixels take 3 bytes, and the pad byte makes i advance by 4. A run that would
      // pass the end of the data is dropped whole.
      const qsizetype bytes = fourBits ? (value + 1) / 2 : value;
      if (i + bytes > n) break;
      for (int k = 0; k < value; ++k) {
        const int b = uint8_t(data[i + (fourBits ? k / 2 : k)]);
        put(fourBits ? (k % 2 == 0 ? b >> 4 : b & 15) : b);
      }
      i += bytes + (bytes & 1);
    }
  }
  return out;
}

// Inflates a zlib stream into exactly out.size() bytes; false when it ends or breaks before.
bool Inflate(QByteArrayView in, QByteArray& out) {
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return false;
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  // zlib counts its input in 32 bits, so a longer view is capped instead of being cut to its low
  // bits.
  z.avail_in = uInt(std::min<qsizetype>(in.size(), qsizetype(UINT32_MAX)));
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = uInt(out.size());
  int r = Z_OK;
  while (z.avail_out > 0 && r == Z_OK) r = inflate(&z, Z_NO_FLUSH);
  inflateEnd(&z);
  // A full buffer is the test for success, not the end of the stream, so surplus input after the
  // rows does no harm.
  return z.avail_out == 0;
}

void ReadDIB(TKXPersistent& o, TKXReader& reader) { static_cast<TDIBData&>(o).LoadFromBytes(reader.ReadBinary()); }
bool AlwaysStored(const TKXPersistent&) { return true; }
void WriteDIB(const TKXPersistent& o, TKXWriter& writer) {
  writer.WriteBinary(static_cast<const TDIBData&>(o).SaveToBytes(writer.CompressPictures()));
}

// The casts to TDIBData in these functions hold only because this table belongs to kDIBDataClass,
// which TDIBData returns as its class info.
constexpr TKXDefinedProp kDIBDefined[] = {{"DIB", ReadDIB, AlwaysStored, WriteDIB}};

}  // namespace

constinit const TKXClassInfo kDIBDataClass = {"TDIBData", nullptr, {}, kDIBDefined, nullptr};

const TKXClassInfo& TDIBData::ClassInfo() const { return kDIBDataClass; }

void TDIBData::SetSize(Integer width, Integer height) { SetSize(width, height, true); }

void TDIBData::SetSize(Integer width, Integer height, bool zeroed) {
  // A side of 0 or less resets both sides and the bytes together, so Width, Height and Bits agree.
  if (width <= 0 || height <= 0) {
    FWidth = FHeight = 0;
    FBits.clear();
    return;
  }
  // 16384 x 2048 is exactly 2^25 pixels and still allowed; 16384 x 2049 raises. The product is
  // taken in Int64 so that it cannot overflow.
  if (width > kMaxSide || height > kMaxSide || Int64(width) * height > kMaxPixels)
    throw EArgumentOutOfRangeException(
        ZB_RESSTR("LegacyPicture", "Picture too large (%1 x %2)").arg(width).arg(height));
  FWidth = width;
  FHeight = height;
  const auto size = qsizetype(Int64(width) * height * 4);
  FBits = zeroed ? QByteArray(size, '\0') : QByteArray(size, Qt::Uninitialized);
}

void TDIBData::Assign(const TDIBData& source) {
  FWidth = source.FWidth;
  FHeight = source.FHeight;
  // QByteArray shares the bytes between both pictures until one of them is written to, so this is
  // cheap even for a large picture.
  FBits = source.FBits;
}

bool TDIBData::SamePixels(const TDIBData& other) const {
  // The sides are compared too, because a 2 x 3 and a 3 x 2 picture hold the same number of bytes.
  return FWidth == other.FWidth && FHeight == other.FHeight && FBits == other.FBits;
}

// The row is not checked and must lie in 0 to FHeight - 1. data() detaches bytes shared with
// another picture, so a pointer taken earlier through the const overload may no longer belong to
// this one.
uint8_t* TDIBData::ScanLine(Integer row) { return reinterpret_cast<uint8_t*>(FBits.data()) + qsizetype(row) * FWidth * 4; }

const uint8_t* TDIBData::ScanLine(Integer row) const {
  return reinterpret_cast<const uint8_t*>(FBits.constData()) + qsizetype(row) * FWidth * 4;
}

void TDIBData::InvertColors() {
  for (qsizetype i = 0; i < FBits.size(); i += 4)
    for (qsizetype k = 0; k < 3; ++k) FBits[i + k] = char(255 - uint8_t(FBits[i + k]));
}

QImage TDIBData::ToImage() const {
  if (Empty()) return {};
  QImage image(FWidth, FHeight, QImage::Format_ARGB32);
  for (Integer y = 0; y < FHeight; ++y) {
    const uint8_t* src = ScanLine(FHeight - 1 - y);
    auto* dst = reinterpret_cast<QRgb*>(image.scanLine(y));
    // qRgba packs the channels as a number, so the result does not depend on the machine's byte
    // order.
    for (Integer x = 0; x < FWidth; ++x, src += 4) dst[x] = qRgba(src[2], src[1], src[0], src[3]);
  }
  return image;
}

void TDIBData::LoadFromBytes(QByteArrayView value) {
  // A value that fails leaves the picture as it was.
  TDIBData decoded;
  decoded.Decode(value);
  Assign(decoded);
}

void TDIBData::Decode(QByteArrayView value) {
  // No bytes at all stand for the empty picture and are no error.
  if (value.isEmpty()) {
    Clear();
    return;
  }
  const THeader h(value.first(std::min(value.size(), kHeaderArea)));
  const uint32_t headerSize = h.U32(14);
  Int64 width, height;
  uint32_t bits, compression = BI_RGB, colorsUsed = 0;
  qsizetype entrySize = 4;
  if (headerSize == kInfoHeaderSize) {
    width = h.I32(18);
    height = h.I32(22);
    bits = h.U16(28);
    compression = h.U32(30);
    colorsUsed = h.U32(46);
  } else if (headerSize == kCoreHeaderSize) {
    // In this header the sides are unsigned 16-bit numbers, so its rows cannot be top-down, and a
    // colour entry has three bytes instead of four.
    width = h.U16(18);
    height = h.U16(20);
    bits = h.U16(24);
    entrySize = 3;
  } else {
    Invalid();
  }
  const Int64 pixelOffset = h.U32(10);
  // A negative height marks rows stored top first, so the sign is kept before it is removed. In
  // Int64 even -2147483648 can be negated.
  const bool topDown = height < 0;
  height = height < 0 ? -height : height;

  const bool paletted = bits == 1 || bits == 4 || bits == 8;
  const bool validDepth = paletted || bits == 16 || bits == 24 || bits == 32;
  // Run-length forms are tied to their own depth. Masks need the 40-byte header, because they are
  // read from the bytes right after it.
  const bool validCompression = compression == BI_RGB || (compression == BI_RLE8 && bits == 8) ||
                                (compression == BI_RLE4 && bits == 4) ||
                                (compression == BI_BITFIELDS && (bits == 16 || bits == 32) && headerSize == kInfoHeaderSize);
  if (!validDepth || !validCompression || width < 0) Invalid();
  // Comes after the depth check, so a picture without area but with an invalid depth still raises.
  if (width == 0 || height == 0) {
    Clear();
    return;
  }
  // SetSize has the same limits but raises another exception type; checking here keeps to
  // EReadError and comes before anything is allocated by size.
  if (width > kMaxSide || height > kMaxSide || width * height > kMaxPixels)
    throw EReadError(ZB_RESSTR("LegacyPicture", "Picture too large (%1 x %2)").arg(width).arg(height));
  const bool runLength = compression == BI_RLE8 || compression == BI_RLE4;
  if (runLength && topDown) Invalid();

  // Colour table, as far as the header area holds it; missing entries are black.
  std::vector<TBgra> palette;
  if (paletted) {
    // With colorsUsed 0 a 4-bit picture has 16 entries; a stated 300 is cut down to 16.
    const qsizetype count = colorsUsed != 0 ? std::min<uint32_t>(colorsUsed, 1u << bits) : (1 << bits);
    const qsizetype first = kFileHeaderSize + headerSize;
    // Sized for the full depth whatever the count says, so every index the pixels can hold is
    // inside the table.
    palette.resize(size_t(1) << bits);
    for (qsizetype i = 0; i < count && first + (i + 1) * entrySize <= h.Size(); ++i) {
      const qsizetype at = first + i * entrySize;
      palette[size_t(i)] = TBgra{h.U8(at), h.U8(at + 1), h.U8(at + 2), 255};
    }
  }
  uint32_t masks[3] = {0x00FF0000, 0x0000FF00, 0x000000FF};
  if (bits == 16 && compression == BI_RGB) {
    // Without masks of its own, a 16-bit pixel has five bits a channel, red highest.
    masks[0] = 0x7C00;
    masks[1] = 0x03E0;
    masks[2] = 0x001F;
  } else if (compression == BI_BITFIELDS) {
    // Read at offsets 54, 58 and 62 as red, green and blue.
    for (int k = 0; k < 3; ++k) masks[k] = h.U32(kFileHeaderSize + kInfoHeaderSize + 4 * k);
  }

  // Rows are padded to four bytes: 5 pixels of 24 bits make 120 bits, (120 + 31) / 32 = 4, so 16
  // bytes.
  const Int64 stride = (width * bits + 31) / 32 * 4;
  uint8_t flag = 0;
  if (!runLength) {
    if (pixelOffset >= value.size()) throw EReadError(STruncatedPicture());
    // The storage flag sits at pixelOffset and the rows start one byte later. Run-length data has
    // no flag and starts at pixelOffset itself.
    flag = uint8_t(value[pixelOffset]);
    // Raw rows must be there before anything is allocated for them.
    if (flag == 0 && value.size() - pixelOffset - 1 < stride * height) throw EReadError(STruncatedPicture());
  }

  // Every pixel is written below unless runs skip some or the storage flag is unknown: those stay 0.
  SetSize(Integer(width), Integer(height), runLength || flag > 1);
  // row counts in file order: in a top-down file, row 0 goes to row height - 1 in memory.
  auto store = [&](Int64 x, Int64 row, const TBgra& c) {
    uint8_t* p = ScanLine(Integer(topDown ? height - 1 - row : row)) + x * 4;
    p[0] = c.B;
    p[1] = c.G;
    p[2] = c.R;
    p[3] = c.A;
  };

  if (runLength) {
    const Int64 total = h.U32(2);
    const Int64 end = std::min<Int64>(total, value.size());
    // Keeps the length given to sliced from going negative. If both are equal, no runs are decoded
    // and the picture stays all 0.
    if (pixelOffset > end) throw EReadError(STruncatedPicture());
    const std::vector<int16_t> indices =
        DecodeRunLength(value.sliced(pixelOffset, end - pixelOffset), width, height, compression == BI_RLE4);
    for (Int64 y = 0; y < height; ++y)
      for (Int64 x = 0; x < width; ++x)
        if (const int16_t i = indices[size_t(y * width + x)]; i >= 0) store(x, y, palette[size_t(i)]);
    return;
  }

  // An unknown storage flag leaves every byte of the picture at 0.
  if (flag > 1) return;
  // Raw rows are read where they are; compressed ones are inflated into every byte of their buffer.
  const QByteArrayView data = value.sliced(pixelOffset + 1);
  QByteArray inflated;
  if (flag == 1) {
    inflated = QByteArray(qsizetype(stride * height), Qt::Uninitialized);
    if (!Inflate(data, inflated))
      throw EReadError(ZB_RESSTR("LegacyPicture", "Compressed picture data is damaged or incomplete"));
  }
  const QByteArrayView rows = flag == 1 ? QByteArrayView(inflated) : data.first(qsizetype(stride * height));

  // Only with these masks do the file's bytes match the layout in memory, so whole rows are
  // copied, alpha included. Other 32-bit masks go pixel by pixel and get alpha 255.
  const bool plain32 = bits == 32 && masks[0] == 0x00FF0000 && masks[1] == 0x0000FF00 && masks[2] == 0x000000FF;
  for (Int64 y = 0; y < height; ++y) {
    const auto* src = reinterpret_cast<const uint8_t*>(rows.constData()) + y * stride;
    if (plain32) {
      std::memcpy(ScanLine(Integer(topDown ? height - 1 - y : y)), src, size_t(width * 4));
      continue;
    }
    for (Int64 x = 0; x < width; ++x) {
      TBgra c;
      if (paletted) {
        // The leftmost pixel is in the highest bits. For 1 bit and x = 10 this is byte 1 with
        // shift 8 - 1 - 2 = 5; for 4 bits and x = 3 it is byte 1 with shift 0.
        const int shift = int(8 - bits - (x * bits) % 8);
        const int index = (src[x * bits / 8] >> shift) & ((1 << bits) - 1);
        c = palette[size_t(index)];
      } else if (bits == 24) {
        c = TBgra{src[x * 3], src[x * 3 + 1], src[x * 3 + 2], 255};
      } else {
        const uint32_t v = bits == 16 ? uint32_t(src[x * 2] | (src[x * 2 + 1] << 8))
                                      : uint32_t(src[x * 4]) | (uint32_t(src[x * 4 + 1]) << 8) |
                                            (uint32_t(src[x * 4 + 2]) << 16) | (uint32_t(src[x * 4 + 3]) << 24);
        c = TBgra{MaskedChannel(v, masks[2]), MaskedChannel(v, masks[1]), MaskedChannel(v, masks[0]), 255};
      }
      store(x, y, c);
    }
  }
}

// An empty picture still gets a complete header; its zero sides make Decode clear the picture.
QByteArray TDIBData::SaveToBytes(bool compress) const {
  const uint32_t imageSize = uint32_t(FBits.size());
  QByteArray out;
  // Numbers are written byte by byte, lowest first, so the output is the same on every machine.
  auto u16 = [&](uint32_t v) {
    out += char(v & 0xFF);
    out += char((v >> 8) & 0xFF);
  };
  auto u32 = [&](uint32_t v) {
    u16(v & 0xFFFF);
    u16(v >> 16);
  };
  out += "BM";
  // 54 is the file header's 14 bytes plus 40. This field and the image size below give the raw row
  // bytes even when the rows are compressed; Decode reads neither for 32-bit pictures.
  u32(imageSize + 54);
  u32(0);
  u32(54);
  u32(40);
  u32(uint32_t(FWidth));
  // A positive height means bottom-up rows, the order FBits already has, so no row needs moving.
  u32(uint32_t(FHeight));
  u16(1);
  u16(32);
  u32(BI_RGB);
  u32(imageSize);
  u32(0);
  u32(0);
  u32(0);
  u32(0);
  out += char(compress ? 1 : 0);
  if (!compress) {
    out += FBits;
    return out;
  }
  // Room for the worst case; compress2 then sets size to the length really used, and packed must
  // be cut to it.
  uLongf size = compressBound(uLong(FBits.size()));
  QByteArray packed(qsizetype(size), Qt::Uninitialized);
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(FBits.constData()),
                uLong(FBits.size()), Z_DEFAULT_COMPRESSION) != Z_OK)
    throw EWriteError(QStringLiteral("zlib could not compress a picture"));
  packed.resize(qsizetype(size));
  out += packed;
  return out;
}
