#include "engine/model/group.h"

#include "engine/model/canvas.h"
#include "engine/model/geometry_routines.h"
#include "platform/numeric.h"

#include <algorithm>

namespace {

// Keeps the flag set for the duration of a fit, also when a step raises.
struct TUpdatingSizeScope {
  bool& flag;
  explicit TUpdatingSizeScope(bool& f) : flag(f) { flag = true; }
  ~TUpdatingSizeScope() { flag = false; }
};

Single NormalizedDirection(Single direction) {
  if (direction < 0) return direction + 360;
  if (direction >= 360) return direction - 360;
  return direction;
}

}  // namespace

TRectF TVEKGroup::MemberBox(const TVEKObject* AMember) {
  const TPointF pos = AMember->Position();
  const Single s = AMember->Scale().X;
  const Single halfW = AMember->Width() * s / 2;
  const Single halfH = AMember->Height() * s / 2;
  // The centre of the scaled rectangle: the member turns about it, so it stays put whatever the angle.
  const TPointF c(pos.X + halfW, pos.Y + halfH);
  TRectF box(c.X - halfW, c.Y - halfH, c.X + halfW, c.Y + halfH);
  if (AMember->RotationAngle() != 0) box = RotatedBounds(box, AMember->RotationAngle(), c);
  return box;
}

void TVEKGroup::UpdateSize() {
  if (IsUpdating()) return;
  {
    TUpdatingSizeScope scope(fUpdatingSize);
    TRectF r = TRectF::Empty();
    for (const TVEKObject* member : ChildObjects<const TVEKObject>(*this)) {
      const TRectF box = MemberBox(member);
      r = r.IsEmpty() ? box : UnionRect(r, box);
    }
    for (TVEKObject* member : ChildObjects(*this)) {
      const TPointF p = member->Position();
      member->SetPosition(p.X - r.Left, p.Y - r.Top);
    }
    // The centre of the members' union, where the group's centre goes (taken with the group's old place).
    TPointF centre = LocalToAbsolute(r.CenterPoint());
    if (const auto* parent = ParentControl()) centre = parent->AbsoluteToLocal(centre);
    SetSize(r.Width(), r.Height());
    // The group turns about its scaled centre: its position is that centre less half the scaled size.
    const TPointF s = Scale();
    SetPosition(centre.X - Width() * s.X / 2, centre.Y - Height() * s.Y / 2);
  }
  if (TVEKCanvas* canvas = GetBase())
    if (auto* outer = dynamic_cast<TVEKGroup*>(canvas->FindObjectGroup(this))) outer->UpdateSize();
}

void TVEKGroup::ResizeTo(bool NewPlatformDefault, Single aNewWidth, Single aNewHeight) {
  const Single w = Width();
  const Single h = Height();
  if (!(w > 0) || !(h > 0)) return;
  for (TVEKObject* member : ChildObjects(*this)) {
    const TPointF p = member->Position();
    member->SetPosition(p.X / w * aNewWidth, p.Y / h * aNewHeight);
    Single newW = member->Width() / w * aNewWidth;
    Single newH = member->Height() / h * aNewHeight;
    Single lastW = member->Width();
    Single lastH = member->Height();
    member->ApplyNewSize(NewPlatformDefault, newW, newH, lastW, lastH);
  }
}

bool TVEKGroup::ApplyNewSize(bool NewPlatformDefault, Single& ANewWidth, Single& ANewHeight, Single& ALastWidth,
                             Single& ALastHeight) {
  ANewWidth = std::max(ANewWidth, 1.0f);
  ANewHeight = std::max(ANewHeight, 1.0f);
  if (!fUpdatingSize) ResizeTo(NewPlatformDefault, ANewWidth, ANewHeight);
  // ResizeTo has scaled every member, those with AlignParent included: the object base's own pass over
  // them would scale those a second time, so the platform's size change follows directly.
  return TVEKBase::ApplyNewSize(NewPlatformDefault, ANewWidth, ANewHeight, ALastWidth, ALastHeight);
}

TRectF TVEKGroup::PaintRect(Single ARotationAngle, bool IncludeEffects) const {
  // Starts from the empty rectangle at the origin, whose corner stays part of the result.
  TRectF r = UniteChildPaintRects(TRectF::Empty(), IncludeEffects);
  r.Offset(Position());
  if (!SameValue(ARotationAngle, 0.0)) r = RotatedBounds(r, ARotationAngle, BoundsRect().CenterPoint());
  return r;
}

bool TVEKGroup::PointInObjectLocal(Single, Single) const { return false; }

void TVEKGroup::CopyFrom(TVEKObject* Source, TCopyAttributes Attributes) {
  if (Source == this) return;
  for (TVEKObject* member : ChildObjects(*this))
    if (member != Source) member->CopyFrom(Source, Attributes);
}

void TVEKGroup::SetRotationAngleWithShadow(Single Value) {
  const Single before = RotationAngle();
  TVEKGraphicObject::SetRotationAngleWithShadow(Value);
  for (TVEKObject* member : ChildObjects(*this)) {
    if (TVEKShadowEffect* shadow = member->GetShadowEffect())
      shadow->SetDirection(NormalizedDirection(shadow->Direction() + before - Value));
  }
}

void TVEKGroup::PaintObject(const TPaintContext&) {}

bool TVEKGroup::CentredAnimationBadge(Single& dy) const {
  dy = 0;
  return true;
}
