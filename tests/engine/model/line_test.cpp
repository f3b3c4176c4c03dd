/*
 * Checks the geometry, hit testing, bounds, copying and painting of TVEKLine against coordinates
 * worked out by hand. All tests but the first get their lines from the fixture's NewLine, which
 * sets the properties and then calls Changed to rebuild the line path and the two cap paths. The
 * height stays 2, so an uncapped line runs from S = (0, 1) to E = (width, 1) in local coordinates,
 * and the expected values build on these two points. A test that alters a property later has to
 * rebuild the paths before it reads them. The last two tests render into a bitmap and probe single
 * pixels.
 */
#include "engine/model/line.h"

#include "engine/model/canvas.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "support/live_paint.h"
#include "support/pixel_probe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using Style = TVEKLine::TLineStyle;
using Cap = TVEKLine::TLineCap;
using CapSize = TVEKLine::TLineCapSize;

// Widening one operand makes each subtraction run in double, so no float rounding is added to the
// tight tolerances below.
double Dist(const TPointF& a, const TPointF& b) { return std::hypot(double(a.X) - b.X, double(a.Y) - b.Y); }

// First and Last need a path with at least one point; on an empty one Last would ask for index -1.
// They are used on line paths, which are open: an arrowhead's last entry is its Close.
TPointF First(const TPathData& p) { return p.Points(0).Point; }
TPointF Last(const TPathData& p) { return p.Points(p.Count() - 1).Point; }

// The tolerance holds for each axis separately, so a point may be off by tol in X and in Y at
// once.
void ExpectPoint(const TPointF& got, float x, float y, float tol = 0.01f) {
  EXPECT_NEAR(got.X, x, tol);
  EXPECT_NEAR(got.Y, y, tol);
}

// An empty path passes, so this shows only that no coordinate is infinite or NaN, not that
// anything was built.
bool AllFinite(const TPathData& p) {
  for (const TPathPoint& pt : p.PointList())
    if (!std::isfinite(pt.Point.X) || !std::isfinite(pt.Point.Y)) return false;
  return true;
}

// The 4 x 4 hitSurface can be this small because it only supplies a canvas for the hit test:
// probes as far out as x = 190 still count as hits.
struct TLineFixture : ::testing::Test {
  std::unique_ptr<TVEKCanvas> canvas = std::make_unique<TVEKCanvas>(nullptr);
  TBitmap hitSurface{4, 4};
  TLineFixture() { canvas->SetSize(400, 300); }

  // Thickness and cap sizes keep their defaults here. A test that wants others sets them on the
  // returned line and calls Changed again, as the paths were already built with the defaults.
  TVEKLine* NewLine(float width, float offset = 0, Style style = Style::lsCurved, Cap start = Cap::lcNone,
                    Cap end = Cap::lcNone) {
    auto* l = new TVEKLine(canvas.get());
    l->SetWidth(width);
    l->SetMiddleOffset(offset);
    l->SetLineStyle(style);
    l->SetStartCap(start);
    l->SetEndCap(end);
    l->Changed(l);
    return l;
  }

  // Hit tests need a painting canvas.
  bool Hits(TVEKLine* l, float x, float y) {
    // The temporary canvas is set for this one call and cleared before returning, which is why the
    // result is held in r. Leaving it set would spoil the check that a line without a painting
    // canvas is never hit.
    l->SetTempCanvas(&hitSurface.Canvas());
    const bool r = l->PointInObjectLocal(x, y);
    l->SetTempCanvas(nullptr);
    return r;
  }
};

}  // namespace

TEST_F(TLineFixture, NewLine_Should_BeStraightSolidAndTwoHigh) {
  // Built directly instead of through NewLine, so that the constructor's own values are seen
  // before any setter runs.
  auto* l = new TVEKLine(canvas.get());
  EXPECT_EQ(l->Height(), 2);
  EXPECT_EQ(l->LineStyle(), Style::lsCurved);
  EXPECT_EQ(l->StartCap(), Cap::lcNone);
  EXPECT_EQ(l->EndCap(), Cap::lcNone);
  EXPECT_EQ(l->StartCapSize(), CapSize::lcsDefault);
  EXPECT_EQ(l->EndCapSize(), CapSize::lcsDefault);
  EXPECT_EQ(l->Stroke()->Kind(), TBrushKind::Solid);
  EXPECT_EQ(l->Stroke()->Dash(), TStrokeDash::Solid);
  EXPECT_EQ(l->Stroke()->Thickness(), 1);
  EXPECT_EQ(l->Stroke()->Cap(), TStrokeCap::Flat);
  EXPECT_FALSE(l->CanResize());
  EXPECT_EQ(l->BorderWidth(), 0);
  EXPECT_TRUE(l->InnerTextRect() == TRectF(0, 0, 0, 0));

  // The height of 50 is dropped and the line stays 2 high, which puts both end points at y = 1,
  // half the height.
  l->SetSize(150, 50);
  EXPECT_EQ(l->Width(), 150);
  EXPECT_EQ(l->Height(), 2);
  ASSERT_EQ(l->PathLine().Count(), 2);
  ExpectPoint(First(l->PathLine()), 0, 1);
  ExpectPoint(Last(l->PathLine()), 150, 1);

  // While the calculating flag is on, a new width is ignored: 300 is asked for and 150 remains.
  l->SetCalculatingRect(true);
  l->SetWidth(300);
  EXPECT_EQ(l->Width(), 150);
}

TEST_F(TLineFixture, MiddleOffset_Should_BendOnlyBeyondTolerance) {
  // The offset 0.00005 still counts as straight and gives two points, while 0.001 gives a third.
  TVEKLine* l = NewLine(100, 0.00005f, Style::lsBent);
  EXPECT_EQ(l->PathLine().Count(), 2);
  l->SetMiddleOffset(0.001f);
  EXPECT_EQ(l->PathLine().Count(), 2);  // a plain field: nothing until the next change
  l->Changed(l);
  ASSERT_EQ(l->PathLine().Count(), 3);
  // The bend lies at 1 + 0.001. The default tolerance of 0.01 could not tell that from a straight
  // line, hence 1e-4.
  ExpectPoint(l->PathLine().Points(1).Point, 50, 1.001f, 1e-4f);
}

TEST_F(TLineFixture, StraightArrow_Should_EndTheLineAtItsBase) {
  TVEKLine* l = NewLine(200, 0, Style::lsCurved, Cap::lcNone, Cap::lcArrow);
  // Thickness 1, default size: s = 11; the tip on E, the base 22 wide and 22 from E.
  const TPathData& cap = l->PathCaps1();
  ASSERT_EQ(cap.Count(), 4);
  ExpectPoint(cap.Points(0).Point, 200, 1);
  ExpectPoint(cap.Points(1).Point, 178, -10);
  ExpectPoint(cap.Points(2).Point, 178, 12);
  EXPECT_EQ(cap.Points(3).Kind, TPathPointKind::Close);
  // The line stops at 200 - 22 = 178, the middle of the arrow's base, so the stroke does not run
  // on under the narrowing tip.
  ExpectPoint(Last(l->PathLine()), 178, 1);
  ExpectPoint(First(l->PathLine()), 0, 1);
  EXPECT_TRUE(l->PathCaps0().IsEmpty());

  // The start arrowhead points the other way.
  l->SetStartCap(Cap::lcArrow);
  l->SetStartCapSize(CapSize::lcsSmall);  // s = 6
  l->Changed(l);
  ExpectPoint(l->PathCaps0().Points(0).Point, 0, 1);
  // With s = 6 the base is at x = 2 x 6 = 12 and spans y = 1 - 6 to 1 + 6. The lower corner comes
  // first here and the upper one first at the end cap, as the same shape is turned by 180 degrees.
  ExpectPoint(l->PathCaps0().Points(1).Point, 12, 7);
  ExpectPoint(l->PathCaps0().Points(2).Point, 12, -5);
  ExpectPoint(First(l->PathLine()), 12, 1);
}

TEST_F(TLineFixture, CapShapesAndRadii) {
  struct Case {
    Cap cap;
    CapSize size;
    float thickness;
    TRectF bounds;  // of the start cap at S = (0, 1)
  };
  const Case cases[] = {
      {Cap::lcCircle, CapSize::lcsSmall, 1, {-4.2f, -3.2f, 4.2f, 5.2f}},            // radius 0.7 x 6
      {Cap::lcCircle, CapSize::lcsExtraLarge, 2, {-15.4f, -14.4f, 15.4f, 16.4f}},  // 0.7 x 22
      {Cap::lcSquare, CapSize::lcsDefault, 1, {-5.5f, -4.5f, 5.5f, 6.5f}},          // half of 11
      {Cap::lcDiamond, CapSize::lcsDefault, 1, {-7.778f, -6.778f, 7.778f, 8.778f}},  // 5.5 x sqrt 2
  };
  for (const Case& c : cases) {
    TVEKLine* l = NewLine(100);
    // Thickness enters the cap size together with the size setting, so the paths NewLine made at
    // thickness 1 are rebuilt below.
    l->Stroke()->SetThickness(c.thickness);
    l->SetStartCap(c.cap);
    l->SetStartCapSize(c.size);
    l->Changed(l);
    // Flattening gives points on the circle's outline, so the bounds do not depend on how the
    // curve is stored. The 0.01 flatness stays below the 0.02 allowed. The square and diamond are
    // measured by their corners.
    const TRectF b = c.cap == Cap::lcCircle ? l->PathCaps0().Flattened(0.01f).GetBounds() : l->PathCaps0().GetBounds();
    EXPECT_NEAR(b.Left, c.bounds.Left, 0.02) << int(c.cap);
    EXPECT_NEAR(b.Top, c.bounds.Top, 0.02) << int(c.cap);
    EXPECT_NEAR(b.Right, c.bounds.Right, 0.02) << int(c.cap);
    EXPECT_NEAR(b.Bottom, c.bounds.Bottom, 0.02) << int(c.cap);
    // Only arrowheads shorten the line.
    ExpectPoint(First(l->PathLine()), 0, 1);
  }
}

// The circle passes through S, E and (50, 1 + m). With half the width h = 50 its radius is (h x h
// + m x m) / (2 x |m|): for m = -10 that is 2600 / 20 = 130, and the centre lies at y = 1 - 10 +
// 130 = 121.
TEST_F(TLineFixture, Curved_Should_RunOnTheCircleThroughTheBendPoint) {
  struct Case {
    float offset;
    TPointF centre;
    float radius;
    float top, bottom;  // of the flattened arc
  };
  // Width 100, S = (0, 1), E = (100, 1).
  const Case cases[] = {
      {-50, {50, 1}, 50, -49, 1},             // a half circle: start -180, sweep 180
      {-10, {50, 121}, 130, -9, 1},           // start -112.6, sweep 45.2
      {10, {50, -119}, 130, 1, 11},           // drawn from S although the arc is measured from E
      {-80, {50, -23.375f}, 55.625f, -79, 1},  // more than half a circle, over the top
  };
  for (const Case& c : cases) {
    TVEKLine* l = NewLine(100, c.offset, Style::lsCurved);
    const TPathData flat = l->PathLine().Flattened(0.05f);
    ExpectPoint(First(flat), 0, 1, 0.02f);
    ExpectPoint(Last(flat), 100, 1, 0.02f);
    for (const TPathPoint& pt : flat.PointList()) ASSERT_NEAR(Dist(pt.Point, c.centre), c.radius, 0.1) << c.offset;
    const TRectF b = flat.GetBounds();
    // Lying on the circle does not tell which of the two arcs was drawn; top and bottom do. For m
    // = -10 the wrong arc would reach down to 121 + 130 = 251.
    EXPECT_NEAR(b.Top, c.top, 0.1) << c.offset;
    EXPECT_NEAR(b.Bottom, c.bottom, 0.1) << c.offset;
  }
}

TEST_F(TLineFixture, Curved_Should_TrimTheArcForItsCaps) {
  TVEKLine* l = NewLine(100, -10, Style::lsCurved, Cap::lcNone, Cap::lcArrow);
  // The arrow (s = 11) takes 22 of arc length: the arc ends a 22-long chord before E.
  const TPointF end = Last(l->PathLine());
  // An arc of 22 on radius 130 spans about 0.169 radians, so its chord is 260 x sin(0.0846),
  // roughly 21.97 and within the tolerance.
  EXPECT_NEAR(Dist(end, TPointF(100, 1)), 21.96, 0.05);
  // The trimmed end is still 130 from the centre, so the cut follows the arc and not the straight
  // line to E.
  EXPECT_NEAR(Dist(end, TPointF(50, 121)), 130, 0.05);
  // The arrowhead lies along that chord: its base's middle is where the arc ends.
  const TPathData& cap = l->PathCaps1();
  ExpectPoint(cap.Points(0).Point, 100, 1);
  const TPointF baseMiddle((cap.Points(1).Point.X + cap.Points(2).Point.X) / 2,
                           (cap.Points(1).Point.Y + cap.Points(2).Point.Y) / 2);
  EXPECT_NEAR(Dist(baseMiddle, end), 0, 0.1);
  ExpectPoint(First(l->PathLine()), 0, 1, 0.02f);
}

TEST_F(TLineFixture, Curved_Should_FallBackToStraightWithoutACircle) {
  struct Case {
    float width, offset;
  };
  // These offsets are so small for their widths that the circle becomes enormous. Width 10000 with
  // 0.001 gives a radius of about 1.25e10, where neighbouring floats are 1024 apart and the offset
  // is lost.
  const Case cases[] = {{10000, 0.001f}, {2000, 0.0002f}, {3000, 0.01f}};
  for (const Case& c : cases) {
    TVEKLine* l = NewLine(c.width, c.offset, Style::lsCurved, Cap::lcArrow, Cap::lcCircle);
    ASSERT_TRUE(AllFinite(l->PathLine())) << c.width;
    EXPECT_TRUE(AllFinite(l->PathCaps0()));
    EXPECT_TRUE(AllFinite(l->PathCaps1()));
    const TRectF b = l->PathLine().Flattened().GetBounds();
    EXPECT_NEAR(b.Top, 1, 0.5) << c.width;
    // The end cap is a circle, which does not shorten the line, so the right edge is the full
    // width. The arrow at the start does shorten it, so the left edge is not compared.
    EXPECT_NEAR(b.Right, c.width, 0.5) << c.width;
  }
  // A huge offset on a short line is a big circle, not a fallback.
  TVEKLine* l = NewLine(1, -1000, Style::lsCurved);
  EXPECT_TRUE(AllFinite(l->PathLine()));
  // The radius is about 1000 / 2 = 500, and the top of the circle lies at 1 - 1000 = -999.
  EXPECT_NEAR(l->PathLine().Flattened().GetBounds().Top, -999, 0.5);
}

TEST_F(TLineFixture, BentStylesGeometry) {
  TVEKLine* bent = NewLine(100, 30, Style::lsBent);
  ASSERT_EQ(bent->PathLine().Count(), 3);
  ExpectPoint(bent->PathLine().Points(1).Point, 50, 31);

  // Both control points on one point: the curve passes through M + (0, m).
  TVEKLine* smooth = NewLine(120, 20, Style::lsSmoothCurved);
  const TPathData& p = smooth->PathLine();
  ASSERT_EQ(p.Count(), 4);
  const TPointF s = p.Points(0).Point, c1 = p.Points(1).Point, c2 = p.Points(2).Point, e = p.Points(3).Point;
  ExpectPoint(c1, 60, 1 + 20 / 0.75f, 1e-3f);
  // This is the cubic Bezier at t = 0.5, with weights 1/8, 3/8, 3/8 and 1/8. The shared control
  // points carry 0.75 of the weight, so 20 has to be divided by 0.75 for the curve to reach 0.25 x
  // 1 + 0.75 x 27.667 = 21.
  ExpectPoint(TPointF(0.125f * (s.X + e.X) + 0.375f * (c1.X + c2.X), 0.125f * (s.Y + e.Y) + 0.375f * (c1.Y + c2.Y)), 60,
              21, 1e-3f);

  TVEKLine* sCurve = NewLine(100, 10, Style::lsSCurved);
  ASSERT_EQ(sCurve->PathLine().Count(), 4);
  // The control points lie 2 x 10 above and below y = 1. Their pulls cancel at t = 0.5, so the
  // curve crosses the straight line at (50, 1).
  ExpectPoint(sCurve->PathLine().Points(1).Point, 50, -19);
  ExpectPoint(sCurve->PathLine().Points(2).Point, 50, 21);
  ExpectPoint(sCurve->PathLine().Points(3).Point, 100, 1);

  // The bends are scaled sums of S and E, 0.3 above and below the straight line before m is applied.
  TVEKLine* zigzag = NewLine(100, 10, Style::lsZigzag);
  ASSERT_EQ(zigzag->PathLine().Count(), 4);
  // The factors are 0.35 and 0.65 applied to S + E = (100, 2), giving (35, 0.7) and (65, 1.3).
  // Interpolating between S and E would have left y at 1.
  ExpectPoint(zigzag->PathLine().Points(1).Point, 35, 0.7f - 10);
  ExpectPoint(zigzag->PathLine().Points(2).Point, 65, 1.3f + 10);
}

TEST_F(TLineFixture, BentArrowsPointAlongTheirSegment) {
  TVEKLine* l = NewLine(100, 30, Style::lsBent, Cap::lcArrow, Cap::lcArrow);
  // Start segment from (0, 1) towards the bend (50, 31): the line starts 22 along it.
  const double len = std::hypot(50.0, 30.0);
  // The segment is about 58.31 long, so 22 along it gives (18.87, 12.32); the end mirrors this at
  // x = 81.13. The bend itself does not move.
  ExpectPoint(First(l->PathLine()), float(22 * 50 / len), float(1 + 22 * 30 / len), 0.01f);
  ExpectPoint(Last(l->PathLine()), float(100 - 22 * 50 / len), float(1 + 22 * 30 / len), 0.01f);
  ExpectPoint(l->PathLine().Points(1).Point, 50, 31);
}

TEST_F(TLineFixture, HitTest_Should_FindTheBandAlongTheLineAndTheCaps) {
  struct Probe {
    float x, y;
    bool hit;
  };
  struct Case {
    Style style;
    float offset;
    std::vector<Probe> probes;
  };
  // The band is wider than the 1 thick stroke: y = 0.2 is 0.8 from the line and hits, while 2.5
  // and -0.5 are 1.5 away and miss. For the bent and curved styles, probes between the path and
  // its chord, such as (50, 15) under the bend at y = 31, make sure the enclosed area is not hit.
  const Case cases[] = {
      {Style::lsCurved, 0, {{50, 1.5f, true}, {50, 0.2f, true}, {50, 2.5f, false}, {50, -0.5f, false}, {150, 1, false}}},
      {Style::lsBent, 30, {{25, 16, true}, {75, 16.5f, true}, {50, 30.5f, true}, {50, 15, false}, {50, 1, false}}},
      {Style::lsZigzag, 10, {{35, -9, true}, {50, 1, true}, {30, 2, false}, {65, -2, false}}},
      {Style::lsSCurved, 10, {{50, 1, true}, {25, -4.8f, true}, {25, -1.5f, false}, {75, 3.5f, false}}},
      {Style::lsSmoothCurved, 20, {{50, 21, true}, {50, 10, false}, {50, 1, false}}},
      {Style::lsCurved, -10, {{50, -9, true}, {50, 1, false}, {50, -4, false}, {50, -12, false}}},
  };
  for (const Case& c : cases) {
    TVEKLine* l = NewLine(100, c.offset, c.style);
    for (const Probe& p : c.probes)
      EXPECT_EQ(Hits(l, p.x, p.y), p.hit) << int(c.style) << " at " << p.x << "," << p.y;
  }

  TVEKLine* arrow = NewLine(200, 0, Style::lsCurved, Cap::lcNone, Cap::lcArrow);
  // At x = 190, 10 short of the tip, the arrow reaches 10 x 11 / 22 = 5 to either side of y = 1,
  // so 4 is inside and 8 outside. At x = 180 it reaches 10, which takes in -8.
  EXPECT_TRUE(Hits(arrow, 190, 4));
  EXPECT_FALSE(Hits(arrow, 190, 8));
  EXPECT_TRUE(Hits(arrow, 180, -8));
  // Without a painting canvas nothing is hit.
  EXPECT_FALSE(arrow->PointInObjectLocal(100, 1));
}

TEST_F(TLineFixture, UpdateRect_Should_ReachBeyondThePaths) {
  TVEKLine* l = NewLine(100, -40, Style::lsCurved, Cap::lcCircle, Cap::lcArrow);
  l->SetPosition(TPointF(150, 120));
  const TRectF r = l->UpdateRect();
  TRectF paths = UnionRect(l->PathLine().GetBounds(), l->PathCaps0().GetBounds());
  paths = UnionRect(paths, l->PathCaps1().GetBounds());
  // The paths are in local coordinates, so they are moved by the line's position before being
  // compared with the update rectangle.
  paths.Offset(150, 120);
  EXPECT_LE(r.Left, paths.Left - 100);
  EXPECT_LE(r.Top, paths.Top - 100);
  EXPECT_GE(r.Right, paths.Right + 100);
  EXPECT_GE(r.Bottom, paths.Bottom + 100);
}

TEST_F(TLineFixture, PaintRect_Should_CoverPathsAndCapsInParentCoordinates) {
  TVEKLine* l = NewLine(100, 0, Style::lsCurved, Cap::lcNone, Cap::lcArrow);
  l->SetPosition(TPointF(20, 30));
  const TRectF r = l->PaintRect(0, false);
  // Arrow base from y = -10 to 12, grown by half the thickness.
  EXPECT_NEAR(r.Left, 20 - 0.5, 1e-4);
  EXPECT_NEAR(r.Top, 30 - 10.5, 1e-4);
  EXPECT_NEAR(r.Right, 120 + 0.5, 1e-4);
  EXPECT_NEAR(r.Bottom, 30 + 12.5, 1e-4);
  // Turned by 90 degrees about the centre (50, 1): x spans the old y range.
  const TRectF t = l->PaintRect(90, false);
  // The arrow's 11 to either side of the line now spreads around x = 50, and the length of 100
  // spreads 50 above and below y = 1. The half thickness is added on top in both directions.
  EXPECT_NEAR(t.Left, 20 + 50 - 11 - 0.5, 1e-3);
  EXPECT_NEAR(t.Top, 30 + 1 - 50 - 0.5, 1e-3);
  EXPECT_NEAR(t.Bottom, 30 + 1 + 50 + 0.5, 1e-3);
}

TEST_F(TLineFixture, Flip_Should_SwapCapsOrNegateTheOffset) {
  TVEKLine* l = NewLine(100, 5, Style::lsBent, Cap::lcArrow, Cap::lcCircle);
  l->SetStartCapSize(CapSize::lcsSmall);
  l->SetEndCapSize(CapSize::lcsLarge);
  l->SetRotationAngle(30);
  // A horizontal flip trades the caps together with their sizes and leaves offset and angle alone.
  // No Changed follows, so Flip itself has to rebuild the paths.
  l->Flip(true, false, true);
  EXPECT_EQ(l->StartCap(), Cap::lcCircle);
  EXPECT_EQ(l->EndCap(), Cap::lcArrow);
  EXPECT_EQ(l->StartCapSize(), CapSize::lcsLarge);
  EXPECT_EQ(l->EndCapSize(), CapSize::lcsSmall);
  EXPECT_EQ(l->MiddleOffset(), 5);
  EXPECT_EQ(l->RotationAngle(), 30);
  ExpectPoint(l->PathCaps1().Points(0).Point, 100, 1);  // rebuilt: the arrow is at the end now
  l->Flip(false, true, true);
  EXPECT_EQ(l->MiddleOffset(), -5);
  EXPECT_EQ(l->RotationAngle(), 30);
  // The negated offset puts the bend at 1 - 5 = -4.
  ExpectPoint(l->PathLine().Points(1).Point, 50, -4);
}

TEST_F(TLineFixture, MinWidth_Should_GrowWithCapSizes) {
  TVEKLine* l = NewLine(100);
  l->Stroke()->SetThickness(2);
  const Single base = 1 + 2 * 2;
  // At thickness 2 the bare line gives 5. The extra large start cap then adds 6, making 11, and
  // the small end cap adds nothing. No Changed is needed between the steps.
  EXPECT_EQ(l->MinWidth(), base);
  l->SetStartCap(Cap::lcCircle);
  l->SetStartCapSize(CapSize::lcsExtraLarge);
  l->SetEndCapSize(CapSize::lcsExtraLarge);  // no end cap: adds nothing
  EXPECT_EQ(l->MinWidth(), base + 3 * 2);
  l->SetEndCap(Cap::lcSquare);
  l->SetEndCapSize(CapSize::lcsSmall);
  EXPECT_EQ(l->MinWidth(), base + 3 * 2);
}

TEST_F(TLineFixture, CopyShape_Should_TakeStyleAndCapsOnly) {
  TVEKLine* src = NewLine(100, 7, Style::lsZigzag, Cap::lcArrow, Cap::lcDiamond);
  // Both source sizes differ from those of the target, so a size copied by mistake would show up.
  src->SetStartCapSize(CapSize::lcsLarge);
  src->SetEndCapSize(CapSize::lcsLarge);
  TVEKLine* dst = NewLine(100, -3);
  dst->SetStartCapSize(CapSize::lcsSmall);
  dst->CopyFrom(src, {TCopyAttribute::CopyShape});
  EXPECT_EQ(dst->LineStyle(), Style::lsZigzag);
  EXPECT_EQ(dst->StartCap(), Cap::lcArrow);
  EXPECT_EQ(dst->EndCap(), Cap::lcDiamond);
  EXPECT_EQ(dst->StartCapSize(), CapSize::lcsSmall);
  EXPECT_EQ(dst->EndCapSize(), CapSize::lcsDefault);
  EXPECT_EQ(dst->MiddleOffset(), -3);

  TVEKLine* other = NewLine(100);
  other->CopyFrom(src, {TCopyAttribute::CopyStroke});
  EXPECT_EQ(other->LineStyle(), Style::lsCurved);
  EXPECT_EQ(other->StartCap(), Cap::lcNone);
}

TEST_F(TLineFixture, PathLength_Should_LeaveTheCapsOut) {
  TVEKLine* l = NewLine(200, 0, Style::lsCurved, Cap::lcCircle, Cap::lcArrow);
  // The arrow takes 22 off the 200, while the circle takes nothing.
  EXPECT_NEAR(l->CalculatePathLength(), 178, 1e-3);
  TVEKLine* half = NewLine(100, -50, Style::lsCurved);
  // Offset -50 at width 100 is a half circle of radius 50, about 157.08 long.
  EXPECT_NEAR(half->CalculatePathLength(), 50 * 3.14159265, 0.5);
}

TEST_F(TLineFixture, ShadowArea_Should_CoverTheCaps) {
  TVEKLine* l = NewLine(100, 0, Style::lsCurved, Cap::lcCircle, Cap::lcArrow);
  const TRectF r = l->WidenShadowRect(l->LocalRect());
  // The circle reaches 7.7 to the left of S, and the arrow's base from -10 to 12 sets top and
  // bottom, as the circle's own height lies within that. Unlike PaintRect, no half thickness is
  // added.
  EXPECT_NEAR(r.Left, -0.7 * 11, 1e-3);
  EXPECT_NEAR(r.Top, -10, 1e-3);
  EXPECT_NEAR(r.Bottom, 12, 1e-3);
}

TEST_F(TLineFixture, Shadow_Should_FallByItsDistanceWhateverTheCaps) {
  TVEKLine* l = NewLine(200, 0, Style::lsCurved, Cap::lcCircle, Cap::lcArrow);
  l->SetPosition(TPointF(100, 100));
  l->Stroke()->SetThickness(3);
  l->Stroke()->SetColor(0xFF000000);
  l->SetShadow(true);
  TVEKShadowEffect* shadow = l->ShadowEffect();
  shadow->SetDistance(30);
  shadow->SetDirection(90);
  // Without softness the shadow has a hard edge, so the probe at y = 141, 10 below its middle,
  // must be plain white background.
  shadow->SetSoftness(0);
  shadow->SetShadowColor(0xFFFF0000);
  shadow->SetOpacity(1);
  l->Changed(l);
  auto b = zbtest::PaintLive(*canvas, 0xFFFFFFFF);
  // The line runs along y = 101; its shadow straight below by the distance, not moved by the caps' reach.
  EXPECT_TRUE(zbtest::PixelNear(*b, 200, 101, 0xFF000000, 40));
  EXPECT_TRUE(zbtest::PixelNear(*b, 200, 131, 0xFFFF0000, 40));
  EXPECT_TRUE(zbtest::PixelNear(*b, 200, 141, 0xFFFFFFFF, 8));
  EXPECT_TRUE(zbtest::PixelNear(*b, 208, 131, 0xFFFF0000, 40));
}

TEST_F(TLineFixture, Paint_Should_FillCapsWithTheStrokeAndStrokeTheLine) {
  TVEKLine* l = NewLine(200, 0, Style::lsCurved, Cap::lcNone, Cap::lcArrow);
  l->SetPosition(TPointF(50, 50));
  l->Stroke()->SetThickness(3);
  l->Stroke()->SetColor(0xFFFF0000);
  l->Changed(l);
  TBitmap b(int(canvas->Width()), int(canvas->Height()));
  b.Clear(0);
  ASSERT_TRUE(b.Canvas().BeginScene());
  // PaintObject draws in local coordinates, so the matrix supplies the line's position of (50,
  // 50).
  b.Canvas().SetMatrix(TMatrix::CreateTranslation(50, 50));
  l->PaintObject(l->LiveContext(&b.Canvas()));
  b.Canvas().EndScene();
  // Line along y = 51 up to the arrow's base at x = 224; the arrow (s = 13) is 26 wide there.
  EXPECT_TRUE(zbtest::PixelNear(b, 100, 51, 0xFFFF0000));
  EXPECT_TRUE(zbtest::PixelNear(b, 100, 55, 0x00000000));
  // At x = 230, 20 short of the tip at 250, the arrow reaches 10 to either side of y = 51. The
  // probe 7 below the middle lies far outside the 3 thick stroke, so only a filled cap can colour
  // it.
  EXPECT_TRUE(zbtest::PixelNear(b, 230, 58, 0xFFFF0000));
  EXPECT_TRUE(zbtest::PixelNear(b, 247, 51, 0xFFFF0000));
  // Just past the tip the bitmap must still be clear, which shows that the line does not run on
  // beyond E.
  EXPECT_TRUE(zbtest::PixelNear(b, 252, 51, 0x00000000));
}
