/*
 * Tells what the session can do from Qt's platform name and, on X11, from the owner of the
 * compositing selection. The blending test looks for a manager only under xcb, because
 * CompositingManagerRunning also returns false without an X11 connection.
 */
#include "platform/os/desktop_session.h"

#include <QByteArray>
#include <QGuiApplication>
#include <qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

bool IsWaylandDesktop() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

bool DesktopBlendsTranslucentWindows() {
  return QGuiApplication::platformName() != QLatin1String("xcb") || CompositingManagerRunning();
}

bool CompositingManagerRunning() {
  auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  auto* x11 = app ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  xcb_connection_t* c = x11 ? x11->connection() : nullptr;
  if (!c) return false;
  // The screen Qt's connection uses: the display's default one.
  const QByteArray display = qgetenv("DISPLAY");
  // Both positions are -1 for an empty DISPLAY, so screen 0 is used; ":1.2" has its dot at 2 and
  // its colon at 0, which gives screen 2.
  const int dot = display.lastIndexOf('.'), colon = display.lastIndexOf(':');
  const int screen = dot > colon ? display.mid(dot + 1).toInt() : 0;
  const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(screen);
  // xcb allocates replies with malloc, so std::free has to be the deleter.
  std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, uint16_t(name.size()), name.constData()), nullptr), &std::free);
  if (!atom || atom->atom == XCB_ATOM_NONE) return false;
  std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
      xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atom->atom), nullptr), &std::free);
  return owner && owner->owner != XCB_WINDOW_NONE;
}
