#include "editor/dialogs/kit_guards.h"

#include "editor/editing/selection.h"
#include "platform/error_sink.h"

bool TChangeSender::Repeats(QObject* sender) {
  const bool same = sender && FLast == sender;
  FLast = sender;
  return same;
}

TUndoStep::TUndoStep(TVEKSelection* selection, TUndoStepType kind, const QList<TVEKObject*>& objects,
                     bool repeatLast)
    : FSelection(selection), FKind(kind), FObjects(objects), FRepeatLast(repeatLast) {
  if (FSelection) FSelection->WriteUndo(FKind, FObjects, true, FRepeatLast);
}

TUndoStep::~TUndoStep() {
  if (!FSelection) return;
  // Also while unwinding: the redo half is written, and a failure to write it must not end the program.
  try {
    FSelection->WriteUndo(FKind, FObjects, false, FRepeatLast);
  } catch (...) {
    ReportCurrentException();
  }
}

TUndoGroup::TUndoGroup(TVEKSelection* selection, int steps) : FSelection(selection) {
  if (FSelection) FSelection->GroupUndo(steps);
}

TUndoGroup::~TUndoGroup() {
  if (!FSelection) return;
  try {
    FSelection->GroupUndo(0);
  } catch (...) {
    ReportCurrentException();
  }
}
