#include "engine/model/shadow.h"

TVEKShadowEffect::TVEKShadowEffect(TComponent* AOwner) : TShadowEffect(AOwner) {}

TVEKShadowArea* TVEKShadowEffect::ShadowArea() const { return dynamic_cast<TVEKShadowArea*>(Parent()); }

TRectF TVEKShadowEffect::GetRect(const TRectF& ARect) {
  TVEKShadowArea* area = ShadowArea();
  if (!area) return TShadowEffect::GetRect(ARect);
  const TRectF widened = area->WidenShadowRect(ARect);
  // The platform rectangle of the widened area is computed with the platform's own offset, not with the
  // adjusted one GetOffset reports.
  struct TPlatformOffsetScope {
    bool& Flag;
    explicit TPlatformOffsetScope(bool& f) : Flag(f) { Flag = true; }
    ~TPlatformOffsetScope() { Flag = false; }
  } scope(FPlatformOffsetOnly);
  return TShadowEffect::GetRect(widened);
}

TPointF TVEKShadowEffect::GetOffset() {
  const TPointF offset = TShadowEffect::GetOffset();
  if (FPlatformOffsetOnly) return offset;
  if (TVEKShadowArea* area = ShadowArea()) return area->AdjustShadowOffset(offset);
  return offset;
}
