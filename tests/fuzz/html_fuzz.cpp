// Any text as an HTML document (and, before a first NUL, a style sheet): parsing, writing, the style
// cascade, an element's inner HTML and the layout never crash, and reading the written document again
// works too.
#include "platform/html/html_document.h"
#include "platform/html/html_layout.h"

#include <QGuiApplication>

#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication app(*argc, *argv);
  return 0;
}

namespace {

void Exercise(THtDocument& doc) {
  doc.EnsureStyles();
  for (TElement* e = doc.Root()->FirstChild(); e; e = e->NextElement()) {
    (void)e->Style();
    (void)e->Path();
    (void)e->InnerText();
    if (auto* table = dynamic_cast<TTableElement*>(e)) (void)table->Grid();
  }
  doc.SetLayoutWidth(300);
  (void)doc.ContentHeight();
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
