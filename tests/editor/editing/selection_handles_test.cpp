// Which handles a selection shows, where they sit, their cursors and how they are painted.
#include "editor/editing/selection_point.h"

#include "handle_test_support.h"
#include "engine/model/callout.h"
#include "engine/model/line.h"
#include "engine/model/spotlight.h"
#include "engine/model/text_shape.h"
#include "platform/shapes.h"
#include "support/pixel_probe.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include <functional>

namespace {

using zbtest::THandles;
using P = TVEKSelection::THandlePos;
using Kinds = std::vector<P>;

// The order in which the selection lists its handles: clockwise from the top left corner, then
// rotation. Handles that belong to a kind of object follow after these, and the comparison is
// sensitive to the order.
const Kinds kFrame{P::hpTopLeft, P::hpTop, P::hpTopRight, P::hpRight, P::hpBottomRight,
                   P::hpBottom, P::hpBottomLeft, P::hpLeft, P::hpRotate};

// Takes the first list by value, so extending it leaves kFrame unchanged for the next case.
Kinds Plus(Kinds a, std::initializer_list<P> more) {
  a.insert(a.end(), more);
  return a;
}

// Both radii get the same value. A radius of 0 still makes a rectangle, but one whose selection
// shows no radius handles.
TVEKShape* RoundedBox(THandles& e, const QString& name, TRectF r, float radius) {
  auto* s = e.Make<TVEKShape>(name, nullptr, r);
  auto* rect = new TRectangle();
  rect->SetXRadius(radius);
  rect->SetYRadius(radius);
  s->SetShape(rect);
  return s;
}

TEST(SelectionHandles, WhichHandlesExist) {
  struct Case {
    const char* name;
    // A function instead of a finished list, because the objects have to be made in the fresh
    // THandles of each case. The order it returns is the order of selection.
    std::function<QList<TVEKObject*>(THandles&)> make;
    Kinds expected;
  };
  const Case cases[] = {
      {"rounded rectangle",
       [](THandles& e) { return QList<TVEKObject*>{RoundedBox(e, "R", TRectF(100, 100, 300, 200), 12)}; },
       Plus(kFrame, {P::hpXRadius, P::hpYRadius})},
      {"square corners",
       [](THandles& e) { return QList<TVEKObject*>{RoundedBox(e, "R", TRectF(100, 100, 300, 200), 0)}; }, kFrame},
      {"a line",
       [](THandles& e) { return QList<TVEKObject*>{e.Make<TVEKLine>("L", nullptr, TRectF(100, 100, 400, 102))}; },
       Kinds{P::hpStartPoint, P::hpMiddlePoint, P::hpEndPoint}},
      {"callout with three pointers",
       [](THandles& e) {
         // One handle appears for each of the three pointer points, in the order of their numbers,
         // after the one that adds a pointer.
         auto* c = e.Make<TVEKCalloutShape>("C", nullptr, TRectF(100, 100, 300, 200));
         c->SetPointerPoint(0, TPointF(-40, 150));
         c->SetPointerPoint(1, TPointF(250, 160));
         c->SetPointerPoint(2, TPointF(100, -60));
         return QList<TVEKObject*>{c};
       },
       Plus(kFrame, {P::hpAddPointer, P::hpPointerPoint0, P::hpPointerPoint1, P::hpPointerPoint2})},
      {"spotlight",
       [](THandles& e) { return QList<TVEKObject*>{e.Make<TVEKSpotlight>("S", nullptr, TRectF(0, 0, 300, 200))}; },
       Plus(kFrame, {P::hpSpotlightCenter, P::hpSpotlightSize})},
      {"two objects, one of which cannot resize",
       [](THandles& e) {
         // A line cannot be resized as a box, so the edge handles are missing for the whole
         // selection and the corners and rotation remain.
         return QList<TVEKObject*>{e.Make<TVEKShape>("A", nullptr, TRectF(10, 10, 60, 60)),
                                   e.Make<TVEKLine>("L", nullptr, TRectF(100, 100, 200, 102))};
       },
       Kinds{P::hpTopLeft, P::hpTopRight, P::hpBottomRight, P::hpBottomLeft, P::hpRotate}},
      {"locked",
       [](THandles& e) {
         // A locked object can still be selected but offers nothing to drag.
         auto* s = e.Make<TVEKShape>("A", nullptr, TRectF(10, 10, 60, 60));
         s->SetLocked(true);
         return QList<TVEKObject*>{s};
       },
       Kinds{}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    THandles e;
    const QList<TVEKObject*> objects = c.make(e);
    e.Selection->ClearSelection(true);
    for (TVEKObject* o : objects) e.Selection->AddOrRemoveObject(o, false);
    EXPECT_EQ(e.Kinds(), c.expected);
    for (TControl* h : e.Selection->Handles()) {
      EXPECT_EQ(h->ParentControl(), e.Selection.get());
      EXPECT_EQ(h->Owner(), e.Selection.get());
    }
  }
}

TEST(SelectionHandles, Places_FrameCornersStemAndObjectPoints) {
  THandles e;
  auto* box = RoundedBox(e, "R", TRectF(100, 100, 300, 200), 12);
  e.Select({box});
  // Handle positions are relative to the selection, which covers the box: 0, 0 is its top left
  // corner and 200, 100 its bottom right.
  const auto at = [&](P p) { return e.Handle(p)->Position(); };
  EXPECT_EQ(at(P::hpTopLeft), TPointF(0, 0));
  EXPECT_EQ(at(P::hpTop), TPointF(100, 0));
  EXPECT_EQ(at(P::hpBottomRight), TPointF(200, 100));
  EXPECT_EQ(at(P::hpLeft), TPointF(0, 50));
  // Centred below the bottom edge, at the end of a stem 40 long: 100 + 40 = 140.
  EXPECT_EQ(at(P::hpRotate), TPointF(100, 140));
  EXPECT_NEAR(at(P::hpXRadius).X, 12, 1e-3);
  EXPECT_NEAR(at(P::hpXRadius).Y, 0, 1e-3);
  EXPECT_NEAR(at(P::hpYRadius).Y, 12, 1e-3);
  e.Canvas->SetScreenDPI(192);
  // Handles are placed when the selection is displayed, so the new resolution shows only after
  // this call. The stem doubles to 80 and puts the handle at 180.
  e.Selection->DisplaySelection(TVEKSelectionChangedScope::selChanged, true);
  EXPECT_EQ(at(P::hpRotate), TPointF(100, 180));

  // Object points follow the object's turn: a bent line turned by 90 degrees about its centre.
  auto* line = e.Make<TVEKLine>("L", nullptr, TRectF(100, 300, 300, 302));
  // The line's centre is at 200, 301, and the offset puts the middle point 20 below it. Turned by
  // 90 degrees, below becomes left, so the point ends at 180, 301. The start, 100 to the left of
  // the centre, ends 100 above it at 200, 201.
  line->SetMiddleOffset(20);
  line->SetRotationAngle(90);
  e.Select({line});
  // Converted to canvas coordinates, so the check does not depend on how the selection itself is
  // placed over the turned line.
  const TPointF start = e.SelectionToCanvas(at(P::hpStartPoint));
  const TPointF middle = e.SelectionToCanvas(at(P::hpMiddlePoint));
  const TPointF end = e.SelectionToCanvas(at(P::hpEndPoint));
  EXPECT_NEAR(start.X, 200, 1e-3);
  EXPECT_NEAR(start.Y, 201, 1e-3);
  EXPECT_NEAR(end.Y, 401, 1e-3);
  EXPECT_NEAR(middle.X, 180, 1e-3);
  EXPECT_NEAR(middle.Y, 301, 1e-3);
}

TEST(SelectionHandles, SizingCursors_FollowTheTurn) {
  THandles e;
  auto* box = RoundedBox(e, "R", TRectF(100, 100, 300, 200), 12);
  e.Select({box});
  const auto cursor = [&](P p) { return e.Handle(p)->Cursor(); };
  EXPECT_EQ(cursor(P::hpTopLeft), cursors::crSizeNWSE);
  EXPECT_EQ(cursor(P::hpTop), cursors::crSizeNS);
  EXPECT_EQ(cursor(P::hpTopRight), cursors::crSizeNESW);
  EXPECT_EQ(cursor(P::hpRight), cursors::crSizeWE);
  EXPECT_EQ(cursor(P::hpBottomLeft), cursors::crSizeNESW);
  EXPECT_EQ(cursor(P::hpRotate), crVEKRotate);
  EXPECT_EQ(cursor(P::hpXRadius), cursors::crSizeWE);
  EXPECT_EQ(cursor(P::hpYRadius), cursors::crSizeNS);

  box->SetRotationAngle(90);
  // Selecting the box again brings the handles up to date with its new angle. The top handle now
  // faces sideways and its cursor has to follow.
  e.Select({box});
  EXPECT_EQ(cursor(P::hpTop), cursors::crSizeWE);
  EXPECT_EQ(cursor(P::hpBottom), cursors::crSizeWE);
  EXPECT_EQ(cursor(P::hpLeft), cursors::crSizeNS);
  EXPECT_EQ(cursor(P::hpRight), cursors::crSizeNS);

  auto* line = e.Make<TVEKLine>("L", nullptr, TRectF(100, 300, 300, 302));
  e.Select({line});
  EXPECT_EQ(cursor(P::hpStartPoint), cursors::crSizeAll);
  EXPECT_EQ(cursor(P::hpEndPoint), cursors::crSizeAll);
  // The middle point only bends the line across its direction, while both ends can be dragged
  // anywhere.
  EXPECT_EQ(cursor(P::hpMiddlePoint), cursors::crSizeNS);
}

TEST(SelectionHandles, CursorAngles_RoundHalvesToEven) {
  // The expected cursors follow from the angle divided by 45, rounded with halves going to the
  // even number, and reduced to four directions. 22.5 gives 0.5 and rounds to 0, while 22.6 rounds
  // to 1; 67.5 gives 1.5 and 112.5 gives 2.5, and both round to 2. Negative angles wrap upwards:
  // -45 gives -1 and -405 gives -9, which both come to 3.
  const struct {
    float angle;
    TCursor cursor;
  } cases[] = {
      {0, cursors::crSizeNWSE},     {22.5f, cursors::crSizeNWSE}, {22.6f, cursors::crSizeNS},
      {67.5f, cursors::crSizeNESW}, {112.5f, cursors::crSizeNESW}, {135, cursors::crSizeWE},
      {-45, cursors::crSizeWE},     {-405, cursors::crSizeWE},     {337.5f, cursors::crSizeNWSE},
      {360, cursors::crSizeNWSE},   {765, cursors::crSizeNS},
  };
  for (const auto& c : cases) EXPECT_EQ(SizingCursorForAngle(c.angle), c.cursor) << c.angle;
}

TEST(SelectionHandles, Painting_ColoursByKind) {
  THandles e;
  auto* box = RoundedBox(e, "R", TRectF(100, 60, 300, 160), 20);
  // Grey has equal red and blue, so the fill cannot be mistaken for the blue ring that is counted
  // below.
  box->SetFillColor(0xFFC0C0C0);
  box->SetFillType(TVEKCustomShape::TFillType::Color);
  e.Select({box});
  auto b = e.Paint();
  // Frame handles white, rotation green, radii yellow; each ringed by the frame's blue.
  EXPECT_TRUE(zbtest::PixelNear(*b, 100, 110, 0xFFFFFFFF, 30));
  // The rotation handle is 40 below the bottom edge at 160, hence 200. The radius handles lie 20
  // along the top and left edges from the corner.
  EXPECT_TRUE(zbtest::PixelNear(*b, 200, 200, 0xFF00FF00, 30));
  EXPECT_TRUE(zbtest::PixelNear(*b, 120, 60, 0xFFFFFF00, 30));
  EXPECT_TRUE(zbtest::PixelNear(*b, 100, 60 + 20, 0xFFFFFF00, 30));
  int ring = 0;
  // Scans outwards from the left handle, whose centre is at x = 100. One clearly blue pixel is
  // enough, so the exact width and smoothing of the ring do not matter.
  for (int x = 103; x <= 106; ++x)
    if (int(BlueOf(b->Pixel(x, 110))) > int(RedOf(b->Pixel(x, 110))) + 60) ++ring;
  EXPECT_GT(ring, 0);
  b->SaveToFile(QDir::tempPath() + QStringLiteral("/handles-box.png"));
}

TEST(SelectionHandles, AddPointerHandle_IsLargerAndCarriesAPlus) {
  THandles e;
  auto* c = e.Make<TVEKCalloutShape>("C", nullptr, TRectF(60, 40, 260, 140));
  c->SetShape(new TRectangle());
  // Pointer points are relative to the callout, whose corner is at 60, 40 on the canvas; the first
  // one therefore appears at 20, 190.
  c->SetPointerPoint(0, TPointF(-40, 150));
  c->SetPointerPoint(1, TPointF(260, 160));
  c->SetPointerPoint(2, TPointF(100, -30));
  e.Select({c});
  ASSERT_NE(e.Handle(P::hpAddPointer), nullptr);
  const TPointF add = e.SelectionToCanvas(e.Handle(P::hpAddPointer)->Position());
  // Three quarters along the bottom edge: 150 of the width of 200, at the full height of 100.
  EXPECT_NEAR(add.X, 60 + 150, 1e-3);
  EXPECT_NEAR(add.Y, 140, 1e-3);
  auto b = e.Paint();
  // Light blue 6 pixels out (beyond an ordinary grip), the dark "+" at the centre.
  EXPECT_TRUE(zbtest::PixelNear(*b, 210 + 6, 140, 0xFF87CEFA, 40));
  // The centre must differ from the light blue around it, which shows that the sign was painted
  // over the grip.
  EXPECT_FALSE(zbtest::PixelNear(*b, 210, 140, 0xFF87CEFA, 40));
  // Pointer handles are yellow, on their points.
  EXPECT_TRUE(zbtest::PixelNear(*b, 60 - 40, 40 + 150, 0xFFFFFF00, 30));
  b->SaveToFile(QDir::tempPath() + QStringLiteral("/handles-callout.png"));
}

}  // namespace
