#pragma once

// What the desktop session the program runs in can do for its windows.

// Whether the windows are a Wayland compositor's: a client there cannot place its windows, read the
// screen, grab keys or learn whether a minimise happened.
bool IsWaylandDesktop();
// Whether an X11 compositing manager draws the screen (it owns _NET_WM_CM_S<screen>), which may fade a
// window out after it was unmapped. False without an X11 connection.
bool CompositingManagerRunning();
// Whether the desktop blends a window's transparent pixels with what lies under it. An X11 desktop without
// a compositing manager shows them black, so a translucent margin (a popup's shadow) becomes a black frame
// there; other platforms (Wayland, the offscreen platform) always blend.
bool DesktopBlendsTranslucentWindows();
