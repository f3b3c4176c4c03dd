// The archive writer under a write failure at every byte of a small archive: the failure is reported,
// what lay in the target before stays as it was, and the writer can go without leaking.

#include "engine/format/zip_file.h"

#include "platform/exception.h"
#include "support/failing_stream.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace {

// Two entries as a project has them: the document deflated, a picture stored.
void AddSmallProject(TWXZipFile& zip) {
  TMemoryStream document(QByteArray("<image version=\"4\"><object class=\"shape\" name=\"Shape1\"/></image>"));
  TMemoryStream picture(QByteArray(300, 'p'));
  zip.AddFromStream(QStringLiteral("image.xml"), document, true);
  zip.AddFromStream(QStringLiteral("images/a.png"), picture, false);
}

QByteArray SmallProject() {
  TMemoryStream out;
  TWXZipFile zip;
  zip.Open(out, TZipMode::zmWrite);
  AddSmallProject(zip);
  zip.Close();
  return out.Bytes();
}

void ExpectSmallProject(const QByteArray& bytes) {
  TMemoryStream in(bytes);
  TWXZipFile zip;
  zip.Open(in, TZipMode::zmRead);
  ASSERT_EQ(zip.FileCount(), 2);
  TMemoryStream picture;
  zip.ExtractToStream(QStringLiteral("images/a.png"), picture);
  EXPECT_EQ(picture.Bytes(), QByteArray(300, 'p'));
}

}  // namespace

TEST(ZipFileFaults, StreamTarget_Should_ReportEveryShortWriteAndKeepWhatPrecedesTheArchive) {
  const QByteArray archive = SmallProject();
  const QByteArray before("bytes that precede the archive in the target stream");
  // n stops one short of the archive's length: with room for the last byte too, the write would
  // succeed and Close would have nothing to throw.
  for (Int64 n = 0; n < archive.size(); ++n) {
    zbtest::TFailingStream target(n, before);
    target.SetPosition(before.size());
    TWXZipFile zip;
    zip.Open(target, TZipMode::zmWrite);
    // Opening and adding stand outside EXPECT_THROW, so an error raised this early would fail the
    // test. Close is the one call that may report the write failure.
    AddSmallProject(zip);
    EXPECT_THROW(zip.Close(), Exception) << "failing after " << n << " bytes";
    EXPECT_TRUE(target.Failed()) << n;
    EXPECT_EQ(zip.Mode(), TZipMode::zmClosed) << n;
    EXPECT_EQ(target.Bytes().left(before.size()), before) << n;
  }
  // The control run: with 1 MiB of room the same steps must succeed, which shows that the failures
  // above came from the limit.
  zbtest::TFailingStream roomy(Int64(1) << 20, before);
  roomy.SetPosition(before.size());
  TWXZipFile zip;
  zip.Open(roomy, TZipMode::zmWrite);
  AddSmallProject(zip);
  zip.Close();
  EXPECT_FALSE(roomy.Failed());
  // Cutting off the prefix gives the reader a stream in which the archive begins at byte 0.
  ExpectSmallProject(roomy.Bytes().mid(before.size()));
}

TEST(ZipFileFaults, FileTarget_Should_LeaveTheOldFileByteIdenticalWhenTheDiskFills) {
  const QByteArray archive = SmallProject();
  const QString dir = zbtest::TempDir();
  const QString path = dir + QStringLiteral("/doc.zorbx");
  const QByteArray old = QByteArray("the project as it was saved last time ") + QByteArray(500, 'o');
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(old), old.size());
  }
  for (rlim_t n = 0; n < rlim_t(archive.size()); ++n) {
    // The result is kept in a flag and checked after the inner block, when the limit and the
    // writer are both gone and the folder is as they left it.
    bool raised = false;
    {
      zbtest::TFileSizeLimit limit(n);
      TWXZipFile zip;
      zip.Open(path, TZipMode::zmWrite);
      AddSmallProject(zip);
      try {
        zip.Close();
      } catch (const Exception&) {
        raised = true;
      }
    }
    EXPECT_TRUE(raised) << "a disk full after " << n << " bytes";
    EXPECT_EQ(zbtest::ReadFileBytes(path), old) << n;
    // The folder must list the target alone, so a temporary file left behind by a failed save
    // fails here.
    EXPECT_EQ(QDir(dir).entryList(QDir::Files), QStringList{QStringLiteral("doc.zorbx")}) << n;
  }
  // After all those failed rounds the same path must still take a normal save.
  TWXZipFile zip;
  zip.Open(path, TZipMode::zmWrite);
  AddSmallProject(zip);
  zip.Close();
  ExpectSmallProject(zbtest::ReadFileBytes(path));
}
