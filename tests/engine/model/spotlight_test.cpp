#include "engine/model/spotlight.h"

#include "engine/model/canvas.h"
#include "engine/model/custom_shape.h"
#include "engine/model/text_shape.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/shapes.h"
#include "support/pixel_probe.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using TFillType = TVEKCustomShape::TFillType;

struct TSpotFixture : ::testing::Test {
  std::unique_ptr<TVEKCanvas> canvas = std::make_unique<TVEKCanvas>(nullptr);
  TBitmap hitSurface{4, 4};
  TSpotFixture() { canvas->SetSize(800, 600); }

  TVEKSpotlight* NewSpot(TShape* geometry, float w = 400, float h = 300) {
    auto* s = new TVEKSpotlight(canvas.get());
    s->SetBounds(0, 0, w, h);
    if (geometry) s->SetShape(geometry);
    s->Changed(s);
    return s;
  }

  static TRectangle* Rounded(float radius) {
    auto* r = new TRectangle();
    r->SetXRadius(radius);
    r->SetYRadius(radius);
    return r;
  }

  // A half-covering spotlight of that geometry and size with its hole at (cx, cy); a red outline of
  // stroke thickness, none for 0.
  TVEKSpotlight* NewFilledSpot(TShape* geometry, float w, float h, float cx, float cy, float size, float stroke) {
    TVEKSpotlight* s = NewSpot(geometry, w, h);
    s->SetFillType(TFillType::Color);
    s->SetFillColor(0xC0102030);
    s->Stroke()->SetKind(stroke > 0 ? TBrushKind::Solid : TBrushKind::None);
    s->Stroke()->SetColor(0xFFFF0000);
    s->Stroke()->SetThickness(stroke);
    s->SetSpotlightCenter(TPointF(cx, cy));
    s->SetSpotlightSize(TPointF(size, size));
    return s;
  }

  // The spotlight as it paints itself, and its whole fill and outline path clipped to the object, on
  // white; view, when given, is applied after the object's own matrix (a zoom, an offset off the grid).
  static void PaintBothWays(TVEKSpotlight* s, const TMatrix* view, TBitmap& painted, TBitmap& whole) {
    for (TBitmap* b : {&painted, &whole}) {
      b->Clear(TAlphaColors::White);
      ASSERT_TRUE(b->Canvas().BeginScene());
      TPaintContext context = s->LiveContext(&b->Canvas());
      if (view) {
        context.Matrix = context.Matrix * *view;
        b->Canvas().SetMatrix(context.Matrix);
      }
      if (b == &painted) {
        s->PaintObject(context);
      } else {
        b->Canvas().IntersectClipRect(s->LocalRect());
        TVEKObject::DrawFillPath(context, s->Fill(), s->Current());
        TVEKObject::DrawStrokePath(context, s->Stroke(), s->Current());
      }
      b->Canvas().EndScene();
    }
  }

  bool Hits(TVEKSpotlight* s, float x, float y) {
    s->SetTempCanvas(&hitSurface.Canvas());
    const bool r = s->PointInObjectLocal(x, y);
    s->SetTempCanvas(nullptr);
    return r;
  }
};

}  // namespace

TEST_F(TSpotFixture, NewSpotlight_Should_HaveACircularHoleOfRadius100About100_100) {
  TVEKSpotlight* s = NewSpot(new TEllipse());
  EXPECT_EQ(s->SpotlightCenter(), TPointF(100, 100));
  EXPECT_EQ(s->SpotlightSize(), TPointF(100, 100));
  const TPathData& overlay = s->Current();
  struct Probe {
    float x, y;
    bool darkened;
  };
  const Probe probes[] = {{100, 100, false}, {100, 1.5f, false}, {198, 100, false}, {171, 171, true},
                          {202, 100, true},  {350, 250, true},   {-500, -500, true}};
  for (const Probe& p : probes) EXPECT_EQ(overlay.Contains(TPointF(p.x, p.y)), p.darkened) << p.x << "," << p.y;
  // The outer rectangle reaches far beyond the object wherever the centre lies.
  const TRectF b = overlay.GetBounds();
  EXPECT_LT(b.Left, -15 * 400 + 1000);
  EXPECT_GT(b.Right, 400 * 15);
}

TEST_F(TSpotFixture, Hole_Should_FollowCentreSizeAndStroke) {
  TVEKSpotlight* s = NewSpot(new TRectangle());
  s->SetSpotlightCenter(TPointF(300, 200));
  s->SetSpotlightSize(TPointF(50, 20));
  EXPECT_FALSE(s->Current().Contains(TPointF(251, 181)));
  EXPECT_TRUE(s->Current().Contains(TPointF(249, 181)));
  EXPECT_TRUE(s->Current().Contains(TPointF(300, 222)));
  // A visible stroke keeps itself inside the hole's size.
  s->Stroke()->SetKind(TBrushKind::Solid);
  s->Stroke()->SetThickness(4);
  s->Changed(s);
  EXPECT_TRUE(s->Current().Contains(TPointF(251, 181)));
  EXPECT_FALSE(s->Current().Contains(TPointF(253, 183)));
}

TEST_F(TSpotFixture, FreePathHole_Should_StretchToTheSize) {
  auto* path = new TPath();
  path->Data().MoveTo(TPointF(0, 0));
  path->Data().LineTo(TPointF(10, 0));
  path->Data().LineTo(TPointF(0, 10));
  path->Data().ClosePath();
  TVEKSpotlight* s = NewSpot(path);
  s->SetSpotlightCenter(TPointF(200, 150));
  s->SetSpotlightSize(TPointF(40, 20));  // the triangle spans (160, 130) to (240, 170)
  EXPECT_FALSE(s->Current().Contains(TPointF(165, 135)));
  EXPECT_TRUE(s->Current().Contains(TPointF(235, 165)));
  EXPECT_TRUE(s->Current().Contains(TPointF(155, 135)));
}

TEST_F(TSpotFixture, SetSpotlightSize_Should_FitOnlyRoundedCorners) {
  TVEKSpotlight* rounded = NewSpot(Rounded(5));
  rounded->SetSpotlightSize(TPointF(40, 80));
  auto* r = dynamic_cast<TRectangle*>(rounded->Shape());
  EXPECT_EQ(r->XRadius(), 10);
  EXPECT_EQ(r->YRadius(), 10);

  TVEKSpotlight* sharp = NewSpot(Rounded(0));
  sharp->SetSpotlightSize(TPointF(40, 80));
  EXPECT_EQ(dynamic_cast<TRectangle*>(sharp->Shape())->XRadius(), 0);
  EXPECT_EQ(dynamic_cast<TRectangle*>(sharp->Shape())->YRadius(), 0);
}

TEST_F(TSpotFixture, SizePoint_Should_LieOnTheEllipseDiagonal) {
  TVEKSpotlight* e = NewSpot(new TEllipse());
  e->SetSpotlightSize(TPointF(30, 40));
  EXPECT_NEAR(e->SpotlightSizePoint().X, 18, 1e-4);
  EXPECT_NEAR(e->SpotlightSizePoint().Y, 32, 1e-4);
  e->SetSpotlightSizePoint(TPointF(30, 40));
  EXPECT_EQ(e->SpotlightSize(), TPointF(50, 50));

  TVEKSpotlight* r = NewSpot(new TRectangle());
  r->SetSpotlightSize(TPointF(30, 40));
  EXPECT_EQ(r->SpotlightSizePoint(), TPointF(30, 40));
  r->SetSpotlightSizePoint(TPointF(12, 7));
  EXPECT_EQ(r->SpotlightSize(), TPointF(12, 7));
}

TEST_F(TSpotFixture, Flip_Should_MirrorTheCentreInTheRectangle) {
  TVEKSpotlight* s = NewSpot(new TEllipse(), 300, 120);
  s->SetSpotlightCenter(TPointF(100, 50));
  s->Flip(true, false, true);
  EXPECT_EQ(s->SpotlightCenter(), TPointF(200, 50));
  s->Flip(false, true, true);
  EXPECT_EQ(s->SpotlightCenter(), TPointF(200, 70));
  EXPECT_FALSE(s->Current().Contains(TPointF(200, 70)));
}

TEST_F(TSpotFixture, ClickInTheHole_Should_Miss) {
  TVEKSpotlight* s = NewSpot(new TEllipse());
  s->SetSpotlightCenter(TPointF(200, 150));
  s->SetSpotlightSize(TPointF(50, 50));
  EXPECT_FALSE(Hits(s, 200, 150));
  EXPECT_FALSE(Hits(s, 240, 150));
  EXPECT_TRUE(Hits(s, 260, 150));
  EXPECT_TRUE(Hits(s, 5, 5));
  EXPECT_FALSE(Hits(s, 405, 150));  // beyond the rectangle, although the overlay reaches there
  // Without a painting canvas the overlay answers the same.
  EXPECT_FALSE(s->PointInObjectLocal(200, 150));
  EXPECT_TRUE(s->PointInObjectLocal(5, 5));
}

TEST_F(TSpotFixture, Changes_Should_ReachTheCanvas) {
  TVEKSpotlight* s = NewSpot(new TEllipse());
  int changes = 0;
  canvas->OnDrawingChanged = [&changes](TComponent*) { ++changes; };
  s->SetSpotlightCenter(TPointF(120, 80));
  EXPECT_EQ(changes, 1);
  s->SetSpotlightSize(TPointF(10, 10));
  EXPECT_EQ(changes, 2);
  EXPECT_FALSE(s->Current().Contains(TPointF(120, 80)));
  EXPECT_TRUE(s->Current().Contains(TPointF(120, 95)));
}

TEST_F(TSpotFixture, CopyShape_Should_RefitTheCopiedCornersToTheOwnSize) {
  auto* source = new TVEKShape(canvas.get());
  source->SetBounds(0, 0, 50, 50);
  source->SetShape(Rounded(3));
  TVEKSpotlight* s = NewSpot(new TEllipse());
  s->SetSpotlightCenter(TPointF(150, 120));
  s->SetSpotlightSize(TPointF(60, 100));
  s->CopyFrom(source, {TCopyAttribute::CopyShape});
  auto* r = dynamic_cast<TRectangle*>(s->Shape());
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->XRadius(), 15);
  EXPECT_EQ(s->SpotlightCenter(), TPointF(150, 120));
  EXPECT_EQ(s->SpotlightSize(), TPointF(60, 100));
  EXPECT_FALSE(s->Current().Contains(TPointF(150, 120)));
  EXPECT_TRUE(s->Current().Contains(TPointF(150 - 59.5f, 120 - 99.5f)));  // a rounded corner now
}

TEST_F(TSpotFixture, PaintRect_Should_BeTheRectangleWhateverTheRotation) {
  TVEKSpotlight* s = NewSpot(new TEllipse(), 200, 100);
  s->SetPosition(TPointF(30, 40));
  s->Stroke()->SetKind(TBrushKind::Solid);
  s->Stroke()->SetThickness(10);
  const TRectF r = s->PaintRect(45, true);
  EXPECT_TRUE(r == TRectF(30, 40, 230, 140));
}

TEST_F(TSpotFixture, Paint_Should_DarkenAroundTheHoleInsideTheRectangleOnly) {
  TVEKSpotlight* s = NewSpot(new TEllipse(), 200, 100);
  s->SetFillType(TFillType::Color);
  s->SetFillColor(0xFF000000);
  s->Stroke()->SetKind(TBrushKind::Solid);
  s->Stroke()->SetColor(0xFFFF0000);
  s->Stroke()->SetThickness(2);
  s->SetSpotlightCenter(TPointF(100, 50));
  s->SetSpotlightSize(TPointF(30, 30));
  TBitmap b(300, 200);
  b.Clear(TAlphaColors::White);
  ASSERT_TRUE(b.Canvas().BeginScene());
  s->PaintObject(s->LiveContext(&b.Canvas()));
  b.Canvas().EndScene();
  EXPECT_TRUE(zbtest::PixelNear(b, 100, 50, TAlphaColors::White));
  EXPECT_TRUE(zbtest::PixelNear(b, 10, 10, TAlphaColors::Black));
  EXPECT_TRUE(zbtest::PixelNear(b, 190, 90, TAlphaColors::Black));
  EXPECT_TRUE(zbtest::PixelNear(b, 250, 150, TAlphaColors::White));  // outside the object
  EXPECT_TRUE(zbtest::PixelNear(b, 100, 21, 0xFFFF0000, 60));         // the hole's outline, radius 29
  EXPECT_TRUE(zbtest::PixelNear(b, 199, 50, TAlphaColors::Black));    // no outline along the rectangle
}

TEST(Markers, NewMarker_Should_HaveNoFillAndRefuseFillEditing) {
  auto canvas = std::make_unique<TVEKCanvas>(nullptr);
  auto* marker = new TVEKMarker(canvas.get());
  EXPECT_EQ(marker->FillType(), TFillType::None);
  EXPECT_FALSE(marker->FillDefault());
  EXPECT_FALSE(marker->CanEditFill(false));
  EXPECT_FALSE(marker->CanEditFill(true));
  EXPECT_EQ(marker->Opacity(), 1);

  auto* line = new TVEKMarkerLine(canvas.get());
  EXPECT_EQ(line->FillType(), TFillType::None);
  EXPECT_FALSE(line->CanEditFill(false));
  EXPECT_FLOAT_EQ(line->Opacity(), 0.4f);
  EXPECT_EQ(line->ClassName(), QStringLiteral("TVEKMarkerLine"));

  // A shape takes no fill from a marker.
  auto* shape = new TVEKShape(canvas.get());
  shape->SetFillType(TFillType::Color);
  marker->SetFillType(TFillType::Color);
  marker->SetFillColor(0xFF00FF00);
  shape->CopyFrom(marker, {TCopyAttribute::CopyFill});
  EXPECT_NE(shape->FillColor(), 0xFF00FF00u);
}

// What the spotlight paints equals its whole path (hole and far outer rectangle) painted inside its
// rectangle, wherever the hole lies and whatever its outline.
TEST_F(TSpotFixture, Paint_Should_MatchTheWholePathClippedToTheRectangle) {
  struct Case {
    TShape* geometry;
    float w, h, cx, cy, size, stroke;
  };
  const Case cases[] = {
      {new TEllipse(), 200, 100, 100, 50, 30, 2},
      {new TRectangle(), 120, 160, 10, 150, 60, 0},   // the hole across a corner
      {new TEllipse(), 60, 40, 200, -80, 20, 6},      // the hole outside the object
      {Rounded(8), 90, 60, 45, 30, 120, 14},          // the hole larger than the object, a thick outline
  };
  for (const Case& c : cases) {
    TVEKSpotlight* s = NewFilledSpot(c.geometry, c.w, c.h, c.cx, c.cy, c.size, c.stroke);
    TBitmap painted(300, 250), whole(300, 250);
    PaintBothWays(s, nullptr, painted, whole);
    int differing = 0;
    for (int y = 0; y < 250; ++y)
      for (int x = 0; x < 300; ++x)
        if (!zbtest::PixelNear(painted, x, y, whole.Image().pixel(x, y), 2)) ++differing;
    EXPECT_EQ(differing, 0) << c.w << "x" << c.h << " hole at " << c.cx << "," << c.cy;
    delete s;
  }
}

// The same at every zoom and with holes that reach far beyond the object, pixel for pixel: the spotlight
// paints only the part of its path that lands in the object, and the rest must not change a pixel.
TEST_F(TSpotFixture, Paint_Should_MatchTheWholePathExactlyAtEveryZoom) {
  struct Case {
    TShape* geometry;
    float w, h, cx, cy, size, stroke, zoom;
  };
  const Case cases[] = {
      {new TRectangle(), 90, 60, 100, 100, 100, 1, 1},    // a square hole over most of the object
      {new TRectangle(), 90, 60, 100, 100, 100, 1, 2.5f},
      {new TRectangle(), 90, 60, 45, 30, 400, 3, 0.3f},   // a hole over all of it, far beyond
      {new TRectangle(), 90, 60, 45, -190, 200, 2, 1},    // a hole that ends just inside the top edge
      {new TEllipse(), 90, 60, 45, 30, 300, 4, 1},        // an elliptic hole over all of it
      {new TEllipse(), 90, 60, 45, 30, 56, 4, 3},         // its rim crossing the corners
      {Rounded(8), 90, 60, 40, 40, 70, 2, 0.5f},
  };
  for (const Case& c : cases) {
    TVEKSpotlight* s = NewFilledSpot(c.geometry, c.w, c.h, c.cx, c.cy, c.size, c.stroke);
    TBitmap painted(300, 250), whole(300, 250);
    const TMatrix view = TMatrix::CreateScaling(c.zoom, c.zoom) * TMatrix::CreateTranslation(7.3f, 5.6f);
    PaintBothWays(s, &view, painted, whole);
    EXPECT_TRUE(painted.Image() == whole.Image()) << c.w << "x" << c.h << " hole " << c.size << " at " << c.cx << ","
                                                  << c.cy << " zoom " << c.zoom;
    delete s;
  }
}
