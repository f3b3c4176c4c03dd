// The add-animation dialog driven with complete events, and what "Add Animation" puts on the elements'
// animation stacks, read back from the stacks.

#include "format_ani_fixture.h"
#include "support/test_support.h"

#include "engine/model/frame.h"
#include "engine/model/group.h"
#include "engine/model/image.h"
#include "engine/model/table.h"

#include <QGroupBox>
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScreen>
#include <QTemporaryFile>
#include <QPushButton>

namespace zbtest {
namespace {

// Drives the add-animation dialog with real widget events, and checks both its own state and the
// items it leaves on the elements' animation stacks. The first group of tests opens the dialog
// directly over the fixture's view and reads its lists, step circles and buttons. The second group
// clicks the panel's add button, while a scripted responder, set up beforehand, works the modal
// dialog that appears. Elements and selection are prepared before the dialog or panel is shown,
// because its starting state is expected to follow from them. One test starts this same program
// again as a child process, to get a smaller screen.
struct TDialogFixture : TAniFixture {
  TFrmInsertAnimation Dialog;
  // With ani null, the tests expect the dialog to start from the view's selection; with an item,
  // from that item's trigger and target. Make and select the elements before this call.
  void Open(const TVEKAnimationItem* ani = nullptr) {
    Dialog.SetImages(Panel->Images());
    Dialog.Init(View.get(), ani);
    TWidgetDriver::ShowActive(&Dialog);
  }
  QListWidget* Elements() { return Dialog.lbAnimatedObjects; }
  QStringList SelectedElementNames() {
    QStringList out;
    for (TVEKObject* o : Dialog.SelectedElements()) out << o->Name();
    return out;
  }
  // The tag is a property's number, not its row, so TypeRow translates it first. The tag must
  // belong to an entry of the list, since item() gives null for a row that does not exist.
  bool Available(int tag) {
    return Dialog.lbAnimationTypes->item(TypeRow(&Dialog, tag))->flags() & Qt::ItemIsEnabled;
  }
};

// On a 1366 × 768 screen the dialog (taller than that) keeps to the screen with its buttons in reach, and can
// be resized. The dialog runs in a process of its own, started with that screen.
TEST(InsertAnimation, OnASmallScreen_TheDialogAndItsButtonsStayOnTheScreen) {
  // Must outlive the child process: the file is removed when this object is destroyed, and the
  // child reads its screen from it.
  QTemporaryFile screens;
  ASSERT_TRUE(screens.open());
  screens.write(R"({"screens": [{"name": "A", "x": 0, "y": 0, "width": 1366, "height": 768, "logicalDpi": 96,
                   "logicalBaseDpi": 96, "dpr": 1}]})");
  // Without the flush the text could still sit in this process's buffer when the child opens the
  // file.
  screens.flush();
  QProcess child;
  QProcessEnvironment env = zbtest::ChildTestEnvironment();
  // Qt picks its platform plugin while the application object is built, so the variable has to be
  // in the child's environment before it starts.
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + screens.fileName());
  child.setProcessEnvironment(env);
  // The filter alone is not enough: the DISABLED_ prefix keeps the test out of ordinary runs, and
  // the second argument lifts that for the child.
  child.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_filter=InsertAnimationSmallScreen.*"), QStringLiteral("--gtest_also_run_disabled_tests")});
  // Waits up to two minutes; a child that failed to start also gives false here.
  ASSERT_TRUE(child.waitForFinished(120000));
  const QByteArray out = child.readAllStandardOutput() + child.readAllStandardError();
  EXPECT_EQ(child.exitCode(), 0) << out.constData();
  // An exit code of 0 is also what a filter matching no test gives, so the count of passed tests
  // proves that the one below really ran.
  EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.constData();
}

// Run only by the test above, in the process it starts.
TEST(InsertAnimationSmallScreen, DISABLED_TheDialogFitsTheScreen) {
  TDialogFixture f;
  f.Open();
  const QRect area = f.Dialog.screen()->availableGeometry();
  // Confirms that the configured screen is in use; on a taller one the checks below would prove
  // nothing.
  ASSERT_EQ(area.height(), 768);
  // The dialog would need more than the screen has.
  ASSERT_GT(f.Dialog.Body()->sizeHint().height(), area.height() - 60);
  // Uses the frame geometry, so the window's title bar and borders have to fit as well, not just
  // its contents.
  EXPECT_TRUE(area.contains(f.Dialog.frameGeometry()));
  for (QPushButton* b : {f.Dialog.btnOK, f.Dialog.btnCancel}) {
    // Each button is checked twice: in global coordinates against the screen, and in the dialog's
    // own against its rectangle. The second check catches a button that is on the screen but cut
    // off by the dialog's edge.
    EXPECT_TRUE(area.contains(QRect(b->mapToGlobal(QPoint(0, 0)), b->size())));
    EXPECT_TRUE(f.Dialog.rect().contains(QRect(b->mapTo(&f.Dialog, QPoint(0, 0)), b->size())));
  }
  // A window of fixed size has equal minimum and maximum sizes, so a difference means it can be
  // resized.
  EXPECT_NE(f.Dialog.minimumSize(), f.Dialog.maximumSize());
}

TEST(InsertAnimation, WithoutALine_OneSelectedObject_AnywhereIsCheckedAndTheObjectSelected) {
  TDialogFixture f;
  f.Box(QStringLiteral("A"));
  TVEKShape* b = f.Box(QStringLiteral("B"));
  f.Select({b});
  f.Open();
  EXPECT_TRUE(f.Dialog.rbHoverRoot->isChecked());
  EXPECT_FALSE(f.Dialog.cbHoverTarget->isEnabled());
  EXPECT_EQ(f.SelectedElementNames(), QStringList{QStringLiteral("B")});
  EXPECT_EQ(f.Dialog.FirstObject(), b);
  // Trigger and elements are complete; no property yet.
  EXPECT_EQ(f.Dialog.circStep1->FillColor(), TFrmInsertAnimation::kCompleteColor);
  EXPECT_EQ(f.Dialog.circStep2->FillColor(), TFrmInsertAnimation::kCompleteColor);
  // Opaque white marks a step that is still incomplete; the add button stays disabled until all
  // three circles have the complete colour.
  EXPECT_EQ(f.Dialog.circStep3->FillColor(), 0xFFFFFFFFu);
  EXPECT_TRUE(f.Dialog.gbProperties->isEnabled());
  EXPECT_FALSE(f.Dialog.btnOK->isEnabled());
  ClickEntry(f.Driver, f.Dialog.lbAnimationTypes, TypeRow(&f.Dialog, 0));
  EXPECT_EQ(f.Dialog.circStep3->FillColor(), TFrmInsertAnimation::kCompleteColor);
  EXPECT_TRUE(f.Dialog.btnOK->isEnabled());
}

TEST(InsertAnimation, ElementsAreListedDepthFirst_IndentedByGroups_FramesLeftOut) {
  TDialogFixture f;
  auto* frame = f.Make<TVEKFrame>(QStringLiteral("Frame1"), TRectF(0, 0, 300, 200));
  frame->SetIsFrame(true);
  f.Make<TVEKShape>(QStringLiteral("InFrame"), TRectF(10, 10, 50, 50), frame);
  auto* group = f.Make<TVEKGroup>(QStringLiteral("Group1"), TRectF(0, 0, 100, 100));
  f.Make<TVEKShape>(QStringLiteral("Member"), TRectF(10, 10, 50, 50), group);
  f.Open();
  QStringList texts;
  for (int r = 0; r < f.Elements()->count(); ++r) texts << f.Elements()->item(r)->text();
  // A frame neither appears nor indents its children, so InFrame starts at the margin, while
  // Member gets three spaces for the one group around it.
  EXPECT_EQ(texts, (QStringList{QStringLiteral("InFrame"), QStringLiteral("Group1"), QStringLiteral("   Member")}));
  // The trigger boxes hold the same entries as the element list; other tests rely on this when
  // they use a list row as a box index.
  EXPECT_EQ(f.Dialog.cbHoverTarget->count(), 3);
  EXPECT_EQ(f.Dialog.cbClickTarget->itemText(2), QStringLiteral("   Member"));
}

// The element and property lists have a current row from the start: reached from the keyboard, they show
// the focus mark on it.
TEST(InsertAnimation, TheListsReachedByKeyboard_Should_ShowTheirFocusMark) {
  TDialogFixture f;
  f.Box(QStringLiteral("A"));
  f.Select({f.Box(QStringLiteral("B"))});
  f.Open();
  for (QListWidget* list : {f.Elements(), f.Dialog.lbAnimationTypes}) {
    SCOPED_TRACE(list->objectName().toStdString());
    ASSERT_TRUE(list->isEnabled());
    ASSERT_NE(list->currentItem(), nullptr);
    const QRect row = list->visualItemRect(list->currentItem());
    // Moves the focus away first, so that the first picture is surely one without the mark, even
    // if the list had the focus when the dialog opened.
    TWidgetDriver::Focus(f.Dialog.btnCancel);
    const QImage unfocused = list->viewport()->grab(row).toImage();
    TWidgetDriver::Focus(list);
    // Had the focus not arrived, the comparison below would fail for the wrong reason.
    ASSERT_TRUE(list->hasFocus());
    const QImage focused = list->viewport()->grab(row).toImage();
    EXPECT_NE(focused, unfocused);
  }
}

TEST(InsertAnimation, AnElementChosenAsMouseOverTrigger_IsAlsoTheAnimatedElement) {
  TDialogFixture f;
  TVEKShape* a = f.Box(QStringLiteral("A"));
  f.Box(QStringLiteral("B"));
  f.Select({a});
  f.Open();
  f.Click(f.Dialog.rbHoverObject);
  EXPECT_TRUE(f.Dialog.cbHoverTarget->isEnabled());
  EXPECT_FALSE(f.Dialog.cbClickTarget->isEnabled());
  // The trigger is incomplete until an element is chosen.
  EXPECT_EQ(f.Dialog.circStep1->FillColor(), 0xFFFFFFFFu);
  EXPECT_FALSE(f.Dialog.gbAnimatedObjects->isEnabled());
  // The row is looked up in the element list and used as the index in the box, as both have the
  // same order. Choosing B also replaces A, which was preselected, as the animated element.
  f.Choose(f.Dialog.cbHoverTarget, EntryOf(f.Elements(), QStringLiteral("B")));
  EXPECT_EQ(f.SelectedElementNames(), QStringList{QStringLiteral("B")});
  EXPECT_EQ(f.Dialog.circStep1->FillColor(), TFrmInsertAnimation::kCompleteColor);
  EXPECT_EQ(f.Dialog.ChosenScope(), TAnimationScope::Hover);
  EXPECT_EQ(f.Dialog.ChosenTrigger(), QStringLiteral("B"));
}

TEST(InsertAnimation, AnAnimationPreselectsItsTriggerAndTarget) {
  TDialogFixture f;
  TVEKShape* a = f.Box(QStringLiteral("A"));
  f.Box(QStringLiteral("B"));
  // The trigger is stored as a lower-case "b" while the element is named "B", so the lookup has to
  // ignore case.
  TVEKAnimationItem* click = TAniFixture::Ani(a, TAnimationKind::MoveBy, TAnimationScope::Click, QStringLiteral("b"));
  click->Target = a;
  f.Open(click);
  EXPECT_TRUE(f.Dialog.rbClickObject->isChecked());
  EXPECT_TRUE(f.Dialog.cbClickTarget->isEnabled());
  EXPECT_EQ(f.Dialog.cbClickTarget->currentText(), QStringLiteral("B"));
  // Both boxes are set to the trigger, although only the click one is enabled, so switching the
  // kind of trigger keeps the element.
  EXPECT_EQ(f.Dialog.cbHoverTarget->currentText(), QStringLiteral("B"));
  EXPECT_EQ(f.SelectedElementNames(), QStringList{QStringLiteral("A")});
  // An empty trigger stands for the target itself.
  TDialogFixture g;
  TVEKShape* c = g.Box(QStringLiteral("C"));
  TVEKAnimationItem* self = TAniFixture::Ani(c, TAnimationKind::Show, TAnimationScope::Hover, QString());
  self->Target = c;
  g.Open(self);
  EXPECT_TRUE(g.Dialog.rbHoverObject->isChecked());
  EXPECT_EQ(g.Dialog.cbHoverTarget->currentText(), QStringLiteral("C"));
}

TEST(InsertAnimation, PropertiesFollowTheKindsOfTheSelectedElements) {
  TDialogFixture f;
  auto* text = f.Make<TVEKText>(QStringLiteral("Text1"));
  auto* picture = f.Make<TVEKImage>(QStringLiteral("Pic1"));
  auto* table = f.Make<TVEKTable>(QStringLiteral("Table1"));
  TVEKShape* box = f.Box(QStringLiteral("Box2"));
  f.Select({box});
  f.Open();
  // A shape alone: all three.
  EXPECT_TRUE(f.Available(4) && f.Available(5) && f.Available(6));
  // "Fill Color" chosen first: a picture beside the shape takes it away again.
  ClickEntry(f.Driver, f.Dialog.lbAnimationTypes, TypeRow(&f.Dialog, 4));
  // Makes sure the property was selected, so that the empty list further down shows it was dropped
  // and not merely never chosen.
  ASSERT_EQ(f.Dialog.SelectedPropertyTags(), QList<int>{4});
  // Ctrl adds the picture to the selection; a plain click, as used further down, replaces the
  // selection.
  ClickEntry(f.Driver, f.Elements(), EntryOf(f.Elements(), picture->Name()), Qt::ControlModifier);
  EXPECT_FALSE(f.Available(4));
  EXPECT_TRUE(f.Dialog.SelectedPropertyTags().isEmpty());
  EXPECT_FALSE(f.Dialog.btnOK->isEnabled());
  // A text with a picture: no fill and no text colour, but the outline.
  ClickEntry(f.Driver, f.Elements(), EntryOf(f.Elements(), text->Name()));
  ClickEntry(f.Driver, f.Elements(), EntryOf(f.Elements(), picture->Name()), Qt::ControlModifier);
  EXPECT_EQ(f.SelectedElementNames(), (QStringList{QStringLiteral("Text1"), QStringLiteral("Pic1")}));
  EXPECT_FALSE(f.Available(4));
  EXPECT_FALSE(f.Available(6));
  EXPECT_TRUE(f.Available(5));
  // A table alone: no outline.
  ClickEntry(f.Driver, f.Elements(), EntryOf(f.Elements(), table->Name()));
  EXPECT_FALSE(f.Available(5));
  EXPECT_TRUE(f.Available(6));
  // Nothing selected: all available again, and nothing can be added.
  ClickEntry(f.Driver, f.Elements(), EntryOf(f.Elements(), table->Name()), Qt::ControlModifier);
  EXPECT_TRUE(f.SelectedElementNames().isEmpty());
  EXPECT_TRUE(f.Available(4) && f.Available(5) && f.Available(6));
  EXPECT_FALSE(f.Dialog.gbProperties->isEnabled());
  EXPECT_FALSE(f.Dialog.btnOK->isEnabled());
  EXPECT_EQ(f.Dialog.circStep2->FillColor(), 0xFFFFFFFFu);
}

// ---- Adding through the panel ----

struct TAddFixture : TAniFixture {
  TScriptedResponder Responder;
  // Answers the next dialog: shown, driven by steps, then "Add Animation" when it is enabled.
  void Answer(std::function<void(TFrmInsertAnimation*)> steps) {
    // The lambda runs later, when the modal dialog opens, so steps is copied into it. Lambdas
    // passed as steps may capture by reference, because Add opens the dialog while the test's
    // locals are still alive.
    Responder.AnswerModal([this, steps](QDialog* d) {
      auto* dialog = dynamic_cast<TFrmInsertAnimation*>(d);
      EXPECT_NE(dialog, nullptr);
      // Returning Cancel ends an unexpected modal dialog, so the test fails instead of hanging or
      // using a null pointer.
      if (!dialog) return int(mr::Cancel);
      TWidgetDriver::ShowActive(dialog);
      steps(dialog);
      // Read before the click, so the result reflects the state the steps led to. With the button
      // disabled the answer is Cancel, and the test then finds no new item.
      const bool ok = dialog->btnOK->isEnabled();
      if (ok) Driver.Click(dialog->btnOK);
      return ok ? int(mr::Ok) : int(mr::Cancel);
    });
  }
  // Clicks without a modifier, yet several tags add up: {7, 3} in a later test yields two new
  // items.
  void Properties(TFrmInsertAnimation* d, std::initializer_list<int> tags) {
    for (int tag : tags) ClickEntry(Driver, d->lbAnimationTypes, TypeRow(d, tag));
  }
  // Call Answer first, as this click opens the modal dialog and the responder needs its reply
  // ready.
  void Add() { Driver.Click(Panel->btnAddAnimation); }
};

TEST(AddAnimation, EachPropertyGivesItsKindAndValues) {
  struct TCase {
    int Tag;
    TAnimationKind Kind;
    float Duration, V1, V2;
    Cardinal V3;
  };
  // Duration is 0.3 for tags 0 to 3 and 0 for the colour and visibility kinds. The colours are
  // ARGB, so 0xFFFF0000 is opaque red and 0xFFFFFFFF opaque white.
  const TCase cases[] = {
      {0, TAnimationKind::MoveBy, 0.3f, 10, 10, 0},
      {1, TAnimationKind::ScaleBy, 0.3f, 1.1f, 1.1f, 0},
      {2, TAnimationKind::RotateBy, 0.3f, 45, 0, 0},
      {3, TAnimationKind::Opacity, 0.3f, 1, 0, 0},
      {4, TAnimationKind::FillColor, 0, 1, 0, 0xFFFF0000},
      {5, TAnimationKind::StrokeColor, 0, 1, 1, 0xFFFF0000},
      {6, TAnimationKind::TextColor, 0, 0, 0, 0xFFFFFFFF},
      {7, TAnimationKind::Show, 0, 0, 0, 0},
      {8, TAnimationKind::Hide, 0, 0, 0, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Tag);
    // A new fixture for each case, so the stack size and undo depth of 1 count this addition
    // alone.
    TAddFixture f;
    TVEKShape* a = f.Box(QStringLiteral("A"));
    f.Select({a});
    f.Show();
    f.Answer([&](TFrmInsertAnimation* d) { f.Properties(d, {c.Tag}); });
    f.Add();
    ASSERT_EQ(a->AnimationStack().size(), 1);
    const TVEKAnimationItem& i = *a->AnimationStack().first();
    EXPECT_EQ(i.Kind, c.Kind);
    EXPECT_EQ(i.Scope, TAnimationScope::Hover);
    // "*" goes with the "anywhere" trigger, which the dialog has checked when it opens without an
    // animation line.
    EXPECT_EQ(i.Trigger, QStringLiteral("*"));
    EXPECT_FLOAT_EQ(i.Duration, c.Duration);
    EXPECT_FLOAT_EQ(i.Delay, 0);
    EXPECT_EQ(i.Interpolation, TInterpolationType::Quadratic);
    EXPECT_FLOAT_EQ(i.Value1, c.V1);
    EXPECT_FLOAT_EQ(i.Value2, c.V2);
    // Compared as unsigned, since a colour with full alpha, such as 0xFFFF0000, is above the
    // signed 32-bit range.
    EXPECT_EQ(Cardinal(i.Value3), c.V3);
    EXPECT_TRUE(i.Value4.isEmpty());
    // "Show Element" hides the element at once.
    EXPECT_EQ(a->Display(), c.Tag != 7);
    EXPECT_EQ(f.UndoDepth(), 1);
  }
}

TEST(AddAnimation, AnElementTriggeringItself_StoresAnEmptyTrigger_OthersKeepTheClickTrigger) {
  TAddFixture f;
  TVEKShape* a = f.Box(QStringLiteral("A"));
  TVEKShape* b = f.Box(QStringLiteral("B"));
  f.Select({a});
  f.Show();
  f.Answer([&](TFrmInsertAnimation* d) {
    f.Click(d->rbHoverObject);
    f.Choose(d->cbHoverTarget, EntryOf(d->lbAnimatedObjects, QStringLiteral("A")));
    f.Properties(d, {0});
  });
  f.Add();
  ASSERT_EQ(a->AnimationStack().size(), 1);
  EXPECT_EQ(a->AnimationStack().first()->Trigger, QString());

  f.Answer([&](TFrmInsertAnimation* d) {
    f.Click(d->rbClickObject);
    f.Choose(d->cbClickTarget, EntryOf(d->lbAnimatedObjects, QStringLiteral("A")));
    // Choosing A as the trigger has already selected A, so Ctrl+click makes it A and B, and one
    // pass adds an item to each.
    ClickEntry(f.Driver, d->lbAnimatedObjects, EntryOf(d->lbAnimatedObjects, QStringLiteral("B")), Qt::ControlModifier);
    f.Properties(d, {2});
  });
  f.Add();
  ASSERT_EQ(b->AnimationStack().size(), 1);
  EXPECT_EQ(b->AnimationStack().first()->Scope, TAnimationScope::Click);
  EXPECT_EQ(b->AnimationStack().first()->Trigger, QStringLiteral("A"));
  // In the same pass B stores the name "A" while A stores an empty trigger, since for A the
  // trigger is the element itself. A's stack now has two items, hence last().
  EXPECT_EQ(a->AnimationStack().last()->Trigger, QString());
  EXPECT_EQ(a->AnimationStack().last()->Scope, TAnimationScope::Click);
  EXPECT_EQ(f.Responder.Modals.size(), 2u);
}

TEST(AddAnimation, PositionTwiceWithOneTrigger_KeepsOneItem_SelectedAfterwards) {
  TAddFixture f;
  TVEKShape* a = f.Box(QStringLiteral("A"));
  f.Select({a});
  f.Show();
  for (int n = 0; n < 2; ++n) {
    f.Answer([&](TFrmInsertAnimation* d) {
      // The second time a line is selected: the dialog starts from its animation's trigger.
      f.Properties(d, {0});
    });
    f.Add();
  }
  // The second Position item with the same trigger and scope does not pile up beside the first,
  // yet the undo depth below still counts both additions.
  ASSERT_EQ(a->AnimationStack().size(), 1);
  const QList<int> rows = f.SelectedRows();
  ASSERT_EQ(rows.size(), 1);
  // Compares pointers: the selected line must stand for the very item on the stack, not for an
  // equal one.
  EXPECT_EQ(f.Panel->Lines()[rows.first()].Item, a->AnimationStack().first());
  EXPECT_EQ(f.UndoDepth(), 2);
}

TEST(AddAnimation, ANewItemTakesTheTimingOfTheElementsItemsWithItsTriggerAndScope_InOneStep) {
  TAddFixture f;
  TVEKShape* a = f.Box(QStringLiteral("A"));
  // A decoy: it comes first and shares the "*" trigger, but its scope is Click. Copying from it
  // would give a duration of 2 and a delay of 1.5 instead of 1.2 and 0.4.
  TVEKAnimationItem* other = TAniFixture::Ani(a, TAnimationKind::MoveBy, TAnimationScope::Click, QStringLiteral("*"), 2, 1.5f);
  other->Interpolation = TInterpolationType::Linear;
  TVEKAnimationItem* same = TAniFixture::Ani(a, TAnimationKind::RotateBy, TAnimationScope::Hover, QStringLiteral("*"), 1.2f, 0.4f);
  // Linear differs from the Quadratic that a new item otherwise gets, so finding it on the new
  // items shows it was copied.
  same->Interpolation = TInterpolationType::Linear;
  f.Select({a});
  f.Show();
  // The line of the mouse-over animation: the dialog starts from its trigger.
  for (int r = 0; r < f.List()->count(); ++r)
    if (f.Panel->Lines()[r].Item == same) f.ClickRow(r);
  f.Answer([&](TFrmInsertAnimation* d) { f.Properties(d, {7, 3}); });
  f.Add();
  ASSERT_EQ(a->AnimationStack().size(), 4);
  // Skips the two items made above; the two that remain are the ones for tags 7 and 3.
  for (const TVEKAnimationItem* i : a->AnimationStack().mid(2)) {
    EXPECT_FLOAT_EQ(i->Duration, 1.2f);
    EXPECT_FLOAT_EQ(i->Delay, 0.4f);
    EXPECT_EQ(i->Interpolation, TInterpolationType::Linear);
  }
  // Both new lines are selected; one undo step takes both away.
  EXPECT_EQ(f.SelectedRows().size(), 2);
  f.Stack().Undo();
  EXPECT_EQ(a->AnimationStack().size(), 2);
  // "Show Element" (tag 7) had hidden the element on being added, so the undo must bring back its
  // visibility along with the stack.
  EXPECT_TRUE(a->Display());
}

TEST(AddAnimation, CancelChangesNothing_AndTheFocusReturnsToTheList) {
  TAddFixture f;
  TVEKShape* a = f.Box(QStringLiteral("A"));
  f.Select({a});
  f.Show();
  // Answers with a bare result and runs no steps, so the dialog is dismissed untouched.
  f.Responder.AnswerModal(int(mr::Cancel));
  f.Add();
  EXPECT_TRUE(a->AnimationStack().isEmpty());
  // Cancelling must not leave an empty undo step behind either.
  EXPECT_FALSE(f.Stack().CanUndo());
  EXPECT_TRUE(f.List()->hasFocus());
}

}  // namespace
}  // namespace zbtest
