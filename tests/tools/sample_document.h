#pragma once

// The sample document: every object class the engine draws so far, in frames and groups, with links,
// animation steps, a hidden object and a selected parent. The sample renderer draws it; the tests
// that must hold for every object class (renders leave the canvas as they found it) run over it. A new
// object class adds itself here.

#include "engine/model/animation_item.h"
#include "engine/model/canvas.h"
#include "engine/model/frame.h"
#include "engine/model/link.h"
#include "sample_callouts.h"
#include "sample_lines.h"
#include "sample_media.h"
#include "sample_shapes.h"
#include "sample_text.h"

namespace sample {

inline TVEKAnimationItem* Animate(TVEKObject* o, TAnimationScope scope, TAnimationKind kind, int index,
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

inline TVEKFrame* AddFrame(TVEKCanvas* canvas) {
  auto* frame = new TVEKFrame(canvas);
  frame->SetSize(400, 250);
  frame->SetIsFrame(true);
  return frame;
}

template <typename T>
inline T* Add(TVEKCanvas* canvas, TFmxObject* parent, float x, float y, float w, float h) {
  auto* o = new T(canvas);
  o->SetParent(parent);
  o->SetBounds(x, y, w, h);
  return o;
}

template <typename T = TVEKObject>
inline T* Child(TControl* parent, int index) {
  return dynamic_cast<T*>(parent->Controls(index));
}

// A tutorial in four frames of one size, one for each family of objects: shapes (with links and entry and
// exit steps), lines (with a group), text and tables (with a hidden object and a hover), media and
// callouts. Every object lies in a frame, so each frame shows its part of the drawing; the frames have the
// proportions of the canvas, so that pictures of whole frames show no neighbour.
inline void BuildSampleDocument(TVEKCanvas* canvas) {
  const auto frame = [canvas](const char* title) {
    TVEKFrame* f = AddFrame(canvas);
    f->SetSize(900, 660);
    f->SetFrameTitle(QString::fromUtf8(title));
    return f;
  };
  TVEKFrame* shapes = frame("Shapes and fills");
  TVEKFrame* lines = frame("Lines and markers");
  TVEKFrame* text = frame("Text and tables");
  TVEKFrame* media = frame("Pictures, media and callouts");

  // The outline circle fades in, the star grows with it, the sweep comes in from the right; the picture
  // fades out when the frame is left. The green square leads to the text, the radial circle is a round link.
  AddShapeSamples(canvas, shapes, 100, 200);
  Animate(Child(shapes, 0), TAnimationScope::FrameIn, TAnimationKind::FadeIn, 0);
  Animate(Child(shapes, 2), TAnimationScope::FrameIn, TAnimationKind::Scale, 1, true);
  Animate(Child(shapes, 3), TAnimationScope::FrameIn, TAnimationKind::MoveLeft, 2);
  Animate(Child(shapes, 5), TAnimationScope::FrameOut, TAnimationKind::FadeOut, 0);
  auto* button = Add<TVEKLink>(canvas, shapes, 220, 200, 100, 100);
  button->SetHref(QStringLiteral("#") + text->Name());
  auto* round = Add<TVEKLink>(canvas, shapes, 580, 200, 100, 100);
  round->SetLinkShape(TVEKLink::TLinkShape::lsEllipse);

  // The straight row of lines is one group that comes in from the right.
  AddLineSamples(canvas, lines, 70, 20);
  QList<TVEKObject*> row{Child(lines, 0), Child(lines, 1), Child(lines, 2)};
  canvas->GroupObjects(row);
  Animate(row[0], TAnimationScope::FrameIn, TAnimationKind::MoveLeft, 0);
  row[0]->SetSelectedParent(true);

  // The shape with its text at the bottom appears with the frame; the ellipse answers the pointer.
  AddTextSamples(canvas, text, 70, 40);
  auto* hidden = Child(text, 2);
  hidden->SetDisplay(false);
  Animate(hidden, TAnimationScope::FrameIn, TAnimationKind::Show, 0);
  Animate(Child(text, 1), TAnimationScope::Hover, TAnimationKind::Opacity, 0);
  AddTableSamples(canvas, text, 70, 500);

  AddMediaSamples(canvas, media, 20, 20);
  AddCalloutSamples(canvas, media, 20, 380);

  for (TVEKFrame* f : {shapes, lines, text}) f->ReorderFrameAnimations();
  canvas->DoFrameAlign(TVEKFrameAlign::fmGrid);
  // The content starts at the origin, with a margin around it.
  const TRectF content = canvas->DoAutosize(true);
  constexpr float margin = 20;
  for (int i = 0; i < canvas->ControlsCount(); ++i) {
    TControl* c = canvas->Controls(i);
    c->SetPosition(c->Position().X + margin, c->Position().Y + margin);
  }
  canvas->SetSize(content.Width() + 2 * margin, content.Height() + 2 * margin);
}

}  // namespace sample
