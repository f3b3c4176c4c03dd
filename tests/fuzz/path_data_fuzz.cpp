// Any text as path data: SetData either reads it or raises EConvertError and leaves the path as it was;
// what it reads writes back through Data() to a text that reads to the same points.
#include "platform/exception.h"
#include "platform/path_data.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void Fault(const char* what, const QString& text) {
  std::fprintf(stderr, "%s\n%s\n", what, text.toUtf8().constData());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
  TPathData path;
  path.MoveTo(TPointF(1, 2));
  path.LineTo(TPointF(3, 4));
  const TPathData before = path;
  try {
    path.SetData(text);
  } catch (const EConvertError&) {
    if (path != before) Fault("a refused text changed the path", text);
    return 0;
  }
  const QString written = path.Data();
  TPathData again;
  try {
    again.SetData(written);
  } catch (const EConvertError& e) {
    Fault("the written form does not read back", written);
  }
  if (again != path) Fault("the written form reads to other points", written);
  if (again.Data() != written) Fault("the written form changes on a second round", written);
  return 0;
}
