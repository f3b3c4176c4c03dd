#pragma once

// The scroll bar: a track with a thumb. Value runs from Min to Max − ViewportSize; the thumb's length
// shows ViewportSize against the whole range. Dragging the thumb moves Value with it; a press on the
// track beside the thumb pages by ViewportSize towards the press. OnChange fires whenever Value changes,
// also when it is set. Inside an update bracket the range and value are taken as given and settled at
// its end, so they can be set in any order.

#include "platform/control.h"
#include "platform/types.h"

enum class TOrientation : uint8_t { Horizontal, Vertical };

// The colours of a scroll bar: its track and its thumb at rest, under the pointer and dragged.
struct TScrollBarColors {
  TAlphaColor Track = 0xFFF0F0F0;
  TAlphaColor Thumb = 0xFF858585;
  TAlphaColor ThumbHot = 0xFF6A6A6A;
  TAlphaColor ThumbPressed = 0xFF505050;
};

class TScrollBar : public TControl {
 public:
  explicit TScrollBar(TComponent* owner = nullptr);
  QString ClassName() const override { return QStringLiteral("TScrollBar"); }

  double Min() const { return FMin; }
  void SetMin(double v);
  double Max() const { return FMax; }
  void SetMax(double v);
  double ViewportSize() const { return FViewportSize; }
  void SetViewportSize(double v);
  double Value() const { return FValue; }
  void SetValue(double v);
  // The step of one small change (a wheel notch or an arrow key, as the owner applies it).
  double SmallChange() const { return FSmallChange; }
  void SetSmallChange(double v) { FSmallChange = v; }
  TOrientation Orientation() const { return FOrientation; }
  void SetOrientation(TOrientation o);

  const TScrollBarColors& Colors() const { return FColors; }
  void SetColors(const TScrollBarColors& colors);

  // The thumb's rectangle in local coordinates.
  TRectF ThumbRect() const;

  std::function<void(TScrollBar* sender)> OnChange;

  void MouseDown(TMouseButton button, TShiftState shift, float x, float y) override;
  void MouseMove(TShiftState shift, float x, float y) override;
  void MouseUp(TMouseButton button, TShiftState shift, float x, float y) override;
  void DoMouseLeave() override;

 protected:
  void Paint(const TPaintContext& context) override;
  void FinishUpdate() override;

 private:
  // The highest value: Max − ViewportSize, not below Min.
  double HighValue() const;
  // Track length along the bar, thumb length, and the thumb's offset for a value.
  float TrackLength() const;
  float ThumbLength() const;
  float ThumbOffset(double value) const;
  float Along(float x, float y) const { return FOrientation == TOrientation::Horizontal ? x : y; }
  // Value clamped into range; fires OnChange when it moved.
  void Settle();

  double FMin = 0, FMax = 100, FViewportSize = 0, FValue = 0, FSmallChange = 1;
  TOrientation FOrientation = TOrientation::Horizontal;
  bool FThumbDragging = false;
  float FGrabOffset = 0;  // pointer offset into the thumb at the press
  double FReportedValue = 0;  // the value OnChange last reported
  bool FThumbHot = false;
  TScrollBarColors FColors;
};
