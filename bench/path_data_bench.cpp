// Path text reading and writing, flattening and containment on an outline of many curves, and the
// absolute matrix of a deep control.

#include "platform/control.h"
#include "platform/path_data.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

TPathData Outline(int ellipses) {
  TPathData p;
  for (int i = 0; i < ellipses; ++i) {
    p.AddEllipse(TRectF(float(i), float(i), float(i + 200), float(i + 120)));
    p.AddRectangle(TRectF(float(i), 0, float(i + 50), 40), 8, 8);
  }
  return p;
}

void BM_PathTextRead(benchmark::State& state) {
  const QString text = Outline(int(state.range(0))).Data();
  for (auto _ : state) {
    TPathData p;
    p.SetData(text);
    benchmark::DoNotOptimize(p.Count());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * text.size() * 2);
}
BENCHMARK(BM_PathTextRead)->Arg(100)->Arg(1000);

void BM_PathTextWrite(benchmark::State& state) {
  const TPathData p = Outline(int(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(p.Data());
}
BENCHMARK(BM_PathTextWrite)->Arg(100)->Arg(1000);

void BM_Flatten(benchmark::State& state) {
  const TPathData p = Outline(int(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(p.Flattened(0.25f).Count());
}
BENCHMARK(BM_Flatten)->Arg(100);

void BM_Contains(benchmark::State& state) {
  const TPathData p = Outline(int(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(p.Contains(TPointF(60, 60)));
}
BENCHMARK(BM_Contains)->Arg(10)->Arg(100);

void BM_AbsoluteMatrixDepth(benchmark::State& state) {
  TControl root;
  TControl* leaf = &root;
  for (int i = 0; i < state.range(0); ++i) {
    auto* c = new TControl();
    c->SetParent(leaf);
    c->SetBounds(1, 1, 100, 100);
    c->SetRotationAngle(float(i));
    leaf = c;
  }
  for (auto _ : state) benchmark::DoNotOptimize(leaf->LocalToAbsolute(TPointF(5, 5)));
}
BENCHMARK(BM_AbsoluteMatrixDepth)->Arg(4)->Arg(16);

}  // namespace

BENCHMARK_MAIN();
