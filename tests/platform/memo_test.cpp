/*
 * Drives a TMemo directly through its key, mouse and clipboard calls and checks the text,
 * selection and caret that result. The fixture gives each test the same size and font, so the
 * geometry checks can compare with known numbers such as the width of 200. It also puts an
 * in-memory clipboard in place of the installed one for as long as it lives, so cut and paste do
 * not touch the user's clipboard.
 */
#include "platform/memo.h"

#include "platform/clipboard.h"
#include "platform/virtual_keys.h"

#include <gtest/gtest.h>

#include <memory>

#include "html_test_print.h"

namespace {

struct TMemoFixture {
  TMemo memo;
  // The service that was installed before; the destructor puts it back for whatever runs next.
  std::unique_ptr<IClipboardService> oldClipboard;
  int changes = 0;

  TMemoFixture() {
    oldClipboard = InstallClipboardService(std::make_unique<TMemoryClipboardService>());
    memo.SetSize(200, 100);
    memo.Font().SetFamily(QStringLiteral("DejaVu Sans"));
    memo.Font().SetSize(16);
    // The handler captures this, so a fixture must stay where it was built.
    memo.OnChangeTracking = [this](TMemo*) { ++changes; };
  }
  ~TMemoFixture() { InstallClipboardService(std::move(oldClipboard)); }

  // Key and character are passed on as local copies, because KeyDown reports a key it has used by
  // setting it to 0. Type sends key 0 with the letter in ch.
  void Key(Word key, TShiftState shift = {}, QChar ch = {}) {
    QChar c = ch;
    memo.KeyDown(key, c, shift);
    EXPECT_EQ(key, 0) << "the memo takes the key";
  }
  void Type(const QString& text) {
    for (QChar c : text) Key(0, {}, c);
  }
};

}  // namespace

TEST(Memo, TypingBackspaceDeleteAndEnter) {
  TMemoFixture f;
  f.Type(QStringLiteral("Helo"));
  // The caret now stands between "Hel" and "o", so the next letter makes "Hello".
  f.Key(vk::Left);
  f.Type(QStringLiteral("l"));
  f.Key(vk::End);
  f.Key(vk::Return);
  f.Type(QStringLiteral("worldx"));
  // Back takes the x, Home goes to the start of the second line only, and Delete takes the w,
  // which leaves "orld".
  f.Key(vk::Back);
  f.Key(vk::Home);
  f.Key(vk::Delete);
  EXPECT_EQ(f.memo.Text(), QStringLiteral("Hello\norld"));
  EXPECT_EQ(f.memo.Lines(), QStringList({QStringLiteral("Hello"), QStringLiteral("orld")}));
  // 4 letters, 1 letter, Return, 6 letters, Back and Delete make 14; Left, End and Home move the
  // caret and count nothing.
  EXPECT_EQ(f.changes, 14);  // every key that changed the text, as it happened
}

TEST(Memo, SelectAllCutAndPaste) {
  TMemoFixture f;
  f.memo.SetText(QStringLiteral("Hello world"));
  f.Key('A', TShiftState::ssCtrl);
  EXPECT_EQ(f.memo.SelLength(), 11);
  EXPECT_EQ(f.memo.SelectedText(), QStringLiteral("Hello world"));
  // Shift+keys select: "ello" from the second character.
  f.memo.SetCaretPosition(1);
  for (int i = 0; i < 4; ++i) f.Key(vk::Right, TShiftState::ssShift);
  f.Key('X', TShiftState::ssCtrl);
  EXPECT_EQ(f.memo.Text(), QStringLiteral("H world"));
  EXPECT_EQ(ClipboardService()->Text(), QStringLiteral("ello"));
  f.Key(vk::End);
  // Each of the three kinds of line break counts as one break, CR LF included, so the paste brings
  // four pieces and the first joins "H world".
  ClipboardService()->SetText(QStringLiteral("one\r\ntwo\rthree\nfour"));
  f.Key('V', TShiftState::ssCtrl);
  EXPECT_EQ(f.memo.Lines(), QStringList({QStringLiteral("H worldone"), QStringLiteral("two"), QStringLiteral("three"),
                                         QStringLiteral("four")}));
  // The clipboard still holds three breaks, so a paste that got through would make seven lines.
  f.memo.SetReadOnly(true);
  f.memo.PasteFromClipboard();
  f.memo.InsertText(QStringLiteral("x"));
  EXPECT_EQ(f.memo.Lines().size(), 4);
}

TEST(Memo, TheContentHeightGrowsWithTheLines) {
  TMemoFixture f;
  f.memo.SetText(QStringLiteral("one"));
  const Single one = f.memo.ContentBounds().Height();
  f.memo.SetText(QStringLiteral("one\ntwo"));
  const Single two = f.memo.ContentBounds().Height();
  f.memo.SetText(QStringLiteral("one\ntwo\nthree"));
  const Single three = f.memo.ContentBounds().Height();
  EXPECT_GT(one, 12);
  EXPECT_NEAR(two, 2 * one, 1);
  EXPECT_NEAR(three, 3 * one, 1.5);
  // Word wrap breaks a long line at the width.
  f.memo.SetText(QStringLiteral("a long line of words that cannot fit into two hundred units"));
  // More than one and a half lines means at least a second one; without wrapping the same text is
  // one line again.
  EXPECT_GT(f.memo.ContentBounds().Height(), one * 1.5);
  f.memo.SetWordWrap(false);
  EXPECT_NEAR(f.memo.ContentBounds().Height(), one, 0.5);
}

TEST(Memo, RightAlignmentPutsTheLinesAgainstTheRightEdge) {
  TMemoFixture f;
  f.memo.SetText(QStringLiteral("abc\nlonger line"));
  f.memo.SetCaretPosition(3);  // the end of "abc"
  EXPECT_LT(f.memo.CaretRect().Left, 40);
  f.memo.SetTextAlign(TTextAlign::Trailing);
  EXPECT_NEAR(f.memo.CaretRect().Left, 200, 2);
  f.memo.SetCaretPosition(0);
  // The start of "abc" lies only three letters left of the edge at 200.
  EXPECT_GT(f.memo.CaretRect().Left, 150);
  // A click at the far right of the first line lands at its end.
  EXPECT_EQ(f.memo.PositionAt(TPointF(199, 5)), 3);
}

TEST(Memo, TheMouseSetsTheCaretAndDragsASelection) {
  TMemoFixture f;
  f.memo.SetText(QStringLiteral("Hello world"));
  // The middle of the first line, so that the clicks do not depend on the font's exact height.
  const Single y = (f.memo.CaretRect().Top + f.memo.CaretRect().Bottom) / 2;
  f.memo.MouseDown(TMouseButton::mbLeft, TShiftState::ssLeft, 0, y);
  EXPECT_EQ(f.memo.CaretPosition(), 0);
  f.memo.MouseMove(TShiftState::ssLeft, 400, y);  // past the end: the end of the line
  f.memo.MouseUp(TMouseButton::mbLeft, TShiftState(), 400, y);
  EXPECT_EQ(f.memo.SelectedText(), QStringLiteral("Hello world"));
  // ssDouble marks a double click; it selects the word under x = 5 without the space after it.
  f.memo.MouseDown(TMouseButton::mbLeft, TShiftState::ssLeft | TShiftState::ssDouble, 5, y);
  EXPECT_EQ(f.memo.SelectedText(), QStringLiteral("Hello"));
}
