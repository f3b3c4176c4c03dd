#include "platform/html/html_panel.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <cstdlib>

namespace {

const char kSheet[] =
    "body {\r\n  font-family: Arial,sans-serif;\r\n  font-size: 36px;\r\n  margin: 0;\r\n  padding: 0;\r\n}\r\n"
    "p.note { color: #336699 } h2 + p { font-style: italic }\r\n";

QString Document(int paragraphs) {
  QString s = QStringLiteral("<body>");
  for (int i = 0; i < paragraphs; ++i) {
    if (i % 20 == 0) s += QStringLiteral("<h2>Section %1</h2>").arg(i / 20 + 1);
    s += QStringLiteral("<p%1 style=\"text-align:%2\">Paragraph %3 with <b>bold</b>, <i>italic</i> and "
                        "<span style=\"color:#FF0000;font-size:20px\">coloured</span> words&nbsp;that wrap "
                        "over more than one line of the panel.</p>")
             .arg(i % 3 == 0 ? QStringLiteral(" class=\"note\"") : QString(),
                  i % 2 ? QStringLiteral("left") : QStringLiteral("center"))
             .arg(i + 1);
  }
  return s + QStringLiteral("</body>");
}

// Parse, style and lay out a 200-paragraph document, as setting a text shape's HTML does.
void BM_ParseStyleLayout200(benchmark::State& state) {
  const QString html = Document(200);
  for (auto _ : state) {
    THtPanel panel;
    panel.Styles().SetText(QString::fromLatin1(kSheet));
    panel.SetAutoHeight(true);
    panel.SetWidth(600);
    panel.HTML().SetText(html);
    benchmark::DoNotOptimize(panel.Height());
  }
}
BENCHMARK(BM_ParseStyleLayout200)->Unit(benchmark::kMillisecond);

void BM_Parse200(benchmark::State& state) {
  const QString html = Document(200);
  for (auto _ : state) {
    THtDocument doc;
    doc.SetInnerHTML(html);
    benchmark::DoNotOptimize(doc.Root()->ChildCount());
  }
}
BENCHMARK(BM_Parse200)->Unit(benchmark::kMillisecond);

void BM_Style200(benchmark::State& state) {
  THtDocument doc;
  doc.SetStyleSheet(QString::fromLatin1(kSheet));
  doc.SetInnerHTML(Document(200));
  for (auto _ : state) {
    doc.Recalc();
    doc.EnsureStyles();
    benchmark::DoNotOptimize(doc.BodyElement()->Style().FontSize());
  }
}
BENCHMARK(BM_Style200)->Unit(benchmark::kMillisecond);

void BM_WriteInnerHtml200(benchmark::State& state) {
  THtDocument doc;
  doc.SetInnerHTML(Document(200));
  for (auto _ : state) benchmark::DoNotOptimize(doc.InnerHTML().size());
}
BENCHMARK(BM_WriteInnerHtml200)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
