/*
 * Lets one start of the program listen on a per-user socket and later starts pass their command
 * lines to it. Init finds the folder, takes the lock and tries HandOver; by its result the start
 * ends, runs alone or calls Listen, with the lock held throughout the decision. On the listening
 * side TServer reads a length-prefixed message, answers with AckByte and waits for the same byte
 * back. Only that confirmation queues DoInstanceStarted, so a sender that gave up and opened its
 * files itself is not served here as well.
 */
#include "platform/os/one_instance.h"

#include "platform/os/local_server.h"
#include "platform/os/posix_socket.h"

#include "platform/error_sink.h"
#include "platform/exception.h"
#include "platform/resource_strings.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QObject>
#include <QStringDecoder>
#include <QTimer>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

TOneInstance* GInstance = nullptr;

// Frees an instance still alive when the program ends.
struct TFinalizer {
  // The destructor of TOneInstance resets GInstance, so an instance already destroyed by its owner
  // is not deleted again.
  ~TFinalizer() { delete GInstance; }
} GFinalizer;

constexpr char AckByte = 0x06;

QString Errno() { return QString::fromLocal8Bit(std::strerror(errno)); }

// Least significant byte first on every machine: 258 (0x0102) becomes 02 01 00 00.
void PutUInt32(QByteArray& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.append(char((v >> (8 * i)) & 0xFF));
}
uint32_t GetUInt32(const char* p) {
  uint32_t v = 0;
  // Going through uint8_t keeps a byte of 0x80 or more from being sign-extended into the higher
  // bits.
  for (int i = 0; i < 4; ++i) v |= uint32_t(uint8_t(p[i])) << (8 * i);
  return v;
}

using posix::FillAddress;
using posix::SendAll;
using posix::WaitFor;

using posix::TFd;

bool IsSwitch(const QString& p) { return p.startsWith(QLatin1Char('-')); }
// "scheme://…": an address, not a file name.
bool IsUrl(const QString& p) {
  const qsizetype colon = p.indexOf(QStringLiteral("://"));
  if (colon <= 0 || !p[0].isLetter()) return false;
  for (qsizetype i = 1; i < colon; ++i)
    if (!p[i].isLetterOrNumber() && p[i] != QLatin1Char('+') && p[i] != QLatin1Char('-') && p[i] != QLatin1Char('.'))
      return false;
  return true;
}

}  // namespace

// The listening socket and the hand-overs being read.
struct TOneInstance::TServer {
  using TConnection = posix::TLocalServer::TConnection;

  TOneInstance* Owner;
  posix::TLocalServer Socket;

  // The handlers capture this, so the object must keep its address; Listen makes it on the heap
  // and moves only the pointer.
  explicit TServer(TOneInstance* owner) : Owner(owner), Socket(owner->FTimeoutMs) {
    Socket.Admit = [](const posix::TLocalServer::TPeer& peer) {
      if (peer.SameUser) return true;
      ReportError(ZB_RESSTR("OneInstance", "A start hand-over from another user was refused."));
      return false;
    };
    Socket.OnReadable = [this](TConnection& c) { Read(c); };
    Socket.OnTimeout = [this](TConnection& c) {
      // Once answered, the message was complete and only the confirmation is missing, so nothing
      // is reported.
      if (!c.Answered) ReportError(ZB_RESSTR("OneInstance", "A start hand-over sent no complete message and was dropped."));
      Socket.Drop(c);
    };
  }

  void Read(TConnection& c) {
    char chunk[4096];
    bool closed = false;
    for (;;) {
      const ssize_t n = ::recv(c.Fd, chunk, sizeof chunk, 0);
      if (n > 0) {
        c.Buffer.append(chunk, n);
        // Bounds the memory one peer can take. The buffer is now longer than a valid message, so
        // the checks below drop the connection.
        if (c.Buffer.size() > MaxMessageBytes + 1) break;
      } else if (n == 0) {
        closed = true;
        break;
      } else if (errno == EINTR) {
        continue;
      } else {
        // EAGAIN means the socket is drained for now; other errors are handled like the peer's
        // end.
        if (errno != EAGAIN && errno != EWOULDBLOCK) closed = true;
        break;
      }
    }
    if (c.Answered) {
      // The sender's confirmation: only now are the files its to forget and ours to open.
      if (!c.Buffer.isEmpty() && c.Buffer.at(0) == AckByte) {
        QStringList params;
        DecodeMessage(c.Message, params);
        Socket.Drop(c);
        // Queued so that the handler runs outside this notifier's signal. The context object
        // cancels the call when the server is destroyed, so owner cannot dangle.
        QTimer::singleShot(0, &Socket.Context(), [owner = Owner, params] { owner->DoInstanceStarted(params); });
      } else if (closed || !c.Buffer.isEmpty()) {
        Socket.Drop(c);  // the sender gave up and goes on alone
      }
      return;
    }
    if (c.Buffer.size() >= 4) {
      const uint32_t length = GetUInt32(c.Buffer.constData());
      // The length leaves out its own 4 bytes, so the largest allowed is 65536 - 4 = 65532.
      // Testing it first also keeps 4 + length below from wrapping.
      if (length > uint32_t(MaxMessageBytes - 4)) {
        ReportError(ZB_RESSTR("OneInstance", "A start hand-over message was too long and was dropped."));
        Socket.Drop(c);
        return;
      }
      if (c.Buffer.size() >= qsizetype(4 + length)) {
        QStringList params;
        // Extra bytes are malformed too, since a sender has to wait for the answer before it sends
        // more.
        if (c.Buffer.size() != qsizetype(4 + length) || !DecodeMessage(c.Buffer, params)) {
          ReportError(ZB_RESSTR("OneInstance", "A start hand-over message was malformed and was dropped."));
          Socket.Drop(c);
          return;
        }
        // Buffer has to be emptied here, because from now on its first byte is read as the
        // confirmation.
        c.Message = std::exchange(c.Buffer, QByteArray());
        c.Answered = true;
        const char ack = AckByte;
        // MSG_NOSIGNAL makes a vanished sender an error return instead of a SIGPIPE that would end
        // the process.
        if (::send(c.Fd, &ack, 1, MSG_NOSIGNAL) != 1) Socket.Drop(c);
        return;
      }
    }
    if (closed) {
      ReportError(ZB_RESSTR("OneInstance", "A start hand-over sent no complete message and was dropped."));
      Socket.Drop(c);
    }
  }
};

TOneInstance::TOneInstance(TComponent* owner, int timeoutMs) : TComponent(owner), FTimeoutMs(timeoutMs) {
  if (GInstance) throw Exception(ZB_RESSTR("OneInstance", "Drop only one of these components on your form !"));
  GInstance = this;
}

// Init is left to the caller. With a name set, a delivered hand-over does not end the program, so
// the caller has to act on Init's false result.
TOneInstance* TOneInstance::CreateNamedInstance(TComponent* owner, const QString& name, int timeoutMs) {
  auto* instance = new TOneInstance(owner, timeoutMs);
  instance->FInstanceName = name;
  return instance;
}

TOneInstance::~TOneInstance() {
  if (IsListening()) {
    // The lock keeps a start that is taking the name over from losing its new socket.
    QLockFile lock(FSocketPath + QStringLiteral(".lock"));
    // Without the lock after 200 ms the name stays; a later start gets its connect refused there
    // and takes the name over as Stale.
    if (lock.tryLock(200)) FServer->Socket.UnlinkIfOurs();
  }
  FServer.reset();
  if (GInstance == this) GInstance = nullptr;
}

bool TOneInstance::IsListening() const { return FServer && FServer->Socket.IsListening(); }

void TOneInstance::Loaded() {
  TComponent::Loaded();
  Init();
}

void TOneInstance::DoInstanceStarted(const QStringList& params) {
  if (OnInstanceStarted) OnInstanceStarted(this, params);
}

QString TOneInstance::RuntimeFolder(QString* error) {
  const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
  const QString folder = !runtime.isEmpty()
                             ? QFile::decodeName(runtime) + QStringLiteral("/com.quadrel.zorbix")
                             : QDir::tempPath() + QStringLiteral("/com.quadrel.zorbix-") + QString::number(::geteuid());
  const QByteArray native = QFile::encodeName(folder);
  auto fail = [&](const QString& why) {
    if (error) *error = why;
    return QString();
  };
  // An existing folder is no failure at this point; whether it is acceptable is decided by the
  // checks that follow.
  if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
    return fail(ZB_RESSTR("OneInstance", "Cannot create the folder \"%1\": %2").arg(folder, Errno()));
  struct stat st{};
  // lstat does not follow links, so a symbolic link under this name fails S_ISDIR even when it
  // points to a folder.
  if (::lstat(native.constData(), &st) != 0)
    return fail(ZB_RESSTR("OneInstance", "Cannot read the folder \"%1\": %2").arg(folder, Errno()));
  if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
    return fail(ZB_RESSTR("OneInstance", "The folder \"%1\" is not the user's own.").arg(folder));
  if ((st.st_mode & 0777) != 0700 && ::chmod(native.constData(), 0700) != 0)
    return fail(ZB_RESSTR("OneInstance", "Cannot protect the folder \"%1\": %2").arg(folder, Errno()));
  return folder;
}

QStringList TOneInstance::AbsoluteParameters(const QStringList& arguments) {
  QStringList out;
  const QDir current = QDir::current();
  // An empty argument stays empty, as resolving it would yield the working folder. In /tmp/work,
  // "a/../b.txt" becomes "/tmp/work/b.txt".
  for (const QString& a : arguments)
    out.append(a.isEmpty() || IsSwitch(a) || IsUrl(a) ? a : QDir::cleanPath(current.absoluteFilePath(a)));
  return out;
}

QStringList TOneInstance::HandOverParameters(const QStringList& arguments) {
  // The running instance has another working folder: a relative name must not reach it as such.
  return AbsoluteParameters(arguments.mid(0, MaxParams));
}

// The layout is body length, parameter count, then a length and the UTF-8 bytes for each
// parameter. One parameter "ab" gives a body of 4 + 4 + 2 = 10 bytes and a message of 14.
QByteArray TOneInstance::EncodeMessage(const QStringList& params) {
  QByteArray body;
  PutUInt32(body, uint32_t(params.size()));
  for (const QString& p : params) {
    const QByteArray utf8 = p.toUtf8();
    PutUInt32(body, uint32_t(utf8.size()));
    body.append(utf8);
  }
  QByteArray message;
  PutUInt32(message, uint32_t(body.size()));
  message.append(body);
  if (message.size() > MaxMessageBytes) return QByteArray();
  return message;
}

bool TOneInstance::DecodeMessage(const QByteArray& message, QStringList& params) {
  params.clear();
  // The shortest valid message is 8 bytes: the body length and a count of 0.
  if (message.size() < 8 || message.size() > MaxMessageBytes) return false;
  const char* p = message.constData();
  if (GetUInt32(p) != uint32_t(message.size() - 4)) return false;
  const uint32_t count = GetUInt32(p + 4);
  if (count > uint32_t(MaxParams)) return false;
  qsizetype pos = 8;
  for (uint32_t i = 0; i < count; ++i) {
    if (message.size() - pos < 4) return false;
    const uint32_t len = GetUInt32(p + pos);
    pos += 4;
    // pos never exceeds the size here, so the difference is not negative, and a huge len is caught
    // without being added to pos.
    if (len > uint32_t(message.size() - pos)) return false;
    // Stateless makes a UTF-8 sequence cut off at the parameter's end an error instead of a state
    // kept for more input.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(QByteArrayView(p + pos, len));
    if (decoder.hasError() || text.contains(QChar(0))) return false;
    params.append(text);
    pos += len;
  }
  return pos == message.size();
}

bool TOneInstance::Init() {
  // Stays true on every path but Delivered, so a start that cannot reach or become a listener
  // still runs normally.
  FIsFirstInstance = true;
  QString error;
  const QString folder = RuntimeFolder(&error);
  if (folder.isEmpty()) {
    // Without a socket the start still opens its files, as an editor of its own.
    ReportError(error);
    return true;
  }
  QString name = FInstanceName;
  if (name.isEmpty() && QCoreApplication::instance())
    name = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
  if (name.isEmpty()) name = QStringLiteral("Zorbix");
  FSocketPath = folder + QLatin1Char('/') + name;

  // Held until Init returns. Without it two starts could both find no listener, and the second
  // would unlink the socket the first had just bound.
  QLockFile lock(FSocketPath + QStringLiteral(".lock"));
  lock.setStaleLockTime(0);  // only a lock of a process that has gone is stale
  if (!lock.tryLock(FTimeoutMs)) return true;

  const QStringList arguments = QCoreApplication::instance() ? QCoreApplication::arguments().mid(1) : QStringList();
  switch (HandOver(HandOverParameters(arguments))) {
    case THandOver::Delivered:
      FIsFirstInstance = false;
      // Released by hand, because Terminate may call _Exit, which runs no destructors and would
      // leave the lock file behind.
      lock.unlock();
      if (FInstanceName.isEmpty()) Terminate();
      return false;
    case THandOver::Refused:
      return true;  // the running instance is alive but would not take it: run beside it
    case THandOver::NoListener:
    case THandOver::Stale:
    case THandOver::TimedOut:
      // A failure is reported inside Listen, and the start goes on without a socket.
      Listen();
      return true;
  }
  return true;
}

TOneInstance::THandOver TOneInstance::HandOver(const QStringList& params) {
  sockaddr_un addr{};
  if (!FillAddress(FSocketPath, addr)) return THandOver::Refused;
  const QByteArray message = EncodeMessage(params);
  if (message.isEmpty()) return THandOver::Refused;

  // Connecting, sending and waiting share this one deadline, so their delays cannot add up to
  // several timeouts.
  QDeadlineTimer deadline(FTimeoutMs);
  TFd sock(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  if (sock.fd < 0) return THandOver::Refused;
  for (;;) {
    if (::connect(sock.fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0) break;
    if (errno == EINTR) continue;
    if (errno == ENOENT) return THandOver::NoListener;
    // The file exists but nothing listens behind it, as after a crash; Init then takes the name
    // over.
    if (errno == ECONNREFUSED || errno == ENOTSOCK) return THandOver::Stale;
    if (errno == EAGAIN) {  // the listener's backlog is full: it is not taking connections
      if (deadline.hasExpired()) return THandOver::TimedOut;
      ::usleep(10000);
      continue;
    }
    return THandOver::Refused;
  }
  if (!SendAll(sock.fd, message.constData(), message.size(), deadline)) return deadline.hasExpired() ? THandOver::TimedOut : THandOver::Refused;
  for (;;) {
    if (!WaitFor(sock.fd, POLLIN, deadline)) return THandOver::TimedOut;
    char ack = 0;
    const ssize_t n = ::recv(sock.fd, &ack, 1, 0);
    // A wake-up without data returns to WaitFor, which the deadline ends.
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    // n is 0 when the running instance closed the connection, which is how it turns a message
    // down.
    if (n != 1 || ack != AckByte) return THandOver::Refused;
    break;
  }
  const char confirm = AckByte;
  // The receiver opens nothing before this byte, so when it cannot be sent this start keeps its
  // files and runs on.
  if (::send(sock.fd, &confirm, 1, MSG_NOSIGNAL) != 1) return THandOver::Refused;
  return THandOver::Delivered;
}

bool TOneInstance::Listen() {
  // A crashed or hung instance's socket: the name is taken over.
  auto server = std::make_unique<TServer>(this);
  switch (server->Socket.Listen(FSocketPath, 16)) {
    case posix::TLocalServer::TListenResult::PathTooLong:
      ReportError(ZB_RESSTR("OneInstance", "The socket path \"%1\" is too long.").arg(FSocketPath));
      return false;
    case posix::TLocalServer::TListenResult::Failed:
      ReportError(ZB_RESSTR("OneInstance", "Cannot listen on \"%1\": %2")
                      .arg(FSocketPath, QString::fromLocal8Bit(std::strerror(server->Socket.Error()))));
      return false;
    case posix::TLocalServer::TListenResult::Listening: break;
  }
  // Only a listening server is kept; on the failure returns the local one is destroyed.
  FServer = std::move(server);
  return true;
}

void TOneInstance::Terminate() {
  if (FUseHaltToExit) std::_Exit(0);
  // Queued because quit has no effect before the event loop runs, and Init may be called earlier
  // than that.
  if (QCoreApplication* app = QCoreApplication::instance())
    QMetaObject::invokeMethod(app, "quit", Qt::QueuedConnection);
}
