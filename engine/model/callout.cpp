/*
 * Turns a body shape and a set of pointer tips, held in local coordinates, into one path,
 * fCurrent, that painting, hit testing and bounds share. Setting a point, resizing, flipping or
 * changing the shape ends in Changed, which runs the base class first and then RebuildOutline.
 * That settles which tips are drawn, sorts them by angle, computes the repaint area and hands the
 * list to one of four builders, for no body, rectangle, ellipse or any other shape. The builders
 * rely on the angle order, because they walk the outline once and insert pointers on the way.
 */
#include "engine/model/callout.h"

#include "engine/model/canvas.h"
#include "platform/canvas.h"
#include "platform/numeric.h"
#include "platform/shapes.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr TAlphaColor kPlaceholderColor = 0xFF1E83FF;

// The side of a pointer angle: 0 right, 1 bottom, 2 left, 3 top (45 goes right, 135 left: halves to even).
int SideOf(double angle) {
  // 300 gives 3.33 and so 3, the top. The two corrections fold angles outside PointerAngle's range
  // back in: -90 gives -1 and becomes 3, 360 gives 4 and becomes 0.
  int s = int(Round(angle / 90));
  if (s < 0) s += 4;
  if (s > 3) s -= 4;
  return s;
}

TRectF CircleRect(const TPointF& c, Single r) { return TRectF(c.X - r, c.Y - r, c.X + r, c.Y + r); }

Single Distance(const TPointF& a, const TPointF& b) { return Single(std::hypot(a.X - b.X, a.Y - b.Y)); }

}  // namespace

TVEKCalloutShape::TVEKCalloutShape(TComponent* AOwner, QStringView AClassName) : TVEKShape(AOwner, AClassName) {}

TVEKCalloutShape::~TVEKCalloutShape() = default;

// ---- Pointer points ----

TPointF TVEKCalloutShape::GetPointerPoint(Integer Index) const {
  if (Index < 0 || Index >= PointerPointsCount()) return TPointF(0, 0);
  return fPointerPoints[size_t(Index)];
}

void TVEKCalloutShape::SetPointerPoint(Integer Index, const TPointF& Value) {
  if (Index < 0 || Index >= GetPointerPointsMax()) return;
  // The slot must exist before it is written: index 3 on an empty list creates four entries.
  GrowPointerPoints(Index + 1);
  fPointerPoints[size_t(Index)] = SnapPointerPoint(Value);
  fValidPointerPoints[size_t(Index)] = true;
  // Has to come last, since the rebuild it starts reads the stored point and replaces the flag set
  // above.
  Changed(this);
}

// Never shrinks. The point and flag vectors are resized together here and in
// SetPointerPointsCount, because an index checked against one is used on the other without a
// second check.
void TVEKCalloutShape::GrowPointerPoints(Integer Count) {
  Count = std::min(Count, kMaxStoredPointerPoints);
  if (PointerPointsCount() >= Count) return;
  fPointerPoints.resize(size_t(Count), TPointF(0, 0));
  fValidPointerPoints.resize(size_t(Count), false);
}

void TVEKCalloutShape::SetPointerPointsCount(Integer Value) {
  // A negative count empties the list, and a smaller one drops the points at the end.
  Value = std::clamp(Value, 0, kMaxStoredPointerPoints);
  fPointerPoints.resize(size_t(Value), TPointF(0, 0));
  fValidPointerPoints.resize(size_t(Value), false);
  PaintChanged();
}

bool TVEKCalloutShape::ValidPointerPoint(Integer Index) const {
  return Index >= 0 && Index < Integer(fValidPointerPoints.size()) && fValidPointerPoints[size_t(Index)];
}

Integer TVEKCalloutShape::GetNewPointerPointIndex() const {
  // A slot past the stored ones counts as free, and so does a stored point whose tip was found to
  // lie in the body; such a slot is used again before the list grows.
  for (Integer i = 0; i < GetPointerPointsMax(); ++i)
    if (i >= PointerPointsCount() || !fValidPointerPoints[size_t(i)]) return i;
  return -1;
}

TPointF TVEKCalloutShape::GetNewPointerPointPos() const {
  // On a box this is the bottom edge three quarters across: (150, 100) for 200 by 100. The other
  // factor is 0.5 + 0.5 * cos 45°, the lower right point of the inscribed ellipse at 45 degrees.
  if (!Shape() || dynamic_cast<const TRectangle*>(Shape())) return TPointF(0.75f * Width(), Height());
  return TPointF(0.85355f * Width(), 0.85355f * Height());
}

std::vector<TPointF> TVEKCalloutShape::GetValidPointerPoints() const {
  struct TEntry {
    double Angle;
    TPointF P;
  };
  std::vector<TEntry> entries;
  for (size_t i = 0; i < fPointerPoints.size(); ++i)
    if (fValidPointerPoints[i]) entries.push_back({PointerAngle(fPointerPoints[i]), fPointerPoints[i]});
  // Ascending angles run clockwise on screen because y points down, which is the direction in
  // which the rectangle and ellipse builders travel.
  std::stable_sort(entries.begin(), entries.end(), [](const TEntry& a, const TEntry& b) { return a.Angle < b.Angle; });
  std::vector<TPointF> result;
  result.reserve(entries.size());
  for (const TEntry& e : entries) result.push_back(e.P);
  return result;
}

TPointF TVEKCalloutShape::CalcPointerPoint(const TPointF& APoint, Single AngleSteps) const {
  const TPointF c(Width() / 2, Height() / 2);
  const double step = double(AngleSteps) * kPi / 180;
  // A zero step would divide by zero below, so the point is returned as it is; the negated test
  // catches NaN too.
  if (!(std::fabs(step) > 0)) return APoint;
  const double a = std::atan2(double(APoint.Y - c.Y), double(APoint.X - c.X));
  // With steps of 45, a point at 50 degrees gives 1.11, rounds to 1 and lands on 45. Unlike
  // PointerAngle, this uses the true angle, without stretching the body.
  const double snapped = double(Round(a / step)) * step;
  const double r = std::hypot(double(APoint.X - c.X), double(APoint.Y - c.Y));
  return TPointF(Single(c.X + std::cos(snapped) * r), Single(c.Y + std::sin(snapped) * r));
}

// Stretches the shorter axis to the longer one so that the corners of any box with extent lie on
// the diagonals and SideOf can tell the sides apart by quarter turns. For 200 by 100 the corner
// (200, 100) gives dx = 100 and dy = 50, stretched to 100, hence 45 degrees.
Single TVEKCalloutShape::PointerAngle(const TPointF& P) const {
  const double w = Width(), h = Height();
  double dx = double(P.X) - w / 2, dy = double(P.Y) - h / 2;
  // A body without extent on an axis is not stretched along it.
  if (w > h) {
    if (h > 0) dy = dy / h * w;
  } else if (w > 0) {
    dx = dx / w * h;
  }
  double a = std::atan2(dy, dx) * kRadToDeg;
  // atan2 yields -180 to 180; moving what lies below -45 up by a full turn makes the range start
  // at the top right corner, so straight up becomes 270 instead of -90.
  if (a < -45) a += 360;
  return Single(a);
}

bool TVEKCalloutShape::IsAtNewPointerPos(const TPointF& P) const {
  const TPointF n = GetNewPointerPointPos();
  return SameValue(P.X, n.X) && SameValue(P.Y, n.Y);
}

bool TVEKCalloutShape::InLocalRect(const TPointF& P) const { return LocalRect().Contains(P); }

// A stroke is centred on its path, so half of it would fall outside the box; the builders pull the
// body in by this much, 2 for a thickness of 4.
Single TVEKCalloutShape::StrokeInset() const {
  const TVEKOutlineBrush* s = Stroke();
  return s->Kind() != TBrushKind::None && s->Thickness() > 0 ? s->Thickness() / 2 : 0;
}

void TVEKCalloutShape::GrowAreaByTip(TRectF& A, const TPointF& P) const {
  // The axes are handled separately, so a tip beside the box widens it without making it taller.
  // With thickness 2 and width 100, a tip at x = 120 moves the right edge to 130.
  const Single t5 = 5 * Stroke()->Thickness();
  if (P.X < 0) A.Left = std::min(A.Left, P.X - t5);
  else if (P.X > Width()) A.Right = std::max(A.Right, P.X + t5);
  if (P.Y < 0) A.Top = std::min(A.Top, P.Y - t5);
  else if (P.Y > Height()) A.Bottom = std::max(A.Bottom, P.Y + t5);
}

// ---- Outline ----

void TVEKCalloutShape::Changed(TComponent* Sender) {
  TVEKShape::Changed(Sender);
  // The rebuild reads size, shape and stroke, so it is skipped once destruction has begun.
  if (IsDestroying()) return;
  RebuildOutline();
}

// Works in a fixed order: validity first, because GetValidPointerPoints filters by it, then the
// list L with its count per side, then the update area, and the path last. The flags are computed
// afresh for every stored point, whatever they held before.
void TVEKCalloutShape::RebuildOutline() {
  const Single w = Width(), h = Height();
  const TPointF c(w / 2, h / 2);
  const bool box = !Shape() || dynamic_cast<const TRectangle*>(Shape());
  const bool ellipse = dynamic_cast<const TEllipse*>(Shape()) != nullptr;
  for (size_t k = 0; k < fPointerPoints.size(); ++k) {
    const TPointF p = fPointerPoints[k];
    // The position test is needed besides the containment test: on a box a new pointer starts on
    // the bottom edge, which InLocalRect does not count as inside.
    bool valid = !IsAtNewPointerPos(p);
    if (valid && box) {
      valid = !InLocalRect(p);
    } else if (valid) {
      // Ellipse equation with the half axes as units: in a 100 by 100 body (100, 50) gives 1 + 0
      // and is not drawn, while (100, 100) gives 2 and is. Shapes other than a rectangle are all
      // judged by this ellipse, not by their real outline. The negated comparison lets NaN from a
      // body without extent count as outside.
      const double ex = (double(p.X) - c.X) / (w / 2.0), ey = (double(p.Y) - c.Y) / (h / 2.0);
      valid = !(ex * ex + ey * ey <= 1);
    }
    fValidPointerPoints[k] = valid;
  }

  // The pointers in angle order; on an ellipse pointers within a degree of each other make one wedge.
  std::vector<TPointF> L;
  Integer n[4] = {0, 0, 0, 0};
  TRectF A = LocalRect();
  double previous = 0;
  for (const TPointF& p : GetValidPointerPoints()) {
    const double a = PointerAngle(p);
    // Compared with the last pointer kept, not the last one seen: of 10, 10.8 and 11.6 degrees the
    // second is dropped and the third stays. A dropped pointer adds neither to the side counts nor
    // to the area.
    if (ellipse && !L.empty() && std::fabs(a - previous) <= 1.0) continue;
    ++n[SideOf(a)];
    GrowAreaByTip(A, p);
    previous = a;
    L.push_back(p);
  }
  // The same across the start of the angle range (just below 315 and just above -45).
  if (ellipse && L.size() >= 2 && PointerAngle(L.front()) + 360 - PointerAngle(L.back()) <= 1.0) {
    // The count must follow the list, as BuildRectangle divides sides by it. For -44.8 and 314.6
    // the gap across the start is 0.6 degrees, so the last pointer goes.
    --n[SideOf(PointerAngle(L.back()))];
    L.pop_back();
  }
  fUpdateArea = A;

  fCurrent.Clear();
  if (!Shape()) {
    BuildNoShape(L);
  } else if (auto* rect = dynamic_cast<const TRectangle*>(Shape())) {
    if (L.empty()) {
      const Single i = StrokeInset();
      fCurrent.AddRectangle(LocalRect().Inflated(-i, -i), rect->XRadius(), rect->YRadius(), TCorners::All(),
                            TCornerType::Round);
    } else {
      BuildRectangle(L, n);
    }
  } else if (ellipse) {
    if (L.empty()) {
      const Single i = StrokeInset();
      fCurrent.AddEllipse(LocalRect().Inflated(-i, -i));
    } else {
      BuildEllipse(L);
    }
  } else {
    BuildPathBody(L);
  }
}

void TVEKCalloutShape::BuildNoShape(const std::vector<TPointF>& L) {
  const Single w = Width(), h = Height(), i = StrokeInset();
  const TPointF c(w / 2, h / 2);
  // The corners make the path's bounds cover the box.
  fCurrent.MoveTo(TPointF(0, 0));
  fCurrent.MoveTo(TPointF(w, h));
  for (const TPointF& p : L) {
    const double a = PointerAngle(p);
    // An offset from the centre: the angle decides where along the side the line starts, and the
    // switch then pins the other coordinate to the side. With a 200 by 100 box and a stroke of 2,
    // a tip straight below starts its line at (100, 101).
    TPointF o(Single(std::cos(DegToRad(a)) * w / 2), Single(std::sin(DegToRad(a)) * h / 2));
    switch (SideOf(a)) {
      case 0: o.X = w / 2 + i; break;
      case 1: o.Y = h / 2 + i; break;
      case 2: o.X = -w / 2 - i; break;
      default: o.Y = -h / 2 - i; break;
    }
    // Each pointer is a line from just outside the box to its tip.
    fCurrent.MoveTo(TPointF(c.X + o.X, c.Y + o.Y));
    fCurrent.LineTo(p);
  }
}

// Draws each corner and then the pointers of the side that follows it: right side downwards,
// bottom leftwards, left side upwards, top rightwards. This matches the order of L, so the outline
// does not cross itself between neighbouring pointers. n must hold the number of entries of L on
// each side.
void TVEKCalloutShape::BuildRectangle(const std::vector<TPointF>& L, const Integer n[4]) {
  const auto* rect = static_cast<const TRectangle*>(Shape());
  const Single i = StrokeInset();
  const TRectF R = LocalRect().Inflated(-i, -i);
  // Limiting a radius to a third of the side leaves at least a third of it straight for pointers.
  // If either radius is zero, plain corners are drawn.
  const Single rx = std::min(rect->XRadius(), R.Width() / 3), ry = std::min(rect->YRadius(), R.Height() / 3);
  const bool sharp = rx <= 0 || ry <= 0;
  TPathData& P = fCurrent;
  // Clockwise from the top right corner; each side's pointers share its length in equal parts.
  for (int s = 0; s < 4; ++s) {
    switch (s) {
      case 0:
        if (sharp) P.MoveTo(TPointF(R.Right, R.Top));
        else P.AddArcJoined(TPointF(R.Right - rx, R.Top + ry), TPointF(rx, ry), 270, 90);
        break;
      case 1:
        if (sharp) {
          P.LineTo(TPointF(R.Right, R.Bottom));
        } else {
          P.LineTo(TPointF(R.Right, R.Bottom - ry));
          P.AddArcJoined(TPointF(R.Right - rx, R.Bottom - ry), TPointF(rx, ry), 0, 90);
        }
        break;
      case 2:
        if (sharp) {
          P.LineTo(TPointF(R.Left, R.Bottom));
        } else {
          P.LineTo(TPointF(R.Left + rx, R.Bottom));
          P.AddArcJoined(TPointF(R.Left + rx, R.Bottom - ry), TPointF(rx, ry), 90, 90);
        }
        break;
      default:
        if (sharp) {
          P.LineTo(TPointF(R.Left, R.Top));
        } else {
          P.LineTo(TPointF(R.Left, R.Top + ry));
          P.AddArcJoined(TPointF(R.Left + rx, R.Top + ry), TPointF(rx, ry), 180, 90);
        }
        break;
    }
    const Integer count = n[s];
    int k = 0;
    for (const TPointF& p : L) {
      if (SideOf(PointerAngle(p)) != s) continue;
      ++k;
      // The margin before the first pointer shrinks as pointers are added but never drops below
      // the corner radius, which keeps wedges off the arcs. One pointer on a side of 100 gets a
      // margin of 35, a segment of 30 and a gap of 1.5, so its base runs from 36.5 to 63.5. The
      // count cannot be zero here, since a pointer on this side was just found.
      const double mx = std::max<double>(rx, R.Width() * (0.25 / count + 0.1));
      const double my = std::max<double>(ry, R.Height() * (0.25 / count + 0.1));
      const double seg = (s == 0 || s == 2) ? (R.Height() - 2 * my) / count : (R.Width() - 2 * mx) / count;
      const double hgap = seg * 0.05 / count;
      const double from = hgap + seg * (k - 1), to = -hgap + seg * k;
      switch (s) {
        case 0:
          P.LineTo(TPointF(R.Right, Single(my + from)));
          P.LineTo(p);
          P.LineTo(TPointF(R.Right, Single(my + to)));
          break;
        case 1:
          P.LineTo(TPointF(Single(R.Right - (mx + from)), R.Bottom));
          P.LineTo(p);
          P.LineTo(TPointF(Single(R.Right - (mx + to)), R.Bottom));
          break;
        case 2:
          P.LineTo(TPointF(R.Left, Single(R.Bottom - (my + from))));
          P.LineTo(p);
          P.LineTo(TPointF(R.Left, Single(R.Bottom - (my + to))));
          break;
        default:
          P.LineTo(TPointF(Single(mx + from), R.Top));
          P.LineTo(p);
          P.LineTo(TPointF(Single(mx + to), R.Top));
          break;
      }
    }
  }
  P.ClosePath();
}

void TVEKCalloutShape::BuildEllipse(const std::vector<TPointF>& L) {
  const Single i = StrokeInset();
  const TRectF R = LocalRect().Inflated(-i, -i);
  const TPointF c(Width() / 2, Height() / 2);
  const TPointF radius(R.Width() / 2, R.Height() / 2);
  std::vector<double> angles;
  for (const TPointF& p : L) angles.push_back(PointerAngle(p));
  // The degrees of ellipse each wedge gives up: less where pointers stand close, also across the start
  // of the range, so that no wedge overlaps its neighbour.
  double g = 24;
  for (size_t k = 1; k < angles.size(); ++k) {
    const double d = std::fabs(angles[k] - angles[k - 1]);
    // One degree of ellipse is left between close wedges: angles 10 and 20 give g = 9, so the
    // bases cover 5.5 to 14.5 and 15.5 to 24.5. RebuildOutline has merged pointers up to one
    // degree apart, which keeps g above zero.
    if (d < g) g = d - 1;
  }
  if (angles.size() >= 2) {
    const double d = angles.front() + 360 - angles.back();
    if (d < g) g = d - 1;
  }
  double start = -45, first = -45;
  for (size_t k = 0; k < L.size(); ++k) {
    const double a = angles[k];
    // The path begins half a degree before the first wedge, giving it a short arc to start from;
    // the closing arc returns to this angle.
    if (k == 0) start = first = a - g / 2 - 0.5;
    fCurrent.AddArcJoined(c, radius, Single(start), Single(a - g / 2 - start));
    fCurrent.LineTo(L[k]);
    start = a + g / 2;
  }
  // The arc from the last wedge round to the beginning. A single pointer at 90 with g = 24 starts
  // at 77.5 and leaves its wedge at 102, so -24.5 becomes a sweep of 335.5.
  double sweep = first - start;
  if (sweep < 0) sweep += 360;
  fCurrent.AddArcJoined(c, radius, Single(start), Single(sweep));
  fCurrent.ClosePath();
}

// Leaves the body whole and leads to each tip with up to two shrinking bubbles and a small circle
// at the tip. The body is also kept as a path of its own, so that the containment test below does
// not hit bubbles already added to fCurrent.
void TVEKCalloutShape::BuildPathBody(const std::vector<TPointF>& L) {
  const Single w = Width(), h = Height(), i = StrokeInset();
  const TRectF R = LocalRect().Inflated(-i, -i);
  const TPointF c(w / 2, h / 2);
  TPathData body;
  AddShapeOutline(body, Shape(), R);
  fCurrent.AddPath(body);
  // A two-hundredth of the shorter side, which makes the first bubble's radius an eighth of that
  // side: 20 for a body of 200 by 160.
  const Single u = h > w ? w / 200 : h / 200;
  for (const TPointF& p : L) {
    // Where the ray from the centre to the tip leaves the body. A tip inside the body (a corner of a
    // body that reaches beyond its inscribed ellipse) has no such point: the tip itself serves, so it
    // gets no bubbles.
    const TPointF d(p.X - c.X, p.Y - c.Y);
    TPointF q(c.X + d.X / 3, c.Y + d.Y / 3);
    TPointF E = p;
    // Starting a third of the way out and moving by twentieths, the walk passes the tip after 14
    // steps. The limit of 64 ends it when the ray has no length and q stands still.
    for (int step = 0; step < 64; ++step) {
      if (!body.Contains(q)) {
        E = q;
        break;
      }
      q = TPointF(q.X + d.X / 20, q.Y + d.Y / 20);
      const bool passedX = (p.X > c.X && q.X > p.X) || (p.X < c.X && q.X < p.X);
      const bool passedY = (p.Y > c.Y && q.Y > p.Y) || (p.Y < c.Y && q.Y < p.Y);
      if (passedX || passedY) break;
    }
    const TPointF de(p.X - E.X, p.Y - E.Y);
    // The first bubble sits 2.3 thirds of the gap back from the tip, the second one third back:
    // for a gap of 90 they are 21 and 60 away from the body.
    const TPointF b1(p.X - de.X / 3 * 2.3f, p.Y - de.Y / 3 * 2.3f);
    Single r1 = 25 * u;
    const Single room = Distance(b1, E);
    // Keeps the first bubble from touching the body: with 21 of room a radius of 25 becomes 20,
    // and the second gets 12. When E is the tip itself the room is 0, the radius turns -1 and only
    // the tip's circle is drawn.
    if (r1 > room) r1 = room - 1;
    if (r1 > 5) {
      fCurrent.AddEllipse(CircleRect(b1, r1));
      const TPointF b2(p.X - de.X / 3, p.Y - de.Y / 3);
      const Single r2 = r1 / 5 * 3;
      if (r2 > 5) fCurrent.AddEllipse(CircleRect(b2, r2));
    }
    fCurrent.AddEllipse(CircleRect(p, 5));
  }
}

// ---- Geometry and hit testing ----

std::unique_ptr<TPathData> TVEKCalloutShape::PathDataFromShape(const TShape*, bool AddCornerPoints) const {
  auto result = std::make_unique<TPathData>();
  if (AddCornerPoints) {
    result->MoveTo(TPointF(0, 0));
    result->MoveTo(TPointF(Width(), Height()));
  }
  result->AddPath(fCurrent);
  return result;
}

std::unique_ptr<TPathData> TVEKCalloutShape::PathDataCombined() const { return PathDataFromShape(Shape(), true); }

bool TVEKCalloutShape::PointInObjectLocal(Single X, Single Y) const {
  const TPointF p(X, Y);
  // The outline's own containment answers the same with or without a painting canvas.
  if (!fCurrent.IsEmpty()) {
    const bool on = fCurrent.Contains(p);
    // With a body the outline has the last word, so a box corner outside an ellipse is a miss.
    // Without one a miss on the outline falls through to the box test.
    if (on || Shape()) return on;
  }
  return InLocalRect(p);
}

TRectF TVEKCalloutShape::PaintRect(Single ARotationAngle, bool IncludeEffects) const {
  // A copy, because the corner moves below must not end up in the path that is painted and
  // hit-tested.
  TPathData outline = fCurrent;
  // Without a body the box itself is filled, whatever the outline holds (a custom step marker has none).
  if (!Shape()) {
    outline.MoveTo(TPointF(0, 0));
    outline.MoveTo(TPointF(Width(), Height()));
  }
  TRectF r = UniteChildPaintRects(OutlinePaintRect(outline, ARotationAngle, IncludeEffects), IncludeEffects);
  // Moved last, since the outline and the children's rectangles are united in local coordinates.
  r.Offset(Position());
  return r;
}

TRectF TVEKCalloutShape::CalcUpdateRect() const {
  return UnionRect(TVEKShape::CalcUpdateRect(), LocalToAbsolute(fUpdateArea));
}

TRectF TVEKCalloutShape::WidenShadowRect(const TRectF& ARect) const {
  TRectF r = ARect;
  const Single t2 = 2 * Stroke()->Thickness();
  // Goes through the stored points whether or not they are drawn, and skips those in the box. With
  // thickness 3 and width 100, a tip at x = 130 takes the right edge to at least 136.
  for (const TPointF& p : fPointerPoints) {
    if (InLocalRect(p)) continue;
    if (p.X < 0) r.Left = std::min(r.Left, p.X - t2);
    else if (p.X > Width()) r.Right = std::max(r.Right, p.X + t2);
    if (p.Y < 0) r.Top = std::min(r.Top, p.Y - t2);
    else if (p.Y > Height()) r.Bottom = std::max(r.Bottom, p.Y + t2);
  }
  return r;
}

// The shadow is drawn displaced by the platform offset over all the widened area covers: the pointers
// need no offset of their own.
TPointF TVEKCalloutShape::AdjustShadowOffset(const TPointF& APlatformOffset) const { return APlatformOffset; }

// ---- Size, flip, shape and copy ----

bool TVEKCalloutShape::ApplyNewSize(bool NewPlatformDefault, Single& ANewWidth, Single& ANewHeight,
                                    Single& ALastWidth, Single& ALastHeight) {
  const bool result = TVEKShape::ApplyNewSize(NewPlatformDefault, ANewWidth, ANewHeight, ALastWidth, ALastHeight);
  if (!result || IsDestroying()) return result;
  const Single w = Width(), h = Height();
  // Scaling to a zero size would collapse every tip onto an axis, and no later resize could bring
  // it back, so the points wait unscaled.
  if (w != 0 && h != 0) {
    // A body that had no extent on an axis gives no ratio there: the points keep that coordinate.
    const Single fx = ALastWidth > 0 ? w / ALastWidth : 1;
    const Single fy = ALastHeight > 0 ? h / ALastHeight : 1;
    // A width going from 100 to 150 moves a tip at x = 120 to 180, so it keeps its place relative
    // to the body.
    for (TPointF& p : fPointerPoints) p = TPointF(p.X * fx, p.Y * fy);
  }
  RestorePointerPoints();
  return result;
}

void TVEKCalloutShape::Flip(bool Horz, bool Vert, bool ChangeRotation) {
  TVEKShape::Flip(Horz, Vert, ChangeRotation);
  for (TPointF& p : fPointerPoints) {
    // A tip at x = 130 beside a body 100 wide goes to -30, the same distance off the other side.
    if (Horz) p.X = Width() - p.X;
    if (Vert) p.Y = Height() - p.Y;
  }
  RestorePointerPoints();
}

void TVEKCalloutShape::RestorePointerPoints() {
  const Integer max = std::min(PointerPointsCount(), GetPointerPointsMax());
  for (Integer i = 0; i < max; ++i) {
    fPointerPoints[size_t(i)] = SnapPointerPoint(fPointerPoints[size_t(i)]);
    fValidPointerPoints[size_t(i)] = true;
  }
  Changed(this);
}

void TVEKCalloutShape::SetShape(TShape* Value) {
  TVEKShape::SetShape(Value);
  // The kind of shape selects both the validity test and the builder, so the outline has to be
  // built again after the swap.
  Changed(this);
}

void TVEKCalloutShape::CopyFrom(TVEKObject* Source, TCopyAttributes Attributes) {
  if (!Source || Source == this) return;
  TVEKShape::CopyFrom(Source, Attributes);
  auto* src = dynamic_cast<TVEKCalloutShape*>(Source);
  // The base class has done the general copying by now; only a source without a body needs the
  // steps below.
  if (!Attributes.Contains(TCopyAttribute::CopyShape) || !src || src->Shape()) return;
  // A callout without body is a filled box with line pointers: it needs a visible stroke and fill.
  SetShape(nullptr);
  TVEKOutlineBrush* stroke = Stroke();
  // Has to run before the fill is repaired: it takes its colour from the fill as copied, or black
  // if that is invisible. The other way round, a callout with neither would get a white stroke on
  // white.
  if (stroke->Kind() == TBrushKind::None) {
    const TVEKFillBrush* fill = Fill();
    stroke->SetKind(TBrushKind::Solid);
    stroke->SetColor(fill->Kind() != TBrushKind::None ? fill->Color() : TAlphaColor(0xFF000000));
    stroke->SetThickness(std::max<Single>(stroke->Thickness(), 2));
  }
  if (Fill()->Kind() == TBrushKind::None) {
    SetFillColor(0xFFFFFFFF);
    SetFillType(TFillType::Color);
  }
  Changed(this);
}

// ---- Painting ----

void TVEKCalloutShape::PaintObject(const TPaintContext& Context) {
  if (!Context.Canvas) return;
  if (!Context.PaintTo && FillEffect()) UpdateFillEffect(Context);
  TSceneScope scene(*Context.Canvas);
  if (!scene) return;
  const TVEKFillBrush* fill = Fill();
  const TVEKOutlineBrush* stroke = Stroke();
  if (fill->Kind() != TBrushKind::None || stroke->Kind() != TBrushKind::None) {
    // Round caps and joins keep the pointer tips from growing long mitred spikes.
    TStrokeBrush rounded;
    // Changed on a copy, so the object's own stroke settings keep their cap and join.
    rounded.Assign(*stroke);
    rounded.SetCap(TStrokeCap::Round);
    rounded.SetJoin(TStrokeJoin::Round);
    // Without a body the box is filled while the pointer lines are only stroked.
    if (!Shape()) DrawFillRect(Context, fill, LocalRect());
    DrawFillPath(Context, fill, fCurrent);
    // Stroked after the fill, which would otherwise cover the inner half of the line.
    DrawStrokePath(Context, &rounded, fCurrent);
  } else if (GetBase() && !IsPreview(Context)) {
    TCanvas& canvas = *Context.Canvas;
    // The canvas's own stroke brush is altered below; the scope puts the state back for whatever
    // is painted next.
    TStateScope state(canvas);
    TStrokeBrush& s = canvas.Stroke();
    s.SetKind(TBrushKind::Solid);
    s.SetColor(kPlaceholderColor);
    s.SetThickness(2);
    s.SetDash(TStrokeDash::Dash);
    s.SetCap(TStrokeCap::Flat);
    s.SetJoin(TStrokeJoin::Miter);
    // Drawn one unit inside, half the thickness of 2, so the dashes stay within the box, and at 30
    // per cent of the object's opacity.
    canvas.DrawRect(LocalRect().Inflated(-1, -1), 0, 0, AllCorners, Context.Opacity * 0.3f);
  }
}
