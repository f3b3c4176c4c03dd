#pragma once

// The one way the programs write a file. A TSaveFile collects the new content beside the target and
// replaces the target only in Commit, after every write, the flush and the sync succeeded; until then,
// and on any failure, the file that was there stays byte-identical. A failure keeps its reason (the
// system's text, such as "No space left on device") in errorString().
//
//   TSaveFile file(path);
//   if (!file.open(QIODevice::WriteOnly) || !file.WriteAll(bytes) || !file.Commit()) ... file.errorString();

#include "platform/types.h"

#include <QIODevice>
#include <QString>

#include <memory>

class QSaveFile;

class TSaveFile : public QIODevice {
 public:
  explicit TSaveFile(const QString& path);
  ~TSaveFile() override;  // without a successful Commit, the target is left as it was

  bool open(OpenMode mode) override;
  bool isSequential() const override { return false; }
  bool seek(qint64 pos) override;
  qint64 size() const override;

  // Writes every byte or fails; after a failure every later write and Commit fail too.
  bool WriteAll(const char* data, qint64 count);
  bool WriteAll(const QByteArray& bytes) { return WriteAll(bytes.constData(), bytes.size()); }
  // Flushes, checks, syncs and replaces the target. False, with the reason, when any step failed.
  bool Commit();
  void Cancel();
  bool Failed() const { return FFailed; }
  QString FileName() const { return FPath; }

 protected:
  qint64 readData(char* data, qint64 maxSize) override;
  qint64 writeData(const char* data, qint64 count) override;

 private:
  bool Fail(const QString& reason);
  // The reason of a failed write or flush, the system's where Qt kept none.
  QString WriteFailureText();

  QString FPath;
  std::unique_ptr<QSaveFile> FFile;
  bool FFailed = false;
};

// Writes the bytes into the file through a TSaveFile. False with the reason in *error on failure.
bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// Renames from over to (an existing file is replaced in one step). False with the reason in *error.
bool ReplaceFileWith(const QString& from, const QString& to, QString* error = nullptr);

// For tests: the failures of a full disk and of a refused rename, at a chosen point. Writes through
// TSaveFile fail once FailAfterBytes bytes have been written in all since the plan was set (-1: never);
// the commit or rename numbered FailCommitAt (0 the first since the plan was set; -1: never) fails, and
// so does every one from FailCommitsFrom on (a folder that refuses every rename from then on).
struct TSaveFaultPlan {
  Int64 FailAfterBytes = -1;
  Int64 FailCommitAt = -1;
  Int64 FailCommitsFrom = -1;
};
void SetSaveFaultPlan(const TSaveFaultPlan& plan);
// Bytes written and commits made since the plan was set.
Int64 SaveFaultBytesWritten();
Int64 SaveFaultCommits();
