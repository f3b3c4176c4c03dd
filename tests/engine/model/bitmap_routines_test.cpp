/*
 * Tests loading pictures from resources, encoding a bitmap by file extension, flipping a bitmap
 * together with its encoded bytes, and moving its corners. MakeHalves draws a picture that looks
 * different after a horizontal or a vertical flip, Encode turns it into file bytes through
 * SaveBitmapToStream, and Decode reads such bytes back for comparison. The failure tests check
 * what an exception leaves behind as well as its type.
 */
#include "engine/model/bitmap_routines.h"

#include "platform/bitmap.h"
#include "platform/exception.h"

#include <gtest/gtest.h>

namespace {

// Left half red, right half blue, top row of the left half green.
void MakeHalves(TBitmap& b) {
  b.SetSize(20, 10);
  b.Clear(TAlphaColors::Red);
  b.ClearRect(TRectF(10, 0, 20, 10), TAlphaColors::Blue);
  // Drawn last, over the red. This one row shows a vertical flip, which the red and blue halves
  // alone could not.
  b.ClearRect(TRectF(0, 0, 10, 1), TAlphaColors::Lime);
}

QByteArray Encode(const TBitmap& b, const QString& name) {
  TMemoryStream ms;
  SaveBitmapToStream(b, ms, name);
  return ms.Bytes();
}

std::unique_ptr<TBitmap> Decode(const QByteArray& bytes) {
  auto b = std::make_unique<TBitmap>();
  TMemoryStream ms(bytes);
  b->LoadFromStream(ms);
  return b;
}

}  // namespace

TEST(ResourceRoutines, HiddenObjectIconLoadsByName) {
  auto icon = LoadResourceBitmap(QStringLiteral("VEKDISPLAY_NONE"));
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->Width(), 64);
  EXPECT_EQ(icon->Height(), 64);
  EXPECT_EQ(icon->Pixel(0, 0), 0u);  // transparent around the picture
  // The same resource as above in lower case: the lookup ignores case. The stream holds the
  // undecoded PNG file and refuses writing.
  auto stream = CreateResourceStream(QStringLiteral("vekdisplay_none"));
  EXPECT_EQ(stream->ReadRemaining().left(4), QByteArray("\x89PNG"));
  EXPECT_THROW(stream->WriteBytes(QByteArray("x")), EStreamError);
}

TEST(ResourceRoutines, MissingResourceRaisesNotFound) {
  EXPECT_THROW(LoadResourceBitmap(QStringLiteral("NO_SUCH_PICTURE")), EResNotFound);
  // An empty name counts as a missing resource too.
  EXPECT_THROW(CreateResourceStream(QString()), EResNotFound);
}

TEST(SaveBitmapToStream, ExtensionChoosesTheEncoder) {
  TBitmap b;
  MakeHalves(b);
  struct Case {
    const char* name;
    QByteArray magic;
  };
  const Case cases[] = {
      {"dummy.png", QByteArray("\x89PNG")}, {"dummy.jpg", QByteArray("\xFF\xD8\xFF")},
      {"DUMMY.BMP", QByteArray("BM")},      {"x.gif", QByteArray("GIF8")},
  };
  for (const auto& c : cases) {
    // The upper-case name in the table shows that the extension is matched without regard to case.
    const QByteArray bytes = Encode(b, QString::fromLatin1(c.name));
    EXPECT_TRUE(bytes.startsWith(c.magic)) << c.name;
  }
}

TEST(SaveBitmapToStream, UnknownFormatRaisesWithTheMessage) {
  TBitmap b;
  MakeHalves(b);
  for (const char* name : {"dummy.xyz", "noextension", ""}) {
    TMemoryStream ms;
    try {
      SaveBitmapToStream(b, ms, QString::fromLatin1(name));
      ADD_FAILURE() << name;
    } catch (const EBitmapSavingFailed& e) {
      EXPECT_EQ(e.Message(), QStringLiteral("Saving bitmap failed."));
    }
    // Nothing may have been written before the failure, so the caller's stream is still empty.
    EXPECT_EQ(ms.Size(), 0) << name;
  }
}

TEST(FlipBitmapAndStream, PictureAndDataStayInStep) {
  TBitmap b;
  MakeHalves(b);
  TMemoryStream data(Encode(b, QStringLiteral("a.png")));
  data.SetPosition(data.Size());  // wherever the caller left it
  FlipBitmapAndStream(b, data, QStringLiteral("a.png"), true, true);
  auto fromData = Decode(data.Bytes());
  for (TBitmap* pic : {&b, fromData.get()}) {
    // In a picture 20 wide, x = 15 shows what was at 19 - 15 = 4, which was red, and x = 5 shows
    // the former 14, which was blue. Row 9 of 10 shows the former row 0.
    EXPECT_EQ(pic->Pixel(15, 5), TAlphaColors::Red);
    EXPECT_EQ(pic->Pixel(5, 5), TAlphaColors::Blue);
    EXPECT_EQ(pic->Pixel(15, 9), TAlphaColors::Lime);  // the top row is now the bottom one, on the right
  }
  // The stream is rewound, so a caller can read the new data at once.
  EXPECT_EQ(data.Position(), 0);
}

TEST(FlipBitmapAndStream, FailedEncodingKeepsThePictureBytes) {
  TBitmap b;
  MakeHalves(b);
  const QByteArray original = Encode(b, QStringLiteral("a.png"));
  TMemoryStream data(original);
  EXPECT_THROW(FlipBitmapAndStream(b, data, QStringLiteral("a.unknown"), true, false), EBitmapSavingFailed);
  EXPECT_EQ(data.Bytes(), original);
  EXPECT_EQ(b.Pixel(5, 5), TAlphaColors::Red);  // not mirrored either: bitmap and data still agree
  // Here the extension is fine but the old data cannot be decoded, so a different exception is
  // raised. The bytes again stay untouched.
  TMemoryStream garbage(QByteArray("not a picture"));
  EXPECT_THROW(FlipBitmapAndStream(b, garbage, QStringLiteral("a.png"), true, false), EBitmapLoadingFailed);
  EXPECT_EQ(garbage.Bytes(), QByteArray("not a picture"));
}

TEST(SkewBitmap, AllZeroLeavesTheBitmap) {
  TBitmap b;
  MakeHalves(b);
  const QImage before = b.Image().copy();
  SkewBitmap(b, {0, 0}, {0, 0}, {0, 0}, {0, 0});
  EXPECT_EQ(b.Image(), before);
  TBitmap empty;
  // A bitmap without pixels stays empty even when a corner value is not zero.
  SkewBitmap(empty, {10, 0}, {0, 0}, {0, 0}, {0, 0});
  EXPECT_TRUE(empty.IsEmpty());
}

TEST(SkewBitmap, PositiveValuesMoveCornersInwards) {
  TBitmap b(100, 100);
  b.Clear(TAlphaColors::Red);
  // Top corners in by 25 % of the width: a trapezium, transparent in the top corners.
  SkewBitmap(b, {25, 0}, {25, 0}, {0, 0}, {0, 0});
  // The left edge now runs from x = 25 at the top to 0 at the bottom, so at y = 2 it lies near
  // 24.5 and x = 5 is outside. At y = 97 it lies near 0.75, which leaves x = 2 inside.
  EXPECT_EQ(AlphaOf(b.Pixel(5, 2)), 0);
  EXPECT_EQ(AlphaOf(b.Pixel(94, 2)), 0);
  EXPECT_EQ(b.Pixel(50, 2), TAlphaColors::Red);
  EXPECT_EQ(b.Pixel(2, 97), TAlphaColors::Red);
  // Bottom-right corner up by 50 % of the height.
  TBitmap c(100, 100);
  c.Clear(TAlphaColors::Blue);
  SkewBitmap(c, {0, 0}, {0, 0}, {0, 50}, {0, 0});
  // The bottom edge rises from y = 100 on the left to 50 on the right. At x = 97 it is at 51.5, so
  // y = 90 is cut off; at x = 3 it is at 98.5 and y = 90 remains.
  EXPECT_EQ(AlphaOf(c.Pixel(97, 90)), 0);
  EXPECT_EQ(c.Pixel(3, 90), TAlphaColors::Blue);
}
