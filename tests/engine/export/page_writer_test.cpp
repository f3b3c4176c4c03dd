// The HTML player page: the parts the exporter hands to the skin, and the skin it chooses.

#include "html_fixture.h"

#include "engine/export/page_writer.h"
#include "engine/model/text_shape.h"
#include "platform/exception.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <map>

using htmltest::Png;
using htmltest::THtmlFixture;

namespace {

// The tests read the player resources of the source tree itself, so the default skin tested
// further down is the real file under Skins.
const QString kResources = QStringLiteral(ZB_SOURCE_DIR "/resources/player");
// Each name is used twice in SetUp, as a declared variable and as a marker in the template. A name
// missing here has no placeholder in the probe skin, so a test asking for that part would get an
// empty string.
const char* const kParts[] = {"MURVEL", "BODYSTYLE", "BODYCSS", "MURVELSCRIPTS", "MURVELINIT", "OPENGRAPH", "TITLE"};

// Creates missing parent folders first, because QFile does not. The function returns void since
// ASSERT_TRUE leaves by a plain return; a failed open therefore ends this helper but not the test
// that called it. The file is flushed and closed when f goes out of scope, so callers can read it
// right away.
void WriteFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// Exports through a probe skin instead of a real one, so that a test can compare one part of the
// page exactly, without the markup a real skin puts around it.
class TPageWriter : public THtmlFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Folder.isValid());
    // A skin that writes each part of the page after a line of its name.
    QByteArray variables, html;
    for (const char* part : kParts) {
      variables += QByteArray("<variable name=\"") + part + "\"/>";
      // The marker has the form that Split cuts at: a line break, four equal signs, the name, four
      // equal signs and a line break. The part's text follows directly, so nothing of the skin
      // gets mixed into it.
      html += QByteArray("\n====") + part + "====\n<%" + part + "%>";
    }
    // CDATA lets the placeholders stand in the XML without escaping. The closing END marker ends
    // the last part, TITLE, which would otherwise take in the line break at the end of the
    // template.
    WriteFile(Folder.filePath(QStringLiteral("probe.xml")),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><skin name=\"Probe\"><variables>" + variables +
                  "</variables><htmlcode><![CDATA[" + html + "\n====END====\n]]></htmlcode></skin>");
    Exporter->ResourceFolder = kResources;
    // A full path, since the probe skin lies in the temporary folder and not among the skins of
    // the resource folder.
    Exporter->PlayerSkin = Folder.filePath(QStringLiteral("probe.xml"));
  }

  // The page's bytes and its parts by name.
  std::map<QString, QString> Parts() {
    TMemoryStream s;
    // EXPECT is needed here: the ASSERT macros return without a value and do not compile in a
    // function that returns a map.
    EXPECT_TRUE(Exporter->SaveToStream(s));
    // Kept beside the split parts for checks that concern the whole page, such as its first bytes
    // or a text that may stand nowhere. Each call replaces the bytes of the one before.
    Bytes = s.Bytes();
    return Split(Bytes);
  }

  // The parts of a page exported as a file of that name by a fresh exporter.
  std::map<QString, QString> PageParts(const QString& AName) {
    // This exporter shares the canvas but none of the settings made on the fixture's Exporter, so
    // the resource folder and the skin have to be set again.
    TVEKExporter e(Canvas.get());
    e.ResourceFolder = kResources;
    e.PlayerSkin = Folder.filePath(QStringLiteral("probe.xml"));
    // Exporting to a named file matters for the meta tags, whose addresses contain the page's
    // name. The out folder is not created here; the export is expected to succeed all the same.
    const QString file = Folder.filePath(QStringLiteral("out/") + AName);
    EXPECT_TRUE(e.SaveToFile(file)) << e.Notifications().Text().toStdString();
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return Split(f.readAll());
  }

  // Cuts the page at the markers that SetUp wrote. From a page ending in TITLE and END, the piece
  // "TITLE====", line break, "Presentation title" has its name end at 5, and the text starts at
  // 10. A part that itself held a line starting with four equal signs would be cut there too.
  static std::map<QString, QString> Split(const QByteArray& bytes) {
    std::map<QString, QString> parts;
    // The first three bytes are the UTF-8 byte order mark. What stands before the first marker is
    // then an empty piece, which the loop passes over.
    const QStringList pieces = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\n===="));
    for (const QString& piece : pieces) {
      const qsizetype end = piece.indexOf(QStringLiteral("====\n"));
      // The condition skips a piece without a marker end (-1) and one with an empty name (0). The
      // 5 is the length of the four equal signs and the line break.
      if (end > 0) parts[piece.left(end)] = piece.mid(end + 5);
    }
    return parts;
  }

  // Deleted with its contents when the fixture goes, so each test starts with an empty folder and
  // writes its own probe skin.
  QTemporaryDir Folder;
  // Filled by Parts() and empty until its first call; PageParts() leaves it alone.
  QByteArray Bytes;
};

}  // namespace

// Colours are given as alpha, red, green, blue: 0xFF336699 is opaque and comes out as #336699 in
// the body style.
TEST_F(TPageWriter, ThePage_Should_StartWithTheByteOrderMarkAndTheBaseWithoutBackground) {
  Canvas->SetBackgroundColor(0xFF336699);
  // With masks on, their markup follows the closing tags of the base, and the endsWith check below
  // would fail.
  Canvas->Config()->MaskViewport = false;
  // A copy that is not const, because the map's index operator inserts an empty string for a
  // missing name. A part that was not written thus fails its comparison with a readable message.
  auto parts = Parts();
  EXPECT_TRUE(Bytes.startsWith("\xEF\xBB\xBF"));
  EXPECT_TRUE(parts[QStringLiteral("MURVEL")].startsWith(QStringLiteral(
      "<div id=\"mvlbase\" style=\"display:none;position:absolute;top:50%;left:50%;transform-origin:left top\" data-width=\"800\" data-height=\"600\">\r\n"
      "<div id=\"mvlcanvas\" style=\"position:absolute\">\r\n")))
      << parts[QStringLiteral("MURVEL")].toStdString();
  EXPECT_TRUE(parts[QStringLiteral("MURVEL")].endsWith(QStringLiteral("</div>\r\n</div>\r\n")));
  EXPECT_EQ(parts[QStringLiteral("BODYSTYLE")],
            QStringLiteral("background-color:#336699;position:fixed;top:0;left:0;width:100%;height:100%;overflow:hidden"));
  EXPECT_EQ(Canvas->Config()->StartWith, TVEKCanvasConfig::TStartFrameType::FirstFrame);
}

TEST_F(TPageWriter, ATransparentBackground_Should_LeaveTheColourOutOfTheBodyStyle) {
  // The colour channels are set and just the alpha is 0, so the test shows that alpha decides and
  // not whether the whole value is zero.
  Canvas->SetBackgroundColor(0x00336699);
  EXPECT_EQ(Parts()[QStringLiteral("BODYSTYLE")], QStringLiteral("position:fixed;top:0;left:0;width:100%;height:100%;overflow:hidden"));
}

TEST_F(TPageWriter, TheStyleSheet_Should_JoinTheTextBaseTheCanvasRulesAndTheScheme) {
  // Emptied so that the rule added next is the first one after the text base; the startsWith check
  // relies on that adjacency.
  Canvas->CSS()->Clear();
  Canvas->CSS()->Add(QStringLiteral(".mine{color:red}"));
  const QString css = Parts()[QStringLiteral("BODYCSS")];
  // The canvas rules are written line by line, each ending in CR LF. Only the start and the end of
  // the sheet are compared, so other rules may stand between them.
  EXPECT_TRUE(css.startsWith(TextBaseCSS() + QStringLiteral(".mine{color:red}\r\n"))) << css.toStdString();
  EXPECT_TRUE(css.endsWith(Canvas->ColorScheme()->AddOnCSS() + QStringLiteral("\r\n")));
}

TEST_F(TPageWriter, BackgroundPictures_Should_BeHeldToTheirPixelLimit) {
  struct Case {
    int w, h, expectedW, expectedH;
  };
  // The expected sizes are the given ones times 0.9, repeated as needed, which keeps the
  // proportions. 10000 x 5000 takes three steps: 9000 x 4500, 8100 x 4050 (32.8 million pixels,
  // still too many), then 7290 x 3645. 6000 x 6000 takes one step to 5400 x 5400, which at 29.16
  // million pixels may stand. Smaller pictures keep their size, down to a single pixel.
  const Case cases[] = {{10000, 5000, 7290, 3645}, {5000, 4000, 5000, 4000}, {6000, 6000, 5400, 5400}, {1, 1, 1, 1}};
  for (const Case& c : cases) {
    const TPoint size = FlattenedBackgroundSize(c.w, c.h);
    EXPECT_EQ(size.X, c.expectedW) << c.w << "x" << c.h;
    EXPECT_EQ(size.Y, c.expectedH) << c.w << "x" << c.h;
  }
}

TEST_F(TPageWriter, ABackgroundPicture_Should_CoverTheCanvasOrTileIt) {
  // Half-transparent red, so that the flattening checked below gives a colour that neither the
  // picture nor the background has alone.
  TMemoryStream picture(Png(400, 200, 0x80FF0000));
  Canvas->BackgroundImage()->LoadFromStream(picture);
  // A Windows path with a png name: the page must refer to the bare name beside it, and with the
  // jpg ending of the flattened picture.
  Canvas->SetBackgroundImageName(QStringLiteral("C:\\pictures\\sky.png"));
  Canvas->SetBackgroundColor(0xFF0000FF);
  Canvas->SetBackgroundSize(1.5f);
  Canvas->SetBackgroundDistance(30);
  // 800 x 600 fitted into 400 x 200 is 266.67 x 200: the picture scaled by 3, then by 1.5.
  QString markup = Parts()[QStringLiteral("MURVEL")];
  // The two factors make 4.5, so 400 x 200 becomes 1800 x 900. The background has a base of its
  // own, written before the base of the canvas, and carries the canvas size and the distance as
  // data attributes.
  EXPECT_TRUE(markup.startsWith(QStringLiteral(
      "<div id=\"mvlbackgroundbase\" style=\"display:none;position:absolute;top:50%;left:50%;transform-origin:left top\">\r\n"
      "<img id=\"mvlbackground\" src=\"./sky.jpg\" style=\"position:absolute;width:1800px;height:900px;border:none\""
      " data-cw=\"800\" data-ch=\"600\" data-distance=\"30\" />\r\n</div>\r\n\r\n<div id=\"mvlbase\"")))
      << markup.toStdString();
  // Flattened on the opaque background colour.
  ASSERT_EQ(Exporter->ExportImagesCount(), 1);
  const TBitmap* flat = Exporter->ExportImageSource(0).Bitmap();
  // ASSERT stops the test here on a null bitmap, which the next lines would dereference.
  ASSERT_NE(flat, nullptr);
  // The bitmap keeps the picture's own 400 pixels; the enlargement to 1800 is left to the style in
  // the page.
  EXPECT_EQ(flat->Width(), 400);
  // A pixel from the middle. Alpha 0x80 is 128 of 255, so red over blue mixes to 255 * 128 / 255 =
  // 128 red and the remaining 127 blue. The margin of 3 allows for rounding in the blend.
  const QRgb p = flat->Image().pixel(200, 100);
  EXPECT_EQ(qAlpha(p), 255);
  EXPECT_NEAR(qRed(p), 128, 3);
  EXPECT_NEAR(qBlue(p), 127, 3);

  // In tile mode the expected size is the canvas size times the factor, 800 x 600 * 0.5 = 400 x
  // 300, and not the picture's 2:1 shape. An empty div with a CSS background replaces the img
  // element, since that is what can repeat.
  Canvas->SetBackgroundMode(TVEKCanvas::TBackgroundMode::Tile);
  Canvas->SetBackgroundSize(0.5f);
  markup = Parts()[QStringLiteral("MURVEL")];
  EXPECT_TRUE(markup.contains(QStringLiteral(
      "<div id=\"mvlbackground\" style=\"position:absolute;background:url('./sky.jpg');width:400px;height:300px;border:none\""
      " data-cw=\"800\" data-ch=\"600\" data-distance=\"30\"></div>")))
      << markup.toStdString();
}

TEST_F(TPageWriter, ViewportMasks_Should_TakeTheBackgroundColourWithoutAColourOfTheirOwn) {
  Canvas->SetBackgroundColor(0xFF102030);
  Canvas->Config()->MaskViewport = true;
  // Zero stands for no colour of its own, and the masks then take #102030 from the canvas
  // background.
  Canvas->Config()->MaskViewportColor = 0;
  // The marker %1 occurs twice, and one arg call replaces both, so the two masks always share a
  // colour in this expectation.
  const QString mask = QStringLiteral(
      "<div id=\"mvlviewportmask1\" style=\"position:fixed;top:0;left:0;background:%1\"></div>"
      "<div id=\"mvlviewportmask2\" style=\"position:fixed;top:0;left:0;background:%1\"></div>\r\n");
  // Matching the two closing tags together with the masks shows that the masks stand after the
  // base and outside it.
  EXPECT_TRUE(Parts()[QStringLiteral("MURVEL")].endsWith(QStringLiteral("</div>\r\n</div>\r\n") + mask.arg(QStringLiteral("#102030"))));
  Canvas->Config()->MaskViewportColor = 0xFFAABBCC;
  EXPECT_TRUE(Parts()[QStringLiteral("MURVEL")].endsWith(mask.arg(QStringLiteral("#AABBCC"))));
}

// The arguments follow the settings: keys off gives the first false, the loop the true, and the
// level of 80 percent the 0.8. The third argument is not set by this test. The project's own
// script comes after the call, so it can already use the murvel variable.
TEST_F(TPageWriter, TheInitScript_Should_PassKeysLoopAndAudioLevel) {
  Canvas->Config()->EnableKeys = false;
  Canvas->Config()->Loop = true;
  Canvas->Config()->DefaultAudioLevel = 80;
  Canvas->CustomScripts()->Add(QStringLiteral("console.log(1);"));
  EXPECT_EQ(Parts()[QStringLiteral("MURVELINIT")],
            QStringLiteral("murvel = initMurvel(false,true,false,0.8);\r\nconsole.log(1);\r\n"));
}

TEST_F(TPageWriter, TheScripts_Should_ListWhatThePageNeeds) {
  TVEKFrame* frame = AddFrame(0, 0, 400, 300);
  auto* s = Add<TVEKShape>(frame, 0, 0, 100, 50);
  s->SetShape(new TRectangle());
  // A frame-in stroke animation on a rectangle is what brings in the animation, easing and SVG
  // scripts expected below.
  Animate(s, TAnimationScope::FrameIn, TAnimationKind::Stroke);
  QString scripts = Parts()[QStringLiteral("MURVELSCRIPTS")];
  // Builds the exact element the page writes for one script, so that the expectations list just
  // the addresses.
  const auto tag = [](const char* src) {
    return QStringLiteral("<script src=\"%1\" type=\"text/javascript\"></script>").arg(QLatin1String(src));
  };
  // Compared as a whole, so a script too many, a missing one or a changed order fails. The scripts
  // are separated by CR LF, with none after the last, and murvel.js comes last.
  EXPECT_EQ(scripts, tag("js/murvelAni.js") + "\r\n" + tag("js/murvelCss.js") + "\r\n" + tag("js/murvelTime.js") + "\r\n" +
                         tag("js/murvelEase.js") + "\r\n" + tag("js/murvelSvg.js") + "\r\n" + tag("js/murvel.js"));

  // A few bytes with an mp3 name are enough for an audio object; nothing in the test plays it.
  auto* audio = Loaded<TVEKAudio>(QByteArray("ID3 x"), QStringLiteral("a.mp3"), nullptr, 0, 0, 40, 40);
  (void)audio;
  Exporter->ExportMediaBlob = true;
  scripts = Parts()[QStringLiteral("MURVELSCRIPTS")];
  // The media script comes in just before murvel.js, which keeps its last place. The page goes to
  // a stream here, and the expected address has nothing before the slash.
  EXPECT_TRUE(scripts.endsWith(tag("/media.js") + "\r\n" + tag("js/murvel.js"))) << scripts.toStdString();
  EXPECT_FALSE(scripts.contains(QStringLiteral("murvelType.js")));
}

TEST_F(TPageWriter, BackgroundAudio_Should_GoOnTheBase) {
  Canvas->BackgroundAudioData()->WriteBytes(QByteArray("ID3 music"));
  Canvas->SetBackgroundAudioName(QStringLiteral("D:\\music\\theme.mp3"));
  Canvas->SetBackgroundAudioVolume(45);
  Canvas->SetBackgroundAudioStart(TVEKCanvas::TBackgroundAudioPlay::Slide2);
  Canvas->SetBackgroundAudioLoop(false);
  // A volume of 45 percent is written as 0.45, the loop flag as 0, and the file by its bare name.
  // The match runs from the size attributes to the closing bracket of the tag, so the order and
  // the completeness of the audio attributes are checked too.
  EXPECT_TRUE(Parts()[QStringLiteral("MURVEL")].contains(QStringLiteral(
      " data-width=\"800\" data-height=\"600\" data-bgaudiosource=\"./theme.mp3\" data-bgaudiovol=\"0.45\""
      " data-bgaudiostart=\"slide2\" data-bgaudioloop=\"0\">")));
  // The test adds no audio object: the background sound alone makes the exporter report audio.
  EXPECT_TRUE(Exporter->HasAudioAnimation());
}

TEST_F(TPageWriter, MetaTags_Should_AddressThePageFolder) {
  struct Case {
    const char* url;
    const char* ogUrl;  // empty: none
    const char* ogImage;
  };
  // An address that ends in the page's name, compared without regard to case, has that name
  // replaced by the real one; any other is taken as a folder, with or without a slash at its end.
  // Without an address og:url is left out and the preview picture is addressed relative to the
  // page. Ampersands and quotes are escaped, as the address stands in an attribute.
  const Case cases[] = {
      {"https://example.org/docs/PAGE.html", "https://example.org/docs/page.html", "https://example.org/docs/page/preview.jpg"},
      {"https://example.org/docs", "https://example.org/docs/page.html", "https://example.org/docs/page/preview.jpg"},
      {"https://example.org/docs/", "https://example.org/docs/page.html", "https://example.org/docs/page/preview.jpg"},
      {"", "", "./page/preview.jpg"},
      {"https://example.org/a?b=1&c=\"2\"", "https://example.org/a?b=1&amp;c=&quot;2&quot;/page.html",
       "https://example.org/a?b=1&amp;c=&quot;2&quot;/page/preview.jpg"},
  };
  for (const Case& c : cases) {
    Canvas->Config()->MetaURL = QString::fromLatin1(c.url);
    // Exported as a file because the name page.html gives both the page address and the folder of
    // preview.jpg.
    const QString meta = PageParts(QStringLiteral("page.html"))[QStringLiteral("OPENGRAPH")];
    const QString ogUrl = QStringLiteral("<meta property=\"og:url\" content=\"%1\" />\r\n").arg(QString::fromLatin1(c.ogUrl));
    // The first character of an empty C string is the terminating zero, so this asks whether an
    // address is expected. If not, the tag must be missing altogether, not just be empty.
    if (*c.ogUrl)
      EXPECT_TRUE(meta.contains(ogUrl)) << c.url << "\n" << meta.toStdString();
    else
      EXPECT_FALSE(meta.contains(QStringLiteral("og:url"))) << c.url;
    for (const char* tag : {"og:image", "twitter:image"})
      EXPECT_TRUE(meta.contains(QStringLiteral("<meta property=\"%1\" content=\"%2\" />\r\n")
                                    .arg(QLatin1String(tag), QString::fromLatin1(c.ogImage))))
          << c.url << "\n" << meta.toStdString();
  }
}

TEST_F(TPageWriter, AnEmptyTitle_Should_GiveTheDefaultOnlyWhereOneIsNamed) {
  Canvas->Config()->MetaTitle.clear();
  Canvas->Config()->MetaDescription = QStringLiteral("About <this>");
  Canvas->Config()->MetaPublisher = QStringLiteral("Pub");
  // Header tags are written as they are given, unlike the description above, whose angle brackets
  // are escaped.
  Canvas->Config()->CustomHeaderTags.Add(QStringLiteral("<meta name=\"x\" content=\"y\" />"));
  const QString meta = PageParts(QStringLiteral("page.html"))[QStringLiteral("OPENGRAPH")];
  // The title falls back to a default in og:title, while the twitter:title and the picture's
  // alternative text further down stay empty.
  EXPECT_TRUE(meta.startsWith(QStringLiteral(
      "<meta property=\"og:title\" content=\"Presentation title\" />\r\n"
      "<meta property=\"og:type\" content=\"website\" />\r\n"
      "<meta property=\"og:description\" content=\"About &lt;this&gt;\" />\r\n"
      "<meta property=\"og:site_name\" content=\"Pub\" />\r\n")))
      << meta.toStdString();
  // The picture size repeats the 800 x 600 of the canvas. The publisher, already used for the site
  // name, fills both the creator and the site of the twitter tags.
  EXPECT_TRUE(meta.contains(QStringLiteral(
      "<meta property=\"og:image:width\" content=\"800\" />\r\n<meta property=\"og:image:height\" content=\"600\" />\r\n"
      "<meta property=\"og:image:alt\" content=\"\" />\r\n<meta name=\"twitter:card\" content=\"summary_large_image\" />\r\n"
      "<meta property=\"twitter:title\" content=\"\" />\r\n<meta property=\"twitter:description\" content=\"About &lt;this&gt;\" />\r\n"
      "<meta property=\"twitter:creator\" content=\"Pub\" />\r\n<meta property=\"twitter:site\" content=\"Pub\" />\r\n")))
      << meta.toStdString();
  // The custom tag follows the preview picture and closes the part, with a line break of its own.
  EXPECT_TRUE(meta.endsWith(QStringLiteral("/preview.jpg\" />\r\n<meta name=\"x\" content=\"y\" />\r\n")));
}

// A name is looked up in the Skins folder of the resources. An unknown name, an empty one and the
// default's own name lead to the same file, so a project whose skin is gone can still be exported.
TEST_F(TPageWriter, AMissingSkin_Should_GiveTheDefaultSkin) {
  Exporter->PlayerSkin = QStringLiteral("no such skin.xml");
  EXPECT_EQ(Exporter->PlayerSkinFile(), kResources + QStringLiteral("/Skins/default.xml"));
  Exporter->PlayerSkin.clear();
  EXPECT_EQ(Exporter->PlayerSkinFile(), kResources + QStringLiteral("/Skins/default.xml"));
  Exporter->PlayerSkin = QStringLiteral("default.xml");
  EXPECT_EQ(Exporter->PlayerSkinFile(), kResources + QStringLiteral("/Skins/default.xml"));
  // A page written with it is a whole page.
  TMemoryStream s;
  Exporter->PlayerSkin = QStringLiteral("missing.xml");
  ASSERT_TRUE(Exporter->SaveToStream(s));
  // Both texts appear only if the default skin declares and places the markup part and the init
  // part, so this also checks the skin file in the resources.
  EXPECT_TRUE(s.Bytes().contains("id=\"mvlbase\""));
  EXPECT_TRUE(s.Bytes().contains("murvel = initMurvel("));
}

TEST_F(TPageWriter, ReadScriptFile_Should_DropTheHeaderCommentAndEndWithALineBreak) {
  // The first comment goes up to its closing mark and the line break after it. The later asterisk
  // in a line comment must not be taken for a part of that header. LF becomes CR LF, and one more
  // line break follows the last line, which keeps joined scripts apart.
  WriteFile(Folder.filePath(QStringLiteral("x.js")), "/* The x script.\n * Its header.\n  */\nvar x = 1; // *\n\n// end\n");
  // Before the packaging names a script folder, names are taken as they are.
  EXPECT_EQ(Exporter->ReadScriptFile(Folder.filePath(QStringLiteral("x.js"))), QStringLiteral("var x = 1; // *\r\n\r\n// end\r\n\r\n"));
  // A missing script raises an error instead of giving an empty text, which would leave a page
  // without its code.
  EXPECT_THROW(Exporter->ReadScriptFile(Folder.filePath(QStringLiteral("none.js"))), EFOpenError);
}

TEST_F(TPageWriter, DocumentTexts_Should_BeWrittenAsMarkupThatNeverRuns) {
  auto* text = Add<TVEKText>(nullptr, 10, 10, 300, 100);
  // Script in four forms: an element, two event attributes and a link address. Around them stand
  // ordinary formatting and text, which have to survive.
  text->SetHTML(QStringLiteral(
      "<p>Hi <script>alert(1)</script><img src=\"x.png\" onerror=\"alert(2)\"><span onmouseover=\"alert(3)\">over</span>"
      " <a href=\"javascript:alert(4)\">link</a> <b style=\"color:red\">bold</b></p>"));
  // A font name that tries to close the style element it is written into.
  Canvas->ColorScheme()->BodyFont = QStringLiteral("x</style><script>alert(5)</script>");
  // A document variable with the name of a part that the page fills itself.
  Canvas->Config()->PlayerVariables.SetValues(QStringLiteral("TITLE"), QStringLiteral("</title><script>alert(6)</script>"));
  Canvas->CustomScripts()->SetText(QStringLiteral("ownScript();"));
  auto parts = Parts();
  const QString page = QString::fromUtf8(Bytes);
  // Searched in the whole page rather than part by part, so a text that slipped into another part
  // is found too. The probe skin has no style element of its own that could match.
  for (const char* banned : {"alert(1)", "onerror", "onmouseover", "javascript:", "<script>alert", "</style><"})
    EXPECT_FALSE(page.contains(QLatin1String(banned))) << banned;
  // What the editor itself makes stays, and the project's own script runs where it says it is code.
  EXPECT_TRUE(parts[QStringLiteral("MURVEL")].contains(QLatin1String("<b style=\"color:red\">bold</b>")))
      << parts[QStringLiteral("MURVEL")].toStdString();
  // The span loses its event attribute but keeps its text.
  EXPECT_TRUE(parts[QStringLiteral("MURVEL")].contains(QLatin1String(">over</span>")));
  EXPECT_TRUE(parts[QStringLiteral("MURVELINIT")].contains(QLatin1String("ownScript();")));
  // A document's variable never takes the place of a part the page writes itself: the title is the page's.
  EXPECT_EQ(parts[QStringLiteral("TITLE")], QStringLiteral("Presentation title"));
  // The refused variable is reported by name, so the user learns why it had no effect.
  EXPECT_TRUE(Exporter->Notifications().Text().contains(QStringLiteral("\"TITLE\"")));
  // The font stays one quoted family name, with the fallback after it.
  EXPECT_TRUE(parts[QStringLiteral("BODYCSS")].contains(
      QLatin1String("font-family: 'x\\3C /style\\3E \\3C script\\3E alert(5)\\3C /script\\3E ',sans-serif;")))
      << parts[QStringLiteral("BODYCSS")].toStdString();
}
