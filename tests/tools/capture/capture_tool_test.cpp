/*
 * Checks the capture tool in two ways: option parsing, the settings rewrite, shortcut codes, the
 * window and the portal request are called in this process, while the built program is started as
 * a child. For the child runs, a fixture points both sides at one private folder, claims the
 * editor slot and collects the messages the tool sends. The sign of the finishing message's LParam
 * tells which way to go on: above zero a bridge reads the frame, below zero it reads the reason.
 * Tests that expect messages must call BeEditor before Start. The X11 and Wayland fixtures build
 * on the same one and skip on other platforms.
 */
#include "editor/shell/capture_bridge.h"
#include "platform/bitmap.h"
#include "platform/os/capture_channel.h"
#include "support/test_support.h"
#include "tools/capture/capture_config.h"
#include "tools/capture/capture_options.h"
#include "tools/capture/capture_window.h"
#include "tools/capture/screen_grab.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCursor>
#include <QDBusConnection>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QKeySequenceEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QRasterWindow>
#include <QScreen>
#include <QStandardPaths>
#include <QProcess>
#include <QThread>

#include <functional>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Returns as soon as the condition holds; the limit leaves room for a loaded machine starting the tool.
bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 40000) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    // The clock is looked at only after done() has failed, so a condition that already holds
    // succeeds even with a limit of zero.
    if (timer.elapsed() > timeoutMs) return false;
    // The conditions wait on things this thread's event loop delivers, such as a QProcess changing
    // state, so sleeping alone would leave them unchanged. processEvents returns early when
    // nothing is pending; the short sleep below then keeps the loop from spinning.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(5);
  }
  return true;
}

bool Write(const QString& path, const QByteArray& bytes) {
  // Replaces the whole content and reports false if the file can't be opened or takes fewer bytes.
  // QFile closes in its destructor, so the caller can hand the path on as soon as this returns.
  QFile f(path);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

TEST(CaptureOptions, TheEditorsArgumentsAndTheTestSwitches) {
  TCaptureOptions o;
  QString error;
  ASSERT_TRUE(ParseCaptureOptions({"mergecursor=0", "proportional=1", "rect=10,20,100,50", "size=31457920", "mode=1",
                                   "savepng=1", "config=\"/home/u/Zorbix.ini\"", "--from-file", "/tmp/a.png",
                                   "--mouse", "30,40,down"},
                                  o, error))
      << error.toStdString();
  EXPECT_FALSE(o.MergeCursor);
  EXPECT_TRUE(o.Proportional);
  // The argument gives left, top, width and height, whereas TRect takes left, top, right and
  // bottom: 10 + 100 = 110 and 20 + 50 = 70.
  EXPECT_EQ(o.Rect, TRect(10, 20, 110, 70));
  EXPECT_EQ(o.Size, 31457920u);
  EXPECT_EQ(o.Mode, 1);
  EXPECT_TRUE(o.SavePng);
  // The quotes around the value belong to the argument's syntax and must not end up in the path.
  EXPECT_EQ(o.ConfigFile, QStringLiteral("/home/u/Zorbix.ini"));
  EXPECT_EQ(o.FromFile, QStringLiteral("/tmp/a.png"));
  EXPECT_TRUE(o.HasMouse);
  EXPECT_EQ(o.Mouse, TPoint(30, 40));
  EXPECT_TRUE(o.MouseDown);

  // One bad form a row: an unknown name, a size that is no number, a rectangle with three numbers,
  // a lone coordinate, a switch without its value and an unknown third word. The error is cleared
  // before each call, so a text found afterwards comes from that call.
  for (const QStringList& bad : {QStringList{"frobnicate=1"}, QStringList{"size=big"}, QStringList{"rect=1,2,3"},
                                 QStringList{"--mouse", "3"}, QStringList{"--from-file"}, QStringList{"--mouse", "1,2,sideways"}}) {
    TCaptureOptions other;
    error.clear();
    EXPECT_FALSE(ParseCaptureOptions(bad, other, error)) << bad.join(' ').toStdString();
    EXPECT_FALSE(error.isEmpty());
  }
}

TEST(CaptureConfig, ShortcutStartIsRewrittenWithEveryOtherByteKept) {
  struct TCase {
    QByteArray before, after;
  };
  // Each row is rewritten to 8313. A missing key goes directly under an existing header; without a
  // header a new block is added at the end, after a line end if the last line has none. Names
  // match in either case and keep their spelling, the same key under [UI] is left alone, and a
  // UTF-8 mark stays in front.
  const TCase cases[] = {
      {"", "[Capture]\r\nShortcutStart=8313\r\n"},
      {"[UI]\r\nZoom=1", "[UI]\r\nZoom=1\r\n[Capture]\r\nShortcutStart=8313\r\n"},
      // The value alone changes: the other keys, blank lines, LF endings and UTF-8 text stay.
      {"[capture]\nFoo=\xC3\xA4\n\nshortcutstart=5\n[UI]\nShortcutStart=9\n",
       "[capture]\nFoo=\xC3\xA4\n\nshortcutstart=8313\n[UI]\nShortcutStart=9\n"},
      {"[Capture]\r\nFoo=1\r\n[MRU]\r\n/a\r\n", "[Capture]\r\nShortcutStart=8313\r\nFoo=1\r\n[MRU]\r\n/a\r\n"},
      {"x\r\n[Capture]", "x\r\n[Capture]\r\nShortcutStart=8313\r\n"},
      // An unknown bracketed line is no header: the key under it still is the block's.
      {"[Capture]\r\n[Other]\r\nShortcutStart=1\r\n", "[Capture]\r\n[Other]\r\nShortcutStart=8313\r\n"},
      {"\xEF\xBB\xBF[Capture]\r\nShortcutStart=0\r\n", "\xEF\xBB\xBF[Capture]\r\nShortcutStart=8313\r\n"},
  };
  for (const TCase& c : cases) {
    QByteArray out;
    ASSERT_TRUE(WithShortcutStart(c.before, 8313, out));
    EXPECT_EQ(out, c.after) << c.before.toStdString();
    // Reading the result back shows that reader and writer pick the same line, also behind a UTF-8
    // mark or below an unknown bracketed line.
    EXPECT_EQ(ReadShortcutStart(out), 8313);
  }
  const QString text = QStringLiteral("[Capture]\r\nShortcutStart=1\r\nName=\u00e9\u4e2d\r\n");
  QByteArray utf16("\xFF\xFE", 2);
  // QString counts 16-bit units, hence twice its size in bytes. The units are appended in the
  // machine's own order, which fits the FF FE mark on a little-endian machine.
  utf16.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
  QByteArray out;
  ASSERT_TRUE(WithShortcutStart(utf16, 16496, out));
  EXPECT_TRUE(out.startsWith("\xFF\xFE"));
  // The two mark bytes are skipped, and the rest is halved to get back from bytes to 16-bit units.
  EXPECT_EQ(QString::fromUtf16(reinterpret_cast<const char16_t*>(out.constData() + 2), (out.size() - 2) / 2),
            QStringLiteral("[Capture]\r\nShortcutStart=16496\r\nName=\u00e9\u4e2d\r\n"));
  // The explicit length keeps the zero byte from ending the literal. After the two mark bytes come
  // one whole unit, 5B 00, and the single byte 43, which is the half unit that makes the rewrite
  // refuse.
  EXPECT_FALSE(WithShortcutStart(QByteArray("\xFF\xFE[\0C", 5), 1, out)) << "half a code unit would be lost";
}

TEST(CaptureConfig, SaveKeepsTheFileWhenItCannotBeRead) {
  const QString dir = zbtest::TempDir();
  const QString path = dir + QStringLiteral("/Zorbix.ini");
  QString error;
  ASSERT_TRUE(SaveShortcutStart(path, 8313, error));
  EXPECT_EQ(LoadShortcutStart(path), 8313);
  // These are the bytes the rewrite refuses. The save has to find that out before it touches the
  // file; opening it for truncation first would show up in the byte comparison at the end.
  const QByteArray broken("\xFF\xFE[\0C", 5);
  ASSERT_TRUE(Write(path, broken));
  EXPECT_FALSE(SaveShortcutStart(path, 1, error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_EQ(zbtest::ReadFileBytes(path), broken);
}

TEST(CaptureShortcut, KeyCombinationsAndStoredValues) {
  // 8313 is 0x2079: the bit 0x2000 for Shift above the key code 0x79 for F10. The next check uses
  // the same layout, with 0x4000 and 0x8000 standing together for Ctrl and Alt above the letter's
  // code.
  EXPECT_EQ(ShortcutFromKeyCombination(QKeyCombination(Qt::ShiftModifier, Qt::Key_F10)), 8313);
  EXPECT_EQ(ShortcutFromKeyCombination(QKeyCombination(Qt::ControlModifier | Qt::AltModifier, Qt::Key_P)),
            0x4000 | 0x8000 | 'P');
  // Zero is the stored form of "no shortcut": an unknown key turns into it, and the last check
  // turns it back into an empty sequence.
  EXPECT_EQ(ShortcutFromKeyCombination(QKeyCombination(Qt::Key_unknown)), 0);
  EXPECT_EQ(KeySequenceFromShortcut(8313), QKeySequence(QKeyCombination(Qt::ShiftModifier, Qt::Key_F10)));
  EXPECT_TRUE(KeySequenceFromShortcut(0).isEmpty());
}

void SendMouse(QWidget& w, QEvent::Type type, QPoint at) {
  // On a release the button that changed is still the left one, but the set of buttons held down
  // is empty, which is how Qt reports a real release. sendEvent runs the handler before it
  // returns, so the event can live on the stack and the window need not be shown.
  QMouseEvent e(type, QPointF(at), QPointF(at), Qt::LeftButton,
                type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&w, &e);
}

TEST(CaptureWindow, ADragTakesItsRectangleInPicturePixels) {
  QImage picture(200, 100, QImage::Format_ARGB32);
  picture.fill(Qt::white);
  TCaptureWindow window(picture, QRect(0, 0, 100, 50), QString());  // two pixels a logical pixel
  QRect taken;
  int takes = 0;
  window.OnTake = [&](const QRect& r) {
    taken = r;
    ++takes;
  };
  // The drag runs from the lower right to the upper left, so the window has to order the corners
  // itself.
  SendMouse(window, QEvent::MouseButtonPress, QPoint(50, 40));
  SendMouse(window, QEvent::MouseMove, QPoint(10, 10));
  SendMouse(window, QEvent::MouseButtonRelease, QPoint(10, 10));
  EXPECT_EQ(takes, 1);
  // The corners (10, 10) and (50, 40) are 40 by 30 logical pixels apart. The picture is 200 wide
  // for a window of 100, so everything doubles: origin (20, 20), size 80 by 60.
  EXPECT_EQ(taken, QRect(20, 20, 80, 60));
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QCoreApplication::sendEvent(&window, &enter);
  EXPECT_EQ(takes, 1) << "one capture a window";

  // A second window is needed because the first has made its one capture. Press and release at the
  // same point must leave this one waiting, so that Escape is what ends it.
  TCaptureWindow other(picture, QRect(0, 0, 100, 50), QString());
  int cancels = 0;
  other.OnCancel = [&] { ++cancels; };
  other.OnTake = [&](const QRect& r) { taken = r; };
  SendMouse(other, QEvent::MouseButtonPress, QPoint(5, 5));  // a click is no drag
  SendMouse(other, QEvent::MouseButtonRelease, QPoint(5, 5));
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QCoreApplication::sendEvent(&other, &escape);
  EXPECT_EQ(cancels, 1);
}

TEST(CaptureWindow, TheShortcutFieldShowsAndSavesShortcutStart) {
  const QString path = zbtest::TempDir() + QStringLiteral("/Zorbix.ini");
  ASSERT_TRUE(Write(path, "[Capture]\r\nShortcutStart=16496\r\n[UI]\r\nZoom=1\r\n"));
  TCaptureWindow window(QImage(10, 10, QImage::Format_ARGB32), QRect(0, 0, 10, 10), path);
  EXPECT_EQ(window.ShortcutEdit()->keySequence(), KeySequenceFromShortcut(16496));
  window.ShortcutEdit()->setKeySequence(QKeySequence(QKeyCombination(Qt::ShiftModifier, Qt::Key_F10)));
  // Setting the sequence from code does not make QKeySequenceEdit emit editingFinished; that
  // signal follows typed keys. The test emits it in the user's place, and the save happens on it.
  Q_EMIT window.ShortcutEdit()->editingFinished();
  EXPECT_EQ(zbtest::ReadFileBytes(path), QByteArray("[Capture]\r\nShortcutStart=8313\r\n[UI]\r\nZoom=1\r\n"));
  window.ShortcutEdit()->clear();  // the clear button: no shortcut
  // No editingFinished was emitted after clear(), so clearing has to be saved on its own. The key
  // stays in the file with the value 0 instead of being removed.
  EXPECT_EQ(LoadShortcutStart(path), 0);
  EXPECT_TRUE(zbtest::ReadFileBytes(path).contains("ShortcutStart=0\r\n"));
}

// The tool run for real, against an editor side made here: this process holds the editor slot and
// listens as the editor's bridge does.
class CaptureToolRun : public ::testing::Test {
 protected:
  CaptureToolRun() : FRoot(zbtest::TempDir()) {
    const QString run = FRoot + QStringLiteral("/run");
    // The XDG base directory specification asks for a runtime directory that its owner alone can
    // access, hence the mode 0700 set right after it is created.
    QDir().mkpath(run);
    ::chmod(QFile::encodeName(run).constData(), 0700);
    FEnv = QProcessEnvironment::systemEnvironment();
    FEnv.insert(QStringLiteral("XDG_RUNTIME_DIR"), run);
    FEnv.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Values inherited from the shell that runs the tests would give the tool a picture or a
    // pointer position that no test asked for.
    FEnv.remove(QStringLiteral("MORRAVEL_FROM_FILE"));
    FEnv.remove(QStringLiteral("MORRAVEL_MOUSE"));
    FOldRuntime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", run.toLocal8Bit());
    // Asked for only after XDG_RUNTIME_DIR has been changed in this process too. FEnv holds the
    // same path for the child, so both sides meet in the same folder, apart from the one a running
    // editor of the user would use.
    Folder = capture::PrivateFolder();
  }
  ~CaptureToolRun() override {
    // A test that stops at a failed assertion can leave the tool waiting for input, so it is ended
    // here before the runtime folder's variable is put back.
    if (FTool.state() != QProcess::NotRunning) {
      FTool.kill();
      FTool.waitForFinished();
    }
    // The listener's callback writes to Messages, which is declared after it and would therefore
    // be destroyed first. Resetting it here ends the listening while the vector still exists.
    FListener.reset();
    if (FOldRuntime.isEmpty()) qunsetenv("XDG_RUNTIME_DIR");
    else qputenv("XDG_RUNTIME_DIR", FOldRuntime);
  }

  void BeEditor() {
    // A failed ASSERT in this helper returns from the helper alone, and the calling test goes on.
    // The slot is claimed before the listener starts, and both must be in place before the tool is
    // started.
    int64_t peer = 0;
    ASSERT_EQ(capture::ClaimSlot(Folder, capture::TSlot::Editor, capture::CurrentProcessId(), peer),
              capture::TClaimResult::Claimed);
    FListener = std::make_unique<capture::TMessageListener>(Folder, capture::TSlot::Tool, [this](capture::TMessage& m) {
      Messages.push_back({m.Sender, m.WParam, m.LParam});
    });
    ASSERT_TRUE(FListener->Listen());
  }

  void Start(const QStringList& args) {
    // The environment is handed over at each start, so a test changes FEnv before it calls this.
    // FTool can be started again once the earlier run has ended, which several tests do in one
    // body.
    FTool.setProcessEnvironment(FEnv);
    FTool.start(QStringLiteral(ZB_MORRAVEL), args);
    ASSERT_TRUE(FTool.waitForStarted());
  }
  bool Ended() { return FTool.state() == QProcess::NotRunning; }

  struct TSeen {
    int64_t Sender, WParam, LParam;
  };
  QString FRoot;
  QByteArray FOldRuntime;
  QProcessEnvironment FEnv;
  QString Folder;
  QProcess FTool;
  std::unique_ptr<capture::TMessageListener> FListener;
  std::vector<TSeen> Messages;
};

TEST_F(CaptureToolRun, APictureFromAFileReachesTheEditorWithTheMouse) {
  BeEditor();
  QImage picture(40, 30, QImage::Format_ARGB32);
  picture.fill(0xFF336699);
  // One odd pixel in the last column and row makes a shifted, flipped or cropped picture visible
  // in the checks below.
  picture.setPixel(39, 29, 0xFFFF0000);
  const QString png = FRoot + QStringLiteral("/shot.png");
  ASSERT_TRUE(picture.save(png));
  FEnv.insert(QStringLiteral("MORRAVEL_MOUSE"), QStringLiteral("12,7,down"));  // as the editor passes it on
  Start({"mergecursor=0", "mode=0", "savepng=1", "config=" + FRoot + "/Zorbix.ini", "--from-file", png});
  // A complete run sends two messages, first that it has started, with its process id, then that
  // it has finished, with the number the bridge needs to read the frame.
  ASSERT_TRUE(WaitUntil([&] { return Messages.size() >= 2; }));
  EXPECT_EQ(Messages[0].WParam, capture::MessageStarted);
  EXPECT_EQ(Messages[0].LParam, int64_t(FTool.processId()));
  EXPECT_EQ(Messages[1].WParam, capture::MessageFinished);
  ASSERT_GT(Messages[1].LParam, 0);

  TQDCapture bridge(nullptr, {});
  ASSERT_TRUE(bridge.ReadCaptureData(Messages[1].LParam));
  ASSERT_EQ(bridge.CaptureList.size(), 1u);
  const TCaptureRec& frame = *bridge.CaptureList[0];
  ASSERT_EQ(frame.Bitmap1->Width(), 40);
  EXPECT_EQ(frame.Bitmap1->Pixel(0, 0), 0xFF336699u);
  EXPECT_EQ(frame.Bitmap1->Pixel(39, 29), 0xFFFF0000u);
  EXPECT_EQ(frame.Bitmap2, nullptr);
  // The whole picture is the capture, so its origin is (0, 0) and the given mouse position arrives
  // unchanged.
  EXPECT_EQ(frame.MousePos1, TPoint(12, 7));
  EXPECT_TRUE(frame.MouseDown);
  EXPECT_EQ(frame.DPI, 96);
  EXPECT_EQ(frame.CaptureRect, TRect(0, 0, 40, 30));
  ASSERT_TRUE(WaitUntil([&] { return Ended(); }));
  EXPECT_EQ(FTool.exitCode(), 0);
  int64_t editor = 0, tool = 0;
  // The result must be asserted: tool starts out as 0, so a failed read would otherwise look like
  // a slot that was given up.
  ASSERT_TRUE(capture::ReadSlots(Folder, editor, tool));
  EXPECT_EQ(tool, 0) << "the tool gives its slot up when it ends";
}

// Started without an editor, the tool has nobody to hand the frame to: nothing is left in the private
// folder for an editor started later to trip over, and the tool says so.
TEST_F(CaptureToolRun, StartedOnItsOwn_LeavesNoFrameBehindAndSaysSo) {
  QImage picture(20, 10, QImage::Format_ARGB32);
  picture.fill(0xFF336699);
  const QString png = FRoot + QStringLiteral("/alone.png");
  ASSERT_TRUE(picture.save(png));
  // BeEditor is not called here, so the editor slot in this test's folder stays unclaimed. The
  // tool still exits with 0: having no editor is reported on standard error but does not count as
  // a failure.
  Start({"mode=0", "--from-file", png});
  ASSERT_TRUE(FTool.waitForFinished(15000));
  EXPECT_EQ(FTool.exitCode(), 0);
  EXPECT_TRUE(QDir(Folder).entryList({QStringLiteral("frames-*")}, QDir::Files).isEmpty())
      << QDir(Folder).entryList(QDir::Files).join(QLatin1Char(' ')).toStdString();
  EXPECT_FALSE(QFileInfo::exists(capture::DataMapPath(Folder)));
  EXPECT_TRUE(FTool.readAllStandardError().contains("nothing was kept"));
}

TEST_F(CaptureToolRun, ATakenToolSlotEndsWithCodeTwo) {
  BeEditor();
  int64_t peer = 0;
  // The slot is claimed in the name of the parent process, which is running and is neither this
  // process, the holder of the editor slot, nor the tool about to start.
  ASSERT_EQ(capture::ClaimSlot(Folder, capture::TSlot::Tool, int64_t(::getppid()), peer), capture::TClaimResult::Claimed);
  // The picture does not exist either. Ending with 2, where the next test gets 1 for the same
  // argument, shows that the slot is checked before the picture is loaded.
  Start({"--from-file", FRoot + "/none.png"});
  ASSERT_TRUE(FTool.waitForFinished(15000));
  EXPECT_EQ(FTool.exitCode(), 2);
  // The condition never holds, so this simply handles events for about 100 ms, giving a message
  // sent by mistake time to arrive. The false result is expected and ignored.
  WaitUntil([] { return false; }, 100);
  EXPECT_TRUE(Messages.empty());
}

TEST_F(CaptureToolRun, AnUnreadablePictureOrAWrongArgumentFails) {
  BeEditor();
  Start({"--from-file", FRoot + "/none.png"});
  // The end of the process and its last message reach this process separately, so the wait covers
  // both.
  ASSERT_TRUE(WaitUntil([&] { return Ended() && Messages.size() >= 2; }));
  EXPECT_EQ(FTool.exitCode(), 1);
  EXPECT_EQ(Messages[1].WParam, capture::MessageFinished);
  // Failed, and the reason is handed to the editor.
  ASSERT_LT(Messages[1].LParam, 0);
  TQDCapture bridge(nullptr, {});
  // A failure travels as a negative number; the sign is removed before the bridge looks up the
  // reason.
  bridge.ReadFailure(-Messages[1].LParam);
  EXPECT_TRUE(bridge.Failure().contains(QStringLiteral("none.png"))) << bridge.Failure().toStdString();
  EXPECT_FALSE(QFileInfo::exists(capture::FailurePath(Folder))) << "the editor deletes the reason it read";

  // The two messages of the first run must go, because the second run is expected to send none: a
  // wrong argument ends the tool before it even reports that it has started.
  Messages.clear();
  Start({"frobnicate=1"});
  ASSERT_TRUE(FTool.waitForFinished(15000));
  EXPECT_EQ(FTool.exitCode(), 1);
  EXPECT_TRUE(Messages.empty());
}

// The tool speaks the language the editor stored for it beside the settings file the editor names, else the
// editor's own.
TEST_F(CaptureToolRun, AWrongArgumentIsToldInTheStoredLanguage) {
  const QString bin = QFileInfo(QStringLiteral(ZB_MORRAVEL)).absolutePath();
  if (!QFileInfo::exists(bin + QStringLiteral("/Zorbix.FR"))) GTEST_SKIP() << "no language files were built";
  const QString tool = QFileInfo(QStringLiteral(ZB_MORRAVEL)).absoluteFilePath();
  struct TCase {
    const char* Name;
    QString Locales;
    QString Error;
  };
  // A line in Locales pairs a program's path with a language. The first row names both programs
  // and so shows that the tool's own line wins; the second shows the fall back to the editor's
  // line. EXE selects the English text.
  const TCase cases[] = {
      {"its own line", tool + QStringLiteral("=FR\n") + bin + QStringLiteral("/Zorbix=DE\n"),
       QStringLiteral("Argument inconnu « frobnicate=1 ».")},
      {"the editor's line", bin + QStringLiteral("/Zorbix=DE\n"), QStringLiteral("Unbekanntes Argument \"frobnicate=1\".")},
      {"English chosen", tool + QStringLiteral("=EXE\n"), QStringLiteral("Unknown argument \"frobnicate=1\".")},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const QString settings = FRoot + QStringLiteral("/settings/") + QString::fromLatin1(c.Name).replace(' ', '_');
    QDir().mkpath(settings);
    QFile locales(settings + QStringLiteral("/Locales"));
    ASSERT_TRUE(locales.open(QIODevice::WriteOnly));
    locales.write(c.Locales.toUtf8());
    // Closing flushes the text to the file before the tool starts and reads it.
    locales.close();
    // With an English locale in the environment, the French and German texts can only come from
    // the Locales file.
    FEnv.insert(QStringLiteral("LANG"), QStringLiteral("en_US.UTF-8"));
    FEnv.insert(QStringLiteral("LC_ALL"), QStringLiteral("en_US.UTF-8"));
    Start({QStringLiteral("config=") + settings + QStringLiteral("/Zorbix.ini"), QStringLiteral("frobnicate=1")});
    ASSERT_TRUE(FTool.waitForFinished(15000));
    EXPECT_EQ(FTool.exitCode(), 1);
    EXPECT_EQ(QString::fromLocal8Bit(FTool.readAllStandardError()).trimmed(), QStringLiteral("Morravel: ") + c.Error);
  }
}

TEST_F(CaptureToolRun, TheToolEndsOnStop) {
  BeEditor();
  Start({"mergecursor=0", "mode=0", "savepng=1"});  // grabs the offscreen screen and waits for the user
  // Also stops when the tool ends early, so that the next check can show its error output at once
  // instead of after the full time limit.
  ASSERT_TRUE(WaitUntil([&] { return !Messages.empty() || Ended(); }));
  ASSERT_FALSE(Ended()) << FTool.readAllStandardError().toStdString();
  // The stop message is addressed to whoever sent the first message, which is the running tool.
  const int64_t tool = Messages[0].Sender;
  EXPECT_TRUE(capture::SendMessage(Folder, tool, capture::MessageStop, 0, 2000));
  // The editor gives its slot up at once; the tool still ends.
  capture::ReleaseSlot(Folder, capture::TSlot::Editor, capture::CurrentProcessId());
  ASSERT_TRUE(FTool.waitForFinished(10000));
  EXPECT_EQ(FTool.exitCode(), 0);
  EXPECT_EQ(Messages.size(), 1u) << "a stopped tool reports nothing";
}

}  // namespace

namespace {

// A window of one colour at a fixed place, for the real grab to find.
class TColourWindow : public QRasterWindow {
 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(QRect(QPoint(), size()), QColor(200, 30, 40));
  }
};

// The real grab of the X server's screen (the x11 run under Xvfb); the picture taken, and the tool's
// window while it waits, are saved in capture_screenshots/ for looking.
class CaptureToolX11 : public CaptureToolRun {
 protected:
  // Until the tool's window shows its panel at the top of the screen.
  static bool WaitForToolWindow() {
    return WaitUntil([] {
      // Samples the middle column 20 pixels below the top edge. This works as long as that spot is
      // dark before the panel appears; a bright background would end the wait at once.
      const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
      return qGray(screen.pixel(screen.width() / 2, 20)) > 128;
    });
  }
  void SetUp() override {
    // The platform asked about is the one this test process runs on. Skipping in SetUp keeps the
    // test body from running.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs an X11 display (the x11 test run)";
    FEnv.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  }
};

TEST_F(CaptureToolX11, EnterTakesTheScreenAsItWas) {
  TColourWindow colour;
  // Without a frame or a window manager's placement, the window sits exactly at the requested
  // geometry, which the pixel checks rely on.
  colour.setFlags(Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
  colour.setGeometry(100, 100, 200, 100);
  colour.show();
  // The grab must find the window on the screen: wait until the X server shows its colour there.
  ASSERT_TRUE(WaitUntil([] {
    const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    return screen.width() > 300 && screen.pixelColor(200, 150) == QColor(200, 30, 40);
  }));

  BeEditor();
  Start({"mergecursor=0", "mode=0", "savepng=1", "config=" + FRoot + "/Zorbix.ini"});
  ASSERT_TRUE(WaitUntil([&] { return !Messages.empty() || Ended(); }));
  ASSERT_FALSE(Ended()) << FTool.readAllStandardError().toStdString();
  ASSERT_TRUE(WaitForToolWindow());
  QDir().mkpath(QStringLiteral("capture_screenshots"));
  QGuiApplication::primaryScreen()->grabWindow(0).save(QStringLiteral("capture_screenshots/tool_window.png"));
  // The key goes through the X server like a real one, so the tool's window must already be on the
  // screen, hence the wait above. execute blocks until xdotool has ended.
  QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")});
  ASSERT_TRUE(WaitUntil([&] { return Messages.size() >= 2; })) << FTool.readAllStandardError().toStdString();
  ASSERT_GT(Messages[1].LParam, 0);
  TQDCapture bridge(nullptr, {});
  ASSERT_TRUE(bridge.ReadCaptureData(Messages[1].LParam));
  ASSERT_EQ(bridge.CaptureList.size(), 1u);
  const TBitmap& shot = *bridge.CaptureList[0]->Bitmap1;
  shot.Image().save(QStringLiteral("capture_screenshots/taken.png"));
  const QSize screen = QGuiApplication::primaryScreen()->size();
  EXPECT_EQ(shot.Width(), screen.width());
  EXPECT_EQ(shot.Height(), screen.height());
  // The colour 200, 30, 40 is C8, 1E, 28 in hexadecimal. The point lies inside the coloured
  // window, which covers 100 to 299 across and 100 to 199 down.
  EXPECT_EQ(shot.Pixel(150, 150), 0xFFC81E28u) << "the window under the tool's veil, without the veil";
  EXPECT_EQ(bridge.CaptureList[0]->DPI, 96);
  ASSERT_TRUE(FTool.waitForFinished(10000));
  EXPECT_EQ(FTool.exitCode(), 0);
}

TEST_F(CaptureToolX11, ADragTakesItsRectangle) {
  BeEditor();
  Start({"mergecursor=0", "mode=0", "savepng=1"});
  ASSERT_TRUE(WaitUntil([&] { return !Messages.empty() || Ended(); }));
  ASSERT_FALSE(Ended()) << FTool.readAllStandardError().toStdString();
  ASSERT_TRUE(WaitForToolWindow());
  const QPoint pointer = QCursor::pos();  // where it was when the screen was grabbed
  // From (120, 120) to (220, 170) the drag spans 100 by 50 pixels, the size checked below. The
  // stop on the way gives the window a move while the button is held.
  QProcess::execute(QStringLiteral("xdotool"), {"mousemove", "120", "120", "mousedown", "1", "mousemove", "170", "150",
                                                "mousemove", "220", "170", "mouseup", "1"});
  ASSERT_TRUE(WaitUntil([&] { return Messages.size() >= 2; })) << FTool.readAllStandardError().toStdString();
  TQDCapture bridge(nullptr, {});
  ASSERT_TRUE(bridge.ReadCaptureData(Messages[1].LParam));
  ASSERT_EQ(bridge.CaptureList.size(), 1u);
  const TCaptureRec& frame = *bridge.CaptureList[0];
  EXPECT_EQ(frame.Bitmap1->Width(), 100);
  EXPECT_EQ(frame.Bitmap1->Height(), 50);
  EXPECT_EQ(frame.CaptureRect, TRect(120, 120, 220, 170));
  // The position is relative to the rectangle and may lie outside it: a pointer at (400, 300)
  // would give (280, 180), one at (0, 0) would give (-120, -120).
  EXPECT_EQ(frame.MousePos1, TPoint(pointer.x() - 120, pointer.y() - 120)) << "the pointer at the grab, in the picture";
  ASSERT_TRUE(FTool.waitForFinished(10000));
}

}  // namespace

namespace {

// The desktop portal's Screenshot, answered by a stand-in on a private bus.
class TFakeScreenshotPortal {
 public:
  explicit TFakeScreenshotPortal(const QString& mode) {
    // Starts this same test program again as the portal, on a bus that dbus-run-session creates
    // for it. The address it prints may arrive in pieces, so output is collected up to the line
    // end. If the start fails or nothing is printed, Address stays empty, which the test checks.
    FProcess.start(QStringLiteral("dbus-run-session"), {QStringLiteral("--"), QCoreApplication::applicationFilePath(),
                                                        QStringLiteral("--fake-screenshot-portal=") + mode});
    if (!FProcess.waitForStarted(10000)) return;
    QByteArray line;
    while (!line.endsWith('\n') && FProcess.waitForReadyRead(10000)) line += FProcess.readAllStandardOutput();
    Address = QString::fromUtf8(line).trimmed();
  }
  ~TFakeScreenshotPortal() {
    // Qt keeps a named connection until it is dropped by that name. The next case has a bus of its
    // own and must not be given the connection to this one.
    QDBusConnection::disconnectFromBus(QStringLiteral("morravel-portal"));
    FProcess.closeWriteChannel();
    if (!FProcess.waitForFinished(10000)) {
      FProcess.kill();
      FProcess.waitForFinished();
    }
  }
  QString Address;

 private:
  QProcess FProcess;
};

TEST(CapturePortal, TheScreenshotComesBackTheCancelIsQuietAndAFailureHasAReason) {
  ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("dbus-run-session")).isEmpty());
  const QString png = zbtest::TempDir() + QStringLiteral("/portal.png");
  QImage picture(16, 9, QImage::Format_ARGB32);
  picture.fill(0xFF10A050);
  ASSERT_TRUE(picture.save(png));
  struct TCase {
    QString mode;
    bool picture;
    bool reason;
  };
  for (const TCase& c : {TCase{png, true, false}, TCase{QStringLiteral("cancel"), false, false},
                         TCase{QStringLiteral("fail"), false, true}}) {
    SCOPED_TRACE(c.mode.toStdString());
    TFakeScreenshotPortal fake(c.mode);
    ASSERT_FALSE(fake.Address.isEmpty());
    TPortalScreenshot portal;
    portal.SetBusAddress(fake.Address);
    bool done = false;
    QImage got;
    // Starts out filled, so an empty error afterwards was really delivered by the callback. A
    // cancel gives neither picture nor reason, which sets it apart from a failure.
    QString error = QStringLiteral("unset");
    portal.OnDone = [&](const QImage& p, const QString& e) {
      done = true;
      got = p;
      error = e;
    };
    portal.Request();
    ASSERT_TRUE(WaitUntil([&] { return done; }));
    EXPECT_EQ(!got.isNull(), c.picture);
    EXPECT_EQ(!error.isEmpty(), c.reason) << error.toStdString();
    if (c.picture) {
      EXPECT_EQ(got.pixel(3, 3), 0xFF10A050u);
    }
  }
}

}  // namespace

namespace {

// The tool in a Wayland session (tests/wayland/run_wayland.sh): the desktop portal takes the picture, of the
// region its chooser answers (the stand-in answers what $ZB_WAYLAND_REGION holds).
class CaptureToolWayland : public CaptureToolRun {
 protected:
  void SetUp() override {
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
      GTEST_SKIP() << "needs a Wayland session (tests/wayland/run_wayland.sh)";
    FEnv.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
  }
  static bool ChooseRegion(const QByteArray& answer) {
    // Without the variable the file name is empty, the open fails and the caller's assertion stops
    // the test. The answer is replaced each time, never appended to.
    QFile file(qEnvironmentVariable("ZB_WAYLAND_REGION"));
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(answer + '\n') > 0;
  }
  static bool Scale(int scale) {
    QProcess swaymsg;
    swaymsg.start(QStringLiteral("swaymsg"), {QStringLiteral("output * scale ") + QString::number(scale)});
    // swaymsg returning does not mean that Qt has heard of the new scale, so the wait goes on
    // until this process's own screen reports it.
    return swaymsg.waitForFinished(30000) && swaymsg.exitCode() == 0 &&
           WaitUntil([scale] { return QGuiApplication::primaryScreen()->devicePixelRatio() == scale; });
  }
};

// The picture has the output's device pixels, and the frame says so by its density, at either scale.
TEST_F(CaptureToolWayland, TheRegionComesInTheOutputsPixelsWithTheirDensity) {
  BeEditor();
  ASSERT_TRUE(ChooseRegion("40,30 160x100"));
  for (const int scale : {1, 2}) {
    SCOPED_TRACE(scale);
    ASSERT_TRUE(Scale(scale));
    // The second pass would otherwise count the first pass's messages and go on before its own
    // have arrived.
    Messages.clear();
    Start({"mode=0", "savepng=1"});
    ASSERT_TRUE(WaitUntil([&] { return Ended() && Messages.size() >= 2; }));
    EXPECT_EQ(FTool.exitCode(), 0);
    ASSERT_GT(Messages[1].LParam, 0);
    TQDCapture bridge(nullptr, {});
    ASSERT_TRUE(bridge.ReadCaptureData(Messages[1].LParam));
    ASSERT_EQ(bridge.CaptureList.size(), 1u);
    // The region is given in logical pixels: at scale 2, 160 by 100 becomes 320 by 200, and the
    // density goes from 96 to 192.
    EXPECT_EQ(bridge.CaptureList[0]->Bitmap1->Width(), 160 * scale);
    EXPECT_EQ(bridge.CaptureList[0]->Bitmap1->Height(), 100 * scale);
    EXPECT_EQ(bridge.CaptureList[0]->DPI, 96 * scale);
  }
  // The scale belongs to the compositor and outlasts this test, so it is put back for whatever
  // runs next.
  Scale(1);
}

// Without a region the portal fails the request: the tool hands the reason over, as a failure.
TEST_F(CaptureToolWayland, AChooserThatFailsIsAFailureWithItsReason) {
  BeEditor();
  ASSERT_TRUE(ChooseRegion("fail"));
  Start({"mode=0", "savepng=1"});
  ASSERT_TRUE(WaitUntil([&] { return Ended() && Messages.size() >= 2; }));
  EXPECT_EQ(FTool.exitCode(), 1);
  ASSERT_LT(Messages[1].LParam, 0);
  TQDCapture bridge(nullptr, {});
  bridge.ReadFailure(-Messages[1].LParam);
  EXPECT_EQ(bridge.Failure(), QStringLiteral("The desktop's screenshot service could not take the picture."));
}

}  // namespace
