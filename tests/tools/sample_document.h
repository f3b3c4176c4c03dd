#pragma once

// The sample document: every object class the engine draws so far, in frames, groups and on the canvas,
// with animation steps, a hidden object and a selected parent. The sample renderer draws it; the tests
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

// Frames and links, a group of links, entry and exit steps, a hidden object and a selected parent.
inline void BuildSampleDocument(TVEKCanvas* canvas) {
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
  AddLineSamples(canvas, drawing, 20, 0);

  intro->ReorderFrameAnimations();
  canvas->DoFrameAlign(TVEKFrameAlign::fmGrid);
  const TRectF frames = canvas->DoAutosize(false);
  AddShapeSamples(canvas, canvas, frames.Left, frames.Bottom + 40);
  AddTextSamples(canvas, canvas, frames.Left, frames.Bottom + 340);
  AddMediaSamples(canvas, canvas, frames.Left, frames.Bottom + 800);
  AddCalloutSamples(canvas, canvas, frames.Left, frames.Bottom + 1300);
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
