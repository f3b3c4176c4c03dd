#pragma once

// Any text as the HTML of a text shape, a curved text, a table and a step callout: the plain text, reading
// and applying text formats (in HTML and in plain-text mode), putting plain text in, the table's rows,
// columns, padding, alignment, border and fill, and the step number never crash; the curved text's SVG
// document always parses and a table never grows beyond its cell bound. Shared by the fuzz target and the
// test that replays its seeds.

#include "engine/model/callout.h"
#include "engine/model/canvas.h"
#include "engine/model/curved_text.h"
#include "engine/model/table.h"
#include "engine/model/text_shape.h"
#include "platform/svg/svg_image.h"

#include <QByteArray>

#include <algorithm>
#include <memory>

// Empty when the text passes, else what went wrong.
inline const char* CheckTextShape(const QByteArray& bytes) {
  const QString html = QString::fromUtf8(bytes);
  auto canvas = std::make_unique<TVEKCanvas>(nullptr);
  canvas->SetSize(400, 300);

  auto* shape = new TVEKShape(canvas.get());
  shape->SetBounds(10, 10, 200, 100);
  shape->SetHTML(html);
  (void)shape->GetPlainTextRaw(0, true);
  (void)shape->BodyHTML();
  TVEKTextFormat read;
  shape->GetTextFormat(read);
  // Each line style in turn with bold, then a cleared format: each rewrite is the next one's input.
  for (const char* style : {"h1", "ol", "ul", "p", ""}) {
    TVEKTextFormat apply;
    ClearTextFormat(apply);
    apply.LineStyle = QLatin1String(style);
    apply.bold = 1;
    apply.ClearInline = *style == 0;
    shape->SetTextFormat(apply);
  }
  shape->SetTextFormat(read);
  shape->SetPlainText(html.left(64));

  auto* plain = new TVEKText(canvas.get());
  plain->SetBounds(10, 150, 200, 100);
  plain->SetAutoSize(true);
  plain->SetHTML(html);
  plain->SetIsHTML(false);
  TVEKTextFormat sized;
  ClearTextFormat(sized);
  sized.FontSize = 20;
  plain->SetTextFormat(sized);

  auto* curved = new TVEKCurvedText(canvas.get());
  curved->SetBounds(10, 10, 200, 100);
  curved->SetHTML(html);
  auto* table = new TVEKTable(canvas.get());
  table->SetBounds(10, 10, 300, 100);
  table->SetHTML(html);
  const Integer rows = table->RowCount(), cols = table->ColCount();
  (void)table->CellPadding();
  (void)table->VAlign();
  (void)table->Stroke()->Thickness();
  (void)table->FillType();
  // Growing a wide table (spans ask for up to 1000 columns a cell) makes thousands of cells, each laid
  // out at every later step: the fuzzer's time is better spent elsewhere.
  if (Int64(rows) * cols <= 1000 || rows == 0) {
    table->SetRowCount(rows + 1);
    table->SetColCount(cols + 1);
    if (Int64(table->RowCount()) * table->ColCount() > std::max<Int64>(Int64(rows) * cols, TVEKTable::kMaxTableCells))
      return "a table grew beyond its cell bound";
  }
  table->SetCellPadding(3);
  table->SetVAlign(TVEKTextShape::TVerticalAlign::vaBottom);
  TVEKOutlineBrush border(TBrushKind::Solid, 0xFF102030);
  border.SetThickness(2);
  table->SetStroke(&border);
  table->SetFillColor2(0xFF00FF00);
  table->SetFillType(TVEKCustomShape::TFillType::GradientLinear);

  auto* step = new TVEKStepCallout(canvas.get());
  step->SetBounds(10, 10, 40, 40);
  step->SetStepType(TVEKStepCallout::TStepType::StepDrop);
  step->SetHTML(html);
  step->SetValue(step->Value() + 1);
  step->SetNumberingType(TVEKStepCallout::TStepNumbering::StepLowerAlpha);
  step->SetSize(60, 60);

  if (!curved->SVGImage()->SVGRoot()) {
    qWarning("%s\n%s", qUtf8Printable(curved->SVGImage()->ParseError()), qUtf8Printable(curved->SvgText()));
    return "the curved text's SVG document does not parse";
  }
  return "";
}
