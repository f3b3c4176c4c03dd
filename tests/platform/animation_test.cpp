/*
 * Checks the easing curves, the colour blend and the animations that a shared ticker drives. The
 * curve tests call the interpolation functions directly. The others configure an animation, start
 * it, and move time with the ticker's Advance, which reaches the animation and through it the
 * Setter and event handlers that write to the test's locals. The ticker is one instance shared by
 * these tests, so they compare its count before and after rather than with a fixed number.
 */
#include "platform/animation.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Puts the shared ticker into stepped mode before each test that uses it, so that elapsed time
// comes from Advance and the expected values are exact.
class SteppedClock : public ::testing::Test {
 protected:
  void SetUp() override { TAnimationTicker::Instance().SetStepped(true); }
  TAnimationTicker& Clock() { return TAnimationTicker::Instance(); }
};

}  // namespace

TEST(Interpolation, ValuesAtChosenTimes) {
  using I = TInterpolationType;
  using A = TAnimationType;
  struct Case {
    I interpolation;
    A type;
    double t;  // of a duration of 1
    double expected;
  };
  // Out mirrors In as 1 - In(1 - t): quadratic In at 0.5 is 0.25, so Out is 0.75, and bounce gives
  // 0.765625 and 0.234375, which add up to 1. Quadratic InOut at 0.25 is 2 * 0.0625 = 0.125.
  // Exponential In at 0.5 is 2^(10 * (0.5 - 1)) = 2^-5 = 0.03125.
  const Case cases[] = {
      {I::Linear, A::In, 0.25, 0.25},
      {I::Quadratic, A::In, 0.5, 0.25},
      {I::Quadratic, A::Out, 0.5, 0.75},
      {I::Quadratic, A::InOut, 0.25, 0.125},
      {I::Cubic, A::In, 0.5, 0.125},
      {I::Cubic, A::Out, 0.5, 0.875},
      {I::Quartic, A::In, 0.5, 0.0625},
      {I::Quintic, A::Out, 0.5, 1 - 0.03125},
      {I::Sinusoidal, A::Out, 0.5, 0.70710678},
      {I::Sinusoidal, A::InOut, 0.5, 0.5},
      {I::Exponential, A::In, 0.5, 0.03125},
      {I::Exponential, A::Out, 1.0, 1.0},
      {I::Circular, A::Out, 0.5, 0.8660254},
      {I::Back, A::In, 0.5, 0.25 * (2.70158 * 0.5 - 1.70158)},  // undershoots below 0
      {I::Bounce, A::Out, 0.5, 0.765625},
      {I::Bounce, A::In, 0.5, 0.234375},
      {I::Elastic, A::Out, 1.0, 1.0},
      {I::Elastic, A::In, 0.0, 0.0},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(Interpolation::Normalized(c.t, 1, c.interpolation, c.type), c.expected, 1e-6)
        << int(c.interpolation) << "/" << int(c.type) << " at " << c.t;
  // Every kind starts at 0 and ends at 1, and time is clamped to the duration.
  for (int i = 0; i <= int(I::Bounce); ++i)
    for (A type : {A::In, A::Out, A::InOut}) {
      // The bare exponential 2^(10 * (t - 1)) is still about 0.00098 at 0, far outside this
      // tolerance, so the start has to be exact.
      EXPECT_NEAR(Interpolation::Normalized(0, 2, I(i), type), 0, 1e-6) << i;
      EXPECT_NEAR(Interpolation::Normalized(2, 2, I(i), type), 1, 1e-6) << i;
      EXPECT_NEAR(Interpolation::Normalized(5, 2, I(i), type), 1, 1e-6) << i;
    }
  // A zero duration gives 0 instead of dividing by it, even though the time is past the end.
  EXPECT_EQ(Interpolation::Normalized(0.5, 0, I::Linear, A::In), 0);
  // Elastic overshoots past 1 on its way out.
  double peak = 0;
  for (int k = 0; k <= 100; ++k) peak = std::max(peak, Interpolation::Normalized(k / 100.0, 1, I::Elastic, A::Out));
  EXPECT_GT(peak, 1.05);
}

TEST(Interpolation, ColourPerChannel) {
  EXPECT_EQ(InterpolateColor(0xFF000000, 0x00FFFFFF, 0.5f), 0x80808080u);  // 127.5 rounds to even 128
  // Equal ends must come back unchanged at a fraction such as 0.3, so rounding may not shift a
  // channel.
  EXPECT_EQ(InterpolateColor(0xFF102030, 0xFF102030, 0.3f), 0xFF102030u);
  EXPECT_EQ(InterpolateColor(0xFF000000, 0xFFFF0000, 1.0f), 0xFFFF0000u);
}

TEST_F(SteppedClock, FloatAnimationFollowsTheClock) {
  // A value outside 10 to 20 shows that Start itself called the Setter. The variable is declared
  // before the animation, so the captured reference outlives it.
  float value = -1;
  TFloatAnimation a;
  a.SetDuration(1);
  a.SetStartValue(10);
  a.SetStopValue(20);
  a.Setter = [&](float v) { value = v; };
  a.Start();
  EXPECT_FLOAT_EQ(value, 10);  // the first frame applies at once without a delay
  Clock().Advance(0.25f);
  EXPECT_FLOAT_EQ(value, 12.5f);
  EXPECT_FLOAT_EQ(a.CurrentTime(), 0.25f);
  Clock().Advance(0.5f);
  EXPECT_FLOAT_EQ(value, 17.5f);
  EXPECT_TRUE(a.Running());
  // The time would reach 1.25 of 1; the value stops at 20 and the animation ends in this tick.
  Clock().Advance(0.5f);
  EXPECT_FLOAT_EQ(value, 20);
  EXPECT_FALSE(a.Running());
  Clock().Advance(0.5f);
  EXPECT_FLOAT_EQ(value, 20);
}

TEST_F(SteppedClock, InterpolationAndTypeShapeTheValues) {
  float value = 0;
  TFloatAnimation a;
  a.SetDuration(2);
  a.SetStopValue(100);
  a.SetInterpolation(TInterpolationType::Quadratic);
  a.SetAnimationType(TAnimationType::Out);
  a.Setter = [&](float v) { value = v; };
  a.Start();
  Clock().Advance(1);
  // Time 1 of 2 is t = 0.5, and quadratic Out gives 0.75 of the way from the default start of 0 to
  // 100.
  EXPECT_NEAR(value, 75, 1e-4);
}

TEST_F(SteppedClock, DelayHoldsTheStartAndCarriesTheRestOfTheTick) {
  std::vector<float> values;
  TFloatAnimation a;
  a.SetDuration(1);
  a.SetDelay(0.5f);
  a.SetStartValue(0);
  a.SetStopValue(1);
  a.Setter = [&](float v) { values.push_back(v); };
  a.Start();
  EXPECT_TRUE(values.empty());
  Clock().Advance(0.3f);
  EXPECT_TRUE(values.empty());
  // DelayTime counts down: 0.5 - 0.3 leaves 0.2.
  EXPECT_NEAR(a.DelayTime(), 0.2f, 1e-6);
  Clock().Advance(0.4f);  // 0.2 of delay, 0.2 of running
  ASSERT_EQ(values.size(), 1u);
  EXPECT_NEAR(values.back(), 0.2f, 1e-5);
}

TEST_F(SteppedClock, StartFromCurrentTakesTheValueWhenTheDelayEnds) {
  float prop = 5;
  TFloatAnimation a;
  a.SetDuration(1);
  a.SetDelay(0.5f);
  a.SetStartFromCurrent(true);
  a.SetStopValue(15);
  a.Getter = [&] { return prop; };
  a.Setter = [&](float v) { prop = v; };
  a.Start();
  prop = 7;  // changed during the delay
  // This step uses up exactly the delay, so the start value is read from the Getter now, as 7 and
  // not the 5 held when Start was called.
  Clock().Advance(0.5f);
  EXPECT_FLOAT_EQ(a.StartValue(), 7);
  Clock().Advance(0.5f);
  // Halfway from 7 to 15 is 7 + 0.5 * 8 = 11.
  EXPECT_FLOAT_EQ(prop, 11);
}

TEST_F(SteppedClock, AutoReverseRunsBackOnce) {
  float value = 0;
  int finished = 0;
  TFloatAnimation a;
  a.SetDuration(1);
  a.SetStopValue(10);
  a.SetAutoReverse(true);
  a.Setter = [&](float v) { value = v; };
  a.OnFinish = [&](TAnimation*) { ++finished; };
  a.Start();
  Clock().Advance(1);
  EXPECT_FLOAT_EQ(value, 10);
  // Reaching the stop value only turns the animation round; OnFinish waits for the end of the way
  // back.
  EXPECT_TRUE(a.Running());
  Clock().Advance(0.25f);
  // A quarter of the way back: 10 - 0.25 * 10 = 7.5.
  EXPECT_FLOAT_EQ(value, 7.5f);
  Clock().Advance(0.75f);
  EXPECT_FLOAT_EQ(value, 0);
  EXPECT_FALSE(a.Running());
  EXPECT_EQ(finished, 1);
}

TEST_F(SteppedClock, InverseRunsFromTheEnd) {
  float value = -1;
  TFloatAnimation a;
  a.SetDuration(1);
  a.SetStopValue(10);
  a.SetInverse(true);
  a.Setter = [&](float v) { value = v; };
  a.Start();
  // Inverse swaps the ends, so the first frame already shows the stop value and the run finishes
  // at the start value.
  EXPECT_FLOAT_EQ(value, 10);
  Clock().Advance(0.25f);
  EXPECT_FLOAT_EQ(value, 7.5f);
  Clock().Advance(1);
  EXPECT_FLOAT_EQ(value, 0);
  EXPECT_FALSE(a.Running());
}

TEST_F(SteppedClock, LoopWrapsAndNeverFinishes) {
  float value = 0;
  int finished = 0;
  TFloatAnimation a;
  a.SetDuration(1);
  a.SetStopValue(10);
  a.SetLoop(true);
  a.Setter = [&](float v) { value = v; };
  a.OnFinish = [&](TAnimation*) { ++finished; };
  a.Start();
  Clock().AdvanceBy(5, 0.25f);
  EXPECT_TRUE(a.Running());
  EXPECT_EQ(finished, 0);
  Clock().Advance(0.5f);
  // 5 is the middle of a pass, so the advance before this half second must have ended on a pass
  // boundary.
  EXPECT_FLOAT_EQ(value, 5);
  a.Stop();
  // Stop moves the value to the end of the range and fires OnFinish, which wrapping round did not
  // do.
  EXPECT_FLOAT_EQ(value, 10);
  EXPECT_EQ(finished, 1);
}

TEST_F(SteppedClock, ZeroDurationJumpsToTheEndAndFinishes) {
  float value = 0;
  int finished = 0;
  TFloatAnimation a;
  a.SetDuration(0);
  a.SetStopValue(3);
  a.Setter = [&](float v) { value = v; };
  a.OnFinish = [&](TAnimation*) { ++finished; };
  a.Start();
  // Everything happens inside Start, with no tick. Normalized returns 0 for a zero duration, so
  // scaling by it alone would leave the value at the start.
  EXPECT_FLOAT_EQ(value, 3);
  EXPECT_FALSE(a.Running());
  EXPECT_EQ(finished, 1);
}

TEST_F(SteppedClock, ProcessEventsAndEnabled) {
  int processed = 0;
  TColorAnimation a;
  TAlphaColor colour = 0;
  a.SetDuration(1);
  a.SetStartValue(0xFF000000);
  a.SetStopValue(0xFFFF0000);
  a.Setter = [&](TAlphaColor c) { colour = c; };
  a.OnProcess = [&](TAnimation*) { ++processed; };
  a.SetEnabled(true);
  EXPECT_TRUE(a.Running());
  Clock().Advance(0.5f);
  // Red is halfway from 0 to 255: 127.5 rounds to 128, which is 0x80.
  EXPECT_EQ(colour, 0xFF800000u);
  // One call comes from the first frame when the animation is enabled, one from the tick.
  EXPECT_EQ(processed, 2);
  a.SetEnabled(false);  // stops at the end value
  EXPECT_EQ(colour, 0xFFFF0000u);
  EXPECT_FALSE(a.Running());
}

TEST_F(SteppedClock, FreeingAnotherAnimationDuringATickIsSafe) {
  auto first = std::make_unique<TFloatAnimation>();
  auto second = std::make_unique<TFloatAnimation>();
  int secondTicks = 0;
  first->SetDuration(1);
  second->SetDuration(1);
  second->OnProcess = [&](TAnimation*) { ++secondTicks; };
  second->Start();
  first->OnProcess = [&](TAnimation*) {
    // Start runs OnProcess at once with time 0; the check puts off the freeing until a real tick,
    // while the ticker is going through its animations.
    if (first->CurrentTime() > 0) second.reset();
  };
  first->Start();
  const int before = secondTicks;
  Clock().Advance(0.1f);  // the first one frees the second in the middle of the tick
  EXPECT_EQ(second, nullptr);
  Clock().Advance(0.1f);
  // The second may have had its turn in that tick before it was freed, so one more call is
  // allowed, but none from the later tick.
  EXPECT_LE(secondTicks, before + 1);
  // A finished animation may free itself in its finish handler.
  auto* self = new TFloatAnimation();
  self->SetDuration(0.1f);
  // The handler owns the object and deletes it while its own tick is still on the stack, so
  // neither the ticker nor the test may touch it afterwards.
  self->OnFinish = [](TAnimation* a) { delete a; };
  self->Start();
  // The first animation is still running and counted too, hence the comparison with count - 1 and
  // not with 0.
  const int count = Clock().Count();
  Clock().Advance(0.2f);
  EXPECT_EQ(Clock().Count(), count - 1);
}

TEST_F(SteppedClock, AnimationIsAChildOfWhatItAnimatesAndGoesWithIt) {
  auto* target = new TFmxObject();
  auto* a = new TFloatAnimation();
  a->SetParent(target);
  a->SetDuration(1);
  a->Start();
  const int running = Clock().Count();
  delete target;  // frees its children, the animation too
  EXPECT_EQ(Clock().Count(), running - 1);
  // A further tick would reach the freed animation if it were still registered.
  Clock().Advance(0.5f);
}

TEST_F(SteppedClock, PointAnimation) {
  TPointF p;
  TPointAnimation a;
  a.SetDuration(1);
  a.SetStartValue({0, 10});
  a.SetStopValue({10, 0});
  a.Setter = [&](const TPointF& v) { p = v; };
  a.Start();
  Clock().Advance(0.5f);
  // X rises from 0 to 10 while Y falls from 10 to 0, so both pass 5 at half time.
  EXPECT_FLOAT_EQ(p.X, 5);
  EXPECT_FLOAT_EQ(p.Y, 5);
}
