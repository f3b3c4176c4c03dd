// How the time of the large operations grows with the number of objects: loading a project, building
// it through the model, saving it, rendering a frame to PNG, the standalone SVG, the HTML page, selecting
// every object, undoing a move of all of them and an addition of all of them (with its redo), each at
// 125 to 8,000 objects in one frame, and the animated GIF of the same number of objects spread over four
// frames of the same size. Beside the load runs bare pugixml parsing the same document plus decoding its
// pictures, and so it does beside the construction of the same objects with nothing read (the floor
// under the load); beside the render, rsvg-convert rendering our own SVG export of that frame. The run ends with the ratios and, for every
// operation, the growth exponent (the slope of log time over log objects) from 1,000 to 8,000 objects.
// Times are processor time (see CpuSeconds).
//
//   build/bench/scale_bench
//   build/bench/scale_bench --benchmark_filter=/125 --benchmark_min_time=0.01   (a quick smoke run)
//
// A project is made the first time one of its sizes runs, so that a filtered run builds only its own.

#include "editor/editing/selection.h"
#include "editor/editing/undo_file.h"
#include "editor/editing/undo_stack.h"
#include "engine/export/exporter.h"
#include "engine/format/project_reader.h"
#include "engine/format/project_writer.h"
#include "engine/format/zip_file.h"
#include "engine/model/canvas.h"
#include "engine/model/custom_shape.h"
#include "engine/model/frame.h"
#include "engine/model/group.h"
#include "engine/model/line.h"
#include "engine/model/text_shape.h"
#include "platform/bitmap.h"
#include "platform/shapes.h"
#include "platform/stream.h"
#include "reference_ratio.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include <sys/resource.h>
#include <time.h>

namespace {

const QString kResources = QStringLiteral(ZB_BENCH_RESOURCES);
constexpr int kSizes[] = {125, 250, 500, 1000, 2000, 8000};
constexpr float kFrameWidth = 1920, kFrameHeight = 1080;

// A small screenshot-like picture, different for every seed.
QByteArray Picture(unsigned seed) {
  std::mt19937 gen(seed);
  TBitmap b(96, 64);
  b.Clear(0xFF000000 | (gen() & 0xFFFFFF));
  QImage& image = b.Image();
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (gen() % 5 == 0) image.setPixel(x, y, 0xFF000000 | (gen() & 0xFFFFFF));
  TMemoryStream s;
  b.SaveToStream(s);
  return s.Bytes();
}

// N objects in Frames frames side by side (the objects split evenly, in order): rectangles, arrows, text
// boxes, groups of shapes, and in every 125 one picture fill and one blurring glass.
std::unique_ptr<TVEKCanvas> BuildProject(int N, int Frames = 1) {
  auto canvas = std::make_unique<TVEKCanvas>(nullptr);
  canvas->SetSize(kFrameWidth, kFrameHeight);
  std::vector<TVEKFrame*> frames;
  for (int f = 0; f < Frames; ++f) {
    auto* frame = new TVEKFrame(canvas.get());
    frame->SetBounds(float(f) * (kFrameWidth + 100), 0, kFrameWidth, kFrameHeight);
    frame->SetIsFrame(true);
    frames.push_back(frame);
  }
  TVEKGroup* group = nullptr;
  int pictures = 0;
  for (int i = 1; i < N; ++i) {
    TVEKFrame* frame = frames[size_t(std::min(Frames - 1, int(Int64(i) * Frames / N)))];
    // A group's members stay in its frame.
    if (group && group->Parent() != frame) group = nullptr;
    const float x = float((i * 37) % 1800), y = float((i * 53) % 1000);
    switch (i % 8) {
      case 0: {
        auto* line = new TVEKLine(canvas.get());
        line->SetParent(frame);
        line->SetBounds(x, y, 120, 2);
        line->SetEndCap(TVEKLine::TLineCap::lcArrow);
        line->Stroke()->SetKind(TBrushKind::Solid);
        line->Stroke()->SetThickness(3);
        line->Changed(line);
        break;
      }
      case 3: {
        auto* text = new TVEKText(canvas.get());
        text->SetParent(frame);
        text->SetBounds(x, y, 110, 50);
        text->SetHTML(QStringLiteral("<body><p style=\"font-size:12px\">Step %1: a few words that wrap.</p></body>").arg(i));
        break;
      }
      case 5:
        group = new TVEKGroup(canvas.get());
        group->SetParent(frame);
        group->SetBounds(x, y, 160, 100);
        break;
      default: {
        auto* shape = new TVEKShape(canvas.get());
        shape->SetParent(group && i % 8 > 5 ? static_cast<TFmxObject*>(group) : frame);
        shape->SetBounds(group && i % 8 > 5 ? float(i % 60) : x, group && i % 8 > 5 ? float(i % 40) : y, 60, 40);
        shape->SetShape(new TRectangle());
        if (i % 125 == 1) {
          TMemoryStream png(Picture(unsigned(pictures)));
          shape->SetFillType(TVEKCustomShape::TFillType::Bitmap);
          shape->LoadFillBitmapFromStream(png, QStringLiteral("shot%1.png").arg(pictures++));
        } else if (i % 125 == 63) {
          // A blurring glass: each shows what lies beneath it, captured for every render and export.
          shape->SetFillType(TVEKCustomShape::TFillType::EffectBlur);
        } else {
          shape->SetFillType(TVEKCustomShape::TFillType::Color);
          shape->SetFillColor(0xFF336699 + TAlphaColor(i));
        }
        shape->Changed(shape);
      }
    }
  }
  return canvas;
}

bool Load(TVEKCanvas& canvas, const QString& file) {
  auto* reader = new TVEKReader(&canvas);
  const bool ok = reader->LoadFromFile(file, true);
  delete reader;
  return ok;
}

// One size's project, its file, its document and pictures, and its SVG of the first frame, made once.
struct TProject {
  QTemporaryDir Dir;
  std::unique_ptr<TVEKCanvas> Canvas;
  QByteArray Document;
  QList<QByteArray> Pictures;
  QString File() const { return Dir.filePath(QStringLiteral("project.zorbx")); }
  QString Saved() const { return Dir.filePath(QStringLiteral("saved.zorbx")); }
  QString Svg() const { return Dir.filePath(QStringLiteral("frame.svg")); }
  QString Png() const { return Dir.filePath(QStringLiteral("frame.png")); }
  QString Page() const { return Dir.filePath(QStringLiteral("page/page.html")); }
  QString Gif() const { return Dir.filePath(QStringLiteral("frames.gif")); }

  TProject(int N, int Frames) {
    {
      std::unique_ptr<TVEKCanvas> made = BuildProject(N, Frames);
      TVEKWriter writer(made.get());
      if (!writer.SaveToFile(File())) std::fprintf(stderr, "scale_bench: the project of %d was not saved\n", N);
    }
    Canvas = std::make_unique<TVEKCanvas>(nullptr);
    if (!Load(*Canvas, File())) std::fprintf(stderr, "scale_bench: the project of %d was not read\n", N);
    TWXZipFile zip;
    TFileStream file(File(), TFileMode::fmOpenRead);
    zip.Open(file, TZipMode::zmRead);
    for (int i = 0; i < zip.FileCount(); ++i) {
      const QString name = zip.FileName(i);
      TMemoryStream entry;
      zip.ExtractToStream(i, entry);
      if (name == QLatin1String("image.xml")) Document = entry.Bytes();
      else if (name.startsWith(QLatin1String("images/"))) Pictures.append(entry.Bytes());
    }
    zip.Close();
    // The reference decodes every picture the load decodes: the project has at least one.
    if (Pictures.isEmpty()) std::fprintf(stderr, "scale_bench: no picture found in the project of %d\n", N);
    TVEKExporter exporter(Canvas.get());
    exporter.ExportImagesBase64 = true;
    if (!exporter.SaveToSVG(Svg(), 0)) std::fprintf(stderr, "scale_bench: the SVG of %d was not written\n", N);
  }
};

TProject& Project(int N, int Frames = 1) {
  static std::map<std::pair<int, int>, std::unique_ptr<TProject>> made;
  std::unique_ptr<TProject>& p = made[{N, Frames}];
  if (!p) p = std::make_unique<TProject>(N, Frames);
  return *p;
}

// The machine may be shared: every time here is processor time, of this process and (for a reference
// that runs a program) of its children, not the time on the clock.
double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  rusage children{};
  getrusage(RUSAGE_CHILDREN, &children);
  const auto tv = [](const timeval& v) { return double(v.tv_sec) + double(v.tv_usec) * 1e-6; };
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9 + tv(children.ru_utime) + tv(children.ru_stime);
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
  return v[v.size() / 2];
}

// Times measured() and, when given, reference() once each per iteration, and reports the medians in
// milliseconds ("ms", "reference_ms") and the median ratio of the pairs ("ratio") for the report below.
template <typename Prepare, typename Measured, typename Reference>
void TimePair(benchmark::State& state, Prepare prepare, Measured measured, Reference* reference) {
  std::vector<double> ours, theirs, ratios;
  for (auto _ : state) {
    prepare();
    const double t0 = CpuSeconds();
    measured();
    const double m = CpuSeconds() - t0;
    double r = 0;
    if (reference) {
      prepare();
      const double t1 = CpuSeconds();
      (*reference)();
      r = CpuSeconds() - t1;
      theirs.push_back(r);
      if (r > 0) ratios.push_back(m / r);
    }
    state.SetIterationTime(m + r);
    ours.push_back(m);
  }
  state.counters["ms"] = Median(ours) * 1e3;
  if (reference) {
    state.counters["reference_ms"] = Median(theirs) * 1e3;
    state.counters["ratio"] = Median(ratios);
  }
}

template <typename Prepare, typename Measured>
void TimeAlone(benchmark::State& state, Prepare prepare, Measured measured) {
  TimePair(state, prepare, measured, static_cast<void (*)()>(nullptr));
}

template <typename Measured, typename Reference>
void TimeAgainst(benchmark::State& state, Measured measured, Reference reference) {
  TimePair(state, [] {}, measured, &reference);
}

// The load's reference: bare pugixml parsing of the project's document and the decoding of its pictures.
bool ParseAndDecode(const TProject& p) {
  pugi::xml_document doc;
  bool ok = bool(doc.load_buffer(p.Document.constData(), size_t(p.Document.size())));
  for (const QByteArray& picture : p.Pictures) {
    QImage image;
    ok = image.loadFromData(picture) && ok;
  }
  return ok;
}

void BM_Load(benchmark::State& state) {
  TProject& p = Project(int(state.range(0)));
  bool ok = true;
  TimeAgainst(
      state,
      [&] {
        TVEKCanvas canvas(nullptr);
        ok = Load(canvas, p.File()) && ok;
      },
      [&] { ok = ParseAndDecode(p) && ok; });
  if (!ok) state.SkipWithError("a step failed");
}

// The floor under the load: the same objects made by class name as the reader makes them, each named
// (with names made beforehand, as the document's ids stand ready) and put in its frame or group, nothing
// else set, then freed with the canvas; beside it the load's reference.
void BM_Construct(benchmark::State& state) {
  const int N = int(state.range(0));
  TProject& p = Project(N);
  static const QString kClasses[8] = {QStringLiteral("TVEKLine"),  QStringLiteral("TVEKShape"),
                                      QStringLiteral("TVEKShape"), QStringLiteral("TVEKText"),
                                      QStringLiteral("TVEKShape"), QStringLiteral("TVEKGroup"),
                                      QStringLiteral("TVEKShape"), QStringLiteral("TVEKShape")};
  std::vector<QString> names;
  for (int i = 0; i < N; ++i) names.push_back(QStringLiteral("Object%1").arg(i));
  bool ok = true;
  TimeAgainst(
      state,
      [&] {
        TVEKCanvas canvas(nullptr);
        canvas.SetNamesNewObjects(false);
        TVEKObject* frame = TVEKObject::CreateObjectFromClassname(QStringLiteral("TVEKFrame"), &canvas);
        frame->SetParent(&canvas);
        frame->SetName(names[0]);
        TVEKObject* group = nullptr;
        for (int i = 1; i < N; ++i) {
          TVEKObject* o = TVEKObject::CreateObjectFromClassname(kClasses[i % 8], &canvas);
          ok = o && ok;
          if (!o) continue;
          o->SetParent(group && i % 8 > 5 ? group : frame);
          o->SetName(names[size_t(i)]);
          if (i % 8 == 5) group = o;
        }
      },
      [&] { ok = ParseAndDecode(p) && ok; });
  if (!ok) state.SkipWithError("a step failed");
}

void BM_Build(benchmark::State& state) {
  const int N = int(state.range(0));
  TimeAlone(state, [] {}, [N] { benchmark::DoNotOptimize(BuildProject(N)); });
}

void BM_Save(benchmark::State& state) {
  TProject& p = Project(int(state.range(0)));
  bool ok = true;
  TimeAlone(state, [] {}, [&] {
    TVEKWriter writer(p.Canvas.get());
    ok = writer.SaveToFile(p.Saved()) && ok;
  });
  if (!ok) state.SkipWithError("a step failed");
}

void BM_RenderPng(benchmark::State& state) {
  TProject& p = Project(int(state.range(0)));
  const bool rsvg = !QStandardPaths::findExecutable(QStringLiteral("rsvg-convert")).isEmpty();
  bool ok = true;
  const auto render = [&] {
    TMemoryStream out;
    ok = p.Canvas->FetchPreviewImage(0, out, QStringLiteral("frame.png")) && ok;
  };
  if (!rsvg) return TimeAlone(state, [] {}, render);
  TimeAgainst(state, render, [&] {
    QProcess r;
    r.start(QStringLiteral("rsvg-convert"), {QStringLiteral("-o"), p.Png(), p.Svg()});
    ok = r.waitForFinished(600000) && r.exitStatus() == QProcess::NormalExit && r.exitCode() == 0 && ok;
  });
  if (!ok) state.SkipWithError("a step failed");
}

void BM_SvgExport(benchmark::State& state) {
  TProject& p = Project(int(state.range(0)));
  bool ok = true;
  TimeAlone(state, [] {}, [&] {
    TVEKExporter exporter(p.Canvas.get());
    exporter.ExportImagesBase64 = true;
    TMemoryStream out;
    ok = exporter.SaveToSVG(out, 0, true) && out.Size() > 0 && ok;
  });
  if (!ok) state.SkipWithError("a step failed");
}

void BM_PageExport(benchmark::State& state) {
  TProject& p = Project(int(state.range(0)));
  bool ok = true;
  TimeAlone(
      state, [&] { QDir(p.Dir.filePath(QStringLiteral("page"))).removeRecursively(); },
      [&] {
        TVEKExporter exporter(p.Canvas.get());
        exporter.ResourceFolder = kResources;
        ok = exporter.SaveToFile(p.Page()) && ok;
      });
  if (!ok) state.SkipWithError("a step failed");
}

// The animated GIF of all frames at full size, as the console compiler writes it.
constexpr int kGifFrames = 4;

bool SaveGif(TProject& p) {
  TVEKExporter exporter(p.Canvas.get());
  return exporter.SaveToGIF(p.Gif(), 0, kGifFrames - 1, false, 100);
}

void BM_GifExport(benchmark::State& state) {
  // The first GIF of a process costs about a second more than the next, whatever its size (the time of
  // a filtered run's first size was 1.5 s at 1,000 objects against 0.9 s at 8,000): that is paid once on
  // the smallest project, untimed, so that one iteration of each size measures that size.
  static const bool warmed = SaveGif(Project(kSizes[0], kGifFrames));
  TProject& p = Project(int(state.range(0)), kGifFrames);
  bool ok = warmed;
  TimeAlone(state, [] {}, [&] { ok = SaveGif(p) && ok; });
  if (!ok) state.SkipWithError("a step failed");
}

// Every object of the frame selected as the editor's Select All does it, then the selection emptied.
void SelectAll(TVEKSelection& s, const QList<TVEKObject*>& objects) {
  s.BeginUpdate();
  s.ClearSelection(false);
  for (TVEKObject* o : objects) s.AddOrRemoveObject(o, false);
  s.EndUpdate();
  s.DisplaySelection(TVEKSelectionChangedScope::selChanged, true);
}

QList<TVEKObject*> FrameObjects(TVEKCanvas& canvas) {
  QList<TVEKObject*> objects;
  for (TVEKObject* o : ChildObjects(*canvas.Frames().first())) objects.append(o);
  return objects;
}

void BM_SelectAll(benchmark::State& state) {
  TProject& p = Project(int(state.range(0)));
  TVEKSelection selection(nullptr, p.Canvas.get());
  const QList<TVEKObject*> objects = FrameObjects(*p.Canvas);
  TimeAlone(state, [&] { selection.ClearSelection(true); }, [&] { SelectAll(selection, objects); });
  selection.ClearSelection(true);
}

// A move of every object recorded as one step (both halves) and undone.
void BM_UndoMoveAll(benchmark::State& state) {
  TProject& p = Project(int(state.range(0)));
  TVEKSelection selection(nullptr, p.Canvas.get());
  selection.SetUndoStack(
      std::make_unique<TVEKUndoStack>(&selection, NewPrivateTempFileName(QStringLiteral("scale-bench-"), QString())));
  const QList<TVEKObject*> objects = FrameObjects(*p.Canvas);
  SelectAll(selection, objects);
  TimeAlone(state, [] {}, [&] {
    TVEKUndoStack& stack = *selection.UndoStack();
    stack.WriteUndoStep(TUndoStepType::uMove, objects, true, false);
    for (TVEKObject* o : objects) o->SetPosition(TPointF(o->Position().X + 1, o->Position().Y));
    stack.WriteUndoStep(TUndoStepType::uMove, objects, false, false);
    stack.Undo();
  });
  selection.ClearSelection(true);
}

// Every object of the frame added as one step, the step undone (all freed) and redone (all made again),
// on a copy of the project read for it.
void BM_UndoAddAll(benchmark::State& state) {
  TProject& p = Project(int(state.range(0)));
  TVEKCanvas canvas(nullptr);
  bool ok = Load(canvas, p.File());
  TVEKSelection selection(nullptr, &canvas);
  selection.SetUndoStack(
      std::make_unique<TVEKUndoStack>(&selection, NewPrivateTempFileName(QStringLiteral("scale-bench-"), QString())));
  const QList<TVEKObject*> objects = FrameObjects(canvas);
  const qsizetype count = canvas.Frames().first()->ControlsCount();
  SelectAll(selection, objects);
  TVEKUndoStack& stack = *selection.UndoStack();
  stack.WriteUndoStep(TUndoStepType::uAdd, objects, true, false);
  stack.WriteUndoStep(TUndoStepType::uAdd, objects, false, false);
  TimeAlone(state, [] {}, [&] {
    stack.Undo();
    ok = canvas.Frames().first()->ControlsCount() < count && ok;
    stack.Redo();
    ok = canvas.Frames().first()->ControlsCount() == count && ok;
  });
  selection.ClearSelection(true);
  if (!ok) state.SkipWithError("a step failed");
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (int n : kSizes) b->Arg(n);
  b->Unit(benchmark::kMillisecond)->UseManualTime();
}

BENCHMARK(BM_Load)->Apply(Sizes);
BENCHMARK(BM_Construct)->Apply(Sizes);
BENCHMARK(BM_Build)->Apply(Sizes);
BENCHMARK(BM_Save)->Apply(Sizes);
BENCHMARK(BM_RenderPng)->Apply(Sizes);
BENCHMARK(BM_SvgExport)->Apply(Sizes);
BENCHMARK(BM_PageExport)->Apply(Sizes);
BENCHMARK(BM_GifExport)->Apply(Sizes);
BENCHMARK(BM_SelectAll)->Apply(Sizes);
BENCHMARK(BM_UndoMoveAll)->Apply(Sizes);
BENCHMARK(BM_UndoAddAll)->Apply(Sizes);

// The ratio report, then one line per operation with its times and its growth exponent.
class TGrowthReporter : public zbbench::TRatioReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      auto ms = r.counters.find("ms");
      if (r.error_occurred || ms == r.counters.end() || r.run_type == Run::RT_Aggregate) continue;
      FTimes[r.run_name.function_name][std::stoi(r.run_name.args)] = ms->second.value;
    }
    TRatioReporter::ReportRuns(runs);
  }

  void Finalize() override {
    TRatioReporter::Finalize();
    for (const auto& [name, times] : FTimes) {
      std::string line = name + ":";
      char part[64];
      for (const auto& [n, ms] : times) {
        std::snprintf(part, sizeof part, " %d: %.2f ms", n, ms);
        line += part;
      }
      auto a = times.find(1000), b = times.find(8000);
      if (a != times.end() && b != times.end() && a->second > 0 && b->second > 0) {
        std::snprintf(part, sizeof part, "; exponent from 1000 to 8000: %.2f", std::log(b->second / a->second) / std::log(8.0));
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
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  TGrowthReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
