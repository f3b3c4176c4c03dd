// Snapping while a handle is dragged with Shift: other objects' edges with the guide lines, the frame's
// edges and the grid.
#include "editor/editing/selection_point.h"

#include "handle_test_support.h"
#include "engine/model/canvas.h"
#include "engine/model/frame.h"
#include "engine/model/line.h"
#include "engine/model/text_shape.h"
#include "platform/shapes.h"

#include <gtest/gtest.h>

namespace {

using zbtest::THandles;
using P = TVEKSelection::THandlePos;

constexpr TShiftState kNone;
constexpr TShiftState kShift = TShiftState::ssShift;

TVEKShape* Box(THandles& e, const QString& name, TRectF r, TFmxObject* parent = nullptr) {
  auto* s = e.Make<TVEKShape>(name, parent, r);
  s->SetShape(new TRectangle());
  return s;
}

bool Shown(TLine* line) { return line && line->Visible(); }

TEST(Snapping, LeftHandle_OntoAnotherObjectsEdge_WithinThreeScreenPixels) {
  struct Case {
    const char* name;
    float zoom;
    float toX;  // canvas units
    TShiftState keys;
    float left;
  } const cases[] = {
      {"2 pixels", 1, 52, kShift, 50},
      {"3 pixels", 1, 53, kShift, 53},
      {"2 pixels, the other side", 1, 48, kShift, 50},
      {"without Shift", 1, 51, kNone, 51},
      {"zoomed: 2 pixels are 1 unit", 2, 51, kShift, 50},
      {"zoomed: 3 pixels are 1.5 units", 2, 51.5f, kShift, 51.5f},
  };
  // The pull ends just short of 3 screen pixels, and the distance is canvas units times zoom. At
  // zoom 2, x = 51 lies 1 unit or 2 pixels from B's left edge at 50 and lands on it; 51.5 lies 3
  // pixels away and stays.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    THandles e;
    e.Canvas->SetSnapOptions(7);
    e.Canvas->SetScale(TPointF(c.zoom, c.zoom));
    e.Canvas->SetPixelPerfect(false);
    auto* box = Box(e, "A", TRectF(100, 100, 200, 160));
    Box(e, "B", TRectF(50, 300, 150, 350));
    e.Select({box});
    e.DragToCanvas(P::hpLeft, TPointF(c.toX, 130), c.keys);
    EXPECT_NEAR(box->Position().X, c.left, 1e-3);
    EXPECT_NEAR(box->BoundsRect().Right, 200, 1e-3);
  }
}

TEST(Snapping, GuideLine_ShowsTheEdgeAcrossTheSelection_WhileTheDragLasts) {
  THandles e;
  e.Canvas->SetSnapOptions(2);
  auto* box = Box(e, "A", TRectF(100, 100, 200, 160));
  Box(e, "B", TRectF(50, 300, 150, 350));
  e.Select({box});
  // The handle is driven by hand because the guide has to be looked at between the press and the
  // release, which DragToCanvas would have behind it.
  TVEKSelectionPoint* h = e.Handle(P::hpLeft);
  h->MouseDown(TMouseButton::mbLeft, kShift | TShiftState::ssLeft, 0, 0);
  // Mouse positions are local to the handle, which travels with the edge, so each canvas point is
  // converted again just before its move.
  TPointF local = h->AbsoluteToLocal(e.Canvas->LocalToAbsolute(TPointF(149, 130)));
  h->MouseMove(kShift | TShiftState::ssLeft, local.X, local.Y);
  // B's right edge is at 150, 1 unit from the pointer, and pulls although B lies wholly below the
  // box.
  ASSERT_NEAR(box->Position().X, 150, 1e-3);
  TLine* v = e.Selection->HelperLineV();
  ASSERT_TRUE(Shown(v));
  EXPECT_FALSE(Shown(e.Selection->HelperLineH()));
  // In the selection's own coordinates the guide stands at the left edge and runs 500 units past
  // the top and past the bottom of the 60 units of height.
  EXPECT_EQ(v->BoundsRect(), TRectF(0, -500, 1, 60 + 500));
  EXPECT_EQ(v->Stroke().Color(), 0xFFFF0000);
  EXPECT_EQ(v->Stroke().Dash(), TStrokeDash::Dash);
  EXPECT_FLOAT_EQ(v->Stroke().Thickness(), 0.5f);
  // Without Shift the guide goes.
  local = h->AbsoluteToLocal(e.Canvas->LocalToAbsolute(TPointF(160, 130)));
  h->MouseMove(TShiftState::ssLeft, local.X, local.Y);
  EXPECT_FALSE(Shown(v));
  h->MouseUp(TMouseButton::mbLeft, kNone, local.X, local.Y);

  e.Select({box});
  e.DragToCanvas(P::hpBottom, TPointF(150, 301), kShift);
  EXPECT_NEAR(box->BoundsRect().Bottom, 300, 1e-3);
  // Hidden again once the drag ends.
  EXPECT_FALSE(Shown(e.Selection->HelperLineH()));
}

TEST(Snapping, CornersAndLineEnds_OnlyOntoTheGrid_TruncatedTowardsZero) {
  THandles e;
  e.Canvas->SetSnapOptions(6);
  e.Canvas->SetSnapGridSize(20);
  e.Canvas->SetPixelPerfect(false);
  auto* box = Box(e, "A", TRectF(100, 100, 200, 200));
  // An edge right under the pointer does not pull a corner.
  Box(e, "B", TRectF(239, 50, 300, 80));
  e.Select({box});
  // B's left edge at 239 is half a unit from the pointer, yet the corner goes to the grid: 239.5 /
  // 20 is 11.975, cut to 11, giving 220.
  e.DragToCanvas(P::hpBottomRight, TPointF(239.5f, 251), kShift);
  EXPECT_NEAR(box->BoundsRect().Right, 220, 1e-3);
  EXPECT_FALSE(Shown(e.Selection->HelperLineV()));

  auto* line = e.Make<TVEKLine>("L", nullptr, TRectF(100, 300, 200, 302));
  e.Select({line});
  // -13 / 20 is -0.65 and is cut to 0, where rounding down would give -20; 39 / 20 is 1.95, cut to
  // 1, giving 20.
  e.DragToCanvas(P::hpEndPoint, TPointF(-13, 39), kShift);
  const TPointF end = e.Canvas->AbsoluteToLocal(line->LocalToAbsolute(TPointF(line->Width(), 1)));
  EXPECT_NEAR(end.X, 0, 1e-3);
  EXPECT_NEAR(end.Y, 20, 1e-3);
  // The right handle takes the grid on its own axis only.
  e.Select({box});
  e.DragToCanvas(P::hpRight, TPointF(279, 173), kShift);
  EXPECT_NEAR(box->BoundsRect().Right, 260, 1e-3);
  // 120 is the height the corner drag left, equal to the width of 220 - 100; the pointer's y of
  // 173 has no say in it.
  EXPECT_NEAR(box->Height(), 120, 1e-3);
}

TEST(Snapping, FrameEdges_WhereTheFrameLies) {
  THandles e;
  e.Canvas->SetSnapOptions(1);
  e.Canvas->SetPixelPerfect(false);
  auto* frame = e.Make<TVEKFrame>("F", nullptr, TRectF(500, 300, 700, 450));
  frame->SetIsFrame(true);
  auto* box = Box(e, "A", TRectF(20, 20, 120, 80), frame);
  e.Select({box});
  // The frame pulls from farther off than an object's edge does: 515 is 15 units from its left
  // edge at 500. Positions are relative to the frame, so landing on that edge reads 0, and landing
  // on its right edge at 700 reads 200.
  e.DragToCanvas(P::hpLeft, TPointF(515, 350), kShift);
  EXPECT_NEAR(box->Position().X, 0, 1e-3);
  e.Select({box});
  e.DragToCanvas(P::hpBottomRight, TPointF(690, 400), kShift);
  EXPECT_NEAR(box->BoundsRect().Right, 200, 1e-3);
  // 20 units away is too far.
  e.Select({box});
  e.DragToCanvas(P::hpTop, TPointF(560, 320), kShift);
  EXPECT_NEAR(box->Position().Y, 20, 1e-3);
}

TEST(Snapping, TurnedSelection_NoObjectEdges_FrameAndGridStill) {
  THandles e;
  e.Canvas->SetSnapOptions(3);
  e.Canvas->SetSnapGridSize(25);
  e.Canvas->SetPixelPerfect(false);
  auto* frame = e.Make<TVEKFrame>("F", nullptr, TRectF(100, 100, 700, 500));
  frame->SetIsFrame(true);
  Box(e, "B", TRectF(300, 300, 402, 350), frame);
  auto* line = e.Make<TVEKLine>("L", frame, TRectF(100, 100, 300, 102));
  line->SetRotationAngle(30);
  e.Select({line});
  ASSERT_NE(e.Selection->RotationAngle(), 0);
  // Near the frame's right edge (canvas x 700): onto it.
  e.DragToCanvas(P::hpEndPoint, TPointF(690, 333), kShift);
  TPointF end = e.Canvas->AbsoluteToLocal(line->LocalToAbsolute(TPointF(line->Width(), 1)));
  EXPECT_NEAR(end.X, 700, 1e-2);
  EXPECT_NEAR(end.Y, 333, 1e-2);
  // Elsewhere onto the grid.
  e.Canvas->SetSnapOptions(7);
  // With a grid of 25, 401 and 418 both come down to 400. B's left edge also lies at canvas x 400,
  // so the hidden guide below is what tells the grid from an object's edge.
  e.DragToCanvas(P::hpEndPoint, TPointF(401, 418), kShift);
  end = e.Canvas->AbsoluteToLocal(line->LocalToAbsolute(TPointF(line->Width(), 1)));
  EXPECT_NEAR(end.X, 400, 1e-2);
  EXPECT_NEAR(end.Y, 400, 1e-2);
  EXPECT_FALSE(Shown(e.Selection->HelperLineV()));

  // A turned box's edge handle ignores B's right edge at 402.
  auto* turned = Box(e, "T", TRectF(100, 100, 300, 200), frame);
  turned->SetRotationAngle(180);
  e.Canvas->SetSnapOptions(2);
  e.Select({turned});
  // Turned by 180 degrees, the box has its left handle on the right, at canvas x 400, with the
  // opposite edge at 200. Dragging to 501 gives 301; B's right edge, at 502 on the canvas, would
  // have given 302.
  e.DragToCanvas(P::hpLeft, TPointF(501, 250), kShift);
  EXPECT_FALSE(Shown(e.Selection->HelperLineV()));
  EXPECT_NEAR(turned->Width(), 301, 1e-2);
}

TEST(Snapping, SnapPoints) {
  THandles e;
  e.Canvas->SetSnapOptions(2);
  auto* frame = e.Make<TVEKFrame>("F", nullptr, TRectF(0, 0, 600, 400));
  frame->SetIsFrame(true);
  auto* a = Box(e, "A", TRectF(10, 10, 60, 60), frame);
  auto* b = Box(e, "B", TRectF(100, 10, 150, 60), frame);
  b->SetRotationAngle(45);
  auto* inner = Box(e, "Inner", TRectF(5, 5, 10, 10), b);
  auto* line = e.Make<TVEKLine>("L", frame, TRectF(200, 100, 300, 102));
  Box(e, "Outside", TRectF(800, 10, 850, 60));
  (void)inner;
  (void)line;
  // A's parent decides the scope: points come from the frame it lies in, in tree order, which is
  // why the line's start is found at index 10, after 2 + 4 + 4 others.
  e.Select({a});
  e.Selection->BuildHelperPoints();
  // The frame's two corners, B's four (turned) and its child's four, the line's two ends; nothing of A
  // nor of what lies outside the frame.
  EXPECT_EQ(e.Selection->HelperPointCount(), 2 + 4 + 4 + 2);
  EXPECT_EQ(e.Selection->HelperPoint(0), TPointF(0, 0));
  EXPECT_EQ(e.Selection->HelperPoint(1), TPointF(600, 400));
  EXPECT_NEAR(e.Selection->HelperPoint(10).X, 200, 1e-3);
  EXPECT_NEAR(e.Selection->HelperPoint(10).Y, 101, 1e-3);
  // A selected frame offers none; nor does a canvas without the option.
  e.Select({frame});
  e.Selection->BuildHelperPoints();
  EXPECT_EQ(e.Selection->HelperPointCount(), 0);
  e.Canvas->SetSnapOptions(5);
  e.Select({a});
  e.Selection->BuildHelperPoints();
  EXPECT_EQ(e.Selection->HelperPointCount(), 0);
}

}  // namespace
