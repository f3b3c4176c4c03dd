/*
 * Binds one shortcut at the desktop portal over D-Bus and calls back when it is pressed. Bind asks
 * for a session, the portal's answer arrives later in SessionCreated, SendBind then asks for the
 * shortcut, and ShortcutsBound records the outcome in FBound. Call carries both requests: it waits
 * for the method's reply, but the real answer is a Response signal, so the Qt event loop has to
 * run. FSession ties the steps together: once it is set, later binds skip the session request, and
 * Activated drops the signals of other sessions.
 */
#include "editor/shell/portal_shortcut.h"

#include "platform/error_sink.h"
#include "platform/exception.h"
#include "platform/resource_strings.h"
#include "platform/virtual_keys.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QKeySequence>
#include <QRandomGenerator>

#include <exception>

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
constexpr int kCallTimeoutMs = 5000;

// One entry of BindShortcuts' list: its id and its properties.
struct TShortcutEntry {
  QString Id;
  QVariantMap Properties;
};

// Written as the D-Bus structure (sa{sv}), so that a list of entries goes out as a(sa{sv}), the
// type BindShortcuts takes. The reader below has to keep the same field order.
QDBusArgument& operator<<(QDBusArgument& out, const TShortcutEntry& entry) {
  out.beginStructure();
  out << entry.Id << entry.Properties;
  out.endStructure();
  return out;
}
const QDBusArgument& operator>>(const QDBusArgument& in, TShortcutEntry& entry) {
  in.beginStructure();
  in >> entry.Id >> entry.Properties;
  in.endStructure();
  return in;
}

}  // namespace

// The macro specialises a Qt template and must stand at global scope, hence the break in the
// unnamed namespace.
Q_DECLARE_METATYPE(TShortcutEntry)

namespace {

// The connection name contains the address, so two different addresses do not end up sharing one
// connection.
QDBusConnection Bus(const QString& address) {
  return address.isEmpty() ? QDBusConnection::sessionBus()
                           : QDBusConnection::connectToBus(address, QStringLiteral("zorbix-portal-shortcut ") + address);
}

// This connection's part of the portal's request and session paths.
QString SenderPart(const QDBusConnection& bus) {
  // The unique name ":1.42" loses its colon and gets underscores for dots: "1_42", the form the
  // portal uses in its request paths.
  QString sender = bus.baseService().mid(1);
  sender.replace(QLatin1Char('.'), QLatin1Char('_'));
  return sender;
}

// Letters and digits alone, because the token becomes the last element of an object path.
QString NewToken() { return QStringLiteral("zorbix%1").arg(QRandomGenerator::global()->generate()); }

}  // namespace

TPortalShortcut::TPortalShortcut(std::function<void()> onActivated) : OnActivated(std::move(onActivated)) {
  // Has to happen before SendBind puts the list into a message: QtDBus cannot marshal a custom
  // type that is not registered.
  qDBusRegisterMetaType<TShortcutEntry>();
  qDBusRegisterMetaType<QList<TShortcutEntry>>();
}

TPortalShortcut::~TPortalShortcut() { Close(); }

bool TPortalShortcut::Offered(const QString& busAddress) {
  static int sessionAnswer = -1;
  if (busAddress.isEmpty() && sessionAnswer >= 0) return sessionAnswer == 1;
  QDBusConnection bus = Bus(busAddress);
  // A failed connection is not remembered, so the next call tries again; an error reply or a
  // timeout on the session bus is kept as "no" for the rest of the run.
  if (!bus.isConnected()) return false;
  QDBusMessage get = QDBusMessage::createMethodCall(kService, kPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                    QStringLiteral("Get"));
  get << kInterface << QStringLiteral("version");
  // The version number itself is not read: that the property can be fetched at all shows that the
  // interface exists.
  const bool offered = bus.call(get, QDBus::Block, kCallTimeoutMs).type() == QDBusMessage::ReplyMessage;
  if (busAddress.isEmpty()) sessionAnswer = offered ? 1 : 0;
  return offered;
}

QString TPortalShortcut::TriggerText(uint16_t shortcut) {
  // The low byte is the key; the modifiers are tested on the whole value and come out in the fixed
  // order Ctrl, Alt, Shift, whatever the key.
  const int key = VirtualKeyToQtKey(uint16_t(shortcut & 0xFF));
  if (key == 0) return QString();
  const QString name = QKeySequence(key).toString(QKeySequence::PortableText);
  if (name.isEmpty()) return QString();
  QString text;
  if (shortcut & scmod::Ctrl) text += QStringLiteral("CTRL+");
  if (shortcut & scmod::Alt) text += QStringLiteral("ALT+");
  if (shortcut & scmod::Shift) text += QStringLiteral("SHIFT+");
  return text + name;
}

// The token must be the one the caller put into the options as handle_token, since the portal
// builds the request path from it: sender ":1.42" and token "zorbix7" give
// ".../request/1_42/zorbix7". True means that the portal took the request, not that it granted it.
bool TPortalShortcut::Call(const QString& method, const QList<QVariant>& arguments, const QString& token,
                           const char* slot) {
  QDBusConnection bus = Bus(FBusAddress);
  if (!bus.isConnected()) return false;
  const QString request =
      QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(SenderPart(bus), token);
  // Subscribed before the call, so that a quick answer is not missed.
  bus.connect(kService, request, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"), this,
              slot);
  QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
  call.setArguments(arguments);
  const QDBusMessage reply = bus.call(call, QDBus::Block, kCallTimeoutMs);
  // A timeout arrives as an error message too. The subscription is dropped then, so a late
  // Response cannot reach the slot after the caller was told of the failure.
  if (reply.type() == QDBusMessage::ErrorMessage) {
    bus.disconnect(kService, request, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"),
                   this, slot);
    return false;
  }
  return true;
}

bool TPortalShortcut::Bind(uint16_t preferred) {
  FListening = true;
  FPreferred = preferred;
  // Listening is already on again here, so a Bind after Pause with an unchanged suggestion resumes
  // without a new request.
  if (FBound && preferred == FBoundPreferred) return true;
  FBound = false;
  if (!FSession.isEmpty()) {
    SendBind();
    return true;
  }
  // The session is still on its way: SessionCreated will call SendBind, which reads the FPreferred
  // stored above, so the latest suggestion wins.
  if (FCreating) return true;
  QDBusConnection bus = Bus(FBusAddress);
  if (!bus.isConnected()) return false;
  const QString token = NewToken(), sessionToken = NewToken();
  QVariantMap options;
  options.insert(QStringLiteral("handle_token"), token);
  options.insert(QStringLiteral("session_handle_token"), sessionToken);
  bus.connect(kService, kPath, kInterface, QStringLiteral("Activated"), this,
              SLOT(Activated(QDBusMessage)));
  FCreating = Call(QStringLiteral("CreateSession"), {options}, token, SLOT(SessionCreated(uint, QVariantMap)));
  return FCreating;
}

void TPortalShortcut::SessionCreated(uint response, const QVariantMap& results) {
  FCreating = false;
  const QVariant handle = results.value(QStringLiteral("session_handle"));
  FSession = handle.canConvert<QDBusObjectPath>() ? handle.value<QDBusObjectPath>().path() : handle.toString();
  if (response != 0 || FSession.isEmpty()) {
    // An emptied path makes the next Bind ask for a new session instead of binding to a refused
    // one.
    FSession.clear();
    if (OnRefused) OnRefused();
    return;
  }
  SendBind();
}

void TPortalShortcut::SendBind() {
  TShortcutEntry entry;
  entry.Id = QString::fromLatin1(ShortcutId);
  entry.Properties.insert(QStringLiteral("description"), ZB_RESSTR("PortalShortcut", "Start a screen capture"));
  const QString trigger = TriggerText(FPreferred);
  if (!trigger.isEmpty()) entry.Properties.insert(QStringLiteral("preferred_trigger"), trigger);
  const QString token = NewToken();
  QVariantMap options;
  options.insert(QStringLiteral("handle_token"), token);
  const QList<TShortcutEntry> entries{entry};
  FBoundPreferred = FPreferred;
  if (!Call(QStringLiteral("BindShortcuts"),
            {QVariant::fromValue(QDBusObjectPath(FSession)), QVariant::fromValue(entries), QString(), options}, token,
            SLOT(ShortcutsBound(uint, QVariantMap))) &&
      OnRefused)
    OnRefused();
}

void TPortalShortcut::ShortcutsBound(uint response, const QVariantMap&) {
  FBound = response == 0;
  if (!FBound && OnRefused) OnRefused();
}

void TPortalShortcut::Activated(const QDBusMessage& signal) {
  // (session o, shortcut id s, timestamp t, options a{sv})
  const QVariantList args = signal.arguments();
  if (args.size() < 2 || !FListening || !OnActivated) return;
  // The subscription covers the portal's whole object, so the session and the id decide whether a
  // press is meant for this shortcut.
  if (qdbus_cast<QDBusObjectPath>(args[0]).path() != FSession || args[1].toString() != QLatin1String(ShortcutId)) return;
  // Called from Qt's event dispatch: nothing may unwind through it.
  try {
    OnActivated();
  } catch (const Exception& e) {
    ReportError(ExceptionText(e));
  } catch (const std::exception& e) {
    ReportError(QString::fromLocal8Bit(e.what()));
  }
}

void TPortalShortcut::Close() {
  FBound = FListening = false;
  FPreferred = FBoundPreferred = 0;
  if (FSession.isEmpty()) return;
  QDBusConnection bus = Bus(FBusAddress);
  bus.disconnect(kService, kPath, kInterface, QStringLiteral("Activated"), this,
                 SLOT(Activated(QDBusMessage)));
  // Sent without waiting for an answer, so that the destructor does not stall on a slow portal.
  if (bus.isConnected())
    bus.call(QDBusMessage::createMethodCall(kService, FSession, QStringLiteral("org.freedesktop.portal.Session"),
                                            QStringLiteral("Close")),
             QDBus::NoBlock);
  FSession.clear();
}
