/*
 * Maintains the single desktop entry that launches the editor minimized at login. The program path
 * passes through two layers of escaping, first as an Exec argument and then as a desktop-entry
 * string, and the resulting UTF-8 text replaces the entry file atomically. Checking goes the other
 * way: the file is parsed, its Exec line is expanded back into arguments, and those are compared
 * with the wanted command. EnableAutostart uses that check to skip the write when the entry
 * already matches.
 */
#include "editor/shell/autostart.h"

#include "editor/shell/mime_apps.h"
#include "platform/messages.h"
#include "platform/save_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <cstring>

QString AutostartFolder() { return XdgConfigHome() + QStringLiteral("/autostart"); }

QString AutostartFile() { return AutostartFolder() + QStringLiteral("/zorbix.desktop"); }

QString QuoteExecArgument(const QString& argument) {
  QString out = QStringLiteral("\"");
  for (const QChar c : argument) {
    if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
      out += QLatin1Char('\\');
    else if (c == QLatin1Char('%'))
      out += QLatin1Char('%');
    out += c;
  }
  return out + QLatin1Char('"');
}

QString AutostartExec(const QString& program) { return QuoteExecArgument(program) + QStringLiteral(" /minimized"); }

QString EscapeDesktopString(const QString& value) {
  QString out;
  out.reserve(value.size());
  for (const QChar c : value) {
    if (c == QLatin1Char('\\')) out += QStringLiteral("\\\\");
    else if (c == QLatin1Char('\n')) out += QStringLiteral("\\n");
    else if (c == QLatin1Char('\r')) out += QStringLiteral("\\r");
    else if (c == QLatin1Char('\t')) out += QStringLiteral("\\t");
    else out += c;
  }
  return out;
}

QByteArray AutostartEntryText(const QString& program) {
  // Quoting comes first and string escaping second, because a reader undoes them in the opposite
  // order. The path /opt/a$b becomes "/opt/a\$b" as an argument and "/opt/a\\$b" in the file.
  const QString text = QStringLiteral(
                           "[Desktop Entry]\n"
                           "Type=Application\n"
                           "Name=Zorbix\n"
                           "Exec=%1\n"
                           "Terminal=false\n")
                           .arg(EscapeDesktopString(AutostartExec(program)));
  return text.toUtf8();
}

bool AutostartEntryStarts(const QByteArray& text, const QString& program) {
  const TDesktopEntry entry = ParseDesktopEntry(text, AutostartFile());
  if (!entry.IsValid()) return false;
  QStringList command;
  if (!ExpandExec(entry.Exec, QString(), command)) return false;
  // The whole list must match, so an entry with an extra argument or another program path does not
  // count.
  return command == QStringList{program, QStringLiteral("/minimized")};
}

bool IsAutostartPresent(const QString& program) {
  QFile file(AutostartFile());
  if (!file.open(QIODevice::ReadOnly)) return false;
  // An autostart entry is a few lines; a larger file is none of ours.
  constexpr qint64 kMaxEntrySize = 64 * 1024;
  return file.size() <= kMaxEntrySize && AutostartEntryStarts(file.read(kMaxEntrySize), program);
}

bool EnableAutostart(const QString& program, QString* error) {
  if (IsAutostartPresent(program)) return true;
  if (!QDir().mkpath(AutostartFolder())) {
    if (error) *error = SCannotCreateFile(AutostartFile(), QString::fromLocal8Bit(std::strerror(errno)));
    return false;
  }
  QString reason;
  if (WriteFileAtomically(AutostartFile(), AutostartEntryText(program), &reason)) return true;
  if (error) *error = SCannotCreateFile(AutostartFile(), reason);
  return false;
}

bool DisableAutostart() {
  const QString path = AutostartFile();
  // exists() follows links and reports a dangling one as missing, so the link test is needed for
  // such an entry to be removed too.
  if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink()) return true;
  return QFile::remove(path);
}
