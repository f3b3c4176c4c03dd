/*
 * Computes where a drop shadow falls and turns a rendered bitmap into that shadow. Softness gives
 * the blur's deviation and reach, distance and direction give the offset, and GetRect joins both
 * into the area covered. ProcessEffect then overwrites the bitmap with its own blurred alpha,
 * tinted.
 */
#include "platform/shadow_effect.h"

#include "platform/bitmap.h"
#include "platform/filters.h"
#include "platform/numeric.h"

#include <algorithm>
#include <cmath>
#include <vector>

TShadowEffect::TShadowEffect(TComponent* owner) : TEffect(owner) {}

template <typename T>
void TShadowEffect::SetGeometry(T& field, T value) {
  if (field == value) return;
  UpdateParentEffects();
  field = value;
  UpdateParentEffects();
}

void TShadowEffect::SetDistance(float v) { SetGeometry(FDistance, v); }
void TShadowEffect::SetDirection(float v) { SetGeometry(FDirection, v); }
void TShadowEffect::SetSoftness(float v) { SetGeometry(FSoftness, v); }

void TShadowEffect::SetOpacity(float v) {
  if (v == FOpacity) return;
  // Opacity and colour do not enter GetRect, so the covered area stays the same and one
  // notification is enough.
  FOpacity = v;
  EffectChanged();
}

void TShadowEffect::SetShadowColor(TAlphaColor c) {
  if (c == FShadowColor) return;
  FShadowColor = c;
  EffectChanged();
}

float TShadowEffect::BlurSigma() const {
  return std::isfinite(FSoftness) ? std::clamp(FSoftness, 0.f, 10.f) * kSigmaPerSoftness : 0.f;
}

// Three deviations hold nearly all of a Gaussian: softness 0.5 gives a sigma of 5 and a reach of
// 15.
float TShadowEffect::BlurExtent() const { return std::ceil(BlurSigma() * 3); }

TPointF TShadowEffect::GetOffset() const {
  if (!std::isfinite(FDistance) || !std::isfinite(FDirection)) return TPointF();
  const double a = DegToRad(FDirection);
  return TPointF(float(FDistance * std::cos(a)), float(FDistance * std::sin(a)));
}

TRectF TShadowEffect::GetRect(const TRectF& controlRect) const {
  const float e = BlurExtent();
  const TPointF o = GetOffset();
  return controlRect.Inflated(e, e).Offsetted(o.X, o.Y);
}

void TShadowEffect::ProcessEffect(TCanvas* /*canvas*/, TBitmap& bitmap, float data) {
  if (bitmap.IsEmpty()) return;
  QImage& img = bitmap.Image();
  const int w = img.width(), h = img.height();
  // The alpha is copied out first because the blur works on a plane of single bytes and the pixels
  // are overwritten at the end.
  std::vector<uint8_t> alpha(size_t(w) * h);
  for (int y = 0; y < h; ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
    for (int x = 0; x < w; ++x) alpha[size_t(y) * w + x] = uint8_t(qAlpha(line[x]));
  }
  // Sigma is in local units, the bitmap in pixels: sigma 3 at scale 2 blurs by 6 pixels. An
  // unusable scale counts as 1.
  const float scale = data > 0 && std::isfinite(data) ? data : 1.f;
  Filters::GaussianBlurPlane(alpha.data(), w, h, w, BlurSigma() * scale);
  // Shadow colour premultiplied by each pixel's coverage times the colour's alpha and the opacity.
  const float k = std::clamp(FOpacity, 0.f, 1.f) * AlphaOf(FShadowColor) / 255.f;
  const int r = RedOf(FShadowColor), g = GreenOf(FShadowColor), b = BlueOf(FShadowColor);
  // One entry per alpha value saves rounding for each pixel. With k = 0.5 and red 200, alpha 255
  // gives red 100 and alpha 128.
  uint32_t lut[256];
  for (int a = 0; a < 256; ++a) {
    const float cover = a * k / 255.f;
    const int A = int(std::lround(cover * 255));
    lut[a] = qRgba(int(std::lround(r * cover)), int(std::lround(g * cover)), int(std::lround(b * cover)), A);
  }
  for (int y = 0; y < h; ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    const uint8_t* a = alpha.data() + size_t(y) * w;
    for (int x = 0; x < w; ++x) line[x] = lut[a[x]];
  }
}
