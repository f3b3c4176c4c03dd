/*
 * Supplies the version, build number and page addresses that the build passes in as macros, with
 * fallbacks so the code also compiles without them, and formats the version for display.
 */
#include "editor/shell/build_info.h"

#include <QStringList>
#include <QSysInfo>

#ifndef ZB_VERSION
#define ZB_VERSION "0.0.0"
#endif
#ifndef ZB_HOME_PAGE
#define ZB_HOME_PAGE "https://zorbix.example/"
#endif

QString ZorbixVersion() { return QStringLiteral(ZB_VERSION); }

QString ZorbixHomePage() { return QStringLiteral(ZB_HOME_PAGE); }

#ifndef ZB_BUILD_NUMBER
#define ZB_BUILD_NUMBER "0"
#endif
#ifndef ZB_REVIEW_PAGE_1
#define ZB_REVIEW_PAGE_1 "https://reviews-one.example/zorbix"
#endif
#ifndef ZB_REVIEW_PAGE_2
#define ZB_REVIEW_PAGE_2 "https://reviews-two.example/zorbix"
#endif

QString ZorbixReviewPage(int site) { return site == 0 ? QStringLiteral(ZB_REVIEW_PAGE_1) : QStringLiteral(ZB_REVIEW_PAGE_2); }

QString VersionText(const QString& version, const QString& build) {
  // Missing parts come back from value() as empty strings and count as 0, as do parts that are no
  // numbers. Version "4.2" with build "17" gives "4.2.0 Build 17 (64 bit)" in a 64-bit build.
  const QStringList parts = version.trimmed().split(QLatin1Char('.'));
  auto number = [](const QString& text) {
    bool ok = false;
    const uint v = text.trimmed().toUInt(&ok);
    return ok ? v : 0u;
  };
  return QStringLiteral("%1.%2.%3 Build %4 (%5 bit)")
      .arg(number(parts.value(0)))
      .arg(number(parts.value(1)))
      .arg(number(parts.value(2)))
      .arg(number(build))
      .arg(QSysInfo::WordSize);
}

QString ZorbixVersionText() { return VersionText(QStringLiteral(ZB_VERSION), QStringLiteral(ZB_BUILD_NUMBER)); }
