// Any bytes as the undo record file of a small drawing, replayed (see undo_records_check.h).
#include "fuzz_app.h"
#include "undo_records_check.h"

#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  StartFuzzApplication(argc, argv);
  LimitFuzzPictures();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  AbortOnFault(CheckUndoRecords(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size))));
  return 0;
}
