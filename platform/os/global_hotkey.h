#pragma once

// A system-wide shortcut: the key is grabbed on the X11 root window, so its press reaches the program
// whichever window has the focus.
//
// The shortcut is the stored 16-bit value (virtual key in the low byte; 0x2000 Shift, 0x4000 Ctrl,
// 0x8000 Alt). It is grabbed also with Num Lock and Caps Lock on, which X treats as modifiers of their
// own. Without an X11 connection (Wayland, offscreen) nothing can be grabbed and registration fails.

#include <cstdint>
#include <functional>
#include <memory>

class TGlobalHotkey {
 public:
  explicit TGlobalHotkey(std::function<void()> onHotkey = {});
  ~TGlobalHotkey();
  TGlobalHotkey(const TGlobalHotkey&) = delete;
  TGlobalHotkey& operator=(const TGlobalHotkey&) = delete;

  // Releases the current grab, then grabs the shortcut; 0 only releases and succeeds. False when the key
  // has no keysym or keycode here, another client holds the grab, or there is no X11 connection.
  bool Register(uint16_t shortcut);
  // The grabbed shortcut, 0 when none.
  uint16_t Shortcut() const { return FShortcut; }

  // Whether the program runs on an X11 connection at all.
  static bool IsSupported();

  std::function<void()> OnHotkey;

 private:
  class TFilter;
  void Ungrab();

  std::unique_ptr<TFilter> FFilter;
  uint16_t FShortcut = 0;
  uint8_t FKeycode = 0;
  uint16_t FModifiers = 0;
};
