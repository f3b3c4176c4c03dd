#pragma once

// A clickable area, rectangle or ellipse; its target is the object's Href. The editor shows it as a
// translucent dark area with a dashed outline; pictures and exports leave it out.

#include "engine/model/object.h"

class TVEKLink : public TVEKGraphicObject {
 public:
  // Stored by ordinal.
  enum class TLinkShape : uint8_t { lsRectangle, lsEllipse };

  explicit TVEKLink(TComponent* AOwner) : TVEKLink(AOwner, u"TVEKLink") {}
  QString ClassName() const override { return QStringLiteral("TVEKLink"); }

  TLinkShape LinkShape() const { return FLinkShape; }
  void SetLinkShape(TLinkShape Value);
  // The editor's marking.
  void PaintObject(const TPaintContext& Context) override;

 protected:
  TVEKLink(TComponent* AOwner, QStringView AClassName) : TVEKGraphicObject(AOwner, AClassName) {}

 private:
  TLinkShape FLinkShape = TLinkShape::lsRectangle;
};
