#include "platform/save_file.h"

#include "platform/messages.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

#include <unistd.h>

namespace {

struct TFaultState {
  std::mutex Lock;
  TSaveFaultPlan Plan;
  Int64 Written = 0;
  Int64 Commits = 0;
};

TFaultState& Faults() {
  static TFaultState state;
  return state;
}

// How many of count bytes the plan lets through.
Int64 AllowedBytes(Int64 count) {
  TFaultState& f = Faults();
  std::lock_guard lock(f.Lock);
  Int64 allowed = count;
  if (f.Plan.FailAfterBytes >= 0) allowed = std::clamp<Int64>(f.Plan.FailAfterBytes - f.Written, 0, count);
  f.Written += allowed;
  return allowed;
}

// Counts a commit; false when the plan makes this one fail.
bool CommitAllowed() {
  TFaultState& f = Faults();
  std::lock_guard lock(f.Lock);
  const Int64 n = f.Commits++;
  return n != f.Plan.FailCommitAt && (f.Plan.FailCommitsFrom < 0 || n < f.Plan.FailCommitsFrom);
}

QString SystemText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

}  // namespace

void SetSaveFaultPlan(const TSaveFaultPlan& plan) {
  TFaultState& f = Faults();
  std::lock_guard lock(f.Lock);
  f.Plan = plan;
  f.Written = 0;
  f.Commits = 0;
}

Int64 SaveFaultBytesWritten() {
  std::lock_guard lock(Faults().Lock);
  return Faults().Written;
}

Int64 SaveFaultCommits() {
  std::lock_guard lock(Faults().Lock);
  return Faults().Commits;
}

TSaveFile::TSaveFile(const QString& path) : FPath(path), FFile(std::make_unique<QSaveFile>(path)) {}

TSaveFile::~TSaveFile() { Cancel(); }

bool TSaveFile::open(OpenMode mode) {
  if (!(mode & WriteOnly) || (mode & ReadOnly)) return Fail(QStringLiteral("Unsupported open mode"));
  FFailed = false;
  if (!FFile) FFile = std::make_unique<QSaveFile>(FPath);
  if (!FFile->open(WriteOnly)) return Fail(FFile->errorString());
  return QIODevice::open(WriteOnly | Unbuffered);
}

bool TSaveFile::seek(qint64 pos) {
  if (!FFile || !QIODevice::seek(pos)) return false;
  // A seek writes out the buffer first: it fails the way a write does.
  return FFile->seek(pos) || Fail(WriteFailureText());
}

qint64 TSaveFile::size() const { return FFile ? FFile->size() : 0; }

qint64 TSaveFile::readData(char*, qint64) { return -1; }

qint64 TSaveFile::writeData(const char* data, qint64 count) {
  if (FFailed || !FFile || !FFile->isOpen()) return -1;
  const Int64 allowed = AllowedBytes(count);
  // A write the system took only in part is continued: the next attempt either takes the rest or fails
  // with the system's reason, which the short write itself does not give.
  qint64 n = 0;
  while (n < allowed) {
    const qint64 step = FFile->write(data + n, allowed - n);
    if (step <= 0) break;
    n += step;
  }
  if (n != allowed) {
    Fail(WriteFailureText());
    return n > 0 ? n : -1;
  }
  if (allowed < count) {
    Fail(SystemText(ENOSPC));
    return n > 0 ? n : -1;
  }
  return n;
}

bool TSaveFile::WriteAll(const char* data, qint64 count) {
  if (count <= 0) return !FFailed;
  return write(data, count) == count || Fail(errorString());
}

bool TSaveFile::Commit() {
  if (!FFile || !FFile->isOpen()) {
    Fail(SystemText(EBADF));
    Cancel();
    return false;
  }
  // The write only fills Qt's buffer: a full disk shows at the flush, and commit does not look at that.
  if (!FFailed && (!FFile->flush() || FFile->error() != QFileDevice::NoError)) Fail(WriteFailureText());
  // The data must be on the disk before the old file goes.
  if (!FFailed && ::fsync(FFile->handle()) != 0 && errno != EINVAL) Fail(SystemText(errno));
  if (!FFailed && !CommitAllowed()) Fail(SystemText(EIO));
  if (FFailed) {
    Cancel();
    return false;
  }
  errno = 0;
  const bool committed = FFile->commit();
  const int code = errno;
  if (!committed) {
    // When every link and rename of the commit fails, Qt keeps no reason of its own.
    QString reason = FFile->errorString();
    if (reason.isEmpty() || reason == QFile().errorString()) reason = SystemText(code != 0 ? code : EIO);
    Fail(SFileNotMovedIntoPlace(reason));
  }
  FFile.reset();
  QIODevice::close();
  return committed;
}

void TSaveFile::Cancel() {
  // A save file dropped while open removes what it wrote and leaves the target alone.
  if (FFile) FFile->cancelWriting();
  FFile.reset();
  if (isOpen()) QIODevice::close();
}

QString TSaveFile::WriteFailureText() {
  // A buffer the system took only in part leaves Qt without a reason ("Unknown error"); flushing what is
  // left once more fails again, this time with the system's reason. Either way the save has failed.
  if (!FFile) return SystemText(EIO);
  const QString first = FFile->errorString();
  if (FFile->isOpen()) FFile->flush();
  return FFile->error() != QFileDevice::NoError ? FFile->errorString() : first;
}

bool TSaveFile::Fail(const QString& reason) {
  // The first reason is the one that tells what happened.
  if (!FFailed) setErrorString(reason.isEmpty() ? SystemText(EIO) : reason);
  FFailed = true;
  return false;
}

bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* error) {
  TSaveFile file(path);
  if (file.open(QIODevice::WriteOnly) && file.WriteAll(bytes) && file.Commit()) return true;
  file.Cancel();
  if (error) *error = file.errorString();
  return false;
}

bool ReplaceFileWith(const QString& from, const QString& to, QString* error) {
  int code = 0;
  if (!CommitAllowed()) code = EIO;
  else if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0) code = errno;
  if (code == 0) return true;
  if (error) *error = SystemText(code);
  return false;
}
