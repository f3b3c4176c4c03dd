/*
 * Paints a link's marking with fixed colours and a one-unit dashed pen, and only where the paint
 * context asks for editor marks.
 */
#include "engine/model/link.h"
#include "engine/model/editor_marks.h"
#include "platform/canvas.h"

namespace {

constexpr TAlphaColor kDarkArea = 0xFF080808;

}  // namespace

void TVEKLink::SetLinkShape(TLinkShape Value) {
  if (Value == FLinkShape) return;
  FLinkShape = Value;
  Repaint();
}

void TVEKLink::PaintObject(const TPaintContext& Context) {
  TCanvas* Canvas = Context.Canvas;
  if (!Canvas || !PaintsEditorMarks(Context)) return;
  TStateScope state(*Canvas);
  TSceneScope scene(*Canvas);
  if (!scene) return;
  TRectF r = LocalRect();
  Canvas->Fill().SetKind(TBrushKind::Solid);
  Canvas->Fill().SetColor(kDarkArea);
  TStrokeBrush& stroke = Canvas->Stroke();
  stroke.SetKind(TBrushKind::Solid);
  stroke.SetDash(TStrokeDash::Dash);
  // Only the outline colour tells an enabled link from a disabled one; the fill is the same dark
  // tone for both.
  stroke.SetColor(Enabled() ? kEditorBlue : kDarkArea);
  stroke.SetThickness(1);
  // Half the pen's thickness comes off each side, so the outline stays inside the object's
  // rectangle.
  r.Inflate(-0.5f, -0.5f);
  if (FLinkShape == TLinkShape::lsRectangle) {
    Canvas->FillRect(r, 0.5f);
    Canvas->DrawRect(r, 0.5f);
  } else {
    // An elliptic link is kept nearly invisible in the editor.
    Canvas->FillEllipse(r, 0.02f);
    Canvas->DrawEllipse(r, 0.02f);
  }
}
