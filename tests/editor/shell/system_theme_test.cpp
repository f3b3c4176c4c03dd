/*
 * Checks how a dark or light preference is read from the desktop portal over D-Bus, from the
 * gsettings program and from a palette, and in which order the probe asks them. The portal is
 * played by a second run of this test program on a private bus, and gsettings by a small shell
 * script written for the case. Answers that carry no preference, errors and missing services must
 * come out as Unspecified, so that the next source can be asked. PATH, the application palette and
 * named bus connections are shared by the whole process, so the tests put them back or drop them.
 */
#include "editor/shell/system_theme.h"

#include "shell_test_support.h"

#include <gtest/gtest.h>

#include <string_view>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPalette>
#include <QProcess>
#include <QStandardPaths>

namespace {

// The test program itself, run as a fake desktop portal on a private bus of its own.
class TFakePortal {
 public:
  // Blocks until the child has printed its bus address. The child prints it only after registering
  // its object and service, so a complete line also means that the portal can be called.
  explicit TFakePortal(const QString& mode) {
    FProcess.start(QStringLiteral("dbus-run-session"),
                   {QStringLiteral("--"), QCoreApplication::applicationFilePath(), QStringLiteral("--fake-portal=") + mode});
    // On this way out FAddress and FName both stay empty, so Ready() is false and the destructor
    // has no connection to drop.
    if (!FProcess.waitForStarted(10000)) return;
    // The output may arrive in pieces, so it is gathered until the newline; each wait has its own
    // limit of ten seconds.
    QByteArray line;
    while (!line.endsWith('\n') && FProcess.waitForReadyRead(10000)) line += FProcess.readAllStandardOutput();
    FAddress = QString::fromUtf8(line).trimmed();
    FName = QStringLiteral("fake-portal-") + mode;
  }
  ~TFakePortal() {
    // Qt keeps named connections in a process-wide table, so the name must be released here. The
    // connection really closes once the last QDBusConnection copy is gone, which is why a test's
    // own copy should be declared after the portal.
    if (!FName.isEmpty()) QDBusConnection::disconnectFromBus(FName);
    FProcess.closeWriteChannel();  // the portal ends, then dbus-run-session ends its bus
    if (!FProcess.waitForFinished(10000)) {
      FProcess.kill();
      FProcess.waitForFinished();
    }
  }
  TFakePortal(const TFakePortal&) = delete;
  TFakePortal& operator=(const TFakePortal&) = delete;

  bool Ready() const { return !FAddress.isEmpty(); }
  // The first call opens the connection; later calls with the same name get that same one.
  QDBusConnection Bus() const { return QDBusConnection::connectToBus(FAddress, FName); }

 private:
  QProcess FProcess;
  QString FAddress, FName;
};

// A gsettings on a fresh PATH folder that answers color-scheme and gtk-theme with the given lines.
QString FakeGSettings(const QString& colorScheme, const QString& gtkTheme, int exitCode = 0) {
  const QString folder = zbtest::TempDir();
  const QString path = folder + QStringLiteral("/gsettings");
  // The two strings fill %1 and %2 in one pass and the exit code then fills %3; the script's own
  // %s is no placeholder for arg(). The exit code applies to color-scheme alone, gtk-theme ends
  // with 0.
  const QString script = QStringLiteral(
                             "#!/bin/sh\n"
                             "[ \"$1 $2\" = \"get org.gnome.desktop.interface\" ] || exit 3\n"
                             "case \"$3\" in\n"
                             "  color-scheme) printf '%s\\n' \"%1\"; exit %3 ;;\n"
                             "  gtk-theme) printf '%s\\n' \"%2\" ;;\n"
                             "  *) exit 4 ;;\n"
                             "esac\n")
                             .arg(colorScheme, gtkTheme)
                             .arg(exitCode);
  WriteBytes(path, script.toUtf8());
  // Without the execute permission the script could not be started as a program.
  QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  return path;
}

}  // namespace

TEST(SystemTheme, ThePortalAnswersDarkLightOrGoesOn) {
  ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("dbus-run-session")).isEmpty())
      << "scripts/setup installs dbus-daemon";
  struct Case {
    const char* mode;
    TSystemThemeKind expected;
  };
  // The portal's 1 means dark and 2 light; 0 states no preference and 7 is outside the defined
  // values. "none" leaves a working bus on which nobody owns the portal's name.
  const Case cases[] = {
      {"1", TSystemThemeKind::Dark},        {"2", TSystemThemeKind::Light},
      {"0", TSystemThemeKind::Unspecified}, {"7", TSystemThemeKind::Unspecified},
      {"error", TSystemThemeKind::Unspecified}, {"none", TSystemThemeKind::Unspecified},
      {"silent", TSystemThemeKind::Unspecified},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    TFakePortal portal(QString::fromLatin1(c.mode));
    ASSERT_TRUE(portal.Ready());
    const QDBusConnection bus = portal.Bus();
    ASSERT_TRUE(bus.isConnected());
    QElapsedTimer clock;
    clock.start();
    // A portal that answers is given time enough for a loaded machine; one that never answers is asked
    // with the start's own timeout, and costs the start no more than that.
    const bool silent = std::string_view(c.mode) == "silent";
    EXPECT_EQ(silent ? PortalThemeKind(bus) : PortalThemeKind(bus, 10000), c.expected);
    if (silent) {
      // The bound lies well under the ten seconds given to the other modes, so it would catch a
      // default timeout that holds up the start.
      EXPECT_LT(clock.elapsed(), 5000);
    }
  }
}

// A failed connectToBus still returns an object, merely a disconnected one, and its name has to be
// released as well.
TEST(SystemTheme, NoBusGivesNoAnswer) {
  const QDBusConnection bus = QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"), QStringLiteral("dead"));
  EXPECT_EQ(PortalThemeKind(bus), TSystemThemeKind::Unspecified);
  QDBusConnection::disconnectFromBus(QStringLiteral("dead"));
}

TEST(SystemTheme, GSettingsAnswersByColorSchemeThenGtkTheme) {
  struct Case {
    const char* colorScheme;
    const char* gtkTheme;
    int exitCode;
    TSystemThemeKind expected;
  };
  // gsettings prints strings in single quotes, so the quotes belong to the input. An explicit
  // light scheme outweighs a dark theme name; with 'default' the theme decides, in either letter
  // case, but 'darkness' does not count as dark. A failing color-scheme query gives no answer even
  // beside a dark theme.
  const Case cases[] = {
      {"'prefer-dark'", "'Adwaita'", 0, TSystemThemeKind::Dark},
      {"'prefer-light'", "'Adwaita-dark'", 0, TSystemThemeKind::Light},
      {"'default'", "'Adwaita-dark'", 0, TSystemThemeKind::Dark},
      {"'default'", "'Yaru-Dark'", 0, TSystemThemeKind::Dark},
      {"'default'", "'Adwaita'", 0, TSystemThemeKind::Unspecified},
      {"'default'", "'darkness'", 0, TSystemThemeKind::Unspecified},
      {"No such key", "'Adwaita-dark'", 1, TSystemThemeKind::Unspecified},  // an old desktop without the key
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.colorScheme + std::string(" ") + c.gtkTheme);
    const QString program = FakeGSettings(QLatin1String(c.colorScheme), QLatin1String(c.gtkTheme), c.exitCode);
    // Time enough for the fake's shell to start on a loaded machine.
    EXPECT_EQ(GSettingsThemeKind(program, 10000), c.expected);
  }
  EXPECT_EQ(GSettingsThemeKind(zbtest::TempDir() + QStringLiteral("/missing")), TSystemThemeKind::Unspecified);
}

TEST(SystemTheme, AHangingGSettingsIsGivenUp) {
  const QString path = zbtest::TempDir() + QStringLiteral("/gsettings");
  // With exec the sleep replaces the shell, so ending the started process leaves no sleeping child
  // behind.
  WriteBytes(path, "#!/bin/sh\nexec sleep 30\n");
  QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  QElapsedTimer clock;
  clock.start();
  EXPECT_EQ(GSettingsThemeKind(path), TSystemThemeKind::Unspecified);
  EXPECT_LT(clock.elapsed(), 5000);
}

TEST(SystemTheme, ThePaletteDecidesByTheWindowColoursLightness) {
  struct Case {
    QColor window;
    TSystemThemeKind expected;
  };
  // The pair 127 and 128 pins the boundary: the first is still dark, the second already light.
  const Case cases[] = {
      {QColor(239, 239, 239), TSystemThemeKind::Light},
      {QColor(30, 30, 30), TSystemThemeKind::Dark},
      {QColor(127, 127, 127), TSystemThemeKind::Dark},
      {QColor(128, 128, 128), TSystemThemeKind::Light},
  };
  for (const Case& c : cases) {
    QPalette palette;
    palette.setColor(QPalette::Window, c.window);
    EXPECT_EQ(PaletteThemeKind(palette), c.expected) << c.window.name().toStdString();
  }
}

TEST(SystemTheme, TheProbeAsksThePortalThenGSettingsThenThePalette) {
  // The test program's session bus is unreachable, so the portal gives no answer here.
  const QPalette saved = QGuiApplication::palette();
  QPalette dark;
  dark.setColor(QPalette::Window, QColor(20, 20, 20));
  {
    // PATH holds just the fake's folder. The script still runs there, since it names /bin/sh in
    // full and uses only commands built into the shell.
    TEnvGuard path("PATH", QFileInfo(FakeGSettings(QStringLiteral("'prefer-light'"), QStringLiteral("'x'"))).absolutePath().toLocal8Bit());
    QGuiApplication::setPalette(dark);
    // The palette is dark and gsettings says light, so Light proves that gsettings is asked first.
    EXPECT_EQ(ProbeSystemThemeKind(), TSystemThemeKind::Light);
  }
  {
    TEnvGuard path("PATH", zbtest::TempDir().toLocal8Bit());  // no gsettings at all
    // The dark palette set in the block above is still in force.
    EXPECT_EQ(ProbeSystemThemeKind(), TSystemThemeKind::Dark);
    QPalette light;
    light.setColor(QPalette::Window, QColor(250, 250, 250));
    QGuiApplication::setPalette(light);
    EXPECT_EQ(ProbeSystemThemeKind(), TSystemThemeKind::Light);
  }
  QGuiApplication::setPalette(saved);
}
