/*
 * Checks the command-line compiler at two levels. CompilerRun calls RunCompiler in this process
 * with outputs that merely record what they are given, so settings, paths and printed lines can be
 * compared without exporting anything. CompilerProcess starts the built program from a copied
 * install folder and judges its output lines, exit code and written files; CompilerSample adds the
 * shipped sample as a parameter. WriteProject supplies the small projects for both, and its fixed
 * settings are the values the expectations start from.
 */
#include "tools/compiler/compiler_program.h"

#include "engine/export/exporter.h"
#include "engine/format/project_writer.h"
#include "engine/model/canvas.h"
#include "engine/model/canvas_config.h"
#include "engine/model/frame.h"
#include "engine/model/text_shape.h"
#include "platform/string_list.h"

#include <gtest/gtest.h>

#include <gif_lib.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <functional>
#include <ostream>
#include <memory>
#include <vector>

namespace {

// A project of two frames, the first with a text that holds the placeholder NAME.
void WriteProject(const QString& path, const std::function<void(TVEKCanvasConfig&)>& setup = nullptr) {
  TVEKCanvas canvas(nullptr);
  canvas.SetSize(200, 100);
  canvas.SetBackgroundColor(0xFFFFFFFF);
  for (int i = 0; i < 2; ++i) {
    auto* frame = new TVEKFrame(&canvas);
    frame->SetParent(&canvas);
    // The frames are 200 wide and start at 0 and 250, so they lie side by side with a gap of 50.
    frame->SetBounds(float(i * 250), 0, 200, 100);
    frame->SetIsFrame(true);
  }
  auto* text = new TVEKShape(&canvas);
  // The text goes into the first frame, which is where Recorder looks for it after loading.
  text->SetParent(canvas.Frames().first());
  text->SetBounds(10, 10, 150, 40);
  // The angle brackets are escaped, so the placeholder is text in the HTML and not a tag; the
  // variables test finds it again in this escaped form.
  text->SetHTML(QStringLiteral("<p>Hello &lt;%NAME%&gt;</p>"));
  // The settings the tests compare are written out, so that the expectations do not hang on the
  // canvas's defaults. The 1.5 seconds, for example, come back as a GIF delay of 150.
  TVEKCanvasConfig& c = *canvas.Config();
  c.Loop = false;
  c.EnableKeys = false;
  c.PushHistory = false;
  c.ExportShadows = false;
  c.DefaultGotoTime = 1;
  c.DefaultStayTime = 1.5f;
  c.JPEGQuality = 80;
  c.PageScale = 100;
  c.HtmlSkinFile.clear();
  c.HtmlOutputFile.clear();
  // Runs after the fixed settings and before the save, so a caller's changes win and reach the
  // file.
  if (setup) setup(c);
  auto* writer = new TVEKWriter(&canvas);
  ASSERT_TRUE(writer->SaveToFile(path)) << path.toStdString();
  delete writer;
}

void WriteText(const QString& path, const QByteArray& bytes) {
  // Opened without the text flag, so line ends such as CR LF reach the file unchanged. The file
  // closes when the function returns.
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// What an output saw when the run called it.
struct TSeen {
  QString Kind;
  QString Output;
  bool Loop = false, EnableKeys = false, PushHistory = false;
  // The shadow setting is recorded twice, from the project's configuration and from the exporter,
  // because the switch has to reach both.
  bool ConfigShadows = false, ExporterShadows = false, MediaBlob = false;
  float GotoTime = 0, StayTime = 0;
  int JPEGQuality = 0;
  QString ShareButton;
  QString Skin;
  QString ResourceFolder;
  QString Text;
};

// A folder laid out as an installed program: the program's folder with its Resources, and a work folder.
class CompilerRun : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Dir.isValid());
    ASSERT_TRUE(QDir().mkpath(Program + QStringLiteral("/Resources/Skins")));
    ASSERT_TRUE(QDir().mkpath(Work));
    WriteText(Program + QStringLiteral("/Resources/Skins/default.xml"), "<skin/>");
    WriteText(Program + QStringLiteral("/Resources/Skins/dark.xml"), "<skin/>");
    // A second dark.xml outside the Skins folder. With both present, the skin tests can tell a
    // bare name, looked up in Skins, from a path, taken from the work folder.
    WriteText(Dir.filePath(QStringLiteral("prog/dark.xml")), "<skin/>");
    WriteProject(Work + QStringLiteral("/demo.murvel"));
    Previous = QDir::currentPath();
    // Relative names on the command line are resolved against the current directory. That is a
    // setting of the whole process, so the old one is kept and put back in TearDown.
    QDir::setCurrent(Work);
  }
  void TearDown() override { QDir::setCurrent(Previous); }

  TCompileOutput Recorder(const QString& kind) {
    // The kind is captured by value because the returned function outlives the argument. What it
    // sees is copied into Seen, so the tests do not need the exporter or the canvas once the run
    // is over.
    return [this, kind](TVEKExporter& e, const QString& output) {
      TVEKCanvas& canvas = *e.Canvas();
      const TVEKCanvasConfig& c = *canvas.Config();
      // Filled by position, so the order here must follow the fields of TSeen. Most neighbours are
      // of the same type, and a swapped pair would compile without complaint.
      Seen = TSeen{kind, output, c.Loop, c.EnableKeys, c.PushHistory, c.ExportShadows, e.ExportShadows, e.ExportMediaBlob,
                   c.DefaultGotoTime, c.DefaultStayTime, c.JPEGQuality, c.PlayerVariables.Values(QStringLiteral("BUTTON_SHARE")),
                   e.PlayerSkin, e.ResourceFolder, QString()};
      // Goes through the direct children of the first frame. With several shapes the last one
      // would win; WriteProject makes just one.
      for (TFmxObject* child : canvas.Frames().first()->ChildrenList())
        if (auto* t = dynamic_cast<TVEKShape*>(child)) Seen.Text = t->HTML();
      Called = true;
      return Answer;
    };
  }

  int Run(const QStringList& params) {
    // Everything recorded is reset first, so a run that stops before its output leaves Called
    // false and no values from the run before.
    Lines.clear();
    Called = false;
    Seen = TSeen();
    TCompilerHost host;
    host.ProgramFolder = Program;
    host.ProgramName = QStringLiteral("MurvelCmd");
    host.Print = [this](const QString& line) { Lines << line; };
    // Filled by position: GIF, SVG, page. The names given to the recorders are what the output
    // test compares.
    host.Outputs = TCompilerOutputs{Recorder(QStringLiteral("gif")), Recorder(QStringLiteral("svg")), Recorder(QStringLiteral("page"))};
    return RunCompiler(params, host);
  }

  // Declared before Program and Work, whose initialisers ask it for their paths; members are
  // initialised in the order they are declared.
  QTemporaryDir Dir;
  QString Program = Dir.filePath(QStringLiteral("prog"));
  QString Work = Dir.filePath(QStringLiteral("work"));
  QString Previous;
  QStringList Lines;
  TSeen Seen;
  bool Called = false;
  bool Answer = true;
};

}  // namespace

TEST_F(CompilerRun, Switches_Should_OverrideTheProjectsSettings) {
  // The starting values come from a run without switches. The lambda returns a value, so it can
  // use EXPECT but not ASSERT, which returns nothing.
  const TSeen loaded = [this] {
    EXPECT_EQ(Run({QStringLiteral("demo.murvel"), QStringLiteral("out.html")}), 0);
    return Seen;
  }();
  // Makes sure the project really differs from what the switches will set. If Loop were already
  // true, the rows for /Loop=true would pass without any effect.
  ASSERT_FALSE(loaded.Loop);
  ASSERT_FLOAT_EQ(loaded.StayTime, 1.5f);
  ASSERT_EQ(loaded.JPEGQuality, 80);

  struct Case {
    QStringList switches;
    std::function<void(TSeen&)> expect;  // changes from the loaded values
    QStringList warnings;
  };
  // The rows show the accepted forms: a slash or a dash, names and values in either case, and true
  // or 1 for on. Of two equal switches the first counts. Seconds may have a comma or a point and a
  // trailing s, but no sign or exponent. A JPEG quality out of range is clamped with a warning, so
  // 150 becomes 100, while one that is no number leaves 80 without a word. /Share=No and /CHM=TRUE
  // switch the media blob on as well.
  const Case cases[] = {
      {{"/Loop=1"}, [](TSeen& s) { s.Loop = true; }, {}},
      {{"-loop=TRUE"}, [](TSeen& s) { s.Loop = true; }, {}},
      {{"/Loop=yes"}, [](TSeen&) {}, {}},
      {{"/Loop="}, [](TSeen&) {}, {}},
      {{"/Loop=true", "/Loop=false"}, [](TSeen& s) { s.Loop = true; }, {}},
      {{"/EnableKeys=true", "/PushHistory=1"}, [](TSeen& s) { s.EnableKeys = s.PushHistory = true; }, {}},
      {{"/ExportShadows=true"}, [](TSeen& s) { s.ConfigShadows = s.ExporterShadows = true; }, {}},
      {{"/DefaultDisplayTime=2,5"}, [](TSeen& s) { s.StayTime = 2.5f; }, {}},
      {{"/DefaultDisplayTime=2.5", "/DefaultAnimationTime=0.25s"}, [](TSeen& s) { s.StayTime = 2.5f; s.GotoTime = 0.25f; }, {}},
      {{"/DefaultDisplayTime=-2"}, [](TSeen&) {},
       {"Switch \"DefaultDisplayTime\": \"-2\" is no number of seconds; the project's value is kept."}},
      {{"/DefaultDisplayTime=1e3"}, [](TSeen&) {},
       {"Switch \"DefaultDisplayTime\": \"1e3\" is no number of seconds; the project's value is kept."}},
      {{"/DefaultAnimationTime=abc"}, [](TSeen&) {},
       {"Switch \"DefaultAnimationTime\": \"abc\" is no number of seconds; the project's value is kept."}},
      {{"/JPEGQuality=150"}, [](TSeen& s) { s.JPEGQuality = 100; }, {"Switch \"JPEGQuality\": 150 is outside 0..100; 100 is used."}},
      {{"/JPEGQuality=-5"}, [](TSeen& s) { s.JPEGQuality = 0; }, {"Switch \"JPEGQuality\": -5 is outside 0..100; 0 is used."}},
      {{"/JPEGQuality=high"}, [](TSeen&) {}, {}},
      {{"/JPEGQuality=55"}, [](TSeen& s) { s.JPEGQuality = 55; }, {}},
      {{"/ExportMediaBlob=true"}, [](TSeen& s) { s.MediaBlob = true; }, {}},
      {{"/Share=No"}, [](TSeen& s) { s.ShareButton = QStringLiteral("0"); s.MediaBlob = true; }, {}},
      {{"/Share=false"}, [](TSeen&) {}, {}},
      {{"/CHM=TRUE"}, [](TSeen& s) { s.MediaBlob = true; }, {}},
  };
  for (const Case& c : cases) {
    const QString label = c.switches.join(QLatin1Char(' '));
    ASSERT_EQ(Run(QStringList{QStringLiteral("demo.murvel"), QStringLiteral("out.html")} + c.switches), 0) << label.toStdString();
    // Each row starts from the loaded values and changes what its switch should change, so the
    // comparisons below also catch a switch that alters some other setting.
    TSeen want = loaded;
    c.expect(want);
    EXPECT_EQ(Seen.Loop, want.Loop) << label.toStdString();
    EXPECT_EQ(Seen.EnableKeys, want.EnableKeys) << label.toStdString();
    EXPECT_EQ(Seen.PushHistory, want.PushHistory) << label.toStdString();
    EXPECT_EQ(Seen.ConfigShadows, want.ConfigShadows) << label.toStdString();
    EXPECT_EQ(Seen.ExporterShadows, want.ExporterShadows) << label.toStdString();
    EXPECT_EQ(Seen.MediaBlob, want.MediaBlob) << label.toStdString();
    EXPECT_FLOAT_EQ(Seen.GotoTime, want.GotoTime) << label.toStdString();
    EXPECT_FLOAT_EQ(Seen.StayTime, want.StayTime) << label.toStdString();
    EXPECT_EQ(Seen.JPEGQuality, want.JPEGQuality) << label.toStdString();
    EXPECT_EQ(Seen.ShareButton, want.ShareButton) << label.toStdString();
    const QString compiled = QStringLiteral("\"%1/demo.murvel\" successfully compiled. Output file: %1/out.html").arg(Work);
    // The whole output is compared: warnings first, then the result line and nothing else.
    EXPECT_EQ(Lines, c.warnings + QStringList{compiled}) << label.toStdString();
  }
}

TEST_F(CompilerRun, OutputAndSkin_Should_BeChosenFromTheCommandLineAndTheProject) {
  WriteProject(Work + QStringLiteral("/named.murvel"), [](TVEKCanvasConfig& c) {
    // The backslash is deliberate: the project's own output name has to come out as
    // site/index.html below the work folder.
    c.HtmlOutputFile = QStringLiteral("site\\index.html");
    c.HtmlSkinFile = QStringLiteral("dark.xml");
  });
  WriteProject(Work + QStringLiteral("/pathskin.murvel"), [](TVEKCanvasConfig& c) { c.HtmlSkinFile = QStringLiteral("../prog/dark.xml"); });
  const QString skins = Program + QStringLiteral("/Resources/Skins/");
  struct Case {
    QStringList params;
    const char* kind;
    QString output;
    QString skin;
  };
  // The ending picks the output in either case, and anything but gif or svg, even no ending, gives
  // a page. With no name or an empty one, demo.murvel becomes demo.html. A relative name is joined
  // to the work folder and tidied, so sub/../out is out, although sub does not exist; /Loop=true
  // starts with a slash and stays as it is. A bare skin name is looked up in Skins, one with a
  // folder from the work folder.
  const Case cases[] = {
      {{"demo.murvel"}, "page", Work + "/demo.html", skins + "default.xml"},
      {{"demo.murvel", ""}, "page", Work + "/demo.html", skins + "default.xml"},
      {{"demo.murvel", "/Loop=true"}, "page", "/Loop=true", skins + "default.xml"},  // the second place is the output
      {{"demo.murvel", "out.GIF"}, "gif", Work + "/out.GIF", skins + "default.xml"},
      {{"demo.murvel", "out.Svg"}, "svg", Work + "/out.Svg", skins + "default.xml"},
      {{"demo.murvel", "out.htm"}, "page", Work + "/out.htm", skins + "default.xml"},
      {{"demo.murvel", "sub/../out"}, "page", Work + "/out", skins + "default.xml"},
      {{"demo.murvel", "o.html", "/Skin=dark.xml"}, "page", Work + "/o.html", skins + "dark.xml"},
      {{"demo.murvel", "o.html", "/Skin=../prog/dark.xml"}, "page", Work + "/o.html", Dir.filePath("prog/dark.xml")},
      {{"demo.murvel", "o.html", "/Skin=..\\prog\\dark.xml"}, "page", Work + "/o.html", Dir.filePath("prog/dark.xml")},
      {{"named.murvel"}, "page", Work + "/site/index.html", skins + "dark.xml"},
      {{"pathskin.murvel"}, "page", Work + "/pathskin.html", Dir.filePath("prog/dark.xml")},
  };
  for (const Case& c : cases) {
    const QString label = c.params.join(QLatin1Char(' '));
    ASSERT_EQ(Run(c.params), 0) << label.toStdString() << " " << Lines.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Seen.Kind, QLatin1String(c.kind)) << label.toStdString();
    EXPECT_EQ(Seen.Output, c.output) << label.toStdString();
    EXPECT_EQ(Seen.Skin, c.skin) << label.toStdString();
    // Whatever skin was picked, the resources come from the program's folder and not from the
    // folder of the project.
    EXPECT_EQ(Seen.ResourceFolder, Program + QStringLiteral("/Resources")) << label.toStdString();
  }
}

TEST_F(CompilerRun, VariablesFile_Should_FillThePlaceholdersAndWarnAboutWhatItCannotUse) {
  WriteText(Work + QStringLiteral("/vars.txt"), "NAME=World\r\njust words\r\n\r\nOTHER=1\r\n");
  ASSERT_EQ(Run({QStringLiteral("demo.murvel"), QStringLiteral("o.gif"), QStringLiteral("/Variables=vars.txt")}), 0);
  // The whole placeholder with its escaped brackets is replaced, so "Hello " is directly followed
  // by the value.
  EXPECT_TRUE(Seen.Text.contains(QLatin1String("Hello World"))) << Seen.Text.toStdString();
  EXPECT_EQ(Lines.first(), QStringLiteral("Variables file \"%1/vars.txt\", line 2: no \"=\"; the line is ignored.").arg(Work));

  // A missing variables file is only reported: the run still succeeds with 0 and the placeholder
  // stays in the text.
  ASSERT_EQ(Run({QStringLiteral("demo.murvel"), QStringLiteral("o.gif"), QStringLiteral("/Variables=none.txt")}), 0);
  EXPECT_EQ(Lines.first(), QStringLiteral("Source file \"%1/none.txt\" not found.").arg(Work));
  EXPECT_TRUE(Seen.Text.contains(QLatin1String("&lt;%NAME%&gt;"))) << Seen.Text.toStdString();
}

TEST_F(CompilerRun, ReservedNames_Should_BeRefusedBeforeLoadingOrOnceDerived) {
  // Loading this file would print a message of its own. The exact two lines expected below
  // therefore show that a reserved name on the command line is refused before the project is read.
  WriteText(Work + QStringLiteral("/damaged.murvel"), "not a project");
  WriteProject(Work + QStringLiteral("/js.murvel"));
  // Here the name comes from the project's setting, so it can be refused only after loading. For
  // js.murvel it is derived from the source, js.html.
  WriteProject(Work + QStringLiteral("/setting.murvel"), [](TVEKCanvasConfig& c) { c.HtmlOutputFile = QStringLiteral("Js.html"); });
  const QString reserved = QStringLiteral("Compilation failed: \"js\" is a reserved filename");
  struct Case {
    QStringList params;
    QString source;
  };
  const Case cases[] = {
      {{"damaged.murvel", "JS.html"}, Work + "/damaged.murvel"},  // never loaded: no "Cannot load" line
      {{"damaged.murvel", "js.svg"}, Work + "/damaged.murvel"},
      {{"damaged.murvel", "sub/js.gif"}, Work + "/damaged.murvel"},
      {{"js.murvel"}, Work + "/js.murvel"},
      {{"setting.murvel"}, Work + "/setting.murvel"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.params), 1) << c.params.join(' ').toStdString();
    // The extra parentheses are needed because the preprocessor would split the macro's arguments
    // at the comma inside the braces.
    EXPECT_EQ(Lines, (QStringList{reserved, QStringLiteral("Compilation failed. Could not compile \"%1\".").arg(c.source)}))
        << c.params.join(' ').toStdString();
    EXPECT_FALSE(Called);
  }
}

TEST_F(CompilerRun, FailedExport_Should_PrintTheFailureLine) {
  // The recording output now reports failure, which must turn into exit code 1 and the single
  // failure line.
  Answer = false;
  EXPECT_EQ(Run({QStringLiteral("demo.murvel"), QStringLiteral("o.svg")}), 1);
  EXPECT_EQ(Lines, QStringList{QStringLiteral("Compilation failed. Could not compile \"%1/demo.murvel\".").arg(Work)});
}

// ---- The program as a process ----

namespace {

// The built program copied with its Resources into a folder of its own, so that the tests see an
// installed compiler and can lay out skins beside it.
class CompilerProcess : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Made once for all tests of a suite, as copying the program and its resources is slow. Google
    // Test runs this again for the derived CompilerSample suite, which gets a folder of its own
    // after TearDownTestSuite has cleared the pointer.
    Root = new QTemporaryDir;
    const QString program = Root->filePath(QStringLiteral("prog"));
    QDir().mkpath(program);
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZB_MURVELCMD), program + QStringLiteral("/MurvelCmd")));
    // The copy must be executable for its owner, or it could not be started.
    QFile(program + QStringLiteral("/MurvelCmd")).setPermissions(QFileDevice::ExeOwner | QFileDevice::ReadOwner);
    // The resources are taken from beside the built program and put beside the copy, the layout in
    // which the program looks for its skins.
    CopyFolder(QFileInfo(QStringLiteral(ZB_MURVELCMD)).absolutePath() + QStringLiteral("/Resources"), program + QStringLiteral("/Resources"));
  }
  static void TearDownTestSuite() {
    delete Root;
    Root = nullptr;
  }
  static void CopyFolder(const QString& from, const QString& to) {
    QDir().mkpath(to);
    // Leaving out "." and ".." is essential: with them the recursion would enter the same folder
    // again without end.
    for (const QFileInfo& e : QDir(from).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
      if (e.isDir())
        CopyFolder(e.filePath(), to + QLatin1Char('/') + e.fileName());
      else
        QFile::copy(e.filePath(), to + QLatin1Char('/') + e.fileName());
    }
  }

  void SetUp() override {
    ASSERT_TRUE(Work.isValid());
    WriteProject(Work.filePath(QStringLiteral("demo.murvel")));
    // The same project under a second ending. The ending alone changes the success message, as the
    // command line cases show.
    WriteProject(Work.filePath(QStringLiteral("demo.zorbx")));
    // Starts with the signature of a zip file but holds no archive, so the failure has to come
    // from the reader, whose reason is part of the expected line.
    WriteText(Work.filePath(QStringLiteral("damaged.murvel")), "PK\x03\x04 not really");
  }

  // Runs the program in the work folder; its output lines and exit code.
  int Run(const QStringList& params, QStringList& lines) {
    QProcess p;
    p.setWorkingDirectory(Work.path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Without a platform choice or a display in its environment, the program has to work on a
    // machine that has no screen.
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("DISPLAY"));
    p.setProcessEnvironment(env);
    p.start(Root->filePath(QStringLiteral("prog/MurvelCmd")), params);
    // This function returns a value, so it cannot use ASSERT; after a timeout it goes on and the
    // later checks fail as well.
    EXPECT_TRUE(p.waitForFinished(120000));
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_FALSE(out.contains(QLatin1Char('\r')));
    lines = out.split(QLatin1Char('\n'));
    // Splitting "a\nb\n" gives "a", "b" and an empty string. The empty one shows that the last
    // line was ended, and it is taken off so that the callers compare just the lines.
    EXPECT_EQ(lines.takeLast(), QString()) << "every line ends with a line feed";
    // A crash gives -1, which no row expects, so it can't pass for an ordinary failure with code
    // 1.
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  }

  QString W(const QString& name) const { return Work.filePath(name); }

  static QTemporaryDir* Root;
  QTemporaryDir Work;
};

QTemporaryDir* CompilerProcess::Root = nullptr;

struct TDecodedGif {
  // Stays -1 when the file can't be opened or decoded, which differs from any real number of
  // images. Delays holds one entry for each image, in hundredths of a second, the GIF unit.
  int Images = -1;
  std::vector<int> Delays;
};

TDecodedGif DecodeGif(const QString& path) {
  TDecodedGif d;
  int err = 0;
  GifFileType* gif = DGifOpenFileName(QFile::encodeName(path).constData(), &err);
  if (!gif) return d;
  if (DGifSlurp(gif) == GIF_OK) {
    d.Images = gif->ImageCount;
    for (int i = 0; i < gif->ImageCount; ++i) {
      // Zeroed for each image, so one without a graphics control block counts as a delay of 0 and
      // not as the value of the image before.
      GraphicsControlBlock gcb{};
      DGifSavedExtensionToGCB(gif, i, &gcb);
      d.Delays.push_back(gcb.DelayTime);
    }
  }
  DGifCloseFile(gif, &err);
  return d;
}

}  // namespace

TEST_F(CompilerProcess, CommandLines_Should_PrintTheirLinesAndExitCodes) {
  const QString usage = QStringLiteral(
      "USAGE:\n"
      "MurvelCmd \"<sourcefile.murvel>\" \"<outputfile.html|outputfile.gif|outputfile.svg>\"\n"
      "\n"
      "Optional parameters:\n"
      "\n"
      "    /Skin=\"<skinfile.xml>\"    (HTML player skin)\n"
      "    /Variables=\"<var.txt>\"    (INI-style text file with variables)\n"
      "    /Loop=true|false          (Endless loop)\n"
      "    /EnableKeys=true|false    (Keyboard shortcuts enabled)\n"
      "    /PushHistory=true|false   (Change browser history on slide change)\n"
      "    /ExportMediaBlob=true     (Export audio/video as blob)\n"
      "    /ExportShadows=true|false (Export with shadows)\n"
      "    /DefaultAnimationTime=v   (Animation duration in sec)\n"
      "    /DefaultDisplayTime=v     (Display duration in sec)\n"
      "    /JPEGQuality=i            (Integer value 0..100)");
  const QString skins = Root->filePath(QStringLiteral("prog/Resources/Skins/"));
  const auto failed = [this](const QString& source) {
    // The program prints whole paths, so the short name in a row is expanded to the path in this
    // test's work folder.
    return QStringLiteral("Compilation failed. Could not compile \"%1\".").arg(W(source));
  };
  struct Case {
    QStringList params;
    int exitCode;
    QStringList lines;
    QString gif;  // a GIF the run must have written
  };
  // With the .murvel ending the message names whole paths and says "compiled"; with .zorbx it
  // repeats the names as typed and says "converted". A missing skin or variables file adds a line
  // but still gives 0. A failure to load or to write gives its reason first, then the closing line
  // and exit code 1.
  const Case cases[] = {
      {{}, 1, usage.split('\n'), {}},
      {{"demo.murvel", "out.gif"}, 0,
       {QStringLiteral("\"%1\" successfully compiled. Output file: %2").arg(W("demo.murvel"), W("out.gif"))}, "out.gif"},
      {{"demo.zorbx", "out.GIF"}, 0, {"\"demo.zorbx\" converted to \"out.GIF\""}, "out.GIF"},
      {{"demo.zorbx", "skin.gif", "/Skin=none.xml", "/Variables=none.txt"}, 0,
       {QStringLiteral("Player skin \"%1none.xml\" not found! Compiling with default skin.").arg(skins),
        QStringLiteral("Source file \"%1\" not found.").arg(W("none.txt")), "\"demo.zorbx\" converted to \"skin.gif\""},
       "skin.gif"},
      {{"missing.murvel", "o.gif"}, 1,
       {QStringLiteral("Source file \"%1\" not found.").arg(W("missing.murvel")), failed("missing.murvel")}, {}},
      // The reader's reason follows the message.
      {{"damaged.murvel", "o.gif"}, 1,
       {QStringLiteral("Cannot load \"%1\". This file is either damaged or is not a Vyrelo project. "
                       "Invalid zip file: Not a zip archive")
            .arg(W("damaged.murvel")),
        failed("damaged.murvel")},
       {}},
      {{"demo.murvel"}, 0,
       {QStringLiteral("\"%1\" successfully compiled. Output file: %2").arg(W("demo.murvel"), W("demo.html"))}, {}},
      {{"demo.murvel", "out.Svg"}, 0,
       {QStringLiteral("\"%1\" successfully compiled. Output file: %2").arg(W("demo.murvel"), W("out.Svg"))}, {}},
      {{"demo.murvel", "out.htm"}, 0,
       {QStringLiteral("\"%1\" successfully compiled. Output file: %2").arg(W("demo.murvel"), W("out.htm"))}, {}},
      {{"demo.murvel", "JS.html"}, 1, {"Compilation failed: \"js\" is a reserved filename", failed("demo.murvel")}, {}},
      {{"demo.murvel", "no/such/folder/o.gif"}, 1,
       {QStringLiteral("EFCreateError: Cannot create file \"%1\".").arg(W("no/such/folder/o.gif")), failed("demo.murvel")}, {}},
  };
  for (const Case& c : cases) {
    const std::string label = c.params.join(' ').toStdString();
    QStringList lines;
    EXPECT_EQ(Run(c.params, lines), c.exitCode) << label;
    // This row alone is compared loosely, because the text after the fixed part comes from the
    // system and may differ between machines.
    if (c.exitCode == 1 && c.params.value(1).startsWith(QLatin1String("no/"))) {
      // The reason the system gives follows the fixed text.
      ASSERT_EQ(lines.size(), 2) << label;
      EXPECT_TRUE(lines[0].startsWith(c.lines[0])) << lines[0].toStdString();
      EXPECT_EQ(lines[1], c.lines[1]);
    } else {
      EXPECT_EQ(lines, c.lines) << label;
    }
    if (!c.gif.isEmpty()) {
      const TDecodedGif gif = DecodeGif(W(c.gif));
      EXPECT_EQ(gif.Images, 2) << label;
      // Two frames of 1.5 seconds each make two delays of 150 hundredths.
      EXPECT_EQ(gif.Delays, (std::vector<int>{150, 150})) << label;
    }
  }
}

// The shipped sample under its own name and as a sibling project; one test each, as each renders large
// frames.
struct TSampleCase {
  const char* source;
  QStringList switches;
  const char* line;  // %1 the source, %2 the output, both whole paths
  int delay;
};

// The name the test lists show for a case.
void PrintTo(const TSampleCase& c, std::ostream* os) { *os << c.source; }

class CompilerSample : public CompilerProcess, public testing::WithParamInterface<TSampleCase> {};

TEST_P(CompilerSample, ShippedSample_Should_CompileToAGifOfEveryFrame) {
  const TSampleCase& c = GetParam();
  // The same sample is copied under the row's name, so any difference in the message comes from
  // the name.
  ASSERT_TRUE(QFile::copy(QStringLiteral(ZB_SOURCE_DIR "/resources/samples/sample.zorbx"), W(QLatin1String(c.source))));
  // completeBaseName drops only the last ending: "sample copy.murvel" becomes "sample copy.gif".
  // The space also checks that such a name passes through in one piece.
  const QString output = QFileInfo(W(QLatin1String(c.source))).completeBaseName() + QStringLiteral(".gif");
  QStringList lines;
  EXPECT_EQ(Run(QStringList{QLatin1String(c.source), output} + c.switches, lines), 0);
  QString line = QString::fromUtf8(c.line);
  // Only the message with whole paths has markers to fill; the other is compared as it stands.
  if (line.contains(QLatin1String("%1"))) line = line.arg(W(QLatin1String(c.source)), W(output));
  EXPECT_EQ(lines, QStringList{line});
  const TDecodedGif gif = DecodeGif(W(output));
  EXPECT_EQ(gif.Images, 4);
  // Without a switch the sample's own display time gives 400, which is 4 seconds.
  // /DefaultDisplayTime=2 gives 200 for each of the four frames.
  EXPECT_EQ(gif.Delays, std::vector<int>(4, c.delay));
}

INSTANTIATE_TEST_SUITE_P(
    Sources, CompilerSample,
    testing::Values(TSampleCase{"sample.zorbx", {}, "\"sample.zorbx\" converted to \"sample.gif\"", 400},
                    TSampleCase{"sample copy.murvel", {"/DefaultDisplayTime=2"}, "\"%1\" successfully compiled. Output file: %2", 200}),
    [](const testing::TestParamInfo<TSampleCase>& info) {
      // Test names may hold only letters, digits and underscores, so "sample copy.murvel" itself
      // won't do. The endings are valid and differ, which Google Test requires as well.
      return QFileInfo(QLatin1String(info.param.source)).suffix().toStdString();
    });

// Enabled when the page and SVG writers join the compiler's outputs (compile_outputs.cpp).
TEST_F(CompilerProcess, ShippedSample_Should_CompileToAPageAndAnSvg) {
  ASSERT_TRUE(QFile::copy(QStringLiteral(ZB_SOURCE_DIR "/resources/samples/sample.zorbx"), W("sample.murvel")));
  struct Case {
    QStringList params;
    QString output;
  };
  const Case cases[] = {
      {{"sample.murvel"}, W("sample.html")},  // the project's output setting is empty
      {{"sample.murvel", "other.htm", "/Skin=none.xml"}, W("other.htm")},
      {{"sample.murvel", "sample.Svg"}, W("sample.Svg")},
  };
  for (const Case& c : cases) {
    QStringList lines;
    EXPECT_EQ(Run(c.params, lines), 0) << c.params.join(' ').toStdString();
    // Only the last line is compared, since the missing skin adds a warning before it. If nothing
    // was printed, value() returns an empty string and the comparison fails without reading out of
    // range.
    EXPECT_EQ(lines.value(lines.size() - 1).toStdString(),
              QStringLiteral("\"%1\" successfully compiled. Output file: %2").arg(W("sample.murvel"), c.output).toStdString());
  }
  // The extra files go into a folder named after the output, sample or other, while the script
  // lies in js, shared by the pages. That shared name is why js can't be used for an output.
  for (const char* name : {"sample/thumbs.png", "sample/favicon.png", "sample/preview.jpg", "js/murvel.js", "other/thumbs.png"})
    EXPECT_TRUE(QFileInfo(W(QLatin1String(name))).isFile()) << name;
  // xmllint checks that the SVG is well-formed XML, and rsvg-convert that it can be drawn. The
  // first entry is the program, the rest are its arguments; both programs must be installed, or
  // the wait below fails.
  for (const QStringList& check : {QStringList{"xmllint", "--noout", W("sample.Svg")},
                                   QStringList{"rsvg-convert", "-o", W("sample.png"), W("sample.Svg")}}) {
    QProcess p;
    p.start(check.first(), check.mid(1));
    ASSERT_TRUE(p.waitForFinished(60000)) << check.first().toStdString();
    EXPECT_EQ(p.exitCode(), 0) << check.first().toStdString() << ": " << p.readAllStandardError().toStdString();
  }
}
