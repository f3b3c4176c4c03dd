/*
 * Both classes make writes run out of space: one counts bytes against a budget, the other lowers
 * the process's file size limit until it is destroyed.
 */
#include "support/failing_stream.h"

#include <algorithm>
#include <csignal>

namespace zbtest {

TFailingStream::TFailingStream(Int64 FailAfter, QByteArray Initial)
    : TMemoryStream(std::move(Initial)), FFailAfter(FailAfter) {}

Int64 TFailingStream::Write(const void* Buffer, Int64 Count) {
  if (Count <= 0) return 0;
  // With FFailAfter 10 and FWritten 8, a Count of 5 is cut to 2, and the next write gets 0.
  const Int64 allowed = std::clamp<Int64>(FFailAfter - FWritten, 0, Count);
  if (allowed < Count) FFailed = true;
  if (allowed == 0) return 0;
  const Int64 n = TMemoryStream::Write(Buffer, allowed);
  FWritten += n;
  return n;
}

void TFailingStream::SetSize(Int64 Size) {
  if (Size > this->Size() && FWritten + (Size - this->Size()) > FFailAfter) {
    FFailed = true;
    return;
  }
  TMemoryStream::SetSize(Size);
}

TFileSizeLimit::TFileSizeLimit(rlim_t Bytes) {
  getrlimit(RLIMIT_FSIZE, &FOld);
  FOldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limit = FOld;
  // Only the soft limit changes, so the destructor can raise it again.
  limit.rlim_cur = std::min(Bytes, FOld.rlim_max);
  setrlimit(RLIMIT_FSIZE, &limit);
}

TFileSizeLimit::~TFileSizeLimit() {
  setrlimit(RLIMIT_FSIZE, &FOld);
  std::signal(SIGXFSZ, FOldHandler);
}

}  // namespace zbtest
