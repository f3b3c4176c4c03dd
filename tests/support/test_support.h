#pragma once

#include <QByteArray>
#include <QLocale>
#include <QString>

#include <string>

namespace zbtest {

// Absolute path of a file in tests/fixtures/.
QString FixturePath(const QString& name);
// Absolute path below ../shared/corpora/ beside the checkout.
QString CorpusPath(const QString& name);
// A fresh, empty folder that lives as long as the test program.
QString TempDir();
QByteArray ReadFileBytes(const QString& path);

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

}  // namespace zbtest
