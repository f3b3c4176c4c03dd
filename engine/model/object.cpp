/*
 * Holds what the objects on a canvas have in common: joining and leaving it, styles, change
 * notices, bounding rectangles, the frame role and drawing helpers. A change goes through Changed,
 * which refreshes the effects outside an update and then tells the canvas. Painted bounds are
 * gathered recursively: an object's rectangle is widened by its shadow, united with those of its
 * children and then rotated. Being a frame is a flag that the canvas mirrors in its list of
 * frames, so both have to change together. The canvas is found through the owner and may be
 * absent, so it is tested before use.
 */
#include "engine/model/object.h"

#include "engine/model/animation_item.h"
#include "engine/model/canvas.h"
#include "engine/model/frame.h"
#include "engine/model/geometry_routines.h"
#include "engine/model/text_shape.h"
#include "platform/canvas.h"
#include "platform/numeric.h"
#include "platform/path_data.h"
#include "platform/resource_strings.h"
#include "platform/string_list.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <typeinfo>

namespace {

bool IsGraphic(const TVEKObject* o) { return dynamic_cast<const TVEKGraphicObject*>(o) != nullptr; }
bool IsText(const TVEKObject* o) { return dynamic_cast<const TVEKText*>(o) != nullptr; }

}  // namespace

// ---- Creation and destruction ----

TVEKObject::TVEKObject(TComponent* AOwner, QStringView AClassName) : TVEKBase(AOwner) {
  // The owner is the canvas itself nearly always: its exact type answers without a search of the hierarchy.
  const bool exactCanvas = AOwner && typeid(*AOwner) == typeid(TVEKCanvas);
  // The static cast holds only because the exact type matched; a class derived from the canvas
  // takes the dynamic cast.
  TVEKCanvas* canvas = exactCanvas ? static_cast<TVEKCanvas*>(AOwner) : dynamic_cast<TVEKCanvas*>(AOwner);
  // An owner that can be a parent becomes the parent too, unless the canvas answers that this
  // object is to stay without one.
  if (auto* parent = exactCanvas ? static_cast<TFmxObject*>(canvas) : dynamic_cast<TFmxObject*>(AOwner))
    if (!(canvas && canvas->TakeLeaveNextUnparented())) SetParent(parent);
  // The class name comes in as an argument because a virtual call in a constructor would not reach
  // the derived class. Dropping its first four characters turns "TVEKLink" into the proposal
  // "Link1".
  if (canvas && canvas->NamesNewObjects()) SetName(canvas->FindUniqueName(AClassName.mid(4).toString() + QLatin1Char('1')));
  SetClipChildren(false);
  SetDisabledOpacity(0.2f);
  FSelected = false;
  // Set before the handler is attached, so this first value does not call StrokeChanged.
  FStroke.SetThickness(0);
  FStroke.OnChanged = [this] {
    PaintChanged();
    StrokeChanged(this);
  };
  if (canvas) canvas->DoDrawingChanged(this);
}

TVEKObject::~TVEKObject() {
  // The last first; freeing one child may free others, so the count is read afresh.
  for (int i = ControlsCount() - 1; i >= 0; --i) {
    if (i >= ControlsCount()) continue;
    if (auto* child = dynamic_cast<TVEKObject*>(Controls(i))) delete child;
  }
  if (TVEKCanvas* canvas = GetBase()) {
    // A canvas that is itself being destroyed is not asked to update its list of frames.
    if (FIsFrame && !canvas->IsDestroying()) canvas->RemoveFrame(this);
  }
  // The shadow and any other children go, and the object leaves its parent, while it is still whole.
  DeleteChildren();
  SetParent(nullptr);
  if (FAnimationStack) {
    // The stack owns its items; clearing it afterwards leaves no dangling pointers behind.
    qDeleteAll(*FAnimationStack);
    FAnimationStack->clear();
  }
  // The handler captures this object, so it is detached before the stroke is destroyed as a
  // member.
  FStroke.OnChanged = nullptr;
}

TVEKCanvas* TVEKObject::GetBase() const {
  // Asked all the time, and the owner is the canvas itself nearly always: its exact type answers first.
  TComponent* owner = Owner();
  // Tested first, because typeid on a dereferenced null pointer throws.
  if (!owner) return nullptr;
  if (typeid(*owner) == typeid(TVEKCanvas)) return static_cast<TVEKCanvas*>(owner);
  return dynamic_cast<TVEKCanvas*>(owner);
}

TStringList* TVEKObject::DataAttributes() {
  // Created on first use, even when the caller only wants to read; the const overload creates
  // nothing.
  if (!FDataAttributes) FDataAttributes = std::make_unique<TStringList>();
  return FDataAttributes.get();
}

const TStringList* TVEKObject::DataAttributes() const {
  // An object that never had any shows the one empty list; nothing can change it through a const pointer.
  static const TStringList none;
  return FDataAttributes ? FDataAttributes.get() : &none;
}

void TVEKObject::NameAfterClass() {
  if (TVEKCanvas* canvas = GetBase()) SetName(canvas->FindUniqueName(ClassName().mid(4) + QLatin1Char('1')));
}

// ---- Virtual interface ----

void TVEKObject::SetSelectedParent(bool Value) {
  if (Value == FSelectedParent) return;
  // A frame does not take the mark, but clearing works for any object, including one that became a
  // frame while marked.
  if (!(Value && IsFrame())) FSelectedParent = Value;
  // The mark is the live view's only: what captures and pictures show stays as it was.
  RepaintLiveOnly();
}

void TVEKObject::SetEditing(bool Value) {
  if (Value != FEditing) PaintChanged();
  FEditing = Value;
}

bool TVEKObject::GetIsFrame() const { return FIsFrame; }

TVEKOutlineBrush* TVEKObject::GetStroke() { return &FStroke; }

void TVEKObject::SetStroke(const TVEKOutlineBrush* Value) {
  if (Value) FStroke.Assign(*Value);
}

Single TVEKObject::GetBorderWidth() const {
  const TVEKOutlineBrush* s = Stroke();
  return s->Kind() != TBrushKind::None ? s->Thickness() : 0.0f;
}

bool TVEKObject::GetBorderOutside() const { return false; }

Single TVEKObject::GetMinWidth() const {
  const TVEKOutlineBrush* s = Stroke();
  // Leaves one unit between the strokes of opposite sides: a thickness of 3 gives 1 + 2 * 3 = 7.
  return s->Kind() != TBrushKind::None ? 1 + 2 * s->Thickness() : 1.0f;
}

// The qualified call goes past overrides, so a class that changes its minimum width keeps this
// minimum height unless it overrides that as well.
Single TVEKObject::GetMinHeight() const { return TVEKObject::GetMinWidth(); }

bool TVEKObject::GetCanResize() const { return true; }

bool TVEKObject::GetSizeProportional() const { return false; }

bool TVEKObject::GetIsContainer() const { return false; }

void TVEKObject::StrokeChanged(TComponent*) {}

TStylesetKind TVEKObject::StylesetKind() const { return TStylesetKind::Shape; }

void TVEKObject::StyleChanged(TVEKCanvasColorScheme* NewStyle) {
  if (NewStyle == nullptr) return;
  // The colours a style gives are set here and in the overrides without the setters.
  PaintChanged();
  const TVEKCanvasStyleset& set = NewStyle->GetStyleset(StylesetKind());
  TVEKOutlineBrush* s = Stroke();
  // Each flag lets the style set its own part of the stroke; a part whose flag is off keeps its
  // value.
  if (FStrokeDefault) {
    s->SetKind(set.Kind);
    s->SetDash(set.Dash);
  }
  if (FStrokeColorDefault) s->SetColor(set.Color);
  if (FStrokeWidthDefault) s->SetThickness(set.Thickness);
  // Each child picks the styleset of its own kind, so a line inside a shape still gets the line
  // style.
  for (TVEKObject* child : ChildObjects(*this)) child->StyleChanged(NewStyle);
}

TRectF TVEKObject::PaintRect(Single ARotationAngle, bool IncludeEffects) const {
  const TPointF pos = Position();
  const TRectF bounds(pos.X, pos.Y, pos.X + Width(), pos.Y + Height());
  TRectF r = GrowByShadow(bounds, IncludeEffects);
  // Children are in local coordinates: they move by the object's position, whatever widened R so far.
  for (const TVEKObject* child : ChildObjects<const TVEKObject>(*this)) {
    TRectF c = child->PaintRect(child->RotationAngle(), IncludeEffects);
    c.Offset(pos.X, pos.Y);
    r = UnionRect(r, c);
  }
  // Rotation comes last and turns the united box about the object's own centre, which the shadow
  // and children do not shift. A 100 x 20 object at (0, 0) turned by 90 degrees covers (40, -40)
  // to (60, 60).
  if (!SameValue(ARotationAngle, 0.0)) r = RotatedBounds(r, ARotationAngle, bounds.CenterPoint());
  return r;
}

TRectF TVEKObject::GrowByShadow(const TRectF& R, bool IncludeEffects) const {
  const TVEKShadowEffect* shadow = IncludeEffects ? GetShadowEffect() : nullptr;
  if (!shadow) return R;
  TRectF r = UnionRect(R, shadow->GetRect(R));
  // Moves the whole rectangle so that its left and top are whole numbers, and keeps its size: a
  // left edge of -3.4 goes to -3 and the right edge moves by the same 0.4.
  r.Offset(float(Round(r.Left)) - r.Left, float(Round(r.Top)) - r.Top);
  return r;
}

// Unlike PaintRect, this does not move the children's rectangles by the object's position, so R
// has to be in the object's local coordinates.
TRectF TVEKObject::UniteChildPaintRects(const TRectF& R, bool IncludeEffects) const {
  TRectF r = R;
  for (const TVEKObject* child : ChildObjects<const TVEKObject>(*this))
    r = UnionRect(r, child->PaintRect(child->RotationAngle(), IncludeEffects));
  return r;
}

TRectF TVEKObject::OutlinePaintRect(TPathData Outline, Single ARotationAngle, bool IncludeEffects) const {
  // Turning the outline itself gives a tighter box than turning its bounding rectangle: a circle
  // keeps its extent at 45 degrees. The path is a copy, so the caller's stays unchanged.
  if (ARotationAngle != 0) Outline.ApplyMatrix(RotationAbout(LocalRect().CenterPoint(), ARotationAngle));
  // Curves become line pieces first, so the bounds follow the curve and not control points that
  // may lie outside it.
  Outline.Flatten(1);
  TRectF r = GrowByShadow(Outline.GetBounds(), IncludeEffects);
  const TVEKOutlineBrush* stroke = Stroke();
  // Half the thickness, because the stroke is centred on the outline.
  const Single half = stroke ? stroke->Thickness() / 2 : 0.5f;
  r.Inflate(half, half);
  return r;
}

bool TVEKObject::CanEditShape() const { return false; }

bool TVEKObject::CanEditFill(bool) const { return false; }

TRectF TVEKObject::InnerTextRect() const { return TRectF(0, 0, Width(), Height()); }

// The classes that hand their format on say so themselves.
bool TVEKObject::CanCopyFrom() const { return false; }

void TVEKObject::CopyFrom(TVEKObject* Source, TCopyAttributes Attributes) {
  if (Source == nullptr || Source == this) return;
  if (Attributes.Contains(TCopyAttribute::CopyOpacity)) SetOpacity(Source->Opacity());
  const bool bothGraphic = IsGraphic(this) && IsGraphic(Source);
  if (Attributes.Contains(TCopyAttribute::CopyStroke) && bothGraphic && !IsText(this) && !IsText(Source)) {
    Stroke()->Assign(*Source->Stroke());
    // The flags go along with the values, so the next StyleChanged treats this stroke as it treats
    // the source's.
    FStrokeDefault = Source->FStrokeDefault;
    FStrokeWidthDefault = Source->FStrokeWidthDefault;
    FStrokeColorDefault = Source->FStrokeColorDefault;
  }
  if (Attributes.Contains(TCopyAttribute::CopyShadow) && bothGraphic) {
    // Creates or deletes the effect here, so it has to run before the two lookups; they are
    // compared for null because neither object may have a shadow.
    SetShadow(Source->Shadow());
    TVEKShadowEffect* mine = GetShadowEffect();
    TVEKShadowEffect* theirs = Source->GetShadowEffect();
    if (mine && theirs) {
      mine->SetDirection(theirs->Direction());
      mine->SetShadowColor(theirs->ShadowColor());
      mine->SetDistance(theirs->Distance());
      mine->SetSoftness(theirs->Softness());
      mine->SetOpacity(theirs->Opacity());
    }
  }
}

void TVEKObject::Changed(TComponent*) {
  PaintChanged();
  if (!IsUpdating()) UpdateEffects();
  // Steps of an animation repaint but are not reported to the canvas as changes of the drawing.
  if (FAnimating) return;
  TVEKCanvas* canvas = GetBase();
  if (canvas && !canvas->IsUpdating()) canvas->DoDrawingChanged(this);
}

void TVEKObject::Flip(bool Horz, bool Vert, bool ChangeRotation) {
  if (ChangeRotation && RotationAngle() != 0) {
    Single a = RotationAngle();
    if (Horz) a = -a;
    // Works out as 180 - a: 30 degrees becomes 150. With both flips 30 goes to -30 and then to
    // 210.
    if (Vert) a = -(a - 90) + 90;
    SetRotationAngle(a);
  }
  const Single w = Width();
  const Single h = Height();
  for (TVEKObject* child : ChildObjects(*this)) {
    // The child flips itself first, always with its rotation; its position is then mirrored using
    // its scaled size. In a parent 200 wide, a child at 20 with a width of 50 moves to 200 - 20 -
    // 50 = 130.
    child->Flip(Horz, Vert, true);
    TPointF p = child->Position();
    const TPointF sc = child->Scale();
    if (Horz) p.X = w - p.X - child->Width() * sc.X;
    if (Vert) p.Y = h - p.Y - child->Height() * sc.Y;
    child->SetPosition(p);
  }
  Changed(this);
}

void TVEKObject::SetRotationAngleWithShadow(Single Value) {
  if (TVEKShadowEffect* shadow = GetShadowEffect()) {
    // The direction is relative to the object, so the turn is taken off it to keep the shadow
    // pointing the same way. At direction 45, a turn from 0 to 90 gives -45, corrected to 315. The
    // old angle is needed here, so SetRotationAngle comes afterwards.
    Single d = shadow->Direction() + RotationAngle() - Value;
    if (d < 0)
      d += 360;
    else if (d >= 360)
      d -= 360;
    shadow->SetDirection(d);
  }
  SetRotationAngle(Value);
}

bool TVEKObject::FitObjectToFrame(TAlignLayout AAlign) {
  TVEKObject* frame = GetParentFrame();
  // GetParentFrame answers a frame with itself; the second test keeps a frame from being fitted
  // into itself.
  if (frame == nullptr || frame == this) return false;
  // p is the painted extent with rotation, children and shadow, b the plain bounds. Overlaps are
  // measured on p and the corrections applied to b.
  TRectF p = PaintRect(RotationAngle(), true);
  const TPointF pos = Position();
  const TRectF current(pos.X, pos.Y, pos.X + Width(), pos.Y + Height());
  TRectF b = current;
  const TRectF f(0, 0, frame->Width(), frame->Height());
  switch (AAlign) {
    case TAlignLayout::None:
      if (p.Width() > f.Width()) {
        // Shrinks the bounds by what the painted extent has too much: bounds of 240 painted 260
        // wide in a frame of 200 become 180, leaving the 20 units of overhang. The minimum width
        // wins over the fit.
        b.SetWidth(std::max(MinWidth(), b.Width() - p.Width() + f.Width()));
        p.SetWidth(f.Width());
      }
      if (p.Height() > f.Height()) {
        b.SetHeight(std::max(MinHeight(), b.Height() - p.Height() + f.Height()));
        p.SetHeight(f.Height());
      }
      // p is now no larger than the frame, so on each axis it can stick out on one side at most
      // and the shifts below do not work against each other.
      if (p.Left < 0) b.Offset(-p.Left, 0);
      if (p.Top < 0) b.Offset(0, -p.Top);
      if (p.Right > f.Right) b.Offset(-(p.Right - f.Right), 0);
      if (p.Bottom > f.Bottom) b.Offset(0, -(p.Bottom - f.Bottom));
      break;
    case TAlignLayout::Top: b.Offset(0, -p.Top); break;
    case TAlignLayout::Left: b.Offset(-p.Left, 0); break;
    case TAlignLayout::Right: b.Offset(f.Right - p.Right, 0); break;
    case TAlignLayout::Bottom: b.Offset(0, f.Bottom - p.Bottom); break;
    case TAlignLayout::Client:
      b = f;
      SetRotationAngle(0);
      break;
    default: break;
  }
  if (b.EqualsTo(current)) return false;
  SetBounds(b.Left, b.Top, b.Width(), b.Height());
  return true;
}

double TVEKObject::CalculatePathLength() const { return 0; }

// ---- Platform overrides ----

void TVEKObject::Loaded() {
  TVEKBase::Loaded();
  // A stroke still at the constructor's thickness of 0 after loading becomes 1 thick.
  if (Stroke()->Thickness() == 0) Stroke()->SetThickness(1);
  Repaint();
}

bool TVEKObject::ApplyNewSize(bool NewPlatformDefault, Single& ANewWidth, Single& ANewHeight, Single& ALastWidth,
                              Single& ALastHeight) {
  ANewWidth = std::max(ANewWidth, 1.0f);
  ANewHeight = std::max(ANewHeight, 1.0f);
  const Single w = Width();
  const Single h = Height();
  // The factors compare the new size with the current one, so the children are scaled before the
  // base call at the end. When the width goes from 100 to 200, a child at 10 with a width of 30
  // moves to 20 and becomes 60 wide; its own call passes the scaling on to its children.
  for (TVEKObject* child : ChildObjects(*this)) {
    if (!child->AlignParent()) continue;
    // An axis without extent has no ratio to scale by; the child keeps its place and size on it.
    const Single fx = w > 0 ? ANewWidth / w : 1.0f;
    const Single fy = h > 0 ? ANewHeight / h : 1.0f;
    const TPointF p = child->Position();
    child->SetPosition(TPointF(p.X * fx, p.Y * fy));
    Single cw = child->Width() * fx;
    Single ch = child->Height() * fy;
    Single lw = child->Width();
    Single lh = child->Height();
    child->ApplyNewSize(NewPlatformDefault, cw, ch, lw, lh);
  }
  return TVEKBase::ApplyNewSize(NewPlatformDefault, ANewWidth, ANewHeight, ALastWidth, ALastHeight);
}

bool TVEKObject::PointInObjectLocal(Single X, Single Y) const {
  return TVEKBase::PointInObjectLocal(X, Y) || PointInFrametag(X, Y);
}

// ---- Frame role and titles ----

void TVEKObject::SetIsFrame(bool Value) {
  if (Value == FIsFrame) return;
  FIsFrame = Value;
  TVEKCanvas* canvas = GetBase();
  if (Value) {
    if (canvas) canvas->AddFrame(this);
  } else {
    if (canvas) canvas->RemoveFrame(this);
    // Back to the starting values, so that an object made a frame again does not bring its old
    // settings along.
    FFrameAnimationMultiplier = 1.0f;
    FFrameShowMultiplier = 1.0f;
    FFramePosition = TVEKFramePosition::Fit;
  }
  if (canvas) {
    Changed(this);
    canvas->Repaint();
  }
}

Single TVEKObject::GetFrameAnimationMultiplier() const { return IsFrame() ? FFrameAnimationMultiplier : 0.0f; }

Single TVEKObject::GetFrameShowMultiplier() const { return IsFrame() ? FFrameShowMultiplier : 0.0f; }

TVEKObject::TVEKFramePosition TVEKObject::GetFramePosition() const {
  return IsFrame() ? FFramePosition : TVEKFramePosition::Fit;
}

const QString& TVEKObject::NoText() {
  // Static, so that a reference to the empty text stays valid after the call.
  static const QString none;
  return none;
}

QString TVEKObject::GetFrameTitle() const {
  if (!FrameTitleRaw().isEmpty()) return FrameTitleRaw();
  TVEKCanvas* canvas = GetBase();
  if (IsFrame() && canvas) {
    // The list counts from 0, hence the + 1 below: the third frame gets the number 3. The cast is
    // needed only because the list holds non-const pointers.
    const int index = canvas->Frames().indexOf(const_cast<TVEKObject*>(this));
    return ZB_RESSTR("VEKObjects", "Slide %d").replace(QLatin1String("%d"), QString::number(index + 1));
  }
  return Name();
}

void TVEKObject::SetFrameTitle(const QString& Value) {
  // Accepting the proposed title keeps it automatic, so it follows the frame's position.
  SetFrameTitleRaw(Value.isEmpty() || Value == GetFrameTitle() ? QString() : Value);
}

// ---- Shadow ----

TVEKShadowEffect* TVEKObject::GetShadowEffect() {
  // Asked for every bounding box (each scroll asks the frames for theirs): a frame of thousands of
  // objects and no effect answers from its list of controls; otherwise the child objects are passed
  // over without a cast (effects are no controls).
  if (Controls().size() == size_t(ChildrenCount())) return nullptr;
  for (int i = 0; i < ChildrenCount(); ++i) {
    TFmxObject* c = Children(i);
    if (c->AsControl()) continue;
    if (auto* e = dynamic_cast<TVEKShadowEffect*>(c)) return e;
  }
  return nullptr;
}

const TVEKShadowEffect* TVEKObject::GetShadowEffect() const {
  return const_cast<TVEKObject*>(this)->GetShadowEffect();
}

void TVEKObject::SetShadow(bool Value) {
  if (Value == GetShadow()) return;
  if (Value) {
    // Hanging the effect under this object is what lets GetShadowEffect find it, and deleting it
    // is what switches the shadow off.
    auto* e = new TVEKShadowEffect(Owner());
    e->SetEnabled(true);
    e->SetParent(this);
  } else {
    delete GetShadowEffect();
  }
}

TRectF TVEKObject::InflateRectByShadow(const TRectF& ARect) const {
  const TVEKShadowEffect* shadow = GetShadowEffect();
  if (!shadow) return ARect;
  TRectF r = ARect;
  // A softness of 0.25 grows each side by 5. The result is the place of the shadow alone, not
  // united with ARect; direction 0 moves it right and 90 moves it down.
  const float grow = float(Trunc(shadow->Softness() * 20));
  r.Inflate(grow, grow);
  const double dir = DegToRad(shadow->Direction());
  r.Offset(float(shadow->Distance() * std::cos(dir)), float(shadow->Distance() * std::sin(dir)));
  return r;
}

// ---- Drawing helpers ----

void TVEKObject::DrawStrokeRect(const TPaintContext& Context, const TStrokeBrush* Brush, const TRectF& ARect) {
  if (!Context.Canvas || !Brush || Brush->Kind() == TBrushKind::None) return;
  // The canvas keeps this stroke after the call, so a caller that needs the former one has to save
  // the state around it.
  Context.Canvas->Stroke().Assign(*Brush);
  Context.Canvas->DrawRect(ARect, Context.Opacity);
}

void TVEKObject::DrawStrokePath(const TPaintContext& Context, const TStrokeBrush* Brush, const TPathData& APath) {
  if (!Context.Canvas || !Brush || Brush->Kind() == TBrushKind::None) return;
  Context.Canvas->Stroke().Assign(*Brush);
  Context.Canvas->DrawPainterPath(APath.ToQPainterPath(), Context.Opacity);
}

void TVEKObject::DrawFillRect(const TPaintContext& Context, const TBrush* Brush, const TRectF& ARect) {
  if (!Context.Canvas || !Brush || Brush->Kind() == TBrushKind::None) return;
  TCanvas* canvas = Context.Canvas;
  // The canvas's stroke is switched off here and stays off after the call.
  canvas->Stroke().SetKind(TBrushKind::None);
  canvas->Stroke().SetThickness(0);
  canvas->Fill().Assign(*Brush);
  canvas->FillRect(ARect, Context.Opacity);
}

void TVEKObject::DrawFillPath(const TPaintContext& Context, const TBrush* Brush, const TPathData& APath) {
  if (!Context.Canvas || !Brush || Brush->Kind() == TBrushKind::None) return;
  TCanvas* canvas = Context.Canvas;
  canvas->Stroke().SetKind(TBrushKind::None);
  canvas->Stroke().SetThickness(0);
  canvas->Fill().Assign(*Brush);
  canvas->FillPainterPath(APath.ToQPainterPath(), Context.Opacity);
}

// ---- Geometry ----

bool TVEKObject::PointInFrametag(Single X, Single Y) const {
  TVEKCanvas* canvas = GetBase();
  if (!IsFrame() || !canvas) return false;
  const TPointF s = Scale();
  const TPointF cs = canvas->Scale();
  // The tag measures 28 units on screen, so both scales are divided out: with the object at 1 and
  // the canvas at 2 it covers 14 local units.
  return X >= 0 && X <= 28 / s.X / cs.X && Y >= 0 && Y <= 28 / s.Y / cs.Y;
}

Single TVEKObject::GetTotalScale() const {
  TVEKCanvas* canvas = GetBase();
  if (!canvas) return AbsoluteScale().X;
  // Dividing out the canvas's own scale leaves the scale within the drawing: 3 over 1.5 gives 2.
  // Only the horizontal scale is looked at.
  return AbsoluteScale().X / canvas->AbsoluteScale().X;
}

Single TVEKObject::GetTotalRotationAngle() const {
  Single a = RotationAngle();
  // Sums the angles upwards and stops at the first parent that is not such an object. The sum is
  // not brought back into 0 to 360.
  for (auto* p = dynamic_cast<TVEKObject*>(Parent()); p; p = dynamic_cast<TVEKObject*>(p->Parent()))
    a += p->RotationAngle();
  return a;
}

Single TVEKObject::GetRelativeRotationAngle() const {
  Single a = RotationAngle();
  // Stops before the first parent of class TVEKFrame, whose angle is not added. The class decides
  // here, not the IsFrame flag.
  for (auto* p = dynamic_cast<TVEKObject*>(Parent()); p && !dynamic_cast<TVEKFrame*>(p);
       p = dynamic_cast<TVEKObject*>(p->Parent()))
    a += p->RotationAngle();
  return a;
}

TPointF TVEKObject::GetTotalCenterpoint() const {
  TVEKCanvas* canvas = GetBase();
  // Without a canvas the centre is given in the parent's coordinates and ignores scale; otherwise
  // the way through absolute coordinates takes in the parents' transformations.
  if (!canvas) {
    const TPointF pos = Position();
    return TRectF(pos.X, pos.Y, pos.X + Width(), pos.Y + Height()).CenterPoint();
  }
  return canvas->AbsoluteToLocal(LocalToAbsolute(LocalRect().CenterPoint()));
}

TRectF TVEKObject::BoundsRectScaled(bool IncludeEffects) const {
  const TPointF pos = Position();
  const TPointF s = Scale();
  TRectF r(pos.X, pos.Y, pos.X + Width() * s.X, pos.Y + Height() * s.Y);
  if (IncludeEffects) {
    if (const TVEKShadowEffect* shadow = GetShadowEffect()) {
      const TRectF sr = shadow->GetRect(LocalRect());
      r = UnionRect(r, TRectF(pos.X, pos.Y, pos.X + sr.Width() * s.X, pos.Y + sr.Height() * s.Y));
    }
  }
  return r;
}

void TVEKObject::UpdateEffects() {
  for (int i = 0; i < ChildrenCount(); ++i) {
    TFmxObject* c = Children(i);
    if (c->AsControl()) continue;
    if (auto* e = dynamic_cast<TEffect*>(c)) e->UpdateParentEffects();
  }
}

// ---- Structure ----

TVEKObject* TVEKObject::GetParentFrame() {
  // A frame answers with itself, so a search for the frame around it has to start at its parent.
  if (IsFrame()) return this;
  if (auto* p = dynamic_cast<TVEKObject*>(Parent())) return p->GetParentFrame();
  return nullptr;
}

const TVEKObject* TVEKObject::GetParentFrame() const { return const_cast<TVEKObject*>(this)->GetParentFrame(); }

TControl* TVEKObject::FindChildObjectByClass(const std::function<bool(TControl*)>& IsOfClass) const {
  for (int i = 0; i < ControlsCount(); ++i) {
    TControl* c = Controls(i);
    if (IsOfClass(c)) return c;
    // The search goes depth first: a match deep inside an earlier child is found before a later
    // sibling. The object it is called on is not tested itself.
    if (auto* o = dynamic_cast<TVEKObject*>(c))
      if (TControl* found = o->FindChildObjectByClass(IsOfClass)) return found;
  }
  return nullptr;
}
