#pragma once

// Runs its closing work on every way out of a scope. A failure of that work is reported, never thrown:
// a throw from a destructor, above all while an earlier error unwinds, would end the program.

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
