/*
 * Checks where an object ends up on the canvas once parents, children and rotation are counted,
 * and how far it must move to keep its turned corner in place during a resize.
 */
#include "engine/model/object_geometry.h"

#include "engine/model/canvas.h"
#include "engine/model/link.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The rectangle is in the parent's coordinates, so nested boxes add up.
TVEKLink* Box(TVEKCanvas* canvas, TFmxObject* parent, const TRectF& r) {
  auto* o = new TVEKLink(canvas);
  o->SetParent(parent);
  o->SetBounds(r.Left, r.Top, r.Width(), r.Height());
  return o;
}

void ExpectRect(const TRectF& r, const TRectF& expected) {
  EXPECT_NEAR(r.Left, expected.Left, 1e-3);
  EXPECT_NEAR(r.Top, expected.Top, 1e-3);
  EXPECT_NEAR(r.Right, expected.Right, 1e-3);
  EXPECT_NEAR(r.Bottom, expected.Bottom, 1e-3);
}

}  // namespace

TEST(ObjectGeometry, TheAbsoluteRectFollowsTheParentsAndTakesInTheChildrenWhenAsked) {
  auto canvas = std::make_unique<TVEKCanvas>(nullptr);
  canvas->SetSize(800, 600);
  TVEKLink* outer = Box(canvas.get(), canvas.get(), TRectF(100, 50, 200, 150));
  // A child that reaches out beyond its parent, below and to the right.
  Box(canvas.get(), outer, TRectF(80, 90, 140, 120));
  ExpectRect(GetAbsoluteObjectRect(outer, false), TRectF(100, 50, 200, 150));
  // The child's far corner lies at (100 + 140, 50 + 120) = (240, 170), which stretches the union.
  ExpectRect(GetAbsoluteObjectRect(outer, true), TRectF(100, 50, 240, 170));
  // Turned half round about its centre, the corners swap: the rectangle stays where it was.
  outer->SetRotationAngle(180);
  ExpectRect(GetAbsoluteObjectRect(outer, false), TRectF(100, 50, 200, 150));
}

TEST(ObjectGeometry, ATurnedObjectKeepsItsTurnedTopLeftCornerWhenResized) {
  auto canvas = std::make_unique<TVEKCanvas>(nullptr);
  canvas->SetSize(800, 600);
  TVEKLink* a = Box(canvas.get(), canvas.get(), TRectF(100, 100, 200, 150));
  EXPECT_EQ(RotatedResizeOffset(a, 300, 80), TPointF(0, 0));
  EXPECT_EQ(RotatedResizeOffset(nullptr, 300, 80), TPointF(0, 0));
  a->SetRotationAngle(90);
  const TPointF corner = a->LocalToAbsolute(TPointF(0, 0));
  // Rotation is about the centre, which a resize shifts. The corner starts at (175, 75); at 200 by
  // 50 it would jump to (225, 25), so the offset must be (-50, 50), applied before the new size.
  const TPointF offset = RotatedResizeOffset(a, 200, 50);
  a->SetPosition(a->Position() + offset);
  a->SetSize(200, 50);
  const TPointF moved = a->LocalToAbsolute(TPointF(0, 0));
  EXPECT_NEAR(moved.X, corner.X, 1e-3);
  EXPECT_NEAR(moved.Y, corner.Y, 1e-3);
}
