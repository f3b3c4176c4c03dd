// The animated GIF of a 20-frame 1280 x 720 project, beside gifsicle -O3 merging the same frames (rendered
// and written once as single-frame GIFs) into one looping GIF. The run ends with the time ratio, both sizes
// and size_ratio, ours over gifsicle's (at most 1 is the aim). BM_SizeAgainstGifsicleOfOurs gives
// gifsicle -O3 our own file, for that project, for one whose frames show a photo and for the shipped
// sample: its size_ratio
// (ours over what gifsicle makes of ours, identical pixels) says what gifsicle still finds to save.
//
//   build/bench/gif_bench
//
// Ours renders every frame, reduces it to its palette and writes what changed; gifsicle only optimizes
// frames that are already indexed, so the time ratio says what rendering and palette reduction cost on top.

#include "engine/export/exporter.h"
#include "engine/format/project_reader.h"
#include "engine/model/canvas.h"
#include "engine/model/canvas_config.h"
#include "engine/model/custom_shape.h"
#include "engine/model/frame.h"
#include "engine/model/text_shape.h"
#include "platform/bitmap.h"
#include "platform/gif_codec.h"
#include "platform/stream.h"
#include "platform/string_list.h"
#include "reference_ratio.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>

namespace {

constexpr int kFrames = 20;
constexpr int kWidth = 1280, kHeight = 720;
using TFillType = TVEKCustomShape::TFillType;

// A screenshot-like picture: flat areas with some noise.
QByteArray Picture(unsigned seed) {
  std::mt19937 gen(seed);
  TBitmap b(400, 260);
  b.Clear(0xFF000000 | (gen() & 0xFFFFFF));
  QImage& image = b.Image();
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (gen() % 5 == 0) image.setPixel(x, y, 0xFF000000 | (gen() & 0xFFFFFF));
  TMemoryStream s;
  b.SaveToStream(s);
  return s.Bytes();
}

TVEKShape* Shape(TVEKCanvas& canvas, TFmxObject* parent, float x, float y, float w, float h) {
  auto* s = new TVEKShape(&canvas);
  s->SetParent(parent);
  s->SetBounds(x, y, w, h);
  return s;
}

// Frames of an illustration: coloured boxes with captions, every other frame a gradient, every fourth a
// screenshot.
std::unique_ptr<TVEKCanvas> BuildProject() {
  auto canvas = std::make_unique<TVEKCanvas>(nullptr);
  canvas->SetSize(kWidth, kHeight);
  canvas->SetBackgroundColor(0xFFF4F4F4);
  canvas->Config()->DefaultStayTime = 2;
  for (int f = 0; f < kFrames; ++f) {
    auto* frame = new TVEKFrame(canvas.get());
    frame->SetParent(canvas.get());
    frame->SetBounds(float(f * (kWidth + 100)), 0, kWidth, kHeight);
    frame->SetIsFrame(true);
    const float left = frame->Position().X;
    for (int i = 0; i < 6; ++i) {
      TVEKShape* box = Shape(*canvas, canvas.get(), left + 60 + float(i % 3) * 400, 80 + float(i / 3) * 300, 340, 220);
      box->SetFillType(TFillType::Color);
      box->SetFillColor(0xFF204080 + TAlphaColor((f * 6 + i) * 0x0B0F03));
      box->SetHTML(QStringLiteral("<p>Step %1.%2: the caption of a box</p>").arg(f).arg(i));
    }
    if (f % 2 == 1) {
      TVEKShape* g = Shape(*canvas, canvas.get(), left + 300, 200, 680, 320);
      g->SetFillType(TFillType::GradientLinear);
      g->SetFillColor(0xFFFFC000);
      g->SetFillColor2(0xFF0060FF);
    }
    if (f % 4 == 0) {
      TVEKShape* shot = Shape(*canvas, canvas.get(), left + 440, 230, 400, 260);
      TMemoryStream png(Picture(unsigned(f)));
      shot->SetFillType(TFillType::Bitmap);
      shot->LoadFillBitmapFromStream(png, QStringLiteral("shot%1.png").arg(f));
    }
  }
  return canvas;
}

// A photo-like picture: smooth colour fields with grain, far more than 256 colours.
QByteArray Photo(unsigned seed) {
  std::mt19937 gen(seed);
  TBitmap b(520, 340);
  QImage& image = b.Image();
  const double phase = double(seed % 7);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const int grain = int(gen() % 9) - 4;
      const int r = std::clamp(int(128 + 100 * std::sin(x / 60.0 + phase)) + grain, 0, 255);
      const int g = std::clamp(int(120 + 90 * std::sin(y / 45.0 + x / 150.0)) + grain, 0, 255);
      const int bl = std::clamp(int(110 + 80 * std::cos((x + y) / 80.0 - phase)) + grain, 0, 255);
      image.setPixel(x, y, qRgb(r, g, bl));
    }
  TMemoryStream s;
  b.SaveToStream(s);
  return s.Bytes();
}

// Frames of a photo beside a caption that changes from frame to frame: most of each frame stays.
std::unique_ptr<TVEKCanvas> BuildPhotoProject() {
  auto canvas = std::make_unique<TVEKCanvas>(nullptr);
  canvas->SetSize(800, 500);
  canvas->SetBackgroundColor(0xFFFFFFFF);
  canvas->Config()->DefaultStayTime = 2;
  for (int f = 0; f < 6; ++f) {
    auto* frame = new TVEKFrame(canvas.get());
    frame->SetParent(canvas.get());
    frame->SetBounds(float(f * 900), 0, 800, 500);
    frame->SetIsFrame(true);
    const float left = frame->Position().X;
    TVEKShape* photo = Shape(*canvas, canvas.get(), left + 20, 20, 520, 340);
    TMemoryStream png(Photo(1));
    photo->SetFillType(TFillType::Bitmap);
    photo->LoadFillBitmapFromStream(png, QStringLiteral("photo.png"));
    TVEKShape* box = Shape(*canvas, canvas.get(), left + 560 + float(f % 2) * 20, 40 + float(f) * 60, 200, 50);
    box->SetFillType(TFillType::Color);
    box->SetFillColor(0xFFE04040 + TAlphaColor(f * 0x000B13));
    box->SetHTML(QStringLiteral("<p>Caption %1</p>").arg(f));
  }
  return canvas;
}

struct TWork {
  QTemporaryDir Dir;
  std::unique_ptr<TVEKCanvas> Canvas = BuildProject();
  QStringList FrameFiles;
  QString Ours() const { return Dir.filePath(QStringLiteral("ours.gif")); }
  QString Theirs() const { return Dir.filePath(QStringLiteral("theirs.gif")); }
};

TWork& Work() {
  static TWork* work = [] {
    auto* w = new TWork;
    for (int f = 0; f < kFrames; ++f) {
      TBitmap b;
      w->Canvas->FetchFrameBitmap(f, kWidth, kHeight, b);
      QByteArray gif;
      if (!EncodeGif(b.Image().convertToFormat(QImage::Format_RGB32), gif))
        std::fprintf(stderr, "gif_bench: frame %d was not encoded\n", f);
      const QString path = w->Dir.filePath(QStringLiteral("frame%1.gif").arg(f, 2, 10, QLatin1Char('0')));
      QFile file(path);
      if (!file.open(QIODevice::WriteOnly) || file.write(gif) != gif.size())
        std::fprintf(stderr, "gif_bench: frame %d was not written\n", f);
      w->FrameFiles << path;
    }
    return w;
  }();
  return *work;
}

bool Ours() {
  TVEKExporter exporter(Work().Canvas.get());
  return exporter.SaveToGIF(Work().Ours(), 0, kFrames - 1, false, 100);
}

bool Gifsicle() {
  QStringList args{QStringLiteral("--no-warnings"), QStringLiteral("-O3"), QStringLiteral("--loopcount=forever"),
                   QStringLiteral("--delay=200")};
  args << Work().FrameFiles << QStringLiteral("-o") << Work().Theirs();
  QProcess p;
  p.start(QStringLiteral("gifsicle"), args);
  return p.waitForFinished(600000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

void BM_SaveToGifVsGifsicle(benchmark::State& state) {
  if (QStandardPaths::findExecutable(QStringLiteral("gifsicle")).isEmpty())
    return state.SkipWithError("gifsicle is needed (scripts/setup installs it)");
  bool ok = true;
  zbbench::TimeAgainstReference(
      state, [] {}, [&ok] { ok = Ours() && ok; }, [&ok] { ok = Gifsicle() && ok; });
  if (!ok) return state.SkipWithError("a step failed");
  state.counters["kB"] = double(QFileInfo(Work().Ours()).size()) / 1024;
  state.counters["reference_kB"] = double(QFileInfo(Work().Theirs()).size()) / 1024;
  state.counters["size_ratio"] = double(QFileInfo(Work().Ours()).size()) / double(QFileInfo(Work().Theirs()).size());
}

// Our file, and what gifsicle -O3 makes of it.
void BM_SizeAgainstGifsicleOfOurs(benchmark::State& state) {
  if (QStandardPaths::findExecutable(QStringLiteral("gifsicle")).isEmpty())
    return state.SkipWithError("gifsicle is needed (scripts/setup installs it)");
  static std::unique_ptr<TVEKCanvas> photo = BuildPhotoProject();
  static std::unique_ptr<TVEKCanvas> sample = [] {
    auto c = std::make_unique<TVEKCanvas>(nullptr);
    TVEKReader reader(c.get());
    if (!reader.LoadFromFile(QStringLiteral(ZB_BENCH_RESOURCES "/../samples/sample.zorbx"), true)) c.reset();
    return c;
  }();
  TVEKCanvas* canvas = state.range(0) == 0 ? Work().Canvas.get() : state.range(0) == 1 ? photo.get() : sample.get();
  if (!canvas) return state.SkipWithError("the shipped sample project did not load");
  const Integer last = Integer(canvas->Frames().size()) - 1;
  const QString ours = Work().Dir.filePath(QStringLiteral("ours-%1.gif").arg(state.range(0)));
  const QString theirs = Work().Dir.filePath(QStringLiteral("ours-%1-O3.gif").arg(state.range(0)));
  bool ok = true;
  for (auto _ : state) {
    TVEKExporter exporter(canvas);
    ok = exporter.SaveToGIF(ours, 0, last, false, 100) && ok;
  }
  QProcess p;
  p.start(QStringLiteral("gifsicle"), {QStringLiteral("--no-warnings"), QStringLiteral("-O3"), ours, QStringLiteral("-o"), theirs});
  ok = p.waitForFinished(600000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 && ok;
  if (!ok) return state.SkipWithError("a step failed");
  state.counters["kB"] = double(QFileInfo(ours).size()) / 1024;
  state.counters["reference_kB"] = double(QFileInfo(theirs).size()) / 1024;
  state.counters["size_ratio"] = double(QFileInfo(ours).size()) / double(QFileInfo(theirs).size());
}

// The rendering alone, the part of our time that gifsicle is spared.
void BM_RenderFramesOnly(benchmark::State& state) {
  for (auto _ : state) {
    for (int f = 0; f < kFrames; ++f) {
      TBitmap b;
      Work().Canvas->FetchFrameBitmap(f, kWidth, kHeight, b);
      benchmark::DoNotOptimize(b.Image().bits());
    }
  }
}

BENCHMARK(BM_SaveToGifVsGifsicle)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();
// 0: the illustration project, 1: the photo project, 2: the shipped sample.
BENCHMARK(BM_SizeAgainstGifsicleOfOurs)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_RenderFramesOnly)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  (void)Work();  // made before any timing
  return zbbench::RunWithRatios(argc, argv);
}
