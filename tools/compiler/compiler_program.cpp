/*
 * Turns the command line into one compiled file. RunCompiler expands the two paths, collects the
 * switches and hands them to a TCompilation, which loads the project, settles output name and
 * skin, applies variables and switches over the project's settings, and calls the writer chosen by
 * the output's extension. Messages go through the host's Print, including engine reports, which a
 * temporary error sink redirects during the run. Exceptions end in RunCompiler, which turns them
 * into a printed text and exit code 1.
 */
#include "tools/compiler/compiler_program.h"

#include "platform/console_text.h"
#include "tools/compiler/compiler_messages.h"
#include "tools/compiler/compiler_switches.h"
#include "engine/export/exporter.h"
#include "engine/format/project_reader.h"
#include "engine/model/canvas.h"
#include "engine/model/canvas_config.h"
#include "platform/control.h"
#include "platform/error_sink.h"
#include "platform/exception.h"
#include "platform/messages.h"
#include "platform/string_list.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <memory>
#include <new>
#include <optional>

namespace {

// Settings written on another system may separate folders with backslashes.
bool HasFolderPart(const QString& name) { return name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')); }

QString ExpandFolderPath(const QString& name, const QString& baseFolder) {
  return ExpandCompilerPath(QString(name).replace(QLatin1Char('\\'), QLatin1Char('/')), baseFolder);
}

// An engine report as one console line.
QString OneLine(const QString& text) {
  // A whole run of breaks becomes one blank, so "a\r\n\r\nb" prints as "a b".
  static const QRegularExpression breaks(QStringLiteral("[\\r\\n]+"));
  return QString(text).replace(breaks, QStringLiteral(" "));
}

// One run for one project. It keeps references to the caller's source, output, switches and host,
// which must outlive it.
class TCompilation {
 public:
  TCompilation(const QString& source, QString& output, const TCompilerSwitches& switches, const TCompilerHost& host)
      : FSource(source),
        FSourceFolder(QFileInfo(source).absolutePath()),
        FOutput(output),
        FSwitches(switches),
        FHost(host),
        FResourceFolder(QDir(host.ProgramFolder).filePath(QStringLiteral("Resources"))) {}

  bool Run() {
    // The form that is never shown: the canvas's owner and parent. Freeing it frees the canvas.
    TControl form(nullptr);
    // The form owns the canvas, so it is not deleted here. Reader and exporter are declared after
    // the form and are therefore destroyed before it, while the canvas they were given still
    // exists.
    auto* canvas = new TVEKCanvas(&form);
    canvas->SetParent(&form);
    auto reader = std::make_unique<TVEKReader>(canvas);
    if (!reader->LoadFromFile(FSource, true)) {
      const QString why = reader->LastError();
      FHost.Print(why.isEmpty() ? SCannotLoadProject(FSource) : SCannotLoadProject(FSource) + QLatin1Char(' ') + OneLine(why));
      return false;
    }
    auto exporter = std::make_unique<TVEKExporter>(canvas);
    exporter->ResourceFolder = FResourceFolder;
    TVEKCanvasConfig& config = *canvas->Config();

    // The name comes from the parameter, else the project's setting, else the source:
    // "/work/show.v2.murvel" becomes "/work/show.v2.html", since only the last suffix is dropped.
    if (FOutput.isEmpty()) FOutput = ExpandFolderPath(config.HtmlOutputFile, FSourceFolder);
    if (FOutput.isEmpty())
      FOutput = QDir(FSourceFolder).filePath(QFileInfo(FSource).completeBaseName() + QStringLiteral(".html"));
    // Also a name the project's setting gave: the page's scripts would overwrite it.
    if (IsReservedOutputName(FOutput)) {
      FHost.Print(SReservedFileName());
      return false;
    }

    exporter->PlayerSkin = SkinPath(config);
    if (!QFileInfo(exporter->PlayerSkin).isFile()) FHost.Print(SPlayerSkinNotFound(exporter->PlayerSkin));
    LoadVariables(*exporter);
    // Has to follow loading, so that a switch given on the command line replaces the project's
    // value.
    ApplySwitches(config, *exporter);

    const QString extension = QFileInfo(FOutput).suffix().toLower();
    // The suffix is compared in lower case, so "film.GIF" is a GIF too. Any other extension, or
    // none, selects the page.
    const TCompileOutput& write = extension == QLatin1String("gif")   ? FHost.Outputs.Gif
                                  : extension == QLatin1String("svg") ? FHost.Outputs.Svg
                                                                      : FHost.Outputs.Page;
    bool written = false;
    try {
      written = write(*exporter, FOutput);
    } catch (...) {
      // The notifications live in the exporter, which is destroyed as the exception leaves Run, so
      // they are printed first.
      PrintNotifications(*exporter);
      throw;
    }
    PrintNotifications(*exporter);
    return written;
  }

 private:
  QString SkinsFolder() const { return QDir(FResourceFolder).filePath(QStringLiteral("Skins")); }

  // A bare name is looked up in the Skins folder. One with a folder part is relative to the
  // current folder when it comes from the switch, but to the project's folder when it comes from
  // the project: "skins\dark.xml" in a project under /work gives /work/skins/dark.xml.
  QString SkinPath(const TVEKCanvasConfig& config) const {
    const QString skin = FSwitches.Value(QStringLiteral("Skin"));
    if (!skin.isEmpty())
      return HasFolderPart(skin) ? ExpandFolderPath(skin, QDir::currentPath()) : QDir(SkinsFolder()).filePath(skin);
    const QString& setting = config.HtmlSkinFile;
    if (HasFolderPart(setting)) return ExpandFolderPath(setting, FSourceFolder);
    return QDir(SkinsFolder()).filePath(setting.isEmpty() ? QStringLiteral("default.xml") : setting);
  }

  // A missing file, or an Exception while reading it, costs only the variables: a line is printed
  // and the compilation goes on.
  void LoadVariables(TVEKExporter& exporter) const {
    const QString value = FSwitches.Value(QStringLiteral("Variables"));
    if (value.isEmpty()) return;
    const QString path = ExpandCompilerPath(value, QDir::currentPath());
    if (!QFileInfo(path).isFile()) {
      FHost.Print(SSourceFileNotFound(path));
      return;
    }
    TStringList lines;
    try {
      lines.LoadFromFile(path);
    } catch (const Exception& e) {
      FHost.Print(SVariablesNotRead(path, e.Message()));
      return;
    }
    for (Integer i = 0; i < lines.Count(); ++i) {
      if (lines[i].trimmed().isEmpty()) continue;
      if (!lines[i].contains(QLatin1Char('='))) {
        // The list counts from 0, the message from 1, as editors do.
        FHost.Print(SVariableLineIgnored(path, i + 1));
        continue;
      }
      exporter.ExportVariables().Add(lines[i]);
    }
    if (exporter.ExportVariables().Count() == 0) return;
    try {
      exporter.ReplaceVariables();
    } catch (const Exception&) {
      // The texts keep what was put in before the failure.
    }
  }

  // An empty value leaves the project's setting alone, so false has to be given explicitly.
  void ApplyBool(const char* name, bool& field) const {
    const QString value = FSwitches.Value(QLatin1String(name));
    if (!value.isEmpty()) field = SwitchBool(value);
  }

  void ApplySeconds(const char* name, Single& field) const {
    const QString value = FSwitches.Value(QLatin1String(name));
    if (value.isEmpty()) return;
    if (const std::optional<float> seconds = SwitchSeconds(value))
      field = *seconds;
    else
      FHost.Print(SInvalidSeconds(QLatin1String(name), value));
  }

  void ApplySwitches(TVEKCanvasConfig& config, TVEKExporter& exporter) const {
    ApplyBool("Loop", config.Loop);
    ApplyBool("EnableKeys", config.EnableKeys);
    ApplyBool("PushHistory", config.PushHistory);
    const QString shadows = FSwitches.Value(QStringLiteral("ExportShadows"));
    // Config and exporter each hold this flag and are set together to agree.
    if (!shadows.isEmpty()) config.ExportShadows = exporter.ExportShadows = SwitchBool(shadows);
    ApplySeconds("DefaultAnimationTime", config.DefaultGotoTime);
    ApplySeconds("DefaultDisplayTime", config.DefaultStayTime);
    const QString quality = FSwitches.Value(QStringLiteral("JPEGQuality"));
    if (const std::optional<int> q = SwitchInteger(quality)) {
      // 150 is stored as 100 and -5 as 0, with a warning; a value that yields no integer changes
      // nothing.
      config.JPEGQuality = std::clamp(*q, 0, 100);
      if (config.JPEGQuality != *q) FHost.Print(SJPEGQualityClamped(quality, config.JPEGQuality));
    }
    ApplyBool("ExportMediaBlob", exporter.ExportMediaBlob);
    // Comes after the ExportMediaBlob switch, so Share=no turns the blob export on even when that
    // switch said false.
    if (FSwitches.Value(QStringLiteral("Share")).compare(QLatin1String("no"), Qt::CaseInsensitive) == 0) {
      config.PlayerVariables.SetValues(QStringLiteral("BUTTON_SHARE"), QStringLiteral("0"));
      exporter.ExportMediaBlob = true;
    }
    if (FSwitches.Value(QStringLiteral("CHM")).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
      exporter.ExportMediaBlob = true;
  }

  void PrintNotifications(const TVEKExporter& exporter) const {
    for (Integer i = 0; i < exporter.Notifications().Count(); ++i) FHost.Print(OneLine(exporter.Notifications()[i]));
  }

  const QString& FSource;
  const QString FSourceFolder;
  // A reference, so that the name Run settles on reaches RunCompiler's success message.
  QString& FOutput;
  const TCompilerSwitches& FSwitches;
  const TCompilerHost& FHost;
  const QString FResourceFolder;
};

// Puts the engine's reports on the console while the run lasts.
class TConsoleErrorSink {
 public:
  // SetErrorSink hands back the sink it replaces; it is kept for the destructor to put back. The
  // lambda holds its own copy of print.
  explicit TConsoleErrorSink(const TCompilerPrint& print)
      : FPrevious(SetErrorSink([print](const QString& text) { print(OneLine(text)); })) {}
  ~TConsoleErrorSink() { SetErrorSink(FPrevious); }
  // A copy would put the previous sink back a second time, and too early.
  TConsoleErrorSink(const TConsoleErrorSink&) = delete;
  TConsoleErrorSink& operator=(const TConsoleErrorSink&) = delete;

 private:
  TErrorSink FPrevious;
};

}  // namespace

QString ExpandCompilerPath(const QString& name, const QString& baseFolder) {
  // An empty name has to stay empty, meaning "not given"; otherwise it would expand to the base
  // folder itself.
  if (name.isEmpty()) return name;
  return QDir::cleanPath(QDir(baseFolder).absoluteFilePath(name));
}

// Only the last suffix is removed before comparing: "js.html" and "JS.gif" are reserved,
// "js.min.html" is not. An empty name passes because Run picks one later and checks again.
bool IsReservedOutputName(const QString& output) {
  return !output.isEmpty() && QFileInfo(output).completeBaseName().compare(QLatin1String("js"), Qt::CaseInsensitive) == 0;
}

int RunCompiler(const QStringList& params, const TCompilerHost& host) {
  const TCompilerPrint& print = host.Print;
  const TConsoleErrorSink sink(print);
  bool success = false;
  // Declared outside the try block because the closing messages need them after an exception as
  // well.
  QString source, output;
  try {
    const QString current = QDir::currentPath();
    source = ExpandCompilerPath(params.value(0), current);
    // value() gives an empty string past the end of the list, so missing parameters need no check.
    output = ExpandCompilerPath(params.value(1), current);
    TCompilerSwitches switches;
    for (qsizetype i = 2; i < params.size(); ++i) switches.Add(params.at(i));
    if (source.isEmpty()) {
      print(SCompilerUsage(host.ProgramName));
      return 1;
    }
    if (!QFileInfo(source).isFile()) {
      print(SSourceFileNotFound(source));
    } else if (IsReservedOutputName(output)) {
      print(SReservedFileName());
    } else {
      TCompilation compilation(source, output, switches, host);
      success = compilation.Run();
    }
  } catch (...) {
    // success is still false here, so the run ends with the failure line and exit code 1.
    print(CurrentExceptionText(SUnknownError()));
  }
  if (success) {
    if (QFileInfo(source).suffix().compare(QLatin1String("zorbx"), Qt::CaseInsensitive) == 0)
      print(SConverted(QFileInfo(source).fileName(), QFileInfo(output).fileName()));
    else
      print(SCompiled(source, output));
    return 0;
  }
  if (!source.isEmpty()) print(SCompilationFailed(source));
  return 1;
}

void PrintConsoleLine(const QString& line) {
  // The line feed is added after TerminalSafeText has run, so it is not part of the text that
  // function works on.
  const QByteArray bytes = TerminalSafeText(line).toUtf8() + '\n';
  std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
  // Output to a pipe or file is buffered in blocks; flushing lets a reader see each line as it is
  // printed.
  std::fflush(stdout);
}
