// Undo and redo of the current view: inside an open in-place editor its own history, else the view's
// undo stack.

#include "tools/editor/main_window.h"

#include "editor/editing/document_view.h"
#include "editor/editing/inplace_editor.h"
#include "editor/editing/selection.h"
#include "editor/editing/undo_stack.h"
#include "editor/shell/shell_routines.h"
#include "tools/editor/documents.h"

#include <QAbstractButton>
#include <QAction>

void TfrmMAIN::actUndoRedoExecute(QObject* sender) {
  // The menu commands and the toolbar buttons carry the direction; any other sender does nothing.
  const intptr_t tag = (qobject_cast<QAction*>(sender) || qobject_cast<QAbstractButton*>(sender)) ? WidgetTag(sender) : 0;
  TfrmVIEW* view = CurrentView();
  TVEKSelection* selection = view ? view->Selector : nullptr;
  if (selection && (tag == -1 || tag == 1)) {
    const bool undo = tag == -1;
    // An object still waiting to be placed was never a step: it goes before the stack replays.
    if (selection->IsInserting()) selection->EndInsert(false);
    if (selection->IsEditing() && selection->Editor()) {
      selection->Editor()->Command(undo ? TVEKEditorCommand::editUndo : TVEKEditorCommand::editRedo, 0);
    } else if (TVEKUndoStack* stack = selection->UndoStack()) {
      // A step that is not there changes nothing, so the tab must not ask to be saved for it.
      if (undo ? stack->CanUndo() : stack->CanRedo()) {
        if (undo) stack->Undo();
        else stack->Redo();
        // Back where the file was saved, the document holds what the file holds.
        view->SetAnyChanges(!stack->AtSavedState());
        FDocuments->UpdateTabCaption(view);
      }
    }
  }
  UpdateCommandStates(view, TCommandScope::Moved);
}
