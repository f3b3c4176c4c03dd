// Any bytes as the list of files that an earlier export of a page wrote: whatever the list says, the
// export may replace only plain names inside the page's pictures folder and the icon beside the page.
#include "engine/export/page_files.h"
#include "fuzz_app.h"

#include <cstdint>

namespace {

const char* Check(const QByteArray& bytes) {
  for (const QString& folder : {QStringLiteral("demo"), QStringLiteral("my page")}) {
    for (const QString& entry : ExportFileListEntries(bytes, folder)) {
      if (entry == QLatin1String("favicon.ico")) continue;
      if (!entry.startsWith(folder + QLatin1Char('/'))) return "an entry outside the pictures folder";
      const QString name = entry.mid(folder.size() + 1);
      if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return "an entry naming a folder";
      if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))) return "an entry in a subfolder";
      if (name == kExportFileListName) return "the list itself";
    }
  }
  return "";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  AbortOnFault(Check(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size))));
  return 0;
}
