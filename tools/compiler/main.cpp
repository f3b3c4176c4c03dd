// MurvelCmd: compiles a project into a player page, an SVG or an animated GIF (see compiler_program.h).

#include "platform/program_language.h"
#include "tools/compiler/compiler_program.h"

#include <QFileInfo>
#include <QGuiApplication>

int main(int argc, char** argv) {
  // A console program shows no window: it paints off screen whatever display there is.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  // Messages in the language chosen in the editor beside the program (else the desktop's).
  TProgramLanguage language;
  language.Install(QCoreApplication::applicationFilePath());
  TCompilerHost host;
  host.ProgramFolder = QCoreApplication::applicationDirPath();
  host.ProgramName = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
  host.Print = PrintConsoleLine;
  return RunCompiler(QCoreApplication::arguments().mid(1), host);
}
