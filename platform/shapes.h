#pragma once

// Shape controls: a rectangle with corner radii, an ellipse, a circle, a pie, a line and a free path,
// filled with Fill and outlined with Stroke. Parented into a tree they paint; path shapes of the model
// also own one of them, unparented, as the carrier of their outline, and such a geometry object never
// paints. TPath is geometry only: it holds a path and paints nothing.

#include "platform/brush.h"
#include "platform/control.h"
#include "platform/path_data.h"

class TShape : public TControl {
 public:
  explicit TShape(TComponent* owner = nullptr);
  QString ClassName() const override { return QStringLiteral("TShape"); }

  // Solid light grey and a solid black outline 1 thick, until set.
  TBrush& Fill() { return FFill; }
  const TBrush& Fill() const { return FFill; }
  TStrokeBrush& Stroke() { return FStroke; }
  const TStrokeBrush& Stroke() const { return FStroke; }
  // The free path's own data, nullptr for the shapes drawn from their rectangle alone.
  virtual TPathData* OwnPathData() { return nullptr; }

 protected:
  // The local rectangle less half the outline's thickness on every side: where the outline runs.
  TRectF ShapeRect() const;
  // Fills the path, then outlines it, at the context's opacity.
  void PaintShape(const TPaintContext& context, const TPathData& path) const;

 private:
  TBrush FFill{TBrushKind::Solid, 0xFFE0E0E0};
  TStrokeBrush FStroke{TBrushKind::Solid, TAlphaColors::Black};
};

class TRectangle : public TShape {
 public:
  explicit TRectangle(TComponent* owner = nullptr) : TShape(owner) {}
  QString ClassName() const override { return QStringLiteral("TRectangle"); }

  float XRadius() const { return FXRadius; }
  void SetXRadius(float v);
  float YRadius() const { return FYRadius; }
  void SetYRadius(float v);
  TCorners Corners() const { return FCorners; }
  void SetCorners(TCorners c);
  TCornerType CornerType() const { return FCornerType; }
  void SetCornerType(TCornerType t);

 protected:
  void Paint(const TPaintContext& context) override;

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

 protected:
  void Paint(const TPaintContext& context) override;
};

// The circle inscribed in the shape rectangle, centred.
class TCircle : public TEllipse {
 public:
  explicit TCircle(TComponent* owner = nullptr) : TEllipse(owner) {}
  QString ClassName() const override { return QStringLiteral("TCircle"); }

 protected:
  void Paint(const TPaintContext& context) override;
};

// A slice of the ellipse from StartAngle to EndAngle (degrees, clockwise on screen, 0 at the right).
class TPie : public TEllipse {
 public:
  explicit TPie(TComponent* owner = nullptr) : TEllipse(owner) {}
  QString ClassName() const override { return QStringLiteral("TPie"); }

  float StartAngle() const { return FStartAngle; }
  void SetStartAngle(float v);
  float EndAngle() const { return FEndAngle; }
  void SetEndAngle(float v);

 protected:
  void Paint(const TPaintContext& context) override;

 private:
  float FStartAngle = 0;
  float FEndAngle = -90;
};

// A straight line drawn with the stroke: corner to corner, or along one edge of the control.
enum class TLineType : uint8_t { Diagonal, Top, Left, Bottom, Right };

class TLine : public TShape {
 public:
  explicit TLine(TComponent* owner = nullptr) : TShape(owner) {}
  QString ClassName() const override { return QStringLiteral("TLine"); }

  TLineType LineType() const { return FLineType; }
  void SetLineType(TLineType t);

 protected:
  void Paint(const TPaintContext& context) override;

 private:
  TLineType FLineType = TLineType::Diagonal;
};

class TPath : public TShape {
 public:
  explicit TPath(TComponent* owner = nullptr) : TShape(owner) {}
  QString ClassName() const override { return QStringLiteral("TPath"); }

  TPathData& Data() { return FData; }
  const TPathData& Data() const { return FData; }
  TPathData* OwnPathData() override { return &FData; }

 private:
  TPathData FData;
};
