/*
 * Tests a callout, a body shape with pointers drawn out of it, from the stored points to the
 * painted pixels. Pointer points are kept by index in the callout's own coordinates; those outside
 * the body are valid, get sorted by angle and become part of the outline that Current returns. The
 * outline tests read that path for rectangle, ellipse, path and missing bodies. The later tests
 * check that resizing, flipping, copying, painting and the shadow follow the same points.
 */
#include "engine/model/callout.h"

#include "engine/model/canvas.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/numeric.h"
#include "platform/shapes.h"
#include "support/live_paint.h"
#include "support/pixel_probe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using TFillType = TVEKCustomShape::TFillType;

// The canvas is a member because the callouts are built with a raw pointer to it; it has to exist
// before the first Make and stay for the whole test.
struct TCalloutFixture : ::testing::Test {
  std::unique_ptr<TVEKCanvas> canvas = std::make_unique<TVEKCanvas>(nullptr);
  TCalloutFixture() { canvas->SetSize(600, 400); }

  // A callout of w x h at (x, y) with the given body (nullptr: none), no stroke and a solid fill.
  TVEKCalloutShape* Make(TShape* body, float w = 200, float h = 100, float x = 0, float y = 0) {
    auto* c = new TVEKCalloutShape(canvas.get());
    // The bounds come before any pointer is set. In the other order the change of size would scale
    // the stored points, as the resize test shows.
    c->SetBounds(x, y, w, h);
    c->SetShape(body);
    return c;
  }

  static TRectangle* Rounded(float r) {
    auto* rect = new TRectangle();
    rect->SetXRadius(r);
    rect->SetYRadius(r);
    return rect;
  }

  // Painted on opaque white, which is why the pixel checks use 0xFFFFFFFF for places that must
  // stay unpainted.
  std::unique_ptr<TBitmap> PaintLive() { return zbtest::PaintLive(*canvas, 0xFFFFFFFF); }
};

// The index of the outline point equal to P (within 1e-3), or -1.
int IndexOf(const TPathData& path, const TPointF& p) {
  // Each element of the path is compared, curve control points included, and the first match wins.
  for (int k = 0; k < path.Count(); ++k)
    if (std::fabs(path[k].Point.X - p.X) < 1e-3 && std::fabs(path[k].Point.Y - p.Y) < 1e-3) return k;
  return -1;
}

// Tells a tip that is drawn once from one that is missing (0) or drawn twice (2), which IndexOf
// cannot.
int CountOf(const TPathData& path, const TPointF& p) {
  int n = 0;
  for (int k = 0; k < path.Count(); ++k)
    if (std::fabs(path[k].Point.X - p.X) < 1e-3 && std::fabs(path[k].Point.Y - p.Y) < 1e-3) ++n;
  return n;
}

}  // namespace

// ---- Pointer points ----

TEST_F(TCalloutFixture, NewCallout_Should_HaveNoPointersAndOfferTheFirst) {
  struct Case {
    const char* name;
    TShape* body;
    TPointF pos;
  };
  // Rectangles and missing bodies offer a point three quarters along the bottom edge. The others
  // offer the point at 45 degrees on the inscribed ellipse: 0.5 + 0.5 x cos 45 = 0.85355 of the
  // width and of the height, here (170.71, 85.355).
  const Case cases[] = {
      {"no body", nullptr, TPointF(150, 100)},
      {"rectangle", new TRectangle(), TPointF(150, 100)},
      {"ellipse", new TEllipse(), TPointF(0.85355f * 200, 0.85355f * 100)},
      {"path", new TPath(), TPointF(0.85355f * 200, 0.85355f * 100)},
  };
  for (const Case& c : cases) {
    TVEKCalloutShape* s = Make(c.body);
    EXPECT_EQ(s->PointerPointsCount(), 0) << c.name;
    EXPECT_EQ(s->PointerPointsMax(), 10) << c.name;
    EXPECT_EQ(s->NewPointerPointIndex(), 0) << c.name;
    EXPECT_NEAR(s->NewPointerPointPos().X, c.pos.X, 1e-3) << c.name;
    EXPECT_NEAR(s->NewPointerPointPos().Y, c.pos.Y, 1e-3) << c.name;
  }
}

TEST_F(TCalloutFixture, SetPointerPoint_Should_StoreWithinTheMaximumAndSettleValidity) {
  TVEKCalloutShape* s = Make(new TRectangle());
  // With a maximum of 10 the last index is 9, so 10 is ignored just like -1 and the list does not
  // grow.
  s->SetPointerPoint(10, TPointF(300, 50));
  s->SetPointerPoint(-1, TPointF(300, 50));
  EXPECT_EQ(s->PointerPointsCount(), 0);
  // Writing index 3 into an empty list makes it four long; the slots before it are filled with (0,
  // 0).
  s->SetPointerPoint(3, TPointF(300, 50));
  ASSERT_EQ(s->PointerPointsCount(), 4);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(s->GetPointerPoint(i), TPointF(0, 0));
    // (0, 0) lies in the box: stored, not drawn.
    EXPECT_FALSE(s->ValidPointerPoint(i));
  }
  EXPECT_TRUE(s->ValidPointerPoint(3));
  // Reading past the stored points is allowed and gives (0, 0), which is not valid.
  EXPECT_EQ(s->GetPointerPoint(7), TPointF(0, 0));
  EXPECT_FALSE(s->ValidPointerPoint(7));
  // The first slot without a valid point is offered again, before the list is made longer.
  EXPECT_EQ(s->NewPointerPointIndex(), 0);

  // At the new pointer's start and inside the body: not drawn, offered again.
  s->SetPointerPoint(0, s->NewPointerPointPos());
  s->SetPointerPoint(1, TPointF(199, 99));
  s->SetPointerPoint(2, TPointF(200, 99));
  // The start position (150, 100) lies on the bottom edge and not inside the body, yet it still
  // counts as unused.
  EXPECT_FALSE(s->ValidPointerPoint(0));
  EXPECT_FALSE(s->ValidPointerPoint(1));
  // x = 200 equals the width, and the right edge already counts as outside, unlike the corner (0,
  // 0) above.
  EXPECT_TRUE(s->ValidPointerPoint(2));
  EXPECT_EQ(s->NewPointerPointIndex(), 0);
  // The points run from x = -10 to -19, all left of the box, so all ten slots are valid and no
  // index is free.
  for (int i = 0; i < 10; ++i) s->SetPointerPoint(i, TPointF(-10 - i, 50));
  EXPECT_EQ(s->NewPointerPointIndex(), -1);

  // On an ellipse the inscribed ellipse is the body: a box corner is outside it.
  TVEKCalloutShape* e = Make(new TEllipse());
  e->SetPointerPoint(0, TPointF(5, 5));
  e->SetPointerPoint(1, TPointF(100, 95));
  // Measured in radii from the centre (100, 50), (5, 5) gives 0.95² + 0.9² = 1.71, more than 1 and
  // so outside. (100, 95) gives 0.9² = 0.81 and is inside.
  EXPECT_TRUE(e->ValidPointerPoint(0));
  EXPECT_FALSE(e->ValidPointerPoint(1));
  // A body that no longer covers a stored point makes it valid again.
  TVEKCalloutShape* r = Make(new TRectangle());
  r->SetPointerPoint(0, TPointF(5, 5));
  EXPECT_FALSE(r->ValidPointerPoint(0));
  // Changing the body settles the validity of the stored points anew, with no call to
  // SetPointerPoint.
  r->SetShape(new TEllipse());
  EXPECT_TRUE(r->ValidPointerPoint(0));
}

TEST_F(TCalloutFixture, PointerPointsCount_Should_KeepTheOldPointsAndBeBounded) {
  TVEKCalloutShape* s = Make(new TRectangle());
  s->SetPointerPoint(0, TPointF(300, 50));
  s->SetPointerPointsCount(3);
  EXPECT_EQ(s->GetPointerPoint(0), TPointF(300, 50));
  EXPECT_FALSE(s->ValidPointerPoint(2));
  // Huge counts are cut to a fixed limit and negative ones to 0, so a bad number neither allocates
  // without bound nor leaves a negative size.
  s->SetPointerPointsCount(1000000000);
  EXPECT_EQ(s->PointerPointsCount(), TVEKCalloutShape::kMaxStoredPointerPoints);
  s->SetPointerPointsCount(-1);
  EXPECT_EQ(s->PointerPointsCount(), 0);
}

TEST_F(TCalloutFixture, PointerAngle_Should_BeMeasuredOnTheBodyStretchedToASquare) {
  TVEKCalloutShape* s = Make(new TRectangle());  // 200 x 100, centre (100, 50)
  struct Case {
    TPointF p;
    float angle;
  };
  const Case cases[] = {
      {TPointF(300, 50), 0},    {TPointF(250, 125), 45},  {TPointF(100, 200), 90}, {TPointF(-50, 125), 135},
      {TPointF(-100, 50), 180}, {TPointF(100, -50), 270}, {TPointF(250, -25), 315 - 360},
      {TPointF(249, -25), 314.81f},
  };
  // Offsets are divided by half the width and half the height before the angle is taken. For (250,
  // 125) that is 150 / 100 and 75 / 50, both 1.5, hence 45. For (249, -25) it is 1.49 and -1.5,
  // about -45.19, which is below the range and becomes 314.81.
  for (const Case& c : cases) EXPECT_NEAR(s->PointerAngle(c.p), c.angle, 0.01) << c.p.X << "," << c.p.Y;
  // Angles lie in [-45, 315): just above -45 stays, just below gets 360.
  EXPECT_NEAR(s->PointerAngle(TPointF(250, -24)), -44.6, 0.1);
}

TEST_F(TCalloutFixture, ValidPointerPoints_Should_BeSortedByAngle) {
  TVEKCalloutShape* s = Make(new TRectangle());
  s->SetPointerPoint(0, TPointF(100, -50));  // 270
  s->SetPointerPoint(1, TPointF(300, 50));   // 0
  s->SetPointerPoint(2, TPointF(100, 50));   // inside: left out
  s->SetPointerPoint(3, TPointF(100, 200));  // 90
  // The slots hold the angles 270, 0 and 90. The outline needs them ascending, because it runs
  // clockwise round the body and meets the pointers in that order.
  EXPECT_EQ(s->GetValidPointerPoints(),
            (std::vector<TPointF>{TPointF(300, 50), TPointF(100, 200), TPointF(100, -50)}));
}

TEST_F(TCalloutFixture, CalcPointerPoint_Should_SnapTheAngleAndKeepTheDistance) {
  TVEKCalloutShape* s = Make(new TRectangle());
  const TPointF c(100, 50);
  const double a = DegToRad(37);
  const TPointF p(Single(c.X + 80 * std::cos(a)), Single(c.Y + 80 * std::sin(a)));
  // 37 / 15 is about 2.47, which rounds to 2 steps, so 30 degrees. This is the plain angle about
  // the centre, not the stretched one of PointerAngle, and the distance stays 80. A step of 0
  // switches snapping off.
  const TPointF q = s->CalcPointerPoint(p, 15);
  EXPECT_NEAR(q.X, c.X + 80 * std::cos(DegToRad(30)), 1e-3);
  EXPECT_NEAR(q.Y, c.Y + 80 * std::sin(DegToRad(30)), 1e-3);
  EXPECT_EQ(s->CalcPointerPoint(p, 0), p);
}

// ---- Outlines ----

TEST_F(TCalloutFixture, RectangleOutline_Should_ShareASidesLengthBetweenItsPointers) {
  TVEKCalloutShape* s = Make(new TRectangle());
  s->SetPointerPoint(0, TPointF(260, 20));
  s->SetPointerPoint(1, TPointF(260, 50));
  s->SetPointerPoint(2, TPointF(260, 80));
  const TPathData& p = s->Current();
  // my = 100 x (0.25 / 3 + 0.1), seg = (100 - 2 my) / 3, h = seg x 0.05 / 3.
  const double my = 100 * (0.25 / 3 + 0.1), seg = (100 - 2 * my) / 3, h = seg * 0.05 / 3;
  // my is 18.333, seg 21.111 and h 0.352. The first wedge therefore stands on the right side from
  // 18.685 to 39.093 and the second starts at 39.796, which leaves a gap of 2h, about 0.7, between
  // neighbours.
  EXPECT_NEAR(my + h, 18.685, 1e-3);
  const float starts[] = {18.6852f, 39.7963f, 60.9074f};
  const TPointF tips[] = {TPointF(260, 20), TPointF(260, 50), TPointF(260, 80)};
  ASSERT_EQ(p[0].Kind, TPathPointKind::MoveTo);
  EXPECT_EQ(p[0].Point, TPointF(200, 0));
  for (int k = 0; k < 3; ++k) {
    // Element 0 is the top right corner, then each pointer takes three elements: start of the
    // base, tip, end of the base. Three pointers fill 1 to 9, and the bottom right corner follows
    // at 10.
    const int at = 1 + 3 * k;
    EXPECT_NEAR(p[at].Point.X, 200, 1e-4) << k;
    EXPECT_NEAR(p[at].Point.Y, starts[k], 1e-3) << k;
    EXPECT_EQ(p[at + 1].Point, tips[k]) << k;
    EXPECT_NEAR(p[at + 2].Point.Y, my - h + seg * (k + 1), 1e-3) << k;
  }
  EXPECT_EQ(p[10].Point, TPointF(200, 100));
  EXPECT_EQ(p[p.Count() - 1].Kind, TPathPointKind::Close);
  // The wedges are part of the body.
  EXPECT_TRUE(s->PointInObjectLocal(240, 50));
  // At x = 240 the middle wedge has narrowed to about 46.6 to 53.4 and the one above it ends near
  // 26.4, so y = 35 falls between them.
  EXPECT_FALSE(s->PointInObjectLocal(240, 35));
}

// An angle divided by 90 gives the side: 0 right, 1 bottom, 2 left. 45 gives 0.5 and 135 gives
// 1.5, and rounding halves to even turns these into 0 and 2, so the bottom side gets neither
// pointer.
TEST_F(TCalloutFixture, SidesOfPointers_Should_Split45And135ByHalvesToEven) {
  TVEKCalloutShape* s = Make(new TRectangle());
  s->SetPointerPoint(0, TPointF(250, 125));  // 45: right side
  s->SetPointerPoint(1, TPointF(-50, 125));  // 135: left side
  const TPathData& p = s->Current();
  const int right = IndexOf(p, TPointF(250, 125));
  const int left = IndexOf(p, TPointF(-50, 125));
  ASSERT_GT(right, 0);
  ASSERT_GT(left, 0);
  // The element before a tip is the start of its base, so its x tells which side the wedge stands
  // on.
  EXPECT_NEAR(p[right - 1].Point.X, 200, 1e-4);
  EXPECT_NEAR(p[left - 1].Point.X, 0, 1e-4);
}

TEST_F(TCalloutFixture, RoundedCorners_Should_BeCutToAThirdOnlyWithPointers) {
  TVEKCalloutShape* s = Make(Rounded(50));
  TPathData plain;
  plain.AddRectangle(TRectF(0, 0, 200, 100), 50, 50);
  // Without pointers the full radii of 50 are kept, although they take up the whole height of 100.
  EXPECT_EQ(s->Current(), plain);
  // From here a radius may be at most a third of its side. 50 is below 200 / 3 and stays, but
  // vertically it drops to 33.3, which leaves straight edge for a wedge.
  s->SetPointerPoint(0, TPointF(100, 160));
  // ry = 100 / 3: the first corner arc runs from (150, 0) to (200, 33.3).
  EXPECT_EQ(s->Current()[0].Point, TPointF(150, 0));
  EXPECT_GE(IndexOf(s->Current(), TPointF(200, 100.0f / 3)), 0);
}

TEST_F(TCalloutFixture, EllipseOutline_Should_CutOneWedgePerPointer) {
  // The box is square, so the stretched angles used for sorting equal the plain ones used by the
  // helpers below.
  TVEKCalloutShape* s = Make(new TEllipse(), 200, 200);
  const TPointF c(100, 100);
  auto onCircle = [&](double deg) {
    return TPointF(Single(c.X + 100 * std::cos(DegToRad(deg))), Single(c.Y + 100 * std::sin(DegToRad(deg))));
  };
  auto tip = [&](double deg) {
    return TPointF(Single(c.X + 180 * std::cos(DegToRad(deg))), Single(c.Y + 180 * std::sin(DegToRad(deg))));
  };
  // One pointer: a 24-degree wedge.
  s->SetPointerPoint(0, tip(60));
  EXPECT_GE(IndexOf(s->Current(), onCircle(48)), 0);
  EXPECT_GE(IndexOf(s->Current(), onCircle(72)), 0);
  // 10 degrees apart: each wedge gives up 9 degrees.
  s->SetPointerPoint(1, tip(70));
  // These are the outer feet of the pair, 55.5 and 74.5. Each lies 4.5 degrees from its pointer's
  // angle, where a lone pointer has 12.
  EXPECT_GE(IndexOf(s->Current(), onCircle(60 - 4.5)), 0);
  EXPECT_GE(IndexOf(s->Current(), onCircle(70 + 4.5)), 0);
  EXPECT_EQ(CountOf(s->Current(), tip(70)), 1);
  // 0.8 degrees apart: one wedge for both.
  s->SetPointerPoint(1, tip(60.8));
  // The later point is left out and the first keeps its tip, with a base that again starts at 48
  // as for a lone pointer.
  EXPECT_EQ(CountOf(s->Current(), tip(60.8)), 0);
  EXPECT_EQ(CountOf(s->Current(), tip(60)), 1);
  EXPECT_GE(IndexOf(s->Current(), onCircle(48)), 0);
  EXPECT_TRUE(s->PointInObjectLocal(tip(60).X - 5, tip(60).Y - 8));
}

TEST_F(TCalloutFixture, EllipseWedges_Should_NotOverlapAcrossTheStartOfTheAngles) {
  TVEKCalloutShape* s = Make(new TEllipse(), 200, 200);
  const TPointF c(100, 100);
  auto tip = [&](double deg) {
    return TPointF(Single(c.X + 180 * std::cos(DegToRad(deg))), Single(c.Y + 180 * std::sin(DegToRad(deg))));
  };
  // -40 and 310 are 10 degrees apart across the start of the range.
  s->SetPointerPoint(0, tip(-40));
  // Both angles are inside the range of -45 to 315, so they sort to opposite ends, 350 apart by
  // number. The last and the first pointer must therefore also be treated as neighbours.
  s->SetPointerPoint(1, tip(310));
  // Flattening replaces the curves by points that lie on them. Control points lie off the curve,
  // and their angles would say nothing about the outline's direction.
  const TPathData flat = s->Current().Flattened(0.1f);
  // The outline never turns back: every point after the first tip keeps to one turning direction about
  // the centre (clockwise on screen).
  double last = -1e9;
  int backwards = 0;
  for (int k = 0; k < flat.Count(); ++k) {
    const TPointF p = flat[k].Point;
    double a = std::atan2(p.Y - c.Y, p.X - c.X) * kRadToDeg;
    // atan2 gives -180 to 180. This moves the jump to -50, the direction of the second tip, so the
    // angles rise along the rest of the outline.
    if (a < -50) a += 360;
    // A drop of 180 or more is the jump itself and is not counted. The 0.01 absorbs rounding, and
    // the start value of last keeps the first point from being compared.
    if (last > -1e8 && a < last - 0.01 && last - a < 180) ++backwards;
    last = a;
  }
  EXPECT_EQ(backwards, 0);
}

TEST_F(TCalloutFixture, ShapelessOutline_Should_BeLinesFromTheBoxEdge) {
  TVEKCalloutShape* s = Make(nullptr);
  s->Stroke()->SetKind(TBrushKind::Solid);
  s->Stroke()->SetThickness(4);
  s->SetPointerPoint(0, TPointF(300, 50));
  s->SetPointerPoint(1, TPointF(100, -60));
  const TPathData& p = s->Current();
  // Two elements hold the corners of the box, then each pointer adds a MoveTo and a line: 2 + 2 x
  // 2 = 6.
  ASSERT_EQ(p.Count(), 6);
  EXPECT_EQ(p[0].Point, TPointF(0, 0));
  EXPECT_EQ(p[1].Point, TPointF(200, 100));
  EXPECT_EQ(p[2].Kind, TPathPointKind::MoveTo);
  // The line begins half a stroke outside the box: 200 + 4 / 2 = 202. For the pointer going up
  // this gives 0 - 2 = -2.
  EXPECT_NEAR(p[2].Point.X, 202, 1e-4);
  EXPECT_NEAR(p[2].Point.Y, 50, 1e-4);
  EXPECT_EQ(p[3].Point, TPointF(300, 50));
  EXPECT_NEAR(p[4].Point.X, 100, 1e-3);
  EXPECT_NEAR(p[4].Point.Y, -2, 1e-4);
  // Without a body the box answers hits.
  EXPECT_TRUE(s->PointInObjectLocal(10, 10));
  // (250, 50) lies on a pointer line, but without a body the lines do not answer hits.
  EXPECT_FALSE(s->PointInObjectLocal(250, 50));
}

TEST_F(TCalloutFixture, PathBody_Should_ShowBubblesTowardsThePointer) {
  auto* cloud = new TPath();
  cloud->Data().SetData(QStringLiteral("M0,50 C0,0 200,0 200,50 C200,100 0,100 0,50 Z"));
  TVEKCalloutShape* s = Make(cloud);
  s->SetPointerPoint(0, TPointF(100, 200));
  const TPathData& p = s->Current();
  // The tip's small circle, and bubbles between it and the body.
  EXPECT_TRUE(p.Contains(TPointF(100, 200)));
  EXPECT_TRUE(p.Contains(TPointF(100, 198)));
  // (100, 198) is in the tip's circle and this point is not, so the circle is small and a gap
  // follows it.
  EXPECT_FALSE(p.Contains(TPointF(100, 190)));
  int inBubbles = 0;
  // Starting at 102 keeps the scan below the box, which is 100 high, so the body adds nothing to
  // the count. Of the 88 rows more than 20 and fewer than 80 must be covered: bubbles with gaps,
  // not a solid wedge.
  for (float y = 102; y < 190; y += 1) inBubbles += p.Contains(TPointF(100, y)) ? 1 : 0;
  EXPECT_GT(inBubbles, 20);
  EXPECT_LT(inBubbles, 80);
  EXPECT_TRUE(p.Contains(TPointF(100, 50)));
}

// ---- Size, flip, copy ----

TEST_F(TCalloutFixture, Resize_Should_ScaleThePointersWithTheBody) {
  TVEKCalloutShape* s = Make(new TRectangle(), 100, 50);
  s->SetPointerPoint(0, TPointF(150, 25));
  s->SetPointerPoint(1, TPointF(-20, 60));
  s->SetSize(200, 50);
  // The width doubles and the height stays, so just x is scaled: 150 to 300 and -20 to -40.
  EXPECT_EQ(s->GetPointerPoint(0), TPointF(300, 25));
  EXPECT_EQ(s->GetPointerPoint(1), TPointF(-40, 60));
  EXPECT_TRUE(s->ValidPointerPoint(0));

  // A body without size gives no ratio: the points stay as they are.
  auto* flat = new TVEKCalloutShape(canvas.get());
  // Made without Make, which would have given it bounds before the pointer is set.
  flat->SetShape(new TRectangle());
  flat->SetPointerPoint(0, TPointF(30, 40));
  flat->SetSize(100, 50);
  EXPECT_EQ(flat->GetPointerPoint(0), TPointF(30, 40));
  // The outline follows the size, with or without pointers.
  TVEKCalloutShape* bare = Make(new TRectangle(), 100, 50);
  bare->SetSize(120, 60);
  EXPECT_EQ(bare->Current().GetBounds(), TRectF(0, 0, 120, 60));
}

TEST_F(TCalloutFixture, Flip_Should_MirrorThePointers) {
  TVEKCalloutShape* s = Make(new TRectangle(), 200, 100);
  s->SetPointerPoint(0, TPointF(260, 20));
  s->SetPointerPoint(1, TPointF(-10, 130));
  s->Flip(true, false, false);
  // Points are mirrored within the box: x becomes 200 - x, so 260 gives -60 and -10 gives 210.
  // Vertically y becomes 100 - y, so 20 gives 80 below.
  EXPECT_EQ(s->GetPointerPoint(0), TPointF(-60, 20));
  EXPECT_EQ(s->GetPointerPoint(1), TPointF(210, 130));
  s->Flip(true, true, false);
  EXPECT_EQ(s->GetPointerPoint(0), TPointF(260, 80));
  s->Flip(false, true, false);
  EXPECT_EQ(s->GetPointerPoint(0), TPointF(260, 20));
  // Two horizontal and two vertical flips have cancelled out, so the points are back where they
  // began.
  EXPECT_EQ(s->GetPointerPoint(1), TPointF(-10, 130));
}

TEST_F(TCalloutFixture, CopyingAShapelessBody_Should_GiveAVisibleStrokeAndFill) {
  TVEKCalloutShape* source = Make(nullptr);
  TVEKCalloutShape* s = Make(new TEllipse());
  ASSERT_EQ(s->Stroke()->Kind(), TBrushKind::None);
  ASSERT_EQ(s->Fill()->Kind(), TBrushKind::None);
  // The source has no body, so the ellipse is dropped. With neither stroke nor fill nothing would
  // then be visible, which is why the copy turns both on: black, at least 2 thick, over white.
  s->CopyFrom(source, {TCopyAttribute::CopyShape});
  EXPECT_EQ(s->Shape(), nullptr);
  EXPECT_EQ(s->Stroke()->Kind(), TBrushKind::Solid);
  EXPECT_EQ(s->Stroke()->Color(), 0xFF000000u);
  EXPECT_GE(s->Stroke()->Thickness(), 2.0f);
  EXPECT_EQ(s->Fill()->Kind(), TBrushKind::Solid);
  EXPECT_EQ(s->Fill()->Color(), 0xFFFFFFFFu);
  EXPECT_EQ(s->FillType(), TFillType::Color);

  // A filled body's stroke takes the fill's colour.
  TVEKCalloutShape* filled = Make(new TRectangle());
  filled->SetFillColor(0xFF3050D0);
  filled->SetFillType(TFillType::Color);
  filled->CopyFrom(source, {TCopyAttribute::CopyShape});
  EXPECT_EQ(filled->Stroke()->Color(), 0xFF3050D0u);
}

// ---- Painting, paint rectangle, update area, shadow ----

TEST_F(TCalloutFixture, PaintRect_Should_ReachThePointer) {
  TVEKCalloutShape* s = Make(new TRectangle(), 200, 100, 100, 100);
  s->Stroke()->SetKind(TBrushKind::Solid);
  s->Stroke()->SetThickness(4);
  s->SetPointerPoint(0, TPointF(-40, 50));
  const TRectF r = s->PaintRect(0, false);
  // PaintRect is in canvas coordinates: the callout stands at 100, the tip at -40, and half the
  // stroke of 4 is added. On the right, where no pointer is, the edge stays at the box without a
  // stroke margin.
  EXPECT_NEAR(r.Left, 100 - 40 - 2, 1e-3);
  EXPECT_NEAR(r.Right, 100 + 200, 1e-3);
  // The update area keeps five stroke widths beyond the tip.
  EXPECT_NEAR(s->UpdateArea().Left, -40 - 20, 1e-3);
  // UpdateArea is local, with -40 - 5 x 4 = -60; UpdateRect is the same reach on the canvas, 100 -
  // 60 = 40.
  EXPECT_LE(s->UpdateRect().Left, 100 - 60 + 1e-3);
}

TEST_F(TCalloutFixture, ShadowArea_Should_CoverThePointer) {
  TVEKCalloutShape* s = Make(new TRectangle(), 200, 100);
  s->Stroke()->SetKind(TBrushKind::Solid);
  s->Stroke()->SetThickness(2);
  s->SetPointerPoint(0, TPointF(-30, 10));
  s->SetPointerPoint(1, TPointF(250, 160));
  s->SetPointerPoint(2, TPointF(50, 50));
  const TRectF r = s->WidenShadowRect(s->LocalRect());
  // The rectangle grows to 4 beyond the tips: -30 - 4, 250 + 4 and 160 + 4. No pointer goes
  // upwards, so the top stays at 0, and the third point, inside the body, has no effect.
  EXPECT_NEAR(r.Left, -34, 1e-4);
  EXPECT_NEAR(r.Right, 254, 1e-4);
  EXPECT_NEAR(r.Bottom, 164, 1e-4);
  EXPECT_NEAR(r.Top, 0, 1e-4);
  EXPECT_EQ(s->AdjustShadowOffset(TPointF(3, 4)), TPointF(3, 4));
}

TEST_F(TCalloutFixture, Shadow_Should_FallBesideTheBodyAndThePointer) {
  TVEKCalloutShape* s = Make(new TRectangle(), 200, 100, 150, 100);
  s->SetFillColor(0xFF3050D0);
  s->SetFillType(TFillType::Color);
  s->SetPointerPoint(0, TPointF(-100, 50));
  s->SetShadow(true);
  TVEKShadowEffect* shadow = s->ShadowEffect();
  shadow->SetDistance(20);
  shadow->SetDirection(90);
  // No softness and full opacity give a sharp black shadow, so single pixels can be tested.
  // Direction 90 points straight down.
  shadow->SetSoftness(0);
  shadow->SetShadowColor(0xFF000000);
  shadow->SetOpacity(1);
  auto b = PaintLive();
  // Below the body by the distance, not moved sideways by the pointer.
  EXPECT_TRUE(zbtest::PixelNear(*b, 250, 210, 0xFF000000, 40));
  // The body covers x 150 to 350 and y 100 to 200, so its shadow shows from 200 to 220. That makes
  // y = 215 black and y = 230 white.
  EXPECT_TRUE(zbtest::PixelNear(*b, 340, 215, 0xFF000000, 40));
  EXPECT_TRUE(zbtest::PixelNear(*b, 160, 210, 0xFF000000, 40));
  EXPECT_TRUE(zbtest::PixelNear(*b, 250, 230, 0xFFFFFFFF, 8));
  // The pointer's shadow, under its tip.
  EXPECT_TRUE(zbtest::PixelNear(*b, 58, 150, 0xFF3050D0, 40));
  // The tip is at (150 - 100, 100 + 50) = (50, 150) on the canvas. This point is 20 below the
  // pixel tested before it, which is the shadow's distance.
  EXPECT_TRUE(zbtest::PixelNear(*b, 58, 170, 0xFF000000, 60));
}

TEST_F(TCalloutFixture, Paint_Should_FillTheBodyWithItsPointers) {
  TVEKCalloutShape* s = Make(new TRectangle(), 200, 100, 50, 50);
  s->SetFillColor(0xFF3050D0);
  s->SetFillType(TFillType::Color);
  s->Stroke()->SetKind(TBrushKind::Solid);
  s->Stroke()->SetColor(0xFF000000);
  s->Stroke()->SetThickness(2);
  s->SetPointerPoint(0, TPointF(100, 180));
  auto b = PaintLive();
  EXPECT_TRUE(zbtest::PixelNear(*b, 150, 100, 0xFF3050D0));
  // Inside the pointer near its base, on the bottom edge where the pointer attaches (no stroke across
  // the base), and outside the pointer beside it.
  EXPECT_TRUE(zbtest::PixelNear(*b, 150, 170, 0xFF3050D0, 30));
  // The body's bottom edge is at y = 150 and a stroke of 2 would cover y = 149. The fill colour
  // here shows that body and pointer are one outline, not two shapes laid over each other.
  EXPECT_TRUE(zbtest::PixelNear(*b, 145, 149, 0xFF3050D0, 30));
  EXPECT_TRUE(zbtest::PixelNear(*b, 110, 170, 0xFFFFFFFF, 8));

  // Without fill and stroke the live view shows a placeholder; a picture does not.
  TVEKCalloutShape* ghost = Make(new TEllipse(), 100, 60, 400, 250);
  (void)ghost;
  auto live = PaintLive();
  int marks = 0;
  // Row 251 lies just below the top edge of the ghost's box. More than ten pixels that are not
  // white are enough; the look of the placeholder is not fixed here.
  for (int x = 400; x < 500; ++x) marks += live->Pixel(x, 251) != 0xFFFFFFFFu ? 1 : 0;
  EXPECT_GT(marks, 10);
}

TEST_F(TCalloutFixture, Shapeless_Should_FillTheBoxAndStrokeOnlyThePointerLines) {
  TVEKCalloutShape* s = Make(nullptr, 200, 100, 50, 50);
  s->SetFillColor(0xFFE8A317);
  s->SetFillType(TFillType::Color);
  s->Stroke()->SetKind(TBrushKind::Solid);
  s->Stroke()->SetColor(0xFF000000);
  s->Stroke()->SetThickness(3);
  s->SetPointerPoint(0, TPointF(320, 50));
  auto b = PaintLive();
  EXPECT_TRUE(zbtest::PixelNear(*b, 60, 60, 0xFFE8A317));
  // The tip is at (370, 100) on the canvas, so the line runs along y = 100 from the box edge at
  // 250. Ten pixels lower it is white: a pointer without a body is a line and has no filled wedge.
  EXPECT_TRUE(zbtest::PixelNear(*b, 320, 100, 0xFF000000, 60));
  EXPECT_TRUE(zbtest::PixelNear(*b, 320, 110, 0xFFFFFFFF, 8));
}
