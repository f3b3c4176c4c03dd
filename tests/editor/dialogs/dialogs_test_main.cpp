// The dialogs are widgets, which need a QApplication (the shared test main makes a QGuiApplication); the
// Fusion style keeps sizes the same on every machine.

#include <gtest/gtest.h>

#include <QApplication>
#include <QStyleFactory>

#include <cstdlib>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // The desktop's session bus stays out of the tests.
  qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/zorbix-test-bus");
  QApplication app(argc, argv);
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  return RUN_ALL_TESTS();
}
