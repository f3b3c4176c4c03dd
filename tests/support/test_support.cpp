/*
 * Gives tests their fixture paths, temporary folders, file contents and child environment, and
 * switches the process's number formatting to a decimal comma and back.
 */
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <clocale>
#include <memory>

namespace zbtest {

QString FixturePath(const QString& name) { return QStringLiteral(ZB_FIXTURE_DIR "/") + name; }

QString CorpusPath(const QString& name) { return QStringLiteral(ZB_CORPORA_DIR "/") + name; }

QString TempDir() {
  // Destroyed at program exit, which removes the numbered folders with it.
  static std::unique_ptr<QTemporaryDir> dir;
  if (!dir) dir = std::make_unique<QTemporaryDir>();
  static int counter = 0;
  QString path = dir->path() + QStringLiteral("/t%1").arg(++counter);
  QDir().mkpath(path);
  return path;
}

QProcessEnvironment ChildTestEnvironment() {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
  env.remove(QStringLiteral("GTEST_SHARD_INDEX"));
  return env;
}

QByteArray ReadFileBytes(const QString& path) {
  QFile f(path);
  // A file that cannot be opened reads the same as an empty one.
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

TCommaDecimalLocale::TCommaDecimalLocale() {
  const char* old = std::setlocale(LC_NUMERIC, nullptr);
  // Copied, because later setlocale calls may overwrite the returned string.
  FOldCLocale = old ? old : "C";
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "fr_FR.utf8"}) {
    // A failed call changes nothing, so with no match LC_NUMERIC stays as it was.
    if (std::setlocale(LC_NUMERIC, name)) {
      FHasCLocale = true;
      break;
    }
  }
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

TCommaDecimalLocale::~TCommaDecimalLocale() {
  std::setlocale(LC_NUMERIC, FOldCLocale.c_str());
  // FOldLocale was default-constructed before the constructor body ran, so it holds the earlier
  // default.
  QLocale::setDefault(FOldLocale);
}

void TLocaleTest::SetUp() {
  if (!GetParam()) return;
  FComma = std::make_unique<TCommaDecimalLocale>();
  ASSERT_EQ(QLocale().decimalPoint(), QStringLiteral(","));
}

std::string LocaleCaseName(const testing::TestParamInfo<bool>& info) { return info.param ? "DecimalComma" : "AsIs"; }

}  // namespace zbtest
