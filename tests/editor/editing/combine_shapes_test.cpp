// Combining the selected shapes into the first one: the polygon conversion, the four operations, pictures
// as the first object, turned and nested objects, and the undo step.
#include "editor/editing/combine_shapes.h"

#include "editing_test_support.h"
#include "editor/editing/selection.h"
#include "engine/model/callout.h"
#include "engine/model/group.h"
#include "engine/model/image.h"
#include "engine/model/text_shape.h"
#include "platform/bitmap.h"
#include "platform/numeric.h"
#include "platform/shapes.h"
#include "support/live_paint.h"
#include "support/pixel_probe.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

using namespace CombineShapes;
using zbtest::Snapshot;
using zbtest::TEditing;
using TFillType = TVEKCustomShape::TFillType;

// Checks the combining of shapes at two levels. The polygon helpers are fed paths and points whose
// results can be worked out by hand. The command is run on a small canvas: a test builds shapes,
// selects them, calls CombineSelection with one of these four mode numbers, and then looks at the
// surviving first shape. Geometry is compared in absolute coordinates, so shapes under different
// parents can be set against each other; holes are checked by painted pixels, and undo by
// snapshots of the whole canvas.
constexpr Word kIntersect = 0, kAdd = 1, kSubtract = 2, kXor = 3;
constexpr TAlphaColor kFill = 0xFF2060C0;
constexpr TAlphaColor kPaper = 0xFFFFFFFF;

// A filled shape without an outline, so that its geometry is its box.
template <typename TGeometry = TRectangle>
TVEKShape* Shape(TEditing& e, const QString& name, TRectF r, TFmxObject* parent = nullptr) {
  TVEKShape* s = e.Make<TVEKShape>(name, parent, r);
  // The shape takes over the geometry object given to it.
  s->SetShape(new TGeometry());
  s->Stroke()->SetKind(TBrushKind::None);
  s->SetFillType(TFillType::Color);
  s->SetFillColor(kFill);
  return s;
}

// The outline's vertices (moves and lines) as the screen shows them, rounded to hundredths and sorted.
std::vector<TPointF> ShownVertices(const TVEKCustomShape& s) {
  // The path is in the shape's own coordinates; the absolute matrix adds position, rotation and
  // the scale of its parents. Closing a figure adds no point, so a rectangle gives four.
  const std::unique_ptr<TPathData> p = s.PathDataFromShape(s.Shape(), false);
  const TMatrix m = s.AbsoluteMatrix();
  std::vector<TPointF> out;
  for (const TPathPoint& pt : p->PointList())
    if (pt.Kind == TPathPointKind::MoveTo || pt.Kind == TPathPointKind::LineTo) out.push_back(m.Map(pt.Point));
  // Two points whose X agree to a tenth are ordered by Y, so tiny differences in X do not shuffle
  // a vertical edge.
  std::sort(out.begin(), out.end(), [](const TPointF& a, const TPointF& b) {
    return std::round(a.X * 10) != std::round(b.X * 10) ? a.X < b.X : a.Y < b.Y;
  });
  return out;
}

// Each figure starts with one move, so counting moves counts outlines. A hole is a figure of its
// own: a plate with one hole gives 2.
int Figures(const TVEKCustomShape& s) {
  const std::unique_ptr<TPathData> p = s.PathDataFromShape(s.Shape(), false);
  return int(std::count_if(p->PointList().begin(), p->PointList().end(),
                           [](const TPathPoint& pt) { return pt.Kind == TPathPointKind::MoveTo; }));
}

// Both lists hold the same points within tol, whatever their order.
::testing::AssertionResult SamePoints(std::vector<TPointF> got, std::vector<TPointF> expected, float tol = 0.05f) {
  if (got.size() != expected.size())
    return ::testing::AssertionFailure() << got.size() << " vertices, expected " << expected.size();
  for (const TPointF& e : expected) {
    // A matched point is removed from the copy, so a point expected twice must also be there
    // twice.
    const auto it = std::find_if(got.begin(), got.end(), [&](const TPointF& g) {
      return std::abs(g.X - e.X) <= tol && std::abs(g.Y - e.Y) <= tol;
    });
    if (it == got.end()) return ::testing::AssertionFailure() << "no vertex at (" << e.X << ", " << e.Y << ")";
    got.erase(it);
  }
  return ::testing::AssertionSuccess();
}

std::vector<TPointF> ShownCorners(const TControl& c) {
  // All four corners are mapped one by one, because the upright box around a turned control would
  // have other corners.
  const TRectF r = c.LocalRect();
  return {c.LocalToAbsolute(r.TopLeft()), c.LocalToAbsolute(TPointF(r.Right, r.Top)),
          c.LocalToAbsolute(r.BottomRight()), c.LocalToAbsolute(TPointF(r.Left, r.Bottom))};
}

// ---- The polygon conversion ----

TEST(CombineFlattening, OutlinesBecomeOnePolygon) {
  // This point ends a closed figure in the flat list. It lies far outside any drawing, so it can
  // be told from a real vertex.
  const TPointF far(kCloseMarker, kCloseMarker);
  struct Case {
    const char* name;
    QString path;
    std::vector<TPointF> expected;
  };
  const Case cases[] = {
      {"open lines", "M0,0 L10,0 L10,10", {{0, 0}, {10, 0}, {10, 10}}},
      {"two closed squares, the marker after each",
       "M0,0 L10,0 L10,10 L0,10 Z M20,20 L30,20 L30,30 Z",
       {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, far, {20, 20}, {30, 20}, {30, 30}, {20, 20}, far}},
      {"lone corner moves add nothing", "M0,0 M50,50 M5,5 L8,5", {{5, 5}, {8, 5}}},
      {"a curve too short for more than its ends", "M0,0 C0.1,0 0.2,0 0.3,0", {{0, 0}, {0.3f, 0}}},
      {"equal points count once", "M1,1 L1.0005,1 L2,2 L2,2", {{1, 1}, {2, 2}}},
  };
  // A closed figure repeats its start before the marker, so the two squares give 4 + 1 + 1 and 3 +
  // 1 + 1 points, 11 in all. A move counts only when something is drawn from it, and points 0.0005
  // apart are taken as one.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TPathData p;
    p.SetData(c.path);
    const std::vector<TPointF> got = FlattenOutline(p);
    // The sizes must agree before the loop, which uses one index for both lists.
    ASSERT_EQ(got.size(), c.expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_NEAR(got[i].X, c.expected[i].X, 1e-4) << i;
      EXPECT_NEAR(got[i].Y, c.expected[i].Y, 1e-4) << i;
    }
  }
}

TEST(CombineFlattening, ACurveIsSampledByItsChordLength) {
  // A straight curve 10 long: 10 / 0.25 = 40 points, evenly spaced in t, the first one the start.
  TPathData p;
  // With the control points at thirds, equal steps in t are equal steps in length. Forty points
  // leave 39 gaps, so the last one falls exactly on 10.
  p.SetData("M0,0 C3.3333333,0 6.6666667,0 10,0");
  const std::vector<TPointF> got = FlattenOutline(p);
  ASSERT_EQ(got.size(), 40u);
  for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i].X, 10.0 * double(i) / 39.0, 1e-3) << i;
  // A quarter circle of radius 100: its five chords are 156.43 long (the arc 157.08), so 626 points.
  TPathData arc;
  arc.MoveTo(TPointF(100, 0));
  // 156.43 / 0.25 is 625.72, counted as 626. The true arc length would give about 628, so the
  // number also shows which length is used.
  arc.CurveTo(TPointF(100, 55.228f), TPointF(55.228f, 100), TPointF(0, 100));
  EXPECT_EQ(FlattenOutline(arc).size(), 626u);
}

TEST(CombineScale, HundredthsWithHalvesToEven) {
  struct Case {
    double value;
    Int64 expected;
  };
  // Multiplied by 100, the first three give 12.5, 37.5 and -12.5, all exact in binary, so they are
  // real ties and go to the even neighbour. The last row needs more range than a drawing does, as
  // the marker has to survive scaling too.
  const Case cases[] = {{0.125, 12}, {0.375, 38}, {-0.125, -12}, {1.5, 150}, {kCloseMarker, 1677721500}};
  for (const Case& c : cases) EXPECT_EQ(ScaleCoordinate(c.value), c.expected) << c.value;
}

TEST(CombineScale, TheResultLeavesOutTheFarVertices) {
  const Int64 far = ScaleCoordinate(kCloseMarker);
  // Input is in hundredths, so 1000 comes out as 10. In the second polygon only X is far, and
  // negative, yet the vertex is dropped; the figure then starts at the next one that is left.
  const TPathData p = OutlineFromPolygons({{{0, 0}, {1000, 0}, {far, far}, {1000, 1000}}, {{-far, 5}, {250, 250}}});
  EXPECT_EQ(p.Data(), "M0,0 L10,0 L10,10 Z M2.5,2.5 Z ");
}

// ---- The command ----

TEST(CombineSelection, IsOfferedForShapesAndAPictureFirst) {
  // The selection keeps tree order: the first object is the one furthest back.
  TEditing e;
  // Creation order is order from back to front here. The first picture is therefore first in any
  // selection, and the later one never comes before A.
  auto* picture = e.Make<TVEKImage>("Picture");
  TVEKShape* a = Shape(e, "A", TRectF(0, 0, 50, 50));
  TVEKShape* b = Shape(e, "B", TRectF(20, 20, 80, 80));
  auto* callout = e.Make<TVEKCalloutShape>("Callout");
  auto* text = e.Make<TVEKText>("Text");
  auto* late = e.Make<TVEKImage>("Late");
  struct Case {
    std::initializer_list<TVEKObject*> objects;
    bool expected;
  };
  const Case cases[] = {
      {{a}, false},         {{a, b}, true},          {{picture, a}, true},   {{a, late}, false},
      {{a, callout}, false}, {{callout, a}, false}, {{a, text}, false}, {{picture, late}, false},
  };
  for (const Case& c : cases) {
    // The order in the braces does not matter: {a, callout} and {callout, a} both end up with A
    // first, and both are refused because of the callout.
    e.Select(c.objects);
    EXPECT_EQ(e.Selection->CanCombineSelection(), c.expected) << e.SelectedNames().join(',').toStdString();
  }
}

TEST(CombineSelection, AUnionOfRectanglesOverlappingAtACorner_HasEightCorners) {
  TEditing e;
  TVEKShape* a = Shape(e, "A", TRectF(10, 10, 110, 60));
  // A colour other than B's, so that the result shows whose fill it kept.
  a->SetFillColor(0xFF10A040);
  // Not selected, and placed between the two: it must survive and move up to index 1 once B is
  // gone.
  Shape(e, "Between", TRectF(300, 300, 320, 320));
  Shape(e, "B", TRectF(60, 40, 160, 100));
  e.Select({a, e.Find("B")});
  // B's corner (60, 40) lies inside A and A's corner (110, 60) inside B. Those two vanish and the
  // crossings (110, 40) and (60, 60) take their place, so 8 - 2 + 2 = 8.
  e.Selection->CombineSelection(kAdd);

  EXPECT_EQ(e.Find("B"), nullptr);
  // The same object must still be there, changed in place and not exchanged for a new one.
  ASSERT_EQ(e.Find("A"), a);
  EXPECT_EQ(a->Index(), 0);
  EXPECT_EQ(e.Find("Between")->Index(), 1);
  EXPECT_EQ(a->FillColor(), 0xFF10A040u);
  EXPECT_EQ(a->Stroke()->Kind(), TBrushKind::None);
  EXPECT_EQ(a->BoundsRect(), TRectF(10, 10, 160, 100));
  EXPECT_TRUE(SamePoints(ShownVertices(*a), {{10, 10}, {110, 10}, {110, 40}, {160, 40}, {160, 100}, {60, 100},
                                             {60, 60}, {10, 60}}));
  EXPECT_EQ(e.SelectedNames(), QStringList{"A"});
}

TEST(CombineSelection, AStrokedTarget_KeepsItsOutlineWhereTheShapesWere) {
  TEditing e;
  TVEKShape* a = Shape(e, "A", TRectF(10, 10, 110, 60));
  a->Stroke()->SetKind(TBrushKind::Solid);
  a->Stroke()->SetThickness(6);
  Shape(e, "B", TRectF(60, 40, 160, 100));
  e.Select({a, e.Find("B")});
  e.Selection->CombineSelection(kAdd);
  // A's outline ran 3 inside its box; the box grows by the same, so the outline stays on the union.
  EXPECT_EQ(a->BoundsRect(), TRectF(10, 10, 163, 103));
  EXPECT_TRUE(SamePoints(ShownVertices(*a), {{13, 13}, {107, 13}, {107, 40}, {160, 40}, {160, 100}, {60, 100},
                                             {60, 57}, {13, 57}}));
}

TEST(CombineSelection, ACircleSubtractedFromARectangle_LeavesAHoleDrawnEmpty) {
  TEditing e;
  TVEKShape* r = Shape(e, "R", TRectF(100, 100, 300, 300));
  Shape<TEllipse>(e, "C", TRectF(150, 150, 250, 250));
  e.Select({r, e.Find("C")});
  e.Selection->CombineSelection(kSubtract);
  EXPECT_EQ(e.Find("C"), nullptr);
  // The rectangle's edge and the circle's edge, as two separate figures.
  EXPECT_EQ(Figures(*r), 2);
  EXPECT_EQ(r->BoundsRect(), TRectF(100, 100, 300, 300));
  const auto b = zbtest::PaintLive(*e.Canvas, kPaper);
  // The first two points are in the hole, at its centre and 10 from its left edge; the other two
  // are in the frame left around it.
  EXPECT_TRUE(zbtest::PixelNear(*b, 200, 200, kPaper));
  EXPECT_TRUE(zbtest::PixelNear(*b, 160, 200, kPaper));
  EXPECT_TRUE(zbtest::PixelNear(*b, 120, 200, kFill));
  EXPECT_TRUE(zbtest::PixelNear(*b, 200, 110, kFill));
}

TEST(CombineSelection, ThreeShapesAdded_AreFilledWhereverAnyOfThemWas) {
  TEditing e;
  TVEKShape* a = Shape(e, "A", TRectF(100, 100, 200, 200));
  Shape(e, "B", TRectF(150, 150, 300, 250));
  Shape(e, "C", TRectF(170, 120, 280, 300));
  e.Select({a, e.Find("B"), e.Find("C")});
  e.Selection->CombineSelection(kAdd);
  // One figure means that no inner edges are left where the shapes overlapped.
  EXPECT_EQ(Figures(*a), 1);
  const auto b = zbtest::PaintLive(*e.Canvas, kPaper);
  EXPECT_TRUE(zbtest::PixelNear(*b, 185, 175, kFill));  // where all three meet
  // Simply putting the three outlines together under an even-odd fill would leave this spot empty,
  // as it lies in two of them.
  EXPECT_TRUE(zbtest::PixelNear(*b, 240, 200, kFill));  // where the two others meet, outside A
  EXPECT_TRUE(zbtest::PixelNear(*b, 120, 120, kFill));
  // Below A and to the left of B and C, so the union must not fill the corner between them.
  EXPECT_TRUE(zbtest::PixelNear(*b, 120, 280, kPaper));
}

TEST(CombineSelection, ARingAddedToAShape_KeepsItsHole) {
  TEditing e;
  // A ends at x = 60 and the ring begins at 100, so nothing merges: A, the ring's outer edge and
  // its hole make three figures.
  TVEKShape* a = Shape(e, "A", TRectF(0, 0, 60, 400));
  TVEKShape* ring = Shape<TPath>(e, "Ring", TRectF(100, 100, 300, 300));
  TPathData d;
  // The data spans 200 by 200, the size of the box, so the hole is shown from 150 to 250 on the
  // canvas.
  d.SetData("M0,0 L200,0 L200,200 L0,200 Z M50,50 L150,50 L150,150 L50,150 Z");
  auto* path = new TPath();
  path->Data().Assign(d);
  ring->SetShape(path);
  e.Select({a, ring});
  e.Selection->CombineSelection(kAdd);
  EXPECT_EQ(Figures(*a), 3);
  const auto b = zbtest::PaintLive(*e.Canvas, kPaper);
  EXPECT_TRUE(zbtest::PixelNear(*b, 200, 200, kPaper));
  EXPECT_TRUE(zbtest::PixelNear(*b, 120, 200, kFill));
  EXPECT_TRUE(zbtest::PixelNear(*b, 30, 200, kFill));
}

TEST(CombineSelection, ShapesThatDoNotTouch_IntersectToNothing_AndNothingIsWritten) {
  TEditing e;
  TVEKShape* a = Shape(e, "A", TRectF(10, 10, 60, 60));
  Shape(e, "B", TRectF(200, 200, 260, 260));
  e.Select({a, e.Find("B")});
  const auto before = Snapshot(*e.Canvas);
  // Compared afterwards to show that an empty result adds no undo step, besides leaving canvas and
  // selection alone.
  const Integer records = e.Stack().RecordCount();
  e.Selection->CombineSelection(kIntersect);
  EXPECT_EQ(Snapshot(*e.Canvas), before);
  EXPECT_EQ(e.Stack().RecordCount(), records);
  EXPECT_EQ(e.SelectedNames(), (QStringList{"A", "B"}));
}

TEST(CombineSelection, ATurnedTarget_StaysWhereItIsShown) {
  // B covers the right half of A, turned with it: the intersection is that half, and A's new box lies
  // exactly where B was. Its position moves by the turned corner and by the turn of its moved centre.
  TEditing e;
  TVEKShape* a = Shape(e, "A", TRectF(100, 100, 300, 200));
  a->SetRotationAngle(30);
  // The middle of A's right half, taken through the rotation: (243.30, 175) on the canvas. A
  // square of 100 around it, turned by the same angle, covers exactly that half.
  const TPointF centre = a->LocalToAbsolute(TPointF(150, 50));
  TVEKShape* b = Shape(e, "B", TRectF(centre.X - 50, centre.Y - 50, centre.X + 50, centre.Y + 50));
  b->SetRotationAngle(30);
  // Corners and position are read now, because B is deleted by the command.
  const std::vector<TPointF> corners = ShownCorners(*b);
  const TPointF expected = b->Position();
  e.Select({a, b});
  e.Selection->CombineSelection(kIntersect);

  const double rad = DegToRad(30), c = std::cos(rad), s = std::sin(rad);
  const auto turn = [&](TPointF p) { return TPointF(float(p.X * c - p.Y * s), float(p.X * s + p.Y * c)); };
  // Old position + R(corner (100, 0)) + (old centre - new centre) - R(old centre - new centre).
  const TPointF formula = TPointF(100, 100) + turn(TPointF(100, 0)) + TPointF(50, 0) - turn(TPointF(50, 0));
  EXPECT_NEAR(a->Position().X, formula.X, 0.05);
  EXPECT_NEAR(a->Position().Y, formula.Y, 0.05);
  EXPECT_NEAR(a->Position().X, expected.X, 0.05);
  EXPECT_NEAR(a->Position().Y, expected.Y, 0.05);
  EXPECT_FLOAT_EQ(a->RotationAngle(), 30);
  EXPECT_TRUE(SamePoints(ShownVertices(*a), corners));
}

// A group scaled by 2 and turned by 30 degrees holding S and a filler.
TVEKGroup* TurnedGroup(TEditing& e, TVEKShape*& s) {
  // Also handed back to the caller, who needs S for the selection and its corners.
  s = Shape(e, "S", TRectF(10, 10, 70, 50));
  QList<TVEKObject*> members{s, Shape(e, "Filler", TRectF(80, 10, 90, 20))};
  // The list is changed by the call: afterwards its first entry is the new group, which is why the
  // cast below is possible.
  e.Canvas->GroupObjects(members);
  auto* group = static_cast<TVEKGroup*>(members.first());
  group->SetName("G");
  // Scale, angle and position are set after grouping, so they move S on the screen while its own
  // bounds stay in the group's coordinates.
  group->SetScale(TPointF(2, 2));
  group->SetRotationAngle(30);
  group->SetPosition(TPointF(200, 150));
  return group;
}

TEST(CombineSelection, AShapeInsideAScaledTurnedGroup_CombinesWhereItIsShown) {
  {
    SCOPED_TRACE("the nested shape cuts the target");
    TEditing e;
    // Made before the group, so T is further back and becomes the target.
    TVEKShape* t = Shape(e, "T", TRectF(20, 20, 700, 580));
    TVEKShape* s = nullptr;
    TurnedGroup(e, s);
    const std::vector<TPointF> corners = ShownCorners(*s);
    e.Select({t, s});
    ASSERT_EQ(e.SelectedNames(), (QStringList{"T", "S"}));
    e.Selection->CombineSelection(kIntersect);
    EXPECT_EQ(e.Find("S"), nullptr);
    // S lies wholly inside T, so the intersection is S itself, with its scaled and turned corners
    // now expressed in T.
    EXPECT_TRUE(SamePoints(ShownVertices(*t), corners));
  }
  {
    SCOPED_TRACE("the nested shape is the target");
    TEditing e;
    TVEKShape* s = nullptr;
    TurnedGroup(e, s);
    TVEKShape* t = Shape(e, "T", TRectF(20, 20, 700, 580));
    const std::vector<TPointF> corners = ShownCorners(*t);
    e.Select({s, t});
    ASSERT_EQ(e.SelectedNames(), (QStringList{"S", "T"}));
    e.Selection->CombineSelection(kAdd);
    EXPECT_EQ(e.Find("T"), nullptr);
    // The target stays in its group. T covers all of S, so the union has T's corners, and they
    // must be converted back through the group's scale and turn to show in the same place.
    EXPECT_EQ(s->Parent(), e.Find("G"));
    EXPECT_TRUE(SamePoints(ShownVertices(*s), corners));
  }
}

struct TPictureCase {
  const char* name;
  Word mode;
  // Both crops are in pixels of the loaded picture; an empty one stands for the whole picture.
  TRectF crop;          // before
  bool changes;
  TRectF expectedCrop;  // after
  int bitmapWidth;
};

TEST(CombineSelection, APicture_IsCutByIntersectionOrDifference_AndOtherwiseLeftAlone) {
  // A 400 x 200 picture shown 200 x 100 at (100, 100); the shape covers its middle (150, 120) - (250, 180).
  const TPictureCase cases[] = {
      {"union", kAdd, TRectF(), false, TRectF(), 400},
      {"exclusive or", kXor, TRectF(), false, TRectF(), 400},
      {"intersection", kIntersect, TRectF(), true, TRectF(100, 40, 300, 160), 200},
      {"intersection of a cropped picture", kIntersect, TRectF(200, 100, 400, 200), true,
       TRectF(250, 120, 350, 180), 100},
  };
  // Uncropped, the picture shows 2 pixels per unit: the shape's place inside it, (50, 20) to (150,
  // 80), doubles to (100, 40) to (300, 160). The cropped one shows 200 pixels over 200 units, so
  // the same place is only shifted by the crop's corner to (250, 120) to (350, 180).
  for (const TPictureCase& c : cases) {
    SCOPED_TRACE(c.name);
    TEditing e;
    auto* picture = e.Make<TVEKImage>("Picture", nullptr, TRectF(100, 100, 300, 200));
    TMemoryStream png(zbtest::PngBytes(400, 200, 0xFFE03020));
    picture->LoadFromStream(png, "p.png");
    picture->SetImageCliprect(c.crop);
    // Called after the crop is set, so that the bitmap is made from it before the command runs.
    picture->RebuildBitmap();
    Shape(e, "Cut", TRectF(150, 120, 250, 180));
    e.Select({picture, e.Find("Cut")});
    const auto before = Snapshot(*e.Canvas);
    e.Selection->CombineSelection(c.mode);
    if (!c.changes) {
      EXPECT_EQ(picture->Bitmap()->Width(), c.bitmapWidth);
      EXPECT_EQ(Snapshot(*e.Canvas), before);
      // Refused modes leave no undo step behind either.
      EXPECT_EQ(e.Stack().RecordCount(), 0);
      continue;
    }
    EXPECT_EQ(e.Find("Cut"), nullptr);
    EXPECT_EQ(picture->BoundsRect(), TRectF(150, 120, 250, 180));
    EXPECT_EQ(picture->ImageCliprect(), c.expectedCrop);
    EXPECT_FALSE(picture->ImageClipShape().IsEmpty());
    // The clip outline is relative to the picture's new box, so it starts at (0, 0) and has the
    // size of the cut, 100 by 60.
    EXPECT_EQ(picture->ImageClipShape().GetBounds(), TRectF(0, 0, 100, 60));
    EXPECT_EQ(picture->Bitmap()->Width(), c.bitmapWidth);
  }
}

TEST(CombineSelection, OneUndoRestoresEverything_AndRedoTheResult) {
  for (bool nested : {false, true}) {
    SCOPED_TRACE(nested ? "the other shape inside a group" : "top level");
    TEditing e;
    TVEKShape* a = Shape(e, "A", TRectF(20, 20, 700, 580));
    TVEKShape* b = nullptr;
    if (nested) TurnedGroup(e, b);
    else b = Shape(e, "B", TRectF(60, 40, 760, 100));
    e.Select({a, b});
    // The name is copied because the object itself is about to be deleted.
    const QString gone = b->Name();
    const auto before = Snapshot(*e.Canvas);
    // The nested S lies inside A, so adding it would leave A's outline as it was; subtracting cuts
    // a visible hole.
    e.Selection->CombineSelection(nested ? kSubtract : kAdd);
    ASSERT_EQ(e.Find(gone), nullptr);
    // A dissolved group waits in the deferred-free queue.
    TComponent::FlushReleased();
    const auto after = Snapshot(*e.Canvas);
    // The undo group opened for the command has to be closed again by now.
    EXPECT_EQ(e.Stack().GroupDepth(), 0);
    e.Stack().Undo();
    TComponent::FlushReleased();
    EXPECT_EQ(Snapshot(*e.Canvas), before);
    // Nothing is left to undo, so the whole command was a single step.
    EXPECT_FALSE(e.Stack().CanUndo());
    e.Stack().Redo();
    TComponent::FlushReleased();
    EXPECT_EQ(Snapshot(*e.Canvas), after);
    EXPECT_FALSE(e.Stack().CanRedo());
  }
}

// A shape whose geometry cannot be replaced once armed.
class TStubbornShape : public TVEKShape {
 public:
  using TVEKShape::TVEKShape;
  // Off at first, so that the test can give the shape its rectangle before refusing further ones.
  bool Armed = false;
  void SetShape(TShape* Value) override {
    if (Armed) {
      // SetShape owns what it is given, even when it refuses it; without the delete the geometry
      // would leak.
      delete Value;
      throw std::runtime_error("refused");
    }
    TVEKShape::SetShape(Value);
  }
};

TEST(CombineSelection, AFailurePartWay_PutsTheTargetBack_AndDeletesNothing) {
  TEditing e;
  // Built by hand, as the Shape helper makes plain shapes only.
  auto* a = new TStubbornShape(e.Canvas.get());
  a->SetName("A");
  a->SetBounds(10, 10, 100, 50);
  a->SetShape(new TRectangle());
  Shape(e, "B", TRectF(60, 40, 160, 100));
  e.Select({a, e.Find("B")});
  const auto before = Snapshot(*e.Canvas);
  a->Armed = true;
  // The exception has to be dealt with inside the command; if it got out, it would fail the test
  // here.
  e.Selection->CombineSelection(kAdd);
  // Switched off before the undo and redo below, so that the refusal cannot interfere with them.
  a->Armed = false;
  EXPECT_EQ(Snapshot(*e.Canvas), before);
  EXPECT_EQ(e.SelectedNames(), (QStringList{"A", "B"}));
  EXPECT_EQ(e.Stack().GroupDepth(), 0);
  // The undo pair holds the same state twice: replaying it changes nothing.
  ASSERT_TRUE(e.Stack().CanUndo());
  e.Stack().Undo();
  EXPECT_EQ(Snapshot(*e.Canvas), before);
  e.Stack().Redo();
  EXPECT_EQ(Snapshot(*e.Canvas), before);
}

// Looked at, not asserted: the four operations on a rectangle and a circle, side by side, as PNG.
TEST(CombineX11, TheFourOperationsSideBySide) {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs an X11 display";
  QImage sheet(4 * 220, 220, QImage::Format_ARGB32);
  sheet.fill(Qt::white);
  QPainter painter(&sheet);
  // Every mode gets a canvas of its own, since combining changes A and deletes B.
  for (Word mode : {kIntersect, kAdd, kSubtract, kXor}) {
    TEditing e;
    e.Canvas->SetSize(220, 220);
    TVEKShape* a = Shape(e, "A", TRectF(20, 30, 140, 150));
    a->Stroke()->SetKind(TBrushKind::Solid);
    a->Stroke()->SetColor(0xFF102040);
    a->Stroke()->SetThickness(3);
    Shape<TEllipse>(e, "B", TRectF(70, 70, 200, 200));
    e.Select({a, e.Find("B")});
    e.Selection->CombineSelection(mode);
    const auto b = zbtest::PaintLive(*e.Canvas, kPaper);
    // The mode number doubles as the column: intersection at x = 0, union at 220, difference at
    // 440, exclusive or at 660.
    painter.drawImage(int(mode) * 220, 0, b->Image());
  }
  // The painter has to let go of the image before it is saved.
  painter.end();
  const QString dir = QCoreApplication::applicationDirPath() + "/x11/screenshots";
  // Saving does not create folders, so the path is made first, with any missing parents.
  QDir().mkpath(dir);
  EXPECT_TRUE(sheet.save(dir + "/combine_modes.png"));
}

}  // namespace
