// Any bytes as another program's clipboard data (see clipboard_formats_check.h).
#include "clipboard_formats_check.h"
#include "fuzz_app.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  AbortOnFault(CheckClipboardFormats(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size))));
  return 0;
}
