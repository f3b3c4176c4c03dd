// The default skin of the resource folder, expanded as the page writer does.

#include "engine/export/skin_reader.h"

#include "engine/model/canvas.h"
#include "engine/model/frame.h"
#include "platform/stream.h"
#include "platform/string_list.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QRegularExpression>
#include <QSet>

#include <gumbo.h>

#include <memory>

namespace {

const QString kResources = QStringLiteral(ZB_SOURCE_DIR "/resources/player");

// What ParseHtml copies out of the parser's tree. Ids keeps duplicates, so comparing its length
// with that of a set shows whether an id was given twice.
struct TParsedPage {
  unsigned Errors = 0;  // the parser's error records are not public
  QStringList Ids;
};

// Walks the tree depth first, a parent before its children. Text and comment nodes end the walk at
// once, because v.element is the valid member of the node's union for elements alone.
void CollectIds(const GumboNode* node, QStringList& ids) {
  if (node->type != GUMBO_NODE_ELEMENT) return;
  if (const GumboAttribute* id = gumbo_get_attribute(&node->v.element.attributes, "id"))
    ids << QString::fromUtf8(id->value);
  const GumboVector& children = node->v.element.children;
  for (unsigned i = 0; i < children.length; ++i) CollectIds(static_cast<const GumboNode*>(children.data[i]), ids);
}

// Keeps plain copies of what the tests need. The ids become QStrings before the output is
// destroyed, since the attribute values are freed with the tree. Both calls get the same options,
// so the memory goes back to the allocator it came from.
TParsedPage ParseHtml(const QByteArray& html) {
  TParsedPage page;
  GumboOutput* out = gumbo_parse_with_options(&kGumboDefaultOptions, html.constData(), size_t(html.size()));
  page.Errors = out->errors.length;
  CollectIds(out->root, page.Ids);
  gumbo_destroy_output(&kGumboDefaultOptions, out);
  return page;
}

class DefaultSkin : public testing::Test {
 protected:
  void SetUp() override {
    Canvas->SetSize(800, 600);
    for (const char* title : {"Intro", "Slide 2", "End"}) {
      auto* f = new TVEKFrame(Canvas.get());
      f->SetParent(Canvas.get());
      f->SetIsFrame(true);
      f->SetFrameTitle(QString::fromUtf8(title));
    }
  }

  // Loads the default skin and fills every page part with a sample, as the page writer would.
  void Prepare(std::initializer_list<const char*> players, bool audio) {
    Reader.LoadFromFile(kResources + QStringLiteral("/Skins/default.xml"));
    TStringList variables;
    for (const char* p : players) variables.Add(QString::fromUtf8(p));
    // Entries have the form NAME=value: BUTTON_SHARE=0 takes the share button out of the page,
    // while an empty list leaves it in.
    Reader.Init(variables);
    Reader.fCanvas = Canvas.get();
    Reader.fAudioControls = audio;
    // The ampersand is already escaped. The first test looks for this exact text, so the reader
    // has to insert it unchanged and not escape it again.
    Reader.fMetaTitle = QStringLiteral("Demo &amp; more");
    Reader.fMetaDescription = QStringLiteral("Three frames of a demo");
    Reader.fOpenGraphMetadata = QStringLiteral(
        "<meta property=\"og:title\" content=\"A demo\" />\r\n"
        "<meta property=\"og:image\" content=\"./demo/preview.jpg\" />\r\n");
    Reader.fFavIconRel = QStringLiteral("./demo/favicon.png");
    Reader.fThumbsRel = QStringLiteral("./demo/thumbs.png");
    // No sample may be part of another one. With ./demo/preview.jpg, which the og:image line also
    // holds, the first test would count 2 instead of 1.
    Reader.fPreviewImageRel = QStringLiteral("./demo/preview-for-links.jpg");
    Reader.fCSS = QStringLiteral("body{margin:0;padding:0}\r\n.mvlitem{position:absolute}\r\n");
    Reader.fBodyStyle = QStringLiteral("background-color:#FFFFFF;position:fixed;top:0;left:0;width:100%;height:100%;overflow:hidden");
    Reader.fScriptTag = QStringLiteral(
        "<script src=\"js/murvelAni.js\" type=\"text/javascript\"></script>\r\n"
        "<script src=\"js/murvel.js\" type=\"text/javascript\"></script>");
    Reader.fMurvelIni = QStringLiteral("murvel = initMurvel(true,false,false,1);\r\n");
    Objects.SetBytes(QByteArray(
        "<div id=\"mvlbase\" style=\"display:none\" data-width=\"800\" data-height=\"600\">\r\n"
        "<div id=\"mvlcanvas\" style=\"position:absolute\">\r\n</div>\r\n</div>\r\n"));
    // The reader gets a pointer to a fixture member, so the stream is still there when Page() runs
    // after Prepare has returned.
    Reader.fObjectStream = &Objects;
  }

  QString Page() {
    TMemoryStream out;
    Reader.SaveSkinToStream(out);
    return QString::fromUtf8(out.Bytes());
  }

  // Declared before Reader and so destroyed after it, because the reader is given a raw pointer to
  // the canvas.
  std::unique_ptr<TVEKCanvas> Canvas = std::make_unique<TVEKCanvas>(nullptr);
  TVEKSkinReader Reader;
  TMemoryStream Objects;
};

}  // namespace

TEST_F(DefaultSkin, ExpandsIntoAWellFormedPageWithEachPartOnce) {
  Prepare({}, true);
  const QString page = Page();
  EXPECT_FALSE(page.contains(QStringLiteral("<%"))) << page.toStdString();
  EXPECT_TRUE(page.startsWith(QStringLiteral("<!doctype html>\r\n")));

  const TParsedPage parsed = ParseHtml(page.toUtf8());
  EXPECT_EQ(parsed.Errors, 0u);
  EXPECT_EQ(QSet<QString>(parsed.Ids.begin(), parsed.Ids.end()).size(), parsed.Ids.size()) << parsed.Ids.join(' ').toStdString();

  const QString parts[] = {Reader.fMetaTitle,      Reader.fMetaDescription, Reader.fOpenGraphMetadata,
                           Reader.fFavIconRel,     Reader.fThumbsRel,       Reader.fPreviewImageRel,
                           Reader.fCSS,            Reader.fBodyStyle,       Reader.fScriptTag,
                           Reader.fMurvelIni,      QString::fromUtf8(Objects.Bytes()),
                           Reader.ThumbnailStripHtml()};
  for (const QString& part : parts) EXPECT_EQ(page.count(part), 1) << part.toStdString();

  // The player starts after its scripts are loaded.
  EXPECT_GT(page.indexOf(Reader.fMurvelIni), page.indexOf(Reader.fScriptTag) + Reader.fScriptTag.size());
  // The start call needs a script element of its own: browsers ignore the inline content of a
  // script tag that has a src attribute.
  EXPECT_TRUE(page.contains(QStringLiteral("<script>\n") + Reader.fMurvelIni));

  for (const char* id : {"mvlskinprev", "mvlskinplay", "mvlskinnext", "mvlskinthumbsbutton", "mvlskinaudio",
                         "mvlskinshare", "mvlbase", "mvlthumbs", "mvlthumb2"})
    EXPECT_TRUE(parsed.Ids.contains(QString::fromUtf8(id))) << id;
}

TEST_F(DefaultSkin, ControlsCallOnlyTheNavigationOfThePlayer) {
  Prepare({}, true);
  const QString page = Page();
  // Needs a dot after murvel and a bracket after the word, so neither the assignment from
  // initMurvel(...) nor the file name murvel.js counts as a call.
  const QRegularExpression call(QStringLiteral("murvel\\.(\\w+)\\(([^)]*)\\)"));
  QSet<QString> calls;
  for (auto it = call.globalMatch(page); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    // Digits become n, so goto(0,true) and goto(2,true) both turn into goto(n,true), and one
    // allowed entry covers the calls for different frames.
    calls << m.captured(1) + QLatin1Char('(') + m.captured(2).replace(QRegularExpression(QStringLiteral("\\d+")), QStringLiteral("n")) + QLatin1Char(')');
  }
  const QSet<QString> allowed = {"prev()", "next()", "play()", "stop()", "goto(n,true)"};
  // subtract() changes the set in place, so the message lists just the calls that are not allowed.
  EXPECT_TRUE(calls.subtract(allowed).isEmpty()) << QStringList(calls.values()).join(' ').toStdString();
}

TEST_F(DefaultSkin, AudioAndShareControlsFollowTheirVariables) {
  struct Case { std::initializer_list<const char*> players; bool audio; bool hasAudio; bool hasShare; };
  const Case cases[] = {
      {{}, true, true, true},
      {{}, false, false, true},
      {{"BUTTON_SHARE=0"}, true, true, false},
      {{"BUTTON_SHARE=0"}, false, false, false},
  };
  // The same reader is prepared again for each case, so the audio button that is gone in the
  // second case has to be back in the third.
  for (const Case& c : cases) {
    Prepare(c.players, c.audio);
    const QString page = Page();
    EXPECT_EQ(page.contains(QStringLiteral("id=\"mvlskinaudio\"")), c.hasAudio) << c.audio;
    EXPECT_EQ(page.contains(QStringLiteral("id=\"mvlskinshare\"")), c.hasShare) << c.audio;
    EXPECT_EQ(ParseHtml(page.toUtf8()).Errors, 0u);
    EXPECT_FALSE(page.contains(QStringLiteral("<%")));
  }
}

TEST_F(DefaultSkin, ThumbnailTilesAreAsWideAsTheStripPicturesTiles) {
  // The strip picture's tiles are 50 pixels high and Round(50 / height x width) wide, halves to even.
  struct Case { float w, h; const char* width; };
  // The ties tell the rounding apart: 50 / 400 x 500 = 62.5 goes to 62 where rounding halves up
  // would give 63, and 50 / 400 x 300 = 37.5 goes to 38 where cutting off would give 37.
  const Case cases[] = {{800, 600, "67"}, {1920, 1080, "89"}, {500, 400, "62"}, {300, 400, "38"}, {100, 100, "50"}};
  for (const Case& c : cases) {
    Prepare({}, false);
    // The size changes after Prepare, so the width has to come from the canvas as it is when the
    // variable is asked for.
    Canvas->SetSize(c.w, c.h);
    QString value;
    ASSERT_TRUE(Reader.GetVariable(QStringLiteral("THUMB_WIDTH"), value));
    EXPECT_EQ(value, QString::fromUtf8(c.width)) << c.w << " x " << c.h;
  }
  Canvas->SetSize(800, 600);
  EXPECT_TRUE(Page().contains(QStringLiteral("width:67px;height:50px")));
}

TEST_F(DefaultSkin, DescribesItselfAndAddsNoHeight) {
  Prepare({}, false);
  EXPECT_EQ(Reader.GetSkinName(), QStringLiteral("Default"));
  EXPECT_FALSE(Reader.GetSkinDescription().isEmpty());
  EXPECT_EQ(Reader.GetPlayerControlsExtraHeight(), 0);
}

TEST(PlayerResources, TheFolderHoldsWhatTheExporterNeeds) {
  EXPECT_TRUE(QDir(kResources + QStringLiteral("/Scripts")).exists());
  QImage png(kResources + QStringLiteral("/Icons/favicon.png"));
  ASSERT_FALSE(png.isNull());
  EXPECT_EQ(png.size(), QSize(64, 64));
  EXPECT_EQ(qAlpha(png.pixel(0, 0)), 0);     // a rounded tile on a transparent ground
  EXPECT_EQ(qAlpha(png.pixel(32, 10)), 255);

  // The PNG checks above have run by now, so a Qt without the ico plugin skips just the checks of
  // the icon file.
  if (!QImageReader::supportedImageFormats().contains("ico")) GTEST_SKIP() << "no icon reader";
  QImageReader ico(kResources + QStringLiteral("/Icons/favicon.ico"));
  QList<QSize> sizes;
  // Reads before it jumps, because the reader starts at the first picture. The assertion ends the
  // test on a failed read, as a null image has no pixels to look at.
  do {
    const QImage image = ico.read();
    ASSERT_FALSE(image.isNull()) << ico.errorString().toStdString();
    sizes << image.size();
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(image.pixel(image.width() / 2, image.height() / 2)), 255);
  } while (ico.jumpToNextImage());
  EXPECT_EQ(sizes, (QList<QSize>{{16, 16}, {32, 32}, {48, 48}}));
}
