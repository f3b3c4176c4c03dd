// Any document text as a step number and a description, through the numbering table's forms: the RTF
// forms hold only bytes below 128 with every group character escaped, the HTML forms no bare markup
// character, and the order of numbers is a strict one.
#include "editor/shell/share_output.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void Fault(const char* what, const QString& text) {
  std::fprintf(stderr, "%s\n%s\n", what, text.toUtf8().constData());
  std::abort();
}

// Unescaped braces open and close groups: the text must leave the document's groups as they were.
void CheckRtf(const QString& rtf, const QString& input) {
  int depth = 0;
  for (qsizetype i = 0; i < rtf.size(); ++i) {
    const QChar c = rtf[i];
    if (c.unicode() >= 128) Fault("an RTF form holds a byte above 127", input);
    if (c == QLatin1Char('\\')) {
      ++i;
      continue;
    }
    if (c == QLatin1Char('{')) ++depth;
    if (c == QLatin1Char('}') && --depth < 0) Fault("an RTF form closes a group it did not open", input);
  }
  if (depth != 0) Fault("an RTF form leaves a group open", input);
}

void CheckHtml(const QString& html, const QString& input) {
  if (html.contains(QLatin1Char('<')) || html.contains(QLatin1Char('>')) || html.contains(QLatin1Char('"')))
    Fault("an HTML form holds a bare markup character", input);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
  const qsizetype cut = text.indexOf(QLatin1Char('\n'));
  const QString number = cut < 0 ? text : text.left(cut);
  const QString other = cut < 0 ? QString() : text.mid(cut + 1);
  CheckRtf(RtfEscape(text), text);
  CheckRtf(StepNumberSymbol(number, true), text);
  CheckHtml(StepNumberSymbol(number, false), text);
  const int ab = CompareStepNumbers(number, other);
  const int ba = CompareStepNumbers(other, number);
  if ((ab < 0) != (ba > 0) || (ab == 0) != (number == other)) Fault("the order of numbers is not strict", text);
  if (CompareStepNumbers(number, number) != 0) Fault("a number is not equal to itself", text);
  return 0;
}
