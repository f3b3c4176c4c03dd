#pragma once

// Whether the desktop blends a window's transparent pixels with what lies under it. An X11 desktop without
// a compositing manager shows them black, so a translucent margin (a popup's shadow) becomes a black frame
// there; other platforms (Wayland, the offscreen platform) always blend.
bool DesktopBlendsTranslucentWindows();
