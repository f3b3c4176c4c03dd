/*
 * Lets two processes of one user find each other through ids in a locked file and then pass
 * fixed-size messages over Unix sockets. ClaimSlot stores the caller's id and returns the peer's,
 * which Deliver turns into the socket path to connect to. On the receiving side TServer checks the
 * connecting process, gathers the bytes and hands the connection to a TMessage, whose answer byte
 * ends the sender's wait. A sender must hold its slot before it sends, unless the receiver named
 * it with SetKnownPeer. The encoders at the end only build byte layouts and touch no file.
 */
#include "platform/os/capture_channel.h"

#include "platform/os/local_server.h"
#include "platform/os/posix_socket.h"

#include "platform/os/one_instance.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace capture {

namespace {

// How long a connection may take to deliver its 16 bytes before it is dropped.
constexpr int kReadTimeoutMs = 2000;

// Shifting fixes the byte order on any machine: 258 is stored as 02 01 and six zero bytes.
void PutInt64(char* p, int64_t v) {
  const auto u = uint64_t(v);
  for (int i = 0; i < 8; ++i) p[i] = char((u >> (8 * i)) & 0xFF);
}
int64_t GetInt64(const char* p) {
  uint64_t v = 0;
  // Without the step through uint8_t, a byte of 0x80 or more could be sign-extended and overwrite
  // the higher bytes.
  for (int i = 0; i < 8; ++i) v |= uint64_t(uint8_t(p[i])) << (8 * i);
  return int64_t(v);
}
void AppendInt32(QByteArray& out, int32_t v) {
  const auto u = uint32_t(v);
  for (int i = 0; i < 4; ++i) out.append(char((u >> (8 * i)) & 0xFF));
}
void AppendRect(QByteArray& out, const TRect& r) {
  AppendInt32(out, r.Left);
  AppendInt32(out, r.Top);
  AppendInt32(out, r.Right);
  AppendInt32(out, r.Bottom);
}

using posix::FillAddress;
using posix::SendAll;
using posix::TFd;
using posix::WaitFor;

// The control map opened and locked for one read-modify-write.
class TLockedMap {
 public:
  explicit TLockedMap(const QString& folder, bool create) {
    const QByteArray native = QFile::encodeName(ControlMapPath(folder));
    // Only a claim creates the map; reading or releasing leaves a missing one missing. O_NOFOLLOW
    // refuses a symbolic link in its place.
    FFd.fd = ::open(native.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | (create ? O_CREAT : 0), 0600);
    if (FFd.fd < 0) {
      // Kept apart from other failures because ReadSlots takes a missing map as two free slots.
      FMissing = errno == ENOENT;
      return;
    }
    struct stat st{};
    // Checks the opened descriptor, not the path, so the file examined is the file used.
    if (::fstat(FFd.fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
      ::close(FFd.release());
      return;
    }
    // Waits for the other side's lock; a signal only restarts the wait. The lock lasts until the
    // destructor, which makes reading, changing and writing one step.
    while (::flock(FFd.fd, LOCK_EX) != 0) {
      if (errno != EINTR) {
        ::close(FFd.release());
        return;
      }
    }
    char bytes[16] = {};
    const ssize_t n = ::pread(FFd.fd, bytes, sizeof bytes, 0);
    if (n < 0) {
      ::close(FFd.release());
      return;
    }
    // A short map (just created) reads as zeros.
    Slots[0] = GetInt64(bytes);
    Slots[1] = GetInt64(bytes + 8);
  }
  ~TLockedMap() {
    if (FFd.fd >= 0) ::flock(FFd.fd, LOCK_UN);
  }
  bool IsOpen() const { return FFd.fd >= 0; }
  bool IsMissing() const { return FMissing; }
  bool Write() {
    char bytes[16];
    PutInt64(bytes, Slots[0]);
    PutInt64(bytes + 8, Slots[1]);
    return ::pwrite(FFd.fd, bytes, sizeof bytes, 0) == ssize_t(sizeof bytes);
  }

  int64_t Slots[2] = {0, 0};

 private:
  TFd FFd;
  bool FMissing = false;
};

// Uses one connection per message, and one deadline covers connecting, sending and waiting
// together. With wait, true means the answer byte came; without it, only that the message was
// sent. A false after a timeout does not prove the message went unhandled.
bool Deliver(const QString& folder, int64_t peer, int64_t wParam, int64_t lParam, int timeoutMs, bool wait) {
  if (peer <= 0) return false;
  sockaddr_un addr{};
  if (!FillAddress(SocketPath(folder, peer), addr)) return false;
  TFd sock(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  if (sock.fd < 0) return false;
  QDeadlineTimer deadline(timeoutMs);
  for (;;) {
    if (::connect(sock.fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0) break;
    if (errno == EINTR) continue;
    if (errno == EAGAIN && !deadline.hasExpired()) {  // the listener's backlog is full
      ::usleep(5000);
      continue;
    }
    return false;
  }
  char message[MessageBytes];
  PutInt64(message, wParam);
  PutInt64(message + 8, lParam);
  if (!SendAll(sock.fd, message, MessageBytes, deadline)) return false;
  if (!wait) return true;
  for (;;) {
    if (!WaitFor(sock.fd, POLLIN, deadline)) return false;
    char answer = 0;
    const ssize_t n = ::recv(sock.fd, &answer, 1, 0);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    // 0 means the peer closed without answering, which counts as failure.
    return n == 1;
  }
}

}  // namespace

QString PrivateFolder(QString* error) { return TOneInstance::RuntimeFolder(error); }
QString ControlMapPath(const QString& folder) {
  return folder + QStringLiteral("/quadrel-vyrelo-morravel-control-map");
}
QString DataMapPath(const QString& folder) { return folder + QStringLiteral("/quadrel-vyrelo-morravel-data-map"); }
QString FailurePath(const QString& folder) { return folder + QStringLiteral("/quadrel-vyrelo-morravel-failure"); }
QString SocketPath(const QString& folder, int64_t pid) {
  return folder + QStringLiteral("/bridge-") + QString::number(pid);
}

int64_t CurrentProcessId() { return int64_t(::getpid()); }

bool IsProcessAlive(int64_t pid) {
  // Ids of 0 or below would make kill address process groups, and larger ones would not fit pid_t.
  if (pid <= 0 || pid > int64_t(INT32_MAX)) return false;
  if (::kill(pid_t(pid), 0) != 0 && errno != EPERM) return false;
  // A zombie has ended; only its parent has not reaped it yet.
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (stat.open(QIODevice::ReadOnly)) {
    const QByteArray text = stat.read(512);
    // The process name stands in parentheses and may itself contain ")", so the last one is
    // sought. In "42 (a) b) S 1" the state letter is two places after it. If the file cannot be
    // read, the process counts as alive.
    const qsizetype close = text.lastIndexOf(')');
    if (close >= 0 && close + 2 < text.size() && (text[close + 2] == 'Z' || text[close + 2] == 'X')) return false;
  }
  return true;
}

TClaimResult ClaimSlot(const QString& folder, TSlot slot, int64_t pid, int64_t& peer) {
  peer = 0;
  TLockedMap map(folder, true);
  if (!map.IsOpen()) return TClaimResult::Unavailable;
  const int own = int(slot), other = 1 - own;
  const int64_t holder = map.Slots[own];
  // A slot already holding pid passes, so a claim can be repeated.
  if (holder != 0 && holder != pid && IsProcessAlive(holder)) return TClaimResult::Taken;
  // With slots (100, 0) and 100 gone, a tool claiming as 200 leaves (0, 200) and gets peer 0.
  if (map.Slots[other] != 0 && !IsProcessAlive(map.Slots[other])) map.Slots[other] = 0;
  map.Slots[own] = pid;
  if (!map.Write()) return TClaimResult::Unavailable;
  peer = map.Slots[other];
  return TClaimResult::Claimed;
}

void ReleaseSlot(const QString& folder, TSlot slot, int64_t pid) {
  TLockedMap map(folder, false);
  if (!map.IsOpen() || map.Slots[int(slot)] != pid) return;
  map.Slots[int(slot)] = 0;
  map.Write();
}

bool ReadSlots(const QString& folder, int64_t& editor, int64_t& tool) {
  editor = tool = 0;
  TLockedMap map(folder, false);
  if (!map.IsOpen()) return map.IsMissing();
  editor = map.Slots[0];
  tool = map.Slots[1];
  return true;
}

bool SendMessage(const QString& folder, int64_t peer, int64_t wParam, int64_t lParam, int timeoutMs) {
  return Deliver(folder, peer, wParam, lParam, timeoutMs, true);
}

bool PostMessage(const QString& folder, int64_t peer, int64_t wParam, int64_t lParam) {
  // The 200 ms bound only connecting and sending.
  return Deliver(folder, peer, wParam, lParam, 200, false);
}

// Takes over fd, which Answer or the destructor closes.
TMessage::TMessage(int fd, int64_t sender, int64_t wParam, int64_t lParam)
    : Sender(sender), WParam(wParam), LParam(lParam), FFd(fd) {}

// Closing without an answer makes a waiting Deliver return false.
TMessage::~TMessage() {
  if (FFd >= 0) ::close(FFd);
}

void TMessage::Answer() {
  if (FFd < 0) return;
  // Deliver ignores the byte's value. The sender may have closed already, so MSG_NOSIGNAL turns a
  // SIGPIPE into a plain error.
  const char answer = 0;
  (void)::send(FFd, &answer, 1, MSG_NOSIGNAL);
  ::close(FFd);
  // Makes a second call do nothing, so a handler may answer early.
  FFd = -1;
}

struct TMessageListener::TServer {
  using TConnection = posix::TLocalServer::TConnection;

  TMessageListener* Owner;
  posix::TLocalServer Socket{kReadTimeoutMs};

  explicit TServer(TMessageListener* owner) : Owner(owner) {
    Socket.Admit = [this](const posix::TLocalServer::TPeer& peer) {
      int64_t editor = 0, tool = 0;
      // The known peer is tested first and needs no map. Pid > 0 keeps a free slot's 0 from
      // matching.
      return peer.SameUser && peer.Pid > 0 &&
             ((Owner->FKnownPeer != 0 && peer.Pid == Owner->FKnownPeer) ||
              (ReadSlots(Owner->FFolder, editor, tool) && peer.Pid == (Owner->FPeerSlot == TSlot::Editor ? editor : tool)));
    };
    Socket.OnReadable = [this](TConnection& c) { Read(c); };
  }
  ~TServer() {
    // Asked before closing, so that a server that never listened does not unlink the path.
    const bool listening = Socket.IsListening();
    Socket.Close();
    if (listening) Socket.UnlinkIfOurs();
  }

  void Read(TConnection& c) {
    char chunk[MessageBytes];
    for (;;) {
      // Asks only for the missing bytes: after 10 have come, at most 6. Partial input stays in
      // c.Buffer for the next call.
      const ssize_t n = ::recv(c.Fd, chunk, size_t(MessageBytes - c.Buffer.size()), 0);
      if (n > 0) {
        c.Buffer.append(chunk, n);
        if (c.Buffer.size() == MessageBytes) break;
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
      Socket.Drop(c);  // closed before a whole message
      return;
    }
    // Built before the drop, because the message takes its numbers from c and later answers on the
    // same descriptor.
    auto message = std::make_shared<TMessage>(c.Fd, c.Pid, GetInt64(c.Buffer.constData()), GetInt64(c.Buffer.constData() + 8));
    Socket.Drop(c, false);
    // From the event loop, so that the handler may free the listener; the guard drops a message whose
    // listener has gone in between.
    QPointer<QObject> guard(&Socket.Context());
    // Copied, since the handler may destroy the listener and FHandler with it.
    THandler handler = Owner->FHandler;
    QTimer::singleShot(0, QCoreApplication::instance(), [guard, handler, message] {
      if (!guard) return;
      const THandler run = handler;
      const std::shared_ptr<TMessage> held = message;
      if (run) run(*held);
      // Does nothing if the handler has answered already.
      held->Answer();
    });
  }
};

TMessageListener::TMessageListener(QString folder, TSlot peerSlot, THandler handler)
    : FFolder(std::move(folder)), FPeerSlot(peerSlot), FHandler(std::move(handler)) {}

TMessageListener::~TMessageListener() { Close(); }

bool TMessageListener::IsListening() const { return FServer != nullptr; }

void TMessageListener::Close() { FServer.reset(); }

bool TMessageListener::Listen(QString* error) {
  // Ends an earlier listener first, as both would use the same path.
  Close();
  auto server = std::make_unique<TServer>(this);
  const QString path = SocketPath(FFolder, CurrentProcessId());
  auto fail = [&](const QString& why) {
    if (error) *error = why;
    return false;
  };
  // A socket left there was an earlier listener's of a process that had this id.
  switch (server->Socket.Listen(path, 8)) {
    case posix::TLocalServer::TListenResult::PathTooLong: return fail(QStringLiteral("socket path too long: ") + path);
    case posix::TLocalServer::TListenResult::Failed:
      return fail(QString::fromLocal8Bit(std::strerror(server->Socket.Error())));
    case posix::TLocalServer::TListenResult::Listening: break;
  }
  // Stored only on success; after a failure the local server is destroyed and IsListening stays
  // false.
  FServer = std::move(server);
  return true;
}

// Each picture follows its own size in bytes, so an empty one takes just four zero bytes. Pictures
// of 10 and 0 bytes give 58 bytes in all.
QByteArray EncodeFrame(const TFrameRecord& frame) {
  QByteArray out;
  AppendInt32(out, int32_t(frame.Picture1.size()));
  out.append(frame.Picture1);
  AppendInt32(out, int32_t(frame.Picture2.size()));
  out.append(frame.Picture2);
  AppendInt32(out, frame.MousePos1.X);
  AppendInt32(out, frame.MousePos1.Y);
  AppendInt32(out, frame.MousePos2.X);
  AppendInt32(out, frame.MousePos2.Y);
  out.append(char(frame.MouseDown ? 1 : 0));
  out.append(char(frame.MouseUp ? 1 : 0));
  out.append(char(frame.ShiftState & 0xFF));
  out.append(char(frame.ShiftState >> 8));
  AppendRect(out, frame.CaptureRect);
  AppendInt32(out, frame.DPI);
  return out;
}

QByteArray EncodeDataMap(uint8_t mode, int32_t reserved, const TRect& selection, const QString& framePath,
                         int32_t frameCount) {
  QByteArray out;
  out.append(char(mode));
  AppendInt32(out, reserved);
  AppendRect(out, selection);
  // Counts UTF-16 units, not bytes: a path of 20 units fills 40 bytes and makes the whole map 69.
  AppendInt32(out, int32_t(framePath.size()));
  for (const QChar ch : framePath) {
    out.append(char(ch.unicode() & 0xFF));
    out.append(char(ch.unicode() >> 8));
  }
  AppendInt32(out, frameCount);
  return out;
}

}  // namespace capture
