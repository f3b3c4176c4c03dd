/*
 * Checks what saving a project produces: the archive's entries and their names, the attributes in
 * its document, the previews, and single pictures of frames or objects. Most tests build the
 * shared sample project anew, save it to memory or to a temporary file and inspect the result
 * through the zip class, the XML helpers, the bitmap loader or the reader. As each test has a
 * canvas of its own, it may change sizes or angles freely. Failed saves are judged by what is left
 * in the target afterwards.
 */
#include "engine/format/project_writer.h"

#include "engine/format/project_document.h"
#include "engine/format/project_reader.h"
#include "engine/format/xml_helpers.h"
#include "engine/format/zip_file.h"
#include "engine/model/canvas.h"
#include "engine/model/frame.h"
#include "engine/model/group.h"
#include "engine/model/spotlight.h"
#include "platform/bitmap.h"
#include "platform/exception.h"
#include "platform/stream.h"
#include "project_test_support.h"
#include "support/failing_stream.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>

#include <memory>

using namespace projecttest;

namespace {

// QString has no output operator for standard streams, so failure messages go through std::string.
std::string Str(const QString& s) { return s.toStdString(); }

QString WriteFile(const QString& name, const QByteArray& bytes) {
  const QString path = zbtest::TempDir() + QLatin1Char('/') + name;
  SaveBytesToFile(path, bytes);
  return path;
}

// The exit code starts at -1, so a program that could not be started, crashed or ran out of time
// never looks like a success.
struct TRun {
  int ExitCode = -1;
  QByteArray Out;
};

TRun RunProgram(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  TRun r;
  // Waits a minute at most. This is also false when the program did not start. On the early return
  // the QProcess destructor kills a program that is still running.
  if (!p.waitForFinished(60000)) return r;
  r.ExitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  // Error output is appended to normal output, so an exact comparison of Out also fails on an
  // unexpected warning.
  r.Out = p.readAllStandardOutput() + p.readAllStandardError();
  return r;
}

// The attribute of the first element of that name in the archive's document.
QString DocumentAttribute(const QByteArray& archive, const char* element, const char* attribute) {
  pugi::xml_document doc;
  XmlParse(doc, Entry(archive, QStringLiteral("image.xml")));
  const pugi::xml_node root = doc.document_element();
  // The element asked for may be the document's root itself, so that is checked before searching
  // for it.
  const pugi::xml_node e = XmlNameIs(root, element) ? root : XmlFindElement(root, element);
  // The marker tells an attribute that was not written from one written as an empty text; tests
  // expect it where something must be left out.
  return XmlAttrText(e, attribute, QStringLiteral("<missing>"));
}

}  // namespace

// One writer serves the whole table and remembers the names it gave out, so the order of the rows
// matters. A taken name is counted up from the number it ends in until one is free: "a2.png" with
// other bytes finds a2, a3 and a4 in use and becomes "a5.png", and "shot7.jpg" becomes
// "shot8.jpg". Folders are cut off, and an empty name turns into "image".
TEST(ProjectWriter, ImageNamesShareEqualBytesAndNumberTheOthers) {
  auto canvas = std::make_unique<TVEKCanvas>(nullptr);
  TVEKWriter writer(canvas.get());
  // red and red2 are separate streams with equal bytes, so a shared name proves that contents are
  // compared and not addresses.
  const TMemoryStream red(PngBytes(2, 2, 0xFFFF0000)), red2(PngBytes(2, 2, 0xFFFF0000)),
      blue(PngBytes(2, 2, 0xFF0000FF)), green(PngBytes(2, 2, 0xFF00FF00)), grey(PngBytes(2, 2, 0xFF808080)),
      jpeg(QByteArray("jpeg bytes"));
  struct Case {
    const char* name;
    const TMemoryStream* data;
    const char* stored;
  };
  const Case cases[] = {
      {"a.png", &red, "a.png"},
      {"A.PNG", &red2, "a.png"},  // same bytes under the same name (any case): shared
      {"a.png", &blue, "a2.png"},
      {"a.png", &green, "a3.png"},
      // Only a picture of the same name is compared: equal to a2's bytes, still a new entry.
      {"a.png", &blue, "a4.png"},
      {"a2.png", &grey, "a5.png"},
      {"shot7.jpg", &jpeg, "shot7.jpg"},
      {"shot7.jpg", &red, "shot8.jpg"},
      {"../folder\\x.png", &grey, "x.png"},
      {"", &grey, "image"},
      {"noext", &grey, "noext"},
      {"noext", &red, "noext2"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(writer.GetImageName(QString::fromLatin1(c.name), *c.data), QString::fromLatin1(c.stored)) << c.name;
}

TEST(ProjectWriter, APictureUnderATakenNameGetsItsOwnEntry) {
  std::unique_ptr<TVEKCanvas> canvas = BuildProject();
  const QByteArray archive = Save(*canvas);
  const QStringList names = EntryNames(archive);
  // The comparison covers the order of the entries as well: the document, one preview for each of
  // the three frames, then the pictures and audio. The sample project uses "shot.png" twice with
  // different colours, hence "shot2.png".
  EXPECT_EQ(names, (QStringList{QStringLiteral("image.xml"), QStringLiteral("preview.png"),
                                QStringLiteral("preview2.png"), QStringLiteral("preview3.png"),
                                QStringLiteral("images/back.png"), QStringLiteral("images/music.mp3"),
                                QStringLiteral("images/shot.png"), QStringLiteral("images/shot2.png")}));
  EXPECT_EQ(Entry(archive, QStringLiteral("images/shot.png")), PngBytes(8, 6, 0xFFFF0000));
  EXPECT_EQ(Entry(archive, QStringLiteral("images/shot2.png")), PngBytes(8, 6, 0xFF0000FF));
  EXPECT_EQ(Entry(archive, QStringLiteral("images/music.mp3")), QByteArray("ID3 not really audio"));

  // Pictures are stored as they are, the rest deflated.
  TMemoryStream in(archive);
  TWXZipFile zip;
  zip.Open(in, TZipMode::zmRead);
  // In the zip format, method 0 is stored and 8 is deflate.
  for (int i = 0; i < zip.FileCount(); ++i)
    EXPECT_EQ(zip.FileInfo(i).CompressionMethod, zip.FileName(i).startsWith(QLatin1String("images/")) ? 0 : 8)
        << Str(zip.FileName(i));

  // Each object reads back with its own picture.
  auto read = std::make_unique<TVEKCanvas>(nullptr);
  ASSERT_TRUE(Load(*read, archive));
  // The picture shapes get no name when they are built, so they are looked up under Spotlight1 and
  // Spotlight2. The assertion further down has to come before their data is used, since a failed
  // lookup or cast leaves a null pointer.
  auto* first = dynamic_cast<TVEKCustomShape*>(read->FindComponent(QStringLiteral("Spotlight1")));
  auto* second = dynamic_cast<TVEKCustomShape*>(read->FindComponent(QStringLiteral("Spotlight2")));
  ASSERT_TRUE(first && second && first->FillImageData() && second->FillImageData());
  EXPECT_EQ(first->FillImageData()->Bytes(), PngBytes(8, 6, 0xFFFF0000));
  EXPECT_EQ(second->FillImageData()->Bytes(), PngBytes(8, 6, 0xFF0000FF));
}

TEST(ProjectWriter, OnePreviewPerFrameAtItsSizeOrOneOfTheCanvas) {
  std::unique_ptr<TVEKCanvas> framed = BuildProject();
  // Canvas and frames start at 400 by 300. Resizing only the third frame shows that preview3.png
  // follows its own frame and not the canvas.
  framed->Frames()[2]->SetSize(200, 100);
  const QByteArray archive = Save(*framed);
  TBitmap third;
  TMemoryStream png(Entry(archive, QStringLiteral("preview3.png")));
  third.LoadFromStream(png);
  EXPECT_EQ(third.Width(), 200);
  EXPECT_EQ(third.Height(), 100);

  // Without frames there is a single preview of the whole canvas. The object is only 20 wide, so a
  // width of 64 can come from nothing but the canvas.
  auto loose = std::make_unique<TVEKCanvas>(nullptr);
  loose->SetSize(64, 32);
  (new TVEKSpotlight(loose.get()))->SetBounds(0, 0, 20, 20);
  const QByteArray single = Save(*loose);
  EXPECT_EQ(EntryNames(single), (QStringList{QStringLiteral("image.xml"), QStringLiteral("preview.png")}));
  TBitmap whole;
  TMemoryStream wholePng(Entry(single, QStringLiteral("preview.png")));
  whole.LoadFromStream(wholePng);
  EXPECT_EQ(whole.Width(), 64);
  // A canvas without a background picture leaves the attribute out instead of writing it empty.
  EXPECT_EQ(DocumentAttribute(single, "canvas", "background-image"), QStringLiteral("<missing>"));
}

TEST(ProjectWriter, ACopyNamesWhereItsObjectsSatAndHasNoPreviews) {
  std::unique_ptr<TVEKCanvas> canvas = BuildProject();
  auto* group = dynamic_cast<TVEKGroup*>(canvas->Frames()[1]->Controls(0));
  ASSERT_NE(group, nullptr);
  // The angle is set so that the parent's rotation in the copy has a value to show; it is written
  // in the fixed form with four decimals.
  group->SetRotationAngle(30);
  QList<TVEKObject*> members;
  // The members are copied and not the group itself, which makes the group the parent that the
  // document names.
  for (TVEKObject* o : ChildObjects(*group)) members << o;
  const QByteArray copy = Save(*canvas, &members);
  // Names are numbered afresh for each save. This is the picture a full save stores as
  // "shot2.png", but the red one is not part of the copy, so "shot.png" is free.
  EXPECT_EQ(EntryNames(copy), (QStringList{QStringLiteral("image.xml"), QStringLiteral("images/shot.png")}));
  EXPECT_EQ(DocumentAttribute(copy, "canvas", "parentrotation"), QStringLiteral("30.0000"));
  EXPECT_EQ(DocumentAttribute(copy, "canvas", "parentid"), QString::number(ObjectIdentity(group)));
  EXPECT_EQ(DocumentAttribute(copy, "canvas", "canvasid"), QString::number(ObjectIdentity(canvas.get())));
  EXPECT_EQ(DocumentAttribute(copy, "canvas", "width"), QStringLiteral("<missing>"));
  EXPECT_EQ(DocumentAttribute(copy, "templates", "id"), QStringLiteral("<missing>"));
  // Only the copied frames are listed, with their place in the source's list.
  const QList<TVEKObject*> frame{canvas->Frames()[2]};
  const QByteArray frameCopy = Save(*canvas, &frame);
  pugi::xml_document doc;
  XmlParse(doc, Entry(frameCopy, QStringLiteral("image.xml")));
  const std::vector<pugi::xml_node> listed = XmlChildElements(XmlFindElement(doc.document_element(), "frames"));
  ASSERT_EQ(listed.size(), 1u);
  // The copy holds one frame, yet its index is 2, its position in the source canvas, and not 0.
  EXPECT_EQ(XmlAttrText(listed[0], "index"), QStringLiteral("2"));

  // An empty list writes nothing.
  TVEKWriter writer(canvas.get());
  TMemoryStream out(QByteArray("before"));
  // The position is put behind the existing six bytes, so anything written would show as added
  // text. The refused save must neither append to the stream nor clear it.
  out.SetPosition(6);
  const QList<TVEKObject*> none;
  EXPECT_FALSE(writer.SaveToStream(out, &none));
  EXPECT_EQ(out.Bytes(), QByteArray("before"));
}

TEST(ProjectWriter, AFailedSaveLeavesTheOldFileAsItWas) {
  std::unique_ptr<TVEKCanvas> canvas = BuildProject();
  const QByteArray old = QByteArray("the project saved last time ") + QByteArray(300, 'o');
  const QString path = WriteFile(QStringLiteral("kept.zorbx"), old);
  const QString blocker = WriteFile(QStringLiteral("a-file"), "not a folder");
  TVEKWriter writer(canvas.get());
  // One target lies in a folder that does not exist, the other treats a plain file as a folder.
  // Both must return false, and the plain file has to keep its content.
  EXPECT_FALSE(writer.SaveToFile(zbtest::TempDir() + QStringLiteral("/no/such/folder/x.zorbx")));
  EXPECT_FALSE(writer.SaveToFile(blocker + QStringLiteral("/x.zorbx")));
  EXPECT_EQ(zbtest::ReadFileBytes(blocker), QByteArray("not a folder"));

  // A disk that fills at every tenth of the archive.
  const qint64 size = Save(*canvas).size();
  // Every limit is below the full size of the archive, so no round can have room to finish. The
  // first round allows no bytes at all. The step needs an archive of at least ten bytes, or the
  // loop would stand still.
  for (qint64 n = 0; n < size; n += size / 10) {
    bool saved = true;
    {
      // The limit object lives only inside these braces, around the save. It has to be gone before
      // the old file is read back and compared, and before later tests write files.
      zbtest::TFileSizeLimit limit{rlim_t(n)};
      saved = writer.SaveToFile(path);
    }
    EXPECT_FALSE(saved) << n;
    EXPECT_EQ(zbtest::ReadFileBytes(path), old) << n;
  }
  // The pattern also matches names that merely begin with "kept", so a partly written file left
  // next to the target under such a name would be found.
  EXPECT_EQ(QFileInfo(path).dir().entryList({QStringLiteral("kept*")}, QDir::Files),
            QStringList{QStringLiteral("kept.zorbx")});

  // A stream that fails part way gets no archive and the error.
  zbtest::TFailingStream failing(200);
  // The stream form reports a write error by throwing, where the file form above returned false.
  EXPECT_THROW(writer.SaveToStream(failing, nullptr), Exception);

  // The same writer is used again after all its failures: a failed save must not leave state
  // behind that spoils the next one.
  ASSERT_TRUE(writer.SaveToFile(path));
  auto read = std::make_unique<TVEKCanvas>(nullptr);
  TVEKReader reader(read.get());
  EXPECT_TRUE(reader.LoadFromFile(path, false));
  EXPECT_EQ(read->Frames().size(), 3);
}

// Reads the archive with two independent zip implementations, so an error shared by our own writer
// and reader cannot hide. The test is skipped unless both tools are installed.
TEST(ProjectWriter, OurArchivesPassUnzipAndPythonsZipfile) {
  const QString path = WriteFile(QStringLiteral("tools.zorbx"), Save(*BuildProject()));
  const QString unzip = QStandardPaths::findExecutable(QStringLiteral("unzip"));
  const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
  if (unzip.isEmpty() || python.isEmpty()) GTEST_SKIP() << "unzip and python3 are needed";
  const TRun tested = RunProgram(unzip, {QStringLiteral("-t"), path});
  EXPECT_EQ(tested.ExitCode, 0) << tested.Out.constData();
  EXPECT_TRUE(tested.Out.contains("No errors detected")) << tested.Out.constData();
  // testzip() gives the name of the first damaged entry, or None when all checksums match. The 8
  // is the document, three previews and four files under images/, so it changes when the sample
  // project gains a frame or a picture.
  const TRun checked = RunProgram(python, {QStringLiteral("-c"), QStringLiteral("import sys, zipfile\n"
                                                                         "z = zipfile.ZipFile(sys.argv[1])\n"
                                                                         "print(z.testzip(), len(z.namelist()))\n"),
                                    path});
  EXPECT_EQ(checked.ExitCode, 0) << checked.Out.constData();
  EXPECT_EQ(checked.Out.trimmed(), QByteArray("None 8"));
}

TEST(ProjectWriter, PicturesOfFramesAndObjects) {
  std::unique_ptr<TVEKCanvas> canvas = BuildProject();
  TVEKWriter writer(canvas.get());
  struct Case {
    const char* name;
    Integer frame;
    const char* signature;
    int width;
  };
  // The ending of the name selects the format, in any letter case. The signature column holds the
  // first bytes of each format, so the check looks at the data and not at the name.
  const Case cases[] = {
      {"dummy.png", 0, "\x89PNG", 400},
      {"x.JPG", 1, "\xFF\xD8", 400},
      {"x.bmp", 2, "BM", 400},
      // An index that is no frame: the whole canvas.
      {"x.png", 7, "\x89PNG", 400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TMemoryStream out;
    ASSERT_TRUE(writer.SaveToBitmap(out, QString::fromLatin1(c.name), c.frame));
    EXPECT_TRUE(out.Bytes().startsWith(c.signature));
    TBitmap b;
    // Saving leaves the position behind the written picture and loading starts at the position, so
    // the stream is rewound first.
    out.SetPosition(0);
    b.LoadFromStream(out);
    EXPECT_EQ(b.Width(), c.width);
  }
  // The object form gives PNG whatever the name says.
  const QList<TVEKObject*> arrow{dynamic_cast<TVEKObject*>(canvas->FindComponent(QStringLiteral("Arrow")))};
  TMemoryStream objects;
  ASSERT_TRUE(writer.SaveToBitmap(objects, QStringLiteral("x.jpg"), arrow));
  EXPECT_TRUE(objects.Bytes().startsWith("\x89PNG"));

  // The file form writes only a picture that rendered.
  const QString picture = zbtest::TempDir() + QStringLiteral("/frame.png");
  ASSERT_TRUE(writer.SaveToBitmap(picture, 0));
  EXPECT_TRUE(zbtest::ReadFileBytes(picture).startsWith("\x89PNG"));
  auto empty = std::make_unique<TVEKCanvas>(nullptr);
  // A canvas without any area has nothing to render. The save must then fail before it touches the
  // target, so the picture already there stays as it was.
  empty->SetSize(0, 0);
  TVEKWriter nothing(empty.get());
  const QString kept = WriteFile(QStringLiteral("kept.png"), "old picture");
  EXPECT_FALSE(nothing.SaveToBitmap(kept, 0));
  EXPECT_EQ(zbtest::ReadFileBytes(kept), QByteArray("old picture"));
}
