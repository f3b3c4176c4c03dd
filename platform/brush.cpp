/*
 * Holds fill and stroke settings and turns them into Qt brushes and pens fitted to the rectangle
 * being painted. A brush owns its gradient and picture, makes them on demand, and hooks their
 * OnChanged to its own Changed(), so a change in a part reaches whoever listens to the brush.
 * Stroke brushes add thickness, cap, join and dash on top, and ToQtPen wraps the brush from
 * ToQtBrush in a pen. Nothing converted is cached: the Qt objects are built again from the current
 * settings at each request.
 */
#include "platform/brush.h"

#include "platform/color.h"

#include <QBrush>
#include <QColor>
#include <QLinearGradient>
#include <QPen>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace {

// Goes through fromRgba because building a QColor straight from a QRgb drops the alpha.
QColor ToQColor(TAlphaColor c) { return QColor::fromRgba(c); }

}  // namespace

// ---- TGradient -------------------------------------------------------------------------------------

TGradient::TGradient() : FPoints{{TAlphaColors::Black, 0}, {TAlphaColors::White, 1}} {}

void TGradient::Changed() {
  if (OnChanged) OnChanged();
}

void TGradient::SetPoints(std::vector<TGradientPoint> points) {
  if (points == FPoints) return;
  FPoints = std::move(points);
  Changed();
}

// The point goes to the end of the list whatever its offset, and so becomes the one Color1()
// reports. Order by offset is made later, on sorted copies, by InterpolateColor and ToQtBrush.
void TGradient::AddPoint(TAlphaColor color, float offset) {
  FPoints.push_back({color, offset});
  Changed();
}

TAlphaColor TGradient::Color() const { return FPoints.empty() ? TAlphaColors::Null : FPoints.front().Color; }

void TGradient::SetColor(TAlphaColor c) {
  if (FPoints.empty()) FPoints = {{c, 0}, {TAlphaColors::White, 1}};
  if (FPoints.front().Color == c) return;
  FPoints.front().Color = c;
  Changed();
}

TAlphaColor TGradient::Color1() const { return FPoints.empty() ? TAlphaColors::Null : FPoints.back().Color; }

void TGradient::SetColor1(TAlphaColor c) {
  if (FPoints.size() < 2) FPoints = {{Color(), 0}, {c, 1}};
  if (FPoints.back().Color == c) return;
  FPoints.back().Color = c;
  Changed();
}

void TGradient::SetStyle(TGradientStyle s) {
  if (s == FStyle) return;
  FStyle = s;
  Changed();
}

void TGradient::SetStartPosition(const TPointF& p) {
  if (p == FStartPosition) return;
  FStartPosition = p;
  Changed();
}

void TGradient::SetStopPosition(const TPointF& p) {
  if (p == FStopPosition) return;
  FStopPosition = p;
  Changed();
}

// Works on a sorted copy, so the points may be stored in any order; the stable sort keeps points
// of equal offset in list order. Offsets before the first or past the last point take that point's
// colour. With points at 0.2 and 0.6, offset 0.3 gives t = 0.1 / 0.4 = 0.25.
TAlphaColor TGradient::InterpolateColor(float offset) const {
  if (FPoints.empty()) return TAlphaColors::Null;
  std::vector<TGradientPoint> pts = FPoints;
  std::stable_sort(pts.begin(), pts.end(), [](const auto& a, const auto& b) { return a.Offset < b.Offset; });
  if (offset <= pts.front().Offset) return pts.front().Color;
  if (offset >= pts.back().Offset) return pts.back().Color;
  for (size_t i = 1; i < pts.size(); ++i) {
    // The first point at or past the offset closes the segment. The previous point lies below the
    // offset, or an earlier test would have returned. Where two points share an offset, asking for
    // exactly that offset gives the earlier one's colour.
    if (offset <= pts[i].Offset) {
      const float span = pts[i].Offset - pts[i - 1].Offset;
      const float t = span <= 0 ? 1.f : (offset - pts[i - 1].Offset) / span;
      return ::InterpolateColor(pts[i - 1].Color, pts[i].Color, t);
    }
  }
  return pts.back().Color;
}

// OnChanged is not copied: it belongs to the target, and for a gradient inside a brush it is the
// link to that brush.
void TGradient::Assign(const TGradient& source) {
  if (&source == this) return;
  FPoints = source.FPoints;
  FStyle = source.FStyle;
  FStartPosition = source.FStartPosition;
  FStopPosition = source.FStopPosition;
  Changed();
}

bool TGradient::Equals(const TGradient& o) const {
  return FPoints == o.FPoints && FStyle == o.FStyle && FStartPosition == o.FStartPosition &&
         FStopPosition == o.FStopPosition;
}

// Qt wants stops in ascending order, hence the sorted copy. The radial case walks it backwards
// because 1 - offset reverses the order: points at 0 and 0.3 become stops 0.7 and 1. Start and
// stop positions only matter to the linear style.
QBrush TGradient::ToQtBrush(const TRectF& rect) const {
  QGradientStops stops;
  std::vector<TGradientPoint> pts = FPoints;
  std::stable_sort(pts.begin(), pts.end(), [](const auto& a, const auto& b) { return a.Offset < b.Offset; });
  if (FStyle == TGradientStyle::Linear) {
    for (const auto& p : pts) stops.append({std::clamp(double(p.Offset), 0.0, 1.0), ToQColor(p.Color)});
    // Relative positions become coordinates of rect: with Left 10 and width 200, an X of 0.5 lands
    // at 110.
    QLinearGradient g(rect.Left + FStartPosition.X * rect.Width(), rect.Top + FStartPosition.Y * rect.Height(),
                      rect.Left + FStopPosition.X * rect.Width(), rect.Top + FStopPosition.Y * rect.Height());
    g.setStops(stops);
    g.setSpread(QGradient::PadSpread);
    return QBrush(g);
  }
  // Radial gradients run from the rim (offset 0) to the centre (offset 1), filling the ellipse inscribed
  // in the rectangle.
  for (auto it = pts.rbegin(); it != pts.rend(); ++it)
    stops.append({std::clamp(1.0 - double(it->Offset), 0.0, 1.0), ToQColor(it->Color)});
  // A unit circle at the origin, which the transform below stretches into the ellipse; a plain
  // radius could only give a circle.
  QRadialGradient g(QPointF(0, 0), 1.0);
  g.setStops(stops);
  QBrush b(g);
  QTransform t;
  // Points are scaled first and then moved, although translate is called first. A 200 by 100
  // rectangle at the origin gives scale (100, 50) and centre (100, 50).
  t.translate(rect.Left + rect.Width() / 2, rect.Top + rect.Height() / 2);
  // The lower bound keeps the transform invertible when the rectangle has no width or height.
  t.scale(std::max(rect.Width() / 2, 1e-6f), std::max(rect.Height() / 2, 1e-6f));
  b.setTransform(t);
  return b;
}

// ---- TBrushBitmap ----------------------------------------------------------------------------------

TBrushBitmap::TBrushBitmap() : FBitmap(std::make_unique<TBitmap>()) {}

// Notifies on every call, since the pictures are not compared.
void TBrushBitmap::SetBitmap(const TBitmap& b) {
  FBitmap->Assign(b);
  if (OnChanged) OnChanged();
}

void TBrushBitmap::SetWrapMode(TWrapMode m) {
  if (m == FWrapMode) return;
  FWrapMode = m;
  if (OnChanged) OnChanged();
}

void TBrushBitmap::Assign(const TBrushBitmap& source) {
  if (&source == this) return;
  FBitmap->Assign(*source.FBitmap);
  FWrapMode = source.FWrapMode;
  if (OnChanged) OnChanged();
}

// ---- TBrush ----------------------------------------------------------------------------------------

TBrush::TBrush(TBrushKind kind, TAlphaColor color) : FKind(kind), FColor(color) {}

// Const because the const Gradient() also comes here, which is why FGradient is mutable. Once the
// gradient exists, its own positions count and FGradientStart and FGradientStop are no longer read
// for it.
TGradient& TBrush::OwnGradient() const {
  if (!FGradient) {
    FGradient = std::make_unique<TGradient>();
    FGradient->SetStartPosition(FGradientStart);
    FGradient->SetStopPosition(FGradientStop);
    // Hooked up after the positions are set, so making the gradient is not reported as a change.
    // The captured pointer stays valid because the brush owns the gradient and cannot be copied.
    FGradient->OnChanged = [self = const_cast<TBrush*>(this)] { self->Changed(); };
  }
  return *FGradient;
}

void TBrush::SetGradientLine(const TPointF& start, const TPointF& stop) {
  if (FGradient) {
    // No Changed() here: the gradient's setters report through the callback that OwnGradient
    // installed.
    FGradient->SetStartPosition(start);
    FGradient->SetStopPosition(stop);
    return;
  }
  if (start != FGradientStart) {
    FGradientStart = start;
    Changed();
  }
  if (stop != FGradientStop) {
    FGradientStop = stop;
    Changed();
  }
}

TBrushBitmap& TBrush::OwnBitmap() const {
  if (!FBitmap) {
    FBitmap = std::make_unique<TBrushBitmap>();
    FBitmap->OnChanged = [self = const_cast<TBrush*>(this)] { self->Changed(); };
  }
  return *FBitmap;
}

void TBrush::Changed() {
  if (OnChanged) OnChanged();
}

void TBrush::SetKind(TBrushKind k) {
  if (k == FKind) return;
  FKind = k;
  Changed();
}

void TBrush::SetColor(TAlphaColor c) {
  if (c == FColor) return;
  FColor = c;
  Changed();
}

void TBrush::Assign(const TBrush& source) {
  if (&source == this) return;
  // The callback is set aside while the parts are assigned, because each part reports to Changed()
  // and listeners would see a half-copied brush. They get one call at the end instead, even when
  // nothing differed.
  auto saved = std::move(OnChanged);
  FKind = source.FKind;
  FColor = source.FColor;
  // A part the source never made is the default one (a gradient along the line the source keeps); a part
  // made here stays, as a caller may hold it.
  if (source.FGradient) {
    OwnGradient().Assign(*source.FGradient);
  } else if (FGradient) {
    TGradient made;
    made.SetStartPosition(source.FGradientStart);
    made.SetStopPosition(source.FGradientStop);
    FGradient->Assign(made);
  } else {
    FGradientStart = source.FGradientStart;
    FGradientStop = source.FGradientStop;
  }
  if (source.FBitmap) OwnBitmap().Assign(*source.FBitmap);
  else if (FBitmap) FBitmap->Assign(TBrushBitmap());
  OnChanged = std::move(saved);
  Changed();
}

bool TBrush::IsNone() const {
  switch (FKind) {
    case TBrushKind::None:
      return true;
    case TBrushKind::Bitmap:
      // Looks at the member and not at Bitmap(), which would create an empty picture just to
      // answer the question.
      return !FBitmap || FBitmap->Bitmap().IsEmpty();
    case TBrushKind::Gradient:
      return Gradient().Points().empty();
    default:
      return false;
  }
}

QBrush TBrush::ToQtBrush(const TRectF& rect) const {
  switch (FKind) {
    case TBrushKind::None:
      return QBrush(Qt::NoBrush);
    case TBrushKind::Solid:
    // A resource brush paints with its plain colour.
    case TBrushKind::Resource:
      return QBrush(ToQColor(FColor));
    case TBrushKind::Gradient:
      return Gradient().ToQtBrush(rect);
    case TBrushKind::Bitmap: {
      // Also keeps the divisions by the picture's width and height below from dividing by zero.
      if (!FBitmap || FBitmap->Bitmap().IsEmpty()) return QBrush(Qt::NoBrush);
      QBrush b(FBitmap->Bitmap().Image());
      QTransform t;
      // Moves the texture's origin to the rectangle's corner; otherwise the tiles would be laid
      // out from the coordinate origin and the picture would slide as the shape moves.
      t.translate(rect.Left, rect.Top);
      if (FBitmap->WrapMode() == TWrapMode::TileStretch)
        t.scale(rect.Width() / FBitmap->Bitmap().Width(), rect.Height() / FBitmap->Bitmap().Height());
      b.setTransform(t);
      return b;
    }
  }
  return QBrush(Qt::NoBrush);
}

// ---- TStrokeBrush ----------------------------------------------------------------------------------

TStrokeBrush::TStrokeBrush(TBrushKind kind, TAlphaColor color) : TBrush(kind, color) {}

void TStrokeBrush::SetThickness(float t) {
  if (t == FThickness) return;
  FThickness = t;
  Changed();
}

void TStrokeBrush::SetCap(TStrokeCap c) {
  if (c == FCap) return;
  FCap = c;
  Changed();
}

void TStrokeBrush::SetJoin(TStrokeJoin j) {
  if (j == FJoin) return;
  FJoin = j;
  Changed();
}

void TStrokeBrush::SetDash(TStrokeDash d) {
  if (d == FDash) return;
  FDash = d;
  Changed();
}

void TStrokeBrush::SetCustomDash(const std::vector<float>& dash, float offset) {
  FCustomDash = dash;
  FDashOffset = offset;
  FDash = TStrokeDash::Custom;
  Changed();
}

// Dash at thickness 2 draws 6 units and leaves 2 free.
std::vector<float> StrokeDashPattern(TStrokeDash ADash) {
  switch (ADash) {
    case TStrokeDash::Dash:
      return {3, 1};
    case TStrokeDash::Dot:
      return {1, 1};
    case TStrokeDash::DashDot:
      return {3, 1, 1, 1};
    case TStrokeDash::DashDotDot:
      return {3, 1, 1, 1, 1, 1};
    case TStrokeDash::Solid:
    case TStrokeDash::Custom:
      break;
  }
  return {};
}

std::vector<float> TStrokeBrush::DashArray() const {
  return FDash == TStrokeDash::Custom ? FCustomDash : StrokeDashPattern(FDash);
}

// The stroke's fields are copied before the base call, because the base sends the notification and
// listeners must find the whole stroke in place. A source that is no stroke brush leaves
// thickness, cap, join and dash as they are.
void TStrokeBrush::Assign(const TBrush& source) {
  if (&source == this) return;
  if (auto* s = dynamic_cast<const TStrokeBrush*>(&source)) {
    FThickness = s->FThickness;
    FCap = s->FCap;
    FJoin = s->FJoin;
    FDash = s->FDash;
    FCustomDash = s->FCustomDash;
    FDashOffset = s->FDashOffset;
  }
  TBrush::Assign(source);
}

bool TStrokeBrush::IsNoneStroke() const {
  // Written as a negated comparison so that a NaN thickness counts as no stroke too.
  if (IsNone() || !(FThickness > 0)) return true;
  const auto dash = DashArray();
  if (dash.empty()) return false;
  // Adds up the even entries, which are the dashes; the odd ones are gaps. The pattern {0, 2}
  // gives 0 and shows nothing with flat caps.
  float on = 0;
  for (size_t i = 0; i < dash.size(); i += 2) on += std::max(dash[i], 0.f);
  // A dash of length zero still shows as a dot with round caps.
  return on <= 0 && FCap == TStrokeCap::Flat;
}

QPen TStrokeBrush::ToQtPen(const TRectF& rect) const {
  // Qt draws a pen of width 0 as a one-pixel line, so callers rule out a zero thickness with
  // IsNoneStroke first.
  QPen pen(ToQtBrush(rect), FThickness);
  pen.setCapStyle(FCap == TStrokeCap::Round ? Qt::RoundCap : Qt::FlatCap);
  switch (FJoin) {
    case TStrokeJoin::Miter:
      pen.setJoinStyle(Qt::MiterJoin);
      break;
    case TStrokeJoin::Round:
      pen.setJoinStyle(Qt::RoundJoin);
      break;
    case TStrokeJoin::Bevel:
      pen.setJoinStyle(Qt::BevelJoin);
      break;
  }
  auto dash = DashArray();
  if (!dash.empty()) {
    if (dash.size() % 2 == 1) dash.insert(dash.end(), dash.begin(), dash.end());
    QList<qreal> pattern;
    // Qt needs positive entries; a zero dash stays invisible at this length.
    for (float d : dash) pattern.append(std::max(double(d), 1e-4));
    // Qt counts these lengths in pen widths, just as DashArray does, so they are not multiplied by
    // the thickness. The call also switches the pen to Qt::CustomDashLine, which
    // TCanvas::OutlineOutsideClip tests for.
    pen.setDashPattern(pattern);
    pen.setDashOffset(FDashOffset);
  }
  return pen;
}
