// Text shapes and tables in the standalone SVG: text lines from the laid-out lines, runs, list markers,
// placement and margins, the foreignObject with its fallback, and the table's cells and border.

#include "svg_test_support.h"

#include "engine/model/table.h"
#include "engine/model/text_shape.h"
#include "platform/bitmap.h"
#include "platform/shapes.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QXmlStreamReader>

using namespace svgtest;

namespace {

// Coordinates are relative to the first frame. The pointer is returned so that a test can still
// set margins or a stroke before it writes the document.
template <typename T = TVEKText>
T* AddText(TVEKCanvas& c, float x, float y, float w, float h, const QString& html) {
  auto* t = new T(&c);
  t->SetParent(FirstFrame(c));
  t->SetBounds(x, y, w, h);
  t->SetHTML(html);
  return t;
}

// Markup is the raw content of the element, with tspans and character references as written;
// ReadTexts gives the decoded characters instead.
struct TTextLine {
  double X = 0, Y = 0;
  QString Markup;
};

// The text elements of the document, in order.
QList<TTextLine> TextLines(const QString& svg) {
  // Matches only this exact attribute order, dy and style. A text element written in another way
  // is left out without an error, so the tests check the number of lines before they index into
  // the list.
  static const QRegularExpression re(QStringLiteral(
      "<text x=\"([-0-9.]+)\" y=\"([-0-9.]+)\" dy=\"-0.12em\" style=\"white-space:pre\">(.*?)</text>"));
  QList<TTextLine> out;
  for (auto it = re.globalMatch(svg); it.hasNext();) {
    const auto m = it.next();
    out.append({m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3)});
  }
  return out;
}

// The characters of every text element, as an XML reader gives them, one line each.
QStringList ReadTexts(const QByteArray& svg) {
  // The depth is 1 inside a text element and grows with each nested one, so the characters of
  // tspans are joined to their line. For "a <tspan>b</tspan>" it runs 1, 2, 1, 0 and gives "a b".
  QStringList out;
  QXmlStreamReader r(svg);
  int depth = 0;
  QString current;
  while (!r.atEnd()) {
    r.readNext();
    if (r.isStartElement() && r.name() == QLatin1String("text")) {
      depth = 1;
      current.clear();
    } else if (depth > 0 && r.isStartElement()) {
      ++depth;
    } else if (depth > 0 && r.isEndElement()) {
      if (--depth == 0) out << current;
    } else if (depth > 0 && r.isCharacters()) {
      current += r.text();
    }
  }
  // The reader's atEnd is also true after an error, so malformed XML ends the loop early; this
  // check makes that a failure instead of just a shorter list.
  EXPECT_FALSE(r.hasError()) << qPrintable(r.errorString());
  return out;
}

// Used by the tests that look at positions and markup of single lines. The rich text test leaves
// it off, since it needs the switch.
const TOptions kPlain = [](TVEKExporter& e) { e.ExportHtmlPlaintext = true; };

}  // namespace

TEST(SvgText, Paragraphs_Should_StandOnePitchApartFromOneFontSizeBelowTheTop) {
  auto canvas = NewCanvas();
  AddText(*canvas, 10, 10, 300, 200,
          QStringLiteral("<body><p style=\"font-size:20px\">one</p><p style=\"font-size:20px\"><br></p>"
                         "<p style=\"font-size:20px\">three</p></body>"));
  const QString svg = WriteSvgText(*canvas, kPlain);
  const QList<TTextLine> lines = TextLines(svg);
  ASSERT_EQ(lines.size(), 2) << qPrintable(svg);
  EXPECT_EQ(lines[0].Markup, QStringLiteral("one"));
  EXPECT_EQ(lines[1].Markup, QStringLiteral("three"));
  // A text box has no border here: the box top is 0; the empty paragraph keeps its line.
  EXPECT_DOUBLE_EQ(lines[0].Y, 20);
  // The third paragraph lies two pitches of 24 below the first, at 68; a value of 44 would mean
  // that the empty paragraph had lost its line. Both values count from the box top, although the
  // box itself stands at y = 10.
  EXPECT_DOUBLE_EQ(lines[1].Y, 20 + 2 * 24);
  EXPECT_TRUE(svg.contains(QLatin1String("<g style=\"font-family:")));
}

// The box is only 200 wide, so the bold run has to wrap. Where it breaks depends on the font, so
// only the starts and ends of lines are checked, not their number or full content.
TEST(SvgText, Runs_Should_BecomeTspansClosedAndReopenedAcrossLines) {
  auto canvas = NewCanvas(600, 400);
  AddText(*canvas, 0, 0, 200, 300,
          QStringLiteral("<body><p style=\"font-size:20px;font-family:Arial\">plain <b>bold words that wrap over the "
                         "line end</b> after</p></body>"));
  const QString svg = WriteSvgText(*canvas, kPlain);
  const QList<TTextLine> lines = TextLines(svg);
  ASSERT_GE(lines.size(), 2) << qPrintable(svg);
  EXPECT_TRUE(lines[0].Markup.startsWith(QLatin1String("plain <tspan style=\"font-weight:bold\">bold"))) << qPrintable(lines[0].Markup);
  // An element cannot reach across two text elements, so a run that goes on must be closed at the
  // line end and opened again, with its style, on the next line.
  EXPECT_TRUE(lines[0].Markup.endsWith(QLatin1String("</tspan>"))) << qPrintable(lines[0].Markup);
  EXPECT_TRUE(lines[1].Markup.startsWith(QLatin1String("<tspan style=\"font-weight:bold\">"))) << qPrintable(lines[1].Markup);
  EXPECT_TRUE(lines.last().Markup.endsWith(QLatin1String("</tspan> after"))) << qPrintable(lines.last().Markup);
  EXPECT_EQ(LintAndRender(svg.toUtf8()), QString());
}

TEST(SvgText, OrderedList_Should_NumberItsItemsWithAlignedMarkers) {
  auto canvas = NewCanvas(600, 800);
  QString items;
  for (int i = 1; i <= 12; ++i) items += QStringLiteral("<li>item %1</li>").arg(i);
  AddText(*canvas, 0, 0, 400, 700, QStringLiteral("<body><ol style=\"font-size:16px\">%1</ol><ul style=\"font-size:16px\"><li>dot</li></ul></body>").arg(items));
  const QList<TTextLine> lines = TextLines(WriteSvgText(*canvas, kPlain));
  ASSERT_EQ(lines.size(), 13);
  for (int i = 1; i <= 12; ++i) {
    // The expected indent changes between items 10 and 11, so the list needs more than ten items
    // to show both forms.
    const QString marker = i <= 10 ? QStringLiteral("&#160;&#160;") : QStringLiteral("&#160;");
    EXPECT_EQ(lines[i - 1].Markup, QStringLiteral("%1%2. item %2").arg(marker).arg(i));
  }
  EXPECT_EQ(lines[12].Markup, QStringLiteral("&#160;&#160;\u2022 dot"));
}

// Follows the characters through both conversions: HTML entities are read into text, and the text
// is escaped again for XML. The first check fixes the written form, the second what an XML reader
// makes of it.
TEST(SvgText, SpecialCharacters_Should_ComeOutAsTheSameText) {
  auto canvas = NewCanvas();
  AddText(*canvas, 0, 0, 380, 200,
          QStringLiteral("<body><p>a &lt;b&gt; &amp; \"c\" 'd'&nbsp;e</p></body>"));
  const QByteArray svg = WriteSvg(*canvas, kPlain);
  EXPECT_TRUE(svg.contains("a &lt;b&gt; &amp; &quot;c&quot; &apos;d&apos;&#160;e")) << svg.constData();
  EXPECT_EQ(ReadTexts(svg), QStringList{QStringLiteral("a <b> & \"c\" 'd'\u00A0e")});
  EXPECT_EQ(LintAndRender(svg), QString());
}

TEST(SvgText, Alignment_Should_SetTheAnchorAndTheX) {
  struct Case {
    const char* align;
    const char* anchor;
    double x;
  };
  // With a width of 210, a left margin of 5 and a right margin of 10, the text area runs from 5 to
  // 200. Left text stands at 5, right text at 200, and centred text at (5 + 200) / 2 = 102.5.
  const Case cases[] = {{"left", "", 5}, {"center", ";text-anchor:middle", 102.5}, {"right", ";text-anchor:end", 200}};
  for (const Case& c : cases) {
    auto canvas = NewCanvas();
    TVEKText* t = AddText(*canvas, 0, 0, 210, 100,
                          QStringLiteral("<body><p style=\"text-align:%1\">x</p></body>").arg(QLatin1String(c.align)));
    t->SetMargins(TRectF(5, 0, 10, 0));
    const QString svg = WriteSvgText(*canvas, kPlain);
    const QList<TTextLine> lines = TextLines(svg);
    ASSERT_EQ(lines.size(), 1) << c.align;
    EXPECT_DOUBLE_EQ(lines[0].X, c.x) << c.align;
    static const QRegularExpression group(QStringLiteral("<g style=\"([^\"]*)\"><text"));
    const QString style = group.match(svg).captured(1);
    // An empty anchor stands for left alignment, where nothing may be written: start is already
    // the SVG default.
    if (*c.anchor) {
      EXPECT_TRUE(style.contains(QLatin1String(c.anchor))) << qPrintable(style);
    } else {
      EXPECT_FALSE(style.contains(QLatin1String("text-anchor"))) << qPrintable(style);
    }
  }
}

TEST(SvgText, Margins_Should_BeWrittenUnlessAllZero) {
  struct Case {
    TRectF margins;
    bool vek;
    const char* property;  // nullptr: none
  };
  // The first and third case have the same margins and differ only in the attribute switch, so
  // they show that the switch alone can suppress the property. The second shows that zero margins
  // suppress it even with the switch on.
  const Case cases[] = {{TRectF(5, 10, 5, 10), true, ";--mvl-margins:5,10,5,10;"},
                        {TRectF(0, 0, 0, 0), true, nullptr},
                        {TRectF(5, 10, 5, 10), false, nullptr}};
  for (const Case& c : cases) {
    auto canvas = NewCanvas();
    TVEKText* t = AddText(*canvas, 0, 0, 200, 100, QStringLiteral("<body><p>x</p></body>"));
    t->SetMargins(c.margins);
    const QString svg = WriteSvgText(*canvas, [&](TVEKExporter& e) {
      e.ExportHtmlPlaintext = true;
      e.ExportVEKAttributes = c.vek;
    });
    if (c.property)
      EXPECT_TRUE(svg.contains(QLatin1String(c.property))) << qPrintable(svg);
    else
      EXPECT_FALSE(svg.contains(QLatin1String("--mvl-margins"))) << qPrintable(svg);
  }
}

// HTML allows unclosed br, hr and img and many named entities, while XML needs closed elements and
// predefines only five entities. The source uses these forms on purpose, and the output must have
// closed tags and real characters in their place.
TEST(SvgText, RichText_Should_StandInASwitchWithWellFormedXhtmlAndAFallback) {
  auto canvas = NewCanvas(500, 400);
  AddText(*canvas, 10, 10, 400, 300,
          QStringLiteral("<body><p>one<br>two &copy; &euro; &hellip;&nbsp;<img src=\"x.png\"></p><hr>"
                         "<p style=\"color:#FF0000\">&lt;three&gt;</p></body>"));
  AddText(*canvas, 10, 320, 400, 50, QStringLiteral("<body><p>&nbsp; </p></body>"));  // blank: no switch
  const QByteArray svg = WriteSvg(*canvas);
  EXPECT_EQ(LintAndRender(svg), QString());
  const QString text = QString::fromUtf8(svg);
  EXPECT_EQ(text.count(QLatin1String("<switch>")), 1);
  EXPECT_TRUE(text.contains(QLatin1String("<br/>"))) << qPrintable(text);
  EXPECT_TRUE(text.contains(QLatin1String("<hr/>")));
  EXPECT_TRUE(text.contains(QLatin1String("<img src=\"x.png\"/>")));
  EXPECT_TRUE(text.contains(QStringLiteral("two \u00A9 \u20AC \u2026\u00A0")));
  EXPECT_FALSE(text.contains(QLatin1String("&nbsp;")));
  EXPECT_FALSE(text.contains(QLatin1String("&copy;")));
  // Renderers without XHTML draw the fallback lines.
  EXPECT_EQ(ReadTexts(svg), (QStringList{QStringLiteral("one"), QStringLiteral("two \u00A9 \u20AC \u2026\u00A0"),
                                         QStringLiteral("<three>")}));
  QImage rendered;
  // The document is rendered a second time, now for its pixels: the fallback text must be visible
  // and stay inside its box.
  ASSERT_EQ(LintAndRender(svg, &rendered), QString());
  int ink = 0;
  for (int y = 0; y < rendered.height(); ++y)
    for (int x = 0; x < rendered.width(); ++x)
      if (qAlpha(rendered.pixel(x, y)) > 100) {
        ++ink;
        // Half size: the text box is (5, 5) to (205, 155).
        EXPECT_TRUE(x >= 5 && x < 205 && y >= 5 && y < 155) << x << "," << y;
        if (ink > 100000) break;
      }
  // Without this an empty picture would pass, because the position check above runs only for inked
  // pixels.
  EXPECT_GT(ink, 50);
}

TEST(SvgText, Tables_Should_DrawTheirOuterBorderByItsWidth) {
  struct Case {
    float border;
    const char* outer;
  };
  // The path runs along the middle of the stroke, on whole numbers. Width 1 goes from 0 to 199;
  // width 3 moves in by one pixel on each side, from 1 to 198 across and from 1 to 98 down.
  const Case cases[] = {{1, "d=\"M0,0 L199,0 L199,99 L0,99 Z "}, {3, "d=\"M1,1 L198,1 L198,98 L1,98 Z "}};
  for (const Case& c : cases) {
    auto canvas = NewCanvas();
    auto* table = AddText<TVEKTable>(*canvas, 0, 0, 200, 100,
                                     QStringLiteral("<body><table><tr><td>a</td><td>b</td></tr><tr><td>c</td><td>d</td></tr>"
                                                    "</table></body>"));
    TVEKOutlineBrush border(TBrushKind::Solid, 0xFF000000);
    border.SetThickness(c.border);
    table->SetStroke(&border);
    // The expected path holds only for exactly 200 x 100, so the size is set once more after the
    // text and the stroke.
    table->SetSize(200, 100);
    const QString svg = WriteSvgText(*canvas);
    EXPECT_TRUE(svg.contains(QLatin1String(c.outer))) << c.border << "\n" << qPrintable(svg);
    EXPECT_TRUE(svg.contains(QStringLiteral("fill=\"none\" stroke-width=\"%1\" stroke=\"#000000\" stroke-linecap=\"butt\"></path>")
                                 .arg(c.border)));
    // The cells must come out row by row, each as a text of its own.
    EXPECT_EQ(ReadTexts(svg.toUtf8()), (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")}));
  }
}

TEST(SvgText, SpanningCell_Should_HaveOneBackgroundAndNoInnerLine) {
  auto canvas = NewCanvas();
  auto* table = AddText<TVEKTable>(
      *canvas, 0, 0, 200, 100,
      QStringLiteral("<body><table><tr><td colspan=\"2\" style=\"background-color:#FF0000\">wide</td></tr>"
                     "<tr><td>c</td><td>d</td></tr></table></body>"));
  TVEKOutlineBrush border(TBrushKind::Solid, 0xFF000000);
  border.SetThickness(1);
  table->SetStroke(&border);
  const QString svg = WriteSvgText(*canvas);
  // The cell covers two columns, yet its background must be one rectangle, not one for each
  // column.
  EXPECT_EQ(svg.count(QLatin1String("fill=\"#FF0000\"></rect>")), 1) << qPrintable(svg);
  // The table's path is found by its box, 0, 0, 200, 100; if the table had another size, the match
  // would fail and the assertion below would stop the test.
  static const QRegularExpression path(QStringLiteral("<path x=\"0\" y=\"0\" width=\"200\" height=\"100\" d=\"([^\"]*)\""));
  const QString d = path.match(svg).captured(1);
  ASSERT_FALSE(d.isEmpty()) << qPrintable(svg);
  // The outer rectangle, one horizontal line under the first row and one vertical line in the second.
  EXPECT_EQ(d.count(QLatin1Char('M')), 3) << qPrintable(d);
  // The back reference demands the same x at both ends. The outer rectangle starts with its top
  // side and the row line is horizontal, so neither matches, and the first hit is the inner
  // vertical line.
  static const QRegularExpression vertical(QStringLiteral("M([-0-9.]+),([-0-9.]+) L\\1,([-0-9.]+)"));
  const auto m = vertical.match(d);
  ASSERT_TRUE(m.hasMatch()) << qPrintable(d);
  // A lower bound, not the exact row height: a line that cut through the wide cell would start
  // near 0.
  EXPECT_GT(m.captured(2).toDouble(), 20) << "the vertical line starts below the wide cell: " << qPrintable(d);
}
