#pragma once

// Small POSIX pieces the local-socket channels share: an owned descriptor, a socket address from a path,
// a wait for readiness until a deadline and a send of a whole message.

#include <QDeadlineTimer>
#include <QString>

#include <sys/un.h>

namespace posix {

// Closes the descriptor it holds when it goes.
struct TFd {
  int fd = -1;
  TFd() = default;
  explicit TFd(int f) : fd(f) {}
  ~TFd();
  TFd(const TFd&) = delete;
  TFd& operator=(const TFd&) = delete;
  // Gives the descriptor up without closing it.
  int release() {
    const int f = fd;
    fd = -1;
    return f;
  }
};

// False when the path does not fit a socket address.
bool FillAddress(const QString& path, sockaddr_un& addr);

// Milliseconds left before the deadline, never below 0.
int Remaining(const QDeadlineTimer& deadline);

// Waits for the events on fd (poll's); false when the deadline passed or the wait failed.
bool WaitFor(int fd, short events, const QDeadlineTimer& deadline);

// Sends all of the bytes on a non-blocking socket, waiting while it is full; false when the deadline
// passed or the peer went.
bool SendAll(int fd, const char* data, qsizetype size, const QDeadlineTimer& deadline);

}  // namespace posix
