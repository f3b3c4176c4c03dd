/*
 * Draws the selection's own outline: a dashed rubber-band box while fDrawingDashRect is set,
 * otherwise a dashed frame with a stem below it, which a locked selection goes without.
 */
#include "editor/editing/selection.h"

#include "engine/model/canvas.h"
#include "platform/canvas.h"

namespace {

constexpr TAlphaColor kFrameColor = 0xFF1072C5;
constexpr TAlphaColor kRubberBandColor = 0xFF040404;

}  // namespace

void TVEKSelection::Paint(const TPaintContext& Context) {
  Settle();
  TCanvas* canvas = Context.Canvas;
  if (!canvas) return;
  TRectF r = LocalRect();
  // Half a unit inward keeps the 1-thick stroke, which is centred on its path, inside the bounds.
  r.Inflate(-0.5f, -0.5f);
  const TStateScope state(*canvas);
  TStrokeBrush& stroke = canvas->Stroke();
  stroke.SetKind(TBrushKind::Solid);
  stroke.SetThickness(1);
  stroke.SetDash(TStrokeDash::Dash);
  if (fDrawingDashRect) {
    r.Inflate(-0.5f, -0.5f);
    stroke.SetColor(kRubberBandColor);
    canvas->DrawRect(r, 1);
    return;
  }
  // A line shows its own end handles instead of a frame.
  if (fSelectionType == TSelectionType::SingleArrow) return;
  stroke.SetColor(kFrameColor);
  canvas->DrawRect(r, 0, 0, AllCorners, 1);
  if (fSelectionLocked) return;
  // The same 40 units at 96 DPI place hpRotate in PlaceHandle; change both together.
  const Single stem = Single(fBase ? fBase->ScreenDPI() : 96) * 40 / 96;
  const TPointF from((r.Left + r.Right) / 2, r.Bottom);
  canvas->DrawLine(from, TPointF(from.X, from.Y + stem), 1);
}
