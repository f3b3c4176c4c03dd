/*
 * Feeds small HTML fragments and style sheets to THtDocument and checks the computed style of
 * chosen elements. A test builds a TDoc, which installs a sheet and then parses the markup, finds
 * an element by its id attribute and reads values from its Style(). The tests share no state but
 * the constant base sheet, whose 36px body font is the number behind the em and percentage
 * results. The cases run from inheritance and the cascade through single values, presentational
 * attributes and global keywords to restyling after a change. One test leaves the document out and
 * drives TCSSSelector directly.
 */
#include "platform/html/html_document.h"
#include "platform/html/html_style.h"

#include <gtest/gtest.h>

#include "html_test_print.h"

namespace {

// Elements without a size of their own inherit 36px from here, so 1em is 36px: 2.5em gives 90px
// and 150% gives 54px. Changing the size breaks those expectations. The text ends with a line
// break, so tests can append further rules directly.
const char kBaseSheet[] =
    "body {\r\n  font-family: Arial,sans-serif;\r\n  font-size: 36px;\r\n  margin: 0;\r\n  padding: 0;\r\n}\r\n";

struct TDoc {
  THtDocument doc;
  // The sheet goes in before the markup here. StylesFollowChangesToTheTree covers the other order,
  // where a sheet is replaced while the elements already exist.
  TDoc(const QString& html, const QString& sheet = QString::fromLatin1(kBaseSheet)) {
    doc.SetStyleSheet(sheet);
    doc.SetInnerHTML(html);
  }
  // Searches from the root with a predicate on the id attribute. One element comes back however
  // many match, so ids have to be unique within a fragment for a check to mean anything.
  TElement* ById(const QString& id) {
    return doc.Root()->FindNode([&](TElement* e) { return e->GetAttribute(QStringLiteral("id")) == id; });
  }
  // The lookup result is dereferenced at once, so the id must be present in the markup; a mistyped
  // id is not reported as a failed expectation.
  const TBaseElementStyle& S(const QString& id) { return ById(id)->Style(); }
};

}  // namespace

TEST(HtmlStyle, InheritanceFromTheBodySheet) {
  TDoc d(QStringLiteral("<body><p id=\"p\">plain <b id=\"b\">bold <i id=\"i\">both</i></b> <u id=\"u\">under</u></p>"
                        "<h1 id=\"h\">Title</h1></body>"));
  EXPECT_EQ(d.S("p").FontFamily(), QStringLiteral("Arial,sans-serif"));
  EXPECT_EQ(d.S("p").FontSizePx(), 36);
  // Colours read as 0xAARRGGBB. The base sheet sets no colour, so this is the initial value,
  // opaque black.
  EXPECT_EQ(d.S("p").TextColor(), 0xFF000000u);
  EXPECT_EQ(d.S("p").TextStyle(), 0);
  EXPECT_EQ(d.S("b").TextStyle(), THtTextStyle::Bold);
  // Text style is a set of bits that adds up on the way down: i puts Italic on top of the Bold it
  // gets from b. The u stands beside b rather than inside it, so it ends with Underline alone.
  EXPECT_EQ(d.S("i").TextStyle(), THtTextStyle::Bold | THtTextStyle::Italic);
  EXPECT_EQ(d.S("u").TextStyle(), THtTextStyle::Underline);
  EXPECT_EQ(d.S("h").FontSizePx(), 72);  // 2em of the inherited 36px
  EXPECT_EQ(d.S("h").TextStyle(), THtTextStyle::Bold);
  EXPECT_EQ(d.S("p").Display(), TDisplayStyle::dsBlock);
  // Display does not pass from parent to child: b stays inline inside the block p.
  EXPECT_EQ(d.S("b").Display(), TDisplayStyle::dsInline);
  // a text element carries the style of the element it stands in
  const TTextElement* t = d.doc.FirstTextElement(d.ById(QStringLiteral("i")));
  EXPECT_EQ(t->Style().TextStyle(), THtTextStyle::Bold | THtTextStyle::Italic);
  // The text sits in i, which sits in b; both are inline, so the search climbs past them to p.
  EXPECT_EQ(t->NearestBlockParent(), d.ById(QStringLiteral("p")));
}

// One sheet holds rules that compete for the same elements, and each expectation below picks out
// one step of the cascade: specificity, then order, then the style attribute, then !important.
TEST(HtmlStyle, CascadeBySpecificityOrderAndInlineStyle) {
  // The base sheet stays in front so that body still supplies the inherited values. The order of
  // the lines matters: the two plain p rules differ only in position, and the print rule comes
  // last so that it would win if it were applied.
  const QString sheet = QString::fromLatin1(kBaseSheet) + QStringLiteral(
      "p { color: #FF0000; font-size: 20px }\r\n"
      ".note { color: #00FF00 }\r\n"
      "p.note { font-size: 24px }\r\n"
      "#special { color: #0000FF }\r\n"
      "div > p { text-align: right }\r\n"
      "div p span { font-weight: bold }\r\n"
      "p { color: #FFFF00 }\r\n"                    // later rule of equal specificity wins
      "span:hover { color: #123456 }\r\n"           // never matches here
      "td { vertical-align: bottom !important }\r\n"
      "@media print { p { color: #000000 } }\r\n");
  TDoc d(QStringLiteral("<body><p id=\"a\">a</p><p id=\"b\" class=\"note\">b</p>"
                        "<p id=\"special\" class=\"note\" style=\"font-size:30px\">c</p>"
                        "<div><p id=\"d\"><span id=\"s\">d</span></p></div>"
                        "<p id=\"e\" style=\"color: rgba(255, 0, 0, 0.5)\">e</p>"
                        "<table><tr><td id=\"td\" style=\"vertical-align:top\">x</td></tr></table></body>"),
         sheet);
  // Only the plain p rules reach this element. Yellow replaces the earlier red, while 20px
  // survives because the later rule sets no size. Black here would mean that the print block had
  // been applied to the screen.
  EXPECT_EQ(d.S("a").TextColor(), 0xFFFFFF00u);
  EXPECT_EQ(d.S("a").FontSizePx(), 20);
  // A class outranks a type, so .note gives green even though the yellow p rule comes later. In
  // the same way p.note with 24px beats p with 20px.
  EXPECT_EQ(d.S("b").TextColor(), 0xFF00FF00u);
  EXPECT_EQ(d.S("b").FontSizePx(), 24);
  // Three levels meet on this element: p says yellow, .note says green and #special says blue. The
  // id wins whatever the order.
  EXPECT_EQ(d.S("special").TextColor(), 0xFF0000FFu);
  EXPECT_EQ(d.S("special").FontSizePx(), 30);  // the style attribute beats every rule
  EXPECT_EQ(d.S("d").TextAlign(), THAlign::thRight);
  // This p is a child of body, so the child combinator in "div > p" does not match it and the
  // alignment keeps its initial value.
  EXPECT_EQ(d.S("a").TextAlign(), THAlign::thStart);
  // The span is a grandchild of the div, which the descendant combinators in "div p span" accept.
  EXPECT_EQ(d.S("s").TextStyle(), THtTextStyle::Bold);
  EXPECT_EQ(d.S("s").TextColor(), 0xFFFFFF00u);  // inherited from its p
  // The alpha of 0.5 becomes 0.5 * 255 = 127.5, rounded up to 128, which is 0x80 in the top byte.
  EXPECT_EQ(d.S("e").TextColor(), 0x80FF0000u);
  EXPECT_EQ(d.S("td").VerticalAlign(), TVertAlign::vaBottom);  // !important beats the style attribute
}

// Both p rules have the same specificity, so the result depends on which sheet counts as later.
// The style element overrides the colour, and the size it does not mention still comes from the
// other sheet.
TEST(HtmlStyle, DocumentStyleElementsApplyAfterThePanelSheet) {
  TDoc d(QStringLiteral("<style>p { color: #00FF00 }</style><body><p id=\"p\">x</p></body>"),
         QStringLiteral("p { color: #FF0000; font-size: 10pt }"));
  EXPECT_EQ(d.S("p").TextColor(), 0xFF00FF00u);
  EXPECT_EQ(d.S("p").FontSizePx(), 13);  // 10pt at 96 DPI is 13.33px
}

// Runs a table of single declarations, with a new document for each row so that no row sees the
// style of another.
TEST(HtmlStyle, ValuesOfEachKind) {
  struct Case {
    // The content of a style attribute; it may hold several declarations separated by semicolons.
    const char* css;
    // Gets the computed style of the div and returns whether it is as expected, so a row can test
    // several properties at once. A failure names the row by its css text, not the property that
    // differed.
    std::function<bool(const TBaseElementStyle&)> check;
  };
  using S = const TBaseElementStyle&;
  // Relative sizes are taken from the 36px of body. The last row holds two invalid values, and
  // both properties keep what they inherit, black and 36px. "border-top:thin solid" names no
  // colour and so falls back to the black text colour, and a style of none brings a 4px border
  // width down to 0.
  const Case cases[] = {
    {"font-family:'Times New Roman', serif", [](S s) { return s.FontFamily() == QStringLiteral("'Times New Roman', serif"); }},
    {"font: italic bold 12px/1.5 Verdana, sans-serif", [](S s) {
       // The font shorthand sets five things in one go. The 1.5 after the slash has no unit, so it
       // is kept as a factor of the font size and not as a length.
       return s.FontSizePx() == 12 && s.TextStyle() == (THtTextStyle::Bold | THtTextStyle::Italic) &&
              s.FontFamily() == QStringLiteral("Verdana, sans-serif") && s.LineHeightIsFactor() && s.LineHeight() == 1.5f;
     }},
    {"font-size:2.5em", [](S s) { return s.FontSize() == 90.0f && s.FontSizePx() == 90; }},
    {"font-size:150%", [](S s) { return s.FontSizePx() == 54; }},
    {"font-size:12.5px", [](S s) { return s.FontSizePx() == 12; }},  // halves go to even
    {"font-weight:700", [](S s) { return s.TextStyle() == THtTextStyle::Bold; }},
    {"text-decoration:underline", [](S s) { return s.TextStyle() == THtTextStyle::Underline; }},
    {"color:#abc", [](S s) { return s.TextColor() == 0xFFAABBCCu; }},
    {"color:#11223380", [](S s) { return s.TextColor() == 0x80112233u; }},  // alpha last in CSS
    {"color:rgb(10,20,30)", [](S s) { return s.TextColor() == 0xFF0A141Eu; }},
    {"color:navy", [](S s) { return s.TextColor() == 0xFF000080u; }},
    {"text-align:justify", [](S s) { return s.TextAlign() == THAlign::thJustify; }},
    {"text-align:-webkit-center", [](S s) { return s.TextAlign() == THAlign::thXCenter; }},
    {"text-align:end", [](S s) { return s.TextAlign() == THAlign::thEnd; }},
    {"display:inline-block", [](S s) { return s.Display() == TDisplayStyle::dsInlineBlock; }},
    {"display:flex", [](S s) { return s.Display() == TDisplayStyle::dsFlex; }},
    {"vertical-align:middle", [](S s) { return s.VerticalAlign() == TVertAlign::vaMiddle; }},
    {"background:#FFFF00", [](S s) { return s.BackgroundPresent() && s.BackgroundColor() == 0xFFFFFF00u; }},
    {"background:transparent", [](S s) { return !s.BackgroundPresent(); }},
    {"background-image:linear-gradient(to bottom right,#FF0000,#0000FF)", [](S s) {
       // A gradient alone makes the background count as present, with no background colour set.
       // "to bottom right" is one corner direction, not two separate sides.
       const auto& g = s.BackgroundGradient();
       return s.BackgroundPresent() && !g.Radial && g.Direction == TGradientDirection::gdBottomRight &&
              g.Stops.size() == 2 && g.Stops[0].Color == 0xFFFF0000u && g.Stops[1].Color == 0xFF0000FFu;
     }},
    {"background-image:linear-gradient(#FF0000 10%, #00FF00 50%, #0000FF)", [](S s) {
       // With no direction given, the gradient runs towards the bottom. Stop positions are stored
       // as fractions, so 10% becomes 0.1.
       const auto& g = s.BackgroundGradient();
       return g.Direction == TGradientDirection::gdBottom && g.Stops.size() == 3 && g.Stops[0].Position == 0.1f;
     }},
    {"background-image:linear-gradient(90deg, red, blue)", [](S s) { return s.BackgroundGradient().Direction == TGradientDirection::gdRight; }},
    {"background-image:radial-gradient(at center,#FF0000,#0000FF)", [](S s) {
       return s.BackgroundGradient().Radial && s.BackgroundGradient().Stops.size() == 2;
     }},
    {"border:2px dashed #FF0000", [](S s) {
       // The shorthand applies to all four sides; the left width is read as well to show that it
       // does not stop at the top.
       return s.BorderTopWidthPx() == 2.0f && s.BorderTopStyle() == TBorderStyle::bsDashed &&
              s.BorderTopColor() == 0xFFFF0000u && s.Border(sdLeft).Width == 2.0f;
     }},
    {"border-top:thin solid", [](S s) { return s.BorderTopWidthPx() == 1.0f && s.BorderTopColor() == 0xFF000000u; }},
    {"border-width:4px;border-style:none", [](S s) { return s.BorderTopWidthPx() == 0.0f; }},
    {"border-collapse:collapse", [](S s) { return s.BorderCollapse(); }},
    {"padding:1px 2px 3px", [](S s) {
       // Three values mean top, then right and left together, then bottom: right and left are both
       // 2px.
       return s.Padding(sdTop) == 1.0f && s.PaddingRight() == 2.0f && s.Padding(sdBottom) == 3.0f && s.PaddingLeft() == 2.0f;
     }},
    {"padding:6px;padding-left:0.5em", [](S s) { return s.PaddingRight() == 6.0f && s.PaddingLeft() == 18.0f; }},
    {"width:100%", [](S s) { return s.HasWidth() && s.WidthIsPercent() && s.Width() == 100.0f; }},
    {"direction:rtl", [](S s) { return s.RightToLeft(); }},
    {"white-space:pre-wrap", [](S s) { return s.WhiteSpace() == TWhiteSpace::wsPreWrap; }},
    {"list-style:square inside", [](S s) { return s.ListStyleType() == TListStyleType::lsSquare; }},
    {"color:not-a-colour;font-size:-4px", [](S s) { return s.TextColor() == 0xFF000000u && s.FontSizePx() == 36; }},
  };
  for (const auto& c : cases) {
    // A double quote in the css would end the style attribute early, so it is turned into a single
    // one. There is one arg() call and inserted text is not scanned again, so the percent signs in
    // values such as 150% do no harm.
    TDoc d(QStringLiteral("<body><div id=\"x\" style=\"%1\">t</div></body>").arg(QString::fromLatin1(c.css).replace(QLatin1Char('"'), QLatin1Char('\''))));
    EXPECT_TRUE(c.check(d.S("x"))) << c.css;
  }
}

// No sheet rule touches tables here, so the values come from the defaults of the element types and
// from attributes such as border, valign, bgcolor and width.
TEST(HtmlStyle, TableDefaultsAndPresentationalAttributes) {
  TDoc d(QStringLiteral("<body><table id=\"t\" border=\"1\"><tr><td id=\"a\">a</td>"
                        "<td id=\"b\" valign=\"top\" bgcolor=\"#00FF00\" width=\"100\">b</td></tr>"
                        "<tr><th id=\"h\">h</th></tr></table><ol><li id=\"li\">x</li></ol></body>"));
  EXPECT_EQ(d.S("t").Display(), TDisplayStyle::dsTable);
  EXPECT_EQ(d.S("a").Display(), TDisplayStyle::dsTableCell);
  EXPECT_EQ(d.S("a").VerticalAlign(), TVertAlign::vaMiddle);  // cells sit in the middle by default
  EXPECT_EQ(d.S("a").Padding(sdLeft), 1.0f);
  // The border attribute sits on the table alone, yet it gives the cells a 1px border too.
  EXPECT_EQ(d.S("a").BorderTopWidthPx(), 1.0f);
  EXPECT_EQ(d.S("t").BorderTopWidthPx(), 1.0f);
  EXPECT_EQ(d.S("t").BorderSpacingV(), 2.0f);
  EXPECT_EQ(d.S("b").VerticalAlign(), TVertAlign::vaTop);
  EXPECT_EQ(d.S("b").BackgroundColor(), 0xFF00FF00u);
  EXPECT_TRUE(d.S("b").HasWidth());
  EXPECT_EQ(d.S("b").Width(), 100.0f);
  EXPECT_EQ(d.S("h").TextStyle(), THtTextStyle::Bold);
  EXPECT_EQ(d.S("h").TextAlign(), THAlign::thCenter);
  EXPECT_EQ(d.S("li").Display(), TDisplayStyle::dsListItem);
  // The marker follows from the list being an ol; the li says nothing about it.
  EXPECT_EQ(d.S("li").ListStyleType(), TListStyleType::lsDecimal);
  // Checks that the parser built the special table class for this tag. The ASSERT ends the test
  // before a null pointer could be used below.
  auto* table = dynamic_cast<TTableElement*>(d.ById(QStringLiteral("t")));
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->CellSpacingV(), 2.0f);
}

// Styles are read again after each change, without parsing the markup a second time, so a value
// kept from an earlier reading would show up here.
TEST(HtmlStyle, StylesFollowChangesToTheTree) {
  TDoc d(QStringLiteral("<body><table><tr><td id=\"c\">x</td></tr></table></body>"));
  TElement* c = d.ById(QStringLiteral("c"));
  EXPECT_FALSE(c->Style().BackgroundPresent());
  c->AddCSS(QStringLiteral("background:#FFFF00;"));
  EXPECT_EQ(c->Style().BackgroundColor(), 0xFFFFFF00u);
  // The declaration is removed by its property name, and the cell falls back to having no
  // background.
  c->ClearCSS(QStringLiteral("background"));
  EXPECT_FALSE(c->Style().BackgroundPresent());
  // This replaces the base sheet instead of adding to it. The pointer c is used afterwards, so the
  // test relies on the elements staying in place when the sheet changes.
  d.doc.SetStyleSheet(QStringLiteral("td { color: #FF0000 }"));
  EXPECT_EQ(c->Style().TextColor(), 0xFFFF0000u);
}

// Parse() reports what it cannot handle by returning false. That covers a pseudo-element, :hover,
// a combinator with nothing after it, an empty selector and the ^= attribute test.
TEST(HtmlCss, SelectorsWeCannotReadNeverMatch) {
  struct Case {
    const char* selector;
    bool parses;
  };
  const Case cases[] = {
    {"p", true}, {"*", true}, {"div > p.note#x", true}, {"a + b ~ c", true}, {"td[colspan=\"2\"]", true},
    {"li:first-child", true}, {"p::before", false}, {"a:hover", false}, {"p >", false}, {"", false}, {"[href^=x]", false},
  };
  for (const auto& c : cases) {
    // A new selector for each row keeps the parts of an earlier parse out of the next one.
    TCSSSelector s;
    EXPECT_EQ(s.Parse(QString::fromLatin1(c.selector)), c.parses) << c.selector;
  }
  TCSSSelector s;
  ASSERT_TRUE(s.Parse(QStringLiteral("div > p.note#x")));
  EXPECT_EQ(s.Specificity().Ids, 1);
  EXPECT_EQ(s.Specificity().Classes, 1);
  // The types are div and p. The combinator between them adds nothing to the count.
  EXPECT_EQ(s.Specificity().Types, 2);
}

// A value that cannot be read must be dropped before the cascade picks a winner; otherwise it
// would beat an earlier valid value and then leave the property with nothing.
TEST(HtmlStyle, InvalidDeclarationsNeverHideValidOnes) {
  // The second rule has the same specificity and comes later, so it would win if its values were
  // valid. A negative font size is as invalid as an unknown colour word.
  const QString sheet = QString::fromLatin1(kBaseSheet) + QStringLiteral(
      "p.x { color: #0000FF; font-size: 20px }\r\n"
      "p.x { color: nonsense; font-size: -4px; padding-left: 10 % }\r\n");
  TDoc d(QStringLiteral("<body><p id=\"a\" class=\"x\">a</p>"
                        "<p id=\"b\" style=\"color:#FF0000;color:bogus;margin-top:12px;margin-top:auto-ish\">b</p>"
                        "<p id=\"c\" style=\"color:rebeccapurple;padding-left:calc(10px + 1em);width:calc(50% - 4px)\">c</p>"
                        "<p id=\"d\" style=\"padding-left:10%;margin-left:auto\">d</p></body>"),
         sheet);
  EXPECT_EQ(d.S("a").TextColor(), 0xFF0000FFu);
  EXPECT_EQ(d.S("a").FontSizePx(), 20);
  EXPECT_EQ(d.S("b").TextColor(), 0xFFFF0000u);
  // Here the conflict is inside one style attribute: "auto-ish" is dropped and the 12px before it
  // stands.
  EXPECT_EQ(d.S("b").Margin(sdTop), 12.0f);
  EXPECT_EQ(d.S("c").TextColor(), 0xFF663399u);
  EXPECT_FLOAT_EQ(d.S("c").Padding(sdLeft), 46.0f);  // 10px + 1em of 36px
  EXPECT_TRUE(d.S("d").PaddingLength(sdLeft).Percent);
  // A percentage stays a percentage in the computed style, because its base is not known until
  // layout. Resolve() is given that base: 10% of 300 is 30.
  EXPECT_FLOAT_EQ(d.S("d").PaddingLength(sdLeft).Resolve(300), 30.0f);
  EXPECT_TRUE(d.S("d").MarginLength(sdLeft).Auto);
}

TEST(HtmlStyle, TextPropertiesOfEachKind) {
  TDoc d(QStringLiteral(
      "<body><div id=\"lh\" style=\"line-height:150%;font-size:20px\"><p id=\"lhp\" style=\"font-size:40px\">x</p></div>"
      "<div id=\"ln\" style=\"line-height:1.5\"><p id=\"lnp\" style=\"font-size:20px\">x</p></div>"
      "<p><s id=\"s\">s</s><del id=\"del\">d</del><span id=\"lt\" style=\"text-decoration:line-through\">t</span>"
      "<sub id=\"sub\">2</sub><sup id=\"sup\">2</sup><font id=\"f2\" size=\"2\">a</font><font id=\"f7\" size=\"+9\">b</font>"
      "<span id=\"w\" style=\"font-weight:300;letter-spacing:2px;word-spacing:1em;text-transform:uppercase;"
      "font-variant:small-caps;overflow-wrap:break-word;text-indent:5%\">w</span></p>"
      "<div id=\"bg\" style=\"background:#00FF00\"><p id=\"bgi\" style=\"background:inherit\">x</p></div></body>"));
  // The attribute names line-height before font-size, yet the 150% is taken from the element's own
  // 20px and not from the inherited 36px. The font size therefore has to be settled first,
  // whatever the order of the declarations.
  EXPECT_FLOAT_EQ(d.S("lh").LineHeight(), 30.0f);  // a percentage is computed once
  EXPECT_FALSE(d.S("lhp").LineHeightIsFactor());
  // Applying the percentage again to the child's 40px font would give 60 here.
  EXPECT_FLOAT_EQ(d.S("lhp").LineHeight(), 30.0f);  // and inherited as the length
  EXPECT_TRUE(d.S("lnp").LineHeightIsFactor());     // a number is inherited as the number
  EXPECT_FLOAT_EQ(d.S("lnp").LineHeight(), 1.5f);
  for (const char* id : {"s", "del", "lt"}) EXPECT_TRUE(d.S(QLatin1String(id)).LineThrough()) << id;
  EXPECT_EQ(d.S("sub").VerticalAlign(), TVertAlign::vaSub);
  EXPECT_EQ(d.S("sup").VerticalAlign(), TVertAlign::vaSuper);
  EXPECT_EQ(d.S("sup").FontSizePx(), 30);  // smaller: 36 / 1.2
  EXPECT_EQ(d.S("f2").FontSizePx(), 13);
  // A size with a plus sign is relative, and +9 goes past the top of the 1 to 7 scale, so it is
  // held at the largest step.
  EXPECT_EQ(d.S("f7").FontSizePx(), 48);
  const TBaseElementStyle& w = d.S("w");
  EXPECT_EQ(w.FontWeight(), 300);
  // A weight of 300 is kept as a number but is too light to set the Bold bit.
  EXPECT_EQ(w.TextStyle() & THtTextStyle::Bold, 0);
  EXPECT_FLOAT_EQ(w.LetterSpacing(), 2.0f);
  EXPECT_FLOAT_EQ(w.WordSpacing(), 36.0f);
  EXPECT_EQ(w.TextTransform(), TTextTransform::ttUppercase);
  EXPECT_TRUE(w.SmallCaps());
  EXPECT_TRUE(w.BreakLongWords());
  EXPECT_TRUE(w.TextIndent().Percent);
  // A background is not inherited by itself; only the explicit keyword copies the parent's green.
  EXPECT_EQ(d.S("bgi").BackgroundColor(), 0xFF00FF00u);
}

TEST(HtmlStyle, ListAndTableAttributes) {
  TDoc d(QStringLiteral("<body><ul id=\"ul\"><li>x</li></ul><ol id=\"ol\" type=\"I\"><li id=\"li\" type=\"a\">y</li></ol>"
                        "<hr id=\"hr\"><table id=\"t\" cellspacing=\"5\" border=\"1\"><tr><td id=\"td\" height=\"40\">z</td>"
                        "</tr></table></body>"));
  EXPECT_FLOAT_EQ(d.S("ul").Padding(sdLeft), 40.0f);  // browsers indent lists by padding
  EXPECT_EQ(d.S("ol").ListStyleType(), TListStyleType::lsUpperRoman);
  // The type attribute of the item beats the upper roman style it would inherit from the list.
  EXPECT_EQ(d.S("li").ListStyleType(), TListStyleType::lsLowerAlpha);
  EXPECT_EQ(d.S("hr").Border(sdTop).Style, TBorderStyle::bsInset);
  EXPECT_FLOAT_EQ(d.S("hr").Border(sdTop).Width, 1.0f);
  EXPECT_FLOAT_EQ(d.S("t").BorderSpacingH(), 5.0f);
  EXPECT_EQ(d.S("t").Border(sdTop).Style, TBorderStyle::bsOutset);
  // The border attribute gives the table and its cells opposite looks: the table is outset and the
  // cells are inset.
  EXPECT_EQ(d.S("td").Border(sdTop).Style, TBorderStyle::bsInset);
  EXPECT_TRUE(d.S("td").HasHeight());
  EXPECT_FLOAT_EQ(d.S("td").Height(), 40.0f);
}

// Each row puts one declaration on a child div and compares the computed styles of child and
// parent. "display: unset" gives inline even on a div, since the keyword also overrides the
// element's own default of block.
TEST(HtmlStyle, GlobalKeywordsFollowWhetherThePropertyIsInherited) {
  // The parent sets every property below away from its initial value, so each row shows which one the
  // child ends with.
  const QString parent = QStringLiteral(
      "font-size: 20px; font-family: Verdana; color: #112233; white-space: pre; line-height: 30px;"
      "text-transform: uppercase; border-spacing: 3px 9px; display: block; background-color: #445566;"
      "border-top: 4px dotted #778899; padding-left: 5px; margin-right: 6px; vertical-align: 7px");
  using Check = bool (*)(const TBaseElementStyle& child, const TBaseElementStyle& parent);
  struct Case {
    const char* declaration;
    // Takes the child's style first and the parent's second.
    Check holds;
  };
  // Shared by two rows, because inherit and unset must come to the same result for an inherited
  // property.
  const auto parentFontSize = [](const TBaseElementStyle& c, const TBaseElementStyle& p) { return c.FontSize() == p.FontSize(); };
  // An initial value ignores both the parent and body: font-size goes to 16, not 20 or 36. A
  // negative line height stands for the normal one. The keyword in capitals shows that case does
  // not matter.
  const Case cases[] = {
    // Inherited: inherit and unset keep the parent's value, initial resets it.
    {"font-size: inherit", parentFontSize},
    {"font-size: unset", parentFontSize},
    {"font-size: initial", [](const TBaseElementStyle& c, const TBaseElementStyle&) { return c.FontSize() == 16; }},
    {"font-family: INITIAL", [](const TBaseElementStyle& c, const TBaseElementStyle&) { return c.FontFamily() == QStringLiteral("Times New Roman"); }},
    {"color: initial", [](const TBaseElementStyle& c, const TBaseElementStyle&) { return c.TextColor() == 0xFF000000u; }},
    {"color: unset", [](const TBaseElementStyle& c, const TBaseElementStyle& p) { return c.TextColor() == p.TextColor(); }},
    {"white-space: initial", [](const TBaseElementStyle& c, const TBaseElementStyle&) { return c.WhiteSpace() == TWhiteSpace::wsNormal; }},
    {"line-height: initial", [](const TBaseElementStyle& c, const TBaseElementStyle&) { return c.LineHeight() < 0; }},
    {"line-height: unset", [](const TBaseElementStyle& c, const TBaseElementStyle&) { return c.LineHeight() == 30; }},
    {"text-transform: initial", [](const TBaseElementStyle& c, const TBaseElementStyle&) { return c.TextTransform() == TTextTransform::ttNone; }},
    {"border-spacing: inherit", [](const TBaseElementStyle& c, const TBaseElementStyle&) { return c.BorderSpacingH() == 3 && c.BorderSpacingV() == 9; }},
    // Not inherited: inherit takes the parent's value, unset and initial the initial one.
    {"display: inherit", [](const TBaseElementStyle& c, const TBaseElementStyle&) { return c.Display() == TDisplayStyle::dsBlock; }},
    {"display: unset", [](const TBaseElementStyle& c, const TBaseElementStyle&) { return c.Display() == TDisplayStyle::dsInline; }},
    {"background-color: inherit", [](const TBaseElementStyle& c, const TBaseElementStyle& p) { return c.BackgroundColor() == p.BackgroundColor(); }},
    {"background-color: unset", [](const TBaseElementStyle& c, const TBaseElementStyle&) { return c.BackgroundColor() == 0u; }},
    {"vertical-align: inherit", [](const TBaseElementStyle& c, const TBaseElementStyle&) { return c.VerticalAlignLength() == 7; }},
    {"padding-left: inherit", [](const TBaseElementStyle& c, const TBaseElementStyle&) { return c.PaddingLeft() == 5; }},
    {"padding-left: initial", [](const TBaseElementStyle& c, const TBaseElementStyle&) { return c.PaddingLeft() == 0; }},
    {"margin-right: inherit", [](const TBaseElementStyle& c, const TBaseElementStyle&) { return c.Margin(sdRight) == 6; }},
    {"border-top-style: inherit; border-top-width: inherit; border-top-color: inherit",
     [](const TBaseElementStyle& c, const TBaseElementStyle& p) {
       // The width of 4 shows only because the style is inherited along with it; the last row
       // inherits the width alone and gets 0.
       return c.BorderTopStyle() == TBorderStyle::bsDotted && c.BorderTopWidthPx() == 4 && c.BorderTopColor() == p.BorderTopColor();
     }},
    // A side's colour is the text colour unless given; its width is medium unless given.
    {"color: #FF0000; border-top-style: solid; border-top-color: unset",
     [](const TBaseElementStyle& c, const TBaseElementStyle&) { return c.BorderTopColor() == 0xFFFF0000u && c.BorderTopWidthPx() == 3; }},
    // A side without a style draws no width, even one it inherits.
    {"border-top-width: inherit", [](const TBaseElementStyle& c, const TBaseElementStyle&) { return c.BorderTopWidthPx() == 0; }},
  };
  for (const auto& c : cases) {
    // Both places are filled by a single arg() call, so text inserted for the first cannot be
    // mistaken for the second marker.
    TDoc d(QStringLiteral("<body><div id=\"p\" style=\"%1\"><div id=\"c\" style=\"%2\">x</div></div></body>")
               .arg(parent, QLatin1String(c.declaration)));
    EXPECT_TRUE(c.holds(d.S(QStringLiteral("c")), d.S(QStringLiteral("p")))) << c.declaration;
  }
}
