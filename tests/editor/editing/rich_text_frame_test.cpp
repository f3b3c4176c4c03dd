// The rich-text editor over its shape: opening, the shape's text operations on the edited document, the
// frame, Apply with its one undo step, Cancel and the right button.
#include "editor/editing/rich_text_editor.h"

#include "editing_test_support.h"
#include "editor/editing/button_image.h"
#include "engine/model/callout.h"
#include "engine/model/table.h"
#include "engine/model/text_shape.h"
#include "platform/html/html_document.h"
#include "platform/html/html_layout.h"
#include "platform/html/html_panel.h"
#include "platform/layout.h"
#include "platform/selection.h"

#include <gtest/gtest.h>

namespace {

using zbtest::StateOf;
using zbtest::TEditing;

// Unlike a fixture that starts in edit mode, this one leaves the shape selected but closed, so a
// test can still record its state, align it or turn it before calling Open().
struct TFramed : TEditing {
  TLayout Host;
  TVEKTextShape* Shape = nullptr;

  // The shape is 300 wide and 200 high, and the tests below calculate with these sizes. Auto size
  // is set before the text, so the text already arrives under the chosen mode.
  explicit TFramed(const QString& body, bool autoSize = false) {
    Host.SetSize(800, 600);
    Canvas->SetParent(&Host);
    Selection->SetParent(&Host);
    Shape = Make<TVEKText>("T", nullptr, TRectF(100, 100, 400, 300));
    Shape->SetAutoSize(autoSize);
    Shape->SetHTML(QStringLiteral("<body>") + body + QStringLiteral("</body>"));
    Select({Shape});
  }
  // Cancels an editor that is still open, which makes an early return from a failed assertion
  // harmless. The selection and the canvas leave Host last, since Host is destroyed ahead of the
  // base class that holds them.
  ~TFramed() {
    Selection->EndEdit(false);
    TComponent::FlushReleased();
    Selection->SetParent(nullptr);
    Canvas->SetParent(nullptr);
  }
  // Starts editing at 0, 0, a point outside the shape, which leaves all of the text selected. The
  // result is null when no editor opened or when it is of another type.
  TVEKTextEditor* Open() {
    Selection->StartEdit(0, 0, TVEKSelection::TEditMode::Default);
    return dynamic_cast<TVEKTextEditor*>(Selection->Editor());
  }
  // Searches the document of the given editor, not the one stored in the shape, and matches the
  // complete text of an element.
  TTextElement* TextOf(TVEKTextEditor* editor, const QString& text) {
    for (TElement* e = editor->HtmlEditor()->Doc().Root(); e; e = e->NextElement())
      if (e->IsText() && static_cast<TTextElement*>(e)->Text() == text) return static_cast<TTextElement*>(e);
    return nullptr;
  }
};

TEST(RichTextFrame, OpensOverTheShape_AllSelected_WithTheShapesTextOnTheEditedDocument) {
  TFramed f(QStringLiteral("<p>hello world</p>"));
  // Kept from before opening, because HtPanel() returns the editor's panel for as long as the
  // editor is open.
  THtPanel* own = f.Shape->HtPanel();
  TVEKTextEditor* editor = f.Open();
  ASSERT_NE(editor, nullptr);
  EXPECT_TRUE(f.Selection->IsEditingHTML());
  EXPECT_FALSE(editor->AnyChanges());
  EXPECT_FALSE(own->Visible());
  EXPECT_TRUE(editor->HtmlEditor()->AllSelected());
  EXPECT_TRUE(f.Selection->GetIsAllSelected());
  EXPECT_EQ(editor->HtmlEditor()->SelectedText(), QStringLiteral("hello world"));
  // The shape reads and writes the document being edited.
  EXPECT_EQ(f.Shape->HtPanel(), &editor->HtmlEditor()->Panel());
  // Written straight into the edited document, past the editor's own input. The shape reports it
  // at once, yet the Cancel further down still has to bring back "hello world".
  f.TextOf(editor, QStringLiteral("hello world"))->SetAndPrepareContent(QStringLiteral("changed"));
  EXPECT_EQ(f.Shape->GetPlainText(0), QStringLiteral("changed"));
  // The frame lies inside the shape at the text's height; the buttons beside its top right corner.
  const TRectF frame = editor->Sizer()->BoundsRect();
  EXPECT_GE(frame.Left, 0);
  EXPECT_LE(frame.Right, editor->Width() + 0.01f);
  // The content height is in unzoomed units and the frame in the editor's, so the zoom is
  // multiplied in. Half a unit is allowed for rounding.
  EXPECT_NEAR(frame.Height(), editor->HtmlEditor()->ContentHeight() * editor->Zoom(), 0.5);
  EXPECT_EQ(editor->ApplyButton()->Position(), TPointF(frame.Right, frame.Top));
  // The HTML control is kept one unit taller than its content.
  EXPECT_FLOAT_EQ(editor->HtmlEditor()->Height(), editor->HtmlEditor()->ContentHeight() + 1);
  // Cancel gives the shape its own panel back, untouched.
  f.Selection->EndEdit(false);
  EXPECT_EQ(f.Shape->HtPanel(), own);
  EXPECT_TRUE(own->Visible());
  EXPECT_EQ(f.Shape->GetPlainText(0), QStringLiteral("hello world"));
}

TEST(RichTextFrame, TheFrameFollowsTheShapesVerticalAlignment) {
  struct Case {
    TVEKTextShape::TVerticalAlign align;
    const char* what;
  };
  for (const Case c : {Case{TVEKTextShape::TVerticalAlign::vaTop, "top"}, Case{TVEKTextShape::TVerticalAlign::vaMiddle, "middle"},
                       Case{TVEKTextShape::TVerticalAlign::vaBottom, "bottom"}}) {
    SCOPED_TRACE(c.what);
    TFramed f(QStringLiteral("<p>line</p>"));
    // The alignment is set before Open(), so that the frame is placed by it from the start.
    f.Shape->SetVAlign(c.align);
    TVEKTextEditor* editor = f.Open();
    ASSERT_NE(editor, nullptr);
    const Single h = editor->HtmlEditor()->ContentHeight();
    const Single b = f.Shape->BorderWidth();
    // Top of the text in the shape's units. For a shape 200 high, a border of 1 and a text height
    // of 20 this gives 1 for the top, (200 - 20) / 2 = 90 for the middle and 200 - 1 - 20 = 179
    // for the bottom. The middle case leaves the border out, as it cancels on both sides.
    const Single expected = c.align == TVEKTextShape::TVerticalAlign::vaTop      ? b
                            : c.align == TVEKTextShape::TVerticalAlign::vaMiddle ? (f.Shape->Height() - h) / 2
                                                                                  : f.Shape->Height() - b - h;
    EXPECT_NEAR(editor->Sizer()->Position().Y, expected * editor->Zoom(), 0.5);
  }
}

TEST(RichTextFrame, ApplyIsOneEditedStep_UndoAndRedoRestoreTheExactRecords) {
  TFramed f(QStringLiteral("<p>one</p>"));
  // The complete stored state, compared byte for byte below, so that a property lost or altered by
  // undo shows up even if the text is right.
  const QByteArray before = StateOf(f.Shape);
  TVEKTextEditor* editor = f.Open();
  ASSERT_NE(editor, nullptr);
  TVEKHtmlEditor* html = editor->HtmlEditor();
  // Position 4 is behind the last of the three letters, so the typed "!" is appended.
  html->SetCaret(f.TextOf(editor, QStringLiteral("one")), 4);
  Word key = 0;
  QChar ch(QLatin1Char('!'));
  html->KeyDown(key, ch, {});
  EXPECT_TRUE(editor->AnyChanges());
  f.Selection->EndEdit(true);
  EXPECT_TRUE(f.Shape->GetHTML().contains(QStringLiteral("one!")));
  EXPECT_TRUE(f.Shape->HtPanel()->Visible());
  const QByteArray after = StateOf(f.Shape);
  ASSERT_TRUE(f.Stack().CanUndo());
  f.Stack().Undo();
  // A single undo empties the stack, so typing and applying together left exactly one step.
  EXPECT_FALSE(f.Stack().CanUndo());
  // The shape is looked up by name again, so the comparison does not depend on undo keeping the
  // same object alive.
  EXPECT_EQ(StateOf(f.Find("T")), before);
  f.Stack().Redo();
  EXPECT_EQ(StateOf(f.Find("T")), after);
}

TEST(RichTextFrame, ApplyWithAFixedShape_ChangesOnlyTheSideMargins) {
  TFramed f(QStringLiteral("<p>text</p>"));
  const TRectF bounds = f.Shape->BoundsRect();
  TVEKTextEditor* editor = f.Open();
  ASSERT_NE(editor, nullptr);
  const Single b = f.Shape->BorderWidth();
  // The frame now spans 40 to 240 of the shape's 300 units. With a border of 1 the left margin
  // becomes 39 and the right one 300 - 1 - 240 = 59. The vertical position of 20 is deliberately
  // without effect: the top margin stays 0.
  editor->Sizer()->SetBounds(40, 20, 200, editor->Sizer()->Height());
  editor->Changed(editor);  // as dragging the frame reports
  f.Selection->EndEdit(true);
  EXPECT_EQ(f.Shape->BoundsRect(), bounds);
  EXPECT_NEAR(f.Shape->Margins().Left, 40 - b, 0.01);
  EXPECT_NEAR(f.Shape->Margins().Right, 300 - b - 240, 0.01);
  EXPECT_FLOAT_EQ(f.Shape->Margins().Top, 0);
}

TEST(RichTextFrame, ApplyWithAnAutoSizedShape_MovesAndResizesItToTheFrame) {
  TFramed f(QStringLiteral("<p>text</p>"), true);
  TVEKTextEditor* editor = f.Open();
  ASSERT_NE(editor, nullptr);
  const Single b = f.Shape->BorderWidth();
  TSelection* sizer = editor->Sizer();
  // Only the left edge and the width change; the vertical place and the height are those the
  // editor gave the frame.
  sizer->SetBounds(60, sizer->Position().Y, 150, sizer->Height());
  editor->Changed(editor);
  const TRectF frame = sizer->BoundsRect();
  // Has to be worked out while the editor is still open, because its coordinates are gone once
  // EndEdit has closed it.
  const TPointF topLeft = editor->LocalToAbsolute(TPointF(frame.Left, frame.Top));
  f.Selection->EndEdit(true);
  // The frame encloses the text area alone, so the shape is larger by the border on each side:
  // with a border of 1, 150 becomes 152.
  EXPECT_NEAR(f.Shape->Width(), 150 + 2 * b, 0.01);
  EXPECT_NEAR(f.Shape->Height(), frame.Height() + 2 * b, 0.5);
  // The text area covers the frame the user left.
  EXPECT_NEAR(f.Shape->Position().X, topLeft.X - b, 0.01);
  EXPECT_NEAR(f.Shape->Position().Y, topLeft.Y - b, 0.01);
}

// Edits two shapes of different classes one after the other with the same selection, so it builds
// on TEditing directly and sets up the host by hand.
TEST(RichTextFrame, ACalloutAndATableOpenInTheRichTextEditor) {
  TEditing e;
  TLayout host;
  host.SetSize(800, 600);
  e.Canvas->SetParent(&host);
  e.Selection->SetParent(&host);
  auto* callout = e.Make<TVEKCalloutShape>("C", nullptr, TRectF(100, 100, 300, 200));
  e.Select({callout});
  e.Selection->StartEdit(0, 0, TVEKSelection::TEditMode::Default);
  auto* editor = dynamic_cast<TVEKTextEditor*>(e.Selection->Editor());
  ASSERT_NE(editor, nullptr);
  // The Tab key is left alone in a callout and claimed by the editor in a table, which is checked
  // further down.
  EXPECT_FALSE(editor->HtmlEditor()->WantTabs());
  e.Selection->EndEdit(false);
  auto* table = e.Make<TVEKTable>("Tb", nullptr, TRectF(100, 300, 300, 400));
  table->SetHTML(QStringLiteral("<body><table><tr><td><p>x</p></td></tr></table></body>"));
  e.Select({table});
  e.Selection->StartEdit(0, 0, TVEKSelection::TEditMode::Default);
  editor = dynamic_cast<TVEKTextEditor*>(e.Selection->Editor());
  ASSERT_NE(editor, nullptr);
  EXPECT_TRUE(editor->HtmlEditor()->WantTabs());
  // The table's own operations work on the edited document and see its editor.
  ASSERT_NE(table->Table(), nullptr);
  // Both the document and the panel's editor have to be those of the open editor; otherwise a
  // table command would change the stored text behind the user's back.
  EXPECT_EQ(table->Table()->Document(), &editor->HtmlEditor()->Doc());
  EXPECT_EQ(table->HtPanel()->Editor(), editor->HtmlEditor());
  e.Selection->EndEdit(false);
  TComponent::FlushReleased();
  // host is declared after e and is therefore destroyed first, so the controls are detached from
  // it before the scope ends.
  e.Selection->SetParent(nullptr);
  e.Canvas->SetParent(nullptr);
}

TEST(RichTextFrame, RightButtonAsksForTheTextMenu_AndCaretMovesAreReported) {
  TFramed f(QStringLiteral("<p>abc</p>"));
  TVEKTextEditor* editor = f.Open();
  ASSERT_NE(editor, nullptr);
  TVEKHtmlEditor* html = editor->HtmlEditor();
  // Opening reports events of its own, which would mix with those of the mouse.
  f.Log.Events.clear();
  html->MouseUp(TMouseButton::mbLeft, {}, 4, 4);
  EXPECT_TRUE(f.Log.Actions().isEmpty());
  html->MouseUp(TMouseButton::mbRight, {}, 4, 4);
  const TPointF at = html->LocalToAbsolute(TPointF(4, 4));
  // The action carries the point in absolute coordinates rounded to whole units, not the 4, 4
  // passed to the control.
  EXPECT_EQ(f.Log.Actions(), QStringList{QStringLiteral("action 30 %1 %2").arg(qRound(at.X)).arg(qRound(at.Y))});
  f.Log.Events.clear();
  html->SetCaret(f.TextOf(editor, QStringLiteral("abc")), 2);
  // Moving the caret is reported without a position, and it does not count as a change to the
  // text.
  EXPECT_EQ(f.Log.Actions(), QStringList{QStringLiteral("action 25 0 0")});
  EXPECT_FALSE(editor->AnyChanges());
}

TEST(RichTextFrame, OpenedByAClickOnATurnedShape_TheCaretLandsAtTheCharacterThere) {
  TFramed f(QStringLiteral("<p style=\"text-align:left\">abcdefghij</p>"));
  f.Shape->SetRotationAngle(30);
  // Selects the shape again so that the selection takes up the new angle before editing starts.
  f.Select({f.Shape});
  // Where the seventh character's middle shows: found through the shape's own panel before opening.
  const THtPanel* panel = f.Shape->HtPanel();
  const TTextElement* t = panel->Doc().FirstTextElement();
  ASSERT_NE(t, nullptr);
  THtLayout::TCaretPlace six, seven;
  // The layout counts these places from 0: 6 is in front of the seventh character and 7 is behind
  // it.
  ASSERT_TRUE(panel->Doc().Layout().CaretAt(t, 6, false, six));
  ASSERT_TRUE(panel->Doc().Layout().CaretAt(t, 7, false, seven));
  // Halfway between both caret places and halfway down the line. The extra unit moves the point
  // off the exact middle.
  const TPointF inPanel((six.X + seven.X) / 2 + 1, six.Top + six.Height / 2);
  // The panel's position takes the point from the panel to the shape, and LocalToAbsolute then
  // applies the turn of 30 degrees. Leaving out either step would put the click on another
  // character.
  const TPointF click = f.Shape->LocalToAbsolute(TPointF(panel->Position().X + inPanel.X, panel->Position().Y + inPanel.Y));
  f.Selection->StartEdit(click.X, click.Y, TVEKSelection::TEditMode::Default);
  auto* editor = dynamic_cast<TVEKTextEditor*>(f.Selection->Editor());
  ASSERT_NE(editor, nullptr);
  // A point on the text sets a caret, in contrast to Open(), which leaves everything selected.
  EXPECT_FALSE(editor->HtmlEditor()->HasSelection());
  const int pos = editor->HtmlEditor()->Caret().Pos;
  // The editor's caret counts from 1, so the seventh character lies between 7 and 8. Either side
  // is accepted, since the click is close to its middle.
  EXPECT_TRUE(pos == 7 || pos == 8) << pos;
}

}  // namespace
