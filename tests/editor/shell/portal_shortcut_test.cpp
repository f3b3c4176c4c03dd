// The capture shortcut through the desktop portal's global shortcuts, against the test program run as a
// stand-in portal on a private bus (shell_test_main.cpp).

#include "editor/shell/portal_shortcut.h"

#include "platform/virtual_keys.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>

#include <functional>

namespace {

bool WaitUntil(const std::function<bool()>& done) {
  QElapsedTimer timer;
  timer.start();
  while (!done() && timer.elapsed() < 30000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return done();
}

// The stand-in portal; Lines() has what it printed after its address.
class TShortcutPortal {
 public:
  explicit TShortcutPortal(const QString& mode) {
    FProcess.start(QStringLiteral("dbus-run-session"),
                   {QStringLiteral("--"), QCoreApplication::applicationFilePath(), QStringLiteral("--fake-portal=") + mode});
    if (!FProcess.waitForStarted(10000)) return;
    while (!FOutput.contains('\n') && FProcess.waitForReadyRead(10000)) FOutput += FProcess.readAllStandardOutput();
    const qsizetype end = FOutput.indexOf('\n');
    Address = QString::fromUtf8(FOutput.left(end)).trimmed();
    FOutput.remove(0, end + 1);
  }
  ~TShortcutPortal() {
    QDBusConnection::disconnectFromBus(QStringLiteral("zorbix-portal-shortcut ") + Address);
    FProcess.closeWriteChannel();
    if (!FProcess.waitForFinished(10000)) {
      FProcess.kill();
      FProcess.waitForFinished();
    }
  }
  QStringList Lines() {
    FOutput += FProcess.readAllStandardOutput();
    return QString::fromUtf8(FOutput).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  }
  QString Address;

 private:
  QProcess FProcess;
  QByteArray FOutput;
};

TEST(PortalShortcut, OfferedOnlyWhereThePortalHasGlobalShortcuts) {
  ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("dbus-run-session")).isEmpty());
  struct TCase {
    const char* Mode;
    bool Offered;
  };
  for (const TCase& c : {TCase{"shortcuts", true}, TCase{"1", false}, TCase{"none", false}}) {
    SCOPED_TRACE(c.Mode);
    TShortcutPortal portal(QString::fromLatin1(c.Mode));
    ASSERT_FALSE(portal.Address.isEmpty());
    EXPECT_EQ(TPortalShortcut::Offered(portal.Address), c.Offered);
  }
  EXPECT_FALSE(TPortalShortcut::Offered(QStringLiteral("unix:path=/nonexistent/zorbix-test-bus")));
}

// The stored shortcut is the suggestion, and the desktop's press of the bound shortcut reaches the program;
// binding the same shortcut again, even after letting it go, asks the desktop nothing.
TEST(PortalShortcut, TheBoundShortcutsPressReachesTheProgram) {
  TShortcutPortal portal(QStringLiteral("shortcuts"));
  ASSERT_FALSE(portal.Address.isEmpty());
  int presses = 0;
  TPortalShortcut shortcut([&] { ++presses; });
  shortcut.SetBusAddress(portal.Address);
  const uint16_t ctrlShiftF12 = uint16_t(0x7B | scmod::Ctrl | scmod::Shift);
  ASSERT_TRUE(shortcut.Bind(ctrlShiftF12));
  ASSERT_TRUE(WaitUntil([&] { return presses == 1 && shortcut.Bound(); }));
  ASSERT_EQ(portal.Lines().size(), 1);
  EXPECT_EQ(portal.Lines()[0], QStringLiteral("bound capture CTRL+SHIFT+F12 Start a screen capture"));
  // The same shortcut again asks the desktop nothing.
  EXPECT_TRUE(shortcut.Bind(ctrlShiftF12));
  shortcut.Pause();
  EXPECT_TRUE(shortcut.Bind(ctrlShiftF12));
  EXPECT_EQ(portal.Lines().size(), 1);
  EXPECT_EQ(presses, 1);
}

// Without a stored key the shortcut is bound with no suggestion: the desktop lets the user choose the key.
TEST(PortalShortcut, WithoutAStoredKeyTheBindingSuggestsNone) {
  TShortcutPortal portal(QStringLiteral("shortcuts"));
  ASSERT_FALSE(portal.Address.isEmpty());
  int presses = 0;
  TPortalShortcut shortcut([&] { ++presses; });
  shortcut.SetBusAddress(portal.Address);
  ASSERT_TRUE(shortcut.Bind(0));
  ASSERT_TRUE(WaitUntil([&] { return presses == 1 && shortcut.Bound(); }));
  EXPECT_EQ(portal.Lines(), QStringList{QStringLiteral("bound capture  Start a screen capture")});
}

TEST(PortalShortcut, ARefusedBindingIsTold) {
  TShortcutPortal portal(QStringLiteral("shortcuts-refuse"));
  ASSERT_FALSE(portal.Address.isEmpty());
  int presses = 0, refusals = 0;
  TPortalShortcut shortcut([&] { ++presses; });
  shortcut.OnRefused = [&] { ++refusals; };
  shortcut.SetBusAddress(portal.Address);
  ASSERT_TRUE(shortcut.Bind(uint16_t('K' | scmod::Alt)));
  ASSERT_TRUE(WaitUntil([&] { return refusals == 1; }));
  EXPECT_FALSE(shortcut.Bound());
  EXPECT_EQ(presses, 0);
  EXPECT_EQ(portal.Lines(), QStringList{QStringLiteral("bound capture ALT+K Start a screen capture")});
}

TEST(PortalShortcut, TheTriggerTextNamesTheModifiersAndTheKey) {
  EXPECT_EQ(TPortalShortcut::TriggerText(uint16_t(0x7B | scmod::Ctrl | scmod::Shift)), QStringLiteral("CTRL+SHIFT+F12"));
  EXPECT_EQ(TPortalShortcut::TriggerText(uint16_t('P' | scmod::Alt)), QStringLiteral("ALT+P"));
  EXPECT_EQ(TPortalShortcut::TriggerText(0), QString());
}

}  // namespace
