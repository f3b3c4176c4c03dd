#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QLocale>
#include <QProcessEnvironment>
#include <QString>

#include <memory>
#include <string>

namespace zbtest {

// Absolute path of a file in tests/fixtures/.
QString FixturePath(const QString& name);
// Absolute path below ../shared/corpora/ beside the checkout.
QString CorpusPath(const QString& name);
// A fresh, empty folder that lives as long as the test program.
QString TempDir();
QByteArray ReadFileBytes(const QString& path);
// This process's environment for a second run of the test program with a filter of its own: without the
// shard of the run (GTEST_TOTAL_SHARDS, GTEST_SHARD_INDEX), in which the filtered tests may not lie.
QProcessEnvironment ChildTestEnvironment();

// While it lives, the default QLocale is German (decimal comma), and so is the C library's LC_NUMERIC
// when the machine has such a locale. Code that must not depend on the locale is tested under it.
class TCommaDecimalLocale {
 public:
  TCommaDecimalLocale();
  ~TCommaDecimalLocale();
  TCommaDecimalLocale(const TCommaDecimalLocale&) = delete;
  TCommaDecimalLocale& operator=(const TCommaDecimalLocale&) = delete;
  // Whether a decimal-comma C locale was found and set.
  bool HasCLocale() const { return FHasCLocale; }

 private:
  std::string FOldCLocale;
  QLocale FOldLocale;
  bool FHasCLocale = false;
};

// The fixture of a suite whose tests run twice: as the machine is ("AsIs") and under a decimal-comma
// locale ("DecimalComma"). Derive the suite's fixture from it and instantiate it with
// ZB_INSTANTIATE_LOCALE_SUITE(Suite).
class TLocaleTest : public testing::TestWithParam<bool> {
 protected:
  void SetUp() override;

 private:
  std::unique_ptr<TCommaDecimalLocale> FComma;
};

std::string LocaleCaseName(const testing::TestParamInfo<bool>& info);

}  // namespace zbtest

#define ZB_INSTANTIATE_LOCALE_SUITE(Suite) \
  INSTANTIATE_TEST_SUITE_P(Locale, Suite, testing::Values(false, true), zbtest::LocaleCaseName)
