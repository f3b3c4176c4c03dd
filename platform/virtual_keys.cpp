/*
 * Translates between virtual-key codes, Qt keys and X keysyms through one table, built on first
 * use and then left unchanged. Lookups scan it from the front and take the first match, so the
 * order of the rows is part of the result. Going from a code, the first row decides; going from a
 * Qt key, the keypad mark chooses among rows that share that key.
 */
#include "platform/virtual_keys.h"

#include <Qt>

#include <vector>

namespace {

// Builds the table in order of preference: the main row of each code goes in before its
// alternatives. A new row for an existing code belongs after the first one, or lookups by that
// code change their answer.
std::vector<TVirtualKeyRow> BuildRows() {
  std::vector<TVirtualKeyRow> rows = {
      {vk::Back, Qt::Key_Backspace, 0xff08, false},
      {vk::Tab, Qt::Key_Tab, 0xff09, false},
      {vk::Return, Qt::Key_Return, 0xff0d, false},
      {vk::Shift, Qt::Key_Shift, 0xffe1, false},
      {vk::Control, Qt::Key_Control, 0xffe3, false},
      {vk::Menu, Qt::Key_Alt, 0xffe9, false},
      {vk::Pause, Qt::Key_Pause, 0xff13, false},
      {vk::Capital, Qt::Key_CapsLock, 0xffe5, false},
      {vk::Escape, Qt::Key_Escape, 0xff1b, false},
      {vk::Space, Qt::Key_Space, 0x0020, false},
      {vk::Prior, Qt::Key_PageUp, 0xff55, false},
      {vk::Next, Qt::Key_PageDown, 0xff56, false},
      {vk::End, Qt::Key_End, 0xff57, false},
      {vk::Home, Qt::Key_Home, 0xff50, false},
      {vk::Left, Qt::Key_Left, 0xff51, false},
      {vk::Up, Qt::Key_Up, 0xff52, false},
      {vk::Right, Qt::Key_Right, 0xff53, false},
      {vk::Down, Qt::Key_Down, 0xff54, false},
      {vk::Snapshot, Qt::Key_Print, 0xff61, false},
      {vk::Insert, Qt::Key_Insert, 0xff63, false},
      {vk::Delete, Qt::Key_Delete, 0xffff, false},
      {vk::LWin, Qt::Key_Meta, 0xffeb, false},
      {vk::RWin, Qt::Key_Super_R, 0xffec, false},
      {vk::Apps, Qt::Key_Menu, 0xff67, false},
      {vk::Multiply, Qt::Key_Asterisk, 0xffaa, true},
      {vk::Add, Qt::Key_Plus, 0xffab, true},
      {vk::Subtract, Qt::Key_Minus, 0xffad, true},
      // A decimal comma on the keypad is still its decimal key.
      {vk::Decimal, Qt::Key_Period, 0xffae, true},
      {vk::Decimal, Qt::Key_Comma, 0xffae, true},
      {vk::Separator, Qt::Key_Comma, 0xffac, true},
      {vk::Divide, Qt::Key_Slash, 0xffaf, true},
      {vk::NumLock, Qt::Key_NumLock, 0xff7f, false},
      {vk::Scroll, Qt::Key_ScrollLock, 0xff14, false},
      {vk::OemSemicolon, Qt::Key_Semicolon, 0x003b, false},
      {vk::OemPlus, Qt::Key_Plus, 0x003d, false},
      {vk::OemComma, Qt::Key_Comma, 0x002c, false},
      {vk::OemMinus, Qt::Key_Minus, 0x002d, false},
      {vk::OemPeriod, Qt::Key_Period, 0x002e, false},
      {vk::OemSlash, Qt::Key_Slash, 0x002f, false},
      {vk::OemTilde, Qt::Key_QuoteLeft, 0x0060, false},
      {vk::OemOpenBracket, Qt::Key_BracketLeft, 0x005b, false},
      {vk::OemBackslash, Qt::Key_Backslash, 0x005c, false},
      {vk::OemCloseBracket, Qt::Key_BracketRight, 0x005d, false},
      {vk::OemQuote, Qt::Key_Apostrophe, 0x0027, false},
  };
  // Digit and letter codes equal their ASCII characters, so '7' is code 55 with keysym 0x37.
  for (uint16_t d = 0; d <= 9; ++d) rows.push_back({uint16_t('0' + d), Qt::Key_0 + d, 0x30u + d, false});
  // The code is the capital letter but the keysym the small one: for c = 2, code 0x43 goes with
  // keysym 0x63.
  for (uint16_t c = 0; c < 26; ++c) rows.push_back({uint16_t('A' + c), Qt::Key_A + c, 0x61u + c, false});
  // These rows repeat the Qt keys of the main digits; only the keypad mark tells them apart. For d
  // = 5 the code is 101 and the keysym 0xffb5.
  for (uint16_t d = 0; d <= 9; ++d) rows.push_back({uint16_t(vk::Numpad0 + d), Qt::Key_0 + d, 0xffb0u + d, true});
  // The last pass, f = 23, gives code 135, which is vk::F24.
  for (uint16_t f = 0; f < 24; ++f) rows.push_back({uint16_t(vk::F1 + f), Qt::Key_F1 + f, 0xffbeu + f, false});
  // Further Qt keys of keys that have a row above: shifted symbols, the keypad's Enter, Backtab.
  const TVirtualKeyRow more[] = {
      {vk::Return, Qt::Key_Enter, 0xff8d, true},
      {vk::Tab, Qt::Key_Backtab, 0xff09, false},
      {vk::Menu, Qt::Key_AltGr, 0xfe03, false},
      {vk::LWin, Qt::Key_Super_L, 0xffeb, false},
      {vk::OemSemicolon, Qt::Key_Colon, 0x003a, false},
      {vk::OemPlus, Qt::Key_Equal, 0x003d, false},
      {vk::OemComma, Qt::Key_Less, 0x003c, false},
      {vk::OemMinus, Qt::Key_Underscore, 0x005f, false},
      {vk::OemPeriod, Qt::Key_Greater, 0x003e, false},
      {vk::OemSlash, Qt::Key_Question, 0x003f, false},
      {vk::OemTilde, Qt::Key_AsciiTilde, 0x007e, false},
      {vk::OemOpenBracket, Qt::Key_BraceLeft, 0x007b, false},
      {vk::OemBackslash, Qt::Key_Bar, 0x007c, false},
      {vk::OemCloseBracket, Qt::Key_BraceRight, 0x007d, false},
      {vk::OemQuote, Qt::Key_QuoteDbl, 0x0022, false},
      // The digit row with Shift held, as a US keyboard types it.
      {'1', Qt::Key_Exclam, 0x0021, false},
      {'2', Qt::Key_At, 0x0040, false},
      {'3', Qt::Key_NumberSign, 0x0023, false},
      {'4', Qt::Key_Dollar, 0x0024, false},
      {'5', Qt::Key_Percent, 0x0025, false},
      {'6', Qt::Key_AsciiCircum, 0x005e, false},
      {'7', Qt::Key_Ampersand, 0x0026, false},
      {'8', Qt::Key_Asterisk, 0x002a, false},
      {'9', Qt::Key_ParenLeft, 0x0028, false},
      {'0', Qt::Key_ParenRight, 0x0029, false},
  };
  // Appended last so that vk::Return still finds Key_Return before Key_Enter, and '8' finds Key_8
  // before Key_Asterisk.
  rows.insert(rows.end(), std::begin(more), std::end(more));
  return rows;
}

// The local static is built once, on the first call, and never modified, so row pointers handed
// out stay valid while the program runs.
const std::vector<TVirtualKeyRow>& Rows() {
  static const std::vector<TVirtualKeyRow> rows = BuildRows();
  return rows;
}

}  // namespace

const TVirtualKeyRow* VirtualKeyRows(int& count) {
  count = int(Rows().size());
  return Rows().data();
}

// Several rows can match; the first wins. Code 187 yields the Key_Plus row, not the later
// Key_Equal one.
const TVirtualKeyRow* FindVirtualKey(uint16_t virtualKey) {
  for (const auto& r : Rows())
    if (r.VirtualKey == virtualKey) return &r;
  return nullptr;
}

int VirtualKeyToQtKey(uint16_t virtualKey) {
  const TVirtualKeyRow* r = FindVirtualKey(virtualKey);
  return r ? r->QtKey : 0;
}

uint32_t VirtualKeyToKeysym(uint16_t virtualKey) {
  const TVirtualKeyRow* r = FindVirtualKey(virtualKey);
  return r ? r->Keysym : 0;
}

// With the keypad flag Key_5 gives 101, without it 53. Key_Left with the flag has no keypad row
// and gives 37 from the second pass.
uint16_t QtKeyToVirtualKey(int qtKey, bool keypad) {
  // The keypad's own rows first; its navigation keys (Num Lock off) fall through to the main keys.
  if (keypad)
    for (const auto& r : Rows())
      if (r.Keypad && r.QtKey == qtKey) return r.VirtualKey;
  // Keypad rows must be skipped here: the one for Key_Asterisk comes early in the table and would
  // turn Shift+8 on the main keyboard into 106 instead of 56.
  for (const auto& r : Rows())
    if (!r.Keypad && r.QtKey == qtKey) return r.VirtualKey;
  // Keys only the keypad has (Enter) without the modifier.
  for (const auto& r : Rows())
    if (r.QtKey == qtKey) return r.VirtualKey;
  return 0;
}
