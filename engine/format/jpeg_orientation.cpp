#include "engine/format/jpeg_orientation.h"

#include "engine/model/bitmap_routines.h"
#include "platform/messages.h"

#include "platform/bitmap.h"
#include "platform/exception.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QTransform>

#include <cstring>
#include <exception>

namespace {

constexpr uint16_t kOrientationTag = 274;

uint16_t Le16(const Byte* p) { return uint16_t(p[0] | (p[1] << 8)); }
Cardinal Le32(const Byte* p) { return Cardinal(p[0]) | (Cardinal(p[1]) << 8) | (Cardinal(p[2]) << 16) | (Cardinal(p[3]) << 24); }
uint16_t Swap16(uint16_t v) { return uint16_t((v >> 8) | (v << 8)); }

bool ReadExact(TStream& s, void* buffer, Int64 count) { return s.Read(buffer, count) == count; }

bool IsMarker(const Byte* head, Byte marker) { return head[0] == 0xFF && head[1] == marker; }

// Thrown inside the EXIF block when a read would leave it: the block is then taken as malformed.
struct TOutsideBlock {};

// The EXIF part of ReadJpegOrientation, on a stream positioned just after the 9-byte APP1 head.
// Every read stays inside the segment as its length declares it.
Integer ReadExifOrientation(TStream& stream, Int64 segmentEnd) {
  auto need = [&](Int64 count) {
    if (stream.Position() + count > segmentEnd || stream.Position() + count > stream.Size()) throw TOutsideBlock();
  };
  Byte header[11];
  need(11);
  stream.ReadBuffer(header, 11);
  // header: last byte of "Exif\0\0", byte order, magic 42, offset of the first IFD, 16 bits after it.
  const Int64 tiffStart = stream.Position() - 10;
  const bool bigEndian = header[1] == 'M' && header[2] == 'M';
  uint16_t magic = Le16(header + 3);
  Cardinal ifdOffset = Le32(header + 5);
  uint16_t count = Le16(header + 9);
  if (bigEndian) {
    magic = Swap16(magic);
    ifdOffset = SwapBytes32(ifdOffset);
    count = Swap16(count);
  }
  if (magic != 42) return 1;
  if (ifdOffset != 8) {
    // The directory lies after the header; an offset into the header is malformed.
    if (ifdOffset < 8 || Int64(ifdOffset) > segmentEnd - tiffStart) return 1;
    stream.SetPosition(tiffStart + Int64(ifdOffset));
    Byte raw[2];
    need(2);
    stream.ReadBuffer(raw, 2);
    count = bigEndian ? uint16_t((raw[0] << 8) | raw[1]) : Le16(raw);
  }
  int entries = count == 0 ? 100 : count;
  for (int i = 0; i < entries; ++i) {
    TIfdEntry entry;
    need(12);
    ReadIfdEntry(stream, entry, bigEndian);
    if (entry.Tag == 0) return 1;
    if (entry.Tag == kOrientationTag) return Integer(entry.Value & 0xFF);
  }
  return 1;
}

}  // namespace

Cardinal SwapBytes32(Cardinal value) {
  return (value >> 24) | ((value >> 8) & 0x0000FF00u) | ((value << 8) & 0x00FF0000u) | (value << 24);
}

void ReadIfdEntry(TStream& stream, TIfdEntry& entry, bool bigEndian) {
  Byte b[12];
  stream.ReadBuffer(b, 12);
  entry.Tag = Le16(b);
  entry.DataType = Le16(b + 2);
  entry.Count = Le32(b + 4);
  Cardinal value = Le32(b + 8);
  if (bigEndian) {
    entry.Tag = Swap16(entry.Tag);
    entry.DataType = Swap16(entry.DataType);
    entry.Count = SwapBytes32(entry.Count);
  }
  if (entry.DataType == 1 || entry.DataType == 3)
    entry.Value = bigEndian ? b[9] : b[8];  // the low byte of a 16-bit value in the file's order
  else
    entry.Value = bigEndian ? SwapBytes32(value) : value;
}

Integer ReadJpegOrientation(TStream& stream) {
  try {
    stream.SetPosition(0);
    const Int64 size = stream.Size();
    Byte soi[2];
    if (!ReadExact(stream, soi, 2) || !IsMarker(soi, 0xD8)) return 0;

    // Walk the segments by their markers and lengths up to the start of the scan. Other segments may
    // stand before the EXIF block: JFIF with a thumbnail, JFXX, ICC profiles, XMP, Adobe APP14.
    Int64 pos = 2;
    for (;;) {
      stream.SetPosition(pos);
      Byte b = 0;
      if (!ReadExact(stream, &b, 1) || b != 0xFF) return 0;
      // Any number of fill bytes may precede a marker.
      do {
        if (!ReadExact(stream, &b, 1)) return 0;
      } while (b == 0xFF);
      const Byte marker = b;
      pos = stream.Position();
      if (marker == 0xDA || marker == 0xD9) return 0;  // the scan (or the end) comes before any EXIF block
      if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // markers without a length
      Byte len[2];
      if (!ReadExact(stream, len, 2)) return 0;
      const Int64 length = (Int64(len[0]) << 8) | len[1];
      if (length < 2) return 0;
      const Int64 segmentEnd = pos + length;
      if (marker == 0xE1 && length >= 8) {
        Byte id[6];
        if (!ReadExact(stream, id, 6)) return 0;
        if (std::memcmp(id, "Exif\0\0", 6) == 0) {
          // Back to the last byte of the identifier, where the EXIF part reads on.
          stream.Seek(-1, TSeekOrigin::soCurrent);
          try {
            return ReadExifOrientation(stream, segmentEnd);
          } catch (const TOutsideBlock&) {
            return 1;
          } catch (const EReadError&) {
            return 1;
          }
        }
      }
      if (segmentEnd > size) return 0;
      pos = segmentEnd;
    }
  } catch (const EStreamError&) {
    return 0;
  }
}

QImage UndoJpegOrientation(const QImage& image, Integer orientation) {
  auto rotated = [&](qreal degrees) { return image.transformed(QTransform().rotate(degrees)); };
  switch (orientation) {
    case 2: return image.mirrored(true, false);
    case 3: return image.mirrored(true, true);
    case 4: return image.mirrored(false, true);
    case 5: return rotated(270).mirrored(false, true);
    case 6: return rotated(90);
    case 7: return rotated(90).mirrored(false, true);
    case 8: return rotated(270);
    default: return image;
  }
}

void LoadFromStreamOriented(QImage& image, TStream& stream) {
  Integer orientation = ReadJpegOrientation(stream);
  stream.SetPosition(0);
  QByteArray bytes = stream.ReadRemaining();
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  reader.setAutoTransform(false);  // the orientation is undone here, by the rules above
  QImage decoded = reader.read();
  if (decoded.isNull())
    throw EBitmapLoadingFailed(SBitmapLoadingFailedBecause(reader.errorString()));
  image = orientation > 1 ? UndoJpegOrientation(decoded, orientation) : decoded;
}

void LoadFromStreamOriented(TBitmap& bitmap, TStream& stream) {
  Integer orientation = ReadJpegOrientation(stream);
  stream.SetPosition(0);
  if (orientation <= 1) {
    bitmap.LoadFromStream(stream);
    return;
  }
  TBitmapSurface surface;
  if (!TBitmapCodecManager::LoadFromStream(stream, surface))
    throw EBitmapLoadingFailed(SBitmapLoadingFailed());
  switch (orientation) {
    case 2: surface.Mirror(); break;
    case 3: surface.Rotate180(); break;
    case 4: surface.Flip(); break;
    case 5:
      surface.Rotate270();
      surface.Flip();
      break;
    case 6: surface.Rotate90(); break;
    case 7:
      surface.Rotate90();
      surface.Flip();
      break;
    case 8: surface.Rotate270(); break;
    default: break;
  }
  bitmap.Assign(surface);
}

void ApplyJpegOrientation(TMemoryStream& stream, const QString& fileName) {
  const QString ext = QFileInfo(fileName).suffix().toLower();
  if (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg")) {
    const Integer orientation = ReadJpegOrientation(stream);
    // Upright photos keep their bytes: encoding them again would only lose quality.
    if (orientation >= 2 && orientation <= 8) {
      try {
        TBitmap upright;
        stream.SetPosition(0);
        LoadFromStreamOriented(upright, stream);
        TMemoryStream encoded;
        SaveBitmapToStream(upright, encoded, QStringLiteral("photo.jpg"));
        stream.SetBytes(encoded.Bytes());
      } catch (const std::exception&) {
        // A photo that does not decode is reported by the load that follows, with its bytes as they are.
      }
    }
  }
  stream.SetPosition(0);
}
