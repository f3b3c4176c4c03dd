// The player page with its files: the folder layout, the single file, the stream list, and what an
// export may delete or overwrite.

#include "html_fixture.h"

#include "engine/export/page_files.h"
#include "engine/model/text_shape.h"
#include "platform/save_file.h"
#include "support/save_fault_sweep.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLockFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>

#include <gumbo.h>

#include <map>

using htmltest::Png;
using htmltest::THtmlFixture;

namespace {

// Runs exports of small drawings into temporary folders and checks the files, bytes and
// notifications that come out. The fixture copies the player's resources first, so a test can
// delete or change a script or icon and watch how the next export reacts. Tests about repeated or
// failed exports compare folder contents from before and after, by hash or by bytes, so a stray,
// missing or altered file shows up. The later tests parse the written markup with Gumbo or search
// it with a pattern, and look up on disk the files its addresses name.
const QString kResources = QStringLiteral(ZB_SOURCE_DIR "/resources/player");

// Creates the missing parent folders first, so callers can name a path in a folder that does not
// exist yet. An existing file is truncated. A failed open is recorded as a test failure but only
// leaves this helper; the calling test runs on.
void WriteFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// A file that cannot be opened reads as an empty array, the same as an empty file. Comparing the
// result with non-empty bytes therefore also proves that the file exists.
QByteArray ReadFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every file below the folder with a hash of its bytes.
std::map<QString, QByteArray> Snapshot(const QString& folder) {
  // Keys are paths relative to the folder, so a file keeps its key wherever the folder lies, and
  // two maps compare equal only if names and contents both agree. Empty folders leave no entry.
  std::map<QString, QByteArray> files;
  // Hidden entries are included so that leftovers in a folder whose name starts with a dot, such
  // as an .export- stage, also make two snapshots differ.
  QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    files[QDir(folder).relativeFilePath(path)] = QCryptographicHash::hash(ReadFile(path), QCryptographicHash::Sha256);
  }
  return files;
}

// Copies file by file and lets WriteFile make the subfolders, so empty folders are not carried
// over. Hidden files come along, because an earlier export has to be reproduced with everything it
// left in its folder.
void CopyFolder(const QString& from, const QString& to) {
  QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    WriteFile(to + QLatin1Char('/') + QDir(from).relativeFilePath(path), ReadFile(path));
  }
}

// Adds an output folder and a private copy of the resources to the HTML fixture. Both are
// temporary folders that vanish with the test, so nothing done to them reaches the source tree or
// another test.
class TPagePackage : public THtmlFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Out.isValid());
    ASSERT_TRUE(Resources.isValid());
    // The copy has to be complete before the exporter is pointed at it. Tests remove files from
    // this copy to provoke failures.
    CopyFolder(kResources, Resources.path());
    Exporter->ResourceFolder = Resources.path();
  }

  // A fresh exporter for each export: an exporter serves one save.
  TVEKExporter& NextExporter() {
    // The member is pointed at the new exporter, so a later Exporter->Notifications() reads the
    // messages of the latest export, not of the first. The resource folder must be set again here
    // because SetUp did so only for the first exporter.
    Exporter = new TVEKExporter(Canvas.get());
    Exporter->ResourceFolder = Resources.path();
    return *Exporter;
  }

  // The bounds equal the 30 by 20 pixels of the generated PNG, so the picture is shown unscaled.
  // The name given here is the one the tests expect in the pictures folder.
  TVEKImage* Picture(const QString& name, QRgb color) {
    auto* p = Loaded<TVEKImage>(Png(30, 20, color), name, nullptr, 0, 0, 30, 20);
    p->Stroke()->SetKind(TBrushKind::None);
    return p;
  }

  QString OutPath(const QString& name) const { return Out.filePath(name); }

  // The colour counts only for the Color fill; for the glass effects it is ignored, so they can be
  // called without one.
  TVEKShape* Filled(float x, float y, float w, float h, TVEKCustomShape::TFillType kind, TAlphaColor colour = 0) {
    auto* s = Add<TVEKShape>(nullptr, x, y, w, h);
    s->SetFillType(kind);
    if (kind == TVEKCustomShape::TFillType::Color) s->SetFillColor(colour);
    return s;
  }

  QTemporaryDir Out, Resources;
};

}  // namespace

TEST_F(TPagePackage, AnExport_Should_LayOutThePageItsPicturesAndItsScripts) {
  AddFrame(0, 0, 800, 600);
  Picture(QStringLiteral("a.png"), 0xFF112233);
  ASSERT_TRUE(Exporter->SaveToFile(OutPath(QStringLiteral("demo.html")))) << Exporter->Notifications().Text().toStdString();
  // The files fall into three places: the folder named after the page (demo), the js folder, and
  // the page's own level, where favicon.ico goes.
  for (const char* file : {"demo.html", "demo/a.png", "demo/thumbs.png", "demo/preview.jpg", "demo/favicon.png", "favicon.ico",
                           "js/murvel.js", "js/murvelAni.js", "js/murvelCss.js", "js/murvelEase.js",
                           "js/murvelTime.js"})
    EXPECT_TRUE(QFileInfo(OutPath(QString::fromLatin1(file))).isFile()) << file;
  // The drawing holds just a frame and a picture, with no animation that would call for either
  // optional script, so neither may be copied.
  EXPECT_FALSE(QFileInfo::exists(OutPath(QStringLiteral("js/murvelSvg.js"))));
  EXPECT_FALSE(QFileInfo::exists(OutPath(QStringLiteral("js/murvelType.js"))));
  // No page refers to the loader.
  EXPECT_FALSE(QFileInfo::exists(OutPath(QStringLiteral("js/mvloader.js"))));
  const QByteArray page = ReadFile(OutPath(QStringLiteral("demo.html")));
  // The page opens with the three bytes of the UTF-8 byte order mark. Tests that hand the page to
  // the parser cut them off with mid(3).
  EXPECT_TRUE(page.startsWith("\xEF\xBB\xBF"));
  EXPECT_TRUE(page.contains("./demo/thumbs.png"));
  EXPECT_TRUE(page.contains("./demo/favicon.png"));
  EXPECT_TRUE(page.contains("src=\"./demo/a.png\""));
  EXPECT_TRUE(page.contains("<script src=\"js/murvel.js\""));
}

// A glass that no frame's picture shows, and one of no size, still make a page: the first with its own
// capture, the second without a fill.
TEST_F(TPagePackage, GlassesOutsideTheFramesOrOfNoSize_Should_StillMakeAPage) {
  AddFrame(0, 0, 400, 300);
  using TFill = TVEKCustomShape::TFillType;
  // The red square covers 600 to 750 by 400 to 550, beyond the 400 by 300 frame. The blur glass at
  // 625 to 725 by 425 to 525 lies wholly inside it, so the middle of its capture must be red
  // whatever the blur mixes in at the edges.
  Filled(600, 400, 150, 150, TFill::Color, 0xFFFF0000);
  Filled(625, 425, 100, 100, TFill::EffectBlur);
  Filled(50, 50, 100, 100, TFill::EffectPixelate)->SetSize(0, 0);
  ASSERT_TRUE(Exporter->SaveToFile(OutPath(QStringLiteral("glass.html")))) << Exporter->Notifications().Text().toStdString();
  const QByteArray page = ReadFile(OutPath(QStringLiteral("glass.html")));
  EXPECT_TRUE(page.contains("_patternimage.png"));
  // The glass of no size writes no fill, so the one match is the blur's capture. With no match,
  // value(0) gives an empty name, the image stays null and the assertion below stops the test
  // before a pixel is read.
  const QImage fill(QDir(OutPath(QStringLiteral("glass"))).filePath(
      QDir(OutPath(QStringLiteral("glass"))).entryList({QStringLiteral("*_patternimage.png")}).value(0)));
  ASSERT_FALSE(fill.isNull());
  EXPECT_GT(qRed(fill.pixel(fill.width() / 2, fill.height() / 2)), 200);
}

// The thumbnails capture the glasses a frame shows; the page takes those captures instead of making
// its own, and still captures a glass no thumbnail showed. Each glass is captured once: the preview
// picture takes the thumbnails' capture, and a second export of the unchanged drawing captures nothing.
TEST_F(TPagePackage, AGlassTheThumbnailsCaptured_Should_NotBeCapturedAgainForThePage) {
  AddFrame(0, 0, 400, 300);
  using TFill = TVEKCustomShape::TFillType;
  Filled(50, 50, 150, 150, TFill::Color, 0xFF0000FF);
  // This glass covers 75 to 175 in both directions, inside both the frame and the blue square, so
  // the thumbnail shows it. The pixelate glass at 700, 500 lies outside the frame and is left for
  // the page to capture.
  Filled(75, 75, 100, 100, TFill::EffectBlur);
  Filled(700, 500, 50, 50, TFill::EffectPixelate);
  // The counter is static and runs on across exports, so only differences between two readings
  // mean anything.
  const uint64_t before = TVEKCustomShape::FillCaptureCount();
  ASSERT_TRUE(Exporter->SaveToFile(OutPath(QStringLiteral("once.html")))) << Exporter->Notifications().Text().toStdString();
  // The thumbnails capture the glass they show, the page only the other.
  const uint64_t made = TVEKCustomShape::FillCaptureCount() - before;
  const QByteArray page = ReadFile(OutPath(QStringLiteral("once.html")));
  EXPECT_EQ(page.count("_patternimage.png"), 2);
  const QDir folder(OutPath(QStringLiteral("once")));
  for (const QString& name : folder.entryList({QStringLiteral("*_patternimage.png")})) {
    const QImage fill(folder.filePath(name));
    ASSERT_FALSE(fill.isNull()) << name.toStdString();
    // The width tells the two captures apart: the blur glass is 100 wide, the pixelate glass 50.
    // Only the first has the blue square behind it, so only its centre is checked for blue.
    if (fill.width() == 100) {
      EXPECT_GT(qBlue(fill.pixel(50, 50)), 200);
    }
  }
  // The same export with the page made alone finds both glasses captured as the page captures them.
  const uint64_t alone = TVEKCustomShape::FillCaptureCount();
  TMemoryStream stream;
  // This is a new exporter, so finding both captures ready shows that they outlive the exporter
  // that made them. The drawing must stay untouched between the two exports for the count to
  // remain 0.
  ASSERT_TRUE(NextExporter().SaveToStream(stream));
  EXPECT_EQ(TVEKCustomShape::FillCaptureCount() - alone, 0u);
  // Two captures for two glasses: one by the thumbnails and one by the page. A third would mean
  // that the page or the preview had captured the blur glass again.
  EXPECT_EQ(made, 2u);
}

TEST_F(TPagePackage, ThumbnailTiles_Should_Be50PixelsHighAndAsWideAsTheFrame) {
  Canvas->SetSize(1920, 1080);
  AddFrame(0, 0, 1920, 1080);
  ASSERT_TRUE(Exporter->SaveToFile(OutPath(QStringLiteral("wide.html")))) << Exporter->Notifications().Text().toStdString();
  // With a single frame the strip is one tile. A 1920 by 1080 frame scaled to a height of 50 is 50
  // * 1920 / 1080 = 88.9 wide, rounded to 89.
  const QImage strip(OutPath(QStringLiteral("wide/thumbs.png")));
  EXPECT_EQ(strip.width(), 89);
  EXPECT_EQ(strip.height(), 50);
}

TEST_F(TPagePackage, ASecondExport_Should_ReplaceTheFirstOnesPicturesAndKeepOlderScripts) {
  TVEKImage* first = Picture(QStringLiteral("first.png"), 0xFF112233);
  ASSERT_TRUE(Exporter->SaveToFile(OutPath(QStringLiteral("demo.html"))));
  // Two files the first export did not write, one in the script folder and one in the pictures
  // folder. The second export has to leave both alone while it clears away its predecessor's
  // first.png.
  WriteFile(OutPath(QStringLiteral("js/older.js")), "old");
  WriteFile(OutPath(QStringLiteral("demo/mine.txt")), "the user's");
  // The picture is taken off the canvas before it is deleted, so the second export sees a drawing
  // that holds only second.png.
  first->SetParent(nullptr);
  delete first;
  Picture(QStringLiteral("second.png"), 0xFF332211);
  ASSERT_TRUE(NextExporter().SaveToFile(OutPath(QStringLiteral("demo.html")))) << Exporter->Notifications().Text().toStdString();
  EXPECT_FALSE(QFileInfo::exists(OutPath(QStringLiteral("demo/first.png"))));
  EXPECT_TRUE(QFileInfo::exists(OutPath(QStringLiteral("demo/second.png"))));
  EXPECT_EQ(ReadFile(OutPath(QStringLiteral("js/older.js"))), QByteArray("old"));
  EXPECT_EQ(ReadFile(OutPath(QStringLiteral("demo/mine.txt"))), QByteArray("the user's"));
}

TEST_F(TPagePackage, OptionalScripts_Should_BeNeededOnlyByTheirAnimations) {
  // All three are taken away before the first export, which must succeed without them since
  // nothing in this drawing uses them.
  QFile::remove(Resources.filePath(QStringLiteral("Scripts/murvelSvg.js")));
  QFile::remove(Resources.filePath(QStringLiteral("Scripts/murvelType.js")));
  QFile::remove(Resources.filePath(QStringLiteral("Icons/favicon.ico")));
  TVEKFrame* frame = AddFrame(0, 0, 400, 300);
  auto* text = Add<TVEKShape>(frame, 0, 0, 100, 50);
  text->SetShape(new TRectangle());
  Picture(QStringLiteral("p.png"), 0xFF445566);
  // Neither script and no icon are needed.
  ASSERT_TRUE(Exporter->SaveToFile(OutPath(QStringLiteral("plain.html")))) << Exporter->Notifications().Text().toStdString();
  EXPECT_FALSE(QFileInfo::exists(OutPath(QStringLiteral("favicon.ico"))));

  // A typed text needs its script: the export fails, and of it nothing is left, not even the page.
  Animate(text, TAnimationScope::FrameIn, TAnimationKind::TypeText);
  // Taken after the successful plain export, so the comparison covers both halves: nothing of
  // typed.html may appear, and plain.html with its files must be unchanged.
  const auto before = Snapshot(Out.path());
  TVEKExporter& e = NextExporter();
  EXPECT_FALSE(e.SaveToFile(OutPath(QStringLiteral("typed.html"))));
  EXPECT_EQ(Snapshot(Out.path()), before);
  EXPECT_TRUE(e.Notifications().Text().contains(QStringLiteral("murvelType.js")));
}

TEST_F(TPagePackage, AMissingFaviconPicture_Should_FailTheLastStage) {
  // In the stream list below, the favicon picture comes last, after the page and its scripts. A
  // failure at that point shows that files prepared earlier do not reach the output folder unless
  // the whole export succeeds.
  QFile::remove(Resources.filePath(QStringLiteral("Icons/favicon.png")));
  EXPECT_FALSE(Exporter->SaveToFile(OutPath(QStringLiteral("demo.html"))));
  EXPECT_TRUE(Snapshot(Out.path()).empty());
  EXPECT_TRUE(Exporter->Notifications().Text().contains(QStringLiteral("favicon.png")));
}

TEST_F(TPagePackage, FilesThatNoExportWrote_Should_StayAsTheyAre) {
  struct Case {
    const char* name;
    const char* userFile;  // below the output folder
    bool clash;            // the export would overwrite it
  };
  // A clash is a user file in the x folder whose name the export needs for itself: its picture,
  // the thumbnail strip or the favicon picture. The icon beside the page is no clash, because the
  // export succeeds and leaves the user's icon in place.
  const Case cases[] = {
      {"unrelated", "x/notes.txt", false},
      {"subfolder", "x/sub/deep/photo.png", false},
      {"picture", "x/photo.png", true},
      {"strip", "x/thumbs.png", true},
      {"favicon picture", "x/favicon.png", true},
      {"icon", "favicon.ico", false},
  };
  for (const Case& c : cases) {
    // Each case gets its own folder, canvas and exporter, so a file left by one case cannot count
    // as an earlier export or a clash in the next.
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    auto canvas = std::make_unique<TVEKCanvas>(nullptr);
    canvas->SetSize(400, 300);
    auto* picture = new TVEKImage(canvas.get());
    picture->SetParent(canvas.get());
    TMemoryStream bytes(Png(20, 20, 0xFF00FF00));
    // The picture takes the name photo.png on purpose: that makes x/photo.png a clash, while
    // x/sub/deep/photo.png has the same file name one folder deeper and is not one.
    picture->LoadFromStream(bytes, QStringLiteral("photo.png"));
    picture->SetBounds(0, 0, 20, 20);
    WriteFile(out.filePath(QString::fromLatin1(c.userFile)), QByteArray("mine: ") + c.name);
    const auto before = Snapshot(out.path());
    auto* e = new TVEKExporter(canvas.get());
    e->ResourceFolder = Resources.path();
    const bool ok = e->SaveToFile(out.filePath(QStringLiteral("x.html")));
    EXPECT_EQ(ok, !c.clash) << c.name << ": " << e->Notifications().Text().toStdString();
    const auto after = Snapshot(out.path());
    for (const auto& [file, hash] : before) {
      // Checked before at(), which throws for a key that is not there. The loop runs for clashing
      // and harmless cases alike, since the user's file has to survive both.
      ASSERT_TRUE(after.count(file)) << c.name << ": " << file.toStdString();
      EXPECT_EQ(after.at(file), hash) << c.name << ": " << file.toStdString();
    }
    if (c.clash) {
      // Nothing was written, and the notification names the file.
      EXPECT_EQ(after.size(), before.size()) << c.name;
      EXPECT_TRUE(e->Notifications().Text().contains(QFileInfo(QString::fromLatin1(c.userFile)).fileName())) << c.name;
    }
  }
}

TEST_F(TPagePackage, ASecondExport_Should_DeleteExactlyWhatTheFirstWrote) {
  TVEKImage* a = Picture(QStringLiteral("a.png"), 0xFF0000FF);
  ASSERT_TRUE(Exporter->SaveToFile(OutPath(QStringLiteral("x.html"))));
  const auto written = Snapshot(OutPath(QStringLiteral("x")));
  // Put between the two exports into the same folder and with the same extension as the exported
  // picture. It can survive only if the export goes by what it wrote itself, not by folder or file
  // type.
  WriteFile(OutPath(QStringLiteral("x/b.png")), "the user's b");
  a->SetParent(nullptr);
  delete a;
  ASSERT_TRUE(NextExporter().SaveToFile(OutPath(QStringLiteral("x.html")))) << Exporter->Notifications().Text().toStdString();
  const auto now = Snapshot(OutPath(QStringLiteral("x")));
  // Makes sure the first export really wrote a.png; without this, its absence afterwards would
  // prove nothing.
  EXPECT_TRUE(written.count(QStringLiteral("a.png")));
  EXPECT_FALSE(now.count(QStringLiteral("a.png")));
  EXPECT_EQ(ReadFile(OutPath(QStringLiteral("x/b.png"))), QByteArray("the user's b"));
  // The rest was written again.
  for (const char* file : {"thumbs.png", "preview.jpg", "favicon.png"}) EXPECT_TRUE(now.count(QString::fromLatin1(file))) << file;
}

TEST(ExportFileList, Entries_Should_BePlainNamesOfThePicturesFolderOrTheIcon) {
  // Mixes accepted entries with ones that must be dropped: a header, paths that climb out with ..,
  // a subfolder, a backslash, a bare folder, another page's folder and the .mvlfiles name. Both
  // line endings occur, and the last entry has none, yet demo/e f.jpg must still be read.
  const QByteArray text =
      "# header\r\ndemo/a.png\r\ndemo/../x.png\r\ndemo/sub/b.png\r\ndemo\\c.png\r\ndemo/\r\ndemo/..\r\n"
      "other/d.png\r\ndemo/.mvlfiles\r\nfavicon.ico\r\n../favicon.ico\ndemo/e f.jpg";
  EXPECT_EQ(ExportFileListEntries(text, QStringLiteral("demo")),
            (QStringList{"demo/a.png", "favicon.ico", "demo/e f.jpg"}));
  // Without a pictures folder no entry under demo/ can match, so only the icon remains.
  EXPECT_EQ(ExportFileListEntries(text, QString()), QStringList{"favicon.ico"});
}

TEST_F(TPagePackage, APageCalledJs_Should_BeRefused) {
  // A page's pictures folder takes the page's base name, here JS, which on a file system that
  // ignores case is the same folder as js, where the scripts go. The refusal must therefore ignore
  // case too, and must come before anything is written.
  EXPECT_FALSE(Exporter->SaveToFile(OutPath(QStringLiteral("JS.html"))));
  EXPECT_EQ(Exporter->Notifications().Count(), 1);
  EXPECT_TRUE(Snapshot(Out.path()).empty());
  EXPECT_FALSE(NextExporter().SaveToSingleFile(OutPath(QStringLiteral("js.htm"))));
}

TEST_F(TPagePackage, TheUsersOwnIcon_Should_StayWhileOursIsReplaced) {
  // The order of the steps matters. The first export meets an icon it did not write and keeps it;
  // once that is removed, the second writes its own; only then may the third replace it.
  WriteFile(OutPath(QStringLiteral("favicon.ico")), "the user's icon");
  ASSERT_TRUE(Exporter->SaveToFile(OutPath(QStringLiteral("a.html"))));
  EXPECT_EQ(ReadFile(OutPath(QStringLiteral("favicon.ico"))), QByteArray("the user's icon"));

  QFile::remove(OutPath(QStringLiteral("favicon.ico")));
  ASSERT_TRUE(NextExporter().SaveToFile(OutPath(QStringLiteral("a.html"))));
  const QByteArray ours = ReadFile(Resources.filePath(QStringLiteral("Icons/favicon.ico")));
  EXPECT_EQ(ReadFile(OutPath(QStringLiteral("favicon.ico"))), ours);
  // Written by this page's export, it is replaced by the next one.
  WriteFile(Resources.filePath(QStringLiteral("Icons/favicon.ico")), "a new icon");
  ASSERT_TRUE(NextExporter().SaveToFile(OutPath(QStringLiteral("a.html"))));
  EXPECT_EQ(ReadFile(OutPath(QStringLiteral("favicon.ico"))), QByteArray("a new icon"));
}

TEST_F(TPagePackage, AFailedExport_Should_LeaveTheOlderPage) {
  ASSERT_TRUE(Exporter->SaveToFile(OutPath(QStringLiteral("demo.html"))));
  const QByteArray older = ReadFile(OutPath(QStringLiteral("demo.html")));
  // Without this skin file the second export cannot finish. The page from the first must then
  // still be there byte for byte.
  QFile::remove(Resources.filePath(QStringLiteral("Skins/default.xml")));
  EXPECT_FALSE(NextExporter().SaveToFile(OutPath(QStringLiteral("demo.html"))));
  EXPECT_EQ(ReadFile(OutPath(QStringLiteral("demo.html"))), older);
}

// A second export into the folder of the first, failing at points through all its bytes and at each of
// its renames: the first export stays exactly as it was, and the failure is reported.
TEST_F(TPagePackage, AnExportThatFails_Should_LeaveTheEarlierExportExactlyAsItWas) {
  struct Case {
    const char* name;
    bool singleFile;
  };
  for (const Case& c : {Case{"page with its files", false}, Case{"single file", true}}) {
    auto canvas = std::make_unique<TVEKCanvas>(nullptr);
    // The sweep runs a whole export for each point of failure, so a tiny canvas and tiny pictures
    // keep the test short.
    canvas->SetSize(80, 60);
    const auto picture = [&](const QString& name, QRgb color) {
      auto* p = new TVEKImage(canvas.get());
      p->SetParent(canvas.get());
      TMemoryStream bytes(Png(12, 10, color));
      p->LoadFromStream(bytes, name);
      p->SetBounds(0, 0, 12, 10);
      return p;
    };
    // Returns an empty string for success and a text for failure. The added (false) keeps the text
    // non-empty even if the exporter gave no notification, so a failure cannot pass for a success.
    const auto save = [&](const QString& folder) {
      auto* e = new TVEKExporter(canvas.get());
      e->ResourceFolder = Resources.path();
      const QString page = folder + QStringLiteral("/demo.html");
      const bool ok = c.singleFile ? e->SaveToSingleFile(page) : e->SaveToFile(page);
      return ok ? QString() : e->Notifications().Text() + QStringLiteral("(false)");
    };
    TVEKImage* first = picture(QStringLiteral("first.png"), 0xFF112233);
    QTemporaryDir earlier;
    ASSERT_TRUE(save(earlier.path()).isEmpty()) << c.name;
    // Swapping the picture between the exports makes the second one differ from the first, so an
    // attempt that fails halfway would show as a mixture of the two.
    first->SetParent(nullptr);
    delete first;
    picture(QStringLiteral("second.png"), 0xFF332211);
    // Each attempt starts from a copy of the earlier export, so damage from one failure cannot
    // reach the next. The two lambdas hold references to the canvas, the folder and the case,
    // which all live until the sweep below has returned.
    zbtest::TSaveFaultCase sweep{c.name, [&](const QString& folder) { CopyFolder(earlier.path(), folder); }, save};
    sweep.MaxPoints = 25;
    zbtest::SweepSaveFaults(sweep);
  }
}

// A folder that refuses every rename from some point of the commit on, the renames that would put the
// earlier export back included: nothing of the earlier export is deleted, and what is not back in place
// is kept in a folder the report names.
TEST_F(TPagePackage, AnExportWhoseRenamesAllFailFromSomePointOn_Should_KeepTheEarlierExport) {
  TVEKImage* first = Picture(QStringLiteral("first.png"), 0xFF112233);
  QTemporaryDir earlier;
  ASSERT_TRUE(Exporter->SaveToFile(earlier.filePath(QStringLiteral("demo.html"))));
  // Holds the files' bytes by relative path, so each can later be compared directly with whatever
  // is found in place or in a stage.
  const std::map<QString, QByteArray> before = zbtest::FolderFiles(earlier.path());
  first->SetParent(nullptr);
  delete first;
  Picture(QStringLiteral("second.png"), 0xFF332211);
  const auto save = [&](const QString& folder) {
    TVEKExporter& e = NextExporter();
    const bool ok = e.SaveToFile(folder + QStringLiteral("/demo.html"));
    return ok ? QString() : e.Notifications().Text();
  };
  Int64 commits = 0;
  {
    QTemporaryDir probe;
    CopyFolder(earlier.path(), probe.path());
    // A trial export with an empty plan must succeed, and its number of commits sets the range of
    // the loop below.
    SetSaveFaultPlan({});
    ASSERT_TRUE(save(probe.path()).isEmpty());
    commits = SaveFaultCommits();
  }
  // Guards against an empty run: with too few commits the loop would hardly reach the points where
  // old files have been moved aside and new ones have not yet arrived.
  ASSERT_GT(commits, 4);
  for (Int64 k = 0; k < commits; ++k) {
    QTemporaryDir folder;
    CopyFolder(earlier.path(), folder.path());
    // The third value is the commit from which renames are refused. At 0 not even the first one
    // works, and at commits - 1 only the last step fails, so the loop covers each possible break.
    SetSaveFaultPlan({-1, -1, k});
    const QString report = save(folder.path());
    // The plan is global, so it is cleared right after the save; otherwise it would still hold for
    // later saves.
    SetSaveFaultPlan({});
    EXPECT_FALSE(report.isEmpty()) << "renames refused from " << k;
    // Hidden is needed because the stage names start with a dot. No stage at all is a valid
    // outcome, namely when everything could be put back.
    const QStringList stages = QDir(folder.path()).entryList({QStringLiteral(".export-*")}, QDir::Dirs | QDir::Hidden);
    for (const QString& stage : stages)
      EXPECT_TRUE(report.contains(stage)) << "renames refused from " << k << ": " << report.toStdString();
    for (const auto& [rel, bytes] : before) {
      // A file of the earlier export counts as kept if its bytes are in their usual place or under
      // old/ in one of the stages, at the same relative path.
      bool found = ReadFile(folder.filePath(rel)) == bytes;
      for (const QString& stage : stages) found = found || ReadFile(folder.filePath(stage + QStringLiteral("/old/") + rel)) == bytes;
      EXPECT_TRUE(found) << "renames refused from " << k << ": " << rel.toStdString() << " of the earlier export is lost";
    }
  }
}

// What a run killed while it exported leaves beside the page: a stage of new files only goes, one that
// holds files it had moved aside is kept and named, one of a run still going is left alone.
TEST_F(TPagePackage, StagesThatEarlierRunsLeft_Should_BeRemovedOrReported) {
  Picture(QStringLiteral("first.png"), 0xFF112233);
  ASSERT_TRUE(Exporter->SaveToFile(OutPath(QStringLiteral("demo.html"))));
  const QByteArray firstPicture = ReadFile(OutPath(QStringLiteral("demo/first.png")));
  // The three stages differ in what they hold: new111 has only new files, old222 has a file under
  // old/, and run333 has new files together with a lock that is held.
  WriteFile(OutPath(QStringLiteral(".export-new111/new/demo.html")), "a page never moved in");
  WriteFile(OutPath(QStringLiteral(".export-old222/old/demo/first.png")), "the only copy of an older picture");
  WriteFile(OutPath(QStringLiteral(".export-run333/new/demo.html")), "a page of a run still going");
  // The lock object has to live through the export below, since the held lock is all that sets
  // this stage apart from new111, which gets removed.
  QLockFile running(OutPath(QStringLiteral(".export-run333/lock")));
  ASSERT_TRUE(running.tryLock(0));

  TVEKExporter& next = NextExporter();
  ASSERT_TRUE(next.SaveToFile(OutPath(QStringLiteral("demo.html")))) << next.Notifications().Text().toStdString();
  EXPECT_FALSE(QFileInfo::exists(OutPath(QStringLiteral(".export-new111"))));
  EXPECT_EQ(ReadFile(OutPath(QStringLiteral(".export-old222/old/demo/first.png"))), QByteArray("the only copy of an older picture"));
  // The picture in place must be the one from the drawing; the older copy in the stage is kept
  // there but not moved back over it.
  EXPECT_EQ(ReadFile(OutPath(QStringLiteral("demo/first.png"))), firstPicture);
  EXPECT_TRUE(next.Notifications().Text().contains(QStringLiteral(".export-old222"))) << next.Notifications().Text().toStdString();
  EXPECT_FALSE(next.Notifications().Text().contains(QStringLiteral(".export-run333")));
  EXPECT_EQ(ReadFile(OutPath(QStringLiteral(".export-run333/new/demo.html"))), QByteArray("a page of a run still going"));
  // Nothing else is left beside the page: its own stage went.
  EXPECT_EQ(QDir(Out.path()).entryList({QStringLiteral(".export-*")}, QDir::Dirs | QDir::Hidden).size(), 2);
}

TEST_F(TPagePackage, TheStreamList_Should_HoldEveryFileInItsOrder) {
  Picture(QStringLiteral("a.png"), 0xFF010203);
  Picture(QStringLiteral("b.jpg"), 0xFF030201);
  auto* audio = Loaded<TVEKAudio>(QByteArray("ID3 tune"), QStringLiteral("tune.mp3"), nullptr, 0, 0, 40, 40);
  (void)audio;
  TExportStreamList list;
  ASSERT_TRUE(Exporter->SaveToStreamlist(list)) << Exporter->Notifications().Text().toStdString();
  QStringList names;
  for (const TExportStream& s : list) names << s.Name;
  // The order is fixed: thumbnails, pictures, preview and media first, then the page, its scripts
  // and the favicon picture. With no page name to go by, the pictures folder is called images. The
  // page is the sixth entry, hence at(5) below.
  EXPECT_EQ(names, (QStringList{"/images/thumbs.png", "/images/a.png", "/images/b.jpg", "/images/preview.jpg", "/images/tune.mp3",
                                "index.html", "/js/murvel.js", "/js/murvelAni.js", "/js/murvelCss.js",
                                "/js/murvelEase.js", "/js/murvelTime.js", "/images/favicon.png"}));
  EXPECT_TRUE(list.at(5).Stream->Bytes().contains("src=\"./images/a.png\""));
  EXPECT_TRUE(list.at(5).Stream->Bytes().contains("data-source=\"./images/tune.mp3\""));
}

TEST_F(TPagePackage, TheStreamListWithMediaBlobs_Should_CarryTheMediaList) {
  Loaded<TVEKAudio>(QByteArray("ID3 tune"), QStringLiteral("tune.mp3"), nullptr, 0, 0, 40, 40);
  Exporter->ExportMediaBlob = true;
  TExportStreamList list;
  ASSERT_TRUE(Exporter->SaveToStreamlist(list));
  QStringList names;
  for (const TExportStream& s : list) names << s.Name;
  const qsizetype media = names.indexOf(QStringLiteral("/images/media.js"));
  // indexOf gives -1 for a missing name, so this has to stop the test before the index is cast to
  // size_t and used.
  ASSERT_GE(media, 0) << names.join(QLatin1Char(' ')).toStdString();
  // The media list precedes the page in the stream list, and in the page its script tag stands
  // directly before murvel.js, so the media variable is defined when the player's script runs.
  EXPECT_LT(media, names.indexOf(QStringLiteral("index.html")));
  EXPECT_TRUE(list.at(size_t(media)).Stream->Bytes().startsWith("var murvelMediaFiles = [\"data:audio/mpeg;base64,"));
  EXPECT_TRUE(list.at(size_t(names.indexOf(QStringLiteral("index.html")))).Stream->Bytes().contains(
      "<script src=\"images/media.js\" type=\"text/javascript\"></script>\r\n<script src=\"js/murvel.js\""));
}

namespace {

// Holds copies of what the checks need, since Gumbo's tree is freed before the result is returned.
struct TParsedPage {
  unsigned Errors = 0;
  QStringList Ids;
  QStringList References;  // src and href values
  int ScriptsWithSource = 0;
};

// Goes through the tree depth first and gathers ids and addresses in document order. Text,
// comments and other nodes that are not elements end the recursion at once.
void Walk(const GumboNode* node, TParsedPage& page) {
  if (node->type != GUMBO_NODE_ELEMENT) return;
  const GumboVector& attributes = node->v.element.attributes;
  if (const GumboAttribute* id = gumbo_get_attribute(&attributes, "id")) page.Ids << QString::fromUtf8(id->value);
  for (const char* name : {"src", "href", "data", "xlink:href"})
    if (const GumboAttribute* a = gumbo_get_attribute(&attributes, name)) page.References << QString::fromUtf8(a->value);
  // A script with inline code has no src and is not counted, which is how the single-file test can
  // demand a count of 0.
  if (node->v.element.tag == GUMBO_TAG_SCRIPT && gumbo_get_attribute(&attributes, "src")) ++page.ScriptsWithSource;
  const GumboVector& children = node->v.element.children;
  for (unsigned i = 0; i < children.length; ++i) Walk(static_cast<const GumboNode*>(children.data[i]), page);
}

TParsedPage Parse(const QByteArray& html) {
  TParsedPage page;
  GumboOutput* out = gumbo_parse_with_options(&kGumboDefaultOptions, html.constData(), size_t(html.size()));
  page.Errors = out->errors.length;
  // Must come before gumbo_destroy_output, which frees the nodes and attribute strings; fromUtf8
  // has copied the values by then.
  Walk(out->root, page);
  gumbo_destroy_output(&kGumboDefaultOptions, out);
  return page;
}

}  // namespace

TEST_F(TPagePackage, APageOfEveryClass_Should_ParseWithTheBaseAndCanvasOnce) {
  FillCanvas();
  ASSERT_TRUE(Exporter->SaveToFile(OutPath(QStringLiteral("all.html")))) << Exporter->Notifications().Text().toStdString();
  // Drops the three-byte order mark, so the parser starts at the markup itself.
  const TParsedPage page = Parse(ReadFile(OutPath(QStringLiteral("all.html"))).mid(3));
  EXPECT_EQ(page.Errors, 0u);
  EXPECT_EQ(page.Ids.count(QStringLiteral("mvlbase")), 1);
  EXPECT_EQ(page.Ids.count(QStringLiteral("mvlcanvas")), 1);
  // A set drops duplicates, so equal sizes mean that each id occurs once in the page.
  EXPECT_EQ(QSet<QString>(page.Ids.begin(), page.Ids.end()).size(), page.Ids.size());
  // Every file the page refers to is there.
  for (const QString& ref : page.References) {
    // Only addresses relative to the page are looked up. They are percent-encoded in the markup
    // and have to be decoded to give the file name on disk.
    if (ref.startsWith(QLatin1String("./")) || ref.startsWith(QLatin1String("js/"))) {
      EXPECT_TRUE(QFileInfo(OutPath(QUrl::fromPercentEncoding(ref.toUtf8()))).isFile()) << ref.toStdString();
    }
  }
}

TEST_F(TPagePackage, TheSingleFilePage_Should_CarryItsScriptsAndReferToFilesThatExist) {
  FillCanvas();
  ASSERT_TRUE(Exporter->SaveToSingleFile(OutPath(QStringLiteral("one.html")))) << Exporter->Notifications().Text().toStdString();
  const QByteArray html = ReadFile(OutPath(QStringLiteral("one.html")));
  const TParsedPage page = Parse(html.mid(3));
  EXPECT_EQ(page.Errors, 0u);
  EXPECT_EQ(page.ScriptsWithSource, 0);
  EXPECT_TRUE(html.contains("var murvelMediaFiles = [\"data:audio/mpeg;base64,"));
  // The media list must stand before the player's code. If the function were missing, indexOf
  // would give -1 and the comparison would fail as well.
  EXPECT_LT(html.indexOf("var murvelMediaFiles"), html.indexOf("function initMurvel"));
  int files = 0;
  for (const QString& ref : page.References) {
    // Embedded data, fragments, blobs and web addresses name no file beside the page; whatever is
    // left must exist on disk.
    if (ref.startsWith(QLatin1String("data:")) || ref.startsWith(QLatin1String("#")) || ref.startsWith(QLatin1String("blob:")) ||
        ref.startsWith(QLatin1String("http")))
      continue;
    EXPECT_TRUE(QFileInfo(OutPath(QUrl::fromPercentEncoding(ref.toUtf8()))).isFile()) << ref.toStdString();
    ++files;
  }
  // Scripts and media are carried inside the page, but other files still lie beside it. At least
  // one must have been checked, or the loop would have proved nothing.
  EXPECT_GT(files, 0);
  EXPECT_FALSE(QFileInfo::exists(OutPath(QStringLiteral("js"))));
  EXPECT_FALSE(QFileInfo::exists(OutPath(QStringLiteral("one/preview.jpg"))));
  EXPECT_FALSE(QFileInfo::exists(OutPath(QStringLiteral("one/media.js"))));
  EXPECT_EQ(Canvas->Config()->JPEGQuality, 70);
}

// Every address in the page's markup that names a file beside it: src, href, data-source,
// data-bgaudiosource and url(...), data URIs and script calls left out.
QStringList PageAddresses(const QByteArray& page) {
  QStringList out;
  const QRegularExpression re(QStringLiteral(
      "(?:src|href|xlink:href|data-source|data-bgaudiosource|content)=\"(\\./[^\"]*|js/[^\"]*|[^\"/:]*/media\\.js)\"|url\\(['\"]?(\\./[^'\")]*)"));
  for (auto it = re.globalMatch(QString::fromUtf8(page)); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    out << (m.captured(1).isEmpty() ? m.captured(2) : m.captured(1));
  }
  return out;
}

// Names that mean something in an address, or that the page keeps for its own files, compile, and every
// address the page writes finds its file.
TEST_F(TPagePackage, HostileNames_Should_CompileAndEveryAddressShouldFindItsFile) {
  AddFrame(0, 0, 800, 600);
  // The first two names are those of the page's own files, so the export has to rename the user's
  // pictures; the check at the end finds the favicon as favicon1.png.
  Picture(QStringLiteral("favicon.png"), 0xFF112233);
  Picture(QStringLiteral("thumbs.png"), 0xFF223344);
  Picture(QStringLiteral("my photo #2 ?&%.png"), 0xFF334455);
  Loaded<TVEKAudio>(QByteArray("RIFF tune"), QStringLiteral("tune #1.wav"), nullptr, 0, 0, 40, 40);
  for (const bool blob : {false, true}) {
    // The %41 tests that the percent sign itself is encoded. Written bare, it would decode to the
    // letter A and the lookup would miss the folder; written as %2541 it decodes back to %41.
    const QString name = blob ? QStringLiteral("Blob #2 %41 \u00FC.html")
                              : QStringLiteral("Lesson #1 ?%&'\" \u00E9\u4E2D.html");
    TVEKExporter& e = NextExporter();
    e.ExportMediaBlob = blob;
    ASSERT_TRUE(e.SaveToFile(OutPath(name))) << e.Notifications().Text().toStdString();
    const QByteArray page = ReadFile(OutPath(name));
    const QStringList addresses = PageAddresses(page);
    // A lower bound, so that a pattern that stopped matching cannot let the loop below pass on an
    // empty list.
    EXPECT_GE(addresses.size(), 9) << addresses.join(QLatin1Char(' ')).toStdString();
    for (const QString& address : addresses) {
      // Whole: no character that ends a path or starts a query or a fragment is left bare.
      EXPECT_FALSE(address.contains(QLatin1Char('#')) || address.contains(QLatin1Char('?')) ||
                   address.contains(QLatin1Char(' ')) || address.contains(QLatin1Char('"')))
          << address.toStdString();
      const QString file = OutPath(QUrl::fromPercentEncoding(address.toUtf8()));
      EXPECT_TRUE(QFileInfo(file).isFile()) << address.toStdString() << " -> " << file.toStdString();
    }
    if (blob) {
      // Cutting the five characters of .html leaves the name of the page's folder.
      const QString folder = name.left(name.size() - 5);
      EXPECT_TRUE(ReadFile(OutPath(folder + QStringLiteral("/media.js"))).contains("\"data:audio/wav;base64,"));
    }
  }
  // The user's favicon went under another name beside the page's own.
  EXPECT_TRUE(QFileInfo(OutPath(QStringLiteral("Lesson #1 ?%&'\" \u00E9\u4E2D/favicon1.png"))).isFile());
}
