#include "engine/model/canvas.h"

#include "engine/model/custom_shape.h"
#include "engine/model/object_classes.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/exception.h"
#include "support/pixel_probe.h"
#include "platform/string_list.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using TFillType = TVEKCustomShape::TFillType;

int CountOf(const QByteArray& haystack, const QByteArray& needle) {
  int n = 0;
  for (qsizetype at = haystack.indexOf(needle); at >= 0; at = haystack.indexOf(needle, at + 1)) ++n;
  return n;
}

// Width and height from the first PNG header in the bytes.
QSize FirstPngSize(const QByteArray& bytes) {
  const qsizetype at = bytes.indexOf("IHDR");
  if (at < 0) return QSize();
  const auto be32 = [&bytes](qsizetype p) {
    return int((uchar(bytes[p]) << 24) | (uchar(bytes[p + 1]) << 16) | (uchar(bytes[p + 2]) << 8) | uchar(bytes[p + 3]));
  };
  return QSize(be32(at + 4), be32(at + 8));
}

std::unique_ptr<TBitmap> Decode(const QByteArray& bytes) {
  TMemoryStream s(bytes);
  auto b = std::make_unique<TBitmap>();
  b->LoadFromStream(s);
  return b;
}

struct TOutputFixture : ::testing::Test {
  std::unique_ptr<TVEKCanvas> canvas = std::make_unique<TVEKCanvas>(nullptr);
  TOutputFixture() { canvas->SetSize(800, 600); }

  TVEKShape* Rect(float x, float y, float w, float h, TAlphaColor color, TControl* parent = nullptr) {
    auto* s = new TVEKShape(canvas.get());
    if (parent) s->SetParent(parent);
    s->SetBounds(x, y, w, h);
    s->SetFillType(TFillType::Color);
    s->SetFillColor(color);
    return s;
  }
  TVEKFrame* Frame(float x, float y, float w, float h) {
    auto* f = new TVEKFrame(canvas.get());
    f->SetBounds(x, y, w, h);
    f->SetIsFrame(true);
    return f;
  }
};

TEST_F(TOutputFixture, FrameRange_Should_BeOneStripUpTo8000PixelsElseOnePictureEach) {
  for (int i = 0; i < 10; ++i) Frame(float(i * 100), 0, 100, 50);
  struct Case {
    Integer last;
    int pictures;
    QSize firstSize;
  };
  const Case cases[] = {{7, 1, QSize(8000, 500)}, {9, 10, QSize(1000, 500)}};
  for (const Case& c : cases) {
    TStringList items;
    TMemoryStream out;
    EXPECT_TRUE(canvas->FetchFramesImages(0, c.last, 1000, 500, &items, out, false, QStringLiteral("x.png")));
    EXPECT_EQ(CountOf(out.Bytes(), "IEND"), c.pictures) << c.last;
    EXPECT_EQ(FirstPngSize(out.Bytes()), c.firstSize) << c.last;
    ASSERT_EQ(items.Count(), c.last + 1);
    EXPECT_EQ(items[0], canvas->Frames()[0]->Name());
    EXPECT_EQ(items.Objects(0), canvas->Frames()[0]);
  }
}

TEST_F(TOutputFixture, BackgroundColour_Should_StayTransparentOnlyInPng) {
  Rect(100, 100, 10, 10, 0xFF000000);
  struct Case {
    TAlphaColor background;
    const char* format;
    TAlphaColor corner;
  };
  const Case cases[] = {
      {0x00000000, "preview.png", 0x00000000}, {0x00000000, "preview.jpg", 0xFFFFFFFF},
      {0x00000000, "", 0xFFFFFFFF},            {0x80FF0000, "preview.png", 0x80FF0000},
  };
  for (const Case& c : cases) {
    canvas->SetBackgroundColor(c.background);
    TMemoryStream out;
    ASSERT_TRUE(canvas->FetchPreviewImage(-1, out, QLatin1String(c.format)));
    auto b = Decode(out.Bytes());
    EXPECT_EQ(b->Width(), 800);
    EXPECT_EQ(b->Height(), 600);
    EXPECT_TRUE(zbtest::PixelNear(*b, 0, 0, c.corner, 6)) << c.format;
  }
  TMemoryStream raw;
  TStringList items;
  canvas->SetBackgroundColor(0x00000000);
  ASSERT_TRUE(canvas->FetchFramesImages(-1, -1, 20, 10, &items, raw, true, QStringLiteral("a.png")));
  EXPECT_TRUE(raw.Bytes().startsWith("BM"));
  ASSERT_EQ(items.Count(), 1);
  EXPECT_TRUE(items[0].isEmpty());
  EXPECT_EQ(items.Objects(0), nullptr);
}

TEST_F(TOutputFixture, TurnedFrame_Should_ComeOutUpright) {
  TVEKFrame* f = Frame(200, 200, 200, 100);
  Rect(0, 0, 200, 50, 0xFFFF0000, f);
  Rect(0, 50, 200, 50, 0xFF00FF00, f);
  f->SetRotationAngle(30);
  canvas->SetBackgroundColor(0xFFFFFFFF);
  TMemoryStream out;
  ASSERT_TRUE(canvas->FetchPreviewImage(0, out, QStringLiteral("f.png")));
  auto b = Decode(out.Bytes());
  ASSERT_EQ(b->Width(), 200);
  ASSERT_EQ(b->Height(), 100);
  EXPECT_TRUE(zbtest::PixelNear(*b, 10, 10, 0xFFFF0000, 40));
  EXPECT_TRUE(zbtest::PixelNear(*b, 190, 10, 0xFFFF0000, 40));
  EXPECT_TRUE(zbtest::PixelNear(*b, 10, 90, 0xFF00FF00, 40));
  EXPECT_TRUE(zbtest::PixelNear(*b, 190, 90, 0xFF00FF00, 40));
  // The canvas is left as it was found.
  EXPECT_EQ(canvas->RotationAngle(), 0.0f);
  EXPECT_EQ(canvas->Scale(), TPointF(1, 1));
  EXPECT_EQ(canvas->Position(), TPointF(0, 0));
  EXPECT_FALSE(canvas->PaintingPreview());
  EXPECT_FALSE(canvas->InPaintTo());
}

TEST_F(TOutputFixture, Rendering_Should_DrawDimmedObjectsFullAndGiveTheirDimmingBack) {
  TVEKFrame* f = Frame(0, 0, 100, 100);
  TVEKShape* s = Rect(0, 0, 100, 100, 0xFF0000FF, f);
  s->SetEnabled(false);
  ASSERT_FLOAT_EQ(s->DisabledOpacity(), 0.2f);
  TMemoryStream out;
  ASSERT_TRUE(canvas->FetchPreviewImage(0, out, QStringLiteral("p.png")));
  auto b = Decode(out.Bytes());
  EXPECT_TRUE(zbtest::PixelNear(*b, 50, 50, 0xFF0000FF, 6));
  EXPECT_FLOAT_EQ(s->DisabledOpacity(), 0.2f);
  EXPECT_FLOAT_EQ(f->DisabledOpacity(), 0.2f);
}

TEST_F(TOutputFixture, DamagedRequests_Should_FailWithoutOutputOrChange) {
  Frame(0, 0, 100, 100);
  TStringList items;
  TMemoryStream out;
  EXPECT_THROW(canvas->FetchFramesImages(0, 3, 100, 100, &items, out, false, QString()), EListError);
  EXPECT_FALSE(canvas->FetchFramesImages(0, 0, 0, 100, &items, out, false, QString()));
  EXPECT_FALSE(canvas->FetchFramesImages(0, 0, 100, 1 << 20, &items, out, false, QString()));
  EXPECT_FALSE(canvas->FetchFramesImages(0, -2, 100, 100, &items, out, false, QString()));
  EXPECT_EQ(out.Size(), 0);
  EXPECT_EQ(items.Count(), 0);
  EXPECT_FALSE(canvas->PaintingPreview());
  EXPECT_FALSE(canvas->AlignDisabled());
}

TEST_F(TOutputFixture, SelectedObjects_Should_FillOnePictureAsLargeAsTheirArea) {
  TVEKShape* a = Rect(100, 100, 50, 40, 0xFFFF0000);
  TVEKShape* b = Rect(200, 150, 30, 30, 0xFF0000FF);
  Rect(0, 0, 800, 600, 0xFF00FF00)->SetIndex(0);  // beneath both, not chosen
  TMemoryStream out;
  ASSERT_TRUE(canvas->FetchSelectedObjects(800, 600, {a, b}, out, true, QStringLiteral("sel.png")));
  auto pic = Decode(out.Bytes());
  // From the first rectangle's top-left to the second's bottom-right (no stroke, so no room for one).
  EXPECT_EQ(pic->Width(), 130);
  EXPECT_EQ(pic->Height(), 80);
  EXPECT_TRUE(zbtest::PixelNear(*pic, 20, 20, 0xFFFF0000, 6));
  EXPECT_TRUE(zbtest::PixelNear(*pic, 115, 65, 0xFF0000FF, 6));
  EXPECT_EQ(AlphaOf(pic->Pixel(115, 10)), 0);
  EXPECT_EQ(a->Parent(), canvas.get());
  EXPECT_EQ(a->Position(), TPointF(100, 100));

  TMemoryStream none;
  EXPECT_TRUE(canvas->FetchSelectedObjects(800, 600, {}, none, false, QStringLiteral("sel.png")));
  EXPECT_EQ(none.Size(), 0);
}

TEST_F(TOutputFixture, CalcBackground_Should_BlendBetweenFollowingAndStayingFixed) {
  TPointF center(-1, -1);
  Single scale = -1;
  canvas->CalcBackground(TPointF(800, 600), TPointF(800, 600), TPointF(10, 10), 2, center, scale);
  EXPECT_EQ(center, TPointF(-1, -1));  // no background picture: untouched
  EXPECT_EQ(scale, -1.0f);

  canvas->BackgroundImage()->SetSize(2000, 1000);
  canvas->SetBackgroundMode(TVEKCanvas::TBackgroundMode::Fill);
  canvas->SetBackgroundSize(1);
  struct Case {
    Integer distance;
    TPointF viewport;
    TPointF canvasCenter;
    Single canvasScale;
    Single scale;
    TPointF center;
  };
  const Case cases[] = {
      // s = 0.6: the picture's height matches the canvas's.
      {100, {800, 600}, {300, 200}, 3, 0.6f, {1000, 500}},
      {100, {400, 600}, {300, 200}, 3, 0.3f, {1000, 500}},
      {0, {800, 600}, {300, 200}, 2, 1.2f, {1000 + 300 / 0.6f, 500 + 200 / 0.6f}},
      {50, {800, 600}, {60, 0}, 2, 0.9f, {1050, 500}},
  };
  for (const Case& c : cases) {
    canvas->SetBackgroundDistance(c.distance);
    canvas->CalcBackground(c.viewport, TPointF(800, 600), c.canvasCenter, c.canvasScale, center, scale);
    EXPECT_NEAR(scale, c.scale, 1e-4) << c.distance;
    EXPECT_NEAR(center.X, c.center.X, 1e-2) << c.distance;
    EXPECT_NEAR(center.Y, c.center.Y, 1e-2) << c.distance;
  }
  canvas->SetBackgroundMode(TVEKCanvas::TBackgroundMode::Tile);
  canvas->SetBackgroundSize(2);
  canvas->SetBackgroundDistance(100);
  canvas->CalcBackground(TPointF(800, 600), TPointF(800, 600), TPointF(0, 0), 1, center, scale);
  EXPECT_NEAR(scale, 1, 1e-5);
  EXPECT_EQ(center, TPointF(800, 600));
}

TEST_F(TOutputFixture, TileBackground_Should_BePaintedWithoutATileFromTheView) {
  canvas->SetSize(40, 40);
  canvas->SetBackgroundColor(0xFFFFFFFF);
  canvas->BackgroundImage()->SetSize(10, 10);
  canvas->BackgroundImage()->Clear(0xFFFF0000);
  canvas->SetBackgroundMode(TVEKCanvas::TBackgroundMode::Tile);
  canvas->SetBackgroundSize(1);
  ASSERT_EQ(canvas->TileBackgroundImage(), nullptr);
  TBitmap b(40, 40);
  b.Clear(0);
  ASSERT_TRUE(b.Canvas().BeginScene());
  TPointF center;
  Single scale = 1;
  canvas->CalcBackground(TPointF(40, 40), TPointF(40, 40), TPointF(0, 0), 1, center, scale);
  canvas->PaintBackground(&b.Canvas(), TRectF(0, 0, 40, 40), 1, scale, 0, center);
  b.Canvas().EndScene();
  EXPECT_TRUE(zbtest::PixelNear(b, 5, 5, 0xFFFF0000, 6));
  EXPECT_TRUE(zbtest::PixelNear(b, 35, 35, 0xFFFF0000, 6));
}

TEST_F(TOutputFixture, EffectFill_Should_ShowInRenderingsWithoutALiveView) {
  TVEKFrame* f = Frame(0, 0, 200, 100);
  Rect(0, 0, 200, 100, 0xFFFF0000, f);
  auto* glass = new TVEKShape(canvas.get());
  glass->SetParent(f);
  glass->SetBounds(50, 25, 100, 50);
  glass->SetFillType(TFillType::EffectPixelate);
  TMemoryStream out;
  ASSERT_TRUE(canvas->FetchPreviewImage(0, out, QStringLiteral("e.png")));
  auto b = Decode(out.Bytes());
  EXPECT_TRUE(zbtest::PixelNear(*b, 100, 50, 0xFFFF0000, 20));
}

}  // namespace
