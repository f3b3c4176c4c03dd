/*
 * Settles the start language in two steps: LanguageFileFor turns the stored choice, or the
 * desktop's language when there is none, into a path, and LoadLanguageFile hands that file's bytes
 * to a translator. An empty path between them stands for the built-in texts and makes the load
 * return false.
 */
#include "tools/editor/program_language.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QTranslator>

namespace {

QString Beside(const QString& appExeName, const QString& suffix) {
  const QString file = appExeName + QLatin1Char('.') + suffix;
  // A folder of that name is rejected as well as a missing file.
  return QFileInfo(file).isFile() ? file : QString();
}

}  // namespace

QString LanguageFileFor(const QString& appExeName, const QString& choice, const QLocale& desktop) {
  const QString c = choice.trimmed().toUpper();
  if (c == QLatin1String("DE") || c == QLatin1String("FR")) return Beside(appExeName, c);
  if (!c.isEmpty()) return QString();  // "EXE", or a value of a later version: the built-in texts
  switch (desktop.language()) {
    case QLocale::German: return Beside(appExeName, QStringLiteral("DE"));
    case QLocale::French: return Beside(appExeName, QStringLiteral("FR"));
    default: return QString();
  }
}

bool LoadLanguageFile(const QString& file, QByteArray& data, QTranslator& translator) {
  if (file.isEmpty()) return false;
  QFile in(file);
  if (!in.open(QIODevice::ReadOnly)) return false;
  data = in.readAll();
  return !data.isEmpty() && translator.load(reinterpret_cast<const uchar*>(data.constData()), int(data.size()));
}
