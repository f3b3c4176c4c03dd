// Any bytes as an object-state record read into an object of any class (see object_state_check.h).
#include "object_state_check.h"

#include <QGuiApplication>
#include <QImageReader>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication app(*argc, *argv);
  // As the picture target: a picture in a record may take at most 64 MiB, far from the fuzzer's limit.
  TBitmapCodecManager::EnsureReaderLimits();
  QImageReader::setAllocationLimit(64);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* fault = CheckObjectState(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
  if (*fault) {
    std::fprintf(stderr, "%s\n", fault);
    std::abort();
  }
  return 0;
}
