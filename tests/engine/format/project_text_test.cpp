/*
 * Pins the text forms in which project files hold numbers, booleans, names, points and rectangles,
 * together with the parsers that read them back and some helpers for escaping, paths and file
 * names. Most tests walk a table of input and expected output and print the input on failure. The
 * writing and reading halves depend on each other: lists are split first, then the items are
 * parsed as numbers or points, and names travel as positions inside a group. Where a function
 * takes both a QString and UTF-8 bytes, the two overloads are held to the same answers.
 */
#include "engine/format/project_text.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QDir>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

// The stored forms must not change with the user's locale: every table runs as the machine is and under
// a decimal-comma locale.
class ProjectText : public zbtest::TLocaleTest {};

ZB_INSTANTIATE_LOCALE_SUITE(ProjectText);

namespace {

// Flattens the points into one string, so a wrong count and a wrong value both show in a single
// comparison. The place marks carry no L flag, so arg() writes a decimal point under the
// decimal-comma locale too: (1.5, 2.5) is "1.5/2.5" in both runs.
QString PointsText(const std::vector<TPointF>& pts) {
  QStringList parts;
  for (const TPointF& p : pts) parts << QStringLiteral("%1/%2").arg(p.X).arg(p.Y);
  return parts.join(QLatin1Char(' '));
}

}  // namespace

// Two roundings follow one another: the value is cut to six significant digits, then written with
// the wanted decimals. So 1234.5678 becomes 1234.57 and then "1234.5700", and 1234567 becomes
// 1234570. A negative count acts as 0, infinity and NaN are written as zero, and a negative value
// that rounds to nothing loses its sign, so "-0.0000" must not appear.
TEST_P(ProjectText, FloatToFixedText) {
  struct Case { float value; int digits; const char* expected; };
  const Case cases[] = {
      {1, 4, "1.0000"},
      {-12.5f, 4, "-12.5000"},
      {0.00004f, 4, "0.0000"},
      {-0.00004f, 4, "0.0000"},
      {-0.5f, 4, "-0.5000"},
      {100, 4, "100.0000"},
      {1234.5678f, 4, "1234.5700"},   // six significant digits first
      {0.123456f, 4, "0.1235"},
      {0.03125f, 4, "0.0313"},        // an exact half goes away from zero
      {1234567.0f, 4, "1234570.0000"},
      {3.4e38f, 0, "340000000000000000000000000000000000000"},
      {2.5f, 0, "3"},
      {2.25f, 1, "2.3"},
      {7, -3, "7"},
      {std::numeric_limits<float>::infinity(), 4, "0.0000"},
      {std::nanf(""), 2, "0.00"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FloatToFixedText(c.value, c.digits), QLatin1String(c.expected)) << c.value << " " << c.digits;
  // Left out, the digit count is four. The UTF-8 form has to follow the same rules as the QString
  // one.
  EXPECT_EQ(FloatToFixedText(2.5f), QStringLiteral("2.5000"));
  EXPECT_EQ(FloatToFixedUtf8(-0.25f), QByteArray("-0.2500"));
}

// The short form rounds first and then drops trailing zeros of the fraction, and the point with
// them. Only the fraction is trimmed: 100 with two decimals stays "100" and 10 stays "10". The
// count is held between one and four, so 2.25 asked for with 0 gives "2.3", and -0.04 with one
// decimal rounds to a plain "0" without a sign.
TEST_P(ProjectText, FloatToTextAndPx) {
  struct Case { float value; int digits; const char* expected; };
  const Case cases[] = {
      {2.5f, 4, "2.5"},
      {3.0f, 4, "3"},
      {10.0f, 4, "10"},
      {0, 3, "0"},
      {2.5f, 0, "2.5"},     // a count of 0 is one decimal
      {2.25f, 0, "2.3"},
      {1.23456f, 9, "1.2346"},  // more than four is four
      {-0.04f, 1, "0"},
      {100, 2, "100"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FloatToText(c.value, c.digits), QLatin1String(c.expected)) << c.value << " " << c.digits;
    EXPECT_EQ(FloatToPxText(c.value, c.digits), QLatin1String(c.expected) + QStringLiteral("px"));
  }
  // The separator comes from the argument and not from the locale, which is why the same text is
  // expected in both runs.
  EXPECT_EQ(FloatToText(2.5f, 2, QLatin1Char(',')), QStringLiteral("2,5"));
}

TEST_P(ProjectText, BooleansAndFloatAttributes) {
  struct BoolCase { const char* text; int expected; };  // -1: the default
  const BoolCase bools[] = {
      {"true", 1}, {"Yes", 1}, {"1", 1}, {"T", 1}, {"false", 0}, {"no", 0}, {"0", 0}, {"F", 0},
      {"maybe", -1}, {"", -1}, {" true", -1},
  };
  for (const auto& c : bools) {
    // Each text is read under both defaults. An expected -1 passes the first check as true (-1 is
    // not 0) and the second as false (-1 is not 1), which is exactly the default coming back. A
    // recognised word gives the same answer both times.
    EXPECT_EQ(ParseBoolText(QLatin1String(c.text), true), c.expected != 0) << c.text;
    EXPECT_EQ(ParseBoolText(QLatin1String(c.text), false), c.expected == 1) << c.text;
    EXPECT_EQ(ParseBoolText(c.text, true), c.expected != 0) << c.text;
    EXPECT_EQ(ParseBoolText(c.text, false), c.expected == 1) << c.text;
  }
  // The first character decides as the text's lower case would: control characters and letters beyond
  // ASCII give the default.
  for (const char* text : {"\x11", "\x10", "\x14rue", "\xC3\x9F" "a", "\xE2\x84\xAA", "Y", "N"}) {
    // The QString overload is the yardstick for the byte overload here. A shortcut that lowers
    // case by setting bit 0x20 would turn 0x11 into '1' and 0x10 into '0' and so read control
    // characters as booleans. Trying both defaults shows whether the default really came through.
    for (bool def : {false, true})
      EXPECT_EQ(ParseBoolText(text, def), ParseBoolText(QString::fromUtf8(text), def)) << text;
  }
  // The cast picks the byte overload; a null pointer reads as the default, like an unknown word.
  EXPECT_TRUE(ParseBoolText(static_cast<const char*>(nullptr), true));
  EXPECT_EQ(BoolToText(true), QStringLiteral("true"));
  EXPECT_EQ(BoolToText(false), QStringLiteral("false"));

  struct FloatCase { const char* text; double expected; };
  const FloatCase floats[] = {
      {"1.5", 1.5}, {"1,5", 1.5}, {"-2.5e3", -2500}, {"1.23457E+006", 1234570}, {"", 9}, {"abc", 9}, {"12px", 9},
  };
  // The 9 is the fallback. Point and comma both serve as decimal separator, but the whole text
  // must be a number: "12px" gives 9 here, while the list parser further down takes 7 from "7px".
  for (const auto& c : floats) EXPECT_DOUBLE_EQ(ParseFloatText(QLatin1String(c.text), 9), c.expected) << c.text;
}

// Each source character is escaped once. The ampersands that escaping itself brings in must stay
// as they are, otherwise the less-than sign in the first case would come out with a doubled
// ampersand entity.
TEST_P(ProjectText, XmlEscape) {
  struct Case { const char* text; const char* expected; };
  const Case cases[] = {
      {"a<b & 'c'", "a&lt;b &amp; &apos;c&apos;"},
      {"\"x\" > y", "&quot;x&quot; &gt; y"},
      {"&amp;", "&amp;amp;"},  // text that looks like an entity is escaped as text
      {"", ""},
      {"plain ünïcode", "plain ünïcode"},
  };
  for (const auto& c : cases) EXPECT_EQ(XmlEscape(QString::fromUtf8(c.text)), QString::fromUtf8(c.expected)) << c.text;
}

// The groups lie end to end in one flat table: each first position is the previous first plus its
// count, as StrokeDash at 15 with 6 names puts FillType at 21. A name added to one group therefore
// moves the start of every group after it, and the rows below it here must change as well.
TEST(FormatNameTable, GroupsSitWhereStoredFilesExpectThem) {
  struct Case { TFormatNameGroup group; int first, count; const char* firstName; const char* lastName; };
  const Case cases[] = {
      {TFormatNameGroup::BackgroundMode, 0, 2, "fill", "tile"},
      {TFormatNameGroup::FrameAlign, 2, 9, "none", "spiralin"},
      {TFormatNameGroup::BackgroundAudioPlay, 11, 4, "start", "autoplayonly"},
      {TFormatNameGroup::StrokeDash, 15, 6, "solid", "custom"},
      {TFormatNameGroup::FillType, 21, 8, "none", "effectmagnify"},
      {TFormatNameGroup::LineStyle, 29, 5, "curved", "zigzag"},
      {TFormatNameGroup::LineCap, 34, 5, "none", "arrow"},
      {TFormatNameGroup::LineCapSize, 39, 4, "normal", "extralarge"},
      {TFormatNameGroup::AnimationScope, 43, 4, "framein", "click"},
      {TFormatNameGroup::AnimationKind, 47, 37, "show", "svgdraw"},
      {TFormatNameGroup::Interpolation, 84, 11, "linear", "bounce"},
      {TFormatNameGroup::FramePosition, 95, 3, "fit", "fill"},
      {TFormatNameGroup::TransitionType, 98, 4, "none", "strongzoomout"},
      {TFormatNameGroup::TextKind, 102, 7, "text", "slidenum"},
      {TFormatNameGroup::VerticalAlign, 109, 3, "top", "bottom"},
      {TFormatNameGroup::StepType, 112, 5, "stepdrop", "stepcustom"},
      {TFormatNameGroup::EffectKind, 117, 13, "contrast", "cartoon"},
      {TFormatNameGroup::EffectShape, 130, 4, "rectangle", "ellipse"},
      {TFormatNameGroup::XmlChars, 134, 5, "&", "'"},
      {TFormatNameGroup::XmlEntities, 139, 5, "&amp;", "&apos;"},
  };
  // Positions given to FormatName count from the start of the group, not of the table, so 0 and
  // count - 1 are the two ends. A range that is off by one shows up as a neighbouring group's
  // name.
  for (const auto& c : cases) {
    TFormatNameRange r = FormatNameRange(c.group);
    EXPECT_EQ(r.First, c.first) << c.firstName;
    EXPECT_EQ(r.Count, c.count) << c.firstName;
    EXPECT_EQ(FormatName(c.group, 0), QString::fromUtf8(c.firstName));
    EXPECT_EQ(FormatName(c.group, c.count - 1), QString::fromUtf8(c.lastName));
  }
  // Names that do not spell their value: stored files depend on these positions.
  EXPECT_EQ(FormatName(TFormatNameGroup::LineCapSize, 1), QStringLiteral("small"));  // the default size
  EXPECT_EQ(FormatName(TFormatNameGroup::AnimationKind, 23), QStringLiteral("cursordblclick"));
  EXPECT_EQ(FormatName(TFormatNameGroup::AnimationKind, 24), QStringLiteral("cursorrightclick"));
  // The table keeps the capital R, so this is the spelling that gets written; reading ignores
  // case.
  EXPECT_EQ(FormatName(TFormatNameGroup::EffectShape, 1), QStringLiteral("roundRect"));
  // A position outside the group, on either side, gives the group's first name instead of reaching
  // into a neighbouring group.
  EXPECT_EQ(FormatName(TFormatNameGroup::StrokeDash, 99), QStringLiteral("solid"));
  EXPECT_EQ(FormatName(TFormatNameGroup::StrokeDash, -1), QStringLiteral("solid"));
}

// The third argument is the highest position the caller accepts. "custom" is position 5 of
// StrokeDash, so with a limit of 4 it falls back to 0. A limit beyond the group does not widen the
// search either. Since 0 also stands for an unknown name, a caller cannot tell a bad word from the
// group's first name.
TEST(FormatNameTable, NameToIndexIgnoresCaseAndReadsUnknownAsFirst) {
  struct Case { const char* name; TFormatNameGroup group; int highest; Integer expected; };
  const Case cases[] = {
      {"Dash", TFormatNameGroup::StrokeDash, 5, 1},
      {"", TFormatNameGroup::LineCap, 4, 0},
      {"ROUNDRECT", TFormatNameGroup::EffectShape, 3, 1},
      {"small", TFormatNameGroup::LineCapSize, 3, 1},
      {"normal", TFormatNameGroup::LineCapSize, 3, 0},
      {"zigzag", TFormatNameGroup::LineStyle, 4, 4},
      {"zigzag", TFormatNameGroup::FrameAlign, 8, 2},  // the same name means its own group's value
      {"fill", TFormatNameGroup::FramePosition, 2, 2},
      {"svgdraw", TFormatNameGroup::AnimationKind, 36, 36},
      {"custom", TFormatNameGroup::StrokeDash, 4, 0},     // beyond the highest ordinal asked for
      {"color", TFormatNameGroup::LineCap, 99, 0},        // the search stays inside its group
      {"linear", TFormatNameGroup::AnimationKind, 1000, 0},
      {"unknown", TFormatNameGroup::TextKind, 6, 0},
      {"Das", TFormatNameGroup::StrokeDash, 5, 0},  // a name's start or a longer word is no match
      {"dashes", TFormatNameGroup::StrokeDash, 5, 0},
      {"D\xC1sh", TFormatNameGroup::StrokeDash, 5, 0},  // a letter beyond ASCII
  };
  for (const auto& c : cases)
    EXPECT_EQ(NameToIndex(QLatin1String(c.name), c.group, c.highest), c.expected) << c.name;
  // Without a limit the whole group is searched. The round trip also proves that the names within
  // a group are distinct: of two equal names, one would come back with the other's position.
  for (int g = 0; g <= int(TFormatNameGroup::EffectShape); ++g) {
    auto group = TFormatNameGroup(g);
    for (Integer k = 0; k < FormatNameRange(group).Count; ++k)
      EXPECT_EQ(NameToIndex(FormatName(group, k), group), k) << g << " " << k;
  }
  // NameToEnum turns the position straight into the enum value, so the enumerators have to stand
  // in the order of the table: "dot" is position 2 and becomes TDash::Dot. The enum may be shorter
  // than the group, as this one is with three of the six names.
  enum class TDash : uint8_t { Solid, Dash, Dot };
  EXPECT_EQ(NameToEnum<TDash>(QStringLiteral("dot"), TFormatNameGroup::StrokeDash), TDash::Dot);
  EXPECT_EQ(NameToEnum<TDash>("DOT", TFormatNameGroup::StrokeDash), TDash::Dot);
  EXPECT_EQ(FormatName(TFormatNameGroup::StrokeDash, TDash::Dash), QStringLiteral("dash"));
}

// Every name of every group is read back as its own value from the bytes a file holds, as written and
// in capitals: no two names of a group differ in letter case alone.
TEST(FormatNameTable, EveryNameOfEveryGroupReadsAsItself) {
  for (int g = 0; g <= int(TFormatNameGroup::XmlEntities); ++g) {
    const auto group = TFormatNameGroup(g);
    for (Integer k = 0; k < FormatNameRange(group).Count; ++k) {
      const QByteArray name = FormatName(group, k).toUtf8();
      EXPECT_EQ(NameToIndex(name.constData(), group), k) << g << " " << name.constData();
      // The loop takes in the XML entity group as well, so an entity in capitals has to be found
      // too.
      EXPECT_EQ(NameToIndex(name.toUpper().constData(), group), k) << g << " " << name.constData();
    }
  }
}

// Attribute values are compared as the UTF-8 bytes the document holds: every name of every group, in
// other letter cases, cut short, made longer and with letters beyond ASCII that fold to ASCII ones (the
// long s, the Kelvin sign) or do not, reads as its text would.
TEST(FormatNameTable, NamesReadFromBytesAsFromText) {
  // No expected positions are listed in this test; it only demands that bytes and text agree. What
  // the right answer is comes from the tables above, so a mistake made by both overloads alike
  // would have to be caught there.
  std::vector<QString> texts = {QString(), QStringLiteral(" dash"), QStringLiteral("da\u017Fh"),
                                QStringLiteral("\u212Aeep"), QStringLiteral("d\u00C1sh"), QStringLiteral("dash\u00E9")};
  for (int g = 0; g <= int(TFormatNameGroup::EffectShape); ++g) {
    auto group = TFormatNameGroup(g);
    for (Integer k = 0; k < FormatNameRange(group).Count; ++k) {
      const QString name = FormatName(group, k);
      // Each name adds five variants. For "dash" they are "dash", "DASH", "das", "dashs" and the
      // word with a long s. A name without s or k simply appears a second time in the last step,
      // which does no harm.
      texts.push_back(name);
      texts.push_back(name.toUpper());
      texts.push_back(name.left(name.size() - 1));
      texts.push_back(name + QStringLiteral("s"));
      texts.push_back(QString(name).replace(QLatin1Char('s'), QChar(0x017F)).replace(QLatin1Char('k'), QChar(0x212A)));
    }
  }
  for (const QString& text : texts) {
    const QByteArray utf8 = text.toUtf8();
    // A text is looked up in all the groups of the loop and not just in the one it came from,
    // because the same word can mean different positions in different groups or none at all.
    for (int g = 0; g <= int(TFormatNameGroup::EffectShape); ++g)
      EXPECT_EQ(NameToIndex(utf8.constData(), TFormatNameGroup(g)), NameToIndex(text, TFormatNameGroup(g)))
          << text.toStdString() << " in group " << g;
    for (const char* word : {"default", "none", "dash", "keep"})
      EXPECT_EQ(SameWordNoCase(utf8.constData(), word), SameWordNoCase(text, word)) << text.toStdString() << " " << word;
  }
  // A null pointer counts as an unknown name, position 0, and equals no word.
  EXPECT_EQ(NameToIndex(static_cast<const char*>(nullptr), TFormatNameGroup::StrokeDash), 0);
  EXPECT_FALSE(SameWordNoCase(static_cast<const char*>(nullptr), "none"));
}

// The first separator met outside parentheses becomes the only one for the rest of the text: in "1
// 2,3" the blank wins and "2,3" stays whole. Separators inside parentheses are skipped, so
// "point(1.5,2.5);point(3,4)" splits at the semicolon. A closing parenthesis without an opening
// one ends the list. Blanks after a separator are dropped and a trailing separator adds no item,
// but a leading or doubled one leaves an empty item.
TEST_P(ProjectText, SplitValueList) {
  struct Case { const char* text; QStringList items; };
  const Case cases[] = {
      {"1,2 3", {"1", "2 3"}},
      {"1 2,3", {"1", "2,3"}},
      {"1, 2, 3, 4)", {"1", "2", "3", "4"}},
      {"point(1.5,2.5);point(3,4)", {"point(1.5,2.5)", "point(3,4)"}},
      {",1,2", {"", "1", "2"}},
      {" 1 2", {"", "1", "2"}},
      {"1\t2\t", {"1", "2"}},
      {"a;b) ignored;c", {"a", "b"}},
      {"(1,2) (3,4)", {"(1,2)", "(3,4)"}},
      {"", {}},
      {"  ", {""}},  // a leading separator splits off an empty item
      {"1;;2", {"1", "", "2"}},
      {"((1)", {"((1)"}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitValueList(QLatin1String(c.text)), c.items) << c.text;
}

// The text is split by the rules above and each item is then read loosely: characters that do not
// belong to a number are passed over. "1.5, 2,5 3" splits at commas into "1.5", "2" and "5 3",
// giving 1.5, 2 and 53, so a list cannot hold decimal commas. An item without digits counts as 0
// and keeps its place.
TEST_P(ProjectText, ParseFloatList) {
  struct Case { const char* text; std::vector<Single> values; };
  const Case cases[] = {
      {"1.5, 2,5 3", {1.5f, 2, 53}},  // "," fixes the separator; "5 3" is one item, loosely 53
      {"4 5.25 -6", {4, 5.25f, -6}},
      {"x;7px", {0, 7}},
      {"", {}},
  };
  for (const auto& c : cases) {
    std::vector<Single> got = ParseFloatList(QLatin1String(c.text));
    // This has to stop the test on a mismatch, since the loop below uses one index for both
    // vectors.
    ASSERT_EQ(got.size(), c.values.size()) << c.text;
    for (size_t i = 0; i < got.size(); ++i) EXPECT_FLOAT_EQ(got[i], c.values[i]) << c.text;
  }
}

// The word "point" and its parentheses are optional and may be in any case. Text after the closing
// parenthesis is ignored, and a coordinate that is missing or unreadable is 0, so "9" gives (9,
// 0).
TEST_P(ProjectText, ParsePointTextAndList) {
  struct Case { const char* text; TPointF expected; };
  const Case cases[] = {
      {"point(1.5,2.5)", {1.5f, 2.5f}},
      {"POINT(-3, 4px)", {-3, 4}},
      {"7,8", {7, 8}},
      {"point(1,2) tail", {1, 2}},
      {"9", {9, 0}},
      {"point(5)", {5, 0}},
      {"", {0, 0}},
      {"garbage", {0, 0}},
  };
  for (const auto& c : cases) EXPECT_EQ(ParsePointText(QLatin1String(c.text)), c.expected) << c.text;

  struct ListCase { const char* text; const char* points; };
  const ListCase lists[] = {
      {"point(1.5,2.5);point(3,4)", "1.5/2.5 3/4"},
      {"1,2 3,4", "1/0 23/0 4/0"},  // "," came first: three broken items
      {"", ""},
  };
  // The list is split before any item is read as a point. "1,2 3,4" falls apart at the commas into
  // "1", "2 3" and "4", and the middle one reads as 23. Pairs need their parentheses to stay
  // together.
  for (const auto& c : lists)
    EXPECT_EQ(PointsText(ParsePointList(QLatin1String(c.text))), QLatin1String(c.points)) << c.text;
}

// Unlike a point, a rectangle needs its "rect(" prefix: bare numbers give all zeros. Missing
// values are 0, a fifth one is ignored, and an unreadable one becomes 0 without shifting those
// after it. The integer form does not truncate fractions: 1.5 and -2.5 both read as 0.
TEST_P(ProjectText, ParseRectText) {
  struct Case { const char* text; TRectF expected; TRect expectedInt; };
  const Case cases[] = {
      {"rect(1, 2, 3, 4)", {1, 2, 3, 4}, {1, 2, 3, 4}},
      {"rect(1,2)", {1, 2, 0, 0}, {1, 2, 0, 0}},
      {"1,2,3,4", {0, 0, 0, 0}, {0, 0, 0, 0}},
      {"RECT(1.5,-2.5,3,4,5)", {1.5f, -2.5f, 3, 4}, {0, 0, 3, 4}},
      {"rect()", {0, 0, 0, 0}, {0, 0, 0, 0}},
      {"rect(-10,20,x,40)", {-10, 20, 0, 40}, {-10, 20, 0, 40}},
      {"", {0, 0, 0, 0}, {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseRectText(QLatin1String(c.text)), c.expected) << c.text;
    EXPECT_EQ(ParseRectTextInt(QLatin1String(c.text)), c.expectedInt) << c.text;
  }
}

// Commas inside the parentheses and semicolons between the points are what let the splitter take a
// written list apart again.
TEST_P(ProjectText, WrittenFormsReadBack) {
  std::vector<TPointF> pts = {{1, 2}, {-3.5f, 4.25f}};
  EXPECT_EQ(PointToText(pts[0]), QStringLiteral("point(1.0000,2.0000)"));
  EXPECT_EQ(PointListToText(pts), QStringLiteral("point(1.0000,2.0000);point(-3.5000,4.2500)"));
  EXPECT_EQ(PointsText(ParsePointList(PointListToText(pts))), QStringLiteral("1/2 -3.5/4.25"));
  // 1234567 is chosen to show that the round trip is exact only up to six significant digits: it
  // is written, and so read back, as 1234570.
  TRectF r(0.5f, -1, 1234567, 4);
  EXPECT_EQ(RectToText(r), QStringLiteral("rect(0.5000,-1.0000,1234570.0000,4.0000)"));
  EXPECT_EQ(ParseRectText(RectToText(r)), TRectF(0.5f, -1, 1234570, 4));
  // An integer rectangle is written without decimals, which suits the integer reader, as that one
  // reads 1.5 as 0.
  EXPECT_EQ(RectToText(TRect(-1, 2, 300, 40)), QStringLiteral("rect(-1,2,300,40)"));
  EXPECT_EQ(ParseRectTextInt(RectToText(TRect(-1, 2, 300, 40))), TRect(-1, 2, 300, 40));
}

// The base names a file and its folder is what counts. Dots and doubled slashes are resolved in
// the text alone, so folders that do not exist work too. Absolute names are only tidied. A name
// that begins with a percent variable and holds a backslash comes back untouched, and an empty
// name stays empty.
TEST(ResolveRelativePath, JoinsAgainstTheBaseFolderWithoutChangingTheCurrentFolder) {
  const QString cwd = QDir::currentPath();
  struct Case { const char* base; const char* name; const char* expected; };
  const Case cases[] = {
      {"/docs/projects/a.zorbx", "pic.png", "/docs/projects/pic.png"},
      {"/docs/projects/a.zorbx", "../img/pic.png", "/docs/img/pic.png"},
      {"/docs/projects/a.zorbx", "./sub//x.svg", "/docs/projects/sub/x.svg"},
      {"/docs/projects/a.zorbx", "/abs/x.png", "/abs/x.png"},
      {"/docs/projects/a.zorbx", "/abs/../y.png", "/y.png"},
      {"/docs/projects/a.zorbx", "%APPDATA%\\x.png", "%APPDATA%\\x.png"},
      {"/docs/projects/a.zorbx", "<%IMAGES%>\\x.png", "<%IMAGES%>\\x.png"},
      {"/docs/projects/a.zorbx", "%plain.png", "/docs/projects/%plain.png"},  // no backslash: a file name
      {"/docs/projects/a.zorbx", "", ""},
      {"/no/such/folder/b.svg", "c.png", "/no/such/folder/c.png"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ResolveRelativePath(QLatin1String(c.base), QString::fromUtf8(c.name)), QLatin1String(c.expected))
        << c.name;
  // A relative base starts at the current folder, and an empty base means that folder itself.
  EXPECT_EQ(ResolveRelativePath(QStringLiteral("rel/base.zorbx"), QStringLiteral("x.png")), cwd + "/rel/x.png");
  EXPECT_EQ(ResolveRelativePath(QString(), QStringLiteral("x.png")), cwd + "/x.png");
  // The current folder belongs to the whole process, so changing it during the call could disturb
  // other code that uses relative paths.
  EXPECT_EQ(QDir::currentPath(), cwd);
}

// Everything up to the last slash, backslash or drive colon is cut off and control characters are
// dropped. What then consists only of dots and blanks becomes empty, so callers must be ready for
// an empty result. Leading dots before other characters stay, as in "..hidden".
TEST(SafeFileNamePart, KeepsOnlyTheFileName) {
  struct Case {
    const char* name;
    const char* expected;
  };
  // The literal with \x1F is split in two because a hex escape takes in all hex digits that
  // follow, and the b of "b.png" would be one of them.
  const Case cases[] = {
      {"photo.png", "photo.png"},     {"a b (2).jpg", "a b (2).jpg"}, {"../../etc/passwd", "passwd"},
      {"C:\\Users\\x\\y.png", "y.png"}, {"C:y.png", "y.png"},          {"/abs/z.svg", "z.svg"},
      {"dir/", ""},                   {"..", ""},                     {"images/..", ""},
      {". .", ""},                    {"...", ""},                    {"a\x01\x1F" "b.png", "ab.png"},
      {"..hidden", "..hidden"},       {"", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SafeFileNamePart(QString::fromLatin1(c.name)), QString::fromLatin1(c.expected)) << c.name;
}

// Markup characters become entities and each line break one break tag, whichever of CR LF, LF or
// CR ends the line. Two breaks in a row give two tags, so blank lines survive.
TEST(PlainTextToHTML, EscapesMarkupAndTurnsEachLineBreakIntoOne) {
  struct Case { const char* text; const char* expected; };
  const Case cases[] = {
      {"a<b>&\"c", "a&lt;b&gt;&amp;&quot;c"},
      {"one\r\ntwo\nthree\rfour", "one<br/>two<br/>three<br/>four"},  // CR LF is one break, not two
      {"\r\n\r\n", "<br/><br/>"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(PlainTextToHTML(QString::fromUtf8(c.text)), QString::fromUtf8(c.expected)) << c.text;
}
