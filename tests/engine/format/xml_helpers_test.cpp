/*
 * Tests the XML helpers built on pugixml: parsing under limits, searches for elements and
 * attributes that ignore ASCII case, conversion of attribute text with a default, and writing that
 * reads back. The lookup caches, TXmlAttributeScope and TXmlElementIndex, are tested by
 * comparison. The same questions are answered first by the plain walk, then again while the cache
 * object lives, and the answers must be identical. The caches act on the searches merely by
 * existing, so the order of construction, questions and scope end matters in those tests.
 */
#include "engine/format/xml_helpers.h"

#include "platform/exception.h"
#include "platform/numeric.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QXmlStreamReader>

#include <bit>
#include <cmath>
#include <cstdint>

namespace {

// The node returned is only a handle into doc, so the caller keeps doc alive while using it.
// Parsing into the same doc again leaves earlier nodes invalid.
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
  // One element carries every kind of value the conversions meet: both decimal separators, a
  // hexadecimal integer with a dollar sign, text that starts like a number, and an attribute that
  // is present but empty.
  const pugi::xml_node e = Parse(doc, R"(<e Name="a &amp; b" W="1,5" h="2.25" N="42" hex="$1F" bad="4x"
                                           On="Yes" off="false" T="t" zero="0" odd="maybe" empty=""/>)");
  EXPECT_EQ(XmlAttrText(e, "name"), QStringLiteral("a & b"));
  EXPECT_EQ(XmlAttrText(e, "NAME"), QStringLiteral("a & b"));
  EXPECT_EQ(XmlAttrText(e, "missing", QStringLiteral("def")), QStringLiteral("def"));
  // An attribute that is present but empty counts as text, so the default is not used. The number
  // and boolean reads below do fall back to their default for the same attribute.
  EXPECT_EQ(XmlAttrText(e, "empty", QStringLiteral("def")), QString());
  EXPECT_TRUE(XmlHasAttribute(e, "EMPTY"));
  EXPECT_FALSE(XmlHasAttribute(e, "nam"));

  struct FloatCase { const char* name; double expected; };
  // A number must take up the whole text: "4x" gives the default -1, not 4. Both "1,5" and "2.25"
  // are read, whichever separator they use.
  for (const FloatCase& c : {FloatCase{"w", 1.5}, {"H", 2.25}, {"n", 42}, {"bad", -1}, {"missing", -1}, {"empty", -1}})
    EXPECT_DOUBLE_EQ(XmlAttrFloat(e, c.name, -1), c.expected) << c.name;

  struct IntCase { const char* name; Integer expected; };
  // "$1F" is hexadecimal, 1 * 16 + 15 = 31. "1,5" is a float but no integer, so it takes the
  // default and is not cut to 1.
  for (const IntCase& c : {IntCase{"n", 42}, {"HEX", 31}, {"bad", -1}, {"w", -1}, {"missing", -1}})
    EXPECT_EQ(XmlAttrInt(e, c.name, -1), c.expected) << c.name;

  struct BoolCase { const char* name; bool def; bool expected; };
  // The unknown word "maybe" is asked for with both defaults, which shows that the default comes
  // back and not a fixed value.
  for (const BoolCase& c : {BoolCase{"on", false, true}, {"OFF", true, false}, {"t", false, true},
                            {"zero", true, false}, {"odd", true, true}, {"odd", false, false},
                            {"empty", true, true}, {"missing", false, false}})
    EXPECT_EQ(XmlAttrBool(e, c.name, c.def), c.expected) << c.name;
}

TEST(XmlHelpers, AttributeScopesFindWhatTheWalkFinds) {
  // Names differing in case only: the first in the element wins, with a scope as without one.
  pugi::xml_document doc;
  // Also names longer than eight bytes that differ in case or in a letter after the eighth, and names of
  // letters beyond ASCII (whose case is not ignored) whose bytes differ in the bit that case changes.
  const pugi::xml_node outer = Parse(doc, "<o Name=\"1\" NAME=\"2\" b=\"3\" nameX=\"4\" x=\"\" stroke-colour=\"8\" "
                                          "STROKE-COLOUR=\"9\" stroke-coloux=\"10\" \xC3\xA9=\"11\">"
                                          "<i b=\"5\" B=\"6\"/><j b=\"7\"/></o>");
  const pugi::xml_node inner = outer.child("i");
  const pugi::xml_node other = outer.child("j");
  // The checks below pick answers by position in this list, for instance 8 for "Stroke-Colour" and
  // 12 for the accented letter, so new names belong at the end.
  const char* names[] = {"name", "NAME", "b", "namex", "x", "nam", "missing", "", "Stroke-Colour", "stroke-coloux",
                         "stroke-colou", "stroke-colourx", "\xC3\xA9", "\xC3\x89"};
  // Collects attribute handles, not values. Two handles are equal only when they refer to the same
  // attribute of the document, so choosing the wrong one of two names that differ in case is
  // noticed.
  const auto answers = [&](const pugi::xml_node& e) {
    std::vector<pugi::xml_attribute> found;
    for (const char* n : names) found.push_back(XmlAttribute(e, n));
    return found;
  };
  // Taken before any scope exists, so these are the walk's own answers, against which everything
  // below is measured.
  const auto outerBefore = answers(outer), innerBefore = answers(inner), otherBefore = answers(other);
  EXPECT_EQ(QString::fromUtf8(outerBefore[0].value()), QStringLiteral("1"));
  EXPECT_EQ(QString::fromUtf8(innerBefore[2].value()), QStringLiteral("5"));
  EXPECT_EQ(QString::fromUtf8(outerBefore[8].value()), QStringLiteral("8"));
  EXPECT_EQ(QString::fromUtf8(outerBefore[9].value()), QStringLiteral("10"));
  // "stroke-colou" is one letter short of a stored name: a match on the first bytes alone must not
  // count.
  EXPECT_FALSE(outerBefore[10]);
  EXPECT_EQ(QString::fromUtf8(outerBefore[12].value()), QStringLiteral("11"));
  // The bytes A9 and 89 differ only in the bit 0x20, which separates the cases in ASCII. Folding
  // that bit blindly would find the attribute here.
  EXPECT_FALSE(outerBefore[13]);
  {
    const TXmlAttributeScope outerScope(outer);
    EXPECT_EQ(answers(outer), outerBefore);
    {
      const TXmlAttributeScope innerScope(inner);
      EXPECT_EQ(answers(inner), innerBefore);
      EXPECT_EQ(answers(outer), outerBefore);
      // This element has no scope of its own while two others are in force; it must not be
      // answered from either of them.
      EXPECT_EQ(answers(other), otherBefore);
    }
    // The inner scope has ended, so its element is walked again, while the outer scope still
    // serves its own.
    EXPECT_EQ(answers(inner), innerBefore);
    EXPECT_EQ(answers(outer), outerBefore);
  }
  // Nothing stays registered once the scope is gone. A leftover entry would point at a destroyed
  // object.
  EXPECT_EQ(TXmlAttributeScope::For(outer), nullptr);
}

TEST(XmlHelpers, AttributeScopesOfManyAttributesFindWhatTheWalkFinds) {
  // Elements of a few, of dozens and of more attributes than the scope's table holds; names repeated in
  // another case, and names asked for that are not there.
  for (const int count : {3, 40, 63, 64, 65, 200}) {
    std::string xml = "<e";
    for (int i = 0; i < count; ++i) {
      xml += " a" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
      // The upper-case twin follows the lower-case name, so a search for "A7" must give "7", not
      // "upper7". The twins also raise the total: a count of 40 adds six (0, 7, 14, 21, 28, 35)
      // and makes 46 attributes.
      if (i % 7 == 0) xml += " A" + std::to_string(i) + "=\"upper" + std::to_string(i) + "\"";
    }
    xml += "/>";
    pugi::xml_document doc;
    const pugi::xml_node e = Parse(doc, xml.c_str());
    std::vector<std::string> names;
    // Goes 20 past the last attribute, so names just beyond the stored ones are asked for too; the
    // "b" names are absent throughout.
    for (int i = 0; i < count + 20; ++i) {
      names.push_back("a" + std::to_string(i));
      names.push_back("A" + std::to_string(i));
      names.push_back("b" + std::to_string(i));
    }
    const auto answers = [&] {
      std::vector<pugi::xml_attribute> found;
      for (const std::string& n : names) found.push_back(XmlAttribute(e, n.c_str()));
      return found;
    };
    const std::vector<pugi::xml_attribute> walked = answers();
    EXPECT_EQ(QString::fromUtf8(XmlAttribute(e, "A0").value()), QStringLiteral("0")) << count;
    // Declared after doc and e, the scope is destroyed before them at the end of each round.
    const TXmlAttributeScope scope(e);
    EXPECT_EQ(answers(), walked) << count;
  }
}

TEST(XmlHelpers, FindElementSearchesBelowDepthFirstInDocumentOrder) {
  pugi::xml_document doc;
  // The root is itself an "Item", so a search that included its starting element would return
  // "root". The nested "ITEM" comes before its shallower namesake in the document and wins.
  const pugi::xml_node root = Parse(doc, R"(<Item id="root">
      <group><ITEM id="deep"/></group>
      <item id="shallow"/>
    </Item>)");
  EXPECT_EQ(XmlAttrText(XmlFindElement(root, "item"), "id"), QStringLiteral("deep"));
  EXPECT_EQ(XmlAttrText(XmlFindElement(root, "GROUP"), "id"), QString());
  EXPECT_TRUE(XmlNameIs(XmlFindElement(root, "group"), "Group"));
  EXPECT_FALSE(XmlFindElement(root, "none"));
  // The element found has nothing below it, so the second search gives a null node and not the
  // element itself.
  EXPECT_FALSE(XmlFindElement(XmlFindElement(root, "item"), "item"));
}

// The children of the element alone, or with elements of their own before or after the one sought.
TEST(XmlHelpers, FindElementAmongChildrenAndTheirChildrenKeepsDocumentOrder) {
  struct Case {
    const char* xml;
    const char* found;  // the id of the element found, nullptr for none
  };
  // The fourth and fifth cases hold the same two candidates in opposite order: whichever starts
  // first in the document is found, not the one nearest the root.
  const Case cases[] = {
      {R"(<o><a/>text<TEXT id="direct"/><text id="later"/></o>)", "direct"},
      {R"(<o><a>words</a><b/></o>)", nullptr},
      {R"(<o>only words</o>)", nullptr},
      {R"(<o><a><text id="deep"/></a><text id="direct"/></o>)", "deep"},
      {R"(<o><text id="direct"/><a><text id="deep"/></a></o>)", "direct"},
      {R"(<o><b>words</b><a><c/></a><text id="after"/></o>)", "after"},
      {R"(<o><a><c/></a><b/></o>)", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xml);
    pugi::xml_document doc;
    const pugi::xml_node root = Parse(doc, c.xml);
    const pugi::xml_node found = XmlFindElement(root, "text");
    if (!c.found) {
      EXPECT_FALSE(found);
    } else {
      EXPECT_EQ(XmlAttrText(found, "id"), QString::fromUtf8(c.found));
    }
  }
}

TEST(XmlHelpers, ChildElementsKeepTheirOrderAndLeaveOutOtherNodes) {
  pugi::xml_document doc;
  const pugi::xml_node root = Parse(doc, "<r>text<b/><!-- c --><a><x/></a><![CDATA[d]]><c/></r>");
  // Only direct children are listed, so the "x" inside "a" is missing along with the text, the
  // comment and the CDATA.
  EXPECT_EQ(Names(XmlChildElements(root)), (QStringList{"b", "a", "c"}));
  EXPECT_TRUE(XmlChildElements(XmlFindElement(root, "c")).empty());
}

TEST(XmlHelpers, CharacterContentJoinsTextAndCdata) {
  pugi::xml_document doc;
  const pugi::xml_node root = Parse(doc, "<r><t>a &lt;b&gt; <![CDATA[<c> &amp;]]><i>not</i> d</t>"
                                         "<data>\n  SGVsbG8s\n  IHdvcmxkIQ==\n</data></r>");
  // Entities are decoded in plain text but not inside CDATA, so "&amp;" survives there. The text
  // of the nested "i" element does not belong to "t" and is left out.
  EXPECT_EQ(XmlText(XmlFindElement(root, "t")), QStringLiteral("a <b> <c> &amp; d"));
  // The line breaks and indents around the encoded lines are skipped, and both lines decode as one
  // run of bytes.
  EXPECT_EQ(XmlBase64(XmlFindElement(root, "data")), QByteArray("Hello, world!"));
  // The search gives a null node, and the text of a null node is empty, so callers may chain the
  // two without a check.
  EXPECT_EQ(XmlText(XmlFindElement(root, "missing")), QString());
}

TEST(XmlHelpers, UnescapeDecodesEntitiesAndCharacterReferencesOnly) {
  struct Case { const char* text; const char* expected; };
  // Whatever is not a complete, valid reference stays exactly as written: unknown names, missing
  // digits or semicolon, a surrogate (D800), zero, and a number too large for any character. Both
  // "x" and "X" introduce hexadecimal.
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
  // Expanded, "c" would be ten times "b", itself ten times the ten letters of "a": 1000 characters
  // from one reference. Each further level would multiply that by ten.
  const pugi::xml_node root = Parse(doc, R"(<?xml version="1.0"?>
<!DOCTYPE r [
  <!ENTITY a "aaaaaaaaaa">
  <!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;">
  <!ENTITY c "&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;">
  <!ENTITY file SYSTEM "file:///etc/passwd">
]>
<r>&c;|&file;</r>)");
  // Both references stay in the text as written, so neither growth nor file access can come from a
  // declaration.
  EXPECT_EQ(XmlText(root), QStringLiteral("&c;|&file;"));
  EXPECT_EQ(doc.first_child(), root);  // no DOCTYPE node
}

TEST(XmlHelpers, ParseRefusesBrokenAndOversizedDocuments) {
  // Nested 300 deep, beyond the default limit; the last line of this test shows that 256 levels
  // are still accepted.
  const QByteArray deep = QByteArray("<a>").repeated(300) + QByteArray("</a>").repeated(300);
  // The root counts too: 1 + 20 = 21 elements, one more than the limit of 20 given in the table.
  // Below, a limit of 21 lets the same bytes through.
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
    // A refused document leaves nothing behind, so a caller that catches the exception cannot go
    // on with half a tree.
    EXPECT_FALSE(doc.first_child()) << c.xml.left(40).constData();
  }
  pugi::xml_document doc;
  EXPECT_NO_THROW(XmlParse(doc, wide, kXmlParseOptions, {256, 21}));
  EXPECT_NO_THROW(XmlParse(doc, QByteArray("<a>").repeated(256) + QByteArray("</a>").repeated(256)));
}

TEST(XmlHelpers, ParseReadsTheDeclaredOrMarkedEncoding) {
  pugi::xml_document doc;
  // E9 and FC are single Latin-1 letters and would be malformed as UTF-8, so the values come out
  // right only if the declared encoding is followed.
  XmlParse(doc, QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r a=\"\xE9\">\xFC</r>"));
  EXPECT_EQ(XmlAttrText(doc.document_element(), "a"), QStringLiteral("\u00E9"));
  EXPECT_EQ(XmlText(doc.document_element()), QStringLiteral("\u00FC"));

  const QString text = QStringLiteral("<r>\u00E9</r>");
  // FF FE marks little-endian UTF-16. QString hands out its units in the machine's own byte order,
  // so mark and content agree on a little-endian host. Each unit takes two bytes.
  QByteArray utf16("\xFF\xFE");
  utf16.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
  XmlParse(doc, utf16);
  EXPECT_EQ(XmlText(doc.document_element()), QStringLiteral("\u00E9"));
}

TEST(XmlHelpers, NumbersBeyondTheirTypeTakeTheDefault) {
  pugi::xml_document doc;
  const pugi::xml_node e = Parse(doc, R"(<e big="1e39" small="-3.5e38" ok="2,5" huge="99999999999" neg="-42"
                                           id="-9223372036854775808" over="9223372036854775808"/>)");
  // A Single ends near 3.4e38, so 1e39 and -3.5e38 take the default instead of becoming infinite.
  // As a double, the same 1e39 is read below.
  EXPECT_FLOAT_EQ(XmlAttrSingle(e, "big", -1), -1);
  EXPECT_FLOAT_EQ(XmlAttrSingle(e, "small", -1), -1);
  EXPECT_FLOAT_EQ(XmlAttrSingle(e, "ok", -1), 2.5f);
  EXPECT_DOUBLE_EQ(XmlAttrFloat(e, "big", -1), 1e39);
  // 99999999999 does not fit the 32-bit Integer and gives the default, neither wrapped nor
  // clamped; the 64-bit read returns it whole.
  EXPECT_EQ(XmlAttrInt(e, "huge", 7), 7);
  EXPECT_EQ(XmlAttrInt(e, "neg", 7), -42);
  EXPECT_EQ(XmlAttrInt64(e, "huge", 7), 99999999999LL);
  EXPECT_EQ(XmlAttrInt64(e, "id", 7), INT64_MIN);
  // One past the largest 64-bit value. Its negative counterpart just above is the smallest one and
  // still fits.
  EXPECT_EQ(XmlAttrInt64(e, "over", 7), 7);
}

TEST(XmlHelpers, WrittenDocumentsReadBackAsTheyWere) {
  pugi::xml_document doc;
  pugi::xml_node root = XmlAddElement(doc, "root");
  // An XML reader turns raw tabs and line breaks in an attribute into spaces, so these come back
  // intact only if they are written as character references.
  XmlAddAttr(root, "text", QStringLiteral("a < b & \"c\" 'd' \u00E9\r\nnext\tline"));
  XmlAddFloat(root, "f", 12.5f);
  XmlAddInt(root, "i", -9000000000LL);
  XmlAddBool(root, "b", false);
  pugi::xml_node child = XmlAddElement(root, "child");
  XmlSetText(child, QStringLiteral("first"));
  // The second call replaces "first" instead of adding to it, as the text read back shows. The
  // sequence "]]>" may not stand raw in character content, so it has to be escaped.
  XmlSetText(child, QStringLiteral("<p>one</p>\r\n]]> & two\r\n"));
  const QByteArray text = XmlSave(doc);
  EXPECT_TRUE(text.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root text="));
  // Floats are stored with a point and four decimals, and attributes keep the order in which they
  // were added.
  EXPECT_TRUE(text.contains("f=\"12.5000\" i=\"-9000000000\" b=\"false\""));

  pugi::xml_document back;
  XmlParse(back, text);
  const pugi::xml_node r = back.document_element();
  EXPECT_EQ(XmlAttrText(r, "text"), QStringLiteral("a < b & \"c\" 'd' \u00E9\r\nnext\tline"));
  // Line ends of character content read as LF, which text lists take as line breaks.
  EXPECT_EQ(XmlText(XmlFindElement(r, "child")), QStringLiteral("<p>one</p>\n]]> & two\n"));
}

TEST(XmlHelpers, OnlyCharactersXmlAllowsAreWritten) {
  pugi::xml_document doc;
  pugi::xml_node root = XmlAddElement(doc, "root");
  // The control characters and U+FFFE are dropped from the value without a substitute, while the
  // tab is allowed and kept: "abcd", tab, "ef" remains.
  XmlAddAttr(root, "title", QStringLiteral("a\u0007b\u0001c\u001Fd\te\uFFFEf"));
  XmlSetText(root, QStringLiteral("x\u001By\u000Bz\r\n"));
  const QByteArray text = XmlSave(doc);
  // XML 1.0 forbids these characters even as numeric references, so writing them in that form
  // would not help; a strict reader would still refuse the file.
  for (int c = 1; c < 32; ++c)
    if (c != '\t' && c != '\n' && c != '\r') {
      EXPECT_FALSE(text.contains(QByteArray("&#") + QByteArray::number(c) + ';')) << c;
    }
  // A strict XML reader takes the whole file.
  QXmlStreamReader strict(text);
  while (!strict.atEnd()) strict.readNext();
  EXPECT_FALSE(strict.hasError()) << strict.errorString().toStdString();
  pugi::xml_document back;
  XmlParse(back, text);
  EXPECT_EQ(XmlAttrText(back.document_element(), "title"), QStringLiteral("abcd\tef"));
  EXPECT_EQ(XmlText(back.document_element()), QStringLiteral("xyz\n"));

  // Files written before hold such characters as references: they still read.
  pugi::xml_document old;
  // Reading is more lenient than writing: the characters come through from decimal references,
  // with or without a leading zero, and from hexadecimal ones.
  const pugi::xml_node r = Parse(old, "<root title=\"a&#07;b&#x1;\">t&#7;</root>");
  EXPECT_EQ(XmlAttrText(r, "title"), QStringLiteral("a\u0007b\u0001"));
  EXPECT_EQ(XmlText(r), QStringLiteral("t\u0007"));
}

TEST(XmlHelpers, NamesThatMayStandInADocument) {
  // The last name is UTF-8 with accented letters, so names are not limited to ASCII.
  for (const char* good : {"data-x", "data-a.b_c", "_x", "d\xC3\xA9j\xC3\xA0"})
    EXPECT_TRUE(XmlIsName(QString::fromUtf8(good))) << good;
  // The colon is refused although XML itself permits it in names, so a prefixed name does not
  // pass.
  for (const char* bad : {"", "1x", "-x", "data-a b", "data-\"q", "a:b", "a=b", ".x", "a<b"})
    EXPECT_FALSE(XmlIsName(QString::fromUtf8(bad))) << bad;
}

TEST(XmlHelpers, FindElementsListsEveryMatchInDocumentOrder) {
  pugi::xml_document doc;
  // The second match lies inside the first: the search goes on below an element it has already
  // listed.
  const pugi::xml_node root = Parse(doc, R"(<r><s id="1"><s id="2"/></s><x><S id="3"/></x></r>)");
  QStringList ids;
  for (const pugi::xml_node& s : XmlFindElements(root, "s")) ids << XmlAttrText(s, "id");
  EXPECT_EQ(ids, QStringList({"1", "2", "3"}));
  // The element searched from is left out here too, so "x" finds no "x" below itself.
  EXPECT_TRUE(XmlFindElements(XmlFindElement(root, "x"), "x").empty());
  // Of several names, in one list in document order.
  const pugi::xml_node mixed = Parse(doc, R"(<r><t id="1"><s id="2"/></t><x><S id="3"><T id="4"/></S></x><u id="5"/></r>)");
  ids.clear();
  // With two names the matches are interleaved as they stand in the document, not grouped by name,
  // and "u" is skipped.
  for (const pugi::xml_node& e : XmlFindElements(mixed, {"s", "t"})) ids << XmlAttrText(e, "id");
  EXPECT_EQ(ids, QStringList({"1", "2", "3", "4"}));
}

// An element index answers the searches of its element and names as the walk does (first match, every
// match in document order, names in another case, names of the element itself left out); other elements,
// names it does not hold and nested indexes are answered as without it.
// The parse in the bytes themselves reads every document as the copying parse does, and refuses the same.
TEST(XmlHelpers, ParseInPlaceReadsAsTheCopyingParse) {
  const QString text = QStringLiteral("<r a=\"\u00E9\">\u00FC</r>");
  QByteArray utf16("\xFF\xFE");
  utf16.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
  const QByteArray documents[] = {
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r a=\"\xE9\">\xFC</r>",
      utf16,
      "<r a=\"&lt;&#233;&amp;\" b='x&#10;y'>one<![CDATA[<two>]]>\r\nthree<e/></r>",
      "<a><b></a>",
      "<a/><b/>",
      QByteArray("<a>").repeated(300) + QByteArray("</a>").repeated(300),
  };
  for (const QByteArray& bytes : documents) {
    pugi::xml_document copied, inPlace;
    // Copies the bytes for real, where a plain QByteArray copy would share them. The in-place
    // parse writes into its buffer, and the tree keeps pointing there, so own must stay alive and
    // unchanged while inPlace is used.
    QByteArray own(bytes.constData(), bytes.size());
    bool copyFailed = false, inPlaceFailed = false;
    try {
      XmlParse(copied, bytes);
    } catch (const EXmlError&) {
      copyFailed = true;
    }
    try {
      XmlParseInPlace(inPlace, own);
    } catch (const EXmlError&) {
      inPlaceFailed = true;
    }
    EXPECT_EQ(inPlaceFailed, copyFailed) << bytes.left(40).constData();
    // Also compared when both parses refuse: neither tree may then hold something the other lacks.
    EXPECT_EQ(XmlSave(inPlace), XmlSave(copied)) << bytes.left(40).constData();
    // Two empty results would be equal as well, so an accepted document must also give some
    // output.
    if (!copyFailed) {
      EXPECT_FALSE(XmlSave(inPlace).isEmpty());
    }
  }
}

TEST(XmlHelpers, ElementIndexAnswersAsTheWalk) {
  pugi::xml_document doc;
  // The root's own name is among those searched for and must be left out. Mixed spellings of the
  // same names stand at different depths.
  const pugi::xml_node root = Parse(doc, "<Style><style id=\"1\"/><objects><shape><Objects><Script id=\"2\"/>"
                                         "</Objects></shape></objects><frames><style id=\"3\"/></frames>"
                                         "<script id=\"4\"/></Style>");
  const pugi::xml_node objects = root.child("objects");
  // Joins id and name as spelled in the document, for instance "2Script", so an answer shows both
  // which element was found and that its spelling is untouched.
  const auto ids = [](const std::vector<pugi::xml_node>& nodes) {
    QStringList out;
    for (const pugi::xml_node& n : nodes) out << QString::fromUtf8(n.attribute("id").value()) + QString::fromUtf8(n.name());
    return out;
  };
  // Asks from two starting elements, for names the index below holds, for "shape", which it does
  // not hold, and for "templates", which has no element at all.
  const auto answers = [&] {
    QStringList out;
    for (const pugi::xml_node& e : {root, objects}) {
      for (const char* name : {"style", "STYLE", "objects", "script", "frames", "templates", "shape"}) {
        out << QString::fromUtf8(XmlFindElement(e, name).name()) << Names(XmlFindElements(e, name));
      }
      out << ids(XmlFindElements(e, {"style", "Script"})) << ids(XmlFindElements(e, {"style", "shape"}));
    }
    return out;
  };
  const QStringList walked = answers();
  EXPECT_EQ(ids(XmlFindElements(root, {"style", "script"})),
            (QStringList{"1style", "2Script", "3style", "4script"}));
  {
    // "templates" is indexed though the document has none, so the index must be able to answer
    // that there is no match.
    const TXmlElementIndex index(root, {"style", "script", "objects", "templates", "frames"});
    EXPECT_EQ(answers(), walked);
    // An index serves only its own element, and only if it holds the name. These two calls fail
    // one condition each, and the search then falls back to the walk.
    EXPECT_EQ(TXmlElementIndex::For(root, {"shape"}), nullptr);
    EXPECT_EQ(TXmlElementIndex::For(objects, {"style"}), nullptr);
    {
      const TXmlElementIndex inner(objects, {"shape", "objects"});
      EXPECT_EQ(answers(), walked);
      // The nested index does not hide the outer one: each is still found through its own element,
      // with the names in any case.
      EXPECT_EQ(TXmlElementIndex::For(root, {"Style"}), &index);
      EXPECT_EQ(TXmlElementIndex::For(objects, {"SHAPE"}), &inner);
    }
    // With the inner index gone, the outer one must not step in for "objects", although that
    // element lies below its root.
    EXPECT_EQ(TXmlElementIndex::For(objects, {"shape"}), nullptr);
  }
  EXPECT_EQ(TXmlElementIndex::For(root, {"style"}), nullptr);
  EXPECT_EQ(answers(), walked);
}

// The child searches answer from the scope's list of children as they do by walking: elements of children
// with and without elements of their own, in either case, beyond the list's size, and of names beyond
// ASCII whose bytes differ only in the bit that case changes.
TEST(XmlHelpers, ChildSearchesAnswerWithAScopeAsWithout) {
  std::string many = "<o>";
  // Fourteen animations, the ellipse and the text make 16 children, with the two odd ones at the
  // very end where a list cut short would lose them.
  for (int i = 0; i < 14; ++i) many += "<animation id=\"a" + std::to_string(i) + "\"/>";
  many += "<Ellipse id=\"late\"/><text id=\"t\">words</text></o>";
  std::string wide = "<o";
  // Here the attributes are many and the children few, so an element with 70 attributes must still
  // have its children found.
  for (int i = 0; i < 70; ++i) wide += " a" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
  wide += "><rect id=\"r\"/><text id=\"t\"/></o>";
  // The checks after the loop use entries 2 and 4 by number, so their places in this list must not
  // change.
  const std::string documents[] = {
      R"(<o><rect id="r"/><text id="t">&lt;p&gt;</text></o>)",
      R"(<o>words<ANIMATION id="a1"/><!-- note --><animation id="a2"/><Path id="p"/><TEXT id="t"/></o>)",
      R"(<o><objects><shape><text id="deep"/></shape></objects><text id="t"/><rect id="r"/></o>)",
      R"(<o><text id="t"/><objects><shape><text id="deep"/></shape></objects></o>)",
      "<o><\xC3\x80 id=\"upper\"/><\xC3\xA0 id=\"lower\"/></o>",
      R"(<o/>)",
      many,
      wide,
  };
  const auto answers = [](const pugi::xml_node& e) {
    QStringList out;
    // Each name is put to three searches: the first match at any depth, the first direct child,
    // and all direct children. Joining the ids with commas makes order and number part of the
    // comparison.
    for (const char* name : {"text", "TEXT", "rect", "ellipse", "path", "objects", "animation", "shape", "none",
                             "\xC3\xA0", "\xC3\x80"}) {
      out << XmlAttrText(XmlFindElement(e, name), "id") << XmlAttrText(XmlDirectChild(e, name), "id");
      QStringList ids;
      for (const pugi::xml_node& c : XmlChildElements(e, name)) ids << XmlAttrText(c, "id");
      out << ids.join(QLatin1Char(','));
    }
    // Starts at a value that is no position in the list, so a call that leaves it alone differs
    // visibly from one that reports a match.
    int which = -2;
    out << XmlAttrText(XmlFirstChildOf(e, {"rect", "ellipse", "path"}, &which), "id") << QString::number(which);
    return out;
  };
  for (const std::string& xml : documents) {
    SCOPED_TRACE(xml);
    pugi::xml_document doc;
    const pugi::xml_node root = Parse(doc, xml.c_str());
    const QStringList walked = answers(root);
    const TXmlAttributeScope scope(root);
    EXPECT_EQ(answers(root), walked);
  }
  // What the walk finds, so that the comparison above compares something.
  pugi::xml_document doc;
  const pugi::xml_node root = Parse(doc, many.c_str());
  const TXmlAttributeScope scope(root);
  EXPECT_EQ(XmlChildElements(root, "animation").size(), 14u);
  int which = -2;
  EXPECT_EQ(XmlAttrText(XmlFirstChildOf(root, {"rect", "ellipse", "path"}, &which), "id"), QStringLiteral("late"));
  // The position is that of the name in the list passed in, where "ellipse" is second, not that of
  // the child among its siblings.
  EXPECT_EQ(which, 1);
  EXPECT_EQ(XmlAttrText(XmlFindElement(root, "Text"), "id"), QStringLiteral("t"));
  pugi::xml_document nested;
  const pugi::xml_node first = Parse(nested, documents[2].c_str());
  const TXmlAttributeScope nestedScope(first);
  // "t" is the direct child, but "deep" starts earlier in the document. The scope's list of
  // children must not make the search prefer "t".
  EXPECT_EQ(XmlAttrText(XmlFindElement(first, "text"), "id"), QStringLiteral("deep"));
  pugi::xml_document accents;
  const pugi::xml_node accented = Parse(accents, documents[4].c_str());
  const TXmlAttributeScope accentScope(accented);
  // The upper-case letter stands first, yet the lower-case one is found, because case is ignored
  // for ASCII only.
  EXPECT_EQ(XmlAttrText(XmlFindElement(accented, "\xC3\xA0"), "id"), QStringLiteral("lower"));
}

// Numbers in the stored form are read without the general parse: the value is the one it gives, to the
// bit (the sign of zero included), and what it refuses still gives the default.
TEST(XmlHelpers, StoredNumbersReadAsTheGeneralParseReadsThem) {
  // The stored form is digits, a point and four decimals. Around it stand near misses, such as
  // three or five decimals, a comma, a plus sign, an exponent or a trailing character, which a
  // shortcut must not mistake for it.
  const char* texts[] = {"0.0000",  "-0.0000", "1.0000",    "37.0000",          "-37.0000", "999999999.0000",
                         "4294967296.0000",    "99999999999.0000", "12.5000",  "0.0001",   "37.000",
                         "37.00000", "37.0000x", "+3.0000", "3,0000",          ".0000",    "-.0000",  "-",
                         "0001.0000", "3.0000e1", "37.", "37", "-12.3456", "0.1000", "0.3000", "2.0300",
                         "999999999.9999", "123456.7891", "1.00a0", "1.0000 ", "-0.0001"};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    pugi::xml_document doc;
    pugi::xml_node e = doc.append_child("e");
    e.append_attribute("v").set_value(text);
    // -7 is the value of none of the texts, so it can only mean that the default was returned.
    double general = -7;
    const bool parsed = TryStrToFloatC(text, general);
    const double asDouble = XmlAttrFloat(e, "v", -7);
    const Single asSingle = XmlAttrSingle(e, "v", -7);
    if (!parsed) {
      EXPECT_EQ(asDouble, -7);
      EXPECT_EQ(asSingle, -7);
      continue;
    }
    // Compared as bits because == treats 0.0 and -0.0 as equal and would miss a lost sign.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(asDouble), std::bit_cast<std::uint64_t>(general));
    // The Single must equal the double rounded once more. A value built directly as a Single could
    // differ in its last bit.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(asSingle), std::bit_cast<std::uint32_t>(Single(general)));
  }
  pugi::xml_document doc;
  // Fixed expectations that do not lean on TryStrToFloatC, so an error shared by both ways of
  // reading would still show.
  const pugi::xml_node e = Parse(doc, R"(<e a="-0.0000" b="99999999999.0000" c="37.0000x"/>)");
  EXPECT_TRUE(std::signbit(XmlAttrSingle(e, "a", 1)));
  EXPECT_EQ(XmlAttrFloat(e, "b", 0), 99999999999.0);
  EXPECT_EQ(XmlAttrFloat(e, "c", -1), -1);
}
