/*
 * Turns a line's size, style, middle offset and caps into four local paths: the stroked line, a
 * cap for each end and an area for hit testing. BuildPaths clears and refills all four together,
 * so they always describe the same state. Changes to the object go through UpdatePath, which also
 * refreshes the effects, while painting and measuring call EnsurePaths to build the paths if they
 * are still empty. In each style a cap is placed at the true end of the line first, and only then
 * is the line shortened to make room for an arrowhead.
 */
#include "engine/model/line.h"

#include "engine/model/geometry_routines.h"
#include "platform/canvas.h"
#include "platform/numeric.h"

#include <QPainterPathStroker>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr double kSqrt2 = 1.4142135623730951;
// The single-precision value of pi, as the arc trimming measures with it.
constexpr double kPiSingle = double(3.1415927f);
// Beyond this radius a curved line is drawn straight: the arc would be indistinguishable from its chord
// and single-precision points on it would no longer be exact.
constexpr double kMaxArcRadius = 1e6;

using Cap = TVEKLine::TLineCap;
using Style = TVEKLine::TLineStyle;

// The angle of the vector from Q to P, radians.
double Angle(const TPointF& P, const TPointF& Q) { return std::atan2(double(P.Y) - Q.Y, double(P.X) - Q.X); }

// Rotates (x, y) about the origin. With y pointing down, a positive angle turns clockwise on the
// screen.
TPointF Turn(double x, double y, double angleRad) {
  const double c = std::cos(angleRad), s = std::sin(angleRad);
  return TPointF(float(x * c - y * s), float(x * s + y * c));
}

TPointF Mid(const TPointF& a, const TPointF& b) { return TPointF((a.X + b.X) / 2, (a.Y + b.Y) / 2); }

// Qt stores a cubic curve as three elements: the first carries the first control point, the next
// two the second control point and the end. That is why a curve skips two elements.
TPathData FromPainterPath(const QPainterPath& qp) {
  TPathData p;
  for (int i = 0; i < qp.elementCount(); ++i) {
    const QPainterPath::Element e = qp.elementAt(i);
    const TPointF pt(float(e.x), float(e.y));
    if (e.isMoveTo()) {
      p.MoveTo(pt);
    } else if (e.isLineTo()) {
      p.LineTo(pt);
    } else if (e.isCurveTo() && i + 2 < qp.elementCount()) {
      const QPainterPath::Element c2 = qp.elementAt(i + 1), end = qp.elementAt(i + 2);
      p.CurveTo(pt, TPointF(float(c2.x), float(c2.y)), TPointF(float(end.x), float(end.y)));
      i += 2;
    }
  }
  return p;
}

}  // namespace

// ---- Creation ----

TVEKLine::TVEKLine(TComponent* AOwner, QStringView AClassName) : TVEKGraphicObject(AOwner, AClassName) {
  TVEKOutlineBrush* s = Stroke();
  s->SetKind(TBrushKind::Solid);
  s->SetDash(TStrokeDash::Solid);
  s->SetThickness(1);
  s->SetCap(TStrokeCap::Flat);
  SetHeight(2);
}

TVEKLine::~TVEKLine() = default;

// ---- Sizes ----

Single TVEKLine::StrokeThickness() const {
  const TVEKOutlineBrush* s = Stroke();
  return s ? s->Thickness() : 0;
}

// With a thickness of 2, a size of value 0 gives 2 + 5 = 7 and a size of value 1 gives 12. The
// shapes in AddCap and the shortening of the line both build on this number, so they stay in step.
Single TVEKLine::CapSize(int end) const { return StrokeThickness() + 5 * (int(FLineCapSize[end]) + 1); }

Single TVEKLine::GetMinWidth() const {
  Single r = TVEKGraphicObject::GetMinWidth();
  const Single t = StrokeThickness();
  for (int end = 0; end < 2; ++end)
    if (FLineCaps[end] != Cap::lcNone) r += t * int(FLineCapSize[end]);
  return r;
}

bool TVEKLine::ApplyNewSize(bool NewPlatformDefault, Single& ANewWidth, Single& ANewHeight, Single& ALastWidth,
                            Single& ALastHeight) {
  // While the flag is set, the request is refused with its arguments untouched and the paths are
  // left alone.
  if (FCalculatingRect) return false;
  // The height is fixed, so both ends lie at y = 1 and any bend reaches outside the object's own
  // rectangle. The update and shadow rectangles are widened for that reason.
  ANewHeight = 2;
  const bool result = TVEKGraphicObject::ApplyNewSize(NewPlatformDefault, ANewWidth, ANewHeight, ALastWidth, ALastHeight);
  // Has to follow the inherited call, as the paths are built from the new width.
  UpdatePath();
  return result;
}

// ---- Paths ----

void TVEKLine::AddCap(TPathData& path, int end, const TPointF& P, double angleDeg) const {
  // Shapes are defined around P and then turned by the angle. An arrow has its tip at P and its
  // body towards positive y: turned by 270 degrees, (0, 2k) becomes (2k, 0), so the start cap of a
  // horizontal line reaches right, into the line.
  const double s = CapSize(end);
  const double a = DegToRad(angleDeg);
  auto at = [&](double x, double y, double turn) {
    const TPointF d = Turn(x, y, turn);
    return TPointF(P.X + d.X, P.Y + d.Y);
  };
  switch (FLineCaps[end]) {
    case Cap::lcNone: break;
    case Cap::lcCircle: {
      const float k = float(0.7 * s);
      path.AddEllipse(TRectF(P.X - k, P.Y - k, P.X + k, P.Y + k));
      break;
    }
    case Cap::lcSquare:
    case Cap::lcDiamond: {
      const double k = 0.5 * s;
      const double turn = FLineCaps[end] == Cap::lcDiamond ? a + DegToRad(45) : a;
      path.MoveTo(at(-k, -k, turn));
      path.LineTo(at(k, -k, turn));
      path.LineTo(at(k, k, turn));
      path.LineTo(at(-k, k, turn));
      path.ClosePath();
      break;
    }
    case Cap::lcArrow: {
      const double k = s;
      path.MoveTo(P);
      path.LineTo(at(-k, 2 * k, a));
      path.LineTo(at(k, 2 * k, a));
      path.ClosePath();
      break;
    }
  }
}

void TVEKLine::ShortenForArrow(int end, TPointF& P, double angleRad) const {
  if (FLineCaps[end] != Cap::lcArrow) return;
  // An arrow is 2 * CapSize long, so the stroke ends at its base instead of showing beside the
  // tip. The angle is the line's direction of travel: the start moves forward along it and the end
  // moves back. A CapSize of 7 takes off 14.
  const double d = 2.0 * CapSize(end) * (end == 0 ? 1 : -1);
  P = TPointF(float(P.X + d * std::cos(angleRad)), float(P.Y + d * std::sin(angleRad)));
}

void TVEKLine::BuildStraight(TPointF S, TPointF E) const {
  const double a = Angle(E, S);
  AddCap(FPathCaps0, 0, S, RadToDeg(a) + 270);
  AddCap(FPathCaps1, 1, E, RadToDeg(a) + 90);
  ShortenForArrow(0, S, a);
  ShortenForArrow(1, E, a);
  FPathLine.MoveTo(S);
  FPathLine.LineTo(E);
  const float t = StrokeThickness();
  // The hit area reaches one full thickness to either side, so a thin line is easier to catch. It
  // spans the shortened line only; the caps are tested by their own paths.
  FPathHittest.MoveTo(TPointF(S.X, S.Y - t));
  FPathHittest.LineTo(TPointF(E.X, E.Y - t));
  FPathHittest.LineTo(TPointF(E.X, E.Y + t));
  FPathHittest.LineTo(TPointF(S.X, S.Y + t));
  FPathHittest.ClosePath();
}

void TVEKLine::BuildBandHitPath() const {
  // The line path with its chord would enclose the whole area under a bend; only the stroke's
  // neighbourhood counts. The stroker's outline overlaps itself, so it is merged before it is tested by
  // the even-odd rule.
  QPainterPathStroker stroker;
  // The same reach as for a straight line: one thickness on either side of the stroke's centre.
  stroker.setWidth(2.0 * StrokeThickness());
  stroker.setCapStyle(Qt::FlatCap);
  stroker.setJoinStyle(Qt::RoundJoin);
  QPainterPath open;
  // Flattening leaves only straight pieces, so every point other than a move can be added as a
  // line.
  const TPathData flat = FPathLine.Flattened(0.25f);
  for (const TPathPoint& pt : flat.PointList()) {
    const QPointF q(pt.Point.X, pt.Point.Y);
    if (pt.Kind == TPathPointKind::MoveTo)
      open.moveTo(q);
    else
      open.lineTo(q);
  }
  FPathHittest = FromPainterPath(stroker.createStroke(open).simplified());
}

void TVEKLine::BuildCurved(const TPointF& S, const TPointF& E) const {
  const double m = FMiddleOffset;
  const double W = Width();
  const TPointF M = Mid(S, E);
  const double a = Angle(M, S);
  const TPointF bend = Turn(0, m, a);
  const double p2x = double(M.X) + bend.X, p2y = double(M.Y) + bend.Y;

  // The circle through S, the bend point and E.
  const double ax = S.X, ay = S.Y, bx = p2x, by = p2y, cx = E.X, cy = E.Y;
  // The three side lengths give the triangle's area by Heron's formula, and the radius is their
  // product over four times that area. With W = 100 and m = 10 the sides are 50.99, 100 and 50.99,
  // the area is 500 and R is 130.
  const double la = std::hypot(bx - cx, by - cy), lb = std::hypot(ax - cx, ay - cy), lc = std::hypot(ax - bx, ay - by);
  const double hp = (la + lb + lc) / 2;
  // For points nearly on one line rounding can make the product slightly negative, and its square
  // root would be NaN.
  const double area = std::sqrt(std::max(0.0, hp * (hp - la) * (hp - lb) * (hp - lc)));
  const double d = 2 * (ax * (by - cy) + bx * (cy - ay) + cx * (ay - by));
  const double R = area > 0 ? la * lb * lc / (4 * area) : INFINITY;
  // Start and end in one place, or all three points on one line: there is no circle, the line is drawn
  // straight; so is an arc too flat to tell from its chord.
  const bool tooFlat = std::abs(m) <= W / 2 && !(R < kMaxArcRadius);
  if (!(W > 0) || d == 0 || !std::isfinite(R) || tooFlat) {
    BuildStraight(S, E);
    return;
  }
  const double a2 = ax * ax + ay * ay, b2 = bx * bx + by * by, c2 = cx * cx + cy * cy;
  const TPointF C(float((a2 * (by - cy) + b2 * (cy - ay) + c2 * (ay - by)) / d),
                  float((a2 * (cx - bx) + b2 * (ax - cx) + c2 * (bx - ax)) / d));

  // Rounding can push the sine's argument just beyond -1 for a half circle.
  const double b = RadToDeg(std::asin(std::clamp((W / 2) / -R, -1.0, 1.0)));
  double start, sweep;
  // Up to half the width the bend needs at most a half circle, beyond that the larger part of one.
  // W = 100 and m = 10 give b = -22.62 and a sweep of 45.24 degrees; with m = 100, R is 62.5, b is
  // -53.13 and the sweep is 253.74.
  if (std::abs(m) <= W / 2) {
    sweep = -2 * b;
    start = m <= 0 ? b - 90 : b + 90;
  } else {
    sweep = 360 + 2 * b;
    start = m <= 0 ? 90 - b : -(b + 90);
  }
  // The untrimmed values are kept, because the cap angles below depend on how far each end was
  // trimmed.
  const double h = start, g = sweep;

  // Converts a length along the arc to degrees: for R = 130, a length of 14 is about 6.17 degrees.
  auto trim = [&](double L) { return 360 / (2 * R * kPiSingle) * L; };
  for (int end = 0; end < 2; ++end) {
    const double s = CapSize(end);
    double L = 0;
    switch (FLineCaps[end]) {
      case Cap::lcNone: break;
      case Cap::lcCircle: L = end == 0 ? 0.7 * s : 0.7 * s / kSqrt2; break;
      case Cap::lcSquare: L = end == 0 ? 0.5 * s : 0.5 * s / 2; break;
      case Cap::lcDiamond: L = end == 0 ? 0.5 * s * kSqrt2 : 0.5 * s / kSqrt2; break;
      case Cap::lcArrow: L = 2 * s; break;
    }
    if (L == 0) continue;
    const double D = trim(L);
    // The start angle belongs to S for a bend with m <= 0 and to E otherwise. Trimming that end
    // moves the start angle; trimming either end shortens the sweep.
    if ((end == 0 && m <= 0) || (end == 1 && m > 0)) start += D;
    sweep -= D;
  }

  const double aDeg = RadToDeg(a);
  const TPointF radius{float(R), float(R)};
  // For a positive m the arc is walked backwards with a negative sweep, so the path runs from S to
  // E in both cases.
  if (m <= 0)
    FPathLine.AddArc(C, radius, float(start + aDeg), float(sweep));
  else
    FPathLine.AddArc(C, radius, float(start + aDeg + sweep), float(-sweep));

  // The band between the arcs of radius R - t and R + t, closed at its ends. As two open figures, each
  // closed by its own chord, the sliver between the two chords would count as well.
  const float t = StrokeThickness();
  // The inner radius stops at 0 when the stroke is thicker than the arc's radius.
  FPathHittest.AddArc(C, TPointF(std::max(float(R) - t, 0.0f), std::max(float(R) - t, 0.0f)), float(start + aDeg),
                      float(sweep));
  FPathHittest.AddArcJoined(C, TPointF(float(R) + t, float(R) + t), float(start + aDeg + sweep), float(-sweep));
  FPathHittest.ClosePath();

  // Each cap lies along the chord it covers: halfway between the untrimmed and the trimmed arc end.
  const double first = start - (start - h) / 2 + aDeg;
  // A radius angle can serve as a cap's angle because the cap's own axis stands at a right angle
  // to it, along the arc. The far end adds 180 degrees so that its cap faces back into the line.
  const double second = start + sweep + 180 - (start - h + sweep - g) / 2 + aDeg;
  AddCap(FPathCaps0, 0, S, m <= 0 ? first : second);
  AddCap(FPathCaps1, 1, E, m <= 0 ? second : first);
}

void TVEKLine::UpdatePath() {
  if (IsDestroying()) return;
  BuildPaths();
  UpdateEffects();
}

void TVEKLine::EnsurePaths() const {
  // An empty line path means "not built yet", since each branch of BuildPaths adds to it. The
  // effects are not refreshed here, so const methods can call this freely.
  if (FPathLine.IsEmpty() && !IsDestroying()) BuildPaths();
}

void TVEKLine::BuildPaths() const {
  TPointF S(0, Height() / 2);
  TPointF E(Width(), Height() / 2);
  FPathLine.Clear();
  FPathCaps0.Clear();
  FPathCaps1.Clear();
  FPathHittest.Clear();

  const float m = FMiddleOffset;
  const TPointF M = Mid(S, E);
  // Without a noticeable offset every style is a plain straight line.
  if (std::abs(m) <= 0.0001f) {
    BuildStraight(S, E);
  } else {
    switch (FLineStyle) {
      case Style::lsCurved: BuildCurved(S, E); break;
      case Style::lsBent:
      case Style::lsSmoothCurved: {
        // A cubic with both control points in one place gets only three quarters of the way to
        // them: for m = 30 the point lies 40 away and the curve reaches 30. The caps aim at this
        // same point, so they follow the curve's direction at its ends.
        const TPointF B(M.X, M.Y + (FLineStyle == Style::lsBent ? m : m / 0.75f));
        const double a1 = Angle(B, S);
        AddCap(FPathCaps0, 0, S, RadToDeg(a1) + 270);
        ShortenForArrow(0, S, a1);
        const double a2 = Angle(E, B);
        AddCap(FPathCaps1, 1, E, RadToDeg(a2) + 90);
        ShortenForArrow(1, E, a2);
        FPathLine.MoveTo(S);
        if (FLineStyle == Style::lsBent) {
          FPathLine.LineTo(B);
          FPathLine.LineTo(E);
        } else {
          // Both control points on B2: without arrowheads the curve passes through M + (0, m).
          TPointF B2 = Mid(S, E);
          // The second term makes up for ends that ShortenForArrow has moved up or down, and keeps
          // the curve's middle at Height() / 2 + m. Without arrowheads it is zero.
          B2.Y += (m + (Height() - S.Y - E.Y) / 2) / 0.75f;
          FPathLine.CurveTo(B2, B2, E);
        }
        break;
      }
      case Style::lsSCurved: {
        const TPointF B1(M.X, M.Y - 2 * m);
        const double a1 = Angle(B1, S);
        AddCap(FPathCaps0, 0, S, RadToDeg(a1) + 270);
        ShortenForArrow(0, S, a1);
        TPointF B2 = Mid(S, E);
        B2.Y += 2 * m;
        const double a2 = Angle(E, B2);
        AddCap(FPathCaps1, 1, E, RadToDeg(a2) + 90);
        ShortenForArrow(1, E, a2);
        FPathLine.MoveTo(S);
        // Without arrowheads S.X is 0 and B2.X is half the width, so both control points sit at
        // mid-width, one 2 * m above and the other 2 * m below.
        FPathLine.CurveTo(TPointF(S.X + B2.X, S.Y - 2 * m), TPointF(E.X - B2.X, E.Y + 2 * m), E);
        break;
      }
      case Style::lsZigzag: {
        // Both bends are worked out anew from S and E at each call, so they follow an end that has
        // been shortened. For width 100, height 2 and m = 10 they start as (35, -9.3) and (65,
        // 11.3).
        auto bend1 = [&] { return TPointF((S.X + E.X) * 0.35f, (S.Y + E.Y) * 0.35f - m); };
        auto bend2 = [&] { return TPointF((S.X + E.X) * 0.65f, (S.Y + E.Y) * 0.65f + m); };
        const double a1 = Angle(bend1(), S);
        AddCap(FPathCaps0, 0, S, RadToDeg(a1) + 270);
        ShortenForArrow(0, S, a1);
        const double a2 = Angle(E, bend2());
        AddCap(FPathCaps1, 1, E, RadToDeg(a2) + 90);
        ShortenForArrow(1, E, a2);
        FPathLine.MoveTo(S);
        FPathLine.LineTo(bend1());
        FPathLine.LineTo(bend2());
        FPathLine.LineTo(E);
        break;
      }
    }
    // Comes last because it widens the finished line path. BuildCurved has already made its own
    // band.
    if (FLineStyle != Style::lsCurved) BuildBandHitPath();
  }
}

// ---- Notifications ----

void TVEKLine::Changed(TComponent* Sender) {
  TVEKGraphicObject::Changed(Sender);
  // During an update or while loading the rebuild is put off; FinishUpdate makes up for it once.
  if (!IsUpdating() && !IsLoading()) UpdatePath();
}

void TVEKLine::FinishUpdate() {
  if (!IsLoading()) UpdatePath();
  TVEKGraphicObject::FinishUpdate();
}

void TVEKLine::Flip(bool Horz, bool Vert, bool) {
  // Only the parameters are mirrored; the paths are then rebuilt from them rather than
  // transformed.
  if (Horz) {
    std::swap(FLineCaps[0], FLineCaps[1]);
    std::swap(FLineCapSize[0], FLineCapSize[1]);
  }
  if (Vert) FMiddleOffset = -FMiddleOffset;
  UpdatePath();
}

void TVEKLine::CopyFrom(TVEKObject* Source, TCopyAttributes Attributes) {
  if (Source == this) return;
  TVEKGraphicObject::CopyFrom(Source, Attributes);
  if (!Attributes.Contains(TCopyAttribute::CopyShape)) return;
  if (auto* src = dynamic_cast<TVEKLine*>(Source)) {
    FLineStyle = src->FLineStyle;
    FLineCaps[0] = src->FLineCaps[0];
    FLineCaps[1] = src->FLineCaps[1];
  }
}

double TVEKLine::CalculatePathLength() const {
  // Measures a copy, so that the stored path keeps its curves. Caps are not counted, nor is the
  // length an arrowhead takes away.
  TPathData copy(FPathLine);
  return FlattenedPathLength(copy);
}

// ---- Painting and hit testing ----

void TVEKLine::PaintObject(const TPaintContext& Context) {
  if (IsDestroying() || !Context.Canvas) return;
  EnsurePaths();
  const TVEKOutlineBrush* stroke = Stroke();
  if (!stroke) return;
  TSceneScope scene(*Context.Canvas);
  if (!scene) return;
  // The caps are filled with what the line is stroked with.
  TBrush capBrush;
  capBrush.Assign(*stroke);
  if (!FPathCaps0.IsEmpty()) DrawFillPath(Context, &capBrush, FPathCaps0);
  if (!FPathCaps1.IsEmpty()) DrawFillPath(Context, &capBrush, FPathCaps1);
  DrawStrokePath(Context, stroke, FPathLine);
}

bool TVEKLine::PointInObjectLocal(Single X, Single Y) const {
  TCanvas* canvas = TempCanvas();
  // The canvas serves only to test points against paths, so the scene's own will do when there is
  // no temporary one. With neither, nothing is hit.
  if (!canvas)
    if (IScene* scene = Scene()) canvas = scene->GetSceneCanvas();
  if (!canvas) return false;
  const TPointF p(X, Y);
  return canvas->PtInPath(p, FPathHittest) || canvas->PtInPath(p, FPathCaps0) || canvas->PtInPath(p, FPathCaps1);
}

TRectF TVEKLine::PaintRect(Single ARotationAngle, bool IncludeEffects) const {
  EnsurePaths();
  TPathData p(FPathLine);
  if (!FPathCaps0.IsEmpty()) p.AddPath(FPathCaps0);
  if (!FPathCaps1.IsEmpty()) p.AddPath(FPathCaps1);
  TRectF r = OutlinePaintRect(std::move(p), ARotationAngle, IncludeEffects);
  // The paths are local, so the position is added once their painted extent is known.
  r.Offset(Position());
  return r;
}

TRectF TVEKLine::CalcUpdateRect() const {
  TRectF r = TVEKGraphicObject::CalcUpdateRect();
  const float m = std::abs(FMiddleOffset);
  // Makes room for the bend on both sides, as the inherited rectangle knows only the object's
  // small height.
  r.Inflate(0, m);
  // The paths are local; the platform's rectangle is absolute.
  for (const TPathData* p : {&FPathHittest, &FPathCaps0, &FPathCaps1})
    if (!p->IsEmpty()) r = UnionRect(r, LocalToAbsolute(p->GetBounds()));
  r.Inflate(100, 100);
  if (const TVEKOutlineBrush* stroke = Stroke()) r.Inflate(stroke->Thickness(), stroke->Thickness());
  // Turned last, so that the bend, the caps and the margins are all inside the rotated bounds.
  return RotatedBounds(r, RotationAngle());
}

// ---- Shadow area ----

TRectF TVEKLine::WidenShadowRect(const TRectF& ARect) const {
  // Without this a bent line's shadow would be cut off at the object's flat rectangle.
  EnsurePaths();
  TRectF r = UnionRect(ARect, FPathLine.GetBounds());
  if (!FPathCaps0.IsEmpty()) r = UnionRect(r, FPathCaps0.GetBounds());
  if (!FPathCaps1.IsEmpty()) r = UnionRect(r, FPathCaps1.GetBounds());
  return r;
}

// The shadow bitmap already spans the widened area, so the caps' reach needs no offset of its own.
TPointF TVEKLine::AdjustShadowOffset(const TPointF& APlatformOffset) const { return APlatformOffset; }
