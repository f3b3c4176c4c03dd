// Any bytes as a picture object with its crop, skew, effects and clip outline (see picture_check.h).
#include "picture_check.h"

#include <QGuiApplication>
#include <QImageReader>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication app(*argc, *argv);
  // As the bitmap target: a picture may take at most 64 MiB here, far from the fuzzer's memory limit.
  TBitmapCodecManager::EnsureReaderLimits();
  QImageReader::setAllocationLimit(64);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* fault = CheckPicture(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
  if (*fault) {
    std::fprintf(stderr, "%s\n", fault);
    std::abort();
  }
  return 0;
}
