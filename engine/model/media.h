#pragma once

// Web frames (an embedded page shown as its picture) and audio.

#include "engine/model/custom_shape.h"
#include "engine/model/image.h"

class TVEKWebFrame : public TVEKCustomImage {
 public:
  explicit TVEKWebFrame(TComponent* AOwner) : TVEKWebFrame(AOwner, u"TVEKWebFrame") {}
  QString ClassName() const override { return QStringLiteral("TVEKWebFrame"); }

 protected:
  TVEKWebFrame(TComponent* AOwner, QStringView AClassName) : TVEKCustomImage(AOwner, AClassName) {}
};

class TVEKAudio : public TVEKCustomShape {
 public:
  explicit TVEKAudio(TComponent* AOwner) : TVEKAudio(AOwner, u"TVEKAudio") {}
  QString ClassName() const override { return QStringLiteral("TVEKAudio"); }

 protected:
  TVEKAudio(TComponent* AOwner, QStringView AClassName) : TVEKCustomShape(AOwner, AClassName) {}
};
