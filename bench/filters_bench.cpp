// Blur and drop shadow on a full-HD screenshot-sized picture, alone and against a plain integer
// three-box blur of the same sigma; the ratios are printed at the end.

#include "platform/bitmap.h"
#include "platform/filters.h"
#include "platform/shadow_effect.h"

#include "reference_ratio.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include <emmintrin.h>

namespace {

void FillPicture(TBitmap& b) {
  b.SetSize(1920, 1080);
  b.Clear(TAlphaColors::Null);
  for (int y = 100; y < 980; ++y)
    for (int x = 100; x < 1820; ++x) b.SetPixel(x, y, MakeColor(Byte(x), Byte(y), Byte(x ^ y)));
}

// --- The reference -------------------------------------------------------------------------------------

// The plain integer three-box blur: for each box a horizontal pass into a second picture and a vertical
// pass back, on 8-bit channels with 32-bit running sums; edges repeat the border. It is plain in what
// it does (six passes over the whole picture, each rounding to 8 bits) but not in how: four channels or
// sixteen bytes at a time in vector registers, as fast as the compiler and SSE2 make it. Its buffers are
// made once, outside the timing.
typedef int32_t I4 __attribute__((vector_size(16)));
typedef float F4 __attribute__((vector_size(16)));

inline I4 Widen4(const uint8_t* p) {
  int32_t v;
  std::memcpy(&v, p, 4);
  const __m128i z = _mm_setzero_si128();
  return (I4)_mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(v), z), z);
}
inline void Narrow4(I4 v, uint8_t* p) {
  const __m128i w = _mm_packs_epi32((__m128i)v, (__m128i)v);
  const int32_t b = _mm_cvtsi128_si32(_mm_packus_epi16(w, w));
  std::memcpy(p, &b, 4);
}
inline I4 Average(I4 sum, float inv) { return __builtin_convertvector(__builtin_convertvector(sum, F4) * inv + 0.5f, I4); }

class TReferenceBlur {
 public:
  // channels: 4 (a picture) or 1 (a plane); the plane's width must be a multiple of 4.
  TReferenceBlur(int width, int height, int channels)
      : FBytes(width * channels), FH(height), FC(channels), FTemp(size_t(FBytes) * height), FAcc(size_t(FBytes) / 4) {}

  void Run(uint8_t* bits, float sigma) {
    int radii[3];
    BoxRadii(sigma, radii);
    for (int r : radii) {
      if (FC == 4)
        Horizontal(bits, FTemp.data(), r);
      else
        HorizontalPlane(bits, FTemp.data(), r);
      Vertical(FTemp.data(), bits, r);
    }
  }

 private:
  static void BoxRadii(float sigma, int radii[3]) {
    const double wIdeal = std::sqrt(12.0 * sigma * sigma / 3 + 1);
    int wl = int(std::floor(wIdeal));
    if (wl % 2 == 0) --wl;
    const int m = int(std::lround((12.0 * sigma * sigma - 3.0 * wl * wl - 12.0 * wl - 9.0) / (-4.0 * wl - 4)));
    for (int i = 0; i < 3; ++i) radii[i] = ((i < m ? wl : wl + 2) - 1) / 2;
  }

  // Along each row, a pixel's four channels at once.
  void Horizontal(const uint8_t* in, uint8_t* out, int r) const {
    const float inv = 1.0f / float(2 * r + 1);
    const int w = FBytes / 4;
    for (int y = 0; y < FH; ++y) {
      const uint8_t* src = in + size_t(y) * FBytes;
      uint8_t* dst = out + size_t(y) * FBytes;
      I4 acc = {};
      for (int i = -r; i <= r; ++i) acc += Widen4(src + 4 * std::clamp(i, 0, w - 1));
      for (int x = 0; x < w; ++x) {
        Narrow4(Average(acc, inv), dst + 4 * x);
        acc += Widen4(src + 4 * std::min(x + r + 1, w - 1)) - Widen4(src + 4 * std::max(x - r, 0));
      }
    }
  }

  // Along the rows of a plane, four rows at once.
  void HorizontalPlane(const uint8_t* in, uint8_t* out, int r) const {
    const float inv = 1.0f / float(2 * r + 1);
    const int w = FBytes;
    for (int y = 0; y < FH; y += 4) {
      const uint8_t* src[4];
      uint8_t* dst[4];
      for (int k = 0; k < 4; ++k) {
        src[k] = in + size_t(std::min(y + k, FH - 1)) * w;
        dst[k] = out + size_t(std::min(y + k, FH - 1)) * w;
      }
      auto at = [&](int x) { return I4{src[0][x], src[1][x], src[2][x], src[3][x]}; };
      I4 acc = {};
      for (int i = -r; i <= r; ++i) acc += at(std::clamp(i, 0, w - 1));
      for (int x = 0; x < w; ++x) {
        const I4 v = Average(acc, inv);
        for (int k = 0; k < 4; ++k) dst[k][x] = uint8_t(v[k]);
        acc += at(std::min(x + r + 1, w - 1)) - at(std::max(x - r, 0));
      }
    }
  }

  // Down the columns: one running sum for every byte of a row, sixteen bytes at a time.
  void Vertical(const uint8_t* in, uint8_t* out, int r) {
    const float inv = 1.0f / float(2 * r + 1);
    const size_t row = size_t(FBytes);
    I4* acc = FAcc.data();
    std::fill(FAcc.begin(), FAcc.end(), I4{});
    for (int i = -r; i <= r; ++i) {
      const uint8_t* src = in + size_t(std::clamp(i, 0, FH - 1)) * row;
      for (size_t k = 0; k < row; k += 4) acc[k / 4] += Widen4(src + k);
    }
    for (int y = 0; y < FH; ++y) {
      const uint8_t* add = in + size_t(std::min(y + r + 1, FH - 1)) * row;
      const uint8_t* sub = in + size_t(std::max(y - r, 0)) * row;
      uint8_t* dst = out + size_t(y) * row;
      for (size_t k = 0; k < row; k += 16) {
        const __m128i z = _mm_setzero_si128();
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(add + k));
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sub + k));
        const __m128i alo = _mm_unpacklo_epi8(a, z), ahi = _mm_unpackhi_epi8(a, z);
        const __m128i slo = _mm_unpacklo_epi8(s, z), shi = _mm_unpackhi_epi8(s, z);
        I4* c = acc + k / 4;
        const I4 v0 = Average(c[0], inv), v1 = Average(c[1], inv), v2 = Average(c[2], inv), v3 = Average(c[3], inv);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + k),
                         _mm_packus_epi16(_mm_packs_epi32((__m128i)v0, (__m128i)v1),
                                          _mm_packs_epi32((__m128i)v2, (__m128i)v3)));
        c[0] += (I4)_mm_unpacklo_epi16(alo, z) - (I4)_mm_unpacklo_epi16(slo, z);
        c[1] += (I4)_mm_unpackhi_epi16(alo, z) - (I4)_mm_unpackhi_epi16(slo, z);
        c[2] += (I4)_mm_unpacklo_epi16(ahi, z) - (I4)_mm_unpacklo_epi16(shi, z);
        c[3] += (I4)_mm_unpackhi_epi16(ahi, z) - (I4)_mm_unpackhi_epi16(shi, z);
      }
    }
  }

  int FBytes, FH, FC;
  std::vector<uint8_t> FTemp;
  std::vector<I4> FAcc;
};

// --- Blur ----------------------------------------------------------------------------------------------

// Sigma in tenths: 1.5 takes the sampled Gaussian, the others the three box passes.
void BM_GaussianBlur(benchmark::State& state) {
  TBitmap b;
  FillPicture(b);
  const float sigma = float(state.range(0)) / 10;
  for (auto _ : state) {
    Filters::GaussianBlur(b.Image(), sigma);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 1920 * 1080);
}
BENCHMARK(BM_GaussianBlur)->Arg(15)->Arg(30)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond);

// A blur far wider than a narrow picture (a stored effect strength can ask for one): the work follows
// the picture's pixels, not the blur's width.
void BM_GaussianBlurNarrowPicture(benchmark::State& state) {
  QImage img(4, 200000, QImage::Format_ARGB32_Premultiplied);
  img.fill(qRgba(90, 40, 20, 200));
  for (auto _ : state) {
    Filters::GaussianBlur(img, 19000);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 4 * 200000);
}
BENCHMARK(BM_GaussianBlurNarrowPicture)->Unit(benchmark::kMillisecond);

void BM_GaussianBlurVsReference(benchmark::State& state) {
  TBitmap original, b;
  FillPicture(original);
  b.Assign(original);
  const float sigma = float(state.range(0)) / 10;
  TReferenceBlur blur(1920, 1080, 4);
  QImage& img = b.Image();
  zbbench::TimeAgainstReference(
      state, [&] { std::memcpy(img.bits(), original.Image().constBits(), size_t(img.sizeInBytes())); },
      [&] {
        Filters::GaussianBlur(img, sigma);
        benchmark::ClobberMemory();
      },
      [&] {
        blur.Run(img.bits(), sigma);
        benchmark::ClobberMemory();
      });
}
BENCHMARK(BM_GaussianBlurVsReference)->Arg(15)->Arg(30)->Arg(100)->Arg(300)->UseManualTime()->Unit(benchmark::kMillisecond);

// --- Shadow --------------------------------------------------------------------------------------------

// Softness in hundredths (0.3 is sigma 3, 1 is sigma 10).
void BM_ShadowEffect(benchmark::State& state) {
  TBitmap b;
  TShadowEffect shadow;
  shadow.SetSoftness(float(state.range(0)) / 100);
  for (auto _ : state) {
    state.PauseTiming();
    FillPicture(b);
    state.ResumeTiming();
    shadow.ProcessEffect(nullptr, b, 1);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 1920 * 1080);
}
BENCHMARK(BM_ShadowEffect)->Arg(30)->Arg(100)->Unit(benchmark::kMillisecond);

// Against the same shadow with the reference blur of its alpha: take the alpha plane, blur it, colour it.
void BM_ShadowEffectVsReference(benchmark::State& state) {
  TBitmap b;
  TShadowEffect shadow;
  shadow.SetSoftness(float(state.range(0)) / 100);
  const float sigma = shadow.BlurSigma();
  const int w = 1920, h = 1080;
  TReferenceBlur blur(w, h, 1);
  std::vector<uint8_t> alpha(size_t(w) * h);
  uint32_t lut[256];
  for (int a = 0; a < 256; ++a) lut[a] = qRgba(0, 0, 0, int(std::lround(a * 0.6f)));
  zbbench::TimeAgainstReference(
      state, [&] { FillPicture(b); },
      [&] {
        shadow.ProcessEffect(nullptr, b, 1);
        benchmark::ClobberMemory();
      },
      [&] {
        QImage& img = b.Image();
        for (int y = 0; y < h; ++y) {
          const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
          for (int x = 0; x < w; ++x) alpha[size_t(y) * w + x] = uint8_t(qAlpha(line[x]));
        }
        blur.Run(alpha.data(), sigma);
        for (int y = 0; y < h; ++y) {
          QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
          for (int x = 0; x < w; ++x) line[x] = lut[alpha[size_t(y) * w + x]];
        }
        benchmark::ClobberMemory();
      });
}
BENCHMARK(BM_ShadowEffectVsReference)->Arg(30)->Arg(100)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Pixelate(benchmark::State& state) {
  TBitmap b;
  FillPicture(b);
  for (auto _ : state) {
    Filters::Pixelate(b.Image(), 96);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Pixelate)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return zbbench::RunWithRatios(argc, argv); }
