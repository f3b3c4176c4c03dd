// Fills, strokes, drop shadows and pictures in the standalone SVG: attribute strings, the definitions
// they add, the shared picture symbols with their size limit, inline SVG pictures and the play button.

#include "svg_test_support.h"

#include "engine/export/play_button.h"
#include "engine/model/custom_shape.h"
#include "engine/model/image.h"
#include "engine/model/image_effects.h"
#include "engine/model/line.h"
#include "engine/model/media.h"
#include "engine/model/shadow.h"
#include "engine/model/svg_image.h"
#include "engine/model/text_shape.h"
#include "platform/bitmap.h"
#include "platform/shapes.h"
#include "platform/string_list.h"
#include "support/pixel_probe.h"
#include "tools/sample_lines.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QRegularExpression>

using namespace svgtest;

namespace {

// A failed encode is a non-fatal expectation: the test is marked as failed but goes on with
// whatever bytes came back, so errors about an unreadable picture further down can have their
// cause here.
QByteArray Encoded(const QImage& image, const char* format) {
  QByteArray bytes;
  EXPECT_TRUE(TBitmapCodecManager::EncodeImage(image, QLatin1String(format), bytes));
  return bytes;
}

// Four quadrants in red, green, blue and yellow, so placement and crop show.
QImage Quadrants(int w, int h) {
  // This constructor leaves the pixels uninitialised, so the four rectangles have to cover the
  // image completely. The right and bottom ones take w - w / 2 and h - h / 2 for that reason: a
  // width of 5 splits into 2 and 3, with no column left over.
  QImage image(w, h, QImage::Format_ARGB32);
  QPainter p(&image);
  p.fillRect(0, 0, w / 2, h / 2, QColor(255, 0, 0));
  p.fillRect(w / 2, 0, w - w / 2, h / 2, QColor(0, 255, 0));
  p.fillRect(0, h / 2, w / 2, h - h / 2, QColor(0, 0, 255));
  p.fillRect(w / 2, h / 2, w - w / 2, h - h / 2, QColor(255, 255, 0));
  return image;
}

// Sets the bounds after loading, so the box is the caller's whatever size the picture has. Tests
// use this to show a picture at a size other than its own, such as 1000 x 750 pixels in a 100 x 75
// box. Nothing here deletes the object; it is created on the canvas and parented to its first
// frame.
TVEKImage* AddPicture(TVEKCanvas& c, const QByteArray& bytes, const QString& name, float x, float y, float w, float h) {
  auto* o = new TVEKImage(&c);
  o->SetParent(FirstFrame(c));
  TMemoryStream s(bytes);
  o->LoadFromStream(s, name);
  o->SetBounds(x, y, w, h);
  return o;
}

// One picture symbol as read back from the SVG text. The width and height are those written on the
// symbol, which can differ from the pixel size of the data in Href when the embedded picture was
// shrunk. Href is either a file name or a data URI, still with its XML escapes.
struct TSymbol {
  QString Id;
  int Width = 0, Height = 0;
  QString Href;
};

// Returns the symbols in document order. The pattern spells out the exact attribute order and
// spacing the exporter writes, so a change to that format yields an empty list rather than an
// error. Callers therefore assert the size before they index into the result.
QList<TSymbol> Symbols(const QString& svg) {
  static const QRegularExpression re(QStringLiteral(
      "<symbol id=\"([^\"]*)\"><image width=\"(\\d+)\" height=\"(\\d+)\" preserveAspectRatio=\"none\" xlink:href=\"([^\"]*)\" /></symbol>"));
  QList<TSymbol> out;
  for (auto it = re.globalMatch(svg); it.hasNext();) {
    const auto m = it.next();
    out.append({m.captured(1), m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4)});
  }
  return out;
}

// Decodes what follows the first comma. The image format is detected from the bytes and not from
// the MIME type in the prefix, so a test that cares about the type has to compare the prefix
// itself. Data that can't be decoded gives a null image.
QImage DataUriImage(const QString& href) {
  const qsizetype comma = href.indexOf(QLatin1Char(','));
  return QImage::fromData(QByteArray::fromBase64(href.mid(comma + 1).toLatin1()));
}

// The tests find these shapes in the output by the ids Shape1 and Shape2, the first and second
// shape added to a new canvas, so the order of calls matters. The rectangle geometry is what makes
// the exporter write a rect element.
TVEKShape* AddShape(TVEKCanvas& c, float x, float y, float w, float h) {
  auto* s = new TVEKShape(&c);
  s->SetParent(FirstFrame(c));
  s->SetBounds(x, y, w, h);
  s->SetShape(new TRectangle());
  return s;
}

}  // namespace

// Each expected string starts at the tag name, which pins the order of the attributes as well as
// their values. An opaque colour has no fill-opacity, while alpha 0x80 is 128 / 255 = 0.502 and is
// written as 0.5. An unfilled shape is written in two ways: with fill-opacity 0 when it has no
// stroke, and with fill none when it has one.
TEST(SvgFills, FillAttributes_Should_FollowTheFillType) {
  using F = TVEKCustomShape::TFillType;
  struct Case {
    F type;
    TAlphaColor color;
    bool stroke;
    const char* attributes;
  };
  const Case cases[] = {
      {F::None, 0xFFFFFFFF, false, "<rect fill-opacity=\"0\" fill-rule=\"evenodd\" stroke=\"none\" "},
      {F::None, 0xFFFFFFFF, true, "<rect fill=\"none\" fill-rule=\"evenodd\" stroke-width=\"2\" stroke=\"#102030\" "},
      {F::Color, 0xFF112233, false, "<rect fill=\"#112233\" fill-rule=\"evenodd\" stroke=\"none\" "},
      {F::Color, 0x80112233, false, "<rect fill=\"#112233\" fill-opacity=\"0.5\" fill-rule=\"evenodd\" stroke=\"none\" "},
      {F::GradientLinear, 0xFF112233, false, "<rect fill=\"url(#Shape1:gradient)\" fill-rule=\"evenodd\" "},
      {F::GradientRadial, 0xFF112233, false, "<rect fill=\"url(#Shape1:gradient)\" fill-rule=\"evenodd\" "},
  };
  for (const Case& c : cases) {
    auto canvas = NewCanvas();
    TVEKShape* s = AddShape(*canvas, 0, 0, 100, 50);
    s->SetFillColor(c.color);
    // The second colour is set in every case, yet it may show only in the gradients; the plain
    // colour cases would fail if it leaked into their attributes.
    s->SetFillColor2(0x00FFFFFF);
    s->SetFillType(c.type);
    // Colour and thickness are set even when the kind is None, so the expected stroke="none" shows
    // that the kind alone decides whether a stroke is written.
    s->Stroke()->SetKind(c.stroke ? TBrushKind::Solid : TBrushKind::None);
    s->Stroke()->SetColor(0xFF102030);
    s->Stroke()->SetThickness(2);
    const QString svg = WriteSvgText(*canvas);
    EXPECT_TRUE(svg.contains(QLatin1String(c.attributes))) << c.attributes << "\n" << qPrintable(svg);
  }
}

// An ARGB stop is split into an RGB stop-color and a separate stop-opacity, so 0x80FFFFFF becomes
// #FFFFFF with 0.5. Two shapes on one canvas show that each gets a definition under its own id.
TEST(SvgFills, Gradients_Should_BeDefinedWithBothStops) {
  using F = TVEKCustomShape::TFillType;
  auto canvas = NewCanvas();
  TVEKShape* s = AddShape(*canvas, 0, 0, 100, 50);
  s->SetFillColor(0xFF1E83FF);
  s->SetFillColor2(0x80FFFFFF);
  s->SetFillType(F::GradientLinear);
  s->SetFillGradientDirection(90);
  TVEKShape* r = AddShape(*canvas, 0, 60, 100, 50);
  r->SetFillColor(0xFFD03030);
  r->SetFillColor2(0xFFFFF0A0);
  r->SetFillType(F::GradientRadial);
  const QString svg = WriteSvgText(*canvas);
  // The end points may be any whole percentages, negative ones included, so this doesn't pin how
  // the direction maps to coordinates. The id, the stops, the two leading tabs and the closing
  // CRLF have to match exactly.
  static const QRegularExpression linear(QStringLiteral(
      "\t\t<linearGradient id=\"Shape1:gradient\" x1=\"-?\\d+%\" y1=\"-?\\d+%\" x2=\"-?\\d+%\" y2=\"-?\\d+%\">"
      "<stop offset=\"0%\" style=\"stop-color:#1E83FF;stop-opacity:1\"></stop>"
      "<stop offset=\"100%\" style=\"stop-color:#FFFFFF;stop-opacity:0.5\"></stop></linearGradient>\r\n"));
  EXPECT_TRUE(linear.match(svg).hasMatch()) << qPrintable(svg);
  EXPECT_TRUE(svg.contains(QLatin1String(
      "<radialGradient id=\"Shape2:gradient\" cx=\"50%\" cy=\"50%\" r=\"50%\" fx=\"50%\" fy=\"50%\">"
      "<stop offset=\"0%\" style=\"stop-color:#D03030;stop-opacity:1\"></stop>"
      "<stop offset=\"100%\" style=\"stop-color:#FFF0A0;stop-opacity:1\"></stop></radialGradient>")));
}

// The pattern has a width and height of 1 because pattern units default to fractions of the filled
// shape's box: one tile covers the whole shape. The picture is expected as a data URI although
// this test sets no embedding option.
TEST(SvgFills, PictureFill_Should_BeAnEmbeddedPattern) {
  auto canvas = NewCanvas(200, 200);
  TVEKShape* s = AddShape(*canvas, 20, 20, 120, 80);
  s->Stroke()->SetKind(TBrushKind::None);
  TMemoryStream bytes(Encoded(Quadrants(120, 80), "png"));
  s->LoadFillBitmapFromStream(bytes, QStringLiteral("fill.png"));
  s->SetFillType(TVEKCustomShape::TFillType::Bitmap);
  const QByteArray svg = WriteSvg(*canvas);
  EXPECT_TRUE(svg.contains("<pattern id=\"Shape1:pattern\" x=\"0\" y=\"0\" width=\"1\" height=\"1\"><image "
                           "preserveAspectRatio=\"none\" width=\"120\" height=\"80\" xlink:href=\"data:image/png;base64,"));
  EXPECT_TRUE(svg.contains("fill=\"url(#Shape1:pattern)\""));
  const QImage image = RenderSvg(svg, 200, 200);
  // The shape spans 20 to 140 across and 20 to 100 down, so its quadrants meet at (80, 60). The
  // point (40, 40) lies in the red one and (120, 85) in the yellow one; a shifted, repeated or
  // wrongly scaled tile would change at least one of the colours.
  EXPECT_TRUE(zbtest::PixelNear(TBitmap(image), 40, 40, 0xFFFF0000, 30));
  EXPECT_TRUE(zbtest::PixelNear(TBitmap(image), 120, 85, 0xFFFFFF00, 30));
}

// Dash lengths scale with the thickness: at 2, a dash is three thicknesses (6), and a dot or a gap
// is one (2). The expected strings run on to x=, the attribute after the stroke, so that an
// unwanted opacity or dash array on a plain line also fails the test.
TEST(SvgFills, Strokes_Should_WriteDashAndOpacity) {
  struct Case {
    TStrokeDash dash;
    TAlphaColor color;
    const char* attributes;
  };
  const Case cases[] = {
      {TStrokeDash::Solid, 0xFF000000, "stroke-width=\"2\" stroke=\"#000000\" x="},
      {TStrokeDash::Dash, 0x80000000, "stroke-width=\"2\" stroke=\"#000000\" stroke-opacity=\"0.5\" stroke-dasharray=\"6,2\" x="},
      // The canvas's dot: a square of the thickness, then as long a gap.
      {TStrokeDash::Dot, 0xFF000000, "stroke-width=\"2\" stroke=\"#000000\" stroke-dasharray=\"2,2\" x="},
      {TStrokeDash::DashDot, 0xFF000000, "stroke-width=\"2\" stroke=\"#000000\" stroke-dasharray=\"6,2,2,2\" x="},
      {TStrokeDash::DashDotDot, 0xFF000000, "stroke-width=\"2\" stroke=\"#000000\" stroke-dasharray=\"6,2,2,2,2,2\" x="},
  };
  for (const Case& c : cases) {
    auto canvas = NewCanvas();
    TVEKShape* s = AddShape(*canvas, 0, 0, 100, 50);
    s->Stroke()->SetKind(TBrushKind::Solid);
    s->Stroke()->SetColor(c.color);
    s->Stroke()->SetThickness(2);
    s->Stroke()->SetDash(c.dash);
    EXPECT_TRUE(WriteSvgText(*canvas).contains(QLatin1String(c.attributes))) << c.attributes;
  }
}

// The region grows by the same margin on all four sides, although the offset only points down:
// with a blur of 3 it runs from -16 to 116, which is 100 + 2 * 16 = 132 wide. The margins of 16
// and 11 are somewhat larger than three blurs plus the offset, which come to 9 + 5 = 14 and 3.75 +
// 5 = 8.75.
TEST(SvgFills, Shadows_Should_WriteTheCanvasBlurOpacityAndColour) {
  struct Case {
    TAlphaColor color;
    float softness, opacity;
    const char* region;  // in the object's units: its rectangle grown by three blurs and the offset
    const char* blur;    // ten units per softness, as the canvas blurs
    const char* slope;   // the shadow's opacity times its colour's alpha
    const char* functions;  // nullptr: none
  };
  // SourceAlpha is black, so each discrete function receives 0 and returns its first table entry,
  // which is therefore the shadow's channel value: 0x33 / 255 = 0.2 for the red of 0xFF336699. A
  // black shadow needs no functions. The slope multiplies both opacities: alpha 0x80 with opacity
  // 0.5 gives 0.251, written as 0.25.
  const Case cases[] = {
      {0xFFFF0000, 0.3f, 0.6f, "x=\"-16\" y=\"-16\" width=\"132\" height=\"82\"", "stdDeviation=\"3\"", "0.6",
       "<feFuncR type=\"discrete\" tableValues=\"1 1 0 0\" /><feFuncG type=\"discrete\" tableValues=\"0 1 0 0\" />"
       "<feFuncB type=\"discrete\" tableValues=\"0 1 0 0\" />"},
      {0xFF000000, 0.3f, 1.0f, "x=\"-16\" y=\"-16\" width=\"132\" height=\"82\"", "stdDeviation=\"3\"", "1", nullptr},
      {0x80000000, 0.3f, 0.5f, "x=\"-16\" y=\"-16\" width=\"132\" height=\"82\"", "stdDeviation=\"3\"", "0.25", nullptr},
      {0xFF336699, 0.125f, 0.6f, "x=\"-11\" y=\"-11\" width=\"122\" height=\"72\"", "stdDeviation=\"1.25\"", "0.6",
       "tableValues=\"0.2 1 0 0\" /><feFuncG type=\"discrete\" tableValues=\"0.4 1 0 0\" /><feFuncB type=\"discrete\" "
       "tableValues=\"0.6 1 0 0\""},
  };
  for (const Case& c : cases) {
    auto canvas = NewCanvas();
    TVEKShape* s = AddShape(*canvas, 0, 0, 100, 50);
    s->SetShadow(true);
    s->ShadowEffect()->SetShadowColor(c.color);
    s->ShadowEffect()->SetSoftness(c.softness);
    s->ShadowEffect()->SetOpacity(c.opacity);
    // Direction 90 points straight down, so the distance of 5 has to come out as dx 0 and dy 5,
    // with no rounding residue from the trigonometry in dx.
    s->ShadowEffect()->SetDirection(90);
    s->ShadowEffect()->SetDistance(5);
    const QString svg = WriteSvgText(*canvas, [](TVEKExporter& e) { e.ExportShadows = true; });
    EXPECT_TRUE(svg.contains(QLatin1String(" filter=\"url(#Shape1:dropshadow)\""))) << qPrintable(svg);
    EXPECT_TRUE(svg.contains(QStringLiteral("<filter id=\"Shape1:dropshadow\" filterUnits=\"userSpaceOnUse\" %1 "
                                            "color-interpolation-filters=\"sRGB\"><feGaussianBlur in=\"SourceAlpha\" %2 />"
                                            "<feOffset dx=\"0\" dy=\"5\" /><feComponentTransfer>")
                                 .arg(QLatin1String(c.region), QLatin1String(c.blur))))
        << qPrintable(svg);
    // Checks both directions: a coloured shadow must have the functions and a black one must not.
    EXPECT_EQ(svg.contains(QLatin1String("feFuncR")), c.functions != nullptr);
    if (c.functions) {
      EXPECT_TRUE(svg.contains(QLatin1String(c.functions))) << qPrintable(svg);
    }
    EXPECT_TRUE(svg.contains(QStringLiteral("<feFuncA type=\"linear\" slope=\"%1\"/></feComponentTransfer><feMerge>"
                                            "<feMergeNode /><feMergeNode in=\"SourceGraphic\" /></feMerge></filter>")
                                 .arg(QLatin1String(c.slope))))
        << qPrintable(svg);
    // Without the option no shadow is written.
    EXPECT_FALSE(WriteSvgText(*canvas, [](TVEKExporter& e) { e.ExportShadows = false; }).contains(QLatin1String("filter")));
  }
}

// A filter region given as fractions of the bounding box has no area when the box has no height or
// width, and the element then disappears. The export gives the region in user space units instead,
// and this test shows that the line survives its shadow in both orientations.
TEST(SvgFills, StraightLinesWithAShadow_Should_StillShow) {
  // A horizontal and a vertical line: boxes without height or width.
  for (const bool vertical : {false, true}) {
    auto canvas = NewCanvas(200, 200);
    TVEKLine* line = sample::AddLine(canvas.get(), FirstFrame(*canvas), 20, 100, 160, 0, TVEKLine::TLineStyle::lsCurved, TVEKLine::TLineCap::lcNone, TVEKLine::TLineCap::lcNone,
                                     TVEKLine::TLineCapSize::lcsDefault, 0xFF0000FF);
    line->Stroke()->SetThickness(6);
    // The line runs from x = 20 to 180 at y = 100. Its middle, (100, 100), stays in place when it
    // is turned, so one probe point serves both orientations.
    if (vertical) line->SetRotationAngle(90);
    line->SetShadow(true);
    QImage png;
    // An empty string means that lint and rendering had nothing to report. The assertion is fatal
    // so that the pixels are not read from an image that was not rendered.
    ASSERT_EQ(LintAndRender(WriteSvg(*canvas, [](TVEKExporter& e) { e.ExportShadows = true; }), &png), QString());
    // Rendered at half size: the line's middle is blue.
    const QColor at = png.pixelColor(50, 50);
    EXPECT_GT(at.blue(), 200) << vertical << " " << qPrintable(at.name(QColor::HexArgb));
    EXPECT_GT(at.alpha(), 200) << vertical;
  }
}

// Pictures share a symbol when their bytes are equal, even if the names differ in case or the
// shown sizes differ. An equal name is not enough: the third picture is also called a.png but has
// other bytes, and gets a symbol of its own.
TEST(SvgFills, EqualPictures_Should_ShareTheirSymbol) {
  auto canvas = NewCanvas();
  const QByteArray photo = Encoded(Quadrants(40, 30), "png");
  QImage other = Quadrants(40, 30);
  // One changed pixel makes the encoded bytes differ while size, format and name stay the same, so
  // only the content can tell the two pictures apart.
  other.setPixel(0, 0, 0xFF000000);
  AddPicture(*canvas, photo, QStringLiteral("a.png"), 0, 0, 40, 30);
  AddPicture(*canvas, photo, QStringLiteral("A.PNG"), 50, 0, 40, 30);
  AddPicture(*canvas, Encoded(other, "png"), QStringLiteral("a.png"), 100, 0, 40, 30);
  AddPicture(*canvas, photo, QStringLiteral("a.png"), 150, 0, 80, 60);
  const QString svg = WriteSvgText(*canvas, [](TVEKExporter& e) { e.ExportImagesBase64 = true; });
  const QList<TSymbol> symbols = Symbols(svg);
  ASSERT_EQ(symbols.size(), 2) << qPrintable(svg);
  EXPECT_EQ(symbols[0].Id, QStringLiteral("image:1"));
  EXPECT_EQ(symbols[1].Id, QStringLiteral("image:2"));
  // The first, second and fourth picture refer to the shared symbol, the third to its own.
  EXPECT_EQ(svg.count(QLatin1String("xlink:href=\"#image:1\"")), 3);
  EXPECT_EQ(svg.count(QLatin1String("xlink:href=\"#image:2\"")), 1);
  // The picture bytes go out unchanged.
  EXPECT_EQ(symbols[0].Href, QStringLiteral("data:image/png;base64,") + QString::fromLatin1(photo.toBase64()));
  // A plain picture has no clip; the one shown at twice its size is scaled.
  EXPECT_FALSE(svg.contains(QLatin1String("clip")));
  EXPECT_TRUE(svg.contains(QLatin1String("<use width=\"40\" height=\"30\" xlink:href=\"#image:1\" />\r\n")));
  EXPECT_TRUE(svg.contains(QLatin1String("<use width=\"40\" height=\"30\" transform=\"scale(2,2)\" xlink:href=\"#image:1\" />")));
}

// Only the embedded pixels shrink. The symbol and its use keep the original 1000 x 750, so the
// scale of 0.1 is the same whether or not the picture was reduced. The GIF goes out at its full
// size, and no resize is reported for it.
TEST(SvgFills, LargePicture_Should_BeEmbeddedWithinTheLimitAndReported) {
  struct Case {
    const char* name;
    const char* format;
    int width, height;  // expected embedded size
    bool reported;
  };
  // Shown at a tenth of its size, four times the shown size is the limit: 400 x 300 for 1000 x 750.
  const Case cases[] = {{"big.png", "png", 400, 300, true}, {"big.gif", "gif", 1000, 750, false}};
  for (const Case& c : cases) {
    auto canvas = NewCanvas(800, 600);
    QImage big(1000, 750, QImage::Format_RGB32);
    big.fill(QColor(30, 80, 200));
    AddPicture(*canvas, Encoded(big, c.format), QLatin1String(c.name), 0, 0, 100, 75);
    QStringList notes;
    const QString svg = QString::fromUtf8(WriteSvg(*canvas, [](TVEKExporter& e) {
      e.ExportImagesBase64 = true;
      e.SetSVGMaxImgSizeMultiplicator(4.0f);
    }, false, &notes));
    const QList<TSymbol> symbols = Symbols(svg);
    ASSERT_EQ(symbols.size(), 1) << c.name;
    EXPECT_EQ(symbols[0].Width, 1000);
    EXPECT_EQ(symbols[0].Height, 750);
    const QImage embedded = DataUriImage(symbols[0].Href);
    // This is the size of the decoded data, unlike the two checks above, which read the attributes
    // written on the symbol.
    EXPECT_EQ(embedded.size(), QSize(c.width, c.height)) << c.name;
    if (c.reported)
      EXPECT_EQ(notes, QStringList{QStringLiteral("Embedded file \"big.png\" resized from 1000 x 750 to 400 x 300")});
    else
      EXPECT_TRUE(notes.isEmpty()) << qPrintable(notes.join(QLatin1Char('|')));
    EXPECT_TRUE(svg.contains(QLatin1String("<use width=\"1000\" height=\"750\" transform=\"scale(0.1,0.1)\"")));
  }
}

// Without embedding, the reference is a file name whose extension is changed where needed: BMP
// becomes png, TIFF in either spelling becomes jpg, and a missing extension is added. Quotes are
// escaped for XML. With embedding, the MIME type shows the format: a skewed JPEG goes out as PNG,
// which unlike JPEG has an alpha channel, while a pixelated one stays JPEG.
TEST(SvgFills, ExportNames_Should_BeFormatsABrowserShows) {
  struct Case {
    const char* name;
    const char* format;
    bool skew, effects, embed;
    const char* reference;  // the symbol's file name, or the start of its data URI
  };
  const Case cases[] = {
      {"shot.bmp", "bmp", false, false, false, "shot.png"},
      {"scan.tif", "tiff", false, false, false, "scan.jpg"},
      {"scan.TIFF", "tiff", false, false, false, "scan.jpg"},
      {"photo.jpg", "jpg", false, false, false, "photo.jpg"},
      {"noext", "png", false, false, false, "noext.png"},
      {"it's \"here\".png", "png", false, false, false, "it&apos;s &quot;here&quot;.png"},
      {"photo.jpg", "jpg", true, false, true, "data:image/png;base64,"},
      {"photo.jpg", "jpg", false, true, true, "data:image/jpeg;base64,"},
      // No GIF is encoded from a bitmap: a rendered GIF goes out as PNG.
      {"anim.gif", "gif", false, true, true, "data:image/png;base64,"},
      {"shot.bmp", "bmp", false, false, true, "data:image/png;base64,"},
  };
  for (const Case& c : cases) {
    auto canvas = NewCanvas();
    TVEKImage* image = AddPicture(*canvas, Encoded(Quadrants(40, 30), c.format), QString::fromUtf8(c.name), 0, 0, 40, 30);
    if (c.skew) image->SetSkewPoint(0, TPointF(10, 0));
    if (c.effects)
      image->AddImageEffect([] {
        auto* e = new TVEKImageEffect;
        e->EffectKind = TVEKImageEffect::TEffectKind::Pixelate;
        e->EffectBounds = TRect(0, 0, 20, 15);
        e->Value1 = 4;
        return e;
      }());
    // Comes after the skew and the effect are set, so that the bitmap is made with them before the
    // export runs.
    image->RebuildBitmap();
    QStringList notes;
    const QString svg =
        QString::fromUtf8(WriteSvg(*canvas, [&](TVEKExporter& e) { e.ExportImagesBase64 = c.embed; }, false, &notes));
    const QList<TSymbol> symbols = Symbols(svg);
    // A rendered picture also keeps the one it was made from, in a symbol before the drawn one.
    ASSERT_EQ(symbols.size(), c.skew || c.effects ? 2 : 1) << c.name << "\n" << qPrintable(svg);
    const TSymbol& drawn = symbols.last();
    EXPECT_TRUE(drawn.Href.startsWith(QString::fromUtf8(c.reference))) << c.name << ": " << qPrintable(drawn.Href.left(60));
    if (c.embed) {
      EXPECT_FALSE(DataUriImage(drawn.Href).isNull()) << c.name;
    }
    EXPECT_TRUE(notes.isEmpty()) << qPrintable(notes.join(QLatin1Char('|')));
    // In the cases without embedding, the reference names a file this test doesn't create; the
    // document still has to pass without a complaint.
    EXPECT_EQ(LintAndRender(svg.toUtf8()), QString()) << c.name;
  }
}

// The border is centred on a rectangle inset by half its thickness, so the 100 pixel crop is shown
// at 100 - 4 = 96 units, a scale of 0.96. The shift is 100 - 2 / 0.96 = 97.9167. Picture pixel 100
// then lands at (100 - 97.9167) * 0.96 = 2, the inner edge of that inset, and pixel 200 lands at
// 98.
TEST(SvgFills, CroppedBorderedPicture_Should_ShowTheCropInsideItsBorder) {
  auto canvas = NewCanvas(300, 300);
  canvas->SetBackgroundColor(0xFFFFFFFF);
  // The bottom-right quadrant (yellow) of a 200 x 200 picture, cropped, shown at 100 x 100 with a border:
  // the crop's corner lies at half the border, 2 / 0.96 picture pixels in before the scale.
  TVEKImage* image = AddPicture(*canvas, Encoded(Quadrants(200, 200), "png"), QStringLiteral("q.png"), 50, 50, 100, 100);
  image->SetImageCliprect(TRectF(100, 100, 200, 200));
  image->Stroke()->SetKind(TBrushKind::Solid);
  image->Stroke()->SetColor(0xFF000000);
  image->Stroke()->SetThickness(4);
  image->RebuildBitmap();
  const QByteArray bytes = WriteSvg(*canvas, [](TVEKExporter& e) { e.ExportImagesBase64 = true; });
  const QString svg = QString::fromUtf8(bytes);
  // The clip applies in the picture's own coordinates, after the transform of the use element, so
  // the clip path carries the inverse: a scale of 1 / 0.96 = 1.0417, then the shift back. The
  // border's corner at 2 maps to 2.0833 + 97.9167 = 100, the corner of the crop. The clip reuses
  // the border rectangle, so the two can't drift apart.
  EXPECT_TRUE(svg.contains(QLatin1String("<clipPath id=\"Image1:clippath\" transform=\"translate(97.9167,97.9167) scale(1.0417,1.0417)\">"
                                         "<use xlink:href=\"#Image1:clipshape\" /></clipPath>")))
      << qPrintable(svg);
  EXPECT_TRUE(svg.contains(QLatin1String(
      "<use width=\"200\" height=\"200\" transform=\"scale(0.96,0.96) translate(-97.9167,-97.9167)\" xlink:href=\"#image:1\" "
      "clip-path=\"url(#Image1:clippath)\" /><rect id=\"Image1:clipshape\" fill=\"none\" stroke-width=\"4\" "
      "stroke=\"#000000\" x=\"2\" y=\"2\" width=\"96\" height=\"96\"></rect>")))
      << qPrintable(svg);
  const TBitmap own(RenderFrame(*canvas));
  const TBitmap drawn(RenderSvg(bytes, 300, 300));
  // The first three points lie inside the picture, where only the yellow quadrant may show. The
  // last lies on the left border, which covers x from 50 to 54.
  for (QPoint p : {QPoint(100, 100), QPoint(60, 60), QPoint(140, 140), QPoint(51, 100)})
    EXPECT_TRUE(zbtest::PixelNear(drawn, p.x(), p.y(), own.Pixel(p.x(), p.y()), 40)) << p.x() << "," << p.y();
  // The top byte is the alpha. Outside the picture the SVG stays transparent although the canvas
  // has an opaque white background.
  EXPECT_EQ(drawn.Pixel(30, 30) >> 24, 0u);
}

// No picture is loaded into the object. Its group is still written, but a use element would have
// no symbol to refer to, so neither of the two may appear.
TEST(SvgFills, PictureWithoutPixels_Should_WriteNoSymbol) {
  auto canvas = NewCanvas();
  auto* empty = new TVEKImage(canvas.get());
  empty->SetParent(FirstFrame(*canvas));
  empty->SetBounds(0, 0, 50, 50);
  const QString svg = WriteSvgText(*canvas, [](TVEKExporter& e) { e.ExportImagesBase64 = true; });
  EXPECT_TRUE(svg.contains(QLatin1String("<g id=\"Image1\"")));
  EXPECT_FALSE(svg.contains(QLatin1String("<symbol")));
  EXPECT_FALSE(svg.contains(QLatin1String("<use")));
}

// The inlined root gets the object's size in place of its own. A viewBox in the source is kept;
// without one, it is built from the old width and height. The drawing needs it in order to scale:
// 20 x 10 units fill 120 x 60, six times as large, instead of staying small in the corner.
TEST(SvgFills, SvgPicture_Should_BeInlinedAtTheObjectsSize) {
  struct Case {
    const char* source;
    const char* root;  // the start of the inlined root
  };
  const Case cases[] = {
      {"<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"10\" viewBox=\"0 0 20 10\"><rect width=\"20\" "
       "height=\"10\" fill=\"red\"/></svg>",
       "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 20 10\" width=\"120\" height=\"60\"><rect"},
      {"<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"10\"><rect width=\"20\" height=\"10\" "
       "fill=\"red\"/></svg>",
       "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"120\" height=\"60\" viewBox=\"0 0 20 10\"><rect"},
  };
  for (const Case& c : cases) {
    auto canvas = NewCanvas(200, 200);
    auto* svgImage = new TVEKSvgImage(canvas.get());
    svgImage->SetParent(FirstFrame(*canvas));
    TMemoryStream source{QByteArray(c.source)};
    svgImage->LoadFromStream(source, QStringLiteral("red.svg"));
    svgImage->SetBounds(40, 40, 120, 60);
    const QByteArray bytes = WriteSvg(*canvas);
    EXPECT_TRUE(bytes.contains(c.root)) << bytes.constData();
    EXPECT_FALSE(bytes.contains("<rect fill=\"none\""));  // no border
    const TBitmap drawn(RenderSvg(bytes, 200, 200));
    // The middle of the object, which spans 40 to 160 across and 40 to 100 down. The next point
    // lies above it and has to stay transparent.
    EXPECT_TRUE(zbtest::PixelNear(drawn, 100, 70, 0xFFFF0000, 10));
    EXPECT_EQ(drawn.Pixel(100, 20) >> 24, 0u);
  }
}

// The canvas is written first with a frame that lacks the class, then again after two frames with
// it were added. The button is written once per frame that has the class, the style rules once per
// document. The transform origin, 150 by 90, is the centre of a 300 x 180 frame, so the hover
// scale grows the button in place.
TEST(SvgFills, WebFrame_Should_GetThePlayButtonAndItsRulesOnlyWithTheClass) {
  auto canvas = NewCanvas(800, 600);
  auto addFrame = [&](const QString& classes, float x) {
    auto* f = new TVEKWebFrame(canvas.get());
    f->SetParent(FirstFrame(*canvas));
    TMemoryStream poster(Encoded(Quadrants(64, 36), "png"));
    f->LoadFromStream(poster, QStringLiteral("poster.png"));
    f->SetBounds(x, 0, 300, 180);
    f->SetHtmlClasses(classes);
    return f;
  };
  addFrame(QStringLiteral("youtube"), 0);
  QString svg = WriteSvgText(*canvas);
  EXPECT_FALSE(svg.contains(QLatin1String("transform-origin")));
  EXPECT_FALSE(svg.contains(QLatin1String(".webframe.playbutton")));

  addFrame(QStringLiteral("youtube playbutton"), 320);
  // Created at the top left like the first frame, then moved down so that the two don't overlap.
  addFrame(QStringLiteral("playbutton"), 0)->SetPosition(0, 300);
  svg = WriteSvgText(*canvas);
  EXPECT_EQ(svg.count(QLatin1String("<g fill-opacity=\"1\" style=\"transform-origin:150px 90px\"><path fill=\"#E52D27\" "
                                    "fill-rule=\"evenodd\" stroke-width=\"2\" stroke=\"#FFFFFF\" d=\"M")),
            2)
      << qPrintable(svg);
  EXPECT_EQ(svg.count(QLatin1String("<path fill=\"#FFFFFF\" fill-rule=\"evenodd\" stroke=\"none\" d=\"M")), 2);
  EXPECT_EQ(svg.count(QLatin1String(".webframe.playbutton:hover g { transform:scale(1.1); fill-opacity:1 }\r\n")), 1);
  EXPECT_EQ(svg.count(QLatin1String(".webframe.playbutton>g { transition:0.3s }\r\n")), 1);
  EXPECT_TRUE(svg.contains(QLatin1String("class=\"mvlitem webframe youtube playbutton\"")));
  // The button is 50 wide (at least 50, a sixth of the width) and centred on the frame.
  const QByteArray bytes = WriteSvg(*canvas, [](TVEKExporter& e) { e.ExportImagesBase64 = true; });
  const TBitmap drawn(RenderSvg(bytes, 800, 600));
  // The white triangle and the red body, opaque over the poster as on the canvas.
  const TBitmap own(RenderFrame(*canvas));
  // The first and last points are the centres of the two frames with a button, where the triangle
  // is white. The middle one lies 20 left of and 10 above the centre, on the red body, which
  // starts 25 left of the centre.
  for (const QPoint& at : {QPoint(320 + 150, 90), QPoint(320 + 130, 80), QPoint(150, 390)}) {
    EXPECT_TRUE(zbtest::PixelNear(drawn, at.x(), at.y(), own.Pixel(at.x(), at.y()), 12)) << at.x() << "," << at.y();
    // Checks the canvas itself against fixed colours; otherwise a button missing from both the
    // canvas and the SVG would pass the comparison above.
    EXPECT_TRUE(zbtest::PixelNear(own, at.x(), at.y(), at == QPoint(320 + 130, 80) ? 0xFFE52D27 : 0xFFFFFFFF, 12));
  }
  // Lies 50 left of the centre, outside the button, so the poster must show through here.
  EXPECT_TRUE(zbtest::PixelNear(drawn, 320 + 100, 45, 0xFFFF0000, 10));  // the poster's red quadrant
  EXPECT_EQ(LintAndRender(bytes), QString());
}
