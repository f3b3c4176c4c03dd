/*
 * Works out gradient end points and turned bounds, and writes, measures or trims paths in one pass
 * over their point list. A curve occupies three consecutive points in that list, so a loop that
 * takes a curve whole must also move its index past all three. The measuring and trimming routines
 * work on the caller's path itself.
 */
#include "engine/model/geometry_routines.h"

#include "platform/numeric.h"

#include <cmath>

void GradientPoints(Integer angle, TPointF& start, TPointF& stop) {
  int a = angle % 360;
  // The remainder keeps the sign of the angle: -90 stays -90 and becomes 270 here, which selects
  // row 6. Without this step the row index could be negative.
  if (a < 0) a += 360;
  struct TRow { TPointF start, stop; };
  static const TRow rows[8] = {
      {{0, 0}, {1, 0}},  // 0-44
      {{0, 0}, {1, 1}},  // 45-89
      {{0, 0}, {0, 1}},  // 90-134
      {{1, 0}, {0, 1}},  // 135-179
      {{1, 0}, {0, 0}},  // 180-224
      {{1, 1}, {0, 0}},  // 225-269
      {{0, 1}, {0, 0}},  // 270-314
      {{0, 1}, {1, 0}},  // 315-359
  };
  const TRow& r = rows[a / 45];
  start = r.start;
  stop = r.stop;
}

TRectF RotatedBounds(const TRectF& rect, Single angle) { return RotatedBounds(rect, angle, rect.CenterPoint()); }

TRectF RotatedBounds(const TRectF& rect, Single angle, const TPointF& center) {
  if (angle == 0) return rect;
  const TMatrix m = RotationAbout(center, angle);
  // All four corners are mapped, since which of them ends up outermost depends on the angle.
  const TPointF pts[4] = {m.Map(rect.TopLeft()), m.Map(TPointF(rect.Right, rect.Top)), m.Map(rect.BottomRight()),
                          m.Map(TPointF(rect.Left, rect.Bottom))};
  return NormalizeRectF(pts, 4);
}

namespace {

QString Coordinate(float v) {
  // This also drops the sign of tiny negatives: -0.00005 is written as 0.
  if (std::fabs(v) < 0.0001f) return QStringLiteral("0");
  return PathNumberText(double(v));
}

void AppendPoint(QString& s, const TPointF& p) {
  s += Coordinate(p.X);
  s += QLatin1Char(',');
  s += Coordinate(p.Y);
  s += QLatin1Char(' ');
}

}  // namespace

QString PathDataToSvgPath(const TPathData& path) {
  QString s;
  const auto& pts = path.PointList();
  for (size_t i = 0; i < pts.size(); ++i) {
    switch (pts[i].Kind) {
      case TPathPointKind::MoveTo:
        s += QLatin1Char('M');
        AppendPoint(s, pts[i].Point);
        break;
      case TPathPointKind::LineTo:
        s += QLatin1Char('L');
        AppendPoint(s, pts[i].Point);
        break;
      case TPathPointKind::CurveTo:
        // This point and the next two, whatever they are.
        s += QLatin1Char('C');
        for (size_t k = 0; k < 3 && i < pts.size(); ++k, ++i) AppendPoint(s, pts[i].Point);
        // The inner loop stops one past the last point it wrote, and the outer loop steps again.
        // For a curve at 1 to 3, i goes from 4 back to 3, so point 4 is read next.
        --i;
        break;
      case TPathPointKind::Close:
        s += QStringLiteral("Z ");
        break;
    }
  }
  return s;
}

Double FlattenedPathLength(TPathData& path) {
  path.Flatten(0.25f);
  double length = 0;
  TPointF cur, start;
  auto distance = [](const TPointF& a, const TPointF& b) { return std::hypot(double(b.X) - a.X, double(b.Y) - a.Y); };
  for (const TPathPoint& p : path.PointList()) {
    switch (p.Kind) {
      case TPathPointKind::MoveTo:
        // A move adds no length, so gaps between figures are not counted.
        cur = start = p.Point;
        break;
      case TPathPointKind::LineTo:
      case TPathPointKind::CurveTo:  // none after flattening
        length += distance(cur, p.Point);
        cur = p.Point;
        break;
      case TPathPointKind::Close:
        length += distance(cur, start);
        // A segment after the close starts where the figure did.
        cur = start;
        break;
    }
  }
  return length;
}

void RemoveLeadingMoveTos(TPathData& path) {
  const auto& pts = path.PointList();
  if (pts.size() < 2 || pts[0].Kind != TPathPointKind::MoveTo || pts[1].Kind != TPathPointKind::MoveTo) return;
  // Ends on the last move of the leading run: with moves at 0 and 1 and a line at 2, first is 1.
  size_t first = 0;
  while (first + 1 < pts.size() && pts[first + 1].Kind == TPathPointKind::MoveTo) ++first;
  // Built apart because pts is still being read; path is replaced only after the loop.
  TPathData rebuilt;
  for (size_t i = first; i < pts.size(); ++i) {
    const TPathPoint& p = pts[i];
    switch (p.Kind) {
      case TPathPointKind::MoveTo:
        rebuilt.MoveTo(p.Point);
        break;
      case TPathPointKind::LineTo:
        rebuilt.LineTo(p.Point);
        break;
      case TPathPointKind::CurveTo:
        // A curve cut short at the end of the list has too few points for CurveTo, so its
        // remaining points become lines.
        if (i + 2 < pts.size()) {
          rebuilt.CurveTo(p.Point, pts[i + 1].Point, pts[i + 2].Point);
          i += 2;
        } else {
          rebuilt.LineTo(p.Point);
        }
        break;
      case TPathPointKind::Close:
        rebuilt.ClosePath();
        break;
    }
  }
  path.Assign(rebuilt);
}
