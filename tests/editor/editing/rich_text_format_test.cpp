// The text format of the selection while the rich-text editor is open: the caret's format and the
// selection formatted inside the editor, the whole shape when everything is selected, and selected cells.
#include "editor/editing/rich_text_editor.h"

#include "editing_test_support.h"
#include "engine/model/table.h"
#include "engine/model/text_shape.h"
#include "platform/html/html_document.h"
#include "platform/layout.h"

#include <gtest/gtest.h>

namespace {

using zbtest::TEditing;

// Opens the editor in the constructor, so a test starts in edit mode on the single shape "T" with
// all of its text selected. Html() fetches the current editor on every call, because a format
// applied to the whole shape replaces the editor and would leave a stored pointer stale.
struct TInEditor : TEditing {
  TLayout Host;
  TVEKTextShape* Shape = nullptr;

  // The canvas and the selection need a common parent with a size, and the shape must hold its
  // HTML and be selected before StartEdit is called. The table flag picks a TVEKTable, which the
  // cell tests use.
  explicit TInEditor(const QString& body, bool table = false) {
    Host.SetSize(800, 600);
    Canvas->SetParent(&Host);
    Selection->SetParent(&Host);
    if (table) Shape = Make<TVEKTable>("T", nullptr, TRectF(50, 50, 450, 250));
    else Shape = Make<TVEKText>("T", nullptr, TRectF(50, 50, 450, 250));
    Shape->SetHTML(QStringLiteral("<body>") + body + QStringLiteral("</body>"));
    Select({Shape});
    Selection->StartEdit(0, 0, TVEKSelection::TEditMode::Default);
  }
  // Closes the editor without applying and frees what was released while the parents still exist.
  // Host is a member of this struct and so is destroyed before the members of TEditing. The
  // selection and the canvas are therefore taken out of it first.
  ~TInEditor() {
    Selection->EndEdit(false);
    TComponent::FlushReleased();
    Selection->SetParent(nullptr);
    Canvas->SetParent(nullptr);
  }
  TVEKTextEditor* Editor() { return dynamic_cast<TVEKTextEditor*>(Selection->Editor()); }
  TVEKHtmlEditor* Html() { return Editor() ? Editor()->HtmlEditor() : nullptr; }
  // Returns the first text element whose whole text equals the argument, or null. Formatting part
  // of a text splits its element: after bold on "two", the text "one two" is only found as "one "
  // and "two". Html() is dereferenced unchecked, so an editor must be open.
  TTextElement* TextOf(const QString& text) {
    for (TElement* e = Html()->Doc().Root(); e; e = e->NextElement())
      if (e->IsText() && static_cast<TTextElement*>(e)->Text() == text) return static_cast<TTextElement*>(e);
    return nullptr;
  }
  TVEKTextFormat Read() {
    TVEKTextFormat f;
    Selection->GetTextFormat(f);
    return f;
  }
  void Set(const TVEKTextFormat& f) { Selection->SetTextFormat(f); }
};

// A format with no field set. A test fills in just the fields it wants applied, and the rest leave
// the text as it is.
TVEKTextFormat Unset() {
  TVEKTextFormat f;
  ClearTextFormat(f);
  return f;
}

TEST(RichTextFormat, PartOfAParagraph_ReadsTheCaretAndFormatsOnlyTheSelection) {
  TInEditor e(QStringLiteral("<p style=\"text-align:right;font-size:12px\">one two</p><p>three</p>"));
  ASSERT_NE(e.Html(), nullptr);
  TTextElement* t = e.TextOf(QStringLiteral("one two"));
  // Positions count from 1 and lie before a character: in the seven characters of "one two", 5 is
  // before the "t" and 8 is after the last "o", which selects "two".
  e.Html()->SetSelection(t, 5, t, 8);
  EXPECT_FALSE(e.Selection->GetIsAllSelected());
  TVEKTextFormat f = e.Read();
  // Reading gives the path of elements down to the paragraph, while writing a line style takes the
  // bare tag, such as "h2".
  EXPECT_EQ(f.LineStyle, QStringLiteral("html/body/p"));
  EXPECT_EQ(f.Align, 2);
  EXPECT_EQ(f.FontSize, 12);
  EXPECT_EQ(f.bold, 0);
  TVEKTextFormat bold = Unset();
  bold.bold = 1;
  const TVEKCustomInplaceEditor* editor = e.Selection->Editor();
  e.Set(bold);
  // The editor stays open; only "two" turned bold.
  EXPECT_EQ(e.Selection->Editor(), editor);
  EXPECT_EQ(e.Html()->SelectedText(), QStringLiteral("two"));
  EXPECT_EQ(e.Read().bold, 1);
  // The bold run has split the text, so the element is looked up anew under its remaining text.
  e.Html()->SetCaret(e.TextOf(QStringLiteral("one ")), 2);
  EXPECT_EQ(e.Read().bold, 0);
  EXPECT_TRUE(e.Editor()->AnyChanges());
  // The shape's own text is untouched until Apply.
  e.Selection->EndEdit(true);
  // With the editor closed the format describes the whole shape. "two" is bold and the rest is
  // not, and such a mix reads as -1.
  TVEKTextFormat whole;
  e.Selection->GetTextFormat(whole);
  EXPECT_EQ(whole.bold, -1);
}

TEST(RichTextFormat, EverythingSelected_ActsOnTheWholeShapeAndReopensTheEditor) {
  TInEditor e(QStringLiteral("<p style=\"font-size:12px\">one</p><p style=\"font-size:12px\">two</p>"));
  ASSERT_NE(e.Html(), nullptr);
  EXPECT_TRUE(e.Selection->GetIsAllSelected());
  EXPECT_EQ(e.Read().FontSize, 12);
  const TVEKCustomInplaceEditor* first = e.Selection->Editor();
  TVEKTextFormat size = Unset();
  size.FontSize = 20;
  e.Set(size);
  ASSERT_TRUE(e.Selection->IsEditing());
  // The size went to the shape itself, and the editor was opened again on the result. Anything
  // fetched from the first editor is out of date from here on.
  EXPECT_NE(e.Selection->Editor(), first);
  ASSERT_NE(e.Html(), nullptr);
  EXPECT_TRUE(e.Html()->AllSelected());
  EXPECT_EQ(e.Read().FontSize, 20);
  // Ending without Apply still leaves size 20 in the shape, which shows that the change did not
  // wait in the editor.
  e.Selection->EndEdit(false);
  TVEKTextFormat stored;
  e.Selection->GetTextFormat(stored);
  EXPECT_EQ(stored.FontSize, 20);
}

TEST(RichTextFormat, LineStyles_ListHeadingAndNoneInsideACell) {
  {
    // Only the paragraph holding the caret becomes a list item; the second one has to stay a plain
    // paragraph.
    TInEditor e(QStringLiteral("<p>one</p><p>two</p>"));
    e.Html()->SetCaret(e.TextOf(QStringLiteral("one")), 2);
    TVEKTextFormat list = Unset();
    list.LineStyle = QStringLiteral("ul");
    e.Set(list);
    EXPECT_TRUE(e.Html()->HTML().contains(QStringLiteral("<ul><li>one</li></ul>"))) << e.Html()->HTML().toStdString();
    EXPECT_TRUE(e.Html()->HTML().contains(QStringLiteral("<p>two</p>")));
  }
  {
    TInEditor e(QStringLiteral("<p>one</p><p>two</p>"));
    e.Html()->SetCaret(e.TextOf(QStringLiteral("two")), 2);
    TVEKTextFormat heading = Unset();
    heading.LineStyle = QStringLiteral("h2");
    e.Set(heading);
    EXPECT_TRUE(e.Html()->HTML().contains(QStringLiteral("<h2>two</h2>"))) << e.Html()->HTML().toStdString();
    EXPECT_EQ(e.Read().LineStyle, QStringLiteral("html/body/h2"));
  }
  {
    TInEditor e(QStringLiteral("<table><tr><td><p>one</p></td><td><p>two</p></td></tr></table>"), true);
    TTextElement* t = e.TextOf(QStringLiteral("one"));
    e.Html()->SetSelection(t, 1, t, 3);
    TVEKTextFormat f = Unset();
    // Both fields travel in one format: the line style is ignored inside a cell, while the italic
    // is still applied to the selected "on".
    f.LineStyle = QStringLiteral("h2");
    f.italic = 1;
    e.Set(f);
    const QString html = e.Html()->HTML();
    EXPECT_FALSE(html.contains(QStringLiteral("<h2"))) << html.toStdString();
    EXPECT_EQ(e.Read().italic, 1);
  }
}

TEST(RichTextFormat, AColourOnSelectedCells_GoesIntoEachAndKeepsThemSelected) {
  TInEditor e(QStringLiteral("<table><tr><td><p>a</p></td><td><p>b</p></td><td><p>c</p></td></tr></table>"), true);
  ASSERT_NE(e.Html(), nullptr);
  // A selection that starts in one cell and ends in another switches the editor to whole cells,
  // here "a" and "b" out of three.
  e.Html()->SetSelection(e.TextOf(QStringLiteral("a")), 1, e.TextOf(QStringLiteral("b")), 2);
  ASSERT_TRUE(e.Html()->CellMode());
  EXPECT_FALSE(e.Selection->GetIsAllSelected());
  TVEKTextFormat red = Unset();
  // Opaque red with the alpha byte on top. The unsigned literal keeps the value positive when it
  // is widened to Int64.
  red.Color = Int64(0xFFFF0000u);
  e.Set(red);
  ASSERT_TRUE(e.Html()->CellMode());
  std::vector<TTableCell*> cells = e.Html()->SelectedCells();
  ASSERT_EQ(cells.size(), 2u);
  EXPECT_EQ(cells[0]->InnerText(), QStringLiteral("a"));
  EXPECT_EQ(cells[1]->InnerText(), QStringLiteral("b"));
  EXPECT_EQ(e.TextOf(QStringLiteral("a"))->Style().TextColor(), 0xFFFF0000u);
  EXPECT_EQ(e.TextOf(QStringLiteral("b"))->Style().TextColor(), 0xFFFF0000u);
  EXPECT_NE(e.TextOf(QStringLiteral("c"))->Style().TextColor(), 0xFFFF0000u);
  // One step of the editor's history.
  e.Html()->Undo();
  EXPECT_NE(e.TextOf(QStringLiteral("a"))->Style().TextColor(), 0xFFFF0000u);
}

}  // namespace
