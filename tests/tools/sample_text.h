/*
 * Builds filled shapes, text boxes and curved texts in three rows, at y, y + 150 and y + 300.
 * AddText does the steps that shapes and boxes share, ending with the HTML, and the caller then
 * sets geometry, fill and stroke. The curved texts are built directly instead, with the path from
 * Curve set before their HTML.
 */
#pragma once

// Text in shapes, text boxes and curved text, for the sample render: a row of filled shapes with their
// text in the middle, a row of text boxes (formatted, a list that sizes itself, plain text), and two
// curved texts.

#include "engine/model/canvas.h"
#include "engine/model/curved_text.h"
#include "engine/model/text_shape.h"
#include "platform/shapes.h"

namespace sample {

// Passing an empty html creates the object without text, for callers that must change a setting
// before the real text goes in.
template <typename T>
inline T* AddText(TVEKCanvas* canvas, TFmxObject* parent, float x, float y, float w, float h, const QString& html) {
  auto* t = new T(canvas);
  t->SetParent(parent);
  t->SetBounds(x, y, w, h);
  t->SetHTML(html);
  return t;
}

// The data uses SVG path syntax. Each call makes a new path, which the callers hand to SetShape.
inline TPath* Curve(const QString& data) {
  auto* p = new TPath();
  p->Data().SetData(data);
  return p;
}

// About 820 x 420 units from (x, y).
inline void AddTextSamples(TVEKCanvas* canvas, TFmxObject* parent, float x, float y) {
  using F = TVEKCustomShape::TFillType;
  auto* rounded = AddText<TVEKShape>(canvas, parent, x, y, 240, 120,
                                     QStringLiteral("<body><h2 style=\"text-align:center;font-size:30px;color:#FFFFFF\">Shape "
                                                    "with text</h2></body>"));
  auto* r = new TRectangle();
  r->SetXRadius(18);
  r->SetYRadius(18);
  rounded->SetShape(r);
  rounded->SetFillColor(0xFF1E83FF);
  rounded->SetFillType(F::Color);

  auto* ellipse = AddText<TVEKShape>(
      canvas, parent, x + 270, y, 220, 120,
      QStringLiteral("<body><p style=\"text-align:center;font-size:22px\">An ellipse<br><i>two lines</i></p></body>"));
  ellipse->SetShape(new TEllipse());
  ellipse->SetFillColor(0xFFE8A317);
  ellipse->SetFillType(F::Color);
  ellipse->Stroke()->SetKind(TBrushKind::Solid);
  ellipse->Stroke()->SetColor(0xFF202020);
  ellipse->Stroke()->SetThickness(3);

  auto* bottom = AddText<TVEKShape>(
      canvas, parent, x + 520, y, 200, 120,
      QStringLiteral("<body><p style=\"text-align:right;font-size:18px;color:#7A1010\">at the bottom, right</p>"
                     "</body>"));
  bottom->SetShape(new TRectangle());
  bottom->SetFillColor(0xFFF6D7D7);
  bottom->SetFillType(F::Color);
  // This moves the text vertically only; its right alignment comes from the paragraph's style.
  bottom->SetVAlign(TVEKTextShape::TVerticalAlign::vaBottom);

  const float row2 = y + 150;
  auto* formatted = AddText<TVEKText>(
      canvas, parent, x, row2, 260, 120,
      QStringLiteral("<body><p style=\"font-size:20px\">A text box with <b>bold</b>, <i>italic</i>, <u>underlined</u> "
                     "and <span style=\"color:#D03030\">red</span> words and a <a href=\"#\">link</a>.</p></body>"));
  formatted->Stroke()->SetKind(TBrushKind::Solid);
  formatted->Stroke()->SetColor(0xFF909090);
  formatted->Stroke()->SetThickness(1);

  auto* list = AddText<TVEKText>(canvas, parent, x + 290, row2, 220, 40, QString());
  // Sizing is on before the text is set. The height of 40 is only a start: one 20px line and three
  // 18px lines need at least 74.
  list->SetAutoSize(true);
  list->SetHTML(QStringLiteral("<body><p style=\"font-size:20px\">Sizes itself:</p><ul style=\"font-size:18px\">"
                               "<li>first</li><li>second</li><li>third</li></ul></body>"));
  list->Stroke()->SetKind(TBrushKind::Solid);
  list->Stroke()->SetColor(0xFF30A040);
  list->Stroke()->SetThickness(2);

  auto* plain = AddText<TVEKText>(canvas, parent, x + 540, row2, 220, 80, QString());
  // The text holds a tag-like word and a bare ampersand, which HTML would interpret; with HTML off
  // they should appear as typed.
  plain->SetIsHTML(false);
  plain->SetPlainText(QStringLiteral("Plain <text> & more"));
  TVEKTextFormat f;
  // Clearing first means that only the size, colour and bold set below carry a chosen value.
  ClearTextFormat(f);
  f.FontSize = 22;
  // The unsigned literal keeps the colour positive when widened, as 4281356496; through a signed
  // 32-bit value it would turn negative.
  f.Color = Int64(0xFF3050D0u);
  f.bold = 1;
  plain->SetTextFormat(f);

  const float row3 = y + 300;
  auto* arch = new TVEKCurvedText(canvas);
  arch->SetParent(parent);
  arch->SetBounds(x + 20, row3 + 20, 320, 90);
  // Both ends lie at y 100 and the curve peaks at (160, 25), so the centred text sits around the
  // top of the arch.
  arch->SetShape(Curve(QStringLiteral("M0,100 C60,0 260,0 320,100")));
  arch->SetHTML(QStringLiteral("<body><p style=\"text-align:center;font-size:26px;color:#D03030\"><b>Text along a "
                               "curve</b></p></body>"));

  auto* wave = new TVEKCurvedText(canvas);
  wave->SetParent(parent);
  wave->SetBounds(x + 400, row3 + 20, 360, 80);
  // S mirrors the previous control point (120, -40) about (180, 40) to (240, 120), so the second
  // half is the first turned over. The curve runs from y -20 at the crest to 100 in the trough.
  wave->SetShape(Curve(QStringLiteral("M0,40 C60,-40 120,-40 180,40 S300,120 360,40")));
  wave->SetHTML(QStringLiteral("<body><p style=\"font-size:22px;color:#1E83FF\">a wave of words starts at the left"
                               "</p></body>"));
}

}  // namespace sample
