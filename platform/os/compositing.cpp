/*
 * Finds out whether translucent windows are blended by asking the X server who owns the
 * compositing selection of the default screen. Anything other than a usable xcb connection counts
 * as blending, while a failed query or an unowned selection counts as not.
 */
#include "platform/os/compositing.h"

#include <QByteArray>
#include <QGuiApplication>
#include <qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>

bool DesktopBlendsTranslucentWindows() {
  auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  if (!app || QGuiApplication::platformName() != QLatin1String("xcb")) return true;
  auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* c = x11 ? x11->connection() : nullptr;
  if (!c) return true;
  // A compositing manager owns the selection "_NET_WM_CM_S<screen>" of the screen it composites.
  int screen = 0;
  const QByteArray display = qgetenv("DISPLAY");
  // ":0.1" gives screen 1; in "host.lan:0" the last dot stands before the colon, so the screen
  // stays 0.
  if (const int dot = display.lastIndexOf('.'); dot > display.lastIndexOf(':')) screen = std::atoi(display.constData() + dot + 1);
  const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(screen);
  // With only_if_exists at 1, an atom nobody has created comes back as XCB_ATOM_NONE.
  xcb_intern_atom_reply_t* atom =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, uint16_t(name.size()), name.constData()), nullptr);
  if (!atom) return false;
  const xcb_atom_t selection = atom->atom;
  std::free(atom);
  if (selection == XCB_ATOM_NONE) return false;
  xcb_get_selection_owner_reply_t* owner = xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr);
  const bool composited = owner && owner->owner != XCB_WINDOW_NONE;
  std::free(owner);
  return composited;
}
