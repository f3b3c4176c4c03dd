/*
 * Does the arithmetic behind the float rectangles, points and 3x3 matrices. Rectangle operations
 * return new values and leave their operands alone, and several collapse an empty result to
 * (0,0,0,0). Matrices start as the identity, are chained with operator* from left to right, and
 * reach a point through Map. Comparisons of points and rectangles here go through the tolerance
 * helpers, while IsIdentity compares exactly.
 */
#include "platform/geometry.h"

#include "platform/numeric.h"

#include <algorithm>

bool TPointF::EqualsTo(const TPointF& o) const { return SameValue(X, o.X) && SameValue(Y, o.Y); }
// The :: is needed: inside the member, plain IsZero would find the member itself.
bool TPointF::IsZero() const { return ::IsZero(X) && ::IsZero(Y); }

bool TRectF::IsEmpty() const {
  return Right < Left || SameValue(Right, Left) || Bottom < Top || SameValue(Bottom, Top);
}

bool TRectF::EqualsTo(const TRectF& o) const {
  return SameValue(Left, o.Left) && SameValue(Top, o.Top) && SameValue(Right, o.Right) &&
         SameValue(Bottom, o.Bottom);
}

TRectF TRectF::Normalized() const {
  return TRectF(std::min(Left, Right), std::min(Top, Bottom), std::max(Left, Right), std::max(Top, Bottom));
}

TRectF TRectF::FitInto(const TRectF& target, float* ratio) const {
  // A target without area leaves the rectangle as it is; so does one with no extent to scale.
  if (target.Width() <= 0 || target.Height() <= 0) {
    if (ratio) *ratio = 1;
    return *this;
  }
  // The larger quotient wins so that both sides fit. It is a divisor: 200x100 into 50x50 gives 4
  // and 2, so r is 4 and the result is 50x25, placed 12.5 below the target's top.
  float r = std::max(Width() / target.Width(), Height() / target.Height());
  if (ratio) *ratio = r;
  // Two zero extents end here, before the divisions by r; the caller has then already received a
  // ratio of 0.
  if (r == 0) return *this;
  float nw = Width() / r, nh = Height() / r;
  float l = target.Left + (target.Width() - nw) / 2;
  float t = target.Top + (target.Height() - nh) / 2;
  return TRectF(l, t, l + nw, t + nh);
}

TRectF TRectF::CenterAt(const TRectF& target) const {
  // A rectangle larger than the target overhangs equally on both sides: width 10 over 0..4 runs
  // from -3 to 7.
  float l = target.Left + (target.Width() - Width()) / 2;
  float t = target.Top + (target.Height() - Height()) / 2;
  return TRectF(l, t, l + Width(), t + Height());
}

TRect TRectF::Round() const {
  // Each edge is converted by itself, so the integer width can differ from the rounded float
  // width.
  return TRect(int32_t(::Round(Left)), int32_t(::Round(Top)), int32_t(::Round(Right)), int32_t(::Round(Bottom)));
}

TRect TRectF::Truncate() const {
  return TRect(int32_t(Trunc(Left)), int32_t(Trunc(Top)), int32_t(Trunc(Right)), int32_t(Trunc(Bottom)));
}

TRectF UnionRect(const TRectF& a, const TRectF& b) {
  // An empty a still counts with its position: (5,5,5,5) joined with (10,10,20,20) gives
  // (5,5,20,20). Swapping the arguments can therefore change the result.
  TRectF r = a;
  if (!b.IsEmpty()) {
    r.Left = std::min(r.Left, b.Left);
    r.Top = std::min(r.Top, b.Top);
    r.Right = std::max(r.Right, b.Right);
    r.Bottom = std::max(r.Bottom, b.Bottom);
  }
  if (r.IsEmpty()) r = TRectF::Empty();
  return r;
}

TRectF IntersectRect(const TRectF& a, const TRectF& b) {
  TRectF r(std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right), std::min(a.Bottom, b.Bottom));
  // Rectangles that merely touch end here too: 0..10 and 10..20 share an extent of zero.
  if (r.Right < r.Left || r.Bottom < r.Top || r.IsEmpty()) return TRectF::Empty();
  return r;
}

TRectF NormalizeRectF(const TPointF* pts, int count) {
  if (count <= 0) return TRectF::Empty();
  // Seeded from the first point, since starting at zeros would pull the origin into the bounds.
  TRectF r(pts[0].X, pts[0].Y, pts[0].X, pts[0].Y);
  for (int i = 1; i < count; ++i) {
    r.Left = std::min(r.Left, pts[i].X);
    r.Top = std::min(r.Top, pts[i].Y);
    r.Right = std::max(r.Right, pts[i].X);
    r.Bottom = std::max(r.Bottom, pts[i].Y);
  }
  return r;
}

TMatrix TMatrix::CreateTranslation(float dx, float dy) {
  TMatrix m;
  m.m31 = dx;
  m.m32 = dy;
  return m;
}

TMatrix TMatrix::CreateScaling(float sx, float sy) {
  TMatrix m;
  m.m11 = sx;
  m.m22 = sy;
  return m;
}

TMatrix TMatrix::CreateRotation(float angle) {
  TMatrix m;
  double s = std::sin(double(angle)), c = std::cos(double(angle));
  m.m11 = float(c);
  // With the sine here, a quarter turn takes (1,0) to (0,1), which is downwards on screen.
  m.m12 = float(s);
  m.m21 = float(-s);
  m.m22 = float(c);
  return m;
}

// Order matters: translation by 10 times scaling by 2 has m31 = 20, so x = 1 maps to (1 + 10) * 2
// = 22.
TMatrix TMatrix::operator*(const TMatrix& o) const {
  TMatrix r;
  r.m11 = m11 * o.m11 + m12 * o.m21 + m13 * o.m31;
  r.m12 = m11 * o.m12 + m12 * o.m22 + m13 * o.m32;
  r.m13 = m11 * o.m13 + m12 * o.m23 + m13 * o.m33;
  r.m21 = m21 * o.m11 + m22 * o.m21 + m23 * o.m31;
  r.m22 = m21 * o.m12 + m22 * o.m22 + m23 * o.m32;
  r.m23 = m21 * o.m13 + m22 * o.m23 + m23 * o.m33;
  r.m31 = m31 * o.m11 + m32 * o.m21 + m33 * o.m31;
  r.m32 = m31 * o.m12 + m32 * o.m22 + m33 * o.m32;
  r.m33 = m31 * o.m13 + m32 * o.m23 + m33 * o.m33;
  return r;
}

TPointF TMatrix::Map(const TPointF& p) const {
  double x = double(p.X) * m11 + double(p.Y) * m21 + m31;
  double y = double(p.X) * m12 + double(p.Y) * m22 + m32;
  double w = double(p.X) * m13 + double(p.Y) * m23 + m33;
  // Affine matrices give w = 1 and skip the division; w = 0 has no finite image, so the undivided
  // values are returned.
  if (w != 1.0 && w != 0.0) {
    x /= w;
    y /= w;
  }
  return TPointF(float(x), float(y));
}

float TMatrix::Determinant() const {
  return m11 * (m22 * m33 - m23 * m32) - m12 * (m21 * m33 - m23 * m31) + m13 * (m21 * m32 - m22 * m31);
}

TMatrix TMatrix::Inverse() const {
  double det = Determinant();
  TMatrix r;
  // The limit applies to the determinant, not the scale: scaling both axes by 1e-7 gives about
  // 1e-14 and so yields the identity.
  if (std::fabs(det) < 1e-12) return r;  // singular: identity, as the platform does
  double inv = 1.0 / det;
  // Transposed cofactors over the determinant, with the signs folded into the operand order.
  // Scaling by (2,4) has determinant 8, giving m11 = 4/8 and m22 = 2/8.
  r.m11 = float((m22 * m33 - m23 * m32) * inv);
  r.m12 = float((m13 * m32 - m12 * m33) * inv);
  r.m13 = float((m12 * m23 - m13 * m22) * inv);
  r.m21 = float((m23 * m31 - m21 * m33) * inv);
  r.m22 = float((m11 * m33 - m13 * m31) * inv);
  r.m23 = float((m13 * m21 - m11 * m23) * inv);
  r.m31 = float((m21 * m32 - m22 * m31) * inv);
  r.m32 = float((m12 * m31 - m11 * m32) * inv);
  r.m33 = float((m11 * m22 - m12 * m21) * inv);
  return r;
}

bool TMatrix::IsIdentity() const {
  return m11 == 1 && m12 == 0 && m13 == 0 && m21 == 0 && m22 == 1 && m23 == 0 && m31 == 0 && m32 == 0 && m33 == 1;
}

TPointF TMatrix::ExtractScale() const {
  // Row lengths ignore rotation and lose the sign: a scaling by (-2,3) reports (2,3).
  return TPointF(std::sqrt(m11 * m11 + m12 * m12), std::sqrt(m21 * m21 + m22 * m22));
}

QTransform TMatrix::ToQt() const { return QTransform(m11, m12, m13, m21, m22, m23, m31, m32, m33); }

// QTransform also uses row vectors, so elements carry over without transposing; its qreal values
// are narrowed to float.
TMatrix TMatrix::FromQt(const QTransform& t) {
  TMatrix m;
  m.m11 = float(t.m11());
  m.m12 = float(t.m12());
  m.m13 = float(t.m13());
  m.m21 = float(t.m21());
  m.m22 = float(t.m22());
  m.m23 = float(t.m23());
  m.m31 = float(t.m31());
  m.m32 = float(t.m32());
  m.m33 = float(t.m33());
  return m;
}

TMatrix RotationAbout(const TPointF& center, double degrees) {
  // The centre maps to itself. About (10,20) by 90 degrees, (11,20) becomes (1,0), then (0,1),
  // then (10,21), up to rounding.
  return TMatrix::CreateTranslation(-center.X, -center.Y) * TMatrix::CreateRotation(float(DegToRad(degrees))) *
         TMatrix::CreateTranslation(center.X, center.Y);
}
