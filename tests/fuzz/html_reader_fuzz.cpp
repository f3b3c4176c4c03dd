// Any bytes as HTML and as a style sheet: parsing, the cascade and the writer never crash, and what the
// writer wrote parses again.
#include "platform/html/html_document.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
  THtDocument doc;
  doc.SetStyleSheet(text);
  doc.SetInnerHTML(text);
  doc.EnsureStyles();
  const QString written = doc.InnerHTML();
  THtDocument again;
  again.SetInnerHTML(written);
  if (again.BodyElement() == nullptr) std::abort();
  if (TElement* body = doc.BodyElement()) {
    body->SetInnerHTML(text);
    if (TElement* cell = body->FindNode(QStringLiteral("td"))) cell->AddCSS(text);
  }
  return 0;
}
