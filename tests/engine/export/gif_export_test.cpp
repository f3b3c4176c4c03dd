/*
 * Exports frames of a canvas as an animated GIF, reads the file back with giflib and checks sizes,
 * delays, looping, pixels and failures. The decoder composes the images one over the other as a
 * viewer would, so partial and transparent images are judged by what they show. The expected
 * pixels come from the canvas's own render of the same frame at the same size. Save() takes the
 * progress handler from the fixture, writes to its path and leaves the exporter's messages in
 * Notes, so a handler must be set before the call and Notes read after it.
 */
#include "engine/export/exporter.h"

#include "engine/model/canvas.h"
#include "engine/model/canvas_config.h"
#include "engine/model/custom_shape.h"
#include "engine/model/frame.h"
#include "engine/model/text_shape.h"
#include "platform/bitmap.h"
#include "platform/exception.h"
#include "platform/stream.h"
#include "platform/string_list.h"

#include <gtest/gtest.h>

#include <gif_lib.h>

#include <QDir>
#include <QFile>
#include <QRect>
#include <QSet>
#include <QTemporaryDir>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

using TFillType = TVEKCustomShape::TFillType;

// What giflib reads back from a written file.
struct TDecodedGif {
  // Stays false when the file cannot be opened or read to its end; Images is then empty.
  bool Ok = false;
  int Width = 0, Height = 0;
  struct TImage {
    // -1 marks an image without a graphics control block. A delay read from a file is 0 to 65535,
    // so the two cannot be confused.
    int Delay = -1;
    bool Transparent = false;
    int LoopExtensions = 0;
    // -1 means that no loop count was found. A 0 read from the file is a real value and means
    // repeating without end.
    int LoopCount = -1;
    int Disposal = DISPOSAL_UNSPECIFIED;
    QRect Rect;
    QImage Pixels;  // the image's own rectangle, transparent pixels as alpha 0
    QImage Shown;   // the whole screen as a viewer shows it with this image
  };
  std::vector<TImage> Images;
};

TDecodedGif Decode(const QString& path) {
  TDecodedGif d;
  int err = 0;
  GifFileType* gif = DGifOpenFileName(QFile::encodeName(path).constData(), &err);
  if (!gif) return d;
  // DGifSlurp reads the whole file into SavedImages, so size, extensions and pixels of each image
  // can be looked up freely afterwards.
  if (DGifSlurp(gif) == GIF_OK) {
    d.Ok = true;
    d.Width = gif->SWidth;
    d.Height = gif->SHeight;
    for (int i = 0; i < gif->ImageCount; ++i) {
      const SavedImage& img = gif->SavedImages[i];
      TDecodedGif::TImage out;
      GraphicsControlBlock gcb{};
      if (DGifSavedExtensionToGCB(gif, i, &gcb) == GIF_OK) {
        out.Delay = gcb.DelayTime;
        out.Transparent = gcb.TransparentColor != NO_TRANSPARENT_COLOR;
        out.Disposal = gcb.DisposalMode;
      }
      // giflib's value for no transparent colour is -1, which no raster index can equal, so such
      // an image counts as opaque throughout.
      const int transparent = gcb.TransparentColor;
      for (int e = 0; e < img.ExtensionBlockCount; ++e) {
        const ExtensionBlock& b = img.ExtensionBlocks[e];
        // The loop setting is an application extension named by these 11 bytes. The sub-block
        // after it has three bytes: a marker, then the count with its low byte first, so 44 and 1
        // would give 44 + 256 = 300.
        if (b.Function == APPLICATION_EXT_FUNC_CODE && b.ByteCount == 11 &&
            QByteArray(reinterpret_cast<const char*>(b.Bytes), 11) == "NETSCAPE2.0") {
          ++out.LoopExtensions;
          if (e + 1 < img.ExtensionBlockCount && img.ExtensionBlocks[e + 1].ByteCount == 3)
            out.LoopCount = img.ExtensionBlocks[e + 1].Bytes[1] | (img.ExtensionBlocks[e + 1].Bytes[2] << 8);
        }
      }
      // An image's own colour table takes precedence over the table shared by the whole screen.
      const ColorMapObject* map = img.ImageDesc.ColorMap ? img.ImageDesc.ColorMap : gif->SColorMap;
      out.Rect = QRect(img.ImageDesc.Left, img.ImageDesc.Top, img.ImageDesc.Width, img.ImageDesc.Height);
      out.Pixels = QImage(img.ImageDesc.Width, img.ImageDesc.Height, QImage::Format_ARGB32);
      for (int y = 0; y < img.ImageDesc.Height; ++y)
        for (int x = 0; x < img.ImageDesc.Width; ++x) {
          const int index = img.RasterBits[y * img.ImageDesc.Width + x];
          const GifColorType c = map->Colors[index];
          // qRgb always gives alpha 255 and a transparent pixel is stored as 0, so alpha alone
          // tells the two apart when the screen is composed below.
          out.Pixels.setPixel(x, y, index == transparent ? 0 : qRgb(c.Red, c.Green, c.Blue));
        }
      // As a viewer composes it: over what the image before left, which is cleared when it says so.
      QImage shown = d.Images.empty() ? QImage(d.Width, d.Height, QImage::Format_ARGB32) : d.Images.back().Shown;
      // A QImage made from a size has undefined contents, so the first screen must be cleared
      // before anything is drawn on it.
      if (d.Images.empty()) shown.fill(0);
      if (!d.Images.empty() && d.Images.back().Disposal == DISPOSE_BACKGROUND) {
        // QRect's bottom() and right() are the last row and column inside the rectangle, hence the
        // <= in both loops. The first setPixel detaches shown from the image it was copied from,
        // so the earlier Shown keeps its pixels.
        const QRect r = d.Images.back().Rect;
        for (int y = r.top(); y <= r.bottom(); ++y)
          for (int x = r.left(); x <= r.right(); ++x) shown.setPixel(x, y, 0);
      }
      // Transparent pixels are skipped, which leaves what was there before. This is how an image
      // holding only a small rectangle still yields a full picture.
      for (int y = 0; y < out.Rect.height(); ++y)
        for (int x = 0; x < out.Rect.width(); ++x)
          if (qAlpha(out.Pixels.pixel(x, y)) != 0) shown.setPixel(out.Rect.left() + x, out.Rect.top() + y, out.Pixels.pixel(x, y));
      out.Shown = shown;
      d.Images.push_back(out);
    }
  }
  DGifCloseFile(gif, &err);
  return d;
}

// The canvas is white and opaque, and the default stay time of 1.5 seconds equals 150 in GIF's
// hundredths of a second.
class GifExport : public testing::Test {
 protected:
  GifExport() {
    Canvas->SetSize(800, 600);
    Canvas->SetBackgroundColor(0xFFFFFFFF);
    Canvas->Config()->DefaultStayTime = 1.5f;
  }

  // The tests count frames from 0 in the order they are made here and pass these numbers to Save()
  // and Render().
  TVEKFrame* Frame(float x, float y, float w, float h) {
    auto* f = new TVEKFrame(Canvas.get());
    f->SetParent(Canvas.get());
    f->SetBounds(x, y, w, h);
    f->SetIsFrame(true);
    return f;
  }
  // The rectangle is a child of the canvas even where it lies on a frame, so its coordinates are
  // those of the canvas and it belongs to a frame's picture by position.
  TVEKShape* Rect(float x, float y, float w, float h, TAlphaColor color, TFillType fill = TFillType::Color) {
    auto* s = new TVEKShape(Canvas.get());
    s->SetParent(Canvas.get());
    s->SetBounds(x, y, w, h);
    s->SetFillType(fill);
    s->SetFillColor(color);
    s->SetFillColor2(0xFF0000FF);
    return s;
  }
  // Frames side by side, each 800 x 600 and holding a rectangle of its own colour.
  void Frames(int count) {
    const TAlphaColor colors[] = {0xFFFF0000, 0xFF00A000, 0xFF0000FF, 0xFF808000};
    for (int i = 0; i < count; ++i) {
      Frame(float(i * 800), 0, 800, 600);
      Rect(float(i * 800 + 100), 100, 200, 200, colors[i % 4]);
    }
  }

  // Both ends of the range are included, so 0 to 2 gives three images. Each call makes a new
  // exporter, which keeps the messages of an earlier run out of Notes.
  bool Save(Integer from, Integer to, bool optimized = false, Integer scale = 100) {
    TVEKExporter exporter(Canvas.get());
    exporter.OnProgress = OnProgress;
    const bool ok = exporter.SaveToGIF(Path, from, to, optimized, scale);
    Notes = exporter.Notifications().Text();
    return ok;
  }

  // The canvas's own render of the entry as opaque pixels.
  QImage Render(Integer index, int w, int h) {
    TStringList items;
    TMemoryStream s;
    EXPECT_TRUE(Canvas->FetchFramesImages(index, index, w, h, &items, s, false, QStringLiteral("dummy.bmp")));
    // Writing left the position at the end of the stream, and loading reads from the current
    // position.
    s.SetPosition(0);
    TBitmap b;
    b.LoadFromStream(s);
    // RGB32 ignores alpha. The decoded screens are converted to the same format before they are
    // compared, because == on images also looks at the format.
    return b.Image().convertToFormat(QImage::Format_RGB32);
  }

  std::unique_ptr<TVEKCanvas> Canvas = std::make_unique<TVEKCanvas>(nullptr);
  QTemporaryDir Dir;
  // Built from Dir, so it must stay declared after it: members are initialised in the order of
  // declaration.
  QString Path = Dir.filePath(QStringLiteral("out.gif"));
  TVEKExporter::TProgressEvent OnProgress;
  QString Notes;
};

int ColorCount(const QImage& image) {
  QSet<QRgb> colors;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) colors.insert(image.pixel(x, y));
  return int(colors.size());
}

// Mean absolute difference per channel.
double MeanDifference(const QImage& a, const QImage& b) {
  // Both images must have the same size, which the caller checks first. The result runs from 0 for
  // equal pictures to 255 for black against white.
  double sum = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
    }
  return sum / (3.0 * a.width() * a.height());
}

}  // namespace

TEST_F(GifExport, FrameSize_Should_FollowScaleAndTheThousandPixelLimit) {
  struct Case {
    float canvasW, canvasH;
    Integer scale;
    bool optimized;
    int w, h;
  };
  // The limit applies only when optimized is set and concerns the longer side: 1600 x 900 is
  // scaled by 1000 / 1600 = 0.625. A side of exactly 1000 is left alone.
  const Case cases[] = {
      {800, 600, 100, false, 800, 600},   {800, 600, 50, false, 400, 300},
      {1600, 900, 100, true, 1000, 562},  // 562.5 rounds to the even neighbour
      {1600, 900, 100, false, 1600, 900}, {1000, 500, 100, true, 1000, 500},
      {5, 3, 50, false, 2, 2},            // 2.5 and 1.5 both round to 2
  };
  TVEKFrame* frame = Frame(0, 0, 800, 600);
  for (const Case& c : cases) {
    Canvas->SetSize(c.canvasW, c.canvasH);
    // The frame is resized along with the canvas, because the size of the picture follows the
    // frame.
    frame->SetSize(c.canvasW, c.canvasH);
    ASSERT_TRUE(Save(0, 0, c.optimized, c.scale)) << c.canvasW << " " << c.scale;
    const TDecodedGif gif = Decode(Path);
    ASSERT_TRUE(gif.Ok);
    EXPECT_EQ(QSize(gif.Width, gif.Height), QSize(c.w, c.h)) << c.canvasW << " " << c.scale << " " << c.optimized;
    ASSERT_EQ(gif.Images.size(), 1u);
    EXPECT_EQ(gif.Images[0].Pixels.size(), QSize(c.w, c.h));
  }
}

// A frame smaller than its canvas comes out as itself at its own size, not fitted into the canvas's
// shape with the frames around it; frames of several sizes share a screen as large as the largest.
TEST_F(GifExport, EachFrame_Should_BeItsOwnAreaAtItsOwnSize) {
  Canvas->SetSize(2020, 2284);
  Frame(0, 0, 900, 660);
  Rect(100, 100, 300, 200, 0xFFFF0000);
  Frame(0, 700, 900, 660);
  Rect(100, 800, 300, 200, 0xFF0000FF);
  Frame(1000, 0, 400, 300);
  Rect(1100, 50, 100, 100, 0xFF00A000);
  Frame(0, 0, 900, 660);  // the first frame again, after the smaller one
  // Half scale turns 900 x 660 into 450 x 330 and 400 x 300 into 200 x 150; the larger of these is
  // the expected screen.
  ASSERT_TRUE(Save(0, 3, false, 50));
  const TDecodedGif gif = Decode(Path);
  ASSERT_TRUE(gif.Ok);
  EXPECT_EQ(QSize(gif.Width, gif.Height), QSize(450, 330));
  ASSERT_EQ(gif.Images.size(), 4u);
  const QSize sizes[] = {{450, 330}, {450, 330}, {200, 150}, {450, 330}};
  for (int i = 0; i < 4; ++i) {
    const QImage want = Render(i, sizes[i].width(), sizes[i].height());
    const QImage shown = gif.Images[size_t(i)].Shown;
    // A smaller frame sits in the top left corner of the shared screen, so that corner is cut out
    // at the frame's own size before comparing.
    EXPECT_EQ(shown.copy(QRect(QPoint(0, 0), sizes[i])).convertToFormat(QImage::Format_RGB32), want) << i;
    // Beyond a smaller frame the screen stays empty, not the frame shown before.
    for (int y = 0; y < shown.height(); ++y)
      for (int x = 0; x < shown.width(); ++x)
        if (x >= sizes[i].width() || y >= sizes[i].height()) {
          // ASSERT ends the test at the first wrong pixel instead of reporting thousands of them.
          ASSERT_EQ(qAlpha(shown.pixel(x, y)), 0) << i;
        }
  }
  EXPECT_EQ(qRed(gif.Images[0].Shown.pixel(100, 75)), 255);  // the red box at (100,100) - (50,50) of the frame
}

// Only what changes is written: a frame like the one before costs a few bytes, and the rest of a frame
// whose box moved stays transparent outside the changed rectangle.
TEST_F(GifExport, LaterFrames_Should_HoldOnlyTheChangedRectangle) {
  Canvas->SetSize(800, 600);
  for (int i = 0; i < 3; ++i) Frame(float(i) * 800, 0, 800, 600);
  Rect(100, 100, 200, 200, 0xFFFF0000);
  Rect(900, 100, 200, 200, 0xFFFF0000);        // frame 1 like frame 0
  // Frame 2 begins at x = 1600, so within the frame this box stands at (400, 300).
  Rect(1600 + 400, 300, 100, 100, 0xFF0000FF);  // frame 2: another box elsewhere
  ASSERT_TRUE(Save(0, 2));
  const TDecodedGif gif = Decode(Path);
  ASSERT_EQ(gif.Images.size(), 3u);
  EXPECT_EQ(gif.Images[0].Rect, QRect(0, 0, 800, 600));
  // A repeated frame still needs an image of its own to carry its delay, but a single pixel is
  // enough for that.
  EXPECT_LE(gif.Images[1].Rect.width() * gif.Images[1].Rect.height(), 1);
  EXPECT_TRUE(QRect(100, 100, 300, 300).contains(gif.Images[2].Rect.intersected(QRect(100, 100, 200, 200))));
  // The change reaches from the vanished red box at (100, 100) to the end of the blue one at (500,
  // 400), roughly 400 x 300 and far from the full width.
  EXPECT_LT(gif.Images[2].Rect.width(), 800);
  EXPECT_TRUE(gif.Images[2].Transparent || gif.Images[2].Rect.width() * gif.Images[2].Rect.height() < 800 * 600);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(gif.Images[size_t(i)].Shown.convertToFormat(QImage::Format_RGB32), Render(i, 800, 600)) << i;
}

TEST_F(GifExport, Delays_Should_ComeFromTheStayTimeWithinTheGifRange) {
  struct Case {
    float stay;
    std::vector<float> multipliers;
    std::vector<int> delays;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  // The delay is stay time times multiplier times 100: 1.5 * 2 * 100 = 300. A product that is
  // zero, negative or not finite falls back to 400, and 1e6 seconds is cut to 65535, the most a
  // 16-bit delay can hold.
  const Case cases[] = {
      {1.5f, {2, 1, 0, -1}, {300, 150, 400, 400}},
      {0, {1}, {400}},
      {nan, {1}, {400}},
      {inf, {1}, {400}},
      {0.001f, {1}, {1}},      // rounds to 0, shown for the shortest delay instead
      {1e6f, {1}, {65535}},
  };
  for (const Case& c : cases) {
    // A new canvas for each case, since frames of the case before would otherwise still be there
    // and shift the numbers.
    Canvas = std::make_unique<TVEKCanvas>(nullptr);
    Canvas->SetSize(80, 60);
    Canvas->Config()->DefaultStayTime = c.stay;
    for (size_t i = 0; i < c.multipliers.size(); ++i)
      Frame(float(i) * 80, 0, 80, 60)->SetFrameShowMultiplier(c.multipliers[i]);
    ASSERT_TRUE(Save(0, Integer(c.multipliers.size()) - 1)) << c.stay;
    const TDecodedGif gif = Decode(Path);
    ASSERT_EQ(gif.Images.size(), c.delays.size()) << c.stay;
    for (size_t i = 0; i < c.delays.size(); ++i) EXPECT_EQ(gif.Images[i].Delay, c.delays[i]) << c.stay << " " << i;
  }
}

TEST_F(GifExport, Frames_Should_MatchTheCanvasRendersAndLoopFromTheFirstOnly) {
  Frames(3);
  // The third frame holds two gradients, the radial one half seen through: far more than 256 colours.
  Rect(1700, 50, 600, 500, 0xFFFFFF00, TFillType::GradientLinear);
  Rect(1700, 50, 600, 500, 0xFF00FF00, TFillType::GradientRadial)->SetOpacity(0.5f);
  ASSERT_TRUE(Save(0, 2, false, 50));
  const TDecodedGif gif = Decode(Path);
  ASSERT_TRUE(gif.Ok);
  ASSERT_EQ(gif.Images.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    const TDecodedGif::TImage& image = gif.Images[size_t(i)];
    EXPECT_EQ(image.LoopExtensions, i == 0 ? 1 : 0) << i;
    const QImage want = Render(i, 400, 300);
    const QImage shown = image.Shown.convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), want.size());
    if (i < 2) {
      // Checks the premise first: a GIF colour table holds at most 256 entries, so an exact match
      // can only be asked for below that count.
      ASSERT_LE(ColorCount(want), 256) << i;
      EXPECT_EQ(shown, want) << i;
    } else {
      ASSERT_GT(ColorCount(want), 256);
      // With more colours than the table can hold, some loss is expected. An average of 3 out of
      // 255 per channel is the accepted limit.
      EXPECT_LT(MeanDifference(shown, want), 3.0);
    }
  }
  EXPECT_EQ(gif.Images[0].LoopCount, 0);
}

TEST_F(GifExport, DocumentWithoutFrames_Should_GiveOnePictureOfTheWholeCanvas) {
  Rect(100, 100, 200, 200, 0xFFFF0000);
  // Without frames the range is 0 to -1, and Render() asks for the whole canvas with index -1.
  ASSERT_TRUE(Save(0, -1));
  const TDecodedGif gif = Decode(Path);
  ASSERT_EQ(gif.Images.size(), 1u);
  EXPECT_EQ(gif.Images[0].Delay, 150);
  EXPECT_EQ(gif.Images[0].Shown.convertToFormat(QImage::Format_RGB32), Render(-1, 800, 600));
}

TEST_F(GifExport, Failures_Should_WriteNothingAndKeepTheOldFile) {
  Frames(2);
  struct Case {
    const char* what;
    Integer from, to, scale;
    float canvasW;
    bool cancel;
    const char* note;
  };
  // 70000 does not fit the 16 bits GIF has for a side. 60000 does fit, but the picture would have
  // 36,000,000 pixels. An empty note is contained in any text, so the cancelled case makes no
  // demand on Notes.
  const Case cases[] = {
      {"empty range", 1, 0, 100, 800, false, "holds no frame"},
      {"scale 0", 0, 1, 0, 800, false, "scale of 0"},
      {"negative scale", 0, 1, -50, 800, false, "scale of -50"},
      {"wider than GIF allows", 0, 1, 100, 70000, false, "70000 x 600"},
      {"beyond the pixel budget", 0, 1, 100, 60000, false, "60000 x 600"},
      {"cancelled", 0, 1, 100, 800, true, ""},
  };
  for (const Case& c : cases) {
    // A file with known contents is put in place first, so that a failed export which touches it
    // is noticed.
    QFile old(Path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    Canvas->SetSize(c.canvasW, 600);
    for (TVEKObject* f : Canvas->Frames()) f->SetWidth(c.canvasW);
    // Stops only once progress has passed 0, when work is already under way and there is something
    // to discard.
    OnProgress = [&c](TVEKExporter*, Integer progress, bool& go) {
      if (c.cancel && progress > 0) go = false;
    };
    EXPECT_FALSE(Save(c.from, c.to, false, c.scale)) << c.what;
    EXPECT_TRUE(Notes.contains(QLatin1String(c.note))) << c.what << ": " << Notes.toStdString();
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("old")) << c.what;
    old.close();
    // The folder may hold nothing but the old file, so a temporary file left behind fails the test
    // as well.
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("out.gif")}) << c.what;
  }
}

TEST_F(GifExport, Progress_Should_RunFromZeroTo100) {
  Frames(3);
  std::vector<Integer> seen;
  OnProgress = [&seen](TVEKExporter*, Integer progress, bool&) { seen.push_back(progress); };
  ASSERT_TRUE(Save(0, 2, false, 10));
  // The sequence is compared as a whole, with its double 0 at the start, so an added, missing or
  // reordered call is noticed.
  EXPECT_EQ(seen, (std::vector<Integer>{0, 0, 25, 50, 100}));
}

TEST_F(GifExport, UnwritableFileAndBadIndex_Should_RaiseAndWriteNothing) {
  Frames(1);
  {
    TVEKExporter exporter(Canvas.get());
    // A file that cannot be created raises an exception, unlike the refusals tested above, which
    // return false and leave a note.
    EXPECT_THROW(exporter.SaveToGIF(Dir.filePath(QStringLiteral("no/such/folder.gif")), 0, 0, false, 100), EFCreateError);
    // Only frame 0 exists, so the range runs past the end. The path itself is writable, which
    // makes the check below for a missing file meaningful.
    EXPECT_THROW(exporter.SaveToGIF(Path, 0, 3, false, 10), EListError);
  }
  EXPECT_FALSE(QFile::exists(Path));
}
