#include "engine/model/shadow.h"

TVEKShadowEffect::TVEKShadowEffect(TComponent* AOwner) : TShadowEffect(AOwner) {}

const TVEKShadowArea* TVEKShadowEffect::ShadowArea() const { return dynamic_cast<const TVEKShadowArea*>(Parent()); }

TRectF TVEKShadowEffect::GetRect(const TRectF& ARect) const {
  const TVEKShadowArea* area = ShadowArea();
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

TPointF TVEKShadowEffect::GetOffset() const {
  const TPointF offset = TShadowEffect::GetOffset();
  if (FPlatformOffsetOnly) return offset;
  if (const TVEKShadowArea* area = ShadowArea()) return area->AdjustShadowOffset(offset);
  return offset;
}
