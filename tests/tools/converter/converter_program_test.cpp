/*
 * Tests the conversion of .pvq images to .zorbx projects on two levels: in process through
 * RunConverter, with a callback for the messages and usually one for the save, and as a child
 * process where ZB_PVQ2ZORB names the program. The fixture writes each input into a temporary
 * folder. Its recording saver copies the facts of interest from the canvas into `saved`, while the
 * messages collect in `lines`. Neither is reset between runs, so a test that runs twice clears
 * `lines` itself before comparing it again.
 */
#include "tools/converter/converter_program.h"

#include "tools/converter/legacy_image.h"
#include "tools/converter/legacy_objects.h"
#include "tools/converter/legacy_writer.h"
#include "engine/format/project_reader.h"
#include "engine/model/canvas.h"
#include "engine/model/frame.h"
#include "engine/model/object.h"

#include "legacy_test_util.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <memory>
#include <stdexcept>

using legacy_test::Bytes;

namespace {

// The line feeds are part of one message, so a usage run adds a single entry to `lines`.
const QString kUsage = QStringLiteral(
    "Zorbix command line converter for Porvant (.pvq) images\n"
    "USAGE:\n"
    "pvq2zorb.exe \"<sourcefile.pvq>\" \"<outputfile.zorbx>\"");

// What the saver saw of the canvas: the frames and, per frame, its objects by class and name.
struct TSaved {
  // Separates a run that never reached the saver from one that saved an empty canvas.
  bool called = false;
  QString path;
  int frameCount = 0;
  QString frameName;
  TRectF frameBounds;
  TSizeF canvasSize;
  // This default and the zero background differ from what a converted image is expected to have,
  // so a field that was not filled in makes the checks fail.
  TVEKFrameAlign frameAlign = TVEKFrameAlign::fmNone;
  TAlphaColor background = 0;
  QStringList objects;
};

class ConverterProgram : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running without a usable folder.
  void SetUp() override { ASSERT_TRUE(dir.isValid()); }

  // Runs with a saver that records the canvas and answers `saveResult`.
  int Run(const QStringList& params, bool saveResult = true) {
    // Everything wanted from the canvas is copied inside the callback, because the reference is
    // handed over for that call only. The objects are appended, so a second saving run in the same
    // test would add to the first list.
    return RunConverter(
        params, [this](const QString& line) { lines << line; },
        [this, saveResult](TVEKCanvas& canvas, const QString& path) {
          saved.called = true;
          saved.path = path;
          saved.frameCount = int(canvas.Frames().size());
          saved.canvasSize = canvas.Size();
          saved.frameAlign = canvas.FrameAlign();
          saved.background = canvas.BackgroundColor();
          if (!canvas.Frames().isEmpty()) {
            TVEKObject* frame = canvas.Frames().first();
            saved.frameName = frame->Name();
            saved.frameBounds = frame->BoundsRect();
            // Children that are not TVEKObject are passed over, so the list holds drawable objects
            // in child order.
            for (TFmxObject* child : frame->ChildrenList())
              if (auto* o = dynamic_cast<TVEKObject*>(child)) saved.objects << o->ClassName() + ":" + o->Name();
          }
          return saveResult;
        });
  }

  // Returns the full path for use as a parameter. The file is closed by its destructor on return,
  // so the bytes are on disk before the converter opens it. EXPECT is used because a fatal
  // assertion cannot return from a function with a result.
  QString Write(const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
  }

  QTemporaryDir dir;
  QStringList lines;
  TSaved saved;
};

// Gives the smallest valid input; some tests cut or alter these bytes to make a broken one.
QByteArray EmptyImage(int width, int height) {
  TKXImage image(width, height);
  return WriteLegacyImage(image);
}

TEST(ConverterPaths, TheOutputDefaultsToTheSourceWithTheProjectExtension) {
  struct Case {
    const char* source;
    const char* output;
  };
  // Only what follows the last dot of the file name is replaced. The dot in "/pics.old/demo"
  // belongs to the folder and is left alone, "demo.tar.pvq" loses just ".pvq", and the final dot
  // of "demo." counts as an empty extension.
  const Case cases[] = {
      {"/pics/demo.pvq", "/pics/demo.zorbx"},
      {"/pics/demo", "/pics/demo.zorbx"},
      {"/pics.old/demo", "/pics.old/demo.zorbx"},
      {"/pics/demo.tar.pvq", "/pics/demo.tar.zorbx"},
      {"/pics/demo.", "/pics/demo.zorbx"},
  };
  for (const Case& c : cases) EXPECT_EQ(DefaultOutputPath(QString::fromUtf8(c.source)), QString::fromUtf8(c.output));
}

TEST_F(ConverterProgram, WithoutASourceOnlyTheUsageIsPrinted) {
  EXPECT_EQ(Run({}), 1);
  EXPECT_EQ(lines, QStringList{kUsage});
  lines.clear();
  // An empty first parameter counts as no source, even with an output path behind it.
  EXPECT_EQ(Run({QString(), QStringLiteral("out.zorbx")}), 1);
  EXPECT_EQ(lines, QStringList{kUsage});
  EXPECT_FALSE(saved.called);
}

TEST_F(ConverterProgram, AMissingSourceIsReportedAndFails) {
  const QString source = dir.filePath(QStringLiteral("missing.pvq"));
  EXPECT_EQ(Run({source}), 1);
  // The order is fixed: first the reason, then the general failure line.
  EXPECT_EQ(lines, (QStringList{QStringLiteral("Source file \"%1\" not found.").arg(source),
                                QStringLiteral("Conversion failed. Could not convert \"%1\".").arg(source)}));
  EXPECT_FALSE(saved.called);
  // A folder is no source file either.
  lines.clear();
  EXPECT_EQ(Run({dir.path()}), 1);
  EXPECT_EQ(lines.first(), QStringLiteral("Source file \"%1\" not found.").arg(dir.path()));
}

TEST_F(ConverterProgram, AnEmptyImageGivesOneEmptyFrameOfItsSize) {
  const QString source = Write(QStringLiteral("demo.pvq"), EmptyImage(640, 480));
  EXPECT_EQ(Run({source}), 0);
  const QString output = dir.filePath(QStringLiteral("demo.zorbx"));
  EXPECT_EQ(lines, QStringList{QStringLiteral("\"%1\" successfully converted. Output file: %2").arg(source, output)});
  EXPECT_EQ(saved.path, output);
  EXPECT_EQ(saved.frameCount, 1);
  EXPECT_EQ(saved.frameName, QStringLiteral("Slide1"));
  // The frame is centred on the origin, so a width of 640 runs from -320 to 320 and a height of
  // 480 from -240 to 240.
  EXPECT_EQ(saved.frameBounds, TRectF(-320, -240, 320, 240));
  EXPECT_EQ(saved.canvasSize, TSizeF(640, 480));
  EXPECT_EQ(saved.frameAlign, TVEKFrameAlign::fmGrid);
  EXPECT_EQ(saved.background, 0xFFFFFFFFu);
  EXPECT_TRUE(saved.objects.isEmpty());
}

TEST_F(ConverterProgram, RelativePathsAreTakenFromTheCurrentFolder) {
  Write(QStringLiteral("demo.pvq"), EmptyImage(10, 10));
  const QString before = QDir::currentPath();
  // The current folder belongs to the whole process. It is put back right after the run and before
  // any check, so that other tests are not affected.
  ASSERT_TRUE(QDir::setCurrent(dir.path()));
  const int code = Run({QStringLiteral("demo.pvq"), QStringLiteral("sub/../out.zorbx")});
  QDir::setCurrent(before);
  EXPECT_EQ(code, 0);
  // The folder "sub" does not exist, so the ".." has to be resolved in the text of the path and
  // not on disk.
  EXPECT_EQ(saved.path, QDir(dir.path()).absoluteFilePath(QStringLiteral("out.zorbx")));
  EXPECT_EQ(lines.last(), QStringLiteral("\"%1\" successfully converted. Output file: %2")
                              .arg(QDir(dir.path()).absoluteFilePath(QStringLiteral("demo.pvq")), saved.path));
}

TEST_F(ConverterProgram, VisibleObjectsAreMappedInOrderAndHiddenOnesLeaveNoGap) {
  TKXImage image(200, 100);
  // The old colour keeps red in its lowest byte. 0x0000FF is therefore pure red and becomes
  // 0xFFFF0000 on the canvas, with full opacity added.
  image.SetBackgroundcolor(0x0000FF);
  // Name and visibility are set before the move, since the pointer is empty once the image owns
  // the object.
  auto add = [&image](std::unique_ptr<TKXBase> o, const char* name, bool visible) {
    o->SetName(QString::fromLatin1(name));
    o->SetVisible(visible);
    image.AppendObject(std::move(o));
  };
  add(std::make_unique<TKXShapeObject>(), "Box", true);
  add(std::make_unique<TKXLine>(), "Hidden", false);
  add(std::make_unique<TKXText>(), "Label", true);
  // Names the canvas already holds fall back to the next free one instead of failing.
  add(std::make_unique<TKXLine>(), "Box", true);
  // The frame already holds the name "Slide1", so this object ends up as "Slide2": a trailing
  // number is counted up, while "Box" gets a 1 appended.
  add(std::make_unique<TKXCallout>(), "Slide1", true);
  // An object without a name receives one made from its new type, here "Image1".
  add(std::make_unique<TKXButton>(), "", true);
  // The hotspot is visible and yet expected to produce no object, so its absence from the list
  // below is part of the check.
  auto hotspot = std::make_unique<TKXHotspot>();
  hotspot->SetVisible(true);
  image.AppendHotspot(std::move(hotspot));
  const QString source = Write(QStringLiteral("objects.pvq"), WriteLegacyImage(image));
  EXPECT_EQ(Run({source, dir.filePath(QStringLiteral("x.zorbx"))}), 0) << lines.join('\n').toStdString();
  EXPECT_EQ(saved.background, 0xFFFF0000u);
  EXPECT_EQ(saved.objects, (QStringList{"TVEKShape:Box", "TVEKText:Label", "TVEKLine:Box1",
                                        "TVEKCalloutShape:Slide2", "TVEKImage:Image1"}));
}

TEST_F(ConverterProgram, ReaderErrorsArePrintedAndTheRunGoesOn) {
  // An unknown property costs only itself. It is reported, but the line object carrying it is
  // still converted and the run still returns 0.
  const QByteArray object = Bytes().component("TKXLine", "Line1").prop("Nonsense").vInt8(1).endComponent();
  // Built by hand so that the file can carry a property the object does not know.
  const QByteArray file = Bytes()
                              .u8(1)
                              .component("TKXImage", "")
                              .prop("Width")
                              .vInt8(10)
                              .endComponent()
                              .i32(0)
                              .i32(1)
                              .raw(object);
  const QString source = Write(QStringLiteral("bad.pvq"), file);
  EXPECT_EQ(Run({source}), 0);
  ASSERT_EQ(lines.size(), 2);
  EXPECT_TRUE(lines[0].startsWith(QStringLiteral("reader.error: "))) << lines[0].toStdString();
  EXPECT_TRUE(lines[1].contains(QStringLiteral("successfully converted")));
  EXPECT_EQ(saved.objects, QStringList{"TVEKLine:Line1"});
}

TEST_F(ConverterProgram, ErrorsEndInTheExceptionLineAndTheFailureLine) {
  // Only the first byte is changed from a valid file, so nothing else can be the cause of the
  // refusal.
  const QString invalid = Write(QStringLiteral("v2.pvq"), QByteArray(1, char(2)) + EmptyImage(1, 1).mid(1));
  EXPECT_EQ(Run({invalid}), 1);
  EXPECT_EQ(lines, (QStringList{QStringLiteral("Exception: Invalid image file"),
                                QStringLiteral("Conversion failed. Could not convert \"%1\".").arg(invalid)}));
  EXPECT_FALSE(saved.called);

  lines.clear();
  // Nine bytes end in the middle of the data, which makes the reader run out. Only the start of
  // the message is compared, leaving its wording free.
  const QString broken = Write(QStringLiteral("broken.pvq"), EmptyImage(1, 1).left(9));
  EXPECT_EQ(Run({broken}), 1);
  ASSERT_EQ(lines.size(), 2);
  EXPECT_TRUE(lines[0].startsWith(QStringLiteral("EReadError: "))) << lines[0].toStdString();
  EXPECT_EQ(lines[1], QStringLiteral("Conversion failed. Could not convert \"%1\".").arg(broken));

  // A save that fails or throws.
  const QString good = Write(QStringLiteral("good.pvq"), EmptyImage(4, 4));
  lines.clear();
  // A saver that answers false gives no reason, so the failure line stands alone without an
  // exception line before it.
  EXPECT_EQ(Run({good}, false), 1);
  EXPECT_EQ(lines, QStringList{QStringLiteral("Conversion failed. Could not convert \"%1\".").arg(good)});
  lines.clear();
  // A standard exception out of the saver must be caught as well and turned into exit code 1
  // instead of leaving RunConverter.
  const int code = RunConverter(
      {good}, [this](const QString& line) { lines << line; },
      [](TVEKCanvas&, const QString&) -> bool { throw std::runtime_error("disk on fire"); });
  EXPECT_EQ(code, 1);
  EXPECT_EQ(lines, (QStringList{QStringLiteral("Exception: disk on fire"),
                                QStringLiteral("Conversion failed. Could not convert \"%1\".").arg(good)}));
}

TEST_F(ConverterProgram, AnOutputInAMissingFolderFailsAndLeavesNothing) {
  const QString source = Write(QStringLiteral("demo.pvq"), EmptyImage(4, 4));
  const QString output = dir.filePath(QStringLiteral("no/such/folder/demo.zorbx"));
  // No saver is passed, so the default one really writes to disk. It must not create the missing
  // folders.
  EXPECT_EQ(RunConverter({source, output}, [this](const QString& line) { lines << line; }), 1);
  EXPECT_EQ(lines.last(), QStringLiteral("Conversion failed. Could not convert \"%1\".").arg(source));
  EXPECT_FALSE(QFile::exists(output));
}

#ifdef ZB_PVQ2ZORB
// The program itself: its lines end with a line feed alone, and the exit code says how the run went.
TEST_F(ConverterProgram, TheProgramPrintsLinesAndExitsWithItsCode) {
  struct Case {
    QStringList args;
    int code;
    QByteArray out;
  };
  const QString missing = dir.filePath(QStringLiteral("missing.pvq"));
  const Case cases[] = {
      {{}, 1, kUsage.toUtf8() + '\n'},
      {{missing}, 1,
       QStringLiteral("Source file \"%1\" not found.\nConversion failed. Could not convert \"%1\".\n")
           .arg(missing)
           .toUtf8()},
  };
  // The built-in English texts, whatever language the desktop or a stored choice names.
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
  // The folder is never created, so no stored language choice can be found in it.
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("no-settings")));
  for (const Case& c : cases) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(ZB_PVQ2ZORB), c.args);
    // Fatal, because the exit code and output mean nothing while the program is still running.
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), c.code);
    EXPECT_EQ(p.readAllStandardOutput(), c.out);
  }
}
// The messages come in the language chosen in the editor beside the program, else in the desktop's.
TEST_F(ConverterProgram, TheProgramSpeaksTheEditorsLanguage) {
  const QString bin = QFileInfo(QStringLiteral(ZB_PVQ2ZORB)).absolutePath();
  // Without the built language files the German and French rows could not pass, so the test is
  // skipped rather than failed.
  if (!QFileInfo::exists(bin + QStringLiteral("/Zorbix.DE"))) GTEST_SKIP() << "no language files were built";
  const QString missing = dir.filePath(QStringLiteral("missing.pvq"));
  struct Case {
    const char* Name;
    QByteArray Locales;
    const char* Desktop;
    QString FirstLine;
  };
  // The stored choice is keyed by the full path of the editor, not of the converter, though both
  // lie in the same folder.
  const QByteArray editor = (bin + QStringLiteral("/Zorbix")).toUtf8();
  // The rows set the order of precedence: a stored choice beats the desktop, the desktop counts
  // when nothing is stored, and the stored value "EXE" selects the built-in English even on a
  // German desktop.
  const Case cases[] = {
      {"the editor's choice", editor + "=DE\n", "en_US.UTF-8", QStringLiteral("Quelldatei \"%1\" nicht gefunden.")},
      {"the desktop's language", QByteArray(), "fr_FR.UTF-8", QStringLiteral("Fichier source « %1 » introuvable.")},
      {"the built-in texts chosen", editor + "=EXE\n", "de_DE.UTF-8", QStringLiteral("Source file \"%1\" not found.")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each row has its own folder, so the choice written for the first cannot leak into the
    // second, which needs none.
    const QString config = dir.filePath(QStringLiteral("config-%1").arg(QString::fromLatin1(c.Name).replace(' ', '-')));
    QDir().mkpath(config + QStringLiteral("/com.quadrel.zorbix"));
    if (!c.Locales.isEmpty()) {
      QFile f(config + QStringLiteral("/com.quadrel.zorbix/Locales"));
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(c.Locales);
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    // All four variables are set, since one left over from the machine running the test could
    // outrank the others and change the language.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"}) env.insert(QString::fromLatin1(name), QString::fromLatin1(c.Desktop));
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(ZB_PVQ2ZORB), {missing});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 1);
    // Only the first line is compared. It is decoded as UTF-8 because the French text has
    // characters beyond ASCII.
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).section(QLatin1Char('\n'), 0, 0), c.FirstLine.arg(missing));
  }
}
// The whole way: the program converts a file and the project it writes reads back with its frame and objects.
TEST_F(ConverterProgram, TheProgramWritesAProjectThatReadsBack) {
  TKXImage image(300, 200);
  auto box = std::make_unique<TKXShapeObject>();
  box->SetName(QStringLiteral("Box"));
  // Hidden objects are left out of the conversion, so visibility is set explicitly.
  box->SetVisible(true);
  image.AppendObject(std::move(box));
  auto label = std::make_unique<TKXText>();
  label->SetName(QStringLiteral("Label"));
  label->SetVisible(true);
  image.AppendObject(std::move(label));
  const QString source = Write(QStringLiteral("whole.pvq"), WriteLegacyImage(image));
  const QString output = dir.filePath(QStringLiteral("whole.zorbx"));
  QProcess p;
  p.start(QStringLiteral(ZB_PVQ2ZORB), {source, output});
  ASSERT_TRUE(p.waitForFinished(60000));
  // Fatal, since there would be no project to read back; the program's own output explains the
  // failure.
  ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardOutput().toStdString();

  auto canvas = std::make_unique<TVEKCanvas>(nullptr);
  {
    // The block ends the reader's life before the canvas is examined, and the canvas outlives it.
    TVEKReader reader(canvas.get());
    ASSERT_TRUE(reader.LoadFromFile(output, false));
  }
  ASSERT_EQ(canvas->Frames().size(), 1);
  TVEKObject* frame = canvas->Frames().first();
  EXPECT_EQ(frame->Name(), QStringLiteral("Slide1"));
  // An image of 300 by 200 centred on the origin reaches 150 to each side and 100 up and down.
  EXPECT_EQ(frame->BoundsRect(), TRectF(-150, -100, 150, 100));
  QStringList objects;
  for (TFmxObject* child : frame->ChildrenList())
    if (auto* o = dynamic_cast<TVEKObject*>(child)) objects << o->ClassName() + ":" + o->Name();
  EXPECT_EQ(objects, (QStringList{"TVEKShape:Box", "TVEKText:Label"}));
}

// A property name read from the file that would set the terminal's title and clear its screen is printed
// with its control characters shown, not sent.
TEST_F(ConverterProgram, TheProgramPrintsControlCharactersFromTheFileEscaped) {
  // The literal is split after \x9B because a hex escape takes in every hex digit that follows,
  // and the "2" would become part of it. 9B is the one-byte form of the ESC [ that starts a
  // terminal command.
  const QByteArray name = "\x1B]0;owned\x07\x1B[2J\x9B" "2J";
  const QByteArray object = Bytes().component("TKXLine", "Line1").prop(name).vInt8(1).endComponent();
  const QByteArray file =
      Bytes().u8(1).component("TKXImage", "").prop("Width").vInt8(10).endComponent().i32(0).i32(1).raw(object);
  const QString source = Write(QStringLiteral("title.pvq"), file);
  QProcess p;
  p.start(QStringLiteral(ZB_PVQ2ZORB), {source, dir.filePath(QStringLiteral("title.zorbx"))});
  ASSERT_TRUE(p.waitForFinished(60000));
  const QByteArray out = p.readAllStandardOutput();
  EXPECT_FALSE(out.contains('\x1B')) << out.toStdString();
  EXPECT_FALSE(out.contains('\x07'));
  // This is how the character 9B looks in UTF-8, so the check catches it even after an encoding
  // step.
  EXPECT_FALSE(out.contains("\xC2\x9B"));
  // The control characters appear as readable \x text and the plain characters between them are
  // unchanged.
  EXPECT_TRUE(out.contains("\\x1B]0;owned\\x07\\x1B[2J")) << out.toStdString();
}
#endif

}  // namespace
