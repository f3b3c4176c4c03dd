// The text section's table menu, driven through its button and items: which items a table offers when it
// is and is not edited in place, a cell operation that the edit's Apply writes, and the table dialog.
#include "editor/dialogs/format_object.h"

#include "editor/dialogs/drop_down_button.h"
#include "editor/dialogs/insert_table.h"
#include "editor/editing/rich_text_editor.h"
#include "editor/shell/dialog_seams.h"
#include "engine/model/table.h"
#include "format_panel_fixture.h"
#include "platform/html/html_document.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QToolButton>

namespace {

using zbtest::StateOf;
using zbtest::TPanelFixture;
using zbtest::TWidgetDriver;

// Works the table menu against tables whose cells each hold a single "x", and checks row and
// column counts, cell padding and undo depth. Item states are read after Open has shown the popup,
// and Pick opens it, requires the item to be enabled and clicks it. Cell operations go to the open
// in-place editor and reach the table when the edit ends with true, whereas the format dialog
// writes to the selected tables directly. Both ways are expected to cost one undo step.
struct TTableMenuFixture : TPanelFixture {
  TVEKTable* Table(const QString& name, int rows, int cols, int padding, const TRectF& r = TRectF(20, 20, 320, 120)) {
    auto* t = Make<TVEKTable>(name, r);
    QString html = QStringLiteral("<body><table>");
    for (int i = 0; i < rows; ++i)
      html += QStringLiteral("<tr>") + QStringLiteral("<td><p>x</p></td>").repeated(cols) + QStringLiteral("</tr>");
    t->SetHTML(html + QStringLiteral("</table></body>"));
    t->SetCellPadding(padding);
    return t;
  }
  void SelectTables(std::initializer_list<TVEKObject*> objects) {
    Select(objects);
    Panel->InitText(&Selection());
    Expand(Panel->lblTextFormat);
  }
  // Looks an item up by object name, not by its visible text, and gives null when there is none.
  QAction* Item(const char* name) { return Panel->popTableActions->findChild<QAction*>(QString::fromLatin1(name)); }
  // Opens the menu from its button, as the user does.
  void Open() {
    ASSERT_TRUE(Panel->btnTableActions->isVisible());
    Driver.Click(Panel->btnTableActions);
    ASSERT_TRUE(Panel->popTableActions->isVisible());
  }
  void Pick(const char* name) {
    // Opening comes before the enabled check, so the state read is the one the user would see. A
    // click on a disabled item would do nothing and the failure would only appear later.
    Open();
    QAction* a = Item(name);
    ASSERT_TRUE(a && a->isEnabled()) << name;
    Driver.Click(Panel->popTableActions, Panel->popTableActions->actionGeometry(a).center());
  }
};

TEST(FormatTextTable, CellItems_NeedTheTableEditedInPlace_AndMergeNeedsSelectedCells) {
  TTableMenuFixture f;
  auto* t = f.Table(QStringLiteral("T"), 2, 2, 1);
  f.SelectTables({t});
  EXPECT_TRUE(f.Panel->pnlTableFormat->isVisible());
  f.Open();
  EXPECT_TRUE(f.Item("mnuFormatTable")->isEnabled());
  // With the table selected but not edited there is no caret or cell selection for these to act
  // on; only the format item applies to the whole table.
  for (const char* n : {"mnuMergeCells", "mnuSplitCell", "mnuAddRow", "mnuAddColumn", "mnuDeleteRows", "mnuDeleteColumn"})
    EXPECT_FALSE(f.Item(n)->isEnabled()) << n;
  // The popup is closed before the next step because Open expects its click on the button to show
  // it.
  f.Panel->popTableActions->hide();

  f.Selection().StartEdit(0, 0, TVEKSelection::TEditMode::Default);
  auto* editor = dynamic_cast<TVEKTextEditor*>(f.Selection().Editor());
  ASSERT_NE(editor, nullptr);
  TVEKHtmlEditor* html = editor->HtmlEditor();
  TElement* first = nullptr;
  for (TElement* e = html->Doc().Root(); e && !first; e = e->NextElement())
    if (e->IsText()) first = e;
  ASSERT_NE(first, nullptr);
  // Position 1 is in front of the cell's "x". A caret alone enables the row, column and split
  // items, while merging stays off.
  html->SetCaret(first, 1);
  f.Open();
  for (const char* n : {"mnuSplitCell", "mnuAddRow", "mnuAddColumn", "mnuDeleteRows", "mnuDeleteColumn"})
    EXPECT_TRUE(f.Item(n)->isEnabled()) << n;
  EXPECT_FALSE(f.Item("mnuMergeCells")->isEnabled());
  f.Panel->popTableActions->hide();
  html->SelectAll();
  // Selecting everything must switch the editor to selecting cells. Checking that first separates
  // a failed selection from a wrong menu state.
  ASSERT_TRUE(html->CellMode());
  f.Open();
  EXPECT_TRUE(f.Item("mnuMergeCells")->isEnabled());
  f.Panel->popTableActions->hide();
  // The edit is dropped before another object is selected.
  f.Selection().EndEdit(false);

  // A text is no table: the table row goes.
  auto* text = f.Make<TVEKText>(QStringLiteral("X"), TRectF(20, 200, 200, 240));
  f.SelectTables({text});
  EXPECT_FALSE(f.Panel->pnlTableFormat->isVisible());
}

TEST(FormatTextTable, AddRowWhileEditing_IsWrittenByApply_InOneStep) {
  TTableMenuFixture f;
  auto* t = f.Table(QStringLiteral("T"), 2, 3, 1);
  f.SelectTables({t});
  f.Selection().StartEdit(0, 0, TVEKSelection::TEditMode::Default);
  auto* editor = dynamic_cast<TVEKTextEditor*>(f.Selection().Editor());
  ASSERT_NE(editor, nullptr);
  TElement* first = nullptr;
  for (TElement* e = editor->HtmlEditor()->Doc().Root(); e && !first; e = e->NextElement())
    if (e->IsText()) first = e;
  // The caret in the first cell gives the row command its place in the table.
  editor->HtmlEditor()->SetCaret(first, 1);
  f.Pick("mnuAddRow");
  // Nothing is written before Apply.
  EXPECT_EQ(f.UndoDepth(), 0);
  // The new row so far lives in the editor, which is how a pending change differs from a command
  // that did nothing.
  EXPECT_TRUE(editor->AnyChanges());
  f.Selection().EndEdit(true);
  EXPECT_EQ(t->RowCount(), 3);
  EXPECT_EQ(t->ColCount(), 3);
  EXPECT_EQ(f.UndoDepth(), 1);
  f.Stack().Undo();
  EXPECT_EQ(t->RowCount(), 2);
}

TEST(FormatTextTable, FormatTable_UpOnMixedRows_GivesBothSix_ColumnsAndPaddingUntouched_InOneStep) {
  TTableMenuFixture f;
  auto* a = f.Table(QStringLiteral("A"), 3, 2, 1);
  auto* b = f.Table(QStringLiteral("B"), 5, 4, 3, TRectF(20, 150, 320, 280));
  f.SelectTables({a, b});
  TScriptedResponder script;
  // The answer is registered before the item is picked, because the modal dialog runs inside that
  // click. The return value is the dialog's result: 1 accepts, 2 cancels, and 2 is also given for
  // a dialog of another type.
  script.AnswerModal([&](QDialog* d) {
    auto* dialog = dynamic_cast<TFrmInsertTable*>(d);
    if (!dialog) return 2;
    EXPECT_EQ(dialog->edRows->Edit()->text(), QString());  // the tables differ
    TWidgetDriver::ShowActive(dialog);
    // The field starts empty because the tables have 3 and 5 rows. Up gives 6, one more than the
    // larger count, not 4.
    f.Driver.Click(dialog->edRows->SpinUp());
    EXPECT_EQ(dialog->edRows->Edit()->text(), QStringLiteral("6"));
    return 1;
  });
  f.Pick("mnuFormatTable");
  // No other dialog may have come up without an answer.
  EXPECT_EQ(script.Unanswered, 0);
  EXPECT_EQ(a->RowCount(), 6);
  EXPECT_EQ(b->RowCount(), 6);
  // The tables differ in columns and padding too. Fields left alone in the dialog must leave each
  // table its own values.
  EXPECT_EQ(a->ColCount(), 2);
  EXPECT_EQ(b->ColCount(), 4);
  EXPECT_EQ(a->CellPadding(), 1);
  EXPECT_EQ(b->CellPadding(), 3);
  EXPECT_EQ(f.UndoDepth(), 1);
  f.Stack().Undo();
  // One undo returns both tables, each to its own former count.
  EXPECT_EQ(a->RowCount(), 3);
  EXPECT_EQ(b->RowCount(), 5);
  EXPECT_EQ(b->ColCount(), 4);

  // Cancel changes nothing.
  f.Stack().Redo();
  TScriptedResponder cancel;
  cancel.AnswerModal(2);
  f.Pick("mnuFormatTable");
  EXPECT_EQ(a->RowCount(), 6);
  // The redo brought back the one step, and cancelling must not add a second.
  EXPECT_EQ(f.UndoDepth(), 1);
}

}  // namespace
