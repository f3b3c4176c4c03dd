/*
 * Undo guards that do nothing when there is no selection, and a one-slot memory of the last
 * sender.
 */
#include "editor/dialogs/kit_guards.h"

#include "editor/editing/selection.h"
#include "platform/error_sink.h"

bool TChangeSender::Repeats(QObject* sender) {
  const bool same = sender && FLast == sender;
  FLast = sender;
  return same;
}

TUndoStep::TUndoStep(TVEKSelection* selection, TUndoStepType kind, const QList<TVEKObject*>& objects,
                     bool repeatLast) {
  if (selection) FScope.emplace(*selection, kind, objects, repeatLast);
}

TUndoGroup::TUndoGroup(TVEKSelection* selection, int steps) : FSelection(selection) {
  if (FSelection) FSelection->GroupUndo(steps);
}

TUndoGroup::~TUndoGroup() {
  if (!FSelection) return;
  // An exception leaving a destructor would end the program, so a failure to close the group is
  // only reported.
  try {
    FSelection->GroupUndo(0);
  } catch (...) {
    ReportCurrentException();
  }
}
