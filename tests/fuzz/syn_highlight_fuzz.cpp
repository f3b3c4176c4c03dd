// Any text as source code of any language: the runs of each line put together give the line back, and the
// HTML holds no markup but its own (the code's "<", ">", "&" and quotes are text).
#include "platform/highlight/syn_highlighter.h"

#include <QRegularExpression>
#include <QStringList>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void Fault(const char* what, const QString& text) {
  std::fprintf(stderr, "%s\n%s\n", what, text.toUtf8().constData());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const auto& classes = SynHighlighterClasses();
  auto highlighter = CreateSynHighlighter(int(data[0] % classes.size()));
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
  const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
  try {
    const std::vector<TSynLine> runs = SynTokenize(*highlighter, lines);
    if (runs.size() != size_t(lines.size())) Fault("a line went missing", text);
    for (size_t i = 0; i < runs.size(); ++i) {
      QString joined;
      for (const TSynToken& t : runs[i]) joined += t.Text;
      if (joined != lines[qsizetype(i)]) Fault("the runs are not the line", lines[qsizetype(i)]);
    }
    TSynExportOptions options;
    options.LineNumbers = (data[0] & 0x80) != 0;
    const QString html = SynExportHtml(*highlighter, lines, options);
    // Matched in place: a cut copy could end inside a surrogate pair, which the matcher refuses to read.
    static const QRegularExpression own(QStringLiteral("</?(div|p|span)[ >]"));
    for (qsizetype at = html.indexOf(QLatin1Char('<')); at >= 0; at = html.indexOf(QLatin1Char('<'), at + 1))
      if (!own.match(html, at, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption).hasMatch())
        Fault("markup of the code reached the HTML", html);
  } catch (const ESynHighlightError&) {
  }
  return 0;
}
