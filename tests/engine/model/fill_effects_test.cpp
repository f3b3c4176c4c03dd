/*
 * Covers picture fills and effect fills: cropping and registering a loaded picture, turning a
 * brush into fill settings, and capturing what lies beneath an effect. Picture tests encode a
 * striped image, load it into a shape and compare the resulting fill bitmap with the bytes that
 * were kept. Effect tests place coloured objects below and above a shape called glass, trigger a
 * capture by UpdateFillEffect or by painting, and read the glass's fill bitmap. The tests on reuse
 * read static counters before and after an action and compare the difference, so counts from
 * earlier work don't matter.
 */
#include "engine/model/custom_shape.h"

#include "engine/model/canvas.h"
#include "engine/model/frame.h"
#include "engine/model/group.h"
#include "engine/model/text_shape.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/exception.h"
#include "support/live_paint.h"
#include "support/pixel_probe.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using TFillType = TVEKCustomShape::TFillType;

// Uses EXPECT because the ASSERT macros need a function that returns void. A failed encoding is
// therefore reported while the test goes on with whatever bytes were written.
QByteArray Encode(const QImage& image, const char* extension) {
  QByteArray bytes;
  EXPECT_TRUE(TBitmapCodecManager::EncodeImage(image, QLatin1String(extension), bytes));
  return bytes;
}

// 400 x 300: red left of x = 50, a yellow column at x = 50, green up to x = 350, blue from there.
QImage Striped400x300() {
  // The yellow column marks where a centred square crop has to begin: (400 - 300) / 2 = 50. A crop
  // that is off by one column shows up as red or green at its first pixel.
  QImage image(400, 300, QImage::Format_ARGB32);
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 400; ++x)
      image.setPixel(x, y, x < 50 ? 0xFFFF0000 : x == 50 ? 0xFFFFFF00 : x < 350 ? 0xFF00FF00 : 0xFF0000FF);
  return image;
}

// An entry matches by the address of the picture data and by name together, so the same bytes held
// in another object do not count as registered.
bool IsRegistered(TVEKCanvas* canvas, const void* data, const QString& name) {
  for (const TVEKCanvas::TImageEntry& e : canvas->Images())
    if (e.Image == data && e.Name == name) return true;
  return false;
}

// The canvas is held by pointer so that a test can also replace it midway, which frees the shapes
// of the earlier one.
struct TFillFixture : ::testing::Test {
  std::unique_ptr<TVEKCanvas> canvas = std::make_unique<TVEKCanvas>(nullptr);
  TFillFixture() { canvas->SetSize(400, 300); }
  TVEKShape* NewShape(float x, float y, float w, float h, TControl* parent = nullptr) {
    auto* s = new TVEKShape(canvas.get());
    // The parent is set before the bounds, since x and y are meant in the parent's coordinates.
    // Without a parent argument the shape stays directly on the canvas.
    if (parent) s->SetParent(parent);
    s->SetBounds(x, y, w, h);
    return s;
  }
};

TEST_F(TFillFixture, Picture_WiderThanTheShape_Should_BeCroppedToItsCentreWhileTheBytesStay) {
  TVEKShape* s = NewShape(0, 0, 100, 100);
  const QByteArray png = Encode(Striped400x300(), "png");
  TMemoryStream in(png);
  in.SetPosition(123);  // the whole stream is taken, from its start
  s->LoadFillBitmapFromStream(in, QStringLiteral("stripes.png"));
  s->SetFillType(TFillType::Bitmap);

  // The shape is square and the picture 4:3, so the largest centred square is kept: columns 50 to
  // 349, all 300 rows. Pixel 0 is then the yellow column and pixels 1 to 299 are green, with no
  // red or blue left. The crop stays at the picture's own resolution and is not scaled to the
  // shape's 100 x 100.
  const TBitmap& fill = s->Fill()->Bitmap().Bitmap();
  EXPECT_EQ(fill.Width(), 300);
  EXPECT_EQ(fill.Height(), 300);
  EXPECT_TRUE(zbtest::PixelNear(fill, 0, 150, 0xFFFFFF00, 0));
  EXPECT_TRUE(zbtest::PixelNear(fill, 1, 150, 0xFF00FF00, 0));
  EXPECT_TRUE(zbtest::PixelNear(fill, 299, 150, 0xFF00FF00, 0));
  ASSERT_NE(s->FillImageData(), nullptr);
  EXPECT_EQ(s->FillImageData()->Bytes(), png);
  EXPECT_EQ(s->FillImageName(), QStringLiteral("stripes.png"));
  EXPECT_TRUE(IsRegistered(canvas.get(), s->FillImageData(), QStringLiteral("stripes.png")));
}

TEST_F(TFillFixture, PictureThatDoesNotDecode_Should_LeaveTheOldFillWhole) {
  TVEKShape* s = NewShape(0, 0, 100, 100);
  const QByteArray png = Encode(Striped400x300(), "png");
  TMemoryStream good(png);
  s->LoadFillBitmapFromStream(good, QStringLiteral("old.png"));
  // Remembers the address and not just the content. The canvas list refers to the data by address,
  // so a failed load must not swap the object even for one with equal bytes.
  const TMemoryStream* before = s->FillImageData();

  TMemoryStream bad(QByteArray("this is no picture"));
  // Decoding has to fail before anything of the old fill is touched. The checks below go through
  // each part that a half-finished load could have changed: data object, bytes, name, registration
  // and bitmap.
  EXPECT_THROW(s->LoadFillBitmapFromStream(bad, QStringLiteral("new.png")), EBitmapLoadingFailed);
  EXPECT_EQ(s->FillImageData(), before);
  EXPECT_EQ(s->FillImageData()->Bytes(), png);
  EXPECT_EQ(s->FillImageName(), QStringLiteral("old.png"));
  EXPECT_TRUE(IsRegistered(canvas.get(), before, QStringLiteral("old.png")));
  EXPECT_EQ(s->Fill()->Bitmap().Bitmap().Width(), 300);
}

TEST_F(TFillFixture, FillTypeLeavingPicture_Should_UnregisterButKeepTheBytes) {
  TVEKShape* s = NewShape(0, 0, 100, 100);
  TMemoryStream in(Encode(Striped400x300(), "png"));
  s->LoadFillBitmapFromStream(in, QStringLiteral("p.png"));
  s->SetFillType(TFillType::Bitmap);
  s->SetFillType(TFillType::Color);
  EXPECT_TRUE(s->FillImageName().isEmpty());
  ASSERT_NE(s->FillImageData(), nullptr);
  EXPECT_GT(s->FillImageData()->Size(), 0);
  // Looks for the address under any name, because the shape's own name is already empty and can't
  // be used for the search.
  for (const TVEKCanvas::TImageEntry& e : canvas->Images()) EXPECT_NE(e.Image, s->FillImageData());
}

TEST_F(TFillFixture, BrushPicture_Should_BeTakenWholeAndNamedByItsTransparency) {
  struct Case {
    TAlphaColor color;
    const char* name;
    QByteArray magic;
  };
  // JPEG has no alpha channel, so only the opaque picture may become one; the half-transparent
  // colour has to go to PNG. The leading bytes check that the data is really encoded in the format
  // the name claims.
  const Case cases[] = {
      {0xFF336699, "background.jpg", QByteArray("\xFF\xD8", 2)},
      {0x80336699, "background.png", QByteArray("\x89PNG", 4)},
  };
  for (const Case& c : cases) {
    TVEKShape* s = NewShape(0, 0, 40, 30);
    TVEKFillBrush brush(TBrushKind::Bitmap);
    TBitmap picture(16, 8);
    picture.Clear(c.color);
    brush.Bitmap().SetBitmap(picture);
    // Switched on first so that the check below can show that applying a brush ends the link to
    // the scheme.
    s->SetFillDefault(true);
    s->ApplyFillFromBrush(&brush);
    EXPECT_EQ(s->FillType(), TFillType::Bitmap);
    EXPECT_FALSE(s->FillDefault());
    EXPECT_EQ(s->FillImageName(), QLatin1String(c.name));
    // The 16 x 8 picture is wider than the 40 x 30 shape in proportion. The cropping that a loaded
    // picture gets would narrow it to about 11 columns, so a width of 16 shows that it was taken
    // whole.
    EXPECT_EQ(s->Fill()->Bitmap().Bitmap().Width(), 16);
    ASSERT_NE(s->FillImageData(), nullptr);
    EXPECT_TRUE(s->FillImageData()->Bytes().startsWith(c.magic)) << c.name;
    EXPECT_TRUE(IsRegistered(canvas.get(), s->FillImageData(), QLatin1String(c.name)));
  }
}

TEST_F(TFillFixture, BrushPictureWithInsets_Should_DrawItsPartIntoThePlace) {
  TVEKShape* s = NewShape(0, 0, 100, 100);
  TVEKFillBrush brush(TBrushKind::Bitmap);
  brush.Bitmap().SetBitmap(TBitmap(Striped400x300()));
  brush.SetImagename(QStringLiteral("part.png"));
  brush.SetSourceRect(TRectF(0, 0, 50, 0));  // the left half of the picture: red and green
  brush.SetFillRect(TRectF(50, 0, 0, 0));    // into the right half of the shape
  s->ApplyFillFromBrush(&brush);
  // With insets the fill is composed at the shape's size, so its width is 100 and not 400. The 200
  // source columns are squeezed into x from 50 to 100, four to one: the 50 red ones end near x =
  // 62, and green follows. Pixel 52 is therefore red, 95 green, and 20 lies in the part that stays
  // transparent.
  const TBitmap& fill = s->Fill()->Bitmap().Bitmap();
  EXPECT_EQ(fill.Width(), 100);
  EXPECT_EQ(AlphaOf(fill.Pixel(20, 50)), 0);
  EXPECT_TRUE(zbtest::PixelNear(fill, 52, 50, 0xFFFF0000, 40));
  EXPECT_TRUE(zbtest::PixelNear(fill, 95, 50, 0xFF00FF00, 40));
  EXPECT_EQ(s->FillImageName(), QStringLiteral("part.png"));
}

TEST_F(TFillFixture, GradientBrush_Should_GiveColoursAndDirectionBack) {
  TVEKShape* s = NewShape(0, 0, 10, 10);
  TVEKFillBrush brush(TBrushKind::Gradient);
  brush.Gradient().SetStyle(TGradientStyle::Linear);
  brush.Gradient().SetColor(0xFF112233);
  brush.Gradient().SetColor1(0xFF445566);
  brush.Gradient().SetStartPosition(TPointF(0, 0));
  // A run from corner to corner must be read back as an angle. Equal steps in x and y give 45.
  brush.Gradient().SetStopPosition(TPointF(1, 1));
  s->ApplyFillFromBrush(&brush);
  EXPECT_EQ(s->FillType(), TFillType::GradientLinear);
  EXPECT_EQ(s->FillColor(), 0xFF112233u);
  EXPECT_EQ(s->FillColor2(), 0xFF445566u);
  EXPECT_EQ(s->FillGradientDirection(), 45);
}

TEST_F(TFillFixture, EffectFillSettings_Should_TakeEightForSizeZero) {
  TVEKShape* s = NewShape(0, 0, 200, 100);
  s->SetFillType(TFillType::EffectPixelate);
  ASSERT_NE(s->FillEffect(), nullptr);
  // Choosing an effect type only raises the flag. The parameters checked below are read after
  // UpdateFillEffect has run, so each change of type is followed by that call.
  EXPECT_TRUE(s->FillEffectNeedsUpdate);
  s->UpdateFillEffect();
  // The effect size was never set and stands at 0, which is treated as 8. On a width of 200 that
  // makes 200 / 8 = 25 blocks, and for the blur below an amount of 0.8, a tenth of 8.
  EXPECT_FLOAT_EQ(dynamic_cast<TPixelateEffect*>(s->FillEffect())->BlockCount(), 25);
  s->SetFillType(TFillType::EffectBlur);
  s->UpdateFillEffect();
  EXPECT_FLOAT_EQ(dynamic_cast<TGaussianBlurEffect*>(s->FillEffect())->BlurAmount(), 0.8f);
  s->SetFillType(TFillType::EffectMagnify);
  s->UpdateFillEffect();
  auto* m = dynamic_cast<TMagnifyEffect*>(s->FillEffect());
  ASSERT_NE(m, nullptr);
  EXPECT_FLOAT_EQ(m->Magnification(), 2);
  // The aspect ratio is width over height, 200 / 100 = 2, and the centre is given in the shape's
  // units, not as a fraction.
  EXPECT_FLOAT_EQ(m->AspectRatio(), 2);
  EXPECT_EQ(m->Center(), TPointF(100, 50));
  s->SetFillType(TFillType::Color);
  EXPECT_EQ(s->FillEffect(), nullptr);
}

TEST_F(TFillFixture, EffectFillInsideAFrame_Should_ShowWhatIsBeneathAndNotWhatIsAbove) {
  auto* frame = new TVEKFrame(canvas.get());
  frame->SetBounds(50, 40, 300, 200);
  TVEKShape* below = NewShape(0, 0, 300, 100, frame);  // top half of the frame
  below->SetFillType(TVEKCustomShape::TFillType::Color);
  below->SetFillColor(0xFFFF0000);
  // The frame stands at (50, 40), so the glass covers 150 to 250 by 90 to 190 on the canvas. In
  // the glass's own rows, red ends at 50, the green canvas object begins at 60 and the blue one
  // above begins at 70. Row 20 must therefore be red and row 90 green, although blue covers row 90
  // on screen.
  TVEKShape* glass = NewShape(100, 50, 100, 100, frame);
  glass->SetFillType(TFillType::EffectBlur);
  // A small size keeps the blur narrow, so the sampled pixels are hardly tinted by the
  // neighbouring bands.
  glass->SetFillEffectSize(1);
  TVEKShape* above = NewShape(100, 120, 100, 80, frame);  // over the glass's lower part
  above->SetFillType(TFillType::Color);
  above->SetFillColor(0xFF0000FF);
  // A canvas-level object painted before the frame, beneath the lower part of the glass.
  TVEKShape* underFrame = NewShape(0, 150, 400, 150);
  underFrame->SetFillType(TFillType::Color);
  underFrame->SetFillColor(0xFF00FF00);
  // Created last, it would be painted after the frame. Index 0 moves it to the back, so it counts
  // as lying beneath the glass.
  underFrame->SetIndex(0);

  glass->UpdateFillEffect();
  const TBitmap& fill = glass->Fill()->Bitmap().Bitmap();
  ASSERT_EQ(fill.Width(), 100);
  ASSERT_EQ(fill.Height(), 100);
  EXPECT_TRUE(zbtest::PixelNear(fill, 50, 20, 0xFFFF0000, 40));  // the red object beneath
  // The lower part lies over the green canvas object; the blue one above the glass stays out.
  EXPECT_TRUE(zbtest::PixelNear(fill, 50, 90, 0xFF00FF00, 40));
  EXPECT_LT(BlueOf(fill.Pixel(50, 90)), 40);
  // The flags the capture set are all cleared again.
  for (TControl* c : {static_cast<TControl*>(frame), static_cast<TControl*>(below), static_cast<TControl*>(glass),
                      static_cast<TControl*>(above), static_cast<TControl*>(underFrame)})
    EXPECT_FALSE(c->DisablePaint());
}

TEST_F(TFillFixture, TurnedEffectFill_Should_LineUpWithWhatIsBeneath) {
  TVEKShape* left = NewShape(0, 0, 200, 300);
  left->SetFillType(TFillType::Color);
  left->SetFillColor(0xFFFF0000);
  TVEKShape* right = NewShape(200, 0, 200, 300);
  right->SetFillType(TFillType::Color);
  right->SetFillColor(0xFF0000FF);
  TVEKShape* glass = NewShape(100, 100, 200, 100);
  // Turned about its centre (200, 150), which lies on the border between red and blue. Local point
  // (30, 50) is 70 left of the centre and lands at x = 200 - 70 * cos 30°, about 139, over red;
  // (170, 50) lands near 261, over blue. The capture is stored in the glass's own unturned
  // coordinates, so the turn has to be undone for these pixels to fit.
  glass->SetRotationAngle(30);
  glass->SetFillType(TFillType::EffectBlur);
  glass->SetFillEffectSize(1);
  glass->UpdateFillEffect();
  const TBitmap& fill = glass->Fill()->Bitmap().Bitmap();
  // The glass's left end lies over red, its right end over blue, whatever its turn.
  EXPECT_TRUE(zbtest::PixelNear(fill, 30, 50, 0xFFFF0000, 40));
  EXPECT_TRUE(zbtest::PixelNear(fill, 170, 50, 0xFF0000FF, 40));
}


// Whatever keeps the glass itself from being painted (hidden, in a hidden group, outside the frame that
// clips it), the capture still ends where the glass would be painted: what lies above it stays out.
TEST_F(TFillFixture, EffectFillCapture_Should_EndAtTheGlassWhereverItIsNotPainted) {
  enum class TPlace { Canvas, Hidden, InHiddenGroup, OutsideClippingFrame };
  for (TPlace place : {TPlace::Canvas, TPlace::Hidden, TPlace::InHiddenGroup, TPlace::OutsideClippingFrame}) {
    SCOPED_TRACE(int(place));
    // Replacing the canvas frees the shapes of the round before, so each place starts from an
    // empty canvas.
    canvas = std::make_unique<TVEKCanvas>(nullptr);
    canvas->SetSize(400, 300);
    TVEKShape* beneath = NewShape(0, 0, 400, 300);
    beneath->SetFillType(TFillType::Color);
    beneath->SetFillColor(0xFFFF0000);
    TVEKShape* glass = nullptr;
    switch (place) {
      case TPlace::Canvas: glass = NewShape(200, 100, 100, 100); break;
      case TPlace::Hidden:
        glass = NewShape(200, 100, 100, 100);
        glass->SetVisible(false);
        break;
      case TPlace::InHiddenGroup: {
        auto* group = new TVEKGroup(canvas.get());
        // The group stands at (150, 50) and the glass at (50, 50) inside it, which puts the glass
        // at (200, 100) on the canvas, the same spot as in the other rounds.
        group->SetBounds(150, 50, 200, 200);
        group->SetVisible(false);
        glass = NewShape(50, 50, 100, 100, group);
        break;
      }
      case TPlace::OutsideClippingFrame: {
        auto* frame = new TVEKFrame(canvas.get());
        // The frame ends at x = 100 and the glass begins at x = 200, so clipping removes it
        // entirely.
        frame->SetBounds(0, 0, 100, 100);
        frame->SetClipChildren(true);
        glass = NewShape(200, 100, 100, 100, frame);
        break;
      }
    }
    glass->SetFillType(TFillType::EffectBlur);
    glass->SetFillEffectSize(1);
    // Made last, so it is painted after the glass, and it covers the glass completely. A capture
    // that ran past the glass's place in the order would turn the sampled pixel blue.
    TVEKShape* above = NewShape(150, 50, 200, 200);
    above->SetFillType(TFillType::Color);
    above->SetFillColor(0xFF0000FF);

    glass->UpdateFillEffect();
    const TBitmap& fill = glass->Fill()->Bitmap().Bitmap();
    ASSERT_EQ(fill.Width(), 100);
    EXPECT_TRUE(zbtest::PixelNear(fill, 50, 50, 0xFFFF0000, 40));
  }
}


// The live view keeps a glass's capture while nothing changes, and captures again once what lies beneath
// has changed.
TEST_F(TFillFixture, EffectFillInTheLiveView_Should_FollowAChangeBeneath) {
  TVEKShape* beneath = NewShape(0, 0, 400, 300);
  beneath->SetFillType(TFillType::Color);
  beneath->SetFillColor(0xFFFF0000);
  TVEKShape* glass = NewShape(100, 100, 100, 100);
  glass->SetFillType(TFillType::EffectBlur);
  glass->SetFillEffectSize(1);
  TBitmap screen(400, 300);
  // Paints the whole tree into the same bitmap each time. The scene object stays in scope until
  // the lambda returns, so the scene spans the paint. A failed ASSERT leaves only the lambda, not
  // the test.
  const auto paintLive = [&] {
    TCanvas& c = screen.Canvas();
    TSceneScope scene(c);
    ASSERT_TRUE(scene);
    TPaintContext context;
    context.Canvas = &c;
    canvas->PaintTree(context);
  };
  // Taken once, before the first paint. The later reads rely on the brush keeping this bitmap
  // object while captures replace its content.
  const TBitmap& fill = glass->Fill()->Bitmap().Bitmap();
  paintLive();
  ASSERT_EQ(fill.Width(), 100);
  EXPECT_TRUE(zbtest::PixelNear(fill, 50, 50, 0xFFFF0000, 40));
  // Paints again with nothing changed: the fill must come out as before and not pick up the glass
  // itself or what the first paint left on the screen.
  paintLive();
  EXPECT_TRUE(zbtest::PixelNear(fill, 50, 50, 0xFFFF0000, 40));
  // Nothing tells the glass about this change directly. The next paint has to notice that the
  // content beneath is newer than the capture.
  beneath->SetFillColor(0xFF00FF00);
  paintLive();
  EXPECT_TRUE(zbtest::PixelNear(fill, 50, 50, 0xFF00FF00, 40));
}

// A glass keeps its capture until what lies beneath it changes: each change below is followed by a live
// paint that must capture exactly as often as given, and the kept fill must equal a capture made afresh.
TEST_F(TFillFixture, EffectFillCapture_Should_BeRedoneOnlyWhenWhatLiesBeneathChanged) {
  auto* frame = new TVEKFrame(canvas.get());
  frame->SetBounds(0, 0, 400, 300);
  frame->SetIsFrame(true);
  TVEKShape* beneath = NewShape(50, 50, 200, 150, frame);
  beneath->SetFillType(TFillType::Color);
  beneath->SetFillColor(0xFFFF0000);
  TVEKShape* text = NewShape(120, 60, 100, 40, frame);
  text->SetFillType(TFillType::None);
  // At 300 to 360 by 220 to 260 this object does not touch the glass, which spans 100 to 220 by 80
  // to 170. Recolouring it must not cost a capture; a later step moves it to (150, 120), beneath
  // the glass, and that must.
  TVEKShape* far = NewShape(300, 220, 60, 40, frame);
  far->SetFillType(TFillType::Color);
  far->SetFillColor(0xFF0000FF);
  TVEKShape* glass = NewShape(100, 80, 120, 90, frame);
  glass->SetFillType(TFillType::EffectBlur);
  glass->SetFillEffectSize(4);
  TVEKShape* above = NewShape(110, 90, 40, 30, frame);
  above->SetFillType(TFillType::Color);
  above->SetFillColor(0xFF00FF00);

  TBitmap screen(400, 300);
  // Returns how many captures a single live paint made, as a difference of the static counter.
  const auto capturesOfAPaint = [&] {
    const uint64_t before = TVEKCustomShape::FillCaptureCount();
    zbtest::PaintLiveInto(*canvas, screen);
    return TVEKCustomShape::FillCaptureCount() - before;
  };
  ASSERT_EQ(capturesOfAPaint(), 1u);
  {
    // Painting must not itself raise the paint revision count. If it did, each paint would look
    // like a change and the kept capture could never be used again.
    const uint64_t r0 = TControl::PaintRevisionCount();
    capturesOfAPaint();
    EXPECT_EQ(TControl::PaintRevisionCount(), r0);
  }

  struct TStep {
    const char* Change;
    std::function<void()> Apply;
    uint64_t Captures;
  };
  // The steps share their objects and build on each other, so their order is part of the test.
  // Hiding the far object costs a capture only because the step before moved it beneath the glass,
  // and the object above starts to count once it has been sent to the back.
  const TStep steps[] = {
      {"nothing", [] {}, 0},
      {"the frame marked as the selection's parent", [&] { frame->SetSelectedParent(true); }, 0},
      {"a repaint for the live view only", [&] { beneath->RepaintLiveOnly(); }, 0},
      {"an object above the glass moved", [&] { above->SetPosition(TPointF(120, 100)); }, 0},
      {"an object away from the glass recoloured", [&] { far->SetFillColor(0xFF000080); }, 0},
      {"the fill colour beneath", [&] { beneath->SetFillColor(0xFF00A0A0); }, 1},
      {"the fill brush beneath set directly", [&] { beneath->Fill()->SetColor(0xFF8080FF); }, 1},
      {"the outline beneath", [&] {
         beneath->Stroke()->SetKind(TBrushKind::Solid);
         beneath->Stroke()->SetThickness(6);
       }, 1},
      {"the text beneath", [&] { text->SetHTML(QStringLiteral("<body><p>Words</p></body>")); }, 1},
      {"an object moved in beneath", [&] { far->SetPosition(TPointF(150, 120)); }, 1},
      {"an object beneath hidden", [&] { far->SetVisible(false); }, 1},
      {"an object above the glass put beneath it", [&] { above->SendToBack(); }, 1},
      {"the frame's opacity", [&] { frame->SetOpacity(0.5f); }, 1},
      {"the glass's strength", [&] { glass->SetFillEffectSize(8); }, 1},
      {"the glass moved", [&] { glass->SetPosition(TPointF(90, 70)); }, 1},
      {"nothing again", [] {}, 0},
  };
  for (const TStep& step : steps) {
    SCOPED_TRACE(step.Change);
    step.Apply();
    EXPECT_EQ(capturesOfAPaint(), step.Captures);
    // A deep copy is needed, because the forced capture below rewrites the bitmap and must not
    // change the image it is compared with.
    const QImage kept = glass->Fill()->Bitmap().Bitmap().Image().copy();
    // Setting the flag forces a capture whatever the state. Equality with the kept image shows
    // that a skipped capture missed nothing, and it also checks the steps that did capture. The
    // extra capture stays out of the next count, because the counter is read anew before each
    // paint.
    glass->FillEffectNeedsUpdate = true;
    glass->UpdateFillEffect();
    EXPECT_EQ(glass->Fill()->Bitmap().Bitmap().Image(), kept);
  }
}

// Renders keep their captures apart from the live view's: a picture of the frame after a live paint, and
// a second picture, capture nothing more once the first has.
TEST_F(TFillFixture, EffectFillCapture_Should_BeKeptForRendersBesideTheLiveView) {
  auto* frame = new TVEKFrame(canvas.get());
  frame->SetBounds(0, 0, 400, 300);
  frame->SetIsFrame(true);
  TVEKShape* beneath = NewShape(0, 0, 400, 300, frame);
  beneath->SetFillType(TFillType::Color);
  beneath->SetFillColor(0xFFFF0000);
  TVEKShape* glass = NewShape(100, 100, 100, 100, frame);
  glass->SetFillType(TFillType::EffectPixelate);
  TBitmap screen(400, 300), picture;
  // Runs one action and returns the captures it caused, so live paints and renders can be mixed
  // freely below.
  const auto captures = [](const std::function<void()>& f) {
    const uint64_t before = TVEKCustomShape::FillCaptureCount();
    f();
    return TVEKCustomShape::FillCaptureCount() - before;
  };
  const auto live = [&] { zbtest::PaintLiveInto(*canvas, screen); };
  // Renders the 400 x 300 frame at half size, so its capture can't simply be the one made for the
  // live view.
  const auto render = [&] { ASSERT_TRUE(canvas->FetchFrameBitmap(0, 200, 150, picture)); };
  EXPECT_EQ(captures(live), 1u);
  EXPECT_EQ(captures(render), 1u);
  // Going back to the live view after a render must cost nothing. With a single shared slot, the
  // render would have displaced the live capture and this would be 1.
  EXPECT_EQ(captures(live), 0u);
  EXPECT_EQ(captures(render), 0u);
  // One change beneath makes both kept captures out of date, and each is redone only when its own
  // kind of paint comes next.
  beneath->SetFillColor(0xFF0000FF);
  EXPECT_EQ(captures(render), 1u);
  // The glass spans 100 to 200 in the frame, so its centre at (150, 150) lands at (75, 75) in the
  // half-size picture.
  EXPECT_TRUE(zbtest::PixelNear(picture, 75, 75, 0xFF0000FF, 40));
  EXPECT_EQ(captures(live), 1u);
}


// Shapes given one decoded picture (as a load gives every shape that fills with it) share its crop at one
// proportion: one copy is cut for each proportion, and a change of one shape's picture leaves the others'.
TEST_F(TFillFixture, Picture_DecodedOnceForManyShapes_Should_BeCroppedOnceForEachProportion) {
  const QImage decoded = Striped400x300().convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const QByteArray png = Encode(decoded, "png");
  // Static counter, so the starting value is subtracted below.
  const uint64_t before = TVEKCustomShape::FillCropCount();
  TVEKShape* squares[3];
  for (TVEKShape*& s : squares) {
    s = NewShape(0, 0, 100, 100);
    // The three squares receive the same decoded image and have the same proportion, so only the
    // first of them may cut a crop and the others reuse it.
    s->LoadFillBitmapDecoded(png, QStringLiteral("stripes.png"), decoded);
    s->SetFillType(TFillType::Bitmap);
  }
  TVEKShape* wide = NewShape(0, 0, 200, 50);
  // A 200 x 50 shape has proportion 4:1, so its crop keeps the full 400 columns and needs a second
  // cut. Its fill type is never set to Bitmap, which shows that loading alone makes the crop.
  wide->LoadFillBitmapDecoded(png, QStringLiteral("stripes.png"), decoded);
  EXPECT_EQ(TVEKCustomShape::FillCropCount() - before, 2u);

  const TBitmap& first = squares[0]->Fill()->Bitmap().Bitmap();
  ASSERT_EQ(first.Width(), 300);
  EXPECT_EQ(first.Pixel(0, 150), 0xFFFFFF00u);  // the centre square of the stripes starts at the yellow column
  EXPECT_EQ(wide->Fill()->Bitmap().Bitmap().Width(), 400);
  // The crop is shared, so flipping has to give this shape a copy of its own first. Mirrored,
  // pixel 0 shows the former last column, 349, which is green, while the other two squares still
  // begin with yellow.
  squares[1]->Flip(true, false, false);
  EXPECT_EQ(squares[1]->Fill()->Bitmap().Bitmap().Pixel(0, 150), 0xFF00FF00u);
  EXPECT_EQ(first.Pixel(0, 150), 0xFFFFFF00u);
  EXPECT_EQ(squares[2]->Fill()->Bitmap().Bitmap().Image(), first.Image());
}

}  // namespace
