// Any text as an HTML document (and, before a first NUL, a style sheet): parsing, writing, the style
// cascade, an element's inner HTML and the layout never crash, and reading the written document again
// works too.
#include "fuzz_app.h"
#include "platform/html/html_document.h"
#include "platform/html/html_layout.h"

#include <QImage>
#include <QPainter>

#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  StartFuzzApplication(argc, argv);
  return 0;
}

namespace {

void Exercise(THtDocument& doc) {
  doc.EnsureStyles();
  // Path and InnerText walk up or down the tree: asked of every node of a deep tree, the check itself
  // would be quadratic.
  int n = 0;
  for (TElement* e = doc.Root()->FirstChild(); e; e = e->NextElement(), ++n) {
    (void)e->Style();
    if (n < 64) (void)e->Path();
    if (auto* table = dynamic_cast<TTableElement*>(e)) (void)table->Grid();
  }
  (void)doc.Root()->InnerText();
  doc.SetLayoutWidth(300);
  (void)doc.ContentHeight();
  // painting walks every box the layout made
  QImage img(64, 64, QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&img);
  doc.Layout().Paint(painter);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString input = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
  const qsizetype nul = input.indexOf(QChar(u'\0'));
  const QString css = nul >= 0 ? input.left(nul) : QString();
  const QString html = nul >= 0 ? input.mid(nul + 1) : input;

  THtDocument doc;
  doc.SetStyleSheet(css);
  doc.SetInnerHTML(html);
  Exercise(doc);
  const QString written = doc.InnerHTML();

  THtDocument again;
  again.SetStyleSheet(css);
  again.SetInnerHTML(written);
  Exercise(again);
  (void)again.InnerHTML();

  // The same text as the content of the body (or of the first element).
  TElement* target = doc.BodyElement();
  if (!target) target = doc.Root()->FirstChild();
  if (target && !target->IsText() && !target->IsComment()) {
    target->SetInnerHTML(html);
    (void)target->OuterHTML();
    Exercise(doc);
  }
  return 0;
}
