/*
 * Tests reading the EXIF orientation of a JPEG and loading the picture upright. The inputs are
 * built in memory: Qt encodes a four-colour picture, ExifPayload lays out a TIFF directory,
 * Segment wraps it with marker and length, and Splice or WithLeadingSegments puts it into the
 * JPEG. OrientationOf then gives the number the reader finds, where 0 means no EXIF block was
 * reached and 1 also covers a block without a usable orientation. The loading tests compare the
 * colours of the four quadrants, and the last two follow a turned photo into a picture object and
 * into a whole document.
 */
#include "engine/format/jpeg_orientation.h"

#include "engine/format/project_reader.h"
#include "engine/model/canvas.h"
#include "engine/model/frame.h"
#include "engine/model/image.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/exception.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QColor>
#include <QFile>
#include <QImage>

#include <cstdlib>
#include <vector>

namespace {

// The stored picture: four quadrants, so that every turn and mirror shows.
const QRgb kTL = qRgb(255, 0, 0), kTR = qRgb(0, 255, 0), kBL = qRgb(0, 0, 255), kBR = qRgb(255, 255, 255);

// The sides are halved with integer division, so even sizes give four equal quadrants. The 32 x 16
// picture used below is also not square, which makes swapped sides visible.
QImage Quadrants(int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      img.setPixel(x, y, y < h / 2 ? (x < w / 2 ? kTL : kTR) : (x < w / 2 ? kBL : kBR));
  return img;
}

// Quality 95 keeps JPEG losses small enough for the colour tolerance in ExpectQuadrants.
QByteArray Encode(const QImage& img, const char* format) {
  QByteArray bytes;
  QBuffer buf(&bytes);
  buf.open(QIODevice::WriteOnly);
  EXPECT_TRUE(img.save(&buf, format, 95));
  return bytes;
}

// A JPEG as Qt writes it: SOI, an 18-byte JFIF APP0 segment, then the tables at offset 20.
QByteArray PlainJpeg() {
  QByteArray jpeg = Encode(Quadrants(32, 16), "JPEG");
  // These two checks guard the offsets used elsewhere: 2 bytes SOI, 2 bytes marker and a segment
  // length of 0x0010 = 16 put the next segment at 20. If Qt wrote another head, Splice would cut
  // into a segment.
  EXPECT_EQ(jpeg.left(4), QByteArray("\xFF\xD8\xFF\xE0", 4));
  EXPECT_EQ(jpeg.mid(4, 2), QByteArray("\x00\x10", 2));
  return jpeg;
}

// One directory entry; its count is not kept here because ExifPayload writes 1 for it.
struct TTag {
  uint16_t Tag;
  uint16_t Type;
  Cardinal Value;
};

// Tag 274 is 0x0112, so it becomes 01 12 in big-endian order and 12 01 in little-endian order.
void Put16(QByteArray& b, uint16_t v, bool be) {
  if (be) b += char(v >> 8), b += char(v & 0xFF);
  else b += char(v & 0xFF), b += char(v >> 8);
}
void Put32(QByteArray& b, Cardinal v, bool be) {
  // The shift runs 24, 16, 8, 0 for big-endian and 0, 8, 16, 24 for little-endian.
  for (int i = 0; i < 4; ++i) b += char((v >> (be ? 24 - 8 * i : 8 * i)) & 0xFF);
}

// The settings of a test EXIF block. The defaults are well formed; tests change one of them to get
// a particular deviation.
struct TExif {
  bool BigEndian = true;
  std::vector<TTag> Tags;
  // Counted from the start of the TIFF header, which is 8 bytes long, so 8 puts the directory
  // right behind it.
  Cardinal IfdOffset = 8;
  uint16_t Magic = 42;
  // A negative value means the real number of tags; 0 or more is written as it stands, while the
  // entries themselves stay unchanged.
  int CountOverride = -1;
};

// The APP1 payload: "Exif\0\0", the TIFF header and the first IFD. SHORT values sit left-justified in the
// value field, as TIFF stores them.
QByteArray ExifPayload(const TExif& e) {
  QByteArray tiff;
  // The byte order mark has to agree with the order used for the numbers after it, as a reader
  // learns the order from it.
  tiff += e.BigEndian ? "MM" : "II";
  Put16(tiff, e.Magic, e.BigEndian);
  Put32(tiff, e.IfdOffset, e.BigEndian);
  while (tiff.size() < qsizetype(e.IfdOffset)) tiff += char(0);
  // The loop above pads with zeros up to the directory, so the offset in the header is true for 8
  // and larger. A smaller offset would be written but the directory would still start at 8.
  Put16(tiff, uint16_t(e.CountOverride >= 0 ? e.CountOverride : int(e.Tags.size())), e.BigEndian);
  for (const TTag& t : e.Tags) {
    Put16(tiff, t.Tag, e.BigEndian);
    Put16(tiff, t.Type, e.BigEndian);
    Put32(tiff, 1, e.BigEndian);
    if (t.Type == 3) {
      // In big-endian order the value 6 becomes 00 06 00 00. Writing it as one 32-bit number would
      // give 00 00 00 06 and put it in the wrong half of the field.
      Put16(tiff, uint16_t(t.Value), e.BigEndian);
      Put16(tiff, 0, e.BigEndian);
    } else {
      Put32(tiff, t.Value, e.BigEndian);
    }
  }
  Put32(tiff, 0, e.BigEndian);  // no next IFD
  // The explicit length 6 keeps both zero bytes, which a plain C string would lose. Offsets in the
  // TIFF part therefore start at byte 6 of the payload.
  return QByteArray("Exif\0\0", 6) + tiff;
}

QByteArray Segment(Byte marker, const QByteArray& payload, int declaredLength = -1) {
  // A JPEG segment length counts its own two bytes but not the marker, hence payload + 2. A
  // declared length replaces just this number, so a segment can claim more or less than it holds.
  int length = declaredLength >= 0 ? declaredLength : int(payload.size()) + 2;
  QByteArray seg;
  seg += char(0xFF);
  seg += char(marker);
  // Segment lengths are stored high byte first, whatever byte order the EXIF block inside uses.
  seg += char(length >> 8);
  seg += char(length & 0xFF);
  return seg + payload;
}

// The default offset is the boundary after the APP0 segment that PlainJpeg has checked; 2 is the
// boundary right after SOI.
QByteArray Splice(QByteArray jpeg, const QByteArray& segments, int at = 20) { return jpeg.insert(at, segments); }

QByteArray JpegWithExif(const TExif& e) { return Splice(PlainJpeg(), Segment(0xE1, ExifPayload(e))); }

TExif Oriented(int orientation, bool bigEndian = true) {
  TExif e;
  e.BigEndian = bigEndian;
  // The orientation stands between two other entries in ascending tag order, so the reader has to
  // step over one entry to find it and cannot take the first or the last.
  e.Tags = {{271, 2, 0x41424300}, {274, 3, Cardinal(orientation)}, {282, 5, 0x100}};
  return e;
}

Integer OrientationOf(const QByteArray& bytes) {
  TMemoryStream s(bytes);
  s.Seek(0, TSeekOrigin::soEnd);  // the reader rewinds by itself
  return ReadJpegOrientation(s);
}

}  // namespace

TEST(JpegOrientation, SwapBytes32) {
  EXPECT_EQ(SwapBytes32(0x12345678u), 0x78563412u);
  EXPECT_EQ(SwapBytes32(0x000000FFu), 0xFF000000u);
  EXPECT_EQ(SwapBytes32(SwapBytes32(0xDEADBEEFu)), 0xDEADBEEFu);
}

// An entry is 12 bytes: tag, type, count and value. The type decides how the last four bytes are
// read, so 00 06 00 00 is 6 as a big-endian SHORT, not 0x00060000.
TEST(JpegOrientation, ReadIfdEntryConvertsTheFileOrder) {
  struct TCase {
    const char* What;
    QByteArray Bytes;
    bool BigEndian;
    TIfdEntry Expected;
  };
  const TCase cases[] = {
      {"MM short", QByteArray("\x01\x12\x00\x03\x00\x00\x00\x01\x00\x06\x00\x00", 12), true, {274, 3, 1, 6}},
      {"II short", QByteArray("\x12\x01\x03\x00\x01\x00\x00\x00\x06\x00\x00\x00", 12), false, {274, 3, 1, 6}},
      {"MM byte takes the second byte", QByteArray("\x00\x01\x00\x01\x00\x00\x00\x02\x07\x09\x00\x00", 12), true,
       {1, 1, 2, 9}},
      {"MM long", QByteArray("\x01\x1A\x00\x04\x00\x00\x00\x01\x12\x34\x56\x78", 12), true,
       {282, 4, 1, 0x12345678u}},
      {"II rational offset", QByteArray("\x1A\x01\x05\x00\x01\x00\x00\x00\x78\x56\x34\x12", 12), false,
       {282, 5, 1, 0x12345678u}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    // The bytes after the entry show that exactly 12 are consumed; in a directory, reading more
    // would misplace the next entry.
    TMemoryStream s(c.Bytes + QByteArray("tail"));
    TIfdEntry e;
    ReadIfdEntry(s, e, c.BigEndian);
    EXPECT_EQ(e.Tag, c.Expected.Tag);
    EXPECT_EQ(e.DataType, c.Expected.DataType);
    EXPECT_EQ(e.Count, c.Expected.Count);
    EXPECT_EQ(e.Value, c.Expected.Value);
    EXPECT_EQ(s.Position(), 12);
  }
  TMemoryStream shortStream(QByteArray("\x01\x12\x00\x03", 4));
  TIfdEntry e;
  EXPECT_THROW(ReadIfdEntry(shortStream, e, true), EReadError);
}

TEST(JpegOrientation, ReadsTheOrientation) {
  TExif noTag;
  noTag.Tags = {{271, 2, 0x41424300}, {282, 5, 0x100}};
  TExif atOffset16 = Oriented(5);
  // Eight zero bytes now lie between the header and the directory, so the offset must be followed
  // rather than assumed.
  atOffset16.IfdOffset = 16;
  TExif tagZeroFirst = Oriented(6);
  // An entry with 6 still follows the zero tag, yet the expected result is 1, because the search
  // ends there.
  tagZeroFirst.Tags.insert(tagZeroFirst.Tags.begin(), TTag{0, 3, 0});
  TExif countZero = Oriented(7, false);
  countZero.CountOverride = 0;  // taken as 100: the entries are still searched
  TExif longValue;
  longValue.Tags = {{274, 4, 6}};
  // A comment segment before APP1 that leaves it at an odd offset, where the two-byte scan finds it.
  QByteArray behindComment =
      Splice(PlainJpeg(), Segment(0xFE, QByteArray("abcde")) + Segment(0xE1, ExifPayload(Oriented(8))));

  struct TCase {
    const char* What;
    QByteArray Bytes;
    Integer Expected;
  };
  // Files without an EXIF block give 0, and a block without the tag gives 1. The value 9 is passed
  // on unchecked: dealing with numbers outside 1 to 8 is left to the loading side.
  const TCase cases[] = {
      {"PNG", Encode(Quadrants(8, 8), "PNG"), 0},
      {"JPEG without APP1", PlainJpeg(), 0},
      {"empty stream", QByteArray(), 0},
      {"SOI only", QByteArray("\xFF\xD8", 2), 0},
      {"ends inside the segment head", QByteArray("\xFF\xD8\xFF\xE1\x00", 5), 0},
      {"MM 6", JpegWithExif(Oriented(6)), 6},
      {"II 6", JpegWithExif(Oriented(6, false)), 6},
      {"MM 3", JpegWithExif(Oriented(3)), 3},
      {"II 8", JpegWithExif(Oriented(8, false)), 8},
      {"stored normal", JpegWithExif(Oriented(1)), 1},
      {"9 is reported as stored", JpegWithExif(Oriented(9)), 9},
      {"no orientation tag", JpegWithExif(noTag), 1},
      {"APP1 right after SOI", Splice(PlainJpeg(), Segment(0xE1, ExifPayload(Oriented(2))), 2), 2},
      {"APP1 behind a comment", behindComment, 8},
      {"first IFD at offset 16", JpegWithExif(atOffset16), 5},
      {"tag 0 ends the search", JpegWithExif(tagZeroFirst), 1},
      {"count 0", JpegWithExif(countZero), 7},
      {"LONG value", JpegWithExif(longValue), 6},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    EXPECT_EQ(OrientationOf(c.Bytes), c.Expected);
  }
}

// In these inputs the "Exif" mark can still be recognised but the directory cannot be used, so the
// answer is 1 and not 0.
TEST(JpegOrientation, MalformedOrTruncatedExifGivesOne) {
  QByteArray exif = JpegWithExif(Oriented(6));
  TExif farOffset = Oriented(6);
  TExif badMagic = Oriented(6);
  badMagic.Magic = 43;
  TExif intoHeader = Oriented(6);
  // A segment that ends before its directory, followed by bytes that read as an orientation entry: the
  // entry lies outside the EXIF block and does not count.
  QByteArray fakeEntry("\x01\x12\x00\x03\x00\x00\x00\x01\x00\x06\x00\x00", 12);
  // The 16 bytes are the mark, the TIFF header and an entry count of 3, so the directory promises
  // entries that the segment does not contain.
  QByteArray cutPayload = ExifPayload(Oriented(6)).left(6 + 8 + 2);  // header and count, no entries
  QByteArray cutShort = Splice(PlainJpeg(), Segment(0xE1, cutPayload) + fakeEntry);
  QByteArray farBytes = ExifPayload(farOffset);
  // The offset field is overwritten with 00 01 00 00, which is 65536. Setting IfdOffset instead
  // would make ExifPayload pad up to that point, and the directory would really be there.
  farBytes[6 + 4] = char(0x00), farBytes[6 + 5] = char(0x01), farBytes[6 + 6] = 0, farBytes[6 + 7] = 0;
  QByteArray intoBytes = ExifPayload(intoHeader);
  // Changes the offset from 8 to 4, which points at the offset field itself.
  intoBytes[6 + 7] = 4;

  struct TCase {
    const char* What;
    QByteArray Bytes;
  };
  // The cut lengths add up the parts: 20 bytes before the segment, 4 for marker and length, 6 for
  // the mark, 8 for the header, 2 for the count, 12 for the first entry, then 5 bytes of the
  // orientation entry. The declared length 12 covers 10 payload bytes, so just 4 of the 8 header
  // bytes belong to the block.
  const TCase cases[] = {
      {"file ends inside the directory", exif.left(20 + 4 + 6 + 8 + 2 + 12 + 5)},
      {"file ends after the segment head", exif.left(20 + 9 + 3)},
      {"IFD offset beyond the block", Splice(PlainJpeg(), Segment(0xE1, farBytes))},
      {"IFD offset into the header", Splice(PlainJpeg(), Segment(0xE1, intoBytes))},
      {"TIFF magic is not 42", JpegWithExif(badMagic)},
      {"directory runs past the segment", cutShort},
      {"declared length too short for the header", Splice(PlainJpeg(), Segment(0xE1, ExifPayload(Oriented(6)), 12))},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    EXPECT_EQ(OrientationOf(c.Bytes), 1);
  }
}

namespace {

QByteArray Filled(int size, char c) { return QByteArray(size, c); }

// A JFIF APP0 segment with a thumbnail of w x h RGB pixels after the 14-byte header.
QByteArray JfifWithThumbnail(int w, int h) {
  // With 16 x 8 pixels the payload is 14 + 384 = 398 bytes and the length 400, so the reader
  // cannot count on an 18-byte APP0 segment.
  QByteArray payload("JFIF\0\x01\x02\x00\x00\x01\x00\x01", 12);
  payload += char(w);
  payload += char(h);
  payload += Filled(w * h * 3, '\x40');
  return Segment(0xE0, payload);
}

// A JPEG whose own JFIF segment is replaced by the given segments: SOI, segments, the rest of the file.
QByteArray WithLeadingSegments(const QByteArray& segments) { return QByteArray("\xFF\xD8", 2) + segments + PlainJpeg().mid(20); }

}  // namespace

TEST(JpegOrientation, FindsTheExifBlockBehindOtherSegments) {
  const QByteArray exif = Segment(0xE1, ExifPayload(Oriented(6)));
  // The original APP0 segment without the SOI before it, for putting back at a chosen place.
  const QByteArray jfif = PlainJpeg().mid(2, 18);
  const QByteArray icc3k = Segment(0xE2, QByteArray("ICC_PROFILE\0\x01\x01", 14) + Filled(3000, '\x11'));
  // The length is 60016, above 32767, so it comes out right only when read as an unsigned 16-bit
  // number.
  const QByteArray icc60k = Segment(0xE2, QByteArray("ICC_PROFILE\0\x01\x01", 14) + Filled(60000, '\x22'));
  const QByteArray jfxx = Segment(0xE0, QByteArray("JFXX\0\x13", 6) + char(4) + char(2) + Filled(4 * 2 * 3, '\x33'));
  // Adobe's segment as image tools write it; transform 1 keeps the picture YCbCr.
  const QByteArray adobe = Segment(0xEE, QByteArray("Adobe\0\x64\x00\x00\x00\x00\x01", 12));
  // XMP also uses marker 0xE1, so the search must look at the mark inside an APP1 segment and go
  // on when it is not the EXIF one.
  const QByteArray xmp =
      Segment(0xE1, QByteArray("http://ns.adobe.com/xap/1.0/\0", 29) + "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"/>");
  // The EXIF segment declares fewer bytes than it holds; the orientation lies inside what it declares.
  QByteArray exifCut = exif;
  // The sum is 42: length field, mark, TIFF header, count and two entries. The second entry is the
  // orientation; the third lies outside although the count still says 3.
  const int declared = 2 + 6 + 8 + 2 + 2 * 12;
  exifCut[2] = char(declared >> 8);
  exifCut[3] = char(declared & 0xFF);
  // The bytes stay the same apart from the length, so 16 undeclared bytes now stand between this
  // segment and the next marker.
  exifCut = exifCut.left(2 + declared) + exif.mid(2 + declared);

  struct TCase {
    const char* What;
    QByteArray Bytes;
  };
  const TCase cases[] = {
      {"APP0 only", WithLeadingSegments(jfif + exif)},
      {"APP0 and a 3 KB ICC profile", WithLeadingSegments(jfif + icc3k + exif)},
      {"APP0 with a thumbnail", WithLeadingSegments(JfifWithThumbnail(16, 8) + exif)},
      {"APP0 and JFXX", WithLeadingSegments(jfif + jfxx + exif)},
      {"APP0 and Adobe APP14", WithLeadingSegments(jfif + adobe + exif)},
      {"XMP APP1 before the EXIF APP1", WithLeadingSegments(jfif + xmp + exif)},
      {"behind a 60 KB ICC profile", WithLeadingSegments(jfif + icc60k + exif)},
      {"fill bytes before the marker", WithLeadingSegments(jfif + QByteArray("\xFF\xFF", 2) + exif)},
      {"segment declaring less than it holds", WithLeadingSegments(jfif + exifCut)},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    EXPECT_EQ(OrientationOf(c.Bytes), 6);
    TMemoryStream s(c.Bytes);
    TBitmap bitmap;
    LoadFromStreamOriented(bitmap, s);
    EXPECT_EQ(bitmap.Image().size(), QSize(16, 32));  // upright, not sideways
  }
}

// Here the walk from segment to segment breaks off or reaches the scan before an EXIF block is
// met, so the result is 0, as for a file without one.
TEST(JpegOrientation, BrokenSegmentChainsGiveZero) {
  const QByteArray exif = Segment(0xE1, ExifPayload(Oriented(6)));
  const QByteArray jfif = PlainJpeg().mid(2, 18);
  QByteArray pastEnd = WithLeadingSegments(jfif + Segment(0xE2, Filled(100, '\x11'), 5000));
  // Keeps SOI, the JFIF segment and 50 bytes of the next, which claims 5000.
  pastEnd.truncate(2 + 18 + 50);
  struct TCase {
    const char* What;
    QByteArray Bytes;
  };
  // A length of 1 does not even cover the length field, so there is no next segment to step to,
  // although a good EXIF block follows. The late EXIF block is inserted directly behind the scan
  // marker. In the last case the sixth byte is 1 instead of 0, so the mark does not match.
  const TCase cases[] = {
      {"segment length runs past the end", pastEnd},
      {"segment length below 2", WithLeadingSegments(jfif + Segment(0xE2, QByteArray(), 1) + exif)},
      {"no marker where a segment should start", WithLeadingSegments(jfif + QByteArray("junk") + exif)},
      {"EXIF only after the scan", Splice(PlainJpeg(), exif, int(PlainJpeg().indexOf("\xFF\xDA")) + 2)},
      {"APP1 that is not EXIF", WithLeadingSegments(jfif + Segment(0xE1, QByteArray("Exif\0\x01MM", 8)))},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    EXPECT_EQ(OrientationOf(c.Bytes), 0);
  }
}

namespace {

// Samples the middle of each quadrant, away from the colour edges where JPEG blurs. The four
// colours differ by 255 in at least one channel, so a tolerance of 48 absorbs coding losses
// without mixing them up.
void ExpectQuadrants(const QImage& img, QRgb tl, QRgb tr, QRgb bl, QRgb br) {
  auto near = [&](int x, int y, QRgb want) {
    QRgb got = img.pixel(x, y);
    bool ok = std::abs(qRed(got) - qRed(want)) <= 48 && std::abs(qGreen(got) - qGreen(want)) <= 48 &&
              std::abs(qBlue(got) - qBlue(want)) <= 48;
    EXPECT_TRUE(ok) << "at " << x << "," << y << " got " << QColor(got).name().toStdString() << " want "
                    << QColor(want).name().toStdString();
  };
  int w = img.width(), h = img.height();
  near(w / 4, h / 4, tl);
  near(3 * w / 4, h / 4, tr);
  near(w / 4, 3 * h / 4, bl);
  near(3 * w / 4, 3 * h / 4, br);
}

}  // namespace

// The colours are listed as they must appear after loading. For 6 the stored bottom left corner
// moves to the top left, and the sides swap from 32 x 16 to 16 x 32, as they do for 5 to 8.
TEST(JpegOrientation, LoadUndoesTheOrientation) {
  struct TCase {
    int Orientation;
    QSize Size;
    QRgb TL, TR, BL, BR;
  };
  // The stored picture is 32 x 16 with red, green / blue, white quadrants.
  const TCase cases[] = {
      {1, {32, 16}, kTL, kTR, kBL, kBR},  // as stored
      {2, {32, 16}, kTR, kTL, kBR, kBL},  // mirrored left to right
      {3, {32, 16}, kBR, kBL, kTR, kTL},  // turned 180 degrees
      {4, {32, 16}, kBL, kBR, kTL, kTR},  // flipped top to bottom
      {5, {16, 32}, kTL, kBL, kTR, kBR},  // transposed
      {6, {16, 32}, kBL, kTL, kBR, kTR},  // turned clockwise
      {7, {16, 32}, kBR, kTR, kBL, kTL},  // transversed
      {8, {16, 32}, kTR, kBR, kTL, kBL},  // turned counter-clockwise
      {9, {32, 16}, kTL, kTR, kBL, kBR},  // unknown: as decoded
  };
  for (const TCase& c : cases) {
    for (bool bigEndian : {true, false}) {
      SCOPED_TRACE(testing::Message() << "orientation " << c.Orientation << (bigEndian ? " MM" : " II"));
      TMemoryStream s(JpegWithExif(Oriented(c.Orientation, bigEndian)));
      TBitmap bitmap;
      LoadFromStreamOriented(bitmap, s);
      ASSERT_EQ(bitmap.Image().size(), c.Size);
      ExpectQuadrants(bitmap.Image(), c.TL, c.TR, c.BL, c.BR);
      QImage img;
      // Uses the same stream without resetting it, so this overload has to find the start by
      // itself after the first load.
      LoadFromStreamOriented(img, s);
      ASSERT_EQ(img.size(), c.Size);
      ExpectQuadrants(img, c.TL, c.TR, c.BL, c.BR);
    }
  }
}

TEST(JpegOrientation, LoadWithoutOrientationLoadsAsDecoded) {
  // Twelve payload bytes are the mark and 6 of the 8 header bytes. The segment length matches the
  // cut, so the JPEG itself stays decodable.
  QByteArray truncatedExif = Splice(PlainJpeg(), Segment(0xE1, ExifPayload(Oriented(6)).left(12)));
  const QByteArray inputs[] = {Encode(Quadrants(32, 16), "PNG"), PlainJpeg(), truncatedExif};
  for (const QByteArray& bytes : inputs) {
    TMemoryStream s(bytes);
    // Starting in the middle shows that the whole stream is loaded, not just what follows the
    // current position.
    s.SetPosition(7);
    TBitmap bitmap;
    LoadFromStreamOriented(bitmap, s);
    ASSERT_EQ(bitmap.Image().size(), QSize(32, 16));
    ExpectQuadrants(bitmap.Image(), kTL, kTR, kBL, kBR);
    s.SetPosition(7);
    QImage img;
    LoadFromStreamOriented(img, s);
    ASSERT_EQ(img.size(), QSize(32, 16));
    ExpectQuadrants(img, kTL, kTR, kBL, kBR);
  }
}

TEST(JpegOrientation, UndecodableStreamRaises) {
  TMemoryStream s(QByteArray("\xFF\xD8\xFF\xE1", 4) + "definitely not a picture");
  QImage img;
  EXPECT_THROW(LoadFromStreamOriented(img, s), EBitmapLoadingFailed);
  TBitmap bitmap;
  EXPECT_THROW(LoadFromStreamOriented(bitmap, s), EBitmapLoadingFailed);
  // Undecodable with an orientation to undo: the codec's error as well.
  TMemoryStream oriented(JpegWithExif(Oriented(6)).left(200));
  // The EXIF segment ends at byte 80, so the first 200 bytes still contain orientation 6; it is
  // the picture data that is cut off.
  EXPECT_THROW(LoadFromStreamOriented(bitmap, oriented), EBitmapLoadingFailed);
}

// The picture object shows the bytes as stored; the caller that imports a photo undoes its orientation
// and hands the upright picture over, which then is what the object paints and keeps.
TEST(JpegOrientation, APictureObjectShowsAnOrientedPhotoUpright) {
  TVEKCanvas canvas(nullptr);
  canvas.SetSize(100, 200);
  auto* image = new TVEKImage(&canvas);
  TMemoryStream photo(JpegWithExif(Oriented(6)));
  image->LoadFromStream(photo, QStringLiteral("photo.jpg"));
  // Still 32 x 16: loading into the object does not apply the orientation.
  ASSERT_EQ(image->Bitmap()->Image().size(), QSize(32, 16));

  TBitmap upright;
  TMemoryStream data(image->ImageData()->Bytes());
  LoadFromStreamOriented(upright, data);
  image->ReplaceDecodedPicture(upright);

  EXPECT_EQ(image->OrgBitmapRect(), TRect(0, 0, 16, 32));
  EXPECT_EQ(image->ImageName(), QStringLiteral("photo.jpg"));
  // The kept bytes are the upright picture, still a JPEG, now without an orientation to undo.
  EXPECT_TRUE(image->ImageData()->Bytes().startsWith("\xFF\xD8"));
  TMemoryStream kept(image->ImageData()->Bytes());
  // Both 0 (no EXIF block) and 1 (stored normal) mean there is nothing to undo, so either is
  // accepted.
  EXPECT_LE(ReadJpegOrientation(kept), 1);
  // The size is checked again after a rebuild, which must not bring back the stored 32 x 16
  // picture.
  image->RebuildBitmap();
  ASSERT_EQ(image->Bitmap()->Image().size(), QSize(16, 32));

  // Painted at four times the size: turned clockwise, as the camera was held.
  image->SetBounds(0, 0, 64, 128);
  TBitmap shot(100, 200);
  shot.Clear(0x00000000);
  canvas.SetTempCanvas(&shot.Canvas());
  ASSERT_TRUE(shot.Canvas().BeginScene());
  canvas.PaintInternal();
  shot.Canvas().EndScene();
  // The bitmap is declared after the canvas and so destroyed before it; resetting the pointer
  // keeps the canvas from referring to a drawing surface that is gone.
  canvas.SetTempCanvas(nullptr);
  ExpectQuadrants(shot.Image().copy(0, 0, 64, 128), kBL, kTL, kBR, kTR);
}

// A photo file taken with the camera turned becomes a one-frame document of the upright photo.
TEST(JpegOrientation, APhotoFileBecomesAnUprightDocument) {
  const QString path = zbtest::TempDir() + QStringLiteral("/turned.JPEG");
  {
    // The inner block closes the file, which writes out buffered bytes before the reader opens it
    // by path.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(JpegWithExif(Oriented(6)));
  }
  TVEKCanvas canvas(nullptr);
  auto* reader = new TVEKReader(&canvas);
  ASSERT_TRUE(reader->LoadFromBitmap(path, QStringLiteral("MAINIMAGE")));
  auto* image = dynamic_cast<TVEKImage*>(canvas.FindComponent(QStringLiteral("MAINIMAGE")));
  ASSERT_NE(image, nullptr);
  EXPECT_FLOAT_EQ(image->Width(), 16);
  EXPECT_FLOAT_EQ(image->Height(), 32);
  EXPECT_TRUE(image->Magnetic());
  // Kept as a JPEG of the upright picture, with nothing left to turn.
  EXPECT_TRUE(image->ImageData()->Bytes().startsWith("\xFF\xD8"));
  TMemoryStream kept(image->ImageData()->Bytes());
  EXPECT_LE(ReadJpegOrientation(kept), 1);
  ExpectQuadrants(image->Bitmap()->Image(), kBL, kTL, kBR, kTR);
  ASSERT_EQ(canvas.Frames().size(), 1);
  EXPECT_EQ(image->Parent(), canvas.Frames().first());
  EXPECT_EQ(canvas.Frames().first()->Name(), QStringLiteral("Slide1"));
  // The position is minus half the upright size of 16 x 32. A size taken before turning would give
  // -16 and -8 instead.
  EXPECT_FLOAT_EQ(canvas.Frames().first()->Position().X, -8);
  EXPECT_FLOAT_EQ(canvas.Frames().first()->Position().Y, -16);
  EXPECT_EQ(canvas.Size(), TSizeF(16, 32));
  EXPECT_EQ(canvas.FrameAlign(), TVEKFrameAlign::fmGrid);
}
