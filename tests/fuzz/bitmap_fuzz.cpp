// Any bytes as a picture: LoadFromStream decodes them or raises EBitmapLoadingFailed.
#include "fuzz_app.h"
#include "platform/bitmap.h"
#include "platform/exception.h"

#include <QBuffer>
#include <QImageReader>

#include <array>
#include <cstdint>
#include <iterator>
#include <utility>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  StartFuzzApplication(argc, argv);
  LimitFuzzPictures();
  return 0;
}

namespace {

// Qt's decoders are not instrumented, so the fuzzer sees none of their branches. A function of its own
// for each format, outcome and size class gives the fuzzer an edge to keep inputs that reach another
// decoder or get further in one.
volatile int gSink;

template <int N>
void Mark() {
  gSink = N;
}

template <int... N>
constexpr std::array<void (*)(), sizeof...(N)> MarkTable(std::integer_sequence<int, N...>) {
  return {&Mark<N>...};
}

constexpr auto kMarks = MarkTable(std::make_integer_sequence<int, 128>());

int SizeClass(int v) {
  int c = 0;
  while (v > 1 && c < 8) v >>= 1, ++c;
  return c;
}

void NoteOutcome(const QByteArray& bytes, const TBitmap& bitmap, bool decoded) {
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  static const char* const kFormats[] = {"png", "jpeg", "gif", "bmp", "tiff", "webp", "ico", "svg", "mng",
                                         "tga", "icns", "wbmp", "ppm", "pgm", "pbm", "xbm", "xpm"};
  const QByteArray format = QImageReader::imageFormat(&buffer);
  size_t k = 0;
  while (k < std::size(kFormats) && format != kFormats[k]) ++k;
  kMarks[k * 2 + (decoded ? 1 : 0)]();
  if (decoded) kMarks[40 + size_t(SizeClass(bitmap.Width()) * 9 + SizeClass(bitmap.Height()))]();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  TMemoryStream stream(bytes);
  TBitmap bitmap;
  try {
    bitmap.LoadFromStream(stream);
  } catch (const EBitmapLoadingFailed&) {
    if (!bitmap.IsEmpty()) std::abort();
    NoteOutcome(bytes, bitmap, false);
    return 0;
  }
  NoteOutcome(bytes, bitmap, true);
  if (bitmap.Image().format() != QImage::Format_ARGB32_Premultiplied) std::abort();
  if (bitmap.Width() <= 0 || bitmap.Height() <= 0) std::abort();
  // Every pixel is readable.
  (void)bitmap.Pixel(bitmap.Width() - 1, bitmap.Height() - 1);
  return 0;
}
