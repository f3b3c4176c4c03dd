/*
 * Sets the starting colours and strokes of a newly made annotation by its class. The casts are
 * tried in order and the first match decides; an object that matches none stays as it is.
 */
#include "editor/shell/screenshot_look.h"

#include "engine/model/callout.h"
#include "engine/model/line.h"
#include "engine/model/spotlight.h"
#include "engine/model/text_shape.h"

namespace {

void RedStroke(TVEKObject& o, Single thickness) {
  TVEKOutlineBrush* stroke = o.Stroke();
  stroke->SetKind(TBrushKind::Solid);
  stroke->SetColor(kScreenshotColor);
  stroke->SetThickness(thickness);
  stroke->SetDash(TStrokeDash::Solid);
}

}  // namespace

void ApplyScreenshotLook(TVEKObject& Object) {
  if (dynamic_cast<TVEKLine*>(&Object)) {
    RedStroke(Object, kScreenshotLineWidth);
  } else if (auto* text = dynamic_cast<TVEKText*>(&Object)) {
    TVEKTextFormat format;
    // Clears the format first, so that just the colour and the bold flag are set on purpose.
    ClearTextFormat(format);
    format.Color = Int64(kScreenshotColor);
    format.bold = 1;
    text->SetTextFormat(format);
  } else if (dynamic_cast<TVEKStepCallout*>(&Object) || dynamic_cast<TVEKSpotlight*>(&Object) ||
             dynamic_cast<TVEKMarker*>(&Object)) {
    // Tested ahead of the general callout and shape cases, so these kinds leave before a red
    // stroke could reach them.
    return;
  } else if (auto* callout = dynamic_cast<TVEKCalloutShape*>(&Object)) {
    // One unit thinner than the other outlines (4 - 1 = 3), and the fill is left alone.
    RedStroke(*callout, kScreenshotLineWidth - 1);
  } else if (auto* shape = dynamic_cast<TVEKCustomShape*>(&Object)) {
    RedStroke(*shape, kScreenshotLineWidth);
    shape->SetFillType(TVEKCustomShape::TFillType::None);
  }
}
