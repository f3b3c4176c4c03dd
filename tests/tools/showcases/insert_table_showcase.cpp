// The table dialog for a new table, and for two selected tables whose rows differ ("(Mixed)").

#include "editor/dialogs/insert_table.h"
#include "editor/editing/document_view.h"
#include "editor/editing/selection.h"
#include "engine/model/canvas.h"
#include "engine/model/table.h"
#include "showcase.h"

namespace {

// A new table needs no view, so Init gets null and the function ends early. The mixed case builds
// a hidden view that belongs to the dialog.
QWidget* MakeTable(const QString& name, bool mixed) {
  auto* dialog = new TFrmInsertTable;
  dialog->setObjectName(name);
  if (!mixed) {
    dialog->Init(nullptr);
    return dialog;
  }
  TfrmVIEW* view = TfrmVIEW::CreateSize(nullptr, 400, 300, 96, QString());
  view->setParent(dialog);
  view->hide();
  // Both tables have the same bounds and two columns, so only the row count, 3 against 5, differs
  // between them.
  for (int rows : {3, 5}) {
    auto* t = new TVEKTable(view->CNV);
    t->SetBounds(10, 10, 300, 100);
    QString html = QStringLiteral("<body><table>");
    for (int r = 0; r < rows; ++r) html += QStringLiteral("<tr><td><p>a</p></td><td><p>b</p></td></tr>");
    t->SetHTML(html + QStringLiteral("</table></body>"));
    view->Selector->AddOrRemoveObject(t, false);
  }
  // Called once both tables are in the selection, since the dialog takes its values from the view
  // it is given.
  dialog->Init(view);
  return dialog;
}

const TShowcaseRegistration single(QStringLiteral("insert_table_new"),
                                   [](std::vector<QWidget*>&) { return MakeTable(QStringLiteral("insert_table_new"), false); });
const TShowcaseRegistration mixed(QStringLiteral("insert_table_mixed"),
                                  [](std::vector<QWidget*>&) { return MakeTable(QStringLiteral("insert_table_mixed"), true); });

}  // namespace
