#pragma once

// A float path of moves, lines, cubic curves and closes, with its text form.
//
// A curve is stored as three consecutive points of kind CurveTo (first control, second control, end).
// A close is stored as one point of kind Close holding the start of the figure it closes, so that the
// point after it (unless it is a move) continues from there. Moves are kept even when consecutive:
// corner points of a shape are stored as two lone moves, and they count for the bounds.

#include "platform/geometry.h"

#include <QPainterPath>
#include <QString>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

enum class TPathPointKind : uint8_t { MoveTo, LineTo, CurveTo, Close };

struct TPathPoint {
  TPathPointKind Kind = TPathPointKind::MoveTo;
  TPointF Point;
  bool operator==(const TPathPoint& o) const { return Kind == o.Kind && Point == o.Point; }
  bool operator!=(const TPathPoint& o) const { return !(*this == o); }
};

enum class TCorner : uint8_t { TopLeft, TopRight, BottomLeft, BottomRight };

// A set of rectangle corners.
class TCorners {
 public:
  constexpr TCorners() = default;
  constexpr TCorners(std::initializer_list<TCorner> corners) {
    for (TCorner c : corners) FBits |= Bit(c);
  }
  static constexpr TCorners All() {
    return TCorners{TCorner::TopLeft, TCorner::TopRight, TCorner::BottomLeft, TCorner::BottomRight};
  }
  static constexpr TCorners None() { return TCorners(); }
  // Bit n is the corner of ordinal n.
  static constexpr TCorners FromBits(uint8_t bits) {
    TCorners c;
    c.FBits = bits & 0x0F;
    return c;
  }
  constexpr bool Contains(TCorner c) const { return (FBits & Bit(c)) != 0; }
  constexpr bool IsEmpty() const { return FBits == 0; }
  constexpr void Include(TCorner c) { FBits |= Bit(c); }
  constexpr void Exclude(TCorner c) { FBits &= uint8_t(~Bit(c)); }
  constexpr uint8_t Bits() const { return FBits; }
  constexpr bool operator==(const TCorners& o) const { return FBits == o.FBits; }
  constexpr bool operator!=(const TCorners& o) const { return FBits != o.FBits; }

 private:
  static constexpr uint8_t Bit(TCorner c) { return uint8_t(1u << uint8_t(c)); }
  uint8_t FBits = 0;
};

constexpr TCorners CornerBit(TCorner c) { return TCorners{c}; }
constexpr TCorners AllCorners = TCorners::All();
constexpr bool HasCorner(TCorners set, TCorner c) { return set.Contains(c); }

// How a corner of a rectangle with radii is cut (see AddRectangle).
enum class TCornerType : uint8_t { Round, Bevel, InnerRound, InnerLine };

enum class TFillRule : uint8_t { EvenOdd, NonZero };

class TPathData {
 public:
  TPathData() = default;
  TPathData(const TPathData& o) : FPoints(o.FPoints) {}
  // Copies the points only; the change event stays with its object.
  TPathData& operator=(const TPathData& o);
  bool operator==(const TPathData& o) const { return FPoints == o.FPoints; }
  bool operator!=(const TPathData& o) const { return !(*this == o); }

  // Raised after every change of the points.
  std::function<void()> OnChanged;

  // --- The points --------------------------------------------------------------------------------------
  int Count() const { return int(FPoints.size()); }
  const TPathPoint& Points(int index) const { return FPoints.at(size_t(index)); }
  const TPathPoint& operator[](int index) const { return FPoints.at(size_t(index)); }
  const std::vector<TPathPoint>& PointList() const { return FPoints; }
  bool IsEmpty() const { return FPoints.empty(); }
  // The point the next segment starts from: the last point, or the start of the figure after a close;
  // (0, 0) for an empty path.
  TPointF LastPoint() const;
  void Clear();
  void Assign(const TPathData& source) { *this = source; }
  // Appends the points of another path as they are.
  void AddPath(const TPathData& path);

  // --- Building ----------------------------------------------------------------------------------------
  void MoveTo(const TPointF& p);
  void MoveToRel(const TPointF& d);
  void LineTo(const TPointF& p);
  void LineToRel(const TPointF& d);
  void HLineTo(float x);
  void HLineToRel(float dx);
  void VLineTo(float y);
  void VLineToRel(float dy);
  void CurveTo(const TPointF& control1, const TPointF& control2, const TPointF& end);
  void CurveToRel(const TPointF& control1, const TPointF& control2, const TPointF& end);
  // The first control point is the reflection of the previous curve's second control point about the
  // current point (the current point itself when the last segment is no curve).
  void SmoothCurveTo(const TPointF& control2, const TPointF& end);
  void SmoothCurveToRel(const TPointF& control2, const TPointF& end);
  // A quadratic curve, stored as the equivalent cubic.
  void QuadCurveTo(const TPointF& control, const TPointF& end);
  void ClosePath();

  // Arc of the ellipse about center with the given radii, from startAngle over sweepAngle (degrees,
  // clockwise on screen), as cubic curves of at most 90 degrees each.
  // AddArc always starts a new figure with a move to the arc's start.
  void AddArc(const TPointF& center, const TPointF& radius, float startAngle, float sweepAngle);
  // AddArcJoined joins the arc's start to the current point with a line when the path has points, and
  // starts with a move only on an empty path.
  void AddArcJoined(const TPointF& center, const TPointF& radius, float startAngle, float sweepAngle);
  // The elliptical arc of the path text ("A"): from the current point to end.
  void ArcTo(const TPointF& radius, float xAxisRotation, bool largeArc, bool sweep, const TPointF& end);

  // A closed ellipse inscribed in the rectangle, starting at the right middle and running clockwise.
  void AddEllipse(const TRectF& rect);
  // A closed rectangle. Corners in the set are cut by the radii (at most half the width or height) in
  // the corner type: Round a convex quarter ellipse (control points halfway to the corner), Bevel a
  // straight cut, InnerRound a concave quarter ellipse about the corner point, InnerLine a square notch.
  // The figure starts on the left edge below the top-left corner and runs clockwise.
  void AddRectangle(const TRectF& rect, float xRadius = 0, float yRadius = 0, TCorners corners = TCorners::All(),
                    TCornerType cornerType = TCornerType::Round);

  // --- Geometry ----------------------------------------------------------------------------------------
  // The smallest rectangle holding every stored point (moves and control points included);
  // (0, 0, 0, 0) for an empty path.
  TRectF GetBounds() const;
  void Translate(float dx, float dy);
  void Translate(const TPointF& d) { Translate(d.X, d.Y); }
  void Scale(float sx, float sy);
  void Scale(const TPointF& s) { Scale(s.X, s.Y); }
  void ApplyMatrix(const TMatrix& m);
  // Moves and stretches the path so that its bounds become the rectangle; an axis on which the path has
  // no extent is only moved.
  void FitToRect(const TRectF& rect);
  // Replaces every curve by lines whose distance from the curve is at most tolerance.
  void Flatten(float tolerance = 0.25f);
  TPathData Flattened(float tolerance = 0.25f) const;
  // Whether the point lies inside the filled area; open figures count as closed.
  bool Contains(const TPointF& p, TFillRule rule = TFillRule::EvenOdd) const;
  QPainterPath ToQPainterPath(TFillRule rule = TFillRule::EvenOdd) const;

  // --- Text form ---------------------------------------------------------------------------------------
  // "M%s,%s " / "L%s,%s " / "C%s,%s %s,%s %s,%s " / "Z ", numbers as PathNumberText writes them.
  QString Data() const;
  // Reads full path syntax (absolute and relative M L H V C S Q T A Z, implicit repetition, exponents);
  // "NaN" reads as 0. Raises EConvertError on text it cannot read; the path is then unchanged.
  void SetData(const QString& text);

 private:
  void Changed();
  void AppendArc(const TPointF& center, const TPointF& radius, float startAngle, float sweepAngle, bool newFigure);
  void AddCorner(const TPointF& from, const TPointF& to, const TPointF& corner, TCornerType type);
  // The start of the figure the next point belongs to.
  TPointF FigureStart() const;

  std::vector<TPathPoint> FPoints;
};

// A coordinate in the general number format: up to 15 significant digits of the value, "." as decimal
// mark, no trailing zeros; scientific ("1.5E-7", "1E20") below 0.00001 or from 1E15 on; "NAN", "INF",
// "-INF" for the special values.
QString PathNumberText(double value);
