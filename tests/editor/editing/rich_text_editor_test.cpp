// The rich-text editor's control: pasting into tables, the table commands, the caret in tables, Escape,
// the wheel and typing.
#include "editor/editing/rich_text_editor.h"

#include "editing_test_support.h"
#include "engine/model/table.h"
#include "engine/model/text_shape.h"
#include "platform/clipboard.h"
#include "platform/html/html_document.h"
#include "platform/html/html_panel.h"
#include "platform/layout.h"
#include "platform/selection.h"
#include "platform/virtual_keys.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using zbtest::StateOf;
using zbtest::TEditing;

// An editor open on a text box or a table of the given body.
struct TRich : TEditing {
  // A member of this struct and so destroyed before the base with its Canvas and Selection; the
  // destructor therefore takes both out of it first.
  TLayout Host;
  TVEKTextShape* Shape = nullptr;
  // The service that was installed before, kept here so that the destructor can put it back and
  // the tests do not touch the real clipboard afterwards.
  std::unique_ptr<IClipboardService> OldClipboard;
  // Not owned: it points to the installed service and is valid until the destructor swaps that
  // out.
  TMemoryClipboardService* Clipboard = nullptr;

  // Tables and texts share the base type of Shape, so the rest of the helpers work on both. The
  // shape is selected because StartEdit is called on the selection.
  explicit TRich(const QString& body, bool table = false) {
    Host.SetSize(800, 600);
    Canvas->SetParent(&Host);
    Selection->SetParent(&Host);
    if (table) Shape = Make<TVEKTable>("T", nullptr, TRectF(50, 50, 450, 250));
    else Shape = Make<TVEKText>("T", nullptr, TRectF(50, 50, 450, 250));
    Shape->SetHTML(QStringLiteral("<body>") + body + QStringLiteral("</body>"));
    Select({Shape});
    auto clipboard = std::make_unique<TMemoryClipboardService>();
    // The raw pointer has to be taken before the move, which leaves the local unique_ptr empty.
    Clipboard = clipboard.get();
    OldClipboard = InstallClipboardService(std::move(clipboard));
  }
  ~TRich() {
    // The editor is closed without applying while the host and clipboard it may use are still in
    // place; then released components are freed, and only after that are the surroundings taken
    // apart. A test may have closed the editor already, as the Escape test does.
    Selection->EndEdit(false);
    TComponent::FlushReleased();
    InstallClipboardService(std::move(OldClipboard));
    Selection->SetParent(nullptr);
    Canvas->SetParent(nullptr);
  }
  // Gives null when no rich-text editor was opened, which is why tests assert on the result before
  // they use Html().
  TVEKTextEditor* Open() {
    Selection->StartEdit(0, 0, TVEKSelection::TEditMode::Default);
    return dynamic_cast<TVEKTextEditor*>(Selection->Editor());
  }
  // Looks the control up anew at each call instead of storing it, because a key such as Escape can
  // close the editor. The other helpers use the result unchecked and need an open editor.
  TVEKHtmlEditor* Html() {
    auto* editor = dynamic_cast<TVEKTextEditor*>(Selection->Editor());
    return editor ? editor->HtmlEditor() : nullptr;
  }
  // The n-th text node of the edited document that holds Text.
  TTextElement* TextOf(const QString& text) {
    // Walks the document in order and gives the first node whose whole text is equal. A node
    // "alpha beta" is not found by "beta", so finding "beta" later proves that the rest was cut
    // away.
    for (TElement* e = Html()->Doc().Root(); e; e = e->NextElement())
      if (e->IsText() && static_cast<TTextElement*>(e)->Text() == text) return static_cast<TTextElement*>(e);
    return nullptr;
  }
  TTableElement* EditedTable() {
    // Gives the first table, or null if there is none. Commands can replace the element, so tests
    // fetch it again after a change.
    for (TElement* e = Html()->Doc().Root(); e; e = e->NextElement())
      if (auto* t = dynamic_cast<TTableElement*>(e)) return t;
    return nullptr;
  }
  // KeyDown takes key and character by reference and sets the key to 0 once it is used. Here it
  // works on the copies, so a test that wants to see that must call KeyDown itself.
  void Key(Word key, QChar ch = QChar(), TShiftState shift = {}) { Html()->KeyDown(key, ch, shift); }
  void Type(const QString& text) {
    // Each character goes in as its own key press with key code 0, the way plain text input
    // arrives.
    for (QChar c : text) Key(0, c);
  }
};

// The upper cells have different backgrounds and just the first paragraph has a text colour, while
// the lower row is bare. From a copied style a test can thus tell which cell it was taken from.
const QString kTwoByTwo = QStringLiteral(
    "<table><tr><td style=\"background-color:#FF0000\"><p style=\"color:#0000FF\">a1</p></td>"
    "<td style=\"background-color:#00FF00\"><p>b1</p></td></tr>"
    "<tr><td><p>a2</p></td><td><p>b2</p></td></tr></table>");

// ---- Paste ----

TEST(RichTextEditorPaste, PlainTextIntoATableCell_NormalAndPreformatted) {
  struct Case {
    const char* what;
    QString cell;
    QString text;
    QString expected;
  };
  // An empty cell holds a lone non-breaking space as a placeholder. TextOf finds it under this
  // string.
  const QString nb = QString(QChar(0xA0));
  // In normal cells a line break becomes a br element, and of two blanks the first becomes
  // non-breaking, since HTML would fold them into one. In preformatted cells breaks and blanks
  // have a meaning of their own: the text stays as it is, with CR LF reduced to a single line
  // feed.
  const Case cases[] = {
      {"normal", QStringLiteral("<td><p>&nbsp;</p></td>"), QStringLiteral("one\r\ntwo  three"),
       QStringLiteral("<p>one<br/>two") + nb + QStringLiteral(" three</p>")},
      {"any line break", QStringLiteral("<td><p>&nbsp;</p></td>"), QStringLiteral("a\rb\nc"),
       QStringLiteral("<p>a<br/>b<br/>c</p>")},
      {"markup is text", QStringLiteral("<td><p>&nbsp;</p></td>"), QStringLiteral("<b>&"),
       QStringLiteral("<p>&lt;b&gt;&amp;</p>")},
      {"pre", QStringLiteral("<td style=\"white-space:pre\"><p>&nbsp;</p></td>"), QStringLiteral("one\r\ntwo  three"),
       QStringLiteral("<p>one\ntwo  three</p>")},
      {"pre-wrap", QStringLiteral("<td style=\"white-space:pre-wrap\"><p>&nbsp;</p></td>"),
       QStringLiteral("one\r\ntwo  three"), QStringLiteral("<p>one\ntwo  three</p>")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TRich r(QStringLiteral("<table><tr>") + c.cell + QStringLiteral("</tr></table>"), true);
    ASSERT_NE(r.Open(), nullptr);
    // Positions count from 1, so 1 is in front of the first character. The placeholder must be
    // gone after the paste; none of the expected results has an extra blank at its end.
    r.Html()->SetCaret(r.TextOf(nb), 1);
    r.Clipboard->SetText(c.text);
    r.Selection->Editor()->Command(TVEKEditorCommand::editPaste, 0);
    const TTableCell* cell = r.EditedTable()->Cell(0, 0);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->InnerHTML(), c.expected);
    EXPECT_TRUE(r.Selection->Editor()->AnyChanges());
  }
}

TEST(RichTextEditorPaste, IntoAText_KeepsTheSafeHtml) {
  TRich r(QStringLiteral("<p>ab</p>"));
  ASSERT_NE(r.Open(), nullptr);
  // Position 2 lies between a and b, so the pasted part has to follow the a directly.
  r.Html()->SetCaret(r.TextOf(QStringLiteral("ab")), 2);
  TClipboardData data;
  data.Text = QStringLiteral("X");
  // The clipboard offers plain text and HTML together. The bold X in the result shows that a text
  // takes the HTML form, while the script element and the event attribute are dropped from it.
  data.Html = QStringLiteral("<b>X</b><script>alert(1)</script><img src=\"x\" onerror=\"alert(2)\">");
  r.Clipboard->SetData(data);
  r.Selection->Editor()->Command(TVEKEditorCommand::editPaste, 0);
  const QString html = r.Html()->HTML();
  EXPECT_TRUE(html.contains(QStringLiteral("a<b>X</b>"))) << html.toStdString();
  EXPECT_FALSE(html.contains(QStringLiteral("script"))) << html.toStdString();
  EXPECT_FALSE(html.contains(QStringLiteral("onerror"))) << html.toStdString();
}

// ---- Table commands ----

TEST(RichTextEditorTable, SelectAllAndDelete_LeavesTheTableWithEmptyCells) {
  TRich r(kTwoByTwo, true);
  ASSERT_NE(r.Open(), nullptr);
  // Sent as editor commands, not straight to the control. Deleting everything must empty the cells
  // and keep the grid: the cell's background stays, whereas the blue of the first paragraph goes
  // with its content.
  r.Selection->Editor()->Command(TVEKEditorCommand::editSelectAll, 0);
  r.Selection->Editor()->Command(TVEKEditorCommand::editDelete, 0);
  TTableElement* table = r.EditedTable();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->RowCount(), 2);
  EXPECT_EQ(table->ColCount(), 2);
  for (int row = 0; row < 2; ++row)
    for (int col = 0; col < 2; ++col) EXPECT_EQ(table->Cell(row, col)->InnerHTML(), QStringLiteral("<p>&nbsp;</p>"));
  EXPECT_EQ(table->Cell(0, 0)->SelfStyle(), QStringLiteral("background-color:#FF0000"));
}

TEST(RichTextEditorTable, RemovingTheTableElement_PutsItBackEmpty) {
  TRich r(kTwoByTwo, true);
  TVEKTextEditor* editor = r.Open();
  ASSERT_NE(editor, nullptr);
  // The selection covers whole cells, which the assert on CellMode confirms; without it the row
  // deletion below would not take in both rows.
  r.Html()->SelectAllText();
  ASSERT_TRUE(r.Html()->CellMode());
  // Every row of the table at once: the control's own row deletion removes the whole table element.
  r.Html()->DeleteRows();
  TTableElement* table = r.EditedTable();
  // The table shape cannot do without its table, so the editor rebuilds one with the former rows,
  // columns and cell styles but with placeholders for text.
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->RowCount(), 2);
  EXPECT_EQ(table->ColCount(), 2);
  EXPECT_EQ(table->Cell(1, 1)->InnerHTML(), QStringLiteral("<p>&nbsp;</p>"));
  EXPECT_EQ(table->Cell(0, 1)->SelfStyle(), QStringLiteral("background-color:#00FF00"));
  // The frame follows the rebuilt table.
  EXPECT_NEAR(editor->Sizer()->Height(), r.Html()->ContentHeight() * editor->Zoom(), 0.5);
}

TEST(RichTextEditorTable, DeleteRow_OfAOneRowTableDeletesOnlyTheText) {
  TRich r(QStringLiteral("<table><tr><td><p>alpha beta</p></td><td><p>x</p></td></tr></table>"), true);
  ASSERT_NE(r.Open(), nullptr);
  TTextElement* t = r.TextOf(QStringLiteral("alpha beta"));
  // Positions 1 to 7 enclose "alpha " with its blank, six characters, so exactly "beta" remains.
  // With just one row left, the command must not remove the row, as that would remove the table.
  r.Html()->SetSelection(t, 1, t, 7);
  r.Html()->TableDeleteRow();
  ASSERT_NE(r.EditedTable(), nullptr);
  EXPECT_EQ(r.EditedTable()->RowCount(), 1);
  EXPECT_NE(r.TextOf(QStringLiteral("beta")), nullptr);
  // A column of a one-column table: the same.
  TRich c(QStringLiteral("<table><tr><td><p>alpha beta</p></td></tr><tr><td><p>x</p></td></tr></table>"), true);
  ASSERT_NE(c.Open(), nullptr);
  t = c.TextOf(QStringLiteral("alpha beta"));
  c.Html()->SetSelection(t, 1, t, 7);
  c.Html()->TableDeleteCol();
  EXPECT_EQ(c.EditedTable()->ColCount(), 1);
  EXPECT_NE(c.TextOf(QStringLiteral("beta")), nullptr);
}

TEST(RichTextEditorTable, DeleteRowAndColumn_OfALargerTable) {
  TRich r(kTwoByTwo, true);
  ASSERT_NE(r.Open(), nullptr);
  // The caret decides which row goes: from the lower row only the upper one, a1 and b1, is left.
  r.Html()->SetCaret(r.TextOf(QStringLiteral("a2")), 1);
  r.Html()->TableDeleteRow();
  EXPECT_EQ(r.EditedTable()->RowCount(), 1);
  EXPECT_EQ(r.TextOf(QStringLiteral("a2")), nullptr);
  // The caret's old node went with its row, so it needs a new place before the next command.
  // Deleting the column of b1 leaves a1 as the single cell.
  r.Html()->SetCaret(r.TextOf(QStringLiteral("b1")), 1);
  r.Html()->TableDeleteCol();
  EXPECT_EQ(r.EditedTable()->ColCount(), 1);
  EXPECT_NE(r.TextOf(QStringLiteral("a1")), nullptr);
}

TEST(RichTextEditorTable, AddRow_CopiesTheCellStylesAndTheCaretsParagraph) {
  TRich r(kTwoByTwo, true);
  ASSERT_NE(r.Open(), nullptr);
  // The caret is in the first row, so the new row goes between a1 and a2. Its cells take their
  // backgrounds column by column from that row, red and green, but both take the paragraph of the
  // caret's cell, so the second one is blue too although b1 is not.
  r.Html()->SetCaret(r.TextOf(QStringLiteral("a1")), 2);
  r.Html()->TableAddRow();
  TTableElement* table = r.EditedTable();
  ASSERT_EQ(table->RowCount(), 3);
  EXPECT_NE(r.TextOf(QStringLiteral("a2")), nullptr);
  EXPECT_EQ(table->Cell(1, 0)->SelfStyle(), QStringLiteral("background-color:#FF0000"));
  EXPECT_EQ(table->Cell(1, 1)->SelfStyle(), QStringLiteral("background-color:#00FF00"));
  EXPECT_EQ(table->Cell(1, 0)->InnerHTML(), QStringLiteral("<p style=\"color:#0000FF\">&nbsp;</p>"));
  EXPECT_EQ(table->Cell(1, 1)->InnerHTML(), QStringLiteral("<p style=\"color:#0000FF\">&nbsp;</p>"));
  EXPECT_EQ(table->Row(2)->Cells().front()->InnerHTML(), QStringLiteral("<p>a2</p>"));
  // One step of the control's history.
  r.Html()->Undo();
  EXPECT_EQ(r.EditedTable()->RowCount(), 2);
}

TEST(RichTextEditorTable, AddColumn_RightOfTheCaretsCell) {
  TRich r(kTwoByTwo, true);
  ASSERT_NE(r.Open(), nullptr);
  // The caret is in the last column, so the new one gets index 2. In each row the new cell follows
  // the cell to its left: green beside b1, no content from b2, which stays where it was.
  r.Html()->SetCaret(r.TextOf(QStringLiteral("b2")), 1);
  r.Html()->TableAddCol();
  TTableElement* table = r.EditedTable();
  ASSERT_EQ(table->ColCount(), 3);
  EXPECT_EQ(table->Cell(0, 2)->GetAttribute(QStringLiteral("width")), QStringLiteral("100"));
  EXPECT_EQ(table->Cell(0, 2)->SelfStyle(), QStringLiteral("background-color:#00FF00"));
  EXPECT_EQ(table->Cell(1, 2)->InnerHTML(), QStringLiteral("<p>&nbsp;</p>"));
  EXPECT_EQ(table->Cell(1, 1)->InnerHTML(), QStringLiteral("<p>b2</p>"));
}

TEST(RichTextEditorTable, MergeAndUnmerge_KeepEveryRowWhole) {
  TRich r(kTwoByTwo, true);
  ASSERT_NE(r.Open(), nullptr);
  // A selection that reaches from one cell into another turns into a block of cells, here all four
  // from a1 to b2, and merging works on that block.
  r.Html()->SetSelection(r.TextOf(QStringLiteral("a1")), 1, r.TextOf(QStringLiteral("b2")), 3);
  ASSERT_TRUE(r.Html()->CellMode());
  r.Html()->TableMergeCells();
  TTableElement* table = r.EditedTable();
  EXPECT_EQ(table->Cell(0, 0)->ColSpan(), 2);
  EXPECT_EQ(table->Cell(0, 0)->RowSpan(), 2);
  // The merged cell still holds a1 as a node of its own, so the caret can be set into it for the
  // way back.
  r.Html()->SetCaret(r.TextOf(QStringLiteral("a1")), 1);
  r.Html()->TableUnmergeCells();
  // Fetched again, because the command may have replaced the element. After it each of the four
  // places must hold a cell; a gap would leave a row shorter than the other.
  table = r.EditedTable();
  EXPECT_EQ(table->Cell(0, 0)->ColSpan(), 1);
  EXPECT_EQ(table->Cell(0, 0)->RowSpan(), 1);
  for (int row = 0; row < 2; ++row)
    for (int col = 0; col < 2; ++col) EXPECT_NE(table->Cell(row, col), nullptr) << row << "," << col;
}

TEST(RichTextEditorTable, CommandsOutsideATable_DoNothing) {
  TRich r(QStringLiteral("<p>text</p>"));
  ASSERT_NE(r.Open(), nullptr);
  r.Html()->SetCaret(r.TextOf(QStringLiteral("text")), 2);
  const QString before = r.Html()->HTML();
  r.Html()->TableAddRow();
  r.Html()->TableAddCol();
  r.Html()->TableDeleteRow();
  r.Html()->TableDeleteCol();
  r.Html()->TableMergeCells();
  r.Html()->TableUnmergeCells();
  EXPECT_EQ(r.Html()->HTML(), before);
  // A command that changes nothing must not leave an empty step in the history either.
  EXPECT_FALSE(r.Html()->CanUndo());
}

TEST(RichTextEditorTable, TypingOverSelectedCells_ChangesOneCell) {
  TRich r(kTwoByTwo, true);
  ASSERT_NE(r.Open(), nullptr);
  // The selection starts in a1 and ends behind b1, so the caret's cell is the second one. Typing
  // replaces the text there and leaves a1 alone.
  r.Html()->SetSelection(r.TextOf(QStringLiteral("a1")), 1, r.TextOf(QStringLiteral("b1")), 3);
  ASSERT_TRUE(r.Html()->CellMode());
  // Copying keeps the block of cells.
  r.Key('C', QChar(), TShiftState::ssCtrl);
  EXPECT_TRUE(r.Html()->CellMode());
  r.Type(QStringLiteral("z"));
  EXPECT_NE(r.TextOf(QStringLiteral("a1")), nullptr);
  EXPECT_EQ(r.EditedTable()->Cell(0, 1)->InnerText(), QStringLiteral("z"));
}

// ---- The caret in tables ----

TEST(RichTextEditorCaret, RightAtTheEndOfACell_EntersTheNextCell) {
  TRich r(QStringLiteral("<table><tr><td><p>ab</p></td><td><p>&nbsp;</p></td><td><p>cd</p></td></tr></table>"), true);
  ASSERT_NE(r.Open(), nullptr);
  TTextElement* ab = r.TextOf(QStringLiteral("ab"));
  // Position 2 is between a and b. One step right reaches 3, behind the last character, and the
  // next one leaves the cell for position 1 of the following cell.
  r.Html()->SetCaret(ab, 2);
  r.Key(vk::Right);
  EXPECT_EQ(r.Html()->Caret().Element, ab);
  EXPECT_EQ(r.Html()->Caret().Pos, 3);
  r.Key(vk::Right);
  TTextElement* empty = r.TextOf(QString(QChar(0xA0)));
  EXPECT_EQ(r.Html()->Caret().Element, empty);
  EXPECT_EQ(r.Html()->Caret().Pos, 1);
  // Over the lone non-breaking space straight into the next cell, never behind it.
  r.Key(vk::Right);
  EXPECT_EQ(r.Html()->Caret().Element, r.TextOf(QStringLiteral("cd")));
  EXPECT_EQ(r.Html()->Caret().Pos, 1);
  // At the end of the last cell the caret stays.
  r.Html()->SetCaret(r.TextOf(QStringLiteral("cd")), 3);
  r.Key(vk::Right);
  EXPECT_EQ(r.Html()->Caret().Pos, 3);
  // Shift extends.
  r.Html()->SetCaret(ab, 1);
  r.Key(vk::Right, QChar(), TShiftState::ssShift);
  EXPECT_EQ(r.Html()->SelectedText(), QStringLiteral("a"));
}

TEST(RichTextEditorCaret, RightPassesASurrogatePairAndACombiningMarkWithTheNextCharacter) {
  struct Case {
    const char* what;
    QString text;
    // Caret positions before and after the key, counted from 1 in UTF-16 units. The emoji takes
    // two units, so the caret goes from 2 to 4. A combining mark at 2 is passed together with the
    // b after it, also to 4. A plain character is one step, from 2 to 3.
    int from, to;
  };
  const Case cases[] = {
      {"surrogate pair", QStringLiteral("a") + QString::fromUcs4(U"\U0001F600") + QStringLiteral("b"), 2, 4},
      {"U+064B", QStringLiteral("a") + QChar(0x064B) + QStringLiteral("bc"), 2, 4},
      {"U+0653", QStringLiteral("a") + QChar(0x0653) + QStringLiteral("bc"), 2, 4},
      {"plain", QStringLiteral("abc"), 2, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TRich r(QStringLiteral("<table><tr><td><p>x</p></td></tr></table>"), true);
    ASSERT_NE(r.Open(), nullptr);
    TTextElement* t = r.TextOf(QStringLiteral("x"));
    // The text is put straight into the node, so the layout has to be recalculated before the
    // caret is placed in it.
    t->SetAndPrepareContent(c.text);
    r.Html()->Doc().Recalc();
    r.Html()->SetCaret(t, c.from);
    r.Key(vk::Right);
    EXPECT_EQ(r.Html()->Caret().Pos, c.to);
  }
}

TEST(RichTextEditorCaret, DownInTheLastRow_DoesNotJumpSideways) {
  // In the last row the second cell has three lines and the first just one. The lines c and d are
  // therefore lower than a, and a plain search for the next line below would land in the
  // neighbouring cell.
  const QString table = QStringLiteral(
      "<table><tr><td><p>top</p></td><td><p>t2</p></td></tr>"
      "<tr><td><p>a</p></td><td><p>b<br/>c<br/>d</p></td></tr></table>");
  TRich r(table, true);
  ASSERT_NE(r.Open(), nullptr);
  TTextElement* a = r.TextOf(QStringLiteral("a"));
  r.Html()->SetCaret(a, 2);
  r.Key(vk::Down);
  EXPECT_EQ(r.Html()->Caret().Element, a);
  // In the first row Down goes down.
  r.Html()->SetCaret(r.TextOf(QStringLiteral("top")), 2);
  r.Key(vk::Down);
  EXPECT_EQ(r.Html()->Caret().Element, a);
  // With text after the table, Down leaves the last row.
  TRich after(table + QStringLiteral("<p>after</p>"), true);
  ASSERT_NE(after.Open(), nullptr);
  after.Html()->SetCaret(after.TextOf(QStringLiteral("a")), 2);
  after.Key(vk::Down);
  EXPECT_NE(after.Html()->Caret().Element, after.TextOf(QStringLiteral("a")));
}

// ---- Keys, wheel, typing ----

TEST(RichTextEditorKeys, EscapeClosesWithoutApplying_UndoAndRedoDoNothing) {
  TRich r(QStringLiteral("<p>keep</p>"));
  // Taken before the editor opens, so the comparison at the end also covers changes made by
  // opening and closing it.
  const QByteArray before = StateOf(r.Shape);
  TVEKTextEditor* editor = r.Open();
  ASSERT_NE(editor, nullptr);
  r.Html()->SetCaret(r.TextOf(QStringLiteral("keep")), 5);
  r.Type(QStringLiteral("s"));
  const QString typed = r.Html()->HTML();
  editor->Command(TVEKEditorCommand::editUndo, 0);
  editor->Command(TVEKEditorCommand::editRedo, 0);
  EXPECT_EQ(r.Html()->HTML(), typed);
  EXPECT_TRUE(r.Html()->TakesKey(vk::Escape, QChar(), {}));
  // Real variables instead of the Key helper, because the test checks that the key comes back as
  // 0, the sign that it was used and goes no further. The editor is closed by this call, so its
  // pointer and Html() are not used afterwards.
  Word key = vk::Escape;
  QChar ch;
  r.Html()->KeyDown(key, ch, {});
  EXPECT_EQ(key, 0);
  EXPECT_EQ(r.Selection->Editor(), nullptr);
  EXPECT_EQ(StateOf(r.Shape), before);
  // The typed letter must leave no trace outside the editor: neither in the shape nor as a step on
  // the undo stack.
  EXPECT_FALSE(r.Stack().CanUndo());
}

TEST(RichTextEditorKeys, TheWheelIsNeverHandled) {
  TRich r(QStringLiteral("<p>text</p>"));
  ASSERT_NE(r.Open(), nullptr);
  // Starting from true shows that the control clears the flag itself; the second call, with Ctrl
  // and the other direction, starts from false and must leave it so.
  bool handled = true;
  r.Html()->MouseWheel({}, 120, handled);
  EXPECT_FALSE(handled);
  handled = false;
  r.Html()->MouseWheel(TShiftState::ssCtrl, -120, handled);
  EXPECT_FALSE(handled);
}

TEST(RichTextEditorKeys, ATypedWebAddressAndABlankStayPlainText) {
  TRich r(QStringLiteral("<p>go</p>"));
  ASSERT_NE(r.Open(), nullptr);
  r.Html()->SetCaret(r.TextOf(QStringLiteral("go")), 3);
  r.Type(QStringLiteral(" www.example.com and i "));
  const QString html = r.Html()->HTML();
  EXPECT_FALSE(html.contains(QStringLiteral("<a"))) << html.toStdString();
  EXPECT_TRUE(html.contains(QStringLiteral("go www.example.com and i"))) << html.toStdString();
}

}  // namespace
