#pragma once

// SVG pictures.

#include "engine/model/object.h"

class TVEKSvgImage : public TVEKGraphicObject {
 public:
  explicit TVEKSvgImage(TComponent* AOwner) : TVEKSvgImage(AOwner, u"TVEKSvgImage") {}
  QString ClassName() const override { return QStringLiteral("TVEKSvgImage"); }
  // SVG pictures share the pictures' styleset.
  TStylesetKind StylesetKind() const override { return TStylesetKind::Picture; }
  bool CanCopyFrom() const override { return true; }
  void PaintObject(const TPaintContext&) override {}

 protected:
  TVEKSvgImage(TComponent* AOwner, QStringView AClassName) : TVEKGraphicObject(AOwner, AClassName) {}
};
