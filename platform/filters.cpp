#include "platform/filters.h"

#include "platform/bitmap.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

inline QRgb* Row(QImage& img, int y) { return reinterpret_cast<QRgb*>(img.scanLine(y)); }
inline const QRgb* Row(const QImage& img, int y) { return reinterpret_cast<const QRgb*>(img.constScanLine(y)); }
inline int Clamp255(float v) { return v <= 0 ? 0 : (v >= 255 ? 255 : int(v + 0.5f)); }
inline float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// Runs f on the region of the image (the whole image when the region is empty or covers it).
template <typename F>
void OnRegion(QImage& image, const QRect& region, F f) {
  if (image.isNull()) return;
  if (image.format() != QImage::Format_ARGB32_Premultiplied)
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const QRect r = region.isNull() ? image.rect() : region.intersected(image.rect());
  if (r.isEmpty()) return;
  if (r == image.rect()) {
    f(image);
    return;
  }
  QImage part = image.copy(r);
  f(part);
  for (int y = 0; y < r.height(); ++y) std::copy_n(Row(std::as_const(part), y), r.width(), Row(image, r.top() + y) + r.left());
}

// Unpremultiplied channels 0..1 of a pixel and back.
struct Rgba {
  float r, g, b, a;
};
inline Rgba Unpremul(QRgb p) {
  const int a = qAlpha(p);
  if (a == 0) return {0, 0, 0, 0};
  const float k = 1.0f / a;
  return {qRed(p) * k, qGreen(p) * k, qBlue(p) * k, a / 255.0f};
}
inline QRgb Premul(const Rgba& c) {
  const float a = Clamp01(c.a);
  const int ai = Clamp255(a * 255);
  return qRgba(std::min(ai, Clamp255(Clamp01(c.r) * a * 255)), std::min(ai, Clamp255(Clamp01(c.g) * a * 255)),
               std::min(ai, Clamp255(Clamp01(c.b) * a * 255)), ai);
}

template <typename F>
void ForEachColour(QImage& img, F f) {
  for (int y = 0; y < img.height(); ++y) {
    QRgb* line = Row(img, y);
    for (int x = 0; x < img.width(); ++x) {
      if (qAlpha(line[x]) == 0) continue;
      Rgba c = Unpremul(line[x]);
      f(c);
      line[x] = Premul(c);
    }
  }
}

// ---- blur core: C interleaved float channels ------------------------------------------------------

template <int C>
void BoxH(const float* in, float* out, int w, int h, int r) {
  const float inv = 1.0f / float(2 * r + 1);
  for (int y = 0; y < h; ++y) {
    const float* src = in + size_t(y) * w * C;
    float* dst = out + size_t(y) * w * C;
    float acc[C] = {};
    for (int i = -r; i <= r; ++i) {
      const float* p = src + std::clamp(i, 0, w - 1) * C;
      for (int c = 0; c < C; ++c) acc[c] += p[c];
    }
    for (int x = 0; x < w; ++x) {
      for (int c = 0; c < C; ++c) dst[x * C + c] = acc[c] * inv;
      const float* add = src + std::min(x + r + 1, w - 1) * C;
      const float* sub = src + std::max(x - r, 0) * C;
      for (int c = 0; c < C; ++c) acc[c] += add[c] - sub[c];
    }
  }
}

template <int C>
void BoxV(const float* in, float* out, int w, int h, int r) {
  const float inv = 1.0f / float(2 * r + 1);
  const size_t rowLen = size_t(w) * C;
  std::vector<float> acc(rowLen, 0.f);
  for (int i = -r; i <= r; ++i) {
    const float* p = in + size_t(std::clamp(i, 0, h - 1)) * rowLen;
    for (size_t k = 0; k < rowLen; ++k) acc[k] += p[k];
  }
  for (int y = 0; y < h; ++y) {
    float* dst = out + size_t(y) * rowLen;
    const float* add = in + size_t(std::min(y + r + 1, h - 1)) * rowLen;
    const float* sub = in + size_t(std::max(y - r, 0)) * rowLen;
    for (size_t k = 0; k < rowLen; ++k) {
      dst[k] = acc[k] * inv;
      acc[k] += add[k] - sub[k];
    }
  }
}

template <int C>
void KernelH(const float* in, float* out, int w, int h, const std::vector<float>& k) {
  const int r = int(k.size()) / 2;
  // Each row padded with repeats of its edge pixels, so the inner loop needs no bounds.
  std::vector<float> row(size_t(w + 2 * r) * C);
  for (int y = 0; y < h; ++y) {
    const float* src = in + size_t(y) * w * C;
    for (int x = -r; x < w + r; ++x)
      for (int c = 0; c < C; ++c) row[size_t(x + r) * C + c] = src[std::clamp(x, 0, w - 1) * C + c];
    float* dst = out + size_t(y) * w * C;
    for (int x = 0; x < w; ++x) {
      float acc[C] = {};
      const float* p = row.data() + size_t(x) * C;
      for (int i = 0; i <= 2 * r; ++i) {
        const float wgt = k[size_t(i)];
        for (int c = 0; c < C; ++c) acc[c] += p[i * C + c] * wgt;
      }
      for (int c = 0; c < C; ++c) dst[x * C + c] = acc[c];
    }
  }
}

template <int C>
void KernelV(const float* in, float* out, int w, int h, const std::vector<float>& k) {
  const int r = int(k.size()) / 2;
  const size_t rowLen = size_t(w) * C;
  std::vector<const float*> rows(k.size());
  for (int y = 0; y < h; ++y) {
    for (int i = -r; i <= r; ++i) rows[size_t(i + r)] = in + size_t(std::clamp(y + i, 0, h - 1)) * rowLen;
    float* dst = out + size_t(y) * rowLen;
    size_t q = 0;
    // Blocks of four with a fixed inner width, which the compiler turns into vector operations.
    for (; q + 4 <= rowLen; q += 4) {
      float acc[4] = {};
      for (size_t i = 0; i < rows.size(); ++i) {
        const float* src = rows[i] + q;
        const float wgt = k[i];
        for (int j = 0; j < 4; ++j) acc[j] += src[j] * wgt;
      }
      for (int j = 0; j < 4; ++j) dst[q + j] = acc[j];
    }
    for (; q < rowLen; ++q) {
      float acc = 0;
      for (size_t i = 0; i < rows.size(); ++i) acc += rows[i][q] * k[i];
      dst[q] = acc;
    }
  }
}

// Radii of three box blurs whose sum approximates a Gaussian of the given sigma.
void BoxRadii(float sigma, int radii[3]) {
  const int n = 3;
  const double wIdeal = std::sqrt(12.0 * sigma * sigma / n + 1);
  int wl = int(std::floor(wIdeal));
  if (wl % 2 == 0) --wl;
  const int wu = wl + 2;
  const double mIdeal = (12.0 * sigma * sigma - n * wl * wl - 4.0 * n * wl - 3.0 * n) / (-4.0 * wl - 4);
  const int m = int(std::lround(mIdeal));
  for (int i = 0; i < n; ++i) radii[i] = ((i < m ? wl : wu) - 1) / 2;
}

// Reusable float buffers: fresh pages for every large picture cost more than the blur itself.
class Scratch {
 public:
  float* Get(size_t n) {
    if (n > FSize) {
      FData.reset(new float[n]);  // left uninitialised: every user writes before it reads
      FSize = n;
    }
    return FData.get();
  }
  // Large buffers are not kept between calls.
  void Trim() {
    if (FSize * sizeof(float) > (size_t(128) << 20)) {
      FData.reset();
      FSize = 0;
    }
  }

 private:
  std::unique_ptr<float[]> FData;
  size_t FSize = 0;
};

thread_local Scratch tlsBuffer, tlsTemp;

template <int C>
void BlurFloat(float* buf, int w, int h, float sigma) {
  float* tmp = tlsTemp.Get(size_t(w) * h * C);
  if (sigma < 2.0f) {
    const int r = std::max(1, int(std::ceil(sigma * 3)));
    std::vector<float> k(size_t(2 * r + 1));
    float sum = 0;
    for (int i = -r; i <= r; ++i) sum += k[size_t(i + r)] = std::exp(-float(i * i) / (2 * sigma * sigma));
    for (float& v : k) v /= sum;
    KernelH<C>(buf, tmp, w, h, k);
    KernelV<C>(tmp, buf, w, h, k);
  } else {
    int radii[3];
    BoxRadii(sigma, radii);
    for (int r : radii) {
      BoxH<C>(buf, tmp, w, h, r);
      BoxV<C>(tmp, buf, w, h, r);
    }
  }
  tlsTemp.Trim();
}

// Grey level 0..255 of every pixel (unpremultiplied luminance).
std::vector<float> GreyPlane(const QImage& img) {
  std::vector<float> g(size_t(img.width()) * img.height());
  for (int y = 0; y < img.height(); ++y) {
    const QRgb* line = Row(img, y);
    for (int x = 0; x < img.width(); ++x) {
      const Rgba c = Unpremul(line[x]);
      g[size_t(y) * img.width() + x] = (0.3f * c.r + 0.59f * c.g + 0.11f * c.b) * 255;
    }
  }
  return g;
}

// Sobel gradient magnitude of a plane, sampling `step` pixels apart.
std::vector<float> EdgePlane(const std::vector<float>& g, int w, int h, int step) {
  std::vector<float> e(g.size());
  auto at = [&](int x, int y) { return g[size_t(std::clamp(y, 0, h - 1)) * w + std::clamp(x, 0, w - 1)]; };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int s = step;
      const float gx = (at(x + s, y - s) + 2 * at(x + s, y) + at(x + s, y + s)) -
                       (at(x - s, y - s) + 2 * at(x - s, y) + at(x - s, y + s));
      const float gy = (at(x - s, y + s) + 2 * at(x, y + s) + at(x + s, y + s)) -
                       (at(x - s, y - s) + 2 * at(x, y - s) + at(x + s, y - s));
      e[size_t(y) * w + x] = std::sqrt(gx * gx + gy * gy) / 4;
    }
  return e;
}

// Premultiplied bilinear sample at (fx, fy) in pixel-centre coordinates; outside gives the edge pixel.
QRgb Sample(const QImage& img, float fx, float fy) {
  const int w = img.width(), h = img.height();
  fx = std::clamp(fx, 0.f, float(w - 1));
  fy = std::clamp(fy, 0.f, float(h - 1));
  const int x0 = int(fx), y0 = int(fy);
  const int x1 = std::min(x0 + 1, w - 1), y1 = std::min(y0 + 1, h - 1);
  const float tx = fx - x0, ty = fy - y0;
  const QRgb p00 = Row(img, y0)[x0], p10 = Row(img, y0)[x1], p01 = Row(img, y1)[x0], p11 = Row(img, y1)[x1];
  auto mix = [&](int shift) {
    auto ch = [shift](QRgb p) { return float((p >> shift) & 0xFF); };
    const float top = ch(p00) + (ch(p10) - ch(p00)) * tx;
    const float bot = ch(p01) + (ch(p11) - ch(p01)) * tx;
    return uint32_t(Clamp255(top + (bot - top) * ty));
  };
  return (mix(24) << 24) | (mix(16) << 16) | (mix(8) << 8) | mix(0);
}

}  // namespace

namespace Filters {

void GaussianBlur(QImage& image, float sigma, const QRect& region) {
  if (!(sigma > 0) || !std::isfinite(sigma)) return;
  OnRegion(image, region, [sigma](QImage& img) {
    const int w = img.width(), h = img.height();
    float* buf = tlsBuffer.Get(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y) {
      const QRgb* line = Row(std::as_const(img), y);
      float* out = buf + size_t(y) * w * 4;
      for (int x = 0; x < w; ++x) {
        out[4 * x] = float(qAlpha(line[x]));
        out[4 * x + 1] = float(qRed(line[x]));
        out[4 * x + 2] = float(qGreen(line[x]));
        out[4 * x + 3] = float(qBlue(line[x]));
      }
    }
    BlurFloat<4>(buf, w, h, sigma);
    for (int y = 0; y < h; ++y) {
      QRgb* line = Row(img, y);
      const float* in = buf + size_t(y) * w * 4;
      for (int x = 0; x < w; ++x) {
        const int a = Clamp255(in[4 * x]);
        line[x] = qRgba(std::min(a, Clamp255(in[4 * x + 1])), std::min(a, Clamp255(in[4 * x + 2])),
                        std::min(a, Clamp255(in[4 * x + 3])), a);
      }
    }
    tlsBuffer.Trim();
  });
}

void GaussianBlurPlane(uint8_t* plane, int width, int height, int stride, float sigma) {
  if (!(sigma > 0) || !std::isfinite(sigma) || width <= 0 || height <= 0) return;
  float* buf = tlsBuffer.Get(size_t(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) buf[size_t(y) * width + x] = plane[size_t(y) * stride + x];
  BlurFloat<1>(buf, width, height, sigma);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) plane[size_t(y) * stride + x] = uint8_t(Clamp255(buf[size_t(y) * width + x]));
  tlsBuffer.Trim();
}

void Pixelate(QImage& image, float blockCount, const QRect& region) {
  if (!(blockCount > 0) || !std::isfinite(blockCount)) return;
  OnRegion(image, region, [blockCount](QImage& img) {
    const int w = img.width(), h = img.height();
    const double size = std::max(1.0, double(w) / blockCount);
    const int nx = int(std::ceil(w / size)), ny = int(std::ceil(h / size));
    std::vector<double> sums(size_t(nx) * ny * 4, 0.0);
    std::vector<int> counts(size_t(nx) * ny, 0);
    std::vector<int> bx(static_cast<size_t>(w));
    for (int x = 0; x < w; ++x) bx[size_t(x)] = std::min(nx - 1, int(x / size));
    for (int y = 0; y < h; ++y) {
      const int by = std::min(ny - 1, int(y / size));
      const QRgb* line = Row(std::as_const(img), y);
      for (int x = 0; x < w; ++x) {
        const size_t b = size_t(by) * nx + bx[size_t(x)];
        sums[4 * b] += qAlpha(line[x]);
        sums[4 * b + 1] += qRed(line[x]);
        sums[4 * b + 2] += qGreen(line[x]);
        sums[4 * b + 3] += qBlue(line[x]);
        ++counts[b];
      }
    }
    std::vector<QRgb> colours(counts.size());
    for (size_t b = 0; b < counts.size(); ++b) {
      if (!counts[b]) continue;
      const double n = counts[b];
      const int a = Clamp255(float(sums[4 * b] / n));
      colours[b] = qRgba(std::min(a, Clamp255(float(sums[4 * b + 1] / n))),
                         std::min(a, Clamp255(float(sums[4 * b + 2] / n))),
                         std::min(a, Clamp255(float(sums[4 * b + 3] / n))), a);
    }
    for (int y = 0; y < h; ++y) {
      const int by = std::min(ny - 1, int(y / size));
      QRgb* line = Row(img, y);
      for (int x = 0; x < w; ++x) line[x] = colours[size_t(by) * nx + bx[size_t(x)]];
    }
  });
}

void Magnify(QImage& image, const TPointF& center, float radius, float magnification, float aspectRatio,
             const QRect& region) {
  if (!(magnification > 0) || !std::isfinite(magnification) || !(aspectRatio > 0) || !std::isfinite(aspectRatio))
    return;
  OnRegion(image, region, [&](QImage& img) {
    const QImage src = img.copy();
    const int w = img.width(), h = img.height();
    for (int y = 0; y < h; ++y) {
      QRgb* line = Row(img, y);
      for (int x = 0; x < w; ++x) {
        const float dx = (x + 0.5f - center.X) / w, dy = (y + 0.5f - center.Y) / h;
        const float dist = std::sqrt(dx * dx + (dy / aspectRatio) * (dy / aspectRatio));
        if (dist >= radius) continue;
        const float sx = center.X + (x + 0.5f - center.X) / magnification - 0.5f;
        const float sy = center.Y + (y + 0.5f - center.Y) / magnification - 0.5f;
        line[x] = Sample(src, sx, sy);
      }
    }
  });
}

void Contrast(QImage& image, float brightness, float contrast, const QRect& region) {
  const float k = std::max(contrast, 0.f);
  OnRegion(image, region, [&](QImage& img) {
    ForEachColour(img, [&](Rgba& c) {
      c.r = (c.r - 0.5f) * k + 0.5f + brightness;
      c.g = (c.g - 0.5f) * k + 0.5f + brightness;
      c.b = (c.b - 0.5f) * k + 0.5f + brightness;
    });
  });
}

void Bloom(QImage& image, float bloomIntensity, float baseIntensity, float bloomSaturation, float baseSaturation,
           float threshold, const QRect& region) {
  OnRegion(image, region, [&](QImage& img) {
    auto saturate = [](float& r, float& g, float& b, float s) {
      const float grey = 0.3f * r + 0.59f * g + 0.11f * b;
      r = grey + (r - grey) * s;
      g = grey + (g - grey) * s;
      b = grey + (b - grey) * s;
    };
    const float t = std::min(threshold, 0.999f);
    ForEachColour(img, [&](Rgba& c) {
      float br = Clamp01((c.r - t) / (1 - t)), bg = Clamp01((c.g - t) / (1 - t)), bb = Clamp01((c.b - t) / (1 - t));
      saturate(br, bg, bb, bloomSaturation);
      br *= bloomIntensity;
      bg *= bloomIntensity;
      bb *= bloomIntensity;
      float r = c.r, g = c.g, b = c.b;
      saturate(r, g, b, baseSaturation);
      c.r = r * baseIntensity * (1 - Clamp01(br)) + br;
      c.g = g * baseIntensity * (1 - Clamp01(bg)) + bg;
      c.b = b * baseIntensity * (1 - Clamp01(bb)) + bb;
    });
  });
}

void Saturation(QImage& image, float saturation, const QRect& region) {
  Bloom(image, 0, 1, 1, saturation, 0.25f, region);
}

void Invert(QImage& image, const QRect& region) {
  OnRegion(image, region, [](QImage& img) {
    for (int y = 0; y < img.height(); ++y) {
      QRgb* line = Row(img, y);
      for (int x = 0; x < img.width(); ++x) {
        const int a = qAlpha(line[x]);
        line[x] = qRgba(a - qRed(line[x]), a - qGreen(line[x]), a - qBlue(line[x]), a);
      }
    }
  });
}

void Sharpen(QImage& image, float amount, const QRect& region) {
  if (amount == 0) return;
  OnRegion(image, region, [amount](QImage& img) {
    const QImage src = img.copy();
    const int w = img.width(), h = img.height();
    for (int y = 0; y < h; ++y) {
      const QRgb* up = Row(src, std::max(y - 1, 0));
      const QRgb* mid = Row(src, y);
      const QRgb* down = Row(src, std::min(y + 1, h - 1));
      QRgb* out = Row(img, y);
      for (int x = 0; x < w; ++x) {
        const QRgb c = mid[x], l = mid[std::max(x - 1, 0)], r = mid[std::min(x + 1, w - 1)];
        const QRgb u = up[x], d = down[x];
        const int a = qAlpha(c);
        auto ch = [&](int (*get)(QRgb)) {
          const float v = get(c) + amount * (4.f * get(c) - get(l) - get(r) - get(u) - get(d));
          return std::min(a, Clamp255(v));
        };
        out[x] = qRgba(ch(qRed), ch(qGreen), ch(qBlue), a);
      }
    }
  });
}

void Sepia(QImage& image, float amount, const QRect& region) {
  const float k = Clamp01(amount);
  OnRegion(image, region, [k](QImage& img) {
    ForEachColour(img, [k](Rgba& c) {
      const float sr = 0.393f * c.r + 0.769f * c.g + 0.189f * c.b;
      const float sg = 0.349f * c.r + 0.686f * c.g + 0.168f * c.b;
      const float sb = 0.272f * c.r + 0.534f * c.g + 0.131f * c.b;
      c.r += (sr - c.r) * k;
      c.g += (sg - c.g) * k;
      c.b += (sb - c.b) * k;
    });
  });
}

void PaperSketch(QImage& image, float brushSize, const QRect& region) {
  const float sigma = std::clamp(std::isfinite(brushSize) ? brushSize : 1.f, 0.5f, 50.f);
  OnRegion(image, region, [sigma](QImage& img) {
    const int w = img.width(), h = img.height();
    std::vector<float> grey = GreyPlane(img);
    std::vector<float> inv(grey.size());
    for (size_t i = 0; i < grey.size(); ++i) inv[i] = 255 - grey[i];
    BlurFloat<1>(inv.data(), w, h, sigma);
    for (int y = 0; y < h; ++y) {
      QRgb* line = Row(img, y);
      for (int x = 0; x < w; ++x) {
        const size_t i = size_t(y) * w + x;
        // Colour dodge of the grey picture with its blurred negative: flat areas go white, edges dark.
        const float v = std::min(1.f, grey[i] / std::max(1.f, 255 - inv[i]));
        Rgba c{v, v * 0.98f, v * 0.92f, qAlpha(line[x]) / 255.f};
        line[x] = Premul(c);
      }
    }
  });
}

void PencilStroke(QImage& image, float brushSize, const QRect& region) {
  const int step = std::clamp(int(std::lround(std::isfinite(brushSize) ? brushSize : 1.f)), 1, 50);
  OnRegion(image, region, [step](QImage& img) {
    const int w = img.width(), h = img.height();
    const std::vector<float> grey = GreyPlane(img);
    const std::vector<float> edges = EdgePlane(grey, w, h, step);
    const int spacing = 3 + step;
    for (int y = 0; y < h; ++y) {
      QRgb* line = Row(img, y);
      for (int x = 0; x < w; ++x) {
        const size_t i = size_t(y) * w + x;
        float v = 1.f - std::min(1.f, edges[i] / 96.f);
        // Diagonal hatching where the picture is dark; denser cross-hatching where it is darker still.
        if (grey[i] < 128 && (x + y) % spacing == 0) v *= 0.55f;
        if (grey[i] < 64 && (x - y + 4096 * spacing) % spacing == 0) v *= 0.55f;
        Rgba c{v, v, v, qAlpha(line[x]) / 255.f};
        line[x] = Premul(c);
      }
    }
  });
}

void Toon(QImage& image, float levels, const QRect& region) {
  const float n = std::isfinite(levels) ? std::max(2.f, std::round(levels)) : 2.f;
  OnRegion(image, region, [n](QImage& img) {
    const int w = img.width(), h = img.height();
    const std::vector<float> edges = EdgePlane(GreyPlane(img), w, h, 1);
    for (int y = 0; y < h; ++y) {
      QRgb* line = Row(img, y);
      for (int x = 0; x < w; ++x) {
        if (qAlpha(line[x]) == 0) continue;
        Rgba c = Unpremul(line[x]);
        auto q = [n](float v) { return std::min(n - 1, std::floor(v * n)) / (n - 1); };
        c.r = q(c.r);
        c.g = q(c.g);
        c.b = q(c.b);
        if (edges[size_t(y) * w + x] > 80) c.r = c.g = c.b = 0;
        line[x] = Premul(c);
      }
    }
  });
}

void PerspectiveTransform(QImage& image, const TPointF& tl, const TPointF& tr, const TPointF& br,
                          const TPointF& bl) {
  if (image.isNull()) return;
  if (image.format() != QImage::Format_ARGB32_Premultiplied)
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  // Unit square (u, v) to the quadrilateral: [x y w] = M [u v 1].
  const double x0 = tl.X, y0 = tl.Y, x1 = tr.X, y1 = tr.Y, x2 = br.X, y2 = br.Y, x3 = bl.X, y3 = bl.Y;
  const double dx1 = x1 - x2, dx2 = x3 - x2, dx3 = x0 - x1 + x2 - x3;
  const double dy1 = y1 - y2, dy2 = y3 - y2, dy3 = y0 - y1 + y2 - y3;
  double g = 0, hh = 0;
  if (std::abs(dx3) > 1e-12 || std::abs(dy3) > 1e-12) {
    const double den = dx1 * dy2 - dx2 * dy1;
    if (std::abs(den) < 1e-12) return;
    g = (dx3 * dy2 - dx2 * dy3) / den;
    hh = (dx1 * dy3 - dx3 * dy1) / den;
  }
  const double a = x1 - x0 + g * x1, b = x3 - x0 + hh * x3, c = x0;
  const double d = y1 - y0 + g * y1, e = y3 - y0 + hh * y3, f = y0;
  // Inverse by the adjugate.
  const double A = e - f * hh, B = c * hh - b, C = b * f - c * e;
  const double D = f * g - d, E = a - c * g, F = c * d - a * f;
  const double G = d * hh - e * g, H = b * g - a * hh, I = a * e - b * d;
  if (std::abs(I) < 1e-12 && std::abs(A * E - B * D) < 1e-12) return;
  const QImage src = image.copy();
  const int w = image.width(), h = image.height();
  for (int y = 0; y < h; ++y) {
    QRgb* line = Row(image, y);
    for (int x = 0; x < w; ++x) {
      const double px = x + 0.5, py = y + 0.5;
      const double wq = G * px + H * py + I;
      if (std::abs(wq) < 1e-15) {
        line[x] = 0;
        continue;
      }
      const double u = (A * px + B * py + C) / wq, v = (D * px + E * py + F) / wq;
      if (u < 0 || u > 1 || v < 0 || v > 1) {
        line[x] = 0;
        continue;
      }
      line[x] = Sample(src, float(u * w - 0.5), float(v * h - 0.5));
    }
  }
}

}  // namespace Filters

// ---- effect classes --------------------------------------------------------------------------------

void TFilterEffect::ProcessEffect(TCanvas* /*canvas*/, TBitmap& bitmap, float /*data*/) {
  if (!Enabled() || bitmap.IsEmpty()) return;
  Apply(bitmap.Image());
}

void TGaussianBlurEffect::Apply(QImage& image) { Filters::GaussianBlur(image, FBlurAmount * kBlurSigmaPerAmount); }
void TPixelateEffect::Apply(QImage& image) { Filters::Pixelate(image, FBlockCount); }
void TMagnifyEffect::Apply(QImage& image) {
  Filters::Magnify(image, FCenter, FRadius, FMagnification, FAspectRatio);
}
void TContrastEffect::Apply(QImage& image) { Filters::Contrast(image, FBrightness, FContrast); }
void TBloomEffect::Apply(QImage& image) {
  Filters::Bloom(image, FBloomIntensity, FBaseIntensity, FBloomSaturation, FBaseSaturation);
}
void TInvertEffect::Apply(QImage& image) { Filters::Invert(image); }
void TSharpenEffect::Apply(QImage& image) { Filters::Sharpen(image, FAmount); }
void TSepiaEffect::Apply(QImage& image) { Filters::Sepia(image, FAmount); }
void TPaperSketchEffect::Apply(QImage& image) { Filters::PaperSketch(image, FBrushSize); }
void TPencilStrokeEffect::Apply(QImage& image) { Filters::PencilStroke(image, FBrushSize); }
void TToonEffect::Apply(QImage& image) { Filters::Toon(image, FLevels); }
void TPerspectiveTransformEffect::Apply(QImage& image) {
  Filters::PerspectiveTransform(image, FTopLeft, FTopRight, FBottomRight, FBottomLeft);
}
