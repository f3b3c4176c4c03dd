// The glass project (bench/glass_project.h: the sample's first slide copied, three glasses in every 27
// objects) at 1,000 to 16,000 objects: the editor's operations, each followed by the repaint of a document
// view of 1920 x 1080 that shows the whole drawing (open to the first paint, select all, move all,
// delete, undo, redo, save), and the three exports of the console compiler (SVG, page, GIF), each on a
// project freshly read, as the compiler has it. Times are processor time; the run ends with every
// operation's times and its growth exponent from 1,000 to 16,000 objects. Besides, the cold load: a
// fresh process (this program started again) that reads the glass project or a project of plain shapes
// made through the model, beside the cold floor, a fresh process that opens the archive, parses the
// document with bare pugixml and decodes the pictures (both as processor time of the child); and the load
// and render of 8,000 plain shapes beside rsvg-convert drawing our SVG of them.
//
//   build/bench/glass_bench
//   build/bench/glass_bench --benchmark_filter=/1000   (a quick smoke run)
//   build/bench/glass_bench --write-project 8000 FILE.zorbx   (the project alone, for the compiler)
//   build/bench/glass_bench --write-plain 16000 FILE.zorbx    (the plain shapes alone, for profiling)
//   build/bench/glass_bench --cold-load FILE.zorbx            (one cold load; --cold-floor its floor)
//   build/bench/glass_bench --resave IN.zorbx OUT.zorbx       (a project read and written again)

#include "editor/editing/document_view.h"
#include "editor/editing/selection.h"
#include "editor/editing/undo_file.h"
#include "editor/editing/undo_stack.h"
#include "engine/export/exporter.h"
#include "engine/format/project_reader.h"
#include "engine/format/project_writer.h"
#include "engine/model/canvas.h"
#include "engine/model/custom_shape.h"
#include "engine/format/zip_file.h"
#include "platform/shapes.h"
#include "glass_project.h"
#include "platform/stream.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>

namespace {

const QString kResources = QStringLiteral(ZB_BENCH_RESOURCES);
constexpr int kSizes[] = {1000, 2000, 4000, 8000, 16000};
constexpr int kWidth = 1920, kHeight = 1080;

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

QTemporaryDir& Dir() {
  static QTemporaryDir dir;
  return dir;
}

// N rectangles with colour fills made through the model, in one frame.
std::unique_ptr<TVEKCanvas> BuildPlainProject(int N) {
  auto canvas = std::make_unique<TVEKCanvas>(nullptr);
  canvas->SetSize(1920, 1080);
  auto* frame = new TVEKFrame(canvas.get());
  frame->SetBounds(0, 0, 1920, 1080);
  frame->SetIsFrame(true);
  for (int i = 1; i < N; ++i) {
    auto* shape = new TVEKShape(canvas.get());
    shape->SetParent(frame);
    shape->SetBounds(float((i * 37) % 1800), float((i * 53) % 1000), 60, 40);
    shape->SetShape(new TRectangle());
    shape->SetFillType(TVEKCustomShape::TFillType::Color);
    shape->SetFillColor(0xFF336699 + TAlphaColor(i));
    shape->Changed(shape);
  }
  return canvas;
}

// The project file of a size, written once: the glass project, or with Plain the plain shapes.
QString ProjectFile(int N, bool Plain = false) {
  static std::map<std::pair<int, bool>, QString> made;
  QString& file = made[{N, Plain}];
  if (file.isEmpty()) {
    file = Dir().filePath(QStringLiteral("%1%2.zorbx").arg(Plain ? QStringLiteral("plain") : QStringLiteral("glass")).arg(N));
    std::unique_ptr<TVEKCanvas> canvas = Plain ? BuildPlainProject(N) : zbbench::BuildGlassProject(N);
    TVEKWriter writer(canvas.get());
    if (!writer.SaveToFile(file)) std::fprintf(stderr, "glass_bench: the project of %d was not saved\n", N);
  }
  return file;
}

bool Load(TVEKCanvas& canvas, const QString& file) {
  TVEKReader reader(&canvas);
  return reader.LoadFromFile(file, false);
}

// A document view as the editor opens one: the project read into it, the whole drawing in view.
struct TEditor {
  std::unique_ptr<TfrmVIEW> View;
  bool Ok = true;
  explicit TEditor(const QString& file)
      : View(TfrmVIEW::CreateSize(nullptr, 900, 660, 96,
                                  NewPrivateTempFileName(QStringLiteral("glass-bench-"), QString()))) {
    TVEKCanvas* canvas = View->CNV;
    canvas->BeginUpdate();
    Ok = Load(*canvas, file);
    canvas->EndUpdate();
    View->resize(kWidth, kHeight);
    View->SetBounds(0, 0, kWidth, kHeight);
    View->IntoView(nullptr, true, true, true, false);
    View->show();
  }
  void Paint() {
    static QImage screen(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    QCoreApplication::processEvents();
    View->render(&screen);
  }
  QList<TVEKObject*> FrameObjects() const {
    QList<TVEKObject*> objects;
    for (TVEKObject* o : ChildObjects(*View->CNV->Frames().first())) objects.append(o);
    return objects;
  }
  void SelectAll() {
    TVEKSelection& s = *View->Selector;
    const QList<TVEKObject*> objects = FrameObjects();
    s.BeginUpdate();
    s.ClearSelection(false);
    for (TVEKObject* o : objects) s.AddOrRemoveObject(o, false);
    s.EndUpdate();
    s.DisplaySelection(TVEKSelectionChangedScope::selChanged, true);
  }
};

double Median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Times each step once per iteration (processor time) and reports each step's median in milliseconds.
struct TSteps {
  std::map<std::string, std::vector<double>> Times;
  std::map<std::string, uint64_t> Captures;
  template <typename F>
  void Time(const char* name, F f) {
    const uint64_t c0 = TVEKCustomShape::FillCaptureCount();
    const double t0 = CpuSeconds();
    f();
    Times[name].push_back(CpuSeconds() - t0);
    Captures[name] = TVEKCustomShape::FillCaptureCount() - c0;
  }
  void Report(benchmark::State& state) {
    for (auto& [name, v] : Times) {
      state.counters[name + "_ms"] = Median(v) * 1e3;
      state.counters[name + "_captures"] = double(Captures[name]);
    }
  }
};

void BM_GlassEditor(benchmark::State& state) {
  const int N = int(state.range(0));
  const QString file = ProjectFile(N);
  TSteps steps;
  bool ok = true;
  for (auto _ : state) {
    const double t0 = CpuSeconds();
    std::unique_ptr<TEditor> editor;
    // Open is the read into a new view and its first paint, each also timed alone.
    steps.Time("open", [&] {
      steps.Time("open_read", [&] { editor = std::make_unique<TEditor>(file); });
      steps.Time("open_paint", [&] { editor->Paint(); });
    });
    ok = editor->Ok && ok;
    steps.Time("paint_again", [&] { editor->Paint(); });
    steps.Time("select_all", [&] {
      editor->SelectAll();
      editor->Paint();
    });
    TVEKSelection& s = *editor->View->Selector;
    steps.Time("move_all", [&] {
      const QList<TVEKObject*> objects = s.Objects();
      s.WriteUndo(TUndoStepType::uMove, objects, true, false);
      for (TVEKObject* o : objects) o->SetPosition(TPointF(o->Position().X + 5, o->Position().Y));
      s.WriteUndo(TUndoStepType::uMove, objects, false, false);
      editor->Paint();
    });
    steps.Time("delete", [&] {
      s.DeleteSelection();
      editor->Paint();
    });
    steps.Time("undo", [&] {
      s.UndoStack()->Undo();
      editor->Paint();
    });
    steps.Time("redo", [&] {
      s.UndoStack()->Redo();
      editor->Paint();
    });
    steps.Time("save", [&] {
      TVEKWriter writer(editor->View->CNV);
      ok = writer.SaveToFile(Dir().filePath(QStringLiteral("saved.zorbx"))) && ok;
    });
    editor.reset();
    state.SetIterationTime(CpuSeconds() - t0);
  }
  steps.Report(state);
  if (!ok) state.SkipWithError("a step failed");
}

// The console compiler's three outputs, each from a project freshly read (the read not timed).
void BM_GlassExports(benchmark::State& state) {
  const int N = int(state.range(0));
  const QString file = ProjectFile(N);
  TSteps steps;
  bool ok = true;
  for (auto _ : state) {
    const double t0 = CpuSeconds();
    double read = 0;
    const auto fresh = [&] {
      const double r0 = CpuSeconds();
      auto canvas = std::make_unique<TVEKCanvas>(nullptr);
      ok = Load(*canvas, file) && ok;
      read += CpuSeconds() - r0;
      return canvas;
    };
    {
      auto canvas = fresh();
      steps.Time("svg", [&] {
        TVEKExporter exporter(canvas.get());
        ok = exporter.SaveToSVG(Dir().filePath(QStringLiteral("out.svg")), 0) && ok;
      });
    }
    {
      auto canvas = fresh();
      QDir(Dir().filePath(QStringLiteral("page"))).removeRecursively();
      steps.Time("page", [&] {
        TVEKExporter exporter(canvas.get());
        exporter.ResourceFolder = kResources;
        ok = exporter.SaveToFile(Dir().filePath(QStringLiteral("page/page.html")), false) && ok;
      });
    }
    {
      auto canvas = fresh();
      steps.Time("gif", [&] {
        TVEKExporter exporter(canvas.get());
        ok = exporter.SaveToGIF(Dir().filePath(QStringLiteral("out.gif")), 0, Integer(canvas->Frames().size()) - 1,
                                false, canvas->Config()->PageScale) &&
             ok;
      });
    }
    state.SetIterationTime(CpuSeconds() - t0 - read);
  }
  steps.Report(state);
  if (!ok) state.SkipWithError("a step failed");
}

// The child's work in a fresh process: the load as the programs read a file, or the floor under it.
int ColdChild(const QString& mode, const QString& file) {
  if (mode == QLatin1String("--cold-load")) {
    TVEKCanvas canvas(nullptr);
    return Load(canvas, file) ? 0 : 1;
  }
  TWXZipFile zip;
  zip.Open(file, TZipMode::zmRead);
  bool ok = true;
  for (int i = 0; i < zip.FileCount(); ++i) {
    const QString name = zip.FileName(i);
    TMemoryStream entry;
    zip.ExtractToStream(i, entry);
    const QByteArray bytes = entry.Bytes();
    if (name == QLatin1String("image.xml")) {
      pugi::xml_document doc;
      ok = bool(doc.load_buffer(bytes.constData(), size_t(bytes.size()))) && ok;
    } else if (name.startsWith(QLatin1String("images/"))) {
      QImage image;
      ok = image.loadFromData(bytes) && ok;
    }
  }
  zip.Close();
  return ok ? 0 : 1;
}

// The processor time of one run of a program as a child (whether it ran and ended well in ok).
double ChildSeconds(const QString& program, const QStringList& arguments, bool& ok) {
  rusage before{};
  getrusage(RUSAGE_CHILDREN, &before);
  QProcess child;
  child.start(program, arguments);
  ok = child.waitForFinished(600000) && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0 && ok;
  rusage after{};
  getrusage(RUSAGE_CHILDREN, &after);
  const auto tv = [](const timeval& v) { return double(v.tv_sec) + double(v.tv_usec) * 1e-6; };
  return tv(after.ru_utime) + tv(after.ru_stime) - tv(before.ru_utime) - tv(before.ru_stime);
}

// The same for this program in the given mode.
double ChildSeconds(const QString& mode, const QString& file, bool& ok) {
  return ChildSeconds(QCoreApplication::applicationFilePath(), {mode, file}, ok);
}


// The cold load beside the cold floor, interleaved; range(1) 0: the glass project, 1: plain shapes.
void BM_ColdLoad(benchmark::State& state) {
  const QString file = ProjectFile(int(state.range(0)), state.range(1) == 1);
  std::vector<double> load, floor, ratio;
  bool ok = true;
  for (auto _ : state) {
    const double l = ChildSeconds(QStringLiteral("--cold-load"), file, ok);
    const double f = ChildSeconds(QStringLiteral("--cold-floor"), file, ok);
    load.push_back(l);
    floor.push_back(f);
    if (f > 0) ratio.push_back(l / f);
    state.SetIterationTime(l + f);
  }
  state.counters["load_ms"] = Median(load) * 1e3;
  state.counters["floor_ms"] = Median(floor) * 1e3;
  state.counters["ratio"] = Median(ratio);
  if (!ok) state.SkipWithError("a step failed");
}

// Load and render of the plain shapes (a fresh canvas reads the file and draws its frame to PNG) beside
// rsvg-convert drawing our own SVG of that frame, interleaved, as processor time (the child's for rsvg).
void BM_PlainLoadRender(benchmark::State& state) {
  const int N = int(state.range(0));
  const QString file = ProjectFile(N, true);
  const QString svg = Dir().filePath(QStringLiteral("plain%1.svg").arg(N));
  const QString png = Dir().filePath(QStringLiteral("plain%1.png").arg(N));
  bool ok = true;
  {
    TVEKCanvas canvas(nullptr);
    ok = Load(canvas, file);
    TVEKExporter exporter(&canvas);
    exporter.ExportImagesBase64 = true;
    ok = exporter.SaveToSVG(svg, 0) && ok;
  }
  std::vector<double> ours, theirs, ratio;
  for (auto _ : state) {
    const double t0 = CpuSeconds();
    {
      TVEKCanvas canvas(nullptr);
      ok = Load(canvas, file) && ok;
      TMemoryStream out;
      ok = canvas.FetchPreviewImage(0, out, QStringLiteral("frame.png")) && ok;
    }
    const double m = CpuSeconds() - t0;
    const double t = ChildSeconds(QStringLiteral("rsvg-convert"), {QStringLiteral("-o"), png, svg}, ok);
    ours.push_back(m);
    theirs.push_back(t);
    if (t > 0) ratio.push_back(m / t);
    state.SetIterationTime(m + t);
  }
  state.counters["ours_ms"] = Median(ours) * 1e3;
  state.counters["rsvg_ms"] = Median(theirs) * 1e3;
  state.counters["ratio"] = Median(ratio);
  if (!ok) state.SkipWithError("a step failed");
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (int n : kSizes) b->Arg(n);
  b->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
}

BENCHMARK(BM_ColdLoad)
    ->ArgsProduct({{1000, 2000, 4000, 8000, 16000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);
BENCHMARK(BM_PlainLoadRender)->Arg(8000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_GlassEditor)->Apply(Sizes);
BENCHMARK(BM_GlassExports)->Apply(Sizes);

// Each step's times by size, and its growth exponent from 1,000 to 16,000 objects.
class TGrowthReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.error_occurred) continue;
      for (const auto& [name, counter] : r.counters)
        if (name.size() > 3 && name.compare(name.size() - 3, 3, "_ms") == 0)
          FTimes[r.run_name.function_name + "." + name + (r.run_name.args.find("/1") != std::string::npos &&
                                                                  r.run_name.function_name == "BM_ColdLoad"
                                                              ? std::string(".plain")
                                                              : std::string())]
                [std::stoi(r.run_name.args)] = counter.value;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const auto& [name, times] : FTimes) {
      std::string line = name + ":";
      char part[80];
      for (const auto& [n, ms] : times) {
        std::snprintf(part, sizeof part, " %d: %.1f", n, ms);
        line += part;
      }
      auto a = times.find(1000), b = times.find(16000);
      if (a != times.end() && b != times.end() && a->second > 0 && b->second > 0) {
        std::snprintf(part, sizeof part, "; exponent 1000-16000: %.2f", std::log(b->second / a->second) / std::log(16.0));
        line += part;
      }
      GetOutputStream() << line << "\n";
    }
  }

 private:
  std::map<std::string, std::map<int, double>> FTimes;
};

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // A child of the cold load: the console programs' application, one load or its floor, nothing else.
  if (argc == 3 && (std::string(argv[1]) == "--cold-load" || std::string(argv[1]) == "--cold-floor")) {
    QGuiApplication app(argc, argv);
    return ColdChild(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
  }
  // The project of a size written to a file, for the outputs of the console compiler to be compared.
  if (argc == 4 && (std::string(argv[1]) == "--write-project" || std::string(argv[1]) == "--write-plain")) {
    QGuiApplication app(argc, argv);
    std::unique_ptr<TVEKCanvas> canvas = std::string(argv[1]) == "--write-plain" ? BuildPlainProject(std::atoi(argv[2]))
                                                                                 : zbbench::BuildGlassProject(std::atoi(argv[2]));
    TVEKWriter writer(canvas.get());
    return writer.SaveToFile(QString::fromLocal8Bit(argv[3])) ? 0 : 1;
  }
  // A project read and written again, as a load leaves it, for comparing the loads of two builds.
  if (argc == 4 && std::string(argv[1]) == "--resave") {
    QGuiApplication app(argc, argv);
    TVEKCanvas canvas(nullptr);
    if (!Load(canvas, QString::fromLocal8Bit(argv[2]))) return 1;
    TVEKWriter writer(&canvas);
    return writer.SaveToFile(QString::fromLocal8Bit(argv[3])) ? 0 : 1;
  }
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  TGrowthReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
