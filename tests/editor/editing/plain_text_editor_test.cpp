// The plain-text editor: what the memo opens with, how it is framed, and what Apply stores.
#include "editor/editing/plain_text_editor.h"

#include "editing_test_support.h"
#include "editor/editing/button_image.h"
#include "engine/model/curved_text.h"
#include "platform/svg/svg_image.h"
#include "engine/model/text_shape.h"
#include "platform/html/html_panel.h"
#include "platform/layout.h"
#include "platform/selection.h"
#include "platform/virtual_keys.h"

#include <gtest/gtest.h>

namespace {

using zbtest::StateOf;
using zbtest::TEditing;

struct TPlain : TEditing {
  TLayout Host;
  TVEKText* Text = nullptr;
  explicit TPlain(const QString& text, Integer align = -1) {
    Host.SetSize(600, 400);
    Canvas->SetParent(&Host);
    Selection->SetParent(&Host);
    Text = Make<TVEKText>("T", nullptr, TRectF(50, 50, 350, 150));
    Text->SetIsHTML(false);
    TVEKTextFormat f;
    f.Align = align;
    f.FontSize = 20;
    Text->SetPlainTextFormat(f);
    Text->SetPlainText(text);
    Text->SetHTML(Text->HTML());
    Select({Text});
  }
  // Host is destroyed before the base's Selection and Canvas, so both are detached here. The edit
  // is cancelled and the released editor flushed while the whole tree still stands.
  ~TPlain() {
    Selection->EndEdit(false);
    TComponent::FlushReleased();
    Selection->SetParent(nullptr);
    Canvas->SetParent(nullptr);
  }
  // Gives null when no editor opened or when it is of another class, which is why the tests assert
  // on the result before using it.
  TVEKPlainTextEditor* Open() {
    Selection->StartEdit(0, 0, TVEKSelection::TEditMode::Default);
    return dynamic_cast<TVEKPlainTextEditor*>(Selection->Editor());
  }
};

TEST(PlainTextEditor, OpensWithTheTextTrimmedAndAllSelected_OverTheShape) {
  TPlain p(QStringLiteral("  hello world  "));
  TVEKPlainTextEditor* editor = p.Open();
  ASSERT_NE(editor, nullptr);
  EXPECT_FALSE(p.Selection->IsEditingHTML());
  EXPECT_EQ(editor->Editor()->Text(), QStringLiteral("hello world"));
  // The two spaces on either side are gone: of 15 characters 11 remain, and all of them are
  // selected, so typing replaces the old text.
  EXPECT_EQ(editor->Editor()->SelLength(), 11);
  EXPECT_FALSE(editor->AnyChanges());
  // The shape's own text panel is hidden while the memo stands in for it, and even a cancel has to
  // bring it back, as the last check shows.
  EXPECT_FALSE(p.Text->HtPanel()->Visible());
  EXPECT_FLOAT_EQ(editor->Editor()->Font().Size(), 20);
  // The frame lies inside the shape and the buttons beside its top right corner.
  const TRectF frame = editor->Sizer()->BoundsRect();
  EXPECT_GE(frame.Left, 0);
  EXPECT_LE(frame.Right, editor->Width() + 0.01f);
  // Here the buttons follow the frame around the memo, not the editor's full width as in the base
  // editor.
  EXPECT_EQ(editor->ApplyButton()->Position(), TPointF(frame.Right, frame.Top));
  p.Selection->EndEdit(false);
  EXPECT_TRUE(p.Text->HtPanel()->Visible());
}

// A curved text shows its words along its curve only: after an edit, applied or cancelled, its straight
// panel stays hidden and the picture along the curve shows again.
TEST(PlainTextEditor, ACurvedTextKeepsItsStraightTextHiddenAfterAnEdit) {
  // Both ways of closing are tried, as either could wrongly show the straight panel when restoring
  // the shape.
  for (const bool accept : {true, false}) {
    SCOPED_TRACE(accept);
    TEditing e;
    TLayout host;
    host.SetSize(600, 400);
    e.Canvas->SetParent(&host);
    e.Selection->SetParent(&host);
    auto* curved = e.Make<TVEKCurvedText>("C", nullptr, TRectF(50, 50, 350, 150));
    curved->SetIsHTML(false);
    curved->SetPlainText(QStringLiteral("along"));
    ASSERT_FALSE(curved->HtPanel()->Visible());
    e.Select({curved});
    e.Selection->StartEdit(0, 0, TVEKSelection::TEditMode::Default);
    auto* editor = dynamic_cast<TVEKPlainTextEditor*>(e.Selection->Editor());
    ASSERT_NE(editor, nullptr);
    editor->Editor()->InsertText(QStringLiteral("curved words"));
    e.Selection->EndEdit(accept);
    EXPECT_FALSE(curved->HtPanel()->Visible());
    EXPECT_TRUE(curved->SVGImage()->Visible());
    // The host was declared after the fixture and so dies first; the editor has to be freed, and
    // the selection and canvas detached, before this scope ends.
    TComponent::FlushReleased();
    e.Selection->SetParent(nullptr);
    e.Canvas->SetParent(nullptr);
  }
}

TEST(PlainTextEditor, AlignmentOfTheMemo) {
  struct Case {
    Integer align;
    TTextAlign shown;
  };
  // Alignment 3 has no memo setting of its own here and shows as Leading, just like 0.
  for (const Case c : {Case{2, TTextAlign::Trailing}, Case{1, TTextAlign::Center}, Case{0, TTextAlign::Leading},
                       Case{3, TTextAlign::Leading}}) {
    SCOPED_TRACE(c.align);
    TPlain p(QStringLiteral("abc"), c.align);
    TVEKPlainTextEditor* editor = p.Open();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->Editor()->TextAlign(), c.shown);
  }
}

TEST(PlainTextEditor, SeveralLinesAreStoredAsOne_InOneUndoStep) {
  TPlain p(QStringLiteral("old"));
  const QByteArray before = StateOf(p.Text);
  TVEKPlainTextEditor* editor = p.Open();
  ASSERT_NE(editor, nullptr);
  // Replaces "old" completely, because opening selected the whole text. On Apply each line break
  // becomes one space.
  editor->Editor()->InsertText(QStringLiteral("first\nsecond\nthird"));
  EXPECT_TRUE(editor->AnyChanges());
  p.Selection->EndEdit(true);
  EXPECT_EQ(p.Text->GetPlainText(0), QStringLiteral("first second third"));
  const QByteArray after = StateOf(p.Text);
  p.Stack().Undo();
  // A single Undo has emptied the history, which proves that the edit was stored as one step.
  EXPECT_FALSE(p.Stack().CanUndo());
  // The shape is looked up by name again, so the check doesn't rely on undo keeping the same
  // object alive.
  EXPECT_EQ(StateOf(p.Find("T")), before);
  p.Stack().Redo();
  EXPECT_EQ(StateOf(p.Find("T")), after);
}

TEST(PlainTextEditor, OpeningAndApplyingWithoutTyping_KeepsTheText) {
  TPlain p(QStringLiteral("two words"));
  TVEKPlainTextEditor* editor = p.Open();
  ASSERT_NE(editor, nullptr);
  // Marks the edit as changed; otherwise closing would cancel and the storing of untouched text
  // would not be tested.
  editor->Changed(editor);  // e.g. the frame was moved
  p.Selection->EndEdit(true);
  EXPECT_EQ(p.Text->GetPlainText(0), QStringLiteral("two words"));
  EXPECT_EQ(p.Text->GetPlainTextRaw(0, true), QStringLiteral("two words"));
}

TEST(PlainTextEditor, EscapeClosesWithoutApplying_UndoAndRedoDoNothing) {
  TPlain p(QStringLiteral("keep"));
  const QByteArray before = StateOf(p.Text);
  TVEKPlainTextEditor* editor = p.Open();
  ASSERT_NE(editor, nullptr);
  editor->Editor()->InsertText(QStringLiteral("gone"));
  // The memo must still read "gone" after both commands: neither reaches back to the text it
  // opened with.
  editor->Command(TVEKEditorCommand::editUndo, 0);
  editor->Command(TVEKEditorCommand::editRedo, 0);
  EXPECT_EQ(editor->Editor()->Text(), QStringLiteral("gone"));
  Word key = vk::Escape;
  QChar ch;
  editor->Editor()->KeyDown(key, ch, {});
  // The key is passed by reference and set to 0 once handled, so nobody else acts on it. From here
  // on the editor is closed and its pointer must not be used.
  EXPECT_EQ(key, 0);
  EXPECT_EQ(p.Selection->Editor(), nullptr);
  EXPECT_EQ(StateOf(p.Text), before);
}

TEST(PlainTextEditor, RightClickAsksForTheTextMenu) {
  TPlain p(QStringLiteral("abc"));
  TVEKPlainTextEditor* editor = p.Open();
  ASSERT_NE(editor, nullptr);
  // Opening may have logged events of its own; clearing them leaves only what the clicks cause.
  p.Log.Events.clear();
  editor->Editor()->MouseUp(TMouseButton::mbLeft, {}, 4, 4);
  EXPECT_TRUE(p.Log.Actions().isEmpty());
  editor->Editor()->MouseUp(TMouseButton::mbRight, {}, 4, 4);
  const TPointF at = editor->Editor()->LocalToAbsolute(TPointF(4, 4));
  // The menu request carries the click in absolute coordinates, rounded to whole numbers, not the
  // memo's local (4, 4).
  EXPECT_EQ(p.Log.Actions(), QStringList{QStringLiteral("action 30 %1 %2").arg(qRound(at.X)).arg(qRound(at.Y))});
}

TEST(PlainTextEditor, AnEmptyTextGetsAMemoFortyHigh) {
  // Braces are needed: with round brackets this line would declare a function named p.
  TPlain p{QString()};
  TVEKPlainTextEditor* editor = p.Open();
  ASSERT_NE(editor, nullptr);
  editor->Editor()->SetText(QString());
  TRectF bounds;
  // Fills in the bounds passed to it. With no text to measure, the height is held at 40, so there
  // is still a memo to click and type in.
  editor->CalcContentBounds(bounds);
  EXPECT_FLOAT_EQ(editor->Editor()->Height(), 40);
  EXPECT_FLOAT_EQ(bounds.Height(), 40);
}

}  // namespace
