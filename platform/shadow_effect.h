#pragma once

// The drop shadow: the blurred alpha of a control and its children, in the shadow colour, drawn under
// the control and displaced by Distance along Direction (degrees, 0 right, 90 down).

#include "platform/effect.h"
#include "platform/types.h"

class TShadowEffect : public TEffect {
 public:
  explicit TShadowEffect(TComponent* owner = nullptr);

  QString ClassName() const override { return QStringLiteral("TShadowEffect"); }

  float Distance() const { return FDistance; }
  void SetDistance(float v);
  float Direction() const { return FDirection; }
  void SetDirection(float v);
  // The blur: a softness of 1 is a Gaussian of kSigmaPerSoftness local units of standard deviation.
  float Softness() const { return FSoftness; }
  void SetSoftness(float v);
  float Opacity() const { return FOpacity; }
  void SetOpacity(float v);
  TAlphaColor ShadowColor() const { return FShadowColor; }
  void SetShadowColor(TAlphaColor c);

  static constexpr float kSigmaPerSoftness = 10.0f;
  // Standard deviation of the blur in local units.
  float BlurSigma() const;
  // How far the blur reaches beyond the content, in local units.
  float BlurExtent() const;

  // The content rectangle grown by the blur's reach and moved by the offset.
  TRectF GetRect(const TRectF& controlRect) const override;
  // Distance along Direction.
  TPointF GetOffset() const override;
  bool DrawsBehind() const override { return true; }
  // Replaces the rendered content by its blurred alpha in the shadow colour at the shadow opacity;
  // data is the render scale (pixels per local unit).
  void ProcessEffect(TCanvas* canvas, TBitmap& bitmap, float data) override;

 private:
  // Repaints the old and the new area around a change of geometry.
  template <typename T>
  void SetGeometry(T& field, T value);

  float FDistance = 3;
  float FDirection = 45;
  float FSoftness = 0.3f;
  float FOpacity = 0.6f;
  TAlphaColor FShadowColor = TAlphaColors::Black;
};
