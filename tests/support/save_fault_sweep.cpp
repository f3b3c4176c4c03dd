/*
 * Runs a save once without faults to count its bytes and commits, then repeats it with one fault
 * at a time and compares the folder's files with snapshots from before and after the good run. The
 * fault plan is shared state of the save routine, so it is set back to the empty plan after each
 * run.
 */
#include "support/save_fault_sweep.h"

#include "platform/save_file.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <algorithm>
#include <vector>

namespace zbtest {

std::map<QString, QByteArray> FolderFiles(const QString& folder) {
  std::map<QString, QByteArray> files;
  QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    files[QDir(folder).relativeFilePath(path)] = ReadFileBytes(path);
  }
  return files;
}

namespace {

// The destructor resets the plan even when the save throws.
struct TPlanGuard {
  explicit TPlanGuard(const TSaveFaultPlan& plan) { SetSaveFaultPlan(plan); }
  ~TPlanGuard() { SetSaveFaultPlan({}); }
};

// Picks fault points from 0 to total - 1: all of them when they fit, else evenly spaced ones plus
// the second and the last. A total of 10 with maxPoints 4 gives 0, 2, 5, 7, then 1 and 9; sorting
// lets unique drop repeats.
std::vector<long long> Points(long long total, int maxPoints) {
  std::vector<long long> points;
  if (total <= maxPoints) {
    for (long long n = 0; n < total; ++n) points.push_back(n);
    return points;
  }
  for (int i = 0; i < maxPoints; ++i) points.push_back(total * i / maxPoints);
  points.push_back(1);
  points.push_back(total - 1);
  std::sort(points.begin(), points.end());
  points.erase(std::unique(points.begin(), points.end()), points.end());
  return points;
}

}  // namespace

long long SweepSaveFaults(const TSaveFaultCase& c) {
  const QString folder = TempDir();
  // Each run starts from the same old files, whatever the run before left in the folder.
  const auto fresh = [&] {
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    c.Prepare(folder);
  };
  fresh();
  const std::map<QString, QByteArray> before = FolderFiles(folder);
  long long bytes = 0, commits = 0;
  {
    TPlanGuard plan({});
    const QString report = c.Save(folder);
    EXPECT_TRUE(report.isEmpty()) << c.Name << ": " << report.toStdString();
    bytes = SaveFaultBytesWritten();
    commits = SaveFaultCommits();
  }
  const std::map<QString, QByteArray> after = FolderFiles(folder);
  EXPECT_NE(after, before) << c.Name << " changed nothing";
  EXPECT_GT(commits, 0) << c.Name << " wrote nothing through the save routine";

  const auto check = [&](const TSaveFaultPlan& plan, const std::string& fault, bool diskFull) {
    fresh();
    SetSaveFaultPlan(plan);
    const QString report = c.Save(folder);
    SetSaveFaultPlan({});
    const std::string where = std::string(c.Name) + " with " + fault;
    EXPECT_FALSE(report.isEmpty()) << where << " reported success";
    if (diskFull && c.ReportsReason) {
      EXPECT_TRUE(report.contains(QStringLiteral("No space left on device"))) << where << ": " << report.toStdString();
    }
    const std::map<QString, QByteArray> now = FolderFiles(folder);
    if (c.AllOrNothing) {
      // Comparing whole maps also catches a leftover temporary file, which adds a name.
      EXPECT_EQ(now, before) << where;
      return;
    }
    for (const auto& [name, content] : now) {
      // A name found in neither snapshot fails too, as both lookups reach the end.
      const auto old = before.find(name), made = after.find(name);
      EXPECT_TRUE((old != before.end() && old->second == content) || (made != after.end() && made->second == content))
          << where << ": " << name.toStdString() << " is neither old nor new";
    }
    for (const auto& [name, content] : before) EXPECT_TRUE(now.count(name)) << where << ": " << name.toStdString() << " is gone";
  };
  for (const long long n : Points(bytes, c.MaxPoints)) {
    // For a save of 5 bytes the limits are 0 to 4; a limit of 5 would let it succeed and fail the
    // check.
    check({n, -1}, "a full disk after " + std::to_string(n) + " of " + std::to_string(bytes) + " bytes", true);
  }
  for (const long long k : Points(commits, c.MaxPoints)) {
    check({-1, k}, "commit " + std::to_string(k) + " of " + std::to_string(commits) + " refused", false);
  }
  return bytes;
}

}  // namespace zbtest
