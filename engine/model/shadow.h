#pragma once

// The drop shadow of drawn objects. It widens the area the platform shadow reserves for parents that paint
// outside their own rectangle (a line's caps, a callout's pointers), so that their shadow is not cut off.

#include "platform/geometry.h"
#include "platform/shadow_effect.h"

class TVEKShadowEffect;

// Implemented by object classes whose painting reaches outside their local rectangle.
class TVEKShadowArea {
 public:
  virtual ~TVEKShadowArea() = default;
  // The rectangle the platform computes the shadow for, widened from ARect.
  virtual TRectF WidenShadowRect(const TRectF& ARect) const = 0;
  // The shadow offset, adjusted from the platform's offset.
  virtual TPointF AdjustShadowOffset(const TPointF& APlatformOffset) const = 0;
};

class TVEKShadowEffect : public TShadowEffect {
 public:
  explicit TVEKShadowEffect(TComponent* AOwner);

  QString ClassName() const override { return QStringLiteral("TVEKShadowEffect"); }

  TRectF GetRect(const TRectF& ARect) const override;
  TPointF GetOffset() const override;

 private:
  const TVEKShadowArea* ShadowArea() const;
  // Set while GetRect asks the platform for the widened rectangle: the platform offset applies then.
  mutable bool FPlatformOffsetOnly = false;
};
