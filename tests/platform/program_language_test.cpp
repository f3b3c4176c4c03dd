// The language a program of the suite starts in.
#include "platform/program_language.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QCoreApplication>
#include <QTranslator>

#include <string>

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

// The other programs beside the editor take their own stored choice, else the editor's, else the desktop's;
// the language file is always the editor's (it holds every program's texts).
// Qt's own texts come in the language of ours (Debian's Qt translations, which the set-up installs).
TEST(ProgramLanguage, QtsOwnTranslation_Should_FollowTheLanguageCode) {
  struct TCase {
    const char* Code;
    bool Loads;
    const char* Cancel;
  };
  for (const TCase c : {TCase{"de", true, "Abbrechen"}, TCase{"fr", true, "Annuler"}, TCase{"", false, "Cancel"},
                        TCase{"xx", false, "Cancel"}}) {
    SCOPED_TRACE(c.Code);
    QTranslator qt;
    ASSERT_EQ(LoadQtTranslation(QString::fromLatin1(c.Code), qt), c.Loads);
    QCoreApplication::installTranslator(&qt);
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString::fromUtf8(c.Cancel));
    QCoreApplication::removeTranslator(&qt);
  }
}

// Numbers follow the language: the desktop's own locale when it speaks that language, else the language's.
TEST(ProgramLanguage, TheLocale_Should_FollowTheLanguageUnlessTheDesktopSpeaksIt) {
  struct TCase {
    const char* Code;
    const char* Desktop;
    const char* Expected;
  };
  for (const TCase c : {TCase{"de", "en_US", "de_DE"}, TCase{"de", "de_AT", "de_AT"}, TCase{"fr", "de_CH", "fr_FR"},
                        TCase{"", "de_DE", "de_DE"}, TCase{"fr", "fr_CA", "fr_CA"}}) {
    SCOPED_TRACE(std::string(c.Code) + " on " + c.Desktop);
    EXPECT_EQ(LocaleForLanguage(QString::fromLatin1(c.Code), QLocale(QString::fromLatin1(c.Desktop))).name(),
              QString::fromLatin1(c.Expected));
  }
  EXPECT_EQ(LocaleForLanguage(QStringLiteral("de"), QLocale(QStringLiteral("en_US"))).decimalPoint(), QStringLiteral(","));
}

TEST(ProgramLanguage, AProgramBesideTheEditorTakesItsOwnChoiceThenTheEditors) {
  const QString dir = zbtest::TempDir();
  const QString editor = dir + QStringLiteral("/Zorbix");
  const QString tool = dir + QStringLiteral("/Morravel");
  WriteFile(editor + QStringLiteral(".DE"), kEmptyLanguageFile);
  WriteFile(editor + QStringLiteral(".FR"), kEmptyLanguageFile);
  const QString config = dir + QStringLiteral("/settings/Zorbix.ini");
  QDir().mkpath(dir + QStringLiteral("/settings"));
  const QLocale german(QLocale::German, QLocale::Germany);
  const QLocale english(QLocale::English, QLocale::UnitedStates);
  struct TRow {
    const char* Name;
    QByteArray Locales;
    QLocale Desktop;
    const char* Code;
  };
  const TRow rows[] = {
      {"own line", (tool + "=FR\r\n" + editor + "=DE\r\n").toUtf8(), english, "fr"},
      {"editor's line", (editor + "=FR\r\n").toUtf8(), german, "fr"},
      {"empty own line: the editor's", (tool + "=\n" + editor + "=FR\n").toUtf8(), english, "fr"},
      {"built-in texts chosen", (tool + "=EXE\n").toUtf8(), german, ""},
      {"no line: the desktop's", QByteArray("/elsewhere/Zorbix=FR\n"), german, "de"},
      {"a line ending in a path with \"=\"", (dir + "/a=b/Morravel=FR\n").toUtf8(), english, ""},
      {"UTF-16 saved by hand", QByteArray("\xFF\xFE", 2) + QByteArray(reinterpret_cast<const char*>((tool + "=FR\n").utf16()), (tool.size() + 4) * 2),
       english, "fr"},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Name);
    WriteFile(dir + QStringLiteral("/settings/Locales"), row.Locales);
    TProgramLanguage language;
    EXPECT_EQ(language.Install(tool, config, row.Desktop), *row.Code != 0);
    EXPECT_EQ(language.Code(), QString::fromLatin1(row.Code));
  }
  // No language file beside the editor: the built-in texts whatever was chosen.
  QFile::remove(editor + QStringLiteral(".FR"));
  WriteFile(dir + QStringLiteral("/settings/Locales"), (tool + "=FR\n").toUtf8());
  TProgramLanguage language;
  EXPECT_FALSE(language.Install(tool, config, english));
}

// The help viewer may lie in a "Tools" folder beside the editor; it still finds the editor's settings and
// language file.
TEST(ProgramLanguage, AProgramInAToolsFolderFindsTheEditorAboveIt) {
  const QString dir = zbtest::TempDir();
  QDir().mkpath(dir + QStringLiteral("/Tools"));
  QDir().mkpath(dir + QStringLiteral("/other"));
  WriteFile(dir + QStringLiteral("/Zorbix"), "program");
  EXPECT_EQ(EditorBeside(dir + QStringLiteral("/Tolvex")), dir + QStringLiteral("/Zorbix"));
  EXPECT_EQ(EditorBeside(dir + QStringLiteral("/Tools/Tolvex")), dir + QStringLiteral("/Zorbix"));
  // Any other folder, or a Tools folder with an editor of its own, keeps the program's folder.
  EXPECT_EQ(EditorBeside(dir + QStringLiteral("/other/Tolvex")), dir + QStringLiteral("/other/Zorbix"));
  WriteFile(dir + QStringLiteral("/Tools/Zorbix"), "program");
  EXPECT_EQ(EditorBeside(dir + QStringLiteral("/Tools/Tolvex")), dir + QStringLiteral("/Tools/Zorbix"));
}

}  // namespace
