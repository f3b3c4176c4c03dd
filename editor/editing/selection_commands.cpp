// The commands that change the structure of the drawing through the selection: deleting, grouping and
// ungrouping, z-order and flipping. Each writes an undo half before and a redo half after its change,
// also when the change raises; the error then goes on to the caller.
#include "editor/editing/selection.h"

#include "editor/editing/undo_stack.h"
#include "engine/model/canvas.h"
#include "engine/model/group.h"
#include "engine/model/object.h"
#include "platform/component.h"

#include <exception>

namespace {

bool IsGroup(const TVEKObject* o) { return dynamic_cast<const TVEKGroup*>(o) != nullptr; }

}  // namespace

bool TVEKSelection::CanGroup() const { return fObjectList.size() >= 2 && !fSelectionIncludesFrame; }

bool TVEKSelection::CanUngroup() const {
  Settle();
  for (const TVEKObject* o : fObjectList)
    if (IsGroup(o)) return true;
  return false;
}

void TVEKSelection::DeleteSelection() {
  // The objects go, so whatever their editor holds goes with them.
  if (fIsEditing || fEditor.Get()) EndEdit(false);
  Settle();
  if (fObjectList.isEmpty()) return;
  const QList<TVEKObject*> deletion = fObjectList;

  // Inside a group the group is dissolved first; the members that stay are grouped again afterwards,
  // under the group's name, and the three steps undo as one.
  TVEKObject* group = fBase ? fBase->FindObjectGroup(deletion.first()) : nullptr;
  const bool grouped = group != nullptr;
  bool regroup = false;
  QString groupName;
  if (grouped) {
    regroup = group->ControlsCount() > deletion.size() + 1;
    GroupUndo(regroup ? 3 : 2);
    fObjectList = {group};
    ListChanged();
    UpdateSelectionType();
    UpdateSelectedObjects();
    groupName = group->Name();
    UngroupSelection(false);
    // The released group waits to be freed; its name is free for the new group at once.
    group->SetName(fBase->FindUniqueName(groupName));
  }

  WriteUndo(TUndoStepType::uDelete, deletion, true, false);

  bool frameDeleted = false;
  TGuardedPtr<TVEKObject> renumber;
  // All leave the lists in one pass before any is freed: one by one, each would search them whole.
  ForgetObjects(QSet<const TVEKObject*>(deletion.cbegin(), deletion.cend()));
  for (qsizetype i = deletion.size() - 1; i >= 0; --i) {
    TVEKObject* o = deletion[i];
    if (auto* parent = dynamic_cast<TVEKBase*>(o->Parent())) parent->SetSelectedParent(false);
    if (o->IsFrame()) frameDeleted = true;
    if (!renumber && !o->IsFrame() && o->GetAnimationItem()) renumber = o->GetParentFrame();
    delete o;
  }

  if (regroup) {
    UpdateSelectedObjects();
    GroupSelection(groupName);
    UpdateSelectedObjects();
  }
  if (grouped) GroupUndo(0);
  ClearSelection(true);
  if (TVEKObject* frame = renumber.Get()) frame->ReorderFrameAnimations(nullptr);
  if (IsUpdating()) return;
  DoSelectionAction(TSelectionAction::DrawingChanged, TPoint(0, 0));
  if (frameDeleted) DoSelectionAction(TSelectionAction::FramesChanged, TPoint(0, 0));
  if (fBase) fBase->DoCalcSize();
  DisplaySelection(TVEKSelectionChangedScope::selChanged, true);
  if (fBase) fBase->DoDrawingChanged(this);
  DoSelectionAction(TSelectionAction::FramesChanged, TPoint(1, 0));
}

void TVEKSelection::GroupSelection() { GroupSelection(QString()); }

void TVEKSelection::GroupSelection(const QString& AName) {
  Settle();
  if (fObjectList.size() < 2) return;
  WriteUndo(TUndoStepType::uGroup, fObjectList, true, false);
  std::exception_ptr failure;
  try {
    if (fBase) fBase->GroupObjects(fObjectList);
    // Named before the redo half, so that redoing makes the group under this name.
    if (!AName.isEmpty() && fObjectList.size() == 1 && IsGroup(fObjectList.first()))
      fObjectList.first()->SetName(AName);
  } catch (...) {
    failure = std::current_exception();
  }
  UpdateSelectedObjects();
  UpdateSelectionType();
  DoSelectionAction(TSelectionAction::DrawingChanged, TPoint(0, 0));
  WriteUndo(TUndoStepType::uGroup, fObjectList, false, false);
  DisplaySelection(TVEKSelectionChangedScope::selChanged, true);
  if (failure) std::rethrow_exception(failure);
}

void TVEKSelection::UngroupSelection(bool Recursive) {
  Settle();
  if (!Recursive) WriteUndo(TUndoStepType::uUngroup, fObjectList, true, false);
  std::exception_ptr failure;
  try {
    if (fBase) fBase->UngroupObjects(fObjectList, Recursive);
  } catch (...) {
    failure = std::current_exception();
  }
  if (!Recursive) {
    SortInTreeOrder(fObjectList);
    UpdateSelectionType();
    UpdateSelectedObjects();
    DisplaySelection(TVEKSelectionChangedScope::selChanged, true);
    WriteUndo(TUndoStepType::uUngroup, fObjectList, false, false);
  }
  if (failure) std::rethrow_exception(failure);
}

bool TVEKSelection::CanMoveForwards() const {
  Settle();
  if (fObjectList.isEmpty()) return false;
  const TControl* parent = fObjectList.first()->ParentControl();
  if (!parent || parent->ControlsCount() == 0) return false;
  const TControl* limit = parent->Controls(parent->ControlsCount() - 1);
  for (const TVEKObject* o : fObjectList)
    if (!IsChildOfSelected(o) && o == limit) return false;
  return true;
}

bool TVEKSelection::CanMoveBackwards() const {
  Settle();
  if (fObjectList.isEmpty()) return false;
  const TControl* parent = fObjectList.first()->ParentControl();
  if (!parent || parent->ControlsCount() == 0) return false;
  const TControl* limit = nullptr;
  for (TVEKObject* child : ChildObjects(*parent)) {
    limit = child;
    break;
  }
  for (const TVEKObject* o : fObjectList)
    if (!IsChildOfSelected(o) && o == limit) return false;
  return true;
}

namespace {

// Moves the top-level objects of the list; the walking order keeps their order among themselves.
void MoveInZOrder(const TVEKSelection& s, const QList<TVEKObject*>& list, bool forwards, bool all) {
  const bool firstToLast = forwards == all;
  const qsizetype n = list.size();
  for (qsizetype k = 0; k < n; ++k) {
    TVEKObject* o = list[firstToLast ? k : n - 1 - k];
    if (s.IsChildOfSelected(o)) continue;
    if (all) {
      if (forwards) o->BringToFront();
      else o->SendToBack();
    } else {
      o->SetIndex(o->Index() + (forwards ? 1 : -1));
    }
  }
}

// One step of the stacking order for the whole selection, between its two undo halves. A failure part way
// still writes the redo half and reports the change, then goes on to the caller.
void MoveSelectionInZOrder(TVEKSelection& s, bool forwards, bool toEnd) {
  const QList<TVEKObject*> objects = s.Objects();
  s.WriteUndo(TUndoStepType::uMove, objects, true, false);
  std::exception_ptr failure;
  try {
    MoveInZOrder(s, objects, forwards, toEnd);
  } catch (...) {
    failure = std::current_exception();
  }
  s.WriteUndo(TUndoStepType::uMove, objects, false, false);
  if (s.Base() && !s.Base()->IsUpdating()) s.Base()->Repaint();
  s.DoSelectionAction(TSelectionAction::FramesChanged, TPoint(0, 0));
  s.DoSelectionAction(TSelectionAction::DrawingChanged, TPoint(0, 0));
  s.DoSelectionChanged(TVEKSelectionChangedScope::selMoved);
  if (failure) std::rethrow_exception(failure);
}

}  // namespace

void TVEKSelection::MoveForwards(bool ToTop) {
  if (CanMoveForwards()) MoveSelectionInZOrder(*this, true, ToTop);
}

void TVEKSelection::MoveBackwards(bool ToBottom) {
  if (CanMoveBackwards()) MoveSelectionInZOrder(*this, false, ToBottom);
}

void TVEKSelection::FlipSelection(bool Horz, bool Vert) {
  Settle();
  WriteUndo(TUndoStepType::uFlipped, fObjectList, true, false);
  const bool multiple =
      fSelectionType == TSelectionType::MultipleSameAnchestor || fSelectionType == TSelectionType::Multiple;
  std::exception_ptr failure;
  try {
    for (qsizetype i = fObjectList.size() - 1; i >= 0; --i) {
      TVEKObject* o = fObjectList[i];
      if (IsChildOfSelected(o)) continue;
      o->Flip(Horz, Vert, true);
      if (multiple) {
        // Trade places inside the selection box: mirror the centre across it.
        TPointF p = AbsoluteToLocal(o->LocalToAbsolute(o->LocalRect().CenterPoint()));
        if (Horz) p.X = Width() - p.X;
        if (Vert) p.Y = Height() - p.Y;
        const TPointF absolute = LocalToAbsolute(p);
        const TControl* parent = o->ParentControl();
        const TPointF centre = parent ? parent->AbsoluteToLocal(absolute) : absolute;
        o->SetPosition(centre - TPointF(o->Width() / 2 * o->Scale().X, o->Height() / 2 * o->Scale().Y));
      }
      o->Repaint();
    }
  } catch (...) {
    failure = std::current_exception();
  }
  WriteUndo(TUndoStepType::uFlipped, fObjectList, false, false);
  DisplaySelection(TVEKSelectionChangedScope::selMoved, true);
  if (fBase) fBase->DoCalcSize();
  if (failure) std::rethrow_exception(failure);
}
