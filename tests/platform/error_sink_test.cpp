#include "platform/error_sink.h"

#include <gtest/gtest.h>

TEST(ErrorSink, ReportsCarryTheTextsTheUserSees) {
  TErrorSinkCapture capture;
  ReportErrorMessage(QStringLiteral("Undo index mismatch, index = 3"));
  ReportObjectReadError(QStringLiteral("Line1"), QStringLiteral("Invalid property value"));
  EXPECT_EQ(capture.Messages(),
            (QStringList{QStringLiteral("Error: Undo index mismatch, index = 3"),
                         QStringLiteral("Error while reading object: Line1\r\n\r\nInvalid property value")}));
}

TEST(ErrorSink, HostSinkReceivesReportsAndCaptureRestoresIt) {
  QStringList host;
  TErrorSink before = SetErrorSink([&host](const QString& t) { host.append(t); });
  {
    TErrorSinkCapture capture;
    ReportError(QStringLiteral("inner"));
    EXPECT_EQ(capture.Messages(), QStringList{QStringLiteral("inner")});
  }
  ReportError(QStringLiteral("outer"));
  EXPECT_EQ(host, QStringList{QStringLiteral("outer")});
  SetErrorSink(std::move(before));
}

TEST(ErrorSink, DefaultPrintsALineOnStderr) {
  TErrorSink before = SetErrorSink({});
  testing::internal::CaptureStderr();
  ReportError(QStringLiteral("Error: disk full"));
  std::string err = testing::internal::GetCapturedStderr();
  SetErrorSink(std::move(before));
  EXPECT_EQ(err, "Error: disk full\n");
}
