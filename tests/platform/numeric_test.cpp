/*
 * Pins down the number rules the program relies on: rounding, tolerant comparison, reading
 * integers and decimals from text, and writing decimals with a fixed number of places. Most tests
 * walk a table and print the case that failed. Reading and writing must not depend on the locale,
 * so one test switches the C locale and another the Qt one to a decimal comma. The decimal reader
 * is also compared bit by bit with std::from_chars.
 */
#include "platform/numeric.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <bit>
#include <charconv>
#include <clocale>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

TEST(Round, HalvesGoToEven) {
  struct Case { double value; Int64 expected; };
  // A tie goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4. 1e9 + 0.5 is exact in a double,
  // so it is a true tie as well.
  const Case cases[] = {
      {0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-2.5, -2}, {-0.5, 0}, {0.49999, 0}, {1e9 + 0.5, 1000000000}, {2.6, 3},
  };
  for (const auto& c : cases) EXPECT_EQ(Round(c.value), c.expected) << c.value;
}

TEST(Trunc, TowardsZero) {
  EXPECT_EQ(Trunc(2.9), 2);
  // Dropping the fraction gives -2, where rounding down would give -3.
  EXPECT_EQ(Trunc(-2.9), -2);
}

TEST(SameValue, AbsoluteAndRelativeTolerance) {
  // Near 1 the limit is 0.0001: a difference of 0.00009 passes and 0.0002 does not.
  EXPECT_TRUE(SameValue(1.0, 1.00009));
  EXPECT_FALSE(SameValue(1.0, 1.0002));
  EXPECT_TRUE(SameValue(100000.0, 100009.0));  // 0.0001 of the smaller magnitude is 10
  EXPECT_FALSE(SameValue(100000.0, 100011.0));
}

TEST(StrToIntDef, DecimalAndDollarHexWith32BitWrap) {
  struct Case { const char* text; Integer expected; };
  // Hex may fill all 32 bits and wraps into the sign, so $FFFFFFFF is -1, while $1FFFFFFFF needs
  // 33 bits and yields the default. A decimal out of range, a lone $ and trailing characters yield
  // the default too.
  const Case cases[] = {
      {"12", 12}, {" -7 ", -7}, {"$FF", 255}, {"$ff", 255}, {"$FFFFFFFF", -1}, {"$FF00FF00", Integer(0xFF00FF00)},
      {"0x10", 16}, {"", 99}, {"12a", 99}, {"$", 99}, {"$1FFFFFFFF", 99}, {"99999999999", 99}, {"1.5", 99},
  };
  for (const auto& c : cases) EXPECT_EQ(StrToIntDef(QString::fromLatin1(c.text), 99), c.expected) << c.text;
}

TEST(StrToFloatDefC, IgnoresProcessLocale) {
  const char* old = std::setlocale(LC_NUMERIC, nullptr);
  // Copied because a later setlocale call may overwrite the string the query returned.
  std::string keep = old ? old : "C";
  std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  EXPECT_DOUBLE_EQ(StrToFloatDefC(QStringLiteral("1.5"), 0), 1.5);
  // A comma is read as the decimal point too, whatever the locale.
  EXPECT_DOUBLE_EQ(StrToFloatDefC(QStringLiteral("1,5"), 0), 1.5);
  EXPECT_DOUBLE_EQ(StrToFloatDefC(QStringLiteral("x"), 7), 7);
  std::setlocale(LC_NUMERIC, keep.c_str());
}

// Plain numbers take a shorter way than the rest; both ways answer alike, from text and from bytes.
TEST(TryStrToFloatC, PlainAndOtherNumbersAlike) {
  struct Case { const char* text; bool ok; double value; };
  // The whole text must be a number: a second point or sign, or a unit after it, fails. 1e999 is
  // beyond the range of a double and fails rather than giving infinity.
  const Case cases[] = {
      {"12", true, 12},        {"-0.25", true, -0.25},  {".5", true, 0.5},     {"1e3", true, 1000},
      {"2.5E-2", true, 0.025}, {"+2", true, 2},         {" 3 ", true, 3},      {"1,5", true, 1.5},
      {"1e+2", true, 100},     {"0.1", true, 0.1},      {"", false, 0},        {"-", false, 0},
      {"1.2.3", false, 0},     {"1-2", false, 0},       {"--1", false, 0},     {"e5", false, 0},
      {"1e999", false, 0},     {"inf", false, 0},       {"nan", false, 0},     {"12px", false, 0},
  };
  for (const Case& c : cases) {
    // No case has the value -7, so finding it afterwards shows that a failed parse wrote nothing.
    double fromText = -7, fromBytes = -7;
    EXPECT_EQ(TryStrToFloatC(QString::fromLatin1(c.text), fromText), c.ok) << c.text;
    EXPECT_EQ(TryStrToFloatC(c.text, fromBytes), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(fromText, c.value) << c.text;
      EXPECT_EQ(fromBytes, c.value) << c.text;
    } else {
      EXPECT_EQ(fromText, -7) << c.text << ": a failed parse leaves the value";
      EXPECT_EQ(fromBytes, -7) << c.text;
    }
  }
  double v = 0;
  EXPECT_FALSE(TryStrToFloatC(QStringLiteral("\u0661"), v)) << "digits of other scripts are no number";
}

// Decimals of every length on both sides of the short way's limits (16 digits, 2^53, 22 decimals) read
// to the very double a full conversion gives, sign of zero included.
TEST(TryStrToFloatC, DecimalsReadAsAFullConversionReadsThem) {
  // The fixed seed gives the same texts on each run, so a failure can be repeated.
  std::mt19937_64 gen(4711);
  // 9007199254740992 is 2^53; the number after it has no double of its own and must round. The two
  // long fractions have 22 and 23 decimals, one on each side of that limit.
  std::vector<std::string> texts = {"0",     "-0",    "0.0000", "-0.0000", "1.",     ".5",          "-.5",
                                    "37.0000", "1920.0000", "9007199254740992", "9007199254740993",
                                    "0.1234567890123456789012", "0.12345678901234567890123",
                                    "1234567890123456.7", "123456789012345.67", "00000000000000000001.5"};
  for (int i = 0; i < 4000; ++i) {
    const int digits = 1 + int(gen() % 19), point = int(gen() % (digits + 1));
    std::string t = gen() % 3 == 0 ? "-" : "";
    for (int d = 0; d < digits; ++d) {
      // A point drawn as 0 or as the digit count is never written, so some texts are whole
      // numbers; otherwise there is a digit on both sides.
      if (d == point && d > 0) t += '.';
      t += char('0' + gen() % 10);
    }
    texts.push_back(t);
  }
  for (const std::string& t : texts) {
    double expected = 0;
    // from_chars ignores the locale and rounds to the nearest double, which makes it the
    // yardstick. It takes no leading plus, so the texts have none.
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), expected);
    ASSERT_TRUE(ec == std::errc() && end == t.data() + t.size()) << t;
    double fromBytes = -7, fromText = -7;
    ASSERT_TRUE(TryStrToFloatC(t.c_str(), fromBytes)) << t;
    ASSERT_TRUE(TryStrToFloatC(QString::fromStdString(t), fromText)) << t;
    // Compared as bits because 0.0 == -0.0 holds, and a lost minus on "-0" would go unseen.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(fromBytes), std::bit_cast<std::uint64_t>(expected)) << t;
    EXPECT_EQ(std::bit_cast<std::uint64_t>(fromText), std::bit_cast<std::uint64_t>(expected)) << t;
  }
}

TEST(Round, SaturatesOutsideTheInt64Range) {
  EXPECT_EQ(Round(1e300), std::numeric_limits<Int64>::max());
  EXPECT_EQ(Round(-1e300), std::numeric_limits<Int64>::min());
  // Int64 ends near 9.22e18, so -1e19 is already outside; a plain cast of such a value is
  // undefined in C++.
  EXPECT_EQ(Trunc(-1e19), std::numeric_limits<Int64>::min());
}

TEST(FormatFixedC, RoundsTheExactValueHalfAwayFromZero) {
  struct Case { double value; int decimals, significant; const char* expected; };
  // With significant above 0 the value is first cut to that many digits and then padded: 1234.5678
  // at 6 becomes 1234.57 and prints as 1234.5700. For 0.123456 the four decimals are the tighter
  // limit. A carry may add a digit, as 999999.5 shows.
  const Case cases[] = {
      {0.125, 2, 0, "0.13"},        // an exact half goes up
      {-0.125, 2, 0, "-0.13"},
      {2.675, 2, 0, "2.67"},        // stored as 2.67499999..., so it goes down
      {0.5, 0, 0, "1"},
      {1.5, 0, 0, "2"},
      {9.9999, 2, 0, "10.00"},
      {-0.00004, 4, 0, "0.0000"},   // no "-0"
      {1234.5678, 4, 6, "1234.5700"},
      {0.123456, 4, 6, "0.1235"},
      {1234567.0, 4, 6, "1234570.0000"},  // stays fixed
      {999999.5, 1, 6, "1000000.0"},
      {1e-30, 3, 6, "0.000"},
      {100, 4, 6, "100.0000"},
      {123, 0, 0, "123"},
      {5e-324, 2, 0, "0.00"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatFixedC(c.value, c.decimals, c.significant).toStdString(), c.expected) << c.value;
  }
  // The largest double to three digits is 1.80e308, which is 180 and 306 zeros, 309 digits in all.
  EXPECT_EQ(FormatFixedC(1.7976931348623157e308, 0, 3).toStdString(), "180" + std::string(306, '0'));
  // NaN and infinity print as zero with the decimals asked for, and without a sign.
  EXPECT_EQ(FormatFixedC(std::numeric_limits<double>::quiet_NaN(), 2).toStdString(), "0.00");
  EXPECT_EQ(FormatFixedC(-std::numeric_limits<double>::infinity(), 1).toStdString(), "0.0");
}

TEST(FormatFixedC, IgnoresProcessAndQtLocale) {
  zbtest::TCommaDecimalLocale comma;
  // Makes sure the comma is in force, since the checks below would prove nothing without it.
  ASSERT_EQ(QLocale().decimalPoint(), QStringLiteral(","));
  EXPECT_EQ(FormatFixedC(2.5, 1), QStringLiteral("2.5"));
  EXPECT_EQ(FormatFixedC(-1234567.25, 2), QStringLiteral("-1234567.25"));  // no grouping
}
