#pragma once

// One undoable change made by a shell command: the constructor writes the undo half of the step (the
// state before), and the end of the scope writes the redo half (the state after) on every way out, an
// error included, so that no command leaves the undo stack with an open step. What has to follow the
// redo half whatever happened (marking the view changed, showing the selection again) goes into Then.

#include <QList>

#include <cstdint>

#include <functional>

class TVEKObject;
class TVEKSelection;
enum class TUndoStepType : uint8_t;

class TUndoScope {
 public:
  // RepeatLast joins the step to the previous one of the same kind about the same objects.
  TUndoScope(TVEKSelection& selection, TUndoStepType kind, QList<TVEKObject*> objects, bool repeatLast = false);
  // Closes the step unless Close did; an error there is reported, never thrown.
  ~TUndoScope();
  TUndoScope(const TUndoScope&) = delete;
  TUndoScope& operator=(const TUndoScope&) = delete;

  // Writes the redo half, then runs Then; once only. An error of either goes to the caller.
  void Close();
  bool Closed() const { return FClosed; }
  const QList<TVEKObject*>& Objects() const { return FObjects; }

  // Runs after the redo half, also when the change failed.
  std::function<void()> Then;

 private:
  TVEKSelection& FSelection;
  TUndoStepType FKind;
  QList<TVEKObject*> FObjects;
  bool FRepeatLast;
  bool FClosed = false;
};
