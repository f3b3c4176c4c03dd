// A program that links the single-instance component, for the tests that need two processes.
//
//   one_instance_peer [parameters...]
//
// Environment: ZB_PEER_TIMEOUT (ms, default 200). Prints one line per event on standard output:
// "FIRST <listening 0|1>" when it became the instance, "HANDED" when it handed over (then it ends),
// "STARTED <JSON array>" for each hand-over it received, "ERROR <text>" for each error report. A first
// instance ends when its standard input closes.

#include "platform/error_sink.h"
#include "platform/os/one_instance.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSocketNotifier>

#include <cstdio>
#include <unistd.h>

namespace {
void Print(const QString& line) {
  std::fputs(line.toUtf8().constData(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}
}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  SetErrorSink([](const QString& text) { Print(QStringLiteral("ERROR ") + QString(text).replace('\n', ' ')); });
  const int timeout = qEnvironmentVariableIsSet("ZB_PEER_TIMEOUT") ? qEnvironmentVariableIntValue("ZB_PEER_TIMEOUT") : 200;
  TOneInstance instance(nullptr, timeout);
  instance.OnInstanceStarted = [](TOneInstance*, const QStringList& params) {
    Print(QStringLiteral("STARTED ") +
          QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(params)).toJson(QJsonDocument::Compact)));
  };
  if (!instance.Init()) {
    Print(QStringLiteral("HANDED"));
    return app.exec();  // the component asked the loop to end
  }
  Print(QStringLiteral("FIRST %1").arg(instance.IsListening() ? 1 : 0));
  QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
  QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
    char buffer[64];
    if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0) app.quit();
  });
  return app.exec();
}
