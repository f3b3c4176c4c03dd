// Zorbix: the editor's program block.

#include "editor/shell/access_keys.h"
#include "editor/shell/dialog_seams.h"
#include "editor/shell/userdata.h"
#include "platform/error_sink.h"
#include "tools/editor/main_window.h"
#include "platform/program_language.h"

#include <QApplication>
#include <QByteArray>
#include <QIcon>
#include <QLocale>
#include <QTranslator>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // The desktop entry the windows belong to (its icon on the task bar under Wayland).
  QGuiApplication::setDesktopFileName(QStringLiteral("zorbix"));
  QApplication::setStyle(QStringLiteral("Fusion"));
  QIcon icon;
  for (const char* name : {":/rcdata/APPICON", ":/rcdata/APPICON@2X"}) icon.addFile(QString::fromLatin1(name));
  QApplication::setWindowIcon(icon);
  // The language is chosen before any window: the window's texts are made once.
  const QString exe = QCoreApplication::applicationFilePath();
  QByteArray languageData;
  QTranslator language;
  QTranslator qtLanguage;
  const QString languageFile = LanguageFileFor(exe, TUserdata::ReadUILanguageOverride(exe), QLocale::system());
  if (LoadLanguageFile(languageFile, languageData, language)) {
    QCoreApplication::installTranslator(&language);
    // Qt's own texts (the file dialog, the message boxes' buttons, "Ctrl+") in the same language.
    if (LoadQtTranslation(LanguageCodeOf(languageFile), qtLanguage)) QCoreApplication::installTranslator(&qtLanguage);
    // Numbers shown with the language's decimal mark.
    QLocale::setDefault(LocaleForLanguage(LanguageCodeOf(languageFile), QLocale::system()));
  }
  // Every dialog usable from the keyboard: its captions get access keys of their own as it shows.
  GiveDialogsAccessKeys(&app);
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
