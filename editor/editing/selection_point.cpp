/*
 * Builds, places and draws the grips by which a selection is resized, turned and reshaped.
 * CreateHandles chooses the kinds from the selection type and the first object, adds each new grip
 * to the selection and passes it to PlaceHandle, which sets its tag, position, cursor and colour.
 * Positions are in the selection's coordinates, so points that belong to the object are converted
 * through absolute ones. A grip does no resizing itself: it forwards tracking, movement and
 * release to its selection, which must therefore be alive while the grip gets input.
 */
#include "editor/editing/selection_point.h"

#include "editor/editing/button_image.h"

#include "engine/model/callout.h"
#include "engine/model/canvas.h"
#include "engine/model/line.h"
#include "engine/model/spotlight.h"
#include "engine/model/text_shape.h"
#include "platform/canvas.h"
#include "platform/numeric.h"
#include "platform/shapes.h"

#include <cmath>

namespace {

using Pos = TVEKSelection::THandlePos;

constexpr TAlphaColor kHandleOutline = 0xFF1072C5;
constexpr TAlphaColor kHandleHover = 0xFFFF0000;
constexpr TAlphaColor kHandleRotate = 0xFF00FF00;
constexpr TAlphaColor kHandleSpecial = 0xFFFFFF00;
constexpr TAlphaColor kHandleAddPointer = 0xFF87CEFA;
constexpr TAlphaColor kHandleFrame = 0xFFFFFFFF;
// The "+" of the add-pointer handle; the handle sets no colour of its own for it, and the outline colour
// keeps it readable on the light fill.
constexpr TAlphaColor kAddPointerMark = 0xFF1072C5;

// The range test needs the pointer point values to stay contiguous in the enum, from
// hpPointerPoint0 to hpPointerPoint9.
bool IsPointerPoint(Pos p) { return p >= Pos::hpPointerPoint0 && p <= Pos::hpPointerPoint9; }

// The rounded inner rectangle of a shape or marker, or nullptr.
const TRectangle* RoundedRect(const TVEKObject* o) {
  // The static cast below rests on this check, since both accepted classes are custom shapes. A
  // radius of zero on either axis gives nullptr, and then no radius grips are made.
  if (!dynamic_cast<const TVEKShape*>(o) && !dynamic_cast<const TVEKMarker*>(o)) return nullptr;
  const auto* rect = dynamic_cast<const TRectangle*>(static_cast<const TVEKCustomShape*>(o)->Shape());
  return rect && rect->XRadius() > 0 && rect->YRadius() > 0 ? rect : nullptr;
}

}  // namespace

// Picks the two-headed arrow for a direction in 45-degree steps, where 0 is the top-left corner
// and angles run clockwise. Opposite directions share a cursor, so the table repeats after four
// entries. For example, 90 gives step 2, the NESW arrow of the top-right corner.
TCursor SizingCursorForAngle(Single Angle) {
  double a = Angle;
  // A NaN or infinite angle would survive the reduction below and yield a meaningless table index,
  // so it counts as 0.
  if (!std::isfinite(a)) a = 0;
  // fmod keeps the sign, so -45 stays -45 here and becomes 315 once a full turn is added.
  a = std::fmod(a, 360.0);
  while (a > 360) a -= 360;
  while (a < 0) a += 360;
  // Angles just under a full turn round up to 8: 350 / 45 is 7.78. That is why the table has a
  // ninth entry, equal to the first.
  Int64 step = Round(a / 45);
  if (step > 8) step -= 8;
  static constexpr TCursor kTable[9] = {cursors::crSizeNWSE, cursors::crSizeNS,   cursors::crSizeNESW,
                                        cursors::crSizeWE,   cursors::crSizeNWSE, cursors::crSizeNS,
                                        cursors::crSizeNESW, cursors::crSizeWE,   cursors::crSizeNWSE};
  return kTable[step];
}

// Rounds to the nearest multiple of Step: 50 with a step of 45 gives 45, and 70 gives 90. A zero
// or negative step means no snapping and also avoids dividing by zero.
Single SnapAngleToStep(Single U, Single Step) {
  if (Step <= 0) return U;
  return Single(double(Round(double(U) / Step)) * Step);
}

// ---- The handle control ----

TVEKSelectionPoint::TVEKSelectionPoint(TVEKSelection* ASelection, THandlePos Pos)
    : TSelectionPoint(ASelection), fSelection(ASelection) {
  // The position must be set before KindColor is called below, because the colour is derived from
  // it.
  SetPos(Pos);
  // The control itself is a single unit; the visible circle is drawn around its origin with the
  // grip size as radius, so it reaches outside these bounds.
  SetSize(1, 1);
  SetGripSize(ASelection->Base() ? ASelection->Base()->DpiF(5) : 5);
  SetParentBounds(false);
  SetClipParent(false);
  SetAutoCapture(true);
  SetColor(KindColor());
  SetHoverColor(kHandleHover);
  // The handlers capture this, which is sound because they are stored in the grip itself and go
  // with it.
  OnTrack = [this](TSelectionPoint*, float& x, float& y) { fSelection->HandleTrack(this, x, y); };
  OnMouseDown = [](TControl*, TMouseButton, TShiftState, float, float) {};
  OnMouseUp = [this](TControl* sender, TMouseButton button, TShiftState shift, float x, float y) {
    fSelection->HandleMouseUp(sender, button, shift, x, y);
  };
}

// Maps the kind of grip to its resting colour; Paint replaces it with the hover colour under the
// mouse. Kinds not named here, such as corners, sides and line ends, get the plain frame colour.
TAlphaColor TVEKSelectionPoint::KindColor() const {
  // Pos() is the member, while Pos:: names the alias at the top, because lookup before a double
  // colon ignores functions.
  const THandlePos p = Pos();
  if (p == Pos::hpRotate) return kHandleRotate;
  if (p == Pos::hpXRadius || p == Pos::hpYRadius || p == Pos::hpMiddlePoint || IsPointerPoint(p) ||
      p == Pos::hpSpotlightCenter || p == Pos::hpSpotlightSize)
    return kHandleSpecial;
  if (p == Pos::hpAddPointer) return kHandleAddPointer;
  return kHandleFrame;
}

void TVEKSelectionPoint::MouseMove(TShiftState Shift, float X, float Y) {
  // The track callback carries no shift state, so the selection is given it here, before the base
  // class handles the move.
  fSelection->HandleMouseMove(this, Shift);
  TSelectionPoint::MouseMove(Shift, X, Y);
}

TRectF TVEKSelectionPoint::CalcUpdateRect() const {
  // Covers the largest circle Paint draws, the add-pointer one at one and a half grip sizes, plus
  // a margin for its outline. With a grip size of 5 the circle has radius 7.5 and the area reaches
  // 8.5. Enlarging the circle in Paint means enlarging this too, or traces may stay on screen.
  const Single g = GripSize() * 1.5f + 1;
  return UnionRect(TSelectionPoint::CalcUpdateRect(), LocalToAbsolute(TRectF(-g, -g, g, g)));
}

void TVEKSelectionPoint::Paint(const TPaintContext& Context) {
  TCanvas* canvas = Context.Canvas;
  if (!canvas) return;
  const Single g = GripSize();
  // Centred on the origin, so the position PlaceHandle sets is exactly the point the grip marks.
  TRectF square(-g, -g, g, g);
  const bool addPointer = Pos() == Pos::hpAddPointer;
  if (addPointer) square.Inflate(g / 2, g / 2);
  TPathData circle;
  circle.AddEllipse(square);
  TStrokeBrush stroke(TBrushKind::Solid, kHandleOutline);
  stroke.SetThickness(1);
  canvas->FillPath(circle, Context.Opacity, TBrush(TBrushKind::Solid, IsMouseOver() ? kHandleHover : KindColor()));
  canvas->DrawPath(circle, Context.Opacity, stroke);
  if (!addPointer) return;
  const TStateScope state(*canvas);
  canvas->Font().SetFamily(QStringLiteral("Arial"));
  canvas->Font().SetSize(16);
  canvas->Font().SetStyle(0);
  canvas->Fill().SetKind(TBrushKind::Solid);
  canvas->Fill().SetColor(kAddPointerMark);
  canvas->FillText(square, QStringLiteral("+"), false, 1);
}

// ---- Which handles exist, and where they sit ----

void TVEKSelection::CreateHandles(TVEKSelection& Selection, bool AllResizable) {
  const TSelectionType type = Selection.SelectionType();
  TVEKObject* first = Selection.ObjectAt(0);
  // Nothing selected means no grips; the tests below also rely on first being non-null.
  if (!first) return;
  const auto* callout = type == TSelectionType::SingleRect ? dynamic_cast<TVEKCalloutShape*>(first) : nullptr;
  const bool rounded = type == TSelectionType::SingleRect && RoundedRect(first);
  const bool spotlight = type == TSelectionType::SingleRect && dynamic_cast<TVEKSpotlight*>(first);
  // Walks the enum by value, so a new kind must lie between 0 and hpSpotlightSize to be
  // considered, and needs a case both here and in PlaceHandle.
  for (int value = 0; value <= int(Pos::hpSpotlightSize); ++value) {
    const auto p = Pos(value);
    bool make = false;
    switch (p) {
      case Pos::hpTopLeft: case Pos::hpTopRight: case Pos::hpBottomRight: case Pos::hpBottomLeft:
      case Pos::hpRotate:
        make = type != TSelectionType::SingleArrow;
        break;
      case Pos::hpTop: case Pos::hpRight: case Pos::hpBottom: case Pos::hpLeft:
        // Side grips need AllResizable, whereas corners and the rotate grip do not depend on it.
        make = type != TSelectionType::SingleArrow && type != TSelectionType::None && AllResizable;
        break;
      case Pos::hpXRadius: case Pos::hpYRadius:
        make = rounded;
        break;
      case Pos::hpStartPoint: case Pos::hpMiddlePoint: case Pos::hpEndPoint:
        make = type == TSelectionType::SingleArrow;
        break;
      case Pos::hpAddPointer:
        // A negative index means the callout offers no place for another pointer, so the grip is
        // left out.
        make = callout && callout->NewPointerPointIndex() >= 0;
        break;
      case Pos::hpSpotlightCenter: case Pos::hpSpotlightSize:
        make = spotlight;
        break;
      default:
        // The enum value becomes a pointer index by subtracting the first one: hpPointerPoint3
        // asks about index 3. Any other kind without its own case fails IsPointerPoint and is
        // skipped.
        make = callout && IsPointerPoint(p) && callout->ValidPointerPoint(value - int(Pos::hpPointerPoint0));
        break;
    }
    if (!make) continue;
    auto* handle = new TVEKSelectionPoint(&Selection, p);
    Selection.AddHandle(handle);
    Selection.PlaceHandle(handle, p);
  }
  // The command buttons stay above the grips they share corners with.
  if (TControl* button = Selection.EditButton()) button->BringToFront();
  if (TControl* lock = Selection.LockIndicator()) lock->BringToFront();
}

// Returns the first grip of that kind, or nullptr if there is none. PlaceHandle accepts nullptr,
// so a result can be passed straight to it.
TSelectionPoint* TVEKSelection::FindHandle(THandlePos Pos) const {
  for (TControl* c : fHandles)
    if (auto* h = dynamic_cast<TVEKSelectionPoint*>(c); h && h->Pos() == Pos) return h;
  return nullptr;
}

void TVEKSelection::PlaceHandle(TSelectionPoint* Handle, THandlePos Pos) {
  if (!Handle) return;
  Handle->SetTag(intptr_t(Pos));
  const Single w = Width(), h = Height();
  TVEKObject* first = ObjectAt(0);
  // A point of the object, through screen coordinates into the selection's.
  const auto fromObject = [&](const TPointF& p) { return first ? AbsoluteToLocal(first->LocalToAbsolute(p)) : p; };
  // Stays at the origin when the first object is not of the class a case needs.
  TPointF at;
  switch (Pos) {
    case THandlePos::hpTopLeft: at = TPointF(0, 0); break;
    case THandlePos::hpTop: at = TPointF(w / 2, 0); break;
    case THandlePos::hpTopRight: at = TPointF(w, 0); break;
    case THandlePos::hpRight: at = TPointF(w, h / 2); break;
    case THandlePos::hpBottomRight: at = TPointF(w, h); break;
    case THandlePos::hpBottom: at = TPointF(w / 2, h); break;
    case THandlePos::hpBottomLeft: at = TPointF(0, h); break;
    case THandlePos::hpLeft: at = TPointF(0, h / 2); break;
    case THandlePos::hpRotate:
      // Ends where the stem drawn by the selection's Paint ends: 40 units below the box at 96 DPI,
      // 80 at 192.
      at = TPointF(w / 2, h + Single(fBase ? fBase->ScreenDPI() : 96) * 40 / 96);
      break;
    case THandlePos::hpStartPoint: case THandlePos::hpMiddlePoint: case THandlePos::hpEndPoint: {
      const auto* line = dynamic_cast<const TVEKLine*>(first);
      if (!line) break;
      const Single lw = line->Width(), lh = line->Height();
      // The line runs along the middle of its box, and only the middle grip is shifted off it. For
      // a box of 100 by 20 with an offset of 15, the grips sit at (0, 10), (50, 25) and (100, 10).
      const TPointF p = Pos == THandlePos::hpStartPoint ? TPointF(0, lh / 2)
                        : Pos == THandlePos::hpEndPoint ? TPointF(lw, lh / 2)
                                                        : TPointF(lw / 2, lh / 2 + line->MiddleOffset());
      at = fromObject(p);
      break;
    }
    case THandlePos::hpXRadius: case THandlePos::hpYRadius:
      if (const TRectangle* rect = RoundedRect(first)) {
        const TPointF origin = rect->Position();
        at = fromObject(Pos == THandlePos::hpXRadius ? origin + TPointF(rect->XRadius(), 0)
                                                     : origin + TPointF(0, rect->YRadius()));
      }
      break;
    case THandlePos::hpAddPointer:
      if (const auto* callout = dynamic_cast<const TVEKCalloutShape*>(first)) at = fromObject(callout->NewPointerPointPos());
      break;
    case THandlePos::hpSpotlightCenter: case THandlePos::hpSpotlightSize:
      if (const auto* spot = dynamic_cast<const TVEKSpotlight*>(first)) {
        TPointF p = spot->SpotlightCenter();
        // The size point is an offset from the centre, so it is added before the conversion.
        if (Pos == THandlePos::hpSpotlightSize) p += spot->SpotlightSizePoint();
        at = fromObject(p);
      }
      break;
    default:
      if (const auto* callout = dynamic_cast<const TVEKCalloutShape*>(first))
        at = fromObject(callout->GetPointerPoint(int(Pos) - int(THandlePos::hpPointerPoint0)));
      break;
  }
  Handle->SetPosition(at);

  // Corner and side kinds must be numbered clockwise from the top left, 0 to 7, as each adds 45
  // degrees per step. Kind 3 on a selection turned by 90 gives 225, step 5, the vertical arrow.
  // The fixed 135 and 45 of the radius grips give a horizontal and a vertical arrow when unturned.
  // Kinds without a branch keep the four-way cursor.
  const Single absolute = AbsoluteRotationAngle();
  TCursor cursor = cursors::crSizeAll;
  if (Pos == THandlePos::hpRotate)
    cursor = crVEKRotate;
  else if (Pos <= THandlePos::hpLeft)
    cursor = SizingCursorForAngle(absolute + Single(int(Pos)) * 45);
  else if (Pos == THandlePos::hpMiddlePoint)
    cursor = SizingCursorForAngle(RotationAngle() + 45);
  else if (Pos == THandlePos::hpXRadius)
    cursor = SizingCursorForAngle(absolute + 135);
  else if (Pos == THandlePos::hpYRadius)
    cursor = SizingCursorForAngle(absolute + 45);
  Handle->SetCursor(cursor);
  // KindColor exists only on this class, so another kind of selection point keeps the colour it
  // has.
  if (auto* own = dynamic_cast<TVEKSelectionPoint*>(Handle)) own->SetColor(own->KindColor());
}
