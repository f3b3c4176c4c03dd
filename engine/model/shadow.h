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
  virtual TRectF WidenShadowRect(const TRectF& ARect) = 0;
  // The shadow offset, adjusted from the platform's offset.
  virtual TPointF AdjustShadowOffset(const TPointF& APlatformOffset) = 0;
};

class TVEKShadowEffect : public TShadowEffect {
 public:
  explicit TVEKShadowEffect(TComponent* AOwner);

  QString ClassName() const override { return QStringLiteral("TVEKShadowEffect"); }

  TRectF GetRect(const TRectF& ARect) override;
  TPointF GetOffset() override;

 private:
  TVEKShadowArea* ShadowArea() const;
  bool FPlatformOffsetOnly = false;
};
