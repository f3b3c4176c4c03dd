#pragma once

// The concrete object classes. Each family stands in its own section so that it can move into a file of its
// own (engine/model/line.h …) and be included from here instead.
//
// Each class has a public constructor taking the owner and a protected one that also takes the class name,
// through which derived classes hand their own name up to the object base.

#include "engine/model/custom_shape.h"
#include "engine/model/line.h"
#include "engine/model/object.h"
#include "engine/model/spotlight.h"

// ---- Frames, groups and links ----

#include "engine/model/frame.h"
#include "engine/model/group.h"
#include "engine/model/link.h"

// ---- Lines (engine/model/line.h) ----

// ---- Path shapes (custom_shape.h), spotlights and markers (spotlight.h) ----

// ---- Text shapes, text boxes, curved text and tables ----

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

class TVEKTable : public TVEKText {
 public:
  explicit TVEKTable(TComponent* AOwner) : TVEKTable(AOwner, u"TVEKTable") {}
  QString ClassName() const override { return QStringLiteral("TVEKTable"); }

 protected:
  TVEKTable(TComponent* AOwner, QStringView AClassName) : TVEKText(AOwner, AClassName) {}
};

// ---- Callouts ----

class TVEKCalloutShape : public TVEKShape {
 public:
  explicit TVEKCalloutShape(TComponent* AOwner) : TVEKCalloutShape(AOwner, u"TVEKCalloutShape") {}
  QString ClassName() const override { return QStringLiteral("TVEKCalloutShape"); }

 protected:
  TVEKCalloutShape(TComponent* AOwner, QStringView AClassName) : TVEKShape(AOwner, AClassName) {}
};

class TVEKStepCallout : public TVEKCalloutShape {
 public:
  explicit TVEKStepCallout(TComponent* AOwner) : TVEKStepCallout(AOwner, u"TVEKStepCallout") {}
  QString ClassName() const override { return QStringLiteral("TVEKStepCallout"); }

 protected:
  TVEKStepCallout(TComponent* AOwner, QStringView AClassName) : TVEKCalloutShape(AOwner, AClassName) {}
};

// ---- Bitmap pictures, cursors and web frames ----

class TVEKCustomImage : public TVEKGraphicObject {
 public:
  QString ClassName() const override { return QStringLiteral("TVEKCustomImage"); }
  void PaintObject(TCanvas*) override {}

 protected:
  TVEKCustomImage(TComponent* AOwner, QStringView AClassName) : TVEKGraphicObject(AOwner, AClassName) {}
};

class TVEKImage : public TVEKCustomImage {
 public:
  explicit TVEKImage(TComponent* AOwner) : TVEKImage(AOwner, u"TVEKImage") {}
  QString ClassName() const override { return QStringLiteral("TVEKImage"); }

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

class TVEKWebFrame : public TVEKCustomImage {
 public:
  explicit TVEKWebFrame(TComponent* AOwner) : TVEKWebFrame(AOwner, u"TVEKWebFrame") {}
  QString ClassName() const override { return QStringLiteral("TVEKWebFrame"); }

 protected:
  TVEKWebFrame(TComponent* AOwner, QStringView AClassName) : TVEKCustomImage(AOwner, AClassName) {}
};

// ---- SVG pictures ----

class TVEKSvgImage : public TVEKGraphicObject {
 public:
  explicit TVEKSvgImage(TComponent* AOwner) : TVEKSvgImage(AOwner, u"TVEKSvgImage") {}
  QString ClassName() const override { return QStringLiteral("TVEKSvgImage"); }
  void PaintObject(TCanvas*) override {}

 protected:
  TVEKSvgImage(TComponent* AOwner, QStringView AClassName) : TVEKGraphicObject(AOwner, AClassName) {}
};

// ---- Audio ----

class TVEKAudio : public TVEKCustomShape {
 public:
  explicit TVEKAudio(TComponent* AOwner) : TVEKAudio(AOwner, u"TVEKAudio") {}
  QString ClassName() const override { return QStringLiteral("TVEKAudio"); }

 protected:
  TVEKAudio(TComponent* AOwner, QStringView AClassName) : TVEKCustomShape(AOwner, AClassName) {}
};
