// The mouse and the keys on the document view: picking objects, the rubber band and the insertion
// rectangle (upright on the screen however the view is turned), moving the selection with snapping,
// panning, the format painter, double clicks that open editors or switch frames, and the context-menu
// and zoom keys.
#include "editor/editing/document_view.h"

#include "editor/editing/selection.h"
#include "editor/editing/undo_stack.h"
#include "engine/model/callout.h"
#include "engine/model/canvas.h"
#include "engine/model/group.h"
#include "engine/model/line.h"
#include "engine/model/object.h"
#include "engine/model/spotlight.h"
#include "platform/layout.h"
#include "platform/numeric.h"
#include "platform/shapes.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

namespace {

// Degrees per radian, about 57.3: Turn divides by it before calling the trigonometric functions,
// and TrackDashRect multiplies the result of atan2 by it.
constexpr double kDegrees = 180.0 / M_PI;

// Cursor ids of the cursor service.
constexpr TCursor kCursorHand = 1002;
constexpr TCursor kCursorSelect = 1004;
constexpr TCursor kCursorFormatPainter = 1005;

// Virtual keys.
constexpr Word kVkControl = 0x11;
constexpr Word kVkEnd = 0x23;
constexpr Word kVkInsert = 0x2D;
constexpr Word kVkApps = 0x5D;
constexpr Word kVkAdd = 0x6B;
constexpr Word kVkSubtract = 0x6D;
constexpr Word kVkF10 = 0x79;

// Actions of the view: the context menu at a form point, and the shown frame changed.
constexpr Word kActionContextMenu = 1;
constexpr Word kActionFrameChanged = 22;

// The snap options are bits that can be combined. SnapMovePosition also takes -1 as a special
// value, meaning a grid with a pitch of 1.
constexpr Integer kSnapFrameEdges = 1;
constexpr Integer kSnapObjectEdges = 2;
constexpr Integer kSnapGrid = 4;
// Screen pixels.
constexpr Single kObjectTolerance = 3;
// Divided by the canvas scale before use, so the pull feels the same at each zoom: at scale 2 the
// 20 pixels are 10 canvas units.
constexpr Single kFrameTolerance = 20;

constexpr Single kInsertOpacity = 0.7f;
constexpr Single kZoomStepSeconds = 0.2f;
constexpr Single kZoomResetSeconds = 0.5f;

const TShiftState kLeft = TShiftState::ssLeft;
const TShiftState kShiftLeft = TShiftState::ssShift | TShiftState::ssLeft;
const TShiftState kCtrlLeft = TShiftState::ssCtrl | TShiftState::ssLeft;

// The modifiers and buttons of an event, without the double-click flag.
TShiftState Held(TShiftState s) { return s.Keys() | s.Buttons(); }

// Rotates p about centre. With y pointing down, a positive angle turns clockwise on the screen:
// (1, 0) turned by 90 degrees about the origin becomes (0, 1).
TPointF Turn(const TPointF& p, const TPointF& centre, double degrees) {
  const double a = degrees / kDegrees;
  const double c = std::cos(a), s = std::sin(a);
  const double dx = p.X - centre.X, dy = p.Y - centre.Y;
  return TPointF(Single(centre.X + dx * c - dy * s), Single(centre.Y + dx * s + dy * c));
}

// Accepts two opposite corners in either order, so a drag up or to the left still gives a width
// and height that are not negative.
TRectF Normalised(const TPointF& a, const TPointF& b) {
  return TRectF(std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y));
}

// The frame among an object's parents (not the object itself).
TVEKObject* EnclosingFrame(const TVEKObject* o) {
  // The climb ends at the first parent that is not a TVEKObject, so a frame above such a control
  // is not found.
  for (auto* p = dynamic_cast<TVEKObject*>(o->Parent()); p; p = dynamic_cast<TVEKObject*>(p->Parent()))
    if (p->IsFrame()) return p;
  return nullptr;
}

// The outermost group that holds the object, nullptr when it lies in none.
TVEKObject* OutermostGroup(const TVEKCanvas& canvas, const TVEKObject* o) {
  TVEKObject* found = nullptr;
  // Climbs from group to enclosing group until FindObjectGroup returns nullptr; the last group
  // found is the outermost one.
  for (TVEKObject* g = canvas.FindObjectGroup(o); g; g = canvas.FindObjectGroup(g)) found = g;
  return found;
}

Integer ChildObjectCount(const TVEKObject& o) {
  Integer n = 0;
  for (TVEKObject* child : ChildObjects(o)) {
    (void)child;
    ++n;
  }
  return n;
}

// Banker's rounding, as the grid wants it.
double RoundHalfEven(double v) { return std::nearbyint(v); }

}  // namespace

// ---- Picking ----

TVEKObject* TfrmVIEW::FindObject(TControl* AParent, const TPointF& P) const {
  // Depth-first search that keeps P in form coordinates through the whole recursion, so that P
  // must not be converted before the nested call.
  if (!AParent) return nullptr;
  const std::vector<TControl*>& children = AParent->Controls();
  // Backwards, because later children are drawn over earlier ones and the topmost hit has to win.
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    auto* child = dynamic_cast<TVEKObject*>(*it);
    if (!child || !child->Visible()) continue;
    // Where the parent clips, the part of a child outside the parent's rectangle is not seen and
    // must not be hit.
    if (AParent->ClipChildren()) {
      const TPointF local = AParent->AbsoluteToLocal(P);
      const TRectF r = AParent->LocalRect();
      if (local.X < r.Left || local.X > r.Right || local.Y < r.Top || local.Y > r.Bottom) continue;
    }
    // Descendants are asked before the child itself, so an object inside a container wins over the
    // container. The lock is tested after this: a locked object is passed over, but its unlocked
    // children can still be picked.
    if (TVEKObject* inner = FindObject(child, P)) return inner;
    if (child->PointInObject(P.X, P.Y) && !child->Locked()) return child;
  }
  return nullptr;
}

// Decides which object a press means. With no frame shown, a hit inside a frame stands for the
// whole frame; with a frame shown, the search stays within that frame.
TVEKObject* TfrmVIEW::PressedObject(const TPointF& P, bool DoubleClick) {
  TVEKObject* shown = ShownFrame();
  if (!shown) {
    TVEKObject* h = FindObject(CNV, P);
    if (h)
      if (TVEKObject* frame = h->GetParentFrame()) h = frame;
    return h;
  }
  TVEKObject* h = FindObject(shown, P);
  // A double click beside the content of the shown frame may land on another frame. That frame is
  // made the sole selection here, because CanvasMouseDown switches to a frame only when it finds
  // it selected alone.
  if (!h && DoubleClick && !FFrameIndexFixed) {
    if (TVEKObject* other = FindObject(CNV, P))
      if (TVEKObject* frame = other->GetParentFrame()) {
        Selector->ClearSelection(true);
        Selector->AddOrRemoveObject(frame, false);
        h = frame;
      }
  }
  return h;
}

// The order matters: the selection is dropped while the old frame is still shown, and ShownFrame()
// is read after SetFrameIndex so that the view moves to the new frame. The action reports
// FFrameIndex as it stands after the call, not the requested Index.
void TfrmVIEW::ShowFrame(Integer Index) {
  Selector->ClearSelection(true);
  SetFrameIndex(Index);
  DoSelectionAction(Selector, kActionFrameChanged, TPoint(FFrameIndex, 0));
  IntoView(ShownFrame(), true, true, true, true);
}

// ---- Presses ----

void TfrmVIEW::CanvasMouseDown(TControl* Sender, TMouseButton Button, TShiftState Shift, float X, float Y) {
  // The host has fired its activation event before the press reached the tree.
  if (Selector->IsAnimating()) return;
  // Other buttons start nothing here; the context menu of the right button opens on release, in
  // CanvasMouseUp.
  if (Button != TMouseButton::mbLeft) {
    // A pending insertion stays; only an open editor closes, without its changes.
    if (Selector->IsInserting() && Selector->IsEditing()) Selector->EndEdit(false);
    return;
  }
  // Sender may be a different control from the canvas, so the point goes through form coordinates.
  // Picking and the band use the form point, moving and insertion the canvas point.
  const TPointF formPoint = Sender->LocalToAbsolute(TPointF(X, Y));
  const TPointF canvasPoint = CNV->AbsoluteToLocal(formPoint);
  // A pending insertion comes before region drawing, and both come before picking, so that a press
  // over an existing object still starts the rectangle.
  if (Selector->IsInserting()) {
    StartDashRect(canvasPoint, true);
    return;
  }
  if (OnRegionDrawn) {
    Selector->EndEdit(true);
    Selector->ClearSelection(true);
    StartDashRect(canvasPoint, false);
    // Both ends start at the press, so a release without a move gives an empty band, which
    // EndDashRect drops as too small.
    fBandFrom = fBandTo = formPoint;
    fRegionBand = true;
    return;
  }
  const bool doubleClick = Shift.Contains(TShiftState::ssDouble);
  TVEKObject* h = PressedObject(formPoint, doubleClick);

  if (doubleClick) {
    const QList<TVEKObject*>& objects = Selector->Objects();
    const bool onSelection = h && objects.contains(h);
    // Editing needs the double click to hit the one selected object. If it cannot be edited and is
    // a frame, the branch below shows that frame instead.
    if (onSelection && !Shift.Contains(TShiftState::ssCtrl) && objects.size() == 1 && Selector->CanEdit()) {
      Selector->StartEdit(formPoint.X, formPoint.Y, TVEKSelection::TEditMode::Default);
      return;
    }
    if (h) {
      if (onSelection && objects.size() == 1 && objects.first()->IsFrame())
        ShowFrame(Integer(CNV->Frames().indexOf(objects.first())));
      return;
    }
    // A double click on empty space leaves the frame for the whole document, with index -1 for no
    // frame. When the frame index is fixed, the view just fits the shown frame again.
    if (FFrameIndexFixed) {
      IntoView(ShownFrame(), true, true, true, true);
      Selector->ClearSelection(true);
    } else {
      IntoView(nullptr, true, true, true, true);
      Selector->ClearSelection(true);
      SetFrameIndex(-1);
      DoSelectionAction(Selector, kActionFrameChanged, TPoint(-1, 0));
    }
    return;
  }

  // Ctrl is the hand tool.
  if (Shift.Contains(TShiftState::ssCtrl)) h = nullptr;
  if (h) {
    PressObject(h, Shift, canvasPoint);
    return;
  }

  const TShiftState held = Held(Shift);
  // Shift with the left button draws a band in both modes; the left button alone does so unless
  // fSlippyCanvas makes it pan.
  if (held == kShiftLeft || (held == kLeft && !fSlippyCanvas)) {
    // A press beside the open text finishes it, as a press on another object does.
    Selector->EndEdit(true);
    Selector->ClearSelection(true);
    StartDashRect(canvasPoint, false);
    fBandFrom = fBandTo = formPoint;
  } else if (held == kLeft || held == kCtrlLeft) {
    Selector->EndEdit(true);
    // Panning with Ctrl keeps the selection, while panning with the plain button clears it.
    if (held == kLeft) Selector->ClearSelection(true);
    fCanvasMoving = true;
    // Taken in the coordinates of CanvasHost, which stays put: the canvas itself moves during the
    // pan, and a start point measured on it would move along.
    fCanvasMovePosStart = CanvasHost->AbsoluteToLocal(formPoint);
    Sender->SetCursor(kCursorHand);
    // The capture keeps the moves and the release coming when the pointer leaves the control;
    // CanvasMouseUp gives it back.
    Sender->Capture();
  } else {
    // Reached by other combinations, such as Ctrl and Shift with the left button: no band and no
    // pan starts.
    Selector->ClearSelection(true);
  }
}

// A press on something already selected prepares a move and leaves the selection as it is.
// Otherwise the method picks the object or its outermost group, updates the selection, and applies
// the format painter if one is active.
void TfrmVIEW::PressObject(TVEKObject* H, TShiftState Shift, const TPointF& CanvasPoint) {
  const bool shift = Shift.Contains(TShiftState::ssShift);
  const QList<TVEKObject*>& objects = Selector->Objects();
  TVEKObject* group = OutermostGroup(*CNV, H);
  bool inSel = objects.contains(H);
  // Without Shift, a member of a selected group counts as selected, so that dragging it moves the
  // group. With Shift the press goes on to reach the member itself.
  if (!shift && !inSel) inSel = group && objects.contains(group);

  if (inSel) {
    Selector->SetMovePosStart(CanvasPoint);
    if (!Selector->SelectionLocked()) Selector->SetMovingSelection(true);
    // Set to true by the first real move in CanvasMouseMove; CanvasMouseUp writes the undo step
    // for the move only then.
    Selector->SetSelectionModStarted(false);
  } else {
    TVEKObject* target = H;
    if (group) {
      const bool empty = objects.isEmpty();
      const TFmxObject* firstParent = empty ? nullptr : objects.first()->Parent();
      // Without Shift the whole group is taken. With Shift it is taken if the selection lies under
      // another parent, or if this press would complete the group: with three of four direct
      // members selected, a press on the fourth gives the group. Shift on a member of a selected
      // group, or with nothing selected, picks the member alone.
      if (!shift || (!objects.contains(group) && !empty && firstParent != H->Parent()) ||
          (!empty && firstParent == H->Parent() && objects.size() == ChildObjectCount(*group) - 1))
        target = group;
    }
    TVEKObject* painter = Selector->IsFormatPainting(false) ? Selector->ObjectToInsert() : nullptr;
    Selector->BeginUpdate();
    try {
      if (shift) {
        // Keeps the selected objects under one parent. When the group replaces its members, its
        // parent differs from theirs, so this also removes them.
        if (!objects.isEmpty() && objects.first()->Parent() != target->Parent()) Selector->ClearSelection(true);
      } else {
        Selector->ClearSelection(true);
      }
      // The painter works on the whole selection, so objects kept by Shift are dropped and just
      // the pressed one is painted.
      if (painter && !objects.isEmpty()) Selector->ClearSelection(true);
      Selector->EndEdit(true);
      Selector->AddOrRemoveObject(target, false);
      if (painter && target != painter) PaintFormat(painter);
    } catch (...) {
      Selector->EndUpdate();
      throw;
    }
    Selector->EndUpdate();
  }
  // Collects the points that SnapMovePosition compares the corners with, once per press instead of
  // on each move.
  if (Selector->MovingSelection()) Selector->BuildHelperPoints();
}

// The painter hands over how objects look, not what they are: no shape, no text format.
void TfrmVIEW::PaintFormat(TVEKObject* Source) {
  const TCopyAttributes look{TCopyAttribute::CopyOpacity, TCopyAttribute::CopyStroke, TCopyAttribute::CopyFill,
                             TCopyAttribute::CopyTextColor, TCopyAttribute::CopyShadow};
  // A copy, not a reference, so that both undo calls and the loop see the same objects even if the
  // selection changes meanwhile.
  const QList<TVEKObject*> objects = Selector->Objects();
  Selector->WriteUndo(TUndoStepType::uChanged, objects, true, false);
  std::exception_ptr failure;
  try {
    for (TVEKObject* o : objects) {
      o->CopyFrom(Source, look);
      o->Repaint();
    }
  } catch (...) {
    failure = std::current_exception();
  }
  // The step is closed also when a copy failed, so that the undo stack stays paired.
  Selector->WriteUndo(TUndoStepType::uChanged, objects, false, false);
  if (failure) std::rethrow_exception(failure);
  // Unless IsFormatPainting(true) holds, the painter ends after one use. A failed copy has been
  // rethrown before this and leaves it active.
  if (!Selector->IsFormatPainting(true)) Selector->EndFormatPaint();
}

// ---- The rubber band and the insertion rectangle ----

void TfrmVIEW::StartDashRect(const TPointF& CanvasPoint, bool MoveObject) {
  Selector->SetDrawingDashRect(true);
  Selector->UpdateButtons();
  // The start is stored multiplied by the scale, unlike in PressObject, and TrackDashRect treats
  // the pointer the same way. At scale 2, with the canvas at (10, 10), a press at (50, 30) is
  // stored as (100, 60) and puts the selector at (110, 70).
  const TPointF scale = CNV->Scale();
  const TPointF start(CanvasPoint.X * scale.X, CanvasPoint.Y * scale.Y);
  Selector->SetMovePosStart(start);
  // Clears the rotation and scale left by an earlier selection, so the selector's local origin
  // falls on the press point.
  Selector->SetRotationAngle(0);
  Selector->SetScale(TPointF(1, 1));
  Selector->SetBounds(CNV->Position().X + start.X, CNV->Position().Y + start.Y, 0, 0);
  Selector->SetVisible(true);
  Selector->SetSelectionModStarted(false);
  if (!MoveObject) return;
  fInsertDragged = false;
  TVEKObject* o = Selector->ObjectToInsert();
  if (!o) return;
  // Size and angle as they are at the press; PlaceAtClick gives them to the object if no drag
  // follows.
  fInsertSize = TPointF(o->Width(), o->Height());
  fInsertAngle = o->RotationAngle();
  // A spotlight's dimming stays over its whole parent: the drag draws its hole.
  if (dynamic_cast<TVEKSpotlight*>(o)) return;
  if (TControl* parent = o->ParentControl())
    o->SetPosition(parent->AbsoluteToLocal(Selector->LocalToAbsolute(TPointF(0, 0))));
}

namespace {

// A drag shorter than this (in form units) is a click.
constexpr Single kClickSlop = 3;

}  // namespace

// Finishes an insertion made by a click, with the size and angle that StartDashRect remembered.
// For a spotlight just the centre of the hole moves to the click.
void TfrmVIEW::PlaceAtClick(TVEKObject& O) {
  const TPointF press = Selector->LocalToAbsolute(TPointF(0, 0));
  if (auto* spot = dynamic_cast<TVEKSpotlight*>(&O)) {
    spot->SetSpotlightCenter(spot->AbsoluteToLocal(press));
    return;
  }
  TControl* parent = O.ParentControl();
  const TPointF at = parent ? parent->AbsoluteToLocal(press) : press;
  Single x = at.X, y = at.Y;
  const Single w = fInsertSize.X, h = fInsertSize.Y;
  // Inside the picture: a click near its right or bottom edge must not put the object past it.
  if (parent && (dynamic_cast<TVEKObject*>(parent) || parent == CNV)) {
    // In a parent 400 wide, an object 100 wide clicked at x = 350 goes to 300. The outer max comes
    // last, so an object wider than its parent starts at 0 instead of a negative position.
    x = std::max(Single(0), std::min(x, parent->Width() - w));
    y = std::max(Single(0), std::min(y, parent->Height() - h));
  }
  O.SetRotationAngle(fInsertAngle);
  O.SetBounds(x, y, w, h);
}

// Redraws the band for the current pointer position and, during an insertion, fits the new object
// to it.
void TfrmVIEW::TrackDashRect(TShiftState Shift, const TPointF& CanvasPoint) {
  const TPointF scale = CNV->Scale();
  const TPointF s = Selector->MovePosStart();
  const TPointF c(CanvasPoint.X * scale.X, CanvasPoint.Y * scale.Y);
  const TPointF origin = CNV->Position();
  // The canvas position is added because the selector's bounds are in the coordinates of
  // CanvasHost.
  const TPointF first = s + origin, second = c + origin;
  bool repaint;
  // In an unturned view, a band growing right and down keeps its corner at the press point and
  // asks for no canvas repaint; one going up or left does.
  if (Selector->Position() == first)
    repaint = second.Y < first.Y || second.X < first.X;
  else
    repaint = second.X != first.X || second.Y != first.Y;

  // Turned against the view, so that the band stays upright on the screen.
  const double viewAngle = GetRotation();
  const TPointF centre((first.X + second.X) / 2, (first.Y + second.Y) / 2);
  // The corners are turned by the view angle about their centre, and the selector is then turned
  // back by the same angle, so its corners meet the press and the pointer again. At 90 degrees,
  // (0, 0) and (100, 40) give a box 40 wide and 100 high about (50, 20), which covers 100 by 40
  // once turned back.
  const TRectF r2 = Normalised(Turn(first, centre, viewAngle), Turn(second, centre, viewAngle));
  Selector->SetRotationCenter(TPointF(0.5f, 0.5f));
  Selector->SetRotationAngle(Single(-viewAngle));
  Selector->SetBounds(r2.Left, r2.Top, r2.Width(), r2.Height());
  // Kept in form coordinates, which BandSelect compares with and in which kClickSlop is measured.
  fBandFrom = CanvasHost->LocalToAbsolute(first);
  fBandTo = CanvasHost->LocalToAbsolute(second);

  // Once set, the flag stays set until the next press, so a drag that returns to its start is not
  // taken for a click. A move of (2, 2) is about 2.8 long and still a click; (3, 0) is a drag.
  if (Selector->IsInserting() && !fInsertDragged)
    fInsertDragged = std::hypot(double(fBandTo.X - fBandFrom.X), double(fBandTo.Y - fBandFrom.Y)) >= kClickSlop;
  if (Selector->IsInserting() && fInsertDragged) {
    TVEKObject* o = Selector->ObjectToInsert();
    std::exception_ptr failure;
    try {
      TControl* parent = o->ParentControl();
      // The parent of the new object can be turned or scaled against the selector, so points pass
      // through form coordinates; the corners may swap sides, hence Normalised below.
      const auto toParent = [&](const TPointF& p) {
        const TPointF a = Selector->LocalToAbsolute(p);
        return parent ? parent->AbsoluteToLocal(a) : a;
      };
      const TPointF a = toParent(TPointF(0, 0));
      const TPointF b = toParent(TPointF(Selector->Width(), Selector->Height()));
      TRectF target = Normalised(a, b);
      // Shift makes a square from the width, with the top edge fixed: 120 by 40 becomes 120 by
      // 120.
      if (Shift.Contains(TShiftState::ssShift)) target.Bottom = target.Top + target.Width();
      if (auto* spot = dynamic_cast<TVEKSpotlight*>(o)) {
        // The hole is the rectangle dragged; the dimming keeps covering the parent.
        const TPointF p = spot->AbsoluteToLocal(Selector->LocalToAbsolute(TPointF(0, 0)));
        const TPointF q = spot->AbsoluteToLocal(Selector->LocalToAbsolute(TPointF(Selector->Width(), Selector->Height())));
        TRectF hole = Normalised(p, q);
        if (Shift.Contains(TShiftState::ssShift)) hole.Bottom = hole.Top + hole.Width();
        spot->SetSpotlightCenter(hole.CenterPoint());
        // The size is passed as half extents of at least 5: a hole of 30 by 6 gives (15, 5).
        spot->SetSpotlightSize(TPointF(std::max(hole.Width() / 2, Single(5)), std::max(hole.Height() / 2, Single(5))));
        repaint = true;
      } else if (auto* line = dynamic_cast<TVEKLine*>(o)) {
        // A line's length is the diagonal of the band: 30 by 40 gives 50.
        const Single w = Single(std::hypot(double(b.X - a.X), double(b.Y - a.Y)));
        line->SetWidth(w);
        const TPointF mid = toParent(TPointF(Selector->Width() / 2, Selector->Height() / 2));
        const Single k = line->Scale().X;
        // Places the line so that its middle, with its scale k applied, falls on the middle of the
        // band.
        line->SetPosition(TPointF(mid.X - line->Width() / 2 * k, mid.Y - line->Height() / 2 * k));
        // The direction comes from the press and the pointer, not from the sorted rectangle, which
        // no longer tells where the drag began. Straight up gives -90 degrees plus the view angle.
        line->SetRotationAngle(Single(std::atan2(double(c.Y - s.Y), double(c.X - s.X)) * kDegrees + viewAngle));
        repaint = true;
      } else {
        o->SetBounds(target.Left, target.Top, target.Width(), target.Height());
        o->SetRotationAngle(0);
        // The pointer tip follows the new size and stays below the body: for 120 by 40 it goes to
        // (40, 60).
        if (auto* callout = dynamic_cast<TVEKCalloutShape*>(o))
          callout->SetPointerPoint(0, TPointF(callout->Width() / 3, callout->Height() * 1.5f));
      }
    } catch (...) {
      // Held back until the object has been made visible below, then rethrown.
      failure = std::current_exception();
    }
    o->SetOpacity(kInsertOpacity);
    o->SetVisible(true);
    if (failure) std::rethrow_exception(failure);
  }
  if (repaint) CNV->Repaint();
}

// Ends the rectangle in one of three ways: it completes an insertion, reports a drawn region, or
// selects the objects inside the band.
void TfrmVIEW::EndDashRect() {
  Selector->SetDrawingDashRect(false);
  Selector->HideSelector();
  if (Selector->IsInserting()) {
    // Must run before EndInsert, while ObjectToInsert still gives the object, and relies on the
    // selector keeping its position after HideSelector.
    if (TVEKObject* o = Selector->ObjectToInsert(); o && !fInsertDragged) PlaceAtClick(*o);
    Selector->EndInsert(true);
    DoSelectionAction(Selector, TSelectionAction::FramesChanged, TPoint(1, 1));
    DoSelectionAction(Selector, TSelectionAction::DrawingChanged, TPoint(0, 0));
    if (OnSelectionChanged) OnSelectionChanged(this, Word(TVEKSelectionChangedScope::selChanged));
    const QList<TVEKObject*>& objects = Selector->Objects();
    // An inserted object that brings its own animations is previewed at once; the first selected
    // object decides for the whole selection.
    if (!objects.isEmpty() && !objects.first()->AnimationStack().isEmpty()) {
      QList<TVEKSelection::TPreviewEntry> entries;
      for (TVEKObject* o : objects) entries.append({o, nullptr});
      Selector->AnimateSelection(entries);
    }
    return;
  }
  // The band is what the user drew, on the screen, whatever the selection control became meanwhile.
  const TRectF band = Normalised(fBandFrom, fBandTo);
  if (fRegionBand) {
    // Reset before the callback, so that a band started from within it is not mistaken for a
    // region.
    fRegionBand = false;
    CNV->Repaint();
    // The handler is tested again because it may have been removed since the press. Both sides
    // must reach kClickSlop: a band of 40 by 2 is dropped.
    if (OnRegionDrawn && band.Width() >= kClickSlop && band.Height() >= kClickSlop) OnRegionDrawn(this, band);
    return;
  }
  Selector->BeginUpdate();
  try {
    Selector->ClearSelection(true);
    BandSelect(CNV, band);
  } catch (...) {
    Selector->EndUpdate();
    throw;
  }
  Selector->EndUpdate();
  // An empty result has nothing to display, so the listeners are told directly that the selection
  // is now empty.
  if (!Selector->Objects().isEmpty())
    Selector->DisplaySelection(TVEKSelectionChangedScope::selChanged, true);
  else if (OnSelectionChanged)
    OnSelectionChanged(this, Word(TVEKSelectionChangedScope::selChanged));
}

// Selects objects that lie wholly inside the band, given in form coordinates. Parents are tested
// before their children, so the content of a selected object is skipped.
void TfrmVIEW::BandSelect(TControl* AParent, const TRectF& Band) {
  for (TVEKObject* child : ChildObjects(*AParent)) {
    if (!child->Visible() || Selector->IsChildOfSelected(child)) continue;
    const TRectF r = child->LocalRect();
    // All four corners are converted, since in a turned object two opposite corners do not bound
    // the other two.
    const TPointF corners[4] = {child->LocalToAbsolute(TPointF(r.Left, r.Top)),
                                child->LocalToAbsolute(TPointF(r.Right, r.Top)),
                                child->LocalToAbsolute(TPointF(r.Right, r.Bottom)),
                                child->LocalToAbsolute(TPointF(r.Left, r.Bottom))};
    bool inside = true;
    for (const TPointF& p : corners)
      if (p.X < Band.Left || p.X > Band.Right || p.Y < Band.Top || p.Y > Band.Bottom) inside = false;
    // A member of a group is not selected by itself; just the group can be taken.
    if (inside && (dynamic_cast<TVEKGroup*>(child) || !CNV->FindObjectGroup(child)))
      Selector->AddOrRemoveObject(child, false);
    // With no frame shown, the search ends at the direct children of the canvas; with one shown,
    // it has to descend to reach the frame's content.
    if (FFrameIndex >= 0) BandSelect(child, Band);
  }
}

// ---- Moves ----

void TfrmVIEW::CanvasMouseMove(TControl* Sender, TShiftState Shift, float X, float Y) {
  const TPointF formPoint = Sender->LocalToAbsolute(TPointF(X, Y));
  TPointF q = CNV->AbsoluteToLocal(formPoint);

  if (fCanvasMoving) {
    const TPointF h = CanvasHost->AbsoluteToLocal(formPoint);
    // Each event adds the step since the last one, so the start point is moved up to the pointer
    // right after.
    CNV->SetPosition(CNV->Position() + (h - fCanvasMovePosStart));
    fCanvasMovePosStart = h;
    SetCenter(GetCenter(), 0);
    Selector->DisplaySelection(TVEKSelectionChangedScope::selMoved, false);
    return;
  }
  if (Selector->DrawingDashRect()) {
    TrackDashRect(Shift, q);
    return;
  }
  if (Selector->MovingSelection()) {
    const bool shift = Shift.Contains(TShiftState::ssShift);
    // Magnetic snapping to the frame edges is the default pull; Ctrl suspends it, and Shift uses
    // the canvas's own snap options instead.
    if (!shift && !Shift.Contains(TShiftState::ssCtrl) && Selector->Magnetic()) q = SnapMovePosition(q, kSnapFrameEdges);
    if (shift) {
      q = SnapMovePosition(q, CNV->SnapOptions());
    } else if (CNV->SnapOptions() > 0) {
      // Guide lines from an earlier move with Shift would otherwise stay on the screen.
      Selector->HideHelperLines();
    }
    const TPointF start = Selector->MovePosStart();
    // Leaves before the move is marked as started, so a press with no effective move writes no
    // undo step.
    if (SameValue(q.X, start.X) && SameValue(q.Y, start.Y)) return;
    // Applied last, so the position found by the other snapping also ends on whole units.
    if (CNV->PixelPerfect()) q = SnapMovePosition(q, -1);
    Selector->SetSelectionModStarted(true);
    const TPointF scale = CNV->Scale();
    // The selector lives in scaled coordinates and MoveSelection takes canvas ones: at scale 2, a
    // step of 5 moves the selector by 10.
    Selector->SetPosition(Selector->Position() + TPointF((q.X - start.X) * scale.X, (q.Y - start.Y) * scale.Y));
    Selector->MoveSelection(q.X, q.Y);
    // The snapped point becomes the start, so the remainder is not lost. With a grid of 10, a
    // selection at 0 and a press at 3, the pointer at 7 moves nothing; at 9 the selection jumps to
    // 10 and the start becomes 13.
    Selector->SetMovePosStart(q);
    CNV->DoDrawingChanged(CNV);
    return;
  }

  // Hovering.
  if (Selector->IsInserting() || OnRegionDrawn) {
    if (CNV->Cursor() != cursors::crCross) ViewSetCursor(cursors::crCross);
  } else if (Selector->IsFormatPainting(false)) {
    if (CNV->Cursor() != kCursorFormatPainter) ViewSetCursor(kCursorFormatPainter);
  } else if (CNV->Cursor() != kCursorHand) {
    TVEKObject* shown = ShownFrame();
    TVEKObject* o = FindObject(shown ? static_cast<TControl*>(shown) : CNV, formPoint);
    ViewSetCursor(o && !o->Locked() ? kCursorSelect : TCursor(cursors::crDefault));
  }
}

// Returns the pointer position, in canvas units, that would bring the selection to its snapped
// place. Object corners are tried first, then the grid, then the frame edges; an axis caught by an
// object corner is left alone by the later stages.
TPointF TfrmVIEW::SnapMovePosition(const TPointF& Q, Integer Options) {
  const TPointF s = Selector->MovePosStart();
  const TPointF d = Q - s;
  const Single z = CNV->Scale().X != 0 ? CNV->Scale().X : 1;
  // The selector's position and size are in scaled host coordinates; from here on the work is done
  // in canvas units.
  const TPointF selPos = (Selector->Position() - CNV->Position()) / z;
  TRectF r(selPos.X, selPos.Y, selPos.X + Selector->Width() / z, selPos.Y + Selector->Height() / z);
  const TPointF centre = r.CenterPoint();
  const Single angle = Selector->RotationAngle();
  TPointF k[4] = {TPointF(r.Left, r.Top), TPointF(r.Right, r.Top), TPointF(r.Right, r.Bottom),
                  TPointF(r.Left, r.Bottom)};
  // The corners in k already include the pending step d, while r stays at the old place and b is r
  // moved by d.
  for (TPointF& p : k) p = Turn(p, centre, angle) + d;
  if (angle != 0) {
    // For a turned selection, the upright box around its corners is what snaps to the grid and the
    // frame. It is moved back by d to match r.
    TRectF box(k[0].X, k[0].Y, k[0].X, k[0].Y);
    for (const TPointF& p : k) box = TRectF(std::min(box.Left, p.X), std::min(box.Top, p.Y), std::max(box.Right, p.X),
                                            std::max(box.Bottom, p.Y));
    box.Offset(-d.X, -d.Y);
    r = box;
  }
  TRectF b = r;
  b.Offset(d.X, d.Y);

  Integer pitch = CNV->SnapGridSize();
  // Has to come before the bit tests: -1 has every bit set and would switch on all kinds of
  // snapping.
  if (Options == -1) {
    pitch = 1;
    Options = kSnapGrid;
  }

  // Other objects' corners, the nearest on each axis.
  bool snapX = false, snapY = false;
  if (Options & kSnapObjectEdges) {
    const Single tolerance = kObjectTolerance / z;
    Single bestX = std::numeric_limits<Single>::max(), bestY = bestX;
    Single moveX = 0, moveY = 0;
    int cornerX = 0, cornerY = 0;
    for (Integer i = 0; i < Selector->HelperPointCount(); ++i) {
      const TPointF h = Selector->HelperPoint(i);
      for (int j = 0; j < 4; ++j) {
        // In an unturned rectangle, corners 0 and 2 already hold both x and both y values.
        if (angle == 0 && (j == 1 || j == 3)) continue;
        const Single dx = std::abs(k[j].X - h.X), dy = std::abs(k[j].Y - h.Y);
        // The axes are matched independently, so x and y may snap to different points. At scale 1,
        // a corner at 98.5 near a point at 100 is within the tolerance of 3 and moves by 1.5.
        if (dx < tolerance && dx < bestX) {
          bestX = dx;
          moveX = h.X - k[j].X;
          cornerX = j;
          snapX = true;
        }
        if (dy < tolerance && dy < bestY) {
          bestY = dy;
          moveY = h.Y - k[j].Y;
          cornerY = j;
          snapY = true;
        }
      }
    }
    b.Offset(moveX, moveY);

    // The guide lines through the matched corners, in the selection's own coordinates.
    const TSizeF screen = ScreenSize();
    const Single w = Selector->Width(), hgt = Selector->Height();
    // Quarter turns by which the corner index shifts, since the lines are placed in the turned
    // selector: 30 degrees gives 1, 100 gives 2, -30 gives 0 and -100 gives -1.
    const int turns = angle == 0 ? 0 : int(Trunc(double(angle) / 90)) + (angle > 0 ? 1 : 0);
    // Brings the index back to 0 to 3 in one step, which is enough from -4 to 7: corner 3 with 2
    // turns is 5 and becomes 1.
    const auto wrap = [](int c) { return c < 0 ? c + 4 : (c > 3 ? c - 4 : c); };
    if (snapX) {
      TLine* line = Selector->HelperLineV();
      const Single len = screen.Height;
      const int c = wrap(cornerX + turns);
      // Half the length is taken off so that the middle of the line, which is also its rotation
      // centre, lies on the matched corner.
      const TPointF at[4] = {TPointF(0, -len / 2), TPointF(w, -len / 2), TPointF(w, hgt - len / 2),
                             TPointF(0, hgt - len / 2)};
      line->SetRotationCenter(TPointF(0.5f, 0.5f));
      line->SetBounds(at[c].X - line->Stroke().Thickness() / 2, at[c].Y, 1, len);
      line->SetVisible(true);
    } else {
      Selector->HelperLineV()->SetVisible(false);
    }
    if (snapY) {
      TLine* line = Selector->HelperLineH();
      const Single len = screen.Width;
      const int c = wrap(cornerY - turns);
      const TPointF at[4] = {TPointF(-len / 2, 0), TPointF(w - len / 2, 0), TPointF(w - len / 2, hgt),
                             TPointF(-len / 2, hgt)};
      line->SetRotationCenter(TPointF(0.5f, 0.5f));
      line->SetBounds(at[c].X, at[c].Y - line->Stroke().Thickness() / 2, len, 1);
      line->SetVisible(true);
    } else {
      Selector->HelperLineH()->SetVisible(false);
    }
  }

  TVEKObject* first = Selector->ObjectAt(0);
  TVEKObject* frame = first ? EnclosingFrame(first) : nullptr;

  // The grid, in the coordinates of the frame that holds the selection.
  if ((Options & kSnapGrid) && pitch > 0 && !(snapX && snapY)) {
    TControl* space = frame ? static_cast<TControl*>(frame) : CNV;
    // Rounding in the frame's coordinates makes the grid start at the frame's corner. With a pitch
    // of 10, 27 goes to 30, and the ties 25 and 35 go to 20 and 40.
    const TPointF t = space->AbsoluteToLocal(CNV->LocalToAbsolute(b.TopLeft()));
    TPointF onGrid = t;
    if (!snapX) onGrid.X = Single(RoundHalfEven(double(t.X) / pitch) * pitch);
    if (!snapY) onGrid.Y = Single(RoundHalfEven(double(t.Y) / pitch) * pitch);
    const TPointF back = CNV->AbsoluteToLocal(space->LocalToAbsolute(onGrid));
    b.Offset(snapX ? 0 : back.X - b.Left, snapY ? 0 : back.Y - b.Top);
  }

  // The edges of that frame.
  if ((Options & kSnapFrameEdges) && frame) {
    const TPointF tl = CNV->AbsoluteToLocal(frame->LocalToAbsolute(TPointF(0, 0)));
    const TPointF br = CNV->AbsoluteToLocal(frame->LocalToAbsolute(TPointF(frame->Width(), frame->Height())));
    const Single tolerance = kFrameTolerance / z;
    // Distances of the box from the left and top edges, and from the right and bottom edges. If
    // both sides are within reach, left and top win.
    const TPointF e1 = b.TopLeft() - tl, e2 = b.BottomRight() - br;
    Single mx = 0, my = 0;
    if (!snapX) {
      if (std::abs(e1.X) < tolerance) mx = -e1.X;
      else if (std::abs(e2.X) < tolerance) mx = -e2.X;
    }
    if (!snapY) {
      if (std::abs(e1.Y) < tolerance) my = -e1.Y;
      else if (std::abs(e2.Y) < tolerance) my = -e2.Y;
    }
    b.Offset(mx, my);
  }
  // The correction is returned as a pointer position because the caller derives its step from the
  // difference to MovePosStart.
  return s + (b.TopLeft() - r.TopLeft());
}

// ---- Releases ----

void TfrmVIEW::CanvasMouseUp(TControl* Sender, TMouseButton Button, TShiftState, float X, float Y) {
  // A pan or a band ends on the release of whichever button comes first, since Button is not
  // looked at until later.
  if (fCanvasMoving) {
    fCanvasMoving = false;
    Sender->SetCursor(cursors::crDefault);
    Sender->ReleaseCapture();
    return;
  }
  if (Selector->DrawingDashRect()) {
    EndDashRect();
    return;
  }
  if (Button == TMouseButton::mbRight) {
    const TPointF p = Sender->LocalToAbsolute(TPointF(X, Y));
    // Ends a move in progress, so that the selection does not follow the pointer while the menu is
    // open.
    Selector->SetMovingSelection(false);
    DoSelectionAction(Selector, kActionContextMenu, TPoint(Integer(Round(p.X)), Integer(Round(p.Y))));
    return;
  }
  if (!Selector->MovingSelection()) return;
  Selector->SetMovingSelection(false);
  // A plain click reaches this point too, but has moved nothing and so writes no undo step.
  if (Selector->SelectionModStarted()) {
    Selector->WriteUndo(TUndoStepType::uMove, Selector->Objects(), false, false);
    CNV->DoCalcSize();
    CNV->DoDrawingChanged(CNV);
    DoSelectionAction(Selector, TSelectionAction::FramesChanged, TPoint(1, 0));
  }
  Selector->SetSelectionModStarted(false);
  Selector->HideHelperLines();
}

// ---- Keys ----

void TfrmVIEW::FormKeyDown(TComponent* Sender, Word& Key, QChar& KeyChar, TShiftState Shift) {
  // Shows the hand as soon as Ctrl is down. During a move Ctrl suspends the magnetic pull instead,
  // so the cursor stays.
  if (Key == kVkControl && !Selector->MovingSelection()) {
    View->SetCursor(kCursorHand);
    CNV->SetCursor(kCursorHand);
  }
  if ((Key == kVkF10 && Shift.Contains(TShiftState::ssShift)) ||
      (Key == kVkApps && !Shift.Contains(TShiftState::ssAlt))) {
    const TPointF p = LastPointerPosition();
    Selector->SetMovingSelection(false);
    DoSelectionAction(Selector, kActionContextMenu, TPoint(Integer(Round(p.X)), Integer(Round(p.Y))));
    // Clearing the key marks it as handled, and the return keeps it from OnGlobalKeyDown.
    Key = 0;
    KeyChar = QChar();
    return;
  }
  if (OnGlobalKeyDown) OnGlobalKeyDown(Sender, Key, KeyChar, Shift);
}

void TfrmVIEW::FormKeyUp(TComponent*, Word& Key, QChar&, TShiftState Shift) {
  // Undoes the hand set in FormKeyDown. The test looks at the cursor, not at the key, so another
  // key's release restores it too.
  if (CNV->Cursor() == kCursorHand) {
    View->SetCursor(FCurrentCursor);
    CNV->SetCursor(FCurrentCursor);
  }
  // The shortcuts below need Ctrl alone; with Shift or Alt added they do nothing.
  if (Shift.Keys() != TShiftState(TShiftState::ssCtrl)) return;
  switch (Key) {
    case kVkEnd:
      if (FFrameIndex >= 0) IntoView(ShownFrame(), true, true, true, true);
      break;
    case kVkInsert:
      // Zoom 1 corresponds to 96 DPI, so a screen with 144 DPI is reset to 1.5.
      SetZoom(Single(ScreenDPI()) / 96.0f, kZoomResetSeconds);
      break;
    case kVkAdd:
    case kVkSubtract:
      ChangeZoom(Key == kVkAdd, TPointF(0, 0), kZoomStepSeconds);
      break;
    default:
      break;
  }
}
