#pragma once

#include "support/test_support.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <ostream>

// Readable failure messages for Qt strings.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& list, std::ostream* os) {
  *os << '{';
  for (qsizetype i = 0; i < list.size(); ++i) *os << (i ? ", \"" : "\"") << list[i].toStdString() << '"';
  *os << '}';
}

// Sets an environment variable while it lives, then puts the old value (or its absence) back.
class TEnvGuard {
 public:
  TEnvGuard(const char* name, const QByteArray& value) : FName(name), FHad(qEnvironmentVariableIsSet(name)) {
    if (FHad) FOld = qgetenv(name);
    qputenv(name, value);
  }
  ~TEnvGuard() {
    if (FHad) qputenv(FName, FOld);
    else qunsetenv(FName);
  }
  TEnvGuard(const TEnvGuard&) = delete;
  TEnvGuard& operator=(const TEnvGuard&) = delete;

 private:
  const char* FName;
  bool FHad;
  QByteArray FOld;
};

// A fresh home for one test: the XDG config folder points into it, and the program lives in its "bin".
class TSettingsHome {
 public:
  TSettingsHome()
      : FRoot(zbtest::TempDir()), FConfigHome("XDG_CONFIG_HOME", (FRoot + QStringLiteral("/config")).toLocal8Bit()) {
    QDir().mkpath(FRoot + QStringLiteral("/bin"));
  }
  const QString& Root() const { return FRoot; }
  QString ProgramPath() const { return FRoot + QStringLiteral("/bin/Zorbix"); }
  QString ConfigFolder() const { return FRoot + QStringLiteral("/config/com.quadrel.zorbix"); }
  QString DefaultConfigFile() const { return ConfigFolder() + QStringLiteral("/Zorbix.ini"); }

 private:
  QString FRoot;
  TEnvGuard FConfigHome;
};

inline bool WriteBytes(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}
