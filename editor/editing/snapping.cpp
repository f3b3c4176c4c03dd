// Snapping while a handle is dragged with Shift: onto the edges of other objects (with a red guide line),
// onto the edges of the frame that holds the selection, and onto the grid.
#include "editor/editing/selection.h"

#include "editor/editing/selection_point.h"
#include "engine/model/canvas.h"
#include "engine/model/line.h"
#include "engine/model/object.h"
#include "platform/numeric.h"
#include "platform/shapes.h"

#include <cmath>
#include <functional>

namespace {

using Pos = TVEKSelection::THandlePos;

// Bits of the canvas's SnapOptions, tested one by one with &, so they combine: 5 turns on frame
// edges and the grid but not object edges.
constexpr Integer kSnapFrameEdges = 1;
constexpr Integer kSnapObjectEdges = 2;
constexpr Integer kSnapGrid = 4;
// Compared with canvas coordinates as it is; unlike the reach for object edges it is not divided
// by the canvas scale.
constexpr Single kFrameTolerance = 20;
constexpr Single kGuideOverhang = 500;
constexpr TAlphaColor kGuideColor = 0xFFFF0000;

bool IsPointerPoint(Pos p) { return p >= Pos::hpPointerPoint0 && p <= Pos::hpPointerPoint9; }

// The comparison takes in hpLeft and whatever THandlePos declares before it, so reordering that
// enumeration changes which handles snap.
bool Snaps(Pos p) {
  return p <= Pos::hpLeft || p == Pos::hpStartPoint || p == Pos::hpEndPoint || IsPointerPoint(p);
}

bool OnLeftEdge(Pos p) { return p == Pos::hpTopLeft || p == Pos::hpBottomLeft || p == Pos::hpLeft; }
bool OnRightEdge(Pos p) { return p == Pos::hpTopRight || p == Pos::hpRight || p == Pos::hpBottomRight; }
bool OnTopEdge(Pos p) { return p == Pos::hpTopLeft || p == Pos::hpTop || p == Pos::hpTopRight; }
bool OnBottomEdge(Pos p) { return p == Pos::hpBottomRight || p == Pos::hpBottom || p == Pos::hpBottomLeft; }
bool IsLineEnd(Pos p) { return p == Pos::hpStartPoint || p == Pos::hpEndPoint; }

// The frame among an object's parents (not the object itself).
const TVEKObject* EnclosingFrame(const TVEKObject* o) {
  // The walk ends at the first parent that is not a TVEKObject, so a frame beyond such a control
  // is not found.
  for (auto* p = dynamic_cast<const TVEKObject*>(o->Parent()); p; p = dynamic_cast<const TVEKObject*>(p->Parent()))
    if (p->IsFrame()) return p;
  return nullptr;
}

}  // namespace

// ---- Snap points ----

void TVEKSelection::BuildHelperPoints() {
  // Cleared before the early return, so that points gathered for an earlier selection cannot go on
  // attracting handles once object snapping is off.
  fHelperPoints.clear();
  if (fObjectList.isEmpty() || !fBase || !(fBase->SnapOptions() & kSnapObjectEdges)) return;
  const auto toCanvas = [this](const TVEKObject* o, const TPointF& p) {
    // Points are kept in canvas coordinates, which lets SnapHandlePosition compare them with a
    // handle position however the objects are nested or turned.
    return fBase->AbsoluteToLocal(o->LocalToAbsolute(p));
  };
  const std::function<void(TVEKObject*)> visit = [&](TVEKObject* o) {
    // Returning here skips the children of a selected object too, so the selection does not snap
    // to its own contents.
    if (fObjectList.contains(o)) return;
    const Single w = o->Width(), h = o->Height();
    if (dynamic_cast<const TVEKLine*>(o)) {
      fHelperPoints << toCanvas(o, TPointF(0, h / 2)) << toCanvas(o, TPointF(w, h / 2));
    } else if (o->TotalRotationAngle() == 0) {
      // Two opposite corners are enough for an upright object: (10, 20) and (110, 70) already hold
      // both vertical edges, 10 and 110, and both horizontal ones, 20 and 70. A turned object
      // needs all four corners, since each may have its own X and Y.
      fHelperPoints << toCanvas(o, TPointF(0, 0)) << toCanvas(o, TPointF(w, h));
    } else {
      fHelperPoints << toCanvas(o, TPointF(0, 0)) << toCanvas(o, TPointF(w, 0)) << toCanvas(o, TPointF(w, h))
                    << toCanvas(o, TPointF(0, h));
    }
    for (TVEKObject* child : ChildObjects(*o)) visit(child);
  };
  // Inside a frame only that frame and its contents offer points; otherwise everything on the
  // canvas does. The first selected object decides for the whole selection.
  if (TVEKObject* frame = fObjectList.first()->GetParentFrame()) {
    visit(frame);
  } else {
    for (TVEKObject* child : ChildObjects(*fBase)) visit(child);
  }
}

// ---- Guide lines ----

TLine* TVEKSelection::MakeHelperLine(bool Vertical) {
  auto* line = new TLine(this);
  line->SetParent(this);
  line->SetLineType(Vertical ? TLineType::Left : TLineType::Top);
  // The guide lies over the drawing during a drag and must not catch the pointer.
  line->SetHitTest(false);
  line->Stroke().SetKind(TBrushKind::Solid);
  line->Stroke().SetColor(kGuideColor);
  line->Stroke().SetDash(TStrokeDash::Dash);
  line->Stroke().SetThickness(0.5f);
  line->SetSize(Vertical ? 1 : 0, Vertical ? 0 : 1);
  line->SetVisible(false);
  return line;
}

TLine* TVEKSelection::HelperLineV() {
  // Made at the first snap and then reused. HideHelperLines tests the fields directly, so hiding
  // does not create a line.
  if (!fHelperLineV) fHelperLineV = MakeHelperLine(true);
  return fHelperLineV;
}

TLine* TVEKSelection::HelperLineH() {
  if (!fHelperLineH) fHelperLineH = MakeHelperLine(false);
  return fHelperLineH;
}

void TVEKSelection::HideHelperLines() {
  if (fHelperLineV) fHelperLineV->SetVisible(false);
  if (fHelperLineH) fHelperLineH->SetVisible(false);
}

// ---- The snapping step ----

TPointF TVEKSelection::SnapHandlePosition(THandlePos Pos, Single X, Single Y) {
  // Also reached when Shift is let go in the middle of a drag, hence the guides of the previous
  // step are hidden before the position goes back unchanged.
  if (!fBase || !fHandleShift.Contains(TShiftState::ssShift) || !Snaps(Pos)) {
    HideHelperLines();
    return TPointF(X, Y);
  }
  const auto toCanvas = [this](const TPointF& p) { return fBase->AbsoluteToLocal(LocalToAbsolute(p)); };
  const auto fromCanvas = [this](const TPointF& p) { return AbsoluteToLocal(fBase->LocalToAbsolute(p)); };
  const TPointF c = toCanvas(TPointF(X, Y));
  const Single scale = fBase->Scale().X;
  // Dividing by the scale keeps the reach the same to the eye: at scale 2 it is 1.5 canvas units,
  // at scale 0.5 it is 6.
  const Single tolerance = scale != 0 ? 3 / scale : 3;

  // Object edges: only an edge handle of an unturned selection, onto the first point within reach.
  bool snappedX = false, snappedY = false;
  if (RotationAngle() == 0) {
    const bool vertical = Pos == THandlePos::hpLeft || Pos == THandlePos::hpRight;
    const bool horizontal = Pos == THandlePos::hpTop || Pos == THandlePos::hpBottom;
    for (const TPointF& p : fHelperPoints) {
      if (vertical && std::abs(p.X - c.X) < tolerance) {
        // The point's X is paired with the handle's own Y, so only X changes when the result is
        // turned back into the selection's coordinates.
        X = fromCanvas(TPointF(p.X, c.Y)).X;
        snappedX = true;
        break;
      }
      if (horizontal && std::abs(p.Y - c.Y) < tolerance) {
        Y = fromCanvas(TPointF(c.X, p.Y)).Y;
        snappedY = true;
        break;
      }
    }
  }
  if (snappedX) {
    TLine* line = HelperLineV();
    line->SetRotationAngle(0);
    // X is already local to the selection, the line's parent. With a height of 200 the guide
    // starts at -500 and is 1200 long, reaching 500 past both ends.
    line->SetBounds(X, -kGuideOverhang, 1, Height() + 2 * kGuideOverhang);
    line->SetVisible(true);
  } else if (fHelperLineV) {
    fHelperLineV->SetVisible(false);
  }
  if (snappedY) {
    TLine* line = HelperLineH();
    line->SetRotationAngle(0);
    line->SetBounds(-kGuideOverhang, Y, Width() + 2 * kGuideOverhang, 1);
    line->SetVisible(true);
  } else if (fHelperLineH) {
    fHelperLineH->SetVisible(false);
  }
  if (snappedX && snappedY) return TPointF(X, Y);

  // Frame edges: the frame's own rectangle in canvas coordinates. The point moves on the canvas, so that
  // it lands on the edge also when the selection is turned.
  const TVEKObject* frame = EnclosingFrame(fObjectList.first());
  if ((fBase->SnapOptions() & kSnapFrameEdges) && frame) {
    const TRectF edges = fBase->AbsoluteToLocal(frame->LocalToAbsolute(frame->LocalRect()));
    TPointF now = toCanvas(TPointF(X, Y));
    bool moved = false;
    if (!snappedX) {
      // A line end may match either side, and the left is tested first: in a frame from 100 to
      // 130, an end at 115 is within 20 of both and goes to 100.
      if ((OnLeftEdge(Pos) || IsLineEnd(Pos)) && std::abs(now.X - edges.Left) < kFrameTolerance) {
        now.X = edges.Left;
        moved = true;
      } else if ((OnRightEdge(Pos) || IsLineEnd(Pos)) && std::abs(now.X - edges.Right) < kFrameTolerance) {
        now.X = edges.Right;
        moved = true;
      }
    }
    if (!snappedY) {
      if ((OnTopEdge(Pos) || IsLineEnd(Pos)) && std::abs(now.Y - edges.Top) < kFrameTolerance) {
        now.Y = edges.Top;
        moved = true;
      } else if ((OnBottomEdge(Pos) || IsLineEnd(Pos)) && std::abs(now.Y - edges.Bottom) < kFrameTolerance) {
        now.Y = edges.Bottom;
        moved = true;
      }
    }
    if (moved) {
      // In a turned selection a move along one canvas axis changes both local coordinates, so both
      // are written back, except one already held by an object edge.
      const TPointF local = fromCanvas(now);
      if (!snappedX) X = local.X;
      if (!snappedY) Y = local.Y;
    }
  }

  // The grid, from the position before the frame step; where both act the grid decides.
  const Integer g = fBase->SnapGridSize();
  if ((fBase->SnapOptions() & kSnapGrid) && g > 0) {
    // Trunc cuts toward zero instead of rounding to the nearest line: with a grid of 10, 37
    // becomes 30 and -7 becomes 0.
    const TPointF onGrid(Single(Trunc(double(c.X) / g) * g), Single(Trunc(double(c.Y) / g) * g));
    const TPointF local = fromCanvas(onGrid);
    const bool xOnly = Pos == THandlePos::hpLeft || Pos == THandlePos::hpRight;
    const bool yOnly = Pos == THandlePos::hpTop || Pos == THandlePos::hpBottom;
    // Side handles take one coordinate from the grid; corners, line ends and pointer points take
    // both. A coordinate fixed by an object edge is kept, so its guide line stays true.
    if (!snappedX && !yOnly) X = local.X;
    if (!snappedY && !xOnly) Y = local.Y;
  }
  return TPointF(X, Y);
}
