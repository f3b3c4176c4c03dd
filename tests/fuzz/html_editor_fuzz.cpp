// Random keys, typed characters, clicks, drags, pastes and commands sent to the HTML editor: nothing
// crashes, the caret stays in the document and the written HTML parses back to the same text.
#include "html_editor_check.h"

#include <QGuiApplication>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication app(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  if (*htmleditorcheck::RunHtmlEditorScript(bytes) != 0) std::abort();
  return 0;
}
