#include <gtest/gtest.h>

#include <QGuiApplication>

#include <cstdlib>

// Every test runs inside a QGuiApplication on the offscreen platform, as the console programs do.
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
