/*
 * Repaints the parent control when an effect is switched or moved to another parent.
 */
#include "platform/effect.h"

#include "platform/control.h"

TEffect::TEffect(TComponent* owner) : TFmxObject(owner) {}

TEffect::~TEffect() { Destroying(); }

void TEffect::SetEnabled(bool v) {
  if (v == FEnabled) return;
  // Asked once under the old state and once under the new, since the state may alter the area to
  // repaint.
  UpdateParentEffects();
  FEnabled = v;
  UpdateParentEffects();
}

TRectF TEffect::GetRect(const TRectF& controlRect) const { return controlRect; }

TControl* TEffect::ParentControl() const { return Parent() ? Parent()->AsControl() : nullptr; }

void TEffect::UpdateParentEffects() {
  if (TControl* c = ParentControl()) c->Repaint();
}

void TEffect::ParentChanged() { UpdateParentEffects(); }
