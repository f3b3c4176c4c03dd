// Dragging the selection's handles: resizing (anchored or about the centre, free or proportional),
// turning, the points of a line, callout pointers, spotlight holes and corner radii, and the geometry
// operations the keyboard and the view share. Every point goes through the controls' own conversions
// (object, screen, canvas, selection), so turned and scaled objects follow the pointer.
#include "editor/editing/selection.h"

#include "editor/editing/selection_point.h"
#include "editor/editing/undo_stack.h"
#include "engine/model/callout.h"
#include "engine/model/canvas.h"
#include "engine/model/group.h"
#include "engine/model/line.h"
#include "engine/model/object.h"
#include "engine/model/spotlight.h"
#include "engine/model/text_shape.h"
#include "platform/numeric.h"
#include "platform/shapes.h"

#include <algorithm>
#include <cmath>

namespace {

using Pos = TVEKSelection::THandlePos;

// Degrees per radian: multiplying turns radians into degrees, dividing goes the other way.
constexpr double kDegrees = 180.0 / M_PI;

bool IsCorner(Pos p) {
  return p == Pos::hpTopLeft || p == Pos::hpTopRight || p == Pos::hpBottomRight || p == Pos::hpBottomLeft;
}
// Relies on the ten pointer positions being consecutive in the enum, as does the index arithmetic
// in TrackHandle and MoveExtraPoint.
bool IsPointerPoint(Pos p) { return p >= Pos::hpPointerPoint0 && p <= Pos::hpPointerPoint9; }

// A point of a control's parent in absolute coordinates and back (no parent: absolute already).
TPointF ParentToAbsolute(const TControl& c, const TPointF& p) {
  const TControl* parent = c.ParentControl();
  return parent ? parent->LocalToAbsolute(p) : p;
}
TPointF AbsoluteToParent(const TControl& c, const TPointF& p) {
  const TControl* parent = c.ParentControl();
  return parent ? parent->AbsoluteToLocal(p) : p;
}

// The box about Centre of size W x H turned by Angle degrees, as its bounding box.
TRectF TurnedBounds(const TPointF& Centre, Single W, Single H, Single Angle) {
  // The absolute values make the result the same for any quadrant. A 100 x 50 box turned by 90
  // degrees has half extents 25 and 50.
  const double a = double(Angle) / kDegrees;
  const double c = std::abs(std::cos(a));
  const double s = std::abs(std::sin(a));
  const auto hw = Single((W * c + H * s) / 2);
  const auto hh = Single((W * s + H * c) / 2);
  return TRectF(Centre.X - hw, Centre.Y - hh, Centre.X + hw, Centre.Y + hh);
}

TRectF Unite(const TRectF& a, const TRectF& b, bool first) {
  // The first box replaces the start value; uniting with an empty rectangle would draw the origin
  // into the result.
  if (first) return b;
  return TRectF(std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
                std::max(a.Bottom, b.Bottom));
}

// Clamp that stays defined when the range is empty: the lower bound wins.
Single ClampLowWins(Single v, Single lo, Single hi) { return std::max(lo, std::min(v, hi)); }

void FitGroup(TVEKObject* group) {
  if (auto* g = dynamic_cast<TVEKGroup*>(group)) g->UpdateSize();
}

}  // namespace

// ---- The drag's lifecycle ----

void TVEKSelection::SetSelectionModStarted(bool Value) {
  // Only the change from false to true writes the "before" record, so repeated calls during a drag
  // add nothing. HandleMouseUp writes the matching "after" record.
  if (Value && !fSelectionModStarted) WriteUndo(TUndoStepType::uMove, fObjectList, true, false);
  fSelectionModStarted = Value;
}

void TVEKSelection::HandleMouseMove(TSelectionPoint* Sender, TShiftState Shift) {
  // Tracking receives no modifier keys, so they are kept here for TrackHandle and MoveExtraPoint.
  fHandleShift = Shift.Keys();
  auto* handle = dynamic_cast<TVEKSelectionPoint*>(Sender);
  if (handle && IsCorner(handle->Pos())) PlaceHandle(handle, handle->Pos());
}

void TVEKSelection::HandleTrack(TSelectionPoint* Sender, Single& X, Single& Y) {
  if (fSelectionLocked) return;
  // The undo record is opened at the first real movement, before anything changes. A mere click on
  // a handle therefore leaves no undo step.
  if (!fSelectionModStarted) {
    BuildHelperPoints();
    SetSelectionModStarted(true);
  }
  TrackHandle(Sender, X, Y);
}

void TVEKSelection::HandleMouseUp(TControl* Sender, TMouseButton Button, TShiftState Shift, Single X, Single Y) {
  if (fSelectionModStarted) {
    WriteUndo(TUndoStepType::uMove, fObjectList, false, false);
    SetSelectionModStarted(false);
    DoSelectionAction(TSelectionAction::FramesChanged, TPoint(fSelectionIncludesFrame ? 0 : 1, 0));
  }
  HideHelperLines();
  if (fBase && fBase->OnMouseUp) fBase->OnMouseUp(Sender, Button, Shift, X, Y);
}

// X and Y come in as the wanted handle position in the selection's coordinates and go out as the
// place the handle really took, after snapping, minimum sizes and the new frame.
void TVEKSelection::TrackHandle(TSelectionPoint* Handle, Single& X, Single& Y) {
  auto* handle = dynamic_cast<TVEKSelectionPoint*>(Handle);
  if (!handle || fObjectList.isEmpty()) return;
  THandlePos kind = handle->Pos();
  const TPointF snapped = SnapHandlePosition(kind, X, Y);
  X = snapped.X;
  Y = snapped.Y;
  const bool shift = fHandleShift.Contains(TShiftState::ssShift);
  const bool ctrl = fHandleShift.Contains(TShiftState::ssCtrl);

  if (kind == THandlePos::hpStartPoint || kind == THandlePos::hpMiddlePoint || kind == THandlePos::hpEndPoint) {
    MoveLinePoint(kind, X, Y);
  } else if (kind == THandlePos::hpAddPointer) {
    if (auto* callout = dynamic_cast<TVEKCalloutShape*>(fObjectList.first())) {
      // Dragging the "add" handle creates a pointer and turns the handle into that pointer's own,
      // so the following moves drag the new point. A negative index means no pointer can be added,
      // and nothing happens.
      const Integer index = callout->NewPointerPointIndex();
      if (index >= 0) {
        callout->SetPointerPoint(index, callout->NewPointerPointPos());
        kind = THandlePos(int(THandlePos::hpPointerPoint0) + index);
        handle->SetPos(kind);
        MoveExtraPoint(kind, X, Y);
      }
    }
  } else if (kind == THandlePos::hpXRadius || kind == THandlePos::hpYRadius || IsPointerPoint(kind) ||
             kind == THandlePos::hpSpotlightCenter || kind == THandlePos::hpSpotlightSize) {
    MoveExtraPoint(kind, X, Y);
  } else if (kind == THandlePos::hpRotate) {
    const TPointF pivot(Width() * 0.5f, Height() * 0.5f);
    // Straight below the centre atan2 gives 90, so subtracting 90 makes that direction "no
    // change"; a pointer directly to the left gives 180 and adds 90. The result is added to the
    // current angle because the coordinates turn with the frame.
    const double a = std::atan2(double(Y - pivot.Y), double(X - pivot.X)) * kDegrees;
    const TControl* parent = ParentControl();
    const Single parentAngle = parent ? parent->RotationAngle() : 0;
    double u = double(RotationAngle()) + parentAngle + a - 90;
    if (u > 360) u -= 360;
    if (u < -360) u += 360;
    Single angle = Single(u);
    // The angle includes the parent's here, so the steps of 15 degrees refer to what is seen; the
    // parent's part is taken off afterwards.
    if (shift) angle = SnapAngleToStep(angle, 15);
    // The objects turn before the frame does: RotateSelection takes its difference from the
    // frame's old angle, which would be zero after SetRotationAngle.
    RotateSelection(angle - parentAngle);
    SetRotationAngle(angle - parentAngle);
  } else if (kind <= THandlePos::hpLeft) {
    const Single w = Width(), h = Height();
    TRectF r(0, 0, w, h);
    if (IsCorner(kind) && w > 0 &&
        (shift || fObjectList.size() > 1 || fObjectList.first()->SizeProportional())) {
      // Y follows from X so that the proportions hold. In a 200 x 100 frame, dragging the top left
      // to X = 20 gives Y = 10 and a 180 x 90 box; the bottom right at X = 250 gives Y = 125.
      switch (kind) {
        case THandlePos::hpTopLeft: Y = X / w * h; break;
        case THandlePos::hpTopRight: Y = (w - X) / w * h; break;
        case THandlePos::hpBottomRight: Y = h - (w - X) / w * h; break;
        default: Y = h - X / w * h; break;
      }
    }
    const bool left = kind == THandlePos::hpTopLeft || kind == THandlePos::hpBottomLeft || kind == THandlePos::hpLeft;
    const bool right =
        kind == THandlePos::hpTopRight || kind == THandlePos::hpRight || kind == THandlePos::hpBottomRight;
    const bool top = kind == THandlePos::hpTopLeft || kind == THandlePos::hpTop || kind == THandlePos::hpTopRight;
    const bool bottom =
        kind == THandlePos::hpBottomRight || kind == THandlePos::hpBottom || kind == THandlePos::hpBottomLeft;
    if (!ctrl) {
      if (left) r.Left = X;
      if (right) r.Right = X;
      if (top) r.Top = Y;
      if (bottom) r.Bottom = Y;
      const Single theta = RotationAngle();
      if (theta != 0) {
        // Keep the edges opposite the handle where they are on screen.
        const double t = double(theta) / kDegrees;
        // The frame turns about its centre, so growing it also moves the pivot. At 90 degrees, 20
        // more on the right gives e = 10 and an offset of (-10, 10): the centre ends 10 below its
        // old place, along the turned axis, and the opposite edge stays.
        const double e = (r.Width() - w) / 2 * Scale().X;
        const double f = (r.Height() - h) / 2 * Scale().Y;
        if (left || right) {
          const TPointF d(Single(e * std::cos(t) - e), Single(e * std::sin(t)));
          r.Offset(right ? d : TPointF(-d.X, -d.Y));
        }
        if (top || bottom) {
          const TPointF d(Single(-f * std::sin(t)), Single(f * std::cos(t) - f));
          r.Offset(bottom ? d : TPointF(-d.X, -d.Y));
        }
      }
    } else {
      // About the centre: every dragged edge must stay on its own side of it.
      const bool onSide = (!left || X < w / 2) && (!right || X > w / 2) && (!top || Y < h / 2) && (!bottom || Y > h / 2);
      // With Ctrl both sides move: pulling the right edge of a 200 wide frame to 220 gives dx = 20
      // and a width of 240. Past the centre the frame keeps its size.
      if (onSide) {
        const Single dx = left ? -X : right ? X - w : 0;
        const Single dy = top ? -Y : bottom ? Y - h : 0;
        r.Inflate(dx, dy);
      }
    }
    r.Offset(Position());
    // Dragging an edge past the opposite one would give an inverted or empty box; it stays at
    // least 1 in size.
    if (r.Width() < 1) r.Right = r.Left + 1;
    if (r.Height() < 1) r.Bottom = r.Top + 1;
    // The frame takes the bounds the objects really reached, since minimum sizes can hold them
    // back. They are relative to the canvas origin, so the canvas's place in the parent is added
    // next.
    TRectF bounds = ResizeSelection(r, kind);
    if (fBase) bounds.Offset(fBase->ConvertLocalPointTo(ParentControl(), TPointF(0, 0)));
    SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
    UpdateButtons();
  }

  for (TControl* c : fHandles)
    if (auto* h = dynamic_cast<TVEKSelectionPoint*>(c)) PlaceHandle(h, h->Pos());
  // A resize from the left or top moves the frame: the guide goes with the handle.
  if (fHelperLineV && fHelperLineV->Visible())
    fHelperLineV->SetBounds(handle->Position().X, -500, 1, Height() + 1000);
  if (fHelperLineH && fHelperLineH->Visible())
    fHelperLineH->SetBounds(-500, handle->Position().Y, Width() + 1000, 1);
  if (fBase) fBase->DoDrawingChanged(this);
  X = handle->Position().X;
  Y = handle->Position().Y;
  if (shift) Repaint();
}

// ---- Geometry ----

void TVEKSelection::MoveSelection(Single NewX, Single NewY) {
  if (fSelectionLocked || !fBase) return;
  // The step is added to where each object is now, so fMovePosStart has to match the objects'
  // present positions.
  const TPointF delta(NewX - fMovePosStart.X, NewY - fMovePosStart.Y);
  QList<TVEKObject*> top;
  // Selected children of selected objects are left out; they would move twice, once with their
  // parent and once on their own.
  GetSelectedObjectsNoChildren(top);
  TVEKObject* group = nullptr;
  for (TVEKObject* o : top) {
    // The step is applied in canvas coordinates, so objects inside turned or scaled parents move
    // the same way as the rest.
    const TPointF inCanvas = fBase->AbsoluteToLocal(ParentToAbsolute(*o, o->Position())) + delta;
    o->SetPosition(AbsoluteToParent(*o, fBase->LocalToAbsolute(inCanvas)));
    // A frame moved by hand gives up the automatic frame alignment.
    if (o->IsFrame()) fBase->SetFrameAlign(TVEKFrameAlign::fmNone);
    if (!group) group = fBase->FindObjectGroup(o);
  }
  FitGroup(group);
}

// Maps the objects from the frame's present bounds to NewRect and returns their new bounds in
// zoomed canvas units. It must run before the frame itself is resized, because BoundsRect supplies
// the old size.
TRectF TVEKSelection::ResizeSelection(const TRectF& NewRect, THandlePos /*HandlePos*/) {
  if (fSelectionLocked || fObjectList.isEmpty()) return TRectF();
  const TRectF oldRect = BoundsRect();
  const bool pixelPerfect = fBase && fBase->PixelPerfect();
  const TPointF canvasScale = fBase ? fBase->Scale() : TPointF(1, 1);
  const Single fx = oldRect.Width() != 0 ? NewRect.Width() / oldRect.Width() : 1;
  const Single fy = oldRect.Height() != 0 ? NewRect.Height() / oldRect.Height() : 1;
  QList<TVEKObject*> top;
  GetSelectedObjectsNoChildren(top);
  TVEKObject* group = nullptr;
  for (TVEKObject* o : top) {
    const Single w = o->Width(), h = o->Height();
    const Single nw = std::max(w * fx, o->MinWidth());
    const Single nh = std::max(h * fy, o->MinHeight());
    if (o->CanResize()) {
      // The centre is mapped rather than a corner, since it stays put under the object's own
      // rotation. A centre 100 from the old left edge lands 150 from the new one at factor 1.5.
      // The factor is the one left after the minimum size, not the one asked for.
      const TPointF centre = AbsoluteToParent(*this, o->LocalToAbsolute(o->LocalRect().CenterPoint()));
      const TPointF mapped((centre.X - oldRect.Left) * (w != 0 ? nw / w : 1) + NewRect.Left,
                           (centre.Y - oldRect.Top) * (h != 0 ? nh / h : 1) + NewRect.Top);
      const TPointF target = AbsoluteToParent(*o, ParentToAbsolute(*this, mapped));
      const TPointF s = o->Scale();
      o->BeginUpdate();
      if (pixelPerfect) {
        const Single rw = Single(Round(nw)), rh = Single(Round(nh));
        o->SetSize(rw, rh);
        // The position is the unturned top left corner, found by going back half the scaled size
        // from the centre.
        o->SetPosition(Single(Round(target.X - rw / 2 * s.X)), Single(Round(target.Y - rh / 2 * s.Y)));
      } else {
        o->SetSize(nw, nh);
        o->SetPosition(target.X - nw / 2 * s.X, target.Y - nh / 2 * s.Y);
      }
      o->EndUpdate();
    } else {
      // An object that cannot be resized is scaled instead, by the width factor on both axes, so
      // its proportions hold.
      const Single factor = w != 0 ? nw / w : 1;
      const TPointF s = o->Scale();
      const TPointF newScale(s.X * factor, s.Y * factor);
      o->SetScale(newScale);
      // The move is in the selection parent's units; the object's own units differ by its total scale.
      const Single total = o->TotalScale() * canvasScale.X;
      if (total != 0) {
        const TPointF d(NewRect.Left - oldRect.Left, NewRect.Top - oldRect.Top);
        o->SetPosition(o->Position() + TPointF(d.X / total * newScale.X, d.Y / total * newScale.Y));
      }
    }
    if (!group && fBase) group = fBase->FindObjectGroup(o);
  }
  const bool multiple = fObjectList.size() > 1;
  TRectF result;
  bool first = true;
  for (const TVEKObject* o : fObjectList) {
    const TPointF c = o->TotalCenterpoint();
    const Single scale = o->TotalScale();
    const Single w = o->Width() * scale, h = o->Height() * scale;
    // A single object gets its unturned box, as the frame carries the angle itself. Several
    // objects need the bounding boxes of their turned shapes.
    const TRectF box = multiple ? TurnedBounds(c, w, h, o->TotalRotationAngle())
                                : TRectF(c.X - w / 2, c.Y - h / 2, c.X + w / 2, c.Y + h / 2);
    result = Unite(result, box, first);
    first = false;
  }
  result = TRectF(result.Left * canvasScale.X, result.Top * canvasScale.Y, result.Right * canvasScale.X,
                  result.Bottom * canvasScale.Y);
  FitGroup(group);
  return result;
}

void TVEKSelection::RotateSelection(Single NewAngle) {
  if (fSelectionLocked || fObjectList.isEmpty()) return;
  TVEKObject* group = nullptr;
  if (fObjectList.size() == 1) {
    TVEKObject* o = fObjectList.first();
    // NewAngle is the angle on the canvas, so the ancestors' share is removed: with an own angle
    // of 10, a total of 40 and a target of 60, the object is set to 30.
    o->SetRotationAngleWithShadow(o->RotationAngle() - o->TotalRotationAngle() + NewAngle);
    if (fBase) group = fBase->FindObjectGroup(o);
  } else if (fBase) {
    // Several objects circle the frame's centre together, and each turns by the same difference,
    // so their arrangement is kept.
    const TPointF pivot = fBase->AbsoluteToLocal(LocalToAbsolute(TPointF(Width() / 2, Height() / 2)));
    const double delta = double(NewAngle) - RotationAngle();
    const double c = std::cos(delta / kDegrees), s = std::sin(delta / kDegrees);
    QList<TVEKObject*> top;
    GetSelectedObjectsNoChildren(top);
    for (TVEKObject* o : top) {
      const TPointF centre = fBase->AbsoluteToLocal(o->LocalToAbsolute(o->LocalRect().CenterPoint()));
      const double dx = centre.X - pivot.X, dy = centre.Y - pivot.Y;
      const TPointF turned(Single(pivot.X + dx * c - dy * s), Single(pivot.Y + dx * s + dy * c));
      const TPointF local = AbsoluteToParent(*o, fBase->LocalToAbsolute(turned));
      const TPointF sc = o->Scale();
      o->SetPosition(local.X - o->Width() / 2 * sc.X, local.Y - o->Height() / 2 * sc.Y);
      o->SetRotationAngleWithShadow(Single(o->RotationAngle() + delta));
      if (!group) group = fBase->FindObjectGroup(o);
    }
  }
  FitGroup(group);
}

void TVEKSelection::MoveLinePoint(THandlePos HandlePos, Single NewX, Single NewY) {
  if (fSelectionLocked) return;
  auto* line = dynamic_cast<TVEKLine*>(ObjectAt(0));
  if (!line) return;
  const TPointF q = line->AbsoluteToLocal(LocalToAbsolute(TPointF(NewX, NewY)));
  const Single w = line->Width(), h = line->Height();
  // In its own coordinates the line runs along half its height from the left to the right edge.
  const TPointF start(0, h / 2), end(w, h / 2);
  if (HandlePos == THandlePos::hpStartPoint || HandlePos == THandlePos::hpEndPoint) {
    const bool moveStart = HandlePos == THandlePos::hpStartPoint;
    // The other end keeps its place in the parent's coordinates.
    const TPointF fixed = moveStart ? end : start;
    const TPointF fixedInParent = line->LocalMatrix().Map(fixed);
    // v points from start to end in either case, so its angle is the turn still needed on top of
    // the current rotation.
    const TPointF v = moveStart ? fixed - q : q - fixed;
    const double angle = std::atan2(double(v.Y), double(v.X)) * kDegrees;
    const Single length = std::max(Single(std::hypot(double(v.X), double(v.Y))), line->MinWidth());
    line->SetRotationAngle(Single(line->RotationAngle() + angle));
    line->SetWidth(length);
    line->UpdatePath();
    // Turning and resizing shift the end that should stay, so its new place is measured and the
    // line moved back by the difference. Width and height are read again because the update may
    // have changed them.
    const TPointF now = line->LocalMatrix().Map(moveStart ? TPointF(line->Width(), line->Height() / 2)
                                                          : TPointF(0, line->Height() / 2));
    line->SetPosition(line->Position() + (fixedInParent - now));
  } else if (HandlePos == THandlePos::hpMiddlePoint) {
    const TPointF centre(w / 2, h / 2);
    // The bend is the distance from the centre, negative above the line. The snapping limit is a
    // thirtieth of the length but at least 5: 10 for a line of 300, and 5 for one of 100.
    Single offset = Single(std::hypot(double(q.X - centre.X), double(q.Y - centre.Y)));
    if (q.Y < centre.Y) offset = -offset;
    // Close to the straight line it snaps straight.
    const Single threshold = std::max(5.0f, (end - start).Length() / 30);
    if (std::abs(offset) < threshold) offset = 0;
    line->SetMiddleOffset(offset);
    line->UpdatePath();
    line->Repaint();
  }
  if (fBase) FitGroup(fBase->FindObjectGroup(line));
}

void TVEKSelection::MoveExtraPoint(THandlePos HandlePos, Single NewX, Single NewY) {
  if (fSelectionLocked) return;
  TVEKObject* o = ObjectAt(0);
  if (!o) return;
  TPointF p = o->AbsoluteToLocal(LocalToAbsolute(TPointF(NewX, NewY)));
  const bool ctrl = fHandleShift.Contains(TShiftState::ssCtrl);
  if (IsPointerPoint(HandlePos)) {
    auto* callout = dynamic_cast<TVEKCalloutShape*>(o);
    if (!callout) return;
    if (ctrl) p = callout->CalcPointerPoint(p, 15);
    // Rounding follows the Ctrl adjustment, so a pixel-perfect canvas gets whole coordinates in
    // both cases.
    if (fBase && fBase->PixelPerfect()) p = TPointF(Single(Round(p.X)), Single(Round(p.Y)));
    callout->SetPointerPoint(int(HandlePos) - int(THandlePos::hpPointerPoint0), p);
  } else if (HandlePos == THandlePos::hpSpotlightCenter || HandlePos == THandlePos::hpSpotlightSize) {
    auto* spot = dynamic_cast<TVEKSpotlight*>(o);
    if (!spot) return;
    if (HandlePos == THandlePos::hpSpotlightCenter) {
      // The upper bound is kept at 0 or more, because std::clamp is undefined when it lies below
      // the lower one.
      spot->SetSpotlightCenter(TPointF(std::clamp(p.X, 0.0f, std::max(0.0f, spot->Width())),
                                       std::clamp(p.Y, 0.0f, std::max(0.0f, spot->Height()))));
    } else {
      const TPointF c = spot->SpotlightCenter();
      // The size is measured from the centre and is at least 10 each way. Without Ctrl the height
      // then follows the width.
      spot->SetSpotlightSizePoint(TPointF(std::max(p.X - c.X, 10.0f), std::max(p.Y - c.Y, 10.0f)));
      if (!ctrl) {
        const TPointF s = spot->SpotlightSizePoint();
        spot->SetSpotlightSizePoint(TPointF(s.X, s.X));
      }
    }
  } else if (HandlePos == THandlePos::hpXRadius || HandlePos == THandlePos::hpYRadius) {
    auto* shape = dynamic_cast<TVEKCustomShape*>(o);
    auto* rect = shape ? dynamic_cast<TRectangle*>(shape->Shape()) : nullptr;
    if (!rect) return;
    p -= rect->Position();
    const Single halfW = rect->Width() / 2, halfH = rect->Height() / 2;
    if (HandlePos == THandlePos::hpXRadius) {
      // Without Ctrl both radii end equal and within both limits. In a 200 x 40 rectangle a drag
      // to 60 first sets X to 60; Y is held to 20, and X then takes 20 as well.
      rect->SetXRadius(ClampLowWins(p.X, 1, halfW));
      if (!ctrl) {
        rect->SetYRadius(ClampLowWins(rect->XRadius(), 1, halfH));
        rect->SetXRadius(rect->YRadius());
      }
    } else {
      rect->SetYRadius(ClampLowWins(p.Y, 1, halfH));
      if (!ctrl) {
        rect->SetXRadius(ClampLowWins(rect->YRadius(), 1, halfW));
        rect->SetYRadius(rect->XRadius());
      }
    }
    o->Changed(this);
  } else {
    return;
  }
  if (fBase) FitGroup(fBase->FindObjectGroup(o));
  DisplaySelection(TVEKSelectionChangedScope::selMoved, false);
  o->Repaint();
}
