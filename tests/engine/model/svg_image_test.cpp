/*
 * Checks the SVG picture object: loading and saving its document, registering it with the canvas,
 * sizing, previewing animations and painting. Most tests load a small document through the
 * fixture, act on the object and then search the parsed tree or read painted pixels. The source
 * bytes, the parsed tree and the canvas's list of images are separate views of one document, and
 * the load tests check that they agree after success, failure and deletion. An animation preview
 * changes the tree but not the text, so the two may differ after one.
 */
#include "engine/model/svg_image.h"

#include "engine/model/animation_item.h"
#include "engine/model/canvas.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/stream.h"
#include "platform/svg/svg_document.h"
#include "platform/svg/svg_image.h"
#include "support/live_paint.h"
#include "support/pixel_probe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

struct TSvgFixture : ::testing::Test {
  std::unique_ptr<TVEKCanvas> canvas = std::make_unique<TVEKCanvas>(nullptr);
  TSvgFixture() { canvas->SetSize(400, 300); }

  // The stream is local and gone when this returns, so whatever the tests read later has to come
  // from the image itself. Setting the width to 200 first matters: loading derives the height from
  // it.
  TVEKSvgImage* Load(const QByteArray& svg, const QString& name = QStringLiteral("picture.svg")) {
    auto* image = new TVEKSvgImage(canvas.get());
    image->SetBounds(0, 0, 200, 200);
    TMemoryStream stream(svg);
    image->LoadFromStream(stream, name);
    return image;
  }

  // Needs a parsed document, because the root is dereferenced without a check. Tests where parsing
  // is in question assert the root first.
  static TSVGElement Outer(TVEKSvgImage* image) { return image->SVGImage()->SVGRoot()->OuterSvg(); }

  // Depth-first search in document order that does not test the start node itself. Without a match
  // it returns an empty element, which converts to false and so can be used directly as a
  // condition.
  static TSVGElement Find(TSVGElement node, const char* name) {
    for (TSVGElement c = node.FirstChild(); c; c = c.NextSibling()) {
      if (c.LocalName() == QLatin1String(name)) return c;
      if (TSVGElement inner = Find(c, name)) return inner;
    }
    return {};
  }

  // Looks the entry up by the document's address, not by name, so it shows which name this very
  // document is listed under. An unregistered document gives an empty string.
  QString RegisteredName(const void* key) const {
    for (const TVEKCanvas::TImageEntry& e : canvas->Images())
      if (e.Image == key) return e.Name;
    return {};
  }

  // The transparent colour passed here lets a test take alpha above 0 as a sign that something was
  // painted there.
  std::unique_ptr<TBitmap> PaintLive() { return zbtest::PaintLive(*canvas, 0x00000000); }
};

const QByteArray kRect100x50 =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"50\">"
    "<rect x=\"0\" y=\"0\" width=\"100\" height=\"50\" fill=\"#FF0000\"/></svg>";

TEST_F(TSvgFixture, LoadFromStream_Should_KeepTheBytesAndRegisterTheDocument) {
  // UTF-16 with a byte-order mark: decoded as the file says, the bytes kept as they were.
  const QString text = QString::fromUtf8(kRect100x50);
  // The length is given explicitly for the two raw bytes of the little-endian mark. The text
  // follows as two bytes for each UTF-16 unit, in the host's byte order, which matches that mark
  // on a little-endian machine.
  QByteArray utf16("\xFF\xFE", 2);
  utf16.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
  TVEKSvgImage* image = Load(utf16, QStringLiteral("/some/folder/logo.svg"));
  // The folder part of the given path is dropped, for the object's name as well as for the
  // registered one.
  EXPECT_EQ(image->ImageName(), QStringLiteral("logo.svg"));
  EXPECT_EQ(image->Source()->Bytes(), utf16);
  ASSERT_NE(image->SVGImage()->SVGRoot(), nullptr);
  EXPECT_EQ(RegisteredName(image->SVGDoc()), QStringLiteral("logo.svg"));
  // The height follows the document: 100 x 50 at width 200.
  EXPECT_FLOAT_EQ(image->Height(), 100);
}

TEST_F(TSvgFixture, LoadFromStream_Should_LeaveTheOldDocumentWhenTheNewOneIsBroken) {
  TVEKSvgImage* image = Load(kRect100x50, QStringLiteral("good.svg"));
  // The closing tag lacks its ">", so parsing fails. The temporary stream lives until the end of
  // the full expression, which is long enough for the call.
  image->LoadFromStream(*std::make_unique<TMemoryStream>(QByteArray("<svg><rect></svg")), QStringLiteral("bad.svg"));
  EXPECT_EQ(image->ImageName(), QStringLiteral("good.svg"));
  EXPECT_EQ(image->Source()->Bytes(), kRect100x50);
  EXPECT_EQ(RegisteredName(image->SVGDoc()), QStringLiteral("good.svg"));
  // A failed load must not leave an entry of its own beside that of the good document.
  EXPECT_EQ(canvas->Images().size(), 1);
  ASSERT_NE(image->SVGImage()->SVGRoot(), nullptr);
  EXPECT_TRUE(Find(Outer(image), "rect"));
}

TEST_F(TSvgFixture, LoadStored_Should_KeepABrokenDocumentsBytesAndPaintThePlaceholder) {
  // The first 60 bytes end inside the root's opening tag, at its height attribute, so there is no
  // root element to fall back on.
  const QByteArray cut = kRect100x50.left(60);
  auto* image = new TVEKSvgImage(canvas.get());
  image->SetBounds(0, 0, 200, 200);
  TMemoryStream stream(cut);
  // Unlike LoadFromStream, this way of loading takes over the name and the bytes even when parsing
  // fails. The content can then be kept and saved again, and LoadError tells that it could not be
  // parsed.
  image->LoadStoredFromStream(stream, QStringLiteral("cut.svg"));
  EXPECT_FALSE(image->LoadError().isEmpty());
  EXPECT_EQ(image->Source()->Bytes(), cut);
  EXPECT_EQ(image->ImageName(), QStringLiteral("cut.svg"));
  EXPECT_EQ(RegisteredName(image->SVGDoc()), QStringLiteral("cut.svg"));
  // Without a parsed document there is no aspect ratio to follow, so the height stays as it was
  // set.
  EXPECT_FLOAT_EQ(image->Height(), 200);
  // The pictures' placeholder, at half opacity, where a blank object would show nothing.
  std::unique_ptr<TBitmap> shot = PaintLive();
  // Every fourth pixel in both directions gives 50 x 50 = 2500 samples. More than 100 must be
  // painted, which proves a visible placeholder without fixing its look.
  int drawn = 0;
  for (int y = 0; y < 200; y += 4)
    for (int x = 0; x < 200; x += 4)
      if (AlphaOf(shot->Pixel(x, y)) > 0) ++drawn;
  EXPECT_GT(drawn, 100);
  // A document that parses clears the error.
  TMemoryStream good(kRect100x50);
  image->LoadStoredFromStream(good, QStringLiteral("good.svg"));
  EXPECT_TRUE(image->LoadError().isEmpty());
  ASSERT_NE(image->SVGImage()->SVGRoot(), nullptr);
  EXPECT_TRUE(Find(Outer(image), "rect"));
}

TEST_F(TSvgFixture, Destroy_Should_UnregisterTheDocument) {
  TVEKSvgImage* image = Load(kRect100x50);
  ASSERT_EQ(canvas->Images().size(), 1);
  // The image is deleted while the canvas lives on. If its entry stayed, the canvas would go on
  // listing the document of an object that is gone.
  delete image;
  EXPECT_TRUE(canvas->Images().isEmpty());
}

TEST_F(TSvgFixture, BorderChange_Should_KeepTheHeightToTheAspectRatio) {
  TVEKSvgImage* image = Load(kRect100x50);
  // The bitmap has the document's own size; the ratio of 50 to 100 used below comes from it.
  ASSERT_EQ(image->Bitmap()->Width(), 100);
  ASSERT_EQ(image->Bitmap()->Height(), 50);
  image->Stroke()->SetThickness(10);
  image->Stroke()->SetKind(TBrushKind::Solid);
  // The border takes 10 from each side, so the picture is 200 - 20 = 180 wide and 90 high. Adding
  // the border again gives 110.
  EXPECT_FLOAT_EQ(image->Height(), 50.0f * 180 / 100 + 20);
  // A new width takes the height along; a height alone stays as asked.
  image->SetSize(300, 10);
  // The inner width is 300 - 20 = 280, the inner height 140 and the total 160. The requested 10 is
  // ignored because the width changed in the same call.
  EXPECT_FLOAT_EQ(image->Height(), 50.0f * 280 / 100 + 20);
}

TEST_F(TSvgFixture, SVGDocBounds_Should_PreferAbsoluteSizesThenTheViewBox) {
  struct Case {
    const char* attributes;
    TRectF expected;
    bool viewBox;
  };
  // An inch is 96 units and a point 96 / 72, so 48pt is 64. One relative size, such as the width
  // of 100%, is enough to pass over both and use the view box: origin (5, 5) and size 40 x 30 give
  // right 45 and bottom 35. With neither, the object's own size counts.
  const Case cases[] = {
      {"width=\"200\" height=\"100\" viewBox=\"0 0 50 50\"", TRectF(0, 0, 200, 100), true},
      {"width=\"1in\" height=\"48pt\"", TRectF(0, 0, 96, 64), false},
      {"width=\"100%\" height=\"50\" viewBox=\"5 5 40 30\"", TRectF(5, 5, 45, 35), true},
      {"", TRectF(0, 0, 200, 200), false},
  };
  for (const Case& c : cases) {
    const QByteArray svg = QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" ") + c.attributes +
                           "><rect width=\"10\" height=\"10\"/></svg>";
    auto* image = new TVEKSvgImage(canvas.get());
    TMemoryStream stream(svg);
    image->LoadFromStream(stream, QStringLiteral("a.svg"));
    // Setting the width can pull the height along by the aspect ratio, so the height is set once
    // more by itself. The order matters: the other way round the height could change again.
    image->SetSize(200, 200);
    image->SetHeight(200);
    const TRectF r = image->SVGDocBounds();
    if (!c.viewBox && !*c.attributes) {
      EXPECT_FLOAT_EQ(r.Width(), image->Width()) << c.attributes;
      EXPECT_FLOAT_EQ(r.Height(), image->Height()) << c.attributes;
    } else {
      EXPECT_TRUE(r.EqualsTo(c.expected)) << c.attributes << ": " << r.Left << "," << r.Top << "," << r.Right << ","
                                          << r.Bottom;
    }
    // Having a view box is reported whether or not it decided the bounds: the first row has one,
    // although its width and height win.
    EXPECT_EQ(image->SVGDocHasViewbox(), c.viewBox) << c.attributes;
    delete image;
  }
}

// Packs the parameters as the animation item carries them: the first colour as ARGB bits in an
// integer, the second as text. What the first two values mean depends on the kind; for a stroke
// they are the line style and the width.
TVEKAnimationItem Animation(TAnimationKind kind, Single style, Single value2, TAlphaColor color,
                            const QString& color2 = QString()) {
  TVEKAnimationItem a;
  a.Kind = kind;
  a.Value1 = style;
  a.Value2 = value2;
  a.Value3 = Integer(color);
  a.Value4 = color2;
  return a;
}

// The shapes carry no fill or stroke and the document has no defs, so whatever the animation tests
// find of these was added by the preview.
const QByteArray kShapes =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\">"
    "<g><rect x=\"0\" y=\"0\" width=\"30\" height=\"40\"/><line x1=\"0\" y1=\"0\" x2=\"100\" y2=\"0\"/>"
    "<polyline points=\"0,0 10,10\"/><circle cx=\"50\" cy=\"50\" r=\"10\"/>"
    "<text x=\"0\" y=\"90\" style=\"font-size:12px\">Hi</text></g></svg>";

TEST_F(TSvgFixture, StrokeColorAnimation_Should_SetTheDashArrayOfItsLineStyle) {
  struct Case {
    Single style;
    const char* dash;
    const char* cap;
  };
  // With a width of 2.5, style 2 gives dashes as long as the width and gaps three times as long.
  // Style 3 gives dashes of 1 with gaps of the width, and round caps. Style 1 leaves both
  // attributes reading as empty text.
  const Case cases[] = {{2, "2.5,7.5", "butt"}, {3, "1,2.5", "round"}, {1, "", ""}};
  for (const Case& c : cases) {
    TVEKSvgImage* image = Load(kShapes);
    // The colour splits into its RGB part, #FF8000, and an opacity: 0x80 is 128 / 255, about
    // 0.502, and is written as 0.5.
    const TVEKAnimationItem a = Animation(TAnimationKind::StrokeColor, c.style, 2.5f, 0x80FF8000);
    image->ChangeSvgAnimation(&a);
    for (const char* name : {"rect", "line", "circle", "polyline"}) {
      const TSVGElement e = Find(Outer(image), name);
      ASSERT_TRUE(e) << name;
      EXPECT_EQ(e.AttributeText(QStringLiteral("stroke")), QStringLiteral("#FF8000")) << name;
      EXPECT_EQ(e.AttributeText(QStringLiteral("stroke-opacity")), QStringLiteral("0.5")) << name;
      EXPECT_EQ(e.AttributeText(QStringLiteral("stroke-width")), QStringLiteral("2.5")) << name;
      EXPECT_EQ(e.AttributeText(QStringLiteral("stroke-dasharray")), QLatin1String(c.dash)) << name << c.style;
      EXPECT_EQ(e.AttributeText(QStringLiteral("stroke-linecap")), QLatin1String(c.cap)) << name << c.style;
    }
    EXPECT_FALSE(Find(Outer(image), "text").HasAttribute(QStringLiteral("stroke")));
    // The preview changes the document only, never the text the picture is saved from.
    EXPECT_FALSE(image->SVGImage()->SVG().Text().contains(QLatin1String("stroke")));
    delete image;
  }
}

TEST_F(TSvgFixture, FillColorAnimation_Should_AddAGradientAndLeaveLinesAlone) {
  TVEKSvgImage* image = Load(kShapes);
  // Style 2 with a second colour makes a horizontal gradient. That colour is passed as the decimal
  // text of its unsigned ARGB value.
  const TVEKAnimationItem a = Animation(TAnimationKind::FillColor, 2, 0, 0xFF102030, QString::number(0xFF405060u));
  image->ChangeSvgAnimation(&a);
  const TSVGElement defs = Find(Outer(image), "defs");
  ASSERT_TRUE(defs);
  const TSVGElement gradient = Find(defs, "linearGradient");
  ASSERT_TRUE(gradient);
  EXPECT_EQ(gradient.AttributeText(QStringLiteral("x1")), QStringLiteral("0%"));
  EXPECT_EQ(gradient.AttributeText(QStringLiteral("y1")), QStringLiteral("0%"));
  EXPECT_EQ(gradient.AttributeText(QStringLiteral("x2")), QStringLiteral("100%"));
  EXPECT_EQ(gradient.AttributeText(QStringLiteral("y2")), QStringLiteral("0%"));
  ASSERT_EQ(gradient.ChildCount(), 2);
  EXPECT_EQ(gradient.Child(0).AttributeText(QStringLiteral("style")), QStringLiteral("stop-color:#102030;stop-opacity:1"));
  EXPECT_EQ(gradient.Child(1).AttributeText(QStringLiteral("style")), QStringLiteral("stop-color:#405060;stop-opacity:1"));
  // The gradient's id is read from the tree instead of being assumed, so what is checked is that
  // the shapes refer to the gradient just added.
  const QString url = QStringLiteral("url(#%1)").arg(gradient.AttributeText(QStringLiteral("id")));
  EXPECT_EQ(Find(Outer(image), "rect").AttributeText(QStringLiteral("fill")), url);
  EXPECT_EQ(Find(Outer(image), "circle").AttributeText(QStringLiteral("fill")), url);
  // The stroke preview reaches lines and polylines, but the fill preview passes them over.
  EXPECT_FALSE(Find(Outer(image), "line").HasAttribute(QStringLiteral("fill")));
  EXPECT_FALSE(Find(Outer(image), "polyline").HasAttribute(QStringLiteral("fill")));
}

TEST_F(TSvgFixture, TextColorAnimation_Should_KeepTheEarlierStyleAfterTheNewFill) {
  TVEKSvgImage* image = Load(kShapes);
  const TVEKAnimationItem a = Animation(TAnimationKind::TextColor, 0, 0, 0xFF00AA00);
  image->ChangeSvgAnimation(&a);
  const TSVGElement text = Find(Outer(image), "text");
  // The new fill goes in front and is marked important, so an earlier fill in the same style would
  // not override it. The rest of the style follows unchanged.
  EXPECT_EQ(text.AttributeText(QStringLiteral("style")), QStringLiteral("fill:#00AA00 !important;font-size:12px"));
  EXPECT_EQ(text.AttributeText(QStringLiteral("fill")), QStringLiteral("#00AA00"));
  EXPECT_FALSE(Find(Outer(image), "rect").HasAttribute(QStringLiteral("fill")));
  // A document without defs gets one, whatever the kind.
  EXPECT_TRUE(Find(Outer(image), "defs"));
}

TEST_F(TSvgFixture, CalculatePathLength_Should_MeasureTheLongestSingleOutline) {
  struct Case {
    const char* body;
    double length;
  };
  // The result is the longest outline, not the sum: a line of 100 and a rectangle of 2 * (30 + 40)
  // give 140, not 240. A polygon is closed and a polyline is not, so the same three points measure
  // 30 + 40 + 50 = 120 and 30 + 40 = 70.
  const Case cases[] = {
      {"<line x1=\"0\" y1=\"0\" x2=\"100\" y2=\"0\"/><rect x=\"5\" y=\"5\" width=\"30\" height=\"40\"/>", 140},
      {"<g><path d=\"M0,0 L300,0\"/></g><polygon points=\"0,0 10,0 10,10\"/>", 300},
      {"<polygon points=\"0,0 30,0 30,40\"/>", 120},
      {"<polyline points=\"0,0 30,0 30,40\"/>", 70},
      {"<circle cx=\"5\" cy=\"5\" r=\"10\"/>", 2 * M_PI * 10},
      // A missing coordinate is 0, as SVG takes it.
      {"<line x1=\"0\" y1=\"0\" x2=\"50\" y2=\"0\"/><rect width=\"30\" height=\"40\"/>", 140},
      {"<rect x=\"5\" width=\"30\" height=\"40\"/>", 140},
      {"<line x2=\"60\"/>", 60},
      // An element whose numbers are not plain counts for nothing, its subtree included.
      {"<line x1=\"0\" y1=\"0\" x2=\"50\" y2=\"0\"/><rect x=\"a\" y=\"0\" width=\"300\" height=\"300\"/>", 50},
      {"", 0},
  };
  for (const Case& c : cases) {
    TVEKSvgImage* image =
        Load(QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">") + c.body + "</svg>");
    // One percent allows for curves measured approximately. The constant part gives the row with
    // length 0 a tolerance too.
    EXPECT_NEAR(image->CalculatePathLength(), c.length, c.length * 0.01 + 0.01) << c.body;
    delete image;
  }
  // An object that never loaded a document has nothing to measure, and the answer has to be 0 all
  // the same.
  auto* empty = new TVEKSvgImage(canvas.get());
  EXPECT_EQ(empty->CalculatePathLength(), 0);
}

TEST_F(TSvgFixture, Paint_Should_ShowTheDocumentOnceAtTheObjectsOpacity) {
  TVEKSvgImage* image = Load(kRect100x50);
  image->SetOpacity(0.5f);
  std::unique_ptr<TBitmap> shot = PaintLive();
  // (100, 50) is the middle of the 200 x 100 picture. Painted once at half opacity, red has alpha
  // 0x80; painted twice it would reach 0.75, about 0xBF, far outside the tolerance of 8.
  EXPECT_TRUE(zbtest::PixelNear(*shot, 100, 50, 0x80FF0000, 8)) << zbtest::ColorText(shot->Pixel(100, 50));
}

TEST_F(TSvgFixture, DocumentStreams_Should_RoundTripTheText) {
  TVEKSvgImage* image = Load(kRect100x50);
  TMemoryStream saved;
  image->SVGDocSaveToStream(saved);
  auto* copy = new TVEKSvgImage(canvas.get());
  // Writing leaves the stream's position at its end, so it is reset before the copy reads.
  saved.SetPosition(0);
  copy->SVGDocLoadFromStream(saved);
  EXPECT_EQ(copy->SVGImage()->SVG().Text(), image->SVGImage()->SVG().Text());
  ASSERT_NE(copy->SVGImage()->SVGRoot(), nullptr);
}

}  // namespace
