// Any bytes as a help file: it opens with a start page that is one of its entries, or it is refused and
// holds nothing. In each language the contents list and the search name only entries of the file.
#include "tools/helpviewer/help_file.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  THelpFile file;
  const bool ok = file.OpenBytes(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
  if (ok != file.IsOpen() || (ok && !file.Contains(file.PageFor(0))) || (!ok && !file.PageFor(0).isEmpty())) {
    std::fprintf(stderr, "a help file opened without its start page, or a refused one kept pages\n");
    std::abort();
  }
  for (const char* language : {"", "de", "fr"}) {
    file.SetLanguage(QString::fromLatin1(language));
    if (ok && !file.Contains(file.StartPage())) {
      std::fprintf(stderr, "a language's start page is no entry\n");
      std::abort();
    }
    for (const THelpContentsItem& item : file.Contents())
      if (!item.Page.isEmpty() && !file.Contains(item.Page)) {
        std::fprintf(stderr, "the contents list names a page the file lacks\n");
        std::abort();
      }
    for (const QString& page : file.Search(QStringLiteral("a e")))
      if (!file.Contains(page)) {
        std::fprintf(stderr, "the search found a page the file lacks\n");
        std::abort();
      }
  }
  return 0;
}
