// The guards against the real undo stack: redo halves written on every way out, RepeatLast from the
// sending control, undo groups closed when a change throws; and the updating flag.
#include "editor/dialogs/kit_guards.h"

#include "editor/editing/editing_test_support.h"
#include "engine/model/text_shape.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using zbtest::TEditing;
using K = TUndoStepType;

TVEKShape* Box(TEditing& e, const QString& name) { return e.Make<TVEKShape>(name); }

// The guard is created before the position changes, so the first half of the record holds the old
// state; the second half is written when the guard leaves the scope, also by an exception.
void Move(TVEKSelection* s, TVEKObject* o, bool repeat, TPointF by, bool fail = false) {
  TUndoStep step(s, K::uMove, {o}, repeat);
  o->SetPosition(o->Position() + by);
  // Thrown after the change, so the object has really moved when the guard writes.
  if (fail) throw std::runtime_error("half-way");
}

TEST(UndoGuards, AThrowingChange_StillWritesItsRedoHalf) {
  TEditing e;
  auto* a = Box(e, "A");
  const TPointF start = a->Position();
  EXPECT_THROW(Move(e.Selection.get(), a, false, TPointF(30, 0), true), std::runtime_error);
  EXPECT_EQ(e.Stack().RecordCount(), 2);  // both halves
  e.Stack().Undo();
  EXPECT_EQ(a->Position(), start);
  e.Stack().Redo();
  // The move made before the exception is what redo restores, so the second half was taken from
  // the changed state.
  EXPECT_EQ(a->Position(), start + TPointF(30, 0));
}

TEST(UndoGuards, TwoChangesOfOneControl_AreOneStep_AnotherControlStartsANewOne) {
  TEditing e;
  auto* a = Box(e, "A");
  const TPointF start = a->Position();
  // Plain objects are enough, since the sender tells controls apart by their address.
  QObject slider, other;
  TChangeSender sender;
  Move(e.Selection.get(), a, sender.Repeats(&slider), TPointF(5, 0));
  Move(e.Selection.get(), a, sender.Repeats(&slider), TPointF(5, 0));
  Move(e.Selection.get(), a, sender.Repeats(&other), TPointF(0, 7));
  e.Stack().Undo();
  // The first undo took back the other control's (0, 7) alone; the slider's 5 + 5 remain as one
  // step.
  EXPECT_EQ(a->Position(), start + TPointF(10, 0));
  e.Stack().Undo();
  EXPECT_EQ(a->Position(), start);
  EXPECT_FALSE(e.Stack().CanUndo());
}

TEST(UndoGuards, AGroupOfTwoPairs_UndoesInOneStep_EvenWhenTheSecondChangeThrows) {
  for (const bool secondThrows : {false, true}) {
    SCOPED_TRACE(secondThrows);
    TEditing e;
    auto* a = Box(e, "A");
    auto* b = Box(e, "B");
    const TPointF startA = a->Position(), startB = b->Position();
    try {
      // The group expects two pairs. It lives inside the try block, so it is closed before the
      // catch ends and the depth below is back to 0.
      TUndoGroup group(e.Selection.get(), 2);
      Move(e.Selection.get(), a, false, TPointF(10, 0));
      Move(e.Selection.get(), b, false, TPointF(0, 10), secondThrows);
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(e.Stack().GroupDepth(), 0);
    e.Stack().Undo();
    EXPECT_EQ(a->Position(), startA);
    EXPECT_EQ(b->Position(), startB);
    EXPECT_FALSE(e.Stack().CanUndo());
    e.Stack().Redo();
    EXPECT_EQ(a->Position(), startA + TPointF(10, 0));
    // True for the throwing case too, because the second object had moved before the exception.
    EXPECT_EQ(b->Position(), startB + TPointF(0, 10));
  }
}

TEST(UndoGuards, WithoutASelection_NothingIsWritten) {
  TEditing e;
  auto* a = Box(e, "A");
  // With no selection the guards do nothing, but the move itself still takes place.
  Move(nullptr, a, false, TPointF(1, 1));
  TUndoGroup group(nullptr, 2);
  EXPECT_EQ(e.Stack().RecordCount(), 0);
}

TEST(UpdatingGuard, IsClearedWhenTheScopeThrows_AndKeepsAnOuterSetting) {
  bool updating = false;
  try {
    TUpdatingGuard guard(updating);
    EXPECT_TRUE(updating);
    throw std::runtime_error("x");
  } catch (const std::runtime_error&) {
  }
  EXPECT_FALSE(updating);
  {
    TUpdatingGuard outer(updating);
    { TUpdatingGuard inner(updating); }
    EXPECT_TRUE(updating);  // the inner guard gives back what it found
  }
  EXPECT_FALSE(updating);
}

}  // namespace
