#pragma once

// Settings of a test's own: an empty folder under the test folder as the configuration home, and a
// settings object of that folder as the global one while it lives.

#include "editor/shell/userdata.h"
#include "support/test_support.h"

#include <QDir>
#include <QString>

#include <memory>

namespace zbtest {

struct TSettingsFolder {
  QString Dir;
  std::unique_ptr<TUserdata> Previous;

  explicit TSettingsFolder(const QString& name) : Dir(TempDir() + QLatin1Char('/') + name) {
    QDir(Dir).removeRecursively();
    QDir().mkpath(Dir);
    qputenv("XDG_CONFIG_HOME", Dir.toLocal8Bit());
    Previous = std::move(Userdata);
    Userdata = std::make_unique<TUserdata>(Dir + QStringLiteral("/bin/Zorbix"));
  }
  ~TSettingsFolder() {
    Userdata = std::move(Previous);
    qunsetenv("XDG_CONFIG_HOME");
    QDir(Dir).removeRecursively();
  }
  TSettingsFolder(const TSettingsFolder&) = delete;
  TSettingsFolder& operator=(const TSettingsFolder&) = delete;
};

}  // namespace zbtest
