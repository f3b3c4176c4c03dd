// The mouse on the document view: picking, groups, panning, rubber bands, moves with snapping, the
// insertion drag and double clicks, all through complete Qt events on the view's own window.
#include "view_session_support.h"

#include "editor/editing/inplace_test_editor.h"
#include "engine/model/callout.h"
#include "engine/model/curved_text.h"
#include "engine/model/group.h"
#include "engine/model/line.h"
#include "engine/model/text_shape.h"
#include "platform/layout.h"

using zbtest::ExpectBounds;
using zbtest::TViewSession;

namespace {

// ---- Picking ----

TEST(ViewMouse, WholeCanvasView_AClickOnAShapeInAFrameSelectsTheFrame) {
  // The view shows the whole canvas here, where frames are handled as units: the click hits A, but
  // its frame is what gets selected.
  TViewSession s;
  auto* frame = s.Frame("F", TRectF(0, 0, 400, 300));
  s.Box("A", TRectF(100, 100, 200, 200), frame);
  s.Click(s.At(150, 150));
  EXPECT_EQ(s.SelectedNames(), QStringList{"F"});
}

TEST(ViewMouse, FrameShown_AnotherFramesObjectClearsTheSelection_ADoubleClickShowsThatFrame) {
  TViewSession s;
  auto* f1 = s.Frame("F1", TRectF(0, 0, 400, 600));
  auto* f2 = s.Frame("F2", TRectF(400, 0, 800, 600));
  auto* a = s.Box("A", TRectF(100, 100, 200, 200), f1);
  // Its bounds are relative to F2, which starts at x = 400, so on the canvas B covers 500 to 600
  // and the clicks at (550, 150) hit it.
  s.Box("B", TRectF(100, 100, 200, 200), f2);
  ASSERT_EQ(s.Canvas().Frames().size(), 2);
  s.View->SetFrameIndex(0);
  s.Place(1, 0);
  s.Select({a});
  s.Click(s.At(550, 150));
  EXPECT_TRUE(s.Selection().Objects().isEmpty());

  s.Actions.clear();
  s.DoubleClick(s.At(550, 150));
  EXPECT_EQ(s.View->FrameIndex(), 1);
  // Action 22 reports a change of the shown frame, and its first value is the new index: 1 for F2,
  // the second frame.
  EXPECT_TRUE(s.Actions.contains(QStringLiteral("22 1 0"))) << s.Actions.join(", ").toStdString();
}

// Both groups start at (100, 100) on the canvas, so A, B and C lie side by side from x = 100, 200
// and 300. The clicks at x = 150, 250 and 350 hit one each.
TEST(ViewMouse, AClickInAGroupSelectsTheOutermostGroup_ShiftTogglesTheMember) {
  TViewSession s;
  auto* outer = new TVEKGroup(s.View->CNV);
  outer->SetName("Outer");
  outer->SetParent(s.View->CNV);
  outer->SetBounds(100, 100, 300, 200);
  auto* inner = new TVEKGroup(s.View->CNV);
  inner->SetName("Inner");
  inner->SetParent(outer);
  inner->SetBounds(0, 0, 300, 200);
  auto* a = s.Box("A", TRectF(0, 0, 100, 100), inner);
  auto* b = s.Box("B", TRectF(100, 0, 200, 100), inner);
  s.Box("C", TRectF(200, 0, 300, 100), inner);
  (void)a;
  (void)b;
  s.Click(s.At(150, 150));
  EXPECT_EQ(s.SelectedNames(), QStringList{"Outer"});

  // Shift picks the member itself, then adds members of the same parent; a plain click takes the group again.
  s.Click(s.At(150, 150), Qt::ShiftModifier);
  EXPECT_EQ(s.SelectedNames(), QStringList{"A"});
  s.Click(s.At(250, 150), Qt::ShiftModifier);
  EXPECT_EQ(s.SelectedNames(), (QStringList{"A", "B"}));
  s.Click(s.At(350, 150), Qt::ShiftModifier);
  EXPECT_EQ(s.SelectedNames(), (QStringList{"A", "B", "C"}));
  // A click on empty canvas, beyond the group's corner at (400, 300), drops the three members
  // first. The next plain click then starts with nothing selected.
  s.Click(s.At(450, 450));
  s.Click(s.At(250, 150));
  EXPECT_EQ(s.SelectedNames(), QStringList{"Outer"});
}

TEST(ViewMouse, CtrlDragOnAnObjectPansAndKeepsTheSelection) {
  TViewSession s;
  auto* a = s.Box("A", TRectF(100, 100, 200, 200));
  s.Select({a});
  const TPointF before = s.View->CNV->Position();
  // Both ends are worked out before the drag starts. That matters because At gives other pixels
  // for the same canvas point once the canvas has been moved.
  s.Drag(s.At(150, 150), s.At(150, 150) + QPoint(60, 40), Qt::ControlModifier);
  EXPECT_NEAR(s.View->CNV->Position().X - before.X, 60, 0.5);
  EXPECT_NEAR(s.View->CNV->Position().Y - before.Y, 40, 0.5);
  EXPECT_EQ(s.SelectedNames(), QStringList{"A"});
  ExpectBounds(a, TRectF(100, 100, 200, 200));
}

TEST(ViewMouse, SlippyCanvas_ADragPansAndClears_ShiftDragDrawsABand) {
  TViewSession s;
  s.View->SetSlippyCanvas(true);
  s.Place(1, 0);
  auto* a = s.Box("A", TRectF(100, 100, 200, 200));
  s.Select({a});
  const TPointF before = s.View->CNV->Position();
  // The drag starts on empty canvas, since A ends at 200. The canvas follows the pointer by the
  // same number of pixels, and the selection is lost as with a click beside the object.
  s.Drag(s.At(300, 300), s.At(300, 300) + QPoint(-50, 20));
  EXPECT_NEAR(s.View->CNV->Position().X - before.X, -50, 0.5);
  EXPECT_NEAR(s.View->CNV->Position().Y - before.Y, 20, 0.5);
  EXPECT_TRUE(s.Selection().Objects().isEmpty());

  // At now maps through the moved canvas, so the band still surrounds A, with 10 units to spare on
  // each side.
  s.Drag(s.At(90, 90), s.At(210, 210), Qt::ShiftModifier);
  EXPECT_EQ(s.SelectedNames(), QStringList{"A"});
}

// The band is the rectangle drawn: it takes what it covers, edges included, and nothing it only cuts.
TEST(ViewMouse, ABandJustCoveringAnObjectSelectsIt) {
  TViewSession s;
  s.Box("A", TRectF(100, 100, 200, 200));
  s.Box("B", TRectF(300, 100, 400, 200));
  // The band has exactly A's bounds, so touching edges count as covered. The next two differ by
  // one unit on the right: 400 reaches B's edge and takes it, 399 cuts it and takes nothing.
  s.Drag(s.At(100, 100), s.At(200, 200));
  EXPECT_EQ(s.SelectedNames(), QStringList{"A"});
  s.Drag(s.At(250, 90), s.At(400, 210));
  EXPECT_EQ(s.SelectedNames(), QStringList{"B"});
  s.Drag(s.At(250, 90), s.At(399, 210));
  EXPECT_TRUE(s.Selection().Objects().isEmpty());
  s.Drag(s.At(500, 500), s.At(590, 590));
  EXPECT_TRUE(s.Selection().Objects().isEmpty());
  EXPECT_FALSE(s.Selection().DrawingDashRect());
}

TEST(ViewMouse, ABandOnATurnedViewSelectsWhatShowsInsideIt) {
  TViewSession s;
  s.Place(1, 90);
  auto* a = s.Box("A", TRectF(100, 100, 200, 140));
  s.Box("B", TRectF(300, 100, 400, 140));
  // On the screen A stands upright, 40 wide and 100 high.
  const QPoint p1 = s.At(100, 100), p2 = s.At(200, 140);
  // After a quarter turn the canvas corners no longer come out as top left and bottom right, so
  // these are picked by minimum and maximum. The margin of 2 pixels makes the band 44 wide and 104
  // high around an object of 40 by 100.
  const QPoint tl(std::min(p1.x(), p2.x()) - 2, std::min(p1.y(), p2.y()) - 2);
  const QPoint br(std::max(p1.x(), p2.x()) + 2, std::max(p1.y(), p2.y()) + 2);
  EXPECT_LT(br.x() - tl.x(), br.y() - tl.y());
  // Press, move and release are sent one by one, so that the band can be examined while the button
  // is still down.
  s.Driver.Press(s.View.get(), tl);
  s.Driver.Move(s.View.get(), br);
  // The band is upright on the screen while it is drawn.
  EXPECT_NEAR(s.Selection().AbsoluteRotationAngle(), 0, 1e-3);
  s.Driver.Release(s.View.get(), br);
  EXPECT_EQ(s.SelectedNames(), QStringList{"A"});
  (void)a;
}

// ---- Moves ----

TEST(ViewMouse, ShiftMoveSnapsOntoTheNearestCornerWithinThreePixels) {
  struct Case {
    float zoom;
    int pixels;  // how far the drag ends from the nearest corner, in screen pixels
    bool snaps;
  };
  // Two pixels snap and three do not, at both zooms. The limit is therefore measured on the
  // screen: at zoom 2 the same two pixels are just one canvas unit.
  for (const Case c : {Case{1, 2, true}, Case{1, 3, false}, Case{2, 2, true}, Case{2, 3, false}}) {
    SCOPED_TRACE(testing::Message() << "zoom " << c.zoom << " at " << c.pixels);
    TViewSession s;
    s.Canvas().SetSnapOptions(2);
    s.Place(c.zoom, 0);
    auto* a = s.Box("A", TRectF(100, 100, 200, 200));
    s.Box("B", TRectF(300, 300, 400, 400));  // corner (300, 300)
    // The two axes snap on their own. On x this corner at 299 is nearer than B's at 300, while on
    // y B's 300 is the one in reach, so A's corner ends at (299, 300), which belongs to neither
    // box.
    s.Box("C", TRectF(299, 420, 350, 450));  // corner x 299: the nearer one on x
    s.Select({a});
    // A's bottom-right corner (200, 200) goes to c.pixels short of x = 299 and just above y = 300.
    const QPoint from = s.At(150, 150);
    // The pointer holds A by its middle, so the path of the corner is added to the starting pixel.
    // At zoom 2 with 2 pixels, the corner aims at x = 299 - 2 / 2 = 298 and y = 300 - 1 / 2 =
    // 299.5.
    const QPoint to = s.At(TPointF(299 - c.pixels / c.zoom, 300 - 1 / c.zoom)) - s.At(200, 200) + from;
    s.Driver.Press(s.View.get(), from);
    s.Driver.Move(s.View.get(), to, Qt::ShiftModifier);
    if (c.snaps) {
      EXPECT_TRUE(s.Selection().HelperLineV()->Visible());
    }
    s.Driver.Release(s.View.get(), to, Qt::LeftButton, Qt::ShiftModifier);
    // Screen positions are whole pixels, so the distance really moved is read back from them and
    // not taken from the wanted target.
    const TPointF moved = s.CanvasAt(to) - s.CanvasAt(from);
    if (c.snaps) {
      EXPECT_NEAR(a->Position().X + 100, 299, 1e-3);
      EXPECT_NEAR(a->Position().Y + 100, 300, 1e-3);
    } else {
      // Here x must follow the pointer freely. Just x is checked, because y still ends one pixel
      // from 300 and so within reach of a snap.
      EXPECT_NEAR(a->Position().X, 100 + moved.X, 1e-3);
    }
    EXPECT_FALSE(s.Selection().HelperLineV()->Visible());
  }
}

TEST(ViewMouse, FrameEdgesSnapWithinTwentyScreenPixelsAtAnyZoom) {
  for (const float zoom : {0.5f, 2.0f}) {
    // One pixel to either side of the limit of 20. At zoom 0.5 the 19 pixels are 38 canvas units
    // and at zoom 2 they are 9.5, yet both must snap.
    for (const int pixels : {19, 21}) {
      SCOPED_TRACE(testing::Message() << "zoom " << zoom << " at " << pixels);
      TViewSession s;
      s.Canvas().SetSnapOptions(1);
      auto* frame = s.Frame("F", TRectF(0, 0, 800, 600));
      auto* a = s.Box("A", TRectF(300, 300, 400, 400), frame);
      s.View->SetFrameIndex(0);
      s.Place(zoom, 0);
      s.Select({a});
      // A's top-left goes pixels screen pixels right of and below the frame's corner.
      const QPoint from = s.At(350, 350);
      // The way from A's corner to the frame's corner plus the wanted gap, added to the point
      // where the pointer holds A.
      const QPoint to = from + s.At(TPointF(0, 0)) - s.At(300, 300) + QPoint(pixels, pixels);
      s.Drag(from, to, Qt::ShiftModifier, 2);
      if (pixels < 20) {
        ExpectBounds(a, TRectF(0, 0, 100, 100));
      } else {
        // Without a snap A stays about 21 pixels away, which is 42 units at zoom 0.5 and 10.5 at
        // zoom 2. The bound is set at 19 pixels to leave room for rounding.
        EXPECT_GT(a->Position().X, 19.0f / zoom);
        EXPECT_GT(a->Position().Y, 19.0f / zoom);
      }
    }
  }
}

TEST(ViewMouse, APixelPerfectCanvasMovesByWholeUnits) {
  TViewSession s;
  s.Canvas().SetPixelPerfect(true);
  s.Place(4, 0);
  auto* a = s.Box("A", TRectF(100, 100, 150, 150));
  s.Select({a});
  // At zoom 4 the drag is 7 / 4 = 1.75 units across and 10 / 4 = 2.5 down, so neither would be
  // whole without rounding. The last check makes sure that A moved at all, as an unmoved box would
  // also be at whole units.
  s.Drag(s.At(120, 120), s.At(120, 120) + QPoint(7, 10), {}, 3);
  EXPECT_EQ(a->Position().X, std::round(a->Position().X));
  EXPECT_EQ(a->Position().Y, std::round(a->Position().Y));
  EXPECT_GT(a->Position().X, 100);
}

TEST(ViewMouse, APlainMoveIsOneUndoStepAndMarksTheFramesForAnUpdate) {
  TViewSession s;
  auto* a = s.Box("A", TRectF(100, 100, 200, 200));
  const QByteArray first = zbtest::StateOf(a);
  s.Select({a});
  s.Drag(s.At(150, 150), s.At(180, 170));
  ExpectBounds(a, TRectF(130, 120, 230, 220), 0.01);
  EXPECT_FALSE(s.Selection().MovingSelection());
  // One Undo restores the full state and leaves the stack empty, so neither the selecting nor the
  // moves on the way made steps of their own. A is looked up again by name after it.
  s.Stack().Undo();
  EXPECT_EQ(zbtest::StateOf(s.Find("A")), first);
  EXPECT_FALSE(s.Stack().CanUndo());
}

// ---- Insertion ----

TEST(ViewMouse, ANewLineFollowsTheDrag_ByLengthAndAngle) {
  struct Case {
    TPointF to;
    float width;
    float angle;
  };
  // Width and angle come from the drag alone. From (10, 10) to (90, -50) is 80 across and 60 up,
  // so the length is 100 and the angle -36.87 degrees, negative because y runs downwards.
  for (const Case c : {Case{TPointF(110, 10), 100, 0}, Case{TPointF(90, -50), 100, -36.8699f}}) {
    TViewSession s;
    auto* line = new TVEKLine(s.View->CNV);
    line->SetParent(s.View->CNV);
    line->SetSize(50, 2);
    s.Selection().StartInsert(line);
    s.Drag(s.At(10, 10), s.At(c.to));
    EXPECT_NEAR(line->Width(), c.width, 0.01);
    EXPECT_NEAR(line->RotationAngle(), c.angle, 0.01);
    // The release ends the insertion, selects the line and gives it back its full opacity.
    EXPECT_FALSE(s.Selection().IsInserting());
    EXPECT_EQ(s.Selection().Objects(), QList<TVEKObject*>{line});
    EXPECT_FLOAT_EQ(line->Opacity(), 1);
  }
}

TEST(ViewMouse, ACalloutBeingDrawnGetsItsPointerBelow_ShiftMakesItSquare) {
  for (const bool shift : {false, true}) {
    TViewSession s;
    auto* callout = new TVEKCalloutShape(s.View->CNV);
    callout->SetParent(s.View->CNV);
    callout->SetShape(new TRectangle());
    s.Selection().StartInsert(callout);
    const Qt::KeyboardModifiers m = shift ? Qt::ShiftModifier : Qt::NoModifier;
    // The press is sent without Shift, even in the square case. The key counts while the pointer
    // moves and when the button is released.
    s.Driver.Press(s.View.get(), s.At(100, 100));
    s.Driver.Move(s.View.get(), s.At(190, 160), m);
    // While it is drawn it shows at 0.7.
    EXPECT_FLOAT_EQ(callout->Opacity(), 0.7f);
    EXPECT_TRUE(callout->Visible());
    s.Driver.Release(s.View.get(), s.At(190, 160), Qt::LeftButton, m);
    // The drag is 90 by 60, and Shift raises the shorter side to the longer one. The pointer's tip
    // goes to a third of the width and one and a half times the height: (30, 90) for the plain
    // callout and (30, 135) for the square one.
    const float h = shift ? 90 : 60;
    ExpectBounds(callout, TRectF(100, 100, 190, 100 + h), 0.01);
    EXPECT_NEAR(callout->GetPointerPoint(0).X, 30, 0.01);
    EXPECT_NEAR(callout->GetPointerPoint(0).Y, h * 1.5f, 0.01);
  }
}

TEST(ViewMouse, ARightPressDuringAnInsertionKeepsItPending) {
  TViewSession s;
  auto* box = s.Box("New", TRectF(0, 0, 50, 50));
  s.Selection().StartInsert(box);
  // A right click neither places the box nor cancels the insertion. The left drag after it still
  // sets the bounds from its two ends, in place of the 50 by 50 the box came with.
  s.Driver.Click(s.View.get(), s.At(100, 100), Qt::RightButton);
  EXPECT_TRUE(s.Selection().IsInserting());
  s.Drag(s.At(100, 100), s.At(200, 180));
  ExpectBounds(box, TRectF(100, 100, 200, 180), 0.01);
}

// ---- Double clicks ----

TEST(ViewMouse, ADoubleClickOnTheOneSelectedTextOpensItsEditorAtTheClick_NotWithCtrl) {
  // Has to exist before an edit is started. Its log keeps each request for an editor, including
  // the point that was clicked.
  zbtest::TTestEditors editors;
  TViewSession s;
  auto* text = new TVEKText(s.View->CNV);
  text->SetName("T");
  text->SetParent(s.View->CNV);
  text->SetBounds(100, 100, 200, 60);
  s.Select({text});
  s.DoubleClick(s.At(150, 120), Qt::ControlModifier);
  EXPECT_FALSE(s.Selection().IsEditing());
  const QPoint at = s.At(150, 120);
  s.DoubleClick(at);
  ASSERT_TRUE(s.Selection().IsEditing());
  // A single request in the log also proves that the double click with Ctrl asked for none. The
  // click is handed on in the view's pixels, so it is compared with the result of At.
  ASSERT_EQ(editors.Log->Requests.size(), 1);
  EXPECT_NEAR(editors.Log->Requests.first().Click.X, at.x(), 1e-3);
  EXPECT_NEAR(editors.Log->Requests.first().Click.Y, at.y(), 1e-3);
}

TEST(ViewMouse, ADoubleClickOnASelectedFrameShowsIt_OnEmptyCanvasTheWholeCanvas) {
  TViewSession s;
  auto* frame = s.Frame("F", TRectF(100, 100, 400, 300));
  s.Select({frame});
  s.DoubleClick(s.At(200, 200));
  EXPECT_EQ(s.View->FrameIndex(), 0);
  EXPECT_TRUE(s.Actions.contains(QStringLiteral("22 0 0")));
  // Showing the frame also drops it from the selection, so the next double click starts with
  // nothing selected.
  EXPECT_TRUE(s.Selection().Objects().isEmpty());

  s.Actions.clear();
  s.DoubleClick(s.At(600, 500));
  EXPECT_EQ(s.View->FrameIndex(), -1);
  EXPECT_TRUE(s.Actions.contains(QStringLiteral("22 -1 0")));

  // With the frame fixed the shown frame stays.
  s.View->SetFrameIndex(0);
  // Set after the frame has been shown. From then on the same double click that led to the whole
  // canvas before may neither change the index nor report action 22.
  s.View->SetFrameIndexFixed(true);
  s.Actions.clear();
  s.DoubleClick(s.At(600, 500));
  EXPECT_EQ(s.View->FrameIndex(), 0);
  EXPECT_FALSE(s.Actions.contains(QStringLiteral("22 -1 0")));
}

// ---- The format painter ----

TEST(ViewMouse, TheFormatPainterCopiesTheLookInOneStep_SingleEnds_StickyStays) {
  for (const bool sticky : {false, true}) {
    SCOPED_TRACE(sticky ? "sticky" : "single");
    TViewSession s;
    auto* source = s.Box("Source", TRectF(100, 100, 200, 200));
    source->SetOpacity(0.5f);
    source->SetFillColor(0xFF20A040);
    // The source gets another shape than the boxes, so the check below can tell that the painter
    // copies opacity and fill but leaves the target's shape alone.
    source->SetShape(new TEllipse());
    auto* a = s.Box("A", TRectF(300, 100, 400, 200));
    auto* b = s.Box("B", TRectF(500, 100, 600, 200));
    const QByteArray before = zbtest::StateOf(a);
    s.Selection().StartFormatPaint(source, sticky);
    s.Click(s.At(350, 150));
    EXPECT_FLOAT_EQ(a->Opacity(), 0.5f);
    EXPECT_EQ(a->FillColor(), 0xFF20A040u);
    EXPECT_EQ(dynamic_cast<TEllipse*>(a->Shape()), nullptr);
    // After one click the single painter is finished, while the sticky one goes on and could paint
    // the next object.
    EXPECT_EQ(s.Selection().IsFormatPainting(false), sticky);
    s.Stack().Undo();
    // One Undo takes back opacity and fill together. Setting up the boxes made no steps, so the
    // stack is empty again.
    EXPECT_EQ(zbtest::StateOf(s.Find("A")), before);
    EXPECT_FALSE(s.Stack().CanUndo());
    (void)b;
  }
}

}  // namespace

namespace {

// ---- Hover cursors and the right button ----

TEST(ViewMouse, TheHoverCursorTellsWhatAPressWouldDo) {
  // Over a movable object the cursor is 1004; over a locked one it is 0, the same as over empty
  // canvas. A pending mode goes before what lies below the pointer: 1005 for the format painter
  // over A, and -3 while a new object waits to be placed.
  TViewSession s;
  auto* a = s.Box("A", TRectF(100, 100, 200, 200));
  auto* locked = s.Box("Locked", TRectF(300, 100, 400, 200));
  locked->SetLocked(true);
  s.Driver.Move(s.View.get(), s.At(150, 150));
  EXPECT_EQ(s.View->CurrentCursor(), 1004);
  s.Driver.Move(s.View.get(), s.At(350, 150));
  EXPECT_EQ(s.View->CurrentCursor(), 0);
  s.Driver.Move(s.View.get(), s.At(500, 500));
  EXPECT_EQ(s.View->CurrentCursor(), 0);
  s.Selection().StartFormatPaint(a, false);
  s.Driver.Move(s.View.get(), s.At(150, 150));
  EXPECT_EQ(s.View->CurrentCursor(), 1005);
  s.Selection().EndFormatPaint();
  s.Selection().StartInsert(s.Box("New", TRectF(0, 0, 10, 10)));
  s.Driver.Move(s.View.get(), s.At(500, 500));
  EXPECT_EQ(s.View->CurrentCursor(), -3);
}

TEST(ViewMouse, ARightClickAsksForTheMenuWhereItWasReleased) {
  TViewSession s;
  s.Box("A", TRectF(100, 100, 200, 200));
  s.Driver.Click(s.View.get(), QPoint(250, 240), Qt::RightButton);
  // The same action 1 that the menu key asks for, with the pointer's position in the view's
  // pixels. The whole list is compared, so the click may report nothing else.
  EXPECT_EQ(s.Actions, QStringList{"1 250 240"});
}

// A press outside the text being edited ends its edit, applying it, with either way the canvas is dragged:
// the editor's check and cross never stay over a text that is no longer selected.
TEST(ViewMouse, APressOutsideACurvedTextBeingEditedClosesItsEditor) {
  // A press on empty canvas begins a pan on a slippy canvas and a band on a fixed one. Both ways
  // have to close the editor, so each gets its own round.
  for (const bool slippy : {false, true}) {
    SCOPED_TRACE(slippy ? "slippy canvas" : "fixed canvas");
    TViewSession s;
    s.View->SetSlippyCanvas(slippy);
    auto* text = new TVEKCurvedText(s.View->CNV);
    text->SetName("Curved");
    text->SetParent(s.View->CNV);
    text->SetBounds(100, 100, 300, 120);
    text->SetHTML(QStringLiteral("<body><p>along the curve</p></body>"));
    s.Select({text});
    s.Selection().StartEdit(0, 0, TVEKSelection::TEditMode::Default);
    ASSERT_NE(s.Selection().Editor(), nullptr);
    for (const char* ch : {"x", "y"}) s.Driver.Key(Qt::Key_unknown, {}, QString::fromLatin1(ch));
    // The text ends at (400, 220), so this point is well outside it and its editor. The letters
    // typed before must then be found in the stored HTML, which shows that the edit was applied
    // and not dropped.
    s.Click(s.At(650, 500));
    EXPECT_EQ(s.Selection().Editor(), nullptr);
    EXPECT_FALSE(s.Selection().IsEditing());
    EXPECT_TRUE(text->GetHTML().contains(QStringLiteral("xy"))) << text->GetHTML().toStdString();
    TComponent::FlushReleased();
  }
}

}  // namespace
