// pvq2zorb: converts a legacy image file into a project (see converter_program.h).

#include "platform/program_language.h"
#include "tools/converter/converter_program.h"

#include <QGuiApplication>

int main(int argc, char** argv) {
  // A console program shows no window: it paints off screen whatever display there is.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  // Messages in the language chosen in the editor beside the program (else the desktop's).
  TProgramLanguage language;
  language.Install(QCoreApplication::applicationFilePath());
  return RunConverter(QCoreApplication::arguments().mid(1), PrintConsoleLine);
}
