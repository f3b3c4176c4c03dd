#pragma once

// The undo and redo history of one document view, kept in a file of records. Every change is recorded
// as two halves: an undo half written before it (the state to go back to) and a redo half written after
// it. Record 2k is the undo half of step k and record 2k + 1 its redo half; the list in memory holds only
// where each record starts. Undo and redo replay one step, or a bracketed group of steps: objects are
// found by name, re-created by class name where they were freed, their states restored, and the
// selection rebuilt from the objects the record names.
//
// A record: int32 group length, int32 step kind, then the kind's data, in the packed encoding. Every
// object state in it is an int32 byte count followed by the object-state record, so that the state of an
// object that is missing or cannot be created is skipped exactly and the rest of the record replays.
// New records always go at the end of the file. A half that cannot be written (a full disk) is dropped
// whole, with its step, and reported once to the error sink; the history stays as it was.

#include "platform/types.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

class TComponent;
class TMemoryStream;
class TStream;
class TVEKObject;
class TVEKSelection;
template <typename T>
class TGuardedPtr;

// The kinds of undoable change, stored by ordinal.
enum class TUndoStepType : uint8_t {
  uSelect,
  uMove,
  uAdd,
  uDelete,
  uFlipped,
  uEdited,
  uChanged,
  uCanvasSized,
  uCanvasBackground,
  uCanvasBackgroundImage,
  uCanvasBackgroundAudio,
  uCanvasStyles,
  uNameChanged,
  uStrokeChanged,
  uShadowChanged,
  uDataChanged,
  uMetaChanged,
  uPictureChanged,
  uGroup,
  uUngroup,
  uAllObjects
};
inline constexpr int kUndoStepTypeCount = int(TUndoStepType::uAllObjects) + 1;

class TVEKUndoStack {
 public:
  // Creates the record file new: an existing file or link of that name is refused with EFCreateError.
  TVEKUndoStack(TVEKSelection* ASelector, const QString& AFilename);
  // Records into AStream (taken over) instead of a file of its own.
  TVEKUndoStack(TVEKSelection* ASelector, std::unique_ptr<TStream> AStream);
  // Deletes the record file.
  ~TVEKUndoStack();
  TVEKUndoStack(const TVEKUndoStack&) = delete;
  TVEKUndoStack& operator=(const TVEKUndoStack&) = delete;

  // Writes one half of a step about ObjData. uSelect writes nothing; uAdd, uDelete and uNameChanged write
  // both halves at once whatever UndoStep says (after the objects exist, before they are freed).
  // RepeatLast merges a step with the previous one when both are of the same kind about the same objects
  // in the same order: a held key then undoes in one step.
  void WriteUndoStep(TUndoStepType StepType, const QList<TVEKObject*>& ObjData, bool UndoStep, bool RepeatLast);
  bool CanUndo() const { return fIndex > 0; }
  bool CanRedo() const { return fIndex < Integer(fOffsets.size()) - 1; }
  void Undo();
  void Redo();
  // After every write, undo and redo: what can be undone or redone may have changed.
  std::function<void(TVEKUndoStack* Sender)> OnChange;

  // The saved state: where the stack stood when the document was last saved or opened. Undo and redo that
  // end there bring back what the file holds, until a write cuts the records of that state away or the
  // document changes in a way the stack does not record (ForgetSavedState).
  void MarkSaved() { fSavedIndex = fIndex; }
  void ForgetSavedState() { fSavedIndex = kNoSavedState; }
  bool AtSavedState() const { return fSavedIndex != kNoSavedState && fIndex == fSavedIndex; }
  // An undo or redo is replaying its records.
  bool Replaying() const { return fReplaying; }

  // Brackets: a positive count opens one (a bracket opened inside another joins it), 0 closes one; when
  // the outermost closes, the steps written inside undo and redo as one, whatever counts were declared.
  void SetStepLength(Integer ASteps);
  Integer GroupDepth() const { return fGroupDepth; }

  // The record file, and where things stand (for the view and for tests).
  const QString& FileName() const { return fFilename; }
  Integer Index() const { return fIndex; }
  Integer RecordCount() const { return Integer(fOffsets.size()); }
  Int64 RecordOffset(Integer AIndex) const { return fOffsets.at(AIndex); }
  TStream& Stream() { return *fStream; }

 private:
  // Builds the bytes of one half.
  void WriteHalf(TMemoryStream& Out, TUndoStepType StepType, const QList<TVEKObject*>& ObjData, bool UndoStep);
  // Appends the halves at the end of the file as records; false (reported) when the file refused them.
  bool AppendRecords(const QList<const TMemoryStream*>& Halves);
  // Replays one record; returns its group length.
  Integer ReadStep(Integer ARecord, bool AUndo);
  bool SameAsLast(TUndoStepType StepType, const QList<TVEKObject*>& ObjData) const;
  void ForgetLast();

  static constexpr Integer kNoSavedState = -2;

  TVEKSelection* fSelector;
  QString fFilename;
  std::unique_ptr<TStream> fStream;
  QList<Int64> fOffsets;
  Integer fIndex = -1;
  Integer fSavedIndex = -1;
  bool fReplaying = false;
  Integer fGroupDepth = 0;
  // The first record written inside the open bracket.
  Integer fGroupStart = -1;
  // Set when an undo half was dropped, so that its redo half goes too.
  bool fDropNextRedo = false;
  TUndoStepType fLastUndoType = TUndoStepType::uSelect;
  std::unique_ptr<QList<TGuardedPtr<TVEKObject>>> fLastObjectList;
};
