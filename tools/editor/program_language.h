#pragma once

// The language the editor starts in, chosen before any window exists: the choice stored for the program
// (TUserdata::ReadUILanguageOverride) names a language file beside the program, "<program>.DE" or
// "<program>.FR"; "EXE" keeps the built-in texts; no choice takes the desktop's language when its file is
// there.

#include <QLocale>
#include <QString>

class QByteArray;
class QTranslator;

// The language file to load; empty for the built-in texts (also when the chosen file is missing or the
// choice is not one of ours).
QString LanguageFileFor(const QString& appExeName, const QString& choice, const QLocale& desktop);

// Reads the file into data and loads translator from it (data must live as long as translator); false
// when the file is missing or not a language file. The file is taken by its exact name, never with a
// suffix added.
bool LoadLanguageFile(const QString& file, QByteArray& data, QTranslator& translator);
