#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace zbtest {

QString FixturePath(const QString& name) { return QStringLiteral(ZB_FIXTURE_DIR "/") + name; }

QString CorpusPath(const QString& name) { return QStringLiteral(ZB_CORPORA_DIR "/") + name; }

QString TempDir() {
  static std::unique_ptr<QTemporaryDir> dir;
  if (!dir) dir = std::make_unique<QTemporaryDir>();
  static int counter = 0;
  QString path = dir->path() + QStringLiteral("/t%1").arg(++counter);
  QDir().mkpath(path);
  return path;
}

QByteArray ReadFileBytes(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

}  // namespace zbtest
