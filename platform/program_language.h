#pragma once

// The language the programs of the suite start in, chosen before any window exists. The editor keeps the
// user's choice per program in the file "Locales" beside its settings file, one "program path=language"
// line each; the language files lie beside the editor as "<editor>.DE" and "<editor>.FR" and hold the
// texts of every program of the suite. "EXE" keeps the built-in texts; no choice takes the desktop's
// language when its file is there.

#include <QByteArray>
#include <QLocale>
#include <QString>
#include <QTranslator>

#include <functional>

// The editor's settings file: its path + ".ini" when that exists and canOpen accepts it (a portable
// install), else "com.quadrel.zorbix/Zorbix.ini" in the user's configuration folder.
QString ResolveConfigFile(const QString& appExeName, const std::function<bool(const QString&)>& canOpen);
bool DefaultCanOpenReadWrite(const QString& path);
// "Locales" beside the settings file.
QString LocalesFile(const QString& configFile);

// The language stored in the locales file for program; empty when there is none (or no file).
QString ReadLanguageChoice(const QString& localesFile, const QString& program);

// The language file to load; empty for the built-in texts (also when the chosen file is missing or the
// choice is not one of ours).
QString LanguageFileFor(const QString& appExeName, const QString& choice, const QLocale& desktop);

// Reads the file into data and loads translator from it (data must live as long as translator); false
// when the file is missing or not a language file. The file is taken by its exact name, never with a
// suffix added.
bool LoadLanguageFile(const QString& file, QByteArray& data, QTranslator& translator);

// "de" or "fr" for a language file of ours, empty for none.
QString LanguageCodeOf(const QString& languageFile);

// Loads Qt's own texts (file dialog, message-box buttons, key names) in the language of code ("de", "fr")
// from Qt's translations folder, so that they follow ours; false when code is empty or Qt's file is missing.
bool LoadQtTranslation(const QString& code, QTranslator& translator);

// The locale numbers are written in under the language of code: the desktop's own when it speaks that
// language (or code is empty), else the language's.
QLocale LocaleForLanguage(const QString& code, const QLocale& desktop);

// The editor of a program of the suite: "Zorbix" in the program's folder, or in the folder above when the
// program lies in a "Tools" folder of its own beside the editor.
QString EditorBeside(const QString& program);

// The language of a program that lies beside the editor (the capture tool, the compiler, the converter,
// the help viewer): its own stored choice, else the editor's, else the desktop's; the editor's language
// file is installed for the whole application.
class TProgramLanguage {
 public:
  // program: the running program's full path; configFile: the editor's settings file, empty for the one
  // the editor beside the program uses. False (the built-in texts) when no language file applies.
  bool Install(const QString& program, const QString& configFile = QString(),
               const QLocale& desktop = QLocale::system());
  QString Code() const { return FCode; }

 private:
  QByteArray FData;
  QTranslator FTranslator;
  QTranslator FQtTranslator;
  QString FCode;
};
