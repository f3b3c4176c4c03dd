#pragma once

// Runs its closing work on every way out of a scope. A failure of that work is reported, never thrown:
// a throw from a destructor, above all while an earlier error unwinds, would end the program. The updating
// guard below is the common case of a flag that no exception may leave set.

#include "platform/error_sink.h"

#include <functional>
#include <utility>

class TFinally {
 public:
  explicit TFinally(std::function<void()> steps) : FSteps(std::move(steps)) {}
  ~TFinally() {
    try {
      FSteps();
    } catch (...) {
      ReportCurrentException();
    }
  }
  TFinally(const TFinally&) = delete;
  TFinally& operator=(const TFinally&) = delete;

 private:
  std::function<void()> FSteps;
};

// Sets the flag for its lifetime and restores what it was, also when the scope is left by an exception.
class TUpdatingGuard {
 public:
  explicit TUpdatingGuard(bool& flag) : FFlag(flag), FWas(flag) { FFlag = true; }
  ~TUpdatingGuard() { FFlag = FWas; }
  TUpdatingGuard(const TUpdatingGuard&) = delete;
  TUpdatingGuard& operator=(const TUpdatingGuard&) = delete;

 private:
  bool& FFlag;
  bool FWas;
};
