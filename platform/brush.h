#pragma once

// Fill brushes (none, solid, gradient, bitmap) and stroke brushes (a brush plus thickness, dash, cap and
// join). Every setter that changes something calls OnChanged.

#include "platform/bitmap.h"
#include "platform/geometry.h"
#include "platform/types.h"

#include <functional>
#include <memory>
#include <vector>

class QBrush;
class QPen;

enum class TBrushKind : uint8_t { None, Solid, Gradient, Bitmap, Resource };
enum class TGradientStyle : uint8_t { Linear, Radial };
// Tile repeats the picture at its own size, TileOriginal draws it once at its own size, TileStretch
// stretches it over the filled area.
enum class TWrapMode : uint8_t { Tile, TileOriginal, TileStretch };

struct TGradientPoint {
  TAlphaColor Color = TAlphaColors::Black;
  float Offset = 0;  // 0..1 along the gradient
  bool operator==(const TGradientPoint& o) const { return Color == o.Color && Offset == o.Offset; }
};

class TGradient {
 public:
  TGradient();

  const std::vector<TGradientPoint>& Points() const { return FPoints; }
  void SetPoints(std::vector<TGradientPoint> points);
  void AddPoint(TAlphaColor color, float offset);
  // Colour of the first and of the last point (a two-point gradient is created when missing).
  TAlphaColor Color() const;
  void SetColor(TAlphaColor c);
  TAlphaColor Color1() const;
  void SetColor1(TAlphaColor c);

  TGradientStyle Style() const { return FStyle; }
  void SetStyle(TGradientStyle s);
  // Start and stop of a linear gradient, relative to the filled rectangle (0..1 on both axes).
  TPointF StartPosition() const { return FStartPosition; }
  void SetStartPosition(const TPointF& p);
  TPointF StopPosition() const { return FStopPosition; }
  void SetStopPosition(const TPointF& p);

  // The colour at an offset, interpolated between the neighbouring points (unpremultiplied ARGB).
  TAlphaColor InterpolateColor(float offset) const;

  void Assign(const TGradient& source);
  bool Equals(const TGradient& o) const;
  // A Qt gradient filling rect in its coordinates.
  QBrush ToQtBrush(const TRectF& rect) const;

  std::function<void()> OnChanged;

 private:
  void Changed();
  std::vector<TGradientPoint> FPoints;
  TGradientStyle FStyle = TGradientStyle::Linear;
  TPointF FStartPosition{0, 0};
  TPointF FStopPosition{0, 1};
};

class TBrushBitmap {
 public:
  TBrushBitmap();
  TBitmap& Bitmap() { return *FBitmap; }
  const TBitmap& Bitmap() const { return *FBitmap; }
  void SetBitmap(const TBitmap& b);
  TWrapMode WrapMode() const { return FWrapMode; }
  void SetWrapMode(TWrapMode m);
  void Assign(const TBrushBitmap& source);

  std::function<void()> OnChanged;

 private:
  std::unique_ptr<TBitmap> FBitmap;
  TWrapMode FWrapMode = TWrapMode::Tile;
};

class TBrush {
 public:
  TBrush(TBrushKind kind = TBrushKind::Solid, TAlphaColor color = TAlphaColors::Black);
  virtual ~TBrush() = default;
  TBrush(const TBrush&) = delete;
  TBrush& operator=(const TBrush&) = delete;

  TBrushKind Kind() const { return FKind; }
  void SetKind(TBrushKind k);
  TAlphaColor Color() const { return FColor; }
  void SetColor(TAlphaColor c);
  // The gradient and the picture are made when first asked for: most brushes of a drawing are solid or
  // none and never need them.
  TGradient& Gradient() { return OwnGradient(); }
  const TGradient& Gradient() const { return OwnGradient(); }
  TBrushBitmap& Bitmap() { return OwnBitmap(); }
  const TBrushBitmap& Bitmap() const { return OwnBitmap(); }
  // Gradient().SetStartPosition(start) then SetStopPosition(stop), with the same notifications, but a
  // brush without a gradient keeps the two points for the gradient it makes later.
  void SetGradientLine(const TPointF& start, const TPointF& stop);

  // Copies kind, colour, gradient and bitmap.
  virtual void Assign(const TBrush& source);
  // Nothing is painted with this brush (kind none, or a bitmap brush without a picture).
  bool IsNone() const;
  // The Qt brush that fills rect; opacity is applied by the painter.
  QBrush ToQtBrush(const TRectF& rect) const;

  std::function<void()> OnChanged;

 protected:
  void Changed();

 private:
  TBrushKind FKind;
  TAlphaColor FColor;
  mutable std::unique_ptr<TGradient> FGradient;
  mutable std::unique_ptr<TBrushBitmap> FBitmap;
  // The start and stop the gradient is made with (while there is none).
  TPointF FGradientStart{0, 0};
  TPointF FGradientStop{0, 1};
  TGradient& OwnGradient() const;
  TBrushBitmap& OwnBitmap() const;
};

enum class TStrokeCap : uint8_t { Flat, Round };
enum class TStrokeJoin : uint8_t { Miter, Round, Bevel };
enum class TStrokeDash : uint8_t { Solid, Dash, Dot, DashDot, DashDotDot, Custom };

// The one dash geometry every output draws: dash and gap lengths alternating, in units of the stroke
// thickness (empty for Solid and Custom). The dashes are drawn with the stroke's own cap.
std::vector<float> StrokeDashPattern(TStrokeDash ADash);

class TStrokeBrush : public TBrush {
 public:
  TStrokeBrush(TBrushKind kind = TBrushKind::Solid, TAlphaColor color = TAlphaColors::Black);

  float Thickness() const { return FThickness; }
  void SetThickness(float t);
  TStrokeCap Cap() const { return FCap; }
  void SetCap(TStrokeCap c);
  TStrokeJoin Join() const { return FJoin; }
  void SetJoin(TStrokeJoin j);
  TStrokeDash Dash() const { return FDash; }
  // A predefined dash; Custom keeps the current custom pattern.
  void SetDash(TStrokeDash d);
  // Dash and gap lengths alternating, in units of the thickness; the dash becomes Custom.
  void SetCustomDash(const std::vector<float>& dash, float offset);
  const std::vector<float>& CustomDash() const { return FCustomDash; }
  float DashOffset() const { return FDashOffset; }
  // The pattern the stroke is drawn with (empty for solid), in units of the thickness.
  std::vector<float> DashArray() const;

  // Copies the brush and, from a stroke brush, thickness, cap, join and dash.
  void Assign(const TBrush& source) override;
  // Nothing is drawn: no brush, no thickness, or a dash pattern without a visible dash.
  bool IsNoneStroke() const;
  // The Qt pen that draws with this stroke over rect (for gradients and bitmaps).
  QPen ToQtPen(const TRectF& rect) const;

 private:
  float FThickness = 1;
  TStrokeCap FCap = TStrokeCap::Flat;
  TStrokeJoin FJoin = TStrokeJoin::Miter;
  TStrokeDash FDash = TStrokeDash::Solid;
  std::vector<float> FCustomDash;
  float FDashOffset = 0;
};
