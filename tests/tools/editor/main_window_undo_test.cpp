// Undo and redo from the Edit menu, the shortcuts and the toolbar: the view's stack, or an open in-place
// editor's own history.
#include "tools/editor/main_window.h"
#include "tools/editor/insert.h"
#include "tools/editor/window_test_support.h"

#include "editor/editing/document_view.h"
#include "editor/editing/editing_test_support.h"
#include "editor/editing/inplace_test_editor.h"
#include "editor/editing/selection.h"
#include "editor/editing/undo_stack.h"
#include "editor/shell/dialog_seams.h"
#include "editor/shell/shell_routines.h"
#include "editor/shell/shell_test_support.h"
#include "editor/shell/userdata.h"
#include "engine/model/canvas.h"
#include "engine/model/text_shape.h"
#include "platform/animation.h"
#include "platform/clipboard.h"
#include "platform/error_sink.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QToolButton>

#include <functional>
#include <memory>

namespace {

class UndoRedoTest : public TMainWindowTestBase {
 protected:
  void SetUp() override {
    TMainWindowTestBase::SetUp();
    CaptureErrors();
    W = &Make(Options());
    View = NewPicture(false);
    ASSERT_NE(View, nullptr);
    Shape = new TVEKShape(View->CNV);
    Shape->SetParent(View->CNV->Frames().first());
    Shape->SetName(QStringLiteral("Box"));
    Shape->SetBounds(10, 20, 50, 30);
    View->SetAnyChanges(false);
  }
  void TearDown() override {
    TMainWindowTestBase::TearDown();
  }

  TVEKSelection& S() { return *View->Selector; }
  bool Enabled(const char* name) { return W->Action(QString::fromLatin1(name))->isEnabled(); }

  // The box moved to (x, y) as one undo step, as a drag does it.
  void MoveBox(Single x, Single y) {
    S().ClearSelection(true);
    S().AddOrRemoveObject(Shape, false);
    S().WriteUndo(TUndoStepType::uMove, {Shape}, true, false);
    Shape->SetPosition(TPointF(x, y));
    S().WriteUndo(TUndoStepType::uMove, {Shape}, false, false);
    W->UpdateCommandStates(View, TCommandScope::Moved);
  }

  // No dialog may ask; one that does is answered Cancel instead of waiting for a user.
  TScriptedResponder Dialogs;
  TfrmMAIN* W = nullptr;
  TfrmVIEW* View = nullptr;
  TVEKShape* Shape = nullptr;
};

TEST_F(UndoRedoTest, TheCommandsAndTheButtonsWalkTheStackBothWays) {
  EXPECT_FALSE(Enabled("actUndo"));
  EXPECT_FALSE(Enabled("actRedo"));
  MoveBox(60, 70);
  ASSERT_TRUE(Enabled("actUndo"));
  EXPECT_FALSE(Enabled("actRedo"));
  auto* undoButton = W->findChild<QToolButton*>(QStringLiteral("btnUndo"));
  auto* redoButton = W->findChild<QToolButton*>(QStringLiteral("btnRedo"));
  ASSERT_NE(undoButton, nullptr);
  ASSERT_NE(redoButton, nullptr);
  EXPECT_TRUE(undoButton->isEnabled());

  // One row a sender: the action or the button, each direction.
  struct TRow {
    QObject* Sender;
    TPointF Expected;
    bool UndoAfter, RedoAfter;
  };
  const TRow rows[] = {
      {W->Action(QStringLiteral("actUndo")), TPointF(10, 20), false, true},
      {W->Action(QStringLiteral("actRedo")), TPointF(60, 70), true, false},
      {undoButton, TPointF(10, 20), false, true},
      {redoButton, TPointF(60, 70), true, false},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Sender->objectName().toStdString());
    View->SetAnyChanges(false);
    if (auto* action = qobject_cast<QAction*>(row.Sender)) action->trigger();
    else static_cast<QToolButton*>(row.Sender)->click();
    EXPECT_FLOAT_EQ(Shape->Position().X, row.Expected.X);
    EXPECT_FLOAT_EQ(Shape->Position().Y, row.Expected.Y);
    EXPECT_TRUE(View->AnyChanges());
    EXPECT_EQ(Enabled("actUndo"), row.UndoAfter);
    EXPECT_EQ(Enabled("actRedo"), row.RedoAfter);
    EXPECT_EQ(undoButton->isEnabled(), row.UndoAfter);
    EXPECT_EQ(redoButton->isEnabled(), row.RedoAfter);
  }
  EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('\n')).toStdString();
}

// The commands and their buttons follow every change of the stack at once, also one that no selection
// change reports (a step written inside the selection's update bracket), without a menu being opened.
TEST_F(UndoRedoTest, TheStatesFollowEveryChangeOfTheStack) {
  auto* undoButton = W->findChild<QToolButton*>(QStringLiteral("btnUndo"));
  auto* redoButton = W->findChild<QToolButton*>(QStringLiteral("btnRedo"));
  ASSERT_NE(undoButton, nullptr);
  ASSERT_NE(redoButton, nullptr);
  struct TStep {
    const char* Name;
    std::function<void()> Run;
    bool Undo, Redo;
  };
  const TStep steps[] = {
      {"insert", [&] { W->Insertion().InsertText(QStringLiteral("new"), false, true, false); }, true, false},
      {"delete", [&] { W->Action(QStringLiteral("actSelectDelete"))->trigger(); }, true, false},
      {"undo", [&] { undoButton->click(); }, true, true},
      {"undo", [&] { undoButton->click(); }, false, true},
      {"redo", [&] { redoButton->click(); }, true, true},
      {"a move in a bracket", [&] {
         S().BeginUpdate();
         S().WriteUndo(TUndoStepType::uMove, {Shape}, true, false);
         Shape->SetPosition(TPointF(70, 80));
         S().WriteUndo(TUndoStepType::uMove, {Shape}, false, false);
         S().EndUpdate();
       }, true, false},
  };
  for (const TStep& step : steps) {
    SCOPED_TRACE(step.Name);
    step.Run();
    EXPECT_EQ(Enabled("actUndo"), step.Undo);
    EXPECT_EQ(Enabled("actRedo"), step.Redo);
    EXPECT_EQ(undoButton->isEnabled(), step.Undo);
    EXPECT_EQ(redoButton->isEnabled(), step.Redo);
  }
  EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(UndoRedoTest, NothingToUndoLeavesTheTabUnchanged) {
  // The toolbar button may be clicked while its command is off; the tab must not start asking to be saved.
  W->actUndoRedoExecute(W->findChild<QToolButton*>(QStringLiteral("btnUndo")));
  W->actUndoRedoExecute(W->Action(QStringLiteral("actRedo")));
  EXPECT_FALSE(View->AnyChanges());
  EXPECT_FLOAT_EQ(Shape->Position().X, 10);
}

TEST_F(UndoRedoTest, ASenderWithoutADirectionDoesNothing) {
  MoveBox(60, 70);
  View->SetAnyChanges(false);
  QObject plain;
  SetWidgetTag(&plain, -1);  // a tag, but on no command or button
  W->actUndoRedoExecute(&plain);
  W->actUndoRedoExecute(nullptr);
  QAction untagged;
  W->actUndoRedoExecute(&untagged);
  EXPECT_FLOAT_EQ(Shape->Position().X, 60);
  EXPECT_FALSE(View->AnyChanges());
}

TEST_F(UndoRedoTest, AnOpenEditorTakesUndoAndRedoAndTheStackStays) {
  MoveBox(60, 70);
  zbtest::TTestEditors editors;
  auto* text = new TVEKText(View->CNV);
  text->SetParent(View->CNV->Frames().first());
  text->SetBounds(100, 100, 100, 40);
  S().ClearSelection(true);
  S().AddOrRemoveObject(text, false);
  S().StartEdit(0, 0, TVEKSelection::TEditMode::Default);
  ASSERT_TRUE(S().IsEditing());
  const Integer index = S().UndoStack()->Index();
  W->Action(QStringLiteral("actUndo"))->trigger();
  // The button follows the stack (nothing to redo there), so its handler is called as a click would.
  W->actUndoRedoExecute(W->findChild<QToolButton*>(QStringLiteral("btnRedo")));
  EXPECT_EQ(editors.Log->Calls, (QStringList{QStringLiteral("command %1 0").arg(int(TVEKEditorCommand::editUndo)),
                                             QStringLiteral("command %1 0").arg(int(TVEKEditorCommand::editRedo))}));
  EXPECT_EQ(S().UndoStack()->Index(), index);
  EXPECT_FLOAT_EQ(Shape->Position().X, 60);
  S().EndEdit(false);
}

TEST_F(UndoRedoTest, WithoutATabTheCommandsStayOff) {
  W->Documents().CloseViewNoSave(0);
  ASSERT_EQ(W->CurrentView(), nullptr);
  W->Action(QStringLiteral("actUndo"))->trigger();
  W->actUndoRedoExecute(W->findChild<QToolButton*>(QStringLiteral("btnRedo")));
  EXPECT_FALSE(Enabled("actUndo"));
  EXPECT_FALSE(Enabled("actRedo"));
  EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(UndoRedoTest, TheWindowCaptionCarriesTheTabsChangedMark) {
  View->SetFilename(Home.Root() + QStringLiteral("/a&b.zorbx"));
  ASSERT_TRUE(W->Documents().SaveView(View, false));
  EXPECT_EQ(W->windowTitle(), QStringLiteral("a&b.zorbx - Zorbix"));
  MoveBox(60, 70);
  View->SetAnyChanges(true);
  EXPECT_EQ(W->windowTitle(), QStringLiteral("a&b.zorbx* - Zorbix"));
  // Back at what was saved, the mark goes; the step again brings it back.
  W->Action(QStringLiteral("actUndo"))->trigger();
  EXPECT_EQ(W->windowTitle(), QStringLiteral("a&b.zorbx - Zorbix"));
  W->Action(QStringLiteral("actRedo"))->trigger();
  EXPECT_EQ(W->windowTitle(), QStringLiteral("a&b.zorbx* - Zorbix"));
  ASSERT_TRUE(W->Documents().SaveView(View, false));
  EXPECT_EQ(W->windowTitle(), QStringLiteral("a&b.zorbx - Zorbix"));
}

TEST_F(UndoRedoTest, UndoAndRedoBackToTheSavedState_ClearTheMark_UntilThatStateCanNoLongerBeReached) {
  QAction* undo = W->Action(QStringLiteral("actUndo"));
  QAction* redo = W->Action(QStringLiteral("actRedo"));
  View->SetFilename(Home.Root() + QStringLiteral("/saved.zorbx"));
  MoveBox(60, 70);
  View->SetAnyChanges(true);
  ASSERT_TRUE(W->Documents().SaveView(View, false));
  MoveBox(80, 90);
  View->SetAnyChanges(true);
  struct TStep {
    const char* Name;
    std::function<void()> Run;
    bool Changed;
  };
  const TStep steps[] = {
      {"undo to the saved state", [&] { undo->trigger(); }, false},
      {"undo before it", [&] { undo->trigger(); }, true},
      {"redo to it", [&] { redo->trigger(); }, false},
      {"redo after it", [&] { redo->trigger(); }, true},
      {"undo to it again", [&] { undo->trigger(); }, false},
      // A new step from before the saved state cuts the saved state's records away.
      {"undo before it again", [&] { undo->trigger(); }, true},
      {"a new step there", [&] {
         MoveBox(30, 30);
         View->SetAnyChanges(true);
       }, true},
      {"undo the new step", [&] { undo->trigger(); }, true},
      {"redo the new step", [&] { redo->trigger(); }, true},
  };
  for (const TStep& step : steps) {
    SCOPED_TRACE(step.Name);
    step.Run();
    EXPECT_EQ(View->AnyChanges(), step.Changed);
    EXPECT_EQ(W->windowTitle().contains(QLatin1Char('*')), step.Changed);
  }

  // A change the stack does not record (the page title) keeps the mark through every undo.
  ASSERT_TRUE(W->Documents().SaveView(View, false));
  View->SetAnyChanges(true);
  MoveBox(40, 40);
  View->SetAnyChanges(true);
  undo->trigger();
  EXPECT_TRUE(View->AnyChanges());
  EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
