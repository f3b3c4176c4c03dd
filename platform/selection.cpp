/*
 * Turns mouse drags into moves and resizes, and paints the grips. A press stores the state the
 * drag starts from; each move derives a new position or bounds in the parent's coordinates, offers
 * it to OnTrack, applies it and reports through OnChange; releasing the left button ends the drag.
 * The grips reach outside the controls' own rectangles, so hit tests and update rectangles are
 * widened to match.
 */
#include "platform/selection.h"

#include "platform/canvas.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr TAlphaColor kGripOutline = 0xFF1072C5;

void PaintGrip(const TPaintContext& context, const TPointF& centre, float size, TAlphaColor fill) {
  TPathData path;
  path.AddEllipse(TRectF(centre.X - size, centre.Y - size, centre.X + size, centre.Y + size));
  context.Canvas->FillPath(path, context.Opacity, TBrush(TBrushKind::Solid, fill));
  context.Canvas->DrawPath(path, context.Opacity, TStrokeBrush(TBrushKind::Solid, kGripOutline));
}

}  // namespace

// --- TSelectionPoint ---------------------------------------------------------------------------------

TSelectionPoint::TSelectionPoint(TComponent* owner) : TControl(owner) {
  SetAutoCapture(true);
  SetSize(1, 1);
}

void TSelectionPoint::SetGripSize(float v) {
  if (v == FGripSize) return;
  // The update rectangle follows the grip size, so the first call covers the old grip, which may
  // be larger, and the second the new one.
  Repaint();
  FGripSize = v;
  Repaint();
}

void TSelectionPoint::SetColor(TAlphaColor c) {
  if (c == FColor) return;
  FColor = c;
  Repaint();
}

void TSelectionPoint::SetHoverColor(TAlphaColor c) {
  if (c == FHoverColor) return;
  FHoverColor = c;
  Repaint();
}

// The hit area is the square around the origin, not the circle: at size 3 the point (3, 3) counts
// although it lies about 4.2 from the centre.
bool TSelectionPoint::PointInObjectLocal(float x, float y) const {
  return std::fabs(x) <= FGripSize && std::fabs(y) <= FGripSize;
}

// Dragging moves the control under the pointer, so local coordinates shift with each step while
// the parent's stay put. Without a parent the absolute point is used.
TPointF TSelectionPoint::InParent(float x, float y) const {
  const TPointF p = LocalToAbsolute(TPointF(x, y));
  const TControl* parent = ParentControl();
  return parent ? parent->AbsoluteToLocal(p) : p;
}

void TSelectionPoint::MouseDown(TMouseButton button, TShiftState shift, float x, float y) {
  if (button == TMouseButton::mbLeft) {
    FTracking = true;
    // Position (50, 40) pressed at (52, 41) gives a grab of (2, 1); a pointer at (60, 45) then
    // puts the position at (58, 44).
    FGrab = InParent(x, y) - Position();
  }
  TControl::MouseDown(button, shift, x, y);
}

void TSelectionPoint::MouseMove(TShiftState shift, float x, float y) {
  if (FTracking) {
    TPointF p = InParent(x, y) - FGrab;
    // Limits the centre, not the whole circle, so half of the grip can stick out at an edge.
    // OnTrack comes later and can still choose a place outside.
    if (FParentBounds)
      if (const TControl* parent = ParentControl()) {
        p.X = std::clamp(p.X, 0.0f, parent->Width());
        p.Y = std::clamp(p.Y, 0.0f, parent->Height());
      }
    if (OnTrack) OnTrack(this, p.X, p.Y);
    SetPosition(p);
    if (OnChange) OnChange(this);
  }
  TControl::MouseMove(shift, x, y);
}

void TSelectionPoint::MouseUp(TMouseButton button, TShiftState shift, float x, float y) {
  if (button == TMouseButton::mbLeft) FTracking = false;
  TControl::MouseUp(button, shift, x, y);
}

void TSelectionPoint::DoMouseEnter() {
  Repaint();
  TControl::DoMouseEnter();
}

void TSelectionPoint::DoMouseLeave() {
  Repaint();
  TControl::DoMouseLeave();
}

TRectF TSelectionPoint::CalcUpdateRect() const {
  return UnionRect(TControl::CalcUpdateRect(), LocalToAbsolute(GripRect().Inflated(1, 1)));
}

void TSelectionPoint::Paint(const TPaintContext& context) {
  PaintGrip(context, TPointF(0, 0), FGripSize, IsMouseOver() ? FHoverColor : FColor);
}

// --- TSelection --------------------------------------------------------------------------------------

TSelection::TSelection(TComponent* owner) : TControl(owner) {
  SetAutoCapture(true);
  SetSize(100, 100);
}

void TSelection::SetGripSize(float v) {
  if (v == FGripSize) return;
  Repaint();
  FGripSize = v;
  Repaint();
}

void TSelection::SetShowHandles(bool v) {
  if (v == FShowHandles) return;
  Repaint();
  FShowHandles = v;
  Repaint();
}

void TSelection::SetColor(TAlphaColor c) {
  if (c == FColor) return;
  FColor = c;
  Repaint();
}

// Corners are tested before the body, so a grip wins where it overlaps the frame, and it can be
// hit outside the frame too.
TSelection::TGrip TSelection::GripAt(const TPointF& p) const {
  if (FShowHandles) {
    const TPointF corners[4] = {{0, 0}, {Width(), 0}, {Width(), Height()}, {0, Height()}};
    const TGrip grips[4] = {TGrip::TopLeft, TGrip::TopRight, TGrip::BottomRight, TGrip::BottomLeft};
    // The nearest corner within reach: on a small frame the grips overlap.
    int best = -1;
    // On a tall frame 4 wide with grips of 3, a point at x = 1 on the top edge reaches both top
    // corners, at distances 1 and 3; the left one wins. On a tie the earlier corner stays.
    float bestDistance = 0;
    for (int i = 0; i < 4; ++i) {
      const TPointF d = p - corners[i];
      if (std::fabs(d.X) > FGripSize || std::fabs(d.Y) > FGripSize) continue;
      const float distance = d.Length();
      if (best < 0 || distance < bestDistance) {
        best = i;
        bestDistance = distance;
      }
    }
    if (best >= 0) return grips[best];
  }
  return LocalRect().Contains(p) ? TGrip::Body : TGrip::None;
}

bool TSelection::PointInObjectLocal(float x, float y) const { return GripAt(TPointF(x, y)) != TGrip::None; }

TCursor TSelection::CursorAt(const TPointF& localPoint) const {
  // A running drag keeps its cursor even when the pointer has left the corner, as it can at the
  // minimum size.
  const TGrip grip = FDrag != TGrip::None ? FDrag : GripAt(localPoint);
  switch (grip) {
    case TGrip::TopLeft: case TGrip::BottomRight: return cursors::crSizeNWSE;
    case TGrip::TopRight: case TGrip::BottomLeft: return cursors::crSizeNESW;
    default: return InheritedCursor();
  }
}

TPointF TSelection::InParent(float x, float y) const {
  const TPointF p = LocalToAbsolute(TPointF(x, y));
  const TControl* parent = ParentControl();
  return parent ? parent->AbsoluteToLocal(p) : p;
}

TRectF TSelection::ParentArea() const {
  const TControl* parent = ParentControl();
  return parent ? parent->LocalRect() : TRectF();
}

// Works from the bounds and pointer saved at the press, not from the previous step, so limits
// applied on the way do not add up and the frame meets the pointer again when it returns.
TRectF TSelection::TrackedBounds(const TPointF& pointer) const {
  const TRectF start = FStartBounds;
  const TRectF area = ParentArea();
  const bool bounded = FParentBounds && ParentControl();
  const TPointF delta = pointer - FDownPoint;
  if (FDrag == TGrip::Body) {
    TPointF p = start.TopLeft() + delta;
    if (bounded) {
      // The left and top edges win when the frame is larger than the parent: width 120 in an area
      // from 0 to 100 caps X at -20, then the max lifts it to 0. std::clamp would be undefined
      // with such crossed limits.
      p.X = std::max(area.Left, std::min(p.X, area.Right - start.Width()));
      p.Y = std::max(area.Top, std::min(p.Y, area.Bottom - start.Height()));
    }
    return TRectF(p, start.Width(), start.Height());
  }
  // The dragged corner follows the pointer; the opposite corner stays.
  const bool left = FDrag == TGrip::TopLeft || FDrag == TGrip::BottomLeft;
  const bool top = FDrag == TGrip::TopLeft || FDrag == TGrip::TopRight;
  TPointF corner(left ? start.Left : start.Right, top ? start.Top : start.Bottom);
  const TPointF fixed(left ? start.Right : start.Left, top ? start.Bottom : start.Top);
  corner += delta;
  if (bounded) {
    corner.X = std::clamp(corner.X, area.Left, area.Right);
    corner.Y = std::clamp(corner.Y, area.Top, area.Bottom);
  }
  // Pulling a corner past the fixed one gives 0, so the frame does not flip over.
  float w = std::max(0.0f, left ? fixed.X - corner.X : corner.X - fixed.X);
  float h = std::max(0.0f, top ? fixed.Y - corner.Y : corner.Y - fixed.Y);
  // A start height or width of 0 leaves no usable ratio; 0 selects free resizing and avoids a
  // division by zero below.
  const float ratio = start.Height() > 0 ? start.Width() / start.Height() : 0;
  const bool proportional = FProportional && ratio > 0;
  // From 100 by 50 the ratio is 2: a span of 150 by 60 becomes 120 by 60, and so does one of 120
  // by 80.
  if (proportional) {
    // The side that moved less decides, so the frame stays within what the pointer spans.
    if (w > h * ratio)
      w = h * ratio;
    else
      h = w / ratio;
  }
  const float minSize = std::max(0.0f, FMinSize);
  if (proportional) {
    // The height at which both sides reach the minimum: ratio 0.5 and minimum 15 give 30, and so a
    // width of 15.
    const float hMin = std::max(minSize, minSize / ratio);
    if (h < hMin) {
      h = hMin;
      w = h * ratio;
    }
  } else {
    w = std::max(w, minSize);
    h = std::max(h, minSize);
  }
  const float l = left ? fixed.X - w : fixed.X;
  const float t = top ? fixed.Y - h : fixed.Y;
  return TRectF(l, t, l + w, t + h);
}

void TSelection::MouseDown(TMouseButton button, TShiftState shift, float x, float y) {
  if (button == TMouseButton::mbLeft) {
    FDrag = GripAt(TPointF(x, y));
    FStartBounds = BoundsRect();
    FDownPoint = InParent(x, y);
  }
  TControl::MouseDown(button, shift, x, y);
}

void TSelection::MouseMove(TShiftState shift, float x, float y) {
  if (FDrag != TGrip::None) {
    TRectF bounds = TrackedBounds(InParent(x, y));
    if (OnTrack) OnTrack(this, bounds);
    // Read after OnTrack and compared with the bounds read back after setting, so OnChange stays
    // silent when the step changed nothing.
    const TRectF before = BoundsRect();
    SetBoundsRect(bounds);
    if (BoundsRect() != before && OnChange) OnChange(this);
  } else {
    const TGrip hot = GripAt(TPointF(x, y));
    if (hot != FHot) {
      FHot = hot;
      Repaint();
    }
  }
  TControl::MouseMove(shift, x, y);
}

void TSelection::MouseUp(TMouseButton button, TShiftState shift, float x, float y) {
  if (button == TMouseButton::mbLeft) FDrag = TGrip::None;
  TControl::MouseUp(button, shift, x, y);
}

void TSelection::DoMouseLeave() {
  if (FHot != TGrip::None) {
    FHot = TGrip::None;
    Repaint();
  }
  TControl::DoMouseLeave();
}

TRectF TSelection::CalcUpdateRect() const {
  TRectF r = LocalRect();
  r.Inflate(FGripSize + 1, FGripSize + 1);
  return UnionRect(TControl::CalcUpdateRect(), LocalToAbsolute(r));
}

void TSelection::Paint(const TPaintContext& context) {
  TRectF frame = LocalRect();
  frame.Inflate(-0.5f, -0.5f);
  TPathData path;
  path.AddRectangle(frame);
  TStrokeBrush stroke(TBrushKind::Solid, FColor);
  stroke.SetDash(TStrokeDash::Dash);
  context.Canvas->DrawPath(path, context.Opacity, stroke);
  if (!FShowHandles) return;
  const TPointF corners[4] = {{0, 0}, {Width(), 0}, {Width(), Height()}, {0, Height()}};
  const TGrip grips[4] = {TGrip::TopLeft, TGrip::TopRight, TGrip::BottomRight, TGrip::BottomLeft};
  for (int i = 0; i < 4; ++i)
    PaintGrip(context, corners[i], FGripSize, grips[i] == FHot || grips[i] == FDrag ? 0xFFFF0000 : 0xFFFFFFFF);
}
