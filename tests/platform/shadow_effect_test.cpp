#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/control.h"
#include "platform/filters.h"
#include "platform/shadow_effect.h"

#include "support/pixel_probe.h"

#include <gtest/gtest.h>

#include <cmath>

using zbtest::PixelNear;

namespace {

// A control that fills its local rectangle in one colour.
class TBox : public TControl {
 public:
  explicit TBox(TAlphaColor colour) : FColour(colour) {}
  void Paint(const TPaintContext&) override {
    TCanvas* c = Canvas();
    c->Fill().SetKind(TBrushKind::Solid);
    c->Fill().SetColor(FColour);
    c->FillRect(LocalRect(), 1);
  }

 private:
  TAlphaColor FColour;
};

// A 100 x 100 white picture with a 40 x 20 box at (30, 30) painted through the control pipeline.
struct Stage {
  TControl root;
  TBox* box = new TBox(TAlphaColors::Red);
  TBitmap out{100, 100};
  Stage() {
    root.SetBounds(0, 0, 100, 100);
    box->SetBounds(30, 30, 40, 20);
    box->SetParent(&root);
    out.Clear(TAlphaColors::White);
  }
  void Paint() { root.PaintTo(&out.Canvas(), TRectF(0, 0, 100, 100)); }
};

}  // namespace

TEST(TShadowEffect, OffsetFollowsTheDirection) {
  TShadowEffect s;
  s.SetDistance(10);
  struct Case {
    float direction, x, y;
  };
  for (const Case& c : {Case{0, 10, 0}, Case{90, 0, 10}, Case{180, -10, 0}, Case{-90, 0, -10}}) {
    s.SetDirection(c.direction);
    EXPECT_NEAR(s.GetOffset().X, c.x, 1e-4) << c.direction;
    EXPECT_NEAR(s.GetOffset().Y, c.y, 1e-4) << c.direction;
  }
  s.SetDirection(90);
  s.SetSoftness(0.3f);
  const TRectF r = s.GetRect(TRectF(0, 0, 40, 20));
  EXPECT_FLOAT_EQ(r.Left, -s.BlurExtent());
  EXPECT_FLOAT_EQ(r.Top, 10 - s.BlurExtent());
  EXPECT_FLOAT_EQ(r.Bottom, 30 + s.BlurExtent());
}

TEST(TShadowEffect, CastBelowAControlAtDirectionNinety) {
  Stage st;
  auto* shadow = new TShadowEffect();
  shadow->SetDirection(90);
  shadow->SetDistance(10);
  shadow->SetSoftness(0.1f);  // sigma 1
  shadow->SetOpacity(1);
  shadow->SetShadowColor(TAlphaColors::Blue);
  shadow->SetParent(st.box);
  st.Paint();
  EXPECT_TRUE(PixelNear(st.out, 50, 40, TAlphaColors::Red));     // the box itself on top
  EXPECT_TRUE(PixelNear(st.out, 50, 56, TAlphaColors::Blue, 12)); // below it: the shadow
  EXPECT_TRUE(PixelNear(st.out, 50, 25, TAlphaColors::White, 4)); // nothing above
  EXPECT_TRUE(PixelNear(st.out, 50, 66, TAlphaColors::White, 4)); // ends 10 below the box
  EXPECT_TRUE(PixelNear(st.out, 20, 45, TAlphaColors::White, 4)); // nothing beside
}

TEST(TShadowEffect, ShadowComesFromTheChildrenToo) {
  TControl root;
  root.SetBounds(0, 0, 100, 100);
  auto* holder = new TControl();  // paints nothing itself
  holder->SetBounds(20, 20, 60, 60);
  holder->SetParent(&root);
  auto* child = new TBox(TAlphaColors::Lime);
  child->SetBounds(0, 0, 10, 30);
  child->SetParent(holder);
  auto* shadow = new TShadowEffect();
  shadow->SetDirection(0);
  shadow->SetDistance(15);
  shadow->SetSoftness(0.05f);
  shadow->SetOpacity(1);
  shadow->SetParent(holder);
  TBitmap out(100, 100);
  out.Clear(TAlphaColors::White);
  root.PaintTo(&out.Canvas(), TRectF(0, 0, 100, 100));
  // Child at x 20..30, y 20..50; its shadow at x 35..45.
  EXPECT_TRUE(PixelNear(out, 25, 35, TAlphaColors::Lime));
  EXPECT_TRUE(PixelNear(out, 40, 35, TAlphaColors::Black, 16));
  EXPECT_TRUE(PixelNear(out, 40, 60, TAlphaColors::White, 4));
}

TEST(TShadowEffect, SoftShadowFadesAndKeepsOpacity) {
  TBitmap b(60, 60);
  b.ClearRect(TRectF(20, 20, 40, 40), TAlphaColors::Red);
  TShadowEffect s;
  s.SetSoftness(0.3f);  // sigma 3
  s.SetOpacity(0.5f);
  s.ProcessEffect(nullptr, b, 1);
  EXPECT_TRUE(PixelNear(b, 30, 30, 0x80000000, 3));       // the inside at half opacity
  const int edge = AlphaOf(b.Pixel(20, 30));              // on the content's edge: about half of that
  EXPECT_NEAR(edge, 64, 8);
  EXPECT_GT(AlphaOf(b.Pixel(16, 30)), 0);                 // the blur reaches out
  EXPECT_EQ(AlphaOf(b.Pixel(2, 30)), 0);
  // At render scale 2 the same softness covers twice the pixels.
  TBitmap b2(120, 120);
  b2.ClearRect(TRectF(40, 40, 80, 80), TAlphaColors::Red);
  s.ProcessEffect(nullptr, b2, 2);
  EXPECT_NEAR(AlphaOf(b2.Pixel(32, 60)), AlphaOf(b.Pixel(16, 30)), 3);
}

TEST(TFilterEffect, AsAControlEffectReplacesThePainting) {
  Stage st;
  auto* inv = new TInvertEffect();
  inv->SetParent(st.box);
  st.Paint();
  EXPECT_TRUE(PixelNear(st.out, 50, 40, 0xFF00FFFF));  // red inverted
  EXPECT_TRUE(PixelNear(st.out, 5, 5, TAlphaColors::White, 0));
}
