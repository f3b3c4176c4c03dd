// Any bytes as an object-state record read into an object of any class (see object_state_check.h).
#include "fuzz_app.h"
#include "object_state_check.h"

#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  StartFuzzApplication(argc, argv);
  LimitFuzzPictures();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  AbortOnFault(CheckObjectState(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size))));
  return 0;
}
