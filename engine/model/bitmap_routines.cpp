/*
 * Decodes embedded resources into bitmaps, encodes bitmaps by file suffix, mirrors a bitmap in
 * step with its encoded bytes and warps a bitmap by its corners. Resource loading goes through
 * CreateResourceStream, which registers the linked-in data before it opens a stream.
 * FlipBitmapAndStream encodes through SaveBitmapToStream, so an unknown suffix raises the same
 * exception in both.
 */
#include "engine/model/bitmap_routines.h"

#include "platform/canvas.h"
#include "platform/exception.h"
#include "platform/filters.h"
#include "platform/messages.h"
#include "platform/resource_stream.h"

#include <QFileInfo>

// The resource file is compiled into a static library: its initializer must be referenced to be linked.
static void EnsureResources() {
  // The static local runs the registration on the first call only. Q_INIT_RESOURCE does not work
  // inside a namespace, so this function has to stay at file level.
  static const bool once = [] {
    Q_INIT_RESOURCE(rcdata_model);
    return true;
  }();
  (void)once;
}

std::unique_ptr<TStream> CreateResourceStream(const QString& ResourceName) {
  EnsureResources();
  return std::make_unique<TResourceStream>(ResourceName);
}

std::unique_ptr<TBitmap> LoadResourceBitmap(const QString& ResourceName) {
  auto bitmap = std::make_unique<TBitmap>();
  auto stream = CreateResourceStream(ResourceName);
  bitmap->LoadFromStream(*stream);
  return bitmap;
}

void SaveBitmapToStream(const TBitmap& Bitmap, TStream& Stream, const QString& FileName,
                        const TBitmapCodecSaveParams* SaveParams) {
  TBitmapSurface surface;
  surface.Assign(Bitmap);
  const QString suffix = QFileInfo(FileName).suffix();
  // suffix() returns the text after the last dot without the dot, so it is put back: "dummy.jpg"
  // gives ".jpg". A name without suffix raises the error below without asking the codecs.
  const QString extension = suffix.isEmpty() ? QString() : QStringLiteral(".") + suffix;
  if (extension.isEmpty() || !TBitmapCodecManager::SaveToStream(Stream, surface, extension, SaveParams))
    throw EBitmapSavingFailed(SBitmapSavingFailed());
}

void FlipBitmapAndStream(TBitmap& Bitmap, TMemoryStream& Stream, const QString& FileName, bool Horizontal,
                         bool Vertical) {
  TBitmap picture;
  // Rewound because decoding has to start at the first byte, wherever the last user left the
  // stream.
  Stream.SetPosition(0);
  picture.LoadFromStream(Stream);
  if (Horizontal) picture.FlipHorizontal();
  if (Vertical) picture.FlipVertical();
  // Encoded aside, so a failure keeps the picture's bytes.
  TMemoryStream encoded;
  SaveBitmapToStream(picture, encoded, FileName);
  Stream.SetBytes(encoded.Bytes());
  if (Horizontal) Bitmap.FlipHorizontal();
  if (Vertical) Bitmap.FlipVertical();
}

void SkewBitmap(TBitmap& Bitmap, const TPointF& TopLeft, const TPointF& TopRight, const TPointF& BottomRight,
                const TPointF& BottomLeft) {
  if (TopLeft == TPointF() && TopRight == TPointF() && BottomRight == TPointF() && BottomLeft == TPointF()) return;
  TCanvas& canvas = Bitmap.Canvas();
  TSceneScope scene(canvas);
  if (!scene) return;
  const float W = float(Bitmap.Width()), H = float(Bitmap.Height());
  TPerspectiveTransformEffect effect;
  // Right and bottom corners are measured back from the far edge: at width 200, 10 per cent puts
  // the left corner at x = 20 and the right one at x = 180.
  effect.SetTopLeft(TPointF(W * TopLeft.X / 100, H * TopLeft.Y / 100));
  effect.SetTopRight(TPointF(W - W * TopRight.X / 100, H * TopRight.Y / 100));
  effect.SetBottomRight(TPointF(W - W * BottomRight.X / 100, H - H * BottomRight.Y / 100));
  effect.SetBottomLeft(TPointF(W * BottomLeft.X / 100, H - H * BottomLeft.Y / 100));
  effect.ProcessEffect(&canvas, Bitmap, 0);
}
