// Redrawing a canvas of 1,000 (and 10,000) objects in a document view of 1920 x 1080, one full repaint a
// frame, beside painting the same canvas into a picture of that size without the view. Both report
// frames per second (the counter "fps"), and the run ends with the ratio of the two. Besides: a frame in
// which one object moves (what a drag repaints), a frame in which the whole view is out of date, and a
// frame of a pan over a view that shows a fifth of the canvas, also with a shadow under every filled shape.
//
//   build/bench/view_bench

#include "editor/editing/document_view.h"
#include "engine/model/canvas.h"
#include "engine/model/custom_shape.h"
#include "engine/model/frame.h"
#include "engine/model/line.h"
#include "engine/model/spotlight.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/shapes.h"
#include "reference_ratio.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>

#include <map>
#include <memory>
#include <utility>

namespace {

constexpr int kFrames = 5;
constexpr int kWidth = 1920, kHeight = 1080;

// What the shapes have beyond their colour: nothing, a shadow each, or one in 125 a blurring glass that
// shows what lies beneath it (captured again at every paint of it).
enum class TDress { Plain, Shadowed, Glasses };

// Five frames side by side, each with lines and filled shapes, dressed as asked.
void BuildCanvas(TVEKCanvas* canvas, int objects, TDress dress) {
  canvas->SetSize(kFrames * 900, 600);
  for (int f = 0; f < kFrames; ++f) {
    auto* frame = new TVEKFrame(canvas);
    frame->SetParent(canvas);
    frame->SetBounds(float(f * 900), 0, 800, 600);
    frame->SetIsFrame(true);
    for (int i = 0; i < objects / kFrames; ++i) {
      const float x = float((i * 37) % 700), y = float((i * 53) % 500);
      if (i % 3 == 0) {
        auto* line = new TVEKLine(canvas);
        line->SetParent(frame);
        line->SetBounds(x, y, 120, 2);
        line->SetEndCap(TVEKLine::TLineCap::lcArrow);
        line->Stroke()->SetKind(TBrushKind::Solid);
        line->Stroke()->SetThickness(3);
        line->Changed(line);
        continue;
      }
      auto* shape = new TVEKSpotlight(canvas);
      shape->SetParent(frame);
      shape->SetBounds(x, y, 90, 60);
      shape->SetShape(new TRectangle());
      shape->SetFillType(TVEKCustomShape::TFillType::Color);
      shape->SetFillColor(0xFF336699 + TAlphaColor(i));
      if (dress == TDress::Shadowed) shape->SetShadow(true);
      if (dress == TDress::Glasses && i % 125 == 62) shape->SetFillType(TVEKCustomShape::TFillType::EffectBlur);
    }
  }
}

struct TWork {
  std::unique_ptr<TfrmVIEW> View{TfrmVIEW::CreateSize(nullptr, 800, 600, 96, QString())};
  TBitmap Picture{kWidth, kHeight};
  explicit TWork(int objects, TDress dress = TDress::Plain) {
    BuildCanvas(View->CNV, objects, dress);
    View->resize(kWidth, kHeight);
    View->SetBounds(0, 0, kWidth, kHeight);
    View->SetCheckeredBackground(1);
    View->UpdateBackground();
    View->IntoView(nullptr, true, true, true, false);
    View->show();
  }
};

// One view a size and dress, made the first time that size runs.
TWork& Work(int objects = 1000, TDress dress = TDress::Plain) {
  static std::map<std::pair<int, TDress>, TWork*> made;
  TWork*& work = made[{objects, dress}];
  if (!work) work = new TWork(objects, dress);
  return *work;
}

// One full repaint through the host widget's own paint event (the offscreen platform shows no window, so
// the widget renders into a picture of the screen's format).
void RepaintView(int objects = 1000, TDress dress = TDress::Plain) {
  static QImage screen(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
  Work(objects, dress).View->render(&screen);
}

// The canvas painted as the view shows it, into a picture, without the host widget.
void PaintPicture() {
  TWork& w = Work();
  TCanvas& c = w.Picture.Canvas();
  TSceneScope scene(c);
  if (!scene) return;
  c.Clear(0xFFF3F3F3);
  const TRectF area(0, 0, float(kWidth), float(kHeight));
  TControl* root = w.View->Root();
  root->PaintTo(&c, area);
}

void BM_ViewRepaintVsPicture(benchmark::State& state) {
  zbbench::TimeAgainstReference(state, [] {}, [] { RepaintView(); }, PaintPicture);
}

void BM_ViewRepaint(benchmark::State& state) {
  const int objects = int(state.range(0));
  (void)Work(objects);
  for (auto _ : state) RepaintView(objects);
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// One object of the first frame moves back and forth by a pixel, then the view repaints.
void BM_ViewRepaintOneMoved(benchmark::State& state) {
  const int objects = int(state.range(0));
  TControl* frame = Work(objects).View->CNV->Frames().first();
  TControl* moved = frame->Controls(frame->ControlsCount() / 2);
  int step = 0;
  for (auto _ : state) {
    const TPointF p = moved->Position();
    moved->SetPosition(TPointF(p.X + ((step++ % 2) ? -1.0f : 1.0f), p.Y));
    RepaintView(objects);
  }
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// The whole view out of date every frame: the cost of painting everything.
void RepaintAll(benchmark::State& state, TDress dress) {
  const int objects = int(state.range(0));
  TfrmVIEW& view = *Work(objects, dress).View;
  int step = 0;
  for (auto _ : state) {
    view.SetFill((step++ % 2) ? 0xFFFFFFFF : 0xFFFEFEFE);
    RepaintView(objects, dress);
  }
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_ViewRepaintAll(benchmark::State& state) { RepaintAll(state, TDress::Plain); }

// The same with a glass in 125 shapes, each capturing what lies beneath it at every frame.
void BM_ViewRepaintAllGlasses(benchmark::State& state) { RepaintAll(state, TDress::Glasses); }

// One frame of a pan: the view moves by 20 canvas units, left and right in turn, and repaints. Kept out of
// line so that a profiler can count one frame's instructions (callgrind --toggle-collect='*ScrollFrame*').
[[gnu::noinline]] void ScrollFrame(TfrmVIEW& view, int objects, TDress dress, int step) {
  const TPointF c = view.GetCenter();
  view.SetCenter(TPointF(c.X + ((step % 2) ? -20.0f : 20.0f), c.Y), 0);
  RepaintView(objects, dress);
}

// The view at 200 % over the first frame, panned by 20 canvas units a frame: four frames of five lie out
// of sight, and should cost next to nothing.
void BM_ViewScroll(benchmark::State& state) {
  const int objects = int(state.range(0));
  TfrmVIEW& view = *Work(objects).View;
  view.SetCanvas(2, 0, TPointF(400, 300), 0);
  RepaintView(objects);
  int step = 0;
  for (auto _ : state) ScrollFrame(view, objects, TDress::Plain, step++);
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  view.IntoView(nullptr, true, true, true, false);
  RepaintView(objects);
}

// The pan above over a glass in every 125 shapes: an unchanged canvas keeps the glasses' captures.
void BM_ViewScrollGlasses(benchmark::State& state) {
  const int objects = int(state.range(0));
  TfrmVIEW& view = *Work(objects, TDress::Glasses).View;
  view.SetCanvas(2, 0, TPointF(400, 300), 0);
  RepaintView(objects, TDress::Glasses);
  int step = 0;
  for (auto _ : state) ScrollFrame(view, objects, TDress::Glasses, step++);
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  view.IntoView(nullptr, true, true, true, false);
  RepaintView(objects, TDress::Glasses);
}

// The pan above over shapes that each cast a shadow.
void BM_ViewScrollShadowed(benchmark::State& state) {
  const int objects = int(state.range(0));
  TfrmVIEW& view = *Work(objects, TDress::Shadowed).View;
  view.SetCanvas(2, 0, TPointF(400, 300), 0);
  RepaintView(objects, TDress::Shadowed);
  int step = 0;
  for (auto _ : state) ScrollFrame(view, objects, TDress::Shadowed, step++);
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  view.IntoView(nullptr, true, true, true, false);
  RepaintView(objects, TDress::Shadowed);
}

void BM_PictureWithoutView(benchmark::State& state) {
  for (auto _ : state) PaintPicture();
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_ViewRepaint)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_ViewRepaintOneMoved)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ViewRepaintAll)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ViewRepaintAllGlasses)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ViewScroll)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ViewScrollGlasses)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ViewScrollShadowed)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PictureWithoutView)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_ViewRepaintVsPicture)->Unit(benchmark::kMillisecond)->Iterations(30)->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  (void)Work();  // made before any timing
  return zbbench::RunWithRatios(argc, argv);
}
