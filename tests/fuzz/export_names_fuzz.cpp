// Any bytes as the picture and media names, export variables and placeholder text of an export (see
// export_names_check.h).
#include "export_names_check.h"
#include "fuzz_app.h"

#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  StartFuzzApplication(argc, argv);
  LimitFuzzPictures();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  AbortOnFault(CheckExportNames(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size))));
  return 0;
}
