// Any bytes as an SVG file: decoding, parsing (entities, limits), the tree, measuring and rendering
// (text on paths included) never crash, and what the document writes reads back to the same tree.
#include "fuzz_app.h"
#include "platform/exception.h"
#include "platform/svg/svg_document.h"

#include <QImage>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // Glyph outlines for text on paths need the font database of a GUI application.
  StartFuzzApplication(argc, argv);
  return 0;
}

namespace {

// Reads every element and attribute the way the drawing model does, without recursion.
void Walk(TSVGElement e) {
  int visited = 0;
  while (e && visited < 100000) {
    ++visited;
    (void)e.Kind();
    (void)e.Is(TSVGElementKind::PathShape);
    for (int i = 0; i < e.AttributeCount(); ++i) (void)e.Attribute(e.AttributeName(i));
    try {
      (void)e.AttributeNumber(QStringLiteral("x"));
    } catch (const ESVGError&) {
    }
    if (TSVGElement c = e.FirstChild()) {
      e = c;
      continue;
    }
    while (e && !e.NextSibling()) e = e.Parent();
    if (e) e = e.NextSibling();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString text = SVGText::Decode(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
  TSVGDocument doc;
  try {
    doc.Load(text);
  } catch (const ESVGError&) {
    if (!doc.IsEmpty()) std::abort();
    return 0;
  }
  Walk(doc.DocumentElement());
  if (TSVGElement svg = doc.OuterSvg()) {
    for (const TSVGDimension& d : {svg.Width(), svg.Height()})
      if (d.IsAbsolute()) (void)d.ToPixels();
    (void)svg.ViewBox();
  }
  try {
    (void)doc.IntrinsicSize();
    QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    doc.Render(image, QRectF(0, 0, 48, 48));
  } catch (const ESVGError&) {
  }
  const QString xml = doc.Xml();
  TSVGDocument again;
  try {
    again.Load(xml);
  } catch (const ESVGError&) {
    std::abort();
  }
  if (again.Xml() != xml) std::abort();
  return 0;
}
