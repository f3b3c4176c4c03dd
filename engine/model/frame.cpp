#include "engine/model/frame.h"

#include <algorithm>

namespace {

constexpr TAlphaColor kEditorBlue = 0xFF1E83FF;
constexpr TAlphaColor kDisabledMark = 0xFF080808;

// Closes the scene and restores the state that PaintObject opened, also when drawing raises.
struct TMarkScope {
  TCanvas* canvas;
  int token;
  bool scene;
  explicit TMarkScope(TCanvas* c) : canvas(c), token(c->SaveState()), scene(c->BeginScene()) {}
  ~TMarkScope() {
    if (scene) canvas->EndScene();
    canvas->RestoreState(token);
  }
};

}  // namespace

TVEKFrame::TVEKFrame(TComponent* AOwner, QStringView AClassName) : TVEKGraphicObject(AOwner, AClassName) {
  Stroke()->SetKind(TBrushKind::None);
}

void TVEKFrame::PaintObject(TCanvas* Canvas) {
  if (!Canvas || !PaintsEditorMarks()) return;
  TMarkScope scope(Canvas);
  const Single thickness = std::max(2.0f, 2 * ScreenFactor());
  TRectF r = LocalRect();
  Canvas->Fill().SetKind(TBrushKind::None);
  TStrokeBrush& stroke = Canvas->Stroke();
  stroke.SetKind(TBrushKind::Solid);
  stroke.SetDash(TStrokeDash::DashDot);
  stroke.SetColor(Enabled() ? kEditorBlue : kDisabledMark);
  stroke.SetThickness(thickness);
  r.Inflate(-thickness / 2, -thickness / 2);
  Canvas->DrawRect(r, 0.5f);
}
