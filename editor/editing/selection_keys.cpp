// The arrow keys on the selection: nudging, resizing and turning; held or repeated presses with the same
// modifiers undo as one step.
#include "editor/editing/selection.h"

#include "editor/editing/undo_stack.h"
#include "engine/model/canvas.h"
#include "platform/virtual_keys.h"

#include <algorithm>
#include <exception>

void TVEKSelection::HandleKey(Word& Key, TShiftState Shift, bool& Handled) {
  Settle();
  // F2 opens the editor; an open in-place editor takes every key itself.
  if (HandleEditKey(Key, Shift, Handled)) return;
  if (fIsEditing) return;
  if (Key < vk::Left || Key > vk::Down) return;
  if (fObjectList.isEmpty() || fSelectionLocked) return;

  const TShiftState keys = Shift.Keys();
  const bool ctrl = keys.Contains(TShiftState::ssCtrl);
  const bool alt = keys.Contains(TShiftState::ssAlt);
  const bool shift = keys.Contains(TShiftState::ssShift);
  const bool backwards = Key == vk::Left || Key == vk::Up;
  const bool horizontal = Key == vk::Left || Key == vk::Right;
  // A run of presses continues only while no other step was written after the last one.
  const Integer records = fUndoStack ? fUndoStack->RecordCount() : -1;
  const bool repeatLast = Key == fLastKey && keys == fLastShift && records == fLastKeyRecords;

  WriteUndo(TUndoStepType::uMove, fObjectList, true, repeatLast);
  std::exception_ptr failure;
  try {
    if (alt && ctrl) {
      RotateSelection(RotationAngle() + (backwards ? -1.0f : 1.0f));
      DisplaySelection(TVEKSelectionChangedScope::selMoved, false);
    } else if (shift) {
      TRectF r = BoundsRect();
      if (!ctrl) {
        const Single d = backwards ? -10 : 10;
        const TPointF centre = r.CenterPoint();
        // Shrinking stops at one unit rather than turning the box inside out.
        const Single w = std::max(1.0f, r.Width() + 2 * d), h = std::max(1.0f, r.Height() + 2 * d);
        r = TRectF(centre.X - w / 2, centre.Y - h / 2, centre.X + w / 2, centre.Y + h / 2);
      } else if (horizontal) {
        r.Right = std::max(r.Left + 1, r.Right + (backwards ? -1.0f : 1.0f));
      } else {
        r.Bottom = std::max(r.Top + 1, r.Bottom + (backwards ? -1.0f : 1.0f));
      }
      ResizeSelection(r, THandlePos::hpBottomRight);
      DisplaySelection(TVEKSelectionChangedScope::selMoved, true);
    } else {
      const Single step = ctrl ? 5 : 1;
      fMovePosStart = Position();
      const TPointF to = fMovePosStart + TPointF(horizontal ? (backwards ? -step : step) : 0,
                                                 horizontal ? 0 : (backwards ? -step : step));
      MoveSelection(to.X, to.Y);
      DisplaySelection(TVEKSelectionChangedScope::selMoved, false);
    }
  } catch (...) {
    failure = std::current_exception();
  }
  WriteUndo(TUndoStepType::uMove, fObjectList, false, repeatLast);
  if (fBase) {
    fBase->DoCalcSize();
    fBase->DoDrawingChanged(this);
  }
  DoSelectionAction(TSelectionAction::DrawingChanged, TPoint(1, 1));
  if (fSelectionIncludesFrame) DoSelectionAction(TSelectionAction::FramesChanged, TPoint(1, 1));
  fLastKey = Key;
  fLastShift = keys;
  fLastKeyRecords = fUndoStack ? fUndoStack->RecordCount() : -1;
  Handled = true;
  if (failure) std::rethrow_exception(failure);
}
