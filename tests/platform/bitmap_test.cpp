#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/exception.h"
#include "platform/gif_codec.h"

#include "support/pixel_probe.h"
#include "support/test_support.h"

#include <gif_lib.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include <cstring>
#include <functional>

using zbtest::PixelNear;

namespace {

// Four coloured quadrants, the bottom-right one transparent.
TBitmap& Quadrants(TBitmap& b) {
  b.SetSize(16, 16);
  b.Clear(TAlphaColors::Red);
  b.ClearRect(TRectF(8, 0, 16, 8), TAlphaColors::Lime);
  b.ClearRect(TRectF(0, 8, 8, 16), TAlphaColors::Blue);
  b.ClearRect(TRectF(8, 8, 16, 16), TAlphaColors::Null);
  return b;
}

struct GifReadState {
  const QByteArray* Bytes;
  int Pos = 0;
};

int ReadGifBytes(GifFileType* gif, GifByteType* out, int len) {
  auto* s = static_cast<GifReadState*>(gif->UserData);
  const int n = std::min(len, int(s->Bytes->size()) - s->Pos);
  std::memcpy(out, s->Bytes->constData() + s->Pos, size_t(n));
  s->Pos += n;
  return n;
}

// Decodes the first frame with giflib into unpremultiplied ARGB (transparent index -> 0).
struct GifFrame {
  int Width = 0, Height = 0, Colors = 0, Frames = 0;
  std::vector<TAlphaColor> Pixels;
  TAlphaColor At(int x, int y) const { return Pixels[size_t(y) * Width + x]; }
};

GifFrame DecodeWithGiflib(const QByteArray& bytes) {
  GifFrame f;
  GifReadState st{&bytes};
  int err = 0;
  GifFileType* gif = DGifOpen(&st, ReadGifBytes, &err);
  EXPECT_NE(gif, nullptr);
  if (!gif) return f;
  EXPECT_EQ(DGifSlurp(gif), GIF_OK);
  f.Frames = gif->ImageCount;
  if (gif->ImageCount > 0) {
    const SavedImage& img = gif->SavedImages[0];
    const ColorMapObject* map = img.ImageDesc.ColorMap ? img.ImageDesc.ColorMap : gif->SColorMap;
    GraphicsControlBlock gcb{};
    DGifSavedExtensionToGCB(gif, 0, &gcb);
    f.Width = img.ImageDesc.Width;
    f.Height = img.ImageDesc.Height;
    f.Colors = map->ColorCount;
    for (int i = 0; i < f.Width * f.Height; ++i) {
      const int idx = img.RasterBits[i];
      const GifColorType c = map->Colors[idx];
      f.Pixels.push_back(idx == gcb.TransparentColor ? 0 : MakeColor(c.Red, c.Green, c.Blue));
    }
  }
  DGifCloseFile(gif, &err);
  return f;
}

}  // namespace

TEST(TBitmap, PixelsAreUnpremultipliedAndOutsideReadsTransparent) {
  TBitmap b(4, 4);
  b.SetPixel(1, 1, 0x80FF0000);
  EXPECT_TRUE(PixelNear(b, 1, 1, 0x80FF0000, 1));
  EXPECT_EQ(b.Pixel(-1, 0), 0u);
  EXPECT_EQ(b.Pixel(4, 0), 0u);
  b.SetPixel(9, 9, TAlphaColors::Red);  // ignored
  EXPECT_EQ(b.Image().format(), QImage::Format_ARGB32_Premultiplied);
}

TEST(TBitmap, FlipsAndResize) {
  TBitmap b;
  Quadrants(b);
  b.FlipHorizontal();
  EXPECT_TRUE(PixelNear(b, 2, 2, TAlphaColors::Lime, 0));
  b.FlipVertical();
  EXPECT_TRUE(PixelNear(b, 2, 2, TAlphaColors::Null, 0));
  EXPECT_TRUE(PixelNear(b, 13, 13, TAlphaColors::Red, 0));
  b.Resize(32, 8);
  EXPECT_EQ(b.Width(), 32);
  EXPECT_EQ(b.Height(), 8);
  EXPECT_TRUE(PixelNear(b, 28, 1, TAlphaColors::Blue, 4));
}

TEST(TBitmap, CopyFromBitmapClipsAtBothBitmaps) {
  TBitmap src;
  Quadrants(src);
  TBitmap dst(10, 10);
  dst.Clear(TAlphaColors::White);
  // Source part (6..12, 6..12) to (7, 7): only 3 x 3 fits.
  dst.CopyFromBitmap(src, TRect(6, 6, 12, 12), 7, 7);
  EXPECT_TRUE(PixelNear(dst, 7, 7, TAlphaColors::Red, 0));     // src (6,6)
  EXPECT_TRUE(PixelNear(dst, 9, 9, TAlphaColors::Null, 0));    // src (8,8): replaced, not blended
  EXPECT_TRUE(PixelNear(dst, 6, 6, TAlphaColors::White, 0));
  // A source rectangle starting left of the source moves the destination along.
  dst.CopyFromBitmap(src, TRect(-2, 0, 2, 2), 0, 0);
  EXPECT_TRUE(PixelNear(dst, 0, 0, TAlphaColors::White, 0));
  EXPECT_TRUE(PixelNear(dst, 2, 0, TAlphaColors::Red, 0));
}

TEST(TBitmap, AssignCopiesPixelsNotSharesThem) {
  TBitmap a;
  Quadrants(a);
  TBitmap b;
  b.Assign(a);
  a.Clear(TAlphaColors::Black);
  EXPECT_TRUE(PixelNear(b, 2, 2, TAlphaColors::Red, 0));
}

TEST(TBitmapCodec, RoundTripEveryFormat) {
  struct Case {
    const char* ext;
    bool alpha;
    bool lossy;
  };
  const Case cases[] = {
      {".png", true, false}, {".jpg", false, true},  {".jpeg", false, true}, {".bmp", false, false},
      {".gif", true, false}, {".tif", true, false},  {".tiff", true, false}, {".webp", true, true},
      {".ico", true, false},
  };
  TBitmap src;
  Quadrants(src);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ext);
    TMemoryStream ms;
    TBitmapSurface surface;
    surface.Assign(src);
    TBitmapCodecSaveParams quality{95};
    ASSERT_TRUE(TBitmapCodecManager::SaveToStream(ms, surface, QString::fromLatin1(c.ext), &quality));
    ASSERT_GT(ms.Size(), 0);
    ms.SetPosition(0);
    TBitmap back;
    back.LoadFromStream(ms);
    ASSERT_EQ(back.Width(), 16);
    ASSERT_EQ(back.Height(), 16);
    const int tol = c.lossy ? 40 : 0;
    EXPECT_TRUE(PixelNear(back, 2, 2, TAlphaColors::Red, tol));
    EXPECT_TRUE(PixelNear(back, 13, 2, TAlphaColors::Lime, tol));
    EXPECT_TRUE(PixelNear(back, 2, 13, TAlphaColors::Blue, tol));
    // Formats without alpha flatten transparent pixels onto white.
    EXPECT_TRUE(PixelNear(back, 13, 13, c.alpha ? TAlphaColors::Null : TAlphaColors::White, c.alpha ? 0 : tol));
  }
}

TEST(TBitmapCodec, UnknownExtensionIsRefusedAndWritesNothing) {
  TBitmap src;
  Quadrants(src);
  TBitmapSurface surface;
  surface.Assign(src);
  TMemoryStream ms;
  EXPECT_FALSE(TBitmapCodecManager::SaveToStream(ms, surface, QStringLiteral(".xyz")));
  EXPECT_FALSE(TBitmapCodecManager::SaveToStream(ms, surface, QString()));
  EXPECT_EQ(ms.Size(), 0);
  EXPECT_FALSE(TBitmapCodecManager::IsSaveSupported(QStringLiteral("a.txt")));
  EXPECT_TRUE(TBitmapCodecManager::IsSaveSupported(QStringLiteral("dummy.JPG")));
  EXPECT_THROW(src.SaveToFile(zbtest::TempDir() + QStringLiteral("/x.xyz")), EBitmapSavingFailed);
}

TEST(TBitmapCodec, JpegQualityChangesTheSize) {
  TBitmap b(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) b.SetPixel(x, y, MakeColor(Byte(x * 4), Byte(y * 4), Byte((x * y) & 255)));
  QByteArray low, high;
  TBitmapCodecSaveParams q10{10}, q95{95};
  ASSERT_TRUE(TBitmapCodecManager::EncodeImage(b.Image(), QStringLiteral(".jpg"), low, &q10));
  ASSERT_TRUE(TBitmapCodecManager::EncodeImage(b.Image(), QStringLiteral(".jpg"), high, &q95));
  EXPECT_LT(low.size(), high.size());
}

TEST(TBitmapCodec, GarbageRaisesLoadingFailedAndKeepsThePicture) {
  TBitmap b;
  Quadrants(b);
  for (const QByteArray& bytes : {QByteArray(), QByteArray("not a picture at all"),
                                  QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)}) {
    TMemoryStream ms(bytes);
    EXPECT_THROW(b.LoadFromStream(ms), EBitmapLoadingFailed);
    EXPECT_EQ(b.Width(), 16);
  }
  EXPECT_THROW(b.LoadFromFile(zbtest::TempDir() + QStringLiteral("/missing.png")), EFOpenError);
}

TEST(TBitmapCodec, SaveToFileIsAtomicAndReadsBack) {
  const QString path = zbtest::TempDir() + QStringLiteral("/pic.png");
  TBitmap b;
  Quadrants(b);
  b.SaveToFile(path);
  const QByteArray before = zbtest::ReadFileBytes(path);
  EXPECT_THROW(b.SaveToFile(path + QStringLiteral(".nope")), EBitmapSavingFailed);
  EXPECT_EQ(zbtest::ReadFileBytes(path), before);
  TBitmap back;
  back.LoadFromFile(path);
  EXPECT_TRUE(PixelNear(back, 13, 2, TAlphaColors::Lime, 0));
}

TEST(TBitmapCodec, ReaderAllowsLargeScreenshotsButNotForgedSizes) {
  // Qt refuses pictures above 256 MiB by default; an 8K x 9K screenshot is 288 MiB decoded.
  TBitmapCodecManager::EnsureReaderLimits();
  EXPECT_GE(QImageReader::allocationLimit(), 1024);
  // A PNG header claiming 100000 x 100000 pixels (40 GB) is refused, not allocated.
  QByteArray ihdr("IHDR", 4);
  for (uint32_t v : {100000u, 100000u}) {
    for (int shift = 24; shift >= 0; shift -= 8) ihdr.append(char((v >> shift) & 0xFF));
  }
  ihdr.append(QByteArray("\x08\x06\x00\x00\x00", 5));
  const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(ihdr.constData()), uInt(ihdr.size()));
  QByteArray png("\x89PNG\r\n\x1a\n\x00\x00\x00\x0d", 12);
  png.append(ihdr);
  for (int shift = 24; shift >= 0; shift -= 8) png.append(char((crc >> shift) & 0xFF));
  TBitmap b;
  TMemoryStream ms(png);
  EXPECT_THROW(b.LoadFromStream(ms), EBitmapLoadingFailed);
  EXPECT_TRUE(b.IsEmpty());
}

TEST(TCanvas, BitmapBrushWrapModes) {
  TBitmap pic(10, 10);
  pic.Clear(TAlphaColors::Red);
  pic.ClearRect(TRectF(0, 0, 5, 10), TAlphaColors::Blue);  // left half blue
  struct Case {
    TWrapMode mode;
    TAlphaColor at30, at70;  // on the middle row of a 100 x 100 fill
  };
  const Case cases[] = {
      {TWrapMode::TileStretch, TAlphaColors::Blue, TAlphaColors::Red},
      {TWrapMode::Tile, TAlphaColors::Blue, TAlphaColors::Red},         // x 32 lies 2 into its tile, x 77 lies 7 into its
      {TWrapMode::TileOriginal, TAlphaColors::White, TAlphaColors::White},  // once, at its size
  };
  for (const auto& c : cases) {
    TBitmap out(100, 100);
    out.Clear(TAlphaColors::White);
    TCanvas& cv = out.Canvas();
    ASSERT_TRUE(cv.BeginScene());
    cv.Fill().SetKind(TBrushKind::Bitmap);
    cv.Fill().Bitmap().SetBitmap(pic);
    cv.Fill().Bitmap().SetWrapMode(c.mode);
    cv.FillRect(TRectF(0, 0, 100, 100), 1);
    cv.EndScene();
    EXPECT_TRUE(PixelNear(out, 32, 50, c.at30, 12)) << int(c.mode);
    EXPECT_TRUE(PixelNear(out, 77, 50, c.at70, 12)) << int(c.mode);
    EXPECT_TRUE(PixelNear(out, 2, 2, TAlphaColors::Blue, 12)) << int(c.mode);
  }
}

namespace {

void PutBE32(QByteArray& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.append(char(v >> shift));
}

void PutLE16(QByteArray& out, uint32_t v) {
  out.append(char(v));
  out.append(char(v >> 8));
}

void PngChunk(QByteArray& out, const char* type, const QByteArray& data) {
  PutBE32(out, uint32_t(data.size()));
  const QByteArray body = QByteArray(type, 4) + data;
  out += body;
  PutBE32(out, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size()))));
}

// Headers declaring a picture of size x size pixels over a few bytes of data.
QByteArray TinyPng(uint32_t size) {
  QByteArray png("\x89PNG\r\n\x1a\n", 8), ihdr;
  PutBE32(ihdr, size);
  PutBE32(ihdr, size);
  ihdr.append("\x08\x06\x00\x00\x00", 5);
  PngChunk(png, "IHDR", ihdr);
  // Full rows of transparent pixels for a small picture, one byte for a huge one.
  const QByteArray rows(size <= 64 ? qsizetype(size) * (1 + 4 * qsizetype(size)) : 1, '\0');
  QByteArray idat(qsizetype(compressBound(uLong(rows.size()))), '\0');
  uLongf idatSize = uLongf(idat.size());
  compress(reinterpret_cast<Bytef*>(idat.data()), &idatSize, reinterpret_cast<const Bytef*>(rows.constData()),
           uLong(rows.size()));
  idat.truncate(qsizetype(idatSize));
  PngChunk(png, "IDAT", idat);
  PngChunk(png, "IEND", QByteArray());
  return png;
}

QByteArray TinyJpeg(uint32_t size) {
  QByteArray j = QByteArray::fromHex("ffd8ffdb004300") + QByteArray(64, '\x01');
  j += QByteArray::fromHex("ffc0000b08");
  PutBE32(j, (size << 16) | size);
  j += QByteArray::fromHex("01011100");
  j += QByteArray::fromHex("ffc40014000100000000000000000000000000000000");
  j += QByteArray::fromHex("ffc40014100100000000000000000000000000000000");
  j += QByteArray::fromHex("ffda0008010100003f00") + QByteArray(32, '\0') + QByteArray::fromHex("ffd9");
  return j;
}

QByteArray TinyGif(uint32_t size) {
  QByteArray g("GIF89a");
  PutLE16(g, size);
  PutLE16(g, size);
  g += QByteArray::fromHex("800000000000ffffff2c00000000");
  PutLE16(g, size);
  PutLE16(g, size);
  g += QByteArray::fromHex("0002024401003b");
  return g;
}

QByteArray TinyXbm(uint32_t size) {
  return QStringLiteral("#define x_width %1\n#define x_height %1\nstatic char x_bits[] = {0x00,0x00};\n")
      .arg(size)
      .toLatin1();
}

QByteArray TinySvg(uint32_t size) {
  return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%1\"><rect width=\"9\" "
                        "height=\"9\"/></svg>")
      .arg(size)
      .toLatin1();
}

}  // namespace

TEST(TBitmapCodec, TinyFilesDeclaringHugePicturesAreRefused) {
  // Past Qt's allocation limit (60000 x 60000) the reader refuses; below it some decoders would fill a
  // picture of 1.5 GB from a hundred bytes (a truncated JPEG, an XBM header, an SVG's size).
  struct Case {
    const char* name;
    std::function<QByteArray(uint32_t)> make;
    uint32_t size;
  };
  const Case cases[] = {
      {"png", TinyPng, 60000}, {"gif", TinyGif, 60000}, {"jpeg", TinyJpeg, 60000}, {"png", TinyPng, 20000},
      {"jpeg", TinyJpeg, 20000}, {"xbm", TinyXbm, 20000}, {"svg", TinySvg, 20000}, {"gif", TinyGif, 20000},
  };
  for (const Case& c : cases) {
    TBitmap b;
    Quadrants(b);
    TMemoryStream ms(c.make(c.size));
    EXPECT_THROW(b.LoadFromStream(ms), EBitmapLoadingFailed) << c.name << " " << c.size;
    EXPECT_EQ(b.Width(), 16) << c.name;
  }
  // The same headers at an honest size decode.
  for (const Case& c : cases) {
    TBitmap b;
    TMemoryStream ms(c.make(40));
    EXPECT_NO_THROW(b.LoadFromStream(ms)) << c.name;
    EXPECT_EQ(b.Width(), 40) << c.name;
  }
}

TEST(TBitmapCodec, ASmallFileDecodesToAFewMegabytesAtMostAndIsToldWhy) {
  // A JPEG of a few hundred bytes that declares 65282 x 255: 63.5 MiB of pixels, seconds to fill.
  QByteArray jpeg = TinyJpeg(40);
  const qsizetype sof = jpeg.indexOf(QByteArray::fromHex("ffc0000b08"));
  ASSERT_GT(sof, 0);
  jpeg[sof + 5] = char(0);
  jpeg[sof + 6] = char(255);
  jpeg[sof + 7] = char(65282 >> 8);
  jpeg[sof + 8] = char(65282 & 0xFF);
  ASSERT_LT(jpeg.size(), 1000);
  TBitmap b;
  TMemoryStream ms(jpeg);
  try {
    b.LoadFromStream(ms);
    ADD_FAILURE() << "decoded";
  } catch (const EBitmapLoadingFailed& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Loading bitmap failed. The data is too short for a picture of 65282 x 255: "
                                          "%1 bytes may hold at most 4194304 pixels.")
                               .arg(jpeg.size()));
  }
  EXPECT_TRUE(b.IsEmpty());
  // 2048 x 2048 needs no more than its header either.
  TMemoryStream fits(TinyJpeg(2048));
  EXPECT_NO_THROW(b.LoadFromStream(fits));
  EXPECT_EQ(b.Width(), 2048);
}

namespace {

constexpr uint32_t kForged = 0x7FFFFFF0;  // about 2 GB

void PatchLE32(QByteArray& b, qsizetype at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = char(v >> (8 * i));
}

QByteArray Encoded(const char* format) {
  TBitmap b;
  Quadrants(b);
  QByteArray out;
  EXPECT_TRUE(TBitmapCodecManager::EncodeImage(b.Image(), QString::fromLatin1(format), out)) << format;
  return out;
}

// The signature, the header chunk and the head of a chunk that declares about 2 GB: 41 bytes for PNG.
QByteArray ForgedChunk(const char* signature, const char* headerType, const QByteArray& header, const char* type) {
  QByteArray out(signature, 8);
  PngChunk(out, headerType, header);
  PutBE32(out, kForged);
  out += QByteArray(type, 4);
  return out;
}

QByteArray PngHeader() {
  QByteArray ihdr;
  PutBE32(ihdr, 16);
  PutBE32(ihdr, 16);
  ihdr.append("\x08\x06\x00\x00\x00", 5);
  return ihdr;
}

// A TIFF entry of the given tag in the first directory of a little-endian TIFF: its offset.
qsizetype TiffEntry(const QByteArray& tiff, uint16_t tag) {
  auto le16 = [&](qsizetype at) { return uint16_t(uchar(tiff[at]) | (uchar(tiff[at + 1]) << 8)); };
  auto le32 = [&](qsizetype at) { return uint32_t(le16(at) | (uint32_t(le16(at + 2)) << 16)); };
  EXPECT_TRUE(tiff.startsWith("II"));
  const qsizetype ifd = qsizetype(le32(4));
  for (int i = 0; i < le16(ifd); ++i)
    if (le16(ifd + 2 + 12 * i) == tag) return ifd + 2 + 12 * i;
  ADD_FAILURE() << "no tag " << tag;
  return 0;
}

}  // namespace

TEST(TBitmapCodec, ChunksDeclaringMoreThanTheFileHasAreRefused) {
  // The decoders would allocate the declared length before reading it.
  for (const char* type : {"tEXt", "zTXt", "iTXt", "sPLT", "iCCP", "IDAT"}) {
    SCOPED_TRACE(type);
    const QByteArray png = ForgedChunk("\x89PNG\r\n\x1a\n", "IHDR", PngHeader(), type);
    EXPECT_EQ(png.size(), 41);
    try {
      TBitmapCodecManager::DecodeImage(png);
      ADD_FAILURE() << "decoded";
    } catch (const EBitmapLoadingFailed& e) {
      EXPECT_TRUE(e.Message().contains(QLatin1String(type))) << e.Message().toStdString();
    }
  }
  QByteArray mhdr;
  for (uint32_t v : {16u, 16u, 1u, 1u, 1u, 0u, 0u}) PutBE32(mhdr, v);
  EXPECT_THROW(TBitmapCodecManager::DecodeImage(ForgedChunk("\x8aMNG\r\n\x1a\n", "MHDR", mhdr, "tEXt")),
               EBitmapLoadingFailed);
  // A chunk cut short by the end of the file, and a sound file with bytes after its end.
  const QByteArray png = Encoded("png");
  EXPECT_THROW(TBitmapCodecManager::DecodeImage(png.left(png.size() - 20)), EBitmapLoadingFailed);
  EXPECT_EQ(TBitmapCodecManager::DecodeImage(png + QByteArray(7, 'x')).width(), 16);
}

TEST(TBitmapCodec, ForgedLengthsInOtherFormatsAreRefusedOrIgnored) {
  // Each format's length or offset fields forged to about 2 GB over a small file: the decoder refuses the
  // file or decodes what is there, and allocates nothing of that size (checked with an allocation limit
  // when the decoders changed).
  struct Case {
    const char* What;
    QByteArray Bytes;
  };
  std::vector<Case> cases;
  {
    QByteArray jpeg = Encoded("jpg");
    cases.push_back({"jpeg comment running past the end", jpeg.left(2) + QByteArray::fromHex("fffeffff") + "comment"});
    cases.push_back({"jpeg APP2 running past the end", jpeg.left(2) + QByteArray::fromHex("ffe2ffff") + "ICC_PROFILE"});
  }
  {
    const QByteArray bmp = Encoded("bmp");
    for (qsizetype at : {2, 10, 34, 46}) {  // file size, pixel offset, image size, colours used
      QByteArray b = bmp;
      PatchLE32(b, at, kForged);
      cases.push_back({at == 2 ? "bmp file size" : at == 10 ? "bmp pixel offset" : at == 34 ? "bmp image size" : "bmp colours", b});
    }
  }
  {
    const QByteArray ico = Encoded("ico");
    for (qsizetype at : {6 + 8, 6 + 12}) {  // bytes in the resource, its offset
      QByteArray b = ico;
      PatchLE32(b, at, kForged);
      cases.push_back({at == 14 ? "ico resource size" : "ico resource offset", b});
    }
  }
  {
    const QByteArray tiff = Encoded("tif");
    for (uint16_t tag : {273, 279}) {  // strip offsets, strip byte counts
      QByteArray b = tiff;
      const qsizetype entry = TiffEntry(tiff, tag);
      PatchLE32(b, entry + 4, 1);  // one strip, its value in the entry
      PatchLE32(b, entry + 8, kForged);
      cases.push_back({tag == 273 ? "tiff strip offset" : "tiff strip byte count", b});
    }
    QByteArray b = tiff;
    PatchLE32(b, TiffEntry(tiff, 279) + 4, kForged / 4);  // a value list of 2 GB
    cases.push_back({"tiff value count", b});
  }
  {
    const QByteArray webp = Encoded("webp");
    for (qsizetype at : {4, 16}) {  // RIFF size, first chunk size
      QByteArray b = webp;
      PatchLE32(b, at, kForged);
      cases.push_back({at == 4 ? "webp RIFF size" : "webp chunk size", b});
    }
  }
  {
    QByteArray icns("icns");
    PutBE32(icns, kForged);
    icns += "ic07";
    PutBE32(icns, kForged);
    icns += QByteArray("\x89PNG\r\n\x1a\n", 8);
    cases.push_back({"icns block sizes", icns});
  }
  {
    // A colour-mapped TGA with the longest identifier and colour map, and no data for either.
    QByteArray tga = QByteArray::fromHex("ff0101000000ff18000000001000100008");
    tga += char(0);
    cases.push_back({"tga identifier and colour map", tga});
  }
  {
    QByteArray gif = Encoded("gif");
    cases.push_back({"gif data block cut short", gif.left(gif.size() - 4) + QByteArray::fromHex("ff0102")});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    TBitmap b;
    Quadrants(b);
    TMemoryStream ms(c.Bytes);
    try {
      b.LoadFromStream(ms);
      EXPECT_LE(b.Width(), 16);
      EXPECT_LE(b.Height(), 16);
    } catch (const EBitmapLoadingFailed&) {
      EXPECT_EQ(b.Width(), 16);
    }
  }
}

TEST(TBitmapCodec, LargeBlankPicturesStillLoad) {
  // A blank one-bit picture compresses as far as any real one: 4200 x 4200 is 67 MiB decoded, a few
  // KiB encoded.
  QImage mono(4200, 4200, QImage::Format_Mono);
  mono.fill(0);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  ASSERT_TRUE(mono.save(&buffer, "png", 0));  // quality 0 is the strongest compression
  ASSERT_LT(png.size(), 8 * 1024);
  TBitmap b;
  TMemoryStream ms(png);
  b.LoadFromStream(ms);
  EXPECT_EQ(b.Width(), 4200);
  EXPECT_EQ(b.Height(), 4200);
}

TEST(TGifEncoder, FewColoursKeepAnExactPalette) {
  TBitmap b;
  Quadrants(b);
  QByteArray gif;
  ASSERT_TRUE(EncodeGif(b.Image(), gif));
  const GifFrame f = DecodeWithGiflib(gif);
  ASSERT_EQ(f.Width, 16);
  EXPECT_EQ(f.Colors, 4);
  EXPECT_EQ(f.At(2, 2), TAlphaColors::Red);
  EXPECT_EQ(f.At(13, 2), TAlphaColors::Lime);
  EXPECT_EQ(f.At(2, 13), TAlphaColors::Blue);
  EXPECT_EQ(f.At(13, 13), 0u);
}

TEST(TGifEncoder, ExactlyTwoHundredFiftySixColoursStayExact) {
  TBitmap b(16, 16);
  for (int i = 0; i < 256; ++i) b.SetPixel(i % 16, i / 16, MakeColor(Byte(i), Byte(255 - i), Byte(i * 7)));
  QByteArray gif;
  ASSERT_TRUE(EncodeGif(b.Image(), gif));
  const GifFrame f = DecodeWithGiflib(gif);
  for (int i = 0; i < 256; ++i) ASSERT_EQ(f.At(i % 16, i / 16), MakeColor(Byte(i), Byte(255 - i), Byte(i * 7))) << i;
}

TEST(TGifEncoder, RichPicturesAreQuantizedWithoutDithering) {
  // A smooth horizontal ramp of 512 colours: without dithering every column is one colour, and the
  // colour never decreases from left to right.
  TBitmap b(512, 8);
  for (int x = 0; x < 512; ++x)
    for (int y = 0; y < 8; ++y) b.SetPixel(x, y, MakeColor(Byte(x / 2), Byte(255 - x / 2), Byte(x % 256)));
  QByteArray gif;
  ASSERT_TRUE(EncodeGif(b.Image(), gif));
  const GifFrame f = DecodeWithGiflib(gif);
  ASSERT_EQ(f.Width, 512);
  EXPECT_LE(f.Colors, 256);
  for (int x = 0; x < 512; ++x)
    for (int y = 1; y < 8; ++y) ASSERT_EQ(f.At(x, y), f.At(x, 0)) << x;
  for (int x = 0; x < 512; x += 37) {
    const TAlphaColor want = b.Pixel(x, 0), got = f.At(x, 0);
    EXPECT_LE(std::abs(RedOf(want) - RedOf(got)), 24) << x;
    EXPECT_LE(std::abs(GreenOf(want) - GreenOf(got)), 24) << x;
  }
}

TEST(TGifEncoder, AnimatedFramesLoop) {
  TGifEncoder enc(0);
  TBitmap a(8, 8), b(8, 8), wrong(4, 4);
  a.Clear(TAlphaColors::Red);
  b.Clear(TAlphaColors::Blue);
  enc.AddFrame(a.Image(), 10);
  enc.AddFrame(b.Image(), 20);
  QByteArray out;
  ASSERT_TRUE(enc.Encode(out));
  EXPECT_EQ(DecodeWithGiflib(out).Frames, 2);
  EXPECT_TRUE(out.contains("NETSCAPE2.0"));
  enc.AddFrame(wrong.Image());
  QByteArray untouched("x");
  EXPECT_FALSE(enc.Encode(untouched));
  EXPECT_EQ(untouched, QByteArray("x"));
}

TEST(TBitmapSurface, QuarterTurnsAreClockwise) {
  TBitmap b(2, 1);
  b.SetPixel(0, 0, TAlphaColors::Red);
  b.SetPixel(1, 0, TAlphaColors::Blue);
  TBitmapSurface s;
  s.Assign(b);
  s.Rotate90();
  ASSERT_EQ(s.Width(), 1);
  EXPECT_EQ(s.Pixel(0, 0), TAlphaColors::Red);
  EXPECT_EQ(s.Pixel(0, 1), TAlphaColors::Blue);
  s.Rotate180();
  EXPECT_EQ(s.Pixel(0, 0), TAlphaColors::Blue);
  s.Mirror();  // one column: unchanged
  s.Flip();
  EXPECT_EQ(s.Pixel(0, 0), TAlphaColors::Red);
}

TEST(TGifWriter, StreamsFramesAndFailsOnceTheDeviceOrAFrameFails) {
  TBitmap red(8, 8), wrong(4, 4);
  red.Clear(TAlphaColors::Red);
  {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    TGifWriter gif;
    ASSERT_TRUE(gif.Open(buffer, 8, 8, 0));
    ASSERT_TRUE(gif.AddFrame(red.Image(), 10));
    const qsizetype afterOne = bytes.size();
    EXPECT_GT(afterOne, 20);  // the frame went out when it was added
    EXPECT_FALSE(gif.AddFrame(wrong.Image(), 10));
    EXPECT_FALSE(gif.AddFrame(red.Image(), 10));  // a failed writer stays failed
    EXPECT_FALSE(gif.Close());
  }
  {
    // A device that takes no bytes.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    TGifWriter gif;
    EXPECT_FALSE(gif.Open(buffer, 8, 8, 0));
    EXPECT_FALSE(gif.AddFrame(red.Image(), 10));
  }
  {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    TGifWriter gif;
    EXPECT_FALSE(gif.Open(buffer, 0, 8, 0));
    EXPECT_FALSE(gif.Open(buffer, 65536, 8, 0));
  }
}

// Of the forms of one frame, the one that encodes smallest goes into the file, and the file shows it.
TEST(TGifWriter, SmallestForm_Should_BeTheOneWritten) {
  QImage noisy(64, 64, QImage::Format_ARGB32), flat(64, 64, QImage::Format_ARGB32);
  flat.fill(0xFF3050D0);
  unsigned seed = 7;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      seed = seed * 1103515245u + 12345u;
      noisy.setPixel(x, y, 0xFF000000u | ((seed >> 8) & 0x3F3F3F));
    }
  // The same half square over the noisy frame: made transparent around it, or kept as it was.
  QImage around = noisy.copy(0, 0, 32, 32), kept = noisy.copy(0, 0, 32, 32);
  around.fill(0);
  for (int y = 8; y < 24; ++y)
    for (int x = 8; x < 24; ++x) around.setPixel(x, y, 0xFFFFE000), kept.setPixel(x, y, 0xFFFFE000);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  TGifWriter gif;
  ASSERT_TRUE(gif.Open(buffer, 64, 64, 0));
  EXPECT_EQ(gif.AddSmallestFrame({{noisy, 0, 0, {}}, {flat, 0, 0, {}}}, 10, TGifWriter::TDisposal::Unspecified), 1);
  EXPECT_EQ(gif.AddSmallestFrame({{kept, 0, 0, {}}, {around, 0, 0, {}}}, 10, TGifWriter::TDisposal::Unspecified), 1);
  EXPECT_EQ(gif.AddSmallestFrame({}, 10, TGifWriter::TDisposal::Unspecified), -1);
  EXPECT_TRUE(gif.Close());  // no form is no frame

  QBuffer in(&bytes);
  in.open(QIODevice::ReadOnly);
  QImageReader reader(&in, "gif");
  QImage first = reader.read(), second = reader.read();
  ASSERT_FALSE(second.isNull()) << reader.errorString().toStdString();
  first = first.convertToFormat(QImage::Format_ARGB32);
  second = second.convertToFormat(QImage::Format_ARGB32);
  EXPECT_EQ(first.pixel(40, 40), 0xFF3050D0u);
  EXPECT_EQ(second.pixel(10, 10), 0xFFFFE000u);
  EXPECT_EQ(second.pixel(2, 2), 0xFF3050D0u);  // the frame before shows through
  EXPECT_EQ(gif.FrameCount(), 2);
}

// Large frames whose string table fills many times over decode to the pixels they were made of, whichever
// way the writer compressed them.
TEST(TGifWriter, LargeFrames_Should_DecodeToTheirPixels) {
  QImage repeating(700, 500, QImage::Format_ARGB32), noisy(700, 500, QImage::Format_ARGB32);
  unsigned seed = 11;
  for (int y = 0; y < 500; ++y)
    for (int x = 0; x < 700; ++x) {
      seed = seed * 1103515245u + 12345u;
      // Tiles that repeat, then a band of noise that fills the table with strings it never sees again;
      // fewer than 256 colours in all, so that the pixels are kept exactly.
      repeating.setPixel(x, y, 0xFF000000u | (((x / 7 + y / 5) % 40) * 0x050301u));
      noisy.setPixel(x, y, y > 200 && y < 300 ? 0xFF000000u | (((seed >> 8) % 200) * 0x010101u) : repeating.pixel(x, y));
    }
  for (const QImage& image : {repeating, noisy}) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    TGifWriter gif;
    ASSERT_TRUE(gif.Open(buffer, 700, 500, -1));
    ASSERT_TRUE(gif.AddFrame(image, 10));
    ASSERT_TRUE(gif.Close());
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    QImageReader reader(&in, "gif");
    const QImage read = reader.read().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(read.size(), image.size()) << reader.errorString().toStdString();
    int wrong = 0;
    for (int y = 0; y < 500; ++y)
      for (int x = 0; x < 700; ++x) wrong += read.pixel(x, y) != image.pixel(x, y);
    EXPECT_EQ(wrong, 0);
  }
}
