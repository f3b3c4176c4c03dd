// sample_render OUT.png: builds a sample document with every object class the engine draws so far and
// writes what the editor's live view shows (editor marks included) to a PNG, for looking at.

#include "engine/model/animation_item.h"
#include "engine/model/canvas.h"
#include "engine/model/object_classes.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/exception.h"
#include "sample_lines.h"
#include "sample_shapes.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

TVEKAnimationItem* Animate(TVEKObject* o, TAnimationScope scope, TAnimationKind kind, int index,
                           bool withPrev = false) {
  auto* item = new TVEKAnimationItem;
  item->Scope = scope;
  item->Kind = kind;
  item->Index = index;
  item->StartWithPrev = withPrev;
  item->Duration = 0.5f;
  o->AddAnimationItem(item);
  return item;
}

TVEKFrame* AddFrame(TVEKCanvas* canvas) {
  auto* frame = new TVEKFrame(canvas);
  frame->SetSize(400, 250);
  frame->SetIsFrame(true);
  return frame;
}

template <typename T>
T* Add(TVEKCanvas* canvas, TFmxObject* parent, float x, float y, float w, float h) {
  auto* o = new T(canvas);
  o->SetParent(parent);
  o->SetBounds(x, y, w, h);
  return o;
}

// Frames and links, a group of links, entry and exit steps, a hidden object and a selected parent.
void BuildSample(TVEKCanvas* canvas) {
  TVEKFrame* intro = AddFrame(canvas);
  TVEKFrame* details = AddFrame(canvas);
  TVEKFrame* summary = AddFrame(canvas);
  TVEKFrame* end = AddFrame(canvas);
  end->SetEnabled(false);

  auto* button = Add<TVEKLink>(canvas, intro, 30, 40, 160, 60);
  button->SetHref(QStringLiteral("#") + details->Name());
  Animate(button, TAnimationScope::FrameIn, TAnimationKind::FadeIn, 0);
  auto* round = Add<TVEKLink>(canvas, intro, 230, 40, 120, 120);
  round->SetLinkShape(TVEKLink::TLinkShape::lsEllipse);
  Animate(round, TAnimationScope::FrameIn, TAnimationKind::Scale, 1, true);
  auto* leaving = Add<TVEKLink>(canvas, intro, 30, 150, 160, 60);
  Animate(leaving, TAnimationScope::FrameOut, TAnimationKind::FadeOut, 0);

  auto* a = Add<TVEKLink>(canvas, details, 40, 60, 120, 50);
  auto* b = Add<TVEKLink>(canvas, details, 190, 120, 140, 70);
  b->SetRotationAngle(12);
  QList<TVEKObject*> members{a, b};
  canvas->GroupObjects(members);
  Animate(members[0], TAnimationScope::FrameIn, TAnimationKind::MoveLeft, 0);
  members[0]->SetSelectedParent(true);

  auto* hidden = Add<TVEKLink>(canvas, summary, 120, 50, 160, 150);
  hidden->SetDisplay(false);
  Animate(hidden, TAnimationScope::FrameIn, TAnimationKind::Show, 0);
  Animate(hidden, TAnimationScope::Hover, TAnimationKind::Opacity, 0);

  TVEKFrame* drawing = AddFrame(canvas);
  drawing->SetSize(800, 620);
  sample::AddLineSamples(canvas, drawing, 20, 0);

  intro->ReorderFrameAnimations();
  canvas->DoFrameAlign(TVEKFrameAlign::fmGrid);
  const TRectF frames = canvas->DoAutosize(false);
  sample::AddShapeSamples(canvas, canvas, frames.Left, frames.Bottom + 40);
  // The content starts at the origin, with a margin around it.
  const TRectF content = canvas->DoAutosize(true);
  constexpr float margin = 20;
  for (int i = 0; i < canvas->ControlsCount(); ++i) {
    TControl* c = canvas->Controls(i);
    c->SetPosition(c->Position().X + margin, c->Position().Y + margin);
  }
  canvas->SetSize(content.Width() + 2 * margin, content.Height() + 2 * margin);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: sample_render OUT.png\n");
    return 2;
  }
  if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
      qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QString out = QString::fromLocal8Bit(argv[1]);
  try {
    auto canvas = std::make_unique<TVEKCanvas>(nullptr);
    BuildSample(canvas.get());
    TBitmap bitmap(int(canvas->Width()), int(canvas->Height()));
    TCanvas& c = bitmap.Canvas();
    if (!c.BeginScene()) throw Exception(QStringLiteral("Cannot paint the sample."));
    c.Clear(0xFFF4F4F4);
    canvas->SetTempCanvas(&c);
    canvas->PaintInternal();
    canvas->SetTempCanvas(nullptr);
    c.EndScene();
    bitmap.SaveToFile(out);
  } catch (const Exception& e) {
    std::fprintf(stderr, "sample_render: %s\n", qPrintable(e.Message()));
    return 1;
  }
  std::printf("%s\n", qPrintable(out));
  return 0;
}
