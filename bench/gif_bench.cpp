// The animated GIF of a 20-frame 1280 x 720 project, beside gifsicle -O3 merging the same frames (rendered
// and written once as single-frame GIFs) into one looping GIF. The run ends with the time ratio, both sizes
// and size_ratio, ours over gifsicle's (at most 1 is the aim).
//
//   build/bench/gif_bench
//
// Ours renders every frame, reduces it to its palette and writes what changed; gifsicle only optimizes
// frames that are already indexed, so the time ratio says what rendering and palette reduction cost on top.

#include "engine/export/exporter.h"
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
BENCHMARK(BM_RenderFramesOnly)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  (void)Work();  // made before any timing
  return zbbench::RunWithRatios(argc, argv);
}
