/*
 * Checks controls from geometry to painting: matrices, size hooks, repaint reports, alignment, hit
 * testing, effects and the clipping of painted children. Trees are built with small round numbers,
 * so the expected points and rectangles can be worked out by hand. A recording scene set on a
 * control collects the areas reported to it, and most tests clear its list just before the step
 * they look at, since building the tree reports too. Painting goes to bitmaps, where single pixels
 * tell what was drawn and counters in the box class tell how often. Tests of bulk moves and kept
 * paint boxes compare with the plain way of reaching the same result.
 */
#include "platform/control.h"

#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/effect.h"
#include "platform/exception.h"
#include "platform/numeric.h"
#include "support/pixel_probe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

using zbtest::PixelNear;

namespace {

// The tolerance absorbs the rounding that rotations leave in float coordinates.
void ExpectPoint(const TPointF& got, const TPointF& expected, const char* what) {
  EXPECT_NEAR(got.X, expected.X, 1e-3) << what;
  EXPECT_NEAR(got.Y, expected.Y, 1e-3) << what;
}

void ExpectRect(const TRectF& got, const TRectF& expected) {
  EXPECT_NEAR(got.Left, expected.Left, 1e-3);
  EXPECT_NEAR(got.Top, expected.Top, 1e-3);
  EXPECT_NEAR(got.Right, expected.Right, 1e-3);
  EXPECT_NEAR(got.Bottom, expected.Bottom, 1e-3);
}

// A host that records what is reported to it.
class TRecordingScene : public IScene {
 public:
  // Areas in absolute coordinates, in the order they were reported.
  std::vector<TRectF> Rects;
  TCanvas* SceneCanvas = nullptr;
  TCanvas* GetSceneCanvas() override { return SceneCanvas; }
  void AddUpdateRect(const TRectF& r) override { Rects.push_back(r); }
};

// Fills its local rectangle with one colour.
class TBox : public TControl {
 public:
  // The colour tells the boxes of a tree apart in the painted bitmap.
  explicit TBox(TComponent* owner = nullptr, TAlphaColor color = TAlphaColors::Red) : TControl(owner), Color(color) {}
  TAlphaColor Color;
  int Paints = 0;
  bool SawPaintTo = false;

 protected:
  void Paint(const TPaintContext&) override {
    ++Paints;
    // Recorded during the paint, because InPaintTo answers false again once PaintTo has returned.
    SawPaintTo = InPaintTo();
    TCanvas* c = Canvas();
    c->Fill().SetKind(TBrushKind::Solid);
    c->Fill().SetColor(Color);
    // Passes the opacity of the whole chain of parents, not just its own.
    c->FillRect(LocalRect(), AbsoluteOpacity());
  }
};

}  // namespace

// ---- Geometry ---------------------------------------------------------------------------------------

TEST(Control, LocalMatrixScalesAboutTopLeftThenRotatesAboutScaledCentreThenMoves) {
  TControl c;
  c.SetBounds(10, 20, 40, 20);
  c.SetScale({2, 1});
  c.SetRotationAngle(90);
  // Rotation centre (0.5, 0.5) of the scaled size 80 x 20 is (40, 10).
  struct Case { TPointF local, parent; };
  const Case cases[] = {
      {{0, 0}, {60, -10}},   // (0,0) -> (-40,-10) about the centre -> (10,-40) -> +(40,10) -> +(10,20)
      {{40, 20}, {40, 70}},  // scaled (80,20) -> (40,10) -> (-10,40) -> (30,50) -> (40,70)
      {{20, 10}, {50, 30}},  // the centre stays put: (40,10) + (10,20)
  };
  for (const auto& k : cases) ExpectPoint(c.LocalToAbsolute(k.local), k.parent, "local to parent");
  // With the centre at the top-left, the scaled corner (80, 20) turns to (-20, 80), and adding the
  // position (10, 20) gives (-10, 100).
  c.SetRotationCenter({0, 0});
  ExpectPoint(c.LocalToAbsolute({40, 20}), {-10, 100}, "rotation about the top-left");
}

TEST(Control, ScaledRotatedChildInsideRotatedParent) {
  TControl parent;
  parent.SetBounds(100, 50, 200, 100);
  parent.SetRotationAngle(90);  // about (100, 50)
  auto* child = new TControl(nullptr);
  child->SetParent(&parent);
  child->SetBounds(10, 20, 40, 20);
  child->SetScale({2, 1});
  child->SetRotationAngle(90);
  struct Case { TPointF local, absolute; };
  // Child to parent as in the test above; parent (x, y) -> (x-100, y-50) -> (50-y, x-100) -> +(100,50) -> +(100,50).
  const Case cases[] = {
      {{0, 0}, {260, 60}},    // parent (60,-10)
      {{40, 20}, {180, 40}},  // parent (40,70)
      {{20, 10}, {220, 50}},  // parent (50,30)
  };
  for (const auto& k : cases) {
    // Each pair is checked in both directions, so the inverse matrix is tested with the same
    // numbers.
    ExpectPoint(child->LocalToAbsolute(k.local), k.absolute, "to absolute");
    ExpectPoint(child->AbsoluteToLocal(k.absolute), k.local, "to local");
  }
  ExpectPoint(child->AbsoluteScale(), {2, 1}, "absolute scale");
  // The scales multiply per axis, 2 x 0.5 = 1 and 1 x 3 = 3; the two rotations do not enter.
  parent.SetScale({0.5f, 3});
  ExpectPoint(child->AbsoluteScale(), {1, 3}, "absolute scale is the product");
  // Converting between the two controls goes through absolute coordinates.
  ExpectPoint(child->ConvertLocalPointTo(&parent, {0, 0}), {60, -10}, "child to parent");
  // These are the parent coordinates from the table above although the parent was rescaled in
  // between: its own matrix cancels out on the way to absolute coordinates and back.
  ExpectPoint(parent.ConvertLocalPointFrom(child, {40, 20}), {40, 70}, "parent from child");
}

TEST(Control, RectanglesOfAScaledControl) {
  TControl parent;
  parent.SetPosition(100, 0);
  parent.SetScale({2, 2});
  auto* c = new TControl(nullptr);
  c->SetParent(&parent);
  c->SetBounds(5, 6, 10, 20);
  c->SetScale({2, 3});
  EXPECT_EQ(c->LocalRect(), TRectF(0, 0, 10, 20));
  EXPECT_EQ(c->BoundsRect(), TRectF(5, 6, 15, 26));  // scale not applied
  // The scale works from the top-left: 5 + 10 x 2 = 25 and 6 + 20 x 3 = 66.
  ExpectRect(c->ParentedRect(), TRectF(5, 6, 25, 66));
  // The parent doubles these and moves them by 100 to the right, so 5 to 25 becomes 110 to 150 and
  // 6 to 66 becomes 12 to 132.
  ExpectRect(c->AbsoluteRect(), TRectF(110, 12, 150, 132));
  c->SetRotationAngle(90);
  // The 20 x 60 scaled box turned about its centre (15, 36) in the parent: 60 x 20 around it.
  ExpectRect(c->ParentedRect(), TRectF(-15, 26, 45, 46));
  // Takes unscaled units like BoundsRect, so the size becomes 3 x 6 whatever the scale and angle
  // are.
  c->SetBoundsRect(TRectF(1, 2, 4, 8));
  EXPECT_EQ(c->Position(), TPointF(1, 2));
  EXPECT_EQ(c->Size(), TSizeF(3, 6));
}

TEST(Control, OpacityAndEnabledCombineDownTheTree) {
  TControl parent;
  auto* c = new TControl(nullptr);
  c->SetParent(&parent);
  parent.SetOpacity(0.5f);
  c->SetOpacity(0.5f);
  EXPECT_FLOAT_EQ(c->AbsoluteOpacity(), 0.25f);
  parent.SetDisabledOpacity(0.2f);
  parent.SetEnabled(false);
  EXPECT_FALSE(c->AbsoluteEnabled());
  EXPECT_TRUE(c->Enabled());
  // The disabled opacity multiplies in, 0.5 x 0.2 = 0.1, and the child halves that to 0.05.
  EXPECT_FLOAT_EQ(parent.AbsoluteOpacity(), 0.1f);
  // The child's own flag is still set, so its disabled opacity does not apply a second time; it
  // dims only through the parent.
  EXPECT_FLOAT_EQ(c->AbsoluteOpacity(), 0.05f);
  c->SetOpacity(7);
  // Values above 1 are cut to 1.
  EXPECT_FLOAT_EQ(c->Opacity(), 1);
}

// ---- Size changes -----------------------------------------------------------------------------------

namespace {

class TMinSize : public TControl {
 public:
  std::vector<TSizeF> Last;
  // The sizes come in by reference: the override corrects w and h before the base class compares
  // and stores them, and the base class hands back the previous size in lw and lh.
  bool ApplyNewSize(bool def, float& w, float& h, float& lw, float& lh) override {
    if (w < 1) w = 1;
    if (h < 1) h = 1;
    bool changed = TControl::ApplyNewSize(def, w, h, lw, lh);
    // Keeps the size from before each accepted change, so the list shows how many changes there
    // were and from where.
    if (changed) Last.push_back(TSizeF(lw, lh));
    return changed;
  }
};

}  // namespace

TEST(Control, SizeChangesGoThroughTheOverridableHook) {
  TMinSize c;
  c.SetSize(10, 20);
  c.SetSize(0.5f, 0);
  EXPECT_EQ(c.Size(), TSizeF(1, 1));
  c.SetWidth(1.00001f);  // within the tolerance: no change
  // Two entries for three calls: 0 x 0 before the first, 10 x 20 before the second. The width of
  // 1.00001 counted as equal to 1 and added none.
  EXPECT_EQ(c.Last, (std::vector<TSizeF>{{0, 0}, {10, 20}}));
  float w = 5, h = 5, lw = 0, lh = 0;
  // Called directly, the hook stores the size itself: the first call changes 1 x 1 to 5 x 5, and
  // the second finds nothing to change.
  EXPECT_TRUE(c.ApplyNewSize(false, w, h, lw, lh));
  EXPECT_EQ(TSizeF(lw, lh), TSizeF(1, 1));
  EXPECT_FALSE(c.ApplyNewSize(false, w, h, lw, lh));
  TControl plain;
  plain.SetSize(-3, 4);
  // A plain control accepts zero but no negative size, so -3 becomes 0.
  EXPECT_EQ(plain.Size(), TSizeF(0, 4));
}

// ---- Repaint reports and update brackets ------------------------------------------------------------

namespace {

class TCustomUpdate : public TControl {
 public:
  int Finished = 0;

 protected:
  // Claims 100 units more on every side than the control covers, so a report built from the plain
  // bounds would show.
  TRectF CalcUpdateRect() const override {
    TRectF r = TControl::CalcUpdateRect();
    r.Inflate(100, 100);
    return r;
  }
  void FinishUpdate() override {
    ++Finished;
    // Passing the call on keeps what TControl itself does at the end of an update.
    TControl::FinishUpdate();
  }
};

}  // namespace

TEST(Control, RepaintReportsTheUpdateRectToTheHost) {
  TRecordingScene scene;
  TControl root;
  root.SetScene(&scene);
  root.SetSize(100, 100);
  auto* c = new TCustomUpdate();
  c->SetParent(&root);
  c->SetBounds(10, 10, 20, 20);
  scene.Rects.clear();
  c->Repaint();
  ASSERT_EQ(scene.Rects.size(), 1u);
  // The bounds run from 10 to 30 on both axes; 100 more on each side gives -90 to 130.
  EXPECT_EQ(scene.Rects[0], TRectF(-90, -90, 130, 130));
  // The parent's area covers its children unless it clips them.
  scene.Rects.clear();
  root.Repaint();
  // Only the last report is looked at: the union of the root's 0 to 100 with the wider area of its
  // child.
  EXPECT_EQ(scene.Rects.back(), TRectF(-90, -90, 130, 130));
  root.SetClipChildren(true);
  scene.Rects.clear();
  root.Repaint();
  EXPECT_EQ(scene.Rects.back(), TRectF(0, 0, 100, 100));
  // Nothing while hidden, updating or suspended by the host.
  scene.Rects.clear();
  root.SetVisible(false);
  // Cleared again because hiding may report the area itself; only the repaint that follows is in
  // question.
  scene.Rects.clear();
  c->Repaint();
  EXPECT_TRUE(scene.Rects.empty());
  root.SetVisible(true);
  scene.Rects.clear();
  root.BeginUpdate();
  // The move is silent as well while the root's bracket is open, since the child takes part in it.
  // The report comes with EndUpdate.
  c->SetPosition(50, 50);
  c->Repaint();
  EXPECT_TRUE(scene.Rects.empty());
  root.EndUpdate();
  EXPECT_EQ(c->Finished, 1);
  EXPECT_FALSE(scene.Rects.empty());
  scene.Rects.clear();
  scene.DisableUpdating();
  c->Repaint();
  EXPECT_TRUE(scene.Rects.empty());
  scene.EnableUpdating();
  c->Repaint();
  // Exactly one area, from this call: the repaint dropped while the host was suspended is not made
  // up for when updating is enabled again.
  EXPECT_EQ(scene.Rects.size(), 1u);
}

TEST(Control, MovingReportsOldAndNewArea) {
  TRecordingScene scene;
  TControl root;
  root.SetScene(&scene);
  auto* c = new TControl();
  c->SetParent(&root);
  c->SetBounds(0, 0, 10, 10);
  scene.Rects.clear();
  c->SetPosition(50, 0);
  // The old place is reported first and the new one second. Without the first, the picture of the
  // control would stay behind where it was.
  ASSERT_EQ(scene.Rects.size(), 2u);
  EXPECT_EQ(scene.Rects[0], TRectF(0, 0, 10, 10));
  EXPECT_EQ(scene.Rects[1], TRectF(50, 0, 60, 10));
  // Freeing a child repaints where it was.
  scene.Rects.clear();
  delete c;
  ASSERT_FALSE(scene.Rects.empty());
  EXPECT_EQ(scene.Rects[0], TRectF(50, 0, 60, 10));
  EXPECT_EQ(root.ControlsCount(), 0);
}

TEST(Control, ControlsListsChildControlsOnlyAndFollowsChanges) {
  TControl root;
  auto* a = new TControl();
  auto* fx = new TFmxObject();
  auto* b = new TControl();
  a->SetParent(&root);
  fx->SetParent(&root);
  b->SetParent(&root);
  EXPECT_EQ(root.ChildrenCount(), 3);
  // The plain object is a child but no control, so positions in Controls may differ from positions
  // among the children.
  EXPECT_EQ(root.Controls(), (std::vector<TControl*>{a, b}));
  // Reorders the children to b, a, fx, and the list of controls has to follow.
  b->SendToBack();
  EXPECT_EQ(root.Controls(), (std::vector<TControl*>{b, a}));
  EXPECT_EQ(root.Controls(1), a);
  // Two controls among three children: the index is checked against the controls.
  EXPECT_THROW(root.Controls(2), EListError);
  delete b;
  EXPECT_EQ(root.Controls(), std::vector<TControl*>{a});
  EXPECT_EQ(a->ParentControl(), &root);
}

// A child leaving from the middle of a long list: the list follows, and aligned children still make
// room for each other.
TEST(Control, ChildLeavingTheMiddle_Should_LeaveTheListInOrderAndTheAlignedInPlace) {
  TControl root;
  root.SetSize(200, 100);
  std::vector<TControl*> kids;
  for (int i = 0; i < 5; ++i) {
    auto* c = new TControl();
    c->SetParent(&root);
    c->SetSize(20, 10);
    kids.push_back(c);
  }
  kids[1]->SetAlign(TAlignLayout::Left);
  kids[3]->SetAlign(TAlignLayout::Left);
  // Aligning two of the controls does not change their order in the list.
  ASSERT_EQ(root.Controls(), kids);
  // The first left-aligned control takes 0 to 20, so the next one starts at 20.
  EXPECT_FLOAT_EQ(kids[3]->Position().X, 20);
  delete kids[2];  // not aligned, from the middle
  // Keeps the expected list in step. The second aligned control is kids[2] from here and kids[1]
  // after the next removal.
  kids.erase(kids.begin() + 2);
  EXPECT_EQ(root.Controls(), kids);
  EXPECT_FLOAT_EQ(kids[2]->Position().X, 20);
  delete kids[1];  // aligned: the one after it moves over
  kids.erase(kids.begin() + 1);
  EXPECT_EQ(root.Controls(), kids);
  // With the other left-aligned control gone, its 20 units are free and this one moves to the
  // edge.
  EXPECT_FLOAT_EQ(kids[1]->Position().X, 0);
}

TEST(Control, FreeingTheOwnerDetachesControlsFromTheirParents) {
  TControl frame;
  auto* canvas = new TComponent();
  auto* group = new TControl(canvas);
  auto* inGroup = new TControl(canvas);
  inGroup->SetParent(group);
  group->SetParent(&frame);
  auto* loose = new TControl(canvas);
  loose->SetParent(&frame);
  // The frame lists the group and the loose control; the third control is a child of the group.
  EXPECT_EQ(frame.ControlsCount(), 2);
  delete canvas;
  // The frame was not the owner, yet it may keep no pointer to any of the freed controls.
  EXPECT_EQ(frame.ControlsCount(), 0);
  EXPECT_EQ(frame.ChildrenCount(), 0);
}

namespace {

// A root that frees what it owns while it is still whole, as a document root does.
class TOwningRoot : public TControl {
 public:
  using TControl::TControl;
  // This runs in the derived destructor, before those of the base classes, so what the root owns
  // can still reach it as a control with a parent.
  ~TOwningRoot() override {
    Destroying();
    DestroyComponents();
  }
};

TRectF UnionOf(const std::vector<TRectF>& rects) {
  TRectF u;
  // The first rectangle is taken as it is; uniting it with an empty starting one might add area
  // that nobody reported.
  for (size_t i = 0; i < rects.size(); ++i) u = i == 0 ? rects[i] : UnionRect(u, rects[i]);
  return u;
}

bool Covers(const TRectF& outer, const TRectF& inner) {
  // Edges may coincide, as an area reported exactly is enough.
  return outer.Left <= inner.Left && outer.Top <= inner.Top && outer.Right >= inner.Right && outer.Bottom >= inner.Bottom;
}

}  // namespace

// Controls of a tree that goes whole leave their dying parents without a repaint each: what they showed,
// also far outside their parents, must still reach the host.
// A repaint deep in a tree goes to the nearest scene above, not while any control up to the root is hidden,
// and leaves every ancestor's cull box to be made again.
TEST(Control, RepaintGoesToTheNearestSceneAndMarksEveryAncestorChanged) {
  struct Case {
    const char* name;
    int sceneAt;   // 0 root, 1 middle
    int hiddenAt;  // -1 none, 0 root, 1 middle, 2 the control itself
    int reportsTo;  // -1 none, else the scene's level
  };
  const Case cases[] = {
      {"scene at the root", 0, -1, 0},   {"scene in the middle", 1, -1, 1},
      {"root hidden", 0, 0, -1},         {"hidden above the middle scene", 1, 0, -1},
      {"middle hidden", 0, 1, -1},       {"control hidden", 1, 2, -1},
  };
  for (const Case& c : cases) {
    // Declared before the root, so the scenes are still there when the controls go at the end of
    // each round.
    TRecordingScene scenes[2];
    TControl root;
    auto* middle = new TControl();
    middle->SetParent(&root);
    auto* leaf = new TControl();
    leaf->SetParent(middle);
    TControl* levels[] = {&root, middle, leaf};
    root.SetSize(400, 400);
    middle->SetSize(200, 200);
    leaf->SetBounds(10, 10, 20, 20);
    levels[c.sceneAt]->SetScene(&scenes[c.sceneAt]);
    // With the scene in the middle the root gets one too. A report that went on past the nearest
    // scene would then land in scenes[0].
    if (c.sceneAt == 1) root.SetScene(&scenes[0]);
    const TMatrix identity;
    // Also makes the root build its box before the change; without this the check further down
    // could not notice a stale one.
    EXPECT_EQ(root.CullBounds(identity), TRectF(0, 0, 400, 400)) << c.name;
    if (c.hiddenAt >= 0) levels[c.hiddenAt]->SetVisible(false);
    scenes[0].Rects.clear();
    scenes[1].Rects.clear();
    // Moves the leaf to 500 to 520 across, far outside the root's 400, so the root's box has to
    // grow.
    leaf->SetPosition(TPointF(500, 10));
    // Exactly the expected scene has a report; for -1 both must stay empty.
    for (int s = 0; s < 2; ++s) EXPECT_EQ(scenes[s].Rects.empty(), s != c.reportsTo) << c.name << " " << s;
    if (c.hiddenAt < 0) {
      // The right edge is 500 + 20 = 520. A box kept from before would still end at 400.
      EXPECT_EQ(root.CullBounds(identity), TRectF(0, 0, 520, 400)) << c.name;
    }
  }
}

TEST(Control, FreeingADyingTreeRepaintsAllItShowed) {
  struct Case {
    const char* name;
    bool rootOwns;  // the owner is the tree's root (in the host) instead of a component beside the tree
    bool membersFirst;  // the members are made (so owned) before their groups, and go after them
  };
  const Case cases[] = {
      {"a root freeing what it owns", true, false},
      {"a root freeing what it owns, members made first", true, true},
      {"an owner beside a living tree", false, false},
      {"an owner beside a living tree, members made first", false, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    TRecordingScene scene;
    TControl host;
    host.SetScene(&scene);
    host.SetSize(500, 500);
    auto* root = new TOwningRoot();
    root->SetParent(&host);
    root->SetSize(100, 100);
    TComponent* beside = k.rootOwns ? nullptr : new TComponent();
    // The owner decides who frees the controls; their parents below are the same in every case.
    TComponent* owner = k.rootOwns ? static_cast<TComponent*>(root) : beside;
    TControl *group = nullptr, *inner = nullptr, *far = nullptr, *farther = nullptr;
    // An owner frees its components last first, so members made before their groups go after them,
    // when the parent they were in is already gone.
    const auto makeMembers = [&] {
      far = new TControl(owner);
      farther = new TControl(owner);
    };
    if (k.membersFirst) makeMembers();
    group = new TControl(owner);
    inner = new TControl(owner);
    if (!k.membersFirst) makeMembers();
    group->SetParent(root);
    group->SetBounds(10, 10, 20, 20);
    inner->SetParent(group);
    inner->SetBounds(5, 5, 5, 5);
    far->SetParent(group);
    // Lies at 310 to 320 in the host, well outside the group, so repainting the groups' own bounds
    // would miss it.
    far->SetBounds(300, 300, 10, 10);
    farther->SetParent(inner);
    // Lies at 10 + 5 - 200 = -185 across and 10 + 5 + 50 = 65 down, on the other side of the root.
    farther->SetBounds(-200, 50, 10, 10);
    // Measured while the tree stands; afterwards the controls can no longer be asked.
    const TRectF farArea = far->AbsoluteRect(), fartherArea = farther->AbsoluteRect();
    TGuardedPtr<TControl> guards[] = {group, inner, far, farther};
    scene.Rects.clear();
    delete (k.rootOwns ? static_cast<TComponent*>(root) : beside);
    ASSERT_FALSE(scene.Rects.empty());
    // How many reports arrive is left open. Together they must cover both outlying areas.
    const TRectF shown = UnionOf(scene.Rects);
    EXPECT_TRUE(Covers(shown, farArea));
    EXPECT_TRUE(Covers(shown, fartherArea));
    for (const auto& g : guards) EXPECT_FALSE(g);
    if (!k.rootOwns) {
      EXPECT_EQ(root->ControlsCount(), 0);
      // In these cases the root only held the controls as children, so it survives them and is
      // freed here.
      delete root;
    }
    EXPECT_EQ(host.ChildrenCount(), 0);
  }
}

namespace {

class TCountingControl : public TControl {
 public:
  using TControl::TControl;
  int Finished = 0;

 protected:
  void FinishUpdate() override {
    // Lets the test compare how often each child finished an update on the two ways to the new
    // parent.
    ++Finished;
    TControl::FinishUpdate();
  }
};

}  // namespace

// One tree moves its children singly with SetParent, the other with one call of TakeChildren, and
// both must end up alike. The cases have brackets open on neither side, on one side or on both.
TEST(Control, TakeChildrenLeavesWhatAddingEachWould) {
  struct TTree {
    TControl from, to;
    std::vector<TFmxObject*> kids;
  };
  // A source with controls, an object that is no control and an aligned control; a target with a child.
  const auto build = [](TTree& t, int fromUpdates, int toUpdates) {
    t.from.SetSize(200, 100);
    t.to.SetSize(50, 40);
    (new TControl())->SetParent(&t.to);
    for (int i = 0; i < 4; ++i) {
      TFmxObject* o = i == 2 ? new TFmxObject() : static_cast<TFmxObject*>(new TCountingControl());
      // The tag is the child's number and names it in the comparisons. The target's own child
      // keeps tag 0, so the moved list reads 0, 0, 1, 2, 3.
      o->SetTag(i);
      o->SetParent(&t.from);
      t.kids.push_back(o);
    }
    static_cast<TControl*>(t.kids[3])->SetAlign(TAlignLayout::Client);
    // Opened after the children joined, so the children carry the source's count into the move.
    for (int i = 0; i < fromUpdates; ++i) t.from.BeginUpdate();
    for (int i = 0; i < toUpdates; ++i) t.to.BeginUpdate();
  };
  const auto tags = [](const auto& list) {
    std::vector<intptr_t> out;
    for (const auto* o : list) out.push_back(o->Tag());
    return out;
  };
  struct Case {
    int fromUpdates, toUpdates;
  };
  const Case cases[] = {{0, 0}, {1, 0}, {0, 2}, {1, 1}};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "updating " << k.fromUpdates << " into " << k.toUpdates);
    TTree each, all;
    build(each, k.fromUpdates, k.toUpdates);
    build(all, k.fromUpdates, k.toUpdates);
    // Loops over a copy, because each SetParent takes a child out of the list being read.
    for (TFmxObject* o : std::vector<TFmxObject*>(each.from.ChildrenList())) o->SetParent(&each.to);
    all.to.TakeChildren(all.from);
    for (TTree* t : {&each, &all}) {
      for (int i = 0; i < k.toUpdates; ++i) t->to.EndUpdate();
      for (int i = 0; i < k.fromUpdates; ++i) t->from.EndUpdate();
    }
    EXPECT_EQ(all.from.ChildrenCount(), 0);
    EXPECT_TRUE(all.from.Controls().empty());
    EXPECT_EQ(tags(all.to.ChildrenList()), tags(each.to.ChildrenList()));
    EXPECT_EQ(tags(all.to.Controls()), tags(each.to.Controls()));
    for (size_t i = 0; i < all.kids.size(); ++i) {
      EXPECT_EQ(all.kids[i]->Parent(), &all.to);
      EXPECT_EQ(all.kids[i]->Index(), each.kids[i]->Index());
      // Once the brackets are closed nothing may be left over: a child gives back the source's
      // count and takes the target's when it moves.
      EXPECT_EQ(all.kids[i]->UpdateCount(), 0);
      // Child 2 is the plain object, for which the cast below would be wrong.
      if (i != 2) {
        EXPECT_EQ(static_cast<TCountingControl*>(all.kids[i])->Finished,
                  static_cast<TCountingControl*>(each.kids[i])->Finished);
      }
    }
    // The aligned child fills its new parent.
    EXPECT_EQ(static_cast<TControl*>(all.kids[3])->Size(), TSizeF(50, 40));
  }
}

TEST(Control, TakeChildrenRefusesToMakeACycle) {
  TControl root;
  auto* child = new TControl();
  child->SetParent(&root);
  auto* grandchild = new TControl();
  grandchild->SetParent(child);
  // The child to be taken is the grandchild's own parent, so it would end up inside itself. In the
  // next call it would become its own child, and in the last one source and target are the same.
  EXPECT_THROW(grandchild->TakeChildren(root), EInvalidOperation);
  EXPECT_THROW(child->TakeChildren(root), EInvalidOperation);
  EXPECT_THROW(root.TakeChildren(root), EInvalidOperation);
  // The refusal comes before any child has left.
  EXPECT_EQ(root.ChildrenList(), std::vector<TFmxObject*>{child});
  EXPECT_EQ(grandchild->Parent(), child);
}

// ---- Alignment --------------------------------------------------------------------------------------

TEST(Control, ClientAlignmentFillsWhatTheEdgesLeave) {
  TControl root;
  root.SetSize(200, 100);
  root.SetPadding(TBounds(5, 5, 5, 5));
  auto* top = new TControl();
  top->SetParent(&root);
  top->SetHeight(20);
  top->SetAlign(TAlignLayout::Top);
  auto* client = new TControl();
  client->SetParent(&root);
  client->SetMargins(TBounds(1, 2, 3, 4));
  client->SetAlign(TAlignLayout::Client);
  // The padding leaves 5 to 195 across, and the height of 20 is kept: 5 to 25.
  EXPECT_EQ(top->BoundsRect(), TRectF(5, 5, 195, 25));
  // What is left is 5 to 195 by 25 to 95. The margins cut it to 5 + 1 = 6, 25 + 2 = 27, 195 - 3 =
  // 192 and 95 - 4 = 91.
  EXPECT_EQ(client->BoundsRect(), TRectF(6, 27, 192, 91));
  root.SetSize(300, 100);
  EXPECT_EQ(client->BoundsRect(), TRectF(6, 27, 292, 91));
  // No realignment while updating; the end of the bracket catches up.
  root.BeginUpdate();
  root.SetSize(100, 100);
  // Still the width for the root's 300, 292 - 6; closing the bracket brings 95 - 3 - 6 = 86.
  EXPECT_EQ(client->Width(), 286);
  root.EndUpdate();
  EXPECT_EQ(client->Width(), 86);
}

// ---- Hit testing ------------------------------------------------------------------------------------

TEST(Control, HitTestingFindsTheTopmostControl) {
  TControl root;
  root.SetSize(100, 100);
  auto* a = new TControl();
  a->SetParent(&root);
  a->SetBounds(10, 10, 50, 50);
  auto* b = new TControl();
  b->SetParent(&root);
  b->SetBounds(40, 40, 20, 10);
  b->SetRotationAngle(90);  // covers x 45..55, y 35..55
  // Inside both a and the turned b. The later child lies on top and wins, although the point is
  // above b's unrotated box.
  EXPECT_EQ(root.ObjectAtPoint({50, 36}), b);
  EXPECT_EQ(root.ObjectAtPoint({42, 42}), a);  // inside b's unrotated box only
  EXPECT_TRUE(b->PointInObject(50, 54));
  // Inside the unrotated box, which ends at 60, but outside the turned one, which ends at 55.
  EXPECT_FALSE(b->PointInObject(58, 45));
  EXPECT_EQ(root.ObjectAtPoint({5, 5}), &root);
  EXPECT_EQ(root.ObjectAtPoint({100, 50}), nullptr);  // right edge is outside
  // The control stays visible but lets the point through to what lies beneath it.
  b->SetHitTest(false);
  EXPECT_EQ(root.ObjectAtPoint({50, 50}), a);
  a->SetVisible(false);
  EXPECT_EQ(root.ObjectAtPoint({50, 50}), &root);
}

// ---- Painting ---------------------------------------------------------------------------------------

TEST(Control, PaintInternalDrawsTheTreeThroughAbsoluteMatrices) {
  TBitmap bmp(100, 100);
  TControl root;
  // The tree has no scene to provide a canvas, so the root is given one directly.
  root.SetTempCanvas(&bmp.Canvas());
  root.SetSize(100, 100);
  // Unlike with PaintTo, the position counts here and shifts everything by 10 pixels.
  root.SetPosition(10, 0);
  auto* red = new TBox(nullptr, TAlphaColors::Red);
  red->SetParent(&root);
  red->SetBounds(0, 0, 20, 10);
  red->SetScale({2, 2});  // 40 x 20 at (10, 0)
  auto* blue = new TBox(nullptr, TAlphaColors::Blue);
  blue->SetParent(red);
  blue->SetBounds(10, 0, 10, 10);  // in red's units: absolute (30..50, 0..20)
  ASSERT_TRUE(bmp.Canvas().BeginScene());
  root.PaintInternal();
  bmp.Canvas().EndScene();
  EXPECT_TRUE(PixelNear(bmp, 15, 15, TAlphaColors::Red));
  EXPECT_TRUE(PixelNear(bmp, 35, 15, TAlphaColors::Blue));
  // Right of the red box, which ends at 50, is no paint; this point is still within it and within
  // blue, so blue's x range of 30 to 50 is confirmed near its end.
  EXPECT_TRUE(PixelNear(bmp, 45, 5, TAlphaColors::Blue));
  EXPECT_TRUE(PixelNear(bmp, 5, 5, TAlphaColors::Null));
  EXPECT_TRUE(PixelNear(bmp, 55, 5, TAlphaColors::Null));
  EXPECT_FALSE(red->SawPaintTo);
}

TEST(Control, PaintToMapsTheLocalRectOntoTheTargetAndSetsThePaintToState) {
  TControl root;
  root.SetSize(50, 50);
  root.SetPosition(1000, 1000);  // its own position does not matter
  auto* box = new TBox(nullptr, TAlphaColors::Lime);
  box->SetParent(&root);
  box->SetBounds(0, 0, 25, 25);
  auto* hidden = new TBox(nullptr, TAlphaColors::Blue);
  hidden->SetParent(&root);
  hidden->SetBounds(25, 25, 25, 25);
  hidden->SetDisablePaint(true);
  TBitmap bmp(100, 100);
  // The 50 units of the root are stretched over 100 pixels, so the lime box ends at pixel 50 and
  // the hidden one would cover 50 to 100.
  root.PaintTo(&bmp.Canvas(), TRectF(0, 0, 100, 100));
  EXPECT_TRUE(PixelNear(bmp, 45, 45, TAlphaColors::Lime));
  EXPECT_TRUE(PixelNear(bmp, 55, 20, TAlphaColors::Null));
  EXPECT_TRUE(PixelNear(bmp, 75, 75, TAlphaColors::Null));
  EXPECT_TRUE(box->SawPaintTo);
  // The state lasts only as long as the call.
  EXPECT_FALSE(box->InPaintTo());
  EXPECT_EQ(hidden->Paints, 0);
  // No scene was open before the call, and none may be left open after it.
  EXPECT_FALSE(bmp.Canvas().InScene());
}

TEST(Control, ClipChildrenAndVisibility) {
  TBitmap bmp(60, 60);
  TControl root;
  root.SetSize(60, 60);
  auto* clip = new TBox(nullptr, TAlphaColors::Red);
  clip->SetParent(&root);
  clip->SetBounds(0, 0, 20, 20);
  clip->SetClipChildren(true);
  auto* wide = new TBox(nullptr, TAlphaColors::Blue);
  wide->SetParent(clip);
  wide->SetBounds(10, 10, 40, 40);
  auto* invisible = new TBox(nullptr, TAlphaColors::Lime);
  invisible->SetParent(&root);
  invisible->SetBounds(40, 40, 10, 10);
  invisible->SetVisible(false);
  root.PaintTo(&bmp.Canvas(), TRectF(0, 0, 60, 60));
  EXPECT_TRUE(PixelNear(bmp, 15, 15, TAlphaColors::Blue));
  EXPECT_TRUE(PixelNear(bmp, 5, 5, TAlphaColors::Red));
  // The blue box reaches to 50, but its parent clips at 20, so this point stays empty. The point
  // at 15 lies in both and is blue.
  EXPECT_TRUE(PixelNear(bmp, 30, 30, TAlphaColors::Null));
  EXPECT_TRUE(PixelNear(bmp, 45, 45, TAlphaColors::Null));
  EXPECT_EQ(invisible->Paints, 0);
}

// ---- Effects ----------------------------------------------------------------------------------------

namespace {

// A shadow-like effect: the control's shape in black, 10 units right and down, drawn behind it.
class TTestShadow : public TEffect {
 public:
  float LastData = 0;
  // Gives the place of the shadow alone; uniting it with the area of the control is left to the
  // caller.
  TRectF GetRect(const TRectF& r) const override { return r.Offsetted(10, 10); }
  TPointF GetOffset() const override { return TPointF(10, 10); }
  bool DrawsBehind() const override { return true; }
  // Works on the bitmap in place and keeps only its alpha, so the shadow has the shape of what was
  // painted. The scale passed in is stored for the test.
  void ProcessEffect(TCanvas*, TBitmap& bitmap, float data) override {
    LastData = data;
    for (int y = 0; y < bitmap.Height(); ++y)
      for (int x = 0; x < bitmap.Width(); ++x)
        bitmap.SetPixel(x, y, MakeColor(0, 0, 0, AlphaOf(bitmap.Pixel(x, y))));
  }
};

// Replaces the control's image by its colours with red and blue swapped.
class TSwapEffect : public TEffect {
 public:
  void ProcessEffect(TCanvas*, TBitmap& bitmap, float) override {
    for (int y = 0; y < bitmap.Height(); ++y)
      for (int x = 0; x < bitmap.Width(); ++x) {
        TAlphaColor c = bitmap.Pixel(x, y);
        // Alpha and green stay as they are, so a shape keeps its outline and pure green looks
        // unchanged.
        bitmap.SetPixel(x, y, MakeColor(BlueOf(c), GreenOf(c), RedOf(c), AlphaOf(c)));
      }
  }
};

}  // namespace

TEST(Control, BehindEffectPaintsUnderTheControlAndWidensTheUpdateRect) {
  TRecordingScene scene;
  TControl root;
  root.SetScene(&scene);
  root.SetSize(100, 100);
  root.SetScale({2, 2});
  auto* box = new TBox(nullptr, TAlphaColors::Red);
  box->SetParent(&root);
  box->SetBounds(5, 5, 20, 20);
  auto* shadow = new TTestShadow();
  shadow->SetParent(box);
  EXPECT_EQ(box->Controls().size(), 0u);
  EXPECT_EQ(box->Effects(), std::vector<TEffect*>{shadow});
  // At scale 2 the box covers 10 to 50. The shadow's 10 units are 20 pixels, which puts it at 30
  // to 70, and the union is 10 to 70.
  EXPECT_EQ(box->UpdateRect(), TRectF(10, 10, 70, 70));

  TBitmap bmp(200, 200);
  root.PaintTo(&bmp.Canvas(), TRectF(0, 0, 200, 200));
  EXPECT_FLOAT_EQ(shadow->LastData, 2);  // rendered at the absolute scale
  EXPECT_TRUE(PixelNear(bmp, 20, 20, TAlphaColors::Red));
  EXPECT_TRUE(PixelNear(bmp, 60, 60, TAlphaColors::Black));
  // Box and shadow overlap here, so red shows that the shadow was drawn beneath.
  EXPECT_TRUE(PixelNear(bmp, 45, 45, TAlphaColors::Red));
  EXPECT_TRUE(PixelNear(bmp, 75, 75, TAlphaColors::Null));

  shadow->SetEnabled(false);
  TBitmap plain(200, 200);
  root.PaintTo(&plain.Canvas(), TRectF(0, 0, 200, 200));
  EXPECT_TRUE(PixelNear(plain, 60, 60, TAlphaColors::Null));
  // A disabled effect no longer widens the area either, so it shrinks back to the box.
  EXPECT_EQ(box->UpdateRect(), TRectF(10, 10, 50, 50));
}

TEST(Control, ReplacingEffectDrawsItsImageInsteadOfTheControl) {
  TControl root;
  root.SetSize(40, 40);
  auto* box = new TBox(nullptr, TAlphaColors::Red);
  box->SetParent(&root);
  box->SetBounds(0, 0, 20, 20);
  auto* child = new TBox(nullptr, TAlphaColors::Lime);
  child->SetParent(box);
  child->SetBounds(10, 10, 10, 10);
  (new TSwapEffect())->SetParent(box);
  TBitmap bmp(40, 40);
  root.PaintTo(&bmp.Canvas(), TRectF(0, 0, 40, 40));
  // Red turned to blue shows that the effect's image took the place of the box.
  EXPECT_TRUE(PixelNear(bmp, 5, 5, TAlphaColors::Blue));
  EXPECT_TRUE(PixelNear(bmp, 15, 15, TAlphaColors::Lime));
  EXPECT_TRUE(PixelNear(bmp, 30, 30, TAlphaColors::Null));
  // The box is painted once for its image and not again onto the target.
  EXPECT_EQ(box->Paints, 1);
}

namespace {

// A box that reports a painted area far beyond its rectangle.
class TWideBox : public TBox {
 public:
  using TBox::TBox;

 protected:
  // Makes the reported area and the bounds differ, so the test can tell which of the two decides
  // about painting.
  TRectF CalcUpdateRect() const override {
    TRectF r = TBox::CalcUpdateRect();
    r.Inflate(100, 100);
    return r;
  }
};

}  // namespace

// Children whose painted area lies outside the clip are not painted; the area is the one they report
// (their update rectangle), in the coordinates of the target however the tree is placed and scaled.
TEST(Control, PaintingLeavesOutChildrenOutsideTheClip) {
  for (const bool clipped : {true, false}) {
    TControl root;
    root.SetSize(50, 50);
    root.SetPosition(1000, 1000);
    auto* inside = new TBox(nullptr, TAlphaColors::Lime);
    inside->SetParent(&root);
    inside->SetBounds(0, 0, 10, 10);
    auto* outside = new TBox(nullptr, TAlphaColors::Blue);
    outside->SetParent(&root);
    outside->SetBounds(40, 40, 10, 10);
    auto* wide = new TWideBox(nullptr, TAlphaColors::Blue);
    wide->SetParent(&root);
    wide->SetBounds(30, 0, 5, 5);
    TBitmap bmp(100, 100);
    ASSERT_TRUE(bmp.Canvas().BeginScene());
    // The clip is in pixels, at twice the root's units. The outside box lies at 80 to 100 and is
    // skipped. The wide box lies at 60 to 70, yet the area it reports reaches 100 units further
    // and so into the clip.
    if (clipped) bmp.Canvas().IntersectClipRect(TRectF(0, 0, 30, 30));
    root.PaintTo(&bmp.Canvas(), TRectF(0, 0, 100, 100));
    bmp.Canvas().EndScene();
    EXPECT_EQ(inside->Paints, 1) << clipped;
    // The run without a clip shows that nothing but the clip kept this box from being painted.
    EXPECT_EQ(outside->Paints, clipped ? 0 : 1) << clipped;
    EXPECT_EQ(wide->Paints, 1) << "its reported area reaches into the clip";
    EXPECT_TRUE(PixelNear(bmp, 10, 10, TAlphaColors::Lime));
  }
}

// The boxes kept between paints follow every change that repaints: a part of the target painted after
// a change paints what a full paint paints. Each case changes a tree once painted through the clip.
TEST(Control, KeptPaintBoxesFollowChanges) {
  struct TCase {
    const char* What;
    // Whether the far box must be painted by the second paint through the clip.
    bool PaintedAfter;
    std::function<void(TControl& Root, TControl& Group, TBox& Far)> Change;
  };
  // The clip is 0 to 30 and the far box starts at 40 + 20 = 60, outside it. Moved to -35 it lies
  // at 5 to 15; with its group at -10 it lies at 10 to 20; grown, it covers 10 to 60. In each of
  // these it must be painted, though the boxes kept from the first paint still place it outside.
  const std::vector<TCase> cases = {
      {"nothing changes", false, [](TControl&, TControl&, TBox&) {}},
      {"the far box moves into the clip", true, [](TControl&, TControl&, TBox& Far) { Far.SetPosition(-35, -35); }},
      {"its group moves it into the clip", true, [](TControl&, TControl& Group, TBox&) { Group.SetPosition(-10, -10); }},
      {"it grows into the clip", true,
       [](TControl&, TControl&, TBox& Far) { Far.SetBounds(-30, -30, 50, 50); }},
      {"a box joins the group inside the clip", false,
       [](TControl&, TControl& Group, TBox&) {
         auto* joined = new TBox(nullptr, TAlphaColors::Red);
         joined->SetParent(&Group);
         // Lies at 5 to 15 in the root. The group's kept box was made without it and has to grow,
         // or the new box would be skipped together with its group.
         joined->SetBounds(-35, -35, 10, 10);
       }},
      {"the group hides and shows again", false,
       [](TControl&, TControl& Group, TBox&) {
         // The tree ends as it began but passes through a hidden state, which must not stay behind
         // in the kept boxes.
         Group.SetVisible(false);
         Group.SetVisible(true);
       }},
  };
  for (const TCase& c : cases) {
    TControl root;
    root.SetSize(100, 100);
    auto* near = new TBox(nullptr, TAlphaColors::Lime);
    near->SetParent(&root);
    near->SetBounds(0, 0, 10, 10);
    auto* group = new TControl();
    group->SetParent(&root);
    group->SetBounds(40, 40, 60, 60);
    auto* far = new TBox(nullptr, TAlphaColors::Blue);
    far->SetParent(group);
    far->SetBounds(20, 20, 10, 10);
    auto* other = new TBox(nullptr, TAlphaColors::Blue);
    other->SetParent(group);
    other->SetBounds(40, 40, 10, 10);
    const auto paint = [&] {
      TBitmap bmp(100, 100);
      // A solid ground for both images, so the comparison covers unpainted pixels as well.
      bmp.Clear(TAlphaColors::White);
      EXPECT_TRUE(bmp.Canvas().BeginScene());
      bmp.Canvas().IntersectClipRect(TRectF(0, 0, 30, 30));
      root.PaintTo(&bmp.Canvas(), TRectF(0, 0, 100, 100));
      bmp.Canvas().EndScene();
      return bmp.Image();
    };
    paint();
    // The first paint builds the boxes and must skip the far box; with its count at 0, the number
    // read after the change belongs to the second paint alone.
    ASSERT_EQ(far->Paints, 0) << c.What;
    c.Change(root, *group, *far);
    const QImage part = paint();
    EXPECT_EQ(far->Paints, c.PaintedAfter ? 1 : 0) << c.What;
    // The same tree painted in full, clipped afterwards, shows the same pixels in the clip.
    TBitmap full(100, 100);
    full.Clear(TAlphaColors::White);
    ASSERT_TRUE(full.Canvas().BeginScene());
    // Comes after the count was checked, because the full paint may paint the far box too.
    root.PaintTo(&full.Canvas(), TRectF(0, 0, 100, 100));
    full.Canvas().EndScene();
    // Only the clip's 30 x 30 pixels are compared, as the full paint also fills the area beyond.
    EXPECT_EQ(part.copy(0, 0, 30, 30), full.Image().copy(0, 0, 30, 30)) << c.What;
  }
}
