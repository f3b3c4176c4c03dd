/*
 * Grabs one key combination on the X root window and calls OnHotkey from a native event filter
 * when its press arrives. Register releases the former grab, turns the shortcut into a keycode and
 * a modifier mask, grabs it once per lock state and only then stores the values and installs the
 * filter. The filter compares events with FKeycode and FModifiers, and Ungrab builds its requests
 * from the same two fields, so they must not change while a grab is held.
 */
#include "platform/os/global_hotkey.h"

#include "platform/error_sink.h"
#include "platform/exception.h"
#include "platform/virtual_keys.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QGuiApplication>
#include <qguiapplication_platform.h>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <cstdlib>
#include <exception>
#include <vector>

namespace {

constexpr uint32_t XK_Num_Lock = 0xff7f;
// The Caps Lock and Num Lock bits are left out, so a press with either on still equals the stored
// modifiers.
constexpr uint16_t RelevantModifiers = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;

xcb_connection_t* Connection() {
  auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  if (!app) return nullptr;
  auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
}

xcb_window_t RootWindow(xcb_connection_t* c) {
  const xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
  return it.rem ? it.data->root : xcb_window_t(XCB_WINDOW_NONE);
}

// Owns the key symbol table; copying is deleted because two owners would free it twice.
struct TKeySymbols {
  xcb_key_symbols_t* syms;
  explicit TKeySymbols(xcb_connection_t* c) : syms(xcb_key_symbols_alloc(c)) {}
  ~TKeySymbols() {
    if (syms) xcb_key_symbols_free(syms);
  }
  TKeySymbols(const TKeySymbols&) = delete;
  TKeySymbols& operator=(const TKeySymbols&) = delete;

  // All keycodes of a keysym, in the server's order.
  std::vector<xcb_keycode_t> Keycodes(uint32_t keysym) const {
    std::vector<xcb_keycode_t> out;
    if (!syms) return out;
    xcb_keycode_t* codes = xcb_key_symbols_get_keycode(syms, keysym);
    if (!codes) return out;
    // The array ends with XCB_NO_SYMBOL and belongs to the caller, so the codes are copied before
    // it is freed.
    for (xcb_keycode_t* k = codes; *k != XCB_NO_SYMBOL; ++k) out.push_back(*k);
    std::free(codes);
    return out;
  }
};

// The modifier bit the server gives Num Lock (usually Mod2).
uint16_t NumLockMask(xcb_connection_t* c, const TKeySymbols& syms) {
  const std::vector<xcb_keycode_t> numLock = syms.Keycodes(XK_Num_Lock);
  uint16_t mask = 0;
  xcb_get_modifier_mapping_reply_t* reply = xcb_get_modifier_mapping_reply(c, xcb_get_modifier_mapping(c), nullptr);
  if (reply) {
    const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(reply);
    const int per = reply->keycodes_per_modifier;
    // The reply is a flat table with one row of keycodes per modifier. Num Lock found in row 4
    // gives 1 << 4 = 0x10, which is Mod2; a keycode of 0 marks an unused slot.
    for (int mod = 0; mod < 8 && !mask; ++mod)
      for (int j = 0; j < per; ++j)
        for (xcb_keycode_t k : numLock)
          if (codes[mod * per + j] == k && k != 0) mask = uint16_t(1u << mod);
    std::free(reply);
  }
  return mask ? mask : uint16_t(XCB_MOD_MASK_2);
}

// X matches the modifiers of a grab exactly, so each lock state needs its own grab. With Num Lock
// at 0x10 the masks are 0, 0x02, 0x10 and 0x12.
std::vector<uint16_t> LockVariants(uint16_t numLock) {
  return {0, uint16_t(XCB_MOD_MASK_LOCK), numLock, uint16_t(XCB_MOD_MASK_LOCK | numLock)};
}

}  // namespace

class TGlobalHotkey::TFilter : public QAbstractNativeEventFilter {
 public:
  explicit TFilter(TGlobalHotkey* owner) : FOwner(owner) {}

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
    if (!FOwner->FKeycode || eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit only tells that the event came through SendEvent, so it is masked off before the
    // type is compared.
    if ((event->response_type & 0x7f) != XCB_KEY_PRESS) return false;
    const auto* key = static_cast<const xcb_key_press_event_t*>(message);
    if (key->detail != FOwner->FKeycode || (key->state & RelevantModifiers) != FOwner->FModifiers) return false;
    // The callback runs inside Qt's event dispatch: nothing may unwind through it.
    try {
      if (FOwner->OnHotkey) FOwner->OnHotkey();
    } catch (const Exception& e) {
      ReportError(ExceptionText(e));
    } catch (const std::exception& e) {
      ReportError(QString::fromLocal8Bit(e.what()));
    }
    return true;
  }

 private:
  TGlobalHotkey* FOwner;
};

TGlobalHotkey::TGlobalHotkey(std::function<void()> onHotkey) : OnHotkey(std::move(onHotkey)) {}

TGlobalHotkey::~TGlobalHotkey() { Ungrab(); }

bool TGlobalHotkey::IsSupported() { return Connection() != nullptr; }

void TGlobalHotkey::Ungrab() {
  // FKeycode is 0 while nothing is grabbed, so a repeated call sends no requests.
  if (FKeycode) {
    if (xcb_connection_t* c = Connection()) {
      const xcb_window_t root = RootWindow(c);
      TKeySymbols syms(c);
      for (uint16_t extra : LockVariants(NumLockMask(c, syms)))
        xcb_ungrab_key(c, FKeycode, root, uint16_t(FModifiers | extra));
      xcb_flush(c);
    }
  }
  if (FFilter && QCoreApplication::instance()) QCoreApplication::instance()->removeNativeEventFilter(FFilter.get());
  FFilter.reset();
  FKeycode = 0;
  FModifiers = 0;
  FShortcut = 0;
}

bool TGlobalHotkey::Register(uint16_t shortcut) {
  Ungrab();
  if (shortcut == 0) return true;
  xcb_connection_t* c = Connection();
  if (!c) return false;
  // The low byte is the key and the high bits are modifiers: 0x6041 is virtual key 0x41 with Shift
  // (0x2000) and Ctrl (0x4000).
  const uint32_t keysym = VirtualKeyToKeysym(uint16_t(shortcut & 0xFF));
  if (!keysym) return false;
  TKeySymbols syms(c);
  const std::vector<xcb_keycode_t> codes = syms.Keycodes(keysym);
  if (codes.empty()) return false;
  uint16_t modifiers = 0;
  if (shortcut & scmod::Shift) modifiers |= XCB_MOD_MASK_SHIFT;
  if (shortcut & scmod::Ctrl) modifiers |= XCB_MOD_MASK_CONTROL;
  if (shortcut & scmod::Alt) modifiers |= XCB_MOD_MASK_1;

  const xcb_window_t root = RootWindow(c);
  const xcb_keycode_t keycode = codes.front();
  std::vector<uint16_t> grabbed;
  for (uint16_t extra : LockVariants(NumLockMask(c, syms))) {
    const uint16_t mods = uint16_t(modifiers | extra);
    // The checked request waits for the server's verdict, so a refusal is known before the next
    // variant is tried.
    xcb_generic_error_t* error = xcb_request_check(
        c, xcb_grab_key_checked(c, 1, root, mods, keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    if (error) {
      // Another client holds this combination (BadAccess): give back what was taken.
      std::free(error);
      for (uint16_t m : grabbed) xcb_ungrab_key(c, keycode, root, m);
      xcb_flush(c);
      return false;
    }
    grabbed.push_back(mods);
  }
  // Reached only when all variants are grabbed. A failed Register therefore leaves no shortcut at
  // all, since Ungrab has already given up the former one.
  FKeycode = keycode;
  FModifiers = modifiers;
  FShortcut = shortcut;
  FFilter = std::make_unique<TFilter>(this);
  QCoreApplication::instance()->installNativeEventFilter(FFilter.get());
  return true;
}
