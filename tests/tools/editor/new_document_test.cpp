// What documents start from, without a window: the style sheet, the files the editor opens, the name of a
// new picture, a picture stream's kind, new frames and the picture placed in a frame.
#include "tools/editor/new_document.h"

#include "editor/shell/shell_test_support.h"
#include "editor/shell/userdata.h"
#include "engine/model/canvas.h"
#include "engine/model/frame.h"
#include "engine/model/image.h"
#include "platform/stream.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include <memory>

namespace {

// A PNG of one colour.
QByteArray PngBytes(int w, int h) {
  QImage image(w, h, QImage::Format_ARGB32);
  image.fill(Qt::red);
  QByteArray bytes;
  // The buffer writes straight into bytes, so the returned array holds the encoded picture.
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

TEST(NewDocument, TheStyleSheetIsOneRuleALineEachEndedByCrLf) {
  const QString css = EditorDocumentCSS();
  const QStringList lines = css.split(QStringLiteral("\r\n"));
  // Seven rules make eight parts, since the CRLF that ends the last rule leaves an empty string
  // behind it.
  ASSERT_EQ(lines.size(), 8);
  EXPECT_TRUE(lines.last().isEmpty());
  EXPECT_EQ(lines.first(), QStringLiteral("a { color:#0070C0 }"));
  EXPECT_EQ(lines[2], QStringLiteral("p { line-height:1.2em; margin:0; padding:0 }"));
  EXPECT_FALSE(css.contains(QLatin1Char('\n') + QStringLiteral("\n")));
}

TEST(NewDocument, ANewPictureIsUntitledWithTheStoredSaveExtension) {
  // Userdata is a global, so it is moved aside here and put back at the end for other tests. The
  // move leaves it null, and the first check covers the name given without any settings.
  std::unique_ptr<TUserdata> saved = std::move(Userdata);
  EXPECT_EQ(DefaultDocumentName(), QStringLiteral("Untitled.svg"));
  {
    TSettingsHome home;
    Userdata = std::make_unique<TUserdata>(home.ProgramPath());
    struct TRow {
      const char* Ext;
      const char* Expected;
    };
    // An empty extension falls back to .svg, the same result as with no Userdata at all.
    const TRow rows[] = {{".zorbx", "Untitled.zorbx"}, {".svg", "Untitled.svg"}, {"", "Untitled.svg"}};
    for (const TRow& r : rows) {
      Userdata->DefaultSaveExt = QString::fromLatin1(r.Ext);
      EXPECT_EQ(DefaultDocumentName(), QString::fromLatin1(r.Expected)) << r.Ext;
    }
    // Released while home still exists, because the object was built on its program path.
    Userdata.reset();
  }
  Userdata = std::move(saved);
}

TEST(NewDocument, AddFrame_Should_AppendOrInsertAfterAndFollowTheFrameBefore) {
  TVEKCanvas canvas(nullptr);
  TVEKFrame* a = AddFrame(&canvas, -1, 0, 0, 100, 100);
  // Position and multiplier are set before the next frame is added, since a new frame takes them
  // over from the one before it at that moment. That is how b comes to have FillWindow and 2.5.
  a->SetFramePosition(TVEKObject::TVEKFramePosition::FillWindow);
  a->SetFrameAnimationMultiplier(2.5f);
  TVEKFrame* b = AddFrame(&canvas, -1, 10, 20, 100, 50);
  TVEKFrame* c = AddFrame(&canvas, -1, 0, 0, 100, 100);
  EXPECT_EQ(a->Name(), QStringLiteral("Slide1"));
  EXPECT_EQ(b->Name(), QStringLiteral("Slide2"));
  EXPECT_EQ(b->Position(), TPointF(10, 20));
  EXPECT_EQ(b->FramePosition(), TVEKObject::TVEKFramePosition::FillWindow);
  EXPECT_FLOAT_EQ(b->FrameAnimationMultiplier(), 2.5f);
  ASSERT_EQ(canvas.Frames(), (QList<TVEKObject*>{a, b, c}));

  // An index of 0 inserts after frame 0, where -1 appends. So d lands between a and b, and takes
  // FillWindow from a.
  TVEKFrame* d = AddFrame(&canvas, 0, 0, 0, 100, 100);
  EXPECT_EQ(canvas.Frames(), (QList<TVEKObject*>{a, d, b, c}));
  EXPECT_EQ(d->FramePosition(), TVEKObject::TVEKFramePosition::FillWindow);
}

TEST(NewDocument, AddFrameImage_Should_FitOrFillTheFrame) {
  // W and H are the picture's size in pixels. Bounds is the expected place in the frame, and Clip
  // the part of the picture shown, empty when nothing is cut. For 400 x 100, fitting scales by 200
  // / 400 to 200 x 50; mode 1 centres it at (200 - 50) / 2 = 75, and mode 2 leaves it at the top.
  // Mode 0 keeps the full size. With Fill, the middle 100 x 100 square, from 150 to 250, covers
  // the frame; a square picture needs no clip.
  struct TCase {
    int W, H;
    int FitMode;
    bool Fill;
    TRectF Bounds;
    TRectF Clip;
  };
  // Pictures in a 200 x 200 frame.
  const TCase cases[] = {
      {400, 100, 0, false, TRectF(0, 0, 400, 100), TRectF()},
      {400, 100, 1, false, TRectF(0, 75, 200, 125), TRectF()},
      {400, 100, 2, false, TRectF(0, 0, 200, 50), TRectF()},
      {400, 100, 0, true, TRectF(0, 0, 200, 200), TRectF(150, 0, 250, 100)},
      {100, 400, 1, false, TRectF(75, 0, 125, 200), TRectF()},
      {100, 400, 3, false, TRectF(0, 0, 50, 200), TRectF()},
      {100, 400, 4, false, TRectF(150, 0, 200, 200), TRectF()},
      {100, 400, 0, true, TRectF(0, 0, 200, 200), TRectF(0, 150, 100, 250)},
      {300, 300, 0, true, TRectF(0, 0, 200, 200), TRectF()},
  };
  for (const TCase& c : cases) {
    // A new canvas for each case keeps the name Image1 free, so the name check holds every time.
    TVEKCanvas canvas(nullptr);
    TVEKFrame* frame = AddFrame(&canvas, -1, 0, 0, 200, 200);
    TMemoryStream png(PngBytes(c.W, c.H));
    TVEKImage* image = AddFrameImage(frame, QStringLiteral("Image1"), QStringLiteral("*"), &png, c.FitMode,
                                     c.Fill, QString());
    SCOPED_TRACE(QStringLiteral("%1 x %2, mode %3").arg(c.W).arg(c.H).arg(c.FitMode).toStdString());
    EXPECT_EQ(image->Name(), QStringLiteral("Image1"));
    // The "*" passed as image name is replaced by the object's name with the extension of the
    // stream's kind, here PNG.
    EXPECT_EQ(image->ImageName(), QStringLiteral("Image1.png"));
    // An empty object type becomes "clipart"; a type that is given is kept, as the "photo" case
    // below shows.
    EXPECT_EQ(image->ObjectType(), QStringLiteral("clipart"));
    EXPECT_EQ(image->ParentControl(), frame);
    EXPECT_EQ(image->BoundsRect(), c.Bounds);
    EXPECT_EQ(image->ImageCliprect(), c.Clip);
    EXPECT_TRUE(image->StrokeDefault());
  }
  // Without a picture: the middle eight tenths of the frame, or all of it.
  TVEKCanvas canvas(nullptr);
  TVEKFrame* frame = AddFrame(&canvas, -1, 0, 0, 200, 100);
  TVEKImage* empty = AddFrameImage(frame, QStringLiteral("Image1"), QString(), nullptr, 0, false, QStringLiteral("photo"));
  // Only the width shrinks here: 200 * 0.8 = 160, centred from 20 to 180, while the height stays
  // at the full 100.
  EXPECT_EQ(empty->BoundsRect(), TRectF(20, 0, 180, 100));
  EXPECT_EQ(empty->ObjectType(), QStringLiteral("photo"));
  TVEKImage* filled = AddFrameImage(frame, QStringLiteral("Image1"), QString(), nullptr, 0, true, QString());
  // Image1 is already taken by the picture above, so the requested name is counted up to Image2.
  EXPECT_EQ(filled->Name(), QStringLiteral("Image2"));
  EXPECT_EQ(filled->BoundsRect(), TRectF(0, 0, 200, 100));
}

TEST(NewDocument, AcceptFileName_Should_KnowTheDocumentKinds) {
  // Case does not matter, and only the extension of the last path part counts: the dot in the
  // folder y.z is ignored.
  for (const char* name : {"a.svg", "b.ZORBX", "c.murvel", "d.png", "e.Gif", "f.jpg", "g.jpeg", "h.bmp", "i.tif",
                           "j.tiff", "k.pvq", "/x/y.z/l.png"})
    EXPECT_TRUE(AcceptFileName(QString::fromLatin1(name))) << name;
  // Linux passes whole names: a short alias is refused like any unknown extension.
  for (const char* name : {"a.txt", "noext", "/x/y.png/z", "PHOTOS~1.ZOR", "a.webp", "a.svgz"})
    EXPECT_FALSE(AcceptFileName(QString::fromLatin1(name))) << name;
}

}  // namespace
