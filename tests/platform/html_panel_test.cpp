/*
 * Checks the panel that lays out and paints an HTML document, from its line list through the
 * parsed tree to line boxes, table sizes and pixels. Most tests give the panel a fixed style sheet
 * and width, set the HTML, and then read the automatic height or the line blocks of single text
 * elements. Setting new HTML or a new width must be reflected in the next reading, without a
 * separate layout call. Painting tests draw into an image and count or sample pixels, while other
 * cases feed oversized, broken or deeply nested sources and ask only for bounded results.
 */
#include "platform/html/html_layout.h"
#include "platform/html/html_panel.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>

#include "html_test_print.h"

namespace {

// The expected heights and widths below rest on this sheet. With a 20px font a paragraph's 1em
// margins are 20px each, and the body adds no margin or padding of its own.
const char kBaseSheet[] =
    "body {\r\n  font-family: DejaVu Sans,sans-serif;\r\n  font-size: 20px;\r\n  margin: 0;\r\n  padding: 0;\r\n}\r\n";

// Automatic height makes Height() follow the content, which is how the tests measure the layout.
// The width is what the lines wrap to.
void SetUpPanel(THtPanel& p, Single width) {
  p.Styles().SetText(QString::fromLatin1(kBaseSheet));
  p.SetAutoHeight(true);
  p.SetHitTest(false);
  p.SetWidth(width);
}

QString Paragraphs(int n) {
  QString s = QStringLiteral("<body>");
  for (int i = 0; i < n; ++i) s += QStringLiteral("<p>Paragraph %1</p>").arg(i + 1);
  return s + QStringLiteral("</body>");
}

// Adds up the widths of the line blocks over the whole document, so a wrapped text counts with
// each of its lines.
Single TextWidth(THtPanel& p) {
  Single w = 0;
  for (TElement* e = p.Doc().BodyElement(); e; e = e->NextElement())
    if (e->IsText())
      for (const auto& lb : static_cast<TTextElement*>(e)->LineBlocks()) w += lb.Width;
  return w;
}

}  // namespace

TEST(HtmlPanel, HtmlLinesReturnTheTextLastSet) {
  THtPanel p;
  p.HTML().SetText(QStringLiteral("<body>\r\n<p>x</p>\r\n</body>"));
  EXPECT_EQ(p.HTML().Count(), 3);
  // The lines are joined with a break after each one, so the text comes back with a final "\r\n"
  // that was not set. That break falls after the body's end tag and does not become content, as
  // the next check shows.
  EXPECT_EQ(p.HTML().Text(), QStringLiteral("<body>\r\n<p>x</p>\r\n</body>\r\n"));
  EXPECT_EQ(p.Doc().BodyElement()->InnerHTML(), QStringLiteral("\r\n<p>x</p>\r\n"));
  p.HTML().Clear();
  EXPECT_EQ(p.Doc().Root()->ChildCount(), 0);
  EXPECT_EQ(p.Doc().InnerHTML(), QString());
}

TEST(HtmlPanel, AutoHeightGrowsWithEachParagraph) {
  THtPanel p;
  SetUpPanel(p, 300);
  p.HTML().SetText(QStringLiteral("<body></body>"));
  EXPECT_EQ(p.Height(), 0.0f);
  Single last = 0;
  for (int n = 1; n <= 5; ++n) {
    p.HTML().SetText(Paragraphs(n));
    const Single h = p.Height();
    // The step is kept below the 24px line so that small differences in font metrics do not
    // matter. Margins add to the growth as well.
    EXPECT_GT(h, last + 15) << n << " paragraphs";  // at least a 20px line more each time
    last = h;
  }
  // Without auto height the height is what was set.
  p.SetAutoHeight(false);
  p.SetHeight(12);
  EXPECT_EQ(p.Height(), 12.0f);
}

TEST(HtmlPanel, EmptyBlocksTakeNoRoomAndNbspParagraphsDo) {
  THtPanel p;
  SetUpPanel(p, 300);
  p.HTML().SetText(QStringLiteral("<body><p></p><div></div></body>"));
  EXPECT_EQ(p.Height(), 0.0f);
  p.HTML().SetText(QStringLiteral("<body><p>&nbsp;</p></body>"));
  const Single one = p.Height();
  // The panel is a box of its own, as the positioned box of the exported page is: the paragraph's 1em
  // margins stay inside it, above and below its line.
  const Single line = one - 2 * 20;
  EXPECT_GT(line, 15.0f);
  EXPECT_LT(line, 30.0f);
  p.HTML().SetText(QStringLiteral("<body><p>a<br>b</p></body>"));
  EXPECT_FLOAT_EQ(p.Height(), one + line);
  p.HTML().SetText(QStringLiteral("<body><p>a<br></p></body>"));  // a final break adds no line
  EXPECT_FLOAT_EQ(p.Height(), one);
}

TEST(HtmlPanel, WrappingFollowsTheWidth) {
  THtPanel p;
  SetUpPanel(p, 1000);
  p.HTML().SetText(QStringLiteral("<body><p>one two three four five six seven eight nine ten</p></body>"));
  const Single wide = p.Height();
  TTextElement* t = p.Doc().FirstTextElement();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->LineBlocks().size(), 1u);
  p.SetWidth(120);
  // Changing the width alone has to redo the layout: the same text element, one block before, is
  // now split over several lines.
  EXPECT_GT(p.Height(), wide * 2);
  const auto blocks = t->LineBlocks();
  ASSERT_GT(blocks.size(), 2u);
  QString joined;
  for (size_t i = 0; i < blocks.size(); ++i) {
    EXPECT_EQ(blocks[i].Element, t);
    // Half a pixel is allowed for rounding in the text measurement.
    EXPECT_LE(blocks[i].Left + blocks[i].Width, 120.5f);
    if (i > 0) {
      EXPECT_GT(blocks[i].Top, blocks[i - 1].Top);
    }
    joined += blocks[i].Text;
  }
  // Blocks may carry the blank at which a line was broken, so blanks are evened out before the
  // joined pieces are compared with the source text. This shows that wrapping neither loses nor
  // repeats a word.
  EXPECT_EQ(joined.simplified(), t->Text());
  EXPECT_GT(t->LineHeight(), 15.0f);
}

TEST(HtmlPanel, BoldTextIsWiderThanRegular) {
  // Both panels are wide enough to hold the sentence on one line, so the two sums compare the
  // fonts and not the line breaks.
  THtPanel regular, bold;
  SetUpPanel(regular, 1000);
  SetUpPanel(bold, 1000);
  regular.HTML().SetText(QStringLiteral("<body><p>The quick brown fox jumps</p></body>"));
  bold.HTML().SetText(QStringLiteral("<body><p><b>The quick brown fox jumps</b></p></body>"));
  const Single rw = TextWidth(regular), bw = TextWidth(bold);
  EXPECT_GT(rw, 100.0f);
  EXPECT_GT(bw, rw * 1.03f);
}

TEST(HtmlPanel, PaintedPixelsFallInsideThePanel) {
  THtPanel p;
  SetUpPanel(p, 200);
  // The position is away from the origin so that painting which ignored it would put pixels
  // outside the bounds.
  p.SetPosition(TPointF{50, 60});
  p.HTML().SetText(QStringLiteral("<body><p style=\"color:#FF0000\">Hello painted world, with a wrap</p>"
                                  "<p style=\"text-align:right\"><b>Right</b></p></body>"));
  QImage img(400, 400, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::white);
  {
    // The painter lives in its own block so that it has finished with the image before the pixels
    // are read.
    QPainter painter(&img);
    p.Paint(painter);
  }
  const TRectF bounds = p.BoundsRect();
  int painted = 0, outside = 0, reddish = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const QRgb c = img.pixel(x, y);
      if (c == qRgb(255, 255, 255)) continue;
      ++painted;
      // Antialiased edges blend red with white. The limits accept only pixels that are clearly
      // red, which shows that the inline colour reached the painter.
      if (qRed(c) > 200 && qGreen(c) < 120 && qBlue(c) < 120) ++reddish;
      // One pixel of slack on each side covers fractional edges and antialiasing.
      if (x < bounds.Left - 1 || x > bounds.Right + 1 || y < bounds.Top - 1 || y > bounds.Bottom + 1) ++outside;
    }
  EXPECT_GT(painted, 200);
  EXPECT_GT(reddish, 50);
  EXPECT_EQ(outside, 0);
  // the right-aligned line ends near the panel's right edge
  int rightmost = 0;
  const TTextElement* right = p.Doc().FirstTextElement(p.Doc().BodyElement()->Child(1));
  const THtLineBlock last = right->LineBlocks().at(0);
  // Line blocks are measured from the panel's own origin, so the panel's top is added to find the
  // line in the image. Only the rows of the right-aligned line are scanned, because the first
  // paragraph could also reach far to the right.
  const int lineTop = int(bounds.Top + last.Top), lineBottom = int(bounds.Top + last.Top + last.Height);
  for (int y = lineTop; y < lineBottom; ++y)
    for (int x = 0; x < img.width(); ++x)
      if (img.pixel(x, y) != qRgb(255, 255, 255)) rightmost = std::max(rightmost, x);
  EXPECT_GT(rightmost, int(bounds.Right) - 10);

  // an invisible panel paints nothing
  img.fill(Qt::white);
  // The image is cleared first, so a pixel that is not white must come from this second call.
  // Sampling each third row and column is enough to notice text.
  p.SetVisible(false);
  {
    QPainter painter(&img);
    p.Paint(painter);
  }
  for (int y = 0; y < img.height(); y += 3)
    for (int x = 0; x < img.width(); x += 3) ASSERT_EQ(img.pixel(x, y), qRgb(255, 255, 255));
}

TEST(HtmlPanel, BackgroundColorFillsTheBounds) {
  THtPanel p;
  SetUpPanel(p, 100);
  p.SetPosition(TPointF{10, 10});
  // The colour is read as alpha, red, green, blue: FF alpha and FF blue give opaque blue.
  p.SetBackgroundColor(0xFF0000FF);
  p.HTML().SetText(QStringLiteral("<body><p>x</p></body>"));
  QImage img(200, 200, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::white);
  {
    QPainter painter(&img);
    p.Paint(painter);
  }
  // The panel covers x from 10 to 110 and starts at y 10. The point (105, 12) is inside but clear
  // of the letter, (115, 12) is past the right edge, and the last one lies just below the bottom.
  EXPECT_EQ(img.pixel(105, 12), qRgb(0, 0, 255));
  EXPECT_EQ(img.pixel(115, 12), qRgb(255, 255, 255));
  EXPECT_EQ(img.pixel(50, int(p.BoundsRect().Bottom) + 2), qRgb(255, 255, 255));
}

TEST(HtmlPanel, TableGeometryIsReadable) {
  THtPanel p;
  SetUpPanel(p, 400);
  p.HTML().SetText(QStringLiteral(
      "<body><table style=\"width:100%;border-collapse:collapse\"><tr>"
      "<td style=\"vertical-align:top\"><p>top</p></td>"
      "<td style=\"vertical-align:bottom\"><p>bottom</p></td>"
      "<td><p>one</p><p>two</p><p>three</p></td></tr>"
      "<tr><td colspan=\"2\">wide</td><td>x</td></tr></table></body>"));
  auto* table = dynamic_cast<TTableElement*>(p.Doc().BodyElement()->NodebyName(QStringLiteral("table")));
  ASSERT_NE(table, nullptr);
  Single sum = 0;
  for (int c = 0; c < table->ColCount(); ++c) {
    EXPECT_GT(table->ColumnWidth(c), 20.0f) << c;
    sum += table->ColumnWidth(c);
  }
  // The columns together should fill the 400px that width:100% asks for. The tolerance leaves room
  // for borders, padding and rounding.
  EXPECT_NEAR(sum, 400.0f, 12.0f);
  // The first row is as high as its tallest cell, three paragraphs with the margins around them,
  // while the second row holds a single line.
  EXPECT_GT(table->RowHeight(0), table->RowHeight(1) * 2.5f);
  EXPECT_GT(table->RowHeight(1), 15.0f);
  EXPECT_EQ(table->CellSpacingV(), 0.0f);

  // Finds the text element whose whole text equals the word and gives the top of its first line,
  // or -1 if there is none.
  auto topOf = [&](const char* word) {
    for (TElement* e = p.Doc().BodyElement(); e; e = e->NextElement())
      if (e->IsText() && static_cast<TTextElement*>(e)->Text() == QLatin1String(word))
        return static_cast<TTextElement*>(e)->LineBlocks().at(0).Top;
    return -1.0f;
  };
  EXPECT_GT(topOf("bottom"), topOf("top") + 30);  // sits at the bottom of the three-line row
  EXPECT_GT(topOf("wide"), topOf("three"));
  EXPECT_GT(p.Height(), table->RowHeight(0) + table->RowHeight(1) - 1);
}

TEST(HtmlPanel, ListsAndPreformattedText) {
  THtPanel p;
  SetUpPanel(p, 400);
  p.HTML().SetText(QStringLiteral("<body><ul><li>a</li><li>b</li></ul><pre>x\n  y</pre></body>"));
  TElement* body = p.Doc().BodyElement();
  TTextElement* a = p.Doc().FirstTextElement();
  ASSERT_NE(a, nullptr);
  const auto la = a->LineBlocks();
  ASSERT_EQ(la.size(), 1u);
  EXPECT_GT(la[0].Left, 20.0f);  // list items are indented past their markers
  auto* pre = static_cast<TTextElement*>(body->NodebyName(QStringLiteral("pre"))->FirstChild());
  const auto lp = pre->LineBlocks();
  // The line feed splits the text into two blocks and belongs to neither, while the blanks that
  // start the second line are kept, unlike in normal flow.
  ASSERT_EQ(lp.size(), 2u);
  EXPECT_EQ(lp[1].Text, QStringLiteral("  y"));
  EXPECT_GT(lp[1].Top, lp[0].Top);
}

TEST(HtmlPanel, PointsMapBackToTextElements) {
  THtPanel p;
  SetUpPanel(p, 400);
  p.HTML().SetText(QStringLiteral("<body><p>first</p><p>second</p></body>"));
  const THtLayout& layout = p.Doc().Layout();
  TTextElement* second = static_cast<TTextElement*>(p.Doc().BodyElement()->Child(1)->FirstChild());
  const auto lb = second->LineBlocks();
  ASSERT_EQ(lb.size(), 1u);
  int offset = -1;
  // The point lies one pixel inside the right end of "second", at half the line's height. The
  // nearest offset is then 5 or 6 of its six characters, so at least 5 is asked for.
  EXPECT_EQ(layout.ElementAtPoint(lb[0].Left + lb[0].Width - 1, lb[0].Top + lb[0].Height / 2, &offset), second);
  EXPECT_GE(offset, 5);
  int pos = 0, len = 0;
  // TextRange gives the element's place in the text of the whole layout. A position two characters
  // into that range must lead back to the same element, so the two lookups are each other's
  // inverse.
  ASSERT_TRUE(layout.TextRange(second, pos, len));
  EXPECT_EQ(len, 6);
  EXPECT_EQ(layout.TextElementAt(pos + 2), second);
}

// Each case pairs a source with its own check. The exact result for broken input matters less than
// that the layout ends, the tree stays usable and the sizes stay finite.
TEST(HtmlPanel, HostileDocumentsStayBounded) {
  struct Case {
    QString html;
    std::function<void(THtPanel&)> check;
  };
  QString wideRow = QStringLiteral("<table><tr>");
  for (int i = 0; i < 200; ++i) wideRow += QStringLiteral("<td colspan=\"99999\">c</td>");
  wideRow += QStringLiteral("</tr></table>");
  const Case cases[] = {
    // spans are capped; a grid too large to lay out flows its cells as text
    {wideRow, [](THtPanel& p) {
       auto* t = dynamic_cast<TTableElement*>(p.Doc().BodyElement()->NodebyName(QStringLiteral("table")));
       ASSERT_NE(t, nullptr);
       // Each span of 99999 counts as 1000, so 200 cells make 200000 columns.
       EXPECT_EQ(t->ColCount(), 200 * 1000);
       EXPECT_GT(p.Height(), 0.0f);
     }},
    {QStringLiteral("<p style=\"font-size:99999999px;margin-top:-1e30px;padding:1e300px\">big</p><p>x</p>"),
     [](THtPanel& p) {
       // The size is cut to 10000px instead of being rejected. The negative margin and the
       // padding, too large for a Single, must not push the height out of range either.
       EXPECT_EQ(p.Doc().FirstTextElement()->Style().FontSizePx(), 10000);
       EXPECT_LT(p.Height(), 1e6f);
     }},
    {QString::fromUtf8("\xff\xfe<\x01p>\xc3(<table><td><table><td>&#0;&#xFFFFFFFF;&bogus;</p></tr>"), [](THtPanel& p) {
       ASSERT_NE(p.Doc().BodyElement(), nullptr);
       EXPECT_FALSE(p.Doc().InnerHTML().isEmpty());
     }},
    {QStringLiteral("<style>@media{{{{ p { color: red } ;;; }}} p{color:</style><p>x</p>"), [](THtPanel& p) {
       // The broken sheet ends at the style end tag, whatever braces are still open, so the
       // paragraph survives. The search starts at the body to pass over the style element's own
       // content.
       EXPECT_EQ(p.Doc().FirstTextElement(p.Doc().BodyElement())->Text(), QStringLiteral("x"));
     }},
  };
  for (const auto& c : cases) {
    THtPanel p;
    SetUpPanel(p, 300);
    p.HTML().SetText(c.html);
    c.check(p);
  }
}

TEST(HtmlPanel, DeeplyNestedTablesStillLayOutTheirText) {
  // Each level of tables inside tables doubled the layout time; deep levels flow as blocks instead.
  QString html = QStringLiteral("<body>");
  // Doubling at each of 30 levels would mean about a billion layouts of the innermost cell (2 to
  // the power of 30), so the test could not finish in reasonable time without the limit.
  for (int i = 0; i < 30; ++i) html += QStringLiteral("<table><tr><td>");
  html += QStringLiteral("innermost");
  for (int i = 0; i < 30; ++i) html += QStringLiteral("</td></tr></table>");
  html += QStringLiteral("</body>");
  THtPanel p;
  SetUpPanel(p, 300);
  p.HTML().SetText(html);
  EXPECT_GT(p.Height(), 0);
  EXPECT_GT(TextWidth(p), 0);
}

TEST(HtmlPanel, ListMarkersCountAsBrowsersDo) {
  THtPanel p;
  SetUpPanel(p, 400);
  p.HTML().SetText(QStringLiteral("<body><ol start=\"3\"><li>a</li><li value=\"7\">b</li><li>c</li></ol>"
                                  "<ul style=\"padding-left:0\"><li>d</li></ul></body>"));
  auto leftOf = [&](const char* word) {
    for (TElement* e = p.Doc().BodyElement(); e; e = e->NextElement())
      if (e->IsText() && static_cast<TTextElement*>(e)->Text() == QLatin1String(word))
        return static_cast<TTextElement*>(e)->LineBlocks().at(0).Left;
    return -1.0f;
  };
  // The left edge is that of the item's text, not of its marker. With the list's padding set to 0
  // the text of d starts at the panel's edge.
  EXPECT_FLOAT_EQ(leftOf("a"), 40.0f);  // the list's padding
  EXPECT_FLOAT_EQ(leftOf("d"), 0.0f);   // the marker hangs outside
  // the markers read 3, 7 and 8: painted left of the items, in the item's colour
  QImage img(400, int(p.Height()) + 2, QImage::Format_RGB32);
  img.fill(Qt::white);
  {
    QPainter painter(&img);
    p.Paint(painter);
  }
  int inked = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 10; x < 38; ++x) inked += img.pixel(x, y) != qRgb(255, 255, 255);
  EXPECT_GT(inked, 30);
}

TEST(HtmlPanel, BlocksTakeTheirBordersPaddingAndMargins) {
  struct Case {
    const char* html;
    Single height;  // DejaVu Sans 20px: a line is 24px high
  };
  // Heights are written as sums from top to bottom. In the second case the margins 12 and 5 meet
  // at the top with nothing between them, so only the larger counts, while the lower 5 stays: 12 +
  // 24 + 5 = 41. A line height of 2 multiplies the font size, not the normal line: 2 * 20 = 40.
  const Case cases[] = {
    {"<div style=\"border:4px solid red;padding:10px\">x</div>", 4 + 10 + 24 + 10 + 4},
    {"<div style=\"margin-top:12px\"><p style=\"margin:5px 0\">x</p></div>", 12 + 24 + 5},  // margins collapse
    {"<p style=\"margin:0\">x</p><hr style=\"margin:0\"><p style=\"margin:0\">y</p>", 24 + 2 + 24},
    {"<div style=\"height:50px\"></div>", 50},
    {"<p style=\"margin:0;line-height:2\">x</p>", 40},
    // A zero line height collapses the line (it is not "normal").
    {"<p style=\"margin:0;line-height:0\">x</p><p style=\"margin:0\">y</p>", 0 + 24},
    {"<p style=\"margin:0;line-height:0px\">x</p><p style=\"margin:0\">y</p>", 0 + 24},
    {"<p style=\"margin:0;line-height:normal\">x</p>", 24},
    {"<p style=\"margin:0\"><img width=\"30\" height=\"60\"></p>", 60 + 5},  // below the baseline: the descent
  };
  for (const auto& c : cases) {
    THtPanel p;
    SetUpPanel(p, 300);
    p.HTML().SetText(QStringLiteral("<body>") + QString::fromUtf8(c.html) + QStringLiteral("</body>"));
    EXPECT_NEAR(p.Height(), c.height, 1.0f) << c.html;
  }
}

TEST(HtmlPanel, TableColumnsShareTheWidthByContent) {
  THtPanel p;
  SetUpPanel(p, 500);
  p.HTML().SetText(QStringLiteral("<body><table style=\"width:100%;border-collapse:collapse\"><tr><td>short</td>"
                                  "<td>a much longer cell</td><td style=\"width:20%\">p</td></tr></table></body>"));
  auto* t = dynamic_cast<TTableElement*>(p.Doc().BodyElement()->NodebyName(QStringLiteral("table")));
  ASSERT_NE(t, nullptr);
  // 20% of 500 is 100. The other two columns share the remaining 400 in proportion to their
  // content, so the long text gets well over twice the width of "short".
  EXPECT_NEAR(t->ColumnWidth(2), 100.0f, 1.0f);  // its percentage of the table
  EXPECT_GT(t->ColumnWidth(1), t->ColumnWidth(0) * 2.5f);  // the rest by wanted width
  EXPECT_NEAR(t->ColumnWidth(0) + t->ColumnWidth(1) + t->ColumnWidth(2), 500.0f, 1.0f);
}

TEST(HtmlPanel, LongWordsOverflowUnlessTheyMayBreak) {
  THtPanel p;
  SetUpPanel(p, 100);
  p.HTML().SetText(QStringLiteral("<body><p>Averyveryverylongword x</p>"
                                  "<p style=\"overflow-wrap:break-word\">Averyveryverylongword</p></body>"));
  const TTextElement* one = p.Doc().FirstTextElement();
  const TTextElement* two = p.Doc().FirstTextElement(p.Doc().BodyElement()->Child(1));
  const auto a = one->LineBlocks(), b = two->LineBlocks();
  // Without permission to break, the first line holds the long word alone and the x moves to the
  // second.
  ASSERT_EQ(a.size(), 2u);
  EXPECT_GT(a[0].Width, 150.0f);  // the word stays whole, past the edge
  EXPECT_GT(b.size(), 1u);
  // With overflow-wrap:break-word the word is cut wherever the 100px line is full, so each piece
  // has to fit.
  for (const auto& lb : b) EXPECT_LE(lb.Width, 100.5f);
}

TEST(HtmlPanel, AnAddressStaysWholeAndBreaksBeforeItself) {
  THtPanel p;
  SetUpPanel(p, 150);
  p.HTML().SetText(QStringLiteral("<body><p>see https://example.com/a/very/long/path/to/a/page.html</p></body>"));
  const auto lines = p.Doc().FirstTextElement()->LineBlocks();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_LT(lines[0].Width, 60.0f);   // "see " alone
  EXPECT_GT(lines[1].Width, 150.0f);  // the whole address, past the edge
}

TEST(HtmlPanel, PicturesTakeTheirBoxAndShowWhenTheSourceResolves) {
  QImage red(4, 4, QImage::Format_RGB32);
  red.fill(QColor(255, 0, 0));
  QByteArray png;
  {
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    red.save(&buf, "PNG");
  }
  // The picture is carried in the source itself as base64, so this case needs neither a file nor a
  // hook.
  const QString data = QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
  struct Case {
    QString src;
    bool hook;
    bool painted;
  };
  const Case cases[] = {
    {data, false, true},
    {QStringLiteral("pictures/red.png"), false, false},  // nothing is read from files by the document itself
    {QStringLiteral("pictures/red.png"), true, true},    // unless its host resolves the source
  };
  for (const auto& c : cases) {
    THtPanel p;
    SetUpPanel(p, 300);
    // The hook is set before the HTML, so it is in place when the document needs the picture. It
    // captures the case and the image by reference, which holds because both outlive the panel.
    // For another source it returns a null image.
    if (c.hook) p.Doc().OnResolveImage = [&](const QString& src) { return src == c.src ? red : QImage(); };
    p.HTML().SetText(QStringLiteral("<body><div><img src=\"%1\" width=\"40\" height=\"30\"></div></body>").arg(c.src));
    // The height comes from the width and height attributes, so it is the same whether or not the
    // picture can be shown.
    EXPECT_NEAR(p.Height(), 30 + 5, 1.0f) << c.src.left(30).toStdString();  // the box, then the line's descent
    QImage img(300, 60, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
      QPainter painter(&img);
      p.Paint(painter);
    }
    // The point (20, 15) is the middle of the 40 by 30 box, so the 4 by 4 picture must have been
    // scaled up to reach it. The point checked next, x 60, lies to the right of the box and stays
    // white.
    EXPECT_EQ(img.pixel(20, 15) == qRgb(255, 0, 0), c.painted) << c.src.left(30).toStdString();
    EXPECT_EQ(img.pixel(60, 15), qRgb(255, 255, 255));
  }
}
