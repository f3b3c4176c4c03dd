#pragma once

// Waiting in tests: on the condition, never for a time. An idle machine passes at once; a starved one
// (two busy cores, a sanitizer build, a slow X server) still passes well inside the deadline.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace zbtest {

// Long enough for anything a test waits on to arrive on a starved machine; a failing test pays it once.
constexpr int kWaitDeadlineMs = 30000;

// Processes events until Condition() holds; false when it still does not after DeadlineMs.
template <typename F>
bool WaitUntil(F&& Condition, int DeadlineMs = kWaitDeadlineMs) {
  QElapsedTimer t;
  t.start();
  while (!Condition()) {
    if (t.elapsed() > DeadlineMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(2);
  }
  return true;
}

}  // namespace zbtest
