#pragma once

// Bitmap pictures and cursors.

#include "engine/model/object.h"

class TVEKCustomImage : public TVEKGraphicObject {
 public:
  QString ClassName() const override { return QStringLiteral("TVEKCustomImage"); }
  bool CanCopyFrom() const override { return true; }
  void PaintObject(const TPaintContext&) override {}

 protected:
  TVEKCustomImage(TComponent* AOwner, QStringView AClassName) : TVEKGraphicObject(AOwner, AClassName) {}
};

class TVEKImage : public TVEKCustomImage {
 public:
  explicit TVEKImage(TComponent* AOwner) : TVEKImage(AOwner, u"TVEKImage") {}
  QString ClassName() const override { return QStringLiteral("TVEKImage"); }
  TStylesetKind StylesetKind() const override { return TStylesetKind::Picture; }

 protected:
  TVEKImage(TComponent* AOwner, QStringView AClassName) : TVEKCustomImage(AOwner, AClassName) {}
};

class TVEKCursor : public TVEKCustomImage {
 public:
  explicit TVEKCursor(TComponent* AOwner) : TVEKCursor(AOwner, u"TVEKCursor") {}
  QString ClassName() const override { return QStringLiteral("TVEKCursor"); }

 protected:
  TVEKCursor(TComponent* AOwner, QStringView AClassName) : TVEKCustomImage(AOwner, AClassName) {}
};
