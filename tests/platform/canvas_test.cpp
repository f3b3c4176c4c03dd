/*
 * Draws small scenes on bitmaps through TCanvas and reads back single pixels, so that strokes,
 * gradients, clips, matrices and text are pinned by colours at chosen points. A drawing test
 * typically opens a Scene, sets up brushes, draws, and calls EndScene before it reads anything.
 * The brush tests count OnChanged calls and compare brushes whose gradient or picture is made
 * early with those where it is made late. The gradient tests check blended colours exactly, and
 * the closing test compares whole images of a dashed rectangle drawn by two routes.
 */
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/color.h"
#include "support/pixel_probe.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <algorithm>
#include <cstdlib>


using zbtest::PixelNear;

namespace {

// A white 100 x 100 bitmap with its scene open.
struct Scene {
  // bmp has to be declared before c, because members are initialised in that order and c refers to
  // the canvas of bmp.
  TBitmap bmp{100, 100};
  TCanvas& c = bmp.Canvas();
  Scene() {
    bmp.Clear(TAlphaColors::White);
    // An EXPECT, since the fatal ASSERT macros return from the function and cannot be used in a
    // constructor.
    EXPECT_TRUE(c.BeginScene());
  }
  // Tests that read pixels have already ended the scene themselves, so this is often a second
  // EndScene and relies on that being harmless. It also closes the scene when a test does not.
  ~Scene() { c.EndScene(); }
};

}  // namespace

TEST(TCanvas, FilledAndStrokedRectangle) {
  Scene s;
  s.c.Fill().SetColor(TAlphaColors::Red);
  s.c.Stroke().SetColor(TAlphaColors::Blue);
  s.c.Stroke().SetThickness(4);
  s.c.FillRect(TRectF(20, 20, 80, 80), 1);
  // The stroke is centred on the outline: with thickness 4 the left edge at x = 20 covers 18 to
  // 22. It is drawn after the fill, or the fill would hide its inner half.
  s.c.DrawRect(TRectF(20, 20, 80, 80), 1);
  s.c.EndScene();
  EXPECT_TRUE(PixelNear(s.bmp, 50, 50, TAlphaColors::Red));
  EXPECT_TRUE(PixelNear(s.bmp, 50, 20, TAlphaColors::Blue));   // on the top edge
  EXPECT_TRUE(PixelNear(s.bmp, 21, 50, TAlphaColors::Blue));   // inner half of the left edge
  EXPECT_TRUE(PixelNear(s.bmp, 17, 50, TAlphaColors::White));  // beyond half the thickness
  EXPECT_TRUE(PixelNear(s.bmp, 5, 5, TAlphaColors::White));
}

TEST(TCanvas, RoundedCornersLeaveTheCornerOut) {
  Scene s;
  s.c.Fill().SetColor(TAlphaColors::Black);
  // Only the top-left bit is set, so the radius applies there alone. The arc's centre is (30, 30),
  // and pixel (2, 2) lies about 39 from it, outside the radius of 30.
  s.c.FillRect(TRectF(0, 0, 100, 100), 30, 30, CornerBit(TCorner::TopLeft), 1);
  s.c.EndScene();
  EXPECT_TRUE(PixelNear(s.bmp, 2, 2, TAlphaColors::White));      // rounded off
  EXPECT_TRUE(PixelNear(s.bmp, 97, 2, TAlphaColors::Black));     // sharp corner
  EXPECT_TRUE(PixelNear(s.bmp, 97, 97, TAlphaColors::Black));
}

TEST(TCanvas, LinearGradientFollowsItsDirection) {
  struct Case {
    TPointF start, stop;
    int darkX, darkY, lightX, lightY;
  };
  // Start and stop are fractions of the filled shape, not pixels. The probes sit 2 pixels from the
  // border, where the blend is about 2.5% along, some 6 levels from the pure colour and well
  // within the allowance of 16.
  const Case cases[] = {
      {{0, 0}, {1, 0}, 2, 50, 97, 50},   // left to right
      {{0, 0}, {0, 1}, 50, 2, 50, 97},   // top to bottom
      {{1, 1}, {0, 0}, 97, 97, 2, 2},    // bottom-right to top-left
  };
  for (const auto& cs : cases) {
    Scene s;
    s.c.Fill().SetKind(TBrushKind::Gradient);
    s.c.Fill().Gradient().SetColor(TAlphaColors::Black);
    s.c.Fill().Gradient().SetColor1(TAlphaColors::White);
    s.c.Fill().Gradient().SetStartPosition(cs.start);
    s.c.Fill().Gradient().SetStopPosition(cs.stop);
    s.c.FillRect(TRectF(0, 0, 100, 100), 1);
    s.c.EndScene();
    EXPECT_TRUE(PixelNear(s.bmp, cs.darkX, cs.darkY, TAlphaColors::Black, 16));
    EXPECT_TRUE(PixelNear(s.bmp, cs.lightX, cs.lightY, TAlphaColors::White, 16));
    // The middle of the square is halfway along the gradient in all three directions, so it is
    // mid-grey each time.
    EXPECT_TRUE(PixelNear(s.bmp, 50, 50, 0xFF808080, 12));
  }
}

TEST(TCanvas, RadialGradientRunsFromRimToCentre) {
  Scene s;
  s.c.Fill().SetKind(TBrushKind::Gradient);
  s.c.Fill().Gradient().SetStyle(TGradientStyle::Radial);
  s.c.Fill().Gradient().SetColor(TAlphaColors::Black);  // offset 0: the rim
  s.c.Fill().Gradient().SetColor1(TAlphaColors::Red);   // offset 1: the centre
  s.c.FillRect(TRectF(0, 0, 100, 100), 1);
  s.c.EndScene();
  EXPECT_TRUE(PixelNear(s.bmp, 50, 50, TAlphaColors::Red, 12));
  // This pixel is about 48.5 from the centre with the rim at 50, so roughly 3% of the red, some 8
  // levels, is still mixed in.
  EXPECT_TRUE(PixelNear(s.bmp, 50, 1, TAlphaColors::Black, 16));
}

TEST(TCanvas, DashedStrokeHasGaps) {
  Scene s;
  s.c.Stroke().SetThickness(4);
  s.c.Stroke().SetDash(TStrokeDash::Dash);  // 3 on, 1 off in thickness units: 12 px dash, 4 px gap
  // Dashes cover 0 to 12 and 16 to 28, gaps 12 to 16 and 28 to 32; the probes hit the middle of
  // each. No colour is set, so the test also relies on a new stroke being black.
  s.c.DrawLine(TPointF(0, 50), TPointF(100, 50), 1);
  s.c.EndScene();
  EXPECT_TRUE(PixelNear(s.bmp, 6, 50, TAlphaColors::Black));
  EXPECT_TRUE(PixelNear(s.bmp, 14, 50, TAlphaColors::White));
  EXPECT_TRUE(PixelNear(s.bmp, 22, 50, TAlphaColors::Black));
  EXPECT_TRUE(PixelNear(s.bmp, 30, 50, TAlphaColors::White));
}

TEST(TCanvas, CustomDashWithNoDashDrawsNothingAndZeroThicknessNeither) {
  Scene s;
  s.c.Stroke().SetThickness(4);
  // A dash of length 0 with a gap of 40 units. A cap drawn on such a dash would show as a dot at
  // the start of the line, which is why pixels 0, 1 and 2 are probed.
  s.c.Stroke().SetCustomDash({0, 40}, 0);
  s.c.DrawLine(TPointF(0, 50), TPointF(100, 50), 1);
  // Back to solid, so that the second line can only stay invisible because of its thickness.
  s.c.Stroke().SetDash(TStrokeDash::Solid);
  // Qt draws a pen of width 0 as a line one pixel wide, so the canvas has to treat zero thickness
  // as nothing to draw.
  s.c.Stroke().SetThickness(0);
  s.c.DrawLine(TPointF(0, 20), TPointF(100, 20), 1);
  s.c.EndScene();
  for (int x : {0, 1, 2, 30, 50})
    EXPECT_TRUE(PixelNear(s.bmp, x, 50, TAlphaColors::White, 2)) << x;
  EXPECT_TRUE(PixelNear(s.bmp, 50, 20, TAlphaColors::White, 2));
}

TEST(TCanvas, ClipToPathAndRectangle) {
  Scene s;
  TPathData circle;
  circle.AddEllipse(TRectF(0, 0, 100, 100));
  s.c.Fill().SetColor(TAlphaColors::Blue);
  s.c.SaveState();
  s.c.IntersectClipPath(circle);
  // The second clip narrows the first instead of replacing it, which leaves the upper half of the
  // circle. The probe at (3, 3) would turn blue if the circle were dropped, the one at (50, 75) if
  // the rectangle were.
  s.c.IntersectClipRect(TRectF(0, 0, 100, 50));
  s.c.FillRect(TRectF(0, 0, 100, 100), 1);
  s.c.RestoreState();
  s.c.Fill().SetColor(TAlphaColors::Red);
  s.c.FillRect(TRectF(90, 90, 100, 100), 1);  // clip gone after the restore
  s.c.EndScene();
  EXPECT_TRUE(PixelNear(s.bmp, 50, 25, TAlphaColors::Blue));
  EXPECT_TRUE(PixelNear(s.bmp, 3, 3, TAlphaColors::White));    // outside the circle
  EXPECT_TRUE(PixelNear(s.bmp, 50, 75, TAlphaColors::White));  // outside the rectangle
  EXPECT_TRUE(PixelNear(s.bmp, 95, 95, TAlphaColors::Red));
}

TEST(TCanvas, PathsFillEvenOddAndOpenFiguresClose) {
  Scene s;
  TPathData ring;
  ring.AddEllipse(TRectF(0, 0, 100, 100));
  ring.AddEllipse(TRectF(30, 30, 70, 70));
  TPathData open;  // a triangle without its closing segment
  open.MoveTo(TPointF(0, 0));
  open.LineTo(TPointF(20, 0));
  open.LineTo(TPointF(0, 20));
  s.c.Fill().SetColor(TAlphaColors::Black);
  // The centre lies inside both ellipses, an even count, so it stays empty; (50, 15) lies inside
  // the outer one only and is filled.
  s.c.FillPath(ring, 1);
  s.c.FillPath(open, 1);
  s.c.Stroke().SetColor(TAlphaColors::Red);
  s.c.Stroke().SetThickness(2);
  // The top side runs along y = 0, so half of the 2-pixel stroke falls off the bitmap and the
  // other half covers row 0.
  s.c.DrawPath(open, 1);
  s.c.EndScene();
  EXPECT_TRUE(PixelNear(s.bmp, 50, 50, TAlphaColors::White));  // the hole
  EXPECT_TRUE(PixelNear(s.bmp, 50, 15, TAlphaColors::Black));
  EXPECT_TRUE(PixelNear(s.bmp, 4, 4, TAlphaColors::Black));
  EXPECT_TRUE(PixelNear(s.bmp, 10, 0, TAlphaColors::Red, 40));
  // Hit testing follows the same even-odd rule as filling and needs no open scene.
  EXPECT_TRUE(s.c.PtInPath(TPointF(50, 15), ring));
  EXPECT_FALSE(s.c.PtInPath(TPointF(50, 50), ring));
}

TEST(TCanvas, RestoreStateBringsBackBrushesAndMatrix) {
  Scene s;
  s.c.Fill().SetColor(TAlphaColors::Red);
  const int token = s.c.SaveState();
  s.c.Fill().SetColor(TAlphaColors::Blue);
  s.c.SetMatrix(TMatrix::CreateTranslation(10, 10));
  // Leaves a second saved state on the stack, so the restore by token has to unwind past it to the
  // outer one, not just take back the latest.
  s.c.SaveState();
  s.c.RestoreState(token);
  EXPECT_EQ(s.c.Fill().Color(), TAlphaColors::Red);
  EXPECT_TRUE(s.c.Matrix().IsIdentity());
}

TEST(TCanvas, BitmapAtHalfOpacity) {
  Scene s;
  TBitmap red(10, 10);
  red.Clear(TAlphaColors::Red);
  s.c.DrawBitmap(red, TRectF(0, 0, 10, 10), TRectF(0, 0, 50, 50), 0.5f);
  s.c.EndScene();
  // Half of red over white keeps red at 255 and brings green and blue to 127.5, hence 0x80 with a
  // little room for rounding.
  EXPECT_TRUE(PixelNear(s.bmp, 25, 25, 0xFFFF8080, 4));
  EXPECT_TRUE(PixelNear(s.bmp, 75, 75, TAlphaColors::White, 0));
}

TEST(TCanvas, DrawBitmapTakesTheSourceRectangle) {
  Scene s;
  TBitmap two(20, 10);
  two.Clear(TAlphaColors::Red);
  two.ClearRect(TRectF(10, 0, 20, 10), TAlphaColors::Lime);
  // Takes only the lime right half, enlarged tenfold. If the source rectangle were ignored, the
  // left of the target would be red.
  s.c.DrawBitmap(two, TRectF(10, 0, 20, 10), TRectF(0, 0, 100, 100), 1, true);
  s.c.EndScene();
  EXPECT_TRUE(PixelNear(s.bmp, 5, 5, TAlphaColors::Lime));
  EXPECT_TRUE(PixelNear(s.bmp, 95, 95, TAlphaColors::Lime));
}

TEST(TCanvas, MatrixMovesAndMultiplies) {
  Scene s;
  s.c.Fill().SetColor(TAlphaColors::Black);
  s.c.SetMatrix(TMatrix::CreateTranslation(50, 0));
  // The rectangle grows to 20 x 20 and then moves to x 50 to 70, so 55 is inside and 72 outside.
  // In the other order it would land at 100 to 120, off the bitmap.
  s.c.MultiplyMatrix(TMatrix::CreateScaling(2, 2));  // scale first, then the translation
  s.c.FillRect(TRectF(0, 0, 10, 10), 1);
  s.c.EndScene();
  EXPECT_TRUE(PixelNear(s.bmp, 55, 15, TAlphaColors::Black));
  EXPECT_TRUE(PixelNear(s.bmp, 72, 5, TAlphaColors::White));
  EXPECT_TRUE(PixelNear(s.bmp, 5, 5, TAlphaColors::White));
}

TEST(TCanvas, BitmapBrushStretchesOverTheShape) {
  Scene s;
  TBitmap pic(2, 1);
  pic.SetPixel(0, 0, TAlphaColors::Red);
  pic.SetPixel(1, 0, TAlphaColors::Blue);
  s.c.Fill().SetKind(TBrushKind::Bitmap);
  s.c.Fill().Bitmap().SetBitmap(pic);
  // Two pixels stretched over the ellipse's 100-pixel bounds put red left of x = 50 and blue right
  // of it. The probes at 20 and 80 stay away from the middle, where scaling may mix the two.
  s.c.Fill().Bitmap().SetWrapMode(TWrapMode::TileStretch);
  s.c.FillEllipse(TRectF(0, 0, 100, 100), 1);
  s.c.EndScene();
  EXPECT_TRUE(PixelNear(s.bmp, 20, 50, TAlphaColors::Red, 12));
  EXPECT_TRUE(PixelNear(s.bmp, 80, 50, TAlphaColors::Blue, 12));
  EXPECT_TRUE(PixelNear(s.bmp, 2, 2, TAlphaColors::White));
}

TEST(TCanvas, TextIsDrawnInsideItsAlignedRectangle) {
  Scene s;
  s.c.Fill().SetColor(TAlphaColors::Black);
  s.c.Font().SetSize(20);
  s.c.FillText(TRectF(0, 0, 100, 100), QStringLiteral("WWW"), false, 1, TTextAlign::Trailing, TTextAlign::Leading);
  s.c.EndScene();
  // Glyph shapes depend on the installed font, so the test counts dark pixels by region instead of
  // probing fixed points. Trailing puts the text to the right, leading at the top.
  int dark = 0, darkLeft = 0, darkBottom = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x)
      if (RedOf(s.bmp.Pixel(x, y)) < 128) {
        ++dark;
        if (x < 40) ++darkLeft;
        if (y > 40) ++darkBottom;
      }
  EXPECT_GT(dark, 30);
  EXPECT_EQ(darkLeft, 0);
  EXPECT_EQ(darkBottom, 0);
  EXPECT_GT(s.c.TextWidth(QStringLiteral("WWW")), s.c.TextWidth(QStringLiteral("W")));
}

TEST(TCanvas, WrappedTextTakesSeveralLines) {
  // Measuring needs no scene and does not depend on the bitmap's size; the 60-pixel width of the
  // given rectangle is what forces the breaks.
  TBitmap b(10, 10);
  TCanvas& c = b.Canvas();
  c.Font().SetSize(12);
  const TRectF one = c.MeasureText(TRectF(0, 0, 60, 500), QStringLiteral("aaa bbb ccc ddd eee"), false);
  const TRectF wrapped = c.MeasureText(TRectF(0, 0, 60, 500), QStringLiteral("aaa bbb ccc ddd eee"), true);
  // The factor 1.8 asks for at least about two lines while leaving room for line spacing that is
  // not an exact multiple.
  EXPECT_GT(wrapped.Height(), one.Height() * 1.8f);
}

TEST(TCanvas, ClearIgnoresClipAndMatrix) {
  Scene s;
  s.c.IntersectClipRect(TRectF(0, 0, 10, 10));
  s.c.SetMatrix(TMatrix::CreateScaling(0.1f, 0.1f));
  // Pixel (99, 99) lies outside the clip and outside the scaled-down area. The colour must also
  // replace the white: blending it over white would leave the pixel opaque.
  s.c.Clear(0x80FF0000);
  s.c.EndScene();
  EXPECT_TRUE(PixelNear(s.bmp, 99, 99, 0x80FF0000, 2));
}

TEST(TCanvas, SceneOnEmptyBitmapFails) {
  TBitmap empty;
  EXPECT_FALSE(empty.Canvas().BeginScene());
}

TEST(TCanvas, ResizingDuringASceneKeepsPaintingOnTheNewPixels) {
  TBitmap b(10, 10);
  ASSERT_TRUE(b.Canvas().BeginScene());
  // The resize happens while the scene is open, so painting has to move to the new pixels. The
  // probe at (35, 35) lies beyond the old 10 x 10 area.
  b.SetSize(40, 40);
  b.Canvas().Fill().SetColor(TAlphaColors::Lime);
  b.Canvas().FillRect(TRectF(0, 0, 40, 40), 1);
  b.Canvas().EndScene();
  EXPECT_TRUE(PixelNear(b, 35, 35, TAlphaColors::Lime));
}

TEST(TCanvas, ExternalPainterKeepsItsTransform) {
  QImage img(100, 100, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::white);
  QPainter p(&img);
  // Set before the canvas wraps the painter, so it acts as the base under the canvas's own matrix:
  // the rectangle at (0, 0) appears at (50, 50).
  p.translate(50, 50);
  TCanvas c(&p);
  ASSERT_TRUE(c.BeginScene());
  c.Fill().SetColor(TAlphaColors::Black);
  c.FillRect(TRectF(0, 0, 10, 10), 1);
  c.EndScene();
  // The painter has to be finished before the image it draws on is handed over and read.
  p.end();
  TBitmap b(img);
  EXPECT_TRUE(PixelNear(b, 55, 55, TAlphaColors::Black));
  EXPECT_TRUE(PixelNear(b, 5, 5, TAlphaColors::White));
}

TEST(TBrush, ChangeEventsAndAssign) {
  TStrokeBrush a;
  int changes = 0;
  a.OnChanged = [&] { ++changes; };
  a.SetColor(TAlphaColors::Red);
  a.SetColor(TAlphaColors::Red);  // no change, no event
  a.SetThickness(3);
  a.Gradient().SetColor(TAlphaColors::Blue);
  // One event each for the colour, the thickness and the colour inside the gradient; the repeated
  // red adds none.
  EXPECT_EQ(changes, 3);
  TStrokeBrush b;
  b.SetCustomDash({2, 1}, 0.5f);
  b.SetCap(TStrokeCap::Round);
  a.Assign(b);
  EXPECT_EQ(a.Dash(), TStrokeDash::Custom);
  EXPECT_EQ(a.DashArray(), (std::vector<float>{2, 1}));
  EXPECT_EQ(a.Cap(), TStrokeCap::Round);
  // Assign overwrites the thickness of 3 with the 1 that b still has from its construction.
  EXPECT_EQ(a.Thickness(), 1.f);
  // Only asks that Assign reports at all; this test does not fix how many events it raises.
  EXPECT_GE(changes, 4);
}

// A brush makes its gradient and picture only when asked for them; copies between brushes that made them
// and brushes that did not give what copies of whole brushes would, and what a caller holds stays valid.
TEST(TBrush, GradientAndPictureMadeOnDemandCopyAsWhole) {
  TBitmap picture(4, 3);
  picture.Clear(TAlphaColors::Red);
  // from and to are bit masks: bit 1 means that the gradient was made beforehand, bit 2 the
  // picture. All 16 pairs run; from 2 and to 1, for example, copies a brush with only a picture
  // onto one with only a gradient.
  for (int from = 0; from < 4; ++from) {
    for (int to = 0; to < 4; ++to) {
      TBrush source(TBrushKind::Gradient), target(TBrushKind::Bitmap);
      if (from & 1) source.Gradient().SetColor(TAlphaColors::Blue);
      if (from & 2) source.Bitmap().SetBitmap(picture);
      const TGradient* held = nullptr;
      if (to & 1) {
        target.Gradient().SetColor1(TAlphaColors::Lime);
        // Assign has to copy into this gradient, not put a new one in its place, or a pointer held
        // by a caller would dangle.
        held = &target.Gradient();
      }
      if (to & 2) target.Bitmap().SetWrapMode(TWrapMode::TileStretch);
      int changes = 0;
      // Attached after the setup, so that only Assign is counted. It has to report once as a
      // whole, however many of its parts change.
      target.OnChanged = [&] { ++changes; };
      target.Assign(source);
      SCOPED_TRACE(testing::Message() << "source " << from << ", target " << to);
      EXPECT_EQ(changes, 1);
      // If the source never made a gradient, this call makes its default one, and a target that
      // had set lime must have gone back to that default.
      EXPECT_TRUE(target.Gradient().Equals(source.Gradient()));
      if (held) {
        EXPECT_EQ(held, &target.Gradient());
      }
      EXPECT_EQ(target.Bitmap().WrapMode(), source.Bitmap().WrapMode());
      EXPECT_EQ(target.Bitmap().Bitmap().Width(), (from & 2) ? 4 : 0);
      EXPECT_EQ(target.IsNone(), source.IsNone());
    }
  }
  // A gradient first asked for through a const brush still reports its changes.
  TBrush b(TBrushKind::Gradient);
  int changes = 0;
  b.OnChanged = [&] { ++changes; };
  EXPECT_FALSE(static_cast<const TBrush&>(b).IsNone());
  // The reference obtained through the const brush must be the very object that the non-const call
  // returns, or the colour set below would not show in it.
  const TGradient& seen = static_cast<const TBrush&>(b).Gradient();
  b.Gradient().SetColor(TAlphaColors::Blue);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(seen.Color(), TAlphaColors::Blue);
  EXPECT_TRUE(TBrush(TBrushKind::Bitmap).IsNone());
}

// A gradient line set on a brush without a gradient reports and ends up as setting it on the gradient would,
// and goes with the brush when it is copied before the gradient is made.
TEST(TBrush, GradientLineKeptUntilTheGradientIsMade) {
  struct Case {
    bool madeBefore;
    TPointF start, stop;
  };
  const Case cases[] = {
      {false, {0, 0}, {1, 0}}, {true, {0, 0}, {1, 0}}, {false, {0, 0}, {0, 1}},
      {true, {0, 0}, {0, 1}},  {false, {1, 1}, {0, 0}}, {true, {0.5f, 0}, {0.5f, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "made " << c.madeBefore << ", stop " << c.stop.X << "," << c.stop.Y);
    // Both brushes get the same line, one through its gradient and one through SetGradientLine,
    // and must end up alike.
    TBrush viaGradient(TBrushKind::Gradient), viaLine(TBrushKind::Gradient);
    int gradientChanges = 0, lineChanges = 0;
    viaGradient.OnChanged = [&] { ++gradientChanges; };
    viaLine.OnChanged = [&] { ++lineChanges; };
    if (c.madeBefore) (void)viaLine.Gradient();
    viaGradient.Gradient().SetStartPosition(c.start);
    viaGradient.Gradient().SetStopPosition(c.stop);
    viaLine.SetGradientLine(c.start, c.stop);
    // The number of events is not fixed here, since a position that is already set raises none;
    // the two routes only have to agree.
    EXPECT_EQ(lineChanges, gradientChanges);
    // The line goes with a copy to a brush without a gradient and to one that made its own.
    TBrush fresh, made;
    const TGradient* held = &made.Gradient();
    // Both copies are taken before viaLine.Gradient() is first called below. That call makes the
    // gradient, and the case of a line still waiting for one would go untested.
    fresh.Assign(viaLine);
    made.Assign(viaLine);
    EXPECT_TRUE(viaLine.Gradient().Equals(viaGradient.Gradient()));
    EXPECT_TRUE(fresh.Gradient().Equals(viaGradient.Gradient()));
    EXPECT_TRUE(made.Gradient().Equals(viaGradient.Gradient()));
    EXPECT_EQ(held, &made.Gradient());
    // Setting it again changes nothing and reports nothing.
    viaLine.SetGradientLine(c.start, c.stop);
    EXPECT_EQ(lineChanges, gradientChanges);
  }
}

// Gradients and colour animations blend by one rule: per channel, halves to even.
TEST(TGradient, BlendsColoursAsColourAnimationsDo) {
  struct Case { TAlphaColor from, to; float t; };
  const Case cases[] = {
      {0xFF000000, 0xFF010101, 0.5f},  // 0.5 goes to 0
      {0xFF000000, 0xFF030303, 0.5f},  // 1.5 goes to 2
      {0x00000000, 0xFFFFFFFF, 0.5f},  // 127.5 goes to 128
      {0xFF102030, 0x80FFFFFF, 0.3f},
  };
  for (const auto& c : cases) {
    TGradient g;
    g.SetPoints({{c.from, 0}, {c.to, 1}});
    // In the last case red goes from 16 to 255 at 0.3, giving 87.7 and so 88, and alpha from 255
    // to 128, giving 216.9 and so 217.
    EXPECT_EQ(g.InterpolateColor(c.t), InterpolateColor(c.from, c.to, c.t)) << std::hex << c.from << " " << c.to;
  }
  TGradient g;
  g.SetPoints({{0xFF000000, 0}, {0xFF010101, 1}});
  // Pins the result itself: the loop above would also pass if both functions rounded in the same
  // different way.
  EXPECT_EQ(g.InterpolateColor(0.5f), 0xFF000000u);
}

TEST(TGradient, InterpolatesBetweenPoints) {
  TGradient g;
  g.SetPoints({{0xFF000000, 0}, {0xFFFF0000, 0.5f}, {0xFFFFFFFF, 1}});
  // A quarter of the way along the whole gradient is halfway between the first two points: red
  // 127.5, which goes to 128, or 0x80. Offsets outside 0 to 1 take the nearest end colour.
  EXPECT_EQ(g.InterpolateColor(0.25f), 0xFF800000u);
  EXPECT_EQ(g.InterpolateColor(-1), 0xFF000000u);
  EXPECT_EQ(g.InterpolateColor(2), 0xFFFFFFFFu);
}

namespace {

// A dashed rectangle's outline stroked under a clip, through DrawRect or as a path of its own (which Qt
// dashes whole), at a zoom and with the dash starting where the outline's phase puts it.
QImage DashedOutline(const QRectF& clip, bool asRectangle, float zoom, TStrokeDash dash, float thickness) {
  TBitmap bmp(240, 180);
  bmp.Clear(0xFFFFFFFF);
  TCanvas& c = bmp.Canvas();
  {
    // The inner block ends the scene before the picture is copied out below.
    TSceneScope scene(c);
    // Set before the matrix, so the clip is in bitmap pixels and does not scale with the zoom.
    c.Painter()->setClipRect(clip);
    // The fractional offsets let edges fall between pixels, so differences in antialiasing show up
    // too. At zoom 2 the left edge lies at 10.5 * 2 + 3.25 = 24.25.
    c.SetMatrix(TMatrix::CreateScaling(zoom, zoom) * TMatrix::CreateTranslation(3.25f, -2.5f));
    c.Stroke().SetKind(TBrushKind::Solid);
    c.Stroke().SetColor(0xFF2060C0);
    c.Stroke().SetDash(dash);
    c.Stroke().SetThickness(thickness);
    // Dividing by the zoom keeps the drawn rectangle at 190 x 150 pixels, so it fits the bitmap at
    // each zoom used.
    const TRectF r(10.5f, 8, 10.5f + 190 / zoom, 8 + 150 / zoom);
    if (asRectangle) {
      c.DrawRect(r, 0.8f);
    } else {
      TPathData path;
      path.AddRectangle(r, 0, 0, TCorners::None(), TCornerType::Round);
      c.DrawPath(path, 0.8f);
    }
  }
  // A deep copy, so the result owns its pixels once the local bitmap is gone.
  return bmp.Image().copy();
}

// How many pixels differ, and by how much at most in one channel.
QString Differences(const QImage& a, const QImage& b) {
  int count = 0, most = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      if (p == q) continue;
      ++count;
      most = std::max({most, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                       std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
    }
  return QStringLiteral("%1 pixels differ, by up to %2").arg(count).arg(most);
}

}  // namespace

TEST(TCanvas, ADashedRectangleUnderAClipLooksAsIfDashedWhole) {
  struct Case {
    const char* name;
    QRectF clip;
    float zoom;
    TStrokeDash dash;
  };
  // The clips decide which sides and dashes are visible. In the case that just reaches the inner
  // edge, the left side lies at 24.25 and the stroke is 4 pixels wide after zooming, so it ends at
  // 26.25 and a clip from 26 catches a quarter of a pixel.
  const Case cases[] = {
      {"a strip across top and bottom", QRectF(60, 0, 30, 180), 1, TStrokeDash::DashDot},
      {"a strip across the sides", QRectF(0, 70, 240, 12), 2, TStrokeDash::Dash},
      {"the top-left corner where the outline starts", QRectF(0, 0, 40, 30), 1, TStrokeDash::DashDot},
      {"the bottom-right corner", QRectF(170, 130, 70, 50), 0.5f, TStrokeDash::DashDotDot},
      {"a strip along the left edge", QRectF(0, 0, 20, 180), 1.5f, TStrokeDash::Dot},
      {"inside, touching no edge", QRectF(60, 50, 40, 40), 1, TStrokeDash::DashDot},
      {"inside, zoomed", QRectF(80, 60, 30, 30), 2, TStrokeDash::DashDot},
      {"inside, just reaching the stroke's inner edge", QRectF(26, 20, 10, 10), 2, TStrokeDash::Dash},
      {"around everything", QRectF(-10, -10, 260, 200), 1, TStrokeDash::DashDot},
      {"a sliver at the right edge", QRectF(190, 0, 6, 180), 3, TStrokeDash::Dash},
  };
  for (const Case& c : cases) {
    const QImage shown = DashedOutline(c.clip, true, c.zoom, c.dash, 2);
    const QImage whole = DashedOutline(c.clip, false, c.zoom, c.dash, 2);
    // Equality is exact, without any allowance. The message, and with it the pixel count, is only
    // worked out when the check fails.
    EXPECT_TRUE(shown == whole) << c.name << ": " << Differences(shown, whole).toStdString();
  }
}
