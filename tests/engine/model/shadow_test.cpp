/*
 * Checks that a shadow effect adjusts its rectangle and offset through a parent that is a
 * TVEKShadowArea, and otherwise gives the same results as an effect with no parent.
 */
#include "engine/model/canvas.h"
#include "engine/model/text_shape.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A shape whose painting reaches 50 units left of its rectangle.
class TWideShape : public TVEKShape, public TVEKShadowArea {
 public:
  explicit TWideShape(TComponent* AOwner) : TVEKShape(AOwner) {}
  TRectF WidenShadowRect(const TRectF& ARect) const override {
    TRectF r = ARect;
    r.Left -= 50;
    return r;
  }
  // The 50 units equal what WidenShadowRect adds on the left.
  TPointF AdjustShadowOffset(const TPointF& APlatformOffset) const override {
    return APlatformOffset + TPointF(50, 0);
  }
};

void Configure(TShadowEffect& e) {
  e.SetDistance(6);
  e.SetDirection(45);
  e.SetSoftness(0.4f);
}

TEST(ShadowEffect, Should_WidenOnlyForParentsThatPaintOutside) {
  auto canvas = std::make_unique<TVEKCanvas>(nullptr);
  auto* plain = new TVEKShape(canvas.get());
  plain->SetBounds(0, 0, 100, 40);
  plain->SetShadow(true);
  auto* wide = new TWideShape(canvas.get());
  wide->SetBounds(0, 0, 100, 40);
  wide->SetShadow(true);
  // Has no parent to widen for, so it gives the unadjusted values for the same settings.
  TShadowEffect reference(nullptr);
  for (TShadowEffect* e : {static_cast<TShadowEffect*>(plain->ShadowEffect()),
                           static_cast<TShadowEffect*>(wide->ShadowEffect()), &reference})
    Configure(*e);

  const TRectF r(0, 0, 100, 40);
  EXPECT_EQ(plain->ShadowEffect()->GetRect(r), reference.GetRect(r));
  EXPECT_EQ(plain->ShadowEffect()->GetOffset(), reference.GetOffset());
  // The reference gets the rectangle already widened, from -50 to 100, so the parent's widening
  // has to come before the effect's own calculation.
  EXPECT_EQ(wide->ShadowEffect()->GetRect(r), reference.GetRect(TRectF(-50, 0, 100, 40)));
  EXPECT_EQ(wide->ShadowEffect()->GetOffset(), reference.GetOffset() + TPointF(50, 0));
}

}  // namespace
