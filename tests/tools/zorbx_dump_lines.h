#pragma once

// The dump of a project file as the zorbx_dump program prints it, line by line, for the test programs
// built with ZB_ZORBX_DUMP (the program's path).

#include <gtest/gtest.h>

#include <QProcess>
#include <QString>
#include <QStringList>

inline QStringList ZorbxDumpLines(const QString& file) {
  QProcess p;
  p.start(QStringLiteral(ZB_ZORBX_DUMP), {file});
  EXPECT_TRUE(p.waitForFinished(60000));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  return QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'));
}
