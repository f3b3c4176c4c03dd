#include "platform/timer.h"

#include "platform/animation.h"
#include "platform/error_sink.h"

#include <QCoreApplication>
#include <QTimer>

TTimer::TTimer(TComponent* owner) : TComponent(owner) { Restart(); }

TTimer::~TTimer() {
  TAnimationTicker::Instance().RemoveTimer(this);
}

void TTimer::SetInterval(Cardinal ms) {
  if (ms == FInterval) return;
  FInterval = ms;
  Restart();
}

void TTimer::SetEnabled(bool v) {
  if (v == FEnabled) return;
  FEnabled = v;
  Restart();
}

void TTimer::Restart() {
  TAnimationTicker& ticker = TAnimationTicker::Instance();
  FElapsed = 0;
  if (FQtTimer) FQtTimer->stop();
  if (!FEnabled || FInterval == 0) {
    ticker.RemoveTimer(this);
    return;
  }
  ticker.AddTimer(this);
  if (ticker.Stepped() || !QCoreApplication::instance()) return;
  if (!FQtTimer) {
    FQtTimer = std::make_unique<QTimer>();
    QObject::connect(FQtTimer.get(), &QTimer::timeout, [this] { Fire(); });
  }
  FQtTimer->start(int(std::min<Cardinal>(FInterval, 0x7FFFFFFF)));
}

void TTimer::Fire() {
  if (!OnTimer) return;
  // The timer fires from the event loop, which an exception must not unwind.
  try {
    OnTimer(this);
  } catch (...) {
    ReportCurrentException();
  }
}

void TTimer::ClockAdvanced(double seconds) {
  FElapsed += seconds * 1000.0;
  TGuardedPtr<TTimer> self(this);
  // A step longer than the interval fires once for every interval it covers; the handler may stop,
  // change or free the timer.
  while (FEnabled && FInterval > 0 && FElapsed + 1e-3 >= double(FInterval)) {
    FElapsed -= double(FInterval);
    Fire();
    if (!self) return;
  }
}
