/*
 * Takes screenshots by sending requests, one JSON line each, to a node process that stays up
 * between calls. ChromiumScreenshot gets that process from TShotServer::Get, which starts it on
 * the first call, and turns to CommandLineShot when there is no server or it answers with an
 * error. Each request blocks until its single answer line arrives, and nothing here locks, so
 * calls must come one at a time.
 */
#include "support/chromium_shots.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>

namespace zbtest {
namespace {

const QString kServer = QStringLiteral(ZB_SOURCE_DIR "/tests/player/support/shots_server.js");

// The browser kept for the program; null once it failed to start, so the rest falls back at once.
class TShotServer {
 public:
  static TShotServer* Get() {
    static bool started = false;
    if (!started) {
      started = true;
      FServer = Start().release();
      // Closed with the application, while Qt can still end the process cleanly.
      if (FServer) qAddPostRoutine([] {
        delete FServer;
        // The started flag stays set, so a later Get returns null instead of launching a second
        // server.
        FServer = nullptr;
      });
    }
    return FServer;
  }

  QString Shot(const QString& file, int width, int height, const QString& png) {
    QJsonObject r{{QStringLiteral("file"), file}, {QStringLiteral("width"), width},
                  {QStringLiteral("height"), height}, {QStringLiteral("out"), png}};
    // Compact JSON contains no raw line breaks, so the added newline marks the end of the request.
    FProcess.write(QJsonDocument(r).toJson(QJsonDocument::Compact) + '\n');
    FProcess.waitForBytesWritten(10000);
    // Output may arrive in pieces, so this loops until a whole line is buffered; the 180 seconds
    // apply to each wait, not to the sum.
    while (!FProcess.canReadLine()) {
      if (!FProcess.waitForReadyRead(180000)) return QStringLiteral("the screenshot server gave no answer");
    }
    const QString answer = QString::fromUtf8(FProcess.readLine()).trimmed();
    return answer == QLatin1String("ok") ? QString() : answer;
  }

  ~TShotServer() {
    // Closing its input tells the server that no more requests will come; it gets 10 seconds to
    // exit by itself before it is killed.
    FProcess.closeWriteChannel();
    if (!FProcess.waitForFinished(10000)) FProcess.kill();
    FProcess.waitForFinished(2000);
  }

 private:
  static std::unique_ptr<TShotServer> Start() {
    const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
    if (node.isEmpty() || !QFileInfo::exists(kServer) ||
        !QFileInfo::exists(QStringLiteral(ZB_SOURCE_DIR "/tests/player/node_modules/puppeteer-core")))
      return nullptr;
    auto server = std::make_unique<TShotServer>();
    // Error output goes to the test's own stderr, which leaves stdout for the answers that Shot
    // reads.
    server->FProcess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server->FProcess.start(node, {kServer});
    if (!server->FProcess.waitForStarted(10000)) return nullptr;
    return server;
  }

  QProcess FProcess;
  static inline TShotServer* FServer = nullptr;
};

QString CommandLineShot(const QString& file, int width, int height, const QString& png) {
  // Declared before the process so that it is destroyed after it: the profile directory is removed
  // only once the QProcess is gone.
  QTemporaryDir profile;
  QProcess p;
  p.start(QLatin1String(kChromium),
          {QStringLiteral("--headless"), QStringLiteral("--no-sandbox"), QStringLiteral("--disable-gpu"),
           QStringLiteral("--no-first-run"), QStringLiteral("--disable-background-networking"),
           QStringLiteral("--disable-component-update"), QStringLiteral("--disable-sync"),
           QStringLiteral("--hide-scrollbars"), QStringLiteral("--force-device-scale-factor=1"),
           QStringLiteral("--user-data-dir=") + profile.path(),
           QStringLiteral("--window-size=%1,%2").arg(width).arg(height), QStringLiteral("--screenshot=") + png,
           QStringLiteral("file://") + file});
  // Also false when Chromium could not be started, so that case gives the same message.
  if (!p.waitForFinished(180000)) {
    p.kill();
    p.waitForFinished();
    return QStringLiteral("chromium did not finish");
  }
  if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
    return QStringLiteral("chromium: ") + QString::fromUtf8(p.readAllStandardError()).left(2000);
  return QString();
}

}  // namespace

QString ChromiumScreenshot(const QString& file, int width, int height, const QString& png) {
  if (TShotServer* server = TShotServer::Get()) {
    // The server's error text is dropped here; the caller sees only the result of the second
    // attempt on the command line.
    if (server->Shot(file, width, height, png).isEmpty()) return QString();
  }
  return CommandLineShot(file, width, height, png);
}

}  // namespace zbtest
