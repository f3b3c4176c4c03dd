#include "engine/model/curved_text.h"

#include "engine/model/canvas.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/html/html_panel.h"
#include "platform/shapes.h"
#include "platform/svg/svg_image.h"
#include "platform/svg/svg_text_path.h"

#include "support/live_paint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

struct TCurvedTextFixture : ::testing::Test {
  std::unique_ptr<TVEKCanvas> canvas = std::make_unique<TVEKCanvas>(nullptr);
  TCurvedTextFixture() { canvas->SetSize(500, 400); }

  // A curved text on the arch "M0,100 C50,0 150,0 200,100" (its control points span the whole object, so
  // the fit keeps every coordinate exact).
  TVEKCurvedText* Arch(float x, float y) {
    auto* t = new TVEKCurvedText(canvas.get());
    t->SetBounds(x, y, 200, 100);
    auto* path = new TPath();
    path->Data().SetData(QStringLiteral("M0,100 C50,0 150,0 200,100"));
    t->SetShape(path);
    return t;
  }

  std::unique_ptr<TBitmap> PaintLive() { return zbtest::PaintLive(*canvas, 0xFFFFFFFF); }
};

// Pixels in the square of radius r about (x, y) whose colour is mostly red.
int RedPixelsNear(const TBitmap& b, double x, double y, int r) {
  int n = 0;
  for (int py = int(std::lround(y)) - r; py <= int(std::lround(y)) + r; ++py)
    for (int px = int(std::lround(x)) - r; px <= int(std::lround(x)) + r; ++px) {
      if (px < 0 || py < 0 || px >= b.Width() || py >= b.Height()) continue;
      const TAlphaColor c = b.Pixel(px, py);
      if (RedOf(c) > 150 && GreenOf(c) < 110 && BlueOf(c) < 110) ++n;
    }
  return n;
}

}  // namespace

TEST_F(TCurvedTextFixture, SvgText_Should_BeTheDocumentOfTheFormatCurveAndText) {
  TVEKCurvedText* t = Arch(50, 50);
  t->SetHTML(QStringLiteral("<body><p style=\"text-align:center;font-size:20px;color:#FF0000\"><b>A&amp;B "
                            "&lt;c&gt;</b></p></body>"));
  const QString expected = QStringLiteral(
      "<svg width=\"240\" height=\"140\" viewBox=\"0 0 240 140\">\r\n"
      "<path id=\"mypath\" fill=\"none\" stroke=\"none\" d=\"M20,20 M220,120 M20,120 C70,20 170,20 220,120 \" />\r\n"
      "<text style=\"font-family:'Arial';font-size:20px;fill:#FF0000;font-weight:bold\"><textPath "
      "xlink:href=\"#mypath\" startOffset=\"50%\" text-anchor=\"middle\">A&amp;B &lt;c&gt;</textPath></text></svg>");
  EXPECT_EQ(t->SvgText(), expected);
  EXPECT_EQ(t->SVGImage()->SVG().Text(), expected + QStringLiteral("\r\n"));
  // The padded picture is centred on the object.
  EXPECT_EQ(t->SVGImage()->BoundsRect(), TRectF(-20, -20, 220, 120));
  // The markup characters are encoded: the document is well formed.
  EXPECT_NE(t->SVGImage()->SVGRoot(), nullptr);
  EXPECT_EQ(t->SVGImage()->ParseError(), QString());
}

TEST_F(TCurvedTextFixture, SvgText_Should_TakeAlignmentAndStylesFromThePlainTextFormat) {
  struct Case {
    const char* html;
    const char* style;
    const char* alignment;
  };
  const Case cases[] = {
      {"<body><p style=\"font-size:10px\">x</p></body>", "font-family:'Arial';font-size:10px;fill:#000000", ""},
      {"<body><p style=\"text-align:right;font-size:10px\"><i><u>x</u></i></p></body>",
       "font-family:'Arial';font-size:10px;fill:#000000;font-style:italic;text-decoration:underline",
       " startOffset=\"100%\" text-anchor=\"end\""},
      {"<body><p style=\"text-align:justify;font-family:'Times New Roman';font-size:10px;color:rgba(17,34,51,0.5)\">x</p>"
       "</body>",
       "font-family:'Times New Roman';font-size:10px;fill:#112233", ""},
  };
  TVEKCurvedText* t = Arch(0, 0);
  for (const Case& c : cases) {
    t->SetHTML(QString::fromUtf8(c.html));
    const QString third = t->SvgText().section(QStringLiteral("\r\n"), 2);
    EXPECT_EQ(third, QStringLiteral("<text style=\"%1\"><textPath xlink:href=\"#mypath\"%2>x</textPath></text></svg>")
                         .arg(QString::fromUtf8(c.style), QString::fromUtf8(c.alignment)))
        << c.html;
  }
}

TEST_F(TCurvedTextFixture, CharactersXmlCannotHold_Should_BeLeftOutOfTheDocument) {
  TVEKCurvedText* t = Arch(0, 0);
  // A form feed and a bell, as characters and as references, and a noncharacter: HTML text may hold
  // them, an XML document cannot, not even as references.
  t->SetHTML(QStringLiteral("<body><p style=\"font-size:10px\">a\fb&#12;c\ad&#xFFFE;e\tf \U0001F600</p></body>"));
  const QString text = t->SvgText().section(QLatin1Char('>'), -4, -4).section(QLatin1Char('<'), 0, 0);
  EXPECT_TRUE(text.startsWith(QStringLiteral("ab"))) << text.toStdString();
  EXPECT_TRUE(text.endsWith(QStringLiteral("e\tf \U0001F600"))) << text.toStdString();
  for (QChar c : text) {
    EXPECT_TRUE(c.unicode() >= 0x20 || c == QLatin1Char('\t')) << int(c.unicode());
    EXPECT_NE(c.unicode(), 0xFFFE);
  }
  EXPECT_NE(t->SVGImage()->SVGRoot(), nullptr);
  EXPECT_EQ(t->SVGImage()->ParseError(), QString());
}

TEST_F(TCurvedTextFixture, TextlessDocument_Should_UseTheFallbackFormat) {
  TVEKCurvedText* t = Arch(0, 0);
  t->SetHTML(QStringLiteral("<body><p></p></body>"));
  EXPECT_TRUE(t->SvgText().startsWith(QStringLiteral("<svg width=\"264\" height=\"164\" viewBox=\"0 0 264 164\">\r\n")));
  EXPECT_TRUE(t->SvgText().endsWith(QStringLiteral(
      "<text style=\"font-family:'Arial';font-size:32px;fill:#000000\"><textPath xlink:href=\"#mypath\" "
      "startOffset=\"50%\" text-anchor=\"middle\"></textPath></text></svg>")));
  EXPECT_EQ(t->SVGImage()->BoundsRect(), TRectF(-32, -32, 232, 132));
}

TEST_F(TCurvedTextFixture, Create_Should_SetUpAHiddenPanelAndTheDefaultCurve) {
  auto* t = new TVEKCurvedText(canvas.get());
  EXPECT_FALSE(t->HtPanel()->Visible());
  EXPECT_FALSE(t->Fill()->IsStored());
  EXPECT_FALSE(t->AutoSize());
  EXPECT_FALSE(t->SVGImage()->HitTest());
  EXPECT_EQ(t->SVGImage()->Position(), TPointF(-20, -20));
  auto* curve = dynamic_cast<TPath*>(t->Shape());
  ASSERT_NE(curve, nullptr);
  EXPECT_EQ(curve->Owner(), t);
  TPathData expected;
  expected.SetData(QStringLiteral("M0,0 Q0,10 10,10"));
  EXPECT_EQ(curve->Data(), expected);
  EXPECT_FALSE(t->CanEditFill(false));
  EXPECT_FALSE(t->CanEditFill(true));
}

TEST_F(TCurvedTextFixture, Geometry_Should_StayInTheMiddleWithoutBorder) {
  TVEKCurvedText* t = Arch(0, 0);
  t->Stroke()->SetKind(TBrushKind::Solid);
  t->Stroke()->SetThickness(6);
  EXPECT_EQ(t->BorderWidth(), 0.0f);
  for (auto v : {TVEKTextShape::TVerticalAlign::vaTop, TVEKTextShape::TVerticalAlign::vaBottom}) {
    t->SetVAlign(v);
    EXPECT_EQ(t->VAlign(), TVEKTextShape::TVerticalAlign::vaMiddle);
  }
  t->SetHeight(5);
  EXPECT_FLOAT_EQ(t->Height(), 12);
  // The object's rectangle is hit, wherever the curve runs.
  EXPECT_TRUE(t->PointInObjectLocal(1, 1));
  EXPECT_TRUE(t->PointInObjectLocal(199, 11));
  EXPECT_FALSE(t->PointInObjectLocal(200, 5));
  EXPECT_FALSE(t->PointInObjectLocal(-1, 5));
}

TEST_F(TCurvedTextFixture, Editing_Should_HideThePictureAndResetTheMargins) {
  TVEKCurvedText* t = Arch(0, 0);
  t->SetMargins(TRectF(5, 5, 5, 5));
  t->SetEditing(true);
  EXPECT_FALSE(t->SVGImage()->Visible());
  EXPECT_EQ(t->Margins(), TRectF(5, 5, 5, 5));
  t->SetEditing(false);
  EXPECT_TRUE(t->SVGImage()->Visible());
  EXPECT_EQ(t->Margins(), TRectF());
}

TEST_F(TCurvedTextFixture, Paint_Should_LayTheGlyphsAlongTheCurve) {
  TVEKCurvedText* t = Arch(100, 150);
  t->SetHTML(QStringLiteral("<body><p style=\"text-align:center;font-size:24px;color:#FF0000\"><b>HHHHHHHHHHHH</b>"
                            "</p></body>"));
  std::unique_ptr<TBitmap> b = PaintLive();

  TPathData arch;
  arch.SetData(QStringLiteral("M100,250 C150,150 250,150 300,250"));
  const TFlattenedPath flat(arch, 0.05f);
  // Twelve glyphs of about 17 pixels, centred: they cover the middle two thirds of the arch. The glyph bodies
  // stand on the curve: red a few pixels above it (perpendicular to it) along that stretch.
  for (double fraction : {0.25, 0.4, 0.5, 0.6, 0.75}) {
    TPointF p;
    double angle = 0;
    ASSERT_TRUE(flat.PointAt(flat.Length() * fraction, p, angle));
    const double a = angle * M_PI / 180;
    const double x = p.X + 8 * std::sin(a), y = p.Y - 8 * std::cos(a);
    EXPECT_GT(RedPixelsNear(*b, x, y, 4), 5) << "on the curve at " << fraction;
    // Well below the curve (inside the arch, away from the text) nothing is drawn.
    EXPECT_EQ(RedPixelsNear(*b, p.X - 30 * std::sin(a), p.Y + 30 * std::cos(a), 3), 0) << "below at " << fraction;
  }
  // The ends of the arch stay empty (the text is centred), and so does everything far above it.
  EXPECT_EQ(RedPixelsNear(*b, 105, 242, 5), 0);
  EXPECT_EQ(RedPixelsNear(*b, 295, 242, 5), 0);
  EXPECT_EQ(RedPixelsNear(*b, 200, 130, 8), 0);
  // The hidden panel paints nothing of its own: no text lies flat across the middle of the object.
  EXPECT_EQ(RedPixelsNear(*b, 200, 215, 8), 0);
}

// The glyphs stand on the curve, so text on a curve along the top edge lies wholly above the object's
// rectangle: the painted rectangle (which thumbnails and repaints use) must still cover it.
TEST_F(TCurvedTextFixture, PaintRect_Should_CoverTheTextBesideTheCurve) {
  auto* t = new TVEKCurvedText(canvas.get());
  t->SetBounds(100, 150, 200, 10);
  auto* path = new TPath();
  path->Data().SetData(QStringLiteral("M0,0 L200,0"));
  t->SetShape(path);
  t->SetHTML(QStringLiteral("<body><p style=\"text-align:center;font-size:24px;color:#FF0000\"><b>HHHHHH</b></p></body>"));
  std::unique_ptr<TBitmap> b = PaintLive();
  int top = b->Height(), bottom = -1;
  for (int y = 0; y < b->Height(); ++y)
    for (int x = 0; x < b->Width(); ++x)
      if (RedPixelsNear(*b, x, y, 0) > 0) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  ASSERT_GE(bottom, 0) << "the text shows";
  EXPECT_LT(top, 150) << "the text stands above the object";
  const TRectF r = t->PaintRect(0, false);
  EXPECT_LE(r.Top, float(top));
  EXPECT_GE(r.Bottom, float(bottom + 1));
}
