/*
 * Runs the image filters on small generated pictures and checks chosen pixels or sums afterwards.
 * Some tests call the Filters functions on the bitmap's image; others fill in an effect object
 * through its setters and then call ProcessEffect. Both ways rewrite the picture in place, so a
 * test that needs the original copies it first. Comparisons are exact where pixels must not change
 * and mostly carry a tolerance where rounding can shift a channel.
 */
#include "platform/bitmap.h"
#include "platform/filters.h"

#include "support/pixel_probe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using zbtest::PixelNear;

namespace {

// A deterministic colourful picture with some transparency.
TBitmap& Noise(TBitmap& b, int w = 24, int h = 16) {
  b.SetSize(w, h);
  uint32_t s = 12345;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Unsigned overflow wraps, so the fixed seed gives the same picture on every run. The
      // channels skip the lowest eight bits, which repeat quickly in this kind of generator.
      s = s * 1103515245u + 12345u;
      b.SetPixel(x, y, MakeColor(Byte(s >> 8), Byte(s >> 16), Byte(s >> 24), Byte(x < 4 ? 128 : 255)));
    }
  return b;
}

// The shift picks the channel of a QRgb: 24 is alpha, 16 red, 8 green and 0 blue.
double ChannelSum(const QImage& img, int shift) {
  double s = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) s += (img.pixel(x, y) >> shift) & 0xFF;
  return s;
}

}  // namespace

TEST(Filters, InvertTwiceIsTheIdentity) {
  TBitmap b;
  Noise(b);
  // copy() makes a deep copy, so the filter cannot change the reference picture along with the
  // bitmap.
  const QImage before = b.Image().copy();
  TInvertEffect inv;
  inv.ProcessEffect(nullptr, b, 0);
  EXPECT_NE(b.Image(), before);
  // The complement flips alpha too, so the OR sets it back to opaque. Column 10 lies outside the
  // four translucent columns.
  EXPECT_TRUE(PixelNear(b, 10, 5, ~before.pixel(10, 5) | 0xFF000000u, 0));  // opaque pixel: 255 - channel
  inv.ProcessEffect(nullptr, b, 0);
  EXPECT_EQ(b.Image(), before);
}

TEST(Filters, PixelateGivesUniformBlocks) {
  TBitmap b;
  Noise(b, 40, 20);
  TPixelateEffect px;
  px.SetBlockCount(4);  // blocks of 10 x 10
  px.ProcessEffect(nullptr, b, 0);
  for (int by = 0; by < 2; ++by)
    for (int bx = 0; bx < 4; ++bx) {
      const QRgb first = b.Image().pixel(bx * 10, by * 10);
      for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) ASSERT_EQ(b.Image().pixel(bx * 10 + x, by * 10 + y), first) << bx << "," << by;
    }
  // Neighbouring blocks must differ, otherwise a picture flattened to one colour would pass.
  EXPECT_NE(b.Image().pixel(0, 0), b.Image().pixel(10, 0));
}

TEST(Filters, PixelateBlockIsTheAverage) {
  TBitmap b(2, 1);
  b.SetPixel(0, 0, TAlphaColors::Black);
  b.SetPixel(1, 0, TAlphaColors::White);
  Filters::Pixelate(b.Image(), 1);
  // The mean of 0 and 255 is 127.5, so the tolerance of 1 accepts rounding either way.
  EXPECT_TRUE(PixelNear(b, 0, 0, 0xFF808080, 1));
  EXPECT_TRUE(PixelNear(b, 1, 0, 0xFF808080, 1));
}

TEST(Filters, SaturationZeroGivesGrey) {
  TBitmap b;
  Noise(b);
  TBloomEffect bloom;  // as the saturation effect sets it up
  bloom.SetBaseIntensity(1);
  bloom.SetBaseSaturation(0);
  // With no bloom added and base intensity 1, only the base saturation of 0 shapes the result.
  bloom.SetBloomIntensity(0);
  bloom.ProcessEffect(nullptr, b, 0);
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) {
      const TAlphaColor c = b.Pixel(x, y);
      ASSERT_LE(std::abs(RedOf(c) - GreenOf(c)), 2) << x << "," << y;
      ASSERT_LE(std::abs(RedOf(c) - BlueOf(c)), 2) << x << "," << y;
    }
  TBitmap red(1, 1);
  red.Clear(TAlphaColors::Red);
  Filters::Saturation(red.Image(), 0);
  EXPECT_TRUE(PixelNear(red, 0, 0, MakeColor(77, 77, 77), 1));  // 0.3 of full red
  Filters::Saturation(red.Image(), 1);
  EXPECT_TRUE(PixelNear(red, 0, 0, MakeColor(77, 77, 77), 1));  // 1 leaves it as it is
}

TEST(Filters, BlurSpreadsADotAndKeepsItsSum) {
  for (float sigma : {0.8f, 3.0f, 6.0f}) {
    SCOPED_TRACE(sigma);
    TBitmap b(61, 61);
    // The dot covers columns and rows 29 to 31, nine pixels centred on (30, 30).
    b.ClearRect(TRectF(29, 29, 32, 32), TAlphaColors::White);
    const double before = ChannelSum(b.Image(), 24);
    Filters::GaussianBlur(b.Image(), sigma);
    EXPECT_NEAR(ChannelSum(b.Image(), 24), before, before * 0.03);
    // Red must add up to the same total as alpha, which holds for a white dot when colour is
    // stored multiplied by alpha.
    EXPECT_NEAR(ChannelSum(b.Image(), 16), before, before * 0.03);
    EXPECT_LT(qAlpha(b.Image().pixel(30, 30)), 255);                 // the dot is lower
    // For sigma 0.8 this is row 32, the first one below the dot; for sigma 6 it is row 38.
    EXPECT_GT(qAlpha(b.Image().pixel(30, 30 + int(sigma) + 2)), 0);  // and wider
    EXPECT_EQ(qAlpha(b.Image().pixel(0, 0)), 0);
    // Symmetric around the dot.
    EXPECT_NEAR(qAlpha(b.Image().pixel(26, 30)), qAlpha(b.Image().pixel(34, 30)), 2);
  }
}

TEST(Filters, BlurEffectAmountScalesSigma) {
  TBitmap a(41, 41), b(41, 41);
  a.ClearRect(TRectF(20, 20, 21, 21), TAlphaColors::White);
  b.Assign(a);
  TGaussianBlurEffect weak, strong;
  weak.SetBlurAmount(0.5f);
  strong.SetBlurAmount(2);
  weak.ProcessEffect(nullptr, a, 0);
  strong.ProcessEffect(nullptr, b, 0);
  // The larger amount spreads the single white pixel further, leaving less alpha at its centre.
  EXPECT_GT(qAlpha(a.Image().pixel(20, 20)), qAlpha(b.Image().pixel(20, 20)));
}

TEST(Filters, RegionLimitsTheFilter) {
  TBitmap b;
  Noise(b);
  const QImage before = b.Image().copy();
  // The region spans 4 to 11 both ways, so (2, 2) and (13, 13) lie outside it and (6, 6) inside.
  Filters::Invert(b.Image(), QRect(4, 4, 8, 8));
  EXPECT_EQ(b.Image().pixel(2, 2), before.pixel(2, 2));
  EXPECT_EQ(b.Image().pixel(13, 13), before.pixel(13, 13));
  EXPECT_NE(b.Image().pixel(6, 6), before.pixel(6, 6));
}

TEST(Filters, ContrastAndBrightness) {
  struct Case {
    float brightness, contrast;
    TAlphaColor in, out;
  };
  // Contrast scales the distance from the middle, about 128: with contrast 2, 0x60 is 32 below and
  // goes to 64 below, 0x40. Brightness shifts by a share of the full range, so 0.5 lifts black to
  // 0x80.
  const Case cases[] = {
      {0, 1, 0xFF408040, 0xFF408040},   // identity
      {0, 0, 0xFF102030, 0xFF808080},   // contrast 0: mid grey
      {0, 2, 0xFF608090, 0xFF4080A0},   // doubled distance from the middle
      {0.5f, 1, 0xFF000000, 0xFF808080},
      {-1, 1, 0xFFFFFFFF, 0xFF000000},
  };
  for (const auto& c : cases) {
    TBitmap b(1, 1);
    b.Clear(c.in);
    Filters::Contrast(b.Image(), c.brightness, c.contrast);
    EXPECT_TRUE(PixelNear(b, 0, 0, c.out, 2)) << c.brightness << " " << c.contrast;
  }
}

TEST(Filters, SepiaFullAndNone) {
  TBitmap b(1, 1);
  b.Clear(0xFF808080);
  Filters::Sepia(b.Image(), 0);
  EXPECT_TRUE(PixelNear(b, 0, 0, 0xFF808080, 0));
  Filters::Sepia(b.Image(), 1);
  const TAlphaColor c = b.Pixel(0, 0);
  EXPECT_GT(RedOf(c), GreenOf(c));
  EXPECT_GT(GreenOf(c), BlueOf(c));
}

TEST(Filters, SharpenRaisesLocalContrastAndKeepsFlatAreas) {
  TBitmap b(9, 9);
  b.Clear(0xFF808080);
  Filters::Sharpen(b.Image(), 1);
  // Each pixel equals its neighbours here, so there is no difference to amplify and the match must
  // be exact.
  EXPECT_TRUE(PixelNear(b, 4, 4, 0xFF808080, 0));
  b.SetPixel(4, 4, 0xFFA0A0A0);
  Filters::Sharpen(b.Image(), 0.5f);
  EXPECT_GT(RedOf(b.Pixel(4, 4)), 0xA0);
  // The brighter neighbour pushes this pixel below the flat grey around it.
  EXPECT_LT(RedOf(b.Pixel(4, 5)), 0x80);
}

TEST(Filters, MagnifyEnlargesAboutTheCentre) {
  // Left half black, right half white; magnified 2x about (15, 10) the black edge moves to x = 10.
  TBitmap b(40, 20);
  b.Clear(TAlphaColors::White);
  b.ClearRect(TRectF(0, 0, 20, 20), TAlphaColors::Black);
  TMagnifyEffect m;
  m.SetCenter(TPointF(15, 10));
  m.SetMagnification(2);
  m.SetRadius(1);
  m.SetAspectRatio(2);
  m.ProcessEffect(nullptr, b, 0);
  // The edge at x = 20 lands at 15 + (20 - 15) * 2 = 25, so the probes at 20 and 26 fall on either
  // side of it.
  EXPECT_TRUE(PixelNear(b, 20, 10, TAlphaColors::Black, 0));  // was white: now shows x = 17.5
  EXPECT_TRUE(PixelNear(b, 26, 10, TAlphaColors::White, 0));  // shows x = 20.5
}

TEST(Filters, MagnifyOutsideTheRadiusIsUnchanged) {
  TBitmap b;
  Noise(b, 40, 40);
  const QImage before = b.Image().copy();
  // The radius is not in pixels: 0.1 still reaches (22, 21), more than two pixels from the centre.
  Filters::Magnify(b.Image(), TPointF(20, 20), 0.1f, 3, 1);
  EXPECT_EQ(b.Image().pixel(2, 2), before.pixel(2, 2));
  EXPECT_NE(b.Image().pixel(22, 21), before.pixel(22, 21));
}

TEST(Filters, ToonPosterizes) {
  TBitmap b(16, 1);
  // Sixteen greys in steps of 17 run from 0 to 255.
  for (int x = 0; x < 16; ++x) b.SetPixel(x, 0, MakeColor(Byte(x * 17), Byte(x * 17), Byte(x * 17)));
  Filters::Toon(b.Image(), 2);
  for (int x = 0; x < 16; ++x) {
    const int r = RedOf(b.Pixel(x, 0));
    EXPECT_TRUE(r == 0 || r == 255) << x << " " << r;
  }
  b.SetPixel(3, 0, 0xFF606060);
  Filters::Toon(b.Image(), 0);  // no meaning of its own: taken as 2 levels
  // 0x60 is 96, below the middle, so two levels take it to 0.
  EXPECT_EQ(RedOf(b.Pixel(3, 0)), 0);
}

TEST(Filters, SketchesTurnFlatAreasLightAndEdgesDark) {
  for (auto filter : {Filters::PaperSketch, Filters::PencilStroke}) {
    TBitmap b(40, 40);
    b.Clear(0xFFC0C0C0);
    b.ClearRect(TRectF(20, 0, 40, 40), 0xFF404040);
    // Called through a function pointer, a filter has no default arguments, so the region is
    // passed too; the empty one stands for the whole picture.
    filter(b.Image(), 2, QRect());
    const TAlphaColor flat = b.Pixel(5, 20), edge = b.Pixel(20, 20);
    EXPECT_GT(RedOf(flat), 200);
    EXPECT_LT(RedOf(edge), RedOf(flat) - 40);
  }
}

TEST(Filters, PerspectiveTransformMapsCorners) {
  TBitmap b(40, 40);
  b.Clear(TAlphaColors::Red);
  b.ClearRect(TRectF(0, 0, 20, 20), TAlphaColors::Blue);
  TPerspectiveTransformEffect p;
  // Identity corners change nothing.
  p.SetTopLeft({0, 0});
  p.SetTopRight({40, 0});
  p.SetBottomRight({40, 40});
  p.SetBottomLeft({0, 40});
  const QImage before = b.Image().copy();
  p.ProcessEffect(nullptr, b, 0);
  EXPECT_EQ(b.Image(), before);
  // Top edge pulled in to a trapezium: the top corners become transparent.
  p.SetTopLeft({10, 0});
  p.SetTopRight({30, 0});
  p.ProcessEffect(nullptr, b, 0);
  // The left side runs from x = 10 at the top to 0 at the bottom and is near 9.75 at row 1, so
  // column 1 is outside. The right side mirrors it, near 30.25.
  EXPECT_EQ(b.Pixel(1, 1), 0u);
  EXPECT_EQ(b.Pixel(38, 1), 0u);
  EXPECT_TRUE(PixelNear(b, 12, 2, TAlphaColors::Blue, 8));
  EXPECT_TRUE(PixelNear(b, 28, 2, TAlphaColors::Red, 8));
  EXPECT_TRUE(PixelNear(b, 2, 38, TAlphaColors::Red, 8));
}

TEST(Filters, DegenerateSettingsLeaveThePicture) {
  TBitmap b;
  Noise(b);
  const QImage before = b.Image().copy();
  Filters::Pixelate(b.Image(), 0);
  Filters::Pixelate(b.Image(), INFINITY);
  Filters::GaussianBlur(b.Image(), 0);
  // NaN fails every ordered comparison, so a plain test for sigma <= 0 would let it through.
  Filters::GaussianBlur(b.Image(), NAN);
  Filters::Magnify(b.Image(), TPointF(5, 5), 1, 2, 0);
  Filters::PerspectiveTransform(b.Image(), {0, 0}, {0, 0}, {0, 0}, {0, 0});
  EXPECT_EQ(b.Image(), before);
  TBitmap empty;
  TGaussianBlurEffect().ProcessEffect(nullptr, empty, 0);
  EXPECT_TRUE(empty.IsEmpty());
}
