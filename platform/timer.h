#pragma once

// The UI timer: fires OnTimer every Interval milliseconds while Enabled. It runs on a QTimer; while the
// animation ticker runs stepped, it follows the ticker's clock instead (TAnimationTicker::Advance), so
// tests see timers and animations advance together and exactly.

#include "platform/component.h"
#include "platform/types.h"

#include <functional>
#include <memory>

class QTimer;

class TTimer : public TComponent {
 public:
  explicit TTimer(TComponent* owner = nullptr);
  ~TTimer() override;

  QString ClassName() const override { return QStringLiteral("TTimer"); }

  // Milliseconds; 0 stops the timer. Setting it restarts a running timer.
  Cardinal Interval() const { return FInterval; }
  void SetInterval(Cardinal ms);
  // Enabling starts the count from zero.
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool v);

  // An exception escaping the handler goes to the error sink.
  std::function<void(TTimer* sender)> OnTimer;

 private:
  friend class TAnimationTicker;
  void Restart();
  void Fire();
  // The ticker's clock moved by seconds (stepped ticker only).
  void ClockAdvanced(double seconds);

  Cardinal FInterval = 1000;
  bool FEnabled = true;
  double FElapsed = 0;  // ms since the last firing, on the stepped clock
  std::unique_ptr<QTimer> FQtTimer;
};
