#include "engine/model/custom_shape.h"

#include "engine/model/bitmap_routines.h"
#include "engine/model/canvas.h"
#include "engine/model/geometry_routines.h"
#include "engine/model/spotlight.h"
#include "engine/model/text_shape.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/geometry.h"
#include "platform/numeric.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <utility>
#include <vector>

namespace {

constexpr TAlphaColor kPlaceholderColor = 0xFF1E83FF;
// Width of the band along an unfilled outline that still hits, besides the stroke thickness.
constexpr Single kOutlineHitBand = 6;
constexpr int kInnerGrid = 50;

TAlphaColor WithRgbOf(TAlphaColor target, TAlphaColor rgbSource) {
  return (target & 0xFF000000u) | (rgbSource & 0x00FFFFFFu);
}

bool SameRgb(TAlphaColor a, TAlphaColor b) { return (a & 0x00FFFFFFu) == (b & 0x00FFFFFFu); }

bool IsFiniteRect(const TRectF& r) {
  return std::isfinite(r.Left) && std::isfinite(r.Top) && std::isfinite(r.Right) && std::isfinite(r.Bottom);
}

}  // namespace

// ---- Creation and destruction ----

TVEKCustomShape::TVEKCustomShape(TComponent* AOwner, QStringView AClassName) : TVEKGraphicObject(AOwner, AClassName) {
  Stroke()->SetCap(TStrokeCap::Flat);
  Stroke()->SetJoin(TStrokeJoin::Miter);
  // Not through the slot: a derived class is not constructed yet. Before the fill reports changes: a new
  // shape has painted nothing that could change.
  TVEKCustomShape::SetFillGradientDirection(0);
  FFill.OnChanged = [this] { PaintChanged(); };
}

TVEKCustomShape::~TVEKCustomShape() {
  delete std::exchange(FShape, nullptr);
  UnregisterFillData();
  FFillPicture.reset();
  FFillEffect.reset();
}

const QString& TVEKCustomShape::FillImageName() const {
  static const QString none;
  return FFillPicture ? FFillPicture->Name : none;
}

void TVEKCustomShape::UnregisterFillData() {
  if (!FillImageData()) return;
  if (TVEKCanvas* canvas = GetBase()) canvas->UnregisterImage(FillImageData());
}

// ---- Geometry ----

void TVEKCustomShape::SetShape(TShape* Value) {
  // Taking the held object again would free it and keep the dangling pointer.
  if (Value == FShape) return;
  delete std::exchange(FShape, nullptr);
  if (!Value) return;
  // The shape is the geometry's one owner: a geometry made with another owner (the canvas, as a reader
  // may make it) would otherwise be freed twice.
  InsertComponent(Value);
  FShape = Value;
  FShape->SetParent(nullptr);
  FShape->SetPosition(TPointF(0, 0));
  FShape->SetSize(Width(), Height());
  FitGeometryPath();
}

void TVEKCustomShape::Notification(TComponent* AComponent, TOperation Operation) {
  TVEKGraphicObject::Notification(AComponent, Operation);
  if (Operation == TOperation::opRemove && AComponent == FShape) FShape = nullptr;
}

void TVEKCustomShape::FitGeometryPath() {
  // Asked at every change of size: the geometry says whether it has data, without a cast.
  TPathData* data = FShape ? FShape->OwnPathData() : nullptr;
  if (!data || data->IsEmpty() || LocalRect().IsEmpty()) return;
  TPathData fitted;
  AddShapeOutline(fitted, FShape, OutlineRect());
  data->Assign(fitted);
}

TRectangle* TVEKCustomShape::AddShape(TShape* AShape, bool) {
  SetShape(AShape);
  // A reader adds a plain rectangle to nearly every shape: its exact type answers without a search.
  if (AShape && typeid(*AShape) == typeid(TRectangle)) return static_cast<TRectangle*>(AShape);
  return dynamic_cast<TRectangle*>(AShape);
}

void TVEKCustomShape::AddShapeOutline(TPathData& result, const TShape* AShape, const TRectF& r) {
  if (auto* rect = dynamic_cast<const TRectangle*>(AShape)) {
    result.AddRectangle(r, rect->XRadius(), rect->YRadius(), AllCorners, TCornerType::Round);
  } else if (dynamic_cast<const TEllipse*>(AShape)) {
    result.AddEllipse(r);
  } else if (auto* path = dynamic_cast<const TPath*>(AShape)) {
    TPathData data = path->Data();
    if (!data.IsEmpty()) {
      const TRectF b = data.GetBounds();
      if (IsFiniteRect(b)) {
        data.Translate(-b.Left, -b.Top);
        // An axis without extent (a straight horizontal or vertical path) cannot be stretched; it keeps
        // its zero extent instead of turning into NaN.
        const Single sx = b.Width() > 0 ? r.Width() / b.Width() : 1.0f;
        const Single sy = b.Height() > 0 ? r.Height() / b.Height() : 1.0f;
        data.Scale(sx, sy);
        data.Translate(r.Left, r.Top);
      }
    }
    result.AddPath(data);
  }
}

TRectF TVEKCustomShape::OutlineRect() const {
  TRectF r = LocalRect();
  const TVEKOutlineBrush* stroke = Stroke();
  if (stroke && stroke->Kind() != TBrushKind::None && !r.IsEmpty()) {
    const Single half = stroke->Thickness() / 2;
    r.Inflate(-half, -half);
  }
  if (r.Right < 0) r.Right = 1;
  if (r.Bottom < 0) r.Bottom = 1;
  return r;
}

std::unique_ptr<TPathData> TVEKCustomShape::PathDataFromShape(const TShape* AShape, bool AddCornerPoints) const {
  auto result = std::make_unique<TPathData>();
  const TRectF local = LocalRect();
  const TRectF r = OutlineRect();
  if (local.IsEmpty()) {
    result->AddRectangle(r, 0, 0);
    return result;
  }
  if (AddCornerPoints) {
    result->MoveTo(TPointF(0, 0));
    result->MoveTo(TPointF(Width(), Height()));
  }
  AddShapeOutline(*result, AShape, r);
  return result;
}

std::unique_ptr<TPathData> TVEKCustomShape::PathDataCombined() const {
  if (!FShape) return nullptr;
  return PathDataFromShape(FShape, true);
}

double TVEKCustomShape::CalculatePathLength() const {
  if (!FShape) return 0;
  std::unique_ptr<TPathData> p = PathDataFromShape(FShape, true);
  return FlattenedPathLength(*p);
}

TRectF TVEKCustomShape::InnerTextRect() const {
  const TRectF local(0, 0, Width(), Height());
  std::unique_ptr<TPathData> p = PathDataCombined();
  // Without geometry the outline is the object's own rectangle.
  if (!p) return local;
  p->FitToRect(TRectF(0, 0, kInnerGrid, kInnerGrid));

  constexpr int n = kInnerGrid + 1;
  // outside[y + 1][x + 1] is a running count of samples outside the outline, so that any candidate is
  // checked in constant time.
  std::vector<int> outside(size_t((n + 1) * (n + 1)), 0);
  const auto at = [&outside](int x, int y) -> int& { return outside[size_t(y * (n + 1) + x)]; };
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const int out = p->Contains(TPointF(float(x), float(y))) ? 0 : 1;
      at(x + 1, y + 1) = out + at(x, y + 1) + at(x + 1, y) - at(x, y);
    }
  const auto outsideIn = [&at](int l, int t, int r, int b) {
    return at(r + 1, b + 1) - at(l, b + 1) - at(r + 1, t) + at(l, t);
  };

  int bl = 0, bt = 0, br = 0, bb = 0;
  int bestArea = 0;
  for (int l = 0; l <= kInnerGrid; ++l)
    for (int t = 0; t <= kInnerGrid; ++t)
      for (int r = kInnerGrid; r >= l; --r) {
        // Nothing narrower can win once even the full height would not beat the best.
        if ((r - l) * (kInnerGrid - t) <= bestArea) break;
        for (int b = kInnerGrid; b >= t; --b) {
          const int area = (r - l) * (b - t);
          if (area <= bestArea) break;
          if (outsideIn(l, t, r, b) == 0) {
            bestArea = area;
            bl = l, bt = t, br = r, bb = b;
          }
        }
      }
  const Single w = Width(), h = Height();
  TRectF result(bl * w / kInnerGrid, bt * h / kInnerGrid, br * w / kInnerGrid, bb * h / kInnerGrid);
  if (w / 5 > result.Width()) result = local;
  return result;
}

// ---- Fill ----

TVEKCustomShape::TFillType TVEKCustomShape::GetFillType() const { return FFillType; }
TAlphaColor TVEKCustomShape::GetFillColor() const { return FFillColor; }
TAlphaColor TVEKCustomShape::GetFillColor2() const { return FFillColor2; }
Integer TVEKCustomShape::GetFillGradientDirection() const { return FFillGradientDirection; }
TVEKFillBrush* TVEKCustomShape::GetFill() { return &FFill; }

void TVEKCustomShape::SetGradientColors() {
  if (FFillType == TFillType::GradientLinear) {
    FFill.Gradient().SetColor(FFillColor);
    FFill.Gradient().SetColor1(FFillColor2);
  } else if (FFillType == TFillType::GradientRadial) {
    FFill.Gradient().SetColor(FFillColor2);
    FFill.Gradient().SetColor1(FFillColor);
  }
}

void TVEKCustomShape::SetFillType(TFillType Value) {
  if (Value == FFillType) return;
  if (FFillType == TFillType::Bitmap && FillImageData() && GetBase()) {
    // The bytes stay until they are replaced or the shape goes; only the registration ends.
    GetBase()->UnregisterImage(FillImageData());
    FFillPicture->Name.clear();
  }
  FFillEffect.reset();
  switch (Value) {
    case TFillType::None: FFill.SetKind(TBrushKind::None); break;
    case TFillType::Color:
      FFill.SetKind(TBrushKind::Solid);
      FFill.SetColor(FFillColor);
      break;
    case TFillType::GradientLinear:
    case TFillType::GradientRadial:
      FFill.SetKind(TBrushKind::Gradient);
      FFill.Gradient().SetStyle(Value == TFillType::GradientLinear ? TGradientStyle::Linear : TGradientStyle::Radial);
      break;
    case TFillType::Bitmap:
    case TFillType::EffectBlur:
    case TFillType::EffectPixelate:
    case TFillType::EffectMagnify:
      FFill.SetKind(TBrushKind::Bitmap);
      FFill.Bitmap().SetWrapMode(TWrapMode::TileStretch);
      break;
  }
  if (Value == TFillType::EffectBlur) FFillEffect = std::make_unique<TGaussianBlurEffect>();
  if (Value == TFillType::EffectPixelate) FFillEffect = std::make_unique<TPixelateEffect>();
  if (Value == TFillType::EffectMagnify) FFillEffect = std::make_unique<TMagnifyEffect>();
  FFillType = Value;
  SetGradientColors();
  FillEffectNeedsUpdate = FFillEffect != nullptr;
  Changed(this);
}

void TVEKCustomShape::SetFillColor(TAlphaColor Value) {
  if (Value == FFillColor) return;
  // A second colour that is the first at another alpha follows it, so a fresh shape's gradient keeps
  // fading the chosen colour out.
  if (SameRgb(FFillColor, FFillColor2)) FFillColor2 = WithRgbOf(FFillColor2, Value);
  FFillColor = Value;
  FFill.SetColor(Value);
  SetGradientColors();
  Changed(this);
}

void TVEKCustomShape::SetFillColor2(TAlphaColor Value) {
  if (Value == FFillColor2) return;
  FFillColor2 = Value;
  SetGradientColors();
  Changed(this);
}

void TVEKCustomShape::SetFillGradientDirection(Integer Value) {
  FFillGradientDirection = Value;
  TPointF start, stop;
  GradientPoints(Value, start, stop);
  // Most fills are no gradient: the line waits in the brush until one is made.
  FFill.SetGradientLine(start, stop);
}

// ---- Object interface ----

void TVEKCustomShape::StyleChanged(TVEKCanvasColorScheme* NewStyle) {
  if (NewStyle && FFillDefault) {
    const TAlphaColor c = NewStyle->GetStyleset(StylesetKind()).FillColor;
    FFillColor = c;
    FFillColor2 = c;
    FFill.SetColor(c);
  }
  TVEKGraphicObject::StyleChanged(NewStyle);
}

bool TVEKCustomShape::CanEditFill(bool) const { return true; }

bool TVEKCustomShape::GetIsContainer() const { return true; }

TRectF TVEKCustomShape::PaintRect(Single ARotationAngle, bool IncludeEffects) const {
  TPathData p;
  if (auto* rect = dynamic_cast<const TRectangle*>(FShape))
    p.AddRectangle(rect->BoundsRect(), rect->XRadius(), rect->YRadius());
  else if (auto* ellipse = dynamic_cast<const TEllipse*>(FShape))
    p.AddEllipse(ellipse->BoundsRect());
  else if (dynamic_cast<const TPath*>(FShape))
    // The free path as it is painted: fitted to the shape, whatever its stored data was last fitted to.
    AddShapeOutline(p, FShape, OutlineRect());
  else
    p.AddRectangle(LocalRect());
  TRectF r = UniteChildPaintRects(OutlinePaintRect(p, ARotationAngle, IncludeEffects), IncludeEffects);
  r.Offset(Position());
  return r;
}

TRectF TVEKCustomShape::CalcUpdateRect() const {
  TRectF r = TVEKGraphicObject::CalcUpdateRect();
  const TVEKOutlineBrush* stroke = Stroke();
  if (stroke && stroke->Kind() != TBrushKind::None) r.Inflate(stroke->Thickness(), stroke->Thickness());
  return r;
}

TCanvas* TVEKCustomShape::PaintingCanvas() const {
  if (TCanvas* c = TempCanvas()) return c;
  if (IScene* scene = Scene()) return scene->GetSceneCanvas();
  return nullptr;
}

bool TVEKCustomShape::PointInObjectLocal(Single X, Single Y) const {
  bool r = TVEKGraphicObject::PointInObjectLocal(X, Y);
  if (PointInFrametag(X, Y) || !r) return r;
  const TVEKOutlineBrush* stroke = Stroke();
  const bool noStroke = !stroke || stroke->Kind() == TBrushKind::None;
  if (FFillType == TFillType::None && noStroke) return true;
  // The outline test uses the path's own containment, so it answers the same with or without a
  // painting canvas (the editor tests clicks outside painting).
  if (!FShape) return true;
  std::unique_ptr<TPathData> p = PathDataFromShape(FShape, true);
  const TRectF local(0, 0, Width(), Height());
  p->FitToRect(local);
  const TPointF pt(X, Y);
  r = p->Contains(pt);
  if (r && FFillType == TFillType::None && p->Count() > 0 && p->Points(p->Count() - 1).Kind == TPathPointKind::Close) {
    const Single inset = kOutlineHitBand + (stroke ? stroke->Thickness() : 0);
    const TRectF inner(inset, inset, Width() - inset, Height() - inset);
    // A shape too small for an inside keeps all of it as band.
    if (inner.Width() > 0 && inner.Height() > 0) {
      p->FitToRect(inner);
      r = !p->Contains(pt);
    }
  }
  return r;
}

bool TVEKCustomShape::ApplyNewSize(bool NewPlatformDefault, Single& ANewWidth, Single& ANewHeight, Single& ALastWidth,
                                   Single& ALastHeight) {
  const Single minSize = 2 * BorderWidth();
  ANewWidth = std::max(ANewWidth, minSize);
  ANewHeight = std::max(ANewHeight, minSize);
  const bool result = TVEKGraphicObject::ApplyNewSize(NewPlatformDefault, ANewWidth, ANewHeight, ALastWidth, ALastHeight);
  if (FShape && GetBase()) {
    const TPointF p = FShape->Position();
    const Single w = Width(), h = Height();
    // A shape that had no extent gives no ratio: its geometry simply takes the new size.
    const Single fx = ALastWidth > 0 ? w / ALastWidth : 0;
    const Single fy = ALastHeight > 0 ? h / ALastHeight : 0;
    const Single nx = ALastWidth > 0 ? p.X * fx : 0;
    const Single ny = ALastHeight > 0 ? p.Y * fy : 0;
    const Single nw = ALastWidth > 0 ? FShape->Width() * fx : w;
    const Single nh = ALastHeight > 0 ? FShape->Height() * fy : h;
    FShape->SetPosition(TPointF(nx, ny));
    FShape->SetSize(nw, nh);
  }
  if (result) FitGeometryPath();
  if (FFillEffect) FillEffectNeedsUpdate = true;
  return result;
}

void TVEKCustomShape::Flip(bool Horz, bool Vert, bool ChangeRotation) {
  // The picture first: when its encoding fails nothing else has changed.
  if (FFillType == TFillType::Bitmap && FillImageData())
    FlipBitmapAndStream(FFill.Bitmap().Bitmap(), *FillImageData(), FillImageName(), Horz, Vert);
  else if (FFillEffect) {
    if (Horz) FFill.Bitmap().Bitmap().FlipHorizontal();
    if (Vert) FFill.Bitmap().Bitmap().FlipVertical();
  }
  if (auto* path = dynamic_cast<TPath*>(FShape)) {
    if (Horz) path->Data().ApplyMatrix(TMatrix::CreateScaling(-1, 1));
    if (Vert) path->Data().ApplyMatrix(TMatrix::CreateScaling(1, -1));
    FitGeometryPath();
  }
  TVEKGraphicObject::Flip(Horz, Vert, ChangeRotation);
}

void TVEKCustomShape::CopyFrom(TVEKObject* Source, TCopyAttributes Attributes) {
  if (Source == this) return;
  TVEKGraphicObject::CopyFrom(Source, Attributes);
  auto* src = dynamic_cast<TVEKCustomShape*>(Source);
  if (!src) return;
  const bool selfText = dynamic_cast<TVEKText*>(this) != nullptr;
  const bool srcText = dynamic_cast<TVEKText*>(src) != nullptr;
  if (Attributes.Contains(TCopyAttribute::CopyFill) && !srcText && !dynamic_cast<TVEKMarker*>(src) && !selfText) {
    if (src->GetFillType() != GetFillType()) SetFillType(src->GetFillType());
    FFill.Assign(*src->GetFill());
    FFillDefault = src->FFillDefault;
    FFillColor = src->GetFillColor();
    FFillColor2 = src->GetFillColor2();
    FFillGradientDirection = src->GetFillGradientDirection();
    // A picture fill without bytes has nothing to load; the copied brush picture stays as it is.
    if (FFillType == TFillType::Bitmap && src->FillImageData())
      LoadFillBitmapFromStream(*src->FillImageData(), src->FillImageName());
  }
  if (Attributes.Contains(TCopyAttribute::CopyShape) && !srcText && !selfText && src->FShape) {
    TShape* made = nullptr;
    if (auto* rect = dynamic_cast<TRectangle*>(src->FShape)) {
      auto* r = new TRectangle();
      r->SetXRadius(rect->XRadius());
      r->SetYRadius(rect->YRadius());
      made = r;
    } else if (dynamic_cast<TEllipse*>(src->FShape)) {
      made = new TEllipse();
    } else {
      auto* p = new TPath();
      if (auto* srcPath = dynamic_cast<TPath*>(src->FShape)) p->Data().SetData(srcPath->Data().Data());
      made = p;
    }
    AddShape(made, true);
  }
}

// ---- Painting ----

void TVEKCustomShape::PaintPlaceholder(TCanvas& Canvas) const {
  TStateScope state(Canvas);
  TStrokeBrush& s = Canvas.Stroke();
  s.SetKind(TBrushKind::Solid);
  s.SetColor(kPlaceholderColor);
  s.SetThickness(2);
  s.SetDash(TStrokeDash::Dash);
  TRectF r = LocalRect();
  r.Inflate(-1, -1);
  Canvas.DrawRect(r, 0, 0, AllCorners, Opacity() * 0.3f);
}

void TVEKCustomShape::PaintObject(const TPaintContext& Context) {
  if (!Context.Canvas) return;
  if (!Context.PaintTo && FFillEffect) UpdateFillEffect(Context);
  TSceneScope scene(*Context.Canvas);
  if (!scene) return;
  const TVEKOutlineBrush* stroke = Stroke();
  const bool strokeVisible = stroke && stroke->Kind() != TBrushKind::None;
  if (FShape && FFill.Kind() == TBrushKind::None && !strokeVisible) {
    if (GetBase() && !IsPreview(Context)) PaintPlaceholder(*Context.Canvas);
  } else if (!FShape) {
    TRectF r = LocalRect();
    DrawFillRect(Context, &FFill, r);
    if (strokeVisible) {
      const Single half = stroke->Thickness() / 2;
      r.Inflate(-half, -half);
      DrawStrokeRect(Context, stroke, r);
    }
  } else {
    std::unique_ptr<TPathData> p = PathDataFromShape(FShape, true);
    DrawFillPath(Context, &FFill, *p);
    DrawStrokePath(Context, stroke, *p);
  }
}
