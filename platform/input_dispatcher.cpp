/*
 * Routes pointer, key and drag events to the controls under one root. The captured, hovered,
 * focused, pressed and drag target controls are kept as guarded pointers, because a handler may
 * free a control. Captured, Hovered and Focused check the tree at each read, so a control that was
 * hidden, disabled or removed stops receiving without having to report it. Pointer events go to
 * the captured control, else to the one found by hit testing; afterwards the cursor is compared
 * with the one last reported.
 */
#include "platform/input_dispatcher.h"

// The old targets are forgotten without notice: no exit, mouse leave or drag leave is called on
// them.
void TInputDispatcher::SetRoot(TControl* root) {
  FRoot = root;
  FCaptured = nullptr;
  FAutoCaptured = false;
  FHovered = nullptr;
  FFocused = nullptr;
  FPressed = nullptr;
  FDragTarget = nullptr;
}

// --- State -------------------------------------------------------------------------------------------

TControl* TInputDispatcher::Valid(const TGuardedPtr<TControl>& p) const {
  TControl* c = p.Get();
  // The stored pointer is not cleared, so a control that is hidden and then shown again takes up
  // its role again.
  return c && InTree(c) ? c : nullptr;
}

bool TInputDispatcher::InTree(const TControl* c) const {
  const TControl* root = FRoot.Get();
  // The control and every ancestor up to the root must be visible and enabled. A walk that runs
  // out of parents without meeting the root means that the control is not in this tree.
  for (const TControl* x = c; x; x = x->ParentControl()) {
    if (!x->Visible() || !x->Enabled()) return false;
    if (x == root) return true;
  }
  return false;
}

TControl* TInputDispatcher::Captured() const { return Valid(FCaptured); }
TControl* TInputDispatcher::Hovered() const { return Valid(FHovered); }
TControl* TInputDispatcher::Focused() const { return Valid(FFocused); }

void TInputDispatcher::SetCaptured(TControl* control) {
  FCaptured = control;
  // Marks the capture as an explicit one, which MouseUp does not end.
  FAutoCaptured = false;
}

void TInputDispatcher::CancelCapture() {
  FCaptured = nullptr;
  FAutoCaptured = false;
}

void TInputDispatcher::SetFocused(TControl* control) {
  // Null passes and clears the focus; a control that cannot take it leaves the present focus
  // alone.
  if (control && (!control->CanFocus() || !InTree(control))) return;
  if (FFocused.Get() == control) return;
  TGuardedPtr<TControl> old = FFocused;
  // The new focus is stored before any handler runs, so that DoExit already sees it. DoExit may
  // free the new control or move the focus on, hence DoEnter is called only if the control still
  // exists and still has the focus.
  FFocused = control;
  TGuardedPtr<TControl> now = control;
  if (TControl* o = old.Get()) o->DoExit();
  if (TControl* n = now.Get(); n && FFocused.Get() == n) n->DoEnter();
}

void TInputDispatcher::SetHovered(TControl* control) {
  if (FHovered.Get() == control) return;
  TGuardedPtr<TControl> old = FHovered;
  // Same order as for the focus: store, leave, then enter only if the leave handler has not
  // changed the hover.
  FHovered = control;
  TGuardedPtr<TControl> now = control;
  if (TControl* o = old.Get()) o->DoMouseLeave();
  if (TControl* n = now.Get(); n && FHovered.Get() == n) n->DoMouseEnter();
}

void TInputDispatcher::UpdateHover(const TPointF& point) {
  if (TControl* c = Captured())
    // While captured only the capturing control can be hovered, and only with the pointer over it.
    SetHovered(FindTarget(point) == c ? c : nullptr);
  else
    SetHovered(FindTarget(point));
}

// --- Hit testing -------------------------------------------------------------------------------------

TControl* TInputDispatcher::FindTarget(const TPointF& point) const {
  TControl* root = FRoot.Get();
  return root ? Find(root, point) : nullptr;
}

TControl* TInputDispatcher::Find(TControl* c, const TPointF& point) const {
  // Hides the whole subtree from the search, not just this control.
  if (!c->Visible() || !c->Enabled()) return nullptr;
  const TPointF local = c->AbsoluteToLocal(point);
  TControl* hit = nullptr;
  // A clipping parent shields its children outside its own rectangle; without clipping, a child
  // that sticks out of its parent can still be hit.
  if (!c->ClipChildren() || c->LocalRect().Contains(local)) {
    const std::vector<TControl*>& children = c->Controls();
    // Searched from the last child backwards, so the later of two overlapping siblings gets the
    // hit.
    for (auto it = children.rbegin(); it != children.rend() && !hit; ++it) hit = Find(*it, point);
  }
  // The control itself comes after its children and is taken only if none of them was hit.
  if (!hit && c->HitTest() && c->PointInObjectLocal(local.X, local.Y)) hit = c;
  // Unwinding outwards, each claiming ancestor takes the hit over: the outermost one keeps it.
  return hit && c->ClaimsSubtreeEvents() ? c : hit;
}

// --- Pointer -----------------------------------------------------------------------------------------

void TInputDispatcher::MouseDown(TMouseButton button, TShiftState shift, const TPointF& point) {
  FLastPoint = point;
  TGuardedPtr<TControl> target = Captured();
  if (!target) {
    target = FindTarget(point);
    SetHovered(target.Get());
  }
  TControl* c = target.Get();
  if (c && c->CanFocus() && Focused() != c) {
    SetFocused(c);
    // Read again because the exit and enter handlers may have freed the control.
    c = target.Get();
  }
  if (!c) {
    CursorMayHaveChanged();
    return;
  }
  // An existing capture is left as it is. The automatic one is set before the handler runs, so the
  // handler can still replace or cancel it.
  if (!Captured() && c->AutoCapture()) {
    FCaptured = c;
    FAutoCaptured = true;
  }
  if (button == TMouseButton::mbLeft) {
    FPressed = c;
    // Kept for the release: the second press of a double click yields no second Click.
    FPressedDouble = shift.Contains(TShiftState::ssDouble);
  }
  const TPointF local = c->AbsoluteToLocal(point);
  c->MouseDown(button, shift, local.X, local.Y);
  CursorMayHaveChanged();
}

void TInputDispatcher::MouseMove(TShiftState shift, const TPointF& point) {
  FLastPoint = point;
  TGuardedPtr<TControl> target;
  if (Captured()) {
    UpdateHover(point);
    // Asked again because the hover handlers may have ended the capture; the move then goes to no
    // control.
    target = Captured();
  } else {
    TControl* hit = FindTarget(point);
    target = hit;
    SetHovered(hit);
  }
  if (TControl* c = target.Get()) {
    const TPointF local = c->AbsoluteToLocal(point);
    c->MouseMove(shift, local.X, local.Y);
  }
  CursorMayHaveChanged();
}

void TInputDispatcher::MouseUp(TMouseButton button, TShiftState shift, const TPointF& point) {
  FLastPoint = point;
  TGuardedPtr<TControl> target = Captured();
  if (!target) target = FindTarget(point);
  // A click needs a left press and a left release on the same control. This is worked out before
  // FPressed is cleared below.
  const bool pressedHere = button == TMouseButton::mbLeft && FPressed.Get() && FPressed.Get() == target.Get();
  const bool afterDouble = FPressedDouble;
  if (button == TMouseButton::mbLeft) FPressed = nullptr;
  // Expects the buttons still held after this release. With left and right down, releasing left
  // leaves ssRight in the set, and the capture lasts until right is released too.
  const bool endCapture = FAutoCaptured && shift.Buttons().IsEmpty();
  try {
    if (TControl* c = target.Get()) {
      const TPointF local = c->AbsoluteToLocal(point);
      c->MouseUp(button, shift, local.X, local.Y);
    }
    // The handler may have freed the control, or moved it away from under the pointer.
    if (TControl* c = target.Get(); c && pressedHere && !afterDouble && Valid(target) && FindTarget(point) == c)
      c->Click();
  } catch (...) {
    // Without this a throwing handler would leave the capture on, and later pointer events would
    // still go to this control.
    if (endCapture) CancelCapture();
    throw;
  }
  // The flag is tested again because a handler may have called SetCaptured, and that explicit
  // capture has to stay.
  if (endCapture && FAutoCaptured) CancelCapture();
  // During a capture only the capturing control could be hovered; now the control under the
  // pointer gets its turn.
  UpdateHover(point);
  CursorMayHaveChanged();
}

bool TInputDispatcher::MouseWheel(TShiftState shift, int wheelDelta, const TPointF& point) {
  FLastPoint = point;
  TControl* c = Captured();
  if (!c) c = FindTarget(point);
  const TControl* root = FRoot.Get();
  bool handled = false;
  // The wheel climbs from the target towards the root until a control sets handled.
  while (c) {
    TGuardedPtr<TControl> self = c;
    // Fetched before the call, since the control may be gone after it. The root has no successor,
    // so the climb ends there.
    TGuardedPtr<TControl> parent = c == root ? nullptr : c->ParentControl();
    c->MouseWheel(shift, wheelDelta, handled);
    // A receiver that freed itself may have taken its parents along: the wheel goes no further.
    if (handled || !self) break;
    c = parent.Get();
  }
  CursorMayHaveChanged();
  return handled;
}

void TInputDispatcher::PointerEntered(const TPointF& point) {
  FLastPoint = point;
  UpdateHover(point);
  CursorMayHaveChanged();
}

void TInputDispatcher::PointerLeft() {
  // A capturing control keeps its hover state when the pointer leaves.
  if (!Captured()) SetHovered(nullptr);
  CursorMayHaveChanged();
}

// --- Keys --------------------------------------------------------------------------------------------

void TInputDispatcher::KeyDown(Word& key, QChar& keyChar, TShiftState shift) {
  // The key is passed by reference: a control that sets it to 0 has used it up, and OnKeyDown is
  // not called.
  if (TControl* f = Focused()) f->KeyDown(key, keyChar, shift);
  if (key != 0 && OnKeyDown) OnKeyDown(key, keyChar, shift);
  CursorMayHaveChanged();
}

void TInputDispatcher::KeyUp(Word& key, QChar& keyChar, TShiftState shift) {
  if (TControl* f = Focused()) f->KeyUp(key, keyChar, shift);
  if (key != 0 && OnKeyUp) OnKeyUp(key, keyChar, shift);
  CursorMayHaveChanged();
}

bool TInputDispatcher::FocusedTakesKey(Word key, QChar keyChar, TShiftState shift) const {
  const TControl* f = Focused();
  return f && f->TakesKey(key, keyChar, shift);
}

// --- Drags -------------------------------------------------------------------------------------------

void TInputDispatcher::DragOver(const TDragObject& data, const TPointF& point, TDragOperation& operation) {
  FLastPoint = point;
  // Drags ignore the capture and go by the hit test alone.
  TGuardedPtr<TControl> target = FindTarget(point);
  TGuardedPtr<TControl> old = FDragTarget;
  if (old.Get() != target.Get()) {
    // Stored before DragLeave is called, so that its handler finds the new state. The guarded
    // target covers the case that this handler frees it.
    FDragTarget = target.Get();
    if (TControl* o = old.Get()) o->DragLeave();
  }
  // Without a target the operation keeps the value the caller gave it.
  if (TControl* c = target.Get()) {
    const TPointF local = c->AbsoluteToLocal(point);
    c->DragOver(data, local, operation);
  }
}

void TInputDispatcher::DragDrop(const TDragObject& data, const TPointF& point) {
  FLastPoint = point;
  TGuardedPtr<TControl> target = FindTarget(point);
  TGuardedPtr<TControl> old = FDragTarget;
  FDragTarget = nullptr;
  // The control that takes the drop gets no DragLeave; a different one that was the target before
  // does.
  if (TControl* o = old.Get(); o && o != target.Get()) o->DragLeave();
  if (TControl* c = target.Get()) {
    const TPointF local = c->AbsoluteToLocal(point);
    c->DragDrop(data, local);
  }
}

void TInputDispatcher::DragLeave() {
  TGuardedPtr<TControl> old = FDragTarget;
  FDragTarget = nullptr;
  if (TControl* o = old.Get()) o->DragLeave();
}

// --- Cursor and hint ---------------------------------------------------------------------------------

TCursor TInputDispatcher::CurrentCursor() const {
  // The capturing control decides the cursor even when the pointer is outside it. The position is
  // that of the last event that carried one.
  const TControl* c = Captured();
  if (!c) c = Hovered();
  return c ? c->CursorAt(c->AbsoluteToLocal(FLastPoint)) : TCursor(cursors::crDefault);
}

QString TInputDispatcher::CurrentHint() const {
  // A control without a hint shows that of its nearest ancestor that has one.
  for (const TControl* c = Hovered(); c; c = c->ParentControl())
    if (!c->Hint().isEmpty()) return c->Hint();
  return QString();
}

void TInputDispatcher::CursorMayHaveChanged() {
  const TCursor cursor = CurrentCursor();
  if (cursor == FShownCursor) return;
  // Stored before the callback, so a nested call with the same cursor does not report it twice.
  FShownCursor = cursor;
  if (OnCursorChanged) OnCursorChanged(cursor);
}
