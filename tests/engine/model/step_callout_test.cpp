/*
 * Checks the step marker, a square numbered callout, from its text through its outline to painted
 * pixels. The text is the source of numbering and value, so the number tests write text, change
 * value or numbering, and read the text back. The geometry tests set a form, move pointers by
 * index and compare the outline from Current() with points worked out by hand. Coordinates are
 * local to the marker, whose usual box is 40 x 40 with its centre at (20, 20). Form, stroke and
 * pointers are set before the outline is read, because each of them shapes it.
 */
#include "engine/model/callout.h"

#include "engine/model/canvas.h"
#include "engine/model/group.h"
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

using TStepType = TVEKStepCallout::TStepType;
using TNumbering = TVEKStepCallout::TStepNumbering;
using TFillType = TVEKCustomShape::TFillType;

struct TStepFixture : ::testing::Test {
  std::unique_ptr<TVEKCanvas> canvas = std::make_unique<TVEKCanvas>(nullptr);
  TStepFixture() { canvas->SetSize(400, 300); }

  // The parent is set before the bounds and the form comes last, so the form is applied to a box
  // that already has its final size. One size serves for width and height because a marker is
  // square.
  TVEKStepCallout* Make(TStepType type, float size = 40, float x = 0, float y = 0, TFmxObject* parent = nullptr) {
    auto* s = new TVEKStepCallout(canvas.get());
    if (parent) s->SetParent(parent);
    s->SetBounds(x, y, size, size);
    s->SetStepType(type);
    return s;
  }

  // A marker with the given plain text.
  TVEKStepCallout* WithText(const QString& text) {
    // No numbering is set here: it follows from the text, so "A" gives upper-case letters and "1"
    // gives Arabic numbers.
    TVEKStepCallout* s = Make(TStepType::StepCircle);
    s->SetPlainText(text);
    return s;
  }

  std::unique_ptr<TBitmap> PaintLive() { return zbtest::PaintLive(*canvas, 0xFFFFFFFF); }
};

}  // namespace

// ---- Number and numbering ----

TEST_F(TStepFixture, Text_Should_GiveTheNumberingAndTheValue) {
  struct Case {
    const char* text;
    TNumbering numbering;
    Integer value;
  };
  // A letter counts by its place in the alphabet and its case picks the numbering. For a word the
  // first letter decides: "Hello" gives H, which is 8. Spaces around a number are ignored, while
  // "7b" is neither a number nor starts with a letter and falls back to Arabic 0, as empty text
  // does.
  const Case cases[] = {
      {"A", TNumbering::StepUpperAlpha, 1}, {"z", TNumbering::StepLowerAlpha, 26}, {" 12 ", TNumbering::StepArabic, 12},
      {"Hello", TNumbering::StepUpperAlpha, 8}, {"", TNumbering::StepArabic, 0},   {"7b", TNumbering::StepArabic, 0},
      {"-3", TNumbering::StepArabic, -3},
  };
  for (const Case& c : cases) {
    TVEKStepCallout* s = WithText(QString::fromUtf8(c.text));
    EXPECT_EQ(s->NumberingType(), c.numbering) << c.text;
    EXPECT_EQ(s->Value(), c.value) << c.text;
  }
}

TEST_F(TStepFixture, SetValue_Should_WriteTheValueInTheCurrentNumbering) {
  struct Case {
    const char* text;
    Integer value;
    const char* written;
  };
  // Letters cover 1 to 26 and there is no "AA": 27 gives "A". The case of the old text survives,
  // so 26 over "b" is "z". Arabic numbers have no such bound and keep their sign.
  const Case cases[] = {
      {"A", 27, "A"}, {"A", 3, "C"},  {"b", 26, "z"}, {"1", 27, "27"}, {"1", -4, "-4"},
      // Letters never turn into "@" or control characters.
      {"A", 0, "A"},  {"a", -3, "a"},
  };
  for (const Case& c : cases) {
    // The starting text serves just to choose the numbering and the case; its own value is
    // overwritten in the next step.
    TVEKStepCallout* s = WithText(QString::fromUtf8(c.text));
    s->SetValue(c.value);
    EXPECT_EQ(s->GetPlainText(0), QString::fromUtf8(c.written)) << c.text << " " << c.value;
    EXPECT_EQ(s->PlainText(), QString::fromUtf8(c.written)) << "the cache follows";
  }
}

TEST_F(TStepFixture, SetNumberingType_Should_RewriteTheValue) {
  // Going to letters loses information above 26: 27 becomes "a", which read on its own means 1. A
  // value within the alphabet survives the whole trip, as 3, c, C, 3 shows below.
  TVEKStepCallout* s = WithText(QStringLiteral("27"));
  s->SetNumberingType(TNumbering::StepLowerAlpha);
  EXPECT_EQ(s->GetPlainText(0), QStringLiteral("a"));
  TVEKStepCallout* t = WithText(QStringLiteral("3"));
  t->SetNumberingType(TNumbering::StepLowerAlpha);
  EXPECT_EQ(t->GetPlainText(0), QStringLiteral("c"));
  t->SetNumberingType(TNumbering::StepUpperAlpha);
  EXPECT_EQ(t->GetPlainText(0), QStringLiteral("C"));
  t->SetNumberingType(TNumbering::StepArabic);
  EXPECT_EQ(t->GetPlainText(0), QStringLiteral("3"));
}

TEST_F(TStepFixture, HighestSiblingValue_Should_BeTheLatestComparableMarkersValue) {
  // Builds a frame with one circle marker for each value. The order of the list is the order in
  // which the markers join the frame, and the lookup depends on that order.
  auto frameWith = [&](std::initializer_list<int> values) {
    auto* frame = new TVEKGroup(canvas.get());
    frame->SetIsFrame(true);
    for (int v : values) {
      TVEKStepCallout* m = Make(TStepType::StepCircle, 40, 0, 0, frame);
      m->SetValue(v);
    }
    return frame;
  };
  TVEKGroup* f1 = frameWith({5, 2, 7});
  // The asking marker is itself a child of the frame and the last one added, yet the answer is the
  // 7 before it.
  TVEKStepCallout* fourth = Make(TStepType::StepCircle, 40, 0, 0, f1);
  EXPECT_EQ(fourth->GetHightestSiblingValue(), 7);
  // Here the latest and the largest value differ: 5, 7, 2 gives 2, not 7. The first frame could
  // not tell the two apart.
  TVEKGroup* f2 = frameWith({5, 7, 2});
  TVEKStepCallout* other = Make(TStepType::StepCircle, 40, 0, 0, f2);
  EXPECT_EQ(other->GetHightestSiblingValue(), 2);
  // Another form or numbering after them is passed over; so is the marker itself.
  TVEKStepCallout* square = Make(TStepType::StepRect, 40, 0, 0, f2);
  // This 9 is now the latest value in the frame, but it belongs to a square, so a circle that asks
  // still gets 2.
  square->SetValue(9);
  TVEKStepCallout* letter = Make(TStepType::StepCircle, 40, 0, 0, f2);
  letter->SetPlainText(QStringLiteral("D"));
  EXPECT_EQ(other->GetHightestSiblingValue(), 2);
  // The only upper-case letter marker in the frame is the asking one. If it counted itself the
  // answer would be 4, the value of "D".
  EXPECT_EQ(letter->GetHightestSiblingValue(), 0);
  // Markers inside a group of the frame count too.
  auto* group = new TVEKGroup(canvas.get());
  // The group joins the frame after the other markers, so the 11 inside it is the latest value and
  // replaces the 2.
  group->SetParent(f2);
  Make(TStepType::StepCircle, 40, 0, 0, group)->SetValue(11);
  EXPECT_EQ(other->GetHightestSiblingValue(), 11);
  // Outside any frame: 0; a negative value counts as 0.
  TVEKStepCallout* loose = Make(TStepType::StepCircle);
  EXPECT_EQ(loose->GetHightestSiblingValue(), 0);
  TVEKGroup* f3 = frameWith({-4});
  EXPECT_EQ(Make(TStepType::StepCircle, 40, 0, 0, f3)->GetHightestSiblingValue(), 0);
}

// ---- Size and font ----

TEST_F(TStepFixture, Resize_Should_StaySquareAndScaleTheFont) {
  TVEKStepCallout* s = Make(TStepType::StepCircle);
  s->SetPlainText(QStringLiteral("1"));
  TVEKTextFormat f;
  ClearTextFormat(f);
  // 20 on a 40 high marker is the starting ratio; the sizes below follow from it.
  f.FontSize = 20;
  s->SetPlainTextFormat(f);
  // Only the width differs from the current 40 x 40, so the width leads and the height is pulled
  // up to 80. The font grows by the same factor: 20 * 80 / 40 = 40.
  s->SetSize(80, 40);
  EXPECT_EQ(s->Width(), 80.0f);
  EXPECT_EQ(s->Height(), 80.0f);
  TVEKTextFormat read;
  s->GetPlainTextFormat(read);
  EXPECT_EQ(read.FontSize, 40);
  // A height change alone sets the width.
  s->SetSize(80, 60);
  EXPECT_EQ(s->Width(), 60.0f);
  s->GetPlainTextFormat(read);
  // 40 * 60 / 80 = 30.
  EXPECT_EQ(read.FontSize, 30);

  // Never above the height / 1.2, never below 2.
  TVEKStepCallout* big = Make(TStepType::StepCircle);
  // Growing from 40 to 60 would scale 38 to 57, but the cap is 60 / 1.2 = 50.
  f.FontSize = 38;
  big->SetPlainTextFormat(f);
  big->SetSize(60, 60);
  big->GetPlainTextFormat(read);
  EXPECT_EQ(read.FontSize, 50);
  // At a side of 1 the cap would be 1 / 1.2, about 0.83, which lies below the minimum. The minimum
  // wins, so the font can be larger than the marker.
  big->SetSize(1, 1);
  big->GetPlainTextFormat(read);
  EXPECT_EQ(read.FontSize, 2);
}

// ---- Pointers ----

TEST_F(TStepFixture, DropPointer_Should_SnapToEightDirectionsAtThreeDistances) {
  TVEKStepCallout* s = Make(TStepType::StepDrop);  // centre (20, 20), half 20
  struct Case {
    TPointF to;
    double angle, radius;
  };
  // Neither 50 nor 100 degrees is a multiple of 45; they have to turn to the nearest ones, 45 and
  // 90. With y growing downwards, 90 degrees points below the marker.
  const double a50 = DegToRad(50), a100 = DegToRad(100);
  // The allowed distances are 1.44, 1.88 and 2.32 times the half width: 28.8, 37.6 and 46.4 for a
  // half width of 20. A pointer dropped 30 from the centre lands on the first, 40 on the second,
  // and 50 or 100 on the third, so the last also serves as the limit.
  const Case cases[] = {
      {TPointF(120, 20), 0, 46.4},
      {TPointF(Single(20 + 30 * std::cos(a50)), Single(20 + 30 * std::sin(a50))), 45, 28.8},
      {TPointF(Single(20 + 40 * std::cos(a100)), Single(20 + 40 * std::sin(a100))), 90, 37.6},
      {TPointF(-20, 20), 180, 37.6},
      {TPointF(-30, 20), 180, 46.4},
  };
  for (const Case& c : cases) {
    s->SetPointerPoint(0, c.to);
    const TPointF p = s->GetPointerPoint(0);
    // The snapped point is rebuilt from its angle and radius around (20, 20). The tolerance covers
    // single precision on the marker's side against double precision here.
    EXPECT_NEAR(p.X, 20 + c.radius * std::cos(DegToRad(c.angle)), 1e-3) << c.angle;
    EXPECT_NEAR(p.Y, 20 + c.radius * std::sin(DegToRad(c.angle)), 1e-3) << c.angle;
    EXPECT_TRUE(s->ValidPointerPoint(0));
  }
  // On the body: passed on unchanged, not drawn.
  s->SetPointerPoint(0, TPointF(30, 25));
  // (30, 25) is about 11.2 from the centre, inside the radius of 20. It is stored without
  // snapping, so a caller has to ask ValidPointerPoint before treating a stored point as a visible
  // pointer.
  EXPECT_EQ(s->GetPointerPoint(0), TPointF(30, 25));
  EXPECT_FALSE(s->ValidPointerPoint(0));
  // A circle marker does not snap.
  TVEKStepCallout* circle = Make(TStepType::StepCircle);
  circle->SetPointerPoint(0, TPointF(77, 3));
  EXPECT_EQ(circle->GetPointerPoint(0), TPointF(77, 3));
}

TEST_F(TStepFixture, PointerMaximum_Should_FollowTheForm) {
  // For the round forms a new pointer starts on the circle at 45 degrees: (1 + cos 45) / 2 =
  // 0.85355 of the side, about 34.1 of 40. The square and the custom form start three quarters
  // along the bottom edge.
  const struct {
    TStepType type;
    Integer max;
    TPointF pos;
  } cases[] = {
      {TStepType::StepDrop, 1, TPointF(0.85355f * 40, 0.85355f * 40)},
      {TStepType::StepDropEye, 1, TPointF(0.85355f * 40, 0.85355f * 40)},
      {TStepType::StepCircle, 10, TPointF(0.85355f * 40, 0.85355f * 40)},
      {TStepType::StepRect, 10, TPointF(30, 40)},
      {TStepType::StepCustom, 1, TPointF(30, 40)},
  };
  for (const auto& c : cases) {
    TVEKStepCallout* s = Make(c.type);
    EXPECT_EQ(s->PointerPointsMax(), c.max);
    EXPECT_NEAR(s->NewPointerPointPos().X, c.pos.X, 1e-4);
    EXPECT_NEAR(s->NewPointerPointPos().Y, c.pos.Y, 1e-4);
  }
  TVEKStepCallout* drop = Make(TStepType::StepDrop);
  drop->SetPointerPoint(0, TPointF(100, 20));
  drop->SetPointerPoint(1, TPointF(-100, 20));
  // The second index only grows the arrays: an unused entry at (0, 0).
  EXPECT_EQ(drop->PointerPointsCount(), 2);
  EXPECT_EQ(drop->GetPointerPoint(1), TPointF(0, 0));
  // (0, 0) is about 28.3 from the centre and so outside the body, yet it is not valid: that point
  // stands for an unused entry. The count can therefore exceed both the form's maximum and the
  // number of drawn pointers.
  EXPECT_FALSE(drop->ValidPointerPoint(1));
}

TEST_F(TStepFixture, CopyingTheForm_Should_KeepOnlyThePointersTheFormAllows) {
  TVEKStepCallout* source = Make(TStepType::StepDrop);
  // This text gives the source lower-case numbering. Its value, 1, must not reach the copy.
  source->SetPlainText(QStringLiteral("a"));
  TVEKStepCallout* s = Make(TStepType::StepCircle);
  s->SetPlainText(QStringLiteral("3"));
  s->SetPointerPoint(0, TPointF(100, 20));
  s->SetPointerPoint(1, TPointF(-100, 20));
  s->SetPointerPoint(2, TPointF(20, 100));
  // Copying the shape alone changes the form, cuts three pointers to the one a drop may have, and
  // snaps it again: (100, 20) is 80 from the centre and moves in to 46.4.
  s->CopyFrom(source, {TCopyAttribute::CopyShape});
  EXPECT_EQ(s->StepType(), TStepType::StepDrop);
  EXPECT_EQ(s->PointerPointsCount(), 1);
  EXPECT_NEAR(s->GetPointerPoint(0).X, 20 + 46.4, 1e-3);
  EXPECT_NEAR(s->GetPointerPoint(0).Y, 20, 1e-3);
  // The marker keeps its value in the source's numbering.
  EXPECT_EQ(s->GetPlainText(0), QStringLiteral("c"));

  // A circle gets a stroke; a drop with an eye no white text.
  TVEKStepCallout* circle = Make(TStepType::StepCircle);
  TVEKStepCallout* target = Make(TStepType::StepDrop);
  // The stroke is not among the copied attributes; the circle form brings its solid stroke of 2 by
  // itself.
  target->CopyFrom(circle, {TCopyAttribute::CopyShape});
  EXPECT_EQ(target->Stroke()->Kind(), TBrushKind::Solid);
  EXPECT_EQ(target->Stroke()->Thickness(), 2.0f);
  TVEKStepCallout* eye = Make(TStepType::StepDropEye);
  TVEKStepCallout* white = Make(TStepType::StepDrop);
  TVEKTextFormat f;
  ClearTextFormat(f);
  // The unsigned literal keeps the 64-bit colour positive, 4294967295 and not -1. The comparison
  // below cuts it back to 32 bits.
  f.Color = Int64(0xFFFFFFFFu);
  white->SetPlainTextFormat(f);
  // The eye is painted white, so white text on it could not be seen; the copy turns it into opaque
  // black.
  white->CopyFrom(eye, {TCopyAttribute::CopyShape});
  white->GetPlainTextFormat(f);
  EXPECT_EQ(TAlphaColor(f.Color), 0xFF000000u);
}

// ---- Outlines ----

TEST_F(TStepFixture, Forms_Should_InstallTheirBodyAndBuildTheirOutline) {
  TVEKStepCallout* custom = Make(TStepType::StepCustom);
  EXPECT_EQ(custom->Shape(), nullptr);
  EXPECT_TRUE(custom->Current().IsEmpty());
  TVEKStepCallout* circle = Make(TStepType::StepCircle);
  EXPECT_NE(dynamic_cast<const TEllipse*>(circle->Shape()), nullptr);
  TPathData ellipse;
  ellipse.AddEllipse(TRectF(0, 0, 40, 40));
  // Whole paths are compared, so the kind and order of the segments count as well as their points.
  EXPECT_EQ(circle->Current(), ellipse);
  TVEKStepCallout* square = Make(TStepType::StepRect);
  EXPECT_NE(dynamic_cast<const TRectangle*>(square->Shape()), nullptr);
  TPathData rect;
  rect.AddRectangle(TRectF(0, 0, 40, 40));
  EXPECT_EQ(square->Current(), rect);
  // The body stays when the form changes.
  circle->SetStepType(TStepType::StepRect);
  // Shape() and Current() can disagree from here on: the body is still an ellipse while the
  // outline is a rectangle. Code that needs the visible form must use the outline.
  EXPECT_NE(dynamic_cast<const TEllipse*>(circle->Shape()), nullptr);
  EXPECT_EQ(circle->Current(), rect);

  // An eye drop holds the eye and the body once each.
  TVEKStepCallout* eye = Make(TStepType::StepDropEye);
  // The eye is inset by a sixth of the side, 40 / 6 or about 6.67, and must be added before the
  // body, since the paths are compared in order.
  TPathData both;
  both.AddEllipse(TRectF(40.0f / 6, 40.0f / 6, 40 - 40.0f / 6, 40 - 40.0f / 6));
  both.AddEllipse(TRectF(0, 0, 40, 40));
  EXPECT_EQ(eye->Current(), both);
  EXPECT_EQ(eye->InnerTextRect(), TRectF(40.0f / 6, 40.0f / 6, 40 - 40.0f / 6, 40 - 40.0f / 6));
  EXPECT_EQ(circle->InnerTextRect(), TRectF(0, 0, 40, 40));
}

TEST_F(TStepFixture, DropOutline_Should_RunFromTheTipRoundTheFarSide) {
  TVEKStepCallout* s = Make(TStepType::StepDrop, 40);
  s->SetPointerPoint(0, TPointF(50, 20));  // snaps to radius 28.8
  const TPathData& p = s->Current();
  // Stops the test here if the path is too short, because the lines below index its first two and
  // last two entries.
  ASSERT_GE(p.Count(), 3);
  const TPointF tip = p[0].Point;
  EXPECT_EQ(p[0].Kind, TPathPointKind::MoveTo);
  EXPECT_NEAR(tip.X, 48.8, 1e-3);
  // The sides meet the circle a = 90 - tan(20 / 28.8) degrees either side of the tip's direction (about
  // 42.2, within 4 degrees of the tangent points), and the arc runs round the far side.
  const double a = 90 - std::tan(20 / 28.8) * kRadToDeg;
  // With a at about 42.3 degrees the joint is near (34.8, 33.5).
  const TPointF joint = p[1].Point;
  EXPECT_EQ(p[1].Kind, TPathPointKind::LineTo);
  EXPECT_NEAR(joint.X, 20 + 20 * std::cos(DegToRad(a)), 1e-3);
  EXPECT_NEAR(joint.Y, 20 + 20 * std::sin(DegToRad(a)), 1e-3);
  // The entry before Close is the end of the arc. It mirrors the first joint across the axis y =
  // 20, so its y is 40 minus the joint's, about 6.5.
  const TPointF last = p[p.Count() - 2].Point;
  EXPECT_NEAR(last.X, joint.X, 1e-3);
  EXPECT_NEAR(last.Y, 40 - joint.Y, 1e-3);
  EXPECT_EQ(p[p.Count() - 1].Kind, TPathPointKind::Close);
  EXPECT_NEAR(p.GetBounds().Left, 0, 1e-3);
  // At x = 44, beyond the circle's edge at 40, the tip is about 4.6 high on each side of the axis.
  // So y = 20 is inside and y = 12 is outside, though both are within the outline's bounds.
  EXPECT_TRUE(s->PointInObjectLocal(44, 20));
  EXPECT_FALSE(s->PointInObjectLocal(44, 12));
}

TEST_F(TStepFixture, StrokedDrop_Should_KeepItsStrokeInsideTheBox) {
  TVEKStepCallout* s = Make(TStepType::StepDrop, 40);
  s->Stroke()->SetKind(TBrushKind::Solid);
  s->Stroke()->SetThickness(4);
  s->Changed(s);
  // A stroke is centred on its path, so the outline moves in by half the thickness: 4 / 2 = 2 on
  // each side.
  EXPECT_EQ(s->Current().GetBounds(), TRectF(2, 2, 38, 38));
}

TEST_F(TStepFixture, RectPointers_Should_StartInsideTheSquaresEdge) {
  TVEKStepCallout* s = Make(TStepType::StepRect, 40);
  s->Stroke()->SetKind(TBrushKind::Solid);
  s->Stroke()->SetThickness(2);
  s->SetPointerPoint(0, TPointF(20, 90));
  const TPathData& p = s->Current();
  // The pointer's line comes first in the path, ahead of the square. It starts below the centre on
  // the inset edge, 40 - 2 / 2 = 39, and runs to the tip, which a square does not snap.
  EXPECT_EQ(p[0].Kind, TPathPointKind::MoveTo);
  EXPECT_NEAR(p[0].Point.X, 20, 1e-4);
  EXPECT_NEAR(p[0].Point.Y, 39, 1e-4);
  EXPECT_EQ(p[1].Point, TPointF(20, 90));
  EXPECT_EQ(p.GetBounds(), TRectF(1, 1, 39, 90));
}

TEST_F(TStepFixture, HitTest_Should_FollowTheForm) {
  TVEKStepCallout* circle = Make(TStepType::StepCircle);
  EXPECT_TRUE(circle->PointInObjectLocal(20, 20));
  // (2, 2) is in the box but about 25.5 from the centre, beyond the radius of 20.
  EXPECT_FALSE(circle->PointInObjectLocal(2, 2));
  TVEKStepCallout* custom = Make(TStepType::StepCustom);
  EXPECT_TRUE(custom->PointInObjectLocal(2, 2));
  // The box includes its left and top side but not x = 40, its right edge.
  EXPECT_FALSE(custom->PointInObjectLocal(40, 20));
}

// ---- Painting ----

TEST_F(TStepFixture, Paint_Should_DrawEachForm) {
  TVEKStepCallout* eye = Make(TStepType::StepDropEye, 60, 20, 20);
  eye->SetFillColor(0xFFD03030);
  eye->SetFillType(TFillType::Color);
  // The side is 60 at (20, 20), so the canvas centre is (50, 50) and the half width 30. The
  // pointer lies level with the centre and snaps to 2.32 * 30 = 69.6, which puts the tip near x =
  // 119.6.
  eye->SetPointerPoint(0, TPointF(200, 30));
  TVEKStepCallout* custom = Make(TStepType::StepCustom, 40, 200, 200);
  custom->SetFillColor(0xFF3050D0);
  custom->SetFillType(TFillType::Color);
  auto b = PaintLive();
  // The eye is white, the ring and the tip red.
  EXPECT_TRUE(zbtest::PixelNear(*b, 50, 38, 0xFFFFFFFF, 30));
  // The ring is 60 / 6 = 10 wide and covers x from 20 to 30 on this row. The next probe, near x =
  // 103, is past the circle's edge at 80 and still within the tip.
  EXPECT_TRUE(zbtest::PixelNear(*b, 24, 50, 0xFFD03030, 30));
  EXPECT_TRUE(zbtest::PixelNear(*b, 20 + 30 + Single(30 * 1.88) - 3, 50, 0xFFD03030, 40));
  // A custom marker without body is a filled box.
  EXPECT_TRUE(zbtest::PixelNear(*b, 202, 202, 0xFF3050D0));
  // The two probes sit 2 pixels inside opposite corners, where a round body would leave the
  // background showing.
  EXPECT_TRUE(zbtest::PixelNear(*b, 238, 238, 0xFF3050D0));
}
