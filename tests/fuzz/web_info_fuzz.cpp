// Any bytes as a video service's information document: ReadWebInfo reads a title and a thumbnail address
// or refuses the bytes with EXmlError, and never expands an entity the document declares.
#include "editor/dialogs/web_fetch.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray xml(reinterpret_cast<const char*>(data), qsizetype(size));
  try {
    for (const char* element : {"thumbnail_url", "thumbnail_large"}) {
      const TWebInfo info = ReadWebInfo(xml, element);
      if (!info.HasTitle && !info.Title.isEmpty()) {
        std::fprintf(stderr, "a title without a title element\n");
        std::abort();
      }
      // The reader never grows text beyond the document: no entity is expanded. Counted in UTF-16 units,
      // of which no byte of the document makes more than one (an invalid byte becomes one replacement
      // character, three bytes in UTF-8).
      if (info.Title.size() > xml.size() || info.Thumbnail.size() > xml.size()) {
        std::fprintf(stderr, "the information holds more text than the document\n");
        std::abort();
      }
    }
  } catch (const EXmlError&) {
  }
  return 0;
}
