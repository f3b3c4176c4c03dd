// The zoom slider's scale, without a window.
#include "tools/editor/zoom.h"

#include <gtest/gtest.h>

namespace {

TEST(ZoomSliderScale, Should_MapSliderAndShownZoomBothWays) {
  struct TCase {
    int Slider;
    double Shown;
  };
  const TCase cases[] = {{-100, 0.02}, {-50, 0.51}, {0, 1.0}, {50, 5.5}, {100, 10.0}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Slider);
    EXPECT_NEAR(SliderToShownZoom(c.Slider, 96), c.Shown, 1e-9);
    EXPECT_EQ(ShownZoomToSlider(c.Shown, 96), c.Slider);
  }
  // Within half a per cent of 100 the slider sits in the middle.
  EXPECT_EQ(ShownZoomToSlider(1.004, 96), 0);
  // Above 96 DPI the top is the view's own limit (zoom 10 at 144 DPI shows 667 %).
  EXPECT_NEAR(SliderToShownZoom(100, 144), 10.0 * 96 / 144, 1e-9);
  EXPECT_EQ(ShownZoomToSlider(10.0 * 96 / 144, 144), 100);
}

}  // namespace
