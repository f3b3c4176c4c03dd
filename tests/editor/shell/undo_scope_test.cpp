// The undo bracket of the shell's commands: both halves on every way out, the follow-up steps too.
#include "editor/shell/undo_scope.h"

#include "editor/editing/editing_test_support.h"
#include "engine/model/text_shape.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using zbtest::Snapshot;
using zbtest::TEditing;

// The constructor writes the first record and Close the second. The destructor then runs on a
// closed step, so the count stays at 2 and Then has run once.
TEST(UndoScope, WritesBothHalvesAndUndoesInOneStep) {
  TEditing e;
  auto* a = e.Make<TVEKShape>("A");
  const auto before = Snapshot(*e.Canvas);
  int after = 0;
  {
    TUndoScope step(*e.Selection, TUndoStepType::uMove, QList<TVEKObject*>{a});
    EXPECT_EQ(e.Stack().RecordCount(), 1);
    step.Then = [&] { ++after; };
    a->SetPosition(TPointF(200, 300));
    step.Close();
    EXPECT_TRUE(step.Closed());
  }
  // Closing twice writes nothing more.
  EXPECT_EQ(e.Stack().RecordCount(), 2);
  EXPECT_EQ(after, 1);
  e.Stack().Undo();
  EXPECT_EQ(Snapshot(*e.Canvas), before);
  EXPECT_FALSE(e.Stack().CanUndo());
}

// Unwinding destroys the scope, and its destructor completes the step. There are two records
// although two objects take part, one for each half, and GroupDepth 0 shows that no group is left
// open.
TEST(UndoScope, AFailedChangeStillClosesTheStepAndRunsThen) {
  TEditing e;
  auto* a = e.Make<TVEKShape>("A");
  auto* b = e.Make<TVEKShape>("B");
  const auto before = Snapshot(*e.Canvas);
  int after = 0;
  auto change = [&] {
    TUndoScope step(*e.Selection, TUndoStepType::uMove, QList<TVEKObject*>{a, b});
    step.Then = [&] { ++after; };
    a->SetPosition(TPointF(200, 300));
    throw std::runtime_error("half-way");
  };
  EXPECT_THROW(change(), std::runtime_error);
  EXPECT_EQ(after, 1);
  EXPECT_EQ(e.Stack().RecordCount(), 2);
  EXPECT_EQ(e.Stack().GroupDepth(), 0);
  e.Stack().Undo();
  EXPECT_EQ(Snapshot(*e.Canvas), before);
}

// Three scopes would leave six records if each made its own step; joined they leave 2, and one
// Undo goes back past 60, 40 and 20 to the start.
TEST(UndoScope, RepeatLastJoinsTheSameKindAboutTheSameObjects) {
  TEditing e;
  auto* a = e.Make<TVEKShape>("A");
  const auto before = Snapshot(*e.Canvas);
  for (int x : {20, 40, 60}) {
    TUndoScope step(*e.Selection, TUndoStepType::uCanvasSized, QList<TVEKObject*>{a}, true);
    a->SetPosition(TPointF(Single(x), 0));
  }
  EXPECT_EQ(e.Stack().RecordCount(), 2);
  e.Stack().Undo();
  EXPECT_EQ(Snapshot(*e.Canvas), before);
}

// The second half is written even though Then throws. The scope is destroyed afterwards and must
// not run Then again, because an exception leaving a destructor would normally end the program.
TEST(UndoScope, AnErrorOfThenGoesToTheCallerOfClose) {
  TEditing e;
  auto* a = e.Make<TVEKShape>("A");
  TUndoScope step(*e.Selection, TUndoStepType::uMove, QList<TVEKObject*>{a});
  step.Then = [] { throw std::runtime_error("then"); };
  EXPECT_THROW(step.Close(), std::runtime_error);
  EXPECT_EQ(e.Stack().RecordCount(), 2);
}

}  // namespace
