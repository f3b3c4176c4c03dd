/*
 * Checks the reader that turns a text of key lines and a sheet section into a style name, a
 * palette and a style sheet, or into no value when the text is bad, and that a missing resource
 * leaves the application's look alone.
 */
#include "editor/shell/app_style.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QStyle>

namespace {

const char kGood[] =
    "; a comment\n"
    "Style=Fusion\n"
    "Window=#202020\n"
    "Disabled.Text=#7A7A7A\n"
    "\n"
    "[Sheet]\n"
    "QToolTip { color: #F0F0F0; }\n";

TEST(AppStyle, Should_ReadStylePaletteGroupsAndSheet) {
  const auto style = ReadAppStyle(QByteArray(kGood));
  ASSERT_TRUE(style.has_value());
  EXPECT_EQ(style->BaseStyle, QStringLiteral("Fusion"));
  // Window was given without a group and so has to reach these three, while Disabled.Text names
  // one group.
  for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
    EXPECT_EQ(style->Palette.color(group, QPalette::Window), QColor(0x20, 0x20, 0x20));
  EXPECT_EQ(style->Palette.color(QPalette::Disabled, QPalette::Text), QColor(0x7A, 0x7A, 0x7A));
  EXPECT_EQ(style->StyleSheet, QStringLiteral("QToolTip { color: #F0F0F0; }"));
}

TEST(AppStyle, Should_RefuseTextsThatGiveNoStyle) {
  // One bad line refuses the whole text, even after a good Style line.
  const char* const cases[] = {
      "",                                    // nothing
      "Window=#202020\n",                    // no widget style
      "Style=NoSuchStyle\n",                 // a style the toolkit does not have
      "Style=Fusion\nWindowish=#202020\n",   // an unknown role
      "Style=Fusion\nWindow=#20202G\n",      // a colour that does not read
      "Style=Fusion\nSometimes.Text=#000\n", // an unknown group
      "Style=Fusion\njust words\n",          // no key
  };
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(ReadAppStyle(QByteArray(text)).has_value());
  }
}

TEST(AppStyle, MissingResource_Should_LeaveTheCurrentStyle) {
  // Palette and style belong to the application, so they are noted before the call to compare
  // afterwards.
  const QColor before = QApplication::palette().color(QPalette::Window);
  const QString styleBefore = QApplication::style()->name();
  EXPECT_FALSE(ApplyStyleResource(QStringLiteral("NO_SUCH_LOOK")));
  EXPECT_EQ(QApplication::palette().color(QPalette::Window), before);
  EXPECT_EQ(QApplication::style()->name(), styleBefore);
}

}  // namespace
