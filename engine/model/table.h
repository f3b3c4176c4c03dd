#pragma once

// Tables: a text box whose HTML body is a table.

#include "engine/model/text_shape.h"

class TVEKTable : public TVEKText {
 public:
  explicit TVEKTable(TComponent* AOwner) : TVEKTable(AOwner, u"TVEKTable") {}
  QString ClassName() const override { return QStringLiteral("TVEKTable"); }
  // A table follows the shape styleset, not the text boxes'.
  TStylesetKind StylesetKind() const override { return TStylesetKind::Shape; }

 protected:
  TVEKTable(TComponent* AOwner, QStringView AClassName) : TVEKText(AOwner, AClassName) {}
};
