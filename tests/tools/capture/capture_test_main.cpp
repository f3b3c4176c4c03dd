// The tool's window is a widget, which needs a QApplication (the shared test main makes a
// QGuiApplication); offscreen unless the X11 run chose a display.
//
// Started as "<this program> --fake-screenshot-portal=MODE" (under dbus-run-session) it is instead a
// stand-in for the desktop portal's Screenshot interface on that private bus: MODE "cancel" answers that
// the user cancelled, "fail" that the request ended otherwise (as without a region chooser), any other
// MODE is the path of the picture it answers with. It prints the bus
// address once it is ready and ends when its standard input closes, or after a minute.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDBusConnection>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QSocketNotifier>
#include <QTimer>
#include <QUrl>

#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

class TFakeScreenshotPortal : public QDBusVirtualObject {
 public:
  explicit TFakeScreenshotPortal(QString mode) : FMode(std::move(mode)) {}

  QString introspect(const QString&) const override {
    return QStringLiteral(
        "<interface name=\"org.freedesktop.portal.Screenshot\"><method name=\"Screenshot\">"
        "<arg type=\"s\" name=\"parent_window\" direction=\"in\"/><arg type=\"a{sv}\" name=\"options\" direction=\"in\"/>"
        "<arg type=\"o\" name=\"handle\" direction=\"out\"/></method></interface>");
  }

  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    if (message.interface() != QLatin1String("org.freedesktop.portal.Screenshot") ||
        message.member() != QLatin1String("Screenshot"))
      return false;
    const QVariantList args = message.arguments();
    const QVariantMap options = args.size() == 2 ? qdbus_cast<QVariantMap>(args[1]) : QVariantMap();
    QString sender = message.service().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    const QString path = QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2")
                             .arg(sender, options.value(QStringLiteral("handle_token")).toString());
    connection.send(message.createReply(QVariant::fromValue(QDBusObjectPath(path))));
    QDBusMessage response =
        QDBusMessage::createSignal(path, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
    QVariantMap results;
    const bool cancel = FMode == QLatin1String("cancel"), fail = FMode == QLatin1String("fail");
    if (!cancel && !fail) results.insert(QStringLiteral("uri"), QUrl::fromLocalFile(FMode).toString());
    response << uint(cancel ? 1 : fail ? 2 : 0) << results;
    connection.send(response);
    return true;
  }

 private:
  QString FMode;
};

int RunFakePortal(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QString mode = QString::fromLocal8Bit(argv[1] + std::strlen("--fake-screenshot-portal="));
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return 2;
  TFakeScreenshotPortal portal(mode);
  if (!bus.registerVirtualObject(QStringLiteral("/org/freedesktop/portal/desktop"), &portal)) return 3;
  if (!bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop"))) return 4;
  std::printf("%s\n", qgetenv("DBUS_SESSION_BUS_ADDRESS").constData());
  std::fflush(stdout);
  QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
  QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
    char buffer[64];
    if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0) app.quit();
  });
  QTimer::singleShot(60000, &app, &QCoreApplication::quit);
  return app.exec();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::strncmp(argv[1], "--fake-screenshot-portal=", 25) == 0) return RunFakePortal(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
