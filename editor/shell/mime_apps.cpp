#include "editor/shell/mime_apps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QTextStream>

namespace {

QString EnvOr(const char* name, const QString& fallback) {
  const QString v = qEnvironmentVariable(name);
  return v.isEmpty() ? fallback : v;
}

QStringList EnvList(const char* name, const QString& fallback) {
  QStringList out;
  for (const QString& p : EnvOr(name, fallback).split(QLatin1Char(':'), Qt::SkipEmptyParts))
    if (QDir::isAbsolutePath(p)) out.append(QDir::cleanPath(p));
  return out;
}

QString ConfigHome() { return EnvOr("XDG_CONFIG_HOME", QDir::homePath() + QStringLiteral("/.config")); }
QString DataHome() { return EnvOr("XDG_DATA_HOME", QDir::homePath() + QStringLiteral("/.local/share")); }
QStringList ConfigDirs() { return EnvList("XDG_CONFIG_DIRS", QStringLiteral("/etc/xdg")); }
QStringList DataDirs() { return EnvList("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share")); }

// The groups of an ini-style file: group -> key -> value (values unescaped as desktop-entry strings).
using TGroups = QHash<QString, QHash<QString, QString>>;

QString Unescape(const QString& v) {
  QString out;
  out.reserve(v.size());
  for (qsizetype i = 0; i < v.size(); ++i) {
    if (v[i] == QLatin1Char('\\') && i + 1 < v.size()) {
      const QChar c = v[++i];
      if (c == QLatin1Char('s')) out += QLatin1Char(' ');
      else if (c == QLatin1Char('n')) out += QLatin1Char('\n');
      else if (c == QLatin1Char('t')) out += QLatin1Char('\t');
      else if (c == QLatin1Char('r')) out += QLatin1Char('\r');
      else if (c == QLatin1Char('\\')) out += QLatin1Char('\\');
      else {
        out += QLatin1Char('\\');
        out += c;
      }
    } else {
      out += v[i];
    }
  }
  return out;
}

TGroups ReadGroupsFrom(QTextStream& in) {
  TGroups groups;
  in.setEncoding(QStringConverter::Utf8);
  QString group;
  while (!in.atEnd()) {
    const QString line = in.readLine().trimmed();
    if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
    if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
      group = line.mid(1, line.size() - 2);
      continue;
    }
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq <= 0 || group.isEmpty()) continue;
    const QString key = line.left(eq).trimmed();
    if (!groups[group].contains(key)) groups[group].insert(key, Unescape(line.mid(eq + 1).trimmed()));
  }
  return groups;
}

TGroups ReadGroups(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return TGroups();
  QTextStream in(&f);
  return ReadGroupsFrom(in);
}

QStringList SplitList(const QString& v) {
  QStringList out;
  for (const QString& s : v.split(QLatin1Char(';'), Qt::SkipEmptyParts)) out.append(s.trimmed());
  return out;
}

TDesktopEntry EntryOf(const TGroups& groups, const QString& path, const QString& id) {
  const auto g = groups.value(QStringLiteral("Desktop Entry"));
  TDesktopEntry e;
  if (g.value(QStringLiteral("Type")) != QLatin1String("Application")) return e;
  if (g.value(QStringLiteral("Hidden")) == QLatin1String("true")) return e;
  if (g.value(QStringLiteral("Exec")).isEmpty()) return e;
  e.Path = path;
  e.Id = id;
  e.Exec = g.value(QStringLiteral("Exec"));
  e.MimeTypes = SplitList(g.value(QStringLiteral("MimeType")));
  return e;
}

TDesktopEntry ReadEntry(const QString& path, const QString& id) { return EntryOf(ReadGroups(path), path, id); }

// "a-b-c.desktop" may live as a-b-c.desktop, a/b-c.desktop, a/b/c.desktop …
QString FindInFolder(const QString& folder, const QString& id) {
  const QString direct = folder + QLatin1Char('/') + id;
  if (QFileInfo(direct).isFile()) return direct;
  const qsizetype dash = id.indexOf(QLatin1Char('-'));
  if (dash <= 0) return QString();
  const QString sub = folder + QLatin1Char('/') + id.left(dash);
  return QFileInfo(sub).isDir() ? FindInFolder(sub, id.mid(dash + 1)) : QString();
}

QStringList CurrentDesktops() {
  QStringList out;
  for (const QString& d : qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(QLatin1Char(':'), Qt::SkipEmptyParts))
    out.append(d.toLower());
  return out;
}

// Desktop entries below folder with their ids, in a fixed order.
void CollectEntries(const QString& folder, const QString& prefix, QList<QPair<QString, QString>>& out) {
  QDir dir(folder);
  const QFileInfoList infos =
      dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
  for (const QFileInfo& fi : infos) {
    if (fi.isDir()) CollectEntries(fi.filePath(), prefix + fi.fileName() + QLatin1Char('-'), out);
    else if (fi.fileName().endsWith(QLatin1String(".desktop"))) out.append({fi.filePath(), prefix + fi.fileName()});
  }
}

}  // namespace

QString XdgConfigHome() { return ConfigHome(); }

TDesktopEntry ParseDesktopEntry(const QByteArray& text, const QString& path) {
  QByteArray bytes = text;
  QTextStream in(&bytes, QIODevice::ReadOnly | QIODevice::Text);
  QFileInfo info(path);
  return EntryOf(ReadGroupsFrom(in), path, info.fileName());
}

QStringList MimeAppsListFiles() {
  QStringList folders;
  folders << ConfigHome() << ConfigDirs();
  folders << DataHome() + QStringLiteral("/applications");
  for (const QString& d : DataDirs()) folders << d + QStringLiteral("/applications");
  const QStringList desktops = CurrentDesktops();
  QStringList files;
  for (const QString& f : folders) {
    for (const QString& d : desktops) files << f + QLatin1Char('/') + d + QStringLiteral("-mimeapps.list");
    files << f + QStringLiteral("/mimeapps.list");
  }
  return files;
}

QStringList ApplicationFolders() {
  QStringList out{DataHome() + QStringLiteral("/applications")};
  for (const QString& d : DataDirs()) out << d + QStringLiteral("/applications");
  return out;
}

TDesktopEntry FindDesktopEntry(const QString& desktopId) {
  if (desktopId.isEmpty() || desktopId.contains(QLatin1Char('/'))) return {};
  for (const QString& folder : ApplicationFolders()) {
    const QString path = FindInFolder(folder, desktopId);
    // The first folder that has the id decides, even when its entry hides the application.
    if (!path.isEmpty()) return ReadEntry(path, desktopId);
  }
  return {};
}

TDesktopEntry DefaultApplicationFor(const QString& mimeType) {
  QList<TGroups> lists;
  for (const QString& f : MimeAppsListFiles())
    if (QFileInfo(f).isFile()) lists.append(ReadGroups(f));

  for (const TGroups& g : lists)
    for (const QString& id : SplitList(g.value(QStringLiteral("Default Applications")).value(mimeType)))
      if (TDesktopEntry e = FindDesktopEntry(id); e.IsValid()) return e;

  QSet<QString> removed;
  for (const TGroups& g : lists)
    for (const QString& id : SplitList(g.value(QStringLiteral("Removed Associations")).value(mimeType)))
      removed.insert(id);
  for (const TGroups& g : lists)
    for (const QString& id : SplitList(g.value(QStringLiteral("Added Associations")).value(mimeType)))
      if (!removed.contains(id))
        if (TDesktopEntry e = FindDesktopEntry(id); e.IsValid()) return e;

  QSet<QString> seen;
  for (const QString& folder : ApplicationFolders()) {
    QList<QPair<QString, QString>> entries;
    CollectEntries(folder, QString(), entries);
    for (const auto& [path, id] : entries) {
      if (seen.contains(id)) continue;  // an earlier folder's entry of that id hides this one
      seen.insert(id);
      if (removed.contains(id)) continue;
      TDesktopEntry e = ReadEntry(path, id);
      if (e.IsValid() && e.MimeTypes.contains(mimeType)) return e;
    }
  }
  return {};
}

bool ExpandExec(const QString& exec, const QString& target, QStringList& command) {
  command.clear();
  // First split into arguments by the quoting rules, marking which came from quotes.
  struct TArg {
    QString text;
    bool quoted = false;
  };
  QList<TArg> args;
  TArg current;
  bool inArg = false, inQuote = false;
  for (qsizetype i = 0; i < exec.size(); ++i) {
    const QChar c = exec[i];
    if (inQuote) {
      if (c == QLatin1Char('"')) {
        inQuote = false;
      } else if (c == QLatin1Char('\\') && i + 1 < exec.size() &&
                 QStringLiteral("\"`$\\").contains(exec[i + 1])) {
        current.text += exec[++i];
      } else {
        current.text += c;
      }
    } else if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
      if (inArg) args.append(current);
      current = TArg();
      inArg = false;
    } else if (c == QLatin1Char('"')) {
      inQuote = true;
      inArg = true;
      current.quoted = true;
    } else {
      current.text += c;
      inArg = true;
    }
  }
  if (inQuote) return false;
  if (inArg) args.append(current);
  if (args.isEmpty()) return false;

  for (qsizetype n = 0; n < args.size(); ++n) {
    const TArg& a = args[n];
    // A field code standing alone gives its whole argument (or none); inside quotes it is plain text
    // but for the target, which takes its place.
    if (!a.quoted && a.text.size() == 2 && a.text[0] == QLatin1Char('%')) {
      const QChar code = a.text[1];
      if (QStringLiteral("fFuU").contains(code)) {
        if (!target.isEmpty()) command << target;
        continue;
      }
      if (code == QLatin1Char('%')) {
        command << QStringLiteral("%");
        continue;
      }
      continue;  // %i %c %k and the deprecated codes
    }
    QString out;
    for (qsizetype i = 0; i < a.text.size(); ++i) {
      if (a.text[i] == QLatin1Char('%') && i + 1 < a.text.size()) {
        const QChar code = a.text[++i];
        if (QStringLiteral("fFuU").contains(code)) out += target;
        else if (code == QLatin1Char('%')) out += QLatin1Char('%');
      } else {
        out += a.text[i];
      }
    }
    command << out;
  }
  return !command.isEmpty() && !command.first().isEmpty();
}
