// The single-instance hand-over between real processes: each test gives the peers a runtime folder of
// its own, so the socket and its lock are the test's.
//
// The peers run with the program's own limit for the connect and the acknowledgement unless a test is
// about that limit: with a short one, a live instance that is slow to answer on a loaded machine (the
// sanitizers, parallel tests) is taken for a hung one and replaced. The waits end as soon as what they wait
// for arrives; their limits only keep a broken peer from hanging the test.

#include "platform/error_sink.h"
#include "platform/exception.h"
#include "platform/os/one_instance.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QThread>

#include <csignal>
#include <cstring>
#include <memory>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// The limit of a wait for something that must come.
constexpr int kWaitMs = 60000;

QStringList Parse(const QString& line) {
  QStringList out;
  for (const auto& v : QJsonDocument::fromJson(line.mid(8).toUtf8()).array()) out.append(v.toString());
  return out;
}

// One run of the peer program; reads its event lines as they come.
class TPeer {
 public:
  TPeer(const QString& runtime, const QStringList& args, const QString& workdir = QString(),
        int timeoutMs = TOneInstance::DefaultTimeoutMs) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    env.insert(QStringLiteral("ZB_PEER_TIMEOUT"), QString::number(timeoutMs));
    FProcess.setProcessEnvironment(env);
    if (!workdir.isEmpty()) FProcess.setWorkingDirectory(workdir);
    FProcess.start(QStringLiteral(ZB_ONE_INSTANCE_PEER), args);
  }
  ~TPeer() {
    if (FProcess.state() != QProcess::NotRunning) {
      ::kill(pid_t(FProcess.processId()), SIGCONT);
      FProcess.closeWriteChannel();
      if (!FProcess.waitForFinished(3000)) FProcess.kill();
      FProcess.waitForFinished(3000);
    }
  }

  // The next line starting with prefix (earlier other lines are kept); empty after ms without one.
  QString WaitLine(const QString& prefix, int ms = kWaitMs) {
    QElapsedTimer t;
    t.start();
    for (;;) {
      for (qsizetype i = 0; i < FLines.size(); ++i)
        if (FLines[i].startsWith(prefix)) return FLines.takeAt(i);
      if (t.elapsed() > ms) return QString();
      FProcess.waitForReadyRead(50);
      while (FProcess.canReadLine()) FLines.append(QString::fromUtf8(FProcess.readLine()).trimmed());
      if (FProcess.state() == QProcess::NotRunning) {
        FLines.append(QString::fromUtf8(FProcess.readAll()).split('\n', Qt::SkipEmptyParts));
        for (qsizetype i = 0; i < FLines.size(); ++i)
          if (FLines[i].startsWith(prefix)) return FLines.takeAt(i);
        return QString();
      }
    }
  }
  // Whether a line with prefix arrives within ms.
  bool Says(const QString& prefix, int ms) { return !WaitLine(prefix, ms).isEmpty(); }
  bool WaitFinished(int ms = kWaitMs) { return FProcess.waitForFinished(ms); }
  int ExitCode() const { return FProcess.exitCode(); }
  void Signal(int sig) { ::kill(pid_t(FProcess.processId()), sig); }
  void Finish() {
    FProcess.closeWriteChannel();
    FProcess.waitForFinished(kWaitMs);
  }

 private:
  QProcess FProcess;
  QStringList FLines;
};

class OneInstance : public ::testing::Test {
 protected:
  void SetUp() override {
    FRuntime = zbtest::TempDir() + QStringLiteral("/run");
    QDir().mkpath(FRuntime);
  }
  // Starts the first instance and waits until it listens.
  std::unique_ptr<TPeer> First(int timeoutMs = TOneInstance::DefaultTimeoutMs) {
    auto p = std::make_unique<TPeer>(FRuntime, QStringList(), QString(), timeoutMs);
    EXPECT_EQ(p->WaitLine(QStringLiteral("FIRST")), QStringLiteral("FIRST 1"));
    return p;
  }
  // A second start that must hand over and end.
  void HandOver(const QStringList& args, const QString& workdir = QString()) {
    TPeer second(FRuntime, args, workdir);
    EXPECT_TRUE(second.Says(QStringLiteral("HANDED"), kWaitMs));
    EXPECT_TRUE(second.WaitFinished());
    EXPECT_EQ(second.ExitCode(), 0);
  }
  QString SocketPath() const { return FRuntime + QStringLiteral("/com.quadrel.zorbix/one_instance_peer"); }

  QString FRuntime;
};

TEST_F(OneInstance, TwelveParametersArriveAsTheFirstTenInOrder) {
  auto first = First();
  QStringList args;
  for (int i = 1; i <= 12; ++i) args << QStringLiteral("/files/p%1.zorbx").arg(i);
  HandOver(args);
  EXPECT_EQ(Parse(first->WaitLine(QStringLiteral("STARTED"))), args.mid(0, 10));
}

TEST_F(OneInstance, ParametersArriveWholeAndAbsolute) {
  auto first = First();
  const QString longPath = QStringLiteral("/") + QString(399, QChar(u'ä'));
  const QString work = zbtest::TempDir() + QStringLiteral("/work");
  QDir().mkpath(work);
  HandOver({longPath, QStringLiteral("-minimized"), QStringLiteral("sub/b c.zorbx"), QStringLiteral("quillet://?close")},
           work);
  const QStringList got = Parse(first->WaitLine(QStringLiteral("STARTED")));
  ASSERT_EQ(got.size(), 4);
  EXPECT_EQ(got[0].size(), 400);
  EXPECT_EQ(got[0], longPath);
  EXPECT_EQ(got[1], QStringLiteral("-minimized"));  // switches travel unchanged
  EXPECT_EQ(got[2], QDir(work).absoluteFilePath(QStringLiteral("sub/b c.zorbx")));
  EXPECT_EQ(got[3], QStringLiteral("quillet://?close"));  // addresses too
}

TEST_F(OneInstance, AStartWithoutParametersDeliversCountZero) {
  auto first = First();
  HandOver({});
  EXPECT_EQ(first->WaitLine(QStringLiteral("STARTED")), QStringLiteral("STARTED []"));
}

TEST_F(OneInstance, TwoStartsAtOnceAreBothHandled) {
  auto first = First();
  {
    TPeer a(FRuntime, {QStringLiteral("/a")});
    TPeer b(FRuntime, {QStringLiteral("/b")});
    EXPECT_TRUE(a.Says(QStringLiteral("HANDED"), kWaitMs));
    EXPECT_TRUE(b.Says(QStringLiteral("HANDED"), kWaitMs));
  }
  QStringList got;
  got << Parse(first->WaitLine(QStringLiteral("STARTED"))) << Parse(first->WaitLine(QStringLiteral("STARTED")));
  got.sort();
  EXPECT_EQ(got, QStringList({QStringLiteral("/a"), QStringLiteral("/b")}));
}

TEST_F(OneInstance, AHungInstanceIsReplacedWithinTheLimitAndTheNextStartGoesToTheNewOne) {
  auto old = First();
  old->Signal(SIGSTOP);
  QElapsedTimer t;
  t.start();
  // The short limit is what the test is about; it also serves the newer one's own connections, which a
  // second is plenty for.
  TPeer newer(FRuntime, {QStringLiteral("/x")}, QString(), 1000);
  EXPECT_EQ(newer.WaitLine(QStringLiteral("FIRST")), QStringLiteral("FIRST 1"));
  // Taken over well within the program's own limit (a connect and an acknowledgement of one second each
  // plus a sanitized start on a busy machine), not after waiting it out.
  EXPECT_LT(t.elapsed(), TOneInstance::DefaultTimeoutMs);
  HandOver({QStringLiteral("/y")});
  EXPECT_EQ(Parse(newer.WaitLine(QStringLiteral("STARTED"))), QStringList{QStringLiteral("/y")});
  // Woken up, the old instance must not open what the newer one already opened itself.
  old->Signal(SIGCONT);
  EXPECT_FALSE(old->Says(QStringLiteral("STARTED"), 500));
  // Its end leaves the newer instance's socket alone.
  old->Finish();
  HandOver({QStringLiteral("/z")});
  EXPECT_EQ(Parse(newer.WaitLine(QStringLiteral("STARTED"))), QStringList{QStringLiteral("/z")});
}

TEST_F(OneInstance, TheSocketOfAKilledInstanceIsTakenOver) {
  {
    auto killed = First();
    killed->Signal(SIGKILL);
    killed->WaitFinished();
  }
  ASSERT_TRUE(QFileInfo::exists(SocketPath()));
  QElapsedTimer t;
  t.start();
  TPeer next(FRuntime, {});
  EXPECT_EQ(next.WaitLine(QStringLiteral("FIRST")), QStringLiteral("FIRST 1"));
  // Loose on purpose: a sanitized start on a busy machine takes seconds; only waiting out a connect
  // timeout per attempt would come near it.
  EXPECT_LT(t.elapsed(), 10000);
  HandOver({QStringLiteral("/after")});
  EXPECT_EQ(Parse(next.WaitLine(QStringLiteral("STARTED"))), QStringList{QStringLiteral("/after")});
}

// Connects to the instance's socket as a foreign program would and sends raw bytes.
bool SendRaw(const QString& path, const QByteArray& bytes) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  const QByteArray native = QFile::encodeName(path);
  std::memcpy(addr.sun_path, native.constData(), size_t(native.size()));
  bool ok = ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0;
  qsizetype done = 0;
  while (ok && done < bytes.size()) {
    const ssize_t n = ::send(fd, bytes.constData() + done, size_t(bytes.size() - done), MSG_NOSIGNAL);
    if (n <= 0) break;  // the instance may hang up on an oversized message early
    done += n;
  }
  ::shutdown(fd, SHUT_WR);
  char c;
  while (::recv(fd, &c, 1, 0) > 0) {
  }
  ::close(fd);
  return ok;
}

QByteArray WithLength(const QByteArray& body) {
  QByteArray out;
  const uint32_t n = uint32_t(body.size());
  for (int i = 0; i < 4; ++i) out.append(char((n >> (8 * i)) & 0xFF));
  return out + body;
}

TEST_F(OneInstance, OversizedOrMalformedMessagesAreDroppedWithAReport) {
  auto first = First();
  const QByteArray goodOne = TOneInstance::EncodeMessage({QStringLiteral("/ok")});
  QByteArray badUtf8 = goodOne;
  badUtf8[badUtf8.size() - 1] = char(0xC3);  // a lead byte with nothing after it
  QByteArray tooMany = goodOne;
  tooMany[4] = 11;  // eleven parameters claimed
  struct Case {
    const char* name;
    QByteArray bytes;
  };
  const Case cases[] = {
      {"oversized", WithLength(QByteArray(70000, 'x'))},
      {"invalid UTF-8", badUtf8},
      {"count beyond ten", tooMany},
      {"length beyond the data", WithLength(QByteArray("\1\0\0\0\xff\0\0\0ab", 10))},
      {"cut short", goodOne.left(goodOne.size() - 2)},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(SendRaw(SocketPath(), c.bytes)) << c.name;
    EXPECT_TRUE(first->Says(QStringLiteral("ERROR"), kWaitMs)) << c.name;
  }
  // Unconfirmed, even a well-formed message opens nothing; the instance still serves real starts.
  ASSERT_TRUE(SendRaw(SocketPath(), goodOne));
  HandOver({QStringLiteral("/real")});
  EXPECT_EQ(Parse(first->WaitLine(QStringLiteral("STARTED"))), QStringList{QStringLiteral("/real")});
  EXPECT_FALSE(first->Says(QStringLiteral("STARTED"), 300));
}

TEST(OneInstanceMessage, RoundTripsAndRefusesTrailingBytes) {
  const QStringList params = {QString(), QStringLiteral("/a b/ü.zorbx"), QStringLiteral("-x")};
  const QByteArray message = TOneInstance::EncodeMessage(params);
  QStringList back;
  ASSERT_TRUE(TOneInstance::DecodeMessage(message, back));
  EXPECT_EQ(back, params);
  QByteArray longer = message + "z";
  longer[0] = char(longer[0] + 1);
  EXPECT_FALSE(TOneInstance::DecodeMessage(longer, back));
  // Parameters that cannot travel in one message are not sent at all.
  EXPECT_TRUE(TOneInstance::EncodeMessage(QStringList(10, QString(7000, QChar('a')))).isEmpty());
}

TEST(OneInstanceParameters, KeepTheFirstTenAndMakeNamesAbsolute) {
  QStringList args;
  for (int i = 0; i < 12; ++i) args << QStringLiteral("f%1").arg(i);
  const QStringList out = TOneInstance::HandOverParameters(args);
  ASSERT_EQ(out.size(), 10);
  EXPECT_EQ(out[0], QDir::current().absoluteFilePath(QStringLiteral("f0")));
  EXPECT_EQ(out[9], QDir::current().absoluteFilePath(QStringLiteral("f9")));
}

class OneInstanceInProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    FRoot = zbtest::TempDir();
    FOldRuntime = qgetenv("XDG_RUNTIME_DIR");
    FHadRuntime = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
    FOldTmp = qgetenv("TMPDIR");
    FHadTmp = qEnvironmentVariableIsSet("TMPDIR");
  }
  void TearDown() override {
    if (FHadRuntime) qputenv("XDG_RUNTIME_DIR", FOldRuntime);
    else qunsetenv("XDG_RUNTIME_DIR");
    if (FHadTmp) qputenv("TMPDIR", FOldTmp);
    else qunsetenv("TMPDIR");
  }
  static int Mode(const QString& path) {
    struct stat st{};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
  }
  QString FRoot;
  QByteArray FOldRuntime, FOldTmp;
  bool FHadRuntime = false, FHadTmp = false;
};

TEST_F(OneInstanceInProcess, ASecondComponentRaises) {
  TOneInstance first;
  try {
    TOneInstance second;
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Drop only one of these components on your form !"));
  }
  // The first one is still the process's instance; once it is gone another may be made.
}

TEST_F(OneInstanceInProcess, AfterTheFirstIsFreedAnotherMayBeMade) {
  { TOneInstance a; }
  EXPECT_NO_THROW({ TOneInstance b; });
}

TEST_F(OneInstanceInProcess, TheFolderIs0700AndListens) {
  qputenv("XDG_RUNTIME_DIR", QFile::encodeName(FRoot));
  TOneInstance instance;
  EXPECT_TRUE(instance.Init());
  EXPECT_TRUE(instance.IsListening());
  EXPECT_EQ(Mode(FRoot + QStringLiteral("/com.quadrel.zorbix")), 0700);
  EXPECT_TRUE(instance.SocketPath().startsWith(FRoot + QStringLiteral("/com.quadrel.zorbix/")));
}

TEST_F(OneInstanceInProcess, AnOpenFolderOfOursIsClosedToOthers) {
  qputenv("XDG_RUNTIME_DIR", QFile::encodeName(FRoot));
  const QString folder = FRoot + QStringLiteral("/com.quadrel.zorbix");
  QDir().mkpath(folder);
  ::chmod(QFile::encodeName(folder).constData(), 0777);
  EXPECT_EQ(TOneInstance::RuntimeFolder(), folder);
  EXPECT_EQ(Mode(folder), 0700);
}

TEST_F(OneInstanceInProcess, WithoutRuntimeFolderTheTemporaryFolderIsUsed) {
  qunsetenv("XDG_RUNTIME_DIR");
  qputenv("TMPDIR", QFile::encodeName(FRoot));
  const QString expected = FRoot + QStringLiteral("/com.quadrel.zorbix-") + QString::number(::geteuid());
  EXPECT_EQ(TOneInstance::RuntimeFolder(), expected);
  EXPECT_EQ(Mode(expected), 0700);
}

TEST_F(OneInstanceInProcess, AFolderNotOursIsRefusedAndTheStartRunsOnItsOwn) {
  qputenv("XDG_RUNTIME_DIR", QFile::encodeName(FRoot));
  const QString folder = FRoot + QStringLiteral("/com.quadrel.zorbix");
  // A link planted in the folder's place, and (as root) a folder of another user.
  QFile::link(FRoot, folder);
  QString error;
  EXPECT_TRUE(TOneInstance::RuntimeFolder(&error).isEmpty());
  EXPECT_FALSE(error.isEmpty());
  TErrorSinkCapture capture;
  TOneInstance instance;
  EXPECT_TRUE(instance.Init());
  EXPECT_FALSE(instance.IsListening());
  EXPECT_EQ(capture.Messages().size(), 1);
  if (::geteuid() == 0) {
    QFile::remove(folder);
    QDir().mkpath(folder);
    ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), 65534, 65534), 0);
    EXPECT_TRUE(TOneInstance::RuntimeFolder().isEmpty());
  }
}

}  // namespace
