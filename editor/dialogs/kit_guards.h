#pragma once

// The guards every panel and dialog wraps its changes in: an updating flag that no exception leaves set,
// an undo step whose redo half is written on every way out of the change, and an undo group that is
// always closed. The sender memory decides RepeatLast: the same control sending again joins its step.

#include "editor/shell/undo_scope.h"
#include "platform/finally.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <optional>

class TVEKObject;
class TVEKSelection;
enum class TUndoStepType : uint8_t;

// Remembers which control sent the last change, so that a dragged slider or typing joins one undo step.
class TChangeSender {
 public:
  // Whether sender also sent the previous change; sender becomes the last one.
  bool Repeats(QObject* sender);
  void Forget() { FLast.clear(); }

 private:
  QPointer<QObject> FLast;
};

// The shell's undo scope for a panel, which may have no selection: then nothing is written.
class TUndoStep {
 public:
  TUndoStep(TVEKSelection* selection, TUndoStepType kind, const QList<TVEKObject*>& objects, bool repeatLast);
  TUndoStep(const TUndoStep&) = delete;
  TUndoStep& operator=(const TUndoStep&) = delete;

 private:
  std::optional<TUndoScope> FScope;
};

// GroupUndo(steps) on entry and GroupUndo(0) on every way out: the steps inside undo as one.
class TUndoGroup {
 public:
  TUndoGroup(TVEKSelection* selection, int steps);
  ~TUndoGroup();
  TUndoGroup(const TUndoGroup&) = delete;
  TUndoGroup& operator=(const TUndoGroup&) = delete;

 private:
  TVEKSelection* FSelection;
};
