#pragma once

// Waiting in tests: on the condition, never for a time. An idle machine passes at once; a starved one
// (two busy cores, a sanitizer build, a slow X server) still passes well inside the deadline.

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

namespace zbtest {

// Long enough for anything a test waits on to arrive on a starved machine; a failing test pays it once.
constexpr int kWaitDeadlineMs = 30000;

// Processes events until Condition() holds; false when it still does not after DeadlineMs.
template <typename F>
bool WaitUntil(F&& Condition, int DeadlineMs = kWaitDeadlineMs) {
  const QDeadlineTimer deadline(DeadlineMs);
  while (!Condition()) {
    if (deadline.hasExpired()) return false;
    // Between looks the thread serves its events rather than sleeping: what the condition waits on is often
    // one of them, and a condition set elsewhere (a file, another process) is looked at again soon.
    QEventLoop loop;
    QTimer::singleShot(5, &loop, &QEventLoop::quit);
    loop.exec();
  }
  return true;
}

}  // namespace zbtest
