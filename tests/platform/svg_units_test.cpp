// SVG lengths, viewBox, preserveAspectRatio and transforms.

#include "platform/svg/svg_document.h"
#include "platform/svg/svg_units.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(SvgDimension, UnitsConvertToPixels) {
  // The absolute units hang together through 96 pixels to the inch: 72pt, 6pc, 25.4mm and 2.54cm
  // are one inch each, and -5mm gives -5 / 25.4 * 96 = -18.8976. With no font size passed, an em
  // counts as 12 pixels and an ex as half of that, so 2em is 24 and 2ex is 12.
  struct Case {
    const char* text;
    TSVGUnit unit;
    double pixels;
  };
  const Case cases[] = {
      {"10", TSVGUnit::Default, 10},   {"10px", TSVGUnit::Px, 10},      {"1in", TSVGUnit::In, 96},
      {"72pt", TSVGUnit::Pt, 96},      {"6pc", TSVGUnit::Pc, 96},       {"25.4mm", TSVGUnit::Mm, 96},
      {"2.54cm", TSVGUnit::Cm, 96},    {"2em", TSVGUnit::Em, 24},       {"2ex", TSVGUnit::Ex, 12},
      {"-5mm", TSVGUnit::Mm, -18.897637795275593}, {" 1.5E2PX ", TSVGUnit::Px, 150}, {".5in", TSVGUnit::In, 48},
      {"1e-3in", TSVGUnit::In, 0.096},
  };
  for (const Case& c : cases) {
    const TSVGDimension d = TSVGDimension::Parse(QString::fromLatin1(c.text));
    EXPECT_EQ(d.Unit, c.unit) << c.text;
    EXPECT_TRUE(d.IsAbsolute()) << c.text;
    // The tolerance absorbs the rounding of quotients such as 5 / 25.4, which have no exact
    // double.
    EXPECT_NEAR(d.ToPixels(), c.pixels, 1e-9) << c.text;
  }
}

TEST(SvgDimension, RelativeUnitsNeedAViewportAndAnglesHaveNoLength) {
  struct Case {
    const char* text;
    TSVGUnit unit;
    double pixels;  // against a reference of 200 and a 400 x 300 viewport
  };
  const Case cases[] = {
      {"50%", TSVGUnit::Percent, 100}, {"10vw", TSVGUnit::Vw, 40}, {"10vh", TSVGUnit::Vh, 30},
  };
  for (const Case& c : cases) {
    const TSVGDimension d = TSVGDimension::Parse(QString::fromLatin1(c.text));
    EXPECT_EQ(d.Unit, c.unit) << c.text;
    EXPECT_FALSE(d.IsAbsolute()) << c.text;
    // A relative length without its reference has to throw instead of returning a number that a
    // caller could take for pixels. With the references given, 50% takes half of 200, 10vw a tenth
    // of the width 400 and 10vh a tenth of the height 300.
    EXPECT_THROW(d.ToPixels(), ESVGError) << c.text;
    EXPECT_DOUBLE_EQ(d.ToPixels(200, 400, 300), c.pixels) << c.text;
  }
  for (const char* angle : {"90deg", "100grad", "1.5rad", "0.25turn"}) {
    const TSVGDimension d = TSVGDimension::Parse(QString::fromLatin1(angle));
    EXPECT_TRUE(d.IsAngle()) << angle;
    // Angles parse as defined values, so the conversion is the place where they are turned away;
    // IsAngle lets a caller ask first.
    EXPECT_THROW(d.ToPixels(), ESVGError) << angle;
  }
}

TEST(SvgDimension, UnreadableTextIsUndefined) {
  // Blanks may surround a length but not split it, so "10 px" fails where " 1.5E2PX " passes
  // above. "1e" lacks the digits of its exponent, and "1e999" is well formed but too large for a
  // double.
  for (const char* text : {"", "px", "10 px", "10pxx", "abc", "1e", "--1", "1.2.3", "inf", "1e999"}) {
    const TSVGDimension d = TSVGDimension::Parse(QString::fromLatin1(text));
    EXPECT_EQ(d.Unit, TSVGUnit::Undefined) << text;
    EXPECT_FALSE(d.IsDefined()) << text;
  }
  EXPECT_EQ(TSVGDimension::Parse(u"12.5mm").ToString(), QStringLiteral("12.5mm"));
  EXPECT_EQ(TSVGDimension::Parse(u"50%").ToString(), QStringLiteral("50%"));
}

TEST(SvgDimension, OuterElementSizesOfEveryUnit) {
  // width and height as the drawing model reads them from the outer svg element.
  TSVGDocument doc;
  // The viewBox mixes commas and blanks as separators on purpose, and the height carries an angle
  // unit that parses but is no length.
  doc.Load(QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg' width='3cm' height='45deg' viewBox='0,0 30, 20'/>"));
  TSVGElement svg = doc.OuterSvg();
  ASSERT_TRUE(svg);
  EXPECT_EQ(svg.Width().Unit, TSVGUnit::Cm);
  // 3cm is 3 / 2.54 * 96 = 113.3858 pixels.
  EXPECT_NEAR(svg.Width().ToPixels(), 113.38582677165354, 1e-9);
  // An angle is no length: the height reads as undefined, as the renderer treats it.
  EXPECT_EQ(svg.Height().Unit, TSVGUnit::Undefined);
  const TSVGViewBox vb = svg.ViewBox();
  ASSERT_TRUE(vb.Defined);
  EXPECT_EQ(vb.ToRectF(), TRectF(0, 0, 30, 20));
  // With the height undefined, the intrinsic height follows from the width and the proportions of
  // the viewBox: 113.3858 * 20 / 30 = 75.59.
  EXPECT_NEAR(doc.IntrinsicSize().height(), 113.38582677165354 * 20 / 30, 1e-6);
}

TEST(SvgViewBox, ReadsFourNumbers) {
  struct Case {
    const char* text;
    // Zero sizes still count as defined, while a negative size, a wrong count of numbers or other
    // text does not.
    bool defined;
    double x, y, w, h;
  };
  const Case cases[] = {
      {"0 0 100 50", true, 0, 0, 100, 50}, {"-10,-20,30,40", true, -10, -20, 30, 40},
      {" 1 , 2 3 4 ", true, 1, 2, 3, 4},   {"0 0 0 0", true, 0, 0, 0, 0},
      {"0 0 -1 10", false, 0, 0, 0, 0},    {"0 0 10", false, 0, 0, 0, 0},
      {"0 0 10 10 10", false, 0, 0, 0, 0}, {"a b c d", false, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const TSVGViewBox vb = TSVGViewBox::Parse(QString::fromLatin1(c.text));
    EXPECT_EQ(vb.Defined, c.defined) << c.text;
    // The numbers of an undefined box are left unchecked, so nothing should rely on them.
    if (!c.defined) continue;
    EXPECT_EQ(vb.X, c.x) << c.text;
    EXPECT_EQ(vb.Y, c.y) << c.text;
    EXPECT_EQ(vb.Width, c.w) << c.text;
    EXPECT_EQ(vb.Height, c.h) << c.text;
    EXPECT_EQ(vb.Right(), c.x + c.w) << c.text;
  }
}

TEST(SvgAspectRatio, FitsTheViewBoxIntoTheViewport) {
  const TSVGViewBox box{0, 0, 10, 10, true};
  const QRectF viewport(0, 0, 200, 100);
  struct Case {
    const char* text;
    // Two opposite corners are enough to pin down both scales and the offset, as the fit never
    // turns the box.
    QPointF origin, corner;  // where (0, 0) and (10, 10) land
  };
  // "Meet" takes the smaller of the scales 200 / 10 and 100 / 10, so the box becomes 100 x 100 and
  // 100 spare pixels remain across: 50 before it when centred, 100 for xMax. "Slice" takes the
  // larger, 20, so the box becomes 200 x 200 and overflows downwards by 100, which YMid splits to
  // -50 and YMax puts wholly above. Empty and unknown text fall back to the centred "meet".
  const Case cases[] = {
      {"", {50, 0}, {150, 100}},
      {"xMinYMin", {0, 0}, {100, 100}},
      {"xMaxYMax meet", {100, 0}, {200, 100}},
      {"xMidYMid slice", {0, -50}, {200, 150}},
      {"xMinYMax slice", {0, -100}, {200, 100}},
      {"none", {0, 0}, {200, 100}},
      {"bogus", {50, 0}, {150, 100}},
  };
  for (const Case& c : cases) {
    const QTransform t = TSVGAspectRatio::Parse(QString::fromLatin1(c.text)).ViewBoxTransform(box, viewport);
    EXPECT_EQ(t.map(QPointF(0, 0)), c.origin) << c.text;
    EXPECT_EQ(t.map(QPointF(10, 10)), c.corner) << c.text;
  }
}

TEST(SvgTransform, ListsApplyTheLastWrittenFirst) {
  struct Case {
    const char* text;
    QPointF mapped;  // where (1, 0) goes
  };
  // In "scale(2) translate(1,1)" the point goes (1,0) to (2,1) to (4,2); swapped, it goes to (2,0)
  // and then (3,1). For "rotate(90 1 1)" the point lies at (0,-1) from the centre, turns to (1,0)
  // and lands on (2,1).
  const Case cases[] = {
      {"translate(10,20)", {11, 20}},
      {"translate(10)", {11, 0}},
      {"scale(2) translate(1,1)", {4, 2}},
      {"translate(1,1) scale(2)", {3, 1}},
      {"rotate(90)", {0, 1}},
      {"rotate(90 1 1)", {2, 1}},
      {"matrix(1 0 0 1 5 6)", {6, 6}},
      {"skewY(45)", {1, 1}},
      {"translate(1,1),scale(3)", {4, 1}},
  };
  for (const Case& c : cases) {
    // The flag starts at the opposite of the expected result, here and in the loop below, so a
    // parser that leaves it unset fails the test.
    bool ok = false;
    const QTransform t = SVGSyntax::ParseTransform(QString::fromLatin1(c.text), &ok);
    EXPECT_TRUE(ok) << c.text;
    const QPointF p = t.map(QPointF(1, 0));
    EXPECT_NEAR(p.x(), c.mapped.x(), 1e-9) << c.text;
    EXPECT_NEAR(p.y(), c.mapped.y(), 1e-9) << c.text;
  }
  for (const char* bad : {"translate(", "spin(3)", "scale(1,2,3)", "matrix(1 2)"}) {
    bool ok = true;
    // A list that fails gives the identity, so a caller that ignores the flag draws untransformed.
    // A known name with the wrong number of arguments fails as well.
    EXPECT_TRUE(SVGSyntax::ParseTransform(QString::fromLatin1(bad), &ok).isIdentity()) << bad;
    EXPECT_FALSE(ok) << bad;
  }
}
