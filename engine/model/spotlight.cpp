#include "engine/model/spotlight.h"

#include "platform/canvas.h"
#include "platform/numeric.h"
#include "platform/shapes.h"

#include <algorithm>
#include <cmath>

namespace {

// The hole is built about a point far outside the object and moved onto the centre afterwards.
constexpr Single kHoleOffsetDivisor = 0.13333f;

bool StrokeVisible(const TVEKOutlineBrush* s) { return s && s->Kind() != TBrushKind::None; }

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
  if (!Context.PaintTo && FillEffect() && FillEffectNeedsUpdate) UpdateFillEffect(Context);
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
  const Single margin = std::max(w, h) + 2 * thickness + 2;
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
