/*
 * Pins down how one command-line parameter becomes a "Name=Value" entry, how TCompilerSwitches
 * finds a value among such entries, and how the three conversion functions turn a value into a
 * type. Input runs in that same order: parse, look up, convert. The tables stream the input text
 * into the failure message where a row alone would not identify itself.
 */
#include "tools/compiler/compiler_switches.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

TEST(CompilerSwitches, Parsing_Should_StripLeadersBlanksAndOnePairOfQuotes) {
  struct Case {
    const char* parameter;
    const char* entry;
  };
  const Case cases[] = {
      {"/Loop=true", "Loop=true"},
      {"--//-Loop=true", "Loop=true"},
      {"/ Skin = \"dark skin.xml\" ", "Skin=dark skin.xml"},
      {"/Skin='dark.xml'", "Skin=dark.xml"},
      {"/Skin=\"\"dark.xml\"\"", "Skin=\"dark.xml\""},  // one pair only
      {"/Skin=\"dark.xml", "Skin=dark.xml"},
      {"/Variables=a=b", "Variables=a=b"},  // the first "=" ends the name
      {"/Loop", "=Loop"},                  // no "=": no name, the whole parameter as the value
      {"/Loop=", "Loop="},
      {"\t/Loop=false", "Loop=false"},  // blanks before the marks
      {" -\t/Loop=false", "Loop=false"},  // and among them
  };
  for (const Case& c : cases) EXPECT_EQ(ParseSwitch(QString::fromUtf8(c.parameter)), QString::fromUtf8(c.entry)) << c.parameter;

  // The limit of 255 characters applies to the value alone: 300 characters go in, 255 remain
  // behind the untouched "Skin=".
  const QString longValue(300, QLatin1Char('x'));
  EXPECT_EQ(ParseSwitch(QStringLiteral("/Skin=") + longValue), QStringLiteral("Skin=") + longValue.left(255));
}

TEST(CompilerSwitches, Lookup_Should_IgnoreCaseTakeTheFirstAndNeverMatchNoName) {
  TCompilerSwitches switches;
  // "/Loop" is held as "=Loop" and has no name, so the lookup passes over it and takes
  // "-loop=TRUE". The later "/LOOP=false" loses to that earlier match.
  for (const char* p : {"/Loop", "-loop=TRUE", "/LOOP=false", "/Skin="})
    switches.Add(QString::fromUtf8(p));
  EXPECT_EQ(switches.Value(QStringLiteral("Loop")), QStringLiteral("TRUE"));
  EXPECT_EQ(switches.Value(QStringLiteral("Skin")), QString());
  // An empty name must not match the nameless "=Loop" entry, or this would return "Loop".
  EXPECT_EQ(switches.Value(QString()), QString());
  EXPECT_EQ(switches.Value(QStringLiteral("Variables")), QString());
}

TEST(CompilerSwitches, Conversions_Should_AcceptOnlyTheirForms) {
  for (const char* v : {"true", "TRUE", "True", "1"}) EXPECT_TRUE(SwitchBool(QString::fromUtf8(v))) << v;
  for (const char* v : {"yes", "on", "0", "false", "", "2", " true"}) EXPECT_FALSE(SwitchBool(QString::fromUtf8(v))) << v;

  struct Seconds {
    const char* value;
    std::optional<float> seconds;
  };
  // Digits on one side of the separator are enough, but a lone "." has none. A second separator, a
  // sign or an exponent gives no value.
  const Seconds seconds[] = {
      {"2,5", 2.5f}, {"2.5", 2.5f}, {"2", 2.0f},    {"2s", 2.0f},         {"1.5S", 1.5f},       {".5", 0.5f},
      {"5.", 5.0f},  {"0", 0.0f},   {"-3", {}},     {"-2", {}},           {"1e3", {}},          {"1.2.3", {}},
      {"abc", {}},   {".", {}},     {"s", {}},      {"2 5", {}},          {"2,5,", {}},         {"1000000000000000000000000000000000000000000000000000", {}},  // beyond a float
  };
  for (const Seconds& c : seconds) {
    const std::optional<float> got = SwitchSeconds(QString::fromUtf8(c.value));
    ASSERT_EQ(got.has_value(), c.seconds.has_value()) << c.value;
    if (got) {
      EXPECT_FLOAT_EQ(*got, *c.seconds) << c.value;
    }
  }

  struct Integers {
    const char* value;
    std::optional<int> n;
  };
  // 99999999999 does not fit an int and gives no value instead of a wrapped number.
  const Integers integers[] = {{"150", 150}, {"-5", -5}, {"+7", 7}, {"high", {}}, {"1.5", {}}, {"", {}}, {"99999999999", {}}};
  for (const Integers& c : integers) EXPECT_EQ(SwitchInteger(QString::fromUtf8(c.value)), c.n) << c.value;
}
