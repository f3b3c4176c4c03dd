#pragma once

// The EXIF orientation of JPEG pictures: read from the first APP1 segment that holds an EXIF block, and
// undone when a picture is loaded, so that a photo taken with the camera turned shows upright.

#include "platform/stream.h"
#include "platform/types.h"

#include <QImage>

class TBitmap;

// One 12-byte entry of a TIFF image file directory, its fields in the machine's order.
struct TIfdEntry {
  uint16_t Tag = 0;
  uint16_t DataType = 0;
  Cardinal Count = 0;
  Cardinal Value = 0;
};

Cardinal SwapBytes32(Cardinal value);

// Reads the next 12 bytes of the stream as an IFD entry stored big-endian ("MM") or little-endian ("II").
// For the types BYTE (1) and SHORT (3) Value is the low byte of the 16-bit value. Raises EReadError when
// the stream ends first.
void ReadIfdEntry(TStream& stream, TIfdEntry& entry, bool bigEndian);

// The segments are walked by their markers and lengths from the start of the image to the start of the
// scan; the first APP1 whose payload starts with "Exif\0\0" counts.
// 0: not a JPEG, or no EXIF block before the scan; 1: an EXIF block without an orientation (or one that is
// malformed or truncated); 2 to 255: the stored orientation. Never raises for bad data.
Integer ReadJpegOrientation(TStream& stream);

// The picture as stored, turned as EXIF prescribes for undoing the orientation; orientations other than
// 2 to 8 leave it as it is.
QImage UndoJpegOrientation(const QImage& image, Integer orientation);

// Loads the whole stream into the bitmap with the orientation undone. Raises EBitmapLoadingFailed when the
// stream cannot be decoded.
void LoadFromStreamOriented(TBitmap& bitmap, TStream& stream);
// The same for a bare image.
void LoadFromStreamOriented(QImage& image, TStream& stream);

// A ".jpg" or ".jpeg" stream whose EXIF orientation turns or mirrors the photo is re-encoded upright;
// every other stream keeps its bytes, as does a photo that does not decode (its load reports it). The
// stream ends rewound.
void ApplyJpegOrientation(TMemoryStream& stream, const QString& fileName);
