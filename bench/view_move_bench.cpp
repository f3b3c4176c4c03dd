// Moving a selection of 100 objects by mouse, with Shift held so that it snaps to the other objects and
// the frame edges, on a canvas of 1,000 objects in a document view of 1920 x 1080: each frame is
// one move event through the view's widget and one full repaint. Reports frames per second ("fps").
//
//   build/bench/view_move_bench

#include "editor/editing/document_view.h"
#include "editor/editing/selection.h"
#include "engine/model/canvas.h"
#include "engine/model/custom_shape.h"
#include "engine/model/frame.h"
#include "engine/model/text_shape.h"
#include "platform/shapes.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>

#include <memory>

namespace {

constexpr int kObjects = 1000;
constexpr int kSelected = 100;
constexpr int kWidth = 1920, kHeight = 1080;

struct TWork {
  std::unique_ptr<TfrmVIEW> View{TfrmVIEW::CreateSize(nullptr, 1600, 1000, 96, QString())};
  QImage Screen{kWidth, kHeight, QImage::Format_ARGB32_Premultiplied};
  QPointF Press;
  int Step = 0;

  TWork() {
    TVEKCanvas* canvas = View->CNV;
    canvas->SetSnapOptions(3);
    auto* frame = new TVEKFrame(canvas);
    frame->SetParent(canvas);
    frame->SetBounds(0, 0, 1600, 1000);
    frame->SetIsFrame(true);
    QList<TVEKObject*> chosen;
    for (int i = 0; i < kObjects; ++i) {
      auto* shape = new TVEKShape(canvas);
      shape->SetParent(frame);
      shape->SetBounds(float((i * 37) % 1500), float((i * 53) % 940), 60, 40);
      shape->SetShape(new TRectangle());
      shape->SetFillType(TVEKCustomShape::TFillType::Color);
      shape->SetFillColor(0xFF336699 + TAlphaColor(i));
      if (i % (kObjects / kSelected) == 0) chosen.append(shape);
    }
    View->resize(kWidth, kHeight);
    View->SetBounds(0, 0, kWidth, kHeight);
    View->SetFrameIndex(0);
    View->IntoView(frame, true, true, true, false);
    View->show();
    // The selected ones on top, so that the press lands on one of them.
    for (TVEKObject* o : chosen) o->BringToFront();
    for (TVEKObject* o : chosen) View->Selector->AddOrRemoveObject(o, false);
    // The press on a selected object starts the move and gathers the snap points.
    const TPointF at = chosen.first()->LocalToAbsolute(TPointF(30, 20));
    Press = QPointF(at.X, at.Y);
    Send(QEvent::MouseButtonPress, Press, Qt::LeftButton, Qt::NoModifier);
    if (!View->Selector->MovingSelection()) qFatal("the press did not start a move");
  }

  void Send(QEvent::Type type, const QPointF& p, Qt::MouseButton button, Qt::KeyboardModifiers m) {
    QMouseEvent event(type, p, View->mapToGlobal(p), button, Qt::LeftButton, m);
    QApplication::sendEvent(View.get(), &event);
  }

  // One frame: a move with Shift, back and forth over 40 pixels, then a repaint of the whole view.
  void Frame() {
    const int k = Step++ % 80;
    const double dx = k < 40 ? k : 80 - k;
    Send(QEvent::MouseMove, Press + QPointF(dx, dx / 2), Qt::NoButton, Qt::ShiftModifier);
    View->render(&Screen);
  }
};

TWork& Work() {
  static TWork* work = new TWork;
  return *work;
}

void BM_MoveSelectionWithSnapping(benchmark::State& state) {
  for (auto _ : state) Work().Frame();
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_MoveSelectionWithSnapping)->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  (void)Work();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
