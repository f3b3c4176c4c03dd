// Any bytes as a help file: it opens with a start page that is one of its entries, or it is refused and
// holds nothing.
#include "tools/helpviewer/help_file.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  THelpFile file;
  const bool ok = file.OpenBytes(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
  if (ok != file.IsOpen() || (ok && !file.Contains(file.PageFor(0))) || (!ok && !file.PageFor(0).isEmpty())) {
    std::fprintf(stderr, "a help file opened without its start page, or a refused one kept pages\n");
    std::abort();
  }
  return 0;
}
