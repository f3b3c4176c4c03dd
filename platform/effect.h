#pragma once

// The base of the effects a control shows: a drop shadow, or a filter over the rendered control.
//
// An effect is a child object of the control it works on (it sits in the control's Children, not in
// its Controls). When a control with enabled effects paints, the pipeline, for each enabled effect:
//   1. takes the area A = GetRect(LocalRect()) moved back by GetOffset(), in local coordinates;
//   2. renders the control and its children over A into a fresh transparent bitmap (premultiplied
//      ARGB), at scale s: the control's absolute scale, so the image has the detail it shows with;
//      the bitmap is Ceil(A.Width * s) x Ceil(A.Height * s) pixels, local point p lands at (p - A.TopLeft) * s;
//   3. calls ProcessEffect(bitmap's canvas, bitmap, s), which filters the bitmap in place (the bitmap's
//      canvas is not in a scene then; an effect that draws on it opens its own);
//   4. draws the bitmap onto the control's canvas over A moved by GetOffset() (that is, over
//      GetRect(LocalRect())), through the control's paint matrix, at opacity 1.
// An effect whose DrawsBehind() is true (a shadow) is drawn first and the control then paints as
// usual over it; the first enabled effect that does not draw behind replaces the control's own painting
// by its image. While painting is in progress for an effect's bitmap the control reports IsPainting and
// its Canvas() is the bitmap's canvas.
//
// GetRect also widens the control's update rectangle, so it must cover all that the effect draws.

#include "platform/fmx_object.h"
#include "platform/geometry.h"

class TCanvas;
class TBitmap;
class TControl;

class TEffect : public TFmxObject {
 public:
  explicit TEffect(TComponent* owner = nullptr);
  ~TEffect() override;

  QString ClassName() const override { return QStringLiteral("TEffect"); }

  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool v);

  // The area the effect's output covers for a control rectangle (local coordinates). The base: the rect.
  virtual TRectF GetRect(const TRectF& controlRect) const;
  // How far the output is displaced from the rendered content (local units). The base: (0, 0).
  virtual TPointF GetOffset() const { return TPointF(); }
  // Whether the output is drawn under the control (a shadow) instead of replacing it.
  virtual bool DrawsBehind() const { return false; }
  // Filters the bitmap in place; data is the render scale of the pipeline (1 when called directly).
  virtual void ProcessEffect(TCanvas* canvas, TBitmap& bitmap, float data) = 0;

  // The control the effect works on (its parent when that is a control).
  TControl* ParentControl() const;
  // The parent control repaints its area. Setters that change GetRect call it before and after the
  // change, so that both the old and the new area are repainted.
  void UpdateParentEffects();

 protected:
  // Derived setters call it after a parameter changed.
  void EffectChanged() { UpdateParentEffects(); }
  void ParentChanged() override;

 private:
  bool FEnabled = true;
};
