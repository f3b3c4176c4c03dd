/*
 * Turns an object's painted rectangle into a scale and an offset, then paints the object through
 * them into a square bitmap.
 */
#include "tools/resgen/thumbnail.h"

#include "engine/model/object.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/control.h"

#include <algorithm>

QImage RenderThumbnail(TVEKObject& Obj, int Size) {
  TRectF painted = Obj.PaintRect(0, true);
  painted.Offset(-Obj.Position().X, -Obj.Position().Y);
  TBitmap bitmap(Size, Size);
  bitmap.Clear(0);
  // Nothing to show, and the divisions below need sizes above zero.
  if (painted.Width() <= 0 || painted.Height() <= 0) return bitmap.Image().copy();
  const float f = std::min(Size / painted.Width(), Size / painted.Height());
  // With Size 56 and a painted square from -4 to 24, f is 2 and ox is 8, which puts the painted
  // left edge at 0.
  const float ox = (Size - painted.Width() * f) / 2 - painted.Left * f;
  const float oy = (Size - painted.Height() * f) / 2 - painted.Top * f;
  // A picture, not the live view: no placeholder outlines of unfilled shapes.
  TPaintContext flags;
  flags.Preview = true;
  Obj.PaintTo(&bitmap.Canvas(), TRectF(ox, oy, ox + Obj.Width() * f, oy + Obj.Height() * f), flags);
  return bitmap.Image().convertToFormat(QImage::Format_ARGB32);
}
