/*
 * Drives timers by hand through the animation ticker, whose stepped mode moves time only when a
 * test advances it, so firings can be counted exactly. The fixture switches that mode on before
 * each of its tests. The ticker is one shared instance, so the last test, which runs on the real
 * event loop, has to switch it back before it ends.
 */
#include "platform/timer.h"

#include "platform/animation.h"
#include "platform/error_sink.h"
#include "platform/exception.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <vector>

namespace {

// There is no TearDown: the shared ticker stays stepped after these tests, and a test that needs
// real time has to switch it off itself.
class SteppedTimer : public ::testing::Test {
 protected:
  void SetUp() override { TAnimationTicker::Instance().SetStepped(true); }
  TAnimationTicker& Clock() { return TAnimationTicker::Instance(); }
};

}  // namespace

TEST_F(SteppedTimer, AOneSecondTimerFiresOncePerSecondOfTheClock) {
  TTimer timer;
  timer.SetInterval(1000);
  int fired = 0;
  timer.OnTimer = [&](TTimer* sender) {
    EXPECT_EQ(sender, &timer);
    ++fired;
  };
  struct Step {
    float seconds;
    int expected;  // firings so far
  };
  // The first three steps add up to 0.5 + 0.49 + 0.01 = 1 second, so the first firing comes just
  // there. The 2.5 second step leads from 2 to 4.5 seconds and fires twice within one Advance; the
  // half second left over is kept and completes the fifth interval.
  const Step steps[] = {{0.5f, 0}, {0.49f, 0}, {0.01f, 1}, {1.0f, 2}, {2.5f, 4}, {0.5f, 5}};
  for (const auto& s : steps) {
    Clock().Advance(s.seconds);
    EXPECT_EQ(fired, s.expected) << Clock().Time();
  }
  // In small steps, as the ticker's own timer would go.
  Clock().AdvanceBy(3.0f, 1.0f / 60);
  EXPECT_EQ(fired, 8);
}

TEST_F(SteppedTimer, ItFiresInOrderWithTheAnimations) {
  // A two-second animation started with the timer is half-way when the timer fires after one second.
  TFmxObject host;
  auto* a = new TFloatAnimation();
  a->SetParent(&host);
  float value = 0;
  a->Setter = [&](float v) { value = v; };
  a->SetStartValue(0);
  a->SetStopValue(100);
  a->SetDuration(2);
  TTimer timer;
  std::vector<float> seen;
  timer.OnTimer = [&](TTimer*) { seen.push_back(value); };
  a->Start();
  Clock().Advance(1.0f);
  Clock().Advance(1.0f);
  // 50 and 100 show that the animation is moved before the timer fires within the same step; the
  // other way round the handler would see 0 and 50.
  EXPECT_EQ(seen, (std::vector<float>{50, 100}));
}

TEST_F(SteppedTimer, DisablingRestartingAndFreeingStopIt) {
  TTimer timer;
  int fired = 0;
  timer.OnTimer = [&](TTimer*) { ++fired; };
  timer.SetEnabled(false);
  Clock().Advance(2.0f);
  EXPECT_EQ(fired, 0);
  timer.SetEnabled(true);
  Clock().Advance(0.6f);
  // The 0.6 seconds already counted are dropped. Were they kept, the next 0.4 would reach the new
  // half second and fire too early.
  timer.SetInterval(500);  // a new interval counts from zero
  Clock().Advance(0.4f);
  EXPECT_EQ(fired, 0);
  Clock().Advance(0.1f);
  EXPECT_EQ(fired, 1);
  // An interval of zero stops the timer instead of firing without end.
  timer.SetInterval(0);
  Clock().Advance(2.0f);
  EXPECT_EQ(fired, 1);

  // A handler that frees its timer ends the firing there.
  auto* once = new TTimer();
  int onceFired = 0;
  once->OnTimer = [&](TTimer* sender) {
    ++onceFired;
    // The handler is stored in the timer it deletes, so nothing may follow the delete. The 5
    // seconds span several intervals, and the ticker must not go back to the freed timer for the
    // rest.
    delete sender;
  };
  Clock().Advance(5.0f);
  EXPECT_EQ(onceFired, 1);
}

TEST_F(SteppedTimer, AnExceptionInTheHandlerGoesToTheErrorSink) {
  TErrorSinkCapture capture;
  TTimer timer;
  timer.OnTimer = [](TTimer*) { throw EInvalidOperation(QStringLiteral("timer failed")); };
  Clock().Advance(1.0f);
  EXPECT_EQ(capture.Messages(), QStringList{QStringLiteral("timer failed")});
}

TEST(Timer, RunsOnTheEventLoopWhenTheClockIsNotStepped) {
  TAnimationTicker::Instance().SetStepped(false);
  TTimer timer;
  timer.SetInterval(20);
  int fired = 0;
  timer.OnTimer = [&](TTimer*) { ++fired; };
  QElapsedTimer wait;
  // The 5 second limit keeps the loop from hanging if the timer never fires.
  wait.start();
  while (fired < 2 && wait.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  TAnimationTicker::Instance().SetStepped(true);
  EXPECT_GE(fired, 2);
  // Switched to the stepped clock, the QTimer is off and the clock drives it.
  const int before = fired;
  QCoreApplication::processEvents(QEventLoop::AllEvents, 60);
  EXPECT_EQ(fired, before);
  // 0.02 seconds is exactly one 20 ms interval, hence one more firing.
  TAnimationTicker::Instance().Advance(0.02f);
  EXPECT_EQ(fired, before + 1);
}
