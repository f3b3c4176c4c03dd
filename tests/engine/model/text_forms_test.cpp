/*
 * Checks the conversions between text and values: colours to and from hex and CSS notation,
 * loosely written numbers, and font family lists. Each parameterised test walks a table of inputs
 * and expected results, so a new case is one more row, and a failure prints the input it came
 * from. The last test reads the built-in font table as name=value lines and requires the lookup by
 * name to return the value of each row.
 */
#include "engine/model/text_forms.h"

#include "platform/string_list.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

// Every routine runs its table twice: as the machine is, and under a decimal-comma locale.
class TextForms : public zbtest::TLocaleTest {};

ZB_INSTANTIATE_LOCALE_SUITE(TextForms);

TEST_P(TextForms, AlphaColorToHex) {
  struct Case { TAlphaColor color; bool withAlpha; const char* expected; };
  // The alpha pair is written only when it is asked for and is not FF, so opaque red gives #FF0000
  // even with alpha allowed.
  const Case cases[] = {
      {0x80FF0000, false, "#FF0000"},
      {0x80FF0000, true, "#80FF0000"},
      {0xFFFF0000, true, "#FF0000"},
      {0x00000000, true, "#00000000"},
      {0x0A0B0C0D, true, "#0A0B0C0D"},  // two digits per byte, upper case
      {0xFFABCDEF, false, "#ABCDEF"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(AlphaColorToHex(c.color, c.withAlpha), QLatin1String(c.expected)) << std::hex << c.color;
  EXPECT_EQ(AlphaColorToHexWithAlpha(0x80FF0000), QStringLiteral("#80FF0000"));
  EXPECT_EQ(AlphaColorToHexWithAlpha(0xFF123456), QStringLiteral("#123456"));
}

TEST_P(TextForms, AlphaColorToCss) {
  struct Case { TAlphaColor color; const char* expected; };
  // CSS puts alpha last: 0x80FF0000 becomes #FF000080, and a full alpha is left out.
  const Case cases[] = {
      {0x80FF0000, "#FF000080"},
      {0xFF00FF00, "#00FF00"},
      {0x00102030, "#10203000"},
  };
  for (const auto& c : cases) EXPECT_EQ(AlphaColorToCss(c.color), QLatin1String(c.expected)) << std::hex << c.color;
}

TEST_P(TextForms, HexToAlphaColor) {
  struct Case { const char* text; TAlphaColor expected; };
  const Case cases[] = {
      {"#ff0000", 0xFFFF0000},
      {"#80FF0000", 0x80FF0000},
      {"#FF000080", 0xFF000080},  // CSS order is read alpha first, like any eight digits
      {"", 0},
      {"red", 0},
      {"#FFF", 0xFFFFFFFF},        // short form, digits doubled
      {"#1a2", 0xFF11AA22},
      {"#FFFF", 0},                // other digit counts are no colour
      {"#FFFFF", 0},
      {"#FFFFFFF", 0},
      {"#FFFFFFFFF", 0},           // hex overflow
      {"#FFFFFFFFFFFFFFFFFF", 0},
      {"#", 0},
      {"#-12345", 0},
      {"#12G456", 0},
      {"#$12345", 0},
      {" #00FF00 ", 0xFF00FF00},
      {"$FF0000", 0x00FF0000},     // integer forms: the bits as they are
      {"$FFFFFFFF", 0xFFFFFFFF},
      {"$1FFFFFFFF", 0},
      {"-16777216", 0xFF000000},   // signed decimal ARGB
      {"16711680", 0x00FF0000},
      {"4278190080", 0},           // beyond the signed range
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HexToAlphaColor(QLatin1String(c.text)), c.expected) << c.text;
    EXPECT_EQ(HexToAlphaColor(c.text), c.expected) << c.text << " as bytes";
  }
  EXPECT_EQ(HexToAlphaColor(static_cast<const char*>(nullptr)), 0u);
  // The two bytes of the accented letter bring the places after the # to six, the count of a valid
  // colour, so only the check of the digits themselves can refuse this text.
  EXPECT_EQ(HexToAlphaColor("#FF00\xC3\xA9"), 0u);
  // An opaque colour loses its alpha in the text (#000000) and must get FF back on reading. Zero
  // is written with all eight digits, as six would read back opaque.
  for (TAlphaColor color : {0xFF000000u, 0x01020304u, 0xFFFFFFFFu, 0x00000000u, 0x7FABCDEFu})
    EXPECT_EQ(HexToAlphaColor(AlphaColorToHexWithAlpha(color)), color) << std::hex << color;
}

TEST_P(TextForms, WinColorToAlphaColorAndReplaceAlpha) {
  struct Case { uint32_t win; int alpha; TAlphaColor expected; };
  const Case cases[] = {
      {0x000000FF, -1, 0xFFFF0000},   // red sits in the low byte
      {0x00FF0000, -1, 0xFF0000FF},
      {0xAB123456, -1, 0xFF563412},   // the top byte is ignored
      {0x00123456, 0x40, 0x40563412},
  };
  for (const auto& c : cases) {
    // An alpha of -1 in the table selects the call without an alpha argument, whose result is
    // opaque.
    TAlphaColor got = c.alpha < 0 ? WinColorToAlphaColor(c.win) : WinColorToAlphaColor(c.win, Byte(c.alpha));
    EXPECT_EQ(got, c.expected) << std::hex << c.win;
  }
  EXPECT_EQ(ReplaceAlpha(0x80FF0010, 0x20), 0x20FF0010u);
  EXPECT_EQ(ReplaceAlpha(0xFFFFFFFF, 0), 0x00FFFFFFu);
}

TEST_P(TextForms, FormatFloatTrimmed) {
  struct Case { float value; Word decimals; const char* expected; };
  // Six decimals asked for still give four places (0.1235). A value that rounds to zero loses its
  // sign, and infinity and NaN are written as 0. 0.125 is exact in binary, so its row fixes that a
  // tie rounds up to 0.13.
  const Case cases[] = {
      {3.0f, 2, "3"},
      {12.5f, 2, "12.5"},
      {0.123456f, 6, "0.1235"},
      {100, 1, "100"},    // integral digits are never cut
      {0, 2, "0"},
      {2.5f, 1, "2.5"},
      {10, 0, "10"},
      {-0.5f, 2, "-0.5"},
      {-0.001f, 2, "0"},
      {0.125f, 2, "0.13"},
      {1234567.0f, 2, "1234567"},
      {std::numeric_limits<float>::infinity(), 2, "0"},
      {std::nanf(""), 2, "0"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormatFloatTrimmed(c.value, c.decimals), QLatin1String(c.expected)) << c.value << " " << c.decimals;
}

TEST_P(TextForms, StrToFloatLoose) {
  struct Case { const char* text; float expected; };
  // The caller's fallback is -7 throughout, so a row expecting -7 is a text that yields no number.
  const Case cases[] = {
      {"12px", 12},
      {"1,5", 1.5f},
      {"1.5", 1.5f},
      {"1.000,5", -7},  // two decimal marks
      {"1e3", 13},      // the letter is dropped
      {"", -7},
      {"abc", -7},
      {" -2.25 ", -2.25f},
      {"+4", 4},
      {"50%", 50},
      {"-", -7},
      {"1-2", -7},
      {".5", 0.5f},
      {"99999999999999999999999999999999999999999", -7},  // beyond the float range
  };
  for (const auto& c : cases) EXPECT_EQ(StrToFloatLoose(QLatin1String(c.text), -7), c.expected) << c.text;
}

TEST_P(TextForms, QuoteFontFamilies) {
  struct Case { const char* list; const char* expected; };
  // A name with a blank gets single quotes, one with an apostrophe double quotes, and empty
  // entries are dropped.
  const Case cases[] = {
      {"Segoe UI, Tahoma, sans-serif", "'Segoe UI',Tahoma,sans-serif"},
      {"Arial", "Arial"},
      {"'Segoe UI', Tahoma, sans-serif", "'Segoe UI', Tahoma, sans-serif"},  // unchanged, blanks included
      {"\"Segoe UI\", Arial", "\"Segoe UI\",Arial"},
      {"Tom's Hand, serif", "\"Tom's Hand\",serif"},
      {" , Arial ,, Times New Roman,", "Arial,'Times New Roman'"},
      {"", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(QuoteFontFamilies(QString::fromUtf8(c.list)), QString::fromUtf8(c.expected)) << c.list;
}

TEST_P(TextForms, FirstFontName) {
  struct Case { const char* list; const char* expected; };
  // Entries that are empty, even inside quotes, are passed over. An apostrophe within a name is no
  // quote and stays.
  const Case cases[] = {
      {"'Segoe UI',Arial", "Segoe UI"},
      {",Arial", "Arial"},
      {"\"Segoe UI\", Arial", "Segoe UI"},
      {"  Times New Roman , serif", "Times New Roman"},
      {"'' , \"\" ,Verdana", "Verdana"},
      {"Tom's Hand, serif", "Tom's Hand"},
      {"'Unclosed", "Unclosed"},
      {"", ""},
      {" , ", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FirstFontName(QString::fromUtf8(c.list)), QString::fromUtf8(c.expected)) << c.list;
}

TEST_P(TextForms, CssFontFamily) {
  struct Case { const char* name; const char* expected; };
  // The lookup ignores case and answers in the table's spelling, but does not trim: "Arial " with
  // a blank is not found and comes back as given.
  const Case cases[] = {
      {"arial", "Arial, Helvetica, sans-serif"},
      {"Times", "Times,Times New Roman, Georgia, serif"},
      {"TIMES NEW ROMAN", "Times New Roman, Times, Georgia, serif"},
      {"Palatino Linotype", "Palatino Linotype, Book Antiqua, Palatino,serif"},
      {"Wingdings", "Wingdings, Tidbits"},
      {"DejaVu Sans", "DejaVu Sans"},  // not in the table: unchanged
      {"Arial ", "Arial "},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(CssFontFamily(QString::fromUtf8(c.name)), QString::fromUtf8(c.expected)) << c.name;
}

TEST(FontStackTable, ReadsAsNameValueListOfThirtyNineRowsInOrder) {
  TStringList table;
  table.SetText(FontStackTableText());
  ASSERT_EQ(table.Count(), 39);
  EXPECT_EQ(table.Strings(0), QStringLiteral("Arial=Arial, Helvetica, sans-serif"));
  EXPECT_EQ(table.Names(23), QStringLiteral("JetBrains Mono"));
  EXPECT_EQ(table.Strings(38), QStringLiteral("Wingdings=Wingdings, Tidbits"));
  // No break follows the last row, hence 38 breaks for 39 rows.
  EXPECT_FALSE(FontStackTableText().endsWith(QLatin1Char('\n')));
  EXPECT_EQ(FontStackTableText().count(QStringLiteral("\r\n")), 38);
  // Two rows with one name and different values would fail here, as a lookup cannot return both.
  for (Integer i = 0; i < table.Count(); ++i)
    EXPECT_EQ(CssFontFamily(table.Names(i)), table.ValueFromIndex(i)) << table.Names(i).toStdString();
}
