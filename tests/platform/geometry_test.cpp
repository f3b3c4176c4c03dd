/*
 * Checks half-open containment, union, matrix composition and rotation, and fitting one rectangle
 * into another, against results worked out by hand. Points are row vectors, so in a product of
 * matrices the left one acts first, and Y grows downwards. The union and fitting tests run tables
 * whose rows include rectangles without area, where the result follows a rule of its own.
 */
#include "platform/geometry.h"

#include <gtest/gtest.h>

TEST(TRectF, ContainmentIsHalfOpen) {
  TRectF r(0, 0, 10, 10);
  EXPECT_TRUE(r.Contains(TPointF(0, 0)));
  EXPECT_TRUE(r.Contains(TPointF(9.99f, 9.99f)));
  EXPECT_FALSE(r.Contains(TPointF(10, 5)));
  EXPECT_FALSE(r.Contains(TPointF(5, 10)));
}

TEST(TRectF, UnionStartsFromFirstAndSkipsEmptySecond) {
  struct Case { TRectF a, b, expected; };
  const Case cases[] = {
      {{0, 0, 10, 10}, {5, 5, 20, 20}, {0, 0, 20, 20}},
      {{0, 0, 10, 10}, {50, 50, 50, 60}, {0, 0, 10, 10}},   // empty second is ignored
      {{0, 0, 0, 0}, {5, 5, 20, 20}, {0, 0, 20, 20}},       // empty first at the origin contributes its corner
      {{0, 0, 0, 0}, {1, 1, 1, 1}, {0, 0, 0, 0}},
      {{30, 30, 30, 30}, {40, 40, 40, 50}, {0, 0, 0, 0}},   // empty result collapses to the origin
  };
  for (const auto& c : cases) {
    TRectF u = UnionRect(c.a, c.b);
    EXPECT_EQ(u, c.expected) << u.Left << "," << u.Top << "," << u.Right << "," << u.Bottom;
  }
}

TEST(TMatrix, RowVectorCompositionAppliesLeftFirst) {
  // The point (1, 1) is scaled to (2, 3) and then moved to (12, 23). The other order would move
  // first and give (22, 63).
  TMatrix m = TMatrix::CreateScaling(2, 3) * TMatrix::CreateTranslation(10, 20);
  TPointF p = m.Map(TPointF(1, 1));
  EXPECT_FLOAT_EQ(p.X, 12);
  EXPECT_FLOAT_EQ(p.Y, 23);
  TPointF back = m.Inverse().Map(p);
  EXPECT_NEAR(back.X, 1, 1e-5);
  EXPECT_NEAR(back.Y, 1, 1e-5);
}

TEST(TMatrix, PositiveRotationTurnsClockwiseOnScreen) {
  TPointF p = TMatrix::CreateRotation(float(3.14159265358979 / 2)).Map(TPointF(1, 0));
  EXPECT_NEAR(p.X, 0, 1e-6);
  EXPECT_NEAR(p.Y, 1, 1e-6);  // right turns into down
  QPointF q = TMatrix::CreateRotation(0.5f).ToQt().map(QPointF(3, 4));
  TPointF r = TMatrix::CreateRotation(0.5f).Map(TPointF(3, 4));
  EXPECT_NEAR(q.x(), r.X, 1e-5);
  EXPECT_NEAR(q.y(), r.Y, 1e-5);
}

TEST(TRectF, FitIntoCentresTheLargestRectangleOfTheSameShape) {
  struct Case { TRectF r, target, expected; float ratio; };
  // The ratio is source size over target size, the larger of the two axes: 200/100 = 2 against
  // 100/100 = 1 gives 2, so the result is 100 x 50, centred with 25 above and below.
  const Case cases[] = {
      {{0, 0, 200, 100}, {0, 0, 100, 100}, {0, 25, 100, 75}, 2},
      {{0, 0, 50, 100}, {10, 10, 110, 110}, {35, 10, 85, 110}, 1},
      {{0, 0, 10, 10}, {0, 0, 100, 200}, {0, 50, 100, 150}, 0.1f},  // grows to fit
      {{5, 5, 25, 15}, {0, 0, 0, 50}, {5, 5, 25, 15}, 1},           // target without area: unchanged
      {{3, 4, 3, 4}, {0, 0, 100, 100}, {3, 4, 3, 4}, 0},            // nothing to scale: unchanged
  };
  for (const auto& c : cases) {
    // Starts at a value no case expects, so the check also shows that FitInto writes the ratio
    // when it leaves the rectangle unchanged.
    float ratio = -1;
    TRectF got = c.r.FitInto(c.target, &ratio);
    EXPECT_TRUE(got.EqualsTo(c.expected)) << got.Left << "," << got.Top << "," << got.Right << "," << got.Bottom;
    EXPECT_FLOAT_EQ(ratio, c.ratio);
  }
}
