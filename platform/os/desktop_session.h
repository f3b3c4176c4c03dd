#pragma once

// What the desktop session the program runs in can do for its windows.

// Whether the windows are a Wayland compositor's: a client there cannot place its windows, read the
// screen, grab keys or learn whether a minimise happened.
bool IsWaylandDesktop();
// Whether an X11 compositing manager draws the screen (it owns _NET_WM_CM_S<screen>), which may fade a
// window out after it was unmapped. False without an X11 connection.
bool CompositingManagerRunning();
