#pragma once

// The virtual-key codes that stored shortcuts and key handlers use, and their Qt keys and X keysyms.
//
// One row per key; a code may have further rows for the other Qt keys its key produces (the main
// keyboard's "=" key gives Key_Equal unshifted and Key_Plus shifted). The numeric pad has codes of its
// own (96-111) apart from the main keys, so its rows are marked.

#include <cstdint>

namespace vk {
enum : uint16_t {
  Back = 8, Tab = 9, Return = 13, Shift = 16, Control = 17, Menu = 18, Pause = 19, Capital = 20,
  Escape = 27, Space = 32, Prior = 33, Next = 34, End = 35, Home = 36, Left = 37, Up = 38, Right = 39,
  Down = 40, Snapshot = 44, Insert = 45, Delete = 46, LWin = 91, RWin = 92, Apps = 93,
  Numpad0 = 96, Numpad9 = 105, Multiply = 106, Add = 107, Separator = 108, Subtract = 109, Decimal = 110,
  Divide = 111, F1 = 112, F12 = 123, F24 = 135, NumLock = 144, Scroll = 145,
  OemSemicolon = 186, OemPlus = 187, OemComma = 188, OemMinus = 189, OemPeriod = 190, OemSlash = 191,
  OemTilde = 192, OemOpenBracket = 219, OemBackslash = 220, OemCloseBracket = 221, OemQuote = 222,
};
}  // namespace vk

struct TVirtualKeyRow {
  uint16_t VirtualKey;
  int QtKey;        // Qt::Key
  uint32_t Keysym;  // X keysym of the key's unshifted symbol
  bool Keypad;      // the numeric pad's key (Qt reports it with Qt::KeypadModifier)
};

// Every row, the first row of each code first among its rows.
const TVirtualKeyRow* VirtualKeyRows(int& count);

// The first row of the code; nullptr for a code without one.
const TVirtualKeyRow* FindVirtualKey(uint16_t virtualKey);
// The Qt key of the code (0 when none).
int VirtualKeyToQtKey(uint16_t virtualKey);
// The X keysym of the code (0 when none).
uint32_t VirtualKeyToKeysym(uint16_t virtualKey);
// The code of a Qt key; keypad: Qt reported it with the keypad modifier (its navigation keys with Num
// Lock off still map onto the main keys' codes). 0 when the key has no code.
uint16_t QtKeyToVirtualKey(int qtKey, bool keypad);

// Stored shortcuts: the virtual key in the low byte, 0x2000 Shift, 0x4000 Ctrl, 0x8000 Alt.
namespace scmod {
enum : uint16_t { Shift = 0x2000, Ctrl = 0x4000, Alt = 0x8000 };
}
