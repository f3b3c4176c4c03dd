/*
 * Runs a Unix domain socket server inside the Qt event loop. Listen binds the path and arms a
 * notifier that calls Accept, which gives each admitted descriptor a read notifier and a one-shot
 * timer leading to the protocol's handlers. The handlers capture the address of a list node, so
 * Drop splices the node into FDropped, which keeps its address, and frees it from a later event.
 */
#include "platform/os/local_server.h"

#include "platform/os/posix_socket.h"

#include <QFile>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace posix {

// Defined here because the unique_ptr members need QSocketNotifier and QTimer as complete types,
// and the header only forward-declares them.
TLocalServer::TConnection::TConnection() = default;
TLocalServer::TConnection::~TConnection() = default;

TLocalServer::TLocalServer(int timeoutMs) : FTimeoutMs(timeoutMs) {}

TLocalServer::~TLocalServer() { Close(); }

TLocalServer::TListenResult TLocalServer::Listen(const QString& path, int backlog) {
  Close();
  sockaddr_un addr{};
  if (!FillAddress(path, addr)) return TListenResult::PathTooLong;
  FPath = path;
  const QByteArray native = QFile::encodeName(path);
  ::unlink(native.constData());
  FListenFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  struct stat st{};
  if (FListenFd < 0 || ::bind(FListenFd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0 ||
      ::listen(FListenFd, backlog) != 0 || ::lstat(native.constData(), &st) != 0) {
    // Saved before close, which may overwrite errno.
    FError = errno;
    if (FListenFd >= 0) ::close(FListenFd);
    FListenFd = -1;
    return TListenResult::Failed;
  }
  // Device and inode identify the socket file just bound, so UnlinkIfOurs can tell it from a newer
  // one at the same path.
  FDevice = st.st_dev;
  FInode = st.st_ino;
  FNotifier = std::make_unique<QSocketNotifier>(qintptr(FListenFd), QSocketNotifier::Read);
  QObject::connect(FNotifier.get(), &QSocketNotifier::activated, &FContext, [this] { Accept(); });
  return TListenResult::Listening;
}

void TLocalServer::Close() {
  for (TConnection& c : FConnections)
    if (c.Fd >= 0) ::close(c.Fd);
  FConnections.clear();
  FDropped.clear();
  FNotifier.reset();
  if (FListenFd >= 0) ::close(FListenFd);
  FListenFd = -1;
}

void TLocalServer::UnlinkIfOurs() const {
  if (FPath.isEmpty() || (FDevice == 0 && FInode == 0)) return;
  struct stat st{};
  const QByteArray native = QFile::encodeName(FPath);
  if (::lstat(native.constData(), &st) == 0 && st.st_ino == FInode && st.st_dev == FDevice) ::unlink(native.constData());
}

void TLocalServer::Accept() {
  for (;;) {
    const int fd = ::accept4(FListenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) return;
    ucred cred{};
    socklen_t len = sizeof cred;
    TPeer peer;
    // When the credentials cannot be read, peer keeps SameUser false and Pid 0.
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0) {
      peer.SameUser = cred.uid == ::geteuid();
      peer.Pid = cred.pid;
    }
    if (Admit && !Admit(peer)) {
      ::close(fd);
      continue;
    }
    TConnection& c = FConnections.emplace_back();
    c.Fd = fd;
    c.Pid = peer.Pid;
    c.Notifier = std::make_unique<QSocketNotifier>(qintptr(fd), QSocketNotifier::Read);
    c.Timer = std::make_unique<QTimer>();
    c.Timer->setSingleShot(true);
    TConnection* cp = &c;
    QObject::connect(c.Notifier.get(), &QSocketNotifier::activated, &FContext, [this, cp] {
      if (OnReadable) OnReadable(*cp);
    });
    QObject::connect(c.Timer.get(), &QTimer::timeout, &FContext, [this, cp] {
      if (OnTimeout) OnTimeout(*cp);
      else Drop(*cp);
    });
    c.Timer->start(FTimeoutMs);
  }
}

void TLocalServer::Drop(TConnection& c, bool closeFd) {
  // Disabled before the close: the kernel may give the same descriptor number to a new connection
  // while this record still waits in FDropped.
  c.Notifier->setEnabled(false);
  c.Timer->stop();
  if (closeFd && c.Fd >= 0) ::close(c.Fd);
  c.Fd = -1;
  for (auto it = FConnections.begin(); it != FConnections.end(); ++it)
    if (&*it == &c) {
      FDropped.splice(FDropped.end(), FConnections, it);
      break;
    }
  QTimer::singleShot(0, &FContext, [this] { FDropped.clear(); });
}

}  // namespace posix
