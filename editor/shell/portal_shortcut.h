#pragma once

// A system-wide shortcut through the desktop portal's global shortcuts, where the desktop offers them: a
// Wayland compositor lets no program grab a key itself. The program asks for a session, binds its one
// shortcut with the stored key as the suggestion (the desktop may ask the user to confirm or choose
// another) and hears the shortcut's presses as signals of that session.

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <cstdint>
#include <functional>

class QDBusMessage;

class TPortalShortcut : public QObject {
  Q_OBJECT
 public:
  explicit TPortalShortcut(std::function<void()> onActivated = {});
  // Closes the session.
  ~TPortalShortcut() override;

  // Whether the desktop portal on the bus offers global shortcuts; waits for its answer (the portal may
  // have to start first). The session bus's answer is asked once per run.
  static bool Offered(const QString& busAddress = QString());
  // The stored 16-bit shortcut value as the desktop's trigger text ("CTRL+SHIFT+F12"); empty when the key
  // has no name.
  static QString TriggerText(uint16_t shortcut);

  // Opens a session (once) and binds the shortcut to it, the stored value suggested as its key (0: none,
  // the desktop lets the user choose one); false when the portal cannot be asked. The binding completes
  // later: Bound() then tells. Presses are heard from here on; the same suggestion again asks nothing.
  bool Bind(uint16_t preferred);
  // Presses go unheard until the next Bind; the session stays, so that the desktop need not ask again.
  void Pause() { FListening = false; }
  bool Bound() const { return FBound; }
  // Another bus than the session's (tests); empty = the session bus.
  void SetBusAddress(const QString& address) { FBusAddress = address; }

  std::function<void()> OnActivated;
  // The portal turned the session or the binding down.
  std::function<void()> OnRefused;

  static constexpr const char* ShortcutId = "capture";

 private Q_SLOTS:
  void SessionCreated(uint response, const QVariantMap& results);
  void ShortcutsBound(uint response, const QVariantMap& results);
  void Activated(const QDBusMessage& signal);

 private:
  bool Call(const QString& method, const QList<QVariant>& arguments, const QString& token, const char* slot);
  void SendBind();
  void Close();

  QString FBusAddress;
  QString FSession;        // the session's object path once created
  bool FCreating = false;  // a session is asked for
  bool FBound = false;
  bool FListening = false;
  uint16_t FPreferred = 0;       // the suggestion of the binding asked for
  uint16_t FBoundPreferred = 0;  // the suggestion of the binding the session holds
};
