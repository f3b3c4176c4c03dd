// Combining the selected shapes' outlines into the first one by union, intersection, difference or
// exclusive-or. The first object keeps its name, style and place in the stacking order and takes the
// result; the others are deleted; one undo step restores all of them.
#include "editor/editing/combine_shapes.h"

#include "editor/editing/selection.h"
#include "editor/editing/undo_stack.h"
#include "engine/format/object_state.h"
#include "engine/model/callout.h"
#include "engine/model/canvas.h"
#include "engine/model/image.h"
#include "engine/model/text_shape.h"
#include "platform/bitmap.h"
#include "platform/numeric.h"
#include "platform/shapes.h"
#include "platform/stream.h"

#include <clipper.hpp>

#include <cmath>
#include <exception>

namespace CombineShapes {

namespace {

// A curve of any length yields at most this many points (a bound for absurd sizes, far above any drawing).
constexpr Int64 kMaxCurvePoints = 100000;

struct TPolygonBuilder {
  std::vector<TPointF> Points;
  void Add(const TPointF& p) {
    if (!Points.empty()) {
      const TPointF& last = Points.back();
      if (std::abs(last.X - p.X) <= 0.001f && std::abs(last.Y - p.Y) <= 0.001f) return;
    }
    Points.push_back(p);
  }
};

// Samples the cubic from p0 over c1 and c2 to p3 by its chord length.
void AddCurve(TPolygonBuilder& out, const TPointF& p0, const TPointF& c1, const TPointF& c2, const TPointF& p3) {
  const double cx = 3.0 * (double(c1.X) - p0.X), cy = 3.0 * (double(c1.Y) - p0.Y);
  const double bx = 3.0 * (double(c2.X) - c1.X) - cx, by = 3.0 * (double(c2.Y) - c1.Y) - cy;
  const double ax = double(p3.X) - p0.X - cx - bx, ay = double(p3.Y) - p0.Y - cy - by;
  const auto at = [&](double t) {
    return TPointF(float(((ax * t + bx) * t + cx) * t + p0.X), float(((ay * t + by) * t + cy) * t + p0.Y));
  };
  double length = 0;
  TPointF prev = at(0);
  for (int i = 1; i <= 5; ++i) {
    const TPointF p = at(i / 5.0);
    length += std::hypot(double(p.X) - prev.X, double(p.Y) - prev.Y);
    prev = p;
  }
  const double ratio = length / kFlatness;
  const Int64 n = std::isfinite(ratio) ? std::min(Round(ratio), kMaxCurvePoints) : 0;
  if (n > 1) {
    for (Int64 i = 0; i < n; ++i) out.Add(at(double(i) / double(n - 1)));
  } else {
    out.Add(p0);
    out.Add(p3);
  }
}

}  // namespace

std::vector<TPointF> FlattenOutline(const TPathData& Path) {
  const TPointF marker(kCloseMarker, kCloseMarker);
  TPolygonBuilder out;
  TPointF current, start;
  const int count = Path.Count();
  for (int i = 0; i < count; ++i) {
    const TPathPoint& e = Path[i];
    switch (e.Kind) {
      case TPathPointKind::MoveTo:
        if (!out.Points.empty()) out.Add(marker);
        // A lone move (a corner point of the box) adds nothing.
        if (i + 1 < count && Path[i + 1].Kind != TPathPointKind::MoveTo) out.Add(e.Point);
        current = start = e.Point;
        break;
      case TPathPointKind::LineTo:
        out.Add(e.Point);
        current = e.Point;
        break;
      case TPathPointKind::CurveTo:
        if (i + 2 < count) {
          AddCurve(out, current, e.Point, Path[i + 1].Point, Path[i + 2].Point);
          current = Path[i + 2].Point;
          i += 2;
        }
        break;
      case TPathPointKind::Close:
        out.Add(start);
        out.Add(marker);
        current = start;
        break;
    }
  }
  return std::move(out.Points);
}

Int64 ScaleCoordinate(double Value) { return Round(Value * kScale); }

TIntPolygon ScalePolygon(const std::vector<TPointF>& Polygon) {
  TIntPolygon out;
  out.reserve(Polygon.size());
  for (const TPointF& p : Polygon) out.push_back({ScaleCoordinate(p.X), ScaleCoordinate(p.Y)});
  return out;
}

TPathData OutlineFromPolygons(const std::vector<TIntPolygon>& Polygons) {
  TPathData out;
  for (const TIntPolygon& polygon : Polygons) {
    bool started = false;
    for (const TIntVertex& v : polygon) {
      if (std::abs(v.X) >= kFarBound || std::abs(v.Y) >= kFarBound) continue;
      const TPointF p(float(double(v.X) / kScale), float(double(v.Y) / kScale));
      if (started) {
        out.LineTo(p);
      } else {
        out.MoveTo(p);
        started = true;
      }
    }
    if (started) out.ClosePath();
  }
  return out;
}

}  // namespace CombineShapes

namespace {

using namespace CombineShapes;

ClipperLib::Path ToClipper(const TIntPolygon& polygon) {
  ClipperLib::Path path;
  path.reserve(polygon.size());
  for (const TIntVertex& v : polygon) path.emplace_back(v.X, v.Y);
  return path;
}

std::vector<TIntPolygon> FromClipper(const ClipperLib::Paths& paths) {
  std::vector<TIntPolygon> out;
  out.reserve(paths.size());
  for (const ClipperLib::Path& path : paths) {
    TIntPolygon& polygon = out.emplace_back();
    polygon.reserve(path.size());
    for (const ClipperLib::IntPoint& p : path) polygon.push_back({p.X, p.Y});
  }
  return out;
}

ClipperLib::Path ClipperPolygon(const TPathData& outline) { return ToClipper(ScalePolygon(FlattenOutline(outline))); }

// A picture's outline: its clip outline fitted to the object, or the plain local rectangle.
std::unique_ptr<TPathData> PictureOutline(const TVEKImage& image) {
  auto outline = std::make_unique<TPathData>(image.ImageClipShape());
  if (outline->IsEmpty()) outline->AddRectangle(image.LocalRect());
  else outline->FitToRect(image.LocalRect());
  return outline;
}

// Half the outline's thickness: the geometry of a stroked shape runs that far inside its box.
Single OutlineInset(const TVEKObject& o) {
  const TVEKOutlineBrush* stroke = o.Stroke();
  return stroke && stroke->Kind() != TBrushKind::None ? stroke->Thickness() / 2 : 0;
}

// Gives the target the box Box of its local coordinates, keeping its scale and turn: the new box's
// top-left corner stays on the screen where Box's was, whatever size the box takes.
void PlaceBox(TVEKObject& target, const TRectF& box) {
  const TPointF anchor = target.LocalMatrix().Map(box.TopLeft());
  target.SetSize(box.Width(), box.Height());
  const TMatrix moved = TControl::LocalMatrixFor(target.Position(), target.Scale(), target.RotationAngle(),
                                                 target.RotationCenter(), target.Width(), target.Height());
  target.SetPosition(target.Position() + anchor - moved.Map(TPointF(0, 0)));
}

void ApplyToShape(TVEKShape& shape, TPathData result) {
  const Single inset = OutlineInset(shape);
  TRectF box = result.GetBounds();
  box.Inflate(inset, inset);
  result.Translate(-box.Left, -box.Top);
  PlaceBox(shape, box);
  auto* path = new TPath(&shape);
  path->Data().Assign(result);
  shape.AddShape(path, false);
}

void ApplyToPicture(TVEKImage& image, TPathData result) {
  const TRectF b = result.GetBounds();
  const Single w = image.Width(), h = image.Height();
  // The shown part of the picture: its crop, or the whole bitmap.
  TRectF shown = image.ImageCliprect();
  if (shown.IsEmpty()) {
    const TRect& r = image.OrgBitmapRect();
    shown = TRectF(Single(r.Left), Single(r.Top), Single(r.Right), Single(r.Bottom));
  }
  const TRectF crop(shown.Left + b.Left / w * shown.Width(), shown.Top + b.Top / h * shown.Height(),
                    shown.Left + b.Right / w * shown.Width(), shown.Top + b.Bottom / h * shown.Height());
  result.Translate(-b.Left, -b.Top);
  PlaceBox(image, b);
  image.SetImageCliprect(crop);
  image.SetImageClipShape(&result);
  image.RebuildBitmap();
}

// Closes the undo bracket however the command ends.
struct TUndoBracket {
  TVEKSelection& Selection;
  explicit TUndoBracket(TVEKSelection& s, Integer steps) : Selection(s) { Selection.GroupUndo(steps); }
  ~TUndoBracket() { Selection.GroupUndo(0); }
  TUndoBracket(const TUndoBracket&) = delete;
  TUndoBracket& operator=(const TUndoBracket&) = delete;
};

}  // namespace

bool TVEKSelection::CanCombineSelection() const {
  Settle();
  if (fObjectList.size() < 2) return false;
  for (qsizetype i = 0; i < fObjectList.size(); ++i) {
    const TVEKObject* o = fObjectList[i];
    if (dynamic_cast<const TVEKCalloutShape*>(o)) return false;
    if (dynamic_cast<const TVEKShape*>(o)) continue;
    if (i == 0 && dynamic_cast<const TVEKImage*>(o)) continue;
    return false;
  }
  return true;
}

void TVEKSelection::CombineSelection(Word ClipMode) {
  Settle();
  if (fObjectList.size() < 2) return;
  static constexpr ClipperLib::ClipType kModes[] = {ClipperLib::ctIntersection, ClipperLib::ctUnion,
                                                    ClipperLib::ctDifference, ClipperLib::ctXor};
  const int mode = ClipMode & 0xFF;
  if (mode > 3) return;
  TVEKObject* target = fObjectList.first();
  auto* shape = dynamic_cast<TVEKShape*>(target);
  auto* image = dynamic_cast<TVEKImage*>(target);

  std::unique_ptr<TPathData> outline;
  if (shape) {
    outline = shape->PathDataFromShape(shape->Shape(), false);
  } else if (image) {
    // A picture can only be cut: what a union or an exclusive-or adds has no pixels.
    if ((mode != 0 && mode != 2) || image->Bitmap()->IsEmpty() || image->Width() <= 0 || image->Height() <= 0)
      return;
    outline = PictureOutline(*image);
  }
  if (!outline || outline->IsEmpty()) return;

  // Every outline is taken into the target's local coordinates through the objects' absolute matrices,
  // so parents, scales and turns count. The target keeps the even-odd rule of its own figures; each other
  // outline is made simple under its own even-odd rule, and together they count by the non-zero rule, so
  // that where two of them overlap is inside both, and a ring still keeps its hole.
  TPathData result;
  try {
    ClipperLib::Clipper clipper;
    clipper.AddPath(ClipperPolygon(*outline), ClipperLib::ptSubject, true);
    const TMatrix toTarget = target->AbsoluteMatrix().Inverse();
    for (qsizetype i = 1; i < fObjectList.size(); ++i) {
      auto* other = dynamic_cast<TVEKCustomShape*>(fObjectList[i]);
      if (!other) continue;
      std::unique_ptr<TPathData> path = other->PathDataFromShape(other->Shape(), true);
      if (!path || path->IsEmpty()) continue;
      path->ApplyMatrix(other->AbsoluteMatrix() * toTarget);
      ClipperLib::Paths simple;
      ClipperLib::SimplifyPolygon(ClipperPolygon(*path), simple, ClipperLib::pftEvenOdd);
      clipper.AddPaths(simple, ClipperLib::ptClip, true);
    }
    ClipperLib::Paths solution;
    if (!clipper.Execute(kModes[mode], solution, ClipperLib::pftEvenOdd, ClipperLib::pftNonZero)) return;
    result = OutlineFromPolygons(FromClipper(solution));
  } catch (const std::exception&) {
    // Coordinates beyond the library's range: nothing has changed.
    return;
  }
  if (result.IsEmpty()) return;

  TUndoBracket bracket(*this, 2);
  WriteUndo(TUndoStepType::uChanged, {target}, true, false);
  // A failure part way puts the target back as it was, so that the drawing is never half combined and
  // the redo half equals the undo half.
  TMemoryStream saved;
  WriteObjectState(saved, target, TObjectStateFlags::All);
  bool applied = false;
  try {
    if (shape) ApplyToShape(*shape, std::move(result));
    else ApplyToPicture(*image, std::move(result));
    applied = true;
  } catch (...) {
    try {
      saved.SetPosition(0);
      ReadObjectState(saved, target);
    } catch (...) {
    }
  }
  WriteUndo(TUndoStepType::uChanged, {target}, false, false);
  if (fBase) fBase->DoCalcSize();
  if (!applied) return;

  AddOrRemoveObject(target, false);
  DeleteSelection();
  AddOrRemoveObject(target, false);
  DisplaySelection(TVEKSelectionChangedScope::selChanged, true);
}
