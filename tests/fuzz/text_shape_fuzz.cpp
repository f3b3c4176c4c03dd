// Any text as the HTML of text shapes (see text_shape_check.h).
#include "text_shape_check.h"

#include <QGuiApplication>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication app(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* fault = CheckTextShape(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
  if (*fault) {
    std::fprintf(stderr, "%s\n", fault);
    std::abort();
  }
  return 0;
}
