// Blur and drop shadow on a full-HD screenshot-sized picture.

#include "platform/bitmap.h"
#include "platform/filters.h"
#include "platform/shadow_effect.h"

#include <benchmark/benchmark.h>

namespace {

void FillPicture(TBitmap& b) {
  b.SetSize(1920, 1080);
  b.Clear(TAlphaColors::Null);
  for (int y = 100; y < 980; ++y)
    for (int x = 100; x < 1820; ++x) b.SetPixel(x, y, MakeColor(Byte(x), Byte(y), Byte(x ^ y)));
}

void BM_GaussianBlur(benchmark::State& state) {
  TBitmap b;
  FillPicture(b);
  const float sigma = float(state.range(0)) / 10;
  Filters::GaussianBlur(b.Image(), sigma);  // warm-up: the first run also pays for fresh scratch pages
  for (auto _ : state) {
    Filters::GaussianBlur(b.Image(), sigma);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 1920 * 1080);
}
// Sigma 1.5 takes the exact kernel, the others the three box passes.
BENCHMARK(BM_GaussianBlur)->Arg(15)->Arg(30)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond);

void BM_ShadowEffect(benchmark::State& state) {
  TBitmap b;
  TShadowEffect shadow;
  shadow.SetSoftness(float(state.range(0)) / 100);
  for (auto _ : state) {
    state.PauseTiming();
    FillPicture(b);
    state.ResumeTiming();
    shadow.ProcessEffect(nullptr, b, 1);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 1920 * 1080);
}
BENCHMARK(BM_ShadowEffect)->Arg(30)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_Pixelate(benchmark::State& state) {
  TBitmap b;
  FillPicture(b);
  for (auto _ : state) {
    Filters::Pixelate(b.Image(), 96);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Pixelate)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
