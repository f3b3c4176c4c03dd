/*
 * Checks the conversion of legacy picture objects into drawing objects by building a legacy
 * object, mapping it and comparing the result with worked-out values. Tests on the LegacyMapping
 * fixture send their objects through one mapper into one frame of one canvas, while the plain
 * tests call the helper functions for callout placement, font size, text HTML and picture file
 * names directly. GoogleTest builds a new fixture for each test, so nothing carries over between
 * tests, but within a test names and children pile up and the order of the Map calls matters.
 * Legacy colours have red in the lowest byte and mapped colours are alpha, red, green, blue, so
 * legacy 0x0000FF is expected as 0xFFFF0000.
 */
#include "tools/converter/legacy_mapping.h"

#include "tools/converter/legacy_image.h"
#include "tools/converter/legacy_objects.h"
#include "tools/converter/legacy_settings.h"
#include "engine/model/callout.h"
#include "engine/model/canvas.h"
#include "engine/model/frame.h"
#include "engine/model/image.h"
#include "engine/model/line.h"
#include "engine/model/text_shape.h"
#include "platform/bitmap.h"
#include "platform/shapes.h"

#include "legacy_test_util.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using TFillType = TVEKCustomShape::TFillType;
using TLineCap = TVEKLine::TLineCap;
using TLineCapSize = TVEKLine::TLineCapSize;

// A canvas with the frame the conversion maps into.
class LegacyMapping : public ::testing::Test {
 protected:
  // The frame has to be named and sized before objects are mapped: the name "Slide1" counts as
  // taken, which the naming test relies on. The mapper takes the canvas and frame by reference, so
  // it is built last, in the body.
  LegacyMapping() : canvas(std::make_unique<TVEKCanvas>(nullptr)), frame(new TVEKFrame(canvas.get())) {
    frame->SetParent(canvas.get());
    frame->SetName(QStringLiteral("Slide1"));
    frame->SetBounds(0, 0, 640, 480);
    frame->SetIsFrame(true);
    mapper = std::make_unique<TKXMapper>(*canvas, *frame);
  }

  // Maps one object as the conversion does: both flags set first.
  template <typename T>
  T* Map(const TKXBase& legacy) {
    // The flags are set again before each object, so that whatever a previous mapping left in them
    // cannot switch off the shadow or opacity of this one.
    mapper->ShadowAllowed = true;
    mapper->OpacityAllowed = true;
    TVEKObject* result = mapper->MapObject(legacy);
    // The cast gives nullptr both when nothing was mapped and when the result has another class,
    // so an ASSERT_NE on the return value checks the class as well.
    return dynamic_cast<T*>(result);
  }

  // Members are destroyed in reverse order, so the mapper goes before the canvas it was given.
  // Keep this order when adding members.
  std::unique_ptr<TVEKCanvas> canvas;
  // A plain pointer that the fixture never deletes; the frame was created with the canvas as its
  // owner.
  TVEKFrame* frame;
  std::unique_ptr<TKXMapper> mapper;
};

// Takes a width and a height, whereas the TRectF values expected by the tests hold right and
// bottom edges: Place(o, 1, 2, 30, 40) corresponds to TRectF(1, 2, 31, 42).
void Place(TKXBase& o, int left, int top, int width, int height) {
  o.SetLeft(left);
  o.SetTop(top);
  o.SetWidth(width);
  o.SetHeight(height);
}

// A 32-bit picture of one colour (blue, green, red, alpha as stored).
void Fill(TDIBData& picture, int width, int height, uint8_t b, uint8_t g, uint8_t r, uint8_t a) {
  // The size must be set before the loops, which write through the row pointers of a picture of
  // that size.
  picture.SetSize(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Four bytes per pixel. Row 0 is the bottom row of the picture, which matters to tests that
      // change single pixels afterwards.
      uint8_t* p = picture.ScanLine(y) + 4 * x;
      p[0] = b, p[1] = g, p[2] = r, p[3] = a;
    }
}

// Maps a freshly constructed object of each class, so it also shows that default values, including
// empty pictures, are enough to get an object.
TEST_F(LegacyMapping, EachClassBecomesItsDrawingObjectInTheFrame) {
  TKXBitmap bitmap;
  TKXLens lens;
  TKXButton button;
  TKXCursorBitmap cursor;
  TKXDazzle dazzle;
  TKXLine line;
  TKXShapeObject shape;
  TKXText text;
  TKXCallout callout;
  TKXHotspot hotspot;
  TKXBase base;
  struct Case {
    const TKXBase* legacy;
    const char* className;
  };
  const Case cases[] = {
      {&bitmap, "TVEKImage"}, {&lens, "TVEKImage"},     {&button, "TVEKImage"},       {&cursor, "TVEKImage"},
      {&dazzle, "TVEKImage"}, {&line, "TVEKLine"},      {&shape, "TVEKShape"},        {&text, "TVEKText"},
      {&callout, "TVEKCalloutShape"}, {&hotspot, nullptr}, {&base, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.legacy->ClassName().toStdString());
    TVEKObject* o = Map<TVEKObject>(*c.legacy);
    // A null class name marks the legacy classes that have no drawing counterpart; for them the
    // mapper must return nothing.
    if (!c.className) {
      EXPECT_EQ(o, nullptr);
      continue;
    }
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->ClassName(), QLatin1String(c.className));
    EXPECT_EQ(o->Owner(), canvas.get());
    EXPECT_EQ(o->Parent(), frame);
  }
  // Eleven cases less the hotspot and the plain base leave nine, so the two unmapped objects must
  // not have left anything behind in the frame.
  EXPECT_EQ(frame->ChildrenCount(), 9);
}

// A legacy line is drawn inside a box, while the mapped line has a start, a length and a clockwise
// angle about its centre. For the 30 x 40 box at rotation 45 the length is the diagonal, 50, the
// centre is (15, 20), so X is 15 - 25 = -10 and Y is 20, and the angle is -atan(40/30) = -53.1301.
// The other diagonals differ only in the angle. Upright lines use the box height as length: 20 x
// 100 gives X = 10 - 50 = -40.
TEST_F(LegacyMapping, LineGeometryFollowsTheRotation) {
  struct Case {
    int left, top, width, height, rotation;
    // The expected x is the left end of the line before it is turned, and y is the middle of the
    // legacy box, 7 + 30 / 2 = 22 for the level lines. For these the angle is 360 minus the
    // rotation, so rotation 0 is expected as 360 and not as 0.
    float x, y, lineWidth, angle;
  };
  const Case cases[] = {
      {10, 10, 100, 100, 45, -10.7107f, 60, 141.4214f, -45},
      {0, 0, 20, 100, 90, -40, 50, 100, 270},
      {0, 0, 20, 100, 270, -40, 50, 100, 90},
      {5, 7, 80, 30, 0, 5, 22, 80, 360},
      {5, 7, 80, 30, 180, 5, 22, 80, 180},
      {0, 0, 30, 40, 45, -10, 20, 50, -53.1301f},
      {0, 0, 30, 40, 135, -10, 20, 50, -126.8699f},
      {0, 0, 30, 40, 225, -10, 20, 50, 126.8699f},
      {0, 0, 30, 40, 315, -10, 20, 50, 53.1301f},
      // Not a direction the legacy program drew: the line stays where it was placed.
      {5, 7, 80, 30, 30, 5, 7, 80, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " rotation " << c.rotation);
    TKXLine legacy;
    Place(legacy, c.left, c.top, c.width, c.height);
    legacy.SetRotation(c.rotation);
    auto* line = Map<TVEKLine>(legacy);
    ASSERT_NE(line, nullptr);
    EXPECT_NEAR(line->Position().X, c.x, 0.001);
    EXPECT_NEAR(line->Position().Y, c.y, 0.001);
    EXPECT_NEAR(line->Width(), c.lineWidth, 0.001);
    EXPECT_NEAR(line->RotationAngle(), c.angle, 0.001);
    // The height is 2 in every case; the height of the legacy box only goes into the position,
    // length and angle.
    EXPECT_EQ(line->Height(), 2);
  }
}

// Cap codes run in groups of three, one group per shape and small, default, large within it: 1 to
// 3 are arrows, 4 and 6 are circles, 7 and 9 are squares. Codes outside the range, here 10 and -1,
// must give no cap.
TEST_F(LegacyMapping, LineCapsOutlineAndColour) {
  struct Case {
    int code;
    TLineCap cap;
    TLineCapSize size;
  };
  const Case cases[] = {
      {0, TLineCap::lcNone, TLineCapSize::lcsDefault},    {1, TLineCap::lcArrow, TLineCapSize::lcsSmall},
      {2, TLineCap::lcArrow, TLineCapSize::lcsDefault},   {3, TLineCap::lcArrow, TLineCapSize::lcsLarge},
      {4, TLineCap::lcCircle, TLineCapSize::lcsSmall},    {6, TLineCap::lcCircle, TLineCapSize::lcsLarge},
      // The square blocks stay square.
      {7, TLineCap::lcSquare, TLineCapSize::lcsSmall},    {9, TLineCap::lcSquare, TLineCapSize::lcsLarge},
      {10, TLineCap::lcNone, TLineCapSize::lcsDefault},   {-1, TLineCap::lcNone, TLineCapSize::lcsDefault},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    TKXLine legacy;
    Place(legacy, 0, 0, 100, 10);
    legacy.SetStartCap(c.code);
    // The end cap stays at code 2 while the start cap varies, so a mapping that mixed up the two
    // ends would fail in the other rows.
    legacy.SetEndCap(2);
    auto* line = Map<TVEKLine>(legacy);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->StartCap(), c.cap);
    EXPECT_EQ(line->StartCapSize(), c.size);
    EXPECT_EQ(line->EndCap(), TLineCap::lcArrow);
    EXPECT_EQ(line->EndCapSize(), TLineCapSize::lcsDefault);
    EXPECT_EQ(line->LineStyle(), TVEKLine::TLineStyle::lsCurved);
  }

  TKXLine legacy;
  legacy.SetLineWidth(3);
  legacy.SetColor(0x00FF00);  // green
  auto* line = Map<TVEKLine>(legacy);
  ASSERT_NE(line, nullptr);
  // The three default flags must be off too: the width and colour have to count as the line's own
  // settings, not as inherited ones.
  EXPECT_FALSE(line->StrokeDefault());
  EXPECT_FALSE(line->StrokeWidthDefault());
  EXPECT_FALSE(line->StrokeColorDefault());
  EXPECT_EQ(line->Stroke()->Kind(), TBrushKind::Solid);
  EXPECT_EQ(line->Stroke()->Thickness(), 3);
  EXPECT_EQ(line->Stroke()->Color(), 0xFF00FF00u);
  // The default legacy line is red.
  auto* red = Map<TVEKLine>(TKXLine());
  ASSERT_NE(red, nullptr);
  EXPECT_EQ(red->Stroke()->Color(), 0xFFFF0000u);
}

// Directions run counter-clockwise from 0 at the right, so 90 is up, 225 is down to the left and
// 270 is down. The tip is relative to the top left corner of the shrunken bubble, not to the
// frame: in the first row (-6, 100) plus (6, 0) is (0, 100), the bottom left corner of the legacy
// box. The second row moves the box by (10, 20), and only the bounds follow.
TEST(LegacyCalloutPlacement, TheBubbleShrinksAndThePointerTipLiesOutside) {
  struct Case {
    int left, top, width, height, direction, offset;
    // Left, top, right and bottom in the coordinates of the legacy box, so moving the box moves
    // these values.
    TRectF bounds;
    bool pointer;
    TPointF tip;
  };
  const Case cases[] = {
      {0, 0, 200, 100, 225, 50, TRectF(6, 0, 200, 97), true, TPointF(-6, 100)},
      {10, 20, 200, 100, 225, 50, TRectF(16, 20, 210, 117), true, TPointF(-6, 100)},
      {0, 0, 200, 100, 225, 0, TRectF(0, 0, 200, 100), false, TPointF()},
      {0, 0, 200, 100, 225, -5, TRectF(0, 0, 200, 100), false, TPointF()},
      // Pointing right: the bubble gives up its right part.
      {0, 0, 200, 100, 0, 50, TRectF(0, 0, 160, 100), true, TPointF(200, 50)},
      // Pointing up: the bubble gives up its top.
      {0, 0, 100, 100, 90, 100, TRectF(0, 33, 100, 100), true, TPointF(50, -33)},
      // A short pointer that stays inside the box changes nothing but the tip.
      {0, 0, 200, 100, 270, 0 + 1, TRectF(0, 0, 200, 100), true, TPointF(100, 100)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "direction " << c.direction << " offset " << c.offset);
    const TKXCalloutPlacement p = LegacyCalloutPlacement(c.left, c.top, c.width, c.height, c.direction, c.offset);
    EXPECT_EQ(p.Bounds, c.bounds);
    EXPECT_EQ(p.HasPointer, c.pointer);
    // Without a pointer, which is the case for an offset of 0 or less, the tip has no meaning and
    // is not compared.
    if (c.pointer) {
      EXPECT_EQ(p.Pointer, c.tip);
    }
  }
}

// Covers the two ends of the callout mapping: a default callout with pointer, outline and ellipse,
// then one with pointer and border turned off and a rounded box.
TEST_F(LegacyMapping, CalloutsTakeTheBubbleTextOutlineAndFill) {
  TKXCallout legacy;  // 200 x 100, pointer direction 225 and offset 50, an ellipse
  legacy.SetLeft(0);
  legacy.SetTop(0);
  auto* callout = Map<TVEKCalloutShape>(legacy);
  ASSERT_NE(callout, nullptr);
  // With the box moved to the origin this is the first row of the placement test, so the mapped
  // callout must agree with LegacyCalloutPlacement.
  EXPECT_EQ(callout->BoundsRect(), TRectF(6, 0, 200, 97));
  EXPECT_TRUE(callout->ValidPointerPoint(0));
  EXPECT_EQ(callout->GetPointerPoint(0), TPointF(-6, 100));
  EXPECT_NE(dynamic_cast<TEllipse*>(callout->Shape()), nullptr);
  EXPECT_EQ(callout->VAlign(), TVEKTextShape::TVerticalAlign::vaTop);
  EXPECT_EQ(callout->Stroke()->Kind(), TBrushKind::Solid);
  EXPECT_EQ(callout->Stroke()->Thickness(), 1);
  EXPECT_EQ(callout->Stroke()->Color(), 0xFF000000u);
  EXPECT_FALSE(callout->FillDefault());
  EXPECT_EQ(callout->FillType(), TFillType::Color);
  EXPECT_EQ(callout->FillColor(), 0xFFFFFFE6u);
  // Only the beginning is compared, which leaves open what the text object may add after the
  // paragraph.
  EXPECT_TRUE(callout->HTML().startsWith(QStringLiteral(
      "<p style=\"font-family:'MS Sans Serif';font-size:11px;text-align:center\">Callout text</p>")));

  TKXCallout boxed;
  Place(boxed, 5, 6, 120, 80);
  // An offset of 0 removes the pointer, so the bubble keeps the full box: 5 + 120 = 125 and 6 + 80
  // = 86.
  boxed.SetPointerOffset(0);
  // A border of width 0 has to become a stroke of kind None, not a solid stroke with no thickness.
  boxed.SetBorderWidth(0);
  boxed.SetCalloutShape(TKXCalloutShape::csRoundRect);
  auto* plain = Map<TVEKCalloutShape>(boxed);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->BoundsRect(), TRectF(5, 6, 125, 86));
  EXPECT_FALSE(plain->ValidPointerPoint(0));
  EXPECT_EQ(plain->Stroke()->Kind(), TBrushKind::None);
  auto* rect = dynamic_cast<TRectangle*>(plain->Shape());
  ASSERT_NE(rect, nullptr);
  // The radius is a quarter of the shorter side: 80 / 4 = 20.
  EXPECT_EQ(rect->XRadius(), 20);
  EXPECT_EQ(rect->YRadius(), 20);
}

// A negative height is a character height in pixels, so only its sign goes. The 11 for height 0
// comes from 8 points at 96 pixels per inch: 8 * 96 / 72 = 10.67, rounded.
TEST(LegacyText, FontHeightsBecomePositivePixelSizes) {
  struct Case {
    int height, pixels;
  };
  const Case cases[] = {
      {-16, 16}, {-11, 11}, {-13, 13}, {-1, 1}, {-48, 48},
      // A cell height is taken as the character height; 0 is the default font's 8 points.
      {16, 16}, {0, 11},
  };
  for (const Case& c : cases) EXPECT_EQ(LegacyFontPixels(c.height), c.pixels) << c.height;
}

// The expected strings are compared whole, so the order of the style properties is fixed too.
// Properties that need no mention are left out: no colour for a font without one set, no
// text-align for left alignment. An empty line between others keeps its own empty paragraph, but a
// text with nothing except white space collapses to a single unstyled &nbsp; paragraph.
TEST(LegacyText, HtmlIsOneStyledParagraphPerLine) {
  TKXFont arial;
  arial.SetName("Arial");
  arial.SetHeight(-16);
  arial.SetStyle(TFontStyle::fsBold);
  TKXFont decorated;  // MS Sans Serif, 8 points
  decorated.SetColor(0x0000FF);
  decorated.SetStyle(TFontStyle::fsItalic | TFontStyle::fsUnderline | TFontStyle::fsStrikeOut | TFontStyle::fsBold);
  TKXFont quoted;
  quoted.SetName("A'b\"<c\\");
  struct Case {
    QStringList lines;
    const TKXFont* font;
    TAlignment alignment;
    const char* html;
  };
  const Case cases[] = {
      {{"a<b", "c"}, &arial, TAlignment::taCenter,
       "<p style=\"font-family:'Arial';font-size:16px;font-weight:bold;text-align:center\">a&lt;b</p>"
       "<p style=\"font-family:'Arial';font-size:16px;font-weight:bold;text-align:center\">c</p>"},
      {{"x & 'y'", "", "z"}, &decorated, TAlignment::taRightJustify,
       "<p style=\"font-family:'MS Sans Serif';font-size:11px;color:#FF0000;font-weight:bold;font-style:italic;"
       "text-decoration:underline;text-align:right\">x &amp; &apos;y&apos;</p>"
       "<p style=\"font-family:'MS Sans Serif';font-size:11px;color:#FF0000;font-weight:bold;font-style:italic;"
       "text-decoration:underline;text-align:right\"></p>"
       "<p style=\"font-family:'MS Sans Serif';font-size:11px;color:#FF0000;font-weight:bold;font-style:italic;"
       "text-decoration:underline;text-align:right\">z</p>"},
      // The font name cannot end the CSS string or the attribute.
      {{"q"}, &quoted, TAlignment::taLeftJustify,
       "<p style=\"font-family:'A\\&apos;b&quot;&lt;c\\\\';font-size:11px\">q</p>"},
      {{}, &arial, TAlignment::taCenter, "<p>&nbsp;</p>"},
      {{"  ", "\t", ""}, &arial, TAlignment::taCenter, "<p>&nbsp;</p>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines.join(QLatin1Char('|')).toStdString());
    EXPECT_EQ(LegacyTextHTML(c.lines, *c.font, c.alignment), QString::fromUtf8(c.html));
  }
}

// The legacy orientation is counter-clockwise and the mapped angle clockwise, so 90 becomes 360 -
// 90 = 270. The bounds stay those of the unturned box: 12 + 150 = 162 and 34 + 40 = 74.
TEST_F(LegacyMapping, TextsTakeInsetRotationAndTheirHtml) {
  TKXText legacy;
  Place(legacy, 12, 34, 150, 40);
  legacy.Lines()->SetLines({QStringLiteral("Hello")});
  legacy.SetLeftOffset(7);
  legacy.SetMargin(9);
  legacy.SetTopOffset(5);
  legacy.SetOrientation(90);
  auto* text = Map<TVEKText>(legacy);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->BoundsRect(), TRectF(12, 34, 162, 74));
  EXPECT_EQ(text->RotationAngle(), 270);
  // Of the three distances set above, only the left offset reaches the margins. Their values
  // differ, so a wrong one would show up here.
  EXPECT_EQ(text->Margins(), TRectF(7, 0, 0, 0));
  EXPECT_FALSE(text->AutoSize());
  EXPECT_TRUE(text->HTML().startsWith(
      QStringLiteral("<p style=\"font-family:'MS Sans Serif';font-size:11px\">Hello</p>")));
  EXPECT_EQ(text->GetPlainText(0), QStringLiteral("Hello"));

  TKXText upright;
  auto* plain = Map<TVEKText>(upright);
  ASSERT_NE(plain, nullptr);
  // An unturned text is expected at 0, unlike a line with rotation 0, which ends up at 360.
  EXPECT_EQ(plain->RotationAngle(), 0);
}

// A linear or circular fade on a filled shape becomes a gradient whose two colours differ in
// alpha. A solid brush uses its one colour at both ends: blue fades from 0xFF0000FF to 0x000000FF.
// In the partial linear row, bias 100 gives 255 - 100 = 155 = 0x9B and end value 200 gives 55 =
// 0x37.
TEST_F(LegacyMapping, FadesGoIntoTheFillAlphas) {
  struct Case {
    const char* what;
    TKXBrushStyle brush;
    TColor start, end;
    TKXTransparencyStyle fade;
    // Offset 125 leaves a linear fade where it is. In the shifted row, 200 raises the end alpha by
    // 200 - 125 = 75, from 0 to 0x4B, while the start is already at 255 and cannot rise.
    int bias, endValue, offset, direction;
    TFillType fillType;
    TAlphaColor fill, fill2;
    // Clockwise, so 360 minus the legacy direction: 90 becomes 270 and 0 becomes 360. It is read
    // only for linear gradients that come from a fade; the 0 in the other rows is not compared.
    int gradientDirection;
    float opacity;
  };
  const Case cases[] = {
      {"solid blue, linear", TKXBrushStyle::pbsSolid, 0xFF0000, 0xFFFFFF, TKXTransparencyStyle::ptsLinear, 0, 255, 125,
       90, TFillType::GradientLinear, 0xFF0000FF, 0x000000FF, 270, 1},
      {"solid blue, circular", TKXBrushStyle::pbsSolid, 0xFF0000, 0xFFFFFF, TKXTransparencyStyle::ptsCircular, 0, 255,
       125, 0, TFillType::GradientRadial, 0xFF0000FF, 0x000000FF, 0, 1},
      {"gradient red to green, linear", TKXBrushStyle::pbsGradient, 0x0000FF, 0x00FF00,
       TKXTransparencyStyle::ptsLinear, 0, 255, 125, 0, TFillType::GradientLinear, 0xFFFF0000, 0x0000FF00, 360, 1},
      // The fade runs from 255 - Bias to 255 - EndValue, as the legacy program drew it.
      {"partial linear", TKXBrushStyle::pbsSolid, 0xFF0000, 0xFFFFFF, TKXTransparencyStyle::ptsLinear, 100, 200, 125,
       0, TFillType::GradientLinear, 0x9B0000FF, 0x370000FF, 360, 1},
      {"shifted linear", TKXBrushStyle::pbsSolid, 0xFF0000, 0xFFFFFF, TKXTransparencyStyle::ptsLinear, 0, 255, 200, 0,
       TFillType::GradientLinear, 0xFF0000FF, 0x4B0000FF, 360, 1},
      {"partial circular", TKXBrushStyle::pbsSolid, 0xFF0000, 0xFFFFFF, TKXTransparencyStyle::ptsCircular, 55, 180,
       125, 0, TFillType::GradientRadial, 0xB40000FF, 0x4B0000FF, 0, 1},
      // No fill to carry the fade: the shape stays unfilled and fades as a whole.
      {"clear, linear", TKXBrushStyle::pbsClear, 0xFF0000, 0xFFFFFF, TKXTransparencyStyle::ptsLinear, 51, 255, 125, 0,
       TFillType::None, 0xFFFFFFFF, 0x00FFFFFF, 0, 0.8f},
      {"solid, flat", TKXBrushStyle::pbsSolid, 0xFF0000, 0xFFFFFF, TKXTransparencyStyle::ptsFlat, 51, 0, 0, 0,
       TFillType::Color, 0xFF0000FF, 0x000000FF, 0, 0.8f},
      {"solid", TKXBrushStyle::pbsSolid, 0x123456, 0xFFFFFF, TKXTransparencyStyle::ptsNone, 0, 0, 0, 0,
       TFillType::Color, 0xFF563412, 0x00563412, 0, 1},
      {"gradient", TKXBrushStyle::pbsGradient, 0x0000FF, 0x00FF00, TKXTransparencyStyle::ptsNone, 0, 0, 0, 0,
       TFillType::GradientLinear, 0xFFFF0000, 0xFF00FF00, 0, 1},
      {"clear", TKXBrushStyle::pbsClear, 0x0000FF, 0x00FF00, TKXTransparencyStyle::ptsNone, 0, 0, 0, 0,
       TFillType::None, 0xFFFFFFFF, 0x00FFFFFF, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TKXShapeObject legacy;
    legacy.Brush()->SetStyle(c.brush);
    legacy.Brush()->SetStartColor(c.start);
    legacy.Brush()->SetEndColor(c.end);
    // A reference to the shape's own transparency, so the setters below change the object that is
    // mapped.
    TKXTransparency& t = *legacy.Transparency();
    t.SetStyle(c.fade);
    // The table holds plain ints and the setters take narrower types. Values added to the table
    // must stay within 0 to 255 here and within 16 bits for the direction, or the casts would cut
    // them.
    t.SetBias(Byte(c.bias));
    t.SetEndValue(Byte(c.endValue));
    t.SetOffset(Byte(c.offset));
    t.SetDirection(Word(c.direction));
    auto* shape = Map<TVEKShape>(legacy);
    ASSERT_NE(shape, nullptr);
    EXPECT_FALSE(shape->FillDefault());
    EXPECT_EQ(shape->FillType(), c.fillType);
    EXPECT_EQ(shape->FillColor(), c.fill) << std::hex << shape->FillColor();
    EXPECT_EQ(shape->FillColor2(), c.fill2) << std::hex << shape->FillColor2();
    if (c.fillType == TFillType::GradientLinear && c.fade != TKXTransparencyStyle::ptsNone) {
      EXPECT_EQ(shape->FillGradientDirection(), c.gradientDirection);
    }
    // Stays 1 where the fill alphas carry the fade, as the shape would otherwise fade twice. Where
    // they cannot, bias 51 gives (255 - 51) / 255 = 0.8.
    EXPECT_NEAR(shape->Opacity(), c.opacity, 1e-6);
  }
}

// Square and circle styles map to the same geometry classes as rectangle and ellipse. The rounded
// styles take a quarter of the shorter side as radius, 30 / 4 = 7.5 for this box.
TEST_F(LegacyMapping, ShapesTakeTheirGeometryAndOutline) {
  struct Case {
    TKXShapeStyle style;
    const char* geometry;  // nullptr: none
    float radius;
  };
  const Case cases[] = {
      {TKXShapeStyle::pssRectangle, "TRectangle", 0}, {TKXShapeStyle::pssSquare, "TRectangle", 0},
      {TKXShapeStyle::pssRoundRect, "TRectangle", 7.5f}, {TKXShapeStyle::pssRoundSquare, "TRectangle", 7.5f},
      {TKXShapeStyle::pssEllipse, "TEllipse", 0},      {TKXShapeStyle::pssCircle, "TEllipse", 0},
      {TKXShapeStyle::pssMask, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.style));
    TKXShapeObject legacy;
    Place(legacy, 1, 2, 30, 40);
    legacy.Shape()->SetStyle(c.style);
    auto* shape = Map<TVEKShape>(legacy);
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->BoundsRect(), TRectF(1, 2, 31, 42));
    // A mask still becomes a shape object with its bounds, but has no geometry to look into.
    if (!c.geometry) {
      EXPECT_EQ(shape->Shape(), nullptr);
      continue;
    }
    ASSERT_NE(shape->Shape(), nullptr);
    EXPECT_EQ(shape->Shape()->ClassName(), QLatin1String(c.geometry));
    // The ellipse rows skip this block; the plain rectangles go through it with radius 0, so they
    // must not come out rounded.
    if (auto* rect = dynamic_cast<TRectangle*>(shape->Shape())) {
      EXPECT_EQ(rect->XRadius(), c.radius);
      EXPECT_EQ(rect->YRadius(), c.radius);
    }
  }

  TKXShapeObject outlined;
  outlined.Shape()->SetPenWidth(4);
  outlined.Shape()->SetPenColor(0x0000FF);
  auto* shape = Map<TVEKShape>(outlined);
  ASSERT_NE(shape, nullptr);
  EXPECT_FALSE(shape->StrokeDefault());
  EXPECT_EQ(shape->Stroke()->Kind(), TBrushKind::Solid);
  EXPECT_EQ(shape->Stroke()->Thickness(), 4);
  EXPECT_EQ(shape->Stroke()->Color(), 0xFFFF0000u);
  // Without any pen settings a shape has no outline, unlike a line or callout, which are solid by
  // default.
  auto* bare = Map<TVEKShape>(TKXShapeObject());
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(bare->Stroke()->Kind(), TBrushKind::None);
}

// Lines, texts and callouts have no fill that takes up a fade, so any transparency style is
// reduced to its bias: 51 gives 204 / 255 = 0.8 and 102 gives 153 / 255 = 0.6.
TEST_F(LegacyMapping, FlatTransparencyBecomesOpacityWhereNothingElseCarriesIt) {
  TKXLine line;
  TKXText text;
  TKXCallout callout;
  TKXButton button;
  TKXBitmap flatPicture;
  TKXBitmap fadedPicture;
  TKXLens lens;
  line.Transparency()->SetStyle(TKXTransparencyStyle::ptsFlat);
  line.Transparency()->SetBias(51);
  text.Transparency()->SetStyle(TKXTransparencyStyle::ptsCircular);
  text.Transparency()->SetBias(102);
  callout.Transparency()->SetStyle(TKXTransparencyStyle::ptsLinear);
  callout.Transparency()->SetBias(51);
  TKXCursorBitmap cursor;
  TKXDazzle dazzle;
  flatPicture.Transparency()->SetStyle(TKXTransparencyStyle::ptsFlat);
  flatPicture.Transparency()->SetBias(51);
  // The drawn pictures carry the transparency in their alpha bytes: no opacity fades them again.
  fadedPicture.Transparency()->SetStyle(TKXTransparencyStyle::ptsLinear);
  fadedPicture.Transparency()->SetBias(51);
  // The list type is spelled out because the pointers have four different classes and a bare
  // braced list would not compile.
  for (TKXBase* drawn : std::initializer_list<TKXBase*>{&button, &lens, &cursor, &dazzle}) {
    drawn->Transparency()->SetStyle(TKXTransparencyStyle::ptsFlat);
    drawn->Transparency()->SetBias(51);
  }
  struct Case {
    const TKXBase* legacy;
    float opacity;
  };
  // A bitmap appears on both sides: with flat transparency it gets an opacity, with a linear fade
  // it does not.
  const Case cases[] = {
      {&line, 0.8f}, {&text, 0.6f}, {&callout, 0.8f}, {&flatPicture, 0.8f}, {&fadedPicture, 1},
      {&button, 1},  {&lens, 1},    {&cursor, 1},     {&dazzle, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.legacy->ClassName().toStdString());
    TVEKObject* o = Map<TVEKObject>(*c.legacy);
    ASSERT_NE(o, nullptr);
    EXPECT_NEAR(o->Opacity(), c.opacity, 1e-6);
  }
}

// The expected direction is relative to the turned object, so its angle is taken off to keep the
// shadow falling the same way on screen. The line at 90 is mapped at angle 270: 45 - 270 = -225,
// plus 360 is 135. The line at 45 is mapped at -45, which gives 45 + 45 = 90.
TEST_F(LegacyMapping, ShadowsPointTheLegacyWayWhateverTheRotation) {
  struct Case {
    const char* what;
    std::unique_ptr<TKXBase> legacy;
    TKXShadowStyle style;
    float direction;
  };
  auto line = [](int rotation) {
    auto l = std::make_unique<TKXLine>();
    l->SetRotation(rotation);
    return l;
  };
  auto text = std::make_unique<TKXText>();
  text->SetOrientation(90);
  Case cases[] = {
      {"shape", std::make_unique<TKXShapeObject>(), TKXShadowStyle::pssDropShadow, 45},
      {"line at 0", line(0), TKXShadowStyle::pssDropShadow, 45},
      {"line at 90", line(90), TKXShadowStyle::pssDropShadow, 135},
      {"line at 45", line(45), TKXShadowStyle::pssDropShadow, 90},
      {"turned text, sun shadow", std::move(text), TKXShadowStyle::pssSunShadow, 180},
      {"glow", std::make_unique<TKXBitmap>(), TKXShadowStyle::pssGlow, 360},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.legacy->Shadow()->SetStyle(c.style);
    TVEKObject* o = Map<TVEKObject>(*c.legacy);
    ASSERT_NE(o, nullptr);
    // Asserted before the direction is read, so that a missing shadow ends the test here.
    ASSERT_TRUE(o->Shadow());
    EXPECT_NEAR(o->ShadowEffect()->Direction(), c.direction, 1e-4);
  }

  // Here the offset becomes the distance unchanged and dither 5 becomes softness 0.25. The
  // intensity of 10 does not enter the shadow colour, whose alpha stays FF.
  TKXShapeObject custom;
  custom.Shadow()->SetStyle(TKXShadowStyle::pssDropShadow);
  custom.Shadow()->SetOffset(9);
  custom.Shadow()->SetDither(5);
  custom.Shadow()->SetColor(0x00FF00);
  custom.Shadow()->SetIntensity(10);
  TVEKObject* o = Map<TVEKObject>(custom);
  ASSERT_NE(o, nullptr);
  ASSERT_TRUE(o->Shadow());
  EXPECT_EQ(o->ShadowEffect()->Distance(), 9);
  EXPECT_FLOAT_EQ(o->ShadowEffect()->Softness(), 0.25f);
  EXPECT_EQ(o->ShadowEffect()->ShadowColor(), 0xFF00FF00u);

  TVEKObject* none = Map<TVEKObject>(TKXShapeObject());
  ASSERT_NE(none, nullptr);
  EXPECT_FALSE(none->Shadow());
  TKXDazzle dazzle;
  TVEKObject* dazzled = Map<TVEKObject>(dazzle);
  ASSERT_NE(dazzled, nullptr);
  EXPECT_FALSE(dazzled->Shadow());
}

// The original picture is red and the drawn one green, so the colour of the result tells which of
// the two was converted: the original without a fade, the drawn one with it.
TEST_F(LegacyMapping, PicturesKeepTheirPixelsAndAlphaAsPng) {
  TKXBitmap legacy;
  Place(legacy, 3, 4, 8, 6);
  Fill(*legacy.OriginalDIB(), 8, 6, 0, 0, 255, 255);  // red
  legacy.OriginalDIB()->ScanLine(0)[3] = 0;            // bottom-left pixel transparent
  // Rows count from the bottom, so row 5 of 6 is the top one. Pixel 7 starts at byte 4 * 7 and its
  // alpha is the fourth byte, hence the + 3.
  legacy.OriginalDIB()->ScanLine(5)[4 * 7 + 3] = 128;  // top-right pixel half transparent
  Fill(*legacy.DrawDIB(), 8, 6, 0, 255, 0, 255);      // green
  legacy.SetDisplayName("Shot 1");
  auto* image = Map<TVEKImage>(legacy);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->BoundsRect(), TRectF(3, 4, 11, 10));
  EXPECT_EQ(image->ImageName(), QStringLiteral("Shot 1.png"));
  ASSERT_NE(image->ImageData(), nullptr);
  EXPECT_TRUE(image->ImageData()->Bytes().startsWith("\x89PNG"));
  const TBitmap& pixels = *image->Bitmap();
  ASSERT_EQ(pixels.Width(), 8);
  ASSERT_EQ(pixels.Height(), 6);
  EXPECT_EQ(pixels.Pixel(2, 2), 0xFFFF0000u);
  // Only the alpha is compared, as the colour of a fully transparent pixel cannot be seen.
  EXPECT_EQ(AlphaOf(pixels.Pixel(0, 5)), 0);
  // Alpha 128 is 0x80 and red stays at FF, so the colour must not come back multiplied by the
  // alpha.
  EXPECT_EQ(pixels.Pixel(7, 0), 0x80FF0000u);

  // A fade is in the drawn picture.
  legacy.Transparency()->SetStyle(TKXTransparencyStyle::ptsLinear);
  auto* faded = Map<TVEKImage>(legacy);
  ASSERT_NE(faded, nullptr);
  EXPECT_EQ(faded->Bitmap()->Pixel(2, 2), 0xFF00FF00u);
  // The same legacy object is mapped a second time, so its file name is already taken and gets the
  // suffix _2.
  EXPECT_EQ(faded->ImageName(), QStringLiteral("Shot 1_2.png"));

  // A dazzle is as large as its drawn picture.
  TKXDazzle dazzle;
  Fill(*dazzle.DrawDIB(), 5, 7, 255, 255, 255, 100);
  // The placed size of 50 x 50 must be ignored: the 5 x 7 picture at (1, 1) ends at (6, 8).
  Place(dazzle, 1, 1, 50, 50);
  auto* dazzled = Map<TVEKImage>(dazzle);
  ASSERT_NE(dazzled, nullptr);
  EXPECT_EQ(dazzled->BoundsRect(), TRectF(1, 1, 6, 8));

  // An empty picture leaves a placeholder without data.
  TKXButton empty;
  auto* placeholder = Map<TVEKImage>(empty);
  ASSERT_NE(placeholder, nullptr);
  EXPECT_TRUE(placeholder->Bitmap()->IsEmpty());
}

// The style has to act twice: as a clip shape on the image object and as cleared pixels in the
// bitmap itself. The pictures are filled opaque, so a transparent corner can only come from the
// clipping.
TEST_F(LegacyMapping, PicturesAndLensesAreClippedByTheirShapeStyle) {
  struct Case {
    bool lens;
    TKXShapeStyle style;
    bool clipped;
    bool cornerCut;
  };
  const Case cases[] = {
      {false, TKXShapeStyle::pssCircle, true, true},     {false, TKXShapeStyle::pssEllipse, true, true},
      {false, TKXShapeStyle::pssRoundRect, true, true},  {true, TKXShapeStyle::pssRoundSquare, true, true},
      {false, TKXShapeStyle::pssRectangle, false, false}, {true, TKXShapeStyle::pssSquare, false, false},
      {false, TKXShapeStyle::pssMask, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.lens ? "lens " : "picture ") << int(c.style));
    std::unique_ptr<TKXBase> legacy;
    // Each class is filled in the picture it is converted from, the drawn one for a lens and the
    // original for a bitmap.
    if (c.lens) {
      auto lens = std::make_unique<TKXLens>();
      Fill(*lens->DrawDIB(), 80, 40, 0, 0, 255, 255);
      legacy = std::move(lens);
    } else {
      auto bitmap = std::make_unique<TKXBitmap>();
      Fill(*bitmap->OriginalDIB(), 80, 40, 0, 0, 255, 255);
      legacy = std::move(bitmap);
    }
    Place(*legacy, 0, 0, 80, 40);
    legacy->Shape()->SetStyle(c.style);
    auto* image = Map<TVEKImage>(*legacy);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(!image->ImageClipShape().IsEmpty(), c.clipped);
    if (c.clipped) {
      // The clip reaches all four edges of the 80 x 40 box, for the circle style as well, which
      // therefore comes out as an ellipse here.
      const TRectF b = image->ImageClipShape().GetBounds();
      EXPECT_NEAR(b.Left, 0, 1e-4);
      EXPECT_NEAR(b.Top, 0, 1e-4);
      EXPECT_NEAR(b.Right, 80, 1e-4);
      EXPECT_NEAR(b.Bottom, 40, 1e-4);
    }
    // The centre must survive each style; only the corner at (0, 0) tells a clipped picture from a
    // whole one.
    EXPECT_EQ(AlphaOf(image->Bitmap()->Pixel(40, 20)), 255);
    EXPECT_EQ(AlphaOf(image->Bitmap()->Pixel(0, 0)) == 0, c.cornerCut);
  }

  // The cursor picture's outline is its own business: never a clip.
  TKXCursorBitmap cursor;
  cursor.Shape()->SetStyle(TKXShapeStyle::pssEllipse);
  auto* image = Map<TVEKImage>(cursor);
  ASSERT_NE(image, nullptr);
  EXPECT_TRUE(image->ImageClipShape().IsEmpty());
}

// Forbidden and control characters become underscores, spaces and dots at the ends go, and a name
// with nothing left becomes "Picture". Device names reserved by Windows get an underscore in
// front, in any case and also before an extension, while COM0 and CONSOLE pass unchanged. Letters
// outside ASCII are kept, and the length is cut to 100.
TEST(LegacyPictureNames, AreReducedToSafeFileNames) {
  struct Case {
    QString name, safe;
  };
  const Case cases[] = {
      {"Picture1", "Picture1"},
      {"a/b\\c:d*e?f\"g<h>i|j", "a_b_c_d_e_f_g_h_i_j"},
      {"tab\there", "tab_here"},
      {" ..x.. ", "x"},
      {"", "Picture"},
      {"...", "Picture"},
      {"CON", "_CON"},
      {"con.txt", "_con.txt"},
      {"Com1", "_Com1"},
      {"COM0", "COM0"},
      {"CONSOLE", "CONSOLE"},
      {QString::fromUtf8("Bild \xc3\xa4"), QString::fromUtf8("Bild \xc3\xa4")},
      {QString(150, QLatin1Char('n')), QString(100, QLatin1Char('n'))},
  };
  for (const Case& c : cases) EXPECT_EQ(SafePictureFileName(c.name), c.safe) << c.name.toStdString();
}

// "a/b" is reduced to "a_b", which differs from "A_B" only in case. The two must still count as
// equal, because on a file system that ignores case one file would overwrite the other.
TEST_F(LegacyMapping, PicturesWhoseSafeNamesMeetStayApart) {
  TKXButton first, second;
  Fill(*first.DrawDIB(), 2, 2, 0, 0, 0, 255);
  Fill(*second.DrawDIB(), 2, 2, 0, 0, 0, 255);
  first.SetDisplayName("a/b");
  second.SetDisplayName("A_B");
  auto* one = Map<TVEKImage>(first);
  auto* two = Map<TVEKImage>(second);
  ASSERT_NE(one, nullptr);
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(one->ImageName(), QStringLiteral("a_b.png"));
  EXPECT_EQ(two->ImageName(), QStringLiteral("A_B_2.png"));
}

// The rows depend on their order, since every object stays in the canvas and keeps its name taken.
// Names are compared without case, so "arrow" meets "Arrow" and "Arrow1" and becomes "arrow2". A
// name that ends in a number counts on from it: "Slide1", held by the frame, gives "Slide2", and
// the second "Shape7" gives "Shape8".
TEST_F(LegacyMapping, NamesComeFromTheStreamAndFallBackWhenTaken) {
  struct Case {
    QString legacyName, name;
  };
  const Case cases[] = {
      {"Arrow", "Arrow"},
      {"Arrow", "Arrow1"},
      {"arrow", "arrow2"},
      {"Slide1", "Slide2"},
      {"Shape7", "Shape7"},
      {"Shape7", "Shape8"},
      // No name: the object keeps the one it was created with.
      {"", "Shape1"},
  };
  for (const Case& c : cases) {
    TKXShapeObject legacy;
    legacy.SetName(c.legacyName);
    TVEKObject* o = Map<TVEKObject>(legacy);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->Name(), c.name) << c.legacyName.toStdString();
  }
}

TEST_F(LegacyMapping, TheBackgroundPictureGoesBeneathEverything) {
  TKXImage image(30, 20);
  // An image with a size but no background picture maps to nothing.
  EXPECT_EQ(mapper->MapBackground(image), nullptr);

  // This shape is mapped first and already holds the name "Background". The picture mapped later
  // must therefore move to "Background1" and still land below the shape, at child index 0.
  TKXShapeObject shape;
  shape.SetName(QStringLiteral("Background"));
  Map<TVEKShape>(shape);
  TDIBData picture;
  Fill(picture, 30, 20, 255, 0, 0, 255);
  image.SetBackgroundDIB(picture);
  TVEKImage* background = mapper->MapBackground(image);
  ASSERT_NE(background, nullptr);
  EXPECT_EQ(frame->Children(0), background);
  EXPECT_EQ(background->Name(), QStringLiteral("Background1"));
  EXPECT_EQ(background->BoundsRect(), TRectF(0, 0, 30, 20));
  // The file name has no number, as the shape took only the object name and not a picture name.
  EXPECT_EQ(background->ImageName(), QStringLiteral("Background.png"));
  EXPECT_EQ(background->Bitmap()->Pixel(5, 5), 0xFF0000FFu);
}

}  // namespace

namespace {

// Outside data may hold any value; the mapping keeps its results finite and its work bounded.
TEST_F(LegacyMapping, ExtremeValuesMapToFiniteObjects) {
  // The limits are chosen so that plain int arithmetic would overflow: kMin has no positive
  // counterpart, and a left edge of kMax plus any width is out of range.
  constexpr int kMax = INT32_MAX, kMin = INT32_MIN;
  TKXText text;
  Place(text, kMin, kMax, kMax, kMax);
  text.Lines()->SetLines({QStringLiteral("big")});
  text.Font()->SetHeight(kMin);
  text.SetOrientation(kMin);
  text.SetLeftOffset(kMax);
  TKXCallout callout;
  Place(callout, kMax, kMin, kMax, 1);
  callout.SetPointerOffset(kMax);
  callout.SetPointerDirection(kMin);
  callout.Font()->SetHeight(kMax);
  TKXLine line;
  Place(line, kMin, kMin, kMax, kMax);
  // A diagonal, so the length is worked out from both sides of the box, whose squares are far
  // beyond 32 bits.
  line.SetRotation(135);
  line.SetLineWidth(kMax);
  line.SetStartCap(3);
  line.Shadow()->SetStyle(TKXShadowStyle::pssDropShadow);
  // The largest 16-bit value, far more than a full turn, so the result must be brought back into
  // range.
  line.Shadow()->SetDirection(65535);
  line.Shadow()->SetDither(kMin);
  TKXShapeObject shape;
  Place(shape, 0, 0, kMax, kMax);
  shape.Shape()->SetStyle(TKXShapeStyle::pssRoundRect);
  shape.Shape()->SetPenWidth(kMin);
  shape.Transparency()->SetStyle(TKXTransparencyStyle::ptsLinear);
  shape.Transparency()->SetDirection(65535);
  shape.Brush()->SetStyle(TKXBrushStyle::pbsSolid);
  for (const TKXBase* legacy : std::initializer_list<const TKXBase*>{&text, &callout, &line, &shape}) {
    SCOPED_TRACE(legacy->ClassName().toStdString());
    TVEKObject* o = Map<TVEKObject>(*legacy);
    ASSERT_NE(o, nullptr);
    // Infinity and NaN both fail isfinite, so a division by zero or an overflow in any of these
    // values shows up here.
    for (float v : {o->Position().X, o->Position().Y, o->Width(), o->Height(), o->RotationAngle(), o->Opacity()})
      EXPECT_TRUE(std::isfinite(v)) << v;
    // Only the line was given a shadow style. Both limits are allowed, as a direction may come out
    // as 360.
    if (o->Shadow()) {
      EXPECT_GE(o->ShadowEffect()->Direction(), 0);
      EXPECT_LE(o->ShadowEffect()->Direction(), 360);
    }
  }
}

}  // namespace
