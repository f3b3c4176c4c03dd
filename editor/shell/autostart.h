#pragma once

// The desktop's autostart entry that starts the editor minimized when the user logs in: "zorbix.desktop"
// in the user's autostart folder, whose Exec line is the quoted program path and "/minimized". The entry
// counts as present only when its Exec line gives exactly that command, so an entry of another copy of
// the program reads as absent.

#include <QString>

// $XDG_CONFIG_HOME/autostart (default ~/.config/autostart) and the entry in it.
QString AutostartFolder();
QString AutostartFile();

// One argument quoted for an Exec line: in double quotes, with '"', '`', '$' and '\' escaped by a
// backslash and '%' doubled.
QString QuoteExecArgument(const QString& argument);
// The Exec line that starts program minimized.
QString AutostartExec(const QString& program);
// A value escaped as a desktop-entry string (backslash, line breaks, tabs).
QString EscapeDesktopString(const QString& value);
// The whole entry file for program.
QByteArray AutostartEntryText(const QString& program);

// Whether the entry's text starts exactly program with "/minimized" (and is not hidden).
bool AutostartEntryStarts(const QByteArray& text, const QString& program);
// Whether the entry in the autostart folder does.
bool IsAutostartPresent(const QString& program);
// Writes the entry for program atomically (creating the folder) unless it is present already; false
// when it cannot be written, which leaves the folder as it was, with the reason in *error.
bool EnableAutostart(const QString& program, QString* error = nullptr);
// Removes the entry; false when it exists and cannot be removed.
bool DisableAutostart();
