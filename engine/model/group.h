#pragma once

// A group: holds other objects and always spans exactly the area they cover. Moving, scaling or turning
// the group moves, scales or turns its members with it; the group itself draws nothing and is never hit.

#include "engine/model/object.h"

class TVEKGroup : public TVEKGraphicObject {
 public:
  explicit TVEKGroup(TComponent* AOwner) : TVEKGroup(AOwner, u"TVEKGroup") {}
  QString ClassName() const override { return QStringLiteral("TVEKGroup"); }

  // Fits the group's bounds to its members, keeping them where they are on screen, then refits the group
  // that holds this one. Nothing while the group is updating.
  void UpdateSize();
  // Scales every member from the current group size to the new one (position and size).
  void ResizeTo(bool NewPlatformDefault, Single aNewWidth, Single aNewHeight);

  // Sizes below 1 become 1; unless the group is fitting itself, the members scale with it (once).
  bool ApplyNewSize(bool NewPlatformDefault, Single& ANewWidth, Single& ANewHeight, Single& ALastWidth,
                    Single& ALastHeight) override;
  // The union of the members' paint rectangles; it always holds the group's origin.
  TRectF PaintRect(Single ARotationAngle, bool IncludeEffects) const override;
  // Never: the members are hit, not the group.
  bool PointInObjectLocal(Single X, Single Y) const override;
  // Hands the attributes to every member; the group's own stay.
  void CopyFrom(TVEKObject* Source, TCopyAttributes Attributes) override;
  // Also turns the members' shadows back, so that they keep their direction on screen.
  void SetRotationAngleWithShadow(Single Value) override;
  void PaintObject(const TPaintContext& Context) override;
  // The badge sits at the group's top edge, centred.
  bool CentredAnimationBadge(Single& dy) const override;

  // A member's box in the group's coordinates: its scaled rectangle about its centre, turned by its angle.
  static TRectF MemberBox(const TVEKObject* AMember);

 protected:
  TVEKGroup(TComponent* AOwner, QStringView AClassName) : TVEKGraphicObject(AOwner, AClassName) {}

 private:
  // Set while the group fits itself, so that its own size change does not rescale the members.
  bool fUpdatingSize = false;
};
