#pragma once

// Geometry controls: a rectangle with corner radii, an ellipse and a free path. Path shapes of the model
// own one of them as the carrier of their outline; it is never painted itself.

#include "platform/control.h"
#include "platform/path_data.h"

class TShape : public TControl {
 public:
  explicit TShape(TComponent* owner = nullptr) : TControl(owner) {}
  QString ClassName() const override { return QStringLiteral("TShape"); }
};

class TRectangle : public TShape {
 public:
  explicit TRectangle(TComponent* owner = nullptr) : TShape(owner) {}
  QString ClassName() const override { return QStringLiteral("TRectangle"); }

  float XRadius() const { return FXRadius; }
  void SetXRadius(float v) { FXRadius = v; }
  float YRadius() const { return FYRadius; }
  void SetYRadius(float v) { FYRadius = v; }
  TCorners Corners() const { return FCorners; }
  void SetCorners(TCorners c) { FCorners = c; }
  TCornerType CornerType() const { return FCornerType; }
  void SetCornerType(TCornerType t) { FCornerType = t; }

 private:
  float FXRadius = 0;
  float FYRadius = 0;
  TCorners FCorners = AllCorners;
  TCornerType FCornerType = TCornerType::Round;
};

class TEllipse : public TShape {
 public:
  explicit TEllipse(TComponent* owner = nullptr) : TShape(owner) {}
  QString ClassName() const override { return QStringLiteral("TEllipse"); }
};

class TPath : public TShape {
 public:
  explicit TPath(TComponent* owner = nullptr) : TShape(owner) {}
  QString ClassName() const override { return QStringLiteral("TPath"); }

  TPathData& Data() { return FData; }
  const TPathData& Data() const { return FData; }

 private:
  TPathData FData;
};
