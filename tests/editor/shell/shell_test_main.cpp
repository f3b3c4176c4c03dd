// The shell's windows are widgets, which need a QApplication (the shared test main makes a
// QGuiApplication); this main takes its place for the shell's tests. It also gives the offscreen
// platform two screens, so that placements are tested across displays, and keeps the desktop's own
// session bus out of the tests.
//
// Started as "<this program> --fake-portal=MODE" (under dbus-run-session) it is instead a stand-in for
// the desktop portal's Settings interface on that private bus, or its GlobalShortcuts; see RunFakePortal.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDBusConnection>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QSocketNotifier>
#include <QTemporaryFile>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

// Answers Read("org.freedesktop.appearance", "color-scheme") as the portal does (the value wrapped in a
// second variant). MODE is the number to answer, "silent" (never answers) or "error".
class TFakePortal : public QDBusVirtualObject {
 public:
  explicit TFakePortal(QString mode) : FMode(std::move(mode)) {}

  QString introspect(const QString&) const override {
    return QStringLiteral(
        "<interface name=\"org.freedesktop.portal.Settings\"><method name=\"Read\">"
        "<arg type=\"s\" name=\"namespace\" direction=\"in\"/><arg type=\"s\" name=\"key\" direction=\"in\"/>"
        "<arg type=\"v\" name=\"value\" direction=\"out\"/></method></interface>");
  }

  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    if (FMode.startsWith(QLatin1String("shortcuts"))) return HandleShortcuts(message, connection);
    if (message.interface() != QLatin1String("org.freedesktop.portal.Settings") ||
        message.member() != QLatin1String("Read"))
      return false;
    if (FMode == QLatin1String("silent")) return true;
    const QVariantList args = message.arguments();
    const bool known = args.size() == 2 && args[0].toString() == QLatin1String("org.freedesktop.appearance") &&
                       args[1].toString() == QLatin1String("color-scheme");
    if (FMode == QLatin1String("error") || !known) {
      connection.send(message.createErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"),
                                               QStringLiteral("Requested setting not found")));
      return true;
    }
    const QVariant inner = QVariant::fromValue(FMode.toUInt());
    connection.send(message.createReply(QVariant::fromValue(QDBusVariant(QVariant::fromValue(QDBusVariant(inner))))));
    return true;
  }

  // MODE "shortcuts": GlobalShortcuts, whose sessions and bindings it grants; a binding is printed as
  // "bound ID TRIGGER DESCRIPTION" on a line of its own, and the shortcut is then pressed once (the
  // Activated signal). "shortcuts-refuse" turns every binding down.
  bool HandleShortcuts(const QDBusMessage& message, const QDBusConnection& connection) {
    const QString iface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
    const QVariantList args = message.arguments();
    if (message.interface() == QLatin1String("org.freedesktop.DBus.Properties") && message.member() == QLatin1String("Get")) {
      if (args.size() == 2 && args[0].toString() == iface && args[1].toString() == QLatin1String("version"))
        connection.send(message.createReply(QVariant::fromValue(QDBusVariant(QVariant::fromValue(uint(1))))));
      else
        connection.send(message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.UnknownInterface"), QString()));
      return true;
    }
    if (message.interface() != iface) return false;
    QString sender = message.service().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    const QVariantMap options = qdbus_cast<QVariantMap>(args.value(args.size() - 1));
    const QString request = QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2")
                                .arg(sender, options.value(QStringLiteral("handle_token")).toString());
    connection.send(message.createReply(QVariant::fromValue(QDBusObjectPath(request))));
    QDBusMessage response =
        QDBusMessage::createSignal(request, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
    QVariantMap results;
    if (message.member() == QLatin1String("CreateSession")) {
      FSession = QStringLiteral("/org/freedesktop/portal/desktop/session/%1/%2")
                     .arg(sender, options.value(QStringLiteral("session_handle_token")).toString());
      results.insert(QStringLiteral("session_handle"), FSession);
      response << uint(0) << results;
      connection.send(response);
      return true;
    }
    if (message.member() != QLatin1String("BindShortcuts") || args.size() != 4) return false;
    const bool refuse = FMode == QLatin1String("shortcuts-refuse");
    const QDBusArgument list = args[1].value<QDBusArgument>();
    QString id;
    QVariantMap properties;
    list.beginArray();
    while (!list.atEnd()) {
      list.beginStructure();
      list >> id >> properties;
      list.endStructure();
    }
    list.endArray();
    const bool known = qdbus_cast<QDBusObjectPath>(args[0]).path() == FSession;
    std::printf("bound %s %s %s\n", qPrintable(id), qPrintable(properties.value(QStringLiteral("preferred_trigger")).toString()),
                qPrintable(properties.value(QStringLiteral("description")).toString()));
    std::fflush(stdout);
    response << uint(refuse || !known ? 2 : 0) << results;
    connection.send(response);
    if (refuse || !known) return true;
    QDBusMessage activated = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/portal/desktop"), iface,
                                                        QStringLiteral("Activated"));
    activated << QVariant::fromValue(QDBusObjectPath(FSession)) << id << qulonglong(1) << QVariantMap();
    connection.send(activated);
    return true;
  }

 private:
  QString FMode;
  QString FSession;
};

// MODE "none" joins the bus without offering the portal. Prints the bus address once it is ready and
// ends when its standard input closes (the test is done) or after a minute at most.
int RunFakePortal(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QString mode = QString::fromLocal8Bit(argv[1] + std::strlen("--fake-portal="));
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return 2;
  TFakePortal portal(mode);
  if (mode != QLatin1String("none")) {
    if (!bus.registerVirtualObject(QStringLiteral("/org/freedesktop/portal/desktop"), &portal)) return 3;
    if (!bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop"))) return 4;
  }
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
  if (argc >= 2 && std::strncmp(argv[1], "--fake-portal=", 14) == 0) return RunFakePortal(argc, argv);

  ::testing::InitGoogleTest(&argc, argv);
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  QTemporaryFile screens;
  if (platform.isEmpty() || platform == "offscreen") {
    // A primary display and a second one at its right with twice the pixel density.
    screens.open();
    screens.write(R"({"screens": [
      {"name": "A", "x": 0, "y": 0, "width": 1920, "height": 1080, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
      {"name": "B", "x": 1920, "y": 0, "width": 1280, "height": 1024, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 2}
    ]})");
    screens.flush();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.fileName().toLocal8Bit());
  }
  qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/zorbix-test-bus");
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
