/*
 * Takes image objects through loading, size reduction, cropping, effects, flipping, skewing and
 * painting on a real canvas. An image keeps encoded bytes, registered by name on the canvas, and a
 * working bitmap that is rebuilt from them with crop, effects and clip outline applied. Many tests
 * therefore change a setting, call the matching update or rebuild, and then probe single pixels.
 * Crop and effect regions are given in pixels of the uncropped picture, while the bitmap's own
 * coordinates start at the crop's corner. Skew offsets are percentages of the object's size,
 * measured inwards from each corner.
 */
#include "engine/model/image.h"

#include "engine/model/canvas.h"
#include "engine/model/frame.h"
#include "engine/model/text_shape.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/exception.h"
#include "platform/shapes.h"
#include "platform/stream.h"
#include "support/failing_stream.h"
#include "support/live_paint.h"
#include "support/pixel_probe.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

using Kind = TVEKImageEffect::TEffectKind;

// A failed encoding is reported with its format, but the test goes on with whatever bytes there
// are.
QByteArray Encode(const QImage& image, const char* format = "png") {
  QByteArray bytes;
  EXPECT_TRUE(TBitmapCodecManager::EncodeImage(image, QLatin1String(format), bytes)) << format;
  return bytes;
}

QImage Solid(int w, int h, QRgb color) {
  QImage image(w, h, QImage::Format_ARGB32);
  image.fill(color);
  return image;
}

// Vertical stripes two pixels wide, black and white: a blur turns them grey.
QImage Stripes(int w, int h) {
  QImage image(w, h, QImage::Format_ARGB32);
  // Columns 0 and 1 are black, 2 and 3 white, and so on.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.setPixel(x, y, (x / 2) % 2 ? 0xFFFFFFFF : 0xFF000000);
  return image;
}

// Grey, not one of the two stripe colours.
bool IsBlurred(TAlphaColor c) { return RedOf(c) > 40 && RedOf(c) < 215; }
// The two checks leave gaps at 10 to 40 and 215 to 245, so a slightly changed pixel passes
// neither. Reading red alone is enough for greys.
bool IsSharp(TAlphaColor c) { return RedOf(c) < 10 || RedOf(c) > 245; }

// Gives each test its own canvas of 400 x 300, and with it an empty image registry.
struct TImageFixture : ::testing::Test {
  std::unique_ptr<TVEKCanvas> canvas = std::make_unique<TVEKCanvas>(nullptr);
  TImageFixture() { canvas->SetSize(400, 300); }

  // Without a parent argument SetParent is not called; the painting tests rely on such an image
  // still showing on the canvas.
  TVEKImage* NewImage(TFmxObject* parent = nullptr) {
    auto* image = new TVEKImage(canvas.get());
    if (parent) image->SetParent(parent);
    return image;
  }

  // The stream ends with this call, so the image must keep its own copy of the bytes; tests read
  // ImageData() long afterwards.
  TVEKImage* Load(const QByteArray& bytes, const QString& name, TFmxObject* parent = nullptr) {
    TVEKImage* image = NewImage(parent);
    TMemoryStream stream(bytes);
    image->LoadFromStream(stream, name);
    return image;
  }

  // Returns a bare pointer that each test passes straight to AddImageEffect and does not delete.
  static TVEKImageEffect* Effect(Kind kind, const TRect& bounds, Integer v1 = 0) {
    auto* e = new TVEKImageEffect;
    e->EffectKind = kind;
    e->EffectBounds = bounds;
    e->Value1 = v1;
    return e;
  }

  // The entry of the registry that points at the object, or an empty name.
  QString RegisteredName(const void* image) const {
    // Compares addresses, so it finds the entry of exactly this data object even if another
    // picture has the same name.
    for (const TVEKCanvas::TImageEntry& e : canvas->Images())
      if (e.Image == image) return e.Name;
    return {};
  }

  // The colour passed is fully transparent, which lets the tests read from a pixel's alpha whether
  // something was painted there.
  std::unique_ptr<TBitmap> PaintLive() { return zbtest::PaintLive(*canvas, 0x00000000); }
};

// ---- Loading ----

TEST_F(TImageFixture, LoadFromStream_Should_StoreAWebpAsPngUnderAPngName) {
  const QByteArray webp = Encode(Solid(40, 30, 0xFF3366CC), "webp");
  // WebP files are RIFF containers; this makes sure the input really is WebP before the conversion
  // is judged.
  ASSERT_TRUE(webp.startsWith("RIFF"));
  // The folder is dropped although it uses backslashes, and the upper-case ending is still
  // replaced.
  TVEKImage* image = Load(webp, QStringLiteral("C:\\Shots\\Capture.WEBP"));

  EXPECT_EQ(image->ImageName(), QStringLiteral("Capture.png"));
  ASSERT_NE(image->ImageData(), nullptr);
  // The PNG signature shows that the data was encoded anew and not just renamed.
  EXPECT_TRUE(image->ImageData()->Bytes().startsWith("\x89PNG\r\n\x1a\n"));
  // The stream has to be rewound after writing, or the next reader would start at its end.
  EXPECT_EQ(image->ImageData()->Position(), 0);
  EXPECT_EQ(image->Bitmap()->Width(), 40);
  EXPECT_EQ(image->OrgBitmapRect(), TRect(0, 0, 40, 30));
  EXPECT_EQ(RegisteredName(image->ImageData()), QStringLiteral("Capture.png"));
}

TEST_F(TImageFixture, LoadFromStream_Should_KeepTheBytesOfOtherFormatsUnchanged) {
  // JPEG is lossy, so encoding it again would cost quality; the comparison below is therefore byte
  // for byte.
  const QByteArray jpeg = Encode(Solid(20, 10, 0xFF808080), "jpg");
  TVEKImage* image = Load(jpeg, QStringLiteral("/home/me/photo.jpg"));
  EXPECT_EQ(image->ImageName(), QStringLiteral("photo.jpg"));
  EXPECT_EQ(image->ImageData()->Bytes(), jpeg);
}

TEST_F(TImageFixture, LoadFromStream_Should_LeaveTheOldPictureWhenTheNewOneFails) {
  const QByteArray png = Encode(Solid(30, 20, 0xFF00FF00));
  TVEKImage* image = Load(png, QStringLiteral("good.png"));
  // Remembers the address, so the test also notices a data object replaced by an equal one.
  const TMemoryStream* data = image->ImageData();
  int changes = 0;
  // Attached after the good load, so it counts only what the two failing loads report.
  canvas->OnDrawingChanged = [&changes](TComponent*) { ++changes; };

  TMemoryStream garbage(QByteArray("this is no picture at all"));
  // Undecodable data is turned down without an exception; a throw here would end the test.
  image->LoadFromStream(garbage, QStringLiteral("bad.png"));
  TMemoryStream empty;
  image->LoadFromStream(empty, QStringLiteral("empty.png"));

  EXPECT_EQ(image->ImageName(), QStringLiteral("good.png"));
  EXPECT_EQ(image->ImageData(), data);
  EXPECT_EQ(image->ImageData()->Bytes(), png);
  EXPECT_EQ(RegisteredName(data), QStringLiteral("good.png"));
  EXPECT_EQ(canvas->Images().size(), 1);
  EXPECT_EQ(image->Bitmap()->Width(), 30);
  EXPECT_TRUE(zbtest::PixelNear(*image->Bitmap(), 5, 5, 0xFF00FF00));
  EXPECT_EQ(changes, 0);
}

TEST_F(TImageFixture, LoadFromFile_Should_RaiseWhenTheFileCannotBeOpened) {
  TVEKImage* image = NewImage();
  // A file that cannot be opened raises, unlike data that cannot be decoded.
  EXPECT_THROW(image->LoadFromFile(QStringLiteral("/nonexistent/folder/picture.png")), EFOpenError);
}

TEST_F(TImageFixture, Destroy_Should_UnregisterThePicture) {
  TVEKImage* image = Load(Encode(Solid(4, 4, 0xFF000000)), QStringLiteral("a.png"));
  ASSERT_EQ(canvas->Images().size(), 1);
  // The registry holds plain addresses, so an entry that outlived its image would point at freed
  // memory.
  delete image;
  EXPECT_TRUE(canvas->Images().isEmpty());
}

// ---- Size limit ----

TEST(LimitBitmapSize, ScalesIntoTheBoxKeepingTheAspectRatio) {
  // The box is 3000 x 2000 and the tighter side decides: 1000 x 4000 is halved by its height. 3001
  // x 10 shrinks by so little that its height of 9.997 rounds back to 10. A picture exactly as
  // large as the box is left alone, and the return value tells whether anything changed.
  struct Case {
    int w, h;
    bool changed;
    int newW, newH;
  };
  const Case cases[] = {
      {6000, 1000, true, 3000, 500},
      {3000, 2000, false, 3000, 2000},
      {3001, 10, true, 3000, 10},
      {1000, 4000, true, 500, 2000},
      {20, 20, false, 20, 20},
  };
  for (const Case& c : cases) {
    TBitmap b(c.w, c.h);
    EXPECT_EQ(LimitBitmapSize(b), c.changed) << c.w << "x" << c.h;
    EXPECT_EQ(b.Width(), c.newW) << c.w << "x" << c.h;
    EXPECT_EQ(b.Height(), c.newH) << c.w << "x" << c.h;
  }
}

// The picture shrinks by 3000 / 6000 = 0.5. Whatever is stored in picture pixels, the crop and the
// effect regions, has to shrink by the same factor, or it would mark other parts of the picture.
TEST_F(TImageFixture, ReduceBitmap_Should_ScaleTheOriginalRectTheCropAndTheRegions) {
  QImage big = Solid(6000, 1000, 0xFF2040A0);
  TVEKImage* image = Load(Encode(big), QStringLiteral("wide.png"));
  image->SetSize(600, 100);
  image->SetImageCliprect(TRectF(600, 100, 3000, 900));
  image->AddImageEffect(Effect(Kind::Invert, TRect(1000, 200, 2000, 800)));
  image->RebuildBitmap();
  // Already cropped: 3000 - 600 = 2400.
  ASSERT_EQ(image->Bitmap()->Width(), 2400);

  EXPECT_TRUE(image->ReduceBitmap());

  EXPECT_EQ(image->OrgBitmapRect(), TRect(0, 0, 3000, 500));
  EXPECT_TRUE(image->ImageCliprect().EqualsTo(TRectF(300, 50, 1500, 450)));
  EXPECT_EQ(image->ImageEffects()[0]->EffectBounds, TRect(500, 100, 1000, 400));
  // The bytes hold the reduced picture; the working bitmap is rebuilt from them, cropped.
  TBitmap stored;
  // Decodes a copy, so the read position of the image's own stream stays as it is.
  TMemoryStream copy(image->ImageData()->Bytes());
  stored.LoadFromStream(copy);
  EXPECT_EQ(stored.Width(), 3000);
  EXPECT_EQ(stored.Height(), 500);
  // The halved crop is 1500 - 300 = 1200 wide and 450 - 50 = 400 high.
  EXPECT_EQ(image->Bitmap()->Width(), 1200);
  EXPECT_EQ(image->Bitmap()->Height(), 400);
  // The region (500..1000 of the reduced picture) is 200..700 of the crop, and inverted once.
  EXPECT_TRUE(zbtest::PixelNear(*image->Bitmap(), 400, 200, 0xFFDFBF5F));
  // Inverting 2040A0 gives DFBF5F, and a second inversion would bring 2040A0 back, so the pixel
  // above shows a single pass. This one lies left of the region, which starts at 500 - 300 = 200.
  EXPECT_TRUE(zbtest::PixelNear(*image->Bitmap(), 100, 200, 0xFF2040A0));
  EXPECT_EQ(RegisteredName(image->ImageData()), QStringLiteral("wide.png"));

  // The picture now fits the box, so a second call has nothing to do.
  EXPECT_FALSE(image->ReduceBitmap());
}

// ---- Crop, effects and the pipeline ----

TEST_F(TImageFixture, Setters_Should_StoreNothingWhileTheBitmapIsEmpty) {
  // No picture is loaded, so there are no pixels for a crop or skew to refer to, and the setters
  // ignore the values.
  TVEKImage* image = NewImage();
  image->SetImageCliprect(TRectF(1, 2, 3, 4));
  image->SetSkewPoint(2, TPointF(10, 10));
  EXPECT_TRUE(image->ImageCliprect() == TRectF());
  EXPECT_TRUE(image->SkewBottomRight() == TPointF());
  EXPECT_TRUE(image->SkewZero());
}

TEST_F(TImageFixture, UpdateCliprect_Should_CropToTheRoundedRectangle) {
  QImage picture(100, 50, QImage::Format_ARGB32);
  // Each pixel carries its own position, red as 2x and green as 4y, so one probe tells where the
  // crop begins.
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 100; ++x) picture.setPixel(x, y, qRgb(x * 2, y * 4, 0));
  TVEKImage* image = Load(Encode(picture), QStringLiteral("p.png"));
  // Each edge is rounded by itself: 10.4 to 10, 5.6 to 6, 40.4 to 40 and 25.6 to 26. That makes 30
  // x 20, and pixel (0, 0) is picture pixel (10, 6) with red 20 and green 24.
  image->SetImageCliprect(TRectF(10.4f, 5.6f, 40.4f, 25.6f));
  image->UpdateCliprect(false);
  ASSERT_EQ(image->Bitmap()->Width(), 30);
  ASSERT_EQ(image->Bitmap()->Height(), 20);
  EXPECT_TRUE(zbtest::PixelNear(*image->Bitmap(), 0, 0, MakeColor(20, 24, 0), 2));
}

TEST_F(TImageFixture, UpdateCliprect_Should_NotAllocateAnUnboundedCrop) {
  TVEKImage* image = Load(Encode(Solid(10, 10, 0xFFFF0000)), QStringLiteral("p.png"));
  // A bitmap of this size could not be allocated; the update is expected to leave the picture at
  // its full width of 10.
  image->SetImageCliprect(TRectF(0, 0, 1e9f, 1e9f));
  image->UpdateCliprect(true);
  EXPECT_EQ(image->Bitmap()->Width(), 10);
  // A crop reaching a little beyond the picture is still applied, its outside transparent.
  image->SetImageCliprect(TRectF(5, 0, 15, 10));
  image->UpdateCliprect(true);
  EXPECT_EQ(image->Bitmap()->Width(), 10);
  // The width is 10 with or without this crop, so alpha has to tell: crop pixel 8 is picture
  // column 13, beyond the last column 9.
  EXPECT_EQ(AlphaOf(image->Bitmap()->Pixel(8, 5)), 0);
}

TEST_F(TImageFixture, FitObjectToFrame_Should_CropToTheObjectsAspectRatioAndKeepTheEffects) {
  auto* frame = new TVEKFrame(canvas.get());
  frame->SetBounds(0, 0, 400, 400);
  frame->SetIsFrame(true);
  TVEKImage* image = Load(Encode(Stripes(800, 600)), QStringLiteral("stripes.png"), frame);
  image->SetBounds(10, 10, 200, 150);
  image->AddImageEffect(Effect(Kind::Blur, TRect(300, 200, 500, 400), 50));
  image->UpdateImageEffects(false);
  // Makes sure the blur is there before the fit, or the check after it would prove nothing about
  // keeping effects.
  ASSERT_TRUE(IsBlurred(image->Bitmap()->Pixel(400, 300)));

  EXPECT_TRUE(image->FitObjectToFrame(TAlignLayout::Client));

  // The object becomes square like the frame, so a 600 x 600 piece is cut from the middle of the
  // picture, starting at (800 - 600) / 2 = 100.
  EXPECT_TRUE(image->ImageCliprect().EqualsTo(TRectF(100, 0, 700, 600)));
  ASSERT_EQ(image->Bitmap()->Width(), 600);
  // Picture pixel (400, 300) lies at (300, 300) of the crop: still blurred. Outside the region, sharp.
  EXPECT_TRUE(IsBlurred(image->Bitmap()->Pixel(300, 300))) << zbtest::ColorText(image->Bitmap()->Pixel(300, 300));
  EXPECT_TRUE(IsSharp(image->Bitmap()->Pixel(20, 20)));
}

TEST_F(TImageFixture, FitObjectToFrame_Should_ClearTheCropWhenTheAspectRatiosAgree) {
  auto* frame = new TVEKFrame(canvas.get());
  frame->SetBounds(0, 0, 400, 300);
  frame->SetIsFrame(true);
  TVEKImage* image = Load(Encode(Solid(800, 600, 0xFF000000)), QStringLiteral("p.png"), frame);
  image->SetBounds(0, 0, 100, 100);
  // This earlier crop must go: 400 x 300 and 800 x 600 have the same ratio, so the whole picture
  // fits the frame again.
  image->SetImageCliprect(TRectF(0, 0, 100, 100));
  EXPECT_TRUE(image->FitObjectToFrame(TAlignLayout::Client));
  EXPECT_TRUE(image->ImageCliprect().IsEmpty());
  EXPECT_EQ(image->Bitmap()->Width(), 800);
}

TEST_F(TImageFixture, CopyFrom_Should_TakeTheShapeAsClipAndKeepTheEffects) {
  TVEKImage* image = Load(Encode(Stripes(200, 100)), QStringLiteral("stripes.png"));
  image->SetBounds(0, 0, 200, 100);
  image->AddImageEffect(Effect(Kind::Blur, TRect(80, 30, 120, 70), 50));
  image->UpdateImageEffects(false);
  auto* oval = new TVEKShape(canvas.get());
  oval->SetBounds(0, 0, 50, 50);
  // The source is square and much smaller than the image; its ellipse is stretched to the image's
  // 200 x 100.
  oval->SetShape(new TEllipse());

  image->CopyFrom(oval, {TCopyAttribute::CopyShape});

  EXPECT_FALSE(image->ImageClipShape().IsEmpty());
  const TBitmap& b = *image->Bitmap();
  EXPECT_TRUE(IsBlurred(b.Pixel(100, 50))) << zbtest::ColorText(b.Pixel(100, 50));
  // Outside the ellipse the picture is clipped away.
  EXPECT_EQ(AlphaOf(b.Pixel(2, 2)), 0);
  // On the middle line the ellipse spans the whole width, so x = 20 lies inside it.
  EXPECT_EQ(AlphaOf(b.Pixel(20, 50)), 255);
}

TEST_F(TImageFixture, CopyFrom_Should_ChooseTheClipOutlineByTheSourceShape) {
  TVEKImage* image = Load(Encode(Solid(200, 100, 0xFF000000)), QStringLiteral("p.png"));
  image->SetBounds(0, 0, 200, 100);
  // Copies the shape of a fresh source onto the same image, so each result also has to replace the
  // outline left by the call before.
  const auto copyShape = [&](TShape* geometry) {
    auto* source = new TVEKShape(canvas.get());
    source->SetBounds(0, 0, 80, 80);
    source->SetShape(geometry);
    image->CopyFrom(source, {TCopyAttribute::CopyShape});
    return image->ImageClipShape();
  };
  auto* sharp = new TRectangle();
  // A rectangle with sharp corners needs no clipping, so the outline stays empty.
  EXPECT_TRUE(copyShape(sharp).IsEmpty());

  auto* rounded = new TRectangle();
  rounded->SetXRadius(30);
  rounded->SetYRadius(30);
  TPathData expected;
  // The source's radius of 30 is not carried over; the outline covers the image's own rectangle
  // with radii of 10.
  expected.AddRectangle(TRectF(0, 0, 200, 100), 10, 10, AllCorners, TCornerType::Round);
  EXPECT_EQ(copyShape(rounded), expected);

  auto* path = new TPath();
  path->Data().SetData(QStringLiteral("M0,0 M50,50 M10,10 L40,10 L25,40 Z"));
  const TPathData free = copyShape(path);
  ASSERT_GT(free.Count(), 0);
  EXPECT_EQ(free.Points(0).Kind, TPathPointKind::MoveTo);
  // Of the three moves at the start of the path just one is left, so the outline begins where its
  // first line does.
  EXPECT_NE(free.Points(1).Kind, TPathPointKind::MoveTo);

  // Without CopyShape the outline stays.
  auto* other = new TVEKShape(canvas.get());
  other->SetShape(new TEllipse());
  // The source has another shape, but only its opacity is asked for.
  image->CopyFrom(other, {TCopyAttribute::CopyOpacity});
  EXPECT_EQ(image->ImageClipShape(), free);
}

// ---- Flip ----

TEST_F(TImageFixture, Flip_Should_MirrorTheCropTheRegionsAndTheSkew) {
  // Mirroring swaps and subtracts the edges: in a width of 400, the crop's 10..110 becomes
  // 290..390 and the region's 20..100 becomes 300..380. In a height of 100, 20..70 becomes 30..80.
  struct Case {
    bool horz, vert;
    TRectF crop;
    TRect region;
  };
  const Case cases[] = {
      {true, false, TRectF(290, 20, 390, 70), TRect(300, 10, 380, 30)},
      {false, true, TRectF(10, 30, 110, 80), TRect(20, 70, 100, 90)},
      {true, true, TRectF(290, 30, 390, 80), TRect(300, 70, 380, 90)},
  };
  for (const Case& c : cases) {
    TVEKImage* image = Load(Encode(Solid(400, 100, 0xFF000000)), QStringLiteral("p.png"));
    image->SetBounds(0, 0, 400, 100);
    image->SetImageCliprect(TRectF(10, 20, 110, 70));
    image->AddImageEffect(Effect(Kind::Invert, TRect(20, 10, 100, 30)));
    image->SetSkewPoint(0, TPointF(5, 0));
    image->Flip(c.horz, c.vert, false);
    EXPECT_TRUE(image->ImageCliprect().EqualsTo(c.crop)) << c.horz << c.vert;
    EXPECT_EQ(image->ImageEffects()[0]->EffectBounds, c.region) << c.horz << c.vert;
    // The top-left offset moves to the mirrored corner.
    const int corner = c.horz ? (c.vert ? 2 : 1) : 3;
    // Corners count clockwise from the top left, so a horizontal flip moves corner 0 to 1, a
    // vertical one to 3 and both to 2. The offset keeps its sign because it is measured inwards.
    EXPECT_TRUE(image->GetSkewPoint(corner) == TPointF(5, 0)) << corner;
    EXPECT_EQ(RegisteredName(image->ImageData()), QStringLiteral("p.png"));
    // Removes the registry entry too, so the next round loads p.png into an empty registry.
    delete image;
  }
}

TEST_F(TImageFixture, Flip_Should_LeaveAnEmptyCropEmptyAndMirrorThePixels) {
  QImage picture = Solid(40, 20, 0xFF0000FF);
  // A red left column marks the side; after the flip it must be column 39.
  for (int y = 0; y < 20; ++y) picture.setPixel(0, y, 0xFFFF0000);
  TVEKImage* image = Load(Encode(picture), QStringLiteral("p.png"));
  image->Flip(true, false, false);
  EXPECT_TRUE(image->ImageCliprect().IsEmpty());
  EXPECT_TRUE(zbtest::PixelNear(*image->Bitmap(), 39, 10, 0xFFFF0000));
  // The bytes are mirrored too: a rebuild shows the same.
  image->RebuildBitmap();
  EXPECT_TRUE(zbtest::PixelNear(*image->Bitmap(), 39, 10, 0xFFFF0000));
}

// ---- Outline path and skew ----

TEST(MapSkewPoint, MapsCornersAndTheCentreAsAPerspectivePictureDoes) {
  const TPointF P[4] = {{20, 10}, {190, 5}, {170, 90}, {5, 95}};
  const TPointF corners[4] = {{0, 0}, {200, 0}, {200, 100}, {0, 100}};
  for (int i = 0; i < 4; ++i) {
    // Corner i of the rectangle has to land on P[i], so both arrays must run in the same order,
    // clockwise from the top left.
    const TPointF m = MapSkewPoint(corners[i].X, corners[i].Y, 200, 100, P);
    EXPECT_NEAR(m.X, P[i].X, 0.01) << i;
    EXPECT_NEAR(m.Y, P[i].Y, 0.01) << i;
  }
  // The centre of the rectangle goes to where the quadrilateral's diagonals cross.
  const TPointF centre = MapSkewPoint(100, 50, 200, 100, P);
  // Zero when p lies on the line through a and b. The value grows with the length of a to b, here
  // at least 170, so a tolerance of 1 allows well under a hundredth of a pixel.
  const auto cross = [](TPointF a, TPointF b, TPointF p) { return (b.X - a.X) * (p.Y - a.Y) - (b.Y - a.Y) * (p.X - a.X); };
  EXPECT_NEAR(cross(P[0], P[2], centre), 0, 1);
  EXPECT_NEAR(cross(P[1], P[3], centre), 0, 1);
  // Without skew nothing moves.
  const TPointF square[4] = {{0, 0}, {200, 0}, {200, 100}, {0, 100}};
  const TPointF same = MapSkewPoint(37, 61, 200, 100, square);
  EXPECT_NEAR(same.X, 37, 0.2);
  EXPECT_NEAR(same.Y, 61, 0.2);
}

TEST_F(TImageFixture, GetImagePath_Should_FollowTheClipOutlineAndTheSkew) {
  TVEKImage* image = Load(Encode(Solid(100, 50, 0xFF000000)), QStringLiteral("p.png"));
  image->SetBounds(0, 0, 200, 100);
  // Null stands for the plain rectangle, when there is neither a clip outline nor a skew.
  EXPECT_EQ(image->GetImagePath(), nullptr);

  image->SetSkewPoint(0, TPointF(10, 20));
  std::unique_ptr<TPathData> quad = image->GetImagePath();
  ASSERT_NE(quad, nullptr);
  ASSERT_EQ(quad->Count(), 5);
  // The offset (10, 20) is in percent: 10 % of the width 200 and 20 % of the height 100 both make
  // 20.
  EXPECT_TRUE(quad->Points(0).Point == TPointF(20, 20));
  EXPECT_TRUE(quad->Points(2).Point == TPointF(200, 100));

  // A clip outline fills the local rectangle; with skew it starts with the two corner moves and maps
  // every point, curves whole.
  TPathData clip;
  clip.SetData(QStringLiteral("M10,10 L30,10 C35,10 40,15 30,20 Z"));
  image->SetImageClipShape(&clip);
  // Takes the skew back, to look at the clip outline alone first.
  image->SetSkewPoint(0, TPointF());
  std::unique_ptr<TPathData> fitted = image->GetImagePath();
  ASSERT_NE(fitted, nullptr);
  EXPECT_TRUE(fitted->GetBounds().EqualsTo(TRectF(0, 0, 200, 100)));

  image->SetSkewPoint(0, TPointF(10, 20));
  std::unique_ptr<TPathData> skewed = image->GetImagePath();
  ASSERT_NE(skewed, nullptr);
  EXPECT_EQ(skewed->Points(0).Kind, TPathPointKind::MoveTo);
  EXPECT_EQ(skewed->Points(1).Kind, TPathPointKind::MoveTo);
  // Every point of the clip is mapped one to one, curve control points included, after the two
  // leading moves.
  EXPECT_EQ(skewed->Count(), 2 + clip.Count());
}

TEST_F(TImageFixture, RequirePNG_Should_AskForTransparencyOnlyWithoutABorder) {
  TVEKImage* image = Load(Encode(Solid(10, 10, 0xFF000000)), QStringLiteral("p.png"));
  image->SetBounds(0, 0, 100, 100);
  // An opaque picture filling its rectangle leaves nothing see-through.
  EXPECT_FALSE(image->RequirePNG());
  TPathData clip;
  clip.AddEllipse(TRectF(0, 0, 10, 10));
  image->SetImageClipShape(&clip);
  EXPECT_TRUE(image->RequirePNG());
  image->Stroke()->SetKind(TBrushKind::Solid);
  image->Stroke()->SetThickness(2);
  // The clip is still set, but a visible border turns the answer back to false.
  EXPECT_FALSE(image->RequirePNG());
  image->Stroke()->SetKind(TBrushKind::None);
  image->SetImageClipShape(nullptr);
  // With the clip removed, a skew of one corner is enough by itself to leave transparent areas.
  image->SetSkewPoint(3, TPointF(0, 5));
  EXPECT_TRUE(image->RequirePNG());
}

// A picture only 6 pixels wide gives a minimum width of 6. The wide one gets 10, and its 2:1 ratio
// makes the height 5. Without a picture there is no ratio to divide by, and the results are 0 and
// 10.
TEST_F(TImageFixture, MinimumSizes_Should_FollowThePictureAndNeverDivideByZero) {
  TVEKImage* narrow = Load(Encode(Solid(6, 40, 0xFF000000)), QStringLiteral("n.png"));
  narrow->SetSize(60, 400);
  EXPECT_FLOAT_EQ(narrow->MinWidth(), 6);
  TVEKImage* wide = Load(Encode(Solid(400, 200, 0xFF000000)), QStringLiteral("w.png"));
  wide->SetSize(200, 100);
  EXPECT_FLOAT_EQ(wide->MinWidth(), 10);
  EXPECT_FLOAT_EQ(wide->MinHeight(), 5);
  TVEKImage* fresh = NewImage();
  EXPECT_FLOAT_EQ(fresh->MinWidth(), 0);
  EXPECT_FLOAT_EQ(fresh->MinHeight(), 10);
}

// ---- Painting ----

TEST_F(TImageFixture, Paint_Should_ClipAndStrokeTheSameSkewedOutline) {
  TVEKImage* image = Load(Encode(Solid(100, 50, 0xFFFF0000)), QStringLiteral("red.png"));
  image->SetBounds(50, 50, 300, 200);
  TPathData oval;
  oval.AddEllipse(TRectF(0, 0, 100, 100));
  image->SetImageClipShape(&oval);
  image->SetSkewPoint(0, TPointF(30, 0));
  image->SetSkewPoint(2, TPointF(0, 25));
  image->UpdateCliprect(true);
  image->UpdateSkewPoints(false);
  image->Stroke()->SetKind(TBrushKind::Solid);
  image->Stroke()->SetColor(0xFF0000FF);
  image->Stroke()->SetThickness(2);
  std::unique_ptr<TBitmap> shot = PaintLive();

  // Around the skewed ellipse: inside it the picture shows, outside it nothing; on it the stroke.
  TPointF P[4];
  const float W = 300, H = 200;
  // The skews set above as absolute points: 30 % of the width at the top left and 25 % of the
  // height at the bottom right, both inwards.
  const TPointF corners[4] = {{W * 0.3f, 0}, {W, 0}, {W, H - H * 0.25f}, {0, H}};
  for (int i = 0; i < 4; ++i) P[i] = corners[i];
  int checked = 0;
  for (int k = 0; k < 16; ++k) {
    const double a = k * 2 * M_PI / 16;
    // Gives the pixel at angle a on the ellipse scaled by r, so 1 is the outline itself. The point
    // is taken unskewed, mapped through the skew and then moved by the image's position of 50.
    const auto at = [&](double r) {
      const TPointF local(float(W / 2 + r * W / 2 * std::cos(a)), float(H / 2 + r * H / 2 * std::sin(a)));
      const TPointF m = MapSkewPoint(local.X, local.Y, W, H, P);
      return TPoint(int(std::lround(m.X + 50)), int(std::lround(m.Y + 50)));
    };
    // 15 % to either side of the outline keeps both probes off the two-unit stroke.
    const TPoint inside = at(0.85), outside = at(1.15), on = at(1.0);
    const TAlphaColor in = shot->Pixel(inside.X, inside.Y);
    EXPECT_TRUE(RedOf(in) > 200 && BlueOf(in) < 60 && AlphaOf(in) > 200) << k << " " << zbtest::ColorText(in);
    EXPECT_LT(AlphaOf(shot->Pixel(outside.X, outside.Y)), 40) << k;
    // The stroke is two units wide and anti-aliased: the bluest pixel next to the outline.
    int blue = 0;
    // Rounding can put the computed pixel beside the thin line, so a 5 x 5 neighbourhood is
    // searched.
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx) blue = std::max(blue, int(BlueOf(shot->Pixel(on.X + dx, on.Y + dy))));
    EXPECT_GT(blue, 150) << k;
    ++checked;
  }
  EXPECT_EQ(checked, 16);
}

TEST_F(TImageFixture, Paint_Should_ShowThePlaceholderAtHalfOpacityAndItsTextOnlyInTheLiveView) {
  // No picture is loaded, which is what brings up the placeholder.
  TVEKImage* image = NewImage();
  image->SetBounds(0, 0, 256, 256);
  std::unique_ptr<TBitmap> live = PaintLive();
  // The placeholder's frame at the middle of its left edge: opaque grey, drawn at half opacity.
  EXPECT_TRUE(zbtest::PixelNear(*live, 24, 128, 0x80787C8C, 12)) << zbtest::ColorText(live->Pixel(24, 128));

  // Switched on for this one painting and then off again; the frame must look the same in both
  // modes.
  canvas->SetPaintingPreview(true);
  std::unique_ptr<TBitmap> preview = PaintLive();
  canvas->SetPaintingPreview(false);
  EXPECT_TRUE(zbtest::PixelNear(*preview, 24, 128, 0x80787C8C, 12));
  // The text is black: the live view has dark pixels the preview lacks.
  int darker = 0;
  // Looks at the middle, where the text stands. Alpha is compared because the background is
  // transparent, so text raises it where the preview shows little or nothing.
  for (int y = 100; y < 160; ++y)
    for (int x = 40; x < 216; ++x)
      if (AlphaOf(live->Pixel(x, y)) > AlphaOf(preview->Pixel(x, y)) + 60) ++darker;
  EXPECT_GT(darker, 50);
}

TEST_F(TImageFixture, Paint_Should_DrawTheBitmapInsideHalfTheBorder) {
  TVEKImage* image = Load(Encode(Solid(10, 10, 0xFF00FF00)), QStringLiteral("g.png"));
  image->SetBounds(0, 0, 100, 100);
  image->SetOpacity(0.5f);
  std::unique_ptr<TBitmap> shot = PaintLive();
  // Half opacity shows in alpha alone, 0x80, while the green stays at full strength.
  EXPECT_TRUE(zbtest::PixelNear(*shot, 50, 50, 0x8000FF00, 6));
}

// ---- Cursor ----

TEST_F(TImageFixture, Cursor_Should_ReportAHotspotChangeOnlyWhenItDiffers) {
  auto* cursor = new TVEKCursor(canvas.get());
  int changes = 0;
  canvas->OnDrawingChanged = [&changes](TComponent*) { ++changes; };
  // The hotspot of a new cursor is already (0, 0), so setting it again must not mark the drawing
  // as changed.
  cursor->SetHotspot(TPointF());
  EXPECT_EQ(changes, 0);
  cursor->SetHotspot(TPointF(3, 4));
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(cursor->Hotspot() == TPointF(3, 4));
  EXPECT_TRUE(cursor->CanResize());
}

}  // namespace
