/*
 * Chooses the language a program starts in and installs its texts. Install drives the other
 * functions in a fixed order: editor path, settings file, locales file, stored choice, language
 * file, then translators and default locale. An empty choice, file or code means none. The
 * application's translators and default locale are touched only after the language file has
 * loaded.
 */
#include "platform/program_language.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QStandardPaths>
#include <QStringConverter>
#include <QStringDecoder>

namespace {

QString Beside(const QString& appExeName, const QString& suffix) {
  const QString file = appExeName + QLatin1Char('.') + suffix;
  return QFileInfo(file).isFile() ? file : QString();
}

}  // namespace

bool DefaultCanOpenReadWrite(const QString& path) {
  // ExistingOnly makes the open fail on a missing file, so the probe cannot create one.
  QFile f(path);
  return f.open(QIODevice::ReadWrite | QIODevice::ExistingOnly);
}

QString ResolveConfigFile(const QString& appExeName, const std::function<bool(const QString&)>& canOpen) {
  if (!appExeName.isEmpty()) {
    const QString portable = appExeName + QStringLiteral(".ini");
    if (QFileInfo::exists(portable) && canOpen(portable)) return portable;
  }
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/com.quadrel.zorbix/Zorbix.ini");
}

QString LocalesFile(const QString& configFile) {
  return QFileInfo(configFile).absolutePath() + QStringLiteral("/Locales");
}

QString ReadLanguageChoice(const QString& localesFile, const QString& program) {
  QFile f(localesFile);
  if (!f.open(QIODevice::ReadOnly)) return QString();
  const QByteArray bytes = f.readAll();
  // The editor writes UTF-8; a file saved by hand in UTF-16 says so by its byte-order mark.
  QStringDecoder decode(QStringConverter::encodingForData(bytes).value_or(QStringConverter::Utf8),
                        QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
  QString text = decode(bytes);
  // ConvertInitialBom keeps the byte-order mark as a character; left in, it would stop the first
  // line's path from matching.
  if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
  const QStringList lines = text.split(QLatin1Char('\n'));
  for (QString line : lines) {
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    // A path may hold "=", a language never does.
    const qsizetype eq = line.lastIndexOf(QLatin1Char('='));
    // The first line whose path matches exactly, case included, wins: "/a=b/Zorbix=FR" splits into
    // "/a=b/Zorbix" and "FR". A line ending in "=" returns empty, the same as no entry.
    if (eq >= 0 && QStringView(line).left(eq) == program) return line.mid(eq + 1);
  }
  return QString();
}

QString LanguageFileFor(const QString& appExeName, const QString& choice, const QLocale& desktop) {
  const QString c = choice.trimmed().toUpper();
  // A chosen language whose file is missing gives the built-in texts; only a blank choice goes on
  // to the desktop's language.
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
  // QTranslator reads this buffer without copying it, so data must also stay unchanged while the
  // translator is in use.
  return !data.isEmpty() && translator.load(reinterpret_cast<const uchar*>(data.constData()), int(data.size()));
}

QString LanguageCodeOf(const QString& languageFile) {
  const QString suffix = QFileInfo(languageFile).suffix().toUpper();
  if (suffix == QLatin1String("DE")) return QStringLiteral("de");
  if (suffix == QLatin1String("FR")) return QStringLiteral("fr");
  return QString();
}

bool LoadQtTranslation(const QString& code, QTranslator& translator) {
  if (code.isEmpty()) return false;
  return translator.load(QStringLiteral("qtbase_") + code, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

QLocale LocaleForLanguage(const QString& code, const QLocale& desktop) {
  if (code.isEmpty()) return desktop;
  const QLocale language(code);
  // A de_AT desktop keeps its Austrian formats under "de" but gets French ones under "fr".
  return language.language() == desktop.language() ? desktop : language;
}

QString EditorBeside(const QString& program) {
  const QFileInfo info(program);
  const QString beside = info.absolutePath() + QStringLiteral("/Zorbix");
  // From "/app/Tools/Viewer" with no Zorbix in Tools, the search goes on to "/app/Zorbix". When
  // neither exists, the path beside the program is returned, so the result may name no file.
  if (QFileInfo::exists(beside) || info.absoluteDir().dirName().compare(QLatin1String("Tools"), Qt::CaseInsensitive) != 0)
    return beside;
  const QString above = QFileInfo(info.absolutePath() + QStringLiteral("/../Zorbix")).absoluteFilePath();
  return QFileInfo::exists(above) ? above : beside;
}

bool TProgramLanguage::Install(const QString& program, const QString& configFile, const QLocale& desktop) {
  const QString editor = EditorBeside(program);
  const QString config = configFile.isEmpty() ? ResolveConfigFile(editor, DefaultCanOpenReadWrite) : configFile;
  const QString locales = LocalesFile(config);
  QString choice = ReadLanguageChoice(locales, program);
  // "EXE" stored for the program is not empty, so it keeps the built-in texts even when the editor
  // has a language.
  if (choice.isEmpty()) choice = ReadLanguageChoice(locales, editor);
  const QString file = LanguageFileFor(editor, choice, desktop);
  if (!LoadLanguageFile(file, FData, FTranslator)) return false;
  // The application keeps only a pointer, so this object must live as long as the texts are
  // needed.
  QCoreApplication::installTranslator(&FTranslator);
  FCode = LanguageCodeOf(file);
  if (LoadQtTranslation(FCode, FQtTranslator)) QCoreApplication::installTranslator(&FQtTranslator);
  QLocale::setDefault(LocaleForLanguage(FCode, desktop));
  return true;
}
