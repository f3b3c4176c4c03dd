/*
 * Gets the picture to capture in one of two ways. GrabScreens copies the screens into one image
 * and returns with the result. TPortalScreenshot sends a D-Bus request instead, and the picture
 * arrives later in the Response signal, so its caller needs a running event loop. The ends of a
 * portal request, good or bad, all pass through Done, which reports the first and drops the rest.
 */
#include "tools/capture/screen_grab.h"

#include "platform/resource_strings.h"

#include <QCursor>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QRandomGenerator>
#include <QScreen>
#include <QUrl>

// Tests Qt's platform plugin and not the desktop, so an X11 build of the session under XWayland
// does not count. The QGuiApplication must exist by now.
bool IsWaylandSession() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

bool GrabScreens(TScreenGrab& grab, QString& error) {
  const QList<QScreen*> screens = QGuiApplication::screens();
  if (screens.isEmpty()) {
    error = ZB_RESSTR("Morravel", "There is no screen to capture.");
    return false;
  }
  QRect all;
  double ratio = 1;
  for (QScreen* s : screens) {
    all = all.united(s->geometry());
    ratio = std::max(ratio, double(s->devicePixelRatio()));
  }
  // The densest screen sets the scale for all, so none loses pixels: two 1920x1080 logical screens
  // side by side with ratios 1 and 2 give 7680x2160.
  QImage picture(int(all.width() * ratio), int(all.height() * ratio), QImage::Format_ARGB32);
  // A new QImage holds undefined pixels, and screens of unequal size leave gaps that nothing is
  // drawn over.
  picture.fill(Qt::black);
  QPainter p(&picture);
  for (QScreen* s : screens) {
    const QPixmap shot = s->grabWindow(0);
    if (shot.isNull()) {
      error = ZB_RESSTR("Morravel", "The screen \"%1\" cannot be captured.").arg(s->name());
      return false;
    }
    // Screens left of or above the primary one have negative positions; a screen at x = -1920
    // moves to 0.
    const QRect g = s->geometry().translated(-all.topLeft());
    p.drawPixmap(QRectF(g.left() * ratio, g.top() * ratio, g.width() * ratio, g.height() * ratio), shot,
                 QRectF(shot.rect()));
  }
  // Ended before the copy below, because copying a QImage that is still being painted on
  // duplicates all its pixels.
  p.end();
  grab.Picture = picture;
  grab.Geometry = all;
  grab.Ratio = ratio;
  // The pointer takes the same shift and scale as the screens: x = 100 with the union starting at
  // -1920 and ratio 2 gives 4040.
  const QPoint cursor = QCursor::pos() - all.topLeft();
  grab.Mouse = QPoint(int(cursor.x() * ratio), int(cursor.y() * ratio));
  return true;
}

// OnDone has to be set first, since a failure is reported from inside this call.
void TPortalScreenshot::Request() {
  QDBusConnection bus = FBusAddress.isEmpty() ? QDBusConnection::sessionBus()
                                              : QDBusConnection::connectToBus(FBusAddress, QStringLiteral("morravel-portal"));
  if (!bus.isConnected()) {
    Done(QImage(), ZB_RESSTR("Morravel", "The desktop's screenshot service is not available."));
    return;
  }
  const QString token = QStringLiteral("morravel%1").arg(QRandomGenerator::global()->generate());
  // The portal derives the request's path from the caller's bus name, so ":1.42" has to become
  // "1_42" here for the subscription to match.
  QString sender = bus.baseService().mid(1);
  sender.replace(QLatin1Char('.'), QLatin1Char('_'));
  const QString path = QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
  // Subscribed before the call, so that a quick answer is not missed.
  bus.connect(QStringLiteral("org.freedesktop.portal.Desktop"), path, QStringLiteral("org.freedesktop.portal.Request"),
              QStringLiteral("Response"), this, SLOT(Response(uint, QVariantMap)));
  QDBusMessage call = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("/org/freedesktop/portal/desktop"),
      QStringLiteral("org.freedesktop.portal.Screenshot"), QStringLiteral("Screenshot"));
  QVariantMap options;
  options.insert(QStringLiteral("handle_token"), token);
  options.insert(QStringLiteral("interactive"), true);
  call << QString() << options;
  // The ten seconds cover only the portal's acceptance of the request; the user's choice comes
  // later as Response.
  const QDBusMessage reply = bus.call(call, QDBus::Block, 10000);
  if (reply.type() == QDBusMessage::ErrorMessage)
    Done(QImage(), ZB_RESSTR("Morravel", "The desktop's screenshot service failed: %1").arg(reply.errorMessage()));
}

void TPortalScreenshot::Response(uint response, const QVariantMap& results) {
  // 1: the user cancelled; anything else but 0 ended the request otherwise (no region chooser, a grab
  // that failed), which the user must hear of.
  if (response == 1) {
    Done(QImage(), QString());
    return;
  }
  if (response != 0) {
    Done(QImage(), ZB_RESSTR("Morravel", "The desktop's screenshot service could not take the picture."));
    return;
  }
  const QUrl uri(results.value(QStringLiteral("uri")).toString());
  const QImage picture(uri.toLocalFile());
  // A missing "uri" or one that is no local file gives an empty path, and so ends here too.
  if (picture.isNull()) {
    Done(QImage(), ZB_RESSTR("Morravel", "The screenshot \"%1\" cannot be read.").arg(uri.toString()));
    return;
  }
  Done(picture, QString());
}

void TPortalScreenshot::Done(const QImage& picture, const QString& error) {
  if (FDone) return;
  // Set before the callback, so a Response that follows an error reply, or comes during OnDone, is
  // ignored.
  FDone = true;
  if (OnDone) OnDone(picture, error);
}
