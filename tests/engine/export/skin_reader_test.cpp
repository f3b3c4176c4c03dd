/*
 * Checks how a skin, an XML file with declared variables and an HTML template, is turned into a
 * page by replacing the placeholders in the template. The usual path is Load, which reads the skin
 * and calls Init with the document's player variables, then the page parts set directly in the
 * reader's fields, then Expand, which writes the page. That order is needed because Init empties
 * the fields. Most tests are tables of small skins with the exact text expected, and Variable asks
 * for a single value without a template. Values can come from the skin, the document, the page
 * parts or the canvas, and many cases settle which of them wins.
 */
#include "engine/export/skin_reader.h"

#include "engine/model/canvas.h"
#include "engine/model/frame.h"
#include "platform/exception.h"
#include "platform/stream.h"
#include "platform/string_list.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include <memory>

namespace {

// A skin of the given variable elements and template (in a CDATA section).
QByteArray SkinXml(const QString& variables, const QString& htmlcode) {
  // The template goes into CDATA so that its angle brackets need no escaping; it must not contain
  // the end mark of such a section. The escaped description is read back decoded in the test of
  // the skin's name and description.
  return (QStringLiteral("<skin name=\"Test\" description=\"A &lt;small&gt; skin\"><variables>") + variables +
          QStringLiteral("</variables><htmlcode><![CDATA[") + htmlcode + QStringLiteral("]]></htmlcode></skin>"))
      .toUtf8();
}

// Fills the caller's list and returns its address, so that the call can stand inside an argument.
// The list stays the caller's and has to outlive the use of the pointer.
TStringList* Lines(std::initializer_list<const char*> lines, TStringList& list) {
  for (const char* l : lines) list.Add(QString::fromUtf8(l));
  return &list;
}

// The canvas is not connected to the reader from the start: a test that needs it sets fCanvas
// after Load. The others thereby show what the reader does without a canvas.
class SkinReader : public testing::Test {
 protected:
  void SetUp() override { Canvas->SetSize(800, 600); }

  // Loads the skin and runs Init with the player variables; the page parts are then set by the test.
  void Load(const QString& variables, const QString& htmlcode, std::initializer_list<const char*> players = {}) {
    // Loading comes first, since Init applies the player variables to the variables the skin
    // declares. A test may call Load repeatedly; the new skin replaces the old one.
    Reader.LoadFromBytes(SkinXml(variables, htmlcode));
    TStringList list;
    Reader.Init(*Lines(players, list));
  }

  // Writes to a new stream each time, so a test can expand the same skin again after changing a
  // field.
  QString Expand() {
    TMemoryStream out;
    Reader.SaveSkinToStream(out);
    return QString::fromUtf8(out.Bytes());
  }

  // Fails the test for an undeclared name but still returns the value, so the comparison in the
  // caller runs and shows what came back.
  QString Variable(const QString& name) {
    QString value;
    EXPECT_TRUE(Reader.GetVariable(name, value)) << name.toStdString();
    return value;
  }

  // Frames are numbered in the order in which they are added, which the thumbnail test relies on.
  TVEKFrame* AddFrame(const QString& title) {
    auto* f = new TVEKFrame(Canvas.get());
    f->SetParent(Canvas.get());
    f->SetIsFrame(true);
    f->SetFrameTitle(title);
    return f;
  }

  // Declared before the reader and so destroyed after it: fCanvas in the reader is a plain pointer
  // to this object.
  std::unique_ptr<TVEKCanvas> Canvas = std::make_unique<TVEKCanvas>(nullptr);
  TVEKSkinReader Reader;
};

const QString kTitleVar = QStringLiteral("<variable name=\"TITLE\"/>");

}  // namespace

TEST_F(SkinReader, PlaceholdersTakeValuesPagePartsOrStayAsWritten) {
  struct Case { const char* variables; const char* htmlcode; const char* expected; };
  // The title is set for each row, yet a default or a stored text in the skin wins over it; the
  // page part fills a variable that has no value of its own. Names match in any case. A blank or a
  // line break in the name makes the text no placeholder, while a single percent sign inside a
  // name is passed over. An undeclared name stays as written, but a declared one without a value
  // becomes empty.
  const Case cases[] = {
      {R"(<variable name="TITLE"/>)", "<title><%TITLE%></title>", "<title>Tom &amp; Jerry</title>"},
      {R"(<variable name="title"/>)", "<%Title%>", "Tom &amp; Jerry"},
      {"", "<title><%TITLE%></title>", "<title><%TITLE%></title>"},
      {R"(<variable name="TITLE" default="Welcome"/>)", "<%TITLE%>!", "Welcome!"},
      {R"(<variable name="TITLE">Stored &amp; kept</variable>)", "<%TITLE%>", "Stored & kept"},
      {R"(<variable name="TITLE"/>)", "<% TITLE %>", "<% TITLE %>"},
      {R"(<variable name="TITLE"/>)", "<%TITLE\r\n%>", "<%TITLE\r\n%>"},
      {R"(<variable name="TITLE"/>)", "a <%%> b", "a <%%> b"},
      {R"(<variable name="TITLE"/>)", "end <%TITLE", "end <%TITLE"},
      {R"(<variable name="TITLE"/>)", "<%TI%TLE%>", "Tom &amp; Jerry"},
      {R"(<variable name="TITLE"/>)", "<<%TITLE%>%>", "<Tom &amp; Jerry%>"},
      // An unterminated placeholder before a declared name consumes nothing after it.
      {R"(<variable name="TITLE"/>)", "<%oops <%TITLE%>", "<%oops Tom &amp; Jerry"},
      {R"(<variable name="TITLE"/>)", "<%oops\n<%TITLE%>|", "<%oops\nTom &amp; Jerry|"},
      {R"(<variable name="TITLE"/><variable name="OTHER"/>)", "[<%OTHER%>]", "[]"},
      {R"(<variable name="TITLE"/>)", "<%UNDECLARED%><%TITLE%>", "<%UNDECLARED%>Tom &amp; Jerry"},
  };
  for (const Case& c : cases) {
    Load(QString::fromUtf8(c.variables), QString::fromUtf8(c.htmlcode));
    // Set after Load, because Init would empty it. The text is already escaped and goes into the
    // page unchanged.
    Reader.fMetaTitle = QStringLiteral("Tom &amp; Jerry");
    EXPECT_EQ(Expand(), QString::fromUtf8(c.expected)) << c.htmlcode;
  }
}

TEST_F(SkinReader, EveryPagePartGoesToItsPlaceholder) {
  // This list and the field list below belong together by position: the name at an index must be
  // the placeholder that the field at the same index fills.
  const char* names[] = {"TITLE",   "DESCRIPTION", "OPENGRAPH",     "FAVICON",   "THUMBSIMAGE", "PREVIEWIMAGE",
                         "BODYCSS", "BODYSTYLE",   "MURVELSCRIPTS", "MURVELINIT"};
  QString variables, htmlcode, expected;
  for (const char* n : names) {
    variables += QStringLiteral("<variable name=\"%1\"/>").arg(QLatin1String(n));
    // In the pattern the first percent sign belongs to the placeholder and %1 is the marker, so
    // TITLE gives a placeholder for title. Lower case here against upper case in the declaration
    // checks the matching on the way.
    htmlcode += QStringLiteral("<%%1%>|").arg(QLatin1String(n).toString().toLower());
    expected += QStringLiteral("part %1|").arg(QLatin1String(n));
  }
  Load(variables, htmlcode);
  QString* fields[] = {&Reader.fMetaTitle, &Reader.fMetaDescription, &Reader.fOpenGraphMetadata,
                       &Reader.fFavIconRel, &Reader.fThumbsRel,      &Reader.fPreviewImageRel,
                       &Reader.fCSS,        &Reader.fBodyStyle,      &Reader.fScriptTag,
                       &Reader.fMurvelIni};
  // Every field gets a text with its own name, so two parts that were swapped would show in the
  // comparison.
  for (size_t i = 0; i < std::size(names); ++i) *fields[i] = QStringLiteral("part %1").arg(QLatin1String(names[i]));
  EXPECT_EQ(Expand(), expected);
}

TEST_F(SkinReader, VariableTypesDecideHowTheStoredValueIsRead) {
  // The same stored text under different types. The XML parser leaves CDATA content alone, and a
  // plain variable then has its entities decoded, whereas the cdata type keeps them as written.
  // OVERRIDDEN has a default, a stored text and a player value, and the last of these wins.
  Load(R"(<variable name="PLAIN">a &amp; &lt;b&gt;</variable>
          <variable name="RAW" type="CDATA">a &amp; &lt;b&gt;</variable>
          <variable name="RAWCDATA" type="cdata"><![CDATA[<b>x &amp; y</b>]]></variable>
          <variable name="PLAINCDATA"><![CDATA[<b>x &amp; y</b>]]></variable>
          <variable name="COLOUR" type="Color">#80FF0000</variable>
          <variable name="SUM" type="calc"><![CDATA[1+2]]></variable>
          <variable name="FROMPLAYER"/>
          <variable name="RAWPLAYER" type="cdata"/>
          <variable name="EMPTYPLAYER">stored</variable>
          <variable name="OVERRIDDEN" default="from default">stored</variable>)",
       "", {"fromplayer=<i>&</i>", "RAWPLAYER=<i>&amp;</i>", "EMPTYPLAYER=", "OVERRIDDEN=from player"});
  struct Case { const char* name; const char* expected; };
  // The colour's alpha 80 is 128 of 255, written as 0.50. RAWPLAYER shows that an entity in a
  // player value is escaped once more instead of being taken as markup.
  const Case cases[] = {
      {"PLAIN", "a & <b>"},
      {"RAW", "a &amp; &lt;b&gt;"},
      {"RAWCDATA", "<b>x &amp; y</b>"},
      {"PLAINCDATA", "<b>x & y</b>"},
      {"COLOUR", "rgba(255,0,0,0.50)"},
      {"SUM", "3"},
      // A document's value is text whatever the type: it comes back escaped, never as markup.
      {"FROMPLAYER", "&lt;i&gt;&amp;&lt;/i&gt;"},
      {"RAWPLAYER", "&lt;i&gt;&amp;amp;&lt;/i&gt;"},
      {"EMPTYPLAYER", "stored"},          // an empty player value leaves the stored one
      {"OVERRIDDEN", "from player"},
  };
  for (const Case& c : cases) EXPECT_EQ(Variable(QString::fromUtf8(c.name)), QString::fromUtf8(c.expected)) << c.name;

  // Starts with a text to show that a failed lookup clears the value and does not leave the old
  // one in place.
  QString value = QStringLiteral("old");
  EXPECT_FALSE(Reader.GetVariable(QStringLiteral("UNDECLARED"), value));
  EXPECT_EQ(value, QString());
}

TEST_F(SkinReader, TheLastDeclarationOfANameWins) {
  // The names differ only in case and count as the same. The type comes from the last declaration
  // too: the entity stays as written because the second one is of type cdata.
  Load(R"(<variable name="X">first</variable><variable name="x" type="cdata">second &amp;</variable>)",
       "<%X%>");
  EXPECT_EQ(Variable(QStringLiteral("X")), QStringLiteral("second &amp;"));
}

TEST_F(SkinReader, PlayerVariablesOverrideDefaultsWhatEverTheirCase) {
  // The default of 1 keeps the block. In the second load the player value 0, given in lower case,
  // drops it.
  const QString vars = QStringLiteral("<variable name=\"BUTTON_SHARE\" default=\"1\"/>");
  const QString html = QStringLiteral("[<%IF:BUTTON_SHARE%>share<%/IF:BUTTON_SHARE%>]");
  Load(vars, html);
  EXPECT_EQ(Expand(), QStringLiteral("[share]"));
  Load(vars, html, {"button_share=0"});
  EXPECT_EQ(Expand(), QStringLiteral("[]"));
}

TEST_F(SkinReader, ConditionalBlocksFollowTheirVariable) {
  const QString vars = QStringLiteral("<variable name=\"AUDIOCONTROLS\"/>");
  struct Case { const char* htmlcode; bool audio; const char* expected; };
  // In the row with repeated blocks the audio is on, so IFNOT drops its text up to the first
  // closing placeholder, which takes 1, the inner opening and 2. Then 3 is written, the left-over
  // closing placeholder writes nothing, and 4 follows.
  const Case cases[] = {
      {"a<%IF:AUDIOCONTROLS%>[audio]<%/IF:AUDIOCONTROLS%>b", true, "a[audio]b"},
      {"a<%IF:AUDIOCONTROLS%>[audio]<%/IF:AUDIOCONTROLS%>b", false, "ab"},
      {"a<%IFNOT:AUDIOCONTROLS%>[mute]<%/IFNOT:AUDIOCONTROLS%>b", true, "ab"},
      {"a<%IFNOT:AUDIOCONTROLS%>[mute]<%/IFNOT:AUDIOCONTROLS%>b", false, "a[mute]b"},
      {"a<%if:audiocontrols%>[audio]<%/IF:AudioControls%>b", true, "a[audio]b"},
      {"a<%if:audiocontrols%>[audio]<%/IF:AudioControls%>b", false, "ab"},
      {"a<%ifnot:audiocontrols%>[mute]<%/ifnot:audiocontrols%>b", false, "a[mute]b"},
      // A dropped block that is never closed drops the rest; a kept one just goes on.
      {"a<%IF:AUDIOCONTROLS%>[audio] and the rest", false, "a"},
      {"a<%IF:AUDIOCONTROLS%>[audio] and the rest", true, "a[audio] and the rest"},
      // Blocks do not nest: the first closing placeholder ends the block.
      {"<%IFNOT:AUDIOCONTROLS%>1<%IFNOT:AUDIOCONTROLS%>2<%/IFNOT:AUDIOCONTROLS%>3<%/IFNOT:AUDIOCONTROLS%>4", true, "34"},
      // An undeclared variable keeps neither block.
      {"<%IF:UNKNOWN%>x<%/IF:UNKNOWN%><%IFNOT:UNKNOWN%>y<%/IFNOT:UNKNOWN%>z", true, "z"},
  };
  for (const Case& c : cases) {
    Load(vars, QString::fromUtf8(c.htmlcode));
    // The canvas has to be set, since the audio flag answers for AUDIOCONTROLS only while there is
    // one; the next test shows the stored value being used without it.
    Reader.fCanvas = Canvas.get();
    Reader.fAudioControls = c.audio;
    EXPECT_EQ(Expand(), QString::fromUtf8(c.expected)) << c.htmlcode << " audio " << c.audio;
  }
}

TEST_F(SkinReader, CanvasAnswersItsVariablesOnlyWhenDeclaredAndSet) {
  AddFrame(QStringLiteral("A"));
  AddFrame(QStringLiteral("B"));
  // Fractional sizes to check the rounding: 800.4 is written as 800 and 599.5 as 600.
  Canvas->SetSize(800.4f, 599.5f);
  Load(R"(<variable name="CANVASWIDTH">1</variable><variable name="canvasheight"/>
          <variable name="SLIDECOUNT"/><variable name="AUDIOCONTROLS">7</variable>)",
       "<%CANVASWIDTH%>x<%CANVASHEIGHT%> <%SLIDECOUNT%> <%AUDIOCONTROLS%>");
  // Without a canvas the stored values apply: 1 for the width, nothing for the height and the
  // count, and 7 for the audio. That leaves two blanks side by side.
  EXPECT_EQ(Expand(), QStringLiteral("1x  7"));
  Reader.fCanvas = Canvas.get();
  // With a canvas its answers replace even the stored 1 and 7. The skin was not loaded again, so
  // the values are looked up while the page is written.
  EXPECT_EQ(Expand(), QStringLiteral("800x600 2 0"));
  Reader.fAudioControls = true;
  EXPECT_EQ(Variable(QStringLiteral("audiocontrols")), QStringLiteral("1"));
}

TEST_F(SkinReader, SkinColorValueGivesCss) {
  struct Case { const char* text; const char* expected; };
  // Eight digits are alpha, red, green and blue. An opaque colour is written in six digits, a
  // value of all zeros as none, and anything else as rgba with two decimals: C0 is 192 of 255, or
  // 0.75. A fully transparent white is not none, because its channels are set. An unreadable alpha
  // counts as opaque, other unreadable or missing pairs as 0, so the short form 8011 gives red 17
  // and no green or blue.
  const Case cases[] = {
      {"#80FF0000", "rgba(255,0,0,0.50)"},
      {"#FF336699", "#336699"},
      {"#ff336699", "#336699"},
      {"#00000000", "none"},
      {"", "none"},
      {"#00FFFFFF", "rgba(255,255,255,0.00)"},
      {"#C01E2430", "rgba(30,36,48,0.75)"},
      {"#336699", "#336699"},             // the opaque six-digit form
      {"#80GG0000", "rgba(0,0,0,0.50)"},  // a pair that is no hexadecimal number reads as 0
      {"#ZZ112233", "rgba(17,34,51,1.00)"},
      {"#8011", "rgba(17,0,0,0.50)"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TVEKSkinReader::SkinColorValue(QString::fromUtf8(c.text)), QString::fromUtf8(c.expected)) << c.text;
}

TEST_F(SkinReader, CalculatedVariablesEvaluateWithADecimalPointWhateverTheLocale) {
  // THIRD has its formula in an attribute, where XML allows no raw opening bracket, so it is
  // escaped there; HALF uses CDATA for the same purpose.
  const QString vars = QStringLiteral(
      "<variable name=\"CANVASWIDTH\"/><variable name=\"HALF\" type=\"calc\"><![CDATA[<%CANVASWIDTH%>/2]]></variable>"
      "<variable name=\"THIRD\" type=\"calc\" default=\"&lt;%CANVASWIDTH%&gt;/3\"/>");
  // The second pass runs while the locale object with the decimal comma exists, which is until the
  // end of the pass. A comma in the result would break both CSS and script.
  for (bool comma : {false, true}) {
    std::unique_ptr<zbtest::TCommaDecimalLocale> locale;
    if (comma) locale = std::make_unique<zbtest::TCommaDecimalLocale>();
    Load(vars, "<%HALF%>|<%THIRD%>");
    Reader.fCanvas = Canvas.get();
    // 800 / 2 is written without decimals, and 800 / 3 is rounded to 15 significant digits, hence
    // the 7 at the end.
    EXPECT_EQ(Expand(), QStringLiteral("400|266.666666666667")) << "decimal comma " << comma;
  }
}

TEST_F(SkinReader, CalculateVariableWritesNumbersPlainlyAndKeepsWhatDoesNotEvaluate) {
  Load(R"(<variable name="W">800</variable><variable name="EMPTY"/>)", "");
  struct Case { const char* formula; const char* expected; };
  // Results have at most 15 significant digits, which turns 0.1+0.2 into 0.3, and no exponent,
  // however large or small they are. Trailing zeros and a minus before zero are dropped. In the
  // row with min and rint both terms are 2. What does not evaluate comes back as text, with the
  // placeholders that have a value already replaced.
  const Case cases[] = {
      {"<%W%>/2", "400"},
      {"2.50", "2.5"},
      {"400", "400"},
      {"1/3", "0.333333333333333"},
      {"-7/2", "-3.5"},
      {"0.1+0.2", "0.3"},
      {"1e20", "100000000000000000000"},
      {"2^-20", "0.00000095367431640625"},
      {"1/3*1e-5", "0.00000333333333333333"},
      {"-0", "0"},
      {"min(3, 2) + rint(2.4)", "4"},
      {"<%W%> px", "800 px"},          // refused by the evaluator: the replaced text
      {"1/0", "1/0"},                  // no finite number
      {"<%EMPTY%>+1", "<%EMPTY%>+1"},  // an empty value leaves its placeholder
      {"<%UNKNOWN%>+1", "<%UNKNOWN%>+1"},
      {"<% W %>", "<% W %>"},
      {"", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Reader.CalculateVariable(QString::fromUtf8(c.formula)), QString::fromUtf8(c.expected)) << c.formula;
}

TEST_F(SkinReader, SelfReferringCalculatedVariablesStop) {
  // While A is open, B refers back to it, so B gives the placeholder of a followed by +1, and A
  // adds *2. L2 opens the five formulas L2 to L6 and counts 1, 2, 3, 4, 5. L1 would need a sixth,
  // so the placeholder of L6 stays and each of the five open levels adds its +1 as text.
  Load(R"(<variable name="SELF" type="calc"><![CDATA[<%SELF%>+1]]></variable>
          <variable name="A" type="calc"><![CDATA[<%B%>*2]]></variable>
          <variable name="B" type="calc"><![CDATA[<%a%>+1]]></variable>
          <variable name="L1" type="calc"><![CDATA[<%L2%>+1]]></variable>
          <variable name="L2" type="calc"><![CDATA[<%L3%>+1]]></variable>
          <variable name="L3" type="calc"><![CDATA[<%L4%>+1]]></variable>
          <variable name="L4" type="calc"><![CDATA[<%L5%>+1]]></variable>
          <variable name="L5" type="calc"><![CDATA[<%L6%>+1]]></variable>
          <variable name="L6" type="calc"><![CDATA[1]]></variable>)",
       "<%SELF%>|<%A%>|<%L2%>|<%L1%>");
  // The variable being evaluated leaves its placeholder; five formulas are open at most.
  EXPECT_EQ(Expand(), QStringLiteral("<%SELF%>+1|<%a%>+1*2|5|<%L6%>+1+1+1+1+1"));
}

TEST_F(SkinReader, CalculatedVariablesThatFanOutStayBounded) {
  // Each level refers to the next one 100 times: without bounds the last level would be evaluated 10^8 times.
  QString vars;
  for (int level = 0; level < 5; ++level) {
    QString formula;
    // Ends in a plus sign after the last reference; the 0 appended below completes the sum.
    for (int k = 0; k < 100; ++k) formula += QStringLiteral("<%V%1%>+").arg(level + 1);
    // The level is put in first and the formula last, so that no later arg call searches the
    // percent signs the formula brings along.
    vars += QStringLiteral("<variable name=\"V%1\" type=\"calc\"><![CDATA[%2 0]]></variable>").arg(level).arg(formula);
  }
  vars += QStringLiteral("<variable name=\"V5\" type=\"calc\"><![CDATA[1]]></variable>");
  // Fifty placeholders, so that a limit which started afresh for each of them would still have to
  // hold the page small.
  Load(vars, QString("<%V0%>").repeated(50));
  const QString page = Expand();
  // Allows 70000 characters for each placeholder on average, 3.5 million in all.
  EXPECT_LT(page.size(), 50 * 70000);
  // A placeholder left in the page shows that the evaluation was cut off and did not simply run to
  // its end.
  EXPECT_TRUE(page.contains(QStringLiteral("<%V")));
}

TEST_F(SkinReader, ThumbnailStripHasOneTileAFrameWithEscapedTitles) {
  AddFrame(QStringLiteral("Intro"));
  AddFrame(QStringLiteral("Slide 2"));
  AddFrame(QStringLiteral("End"));
  Load(QStringLiteral("<variable name=\"MVLTHUMBS\"/>"), "<%MVLTHUMBS%>");
  Reader.fCanvas = Canvas.get();
  // The tile with index i shows its part of one wide picture by shifting the background by i times
  // -100 percent, and a click stops the playback before going to the frame with that index.
  const QString strip = QStringLiteral(
      "<div id=\"mvlthumbs\">\r\n"
      "<div id=\"mvlthumb0\" title=\"Intro\" style=\"background-position:0% 0\" "
      "onclick=\"murvel.stop();murvel.goto(0,true)\">&nbsp;</div>\r\n"
      "<div id=\"mvlthumb1\" title=\"Slide 2\" style=\"background-position:-100% 0\" "
      "onclick=\"murvel.stop();murvel.goto(1,true)\">&nbsp;</div>\r\n"
      "<div id=\"mvlthumb2\" title=\"End\" style=\"background-position:-200% 0\" "
      "onclick=\"murvel.stop();murvel.goto(2,true)\">&nbsp;</div>\r\n"
      "</div>\r\n");
  EXPECT_EQ(Reader.ThumbnailStripHtml(), strip);
  // The placeholder gives the same text as the direct call, so later checks of this test can use
  // the call alone.
  EXPECT_EQ(Expand(), strip);

  // Besides characters that need escaping, the title holds %1, which must come out unchanged: a
  // title put into a pattern too early would have it replaced by a later value.
  Canvas->Frames()[1]->SetFrameTitle(QStringLiteral("\"Q&A\" <b> %1"));
  EXPECT_TRUE(Reader.ThumbnailStripHtml().contains(
      QStringLiteral("id=\"mvlthumb1\" title=\"&quot;Q&amp;A&quot; &lt;b&gt; %1\" style=\"background-position:-100% 0\"")));

  // Without a canvas the container is still written, so scripts and styles that refer to it find
  // an empty element.
  Reader.fCanvas = nullptr;
  EXPECT_EQ(Reader.ThumbnailStripHtml(), QStringLiteral("<div id=\"mvlthumbs\">\r\n</div>\r\n"));
}

TEST_F(SkinReader, MurvelCopiesTheWholeObjectStreamAtEachPlaceholder) {
  Load(QStringLiteral("<variable name=\"MURVEL\"/><variable name=\"TITLE\"/>"), "<%TITLE%>[<%MURVEL%>]<%MURVEL%>.");
  // The two bytes C3 A9 are one letter in UTF-8. They must arrive as they are and not be encoded a
  // second time.
  TMemoryStream objects(QByteArray("<div id=\"mvlbase\">\xC3\xA9</div>"));
  // Left at its end, as a stream is after writing. The copy has to start from the beginning by
  // itself, and again for the second placeholder.
  objects.SetPosition(objects.Size());
  Reader.fObjectStream = &objects;
  Reader.fMetaTitle = QStringLiteral("\u00FC");
  EXPECT_EQ(Expand(), QString::fromUtf8("\xC3\xBC[<div id=\"mvlbase\">\xC3\xA9</div>]<div id=\"mvlbase\">\xC3\xA9</div>."));
  // A declared MURVEL without a stream gives nothing, and the placeholder does not stay in the
  // page. This also releases the reader from a stream that is local to the test.
  Reader.fObjectStream = nullptr;
  EXPECT_EQ(Expand(), QString::fromUtf8("\xC3\xBC[]."));
}

TEST_F(SkinReader, DoctypeWritesTheDocumentTypeAndTheCreditComments) {
  Load(QStringLiteral("<variable name=\"DOCTYPE\"/>"), "<%DOCTYPE%>\n<html>");
  const QString page = Expand();
  EXPECT_EQ(page, TVEKSkinReader::DoctypeText() + QStringLiteral("\n<html>"));
  const QStringList lines = TVEKSkinReader::DoctypeText().split(QStringLiteral("\r\n"));
  // ASSERT, because the lines up to index 2 are read below and a shorter list would be accessed
  // out of range.
  ASSERT_GE(lines.size(), 4);
  EXPECT_EQ(lines[0], QStringLiteral("<!doctype html>"));
  // The saved-from comment gives the length of the address that follows it.
  const QRegularExpression savedFrom(QStringLiteral("^<!-- saved from url=\\((\\d{4})\\)(\\S+) -->$"));
  const QRegularExpressionMatch m = savedFrom.match(lines[1]);
  ASSERT_TRUE(m.hasMatch()) << lines[1].toStdString();
  // The length is written in four digits with leading zeros, which toInt reads as a decimal
  // number.
  EXPECT_EQ(m.captured(1).toInt(), m.captured(2).size());
  EXPECT_TRUE(lines[2].startsWith(QStringLiteral("<!--")));
  EXPECT_EQ(lines.last(), QStringLiteral("-->"));
  // Joins the lines from the third to the last but one, without the opening mark of four
  // characters and without the closing line. A double hyphen in between is not allowed within a
  // comment and could end it early.
  EXPECT_FALSE(lines.mid(2, lines.size() - 3).join(QString()).mid(4).contains(QStringLiteral("--")));
}

TEST_F(SkinReader, SkinsWithoutVariablesOrTemplate) {
  // With no variables declared, the title placeholder stays as written even though a title is set,
  // and the block of the undeclared X is dropped.
  Reader.LoadFromBytes(QByteArray("<skin><htmlcode><![CDATA[<%TITLE%><%IF:X%>x<%/IF:X%>y]]></htmlcode></skin>"));
  TStringList none;
  Reader.Init(none);
  Reader.fMetaTitle = QStringLiteral("T");
  EXPECT_EQ(Expand(), QStringLiteral("<%TITLE%>y"));
  EXPECT_EQ(Reader.GetSkinName(), QString());

  // The same reader loads a second skin, this time with a variable but no template: the page is
  // empty, and nothing of the first template is left.
  Reader.LoadFromBytes(QByteArray("<skin name=\"Empty\"><variables><variable name=\"TITLE\"/></variables></skin>"));
  Reader.Init(none);
  EXPECT_EQ(Expand(), QString());
  EXPECT_EQ(Reader.GetPlayerHTML(), QString());
  EXPECT_EQ(Reader.GetSkinName(), QStringLiteral("Empty"));
}

TEST_F(SkinReader, TemplateIsTheFirstNodeOfHtmlcodeWithItsOwnLineEnds) {
  struct Case { QByteArray xml; const char* expected; };
  // Blank text before the first CDATA section is skipped and the second section is ignored. CR LF
  // inside the template is kept, although XML parsers normally reduce it to LF. The element is
  // found at any depth and in any case, and one that starts with another element counts as empty.
  const Case cases[] = {
      {"<s><htmlcode>\n  <![CDATA[a\r\nb]]><![CDATA[c]]></htmlcode></s>", "a\r\nb"},
      {"<s><Deeper><HTMLCode>&lt;p&gt;\r\n</HTMLCode></Deeper></s>", "<p>\r\n"},
      {"<s><htmlcode><p>x</p></htmlcode></s>", ""},
      {"<s><htmlcode/></s>", ""},
  };
  for (const Case& c : cases) {
    Reader.LoadFromBytes(c.xml);
    EXPECT_EQ(Reader.GetPlayerHTML(), QString::fromUtf8(c.expected)) << c.xml.constData();
  }
}

TEST_F(SkinReader, NameDescriptionAndTheControlsHeight) {
  Load("", "");
  EXPECT_EQ(Reader.GetSkinName(), QStringLiteral("Test"));
  EXPECT_EQ(Reader.GetSkinDescription(), QStringLiteral("A <small> skin"));

  struct Case { const char* variables; Integer expected; };
  // The height is read from the default attribute, so a value stored as the element's text gives
  // 0. An overlay takes no extra room, but just the value 1 turns it on, not the word yes. Of two
  // declarations the last one counts, even if it is no number and gives 0.
  const Case cases[] = {
      {"", 0},
      {R"(<variable name="PLAYER_CONTROLS_HEIGHT" default="44"/>)", 44},
      {R"(<variable name="player_controls_height" default="44"/><variable name="PLAYER_CONTROLS_OVERLAY" default="1"/>)", 0},
      {R"(<variable name="PLAYER_CONTROLS_OVERLAY" default="0"/><variable name="PLAYER_CONTROLS_HEIGHT" default="44"/>)", 44},
      {R"(<variable name="PLAYER_CONTROLS_OVERLAY" default="yes"/><variable name="PLAYER_CONTROLS_HEIGHT" default="44"/>)", 44},
      {R"(<variable name="PLAYER_CONTROLS_HEIGHT" default="44"/><variable name="PLAYER_CONTROLS_HEIGHT" default="x"/>)", 0},
      {R"(<variable name="PLAYER_CONTROLS_HEIGHT">44</variable>)", 0},
  };
  for (const Case& c : cases) {
    Load(QString::fromUtf8(c.variables), "");
    EXPECT_EQ(Reader.GetPlayerControlsExtraHeight(), c.expected) << c.variables;
  }
}

TEST_F(SkinReader, InitEmptiesThePagePartsAndKeepsStoredValues) {
  // The player value given here becomes the variable's stored value, which is why it is still
  // there after the second Init with an empty list.
  Load(kTitleVar + QStringLiteral("<variable name=\"V\"/>"), "<%TITLE%>|<%V%>", {"V=one"});
  Reader.fMetaTitle = QStringLiteral("title");
  Reader.fCanvas = Canvas.get();
  Reader.fAudioControls = true;
  TStringList none;
  Reader.Init(none);
  EXPECT_EQ(Reader.fMetaTitle, QString());
  EXPECT_EQ(Reader.fCanvas, nullptr);
  EXPECT_FALSE(Reader.fAudioControls);
  // The title is declared but was emptied by Init, so nothing stands before the bar.
  EXPECT_EQ(Expand(), QStringLiteral("|one"));
}

TEST_F(SkinReader, LoadingErrorsReachTheCaller) {
  EXPECT_THROW(Reader.LoadFromFile(zbtest::TempDir() + QStringLiteral("/missing.xml")), EFOpenError);
  const QString broken = zbtest::TempDir() + QStringLiteral("/broken.xml");
  {
    // The inner block closes the file before the reader opens it, so the whole text is on the
    // disk.
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<skin><variables></skin>");
  }
  // Caught by hand because the message is checked as well: it has to name the file, so that the
  // user knows which skin is broken. Without an exception ADD_FAILURE reports the test as failed.
  try {
    Reader.LoadFromFile(broken);
    ADD_FAILURE() << "no error";
  } catch (const EXmlError& e) {
    EXPECT_TRUE(e.Message().contains(broken)) << e.Message().toStdString();
  }
  EXPECT_THROW(Reader.LoadFromBytes(QByteArray("not xml")), EXmlError);
  // After a failed load the reader has no template, neither a partial one nor one from before.
  EXPECT_EQ(Reader.GetPlayerHTML(), QString());
}

TEST_F(SkinReader, ADocumentsVariables_Should_NeverReplaceThePagesOwnParts) {
  // The names that the page or the canvas answers for. A new one of that kind belongs in this
  // list, so that a document cannot take it over.
  const char* names[] = {"DOCTYPE", "TITLE", "DESCRIPTION", "OPENGRAPH", "FAVICON", "THUMBSIMAGE", "PREVIEWIMAGE",
                         "BODYCSS", "BODYSTYLE", "MURVELSCRIPTS", "MURVELINIT", "MVLTHUMBS", "MURVEL", "CANVASWIDTH",
                         "CANVASHEIGHT", "SLIDECOUNT", "AUDIOCONTROLS"};
  QString variables, htmlcode;
  TStringList players;
  for (const char* n : names) {
    variables += QStringLiteral("<variable name=\"%1\"/>").arg(QLatin1String(n));
    htmlcode += QStringLiteral("<%%1%>|").arg(QLatin1String(n));
    // Given in lower case to show that the refusal does not depend on the spelling. The marker
    // occurs twice and both are filled by the one call, so each value carries its variable's name.
    players.Add(QStringLiteral("%1=zbHook('%1')").arg(QString::fromLatin1(n).toLower()));
  }
  Reader.LoadFromBytes(SkinXml(variables, htmlcode));
  Reader.Init(players);
  // The part that the page sets must reach its own placeholder although the document offered a
  // value for it.
  Reader.fMurvelIni = QStringLiteral("murvel = initMurvel(true,false,false,1);");
  EXPECT_FALSE(Expand().contains(QStringLiteral("zbHook"))) << Expand().toStdString();
  EXPECT_TRUE(Expand().contains(QStringLiteral("|murvel = initMurvel(true,false,false,1);|")));
  // ASSERT guards the access to the first entry below. Each name is refused once, in spite of the
  // several Expand calls before.
  ASSERT_EQ(Reader.RefusedVariables().size(), std::size(names));
  // The entry has the name in the skin's upper case, not in the document's spelling.
  EXPECT_EQ(Reader.RefusedVariables()[0], std::make_pair(QStringLiteral("DOCTYPE"), QString()));
}

TEST_F(SkinReader, TypedVariablesOfADocument_Should_StandOnlyInTheirTypesForm) {
  // Each variable has a default or a formula to fall back on, so a refused value can be told from
  // an accepted one in the result.
  const QString variables = QStringLiteral(R"(<variable name="C" type="color" default="#FF102030"/>
          <variable name="N" type="number" default="1"/>
          <variable name="S" type="size" default="10px"/>
          <variable name="K" type="calc"><![CDATA[50*2]]></variable>
          <variable name="T" default="x"/>)");
  struct Case {
    const char* line;
    const char* name;
    const char* expected;
    bool refused;
  };
  // The rejected values start like valid ones and then go on with characters that would end a CSS
  // declaration or an element, so the whole value must fit the type, not just its start. After a
  // refusal the default applies: #102030, 1 or 10px, and for K the formula 50*2 = 100. A variable
  // without a type takes any text.
  const Case cases[] = {
      {"C=#336699", "C", "#336699", false},
      {"C=#80FF0000", "C", "rgba(255,0,0,0.50)", false},
      {"C=#FF}*{x:y", "C", "#102030", true},
      {"C=red;}body{display:none", "C", "#102030", true},
      {"N=-2.5", "N", "-2.5", false},
      {"N=1;}body{display:none}", "N", "1", true},
      {"S=12.5%", "S", "12.5%", false},
      {"S=12px;}*{", "S", "10px", true},
      {"K=80", "K", "80", false},
      {"K=1px}</style><script>zbHook()</script>", "K", "100", true},
      {"T=a;b", "T", "a;b", false},
  };
  for (const Case& c : cases) {
    Load(variables, QString(), {c.line});
    EXPECT_EQ(Variable(QString::fromLatin1(c.name)), QString::fromUtf8(c.expected)) << c.line;
    // The list of refusals starts empty at each load; otherwise the rows after the first refused
    // one would count too many.
    EXPECT_EQ(Reader.RefusedVariables().size(), c.refused ? 1u : 0u) << c.line;
  }
}
