#pragma once

// What the fuzz targets share: the GUI application some of them need, the picture limit, and how a
// check's fault ends the run.

#include "platform/bitmap.h"

#include <QGuiApplication>
#include <QImageReader>

#include <cstdio>
#include <cstdlib>

// A GUI application on the offscreen platform (fonts, glyph outlines, pictures), made once for the run.
inline void StartFuzzApplication(int* argc, char*** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication app(*argc, *argv);
}

// The platform raises the picture reader's limit for large screenshots; here a picture may take at most
// 64 MiB, so that a header declaring a huge size is refused before the fuzzer's memory limit is near (a
// decoded picture is converted once more, so it can take twice that).
inline void LimitFuzzPictures() {
  TBitmapCodecManager::EnsureReaderLimits();
  QImageReader::setAllocationLimit(64);
}

// A check returns "" or what went wrong; a fault ends the run so that libFuzzer keeps the input.
inline void AbortOnFault(const char* fault) {
  if (!*fault) return;
  std::fprintf(stderr, "%s\n", fault);
  std::abort();
}
