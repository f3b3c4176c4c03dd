/*
 * Gives local-socket code descriptors that close themselves, addresses made from paths, and sends
 * bounded by a deadline. SendAll writes until the socket is full, then has WaitFor poll for room,
 * both against the same deadline.
 */
#include "platform/os/posix_socket.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace posix {

TFd::~TFd() {
  if (fd >= 0) ::close(fd);
}

bool FillAddress(const QString& path, sockaddr_un& addr) {
  const QByteArray native = QFile::encodeName(path);
  // A name exactly as long as the array is refused too, so a zero from the memset still ends it.
  if (native.size() >= int(sizeof addr.sun_path)) return false;
  std::memset(&addr, 0, sizeof addr);
  addr.sun_family = AF_UNIX;
  std::memcpy(addr.sun_path, native.constData(), size_t(native.size()));
  return true;
}

int Remaining(const QDeadlineTimer& deadline) { return int(std::max<qint64>(0, deadline.remainingTime())); }

bool WaitFor(int fd, short events, const QDeadlineTimer& deadline) {
  for (;;) {
    pollfd p{fd, events, 0};
    // The time left is worked out again after an interrupted poll, so signals cannot stretch the
    // wait.
    const int r = ::poll(&p, 1, Remaining(deadline));
    if (r > 0) return true;
    if (r == 0 || errno != EINTR) return false;
  }
}

bool SendAll(int fd, const char* data, qsizetype size, const QDeadlineTimer& deadline) {
  qsizetype done = 0;
  while (done < size) {
    const ssize_t n = ::send(fd, data + done, size_t(size - done), MSG_NOSIGNAL);
    if (n > 0) {
      done += n;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (!WaitFor(fd, POLLOUT, deadline)) return false;
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace posix
