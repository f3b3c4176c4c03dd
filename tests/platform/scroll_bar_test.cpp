#include "platform/scroll_bar.h"

#include "support/test_scene.h"

#include <gtest/gtest.h>

namespace {

// A horizontal bar 150 long at (0, 0): range 0..200 with a viewport of 50, so the thumb is 150 * 50 /
// 200 = 37.5 long, has 112.5 to travel, and each pixel of it is 150 / 112.5 = 4/3 of value.
struct TBar {
  zbtest::TTestScene scene;
  TScrollBar* bar = new TScrollBar(&scene.Root);
  int changes = 0;
  TBar() {
    bar->SetParent(&scene.Root);
    bar->SetBounds(0, 0, 150, 18);
    bar->SetMax(200);
    bar->SetViewportSize(50);
    bar->OnChange = [this](TScrollBar*) { ++changes; };
  }
};

}  // namespace

TEST(ScrollBar, TheThumbShowsTheViewportAgainstTheRange) {
  TBar t;
  EXPECT_FLOAT_EQ(t.bar->ThumbRect().Width(), 37.5f);
  EXPECT_FLOAT_EQ(t.bar->ThumbRect().Left, 0);
  t.bar->SetValue(150);
  EXPECT_FLOAT_EQ(t.bar->ThumbRect().Left, 112.5f);
  t.bar->SetValue(1000);  // beyond the end: the highest value is Max - ViewportSize
  EXPECT_EQ(t.bar->Value(), 150);
  t.bar->SetOrientation(TOrientation::Vertical);
  t.bar->SetBounds(0, 0, 18, 300);
  EXPECT_FLOAT_EQ(t.bar->ThumbRect().Height(), 75);
  EXPECT_FLOAT_EQ(t.bar->ThumbRect().Top, 225);
}

TEST(ScrollBar, DraggingTheThumbMovesTheValueWithIt) {
  struct Case {
    double start;
    float dx;  // pointer movement along the bar
    double expected;
  };
  const Case cases[] = {
      {0, 45, 60},     // 45 px of 112.5 travel: 60 of 150
      {0, 30, 40},
      {60, -15, 40},
      {0, 500, 150},   // dragged past the end: held at the highest value
      {100, -500, 0},  // and at the lowest
  };
  for (const auto& c : cases) {
    TBar t;
    t.bar->SetValue(c.start);
    const float x = t.bar->ThumbRect().CenterPoint().X;
    t.changes = 0;
    // The drag leaves the bar sideways and across: the capture keeps it going.
    t.scene.Drag(TPointF(x, 9), TPointF(x + c.dx, 60));
    EXPECT_DOUBLE_EQ(t.bar->Value(), c.expected) << c.start << " " << c.dx;
    EXPECT_GE(t.changes, c.expected == c.start ? 0 : 1);
  }
}

TEST(ScrollBar, APressOnTheTrackPagesTowardsIt) {
  TBar t;
  t.bar->SetValue(60);  // thumb at 45..82.5
  t.scene.Input.MouseDown(TMouseButton::mbLeft, TShiftState::ssLeft, {140, 9});
  t.scene.Input.MouseUp(TMouseButton::mbLeft, TShiftState(), {140, 9});
  EXPECT_EQ(t.bar->Value(), 110);
  t.scene.Input.MouseDown(TMouseButton::mbLeft, TShiftState::ssLeft, {5, 9});
  t.scene.Input.MouseUp(TMouseButton::mbLeft, TShiftState(), {5, 9});
  EXPECT_EQ(t.bar->Value(), 60);
}

TEST(ScrollBar, InsideAnUpdateTheRangeSettlesOnceAtTheEnd) {
  TBar t;
  t.bar->SetValue(150);
  t.changes = 0;
  t.bar->BeginUpdate();
  t.bar->SetMax(1000);  // in this order outside an update the value would be cut to 150 on the way
  t.bar->SetValue(800);
  t.bar->SetViewportSize(100);
  t.bar->SetMax(600);
  EXPECT_EQ(t.changes, 0);
  t.bar->EndUpdate();
  EXPECT_EQ(t.bar->Value(), 500);
  EXPECT_EQ(t.changes, 1);
}
