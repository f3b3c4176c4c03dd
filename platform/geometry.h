#pragma once

// Float geometry with the rules the model relies on: half-open containment, a union that starts from
// the first rectangle, normalisation, and a 3x3 matrix applied to row vectors (p' = p * M).

#include "platform/types.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QTransform>

#include <cmath>

struct TPointF {
  float X = 0, Y = 0;

  constexpr TPointF() = default;
  constexpr TPointF(float x, float y) : X(x), Y(y) {}
  explicit TPointF(const QPointF& p) : X(float(p.x())), Y(float(p.y())) {}

  QPointF ToQt() const { return QPointF(X, Y); }
  TPointF operator+(const TPointF& o) const { return {X + o.X, Y + o.Y}; }
  TPointF operator-(const TPointF& o) const { return {X - o.X, Y - o.Y}; }
  TPointF operator*(float f) const { return {X * f, Y * f}; }
  TPointF operator/(float f) const { return {X / f, Y / f}; }
  TPointF& operator+=(const TPointF& o) { X += o.X; Y += o.Y; return *this; }
  TPointF& operator-=(const TPointF& o) { X -= o.X; Y -= o.Y; return *this; }
  bool operator==(const TPointF& o) const { return X == o.X && Y == o.Y; }
  bool operator!=(const TPointF& o) const { return !(*this == o); }
  // Equal within the platform tolerance on both axes.
  bool EqualsTo(const TPointF& o) const;
  float Length() const { return std::sqrt(X * X + Y * Y); }
  float Distance(const TPointF& o) const { return (o - *this).Length(); }
  bool IsZero() const;
};

struct TSizeF {
  float Width = 0, Height = 0;
  constexpr TSizeF() = default;
  constexpr TSizeF(float w, float h) : Width(w), Height(h) {}
  QSizeF ToQt() const { return QSizeF(Width, Height); }
  bool operator==(const TSizeF& o) const { return Width == o.Width && Height == o.Height; }
  bool operator!=(const TSizeF& o) const { return !(*this == o); }
};

struct TPoint {
  int32_t X = 0, Y = 0;
  constexpr TPoint() = default;
  constexpr TPoint(int32_t x, int32_t y) : X(x), Y(y) {}
  bool operator==(const TPoint& o) const { return X == o.X && Y == o.Y; }
};

struct TRect {
  int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
  constexpr TRect() = default;
  constexpr TRect(int32_t l, int32_t t, int32_t r, int32_t b) : Left(l), Top(t), Right(r), Bottom(b) {}
  int32_t Width() const { return Right - Left; }
  int32_t Height() const { return Bottom - Top; }
  bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  bool Contains(const TPoint& p) const { return p.X >= Left && p.X < Right && p.Y >= Top && p.Y < Bottom; }
  bool operator==(const TRect& o) const {
    return Left == o.Left && Top == o.Top && Right == o.Right && Bottom == o.Bottom;
  }
};

struct TRectF {
  float Left = 0, Top = 0, Right = 0, Bottom = 0;

  constexpr TRectF() = default;
  constexpr TRectF(float l, float t, float r, float b) : Left(l), Top(t), Right(r), Bottom(b) {}
  TRectF(const TPointF& topLeft, float w, float h) : Left(topLeft.X), Top(topLeft.Y), Right(topLeft.X + w), Bottom(topLeft.Y + h) {}
  TRectF(const TPointF& a, const TPointF& b) : Left(a.X), Top(a.Y), Right(b.X), Bottom(b.Y) {}
  explicit TRectF(const QRectF& r) : Left(float(r.left())), Top(float(r.top())), Right(float(r.right())), Bottom(float(r.bottom())) {}
  static constexpr TRectF Empty() { return TRectF(0, 0, 0, 0); }

  QRectF ToQt() const { return QRectF(Left, Top, Right - Left, Bottom - Top); }
  float Width() const { return Right - Left; }
  float Height() const { return Bottom - Top; }
  void SetWidth(float w) { Right = Left + w; }
  void SetHeight(float h) { Bottom = Top + h; }
  TSizeF Size() const { return {Width(), Height()}; }
  TPointF TopLeft() const { return {Left, Top}; }
  TPointF BottomRight() const { return {Right, Bottom}; }
  TPointF CenterPoint() const { return {(Left + Right) / 2, (Top + Bottom) / 2}; }

  // Empty when either extent is zero (within tolerance) or negative.
  bool IsEmpty() const;
  // Left <= x < Right and Top <= y < Bottom.
  bool Contains(const TPointF& p) const { return p.X >= Left && p.X < Right && p.Y >= Top && p.Y < Bottom; }
  bool Contains(const TRectF& r) const {
    return r.Left >= Left && r.Right <= Right && r.Top >= Top && r.Bottom <= Bottom;
  }
  bool IntersectsWith(const TRectF& r) const {
    return Left < r.Right && Right > r.Left && Top < r.Bottom && Bottom > r.Top;
  }
  // Left <= Right and Top <= Bottom after the call.
  TRectF Normalized() const;
  void NormalizeRect() { *this = Normalized(); }
  void Offset(float dx, float dy) { Left += dx; Right += dx; Top += dy; Bottom += dy; }
  void Offset(const TPointF& d) { Offset(d.X, d.Y); }
  void Inflate(float dx, float dy) { Left -= dx; Right += dx; Top -= dy; Bottom += dy; }
  void Inflate(float l, float t, float r, float b) { Left -= l; Top -= t; Right += r; Bottom += b; }
  TRectF Offsetted(float dx, float dy) const { TRectF r = *this; r.Offset(dx, dy); return r; }
  TRectF Inflated(float dx, float dy) const { TRectF r = *this; r.Inflate(dx, dy); return r; }
  // The largest rectangle of this one's aspect ratio, centred in the target; ratio gives the scale applied.
  TRectF FitInto(const TRectF& target, float* ratio = nullptr) const;
  TRectF CenterAt(const TRectF& target) const;
  TRect Round() const;
  TRect Truncate() const;

  bool operator==(const TRectF& o) const {
    return Left == o.Left && Top == o.Top && Right == o.Right && Bottom == o.Bottom;
  }
  bool operator!=(const TRectF& o) const { return !(*this == o); }
  bool EqualsTo(const TRectF& o) const;
};

// Starts from a and widens it to cover b unless b is empty; an empty result becomes (0,0,0,0).
TRectF UnionRect(const TRectF& a, const TRectF& b);
// The overlap, or (0,0,0,0) when there is none.
TRectF IntersectRect(const TRectF& a, const TRectF& b);
// The smallest rectangle holding the points (at least one).
TRectF NormalizeRectF(const TPointF* pts, int count);

struct TMatrix {
  // Row-vector convention: [x y 1] * M. m31, m32 hold the translation.
  float m11 = 1, m12 = 0, m13 = 0;
  float m21 = 0, m22 = 1, m23 = 0;
  float m31 = 0, m32 = 0, m33 = 1;

  static TMatrix Identity() { return TMatrix(); }
  static TMatrix CreateTranslation(float dx, float dy);
  static TMatrix CreateScaling(float sx, float sy);
  // Radians, clockwise on screen (y down).
  static TMatrix CreateRotation(float angle);

  // Apply this, then o.
  TMatrix operator*(const TMatrix& o) const;
  TPointF Map(const TPointF& p) const;
  TPointF operator()(const TPointF& p) const { return Map(p); }
  float Determinant() const;
  TMatrix Inverse() const;
  bool IsIdentity() const;
  // Scale of the matrix along its own axes (lengths of the transformed unit vectors).
  TPointF ExtractScale() const;

  QTransform ToQt() const;
  static TMatrix FromQt(const QTransform& t);
};

inline TPointF operator*(const TPointF& p, const TMatrix& m) { return m.Map(p); }

// Rotation by degrees (clockwise on screen) about a centre: translation to the origin, rotation, and back.
TMatrix RotationAbout(const TPointF& center, double degrees);
