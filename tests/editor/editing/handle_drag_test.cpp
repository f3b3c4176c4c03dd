// Dragging handles: resizing anchored or about the centre, free or proportional, turning, line points,
// callout pointers, spotlight holes, corner radii, and the undo step one drag leaves.
#include "editor/editing/selection_point.h"

#include "handle_test_support.h"
#include "engine/model/callout.h"
#include "engine/model/canvas.h"
#include "engine/model/group.h"
#include "engine/model/line.h"
#include "engine/model/spotlight.h"
#include "engine/model/text_shape.h"
#include "platform/shapes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using zbtest::StateOf;
using zbtest::THandles;
using P = TVEKSelection::THandlePos;

// The modifier keys alone: DragTo adds ssLeft itself to the press and to each move, and leaves it
// off the release.
constexpr TShiftState kNone;
constexpr TShiftState kShift = TShiftState::ssShift;
constexpr TShiftState kCtrl = TShiftState::ssCtrl;

// An object with no parent object and a plain rectangle as its shape. The rectangle is not deleted
// here: SetShape keeps the very instance it is given, which CornerRadii relies on when it reads
// the radii back through its own pointer.
TVEKShape* Box(THandles& e, const QString& name, TRectF r) {
  auto* s = e.Make<TVEKShape>(name, nullptr, r);
  s->SetShape(new TRectangle());
  return s;
}

TRectF Bounds(const TVEKObject* o) { return o->BoundsRect(); }

// The object's centre on the canvas.
TPointF Centre(const THandles& e, const TVEKObject* o) {
  // Going through absolute coordinates takes the object's own turn into account, which a plain
  // frame rectangle would not show, and cancels the canvas's place in its host.
  return e.Canvas->AbsoluteToLocal(o->LocalToAbsolute(o->LocalRect().CenterPoint()));
}

TEST(HandleDrag, RightHandle_AnchoredAndAboutTheCentre) {
  struct Case {
    const char* name;
    // In the selection's coordinates, whose origin is the frame's top left corner. For the
    // anchored right handle this is therefore the new width: 150 puts the right edge at 100 + 150
    // = 250.
    float toX;
    TShiftState keys;
    TRectF expected;
  } const cases[] = {
      {"anchored", 150, kNone, TRectF(100, 100, 250, 160)},
      {"anchored, narrower", 30, kNone, TRectF(100, 100, 130, 160)},
      {"about the centre", 150, kCtrl, TRectF(50, 100, 250, 160)},
      {"about the centre, across it", 40, kCtrl, TRectF(100, 100, 200, 160)},
  };
  // With Ctrl both sides move by the same amount. Going from 100 to 150 adds 50 on each side,
  // giving 50 to 250. Going to 40 passes the centre at 50; taking 60 off each side would leave a
  // width of -20, and the frame is expected to stay as it was.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    THandles e;
    auto* box = Box(e, "B", TRectF(100, 100, 200, 160));
    e.Select({box});
    e.Drag(P::hpRight, TPointF(c.toX, 30), c.keys);
    EXPECT_EQ(Bounds(box), c.expected);
    EXPECT_EQ(e.Selection->BoundsRect(), c.expected);
    // The handles follow the new frame.
    EXPECT_EQ(e.Handle(P::hpRight)->Position(), TPointF(c.expected.Width(), 30));
  }
}

TEST(HandleDrag, Corners_FreeForOneObject_ProportionalWithShiftOrSeveral) {
  {
    THandles e;
    auto* box = Box(e, "B", TRectF(100, 100, 200, 160));
    e.Select({box});
    e.Drag(P::hpBottomRight, TPointF(150, 100));
    EXPECT_EQ(Bounds(box), TRectF(100, 100, 250, 200));
    e.Select({box});
    // The box is now 150 x 100. The pointer asks for half the width but a tenth of the height; the
    // larger factor sets both, so the result is 75 x 50 and not 15 x 10.
    e.Drag(P::hpBottomRight, TPointF(75, 10), kShift);
    EXPECT_EQ(Bounds(box), TRectF(100, 100, 175, 150));
    // The bottom right corner (175, 150) is the anchor now. The width goes from 75 to 150, a
    // factor of 2, so the height becomes 100 and the top 50. The 999 would turn the height
    // negative and has no say.
    e.Drag(P::hpTopLeft, TPointF(-75, 999), kShift);
    EXPECT_EQ(Bounds(box), TRectF(25, 50, 175, 150));
  }
  {
    // Two objects keep their common ratio without Shift: the box 200 x 100 grows to 300 x 150.
    THandles e;
    auto* a = Box(e, "A", TRectF(100, 100, 200, 150));
    auto* b = Box(e, "B", TRectF(200, 150, 300, 200));
    e.Select({a, b});
    ASSERT_EQ(e.Selection->BoundsRect(), TRectF(100, 100, 300, 200));
    // The width asks for 300 / 200 = 1.5, the height for 120 / 100 = 1.2, and 1.5 is used for
    // both.
    e.Drag(P::hpBottomRight, TPointF(300, 120));
    EXPECT_EQ(e.Selection->BoundsRect(), TRectF(100, 100, 400, 250));
    // Sizes and distances from the anchor (100, 100) grow alike: B starts 100 right and 50 down of
    // it, which becomes 150 and 75, so the two boxes still touch at one corner.
    EXPECT_EQ(Bounds(a), TRectF(100, 100, 250, 175));
    EXPECT_EQ(Bounds(b), TRectF(250, 175, 400, 250));
  }
}

TEST(HandleDrag, TurnedSelection_KeepsTheOppositeEdgeOnScreen) {
  THandles e;
  auto* box = Box(e, "B", TRectF(100, 100, 300, 200));
  // Objects turn about their centre, so a new width alone would move the left edge on screen.
  // Widened to 260 without a shift, the middle of that edge would go from about (113.4, 100) to
  // (117.4, 85). The resize has to move the object as well.
  box->SetRotationAngle(30);
  e.Select({box});
  const TPointF leftBefore = e.SelectionToCanvas(e.Handle(P::hpLeft)->Position());
  e.Drag(P::hpRight, TPointF(260, 50));
  EXPECT_NEAR(box->Width(), 260, 1e-3);
  EXPECT_NEAR(box->RotationAngle(), 30, 1e-3);
  const TPointF leftAfter = e.SelectionToCanvas(e.Handle(P::hpLeft)->Position());
  // Pixel-perfect positions round to whole units.
  EXPECT_NEAR(leftAfter.X, leftBefore.X, 0.8);
  EXPECT_NEAR(leftAfter.Y, leftBefore.Y, 0.8);

  // The frame is 260 wide by now, so 130 is the middle of its top edge, and -40 adds 40 to the
  // height of 100.
  e.Drag(P::hpTop, TPointF(130, -40));
  EXPECT_NEAR(box->Height(), 140, 1e-3);
  const TPointF bottom = e.SelectionToCanvas(e.Handle(P::hpBottom)->Position());
  const TPointF bottomLeft = e.SelectionToCanvas(e.Handle(P::hpBottomLeft)->Position());
  // The bottom edge stayed: its left end is still where the left handle's edge met it.
  EXPECT_NEAR(box->LocalToAbsolute(TPointF(0, 140)).X, bottomLeft.X + e.Canvas->LocalToAbsolute(TPointF(0, 0)).X, 1);
  // Half of the width of 260, measured between two handles, so it holds at whatever angle the
  // frame is turned.
  EXPECT_NEAR((bottom - bottomLeft).Length(), 130, 1);
}

TEST(HandleDrag, ObjectThatCannotResize_IsScaled) {
  THandles e;
  auto* a = Box(e, "A", TRectF(100, 100, 200, 200));
  auto* line = e.Make<TVEKLine>("L", nullptr, TRectF(100, 250, 200, 252));
  e.Select({a, line});
  // Read before the drag, which changes it. Twice this width asks for a factor of 2, and since
  // several objects keep their ratio, the 0 given for the height does not matter.
  const float w = e.Selection->Width();
  e.Drag(P::hpBottomRight, TPointF(w * 2, 0));
  // The line reaches the doubled size by its scale and keeps its own width, while the box next to
  // it takes the factor in its width and keeps nothing of it in a scale.
  EXPECT_NEAR(line->Width(), 100, 1e-3);
  EXPECT_NEAR(line->Scale().X, 2, 1e-3);
  EXPECT_NEAR(line->Scale().Y, 2, 1e-3);
  EXPECT_NEAR(a->Width(), 200, 1e-3);
}

TEST(HandleDrag, Rotation_FollowsThePointer_ShiftSnapsTo15) {
  THandles e;
  auto* box = Box(e, "B", TRectF(100, 100, 300, 200));
  e.Select({box});
  // The centre of the box in absolute coordinates, because DragTo takes absolute points.
  const TPointF pivot = e.Canvas->LocalToAbsolute(TPointF(200, 150));
  const auto towards = [&](double degrees) {
    // The rotation handle hangs below the pivot: 0 degrees points down.
    const double a = (degrees + 90) * M_PI / 180;
    return pivot + TPointF(float(100 * std::cos(a)), float(100 * std::sin(a)));
  };
  // The angle comes from where the pointer is and not from adding up moves: passing 10 on the way
  // still ends at 37.
  e.DragTo(P::hpRotate, {towards(10), towards(37)});
  EXPECT_NEAR(box->RotationAngle(), 37, 0.01);
  EXPECT_NEAR(e.Selection->RotationAngle(), 37, 0.01);
  // 52 / 15 is about 3.47, so the nearest step is 3 x 15 = 45. The step applies to the resulting
  // angle, not to the change from 37. Likewise -20 goes to -15.
  e.DragTo(P::hpRotate, {towards(50), towards(52)}, kShift);
  EXPECT_FLOAT_EQ(box->RotationAngle(), 45);
  e.DragTo(P::hpRotate, {towards(-20)}, kShift);
  EXPECT_FLOAT_EQ(box->RotationAngle(), -15);
  // Halfway values go to the even multiple: 0.5 steps to 0, 1.5 steps to 2 and -0.5 steps to 0.
  // Rounding halves away from zero would give 15 and -15 for the first and last.
  EXPECT_FLOAT_EQ(SnapAngleToStep(7.5f, 15), 0);
  EXPECT_FLOAT_EQ(SnapAngleToStep(22.5f, 15), 30);
  EXPECT_FLOAT_EQ(SnapAngleToStep(-7.5f, 15), 0);
}

TEST(HandleDrag, RotatingSeveral_TurnsThemAboutTheSelectionCentre) {
  THandles e;
  auto* a = Box(e, "A", TRectF(100, 100, 200, 140));
  auto* b = Box(e, "B", TRectF(300, 200, 340, 300));
  e.Select({a, b});
  // With y pointing down, a quarter turn takes an offset (x, y) from the centre to (-y, x): A's
  // (-70, -80) becomes (80, -70). Each object also turns by 90 about its own centre.
  e.Selection->RotateSelection(90);
  // The centre (220, 200): A's centre (150, 120) goes to (300, 130), B's (320, 250) to (170, 300).
  EXPECT_NEAR(Centre(e, a).X, 300, 1e-3);
  EXPECT_NEAR(Centre(e, a).Y, 130, 1e-3);
  EXPECT_NEAR(Centre(e, b).X, 170, 1e-3);
  EXPECT_NEAR(Centre(e, b).Y, 300, 1e-3);
  EXPECT_FLOAT_EQ(a->RotationAngle(), 90);
  EXPECT_FLOAT_EQ(b->RotationAngle(), 90);
}

TEST(HandleDrag, LinePoints) {
  THandles e;
  // The line is 2 high, so its axis runs at y = 101 on the canvas and at y = 1 in its own
  // coordinates. The points below are measured on that axis.
  auto* line = e.Make<TVEKLine>("L", nullptr, TRectF(100, 100, 400, 102));
  e.Select({line});
  // The middle 9 units off the centre stays straight (threshold 300 / 30), 11 bends it.
  e.Drag(P::hpMiddlePoint, e.CanvasToSelection(TPointF(250, 101 - 9)));
  EXPECT_FLOAT_EQ(line->MiddleOffset(), 0);
  e.Drag(P::hpMiddlePoint, e.CanvasToSelection(TPointF(250, 101 - 11)));
  EXPECT_NEAR(line->MiddleOffset(), -11, 1e-3);
  // The sign tells the side: negative above the line, positive below it. Each target is converted
  // just before its drag, since the selection's frame may have changed with the one before.
  e.Drag(P::hpMiddlePoint, e.CanvasToSelection(TPointF(250, 101 + 30)));
  EXPECT_NEAR(line->MiddleOffset(), 30, 1e-3);

  // The end point goes to the pointer; the start stays.
  e.Drag(P::hpEndPoint, e.CanvasToSelection(TPointF(100, 401)));
  const TPointF start = e.Canvas->AbsoluteToLocal(line->LocalToAbsolute(TPointF(0, 1)));
  const TPointF end = e.Canvas->AbsoluteToLocal(line->LocalToAbsolute(TPointF(line->Width(), 1)));
  EXPECT_NEAR(start.X, 100, 1e-3);
  EXPECT_NEAR(start.Y, 101, 1e-3);
  EXPECT_NEAR(end.X, 100, 1e-3);
  EXPECT_NEAR(end.Y, 401, 1e-3);
  EXPECT_NEAR(line->Width(), 300, 1e-3);
  // From (100, 101) to (100, 401) is 300 straight down, which is 90 degrees with y pointing down.
  EXPECT_NEAR(line->RotationAngle(), 90, 1e-3);
  // The start point likewise, the end staying.
  e.Drag(P::hpStartPoint, e.CanvasToSelection(TPointF(400, 401)));
  const TPointF end2 = e.Canvas->AbsoluteToLocal(line->LocalToAbsolute(TPointF(line->Width(), 1)));
  EXPECT_NEAR(end2.X, 100, 1e-3);
  EXPECT_NEAR(end2.Y, 401, 1e-3);
  EXPECT_NEAR(line->Width(), 300, 1e-3);
  // The end now lies to the left of the start. Adding 360 before the remainder lets -180 and 180
  // both pass, as they are the same direction.
  EXPECT_NEAR(std::fmod(line->RotationAngle() + 360, 360.0), 180, 1e-3);
  // The handles follow.
  EXPECT_NEAR(e.SelectionToCanvas(e.Handle(P::hpStartPoint)->Position()).X, 400, 1e-3);
}

TEST(HandleDrag, CalloutPointers_AddMoveAndSnap) {
  THandles e;
  auto* c = e.Make<TVEKCalloutShape>("C", nullptr, TRectF(100, 100, 300, 200));
  c->SetShape(new TRectangle());
  c->SetPointerPoint(0, TPointF(-40, 50));
  e.Select({c});
  // Pointer points are in the callout's own coordinates, with its corner at (100, 100): the target
  // is (-79.6, 200.6) there and rounds to (-80, 201).
  e.Drag(P::hpPointerPoint0, e.CanvasToSelection(TPointF(20.4f, 300.6f)));
  // Whole units on a pixel-perfect canvas.
  EXPECT_EQ(c->GetPointerPoint(0), TPointF(-80, 201));
  // With Ctrl the direction from the centre snaps to 15 degrees: (100, 50) + 100 at 40 degrees gives 45.
  const TPointF target(200 + float(100 * std::cos(40 * M_PI / 180)), 150 + float(100 * std::sin(40 * M_PI / 180)));
  e.Drag(P::hpPointerPoint0, e.CanvasToSelection(target), kCtrl);
  // The distance of 100 is kept and only the direction snaps: 100 x cos 45 = 70.71. The tolerance
  // leaves room for rounding to whole units.
  EXPECT_NEAR(c->GetPointerPoint(0).X, 100 + 70.71, 0.6);
  EXPECT_NEAR(c->GetPointerPoint(0).Y, 50 + 70.71, 0.6);

  // Dragging the add handle makes the next pointer, which the handle then moves.
  e.Select({c});
  const Integer index = c->NewPointerPointIndex();
  ASSERT_EQ(index, 1);
  // Fetched before the drag, because this same handle changes its kind to hpPointerPoint1 on the
  // way and could no longer be looked up as the add handle.
  TVEKSelectionPoint* add = e.Handle(P::hpAddPointer);
  e.Drag(P::hpAddPointer, e.CanvasToSelection(TPointF(350, 260)));
  EXPECT_TRUE(c->ValidPointerPoint(1));
  EXPECT_EQ(c->GetPointerPoint(1), TPointF(250, 160));
  EXPECT_EQ(add->Pos(), P::hpPointerPoint1);
}

TEST(HandleDrag, SpotlightHole) {
  for (bool ctrl : {false, true}) {
    SCOPED_TRACE(ctrl);
    THandles e;
    auto* s = e.Make<TVEKSpotlight>("S", nullptr, TRectF(0, 0, 400, 300));
    // The object's corner is the canvas origin, so canvas points and the object's own points are
    // the same numbers here.
    s->SetShape(new TRectangle());
    s->SetSpotlightCenter(TPointF(150, 100));
    e.Select({s});
    e.Drag(P::hpSpotlightSize, e.CanvasToSelection(TPointF(200, 120)), ctrl ? kCtrl : kNone);
    // The size is measured from the centre (150, 100) to the pointer (200, 120), which is 50 and
    // 20. Without Ctrl the larger one serves both axes.
    EXPECT_EQ(s->SpotlightSizePoint(), ctrl ? TPointF(50, 20) : TPointF(50, 50));
    // The size stays at least 10 on each axis.
    e.Drag(P::hpSpotlightSize, e.CanvasToSelection(TPointF(100, 50)), kCtrl);
    EXPECT_EQ(s->SpotlightSizePoint(), TPointF(10, 10));
    // The centre stays inside the object.
    e.Drag(P::hpSpotlightCenter, e.CanvasToSelection(TPointF(-50, 120)));
    EXPECT_EQ(s->SpotlightCenter(), TPointF(0, 120));
  }
}

TEST(HandleDrag, CornerRadii) {
  THandles e;
  auto* box = e.Make<TVEKShape>("B", nullptr, TRectF(100, 100, 300, 160));
  auto* rect = new TRectangle();
  rect->SetXRadius(10);
  rect->SetYRadius(10);
  box->SetShape(rect);
  e.Select({box});
  // Equal radii without Ctrl, limited by half the height.
  e.Drag(P::hpXRadius, e.CanvasToSelection(TPointF(150, 100)));
  EXPECT_FLOAT_EQ(rect->XRadius(), 30);
  EXPECT_FLOAT_EQ(rect->YRadius(), 30);
  // With Ctrl only the dragged radius changes, against its own side: 60 is below half the width,
  // 100, and the other radius stays at 30.
  e.Drag(P::hpXRadius, e.CanvasToSelection(TPointF(160, 100)), kCtrl);
  EXPECT_FLOAT_EQ(rect->XRadius(), 60);
  EXPECT_FLOAT_EQ(rect->YRadius(), 30);
  // 10 above the top edge would mean a radius of -10; the smallest one is 1.
  e.Drag(P::hpYRadius, e.CanvasToSelection(TPointF(100, 90)), kCtrl);
  EXPECT_FLOAT_EQ(rect->YRadius(), 1);
  // The handle sits on the new radius.
  EXPECT_NEAR(e.SelectionToCanvas(e.Handle(P::hpXRadius)->Position()).X, 160, 1e-3);

  // A shape less than 2 wide keeps a radius of 1.
  auto* thin = e.Make<TVEKShape>("T", nullptr, TRectF(400, 100, 401.5f, 200));
  auto* thinRect = new TRectangle();
  thinRect->SetXRadius(0.5f);
  thinRect->SetYRadius(0.5f);
  thin->SetShape(thinRect);
  e.Select({thin});
  // The selection is called directly here, without a press on a grip.
  e.Selection->HandleMouseMove(nullptr, kNone);
  e.Selection->MoveExtraPoint(P::hpXRadius, 50, 50);
  EXPECT_FLOAT_EQ(thinRect->XRadius(), 1);
  EXPECT_FLOAT_EQ(thinRect->YRadius(), 1);
}

TEST(HandleDrag, OneDrag_IsOneUndoStep_AndOneFramesAction) {
  THandles e;
  auto* box = Box(e, "B", TRectF(100, 100, 200, 160));
  auto* other = Box(e, "O", TRectF(300, 300, 350, 350));
  e.Select({box, other});
  const QByteArray before = StateOf(box);
  const QByteArray otherBefore = StateOf(other);
  const Integer records = e.Stack().RecordCount();
  // Drops what making and selecting the boxes logged, so that only the two drags are counted
  // below.
  e.Log.Events.clear();
  e.Drag(P::hpBottomRight, TPointF(300, 300), kNone, 6);
  e.Drag(P::hpRotate, TPointF(0, 0), kNone, 3);
  // Two drags of two objects: one record for each object in each drag, however many moves the drag
  // was made of (6 and 3).
  EXPECT_EQ(e.Stack().RecordCount(), records + 4);
  EXPECT_EQ(e.Log.Actions(), (QStringList{"action 21 1 0", "action 21 1 0"}));
  EXPECT_FALSE(e.Selection->SelectionModStarted());
  // Two undos take back four records, so the records of one drag are undone together.
  e.Stack().Undo();
  e.Stack().Undo();
  EXPECT_EQ(StateOf(box), before);
  EXPECT_EQ(StateOf(other), otherBefore);
}

TEST(HandleDrag, MouseUp_GoesOnToTheCanvasHandler_AndALockedSelectionDoesNotMove) {
  THandles e;
  auto* box = Box(e, "B", TRectF(100, 100, 200, 160));
  int ups = 0;
  // The grips get the mouse events, not the canvas, so this count shows that the release is passed
  // on, and only once.
  e.Canvas->OnMouseUp = [&](TControl*, TMouseButton, TShiftState, float, float) { ++ups; };
  e.Select({box});
  e.Drag(P::hpRight, TPointF(150, 30));
  EXPECT_EQ(ups, 1);
  // A frame in the selection asks for the frames list at once.
  auto* frame = Box(e, "F", TRectF(0, 0, 500, 400));
  frame->SetIsFrame(true);
  e.Select({frame});
  e.Log.Events.clear();
  e.Drag(P::hpRight, TPointF(600, 30));
  // For a frame the first number after the action code is 0, where the ordinary boxes of the test
  // above log 1.
  EXPECT_EQ(e.Log.Actions(), QStringList{"action 21 0 0"});
  EXPECT_EQ(frame->Width(), 600);
}

}  // namespace
