/*
 * Checks how a document view places its canvas and reports to its owner: zoom, centre, rotation,
 * fitting, scroll bars, wheel input and delayed actions. The fixture puts the shared animation
 * ticker on a stepped clock, builds a view and records what its events deliver. Tests then set a
 * placement or send input, let time pass through Advance where something is animated or delayed,
 * and compare the result with numbers worked out from the view area. Positions are mostly checked
 * by mapping a canvas point to form coordinates, which takes in zoom, centre and rotation
 * together. The ticker is shared by the whole process, so the fixture has to hand it back
 * unstepped.
 */
#include "editor/editing/document_view.h"

#include "editor/editing/selection.h"
#include "editor/editing/undo_stack.h"
#include "engine/model/canvas.h"
#include "engine/model/frame.h"
#include "engine/model/text_shape.h"
#include "platform/animation.h"
#include "platform/layout.h"
#include "platform/scroll_bar.h"
#include "platform/stream.h"
#include "platform/string_list.h"
#include "platform/timer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QWheelEvent>

#include <cmath>
#include <memory>

namespace {

// A view of a given form size on the stepped animation clock, with what its events reported.
struct TViewFixture {
  std::unique_ptr<TfrmVIEW> View;
  QStringList Actions;
  QStringList Selections;
  int DrawingChanged = 0;
  int ZoomChanged = 0;

  // The clock is stepped before the view exists, so nothing the view starts can run on real time.
  // The handlers are connected last, which keeps events from the setup calls out of the lists and
  // counters.
  explicit TViewFixture(int w = 1000, int h = 800, bool slippy = true, const QString& undoFile = QString()) {
    TAnimationTicker::Instance().SetStepped(true);
    View.reset(TfrmVIEW::CreateSize(nullptr, 800, 600, 96, undoFile));
    // Exact placements; the rounding of pixel-perfect canvases has a test of its own.
    View->CNV->SetPixelPerfect(false);
    View->SetSlippyCanvas(slippy);
    View->SetBounds(0, 0, w, h);
    View->OnSelectionAction = [this](TComponent*, Word action, const TPoint& data) {
      Actions.append(QStringLiteral("%1 %2 %3").arg(action).arg(data.X).arg(data.Y));
    };
    View->OnSelectionChanged = [this](TComponent* sender, Word scope) {
      Selections.append(QStringLiteral("%1 %2").arg(sender == View.get() ? "view" : "other").arg(scope));
    };
    View->OnDrawingChanged = [this](TComponent*) { ++DrawingChanged; };
    View->OnCanvasZoomChanged = [this](TComponent*) { ++ZoomChanged; };
  }
  ~TViewFixture() {
    // The view goes first, while the clock is still stepped and the lists its handlers write to
    // still exist. Left to member order, View would be destroyed after them, being declared before
    // them.
    View.reset();
    TAnimationTicker::Instance().SetStepped(false);
  }

  TVEKCanvas& Canvas() { return *View->CNV; }
  // The canvas owns the shape even when another object is its parent; a given parent also becomes
  // the origin of the bounds.
  TVEKShape* Box(const QString& name, const TRectF& r, TFmxObject* parent = nullptr) {
    auto* o = new TVEKShape(View->CNV);
    o->SetName(name);
    o->SetParent(parent ? parent : View->CNV);
    o->SetBounds(r.Left, r.Top, r.Width(), r.Height());
    return o;
  }
  TVEKFrame* Frame(const QString& name, const TRectF& r, TFmxObject* parent = nullptr) {
    auto* f = new TVEKFrame(View->CNV);
    f->SetName(name);
    f->SetParent(parent ? parent : View->CNV);
    f->SetBounds(r.Left, r.Top, r.Width(), r.Height());
    f->SetIsFrame(true);
    return f;
  }
  // Where a canvas point is shown, in the form's coordinates.
  TPointF Shown(const TPointF& canvasPoint) const { return View->CNV->LocalToAbsolute(canvasPoint); }
  // Animations and delays progress only through this call, so a test can stop at an exact moment
  // within them.
  void Advance(float seconds) { TAnimationTicker::Instance().AdvanceBy(seconds, 0.01f); }
};

void ExpectPointNear(const TPointF& got, const TPointF& expected, float tol = 0.01f) {
  EXPECT_NEAR(got.X, expected.X, tol);
  EXPECT_NEAR(got.Y, expected.Y, tol);
}

}  // namespace

// ---- Construction and document state ----

TEST(DocumentView, CreateSize_GivesACanvasOfThatSizeAndNoChanges) {
  TViewFixture f;
  EXPECT_FLOAT_EQ(f.Canvas().Width(), 800);
  EXPECT_FLOAT_EQ(f.Canvas().Height(), 600);
  // The fixture has already set pixel-perfect, the slippy canvas and the bounds by now; none of
  // these may count as a change to the document.
  EXPECT_FALSE(f.View->AnyChanges());
  EXPECT_EQ(f.View->FrameIndex(), -1);
  EXPECT_TRUE(f.View->MouseRotate());
  EXPECT_FALSE(f.View->AutoZoom());
  EXPECT_EQ(f.View->Selector->UndoStack(), nullptr);
  EXPECT_EQ(f.DrawingChanged, 0);
}

TEST(DocumentView, CreateSize_WithAnUndoFile_RecordsIntoIt) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("undo.bin"));
  TViewFixture f(1000, 800, true, file);
  ASSERT_NE(f.View->Selector->UndoStack(), nullptr);
  EXPECT_EQ(f.View->Selector->UndoStack()->FileName(), file);
}

TEST(DocumentView, Filename_MakesTheLastPathElementTheTitle) {
  TViewFixture f;
  f.View->SetFilename(QStringLiteral("/home/someone/pictures/Shot 12.final.zorbx"));
  EXPECT_EQ(f.View->windowTitle(), QStringLiteral("Shot 12.final.zorbx"));
  EXPECT_EQ(f.View->Filename(), QStringLiteral("/home/someone/pictures/Shot 12.final.zorbx"));
}

TEST(DocumentView, Filestream_SetToNothing_FreesTheStreamAndClearsReadonly) {
  TViewFixture f;
  bool freed = false;
  // The destructor reports through the flag, because the view takes ownership of the stream and
  // the test keeps no other way to see it freed.
  struct TWatchedStream : TMemoryStream {
    bool* Freed;
    explicit TWatchedStream(bool* freed) : Freed(freed) {}
    ~TWatchedStream() override { *Freed = true; }
  };
  f.View->SetFilestream(std::make_unique<TWatchedStream>(&freed));
  f.View->SetFileReadonly(true);
  f.View->SetFilestream(nullptr);
  EXPECT_TRUE(freed);
  EXPECT_FALSE(f.View->FileReadonly());
  EXPECT_EQ(f.View->Filestream(), nullptr);
}

TEST(DocumentView, AnyChanges_TrueFiresTheEventFalseDoesNot) {
  TViewFixture f;
  f.View->SetAnyChanges(true);
  EXPECT_EQ(f.DrawingChanged, 1);
  f.View->SetAnyChanges(false);
  EXPECT_EQ(f.DrawingChanged, 1);
  EXPECT_FALSE(f.View->AnyChanges());
}

TEST(DocumentView, AnEditDuringAViewAnimation_StillMarksTheDocumentChanged) {
  TViewFixture f;
  TVEKShape* box = f.Box("Box", TRectF(100, 100, 300, 200));
  f.View->IntoView(box, true, true, true, true);
  ASSERT_TRUE(f.View->Animating());
  // The counter restarts here so that only the edit is counted, not an event raised by starting
  // the animation.
  f.DrawingChanged = 0;
  f.View->Selector->DoDrawingChanged();
  EXPECT_TRUE(f.View->AnyChanges());
  EXPECT_GE(f.DrawingChanged, 1);
  f.View->SetAnyChanges(false);
  f.View->SetAnyChanges(true);
  EXPECT_TRUE(f.View->AnyChanges());
  f.Advance(1);
  EXPECT_FALSE(f.View->Animating());
}

// ---- Actions ----

TEST(DocumentView, TwoDelayedUpdates_GiveOneFramesActionASecondAfterTheLast) {
  // The second request restarts the wait. At 1.19 s the first request's second is long over, yet
  // nothing has been sent; at 1.21 s, just over a second after the second request, one action
  // arrives. The last two seconds show that it does not repeat.
  TViewFixture f;
  f.View->SelectionDelayedUpdate();
  f.Advance(0.2f);
  f.View->SelectionDelayedUpdate();
  f.Advance(0.99f);
  EXPECT_TRUE(f.Actions.isEmpty());
  f.Advance(0.02f);
  EXPECT_EQ(f.Actions, QStringList{QStringLiteral("21 0 0")});
  f.Advance(2);
  EXPECT_EQ(f.Actions.size(), 1);
}

TEST(DocumentView, DeferredFramesAction_CarriesTheLastRequestsY) {
  // For action 21 an X of 1 asks for a delay and an X of 0 goes out at once. The direct request
  // with Y 5 neither cancels the waiting one nor changes its Y, so the delayed action still
  // arrives as 0 1, with its X turned to 0.
  TViewFixture f;
  f.View->DoSelectionAction(f.View->Selector, 21, TPoint(1, 1));
  f.View->DoSelectionAction(f.View->Selector, 21, TPoint(1, 0));
  f.View->DoSelectionAction(f.View->Selector, 21, TPoint(1, 1));
  f.View->DoSelectionAction(f.View->Selector, 21, TPoint(0, 5));
  EXPECT_EQ(f.Actions, QStringList{QStringLiteral("21 0 5")});
  f.Advance(1.1f);
  EXPECT_EQ(f.Actions, (QStringList{QStringLiteral("21 0 5"), QStringLiteral("21 0 1")}));
}

TEST(DocumentView, SelectionActions_OthersPassOnWithTheirSender) {
  TViewFixture f;
  TComponent* sender = nullptr;
  f.View->OnSelectionAction = [&](TComponent* s, Word, const TPoint&) { sender = s; };
  // Action 20 arrives with the selector as its sender, while action 23 arrives with the view in
  // its place. A handler therefore cannot take the sender for the selector in every case.
  f.View->DoSelectionAction(f.View->Selector, 20, TPoint(1, 1));
  EXPECT_EQ(sender, f.View->Selector);
  f.View->DoSelectionAction(f.View->Selector, 23, TPoint(0, 0));
  EXPECT_EQ(sender, f.View.get());
}

TEST(DocumentView, SelectionActions_AFailingHandlerIsDropped) {
  TViewFixture f;
  f.View->OnSelectionAction = [](TComponent*, Word, const TPoint&) { throw std::runtime_error("handler"); };
  EXPECT_NO_THROW(f.View->DoSelectionAction(f.View->Selector, 20, TPoint(0, 0)));
}

// ---- Zoom, centre and rotation ----

TEST(DocumentViewZoom, ZoomOutsideTheLimits) {
  TViewFixture f;
  // The two setters treat a bad zoom differently. SetZoom ignores 12 and stays at 2, while
  // SetCanvas takes the nearest limit, 10 at the top and 0.02 at the bottom.
  f.View->SetZoom(2, 0);
  f.View->SetZoom(12, 0);
  EXPECT_FLOAT_EQ(f.View->GetZoom(), 2);
  f.View->SetCanvas(12, 0, f.View->GetCenter(), 0);
  EXPECT_FLOAT_EQ(f.View->GetZoom(), 10);
  f.View->SetCanvas(0.001f, 0, f.View->GetCenter(), 0);
  EXPECT_FLOAT_EQ(f.View->GetZoom(), 0.02f);
}

TEST(DocumentViewZoom, SetCanvas_PlacesTheCentreAtTheMiddleOfTheViewArea) {
  TViewFixture f;
  // The view area is 1000 by 800, so its middle is (500, 400). A point 10 units right of the
  // centre shows 20 pixels further right at zoom 2.
  f.View->SetCanvas(2, 0, TPointF(300, 200), 0);
  ExpectPointNear(f.View->GetCenter(), TPointF(300, 200));
  ExpectPointNear(f.Shown(TPointF(300, 200)), TPointF(500, 400));
  ExpectPointNear(f.Shown(TPointF(310, 200)), TPointF(520, 400));
  EXPECT_GE(f.ZoomChanged, 1);
}

TEST(DocumentViewZoom, Rotation_AnimatesTheShortWayAndKeepsTheAngle) {
  TViewFixture f;
  // From 350 to 10 the short way is 20 degrees forward, not 340 back. Half the time gives 360, and
  // the end stays at 370 instead of being brought back to 10, so callers must expect angles beyond
  // a full turn.
  f.View->CanvasHost->SetRotationAngle(350);
  f.View->SetRotation(10, 0.3f);
  f.Advance(0.15f);
  EXPECT_NEAR(f.View->GetRotation(), 360, 0.5);
  f.Advance(0.2f);
  EXPECT_FLOAT_EQ(f.View->GetRotation(), 370);
}

TEST(DocumentViewZoom, ZoomAnimation_FollowsTheSinusoidalInOutCurve) {
  TViewFixture f;
  f.View->SetZoom(1, 0);
  f.View->SetZoom(3, 0.3f);
  f.Advance(0.075f);
  // The quarter point is what tells the curve: a straight line would be at 1.5 there, the
  // sinusoidal one at about 1.29. At half time both give 2.
  const double quarter = 1 + 2 * Interpolation::Normalized(0.075, 0.3, TInterpolationType::Sinusoidal,
                                                            TAnimationType::InOut);
  EXPECT_NEAR(f.View->GetZoom(), quarter, 1e-3);
  f.Advance(0.075f);
  EXPECT_NEAR(f.View->GetZoom(), 2, 1e-3);
  f.Advance(0.2f);
  EXPECT_FLOAT_EQ(f.View->GetZoom(), 3);
}

TEST(DocumentViewZoom, ZoomSteps) {
  struct Case {
    float from;
    bool increase;
    float expected;
  };
  // The step depends on the zoom and the direction: 0.02 below 1 and when leaving 1 downwards, 0.1
  // above it and when leaving 1 upwards. The last two cases would overshoot to 0.09 and 10.05 and
  // are held at 0.1 and 10.
  const Case cases[] = {{1.0f, true, 1.1f}, {1.0f, false, 0.98f}, {0.5f, true, 0.52f}, {2.0f, false, 1.9f},
                        {0.11f, false, 0.1f}, {9.95f, true, 10.0f}};
  for (const Case& c : cases) {
    TViewFixture f;
    f.View->SetZoom(c.from, 0);
    f.View->ChangeZoom(c.increase, TPointF(0, 0), 0);
    EXPECT_NEAR(f.View->GetZoom(), c.expected, 1e-5) << c.from << (c.increase ? " in" : " out");
  }
}

TEST(DocumentViewZoom, ChangeZoom_KeepsTheOffsetPointInPlace) {
  TViewFixture f;
  f.View->SetCanvas(1, 0, TPointF(400, 300), 0);
  const TPointF before = f.Shown(TPointF(500, 350));
  // The point (500, 350) lies (100, 50) from the centre. To hold it still at zoom 1.1 the centre
  // has to move to about (409.1, 304.5), since 500 - 100 / 1.1 = 409.1.
  f.View->ChangeZoom(true, TPointF(100, 50), 0);
  ExpectPointNear(f.Shown(TPointF(500, 350)), before, 0.05f);
}

TEST(DocumentViewZoom, ZoomOutFloors_AfterFittingTheCanvasOrAnObject) {
  TViewFixture f;
  // The content is 1000 x 500 in a view area of 1000 x 800: fitted at 0.8 times 1.0, then wanted 0.6.
  f.Box("Wide", TRectF(0, 0, 1000 / 0.75f, 500 / 0.75f));
  f.View->IntoView(nullptr, true, true, true, false);
  EXPECT_NEAR(f.View->GetZoom(), 0.6, 1e-4);
  EXPECT_NEAR(f.View->CanvasMinZoom(), 0.3, 1e-4);
  // Steps of 0.02 reach 0.3 after 15 rounds; the other 15 push against the floor.
  for (int i = 0; i < 30; ++i) f.View->ChangeZoom(false, TPointF(0, 0), 0);
  EXPECT_NEAR(f.View->GetZoom(), 0.3, 1e-4);

  TVEKShape* small = f.Box("Small", TRectF(0, 0, 100, 50));
  f.View->IntoView(small, true, true, true, false);
  EXPECT_NEAR(f.View->CanvasMinZoom(), 0.1, 1e-6);
  // The small box is fitted at 1000 / 100 * 0.92 = 9.2. Going down takes about 80 steps of 0.1 and
  // then 45 of 0.02, so 500 rounds are more than enough to reach the floor.
  for (int i = 0; i < 500; ++i) f.View->ChangeZoom(false, TPointF(0, 0), 0);
  EXPECT_NEAR(f.View->GetZoom(), 0.1, 1e-4);
}

TEST(DocumentViewZoom, FitZoom_OfNothingKeepsTheZoom) {
  TViewFixture f;
  f.View->SetZoom(1.5f, 0);
  // A width or height of zero would mean a division by zero, so the present zoom is the answer,
  // with or without a margin.
  EXPECT_FLOAT_EQ(f.View->FitZoom(0, 100, 0), 1.5f);
  EXPECT_FLOAT_EQ(f.View->FitZoom(100, 0, 0.1f), 1.5f);
  f.Box("Content", TRectF(0, 0, 400, 300));
  f.View->SetBounds(0, 0, 0, 0);
  EXPECT_FLOAT_EQ(f.View->FitZoom(100, 100, 0), 1.5f);
  // A fit into no view area keeps the zoom as it is, the margin factor not applied.
  f.View->IntoView(nullptr, true, false, false, false);
  EXPECT_FLOAT_EQ(f.View->GetZoom(), 1.5f);
  // A fit into an empty view must not leave an infinite or undefined centre, which later
  // placements would carry on.
  EXPECT_TRUE(std::isfinite(f.View->GetCenter().X));
}

TEST(DocumentViewZoom, PixelPerfect_RoundsTheCentreAndThePosition) {
  TViewFixture f;
  f.View->CNV->SetPixelPerfect(true);
  // The centre is rounded to whole units first, a half going to the even number: 100.4 gives 100
  // and 50.5 gives 50. The position follows from that, -100 * 1.5 = -150 and -50 * 1.5 = -75.
  f.View->SetCanvas(1.5f, 0, TPointF(100.4f, 50.5f), 0);
  ExpectPointNear(f.View->CNV->Position(), TPointF(-150, -75));
  ExpectPointNear(f.View->GetCenter(), TPointF(100, 50));
}

TEST(DocumentViewZoom, IsInView_AtEightyPercentOfTheViewArea) {
  TViewFixture f;  // a view area 1000 wide
  TVEKShape* o = f.Box("Wide", TRectF(0, 0, 500, 100));
  // At zoom 1.5 the object is 750 pixels wide, within the 800 that count as in view; at 1.7 it is
  // 850 and too wide, though still narrower than the view area.
  f.View->SetZoom(1.5f, 0);
  EXPECT_TRUE(f.View->IsInView(o));
  f.View->SetZoom(1.7f, 0);
  EXPECT_FALSE(f.View->IsInView(o));
}

TEST(DocumentViewZoom, IntoView_AnimatedOntoTheCurrentPlacement_StartsNothing) {
  TViewFixture f;
  TVEKShape* o = f.Box("Box", TRectF(100, 100, 300, 200));
  // The first call places the view without animation, so the second finds nothing left to move.
  // The ticker must be empty as well, or an idle animation would keep running.
  f.View->IntoView(o, true, true, true, false);
  f.View->IntoView(o, true, true, true, true);
  EXPECT_FALSE(f.View->Animating());
  EXPECT_EQ(TAnimationTicker::Instance().Count(), 0);
}

TEST(DocumentViewZoom, IntoView_AnObject_CentresAndFitsIt) {
  TViewFixture f;
  TVEKShape* o = f.Box("Box", TRectF(100, 100, 300, 200));
  f.View->IntoView(o, true, true, true, true);
  EXPECT_TRUE(f.View->Animating());
  f.Advance(0.6f);
  EXPECT_FALSE(f.View->Animating());
  EXPECT_TRUE(f.View->AutoZoom());
  // 200 x 100 in 1000 x 800: the width limits, 1000 / 200 * 0.92.
  EXPECT_NEAR(f.View->GetZoom(), 4.6, 1e-3);
  ExpectPointNear(f.View->GetCenter(), TPointF(200, 150), 0.01f);
}

TEST(DocumentViewZoom, AutoZoom_KeepsTheShownFrameFittedUntilAZoomStep) {
  TViewFixture f;
  f.Frame("Slide1", TRectF(0, 0, 400, 300));
  f.View->SetFrameIndex(0);
  f.View->IntoView(f.Canvas().Frames()[0], true, true, true, false);
  EXPECT_NEAR(f.View->GetZoom(), 1000 / 400.0 * 0.92, 1e-3);
  // Each resize fits the frame again by its tighter side: the width at 500 by 800, giving 1.25 *
  // 0.92, and the height at 1000 by 300, giving 1 * 0.92. A zoom step by the user ends this, so
  // the last resize leaves the zoom alone.
  f.View->SetBounds(0, 0, 500, 800);
  EXPECT_NEAR(f.View->GetZoom(), 500 / 400.0 * 0.92, 1e-3);
  f.View->SetBounds(0, 0, 1000, 300);
  EXPECT_NEAR(f.View->GetZoom(), 300 / 300.0 * 0.92, 1e-3);
  f.View->ChangeZoom(true, TPointF(0, 0), 0);
  const Single stepped = f.View->GetZoom();
  f.View->SetBounds(0, 0, 1000, 800);
  EXPECT_FLOAT_EQ(f.View->GetZoom(), stepped);
}

// ---- Scroll bars and the wheel ----

TEST(DocumentViewScroll, BarsCoverTheContentAndAFifthOnEachSide) {
  TViewFixture f(1018, 818, false);  // a view area of 1000 x 800 beside the bars
  ASSERT_FLOAT_EQ(f.View->View->Width(), 1000);
  ASSERT_FLOAT_EQ(f.View->View->Height(), 800);
  f.Box("Content", TRectF(0, 0, 2000, 1000));
  f.View->SetCanvas(1, 0, TPointF(1000, 500), 0);
  // The content runs from -500 to 1500 in the view area, grown by 400 on each side.
  EXPECT_FLOAT_EQ(f.View->HScroll->Max(), 2800);
  EXPECT_FLOAT_EQ(f.View->HScroll->ViewportSize(), 1000);
  EXPECT_FLOAT_EQ(f.View->HScroll->Value(), 900);
  // The content runs from -100 to 900 down the view area, and a fifth of its height is 200. The
  // bar covers -300 to 1100, 1400 in all, and the view's top edge lies 300 into it.
  EXPECT_FLOAT_EQ(f.View->VScroll->Max(), 1400);
  EXPECT_FLOAT_EQ(f.View->VScroll->Value(), 300);
}

TEST(DocumentViewScroll, ATurnedView_CoversTheTurnedContentBox) {
  TViewFixture f(1018, 818, false);
  f.Box("Content", TRectF(0, 0, 2000, 1000));
  f.View->SetCanvas(1, 30, TPointF(1000, 500), 0);
  // A turned content counts by its upright bounding box, about 2232 by 1866 at 30 degrees. The
  // fifth on each side is taken from that box, not from the unturned content.
  const double c = std::cos(M_PI / 6), s = std::sin(M_PI / 6);
  const double w = 2000 * c + 1000 * s, h = 2000 * s + 1000 * c;
  EXPECT_NEAR(f.View->HScroll->Max(), w * 1.4, 0.5);
  EXPECT_NEAR(f.View->VScroll->Max(), h * 1.4, 0.5);
  EXPECT_NEAR(f.View->HScroll->Value(), (w - 2000) / 2 + 500 + w / 5, 0.5);
}

TEST(DocumentViewScroll, MovingABar_MovesTheCentre) {
  TViewFixture f(1018, 818, false);
  f.Box("Content", TRectF(0, 0, 2000, 1000));
  f.View->SetCanvas(2, 0, TPointF(1000, 500), 0);
  const double before = f.View->HScroll->Value();
  f.View->HScroll->SetValue(before + 100);
  // 100 scroll units move the content by 100 view pixels, 50 canvas units at zoom 2; the bars, laid out
  // again, say the same.
  EXPECT_NEAR(f.View->GetCenter().X, 1050, 0.05);
  EXPECT_NEAR(f.View->GetCenter().Y, 500, 0.05);
  f.View->UpdateScrollbars();
  EXPECT_NEAR(f.View->HScroll->Value(), before + 100, 0.05);
}

TEST(DocumentViewScroll, MovingABarOfATurnedView_MovesTheContentAlongTheBar) {
  TViewFixture f(1018, 818, false);
  f.Box("Content", TRectF(0, 0, 2000, 1000));
  f.View->SetCanvas(1, 90, TPointF(1000, 500), 0);
  const TPointF before = f.Shown(TPointF(1000, 500));
  // At 90 degrees, down the screen is along the canvas's own X axis. The shown position is
  // therefore compared, as it must move straight up by 100 whatever the rotation.
  f.View->VScroll->SetValue(f.View->VScroll->Value() + 100);
  ExpectPointNear(f.Shown(TPointF(1000, 500)), before - TPointF(0, 100), 0.05f);
}

TEST(DocumentViewScroll, SlippyCanvas_HidesTheBars) {
  TViewFixture f(1000, 800, true);
  EXPECT_FALSE(f.View->HScroll->Visible());
  EXPECT_FALSE(f.View->pnlBottomRightFill->Visible());
  EXPECT_FLOAT_EQ(f.View->View->Width(), 1000);
  f.View->SetSlippyCanvas(false);
  EXPECT_TRUE(f.View->VScroll->Visible());
  // The bars take 18 pixels, which is why tests that want a view area of 1000 by 800 beside them
  // ask for 1018 by 818.
  EXPECT_FLOAT_EQ(f.View->View->Width(), 982);
}

namespace {

// The move goes first, so that the view has seen the pointer at this point before the wheel turns.
// A delta of 120 is one notch, and sendEvent returns only after the event was handled, so results
// can be read straight away.
void SendWheel(TfrmVIEW& view, const QPointF& p, int delta, Qt::KeyboardModifiers modifiers) {
  QMouseEvent move(QEvent::MouseMove, p, view.mapToGlobal(p), Qt::NoButton, Qt::NoButton, modifiers);
  QApplication::sendEvent(&view, &move);
  QWheelEvent wheel(p, view.mapToGlobal(p), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers, Qt::NoScrollPhase,
                    false);
  QApplication::sendEvent(&view, &wheel);
}

}  // namespace

TEST(DocumentViewWheel, CtrlWheelThroughTheHost_KeepsThePointUnderThePointer) {
  for (float rotation : {0.0f, 30.0f}) {
    TViewFixture f(1018, 818, false);
    f.View->resize(1018, 818);
    f.Box("Content", TRectF(0, 0, 2000, 1000));
    f.View->SetCanvas(1, rotation, TPointF(1000, 500), 0);
    const QPointF pointer(700, 250);
    // The canvas point is taken before any zoom and must map back to the pointer after every
    // change. The turned case fails if the pointer's offset is used without turning it into canvas
    // directions.
    const TPointF under = f.View->CNV->AbsoluteToLocal(TPointF(pointer));
    SendWheel(*f.View, pointer, 120, Qt::ControlModifier);
    EXPECT_NEAR(f.View->GetZoom(), 1.1, 1e-5) << rotation;
    ExpectPointNear(f.Shown(under), TPointF(pointer), 0.05f);
    SendWheel(*f.View, pointer, -120, Qt::ControlModifier);
    // Two notches out are needed: the first goes from 1.1 to 1.0, the second from there to 0.98 by
    // the smaller step.
    SendWheel(*f.View, pointer, -120, Qt::ControlModifier);
    EXPECT_NEAR(f.View->GetZoom(), 0.98, 1e-5) << rotation;
    ExpectPointNear(f.Shown(under), TPointF(pointer), 0.05f);
  }
}

TEST(DocumentViewWheel, ShiftCtrlWheel_TurnsByADegree) {
  TViewFixture f;
  f.View->resize(1000, 800);
  SendWheel(*f.View, QPointF(500, 400), 120, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_FLOAT_EQ(f.View->GetRotation(), -1);
  f.View->SetMouseRotate(false);
  // The notch goes the other way, so a rotation that still worked would show as 0 instead of -1.
  SendWheel(*f.View, QPointF(500, 400), -120, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_FLOAT_EQ(f.View->GetRotation(), -1);
}

TEST(DocumentViewWheel, SlippyCanvas_ANotchPansTwenty) {
  TViewFixture f;
  f.View->resize(1000, 800);
  f.View->SetCanvas(1, 0, TPointF(400, 300), 0);
  // A notch up moves the centre 20 units up. With Shift the wheel works sideways, and a notch down
  // moves the centre 20 to the right.
  SendWheel(*f.View, QPointF(500, 400), 120, Qt::NoModifier);
  ExpectPointNear(f.View->GetCenter(), TPointF(400, 280));
  SendWheel(*f.View, QPointF(500, 400), -120, Qt::ShiftModifier);
  ExpectPointNear(f.View->GetCenter(), TPointF(420, 280));
}

TEST(DocumentViewWheel, WithBars_ANotchStepsATenthAndStopsAtTheEnds) {
  TViewFixture f(1018, 818, false);
  f.View->resize(1018, 818);
  f.Box("Content", TRectF(0, 0, 2000, 4000));
  f.View->SetCanvas(1, 0, TPointF(1000, 400), 0);
  const double max = f.View->VScroll->Max();
  const double top = f.View->VScroll->Value();
  SendWheel(*f.View, QPointF(500, 400), -120, Qt::NoModifier);
  // The content is 4000 high, so the bar's range is 5600 and one notch is 560, which at zoom 1 is
  // also how far the centre moves.
  EXPECT_NEAR(f.View->VScroll->Value(), top + max / 10, 0.01);
  EXPECT_NEAR(f.View->GetCenter().Y, 400 + max / 10, 0.05);
  f.View->SetCanvas(1, 0, TPointF(1000, 400), 0);
  // The bar starts 800 from its top end, so the second notch up would already pass it. The value
  // must end less than one step from zero and never below it.
  for (int i = 0; i < 20; ++i) SendWheel(*f.View, QPointF(500, 400), 120, Qt::NoModifier);
  EXPECT_GE(f.View->VScroll->Value(), 0);
  EXPECT_LT(f.View->VScroll->Value(), f.View->VScroll->Max() / 10);
}

namespace {

QImage RenderView(TfrmVIEW& view) {
  QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds undefined pixels; without the fill, two renders could differ where nothing
  // is painted.
  image.fill(Qt::transparent);
  view.render(&image);
  return image;
}

}  // namespace

TEST(DocumentViewScroll, AScrollByWholePixels_ShowsWhatAFreshPaintShows) {
  TViewFixture f(618, 418, false);
  f.View->SetCheckeredBackground(1);
  f.View->UpdateBackground();
  TVEKFrame* frame = f.Frame("Frame", TRectF(40, 30, 500, 400));
  TVEKShape* selected = nullptr;
  for (int i = 0; i < 40; ++i) {
    // The fractional left edge and width, with turns of up to 36 degrees, put edges between
    // pixels, where a shifted picture would most easily differ from a fresh one. Every second box
    // lies inside the frame, and box 4 is selected so that the selection's marks are compared too.
    const TRectF r(float((i * 71) % 900) + 0.3f, float((i * 43) % 700), 60.5f, 35);
    TVEKShape* box = f.Box(QStringLiteral("Box%1").arg(i), r, i % 2 ? frame : nullptr);
    box->SetRotationAngle(float(i % 5) * 9);
    if (i == 4) selected = box;
  }
  f.View->Selector->AddOrRemoveObject(selected, false);
  f.View->SetCanvas(2, 0, TPointF(300, 250), 0);
  (void)RenderView(*f.View);
  // Canvas units at zoom 2: half a unit is one pixel.
  const TPointF steps[] = {{10, 0}, {0, -7.5f}, {-20, 15}, {400, 0}, {-3.5f, -3.5f}, {0, 320}};
  // Small steps leave most of the last picture usable, such as 20 pixels for the first. The steps
  // of 400 and 320 units move 800 and 640 pixels, more than the 600 by 400 view area, so nothing
  // of it remains.
  for (const TPointF& d : steps) {
    f.View->SetCenter(f.View->GetCenter() + d, 0);
    const QImage scrolled = RenderView(*f.View);
    // The scrolled picture must be taken before this call, which makes the next render paint
    // everything anew. The two are compared pixel for pixel, without tolerance.
    f.View->Root()->Repaint();
    EXPECT_TRUE(scrolled == RenderView(*f.View)) << d.X << "," << d.Y;
  }
}
