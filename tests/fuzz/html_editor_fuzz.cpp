// Random keys, typed characters, clicks, drags, pastes and commands sent to the HTML editor: nothing
// crashes, the caret stays in the document and the written HTML parses back to the same text.
#include "fuzz_app.h"
#include "html_editor_check.h"

#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  StartFuzzApplication(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  AbortOnFault(htmleditorcheck::RunHtmlEditorScript(bytes));
  return 0;
}
