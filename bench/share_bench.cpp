// Sharing a 4000 x 3000 picture as RTF beside encoding the same frame as PNG alone: the RTF is the PNG
// written as hexadecimal digits with a few lines around it, so the ratio says what the document costs on
// top of the encoding. The run ends with the ratio.
//
//   build/bench/share_bench

#include "editor/shell/share_output.h"
#include "engine/format/project_writer.h"
#include "engine/model/canvas.h"
#include "engine/model/frame.h"
#include "engine/model/image.h"
#include "platform/bitmap.h"
#include "platform/stream.h"
#include "reference_ratio.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>

#include <cstdio>
#include <memory>
#include <random>

namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

// A screenshot-like picture that does not compress to nothing: bands of colour with grain.
QByteArray PicturePng() {
  QImage image(kWidth, kHeight, QImage::Format_ARGB32);
  std::mt19937 random(7);
  for (int y = 0; y < kHeight; ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < kWidth; ++x) {
      const int grain = int(random() & 7);
      row[x] = qRgb((x / 16) & 0xFF, (y / 12) & 0xFF, ((x + y) / 20 + grain) & 0xFF);
    }
  }
  QByteArray png;
  TBitmapCodecManager::EncodeImage(image, QStringLiteral("png"), png);
  return png;
}

TVEKCanvas& Canvas() {
  static TVEKCanvas* canvas = [] {
    auto* c = new TVEKCanvas(nullptr);
    c->SetSize(kWidth, kHeight);
    auto* frame = new TVEKFrame(c);
    frame->SetParent(c);
    frame->SetBounds(0, 0, kWidth, kHeight);
    frame->SetIsFrame(true);
    auto* image = new TVEKImage(c);
    image->SetParent(frame);
    TMemoryStream png(PicturePng());
    image->LoadFromStream(png, QStringLiteral("shot.png"));
    image->SetBounds(0, 0, kWidth, kHeight);
    return c;
  }();
  return *canvas;
}

void BM_ShareRtfVsPng(benchmark::State& state) {
  TVEKCanvas& canvas = Canvas();
  size_t rtfBytes = 0, pngBytes = 0;
  zbbench::TimeAgainstReference(
      state, [] {},
      [&] { rtfBytes = size_t(BuildShareRtf(&canvas, true).size()); },
      [&] {
        TMemoryStream png;
        TVEKWriter writer(&canvas);
        if (!writer.SaveToBitmap(png, QStringLiteral("picture.png"), 0)) state.SkipWithError("no PNG");
        pngBytes = size_t(png.Size());
      });
  state.counters["png_mb"] = double(pngBytes) / 1e6;
  state.counters["rtf_mb"] = double(rtfBytes) / 1e6;
}
BENCHMARK(BM_ShareRtfVsPng)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  return zbbench::RunWithRatios(argc, argv);
}
