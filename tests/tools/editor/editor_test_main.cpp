// The editor's window is made of widgets, which need a QApplication (the shared main makes a
// QGuiApplication). Started as "<this program> --hold-instance" it is instead a running editor's
// single-instance side: it prints each hand-over it receives and ends after the first.

#include "platform/os/one_instance.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  if (argc > 1 && std::strcmp(argv[1], "--hold-instance") == 0) {
    QCoreApplication app(argc, argv);
    TOneInstance instance(nullptr, 2000);
    instance.OnInstanceStarted = [](TOneInstance*, const QStringList& params) {
      std::printf("%s\n", params.join(QLatin1Char('|')).toUtf8().constData());
      std::fflush(stdout);
      QCoreApplication::exit(0);
    };
    if (!instance.Init()) return 3;
    std::printf("ready\n");
    std::fflush(stdout);
    return QCoreApplication::exec();
  }
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
