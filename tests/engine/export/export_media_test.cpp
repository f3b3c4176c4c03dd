/*
 * Checks how the exporter names, collects and writes the pictures and media of a page. A name is
 * first made fit for a file, then registered together with its content, and the caller gets back
 * the name or blob reference to use; a later write call puts what was registered into a folder, a
 * stream list or one script. Registrations pile up in an exporter, so tests that need a clean
 * start create another one on the same canvas. Failures are checked through the return value and
 * the exporter's notifications, and through what is left in the folder. The free functions for
 * names, URLs, MIME types, data URIs and content comparison are tested by themselves.
 */
#include "engine/export/export_media.h"

#include "engine/export/exporter.h"
#include "engine/model/canvas.h"
#include "engine/model/frame.h"
#include "engine/model/image.h"
#include "platform/bitmap.h"
#include "platform/path_data.h"
#include "platform/stream.h"
#include "platform/string_list.h"
#include "support/failing_stream.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>

#include <memory>

namespace {

// The packaging's switches, which tests set by hand.
class TTestExporter : public TVEKExporter {
 public:
  using TVEKExporter::TVEKExporter;
  using TVEKExporter::SetConvertPNGtoJPEG;
  using TVEKExporter::SetExportSingleFile;
  using TVEKExporter::SetOutputFolder;
};

std::unique_ptr<TBitmap> Bitmap(int w, int h, TAlphaColor colour) {
  auto b = std::make_unique<TBitmap>(w, h);
  b->Clear(colour);
  return b;
}

std::unique_ptr<TExportImageSource> OwnedBitmap(int w, int h, TAlphaColor colour) {
  return TExportImageSource::Owned(Bitmap(w, h, colour));
}

// Gives real file bytes of a one-colour picture for tests that need something decodable. A failed
// encoding is reported by the EXPECT, but the helper still returns, so the calling test runs on
// with whatever bytes there are.
QByteArray Encoded(int w, int h, const char* extension, QColor colour = Qt::red) {
  QImage image(w, h, QImage::Format_ARGB32);
  image.fill(colour);
  QByteArray bytes;
  EXPECT_TRUE(TBitmapCodecManager::EncodeImage(image, QString::fromLatin1(extension), bytes)) << extension;
  return bytes;
}

std::unique_ptr<TExportImageSource> OwnedStream(const QByteArray& bytes) {
  return TExportImageSource::Owned(std::make_unique<TMemoryStream>(bytes));
}

// Bytes that can't be decoded leave the image null, with size 0 x 0, so a comparison with the
// expected size fails cleanly.
QSize DecodedSize(const QByteArray& bytes) {
  QImage image;
  image.loadFromData(bytes);
  return image.size();
}

// Sorted by name with case taken into account, so capitals come first: Photo.PNG stands before
// camera.jpg in the expected lists.
QStringList FilesIn(const QString& folder) { return QDir(folder).entryList(QDir::Files, QDir::Name); }

// A fresh folder of its own below the test program's temporary folder.
QString NewFolder(const QString& name) {
  const QString path = zbtest::TempDir() + QLatin1Char('/') + name;
  // Files left by an earlier run would show up in FilesIn or pass for freshly written ones, so the
  // folder is emptied first.
  QDir(path).removeRecursively();
  QDir().mkpath(path);
  return path;
}

class TExportMediaFixture : public testing::Test {
 protected:
  TExportMediaFixture() {
    Canvas->SetSize(800, 600);
    // With this setting the size test expects bitmaps to shrink to at most 1600 pixels in width
    // and 1200 in height; 0 turns the limit off.
    Canvas->Config()->MaxImageSize = 2;
  }

  // Created on first use and then kept, so repeated calls within a test see the same registered
  // pictures, media and notifications.
  TTestExporter& Exporter() {
    if (!FExporter) FExporter = std::make_unique<TTestExporter>(Canvas.get());
    return *FExporter;
  }

  // The written streams by the name below the folder.
  const TMemoryStream* Stream(const TExportStreamList& list, const QString& name) {
    // The prefix matches the folder name "out" that the tests pass along with a stream list. The
    // returned stream still belongs to the list and must not be used after it; an unknown name
    // gives null.
    for (const TExportStream& s : list)
      if (s.Name == QStringLiteral("out/") + name) return s.Stream.get();
    return nullptr;
  }

  // Declared before FExporter, so the exporter is destroyed while its canvas still exists.
  std::unique_ptr<TVEKCanvas> Canvas = std::make_unique<TVEKCanvas>(nullptr);
  std::unique_ptr<TTestExporter> FExporter;
};

}  // namespace

// ---- Names ----

TEST(SafeFileName, EncodesWhatCouldLeaveTheFolderOrConfuseIt) {
  struct Case {
    const char* name;
    const char* expected;
  };
  // A character that is not kept becomes the four hex digits of its code, with no mark around
  // them: a space turns into 0020. A dot is encoded at the start of the name, or throughout if the
  // name is nothing but dots, so "../../etc/passwd" keeps its second dot but loses its first dot
  // and its slashes.
  const Case cases[] = {
      {"photo.png", "photo.png"},
      {"my photo \xC3\xA9.png", "my0020photo002000E9.png"},
      {"Tab\there.png", "Tab0009here.png"},
      {"a{b}~.png", "a007Bb007D007E.png"},        // above "z"
      {"../../etc/passwd", "002E.002F..002Fetc002Fpasswd"},
      {"..\\..\\x.png", "002E.005C..005Cx.png"},
      {".hidden.png", "002Ehidden.png"},
      {"c:x*y?.png", "c003Ax002Ay003F.png"},
      {"a\"<b>|.png", "a0022003Cb003E007C.png"},
      {"name.p/n:g", "name.p002Fn003Ag"},          // in the extension too
      {".", "002E"},
      {"..", "002E002E"},
      {"...", "002E002E002E"},
      {".png", "002Epng"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(SafeFileName(QString::fromUtf8(c.name)), QString::fromUtf8(c.expected)) << c.name;
}

TEST(RelativeFileUrl, PercentEncodesTheNameBelowTheOutputFolder) {
  struct Case {
    const char* folder;
    const char* file;
    const char* expected;
  };
  // The result starts with "./" and has forward slashes even for a path with backslashes.
  // Characters outside ASCII are encoded by their UTF-8 bytes, so one accented letter gives two
  // groups, %C3%A9. The characters ~ _ - and the dot stay as they are.
  const Case cases[] = {
      {"/out", "/out/page/my song.mp3", "./page/my%20song.mp3"},
      {"/out", "/out/page/a+b\xC3\xA9~_-.mp3", "./page/a%2Bb%C3%A9~_-.mp3"},
      {"C:\\out", "C:\\out\\page\\clip.mp4", "./page/clip.mp4"},
      {"/out", "/out/top.png", "./top.png"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RelativeFileUrl(QString::fromUtf8(c.folder), QString::fromUtf8(c.file)), QString::fromUtf8(c.expected))
        << c.file;
}

// The member function takes its base from SetOutputFolder instead of a parameter; the encoding is
// the same as in the free function.
TEST_F(TExportMediaFixture, RelativeFileUrl_Should_StartAtTheExportersOutputFolder) {
  Exporter().SetOutputFolder(QStringLiteral("/work/site"));
  EXPECT_EQ(Exporter().RelativeFileUrl(QStringLiteral("/work/site/page/my song.mp3")),
            QStringLiteral("./page/my%20song.mp3"));
}

TEST(MimeTypeOfExtension, KnowsMediaPicturesIconsAndJsonInAnyCase) {
  struct Case {
    const char* name;
    const char* expected;
  };
  // The extension must belong to the last path part: in "dir.mp3/file" the dot is in the folder's
  // name, so the result is empty, and a backslash separates parts just as a slash does. Unknown or
  // absent extensions give an empty string too.
  const Case cases[] = {
      {"clip.MOV", "video/quicktime"}, {"song.mp3", "audio/mpeg"},      {"a.OGG", "audio/ogg"},
      {"a.m4a", "audio/m4a"},          {"v.mp4", "video/mp4"},           {"v.mpe", "video/mpeg"},
      {"v.mpg", "video/mpeg"},         {"v.qt", "video/quicktime"},      {"v.webm", "video/webm"},
      {"v.avi", "video/x-msvideo"},    {"p.png", "image/png"},           {"p.JPEG", "image/jpeg"},
      {"p.gif", "image/gif"},          {"p.svg", "image/svg+xml"},       {"f.ico", "image/vnd.microsoft.icon"},
      {"d.json", "application/json"},  {"notes.txt", ""},                {"noextension", ""},
      {"dir.mp3/file", ""},            {"C:\\dir.mp3\\file", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MimeTypeOfExtension(QString::fromUtf8(c.name)), QString::fromUtf8(c.expected)) << c.name;
}

TEST(DataUri, IsBase64OnOneLine) {
  TMemoryStream hello(QByteArray("Hello"));
  // The position stands in the middle on purpose of the check: the URI must still hold the whole
  // word and not just "lo".
  hello.SetPosition(3);
  EXPECT_EQ(DataUriOfStream(hello, QStringLiteral("text/plain")), QStringLiteral("data:text/plain;base64,SGVsbG8="));
  // 1000 bytes make 1336 base64 characters, far beyond the 76 at which MIME encoders break lines,
  // so a wrapping encoder would be noticed here.
  TMemoryStream big(QByteArray(1000, '\xFF'));
  const QString uri = DataUriOfStream(big, QStringLiteral("audio/mpeg"));
  EXPECT_FALSE(uri.contains(QLatin1Char('\n')) || uri.contains(QLatin1Char('\r')));
  EXPECT_EQ(QByteArray::fromBase64(uri.mid(uri.indexOf(QLatin1Char(',')) + 1).toLatin1()), big.Bytes());

  const QString folder = NewFolder(QStringLiteral("datauri"));
  // A missing file and a folder both give an empty string, so a caller can tell from the result
  // that there is nothing to embed.
  EXPECT_EQ(DataUriOfFile(folder + QStringLiteral("/missing.png")), QString());
  EXPECT_EQ(DataUriOfFile(folder), QString());
  QFile f(folder + QStringLiteral("/a.ico"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("abc");
  // Closing flushes the buffered bytes; without it the function could still find an empty file.
  f.close();
  EXPECT_EQ(DataUriOfFile(f.fileName()), QStringLiteral("data:image/vnd.microsoft.icon;base64,YWJj"));
}

// ---- Content ----

TEST(ExportImageContent, StreamsCompareByBytesAndBitmapsByPixels) {
  QByteArray bytes(10000, 'a');
  TMemoryStream a(bytes), b(bytes);
  // Changed after a and b were built, so those two keep the old bytes and c differs from them in
  // its last byte alone.
  bytes[9999] = 'b';
  TMemoryStream c(bytes), shorter(QByteArray(9999, 'a'));
  // Both arguments are the same object here and so share one read position, which the comparison
  // has to cope with.
  EXPECT_TRUE(SameStreamContent(a, a));
  EXPECT_TRUE(SameStreamContent(a, b));
  EXPECT_FALSE(SameStreamContent(a, c));  // differs in the last block only
  EXPECT_FALSE(SameStreamContent(a, shorter));

  auto red = OwnedBitmap(4, 4, 0xFFFF0000), red2 = OwnedBitmap(4, 4, 0xFFFF0000), blue = OwnedBitmap(4, 4, 0xFF0000FF);
  EXPECT_TRUE(SameImageContent(*red, *red2));
  EXPECT_FALSE(SameImageContent(*red, *blue));
  // One row more in the same colour: the dimensions count as well as the pixels. The next check
  // shows that a bitmap and a stream are not equal, whatever they hold.
  EXPECT_FALSE(SameImageContent(*red, *OwnedBitmap(4, 5, 0xFFFF0000)));
  EXPECT_FALSE(SameImageContent(*red, *TExportImageSource::Shared(a)));

  // A clone is an owned copy of the same kind.
  const auto streamClone = CloneImageSource(*TExportImageSource::Shared(c));
  ASSERT_TRUE(streamClone->Stream());
  EXPECT_FALSE(streamClone->IsShared());
  // The address must differ while the bytes agree: a clone that still pointed at the original
  // would depend on how long that one lives.
  EXPECT_NE(streamClone->Stream(), &c);
  EXPECT_EQ(streamClone->Stream()->Bytes(), c.Bytes());
  const TBitmap shared(3, 2);
  const auto bitmapClone = CloneImageSource(*TExportImageSource::Shared(shared));
  ASSERT_TRUE(bitmapClone->OwnedBitmap());
  EXPECT_NE(bitmapClone->Bitmap(), &shared);
  EXPECT_TRUE(SameImageContent(*bitmapClone, *TExportImageSource::Shared(shared)));
}

// ---- Registration of pictures ----

TEST_F(TExportMediaFixture, ExportImageFileName_Should_GiveUniqueNamesAndShareEqualContent) {
  TTestExporter& e = Exporter();
  // Not cleared to a colour, yet it equals the owned bitmap below that is cleared to 0. It is
  // registered as shared, so it must outlive its use by the exporter.
  const TBitmap photo(20, 10);
  EXPECT_EQ(e.ExportImageFileName(QStringLiteral("Photo.PNG"), TExportImageSource::Shared(photo), nullptr),
            QStringLiteral("Photo.PNG"));
  EXPECT_EQ(e.ExportImageFileName(QStringLiteral("Photo.PNG"), TExportImageSource::Shared(photo), nullptr),
            QStringLiteral("Photo.PNG"));
  // An owned copy of the same pixels serves as well (and is freed at once).
  EXPECT_EQ(e.ExportImageFileName(QStringLiteral("photo.png"), OwnedBitmap(20, 10, 0), nullptr),
            QStringLiteral("Photo.PNG"));
  EXPECT_EQ(e.ExportImagesCount(), 1);
  // Same name without regard to case, but other pixels, so a number is added. The next one finds
  // photo.png and photo2.png taken and becomes PHOTO3.png, keeping the spelling it was asked for
  // with.
  EXPECT_EQ(e.ExportImageFileName(QStringLiteral("photo.png"), OwnedBitmap(20, 10, 0xFF00FF00), nullptr),
            QStringLiteral("photo2.png"));
  EXPECT_EQ(e.ExportImageFileName(QStringLiteral("PHOTO.png"), OwnedBitmap(20, 10, 0xFF0000FF), nullptr),
            QStringLiteral("PHOTO3.png"));

  EXPECT_EQ(e.ExportImageFileName(QStringLiteral("shot5.jpg"), OwnedStream("one"), nullptr), QStringLiteral("shot5.jpg"));
  EXPECT_EQ(e.ExportImageFileName(QStringLiteral("shot5.jpg"), OwnedStream("one"), nullptr), QStringLiteral("shot5.jpg"));
  // A number at the end of the name is counted up rather than extended: shot5 becomes shot6, not
  // shot52. The following content finds shot6 taken as well and gets shot7.
  EXPECT_EQ(e.ExportImageFileName(QStringLiteral("shot5.jpg"), OwnedStream("two"), nullptr), QStringLiteral("shot6.jpg"));
  EXPECT_EQ(e.ExportImageFileName(QStringLiteral("shot5.jpg"), OwnedStream("three"), nullptr), QStringLiteral("shot7.jpg"));

  // A blank name registers nothing and gives an empty result, so the count stays at six: three
  // photos and three shots, indexed in the order in which they were added.
  EXPECT_EQ(e.ExportImageFileName(QStringLiteral("  "), OwnedStream("x"), nullptr), QString());
  EXPECT_EQ(e.ExportImagesCount(), 6);
  EXPECT_EQ(e.ExportImageName(0), QStringLiteral("Photo.PNG"));
  EXPECT_EQ(e.ExportImageName(5), QStringLiteral("shot7.jpg"));
}

TEST_F(TExportMediaFixture, ExportImageFileName_Should_NormaliseExtensionsAndAvoidTheReservedNames) {
  struct Case {
    const char* name;
    const char* expected;
  };
  // Two rules meet here. Extensions that are not kept are replaced, tif and tiff by jpg and the
  // others shown by png, as is a missing one. The names thumbs, preview and favicon are then
  // refused in any of the shown spellings and get a 1, so "preview.tif" ends as "preview1.jpg".
  const Case cases[] = {
      {"thumbs.png", "thumbs1.png"},
      {"Preview.JPG", "preview1.jpg"},
      {"preview.gif", "preview1.gif"},
      {"Favicon.PNG", "favicon1.png"},  // the page's icon goes into the same folder
      {"favicon", "favicon1.png"},
      {"thumbs", "thumbs1.png"},      // the extension would make it the strip
      {"preview.tif", "preview1.jpg"},
      {"scan.tif", "scan.jpg"},
      {"scan2.TIFF", "scan2.jpg"},
      {"icon.bmp", "icon.png"},
      {"picture", "picture.png"},
      {"shot.webp", "shot.png"},
      {"logo.svg", "logo.svg"},
      {"a.jpeg", "a.jpeg"},
      {"anim.GIF", "anim.GIF"},
      {"my photo \xC3\xA9.png", "my0020photo002000E9.png"},
      {"..", "002E002E.png"},
      {"../up.png", "002E.002Fup.png"},
      {"dir/sub/x.png", "dir002Fsub002Fx.png"},
      {"c:\\x.png", "c003A005Cx.png"},
      {"a.p/ng", "a.png"},
  };
  for (const Case& c : cases) {
    // A new exporter for each case starts with nothing registered, so a 1 in the result comes from
    // a reserved name and not from an earlier case.
    TTestExporter e(Canvas.get());
    EXPECT_EQ(e.ExportImageFileName(QString::fromUtf8(c.name), OwnedStream("bytes"), nullptr), QString::fromUtf8(c.expected))
        << c.name;
  }
  TTestExporter& e = Exporter();

  // Owned by the canvas (no drawn object), the extension is left as it is; the safe name still applies.
  EXPECT_EQ(e.ExportImageFileName(QStringLiteral("back ground.bmp"), OwnedStream("bg"), Canvas.get()),
            QStringLiteral("back0020ground.bmp"));
}

TEST_F(TExportMediaFixture, SingleFileMode_Should_TurnBitmapPngsIntoJpegsUnlessTheyNeedTransparency) {
  TTestExporter& e = Exporter();
  // The conversion switch is set by hand; the single-file switch itself stays untouched in this
  // test.
  e.SetConvertPNGtoJPEG(true);
  auto* plain = new TVEKImage(Canvas.get());
  auto* clipped = new TVEKImage(Canvas.get());
  TPathData oval;
  oval.AddEllipse(TRectF(0, 0, 10, 10));
  clipped->SetImageClipShape(&oval);
  // The clip shape is what makes the image need PNG: JPEG has no alpha channel, so the area
  // outside the oval could not stay transparent. Asserted first, because the c.png case below
  // rests on it.
  ASSERT_TRUE(clipped->RequirePNG());
  EXPECT_EQ(e.ExportImageFileName(QStringLiteral("a.png"), OwnedBitmap(2, 2, 1), plain), QStringLiteral("a.jpg"));
  // Without an owner there is nothing that could ask for transparency, so the picture is converted
  // like that of the plain image.
  EXPECT_EQ(e.ExportImageFileName(QStringLiteral("b.png"), OwnedBitmap(2, 2, 2), nullptr), QStringLiteral("b.jpg"));
  EXPECT_EQ(e.ExportImageFileName(QStringLiteral("c.png"), OwnedBitmap(2, 2, 3), clipped), QStringLiteral("c.png"));
  // File bytes are written as they are.
  EXPECT_EQ(e.ExportImageFileName(QStringLiteral("d.png"), OwnedStream(Encoded(2, 2, "png")), plain),
            QStringLiteral("d.png"));
}

// ---- Writing pictures ----

TEST_F(TExportMediaFixture, WriteExportImages_Should_WriteEachPictureOnceAndThePreview) {
  TTestExporter& e = Exporter();
  const TBitmap photo(20, 10);
  const QByteArray jpeg = Encoded(8, 8, "jpg");
  e.ExportImageFileName(QStringLiteral("Photo.PNG"), TExportImageSource::Shared(photo), nullptr);
  e.ExportImageFileName(QStringLiteral("Photo.PNG"), TExportImageSource::Shared(photo), nullptr);
  e.ExportImageFileName(QStringLiteral("camera.jpg"), OwnedStream(jpeg), nullptr);
  // Has a name but no content: the write below still succeeds and adds no notification, yet no
  // empty.png appears in the folder.
  e.ExportImageFileName(QStringLiteral("empty.png"), OwnedStream(QByteArray()), nullptr);
  const QString folder = NewFolder(QStringLiteral("pictures"));
  // A null list means that files are written to the folder. With a list, as further down, the
  // results go into streams and the folder name is just the prefix of their names.
  ASSERT_TRUE(e.WriteExportImages(folder, nullptr)) << e.Notifications().Text().toStdString();
  EXPECT_EQ(FilesIn(folder), (QStringList{QStringLiteral("Photo.PNG"), QStringLiteral("camera.jpg"),
                                          QStringLiteral("preview.jpg")}));
  EXPECT_EQ(zbtest::ReadFileBytes(folder + QStringLiteral("/camera.jpg")), jpeg);  // byte for byte
  EXPECT_EQ(DecodedSize(zbtest::ReadFileBytes(folder + QStringLiteral("/Photo.PNG"))), QSize(20, 10));
  EXPECT_TRUE(zbtest::ReadFileBytes(folder + QStringLiteral("/Photo.PNG")).startsWith("\x89PNG"));
  EXPECT_TRUE(zbtest::ReadFileBytes(folder + QStringLiteral("/preview.jpg")).startsWith("\xFF\xD8"));
  EXPECT_EQ(e.Notifications().Count(), 0);

  // In single-file mode the preview goes only into a stream list.
  e.SetExportSingleFile(true);
  const QString single = NewFolder(QStringLiteral("single"));
  // The pictures stay registered after a write, so the same exporter can write them again to
  // another place.
  ASSERT_TRUE(e.WriteExportImages(single, nullptr));
  EXPECT_FALSE(FilesIn(single).contains(QStringLiteral("preview.jpg")));
  TExportStreamList list;
  ASSERT_TRUE(e.WriteExportImages(QStringLiteral("out"), &list));
  EXPECT_NE(Stream(list, QStringLiteral("preview.jpg")), nullptr);
}

TEST_F(TExportMediaFixture, WriteExportImages_Should_KeepEveryNameInsideTheFolder) {
  TTestExporter& e = Exporter();
  const QString parent = NewFolder(QStringLiteral("escape"));
  const QString folder = parent + QStringLiteral("/images");
  QDir().mkpath(folder);
  // Gives the pictures different colours and so different bytes; none of them can be taken for a
  // copy of another, and six files must come out.
  int n = 0;
  for (const char* name : {"../up.png", "..", "../../x.png", "sub/dir.png", "..\\win.png", "c:drive.png"})
    e.ExportImageFileName(QString::fromUtf8(name), OwnedStream(Encoded(2, 2, "png", QColor(++n, 0, 0))), nullptr);
  TTestExporter media(Canvas.get());
  TMemoryStream clip(QByteArray("clip"));
  media.AddExportMedia(QStringLiteral("../clip.mp3"), clip);
  ASSERT_TRUE(e.WriteExportImages(folder, nullptr));
  ASSERT_TRUE(media.WriteExportMedia(folder));
  // The parent folder shows what would have climbed out with "../", and the check for subfolders
  // shows whether a slash in a name was taken as a path.
  EXPECT_EQ(FilesIn(parent), QStringList());
  EXPECT_EQ(QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList());
  EXPECT_EQ(FilesIn(folder).size(), 8) << FilesIn(folder).join(QLatin1Char(' ')).toStdString();  // six pictures, the medium, the preview
}

TEST_F(TExportMediaFixture, WriteExportImages_Should_HoldBitmapsToTheSizeLimit) {
  TTestExporter& e = Exporter();
  // Scaled by 1600 / 3000 to 1600 x 533, as 1000 x 0.5333 = 533.3. The tall bitmap is held by its
  // height instead: 1200 / 1500 = 0.8 gives 800 x 1200. The small one must not be enlarged.
  const TBitmap wideShared(3000, 1000);
  e.ExportImageFileName(QStringLiteral("wide.png"), TExportImageSource::Shared(wideShared), nullptr);
  e.ExportImageFileName(QStringLiteral("tall.png"), OwnedBitmap(1000, 1500, 0xFF336699), nullptr);
  e.ExportImageFileName(QStringLiteral("small.png"), OwnedBitmap(100, 100, 0xFF336699), nullptr);
  // File bytes are never resized.
  e.ExportImageFileName(QStringLiteral("file.png"), OwnedStream(Encoded(3000, 10, "png")), nullptr);
  TExportStreamList list;
  ASSERT_TRUE(e.WriteExportImages(QStringLiteral("out"), &list));
  // Four pictures in the order of their registration, then the preview as the last entry.
  ASSERT_EQ(list.size(), 5u);
  EXPECT_EQ(list[0].Name, QStringLiteral("out/wide.png"));
  // The stream is rewound after writing, so whoever takes the list can read it from the start.
  EXPECT_EQ(list[0].Stream->Position(), 0);
  EXPECT_EQ(DecodedSize(Stream(list, QStringLiteral("wide.png"))->Bytes()), QSize(1600, 533));
  EXPECT_EQ(DecodedSize(Stream(list, QStringLiteral("tall.png"))->Bytes()), QSize(800, 1200));
  EXPECT_EQ(DecodedSize(Stream(list, QStringLiteral("small.png"))->Bytes()), QSize(100, 100));
  EXPECT_EQ(DecodedSize(Stream(list, QStringLiteral("file.png"))->Bytes()), QSize(3000, 10));
  EXPECT_EQ(list[4].Name, QStringLiteral("out/preview.jpg"));
  // The canvas's own bitmap stays as it was.
  EXPECT_EQ(wideShared.Width(), 3000);
  EXPECT_EQ(wideShared.Height(), 1000);

  // The limit is off for this second exporter, so the same bitmap comes out in its full 3000 x
  // 1000.
  Canvas->Config()->MaxImageSize = 0;
  TTestExporter unlimited(Canvas.get());
  unlimited.ExportImageFileName(QStringLiteral("wide.png"), TExportImageSource::Shared(wideShared), nullptr);
  TExportStreamList all;
  ASSERT_TRUE(unlimited.WriteExportImages(QStringLiteral("out"), &all));
  EXPECT_EQ(DecodedSize(Stream(all, QStringLiteral("wide.png"))->Bytes()), QSize(3000, 1000));
}

TEST_F(TExportMediaFixture, WriteExportImages_Should_EncodeFileBytesByTheirNewExtension) {
  TTestExporter& e = Exporter();
  // These names are asserted, because the checks below read the files by them. The stored bytes
  // are still TIFF and BMP at this point; the conversion shows in the written files.
  ASSERT_EQ(e.ExportImageFileName(QStringLiteral("scan.tif"), OwnedStream(Encoded(30, 20, "tif")), nullptr),
            QStringLiteral("scan.jpg"));
  ASSERT_EQ(e.ExportImageFileName(QStringLiteral("icon.bmp"), OwnedStream(Encoded(16, 16, "bmp")), nullptr),
            QStringLiteral("icon.png"));
  ASSERT_EQ(e.ExportImageFileName(QStringLiteral("photo.JPG"), OwnedStream(Encoded(4, 4, "jpg")), nullptr),
            QStringLiteral("photo.JPG"));
  const QString folder = NewFolder(QStringLiteral("reencoded"));
  ASSERT_TRUE(e.WriteExportImages(folder, nullptr));
  const QByteArray scan = zbtest::ReadFileBytes(folder + QStringLiteral("/scan.jpg"));
  EXPECT_TRUE(scan.startsWith("\xFF\xD8\xFF")) << "a TIFF went out under .jpg";
  EXPECT_EQ(DecodedSize(scan), QSize(30, 20));
  EXPECT_TRUE(zbtest::ReadFileBytes(folder + QStringLiteral("/icon.png")).startsWith("\x89PNG"));
  // The extension was kept, so the bytes must be as well. Encoding the same picture again serves
  // as the expected value.
  EXPECT_EQ(zbtest::ReadFileBytes(folder + QStringLiteral("/photo.JPG")), Encoded(4, 4, "jpg"));
}

TEST_F(TExportMediaFixture, WriteExportImages_Should_StopAtTheFirstErrorWithItsMessage) {
  TTestExporter& e = Exporter();
  e.ExportImageFileName(QStringLiteral("first.png"), OwnedBitmap(4, 4, 0xFF00FF00), nullptr);
  // The .tif name matters: it becomes .jpg, so the bytes have to be decoded and encoded anew,
  // which fails for this text.
  e.ExportImageFileName(QStringLiteral("broken.tif"), OwnedStream("not a picture"), nullptr);
  e.ExportImageFileName(QStringLiteral("last.png"), OwnedBitmap(4, 4, 0xFF0000FF), nullptr);
  const QString folder = NewFolder(QStringLiteral("broken"));
  EXPECT_FALSE(e.WriteExportImages(folder, nullptr));
  // What was written before the error stays, while neither the later picture nor the preview is
  // written.
  EXPECT_EQ(FilesIn(folder), QStringList{QStringLiteral("first.png")});
  ASSERT_EQ(e.Notifications().Count(), 1);
  EXPECT_FALSE(e.Notifications()[0].isEmpty());

  // A folder that cannot take files: the message names the file.
  TTestExporter other(Canvas.get());
  other.ExportImageFileName(QStringLiteral("x.png"), OwnedBitmap(4, 4, 0xFF00FF00), nullptr);
  EXPECT_FALSE(other.WriteExportImages(folder + QStringLiteral("/missing/folder"), nullptr));
  ASSERT_EQ(other.Notifications().Count(), 1);
  EXPECT_TRUE(other.Notifications()[0].contains(QStringLiteral("x.png"))) << other.Notifications()[0].toStdString();
}

TEST_F(TExportMediaFixture, WriteExportImages_Should_LeaveTheOldFileWhenAWriteFails) {
  const QString folder = NewFolder(QStringLiteral("full"));
  QFile old(folder + QStringLiteral("/big.png"));
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("old");
  old.close();
  TTestExporter& e = Exporter();
  // 100000 bytes against a limit of 1000 make the write fail for lack of room and not at opening
  // the file.
  e.ExportImageFileName(QStringLiteral("big.png"), OwnedStream(QByteArray(100000, 'x')), nullptr);
  {
    // The limit is confined to this block, so the checks after it run without it.
    zbtest::TFileSizeLimit limit(1000);
    EXPECT_FALSE(e.WriteExportImages(folder, nullptr));
  }
  // Holds only if the new bytes don't go straight over the old file: opening big.png for writing
  // in place would have emptied it before the failure.
  EXPECT_EQ(zbtest::ReadFileBytes(old.fileName()), QByteArray("old"));
  EXPECT_EQ(e.Notifications().Count(), 1);
}

TEST_F(TExportMediaFixture, Preview_Should_ShowTheFirstFrameOrFailWhenNothingCanBeRendered) {
  auto* frame = new TVEKFrame(Canvas.get());
  frame->SetParent(Canvas.get());
  // Smaller than the 800 x 600 canvas, so the preview's size of 300 x 200 tells that the frame was
  // rendered and not the whole canvas.
  frame->SetBounds(100, 100, 300, 200);
  frame->SetIsFrame(true);
  TExportStreamList list;
  ASSERT_TRUE(Exporter().WriteExportImages(QStringLiteral("out"), &list));
  // No picture was registered, so the preview is the single entry.
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(DecodedSize(list[0].Stream->Bytes()), QSize(300, 200));

  // A canvas without size has no preview: the page would point at a file that is not there.
  auto empty = std::make_unique<TVEKCanvas>(nullptr);
  TTestExporter e(empty.get());
  TExportStreamList none;
  // Fails with one message and leaves the list empty. The fixture's canvas can't serve here, since
  // its constructor gives it a size.
  EXPECT_FALSE(e.WriteExportImages(QStringLiteral("out"), &none));
  EXPECT_EQ(e.Notifications().Count(), 1);
  EXPECT_TRUE(none.empty());
}

// ---- Media ----

TEST_F(TExportMediaFixture, AddExportMedia_Should_ShareEqualMediaAndNumberOthers) {
  TTestExporter& e = Exporter();
  TMemoryStream song(QByteArray("song bytes")), same(QByteArray("song bytes")), other(QByteArray("other"));
  EXPECT_EQ(e.AddExportMedia(QStringLiteral("song.mp3"), song), QStringLiteral("song.mp3"));
  // Equal bytes under the same name in other case share the entry, and the first spelling is
  // returned. Sharing takes both name and bytes: the two x.mp4 calls below use the bytes of
  // song2.mp3 and still get entries of their own, which makes four.
  EXPECT_EQ(e.AddExportMedia(QStringLiteral("SONG.mp3"), same), QStringLiteral("song.mp3"));
  EXPECT_EQ(e.AddExportMedia(QStringLiteral("song.mp3"), other), QStringLiteral("song2.mp3"));
  EXPECT_EQ(e.AddExportMedia(QStringLiteral("my clip/../x.mp4"), other), QStringLiteral("my0020clip002F..002Fx.mp4"));
  EXPECT_EQ(e.AddExportMedia(QStringLiteral("../x.mp4"), other), QStringLiteral("002E.002Fx.mp4"));
  EXPECT_EQ(e.ExportMediaCount(), 4);

  TTestExporter blobs(Canvas.get());
  blobs.ExportMediaBlob = true;
  EXPECT_EQ(blobs.AddExportMedia(QStringLiteral("a.mp3"), song), QStringLiteral("blob:0"));
  EXPECT_EQ(blobs.AddExportMedia(QStringLiteral("b.ogg"), other), QStringLiteral("blob:1"));
  EXPECT_EQ(blobs.AddExportMedia(QStringLiteral("A.MP3"), same), QStringLiteral("blob:0"));
  // These bytes are already there as blob:1, but under b.ogg, and a.mp3 stands for other bytes in
  // blob:0, so a third entry is made.
  EXPECT_EQ(blobs.AddExportMedia(QStringLiteral("a.mp3"), other), QStringLiteral("blob:2"));
}

TEST_F(TExportMediaFixture, WriteExportMedia_Should_WriteFilesOrOneScriptOfDataUris) {
  TMemoryStream song(QByteArray("Hello")), clip(QByteArray("Hi!")), empty;
  // The written file must hold the whole "Hello" although the position is behind "He".
  song.SetPosition(2);
  TTestExporter& e = Exporter();
  const QString none = NewFolder(QStringLiteral("nomedia"));
  // Nothing registered counts as success and leaves no file behind.
  EXPECT_TRUE(e.WriteExportMedia(none));
  EXPECT_TRUE(FilesIn(none).isEmpty());

  e.AddExportMedia(QStringLiteral("song.mp3"), song);
  e.AddExportMedia(QStringLiteral("clip.MOV"), clip);
  // An empty medium is skipped without an error: the folder ends up with two files for three
  // registrations.
  e.AddExportMedia(QStringLiteral("nothing.ogg"), empty);
  const QString folder = NewFolder(QStringLiteral("media"));
  ASSERT_TRUE(e.WriteExportMedia(folder));
  EXPECT_EQ(FilesIn(folder), (QStringList{QStringLiteral("clip.MOV"), QStringLiteral("song.mp3")}));
  EXPECT_EQ(zbtest::ReadFileBytes(folder + QStringLiteral("/song.mp3")), QByteArray("Hello"));

  TTestExporter blobs(Canvas.get());
  blobs.ExportMediaBlob = true;
  blobs.AddExportMedia(QStringLiteral("song.mp3"), song);
  blobs.AddExportMedia(QStringLiteral("clip.MOV"), clip);
  const QString script = NewFolder(QStringLiteral("blobs"));
  ASSERT_TRUE(blobs.WriteExportMedia(script));
  EXPECT_EQ(FilesIn(script), QStringList{QStringLiteral("media.js")});
  // The entries follow the order of registration, in which blob:0 and blob:1 were handed out, so
  // reordering them would make the references point at other media.
  EXPECT_EQ(zbtest::ReadFileBytes(script + QStringLiteral("/media.js")),
            QByteArray("var murvelMediaFiles = [\"data:audio/mpeg;base64,SGVsbG8=\","
                       "\"data:video/quicktime;base64,SGkh\"];"));
}

TEST_F(TExportMediaFixture, WriteExportMedia_Should_AcceptAFileThatAlreadyHoldsTheSameBytes) {
  const QByteArray bytes(5000, 'm');
  const QString folder = NewFolder(QStringLiteral("inuse"));
  // Both files have the length of the medium, so comparing sizes is not enough to tell them apart;
  // the bytes must be read.
  for (const char* name : {"same.mp3", "changed.mp3"}) {
    QFile f(folder + QLatin1Char('/') + QLatin1String(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(name) == "same.mp3" ? bytes : QByteArray(5000, 'x'));
  }
  TMemoryStream medium(bytes);
  // Separate exporters give each file a write call and a result of its own.
  TTestExporter same(Canvas.get());
  same.AddExportMedia(QStringLiteral("same.mp3"), medium);
  TTestExporter changed(Canvas.get());
  changed.AddExportMedia(QStringLiteral("changed.mp3"), medium);
  // No file can be written now: only the one that already holds the bytes counts as written.
  {
    // 100 bytes are too few for the medium's 5000, so a true result can come only from finding the
    // same bytes in place.
    zbtest::TFileSizeLimit limit(100);
    EXPECT_TRUE(same.WriteExportMedia(folder));
    EXPECT_FALSE(changed.WriteExportMedia(folder));
  }
  EXPECT_EQ(zbtest::ReadFileBytes(folder + QStringLiteral("/changed.mp3")), QByteArray(5000, 'x'));
}

TEST(RelativeFileUrl, EncodesTheFoldersAsWellAsTheName) {
  struct Case {
    const char* file;
    const char* expected;
  };
  // An unencoded # or ? in a folder name would end the path part of the URL, and a plain % would
  // be read as the start of an escape. The slashes between the folders stay, and a Chinese
  // character gives three groups for its three UTF-8 bytes.
  const Case cases[] = {
      {"/out/Lesson #1/a.png", "./Lesson%20%231/a.png"},
      {"/out/a?b%c&d/x y.mp3", "./a%3Fb%25c%26d/x%20y.mp3"},
      {"/out/it's \"q\"/f", "./it%27s%20%22q%22/f"},
      {"/out/\u00E9\u4E2D/\u00FC.wav", "./%C3%A9%E4%B8%AD/%C3%BC.wav"},
      {"/out/plain/name.png", "./plain/name.png"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RelativeFileUrl(QStringLiteral("/out"), QString::fromUtf8(c.file)), QString::fromUtf8(c.expected)) << c.file;
}

TEST(MimeTypeOfExtension, KnowsEveryAudioFormatTheEditorTakes) {
  // Opus and oga files share the type audio/ogg, since both use the Ogg container.
  for (const auto& [name, type] : std::initializer_list<std::pair<const char*, const char*>>{
           {"a.wav", "audio/wav"}, {"a.WAV", "audio/wav"}, {"a.flac", "audio/flac"}, {"a.oga", "audio/ogg"},
           {"a.opus", "audio/ogg"}, {"a.aac", "audio/aac"}, {"a.mp3", "audio/mpeg"}, {"a.ogg", "audio/ogg"}})
    EXPECT_EQ(MimeTypeOfExtension(QString::fromLatin1(name)), QString::fromLatin1(type)) << name;
}
