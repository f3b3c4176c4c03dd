#pragma once

// Where the picture comes from: the screens of an X11 (or offscreen) display, grabbed at once, or the
// desktop portal's Screenshot on Wayland, which asks the user itself.

#include <QImage>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QVariantMap>

#include <functional>

struct TScreenGrab {
  QImage Picture;   // device pixels
  QRect Geometry;   // the screens' united geometry, logical pixels
  double Ratio = 1; // device pixels per logical pixel
  QPoint Mouse;     // the pointer in the picture's pixels
};

// Every screen into one picture; false with a reason when there is no screen or a grab fails.
bool GrabScreens(TScreenGrab& grab, QString& error);

// Whether the session is Wayland's, where a program cannot read the screen itself.
bool IsWaylandSession();

// One Screenshot request to org.freedesktop.portal.Desktop on the session bus.
class TPortalScreenshot : public QObject {
  Q_OBJECT
 public:
  // Called once: the picture, or a null one with a reason (empty when the user cancelled).
  std::function<void(const QImage& picture, const QString& error)> OnDone;
  void Request();
  // Another bus than the session's (tests); empty = the session bus.
  void SetBusAddress(const QString& address) { FBusAddress = address; }

 public Q_SLOTS:
  void Response(uint response, const QVariantMap& results);

 private:
  void Done(const QImage& picture, const QString& error);
  bool FDone = false;
  QString FBusAddress;
};
