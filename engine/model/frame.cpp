/*
 * Outlines a frame with a dash-dot line while editor marks are painted and draws nothing
 * otherwise; the constructor turns off the object's own stroke.
 */
#include "engine/model/frame.h"
#include "engine/model/editor_marks.h"
#include "platform/canvas.h"

#include <algorithm>

namespace {

constexpr TAlphaColor kDisabledMark = 0xFF080808;

}  // namespace

TVEKFrame::TVEKFrame(TComponent* AOwner, QStringView AClassName) : TVEKGraphicObject(AOwner, AClassName) {
  Stroke()->SetKind(TBrushKind::None);
}

void TVEKFrame::PaintObject(const TPaintContext& Context) {
  TCanvas* Canvas = Context.Canvas;
  if (!Canvas || !PaintsEditorMarks(Context)) return;
  TStateScope state(*Canvas);
  TSceneScope scene(*Canvas);
  if (!scene) return;
  // The line is never thinner than 2 and widens once ScreenFactor exceeds 1.
  const Single thickness = std::max(2.0f, 2 * ScreenFactor());
  TRectF r = LocalRect();
  Canvas->Fill().SetKind(TBrushKind::None);
  TStrokeBrush& stroke = Canvas->Stroke();
  stroke.SetKind(TBrushKind::Solid);
  stroke.SetDash(TStrokeDash::DashDot);
  stroke.SetColor(Enabled() ? kEditorBlue : kDisabledMark);
  stroke.SetThickness(thickness);
  // A stroke straddles its path, so insetting by half the thickness keeps it inside the local
  // rectangle: 1 per side at thickness 2.
  r.Inflate(-thickness / 2, -thickness / 2);
  Canvas->DrawRect(r, 0.5f);
}
