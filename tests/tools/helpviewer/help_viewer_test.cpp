#include "tools/helpviewer/help_command.h"
#include "tools/helpviewer/help_file.h"
#include "tools/helpviewer/help_window.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTextDocument>
#include <QThread>
#include <QUrl>

#include <map>
#include <zip.h>

namespace {

const QString HelpFile = QStringLiteral(ZB_HELP_FILE);

// A zip archive made in memory from name -> content.
QByteArray MakeZip(const std::map<std::string, std::string>& entries) {
  zip_error_t err;
  zip_error_init(&err);
  zip_source_t* src = zip_source_buffer_create(nullptr, 0, 0, &err);
  zip_source_keep(src);
  zip_t* z = zip_open_from_source(src, ZIP_TRUNCATE, &err);
  for (const auto& [name, content] : entries) {
    zip_source_t* data = zip_source_buffer(z, content.data(), content.size(), 0);
    zip_file_add(z, name.c_str(), data, ZIP_FL_OVERWRITE);
  }
  zip_close(z);
  QByteArray out;
  if (zip_source_open(src) == 0) {
    char buf[4096];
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
  const Case cases[] = {{0, "start.html"},           {90, "favorites.html"},  {170, "text-format.html"},
                        {300, "save-as.html"},       {390, "preferences-main-window.html"},
                        {393, "preferences-text-defaults.html"},               {481, "color-themes.html"},
                        {482, "shadow-presets.html"}, {720, "object-format.html"}, {820, "resize-image.html"},
                        {920, "add-animation.html"}, {960, "web-frame-custom.html"}, {12345, "start.html"}};
  for (const auto& c : cases) {
    EXPECT_EQ(file.PageFor(c.context), QString::fromUtf8(c.page)) << c.context;
    EXPECT_TRUE(file.Read(file.PageFor(c.context)).contains("<title>")) << c.context;
  }
}

TEST(HelpFile, ADamagedOrForeignArchiveIsRefusedWithAReason) {
  QByteArray shipped = zbtest::ReadFileBytes(HelpFile);
  ASSERT_FALSE(shipped.isEmpty());
  // A byte inside the first entry's data (after its local header, name and extra field): its checksum fails.
  ASSERT_GT(shipped.size(), 64);
  const auto u16 = [&](int at) { return int(uint8_t(shipped[at])) | int(uint8_t(shipped[at + 1])) << 8; };
  const int dataStart = 30 + u16(26) + u16(28);
  QByteArray flipped = shipped;
  flipped[dataStart + 5] = char(flipped[dataStart + 5] ^ 0x5A);
  struct Case {
    const char* name;
    QByteArray bytes;
  };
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
  const Case cases[] = {
      {"quillet:///opt/z/Zorbix.vrek", K::Show, "/opt/z/Zorbix.vrek", 0},
      {"quillet:///opt/z/Zorbix.vrek?loadcontext=720", K::Show, "/opt/z/Zorbix.vrek", 720},
      {"QUILLET:///a?b/Zorbix.vrek", K::Show, "/a?b/Zorbix.vrek", 0},
      {"quillet://?close", K::Close, "", 0},
      {"quillet://?CLOSE", K::Close, "", 0},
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
}

TEST(HelpWindow, ShowsTheContextsPageAndSwitchesTopics) {
  THelpWindow window;
  window.Show(ParseHelpCommand(QStringLiteral("quillet://") + HelpFile + QStringLiteral("?loadcontext=390")));
  EXPECT_EQ(window.CurrentPage(), QStringLiteral("preferences-main-window.html"));
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Zorbix Help - Preferences: Main Window"));
  window.Show(ParseHelpCommand(QStringLiteral("quillet://") + HelpFile));
  EXPECT_EQ(window.CurrentPage(), QStringLiteral("start.html"));
  EXPECT_TRUE(window.Browser()->toPlainText().contains(QStringLiteral("Color Themes")));
  window.Show(ParseHelpCommand(QStringLiteral("quillet:///nowhere/Zorbix.vrek?loadcontext=390")));
  EXPECT_TRUE(window.CurrentPage().isEmpty());
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Zorbix Help"));
}

TEST(HelpWindow, LoadsOnlyEntriesOfTheHelpFile) {
  THelpWindow window;
  window.Show(ParseHelpCommand(QStringLiteral("quillet://") + HelpFile));
  THelpBrowser* b = window.Browser();
  EXPECT_TRUE(b->loadResource(QTextDocument::HtmlResource, QUrl(QStringLiteral("favorites.html"))).isValid());
  for (const char* remote : {"http://example.org/a.png", "https://example.org/favorites.html", "file:///etc/passwd",
                             "//example.org/favorites.html", "../../etc/passwd"})
    EXPECT_FALSE(b->loadResource(QTextDocument::ImageResource, QUrl(QString::fromUtf8(remote))).isValid()) << remote;
}

// --- The program on a real display -------------------------------------------------------------------------

bool WindowNamed(const QString& name) {
  QProcess p;
  p.start(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--name"), QLatin1Char('^') + name + QLatin1Char('$')});
  p.waitForFinished(3000);
  return p.exitCode() == 0 && !p.readAllStandardOutput().trimmed().isEmpty();
}

template <typename F>
bool WaitUntil(F condition, int ms) {
  QElapsedTimer t;
  t.start();
  while (!condition()) {
    if (t.elapsed() > ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QThread::msleep(50);
  }
  return true;
}

TEST(TolvexX11, StartsOnTheContextSwitchesOnASecondShowAndEndsOnClose) {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs an X11 display";
  ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty());
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  const QString runtime = zbtest::TempDir() + QStringLiteral("/run");
  QDir().mkpath(runtime);
  env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  auto start = [&](QProcess& p, const QString& arg) {
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(ZB_TOLVEX), {arg});
    return p.waitForStarted();
  };
  const QString url = QStringLiteral("quillet://") + HelpFile;

  QProcess viewer;
  ASSERT_TRUE(start(viewer, url + QStringLiteral("?loadcontext=481")));
  ASSERT_TRUE(WaitUntil([] { return WindowNamed(QStringLiteral("Zorbix Help - Color Themes")); }, 10000));
  QThread::msleep(300);
  const QByteArray shots = qgetenv("ZB_SCREENSHOT_DIR");
  if (!shots.isEmpty()) {
    QDir().mkpath(QString::fromLocal8Bit(shots));
    QGuiApplication::primaryScreen()->grabWindow(0, 0, 0, 700, 540).save(QString::fromLocal8Bit(shots) +
                                                                         QStringLiteral("/tolvex.png"));
  }

  QProcess second;
  ASSERT_TRUE(start(second, url + QStringLiteral("?loadcontext=920")));
  EXPECT_TRUE(second.waitForFinished(10000));
  EXPECT_EQ(second.exitCode(), 0);
  EXPECT_TRUE(WaitUntil([] { return WindowNamed(QStringLiteral("Zorbix Help - Add Animation")); }, 10000));
  EXPECT_EQ(viewer.state(), QProcess::Running);

  QProcess close;
  ASSERT_TRUE(start(close, QStringLiteral("quillet://?close")));
  EXPECT_TRUE(close.waitForFinished(10000));
  EXPECT_TRUE(viewer.waitForFinished(10000));
  EXPECT_EQ(viewer.exitCode(), 0);
  if (viewer.state() != QProcess::NotRunning) viewer.kill();
}

}  // namespace
