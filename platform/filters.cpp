#include "platform/filters.h"

#include "platform/bitmap.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// ---- blur core: 8-bit channels, integer running sums ----------------------------------------------
//
// A blur runs along the rows, then down the columns. Each line (four rows of a picture or sixteen of a
// plane side by side, or a strip of 32 bytes of every row) streams once through all its passes: every
// pass keeps only the window it still needs in a small ring, so that the whole line stays in the
// first-level cache and is read and written once per direction. The picture holds the 8-bit result
// between the two directions, and nothing outlives the call. The three box passes of a direction add
// exact 32-bit sums of sums and divide once at the end; only windows too wide for that divide after
// each pass, keeping a few bits below the 8-bit level. Either way the result stays within one level
// of the exact blur.

typedef int32_t I4 __attribute__((vector_size(16)));
typedef float F4 __attribute__((vector_size(16)));

// Four and sixteen bytes to one or four vectors of four lanes and back; the way back saturates.
#if defined(__SSE2__)
inline I4 Widen4(const uint8_t* p) {
  int32_t v;
  std::memcpy(&v, p, sizeof v);
  const __m128i z = _mm_setzero_si128();
  return (I4)_mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(v), z), z);
}
inline void Narrow4(I4 v, uint8_t* p) {
  const __m128i w = _mm_packs_epi32((__m128i)v, (__m128i)v);
  const int32_t b = _mm_cvtsi128_si32(_mm_packus_epi16(w, w));
  std::memcpy(p, &b, sizeof b);
}
inline void Widen16(const uint8_t* p, I4* out) {
  const __m128i z = _mm_setzero_si128();
  const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i lo = _mm_unpacklo_epi8(b, z), hi = _mm_unpackhi_epi8(b, z);
  out[0] = (I4)_mm_unpacklo_epi16(lo, z);
  out[1] = (I4)_mm_unpackhi_epi16(lo, z);
  out[2] = (I4)_mm_unpacklo_epi16(hi, z);
  out[3] = (I4)_mm_unpackhi_epi16(hi, z);
}
inline void Narrow16(const I4* in, uint8_t* p) {
  const __m128i lo = _mm_packs_epi32((__m128i)in[0], (__m128i)in[1]);
  const __m128i hi = _mm_packs_epi32((__m128i)in[2], (__m128i)in[3]);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_packus_epi16(lo, hi));
}
#else
inline I4 Widen4(const uint8_t* p) { return I4{p[0], p[1], p[2], p[3]}; }
inline void Narrow4(I4 v, uint8_t* p) {
  for (int k = 0; k < 4; ++k) p[k] = uint8_t(std::clamp(int(v[k]), 0, 255));
}
inline void Widen16(const uint8_t* p, I4* out) {
  for (int j = 0; j < 4; ++j) out[j] = Widen4(p + 4 * j);
}
inline void Narrow16(const I4* in, uint8_t* p) {
  for (int j = 0; j < 4; ++j) Narrow4(in[j], p + 4 * j);
}
#endif

// v * scale rounded half up; v and scale are never negative.
inline I4 Scaled(I4 v, float scale) {
  const F4 f = __builtin_convertvector(v, F4) * scale + 0.5f;
  return __builtin_convertvector(f, I4);
}

// A buffer of vectors, left uninitialised: every pass writes before it reads.
template <typename V>
class TVectors {
 public:
  explicit TVectors(size_t n) : FData(new V[n]) {}
  ~TVectors() { delete[] FData; }
  TVectors(const TVectors&) = delete;
  TVectors& operator=(const TVectors&) = delete;
  V* Data() { return FData; }

 private:
  V* FData;
};

// Radii of three box blurs whose sum approximates a Gaussian of the given sigma.
void BoxRadii(float sigma, int radii[3]) {
  const int n = 3;
  const double wIdeal = std::sqrt(12.0 * sigma * sigma / n + 1);
  int wl = int(std::floor(wIdeal));
  if (wl % 2 == 0) --wl;
  const int wu = wl + 2;
  // In double: from a sigma of about 7700 on, n * wl * wl no longer fits an int.
  const double mIdeal = (12.0 * sigma * sigma - n * double(wl) * wl - 4.0 * n * wl - 3.0 * n) / (-4.0 * wl - 4);
  const int m = int(std::lround(mIdeal));
  for (int i = 0; i < n; ++i) radii[i] = ((i < m ? wl : wu) - 1) / 2;
}

// Blurs below this sigma take the sampled Gaussian: three boxes would be too coarse.
constexpr float kBoxSigma = 2.0f;

// The sampled Gaussian, 2 r + 1 weights summing to 1.
std::vector<float> GaussianWeights(float sigma) {
  const int r = std::max(1, int(std::ceil(sigma * 3)));
  std::vector<float> k(size_t(2 * r + 1));
  float sum = 0;
  for (int i = -r; i <= r; ++i) sum += k[size_t(i + r)] = std::exp(-float(i * i) / (2 * sigma * sigma));
  for (float& v : k) v /= sum;
  return k;
}

// The smallest power of two of at least n.
int RingSize(int n) {
  int s = 1;
  while (s < n) s *= 2;
  return s;
}

// What one direction of a blur does to a line, and the rings it streams through. A line is n items
// of K vectors; a Line object reads item j of the source (Load) and writes item j of the result
// (Store), which may be the same memory: an item is stored only after it and everything before it
// has been read.
class TLineBlur {
 public:
  // Lines are at most maxLength items of at most maxK vectors.
  TLineBlur(float sigma, int maxLength, int maxK) {
    if (sigma < kBoxSigma) {
      FWeights = GaussianWeights(sigma);
      FRadius = int(FWeights.size()) / 2;
      FMask[0] = RingSize(2 * FRadius + 1) - 1;
      FFloatRing = std::make_unique<TVectors<F4>>(2 * size_t(FMask[0] + 1) * maxK);
      return;
    }
    BoxRadii(sigma, FRadii);
    double windows = 1, widest = 0;
    for (int r : FRadii) {
      windows *= 2.0 * r + 1;
      widest = std::max(widest, 2.0 * r + 1);
    }
    constexpr double kLimit = 2147483648.0;
    FExact = 255 * windows < kLimit;
    if (FExact) {
      FFinalScale = float(1 / windows);
    } else {
      // Each pass divides; the widest window times the largest value must stay inside the sums.
      FShift = 8;
      while (FShift > 0 && 255.0 * double(1 << FShift) * widest >= kLimit) --FShift;
      for (int s = 0; s < 2; ++s) FScale[s] = 1.0f / float(2 * FRadii[s] + 1);
      FFinalScale = 1.0f / (float(2 * FRadii[2] + 1) * float(1 << FShift));
    }
    // Box s reads its input from ring s: the window of radius r and the item after it, or the whole
    // line where that is shorter.
    size_t total = 0;
    for (int s = 0; s < 3; ++s) {
      FMask[s] = RingSize(std::min(2 * FRadii[s] + 2, maxLength)) - 1;
      total += size_t(FMask[s] + 1);
    }
    FRing = std::make_unique<TVectors<I4>>(total * maxK);
  }

  template <int K, typename Line>
  void Run(Line& line, int n) {
    if (FExact)
      Boxes<K, true>(line, n);
    else if (FWeights.empty())
      Boxes<K, false>(line, n);
    else
      Kernel<K>(line, n);
  }

 private:
  // Box s at item x: hands on the window sum in acc (raw or scaled) through put, then moves the window
  // on. src is box s's input ring.
  template <int K, typename Put>
  [[gnu::always_inline]] void Box(int s, I4* acc, const I4* src, int x, int n, Put put) {
    const int r = FRadii[s], mask = FMask[s];
    auto at = [&](int j) { return src + size_t(j & mask) * K; };
    if (x == 0) {
      // Edges repeat the first and last item.
      const int inside = std::min(r, n - 1);
#pragma GCC unroll 8
      for (int k = 0; k < K; ++k) acc[k] = at(0)[k] * (r + 1);
      for (int i = 1; i <= inside; ++i) {
        const I4* p = at(i);
#pragma GCC unroll 8
        for (int k = 0; k < K; ++k) acc[k] += p[k];
      }
      if (r > inside) {
        const I4* p = at(n - 1);
#pragma GCC unroll 8
        for (int k = 0; k < K; ++k) acc[k] += p[k] * (r - inside);
      }
    }
    put(acc);
    const I4* add = at(std::min(x + r + 1, n - 1));
    const I4* sub = at(std::max(x - r, 0));
#pragma GCC unroll 8
    for (int k = 0; k < K; ++k) acc[k] += add[k] - sub[k];
  }

  template <int K, bool Exact, typename Line>
  void Boxes(Line& line, int n) {
    I4* const ring0 = FRing->Data();
    I4* const ring1 = ring0 + size_t(FMask[0] + 1) * K;
    I4* const ring2 = ring1 + size_t(FMask[1] + 1) * K;
    if (n <= 0) return;
    I4 acc0[K] = {}, acc1[K] = {}, acc2[K] = {}, item[K];
    // Box s produces item x once box s - 1 (or the source) has produced item x + r + 1, or the last
    // item, past which a window reads only copies of it: a line shorter than the window then costs its
    // own length, not the window's.
    const int lag0 = std::min(FRadii[0] + 1, n - 1), lag1 = std::min(FRadii[1] + 1, n - 1),
              lag2 = std::min(FRadii[2] + 1, n - 1);
    auto into = [](I4* ring, int mask, int x, float scale) {
      return [=](const I4* acc) {
        I4* dst = ring + size_t(x & mask) * K;
#pragma GCC unroll 8
        for (int k = 0; k < K; ++k) dst[k] = Exact ? acc[k] : Scaled(acc[k], scale);
      };
    };
    for (int t = 0, end = n + lag0 + lag1 + lag2; t < end; ++t) {
      if (t < n) {
        line.Load(t, item);
        I4* dst = ring0 + size_t(t & FMask[0]) * K;
#pragma GCC unroll 8
        for (int k = 0; k < K; ++k) dst[k] = Exact ? item[k] : item[k] << FShift;
      }
      const int x0 = t - lag0, x1 = x0 - lag1, x2 = x1 - lag2;
      if (x0 < 0) continue;
      if (x0 < n) Box<K>(0, acc0, ring0, x0, n, into(ring1, FMask[1], x0, FScale[0]));
      if (x1 < 0) continue;
      if (x1 < n) Box<K>(1, acc1, ring1, x1, n, into(ring2, FMask[2], x1, FScale[1]));
      if (x2 < 0) continue;
      Box<K>(2, acc2, ring2, x2, n, [&](const I4* acc) {
#pragma GCC unroll 8
        for (int k = 0; k < K; ++k) item[k] = Scaled(acc[k], FFinalScale);
        line.Store(x2, item);
      });
    }
  }

  template <int K, typename Line>
  void Kernel(Line& line, int n) {
    // Every item sits twice in the ring, size apart, so that any window of 2 r + 1 items is contiguous.
    F4* ring = FFloatRing->Data();
    const int r = FRadius, mask = FMask[0], size = mask + 1;
    const float* w = FWeights.data() + r;
    auto at = [&](int j) { return ring + size_t(std::clamp(j, 0, n - 1) & mask) * K; };
    I4 item[K];
    for (int t = 0; t < n + r; ++t) {
      if (t < n) {
        line.Load(t, item);
        F4* dst = ring + size_t(t & mask) * K;
#pragma GCC unroll 8
        for (int k = 0; k < K; ++k) dst[k] = dst[size_t(size) * K + k] = __builtin_convertvector(item[k], F4);
      }
      const int x = t - r;
      if (x < 0) continue;
      F4 acc[K];
      if (x >= r && x + r < n) {
        const F4* c = ring + size_t((x - r) & mask) * K + size_t(r) * K;
#pragma GCC unroll 8
        for (int k = 0; k < K; ++k) acc[k] = c[k] * w[0];
        for (int i = 1; i <= r; ++i) {
          const F4* before = c - size_t(i) * K;
          const F4* after = c + size_t(i) * K;
#pragma GCC unroll 8
          for (int k = 0; k < K; ++k) acc[k] += (before[k] + after[k]) * w[i];
        }
      } else {
        // Near the ends the edge items repeat.
        const F4* c = at(x);
#pragma GCC unroll 8
        for (int k = 0; k < K; ++k) acc[k] = c[k] * w[0];
        for (int i = 1; i <= r; ++i) {
          const F4* before = at(x - i);
          const F4* after = at(x + i);
#pragma GCC unroll 8
          for (int k = 0; k < K; ++k) acc[k] += (before[k] + after[k]) * w[i];
        }
      }
#pragma GCC unroll 8
      for (int k = 0; k < K; ++k) item[k] = __builtin_convertvector(acc[k] + 0.5f, I4);
      line.Store(x, item);
    }
  }

  std::vector<float> FWeights;
  int FRadius = 0;
  int FRadii[3] = {};
  int FMask[3] = {};
  bool FExact = false;
  int FShift = 0;
  float FScale[2] = {};
  float FFinalScale = 1;
  std::unique_ptr<TVectors<I4>> FRing;
  std::unique_ptr<TVectors<F4>> FFloatRing;
};

// The lines of a blur. Along the rows an item is a pixel of four rows side by side (its four channels
// the lanes), or one byte of sixteen rows of a plane; down the columns an item is a row's strip of
// 32 bytes.
constexpr int kGroup = 4;
constexpr int kStrip = 8;

struct TPictureRows {
  uint8_t* Rows[kGroup];
  void Load(int x, I4* item) const {
    for (int g = 0; g < kGroup; ++g) item[g] = Widen4(Rows[g] + 4 * x);
  }
  void Store(int x, const I4* item) const {
    for (int g = 0; g < kGroup; ++g) Narrow4(item[g], Rows[g] + 4 * x);
  }
};

struct TPlaneRows {
  uint8_t* Rows[4 * kGroup];
  void Load(int x, I4* item) const {
    for (int g = 0; g < kGroup; ++g) {
      uint8_t* const* r = Rows + 4 * g;
      item[g] = I4{r[0][x], r[1][x], r[2][x], r[3][x]};
    }
  }
  void Store(int x, const I4* item) const {
    for (int g = 0; g < kGroup; ++g)
      for (int k = 0; k < 4; ++k) Rows[4 * g + k][x] = uint8_t(item[g][k]);
  }
};

struct TStrip {
  uint8_t* First;
  qsizetype Stride;
  int Bytes;  // of the strip, up to 32; a narrower one goes through a padded copy
  int Height;
  void Load(int y, I4* item) const {
    const uint8_t* p = First + y * Stride;
    // Rows are far apart: fetch ahead, the hardware does not follow such strides by itself.
    constexpr int kAhead = 16;
    if (y + kAhead < Height) __builtin_prefetch(p + kAhead * Stride);
    if (Bytes == 4 * kStrip) {
      Widen16(p, item);
      Widen16(p + 16, item + 4);
      return;
    }
    alignas(16) uint8_t t[4 * kStrip] = {};
    std::memcpy(t, p, size_t(Bytes));
    Widen16(t, item);
    Widen16(t + 16, item + 4);
  }
  void Store(int y, const I4* item) const {
    uint8_t* p = First + y * Stride;
    if (Bytes == 4 * kStrip) {
      Narrow16(item, p);
      Narrow16(item + 4, p + 16);
      return;
    }
    alignas(16) uint8_t t[4 * kStrip];
    Narrow16(item, t);
    Narrow16(item + 4, t + 16);
    std::memcpy(p, t, size_t(Bytes));
  }
};

// Blurs width x height pixels of `channels` interleaved 8-bit channels (4 or 1), rows stride bytes apart.
void Blur8(uint8_t* bits, qsizetype stride, int width, int height, int channels, float sigma) {
  // A blur wider than a million pixels flattens any picture alike; the cap keeps the sums in range.
  TLineBlur blur(std::min(sigma, 1e6f), std::max(width, height), kStrip);
  // A group that runs past the last row fills up with copies of it, blurred and dropped.
  std::vector<uint8_t> spare;
  auto row = [&](int y) {
    if (y < height) return bits + qsizetype(y) * stride;
    if (spare.empty()) {
      const uint8_t* last = bits + qsizetype(height - 1) * stride;
      spare.assign(last, last + qsizetype(width) * channels);
    }
    return spare.data();
  };
  if (channels == 4) {
    for (int y = 0; y < height; y += kGroup) {
      TPictureRows line;
      for (int g = 0; g < kGroup; ++g) line.Rows[g] = row(y + g);
      blur.Run<kGroup>(line, width);
    }
  } else {
    for (int y = 0; y < height; y += 4 * kGroup) {
      TPlaneRows line;
      for (int g = 0; g < 4 * kGroup; ++g) line.Rows[g] = row(y + g);
      blur.Run<kGroup>(line, width);
    }
  }
  const int rowBytes = width * channels;
  for (int s = 0; s < rowBytes; s += 4 * kStrip) {
    TStrip strip{bits + s, stride, std::min(4 * kStrip, rowBytes - s), height};
    blur.Run<kStrip>(strip, height);
  }
}

// ---- float blur of one plane (the sketch filter's dodge needs more than 8 bits) -------------------

void BoxHFloat(const float* in, float* out, int w, int h, int r) {
  const float inv = 1.0f / float(2 * r + 1);
  for (int y = 0; y < h; ++y) {
    const float* src = in + size_t(y) * w;
    float* dst = out + size_t(y) * w;
    float acc = 0;
    for (int i = -r; i <= r; ++i) acc += src[std::clamp(i, 0, w - 1)];
    for (int x = 0; x < w; ++x) {
      dst[x] = acc * inv;
      acc += src[std::min(x + r + 1, w - 1)] - src[std::max(x - r, 0)];
    }
  }
}

void BoxVFloat(const float* in, float* out, int w, int h, int r) {
  const float inv = 1.0f / float(2 * r + 1);
  std::vector<float> acc(size_t(w), 0.f);
  for (int i = -r; i <= r; ++i) {
    const float* p = in + size_t(std::clamp(i, 0, h - 1)) * w;
    for (int x = 0; x < w; ++x) acc[size_t(x)] += p[x];
  }
  for (int y = 0; y < h; ++y) {
    float* dst = out + size_t(y) * w;
    const float* add = in + size_t(std::min(y + r + 1, h - 1)) * w;
    const float* sub = in + size_t(std::max(y - r, 0)) * w;
    for (int x = 0; x < w; ++x) {
      dst[x] = acc[size_t(x)] * inv;
      acc[size_t(x)] += add[x] - sub[x];
    }
  }
}

void KernelHFloat(const float* in, float* out, int w, int h, const std::vector<float>& k) {
  const int r = int(k.size()) / 2;
  for (int y = 0; y < h; ++y) {
    const float* src = in + size_t(y) * w;
    float* dst = out + size_t(y) * w;
    for (int x = 0; x < w; ++x) {
      float acc = 0;
      for (int i = -r; i <= r; ++i) acc += src[std::clamp(x + i, 0, w - 1)] * k[size_t(i + r)];
      dst[x] = acc;
    }
  }
}

void KernelVFloat(const float* in, float* out, int w, int h, const std::vector<float>& k) {
  const int r = int(k.size()) / 2;
  for (int y = 0; y < h; ++y) {
    float* dst = out + size_t(y) * w;
    std::fill(dst, dst + w, 0.f);
    for (int i = -r; i <= r; ++i) {
      const float* src = in + size_t(std::clamp(y + i, 0, h - 1)) * w;
      const float wgt = k[size_t(i + r)];
      for (int x = 0; x < w; ++x) dst[x] += src[x] * wgt;
    }
  }
}

void BlurFloatPlane(float* buf, int w, int h, float sigma) {
  std::vector<float> tmp(size_t(w) * h);
  if (sigma < kBoxSigma) {
    const std::vector<float> k = GaussianWeights(sigma);
    KernelHFloat(buf, tmp.data(), w, h, k);
    KernelVFloat(tmp.data(), buf, w, h, k);
  } else {
    int radii[3];
    BoxRadii(sigma, radii);
    for (int r : radii) {
      BoxHFloat(buf, tmp.data(), w, h, r);
      BoxVFloat(tmp.data(), buf, w, h, r);
    }
  }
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
    Blur8(img.bits(), img.bytesPerLine(), img.width(), img.height(), 4, sigma);
  });
}

void GaussianBlurPlane(uint8_t* plane, int width, int height, int stride, float sigma) {
  if (!(sigma > 0) || !std::isfinite(sigma) || width <= 0 || height <= 0) return;
  Blur8(plane, stride, width, height, 1, sigma);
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
    BlurFloatPlane(inv.data(), w, h, sigma);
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
      // Written so that NaN (corners at infinity) also counts as outside.
      if (!(u >= 0 && u <= 1 && v >= 0 && v <= 1)) {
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
