#pragma once

// Property animations driven by one process-wide ticker. The ticker runs on a QTimer in the programs;
// tests switch it to a stepped clock and advance it by hand, so every value at every time is exact.

#include "platform/color.h"
#include "platform/fmx_object.h"
#include "platform/geometry.h"
#include "platform/types.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

// Ordinals are stored.
enum class TInterpolationType : uint8_t {
  Linear, Quadratic, Cubic, Quartic, Quintic, Sinusoidal, Exponential, Circular, Elastic, Back, Bounce
};
enum class TAnimationType : uint8_t { In, Out, InOut };

// Easing functions: the value at time t of a change from b by c over duration d.
namespace Interpolation {
double Linear(double t, double b, double c, double d);
double Quadratic(double t, double b, double c, double d, TAnimationType type);
double Cubic(double t, double b, double c, double d, TAnimationType type);
double Quartic(double t, double b, double c, double d, TAnimationType type);
double Quintic(double t, double b, double c, double d, TAnimationType type);
double Sinusoidal(double t, double b, double c, double d, TAnimationType type);
double Exponential(double t, double b, double c, double d, TAnimationType type);
double Circular(double t, double b, double c, double d, TAnimationType type);
// amplitude 0 takes c, period 0 takes d * 0.3 (d * 0.45 for in-out).
double Elastic(double t, double b, double c, double d, TAnimationType type, double amplitude = 0, double period = 0);
// overshoot 0 takes 1.70158.
double Back(double t, double b, double c, double d, TAnimationType type, double overshoot = 0);
double Bounce(double t, double b, double c, double d, TAnimationType type);

// 0..1 eased progress at time (clamped to 0..duration); 0 for a duration that is not positive.
double Normalized(double time, double duration, TInterpolationType interpolation, TAnimationType type);
}  // namespace Interpolation

float InterpolateSingle(float start, float stop, float t);
TPointF InterpolatePoint(const TPointF& start, const TPointF& stop, float t);

// An animation is a child object of what it animates (its Parent); freeing it takes it off the ticker.
class TAnimation : public TFmxObject {
 public:
  explicit TAnimation(TComponent* owner = nullptr);
  ~TAnimation() override;

  QString ClassName() const override { return QStringLiteral("TAnimation"); }

  // Seconds.
  float Duration() const { return FDuration; }
  void SetDuration(float v) { FDuration = v; }
  float Delay() const { return FDelay; }
  void SetDelay(float v) { FDelay = v; }
  TInterpolationType Interpolation() const { return FInterpolation; }
  void SetInterpolation(TInterpolationType v) { FInterpolation = v; }
  TAnimationType AnimationType() const { return FAnimationType; }
  void SetAnimationType(TAnimationType v) { FAnimationType = v; }
  // Runs forward, then back (once, or on every cycle with Loop).
  bool AutoReverse() const { return FAutoReverse; }
  void SetAutoReverse(bool v) { FAutoReverse = v; }
  bool Loop() const { return FLoop; }
  void SetLoop(bool v) { FLoop = v; }
  // Runs from the end to the start.
  bool Inverse() const { return FInverse; }
  void SetInverse(bool v) { FInverse = v; }
  // Enabling starts the animation; disabling a running one stops it at its end.
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool v);

  // Begins after the delay; a duration below a millisecond jumps to the end at once and finishes.
  void Start();
  // Jumps to the end value and finishes.
  void Stop();
  // Finishes where it stands.
  void StopAtCurrent();
  bool Running() const { return FRunning; }
  bool Pause() const { return FPause; }
  void SetPause(bool v) { FPause = v; }
  // Seconds left before the first tick applies values (0 once the delay has passed).
  float DelayTime() const { return FDelayTime; }
  // The running time within the duration (counting down while running inversely).
  float CurrentTime() const { return FTime; }
  // The eased progress 0..1 at the current time (0 during the delay; 1 without a duration).
  float NormalizedTime() const;

  // One tick of the given length in seconds (what the ticker calls).
  void ProcessTick(float deltaTime);

  std::function<void(TAnimation*)> OnProcess;
  std::function<void(TAnimation*)> OnFinish;

 protected:
  // Applies the values for the current time.
  virtual void ProcessAnimation() {}
  // Called when the delay has passed and the run starts (start values are taken here).
  virtual void FirstFrame() {}
  // The end of a run; the base calls OnFinish. Nothing touches the animation after it, so a handler
  // may free it (Release is the safer way).
  virtual void DoFinish();

 private:
  void Step();
  float FDuration = 0.2f;
  float FDelay = 0;
  TInterpolationType FInterpolation = TInterpolationType::Linear;
  TAnimationType FAnimationType = TAnimationType::In;
  bool FAutoReverse = false;
  bool FLoop = false;
  bool FInverse = false;
  bool FEnabled = false;
  bool FRunning = false;
  bool FPause = false;
  float FTime = 0;
  float FDelayTime = 0;
  int FTickCount = 0;
};

// A float property from StartValue to StopValue, written through Setter.
class TFloatAnimation : public TAnimation {
 public:
  using TAnimation::TAnimation;
  QString ClassName() const override { return QStringLiteral("TFloatAnimation"); }
  float StartValue() const { return FStartValue; }
  void SetStartValue(float v) { FStartValue = v; }
  float StopValue() const { return FStopValue; }
  void SetStopValue(float v) { FStopValue = v; }
  // Takes the start value from Getter when the run begins.
  bool StartFromCurrent() const { return FStartFromCurrent; }
  void SetStartFromCurrent(bool v) { FStartFromCurrent = v; }
  // The animated property, named for messages and stored forms.
  QString PropertyName() const { return FPropertyName; }
  void SetPropertyName(const QString& n) { FPropertyName = n; }

  std::function<float()> Getter;
  std::function<void(float)> Setter;

 protected:
  void ProcessAnimation() override;
  void FirstFrame() override;

 private:
  float FStartValue = 0, FStopValue = 0;
  bool FStartFromCurrent = false;
  QString FPropertyName;
};

class TColorAnimation : public TAnimation {
 public:
  using TAnimation::TAnimation;
  QString ClassName() const override { return QStringLiteral("TColorAnimation"); }
  TAlphaColor StartValue() const { return FStartValue; }
  void SetStartValue(TAlphaColor v) { FStartValue = v; }
  TAlphaColor StopValue() const { return FStopValue; }
  void SetStopValue(TAlphaColor v) { FStopValue = v; }
  bool StartFromCurrent() const { return FStartFromCurrent; }
  void SetStartFromCurrent(bool v) { FStartFromCurrent = v; }
  QString PropertyName() const { return FPropertyName; }
  void SetPropertyName(const QString& n) { FPropertyName = n; }

  std::function<TAlphaColor()> Getter;
  std::function<void(TAlphaColor)> Setter;

 protected:
  void ProcessAnimation() override;
  void FirstFrame() override;

 private:
  TAlphaColor FStartValue = TAlphaColors::White, FStopValue = TAlphaColors::White;
  bool FStartFromCurrent = false;
  QString FPropertyName;
};

// A point property (position, scale).
class TPointAnimation : public TAnimation {
 public:
  using TAnimation::TAnimation;
  QString ClassName() const override { return QStringLiteral("TPointAnimation"); }
  TPointF StartValue() const { return FStartValue; }
  void SetStartValue(const TPointF& v) { FStartValue = v; }
  TPointF StopValue() const { return FStopValue; }
  void SetStopValue(const TPointF& v) { FStopValue = v; }
  bool StartFromCurrent() const { return FStartFromCurrent; }
  void SetStartFromCurrent(bool v) { FStartFromCurrent = v; }

  std::function<TPointF()> Getter;
  std::function<void(const TPointF&)> Setter;

 protected:
  void ProcessAnimation() override;
  void FirstFrame() override;

 private:
  TPointF FStartValue, FStopValue;
  bool FStartFromCurrent = false;
};

class TTimer;

// The one clock that drives every running animation, and the UI timers while it runs stepped.
class TAnimationTicker {
 public:
  static TAnimationTicker& Instance();

  // Stepped: no timer runs; Advance moves the clock. Otherwise a timer ticks at Framerate().
  void SetStepped(bool stepped);
  bool Stepped() const { return FStepped; }
  int Framerate() const { return FFramerate; }
  void SetFramerate(int fps);
  // Ticks every running animation by the given seconds (animations added during the tick wait for
  // the next one; those removed are skipped); then, while stepped, the enabled timers in the order they
  // were started, each firing once for every interval the step completes.
  void Advance(float seconds);
  // Advances in steps of at most `step` seconds, as a timer would.
  void AdvanceBy(float seconds, float step);
  // The time the clock has advanced in all.
  double Time() const { return FTime; }
  int Count() const { return int(FAnimations.size()); }

 private:
  friend class TAnimation;
  friend class TTimer;
  TAnimationTicker();
  ~TAnimationTicker();
  void Add(TAnimation* a);
  void Remove(TAnimation* a);
  void UpdateTimer();
  void AddTimer(TTimer* t);
  void RemoveTimer(TTimer* t);

  struct TimerHost;
  std::unique_ptr<TimerHost> FTimer;
  std::vector<TAnimation*> FAnimations;
  std::vector<TTimer*> FTimers;
  bool FStepped = false;
  int FFramerate = 60;
  double FTime = 0;
};
