#pragma once

// Callouts (a shape with pointers) and numbered step callouts.

#include "engine/model/text_shape.h"

class TVEKCalloutShape : public TVEKShape {
 public:
  explicit TVEKCalloutShape(TComponent* AOwner) : TVEKCalloutShape(AOwner, u"TVEKCalloutShape") {}
  QString ClassName() const override { return QStringLiteral("TVEKCalloutShape"); }
  TStylesetKind StylesetKind() const override { return TStylesetKind::Callout; }

 protected:
  TVEKCalloutShape(TComponent* AOwner, QStringView AClassName) : TVEKShape(AOwner, AClassName) {}
};

class TVEKStepCallout : public TVEKCalloutShape {
 public:
  explicit TVEKStepCallout(TComponent* AOwner) : TVEKStepCallout(AOwner, u"TVEKStepCallout") {}
  QString ClassName() const override { return QStringLiteral("TVEKStepCallout"); }
  // A step callout follows the shape styleset, not the callouts'.
  TStylesetKind StylesetKind() const override { return TStylesetKind::Shape; }

 protected:
  TVEKStepCallout(TComponent* AOwner, QStringView AClassName) : TVEKCalloutShape(AOwner, AClassName) {}
};
