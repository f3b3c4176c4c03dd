// Any bytes on the clipboard as copied effect regions, pasted into an open picture editor (see
// image_paste_check.h).
#include "fuzz_app.h"
#include "image_paste_check.h"

#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  StartFuzzApplication(argc, argv);
  LimitFuzzPictures();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  AbortOnFault(CheckImagePaste(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size))));
  return 0;
}
