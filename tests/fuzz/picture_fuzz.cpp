// Any bytes as a picture object with its crop, skew, effects and clip outline (see picture_check.h).
#include "fuzz_app.h"
#include "picture_check.h"

#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  StartFuzzApplication(argc, argv);
  LimitFuzzPictures();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  AbortOnFault(CheckPicture(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size))));
  return 0;
}
