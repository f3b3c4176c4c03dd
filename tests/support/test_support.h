#pragma once

#include <QByteArray>
#include <QString>

namespace zbtest {

// Absolute path of a file in tests/fixtures/.
QString FixturePath(const QString& name);
// Absolute path below ../shared/corpora/ beside the checkout.
QString CorpusPath(const QString& name);
// A fresh, empty folder that lives as long as the test program.
QString TempDir();
QByteArray ReadFileBytes(const QString& path);

}  // namespace zbtest
