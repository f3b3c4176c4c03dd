/*
 * Fills the panel's whole local rectangle with one solid colour, and repaints only when that
 * colour really changes.
 */
#include "platform/layout.h"

#include "platform/canvas.h"

void TPanel::SetColor(TAlphaColor c) {
  if (c == FColor) return;
  FColor = c;
  Repaint();
}

void TPanel::Paint(const TPaintContext& context) {
  TBrush fill(TBrushKind::Solid, FColor);
  TPathData path;
  path.AddRectangle(LocalRect());
  context.Canvas->FillPath(path, context.Opacity, fill);
}
