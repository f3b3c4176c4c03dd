/*
 * Finds out whether the desktop is light or dark by asking the portal, then gsettings, then the
 * palette, moving on only while the answer is Unspecified. The first two can block and so carry
 * time limits; the palette is read in-process and always decides. GetSystemThemeKind keeps the
 * probe's answer for the life of the process, and the override is checked ahead of it on each
 * call.
 */
#include "editor/shell/system_theme.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QPalette>
#include <QProcess>

namespace {

// The portal's Read wraps the value in a second variant; ReadOne does not. Either arrives here.
QVariant Unwrap(QVariant v) {
  // The depth limit ends the loop even on odd nesting; a value still wrapped after four layers
  // fails the number conversion in PortalThemeKind and counts as Unspecified.
  for (int depth = 0; depth < 4 && v.userType() == qMetaTypeId<QDBusVariant>(); ++depth)
    v = v.value<QDBusVariant>().variant();
  return v;
}

// The value gsettings prints for an interface key, without its quotes; false when it gave none.
bool GSettingsValue(const QString& program, const QString& key, QString& value, int timeoutMs) {
  QProcess process;
  process.setProcessChannelMode(QProcess::SeparateChannels);
  process.start(program, {QStringLiteral("get"), QStringLiteral("org.gnome.desktop.interface"), key});
  // Also false when the program could not be started. The second wait lets the killed process end
  // before the QProcess is destroyed, so a hung program can cost up to twice timeoutMs.
  if (!process.waitForFinished(timeoutMs)) {
    process.kill();
    process.waitForFinished(timeoutMs);
    return false;
  }
  if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) return false;
  value = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
  // The size test keeps a lone quote from counting as both the opening and the closing one.
  if (value.size() >= 2 && value.startsWith(QLatin1Char('\'')) && value.endsWith(QLatin1Char('\'')))
    value = value.mid(1, value.size() - 2);
  return true;
}

}  // namespace

TSystemThemeKind PortalThemeKind(const QDBusConnection& bus, int timeoutMs) {
  if (!bus.isConnected()) return TSystemThemeKind::Unspecified;
  QDBusMessage call = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("/org/freedesktop/portal/desktop"),
      QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("Read"));
  call << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme");
  const QDBusMessage reply = bus.call(call, QDBus::Block, timeoutMs);
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
    return TSystemThemeKind::Unspecified;
  bool ok = false;
  const uint scheme = Unwrap(reply.arguments().constFirst()).toUInt(&ok);
  if (!ok) return TSystemThemeKind::Unspecified;
  if (scheme == 1) return TSystemThemeKind::Dark;
  if (scheme == 2) return TSystemThemeKind::Light;
  return TSystemThemeKind::Unspecified;
}

TSystemThemeKind GSettingsThemeKind(const QString& program, int timeoutMs) {
  QString value;
  // A failed first question ends the matter, so a missing or hung program is not tried a second
  // time for the theme name.
  if (!GSettingsValue(program, QStringLiteral("color-scheme"), value, timeoutMs)) return TSystemThemeKind::Unspecified;
  if (value == QLatin1String("prefer-dark")) return TSystemThemeKind::Dark;
  if (value == QLatin1String("prefer-light")) return TSystemThemeKind::Light;
  // Reached for any other color-scheme value. A name without the suffix proves nothing, so the
  // result is then Unspecified, not Light.
  if (GSettingsValue(program, QStringLiteral("gtk-theme"), value, timeoutMs) &&
      value.endsWith(QLatin1String("-dark"), Qt::CaseInsensitive))
    return TSystemThemeKind::Dark;
  return TSystemThemeKind::Unspecified;
}

TSystemThemeKind PaletteThemeKind(const QPalette& palette) {
  // Lightness runs from 0 to 255: a window colour of #202020 has 32 and is Dark, #F0F0F0 has 240
  // and is Light.
  return palette.color(QPalette::Window).lightness() < 128 ? TSystemThemeKind::Dark : TSystemThemeKind::Light;
}

TSystemThemeKind ProbeSystemThemeKind() {
  // Without an application object neither the bus nor the palette can be asked properly.
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return TSystemThemeKind::Light;
  TSystemThemeKind kind = PortalThemeKind(QDBusConnection::sessionBus());
  if (kind == TSystemThemeKind::Unspecified) kind = GSettingsThemeKind();
  if (kind == TSystemThemeKind::Unspecified) kind = PaletteThemeKind(QGuiApplication::palette());
  return kind;
}

namespace {
TSystemThemeKind gThemeOverride = TSystemThemeKind::Unspecified;
}  // namespace

TSystemThemeKind GetSystemThemeKind() {
  if (gThemeOverride != TSystemThemeKind::Unspecified) return gThemeOverride;
  // The first answer is final, so the application object must exist by then; otherwise the probe's
  // Light fallback is kept. An override returns before this line and leaves the probe unrun.
  static const TSystemThemeKind kind = ProbeSystemThemeKind();
  return kind;
}

void SetSystemThemeKindOverride(TSystemThemeKind kind) { gThemeOverride = kind; }
