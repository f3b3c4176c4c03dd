#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/control.h"
#include "platform/filters.h"
#include "platform/shadow_effect.h"

#include "support/pixel_probe.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <functional>
#include <memory>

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

namespace {

// A shadow that counts the pictures it makes.
class TCountingShadow : public TShadowEffect {
 public:
  void ProcessEffect(TCanvas* canvas, TBitmap& bitmap, float data) override {
    ++Made;
    TShadowEffect::ProcessEffect(canvas, bitmap, data);
  }
  int Made = 0;
};

// A box whose colour can change, repainting as every control does.
class TRecolourableBox : public TBox {
 public:
  using TBox::TBox;
  void SetColour(TAlphaColor c) {
    FColour = c;
    Repaint();
  }
  void Paint(const TPaintContext& context) override {
    TCanvas* c = context.Canvas;
    c->Fill().SetKind(TBrushKind::Solid);
    c->Fill().SetColor(FColour);
    c->FillRect(LocalRect(), context.Opacity);
  }

 private:
  TAlphaColor FColour = TAlphaColors::Red;
};

// The live view: a host whose canvas the tree paints on, with a shadowed box, a plain one beside it and a
// child inside the shadowed one.
struct TLiveStage : IScene {
  TControl root;
  TRecolourableBox* box = new TRecolourableBox(TAlphaColors::Red);
  TBox* inner = new TBox(TAlphaColors::Yellow);
  TBox* other = new TBox(TAlphaColors::Lime);
  TCountingShadow* shadow = new TCountingShadow();
  TCanvas* painting = nullptr;
  TLiveStage() {
    root.SetScene(this);
    root.SetBounds(0, 0, 160, 120);
    box->SetBounds(30, 30, 50, 30);
    box->SetParent(&root);
    inner->SetBounds(5, 5, 10, 10);
    inner->SetParent(box);
    other->SetBounds(100, 70, 30, 30);
    other->SetParent(&root);
    shadow->SetDirection(45);
    shadow->SetDistance(8);
    shadow->SetSoftness(0.2f);
    shadow->SetOpacity(0.8f);
    shadow->SetParent(box);
  }
  ~TLiveStage() override {
    root.DeleteChildren();
    root.SetScene(nullptr);
  }
  TCanvas* GetSceneCanvas() override { return painting; }
  void AddUpdateRect(const TRectF&) override {}
  QImage Paint() {
    TBitmap out(160, 120);
    out.Clear(TAlphaColors::White);
    TSceneScope scene(out.Canvas());
    EXPECT_TRUE(scene);
    painting = &out.Canvas();
    root.PaintInternal();
    painting = nullptr;
    return out.Image().copy();
  }
};

}  // namespace

// The live view keeps a shadow's picture while nothing it shows changed, and paints exactly what a fresh
// tree paints, after each kind of change: of the control, of a child, of the shadow, of the zoom, of the
// opacity, and of something else entirely (which keeps the picture).
TEST(TShadowEffect, LiveView_Should_ReuseTheShadowUntilItsControlChanges) {
  struct Case {
    const char* change;
    std::function<void(TLiveStage&)> apply;
    bool madeAgain;
  };
  const Case cases[] = {
      {"nothing", [](TLiveStage&) {}, false},
      {"another control moves", [](TLiveStage& s) { s.other->SetPosition(TPointF(90, 80)); }, false},
      {"the control moves", [](TLiveStage& s) { s.box->SetPosition(TPointF(20, 40)); }, true},
      {"its colour", [](TLiveStage& s) { s.box->SetColour(TAlphaColors::Blue); }, true},
      {"its size", [](TLiveStage& s) { s.box->SetSize(60, 20); }, true},
      {"a child", [](TLiveStage& s) { s.inner->SetPosition(TPointF(30, 10)); }, true},
      {"the shadow", [](TLiveStage& s) { s.shadow->SetDistance(3); }, true},
      {"the shadow colour", [](TLiveStage& s) { s.shadow->SetShadowColor(TAlphaColors::Red); }, true},
      {"the zoom", [](TLiveStage& s) { s.root.SetScale(TPointF(1.5f, 1.5f)); }, true},
      {"the opacity", [](TLiveStage& s) { s.root.SetOpacity(0.5f); }, true},
  };
  for (const Case& c : cases) {
    TLiveStage kept;
    const QImage before = kept.Paint();
    EXPECT_TRUE(before == kept.Paint()) << c.change;
    ASSERT_EQ(kept.shadow->Made, 1) << c.change;
    c.apply(kept);
    const QImage after = kept.Paint();
    EXPECT_EQ(kept.shadow->Made, c.madeAgain ? 2 : 1) << c.change;
    TLiveStage fresh;
    c.apply(fresh);
    EXPECT_TRUE(after == fresh.Paint()) << c.change;
  }
}

// Pictures and previews render afresh every time: only the live view keeps shadows.
TEST(TShadowEffect, PaintTo_Should_RenderTheShadowEveryTime) {
  TLiveStage stage;
  TBitmap out(160, 120);
  stage.root.PaintTo(&out.Canvas(), TRectF(0, 0, 160, 120));
  stage.root.PaintTo(&out.Canvas(), TRectF(0, 0, 160, 120));
  EXPECT_EQ(stage.shadow->Made, 2);
}

// The pictures kept go with their control, whether it goes alone or with its whole tree, and a tree made
// afterwards (perhaps where the old one lay in memory) renders its shadow afresh.
TEST(TShadowEffect, FreedControl_Should_LeaveNoPictureBehind) {
  struct Case {
    const char* teardown;
    std::function<void(std::unique_ptr<TLiveStage>&)> apply;
  };
  const Case cases[] = {
      {"the control alone", [](std::unique_ptr<TLiveStage>& s) { delete s->box; }},
      {"the whole tree", [](std::unique_ptr<TLiveStage>& s) { s.reset(); }},
  };
  for (const Case& c : cases) {
    const int before = TControl::KeptEffectPictureCount();
    auto stage = std::make_unique<TLiveStage>();
    stage->Paint();
    ASSERT_EQ(TControl::KeptEffectPictureCount(), before + 1) << c.teardown;
    c.apply(stage);
    EXPECT_EQ(TControl::KeptEffectPictureCount(), before) << c.teardown;
    stage.reset();
    TLiveStage again;
    again.Paint();
    EXPECT_EQ(again.shadow->Made, 1) << c.teardown;
    EXPECT_EQ(TControl::KeptEffectPictureCount(), before + 1) << c.teardown;
  }
}
