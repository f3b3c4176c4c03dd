/*
 * Checks the converter's legacy objects from the outside: what their constructors set, how setters
 * alter the values given to them, what a style change presets and which alpha values result. The
 * button test shows that a transparency change reaches the object's own picture, while the tests
 * after it hand plain pictures to ApplyTransparency. Within a test the order of the setters
 * matters, since a style overwrites values set before it.
 */
#include "tools/converter/legacy_objects.h"
#include "tools/converter/legacy_transparency.h"

#include "legacy_test_util.h"

#include <gtest/gtest.h>

#include <QList>

namespace {

// Takes byte 3 of each 4-byte pixel, from left to right. Row 0 is the bottom row of the picture.
QList<int> AlphaRow(const TDIBData& picture, int row) {
  QList<int> out;
  for (int x = 0; x < picture.Width(); ++x) out << picture.ScanLine(row)[4 * x + 3];
  return out;
}

TEST(LegacyObjects, ConstructorsSetTheValuesFilesLeaveOut) {
  struct Case {
    std::unique_ptr<TKXBase> object;
    const char* displayName;
    int width, height;
    TKXAntiAlias antiAlias;
    bool visible;
    bool shape, brush, transparency, shadow;
  };
  Case cases[] = {
      {std::make_unique<TKXBase>(), "Base object1", 0, 0, TKXAntiAlias::paaTriple, true, false, false, false, false},
      {std::make_unique<TKXBitmap>(), "Picture1", 0, 0, TKXAntiAlias::paaTriple, true, true, false, true, true},
      {std::make_unique<TKXCursorBitmap>(), "Cursor1", 32, 32, TKXAntiAlias::paaTriple, true, true, false, true, true},
      {std::make_unique<TKXShapeObject>(), "Shape1", 65, 65, TKXAntiAlias::paaTriple, true, true, true, true, true},
      {std::make_unique<TKXCallout>(), "Callout1", 200, 100, TKXAntiAlias::paaNone, true, false, false, true, true},
      {std::make_unique<TKXLine>(), "Line1", 65, 65, TKXAntiAlias::paaNone, true, false, false, true, true},
      {std::make_unique<TKXText>(), "Text1", 100, 60, TKXAntiAlias::paaNone, true, false, false, true, true},
      {std::make_unique<TKXButton>(), "Button1", 75, 25, TKXAntiAlias::paaTriple, true, false, false, true, true},
      {std::make_unique<TKXDazzle>(), "Dazzle1", 0, 0, TKXAntiAlias::paaTriple, true, false, false, true, false},
      {std::make_unique<TKXHotspot>(), "Hotspot1", 25, 25, TKXAntiAlias::paaNone, false, false, false, false, false},
      {std::make_unique<TKXLens>(), "Lens1", 50, 50, TKXAntiAlias::paaTriple, true, true, false, true, true},
  };
  for (const Case& c : cases) {
    const TKXBase& o = *c.object;
    SCOPED_TRACE(o.ClassName().toStdString());
    EXPECT_EQ(o.DisplayName(), c.displayName);
    EXPECT_EQ(o.Width(), c.width);
    EXPECT_EQ(o.Height(), c.height);
    EXPECT_EQ(o.AntiAlias(), c.antiAlias);
    EXPECT_EQ(o.Visible(), c.visible);
    EXPECT_EQ(o.ObjectID(), 0);
    EXPECT_EQ(o.Shape() != nullptr, c.shape);
    EXPECT_EQ(o.Brush() != nullptr, c.brush);
    EXPECT_EQ(o.Transparency() != nullptr, c.transparency);
    EXPECT_EQ(o.Shadow() != nullptr, c.shadow);
    EXPECT_EQ(o.Effect(), nullptr);
  }
  TKXCallout callout;
  EXPECT_EQ(callout.FillColor(), 0xE6FFFF);
  EXPECT_EQ(callout.Lines()->Lines(), QStringList{QStringLiteral("Callout text")});
  EXPECT_EQ(callout.Font()->Name(), "MS Sans Serif");
  EXPECT_EQ(callout.Font()->Size(), 8);
  EXPECT_EQ(callout.PointerDirection(), 225);
  TKXCursorBitmap cursor;
  EXPECT_EQ(cursor.DrawDIB()->Width(), 32);
  EXPECT_FALSE(cursor.Sizeable());
  EXPECT_EQ(TKXLine().Color(), 0x0000FF);
}

TEST(LegacyObjects, SettersClampAndRewrite) {
  TKXCallout callout;
  // Zero does not survive the setter, which stores 0x010000 instead, so a caller can't read back
  // what it passed.
  callout.SetFillColor(0);
  EXPECT_EQ(callout.FillColor(), 0x010000);
  // The border width is held between 0 and 10: 25 comes back as 10 and -2 as 0.
  callout.SetBorderWidth(25);
  EXPECT_EQ(callout.BorderWidth(), 10);
  callout.SetBorderWidth(-2);
  EXPECT_EQ(callout.BorderWidth(), 0);
  TKXLine line;
  line.SetRotation(360);
  EXPECT_EQ(line.Rotation(), 0);
  line.SetRotation(315);
  EXPECT_EQ(line.Rotation(), 315);

  TKXCursorBitmap cursor;
  cursor.SetWidth(100);
  cursor.SetLeft(4);
  EXPECT_EQ(cursor.Width(), 32) << "a cursor keeps its size";
  TKXDazzle dazzle;
  dazzle.DrawDIB()->SetSize(12, 7);
  // The position is taken over but the 100 x 100 is not: a dazzle takes its size from its picture,
  // here 12 x 7.
  dazzle.SetBounds(3, 4, 100, 100);
  EXPECT_EQ(dazzle.Left(), 3);
  EXPECT_EQ(dazzle.Width(), 12);
  EXPECT_EQ(dazzle.Height(), 7);

  TKXHotspot hotspot;
  hotspot.SetHLPData("topic.htm");
  EXPECT_EQ(hotspot.Hint(), "Hotspot1, target = topic.htm");
  TKXBitmap bitmap;
  EXPECT_FALSE(bitmap.Sizeable());
  bitmap.SetDrawStyle(TDrawStyle::pdsStretch);
  EXPECT_TRUE(bitmap.Sizeable());
}

TEST(LegacyObjects, StylesPresetTheOtherSettings) {
  TKXShapeObject shape;
  TKXTransparency& t = *shape.Transparency();
  t.SetStyle(TKXTransparencyStyle::ptsFlat);
  EXPECT_EQ(t.Bias(), 50);
  t.SetStyle(TKXTransparencyStyle::ptsLinear);
  EXPECT_EQ((QList<int>{t.Bias(), t.Offset(), t.Direction(), t.EndValue()}), (QList<int>{0, 125, 0, 255}));
  t.SetStyle(TKXTransparencyStyle::ptsShapeDither);
  EXPECT_EQ((QList<int>{t.Bias(), t.Offset(), t.EndValue()}), (QList<int>{0, 30, 255}));
  // The 30 is left over from ptsShapeDither: ptsNone resets bias, direction and end value but not
  // the offset, so this list depends on the style set just before.
  t.SetStyle(TKXTransparencyStyle::ptsNone);
  EXPECT_EQ((QList<int>{t.Bias(), t.Direction(), t.EndValue(), t.Offset()}), (QList<int>{0, 0, 0, 30}));

  TKXShadow& s = *shape.Shadow();
  s.SetStyle(TKXShadowStyle::pssDropShadow);
  EXPECT_EQ((QList<int>{s.Color(), s.Intensity(), s.Offset(), s.Direction(), s.Dither()}),
            (QList<int>{0, 50, 4, 315, 2}));
  s.SetStyle(TKXShadowStyle::pssSunShadow);
  EXPECT_EQ((QList<int>{s.Color(), s.Intensity(), s.Offset(), s.Direction(), s.Dither()}),
            (QList<int>{0, 50, 6, 270, 5}));
  // 9 differs from the 4 and the 6 preset above, so finding it again proves that the glow left it
  // alone.
  s.SetOffset(9);
  s.SetStyle(TKXShadowStyle::pssGlow);
  EXPECT_EQ(s.Offset(), 9) << "a glow presets nothing";

  TKXShape& outline = *shape.Shape();
  outline.SetStyle(TKXShapeStyle::pssMask);
  legacy_test::FillPattern(*outline.Mask(), 2, 2, 0);
  outline.SetMaskAlign(TKXMaskAlign::maTile);
  // Byte 4 is the blue of the second pixel, which FillPattern sets to 1 * 40 + 0 = 40. Inverting
  // rewrites the stored mask itself, so the same byte must then read 215.
  const uint8_t blue = outline.Mask()->ScanLine(1)[4];
  outline.SetInvertMask(true);
  EXPECT_EQ(outline.Mask()->ScanLine(1)[4], 255 - blue);
  EXPECT_TRUE(outline.HasCustomMask());
  outline.SetStyle(TKXShapeStyle::pssSquare);
  EXPECT_FALSE(outline.HasCustomMask());
  EXPECT_EQ(outline.MaskAlign(), TKXMaskAlign::maNone);
  EXPECT_FALSE(outline.InvertMask());
}

TEST(LegacyObjects, ButtonAlphasFollowEveryTransparencyChange) {
  TKXButton button;
  button.DrawDIB()->SetSize(4, 2);
  TKXTransparency& t = *button.Transparency();
  t.SetStyle(TKXTransparencyStyle::ptsFlat);
  // A flat style gives every pixel 255 - Bias: the preset 50 yields 205, and the bias of 100 below
  // yields 155.
  EXPECT_EQ(AlphaRow(*button.DrawDIB(), 0), (QList<int>{205, 205, 205, 205}));
  t.SetBias(100);
  EXPECT_EQ(AlphaRow(*button.DrawDIB(), 1), (QList<int>{155, 155, 155, 155}));

  // The style presets bias and direction to 0, so the 100 from above plays no part. Each of the 4
  // columns takes off another 255 / 4 = 63.75, which leaves 191.25, 127.5, 63.75 and 0 before
  // rounding.
  t.SetStyle(TKXTransparencyStyle::ptsLinear);
  for (int row = 0; row < 2; ++row) EXPECT_EQ(AlphaRow(*button.DrawDIB(), row), (QList<int>{191, 128, 64, 0}));
}

TEST(LegacyObjects, TransparencyRuleByStyleAndDirection) {
  struct Case {
    TKXTransparencyStyle style;
    int direction, bias, endValue, offset;
    QList<int> bottomRow, topRow;  // a 4 x 2 picture
  };
  using S = TKXTransparencyStyle;
  // An offset of 125 leaves the fade where it is. With 155 the plain fade 191, 128, 64, 0 is
  // raised by 30 to 221, 158, 94, 30, and the limits 200 and 155 turn that into 200, 158, 155,
  // 155. At 90 and 270 degrees the fade runs over the rows, so the pixels within a row are equal.
  const Case cases[] = {
      {S::ptsNone, 0, 0, 0, 0, {255, 255, 255, 255}, {255, 255, 255, 255}},
      {S::ptsLinear, 180, 0, 255, 125, {64, 128, 191, 255}, {64, 128, 191, 255}},
      {S::ptsLinear, 90, 0, 255, 125, {128, 128, 128, 128}, {0, 0, 0, 0}},
      {S::ptsLinear, 270, 0, 255, 125, {128, 128, 128, 128}, {255, 255, 255, 255}},
      {S::ptsLinear, 45, 0, 255, 125, {96, 64, 32, 0}, {0, 0, 0, 0}},
      {S::ptsLinear, 10, 0, 255, 125, {255, 255, 255, 255}, {255, 255, 255, 255}},
      // The offset shifts the fade and the limits hold it between 255 - EndValue and 255 - Bias.
      {S::ptsLinear, 0, 55, 100, 155, {200, 158, 155, 155}, {200, 158, 155, 155}},
      {S::ptsFlat, 0, 51, 0, 0, {204, 204, 204, 204}, {204, 204, 204, 204}},
  };
  for (const Case& c : cases) {
    TKXShapeObject owner;
    TKXTransparency t(&owner);
    // The style goes first because it presets the other settings; set last, it would overwrite the
    // values of the case.
    t.SetStyle(c.style);
    t.SetDirection(Word(c.direction));
    t.SetBias(Byte(c.bias));
    t.SetEndValue(Byte(c.endValue));
    t.SetOffset(Byte(c.offset));
    TDIBData picture;
    picture.SetSize(4, 2);
    ApplyTransparency(picture, t);
    EXPECT_EQ(AlphaRow(picture, 0), c.bottomRow) << int(c.style) << " " << c.direction;
    EXPECT_EQ(AlphaRow(picture, 1), c.topRow) << int(c.style) << " " << c.direction;
  }
}

TEST(LegacyObjects, CircularAndSoftEdgeFadesPeakInside) {
  TKXShapeObject owner;
  TKXTransparency t(&owner);
  t.SetStyle(TKXTransparencyStyle::ptsCircular);
  TDIBData picture;
  picture.SetSize(9, 9);
  ApplyTransparency(picture, t);
  // The fade counts pixels from 1, so the centre 9 / 2 = 4 is found at index 3.
  const int centre = picture.ScanLine(3)[4 * 3 + 3];  // x = 4, y = 4: the centre point
  EXPECT_EQ(centre, 255);
  EXPECT_EQ(picture.ScanLine(8)[4 * 8 + 3], 0) << "a corner lies beyond the circle";
  EXPECT_LT(picture.ScanLine(3)[4 * 0 + 3], centre);

  TDIBData shape;
  shape.SetSize(20, 20);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) shape.ScanLine(y)[4 * x + 3] = 255;
  t.SetStyle(TKXTransparencyStyle::ptsShapeDither);
  ApplyTransparency(shape, t);
  EXPECT_EQ(shape.ScanLine(10)[4 * 10 + 3], 255) << "the inside stays opaque";
  EXPECT_EQ(shape.ScanLine(0)[4 * 0 + 3], 0) << "the edge fades out";
  // The alpha rises gradually from the edge: five pixels in is more opaque than three pixels in.
  EXPECT_GT(shape.ScanLine(10)[4 * 5 + 3], shape.ScanLine(10)[4 * 3 + 3]);
}

}  // namespace
