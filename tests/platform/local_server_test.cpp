/*
 * Runs posix::TLocalServer against real Unix sockets within one process. The test plays the client
 * with plain socket calls, then turns the Qt event loop so that the server on the same thread gets
 * to accept, read or time out. The server's callbacks report through captured locals, and RunUntil
 * polls those. A blocking recv on the client's end comes only after RunUntil has seen the callback
 * run, since nothing could serve the server while the thread is blocked.
 */
#include "platform/os/local_server.h"
#include "platform/os/posix_socket.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using posix::TLocalServer;
using zbtest::TempDir;

// A client connected to Path; -1 when the connect failed.
int Connect(const QString& path) {
  sockaddr_un addr{};
  if (!posix::FillAddress(path, addr)) return -1;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // A stream connect succeeds as soon as the listener's queue takes it, so this returns before the
  // server has accepted and needs no event loop.
  if (fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

template <typename TDone>
bool RunUntil(TDone done, int ms = 3000) {
  QDeadlineTimer deadline(ms);
  while (!done() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  // Asked once more, so a condition met in the last pass before the deadline still counts.
  return done();
}

}  // namespace

TEST(LocalServer, LeavesTheNameToTheListenerThatTookItOver) {
  const QString path = TempDir() + QStringLiteral("/server-name");
  TLocalServer first(1000), second(1000);
  ASSERT_EQ(first.Listen(path, 4), TLocalServer::TListenResult::Listening);
  ASSERT_EQ(second.Listen(path, 4), TLocalServer::TListenResult::Listening);
  // The second Listen has taken the name over, so the first server must leave the file alone; only
  // the second may remove it.
  first.UnlinkIfOurs();
  EXPECT_TRUE(QFileInfo::exists(path));
  second.UnlinkIfOurs();
  EXPECT_FALSE(QFileInfo::exists(path));
}

TEST(LocalServer, RefusesAPathThatDoesNotFitAnAddress) {
  TLocalServer server(1000);
  // An address holds about a hundred bytes of path, which the 200 letters alone exceed.
  EXPECT_EQ(server.Listen(TempDir() + QLatin1Char('/') + QString(200, QLatin1Char('x')), 4),
            TLocalServer::TListenResult::PathTooLong);
  EXPECT_FALSE(server.IsListening());
}

TEST(LocalServer, ReadsAHeardPeerAndClosesARefusedOneAtOnce) {
  const QString path = TempDir() + QStringLiteral("/server-peers");
  TLocalServer server(5000);
  int admitted = 0;
  bool refuse = true;
  QByteArray heard;
  server.Admit = [&](const TLocalServer::TPeer& peer) {
    EXPECT_TRUE(peer.SameUser);
    // Client and server are the same process here, so the peer's id is our own.
    EXPECT_EQ(peer.Pid, int64_t(::getpid()));
    ++admitted;
    return !refuse;
  };
  server.OnReadable = [&](TLocalServer::TConnection& c) {
    char buffer[16];
    const ssize_t n = ::recv(c.Fd, buffer, sizeof buffer, 0);
    if (n > 0) heard.append(buffer, n);
    server.Drop(c);  // from inside its own read
  };
  ASSERT_EQ(server.Listen(path, 4), TLocalServer::TListenResult::Listening);

  const int refused = Connect(path);
  ASSERT_GE(refused, 0);
  ASSERT_TRUE(RunUntil([&] { return admitted == 1; }));
  char byte;
  EXPECT_EQ(::recv(refused, &byte, 1, 0), 0);  // closed by the server, not left hanging
  ::close(refused);

  refuse = false;
  const int heardPeer = Connect(path);
  ASSERT_GE(heardPeer, 0);
  // Sent before the server has accepted; the bytes wait in the socket until it reads them.
  ASSERT_EQ(::send(heardPeer, "hello", 5, MSG_NOSIGNAL), 5);
  ASSERT_TRUE(RunUntil([&] { return !heard.isEmpty(); }));
  EXPECT_EQ(heard, QByteArray("hello"));
  // End of stream, as the handler read all five bytes and then dropped the connection.
  EXPECT_EQ(::recv(heardPeer, &byte, 1, 0), 0);
  ::close(heardPeer);
}

TEST(LocalServer, ASilentConnectionGoesToTheTimeout) {
  const QString path = TempDir() + QStringLiteral("/server-silent");
  // 50 ms is far below RunUntil's 3000 ms, so a slow machine still sees the timeout.
  TLocalServer server(50);
  int timedOut = 0;
  server.OnTimeout = [&](TLocalServer::TConnection& c) {
    ++timedOut;
    server.Drop(c);
  };
  ASSERT_EQ(server.Listen(path, 4), TLocalServer::TListenResult::Listening);
  const int fd = Connect(path);
  ASSERT_GE(fd, 0);
  ASSERT_TRUE(RunUntil([&] { return timedOut == 1; }));
  char byte;
  EXPECT_EQ(::recv(fd, &byte, 1, 0), 0);
  ::close(fd);
}
