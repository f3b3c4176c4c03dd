#include "engine/model/spotlight.h"

#include "platform/canvas.h"
#include "platform/numeric.h"
#include "platform/shapes.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// The hole is built about a point far outside the object and moved onto the centre afterwards.
constexpr Single kHoleOffsetDivisor = 0.13333f;

bool StrokeVisible(const TVEKOutlineBrush* s) { return s && s->Kind() != TBrushKind::None; }

// How far the rectangle that stands in for the outer one reaches beyond the object, in local units. Its
// edges and outline must stay clear of every pixel the clip to the object lets through: half the outline,
// the pixel the clip rounds out to and the pixel antialiasing softens, whatever the zoom. The rasterizer
// pays for the whole rectangle, so it is kept that close; never farther out than the size-based margin
// it replaces, which held at the zooms the editor shows.
Single NearMargin(const TCanvas& canvas, Single w, Single h, Single thickness) {
  const Single wide = std::max(w, h) + 2 * thickness + 2;
  const QPainter* painter = canvas.Painter();
  if (!painter) return wide;
  // The smallest stretch of the local-to-device mapping in any direction, from below: |det| over the
  // largest stretch, which the root of the sum of squares bounds from above.
  const QTransform t = painter->combinedTransform();
  const double det = std::fabs(t.m11() * t.m22() - t.m12() * t.m21());
  const double frobenius = std::sqrt(t.m11() * t.m11() + t.m12() * t.m12() + t.m21() * t.m21() + t.m22() * t.m22());
  if (!(det > 1e-12) || !(frobenius > 0) || !std::isfinite(det)) return wide;
  const double perPixel = frobenius / det;  // local units per device pixel, at most
  const double tight = 2.0 * double(thickness) + 4.0 * perPixel;
  return std::isfinite(tight) ? std::min(wide, Single(tight)) : wide;
}

// Whether the hole, of the given geometry and bounding box, holds all of the rectangle. Only the convex
// geometries answer (rectangle, rounded rectangle, ellipse): the four corners inside then mean all of it.
// The corners must lie a little inside, so that the curves' flattening cannot leave one out.
bool HoleCovers(const TShape* geometry, const TRectF& hole, const TRectF& area) {
  const TPointF corners[4] = {area.TopLeft(), TPointF(area.Right, area.Top), area.BottomRight(),
                              TPointF(area.Left, area.Bottom)};
  const double a = hole.Width() / 2.0, b = hole.Height() / 2.0;
  if (!(a > 0) || !(b > 0)) return false;
  const double cx = hole.Left + a, cy = hole.Top + b;
  // The share of a half axis kept clear at the edge.
  constexpr double kSlack = 1e-3;
  if (dynamic_cast<const TEllipse*>(geometry)) {
    for (const TPointF& p : corners) {
      const double dx = (p.X - cx) / a, dy = (p.Y - cy) / b;
      if (!(dx * dx + dy * dy <= (1 - kSlack) * (1 - kSlack))) return false;
    }
    return true;
  }
  const auto* rect = dynamic_cast<const TRectangle*>(geometry);
  if (!rect) return false;
  // The corner arcs as the path makes them: radii within half the sides.
  const double rx = std::min(std::fabs(double(rect->XRadius())), a), ry = std::min(std::fabs(double(rect->YRadius())), b);
  const double ax = a * (1 - kSlack), by = b * (1 - kSlack);
  for (const TPointF& p : corners) {
    const double dx = std::fabs(p.X - cx), dy = std::fabs(p.Y - cy);
    if (!(dx <= ax && dy <= by)) return false;
    if (rx > 0 && ry > 0) {
      // Inside the arc about the corner's centre, when the point lies beyond it on both axes.
      const double ox = dx - (a - rx), oy = dy - (b - ry);
      if (ox > 0 && oy > 0) {
        const double ex = ox / (rx * (1 - kSlack)), ey = oy / (ry * (1 - kSlack));
        if (!(ex * ex + ey * ey <= 1)) return false;
      }
    }
  }
  return true;
}

}  // namespace

// ---- Spotlight ----

TVEKSpotlight::TVEKSpotlight(TComponent* AOwner, QStringView AClassName)
    : TVEKCustomShape(AOwner, AClassName), fCurrent(std::make_unique<TPathData>()) {}

TVEKSpotlight::~TVEKSpotlight() = default;

void TVEKSpotlight::RepaintParent() {
  if (!GetBase()) return;
  if (TControl* p = ParentControl()) p->Repaint();
}

void TVEKSpotlight::SetSpotlightCenter(const TPointF& Value) {
  fSpotlightCenter = Value;
  Changed(this);
  RepaintParent();
}

void TVEKSpotlight::SetSpotlightSize(const TPointF& Value) {
  fSpotlightSize = Value;
  if (auto* rect = dynamic_cast<TRectangle*>(Shape()); rect && rect->XRadius() > 0) {
    const Single r = std::min(Value.X, Value.Y) / 4;
    rect->SetXRadius(r);
    rect->SetYRadius(r);
  }
  Changed(this);
  RepaintParent();
}

TPointF TVEKSpotlight::GetSpotlightSizePoint() const {
  if (!dynamic_cast<const TEllipse*>(Shape())) return fSpotlightSize;
  const double phi = std::atan2(double(fSpotlightSize.Y), double(fSpotlightSize.X));
  return TPointF(float(fSpotlightSize.X * std::cos(phi)), float(fSpotlightSize.Y * std::sin(phi)));
}

void TVEKSpotlight::SetSpotlightSizePoint(const TPointF& Value) {
  if (dynamic_cast<TEllipse*>(Shape())) {
    const Single d = float(std::hypot(double(Value.X), double(Value.Y)));
    SetSpotlightSize(TPointF(d, d));
  } else {
    SetSpotlightSize(Value);
  }
}

void TVEKSpotlight::Changed(TComponent* Sender) {
  fCurrent = PathDataCombined();
  if (!fCurrent) fCurrent = std::make_unique<TPathData>();
  TVEKCustomShape::Changed(Sender);
}

void TVEKSpotlight::Flip(bool Horz, bool Vert, bool ChangeRotation) {
  TVEKCustomShape::Flip(Horz, Vert, ChangeRotation);
  TPointF c = fSpotlightCenter;
  if (Horz) c.X = Width() - c.X;
  if (Vert) c.Y = Height() - c.Y;
  SetSpotlightCenter(c);
}

void TVEKSpotlight::CopyFrom(TVEKObject* Source, TCopyAttributes Attributes) {
  if (Source == this) return;
  TVEKCustomShape::CopyFrom(Source, Attributes);
  if (Attributes.Contains(TCopyAttribute::CopyShape)) SetSpotlightSize(fSpotlightSize);
}

TRectF TVEKSpotlight::PaintRect(Single, bool IncludeEffects) const {
  TRectF r = UniteChildPaintRects(GrowByShadow(LocalRect(), IncludeEffects), IncludeEffects);
  r.Offset(Position());
  return r;
}

std::unique_ptr<TPathData> TVEKSpotlight::PathDataFromShape(const TShape* AShape, bool) const {
  auto result = std::make_unique<TPathData>();
  TRectF r(-fSpotlightSize.X, -fSpotlightSize.Y, fSpotlightSize.X, fSpotlightSize.Y);
  const TVEKOutlineBrush* stroke = Stroke();
  if (StrokeVisible(stroke) && !r.IsEmpty()) r.Inflate(-stroke->Thickness() / 2, -stroke->Thickness() / 2);
  r.Offset(Width() / kHoleOffsetDivisor, Height() / kHoleOffsetDivisor);
  if (LocalRect().IsEmpty()) {
    result->AddRectangle(r);
    return result;
  }
  AddShapeOutline(*result, AShape, r);
  return result;
}

std::unique_ptr<TPathData> TVEKSpotlight::PathDataCombined() const {
  std::unique_ptr<TPathData> p = PathDataFromShape(Shape(), true);
  if (!p) p = std::make_unique<TPathData>();
  const Single w = Width(), h = Height();
  TRectF outer(-15 * w, -15 * h, 30 * w, 30 * h);
  const TVEKOutlineBrush* stroke = Stroke();
  if (StrokeVisible(stroke) && !outer.IsEmpty()) outer.Inflate(2 * stroke->Thickness(), 2 * stroke->Thickness());
  p->AddRectangle(outer);
  p->Translate(fSpotlightCenter.X - w / kHoleOffsetDivisor, fSpotlightCenter.Y - h / kHoleOffsetDivisor);
  return p;
}

bool TVEKSpotlight::PointInObjectLocal(Single X, Single Y) const {
  if (!LocalRect().Contains(TPointF(X, Y))) return false;
  // Without a painting canvas the path answers itself, as the path shape's hit test does.
  if (TCanvas* canvas = PaintingCanvas()) return canvas->PtInPath(TPointF(X, Y), *fCurrent);
  return fCurrent->Contains(TPointF(X, Y));
}

void TVEKSpotlight::PaintObject(const TPaintContext& Context) {
  if (!Context.Canvas) return;
  const TVEKOutlineBrush* stroke = Stroke();
  // The placeholder of an invisible spotlight and the plain rectangle without geometry are the path
  // shape's.
  if (!Shape() || (Fill()->Kind() == TBrushKind::None && !StrokeVisible(stroke))) {
    TVEKCustomShape::PaintObject(Context);
    return;
  }
  if (!Context.PaintTo && FillEffect()) UpdateFillEffect(Context);
  TSceneScope scene(*Context.Canvas);
  if (!scene || fCurrent->IsEmpty()) return;
  TStateScope state(*Context.Canvas);
  // The outer rectangle's outline falls outside: only the hole is outlined.
  const TRectF local = LocalRect();
  Context.Canvas->IntersectClipRect(local);
  // The outer rectangle reaches far beyond the object so that the hole may go anywhere, and the
  // rasterizer pays for all of it. Within the clip, a rectangle a little larger than the object paints
  // the same; only brushes that take their geometry from the path's bounds need the real one.
  const auto uniform = [](const TBrush* b) { return !b || b->Kind() == TBrushKind::None || b->Kind() == TBrushKind::Solid; };
  if (!uniform(Fill()) || !uniform(stroke)) {
    DrawFillPath(Context, Fill(), *fCurrent);
    DrawStrokePath(Context, stroke, *fCurrent);
    return;
  }
  const Single w = Width(), h = Height();
  const Single thickness = StrokeVisible(stroke) ? stroke->Thickness() : 0;
  TRectF outer(-15 * w, -15 * h, 30 * w, 30 * h);
  if (thickness > 0 && !outer.IsEmpty()) outer.Inflate(2 * thickness, 2 * thickness);
  const TPointF shift(fSpotlightCenter.X - w / kHoleOffsetDivisor, fSpotlightCenter.Y - h / kHoleOffsetDivisor);
  outer.Offset(shift);
  TRectF near = local;
  const Single margin = NearMargin(*Context.Canvas, w, h, thickness);
  near.Inflate(margin, margin);
  near = TRectF(std::max(near.Left, outer.Left), std::max(near.Top, outer.Top), std::min(near.Right, outer.Right),
                std::min(near.Bottom, outer.Bottom));
  std::unique_ptr<TPathData> path = PathDataFromShape(Shape(), true);
  if (!path || near.IsEmpty()) {
    DrawFillPath(Context, Fill(), *fCurrent);
    DrawStrokePath(Context, stroke, *fCurrent);
    return;
  }
  path->Translate(shift.X, shift.Y);
  // A hole over all of the stand-in rectangle leaves nothing to fill inside the object, and its outline
  // lies outside: rasterizing the two would paint nothing.
  const TRectF hole = path->GetBounds();
  if (!local.IsEmpty() && HoleCovers(Shape(), hole, near)) return;
  // A square-cornered hole reaching far out costs the rasterizer all of its area: cut to a little beyond
  // the stand-in rectangle it paints the same, its cut edges and their outline falling outside the object.
  // Not under a dashed outline, whose dashes start where the figure starts.
  if (const auto* square = dynamic_cast<const TRectangle*>(Shape());
      square && !local.IsEmpty() && (square->XRadius() == 0 || square->YRadius() == 0) &&
      (!StrokeVisible(stroke) || stroke->Dash() == TStrokeDash::Solid)) {
    TRectF reach = near;
    reach.Inflate(1, 1);
    const TRectF cut(std::max(hole.Left, reach.Left), std::max(hole.Top, reach.Top), std::min(hole.Right, reach.Right),
                     std::min(hole.Bottom, reach.Bottom));
    if (cut.Left != hole.Left || cut.Top != hole.Top || cut.Right != hole.Right || cut.Bottom != hole.Bottom) {
      path = std::make_unique<TPathData>();
      if (cut.Right > cut.Left && cut.Bottom > cut.Top) path->AddRectangle(cut);
    }
  }
  path->AddRectangle(near);
  DrawFillPath(Context, Fill(), *path);
  DrawStrokePath(Context, stroke, *path);
}

// ---- Markers ----

TVEKMarker::TVEKMarker(TComponent* AOwner, QStringView AClassName) : TVEKCustomShape(AOwner, AClassName) {
  SetFillDefault(false);
  SetFillType(TFillType::None);
}

TVEKMarkerLine::TVEKMarkerLine(TComponent* AOwner, QStringView AClassName) : TVEKMarker(AOwner, AClassName) {
  SetOpacity(0.4f);
}
