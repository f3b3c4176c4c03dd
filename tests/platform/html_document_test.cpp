/*
 * Checks the document tree by parsing small HTML sources, changing the tree through its elements,
 * and comparing what is written back with exact strings. Unchanged text keeps its source spelling,
 * while changed text goes through the entity encoder, so both ways of writing are covered. Further
 * tests walk the tree, edit inline styles, read and resize table grids, and cap the nesting depth.
 * The encoder and the writer for preformatted text are held to a stricter rule: what they write
 * must parse back to the same characters.
 */
#include "platform/html/html_document.h"
#include "platform/html/html_encoder.h"

#include <gtest/gtest.h>

#include "html_test_print.h"

namespace {

// Parses and writes with no change in between, so a difference from the input comes from the
// parser's repairs or the writer's normal form.
QString RoundTrip(const QString& html) {
  THtDocument doc;
  doc.SetInnerHTML(html);
  return doc.InnerHTML();
}

}  // namespace

TEST(HtmlDocument, InnerHtmlComesBackAsWritten) {
  struct Case {
    const char* input;
    const char* expected;
  };
  const Case cases[] = {
    {"<body><p>&nbsp;</p></body>", "<body><p>&nbsp;</p></body>"},
    {"<body><p style=\"text-align:center\">Hello</p></body>", "<body><p style=\"text-align:center\">Hello</p></body>"},
    // entities keep their spelling while the text is unchanged
    {"<p>a &amp; b &lt;c&gt; &#160;&eacute;&#x41;</p>", "<p>a &amp; b &lt;c&gt; &#160;&eacute;&#x41;</p>"},
    // attributes: order kept, always double quotes, values re-escaped
    {"<table><tr><td rowspan=2 style='color:red' colspan=\"3\">x</td></tr></table>",
     "<table><tr><td rowspan=\"2\" style=\"color:red\" colspan=\"3\">x</td></tr></table>"},
    {"<p title='say \"hi\" &amp; go'>x</p>", "<p title=\"say &quot;hi&quot; &amp; go\">x</p>"},
    // void elements are closed as written
    {"<p>a<br>b<br/>c<br />d</p>", "<p>a<br>b<br/>c<br />d</p>"},
    {"<p>x<img src=\"a.png\"/></p>", "<p>x<img src=\"a.png\"/></p>"},
    // implied elements (html, head, body, tbody) are not written
    {"<p>x</p>", "<p>x</p>"},
    {"<table><tr><td>1</td></tr></table>", "<table><tr><td>1</td></tr></table>"},
    {"<html><body><p>x</p></body></html>", "<html><body><p>x</p></body></html>"},
    // tolerant parsing closes what the source left open
    {"<body><p>one<p>two</body>", "<body><p>one</p><p>two</p></body>"},
    {"<b>bold<i>both</b>", "<b>bold<i>both</i></b>"},
    {"<b>bold<i>both</b>after", "<b>bold<i>both</i></b><i>after</i>"},
    {"<pre>a\r\n  b</pre>", "<pre>a\r\n  b</pre>"},
    // tags and attribute names read in lower case
    {"<P CLASS=\"x\">y</P>", "<p class=\"x\">y</p>"},
    {"<body><!-- note --><p>x</p></body>", "<body><!-- note --><p>x</p></body>"},
    // blanks after the body's end tag are the end of the source, not content
    {"<body><p>x</p></body>\r\n", "<body><p>x</p></body>"},
    {"<body>\r\n<p>x</p>\r\n</body>", "<body>\r\n<p>x</p>\r\n</body>"},
    // the parser joins the blanks before and after the body's end tag: only the first are content
    {"<body>\r\n<p>x</p>\r\n</body>\r\n", "<body>\r\n<p>x</p>\r\n</body>"},
    {"<html><body>\n<p>x</p>\n \n</body>\n\n</html>", "<html><body>\n<p>x</p>\n \n</body></html>"},
    {"<!DOCTYPE html><body><p>x</p></body>", "<!DOCTYPE html><body><p>x</p></body>"},
    {"<style>p > b { color: red }</style><p>x</p>", "<style>p > b { color: red }</style><p>x</p>"},
    {"", ""},
  };
  // Each case runs twice. The expected text must be a fixed point: "<b>bold<i>both</b>" is first
  // repaired to "<b>bold<i>both</i></b>", and a second pass may not alter it again. Without this,
  // a document could drift a little with each save.
  for (const auto& c : cases) {
    EXPECT_EQ(RoundTrip(QString::fromUtf8(c.input)), QString::fromUtf8(c.expected)) << c.input;
    // what was written reads back to itself
    EXPECT_EQ(RoundTrip(QString::fromUtf8(c.expected)), QString::fromUtf8(c.expected)) << c.expected;
  }
}

TEST(HtmlDocument, ChangedTextIsWrittenWithEntities) {
  THtDocument doc;
  doc.SetInnerHTML(QStringLiteral("<body><p>&#160;</p></body>"));
  TTextElement* t = doc.FirstTextElement();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->Text(), QString(QChar(0xA0)));
  // New text replaces the source spelling along with the characters. The no-break space came in as
  // "&#160;", but the one set here is written as "&nbsp;", the encoder's own form.
  t->SetAndPrepareContent(QStringLiteral("a<b & c") + QChar(0xA0) + QStringLiteral("d>"));
  EXPECT_EQ(doc.InnerHTML(), QStringLiteral("<body><p>a&lt;b &amp; c&nbsp;d&gt;</p></body>"));
  // and it parses back to the same characters
  THtDocument again;
  again.SetInnerHTML(doc.InnerHTML());
  EXPECT_EQ(again.FirstTextElement()->Text(), t->Text());
}

TEST(HtmlDocument, PathTagIndexAndNavigation) {
  THtDocument doc;
  doc.SetInnerHTML(QStringLiteral("<body><p>a</p><ul><li>x</li><li><b>y</b></li></ul><p>b<br>c</p></body>"));
  TElement* body = doc.BodyElement();
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->Path(), QStringLiteral("html/body"));
  // The upper-case name finds the lower-case element, so this lookup does not depend on case.
  TElement* b = body->NodebyName(QStringLiteral("B"));
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->Path(), QStringLiteral("html/body/ul/li/b"));
  // TagIndex counts from zero among siblings with the same tag. The b sits in the second li, hence
  // 1. The second p is child 2 of the body, yet its index is also 1, because the ul between the
  // paragraphs is not counted.
  EXPECT_EQ(b->Parent()->TagIndex(), 1);
  EXPECT_EQ(body->Child(2)->TagIndex(), 1);  // the second p
  EXPECT_EQ(b->NearestBlockParent()->Tag(), QStringLiteral("li"));
  // UpTo climbs to the nearest ancestor whose tag is in the list, passing the li on the way to the
  // ul.
  EXPECT_EQ(b->UpTo({QStringLiteral("ul"), QStringLiteral("ol")})->Tag(), QStringLiteral("ul"));
  EXPECT_EQ(body->FindNode(QStringLiteral("body")), body);

  // document order
  QStringList order;
  // NextElement goes down into children first, then on to the next sibling, or to that of an
  // ancestor. It gives null after the last node of the document, which ends the loop here because
  // nothing follows the body.
  for (TElement* e = body->FirstChild(); e; e = e->NextElement())
    order << (e->IsText() ? static_cast<TTextElement*>(e)->Text() : e->Tag());
  EXPECT_EQ(order.join(QLatin1Char(',')), QStringLiteral("p,a,ul,li,x,li,b,y,p,b,br,c"));

  TElement* br = body->NodebyName(QStringLiteral("br"));
  ASSERT_NE(br, nullptr);
  EXPECT_TRUE(br->HasFlag(TElementFlag::efLineBreak));
  // A br has no text of its own but reads as a line feed in InnerText, so "b<br>c" gives three
  // characters.
  EXPECT_EQ(body->Child(2)->InnerText(), QStringLiteral("b\nc"));
  // Last() goes down to the deepest final node: the body's last child is the p, but the result is
  // the text inside it.
  EXPECT_EQ(static_cast<TTextElement*>(body->Last())->Text(), QStringLiteral("c"));
  EXPECT_EQ(body->Child(0)->NextSibling(), body->Child(1));
}

TEST(HtmlDocument, SetInnerHtmlAndDeleteChild) {
  THtDocument doc;
  doc.SetInnerHTML(QStringLiteral("<body><table><tr><td>a</td><td>b</td></tr></table></body>"));
  TElement* td = doc.BodyElement()->NodebyName(QStringLiteral("td"));
  td->SetInnerHTML(QStringLiteral("<p style=\"color:red\">&nbsp;</p>"));
  EXPECT_EQ(doc.BodyElement()->InnerHTML(),
            QStringLiteral("<table><tr><td><p style=\"color:red\">&nbsp;</p></td><td>b</td></tr></table>"));
  // a row parsed in the context of a table body needs no table around it
  TElement* tbody = doc.BodyElement()->NodebyName(QStringLiteral("tbody"));
  // The tbody is implied by the parser. It can be looked up and edited like a written element,
  // although its tags stay out of the output before and after the change.
  tbody->SetInnerHTML(QStringLiteral("<tr><td>1</td></tr><tr><td>2</td></tr>"));
  EXPECT_EQ(doc.BodyElement()->InnerHTML(), QStringLiteral("<table><tr><td>1</td></tr><tr><td>2</td></tr></table>"));
  tbody->DeleteChild(tbody->FirstChild());
  EXPECT_EQ(doc.BodyElement()->InnerHTML(), QStringLiteral("<table><tr><td>2</td></tr></table>"));
}

// Follows one style attribute through its two states: the text as written in the source, and the
// normal form that replaces it once the declarations are updated.
TEST(HtmlDocument, OwnStyleAddAndClearCss) {
  THtDocument doc;
  doc.SetInnerHTML(QStringLiteral("<body><p style=\"color:red; font-size: 12px\">x</p></body>"));
  TElement* p = doc.BodyElement()->FirstChild();
  EXPECT_EQ(p->SelfStyle(), QStringLiteral("color:red; font-size: 12px"));
  EXPECT_EQ(p->ValuebyName(QStringLiteral("font-size")), QStringLiteral("12px"));
  EXPECT_TRUE(p->NamesProperty(QStringLiteral("color")));
  EXPECT_FALSE(p->NamesProperty(QStringLiteral("font-family")));

  // Declarations added without updating the attribute go in with the next update.
  p->AddCSS(QStringLiteral("border:2px dashed #FF0000;"), false);
  EXPECT_EQ(p->SelfStyle(), QStringLiteral("color:red; font-size: 12px"));
  p->AddCSS(QStringLiteral("border-collapse:collapse;"), true);
  // The update rewrites the whole attribute from the parsed declarations: the blanks around
  // "font-size: 12px" go, each declaration ends in a semicolon, and the border added earlier
  // without an update now appears before border-collapse.
  EXPECT_EQ(p->SelfStyle(), QStringLiteral("color:red;font-size:12px;border:2px dashed #FF0000;border-collapse:collapse;"));
  // An added property that already exists replaces the old value in place, so color stays first in
  // the list when the attribute is next compared.
  p->AddCSS(QStringLiteral("color:blue"));
  EXPECT_EQ(p->ValuebyName(QStringLiteral("color")), QStringLiteral("blue"));
  // Names are matched whole: clearing border leaves border-collapse alone.
  p->ClearCSS(QStringLiteral("border"));
  EXPECT_EQ(p->SelfStyle(), QStringLiteral("color:blue;font-size:12px;border-collapse:collapse;"));
  p->ClearCSS(QStringLiteral("color"));
  p->ClearCSS(QStringLiteral("font-size"));
  p->ClearCSS(QStringLiteral("border-collapse"));
  // Removing the last declaration takes the attribute away too, so no empty style="" is written.
  EXPECT_FALSE(p->HasAttribute(QStringLiteral("style")));
  EXPECT_EQ(doc.BodyElement()->InnerHTML(), QStringLiteral("<p>x</p>"));
}

// Cells are addressed by grid position, not by their order in the row. In row 0, a fills columns 0
// and 1 and b lands in column 2, reaching down into row 1. Position (0, 1) and position (1, 2) are
// therefore covered and give null, so a caller looping over the grid must expect null cells.
TEST(HtmlDocument, TableGridWithSpans) {
  THtDocument doc;
  doc.SetInnerHTML(QStringLiteral(
      "<table><tr><td colspan=\"2\">a</td><td rowspan=\"2\">b</td></tr><tr><td>c</td><td>d</td></tr></table>"));
  auto* table = dynamic_cast<TTableElement*>(doc.BodyElement()->NodebyName(QStringLiteral("table")));
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->RowCount(), 2);
  EXPECT_EQ(table->ColCount(), 3);
  EXPECT_EQ(table->Cell(0, 0)->InnerText(), QStringLiteral("a"));
  EXPECT_EQ(table->Cell(0, 1), nullptr);  // covered by the span
  EXPECT_EQ(table->Cell(0, 2)->InnerText(), QStringLiteral("b"));
  EXPECT_EQ(table->Cell(1, 0)->InnerText(), QStringLiteral("c"));
  EXPECT_EQ(table->Cell(1, 1)->InnerText(), QStringLiteral("d"));
  EXPECT_EQ(table->Cell(1, 2), nullptr);
  EXPECT_EQ(table->Row(1)->CellAt(1), table->Cell(1, 1));
  EXPECT_EQ(table->Cell(1, 1)->ColIndex(), 1);
  EXPECT_EQ(table->Cell(0, 0)->ColSpan(), 2);
  EXPECT_EQ(table->Cell(0, 2)->RowSpan(), 2);
}

TEST(HtmlDocument, TableRowAndColumnCounts) {
  THtDocument doc;
  doc.SetInnerHTML(QStringLiteral("<table style=\"width:100%\"><tr><td>1</td><td>2</td></tr></table>"));
  auto* table = dynamic_cast<TTableElement*>(doc.BodyElement()->NodebyName(QStringLiteral("table")));
  ASSERT_NE(table, nullptr);
  // Growing adds rows with as many empty cells as the table has columns, here two rows of two.
  // Widening then adds one empty cell to each of the three rows.
  table->SetRowCount(3);
  EXPECT_EQ(table->RowCount(), 3);
  EXPECT_EQ(table->ColCount(), 2);
  table->SetColCount(3);
  EXPECT_EQ(doc.BodyElement()->InnerHTML(),
            QStringLiteral("<table style=\"width:100%\"><tr><td>1</td><td>2</td><td></td></tr><tr><td></td><td></td>"
                           "<td></td></tr><tr><td></td><td></td><td></td></tr></table>"));
  // Shrinking cuts from the right and from the bottom, so the cell holding 1 survives with its
  // content and the table keeps its own style.
  table->SetColCount(1);
  table->SetRowCount(1);
  EXPECT_EQ(doc.BodyElement()->InnerHTML(), QStringLiteral("<table style=\"width:100%\"><tr><td>1</td></tr></table>"));
}

// The source opens 5000 div elements and closes none. The tree must stay shallow enough for code
// that recurses over it, and the text beyond the cap must still be kept.
TEST(HtmlDocument, DeepNestingIsCapped) {
  QString html;
  for (int i = 0; i < 5000; ++i) html += QStringLiteral("<div>");
  html += QStringLiteral("x");
  THtDocument doc;
  doc.SetInnerHTML(html);
  TTextElement* t = doc.FirstTextElement();
  ASSERT_NE(t, nullptr);
  int depth = 0;
  // The count includes the text node itself and its ancestors up to the root, so the limit of 520
  // covers more than the div elements.
  for (TElement* e = t; e; e = e->Parent()) ++depth;
  EXPECT_LE(depth, 520);
  EXPECT_EQ(t->Text(), QStringLiteral("x"));
}

TEST(HtmlEncoder, ParsesBackToTheSameCharacters) {
  // The samples cover what parsing is most likely to change: markup characters, an already escaped
  // entity that must not be unescaped twice, a no-break space, carriage returns with and without a
  // line feed, and a character outside the 16-bit range.
  const QString samples[] = {
    QStringLiteral("plain"),
    QStringLiteral("<b>&amp;\"quoted\"</b>"),
    QStringLiteral("a") + QChar(0xA0) + QStringLiteral("b"),
    QStringLiteral("line\r\nnext\rlast"),
    QStringLiteral("\u00e9\u0416\u4e2d") + QString::fromUcs4(U"\U0001F600"),
  };
  for (const QString& s : samples) {
    for (const QString& enc : {THtmlEncoder::Encode(s), THtmlEncoder::EncodeEntities(s)}) {
      THtDocument doc;
      doc.SetInnerHTML(QStringLiteral("<body><p>") + enc + QStringLiteral("</p></body>"));
      ASSERT_NE(doc.FirstTextElement(), nullptr) << s.toStdString();
      EXPECT_EQ(doc.FirstTextElement()->Text(), s) << enc.toStdString();
    }
  }
  EXPECT_EQ(THtmlEncoder::Encode(QStringLiteral("a<b>") + QChar(0xA0)), QStringLiteral("a&lt;b&gt;&nbsp;"));
  // EncodeEntities leaves U+00E9 as it is but writes U+0416 as its decimal number, 1046.
  EXPECT_EQ(THtmlEncoder::EncodeEntities(QStringLiteral("\u00e9\u0416")), QStringLiteral("\u00e9&#1046;"));
  // A surrogate pair must become one reference for the whole code point, 0x1F600 = 128512, not one
  // for each half.
  EXPECT_EQ(THtmlEncoder::EncodeEntities(QString::fromUcs4(U"\U0001F600")), QStringLiteral("&#128512;"));
}

TEST(HtmlDocument, LeadingLineFeedsOfPreformattedTextSurviveSaveAndOpen) {
  // The parser drops one line feed after these start tags, so the writer must add one back.
  struct Case {
    const char* tag;
    QString text;  // the element's text as parsed
  };
  const Case cases[] = {
    {"pre", QStringLiteral("\nfirst line blank")},
    {"pre", QStringLiteral("\n\ntwo blank lines")},
    {"listing", QStringLiteral("\nlisting")},
    {"textarea", QStringLiteral("\na < b & c")},
    {"pre", QStringLiteral("no blank line")},
  };
  for (const auto& c : cases) {
    THtDocument doc;
    const QString tag = QLatin1String(c.tag);
    TElement* body = nullptr;
    doc.SetInnerHTML(QStringLiteral("<body></body>"));
    body = doc.BodyElement();
    // The element is built in code, so no source text exists to copy from and the writer alone
    // must supply the extra line feed. For "\nfirst line blank" the start tag has to be followed
    // by two line feeds, of which the parser drops one.
    auto e = THtDocument::CreateElement(tag);
    e->AddChild(std::make_unique<TTextElement>(c.text));
    body->AddChild(std::move(e));
    QString html = doc.InnerHTML();
    const QString first = html;
    // An error of one line feed per save would add up, so the cycle is repeated and each pass is
    // compared with the first text written as well as with the original content.
    for (int cycle = 0; cycle < 10; ++cycle) {
      THtDocument again;
      again.SetInnerHTML(html);
      const TElement* el = again.BodyElement()->FindNode(tag);
      ASSERT_NE(el, nullptr) << c.tag;
      EXPECT_EQ(el->InnerText(), c.text) << c.tag << " cycle " << cycle;
      html = again.InnerHTML();
      EXPECT_EQ(html, first) << c.tag << " cycle " << cycle;  // written twice, the same text
    }
  }
}
