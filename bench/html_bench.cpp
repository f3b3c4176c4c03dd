// Parse, style and layout of the HTML panel, beside QTextDocument::setHtml plus layout of the same
// content in the same run; the ratios are printed at the end.
#include "platform/html/html_panel.h"

#include <benchmark/benchmark.h>

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QTextDocument>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace {

// Both engines get this same sheet. Paragraphs() triggers each rule: every third paragraph has the
// class note, and the paragraph after each heading matches h2 + p.
const char kSheet[] =
    "body {\r\n  font-family: Arial,sans-serif;\r\n  font-size: 36px;\r\n  margin: 0;\r\n  padding: 0;\r\n}\r\n"
    "p.note { color: #336699 } h2 + p { font-style: italic }\r\n";

constexpr Single kWidth = 600;

QString Paragraphs(int paragraphs) {
  QString s = QStringLiteral("<body>");
  for (int i = 0; i < paragraphs; ++i) {
    // A heading comes before paragraphs 1, 21, 41 and so on, numbered from 1: i = 20 gives Section
    // 2.
    if (i % 20 == 0) s += QStringLiteral("<h2>Section %1</h2>").arg(i / 20 + 1);
    // The first arg call fills %1 and %2 in one pass, leaving %3 for the second. For i = 0 the tag
    // is a centred p with class note, followed by "Paragraph 1".
    s += QStringLiteral("<p%1 style=\"text-align:%2\">Paragraph %3 with <b>bold</b>, <i>italic</i> and "
                        "<span style=\"color:#FF0000;font-size:20px\">coloured</span> words&nbsp;that wrap "
                        "over more than one line of the panel.</p>")
             .arg(i % 3 == 0 ? QStringLiteral(" class=\"note\"") : QString(),
                  i % 2 ? QStringLiteral("left") : QStringLiteral("center"))
             .arg(i + 1);
  }
  return s + QStringLiteral("</body>");
}

// A table as the editor's insert-table command writes it, every cell holding a short paragraph.
QString Table(int n) {
  // Whole-number division: 10 columns get 10% each, 50 get 2% and 100 get 1%. The lower bound
  // keeps the width from becoming 0% above 100 columns.
  const QString cell = QStringLiteral("vertical-align:top;border:1px solid #000000;border-collapse:collapse;width:%1%")
                           .arg(std::max(1, 100 / n));
  QString s = QStringLiteral("<body><table style=\"width:100%;border:1px solid #000000;border-collapse:collapse\">");
  for (int r = 0; r < n; ++r) {
    s += QStringLiteral("<tr>");
    // Each chained arg searches the text again for the lowest marker. The percent sign that ends
    // the cell style is followed by a quote, not a digit, so it is not taken for one.
    for (int c = 0; c < n; ++c)
      s += QStringLiteral("<td style=\"%1\"><p style=\"font-family:Arial,sans-serif;font-size:12px\">r%2 c%3</p></td>")
               .arg(cell)
               .arg(r)
               .arg(c);
    s += QStringLiteral("</tr>");
  }
  return s + QStringLiteral("</table></body>");
}

// About 319 KB of text, flat or in tables nested Depth deep.
QString Nested(int depth) {
  QString text;
  // The text is built without regard to depth, so the runs differ only in the tables around it.
  // The loop stops after the first paragraph that reaches 326,656 characters.
  for (int i = 0; text.size() < 319 * 1024; ++i)
    text += QStringLiteral("<p>Paragraph %1 of a long text that sits in the innermost cell of nested tables.</p>").arg(i);
  QString s = QStringLiteral("<body>");
  for (int i = 0; i < depth; ++i) s += QStringLiteral("<table style=\"width:100%\"><tr><td>");
  s += text;
  for (int i = 0; i < depth; ++i) s += QStringLiteral("</td></tr></table>");
  return s + QStringLiteral("</body>");
}

// Each call starts from a new panel, so nothing laid out for an earlier run can shorten this one.
// The sheet and width match those in Reference(), otherwise the ratio would compare different
// work.
Single Ours(const QString& html) {
  THtPanel panel;
  panel.Styles().SetText(QString::fromLatin1(kSheet));
  panel.SetAutoHeight(true);
  panel.SetWidth(kWidth);
  panel.HTML().SetText(html);
  return panel.Height();
}

qreal Reference(const QString& html) {
  QTextDocument doc;
  // Must come before setHtml: Qt applies the default style sheet only to HTML that is set
  // afterwards.
  doc.setDefaultStyleSheet(QString::fromLatin1(kSheet));
  doc.setTextWidth(kWidth);
  doc.setHtml(html);
  // Qt lays out lazily; asking for the document size makes it finish the whole layout within the
  // timed call.
  return doc.documentLayout()->documentSize().height();
}

// One untimed run first on both sides: the largest documents run once only, and the first run into
// fresh memory pays for its pages.
void RunOurs(benchmark::State& state, const QString& html) {
  benchmark::DoNotOptimize(Ours(html));
  for (auto _ : state) benchmark::DoNotOptimize(Ours(html));
}

void RunQt(benchmark::State& state, const QString& html) {
  benchmark::DoNotOptimize(Reference(html));
  for (auto _ : state) benchmark::DoNotOptimize(Reference(html));
}

// The HTML is built as an argument, before the timed loop starts. The reporter pairs results by
// name, so BM_Ours_X needs a BM_Qt_X with the same ending.
void BM_Ours_Paragraphs(benchmark::State& state) { RunOurs(state, Paragraphs(int(state.range(0)))); }
void BM_Qt_Paragraphs(benchmark::State& state) { RunQt(state, Paragraphs(int(state.range(0)))); }
void BM_Ours_Table(benchmark::State& state) { RunOurs(state, Table(int(state.range(0)))); }
void BM_Qt_Table(benchmark::State& state) { RunQt(state, Table(int(state.range(0)))); }
void BM_Ours_Nested(benchmark::State& state) { RunOurs(state, Nested(int(state.range(0)))); }

// Arguments and repetitions become part of the run name, so they have to be the same for both
// sides of a pair.
BENCHMARK(BM_Ours_Paragraphs)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_Qt_Paragraphs)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_Ours_Table)->Arg(10)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_Qt_Table)->Arg(10)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond)->Repetitions(3);
// The fixed count adds "/iterations:1" to the run name, and Finalize() looks the result up under
// exactly that name.
BENCHMARK(BM_Ours_Nested)->Arg(0)->Arg(1)->Arg(8)->Arg(16)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Parse200(benchmark::State& state) {
  const QString html = Paragraphs(200);
  for (auto _ : state) {
    // Made inside the loop, so every pass parses into an empty document; its construction and
    // destruction are timed too.
    THtDocument doc;
    doc.SetInnerHTML(html);
    benchmark::DoNotOptimize(doc.Root()->ChildCount());
  }
}
BENCHMARK(BM_Parse200)->Unit(benchmark::kMillisecond);

void BM_Style200(benchmark::State& state) {
  THtDocument doc;
  doc.SetStyleSheet(QString::fromLatin1(kSheet));
  // Parsed once, outside the loop, so that the passes time the style work without the parsing.
  doc.SetInnerHTML(Paragraphs(200));
  for (auto _ : state) {
    doc.Recalc();
    doc.EnsureStyles();
    benchmark::DoNotOptimize(doc.BodyElement()->Style().FontSize());
  }
}
BENCHMARK(BM_Style200)->Unit(benchmark::kMillisecond);

void BM_WriteInnerHtml200(benchmark::State& state) {
  THtDocument doc;
  doc.SetInnerHTML(Paragraphs(200));
  for (auto _ : state) benchmark::DoNotOptimize(doc.InnerHTML().size());
}
BENCHMARK(BM_WriteInnerHtml200)->Unit(benchmark::kMillisecond);

// Prints, after the table, each of our figures beside the reference of the same content.
class TRatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    // the fastest repetition in processor time: other work on the machine only ever adds to a figure
    for (const Run& r : runs) {
      // With repetitions the library also reports aggregates such as mean and median; those must
      // not compete for the fastest time.
      if (r.run_type != Run::RT_Iteration) continue;
      std::string name = r.run_name.str();
      // Time per iteration in the benchmark's own unit. The figures printed in Finalize() are
      // labelled ms, so those benchmarks must keep kMillisecond.
      const double t = r.GetAdjustedCPUTime();
      auto it = FTimes.find(name);
      if (it == FTimes.end() || t < it->second) FTimes[name] = t;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\nparse, style and layout against QTextDocument::setHtml plus layout, fastest of the repetitions in processor\n"
                "time (ratio below 1.2 is the goal):\n");
    for (const auto& [name, t] : FTimes) {
      // Tests for the prefix; its eight characters are then cut off, so BM_Ours_Table/10 looks for
      // BM_Qt_Table/10 with the same suffixes.
      if (name.rfind("BM_Ours_", 0) != 0) continue;
      const std::string ref = "BM_Qt_" + name.substr(8);
      const auto it = FTimes.find(ref);
      // A reference may be absent, as for the nested tables or when a filter leaves it out; a zero
      // time would break the division.
      if (it == FTimes.end() || it->second <= 0) continue;
      std::printf("  %-26s ours %9.2f ms  reference %9.2f ms  ratio %.2f\n", name.substr(8).c_str(), t, it->second, t / it->second);
    }
    std::printf("  319 KB of text in tables nested 0, 1, 8 and 16 deep:");
    // These depths repeat the arguments registered for BM_Ours_Nested and must change with them.
    for (const char* depth : {"0", "1", "8", "16"}) {
      const auto it = FTimes.find(std::string("BM_Ours_Nested/") + depth + "/iterations:1");
      if (it != FTimes.end()) std::printf(" %.0f ms", it->second);
    }
    std::printf("\n");
  }

 private:
  std::map<std::string, double> FTimes;
};

}  // namespace

int main(int argc, char** argv) {
  // Set before the application object is built, because Qt chooses its platform plugin there. A
  // value already in the environment is kept.
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
