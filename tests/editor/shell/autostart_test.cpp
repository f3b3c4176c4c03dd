// The autostart entry: its Exec line quoted so that any program path comes back whole, the entry counting
// only when it starts this program minimized, and writing and removing it in the autostart folder.

#include "editor/shell/autostart.h"
#include "shell_test_support.h"

#include <gtest/gtest.h>

namespace {

struct TAutostartFolder {
  QString Dir = zbtest::TempDir() + QStringLiteral("/autostart_home");
  TEnvGuard Home{"XDG_CONFIG_HOME", Dir.toLocal8Bit()};
  TAutostartFolder() {
    QDir(Dir).removeRecursively();
    QDir().mkpath(Dir);
  }
  ~TAutostartFolder() { QDir(Dir).removeRecursively(); }
  QByteArray Entry() const {
    QFile f(AutostartFile());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
};

TEST(Autostart, TheEntryLivesInTheAutostartFolderOfTheConfigHome) {
  TAutostartFolder home;
  EXPECT_EQ(AutostartFile(), home.Dir + QStringLiteral("/autostart/zorbix.desktop"));
}

TEST(Autostart, TheExecLineQuotesEveryReservedCharacter) {
  struct TCase {
    const char* Program;
    const char* Line;  // as it stands in the file
  };
  const TCase cases[] = {
      {"/usr/bin/zorbix", "Exec=\"/usr/bin/zorbix\" /minimized"},
      {"/opt/my app/zor\"bix", "Exec=\"/opt/my app/zor\\\\\"bix\" /minimized"},
      {"/opt/$HOME/`x`", "Exec=\"/opt/\\\\$HOME/\\\\`x\\\\`\" /minimized"},
      {"/opt/a\\b", "Exec=\"/opt/a\\\\\\\\b\" /minimized"},
      {"/opt/100%f", "Exec=\"/opt/100%%f\" /minimized"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Program);
    const QString text = QString::fromUtf8(AutostartEntryText(QString::fromUtf8(c.Program)));
    EXPECT_TRUE(text.split(QLatin1Char('\n')).contains(QString::fromUtf8(c.Line))) << text.toStdString();
  }
}

TEST(Autostart, AnyProgramPathReadsBackAsTheSameCommand) {
  const QString programs[] = {
      QStringLiteral("/usr/bin/zorbix"),
      QStringLiteral("/home/a b/Zor\"bix 100%/zorbix"),
      QStringLiteral("/opt/%f %u %%/\\s\\n/$PATH/`id`/x"),
      QStringLiteral("/opt/line\nbreak\tand tab/zorbix"),
      QStringLiteral("/opt/ünïcødé/zorbix"),
  };
  for (const QString& program : programs) {
    SCOPED_TRACE(program.toStdString());
    EXPECT_TRUE(AutostartEntryStarts(AutostartEntryText(program), program));
    // Another copy of the program, or the same path cut short, is not this one.
    EXPECT_FALSE(AutostartEntryStarts(AutostartEntryText(program + QStringLiteral("2")), program));
    EXPECT_FALSE(AutostartEntryStarts(AutostartEntryText(program), program.left(program.size() - 1)));
  }
}

TEST(Autostart, OnlyAnEntryThatStartsThisProgramMinimizedCounts) {
  const QString program = QStringLiteral("/usr/bin/zorbix");
  const char* entries[] = {
      "[Desktop Entry]\nType=Application\nExec=/usr/bin/zorbix\n",
      "[Desktop Entry]\nType=Application\nExec=\"/usr/bin/zorbix\" /minimized --other\n",
      "[Desktop Entry]\nType=Application\nExec=\"/usr/bin/zorbix\" /minimized\nHidden=true\n",
      "[Desktop Entry]\nType=Link\nExec=\"/usr/bin/zorbix\" /minimized\n",
      "[Other]\nType=Application\nExec=\"/usr/bin/zorbix\" /minimized\n",
      "[Desktop Entry]\nType=Application\nExec=\"/usr/bin/zorbix /minimized\n",
      "",
  };
  for (const char* entry : entries) {
    SCOPED_TRACE(entry);
    EXPECT_FALSE(AutostartEntryStarts(QByteArray(entry), program));
  }
  // Written by hand, unquoted: the same command.
  EXPECT_TRUE(AutostartEntryStarts("[Desktop Entry]\nType=Application\nExec=/usr/bin/zorbix /minimized\n", program));
}

TEST(Autostart, EnableWritesTheEntryOnce_DisableRemovesIt) {
  TAutostartFolder home;
  const QString program = QStringLiteral("/opt/my \"app\"/zorbix");
  EXPECT_FALSE(IsAutostartPresent(program));
  ASSERT_TRUE(EnableAutostart(program));
  EXPECT_TRUE(IsAutostartPresent(program));
  EXPECT_EQ(home.Entry(), AutostartEntryText(program));
  // Present already: left as the user may have changed it.
  QFile f(AutostartFile());
  ASSERT_TRUE(f.open(QIODevice::Append));
  f.write("Comment=mine\n");
  f.close();
  ASSERT_TRUE(EnableAutostart(program));
  EXPECT_TRUE(home.Entry().endsWith("Comment=mine\n"));
  // Another copy's entry is replaced.
  ASSERT_TRUE(EnableAutostart(QStringLiteral("/usr/local/bin/zorbix")));
  EXPECT_EQ(home.Entry(), AutostartEntryText(QStringLiteral("/usr/local/bin/zorbix")));
  ASSERT_TRUE(DisableAutostart());
  EXPECT_FALSE(QFileInfo::exists(AutostartFile()));
  EXPECT_TRUE(DisableAutostart());
}

TEST(Autostart, AFolderThatCannotBeWrittenChangesNothing) {
  TAutostartFolder home;
  // A file where the folder should be: neither the folder nor the entry can be made.
  QFile blocker(home.Dir + QStringLiteral("/autostart"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.write("not a folder");
  blocker.close();
  EXPECT_FALSE(EnableAutostart(QStringLiteral("/usr/bin/zorbix")));
  EXPECT_FALSE(IsAutostartPresent(QStringLiteral("/usr/bin/zorbix")));
  ASSERT_TRUE(blocker.open(QIODevice::ReadOnly));
  EXPECT_EQ(blocker.readAll(), QByteArray("not a folder"));
  EXPECT_EQ(QDir(home.Dir).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{QStringLiteral("autostart")});
}

}  // namespace
