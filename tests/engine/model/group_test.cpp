/*
 * Checks how a group fits itself around its members, rescales them when resized, and passes
 * strokes and turns on to them. Most tests build a fresh canvas, put links into a group, change
 * something and compare local positions or centres on screen. Member bounds are relative to the
 * group, so a fit has to move the group and shift its members the opposite way. UpdateSize must be
 * called after members change; the tests do not expect the group to follow by itself. The last
 * test covers the fixed answers of frames, groups and links.
 */
#include "engine/model/canvas.h"
#include "engine/model/frame.h"
#include "engine/model/group.h"
#include "engine/model/link.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// The tests hold only the canvas. Objects are created with it as constructor argument and are not
// deleted by the tests, so the canvas has to stay alive for as long as their pointers are used.
std::unique_ptr<TVEKCanvas> NewCanvas() {
  auto c = std::make_unique<TVEKCanvas>(nullptr);
  c->SetSize(800, 600);
  return c;
}

// The canvas goes to the constructor and the group becomes the parent, so x and y count from the
// group's top-left corner.
TVEKLink* Member(TVEKCanvas* canvas, TFmxObject* parent, float x, float y, float w, float h) {
  auto* m = new TVEKLink(canvas);
  m->SetParent(parent);
  m->SetBounds(x, y, w, h);
  return m;
}

// Goes through the scale and rotation of the parents, which makes it a measure of the place on
// screen even when local positions change.
TPointF AbsoluteCentre(const TControl* c) { return c->LocalToAbsolute(c->LocalRect().CenterPoint()); }

void ExpectNear(const TPointF& a, const TPointF& b, float tolerance = 1e-3f) {
  EXPECT_NEAR(a.X, b.X, tolerance);
  EXPECT_NEAR(a.Y, b.Y, tolerance);
}

// The members span (5, 5) to (55, 35), which gives 50 x 30. The group moves by (5, 5) from (10,
// 10) to (15, 15), and each member moves back by (5, 5).
TEST(Group, UpdateSizeFitsTheMembersWithoutMovingThemOnScreen) {
  auto canvas = NewCanvas();
  auto* group = new TVEKGroup(canvas.get());
  group->SetPosition(10, 10);
  auto* a = Member(canvas.get(), group, 5, 5, 20, 20);
  auto* b = Member(canvas.get(), group, 45, 25, 10, 10);
  // Taken before the fit, which changes both the group's and the members' positions.
  const TPointF ca = AbsoluteCentre(a), cb = AbsoluteCentre(b);
  group->UpdateSize();
  EXPECT_EQ(group->Position(), TPointF(15, 15));
  EXPECT_FLOAT_EQ(group->Width(), 50);
  EXPECT_FLOAT_EQ(group->Height(), 30);
  EXPECT_EQ(a->Position(), TPointF(0, 0));
  EXPECT_EQ(b->Position(), TPointF(40, 20));
  EXPECT_FLOAT_EQ(a->Width(), 20);  // the fit does not rescale the members
  ExpectNear(AbsoluteCentre(a), ca);
  ExpectNear(AbsoluteCentre(b), cb);
}

// Under a scale of 2 and a turn of 30 degrees, the local offset (5, 5) is a different step on
// screen, so moving the group by that plain offset would displace the members.
TEST(Group, UpdateSizeKeepsMembersOfATurnedAndScaledGroupInPlace) {
  auto canvas = NewCanvas();
  auto* group = new TVEKGroup(canvas.get());
  group->SetBounds(100, 80, 40, 40);
  group->SetScale(TPointF(2, 2));
  group->SetRotationAngle(30);
  auto* a = Member(canvas.get(), group, 5, 5, 20, 20);
  auto* b = Member(canvas.get(), group, 45, 25, 10, 10);
  b->SetScale(TPointF(1.5f, 1.5f));
  const TPointF ca = AbsoluteCentre(a), cb = AbsoluteCentre(b);
  group->UpdateSize();
  // b's box: centre (52.5, 32.5), half size 7.5: the union runs from (5, 5) to (60, 40).
  EXPECT_FLOAT_EQ(group->Width(), 55);
  EXPECT_FLOAT_EQ(group->Height(), 35);
  ExpectNear(AbsoluteCentre(a), ca);
  ExpectNear(AbsoluteCentre(b), cb);
}

TEST(Group, TurnedMemberWidensTheGroupToItsRotatedBox) {
  auto canvas = NewCanvas();
  auto* group = new TVEKGroup(canvas.get());
  auto* a = Member(canvas.get(), group, 0, 0, 20, 20);
  a->SetRotationAngle(45);
  group->UpdateSize();
  // The fit uses the box around the turned square, whose side is its diagonal, 28.28, and not the
  // unturned 20.
  EXPECT_NEAR(group->Width(), 20 * std::sqrt(2.0f), 1e-3);
  EXPECT_NEAR(group->Height(), 20 * std::sqrt(2.0f), 1e-3);
}

TEST(Group, UpdateSizeAlsoRefitsTheOuterGroup) {
  auto canvas = NewCanvas();
  auto* outer = new TVEKGroup(canvas.get());
  auto* inner = new TVEKGroup(canvas.get());
  inner->SetParent(outer);
  auto* m = Member(canvas.get(), inner, 0, 0, 10, 10);
  inner->UpdateSize();
  EXPECT_FLOAT_EQ(outer->Width(), 10);
  m->SetBounds(0, 0, 30, 20);
  // Only the inner group is asked to refit; the new size has to reach the outer one from there.
  inner->UpdateSize();
  EXPECT_FLOAT_EQ(inner->Width(), 30);
  EXPECT_FLOAT_EQ(outer->Width(), 30);
  EXPECT_FLOAT_EQ(outer->Height(), 20);
}

// The factors are 100 / 50 and 60 / 30, both 2, so b goes from (40, 20) to (80, 40) and from 10 to
// 20 wide. Scaling twice would give 40. The member aligned to its parent must end up the same as
// b.
TEST(Group, ResizingScalesEveryMemberOnce) {
  auto canvas = NewCanvas();
  auto* group = new TVEKGroup(canvas.get());
  auto* a = Member(canvas.get(), group, 0, 0, 20, 20);
  auto* b = Member(canvas.get(), group, 40, 20, 10, 10);
  auto* aligned = Member(canvas.get(), group, 40, 20, 10, 10);
  aligned->SetAlignParent(true);
  // Fits the group to 50 x 30 first, as this size is the base of the scale factors.
  group->UpdateSize();
  ASSERT_FLOAT_EQ(group->Width(), 50);
  group->SetSize(100, 60);
  EXPECT_FLOAT_EQ(group->Width(), 100);
  EXPECT_EQ(b->Position(), TPointF(80, 40));
  EXPECT_FLOAT_EQ(b->Width(), 20);
  EXPECT_FLOAT_EQ(b->Height(), 20);
  EXPECT_FLOAT_EQ(a->Width(), 40);
  EXPECT_EQ(aligned->Position(), TPointF(80, 40));
  EXPECT_FLOAT_EQ(aligned->Width(), 20);
  EXPECT_FLOAT_EQ(aligned->Height(), 20);
}

TEST(Group, PaintRectAlwaysHoldsTheGroupOrigin) {
  auto canvas = NewCanvas();
  auto* group = new TVEKGroup(canvas.get());
  group->SetBounds(50, 40, 100, 100);
  Member(canvas.get(), group, 10, 20, 30, 5);
  // In the parent's coordinates the member covers (60, 60) to (90, 65). The result starts at the
  // group's origin (50, 40) and ends with the member, ignoring the group's own size of 100 x 100.
  const TRectF r = group->PaintRect(0, false);
  EXPECT_EQ(r, TRectF(50, 40, 90, 65));
}

TEST(Group, IsNeverHitItself) {
  auto canvas = NewCanvas();
  auto* group = new TVEKGroup(canvas.get());
  auto* a = Member(canvas.get(), group, 0, 0, 20, 20);
  Member(canvas.get(), group, 40, 20, 10, 10);
  group->SetPosition(100, 100);
  group->UpdateSize();
  EXPECT_FALSE(group->PointInObjectLocal(25, 15));  // inside the group, between the members
  EXPECT_FALSE(group->PointInObjectLocal(5, 5));
  // Canvas point (105, 105) is (5, 5) in the group, so the hit goes to the member there. (125,
  // 115) is (25, 15), the gap between the members.
  EXPECT_EQ(canvas->ObjectAtPoint(TPointF(105, 105)), a);
  EXPECT_NE(canvas->ObjectAtPoint(TPointF(125, 115)), group);
}

TEST(Group, CopyFromHandsTheStrokeToTheMembers) {
  auto canvas = NewCanvas();
  auto* group = new TVEKGroup(canvas.get());
  auto* a = Member(canvas.get(), group, 0, 0, 20, 20);
  auto* source = new TVEKLink(canvas.get());
  source->Stroke()->SetKind(TBrushKind::Solid);
  source->Stroke()->SetColor(0xFFFF0000);
  source->Stroke()->SetThickness(3);
  group->CopyFrom(source, {TCopyAttribute::CopyStroke});
  EXPECT_EQ(a->Stroke()->Kind(), TBrushKind::Solid);
  EXPECT_EQ(a->Stroke()->Color(), 0xFFFF0000u);
  EXPECT_EQ(a->Stroke()->Thickness(), 3.0f);
  // The group passes the stroke on and keeps none itself, otherwise a border would also be set on
  // the group.
  EXPECT_EQ(group->Stroke()->Kind(), TBrushKind::None);
}

TEST(Group, TurningKeepsTheMembersShadowDirection) {
  auto canvas = NewCanvas();
  auto* group = new TVEKGroup(canvas.get());
  auto* a = Member(canvas.get(), group, 0, 0, 20, 20);
  a->SetShadow(true);
  a->ShadowEffect()->SetDirection(45);
  group->SetRotationAngleWithShadow(350);
  EXPECT_FLOAT_EQ(group->RotationAngle(), 350);
  // The shadow turns with its member, so the angle is taken off its direction: 45 - 350 = -305,
  // which wraps to 55.
  EXPECT_FLOAT_EQ(a->ShadowEffect()->Direction(), 55);
}

TEST(FrameAndLink, ClassAnswers) {
  auto canvas = NewCanvas();
  auto* frame = new TVEKFrame(canvas.get());
  EXPECT_FALSE(frame->CanResize());
  EXPECT_TRUE(frame->SizeProportional());
  EXPECT_TRUE(frame->IsContainer());
  EXPECT_EQ(frame->Stroke()->Kind(), TBrushKind::None);
  auto* group = new TVEKGroup(canvas.get());
  EXPECT_TRUE(group->CanResize());
  EXPECT_FALSE(group->SizeProportional());
  EXPECT_FALSE(group->IsContainer());
  auto* link = new TVEKLink(canvas.get());
  EXPECT_EQ(link->LinkShape(), TVEKLink::TLinkShape::lsRectangle);
  // Pins the numeric value, so putting another shape before lsEllipse fails here.
  EXPECT_EQ(int(TVEKLink::TLinkShape::lsEllipse), 1);
}

}  // namespace
