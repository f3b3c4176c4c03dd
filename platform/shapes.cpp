/*
 * Paints the basic shapes. Their Paint methods build a path from the control's current size and
 * settings and hand it to PaintShape, while the line strokes its path directly and has no fill.
 * Setters store a value and ask for a repaint, so no path is kept between paints.
 */
#include "platform/shapes.h"

#include "platform/canvas.h"

#include <algorithm>

// --- TShape ------------------------------------------------------------------------------------------

TShape::TShape(TComponent* owner) : TControl(owner) {
  // Fill() and Stroke() hand out the brushes themselves, so edits bypass the shape's setters;
  // these callbacks turn them into repaints.
  FFill.OnChanged = [this] { Repaint(); };
  FStroke.OnChanged = [this] { Repaint(); };
}

TRectF TShape::ShapeRect() const {
  TRectF r = LocalRect();
  if (!FStroke.IsNoneStroke()) {
    // The inset stops at half of each side, so a thick outline cannot turn the rectangle inside
    // out: thickness 10 on 40 by 6 gives min(5, 20, 3) = 3 and a height of 0.
    const float half = std::min({FStroke.Thickness() / 2, r.Width() / 2, r.Height() / 2});
    r.Inflate(-half, -half);
  }
  return r;
}

void TShape::PaintShape(const TPaintContext& context, const TPathData& path) const {
  TCanvas* canvas = context.Canvas;
  if (!FFill.IsNone()) canvas->FillPath(path, context.Opacity, FFill);
  if (!FStroke.IsNoneStroke()) canvas->DrawPath(path, context.Opacity, FStroke);
}

// --- TRectangle --------------------------------------------------------------------------------------

void TRectangle::SetXRadius(float v) {
  if (v == FXRadius) return;
  FXRadius = v;
  Repaint();
}

void TRectangle::SetYRadius(float v) {
  if (v == FYRadius) return;
  FYRadius = v;
  Repaint();
}

void TRectangle::SetCorners(TCorners c) {
  FCorners = c;
  Repaint();
}

void TRectangle::SetCornerType(TCornerType t) {
  if (t == FCornerType) return;
  FCornerType = t;
  Repaint();
}

void TRectangle::Paint(const TPaintContext& context) {
  TPathData path;
  path.AddRectangle(ShapeRect(), FXRadius, FYRadius, FCorners, FCornerType);
  PaintShape(context, path);
}

// --- Ellipse, circle and pie -------------------------------------------------------------------------

void TEllipse::Paint(const TPaintContext& context) {
  TPathData path;
  path.AddEllipse(ShapeRect());
  PaintShape(context, path);
}

void TCircle::Paint(const TPaintContext& context) {
  const TRectF r = ShapeRect();
  // The shorter side is the diameter: a shape rectangle of 99 by 59 gives a circle 59 across,
  // centred in the width.
  const float d = std::min(r.Width(), r.Height());
  const TPointF c = r.CenterPoint();
  TPathData path;
  path.AddEllipse(TRectF(c.X - d / 2, c.Y - d / 2, c.X + d / 2, c.Y + d / 2));
  PaintShape(context, path);
}

void TPie::SetStartAngle(float v) {
  if (v == FStartAngle) return;
  FStartAngle = v;
  Repaint();
}

void TPie::SetEndAngle(float v) {
  if (v == FEndAngle) return;
  FEndAngle = v;
  Repaint();
}

void TPie::Paint(const TPaintContext& context) {
  const TRectF r = ShapeRect();
  const TPointF c = r.CenterPoint();
  TPathData path;
  path.MoveTo(c);
  // The arc takes a sweep, not an end angle: the default 0 to -90 sweeps -90, the upper right
  // quarter. Starting at the centre, the joined arc draws the first straight side and the line
  // back the second.
  path.AddArcJoined(c, TPointF(r.Width() / 2, r.Height() / 2), FStartAngle, FEndAngle - FStartAngle);
  path.LineTo(c);
  path.ClosePath();
  PaintShape(context, path);
}

// --- TLine -------------------------------------------------------------------------------------------

void TLine::SetLineType(TLineType t) {
  if (t == FLineType) return;
  FLineType = t;
  Repaint();
}

void TLine::Paint(const TPaintContext& context) {
  if (Stroke().IsNoneStroke()) return;
  // Edge lines run inside the control, half the thickness in from its edge.
  const float h = Stroke().Thickness() / 2;
  const float w = Width(), ht = Height();
  TPointF a, b;
  // With thickness 4, h is 2 and the top line covers y from 0 to 4. The diagonal is not inset and
  // runs through the exact corners.
  switch (FLineType) {
    case TLineType::Diagonal: a = TPointF(0, 0); b = TPointF(w, ht); break;
    case TLineType::Top: a = TPointF(0, h); b = TPointF(w, h); break;
    case TLineType::Bottom: a = TPointF(0, ht - h); b = TPointF(w, ht - h); break;
    case TLineType::Left: a = TPointF(h, 0); b = TPointF(h, ht); break;
    case TLineType::Right: a = TPointF(w - h, 0); b = TPointF(w - h, ht); break;
  }
  TPathData path;
  path.MoveTo(a);
  path.LineTo(b);
  context.Canvas->DrawPath(path, context.Opacity, Stroke());
}
