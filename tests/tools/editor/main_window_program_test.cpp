// The program around the window: the language it starts in.
#include "tools/editor/program_language.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTranslator>

namespace {

void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// A language file without messages: the file format's magic number alone.
const QByteArray kEmptyLanguageFile = QByteArray::fromHex("3cb86418caef9c95cd211cbf60a1bddd");

TEST(ProgramLanguage, TheStoredChoiceThenTheDesktopPickTheFileBesideTheProgram) {
  const QString dir = zbtest::TempDir();
  const QString exe = dir + QStringLiteral("/Zorbix");
  WriteFile(dir + QStringLiteral("/Zorbix.DE"), kEmptyLanguageFile);
  const QString de = dir + QStringLiteral("/Zorbix.DE");
  const QLocale german(QLocale::German, QLocale::Germany);
  const QLocale french(QLocale::French, QLocale::France);
  const QLocale english(QLocale::English, QLocale::UnitedStates);
  struct TRow {
    const char* Choice;
    QLocale Desktop;
    QString Expected;
  };
  const TRow rows[] = {
      {"DE", english, de},     // chosen, and there
      {"de", english, de},     // in any case
      {"FR", german, {}},      // chosen but not shipped: the built-in texts, not the desktop's
      {"EXE", german, {}},     // the built-in texts on purpose
      {"", german, de},        // no choice: the desktop's, when its file is there
      {"", french, {}},        // ... and not when it is missing
      {"", english, {}},
      {"IT", german, {}},      // a value this version does not know
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(std::string(row.Choice) + " " + row.Desktop.name().toStdString());
    EXPECT_EQ(LanguageFileFor(exe, QString::fromLatin1(row.Choice), row.Desktop), row.Expected);
  }
  // A folder of that name is no language file.
  QDir().mkpath(dir + QStringLiteral("/Zorbix.FR"));
  EXPECT_EQ(LanguageFileFor(exe, QStringLiteral("FR"), english), QString());
}

TEST(ProgramLanguage, OnlyALanguageFileLoads) {
  const QString dir = zbtest::TempDir();
  WriteFile(dir + QStringLiteral("/good"), kEmptyLanguageFile);
  WriteFile(dir + QStringLiteral("/text"), "Datei=File\n");
  WriteFile(dir + QStringLiteral("/empty"), {});
  // A file named like ours with the usual suffix must not be taken instead.
  WriteFile(dir + QStringLiteral("/missing.qm"), kEmptyLanguageFile);
  for (const char* name : {"text", "empty", "missing", ""}) {
    SCOPED_TRACE(name);
    QByteArray data;
    QTranslator translator;
    EXPECT_FALSE(LoadLanguageFile(*name ? dir + QLatin1Char('/') + QString::fromLatin1(name) : QString(), data, translator));
  }
  QByteArray data;
  QTranslator translator;
  EXPECT_TRUE(LoadLanguageFile(dir + QStringLiteral("/good"), data, translator));
}

}  // namespace
