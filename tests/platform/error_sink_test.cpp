/*
 * Checks the wording of error reports, where they are delivered, and the text made from a caught
 * exception. Reports go through one shared sink: SetErrorSink swaps it and hands back the previous
 * one, while TErrorSinkCapture does the same for the length of a scope. A test that swaps the sink
 * by hand must put the old one back, or later tests would report into its sink.
 */
#include "platform/error_sink.h"

#include "platform/exception.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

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
    // While capture lives it takes the reports in place of the host sink; leaving the block brings
    // the host back. The final check on host therefore expects "outer" alone, without "inner".
    TErrorSinkCapture capture;
    ReportError(QStringLiteral("inner"));
    EXPECT_EQ(capture.Messages(), QStringList{QStringLiteral("inner")});
  }
  ReportError(QStringLiteral("outer"));
  EXPECT_EQ(host, QStringList{QStringLiteral("outer")});
  // The installed lambda refers to the local list host, so it has to be replaced before the test
  // returns.
  SetErrorSink(std::move(before));
}

TEST(ErrorSink, DefaultPrintsALineOnStderr) {
  // An empty sink selects the default output, which adds one newline to the text.
  TErrorSink before = SetErrorSink({});
  testing::internal::CaptureStderr();
  ReportError(QStringLiteral("Error: disk full"));
  std::string err = testing::internal::GetCapturedStderr();
  SetErrorSink(std::move(before));
  EXPECT_EQ(err, "Error: disk full\n");
}

TEST(ErrorSink, TheExceptionInFlightReadsAsTheConsoleProgramsPrintIt) {
  struct TCase {
    const char* name;
    std::function<void()> raise;
    QString text;
  };
  // Own exception classes keep their class name, bad_alloc gets a fixed name and text, other
  // standard exceptions show what(), and a thrown int, having no text, shows the fallback
  // argument.
  const TCase cases[] = {
      {"an error of the system", [] { throw EFOpenError(QStringLiteral("Cannot open file")); },
       QStringLiteral("EFOpenError: Cannot open file")},
      {"running out of memory", [] { throw std::bad_alloc(); }, QStringLiteral("EOutOfMemory: Out of memory")},
      {"a standard exception", [] { throw std::runtime_error("disk full"); }, QStringLiteral("Exception: disk full")},
      {"anything else", [] { throw 42; }, QStringLiteral("Exception: Unknown error")},
  };
  for (const TCase& c : cases) {
    QString text;
    try {
      c.raise();
    } catch (...) {
      // Has to run inside the handler, because only there is an exception current.
      text = CurrentExceptionText(QStringLiteral("Unknown error"));
    }
    EXPECT_EQ(text, c.text) << c.name;
  }
}
