// The input side of TControl: its event operations and the state it keeps at its host's dispatcher.

#include "platform/control.h"

#include "platform/input_dispatcher.h"

namespace {

// Null while the control has no scene or its scene has no dispatcher. The callers below test for
// that, so requests then do nothing and queries answer false.
TInputDispatcher* DispatcherOf(const TControl* c) {
  IScene* scene = c->Scene();
  return scene ? scene->Dispatcher() : nullptr;
}

}  // namespace

void TControl::MouseDown(TMouseButton button, TShiftState shift, float x, float y) {
  if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, float x, float y) {
  if (OnMouseMove) OnMouseMove(this, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, float x, float y) {
  if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
}

// Without a handler, handled keeps the value the caller gave it.
void TControl::MouseWheel(TShiftState shift, int wheelDelta, bool& handled) {
  if (OnMouseWheel) OnMouseWheel(this, shift, wheelDelta, handled);
}

void TControl::Click() {
  if (OnClick) OnClick(this);
}

void TControl::DoMouseEnter() {
  if (OnMouseEnter) OnMouseEnter(this);
}

void TControl::DoMouseLeave() {
  if (OnMouseLeave) OnMouseLeave(this);
}

// Key and character are passed on by reference, so a handler's changes to them reach the caller.
void TControl::KeyDown(Word& key, QChar& keyChar, TShiftState shift) {
  if (OnKeyDown) OnKeyDown(this, key, keyChar, shift);
}

void TControl::KeyUp(Word& key, QChar& keyChar, TShiftState shift) {
  if (OnKeyUp) OnKeyUp(this, key, keyChar, shift);
}

bool TControl::TakesKey(Word, QChar, TShiftState) const { return false; }

void TControl::DragOver(const TDragObject& data, const TPointF& point, TDragOperation& operation) {
  if (OnDragOver) OnDragOver(this, data, point, operation);
}

void TControl::DragDrop(const TDragObject& data, const TPointF& point) {
  if (OnDragDrop) OnDragDrop(this, data, point);
}

void TControl::DragLeave() {
  if (OnDragLeave) OnDragLeave(this);
}

void TControl::DoEnter() {
  if (OnEnter) OnEnter(this);
}

void TControl::DoExit() {
  if (OnExit) OnExit(this);
}

// Compares identity, so a parent answers false while the dispatcher names one of its children as
// hovered.
bool TControl::IsMouseOver() const {
  TInputDispatcher* d = DispatcherOf(this);
  return d && d->Hovered() == this;
}

void TControl::Capture() {
  if (TInputDispatcher* d = DispatcherOf(this)) d->SetCaptured(this);
}

// Gives up the capture only while this control holds it; a capture that has since gone to another
// control stays.
void TControl::ReleaseCapture() {
  if (TInputDispatcher* d = DispatcherOf(this); d && d->Captured() == this) d->SetCaptured(nullptr);
}

bool TControl::IsCaptured() const {
  TInputDispatcher* d = DispatcherOf(this);
  return d && d->Captured() == this;
}

void TControl::SetFocus() {
  if (TInputDispatcher* d = DispatcherOf(this)) d->SetFocused(this);
}

// As with the capture, focus that already belongs to another control is left alone.
void TControl::ResetFocus() {
  if (TInputDispatcher* d = DispatcherOf(this); d && d->Focused() == this) d->SetFocused(nullptr);
}

bool TControl::IsFocused() const {
  TInputDispatcher* d = DispatcherOf(this);
  return d && d->Focused() == this;
}

// The new value is stored before the dispatcher is told, so a lookup made during that call finds
// it. Without a dispatcher the value is still kept.
void TControl::SetCursor(TCursor cursor) {
  if (cursor == FCursor) return;
  FCursor = cursor;
  if (TInputDispatcher* d = DispatcherOf(this)) d->CursorMayHaveChanged();
}

// Walks up from this control to the first one with a cursor of its own. With crDefault here and
// crIBeam on the parent the result is crIBeam, so crDefault cannot override a parent's cursor,
// while crArrow can.
TCursor TControl::InheritedCursor() const {
  for (const TControl* c = this; c; c = c->ParentControl())
    if (c->FCursor != cursors::crDefault) return c->FCursor;
  return cursors::crDefault;
}

TCursor TControl::CursorAt(const TPointF&) const { return InheritedCursor(); }
