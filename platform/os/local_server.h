#pragma once

// A listening local stream socket whose connections are read from the event loop. The protocol on top
// decides which peers it hears, reads what arrives and drops a connection once it is done with it; a
// connection still open when its time is up goes to the protocol's timeout.

#include <QByteArray>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <list>
#include <memory>

#include <sys/types.h>

class QSocketNotifier;
class QTimer;

namespace posix {

class TLocalServer {
 public:
  struct TConnection {
    int Fd = -1;
    int64_t Pid = 0;  // the peer's process, 0 when unknown
    QByteArray Buffer;
    // A whole message the protocol keeps until the peer confirms it.
    QByteArray Message;
    bool Answered = false;
    std::unique_ptr<QSocketNotifier> Notifier;
    std::unique_ptr<QTimer> Timer;
    TConnection();
    ~TConnection();
  };
  struct TPeer {
    bool SameUser = false;  // the peer runs as this process's user
    int64_t Pid = 0;
  };
  enum class TListenResult { Listening, PathTooLong, Failed };

  // Whether a new connection is heard; one refused is closed at once.
  std::function<bool(const TPeer& peer)> Admit;
  // Data or the end arrived on the connection.
  std::function<void(TConnection& c)> OnReadable;
  // The connection's time is up; without a handler it is dropped.
  std::function<void(TConnection& c)> OnTimeout;

  explicit TLocalServer(int timeoutMs);
  ~TLocalServer();
  TLocalServer(const TLocalServer&) = delete;
  TLocalServer& operator=(const TLocalServer&) = delete;

  // Takes the name over (a socket left there is removed) and listens; Failed leaves errno in Error().
  TListenResult Listen(const QString& path, int backlog);
  bool IsListening() const { return FListenFd >= 0; }
  int Error() const { return FError; }
  // Closes the connections and the listening socket; the name stays.
  void Close();
  // Removes the name while it is still this server's socket: a newer listener may have taken it over.
  void UnlinkIfOurs() const;

  // Stops reading C and frees it once the call that dropped it has returned; closeFd false: the
  // descriptor has gone on to someone else.
  void Drop(TConnection& c, bool closeFd = true);
  // Cancels what is still queued for the server when it goes.
  QObject& Context() { return FContext; }

 private:
  void Accept();

  int FTimeoutMs;
  QString FPath;
  int FListenFd = -1;
  int FError = 0;
  dev_t FDevice = 0;
  ino_t FInode = 0;
  std::unique_ptr<QSocketNotifier> FNotifier;
  std::list<TConnection> FConnections;
  // Connections dropped from inside their own notifier's signal, freed once that call has returned.
  std::list<TConnection> FDropped;
  QObject FContext;
};

}  // namespace posix
