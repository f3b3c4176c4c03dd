// The find window beside a document view with an undo stack: lines are read as the window paints them,
// every selection and rename is made with complete mouse and key events, and what reaches the document is
// read back from the objects.

#include "editor/dialogs/find_window.h"

#include "editor/editing/document_view.h"
#include "editor/editing/selection.h"
#include "editor/editing/undo_stack.h"
#include "editor/shell/dialog_seams.h"
#include "editor/shell/userdata.h"
#include "engine/model/animation_item.h"
#include "engine/model/callout.h"
#include "engine/model/canvas.h"
#include "engine/model/frame.h"
#include "engine/model/group.h"
#include "engine/model/line.h"
#include "engine/model/text_shape.h"
#include "support/host/widget_driver.h"
#include "view_panel_fixture.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTemporaryDir>

#include <memory>

namespace zbtest {
namespace {

// A document view and an owner window for the find window, with the global settings swapped for
// ones in a temporary folder. Tests put objects on the canvas first and then call Open, because
// the window reads the document in Init.
struct TFindFixture {
  // The first member and so the last destroyed: the settings and the view's undo file lie inside
  // this folder.
  QTemporaryDir Dir;
  std::unique_ptr<TUserdata> PreviousSettings;
  std::unique_ptr<TfrmVIEW> View;
  QWidget Owner;
  // The window frees itself when it is closed; a QPointer then turns null, where a plain pointer
  // would dangle.
  QPointer<TFrmFind> Find;
  TWidgetDriver Driver;
  int Closed = 0;

  TFindFixture() {
    // Replaced before the view is created, so the view already runs with the test's settings.
    PreviousSettings = std::move(Userdata);
    Userdata = std::make_unique<TUserdata>(Dir.filePath(QStringLiteral("bin/Zorbix")));
    View.reset(TfrmVIEW::CreateSize(nullptr, 400, 300, 96, Dir.filePath(QStringLiteral("undo.bin"))));
    Owner.setGeometry(100, 80, 900, 600);
    TWidgetDriver::ShowActive(&Owner);
  }
  ~TFindFixture() {
    // The find window goes first because it was given the view, and the settings are put back
    // last. Deleting is harmless if the window has already freed itself, as the pointer is then
    // null.
    delete Find.data();
    View.reset();
    Userdata = std::move(PreviousSettings);
  }

  TVEKCanvas& Canvas() { return *View->CNV; }
  TVEKSelection& Selection() { return *View->Selector; }
  TVEKUndoStack& Stack() { return *View->Selector->UndoStack(); }
  QListWidget* List() { return Find->List(); }

  template <typename T = TVEKShape>
  T* Make(const QString& name, TFmxObject* parent = nullptr) {
    // The canvas is the owner, so the tests never delete what they make.
    auto* o = new T(View->CNV);
    o->SetName(name);
    // Without a parent the object still counts as lying on the canvas: the tests that make no
    // frame find it in the list.
    if (parent) o->SetParent(parent);
    o->SetBounds(20, 20, 100, 60);
    return o;
  }
  TVEKFrame* Frame(const QString& name) {
    auto* f = new TVEKFrame(View->CNV);
    f->SetName(name);
    f->SetParent(View->CNV);
    f->SetBounds(0, 0, 200, 150);
    f->SetIsFrame(true);
    return f;
  }
  // Null both when no component has the name and when the one found is not a TVEKObject. After an
  // undo the tests ask by name again and do not rely on a pointer taken earlier.
  TVEKObject* Named(const QString& name) { return dynamic_cast<TVEKObject*>(View->CNV->FindComponent(name)); }

  void Open() {
    Find = new TFrmFind(&Owner);
    // Set before Init and the show, so no closing can go uncounted.
    Find->OnClosed = [this] { ++Closed; };
    Find->Init(View.get());
    TWidgetDriver::ShowActive(Find);
  }
  // Each line as "depth:text", in list order.
  QStringList Lines() {
    QStringList out;
    for (int row = 0; row < Find->LineCount(); ++row)
      out << QStringLiteral("%1:%2").arg(Find->LineDepth(row)).arg(Find->LineText(row));
    return out;
  }
  QStringList SelectedNames() {
    QStringList out;
    // In the selection's own order, which the tests compare as well.
    for (TVEKObject* o : Selection().Objects()) out << o->Name();
    return out;
  }
  void ClickLine(int row, Qt::KeyboardModifiers modifiers = {}) {
    // The item's rectangle is in viewport coordinates, so the click goes to the viewport and not
    // to the list. The row must exist and be scrolled into view.
    const QRect r = List()->visualItemRect(List()->item(row));
    Driver.Click(List()->viewport(), r.center(), Qt::LeftButton, modifiers);
  }
  // Opens the rename on the line with F2, types the name and presses Enter.
  void Rename(int row, const QString& name) {
    // A plain click makes the line current, which F2 acts on, and also reduces the selection to
    // it.
    ClickLine(row);
    Driver.Key(Qt::Key_F2);
    // Ends only this helper when it fails; the calling test goes on.
    ASSERT_TRUE(Find->Editing());
    // The old name is selected and deleted first, so the result does not depend on where the
    // cursor stands.
    Driver.Key(Qt::Key_A, Qt::ControlModifier);
    Driver.Key(Qt::Key_Backspace);
    Driver.Type(name);
    Driver.Key(Qt::Key_Return);
  }
  // The member hides the function of the same name, so the call has to name the namespace.
  int UndoDepth() { return zbtest::UndoDepth(Stack()); }
};

TEST(FindWindow, ListsTheFirstFramesTreeByDepth_WithTextsAndHiddenMarks_AndIconsByClass) {
  TFindFixture f;
  TVEKFrame* first = f.Frame(QStringLiteral("Frame1"));
  // The second frame and its shape "Elsewhere" are there to be left out: only the content of the
  // first frame may be listed.
  TVEKFrame* second = f.Frame(QStringLiteral("Frame2"));
  f.Make(QStringLiteral("Shape1"), first);
  auto* group = f.Make<TVEKGroup>(QStringLiteral("Group1"), first);
  auto* text = f.Make<TVEKText>(QStringLiteral("Text1"), group);
  text->SetHTML(QStringLiteral("<p>Hello</p>"));
  // Lies in the group like the text before it, hence depth 1; hidden objects stay in the list and
  // get a mark.
  f.Make<TVEKLine>(QStringLiteral("Line1"), group)->SetVisible(false);
  f.Make<TVEKStepCallout>(QStringLiteral("Step1"), first);
  f.Make(QStringLiteral("Elsewhere"), second);
  f.Open();

  // Depth counts from the frame's direct children, which are 0; the frame itself has no line. A
  // text object shows its words without the HTML tags.
  EXPECT_EQ(f.Lines(), (QStringList{QStringLiteral("0:Shape1"), QStringLiteral("0:Group1"),
                                    QStringLiteral("1:Text1 \"Hello\""), QStringLiteral("1:Line1 (invisible)"),
                                    QStringLiteral("0:Step1")}));
  EXPECT_EQ(TFrmFind::IconFor(f.Named(QStringLiteral("Text1"))), TFrmFind::eiText);
  EXPECT_EQ(TFrmFind::IconFor(f.Named(QStringLiteral("Line1"))), TFrmFind::eiLine);
  EXPECT_EQ(TFrmFind::IconFor(f.Named(QStringLiteral("Step1"))), TFrmFind::eiStep);
  EXPECT_EQ(TFrmFind::IconFor(f.Named(QStringLiteral("Shape1"))), TFrmFind::eiShape);
  EXPECT_EQ(f.List()->visualItemRect(f.List()->item(0)).height(), TFrmFind::kLineHeight);
}

TEST(FindWindow, WithoutFrames_ListsTheCanvas_AndMarksTheViewsSelectionWithTheFirstAsCurrent) {
  TFindFixture f;
  f.Make(QStringLiteral("A"));
  TVEKObject* b = f.Make(QStringLiteral("B"));
  TVEKObject* c = f.Make(QStringLiteral("C"));
  // C is selected before B on purpose. The current line must still be B's, so "first" means first
  // in the list and not first selected.
  f.Selection().AddOrRemoveObject(c, false);
  f.Selection().AddOrRemoveObject(b, false);
  f.Open();
  ASSERT_EQ(f.Find->LineCount(), 3);
  EXPECT_FALSE(f.List()->item(0)->isSelected());
  EXPECT_TRUE(f.List()->item(1)->isSelected());
  EXPECT_TRUE(f.List()->item(2)->isSelected());
  EXPECT_EQ(f.List()->currentRow(), 1);
}

TEST(FindWindow, CtrlShiftAndPlainClicks_ReachTheViewsSelection) {
  TFindFixture f;
  for (const char* n : {"A", "B", "C", "D"}) f.Make(QString::fromLatin1(n));
  f.Open();
  f.ClickLine(0);
  EXPECT_EQ(f.SelectedNames(), QStringList{QStringLiteral("A")});
  f.ClickLine(2, Qt::ControlModifier);
  EXPECT_EQ(f.SelectedNames(), (QStringList{QStringLiteral("A"), QStringLiteral("C")}));
  // Ctrl also makes A the current line although it ends up unselected, and the Shift click below
  // starts its range there.
  f.ClickLine(0, Qt::ControlModifier);  // toggles A off again
  EXPECT_EQ(f.SelectedNames(), QStringList{QStringLiteral("C")});
  f.ClickLine(3, Qt::ShiftModifier);  // from the current line (A) to D
  EXPECT_EQ(f.SelectedNames(), (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                                            QStringLiteral("D")}));
  // A plain click drops the four selected lines and leaves only this one.
  f.ClickLine(1);
  EXPECT_EQ(f.SelectedNames(), QStringList{QStringLiteral("B")});
}

TEST(FindWindow, F2OpensTheRenameOnTheCurrentLine_EnterAcceptsAndEscCancels) {
  TFindFixture f;
  f.Make(QStringLiteral("Shape1"));
  f.Make(QStringLiteral("Shape2"));
  f.Open();
  f.ClickLine(1);
  f.Driver.Key(Qt::Key_F2);
  ASSERT_TRUE(f.Find->Editing());
  QLineEdit* edit = f.Find->InplaceEdit();
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->text(), QStringLiteral("Shape2"));
  // The old name is also the placeholder, so it stays readable once the field has been emptied.
  EXPECT_EQ(edit->placeholderText(), QStringLiteral("Shape2"));
  EXPECT_TRUE(edit->hasFocus());
  // Indented past the icon of its depth.
  EXPECT_EQ(edit->mapTo(f.List()->viewport(), QPoint(0, 0)).x(), 24);
  // Goes into the open edit and is then thrown away by Esc; neither the object nor the line may
  // show it.
  f.Driver.Type(QStringLiteral("Box"));
  f.Driver.Key(Qt::Key_Escape);
  EXPECT_FALSE(f.Find->Editing());
  EXPECT_EQ(f.Named(QStringLiteral("Box")), nullptr);
  EXPECT_EQ(f.Find->LineText(1), QStringLiteral("Shape2"));

  f.Rename(1, QStringLiteral("Box"));
  EXPECT_FALSE(f.Find->Editing());
  EXPECT_EQ(f.Find->LineText(1), QStringLiteral("Box"));
  EXPECT_NE(f.Named(QStringLiteral("Box")), nullptr);
  // The selection has to survive the update of the list that follows a rename.
  EXPECT_TRUE(f.List()->item(1)->isSelected());
}

// Esc first ends an open rename; with none open it closes the window, from the list as from the window.
TEST(FindWindow, EscWithoutARename_ClosesTheWindow) {
  TFindFixture f;
  f.Make(QStringLiteral("Shape1"));
  f.Open();
  f.ClickLine(0);
  f.Driver.Key(Qt::Key_F2);
  ASSERT_TRUE(f.Find->Editing());
  f.Driver.Key(Qt::Key_Escape);
  EXPECT_FALSE(f.Find->Editing());
  // The first Esc is used up by the rename and must not reach the window.
  EXPECT_TRUE(f.Find->isVisible());
  EXPECT_EQ(f.Closed, 0);
  f.Driver.Key(Qt::Key_Escape);
  // Closed (the window frees itself on closing).
  EXPECT_TRUE(f.Find.isNull() || !f.Find->isVisible());
  // Exactly one notification for the closing, and none for the Esc that ended the rename.
  EXPECT_EQ(f.Closed, 1);
}

TEST(FindWindow, RefusedNames_ShowTheirMessage_RestoreTheOldNameAndKeepTheRenameOpen) {
  struct Case {
    const char* Name;
    const char* Message;
  };
  // In turn: a leading digit, the reserved prefix, which is found in capitals too, a name in use,
  // and the same name in other letter case. The last two show that names are compared without
  // regard to case, while the message quotes what was typed.
  const Case cases[] = {
      {"2nd", "Element IDs must start with a letter A..Z."},
      {"MVLbox",
       "Element IDs with the prefix \"mvl...\" are reserved for internal objects. Please choose a different name!"},
      {"Other", "The element ID \"Other\" is already used for another element. Please choose a different name!"},
      {"other", "The element ID \"other\" is already used for another element. Please choose a different name!"},
  };
  for (const Case& c : cases) {
    TFindFixture f;
    f.Make(QStringLiteral("Shape1"));
    f.Make(QStringLiteral("Other"));
    f.Open();
    TScriptedResponder script;
    // Prepared before the rename, because the message appears while Return is still being handled.
    script.AnswerMessage(mr::Ok);
    f.Rename(0, QString::fromLatin1(c.Name));
    ASSERT_EQ(script.Messages.size(), 1u) << c.Name;
    EXPECT_EQ(script.Messages[0].Text, QString::fromLatin1(c.Message));
    EXPECT_EQ(script.Messages[0].Type, TMsgDlgType::Error);
    EXPECT_TRUE(f.Find->Editing()) << c.Name;
    // The edit is still open but shows the old name again, not the refused one.
    EXPECT_EQ(f.Find->InplaceEdit()->text(), QStringLiteral("Shape1"));
    EXPECT_EQ(f.Named(QStringLiteral("Shape1"))->Name(), QStringLiteral("Shape1"));
    // A refused name must not leave an undo step behind.
    EXPECT_FALSE(f.Stack().CanUndo()) << c.Name;
  }
}

TEST(FindWindow, OnlyTheLetterCaseChanged_IsAccepted_AndABlankNameKeepsTheOldOne) {
  TFindFixture f;
  TVEKObject* shape = f.Make(QStringLiteral("Shape1"));
  f.Open();
  // No answer is prepared, as no message is expected; it is here to show that none came.
  TScriptedResponder script;
  // Equal to the present name apart from case. The object must not be taken for a duplicate of
  // itself.
  f.Rename(0, QStringLiteral("shape1"));
  EXPECT_TRUE(script.Messages.empty());
  EXPECT_EQ(shape->Name(), QStringLiteral("shape1"));

  f.ClickLine(0);
  f.Driver.Key(Qt::Key_F2);
  f.Driver.Key(Qt::Key_A, Qt::ControlModifier);
  f.Driver.Key(Qt::Key_Backspace);
  f.Driver.Key(Qt::Key_Return);
  // An empty name ends the rename quietly, unlike the refused names, which keep it open with a
  // message.
  EXPECT_FALSE(f.Find->Editing());
  EXPECT_EQ(shape->Name(), QStringLiteral("shape1"));
  EXPECT_TRUE(script.Messages.empty());
}

TEST(FindWindow, TheRenameEdit_TakesOnlyLettersDigitsAndUnderscores) {
  TFindFixture f;
  f.Make(QStringLiteral("Shape1"));
  f.Open();
  f.ClickLine(0);
  f.Driver.Key(Qt::Key_F2);
  f.Driver.Key(Qt::Key_A, Qt::ControlModifier);
  f.Driver.Key(Qt::Key_Backspace);
  // What remains is a, b, c, d, the underscore and 9. The "ä" is dropped as well, so letters here
  // means A to Z in either case.
  f.Driver.Type(QStringLiteral("a-b c.d_9#\"ä"));
  EXPECT_EQ(f.Find->InplaceEdit()->text(), QStringLiteral("abcd_9"));
}

TEST(FindWindow, ARename_RenamesTheTriggerNamingTheObject_AndOneUndoBringsTheOldNameBack) {
  TFindFixture f;
  TVEKObject* shape = f.Make(QStringLiteral("Shape1"));
  TVEKObject* other = f.Make(QStringLiteral("Shape2"));
  auto* item = new TVEKAnimationItem;
  // The trigger refers to the first shape by its name, so a rename that left it alone would break
  // the link.
  item->Trigger = QStringLiteral("Shape1");
  other->AddAnimationItem(item);
  f.Open();
  f.Rename(0, QStringLiteral("Start_button"));
  EXPECT_EQ(shape->Name(), QStringLiteral("Start_button"));
  EXPECT_EQ(other->AnimationStack().front()->Trigger, QStringLiteral("Start_button"));
  // The new name and the changed trigger form one step and are undone together.
  EXPECT_EQ(f.UndoDepth(), 1);

  f.Stack().Undo();
  // Looked up by name after the undo; the earlier pointer is not used again.
  TVEKObject* restored = f.Named(QStringLiteral("Shape1"));
  ASSERT_NE(restored, nullptr);
  EXPECT_EQ(f.Named(QStringLiteral("Start_button")), nullptr);
  f.Stack().Redo();
  EXPECT_NE(f.Named(QStringLiteral("Start_button")), nullptr);
}

TEST(FindWindow, DeleteAnsweredYes_DeletesTheSelectionInOneStep_AndRefillsTheList) {
  TFindFixture f;
  for (const char* n : {"A", "B", "C"}) f.Make(QString::fromLatin1(n));
  f.Open();
  f.ClickLine(0);
  f.ClickLine(2, Qt::ControlModifier);
  {
    // Confined to this block, so it is gone before the next responder is created for the second
    // question.
    TScriptedResponder script;
    script.AnswerMessage(mr::No);
    // The action is triggered directly, without opening the menu, which would wait for input.
    f.Find->PopupMenu()->findChild<QAction*>(QStringLiteral("mnuDelete"))->trigger();
    ASSERT_EQ(script.Messages.size(), 1u);
    EXPECT_EQ(script.Messages[0].Text, QStringLiteral("Delete selected elements?"));
    EXPECT_EQ(script.Messages[0].Buttons, uint32_t(mb::Yes | mb::No));
    // After No all three lines are still there.
    EXPECT_EQ(f.Find->LineCount(), 3);
  }
  TScriptedResponder script;
  script.AnswerMessage(mr::Yes);
  f.Find->PopupMenu()->findChild<QAction*>(QStringLiteral("mnuDelete"))->trigger();
  EXPECT_EQ(f.Lines(), QStringList{QStringLiteral("0:B")});
  // Two objects were deleted, yet there is one step, so the single undo below must bring both A
  // and C back.
  EXPECT_EQ(f.UndoDepth(), 1);
  f.Stack().Undo();
  EXPECT_NE(f.Named(QStringLiteral("A")), nullptr);
  EXPECT_NE(f.Named(QStringLiteral("C")), nullptr);
}

TEST(FindWindow, SitsAtTheOwnersRightEdge_UnlessAPlacementIsStored_AndClosingStoresItAndTellsTheOwner) {
  {
    // In a block of its own because each fixture swaps the global settings and puts the previous
    // ones back; the second must start after the first has done so.
    TFindFixture f;
    f.Open();
    EXPECT_TRUE(f.Find->windowFlags() & Qt::Tool);
    EXPECT_EQ(f.Find->parentWidget(), &f.Owner);
    EXPECT_EQ(f.Find->windowTitle(), QStringLiteral("Find Element"));
    // The frame the window gets when it is shown is not known before: a few pixels either way.
    EXPECT_NEAR(f.Find->frameGeometry().right(), f.Owner.frameGeometry().right(), 4);
    EXPECT_NEAR(f.Find->frameGeometry().top(), f.Owner.frameGeometry().top(), 4);
    f.Find->move(150, 140);
    f.Find->close();
    // Deferred deletion normally waits for the event loop. Sending those events here frees the
    // window now, so that the pointer can be checked for null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(f.Closed, 1);
    EXPECT_TRUE(f.Find.isNull());
    // Closing wrote a placement under the window's name.
    EXPECT_FALSE(Userdata->Windows().Values(QStringLiteral("frmFind")).isEmpty());
  }
  TFindFixture f;
  TStringList file;
  file.Add(QStringLiteral("[Windows]"));
  file.Add(QStringLiteral("frmFind=120,130,420,630,0"));
  // Loaded before Open, because the window looks for its placement as it opens.
  Userdata->LoadConfigStrings(file);
  f.Open();
  // The stored numbers are left, top, right and bottom: 420 - 120 gives the width 300 and 630 -
  // 130 the height 500.
  EXPECT_EQ(f.Find->geometry(), QRect(120, 130, 300, 500));
}

TEST(FindWindow, InitWithAnOpenRename_ClosesItWithoutAccepting) {
  TFindFixture f;
  TVEKObject* shape = f.Make(QStringLiteral("Shape1"));
  f.Open();
  f.ClickLine(0);
  f.Driver.Key(Qt::Key_F2);
  f.Driver.Type(QStringLiteral("X"));
  // Init is called again for the same view while "X" is typed but not accepted. It has to drop the
  // text, as Esc does, and not take it over as a name.
  f.Find->Init(f.View.get());
  EXPECT_FALSE(f.Find->Editing());
  EXPECT_EQ(shape->Name(), QStringLiteral("Shape1"));
  // Without a view the list is simply emptied.
  f.Find->Init(nullptr);
  EXPECT_EQ(f.Find->LineCount(), 0);
}

}  // namespace
}  // namespace zbtest
