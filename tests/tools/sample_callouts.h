/*
 * Fills a parent with ready-made objects at fixed offsets from a point the caller picks. The two
 * functions for whole rows lay out the objects, while three helpers each create one object, attach
 * it to the parent and give it the settings its row has in common. The helpers return the new
 * object, so the rows add what differs afterwards: borders, pointers, extra cells, numbering.
 * Nothing is kept between calls, and calling a row function twice adds a second set of objects.
 */
#pragma once

// Tables, callouts and step callouts, for the sample render: a row of tables (border, fill, gradient,
// padding, cell alignment), a row of callouts with every body (none, rectangle, rounded rectangle,
// ellipse, thought bubble) and pointers on several sides, and a row of step callouts in every form.

#include "engine/model/callout.h"
#include "engine/model/canvas.h"
#include "engine/model/table.h"
#include "platform/html/html_document.h"
#include "platform/shapes.h"

namespace sample {

// Writes the table as HTML: row 0 becomes bold headings, the others are numbered from 1, so row 2,
// column index 0 reads "Cell 2.1". The style goes unescaped into a quoted attribute and through a
// second arg call, so it must hold no double quote and no percent sign followed by a digit.
inline TVEKTable* AddTable(TVEKCanvas* canvas, TFmxObject* parent, float x, float y, float w, int rows, int cols,
                           const QString& cellStyle) {
  QString html = QStringLiteral("<body><table>");
  for (int r = 0; r < rows; ++r) {
    html += QStringLiteral("<tr>");
    for (int c = 0; c < cols; ++c)
      html += r == 0 ? QStringLiteral("<td><p style=\"%1\"><b>Head %2</b></p></td>").arg(cellStyle).arg(c + 1)
                     : QStringLiteral("<td><p style=\"%1\">Cell %2.%3</p></td>").arg(cellStyle).arg(r).arg(c + 1);
    html += QStringLiteral("</tr>");
  }
  auto* t = new TVEKTable(canvas);
  t->SetParent(parent);
  // The height of 40 does not depend on the number of rows; four rows of 14px text need more,
  // which is left to auto size.
  t->SetBounds(x, y, w, 40);
  t->SetAutoSize(true);
  t->SetHTML(html + QStringLiteral("</table></body>"));
  return t;
}

// The text goes into the markup as it is, so an ampersand or angle bracket in it would be read as
// HTML. A null body gives the callout without a shape; any other body is created by the caller
// just for this callout.
inline TVEKCalloutShape* AddCallout(TVEKCanvas* canvas, TFmxObject* parent, float x, float y, float w, float h,
                                    TShape* body, const QString& text, TAlphaColor fill) {
  auto* c = new TVEKCalloutShape(canvas);
  c->SetParent(parent);
  c->SetBounds(x, y, w, h);
  c->SetShape(body);
  c->SetHTML(QStringLiteral("<body><p style=\"text-align:center;font-size:16px\">%1</p></body>").arg(text));
  c->SetFillColor(fill);
  c->SetFillType(TVEKCustomShape::TFillType::Color);
  c->Stroke()->SetKind(TBrushKind::Solid);
  c->Stroke()->SetColor(0xFF202020);
  c->Stroke()->SetThickness(2);
  return c;
}

// Sets no outline, unlike AddCallout; a step that needs one gets it from the caller.
inline TVEKStepCallout* AddStep(TVEKCanvas* canvas, TFmxObject* parent, float x, float y,
                                TVEKStepCallout::TStepType type, Integer value, TAlphaColor fill) {
  auto* s = new TVEKStepCallout(canvas);
  s->SetParent(parent);
  s->SetBounds(x, y, 44, 44);
  s->SetStepType(type);
  s->SetValue(value);
  TVEKTextFormat f;
  // Clearing comes first, so that only the four fields assigned below ask for a format.
  ClearTextFormat(f);
  f.FontSize = 24;
  f.bold = 1;
  f.Align = 1;
  // The eye form gets black text, the other forms white. The colour is unsigned before it is
  // widened, so black becomes 4278190080 and not a negative number.
  f.Color = Int64(type == TVEKStepCallout::TStepType::StepDropEye ? 0xFF000000u : 0xFFFFFFFFu);
  s->SetPlainTextFormat(f);
  s->SetFillColor(fill);
  s->SetFillType(TVEKCustomShape::TFillType::Color);
  return s;
}

// A row of three tables, about 800 x 110 units from (x, y).
inline void AddTableSamples(TVEKCanvas* canvas, TFmxObject* parent, float x, float y) {
  using F = TVEKCustomShape::TFillType;
  TVEKTable* plain = AddTable(canvas, parent, x, y, 250, 4, 3, QStringLiteral("font-size:14px"));
  TVEKOutlineBrush border(TBrushKind::Solid, 0xFF707070);
  border.SetThickness(1);
  plain->SetStroke(&border);
  plain->SetCellPadding(4);
  plain->SetFillColor(0xFFFFF8DC);
  plain->SetFillType(F::Color);

  // The tables start 280 units apart and are 250, 250 and 240 wide, which leaves gaps of 30 and
  // ends the row at x + 800.
  TVEKTable* gradient = AddTable(canvas, parent, x + 280, y, 250, 3, 2,
                                 QStringLiteral("font-size:16px;text-align:center;color:#FFFFFF"));
  TVEKOutlineBrush dashed(TBrushKind::Solid, 0xFF1E3A8A);
  dashed.SetThickness(2);
  dashed.SetDash(TStrokeDash::Dash);
  gradient->SetStroke(&dashed);
  gradient->SetCellPadding(8);
  gradient->SetFillColor(0xFF1E83FF);
  gradient->SetFillColor2(0xFF7A1FA2);
  gradient->SetFillGradientDirection(0);
  gradient->SetFillType(F::GradientLinear);

  TVEKTable* grown = AddTable(canvas, parent, x + 560, y, 240, 2, 2, QStringLiteral("font-size:14px"));
  TVEKOutlineBrush thick(TBrushKind::Solid, 0xFF2E7D32);
  thick.SetThickness(3);
  grown->SetStroke(&thick);
  // The cells are styled while the table is still 2 x 2. The third row and column come from the
  // count setters below, not from AddTable's markup, so this table also exercises growing after
  // the HTML is set.
  grown->Table()->Cell(1, 0)->AddCSS(QStringLiteral("background:#C8E6C9;height:40px;"));
  grown->Table()->Cell(1, 1)->AddCSS(QStringLiteral("background:#C8E6C9;"));
  grown->SetRowCount(3);
  grown->SetColCount(3);
  grown->SetVAlign(TVEKTextShape::TVerticalAlign::vaBottom);
}

// Callouts over step callouts, about 820 x 330 units from (x, y).
inline void AddCalloutSamples(TVEKCanvas* canvas, TFmxObject* parent, float x, float y) {
  // The bodies stand at different heights around y: with y = 380 they start at 380, 370, 400 and
  // 370.
  const float row2 = y - 20;
  TVEKCalloutShape* box = AddCallout(canvas, parent, x + 10, row2 + 20, 130, 70, nullptr, QStringLiteral("No body"),
                                     0xFFFFF3B0);
  box->SetPointerPoint(0, TPointF(170, 110));
  box->SetPointerPoint(1, TPointF(-10, 120));

  TVEKCalloutShape* rect = AddCallout(canvas, parent, x + 210, row2 + 10, 150, 80, new TRectangle(),
                                      QStringLiteral("Three on the right"), 0xFFBDE0FE);
  // Pointer positions count from the callout's own corner. This body is 150 x 80, so the x values
  // 200, 195 and 200 lie to its right and (40, 130) lies below it.
  rect->SetPointerPoint(0, TPointF(200, 0));
  rect->SetPointerPoint(1, TPointF(195, 40));
  rect->SetPointerPoint(2, TPointF(200, 85));
  rect->SetPointerPoint(3, TPointF(40, 130));

  auto* roundBody = new TRectangle();
  roundBody->SetXRadius(20);
  roundBody->SetYRadius(20);
  TVEKCalloutShape* rounded = AddCallout(canvas, parent, x + 460, row2 + 40, 150, 80, roundBody,
                                         QStringLiteral("Rounded"), 0xFFC8F7C5);
  rounded->SetPointerPoint(0, TPointF(110, -40));
  rounded->SetPointerPoint(1, TPointF(-40, 70));
  rounded->SetShadow(true);

  TVEKCalloutShape* ellipse = AddCallout(canvas, parent, x + 640, row2 + 10, 150, 90, new TEllipse(),
                                         QStringLiteral("Ellipse"), 0xFFFFD6E0);
  ellipse->SetPointerPoint(0, TPointF(60, 150));
  ellipse->SetPointerPoint(1, TPointF(200, 120));

  const float row3 = y + 160;
  auto* cloud = new TPath();
  // The last curve ends at 30,60, where the path began, so closing it adds no straight edge.
  cloud->Data().SetData(QStringLiteral(
      "M30,60 C0,60 0,20 30,22 C35,0 70,0 80,15 C95,0 130,5 128,30 C155,35 150,75 120,72 C110,95 70,95 60,80 "
      "C45,95 10,90 30,60 Z"));
  TVEKCalloutShape* thought = AddCallout(canvas, parent, x + 10, row3, 170, 100, cloud, QStringLiteral("A thought"),
                                         0xFFFFFFFF);
  thought->SetPointerPoint(0, TPointF(230, 85));

  using S = TVEKStepCallout::TStepType;
  // The thought's pointer reaches x + 240, so the steps begin 40 units further right. Each step is
  // 44 wide, and the spacing of 110 to 120 leaves room for the pointers: the first reaches sx +
  // 80, the next step starts at sx + 110.
  const float sx = x + 280, sy = row3 + 20;
  AddStep(canvas, parent, sx, sy, S::StepDrop, 1, 0xFFD03030)->SetPointerPoint(0, TPointF(80, 80));
  AddStep(canvas, parent, sx + 110, sy, S::StepDropEye, 2, 0xFFE8A317)->SetPointerPoint(0, TPointF(100, 22));
  TVEKStepCallout* circle = AddStep(canvas, parent, sx + 230, sy, S::StepCircle, 3, 0xFF1E83FF);
  circle->Stroke()->SetKind(TBrushKind::Solid);
  circle->Stroke()->SetColor(0xFF0B3D91);
  circle->Stroke()->SetThickness(2);
  circle->SetPointerPoint(0, TPointF(90, 75));
  circle->SetPointerPoint(1, TPointF(-20, 75));
  TVEKStepCallout* square = AddStep(canvas, parent, sx + 350, sy, S::StepRect, 4, 0xFF2E7D32);
  square->Stroke()->SetKind(TBrushKind::Solid);
  square->Stroke()->SetColor(0xFF1B4D1E);
  square->Stroke()->SetThickness(2);
  square->SetPointerPoint(0, TPointF(80, 78));
  // The custom form gets no pointer here, and its value 1 is numbered with capital letters, while
  // the four steps before it keep the default numbering.
  TVEKStepCallout* letter = AddStep(canvas, parent, sx + 460, sy, S::StepCustom, 1, 0xFF7A1FA2);
  letter->SetNumberingType(TVEKStepCallout::TStepNumbering::StepUpperAlpha);
}

}  // namespace sample
