#pragma once

// Image filters, our own CPU code on premultiplied ARGB32 pixels. Each free function works on a region
// of a QImage in place (an empty region means the whole image); the effect classes hold the settings
// the drawing model sets and apply them to a bitmap with ProcessEffect.

#include "platform/effect.h"
#include "platform/geometry.h"
#include "platform/types.h"

#include <QImage>
#include <QRect>

class TBitmap;
class TCanvas;

namespace Filters {

// Gaussian blur with the standard deviation in pixels; edges repeat the border pixels.
void GaussianBlur(QImage& image, float sigma, const QRect& region = QRect());
// The same on one 8-bit plane (an alpha mask), width x height, stride bytes per row.
void GaussianBlurPlane(uint8_t* plane, int width, int height, int stride, float sigma);
// Square blocks, blockCount of them across the region's width, each the average of its pixels.
void Pixelate(QImage& image, float blockCount, const QRect& region = QRect());
// Inside the ellipse of radius `radius` (relative to the region's width; aspectRatio = width / height
// keeps it round in pixels) the picture is magnified about center (pixels, relative to the region).
void Magnify(QImage& image, const TPointF& center, float radius, float magnification, float aspectRatio,
             const QRect& region = QRect());
// rgb' = (rgb - 0.5) * contrast + 0.5 + brightness, on unpremultiplied channels.
void Contrast(QImage& image, float brightness, float contrast, const QRect& region = QRect());
// Bloom over a base picture: the base is desaturated by baseSaturation (0 grey, 1 unchanged) and scaled
// by baseIntensity; the bloom is the part brighter than threshold, treated alike and added on top.
void Bloom(QImage& image, float bloomIntensity, float baseIntensity, float bloomSaturation, float baseSaturation,
           float threshold = 0.25f, const QRect& region = QRect());
// 0 grey, 1 unchanged, above 1 more saturated.
void Saturation(QImage& image, float saturation, const QRect& region = QRect());
void Invert(QImage& image, const QRect& region = QRect());
// Laplacian sharpening: rgb' = rgb + amount * (4 rgb - neighbours).
void Sharpen(QImage& image, float amount, const QRect& region = QRect());
// Blend towards the sepia tone: 0 unchanged, 1 full sepia.
void Sepia(QImage& image, float amount, const QRect& region = QRect());
// Grey drawing on paper: dark where the picture has edges, the stroke width growing with brushSize.
void PaperSketch(QImage& image, float brushSize, const QRect& region = QRect());
// Pencil lines along the edges over light hatching of the dark areas.
void PencilStroke(QImage& image, float brushSize, const QRect& region = QRect());
// Cartoon: each channel posterized to `levels` levels (at least 2), with dark outlines at strong edges.
void Toon(QImage& image, float levels, const QRect& region = QRect());
// The picture mapped onto the quadrilateral (pixel corners); outside it the result is transparent.
void PerspectiveTransform(QImage& image, const TPointF& topLeft, const TPointF& topRight,
                          const TPointF& bottomRight, const TPointF& bottomLeft);

}  // namespace Filters

// A filter with its settings, applied to a whole bitmap in place. As a child of a control it replaces
// the control's painting by the filtered picture; the drawing model mostly owns them and calls
// ProcessEffect on pictures of its own.
class TFilterEffect : public TEffect {
 public:
  explicit TFilterEffect(TComponent* owner = nullptr) : TEffect(owner) {}
  QString ClassName() const override { return QStringLiteral("TFilterEffect"); }
  // canvas is the caller's painting canvas (unused by the CPU filters); data is the caller's value.
  void ProcessEffect(TCanvas* canvas, TBitmap& bitmap, float data) override;

 protected:
  virtual void Apply(QImage& image) = 0;
};

class TGaussianBlurEffect : public TFilterEffect {
 public:
  using TFilterEffect::TFilterEffect;
  QString ClassName() const override { return QStringLiteral("TGaussianBlurEffect"); }
  // One unit of blur amount is kBlurSigmaPerAmount pixels of standard deviation.
  static constexpr float kBlurSigmaPerAmount = 3.0f;
  float BlurAmount() const { return FBlurAmount; }
  void SetBlurAmount(float v) { FBlurAmount = v; }

 protected:
  void Apply(QImage& image) override;

 private:
  float FBlurAmount = 1;
};

class TPixelateEffect : public TFilterEffect {
 public:
  using TFilterEffect::TFilterEffect;
  QString ClassName() const override { return QStringLiteral("TPixelateEffect"); }
  float BlockCount() const { return FBlockCount; }
  void SetBlockCount(float v) { FBlockCount = v; }

 protected:
  void Apply(QImage& image) override;

 private:
  float FBlockCount = 25;
};

class TMagnifyEffect : public TFilterEffect {
 public:
  using TFilterEffect::TFilterEffect;
  QString ClassName() const override { return QStringLiteral("TMagnifyEffect"); }
  float Magnification() const { return FMagnification; }
  void SetMagnification(float v) { FMagnification = v; }
  float AspectRatio() const { return FAspectRatio; }
  void SetAspectRatio(float v) { FAspectRatio = v; }
  // In pixels of the processed bitmap.
  TPointF Center() const { return FCenter; }
  void SetCenter(const TPointF& p) { FCenter = p; }
  // Relative to the bitmap's width.
  float Radius() const { return FRadius; }
  void SetRadius(float v) { FRadius = v; }

 protected:
  void Apply(QImage& image) override;

 private:
  float FMagnification = 2;
  float FAspectRatio = 1;
  TPointF FCenter{150, 150};
  float FRadius = 0.25f;
};

class TContrastEffect : public TFilterEffect {
 public:
  using TFilterEffect::TFilterEffect;
  QString ClassName() const override { return QStringLiteral("TContrastEffect"); }
  float Brightness() const { return FBrightness; }
  void SetBrightness(float v) { FBrightness = v; }
  float Contrast() const { return FContrast; }
  void SetContrast(float v) { FContrast = v; }

 protected:
  void Apply(QImage& image) override;

 private:
  float FBrightness = 0;
  float FContrast = 1;
};

class TBloomEffect : public TFilterEffect {
 public:
  using TFilterEffect::TFilterEffect;
  QString ClassName() const override { return QStringLiteral("TBloomEffect"); }
  float BloomIntensity() const { return FBloomIntensity; }
  void SetBloomIntensity(float v) { FBloomIntensity = v; }
  float BaseIntensity() const { return FBaseIntensity; }
  void SetBaseIntensity(float v) { FBaseIntensity = v; }
  float BloomSaturation() const { return FBloomSaturation; }
  void SetBloomSaturation(float v) { FBloomSaturation = v; }
  float BaseSaturation() const { return FBaseSaturation; }
  void SetBaseSaturation(float v) { FBaseSaturation = v; }

 protected:
  void Apply(QImage& image) override;

 private:
  float FBloomIntensity = 1;
  float FBaseIntensity = 1;
  float FBloomSaturation = 1;
  float FBaseSaturation = 1;
};

class TInvertEffect : public TFilterEffect {
 public:
  using TFilterEffect::TFilterEffect;
  QString ClassName() const override { return QStringLiteral("TInvertEffect"); }

 protected:
  void Apply(QImage& image) override;
};

class TSharpenEffect : public TFilterEffect {
 public:
  using TFilterEffect::TFilterEffect;
  QString ClassName() const override { return QStringLiteral("TSharpenEffect"); }
  float Amount() const { return FAmount; }
  void SetAmount(float v) { FAmount = v; }

 protected:
  void Apply(QImage& image) override;

 private:
  float FAmount = 1;
};

class TSepiaEffect : public TFilterEffect {
 public:
  using TFilterEffect::TFilterEffect;
  QString ClassName() const override { return QStringLiteral("TSepiaEffect"); }
  float Amount() const { return FAmount; }
  void SetAmount(float v) { FAmount = v; }

 protected:
  void Apply(QImage& image) override;

 private:
  float FAmount = 0.5f;
};

class TPaperSketchEffect : public TFilterEffect {
 public:
  using TFilterEffect::TFilterEffect;
  QString ClassName() const override { return QStringLiteral("TPaperSketchEffect"); }
  float brushSize() const { return FBrushSize; }
  void SetbrushSize(float v) { FBrushSize = v; }

 protected:
  void Apply(QImage& image) override;

 private:
  float FBrushSize = 3;
};

class TPencilStrokeEffect : public TFilterEffect {
 public:
  using TFilterEffect::TFilterEffect;
  QString ClassName() const override { return QStringLiteral("TPencilStrokeEffect"); }
  float brushSize() const { return FBrushSize; }
  void SetbrushSize(float v) { FBrushSize = v; }

 protected:
  void Apply(QImage& image) override;

 private:
  float FBrushSize = 3;
};

class TToonEffect : public TFilterEffect {
 public:
  using TFilterEffect::TFilterEffect;
  QString ClassName() const override { return QStringLiteral("TToonEffect"); }
  float Levels() const { return FLevels; }
  void SetLevels(float v) { FLevels = v; }

 protected:
  void Apply(QImage& image) override;

 private:
  float FLevels = 5;
};

class TPerspectiveTransformEffect : public TFilterEffect {
 public:
  using TFilterEffect::TFilterEffect;
  QString ClassName() const override { return QStringLiteral("TPerspectiveTransformEffect"); }
  TPointF TopLeft() const { return FTopLeft; }
  void SetTopLeft(const TPointF& p) { FTopLeft = p; }
  TPointF TopRight() const { return FTopRight; }
  void SetTopRight(const TPointF& p) { FTopRight = p; }
  TPointF BottomRight() const { return FBottomRight; }
  void SetBottomRight(const TPointF& p) { FBottomRight = p; }
  TPointF BottomLeft() const { return FBottomLeft; }
  void SetBottomLeft(const TPointF& p) { FBottomLeft = p; }

 protected:
  void Apply(QImage& image) override;

 private:
  TPointF FTopLeft{0, 0}, FTopRight{150, 0}, FBottomRight{150, 150}, FBottomLeft{0, 150};
};
