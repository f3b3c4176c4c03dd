// Zorbix: the editor's program block.

#include "editor/shell/dialog_seams.h"
#include "editor/shell/userdata.h"
#include "platform/error_sink.h"
#include "tools/editor/main_window.h"

#include <QApplication>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // The window may live hidden in the notification area; closing it ends the program only when it says so.
  QApplication::setQuitOnLastWindowClosed(false);
  // An error that escaped a command shows one box, never ends the program.
  SetErrorSink([](const QString& text) { MessageDlg(text, TMsgDlgType::Error, mb::OK); });

  TMainWindowOptions options;
  options.Params = QCoreApplication::arguments().mid(1);
  int exitCode = 0;
  {
    TfrmMAIN window(options);
    // A second start has handed its parameters over: its loop only lets the hand-over finish.
    if (!window.Terminating() && !window.StartedMinimized()) window.show();
    exitCode = QApplication::exec();
  }
  Userdata.reset();
  return exitCode;
}
