#pragma once

// xclip as another program on the display, for the suites that check the X clipboard from outside.

#include <QByteArray>
#include <QClipboard>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMimeData>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

// xclip as another program on the display: reading a target while the editor serves it, and owning the
// clipboard with given bytes until the editor or another program takes it.
class TXclip {
 public:
  ~TXclip() {
    for (auto& p : FServers) {
      p->kill();
      p->waitForFinished(2000);
    }
  }
  static bool Available() { return !QStandardPaths::findExecutable(QStringLiteral("xclip")).isEmpty(); }
  // The events go on while xclip asks: the editor answers the selection request from its event loop.
  static QByteArray Read(const QString& target) {
    QProcess p;
    p.start(QStringLiteral("xclip"), {"-selection", "clipboard", "-t", target, "-o"});
    if (!p.waitForStarted(5000)) return {};
    Spin([&] { return p.state() == QProcess::NotRunning; });
    return p.exitCode() == 0 ? p.readAllStandardOutput() : QByteArray();
  }
  // True once the clipboard offers the target (as the format offered, where Qt names it otherwise).
  bool Serve(const QString& target, const QByteArray& bytes, const QString& offered = {}) {
    const QString format = offered.isEmpty() ? target : offered;
    auto p = std::make_unique<QProcess>();
    p->start(QStringLiteral("xclip"), {"-quiet", "-selection", "clipboard", "-t", target, "-i"});
    if (!p->waitForStarted(5000)) return false;
    p->write(bytes);
    p->closeWriteChannel();
    FServers.push_back(std::move(p));
    // Once xclip owns the clipboard: until then the editor may still answer with what it put there.
    return Spin([&] {
      if (QGuiApplication::clipboard()->ownsClipboard()) return false;
      const QMimeData* d = QGuiApplication::clipboard()->mimeData();
      return d && d->formats().contains(format);
    });
  }
  static bool Spin(const std::function<bool()>& done) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
      // Returns as soon as the condition holds: the limit only ends a wait that would hang, and on a
      // loaded machine another program can take many seconds to start.
      if (t.elapsed() > 40000) return false;
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
  }

 private:
  std::vector<std::unique_ptr<QProcess>> FServers;
};
