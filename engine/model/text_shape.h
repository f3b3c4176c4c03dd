#pragma once

// Text-bearing path shapes: the shape with text inside, the text box and the curved text.

#include "engine/model/custom_shape.h"

class TVEKTextShape : public TVEKCustomShape {
 public:
  QString ClassName() const override { return QStringLiteral("TVEKTextShape"); }

 protected:
  TVEKTextShape(TComponent* AOwner, QStringView AClassName) : TVEKCustomShape(AOwner, AClassName) {}
};

class TVEKShape : public TVEKTextShape {
 public:
  explicit TVEKShape(TComponent* AOwner) : TVEKShape(AOwner, u"TVEKShape") {}
  QString ClassName() const override { return QStringLiteral("TVEKShape"); }

 protected:
  TVEKShape(TComponent* AOwner, QStringView AClassName) : TVEKTextShape(AOwner, AClassName) {}
};

class TVEKText : public TVEKTextShape {
 public:
  explicit TVEKText(TComponent* AOwner) : TVEKText(AOwner, u"TVEKText") {}
  QString ClassName() const override { return QStringLiteral("TVEKText"); }
  TStylesetKind StylesetKind() const override { return TStylesetKind::Text; }

 protected:
  TVEKText(TComponent* AOwner, QStringView AClassName) : TVEKTextShape(AOwner, AClassName) {}
};

class TVEKCurvedText : public TVEKTextShape {
 public:
  explicit TVEKCurvedText(TComponent* AOwner) : TVEKCurvedText(AOwner, u"TVEKCurvedText") {}
  QString ClassName() const override { return QStringLiteral("TVEKCurvedText"); }

 protected:
  TVEKCurvedText(TComponent* AOwner, QStringView AClassName) : TVEKTextShape(AOwner, AClassName) {}
};
