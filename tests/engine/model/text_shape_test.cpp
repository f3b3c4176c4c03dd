/*
 * Pins down how shapes that hold HTML text behave: the HTML they store and write back, the plain
 * text and formats read from it, their sizes and margins, and what they hit and paint. The fixture
 * owns one canvas; tests make shapes on it, change them through setters, and check getters, the
 * text panel or a painted bitmap. The style sheet of a panel is joined from a global base sheet,
 * the canvas sheet and the colour scheme, so tests that change one of these make or restyle a
 * shape afterwards. Counters of sheet joins and layouts show where work is shared or left out.
 */
#include "engine/model/text_shape.h"

#include "engine/model/canvas.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/html/html_document.h"
#include "platform/html/html_panel.h"
#include "platform/shapes.h"
#include "platform/string_list.h"

#include "support/live_paint.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The HTML of a shape is read back as lines, each ended by CR LF, so most expected texts carry one
// break more than the text that was set.
const QString kCRLF = QStringLiteral("\r\n");

// Google Test builds a new fixture for each test, so changes to this canvas's sheet and scheme do
// not reach the next test. The global base sheet is not covered by this: a test that changes it
// has to put it back.
struct TTextShapeFixture : ::testing::Test {
  std::unique_ptr<TVEKCanvas> canvas = std::make_unique<TVEKCanvas>(nullptr);
  TTextShapeFixture() { canvas->SetSize(600, 400); }

  template <typename T = TVEKShape>
  T* Make(float x, float y, float w, float h) {
    // The shape is handed its canvas here and is not deleted by the tests; the pointer is for use
    // only while that canvas lives.
    auto* s = new T(canvas.get());
    s->SetBounds(x, y, w, h);
    return s;
  }

  // Paints the canvas as the live view does, into a bitmap of the canvas size on white.
  std::unique_ptr<TBitmap> PaintLive() { return zbtest::PaintLive(*canvas, 0xFFFFFFFF); }
};

// Pixels of the rectangle whose colour is mostly red.
int RedPixels(const TBitmap& b, const TRectF& r) {
  // The edges are cut to whole pixels, with right and bottom exclusive. Parts of the rectangle
  // outside the bitmap are skipped, so a panel that overflows the canvas can be passed as it is.
  int n = 0;
  for (int y = int(r.Top); y < int(r.Bottom); ++y)
    for (int x = int(r.Left); x < int(r.Right); ++x) {
      if (x < 0 || y < 0 || x >= b.Width() || y >= b.Height()) continue;
      const TAlphaColor c = b.Pixel(x, y);
      // The limits decide which smoothed glyph edges count: pure red covering 60% of a white pixel
      // leaves green and blue at 102 and counts, while half coverage leaves them near 128 and does
      // not.
      if (RedOf(c) > 150 && GreenOf(c) < 110 && BlueOf(c) < 110) ++n;
    }
  return n;
}

// A format with its fields unset, so that a test sets only what it wants applied and SetTextFormat
// leaves the rest of the text's look alone.
TVEKTextFormat Format() {
  TVEKTextFormat f;
  ClearTextFormat(f);
  return f;
}

}  // namespace

// ---- HTML and the default paragraph ----

TEST_F(TTextShapeFixture, NewShape_Should_HoldTheCentredDefaultParagraph) {
  TVEKShape* s = Make(10, 10, 200, 100);
  const QString centred = QStringLiteral("<body><p style=\"text-align:center\">&nbsp;</p></body>") + kCRLF;
  EXPECT_EQ(s->HTML(), centred);
  // The no-break space counts as blank in the plain text, while the raw form still shows it as
  // U+00A0.
  EXPECT_EQ(s->PlainText(), QString());
  EXPECT_EQ(s->GetPlainTextRaw(0, true), QString(QChar(0x00A0)));

  // A real text goes in first, so that the empty one set next has something to replace: it must
  // bring back the default paragraph, not leave an empty body.
  s->SetHTML(QStringLiteral("<body><p>x</p></body>"));
  s->SetHTML(QString());
  EXPECT_EQ(s->HTML(), centred);

  // With auto size on, the default paragraph is no longer centred. The shape takes it up when the
  // empty text is set again.
  s->SetAutoSize(true);
  s->SetHTML(QString());
  EXPECT_EQ(s->HTML(), QStringLiteral("<body><p>&nbsp;</p></body>") + kCRLF);
  EXPECT_EQ(s->DefaultHTML(QStringLiteral("<b>A</b>")), QStringLiteral("<body><p><b>A</b></p></body>"));
}

TEST_F(TTextShapeFixture, GetHTML_Should_ReturnTheTextLastSetNotTheTreeWrittenBack) {
  TVEKShape* s = Make(10, 10, 200, 100);
  s->SetHTML(QStringLiteral("<BODY>\r\n<P CLASS=x>a &amp; b\r\n</BODY>"));
  EXPECT_EQ(s->HTML(), QStringLiteral("<BODY>\r\n<P CLASS=x>a &amp; b\r\n</BODY>\r\n"));
  // The body, unlike HTML(), is written from the parsed tree: tag and attribute names in lower
  // case, the value quoted, and the paragraph closed although the source never closes it.
  EXPECT_EQ(s->BodyHTML(), QStringLiteral("\r\n<p class=\"x\">a &amp; b\r\n</p>"));
  EXPECT_EQ(s->PlainText(), QStringLiteral("a & b"));
}

TEST_F(TTextShapeFixture, TextBaseCSS_Should_StandInFrontOfTheCanvasAndSchemeRules) {
  EXPECT_EQ(BuiltInTextBaseCSS(), QStringLiteral("body {\r\n  font-family: Arial,sans-serif;\r\n  font-size: 36px;\r\n"
                                                 "  margin: 0;\r\n  padding: 0;\r\n}\r\n"));
  EXPECT_EQ(TextBaseCSS(), BuiltInTextBaseCSS());
  canvas->ColorScheme()->BodyColor = 0xFF00FF00;
  TVEKShape* s = Make(10, 10, 200, 100);
  // The order matters: between CSS rules of equal weight the later one wins, so the canvas sheet
  // overrides the base and the scheme overrides both.
  const QString expected = BuiltInTextBaseCSS() + canvas->CSS()->Text() + canvas->ColorScheme()->AddOnCSS();
  TStringList lines;
  lines.SetText(expected);
  EXPECT_TRUE(s->HtPanel()->Styles().Equals(lines));

  // The editor empties it; shapes made or restyled afterwards take that up.
  SetTextBaseCSS(QString());
  TVEKShape* later = Make(10, 10, 200, 100);
  s->StyleChanged(canvas->ColorScheme());
  // The built-in sheet goes back before the panels are looked at. The checks below therefore also
  // show that each shape kept the sheet that was valid when it was made or restyled. Later tests
  // rely on the global being restored too.
  SetTextBaseCSS(BuiltInTextBaseCSS());
  lines.SetText(canvas->CSS()->Text() + canvas->ColorScheme()->AddOnCSS());
  EXPECT_TRUE(later->HtPanel()->Styles().Equals(lines));
  EXPECT_TRUE(s->HtPanel()->Styles().Equals(lines));
}

// Every text value of the scheme reaches the sheets of shapes made or restyled after it changed, while
// shapes made under an unchanged scheme share the sheet joined once.
TEST_F(TTextShapeFixture, PanelSheet_Should_FollowEverySchemeTextValueAndBeJoinedOnceWhileNoneChanges) {
  TVEKCanvasColorScheme& scheme = *canvas->ColorScheme();
  // Joins the expected sheet anew from the current values on each call, independently of the join
  // the shapes share, and compares it line by line with the panel's.
  const auto expectSheet = [this](const THtPanel& panel, const char* name) {
    TStringList lines;
    lines.SetText(TextBaseCSS() + canvas->CSS()->Text() + canvas->ColorScheme()->AddOnCSS());
    EXPECT_TRUE(panel.Styles().Equals(lines)) << name;
  };
  struct Case {
    const char* name;
    std::function<void(TVEKCanvasColorScheme&)> change;
  };
  // No row is undone, so the changes add up. "body font again" thus changes a font that already
  // differs from the default, and the canvas row alters the sheet while the scheme stays the same.
  const Case cases[] = {
      {"body font", [](TVEKCanvasColorScheme& c) { c.BodyFont = QStringLiteral("Verdana"); }},
      {"heading font", [](TVEKCanvasColorScheme& c) { c.HeadingFont = QStringLiteral("Georgia"); }},
      {"body size", [](TVEKCanvasColorScheme& c) { c.BodySize = 20; }},
      {"heading size", [](TVEKCanvasColorScheme& c) { c.HeadingSize = 30; }},
      {"body weight", [](TVEKCanvasColorScheme& c) { c.BodyWeight = 1; }},
      {"heading weight", [](TVEKCanvasColorScheme& c) { c.HeadingWeight = 1; }},
      {"body colour", [](TVEKCanvasColorScheme& c) { c.BodyColor = 0xFF112233; }},
      {"heading colour", [](TVEKCanvasColorScheme& c) { c.HeadingColor = 0xFF445566; }},
      {"body capitals", [](TVEKCanvasColorScheme& c) { c.BodyUppercase = true; }},
      {"heading capitals", [](TVEKCanvasColorScheme& c) { c.HeadingUppercase = true; }},
      {"body font again", [](TVEKCanvasColorScheme& c) { c.BodyFont = QStringLiteral("Tahoma"); }},
      {"canvas CSS", [this](TVEKCanvasColorScheme&) { canvas->CSS()->Add(QStringLiteral("p { color: red }")); }},
  };
  // This one shape goes through every change by restyling, while a new shape is made for each row,
  // so both ways of getting a sheet are checked.
  TVEKShape* restyled = Make(10, 10, 200, 100);
  for (const Case& c : cases) {
    c.change(scheme);
    TVEKShape* made = Make(10, 10, 200, 100);
    expectSheet(*made->HtPanel(), c.name);
    restyled->StyleChanged(&scheme);
    expectSheet(*restyled->HtPanel(), c.name);
  }

  // The last change has already been joined by the loop above, so fifty new shapes, each restyled
  // as well, must not add a single join.
  const uint64_t joins = TVEKTextShape::PanelSheetJoinCount();
  for (int i = 0; i < 50; ++i) Make(10, 10, 200, 100)->StyleChanged(&scheme);
  EXPECT_EQ(TVEKTextShape::PanelSheetJoinCount(), joins);
  expectSheet(*Make(10, 10, 200, 100)->HtPanel(), "unchanged");
}

// ---- Plain text ----

TEST_F(TTextShapeFixture, GetPlainText_Should_SeparateBlocksAndCellsAndBreaks) {
  struct Case {
    const char* html;
    const char* plain;
    const char* raw;
  };
  // Blocks, cells and line breaks become one blank in the plain text and CR LF in the raw one. The
  // literal with the no-break space is split before its b, which would otherwise be read as
  // another hex digit of the escape.
  const Case cases[] = {
      {"<body><p>a</p><p>b</p></body>", "a b", "a\r\nb"},
      {"<body><p>a<br>b</p></body>", "a b", "a\r\nb"},
      {"<body><p>a&nbsp;b</p></body>", "a b", "a\xC2\xA0" "b"},
      {"<body><ul><li>one</li><li>two</li></ul></body>", "one two", "one\r\ntwo"},
      {"<body><table><tr><td>1</td><td>2</td></tr></table></body>", "1 2", "1\r\n2"},
      {"<body><p>  x <b>y</b>z </p></body>", "x yz", "x yz"},
      {"<body></body>", "", ""},
  };
  TVEKShape* s = Make(10, 10, 300, 100);
  for (const Case& c : cases) {
    s->SetHTML(QString::fromUtf8(c.html));
    EXPECT_EQ(s->GetPlainText(0), QString::fromUtf8(c.plain)) << c.html;
    EXPECT_EQ(s->GetPlainTextRaw(0, true), QString::fromUtf8(c.raw)) << c.html;
  }
}

TEST_F(TTextShapeFixture, GetPlainText_Should_StopAfterTheElementThatPassesMaxlenWithoutCutting) {
  TVEKShape* s = Make(10, 10, 300, 100);
  const QString eighty(80, QLatin1Char('x'));
  s->SetHTML(QStringLiteral("<body><p>") + eighty + QStringLiteral("</p></body>"));
  // The limit is looked at between texts, not inside one: a single run of 80 characters comes back
  // whole although 50 were asked for.
  EXPECT_EQ(s->GetPlainText(50), eighty);
  EXPECT_EQ(s->PlainText(), eighty);

  const QString thirty(30, QLatin1Char('y'));
  // One arg call replaces every %1. After the first paragraph 30 characters are below the limit of
  // 50, so the second is added; that makes 61 with the blank, and the third is left out.
  s->SetHTML(QStringLiteral("<body><p>%1</p><p>%1</p><p>%1</p></body>").arg(thirty));
  EXPECT_EQ(s->GetPlainText(50), thirty + QLatin1Char(' ') + thirty);
  // A limit of 0 means none: three times 30 characters and two blanks between them.
  EXPECT_EQ(s->GetPlainText(0).size(), 3 * 30 + 2);
}

TEST_F(TTextShapeFixture, SetPlainText_Should_FillTheFirstTextAndDropEverythingAfterIt) {
  TVEKShape* s = Make(10, 10, 300, 100);
  s->SetHTML(QStringLiteral("<body><p style=\"color:#FF0000\"><b>x</b> y</p><p>z</p></body>"));
  s->SetPlainText(QStringLiteral("a<b>&"));
  // The first text is the x inside the bold element, so the new text takes on both the bold and
  // the paragraph's colour. The rest of the same paragraph goes as well as the second one, and
  // markup characters are encoded.
  EXPECT_EQ(s->HTML(), QStringLiteral("<body><p style=\"color:#FF0000\"><b>a&lt;b&gt;&amp;</b></p></body>") + kCRLF);
  EXPECT_EQ(s->GetPlainText(0), QStringLiteral("a<b>&"));
  // The cache is the callers' to refresh.
  EXPECT_EQ(s->PlainText(), QStringLiteral("x y z"));

  // An empty text is written as a no-break space, so the paragraph still holds a text.
  s->SetPlainText(QString());
  EXPECT_EQ(s->GetPlainTextRaw(0, true), QString(QChar(0x00A0)));
}

TEST_F(TTextShapeFixture, SetPlainText_Should_PutTheTextIntoAnEmptyParagraph) {
  TVEKShape* s = Make(10, 10, 300, 100);
  // Neither paragraph holds a text to replace. The first one receives it and keeps its style, and
  // the empty one behind it is dropped like any later content.
  s->SetHTML(QStringLiteral("<body><p style=\"color:#FF0000\"></p><p></p></body>"));
  s->SetPlainText(QStringLiteral("7"));
  EXPECT_EQ(s->HTML(), QStringLiteral("<body><p style=\"color:#FF0000\">7</p></body>") + kCRLF);
}

TEST_F(TTextShapeFixture, PlainTextMode_Should_EncodeTheTextItWritesAsHtml) {
  auto* s = Make<TVEKText>(10, 10, 300, 100);
  // With HTML off, the text's angle brackets are characters to show, not tags, and must come out
  // encoded.
  s->SetIsHTML(false);
  s->SetPlainText(QStringLiteral("<i>a</i> & b"));
  TVEKTextFormat f = Format();
  f.bold = 1;
  f.FontSize = 20;
  s->SetTextFormat(f);
  // The format sets only bold and size, yet the paragraph is written with a full style: alignment,
  // font and colour are filled in as well.
  EXPECT_EQ(s->HTML(), QStringLiteral("<body><p style=\"text-align:center;font-family:Arial;font-size:20px;"
                                      "color:#000000;\"><b>&lt;i&gt;a&lt;/i&gt; &amp; b</b></p></body>") +
                           kCRLF);
  EXPECT_EQ(s->PlainText(), QStringLiteral("<i>a</i> & b"));
  TVEKTextFormat read;
  s->GetTextFormat(read);
  EXPECT_EQ(read.bold, 1);
  EXPECT_EQ(read.FontSize, 20);
  EXPECT_EQ(read.LineStyle, QStringLiteral("html/body/p"));

  // An empty plain text keeps its line and a text for the next SetPlainText.
  s->SetPlainText(QStringLiteral(" "));
  s->SetTextFormat(f);
  // Formatting a blank text must not leave a paragraph without a place for text. The new text has
  // to arrive there and still read back with size 20.
  s->SetPlainText(QStringLiteral("1"));
  EXPECT_EQ(s->GetPlainText(0), QStringLiteral("1"));
  s->GetTextFormat(read);
  EXPECT_EQ(read.FontSize, 20);
}

// ---- Reading formats ----

TEST_F(TTextShapeFixture, GetPlainTextFormat_Should_FallBackWithoutText) {
  TVEKShape* s = Make(10, 10, 300, 100);
  s->SetHTML(QStringLiteral("<body><p></p></body>"));
  TVEKTextFormat f;
  s->GetPlainTextFormat(f);
  // Without a text these are fixed values, not those of the sheet, whose body size is 36. Bold
  // stays at -1, neither on nor off.
  EXPECT_EQ(f.FontSize, 32);
  EXPECT_EQ(f.FontName, QStringLiteral("Arial"));
  EXPECT_EQ(f.Color, Int64(0xFF000000u));
  EXPECT_EQ(f.LineStyle, QStringLiteral("p"));
  EXPECT_EQ(f.Align, 1);
  EXPECT_EQ(f.bold, -1);

  s->SetHTML(QStringLiteral("<body><h2 style=\"text-align:right\"><i style=\"color:#0000FF\">x</i></h2></body>"));
  s->GetPlainTextFormat(f);
  // Only the first family is given here, while GetTextFormat returns the whole list,
  // "Arial,sans-serif".
  EXPECT_EQ(f.FontName, QStringLiteral("Arial"));
  // Colours are held in 64 bits, as 0xFF0000FF is beyond the signed 32-bit range and has to stay
  // positive.
  EXPECT_EQ(f.Color, Int64(0xFF0000FFu));
  EXPECT_EQ(f.italic, 1);
  EXPECT_EQ(f.bold, 1);  // headings are bold
  EXPECT_EQ(f.LineStyle, QStringLiteral("html/body/h2"));
  EXPECT_EQ(f.Align, 2);
}

TEST_F(TTextShapeFixture, GetTextFormat_Should_TakeEachFieldFromTheFirstBlockOrTextThatSuppliesIt) {
  TVEKShape* s = Make(10, 10, 300, 100);
  s->SetHTML(QStringLiteral("<body><div><h3 style=\"text-align:end\"><span style=\"font-size:20px\">a</span></h3>"
                            "<p style=\"text-align:justify\"><b>b</b></p></div></body>"));
  TVEKTextFormat f;
  s->GetTextFormat(f);
  // This reader gives the bare tag, where GetPlainTextFormat gives the path from html down to the
  // block.
  EXPECT_EQ(f.LineStyle, QStringLiteral("h3"));
  EXPECT_EQ(f.Align, 3);  // the heading's end alignment leaves it to the paragraph
  EXPECT_EQ(f.FontName, QStringLiteral("Arial,sans-serif"));
  EXPECT_EQ(f.FontSize, 20);
  EXPECT_EQ(f.bold, 1);  // from the heading's text
  // Zero, not -1: a text was found and it is not italic.
  EXPECT_EQ(f.italic, 0);
  EXPECT_EQ(f.Color, Int64(0xFF000000u));
}

// ---- Applying formats ----

TEST_F(TTextShapeFixture, SetTextFormat_Should_RewriteTheBody) {
  struct Case {
    const char* name;
    const char* html;
    TVEKTextFormat format;
    const char* expected;
  };
  TVEKTextFormat bold = Format();
  bold.bold = 1;
  TVEKTextFormat none = Format();
  TVEKTextFormat h1 = Format();
  h1.LineStyle = QStringLiteral("h1");
  TVEKTextFormat ol = Format();
  ol.LineStyle = QStringLiteral("ol");
  TVEKTextFormat clear = Format();
  // Clearing also removes the paragraph's own styles that the format leaves unset. In the row
  // using it, right alignment and red go and only the new 20px stays.
  clear.ClearInline = true;
  clear.FontSize = 20;
  TVEKTextFormat looks = Format();
  looks.Align = 2;
  looks.FontName = QStringLiteral("Segoe UI,Arial");
  // The alpha of 80 does not reach the style; the row expects plain #FF0000.
  looks.Color = Int64(0x80FF0000u);
  TVEKTextFormat italic = Format();
  // Zero is an order to take italic away, unlike the unset state. It removes em as well as i.
  italic.italic = 0;
  TVEKTextFormat path = Format();
  // This is the form in which GetPlainTextFormat returns a line style, so a format read that way
  // can be applied directly.
  path.LineStyle = QStringLiteral("html/body/p");
  TVEKTextFormat junk = Format();
  // Written out as it stands, this would put an onclick attribute into the paragraph. It has to be
  // ignored, leaving the h2 as it was.
  junk.LineStyle = QStringLiteral("p onclick=x");
  // A value set for the whole text replaces the inner ones of its kind, as with the inner b or the
  // span's colour, and other inner formats stay. Text blocks keep only alignment, font, size and
  // colour, written in that order: margin:4px disappears. Containers such as the table keep their
  // style attribute, and the tbody comes from HTML parsing.
  const Case cases[] = {
      {"bold wraps the whole content in one b", "<body><p><b>One</b> two</p></body>", bold,
       "<body><p><b>One two</b></p></body>"},
      {"unset bold keeps the inner b", "<body><p><b>One</b> two</p></body>", none,
       "<body><p><b>One</b> two</p></body>"},
      {"a heading replaces each item and the list goes", "<body><ul><li>a</li><li>b</li></ul></body>", h1,
       "<body><h1>a</h1><h1>b</h1></body>"},
      {"paragraphs become items of one list", "<body><p>a</p><h2>b</h2></body>", ol,
       "<body><ol><li>a</li><li>b</li></ol></body>"},
      {"a list turned into another holds no item in an item", "<body><ul><li>a</li><li>b</li></ul></body>", ol,
       "<body><ol><li>a</li><li>b</li></ol></body>"},
      {"clearing removes inline formats and unset own styles",
       "<body><p style=\"text-align:right;color:#FF0000\"><span style=\"color:#00FF00\">g</span> <i>i</i> <u>u</u> "
       "<b>b</b></p></body>",
       clear, "<body><p style=\"font-size:20px;\">g i u b</p></body>"},
      {"own styles stay for what the format leaves unset",
       "<body><p style=\"text-align:right;color:#FF0000;margin:4px\">x<span style=\"font-size:10px;color:#00FF00\">y"
       "</span></p></body>",
       none,
       "<body><p style=\"text-align:right;color:#FF0000;\">x<span style=\"font-size:10px;color:#00FF00;\">y</span>"
       "</p></body>"},
      {"alignment, quoted font list and colour without alpha",
       "<body><p style=\"font-size:12px\">x<span style=\"color:#00FF00;font-size:9px\">y</span></p></body>", looks,
       "<body><p style=\"text-align:right;font-family:'Segoe UI',Arial;font-size:12px;color:#FF0000;\">x"
       "<span style=\"font-size:9px;\">y</span></p></body>"},
      {"line breaks, links, pictures and emphasis stay",
       "<body><p>a<br>b <a href=\"x.html\" target=\"_blank\"><b>c</b></a> <img src=\"p.png\" alt=\"&quot;\"> "
       "<em>d</em></p></body>",
       bold,
       "<body><p><b>a<br>b <a href=\"x.html\" target=\"_blank\">c</a> <img src=\"p.png\" alt=\"&quot;\"> "
       "<em>d</em></b></p></body>"},
      {"emphasis goes as italic does", "<body><p><em>d</em><i>e</i></p></body>", italic,
       "<body><p>de</p></body>"},
      {"containers keep their style and spans", "<body><table style=\"width:50%\"><tr><td colspan=\"2\" class=\"c\">"
       "x</td></tr></table></body>",
       none,
       "<body><table style=\"width:50%\"><tbody><tr><td colspan=\"2\">x</td></tr></tbody></table></body>"},
      {"a paragraph path as line style is its last tag", "<body><h2>a</h2></body>", path, "<body><p>a</p></body>"},
      {"a line style that is no tag is none", "<body><h2>a</h2></body>", junk, "<body><h2>a</h2></body>"},
      {"text is written as text", "<body><p>1 &lt; 2 &amp;&amp; 3</p></body>", none,
       "<body><p>1 &lt; 2 &amp;&amp; 3</p></body>"},
  };
  TVEKShape* s = Make(10, 10, 300, 200);
  for (const Case& c : cases) {
    // One shape serves all rows, so the HTML is set afresh before each format; nothing of the
    // previous row may show up in the result.
    s->SetHTML(QString::fromUtf8(c.html));
    s->SetTextFormat(c.format);
    EXPECT_EQ(s->HTML(), QString::fromUtf8(c.expected) + kCRLF) << c.name;
  }
}

TEST_F(TTextShapeFixture, SetTextFormat_Should_FallBackToTheEncodedBodyText) {
  TVEKShape* s = Make(10, 10, 300, 200);
  // The body has no block and no words. The empty span is dropped and the blanks on either side of
  // it remain, which makes two in the result.
  s->SetHTML(QStringLiteral("<body> <span></span> </body>"));
  s->SetTextFormat(Format());
  EXPECT_EQ(s->HTML(), QStringLiteral("<body>  </body>") + kCRLF);
}

TEST_F(TTextShapeFixture, CopyFrom_Should_TakeTheTextColourOrTheWholeFormat) {
  TVEKShape* source = Make(10, 10, 300, 100);
  source->SetHTML(QStringLiteral("<body><h2 style=\"color:#FF0000;font-size:20px\">s</h2></body>"));
  TVEKShape* target = Make(10, 150, 300, 100);
  target->SetHTML(QStringLiteral("<body><p>t</p></body>"));

  // Only the colour crosses over. The target stays a paragraph and takes neither the size nor the
  // heading.
  target->CopyFrom(source, {TCopyAttribute::CopyTextColor});
  EXPECT_EQ(target->HTML(), QStringLiteral("<body><p style=\"color:#FF0000;\">t</p></body>") + kCRLF);

  // The whole format is read from the source with its effective values. The font list comes from
  // the base sheet, and the b appears because heading text reads as bold.
  target->CopyFrom(source, {TCopyAttribute::CopyTextFormat});
  EXPECT_EQ(target->HTML(), QStringLiteral("<body><h2 style=\"font-family:Arial,sans-serif;font-size:20px;color:#FF0000;\">"
                                           "<b>t</b></h2></body>") +
                                kCRLF);

  // Neither text attribute: the text stays as it was.
  target->SetHTML(QStringLiteral("<body><p>t</p></body>"));
  target->CopyFrom(source, {TCopyAttribute::CopyStroke, TCopyAttribute::CopyFill});
  EXPECT_EQ(target->HTML(), QStringLiteral("<body><p>t</p></body>") + kCRLF);
}

// ---- Layout, sizes and margins ----

TEST_F(TTextShapeFixture, AutoSize_Should_KeepTheHeightAtTheLaidOutTextPlusTheBorder) {
  auto* s = Make<TVEKText>(20, 20, 300, 50);
  s->Stroke()->SetKind(TBrushKind::Solid);
  s->Stroke()->SetThickness(3);
  // Margins and bottom alignment are set before auto size so that the checks can see it reset
  // both.
  s->SetMargins(TRectF(8, 0, 8, 0));
  s->SetVAlign(TVEKTextShape::TVerticalAlign::vaBottom);
  s->SetAutoSize(true);
  EXPECT_EQ(s->VAlign(), TVEKTextShape::TVerticalAlign::vaTop);
  EXPECT_EQ(s->Margins(), TRectF());

  Single last = 0;
  for (const char* html : {"<body><p>one</p></body>", "<body><p>one</p><p>two</p></body>",
                           "<body><p>one</p><p>two</p><p>three</p></body>"}) {
    s->SetHTML(QString::fromLatin1(html));
    const THtPanel* panel = s->HtPanel();
    EXPECT_GT(panel->Height(), last + 30) << html;  // a 36px line more each time
    last = panel->Height();
    // The border of 3 is added above and below the panel, hence 6. The panel itself starts at (3,
    // 3), inside the border.
    EXPECT_FLOAT_EQ(s->Height(), panel->Height() + 6) << html;
    EXPECT_EQ(panel->Position(), TPointF(3, 3)) << html;
    EXPECT_FLOAT_EQ(panel->Width(), 300 - 6) << html;
  }
  // A height set from outside goes back to the text's.
  s->SetHeight(400);
  EXPECT_FLOAT_EQ(s->Height(), s->HtPanel()->Height() + 6);
  // Only a new left or right margin counts.
  s->SetMargins(TRectF(0, 25, 0, 25));
  EXPECT_EQ(s->Margins(), TRectF());
  s->SetMargins(TRectF(4, 25, 4, 25));
  // Once left or right differs, the whole rectangle is taken, including the 25 above and below
  // that the previous call could not set.
  EXPECT_EQ(s->Margins(), TRectF(4, 25, 4, 25));
  // Both borders take 6 and both margins 8, so 286 remain for the text.
  EXPECT_FLOAT_EQ(s->HtPanel()->Width(), 300 - 6 - 8);
}

TEST_F(TTextShapeFixture, Layout_Should_PlaceThePanelByVerticalAlignment) {
  TVEKShape* s = Make(0, 0, 300, 200);
  s->Stroke()->SetKind(TBrushKind::Solid);
  s->Stroke()->SetThickness(2);
  s->SetHTML(QStringLiteral("<body><p>x</p></body>"));
  const THtPanel* panel = s->HtPanel();
  const Single ph = panel->Height();
  ASSERT_GT(ph, 30);
  // The side margins of 18 are half the base sheet's size of 36. Two borders of 2 and two margins
  // leave 260 for the panel.
  EXPECT_FLOAT_EQ(panel->Width(), 300 - 4 - 18 - 18);
  // The middle position is worked out from the full height, whereas the bottom and top positions
  // below keep clear of the border of 2.
  EXPECT_EQ(panel->Position(), TPointF(2 + 18, (200 - ph) / 2));
  s->SetVAlign(TVEKTextShape::TVerticalAlign::vaBottom);
  EXPECT_EQ(panel->Position(), TPointF(2 + 18, 200 - ph - 2));
  s->SetVAlign(TVEKTextShape::TVerticalAlign::vaTop);
  EXPECT_EQ(panel->Position(), TPointF(2 + 18, 2));
  // A resize places the panel too, and a height below the minimum becomes the minimum.
  s->SetVAlign(TVEKTextShape::TVerticalAlign::vaMiddle);
  s->SetSize(200, 1);
  // The smallest height is both borders plus 5, here 9. The text is over 30 high, so the centred
  // panel starts above the shape at a negative Y.
  EXPECT_FLOAT_EQ(s->Height(), 2 * 2 + 5);
  EXPECT_FLOAT_EQ(panel->Width(), 200 - 4 - 36);
  EXPECT_FLOAT_EQ(panel->Position().Y, (9 - ph) / 2);
}

TEST_F(TTextShapeFixture, MinWidth_Should_LeaveRoomForTextOnly) {
  TVEKShape* s = Make(0, 0, 300, 200);
  s->Stroke()->SetKind(TBrushKind::Solid);
  s->Stroke()->SetThickness(4);
  // The new shape's no-break space is not text, so the bound is 9; a single letter raises it to
  // 18.
  EXPECT_FLOAT_EQ(s->MinWidth(), 1 + 2 * 4);
  s->SetHTML(QStringLiteral("<body><p>x</p></body>"));
  EXPECT_FLOAT_EQ(s->MinWidth(), 2 * 4 + 10);
  s->SetWidth(3);
  EXPECT_FLOAT_EQ(s->Width(), 18);
}

TEST_F(TTextShapeFixture, NewWidth_Should_StopAtTheMinimumOfTextOrShapeAroundBothBounds) {
  // Without text the path shape's minimum (1 + 2 x border), with text 2 x border + 10: widths on either
  // side of each bound, with and without a border.
  struct Case {
    float border;
    bool text;
    float requested, expected;
  };
  // Each bound is tried from below, at and above. For example, border 4 with text gives 2 x 4 + 10
  // = 18, so 17.5 is raised to 18 while 40 stays.
  const Case cases[] = {
      {0, false, 0.5f, 1}, {0, false, 5, 5},   {0, false, 11, 11},  {0, true, 0.5f, 10}, {0, true, 9.5f, 10},
      {0, true, 10, 10},   {0, true, 12, 12},  {4, false, 3, 9},    {4, false, 9, 9},    {4, false, 12, 12},
      {4, true, 3, 18},    {4, true, 17.5f, 18}, {4, true, 18, 18}, {4, true, 40, 40},
  };
  for (const Case& c : cases) {
    TVEKShape* s = Make(0, 0, 300, 200);
    if (c.border > 0) {
      s->Stroke()->SetKind(TBrushKind::Solid);
      s->Stroke()->SetThickness(c.border);
    }
    // A lone no-break space stands for the shape without text, as it counts as blank.
    s->SetHTML(c.text ? QStringLiteral("<body><p>x</p></body>") : QStringLiteral("<body><p>&nbsp;</p></body>"));
    s->SetWidth(c.requested);
    EXPECT_FLOAT_EQ(s->Width(), c.expected) << c.border << " " << c.text << " " << c.requested;
  }
}

TEST_F(TTextShapeFixture, StyleChanged_Should_TakeUpEveryChangeOfTheCanvasSheet) {
  TVEKShape* a = Make(10, 10, 200, 100);
  TVEKShape* b = Make(10, 10, 200, 100);
  TStringList lines;
  // Rebuilds the shared list from the current sheets on every call, so it has to be called after
  // the change being checked.
  const auto expected = [&]() -> const TStringList& {
    lines.SetText(TextBaseCSS() + canvas->CSS()->Text() + canvas->ColorScheme()->AddOnCSS());
    return lines;
  };
  const QString original = canvas->CSS()->Text();
  // The original sheet comes last, so that going back to lines used earlier is taken up just like
  // a new sheet.
  for (const QString& css : {QStringLiteral("p { color: red }"), QStringLiteral("p { color: blue }\r\nb { x: y }"), original}) {
    canvas->CSS()->SetText(css);
    a->StyleChanged(canvas->ColorScheme());
    EXPECT_TRUE(a->HtPanel()->Styles().Equals(expected())) << css.toStdString();
    // The second shape restyled with the same sheet, and one made now, have the same lines.
    b->StyleChanged(canvas->ColorScheme());
    EXPECT_TRUE(b->HtPanel()->Styles().Equals(expected())) << css.toStdString();
    EXPECT_TRUE(Make(0, 0, 50, 50)->HtPanel()->Styles().Equals(expected())) << css.toStdString();
    // The document holds the same lines joined by CR LF, without a break after the last.
    EXPECT_EQ(a->HtPanel()->Doc().StyleSheet(), a->HtPanel()->Styles().ToStringList().join(kCRLF));
  }
}

// The sheet is joined again for a canvas sheet changed in place, by any change of its lines.
TEST_F(TTextShapeFixture, PanelStyles_Should_FollowTheCanvasSheetEditedInPlace) {
  struct Case {
    const char* name;
    std::function<void(TStringList&)> edit;
  };
  const Case cases[] = {
      {"line replaced", [](TStringList& l) { l.SetStrings(0, QStringLiteral("p { color: green }")); }},
      {"line added", [](TStringList& l) { l.Add(QStringLiteral("i { color: gray }")); }},
      {"line deleted", [](TStringList& l) { l.Delete(0); }},
      {"lines exchanged", [](TStringList& l) { l.Exchange(0, 1); }},
  };
  const QString original = canvas->CSS()->Text();
  for (const Case& c : cases) {
    // Each edit starts from the same two lines, so that there is one to delete and a pair to
    // exchange.
    canvas->CSS()->SetText(QStringLiteral("p { color: red }\r\nb { color: blue }"));
    // Made before the edit, this shape starts with the old sheet and has to pick up the new one
    // when restyled.
    TVEKShape* before = Make(0, 0, 50, 50);
    c.edit(*canvas->CSS());
    TStringList expected;
    expected.SetText(TextBaseCSS() + canvas->CSS()->Text() + canvas->ColorScheme()->AddOnCSS());
    EXPECT_TRUE(Make(0, 0, 50, 50)->HtPanel()->Styles().Equals(expected)) << c.name;
    before->StyleChanged(canvas->ColorScheme());
    EXPECT_TRUE(before->HtPanel()->Styles().Equals(expected)) << c.name;
  }
  canvas->CSS()->SetText(original);
}

TEST_F(TTextShapeFixture, ShapeMargins_Should_BeHalfTheSchemeBodySize) {
  struct Case {
    Integer body;
    Single margin;
  };
  // Halves are cut to whole numbers: 25 gives 12 and 1 gives 0. With -1 the margin is 18, half of
  // the base sheet's 36.
  const Case cases[] = {{-1, 18}, {25, 12}, {40, 20}, {1, 0}};
  for (const Case& c : cases) {
    canvas->ColorScheme()->BodySize = c.body;
    TVEKShape* s = Make(0, 0, 100, 100);
    EXPECT_EQ(s->Margins(), TRectF(c.margin, 0, c.margin, 0)) << c.body;
    // A text box starts without margins whatever the scheme's size.
    auto* text = Make<TVEKText>(0, 0, 100, 100);
    EXPECT_EQ(text->Margins(), TRectF()) << c.body;
  }
  // Without a canvas there is no scheme to ask, and the margin is the same 18 as for -1.
  TVEKShape loose(nullptr);
  EXPECT_EQ(loose.Margins(), TRectF(18, 0, 18, 0));
}

TEST_F(TTextShapeFixture, TextBox_Should_StartAtTheTopWithoutStoredFill) {
  auto* t = Make<TVEKText>(0, 0, 100, 100);
  EXPECT_EQ(t->VAlign(), TVEKTextShape::TVerticalAlign::vaTop);
  EXPECT_FALSE(t->Fill()->IsStored());
  EXPECT_FALSE(t->CanEditFill(false));
  // The ordinary shape differs from the text box in both respects: its text starts in the middle
  // and its fill is stored.
  TVEKShape* s = Make(0, 0, 100, 100);
  EXPECT_EQ(s->VAlign(), TVEKTextShape::TVerticalAlign::vaMiddle);
  EXPECT_TRUE(s->Fill()->IsStored());
  EXPECT_FALSE(s->CanEditShape());
  // Editing depends on the kind of outline set at the moment: a path allows it, and replacing the
  // path by an ellipse takes it away again.
  s->SetShape(new TPath());
  EXPECT_TRUE(s->CanEditShape());
  s->SetShape(new TEllipse());
  EXPECT_FALSE(s->CanEditShape());
}

// ---- Hit testing and painting ----

TEST_F(TTextShapeFixture, HitTest_Should_IncludeOverflowingTextButPointInTextNot) {
  // The box is only 20 high, so its three lines run out below it.
  auto* s = Make<TVEKText>(50, 50, 100, 20);
  s->Stroke()->SetKind(TBrushKind::Solid);
  s->Stroke()->SetThickness(1);
  s->SetHTML(QStringLiteral("<body><p>one</p><p>two</p><p>three</p></body>"));
  const TRectF panel = s->HtPanel()->BoundsRect();
  ASSERT_GT(panel.Bottom, 60);
  // Local points count from the shape's corner: (50, 50) is below the box but inside the panel, so
  // it hits the object and not the text area. (50, 10) is within the box and hits both.
  EXPECT_TRUE(s->PointInObjectLocal(50, 50));
  EXPECT_FALSE(s->PointInTextLocal(50, 50));
  EXPECT_TRUE(s->PointInTextLocal(50, 10));
  EXPECT_FALSE(s->PointInObjectLocal(50, panel.Bottom + 5));
  // The overflowing text is repainted.
  EXPECT_GE(s->UpdateRect().Bottom, 50 + panel.Bottom);
}

TEST_F(TTextShapeFixture, Paint_Should_DrawTheTextInsideThePanelAtTheObjectsOpacity) {
  TVEKShape* s = Make(100, 100, 300, 120);
  s->SetHTML(QStringLiteral("<body><p style=\"text-align:center;color:#FF0000\">HHHH</p></body>"));
  const TRectF panel = s->HtPanel()->BoundsRect();
  TRectF onCanvas = panel;
  // The panel's bounds are relative to the shape, so they are moved by its position before pixels
  // are counted on the canvas.
  onCanvas.Offset(100, 100);
  std::unique_ptr<TBitmap> b = PaintLive();
  EXPECT_GT(RedPixels(*b, onCanvas), 200);
  // Centred: nothing red in the left and right margins of the line.
  EXPECT_EQ(RedPixels(*b, TRectF(100, 100, 190, 220)), 0);
  EXPECT_EQ(RedPixels(*b, TRectF(310, 100, 400, 220)), 0);
  EXPECT_EQ(RedPixels(*b, TRectF(0, 0, 600, 100)), 0);

  s->SetOpacity(0);
  b = PaintLive();
  EXPECT_EQ(RedPixels(*b, onCanvas), 0);
  // A hidden object's text stays out of previews.
  s->SetOpacity(1);
  s->SetDisplay(false);
  canvas->SetPaintingPreview(true);
  b = PaintLive();
  // The preview mode belongs to the canvas and is switched off again once the picture is taken.
  canvas->SetPaintingPreview(false);
  EXPECT_EQ(RedPixels(*b, onCanvas), 0);
}

TEST_F(TTextShapeFixture, LineBreaksBetweenBlocks_Should_CountAsNoText) {
  TVEKShape* s = Make(10, 10, 300, 200);
  // If a break between the tags counted, the first text would sit directly in the body, and
  // formats would be read and new text written there instead of in the first paragraph.
  s->SetHTML(QStringLiteral("<body>\r\n<p style=\"font-size:20px\">a</p>\r\n<p>b <i>c</i></p>\r\n</body>"));
  EXPECT_EQ(s->GetPlainText(0), QStringLiteral("a b c"));
  TVEKTextFormat f;
  s->GetPlainTextFormat(f);
  EXPECT_EQ(f.FontSize, 20);
  EXPECT_EQ(f.LineStyle, QStringLiteral("html/body/p"));
  s->GetTextFormat(f);
  EXPECT_EQ(f.FontSize, 20);
  s->SetPlainText(QStringLiteral("x"));
  // The break in front of the paragraph stays, as it precedes the first text. The break before the
  // end of the body goes with everything after that text.
  EXPECT_EQ(s->HTML(), QStringLiteral("<body>\r\n<p style=\"font-size:20px\">x</p></body>") + kCRLF);
}

// The smallest width depends on whether the text holds more than blanks; the answer found before the
// plain text is worked out is the one the plain text gives.
TEST_F(TTextShapeFixture, MinWidth_Should_FollowThePlainTextBeforeAndAfterItIsWorkedOut) {
  // Sixty breaks put the only letter far from the start, where a search that gives up early would
  // miss it. The same breaks without a letter are the counterpart.
  QString manyBreaks = QStringLiteral("<body><p>");
  for (int i = 0; i < 60; ++i) manyBreaks += QStringLiteral("<br>");
  const QString cases[] = {
      QStringLiteral("<body><p>x</p></body>"),
      QStringLiteral("<body><p> </p></body>"),
      QStringLiteral("<body><p>&nbsp;&nbsp;</p></body>"),
      QStringLiteral("<body><pre>   </pre></body>"),
      QStringLiteral("<body><p><br>x</p></body>"),
      manyBreaks + QStringLiteral("x</p></body>"),
      manyBreaks + QStringLiteral("</p></body>"),
      QStringLiteral("<body><table><tr><td></td><td> </td></tr></table></body>"),
      QStringLiteral("<body><p>\u0001</p></body>"),
      QStringLiteral("<body><p><b></b><i>a</i></p></body>"),
  };
  for (const QString& html : cases) {
    // The two shapes differ only in that one has worked out its plain text before being asked. The
    // test compares their answers with each other, not with fixed widths, so it holds for the
    // control character too.
    TVEKShape* fresh = Make(10, 10, 1, 50);
    TVEKShape* known = Make(10, 10, 1, 50);
    fresh->SetHTML(html);
    known->SetHTML(html);
    (void)known->PlainText();
    EXPECT_EQ(fresh->GetMinWidth(), known->GetMinWidth()) << html.toStdString();
  }
}

// ---- The panel, made when first needed ----

// A shape whose panel is made only when it is painted takes up everything done to it before, as a panel
// made with the shape did: the same HTML lines, style sheet, place, height and pixels.
TEST_F(TTextShapeFixture, PanelMadeLate_Should_MatchAPanelMadeWithTheShape) {
  using TVA = TVEKTextShape::TVerticalAlign;
  // Line breaks of every kind: the HTML lines end each with CR LF however the text broke them.
  const QString text = QStringLiteral("<body>\n<p style=\"color:#FF0000\">HHH HHH HHH</p>\r<p>two</p>\r\n</body>");
  // The steps run once for each of the two shapes, so they may depend only on the shape and canvas
  // passed in.
  struct Case {
    const char* name;
    bool textBox;
    std::function<void(TVEKTextShape&, TVEKCanvas&)> steps;
  };
  const Case cases[] = {
      {"as made", false, [](TVEKTextShape&, TVEKCanvas&) {}},
      {"text in the middle", false, [&](TVEKTextShape& s, TVEKCanvas&) { s.SetHTML(text); }},
      {"at the bottom inside a border and margins", false,
       [&](TVEKTextShape& s, TVEKCanvas&) {
         s.Stroke()->SetKind(TBrushKind::Solid);
         s.Stroke()->SetThickness(3);
         s.SetMargins(TRectF(7, 0, 11, 0));
         s.SetVAlign(TVA::vaBottom);
         s.SetHTML(text);
       }},
      {"at the top, then resized", false,
       [&](TVEKTextShape& s, TVEKCanvas&) {
         s.SetVAlign(TVA::vaTop);
         s.SetHTML(text);
         s.SetSize(150, 180);
       }},
      {"text box growing with its text", true,
       [&](TVEKTextShape& s, TVEKCanvas&) {
         s.SetHTML(text);
         s.SetAutoSize(true);
       }},
      {"cleared", false,
       [&](TVEKTextShape& s, TVEKCanvas&) {
         s.SetHTML(text);
         s.Clear();
       }},
      {"restyled by the canvas sheet", false,
       [&](TVEKTextShape& s, TVEKCanvas& c) {
         s.SetHTML(text);
         // The paragraph's inline red outranks this blue, so the sheet's colour can show only on
         // the second paragraph. The new size applies to both.
         c.CSS()->SetText(QStringLiteral("p { font-size: 14px; color: #0000FF }"));
         s.StyleChanged(c.ColorScheme());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each shape has a canvas to itself, so a changed sheet or a paint of one cannot affect the
    // other.
    TVEKCanvas atOnce(nullptr), late(nullptr);
    const auto make = [&](TVEKCanvas& on) -> TVEKTextShape* {
      on.SetSize(600, 400);
      TVEKTextShape* s = c.textBox ? static_cast<TVEKTextShape*>(new TVEKText(&on)) : new TVEKShape(&on);
      // Asking for the panel makes it.
      if (&on == &atOnce) (void)s->HtPanel();
      s->SetBounds(100, 80, 300, 200);
      c.steps(*s, on);
      return s;
    };
    TVEKTextShape* a = make(atOnce);
    TVEKTextShape* b = make(late);
    // The order is essential: the HTML and the painting are compared before anything asks the late
    // shape for its panel. Calling HtPanel() on it earlier would make the panel and leave nothing
    // to test.
    EXPECT_EQ(b->HTML(), a->HTML());
    EXPECT_EQ(zbtest::PaintLive(late, 0xFFFFFFFF)->Image(), zbtest::PaintLive(atOnce, 0xFFFFFFFF)->Image());
    EXPECT_FLOAT_EQ(b->Height(), a->Height());
    const THtPanel& pa = *a->HtPanel();
    const THtPanel& pb = *b->HtPanel();
    EXPECT_TRUE(pb.HTML().Equals(pa.HTML()));
    EXPECT_TRUE(pb.Styles().Equals(pa.Styles()));
    EXPECT_EQ(pb.Doc().StyleSheet(), pa.Doc().StyleSheet());
    EXPECT_EQ(pb.BoundsRect(), pa.BoundsRect());
    EXPECT_EQ(b->BodyHTML(), a->BodyHTML());
  }
}

// The editor's panel set before the shape made its own takes the text; the own panel, made afterwards,
// keeps the text from before.
TEST_F(TTextShapeFixture, StandInPanel_Should_TakeTheTextWhileTheOwnPanelIsNotMade) {
  TVEKShape* s = Make(10, 10, 200, 100);
  const QString own = QStringLiteral("<body><p>own</p></body>");
  const QString edited = QStringLiteral("<body><p>edited</p></body>");
  s->SetHTML(own);
  THtPanel standIn;
  s->SetHtPanel(&standIn);
  s->SetHTML(edited);
  EXPECT_EQ(standIn.HTML().Text(), edited + kCRLF);
  EXPECT_EQ(s->HTML(), edited + kCRLF);
  EXPECT_EQ(s->GetPlainText(0), QStringLiteral("edited"));
  s->Clear();
  EXPECT_EQ(standIn.HTML().Count(), 0);
  EXPECT_EQ(s->HTML(), QString());
  s->SetHtPanel(nullptr);
  EXPECT_EQ(s->HTML(), own + kCRLF);
  EXPECT_EQ(s->OwnHtPanel()->HTML().Text(), own + kCRLF);
  EXPECT_EQ(s->BodyHTML(), QStringLiteral("<p>own</p>"));
}

// ---- Painting ----

// Shapes whose text is the empty paragraph of a new shape (as made, or as written back and read) paint
// with no layout of it; a text with words, or an empty paragraph under a sheet that may draw boxes, is
// laid out.
TEST_F(TTextShapeFixture, Paint_Should_LayOutOnlyTheTextsThatCanShowSomething) {
  TVEKShape* fresh = Make(10, 10, 100, 60);
  fresh->SetFillType(TVEKCustomShape::TFillType::Color);
  TVEKShape* read = Make(120, 10, 100, 60);
  // The text of another new shape goes in through SetHTML, so this shape holds the empty paragraph
  // as text that was read, not as made.
  read->SetHTML(Make(0, 0, 10, 10)->HTML());
  TVEKShape* worded = Make(230, 10, 100, 60);
  worded->SetHTML(QStringLiteral("<body><p>Words</p></body>"));
  // The layout counter is shared by all documents, so only the difference across one paint means
  // anything.
  const auto layoutsOfAPaint = [this] {
    const uint64_t before = THtDocument::LayoutCount();
    PaintLive();
    return THtDocument::LayoutCount() - before;
  };
  // Only the shape with words is laid out, and a second paint reuses that layout.
  EXPECT_EQ(layoutsOfAPaint(), 1u);
  EXPECT_EQ(layoutsOfAPaint(), 0u);

  canvas->CSS()->SetText(QStringLiteral("p { background-color: #FF0000; }"));
  Make(340, 10, 100, 60);
  // The three older shapes are not restyled and add nothing. The new one was made under the sheet
  // with a background, so its empty paragraph has a red box to draw and needs its layout.
  EXPECT_EQ(layoutsOfAPaint(), 1u);
  EXPECT_GT(RedPixels(*PaintLive(), TRectF(340, 10, 440, 70)), 0);
}

// A text that paints nothing is hit where its panel would be, as if the panel were made: shapes of one
// size share one layout of the empty paragraph for it.
TEST_F(TTextShapeFixture, HitTest_Should_FindTheEmptyTextWhereItsPanelWouldBeWithOneLayout) {
  // With no fill, a hit well inside the outline can only come from the text's panel.
  const auto outline = [this](float x) {
    TVEKShape* s = Make(x, 10, 100, 80);
    s->SetShape(new TRectangle());
    s->SetFillType(TVEKCustomShape::TFillType::None);
    s->Stroke()->SetKind(TBrushKind::Solid);
    s->Stroke()->SetThickness(2);
    return s;
  };
  TVEKShape* made = outline(10);
  (void)made->OwnHtPanel();
  EXPECT_TRUE(made->PointInObjectLocal(50, 40));  // the middle of an unfilled outline: its text's panel
  // Counted only after the first shape has its panel, so that its own layout is not charged to the
  // two that follow.
  const uint64_t before = THtDocument::LayoutCount();
  TVEKShape* first = outline(120);
  TVEKShape* second = outline(230);
  // The shape is 80 high: 12 lies inside it above the centred panel, and 88 lies below the shape
  // altogether. The shapes without a panel must agree with the made one at each height.
  for (const float y : {12.0f, 30.0f, 50.0f, 70.0f, 88.0f}) {
    SCOPED_TRACE(y);
    const bool hit = made->PointInObjectLocal(50, y);
    EXPECT_EQ(first->PointInObjectLocal(50, y), hit);
    EXPECT_EQ(second->PointInObjectLocal(50, y), hit);
  }
  EXPECT_FALSE(made->PointInObjectLocal(50, 12));  // inside the outline, above the panel
  EXPECT_LE(THtDocument::LayoutCount() - before, 1u);
}
