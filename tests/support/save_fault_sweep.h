#pragma once

// Every save of the programs under a disk that fills at every N bytes and under a refused rename, through
// the save routine's fault plan. A save must report the failure, leave no file of its own behind, and
// leave the files that were there as they were.

#include <QByteArray>
#include <QString>

#include <functional>
#include <map>

namespace zbtest {

struct TSaveFaultCase {
  const char* Name = "";
  // Puts the old files into the folder (which is empty).
  std::function<void(const QString& folder)> Prepare;
  // Saves; returns what the program reported about a failure, empty when it reported success.
  std::function<QString(const QString& folder)> Save;
  // Whether the report must carry the system's reason ("No space left on device").
  bool ReportsReason = true;
  // Whether the files must all stay old on a failure (else each one is its old or its new bytes: a save
  // of several independent files may have replaced some of them completely).
  bool AllOrNothing = true;
  // At most this many points of the bytes, and of the commits, are tried.
  int MaxPoints = 300;
};

// Every file below the folder (hidden ones included), by path relative to it.
std::map<QString, QByteArray> FolderFiles(const QString& folder);

// Runs the case once without faults (which must succeed and change something), then under each fault.
// Returns the bytes written by the save without faults.
long long SweepSaveFaults(const TSaveFaultCase& c);

}  // namespace zbtest
