#pragma once

// The container of one frame (slide): the objects shown together in one step of the player sit inside it.
// The editor shows it with a dashed outline; pictures and exports leave it out.

#include "engine/model/object.h"

class TVEKFrame : public TVEKGraphicObject {
 public:
  explicit TVEKFrame(TComponent* AOwner) : TVEKFrame(AOwner, u"TVEKFrame") {}
  QString ClassName() const override { return QStringLiteral("TVEKFrame"); }

  bool GetSizeProportional() const override { return true; }
  bool GetIsContainer() const override { return true; }
  bool GetCanResize() const override { return false; }
  // The editor's outline.
  void PaintObject(const TPaintContext& Context) override;

 protected:
  TVEKFrame(TComponent* AOwner, QStringView AClassName);
};
