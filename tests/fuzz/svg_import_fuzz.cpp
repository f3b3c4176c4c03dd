// Any bytes as an SVG file opened in the editor: our own documents are rebuilt object by object, any
// other becomes one SVG picture, and bytes that are no XML fail. Nothing raises but the errors of a
// document that does not parse, a canvas that did read writes as SVG again, and that document reads back.

#include "engine/export/exporter.h"
#include "engine/format/project_reader.h"
#include "engine/model/canvas.h"
#include "fuzz_app.h"
#include "platform/exception.h"
#include "platform/stream.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // Text shapes lay out their text with the font database of a GUI application.
  StartFuzzApplication(argc, argv);
  LimitFuzzPictures();
  return 0;
}

namespace {

// The read's result; a raised error other than the parser's is a fault.
bool Load(TVEKCanvas& ACanvas, const QByteArray& ABytes) {
  auto* reader = new TVEKReader(&ACanvas);
  TMemoryStream in(ABytes);
  bool ok = false;
  try {
    ok = reader->LoadFromSVG(in, QStringLiteral("/nonexistent/fuzz/input.svg"));
  } catch (const EXmlError&) {
    ok = false;
  }
  delete reader;
  return ok;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  TVEKCanvas canvas(nullptr);
  if (!Load(canvas, bytes) || canvas.Frames().isEmpty()) return 0;
  TVEKExporter exporter(&canvas);
  TMemoryStream svg;
  if (!exporter.SaveToSVG(svg, 0, true)) AbortOnFault("a canvas that was read does not write");
  TVEKCanvas again(nullptr);
  if (!Load(again, svg.Bytes())) {
    std::fprintf(stderr, "%s\n", svg.Bytes().left(4000).constData());
    AbortOnFault("the document written from a canvas that was read does not read back");
  }
  return 0;
}
