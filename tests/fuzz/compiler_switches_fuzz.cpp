// Any text as the compiler's command-line switches, one a line: each parses into a named or unnamed
// entry with a value of at most 255 characters, and the conversions accept only what they promise.
#include "tools/compiler/compiler_switches.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void Fail(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
  TCompilerSwitches switches;
  for (const QString& parameter : text.split(QLatin1Char('\n'))) {
    const QString entry = ParseSwitch(parameter);
    const qsizetype eq = entry.indexOf(QLatin1Char('='));
    if (eq < 0) Fail("an entry without \"=\"");
    if (entry.size() - eq - 1 > 255) Fail("a value beyond 255 characters");
    const QString name = entry.left(eq), value = entry.mid(eq + 1);
    if (name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('-'))) Fail("a name kept its leader");
    switches.Add(parameter);
    if (!name.isEmpty() && switches.Value(name).isNull() && !value.isEmpty()) Fail("a named switch was not found");
    if (const auto seconds = SwitchSeconds(value); seconds && (!std::isfinite(*seconds) || *seconds < 0))
      Fail("seconds that are no finite, non-negative number");
    if (const auto n = SwitchInteger(value)) {
      bool ok = false;
      if (value.toLongLong(&ok, 10) != *n || !ok) Fail("an integer that is not the text's number");
    }
  }
  return 0;
}
