/*
 * Builds, measures, transforms, hit-tests and converts vector outlines kept as one flat list of
 * tagged points, where a cubic takes three CurveTo entries and a Close carries the start of its
 * figure. Arcs, ellipses, quadratic curves and rounded corners are turned into cubics or lines as
 * they are added, so the later steps handle just four kinds of point. Flattening and the Qt
 * conversion go through WalkPath, and containment works on the flattened copy. Text is written by
 * Data and parsed by TPathTextReader, which replays the commands through the building methods.
 * Methods that change the list finish with Changed, which runs the owner's handler if one is set.
 */
#include "platform/path_data.h"

#include "platform/exception.h"
#include "platform/numeric.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The control-point factor of a cubic that approximates a quarter ellipse.
constexpr double kQuarterKappa = 0.5522847498307936;
// Rounded rectangle corners pull their control points halfway towards the corner.
constexpr float kCornerFactor = 0.5f;
// Upper bound of line segments one curve flattens into, so absurd coordinates cannot exhaust memory.
constexpr int kMaxFlattenSegments = 512;
// The flatness used to decide containment.
constexpr float kContainsTolerance = 0.01f;

TPointF Lerp(const TPointF& a, const TPointF& b, float t) { return {a.X + (b.X - a.X) * t, a.Y + (b.Y - a.Y) * t}; }

TPointF CubicAt(const TPointF& p0, const TPointF& c1, const TPointF& c2, const TPointF& p3, double t) {
  double u = 1 - t;
  // The four weights add up to 1; at t = 0.5 they are 1/8, 3/8, 3/8 and 1/8. For the points (0,0),
  // (0,100), (100,100), (100,0) that gives (50,75).
  double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
  return TPointF(float(a * p0.X + b * c1.X + c * c2.X + d * p3.X), float(a * p0.Y + b * c1.Y + c * c2.Y + d * p3.Y));
}

// Segments needed so that the chords stay within tolerance of the cubic (Wang's bound).
int CubicSegments(const TPointF& p0, const TPointF& c1, const TPointF& c2, const TPointF& p3, float tolerance) {
  // The second differences of the control points measure how far the curve bends. They are zero
  // for evenly spaced points on a line, which then need a single segment.
  double ax = double(p0.X) - 2.0 * c1.X + c2.X, ay = double(p0.Y) - 2.0 * c1.Y + c2.Y;
  double bx = double(c1.X) - 2.0 * c2.X + p3.X, by = double(c1.Y) - 2.0 * c2.Y + p3.Y;
  double m = std::max(std::sqrt(ax * ax + ay * ay), std::sqrt(bx * bx + by * by));
  // A zero, negative or NaN tolerance falls back to a quarter of a unit, which also keeps the
  // division below valid.
  double tol = tolerance > 0 ? double(tolerance) : 0.25;
  // For (0,0), (0,100), (100,100), (100,0) and a tolerance of 0.25, m is about 141.4, the root
  // about 20.6 and the result 21 segments.
  double n = std::ceil(std::sqrt(0.75 * m / tol));
  // Infinite or NaN coordinates end up here as one segment; the conversion to int below is reached
  // with finite values only.
  if (!std::isfinite(n) || n < 1) return 1;
  return n > kMaxFlattenSegments ? kMaxFlattenSegments : int(n);
}

// Walks a path calling the handlers with the current point; curves arrive as whole triples.
template <typename OnMove, typename OnLine, typename OnCurve, typename OnClose>
void WalkPath(const std::vector<TPathPoint>& pts, OnMove onMove, OnLine onLine, OnCurve onCurve, OnClose onClose) {
  // cur is where the next segment begins and start is where a Close returns to. Both are kept here
  // because a stored point knows only its own position.
  TPointF cur, start;
  size_t i = 0;
  while (i < pts.size()) {
    const TPathPoint& pt = pts[i];
    switch (pt.Kind) {
      case TPathPointKind::MoveTo:
        onMove(pt.Point);
        cur = start = pt.Point;
        ++i;
        break;
      case TPathPointKind::LineTo:
        onLine(cur, pt.Point);
        cur = pt.Point;
        ++i;
        break;
      case TPathPointKind::CurveTo:
        // Both following entries are checked before they are read, so a curve cut short at the end
        // of the list or by another kind is never read past its points.
        if (i + 2 < pts.size() && pts[i + 1].Kind == TPathPointKind::CurveTo &&
            pts[i + 2].Kind == TPathPointKind::CurveTo) {
          onCurve(cur, pt.Point, pts[i + 1].Point, pts[i + 2].Point);
          cur = pts[i + 2].Point;
          i += 3;
        } else {
          // An incomplete curve cannot come from the building operations; treat its points as lines.
          onLine(cur, pt.Point);
          cur = pt.Point;
          ++i;
        }
        break;
      case TPathPointKind::Close:
        onClose(cur, start);
        // Drawing that goes on after a close without a new move begins at the start of the closed
        // figure.
        cur = start;
        ++i;
        break;
    }
  }
}

void RotatePoint(double& x, double& y, double cosPhi, double sinPhi) {
  // Both results are computed before either is stored, since the second still needs the old x.
  double rx = x * cosPhi - y * sinPhi;
  double ry = x * sinPhi + y * cosPhi;
  x = rx;
  y = ry;
}

}  // namespace

// --- Points ------------------------------------------------------------------------------------------

TPathData& TPathData::operator=(const TPathData& o) {
  // Assigning a path to itself changes nothing, so the handler is not run. Only the points are
  // taken over; the target keeps its own OnChanged.
  if (this != &o) {
    FPoints = o.FPoints;
    Changed();
  }
  return *this;
}

void TPathData::Changed() {
  if (OnChanged) OnChanged();
}

TPointF TPathData::FigureStart() const {
  // Searched from the back, because a path can hold several figures and the latest move belongs to
  // the current one.
  for (auto it = FPoints.rbegin(); it != FPoints.rend(); ++it)
    if (it->Kind == TPathPointKind::MoveTo) return it->Point;
  return TPointF();
}

// After a close this is the start of the figure, since the Close entry stores that point. The
// relative building methods rely on it; on an empty path they count from a default point.
TPointF TPathData::LastPoint() const {
  if (FPoints.empty()) return TPointF();
  return FPoints.back().Point;
}

void TPathData::Clear() {
  FPoints.clear();
  Changed();
}

void TPathData::AddPath(const TPathData& path) {
  std::vector<TPathPoint> copy = path.FPoints;  // path may be this one
  FPoints.insert(FPoints.end(), copy.begin(), copy.end());
  Changed();
}

// --- Building ----------------------------------------------------------------------------------------

void TPathData::MoveTo(const TPointF& p) {
  FPoints.push_back({TPathPointKind::MoveTo, p});
  Changed();
}

void TPathData::MoveToRel(const TPointF& d) { MoveTo(LastPoint() + d); }

void TPathData::LineTo(const TPointF& p) {
  FPoints.push_back({TPathPointKind::LineTo, p});
  Changed();
}

void TPathData::LineToRel(const TPointF& d) { LineTo(LastPoint() + d); }
void TPathData::HLineTo(float x) { LineTo(TPointF(x, LastPoint().Y)); }
void TPathData::HLineToRel(float dx) { LineTo(TPointF(LastPoint().X + dx, LastPoint().Y)); }
void TPathData::VLineTo(float y) { LineTo(TPointF(LastPoint().X, y)); }
void TPathData::VLineToRel(float dy) { LineTo(TPointF(LastPoint().X, LastPoint().Y + dy)); }

void TPathData::CurveTo(const TPointF& control1, const TPointF& control2, const TPointF& end) {
  FPoints.push_back({TPathPointKind::CurveTo, control1});
  FPoints.push_back({TPathPointKind::CurveTo, control2});
  FPoints.push_back({TPathPointKind::CurveTo, end});
  Changed();
}

void TPathData::CurveToRel(const TPointF& control1, const TPointF& control2, const TPointF& end) {
  // Read once before anything is added: all three offsets count from the same current point, not
  // from one another.
  TPointF o = LastPoint();
  CurveTo(o + control1, o + control2, o + end);
}

void TPathData::SmoothCurveTo(const TPointF& control2, const TPointF& end) {
  TPointF cur = LastPoint();
  TPointF c1 = cur;
  size_t n = FPoints.size();
  // When the path ends in a curve, its second control is mirrored through the current point, so
  // the direction carries on without a kink. With the curve ending at (10,0) and that control at
  // (8,3), the new first control is (12,-3). Otherwise the first control is the current point
  // itself.
  if (n >= 3 && FPoints[n - 1].Kind == TPathPointKind::CurveTo && FPoints[n - 2].Kind == TPathPointKind::CurveTo)
    c1 = cur * 2 - FPoints[n - 2].Point;
  CurveTo(c1, control2, end);
}

void TPathData::SmoothCurveToRel(const TPointF& control2, const TPointF& end) {
  TPointF o = LastPoint();
  SmoothCurveTo(o + control2, o + end);
}

void TPathData::QuadCurveTo(const TPointF& control, const TPointF& end) {
  TPointF cur = LastPoint();
  // A quadratic is exactly a cubic whose controls lie two thirds of the way from each end to the
  // single control. From (0,0) over (3,6) to (6,0) they become (2,4) and (4,4).
  CurveTo(Lerp(cur, control, 2.0f / 3), Lerp(end, control, 2.0f / 3), end);
}

void TPathData::ClosePath() {
  // Nothing to close on an empty path or right after a close.
  if (FPoints.empty() || FPoints.back().Kind == TPathPointKind::Close) return;
  // The start is stored with the close so that LastPoint is right for whatever follows.
  FPoints.push_back({TPathPointKind::Close, FigureStart()});
  Changed();
}

namespace {

// Cubic curves for the arc of an ellipse (rotated by phi) from theta1 over dtheta (radians); the
// current point is expected at the arc's start.
void AppendEllipseArc(std::vector<TPathPoint>& pts, double cx, double cy, double rx, double ry, double phi,
                      double theta1, double dtheta) {
  // One cubic covers at most a quarter turn, beyond which the fit gets visibly worse. The small
  // subtraction keeps rounding from making a fifth piece out of a full turn.
  int segments = int(std::ceil(std::fabs(dtheta) / (kPi / 2) - 1e-9));
  if (segments < 1) segments = 1;
  double seg = dtheta / segments;
  // The length of the control arms relative to the tangents. For a quarter turn it is 4/3 *
  // tan(22.5 degrees), about 0.5523, the same as kQuarterKappa. It takes the sign of the sweep, so
  // backward arcs get their arms turned round as well.
  double alpha = 4.0 / 3.0 * std::tan(seg / 4);
  double cosPhi = std::cos(phi), sinPhi = std::sin(phi);
  // Gives the point at an angle and the derivative there. Both are rotated, but only the point is
  // moved by the centre, because the derivative is a direction.
  auto at = [&](double th, double& x, double& y, double& dx, double& dy) {
    x = rx * std::cos(th);
    y = ry * std::sin(th);
    dx = -rx * std::sin(th);
    dy = ry * std::cos(th);
    RotatePoint(x, y, cosPhi, sinPhi);
    RotatePoint(dx, dy, cosPhi, sinPhi);
    x += cx;
    y += cy;
  };
  for (int i = 0; i < segments; ++i) {
    double t1 = theta1 + seg * i, t2 = theta1 + seg * (i + 1);
    double x1, y1, dx1, dy1, x2, y2, dx2, dy2;
    at(t1, x1, y1, dx1, dy1);
    at(t2, x2, y2, dx2, dy2);
    // The first control goes forward along the tangent at the piece's start, the second back along
    // the tangent at its end, so neighbouring pieces join smoothly.
    pts.push_back({TPathPointKind::CurveTo, TPointF(float(x1 + alpha * dx1), float(y1 + alpha * dy1))});
    pts.push_back({TPathPointKind::CurveTo, TPointF(float(x2 - alpha * dx2), float(y2 - alpha * dy2))});
    pts.push_back({TPathPointKind::CurveTo, TPointF(float(x2), float(y2))});
  }
}

}  // namespace

void TPathData::AppendArc(const TPointF& center, const TPointF& radius, float startAngle, float sweepAngle,
                          bool newFigure) {
  // More than a full turn is cut to one turn. A NaN passes through the clamp and is caught by the
  // finite check below.
  double sweep = std::clamp(double(sweepAngle), -360.0, 360.0);
  double a1 = DegToRad(startAngle);
  TPointF start(float(center.X + radius.X * std::cos(a1)), float(center.Y + radius.Y * std::sin(a1)));
  // A joined arc is linked to the current point by a line, but on an empty path there is nothing
  // to join, so it starts a figure as well.
  if (newFigure || FPoints.empty())
    FPoints.push_back({TPathPointKind::MoveTo, start});
  else
    FPoints.push_back({TPathPointKind::LineTo, start});
  // Without a usable sweep the path still gets the start point, just no curve.
  if (std::isfinite(sweep) && std::isfinite(a1) && sweep != 0)
    AppendEllipseArc(FPoints, center.X, center.Y, radius.X, radius.Y, 0, a1, DegToRad(sweep));
  Changed();
}

void TPathData::AddArc(const TPointF& center, const TPointF& radius, float startAngle, float sweepAngle) {
  AppendArc(center, radius, startAngle, sweepAngle, true);
}

void TPathData::AddArcJoined(const TPointF& center, const TPointF& radius, float startAngle, float sweepAngle) {
  AppendArc(center, radius, startAngle, sweepAngle, false);
}

void TPathData::ArcTo(const TPointF& radius, float xAxisRotation, bool largeArc, bool sweep, const TPointF& end) {
  TPointF cur = LastPoint();
  double rx = std::fabs(double(radius.X)), ry = std::fabs(double(radius.Y));
  // Without a chord the ellipse is not determined, so nothing is added and the handler is not run.
  if (cur == end) return;
  // An arc with a flat or infinite radius becomes a straight line. This also protects the
  // divisions by the radii further down.
  if (rx == 0 || ry == 0 || !std::isfinite(rx) || !std::isfinite(ry)) {
    LineTo(end);
    return;
  }
  double phi = DegToRad(xAxisRotation);
  double cosPhi = std::cos(phi), sinPhi = std::sin(phi);
  // Half the chord, turned into the axes of the ellipse, so that the centre can be found as if
  // there were no rotation.
  double dx = (double(cur.X) - end.X) / 2, dy = (double(cur.Y) - end.Y) / 2;
  double x1p = cosPhi * dx + sinPhi * dy;
  double y1p = -sinPhi * dx + cosPhi * dy;
  // Above 1 the ellipse is too small to reach both ends and is enlarged until it just does. From
  // (0,0) to (10,0) with radii of 3, lambda is 25/9, the scale 5/3 and the radii become 5, with
  // the centre halfway along the chord.
  double lambda = (x1p * x1p) / (rx * rx) + (y1p * y1p) / (ry * ry);
  if (lambda > 1) {
    double s = std::sqrt(lambda);
    rx *= s;
    ry *= s;
  }
  double num = rx * rx * ry * ry - rx * rx * y1p * y1p - ry * ry * x1p * x1p;
  double den = rx * rx * y1p * y1p + ry * ry * x1p * x1p;
  // After the enlargement num should be zero, but rounding can push it just below; the max keeps
  // the root real.
  double coef = den > 0 ? std::sqrt(std::max(0.0, num / den)) : 0;
  // Two ellipses pass through both ends, one centre on each side of the chord, and the two flags
  // together pick the side. From (10,0) to (0,10) with radii of 10, a small arc with sweep set
  // keeps coef at 1, which puts the centre at (0,0).
  if (largeArc == sweep) coef = -coef;
  double cxp = coef * rx * y1p / ry;
  double cyp = -coef * ry * x1p / rx;
  double cx = cosPhi * cxp - sinPhi * cyp + (double(cur.X) + end.X) / 2;
  double cy = sinPhi * cxp + cosPhi * cyp + (double(cur.Y) + end.Y) / 2;
  auto angle = [](double ux, double uy, double vx, double vy) {
    // The signed angle from the first vector to the second, between minus and plus half a turn.
    return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
  };
  double theta1 = angle(1, 0, (x1p - cxp) / rx, (y1p - cyp) / ry);
  double dtheta = angle((x1p - cxp) / rx, (y1p - cyp) / ry, (-x1p - cxp) / rx, (-y1p - cyp) / ry);
  // The sweep flag decides the direction. An angle of the wrong sign goes round the other way:
  // with sweep set, -90 degrees becomes 270.
  if (!sweep && dtheta > 0) dtheta -= 2 * kPi;
  if (sweep && dtheta < 0) dtheta += 2 * kPi;
  // Extreme coordinates or radii can overflow on the way; the path then still reaches the end, by
  // a line.
  if (!std::isfinite(theta1) || !std::isfinite(dtheta)) {
    LineTo(end);
    return;
  }
  AppendEllipseArc(FPoints, cx, cy, rx, ry, phi, theta1, dtheta);
  // End exactly where asked, whatever the rounding of the arc.
  FPoints.back().Point = end;
  Changed();
}

void TPathData::AddEllipse(const TRectF& rect) {
  TRectF r = rect.Normalized();
  double rx = r.Width() / 2.0, ry = r.Height() / 2.0;
  double cx = r.Left + rx, cy = r.Top + ry;
  FPoints.push_back({TPathPointKind::MoveTo, TPointF(float(cx + rx), float(cy))});
  AppendEllipseArc(FPoints, cx, cy, rx, ry, 0, 0, 2 * kPi);
  // The sine of a full turn is not exactly zero after rounding, so the last point is set to equal
  // the first and the close adds no tiny edge.
  FPoints.back().Point = TPointF(float(cx + rx), float(cy));
  FPoints.push_back({TPathPointKind::Close, TPointF(float(cx + rx), float(cy))});
  Changed();
}

// Adds the corner between two points on neighbouring sides. The path must already stand at from,
// and the caller runs Changed. The numbers below take the corner at (0,0), from at (0,10) and to
// at (10,0).
void TPathData::AddCorner(const TPointF& from, const TPointF& to, const TPointF& corner, TCornerType type) {
  switch (type) {
    case TCornerType::Round:
      // The controls are (0,5) and (5,0), each halfway to the corner.
      FPoints.push_back({TPathPointKind::CurveTo, Lerp(from, corner, kCornerFactor)});
      FPoints.push_back({TPathPointKind::CurveTo, Lerp(to, corner, kCornerFactor)});
      FPoints.push_back({TPathPointKind::CurveTo, to});
      break;
    case TCornerType::Bevel:
      FPoints.push_back({TPathPointKind::LineTo, to});
      break;
    case TCornerType::InnerRound: {
      const float k = float(kQuarterKappa);
      // A quarter ellipse around the corner itself, curving into the rectangle. The controls are
      // about (5.5,10) and (10,5.5).
      FPoints.push_back({TPathPointKind::CurveTo, from + (to - corner) * k});
      FPoints.push_back({TPathPointKind::CurveTo, to + (from - corner) * k});
      FPoints.push_back({TPathPointKind::CurveTo, to});
      break;
    }
    case TCornerType::InnerLine:
      // Cuts a rectangular notch: first to the inner point (10,10), then to the next side.
      FPoints.push_back({TPathPointKind::LineTo, from + (to - corner)});
      FPoints.push_back({TPathPointKind::LineTo, to});
      break;
  }
}

void TPathData::AddRectangle(const TRectF& rect, float xRadius, float yRadius, TCorners corners,
                             TCornerType cornerType) {
  TRectF r = rect.Normalized();
  // Radii may be negative and count by size. They stop at half a side, so two corners on one side
  // can meet but not overlap.
  float xr = std::min(std::fabs(xRadius), r.Width() / 2);
  float yr = std::min(std::fabs(yRadius), r.Height() / 2);
  // Written as a negation so that a NaN radius also gives plain corners.
  if (!(xr > 0) || !(yr > 0)) corners = TCorners::None();
  const float L = r.Left, T = r.Top, R = r.Right, B = r.Bottom;
  auto has = [&](TCorner c) { return corners.Contains(c); };
  auto line = [&](float x, float y) { FPoints.push_back({TPathPointKind::LineTo, TPointF(x, y)}); };

  // The outline runs from the top left over the top right, bottom right and bottom left. Each line
  // ends where the next corner begins, which is the from point AddCorner expects.
  if (has(TCorner::TopLeft)) {
    FPoints.push_back({TPathPointKind::MoveTo, TPointF(L, T + yr)});
    AddCorner(TPointF(L, T + yr), TPointF(L + xr, T), TPointF(L, T), cornerType);
  } else {
    FPoints.push_back({TPathPointKind::MoveTo, TPointF(L, T)});
  }
  if (has(TCorner::TopRight)) {
    line(R - xr, T);
    AddCorner(TPointF(R - xr, T), TPointF(R, T + yr), TPointF(R, T), cornerType);
  } else {
    line(R, T);
  }
  if (has(TCorner::BottomRight)) {
    line(R, B - yr);
    AddCorner(TPointF(R, B - yr), TPointF(R - xr, B), TPointF(R, B), cornerType);
  } else {
    line(R, B);
  }
  if (has(TCorner::BottomLeft)) {
    line(L + xr, B);
    AddCorner(TPointF(L + xr, B), TPointF(L, B - yr), TPointF(L, B), cornerType);
  } else {
    line(L, B);
  }
  FPoints.push_back({TPathPointKind::Close, FigureStart()});
  Changed();
}

// --- Geometry ----------------------------------------------------------------------------------------

TRectF TPathData::GetBounds() const {
  if (FPoints.empty()) return TRectF::Empty();
  // Starting from the first point keeps the origin out of the bounds of a path that lies
  // elsewhere. Control points count too, so the box can be larger than the drawn curve: a curve
  // that peaks at 75 with controls at 100 reports 100.
  TRectF r(FPoints[0].Point, FPoints[0].Point);
  for (const TPathPoint& p : FPoints) {
    r.Left = std::min(r.Left, p.Point.X);
    r.Top = std::min(r.Top, p.Point.Y);
    r.Right = std::max(r.Right, p.Point.X);
    r.Bottom = std::max(r.Bottom, p.Point.Y);
  }
  return r;
}

void TPathData::Translate(float dx, float dy) {
  for (TPathPoint& p : FPoints) {
    p.Point.X += dx;
    p.Point.Y += dy;
  }
  Changed();
}

void TPathData::Scale(float sx, float sy) {
  for (TPathPoint& p : FPoints) {
    p.Point.X *= sx;
    p.Point.Y *= sy;
  }
  Changed();
}

void TPathData::ApplyMatrix(const TMatrix& m) {
  for (TPathPoint& p : FPoints) p.Point = m.Map(p.Point);
  Changed();
}

void TPathData::FitToRect(const TRectF& rect) {
  if (FPoints.empty()) return;
  TRectF b = GetBounds();
  // A path without width or height cannot be stretched that way; a factor of 1 avoids the division
  // by zero and puts it on the left or top edge of the rectangle.
  float sx = b.Width() > 0 ? rect.Width() / b.Width() : 1;
  float sy = b.Height() > 0 ? rect.Height() / b.Height() : 1;
  for (TPathPoint& p : FPoints) {
    // With bounds from 10 to 30 and a target from 0 to 100 the factor is 5, so an x of 20 lands on
    // 50.
    p.Point.X = rect.Left + (p.Point.X - b.Left) * sx;
    p.Point.Y = rect.Top + (p.Point.Y - b.Top) * sy;
  }
  Changed();
}

TPathData TPathData::Flattened(float tolerance) const {
  TPathData out;
  std::vector<TPathPoint>& o = out.FPoints;
  o.reserve(FPoints.size());
  WalkPath(
      FPoints, [&](const TPointF& p) { o.push_back({TPathPointKind::MoveTo, p}); },
      [&](const TPointF&, const TPointF& p) { o.push_back({TPathPointKind::LineTo, p}); },
      [&](const TPointF& p0, const TPointF& c1, const TPointF& c2, const TPointF& p3) {
        int n = CubicSegments(p0, c1, c2, p3, tolerance);
        // Only the inner points are computed; the end is added as stored below, so rounding opens
        // no gap to the next segment.
        for (int i = 1; i < n; ++i) o.push_back({TPathPointKind::LineTo, CubicAt(p0, c1, c2, p3, double(i) / n)});
        o.push_back({TPathPointKind::LineTo, p3});
      },
      [&](const TPointF&, const TPointF& start) { o.push_back({TPathPointKind::Close, start}); });
  return out;
}

void TPathData::Flatten(float tolerance) {
  FPoints = Flattened(tolerance).FPoints;
  Changed();
}

bool TPathData::Contains(const TPointF& p, TFillRule rule) const {
  // The points (control points included) hold the whole outline.
  const TRectF b = GetBounds();
  // Besides saving work for distant points, the negated test turns away a NaN coordinate.
  if (FPoints.empty() || !(p.X >= b.Left && p.X <= b.Right && p.Y >= b.Top && p.Y <= b.Bottom)) return false;
  const double px = p.X, py = p.Y;
  int winding = 0, crossings = 0;
  auto edge = [&](const TPointF& a, const TPointF& b) {
    double ay = a.Y, by = b.Y;
    // Counts an edge only when its ends lie on different sides of the horizontal through the
    // point, with an end exactly on it counted as not above. A vertex shared by two edges is
    // therefore not counted twice, and horizontal edges drop out before the division.
    if ((ay > py) == (by > py)) return;
    double x = a.X + (py - ay) * (double(b.X) - a.X) / (by - ay);
    // Only crossings to the right of the point count. Inside two nested squares drawn in the same
    // direction there are 2 crossings and a winding of 2, so the point is outside by the even-odd
    // rule and inside by the winding rule.
    if (px < x) {
      ++crossings;
      winding += by > ay ? 1 : -1;
    }
  };
  // Open figures are closed by an implicit edge back to their start.
  bool open = false;
  TPointF figStart, last;
  auto closeOpen = [&]() {
    if (open) edge(last, figStart);
    open = false;
  };
  TPathData flat = Flattened(kContainsTolerance);
  for (const TPathPoint& pt : flat.FPoints) {
    switch (pt.Kind) {
      case TPathPointKind::MoveTo:
        closeOpen();
        figStart = last = pt.Point;
        break;
      case TPathPointKind::LineTo:
      case TPathPointKind::CurveTo:
        if (!open) {
          // A figure that starts without a move starts where the last one ended.
          figStart = last;
          open = true;
        }
        edge(last, pt.Point);
        last = pt.Point;
        break;
      case TPathPointKind::Close:
        // The closing edge is counted here, from the last point back to the start of the figure.
        closeOpen();
        last = figStart = pt.Point;
        break;
    }
  }
  closeOpen();
  return rule == TFillRule::EvenOdd ? (crossings % 2) != 0 : winding != 0;
}

QPainterPath TPathData::ToQPainterPath(TFillRule rule) const {
  QPainterPath path;
  path.setFillRule(rule == TFillRule::EvenOdd ? Qt::OddEvenFill : Qt::WindingFill);
  // Set while Qt has no current point matching ours: at the beginning and after a close. The next
  // segment then moves to the walked position first.
  bool needMove = true;
  WalkPath(
      FPoints,
      [&](const TPointF& p) {
        path.moveTo(p.ToQt());
        needMove = false;
      },
      [&](const TPointF& cur, const TPointF& p) {
        if (needMove) path.moveTo(cur.ToQt());
        needMove = false;
        path.lineTo(p.ToQt());
      },
      [&](const TPointF& cur, const TPointF& c1, const TPointF& c2, const TPointF& p3) {
        if (needMove) path.moveTo(cur.ToQt());
        needMove = false;
        path.cubicTo(c1.ToQt(), c2.ToQt(), p3.ToQt());
      },
      [&](const TPointF&, const TPointF&) {
        path.closeSubpath();
        needMove = true;
      });
  return path;
}

// --- Text form ---------------------------------------------------------------------------------------

namespace {

// Writes the general form into out (at least 32 bytes); returns the length.
int FormatPathNumber(double value, char* out) {
  if (std::isnan(value)) return int(std::strlen(std::strcpy(out, "NAN")));
  if (std::isinf(value)) return int(std::strlen(std::strcpy(out, value > 0 ? "INF" : "-INF")));
  // Covers negative zero too, which is written without its sign.
  if (value == 0) {
    out[0] = '0';
    return 1;
  }
  // d.dddddddddddddde[+-]x: 15 significant digits, correctly rounded.
  char sci[40];
  // to_chars does not depend on the locale and does not terminate its output, so the zero is added
  // by hand before strchr and atoi read it.
  auto res = std::to_chars(sci, sci + sizeof sci, value, std::chars_format::scientific, 14);
  *res.ptr = 0;
  const char* m = sci;
  char* o = out;
  if (*m == '-') {
    *o++ = '-';
    ++m;
  }
  const char* e = std::strchr(m, 'e');
  const int exponent = std::atoi(e + 1);
  char digits[20];
  int n = 0;
  // Gathers the digits without the point and then drops trailing zeros. For 150 the text
  // 1.50000000000000e+02 leaves the digits 15 and the exponent 2.
  for (const char* q = m; q < e; ++q)
    if (*q != '.') digits[n++] = *q;
  while (n > 1 && digits[n - 1] == '0') --n;
  // Very large and very small values use an exponent: 1e15 gives 1E15 and 0.000001 gives 1E-6,
  // while 0.00001 is still written out.
  if (exponent >= 15 || exponent < -5) {
    *o++ = digits[0];
    if (n > 1) {
      *o++ = '.';
      for (int i = 1; i < n; ++i) *o++ = digits[i];
    }
    o += std::sprintf(o, "E%d", exponent);
  } else if (exponent >= 0) {
    const int intLen = exponent + 1;
    // Places beyond the kept digits are filled with zeros, so 15 with exponent 2 becomes 150. For
    // 12.5 the digits 125 with exponent 1 split into 12 and 5.
    for (int i = 0; i < intLen; ++i) *o++ = i < n ? digits[i] : '0';
    if (n > intLen) {
      *o++ = '.';
      for (int i = intLen; i < n; ++i) *o++ = digits[i];
    }
  } else {
    *o++ = '0';
    *o++ = '.';
    // For 0.00123 the exponent is -3, so two zeros follow the point before the digits 123.
    for (int i = 0; i < -exponent - 1; ++i) *o++ = '0';
    for (int i = 0; i < n; ++i) *o++ = digits[i];
  }
  *o = 0;
  return int(o - out);
}

}  // namespace

QString PathNumberText(double value) {
  char buf[48];
  int len = FormatPathNumber(value, buf);
  return QString::fromLatin1(buf, len);
}

QString TPathData::Data() const {
  QString s;
  s.reserve(qsizetype(FPoints.size()) * 24);
  char buf[48];
  auto pt = [&](const TPointF& p) {
    // The float is widened to double and printed with up to 15 digits, more than the nine that
    // bring back the same float. A stored 0.1 therefore appears as 0.100000001490116.
    s += QLatin1String(buf, FormatPathNumber(p.X, buf));
    s += QLatin1Char(',');
    s += QLatin1String(buf, FormatPathNumber(p.Y, buf));
    s += QLatin1Char(' ');
  };
  size_t i = 0;
  while (i < FPoints.size()) {
    const TPathPoint& p = FPoints[i];
    switch (p.Kind) {
      case TPathPointKind::MoveTo:
        s += QLatin1Char('M');
        pt(p.Point);
        ++i;
        break;
      case TPathPointKind::LineTo:
        s += QLatin1Char('L');
        pt(p.Point);
        ++i;
        break;
      case TPathPointKind::CurveTo:
        s += QLatin1Char('C');
        // One letter is followed by up to three points. Consecutive curves each get their own
        // letter, and the bounds check stops a short run at the end of the list.
        for (int k = 0; k < 3 && i < FPoints.size() && FPoints[i].Kind == TPathPointKind::CurveTo; ++k, ++i)
          pt(FPoints[i].Point);
        break;
      case TPathPointKind::Close:
        s += QStringLiteral("Z ");
        ++i;
        break;
    }
  }
  return s;
}

namespace {

// Reads path text in one pass and replays it on a path. It keeps pointers into the text's buffer,
// so the text must outlive it unchanged. FP stays between FBegin and FEnd and marks the place an
// error reports.
class TPathTextReader {
 public:
  explicit TPathTextReader(const QString& text)
      : FBegin(reinterpret_cast<const char16_t*>(text.utf16())), FP(FBegin), FEnd(FBegin + text.size()) {}

  void Read(TPathData& path) {
    char cmd = 0;
    // Absolute positions of the latest controls, used only when prev shows that the preceding
    // command was of the matching family.
    TPointF lastCubic, lastQuad;
    char prev = 0;
    for (;;) {
      SkipBlanks();
      if (FP == FEnd) break;
      const char16_t* segmentStart = FP;
      const int countBefore = path.Count();
      const char16_t c = *FP;
      if (IsCommand(c)) {
        cmd = char(c);
        ++FP;
      } else if (IsNumberStart()) {
        // A number without a letter repeats the last command, which is not possible at the
        // beginning or after a close.
        if (cmd == 0 || cmd == 'z' || cmd == 'Z') Fail();
        // A repeated move continues as lines.
        if (cmd == 'M') cmd = 'L';
        if (cmd == 'm') cmd = 'l';
      } else {
        Fail();
      }
      const bool rel = cmd >= 'a';
      // Taken before the operands are read and the path grows; all the offsets of a relative
      // command count from this point.
      const TPointF cur = path.LastPoint();
      const TPointF o = rel ? cur : TPointF();
      const char up = rel ? char(cmd - ('a' - 'A')) : cmd;
      switch (up) {
        case 'M':
          path.MoveTo(o + Point());
          break;
        case 'L':
          path.LineTo(o + Point());
          break;
        case 'H':
          path.LineTo(TPointF(o.X + Number(), cur.Y));
          break;
        case 'V':
          path.LineTo(TPointF(cur.X, o.Y + Number()));
          break;
        case 'C': {
          // Separate declarations fix the reading order. As arguments of one call the points could
          // be read from the text in any order.
          TPointF c1 = o + Point(), c2 = o + Point(), e = o + Point();
          path.CurveTo(c1, c2, e);
          lastCubic = c2;
          break;
        }
        case 'S': {
          TPointF c2 = o + Point(), e = o + Point();
          // Goes by the previous command and not by the stored points, because arcs and quadratics
          // are stored as curves too and must not be mirrored here.
          TPointF c1 = prev == 'C' || prev == 'S' ? cur * 2 - lastCubic : cur;
          path.CurveTo(c1, c2, e);
          lastCubic = c2;
          break;
        }
        case 'Q': {
          TPointF q = o + Point(), e = o + Point();
          path.QuadCurveTo(q, e);
          lastQuad = q;
          break;
        }
        case 'T': {
          TPointF e = o + Point();
          // After M0,0 Q5,5 10,0 a T20,0 mirrors the control to (15,-5). The mirrored control is
          // kept, so a chain of T commands goes on alternating.
          TPointF q = prev == 'Q' || prev == 'T' ? cur * 2 - lastQuad : cur;
          path.QuadCurveTo(q, e);
          lastQuad = q;
          break;
        }
        case 'A': {
          float rx = Number(), ry = Number(), rot = Number();
          bool large = Flag(), sweep = Flag();
          TPointF e = o + Point();
          path.ArcTo(TPointF(rx, ry), rot, large, sweep, e);
          break;
        }
        case 'Z':
          path.ClosePath();
          break;
        default:
          Fail();
      }
      // Finite numbers can still add up to points beyond the float range (relative moves, reflected
      // controls, arcs of huge radius); such a path could not be written back as numbers.
      const std::vector<TPathPoint>& pts = path.PointList();
      // Only the points added by this command are checked; the earlier ones passed in their own
      // round.
      for (size_t i = size_t(countBefore); i < pts.size(); ++i) {
        if (!std::isfinite(pts[i].Point.X) || !std::isfinite(pts[i].Point.Y)) {
          // Goes back to where the command began, so that the error names that place and not the
          // text after it.
          FP = segmentStart;
          Fail();
        }
      }
      // Kept in upper case, so relative and absolute forms count as the same family.
      prev = up;
    }
  }

 private:
  static bool IsCommand(char16_t c) {
    switch (c) {
      case 'M': case 'm': case 'L': case 'l': case 'H': case 'h': case 'V': case 'v': case 'C': case 'c':
      case 'S': case 's': case 'Q': case 'q': case 'T': case 't': case 'A': case 'a': case 'Z': case 'z':
        return true;
      default:
        return false;
    }
  }
  static bool IsBlank(char16_t c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }
  static bool IsDigit(char16_t c) { return c >= '0' && c <= '9'; }
  void SkipBlanks() {
    while (FP != FEnd && IsBlank(*FP)) ++FP;
  }
  void SkipSeparators() {
    SkipBlanks();
    if (FP != FEnd && *FP == ',') {
      ++FP;
      SkipBlanks();
    }
  }
  // "nan" in any case at the current position.
  bool AtNaN() const {
    // Setting that bit folds ASCII capitals to small letters; the length test comes first, so
    // nothing is read past the end.
    return FEnd - FP >= 3 && (FP[0] | 0x20) == 'n' && (FP[1] | 0x20) == 'a' && (FP[2] | 0x20) == 'n';
  }
  bool IsNumberStart() const {
    // Digits of other scripts count as a number start, and then fail as a number.
    const char16_t c = *FP;
    return IsDigit(c) || c == '.' || c == '-' || c == '+' || QChar(c).isDigit() || AtNaN();
  }
  [[noreturn]] void Fail() const {
    // Positions count from 1: in "M 1,x" the failure at x is reported as position 5.
    throw EConvertError(QStringLiteral("Invalid path data at position %1").arg(qsizetype(FP - FBegin) + 1));
  }

  float Number() {
    SkipSeparators();
    if (FP == FEnd) Fail();
    if (AtNaN()) {
      // Data writes NAN for such a coordinate; reading it gives 0 rather than an error.
      FP += 3;
      SkipSeparators();
      return 0;
    }
    const char16_t* start = FP;
    // p scans ahead while FP waits at the token, so a failure points at the start of the number.
    // The scan stops at the first character that does not fit, which lets 10-5 read as two numbers
    // and 1.5.5 as 1.5 and .5.
    const char16_t* p = FP;
    // The plus is remembered because from_chars does not accept one and it has to be left out of
    // the copy.
    const bool plus = *p == '+';
    if (plus || *p == '-') ++p;
    const char16_t* digitsStart = p;
    while (p != FEnd && IsDigit(*p)) ++p;
    bool digits = p != digitsStart;
    if (p != FEnd && *p == '.') {
      const char16_t* fraction = ++p;
      while (p != FEnd && IsDigit(*p)) ++p;
      // Digits on either side of the point are enough: 5. and .5 are numbers, a lone point is not.
      digits = digits || p != fraction;
    }
    if (!digits) Fail();
    if (p != FEnd && (*p == 'e' || *p == 'E')) {
      const char16_t* e = p + 1;
      if (e != FEnd && (*e == '+' || *e == '-')) ++e;
      // The exponent is taken only with at least one digit; otherwise the number ends before the
      // e.
      if (e != FEnd && IsDigit(*e)) {
        p = e;
        while (p != FEnd && IsDigit(*p)) ++p;
      }
    }
    // The token is ASCII; it is narrowed into a stack buffer, or a heap one for absurdly long digit runs.
    const char16_t* from = plus ? start + 1 : start;
    const size_t len = size_t(p - from);
    char small[64];
    std::string large;
    char* buf = small;
    if (len > sizeof small) {
      large.resize(len);
      buf = large.data();
    }
    for (size_t i = 0; i < len; ++i) buf[i] = char(from[i]);
    double v = 0;
    const auto res = std::from_chars(buf, buf + len, v);
    // The limit is the largest float. 1e39 fits a double but is refused here, before the narrowing
    // below could overflow.
    if (res.ec != std::errc() || !(std::fabs(v) <= 3.4028234663852886e38)) Fail();
    FP = p;
    SkipSeparators();
    return float(v);
  }

  TPointF Point() {
    float x = Number();
    float y = Number();
    return TPointF(x, y);
  }

  bool Flag() {
    SkipSeparators();
    if (FP == FEnd) Fail();
    const char16_t c = *FP;
    if (c != '0' && c != '1') Fail();
    // A flag is exactly one character, so compact arc text such as 0110 gives the flags 0 and 1
    // and then the number 10.
    ++FP;
    SkipSeparators();
    return c == '1';
  }

  const char16_t* const FBegin;
  const char16_t* FP;
  const char16_t* const FEnd;
};

}  // namespace

void TPathData::SetData(const QString& text) {
  TPathData parsed;
  // Compact text takes about eight characters a point; our own form about thirty.
  parsed.FPoints.reserve(size_t(text.size() / 8));
  // Parsing fills a separate path. If the text is invalid the exception leaves this path as it
  // was, and its handler does not run.
  TPathTextReader(text).Read(parsed);
  // The guess can be far too high: 800 characters reserve room for 100 points, but at thirty
  // characters each they hold about 27, so the spare memory is given back.
  if (parsed.FPoints.capacity() > 2 * parsed.FPoints.size()) parsed.FPoints.shrink_to_fit();
  FPoints = std::move(parsed.FPoints);
  Changed();
}
