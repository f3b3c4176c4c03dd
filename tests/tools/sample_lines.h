#pragma once

// Lines, a spotlight and markers for the sample render: a row for the straight line and each bent style,
// with every cap in every size, then a spotlight over coloured bands and markers over grey text bars.

#include "engine/model/canvas.h"
#include "engine/model/custom_shape.h"
#include "engine/model/line.h"
#include "engine/model/spotlight.h"
#include "engine/model/text_shape.h"
#include "platform/shapes.h"

namespace sample {

inline TVEKLine* AddLine(TVEKCanvas* canvas, TFmxObject* parent, float x, float y, float w, float offset,
                         TVEKLine::TLineStyle style, TVEKLine::TLineCap start, TVEKLine::TLineCap end,
                         TVEKLine::TLineCapSize size, TAlphaColor color) {
  auto* l = new TVEKLine(canvas);
  l->SetParent(parent);
  l->SetPosition(TPointF(x, y));
  l->SetWidth(w);
  l->Stroke()->SetColor(color);
  l->Stroke()->SetThickness(3);
  l->SetMiddleOffset(offset);
  l->SetLineStyle(style);
  l->SetStartCap(start);
  l->SetEndCap(end);
  l->SetStartCapSize(size);
  l->SetEndCapSize(size);
  l->Changed(l);
  return l;
}

inline TVEKShape* AddBar(TVEKCanvas* canvas, TFmxObject* parent, float x, float y, float w, float h, TAlphaColor c) {
  auto* s = new TVEKShape(canvas);
  s->SetParent(parent);
  s->SetBounds(x, y, w, h);
  s->SetShape(new TRectangle());
  s->SetFillColor(c);
  s->SetFillType(TVEKCustomShape::TFillType::Color);
  return s;
}

// About 760 x 600 units from (x, y).
inline void AddLineSamples(TVEKCanvas* canvas, TFmxObject* parent, float x, float y) {
  using S = TVEKLine::TLineStyle;
  using C = TVEKLine::TLineCap;
  using Z = TVEKLine::TLineCapSize;
  struct Row {
    S style;
    float offset;
  };
  // The first row is straight (offset 0); the offsets alternate so that both bend directions show.
  const Row rows[] = {{S::lsCurved, 0},  {S::lsCurved, -30},    {S::lsBent, 25},
                      {S::lsSmoothCurved, -25}, {S::lsSCurved, 12}, {S::lsZigzag, 14}};
  const C starts[] = {C::lcNone, C::lcCircle, C::lcDiamond};
  const C ends[] = {C::lcArrow, C::lcSquare, C::lcArrow};
  const Z sizes[] = {Z::lcsSmall, Z::lcsDefault, Z::lcsLarge, Z::lcsExtraLarge};
  const TAlphaColor colors[] = {0xFF202020, 0xFFD03030, 0xFF3050D0};
  for (int r = 0; r < 6; ++r)
    for (int c = 0; c < 3; ++c)
      AddLine(canvas, parent, x + 30 + c * 250.0f, y + 40 + r * 72.0f, 200, rows[r].offset, rows[r].style, starts[c],
              ends[c], sizes[(r + c) % 4], colors[c]);
  // A half circle and a turned arrow.
  AddLine(canvas, parent, x + 30, y + 520, 120, -60, S::lsCurved, C::lcArrow, C::lcArrow, Z::lcsSmall, 0xFF30A040);
  TVEKLine* turned =
      AddLine(canvas, parent, x + 170, y + 500, 140, 0, S::lsCurved, C::lcCircle, C::lcArrow, Z::lcsDefault, 0xFF30A040);
  turned->SetRotationAngle(-30);

  // The spotlight darkens its rectangle but for the hole, through which the bands show.
  const TAlphaColor bands[] = {0xFFD03030, 0xFF30A040, 0xFF3050D0, 0xFFE8A317};
  for (int i = 0; i < 8; ++i) AddBar(canvas, parent, x + 330 + i * 25.0f, y + 460, 25, 130, bands[i % 4]);
  auto* spot = new TVEKSpotlight(canvas);
  spot->SetParent(parent);
  spot->SetBounds(x + 330, y + 460, 200, 130);
  spot->SetShape(new TEllipse());
  spot->SetFillColor(0xB0000000);
  spot->SetFillType(TVEKCustomShape::TFillType::Color);
  spot->Stroke()->SetKind(TBrushKind::Solid);
  spot->Stroke()->SetColor(0xFFFFFFFF);
  spot->Stroke()->SetThickness(2);
  spot->SetSpotlightCenter(TPointF(120, 60));
  spot->SetSpotlightSize(TPointF(50, 40));

  // Markers: a highlighter across a text bar and a red ring around another.
  for (int i = 0; i < 4; ++i) AddBar(canvas, parent, x + 560, y + 470 + i * 30.0f, 180 - i * 25.0f, 10, 0xFF909090);
  auto* highlighter = new TVEKMarkerLine(canvas);
  highlighter->SetParent(parent);
  highlighter->SetBounds(x + 555, y + 495, 150, 20);
  auto* stroke = new TPath();
  stroke->Data().SetData(QStringLiteral("M0,10 C40,4 100,14 150,8"));
  highlighter->SetShape(stroke);
  highlighter->Stroke()->SetKind(TBrushKind::Solid);
  highlighter->Stroke()->SetColor(0xFFFFE000);
  highlighter->Stroke()->SetThickness(16);
  highlighter->Changed(highlighter);
  auto* ring = new TVEKMarker(canvas);
  ring->SetParent(parent);
  ring->SetBounds(x + 550, y + 548, 140, 34);
  ring->SetShape(new TEllipse());
  ring->Stroke()->SetKind(TBrushKind::Solid);
  ring->Stroke()->SetColor(0xFFD03030);
  ring->Stroke()->SetThickness(3);
  ring->Changed(ring);
}

}  // namespace sample
