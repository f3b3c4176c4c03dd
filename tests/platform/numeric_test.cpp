#include "platform/numeric.h"

#include <gtest/gtest.h>

#include <clocale>

TEST(Round, HalvesGoToEven) {
  struct Case { double value; Int64 expected; };
  const Case cases[] = {
      {0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-2.5, -2}, {-0.5, 0}, {0.49999, 0}, {1e9 + 0.5, 1000000000}, {2.6, 3},
  };
  for (const auto& c : cases) EXPECT_EQ(Round(c.value), c.expected) << c.value;
}

TEST(Trunc, TowardsZero) {
  EXPECT_EQ(Trunc(2.9), 2);
  EXPECT_EQ(Trunc(-2.9), -2);
}

TEST(SameValue, AbsoluteAndRelativeTolerance) {
  EXPECT_TRUE(SameValue(1.0, 1.00009));
  EXPECT_FALSE(SameValue(1.0, 1.0002));
  EXPECT_TRUE(SameValue(100000.0, 100009.0));  // 0.0001 of the smaller magnitude is 10
  EXPECT_FALSE(SameValue(100000.0, 100011.0));
}

TEST(StrToIntDef, DecimalAndDollarHexWith32BitWrap) {
  struct Case { const char* text; Integer expected; };
  const Case cases[] = {
      {"12", 12}, {" -7 ", -7}, {"$FF", 255}, {"$ff", 255}, {"$FFFFFFFF", -1}, {"$FF00FF00", Integer(0xFF00FF00)},
      {"0x10", 16}, {"", 99}, {"12a", 99}, {"$", 99}, {"$1FFFFFFFF", 99}, {"99999999999", 99}, {"1.5", 99},
  };
  for (const auto& c : cases) EXPECT_EQ(StrToIntDef(QString::fromLatin1(c.text), 99), c.expected) << c.text;
}

TEST(StrToFloatDefC, IgnoresProcessLocale) {
  const char* old = std::setlocale(LC_NUMERIC, nullptr);
  std::string keep = old ? old : "C";
  std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  EXPECT_DOUBLE_EQ(StrToFloatDefC(QStringLiteral("1.5"), 0), 1.5);
  EXPECT_DOUBLE_EQ(StrToFloatDefC(QStringLiteral("1,5"), 0), 1.5);
  EXPECT_DOUBLE_EQ(StrToFloatDefC(QStringLiteral("x"), 7), 7);
  std::setlocale(LC_NUMERIC, keep.c_str());
}
