#include "platform/exception.h"
#include "platform/stream.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(TMemoryStream, CopyFromZeroCopiesWholeSourceFromStart) {
  TMemoryStream src(QByteArray("abcdef"));
  src.SetPosition(4);
  TMemoryStream dst;
  EXPECT_EQ(dst.CopyFrom(src, 0), 6);
  EXPECT_EQ(dst.Bytes(), QByteArray("abcdef"));
}

TEST(TMemoryStream, ReadingAllFromTheStartSharesTheBufferInsteadOfCopyingIt) {
  TMemoryStream stream(QByteArray(1 << 20, 'p'));
  const QByteArray all = stream.ReadRemaining();
  // One buffer for both: a picture of hundreds of MiB is held once while it decodes.
  EXPECT_EQ(all.constData(), stream.Bytes().constData());
  EXPECT_EQ(stream.Position(), 1 << 20);
  // From elsewhere: what is left, as before.
  stream.SetPosition(10);
  EXPECT_EQ(stream.ReadRemaining(), QByteArray((1 << 20) - 10, 'p'));
  // So does a whole copy into an empty memory stream.
  TMemoryStream copy;
  EXPECT_EQ(copy.CopyFrom(stream, 0), 1 << 20);
  EXPECT_EQ(copy.Bytes().constData(), stream.Bytes().constData());
  EXPECT_EQ(copy.Position(), 1 << 20);
  EXPECT_EQ(stream.Position(), 1 << 20);
  // The shared bytes stay as they were when the stream changes.
  stream.SetPosition(0);
  stream.WriteBuffer("x", 1);
  EXPECT_EQ(all.front(), 'p');
  EXPECT_EQ(copy.Bytes().front(), 'p');
}

TEST(TMemoryStream, ReadBufferPastEndRaises) {
  TMemoryStream s(QByteArray("ab"));
  char buf[4];
  EXPECT_THROW(s.ReadBuffer(buf, 4), EReadError);
}

TEST(TMemoryStream, FailedSaveKeepsExistingFile) {
  QString dir = zbtest::TempDir();
  QString path = dir + "/keep.bin";
  TMemoryStream(QByteArray("old")).SaveToFile(path);
  EXPECT_THROW(TMemoryStream(QByteArray("new")).SaveToFile(dir + "/missing/x.bin"), EFCreateError);
  EXPECT_EQ(zbtest::ReadFileBytes(path), QByteArray("old"));
}

TEST(TFileStream, MissingFileRaisesOpenErrorNamingIt) {
  try {
    TFileStream f(QStringLiteral("/nonexistent/zz.bin"), TFileMode::fmOpenRead);
    FAIL();
  } catch (const EFOpenError& e) {
    EXPECT_TRUE(e.Message().contains(QStringLiteral("zz.bin")));
    EXPECT_EQ(e.ClassName(), QStringLiteral("EFOpenError"));
  }
}

TEST(TMemoryStream, GapAfterSeekingPastTheEndReadsAsZeros) {
  TMemoryStream s(QByteArray("ab"));
  s.SetPosition(6);
  s.WriteBytes(QByteArray("z"));
  EXPECT_EQ(s.Bytes(), QByteArray("ab\0\0\0\0z", 7));
  s.SetSize(9);
  EXPECT_EQ(s.Bytes().right(2), QByteArray("\0\0", 2));
}

TEST(TMemoryStream, WriteInPlaceGrowsLikeWrite) {
  TMemoryStream s(QByteArray("abcd"));
  s.SetPosition(2);
  std::memcpy(s.WriteInPlace(4), "WXYZ", 4);  // over the end
  EXPECT_EQ(s.Bytes(), QByteArray("abWXYZ"));
  EXPECT_EQ(s.Position(), 6);
  s.SetPosition(8);
  std::memcpy(s.WriteInPlace(1), "!", 1);  // past the end: the gap reads as zeros
  EXPECT_EQ(s.Bytes(), QByteArray("abWXYZ\0\0!", 9));
  s.SetPosition(20);
  s.WriteInPlace(0);  // nothing: no growth
  EXPECT_EQ(s.Size(), 9);
}
