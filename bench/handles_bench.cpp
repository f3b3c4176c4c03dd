// Dragging a corner handle of a 100-object selection on a canvas of 1,000 objects in a 1920 x 1080 view:
// each frame is one track event on the handle and one repaint of the view, so the rate is the frames
// per second a user would see.
#include "editor/editing/selection_point.h"

#include "engine/model/canvas.h"
#include "engine/model/text_shape.h"
#include "platform/bitmap.h"
#include "platform/layout.h"
#include "platform/shapes.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <memory>

namespace {

void BM_DragCornerHandle(benchmark::State& state) {
  TLayout view;
  view.SetSize(1920, 1080);
  auto canvas = std::make_unique<TVEKCanvas>(nullptr);
  canvas->SetSize(1920, 1080);
  canvas->SetParent(&view);
  auto selection = std::make_unique<TVEKSelection>(nullptr, canvas.get());
  selection->SetParent(&view);
  QList<TVEKObject*> picked;
  for (int i = 0; i < 1000; ++i) {
    auto* s = new TVEKShape(canvas.get());
    const float x = float(40 + (i % 40) * 45), y = float(40 + (i / 40) * 40);
    s->SetBounds(x, y, 36, 30);
    s->SetShape(new TRectangle());
    s->SetFillType(TVEKCustomShape::TFillType::Color);
    s->SetFillColor(0xFFD0E0F0);
    if (i % 10 == 0) picked.append(s);
  }
  selection->BeginUpdate();
  for (TVEKObject* o : picked) selection->AddOrRemoveObject(o, false);
  selection->EndUpdate();
  TSelectionPoint* corner = selection->FindHandle(TVEKSelection::THandlePos::hpBottomRight);
  if (!corner) {
    state.SkipWithError("no corner handle");
    return;
  }
  TBitmap frame(1920, 1080);
  corner->MouseDown(TMouseButton::mbLeft, TShiftState::ssLeft, 0, 0);
  int step = 0;
  for (auto _ : state) {
    // Back and forth over 40 units, so that the selection neither grows nor shrinks without bound.
    const float d = float((step++ % 40) < 20 ? 1 : -1);
    corner->MouseMove(TShiftState::ssLeft, d, d);
    frame.Clear(0xFFFFFFFF);
    view.PaintTo(&frame.Canvas(), TRectF(0, 0, 1920, 1080));
  }
  corner->MouseUp(TMouseButton::mbLeft, TShiftState(), 0, 0);
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  selection.reset();
  canvas->SetParent(nullptr);
}

BENCHMARK(BM_DragCornerHandle)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
