/*
 * Checks the key table in both directions and the translation of whole key presses. Qt keys lead
 * to virtual key codes, with a keypad flag to tell apart keys that share a Qt code, and codes lead
 * back to a Qt key and an X keysym through the first table row that holds them. A key press then
 * yields a code and, separately, the character typed.
 */
#include "platform/virtual_keys.h"

#include "platform/input.h"

#include <gtest/gtest.h>

#include <Qt>

#include <set>

TEST(VirtualKeys, QtKeysMapOntoTheirCodes) {
  struct Case {
    int qtKey;
    bool keypad;
    uint16_t expected;
  };
  // The same Qt key can give two codes: plus is Add on the keypad and OemPlus elsewhere. Letters
  // and digits use their ASCII codes, and keypad digits count up from 96, so 5 gives 101. A key
  // without a code gives 0.
  const Case cases[] = {
      {Qt::Key_Plus, true, vk::Add},          {Qt::Key_Plus, false, vk::OemPlus},
      {Qt::Key_Equal, false, vk::OemPlus},    {Qt::Key_Minus, true, vk::Subtract},
      {Qt::Key_Minus, false, vk::OemMinus},   {Qt::Key_5, true, 101},
      {Qt::Key_5, false, '5'},                {Qt::Key_Q, false, 'Q'},
      {Qt::Key_Home, true, vk::Home},         {Qt::Key_Enter, false, vk::Return},
      {Qt::Key_Comma, true, vk::Decimal},     {Qt::Key_F9, false, 120},
      {Qt::Key_Backtab, false, vk::Tab},      {Qt::Key_Menu, false, vk::Apps},
      {Qt::Key_Question, false, vk::OemSlash}, {Qt::Key_unknown, false, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(QtKeyToVirtualKey(c.qtKey, c.keypad), c.expected) << c.qtKey;
}

TEST(VirtualKeys, CodesGiveTheirFirstRow) {
  EXPECT_EQ(VirtualKeyToQtKey(vk::OemPlus), Qt::Key_Plus);
  // One code may stand for several Qt keys, and its first row pairs Key_Plus with the keysym of
  // the equals sign, the unshifted character of that key.
  EXPECT_EQ(VirtualKeyToKeysym(vk::OemPlus), 0x3du);
  EXPECT_EQ(VirtualKeyToKeysym(120), 0xffc6u);  // F9
  EXPECT_EQ(VirtualKeyToKeysym('A'), uint32_t('a'));
  EXPECT_EQ(VirtualKeyToKeysym(vk::Numpad0), 0xffb0u);
  EXPECT_EQ(VirtualKeyToQtKey(vk::Decimal), Qt::Key_Period);
  EXPECT_EQ(VirtualKeyToKeysym(7), 0u);
}

TEST(VirtualKeys, EveryCodeRoundTripsThroughItsFirstRow) {
  int count = 0;
  const TVirtualKeyRow* rows = VirtualKeyRows(count);
  std::set<uint16_t> seen;
  for (int i = 0; i < count; ++i) {
    // Later rows of a code are further keys leading to it, which the way back never returns, so
    // just the first is checked.
    if (!seen.insert(rows[i].VirtualKey).second) continue;
    if (rows[i].VirtualKey == vk::Separator) continue;  // shares the comma with the decimal key
    EXPECT_EQ(QtKeyToVirtualKey(rows[i].QtKey, rows[i].Keypad), rows[i].VirtualKey) << rows[i].VirtualKey;
  }
  // Guards the loop above, which would check nothing and pass on an empty table.
  EXPECT_GE(seen.size(), 100u);
}

TEST(VirtualKeys, QtKeyPressesGiveTheKeyAndTheTypedCharacter) {
  struct Case {
    int qtKey;
    Qt::KeyboardModifiers modifiers;
    const char16_t* text;
    uint16_t key;
    char16_t keyChar;  // 0: none
  };
  // The code names the key and not the character, so a shifted "!" goes back to '1' and "*" to
  // '8', though the keypad's "*" is Multiply. Text made of a control character, 0x7f included,
  // gives no KeyChar. A letter outside the table still arrives as a character with code 0, so
  // handlers must not take a zero code for "nothing typed".
  const Case cases[] = {
      {Qt::Key_Plus, Qt::KeypadModifier, u"+", vk::Add, u'+'},   // 107
      {Qt::Key_Plus, Qt::ShiftModifier, u"+", vk::OemPlus, u'+'},  // 187
      {Qt::Key_Equal, Qt::NoModifier, u"=", vk::OemPlus, u'='},
      {Qt::Key_Minus, Qt::KeypadModifier, u"-", vk::Subtract, u'-'},
      {Qt::Key_A, Qt::NoModifier, u"a", 'A', u'a'},
      {Qt::Key_A, Qt::ShiftModifier, u"A", 'A', u'A'},
      {Qt::Key_A, Qt::ControlModifier, u"\x01", 'A', 0},  // a control character is no typing
      {Qt::Key_Exclam, Qt::ShiftModifier, u"!", '1', u'!'},
      {Qt::Key_Asterisk, Qt::ShiftModifier, u"*", '8', u'*'},
      {Qt::Key_Asterisk, Qt::KeypadModifier, u"*", vk::Multiply, u'*'},
      {Qt::Key_7, Qt::KeypadModifier, u"7", 103, u'7'},
      {Qt::Key_Enter, Qt::KeypadModifier, u"\r", vk::Return, 0},
      {Qt::Key_Backspace, Qt::NoModifier, u"\b", vk::Back, 0},
      {Qt::Key_Escape, Qt::NoModifier, u"\x1b", vk::Escape, 0},
      {Qt::Key_Delete, Qt::NoModifier, u"\x7f", vk::Delete, 0},
      {Qt::Key_F10, Qt::ShiftModifier, u"", 121, 0},
      {Qt::Key_Menu, Qt::NoModifier, u"", vk::Apps, 0},
      {Qt::Key_Adiaeresis, Qt::NoModifier, u"\u00e4", 0, u'\u00e4'},  // typing without a key code
  };
  for (const auto& c : cases) {
    const TKeyInput in = KeyInputFromQt(c.qtKey, int(c.modifiers), QString::fromUtf16(c.text));
    EXPECT_EQ(in.Key, c.key) << c.qtKey;
    EXPECT_EQ(in.KeyChar, QChar(c.keyChar)) << c.qtKey;
  }
}
