/*
 * Checks the help viewer in layers: reading a help archive, parsing a command line, showing pages
 * in a window, and last the built program on an X11 display. The tests of the content read the
 * shipped file, while the tests of rules and failures pack small archives in memory, which a
 * helper writes to the temp folder when a window needs a path. Window tests mostly follow the
 * program's own route, a command text parsed and handed to the window's Show, and then look at the
 * page, title, lists or history that result. The language has to be set before Show or Contents,
 * because page names and the contents list depend on it.
 */
#include "tools/helpviewer/help_command.h"
#include "tools/helpviewer/help_file.h"
#include "tools/helpviewer/help_window.h"

#include "support/host/widget_driver.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QScreen>
#include <QSet>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QThread>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QUrl>

#include <iterator>
#include <map>
#include <zip.h>

namespace {

const QString HelpFile = QStringLiteral(ZB_HELP_FILE);

// A zip archive made in memory from name -> content.
QByteArray MakeZip(const std::map<std::string, std::string>& entries) {
  zip_error_t err;
  zip_error_init(&err);
  zip_source_t* src = zip_source_buffer_create(nullptr, 0, 0, &err);
  // zip_close gives up the archive's reference to the source. The extra reference taken here keeps
  // the buffer alive so that the finished bytes can still be read, and zip_source_free below
  // releases it.
  zip_source_keep(src);
  zip_t* z = zip_open_from_source(src, ZIP_TRUNCATE, &err);
  for (const auto& [name, content] : entries) {
    // The last argument 0 leaves the bytes with the caller, and libzip reads them only in
    // zip_close. They therefore have to live until then, which the map passed by reference does.
    zip_source_t* data = zip_source_buffer(z, content.data(), content.size(), 0);
    zip_file_add(z, name.c_str(), data, ZIP_FL_OVERWRITE);
  }
  // The archive is written into src only at this point. Reading src earlier would find no entries.
  zip_close(z);
  QByteArray out;
  if (zip_source_open(src) == 0) {
    char buf[4096];
    // Signed on purpose: zip_source_read gives 0 at the end and a negative number on an error, and
    // both end the loop.
    zip_int64_t n;
    while ((n = zip_source_read(src, buf, sizeof buf)) > 0) out.append(buf, qsizetype(n));
    zip_source_close(src);
  }
  zip_source_free(src);
  zip_error_fini(&err);
  return out;
}

TEST(HelpFile, TheShippedFileHasAStartPageAndAPagePerContext) {
  THelpFile file;
  QString error;
  ASSERT_TRUE(file.Open(HelpFile, &error)) << error.toStdString();
  EXPECT_EQ(file.StartPage(), QStringLiteral("start.html"));
  struct Case {
    int context;
    const char* page;
  };
  // Context 0 is the start page itself, and a number the index does not know, such as 12345, leads
  // there too.
  const Case cases[] = {{0, "start.html"},           {90, "favorites.html"},  {170, "text-format.html"},
                        {300, "save-as.html"},       {390, "preferences-main-window.html"},
                        {393, "preferences-text-defaults.html"},               {481, "color-themes.html"},
                        {482, "shadow-presets.html"}, {720, "object-format.html"}, {820, "resize-image.html"},
                        {920, "add-animation.html"}, {960, "web-frame-custom.html"}, {12345, "start.html"}};
  for (const auto& c : cases) {
    EXPECT_EQ(file.PageFor(c.context), QString::fromUtf8(c.page)) << c.context;
    // The page is also read, so an index line that names an entry without a titled HTML page fails
    // here.
    EXPECT_TRUE(file.Read(file.PageFor(c.context)).contains("<title>")) << c.context;
  }
}

TEST(HelpFile, ADamagedOrForeignArchiveIsRefusedWithAReason) {
  QByteArray shipped = zbtest::ReadFileBytes(HelpFile);
  ASSERT_FALSE(shipped.isEmpty());
  // A byte inside the first entry's data (after its local header, name and extra field): its checksum fails.
  ASSERT_GT(shipped.size(), 64);
  // Zip stores its lengths with the low byte first. The casts to uint8_t matter because char may
  // be signed: a length byte above 127 would otherwise set all the higher bits of the result.
  const auto u16 = [&](int at) { return int(uint8_t(shipped[at])) | int(uint8_t(shipped[at + 1])) << 8; };
  // A local file header has 30 fixed bytes, with the name length at offset 26 and the extra field
  // length at 28. With a name of 10 bytes and no extra field the data starts at 40, and the byte
  // changed below is number 45.
  const int dataStart = 30 + u16(26) + u16(28);
  QByteArray flipped = shipped;
  flipped[dataStart + 5] = char(flipped[dataStart + 5] ^ 0x5A);
  struct Case {
    const char* name;
    QByteArray bytes;
  };
  // The first four cases fail as archives; half a file, for one, has lost the directory that a zip
  // keeps at its end. The last three are well-formed zips that are refused for what they hold, so
  // opening has to check the index and its pages, not just the container.
  const Case cases[] = {
      {"empty", QByteArray()},
      {"not a zip", QByteArray("<html>hello</html>")},
      {"cut short", shipped.left(shipped.size() / 2)},
      {"flipped byte", flipped},
      {"no index", MakeZip({{"start.html", "<p>x</p>"}})},
      {"no start page", MakeZip({{"index.txt", "5=a.html\n"}, {"a.html", "a"}})},
      {"index names a missing page", MakeZip({{"index.txt", "0=gone.html\n"}})},
  };
  for (const auto& c : cases) {
    THelpFile file;
    QString error;
    EXPECT_FALSE(file.OpenBytes(c.bytes, &error)) << c.name;
    EXPECT_FALSE(error.isEmpty()) << c.name;
    EXPECT_FALSE(file.IsOpen()) << c.name;
  }
  // The counterpart to the refusals: a comment line, spaces around the equals sign and a key that
  // is no number do not make an index invalid. The start page is whatever context 0 names, here
  // s.html.
  THelpFile good;
  EXPECT_TRUE(good.OpenBytes(MakeZip({{"index.txt", "# c\n0=s.html\n7 = t.html\nx=s.html\n"}, {"s.html", "s"}, {"t.html", "t"}})));
  EXPECT_EQ(good.PageFor(7), QStringLiteral("t.html"));
}

TEST(HelpCommand, ParsesTheEditorsCommandLines) {
  using K = THelpCommand::TKind;
  struct Case {
    const char* arg;
    K kind;
    const char* file;
    int context;
  };
  // The scheme and the keywords are matched without regard to case. A question mark inside a
  // folder name stays part of the path, as in "/a?b/Zorbix.vrek". The file and context columns
  // count only for rows of kind Show.
  const Case cases[] = {
      {"quillet:///opt/z/Zorbix.vrek", K::Show, "/opt/z/Zorbix.vrek", 0},
      {"quillet:///opt/z/Zorbix.vrek?loadcontext=720", K::Show, "/opt/z/Zorbix.vrek", 720},
      {"QUILLET:///a?b/Zorbix.vrek", K::Show, "/a?b/Zorbix.vrek", 0},
      {"quillet://?close", K::Close, "", 0},
      {"quillet://?CLOSE", K::Close, "", 0},
      {"quillet://?look=dark", K::Look, "", 0},
      {"quillet://?look=LIGHT", K::Look, "", 0},
      {"quillet://?look=grey", K::Invalid, "", 0},
      {"quillet:///x.vrek?loadcontext=abc", K::Invalid, "/x.vrek", 0},
      {"quillet://", K::Invalid, "", 0},
      {"/opt/z/Zorbix.vrek", K::Invalid, "", 0},
  };
  for (const auto& c : cases) {
    const THelpCommand got = ParseHelpCommand(QString::fromUtf8(c.arg));
    EXPECT_EQ(got.Kind, c.kind) << c.arg;
    if (c.kind == K::Show) {
      EXPECT_EQ(got.HelpFile, QString::fromUtf8(c.file)) << c.arg;
      EXPECT_EQ(got.Context, c.context) << c.arg;
    }
  }
  // The table compares only the kind of a look command, so the value it carries is checked here.
  EXPECT_TRUE(ParseHelpCommand(QStringLiteral("quillet://?look=dark")).Dark);
  EXPECT_FALSE(ParseHelpCommand(QStringLiteral("quillet://?look=light")).Dark);
}

TEST(HelpWindow, ShowsTheContextsPageAndSwitchesTopics) {
  THelpWindow window;
  window.Show(ParseHelpCommand(QStringLiteral("quillet://") + HelpFile + QStringLiteral("?loadcontext=390")));
  EXPECT_EQ(window.CurrentPage(), QStringLiteral("preferences-main-window.html"));
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Zorbix Help - Preferences: Main Window"));
  window.Show(ParseHelpCommand(QStringLiteral("quillet://") + HelpFile));
  EXPECT_EQ(window.CurrentPage(), QStringLiteral("start.html"));
  // The start page is titled like the help: the name stands once.
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Zorbix Help"));
  EXPECT_TRUE(window.Browser()->toPlainText().contains(QStringLiteral("Annotate a screenshot")));
  // A file that cannot be opened clears the page and sets the title back to the bare name, so the
  // page shown before does not stay up as if it were the answer.
  window.Show(ParseHelpCommand(QStringLiteral("quillet:///nowhere/Zorbix.vrek?loadcontext=390")));
  EXPECT_TRUE(window.CurrentPage().isEmpty());
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Zorbix Help"));
}

TEST(HelpWindow, LoadsOnlyEntriesOfTheHelpFile) {
  THelpWindow window;
  window.Show(ParseHelpCommand(QStringLiteral("quillet://") + HelpFile));
  THelpBrowser* b = window.Browser();
  // This entry has to load, so that the refusals below cannot come from a browser that loads
  // nothing at all.
  EXPECT_TRUE(b->loadResource(QTextDocument::HtmlResource, QUrl(QStringLiteral("favorites.html"))).isValid());
  // Besides full URLs the list has two relative forms: one that names only a host and takes over
  // the scheme, and one that climbs out of the folder.
  for (const char* remote : {"http://example.org/a.png", "https://example.org/favorites.html", "file:///etc/passwd",
                             "//example.org/favorites.html", "../../etc/passwd"})
    EXPECT_FALSE(b->loadResource(QTextDocument::ImageResource, QUrl(QString::fromUtf8(remote))).isValid()) << remote;
}

// Every context of the editor leads to a page of its own in each language, every page has a title and the
// contents list names each page once.
TEST(HelpFile, EachLanguageHasAPagePerContextAndAContentsList) {
  THelpFile file;
  ASSERT_TRUE(file.Open(HelpFile));
  // Contexts 0 and unknown numbers are left out, since they lead to the start page and the loop
  // demands a page other than that.
  const int contexts[] = {90, 170, 180, 190, 300, 310, 390, 391, 392, 393, 481, 482, 700, 710, 720, 750, 820, 830, 920, 940, 950, 960};
  QStringList englishPages;
  for (const QString& language : {QString(), QStringLiteral("de"), QStringLiteral("fr")}) {
    SCOPED_TRACE(language.toStdString());
    file.SetLanguage(language);
    ASSERT_EQ(file.Language(), language);
    // Translated pages live in a folder named after the language, so German pages start with
    // "de/". PageFor falls back to the English name when a translation lacks a page, and the
    // prefix check below turns that fallback into a failure.
    const QString prefix = language.isEmpty() ? QString() : language + QLatin1Char('/');
    QSet<QString> pages;
    for (int c : contexts) {
      const QString page = file.PageFor(c);
      EXPECT_TRUE(page.startsWith(prefix) && page != file.StartPage()) << c << " " << page.toStdString();
      EXPECT_FALSE(file.TitleOf(page).isEmpty()) << page.toStdString();
      pages.insert(page);
    }
    // The set drops duplicates, so its size equals the number of contexts only if no two of them
    // lead to the same page.
    EXPECT_EQ(pages.size(), int(std::size(contexts))) << "two contexts share a page";
    QStringList listed;
    int headings = 0;
    for (const THelpContentsItem& item : file.Contents()) {
      // An item without a page is a heading that groups the pages after it.
      if (item.Page.isEmpty()) {
        ++headings;
        continue;
      }
      EXPECT_FALSE(item.Title.isEmpty()) << item.Page.toStdString();
      EXPECT_FALSE(listed.contains(item.Page)) << item.Page.toStdString();
      listed << item.Page;
    }
    EXPECT_EQ(headings, 4);
    for (const QString& page : pages) EXPECT_TRUE(listed.contains(page)) << page.toStdString();
    // A translation lists the same pages as the English help.
    QStringList bare;
    // Without the folder the names can be compared across languages: "de/object-format.html"
    // becomes "object-format.html".
    for (const QString& page : listed) bare << page.mid(prefix.size());
    // English has to come first in the loop, because its list is the reference for the others. The
    // lists are compared as sequences, so a translation has to keep the order of the pages too.
    if (language.isEmpty()) englishPages = bare;
    else EXPECT_EQ(bare, englishPages);
  }
  // A language the file does not have switches to English instead of keeping French from the last
  // round.
  file.SetLanguage(QStringLiteral("it"));
  EXPECT_TRUE(file.Language().isEmpty());
  EXPECT_EQ(file.PageFor(720), QStringLiteral("object-format.html"));
}

// Each page's pictures are entries of the help file.
TEST(HelpFile, EveryPictureAPageShowsIsInTheFile) {
  THelpFile file;
  ASSERT_TRUE(file.Open(HelpFile));
  THelpWindow window;
  int pictures = 0;
  for (const QString& language : {QString(), QStringLiteral("de"), QStringLiteral("fr")}) {
    // The window and the separate file object are switched together: the names come from the
    // file's contents list, and the window has to show the same translation.
    window.SetLanguage(language);
    window.Show(ParseHelpCommand(QStringLiteral("quillet://") + HelpFile));
    file.SetLanguage(language);
    for (const THelpContentsItem& item : file.Contents()) {
      if (item.Page.isEmpty()) continue;
      window.ShowPage(item.Page);
      ASSERT_EQ(window.CurrentPage(), item.Page);
      QTextDocument* doc = window.Browser()->document();
      for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        // In a QTextDocument a picture is a fragment whose character format is an image format.
        // Text fragments give an invalid image format and are skipped.
        for (auto it = b.begin(); !it.atEnd(); ++it) {
          const QTextImageFormat image = it.fragment().charFormat().toImageFormat();
          if (!image.isValid()) continue;
          ++pictures;
          const QVariant data = doc->resource(QTextDocument::ImageResource, QUrl(image.name()));
          EXPECT_FALSE(data.isNull()) << item.Page.toStdString() << " " << image.name().toStdString();
        }
      }
    }
  }
  // Without a lower limit the test would pass if the walk met no pictures at all.
  EXPECT_GT(pictures, 30);
}

// The object-format pages show the panel with its quick formats at the size the panel gives them: cells
// about 40 pixels high, not squashed into a strip (the tallest dark run there is a black cell's height).
TEST(HelpFile, TheObjectFormatPicture_Should_ShowTheQuickFormatsWhole) {
  THelpFile file;
  ASSERT_TRUE(file.Open(HelpFile));
  for (const QString& folder : {QString(), QStringLiteral("de/"), QStringLiteral("fr/")}) {
    const QImage picture = QImage::fromData(file.Read(folder + QStringLiteral("pictures/format_object_shape.png")));
    ASSERT_FALSE(picture.isNull()) << folder.toStdString();
    int tallest = 0;
    // Each column is scanned from top to bottom, and a lighter pixel sets the run back to 0. A
    // column with 12 dark pixels, a gap and 40 more gives 40, not 52. The limits are cut to the
    // picture's size so that a smaller picture is not read outside its edges.
    for (int x = 0; x < std::min(280, picture.width()); ++x) {
      int run = 0;
      for (int y = 28; y < std::min(190, picture.height()); ++y) {
        run = qGray(picture.pixel(x, y)) < 90 ? run + 1 : 0;
        tallest = std::max(tallest, run);
      }
    }
    EXPECT_GE(tallest, 25) << folder.toStdString();
  }
}

// A small help file in two languages for the window's tests.
QByteArray TwoLanguageHelp() {
  QImage red(4, 3, QImage::Format_RGB32);
  red.fill(Qt::red);
  QByteArray png;
  {
    // The block closes the buffer before the bytes are used for the archive.
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    red.save(&buffer, "PNG");
  }
  const std::string page = "<html><head><title>%T</title></head><body><h1>%T</h1><p>%B</p></body></html>";
  // The title stands twice in the template, hence the loop, and the body once. A title that itself
  // contains "%T" would keep the loop going forever. The body goes in last, so its text is not
  // searched for the title mark.
  auto make = [&](const std::string& title, const std::string& body) {
    std::string s = page;
    for (size_t at; (at = s.find("%T")) != std::string::npos;) s.replace(at, 2, title);
    s.replace(s.find("%B"), 2, body);
    return s;
  };
  // The gaps are part of the tests: German has neither b.html nor a contents list, and the English
  // list names missing.html, which does not exist. The word "arrow" stands twice in a.html and
  // once in b.html, which fixes the order of the search results. The picture is 4 by 3 pixels so
  // that a test can recognise it.
  return MakeZip({
      {"index.txt", "0=start.html\n5=a.html\n6=b.html\n"},
      {"contents.txt", "start.html\nTopics\na.html\nb.html\nmissing.html\n"},
      {"start.html", make("Zorbix Help", "Start <a href=\"a.html\">a</a>")},
      {"a.html", make("Alpha", "arrow arrow callout")},
      {"b.html", make("Beta", "Arrow <a href=\"a.html\">back to a</a>")},
      {"de/index.txt", "0=start.html\n5=a.html\n"},
      {"de/start.html", make("Zorbix Help", "Anfang")},
      {"de/a.html", make("Alpha DE", "Pfeil <img src=\"pictures/p.png\">")},
      {"de/pictures/p.png", png.toStdString()},
  });
}

// An existing file of the same name is overwritten. The file object closes when the function
// returns, so the bytes are on disk before the caller opens the path.
QString WriteTemp(const QByteArray& bytes, const QString& name) {
  const QString path = zbtest::TempDir() + QLatin1Char('/') + name;
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  f.write(bytes);
  return path;
}

TEST(HelpFile, ATranslationFallsBackToTheEnglishPageAndSearchesItsOwnPages) {
  THelpFile file;
  ASSERT_TRUE(file.OpenBytes(TwoLanguageHelp()));
  file.SetLanguage(QStringLiteral("de"));
  EXPECT_EQ(file.StartPage(), QStringLiteral("de/start.html"));
  EXPECT_EQ(file.PageFor(5), QStringLiteral("de/a.html"));
  EXPECT_EQ(file.PageFor(6), QStringLiteral("b.html"));  // not translated yet
  EXPECT_EQ(file.PageFor(99), QStringLiteral("de/start.html"));
  EXPECT_EQ(file.Search(QStringLiteral("PFEIL")), QStringList{QStringLiteral("de/a.html")});
  // Only pages of the current language are searched. The English b.html contains the word and is
  // even what context 6 falls back to, yet it is not a result.
  EXPECT_TRUE(file.Search(QStringLiteral("arrow")).isEmpty());
  // No contents file of its own: the start page, then the indexed pages.
  const QVector<THelpContentsItem> de = file.Contents();
  // The German index has just contexts 0 and 5, so the untranslated b.html does not appear in the
  // list either.
  ASSERT_EQ(de.size(), 2);
  EXPECT_EQ(de[1].Title, QStringLiteral("Alpha DE"));

  file.SetLanguage(QString());
  struct TCase {
    const char* Text;
    QStringList Pages;
  };
  // Words are split at blanks, and a run of blanks counts as one gap. A text of blanks alone finds
  // nothing, not everything.
  const TCase cases[] = {
      {"arrow", {QStringLiteral("a.html"), QStringLiteral("b.html")}},  // most hits first
      {"ARROW callout", {QStringLiteral("a.html")}},                    // every word must be there
      {"arrow  zebra", {}},
      {"   ", {}},
  };
  for (const TCase& c : cases) EXPECT_EQ(file.Search(QString::fromUtf8(c.Text)), c.Pages) << c.Text;
  const QVector<THelpContentsItem> en = file.Contents();
  // Of the five lines in contents.txt, missing.html is dropped. The line "Topics" stays as an item
  // without a page.
  ASSERT_EQ(en.size(), 4);  // a listed page the file lacks is left out
  EXPECT_EQ(en[1].Title, QStringLiteral("Topics"));
  EXPECT_TRUE(en[1].Page.isEmpty());
  EXPECT_EQ(en[3].Page, QStringLiteral("b.html"));
}

TEST(HelpWindow, GoesBackAndForwardThroughThePagesShown) {
  const QString path = WriteTemp(TwoLanguageHelp(), QStringLiteral("two.vrek"));
  THelpWindow window;
  window.Show(ParseHelpCommand(QStringLiteral("quillet://") + path));
  EXPECT_FALSE(window.BackAction()->isEnabled());
  window.Show(ParseHelpCommand(QStringLiteral("quillet://") + path + QStringLiteral("?loadcontext=5")));
  window.ShowPage(QStringLiteral("b.html"));
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Zorbix Help - Beta"));
  ASSERT_TRUE(window.BackAction()->isEnabled());
  EXPECT_FALSE(window.ForwardAction()->isEnabled());
  // The history is now start, a, b with b current. Two steps back reach the start page, where Back
  // has to be disabled, and one step forward returns to a.html.
  window.BackAction()->trigger();
  EXPECT_EQ(window.CurrentPage(), QStringLiteral("a.html"));
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Zorbix Help - Alpha"));
  window.BackAction()->trigger();
  EXPECT_EQ(window.CurrentPage(), QStringLiteral("start.html"));
  EXPECT_FALSE(window.BackAction()->isEnabled());
  ASSERT_TRUE(window.ForwardAction()->isEnabled());
  window.ForwardAction()->trigger();
  EXPECT_EQ(window.CurrentPage(), QStringLiteral("a.html"));
  // The same page again adds no step.
  window.ShowPage(QStringLiteral("a.html"));
  // If showing a.html again had been recorded, this step would land on a.html once more instead of
  // the start page.
  window.BackAction()->trigger();
  EXPECT_EQ(window.CurrentPage(), QStringLiteral("start.html"));
  // A link of the page leads to its target and becomes a step too.
  window.ShowPage(QStringLiteral("b.html"));
  // The signal is sent by hand in place of a mouse click. QTextBrowser reports a clicked link
  // already resolved against the current page, so the test resolves it the same way.
  Q_EMIT window.Browser()->anchorClicked(window.Browser()->source().resolved(QUrl(QStringLiteral("a.html"))));
  EXPECT_EQ(window.CurrentPage(), QStringLiteral("a.html"));
  window.BackAction()->trigger();
  EXPECT_EQ(window.CurrentPage(), QStringLiteral("b.html"));
  // Nothing outside the file opens.
  Q_EMIT window.Browser()->anchorClicked(QUrl(QStringLiteral("https://example.org/a.html")));
  EXPECT_EQ(window.CurrentPage(), QStringLiteral("b.html"));
}

TEST(HelpWindow, ListsTheContentsAndTheSearchResultsOfItsLanguage) {
  const QString path = WriteTemp(TwoLanguageHelp(), QStringLiteral("two.vrek"));
  THelpWindow window;
  window.Show(ParseHelpCommand(QStringLiteral("quillet://") + path + QStringLiteral("?loadcontext=6")));
  QTreeWidget* contents = window.ContentsList();
  QStringList titles;
  // The iterator visits a parent before its children, so the titles come in reading order although
  // Alpha and Beta sit below Topics.
  for (QTreeWidgetItemIterator it(contents); *it; ++it) titles << (*it)->text(0);
  EXPECT_EQ(titles, (QStringList{QStringLiteral("Zorbix Help"), QStringLiteral("Topics"), QStringLiteral("Alpha"),
                                 QStringLiteral("Beta")}));
  ASSERT_NE(contents->currentItem(), nullptr);
  EXPECT_EQ(contents->currentItem()->text(0), QStringLiteral("Beta"));  // follows the page shown
  // The start page stands before the heading and is a top-level item of its own. That makes Topics
  // top-level item 1 and Alpha its first child.
  Q_EMIT contents->itemClicked(contents->topLevelItem(1)->child(0), 0);
  EXPECT_EQ(window.CurrentPage(), QStringLiteral("a.html"));

  window.SearchBox()->setText(QStringLiteral("arrow"));
  // Setting the text from code does not act like pressing Enter, so the search is started
  // explicitly.
  window.RunSearch();
  ASSERT_EQ(window.SearchResults()->count(), 2);
  EXPECT_EQ(window.SearchResults()->item(0)->text(), QStringLiteral("Alpha"));
  Q_EMIT window.SearchResults()->itemClicked(window.SearchResults()->item(1));
  EXPECT_EQ(window.CurrentPage(), QStringLiteral("b.html"));
  window.SearchBox()->setText(QStringLiteral("zebra"));
  window.RunSearch();
  ASSERT_EQ(window.SearchResults()->count(), 1);  // the notice that nothing was found
  // The notice sits in the same list as the results, and being disabled marks it as something that
  // cannot be chosen.
  EXPECT_FALSE(window.SearchResults()->item(0)->flags() & Qt::ItemIsEnabled);

  // In German: its pages, its pictures from its own folder, its contents.
  window.SetLanguage(QStringLiteral("de"));
  window.Show(ParseHelpCommand(QStringLiteral("quillet://") + path + QStringLiteral("?loadcontext=5")));
  EXPECT_EQ(window.CurrentPage(), QStringLiteral("de/a.html"));
  // German has no contents list and so no headings: its pages stand at the top level, where
  // English had Topics at this position.
  EXPECT_EQ(contents->topLevelItem(1)->text(0), QStringLiteral("Alpha DE"));
  QTextDocument* doc = window.Browser()->document();
  QString image;
  for (QTextBlock b = doc->begin(); b.isValid() && image.isEmpty(); b = b.next())
    for (auto it = b.begin(); !it.atEnd(); ++it)
      if (it.fragment().charFormat().isImageFormat()) image = it.fragment().charFormat().toImageFormat().name();
  ASSERT_FALSE(image.isEmpty());
  // The page names the picture as "pictures/p.png", and the archive has it only below "de/".
  // Finding it shows that the name is resolved against the folder of the page.
  const QVariant picture = doc->resource(QTextDocument::ImageResource, QUrl(image));
  ASSERT_FALSE(picture.isNull());
  EXPECT_EQ(qvariant_cast<QImage>(picture).size(), QSize(4, 3));
}

TEST(HelpWindow, KeepsItsSizeForTheNextStart) {
  const QString settings = zbtest::TempDir() + QStringLiteral("/Tolvex.ini");
  {
    // The first window is gone before the second is made, so the size can only have come through
    // the settings file.
    THelpWindow window(nullptr, settings);
    window.resize(700, 450);
    window.SaveState();
  }
  THelpWindow again(nullptr, settings);
  EXPECT_EQ(again.size(), QSize(700, 450));
  // No file yet, or one that is not ours: the usual size.
  THelpWindow fresh(nullptr, zbtest::TempDir() + QStringLiteral("/none.ini"));
  EXPECT_EQ(fresh.size(), QSize(820, 560));
}

TEST(HelpWindow, ThePagesFollowTheDarkLook) {
  const QString path = WriteTemp(TwoLanguageHelp(), QStringLiteral("two.vrek"));
  THelpWindow window;
  window.Show(ParseHelpCommand(QStringLiteral("quillet://") + path + QStringLiteral("?loadcontext=5")));
  // The format is read from the document anew on each call, so the result does not depend on a
  // fragment from before the look changed. Lightness runs from 0 to 255: below 128 is dark text
  // for a light page, above it light text for a dark one.
  auto headingLightness = [&] {
    const QTextBlock first = window.Browser()->document()->begin();
    return first.begin().fragment().charFormat().foreground().color().lightness();
  };
  EXPECT_LT(headingLightness(), 128);
  window.SetDark(true);
  // Changing the look must not lead away from the page being read.
  EXPECT_EQ(window.CurrentPage(), QStringLiteral("a.html"));
  EXPECT_GT(headingLightness(), 128);
  window.SetDark(false);
  EXPECT_LT(headingLightness(), 128);
}

// Esc and Ctrl+W close the viewer, wherever the keyboard focus is in it.
TEST(HelpWindow, EscAndCtrlW_Should_CloseTheViewer) {
  struct TCase {
    int Key;
    Qt::KeyboardModifiers Modifiers;
    bool InSearch;
  };
  // Each case gets a window of its own, since the key closes it. The search box is tried
  // separately because a line edit with the focus receives the key before the window does.
  for (const TCase c : {TCase{Qt::Key_Escape, {}, false}, TCase{Qt::Key_W, Qt::ControlModifier, false},
                        TCase{Qt::Key_Escape, {}, true}}) {
    SCOPED_TRACE(c.Key);
    THelpWindow window;
    // Two different methods: Show carries out a help command and loads the page, while show, from
    // QWidget, puts the window on the screen.
    window.Show(ParseHelpCommand(QStringLiteral("quillet://") + HelpFile));
    window.show();
    QWidget* target = c.InSearch ? static_cast<QWidget*>(window.SearchBox()) : window.ContentsList();
    zbtest::TWidgetDriver::Focus(target);
    ASSERT_TRUE(window.isVisible());
    zbtest::TWidgetDriver driver;
    driver.Key(c.Key, c.Modifiers, QString(), target);
    EXPECT_FALSE(window.isVisible());
  }
}

// Without a place kept from an earlier start the viewer opens centred where the pointer is (over the
// editor that asked), whole on the screen's free area; a kept place wins.
TEST(HelpWindow, TheFirstStart_Should_OpenAroundThePointer_InsideTheScreen) {
  QScreen* screen = QGuiApplication::primaryScreen();
  ASSERT_NE(screen, nullptr);
  const QRect free = screen->availableGeometry();
  {
    THelpWindow window(nullptr, zbtest::TempDir() + QStringLiteral("/none.ini"));
    window.resize(300, 200);
    const QPoint middle = free.center();
    window.PlaceAround(middle);
    // The distance is the sum of both axes. A few pixels are allowed because the centre of a
    // rectangle is rounded to whole pixels.
    EXPECT_LE((window.frameGeometry().center() - middle).manhattanLength(), 4);
  }
  {
    THelpWindow window;
    window.resize(300, 200);
    // Centred on this corner, a window of 300 by 200 would reach about 150 pixels past the right
    // edge and 100 past the bottom, so it has to be moved back inside.
    window.PlaceAround(free.bottomRight());
    EXPECT_TRUE(free.contains(window.frameGeometry())) << window.x() << "," << window.y();
  }
  const QString settings = zbtest::TempDir() + QStringLiteral("/Tolvex.ini");
  {
    THelpWindow window(nullptr, settings);
    window.move(free.topLeft() + QPoint(30, 40));
    window.SaveState();
  }
  THelpWindow again(nullptr, settings);
  // The position is noted before PlaceAround is called, so the comparison shows that the call
  // leaves a window with a kept place where it is.
  const QPoint kept = again.pos();
  again.PlaceAround(free.center());
  EXPECT_EQ(again.pos(), kept);
}

// Every title of the contents shows whole: the list is as wide as its longest title at the first start,
// and no title is cut.
TEST(HelpWindow, TheContentsList_Should_ShowEveryTitleWhole) {
  for (const char* language : {"", "de", "fr"}) {
    SCOPED_TRACE(language);
    THelpWindow window;
    window.SetLanguage(QString::fromLatin1(language));
    window.Show(ParseHelpCommand(QStringLiteral("quillet://") + HelpFile));
    window.show();
    // The list gets its real width only when the layout events have run, and the measurements
    // below depend on it.
    QCoreApplication::processEvents();
    QTreeWidget* list = window.ContentsList();
    int items = 0;
    for (QTreeWidgetItemIterator it(list); *it; ++it) {
      ++items;
      const QRect shown = list->visualItemRect(*it);
      const int needed = QFontMetrics((*it)->font(0)).horizontalAdvance((*it)->text(0));
      // What counts is the room from the left edge of the item to the edge of the list. An item
      // that starts at 20 with a title 180 wide needs a viewport of at least 200.
      EXPECT_GE(list->viewport()->width() - shown.left(), needed) << (*it)->text(0).toStdString();
      // The column itself has to be wide enough too. A page below a heading loses one step of
      // indentation, a top-level item none.
      EXPECT_GE(list->columnWidth(0) - list->indentation() * ((*it)->parent() ? 1 : 0), needed)
          << (*it)->text(0).toStdString();
    }
    EXPECT_GT(items, 30);
  }
}

// --- The program on a real display -------------------------------------------------------------------------

bool WindowNamed(const QString& name) {
  QProcess p;
  // xdotool takes the name as a regular expression and would also match part of a title. The
  // anchors demand the whole title, so "Zorbix Help" does not match "Zorbix Help - Color Themes".
  p.start(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--name"), QLatin1Char('^') + name + QLatin1Char('$')});
  p.waitForFinished(3000);
  return p.exitCode() == 0 && !p.readAllStandardOutput().trimmed().isEmpty();
}

template <typename F>
bool WaitUntil(F condition, int ms) {
  QElapsedTimer t;
  t.start();
  // The condition is tested before the time, so it is tried at least once and a late success still
  // counts. The limit is not exact: a round adds up to 50 ms of events, 50 ms of sleep and the
  // time the condition itself takes.
  while (!condition()) {
    if (t.elapsed() > ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QThread::msleep(50);
  }
  return true;
}

TEST(TolvexX11, StartsOnTheContextSwitchesOnASecondShowAndEndsOnClose) {
  // The titles are looked up with xdotool, which needs an X server, so on other Qt platforms the
  // test is skipped.
  if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs an X11 display";
  ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty());
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  const QString runtime = zbtest::TempDir() + QStringLiteral("/run");
  QDir().mkpath(runtime);
  env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
  // The viewer keeps its size beside the editor's settings: in the test's own folder, in English.
  const QString config = zbtest::TempDir() + QStringLiteral("/config");
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
  env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  // All three starts share this environment, so they see the same runtime and settings folders and
  // the later ones can reach the first viewer.
  auto start = [&](QProcess& p, const QString& arg) {
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(ZB_TOLVEX), {arg});
    return p.waitForStarted();
  };
  const QString url = QStringLiteral("quillet://") + HelpFile;

  QProcess viewer;
  ASSERT_TRUE(start(viewer, url + QStringLiteral("?loadcontext=481")));
  ASSERT_TRUE(WaitUntil([] { return WindowNamed(QStringLiteral("Zorbix Help - Color Themes")); }, 10000));
  // The title can be found before the page is painted, so the screenshot waits a moment longer.
  QThread::msleep(300);
  const QByteArray shots = qgetenv("ZB_SCREENSHOT_DIR");
  if (!shots.isEmpty()) {
    QDir().mkpath(QString::fromLocal8Bit(shots));
    QGuiApplication::primaryScreen()->grabWindow(0, 0, 0, 700, 540).save(QString::fromLocal8Bit(shots) +
                                                                         QStringLiteral("/tolvex.png"));
  }

  QProcess second;
  ASSERT_TRUE(start(second, url + QStringLiteral("?loadcontext=920")));
  // The second process has to end by itself with code 0 while the first keeps running. The new
  // title can then only belong to the first window, which has taken over the request.
  EXPECT_TRUE(second.waitForFinished(10000));
  EXPECT_EQ(second.exitCode(), 0);
  EXPECT_TRUE(WaitUntil([] { return WindowNamed(QStringLiteral("Zorbix Help - Add Animation")); }, 10000));
  EXPECT_EQ(viewer.state(), QProcess::Running);

  QProcess close;
  ASSERT_TRUE(start(close, QStringLiteral("quillet://?close")));
  EXPECT_TRUE(close.waitForFinished(10000));
  EXPECT_TRUE(viewer.waitForFinished(10000));
  EXPECT_EQ(viewer.exitCode(), 0);
  // Ended by "?close", it still kept its size for the next start.
  EXPECT_TRUE(QFile::exists(config + QStringLiteral("/com.quadrel.zorbix/Tolvex.ini")));
  // The checks above do not stop the test when they fail, so a viewer that ignored the close
  // command is ended here.
  if (viewer.state() != QProcess::NotRunning) viewer.kill();
}

}  // namespace
