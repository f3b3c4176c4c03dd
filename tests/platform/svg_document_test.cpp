// The SVG document tree: reading, element kinds, attributes, changes, XML round trip, text encodings,
// and what it refuses.

#include "support/test_support.h"

#include "platform/stream.h"
#include "platform/svg/svg_document.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>

namespace {

// Feeds SVG text into TSVGDocument and checks the tree, sizes and errors that come out; the last
// two tests exercise SVGText's byte decoding and encoding without a document. Text goes in through
// Load or LoadFromStream, OuterSvg gives the root, and TSVGElement handles lead from there to
// children and attributes. Changes made through a handle land in the document, as its revision and
// saved XML show. kSample is shared by the tree, attribute and round-trip tests, which address its
// elements by position, so an element inserted in the middle shifts their indexes.
const char* const kSample =
    "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' width='200' height='100'>"
    "<defs><linearGradient id='g'><stop offset='0'/></linearGradient></defs>"
    "<g id='layer'><rect x='1' y='2' width='30' height='40'/><circle r='5'/><ellipse rx='3' ry='4'/>"
    "<line x1='0' y1='0' x2='100' y2='0'/><polyline points='0,0 1,1'/><polygon points='0,0 1,1 2,0'/>"
    "<path d='M0,0 L10,10'/></g>"
    "<!-- a comment -->"
    "<text x='5' y='5'>Hello <tspan>big</tspan> world<textPath xlink:href='#p'>on a path</textPath></text>"
    "<svg:rect xmlns:svg='http://www.w3.org/2000/svg' width='1' height='1'/>"
    "</svg>";

// Lists direct children only, in document order and with any prefix kept, as in "svg:rect". An
// element without children gives an empty list.
QStringList Names(TSVGElement e) {
  QStringList out;
  for (int i = 0; i < e.ChildCount(); ++i) out.append(e.Child(i).NodeName());
  return out;
}

}  // namespace

TEST(SvgDocument, ElementTreeWithKinds) {
  TSVGDocument doc;
  doc.Load(QString::fromLatin1(kSample));
  TSVGElement svg = doc.OuterSvg();
  ASSERT_TRUE(svg);
  EXPECT_TRUE(svg.Is(TSVGElementKind::Svg));
  // Elements only: the comment and the text between them do not count.
  EXPECT_EQ(Names(svg), (QStringList{"defs", "g", "text", "svg:rect"}));
  EXPECT_TRUE(svg.Child(0).Is(TSVGElementKind::Defs));
  // The prefix is dropped here, and the kind follows the local name: "svg:rect" counts as a Rect
  // just like a bare "rect".
  EXPECT_EQ(svg.Child(3).LocalName(), QStringLiteral("rect"));
  EXPECT_TRUE(svg.Child(3).Is(TSVGElementKind::Rect));

  struct Case {
    TSVGElementKind kind;
    bool pathShape;
  };
  // Same order as the shapes inside the "layer" group of kSample, because the loop below pairs
  // them by index.
  const Case shapes[] = {
      {TSVGElementKind::Rect, true},     {TSVGElementKind::Circle, true},  {TSVGElementKind::Ellipse, true},
      {TSVGElementKind::Line, true},     {TSVGElementKind::Polyline, true}, {TSVGElementKind::Polygon, true},
      {TSVGElementKind::Path, true},
  };
  TSVGElement g = svg.Child(1);
  EXPECT_TRUE(g.Is(TSVGElementKind::Group));
  // PathShape is a category tested through Is, while Kind returns the specific shape. A group is
  // outside it.
  EXPECT_FALSE(g.Is(TSVGElementKind::PathShape));
  // Must stop the test on a mismatch: the loop runs to ChildCount, and an extra child would read
  // past the end of shapes.
  ASSERT_EQ(g.ChildCount(), int(std::size(shapes)));
  for (int i = 0; i < g.ChildCount(); ++i) {
    EXPECT_EQ(g.Child(i).Kind(), shapes[i].kind) << i;
    EXPECT_EQ(g.Child(i).Is(TSVGElementKind::PathShape), shapes[i].pathShape) << i;
    // Parent hands back a separately obtained handle, so equality has to mean the same node.
    EXPECT_EQ(g.Child(i).Parent(), g);
  }
  TSVGElement text = svg.Child(2);
  EXPECT_TRUE(text.Is(TSVGElementKind::Text));
  EXPECT_TRUE(text.Child(0).Is(TSVGElementKind::TextChild));
  EXPECT_TRUE(text.Child(1).Is(TSVGElementKind::TextPath));
  // Only the element's own text is joined: "Hello " before the tspan and " world" after it give
  // two blanks in a row. "big" and "on a path" belong to the children.
  EXPECT_EQ(text.Text(), QStringLiteral("Hello  world"));
  // The text has two child elements, so 0 and 1 are the valid indexes. Outside them Child throws,
  // whereas FirstChild and NextSibling signal the end with a handle that tests false.
  EXPECT_THROW(text.Child(2), ESVGError);
  EXPECT_THROW(text.Child(-1), ESVGError);
  // Walking by siblings gives the same elements.
  QStringList walked;
  for (TSVGElement c = svg.FirstChild(); c; c = c.NextSibling()) walked.append(c.NodeName());
  EXPECT_EQ(walked, Names(svg));
}

TEST(SvgDocument, AttributesAsVariants) {
  TSVGDocument doc;
  doc.Load(QString::fromLatin1(kSample));
  TSVGElement rect = doc.OuterSvg().Child(1).Child(0);
  EXPECT_EQ(rect.Attribute(QStringLiteral("width")), QVariant(QStringLiteral("30")));
  // A missing attribute reads as an invalid variant, which keeps it distinct from one that is
  // present but empty.
  EXPECT_FALSE(rect.Attribute(QStringLiteral("rx")).isValid());
  EXPECT_TRUE(rect.HasAttribute(QStringLiteral("height")));
  EXPECT_FALSE(rect.HasAttribute(QStringLiteral("Height")));
  EXPECT_EQ(rect.AttributeNumber(QStringLiteral("height")), 40);
  // The numeric getter has no such way to say "missing", so it throws instead of returning 0.
  EXPECT_THROW(rect.AttributeNumber(QStringLiteral("rx")), ESVGError);
  EXPECT_EQ(rect.AttributeCount(), 4);
  // Indexes follow source order: x, y, width, height.
  EXPECT_EQ(rect.AttributeName(1), QStringLiteral("y"));
  TSVGElement textPath = doc.OuterSvg().Child(2).Child(1);
  EXPECT_EQ(textPath.AttributeText(QStringLiteral("xlink:href")), QStringLiteral("#p"));

  // Taken before both edits. Only growth is checked, so the size of the step per edit is left
  // open.
  const uint64_t before = doc.Revision();
  rect.SetAttribute(QStringLiteral("width"), QStringLiteral("12px"));
  rect.SetAttribute(QStringLiteral("stroke"), QStringLiteral("#FF0000"));
  EXPECT_GT(doc.Revision(), before);
  EXPECT_EQ(rect.AttributeText(QStringLiteral("width")), QStringLiteral("12px"));
  // A number with a unit is not a plain number: "12px" raises rather than being cut down to 12.
  EXPECT_THROW(rect.AttributeNumber(QStringLiteral("width")), ESVGError);
  // Overwriting width kept its place among the four attributes, so the new stroke is appended at
  // index 4.
  EXPECT_EQ(rect.AttributeName(4), QStringLiteral("stroke"));
  EXPECT_THROW(rect.SetAttribute(QStringLiteral("bad name"), QStringLiteral("1")), ESVGError);
}

TEST(SvgDocument, SaveAndLoadRoundTrip) {
  TSVGDocument doc;
  doc.Load(QString::fromLatin1(kSample));
  TSVGElement svg = doc.OuterSvg();
  TSVGElement defs = svg.Child(0);
  // AppendChild returns the new element, which is then filled in through that handle. It goes
  // after linearGradient, the order checked again after reloading.
  TSVGElement grad = defs.AppendChild(QStringLiteral("radialGradient"));
  grad.SetAttribute(QStringLiteral("id"), QStringLiteral("42"));
  TSVGElement stop = grad.AppendChild(QStringLiteral("stop"));
  stop.SetAttribute(QStringLiteral("style"), QStringLiteral("stop-color:#123456;stop-opacity:0.5"));
  svg.Child(1).Child(0).SetAttribute(QStringLiteral("fill"), QStringLiteral("url(#42)"));
  // The characters <, & and the double quotes cannot all stand raw in a saved attribute, so this
  // value tests escaping on the way out and unescaping on the way in.
  svg.Child(2).SetAttribute(QStringLiteral("style"), QStringLiteral("fill:#000000 !important;a<b&\"c\""));
  // An XML name may not begin with a digit.
  EXPECT_THROW(svg.AppendChild(QStringLiteral("1bad")), ESVGError);

  TMemoryStream stream;
  doc.SaveToStream(stream);
  // Saving leaves the position behind the written bytes; without the rewind the load would start
  // at the end.
  stream.SetPosition(0);
  TSVGDocument again;
  again.LoadFromStream(stream);
  EXPECT_EQ(again.Xml(), doc.Xml());
  TSVGElement svg2 = again.OuterSvg();
  EXPECT_EQ(Names(svg2.Child(0)), (QStringList{"linearGradient", "radialGradient"}));
  EXPECT_EQ(svg2.Child(0).Child(1).Child(0).AttributeText(QStringLiteral("style")),
            QStringLiteral("stop-color:#123456;stop-opacity:0.5"));
  EXPECT_EQ(svg2.Child(2).AttributeText(QStringLiteral("style")), QStringLiteral("fill:#000000 !important;a<b&\"c\""));
  // Text keeps its blanks and characters.
  EXPECT_EQ(svg2.Child(2).Text(), QStringLiteral("Hello  world"));
  EXPECT_EQ(svg2.Child(2).Child(0).Text(), QStringLiteral("big"));

  // Loading into the same document replaces the tree.
  stream.SetPosition(0);
  // The handles taken from doc earlier refer to the tree being replaced, so none of them is used
  // after this.
  doc.LoadFromStream(stream);
  EXPECT_EQ(doc.Xml(), again.Xml());
}

TEST(SvgDocument, IntrinsicSizeFromWidthHeightAndViewBox) {
  struct Case {
    const char* attributes;
    double w, h;
  };
  // Absolute lengths win over the viewBox, at 96 pixels to the inch, so 2in is 192. Percentages
  // give no size and fall back to the viewBox. With one side given, the viewBox ratio supplies the
  // other: width 80 with a 40 by 30 box gives 80 * 30 / 40 = 60. In the last case the rectangle
  // ends at 10 + 40 = 50 and 5 + 20 = 25.
  const Case cases[] = {
      {"width='200' height='100' viewBox='0 0 10 10'", 200, 100},
      {"width='2in' height='1cm'", 192, 96 / 2.54},
      {"viewBox='0 0 300 150'", 300, 150},
      {"width='100%' height='100%' viewBox='0 0 40 30'", 40, 30},
      {"width='80' viewBox='0 0 40 30'", 80, 60},
      {"height='60' viewBox='0 0 40 30'", 80, 60},
      // Nothing to go by: what it draws, from the origin.
      {"", 50, 25},
  };
  for (const Case& c : cases) {
    TSVGDocument doc;
    doc.Load(QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg' %1><rect x='10' y='5' width='40' height='20'/></svg>")
                 .arg(QString::fromLatin1(c.attributes)));
    const QSizeF s = doc.IntrinsicSize();
    EXPECT_NEAR(s.width(), c.w, 1e-6) << c.attributes;
    EXPECT_NEAR(s.height(), c.h, 1e-6) << c.attributes;
  }
}

TEST(SvgDocument, BrokenDocumentsRaiseAndLeaveItEmpty) {
  // The svg element adds a level of its own, so nested(n) is n + 1 elements deep.
  auto nested = [](int levels) {
    return QStringLiteral("<svg>") + QStringLiteral("<g>").repeated(levels) + QStringLiteral("</g>").repeated(levels) +
           QStringLiteral("</svg>");
  };
  QString many = QStringLiteral("<svg>");
  // Together with the root this makes kMaxElements + 1 elements, one over the limit.
  for (int i = 0; i < TSVGDocument::kMaxElements; ++i) many += QStringLiteral("<g/>");
  many += QStringLiteral("</svg>");
  // Each entity from b on repeats the one before it at least nine times, so the single &e; would
  // grow to more than 9 * 9 * 9 * 9 = 6561 copies of a. The load has to give up instead of
  // expanding it all.
  const QString laughs = QStringLiteral(
      "<!DOCTYPE svg [<!ENTITY a \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\">"
      "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">"
      "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\"><!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;\">]>"
      "<svg><text>&e;</text></svg>");
  // The two entities refer to each other, so expansion would never end unless the cycle or its
  // depth is caught.
  const QString loop = QStringLiteral("<!DOCTYPE svg [<!ENTITY a \"&b;\"><!ENTITY b \"&a;\">]><svg><text>&a;</text></svg>");
  const QString cases[] = {
      QString(),
      QStringLiteral("   "),
      QStringLiteral("not xml"),
      QStringLiteral("<svg"),
      QStringLiteral("<svg><rect></svg>"),
      QStringLiteral("<svg></svg><svg></svg>"),
      QStringLiteral("<html><body/></html>"),
      QStringLiteral("<svg><rect width='1' width='2'/></svg>"),
      nested(TSVGDocument::kMaxDepth),
      many,
      laughs,
      loop,
  };
  for (const QString& text : cases) {
    TSVGDocument doc;
    // Starts from a valid tree, so the emptiness checked below shows that a failed load discards
    // the old content too.
    doc.Load(QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg'/>"));
    try {
      doc.Load(text);
      // Records the failure and carries on, so the remaining inputs are still tried. The text is
      // cut to 80 characters because some inputs are huge.
      ADD_FAILURE() << "accepted: " << text.left(80).toStdString();
    } catch (const ESVGError& e) {
      EXPECT_FALSE(e.Message().isEmpty());
    }
    EXPECT_TRUE(doc.IsEmpty()) << text.left(80).toStdString();
    EXPECT_FALSE(doc.OuterSvg());
    // Asking an empty document for its size does not throw. The result is a default QSizeF, which
    // Qt makes invalid (-1 by -1), not zero by zero.
    EXPECT_EQ(doc.IntrinsicSize(), QSizeF());
  }
  // Down to the limit is fine, and renders.
  const QString fits = nested(TSVGDocument::kMaxDepth - 1);
  TSVGDocument doc;
  EXPECT_NO_THROW(doc.Load(fits));
  // Left unfilled because the pixels are not looked at; only the absence of an exception counts.
  QImage image(10, 10, QImage::Format_ARGB32_Premultiplied);
  EXPECT_NO_THROW(doc.Render(image, QRectF(0, 0, 10, 10)));
}

TEST(SvgDocument, EntitiesOfTheDocumentOnlyAndNoOutsideFiles) {
  // The file really exists and is readable, so its text can be missing from the result only
  // because it was not read.
  const QString secret = zbtest::TempDir() + QStringLiteral("/secret.txt");
  QFile f(secret);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("TOPSECRET");
  f.close();
  TSVGDocument doc;
  // The internal subset mixes cases the reader must get past: a comment holding "] >", a parameter
  // entity, an external entity, and an entity whose value uses another one. The namespace itself
  // also comes from an entity.
  doc.Load(QStringLiteral(
               "<?xml version='1.0'?><!DOCTYPE svg PUBLIC '-//W3C//DTD SVG 1.1//EN' "
               "'http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd' [\n"
               "<!ENTITY ns_svg \"http://www.w3.org/2000/svg\"> <!-- a comment ] > -->\n"
               "<!ENTITY word 'inner &amp; &ns_svg;'>\n"
               "<!ENTITY % param 'x'>\n"
               "<!ENTITY xxe SYSTEM 'file://%1'>\n]>\n"
               "<svg xmlns=\"&ns_svg;\"><text>&word;|&xxe;|&nbsp;|&amp;nbsp;</text>"
               "<![CDATA[&word;]]></svg>")
               .arg(secret));
  TSVGElement svg = doc.OuterSvg();
  EXPECT_EQ(svg.AttributeText(QStringLiteral("xmlns")), QStringLiteral("http://www.w3.org/2000/svg"));
  const QString text = svg.Child(0).Text();
  // &word; expands through &ns_svg; as well, the external &xxe; stays as written, and &nbsp;
  // becomes U+00A0 without being declared. &amp;nbsp; ends as the text "&nbsp;", which shows that
  // the result is not expanded a second time.
  EXPECT_EQ(text, QStringLiteral("inner & http://www.w3.org/2000/svg|&xxe;|\u00A0|&nbsp;"));
  EXPECT_FALSE(doc.Xml().contains(QStringLiteral("TOPSECRET")));
  // Inside CDATA an ampersand is plain text, so the reference stays although word is declared.
  EXPECT_TRUE(svg.Text().contains(QStringLiteral("&word;")));
}

TEST(SvgText, DecodedByMarkThenDeclarationThenUtf8) {
  struct Case {
    const char* name;
    QByteArray bytes;
  };
  const QString expected = QStringLiteral("<svg>caf\u00E9 \u20AC</svg>");
  const Case cases[] = {
      {"utf-8", QByteArray("<svg>caf\xC3\xA9 \xE2\x82\xAC</svg>")},
      {"utf-8 mark", QByteArray("\xEF\xBB\xBF<svg>caf\xC3\xA9 \xE2\x82\xAC</svg>")},
      {"utf-16le mark", QByteArray("\xFF\xFE", 2) + QByteArray(reinterpret_cast<const char*>(expected.utf16()), expected.size() * 2)},
  };
  // The expected text has no U+FEFF in front, so a byte order mark must be consumed, not passed on
  // as a character.
  for (const Case& c : cases) EXPECT_EQ(SVGText::Decode(c.bytes), expected) << c.name;

  const QByteArray cp1252("<?xml version=\"1.0\" encoding=\"windows-1252\"?><svg>caf\xE9 \x80</svg>");
  EXPECT_EQ(SVGText::Decode(cp1252),
            QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1252\"?><svg>caf\u00E9 \u20AC</svg>"));
  const QByteArray latin1("<?xml version='1.0' encoding='ISO-8859-1' ?><svg>caf\xE9</svg>");
  EXPECT_EQ(SVGText::Decode(latin1), QStringLiteral("<?xml version='1.0' encoding='ISO-8859-1' ?><svg>caf\u00E9</svg>"));
  // A declaration of UTF-8, or an unknown one, reads as UTF-8.
  EXPECT_EQ(SVGText::Decode("<?xml version='1.0' encoding='no-such-thing'?><svg>\xC3\xA9</svg>"),
            QStringLiteral("<?xml version='1.0' encoding='no-such-thing'?><svg>\u00E9</svg>"));
  EXPECT_EQ(SVGText::DeclaredEncoding(u"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>"),
            QStringLiteral("UTF-8"));
  // Only an XML declaration counts; an attribute of the same name on the root gives an empty
  // result.
  EXPECT_EQ(SVGText::DeclaredEncoding(u"<svg encoding='x'/>"), QString());
}

TEST(SvgText, EncodedSoThatDecodingGivesTheTextBack) {
  struct Case {
    QString text;
    QByteArray bytes;
  };
  const Case cases[] = {
      {QStringLiteral("<svg>\u00E9</svg>"), QByteArray("<svg>\xC3\xA9</svg>")},
      {QStringLiteral("<?xml version='1.0' encoding='ISO-8859-1'?><svg>\u00E9</svg>"),
       QByteArray("<?xml version='1.0' encoding='ISO-8859-1'?><svg>\xE9</svg>")},
      // The euro sign is not Latin-1: UTF-8 with a mark, which reading honours before the declaration.
      {QStringLiteral("<?xml version='1.0' encoding='ISO-8859-1'?><svg>\u20AC</svg>"),
       QByteArray("\xEF\xBB\xBF<?xml version='1.0' encoding='ISO-8859-1'?><svg>\xE2\x82\xAC</svg>")},
  };
  for (const Case& c : cases) {
    // Without a declaration the output is UTF-8 with no mark, as in the first case.
    EXPECT_EQ(SVGText::Encode(c.text), c.bytes) << c.text.toStdString();
    EXPECT_EQ(SVGText::Decode(SVGText::Encode(c.text)), c.text) << c.text.toStdString();
  }
  const QString utf16 = QStringLiteral("<?xml version='1.0' encoding='UTF-16'?><svg>\u4E2D</svg>");
  // Only the round trip is checked for UTF-16, which leaves the byte order and mark to Encode.
  EXPECT_EQ(SVGText::Decode(SVGText::Encode(utf16)), utf16);
}
