#pragma once

// Free bitmap routines shared by the objects, the canvas, the project reader and writer and the editor:
// pictures from the program's resources, encoding by file extension, mirroring a picture together with
// its encoded data, and the perspective skew of a picture.

#include "platform/bitmap.h"
#include "platform/geometry.h"
#include "platform/stream.h"

#include <QString>

#include <memory>

// A new bitmap decoded from the named resource; raises EResNotFound when there is none.
std::unique_ptr<TBitmap> LoadResourceBitmap(const QString& ResourceName);
// A new read-only stream over the named resource; raises EResNotFound when there is none.
std::unique_ptr<TStream> CreateResourceStream(const QString& ResourceName);

// Encodes the bitmap into the stream by the extension of FileName (only the extension is used:
// "dummy.jpg" asks for JPEG). Raises EBitmapSavingFailed "Saving bitmap failed." when no encoder takes it.
void SaveBitmapToStream(const TBitmap& Bitmap, TStream& Stream, const QString& FileName,
                        const TBitmapCodecSaveParams* SaveParams = nullptr);

// Mirrors the bitmap and the picture encoded in Stream the same way, so both stay in step. The picture
// is re-encoded by FileName's extension into a buffer first: when decoding or encoding fails the error
// passes on and neither the stream's bytes nor the bitmap change. The stream is left at position 0.
void FlipBitmapAndStream(TBitmap& Bitmap, TMemoryStream& Stream, const QString& FileName, bool Horizontal,
                         bool Vertical);

// Perspective skew: each corner moves towards the inside by its point's per cent of the width (x) and
// height (y). All points zero, or a bitmap whose canvas cannot begin a scene, leave it untouched.
void SkewBitmap(TBitmap& Bitmap, const TPointF& TopLeft, const TPointF& TopRight, const TPointF& BottomRight,
                const TPointF& BottomLeft);
