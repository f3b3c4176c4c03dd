/*
 * Checks how a TVEKCanvas is turned into the XML of a project and back. Most tests build a canvas
 * or a small literal document, pass it through the writing or reading functions, and compare
 * values, attribute names or saved text. The settings tests share a pair of helpers that save to
 * bytes and parse them again, so escaping, line ends and number formats are exercised along with
 * the values. Later tests cover the root attributes, the placement data of copied objects and the
 * frame list, whose entries refer to objects by id and so depend on the objects having been read
 * first. Expected attribute lists are compared in order, so moving a written attribute breaks a
 * test even if reading still works.
 */
#include "engine/format/project_document.h"

#include "element_test_support.h"
#include "engine/format/xml_helpers.h"
#include "engine/model/canvas.h"
#include "engine/model/canvas_config.h"
#include "engine/model/frame.h"
#include "engine/model/group.h"
#include "engine/model/spotlight.h"
#include "platform/stream.h"
#include "platform/string_list.h"

#include <gtest/gtest.h>

#include <memory>

using namespace elementtest;

namespace {

// Converts to std::string, which GoogleTest prints as readable text when a comparison fails.
std::string Str(const QString& s) { return s.toStdString(); }

// Collects the names in document order, so callers can check the order of writing as well as the
// presence of an attribute.
QStringList AttributeNames(const pugi::xml_node& e) {
  QStringList out;
  for (pugi::xml_attribute a = e.first_attribute(); a; a = a.next_attribute()) out << QString::fromUtf8(a.name());
  return out;
}

// Gives the bytes a settings-only document would have: the version goes on the root first, then
// the settings, and no objects are written. The version matters because ReadSettings takes it from
// the same root.
QByteArray WriteSettings(const TVEKCanvas& canvas) {
  pugi::xml_document doc;
  pugi::xml_node root = doc.append_child("canvas");
  WriteDocumentVersion(root);
  WriteDocumentSettings(root, canvas);
  return XmlSave(doc);
}

// Parses the bytes afresh and hands the root's version to the settings reader, since some values
// are understood differently by version: a white text colour in version 101 is read as not set.
// The canvas is changed in place, so references a test holds into its config or colour scheme stay
// usable across calls.
void ReadSettings(const QByteArray& xml, TVEKCanvas& canvas) {
  pugi::xml_document doc;
  XmlParse(doc, xml);
  ReadDocumentSettings(doc.document_element(), canvas, ReadDocumentVersion(doc.document_element()));
}

// Every setting at a value other than its default.
void FillSettings(TVEKCanvas& canvas) {
  TVEKCanvasConfig& c = *canvas.Config();
  c.Language = QStringLiteral("de");
  // The ampersand and the quotes must be escaped in an attribute and come back unchanged.
  c.MetaTitle = QStringLiteral("Title & \"more\"");
  // Kept to a single line on purpose: line breaks in a description are written as blanks, so a
  // text with breaks would not read back equal.
  c.MetaDescription = QStringLiteral("one line");
  c.MetaURL = QStringLiteral("https://example.org/a?b=1&c=2");
  c.MetaImage = QStringLiteral("share.png");
  c.MetaPublisher = QStringLiteral("Publisher");
  c.MetaTwitterName = QStringLiteral("@someone");
  // Ends with CR LF because Text() closes every line that way; without the last pair the text set
  // here and the text read back would differ.
  c.CustomHeaderTags.SetText(QStringLiteral("<meta name=\"a\" content=\"b\">\r\n<link rel=\"x\">\r\n"));
  c.PlayerVariables.SetText(QStringLiteral("accent=#FF0000\r\nlogo=<b>Logo</b>\r\n"));
  c.Loop = false;
  c.EnableKeys = false;
  c.PushHistory = false;
  // The mask has to be on for its colour to be written at all; with it off, the next value would
  // be lost on the way.
  c.MaskViewport = true;
  // An alpha of 0x80 shows that the top byte survives, which an opaque colour could not show.
  c.MaskViewportColor = 0x80102030;
  c.BackButtonUseHistory = false;
  c.ExportShadows = true;
  c.AutosizeOnSave = true;
  c.DefaultAudioLevel = 55;
  c.DefaultGotoTime = 0.75f;
  c.DefaultStayTime = 6.5f;
  c.AutoPlayAfter = 12;
  c.MaxImageSize = 1.5f;
  c.JPEGQuality = 80;
  c.PageScale = 150;
  // Two different numbers, so that swapped coordinates would be noticed.
  c.PDFSlidesPerPage = TPoint(12, 3);
  c.LastOutputFormat = 4;
  c.HtmlSkinFile = QStringLiteral("/skins/dark skin.xml");
  c.HtmlOutputFile = QStringLiteral("out/index.html");
  c.PDFOutputFile = QStringLiteral("a.pdf");
  c.ImagesOutputFile = QStringLiteral("b.png");
  c.GIFOutputFile = QStringLiteral("c.gif");
  c.QuilletOutputFile = QStringLiteral("d.xml");

  TVEKCanvasColorScheme& s = *canvas.ColorScheme();
  s.BackgroundColor = 0xFF202020;
  // With no line kind the stroke attribute reads "none", which leaves no room for a dash.
  // ExpectSameSettings allows for this.
  s.GetStyleset(TStylesetKind::Line).Kind = TBrushKind::None;
  s.GetStyleset(TStylesetKind::Callout).FillColor = 0x40FFEE00;
  s.GetStyleset(TStylesetKind::Callout).Dash = TStrokeDash::DashDotDot;
  s.BodyFont = QStringLiteral("'Segoe UI',Arial");
  s.BodySize = 14;
  s.BodyColor = 0xFF333333;
  s.BodyWeight = 0;
  s.BodyUppercase = true;
  s.HeadingFont = QStringLiteral("Georgia");
  // A zero must come back as zero and not be taken for a missing value.
  s.HeadingSize = 0;
  s.HeadingColor = 0x80FFFFFF;
  s.HeadingWeight = 1;
  // One opaque and one translucent colour, since the two are written in different lengths: #112233
  // and #10445566.
  s.BackgroundCustomColors = {0xFF112233, 0x10445566};

  canvas.CSS()->SetText(QStringLiteral("body { color: red; }\r\n/* <b> & </b> */\r\n"));
  // Characters that have a meaning in XML, to prove that script text passes through escaping
  // whole.
  canvas.CustomScripts()->SetText(QStringLiteral("if (a < b && c) {\r\n  go();\r\n}\r\n"));
}

// Compares setting by setting, so a failure names the field that was lost. A setting newly added
// to the config or the colour scheme has to be added here and in FillSettings, or the round trip
// passes without covering it.
void ExpectSameSettings(const TVEKCanvas& a, const TVEKCanvas& b) {
  const TVEKCanvasConfig& x = *a.Config();
  const TVEKCanvasConfig& y = *b.Config();
  EXPECT_EQ(x.Language, y.Language);
  EXPECT_EQ(x.MetaTitle, y.MetaTitle);
  EXPECT_EQ(x.MetaDescription, y.MetaDescription);
  EXPECT_EQ(x.MetaURL, y.MetaURL);
  EXPECT_EQ(x.MetaImage, y.MetaImage);
  EXPECT_EQ(x.MetaPublisher, y.MetaPublisher);
  EXPECT_EQ(x.MetaTwitterName, y.MetaTwitterName);
  EXPECT_EQ(x.CustomHeaderTags.Text(), y.CustomHeaderTags.Text());
  EXPECT_EQ(x.PlayerVariables.Text(), y.PlayerVariables.Text());
  EXPECT_EQ(x.Loop, y.Loop);
  EXPECT_EQ(x.EnableKeys, y.EnableKeys);
  EXPECT_EQ(x.PushHistory, y.PushHistory);
  EXPECT_EQ(x.MaskViewport, y.MaskViewport);
  EXPECT_EQ(x.MaskViewportColor, y.MaskViewportColor);
  EXPECT_EQ(x.BackButtonUseHistory, y.BackButtonUseHistory);
  EXPECT_EQ(x.ExportShadows, y.ExportShadows);
  EXPECT_EQ(x.AutosizeOnSave, y.AutosizeOnSave);
  EXPECT_EQ(x.DefaultAudioLevel, y.DefaultAudioLevel);
  EXPECT_FLOAT_EQ(x.DefaultGotoTime, y.DefaultGotoTime);
  EXPECT_FLOAT_EQ(x.DefaultStayTime, y.DefaultStayTime);
  EXPECT_FLOAT_EQ(x.AutoPlayAfter, y.AutoPlayAfter);
  EXPECT_FLOAT_EQ(x.MaxImageSize, y.MaxImageSize);
  EXPECT_EQ(x.JPEGQuality, y.JPEGQuality);
  EXPECT_EQ(x.PageScale, y.PageScale);
  EXPECT_EQ(x.PDFSlidesPerPage, y.PDFSlidesPerPage);
  EXPECT_EQ(x.LastOutputFormat, y.LastOutputFormat);
  EXPECT_EQ(x.HtmlSkinFile, y.HtmlSkinFile);
  EXPECT_EQ(x.HtmlOutputFile, y.HtmlOutputFile);
  EXPECT_EQ(x.PDFOutputFile, y.PDFOutputFile);
  EXPECT_EQ(x.ImagesOutputFile, y.ImagesOutputFile);
  EXPECT_EQ(x.GIFOutputFile, y.GIFOutputFile);
  EXPECT_EQ(x.QuilletOutputFile, y.QuilletOutputFile);

  const TVEKCanvasColorScheme& s = *a.ColorScheme();
  const TVEKCanvasColorScheme& t = *b.ColorScheme();
  EXPECT_EQ(s.BackgroundColor, t.BackgroundColor);
  // Goes through the six stylesets by index; the trace names the one that failed.
  for (int k = 0; k < 6; ++k) {
    SCOPED_TRACE(k);
    const TVEKCanvasStyleset& p = s.Stylesets[size_t(k)];
    const TVEKCanvasStyleset& q = t.Stylesets[size_t(k)];
    EXPECT_EQ(p.FillColor, q.FillColor);
    EXPECT_EQ(p.Kind, q.Kind);
    EXPECT_EQ(p.Color, q.Color);
    EXPECT_FLOAT_EQ(p.Thickness, q.Thickness);
    // The stroke attribute holds either "none" or a dash name, so the dash of a styleset without a
    // line is not stored and cannot be expected back.
    if (p.Kind != TBrushKind::None) {
      EXPECT_EQ(p.Dash, q.Dash);
    }
  }
  EXPECT_EQ(s.BodyFont, t.BodyFont);
  EXPECT_EQ(s.BodySize, t.BodySize);
  EXPECT_EQ(s.BodyColor, t.BodyColor);
  EXPECT_EQ(s.BodyWeight, t.BodyWeight);
  EXPECT_EQ(s.BodyUppercase, t.BodyUppercase);
  EXPECT_EQ(s.HeadingFont, t.HeadingFont);
  EXPECT_EQ(s.HeadingSize, t.HeadingSize);
  EXPECT_EQ(s.HeadingColor, t.HeadingColor);
  EXPECT_EQ(s.HeadingWeight, t.HeadingWeight);
  EXPECT_EQ(s.HeadingUppercase, t.HeadingUppercase);
  EXPECT_EQ(s.BackgroundCustomColors, t.BackgroundCustomColors);
  EXPECT_EQ(a.CSS()->Text(), b.CSS()->Text());
  EXPECT_EQ(a.CustomScripts()->Text(), b.CustomScripts()->Text());
}

}  // namespace

// Runs once with the settings of a new canvas and once with the filled ones. The first run catches
// defaults that writer and reader disagree on, the second catches values that are dropped or
// altered. Writing the target again must give the same text, so opening and saving a document does
// not change its settings.
TEST(ProjectDocument, SettingsReadBackEqualAndWriteTheSameText) {
  for (bool filled : {false, true}) {
    SCOPED_TRACE(filled);
    std::unique_ptr<TVEKCanvas> source = NewCanvas();
    if (filled) FillSettings(*source);
    const QByteArray first = WriteSettings(*source);
    std::unique_ptr<TVEKCanvas> target = NewCanvas();
    // Everything read must come from the document, not from the target's own values.
    target->Config()->Loop = !source->Config()->Loop;
    // Emptied so that an equal style sheet afterwards can only have come from the document.
    target->CSS()->Clear();
    ReadSettings(first, *target);
    ExpectSameSettings(*source, *target);
    EXPECT_EQ(Str(QString::fromUtf8(first)), Str(QString::fromUtf8(WriteSettings(*target))));
  }
}

// Pins the order of elements and attributes in a document with all the filled settings. The order
// is part of the expected output, so a new attribute belongs in these lists at the place where it
// is written.
TEST(ProjectDocument, SettingsAreWrittenInTheirOrder) {
  std::unique_ptr<TVEKCanvas> canvas = NewCanvas();
  FillSettings(*canvas);
  pugi::xml_document doc;
  XmlParse(doc, WriteSettings(*canvas));
  const pugi::xml_node root = doc.document_element();
  QStringList children;
  // Joins element name and id into one word, so a style with the id "colors" becomes
  // "stylecolors". Elements without an id show their bare name.
  for (const pugi::xml_node& c : XmlChildElements(root)) children << QString::fromUtf8(c.name()) + XmlAttrText(c, "id");
  EXPECT_EQ(children, QStringList({"config", "playervariables", "stylecolors", "stylemain", "scriptafterinit"}));
  EXPECT_EQ(AttributeNames(XmlFindElement(root, "config")).join(QLatin1Char(' ')),
            QStringLiteral("language title description url image publisher twittername loop enablekeys pushhistory "
                           "maskviewport maskviewport-color backusehistory exportshadows autosize defaultaudiolevel "
                           "defaultanimationduration defaultframeduration autoplayafter maximgsize jpegquality "
                           "pagescale pdfslidesperpage lastoutputformat htmlskinfile htmloutputfile pdfoutputfile "
                           "imagesoutputfile gifoutputfile quilletoutputfile"));
  // Index 2 is the colour style, the third entry of the list above. Its first six attributes are
  // the id, the background and the four values of the first styleset.
  EXPECT_EQ(AttributeNames(XmlChildElements(root)[2]).mid(0, 6).join(QLatin1Char(' ')),
            QStringLiteral("id background-color TVEKShape-fill TVEKShape-stroke TVEKShape-stroke-color "
                           "TVEKShape-stroke-width"));
  // Skips 26 attributes: the id, the background colour and six stylesets of four attributes each,
  // 2 + 6 * 4. Adding a styleset or a value to each of them moves this start. body-transform is
  // present because FillSettings turns BodyUppercase on; nothing turns HeadingUppercase on, and no
  // heading-transform is expected.
  EXPECT_EQ(AttributeNames(XmlChildElements(root)[2]).mid(26).join(QLatin1Char(' ')),
            QStringLiteral("body-font body-size body-color body-weight body-transform heading-font heading-size "
                           "heading-color heading-weight background-custom-colors"));
  EXPECT_EQ(XmlAttrText(XmlChildElements(root)[2], "TVEKLine-stroke"), QStringLiteral("none"));
  // An opaque colour loses its alpha digits, 0xFF112233 giving #112233, while 0x10445566 keeps all
  // eight. A semicolon separates the entries.
  EXPECT_EQ(XmlAttrText(XmlChildElements(root)[2], "background-custom-colors"), QStringLiteral("#112233;#10445566"));
  // The text of the style sheet and the tags keeps its CR LF line ends in the file.
  const QByteArray text = WriteSettings(*canvas);
  // The closing tag follows the last CR LF directly: nothing is added or trimmed at the end of the
  // text.
  EXPECT_TRUE(text.contains("body { color: red; }\r\n/* &lt;b&gt; &amp; &lt;/b&gt; */\r\n</style>"));
  // Either form is accepted, raw or escaped markup, because both parse to the same text; only the
  // line end before the closing tag is fixed.
  EXPECT_TRUE(text.contains("<link rel=\"x\">\r\n</custom-header-tags>") ||
              text.contains("&lt;link rel=\"x\"&gt;\r\n</custom-header-tags>"));
}

// Covers input that is absent, incomplete or malformed. The same canvas is used throughout, so
// each read also has to overcome what the previous one left behind.
TEST(ProjectDocument, ConfigEdgeCases) {
  std::unique_ptr<TVEKCanvas> canvas = NewCanvas();
  TVEKCanvasConfig& c = *canvas->Config();
  // A document without config still gets sound durations, quality and scale.
  c.DefaultGotoTime = 0;
  c.DefaultStayTime = -1;
  c.JPEGQuality = 0;
  c.PageScale = 0;
  // The zeros and the -1 set above are not usable, and no config element supplies others. The
  // reader has to put in 1, 4, 95 and 100 itself.
  ReadSettings("<canvas/>", *canvas);
  EXPECT_FLOAT_EQ(c.DefaultGotoTime, 1);
  EXPECT_FLOAT_EQ(c.DefaultStayTime, 4);
  EXPECT_EQ(c.JPEGQuality, 95);
  EXPECT_EQ(c.PageScale, 100);

  // A config without attributes is a different case: here each missing attribute gets its own
  // default, such as an audio level of 100 and one slide per page in both directions.
  ReadSettings("<canvas><config/></canvas>", *canvas);
  EXPECT_TRUE(c.Loop);
  EXPECT_TRUE(c.BackButtonUseHistory);
  EXPECT_FALSE(c.ExportShadows);
  EXPECT_EQ(c.DefaultAudioLevel, 100);
  EXPECT_FLOAT_EQ(c.MaxImageSize, 2);
  EXPECT_EQ(c.PDFSlidesPerPage, TPoint(1, 1));

  struct Case {
    const char* text;
    TPoint expected;
  };
  // The two parts are judged separately, and a part that cannot be used becomes 1. "a,3" gives 1
  // and 3, "2" has no second part and gives 2 and 1, and 99999999999 does not fit a 32-bit
  // integer, so it gives 1. A zero is accepted where -1 is not. As "a,3" comes after a case that
  // left X at 2, the 1 is a fixed fallback and not the previous value.
  const Case cases[] = {{"12,3", {12, 3}}, {"2, 30", {2, 30}}, {"a,3", {1, 3}},
                        {"2", {2, 1}},     {"-1,x", {1, 1}},   {"99999999999,0", {1, 0}}};
  for (const Case& k : cases) {
    ReadSettings(QStringLiteral("<canvas><config pdfslidesperpage=\"%1\"/></canvas>").arg(QString::fromLatin1(k.text)).toUtf8(),
                 *canvas);
    EXPECT_EQ(c.PDFSlidesPerPage, k.expected) << k.text;
  }

  // Line breaks of the description become blanks; the mask colour is read only with the mask.
  c.MetaDescription = QStringLiteral("one\r\ntwo\r\nthree");
  c.MaskViewport = false;
  c.MaskViewportColor = 0xFF00FF00;
  const QByteArray xml = WriteSettings(*canvas);
  // Each CR LF pair turns into a single blank, not two.
  EXPECT_EQ(AttributeOf(xml, "config", "description"), QStringLiteral("one two three"));
  // AttributeOf answers "<missing>" for an attribute that is not there, which keeps it apart from
  // an empty one.
  EXPECT_EQ(AttributeOf(xml, "config", "maskviewport-color"), QStringLiteral("<missing>"));
  ReadSettings(R"(<canvas><config maskviewport="false" maskviewport-color="#123456"/></canvas>)", *canvas);
  // The green set above stays, though the document names another colour, because the mask is
  // switched off there.
  EXPECT_EQ(c.MaskViewportColor, 0xFF00FF00u);
  // With no maskviewport attribute at all the colour is taken. Six digits carry no alpha, so
  // #123456 becomes the opaque 0xFF123456.
  ReadSettings(R"(<canvas><config maskviewport-color="#123456"/></canvas>)", *canvas);
  EXPECT_EQ(c.MaskViewportColor, 0xFF123456u);
}

// Reading replaces the list, so "old" is gone. An empty value drops its variable and elements of
// another name are passed over. In "d=x=y" the name ends at the first equals sign and the rest
// belongs to the value.
TEST(ProjectDocument, PlayerVariablesWithoutValueAreDropped) {
  std::unique_ptr<TVEKCanvas> canvas = NewCanvas();
  canvas->Config()->PlayerVariables.SetText(QStringLiteral("old=1\r\n"));
  ReadSettings(R"(<canvas><playervariables><playervar name="a" value="1"/><PLAYERVAR NAME="b" value=""/>
                  <other name="c" value="3"/><playervar name="d" value="x=y"/></playervariables></canvas>)",
               *canvas);
  EXPECT_EQ(canvas->Config()->PlayerVariables.Text(), QStringLiteral("a=1\r\nd=x=y\r\n"));
}

// Reads one style twice under two version numbers, so any difference in the result comes from the
// version alone. The style also mixes in loose spellings: an id in capitals, a decimal comma and
// empty or "none" values.
TEST(ProjectDocument, ColourSchemeOfOlderDocuments) {
  std::unique_ptr<TVEKCanvas> canvas = NewCanvas();
  TVEKCanvasColorScheme& s = *canvas->ColorScheme();
  const char* style = R"(<style id="COLORS" TVEKShape-fill="#010203" TVEKShape-stroke="dot" TVEKShape-stroke-color="#040506"
                             TVEKShape-stroke-width="1,5" TVEKLine-fill="none" TVEKLine-stroke="" body-color="#FFFFFF"
                             heading-color="#FFFFFF" body-transform="UPPERCASE" heading-transform="uppercase"/>)";
  // Set before reading, to show below that a fill of "none" does not touch it.
  s.GetStyleset(TStylesetKind::Line).FillColor = 0xFFABCDEF;
  ReadSettings(QStringLiteral("<canvas version=\"101\">%1</canvas>").arg(QString::fromLatin1(style)).toUtf8(), *canvas);
  // White text in a version 101 document counts as no colour chosen. Under version 200, further
  // down, the same attribute gives real white.
  EXPECT_EQ(s.BodyColor, TVEKCanvasColorScheme::ColorNotSet);
  EXPECT_EQ(s.HeadingColor, TVEKCanvasColorScheme::ColorNotSet);
  // The value is compared by case: "UPPERCASE" does not switch it on, "uppercase" does. The
  // style's id, in contrast, was found although it is written "COLORS".
  EXPECT_FALSE(s.BodyUppercase);
  EXPECT_TRUE(s.HeadingUppercase);
  // The style names no background colour, which reads as opaque white.
  EXPECT_EQ(s.BackgroundColor, 0xFFFFFFFFu);
  // No callout fill: the callouts take the shapes' four values.
  const TVEKCanvasStyleset& callout = s.GetStyleset(TStylesetKind::Callout);
  EXPECT_EQ(callout.FillColor, 0xFF010203u);
  EXPECT_EQ(callout.Kind, TBrushKind::Solid);
  EXPECT_EQ(callout.Dash, TStrokeDash::Dot);
  EXPECT_EQ(callout.Color, 0xFF040506u);
  // "1,5" is understood as 1.5, so a decimal comma is accepted for widths.
  EXPECT_FLOAT_EQ(callout.Thickness, 1.5f);
  // "none" leaves a fill as it was; an empty stroke is none.
  EXPECT_EQ(s.GetStyleset(TStylesetKind::Line).FillColor, 0xFFABCDEFu);
  EXPECT_EQ(s.GetStyleset(TStylesetKind::Line).Kind, TBrushKind::None);
  // No stroke colour is given for lines, and that reads as 0.
  EXPECT_EQ(s.GetStyleset(TStylesetKind::Line).Color, 0u);

  ReadSettings(QStringLiteral("<canvas version=\"200\">%1</canvas>").arg(QString::fromLatin1(style)).toUtf8(), *canvas);
  EXPECT_EQ(s.BodyColor, Int64(0xFFFFFFFF));

  // Two colour styles: the later one wins.
  ReadSettings(R"(<canvas><style id="colors" background-color="#111111"/><g><style id="colors" background-color="#222222"/></g></canvas>)",
               *canvas);
  // The second style sits inside a g element, so the search reaches below the root's own children,
  // in document order.
  EXPECT_EQ(s.BackgroundColor, 0xFF222222u);
}

// A script of nothing but white space is not written at all. On reading, the ids pick the texts:
// "main" for the style sheet and "afterInit" for the script, whatever its case, while a script
// with another id is ignored. Lines that end in a bare LF come back with CR LF, the last line
// included.
TEST(ProjectDocument, StyleSheetAndScript) {
  std::unique_ptr<TVEKCanvas> canvas = NewCanvas();
  canvas->CustomScripts()->SetText(QStringLiteral("  \r\n\t\r\n"));
  const QByteArray xml = WriteSettings(*canvas);
  EXPECT_FALSE(xml.contains("<script"));
  ReadSettings("<canvas><style id=\"main\">a{}\nb{}</style><script id=\"afterInit\">run();</script>"
               "<script id=\"other\">no();</script></canvas>",
               *canvas);
  EXPECT_EQ(canvas->CSS()->Text(), QStringLiteral("a{}\r\nb{}\r\n"));
  EXPECT_EQ(canvas->CustomScripts()->Text(), QStringLiteral("run();\r\n"));
}

// Writes a canvas with every background value set, then reads it into a new one, and afterwards
// does the same with as little as possible.
TEST(ProjectDocument, RootAttributesOfAProject) {
  std::unique_ptr<TVEKCanvas> canvas = NewCanvas();
  // Both sizes end in a half because they are written as whole numbers rounded to the even
  // neighbour: 1280.5 becomes 1280 and 719.5 becomes 720. Rounding halves up would give 1281 for
  // the first.
  canvas->SetSize(1280.5f, 719.5f);
  canvas->SetFrameAlign(TVEKFrameAlign::fmSpiralIn);
  canvas->SetBackgroundColor(0x80FF8000);
  canvas->SetBackgroundMode(TVEKCanvas::TBackgroundMode::Tile);
  canvas->SetBackgroundSize(1.5f);
  canvas->SetBackgroundDistance(12);
  canvas->SetBackgroundOpacity(0.5f);
  canvas->SetBackgroundImageName(QStringLiteral("back.jpg"));
  canvas->BackgroundImageData()->SetBytes("jpeg bytes");
  canvas->SetBackgroundAudioName(QStringLiteral("tune.mp3"));
  canvas->BackgroundAudioData()->SetBytes("mp3 bytes");
  canvas->SetBackgroundAudioVolume(70);
  canvas->SetBackgroundAudioStart(TVEKCanvas::TBackgroundAudioPlay::AutoplayOnly);
  canvas->SetBackgroundAudioLoop(false);

  TPictureStore store;
  pugi::xml_document doc;
  pugi::xml_node root = doc.append_child("canvas");
  WriteDocumentVersion(root);
  // The namer is how picture and sound bytes leave the canvas: the root gets only a name, and the
  // store keeps the bytes under it.
  WriteCanvasRootAttributes(root, *canvas, store.Namer());
  EXPECT_EQ(AttributeNames(root).join(QLatin1Char(' ')),
            QStringLiteral("version width height frame-align background-color background-image background-mode "
                           "background-size background-distance background-opacity background-audio "
                           "background-audio-volume background-audio-start background-audio-loop"));
  EXPECT_EQ(XmlAttrText(root, "width"), QStringLiteral("1280"));
  EXPECT_EQ(XmlAttrText(root, "height"), QStringLiteral("720"));
  EXPECT_EQ(XmlAttrText(root, "frame-align"), QStringLiteral("spiralin"));
  EXPECT_EQ(XmlAttrText(root, "background-color"), QStringLiteral("#80FF8000"));
  // The picture is handed over before the sound, in the order of their attributes.
  EXPECT_EQ(store.Order, QStringList({"back.jpg", "tune.mp3"}));
  EXPECT_EQ(store.Entries.value(QStringLiteral("tune.mp3")), QByteArray("mp3 bytes"));

  std::unique_ptr<TVEKCanvas> target = NewCanvas();
  pugi::xml_document read;
  XmlParse(read, XmlSave(doc));
  // The names are returned instead of being set on the canvas; the plain values go straight into
  // the target. The last argument asks for the background to be read too.
  const TCanvasRootNames names = ReadCanvasRootAttributes(read.document_element(), *target, true);
  EXPECT_EQ(names.BackgroundImage, QStringLiteral("back.jpg"));
  EXPECT_EQ(names.BackgroundAudio, QStringLiteral("tune.mp3"));
  EXPECT_FLOAT_EQ(target->Width(), 1280);
  EXPECT_FLOAT_EQ(target->Height(), 720);
  EXPECT_EQ(target->FrameAlign(), TVEKFrameAlign::fmSpiralIn);
  EXPECT_EQ(target->BackgroundColor(), 0x80FF8000u);
  EXPECT_EQ(target->BackgroundMode(), TVEKCanvas::TBackgroundMode::Tile);
  EXPECT_FLOAT_EQ(target->BackgroundSize(), 1.5f);
  EXPECT_EQ(target->BackgroundDistance(), 12);
  EXPECT_FLOAT_EQ(target->BackgroundOpacity(), 0.5f);
  EXPECT_EQ(target->BackgroundAudioVolume(), 70);
  EXPECT_EQ(target->BackgroundAudioStart(), TVEKCanvas::TBackgroundAudioPlay::AutoplayOnly);
  EXPECT_FALSE(target->BackgroundAudioLoop());

  // Without a background nothing of it is written; a reader without Background sees only the picture's
  // name, reduced to a file name.
  std::unique_ptr<TVEKCanvas> plain = NewCanvas();
  pugi::xml_document bare;
  // No namer is needed here, as there is neither a picture nor a sound to store.
  WriteCanvasRootAttributes(bare.append_child("canvas"), *plain, nullptr);
  EXPECT_FALSE(XmlHasAttribute(bare.document_element(), "background-image"));
  EXPECT_FALSE(XmlHasAttribute(bare.document_element(), "background-audio-volume"));
  XmlParse(read, R"(<canvas background-image="..\..\secret\bg.png" background-distance="3" background-audio="a.mp3"/>)");
  const TCanvasRootNames dropped = ReadCanvasRootAttributes(read.document_element(), *plain, false);
  // Backslashes count as separators and the folders are cut off, so a name from the document
  // cannot lead out of the place it is looked up in.
  EXPECT_EQ(dropped.BackgroundImage, QStringLiteral("bg.png"));
  EXPECT_EQ(dropped.BackgroundAudio, QString());
  // The document says 3, but the background values are not read in this mode.
  EXPECT_EQ(plain->BackgroundDistance(), 40);
  EXPECT_EQ(plain->BackgroundColor(), 0xFFFFFFFFu);
  EXPECT_FLOAT_EQ(plain->Width(), 0);
}

// The identities tie a copy to its source canvas and object, so a reused number would make a copy
// look as if it came from the wrong canvas.
TEST(ProjectDocument, IdentitiesOfCopies_Should_BeUniqueInTheRunAndNoAddresses) {
  // A canvas freed and another made in its place must not count as the same one.
  Int64 first = 0;
  const void* place = nullptr;
  {
    std::unique_ptr<TVEKCanvas> canvas = NewCanvas();
    first = ObjectIdentity(canvas.get());
    // Kept as a bare number to compare with; the canvas it points to is gone when the scope ends.
    place = canvas.get();
  }
  // May well land on the address just freed, which is the case that an identity taken from the
  // address would get wrong.
  std::unique_ptr<TVEKCanvas> canvas = NewCanvas();
  auto* object = new TVEKSpotlight(canvas.get());
  EXPECT_GT(first, 0);
  EXPECT_NE(ObjectIdentity(canvas.get()), first);
  EXPECT_NE(ObjectIdentity(canvas.get()), ObjectIdentity(object));
  EXPECT_NE(first, Int64(reinterpret_cast<intptr_t>(place)));
  EXPECT_EQ(ObjectIdentity(object), ObjectIdentity(object));
  // Null gives 0, which no live object may have, so 0 can stand for "none" in the placement data.
  EXPECT_EQ(ObjectIdentity(nullptr), 0);
}

// Follows the placement through its whole path: worked out from an object, written on the root of
// a copy, saved, parsed and read back. It is done for an object directly on the canvas and for one
// inside a scaled and turned group.
TEST(ProjectDocument, PlacementOfCopies) {
  std::unique_ptr<TVEKCanvas> canvas = NewCanvas();
  auto* top = new TVEKSpotlight(canvas.get());
  TCopyPlacement p = CopyPlacementOf(*canvas, *top);
  pugi::xml_document doc;
  pugi::xml_node root = doc.append_child("canvas");
  WriteDocumentVersion(root);
  WriteCopyRootAttributes(root, p);
  // An object directly on the canvas has no parent identity to write, and the list shows no
  // attribute for one. Scale, offset and rotation are still written, at values that change
  // nothing.
  EXPECT_EQ(AttributeNames(root).join(QLatin1Char(' ')),
            QStringLiteral("version canvasid parentscale parentx parenty parentrotation objectid"));
  EXPECT_EQ(XmlAttrText(root, "parentscale"), QStringLiteral("1.0000"));
  EXPECT_EQ(XmlAttrText(root, "parentx"), QStringLiteral("0.0000"));
  EXPECT_EQ(XmlAttrText(root, "parentrotation"), QStringLiteral("0.0000"));
  EXPECT_EQ(XmlAttrInt64(root, "canvasid", 0), ObjectIdentity(canvas.get()));
  EXPECT_EQ(XmlAttrInt64(root, "objectid", 0), ObjectIdentity(top));

  auto* group = new TVEKGroup(canvas.get());
  group->SetBounds(100, 50, 200, 100);
  group->SetScale(TPointF(2, 2));
  group->SetRotationAngle(30);
  auto* inside = new TVEKSpotlight(canvas.get());
  inside->SetParent(group);
  p = CopyPlacementOf(*canvas, *inside);
  EXPECT_EQ(p.ParentID, ObjectIdentity(group));
  EXPECT_FLOAT_EQ(p.ParentScale, 2);
  EXPECT_FLOAT_EQ(p.ParentRotation, 30);
  // Taken from the group instead of being written as numbers, because scale and rotation go into
  // it; only the step of (200, 100) back from the centre is fixed.
  const TPointF centre = group->GetTotalCenterpoint();
  EXPECT_FLOAT_EQ(p.ParentOffset.X, centre.X - 200);
  EXPECT_FLOAT_EQ(p.ParentOffset.Y, centre.Y - 100);

  pugi::xml_document copy;
  pugi::xml_node r = copy.append_child("canvas");
  WriteCopyRootAttributes(r, p);
  EXPECT_EQ(XmlAttrText(r, "parentrotation"), QStringLiteral("30.0000"));
  pugi::xml_document read;
  XmlParse(read, XmlSave(copy));
  const TCopyPlacement back = ReadCopyRootAttributes(read.document_element());
  EXPECT_EQ(back.CanvasID, p.CanvasID);
  EXPECT_EQ(back.ParentID, p.ParentID);
  EXPECT_EQ(back.ObjectID, p.ObjectID);
  EXPECT_FLOAT_EQ(back.ParentScale, 2);
  // Four decimals are written, so the value read back can be off by up to 0.00005, more than a
  // float comparison would allow.
  EXPECT_NEAR(back.ParentOffset.X, p.ParentOffset.X, 0.0001);
  EXPECT_FLOAT_EQ(back.ParentRotation, 30);

  // A root without placement data must read as harmless: no parent, and a scale of 1, since a
  // factor of 0 would make the pasted object vanish.
  XmlParse(read, "<canvas/>");
  const TCopyPlacement none = ReadCopyRootAttributes(read.document_element());
  EXPECT_EQ(none.ParentID, 0);
  EXPECT_FLOAT_EQ(none.ParentScale, 1);
}

// Entries carry the name of the frame and its place counted from 0, so the third frame is Frame3
// with index 2.
TEST(ProjectDocument, FramesList) {
  std::unique_ptr<TVEKCanvas> canvas = NewCanvas();
  QList<TVEKObject*> frames;
  for (int i = 0; i < 3; ++i) {
    auto* f = new TVEKFrame(canvas.get());
    f->SetIsFrame(true);
    frames << f;
  }
  pugi::xml_document doc;
  WriteFrameList(doc.append_child("canvas"), *canvas);
  const std::vector<pugi::xml_node> all = XmlChildElements(XmlFindElement(doc.document_element(), "frames"));
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(XmlAttrText(all[2], "id"), QStringLiteral("Frame3"));
  EXPECT_EQ(XmlAttrText(all[2], "index"), QStringLiteral("2"));
  // A copy lists its frames with their places in the source.
  pugi::xml_document copy;
  // Only the third frame is copied. Its entry has to say 2 and not 0, because the index refers to
  // the canvas and not to the list passed in.
  const QList<TVEKObject*> copied{frames[2]};
  WriteFrameList(copy.append_child("canvas"), *canvas, &copied);
  const std::vector<pugi::xml_node> one = XmlChildElements(XmlFindElement(copy.document_element(), "frames"));
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(XmlAttrText(one[0], "index"), QStringLiteral("2"));
}

// The frames element may name an object that is no TVEKFrame. The reader then makes a frame around
// it: the frame takes over position, size, scale and rotation, and the object becomes its child
// with these reset. Were they kept on both, they would apply twice, with a scale of 4 and a turn
// of 30 degrees here. An entry whose id matches no object is skipped, so three entries give two
// frames.
TEST(ProjectDocument, AnObjectListedAsFrameIsWrappedIntoOne) {
  std::unique_ptr<TVEKCanvas> canvas = NewCanvas();
  const QByteArray xml = R"(<canvas><objects>
        <marker id="Before"/>
        <spotlight id="Slide" x="10" y="20" width="300" height="200" scale="2" rotation="15"/>
        <frame id="F"/><marker id="After"/></objects>
      <frames><frame id="Slide"/><frame id="missing"/><frame id="F"/></frames></canvas>)";
  TObjectElementReader reader(canvas.get());
  ASSERT_TRUE(ReadObjects(xml, *canvas, reader));
  const QList<TVEKObject*>& list = canvas->Frames();
  ASSERT_EQ(list.size(), 2);
  auto* made = dynamic_cast<TVEKFrame*>(list[0]);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(list[1]->Name(), QStringLiteral("F"));
  EXPECT_TRUE(made->IsFrame());
  EXPECT_FLOAT_EQ(made->Position().X, 10);
  EXPECT_FLOAT_EQ(made->Position().Y, 20);
  EXPECT_FLOAT_EQ(made->Width(), 300);
  EXPECT_FLOAT_EQ(made->Scale().X, 2);
  EXPECT_FLOAT_EQ(made->RotationAngle(), 15);
  // The object keeps its name, and finding it this way shows that the new frame did not take it.
  auto* slide = canvas->FindComponent(QStringLiteral("Slide"));
  auto* spot = dynamic_cast<TVEKSpotlight*>(slide);
  ASSERT_NE(spot, nullptr);
  EXPECT_EQ(spot->Parent(), made);
  EXPECT_FLOAT_EQ(spot->Position().X, 0);
  EXPECT_FLOAT_EQ(spot->Scale().X, 1);
  EXPECT_FLOAT_EQ(spot->RotationAngle(), 0);
  // The frame takes the object's place among its siblings.
  const QList<TVEKObject*> top = TopLevel(*canvas);
  ASSERT_EQ(top.size(), 4);
  EXPECT_EQ(top[0]->Name(), QStringLiteral("Before"));
  EXPECT_EQ(top[1], made);
  EXPECT_EQ(top[2]->Name(), QStringLiteral("F"));

  // Without AllFrames only the first entry; with NoFrames none.
  for (TReadProps props : {TReadProps{TReadProp::Animations}, TReadProps{TReadProp::AllFrames, TReadProp::NoFrames}}) {
    std::unique_ptr<TVEKCanvas> other = NewCanvas();
    TObjectElementReader r(other.get());
    r.SetReadProps(props);
    ASSERT_TRUE(ReadObjects(R"(<canvas><objects><frame id="A"/><marker id="B"/></objects>
                                 <frames><frame id="B"/><frame id="A"/></frames></canvas>)",
                            *other, r));
    EXPECT_EQ(other->Frames().size(), props.Contains(TReadProp::NoFrames) ? 0 : 1);
  }
}

// The name Slide1 is taken on the canvas, so the frame read is renamed to Slide2. The frames
// element still says Slide1 and has to lead to the renamed object, not to the one that was there
// before. The existing frame is never marked as a frame of the canvas, hence the count of one.
TEST(ProjectDocument, FramesAreFoundUnderTheirNewNames) {
  std::unique_ptr<TVEKCanvas> canvas = NewCanvas();
  auto* existing = new TVEKFrame(canvas.get());
  existing->SetName(QStringLiteral("Slide1"));
  ASSERT_TRUE(ReadObjects(R"(<canvas><objects><frame id="Slide1"/></objects><frames><frame id="Slide1"/></frames></canvas>)",
                          *canvas));
  ASSERT_EQ(canvas->Frames().size(), 1);
  EXPECT_EQ(canvas->Frames()[0]->Name(), QStringLiteral("Slide2"));
}
