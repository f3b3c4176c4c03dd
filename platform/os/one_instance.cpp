#include "platform/os/one_instance.h"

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
#include <QSocketNotifier>
#include <QStringDecoder>
#include <QTimer>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <list>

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
  ~TFinalizer() { delete GInstance; }
} GFinalizer;

constexpr char AckByte = 0x06;

QString Errno() { return QString::fromLocal8Bit(std::strerror(errno)); }

void PutUInt32(QByteArray& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.append(char((v >> (8 * i)) & 0xFF));
}
uint32_t GetUInt32(const char* p) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= uint32_t(uint8_t(p[i])) << (8 * i);
  return v;
}

using posix::FillAddress;
using posix::Remaining;
using posix::WaitFor;

bool WriteAll(int fd, const QByteArray& data, const QDeadlineTimer& deadline) {
  qsizetype done = 0;
  while (done < data.size()) {
    const ssize_t n = ::send(fd, data.constData() + done, size_t(data.size() - done), MSG_NOSIGNAL);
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

// The listening socket and the connections being read.
struct TOneInstance::TServer {
  struct TConnection {
    int fd = -1;
    std::unique_ptr<QSocketNotifier> notifier;
    std::unique_ptr<QTimer> timer;
    QByteArray buffer;
    bool acknowledged = false;
    QStringList params;
  };

  TOneInstance* Owner;
  int ListenFd = -1;
  dev_t Device = 0;
  ino_t Inode = 0;
  std::unique_ptr<QSocketNotifier> Notifier;
  std::list<TConnection> Connections;
  // Connections dropped from inside their own notifier's signal, freed once that call has returned.
  std::list<TConnection> Dropped;
  QObject Context;  // cancels deliveries still queued when the component goes

  explicit TServer(TOneInstance* owner) : Owner(owner) {}
  ~TServer() {
    for (auto& c : Connections) ::close(c.fd);
    Connections.clear();
    Dropped.clear();
    Notifier.reset();
    if (ListenFd >= 0) ::close(ListenFd);
  }

  void Accept() {
    for (;;) {
      const int fd = ::accept4(ListenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
      if (fd < 0) return;
      ucred cred{};
      socklen_t len = sizeof cred;
      if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || cred.uid != ::geteuid()) {
        ::close(fd);
        ReportError(ZB_RESSTR("OneInstance", "A start hand-over from another user was refused."));
        continue;
      }
      Connections.emplace_back();
      TConnection& c = Connections.back();
      c.fd = fd;
      c.notifier = std::make_unique<QSocketNotifier>(qintptr(fd), QSocketNotifier::Read);
      c.timer = std::make_unique<QTimer>();
      c.timer->setSingleShot(true);
      TConnection* cp = &c;
      QObject::connect(c.notifier.get(), &QSocketNotifier::activated, &Context, [this, cp] { Read(cp); });
      QObject::connect(c.timer.get(), &QTimer::timeout, &Context, [this, cp] {
        if (!cp->acknowledged)
          ReportError(ZB_RESSTR("OneInstance", "A start hand-over sent no complete message and was dropped."));
        Drop(cp);
      });
      c.timer->start(Owner->FTimeoutMs);
    }
  }

  void Drop(TConnection* c) {
    c->notifier->setEnabled(false);
    c->timer->stop();
    ::close(c->fd);
    for (auto it = Connections.begin(); it != Connections.end(); ++it)
      if (&*it == c) {
        Dropped.splice(Dropped.end(), Connections, it);
        break;
      }
    QTimer::singleShot(0, &Context, [this] { Dropped.clear(); });
  }

  void Read(TConnection* c) {
    char chunk[4096];
    bool closed = false;
    for (;;) {
      const ssize_t n = ::recv(c->fd, chunk, sizeof chunk, 0);
      if (n > 0) {
        c->buffer.append(chunk, n);
        if (c->buffer.size() > MaxMessageBytes + 1) break;
      } else if (n == 0) {
        closed = true;
        break;
      } else if (errno == EINTR) {
        continue;
      } else {
        if (errno != EAGAIN && errno != EWOULDBLOCK) closed = true;
        break;
      }
    }
    if (c->acknowledged) {
      // The sender's confirmation: only now are the files its to forget and ours to open.
      if (!c->buffer.isEmpty() && c->buffer.at(0) == AckByte) {
        const QStringList params = c->params;
        Drop(c);
        QTimer::singleShot(0, &Context, [owner = Owner, params] { owner->DoInstanceStarted(params); });
      } else if (closed || !c->buffer.isEmpty()) {
        Drop(c);  // the sender gave up and goes on alone
      }
      return;
    }
    if (c->buffer.size() >= 4) {
      const uint32_t length = GetUInt32(c->buffer.constData());
      if (length > uint32_t(MaxMessageBytes - 4)) {
        ReportError(ZB_RESSTR("OneInstance", "A start hand-over message was too long and was dropped."));
        Drop(c);
        return;
      }
      if (c->buffer.size() >= qsizetype(4 + length)) {
        QStringList params;
        if (c->buffer.size() != qsizetype(4 + length) || !DecodeMessage(c->buffer, params)) {
          ReportError(ZB_RESSTR("OneInstance", "A start hand-over message was malformed and was dropped."));
          Drop(c);
          return;
        }
        c->params = params;
        c->buffer.clear();
        c->acknowledged = true;
        const char ack = AckByte;
        if (::send(c->fd, &ack, 1, MSG_NOSIGNAL) != 1) Drop(c);
        return;
      }
    }
    if (closed) {
      ReportError(ZB_RESSTR("OneInstance", "A start hand-over sent no complete message and was dropped."));
      Drop(c);
    }
  }
};

TOneInstance::TOneInstance(TComponent* owner, int timeoutMs) : TComponent(owner), FTimeoutMs(timeoutMs) {
  if (GInstance) throw Exception(ZB_RESSTR("OneInstance", "Drop only one of these components on your form !"));
  GInstance = this;
}

TOneInstance* TOneInstance::CreateNamedInstance(TComponent* owner, const QString& name, int timeoutMs) {
  auto* instance = new TOneInstance(owner, timeoutMs);
  instance->FInstanceName = name;
  return instance;
}

TOneInstance::~TOneInstance() {
  if (FServer && FServer->ListenFd >= 0) {
    // Remove the socket only while it is still ours: a newer instance may have taken the name over.
    QLockFile lock(FSocketPath + QStringLiteral(".lock"));
    if (lock.tryLock(200)) {
      struct stat st{};
      if (::lstat(QFile::encodeName(FSocketPath).constData(), &st) == 0 && st.st_ino == FServer->Inode &&
          st.st_dev == FServer->Device)
        ::unlink(QFile::encodeName(FSocketPath).constData());
    }
  }
  FServer.reset();
  if (GInstance == this) GInstance = nullptr;
}

bool TOneInstance::IsListening() const { return FServer && FServer->ListenFd >= 0; }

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
  if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
    return fail(ZB_RESSTR("OneInstance", "Cannot create the folder \"%1\": %2").arg(folder, Errno()));
  struct stat st{};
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
  for (const QString& a : arguments)
    out.append(a.isEmpty() || IsSwitch(a) || IsUrl(a) ? a : QDir::cleanPath(current.absoluteFilePath(a)));
  return out;
}

QStringList TOneInstance::HandOverParameters(const QStringList& arguments) {
  // The running instance has another working folder: a relative name must not reach it as such.
  return AbsoluteParameters(arguments.mid(0, MaxParams));
}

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
    if (len > uint32_t(message.size() - pos)) return false;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(QByteArrayView(p + pos, len));
    if (decoder.hasError() || text.contains(QChar(0))) return false;
    params.append(text);
    pos += len;
  }
  return pos == message.size();
}

bool TOneInstance::Init() {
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

  QLockFile lock(FSocketPath + QStringLiteral(".lock"));
  lock.setStaleLockTime(0);  // only a lock of a process that has gone is stale
  if (!lock.tryLock(FTimeoutMs)) return true;

  const QStringList arguments = QCoreApplication::instance() ? QCoreApplication::arguments().mid(1) : QStringList();
  switch (HandOver(HandOverParameters(arguments))) {
    case THandOver::Delivered:
      FIsFirstInstance = false;
      lock.unlock();
      if (FInstanceName.isEmpty()) Terminate();
      return false;
    case THandOver::Refused:
      return true;  // the running instance is alive but would not take it: run beside it
    case THandOver::NoListener:
    case THandOver::Stale:
    case THandOver::TimedOut:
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

  QDeadlineTimer deadline(FTimeoutMs);
  TFd sock(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  if (sock.fd < 0) return THandOver::Refused;
  for (;;) {
    if (::connect(sock.fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0) break;
    if (errno == EINTR) continue;
    if (errno == ENOENT) return THandOver::NoListener;
    if (errno == ECONNREFUSED || errno == ENOTSOCK) return THandOver::Stale;
    if (errno == EAGAIN) {  // the listener's backlog is full: it is not taking connections
      if (deadline.hasExpired()) return THandOver::TimedOut;
      ::usleep(10000);
      continue;
    }
    return THandOver::Refused;
  }
  if (!WriteAll(sock.fd, message, deadline)) return deadline.hasExpired() ? THandOver::TimedOut : THandOver::Refused;
  for (;;) {
    if (!WaitFor(sock.fd, POLLIN, deadline)) return THandOver::TimedOut;
    char ack = 0;
    const ssize_t n = ::recv(sock.fd, &ack, 1, 0);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n != 1 || ack != AckByte) return THandOver::Refused;
    break;
  }
  const char confirm = AckByte;
  if (::send(sock.fd, &confirm, 1, MSG_NOSIGNAL) != 1) return THandOver::Refused;
  return THandOver::Delivered;
}

bool TOneInstance::Listen() {
  sockaddr_un addr{};
  if (!FillAddress(FSocketPath, addr)) {
    ReportError(ZB_RESSTR("OneInstance", "The socket path \"%1\" is too long.").arg(FSocketPath));
    return false;
  }
  const QByteArray native = QFile::encodeName(FSocketPath);
  ::unlink(native.constData());  // a crashed or hung instance's socket: the name is taken over
  auto server = std::make_unique<TServer>(this);
  server->ListenFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  struct stat st{};
  if (server->ListenFd < 0 || ::bind(server->ListenFd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0 ||
      ::listen(server->ListenFd, 16) != 0 || ::lstat(native.constData(), &st) != 0) {
    ReportError(ZB_RESSTR("OneInstance", "Cannot listen on \"%1\": %2").arg(FSocketPath, Errno()));
    return false;
  }
  server->Device = st.st_dev;
  server->Inode = st.st_ino;
  server->Notifier = std::make_unique<QSocketNotifier>(qintptr(server->ListenFd), QSocketNotifier::Read);
  TServer* s = server.get();
  QObject::connect(s->Notifier.get(), &QSocketNotifier::activated, &s->Context, [s] { s->Accept(); });
  FServer = std::move(server);
  return true;
}

void TOneInstance::Terminate() {
  if (FUseHaltToExit) std::_Exit(0);
  if (QCoreApplication* app = QCoreApplication::instance())
    QMetaObject::invokeMethod(app, "quit", Qt::QueuedConnection);
}
