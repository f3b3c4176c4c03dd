// A save whose commit the folder refuses: every link and rename fails as on a share that forbids them.
// The save says what failed and why, and the old file stays.
//
// The refusal is real: this program defines the system's rename and link calls itself, so that Qt's
// commit and ours reach them; while gRefuse is set they fail with EACCES (a link onto an existing name
// with EEXIST), otherwise they do their work.

#include "platform/save_file.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <atomic>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {
std::atomic<bool> gRefuse{false};

int Refused(int code = EACCES) {
  errno = code;
  return -1;
}

// A link onto a name that exists fails as the system fails it, before any permission is looked at.
int RefusedLink(int toDir, const char* to) {
  struct stat info;
  return Refused(fstatat(toDir, to, &info, AT_SYMLINK_NOFOLLOW) == 0 ? EEXIST : EACCES);
}
}  // namespace

extern "C" {
int rename(const char* from, const char* to) noexcept {
  return gRefuse ? Refused() : int(syscall(SYS_renameat2, AT_FDCWD, from, AT_FDCWD, to, 0));
}
int renameat(int fromDir, const char* from, int toDir, const char* to) noexcept {
  return gRefuse ? Refused() : int(syscall(SYS_renameat2, fromDir, from, toDir, to, 0));
}
int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned int flags) noexcept {
  return gRefuse ? Refused() : int(syscall(SYS_renameat2, fromDir, from, toDir, to, flags));
}
int link(const char* from, const char* to) noexcept {
  return gRefuse ? RefusedLink(AT_FDCWD, to) : int(syscall(SYS_linkat, AT_FDCWD, from, AT_FDCWD, to, 0));
}
int linkat(int fromDir, const char* from, int toDir, const char* to, int flags) noexcept {
  return gRefuse ? RefusedLink(toDir, to) : int(syscall(SYS_linkat, fromDir, from, toDir, to, flags));
}
}

TEST(SaveFileCommit, ACommitThatTheFolderRefuses_Should_SayWhatFailedAndKeepTheOldFile) {
  struct Case {
    const char* what;
    bool oldFile;
  };
  for (const Case& c : {Case{"over an old file", true}, Case{"a new file", false}}) {
    const QString folder = zbtest::TempDir();
    const QString path = folder + QStringLiteral("/document.zorbx");
    if (c.oldFile) {
      QFile old(path);
      ASSERT_TRUE(old.open(QIODevice::WriteOnly));
      old.write("old");
    }
    TSaveFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << c.what;
    ASSERT_TRUE(file.WriteAll(QByteArray("new content"))) << c.what;
    gRefuse = true;
    const bool committed = file.Commit();
    gRefuse = false;
    EXPECT_FALSE(committed) << c.what;
    const QString error = file.errorString();
    EXPECT_FALSE(error.contains(QStringLiteral("Unknown error"))) << c.what << ": " << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("could not be moved into place"))) << c.what << ": " << error.toStdString();
    EXPECT_TRUE(error.contains(QString::fromLocal8Bit(std::strerror(EACCES)))) << c.what << ": " << error.toStdString();
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden),
              c.oldFile ? QStringList{QStringLiteral("document.zorbx")} : QStringList())
        << c.what;
    if (c.oldFile) {
      EXPECT_EQ(zbtest::ReadFileBytes(path), QByteArray("old")) << c.what;
    }
  }
}
