// Saving under a write failure at every byte of a small case: the failure is reported, and the old file
// or what preceded the write in the stream stays byte-identical.

#include "platform/bitmap.h"
#include "platform/exception.h"
#include "platform/stream.h"

#include "support/failing_stream.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <functional>

namespace {

void PaintSmallPicture(TBitmap& b) {
  b.SetSize(12, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 12; ++x) b.SetPixel(x, y, MakeColor(Byte(x * 20), Byte(y * 30), 200));
}

void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  ASSERT_EQ(f.write(bytes), bytes.size());
}

}  // namespace

TEST(SaveFaults, BitmapToStream_Should_RaiseOnEveryShortWriteAndKeepWhatPrecedes) {
  TBitmap picture;
  PaintSmallPicture(picture);
  TMemoryStream whole;
  picture.SaveToStream(whole);
  const QByteArray before("earlier bytes");
  for (Int64 n = 0; n < whole.Size(); ++n) {
    zbtest::TFailingStream target(n, before);
    target.SetPosition(before.size());
    EXPECT_THROW(picture.SaveToStream(target), EWriteError) << n;
    EXPECT_EQ(target.Bytes().left(before.size()), before) << n;
  }
  zbtest::TFailingStream roomy(whole.Size());
  picture.SaveToStream(roomy);
  EXPECT_EQ(roomy.Bytes(), whole.Bytes());
}

// Each file writer, with what it writes: the old file must survive a disk that fills at any byte.
TEST(SaveFaults, FileSaves_Should_LeaveTheOldFileByteIdenticalWhenTheDiskFills) {
  TBitmap picture;
  PaintSmallPicture(picture);
  TMemoryStream png;
  picture.SaveToStream(png);
  struct Case {
    const char* name;
    const char* file;
    std::function<void(const QString&)> save;
    Int64 size;
    Int64 stride = 1;  // every stride-th byte is a failure point
  };
  const TMemoryStream data(QByteArray(400, 'd'));
  // More than the file's write buffer: written past it, not through it.
  const TMemoryStream large(QByteArray(100000, 'l'));
  const Case cases[] = {
      {"bitmap", "picture.png", [&](const QString& p) { picture.SaveToFile(p); }, png.Size()},
      {"memory stream", "data.bin", [&](const QString& p) { data.SaveToFile(p); }, data.Size()},
      {"large memory stream", "large.bin", [&](const QString& p) { large.SaveToFile(p); }, large.Size(), 997},
  };
  // A disk that fills in the middle of a write takes only part of it; the report still names the cause.
  const QString reason = QString::fromLocal8Bit(std::strerror(EFBIG));
  const QByteArray old = QByteArray("what the file held before ") + QByteArray(300, 'o');
  for (const Case& c : cases) {
    const QString dir = zbtest::TempDir();
    const QString path = dir + QLatin1Char('/') + QLatin1String(c.file);
    WriteFile(path, old);
    for (rlim_t n = 0; n < rlim_t(c.size); n += rlim_t(c.stride)) {
      bool raised = false;
      QString report;
      {
        zbtest::TFileSizeLimit limit(n);
        try {
          c.save(path);
        } catch (const Exception& e) {
          raised = true;
          report = e.Message();
        }
      }
      EXPECT_TRUE(raised) << c.name << " with a disk full after " << n << " bytes";
      EXPECT_TRUE(report.contains(reason)) << c.name << " " << n << ": " << report.toStdString();
      EXPECT_EQ(zbtest::ReadFileBytes(path), old) << c.name << " " << n;
      EXPECT_EQ(QDir(dir).entryList(QDir::Files).size(), 1) << c.name << " " << n;
    }
    c.save(path);
    EXPECT_EQ(zbtest::ReadFileBytes(path).size(), c.size) << c.name;
  }
}
