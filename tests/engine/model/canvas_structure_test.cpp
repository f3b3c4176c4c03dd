/*
 * Tests the operations that change a canvas's structure: renaming with its references, grouping
 * and ungrouping, moving objects between parents, and arranging frames. Each test builds a small
 * tree on a fresh canvas, calls one or two operations and reads the tree back. Objects created
 * with the canvas as owner start out directly on it until SetParent moves them. Since a change of
 * parent alters an object's local position, angle and scale, the tests compare absolute centres
 * recorded beforehand. Group calls take their list by reference and replace its content, so the
 * list is both input and result.
 */
#include "engine/model/animation_item.h"
#include "engine/model/canvas.h"
#include "engine/model/frame.h"
#include "engine/model/group.h"
#include "engine/model/link.h"
#include "platform/component.h"
#include "platform/exception.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Has no owner and no host, so the returned pointer alone keeps it alive.
std::unique_ptr<TVEKCanvas> NewCanvas() {
  auto c = std::make_unique<TVEKCanvas>(nullptr);
  c->SetSize(800, 600);
  return c;
}

// The default of 100 by 50 is what the expected positions in the DoFrameAlign tests are worked out
// from.
TVEKFrame* NewFrame(TVEKCanvas* canvas, float w = 100, float h = 50) {
  auto* f = new TVEKFrame(canvas);
  f->SetSize(w, h);
  f->SetIsFrame(true);
  return f;
}

// The object takes over the item; the pointer returned is just for looking at it later.
TVEKAnimationItem* AddItem(TVEKObject* o, TAnimationScope scope, const QString& trigger = {}) {
  auto* item = new TVEKAnimationItem;
  item->Scope = scope;
  item->Trigger = trigger;
  o->AddAnimationItem(item);
  return item;
}

// Turning an object about its centre leaves this point in place, so it can be compared across
// parents with different angles, where Position cannot.
TPointF AbsoluteCentre(const TControl* c) { return c->LocalToAbsolute(c->LocalRect().CenterPoint()); }

void ExpectNear(const TPointF& a, const TPointF& b, float tolerance = 1e-3f) {
  EXPECT_NEAR(a.X, b.X, tolerance);
  EXPECT_NEAR(a.Y, b.Y, tolerance);
}

// ---- RenameObject ----

TEST(RenameObject, FrameRenameRewritesLinksTriggersAndNextFrameNames) {
  auto canvas = NewCanvas();
  auto* slide = NewFrame(canvas.get());
  slide->SetName("SlideA");
  auto* other = NewFrame(canvas.get());
  // The references are written in a different case from the name SlideA on purpose: matching
  // ignores case, and the rewritten text takes the new name exactly as given.
  other->SetFrameNext("slidea");
  auto* link = new TVEKLink(canvas.get());
  link->SetParent(other);
  link->SetHref("#slidea");
  auto* plain = new TVEKLink(canvas.get());
  plain->SetHref("SlideA");
  auto* trigger = AddItem(plain, TAnimationScope::Click, "SLIDEA");

  // RenameObject finds references by the stored old name, so this must be set before the call.
  slide->SetOldName(slide->Name());
  // Even with the last argument false, references to a frame are rewritten. For other objects that
  // argument decides, as the next test shows.
  canvas->RenameObject(slide, "Intro", false);
  EXPECT_EQ(slide->Name(), QStringLiteral("Intro"));
  EXPECT_EQ(link->Href(), QStringLiteral("#Intro"));
  EXPECT_EQ(plain->Href(), QStringLiteral("SlideA"));  // no number sign: no reference
  EXPECT_EQ(trigger->Trigger, QStringLiteral("Intro"));
  EXPECT_EQ(other->FrameNext(), QStringLiteral("Intro"));
}

TEST(RenameObject, NonFrameRewritesOnlyWithRenameAllRefs) {
  auto canvas = NewCanvas();
  auto* shape = new TVEKLink(canvas.get());
  shape->SetName("Shape1");
  auto* other = new TVEKLink(canvas.get());
  other->SetHref("#Shape1");
  auto* hover = AddItem(other, TAnimationScope::Hover, "Shape1");
  auto* self = AddItem(other, TAnimationScope::Hover);  // empty trigger: the object itself

  shape->SetOldName("Shape1");
  canvas->RenameObject(shape, "Button", false);
  EXPECT_EQ(other->Href(), QStringLiteral("#Shape1"));
  EXPECT_EQ(hover->Trigger, QStringLiteral("Shape1"));

  // Goes back to Shape1 first, because the references still say Shape1. The rename to Knob can
  // then find them.
  shape->SetOldName("Button");
  canvas->RenameObject(shape, "Shape1", false);
  shape->SetOldName("Shape1");
  canvas->RenameObject(shape, "Knob", true);
  EXPECT_EQ(shape->Name(), QStringLiteral("Knob"));
  EXPECT_EQ(other->Href(), QStringLiteral("#Knob"));
  EXPECT_EQ(hover->Trigger, QStringLiteral("Knob"));
  // An empty trigger is no reference by name and must not be filled in.
  EXPECT_TRUE(self->Trigger.isEmpty());
}

TEST(RenameObject, RefusedNameChangesNothing) {
  auto canvas = NewCanvas();
  auto* slide = NewFrame(canvas.get());
  slide->SetName("SlideA");
  auto* taken = new TVEKLink(canvas.get());
  taken->SetName("Taken");
  taken->SetHref("#SlideA");
  slide->SetOldName("SlideA");
  // One name is already taken by another component of the canvas, the other contains spaces. Both
  // are refused with an exception.
  EXPECT_THROW(canvas->RenameObject(slide, "Taken", true), EComponentError);
  EXPECT_THROW(canvas->RenameObject(slide, "not a name", true), EComponentError);
  EXPECT_EQ(slide->Name(), QStringLiteral("SlideA"));
  // The name has to be accepted before references are touched; otherwise this link would point to
  // a name that no object has.
  EXPECT_EQ(taken->Href(), QStringLiteral("#SlideA"));
}

TEST(RenameObject, EmptyOldNameRewritesNothing) {
  auto canvas = NewCanvas();
  auto* slide = NewFrame(canvas.get());
  auto* other = new TVEKLink(canvas.get());
  // With an empty old name, a number sign followed by that name is just this text, and an empty
  // trigger would equal it too. Without a check for the empty name both would be rewritten to
  // Intro.
  other->SetHref("#");
  auto* self = AddItem(other, TAnimationScope::Hover);
  canvas->RenameObject(slide, "Intro", true);
  EXPECT_EQ(other->Href(), QStringLiteral("#"));
  EXPECT_TRUE(self->Trigger.isEmpty());
}

// ---- Groups ----

TEST(FindObjectGroup, PassesThroughObjectsAndStopsAtTheCanvas) {
  // The chain is canvas, frame, group, inner, link. The search begins at the parent, so the link
  // finds the group through inner, while the group itself has none above it.
  auto canvas = NewCanvas();
  auto* frame = NewFrame(canvas.get());
  auto* group = new TVEKGroup(canvas.get());
  group->SetParent(frame);
  auto* inner = new TVEKFrame(canvas.get());
  inner->SetParent(group);
  auto* link = new TVEKLink(canvas.get());
  link->SetParent(inner);
  EXPECT_EQ(canvas->FindObjectGroup(link), group);
  EXPECT_EQ(canvas->FindObjectGroup(inner), group);
  EXPECT_EQ(canvas->FindObjectGroup(group), nullptr);
  EXPECT_EQ(canvas->FindObjectGroup(frame), nullptr);
}

TEST(GroupObjects, GroupsAtTheFirstObjectsPlaceAndUngroupsBack) {
  auto canvas = NewCanvas();
  auto* frame = NewFrame(canvas.get(), 400, 300);
  auto* before = new TVEKLink(canvas.get());
  before->SetParent(frame);
  auto* a = new TVEKLink(canvas.get());
  a->SetParent(frame);
  a->SetBounds(20, 30, 40, 20);
  auto* after = new TVEKLink(canvas.get());
  after->SetParent(frame);
  // Stands behind after, at index 3, so the two objects to be grouped are not neighbours.
  auto* b = new TVEKLink(canvas.get());
  b->SetParent(frame);
  b->SetBounds(100, 80, 30, 30);
  b->SetRotationAngle(20);
  auto* elsewhere = new TVEKLink(canvas.get());  // another parent: not grouped
  const TPointF ca = AbsoluteCentre(a), cb = AbsoluteCentre(b);

  QList<TVEKObject*> list{a, b, elsewhere};
  // Afterwards the list holds the new group in place of its members. The entry with a different
  // parent is dropped from it and stays on the canvas.
  canvas->GroupObjects(list);
  ASSERT_EQ(list.size(), 1);
  auto* group = dynamic_cast<TVEKGroup*>(list[0]);
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->Parent(), frame);
  // The place a had, behind before at index 0.
  EXPECT_EQ(group->Index(), 1);
  EXPECT_EQ(a->Parent(), group);
  EXPECT_EQ(b->Parent(), group);
  EXPECT_EQ(elsewhere->Parent(), canvas.get());
  // The group's corner is that of the area around both members. Turned by 20 degrees, b reaches
  // about 19.2 from its centre (115, 95), so its box starts near (95.8, 75.8) and a's corner (20,
  // 30) decides.
  ExpectNear(group->Position(), TPointF(20, 30));
  ExpectNear(AbsoluteCentre(a), ca);
  ExpectNear(AbsoluteCentre(b), cb);
  EXPECT_NEAR(b->RotationAngle(), 20, 1e-4);

  canvas->UngroupObjects(list, false);
  EXPECT_EQ(list, (QList<TVEKObject*>{a, b}));
  EXPECT_EQ(a->Parent(), frame);
  EXPECT_EQ(b->Parent(), frame);
  ExpectNear(AbsoluteCentre(a), ca);
  ExpectNear(AbsoluteCentre(b), cb);
  // Carries out pending releases first, so the dissolved group cannot be among the children
  // counted next.
  TComponent::FlushReleased();
  EXPECT_EQ(frame->ControlsCount(), 4);
  EXPECT_EQ(frame->Controls(0), before);
  EXPECT_EQ(frame->Controls(1), a);
  // Ungrouping puts the members together at the group's place, so b now comes before after and
  // does not return to its old index 3.
  EXPECT_EQ(frame->Controls(2), b);
  EXPECT_EQ(frame->Controls(3), after);
}

// Where the canvas sits in its host is no part of the document: grouping keeps the members' order in a
// console program (no host) as in the editor.
TEST(GroupObjects, MembersKeepTheirOrderWhereverTheCanvasIs) {
  // -1 means no host, 0 a host with the canvas as its sole child, and 2 a host where the canvas
  // comes third.
  for (int hostChildrenBefore : {-1, 0, 2}) {
    // Declared before the canvas so that it outlives it; the canvas is also detached at the end of
    // each round.
    std::unique_ptr<TControl> host;
    auto canvas = NewCanvas();
    if (hostChildrenBefore >= 0) {
      host = std::make_unique<TControl>();
      for (int i = 0; i < hostChildrenBefore; ++i) (new TControl(host.get()))->SetParent(host.get());
      canvas->SetParent(host.get());
    }
    auto* a = new TVEKLink(canvas.get());
    auto* b = new TVEKLink(canvas.get());
    auto* c = new TVEKLink(canvas.get());
    b->SetBounds(20, 0, 10, 10);
    c->SetBounds(40, 0, 10, 10);
    QList<TVEKObject*> list{a, b, c};
    canvas->GroupObjects(list);
    ASSERT_EQ(list.size(), 1);
    TVEKObject* group = list[0];
    ASSERT_EQ(group->ControlsCount(), 3) << hostChildrenBefore;
    EXPECT_EQ(group->Controls(0), a) << hostChildrenBefore;
    EXPECT_EQ(group->Controls(1), b) << hostChildrenBefore;
    EXPECT_EQ(group->Controls(2), c) << hostChildrenBefore;
    canvas->SetParent(nullptr);
  }
}

TEST(UngroupObjects, DissolvesOnlyTheOuterOfNestedListedGroups) {
  auto canvas = NewCanvas();
  auto* outer = new TVEKGroup(canvas.get());
  auto* inner = new TVEKGroup(canvas.get());
  inner->SetParent(outer);
  auto* m = new TVEKLink(canvas.get());
  m->SetParent(inner);
  m->SetBounds(0, 0, 10, 10);
  auto* n = new TVEKLink(canvas.get());
  n->SetParent(outer);
  n->SetBounds(20, 0, 10, 10);
  // The inner group first, since the outer one's size depends on it.
  inner->UpdateSize();
  outer->UpdateSize();
  QList<TVEKObject*> list{outer, inner, m};
  canvas->UngroupObjects(list, true);
  // The result lists the direct members of the outer group, including n, which was not in the
  // list. The inner group was listed but stays whole and keeps m.
  EXPECT_EQ(list, (QList<TVEKObject*>{inner, n}));
  EXPECT_EQ(inner->Parent(), canvas.get());
  EXPECT_EQ(m->Parent(), inner);
}

TEST(UngroupObjects, RenumbersTheFramesAnimations) {
  auto canvas = NewCanvas();
  auto* frame = NewFrame(canvas.get(), 400, 300);
  auto* first = new TVEKLink(canvas.get());
  first->SetParent(frame);
  auto* group = new TVEKGroup(canvas.get());
  group->SetParent(frame);
  auto* m = new TVEKLink(canvas.get());
  m->SetParent(group);
  m->SetBounds(0, 0, 10, 10);
  group->UpdateSize();
  auto* a = AddItem(first, TAnimationScope::FrameIn);
  auto* b = AddItem(m, TAnimationScope::FrameIn);
  // Leaves a gap in the numbering after 0. Ungrouping has to close it, keeping the order: 0 and 4
  // become 0 and 1.
  b->Index = 4;
  QList<TVEKObject*> list{group};
  canvas->UngroupObjects(list, false);
  EXPECT_EQ(a->Index, 0);
  EXPECT_EQ(b->Index, 1);
}

TEST(ChangeParent, KeepsAbsoluteCentresForTurnedAndScaledParents) {
  auto canvas = NewCanvas();
  canvas->SetScale(TPointF(1.25f, 1.25f));  // a zoomed view
  auto* frame = NewFrame(canvas.get(), 400, 300);
  frame->SetPosition(30, 20);
  frame->SetRotationAngle(15);
  auto* target = new TVEKGroup(canvas.get());
  target->SetParent(frame);
  target->SetBounds(50, 40, 120, 80);
  target->SetScale(TPointF(1.5f, 1.5f));
  target->SetRotationAngle(-40);
  auto* a = new TVEKLink(canvas.get());
  a->SetBounds(200, 150, 60, 30);
  a->SetRotationAngle(10);
  auto* b = new TVEKLink(canvas.get());
  b->SetBounds(10, 300, 20, 40);
  b->SetScale(TPointF(0.5f, 0.5f));
  const TPointF ca = AbsoluteCentre(a), cb = AbsoluteCentre(b);

  // The second argument is the parent to take from and the third the one to move to. A null
  // pointer stands for the canvas itself.
  canvas->ChangeParent({a, b}, nullptr, target);
  EXPECT_EQ(a->Parent(), target);
  ExpectNear(AbsoluteCentre(a), ca);
  ExpectNear(AbsoluteCentre(b), cb);
  // The frame is turned by 15 and the target in it by -40, together -25. To keep its 10 degrees on
  // the canvas, a needs 35 inside the target.
  EXPECT_NEAR(a->RotationAngle(), 10 - 15 + 40, 1e-4);
  // The target enlarges by 1.5, so a shrinks to about 0.667 and the product stays 1. The canvas's
  // own 1.25 is the view's zoom and does not enter TotalScale.
  EXPECT_NEAR(a->Scale().X, 1 / 1.5f, 1e-5);
  EXPECT_NEAR(a->TotalScale(), 1, 1e-5);
  EXPECT_NEAR(a->TotalRotationAngle(), 10, 1e-4);

  canvas->ChangeParent({a, b}, target, nullptr);
  EXPECT_EQ(b->Parent(), canvas.get());
  ExpectNear(AbsoluteCentre(a), ca);
  ExpectNear(AbsoluteCentre(b), cb);
  // The way back must undo the first move, so the scale of 0.5 and the angle of 10 return within
  // rounding.
  EXPECT_NEAR(b->Scale().X, 0.5f, 1e-5);
  EXPECT_NEAR(a->RotationAngle(), 10, 1e-4);
}

TEST(ChangeParent, SkipsEntriesOfAnotherParent) {
  auto canvas = NewCanvas();
  auto* frame = NewFrame(canvas.get());
  auto* group = new TVEKGroup(canvas.get());
  auto* a = new TVEKLink(canvas.get());
  a->SetParent(frame);
  // The call takes from the canvas, but a sits in the frame, so it is passed over without an
  // error.
  canvas->ChangeParent({a}, nullptr, group);
  EXPECT_EQ(a->Parent(), frame);
}

// ---- DoFrameAlign ----

struct AlignCase {
  TVEKFrameAlign align;
  int frames;
  // Top-left corners, in the order the frames were created.
  std::vector<TPointF> positions;
};

TEST(DoFrameAlign, PlacesTopLevelFramesAroundTheOrigin) {
  // Spaced layouts add 20 across and 10 down to a frame of 100 by 50, giving cells of 120 by 60.
  // Five frames in a grid make 2 columns and 3 rows, 240 by 180 around the origin, so the first
  // cell starts at (-120, -90) and its frame at (-110, -85). An unfinished last row fills from the
  // left. In the zigzag the second row runs from right to left. The plain rows and columns have no
  // gap.
  const AlignCase cases[] = {
      {TVEKFrameAlign::fmGrid, 5, {{-110, -85}, {10, -85}, {-110, -25}, {10, -25}, {-110, 35}}},
      {TVEKFrameAlign::fmHorizontal, 3, {{-150, -25}, {-50, -25}, {50, -25}}},
      {TVEKFrameAlign::fmHorizontalSpaced, 2, {{-110, -25}, {10, -25}}},
      {TVEKFrameAlign::fmVertical, 2, {{-50, -50}, {-50, 0}}},
      {TVEKFrameAlign::fmVerticalSpaced, 2, {{-50, -55}, {-50, 5}}},
      {TVEKFrameAlign::fmZigZag, 4, {{-110, -55}, {10, -55}, {10, 5}, {-110, 5}}},
      // 3 columns, 3 rows; the grid of cell centres stays centred on the origin.
      {TVEKFrameAlign::fmGrid, 8, {{-170, -85}, {-50, -85}, {70, -85}, {-170, -25}, {-50, -25}, {70, -25}, {-170, 35}, {-50, 35}}},
  };
  for (const auto& c : cases) {
    // A new canvas per case, so the frames of earlier cases are not counted.
    auto canvas = NewCanvas();
    std::vector<TVEKFrame*> frames;
    for (int i = 0; i < c.frames; ++i) frames.push_back(NewFrame(canvas.get()));
    canvas->DoFrameAlign(c.align);
    EXPECT_EQ(canvas->FrameAlign(), c.align);
    for (int i = 0; i < c.frames; ++i) ExpectNear(frames[i]->Position(), c.positions[i]);
  }
}

TEST(DoFrameAlign, FrameInsideAGroupIsNeitherCountedNorMoved) {
  auto canvas = NewCanvas();
  auto* a = NewFrame(canvas.get());
  auto* b = NewFrame(canvas.get());
  auto* group = new TVEKGroup(canvas.get());
  auto* grouped = NewFrame(canvas.get());
  grouped->SetParent(group);
  grouped->SetPosition(7, 9);
  canvas->DoFrameAlign(TVEKFrameAlign::fmHorizontal);
  EXPECT_EQ(grouped->Position(), TPointF(7, 9));
  // Two cells of 100 start at -100. Had the grouped frame been counted, three would start at -150.
  ExpectNear(a->Position(), {-100, -25});
  ExpectNear(b->Position(), {0, -25});
}

TEST(DoFrameAlign, SpiralOnlyStoresAndRestacks) {
  auto canvas = NewCanvas();
  auto* a = NewFrame(canvas.get());
  auto* b = NewFrame(canvas.get());
  auto* c = NewFrame(canvas.get());
  auto* loose = new TVEKLink(canvas.get());
  a->SetPosition(1, 2);
  // Moves the last frame to the front, so that the slide order differs from the order of creation.
  canvas->MoveFrame(2, 0);  // slide order c, a, b
  canvas->DoFrameAlign(TVEKFrameAlign::fmSpiralOut);
  EXPECT_EQ(canvas->FrameAlign(), TVEKFrameAlign::fmSpiralOut);
  EXPECT_EQ(a->Position(), TPointF(1, 2));
  // Counted from the end, because what matters is the top of the stack: the frames in slide order,
  // above the loose link that was created after them.
  const int n = canvas->ControlsCount();
  EXPECT_EQ(canvas->Controls(n - 4), loose);
  EXPECT_EQ(canvas->Controls(n - 3), c);
  EXPECT_EQ(canvas->Controls(n - 2), a);
  EXPECT_EQ(canvas->Controls(n - 1), b);
}

TEST(DoFrameAlign, ScaledAndTurnedFramesAreCentredOnTheirCells) {
  auto canvas = NewCanvas();
  auto* a = NewFrame(canvas.get());
  auto* b = NewFrame(canvas.get());
  b->SetScale(TPointF(2, 2));
  b->SetRotationAngle(90);
  canvas->DoFrameAlign(TVEKFrameAlign::fmHorizontal);
  // Boxes (0, 0, 100, 50) and, scaled and turned about its centre, (50, -50, 150, 150): cells of 150 x 200.
  ExpectNear(AbsoluteCentre(a), canvas->LocalToAbsolute(TPointF(-75, 0)));
  // The two boxes together span 0 to 150 across and -50 to 150 down, which gives the cell size.
  // Two cells of 150 around the origin have their centres at -75 and 75. The expected points are
  // converted too, since AbsoluteCentre returns absolute coordinates.
  ExpectNear(AbsoluteCentre(b), canvas->LocalToAbsolute(TPointF(75, 0)));
}

}  // namespace
