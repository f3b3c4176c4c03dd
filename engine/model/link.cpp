#include "engine/model/link.h"

namespace {

constexpr TAlphaColor kEditorBlue = 0xFF1E83FF;
constexpr TAlphaColor kDarkArea = 0xFF080808;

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

void TVEKLink::SetLinkShape(TLinkShape Value) {
  if (Value == FLinkShape) return;
  FLinkShape = Value;
  Repaint();
}

void TVEKLink::PaintObject(TCanvas* Canvas) {
  if (!Canvas || !PaintsEditorMarks()) return;
  TMarkScope scope(Canvas);
  TRectF r = LocalRect();
  Canvas->Fill().SetKind(TBrushKind::Solid);
  Canvas->Fill().SetColor(kDarkArea);
  TStrokeBrush& stroke = Canvas->Stroke();
  stroke.SetKind(TBrushKind::Solid);
  stroke.SetDash(TStrokeDash::Dash);
  stroke.SetColor(Enabled() ? kEditorBlue : kDarkArea);
  stroke.SetThickness(1);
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
