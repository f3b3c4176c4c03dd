#include "platform/shapes.h"

#include "platform/canvas.h"
#include "platform/image_control.h"
#include "platform/layout.h"

#include "support/pixel_probe.h"

#include <gtest/gtest.h>

#include <memory>

using zbtest::PixelNear;

namespace {

constexpr TAlphaColor kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kClear = 0x00000000;

// Paints one control of 100 x 60 into a transparent bitmap of the same size.
std::unique_ptr<TBitmap> Render(TControl& shape) {
  TLayout root;
  root.SetSize(100, 60);
  shape.SetParent(&root);
  shape.SetBounds(0, 0, 100, 60);
  auto bitmap = std::make_unique<TBitmap>(100, 60);
  bitmap->Clear(kClear);
  root.PaintTo(&bitmap->Canvas(), TRectF(0, 0, 100, 60));
  shape.SetParent(nullptr);
  return bitmap;
}

template <typename T>
std::unique_ptr<T> Filled() {
  auto shape = std::make_unique<T>();
  shape->Fill().SetColor(kRed);
  shape->Stroke().SetColor(kBlue);
  shape->Stroke().SetThickness(4);
  return shape;
}

}  // namespace

TEST(Shapes, RectangleFillsInsideItsOutline) {
  auto r = Filled<TRectangle>();
  auto b = Render(*r);
  EXPECT_TRUE(PixelNear(*b, 50, 30, kRed));
  EXPECT_TRUE(PixelNear(*b, 1, 30, kBlue));   // the outline runs inside the control
  EXPECT_TRUE(PixelNear(*b, 50, 58, kBlue));
  r->SetXRadius(20);
  r->SetYRadius(20);
  b = Render(*r);
  EXPECT_TRUE(PixelNear(*b, 1, 1, kClear));  // a rounded corner leaves its corner out
}

TEST(Shapes, EllipseCircleAndPie) {
  auto e = Filled<TEllipse>();
  auto b = Render(*e);
  EXPECT_TRUE(PixelNear(*b, 50, 30, kRed));
  EXPECT_TRUE(PixelNear(*b, 3, 3, kClear));
  EXPECT_TRUE(PixelNear(*b, 10, 30, kRed));  // the ellipse spans the width

  auto c = Filled<TCircle>();
  b = Render(*c);
  EXPECT_TRUE(PixelNear(*b, 50, 30, kRed));
  EXPECT_TRUE(PixelNear(*b, 10, 30, kClear));  // a circle 60 across in the middle of 100

  // From 0 (right) to -90 (up): the upper right quarter.
  auto p = Filled<TPie>();
  p->Stroke().SetKind(TBrushKind::None);
  b = Render(*p);
  EXPECT_TRUE(PixelNear(*b, 70, 15, kRed));
  EXPECT_TRUE(PixelNear(*b, 30, 15, kClear));
  EXPECT_TRUE(PixelNear(*b, 70, 45, kClear));
}

TEST(Shapes, LineRunsCornerToCornerOrAlongAnEdge) {
  auto l = Filled<TLine>();
  auto b = Render(*l);
  EXPECT_TRUE(PixelNear(*b, 50, 30, kBlue));
  EXPECT_TRUE(PixelNear(*b, 50, 5, kClear));
  l->SetLineType(TLineType::Bottom);
  b = Render(*l);
  EXPECT_TRUE(PixelNear(*b, 50, 58, kBlue));
  EXPECT_TRUE(PixelNear(*b, 50, 30, kClear));
}

TEST(Shapes, GeometryWithoutAParentPaintsNowhere) {
  // The model's path shapes keep their outline in an unparented shape; it has no canvas to paint on.
  auto r = Filled<TRectangle>();
  r->SetSize(100, 60);
  EXPECT_EQ(r->Canvas(), nullptr);
  r->PaintInternal();
}

TEST(Panel, FillsItsArea) {
  TPanel panel;
  panel.SetColor(kBlue);
  auto b = Render(panel);
  EXPECT_TRUE(PixelNear(*b, 0, 0, kBlue));
  EXPECT_TRUE(PixelNear(*b, 99, 59, kBlue));
}

TEST(Image, WrapModesPlaceThePicture) {
  using W = TImageWrapMode;
  struct Case {
    W mode;
    TRectF expected;  // in a 100 x 60 control, of a 40 x 20 picture
  };
  const Case cases[] = {
      {W::Original, {0, 0, 40, 20}}, {W::Fit, {0, 5, 100, 55}},      {W::Stretch, {0, 0, 100, 60}},
      {W::Center, {30, 20, 70, 40}}, {W::Place, {30, 20, 70, 40}}, {W::Tile, {0, 0, 40, 20}},
  };
  for (const auto& c : cases) {
    TImage image;
    image.SetBounds(0, 0, 100, 60);
    TBitmap picture(40, 20);
    picture.Clear(kRed);
    image.SetBitmap(picture);
    image.SetWrapMode(c.mode);
    EXPECT_EQ(image.PictureRect(), c.expected) << int(c.mode);
  }
  TImage tiled;
  TBitmap picture(40, 20);
  picture.Clear(kRed);
  tiled.SetBitmap(picture);
  tiled.SetWrapMode(W::Tile);
  auto b = Render(tiled);
  EXPECT_TRUE(PixelNear(*b, 95, 55, kRed));  // the tiles cover the whole control
}
