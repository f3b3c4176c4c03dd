#include "engine/format/packed_stream.h"

#include "platform/exception.h"
#include "platform/stream.h"
#include "support/failing_stream.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>

namespace {

QByteArray Hex(const char* hex) { return QByteArray::fromHex(hex); }

TEST(PackedWriter, Should_WriteEachElementLittleEndianWithoutPadding) {
  TMemoryStream s;
  TPackedWriter out(s);
  out.WriteByte(0xAB);
  out.WriteBool(true);
  out.WriteInt(-2);
  out.WriteDouble(1.5);
  out.WriteString(QStringLiteral("A\u00e9"));
  TMemoryStream blob(QByteArray("xyz"));
  blob.SetPosition(2);
  out.WriteBlob(&blob);
  out.WriteBlob(nullptr);
  out.WriteString(QString());
  EXPECT_EQ(s.Bytes().toHex(),
            Hex("ab01"
                "feffffff"
                "000000000000f83f"
                "020000004100e900"
                "0300000078797a"
                "00000000"
                "00000000")
                .toHex());
  // The blob is the whole source whatever its position, which stays.
  EXPECT_EQ(blob.Position(), 2);
}

TEST(PackedReader, Should_ReadWhatTheWriterWrote) {
  TMemoryStream s;
  TPackedWriter out(s);
  out.WriteInt(std::numeric_limits<Integer>::min());
  out.WriteDouble(-0.1);
  out.WriteString(QStringLiteral("Zorbix \U0001F600"));
  TMemoryStream blob(QByteArray("\x00\x01\x02", 3));
  out.WriteBlob(&blob);
  s.SetPosition(0);

  TPackedReader in(s);
  EXPECT_EQ(in.ReadInt(), std::numeric_limits<Integer>::min());
  EXPECT_EQ(in.ReadDouble(), -0.1);
  EXPECT_EQ(in.ReadString(), QStringLiteral("Zorbix \U0001F600"));
  TMemoryStream target(QByteArray("old bytes"));
  in.ReadBlob(target);
  EXPECT_EQ(target.Bytes(), QByteArray("\x00\x01\x02", 3));
  EXPECT_EQ(target.Position(), 0);
  EXPECT_EQ(in.Remaining(), 0);
}

TEST(PackedReader, Should_RefuseCountsTheBytesCannotHold) {
  struct Case {
    const char* name;
    const char* hex;
    bool blob;
  };
  const Case cases[] = {
      {"negative string count", "ffffffff", false},
      {"string one unit short", "020000004100", false},
      {"huge string count", "ffffff7f4100", false},
      {"negative blob count", "feffffff", true},
      {"blob one byte short", "0300000078", true},
      {"huge blob count", "ffffff7f", true},
      {"count cut off", "0100", false},
  };
  for (const Case& c : cases) {
    TMemoryStream s(Hex(c.hex));
    TPackedReader in(s);
    const auto start = std::chrono::steady_clock::now();
    if (c.blob) {
      TMemoryStream target;
      EXPECT_THROW(in.ReadBlob(target), EReadError) << c.name;
    } else {
      EXPECT_THROW(in.ReadString(), EReadError) << c.name;
    }
    // Nothing was allocated or read from the count: it is checked before.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200)) << c.name;
  }
}

TEST(PackedReader, Should_AcceptOnlyItemCountsTheBytesCanHold) {
  // Two items of 16 bytes follow the count.
  const QByteArray items(32, '\0');
  struct Case {
    Integer count;
    bool ok;
  };
  const Case cases[] = {{0, true}, {2, true}, {3, false}, {-1, false}, {INT32_MAX, false}};
  for (const Case& c : cases) {
    TMemoryStream s;
    TPackedWriter(s).WriteInt(c.count);
    s.WriteBytes(items);
    s.SetPosition(0);
    TPackedReader in(s);
    if (c.ok)
      EXPECT_EQ(in.ReadCount(16), c.count);
    else
      EXPECT_THROW(in.ReadCount(16), EReadError) << c.count;
  }
}

TEST(PackedReader, Should_FailEveryReadPastTheEnd) {
  TMemoryStream s(Hex("010203"));
  TPackedReader in(s);
  EXPECT_THROW(in.ReadInt(), EReadError);
  TMemoryStream empty;
  TPackedReader none(empty);
  EXPECT_THROW(none.ReadByte(), EReadError);
  EXPECT_THROW(none.ReadDouble(), EReadError);
}

TEST(PackedReader, Should_ReadSinglesThatAreNoFiniteSingleAsZero) {
  struct Case {
    double stored;
    float expected;
  };
  const Case cases[] = {
      {2.5, 2.5f},
      {-1e30, -1e30f},
      {std::numeric_limits<double>::quiet_NaN(), 0},
      {std::numeric_limits<double>::infinity(), 0},
      {-std::numeric_limits<double>::infinity(), 0},
      {1e300, 0},
      {double(std::numeric_limits<float>::max()), std::numeric_limits<float>::max()},
  };
  for (const Case& c : cases) {
    TMemoryStream s;
    TPackedWriter(s).WriteDouble(c.stored);
    s.SetPosition(0);
    EXPECT_EQ(TPackedReader(s).ReadSingle(), c.expected) << c.stored;
  }
}

TEST(PackedReader, Should_ReadUnknownOrdinalsAsTheFirstValue) {
  enum class E : uint8_t { A, B, C };
  const Integer stored[] = {0, 2, 3, -1, 256, 258};
  const E expected[] = {E::A, E::C, E::A, E::A, E::A, E::A};
  for (int i = 0; i < 6; ++i) {
    TMemoryStream s;
    TPackedWriter(s).WriteInt(stored[i]);
    s.SetPosition(0);
    EXPECT_EQ(TPackedReader(s).ReadEnum(E::C), expected[i]) << stored[i];
  }
}

TEST(PackedWriter, Should_ReportAWriteThatFails) {
  zbtest::TFailingStream s(5);
  TPackedWriter out(s);
  EXPECT_THROW(out.WriteString(QStringLiteral("abc")), EWriteError);
}

}  // namespace
