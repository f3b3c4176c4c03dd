#pragma once

// Where the undo records of a document live: one file per document view, in a folder private to the
// process. Other users must not read what was drawn, and nobody may plant a file or a link where the
// records will go, so the folder is made 0700 and each file is created new (0600), never opened when
// something already has its name.

#include "platform/stream.h"

#include <QString>

// The process's private folder for temporary files (made 0700 on first use, under the system's
// temporary folder); the view and the shell put their scratch files here. It is removed at exit when
// it is empty. Raises EFCreateError when it cannot be made.
QString PrivateTempFolder();
// A name in the private folder that no file of this process has had yet: Prefix, a counter, Suffix.
QString NewPrivateTempFileName(const QString& Prefix, const QString& Suffix);

// A read-write file stream on a file that this stream creates: an existing file or link of that name is
// refused (EFCreateError), never truncated or followed. Writes go straight to the file, so a full disk
// shows at the write that meets it. The file is deleted when the stream goes.
class TPrivateFileStream : public TStream {
 public:
  explicit TPrivateFileStream(const QString& AFileName);
  ~TPrivateFileStream() override;
  TPrivateFileStream(const TPrivateFileStream&) = delete;
  TPrivateFileStream& operator=(const TPrivateFileStream&) = delete;

  Int64 Read(void* buffer, Int64 count) override;
  Int64 Write(const void* buffer, Int64 count) override;
  Int64 Seek(Int64 offset, TSeekOrigin origin) override;
  Int64 Size() const override;
  // Shortening cuts the file; growing fills with zero bytes. Raises EWriteError when refused.
  void SetSize(Int64 size) override;
  const QString& FileName() const { return FFileName; }

 private:
  QString FFileName;
  int FHandle = -1;
};
