// The Edit menu's commands on a picture in a real tab: alignment and sequences, centring, fit to frame,
// combine, stacking, grouping, select all and delete; the canvas autosize; undo safety under a failure
// half-way; the animation switch, the text-style shortcuts, the glows, the status line, the custom colours
// and the home page.
#include "tools/editor/main_window.h"
#include "tools/editor/animation_preview.h"
#include "tools/editor/window_test_support.h"

#include "editor/dialogs/color_selection.h"
#include "editor/dialogs/format_object.h"
#include "editor/dialogs/format_ani.h"
#include "editor/dialogs/format_frame.h"
#include "editor/editing/document_view.h"
#include "editor/editing/editing_test_support.h"
#include "editor/editing/inplace_test_editor.h"
#include "editor/editing/selection.h"
#include "editor/editing/undo_stack.h"
#include "editor/shell/build_info.h"
#include "editor/shell/launcher.h"
#include "editor/shell/shell_routines.h"
#include "editor/shell/shell_test_support.h"
#include "editor/shell/tray_icon.h"
#include "editor/shell/userdata.h"
#include "engine/model/animation_item.h"
#include "engine/model/callout.h"
#include "engine/model/canvas.h"
#include "engine/model/group.h"
#include "engine/model/image.h"
#include "engine/model/object_geometry.h"
#include "engine/model/text_shape.h"
#include "platform/animation.h"
#include "platform/clipboard.h"
#include "platform/error_sink.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QToolButton>

#include <cmath>
#include <memory>
#include <stdexcept>

namespace {

using zbtest::Snapshot;

// A shape whose moves, fits and flips fail once armed: the failure half-way through a command.
class TFailingShape : public TVEKShape {
 public:
  using TVEKShape::TVEKShape;
  // Off while Box places the shape, because setting the bounds may reach the overrides below. A
  // test arms it around the one command and disarms it before the undo, which has to move the
  // shape again.
  bool Armed = false;
  // Throws before the base call, so the shape itself stays unchanged when the fit is refused. What
  // the undo has to repair is the objects that the command handled earlier.
  bool FitObjectToFrame(TAlignLayout AAlign) override {
    if (Armed) throw std::runtime_error("fit refused");
    return TVEKShape::FitObjectToFrame(AAlign);
  }
  void Flip(bool Horz, bool Vert, bool ChangeRotation) override {
    if (Armed) throw std::runtime_error("flip refused");
    TVEKShape::Flip(Horz, Vert, ChangeRotation);
  }

 protected:
  // Reaches the commands that only set a position, such as aligning and centring, which call
  // neither the fit nor the flip.
  void DoMatrixChanged() override {
    if (Armed) throw std::runtime_error("move refused");
  }
};

// Builds objects on the first frame of the base fixture's picture, selects them and runs commands
// by action name. The tests then compare positions, the undo stack's record count and a snapshot
// of the canvas with what they were before.
class ArrangeTest : public TEmptyPictureTest {
 protected:
  TVEKSelection& S() { return *View->Selector; }
  TVEKUndoStack& Stack() { return *S().UndoStack(); }
  TVEKCanvas& Canvas() { return *View->CNV; }
  TVEKObject* Frame() { return Canvas().Frames().first(); }

  // The rectangle gives left, top, right and bottom, in the coordinates of the parent, which is
  // the first frame unless another is passed. The name goes through FindUniqueName, so a name
  // still in use on the canvas does not clash.
  template <typename T = TVEKShape>
  T* Box(const QString& name, const TRectF& r, TFmxObject* parent = nullptr) {
    auto* o = new T(View->CNV);
    o->SetParent(parent ? parent : Frame());
    o->SetName(Canvas().FindUniqueName(name));
    o->SetBounds(r.Left, r.Top, r.Width(), r.Height());
    return o;
  }

  // Replaces the selection. The order of the arguments is not necessarily the order of the
  // selection's own list, as the first alignment test shows, so a test must not take its reference
  // object from the order written here.
  void Select(std::initializer_list<TVEKObject*> objects) {
    S().ClearSelection(true);
    for (TVEKObject* o : objects) S().AddOrRemoveObject(o, false);
  }

  // Asks the window's own lookup first and falls back to a search among its child actions. The
  // ASSERT leaves only this helper: after an unknown name the test itself goes on, with a failure
  // recorded.
  void Run(const QString& name) {
    QAction* a = W->Action(name);
    if (!a) a = W->findChild<QAction*>(name);
    ASSERT_NE(a, nullptr) << name.toStdString();
    a->trigger();
  }

  // The window shown and active, the view holding the focus (select all wants a focused control).
  void ShowWithFocus() {
    // The order matters: a widget gets the keyboard focus only when it is visible in the active
    // window, so showing and activating come before setFocus. The events are then processed so
    // that the change has taken place on return.
    W->resize(1000, 700);
    W->show();
    QApplication::setActiveWindow(W);
    View->setFocus();
    QApplication::processEvents();
  }
};

// ---- Align and sequence ----

TEST_F(ArrangeTest, AlignLeftTakesTheFirstSelectedAsReferenceAndUndoesInOneStep) {
  TVEKShape* a = Box("A", TRectF(80, 10, 120, 30));
  TVEKShape* b = Box("B", TRectF(10, 50, 40, 80));
  TVEKShape* c = Box("C", TRectF(30, 90, 60, 100));
  // C is passed first, yet the selection's list begins with A, as the next line checks. A is
  // therefore the reference, and its left edge at 80 is what B and C take.
  Select({c, a, b});
  ASSERT_EQ(S().Objects().first(), a);
  const auto before = Snapshot(Canvas());
  const Integer records = Stack().RecordCount();
  // Building the shapes may have marked the view as changed already; after this reset the flag can
  // only come from the command.
  View->SetAnyChanges(false);
  Run("actAlignLeft");
  ExpectAt(a, 80, 10);
  ExpectAt(b, 80, 50);
  ExpectAt(c, 80, 90);
  EXPECT_TRUE(View->AnyChanges());
  // One undo step is two records, however many objects moved: centring a single object adds two as
  // well. A single Undo takes both back.
  EXPECT_EQ(Stack().RecordCount(), records + 2);
  Stack().Undo();
  EXPECT_EQ(Snapshot(Canvas()), before);
}

// A 40 x 20 at (50, 40) is the reference; B is 30 x 30 at (10, 100); C is 60 x 20 at (120, 10), turned
// by 90 degrees: its position moves, whatever its turned box covers.
TEST_F(ArrangeTest, EveryAlignModeMovesByTheReferenceOrThePreviousObject) {
  struct TRow {
    const char* Action;
    TPointF B, C;
  };
  // A covers 50 to 90 across and 40 to 60 down. Aligned right, B goes to 90 - 30 = 60 and C to 90
  // - 60 = 30. Centred across on 70, B goes to 70 - 15 = 55 and C to 70 - 30 = 40. In the
  // horizontal sequence B starts at A's right edge, 90, and C at B's, 90 + 30 = 120, both on A's
  // top. C counts with its unturned size of 60 x 20 throughout.
  const TRow rows[] = {
      {"actAlignTop", {10, 40}, {120, 40}},
      {"actAlignLeft", {50, 100}, {50, 10}},
      {"actAlignRight", {60, 100}, {30, 10}},
      {"actAlignBottom", {10, 30}, {120, 40}},
      {"actAlignCenterHorz", {55, 100}, {40, 10}},
      {"actAlignCenterVert", {10, 35}, {120, 40}},
      {"actAlignSeqHorz", {90, 40}, {120, 40}},
      {"actAlignSeqVert", {50, 60}, {50, 90}},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Action);
    TVEKShape* a = Box("A", TRectF(50, 40, 90, 60));
    TVEKShape* b = Box("B", TRectF(10, 100, 40, 130));
    TVEKShape* c = Box("C", TRectF(120, 10, 180, 30));
    c->SetRotationAngle(90);
    Select({a, b, c});
    Run(QString::fromLatin1(row.Action));
    ExpectAt(a, 50, 40);
    ExpectAt(b, row.B.X, row.B.Y);
    ExpectAt(c, row.C.X, row.C.Y);
    EXPECT_EQ(c->RotationAngle(), 90);
    // The selection has to let go of the shapes before they are deleted, or it would hold dangling
    // pointers in the next pass.
    S().ClearSelection(true);
    for (TVEKObject* o : {static_cast<TVEKObject*>(a), static_cast<TVEKObject*>(b), static_cast<TVEKObject*>(c)})
      delete o;
  }
}

TEST_F(ArrangeTest, SpacedSequencesShareTheRoomAndKeepTheLastInPlace) {
  // Widths 10, 20 and 30 over a union 100 wide: gaps of 20.
  TVEKShape* a = Box("A", TRectF(0, 10, 10, 20));
  TVEKShape* b = Box("B", TRectF(35, 50, 55, 60));
  TVEKShape* c = Box("C", TRectF(70, 80, 100, 90));
  // The gap is (100 - 10 - 20 - 30) / 2 = 20. B lands at 0 + 10 + 20 = 30 and C at 30 + 20 + 20 =
  // 70, where it already was. The tops all become A's 10.
  Select({a, b, c});
  Run("actAlignSeqHorzSpace");
  ExpectAt(a, 0, 10);
  ExpectAt(b, 30, 10);
  ExpectAt(c, 70, 10);

  // The same along the other axis: heights 10, 20, 30 over 100.
  TVEKShape* d = Box("D", TRectF(10, 0, 20, 10));
  TVEKShape* e = Box("E", TRectF(50, 35, 60, 55));
  TVEKShape* f = Box("F", TRectF(80, 70, 90, 100));
  Select({d, e, f});
  Run("actAlignSeqVertSpace");
  ExpectAt(d, 10, 0);
  ExpectAt(e, 10, 30);
  ExpectAt(f, 10, 70);
}

TEST_F(ArrangeTest, AChildSelectedWithItsGroupNeitherMovesNorServesAsThePrevious) {
  TVEKShape* g1 = Box("G1", TRectF(10, 10, 30, 30));
  TVEKShape* g2 = Box("G2", TRectF(40, 10, 60, 30));
  QList<TVEKObject*> members{g1, g2};
  // GroupObjects changes the list it is given: afterwards its first entry is the new group, no
  // longer G1.
  Canvas().GroupObjects(members);
  TVEKObject* group = members.first();
  TVEKShape* d = Box("D", TRectF(100, 80, 130, 110));
  // Taken in absolute coordinates, because the child's own position is relative to the group and
  // would not show a move of the group.
  const TRectF childBefore = GetAbsoluteObjectRect(g1, false);
  Select({group, g1, d});
  // Makes sure the selection really holds the child beside its group; if selecting had dropped one
  // of them, the rest would prove nothing.
  ASSERT_EQ(S().Objects().size(), 3);
  Run("actAlignSeqHorz");
  const TRectF childAfter = GetAbsoluteObjectRect(g1, false);
  EXPECT_NEAR(childAfter.Left, childBefore.Left, 1e-3);
  EXPECT_NEAR(childAfter.Top, childBefore.Top, 1e-3);
  // The group's right edge, not the child's (which would give 30).
  ExpectAt(d, 60, 10);
}

TEST_F(ArrangeTest, ALockedSelectionIsLeftAloneWithoutAWord) {
  TVEKShape* a = Box("A", TRectF(80, 10, 120, 30));
  TVEKShape* b = Box("B", TRectF(10, 50, 40, 80));
  // One locked member locks the whole selection, as the check after Select shows, so the commands
  // leave no undo record and report no error.
  b->SetLocked(true);
  Select({a, b});
  ASSERT_TRUE(S().SelectionLocked());
  const Integer records = Stack().RecordCount();
  for (const char* name : {"actAlignLeft", "actCenterObjects", "actFlipHorz", "actMoveObjectFront"}) Run(QString::fromLatin1(name));
  ExpectAt(b, 10, 50);
  EXPECT_EQ(Stack().RecordCount(), records);
  EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
}

// ---- Centre and fit ----

TEST_F(ArrangeTest, CentringPutsTheSelectionOnItsParentGroupsCentre) {
  TVEKShape* x = Box("X", TRectF(10, 10, 30, 20));
  // Stretches the group: together X and Y span (10, 10) to (210, 170), which gives the 200 x 160
  // that X is centred in.
  TVEKShape* y = Box("Y", TRectF(110, 90, 210, 170));
  QList<TVEKObject*> members{x, y};
  Canvas().GroupObjects(members);
  TVEKObject* group = members.first();
  ASSERT_EQ(x->ParentControl(), group);
  Select({x});
  Run("actCenterObjects");
  // The group is 200 x 160; X (20 x 10) goes to its centre.
  ExpectAt(x, 100 - 10, 80 - 5);
}

TEST_F(ArrangeTest, CentringOnTheCanvasUsesTheCanvasCentreNotItsCorner) {
  // The parent is the canvas itself and not a frame. The object is 100 x 50, so its top left ends
  // up 50 and 25 short of the canvas centre.
  TVEKShape* o = Box("OnCanvas", TRectF(10, 10, 110, 60), View->CNV);
  Select({o});
  const Integer records = Stack().RecordCount();
  Run("actCenterObjects");
  ExpectAt(o, Canvas().Width() / 2 - 50, Canvas().Height() / 2 - 25);
  EXPECT_EQ(Stack().RecordCount(), records + 2);
}

TEST_F(ArrangeTest, FillPictureFrameFillsTheFrameAndUndoesInOneStep) {
  auto* picture = Box<TVEKImage>("Picture", TRectF(30, 30, 130, 80));
  Select({picture});
  const auto before = Snapshot(Canvas());
  const Integer records = Stack().RecordCount();
  Run("mnuEditArrangeFitFillClient");
  EXPECT_EQ(picture->Position(), TPointF(0, 0));
  EXPECT_NEAR(picture->Width(), Frame()->Width(), 1e-3);
  EXPECT_NEAR(picture->Height(), Frame()->Height(), 1e-3);
  EXPECT_EQ(Stack().RecordCount(), records + 2);
  Stack().Undo();
  EXPECT_EQ(Snapshot(Canvas()), before);
}

// ---- Combine, stacking, grouping ----

TEST_F(ArrangeTest, CombineInEachModeWritesOneStepAndRefreshesTheFindWindow) {
  // The four modes run on fresh shapes in the same window. B overlaps A between (60, 40) and (110,
  // 60), so each mode has a common part to work with.
  for (const char* item : {"mnuEditCombineIntersect", "actShapesCombineUnion", "mnuEditCombineDifference",
                           "actShapesCombineXOR"}) {
    SCOPED_TRACE(item);
    TVEKShape* a = Box("A", TRectF(10, 10, 110, 60));
    a->SetShape(new TRectangle());
    TVEKShape* b = Box("B", TRectF(60, 40, 160, 100));
    b->SetShape(new TRectangle());
    Select({a, b});
    ASSERT_TRUE(S().CanCombineSelection());
    const auto before = Snapshot(Canvas());
    const Integer index = Stack().Index();
    // Counted where the window outlives the loop's locals.
    auto finds = std::make_shared<int>(0);
    W->Options().OnFindWindowUpdate = [finds] { ++*finds; };
    View->SetAnyChanges(false);
    Run(QString::fromLatin1(item));
    // An open group would swallow the records of later commands into this step, so the depth has
    // to be back at 0.
    EXPECT_EQ(Stack().GroupDepth(), 0);
    EXPECT_TRUE(View->AnyChanges());
    EXPECT_EQ(*finds, 1);
    // One undo goes back to the two shapes.
    Stack().Undo();
    // Lets pending releases finish before the canvas is looked at, so that objects dropped by the
    // undo cannot disturb the comparison.
    TComponent::FlushReleased();
    EXPECT_EQ(Stack().Index(), index);
    EXPECT_EQ(Snapshot(Canvas()), before);
    S().ClearSelection(true);
    // The children are collected first, since deleting one changes the list being walked. They are
    // read from the frame and not taken from a and b, which the combine and its undo may have
    // replaced.
    QList<TVEKObject*> left;
    for (TVEKObject* o : ChildObjects(*Frame())) left.append(o);
    qDeleteAll(left);
  }
}

TEST_F(ArrangeTest, FlipStackingGroupAndUngroupMarkTheViewAndRefreshTheFindWindow) {
  TVEKShape* a = Box("A", TRectF(10, 10, 50, 30));
  TVEKShape* b = Box("B", TRectF(60, 10, 90, 30));
  // A third object for the stacking commands to pass. With A and B alone on the frame, bringing
  // both to the front would change nothing.
  Box("C", TRectF(100, 10, 120, 30));
  for (const char* name : {"actFlipHorz", "actFlipVert", "actMoveObjectFront", "actMoveObjectBack",
                           "actMoveObjectForwards", "actMoveObjectBackwards", "actGroupObjects", "actUngroupObjects"}) {
    SCOPED_TRACE(name);
    // Ungroup takes the group the command before made.
    if (qstrcmp(name, "actUngroupObjects") != 0) Select({a, b});
    View->SetAnyChanges(false);
    // Counted where the window outlives the loop's locals.
    auto finds = std::make_shared<int>(0);
    W->Options().OnFindWindowUpdate = [finds] { ++*finds; };
    const Integer records = Stack().RecordCount();
    Run(QString::fromLatin1(name));
    EXPECT_TRUE(View->AnyChanges());
    EXPECT_EQ(*finds, 1);
    EXPECT_EQ(Stack().RecordCount(), records + 2);
  }
  EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
}

TEST_F(ArrangeTest, StackingStepsFollowTheirTags) {
  TVEKShape* a = Box("A", TRectF(10, 10, 50, 30));
  TVEKShape* b = Box("B", TRectF(20, 10, 50, 30));
  TVEKShape* c = Box("C", TRectF(30, 10, 50, 30));
  // Lists the frame's children from the back to the front, so the last name is the object drawn on
  // top.
  auto order = [&] {
    QStringList names;
    for (const TVEKObject* o : ChildObjects(*Frame())) names << o->Name();
    return names.join(QLatin1Char(' '));
  };
  // From "A B C", one step forwards takes A past B only; to the front takes it past C as well.
  Select({a});
  Run("actMoveObjectForwards");
  EXPECT_EQ(order(), "B A C");
  Run("actMoveObjectFront");
  EXPECT_EQ(order(), "B C A");
  Select({c});
  Run("actMoveObjectBack");
  EXPECT_EQ(order(), "C B A");
  Select({a});
  Run("actMoveObjectBackwards");
  EXPECT_EQ(order(), "C A B");
  (void)b;
}

// ---- Select all and delete ----

TEST_F(ArrangeTest, SelectAllTakesTheShownFrameAndAnOpenEditorTakesItInstead) {
  TVEKShape* a = Box("A", TRectF(10, 10, 50, 30));
  TVEKShape* b = Box("B", TRectF(60, 10, 90, 30));
  Box("Outside", TRectF(0, 0, 10, 10), View->CNV);
  ShowWithFocus();
  ASSERT_NE(QApplication::focusWidget(), nullptr);
  Run("actSelectAll");
  // The object placed directly on the canvas is left out, because only the children of the shown
  // frame are taken.
  EXPECT_EQ(S().Objects(), (QList<TVEKObject*>{a, b}));

  // Put in place before StartEdit, so that the edit opens a test editor, whose log then shows the
  // commands it was sent.
  zbtest::TTestEditors editors;
  auto* text = Box<TVEKText>("Text", TRectF(10, 40, 110, 80));
  Select({text});
  S().StartEdit(0, 0, TVEKSelection::TEditMode::Default);
  ASSERT_TRUE(S().IsEditing());
  Run("actSelectAll");
  Run("actSelectDelete");
  // The command states keep the stacking commands off while editing; the handler still routes to the editor.
  W->actMoveObjectFrontExecute(W->Action(QStringLiteral("actMoveObjectFront")));
  // The handler reads the direction from the sender's tag, so a bare action carrying the tag is
  // enough. The log below shows the tag passed on: 2 for the front, -2 for the back.
  QAction toBack;
  SetWidgetTag(&toBack, -2);
  W->popImageEditorMoveClick(&toBack);
  EXPECT_EQ(editors.Log->Calls, (QStringList{"command 4 0", "command 3 0", "command 7 2", "command 7 -2"}));
  // Neither select all nor delete reached the objects: the text is still there and still the only
  // one selected.
  EXPECT_EQ(S().Objects(), (QList<TVEKObject*>{text}));
  S().EndEdit(false);
}

TEST_F(ArrangeTest, SelectAllWithoutAFocusedControlDoesNothing) {
  Box("A", TRectF(10, 10, 50, 30));
  // The window is not shown in this test, so no control can have the focus. The box is there to be
  // selected if the command ignored that.
  ASSERT_EQ(QApplication::focusWidget(), nullptr);
  Run("actSelectAll");
  EXPECT_TRUE(S().Objects().isEmpty());
}

TEST_F(ArrangeTest, DeleteRemovesTheSelectionInOneStep) {
  TVEKShape* a = Box("A", TRectF(10, 10, 50, 30));
  Box("B", TRectF(60, 10, 90, 30));
  Select({a});
  const auto before = Snapshot(Canvas());
  Run("actSelectDelete");
  EXPECT_EQ(Canvas().FindComponent("A"), nullptr);
  Stack().Undo();
  TComponent::FlushReleased();
  EXPECT_EQ(Snapshot(Canvas()), before);
}

// ---- Undo safety ----

TEST_F(ArrangeTest, AFailureHalfWayLeavesAClosedStepThatUndoesToWhatWasBefore) {
  // The failing object is the second of three: the first has changed when it fails.
  for (const char* action : {"actAlignLeft", "actAlignSeqHorzSpace", "actCenterObjects", "mnuEditArrangeFitMove",
                             "mnuEditArrangeFitFillClient", "actFlipHorz", "actAutosize"}) {
    SCOPED_TRACE(action);
    // A starts at -20, outside the frame, so that moving into the frame and autosizing have
    // something to do to it before the armed shape fails.
    TVEKShape* a = Box("A", TRectF(-20, 30, 40, 60));
    auto* failing = Box<TFailingShape>("Failing", TRectF(200, 80, 260, 130));
    TVEKShape* c = Box("C", TRectF(300, 20, 340, 50));
    Select({a, failing, c});
    const auto before = Snapshot(Canvas());
    const TSizeF canvasBefore(Canvas().Width(), Canvas().Height());
    const Integer index = Stack().Index();
    // The list gathers errors over the whole test, and the count below is for this pass alone.
    Errors.clear();
    // Armed only after the selection and the snapshot are made, so that nothing but the command
    // can fail.
    failing->Armed = true;
    Run(QString::fromLatin1(action));
    // The undo may move, fit or flip this shape back, which would throw if it were still armed.
    failing->Armed = false;
    // The exception ends as exactly one reported error; it does not escape through the action into
    // the test.
    EXPECT_EQ(Errors.size(), 1);
    EXPECT_EQ(Stack().GroupDepth(), 0);
    // The same two records as a command that succeeds: the step was closed in spite of the
    // exception, so one Undo returns to the old index.
    ASSERT_EQ(Stack().Index(), index + 2);
    EXPECT_FALSE(Stack().CanRedo());
    Stack().Undo();
    EXPECT_EQ(Stack().Index(), index);
    TComponent::FlushReleased();
    EXPECT_EQ(Snapshot(Canvas()), before);
    // Autosize changes the canvas before or after the objects, so its size is checked on its own
    // as well.
    EXPECT_EQ(Canvas().Width(), canvasBefore.Width);
    EXPECT_EQ(Canvas().Height(), canvasBefore.Height);
    S().ClearSelection(true);
    delete a;
    delete failing;
    delete c;
  }
}

// ---- Autosize ----

TEST_F(ArrangeTest, AutosizeGrowsByTheTurnOfARotationAnimationAndUndoesInOneStep) {
  TVEKShape* r = Box("Rect", TRectF(10, 10, 110, 60));
  r->SetShape(new TRectangle());
  // Without a stroke the extent is the bare 100 x 50 rectangle, which keeps the expected numbers
  // simple.
  r->Stroke()->SetKind(TBrushKind::None);
  r->Stroke()->SetThickness(0);
  auto* turn = new TVEKAnimationItem;
  turn->Kind = TAnimationKind::Rotate;
  turn->Value1 = 45;
  r->AddAnimationItem(turn);
  const auto before = Snapshot(Canvas());
  const TSizeF sizeBefore(Canvas().Width(), Canvas().Height());
  const Integer records = Stack().RecordCount();
  View->SetAnyChanges(false);
  Run("actAutosize");
  // Turned by 45 degrees, a 100 x 50 rectangle is (100 + 50) * cos 45 = 106.066 wide and as high.
  // The unturned shape sits in the middle of that square: (106.066 - 100) / 2 = 3.033 from the
  // left and (106.066 - 50) / 2 = 28.033 from the top.
  EXPECT_NEAR(Canvas().Width(), 106.066, 0.01);
  EXPECT_NEAR(Canvas().Height(), 106.066, 0.01);
  EXPECT_NEAR(Frame()->Width(), 106.066, 0.01);
  EXPECT_NEAR(Frame()->Height(), 106.066, 0.01);
  ExpectAt(Frame(), 0, 0);
  ExpectAt(r, 3.033f, 28.033f, 0.01);
  EXPECT_TRUE(View->AnyChanges());
  EXPECT_EQ(Stack().RecordCount(), records + 2);
  Stack().Undo();
  EXPECT_EQ(Snapshot(Canvas()), before);
  EXPECT_EQ(Canvas().Width(), sizeBefore.Width);
  EXPECT_EQ(Canvas().Height(), sizeBefore.Height);
}

TEST_F(ArrangeTest, AutosizeOfContentThatAlreadyFitsWritesNoStep) {
  TVEKShape* r = Box("Rect", TRectF(0, 0, Frame()->Width(), Frame()->Height()));
  r->SetShape(new TRectangle());
  // Half of a stroke's thickness lies outside the shape, so with one the content would no longer
  // fit the frame exactly.
  r->Stroke()->SetKind(TBrushKind::None);
  r->Stroke()->SetThickness(0);
  const Integer records = Stack().RecordCount();
  Run("actAutosize");
  EXPECT_EQ(Stack().RecordCount(), records);
}

TEST_F(ArrangeTest, AutosizeReachesACalloutsPointerTip) {
  auto* callout = Box<TVEKCalloutShape>("Callout", TRectF(100, 100, 300, 200));
  callout->SetShape(new TRectangle());
  callout->Stroke()->SetKind(TBrushKind::Solid);
  callout->Stroke()->SetThickness(4);
  // The point is relative to the body, so the tip is 40 to the left of the body's left edge.
  callout->SetPointerPoint(0, TPointF(-40, 50));
  Run("actAutosize");
  // From the tip (less half the stroke) to the body's right edge.
  EXPECT_NEAR(Canvas().Width(), 200 + 40 + 2, 0.01);
  // The content now starts at the tip's outer edge, which leaves the body 40 + 2 from the left.
  EXPECT_NEAR(callout->Position().X, 42, 0.01);
}

TEST_F(ArrangeTest, AScaleAnimationGrowsTheExtentByHalfTheSizeOnEachSide) {
  TVEKShape* r = Box("Rect", TRectF(10, 10, 110, 60));
  r->SetShape(new TRectangle());
  r->Stroke()->SetThickness(0);
  auto* grow = new TVEKAnimationItem;
  grow->Kind = TAnimationKind::ScaleBy;
  grow->Value1 = 2;
  grow->Value2 = 2;
  r->AddAnimationItem(grow);
  // Scaling by 2 about the centre adds half the size on each side: 50 left and right of a width of
  // 100, 25 above and below a height of 50.
  const TRectF e = W->GetObjectExtent(r, 0, true);
  EXPECT_NEAR(e.Left, 10 - 50, 1e-3);
  EXPECT_NEAR(e.Top, 10 - 25, 1e-3);
  EXPECT_NEAR(e.Right, 110 + 50, 1e-3);
  EXPECT_NEAR(e.Bottom, 60 + 25, 1e-3);
}

TEST_F(ArrangeTest, AutosizeKeepsAnAlignParentChildsFlagAndSize) {
  TVEKShape* back = Box("Back", TRectF(20, 20, 70, 70));
  back->SetAlignParent(true);
  Box("Other", TRectF(100, 100, 140, 130));
  Run("actAutosize");
  EXPECT_TRUE(back->AlignParent());
  EXPECT_NEAR(back->Width(), 50, 1e-3);
  EXPECT_NEAR(back->Height(), 50, 1e-3);
  // The two shapes together reach from 20 to 140, a width of 120. The limit leaves room above that
  // and fails when the canvas has not shrunk to the content.
  EXPECT_LT(Canvas().Width(), 200);
}

TEST_F(ArrangeTest, ThePicturePanelsSizeChangesResizeTheFrameAsOneStep) {
  // The panel is looked up by name right after this, so it has to be created first.
  W->CreateFormatPanels();
  auto* panel = W->findChild<TfrmFormatFrame*>(QStringLiteral("frmFormatFrame"));
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(bool(panel->OnSizeChanged));
  const Integer records = Stack().RecordCount();
  // Three changes in a row, as when a value is being adjusted, end in one step of two records. The
  // last size, 640 x 480, is the one that stays.
  for (int w : {600, 620, 640}) {
    TRectF r(0, 0, Single(w), 480);
    panel->OnSizeChanged(panel, r);
  }
  EXPECT_EQ(Canvas().Width(), 640);
  EXPECT_EQ(Frame()->Height(), 480);
  EXPECT_EQ(Stack().RecordCount(), records + 2);
}

// ---- The small handlers ----

TEST_F(ArrangeTest, TheAnimationSwitchTogglesItsCheckAndGlow) {
  QAction* animate = W->Action(QStringLiteral("actAnimate"));
  auto* glow = W->findChild<QGraphicsDropShadowEffect*>(QStringLiteral("btnAnimateHighlight"));
  ASSERT_NE(glow, nullptr);
  EXPECT_FALSE(glow->isEnabled());
  W->CreateFormatPanels();
  auto* animations = W->findChild<TfrmFormatAni*>(QStringLiteral("frmFormatAni"));
  auto* picture = W->findChild<TfrmFormatFrame*>(QStringLiteral("frmFormatFrame"));
  ASSERT_TRUE(animations && picture);
  animate->trigger();
  EXPECT_TRUE(animate->isChecked());
  EXPECT_TRUE(W->Animation().AnimationMode());
  EXPECT_TRUE(glow->isEnabled());
  // isHidden tells whether the panel was hidden on its own account. isVisible would be false here
  // either way, because the window around it is not shown.
  EXPECT_FALSE(animations->isHidden());
  EXPECT_TRUE(picture->isHidden());
  animate->trigger();
  EXPECT_FALSE(animate->isChecked());
  EXPECT_FALSE(glow->isEnabled());
  // Nothing selected: the picture panel comes back.
  EXPECT_TRUE(animations->isHidden());
  EXPECT_FALSE(picture->isHidden());
  // Entered by a direct call this time and left through EndAnimationMode, which has to clear the
  // action's check itself. The second EndAnimationMode finds the mode already off and has to
  // change nothing.
  W->Animation().actAnimateExecute();
  W->Animation().EndAnimationMode();
  EXPECT_FALSE(animate->isChecked());
  EXPECT_FALSE(W->Animation().AnimationMode());
  W->Animation().EndAnimationMode();
  EXPECT_FALSE(W->Animation().AnimationMode());
}

TEST_F(ArrangeTest, TheFormatPainterGlowIsOffAtStartAndFollowsItsSwitch) {
  auto* glow = W->findChild<QGraphicsDropShadowEffect*>(QStringLiteral("btnFormatPainterHighlight"));
  ASSERT_NE(glow, nullptr);
  EXPECT_FALSE(glow->isEnabled());
  EXPECT_EQ(glow->color(), QColor(255, 165, 0));
  W->HighlightFormatPainter(true);
  EXPECT_TRUE(glow->isEnabled());
  W->HighlightFormatPainter(false);
  EXPECT_FALSE(glow->isEnabled());
}

TEST_F(ArrangeTest, CtrlBClicksTheBoldButtonOnlyWhileTheTextAreaIsThere) {
  ShowWithFocus();
  auto* panel = W->findChild<TfrmFormatObject*>(QStringLiteral("frmFormatObject"));
  ASSERT_NE(panel, nullptr);
  // The text-style commands are on while something is selected.
  auto* text = Box<TVEKText>("Text", TRectF(10, 10, 110, 50));
  Select({text});
  // Selecting from code is followed by an explicit update, so that the commands are enabled before
  // they are triggered.
  W->UpdateCommandStates(View, TCommandScope::Changed);
  panel->Init(View);
  panel->show();
  panel->pnlTextFormat->setEnabled(true);
  // Reads the format back from the selected text, so the test sees the effect on the object and
  // not just the state of the buttons.
  auto format = [&] {
    TVEKTextFormat f;
    View->Selector->GetTextFormat(f);
    return f;
  };
  Run("actFormatTextBold");
  Run("actFormatTextUnderline");
  EXPECT_TRUE(panel->btnTextBold->isChecked());
  EXPECT_TRUE(panel->btnTextUnderline->isChecked());
  EXPECT_EQ(format().bold, 1);
  EXPECT_EQ(format().underline, 1);
  EXPECT_EQ(format().italic, 0);
  // The text area can be unavailable in two ways, tried one at a time: first disabled in a shown
  // panel, then enabled again in a hidden one. Italic must stay off after both.
  panel->pnlTextFormat->setEnabled(false);
  Run("actFormatTextItalic");
  panel->pnlTextFormat->setEnabled(true);
  panel->hide();
  Run("actFormatTextItalic");
  EXPECT_FALSE(panel->btnTextItalic->isChecked());
  EXPECT_EQ(format().italic, 0);
}

TEST_F(ArrangeTest, TheStatusLineHasABackdropInTheThemesOpposite) {
  auto* label = W->findChild<QLabel*>(QStringLiteral("lbStatus"));
  ASSERT_NE(label, nullptr);
  // The window writes the status line from the selection.
  Select({Box("A", TRectF(0, 0, 10, 10)), Box("B", TRectF(20, 0, 30, 10)), Box("C", TRectF(40, 0, 50, 10))});
  W->UpdateCommandStates(View, TCommandScope::Changed);
  ASSERT_FALSE(label->text().isEmpty());
  // Wider than the text, so that pixel 395 lies beyond the backdrop.
  label->resize(400, 20);
  for (TSystemThemeKind theme : {TSystemThemeKind::Light, TSystemThemeKind::Dark}) {
    Userdata->SetUserTheme(theme);
    const bool dark = theme == TSystemThemeKind::Dark;
    QImage image(label->size(), QImage::Format_ARGB32);
    image.fill(QColor(128, 128, 128));
    // DrawChildren alone leaves out the widget's window background, so the grey stays wherever the
    // label paints nothing itself.
    label->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    // A three-quarter opaque backdrop over grey at the left (dense enough for the text's contrast over any
    // picture), nothing beyond the text.
    const QColor back = image.pixelColor(1, 10);
    // A quarter of the grey shows through: 128 / 4 = 32 over black in the dark theme, and 32 + 255
    // * 3 / 4, about 223, over white in the light one.
    EXPECT_NEAR(back.red(), dark ? 32 : 223, 8);
    EXPECT_EQ(image.pixelColor(395, 10), QColor(128, 128, 128));
    // The text is drawn in the opposite colour somewhere over the backdrop.
    bool text = false;
    for (int x = 0; x < 150 && !text; ++x)
      for (int y = 0; y < 20 && !text; ++y) text = dark ? image.pixelColor(x, y).red() > 200 : image.pixelColor(x, y).red() < 40;
    EXPECT_TRUE(text);
  }
  // With nothing selected the text is empty, and then no backdrop may be painted either: the grey
  // comes back untouched.
  S().ClearSelection(true);
  W->UpdateCommandStates(View, TCommandScope::Changed);
  ASSERT_TRUE(label->text().isEmpty());
  QImage empty(label->size(), QImage::Format_ARGB32);
  empty.fill(QColor(128, 128, 128));
  label->render(&empty, QPoint(), QRegion(), QWidget::DrawChildren);
  EXPECT_EQ(empty.pixelColor(1, 10), QColor(128, 128, 128));
}

TEST_F(ArrangeTest, CustomColoursOfAnotherPickerReachTheSettingsAndTheMainPicker) {
  TFMXColorSelection other(nullptr);
  other.SetCustomColors({0xFF112233, 0xFF445566});
  // The picker that changed is passed in, and its colours are copied to the settings and to the
  // main picker. The lines after this try the main picker's own callback, which has to replace the
  // stored list and not add to it.
  W->CustomColorsChanged(&other);
  EXPECT_EQ(Userdata->CustomColors, (std::vector<TAlphaColor>{0xFF112233, 0xFF445566}));
  EXPECT_EQ(W->ColorSelection()->GetCustomColors(), Userdata->CustomColors);
  W->ColorSelection()->SetCustomColors({0xFF000001});
  ASSERT_TRUE(bool(W->ColorSelection()->OnCustomColorsChanged));
  W->ColorSelection()->OnCustomColorsChanged(W->ColorSelection());
  EXPECT_EQ(Userdata->CustomColors, (std::vector<TAlphaColor>{0xFF000001}));
}

TEST_F(ArrangeTest, HomePageOpensThroughTheLauncher) {
  // Has to exist before the command runs, since it records the launch that the checks below look
  // at.
  TLaunchRecorder launches;
  Run("mnuHelpZorbixWeb");
  ASSERT_EQ(launches.Launches.size(), 1u);
  EXPECT_EQ(launches.Launches[0].Kind, TLaunchRecorder::TLaunch::TKind::Url);
  EXPECT_EQ(launches.Launches[0].Target, ZorbixHomePage());
}

// ---- Looked at under X11 ----

class ArrangeX11 : public ArrangeTest {
 protected:
  // Skips before the base SetUp, so no window is built on another platform, and the test body does
  // not run either.
  void SetUp() override {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs an X11 display";
    ArrangeTest::SetUp();
  }
  static QString ShotDir() {
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/x11/screenshots");
    QDir().mkpath(dir);
    return dir;
  }
};

TEST_F(ArrangeX11, SixObjectsBeforeAndAfterASpacedHorizontalSequence) {
  W->resize(1100, 720);
  W->show();
  QList<TVEKObject*> boxes;
  const Single widths[] = {30, 60, 20, 80, 40, 50};
  Single x = 20;
  for (int i = 0; i < 6; ++i) {
    TVEKShape* b = Box(QStringLiteral("S%1").arg(i), TRectF(x, 40 + 25 * i, x + widths[i], 80 + 25 * i));
    b->SetShape(new TRectangle());
    b->Fill()->SetKind(TBrushKind::Solid);
    // The step is added to the green part, from 0x70 up to 0xE8 for the sixth box, so it does not
    // carry into the red and the boxes stay shades of one colour.
    b->Fill()->SetColor(0xFF3070C0 + 0x1800 * TAlphaColor(i));
    boxes << b;
    // The gaps grow from 10 to 70, so the picture taken before the command shows an uneven row.
    x += widths[i] + 10 + 15 * i;
  }
  S().ClearSelection(true);
  for (TVEKObject* b : boxes) S().AddOrRemoveObject(b, false);
  View->IntoView(nullptr, true, true, true, false);
  QApplication::processEvents();
  EXPECT_TRUE(W->grab().save(ShotDir() + QStringLiteral("/sequence_before.png")));
  // The row spans 20 to 500 and the widths add up to 280, so the five gaps become (480 - 280) / 5
  // = 40. The second box moves from 60 to 90, and the last stays at 450.
  Run("actAlignSeqHorzSpace");
  QApplication::processEvents();
  EXPECT_TRUE(W->grab().save(ShotDir() + QStringLiteral("/sequence_after.png")));
}

TEST_F(ArrangeX11, TheGlowingButtonsAndTheStatusBackdropInBothThemes) {
  W->resize(1100, 720);
  W->show();
  auto* label = W->findChild<QLabel*>(QStringLiteral("lbStatus"));
  Select({Box("Box", TRectF(12.5f, 10, 112.5f, 60.5f))});
  W->UpdateCommandStates(View, TCommandScope::Changed);
  // After the command states, which switch the painter's glow off while nothing is painted.
  W->Animation().HighlightAnimation(true);
  W->HighlightFormatPainter(true);
  for (TSystemThemeKind theme : {TSystemThemeKind::Light, TSystemThemeKind::Dark}) {
    Userdata->SetUserTheme(theme);
    EXPECT_FALSE(label->text().isEmpty());
    // Asks for a repaint, so that the grab after the event round shows the label in the theme just
    // set.
    label->update();
    QApplication::processEvents();
    EXPECT_TRUE(W->grab().save(ShotDir() + (theme == TSystemThemeKind::Dark ? QStringLiteral("/glow_status_dark.png")
                                                                            : QStringLiteral("/glow_status_light.png"))));
  }
}

}  // namespace
