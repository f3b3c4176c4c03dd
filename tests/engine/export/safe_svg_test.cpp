// SVG pictures as the page shows them: a cleaned copy in which nothing runs and nothing outside is
// fetched, as a file and as markup inside the page.

#include "engine/export/safe_svg.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QString>

namespace {

// The opening tag alone; Inline and File add the body and the closing tag. It binds the xlink
// prefix, without which the bodies that use it would not be well-formed XML.
const QByteArray kOpen = "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                         "viewBox=\"0 0 100 50\">";

// The prefix goes before the ids in the picture and the second name becomes the id of the svg
// element itself. No view box is passed, so the one in kOpen is the only one given.
QString Inline(const QByteArray& body) {
  return SafeSvgInline(kOpen + body + "</svg>", QStringLiteral("pic-"), QStringLiteral("pic-svg"), QString());
}
QString File(const QByteArray& body) { return QString::fromUtf8(SafeSvgFile(kOpen + body + "</svg>")); }

}  // namespace

// Each body is cleaned both ways, as a file and as inline markup, and must lose the same piece in
// both.
TEST(SafeSvg, WhatRunsOrReachesOutside_Should_BeLeftOutOfBothCopies) {
  struct Case {
    const char* what;
    QByteArray body;
    const char* gone;  // a piece of the hostile part, found in neither copy (case ignored)
  };
  // Several rows hide what they do. The tab written as a character reference splits the word
  // javascript, so that row looks for the rest of it. The x prefix is bound to the SVG namespace,
  // which makes x:script a real script element. The set elements would write an address or a
  // handler later, as an animation.
  const Case cases[] = {
      {"a script", "<script>zbHook('script')</script>", "zbHook"},
      {"a script in CDATA", "<script><![CDATA[zbHook('cdata')]]></script>", "zbHook"},
      {"an event handler", "<rect width=\"10\" height=\"10\" onload=\"zbHook('onload')\"/>", "zbHook"},
      {"a handler in capitals", "<rect width=\"10\" height=\"10\" ONCLICK=\"zbHook()\"/>", "zbHook"},
      {"embedded HTML", "<foreignObject><img xmlns=\"http://www.w3.org/1999/xhtml\" src=\"x\" onerror=\"zbHook()\"/></foreignObject>",
       "zbHook"},
      {"a script link", "<a href=\"javascript:zbHook()\"><rect width=\"10\" height=\"10\"/></a>", "javascript"},
      {"a script link with blanks", "<a xlink:href=\" java&#9;script:zbHook()\"><circle r=\"4\"/></a>", "script:"},
      {"an animated link", "<a><set attributeName=\"href\" to=\"javascript:zbHook()\"/><circle r=\"4\"/></a>", "zbHook"},
      {"an animated handler", "<rect width=\"1\" height=\"1\"><set attributeName=\"onmouseover\" to=\"zbHook()\"/></rect>", "zbHook"},
      {"a picture from the web", "<image href=\"https://tracker.example/p.png\" width=\"10\" height=\"10\"/>", "tracker"},
      {"a file outside", "<image xlink:href=\"../../../../etc/hostname\" width=\"10\" height=\"10\"/>", "hostname"},
      {"a use of another file", "<use href=\"https://evil.example/sprites.svg#a\"/>", "evil.example"},
      {"a fill from another file", "<rect width=\"10\" height=\"10\" fill=\"url(https://evil.example/p.svg#g)\"/>", "evil.example"},
      {"a style that imports", "<style>@import url(https://evil.example/x.css); rect{fill:red}</style>", "evil.example"},
      {"a style background", "<rect width=\"1\" height=\"1\" style=\"fill:red;background:url('//evil.example/b')\"/>",
       "evil.example"},
      {"an iframe", "<iframe src=\"https://evil.example/\"/>", "evil.example"},
      {"a namespaced extension", "<x:script xmlns:x=\"http://www.w3.org/2000/svg\">zbHook()</x:script>", "zbHook"},
      {"HTML inside a title", "<title><img src=\"x\" onerror=\"zbHook()\"/>A title</title>", "zbHook"},
  };
  for (const Case& c : cases) {
    const QString copies[] = {Inline(c.body), File(c.body)};
    for (const QString& copy : copies) {
      // An empty copy would pass the check below without proving anything. The rest of the picture
      // has to survive the removal.
      EXPECT_FALSE(copy.isEmpty()) << c.what;
      // Case is ignored so that a handler kept in another spelling still counts as kept.
      EXPECT_FALSE(copy.contains(QLatin1String(c.gone), Qt::CaseInsensitive)) << c.what << ": " << copy.toStdString();
    }
  }
}

TEST(SafeSvg, Drawing_Should_StayAsItWas) {
  // References that stay inside the document, a data address and escaped text: things that look
  // like the removed ones above but need nothing from outside.
  const QByteArray body =
      "<defs><linearGradient id=\"g\"><stop offset=\"0\" stop-color=\"red\"/></linearGradient></defs>"
      "<a href=\"https://example.org/\"><rect width=\"10\" height=\"10\" fill=\"url(#g)\"/></a>"
      "<use xlink:href=\"#g\"/><image href=\"data:image/png;base64,iVBORw0KGgo=\" width=\"5\" height=\"5\"/>"
      "<text x=\"1\" y=\"9\">Tom &amp; Jerry</text>";
  const QString file = File(body);
  EXPECT_TRUE(file.startsWith(QStringLiteral("<?xml"))) << file.toStdString();
  // Checked on the file copy, whose ids stay as they are; the inline copy renames them, as the
  // next test shows.
  for (const char* kept : {"<linearGradient id=\"g\">", "fill=\"url(#g)\"", "xlink:href=\"#g\"",
                           "href=\"data:image/png;base64,iVBORw0KGgo=\"", "Tom &amp; Jerry", "viewBox=\"0 0 100 50\""})
    EXPECT_TRUE(file.contains(QLatin1String(kept))) << kept << ": " << file.toStdString();
  // A link keeps its content, as a group.
  EXPECT_TRUE(file.contains(QStringLiteral("<g><rect"))) << file.toStdString();
}

TEST(SafeSvg, TheInlineCopy_Should_KeepItsIdsAndStylesToItself) {
  // Holds one example for each kind of renaming: an id selector, a list of selectors, a rule for
  // the page's body, a font rule, ids in elements, and references by address and by url with a
  // stray blank.
  const QString copy = Inline(
      "<style>#g{stop-color:red} .a, rect{fill:url(#g)} body{display:none} @font-face{font-family:x}</style>"
      "<defs><linearGradient id=\"g\"/><clipPath id=\"c\"><rect width=\"5\" height=\"5\"/></clipPath></defs>"
      "<path id=\"mvlbase\" class=\"a mvlitem\" d=\"M0,0 L10,10\" clip-path=\"url( '#c')\"/><use href=\"#g\"/>");
  EXPECT_TRUE(copy.startsWith(QStringLiteral("<svg id=\"pic-svg\""))) << copy.toStdString();
  EXPECT_TRUE(copy.contains(QStringLiteral("width=\"100%\" height=\"100%\""))) << copy.toStdString();
  // Every selector of a list gets the svg's id in front, so ".a, rect" becomes two scoped
  // selectors. The body rule then matches nothing outside the picture and cannot hide the page.
  // The blank inside the url is gone and its quotes remain. The id mvlbase, which the page uses
  // for its own base, is told apart by the prefix.
  for (const char* kept : {"id=\"pic-g\"", "id=\"pic-mvlbase\"", "href=\"#pic-g\"", "url('#pic-c')",
                           "#pic-svg #pic-g{stop-color:red}", "#pic-svg .a,#pic-svg rect{fill:url(#pic-g)}",
                           "#pic-svg body{display:none}"})
    EXPECT_TRUE(copy.contains(QLatin1String(kept))) << kept << ": " << copy.toStdString();
  // A font rule has no selector that could be scoped and would apply to the whole page, so it is
  // dropped.
  EXPECT_FALSE(copy.contains(QStringLiteral("font-face"))) << copy.toStdString();
  // Drawn outlines carry the player's class; the player's own classes are not borrowed, and outlines
  // that only define something are not drawn.
  EXPECT_TRUE(copy.contains(QStringLiteral("class=\"a mvlsvgpath\""))) << copy.toStdString();
  EXPECT_FALSE(copy.contains(QStringLiteral("mvlitem"))) << copy.toStdString();
  // Two elements could carry the class, the path and the rectangle in the clip path. The count of
  // 1 shows that the rectangle has none.
  EXPECT_EQ(copy.count(QStringLiteral("mvlsvgpath")), 1) << copy.toStdString();
}

TEST(SafeSvg, TheInlineCopy_Should_FillItsBoxWhateverTheDocumentSays) {
  // The document has no view box, only a size of 40 x 20, so the caller passes the box as the last
  // argument. Without it the drawing could not scale to the 100 percent the copy is given.
  const QString copy = SafeSvgInline("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"20\" x=\"5\" "
                                     "style=\"position:fixed;display:none\"><rect width=\"40\" height=\"20\"/></svg>",
                                     QStringLiteral("p-"), QStringLiteral("p-svg"), QStringLiteral("0 0 40 20"));
  EXPECT_TRUE(copy.contains(QStringLiteral("viewBox=\"0 0 40 20\""))) << copy.toStdString();
  // The document's own style is replaced, not merged: a fixed position or a display of none would
  // take the picture out of its place on the page.
  EXPECT_FALSE(copy.contains(QStringLiteral("fixed"))) << copy.toStdString();
  EXPECT_FALSE(copy.contains(QStringLiteral("x=\"5\""))) << copy.toStdString();
  EXPECT_TRUE(copy.contains(QStringLiteral("style=\"position:absolute;top:0;left:0;width:100%;height:100%;overflow:hidden\"")));
}

TEST(SafeSvg, BytesThatAreNoSvgDocument_Should_GiveNothing) {
  // Nothing at all, an SVG that breaks off in a tag, a well-formed document with another root, and
  // the start of a PNG. Broken input gives an empty result, not the part read so far, so a caller
  // can test for emptiness.
  for (const QByteArray& bytes : {QByteArray(), QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\"><rect"),
                                  QByteArray("<html><script>zbHook()</script></html>"), QByteArray("\x89PNG\r\n")}) {
    EXPECT_TRUE(SafeSvgFile(bytes).isEmpty()) << bytes.constData();
    EXPECT_TRUE(SafeSvgInline(bytes, QStringLiteral("p-"), QStringLiteral("p"), QString()).isEmpty()) << bytes.constData();
  }
}
