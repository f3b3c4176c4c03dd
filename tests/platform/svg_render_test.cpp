// Rendering through the SVG document and the image control: what librsvg draws (clip paths, filters),
// text on paths drawn by our glyph placement, and the control's parse-before-paint, bitmap and opacity.

#include "support/pixel_probe.h"
#include "support/test_support.h"

#include "platform/canvas.h"
#include "platform/svg/svg_image.h"
#include "platform/svg/svg_text_path.h"
#include "platform/svg/svg_text_style.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>

#include <cmath>

using zbtest::PixelNear;

namespace {

QImage Render(TSVGDocument& doc, int w, int h) {
  QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  doc.Render(image, QRectF(0, 0, w, h));
  return image;
}

QImage RenderText(const QString& text, int w, int h) {
  TSVGDocument doc;
  doc.Load(text);
  return Render(doc, w, h);
}

// Pixels in the square of radius r about (x, y) whose colour is mostly red.
int RedPixelsNear(const QImage& image, double x, double y, int r) {
  int count = 0;
  for (int py = int(std::lround(y)) - r; py <= int(std::lround(y)) + r; ++py)
    for (int px = int(std::lround(x)) - r; px <= int(std::lround(x)) + r; ++px) {
      if (!image.rect().contains(px, py)) continue;
      const QColor c = QColor::fromRgba(image.pixel(px, py));
      if (c.alpha() > 128 && c.red() > 150 && c.green() < 100 && c.blue() < 100) ++count;
    }
  return count;
}

int AlphaAt(const QImage& image, int x, int y) { return qAlpha(image.pixel(x, y)); }

// The document a curved text generates: three lines, no namespace declarations, xlink:href bare.
QString CurvedTextDocument(const QString& alignment, const QString& text) {
  return QStringLiteral(
             "<svg width=\"220\" height=\"130\" viewBox=\"0 0 220 130\">\r\n"
             "<path id=\"mypath\" fill=\"none\" stroke=\"none\" d=\"M20,110 Q110,-30 200,110 \" />\r\n"
             "<text style=\"font-family:'Arial';font-size:32px;fill:#FF0000;font-weight:bold\"><textPath "
             "xlink:href=\"#mypath\"%1>%2</textPath></text></svg>")
      .arg(alignment, text);
}

// The point and direction of the curve above at a fraction of its length.
void CurveAt(double fraction, TPointF& point, double& angle) {
  TPathData path;
  path.SetData(QStringLiteral("M20,110 Q110,-30 200,110"));
  const TFlattenedPath flat(path, 0.05f);
  ASSERT_TRUE(flat.PointAt(flat.Length() * fraction, point, angle));
}

// Inside the glyph body: h above the path, perpendicular to it.
QPointF Above(const TPointF& p, double angle, double h) {
  const double a = angle * M_PI / 180;
  return QPointF(p.X + h * std::sin(a), p.Y - h * std::cos(a));
}

}  // namespace

// ---- What librsvg draws ---------------------------------------------------------------------------------

TEST(SvgRender, ClipPathCutsTheShape) {
  const QImage image = RenderText(QStringLiteral(
      "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>"
      "<defs><clipPath id='c'><circle cx='50' cy='50' r='30'/></clipPath></defs>"
      "<rect width='100' height='100' fill='#ff0000' clip-path='url(#c)'/></svg>"), 100, 100);
  const TBitmap b(image);
  EXPECT_TRUE(PixelNear(b, 50, 50, TAlphaColors::Red));
  EXPECT_TRUE(PixelNear(b, 70, 50, TAlphaColors::Red));
  // Inside the rectangle, outside the circle.
  EXPECT_TRUE(PixelNear(b, 5, 5, TAlphaColors::Null));
  EXPECT_TRUE(PixelNear(b, 90, 50, TAlphaColors::Null));
}

TEST(SvgRender, BlurFilterSoftensTheEdges) {
  const QString svg = QStringLiteral(
      "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>"
      "<defs><filter id='b' x='-50%' y='-50%' width='200%' height='200%'><feGaussianBlur stdDeviation='6'/></filter></defs>"
      "<rect x='30' y='30' width='40' height='40' fill='#0000ff' %1/></svg>");
  const QImage sharp = RenderText(svg.arg(QString()), 100, 100);
  const QImage blurred = RenderText(svg.arg(QStringLiteral("filter='url(#b)'")), 100, 100);
  // Just outside the rectangle: empty when sharp, half covered when blurred.
  EXPECT_EQ(AlphaAt(sharp, 27, 50), 0);
  EXPECT_GT(AlphaAt(blurred, 27, 50), 40);
  EXPECT_LT(AlphaAt(blurred, 27, 50), 200);
  // Just inside: opaque when sharp, no longer when blurred; the middle stays opaque.
  EXPECT_EQ(AlphaAt(sharp, 32, 50), 255);
  EXPECT_LT(AlphaAt(blurred, 32, 50), 240);
  EXPECT_GT(AlphaAt(blurred, 50, 50), 245);
}

TEST(SvgRender, ViewBoxIsFittedIntoTheViewport) {
  TSVGDocument doc;
  doc.Load(QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg' width='50' height='50' viewBox='0 0 10 10'>"
                          "<rect x='5' y='0' width='5' height='5' fill='#00ff00'/></svg>"));
  const TBitmap b(Render(doc, 200, 100));
  // Meet, centred: the 10 x 10 box becomes 100 x 100 at x 50.
  EXPECT_TRUE(PixelNear(b, 125, 25, TAlphaColors::Lime));
  EXPECT_TRUE(PixelNear(b, 75, 25, TAlphaColors::Null));
  EXPECT_TRUE(PixelNear(b, 125, 75, TAlphaColors::Null));
  const QTransform t = doc.ViewportTransform(QRectF(0, 0, 200, 100));
  EXPECT_EQ(t.map(QPointF(5, 5)), QPointF(100, 50));
}

TEST(SvgRender, ExternalFilesAreNotLoaded) {
  const QString png = zbtest::TempDir() + QStringLiteral("/red.png");
  QImage red(20, 20, QImage::Format_ARGB32);
  red.fill(Qt::red);
  ASSERT_TRUE(red.save(png));
  QByteArray dataPng;
  {
    QBuffer buffer(&dataPng);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(red.save(&buffer, "PNG"));
  }
  const QString svg = QStringLiteral(
      "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' width='60' height='20'>"
      "<image x='0' width='20' height='20' xlink:href='%1'/>"
      "<image x='20' width='20' height='20' href='file://%1'/>"
      "<image x='40' width='20' height='20' href='data:image/png;base64,%2'/>"
      "</svg>").arg(png, QString::fromLatin1(dataPng.toBase64()));
  const QImage image = RenderText(svg, 60, 20);
  EXPECT_EQ(AlphaAt(image, 10, 10), 0);
  EXPECT_EQ(AlphaAt(image, 30, 10), 0);
  // An embedded picture is the document's own content and shows.
  EXPECT_GT(AlphaAt(image, 50, 10), 200);
}

// ---- Text on a path ---------------------------------------------------------------------------------------

TEST(SvgTextPath, CentredGlyphsFollowTheCurve) {
  // Five capitals centred on the curve: the middle one sits on the apex, upright.
  const QImage image = RenderText(CurvedTextDocument(QStringLiteral(" startOffset=\"50%\" text-anchor=\"middle\""),
                                                     QStringLiteral("HHHHH")), 220, 130);
  TPointF apex;
  double angle = 0;
  CurveAt(0.5, apex, angle);
  EXPECT_NEAR(apex.Y, 40, 0.5);
  EXPECT_NEAR(angle, 0, 0.5);
  EXPECT_GT(RedPixelsNear(image, apex.X, apex.Y - 11, 4), 10);
  // Each glyph is turned with the curve: just above the curve where the outer glyphs stand, red; just
  // below, none.
  for (double f : {0.3, 0.7}) {
    TPointF p;
    double a = 0;
    CurveAt(f, p, a);
    const QPointF in = Above(p, a, 11), out = Above(p, a, -8);
    EXPECT_GT(RedPixelsNear(image, in.x(), in.y(), 4), 5) << f;
    EXPECT_EQ(RedPixelsNear(image, out.x(), out.y(), 3), 0) << f;
  }
  // Far from the text: below the apex and at both ends of the curve.
  EXPECT_EQ(RedPixelsNear(image, 110, 80, 10), 0);
  for (double f : {0.03, 0.97}) {
    TPointF p;
    double a = 0;
    CurveAt(f, p, a);
    const QPointF in = Above(p, a, 11);
    EXPECT_EQ(RedPixelsNear(image, in.x(), in.y(), 5), 0) << f;
  }
}

TEST(SvgTextPath, AnchorAndOffsetPlaceTheText) {
  struct Case {
    const char* alignment;
    double shown, empty;  // fractions of the curve where the text stands and where it does not
  };
  const Case cases[] = {
      {"", 0.08, 0.9},
      {" startOffset=\"100%\" text-anchor=\"end\"", 0.92, 0.1},
      {" startOffset=\"50%\" text-anchor=\"middle\"", 0.5, 0.1},
  };
  for (const Case& c : cases) {
    const QImage image =
        RenderText(CurvedTextDocument(QString::fromLatin1(c.alignment), QStringLiteral("HH")), 220, 130);
    TPointF p;
    double a = 0;
    CurveAt(c.shown, p, a);
    QPointF probe = Above(p, a, 11);
    EXPECT_GT(RedPixelsNear(image, probe.x(), probe.y(), 5), 10) << c.alignment;
    CurveAt(c.empty, p, a);
    probe = Above(p, a, 11);
    EXPECT_EQ(RedPixelsNear(image, probe.x(), probe.y(), 6), 0) << c.alignment;
  }
}

TEST(SvgTextPath, GlyphsOffThePathAreLeftOut) {
  TPathData path;
  path.SetData(QStringLiteral("M0,0 L100,0"));
  TTextPathRun run;
  run.Text = QStringLiteral("abcdefghijklmnopqrstuvwxyz");
  run.FontSize = 20;
  TTextPathPlacement at;
  at.StartOffset = -30;
  const std::vector<TTextPathGlyph> glyphs = LayoutTextOnPath(path, {run}, at);
  ASSERT_FALSE(glyphs.empty());
  EXPECT_LT(glyphs.size(), run.Text.size());
  for (const TTextPathGlyph& g : glyphs) {
    EXPECT_GE(g.Position.X, 0);
    EXPECT_LE(g.Position.X, 100);
    EXPECT_FLOAT_EQ(g.Position.Y, 0);
    EXPECT_EQ(g.Angle, 0);
  }
  // Glyphs run in text order, each a step further along.
  for (size_t i = 1; i < glyphs.size(); ++i) EXPECT_GT(glyphs[i].Position.X, glyphs[i - 1].Position.X);
}

TEST(SvgTextPath, TurnsAtCornersAndSkipsTheJumpOfAMove) {
  TPathData path;
  path.SetData(QStringLiteral("M0,0 L50,0 L50,50 M200,200 L200,300"));
  const TFlattenedPath flat(path);
  EXPECT_DOUBLE_EQ(flat.Length(), 200);
  TPointF p;
  double a = 0;
  ASSERT_TRUE(flat.PointAt(25, p, a));
  EXPECT_EQ(p, TPointF(25, 0));
  EXPECT_EQ(a, 0);
  ASSERT_TRUE(flat.PointAt(75, p, a));
  EXPECT_EQ(p, TPointF(50, 25));
  EXPECT_EQ(a, 90);
  ASSERT_TRUE(flat.PointAt(150, p, a));
  EXPECT_EQ(p, TPointF(200, 250));
  EXPECT_FALSE(flat.PointAt(-1, p, a));
  EXPECT_FALSE(flat.PointAt(201, p, a));
}

TEST(SvgTextPath, StyleComesFromAttributesStyleAndAncestors) {
  TSVGDocument doc;
  doc.Load(QStringLiteral(
      "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink'>"
      "<path id='p' d='M0,0 L500,0' transform='translate(0,50)'/>"
      "<g fill='blue' font-size='20' transform='translate(10,0)'>"
      "<text style='fill:#00ff00 !important;' fill='red' font-family=\"'DejaVu Sans', serif\">"
      "<textPath href='#p' startOffset='2em' text-anchor='middle'>  A  <tspan font-weight='bold' "
      "fill='yellow'>B</tspan>\n C  </textPath></text></g>"
      "<defs><text><textPath xlink:href='#p'>hidden</textPath></text></defs></svg>"));
  // The collected items are what painting draws.
  pugi::xml_document xml;
  ASSERT_TRUE(xml.load_string(doc.Xml().toStdString().c_str(), pugi::parse_default | pugi::parse_ws_pcdata));
  const auto items = SVGTextStyle::CollectTextPaths(xml);
  ASSERT_EQ(items.size(), 1u);
  const auto& item = items[0];
  ASSERT_EQ(item.Runs.size(), 3u);
  EXPECT_EQ(item.Runs[0].Text, QStringLiteral("A "));
  EXPECT_EQ(item.Runs[1].Text, QStringLiteral("B"));
  EXPECT_EQ(item.Runs[2].Text, QStringLiteral(" C"));
  EXPECT_EQ(item.Runs[0].Fill.color(), QColor(0, 255, 0));  // important beats the attribute
  EXPECT_EQ(item.Runs[1].Fill.color(), QColor(Qt::yellow));
  EXPECT_EQ(item.Runs[1].Font.weight(), QFont::Bold);
  EXPECT_EQ(item.Runs[0].Font.families(), (QStringList{QStringLiteral("DejaVu Sans"), QStringLiteral("serif")}));
  EXPECT_DOUBLE_EQ(item.Runs[0].FontSize, 20);
  EXPECT_EQ(item.Placement.Anchor, TTextPathAnchor::Middle);
  EXPECT_DOUBLE_EQ(item.Placement.StartOffset, 40);
  EXPECT_FALSE(item.Placement.OffsetIsPercent);
  // The path's own transform is in the path, the group's in the item's transform.
  EXPECT_EQ(item.Path.GetBounds().Top, 50);
  EXPECT_EQ(item.ToDocument.map(QPointF(0, 0)), QPointF(10, 0));
}

TEST(SvgTextPath, ColoursInEveryForm) {
  struct Case {
    const char* text;
    QRgb expected;
  };
  const Case cases[] = {
      {"#f00", 0xFFFF0000},         {"#FF000080", 0x80FF0000},  {"#0f08", 0x8800FF00},
      {"rgb(0, 0, 255)", 0xFF0000FF}, {"rgba(100%,0%,0%,0.5)", 0x80FF0000}, {"Orange", 0xFFFFA500},
      {"transparent", 0x00000000},
  };
  for (const Case& c : cases) {
    QColor color;
    ASSERT_TRUE(SVGTextStyle::ParseColor(QString::fromLatin1(c.text), color)) << c.text;
    EXPECT_EQ(color.rgba(), c.expected) << c.text;
  }
  for (const char* bad : {"", "#12", "#ggg", "rgb(1,2)", "nocolour", "url(#x)"}) {
    QColor color;
    EXPECT_FALSE(SVGTextStyle::ParseColor(QString::fromLatin1(bad), color)) << bad;
  }
}

// ---- The image control ---------------------------------------------------------------------------------

TEST(SvgImage, SettingTheTextAloneParsesBeforeThePaint) {
  TSVG2Image image;
  image.SetBounds(0, 0, 40, 20);
  image.SVG().SetText(QStringLiteral(
      "<svg xmlns='http://www.w3.org/2000/svg' width='4' height='2'><rect width='2' height='2' fill='#0000ff'/></svg>"));
  TBitmap out(40, 20);
  image.PaintTo(&out.Canvas(), TRectF(0, 0, 40, 20));
  EXPECT_TRUE(PixelNear(out, 10, 10, TAlphaColors::Blue));
  EXPECT_TRUE(PixelNear(out, 30, 10, TAlphaColors::Null));
  // A new text replaces the picture at the next paint.
  image.SVG().SetText(QStringLiteral(
      "<svg xmlns='http://www.w3.org/2000/svg' width='4' height='2'><rect x='2' width='2' height='2' fill='#ff0000'/></svg>"));
  out.Clear(TAlphaColors::Null);
  image.PaintTo(&out.Canvas(), TRectF(0, 0, 40, 20));
  EXPECT_TRUE(PixelNear(out, 10, 10, TAlphaColors::Null));
  EXPECT_TRUE(PixelNear(out, 30, 10, TAlphaColors::Red));
}

TEST(SvgImage, BitmapHasTheIntrinsicSize) {
  TSVG2Image image;
  EXPECT_EQ(image.Bitmap()->Width(), 0);
  EXPECT_EQ(image.SVGRoot(), nullptr);
  image.SVG().SetText(QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg' width='2in' height='1in'/>"));
  image.ParseSVG();
  image.CalcSize();
  EXPECT_EQ(image.DocSize(), QSizeF(192, 96));
  EXPECT_EQ(image.Bitmap()->Width(), 192);
  EXPECT_EQ(image.Bitmap()->Height(), 96);
  ASSERT_NE(image.SVGRoot(), nullptr);
  // A document that asks for more than the bitmap allows keeps its aspect ratio.
  image.SVG().SetText(QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 100000 50000'/>"));
  image.ParseSVG();
  EXPECT_EQ(image.Bitmap()->Width(), TSVG2Image::kMaxBitmapSide);
  EXPECT_EQ(image.Bitmap()->Height(), TSVG2Image::kMaxBitmapSide / 2);
}

TEST(SvgImage, PaintsAtItsOpacityAndFollowsTreeChanges) {
  TSVG2Image image;
  image.SetBounds(0, 0, 20, 20);
  image.SVG().SetText(QStringLiteral(
      "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='20'><rect width='20' height='20' fill='#ff0000'/></svg>"));
  image.ParseSVG();
  image.SetOpacity(0.5f);
  TBitmap out(20, 20);
  image.PaintTo(&out.Canvas(), TRectF(0, 0, 20, 20));
  EXPECT_TRUE(PixelNear(out, 10, 10, 0x80FF0000, 3));

  // A change through the tree, saved and loaded back as the colour preview does, shows at once.
  TSVGElement rect = image.SVGRoot()->OuterSvg().Child(0);
  rect.SetAttribute(QStringLiteral("fill"), QStringLiteral("#0000ff"));
  TMemoryStream xml;
  image.SVGRoot()->SaveToStream(xml);
  xml.SetPosition(0);
  image.SVGRoot()->LoadFromStream(xml);
  image.SetOpacity(1);
  out.Clear(TAlphaColors::Null);
  image.PaintTo(&out.Canvas(), TRectF(0, 0, 20, 20));
  EXPECT_TRUE(PixelNear(out, 10, 10, TAlphaColors::Blue));
  // The source text is not rewritten by the change.
  EXPECT_TRUE(image.SVG().Text().contains(QStringLiteral("#ff0000")));
}

TEST(SvgImage, BrokenDocumentLeavesTheControlEmptyWithAnError) {
  TSVG2Image image;
  image.SetBounds(0, 0, 20, 20);
  image.SVG().SetText(QStringLiteral(
      "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='20'><rect width='20' height='20' fill='red'/></svg>"));
  image.ParseSVG();
  ASSERT_NE(image.SVGRoot(), nullptr);
  image.SVG().SetText(QStringLiteral("<svg><rect></svg>"));
  EXPECT_THROW(image.ParseSVG(), ESVGError);
  EXPECT_EQ(image.SVGRoot(), nullptr);
  EXPECT_FALSE(image.ParseError().isEmpty());
  EXPECT_EQ(image.Bitmap()->Width(), 0);
  EXPECT_EQ(image.DocSize(), QSizeF());
  TBitmap out(20, 20);
  image.PaintTo(&out.Canvas(), TRectF(0, 0, 20, 20));
  EXPECT_TRUE(PixelNear(out, 10, 10, TAlphaColors::Null));

  // Set without ParseSVG: the paint parses, keeps the error and draws nothing.
  image.SVG().SetText(QStringLiteral("<html/>"));
  image.PaintTo(&out.Canvas(), TRectF(0, 0, 20, 20));
  EXPECT_EQ(image.SVGRoot(), nullptr);
  EXPECT_FALSE(image.ParseError().isEmpty());
  // Empty text is no error.
  image.SVG().Clear();
  image.ParseSVG();
  EXPECT_TRUE(image.ParseError().isEmpty());
  EXPECT_EQ(image.SVGRoot(), nullptr);
}

TEST(SvgImage, StreamsKeepTheTextAndItsEncoding) {
  const QByteArray latin1 = QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<svg><text>caf\xE9</text></svg>\r\n");
  TMemoryStream in(latin1);
  TSVG2Image image;
  image.SVG().LoadFromStream(in);
  EXPECT_TRUE(image.SVG().Text().contains(QStringLiteral("caf\u00E9")));
  TMemoryStream out;
  image.SVG().SaveToStream(out);
  EXPECT_EQ(out.Bytes(), latin1);
}
