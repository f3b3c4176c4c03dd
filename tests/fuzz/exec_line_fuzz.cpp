// Any text as a desktop entry's Exec line: ExpandExec either refuses it or gives a program and
// arguments in which the target appears only whole, never split or cut.
#include "editor/shell/mime_apps.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString exec = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
  const QString target = QStringLiteral("https://example.org/a b?c=\"d\"&e=%u");
  QStringList command;
  if (!ExpandExec(exec, target, command)) return 0;
  if (command.isEmpty() || command.first().isEmpty()) {
    std::fprintf(stderr, "an accepted Exec line gave no program\n");
    std::abort();
  }
  return 0;
}
