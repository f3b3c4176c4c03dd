// The selection's data: tree order, membership, the derived facts, the frame it places and its events.
#include "editor/editing/selection.h"

#include "editing_test_support.h"
#include "editor/editing/button_image.h"
#include "engine/model/callout.h"
#include "engine/model/frame.h"
#include "engine/model/group.h"
#include "engine/model/image.h"
#include "engine/model/line.h"
#include "engine/model/text_shape.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

using zbtest::TEditing;
using List = QList<TVEKObject*>;
using Type = TVEKSelection::TSelectionType;

// ---- Tree order ----

TEST(TreeOrder, ParentsComeBeforeChildren_AndSiblingsBackToFront) {
  // The list starts with children ahead of their group and the last sibling first, so the sort has
  // to rebuild both rules. Siblings rank in the order they were made here.
  TEditing e;
  auto* first = e.Make<TVEKShape>("First");
  auto* group = e.Make<TVEKGroup>("Grp");
  auto* inner = e.Make<TVEKShape>("Inner", group);
  auto* inner2 = e.Make<TVEKShape>("Inner2", group);
  auto* last = e.Make<TVEKShape>("Last");
  List list{last, inner2, group, first, inner};
  TVEKSelection::SortInTreeOrder(list);
  EXPECT_EQ(list, (List{first, group, inner, inner2, last}));
  EXPECT_TRUE(TVEKSelection::CompareObjectOrder(group, inner));
  EXPECT_FALSE(TVEKSelection::CompareObjectOrder(inner, group));
  // Objects at different depths compare by the branches they hang on: Inner2 lies in Grp, which
  // stands before Last.
  EXPECT_TRUE(TVEKSelection::CompareObjectOrder(inner2, last));
}

TEST(TreeOrder, ListsPartlyInOrder_EndAsTheIndexPathsSay) {
  // Runs of siblings in order, broken runs and parents taken in turn: the shortcuts for lists already in
  // order must not take any of them for sorted.
  TEditing e;
  // In tree order this is A, G with G1 to G3 below it, then B and C. Every list below holds the
  // same seven objects, so they must all end alike.
  auto* a = e.Make<TVEKShape>("A");
  auto* g = e.Make<TVEKGroup>("G");
  auto* g1 = e.Make<TVEKShape>("G1", g);
  auto* g2 = e.Make<TVEKShape>("G2", g);
  auto* g3 = e.Make<TVEKShape>("G3", g);
  auto* b = e.Make<TVEKShape>("B");
  auto* c = e.Make<TVEKShape>("C");
  const List cases[] = {
      {a, g, g1, g2, g3, b, c},  // already in order
      {a, g, b, c, g1, g2, g3},  // two runs, each in order
      {a, b, c, g1, g2, g3, g},  // the parent after its children
      {g1, a, g2, b, g3, c, g},  // parents taken in turn
      {a, c, b, g, g1, g3, g2},  // one pair swapped in each parent
      {c, b, a, g3, g2, g1, g},  // backwards
  };
  for (const List& list : cases) {
    List expected = list;
    // Sorting with the plain comparison gives the reference that SortInTreeOrder must match,
    // whichever shortcut it takes.
    std::stable_sort(expected.begin(), expected.end(), TVEKSelection::CompareObjectOrder);
    List sorted = list;
    TVEKSelection::SortInTreeOrder(sorted);
    EXPECT_EQ(sorted, expected);
    // The order is also written out, because the check above would still pass if the sort and the
    // comparison were wrong in the same way.
    EXPECT_EQ(sorted, (List{a, g, g1, g2, g3, b, c}));
  }
}

TEST(TreeOrder, SiblingsFarApart_AndRunsOfNestedParents_EndAsTheIndexPathsSay) {
  // Siblings listed with gaps wider than the few places looked at after the last one, steps back, and
  // runs that change between groups at different depths, whose parents' paths are shared by a run.
  TEditing e;
  // Three depths: the D shapes lie two groups deep, the F shapes one group deep, and the T shapes
  // directly on the canvas, behind both groups in the order because they are made last. The mixed
  // list should thus end as Outer, Inner, D4, D5, Other, F0, T0, T4.
  auto* outer = e.Make<TVEKGroup>("Outer");
  auto* inner = e.Make<TVEKGroup>("Inner", outer);
  auto* other = e.Make<TVEKGroup>("Other");
  List deep, flat, top;
  for (int i = 0; i < 40; ++i) deep.append(e.Make<TVEKShape>(QStringLiteral("D%1").arg(i), inner));
  for (int i = 0; i < 40; ++i) flat.append(e.Make<TVEKShape>(QStringLiteral("F%1").arg(i), other));
  for (int i = 0; i < 5; ++i) top.append(e.Make<TVEKShape>(QStringLiteral("T%1").arg(i)));
  const List cases[] = {
      {deep[0], deep[10], deep[20], deep[30], deep[39]},                    // far apart, in order
      {deep[30], deep[0], deep[20], deep[10]},                              // far apart, out of order
      {deep[1], deep[2], flat[3], flat[4], deep[3], flat[30], deep[35]},   // runs in two parents in turn
      {top[4], deep[5], inner, flat[0], outer, top[0], other, deep[4]},    // every depth mixed
      {flat[39], flat[38], flat[20], flat[19], flat[0]},                    // backwards with gaps
  };
  for (const List& list : cases) {
    List expected = list;
    std::stable_sort(expected.begin(), expected.end(), TVEKSelection::CompareObjectOrder);
    List sorted = list;
    TVEKSelection::SortInTreeOrder(sorted);
    EXPECT_EQ(sorted, expected);
  }
}

TEST(TreeOrder, SeventyThousandSiblings_SortByTheirIndexAsANumber) {
  // Past 65,535 a four-digit hexadecimal key would sort index 65,536 ("10000") before 65,535 ("FFFF").
  // The siblings share a plain parent without owner, so that making them costs no naming and no layout.
  constexpr int kCount = 70000;
  // The parent must outlive the loop at the end, which deletes the children while they still hang
  // below it.
  TFmxObject root;
  List objects;
  objects.reserve(kCount);
  for (int i = 0; i < kCount; ++i) {
    auto* o = new TVEKGroup(nullptr);
    o->SetParent(&root);
    objects.append(o);
  }
  List shuffled = objects;
  // The fixed seed keeps the shuffle the same from run to run, so a failure can be repeated.
  std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));
  TVEKSelection::SortInTreeOrder(shuffled);
  EXPECT_TRUE(shuffled == objects);
  // This pair straddles the boundary and is compared directly, in both directions, so the
  // comparison is tested apart from the sort.
  EXPECT_TRUE(TVEKSelection::CompareObjectOrder(objects[65535], objects[65536]));
  EXPECT_FALSE(TVEKSelection::CompareObjectOrder(objects[65536], objects[65535]));
  // Freed from the front, each leaves its parent's list at once.
  for (TVEKObject* o : objects) delete o;
}

// ---- Membership ----

// Objects about to be freed leave the selection in one pass, with whatever below them is selected.
TEST(Selection, ForgetObjects_Should_DropThemAndWhatLiesBelowThem) {
  TEditing e;
  auto* box = e.Make<TVEKShape>("Box");
  auto* line = e.Make<TVEKLine>("Line");
  auto* grp = e.Make<TVEKGroup>("Grp");
  auto* sub = e.Make<TVEKGroup>("Sub", grp);
  auto* deep = e.Make<TVEKShape>("Deep", sub);
  // Only the leaves are selected. Grp and Sub are not, which matters below, where Grp is named as
  // an object to forget.
  for (TVEKObject* o : List{box, line, deep}) e.Selection->AddOrRemoveObject(o, false);
  // An empty list must leave the selection as it is.
  e.Selection->ForgetObjects({});
  EXPECT_EQ(e.SelectedNames(), (QStringList{"Box", "Line", "Deep"}));
  // Line goes because it is named, Deep because its ancestor Grp is, two levels up and not itself
  // selected. Nothing is freed here: forgetting only changes the selection.
  e.Selection->ForgetObjects({grp, line});
  EXPECT_EQ(e.SelectedNames(), QStringList{"Box"});
}

TEST(Selection, TypeFollowsWhatIsSelected) {
  struct Case {
    const char* name;
    // The objects do not exist yet when the table is built, so each case looks them up by name
    // once its own tree has been made.
    std::function<List(TEditing&)> pick;
    Type expected;
  };
  // A group with its direct child has a type of its own, and picking the child first makes no
  // difference. Adding an unrelated object, or taking a grandchild instead of a child, makes it
  // plain Multiple.
  const Case cases[] = {
      {"nothing", [](TEditing&) { return List{}; }, Type::None},
      {"one shape", [](TEditing& e) { return List{e.Find("Box")}; }, Type::SingleRect},
      {"one line", [](TEditing& e) { return List{e.Find("Line")}; }, Type::SingleArrow},
      {"a group then its child", [](TEditing& e) { return List{e.Find("Child"), e.Find("Grp")}; },
       Type::MultipleSameAnchestor},
      {"a group, its child and another", [](TEditing& e) { return List{e.Find("Grp"), e.Find("Child"), e.Find("Box")}; },
       Type::Multiple},
      {"a grandchild only counts through its parent",
       [](TEditing& e) { return List{e.Find("Grp"), e.Find("Grandchild")}; }, Type::Multiple},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TEditing e;
    e.Make<TVEKShape>("Box");
    e.Make<TVEKLine>("Line");
    auto* grp = e.Make<TVEKGroup>("Grp");
    e.Make<TVEKShape>("Child", grp);
    auto* sub = e.Make<TVEKGroup>("Sub", grp);
    e.Make<TVEKShape>("Grandchild", sub);
    // Objects are added one at a time, so the type has to follow each change and not just a list
    // set in one go.
    for (TVEKObject* o : c.pick(e)) e.Selection->AddOrRemoveObject(o, false);
    EXPECT_EQ(e.Selection->SelectionType(), c.expected);
  }
}

// The call toggles: it adds an object that is not selected and removes one that is, returning -1
// for a removal.
TEST(Selection, AddOrRemove_KeepsTheOnlyObject_AndRemovesOthers) {
  TEditing e;
  auto* a = e.Make<TVEKShape>("A");
  auto* b = e.Make<TVEKShape>("B");
  EXPECT_EQ(e.Selection->AddOrRemoveObject(b, false), 0);
  // With true, the only selected object stays selected when it is passed again, and the result is
  // its place, 0.
  EXPECT_EQ(e.Selection->AddOrRemoveObject(b, true), 0);
  EXPECT_EQ(e.SelectedNames(), QStringList{"B"});
  // The result is 1, the number of objects selected before, although A then sorts ahead of B. It
  // is therefore not an index to give to ObjectAt.
  EXPECT_EQ(e.Selection->AddOrRemoveObject(a, false), 1);
  EXPECT_EQ(e.SelectedNames(), (QStringList{"A", "B"}));
  EXPECT_EQ(e.Selection->AddOrRemoveObject(a, false), -1);
  EXPECT_EQ(e.SelectedNames(), QStringList{"B"});
  EXPECT_EQ(e.Selection->ObjectAt(0), b);
  // An index past either end gives null, so callers can ask without checking the count first.
  EXPECT_EQ(e.Selection->ObjectAt(1), nullptr);
  EXPECT_EQ(e.Selection->ObjectAt(-1), nullptr);
}

// The tree is Slide with Grp in it, holding S1 and the group Inner, which holds S2; Locked stands
// apart on the canvas. Each Select replaces the selection, and the facts are then asked again.
TEST(Selection, DerivedFacts) {
  TEditing e;
  auto* frame = e.Make<TVEKFrame>("Slide", nullptr, TRectF(0, 0, 400, 300));
  frame->SetIsFrame(true);
  frame->SetClipChildren(true);
  auto* grp = e.Make<TVEKGroup>("Grp", frame);
  auto* s1 = e.Make<TVEKShape>("S1", grp);
  auto* inner = e.Make<TVEKGroup>("Inner", grp);
  auto* s2 = e.Make<TVEKCalloutShape>("S2", inner);
  auto* locked = e.Make<TVEKText>("Locked");
  locked->SetLocked(true);

  e.Select({grp});
  // Groups are opened down to their contents at every depth, and neither Grp nor Inner is listed
  // itself.
  EXPECT_EQ(e.Selection->SelectedObjects(), (List{s1, s2}));
  EXPECT_TRUE(e.Selection->SelectionAllSameClass());  // a shape and a callout are both shapes
  EXPECT_FALSE(e.Selection->SelectionLocked());
  // Grp lies in a frame, but only a frame that is itself selected counts.
  EXPECT_FALSE(e.Selection->SelectionIncludesFrame());
  EXPECT_TRUE(e.Selection->SelectionAllGraphicObjects());

  e.Select({frame, grp});
  EXPECT_TRUE(e.Selection->SelectionIncludesFrame());
  EXPECT_TRUE(e.Selection->SelectionClipped());
  // Nested here means that one selected object lies below the other, as Grp lies in Slide; the
  // unrelated pair further down fails this.
  EXPECT_TRUE(e.Selection->SelectionStrictlyNested());

  e.Select({grp, locked});
  // One locked object is enough to lock the whole selection, though Grp is free.
  EXPECT_TRUE(e.Selection->SelectionLocked());
  EXPECT_FALSE(e.Selection->SelectionStrictlyNested());
  EXPECT_FALSE(e.Selection->SelectionAllSameClass());  // text is not a shape
}

// Shapes and both kinds of callout count as one kind, so they may be mixed. Any other class
// matches only itself: two lines agree, a text and a picture do not.
TEST(Selection, SameKind_ShapesAreOneKind_OtherClassesTheirOwn) {
  struct Case {
    const char* name;
    std::function<List(TEditing&)> make;
    bool same;
  };
  const Case cases[] = {
      {"shape and callout",
       [](TEditing& e) { return List{e.Make<TVEKShape>("A"), e.Make<TVEKCalloutShape>("B")}; }, true},
      {"callout and step callout",
       [](TEditing& e) { return List{e.Make<TVEKCalloutShape>("A"), e.Make<TVEKStepCallout>("B")}; }, true},
      {"text and picture", [](TEditing& e) { return List{e.Make<TVEKText>("A"), e.Make<TVEKImage>("B")}; }, false},
      {"two lines", [](TEditing& e) { return List{e.Make<TVEKLine>("A"), e.Make<TVEKLine>("B")}; }, true},
      {"shape and text", [](TEditing& e) { return List{e.Make<TVEKShape>("A"), e.Make<TVEKText>("B")}; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TEditing e;
    // The objects are made inside this case's own editor, so none are shared between cases.
    const List l = c.make(e);
    e.Select({l[0], l[1]});
    EXPECT_EQ(e.Selection->SelectionAllSameClass(), c.same);
  }
}

TEST(Selection, ChildOfSelected_CountsOnlyTheDirectParent) {
  TEditing e;
  auto* grp = e.Make<TVEKGroup>("Grp");
  auto* sub = e.Make<TVEKGroup>("Sub", grp);
  auto* deep = e.Make<TVEKShape>("Deep", sub);
  auto* other = e.Make<TVEKShape>("Other");
  e.Select({grp});
  // Grp is the parent of Sub and is selected, yet the answer is false, because the question only
  // has a yes when more than one object is selected.
  EXPECT_FALSE(e.Selection->IsChildOfSelected(sub));  // one object only
  e.Select({grp, sub, deep, other});
  EXPECT_TRUE(e.Selection->IsChildOfSelected(sub));
  EXPECT_TRUE(e.Selection->IsChildOfSelected(deep));
  e.Select({grp, deep, other});
  // Sub, the direct parent of Deep, is no longer selected, and the selected grandparent Grp does
  // not count.
  EXPECT_FALSE(e.Selection->IsChildOfSelected(deep));
  List top;
  e.Selection->GetSelectedObjectsNoChildren(top);
  // This list uses a wider rule than IsChildOfSelected: Deep is left out because an ancestor is
  // selected, even with the unselected Sub in between.
  EXPECT_EQ(top, (List{grp, other}));
}

// ---- The frame ----

TEST(Selection, Frame_SpansTheObjects_AndIsAtLeastOneHigh) {
  // Objects are at least 1 x 1; a scale makes them smaller on the canvas.
  struct Case {
    const char* name;
    TRectF bounds;
    float scale;
    bool visible;
    TRectF frame;
  };
  // In the second case the box is 1 high, so a scale of 0.4 leaves 0.4, from 20 to 20.4. The frame
  // grows to 1 about the middle, 20.2, giving 19.7 to 20.7, while the width of 100 simply becomes
  // 40. A scale of 0 leaves nothing to frame, so the selection hides.
  const Case cases[] = {
      {"plain", TRectF(10, 20, 110, 70), 1, true, TRectF(10, 20, 110, 70)},
      {"0.4 high", TRectF(10, 20, 110, 21), 0.4f, true, TRectF(10, 19.7f, 50, 20.7f)},
      {"scaled to nothing", TRectF(10, 20, 110, 70), 0, false, TRectF()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TEditing e;
    auto* box = e.Make<TVEKGroup>("Box", nullptr, c.bounds);
    box->SetScale(TPointF(c.scale, c.scale));
    e.Selection->AddOrRemoveObject(box, false);
    EXPECT_EQ(e.Selection->Visible(), c.visible);
    // A hidden selection has no frame worth comparing, so that case ends here.
    if (!c.visible) continue;
    EXPECT_NEAR(e.Selection->Position().X, c.frame.Left, 1e-4);
    EXPECT_NEAR(e.Selection->Position().Y, c.frame.Top, 1e-4);
    EXPECT_NEAR(e.Selection->Width(), c.frame.Width(), 1e-4);
    EXPECT_NEAR(e.Selection->Height(), c.frame.Height(), 1e-4);
  }
}

TEST(Selection, Frame_OfSeveralTurnedObjects_IsTheirBoundingBox_InTheViewsZoom) {
  TEditing e;
  e.Canvas->SetPosition(TPointF(30, 40));
  e.Canvas->SetScale(TPointF(2, 2));
  auto* a = e.Make<TVEKShape>("A", nullptr, TRectF(0, 0, 100, 100));
  a->SetRotationAngle(45);
  auto* b = e.Make<TVEKShape>("B", nullptr, TRectF(200, 0, 300, 50));
  e.Select({a, b});
  // Half the diagonal of A. Turned 45 degrees about (50, 50), it reaches left to 50 - 70.71 =
  // -20.71, which the canvas's zoom and offset turn into 30 - 41.42 = -11.42.
  const float half = 50 * std::sqrt(2.0f);
  EXPECT_NEAR(e.Selection->Position().X, 30 + 2 * (50 - half), 1e-3);
  EXPECT_NEAR(e.Selection->Position().Y, 40 + 2 * (50 - half), 1e-3);
  // B's right edge at 300 ends the box, so the width is 320.71 canvas units, or 641.42 at zoom 2.
  EXPECT_NEAR(e.Selection->Width(), 2 * (300 - (50 - half)), 1e-3);
  // Several objects get an upright frame even if one of them is turned; the angle is taken over
  // only from a single object.
  EXPECT_EQ(e.Selection->RotationAngle(), 0);
  e.Select({a});
  EXPECT_EQ(e.Selection->RotationAngle(), 45);
  // For one object the frame turns with it, so its width is A's own 100 times the zoom, not the
  // width of the turned box.
  EXPECT_NEAR(e.Selection->Width(), 200, 1e-3);
}

TEST(Selection, Frame_OfSeveralObjects_TurnsEachByItsOwnAndItsAncestorsAngles) {
  // Members of a group turned 45 degrees, themselves turned 45: each stands upright at 90 degrees, its box
  // 40 wide and 100 high about its centre. A top-level object turned 90 after them changes the parent.
  TEditing e;
  auto* group = e.Make<TVEKGroup>("G", nullptr, TRectF(100, 100, 400, 400));
  group->SetRotationAngle(45);
  auto* a = e.Make<TVEKShape>("A", group, TRectF(0, 0, 100, 40));
  auto* b = e.Make<TVEKShape>("B", group, TRectF(150, 200, 250, 240));
  auto* c = e.Make<TVEKShape>("C", nullptr, TRectF(500, 0, 600, 40));
  for (TVEKObject* o : {a, b}) o->SetRotationAngle(45);
  c->SetRotationAngle(90);
  e.Select({a, b, c});
  TRectF expected;
  bool first = true;
  for (TVEKObject* o : {a, b, c}) {
    // The centre is taken from the object, since the turned group moves its members; only the box
    // around it is worked out by hand, as 100 x 40 standing upright.
    const TPointF m = o->TotalCenterpoint();
    const TRectF own(m.X - 20, m.Y - 50, m.X + 20, m.Y + 50);
    // The first box starts the union, so that the empty default rectangle cannot pull it towards
    // the origin.
    expected = first ? own : UnionRect(expected, own);
    first = false;
  }
  EXPECT_NEAR(e.Selection->Position().X, expected.Left, 1e-3);
  EXPECT_NEAR(e.Selection->Position().Y, expected.Top, 1e-3);
  EXPECT_NEAR(e.Selection->Width(), expected.Width(), 1e-3);
  EXPECT_NEAR(e.Selection->Height(), expected.Height(), 1e-3);
}

TEST(Selection, Locked_HasNoHandles_AndShowsTheIndicator) {
  TEditing e;
  int made = 0;
  // Stands in for the code that makes the real handles, and counts how often the selection asks
  // for them.
  e.Selection->OnCreateHandles = [&](TVEKSelection& s, bool) {
    ++made;
    s.AddHandle(new TLayout(nullptr));
  };
  auto* free = e.Make<TVEKShape>("Free");
  auto* locked = e.Make<TVEKShape>("Locked");
  locked->SetLocked(true);
  e.Select({free});
  EXPECT_EQ(made, 1);
  EXPECT_EQ(e.Selection->Handles().size(), 1);
  EXPECT_FALSE(e.Selection->LockIndicator()->Visible());
  e.Selection->AddOrRemoveObject(locked, false);
  EXPECT_TRUE(e.Selection->SelectionLocked());
  // Adding the locked object must remove the existing handle without asking for new ones, so the
  // count stays at 1.
  EXPECT_EQ(made, 1);
  EXPECT_TRUE(e.Selection->Handles().isEmpty());
  EXPECT_TRUE(e.Selection->LockIndicator()->Visible());
  // Centred in the frame.
  const TVEKSelection& s = *e.Selection;
  // The 12 is half the side of the indicator, whose position is its top-left corner.
  EXPECT_NEAR(s.LockIndicator()->Position().X + 12, s.Width() / 2, 1e-4);
  EXPECT_NEAR(s.LockIndicator()->Position().Y + 12, s.Height() / 2, 1e-4);
}

// The answer of OnCanEdit is read when the buttons are updated, so changing the flag does nothing
// until UpdateButtons runs.
TEST(Selection, EditButton_ShowsWhenTheObjectCanBeEdited_AtTheTopRightCorner) {
  TEditing e;
  bool editable = false;
  int clicks = 0;
  e.Selection->OnCanEdit = [&](const TVEKSelection&) { return editable; };
  e.Selection->OnEditClick = [&](TVEKSelection&) { ++clicks; };
  auto* a = e.Make<TVEKShape>("A");
  e.Select({a});
  EXPECT_FALSE(e.Selection->EditButton()->Visible());
  editable = true;
  e.Selection->UpdateButtons();
  ASSERT_TRUE(e.Selection->EditButton()->Visible());
  // The button's top-left corner sits on the frame's top-right corner, so the button lies outside
  // the frame.
  EXPECT_EQ(e.Selection->EditButton()->Position(), TPointF(e.Selection->Width(), 0));
  // While the rubber band is drawn the button stays hidden, even though the object can still be
  // edited.
  e.Selection->SetDrawingDashRect(true);
  e.Selection->UpdateButtons();
  EXPECT_FALSE(e.Selection->EditButton()->Visible());
  // Click reaches the handler directly and does not depend on the button being visible.
  e.Selection->EditButton()->Click();
  EXPECT_EQ(clicks, 1);
}

// ---- Events ----

TEST(Selection, FiveAddsInAnUpdateBlock_ReportOnce) {
  TEditing e;
  List boxes;
  for (int i = 0; i < 5; ++i) boxes.append(e.Make<TVEKShape>(QStringLiteral("B%1").arg(i)));
  // Clears whatever the setup reported, so that the count covers the block alone.
  e.Log.Changed = 0;
  e.Selection->BeginUpdate();
  for (TVEKObject* o : boxes) e.Selection->AddOrRemoveObject(o, false);
  // Until the block ends there is neither an event nor a visible frame, although the objects are
  // already being added.
  EXPECT_EQ(e.Log.Changed, 0);
  EXPECT_FALSE(e.Selection->Visible());
  e.Selection->EndUpdate();
  EXPECT_EQ(e.Log.Changed, 1);
  EXPECT_TRUE(e.Selection->Visible());
  EXPECT_EQ(e.Selection->Objects().size(), 5);
}

// Inside an update block the members are sorted and the facts worked out once, not after every add:
// whatever is asked in between, and at the end, must read as if each add had done its work at once.
TEST(Selection, AddsAndRemovesInAnUpdateBlock_ReadAsIfDoneOneByOne) {
  // Builds the same tree for each editor and returns the objects in an awkward order: children
  // before their group, and the frame that holds everything last. In tree order they read Slide,
  // Grp, S1, S2, L1, T1.
  const auto build = [](TEditing& e) {
    auto* frame = e.Make<TVEKFrame>("Slide", nullptr, TRectF(0, 0, 400, 300));
    auto* grp = e.Make<TVEKGroup>("Grp", frame);
    List picks{e.Make<TVEKShape>("S1", grp), e.Make<TVEKLine>("L1", frame), grp, e.Make<TVEKText>("T1", frame),
               e.Make<TVEKShape>("S2", grp), frame};
    return picks;
  };
  // Holds names instead of pointers, because the snapshots compared come from different editors
  // with objects of their own.
  struct TFacts {
    QStringList Names, Selected;
    Type SelType;
    bool Nested, SameClass, Frame, ChildOfSelected;
    QStringList NoChildren;
    bool operator==(const TFacts&) const = default;
  };
  // Asks for each fact in turn. Inside an update block, these questions are what force postponed
  // work to be done early.
  const auto facts = [](TEditing& e) {
    TFacts f;
    f.Names = e.SelectedNames();
    for (const TVEKObject* o : e.Selection->SelectedObjects()) f.Selected.append(o->Name());
    f.SelType = e.Selection->SelectionType();
    f.Nested = e.Selection->SelectionStrictlyNested();
    f.SameClass = e.Selection->SelectionAllSameClass();
    f.Frame = e.Selection->SelectionIncludesFrame();
    f.ChildOfSelected = e.Selection->IsChildOfSelected(e.Find(QStringLiteral("S1")));
    List top;
    e.Selection->GetSelectedObjectsNoChildren(top);
    for (const TVEKObject* o : top) f.NoChildren.append(o->Name());
    return f;
  };
  // Adding the objects in this order, then removing the second and re-adding it.
  TEditing one, block;
  const List a = build(one), b = build(block);
  std::vector<TFacts> expected;
  // Without a block, one snapshot is kept after each of the six adds, then one after L1 is removed
  // and one after it returns: eight in all.
  for (qsizetype n = 1; n <= a.size(); ++n) {
    one.Selection->AddOrRemoveObject(a[n - 1], false);
    expected.push_back(facts(one));
  }
  one.Selection->AddOrRemoveObject(a[1], false);
  expected.push_back(facts(one));
  one.Selection->AddOrRemoveObject(a[1], false);
  expected.push_back(facts(one));

  block.Selection->BeginUpdate();
  std::vector<TFacts> seen;
  for (qsizetype n = 1; n <= b.size(); ++n) {
    // The result must be right inside the block too: the number of members before this one,
    // whatever place sorting will give it.
    EXPECT_EQ(block.Selection->AddOrRemoveObject(b[n - 1], false), Integer(n - 1));
    seen.push_back(facts(block));
  }
  EXPECT_EQ(block.Selection->AddOrRemoveObject(b[1], false), -1);
  seen.push_back(facts(block));
  // No facts are asked between this add and the end of the block, so the last snapshot also tests
  // what EndUpdate itself brings up to date.
  block.Selection->AddOrRemoveObject(b[1], false);
  block.Selection->EndUpdate();
  seen.push_back(facts(block));
  // Stops the test if the counts differ, since the loop indexes both lists by the same number.
  ASSERT_EQ(seen.size(), expected.size());
  for (size_t i = 0; i < seen.size(); ++i) {
    // The names are compared on their own first because a failure then prints both lists, while
    // the check of the whole struct only says that something differs.
    EXPECT_EQ(seen[i].Names, expected[i].Names) << i;
    EXPECT_TRUE(seen[i] == expected[i]) << i;
  }

  // The same block with nothing asked in between.
  TEditing quiet;
  // With no questions in between, all postponed work is left to EndUpdate. The result must equal
  // the last step-by-step snapshot, since L1 is again removed and added back.
  const List c = build(quiet);
  quiet.Selection->BeginUpdate();
  for (TVEKObject* o : c) quiet.Selection->AddOrRemoveObject(o, false);
  quiet.Selection->AddOrRemoveObject(c[1], false);
  quiet.Selection->AddOrRemoveObject(c[1], false);
  quiet.Selection->EndUpdate();
  EXPECT_TRUE(facts(quiet) == expected.back());
  EXPECT_EQ(facts(quiet).Names, expected.back().Names);
}

TEST(Selection, MarksTheParentOfTheFirstObject) {
  TEditing e;
  auto* grp = e.Make<TVEKGroup>("Grp");
  auto* child = e.Make<TVEKShape>("Child", grp);
  auto* frame = e.Make<TVEKFrame>("Slide", nullptr, TRectF(0, 0, 400, 300));
  frame->SetIsFrame(true);
  auto* inFrame = e.Make<TVEKShape>("InFrame", frame);
  // Selecting an object marks its direct parent, so that the group it belongs to can be shown.
  e.Select({child});
  EXPECT_TRUE(grp->SelectedParent());
  // Adding a top-level object puts the mark on the canvas, which shows none.
  e.Selection->AddOrRemoveObject(e.Make<TVEKShape>("Top"), false);
  // Child is already selected, so this call removes it. Top is then the first object, and Grp must
  // lose its mark.
  e.Selection->AddOrRemoveObject(child, false);
  ASSERT_EQ(e.SelectedNames(), QStringList{"Top"});
  EXPECT_FALSE(grp->SelectedParent());
  e.Select({inFrame});
  EXPECT_FALSE(grp->SelectedParent());
  EXPECT_FALSE(frame->SelectedParent());  // frames are never marked
  e.Selection->ClearSelection(true);
  EXPECT_FALSE(grp->SelectedParent());
}

TEST(Selection, MovesTheMarkAndForgetsAFreedParent) {
  TEditing e;
  auto* first = e.Make<TVEKGroup>("First");
  auto* inFirst = e.Make<TVEKShape>("InFirst", first);
  auto* second = e.Make<TVEKGroup>("Second");
  auto* inSecond = e.Make<TVEKShape>("InSecond", second);
  e.Select({inFirst});
  ASSERT_TRUE(first->SelectedParent());
  // Only one parent is marked at a time: the new selection has to clear First before it marks
  // Second.
  e.Select({inSecond});
  EXPECT_FALSE(first->SelectedParent());
  EXPECT_TRUE(second->SelectedParent());
  // The marked group goes while nothing is selected; the next selection must not reach for it.
  e.Selection->ClearSelection(false);
  delete second;
  // Selecting again normally takes the mark off the previous parent. Second no longer exists, so a
  // pointer kept to it would be used after the object was freed.
  e.Select({inFirst});
  EXPECT_TRUE(first->SelectedParent());
  e.Select({e.Make<TVEKShape>("Top")});
  EXPECT_FALSE(first->SelectedParent());
}

}  // namespace
