/*
 * Runs time-based animations: easing curves turn elapsed time into a progress factor, and value
 * animations blend a start and a stop value with it and hand the result to a setter. A run begins
 * in Start, which joins the process-wide ticker unless the duration is practically zero. The
 * ticker passes elapsed seconds to ProcessTick, which moves the time, decides on looping, reversal
 * or the end, and then calls Step. Time comes from a Qt timer or, in stepped mode, from calls of
 * Advance. The ticker holds plain pointers, so an animation has to leave its list before it is
 * destroyed.
 */
#include "platform/animation.h"

#include "platform/error_sink.h"
#include "platform/numeric.h"
#include "platform/timer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cmath>

// ---- easing ----------------------------------------------------------------------------------------

namespace Interpolation {

namespace {
constexpr double kHalfPi = kPi / 2;
}

// The curves share their arguments: t is the time from 0 to d, b the value at the start, c the
// total change and d the duration, which must not be 0. Linear(1, 10, 20, 4) gives 20 * 1 / 4 + 10
// = 15.
double Linear(double t, double b, double c, double d) { return c * t / d + b; }

double Quadratic(double t, double b, double c, double d, TAnimationType type) {
  switch (type) {
    case TAnimationType::In:
      t /= d;
      return c * t * t + b;
    case TAnimationType::Out:
      t /= d;
      return -c * t * (t - 2) + b;
    case TAnimationType::InOut:
      // Dividing by half the duration makes t run from 0 to 2, so that 1 is the midpoint where the
      // halves meet at c / 2. A quarter through, t is 0.5 and the result b + c / 8; at three
      // quarters it is b + 7c / 8.
      t /= d / 2;
      if (t < 1) return c / 2 * t * t + b;
      t -= 1;
      return -c / 2 * (t * (t - 2) - 1) + b;
  }
  return b;
}

double Cubic(double t, double b, double c, double d, TAnimationType type) {
  switch (type) {
    case TAnimationType::In:
      t /= d;
      return c * t * t * t + b;
    case TAnimationType::Out:
      // Shifted to -1..0, the cube rises from -1 to 0, and adding 1 turns that into 0..1 with the
      // slow part at the end.
      t = t / d - 1;
      return c * (t * t * t + 1) + b;
    case TAnimationType::InOut:
      t /= d / 2;
      if (t < 1) return c / 2 * t * t * t + b;
      t -= 2;
      return c / 2 * (t * t * t + 2) + b;
  }
  return b;
}

double Quartic(double t, double b, double c, double d, TAnimationType type) {
  switch (type) {
    case TAnimationType::In:
      t /= d;
      return c * t * t * t * t + b;
    case TAnimationType::Out:
      // An even power is positive on the shifted range too, falling from 1 to 0, hence the negated
      // c and the -1 where the odd powers have +1.
      t = t / d - 1;
      return -c * (t * t * t * t - 1) + b;
    case TAnimationType::InOut:
      t /= d / 2;
      if (t < 1) return c / 2 * t * t * t * t + b;
      t -= 2;
      return -c / 2 * (t * t * t * t - 2) + b;
  }
  return b;
}

double Quintic(double t, double b, double c, double d, TAnimationType type) {
  switch (type) {
    case TAnimationType::In:
      t /= d;
      return c * t * t * t * t * t + b;
    case TAnimationType::Out:
      t = t / d - 1;
      return c * (t * t * t * t * t + 1) + b;
    case TAnimationType::InOut:
      t /= d / 2;
      if (t < 1) return c / 2 * t * t * t * t * t + b;
      t -= 2;
      return c / 2 * (t * t * t * t * t + 2) + b;
  }
  return b;
}

double Sinusoidal(double t, double b, double c, double d, TAnimationType type) {
  switch (type) {
    case TAnimationType::In:
      return -c * std::cos(t / d * kHalfPi) + c + b;
    case TAnimationType::Out:
      return c * std::sin(t / d * kHalfPi) + b;
    case TAnimationType::InOut:
      return -c / 2 * (std::cos(kPi * t / d) - 1) + b;
  }
  return b;
}

double Exponential(double t, double b, double c, double d, TAnimationType type) {
  switch (type) {
    case TAnimationType::In:
      // The power never reaches 0: at t = 0 it is 2^-10, so c / 1024 would be added to the start.
      // The exact test removes that jump.
      return t == 0 ? b : c * std::pow(2.0, 10 * (t / d - 1)) + b;
    case TAnimationType::Out:
      // The same gap lies at the far end here, where the formula stops c / 1024 short of b + c.
      return t == d ? b + c : c * (-std::pow(2.0, -10 * t / d) + 1) + b;
    case TAnimationType::InOut:
      if (t == 0) return b;
      if (t == d) return b + c;
      t /= d / 2;
      if (t < 1) return c / 2 * std::pow(2.0, 10 * (t - 1)) + b;
      t -= 1;
      return c / 2 * (-std::pow(2.0, -10 * t) + 2) + b;
  }
  return b;
}

double Circular(double t, double b, double c, double d, TAnimationType type) {
  // Rounding can push 1 - t * t slightly below 0, which would make the square root NaN.
  auto root = [](double v) { return std::sqrt(std::max(0.0, v)); };
  switch (type) {
    case TAnimationType::In:
      t /= d;
      return -c * (root(1 - t * t) - 1) + b;
    case TAnimationType::Out:
      t = t / d - 1;
      return c * root(1 - t * t) + b;
    case TAnimationType::InOut:
      t /= d / 2;
      if (t < 1) return -c / 2 * (root(1 - t * t) - 1) + b;
      t -= 2;
      return c / 2 * (root(1 - t * t) + 1) + b;
  }
  return b;
}

double Elastic(double t, double b, double c, double d, TAnimationType type, double a, double p) {
  if (t == 0) return b;
  // Works out the phase shift that makes the wave meet the end values, and may replace the
  // amplitude through the reference. An amplitude smaller than the change cannot span it and would
  // put asin outside its domain, so it becomes c with a shift of a quarter period.
  auto shape = [&](double period, double& amp) {
    if (amp == 0 || amp < std::abs(c)) {
      amp = c;
      return period / 4;
    }
    return period / (2 * kPi) * std::asin(c / amp);
  };
  switch (type) {
    case TAnimationType::In: {
      t /= d;
      if (t == 1) return b + c;
      // A period of 0 selects 0.3 of the duration. This must precede the call of shape, which
      // derives the shift from it: with d = 1 the period is 0.3 and the default shift 0.075.
      if (p == 0) p = d * 0.3;
      const double s = shape(p, a);
      t -= 1;
      return -(a * std::pow(2.0, 10 * t) * std::sin((t * d - s) * (2 * kPi) / p)) + b;
    }
    case TAnimationType::Out: {
      t /= d;
      if (t == 1) return b + c;
      if (p == 0) p = d * 0.3;
      const double s = shape(p, a);
      return a * std::pow(2.0, -10 * t) * std::sin((t * d - s) * (2 * kPi) / p) + c + b;
    }
    case TAnimationType::InOut: {
      t /= d / 2;
      // t was divided by half the duration, so the end is 2 here, not 1.
      if (t == 2) return b + c;
      if (p == 0) p = d * (0.3 * 1.5);
      const double s = shape(p, a);
      if (t < 1) {
        t -= 1;
        return -0.5 * (a * std::pow(2.0, 10 * t) * std::sin((t * d - s) * (2 * kPi) / p)) + b;
      }
      t -= 1;
      return a * std::pow(2.0, -10 * t) * std::sin((t * d - s) * (2 * kPi) / p) * 0.5 + c + b;
    }
  }
  return b;
}

double Back(double t, double b, double c, double d, TAnimationType type, double s) {
  // 0 selects the default overshoot, with which the In curve first dips about 10% of c below the
  // start.
  if (s == 0) s = 1.70158;
  switch (type) {
    case TAnimationType::In:
      t /= d;
      return c * t * t * ((s + 1) * t - s) + b;
    case TAnimationType::Out:
      t = t / d - 1;
      return c * (t * t * ((s + 1) * t + s) + 1) + b;
    case TAnimationType::InOut:
      // Each half covers only c / 2, so the larger s keeps the overshoot at about 10% of the whole
      // change.
      s *= 1.525;
      t /= d / 2;
      if (t < 1) return c / 2 * (t * t * ((s + 1) * t - s)) + b;
      t -= 2;
      return c / 2 * (t * t * ((s + 1) * t + s) + 2) + b;
  }
  return b;
}

namespace {
// Four parabolas joined where the value touches b + c. As 7.5625 is 2.75 squared, the first
// reaches 1 at t = 1 / 2.75; the second is centred on 1.5 / 2.75, dips to 0.75 and is back at 1 at
// 2 / 2.75. The later dips go to 0.9375 and 0.984375.
double BounceOut(double t, double b, double c, double d) {
  t /= d;
  if (t < 1 / 2.75) return c * (7.5625 * t * t) + b;
  if (t < 2 / 2.75) {
    t -= 1.5 / 2.75;
    return c * (7.5625 * t * t + 0.75) + b;
  }
  if (t < 2.5 / 2.75) {
    t -= 2.25 / 2.75;
    return c * (7.5625 * t * t + 0.9375) + b;
  }
  t -= 2.625 / 2.75;
  return c * (7.5625 * t * t + 0.984375) + b;
}
// The Out curve played backwards and turned upside down.
double BounceIn(double t, double b, double c, double d) { return c - BounceOut(d - t, 0, c, d) + b; }
}  // namespace

double Bounce(double t, double b, double c, double d, TAnimationType type) {
  switch (type) {
    case TAnimationType::In:
      return BounceIn(t, b, c, d);
    case TAnimationType::Out:
      return BounceOut(t, b, c, d);
    case TAnimationType::InOut:
      // Each half plays a complete bounce at double speed and half height. The inner calls start
      // from 0 so that b is added once and not halved.
      if (t < d / 2) return BounceIn(t * 2, 0, c, d) * 0.5 + b;
      return BounceOut(t * 2 - d, 0, c, d) * 0.5 + c * 0.5 + b;
  }
  return b;
}

// The factor for a blend, 0 at the start and 1 at the end. Time outside 0..d is clamped, but the
// result may leave 0..1 with Back and Elastic. The negated comparison also catches a NaN duration,
// before it can reach clamp or a division.
double Normalized(double time, double d, TInterpolationType interpolation, TAnimationType type) {
  if (!(d > 0)) return 0;
  const double t = std::clamp(time, 0.0, d);
  switch (interpolation) {
    case TInterpolationType::Linear: return Linear(t, 0, 1, d);
    case TInterpolationType::Quadratic: return Quadratic(t, 0, 1, d, type);
    case TInterpolationType::Cubic: return Cubic(t, 0, 1, d, type);
    case TInterpolationType::Quartic: return Quartic(t, 0, 1, d, type);
    case TInterpolationType::Quintic: return Quintic(t, 0, 1, d, type);
    case TInterpolationType::Sinusoidal: return Sinusoidal(t, 0, 1, d, type);
    case TInterpolationType::Exponential: return Exponential(t, 0, 1, d, type);
    case TInterpolationType::Circular: return Circular(t, 0, 1, d, type);
    case TInterpolationType::Elastic: return Elastic(t, 0, 1, d, type);
    case TInterpolationType::Back: return Back(t, 0, 1, d, type);
    case TInterpolationType::Bounce: return Bounce(t, 0, 1, d, type);
  }
  return 0;
}

}  // namespace Interpolation

// t is not clamped, so an overshooting curve carries the value past its stop: from 10 to 20 with t
// = 1.1 gives 21.
float InterpolateSingle(float start, float stop, float t) { return start + (stop - start) * t; }

TPointF InterpolatePoint(const TPointF& start, const TPointF& stop, float t) {
  return {InterpolateSingle(start.X, stop.X, t), InterpolateSingle(start.Y, stop.Y, t)};
}

// ---- TAnimation ------------------------------------------------------------------------------------

TAnimation::TAnimation(TComponent* owner) : TFmxObject(owner) {}

// Leaving the ticker also protects a tick in progress, since Advance looks each animation up in
// the list before calling it. No finish event is raised.
TAnimation::~TAnimation() {
  Destroying();
  TAnimationTicker::Instance().Remove(this);
}

// Switching off jumps to the end value through Stop. A run that ends by itself leaves FEnabled
// set, so a new run needs false first, or a direct call of Start.
void TAnimation::SetEnabled(bool v) {
  if (v == FEnabled) return;
  FEnabled = v;
  if (v) {
    if (!FRunning) Start();
  } else if (FRunning) {
    Stop();
  }
}

float TAnimation::NormalizedTime() const {
  if (FDelayTime > 0) return 0;
  // A run without duration is at its end at once (its start when running inversely).
  if (!(FDuration > 0)) return FInverse ? 0.f : 1.f;
  return float(Interpolation::Normalized(FTime, FDuration, FInterpolation, FAnimationType));
}

void TAnimation::Step() {
  ProcessAnimation();
  if (OnProcess) OnProcess(this);
}

// Starting again during a run begins it anew. The cleared FTickCount allows one more automatic
// reversal.
void TAnimation::Start() {
  FEnabled = true;
  FTickCount = 0;
  FPause = false;
  // Below a millisecond the whole run takes place inside this call: first frame, end value and
  // finish event. An earlier, longer run may still be in the ticker, hence the removal.
  if (std::abs(FDuration) < 0.001f) {
    TAnimationTicker::Instance().Remove(this);
    FRunning = true;
    FDelayTime = 0;
    FTime = FInverse ? 0 : FDuration;
    FirstFrame();
    Step();
    FRunning = false;
    DoFinish();
    return;
  }
  FDelayTime = std::max(0.f, FDelay);
  FRunning = true;
  FTime = FInverse ? FDuration : 0;
  // With a delay, nothing is read or set yet; ProcessTick takes the first frame when the delay is
  // over, so a start from the current value sees the value of that moment.
  if (FDelayTime <= 0) {
    FirstFrame();
    Step();
  }
  TAnimationTicker::Instance().Add(this);
}

void TAnimation::Stop() {
  if (!FRunning) return;
  TAnimationTicker::Instance().Remove(this);
  // Has to be cleared before Step, because NormalizedTime reports 0 while a delay is left and the
  // end value would not be set.
  FDelayTime = 0;
  FTime = FInverse ? 0 : FDuration;
  Step();
  FRunning = false;
  DoFinish();
}

// Leaves the animated value where the last step put it, but still raises the finish event.
void TAnimation::StopAtCurrent() {
  if (!FRunning) return;
  TAnimationTicker::Instance().Remove(this);
  FRunning = false;
  DoFinish();
}

void TAnimation::DoFinish() {
  if (OnFinish) OnFinish(this);
}

void TAnimation::ProcessTick(float deltaTime) {
  if (!FRunning || FPause) return;
  if (FDelayTime > 0) {
    // With 0.05 s of delay left, a tick of 0.08 s starts the run and moves it on by 0.03 s.
    FDelayTime -= deltaTime;
    if (FDelayTime > 0) return;
    // The rest of the tick beyond the delay is not lost.
    const float rest = -FDelayTime;
    FDelayTime = 0;
    FTime = FInverse ? FDuration : 0;
    FirstFrame();
    if (rest <= 0) {
      // The delay ended exactly with the tick, so the starting value is shown before time moves.
      Step();
      return;
    }
    deltaTime = rest;
  }
  FTime += FInverse ? -deltaTime : deltaTime;
  if (FTime >= FDuration) {
    // Time beyond the end is dropped, not carried into the next pass: with a duration of 1, a tick
    // of 0.1 from 0.95 stops at 1.
    FTime = FDuration;
    if (FLoop) {
      if (FAutoReverse) {
        FInverse = true;
      } else {
        FTime = 0;
      }
    } else if (FAutoReverse && FTickCount == 0) {
      // Without looping only one turn is allowed. The count makes the arrival at the other end
      // finish the run.
      ++FTickCount;
      FInverse = true;
    } else {
      FRunning = false;
    }
  } else if (FTime <= 0) {
    // The mirror case for a run going backwards, whose end is time 0.
    FTime = 0;
    if (FLoop) {
      if (FAutoReverse) {
        FInverse = false;
      } else {
        FTime = FDuration;
      }
    } else if (FAutoReverse && FTickCount == 0) {
      ++FTickCount;
      FInverse = false;
    } else {
      FRunning = false;
    }
  }
  // Comes after the decisions above, so a finished run still sets its end value, and a loop
  // without reversal shows the first frame of its next pass.
  Step();
  if (!FRunning) {
    TAnimationTicker::Instance().Remove(this);
    DoFinish();  // last: a finish handler may free the animation
  }
}

// ---- value animations ------------------------------------------------------------------------------

void TFloatAnimation::FirstFrame() {
  // Read once for each run, not for each loop pass, so a repeating animation keeps returning to
  // the value it first found.
  if (FStartFromCurrent && Getter) FStartValue = Getter();
}

void TFloatAnimation::ProcessAnimation() {
  if (Setter) Setter(InterpolateSingle(FStartValue, FStopValue, NormalizedTime()));
}

void TColorAnimation::FirstFrame() {
  if (FStartFromCurrent && Getter) FStartValue = Getter();
}

void TColorAnimation::ProcessAnimation() {
  if (Setter) Setter(InterpolateColor(FStartValue, FStopValue, NormalizedTime()));
}

void TPointAnimation::FirstFrame() {
  if (FStartFromCurrent && Getter) FStartValue = Getter();
}

void TPointAnimation::ProcessAnimation() {
  if (Setter) Setter(InterpolatePoint(FStartValue, FStopValue, NormalizedTime()));
}

// ---- ticker ----------------------------------------------------------------------------------------

struct TAnimationTicker::TimerHost {
  QTimer Timer;
  // Measures the real time between timeouts, so a late or rounded timer does not slow the
  // animations down.
  QElapsedTimer Clock;
};

TAnimationTicker& TAnimationTicker::Instance() {
  // Never freed: animations may outlive static destruction order.
  static TAnimationTicker* ticker = new TAnimationTicker();
  return *ticker;
}

TAnimationTicker::TAnimationTicker() = default;
// Defined here because destroying the held TimerHost needs its complete type.
TAnimationTicker::~TAnimationTicker() = default;

// In stepped mode the Qt timer stays off and time moves only through Advance or AdvanceBy, which
// then drive the registered timers too.
void TAnimationTicker::SetStepped(bool stepped) {
  const bool changed = stepped != FStepped;
  FStepped = stepped;
  UpdateTimer();
  // Running timers move between their QTimer and this clock, counting from zero again.
  if (changed)
    for (TTimer* t : std::vector<TTimer*>(FTimers)) t->Restart();
}

void TAnimationTicker::AddTimer(TTimer* t) {
  // A restarted timer goes to the end, as one started anew.
  RemoveTimer(t);
  FTimers.push_back(t);
}

void TAnimationTicker::RemoveTimer(TTimer* t) {
  auto it = std::find(FTimers.begin(), FTimers.end(), t);
  if (it != FTimers.end()) FTimers.erase(it);
}

void TAnimationTicker::SetFramerate(int fps) {
  // The lower bound keeps the division from meeting 0. The interval is in whole milliseconds, so
  // 60 frames give 16 ms and 240 give 4 ms.
  FFramerate = std::clamp(fps, 1, 240);
  if (FTimer) FTimer->Timer.setInterval(1000 / FFramerate);
}

void TAnimationTicker::Add(TAnimation* a) {
  // A second entry would tick the animation twice in each round.
  if (std::find(FAnimations.begin(), FAnimations.end(), a) == FAnimations.end()) FAnimations.push_back(a);
  UpdateTimer();
}

void TAnimationTicker::Remove(TAnimation* a) {
  auto it = std::find(FAnimations.begin(), FAnimations.end(), a);
  if (it != FAnimations.end()) FAnimations.erase(it);
  // No wake-ups while nothing is animated; the next Add starts the timer again.
  if (FAnimations.empty() && FTimer) FTimer->Timer.stop();
}

void TAnimationTicker::UpdateTimer() {
  // A QTimer needs the application's event loop. An animation added before the application object
  // exists waits until a later call of this method.
  const bool want = !FStepped && !FAnimations.empty() && QCoreApplication::instance();
  if (!want) {
    if (FTimer) FTimer->Timer.stop();
    return;
  }
  if (!FTimer) {
    FTimer = std::make_unique<TimerHost>();
    FTimer->Timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&FTimer->Timer, &QTimer::timeout, [this] {
      const qint64 ns = FTimer->Clock.nsecsElapsed();
      // Restarted before the handlers run, so the time they take counts towards the next tick.
      FTimer->Clock.restart();
      // An exception of an animation's handler must not unwind the event loop.
      try {
        Advance(float(double(ns) / 1e9));
      } catch (...) {
        ReportCurrentException();
      }
    });
  }
  // A running timer is left alone, as starting it again would put off its next timeout. The clock
  // starts together with the timer, which keeps the idle time before it out of the first tick.
  if (!FTimer->Timer.isActive()) {
    FTimer->Timer.start(1000 / FFramerate);
    FTimer->Clock.start();
  }
}

void TAnimationTicker::Advance(float seconds) {
  FTime += seconds;
  // Handlers may add or remove animations, which would invalidate iteration over the list itself.
  // One added during this tick first moves in the next.
  const std::vector<TAnimation*> snapshot = FAnimations;
  for (TAnimation* a : snapshot) {
    // Earlier handlers in this tick may have stopped or freed it.
    if (std::find(FAnimations.begin(), FAnimations.end(), a) == FAnimations.end()) continue;
    a->ProcessTick(seconds);
  }
  // Outside stepped mode the timers run on their own QTimer and must not be advanced here as well.
  if (!FStepped) return;
  const std::vector<TTimer*> timers = FTimers;
  for (TTimer* t : timers) {
    if (std::find(FTimers.begin(), FTimers.end(), t) == FTimers.end()) continue;
    t->ClockAdvanced(seconds);
  }
}

// Splits a span into ticks: 0.25 s in steps of 0.1 gives 0.1, 0.1 and about 0.05. A step that is
// zero, negative or NaN means a single tick for the whole span.
void TAnimationTicker::AdvanceBy(float seconds, float step) {
  if (!(step > 0)) step = seconds;
  // The small threshold keeps a tiny float remainder from causing an extra tick.
  while (seconds > 1e-7f) {
    const float dt = std::min(seconds, step);
    Advance(dt);
    seconds -= dt;
  }
}
