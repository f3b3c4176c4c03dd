#include "engine/format/xml_helpers.h"

#include "platform/exception.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

pugi::xml_node Parse(pugi::xml_document& doc, const char* xml) {
  XmlParse(doc, QByteArray(xml));
  return doc.document_element();
}

QStringList Names(const std::vector<pugi::xml_node>& nodes) {
  QStringList out;
  for (const auto& n : nodes) out << QString::fromUtf8(n.name());
  return out;
}

}  // namespace

TEST(XmlHelpers, AttributesAreFoundWithoutRegardToCaseAndFallBackToTheDefault) {
  pugi::xml_document doc;
  const pugi::xml_node e = Parse(doc, R"(<e Name="a &amp; b" W="1,5" h="2.25" N="42" hex="$1F" bad="4x"
                                           On="Yes" off="false" T="t" zero="0" odd="maybe" empty=""/>)");
  EXPECT_EQ(XmlAttrText(e, "name"), QStringLiteral("a & b"));
  EXPECT_EQ(XmlAttrText(e, "NAME"), QStringLiteral("a & b"));
  EXPECT_EQ(XmlAttrText(e, "missing", QStringLiteral("def")), QStringLiteral("def"));
  EXPECT_EQ(XmlAttrText(e, "empty", QStringLiteral("def")), QString());
  EXPECT_TRUE(XmlHasAttribute(e, "EMPTY"));
  EXPECT_FALSE(XmlHasAttribute(e, "nam"));

  struct FloatCase { const char* name; double expected; };
  for (const FloatCase& c : {FloatCase{"w", 1.5}, {"H", 2.25}, {"n", 42}, {"bad", -1}, {"missing", -1}, {"empty", -1}})
    EXPECT_DOUBLE_EQ(XmlAttrFloat(e, c.name, -1), c.expected) << c.name;

  struct IntCase { const char* name; Integer expected; };
  for (const IntCase& c : {IntCase{"n", 42}, {"HEX", 31}, {"bad", -1}, {"w", -1}, {"missing", -1}})
    EXPECT_EQ(XmlAttrInt(e, c.name, -1), c.expected) << c.name;

  struct BoolCase { const char* name; bool def; bool expected; };
  for (const BoolCase& c : {BoolCase{"on", false, true}, {"OFF", true, false}, {"t", false, true},
                            {"zero", true, false}, {"odd", true, true}, {"odd", false, false},
                            {"empty", true, true}, {"missing", false, false}})
    EXPECT_EQ(XmlAttrBool(e, c.name, c.def), c.expected) << c.name;
}

TEST(XmlHelpers, FindElementSearchesBelowDepthFirstInDocumentOrder) {
  pugi::xml_document doc;
  const pugi::xml_node root = Parse(doc, R"(<Item id="root">
      <group><ITEM id="deep"/></group>
      <item id="shallow"/>
    </Item>)");
  EXPECT_EQ(XmlAttrText(XmlFindElement(root, "item"), "id"), QStringLiteral("deep"));
  EXPECT_EQ(XmlAttrText(XmlFindElement(root, "GROUP"), "id"), QString());
  EXPECT_TRUE(XmlNameIs(XmlFindElement(root, "group"), "Group"));
  EXPECT_FALSE(XmlFindElement(root, "none"));
  EXPECT_FALSE(XmlFindElement(XmlFindElement(root, "item"), "item"));
}

TEST(XmlHelpers, ChildElementsKeepTheirOrderAndLeaveOutOtherNodes) {
  pugi::xml_document doc;
  const pugi::xml_node root = Parse(doc, "<r>text<b/><!-- c --><a><x/></a><![CDATA[d]]><c/></r>");
  EXPECT_EQ(Names(XmlChildElements(root)), (QStringList{"b", "a", "c"}));
  EXPECT_TRUE(XmlChildElements(XmlFindElement(root, "c")).empty());
}

TEST(XmlHelpers, CharacterContentJoinsTextAndCdata) {
  pugi::xml_document doc;
  const pugi::xml_node root = Parse(doc, "<r><t>a &lt;b&gt; <![CDATA[<c> &amp;]]><i>not</i> d</t>"
                                         "<data>\n  SGVsbG8s\n  IHdvcmxkIQ==\n</data></r>");
  EXPECT_EQ(XmlText(XmlFindElement(root, "t")), QStringLiteral("a <b> <c> &amp; d"));
  EXPECT_EQ(XmlBase64(XmlFindElement(root, "data")), QByteArray("Hello, world!"));
  EXPECT_EQ(XmlText(XmlFindElement(root, "missing")), QString());
}

TEST(XmlHelpers, UnescapeDecodesEntitiesAndCharacterReferencesOnly) {
  struct Case { const char* text; const char* expected; };
  const Case cases[] = {
      {"a &amp; b", "a & b"},
      {"&lt;p class=&quot;x&quot;&gt;&apos;", "<p class=\"x\">'"},
      {"&amp;lt;", "&lt;"},                  // decoded once
      {"&#65;&#x42;&#X43;", "ABC"},
      {"&#x1F600;", "\xF0\x9F\x98\x80"},
      {"&nbsp; &unknown; & &#; &#x; &#12a; &#xD800; &#0; &#1234567890123;", "&nbsp; &unknown; & &#; &#x; &#12a; &#xD800; &#0; &#1234567890123;"},
      {"&#65", "&#65"},
  };
  for (const Case& c : cases) EXPECT_EQ(XmlUnescape(QString::fromUtf8(c.text)), QString::fromUtf8(c.expected)) << c.text;
}

TEST(XmlHelpers, ParseNeverExpandsDeclaredEntitiesNorReadsOutsideFiles) {
  pugi::xml_document doc;
  const pugi::xml_node root = Parse(doc, R"(<?xml version="1.0"?>
<!DOCTYPE r [
  <!ENTITY a "aaaaaaaaaa">
  <!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;">
  <!ENTITY c "&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;">
  <!ENTITY file SYSTEM "file:///etc/passwd">
]>
<r>&c;|&file;</r>)");
  EXPECT_EQ(XmlText(root), QStringLiteral("&c;|&file;"));
  EXPECT_EQ(doc.first_child(), root);  // no DOCTYPE node
}

TEST(XmlHelpers, ParseRefusesBrokenAndOversizedDocuments) {
  const QByteArray deep = QByteArray("<a>").repeated(300) + QByteArray("</a>").repeated(300);
  const QByteArray wide = "<r>" + QByteArray("<e/>").repeated(20) + "</r>";
  struct Case { QByteArray xml; TXmlLimits limits; };
  const Case cases[] = {
      {"<a><b></a>", {}},
      {"", {}},
      {"<?xml version=\"1.0\"?><!-- only a comment -->", {}},
      {"<a/><b/>", {}},
      {deep, {}},
      {wide, {256, 20}},
  };
  for (const Case& c : cases) {
    pugi::xml_document doc;
    EXPECT_THROW(XmlParse(doc, c.xml, kXmlParseOptions, c.limits), EXmlError) << c.xml.left(40).constData();
    EXPECT_FALSE(doc.first_child()) << c.xml.left(40).constData();
  }
  pugi::xml_document doc;
  EXPECT_NO_THROW(XmlParse(doc, wide, kXmlParseOptions, {256, 21}));
  EXPECT_NO_THROW(XmlParse(doc, QByteArray("<a>").repeated(256) + QByteArray("</a>").repeated(256)));
}

TEST(XmlHelpers, ParseReadsTheDeclaredOrMarkedEncoding) {
  pugi::xml_document doc;
  XmlParse(doc, QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r a=\"\xE9\">\xFC</r>"));
  EXPECT_EQ(XmlAttrText(doc.document_element(), "a"), QStringLiteral("\u00E9"));
  EXPECT_EQ(XmlText(doc.document_element()), QStringLiteral("\u00FC"));

  const QString text = QStringLiteral("<r>\u00E9</r>");
  QByteArray utf16("\xFF\xFE");
  utf16.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
  XmlParse(doc, utf16);
  EXPECT_EQ(XmlText(doc.document_element()), QStringLiteral("\u00E9"));
}
