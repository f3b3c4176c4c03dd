/*
 * Drives a draggable point and a resizable frame with simulated mouse drags and checks where each
 * one ends up. A test places the control in a 200 x 100 parent, sends scene coordinates through
 * the input layer, then compares the resulting position or bounds in the parent's own coordinates.
 * The handlers installed on the controls count the notifications, and some of them rewrite the
 * proposed position on its way in. Hit testing and cursors are checked as well, with the handles
 * shown and hidden.
 */
#include "platform/selection.h"

#include "support/test_scene.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A 200 x 100 parent at (10, 10) on the scene: its local points are the scene's less (10, 10).
struct TParent {
  // Declared before the parent, whose initializer already takes the address of the scene's root.
  zbtest::TTestScene scene;
  TLayout* parent = new TLayout(&scene.Root);
  TParent() {
    parent->SetParent(&scene.Root);
    parent->SetBounds(10, 10, 200, 100);
  }
  TPointF At(float x, float y) const { return TPointF(x + 10, y + 10); }
};

// Allows a thousandth per side, since the bounds come out of float arithmetic.
void ExpectRect(const TRectF& got, const TRectF& expected, const char* what) {
  EXPECT_NEAR(got.Left, expected.Left, 1e-3) << what;
  EXPECT_NEAR(got.Top, expected.Top, 1e-3) << what;
  EXPECT_NEAR(got.Right, expected.Right, 1e-3) << what;
  EXPECT_NEAR(got.Bottom, expected.Bottom, 1e-3) << what;
}

}  // namespace

// The distance between pointer and point at the press is kept for the whole drag: pressed at (52,
// 51) on a point at (50, 50) and released at (102, 81), it lands on (100, 80).
TEST(SelectionPoint, TracksThePointerKeepingWhereItWasGrabbed) {
  struct Case {
    const char* name;
    TPointF from, to;  // pointer, in the parent's coordinates
    // When set, the position is clamped to the parent's area, so (400, -50) becomes (200, 0).
    bool parentBounds;
    bool snap;  // OnTrack rounds to tens
    TPointF expected;
  };
  const Case cases[] = {
      {"grabbed off centre", {52, 51}, {102, 81}, true, false, {100, 80}},
      {"held inside the parent", {50, 50}, {400, -50}, true, false, {200, 0}},
      {"free of the parent", {50, 50}, {400, -50}, false, false, {400, -50}},
      {"moved by the track handler", {50, 50}, {73, 86}, true, true, {70, 90}},
  };
  for (const auto& c : cases) {
    TParent t;
    auto* point = new TSelectionPoint(t.parent);
    point->SetParent(t.parent);
    point->SetGripSize(5);
    point->SetPosition(TPointF(50, 50));
    point->SetParentBounds(c.parentBounds);
    int tracks = 0, changes = 0;
    // The coordinates come by reference, so what the handler writes is what the point takes: 73
    // and 86 become 70 and 90.
    point->OnTrack = [&](TSelectionPoint*, float& x, float& y) {
      ++tracks;
      if (c.snap) {
        x = std::round(x / 10) * 10;
        y = std::round(y / 10) * 10;
      }
    };
    point->OnChange = [&](TSelectionPoint*) { ++changes; };
    t.scene.Drag(t.At(c.from.X, c.from.Y), t.At(c.to.X, c.to.Y));
    EXPECT_NEAR(point->Position().X, c.expected.X, 1e-3) << c.name;
    EXPECT_NEAR(point->Position().Y, c.expected.Y, 1e-3) << c.name;
    // The drag reaches the point as four tracking steps, with one change reported for each.
    EXPECT_EQ(tracks, 4) << c.name;
    EXPECT_EQ(changes, 4) << c.name;
    EXPECT_FALSE(point->IsTracking()) << c.name;
  }
}

// With a grip size of 5, a pointer 4 away on both axes hits the point, while one 6 to the left
// falls through to the parent.
TEST(SelectionPoint, TheGripIsHitAroundThePosition) {
  TParent t;
  auto* point = new TSelectionPoint(t.parent);
  point->SetParent(t.parent);
  point->SetGripSize(5);
  point->SetPosition(TPointF(50, 50));
  EXPECT_EQ(t.scene.Input.FindTarget(t.At(46, 54)), point);
  EXPECT_EQ(t.scene.Input.FindTarget(t.At(44, 50)), t.parent);
  t.scene.Input.MouseMove(TShiftState(), t.At(50, 50));
  EXPECT_TRUE(point->IsMouseOver());
}

TEST(Selection, BodyAndCornerDrags) {
  using G = TSelection::TGrip;
  struct Case {
    const char* name;
    TPointF from, to;  // pointer in the parent's coordinates; the frame starts at (40, 20) 60 x 30
    bool proportional;
    float minSize;
    TRectF expected;  // bounds in the parent
  };
  // A body drag keeps the size, so the far corner stops at 200 - 60 = 140 and 100 - 30 = 70. A
  // corner drag leaves the opposite corner fixed, also at the minimum: with the right side at 100
  // and a minimum of 25, the left side stops at 75.
  const Case cases[] = {
      {"body moves", {70, 35}, {90, 45}, false, 15, {60, 30, 120, 60}},
      {"body stays in the parent", {70, 35}, {300, 300}, false, 15, {140, 70, 200, 100}},
      {"bottom right grows", {100, 50}, {130, 70}, false, 15, {40, 20, 130, 70}},
      {"top left grows", {40, 20}, {30, 5}, false, 15, {30, 5, 100, 50}},
      {"top right held in the parent", {100, 20}, {250, -40}, false, 15, {40, 0, 200, 50}},
      {"bottom right at the minimum", {100, 50}, {20, 10}, false, 15, {40, 20, 55, 35}},
      {"bottom left at the minimum", {40, 50}, {95, 55}, false, 25, {75, 20, 100, 55}},
      // Ratio 2 : 1 kept; the side that moved less decides.
      {"proportional bottom right", {100, 50}, {160, 55}, true, 15, {40, 20, 110, 55}},
      {"proportional top left", {40, 20}, {0, 18}, true, 15, {36, 18, 100, 50}},
      // With a ratio of 2 : 1 the minimum applies to the height: 15 high, 30 wide.
      {"proportional at the minimum", {100, 50}, {45, 25}, true, 15, {40, 20, 70, 35}},
  };
  for (const auto& c : cases) {
    TParent t;
    auto* frame = new TSelection(t.parent);
    frame->SetParent(t.parent);
    frame->SetBounds(40, 20, 60, 30);
    frame->SetGripSize(4);
    frame->SetProportional(c.proportional);
    frame->SetMinSize(c.minSize);
    int changes = 0, resizes = 0;
    frame->OnChange = [&](TSelection*) { ++changes; };
    frame->OnResize = [&](TControl*) { ++resizes; };
    // GripAt works in the frame's own coordinates, so the scene point is converted first.
    const G grip = frame->GripAt(frame->AbsoluteToLocal(t.At(c.from.X, c.from.Y)));
    EXPECT_NE(grip, G::None) << c.name;
    t.scene.Drag(t.At(c.from.X, c.from.Y), t.At(c.to.X, c.to.Y));
    ExpectRect(frame->BoundsRect(), c.expected, c.name);
    EXPECT_GE(changes, 1) << c.name;
    // Moving the body must not report a resize, and a corner drag must.
    EXPECT_EQ(resizes > 0, grip != G::Body) << c.name;
    EXPECT_EQ(frame->Dragging(), G::None) << c.name;
  }
}

TEST(Selection, TheTrackHandlerCanChangeTheBounds) {
  TParent t;
  auto* frame = new TSelection(t.parent);
  frame->SetParent(t.parent);
  frame->SetBounds(40, 20, 60, 30);
  // The drag proposes (60, 30, 120, 60); shifting by -60 keeps the size and lets only the vertical
  // movement through.
  frame->OnTrack = [](TSelection*, TRectF& bounds) { bounds.Offset(-bounds.Left, 0); };  // held at the left
  t.scene.Drag(t.At(70, 35), t.At(90, 45));
  ExpectRect(frame->BoundsRect(), TRectF(0, 30, 60, 60), "held at the left");
}

TEST(Selection, CornerGripsShowSizingCursors) {
  TParent t;
  auto* frame = new TSelection(t.parent);
  frame->SetParent(t.parent);
  frame->SetBounds(40, 20, 60, 30);
  frame->SetCursor(cursors::crSizeAll);
  EXPECT_EQ(frame->CursorAt(TPointF(0, 0)), cursors::crSizeNWSE);
  EXPECT_EQ(frame->CursorAt(TPointF(60, 0)), cursors::crSizeNESW);
  EXPECT_EQ(frame->CursorAt(TPointF(30, 15)), cursors::crSizeAll);
  // Without handles the corners stop acting as grips, so the frame's own cursor shows there too.
  frame->SetShowHandles(false);
  EXPECT_EQ(frame->CursorAt(TPointF(0, 0)), cursors::crSizeAll);
  EXPECT_EQ(frame->GripAt(TPointF(-2, -2)), TSelection::TGrip::None);
}
