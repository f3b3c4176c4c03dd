/*
 * Draws a bitmap inside the control's local rectangle. Paint handles every mode but Tile with one
 * draw into the rectangle that PictureRect computes; Tile repeats the bitmap from the origin. The
 * setters store their value and then ask for a repaint.
 */
#include "platform/image_control.h"

#include "platform/canvas.h"

#include <algorithm>
#include <cmath>

void TImage::SetBitmap(const TBitmap& bitmap) {
  FBitmap.Assign(bitmap);
  Repaint();
}

void TImage::SetWrapMode(TImageWrapMode m) {
  if (m == FWrapMode) return;
  FWrapMode = m;
  Repaint();
}

TRectF TImage::PictureRect() const {
  const TRectF area = LocalRect();
  const TRectF picture = FBitmap.BoundsF();
  if (FBitmap.IsEmpty()) return TRectF();
  switch (FWrapMode) {
    case TImageWrapMode::Original:
    case TImageWrapMode::Tile:
      return picture;
    case TImageWrapMode::Stretch:
      return area;
    case TImageWrapMode::Center:
      return picture.CenterAt(area);
    case TImageWrapMode::Fit:
      return picture.FitInto(area);
    case TImageWrapMode::Place:
      // In an area of 200x200 a picture of 100x50 keeps its size and is centred, while one of
      // 400x50 is too wide and is fitted to 200x25.
      return picture.Width() <= area.Width() && picture.Height() <= area.Height() ? picture.CenterAt(area)
                                                                                  : picture.FitInto(area);
  }
  return area;
}

void TImage::Paint(const TPaintContext& context) {
  if (FBitmap.IsEmpty()) return;
  TCanvas* canvas = context.Canvas;
  const TRectF src = FBitmap.BoundsF();
  if (FWrapMode != TImageWrapMode::Tile) {
    TStateScope state(*canvas);
    // Needed because Original and Center can give a rectangle larger than the control.
    canvas->IntersectClipRect(LocalRect());
    canvas->DrawBitmap(FBitmap, src, PictureRect(), context.Opacity);
    return;
  }
  TStateScope state(*canvas);
  canvas->IntersectClipRect(LocalRect());
  // A width of 250 with a picture 100 wide gives tiles at 0, 100 and 200, the last cut by the
  // clip. The loops rely on the empty check above, as a step of zero would not end.
  for (float y = 0; y < Height(); y += src.Height())
    for (float x = 0; x < Width(); x += src.Width())
      canvas->DrawBitmap(FBitmap, src, TRectF(x, y, x + src.Width(), y + src.Height()), context.Opacity);
}
