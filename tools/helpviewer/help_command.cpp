/*
 * Splits the viewer's argument into a command, comparing scheme and queries in any case. Kind
 * stays Invalid until the whole text has been understood, so it has to be checked before the other
 * fields are used.
 */
#include "tools/helpviewer/help_command.h"

THelpCommand ParseHelpCommand(const QString& argument) {
  THelpCommand c;
  const QString scheme = QStringLiteral("quillet://");
  if (!argument.startsWith(scheme, Qt::CaseInsensitive)) return c;
  QString rest = argument.mid(scheme.size());
  QString query;
  // Only a known query ends the path: a folder name may hold a question mark of its own.
  const qsizetype q = rest.lastIndexOf(QLatin1Char('?'));
  if (q >= 0) {
    const QString tail = rest.mid(q + 1);
    if (tail.startsWith(QLatin1String("loadcontext="), Qt::CaseInsensitive) ||
        tail.compare(QLatin1String("close"), Qt::CaseInsensitive) == 0 ||
        tail.startsWith(QLatin1String("look="), Qt::CaseInsensitive)) {
      query = tail;
      rest = rest.left(q);
    }
  }
  if (rest.isEmpty()) {
    if (query.compare(QLatin1String("close"), Qt::CaseInsensitive) == 0) c.Kind = THelpCommand::TKind::Close;
    const QString look = query.startsWith(QLatin1String("look="), Qt::CaseInsensitive) ? query.mid(5) : QString();
    if (look.compare(QLatin1String("dark"), Qt::CaseInsensitive) == 0 ||
        look.compare(QLatin1String("light"), Qt::CaseInsensitive) == 0) {
      c.Kind = THelpCommand::TKind::Look;
      c.Dark = look.compare(QLatin1String("dark"), Qt::CaseInsensitive) == 0;
    }
    return c;
  }
  // The file name is filled in even when the number after it fails to parse; only Kind tells that
  // the command is unusable.
  c.HelpFile = rest;
  if (!query.isEmpty()) {
    const QString key = QStringLiteral("loadcontext=");
    if (!query.startsWith(key, Qt::CaseInsensitive)) return c;
    bool ok = false;
    c.Context = query.mid(key.size()).toInt(&ok);
    if (!ok) return c;
  }
  c.Kind = THelpCommand::TKind::Show;
  return c;
}
