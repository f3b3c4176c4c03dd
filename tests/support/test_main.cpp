#include <gtest/gtest.h>

#include <QGuiApplication>

#include <cstdlib>

// Every test runs inside a QGuiApplication on the offscreen platform, as the console programs do, and sees
// only the fonts the project pins (also when a program is started by hand, outside CTest).
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  setenv("FONTCONFIG_FILE", ZB_PINNED_FONTS, 1);
  QGuiApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
