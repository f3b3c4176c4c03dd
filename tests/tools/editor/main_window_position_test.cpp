// "Position, Size and Name..." on a picture in a real tab, the dialog answered by driving its widgets with
// complete events: what the dialog shows for one and several objects, the aspect lock, the spin buttons,
// the name rules and their messages, what is applied to each object, the turned-corner correction, the
// hidden-offline class, the undo steps, and a failure half-way.
#include "tools/editor/main_window.h"
#include "tools/editor/window_test_support.h"

#include "editor/dialogs/format_ani.h"
#include "editor/dialogs/position_dialog.h"
#include "editor/editing/document_view.h"
#include "editor/editing/editing_test_support.h"
#include "editor/editing/selection.h"
#include "editor/editing/undo_stack.h"
#include "editor/shell/dialog_seams.h"
#include "editor/shell/shell_test_support.h"
#include "editor/shell/tray_icon.h"
#include "editor/shell/userdata.h"
#include "engine/model/animation_item.h"
#include "engine/model/canvas.h"
#include "engine/model/group.h"
#include "engine/model/object_geometry.h"
#include "engine/model/text_shape.h"
#include "platform/animation.h"
#include "platform/clipboard.h"
#include "platform/error_sink.h"
#include "platform/shapes.h"
#include "support/host/widget_driver.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QToolButton>

#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>

namespace {

using zbtest::Snapshot;
using zbtest::TWidgetDriver;

// A shape whose moves fail once armed: the failure half-way through the command.
class TFailingShape : public TVEKShape {
 public:
  using TVEKShape::TVEKShape;
  // Must stay false while a test builds and places the shape, because setting the bounds of an
  // armed shape would already throw inside the setup.
  bool Armed = false;

 protected:
  // Throws from inside the position change itself, so the command meets the failure while it is
  // applying values, after the dialog has closed with OK.
  void DoMatrixChanged() override {
    if (Armed) throw std::runtime_error("move refused");
  }
};

// Fixture for the position command. A test builds objects with Box, picks them with Select, queues
// a dialog answer and then fires the command; the answer has to be queued first, because the
// dialog opens and closes inside the trigger call.
class PositionTest : public TEmptyPictureTest {
 protected:
  // The lock state is static in the dialog class and outlives a single dialog, so each test starts
  // from a known pressed lock. After a fatal failure in the base setup there is no window to work
  // with, so the rest is left out.
  void SetUp() override {
    TEmptyPictureTest::SetUp();
    if (HasFatalFailure()) return;
    Responder = std::make_unique<TScriptedResponder>();
    TFrmPosition::SetLockRatioState(true);
  }
  // The responder goes before the window is torn down. The lock state is set again at the end
  // because a test that released it would otherwise change what later dialogs in the same process
  // show.
  void TearDown() override {
    Responder.reset();
    TMainWindowTestBase::TearDown();
    TFrmPosition::SetLockRatioState(true);
  }

  TVEKSelection& S() { return *View->Selector; }
  TVEKUndoStack& Stack() { return *S().UndoStack(); }
  TVEKCanvas& Canvas() { return *View->CNV; }
  TVEKObject* Frame() { return Canvas().Frames().first(); }

  // Puts a named object on the canvas, on the first frame unless another parent is given. The
  // rectangle holds edges and not sizes: TRectF(40, 30, 80, 50) gives an object at 40, 30 that is
  // 40 wide and 20 high.
  template <typename T = TVEKShape>
  T* Box(const QString& name, const TRectF& r, TFmxObject* parent = nullptr) {
    auto* o = new T(View->CNV);
    o->SetParent(parent ? parent : Frame());
    o->SetName(name);
    o->SetBounds(r.Left, r.Top, r.Width(), r.Height());
    return o;
  }
  // Clears first, so that what an earlier part of the test selected does not mix with the listed
  // objects.
  void Select(std::initializer_list<TVEKObject*> objects) {
    S().ClearSelection(true);
    for (TVEKObject* o : objects) S().AddOrRemoveObject(o, false);
  }

  // The next dialog is shown, driven by act, and closed with result.
  void Answer(std::function<void(TFrmPosition&)> act, int result = mr::Ok) {
    // The callback runs later, when the command opens its dialog, so act and result are captured
    // by value. What act itself captures by reference must still be alive then, which holds as
    // long as the command is run in the same test body.
    Responder->AnswerModal([this, act, result](QDialog* d) {
      auto* dialog = dynamic_cast<TFrmPosition*>(d);
      // EXPECT and not ASSERT, because ASSERT returns without a value and this lambda has to
      // return an int.
      EXPECT_NE(dialog, nullptr);
      // A dialog of another kind is cancelled, so the command ends instead of hanging. The cast
      // keeps both returns at the same type, which a lambda with a deduced return type requires.
      if (!dialog) return int(mr::Cancel);
      // The dialog has to be shown and active before act runs, since the tests check keyboard
      // focus and send real clicks and keys.
      TWidgetDriver::ShowActive(dialog);
      act(*dialog);
      dialog->hide();
      return result;
    });
  }
  // Goes through the window's action, so the wiring from the action to the command is tested as
  // well. Tests that cancel the dialog pair this with Answer directly, as Position closes with OK.
  void RunCommand() { W->Action(QStringLiteral("actPositionSize"))->trigger(); }
  // Opens the command, lets act drive the dialog and closes it with OK.
  void Position(std::function<void(TFrmPosition&)> act) {
    Answer(std::move(act));
    RunCommand();
    EXPECT_EQ(Responder->Unanswered, 0);
  }

  // The click gives the edit the focus and Ctrl+A selects the old text, so the first accepted key
  // replaces it. Unlike setText, this passes through the edit's own input rules, key by key.
  void TypeInto(QLineEdit* edit, const QString& text) {
    Driver.Click(edit);
    Driver.Key(Qt::Key_A, Qt::ControlModifier);
    Driver.Type(text);
  }
  void TypeInto(TPositionValueBox* box, const QString& text) { TypeInto(box->Edit(), text); }
  // On the box's mark, where a click counts.
  void Tick(QCheckBox* box) { Driver.Click(box, QPoint(7, box->height() / 2)); }

  std::unique_ptr<TScriptedResponder> Responder;
  TWidgetDriver Driver;
};

// ---- What the dialog shows ----

TEST_F(PositionTest, ThreeObjectsAtOneLeft_ShowTheLeft_MixedTop_AndTheSmallestTopOnEntering) {
  // The lefts agree at 40, the tops are 30, 12.5 and 70, and the widths are 40, 50 and 20. The
  // boxes for top and width therefore have no common value to show.
  TVEKShape* a = Box("A", TRectF(40, 30, 80, 50));
  TVEKShape* b = Box("B", TRectF(40, 12.5f, 90, 40));
  TVEKShape* c = Box("C", TRectF(40, 70, 60, 90));
  Select({a, b, c});
  Position([&](TFrmPosition& d) {
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Position and Size"));
    EXPECT_EQ(d.lbInfo->text(), QStringLiteral("3 objects selected"));
    EXPECT_EQ(d.edLeft->Text(), QStringLiteral("40"));
    EXPECT_TRUE(d.edTop->Text().isEmpty());
    EXPECT_EQ(d.edTop->Prompt(), QStringLiteral("(Mixed)"));
    EXPECT_FALSE(d.edName->isEnabled());
    EXPECT_TRUE(d.edLeft->Edit()->hasFocus());
    Driver.Click(d.edTop->Edit());
    // Entering a mixed box swaps the prompt for a starting value, while the text stays empty. For
    // the top this is the smallest of 30, 12.5 and 70.
    EXPECT_EQ(d.edTop->Prompt(), QStringLiteral("12.5px"));
    Driver.Click(d.edWidth->Edit());
    // Leaving the box without typing brings the mixed prompt back, so the hint is not taken for a
    // value.
    EXPECT_EQ(d.edTop->Prompt(), QStringLiteral("(Mixed)"));
    // For the width the hint is the largest of 40, 50 and 20, the opposite choice to the top.
    EXPECT_EQ(d.edWidth->Prompt(), QStringLiteral("50px"));
  });
  // Nothing typed: every object keeps its own values and no step is written.
  ExpectAt(a, 40, 30);
  ExpectAt(b, 40, 12.5f);
  EXPECT_NEAR(b->Width(), 50, 1e-3);
  // An OK that changes nothing must not leave an empty step on the undo stack.
  EXPECT_FALSE(Stack().CanUndo());
}

TEST_F(PositionTest, OneObject_EnablesAndFocusesTheNameWithItsTextSelected) {
  TVEKShape* a = Box("Shape1", TRectF(10, 20, 110, 70));
  Select({a});
  Position([&](TFrmPosition& d) {
    EXPECT_EQ(d.lbInfo->text(), QStringLiteral("1 object selected"));
    EXPECT_TRUE(d.edName->isEnabled());
    EXPECT_EQ(d.edName->text(), QStringLiteral("Shape1"));
    EXPECT_TRUE(d.edName->hasFocus());
    EXPECT_EQ(d.edName->selectedText(), QStringLiteral("Shape1"));
    EXPECT_EQ(d.edWidth->Text(), QStringLiteral("100"));
    EXPECT_EQ(d.edRotation->Text(), QStringLiteral("0"));
    // Only letters, digits and "_" can be typed.
    TypeInto(d.edName, QStringLiteral("a-b c_9"));
    EXPECT_EQ(d.edName->text(), QStringLiteral("abc_9"));
  });
  EXPECT_EQ(a->Name(), QStringLiteral("abc_9"));
}

TEST_F(PositionTest, DifferentSizesDisableAndReleaseTheLock_ALaterSingleObjectShowsItPressed) {
  // The heights are equal and the widths differ, so one differing side is enough to disable the
  // lock.
  TVEKShape* a = Box("A", TRectF(0, 0, 100, 50));
  TVEKShape* b = Box("B", TRectF(0, 0, 150, 50));
  Select({a, b});
  Position([&](TFrmPosition& d) {
    EXPECT_FALSE(d.btnLockRatio->isEnabled());
    EXPECT_FALSE(d.btnLockRatio->isChecked());
  });
  // The release above was forced by the dialog and not made by the user, so the remembered state
  // is still pressed and shows again once a ratio exists.
  Select({a});
  Position([&](TFrmPosition& d) {
    EXPECT_TRUE(d.btnLockRatio->isEnabled());
    EXPECT_TRUE(d.btnLockRatio->isChecked());
    // Released by the user: the next dialog starts released too.
    Driver.Click(d.btnLockRatio);
    EXPECT_FALSE(TFrmPosition::LockRatioState());
  });
  Position([&](TFrmPosition& d) { EXPECT_FALSE(d.btnLockRatio->isChecked()); });
}

TEST_F(PositionTest, TheLockOn200By100_TypedWidth300_Gives300By150OnTheObject) {
  TVEKShape* a = Box("A", TRectF(10, 10, 210, 110));
  Select({a});
  Position([&](TFrmPosition& d) {
    TypeInto(d.edWidth, QStringLiteral("300"));
    // 300 * 100 / 200 = 150, shown while typing and before OK. The keys arrive one at a time, so 3
    // and 30 come before 300; a ratio taken afresh from rounded boxes on the way, such as 3 by 2,
    // would not end at 150.
    EXPECT_EQ(d.edHeight->Text(), QStringLiteral("150"));
  });
  EXPECT_NEAR(a->Width(), 300, 1e-3);
  EXPECT_NEAR(a->Height(), 150, 1e-3);
  ExpectAt(a, 10, 10);
}

TEST_F(PositionTest, WithoutTheLock_TheOtherSideStays_AndPressingItRecomputesTheHeight) {
  // Undoes the pressed lock from SetUp, so that the first typed width leaves the height alone.
  TFrmPosition::SetLockRatioState(false);
  TVEKShape* a = Box("A", TRectF(10, 10, 210, 110));
  Select({a});
  Answer([&](TFrmPosition& d) {
    TypeInto(d.edWidth, QStringLiteral("300"));
    EXPECT_EQ(d.edHeight->Text(), QStringLiteral("100"));
    Driver.Click(d.btnLockRatio);
    // Pressing the lock keeps the typed width and recomputes the height from the object's own 200
    // by 100, not from the 300 by 100 that the boxes held.
    EXPECT_EQ(d.edHeight->Text(), QStringLiteral("150"));
    // A half goes to the even neighbour: 101 / 2 = 50.5.
    TypeInto(d.edWidth, QStringLiteral("101"));
    EXPECT_EQ(d.edHeight->Text(), QStringLiteral("50"));
    // Text that is no number leaves the other box.
    TypeInto(d.edWidth, QStringLiteral("x"));
    EXPECT_EQ(d.edHeight->Text(), QStringLiteral("50"));
  }, mr::Cancel);
  RunCommand();
  // The dialog was cancelled, so none of the typed widths reaches the object.
  EXPECT_NEAR(a->Width(), 200, 1e-3);
}

TEST_F(PositionTest, OneTurnedObject_DisablesAndClearsTheMagneticBox) {
  TVEKShape* a = Box("A", TRectF(0, 0, 50, 50));
  TVEKShape* b = Box("B", TRectF(60, 0, 110, 50));
  a->SetMagnetic(true);
  b->SetMagnetic(true);
  Select({a, b});
  Position([&](TFrmPosition& d) {
    EXPECT_TRUE(d.cbMagnetic->isEnabled());
    EXPECT_TRUE(d.cbMagnetic->isChecked());
  });
  // One turned object among several is enough to disable the box. The angles are now 0 and 30, so
  // the rotation box is empty as well.
  b->SetRotationAngle(30);
  Position([&](TFrmPosition& d) {
    EXPECT_FALSE(d.cbMagnetic->isEnabled());
    EXPECT_FALSE(d.cbMagnetic->isChecked());
    EXPECT_TRUE(d.edRotation->Text().isEmpty());
  });
  // The disabled box applies nothing.
  EXPECT_TRUE(a->Magnetic());
  // Both stay magnetic although the box was shown unticked: the cleared tick of a disabled box
  // must not be read as a wish to switch the property off.
  EXPECT_TRUE(b->Magnetic());
}

TEST_F(PositionTest, TwoObjectsOfWhichOneIsHidden_StartUnticked_AndTickingHidesBoth) {
  TVEKShape* a = Box("A", TRectF(0, 0, 50, 50));
  TVEKShape* b = Box("B", TRectF(60, 0, 110, 50));
  b->SetDisplay(false);
  Select({a, b});
  Position([&](TFrmPosition& d) {
    // With one object shown and one hidden the box starts unticked, so a single click is enough to
    // ask for hiding.
    EXPECT_FALSE(d.cbDisplayNone->isChecked());
    EXPECT_EQ(d.sDisplayNone, QStringLiteral("0"));
    Tick(d.cbDisplayNone);
  });
  EXPECT_FALSE(a->Display());
  EXPECT_FALSE(b->Display());
}

// ---- Spin buttons ----

TEST_F(PositionTest, TheSpinButtonsOfAnEmptyWidthStartFromTheLargestAndTheSmallest) {
  TVEKShape* a = Box("A", TRectF(0, 0, 100, 40));
  TVEKShape* b = Box("B", TRectF(0, 50, 150, 90));
  Select({a, b});
  Position([&](TFrmPosition& d) {
    // The case needs an empty box: with a common width the button would have a plain value to
    // count from.
    ASSERT_TRUE(d.edWidth->Text().isEmpty());
    Driver.Click(d.edWidth->SpinUp());
    // Up counts from the largest width: 150 + 1 = 151, and the result goes to both objects.
    EXPECT_EQ(d.edWidth->Text(), QStringLiteral("151"));
  });
  EXPECT_NEAR(a->Width(), 151, 1e-3);
  EXPECT_NEAR(b->Width(), 151, 1e-3);
  // Exchanges the sizes, so that the value wanted next, the smallest, again belongs to the second
  // object. Reading just the first object would fail in both rounds. Down then gives 100 - 1 = 99.
  b->SetWidth(100);
  a->SetWidth(150);
  Position([&](TFrmPosition& d) {
    Driver.Click(d.edWidth->SpinDown());
    EXPECT_EQ(d.edWidth->Text(), QStringLiteral("99"));
  });
  EXPECT_NEAR(a->Width(), 99, 1e-3);
  EXPECT_NEAR(b->Width(), 99, 1e-3);
}

TEST_F(PositionTest, TheRotationSpinsWrap_UpAt359To0_DownAt0To359) {
  TVEKShape* a = Box("A", TRectF(0, 0, 100, 40));
  a->SetRotationAngle(359);
  Select({a});
  Position([&](TFrmPosition& d) {
    Driver.Click(d.edRotation->SpinUp());
    // 359 + 1 is shown as 0 and not as 360, although a typed 360 is kept as it is.
    EXPECT_EQ(d.edRotation->Text(), QStringLiteral("0"));
  });
  EXPECT_NEAR(a->RotationAngle(), 0, 1e-3);
  Position([&](TFrmPosition& d) {
    Driver.Click(d.edRotation->SpinDown());
    EXPECT_EQ(d.edRotation->Text(), QStringLiteral("359"));
    Driver.Click(d.edRotation->SpinDown());
    // A second step shows that after the wrap the button counts down normally.
    EXPECT_EQ(d.edRotation->Text(), QStringLiteral("358"));
  });
  EXPECT_NEAR(a->RotationAngle(), 358, 1e-3);
}

// ---- Names ----

TEST_F(PositionTest, ANameOfAnotherElement_IsRefused_AndTheTypedPositionStaysUnapplied) {
  TVEKShape* a = Box("Shape1", TRectF(10, 10, 60, 60));
  Box("Shape2", TRectF(100, 10, 150, 60));
  Select({a});
  // The refusal message appears while the command is still running, so its answer must be queued
  // before the dialog is opened.
  Responder->AnswerMessage(mr::Ok);
  Position([&](TFrmPosition& d) {
    TypeInto(d.edName, QStringLiteral("Shape2"));
    TypeInto(d.edLeft, QStringLiteral("70"));
  });
  ASSERT_EQ(Responder->Messages.size(), 1u);
  EXPECT_EQ(Responder->Messages[0].Text,
            QStringLiteral("The element ID \"Shape2\" is already used for another element. Please choose a different name!"));
  EXPECT_EQ(Responder->Messages[0].Buttons, uint32_t(mb::OK));
  EXPECT_EQ(a->Name(), QStringLiteral("Shape1"));
  // The name is checked before any value is applied, so a refused name also holds back the left of
  // 70 that was valid by itself.
  ExpectAt(a, 10, 10);
  EXPECT_FALSE(Stack().CanUndo());
}

TEST_F(PositionTest, TheReservedPrefix_IsRefusedInAnyCase_AndNothingIsApplied) {
  TVEKShape* a = Box("Shape1", TRectF(10, 10, 60, 60));
  Select({a});
  Responder->AnswerMessage(mr::Ok);
  Position([&](TFrmPosition& d) {
    TypeInto(d.edName, QStringLiteral("mvlBox"));
    // A second pending change beside the bad name, to show below that the refusal stops the whole
    // command.
    Tick(d.cbDisplayNone);
  });
  ASSERT_EQ(Responder->Messages.size(), 1u);
  EXPECT_EQ(Responder->Messages[0].Text,
            QStringLiteral("Element IDs with the prefix \"mvl...\" are reserved for internal objects. Please choose a "
                           "different name!"));
  EXPECT_EQ(a->Name(), QStringLiteral("Shape1"));
  EXPECT_TRUE(a->Display());
  EXPECT_FALSE(Stack().CanUndo());
}

TEST_F(PositionTest, NamesAreTrimmed_ALetterCaseChangeIsAccepted_AndABlankNameKeepsTheOld) {
  TVEKShape* a = Box("Shape1", TRectF(10, 10, 60, 60));
  Box("Other", TRectF(100, 10, 150, 60));
  Select({a});
  // The rows run on the same object, each from the name the row before left. SHAPE1 differs from
  // the object's own name just in case and must not clash with itself; the blank rows expect Box
  // because the second row stored it.
  const struct {
    const char* Typed;
    const char* Stored;
  } rows[] = {{"SHAPE1", "SHAPE1"}, {" Box ", "Box"}, {"  ", "Box"}, {"", "Box"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Typed);
    // Set directly because blanks cannot be typed into this edit, while the command still has to
    // trim whatever text it finds there.
    Position([&](TFrmPosition& d) { d.edName->setText(QString::fromLatin1(row.Typed)); });
    EXPECT_EQ(a->Name(), QString::fromLatin1(row.Stored));
  }
  EXPECT_TRUE(Responder->Messages.empty());
  // A blank name still applies the other values.
  Position([&](TFrmPosition& d) {
    d.edName->clear();
    TypeInto(d.edTop, QStringLiteral("33"));
  });
  EXPECT_EQ(a->Name(), QStringLiteral("Box"));
  ExpectAt(a, 10, 33);
}

TEST_F(PositionTest, ARename_RenamesTheTriggerNamingTheObject_OneUndoRestoresTheChangesAnotherTheName) {
  TVEKShape* a = Box("Shape1", TRectF(10, 10, 60, 60));
  TVEKShape* other = Box("Shape2", TRectF(100, 10, 150, 60));
  auto* item = new TVEKAnimationItem;
  // A trigger refers to its element by name, so a rename that left this text alone would cut the
  // animation off from its element.
  item->Trigger = QStringLiteral("Shape1");
  other->AddAnimationItem(item);
  Select({a});
  Position([&](TFrmPosition& d) {
    TypeInto(d.edName, QStringLiteral("Start_button"));
    TypeInto(d.edLeft, QStringLiteral("25"));
  });
  EXPECT_EQ(a->Name(), QStringLiteral("Start_button"));
  EXPECT_EQ(other->AnimationStack().front()->Trigger, QStringLiteral("Start_button"));
  ExpectAt(a, 25, 10);
  EXPECT_TRUE(View->AnyChanges());

  // The rename and the changed values are two undo steps. The values were written last and are
  // undone first, so the object is back at 10 but still found under its new name.
  Stack().Undo();
  EXPECT_EQ(Canvas().FindComponent(QStringLiteral("Start_button")), a);
  ExpectAt(a, 10, 10);
  Stack().Undo();
  EXPECT_EQ(a->Name(), QStringLiteral("Shape1"));
  EXPECT_FALSE(Stack().CanUndo());
}

TEST_F(PositionTest, WithThreeObjects_TheNameIsNotApplied_AndATypedLeftMovesAllToOneX) {
  TVEKShape* a = Box("A", TRectF(10, 10, 60, 60));
  TVEKShape* b = Box("B", TRectF(80, 20, 100, 60));
  TVEKShape* c = Box("C", TRectF(120, 30, 200, 60));
  Select({a, b, c});
  Position([&](TFrmPosition& d) {
    // The name box is disabled for several objects, so the text is set past the keyboard to show
    // that the command itself also ignores it.
    d.edName->setText(QStringLiteral("Renamed"));
    TypeInto(d.edLeft, QStringLiteral("5"));
  });
  EXPECT_EQ(a->Name(), QStringLiteral("A"));
  ExpectAt(a, 5, 10);
  ExpectAt(b, 5, 20);
  ExpectAt(c, 5, 30);
  // Setting the left moves the object and does not stretch it: c was 200 - 120 = 80 wide and stays
  // so.
  EXPECT_NEAR(c->Width(), 80, 1e-3);
}

TEST_F(PositionTest, NameOnlyMode_ReadsRenameElement_AndTheOptionsCannotBeUsed) {
  TVEKShape* a = Box("Shape1", TRectF(10, 10, 60, 60));
  Select({a});
  Answer([&](TFrmPosition& d) {
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Rename Element"));
    EXPECT_FALSE(d.pnlPositionOptions->isEnabled());
    EXPECT_FALSE(d.edLeft->Edit()->isEnabled());
    EXPECT_TRUE(d.edName->isEnabled());
    EXPECT_TRUE(d.cbDisplayNone->isEnabled());
    TypeInto(d.edName, QStringLiteral("Logo"));
  });
  // Calls the command directly with the name-only flag, which the menu action used by RunCommand
  // does not pass.
  W->PositionSize(true);
  EXPECT_EQ(a->Name(), QStringLiteral("Logo"));
  EXPECT_EQ(Responder->Modals.back().Title, QStringLiteral("Rename Element"));
}

// ---- Values ----

TEST_F(PositionTest, TypedNumbersAreReadLeniently_AndAWordLeavesTheValue) {
  TVEKShape* a = Box("A", TRectF(10, 10, 60, 60));
  Select({a});
  const struct {
    const char* Typed;
    float Left;
  } rows[] = {{"12,5", 12.5f}, {"12.5", 12.5f}, {"7px", 7}, {"abc", 7}};
  // The rows build on each other: the last one expects 7 because the row before it set 7 and a
  // word must leave that value alone.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Typed);
    Position([&](TFrmPosition& d) { TypeInto(d.edLeft, QString::fromLatin1(row.Typed)); });
    EXPECT_NEAR(a->Position().X, row.Left, 1e-4);
  }
}

TEST_F(PositionTest, AWordIsRefusedWhereItIsTyped_AndWhatReadsAsNoNumberChangesNothing) {
  TVEKShape* a = Box("A", TRectF(10, 20, 60, 60));
  Select({a});
  // Building the objects may already have marked the picture as changed, so the flag is reset and
  // the record count noted to measure the command by itself.
  View->SetAnyChanges(false);
  const int records = Stack().RecordCount();
  Position([&](TFrmPosition& d) {
    TypeInto(d.edLeft, QStringLiteral("abc"));
    // The refused letters never replace the selected old text, so the box still shows the object's
    // own left.
    EXPECT_EQ(d.edLeft->Text(), QStringLiteral("10"));
    // A sign or a point alone is the start of a number, kept while typing, and reads as none.
    TypeInto(d.edTop, QStringLiteral("-"));
    EXPECT_EQ(d.edTop->Text(), QStringLiteral("-"));
    TypeInto(d.edWidth, QStringLiteral("."));
    EXPECT_EQ(d.edWidth->Text(), QStringLiteral("."));
  });
  EXPECT_EQ(a->Position(), TPointF(10, 20));
  EXPECT_FLOAT_EQ(a->Width(), 50);
  EXPECT_EQ(Stack().RecordCount(), records);
  EXPECT_FALSE(View->AnyChanges());
  // Numbers with the unit the prompt shows still read.
  Position([&](TFrmPosition& d) { TypeInto(d.edLeft, QStringLiteral("-12.5px")); });
  EXPECT_FLOAT_EQ(a->Position().X, -12.5f);
}

TEST_F(PositionTest, TheRotationIsFoldedInto0To360_And360Stays) {
  TVEKShape* a = Box("A", TRectF(10, 10, 60, 60));
  Select({a});
  const struct {
    const char* Typed;
    float Angle;
  } rows[] = {{"-90", 270}, {"720", 360}, {"360", 360}, {"-450", 270}, {"45", 45}, {"turn", 12}};  // a word is refused
  // Whole turns are added or taken off until the angle fits: -90 + 360 = 270 and -450 + 720 = 270.
  // The upper end is part of the range, so 720 - 360 stops at 360 and does not become 0.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Typed);
    // Starts each row from 12, an angle no other row expects, so a refused word can be told from a
    // value left by the row before.
    a->SetRotationAngle(12);
    Position([&](TFrmPosition& d) { TypeInto(d.edRotation, QString::fromLatin1(row.Typed)); });
    EXPECT_NEAR(a->RotationAngle(), row.Angle, 1e-3);
  }
}

TEST_F(PositionTest, Widening_ATurnedObject_KeepsItsTurnedTopLeftCorner) {
  TVEKShape* a = Box("A", TRectF(100, 100, 200, 150));
  a->SetRotationAngle(90);
  const TPointF corner = a->LocalToAbsolute(TPointF(0, 0));
  // The object is 100 by 50 and turns about its centre at 150, 125, which puts its own top left
  // corner at 175, 75. At 200 by 50 the centre would be 200, 125 and the corner 225, 25. Bringing
  // it back takes 175 - 225 = -50 across and 75 - 25 = 50 down.
  const TPointF offset = RotatedResizeOffset(a, 200, 50);
  EXPECT_NEAR(offset.X, -50, 1e-3);
  EXPECT_NEAR(offset.Y, 50, 1e-3);
  // Without a rotation the corner does not move when the size changes, so no correction is due.
  EXPECT_NEAR(RotatedResizeOffset(Box("Flat", TRectF(0, 0, 10, 10)), 40, 40).X, 0, 1e-6);
  Select({a});
  // With the lock on, the height would follow the width to 100 and the offset worked out above
  // would no longer apply.
  TFrmPosition::SetLockRatioState(false);
  Position([&](TFrmPosition& d) { TypeInto(d.edWidth, QStringLiteral("200")); });
  EXPECT_NEAR(a->Width(), 200, 1e-3);
  EXPECT_NEAR(a->Height(), 50, 1e-3);
  // The position before the resize plus the offset: 100 - 50 = 50 and 100 + 50 = 150.
  ExpectAt(a, 50, 150);
  const TPointF after = a->LocalToAbsolute(TPointF(0, 0));
  EXPECT_NEAR(after.X, corner.X, 1e-2);
  EXPECT_NEAR(after.Y, corner.Y, 1e-2);
}

TEST_F(PositionTest, HiddenWhenOffline_IsAddedOnce_AndRemovedWithoutDoubleBlanks) {
  TVEKShape* a = Box("A", TRectF(0, 0, 50, 50));
  TVEKShape* b = Box("B", TRectF(60, 0, 110, 50));
  a->SetHtmlClasses(QStringLiteral("big mvlhideoffline"));
  b->SetHtmlClasses(QStringLiteral("big  red"));
  Select({a, b});
  Position([&](TFrmPosition& d) {
    // One of the two objects lacks the class, so the box starts unticked and the tick has to add
    // it just where it is missing.
    EXPECT_FALSE(d.cbHideOffline->isChecked());
    Tick(d.cbHideOffline);
  });
  EXPECT_EQ(a->HtmlClasses(), QStringLiteral("big mvlhideoffline"));
  // Adding appends after one blank and leaves the double blank that was already in the text.
  EXPECT_EQ(b->HtmlClasses(), QStringLiteral("big  red mvlhideoffline"));
  // Places the class between two others, where cutting out the bare word would leave two blanks
  // side by side.
  b->SetHtmlClasses(QStringLiteral("big mvlhideoffline red"));
  Position([&](TFrmPosition& d) {
    EXPECT_TRUE(d.cbHideOffline->isChecked());
    Tick(d.cbHideOffline);
  });
  EXPECT_EQ(a->HtmlClasses(), QStringLiteral("big"));
  EXPECT_EQ(b->HtmlClasses(), QStringLiteral("big red"));
}

TEST_F(PositionTest, AMemberMoved_RefitsItsGroup) {
  TVEKShape* a = Box("A", TRectF(0, 0, 50, 50));
  TVEKShape* b = Box("B", TRectF(60, 0, 110, 50));
  QList<TVEKObject*> members{a, b};
  Canvas().GroupObjects(members);
  // Grouping replaces the content of the list: the two members go out and the new group is the one
  // entry left.
  ASSERT_EQ(members.size(), 1);
  auto* group = dynamic_cast<TVEKGroup*>(members.first());
  ASSERT_NE(group, nullptr);
  const float width = group->Width();
  Select({b});
  Position([&](TFrmPosition& d) { TypeInto(d.edLeft, QStringLiteral("160")); });
  // The members span 0 to 110 at first and 0 to 210 once b starts at 160, so the group has to grow
  // by 100.
  EXPECT_NEAR(group->Width(), width + 100, 1e-2);
}

TEST_F(PositionTest, CancelAppliesNothing) {
  TVEKShape* a = Box("Shape1", TRectF(10, 10, 60, 60));
  Select({a});
  Answer([&](TFrmPosition& d) {
    TypeInto(d.edName, QStringLiteral("Other"));
    TypeInto(d.edLeft, QStringLiteral("99"));
  }, mr::Cancel);
  RunCommand();
  EXPECT_EQ(a->Name(), QStringLiteral("Shape1"));
  ExpectAt(a, 10, 10);
  EXPECT_FALSE(Stack().CanUndo());
}

TEST_F(PositionTest, AFailureHalfWay_ClosesTheStep_AndUndoRestoresEveryObject) {
  TVEKShape* a = Box("A", TRectF(10, 10, 60, 60));
  // Selected second, so that a has already been moved when this one throws.
  auto* b = Box<TFailingShape>("B", TRectF(80, 20, 100, 60));
  Select({a, b});
  const auto before = Snapshot(Canvas());
  View->SetAnyChanges(false);
  b->Armed = true;
  Position([&](TFrmPosition& d) { TypeInto(d.edLeft, QStringLiteral("5")); });
  // Disarmed before the undo, which moves the shape again and would otherwise throw too.
  b->Armed = false;
  EXPECT_FALSE(Errors.isEmpty());
  // The command does not roll back by itself: a keeps its new left, and the picture counts as
  // changed.
  ExpectAt(a, 5, 10);
  EXPECT_TRUE(View->AnyChanges());
  const auto after = Snapshot(Canvas());
  EXPECT_EQ(Stack().RecordCount(), 2);
  // One undo takes back what was applied before the failure, which works just if the step was
  // closed despite the exception. Redo must then lead to the same half-done state.
  Stack().Undo();
  EXPECT_EQ(Snapshot(Canvas()), before);
  Stack().Redo();
  EXPECT_EQ(Snapshot(Canvas()), after);
}

// ---- On a real display ----

class PositionX11 : public PositionTest {};

// The dialog over a turned object in the window, as a picture to look at.
TEST_F(PositionX11, TheDialogOverATurnedObject) {
  // The picture is grabbed from the screen, so the test is skipped on platforms without a real X11
  // display.
  if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs an X11 display";
  const QString out = ScreenshotFolder(QStringLiteral("position_screenshots"));
  TVEKShape* a = Box("Turned", TRectF(220, 140, 420, 240));
  a->SetShape(new TRectangle());
  a->SetFillType(TVEKCustomShape::TFillType::Color);
  a->SetFillColor(0xFF3A7BD5);
  a->SetRotationAngle(30);
  Select({a});
  W->resize(1100, 720);
  W->show();
  ASSERT_TRUE(WaitExposedFor(*W, 300));
  bool saved = false;
  Answer(
      [&](TFrmPosition& d) {
        // Beside the object, so that both show.
        d.move(W->geometry().topLeft() + QPoint(540, 160));
        WaitExposedFor(d, 300);
        // Grabs the whole screen, since the dialog and the main window are separate windows and
        // grabbing one widget would miss the other.
        saved = W->screen()->grabWindow(0).save(out + QStringLiteral("/position_turned_object.png"));
      },
      mr::Cancel);
  RunCommand();
  EXPECT_TRUE(saved);
}

}  // namespace

namespace zbtest {
namespace {

// The animations panel's "Rename" opens this command in its name-only mode for the element of the line.
TEST_F(PositionTest, TheAnimationsPanelRenamesTheTriggerElement_AndTheTriggersFollow) {
  TVEKShape* a = Box("A", TRectF(10, 10, 60, 60));
  // The animation belongs to A but is triggered by this element, so the rename has to reach the
  // trigger and not the animated object.
  TVEKShape* button = Box("Button1", TRectF(100, 10, 150, 60));
  auto* item = new TVEKAnimationItem;
  item->Kind = TAnimationKind::MoveBy;
  item->Scope = TAnimationScope::Click;
  item->Trigger = QStringLiteral("Button1");
  a->AddAnimationItem(item);
  W->CreateFormatPanels();
  auto* panel = W->findChild<TfrmFormatAni*>(QStringLiteral("frmFormatAni"));
  ASSERT_NE(panel, nullptr);
  panel->Init(View, false, nullptr);
  // The single animation gives two lines. The first one is chosen below, and its Rename goes to
  // the trigger element.
  ASSERT_EQ(panel->lbAnimations->count(), 2);
  panel->lbAnimations->setCurrentRow(0);
  // Runs the menu's popup handler by hand for the current row before the state of its Rename entry
  // is read.
  panel->popAnimationsPopup();
  ASSERT_TRUE(panel->mnuRename->isEnabled());
  Answer([&](TFrmPosition& d) {
    EXPECT_TRUE(d.edName->isEnabled());
    TypeInto(d.edName, QStringLiteral("Start"));
  });
  panel->mnuRename->trigger();
  EXPECT_EQ(Responder->Unanswered, 0);
  EXPECT_EQ(button->Name(), QStringLiteral("Start"));
  EXPECT_EQ(a->AnimationStack().first()->Trigger, QStringLiteral("Start"));
  // Nothing was selected beforehand; the command works on the selection, so the panel has to
  // select the trigger element, and it stays selected.
  EXPECT_EQ(S().Objects(), QList<TVEKObject*>{button});
}

}  // namespace
}  // namespace zbtest
