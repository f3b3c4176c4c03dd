// The number box: lenient reading, the prompt, the range, spins, per-keystroke and committed changes,
// refused characters; driven with complete key and mouse events.
#include "editor/dialogs/value_box.h"

#include "support/host/widget_driver.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QToolButton>

namespace {

using zbtest::TWidgetDriver;

// Drives a number box by key presses and clicks and compares its number, its text and the count of
// its two change events. TBox hooks both events to counters and puts the focus in the edit, so
// typed keys land there. Tables of cases build a new box per row, because the counters and the
// last valid number would otherwise carry over.
struct TBox {
  TValueBox box;
  TWidgetDriver driver;
  int tracking = 0, changes = 0;
  TBox() {
    box.resize(90, 22);
    box.OnChangeTracking = [this](TValueBox*) { ++tracking; };
    box.OnChange = [this](TValueBox*) { ++changes; };
    TWidgetDriver::Focus(box.Edit());
  }
  void TypeAndCommit(const QString& text) {
    // With everything selected, the typed text replaces the old number; Return then commits it.
    box.Edit()->selectAll();
    driver.Type(text);
    driver.Key(Qt::Key_Return);
  }
};

TEST(ValueBox, TypedText_IsReadLeniently_AndRejectedTextKeepsTheLastNumber) {
  struct Case {
    const char* typed;
    int decimals;
    double expected;
    const char* shown;
  };
  const Case cases[] = {
      {"13,5", 1, 13.5, "13.5"}, {"13.5", 1, 13.5, "13.5"}, {"12px", 0, 12, "12"},
      {"13.5", 0, 14, "14"},     {"abc", 1, 7, "7"},        {"-", 0, 7, "7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    TBox b;
    b.box.SetDecimals(c.decimals);
    // The 7 is what must come back when the text holds no number, as with "abc" or a lone "-".
    b.box.SetValue(7);
    b.TypeAndCommit(QString::fromUtf8(c.typed));
    ASSERT_TRUE(b.box.Value().has_value());
    EXPECT_DOUBLE_EQ(*b.box.Value(), c.expected);
    EXPECT_DOUBLE_EQ(b.box.Tag(), c.expected);
    EXPECT_EQ(b.box.Text(), QString::fromUtf8(c.shown));
  }
}

TEST(ValueBox, EmptyBox_ShowsItsPrompt_AndHasNoValue) {
  TBox b;
  b.box.SetPrompt(QStringLiteral("(Mixed)"));
  b.box.SetValue(3);
  b.box.Clear();
  EXPECT_TRUE(b.box.IsEmpty());
  EXPECT_EQ(b.box.Edit()->placeholderText(), QStringLiteral("(Mixed)"));
  EXPECT_TRUE(b.box.Text().isEmpty());
  EXPECT_DOUBLE_EQ(b.box.Tag(), 3);  // the last valid number stays
}

TEST(ValueBox, SpinButtons_StepWithinTheRange_OrReportToTheOwner) {
  struct Case {
    double start, step, min, max;
    int clicksUp, clicksDown;
    double expected;
  };
  const Case cases[] = {
      {5, 1, 0, 10, 2, 0, 7}, {9, 1, 0, 10, 3, 0, 10}, {1, 0.5, 0, 10, 0, 4, 0}, {2, 5, 0, 100, 1, 1, 2},
  };
  // In the second row three clicks take 9 to 10 and then stay there; in the third, 1 falls to 0.5
  // and 0 and stops.
  for (const Case& c : cases) {
    TBox b;
    b.box.SetDecimals(1);
    b.box.SetRange(c.min, c.max);
    b.box.SetStep(c.step);
    b.box.SetValue(c.start);
    for (int i = 0; i < c.clicksUp; ++i) b.driver.Click(b.box.SpinUp());
    for (int i = 0; i < c.clicksDown; ++i) b.driver.Click(b.box.SpinDown());
    EXPECT_DOUBLE_EQ(*b.box.Value(), c.expected) << c.start << " step " << c.step;
    // A click that meets the end of the range still counts as a change.
    EXPECT_EQ(b.changes, c.clicksUp + c.clicksDown);
  }
  // An owner's rule replaces the default.
  TBox b;
  b.box.SetValue(4);
  std::vector<int> asked;
  // With this handler set, the box only passes on the direction, 1 or -1, and leaves its number at
  // 4.
  b.box.OnSpin = [&](TValueBox*, int direction) { asked.push_back(direction); };
  b.driver.Click(b.box.SpinUp());
  b.driver.Click(b.box.SpinDown());
  EXPECT_EQ(asked, (std::vector<int>{1, -1}));
  EXPECT_DOUBLE_EQ(*b.box.Value(), 4);
}

TEST(ValueBox, EveryKeystrokeIsTracked_OnlyTheCommitChanges) {
  TBox b;
  b.box.SetValue(1);
  b.box.Edit()->selectAll();
  b.driver.Type(QStringLiteral("250"));
  EXPECT_EQ(b.tracking, 3);
  EXPECT_EQ(b.changes, 0);
  b.driver.Key(Qt::Key_Return);
  EXPECT_EQ(b.changes, 1);
  EXPECT_DOUBLE_EQ(*b.box.Value(), 250);
  // A value set by the program reports nothing.
  b.box.SetValue(9);
  EXPECT_EQ(b.tracking, 3);
  EXPECT_EQ(b.changes, 1);
}

TEST(ValueBox, RefusedCharacters_NeverAppear_TypedOrPasted) {
  TBox b;
  b.box.SetAcceptedChars(QStringLiteral("0123456789"));
  b.box.Clear();
  b.driver.Type(QStringLiteral("1a2-b3"));
  EXPECT_EQ(b.box.Text(), QStringLiteral("123"));
  // Typed characters are judged one by one, but an inserted text as a whole: the x keeps the 9 out
  // too.
  b.box.Edit()->insert(QStringLiteral("x9"));
  EXPECT_EQ(b.box.Text(), QStringLiteral("123"));
}

}  // namespace
