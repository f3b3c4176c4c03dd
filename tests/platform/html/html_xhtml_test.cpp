// The XHTML form of our document tree, for XML documents that embed it: well-formed whatever the HTML.

#include "platform/html/html_xhtml.h"

#include "platform/html/html_document.h"

#include <gtest/gtest.h>

#include <QXmlStreamReader>

namespace {

// Only the body's content is returned, without the body tag itself, so the result is a fragment
// that may have several top-level nodes.
QString BodyXhtml(const QString& html) {
  THtDocument doc;
  doc.SetInnerHTML(html);
  return THtXhtmlWriter::InnerXHTML(doc.BodyElement());
}

// XML allows one root, so the fragment is wrapped in a body element of the XHTML namespace. The
// reader's atEnd() also turns true on an error, so the loop stops on malformed input and
// hasError() tells the two ends apart.
bool WellFormed(const QString& xhtml) {
  QXmlStreamReader r(QStringLiteral("<body xmlns=\"http://www.w3.org/1999/xhtml\">") + xhtml + QStringLiteral("</body>"));
  while (!r.atEnd()) r.readNext();
  return !r.hasError();
}

}  // namespace

TEST(HtmlXhtml, Documents_Should_BecomeWellFormedXhtml) {
  struct Case {
    const char* html;
    const char* xhtml;
  };
  // In the last case A is read as a second a, so the first value, 1, stays, and the prefixed b:c
  // is dropped.
  const Case cases[] = {
      {"<p>a<br>b</p><hr><p><img src=\"x.png\" alt=a></p>", "<p>a<br/>b</p><hr/><p><img src=\"x.png\" alt=\"a\"/></p>"},
      {"<p>&copy; &euro; &hellip;&nbsp;&amp; &lt;&gt; \"q\"</p>", "<p>\u00A9 \u20AC \u2026\u00A0&amp; &lt;&gt; \"q\"</p>"},
      {"<p title='a\"b &amp; c'>x</p>", "<p title=\"a&quot;b &amp; c\">x</p>"},
      {"<p>a<!-- gone -- here -->b</p>", "<p>ab</p>"},
      {"<p><o:p>kept</o:p></p>", "<p>kept</p>"},
      {"<p a=1 A=2 b:c=3>x</p>", "<p a=\"1\">x</p>"},
  };
  for (const Case& c : cases) {
    const QString out = BodyXhtml(QString::fromUtf8(c.html));
    EXPECT_EQ(out, QString::fromUtf8(c.xhtml)) << c.html;
    EXPECT_TRUE(WellFormed(out)) << qPrintable(out);
  }
  EXPECT_EQ(THtXhtmlWriter::InnerXHTML(nullptr), QString());

  // Characters XML cannot hold, put into the tree in code, are left out.
  THtDocument doc;
  doc.SetInnerHTML(QStringLiteral("<p>x</p>"));
  // The literal is split after \x01 because the hex escape would otherwise take the b as another
  // digit.
  doc.FirstTextElement()->SetText(QStringLiteral("a\x01" "b") + QChar(0xFFFF) + QChar(0xD800) + QStringLiteral("c"));
  EXPECT_EQ(THtXhtmlWriter::InnerXHTML(doc.BodyElement()), QStringLiteral("<p>abc</p>"));
}
