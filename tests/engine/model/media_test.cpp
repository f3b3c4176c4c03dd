/*
 * Builds web frames and audio objects on an 800 by 600 canvas and checks their state, their
 * geometry and the pixels they paint. The usual path is to create an object with the canvas as
 * owner, set size, classes or duration, then read a getter or paint the canvas into a bitmap and
 * probe single points. Posters are encoded to PNG in memory and audio bytes are made up, so no
 * media files are needed. The audio load test also follows the canvas's image list, where a loaded
 * source is registered and later released.
 */
#include "engine/model/media.h"

#include "engine/model/canvas.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/stream.h"
#include "support/failing_stream.h"
#include "support/live_paint.h"
#include "support/pixel_probe.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <limits>
#include <memory>

namespace {

using TContentType = TVEKWebFrame::TContentType;

struct TMediaFixture : ::testing::Test {
  std::unique_ptr<TVEKCanvas> canvas = std::make_unique<TVEKCanvas>(nullptr);
  TMediaFixture() { canvas->SetSize(800, 600); }

  // The bitmap starts fully transparent, so alpha at a probed point can only come from something
  // the canvas painted there.
  std::unique_ptr<TBitmap> Paint(bool preview = false) { return zbtest::PaintLive(*canvas, 0x00000000, preview); }

  // Looks the entry up by address, not by name, so a match proves that the very source the object
  // holds is registered. An unregistered key gives a null string, which fails a comparison with a
  // real file name.
  QString RegisteredName(const void* key) const {
    for (const TVEKCanvas::TImageEntry& e : canvas->Images())
      if (e.Image == key) return e.Name;
    return {};
  }
};

QByteArray Png(int w, int h, QRgb color) {
  QImage image(w, h, QImage::Format_ARGB32);
  image.fill(color);
  QByteArray bytes;
  // EXPECT and not ASSERT, because a fatal assertion returns without a value and so cannot stand
  // in a function that returns one.
  EXPECT_TRUE(TBitmapCodecManager::EncodeImage(image, QStringLiteral("png"), bytes));
  return bytes;
}

// ---- Web frames ----

TEST_F(TMediaFixture, WebFrame_Should_TellItsContentTypeByAddressThenByClass) {
  struct Case {
    const char* href;
    const char* classes;
    TContentType expected;
  };
  // The address counts only in its https and www form, though in any letter case. A known class
  // then overrides it: "vyrelo" wins over a YouTube address, and with "youtube vimeo" the result
  // is Vimeo. Class names are case-sensitive, so "YouTube" leaves the plain address at Custom.
  const Case cases[] = {
      {"HTTPS://WWW.YOUTUBE.COM/watch?v=abc", "", TContentType::Youtube},
      {"https://youtube.com/watch?v=abc", "", TContentType::Custom},
      {"http://www.youtube.com/watch?v=abc", "", TContentType::Custom},
      {"https://player.vimeo.com/video/123", "", TContentType::Vimeo},
      {"https://example.org/", "", TContentType::Custom},
      {"https://www.youtube.com/watch?v=abc", "vyrelo", TContentType::Murvel},
      {"https://example.org/", "video youtube", TContentType::Youtube},
      {"https://example.org/", "youtube vimeo", TContentType::Vimeo},
      {"https://example.org/", "YouTube", TContentType::Custom},
  };
  for (const Case& c : cases) {
    // A new frame for each row, so no address or class carries over from the row before.
    auto* frame = new TVEKWebFrame(canvas.get());
    frame->SetHref(QLatin1String(c.href));
    frame->SetHtmlClasses(QLatin1String(c.classes));
    EXPECT_EQ(frame->GetContentType(), c.expected) << c.href << " / " << c.classes;
    delete frame;
  }
}

TEST_F(TMediaFixture, WebFrame_Should_SizeItsPlayButtonBetweenTheBounds) {
  struct Case {
    float w, h;
    float bw, bh;
  };
  // The widths fit a sixth of the frame's width, raised to 50 but held to half the frame: 640 / 6
  // = 106.67, 200 / 6 = 33.3 becomes 50, and 90 allows only 45. The height is about 0.704 of the
  // button's width, whatever the frame's own height.
  const Case cases[] = {{640, 360, 106.67f, 75.10f}, {90, 600, 45, 31.69f}, {200, 120, 50, 35.21f}};
  for (const Case& c : cases) {
    auto* frame = new TVEKWebFrame(canvas.get());
    frame->SetSize(c.w, c.h);
    frame->SetHtmlClasses(QStringLiteral("youtube playbutton"));
    const TRectF r = frame->GetPlaybuttonRect();
    EXPECT_FLOAT_EQ(r.Left, 0);
    EXPECT_FLOAT_EQ(r.Top, 0);
    EXPECT_NEAR(r.Width(), c.bw, 0.01) << c.w << "x" << c.h;
    EXPECT_NEAR(r.Height(), c.bh, 0.01) << c.w << "x" << c.h;
    // The button depends on the class alone: once "playbutton" is gone the rectangle is empty at
    // the same frame size.
    frame->SetHtmlClasses(QStringLiteral("youtube"));
    EXPECT_TRUE(frame->GetPlaybuttonRect().IsEmpty());
    delete frame;
  }
}

TEST_F(TMediaFixture, WebFrame_Should_CropThePosterToItsAspectRatioOnResize) {
  auto* frame = new TVEKWebFrame(canvas.get());
  TMemoryStream poster(Png(1600, 900, 0xFF336699));
  frame->LoadFromStream(poster, QStringLiteral("poster.png"));
  frame->SetSize(400, 400);
  // A square cut from 1600 by 900 takes the full height and 900 of the width, leaving (1600 - 900)
  // / 2 = 350 on either side.
  EXPECT_TRUE(frame->ImageCliprect().EqualsTo(TRectF(350, 0, 1250, 900)));
  // The working bitmap keeps the whole poster: painting fits it.
  frame->UpdateCliprect(true);
  EXPECT_EQ(frame->Bitmap()->Width(), 1600);
  EXPECT_EQ(frame->HrefCursor(), -21);
  EXPECT_FALSE(frame->SizeProportional());
}

TEST_F(TMediaFixture, WebFrame_Should_PaintThePosterCroppedAndThePlayButtonOverIt) {
  // The poster's left third is green, the rest blue: a square frame shows only the blue middle.
  QImage image(300, 100, QImage::Format_ARGB32);
  for (int x = 0; x < 300; ++x)
    for (int y = 0; y < 100; ++y) image.setPixel(x, y, x < 100 ? 0xFF00FF00 : 0xFF0000FF);
  QByteArray bytes;
  ASSERT_TRUE(TBitmapCodecManager::EncodeImage(image, QStringLiteral("png"), bytes));
  auto* frame = new TVEKWebFrame(canvas.get());
  TMemoryStream poster(bytes);
  frame->LoadFromStream(poster, QStringLiteral("poster.png"));
  frame->SetBounds(0, 0, 300, 300);
  frame->SetHtmlClasses(QStringLiteral("playbutton"));
  std::unique_ptr<TBitmap> shot = Paint();
  // The crop keeps source columns 100 to 199 and enlarges them three times, so x = 10 shows column
  // 103, which is blue. Without the crop this point would fall in the green third.
  EXPECT_TRUE(zbtest::PixelNear(*shot, 10, 150, 0xFF0000FF)) << zbtest::ColorText(shot->Pixel(10, 150));
  // The button: 50 wide at the centre, its triangle white, its body red.
  const TRectF r = frame->GetPlaybuttonRect();
  // The probe points are given on a button 1024 units wide and scaled by s. With r 50 wide, left
  // is 125 and s about 0.049, so 500 units land near x = 149 and 200 units near x = 134.
  const float s = r.Width() / 1024, left = (300 - r.Width()) / 2, top = (300 - r.Height()) / 2;
  EXPECT_TRUE(zbtest::PixelNear(*shot, int(left + 500 * s), int(top + 350 * s), 0xFFFFFFFF, 30));
  EXPECT_TRUE(zbtest::PixelNear(*shot, int(left + 200 * s), int(top + 360 * s), 0xFFE52D27, 30));
}

TEST_F(TMediaFixture, WebFrame_Should_DrawThePlaceholderAndTheButtonWithoutPoster) {
  auto* frame = new TVEKWebFrame(canvas.get());
  frame->SetBounds(0, 0, 256, 256);
  frame->SetHtmlClasses(QStringLiteral("playbutton"));
  std::unique_ptr<TBitmap> shot = Paint();
  // The button covers only x 103 to 153, so alpha at x = 24 must come from the placeholder.
  EXPECT_GT(AlphaOf(shot->Pixel(24, 128)), 60);
  const TRectF r = frame->GetPlaybuttonRect();
  const float s = r.Width() / 1024;
  EXPECT_TRUE(zbtest::PixelNear(*shot, int((256 - r.Width()) / 2 + 100 * s), 128, 0xFFE52D27, 30));
}

// ---- Audio ----

TEST_F(TMediaFixture, Audio_Should_StaySquare) {
  auto* audio = new TVEKAudio(canvas.get());
  audio->SetSize(120, 40);
  EXPECT_FLOAT_EQ(audio->Width(), 120);
  // The requested height of 40 is dropped and the height follows the width.
  EXPECT_FLOAT_EQ(audio->Height(), 120);
  EXPECT_TRUE(audio->SizeProportional());
  ASSERT_NE(audio->Shape(), nullptr);
  EXPECT_NE(dynamic_cast<TEllipse*>(audio->Shape()), nullptr);
}

TEST(AudioTimeText, ShowsMinutesSecondsAndHours) {
  struct Case {
    double seconds;
    const char* text;
  };
  // Minutes are padded only when hours precede them: 3725 = 3600 + 2 * 60 + 5 gives "1:02:05s".
  // Fractions are cut off, so 3599.9 does not roll over into an hour, and negative or NaN input
  // reads as zero.
  const Case cases[] = {
      {65, "1:05s"},
      {3725, "1:02:05s"},
      {3599.9, "59:59s"},
      {36000, "10:00:00s"},
      {0.5, "0:00s"},
      {-3, "0:00s"},
      {std::numeric_limits<double>::quiet_NaN(), "0:00s"},
  };
  for (const Case& c : cases) EXPECT_EQ(AudioTimeText(c.seconds, QStringLiteral(":")), QLatin1String(c.text)) << c.seconds;
  EXPECT_EQ(AudioTimeText(65, QStringLiteral(".")), QStringLiteral("1.05s"));
}

TEST_F(TMediaFixture, Audio_Should_ShowErrorWithoutDurationAndThePositionWhilePlaying) {
  auto* audio = new TVEKAudio(canvas.get());
  EXPECT_EQ(audio->TimeText(), QStringLiteral("Error"));
  audio->SetDuration(65);
  // Only the start and the end are compared, so the test does not depend on which separator
  // TimeText puts between the numbers.
  EXPECT_TRUE(audio->TimeText().startsWith(QLatin1Char('1')));
  EXPECT_TRUE(audio->TimeText().endsWith(QStringLiteral("05s")));
  audio->SetPlaying(true);
  audio->SetCurrentPosition(3725);
  // While playing, the text shows the position, even one beyond the duration of 65. In "1:02:05s"
  // the character at index 4 is the second separator; it is taken from the text itself.
  EXPECT_TRUE(audio->TimeText().endsWith(QStringLiteral("02") + audio->TimeText().mid(4, 1) + QStringLiteral("05s")))
      << qPrintable(audio->TimeText());
}

TEST_F(TMediaFixture, Audio_Should_SweepTheProgressWithoutDividingByZero) {
  auto* audio = new TVEKAudio(canvas.get());
  audio->SetCurrentPosition(5);
  // With the duration still zero there is nothing to divide by, and the sweep is zero although the
  // position is 5.
  EXPECT_FLOAT_EQ(audio->ProgressSweep(4), 0);
  audio->SetDuration(10);
  EXPECT_FLOAT_EQ(audio->ProgressSweep(4), (360 - 2) / 2.0f);
  audio->SetCurrentPosition(40);
  // A position four times the duration is held at the full sweep of 358, twice the 179 of the
  // halfway point.
  EXPECT_FLOAT_EQ(audio->ProgressSweep(4), 358);
}

TEST_F(TMediaFixture, Audio_Should_KeepItsMinimumSizeFiniteAtScaleZero) {
  auto* audio = new TVEKAudio(canvas.get());
  audio->SetScale(TPointF(2, 0.5f));
  // The minimum is 10 divided by the scale on its own axis: 10 / 2 = 5 and 10 / 0.5 = 20. A scale
  // of zero falls back to the plain 10.
  EXPECT_FLOAT_EQ(audio->MinWidth(), 5);
  EXPECT_FLOAT_EQ(audio->MinHeight(), 20);
  audio->SetScale(TPointF(0, 0));
  EXPECT_FLOAT_EQ(audio->MinWidth(), 10);
  EXPECT_FLOAT_EQ(audio->MinHeight(), 10);
}

TEST_F(TMediaFixture, Audio_Should_LoadItsBytesAndKeepThemWhenALoadFails) {
  auto* audio = new TVEKAudio(canvas.get());
  const QByteArray clip("RIFF....WAVEfmt fake audio bytes");
  TMemoryStream stream(clip);
  // Moved off the start on purpose: the load must still take the whole content, not the rest from
  // byte 7.
  stream.SetPosition(7);
  audio->LoadFromStream(stream, QStringLiteral("/music/Theme.wav"));
  ASSERT_NE(audio->Source(), nullptr);
  EXPECT_EQ(audio->Source()->Bytes(), clip);
  EXPECT_EQ(audio->SourceName(), QStringLiteral("Theme.wav"));
  EXPECT_EQ(RegisteredName(audio->Source()), QStringLiteral("Theme.wav"));

  audio->SetDuration(12);
  // A failed load must leave source name and duration as they were; the successful load further
  // down resets the duration to zero.
  audio->LoadFromFile(QStringLiteral("/nonexistent/clip.mp3"));
  EXPECT_EQ(audio->SourceName(), QStringLiteral("Theme.wav"));
  EXPECT_FLOAT_EQ(audio->Duration(), 12);

  TMemoryStream other(QByteArray("ID3 other"));
  audio->LoadFromStream(other, QStringLiteral("other.mp3"));
  EXPECT_FLOAT_EQ(audio->Duration(), 0);
  // The new source replaces the old entry in the canvas's list, and deleting the audio object
  // removes the last one.
  EXPECT_EQ(canvas->Images().size(), 1);
  delete audio;
  EXPECT_TRUE(canvas->Images().isEmpty());
}

TEST_F(TMediaFixture, Audio_Should_StayOutOfPreviewsUnlessItShowsControls) {
  auto* audio = new TVEKAudio(canvas.get());
  audio->SetBounds(100, 100, 160, 160);
  audio->SetFillColor(0xFF2060C0);
  audio->SetFillType(TVEKCustomShape::TFillType::Color);
  audio->SetDuration(30);
  // The ring near the top edge is white (no stroke), the body blue.
  std::unique_ptr<TBitmap> live = Paint();
  EXPECT_TRUE(zbtest::PixelNear(*live, 180, 100 + 10, 0xFFFFFFFF, 40)) << zbtest::ColorText(live->Pixel(180, 110));
  EXPECT_TRUE(zbtest::PixelNear(*live, 150, 150, 0xFF2060C0, 10));
  std::unique_ptr<TBitmap> preview = Paint(true);
  // The point lies in the filled body, so zero alpha means that the whole object was left out and
  // not just its ring.
  EXPECT_EQ(AlphaOf(preview->Pixel(150, 150)), 0);
  audio->SetShowControls(true);
  preview = Paint(true);
  EXPECT_TRUE(zbtest::PixelNear(*preview, 150, 150, 0xFF2060C0, 10));
}

TEST_F(TMediaFixture, Audio_Should_DrawTheProgressArcClockwiseFromTwelve) {
  auto* audio = new TVEKAudio(canvas.get());
  audio->SetBounds(0, 0, 320, 320);
  audio->SetFillColor(0xFF000000);
  audio->SetFillType(TVEKCustomShape::TFillType::Color);
  audio->SetDuration(100);
  audio->SetPlaying(true);
  audio->SetCurrentPosition(50);
  std::unique_ptr<TBitmap> shot = Paint();
  // Ring of thickness 20 on the circle of radius 140 about (160, 160): right half full, left half faint.
  const auto ring = [&](double degrees) {
    // Degrees count clockwise from twelve. Cosine and sine start at three o'clock, hence the 90
    // taken off, and y grows downwards, which makes the turn clockwise: 90 gives (300, 160) and
    // 270 gives (20, 160).
    const double a = (degrees - 90) * M_PI / 180;
    return shot->Pixel(int(160 + 140 * std::cos(a)), int(160 + 140 * std::sin(a)));
  };
  EXPECT_GT(RedOf(ring(90)), 230);
  EXPECT_GT(RedOf(ring(170)), 230);
  EXPECT_LT(RedOf(ring(270)), 110);
  // The lower bound proves that the unplayed half still has a faint track over the black fill.
  EXPECT_GT(RedOf(ring(270)), 40);
}

}  // namespace
