/*
 * Checks the conversion between legacy bytes and Unicode, for the ANSI code page and for UTF-7.
 * The code page is a setting shared by the tests. The first test requires CP1252, so the last one
 * has to switch back after trying CP932.
 */
#include "tools/converter/legacy_text.h"

#include "platform/exception.h"

#include <gtest/gtest.h>

namespace {

TEST(LegacyText, Cp1252DecodesEveryByteAndEncodesItBack) {
  ASSERT_EQ(AnsiCodePage(), "CP1252");
  EXPECT_EQ(AnsiToUnicode("\x80 \xE9 \x9F"), QString::fromUtf8("\u20AC \u00E9 \u0178"));
  // The five unassigned bytes keep their value.
  EXPECT_EQ(AnsiToUnicode("\x81\x8D\x8F\x90\x9D"), QString::fromUtf16(u"\u0081\u008D\u008F\u0090\u009D"));
  QByteArray all;
  for (int b = 0; b < 256; ++b) all += char(b);
  EXPECT_EQ(UnicodeToAnsi(AnsiToUnicode(all)), all);
  EXPECT_FALSE(IsAnsiLeadByte(0x81));
}

TEST(LegacyText, CharactersOutsideTheCodePageBecomeQuestionMarks) {
  EXPECT_EQ(UnicodeToAnsi(QString::fromUtf8("a\u4E2Db\U0001F600c\u20AC")), QByteArray("a?b?c\x80"));
}

TEST(LegacyText, Utf7DecodesBase64Runs) {
  EXPECT_EQ(Utf7ToUnicode("Hi +AOk-!"), QString::fromUtf8("Hi \u00E9!"));
  // The full stop ends the run without a minus sign and is kept. The six letters hold 36 bits:
  // 0x2262, 0x0391 and four spare zero bits.
  EXPECT_EQ(Utf7ToUnicode("A+ImIDkQ."), QString::fromUtf8("A\u2262\u0391."));
  EXPECT_EQ(Utf7ToUnicode("1 +- 1"), QStringLiteral("1 + 1"));
  EXPECT_EQ(Utf7ToUnicode("plain"), QStringLiteral("plain"));
}

TEST(LegacyText, TheCodePageIsASetting) {
  EXPECT_THROW(SetAnsiCodePage("NO-SUCH-CODEPAGE"), EArgumentException);
  EXPECT_EQ(AnsiCodePage(), "CP1252");

  SetAnsiCodePage("CP932");
  EXPECT_TRUE(IsAnsiLeadByte(0x82));
  EXPECT_FALSE(IsAnsiLeadByte(0x41));
  EXPECT_EQ(AnsiToUnicode("\x82\xA0"), QString::fromUtf8("\u3042"));
  EXPECT_EQ(UnicodeToAnsi(QString::fromUtf8("\u3042")), QByteArray("\x82\xA0"));
  // A failed EXPECT above does not end the test, so this reset is still reached.
  SetAnsiCodePage("CP1252");
  EXPECT_FALSE(IsAnsiLeadByte(0x82));
}

}  // namespace
