// Any bytes as the settings file (see config_strings_check.h).
#include "config_strings_check.h"
#include "fuzz_app.h"

#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // The settings ask the desktop for its theme once; no desktop bus here.
  qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/fuzz-bus");
  StartFuzzApplication(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  AbortOnFault(CheckConfigStrings(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size))));
  return 0;
}
