// Any text as the HTML of text shapes (see text_shape_check.h).
#include "fuzz_app.h"
#include "text_shape_check.h"

#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  StartFuzzApplication(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  AbortOnFault(CheckTextShape(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size))));
  return 0;
}
