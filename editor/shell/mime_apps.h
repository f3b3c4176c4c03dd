#pragma once

// Which program the desktop associates with a kind of file, read from the XDG MIME associations: the
// mimeapps.list files of the config and data folders (desktop-specific ones first), then the MimeType
// lines of the installed desktop entries.

#include <QByteArray>
#include <QString>
#include <QStringList>

struct TDesktopEntry {
  QString Path;  // the .desktop file; empty when none was found
  QString Id;    // its desktop id ("org.example.Browser.desktop")
  QString Exec;  // the Exec line, unescaped as a desktop-entry value
  QStringList MimeTypes;
  bool IsValid() const { return !Path.isEmpty(); }
};

// The entry that handles the MIME type: the first installed default, else the first added association,
// else the first entry that lists the type (and was not removed).
TDesktopEntry DefaultApplicationFor(const QString& mimeType);

// The entry of a desktop id in the application folders; invalid when missing, hidden or not an
// application with an Exec line.
TDesktopEntry FindDesktopEntry(const QString& desktopId);

// Turns an Exec line into a program and its arguments with target in place of the field codes: %f %F %u
// %U give the target as one argument (none when target is empty), %% a percent sign; %i %c %k and the
// deprecated codes give nothing. Quoted arguments follow the desktop-entry rules. False for a malformed
// line (an unclosed quote, no program).
bool ExpandExec(const QString& exec, const QString& target, QStringList& command);

// The entry that a desktop file's text holds, as if read from path; invalid when it is not an application
// with an Exec line, or hidden.
TDesktopEntry ParseDesktopEntry(const QByteArray& text, const QString& path);

// $XDG_CONFIG_HOME, else ~/.config.
QString XdgConfigHome();

// The mimeapps.list files in the order they take precedence; the application folders likewise.
QStringList MimeAppsListFiles();
QStringList ApplicationFolders();
