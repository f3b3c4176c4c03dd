// Any bytes as an autostart entry: reading it never fails hard. Any text as the program path: the entry
// written for it reads back as starting exactly that program, and no other.
#include "editor/shell/autostart.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  (void)AutostartEntryStarts(bytes, QStringLiteral("/usr/bin/zorbix"));
  const QString program = QString::fromUtf8(bytes);
  if (program.isEmpty()) return 0;
  const QByteArray entry = AutostartEntryText(program);
  if (!AutostartEntryStarts(entry, program)) {
    std::fprintf(stderr, "the entry written does not start its program\n");
    std::abort();
  }
  if (AutostartEntryStarts(entry, program + QLatin1Char('x'))) {
    std::fprintf(stderr, "the entry starts another program\n");
    std::abort();
  }
  return 0;
}
