// page_fps_project OUT.zorbx [COUNT]: writes the project that bench/page_fps.js plays in the browser. Its
// first frame is empty; its second holds COUNT shapes (2,000 unless given) that all animate at once when
// the frame is reached, each with one step as an author sets it in the editor: entries (fade in, move in
// from the left, grow, a drawn outline), moves (move by) and emphasis (turn, scale by, opacity), over four
// seconds with small delays and a few easings.

#include "engine/format/project_writer.h"
#include "engine/model/animation_item.h"
#include "engine/model/canvas.h"
#include "engine/model/frame.h"
#include "engine/model/text_shape.h"
#include "platform/shapes.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

TVEKFrame* AddFrame(TVEKCanvas* canvas, float x) {
  auto* frame = new TVEKFrame(canvas);
  frame->SetBounds(x, 0, 800, 600);
  frame->SetIsFrame(true);
  return frame;
}

void Animate(TVEKObject* o, int index, TAnimationKind kind, float v1, float v2, TInterpolationType ease) {
  auto* item = new TVEKAnimationItem;
  item->Scope = TAnimationScope::FrameIn;
  item->Kind = kind;
  item->Index = index;
  // All in one go: every step starts with the one before it, a little later for some.
  item->StartWithPrev = index > 0;
  item->Delay = float(index % 5) * 0.05f;
  item->Duration = 4;
  item->Value1 = v1;
  item->Value2 = v2;
  item->Interpolation = ease;
  o->AddAnimationItem(item);
}

std::unique_ptr<TVEKCanvas> BuildProject(int count) {
  auto canvas = std::make_unique<TVEKCanvas>(nullptr);
  canvas->SetSize(1700, 600);
  AddFrame(canvas.get(), 0);
  TVEKFrame* frame = AddFrame(canvas.get(), 900);
  // A grid over the frame, with cells as many as the shapes; neighbours overlap a little.
  int columns = 1;
  while (columns * columns * 3 < count * 4) ++columns;
  const int rows = (count + columns - 1) / columns;
  const float cw = 800.0f / float(columns), ch = 600.0f / float(rows);
  constexpr TInterpolationType kEases[] = {TInterpolationType::Linear, TInterpolationType::Quadratic,
                                           TInterpolationType::Sinusoidal, TInterpolationType::Cubic};
  for (int i = 0; i < count; ++i) {
    auto* s = new TVEKShape(canvas.get());
    s->SetParent(frame);
    s->SetBounds(float(i % columns) * cw, float(i / columns) * ch, cw * 1.3f, ch * 1.3f);
    if (i % 2) s->SetShape(new TEllipse()); else s->SetShape(new TRectangle());
    s->SetFillType(TVEKCustomShape::TFillType::Color);
    s->SetFillColor(0xFF000000 | TAlphaColor((i * 2654435761u) & 0xFFFFFF));
    s->Stroke()->SetKind(TBrushKind::Solid);
    s->Stroke()->SetColor(0xFF202020);
    s->Stroke()->SetThickness(1);
    const TInterpolationType ease = kEases[i % 4];
    switch (i % 8) {
      case 0: Animate(s, i, TAnimationKind::FadeIn, 0, 0, ease); break;
      case 1: Animate(s, i, TAnimationKind::MoveLeft, 0, 0, ease); break;
      case 2: Animate(s, i, TAnimationKind::Scale, 0, 0, ease); break;
      case 3: Animate(s, i, TAnimationKind::MoveBy, float(i % 40) - 20, float(i % 30) - 15, ease); break;
      case 4: Animate(s, i, TAnimationKind::Rotate, 0, 0, ease); break;
      case 5: Animate(s, i, TAnimationKind::ScaleBy, 1.5f, 0.5f, ease); break;
      case 6: Animate(s, i, TAnimationKind::Opacity, 0.3f, 0, ease); break;
      default: Animate(s, i, TAnimationKind::Stroke, 0, 0, ease); break;
    }
    s->Changed(s);
  }
  return canvas;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: page_fps_project OUT.zorbx [COUNT]\n");
    return 2;
  }
  const int count = argc > 2 ? std::atoi(argv[2]) : 2000;
  if (count < 1) {
    std::fprintf(stderr, "page_fps_project: COUNT must be a positive number\n");
    return 2;
  }
  std::unique_ptr<TVEKCanvas> canvas = BuildProject(count);
  auto* writer = new TVEKWriter(canvas.get());
  QString why;
  const bool saved = writer->SaveToFile(QString::fromLocal8Bit(argv[1]), &why);
  delete writer;
  if (!saved) {
    std::fprintf(stderr, "page_fps_project: %s\n", qPrintable(why));
    return 1;
  }
  return 0;
}
