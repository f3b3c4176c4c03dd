// Tolvex: the help viewer the editor starts with "quillet://<help file>?loadcontext=N". One runs per
// user: a later start hands its command to the running viewer (which switches the topic, or ends on
// "quillet://?close") and ends.

#include "platform/error_sink.h"
#include "platform/os/one_instance.h"
#include "tools/helpviewer/help_command.h"
#include "tools/helpviewer/help_window.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tolvex"));
  SetErrorSink([](const QString& text) { std::fprintf(stderr, "Tolvex: %s\n", text.toLocal8Bit().constData()); });

  THelpWindow window;
  auto run = [&](const QStringList& params) {
    for (const QString& p : params) {
      const THelpCommand command = ParseHelpCommand(p);
      if (command.Kind == THelpCommand::TKind::Close) {
        QApplication::quit();
        return;
      }
      if (command.Kind == THelpCommand::TKind::Show) {
        window.Show(command);
        window.show();
        window.raise();
        window.activateWindow();
      }
    }
  };

  TOneInstance instance;
  instance.OnInstanceStarted = [&](TOneInstance*, const QStringList& params) { run(params); };
  if (!instance.Init()) return app.exec();  // handed over: the loop ends at once

  const QStringList params = QApplication::arguments().mid(1);
  bool shows = false;
  for (const QString& p : params) shows = shows || ParseHelpCommand(p).Kind == THelpCommand::TKind::Show;
  if (!shows) return 0;  // nothing to show (a close with no viewer running)
  run(params);
  return app.exec();
}
