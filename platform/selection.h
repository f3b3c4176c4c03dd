#pragma once

// Editing grips: TSelectionPoint, one round grip that the user drags, and TSelection, a resizable frame
// with four corner grips whose body drag moves it. Both work in their parent's coordinates (neither is
// expected to be turned against its parent) and capture the mouse while dragged.

#include "platform/control.h"

// A grip of radius GripSize centred on the control's position (its local origin); the control's own size
// does not matter. Dragging moves the position with the pointer, keeping where it was grabbed.
class TSelectionPoint : public TControl {
 public:
  explicit TSelectionPoint(TComponent* owner = nullptr);
  QString ClassName() const override { return QStringLiteral("TSelectionPoint"); }

  float GripSize() const { return FGripSize; }
  void SetGripSize(float v);
  // The grip's fill, and its fill while the pointer is over it.
  TAlphaColor Color() const { return FColor; }
  void SetColor(TAlphaColor c);
  TAlphaColor HoverColor() const { return FHoverColor; }
  void SetHoverColor(TAlphaColor c);
  // Keeps the grip inside the parent's local rectangle while dragged.
  bool ParentBounds() const { return FParentBounds; }
  void SetParentBounds(bool v) { FParentBounds = v; }
  bool IsTracking() const { return FTracking; }

  // Each drag step: the new position in the parent's coordinates, which the handler may change; the
  // grip then moves there and OnChange fires.
  std::function<void(TSelectionPoint* sender, float& x, float& y)> OnTrack;
  std::function<void(TSelectionPoint* sender)> OnChange;

  bool PointInObjectLocal(float x, float y) const override;
  void MouseDown(TMouseButton button, TShiftState shift, float x, float y) override;
  void MouseMove(TShiftState shift, float x, float y) override;
  void MouseUp(TMouseButton button, TShiftState shift, float x, float y) override;
  void DoMouseEnter() override;
  void DoMouseLeave() override;

 protected:
  void Paint(const TPaintContext& context) override;
  TRectF CalcUpdateRect() const override;
  // The grip's square around the origin.
  TRectF GripRect() const { return TRectF(-FGripSize, -FGripSize, FGripSize, FGripSize); }

 private:
  TPointF InParent(float x, float y) const;

  float FGripSize = 3;
  TAlphaColor FColor = 0xFFFFFFFF;
  TAlphaColor FHoverColor = 0xFFFF0000;
  bool FParentBounds = true;
  bool FTracking = false;
  TPointF FGrab;  // the pointer's offset from the position at the press, in the parent's coordinates
};

// The resizable frame.
class TSelection : public TControl {
 public:
  enum class TGrip : uint8_t { None, Body, TopLeft, TopRight, BottomRight, BottomLeft };

  explicit TSelection(TComponent* owner = nullptr);
  QString ClassName() const override { return QStringLiteral("TSelection"); }

  float GripSize() const { return FGripSize; }
  void SetGripSize(float v);
  // Corner drags keep the side ratio the frame had when the drag began.
  bool Proportional() const { return FProportional; }
  void SetProportional(bool v) { FProportional = v; }
  // Corner drags never make a side shorter.
  float MinSize() const { return FMinSize; }
  void SetMinSize(float v) { FMinSize = v; }
  // Keeps the frame (a moved one) or the dragged corner (a resized one) inside the parent's local
  // rectangle.
  bool ParentBounds() const { return FParentBounds; }
  void SetParentBounds(bool v) { FParentBounds = v; }
  // Without handles only the frame shows and only its body can be dragged.
  bool ShowHandles() const { return FShowHandles; }
  void SetShowHandles(bool v);
  TAlphaColor Color() const { return FColor; }
  void SetColor(TAlphaColor c);

  // The part at a local point.
  TGrip GripAt(const TPointF& local) const;
  TGrip Dragging() const { return FDrag; }

  // Each drag step: the new bounds in the parent's coordinates, which the handler may change; the frame
  // then takes them (OnResize when the size changed) and OnChange fires when they differ.
  std::function<void(TSelection* sender, TRectF& bounds)> OnTrack;
  std::function<void(TSelection* sender)> OnChange;

  bool PointInObjectLocal(float x, float y) const override;
  TCursor CursorAt(const TPointF& localPoint) const override;
  void MouseDown(TMouseButton button, TShiftState shift, float x, float y) override;
  void MouseMove(TShiftState shift, float x, float y) override;
  void MouseUp(TMouseButton button, TShiftState shift, float x, float y) override;
  void DoMouseLeave() override;

 protected:
  void Paint(const TPaintContext& context) override;
  TRectF CalcUpdateRect() const override;

 private:
  TPointF InParent(float x, float y) const;
  TRectF TrackedBounds(const TPointF& pointer) const;
  TRectF ParentArea() const;

  float FGripSize = 3;
  bool FProportional = false;
  float FMinSize = 15;
  bool FParentBounds = true;
  bool FShowHandles = true;
  TAlphaColor FColor = 0xFF1072C5;
  TGrip FDrag = TGrip::None;
  TGrip FHot = TGrip::None;
  TRectF FStartBounds;
  TPointF FDownPoint;  // the press in the parent's coordinates
};
