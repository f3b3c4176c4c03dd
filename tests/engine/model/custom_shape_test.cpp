/*
 * Exercises a filled shape through its public interface: colours, gradients, path building, hit
 * testing, copying, scheme changes and ownership of the geometry object. The fixture owns one
 * canvas, and each shape is created with that canvas as its owner, so tearing the fixture down
 * frees the shapes and the geometries they hold. Results are read either from getters or from
 * pixels of a live paint. The order of setters matters in several tests, because a later call
 * derives its result from what an earlier one left behind. The last test works without the fixture
 * and destroys its canvas itself.
 */
#include "engine/model/custom_shape.h"

#include "engine/model/canvas.h"
#include "engine/model/spotlight.h"
#include "engine/model/text_shape.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "support/live_paint.h"
#include "support/pixel_probe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

namespace {

using TFillType = TVEKCustomShape::TFillType;

// The path shape alone, without the text that every concrete shape class carries.
class TPathShape : public TVEKCustomShape {
 public:
  explicit TPathShape(TComponent* AOwner) : TVEKCustomShape(AOwner, u"TVEKPathShape") {}
};

// GoogleTest builds this fixture anew for each test, so shapes, scheme changes and canvas handlers
// don't carry over. Tests hold shapes as raw pointers and don't delete them, since the canvas is
// their owner.
struct TShapeFixture : ::testing::Test {
  std::unique_ptr<TVEKCanvas> canvas = std::make_unique<TVEKCanvas>(nullptr);
  TShapeFixture() { canvas->SetSize(400, 300); }

  // Sets the bounds before the geometry, so SetShape meets a shape that already has its final
  // size. The shape takes over the geometry, so callers pass a newly made object and leave its
  // release to the shape; null leaves the shape without geometry.
  TVEKShape* NewShape(TShape* geometry, float x, float y, float w, float h) {
    auto* s = new TVEKShape(canvas.get());
    s->SetBounds(x, y, w, h);
    if (geometry) s->SetShape(geometry);
    return s;
  }

  // Builds the text-free class in the same order as NewShape. Hit and size tests that use it see
  // what the outline alone decides, with no text part adding an area or a limit of its own.
  TPathShape* NewPathShape(TShape* geometry, float x, float y, float w, float h) {
    auto* s = new TPathShape(canvas.get());
    s->SetBounds(x, y, w, h);
    if (geometry) s->SetShape(geometry);
    return s;
  }

  // Paints the canvas as the live view does, into a bitmap of the canvas size.
  std::unique_ptr<TBitmap> PaintLive() { return zbtest::PaintLive(*canvas, 0x00000000); }
};

TEST_F(TShapeFixture, NewShape_Should_HaveNoFillWhiteAndTransparentWhite) {
  TVEKShape* s = NewShape(nullptr, 0, 0, 10, 10);
  EXPECT_EQ(s->FillType(), TFillType::None);
  EXPECT_EQ(s->FillColor(), 0xFFFFFFFFu);
  // White at alpha 0 shares its RGB with the white first colour. That match is what lets the
  // second colour follow the first when SetFillColor is called.
  EXPECT_EQ(s->FillColor2(), 0x00FFFFFFu);
  EXPECT_EQ(s->Fill()->Kind(), TBrushKind::None);
  EXPECT_TRUE(s->Fill()->IsStored());
  EXPECT_EQ(s->Stroke()->Cap(), TStrokeCap::Flat);
  EXPECT_EQ(s->Stroke()->Join(), TStrokeJoin::Miter);
}

// The picture name and the two insets are given back as set, also when set back to nothing.
TEST(FillBrush, PicturePlacement_Should_GiveBackWhatWasSetLast) {
  struct Case {
    const char* name;
    QString imagename;
    TRectF fill, source;
  };
  const Case cases[] = {
      {"fresh", QString(), TRectF(), TRectF()},
      {"name only", QStringLiteral("a.png"), TRectF(), TRectF()},
      {"insets", QStringLiteral("b.jpg"), TRectF(10, 20, 30, 40), TRectF(1, 2, 3, 4)},
      {"back to none", QString(), TRectF(), TRectF()},
      {"fill inset only", QString(), TRectF(0, 0, 50, 0), TRectF()},
  };
  // One brush lives through the rows in order, so each row also checks that nothing of the row
  // before survives: "back to none" has to clear the name and both insets that "insets" left.
  TVEKFillBrush brush(TBrushKind::Bitmap);
  for (const Case& c : cases) {
    // The first row reads the brush untouched, so its empty values come from construction and not
    // from the setters.
    if (std::string(c.name) != "fresh") {
      brush.SetImagename(c.imagename);
      brush.SetFillRect(c.fill);
      brush.SetSourceRect(c.source);
    }
    EXPECT_EQ(brush.Imagename(), c.imagename) << c.name;
    EXPECT_EQ(brush.FillRect(), c.fill) << c.name;
    EXPECT_EQ(brush.SourceRect(), c.source) << c.name;
    // Assigning copies only the platform brush state.
    TVEKFillBrush other;
    other.Assign(brush);
    EXPECT_TRUE(other.Imagename().isEmpty()) << c.name;
    EXPECT_EQ(other.FillRect(), TRectF()) << c.name;
  }
}

TEST_F(TShapeFixture, SetFillColor_Should_CarryTheSecondColourOnlyWhileItsRgbMatches) {
  struct Case {
    TAlphaColor color2Before;
    TAlphaColor newColor;
    TAlphaColor color2After;
  };
  const Case cases[] = {
      {0x00FFFFFF, 0xFFFF0000, 0x00FF0000},  // fresh shape: the fade follows the colour
      {0x80FFFFFF, 0xFF00FF00, 0x8000FF00},  // same RGB at another alpha keeps its alpha
      {0x000000FF, 0xFFFF0000, 0x000000FF},  // a different RGB is left alone
  };
  for (const Case& c : cases) {
    // Each row needs a fresh shape, because the second colour is compared with the current first
    // colour, and that is white only until SetFillColor runs. On a reused shape the second row
    // would compare 0xFFFFFF with the red of the first row and find no match.
    TVEKShape* s = NewShape(nullptr, 0, 0, 10, 10);
    s->SetFillColor2(c.color2Before);
    s->SetFillColor(c.newColor);
    EXPECT_EQ(s->FillColor(), c.newColor);
    EXPECT_EQ(s->FillColor2(), c.color2After) << std::hex << c.color2Before;
    EXPECT_EQ(s->Fill()->Color(), c.newColor);
  }
}

TEST_F(TShapeFixture, FillSetters_Should_ReportChangesOnlyWhenSomethingChanged) {
  TVEKShape* s = NewShape(nullptr, 0, 0, 10, 10);
  int changes = 0;
  // Attached once the shape exists and has its bounds, so creating and placing it is not counted.
  canvas->OnDrawingChanged = [&changes](TComponent*) { ++changes; };
  s->SetFillType(TFillType::Color);
  s->SetFillColor(0xFF102030);
  s->SetFillColor2(0xFF405060);
  EXPECT_EQ(changes, 3);
  // The same three values again: a setter that reported without comparing would push the count to
  // 6.
  s->SetFillType(TFillType::Color);
  s->SetFillColor(0xFF102030);
  s->SetFillColor2(0xFF405060);
  // The direction does get a new value here, but the fill is a plain colour, so no visible
  // gradient changes and the count stays at 3.
  s->SetFillGradientDirection(45);
  EXPECT_EQ(changes, 3);
}

TEST_F(TShapeFixture, GradientTypes_Should_OrderTheTwoColoursAndFollowTheDirection) {
  TVEKShape* s = NewShape(nullptr, 0, 0, 10, 10);
  s->SetFillColor(0xFFFF0000);
  s->SetFillColor2(0xFF0000FF);
  s->SetFillType(TFillType::GradientLinear);
  EXPECT_EQ(s->Fill()->Gradient().Style(), TGradientStyle::Linear);
  EXPECT_EQ(s->Fill()->Gradient().Color(), 0xFFFF0000u);
  EXPECT_EQ(s->Fill()->Gradient().Color1(), 0xFF0000FFu);
  // A radial fill stores the two colours the other way round. With red as first and blue as second
  // colour, linear gives red then blue, while radial gives blue then red, so changing the type has
  // to rewrite both gradient colours.
  s->SetFillType(TFillType::GradientRadial);
  EXPECT_EQ(s->Fill()->Gradient().Style(), TGradientStyle::Radial);
  EXPECT_EQ(s->Fill()->Gradient().Color(), 0xFF0000FFu);
  EXPECT_EQ(s->Fill()->Gradient().Color1(), 0xFFFF0000u);

  struct Case {
    Integer direction;
    TPointF start, stop;
  };
  // Start and stop are fractions of the shape with y growing downwards, so 90 runs from (0, 0) to
  // (0, 1), top to bottom. -90 and 270 are the same turn and give the same points, yet the getter
  // must return the number as it was set, without normalising it. The shape is still radial while
  // these rows run, so the positions must follow the direction for that type too.
  const Case cases[] = {
      {0, {0, 0}, {1, 0}}, {90, {0, 0}, {0, 1}}, {-90, {0, 1}, {0, 0}}, {270, {0, 1}, {0, 0}}, {180, {1, 0}, {0, 0}},
  };
  for (const Case& c : cases) {
    s->SetFillGradientDirection(c.direction);
    EXPECT_EQ(s->FillGradientDirection(), c.direction);
    EXPECT_EQ(s->Fill()->Gradient().StartPosition(), c.start) << c.direction;
    EXPECT_EQ(s->Fill()->Gradient().StopPosition(), c.stop) << c.direction;
  }
}

// A new shape's gradient runs left to right however it is first reached: asked for, copied to another
// shape, or kept in a brush and put back.
TEST_F(TShapeFixture, NewShapeGradient_Should_RunLeftToRight) {
  // Each row receives an untouched shape and returns the brush to inspect. The pointer has to
  // outlive the lambda, so it refers to a brush owned by a shape or to the local brush declared
  // below.
  struct Case {
    const char* name;
    std::function<const TVEKFillBrush*(TVEKShape& fresh)> reach;
  };
  TVEKFillBrush kept;
  const Case cases[] = {
      {"asked for", [](TVEKShape& fresh) { return fresh.Fill(); }},
      {"copied", [this](TVEKShape& fresh) {
         TVEKShape* other = NewShape(new TEllipse(), 0, 0, 80, 80);
         // Gives the target another direction and reads its gradient before the copy. Without a
         // real overwrite by CopyFrom the stop would stay at (0, 1) and the check for (1, 0) would
         // fail.
         other->SetFillGradientDirection(90);
         (void)other->Fill()->Gradient();
         other->CopyFrom(&fresh, {TCopyAttribute::CopyFill});
         return other->Fill();
       }},
      {"brush assigned", [&kept](TVEKShape& fresh) {
         kept.Assign(*fresh.Fill());
         return &kept;
       }},
  };
  for (const Case& c : cases) {
    TVEKShape* fresh = NewShape(nullptr, 0, 0, 50, 50);
    const TVEKFillBrush* fill = c.reach(*fresh);
    EXPECT_EQ(fill->Gradient().StartPosition(), TPointF(0, 0)) << c.name;
    EXPECT_EQ(fill->Gradient().StopPosition(), TPointF(1, 0)) << c.name;
  }
}

TEST_F(TShapeFixture, LinearGradient_Should_PaintFromTheFirstColourAtTheStart) {
  TVEKShape* s = NewShape(new TRectangle(), 0, 0, 200, 100);
  s->SetFillColor(0xFFFF0000);
  s->SetFillColor2(0xFF0000FF);
  s->SetFillType(TFillType::GradientLinear);
  s->SetFillGradientDirection(90);  // top to bottom
  auto b = PaintLive();
  // The centre of row 2 lies at 2.5 / 100 of the run, so about 6 of 255 of the other colour is
  // already mixed in. The tolerance of 24 leaves room for that, and row 97 mirrors the case at the
  // far end.
  EXPECT_TRUE(zbtest::PixelNear(*b, 100, 2, 0xFFFF0000, 24));
  EXPECT_TRUE(zbtest::PixelNear(*b, 100, 97, 0xFF0000FF, 24));
  // The same row near the left edge is red as well, so the colour depends on y alone.
  EXPECT_TRUE(zbtest::PixelNear(*b, 5, 2, 0xFFFF0000, 24));
}

TEST_F(TShapeFixture, PathDataFromShape_Should_KeepTheStrokeInsideAndSpanTheObject) {
  TVEKShape* s = NewShape(new TRectangle(), 0, 0, 100, 50);
  s->Stroke()->SetKind(TBrushKind::Solid);
  s->Stroke()->SetThickness(4);
  std::unique_ptr<TPathData> p = s->PathDataFromShape(s->Shape(), true);
  ASSERT_GE(p->Count(), 3);
  // Passing true puts two MoveTo points at opposite corners of the object ahead of the outline.
  // They draw nothing but stretch the path's bounds to the full 100 x 50.
  EXPECT_EQ(p->Points(0), (TPathPoint{TPathPointKind::MoveTo, TPointF(0, 0)}));
  EXPECT_EQ(p->Points(1), (TPathPoint{TPathPointKind::MoveTo, TPointF(100, 50)}));
  std::unique_ptr<TPathData> bare = s->PathDataFromShape(s->Shape(), false);
  // Without the corner points the outline is inset by half the thickness, 4 / 2 = 2: from (2, 2)
  // to (100 - 2, 50 - 2). A stroke centred on it then reaches exactly to the object's edge.
  EXPECT_TRUE(bare->GetBounds().EqualsTo(TRectF(2, 2, 98, 48)));
  EXPECT_TRUE(p->GetBounds().EqualsTo(TRectF(0, 0, 100, 50)));
}

TEST_F(TShapeFixture, PathDataFromShape_Should_FitAFreePathAndLeaveADegenerateAxisUnscaled) {
  auto* path = new TPath();
  // The triangle spans 10 to 30 on both axes. Fitting moves its corner to the origin and scales x
  // by 200 / 20 = 10 and y by 100 / 20 = 5, so the two axes are scaled independently.
  path->Data().MoveTo(TPointF(10, 10));
  path->Data().LineTo(TPointF(20, 30));
  path->Data().LineTo(TPointF(30, 10));
  TVEKShape* s = NewShape(path, 0, 0, 200, 100);
  std::unique_ptr<TPathData> p = s->PathDataFromShape(s->Shape(), false);
  EXPECT_TRUE(p->GetBounds().EqualsTo(TRectF(0, 0, 200, 100)));
  // The geometry's own data now fits the shape too.
  EXPECT_TRUE(path->Data().GetBounds().EqualsTo(TRectF(0, 0, 200, 100)));

  // This line has height 0, and dividing by that would put infinity or NaN into the points. The y
  // axis is therefore only moved, from 7 to 0, while x from 5 to 25 is still stretched to 0 to
  // 200.
  auto* flat = new TPath();
  flat->Data().MoveTo(TPointF(5, 7));
  flat->Data().LineTo(TPointF(25, 7));
  // Installing another geometry frees the one held before, so the path pointer must not be used
  // from here on.
  s->SetShape(flat);
  p = s->PathDataFromShape(s->Shape(), false);
  for (const TPathPoint& pt : p->PointList()) {
    EXPECT_FALSE(std::isnan(pt.Point.X) || std::isnan(pt.Point.Y));
    EXPECT_EQ(pt.Point.Y, 0.0f);
  }
  EXPECT_TRUE(p->GetBounds().EqualsTo(TRectF(0, 0, 200, 0)));
}

TEST_F(TShapeFixture, SetShape_WithTheHeldGeometry_Should_KeepIt) {
  auto* r = new TRectangle();
  TVEKShape* s = NewShape(r, 0, 0, 50, 50);
  // Replacing a geometry frees the old one. Here old and new are the same object, so SetShape has
  // to recognise that, or it would keep a pointer to freed memory.
  s->SetShape(r);
  ASSERT_EQ(s->Shape(), r);
  r->SetXRadius(3);  // still alive: the sanitizer build checks this
  // The geometry was created without a size; its width of 50 comes from the shape.
  EXPECT_EQ(s->Shape()->Width(), 50.0f);
}

TEST_F(TShapeFixture, UnfilledClosedOutline_Should_BeHitOnlyAlongItsBand) {
  TPathShape* s = NewPathShape(new TRectangle(), 0, 0, 100, 100);
  s->Stroke()->SetKind(TBrushKind::Solid);
  s->Stroke()->SetThickness(2);
  // Band: 6 + 2 = 8 units inside the rectangle's edge.
  EXPECT_TRUE(s->PointInObjectLocal(3, 50));
  // The point is 4 units from the bottom edge, inside the band of 8. The two misses below are 50
  // and 12 units from the nearest edge.
  EXPECT_TRUE(s->PointInObjectLocal(50, 96));
  EXPECT_FALSE(s->PointInObjectLocal(50, 50));
  EXPECT_FALSE(s->PointInObjectLocal(12, 50));
  // With a fill the interior belongs to the object too, so the centre that missed above now hits.
  s->SetFillType(TFillType::Color);
  EXPECT_TRUE(s->PointInObjectLocal(50, 50));

  // Point (3, 3) is 47 units from the centre on both axes, and (47 / 50)² taken twice is about
  // 1.77. Anything above 1 lies outside the ellipse, so the hit test must follow the curve and not
  // the bounding rectangle.
  TPathShape* ellipse = NewPathShape(new TEllipse(), 0, 0, 100, 100);
  ellipse->SetFillType(TFillType::Color);
  EXPECT_FALSE(ellipse->PointInObjectLocal(3, 3));  // outside the ellipse, inside the rectangle
  EXPECT_TRUE(ellipse->PointInObjectLocal(50, 50));
}

TEST_F(TShapeFixture, ShapeWithoutFillOrStroke_Should_BeHitAnywhereAndShowThePlaceholderOnlyLive) {
  TVEKShape* s = NewShape(new TEllipse(), 20, 20, 100, 80);
  // Local (2, 2) is in the corner outside the ellipse and still hits. With neither fill nor stroke
  // there is no visible area to aim at, so the whole rectangle of the object counts.
  EXPECT_TRUE(s->PointInObjectLocal(2, 2));
  auto live = PaintLive();
  // The dashed outline runs 1 unit inside the rectangle; somewhere along its top edge it shows.
  bool blue = false;
  for (int x = 22; x < 118 && !blue; ++x)
    blue = AlphaOf(live->Pixel(x, 21)) > 0 && BlueOf(live->Pixel(x, 21)) > 200 && RedOf(live->Pixel(x, 21)) < 120;
  EXPECT_TRUE(blue);
  // In preview mode the placeholder must not be drawn. Nothing else covers row 21, and the paint
  // starts from a transparent bitmap, so each pixel of the row has to stay at alpha 0.
  canvas->SetPaintingPreview(true);
  auto preview = PaintLive();
  for (int x = 20; x < 120; ++x) EXPECT_EQ(AlphaOf(preview->Pixel(x, 21)), 0) << x;
}

TEST_F(TShapeFixture, InnerTextRect_OfAnEllipse_Should_BeTheLargestRectangleInside) {
  TVEKShape* s = NewShape(new TEllipse(), 0, 0, 200, 100);
  const TRectF r = s->InnerTextRect();
  // The largest rectangle in an ellipse has sides of 1/sqrt(2) of the axes; the grid is 4 units wide here.
  EXPECT_NEAR(r.Width(), 200 / std::sqrt(2.0), 8.0);
  // The expected sides are about 141.4 x 70.7. The result is found on a grid, so the tolerances
  // allow for a step or two instead of asking for the exact size.
  EXPECT_NEAR(r.Height(), 100 / std::sqrt(2.0), 4.0);
  EXPECT_NEAR(r.CenterPoint().X, 100, 4.0);
  EXPECT_NEAR(r.CenterPoint().Y, 50, 2.0);
  for (const TPointF& c : {r.TopLeft(), r.BottomRight(), TPointF(r.Left, r.Bottom), TPointF(r.Right, r.Top)}) {
    // Puts each corner into the ellipse equation with half axes 100 and 50. A sum of up to 1 means
    // inside, and the extra 0.01 covers rounding.
    const double ex = (c.X - 100) / 100, ey = (c.Y - 50) / 50;
    EXPECT_LE(ex * ex + ey * ey, 1.01);
  }
  TVEKShape* plain = NewShape(nullptr, 0, 0, 60, 40);
  // Without geometry there is no curve to avoid, so the text gets the whole rectangle.
  EXPECT_EQ(plain->InnerTextRect(), TRectF(0, 0, 60, 40));
}

TEST_F(TShapeFixture, SizeChange_Should_RaiseToTwiceTheBorderAndScaleTheGeometry) {
  auto* r = new TRectangle();
  TPathShape* s = NewPathShape(r, 0, 0, 100, 50);
  s->Stroke()->SetKind(TBrushKind::Solid);
  s->Stroke()->SetThickness(5);
  // A new size has to reach the geometry as well, or the outline would keep its old extent inside
  // the resized shape.
  s->SetSize(200, 25);
  EXPECT_EQ(r->Width(), 200.0f);
  EXPECT_EQ(r->Height(), 25.0f);
  // Twice the border of 5 is 10, so a request for 4 x 4 is raised to 10 x 10. The geometry must
  // receive the raised size and not the requested one.
  s->SetSize(4, 4);
  EXPECT_EQ(s->Width(), 10.0f);
  EXPECT_EQ(s->Height(), 10.0f);
  EXPECT_EQ(r->Width(), 10.0f);
}

TEST_F(TShapeFixture, Flip_Should_MirrorAFreePathAndLeaveRectanglesAlone) {
  auto* path = new TPath();
  // A right triangle with its long side on x + y = 100. Point (10, 30) sums to 40 and is inside,
  // (90, 30) sums to 120 and is outside. Mirroring turns x into 100 - x, which swaps the two
  // answers.
  path->Data().MoveTo(TPointF(0, 0));
  path->Data().LineTo(TPointF(100, 0));
  path->Data().LineTo(TPointF(0, 100));
  path->Data().ClosePath();
  TVEKShape* s = NewShape(path, 0, 0, 100, 100);
  s->SetFillType(TFillType::Color);
  EXPECT_TRUE(s->PointInObjectLocal(10, 30));
  EXPECT_FALSE(s->PointInObjectLocal(90, 30));
  s->Flip(true, false, false);
  EXPECT_FALSE(s->PointInObjectLocal(10, 30));
  EXPECT_TRUE(s->PointInObjectLocal(90, 30));

  TVEKShape* rect = NewShape(new TRectangle(), 0, 0, 100, 50);
  // The whole path is compared as text, so a flip that merely reordered or shifted the points of
  // the rectangle would show too.
  const QString before = rect->PathDataFromShape(rect->Shape(), true)->Data();
  rect->Flip(true, true, false);
  EXPECT_EQ(rect->PathDataFromShape(rect->Shape(), true)->Data(), before);
}

TEST_F(TShapeFixture, CopyFrom_Should_CopyFillAndGeometryBetweenShapesOnly) {
  TVEKShape* src = NewShape(nullptr, 0, 0, 50, 50);
  auto* srcRect = new TRectangle();
  srcRect->SetXRadius(7);
  srcRect->SetYRadius(5);
  src->SetShape(srcRect);
  src->SetFillColor(0xFF00FF00);
  src->SetFillType(TFillType::GradientLinear);
  src->SetFillGradientDirection(90);
  const TCopyAttributes both{TCopyAttribute::CopyFill, TCopyAttribute::CopyShape};

  // Starts with another geometry class, so the cast below proves a replacement. The copy has to be
  // a new object with the same radii, because each shape frees its own geometry and a shared one
  // would be freed twice.
  TVEKShape* dst = NewShape(new TEllipse(), 0, 0, 80, 80);
  dst->CopyFrom(src, both);
  EXPECT_EQ(dst->FillType(), TFillType::GradientLinear);
  EXPECT_EQ(dst->FillColor(), 0xFF00FF00u);
  EXPECT_EQ(dst->FillGradientDirection(), 90);
  EXPECT_EQ(dst->Fill()->Gradient().StopPosition(), TPointF(0, 1));
  auto* made = dynamic_cast<TRectangle*>(dst->Shape());
  ASSERT_NE(made, nullptr);
  EXPECT_NE(made, srcRect);
  EXPECT_EQ(made->XRadius(), 7.0f);
  EXPECT_EQ(made->YRadius(), 5.0f);

  // A marker has a fill of its own but does not count as a source: the target stays at None
  // instead of taking over Color.
  auto* marker = new TVEKMarker(canvas.get());
  marker->SetFillType(TFillType::Color);
  TVEKShape* fromMarker = NewShape(nullptr, 0, 0, 10, 10);
  fromMarker->CopyFrom(marker, both);
  EXPECT_EQ(fromMarker->FillType(), TFillType::None);

  // The reverse case: a text object ignores a shape as source and takes neither fill nor geometry.
  auto* text = new TVEKText(canvas.get());
  text->CopyFrom(src, both);
  EXPECT_EQ(text->FillType(), TFillType::None);
  EXPECT_EQ(text->Shape(), nullptr);

  // A source without geometry must not wipe out the one the target already has, even though
  // CopyShape is asked for.
  TVEKShape* noGeometry = NewShape(nullptr, 0, 0, 10, 10);
  TVEKShape* keeps = NewShape(new TEllipse(), 0, 0, 10, 10);
  keeps->CopyFrom(noGeometry, both);
  EXPECT_TRUE(dynamic_cast<TEllipse*>(keeps->Shape()));
}

TEST_F(TShapeFixture, StyleChanged_Should_SetBothFillColoursWhenTheFillFollowsTheScheme) {
  TVEKShape* s = NewShape(nullptr, 0, 0, 10, 10);
  s->SetFillType(TFillType::Color);
  TVEKCanvasColorScheme* scheme = canvas->ColorScheme();
  // Writes straight into the canvas's scheme through the returned reference, in the entry that
  // this shape's kind looks up.
  scheme->GetStyleset(s->StylesetKind()).FillColor = 0xFF123456;
  // The fill does not follow the scheme yet, so this call has to leave the white in place.
  s->StyleChanged(scheme);
  EXPECT_EQ(s->FillColor(), 0xFFFFFFFFu);
  s->SetFillDefault(true);
  s->StyleChanged(scheme);
  EXPECT_EQ(s->FillColor(), 0xFF123456u);
  // The second colour takes the scheme colour with its alpha. Carrying it along as SetFillColor
  // does would have kept alpha 0 and given 0x00123456.
  EXPECT_EQ(s->FillColor2(), 0xFF123456u);
  EXPECT_EQ(s->Fill()->Color(), 0xFF123456u);
  EXPECT_EQ(s->FillType(), TFillType::Color);
}

TEST_F(TShapeFixture, PaintRect_Should_CoverTheOutlineWithHalfTheStrokeInTheParent) {
  TVEKShape* s = NewShape(new TEllipse(), 10, 20, 100, 50);
  s->Stroke()->SetKind(TBrushKind::Solid);
  s->Stroke()->SetThickness(4);
  // Half of the thickness, 2, is added on each side: 10 - 2, 20 - 2, 110 + 2 and 70 + 2. The
  // result is in the parent's coordinates, not the shape's own.
  EXPECT_TRUE(s->PaintRect(0, false).EqualsTo(TRectF(8, 18, 112, 72)));
  // Turned by 90 degrees about its centre the ellipse stands upright.
  const TRectF turned = s->PaintRect(90, false);
  // A quarter turn swaps the axes, giving 50 + 4 = 54 by 100 + 4 = 104. The tolerance covers the
  // bounds of a turned curve, which need not come out exact.
  EXPECT_NEAR(turned.Width(), 54, 0.6);
  EXPECT_NEAR(turned.Height(), 104, 0.6);
}

}  // namespace

// The project reader makes the geometry with an owner before it installs it; the shape must end up its
// only owner, or the canvas frees it a second time when it goes.
TEST(CustomShapeGeometry, SetShape_Should_TakeOverAGeometryThatAnotherComponentOwned) {
  auto canvas = std::make_unique<TVEKCanvas>(nullptr);
  auto* shape = new TVEKShape(canvas.get());
  // Counted with the shape but before the geometry exists. An equal count after SetShape shows
  // that the geometry has left the canvas's list of components.
  const int owned = canvas->ComponentCount();
  auto* geometry = new TRectangle(canvas.get());
  shape->SetShape(geometry);
  EXPECT_EQ(geometry->Owner(), shape);
  EXPECT_EQ(canvas->ComponentCount(), owned);

  // Replacing the geometry frees the old one; freeing the current one from outside leaves no dangling
  // pointer behind.
  auto* ellipse = new TEllipse(canvas.get());
  shape->SetShape(ellipse);
  EXPECT_EQ(shape->Shape(), ellipse);
  // Deleting the held geometry from outside must clear the shape's pointer. Otherwise the next
  // SetShape would free the same object again.
  delete ellipse;
  EXPECT_EQ(shape->Shape(), nullptr);
  shape->SetShape(new TRectangle(canvas.get()));
  canvas.reset();  // frees the shape and, through it, its geometry once
}
