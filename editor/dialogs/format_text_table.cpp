// The text section's "Table Actions": the cell operations of the open table editor and the table dialog
// for the selected tables.
#include "editor/dialogs/format_object.h"

#include "editor/dialogs/insert_table.h"
#include "editor/dialogs/kit_guards.h"
#include "editor/editing/document_view.h"
#include "editor/editing/rich_text_editor.h"
#include "editor/editing/selection.h"
#include "editor/editing/undo_stack.h"
#include "editor/shell/shell_routines.h"
#include "engine/model/table.h"
#include "platform/html/html_document.h"

#include <QAction>
#include <QMenu>

#include <memory>
#include <optional>

namespace {

bool TablesSelected(const TVEKSelection* S) {
  return S && S->SelectionAllSameClass() && !S->Objects().isEmpty() && dynamic_cast<TVEKTable*>(S->Objects().first());
}

TVEKHtmlEditor* OpenTableEditor(const TVEKSelection* S) {
  auto* editor = S->IsEditing() ? dynamic_cast<TVEKTextEditor*>(S->Editor()) : nullptr;
  return editor ? editor->HtmlEditor() : nullptr;
}

// The edited document changed behind the control's back: laid out again and reported as the control's own
// change, so that the edit's Apply writes it.
void ReportEditorChange(TVEKHtmlEditor* html) {
  html->Doc().Recalc();
  if (html->OnChange) html->OnChange(html);
}

}  // namespace

void TfrmFormatObject::popTableActionsPopup() {
  TVEKSelection* S = AView ? AView->Selector : nullptr;
  if (!TablesSelected(S)) return;
  TVEKHtmlEditor* html = OpenTableEditor(S);
  const bool editing = html != nullptr;
  for (QAction* a : popTableActions->actions()) {
    if (a->isSeparator()) continue;
    const intptr_t t = WidgetTag(a);
    if (t == 0) a->setEnabled(true);
    else if (t == -1) a->setEnabled(editing && html->CellMode());
    else a->setEnabled(editing);
  }
}

void TfrmFormatObject::popTableActionClick(QAction* Sender) {
  TVEKSelection* S = AView ? AView->Selector : nullptr;
  if (!Sender || !TablesSelected(S)) return;
  const intptr_t t = WidgetTag(Sender);
  if (t != 0) {
    TVEKHtmlEditor* html = OpenTableEditor(S);
    if (!html) return;
    // Each operation reports its own change to the edit; no undo step is written here.
    switch (t) {
      case -1: html->TableMergeCells(); break;
      case 1: html->TableUnmergeCells(); break;
      case 11: html->TableAddRow(); break;
      case 12: html->TableAddCol(); break;
      case -11: html->TableDeleteRow(); break;
      case -12: html->TableDeleteCol(); break;
      default: break;
    }
    return;
  }

  auto dialog = std::make_unique<TFrmInsertTable>();
  dialog->Init(AView);
  if (dialog->Run() != 1) return;
  TVEKHtmlEditor* html = OpenTableEditor(S);
  const QList<TVEKObject*> objects = S->Objects();
  std::optional<TUndoStep> step;
  if (!html) step.emplace(S, TUndoStepType::uDataChanged, objects, false);
  const std::optional<int> rows = dialog->Rows(), cols = dialog->Cols(), padding = dialog->CellPadding();
  for (TVEKObject* o : objects) {
    auto* table = dynamic_cast<TVEKTable*>(o);
    if (!table) continue;
    if (rows && *rows != table->RowCount()) table->SetRowCount(*rows);
    if (cols && *cols != table->ColCount()) table->SetColCount(*cols);
    if (padding && *padding != table->CellPadding()) table->SetCellPadding(*padding);
  }
  if (html) {
    ReportEditorChange(html);
  } else {
    step.reset();
    S->DisplaySelection(TVEKSelectionChangedScope::selChanged, true);
  }
}
