// Any bytes as a hand-over message: DecodeMessage either refuses them or reads at most ten parameters
// that encode back to the very same bytes.
#include "platform/os/one_instance.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  QStringList params;
  if (!TOneInstance::DecodeMessage(bytes, params)) return 0;
  if (params.size() > TOneInstance::MaxParams || TOneInstance::EncodeMessage(params) != bytes) {
    std::fprintf(stderr, "a message read to parameters that do not write it back\n");
    std::abort();
  }
  return 0;
}
