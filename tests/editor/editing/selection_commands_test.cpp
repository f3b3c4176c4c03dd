// The structure commands: clearing, deleting (also inside groups), grouping, z-order and flipping, with
// the undo steps they write.
#include "editor/editing/selection.h"

#include "editing_test_support.h"
#include "engine/model/animation_item.h"
#include "engine/model/frame.h"
#include "engine/model/group.h"
#include "engine/model/line.h"
#include "engine/model/text_shape.h"

#include <gtest/gtest.h>

namespace {

using zbtest::Snapshot;
using zbtest::TEditing;
using K = TUndoStepType;
using List = QList<TVEKObject*>;

// Without a parent the shape lands on the canvas, on top of what is already there. Creation order
// is therefore the z-order the tests start from.
TVEKShape* Box(TEditing& e, const QString& name, TFmxObject* parent = nullptr, TRectF r = TRectF(10, 10, 110, 60)) {
  return e.Make<TVEKShape>(name, parent, r);
}

// The names come in the order of the children, which is the z-order from back to front, so one
// comparison checks both membership and stacking.
QStringList ChildNames(const TControl& parent) {
  QStringList names;
  for (const TVEKObject* o : ChildObjects(parent)) names.append(o->Name());
  return names;
}

// The caller supplies the index and has to keep the numbers within a frame consecutive. The item
// is handed to the object; the returned pointer is only for reading it later.
TVEKAnimationItem* EntryItem(TVEKObject* o, int index) {
  auto* item = new TVEKAnimationItem;
  item->Scope = TAnimationScope::FrameIn;
  item->Index = index;
  o->AddAnimationItem(item);
  return item;
}

// A group "Five" of five members M0 .. M4 side by side, with a shape before and after it.
TVEKGroup* FiveInAGroup(TEditing& e) {
  // Created first so that it lies behind the group. A deletion that puts the group back in the
  // wrong place would then change the order.
  Box(e, "Before");
  List members;
  for (int i = 0; i < 5; ++i)
    members.append(Box(e, QStringLiteral("M%1").arg(i), nullptr, TRectF(20 + 60 * i, 100, 70 + 60 * i, 150)));
  // GroupObjects leaves the new group as the first entry of the list, so first() below is the
  // group and no longer M0.
  e.Canvas->GroupObjects(members);
  members.first()->SetName("Five");
  Box(e, "After");
  return static_cast<TVEKGroup*>(members.first());
}

// ---- Clearing ----

TEST(ClearSelection, OnAnEmptySelection_StillResetsAndGrowsTheControl) {
  TEditing e;
  // A size and place unlike the values after clearing, so that the reset can be told from a
  // control that was left alone.
  e.Selection->SetBounds(100, 100, 10, 20);
  e.Log.Changed = 0;
  e.Selection->ClearSelection(false);
  // The control is 50 larger on each side: the place goes from 100 to 50 and the size from 10 by
  // 20 to 110 by 120, around the same centre.
  EXPECT_EQ(e.Selection->Position(), TPointF(50, 50));
  EXPECT_EQ(e.Selection->Width(), 110);
  EXPECT_EQ(e.Selection->Height(), 120);
  EXPECT_EQ(e.Selection->SelectionType(), TVEKSelection::TSelectionType::None);
  EXPECT_FALSE(e.Selection->Visible());
  EXPECT_EQ(e.Log.Changed, 0);  // nothing was selected, so nothing changed
}

TEST(ClearSelection, EmptiesEverything_AndReportsWhenSomethingWasSelected) {
  TEditing e;
  auto* grp = e.Make<TVEKGroup>("Grp");
  auto* locked = Box(e, "Locked", grp);
  // A locked member of a group leaves more behind than the object lists: the locked state of the
  // selection and the mark on the group. Clearing has to drop both.
  locked->SetLocked(true);
  e.Select({locked});
  ASSERT_TRUE(grp->SelectedParent());
  e.Log.Changed = 0;
  e.Selection->ClearSelection(true);
  EXPECT_TRUE(e.Selection->Objects().isEmpty());
  EXPECT_TRUE(e.Selection->SelectedObjects().isEmpty());
  EXPECT_FALSE(e.Selection->SelectionLocked());
  EXPECT_FALSE(grp->SelectedParent());
  EXPECT_EQ(e.Log.Changed, 1);
}

// ---- Deleting ----

TEST(DeleteSelection, TwoOfFiveMembers_UndoAsOne_AndTheGroupKeepsItsName) {
  TEditing e;
  FiveInAGroup(e);
  // Objects that were released but not yet freed are cleared away before the drawing is recorded,
  // and again before each later comparison that follows a deletion or a regrouping.
  TComponent::FlushReleased();
  const zbtest::TDrawingSnapshot before = Snapshot(*e.Canvas);
  e.Select({e.Find("M1"), e.Find("M3")});
  e.Selection->DeleteSelection();
  TComponent::FlushReleased();
  const zbtest::TDrawingSnapshot after = Snapshot(*e.Canvas);
  // Each of the steps writes a pair of records, one before and one after the change, which makes
  // six.
  EXPECT_EQ(e.Stack().RecordCount(), 6);  // ungroup, delete, group
  ASSERT_TRUE(e.Find("Five"));
  EXPECT_TRUE(dynamic_cast<TVEKGroup*>(e.Find("Five")));
  EXPECT_EQ(ChildNames(*e.Find("Five")), (QStringList{"M0", "M2", "M4"}));
  EXPECT_EQ(ChildNames(*e.Canvas), (QStringList{"Before", "Five", "After"}));
  EXPECT_TRUE(e.Selection->Objects().isEmpty());

  // The next change undoes on its own.
  TVEKObject* after1 = e.Find("After");
  // A change is bracketed by two calls, the first with true before it and the second with false
  // after it. The pair forms one step.
  e.Selection->WriteUndo(K::uMove, {after1}, true, false);
  after1->SetPosition(TPointF(0, 0));
  e.Selection->WriteUndo(K::uMove, {after1}, false, false);
  const zbtest::TDrawingSnapshot moved = Snapshot(*e.Canvas);
  // Takes back the move alone. If the deletion's joined steps had stayed open, the move would have
  // been swallowed by them and this undo would go too far.
  e.Stack().Undo();
  EXPECT_EQ(Snapshot(*e.Canvas), after);
  // All three pairs of the deletion go back in one undo, and the stack is empty after it.
  e.Stack().Undo();
  TComponent::FlushReleased();
  EXPECT_EQ(Snapshot(*e.Canvas), before);
  EXPECT_FALSE(e.Stack().CanUndo());
  e.Stack().Redo();
  TComponent::FlushReleased();
  EXPECT_EQ(Snapshot(*e.Canvas), after);
  e.Stack().Redo();
  EXPECT_EQ(Snapshot(*e.Canvas), moved);
}

TEST(DeleteSelection, FourOfFiveMembers_LeaveTheLastUngrouped_InTwoPairsUndoneAsOne) {
  TEditing e;
  FiveInAGroup(e);
  const zbtest::TDrawingSnapshot before = Snapshot(*e.Canvas);
  e.Select({e.Find("M0"), e.Find("M1"), e.Find("M2"), e.Find("M4")});
  e.Selection->DeleteSelection();
  TComponent::FlushReleased();
  // Only the ungrouping and the deletion are written, two pairs. With a single member left there
  // is nothing to group again.
  EXPECT_EQ(e.Stack().RecordCount(), 4);
  EXPECT_FALSE(e.Find("Five"));
  // M3 takes over the place of its former group between the two neighbours instead of moving to
  // the front.
  EXPECT_EQ(ChildNames(*e.Canvas), (QStringList{"Before", "M3", "After"}));
  e.Stack().Undo();
  TComponent::FlushReleased();
  EXPECT_EQ(Snapshot(*e.Canvas), before);
}

TEST(DeleteSelection, AnAnimatedObject_RenumbersItsFrame) {
  TEditing e;
  auto* frame = e.Make<TVEKFrame>("Slide", nullptr, TRectF(0, 0, 400, 300));
  // The object has to count as a frame, since the numbering of the animations is kept per frame.
  frame->SetIsFrame(true);
  auto* a = Box(e, "A", frame);
  auto* b = Box(e, "B", frame);
  auto* c = Box(e, "C", frame);
  EntryItem(a, 0);
  EntryItem(b, 1);
  TVEKAnimationItem* last = EntryItem(c, 2);
  e.Select({b});
  e.Selection->DeleteSelection();
  // Indexes 0, 1, 2 lose the 1 in the middle, so the last item moves down from 2 to 1 and no gap
  // remains.
  EXPECT_EQ(last->Index, 1);
}

TEST(DeleteSelection, AFrame_SendsTheFramesActionBeforeTheDeferredOne) {
  TEditing e;
  auto* frame = e.Make<TVEKFrame>("Slide", nullptr, TRectF(0, 0, 400, 300));
  frame->SetIsFrame(true);
  Box(e, "Inside", frame);
  e.Select({frame});
  e.Log.Events.clear();
  e.Selection->DeleteSelection();
  // Action 21 comes twice for a frame: with 0 straight away and with 1 as the deferred one. An
  // object that is not a frame sends only the second.
  EXPECT_EQ(e.Log.Actions(), (QStringList{"action 20 0 0", "action 21 0 0", "action 21 1 0"}));
  EXPECT_TRUE(e.Canvas->Frames().isEmpty());
  // The shape inside is deleted along with its frame.
  EXPECT_EQ(e.Canvas->ControlsCount(), 0);
  e.Stack().Undo();
  ASSERT_TRUE(e.Find("Inside"));
  // Undo has to restore the canvas's list of frames as well, not just the objects.
  EXPECT_EQ(e.Canvas->Frames(), List{e.Find("Slide")});
}

TEST(DeleteSelection, AnObjectWithoutAFrame_SendsOnlyTheDeferredFramesAction) {
  TEditing e;
  e.Select({Box(e, "A")});
  e.Log.Events.clear();
  e.Selection->DeleteSelection();
  EXPECT_EQ(e.Log.Actions(), (QStringList{"action 20 0 0", "action 21 1 0"}));
}

// ---- Grouping ----

TEST(GroupSelection, GroupsAndUngroups_WithTheSelectionFollowing) {
  TEditing e;
  auto* a = Box(e, "A");
  auto* b = Box(e, "B", nullptr, TRectF(200, 50, 260, 90));
  // A frame cannot be part of a group, so it blocks grouping even next to an ordinary shape.
  auto* frame = e.Make<TVEKFrame>("Slide", nullptr, TRectF(0, 0, 300, 300));
  frame->SetIsFrame(true);
  const zbtest::TDrawingSnapshot before = Snapshot(*e.Canvas);
  e.Select({a});
  EXPECT_FALSE(e.Selection->CanGroup());
  e.Select({a, frame});
  EXPECT_FALSE(e.Selection->CanGroup());
  e.Select({a, b});
  EXPECT_TRUE(e.Selection->CanGroup());
  EXPECT_FALSE(e.Selection->CanUngroup());

  e.Selection->GroupSelection();
  // The selection moves from the two members to the group that now holds them.
  ASSERT_EQ(e.Selection->Objects().size(), 1);
  TVEKObject* group = e.Selection->Objects().first();
  EXPECT_TRUE(dynamic_cast<TVEKGroup*>(group));
  EXPECT_EQ(a->Parent(), group);
  EXPECT_TRUE(e.Selection->CanUngroup());
  const zbtest::TDrawingSnapshot grouped = Snapshot(*e.Canvas);

  // Ungrouping selects the former members, so the selection names the same two shapes as before
  // the grouping.
  e.Selection->UngroupSelection(false);
  TComponent::FlushReleased();
  EXPECT_EQ(e.SelectedNames(), (QStringList{"A", "B"}));
  EXPECT_EQ(a->Parent(), e.Canvas.get());

  e.Stack().Undo();
  TComponent::FlushReleased();
  EXPECT_EQ(Snapshot(*e.Canvas), grouped);
  e.Stack().Undo();
  EXPECT_EQ(Snapshot(*e.Canvas), before);
  // Undoing the grouping restores the selection too; without that it would still refer to a group
  // that is gone.
  EXPECT_EQ(e.SelectedNames(), (QStringList{"A", "B"}));
}

// ---- Z-order ----

TEST(ZOrder, MovesTheTopLevelObjects_KeepingTheirOrder) {
  struct Case {
    const char* name;
    QStringList selected;
    bool forwards;
    bool all;
    QStringList expected;
  };
  // The order runs from back to front. Forwards by one, B passes C and then A passes C, giving C A
  // B D E. Backwards by one, C passes B and E passes D, giving A C B E D. With the last flag set
  // the selected objects go to the very end and keep their order among themselves.
  const Case cases[] = {
      {"forwards by one", {"A", "B"}, true, false, {"C", "A", "B", "D", "E"}},
      {"to the front", {"A", "C"}, true, true, {"B", "D", "E", "A", "C"}},
      {"backwards by one", {"C", "E"}, false, false, {"A", "C", "B", "E", "D"}},
      {"to the back", {"B", "D"}, false, true, {"B", "D", "A", "C", "E"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TEditing e;
    for (const char* n : {"A", "B", "C", "D", "E"}) Box(e, n);
    e.Selection->ClearSelection(true);
    for (const QString& n : c.selected) e.Selection->AddOrRemoveObject(e.Find(n), false);
    const zbtest::TDrawingSnapshot before = Snapshot(*e.Canvas);
    e.Log.Events.clear();
    if (c.forwards) e.Selection->MoveForwards(c.all);
    else e.Selection->MoveBackwards(c.all);
    EXPECT_EQ(ChildNames(*e.Canvas), c.expected);
    // Reordering sends 21 before 20, the reverse of what a deletion sends.
    EXPECT_EQ(e.Log.Actions(), (QStringList{"action 21 0 0", "action 20 0 0"}));
    EXPECT_EQ(e.Log.Events.last(), QStringLiteral("changed 0"));  // moved
    const zbtest::TDrawingSnapshot after = Snapshot(*e.Canvas);
    e.Stack().Undo();
    EXPECT_EQ(Snapshot(*e.Canvas), before);
    e.Stack().Redo();
    EXPECT_EQ(Snapshot(*e.Canvas), after);
  }
}

// B is already in front and A at the back, so each of them can move in one direction only. An
// empty selection cannot move either.
TEST(ZOrder, AtTheEnd_NothingMovesAndNothingIsWritten) {
  TEditing e;
  Box(e, "A");
  auto* b = Box(e, "B");
  e.Select({b});
  EXPECT_FALSE(e.Selection->CanMoveForwards());
  EXPECT_TRUE(e.Selection->CanMoveBackwards());
  e.Selection->MoveForwards(false);
  e.Selection->MoveForwards(true);
  // Neither call may leave a pair of records behind, or the user would have an undo step that does
  // nothing.
  EXPECT_EQ(e.Stack().RecordCount(), 0);
  EXPECT_EQ(ChildNames(*e.Canvas), (QStringList{"A", "B"}));
  e.Select({e.Find("A")});
  EXPECT_FALSE(e.Selection->CanMoveBackwards());
  e.Selection->ClearSelection(true);
  EXPECT_FALSE(e.Selection->CanMoveForwards());
}

// ---- Flipping ----

TEST(FlipSelection, TwoObjectsSideBySide_TradePlaces) {
  TEditing e;
  auto* a = Box(e, "A", nullptr, TRectF(10, 10, 60, 40));
  auto* b = Box(e, "B", nullptr, TRectF(200, 20, 260, 80));
  e.Select({a, b});
  // The mirror line is at x = 135, so a centre c goes to 270 - c. Taking off half the width gives
  // the left edges: 235 - 25 = 210 for A and 40 - 30 = 10 for B.
  e.Selection->FlipSelection(true, false);
  // The box spans 10 .. 260: A's centre 35 goes to 235, B's centre 230 to 40; heights stay.
  EXPECT_NEAR(a->Position().X, 235 - 25, 1e-3);
  EXPECT_NEAR(a->Position().Y, 10, 1e-3);
  EXPECT_NEAR(b->Position().X, 40 - 30, 1e-3);
  EXPECT_NEAR(b->Position().Y, 20, 1e-3);
  e.Stack().Undo();
  EXPECT_NEAR(a->Position().X, 10, 1e-3);
  EXPECT_NEAR(b->Position().X, 200, 1e-3);
}

TEST(FlipSelection, ASingleObject_MirrorsInPlace) {
  TEditing e;
  auto* box = Box(e, "Box", nullptr, TRectF(30, 40, 130, 90));
  box->SetRotationAngle(20);
  e.Select({box});
  e.Selection->FlipSelection(true, false);
  // The mirror line runs through the object's own centre, so the place stays and only the turn
  // changes its sign.
  EXPECT_EQ(box->Position(), TPointF(30, 40));
  EXPECT_NEAR(box->RotationAngle(), -20, 1e-4);
}

TEST(FlipSelection, AGroupWithOneOfItsMembers_FlipsTheGroupOnly) {
  // The member follows its group once; flipped a second time on its own it would turn back.
  struct TResult {
    TPointF centre;
    float angle;
  };
  // Filled by the flag: entry 0 is the group selected alone, entry 1 the group together with its
  // member. Each run has a drawing of its own.
  TResult results[2];
  for (bool withMember : {false, true}) {
    TEditing e;
    List members{e.Make<TVEKLine>("L", nullptr, TRectF(10, 10, 90, 50)), Box(e, "S", nullptr, TRectF(120, 10, 200, 90))};
    // The turn gives the line a direction. A second flip would bring it back to 25 degrees, which
    // an unturned line could not show.
    members[0]->SetRotationAngle(25);
    e.Canvas->GroupObjects(members);
    TVEKObject* group = members.first();
    if (withMember) e.Select({group, e.Find("L")});
    else e.Select({group});
    e.Selection->FlipSelection(true, false);
    // The total values include the group around the line, so they compare where it really appears
    // in the drawing.
    results[withMember] = {e.Find("L")->TotalCenterpoint(), e.Find("L")->TotalRotationAngle()};
  }
  EXPECT_NEAR(results[1].centre.X, results[0].centre.X, 1e-3);
  EXPECT_NEAR(results[1].centre.Y, results[0].centre.Y, 1e-3);
  EXPECT_NEAR(results[1].angle, results[0].angle, 1e-3);
  // Checks that a flip happened at all, since two runs without any flip would agree as well.
  EXPECT_NEAR(results[0].angle, -25, 1e-3);
}

}  // namespace
