#pragma once

// Fault injection for writers: a stream that fails after N bytes, and a limit on the size of every file
// the process writes. Run a writer under a failure at every N of a small case: it must report the
// failure (never success with a short result) and leave what was there before as it was.

#include "platform/stream.h"

#include <QByteArray>

#include <sys/resource.h>

namespace zbtest {

// A memory stream on which writing fails once FailAfter bytes have been written in all, as a full disk
// does: the write that reaches the limit writes the bytes up to it and reports the short count, every
// later write writes nothing, and growing the stream by SetSize past the limit is refused the same way.
// Reading and seeking work throughout.
class TFailingStream : public TMemoryStream {
 public:
  explicit TFailingStream(Int64 FailAfter, QByteArray Initial = {});

  Int64 Write(const void* Buffer, Int64 Count) override;
  void SetSize(Int64 Size) override;

  // Bytes written so far, and whether a write or size change has been refused.
  Int64 Written() const { return FWritten; }
  bool Failed() const { return FFailed; }

 private:
  Int64 FFailAfter;
  Int64 FWritten = 0;
  bool FFailed = false;
};

// While it lives, no file of the process can grow beyond Bytes: writes past the limit fail (EFBIG) the
// way a full disk makes them fail, whichever code writes, and the signal such a write raises is ignored.
class TFileSizeLimit {
 public:
  explicit TFileSizeLimit(rlim_t Bytes);
  ~TFileSizeLimit();
  TFileSizeLimit(const TFileSizeLimit&) = delete;
  TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

 private:
  rlimit FOld{};
  void (*FOldHandler)(int) = nullptr;
};

}  // namespace zbtest
