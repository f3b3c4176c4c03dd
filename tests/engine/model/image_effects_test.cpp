#include "engine/model/image_effects.h"

#include "platform/bitmap.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using Kind = TVEKImageEffect::TEffectKind;
using Shape = TVEKImageEffect::TShapeType;

// Owns the items handed to ApplyImageEffects.
class TEffectList {
 public:
  TVEKImageEffect& Add(Kind kind, const TRect& bounds, Integer v1 = 0, Integer v2 = 0, Integer v3 = 0) {
    FItems.push_back(std::make_unique<TVEKImageEffect>());
    TVEKImageEffect& e = *FItems.back();
    e.EffectKind = kind;
    e.EffectBounds = bounds;
    e.Value1 = v1;
    e.Value2 = v2;
    e.Value3 = v3;
    FList.append(&e);
    return e;
  }
  const QList<TVEKImageEffect*>& List() const { return FList; }

 private:
  std::vector<std::unique_ptr<TVEKImageEffect>> FItems;
  QList<TVEKImageEffect*> FList;
};

// Each pixel a different colour: red grows to the right, green downwards.
void MakeGradient(TBitmap& b, int w = 60, int h = 40) {
  b.SetSize(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.SetPixel(x, y, MakeColor(Byte(x * 4), Byte(y * 6), 100));
}

void MakeChecker(TBitmap& b, int w = 60, int h = 40) {
  b.SetSize(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.SetPixel(x, y, (x + y) % 2 ? TAlphaColors::White : TAlphaColors::Black);
}

// Mid-tone noise: every filter has something to change.
void MakeNoise(TBitmap& b, int w = 60, int h = 40) {
  b.SetSize(w, h);
  uint32_t seed = 12345;
  auto next = [&] {
    seed = seed * 1103515245u + 12345u;
    return Byte(60 + (seed >> 16) % 130);
  };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.SetPixel(x, y, MakeColor(next(), next(), next()));
}

bool Near(TAlphaColor a, TAlphaColor b, int tolerance = 3) {
  return std::abs(AlphaOf(a) - AlphaOf(b)) <= tolerance && std::abs(RedOf(a) - RedOf(b)) <= tolerance &&
         std::abs(GreenOf(a) - GreenOf(b)) <= tolerance && std::abs(BlueOf(a) - BlueOf(b)) <= tolerance;
}

// Pixels that differ between the two bitmaps, inside and outside the rectangle.
struct TDiff {
  int Inside = 0;
  int Outside = 0;
};
TDiff Compare(const TBitmap& a, const TBitmap& b, const TRect& r) {
  TDiff d;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (a.Pixel(x, y) != b.Pixel(x, y)) (r.Contains(TPoint(x, y)) ? d.Inside : d.Outside)++;
  return d;
}

std::unique_ptr<TBitmap> CopyOf(const TBitmap& b) {
  auto c = std::make_unique<TBitmap>();
  c->Assign(b);
  return c;
}

}  // namespace

TEST(ImageEffects, NewItemIsAllZeros) {
  TVEKImageEffect e;
  EXPECT_EQ(e.EffectKind, Kind::Contrast);
  EXPECT_TRUE(e.EffectBounds == TRect());
  EXPECT_EQ(e.ShapeType, Shape::Rectangle);
  EXPECT_EQ(e.Value1 | e.Value2 | e.Value3 | e.OutlineWidth, 0);
  EXPECT_EQ(e.OutlineColor, 0u);

  TVEKImageEffect f;
  f.EffectKind = Kind::Magnify;
  f.EffectBounds = TRect(1, 2, 3, 4);
  f.ShapeType = Shape::Oval;
  f.Value1 = 5;
  f.Value3 = -7;
  f.OutlineColor = 0xFF123456;
  e.Assign(&f);
  EXPECT_EQ(e.EffectKind, Kind::Magnify);
  EXPECT_TRUE(e.EffectBounds == TRect(1, 2, 3, 4));
  EXPECT_EQ(e.ShapeType, Shape::Oval);
  EXPECT_EQ(e.Value1, 5);
  EXPECT_EQ(e.Value3, -7);
  EXPECT_EQ(e.OutlineColor, 0xFF123456u);
  e.Assign(nullptr);
  EXPECT_EQ(e.Value1, 5);
}

TEST(ImageEffects, RegionOutlineByShapeType) {
  TVEKImageEffect e;
  e.EffectBounds = TRect(10, 20, 110, 60);  // 100 x 40
  struct Case {
    Shape shape;
    TPointF inside, outside;
  };
  // Corner probes: 2 px in from the top-left corner lies inside a sharp rectangle only; the round rect's
  // radius is 4, the oval's 20.
  const Case cases[] = {
      {Shape::Rectangle, {10.5f, 20.5f}, {9.5f, 20.5f}},
      {Shape::RoundRect, {12.5f, 22.5f}, {10.3f, 20.3f}},
      {Shape::Oval, {30, 21}, {12, 22}},
      {Shape::Ellipse, {60, 21}, {15, 22}},
  };
  for (const auto& c : cases) {
    e.ShapeType = c.shape;
    const TPathData p = ImageEffectRegionPath(e);
    EXPECT_TRUE(p.Contains(c.inside)) << int(c.shape);
    EXPECT_FALSE(p.Contains(c.outside)) << int(c.shape);
    const TRectF b = p.GetBounds();
    EXPECT_FLOAT_EQ(b.Left, 10);
    EXPECT_FLOAT_EQ(b.Right, 110);
  }
  // The oval has semicircular ends (radius 20): the point 20 in from the left on the middle line is on
  // the border, and (10.5, 40) inside.
  e.ShapeType = Shape::Oval;
  EXPECT_TRUE(ImageEffectRegionPath(e).Contains(TPointF(10.5f, 40)));
  EXPECT_FALSE(ImageEffectRegionPath(e).Contains(TPointF(12, 25)));
}

TEST(ImageEffects, EmptyListLeavesBitmapUntouched) {
  TBitmap b;
  MakeGradient(b);
  auto before = CopyOf(b);
  ApplyImageEffects(b, {}, true);
  EXPECT_EQ(b.Image(), before->Image());
}

TEST(ImageEffects, PaintTakesOwnTopLeftPixelAndFillsFlat) {
  TBitmap b;
  MakeGradient(b);
  const TAlphaColor corner = b.Pixel(10, 5);
  auto before = CopyOf(b);
  TEffectList list;
  list.Add(Kind::Paint, TRect(10, 5, 30, 25), 100, 0);
  ApplyImageEffects(b, list.List(), false);
  for (int y = 5; y < 25; ++y)
    for (int x = 10; x < 30; ++x) ASSERT_EQ(b.Pixel(x, y), corner) << x << "," << y;
  EXPECT_EQ(Compare(b, *before, TRect(10, 5, 30, 25)).Outside, 0);
}

TEST(ImageEffects, PaintWithColourAndOpacity) {
  TBitmap b(20, 20);
  b.Clear(TAlphaColors::White);
  TEffectList list;
  list.Add(Kind::Paint, TRect(0, 0, 10, 10), 50, Integer(0xFF0000FF));
  ApplyImageEffects(b, list.List(), false);
  EXPECT_TRUE(Near(b.Pixel(5, 5), MakeColor(127, 127, 255), 2)) << std::hex << b.Pixel(5, 5);
  EXPECT_EQ(b.Pixel(15, 15), TAlphaColors::White);
}

TEST(ImageEffects, PaintRegionBeyondThePictureTakesTheNearestPixel) {
  TBitmap b;
  MakeGradient(b);
  const TAlphaColor nearest = b.Pixel(0, 3);
  TEffectList list;
  list.Add(Kind::Paint, TRect(-8, 3, 12, 13), 100, 0);
  ApplyImageEffects(b, list.List(), false);
  EXPECT_EQ(b.Pixel(0, 3), nearest);
  EXPECT_EQ(b.Pixel(11, 12), nearest);

  // Entirely outside: nothing is drawn, nothing read beyond the edge.
  MakeGradient(b);
  auto before = CopyOf(b);
  TEffectList far;
  far.Add(Kind::Paint, TRect(500, 500, 520, 520), 100, 0);
  far.Add(Kind::Blur, TRect(-100, -100, -50, -50), 50);
  ApplyImageEffects(b, far.List(), true);
  EXPECT_EQ(b.Image(), before->Image());
}

TEST(ImageEffects, InvertAndSepiaWorkInsideTheRegionOnly) {
  TBitmap b(40, 40);
  b.Clear(MakeColor(200, 100, 50));
  auto before = CopyOf(b);
  TEffectList list;
  list.Add(Kind::Invert, TRect(0, 0, 20, 20));
  ApplyImageEffects(b, list.List(), false);
  EXPECT_TRUE(Near(b.Pixel(10, 10), MakeColor(55, 155, 205), 1)) << std::hex << b.Pixel(10, 10);
  EXPECT_EQ(Compare(b, *before, TRect(0, 0, 20, 20)).Outside, 0);

  b.Clear(MakeColor(128, 128, 128));
  TEffectList sepia;
  sepia.Add(Kind::Sepia, TRect(20, 20, 40, 40), 100);
  ApplyImageEffects(b, sepia.List(), false);
  const TAlphaColor s = b.Pixel(30, 30);
  EXPECT_GT(RedOf(s), GreenOf(s));
  EXPECT_GT(GreenOf(s), BlueOf(s));
  EXPECT_EQ(b.Pixel(10, 10), MakeColor(128, 128, 128));
}

TEST(ImageEffects, EveryRegionFilterChangesItsRegionAndNothingElse) {
  struct Case {
    Kind kind;
    Integer value1;
  };
  const Case cases[] = {{Kind::Blur, 20},    {Kind::Pixelate, 4}, {Kind::Invert, 0},  {Kind::Sharpen, 50},
                        {Kind::Sepia, 100},  {Kind::Paper, 30},   {Kind::Pencil, 30}, {Kind::Cartoon, 50},
                        {Kind::Magnify, 10}};
  const TRect region(10, 8, 40, 32);
  for (const auto& c : cases) {
    TBitmap b;
    MakeNoise(b);
    auto before = CopyOf(b);
    TEffectList list;
    list.Add(c.kind, region, c.value1);
    ApplyImageEffects(b, list.List(), false);
    const TDiff d = Compare(b, *before, region);
    EXPECT_GT(d.Inside, 50) << int(c.kind);
    EXPECT_EQ(d.Outside, 0) << int(c.kind);
  }
}

TEST(ImageEffects, PixelateBlockCountFromBlockSize) {
  // Width 100 with block size 200: one block, the average of the region.
  TBitmap b;
  MakeChecker(b, 100, 20);
  TEffectList list;
  list.Add(Kind::Pixelate, TRect(0, 0, 100, 20), 200);
  ApplyImageEffects(b, list.List(), false);
  const TAlphaColor first = b.Pixel(0, 0);
  EXPECT_TRUE(Near(first, MakeColor(127, 127, 127), 2)) << std::hex << first;
  EXPECT_EQ(b.Pixel(99, 19), first);
  EXPECT_EQ(b.Pixel(50, 10), first);

  // A block size of 0 leaves one-pixel blocks instead of dividing by zero.
  MakeChecker(b, 100, 20);
  auto before = CopyOf(b);
  TEffectList zero;
  zero.Add(Kind::Pixelate, TRect(0, 0, 100, 20), 0);
  zero.Add(Kind::Pixelate, TRect(0, 0, 100, 20), -5);
  ApplyImageEffects(b, zero.List(), false);
  EXPECT_EQ(b.Image(), before->Image());
}

TEST(ImageEffects, ContrastAndSaturationActOnTheWholePictureInListOrder) {
  TBitmap b(20, 10);
  b.Clear(MakeColor(128, 128, 128));
  TEffectList list;
  list.Add(Kind::Paint, TRect(0, 0, 10, 10), 100, Integer(0xFFFF0000));
  list.Add(Kind::Saturation, TRect(), 0);  // grey
  list.Add(Kind::Contrast, TRect(), 20, 0);  // brighter by a fifth
  ApplyImageEffects(b, list.List(), true);
  const TAlphaColor painted = b.Pixel(5, 5);
  EXPECT_TRUE(Near(painted, MakeColor(RedOf(painted), RedOf(painted), RedOf(painted)), 2)) << std::hex << painted;
  EXPECT_TRUE(Near(painted, MakeColor(128, 128, 128), 6)) << std::hex << painted;  // 0.3 * 255 + 51
  EXPECT_TRUE(Near(b.Pixel(15, 5), MakeColor(179, 179, 179), 2)) << std::hex << b.Pixel(15, 5);
  // Contrast and saturation never get the editor's outline: only the paint region's edge is grey.
  EXPECT_TRUE(Near(b.Pixel(19, 9), MakeColor(179, 179, 179), 2));
}

TEST(ImageEffects, TwoHighlightsVeilWithTheLaterValuesAndKeepBothRegionsClear) {
  TBitmap b;
  MakeGradient(b);
  auto before = CopyOf(b);
  TEffectList list;
  list.Add(Kind::Highlight, TRect(2, 2, 12, 12), 30, Integer(0xFFFF0000));
  list.Add(Kind::Highlight, TRect(30, 20, 50, 35), 100, Integer(0xFF000080));
  ApplyImageEffects(b, list.List(), true);
  for (int y = 2; y < 12; ++y)
    for (int x = 2; x < 12; ++x) ASSERT_TRUE(Near(b.Pixel(x, y), before->Pixel(x, y), 1)) << x << "," << y;
  for (int y = 20; y < 35; ++y)
    for (int x = 30; x < 50; ++x) ASSERT_TRUE(Near(b.Pixel(x, y), before->Pixel(x, y), 1)) << x << "," << y;
  // Outside both: the navy veil at full opacity; no dotted editor outline around the regions.
  EXPECT_EQ(b.Pixel(20, 15), 0xFF000080u);
  EXPECT_EQ(b.Pixel(1, 1), 0xFF000080u);
  EXPECT_EQ(b.Pixel(12, 12), 0xFF000080u);
}

TEST(ImageEffects, HighlightVeilIsLaidOverTheOtherEffects) {
  TBitmap b(40, 20);
  b.Clear(TAlphaColors::White);
  TEffectList list;
  list.Add(Kind::Highlight, TRect(0, 0, 20, 20), 50, Integer(0xFF000000));
  list.Add(Kind::Paint, TRect(0, 0, 40, 20), 100, Integer(0xFF0000FF));  // after the highlight in the list
  ApplyImageEffects(b, list.List(), false);
  EXPECT_EQ(b.Pixel(10, 10), 0xFF0000FFu);  // restored from the picture as it was before the veil
  EXPECT_TRUE(Near(b.Pixel(30, 10), MakeColor(0, 0, 128), 2)) << std::hex << b.Pixel(30, 10);
}

TEST(ImageEffects, OutlinesOwnOrDottedInTheEditor) {
  const TRect region(10, 10, 30, 30);
  auto run = [&](Integer outlineWidth, TAlphaColor color, bool editor, TBitmap& b) {
    b.SetSize(40, 40);
    b.Clear(TAlphaColors::White);
    TEffectList list;
    TVEKImageEffect& e = list.Add(Kind::Blur, region, 10);  // a flat picture stays flat when blurred
    e.OutlineWidth = outlineWidth;
    e.OutlineColor = color;
    ApplyImageEffects(b, list.List(), editor);
  };
  auto countNear = [](const TBitmap& b, TAlphaColor c, int tolerance) {
    int n = 0;
    for (int y = 0; y < b.Height(); ++y)
      for (int x = 0; x < b.Width(); ++x) n += Near(b.Pixel(x, y), c, tolerance);
    return n;
  };
  TBitmap b;
  run(0, 0xFFFF0000, false, b);
  EXPECT_EQ(countNear(b, TAlphaColors::White, 0), 40 * 40);

  run(0, 0xFFFF0000, true, b);
  const int grey = countNear(b, 0xFF888888, 40);
  EXPECT_GT(grey, 20);                                      // dotted: about half of the border
  EXPECT_LT(grey, 4 * 20 * 2);                              // two pixels thick at most
  EXPECT_TRUE(Near(b.Pixel(20, 20), TAlphaColors::White, 1));  // nothing inside
  EXPECT_EQ(countNear(b, 0xFFFF0000, 60), 0);

  run(3, 0xFFFF0000, true, b);
  EXPECT_EQ(countNear(b, 0xFF888888, 40), 0);
  EXPECT_TRUE(Near(b.Pixel(11, 20), 0xFFFF0000, 8)) << std::hex << b.Pixel(11, 20);
  EXPECT_TRUE(Near(b.Pixel(20, 11), 0xFFFF0000, 8)) << std::hex << b.Pixel(20, 11);
  EXPECT_TRUE(Near(b.Pixel(20, 20), TAlphaColors::White, 1));
  EXPECT_EQ(b.Pixel(8, 20), TAlphaColors::White);

  // A region at the picture's bottom-right corner keeps its whole outline inside the picture.
  b.SetSize(40, 40);
  b.Clear(TAlphaColors::White);
  TEffectList corner;
  TVEKImageEffect& e = corner.Add(Kind::Invert, TRect(20, 20, 40, 40));
  e.OutlineWidth = 4;
  e.OutlineColor = 0xFF0000FF;
  ApplyImageEffects(b, corner.List(), false);
  EXPECT_TRUE(Near(b.Pixel(38, 30), 0xFF0000FF, 8)) << std::hex << b.Pixel(38, 30);
  EXPECT_TRUE(Near(b.Pixel(30, 38), 0xFF0000FF, 8)) << std::hex << b.Pixel(30, 38);
}

TEST(ImageEffects, MagnifySourceBeyondTheEdgeShowsDark) {
  TBitmap b(100, 60);
  b.Clear(TAlphaColors::White);
  TEffectList list;
  // Region 40 wide, source moved by its full width: C = (90, 10, 130, 50), three quarters outside.
  list.Add(Kind::Magnify, TRect(50, 10, 90, 50), 0, 10000, 0);
  ApplyImageEffects(b, list.List(), false);
  EXPECT_EQ(b.Pixel(52, 30), TAlphaColors::White);  // from (92, 30), inside the picture
  // From beyond the edge: black at alpha 180 over white.
  EXPECT_TRUE(Near(b.Pixel(80, 30), MakeColor(75, 75, 75), 2)) << std::hex << b.Pixel(80, 30);
  EXPECT_EQ(b.Pixel(95, 30), TAlphaColors::White);  // outside the region
}

TEST(ImageEffects, MagnifyMagnifiesAboutTheRegionCentre) {
  TBitmap b;
  MakeGradient(b, 80, 80);
  auto before = CopyOf(b);
  TEffectList list;
  list.Add(Kind::Magnify, TRect(20, 20, 60, 60), 10, 0, 0);  // twice
  ApplyImageEffects(b, list.List(), false);
  EXPECT_TRUE(Near(b.Pixel(40, 40), before->Pixel(40, 40), 6));
  // 8 px right of the centre shows what was 4 px right of it.
  EXPECT_TRUE(Near(b.Pixel(48, 40), before->Pixel(44, 40), 6)) << std::hex << b.Pixel(48, 40);
}

TEST(ImageEffects, MagnifySourceMarkingOnlyWhenApart) {
  auto run = [](Integer v2, TBitmap& b) {
    b.SetSize(200, 60);
    b.Clear(TAlphaColors::White);
    TEffectList list;
    TVEKImageEffect& e = list.Add(Kind::Magnify, TRect(120, 10, 160, 50), 10, v2, 0);
    e.OutlineWidth = 2;
    e.OutlineColor = 0xFFFF0000;
    ApplyImageEffects(b, list.List(), false);
  };
  auto redOutside = [](const TBitmap& b, const TRect& r) {
    int n = 0;
    for (int y = 0; y < b.Height(); ++y)
      for (int x = 0; x < b.Width(); ++x)
        if (!r.Contains(TPoint(x, y)) && RedOf(b.Pixel(x, y)) > 200 && GreenOf(b.Pixel(x, y)) < 120) ++n;
    return n;
  };
  TBitmap b;
  // Source 10 % to the right: it overlaps the region, so no line and no source outline.
  run(1000, b);
  EXPECT_EQ(redOutside(b, TRect(119, 9, 161, 51)), 0);

  // Source 200 % to the left: C = (40, 10, 80, 50); the marked area is half the region, centred on C.
  run(-20000, b);
  EXPECT_GT(redOutside(b, TRect(119, 9, 161, 51)), 40);
  EXPECT_GT(RedOf(b.Pixel(50, 20)), 200);  // top-left corner of the marked area (50, 20, 70, 40)
  EXPECT_LT(GreenOf(b.Pixel(50, 20)), 120);
  // The connecting line runs from (60, 30) to the region at y = 30.
  EXPECT_LT(GreenOf(b.Pixel(100, 30)), 200);
  EXPECT_EQ(b.Pixel(100, 15), TAlphaColors::White);
}

TEST(ImageEffects, DegenerateRegionsAreSkipped) {
  TBitmap b;
  MakeGradient(b);
  auto before = CopyOf(b);
  TEffectList list;
  list.Add(Kind::Magnify, TRect(10, 10, 40, 10), 10);       // no height
  list.Add(Kind::Magnify, TRect(10, 10, 10, 40), 10, 5000);  // no width
  list.Add(Kind::Blur, TRect(30, 30, 10, 10), 10);          // turned inside out
  list.Add(Kind::Highlight, TRect(5, 5, 5, 5), 50, Integer(0xFF000000));
  list.Add(Kind::Invert, TRect(-2000000000, -2000000000, 2000000000, 2000000000));  // absurdly large
  list.Add(Kind::Magnify, TRect(0, 0, 20, 20), 10, 2147483647, -2147483647);
  ApplyImageEffects(b, list.List(), false);
  // Only the highlight veil (over everything, its region is empty) and the last magnify, whose source
  // lies far outside, change the picture.
  EXPECT_TRUE(Near(b.Pixel(50, 30), MakeColor(RedOf(before->Pixel(50, 30)) / 2, GreenOf(before->Pixel(50, 30)) / 2,
                                              BlueOf(before->Pixel(50, 30)) / 2),
                   2));

  TBitmap empty;
  ApplyImageEffects(empty, list.List(), true);
  EXPECT_TRUE(empty.IsEmpty());
}
