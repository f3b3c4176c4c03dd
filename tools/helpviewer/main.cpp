// Tolvex: the help viewer the editor starts with "quillet://<help file>?loadcontext=N". One runs per
// user: a later start hands its command to the running viewer (which switches the topic, or ends on
// "quillet://?close") and ends.

#include "editor/dialogs/kit_style.h"
#include "editor/shell/userdata.h"
#include "platform/error_sink.h"
#include "platform/os/one_instance.h"
#include "platform/program_language.h"
#include "tools/helpviewer/help_command.h"
#include "tools/helpviewer/help_window.h"

#include <QApplication>
#include <QCursor>
#include <QFileInfo>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tolvex"));
  SetErrorSink([](const QString& text) { std::fprintf(stderr, "Tolvex: %s\n", text.toLocal8Bit().constData()); });

  // The viewer speaks the editor's language and wears its look: both are the editor's settings.
  const QString editor = EditorBeside(QCoreApplication::applicationFilePath());
  TProgramLanguage language;
  language.Install(QCoreApplication::applicationFilePath());
  bool dark = false;
  {
    TUserdata settings(editor);
    settings.Load();
    dark = settings.CurrentThemeDarkmode();
  }
  ApplyShellStyle(dark);

  const QString config = QFileInfo(ResolveConfigFile(editor, DefaultCanOpenReadWrite)).absolutePath();
  THelpWindow window(nullptr, config + QStringLiteral("/Tolvex.ini"));
  window.SetLanguage(language.Code());
  window.SetDark(dark);
  // Over the editor that asked for help: where the pointer is as it does.
  window.PlaceAround(QCursor::pos());
  auto run = [&](const QStringList& params) {
    for (const QString& p : params) {
      const THelpCommand command = ParseHelpCommand(p);
      if (command.Kind == THelpCommand::TKind::Close) {
        QApplication::quit();
        return;
      }
      // The editor's look as it asks: it may have changed since the settings were stored.
      if (command.Kind == THelpCommand::TKind::Look && command.Dark != dark) {
        dark = command.Dark;
        ApplyShellStyle(dark);
        window.SetDark(dark);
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
  const int code = app.exec();
  window.SaveState();  // "?close" ends the loop without closing the window
  return code;
}
