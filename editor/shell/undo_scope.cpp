/*
 * Brackets a change between two WriteUndo calls with the same kind, objects and repeat flag: one
 * on construction, one in Close, which the destructor calls if nobody else did.
 */
#include "editor/shell/undo_scope.h"

#include "editor/editing/selection.h"
#include "editor/editing/undo_stack.h"
#include "platform/error_sink.h"

#include <exception>
#include <utility>

TUndoScope::TUndoScope(TVEKSelection& selection, TUndoStepType kind, QList<TVEKObject*> objects, bool repeatLast)
    : FSelection(selection), FKind(kind), FObjects(std::move(objects)), FRepeatLast(repeatLast) {
  FSelection.WriteUndo(FKind, FObjects, true, FRepeatLast);
}

TUndoScope::~TUndoScope() {
  if (FClosed) return;
  try {
    Close();
  } catch (...) {
    ReportCurrentException();
  }
}

void TUndoScope::Close() {
  if (FClosed) return;
  // Set before any work, so that after a Close that threw the destructor does not write the redo
  // half again.
  FClosed = true;
  // Then runs even when the redo half failed; the first error is the one that goes on.
  std::exception_ptr failure;
  try {
    FSelection.WriteUndo(FKind, FObjects, false, FRepeatLast);
  } catch (...) {
    failure = std::current_exception();
  }
  if (Then) {
    try {
      Then();
    } catch (...) {
      if (!failure) failure = std::current_exception();
    }
  }
  if (failure) std::rethrow_exception(failure);
}
