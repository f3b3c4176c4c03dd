// The global hotkey against a real X server (the X11 run under Xvfb); offscreen, registration must fail.

#include "platform/os/global_hotkey.h"
#include "platform/virtual_keys.h"

#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

#include <cstdlib>

namespace {

constexpr uint16_t CtrlAltF9 = 0xC078;

// Another X client: presses keys through XTest and can hold grabs of its own.
class TOtherClient {
 public:
  TOtherClient() : FConn(xcb_connect(nullptr, nullptr)), FSyms(xcb_key_symbols_alloc(FConn)) {}
  ~TOtherClient() {
    // The server drops a closed client's grabs only when it gets to it; released here and waited for
    // with a round trip, they are free for the next test at once, however busy the machine is.
    xcb_ungrab_key(FConn, XCB_GRAB_ANY, Root(), XCB_MOD_MASK_ANY);
    std::free(xcb_get_input_focus_reply(FConn, xcb_get_input_focus(FConn), nullptr));
    xcb_key_symbols_free(FSyms);
    xcb_disconnect(FConn);
  }
  uint8_t Keycode(uint32_t keysym) {
    xcb_keycode_t* codes = xcb_key_symbols_get_keycode(FSyms, keysym);
    const uint8_t k = codes ? codes[0] : 0;
    std::free(codes);
    return k;
  }
  void Press(std::initializer_list<uint32_t> keysyms) {
    for (uint32_t s : keysyms) Fake(XCB_KEY_PRESS, Keycode(s));
    for (auto it = std::rbegin(keysyms); it != std::rend(keysyms); ++it) Fake(XCB_KEY_RELEASE, Keycode(*it));
    xcb_flush(FConn);
  }
  bool Grab(uint32_t keysym, uint16_t modifiers) {
    xcb_generic_error_t* e = xcb_request_check(
        FConn, xcb_grab_key_checked(FConn, 1, Root(), modifiers, Keycode(keysym), XCB_GRAB_MODE_ASYNC,
                                    XCB_GRAB_MODE_ASYNC));
    std::free(e);
    return e == nullptr;
  }

 private:
  xcb_window_t Root() const { return xcb_setup_roots_iterator(xcb_get_setup(FConn)).data->root; }
  void Fake(uint8_t type, uint8_t keycode) {
    xcb_test_fake_input(FConn, type, keycode, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  }
  xcb_connection_t* FConn;
  xcb_key_symbols_t* FSyms;
};

constexpr uint32_t XK_Control_L = 0xffe3, XK_Alt_L = 0xffe9, XK_F9 = 0xffc6, XK_F8 = 0xffc5, XK_F7 = 0xffc4;

// "Nothing happened" is only known once the keys pressed before have arrived: a second hotkey on the same
// connection, pressed after them, is the sentinel. X delivers one connection's events in order, so when
// the sentinel's press is seen, every press and release before it has been handled.
class TSentinel {
 public:
  TSentinel() : FHotkey([this] { ++FSeen; }) {}
  bool Register() { return FHotkey.Register(uint16_t(scmod::Ctrl | scmod::Alt | (vk::F1 + 6))); }
  // Presses the sentinel through Other and waits until it arrives.
  bool Flush(TOtherClient& Other) {
    const int want = FSeen + 1;
    Other.Press({XK_Control_L, XK_Alt_L, XK_F7});
    return zbtest::WaitUntil([&] { return FSeen >= want; });
  }

 private:
  TGlobalHotkey FHotkey;
  int FSeen = 0;
};

class GlobalHotkeyX11 : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TGlobalHotkey::IsSupported()) GTEST_SKIP() << "needs an X11 display (the x11 test run)";
  }
};

TEST_F(GlobalHotkeyX11, CtrlAltF9CallsBackOncePerPressAndNotAfterRelease) {
  int calls = 0;
  TGlobalHotkey hotkey([&] { ++calls; });
  ASSERT_TRUE(hotkey.Register(CtrlAltF9));
  EXPECT_EQ(hotkey.Shortcut(), CtrlAltF9);
  TSentinel sentinel;
  ASSERT_TRUE(sentinel.Register());
  TOtherClient other;
  other.Press({XK_Control_L, XK_Alt_L, XK_F9});
  ASSERT_TRUE(zbtest::WaitUntil([&] { return calls > 0; })) << "the press never arrived";
  // The release and everything below has arrived once the sentinel has.
  ASSERT_TRUE(sentinel.Flush(other));
  EXPECT_EQ(calls, 1);
  // Without the modifiers, or with another key, nothing.
  other.Press({XK_F9});
  other.Press({XK_Control_L, XK_Alt_L, XK_F8});
  ASSERT_TRUE(sentinel.Flush(other));
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(hotkey.Register(0));
  EXPECT_EQ(hotkey.Shortcut(), 0);
  other.Press({XK_Control_L, XK_Alt_L, XK_F9});
  ASSERT_TRUE(sentinel.Flush(other));
  EXPECT_EQ(calls, 1);
}

TEST_F(GlobalHotkeyX11, AGrabHeldByAnotherClientFailsTheRegistration) {
  TOtherClient other;
  ASSERT_TRUE(other.Grab(XK_F9, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1));
  TGlobalHotkey hotkey;
  EXPECT_FALSE(hotkey.Register(CtrlAltF9));
  EXPECT_EQ(hotkey.Shortcut(), 0);
  // A free combination still registers.
  EXPECT_TRUE(hotkey.Register(uint16_t(scmod::Ctrl | scmod::Shift | (vk::F1 + 8))));
}

TEST_F(GlobalHotkeyX11, ANewShortcutReplacesTheOld) {
  int calls = 0;
  TGlobalHotkey hotkey([&] { ++calls; });
  ASSERT_TRUE(hotkey.Register(CtrlAltF9));
  ASSERT_TRUE(hotkey.Register(uint16_t(scmod::Ctrl | scmod::Alt | 'K')));
  TSentinel sentinel;
  ASSERT_TRUE(sentinel.Register());
  TOtherClient other;
  other.Press({XK_Control_L, XK_Alt_L, XK_F9});
  other.Press({XK_Control_L, XK_Alt_L, 'k'});
  ASSERT_TRUE(zbtest::WaitUntil([&] { return calls > 0; })) << "the new shortcut's press never arrived";
  ASSERT_TRUE(sentinel.Flush(other));
  EXPECT_EQ(calls, 1);
  // The released combination is free for others again.
  EXPECT_TRUE(other.Grab(XK_F9, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1));
}

TEST(GlobalHotkey, WithoutX11NothingRegisters) {
  if (TGlobalHotkey::IsSupported()) GTEST_SKIP() << "runs on the offscreen platform";
  TGlobalHotkey hotkey;
  EXPECT_FALSE(hotkey.Register(CtrlAltF9));
  EXPECT_TRUE(hotkey.Register(0));
}

}  // namespace
