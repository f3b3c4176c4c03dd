/*
 * Loads small bitmaps, assembled byte by byte, into a TDIBData and checks the pixels, sizes and
 * errors that result. One helper computes pixels from their coordinates, the other writes a bitmap
 * header that a case completes with colour table and pixel bytes. Plain pixel rows come after one
 * storage flag byte, 0 for raw rows and 1 for a zlib stream. The picture keeps its rows bottom-up
 * while ToImage gives them top-down, so row numbers flip between the two views.
 */
#include "tools/converter/dib_data.h"

#include "legacy_test_util.h"

#include "platform/exception.h"

#include <gtest/gtest.h>

#include <QImage>

using legacy_test::Bytes;
using legacy_test::DibValue;

namespace {

// Rows bottom-up, blue, green, red, alpha.
QByteArray Rows(int width, int height) {
  QByteArray rows;
  // Row y counts from the bottom. For x = 4, y = 2 the bytes are 40, 40, 6, 104, which the 5 x 3
  // case meets again as the top right image pixel.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) for (int v : {10 * x, 20 * y, x + y, 100 + x}) rows += char(v);
  return rows;
}

// A picture header of any depth; the colour table and the pixel part follow.
Bytes Header(int headerSize, int width, int height, int bits, int compression, int colorsUsed, int pixelOffset,
             int totalSize) {
  Bytes b;
  // This part takes 14 bytes, so the pixel part starts at 26 after the 12-byte header or at 54
  // after the 40-byte one, plus 4 bytes for each colour table entry.
  b.raw("BM").i32(totalSize).i32(0).i32(pixelOffset);
  if (headerSize == 12)
    b.i32(12).u16(width).u16(height).u16(1).u16(bits);
  else
    b.i32(40).i32(width).i32(height).u16(1).u16(bits).i32(compression).i32(0).i32(0).i32(0).i32(colorsUsed).i32(0);
  return b;
}

TEST(DIBData, RawAndZlibPicturesGiveTheSamePixels) {
  const QByteArray rows = Rows(5, 3);
  TDIBData raw, packed;
  raw.LoadFromBytes(DibValue(5, 3, rows, 0));
  packed.LoadFromBytes(DibValue(5, 3, rows, 1));
  EXPECT_EQ(raw.Width(), 5);
  EXPECT_EQ(raw.Height(), 3);
  EXPECT_EQ(raw.Bits(), rows);
  EXPECT_TRUE(packed.SamePixels(raw));

  // The image is top row first: the last stored row.
  const QImage image = raw.ToImage();
  EXPECT_EQ(image.pixel(4, 0), qRgba(6, 40, 40, 104));
  EXPECT_EQ(image.pixel(0, 2), qRgba(0, 0, 0, 100));
}

TEST(DIBData, TheStoredFormRoundTrips) {
  TDIBData picture;
  legacy_test::FillPattern(picture, 7, 4, 3);
  for (bool compress : {false, true}) {
    const QByteArray value = picture.SaveToBytes(compress);
    EXPECT_EQ(value.left(2), "BM");
    EXPECT_EQ(value[54], char(compress ? 1 : 0));
    TDIBData read;
    read.LoadFromBytes(value);
    EXPECT_TRUE(read.SamePixels(picture)) << compress;
  }
  TDIBData empty, read;
  read.LoadFromBytes(empty.SaveToBytes(false));
  EXPECT_TRUE(read.Empty());
}

TEST(DIBData, DamagedValuesRaiseAndLeaveThePictureAsItWas) {
  const QByteArray rows = Rows(4, 4);
  const QByteArray zlib = DibValue(4, 4, rows, 1);
  struct Case {
    const char* what;
    QByteArray value;
  };
  // Zlib data begins at 55, behind the flag, so the second case keeps half the stream and an
  // intact header. The third sets the flag to 1 over raw rows, which are then inflated as if
  // packed. The 16000 x 16000 header asks for 1,024,000,000 bytes of pixels and brings none.
  const Case cases[] = {
      {"raw rows cut short", DibValue(4, 4, rows.left(60), 0)},
      {"zlib stream cut short", zlib.left(55 + (zlib.size() - 55) / 2)},
      {"zlib stream damaged", DibValue(4, 4, rows, 0).replace(54, 1, "\x01")},
      {"header cut short", DibValue(4, 4, rows, 0).left(30)},
      {"unknown header size", Bytes().raw("BM").i32(0).i32(0).i32(54).i32(64).raw(QByteArray(60, '\0'))},
      {"depth 7", Header(40, 2, 2, 7, 0, 0, 54, 70).u8(0).raw(QByteArray(16, '\0'))},
      {"huge and tiny", Header(40, 16000, 16000, 32, 0, 0, 54, 54).u8(0)},
      {"beyond the side limit", Header(40, 20000, 1, 32, 0, 0, 54, 54).u8(1)},
      {"pixel offset past the end", Header(40, 2, 2, 32, 0, 0, 5000, 54)},
  };
  for (const Case& c : cases) {
    TDIBData picture;
    legacy_test::FillPattern(picture, 3, 2, 9);
    // The old 3 x 2 pattern must survive failures found late, in the pixel data, as well as those
    // in the header.
    const QByteArray before = picture.Bits();
    EXPECT_THROW(picture.LoadFromBytes(c.value), EReadError) << c.what;
    EXPECT_EQ(picture.Bits(), before) << c.what;
    EXPECT_EQ(picture.Width(), 3) << c.what;
  }
}

TEST(DIBData, EmptyValuesUnknownFlagsAndTopDownRows) {
  TDIBData picture;
  // Starts from a picture with pixels, so that Empty() afterwards shows the load cleared it.
  picture.SetSize(2, 2);
  picture.LoadFromBytes(QByteArray());
  EXPECT_TRUE(picture.Empty());
  picture.LoadFromBytes(DibValue(0, 0, {}, 0));
  EXPECT_TRUE(picture.Empty());

  picture.LoadFromBytes(DibValue(2, 1, QByteArray(8, '\x7F'), 5));
  EXPECT_EQ(picture.Bits(), QByteArray(8, '\0')) << "an unknown storage flag leaves the pixels at 0";

  // A negative height stores rows top-down; the picture keeps them bottom-up.
  const QByteArray rows = Rows(2, 3);
  picture.LoadFromBytes(DibValue(2, -3, rows, 0));
  ASSERT_EQ(picture.Height(), 3);
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(picture.ScanLine(0)), 8), rows.mid(16, 8));
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(picture.ScanLine(2)), 8), rows.left(8));
}

TEST(DIBData, OtherDepthsAndTheCoreHeaderReadAsOpaque32Bits) {
  // 8 bits with a two-colour table: 3 pixels a row, padded to 4 bytes.
  Bytes b8 = Header(40, 3, 2, 8, 0, 2, 54 + 8, 0);
  // Table entries are blue, green, red and an unused byte: entry 0 is red, entry 1 blue. The
  // bottom row holds 0, 1, 0 and a pad byte. The unused byte is 0, yet the pixels must come out
  // with alpha 255.
  b8.raw(QByteArray("\x00\x00\xFF\x00\xFF\x00\x00\x00", 8)).u8(0).raw(QByteArray("\x00\x01\x00\x00\x01\x01\x00\x00", 8));
  TDIBData picture;
  picture.LoadFromBytes(b8.data());
  EXPECT_EQ(picture.ToImage().pixel(0, 1), qRgba(255, 0, 0, 255));  // bottom row, index 0
  EXPECT_EQ(picture.ToImage().pixel(1, 1), qRgba(0, 0, 255, 255));
  EXPECT_EQ(picture.ToImage().pixel(0, 0), qRgba(0, 0, 255, 255));

  // 24 bits under the old core header.
  Bytes core = Header(12, 1, 1, 24, 0, 0, 26, 0);
  core.u8(0).raw(QByteArray("\x10\x20\x30\x00", 4));
  picture.LoadFromBytes(core.data());
  EXPECT_EQ(picture.ToImage().pixel(0, 0), qRgba(0x30, 0x20, 0x10, 255));

  // 16 bits, 5-5-5.
  Bytes b16 = Header(40, 1, 1, 16, 0, 0, 54, 0);
  // 0x7C00 sets the five red bits, and 31 of 31 must widen to 255, not 248. The second word pads
  // the row to 4 bytes.
  b16.u8(0).u16(0x7C00).u16(0);
  picture.LoadFromBytes(b16.data());
  EXPECT_EQ(picture.ToImage().pixel(0, 0), qRgba(255, 0, 0, 255));

  // 1 bit: the high bit is the left pixel.
  Bytes b1 = Header(40, 2, 1, 1, 0, 0, 54 + 8, 0);
  // A colour count of 0 means the full table, 2 entries at this depth. 0x80 gives index 1, white,
  // then index 0, black.
  b1.raw(QByteArray("\x00\x00\x00\x00\xFF\xFF\xFF\x00", 8)).u8(0).raw(QByteArray("\x80\x00\x00\x00", 4));
  picture.LoadFromBytes(b1.data());
  EXPECT_EQ(picture.ToImage().pixel(0, 0), qRgba(255, 255, 255, 255));
  EXPECT_EQ(picture.ToImage().pixel(1, 0), qRgba(0, 0, 0, 255));
}

TEST(DIBData, RunLengthPicturesDecodeInsideTheirBounds) {
  const QByteArray palette("\x00\x00\x00\x00\x00\x00\xFF\x00\x00\xFF\x00\x00", 12);  // black, red, green
  // 4 x 2, RLE8: bottom row "1 1 1 2", end of line, top row absolute "2 1 2", end of picture.
  const QByteArray rle8("\x03\x01\x01\x02\x00\x00\x00\x03\x02\x01\x02\x00\x00\x01", 14);
  Bytes b = Header(40, 4, 2, 8, 1, 3, 54 + 12, 54 + 12 + int(rle8.size()));
  // Run-length data follows the table without a flag byte. The absolute run of 3 has a pad byte to
  // make its length even.
  b.raw(palette).raw(rle8);
  TDIBData picture;
  picture.LoadFromBytes(b.data());
  const QImage image = picture.ToImage();
  EXPECT_EQ(image.pixel(0, 1), qRgba(255, 0, 0, 255));
  EXPECT_EQ(image.pixel(3, 1), qRgba(0, 255, 0, 255));
  EXPECT_EQ(image.pixel(1, 0), qRgba(255, 0, 0, 255));
  EXPECT_EQ(qAlpha(image.pixel(3, 0)), 0) << "pixels no run reaches stay clear";

  // Runs longer than the row, deltas far outside and absolute runs past the data: nothing escapes.
  const QByteArray wild("\xFF\x01\x00\x02\xFF\xFF\x05\x02\x00\xFF\x01\x02", 12);
  Bytes w = Header(40, 4, 2, 8, 1, 3, 54 + 12, 54 + 12 + int(wild.size()));
  w.raw(palette).raw(wild);
  picture.LoadFromBytes(w.data());
  // Getting here is the main check: a stream that runs outside the picture is tolerated, not
  // raised as an error.
  EXPECT_EQ(picture.Width(), 4);

  // RLE4: 4 pixels alternating 1 and 2 from one byte.
  const QByteArray rle4("\x04\x12\x00\x01", 4);
  Bytes b4 = Header(40, 4, 1, 4, 2, 3, 54 + 12, 54 + 12 + 4);
  b4.raw(palette).raw(rle4);
  picture.LoadFromBytes(b4.data());
  EXPECT_EQ(picture.ToImage().pixel(0, 0), qRgba(255, 0, 0, 255));
  EXPECT_EQ(picture.ToImage().pixel(1, 0), qRgba(0, 255, 0, 255));
  EXPECT_EQ(picture.ToImage().pixel(2, 0), qRgba(255, 0, 0, 255));
}

TEST(DIBData, SizesAreBounded) {
  TDIBData picture;
  EXPECT_THROW(picture.SetSize(TDIBData::kMaxSide + 1, 1), EArgumentOutOfRangeException);
  EXPECT_THROW(picture.SetSize(8192, 8192), EArgumentOutOfRangeException);
  picture.SetSize(-3, 5);
  EXPECT_TRUE(picture.Empty());
}

}  // namespace
