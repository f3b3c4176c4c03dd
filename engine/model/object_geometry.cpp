/*
 * Derives bounds from corners mapped to canvas space, and a resize shift from the rotation angle,
 * without changing the object.
 */
#include "engine/model/object_geometry.h"

#include "engine/model/base.h"
#include "engine/model/object.h"

#include <algorithm>
#include <cmath>
#include <numbers>

TRectF GetAbsoluteObjectRect(const TVEKObject* object, bool includeChildren) {
  const TPointF a = object->LocalToAbsolute(TPointF(0, 0));
  const TPointF b = object->LocalToAbsolute(TPointF(object->Width(), object->Height()));
  // A half turn swaps the two corners, so the edges are sorted.
  TRectF r(std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y));
  if (includeChildren)
    for (const TVEKObject* child : ChildObjects<const TVEKObject>(*object))
      r = UnionRect(r, GetAbsoluteObjectRect(child, true));
  return r;
}

TPointF RotatedResizeOffset(const TVEKObject* object, Single newWidth, Single newHeight) {
  if (!object || object->RotationAngle() == 0) return TPointF(0, 0);
  const double cx = (double(newWidth) - object->Width()) / 2;
  const double cy = (double(newHeight) - object->Height()) / 2;
  const double a = double(object->RotationAngle()) * std::numbers::pi / 180;
  // Half the growth, rotated about the centre, less itself: at 90 degrees, 20 wider gives cx = 10,
  // cy = 0 and a move of (-10, 10).
  return TPointF(Single(cx * std::cos(a) - cy * std::sin(a) - cx), Single(cx * std::sin(a) + cy * std::cos(a) - cy));
}
