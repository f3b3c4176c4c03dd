/*
 * Checks that an exception thrown in guarded code ends up as one message in the error sink instead
 * of reaching the caller. RunGuarded is tried directly, and ConnectGuarded through a QObject's
 * name change signal, which runs the handlers synchronously inside setObjectName. A capture object
 * collects the reported messages for comparison.
 */
#include "platform/guarded.h"

#include "platform/exception.h"

#include <gtest/gtest.h>

#include <stdexcept>

TEST(Guarded, AThrowIsReportedOnceAndGoesNoFurther) {
  struct TCase {
    const char* name;
    std::function<void()> handler;
    QStringList reports;
  };
  const TCase cases[] = {
      {"an error of the system", [] { throw EInvalidOperation(QStringLiteral("No view")); },
       {QStringLiteral("No view")}},
      {"a standard exception", [] { throw std::runtime_error("disk full"); }, {QStringLiteral("disk full")}},
      {"a handler that ends well", [] {}, {}},
  };
  for (const TCase& c : cases) {
    // A new capture for each case keeps the reports of one case out of the next.
    TErrorSinkCapture capture;
    EXPECT_NO_THROW(RunGuarded(c.handler)) << c.name;
    EXPECT_EQ(capture.Messages(), c.reports) << c.name;
  }
}

TEST(Guarded, ConnectionPassesTheSignalsArgumentsOrNone) {
  QObject sender;
  QString seen;
  int calls = 0;
  ConnectGuarded(&sender, &QObject::objectNameChanged, &sender, [&](const QString& name) { seen = name; });
  ConnectGuarded(&sender, &QObject::objectNameChanged, &sender, [&] { ++calls; });
  sender.setObjectName(QStringLiteral("first"));
  EXPECT_EQ(seen, QStringLiteral("first"));
  EXPECT_EQ(calls, 1);
}

TEST(Guarded, AThrowingConnectionIsReportedAndTheOthersStillRun) {
  TErrorSinkCapture capture;
  QObject sender;
  bool later = false;
  ConnectGuarded(&sender, &QObject::objectNameChanged, &sender,
                 [](const QString& name) { throw EInvalidOperation(QStringLiteral("Cannot rename to ") + name); });
  // Qt calls directly connected slots in the order they were connected, so this one runs after the
  // throwing one and would be skipped if the exception left the signal.
  QObject::connect(&sender, &QObject::objectNameChanged, &sender, [&] { later = true; });
  EXPECT_NO_THROW(sender.setObjectName(QStringLiteral("x")));
  EXPECT_EQ(capture.Messages(), QStringList{QStringLiteral("Cannot rename to x")});
  EXPECT_TRUE(later);
}

TEST(Guarded, ConnectionEndsWithItsContext) {
  QObject sender;
  int calls = 0;
  {
    QObject context;
    ConnectGuarded(&sender, &QObject::objectNameChanged, &context, [&] { ++calls; });
    sender.setObjectName(QStringLiteral("a"));
  }
  // The context was destroyed with the block above, which ended the connection, so the count stays
  // at 1.
  sender.setObjectName(QStringLiteral("b"));
  EXPECT_EQ(calls, 1);
}
