// The table dialog driven with complete events: the fields for a new table and for selected tables, the
// spin buttons' limits, leaving a field with text that is no number, and the numbers read after OK.

#include "editor/dialogs/insert_table.h"

#include "editor/editing/document_view.h"
#include "editor/editing/selection.h"
#include "engine/model/canvas.h"
#include "engine/model/table.h"
#include "support/host/widget_driver.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QToolButton>

#include <memory>

namespace zbtest {
namespace {

// Drives the table dialog with clicks and keys and compares the text in its fields with the
// numbers it hands back. Tables are made and selected before Show, because the dialog takes its
// starting values from the view passed to Init; null stands for a new table. Members are destroyed
// in reverse order, so the dialog goes before the view, and the view before the directory that
// holds its undo file.
struct TTableFixture {
  QTemporaryDir Dir;
  std::unique_ptr<TfrmVIEW> View;
  TFrmInsertTable Dialog;
  TWidgetDriver Driver;

  TTableFixture() {
    View.reset(TfrmVIEW::CreateSize(nullptr, 400, 300, 96, Dir.filePath(QStringLiteral("undo.bin"))));
  }
  TVEKTable* Table(const QString& name, int rows, int cols, int padding) {
    auto* t = new TVEKTable(View->CNV);
    t->SetName(name);
    t->SetBounds(10, 10, 300, 100);
    QString html = QStringLiteral("<body><table>");
    for (int r = 0; r < rows; ++r) html += QStringLiteral("<tr>") + QStringLiteral("<td><p>x</p></td>").repeated(cols) + QStringLiteral("</tr>");
    t->SetHTML(html + QStringLiteral("</table></body>"));
    t->SetCellPadding(padding);
    // Each call adds to the selection, so two calls give the dialog two tables to compare.
    View->Selector->AddOrRemoveObject(t, false);
    return t;
  }
  void Show(TfrmVIEW* source) {
    Dialog.Init(source);
    TWidgetDriver::ShowActive(&Dialog);
  }
  QString Text(TTableNumberField* f) { return f->Edit()->text(); }
  // Types into the field and leaves it with Tab.
  void TypeAndLeave(TTableNumberField* f, const QString& text) {
    Driver.Click(f->Edit());
    // Selecting the old text first makes the typing replace it; otherwise "39" would be mixed with
    // the "3" already there.
    Driver.Key(Qt::Key_A, Qt::ControlModifier);
    Driver.Type(text);
    Driver.Key(Qt::Key_Tab);
  }
};

TEST(InsertTable, ANewTable_Shows3By3WithPadding1_InTheNewTableCaption_AndTheRowsFieldFocused) {
  TTableFixture f;
  f.Show(nullptr);
  EXPECT_EQ(f.Dialog.windowTitle(), QStringLiteral("Insert New Table"));
  EXPECT_EQ(f.Text(f.Dialog.edRows), QStringLiteral("3"));
  EXPECT_EQ(f.Text(f.Dialog.edCols), QStringLiteral("3"));
  EXPECT_EQ(f.Text(f.Dialog.edCellPadding), QStringLiteral("1"));
  EXPECT_TRUE(f.Dialog.edRows->Edit()->hasFocus());
  EXPECT_EQ(f.Dialog.Rows(), 3);
  EXPECT_EQ(f.Dialog.Cols(), 3);
  EXPECT_EQ(f.Dialog.CellPadding(), 1);
}

TEST(InsertTable, TablesThatDiffer_ShowMixed_AndTheUpButtonStartsFromTheLargest) {
  TTableFixture f;
  f.Table(QStringLiteral("T1"), 3, 4, 2);
  // Only the row counts differ, 3 against 5, so the rows field is mixed while the columns field
  // still shows the shared 4.
  f.Table(QStringLiteral("T2"), 5, 4, 2);
  f.Show(f.View.get());
  EXPECT_EQ(f.Dialog.windowTitle(), QStringLiteral("Edit Table"));
  EXPECT_TRUE(f.Text(f.Dialog.edRows).isEmpty());
  EXPECT_EQ(f.Dialog.edRows->Edit()->placeholderText(), QStringLiteral("(Mixed)"));
  EXPECT_EQ(f.Text(f.Dialog.edCols), QStringLiteral("4"));
  EXPECT_FALSE(f.Dialog.Rows().has_value());
  // The step starts from the larger count, 5, and gives 6; starting from 3 would give 4.
  f.Driver.Click(f.Dialog.edRows->SpinUp());
  EXPECT_EQ(f.Text(f.Dialog.edRows), QStringLiteral("6"));
  EXPECT_EQ(f.Dialog.Rows(), 6);
}

TEST(InsertTable, LettersOrMinusOne_LeftInAField_RestoreTheLastNumber_WhileATyped100Stays) {
  TTableFixture f;
  f.Show(nullptr);
  f.TypeAndLeave(f.Dialog.edRows, QStringLiteral("abc"));
  EXPECT_EQ(f.Text(f.Dialog.edRows), QStringLiteral("3"));
  f.TypeAndLeave(f.Dialog.edRows, QStringLiteral("-1"));
  EXPECT_EQ(f.Text(f.Dialog.edRows), QStringLiteral("3"));
  // 100 is above the 40 where the spin buttons stop, so that limit does not apply to typed
  // numbers.
  f.TypeAndLeave(f.Dialog.edRows, QStringLiteral("100"));
  EXPECT_EQ(f.Text(f.Dialog.edRows), QStringLiteral("100"));
  EXPECT_EQ(f.Dialog.Rows(), 100);
}

TEST(InsertTable, TheSpinButtonsStopAt40AndAtTheLowerLimits) {
  TTableFixture f;
  f.Show(nullptr);
  // From 39 the first click reaches 40 and the other two must change nothing. Likewise, rows go 3,
  // 2, 1 and padding 1, 0 before their last clicks have no effect.
  f.TypeAndLeave(f.Dialog.edCols, QStringLiteral("39"));
  for (int i = 0; i < 3; ++i) f.Driver.Click(f.Dialog.edCols->SpinUp());
  EXPECT_EQ(f.Text(f.Dialog.edCols), QStringLiteral("40"));
  for (int i = 0; i < 3; ++i) f.Driver.Click(f.Dialog.edRows->SpinDown());
  EXPECT_EQ(f.Text(f.Dialog.edRows), QStringLiteral("1"));
  for (int i = 0; i < 3; ++i) f.Driver.Click(f.Dialog.edCellPadding->SpinDown());
  EXPECT_EQ(f.Text(f.Dialog.edCellPadding), QStringLiteral("0"));
}

TEST(InsertTable, TheNumbersReadAfterOk_AreKeptToWhatATableTakes) {
  struct Case {
    const char* Typed;
    int Rows;
    int Padding;
  };
  // The same text goes into both fields, whose ranges differ: 1 to 200 for rows, 0 to 100 for
  // padding. "-5" is raised to the lower limit, unlike "-1", which brings back the previous
  // number.
  const Case cases[] = {{"0", 1, 0}, {"-5", 1, 0}, {"100000", 200, 100}, {"100", 100, 100}};
  for (const Case& c : cases) {
    // A fresh fixture makes each case start from 3 rows and padding 1, not from the previous
    // case's numbers.
    TTableFixture f;
    f.Show(nullptr);
    f.TypeAndLeave(f.Dialog.edRows, QString::fromLatin1(c.Typed));
    f.TypeAndLeave(f.Dialog.edCellPadding, QString::fromLatin1(c.Typed));
    EXPECT_EQ(f.Dialog.Rows(), c.Rows) << c.Typed;
    EXPECT_EQ(f.Dialog.CellPadding(), c.Padding) << c.Typed;
  }
}

}  // namespace
}  // namespace zbtest
