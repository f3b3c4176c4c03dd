#pragma once

// The small document the share tests write: two frames side by side (so the canvas is wider than the
// first frame), a box in each, and four step callouts numbered "10", "2", "B" and "1" in tree order, the
// first two with one fill colour, their descriptions holding "{", "\", "ü" and "<&>" (two from a text
// inside the callout, two from the link title, one of them inside a group).

#include "engine/model/callout.h"
#include "engine/model/canvas.h"
#include "engine/model/frame.h"
#include "engine/model/group.h"
#include "engine/model/text_shape.h"
#include "platform/shapes.h"
#include "tools/sample_callouts.h"

namespace sharefixture {

inline constexpr TAlphaColor kRed = 0xFFD03030;
inline constexpr TAlphaColor kBlue = 0xFF1E83FF;
inline constexpr TAlphaColor kGreen = 0xFF2E7D32;
inline constexpr int kFrameWidth = 400;
inline constexpr int kFrameHeight = 300;

inline TVEKFrame* Frame(TVEKCanvas& c, const char* name, float x) {
  auto* f = new TVEKFrame(&c);
  f->SetParent(&c);
  f->SetName(QString::fromLatin1(name));
  f->SetBounds(x, 0, kFrameWidth, kFrameHeight);
  f->SetIsFrame(true);
  return f;
}

inline TVEKStepCallout* Step(TVEKCanvas& c, TFmxObject* parent, float x, Integer value, TAlphaColor fill) {
  using S = TVEKStepCallout::TStepType;
  return sample::AddStep(&c, parent, x, 40, S::StepCircle, value, fill);
}

inline void Describe(TVEKCanvas& c, TVEKStepCallout* step, const QString& html) {
  auto* text = new TVEKText(&c);
  text->SetParent(step);
  text->SetBounds(0, 50, 360, 40);
  text->SetHTML(html);
}

// Fills an empty canvas (the document's first frame stays where it is when the canvas has one).
inline void Build(TVEKCanvas& c) {
  c.SetSize(900, kFrameHeight);
  TVEKFrame* one = Frame(c, "Slide1", 0);
  TVEKFrame* two = Frame(c, "Slide2", 500);
  for (TVEKFrame* f : {one, two}) {
    auto* box = new TVEKShape(&c);
    box->SetParent(f);
    box->SetBounds(20, 150, 200, 100);
    box->SetShape(new TRectangle());
    box->SetFillColor(0xFFFFE082);
    box->SetFillType(TVEKCustomShape::TFillType::Color);
  }
  TVEKStepCallout* ten = Step(c, one, 40, 10, kRed);
  Describe(c, ten, QStringLiteral("<body><p>Open the {menu}</p></body>"));
  Step(c, one, 140, 2, kRed)->SetHrefTitle(QStringLiteral("Pick C:\\Pictures"));
  auto* group = new TVEKGroup(&c);
  group->SetParent(two);
  group->SetBounds(0, 0, 300, 200);
  TVEKStepCallout* b = Step(c, group, 40, 2, kBlue);
  b->SetNumberingType(TVEKStepCallout::TStepNumbering::StepUpperAlpha);
  Describe(c, b, QStringLiteral("<body><p>Gr\u00fc\u00dfe f\u00fcr alle</p></body>"));
  group->UpdateSize();
  Step(c, two, 240, 1, kGreen)->SetHrefTitle(QStringLiteral("Done <&> saved"));
}

}  // namespace sharefixture
