/*
 * Sends each start through one replaceable pointer: Launcher() hands out the installed object or a
 * desktop launcher built on first use, and a recorder that takes its place notes the call and
 * starts nothing.
 */
#include "editor/shell/launcher.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

namespace {

class TDesktopLauncher : public TLauncher {
 public:
  // fromLocalFile keeps a "#" in a file name as part of the path, where parsing it as an address
  // would cut the name there.
  bool OpenFile(const QString& fileName) override { return QDesktopServices::openUrl(QUrl::fromLocalFile(fileName)); }
  bool OpenUrl(const QString& url) override { return QDesktopServices::openUrl(QUrl(url)); }
  bool StartProgram(const QString& program, const QStringList& arguments) override {
    return QProcess::startDetached(program, arguments);
  }
};

TLauncher* GInstalled = nullptr;

}  // namespace

TLauncher& Launcher() {
  static TDesktopLauncher desktop;
  return GInstalled ? *GInstalled : desktop;
}

TLauncher* SetLauncher(TLauncher* launcher) {
  TLauncher* previous = GInstalled;
  GInstalled = launcher;
  return previous;
}

// Recorders may nest; they must end in reverse order, or the pointer is left on a destroyed one.
TLaunchRecorder::TLaunchRecorder() : FPrevious(SetLauncher(this)) {}
TLaunchRecorder::~TLaunchRecorder() { SetLauncher(FPrevious); }

bool TLaunchRecorder::OpenFile(const QString& fileName) {
  Launches.push_back({TLaunch::TKind::File, fileName, {}});
  return Result;
}
bool TLaunchRecorder::OpenUrl(const QString& url) {
  Launches.push_back({TLaunch::TKind::Url, url, {}});
  return Result;
}
bool TLaunchRecorder::StartProgram(const QString& program, const QStringList& arguments) {
  Launches.push_back({TLaunch::TKind::Program, program, arguments});
  return Result;
}
