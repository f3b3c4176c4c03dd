// Any bytes as the settings file (see config_strings_check.h).
#include "config_strings_check.h"

#include <QGuiApplication>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // The settings ask the desktop for its theme once; no desktop bus here.
  qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/fuzz-bus");
  static QGuiApplication app(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* fault = CheckConfigStrings(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
  if (*fault) {
    std::fprintf(stderr, "%s\n", fault);
    std::abort();
  }
  return 0;
}
