#pragma once

// Routes neutral input events into a tree of controls. A host (a widget, or a test) feeds it events with
// points in the root's absolute coordinates; the dispatcher finds the receiver, converts the point into
// the receiver's local coordinates and calls the receiver's event operation.
//
// - A press goes to the topmost visible, enabled, hit-testable control under the point (disabled and
//   hidden subtrees are passed over); a control that claims its subtree receives the presses of all its
//   descendants (the outermost claiming ancestor wins).
// - While a control holds the capture (AutoCapture on a press, or Capture), moves, presses and releases
//   go to it wherever the pointer is; an automatic capture ends with the release of the last button.
// - The wheel goes to the captured control or the one under the pointer, then up its parents until one
//   sets Handled.
// - Keys go to the focused control, then, while Key is still non-zero, to the host's own key handlers.
//
// The dispatcher holds the captured, hovered, focused and pressed controls as guarded references: a
// control freed inside its own handler is never touched again. It lets exceptions of the handlers pass;
// the host catches them where it dispatches.

#include "platform/component.h"
#include "platform/control.h"
#include "platform/input.h"

#include <functional>

class TInputDispatcher {
 public:
  explicit TInputDispatcher(TControl* root = nullptr) { SetRoot(root); }
  TInputDispatcher(const TInputDispatcher&) = delete;
  TInputDispatcher& operator=(const TInputDispatcher&) = delete;

  TControl* Root() const { return FRoot.Get(); }
  void SetRoot(TControl* root);

  // --- Pointer (points in the root's absolute coordinates) -----------------------------------------------
  // shift holds the modifier keys and the buttons held after the event (the pressed one included on a
  // press, the released one left out on a release); Double marks the second press of a double click.
  void MouseDown(TMouseButton button, TShiftState shift, const TPointF& point);
  void MouseMove(TShiftState shift, const TPointF& point);
  void MouseUp(TMouseButton button, TShiftState shift, const TPointF& point);
  // Whether a receiver took the wheel.
  bool MouseWheel(TShiftState shift, int wheelDelta, const TPointF& point);
  // The pointer came over the host (the control under it becomes the hovered one; no move is sent).
  void PointerEntered(const TPointF& point);
  // The pointer left the host.
  void PointerLeft();
  // The host lost the mouse (focus moved to a popup, the window closed): the capture ends.
  void CancelCapture();
  TPointF LastPointerPosition() const { return FLastPoint; }

  // The receiver of a press at the point, as MouseDown would pick it (nullptr when none).
  TControl* FindTarget(const TPointF& point) const;

  // --- Keys ----------------------------------------------------------------------------------------------
  void KeyDown(Word& key, QChar& keyChar, TShiftState shift);
  void KeyUp(Word& key, QChar& keyChar, TShiftState shift);
  // Whether the focused control takes the key (the host then keeps it from window shortcuts).
  bool FocusedTakesKey(Word key, QChar keyChar, TShiftState shift) const;
  // The host's own key handlers, after the focused control.
  std::function<void(Word& key, QChar& keyChar, TShiftState shift)> OnKeyDown;
  std::function<void(Word& key, QChar& keyChar, TShiftState shift)> OnKeyUp;

  // --- Drags ---------------------------------------------------------------------------------------------
  // operation comes in as None; the control under the point may set another.
  void DragOver(const TDragObject& data, const TPointF& point, TDragOperation& operation);
  void DragDrop(const TDragObject& data, const TPointF& point);
  void DragLeave();

  // --- State ---------------------------------------------------------------------------------------------
  // Each is nullptr once its control is gone, hidden, disabled or out of the tree.
  TControl* Captured() const;
  TControl* Hovered() const;
  TControl* Focused() const;
  // Capture without a press (the control keeps it until released); nullptr releases.
  void SetCaptured(TControl* control);
  // Moves the focus (OnExit of the old control, then OnEnter of the new); nullptr clears it.
  void SetFocused(TControl* control);

  // The cursor in effect: the capturing control's, else the hovered one's (crDefault without either).
  TCursor CurrentCursor() const;
  // The hint of the hovered control or its nearest parent with one.
  QString CurrentHint() const;
  // Called when the cursor in effect may have changed (after events and when a control's Cursor is set).
  void CursorMayHaveChanged();
  // The cursor in effect changed.
  std::function<void(TCursor cursor)> OnCursorChanged;

 private:
  bool InTree(const TControl* c) const;
  TControl* Valid(const TGuardedPtr<TControl>& p) const;
  TControl* Find(TControl* c, const TPointF& point) const;
  void SetHovered(TControl* control);
  void UpdateHover(const TPointF& point);

  TGuardedPtr<TControl> FRoot;
  TGuardedPtr<TControl> FCaptured;
  bool FAutoCaptured = false;
  TGuardedPtr<TControl> FHovered;
  TGuardedPtr<TControl> FFocused;
  // The control of the last press, for Click, and whether that press was a double click's.
  TGuardedPtr<TControl> FPressed;
  bool FPressedDouble = false;
  TGuardedPtr<TControl> FDragTarget;
  TPointF FLastPoint;
  TCursor FShownCursor = cursors::crDefault;
};
