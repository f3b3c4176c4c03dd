// The Gaussian blur against the float blur it replaced: on real kinds of pictures every channel stays
// within one level of the float result.
#include "platform/bitmap.h"
#include "platform/filters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// ---- the former float blur, kept here as the yardstick ----------------------------------------------

namespace floatblur {

// Finds the widths of three boxes that, applied in turn, spread about as much as a Gaussian of
// sigma. For sigma 2, wIdeal is sqrt(17) = 4.12, so wl drops from 4 to 3 and wu is 5; mIdeal is
// -24 / -16 = 1.5, rounded to 2. Two boxes of 3 and one of 5 give radii 1, 1, 2.
void BoxRadii(float sigma, int radii[3]) {
  const int n = 3;
  const double wIdeal = std::sqrt(12.0 * sigma * sigma / n + 1);
  int wl = int(std::floor(wIdeal));
  // The width must be odd so that the box has a middle pixel and a whole radius; an even box would
  // shift the picture by half a pixel.
  if (wl % 2 == 0) --wl;
  const int wu = wl + 2;
  const double mIdeal = (12.0 * sigma * sigma - n * wl * wl - 4.0 * n * wl - 3.0 * n) / (-4.0 * wl - 4);
  const int m = int(std::lround(mIdeal));
  for (int i = 0; i < n; ++i) radii[i] = ((i < m ? wl : wu) - 1) / 2;
}

// A running sum makes the cost per pixel independent of r. in and out must be different buffers,
// because pixel x - r is still read after its own output has been written.
void BoxH(const float* in, float* out, int w, int h, int c, int r) {
  const float inv = 1.0f / float(2 * r + 1);
  for (int y = 0; y < h; ++y)
    for (int ch = 0; ch < c; ++ch) {
      const float* src = in + size_t(y) * w * c + ch;
      float* dst = out + size_t(y) * w * c + ch;
      float acc = 0;
      // Sums the window of pixel 0 with the border pixel repeated outwards: for r = 2 and a wide
      // row the indices are 0, 0, 0, 1, 2.
      for (int i = -r; i <= r; ++i) acc += src[std::clamp(i, 0, w - 1) * c];
      for (int x = 0; x < w; ++x) {
        dst[x * c] = acc * inv;
        // Moves the window one pixel on. Both ends are clamped as in the first sum, so what leaves
        // is exactly what was once added, even when r exceeds the row.
        acc += src[std::min(x + r + 1, w - 1) * c] - src[std::max(x - r, 0) * c];
      }
    }
}

// Keeps one running sum for each channel of each column and walks whole rows, so memory is read in
// order instead of in jumps down a column.
void BoxV(const float* in, float* out, int w, int h, int c, int r) {
  const float inv = 1.0f / float(2 * r + 1);
  const size_t rowLen = size_t(w) * c;
  std::vector<float> acc(rowLen, 0.f);
  for (int i = -r; i <= r; ++i)
    for (size_t k = 0; k < rowLen; ++k) acc[k] += in[size_t(std::clamp(i, 0, h - 1)) * rowLen + k];
  for (int y = 0; y < h; ++y)
    for (size_t k = 0; k < rowLen; ++k) {
      out[size_t(y) * rowLen + k] = acc[k] * inv;
      acc[k] += in[size_t(std::min(y + r + 1, h - 1)) * rowLen + k] - in[size_t(std::max(y - r, 0)) * rowLen + k];
    }
}

// Plain weighted sum along one axis. k has the odd length 2r + 1 with its centre at k[r], and
// positions past the border take the border pixel.
void Kernel(const float* in, float* out, int w, int h, int c, const std::vector<float>& k, bool vertical) {
  const int r = int(k.size()) / 2;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int ch = 0; ch < c; ++ch) {
        float acc = 0;
        for (int i = -r; i <= r; ++i) {
          const int sx = vertical ? x : std::clamp(x + i, 0, w - 1), sy = vertical ? std::clamp(y + i, 0, h - 1) : y;
          acc += in[(size_t(sy) * w + sx) * c + ch] * k[size_t(i + r)];
        }
        out[(size_t(y) * w + x) * c + ch] = acc;
      }
}

// Blurs w x h pixels of c float channels in place.
void Blur(std::vector<float>& buf, int w, int h, int c, float sigma) {
  std::vector<float> tmp(buf.size());
  // Small sigmas use true Gaussian weights, since boxes of whole-pixel radius are too coarse
  // there. Exactly 2.0 already takes the boxes.
  if (sigma < 2.0f) {
    const int r = std::max(1, int(std::ceil(sigma * 3)));
    std::vector<float> k(size_t(2 * r + 1));
    float sum = 0;
    for (int i = -r; i <= r; ++i) sum += k[size_t(i + r)] = std::exp(-float(i * i) / (2 * sigma * sigma));
    // Cutting the bell off at r loses a little weight; dividing by the sum makes the weights add
    // up to 1, so flat areas keep their level.
    for (float& v : k) v /= sum;
    Kernel(buf.data(), tmp.data(), w, h, c, k, false);
    Kernel(tmp.data(), buf.data(), w, h, c, k, true);
  } else {
    int radii[3];
    BoxRadii(sigma, radii);
    // Each round goes from buf to tmp and back, so the result of every round is in buf, ready for
    // the next one or for the caller.
    for (int r : radii) {
      BoxH(buf.data(), tmp.data(), w, h, c, r);
      BoxV(tmp.data(), buf.data(), w, h, c, r);
    }
  }
}

// Rounds halves up, so 127.5 gives 128. The range is tested before the conversion to int, which
// would be undefined for floats too large for it.
int Clamp255(float v) { return v <= 0 ? 0 : (v >= 255 ? 255 : int(v + 0.5f)); }

QImage Blurred(const QImage& src, float sigma) {
  const int w = src.width(), h = src.height();
  std::vector<float> buf(size_t(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint8_t* p = src.constScanLine(y) + 4 * x;
      for (int c = 0; c < 4; ++c) buf[(size_t(y) * w + x) * 4 + c] = p[c];
    }
  Blur(buf, w, h, 4, sigma);
  QImage out(w, h, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float* v = &buf[(size_t(y) * w + x) * 4];
      const int a = Clamp255(v[3]);
      // The four floats follow the byte order in memory, blue, green, red, alpha on a
      // little-endian machine. The cap at a keeps the pixel valid as premultiplied if float error
      // lifts a colour above its alpha.
      reinterpret_cast<QRgb*>(out.scanLine(y))[x] =
          qRgba(std::min(a, Clamp255(v[2])), std::min(a, Clamp255(v[1])), std::min(a, Clamp255(v[0])), a);
    }
  return out;
}

}  // namespace floatblur

// ---- pictures -------------------------------------------------------------------------------------

QImage Picture(int kind, int w, int h) {
  QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
  // The fixed seed gives the same noise on each call, so a failure can be repeated.
  uint32_t s = 777;
  auto rnd = [&] {
    s = s * 1103515245u + 12345u;
    return (s >> 16) & 0xFF;
  };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      QRgb c = 0;
      switch (kind) {
        case 0: {  // noise, partly transparent
          const int a = x < w / 3 ? int(rnd()) : 255;
          c = qPremultiply(qRgba(int(rnd()), int(rnd()), int(rnd()), a));
          break;
        }
        case 1:  // a screenshot: window frame, text lines, a transparent margin
          if (x < 4 || y < 4 || x >= w - 4 || y >= h - 4)
            c = 0;
          else if (y < 14)
            c = qRgb(40, 70, 140);
          else if ((y - 14) % 7 < 2 && x > 10 && (x * 7 + y) % 23 < 17)
            c = qRgb(20, 20, 20);
          else
            c = x > w / 2 && y > h / 2 ? qRgb(250, 200, 30) : qRgb(255, 255, 255);
          break;
        default:  // smooth gradients under an alpha ramp
          // The divisors are at least 1 so that a single row or column does not divide by zero.
          // Alpha runs from 40 in the top row to 255 in the bottom row.
          c = qPremultiply(qRgba(x * 255 / std::max(1, w - 1), y * 255 / std::max(1, h - 1), (x + y) % 256,
                                 40 + 215 * y / std::max(1, h - 1)));
      }
      reinterpret_cast<QRgb*>(img.scanLine(y))[x] = c;
    }
  return img;
}

// Compares raw bytes, so both pictures must have the same size and four bytes per pixel. Stopping
// at width * 4 leaves out any row padding.
int MaxDifference(const QImage& a, const QImage& b) {
  int d = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width() * 4; ++x) d = std::max(d, std::abs(a.constScanLine(y)[x] - b.constScanLine(y)[x]));
  return d;
}

}  // namespace

TEST(GaussianBlur, StaysWithinOneLevelOfTheFloatBlur) {
  struct Case {
    int kind, w, h;
  };
  // Widths that are no multiple of the column strips, single rows and columns.
  const Case pictures[] = {{0, 97, 61}, {1, 160, 90}, {2, 128, 77}, {1, 1, 40}, {2, 45, 1}};
  // The values lie on both sides of 2.0, where the yardstick changes method, and go up to radii
  // far wider than the pictures, so windows overrun both borders at once.
  const float sigmas[] = {0.5f, 1.5f, 1.99f, 2.0f, 3.0f, 7.3f, 25.0f, 200.0f, 5000.0f};
  for (const Case& p : pictures)
    for (float sigma : sigmas) {
      SCOPED_TRACE(testing::Message() << "picture " << p.kind << " " << p.w << "x" << p.h << " sigma " << sigma);
      const QImage src = Picture(p.kind, p.w, p.h);
      QImage ours = src.copy();
      Filters::GaussianBlur(ours, sigma);
      EXPECT_LE(MaxDifference(ours, floatblur::Blurred(src, sigma)), 1);
      // Premultiplied stays valid: no colour above its alpha.
      for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
          // For this format pixel() returns the stored premultiplied value, so colour and alpha
          // can be compared directly.
          const QRgb c = ours.pixel(x, y);
          ASSERT_LE(std::max({qRed(c), qGreen(c), qBlue(c)}), qAlpha(c)) << x << "," << y;
        }
    }
}

TEST(GaussianBlur, PlaneStaysWithinOneLevelOfTheFloatBlur) {
  // The stride leaves 13 bytes of padding after each row of 83, filled with a marker value to show
  // any write beyond the width.
  const int w = 83, h = 50, stride = 96;
  const QImage src = Picture(1, w, h);
  for (float sigma : {0.8f, 1.5f, 2.0f, 4.5f, 30.0f, 150.0f}) {
    SCOPED_TRACE(sigma);
    std::vector<uint8_t> plane(size_t(stride) * h, 0xAB);
    std::vector<float> expected(size_t(w) * h);
    // The alpha here is only 0 or 255, so the xor with x * y adds variety: at (10, 30), 255 ^ 300
    // is 467, whose low byte is 211. The chained assignment gives both buffers the same byte.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) expected[size_t(y) * w + x] = plane[size_t(y) * stride + x] = uint8_t(qAlpha(src.pixel(x, y)) ^ (x * y));
    Filters::GaussianBlurPlane(plane.data(), w, h, stride, sigma);
    floatblur::Blur(expected, w, h, 1, sigma);
    int worst = 0;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x)
        worst = std::max(worst, std::abs(plane[size_t(y) * stride + x] - floatblur::Clamp255(expected[size_t(y) * w + x])));
      for (int x = w; x < stride; ++x) ASSERT_EQ(plane[size_t(y) * stride + x], 0xAB) << "the padding is left alone";
    }
    EXPECT_LE(worst, 1);
  }
}

TEST(GaussianBlur, FlatAreasStayExact) {
  // Running sums of integers drift nowhere: a flat picture comes back unchanged at any sigma, the
  // largest ones (which stored effect strengths can ask for) included.
  for (float sigma : {1.0f, 5.0f, 60.0f, 1e4f, 1e9f}) {
    QImage img(70, 50, QImage::Format_ARGB32_Premultiplied);
    img.fill(qPremultiply(qRgba(200, 100, 7, 180)));
    const QImage before = img.copy();
    Filters::GaussianBlur(img, sigma);
    EXPECT_EQ(img, before) << sigma;
  }
}

#if defined(__GLIBC__)
TEST(GaussianBlur, KeepsNoBufferAfterTheCall) {
  TBitmap b(1920, 1080);
  b.Image().fill(qRgba(10, 20, 30, 255));
  // Adds the heap bytes in use to those in separately mapped blocks, because glibc may serve large
  // buffers by mapping.
  auto allocated = [] {
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
  };
  const size_t before = allocated();
  Filters::GaussianBlur(b.Image(), 10);
  Filters::GaussianBlur(b.Image(), 1.5f);
  std::vector<uint8_t> plane(size_t(1920) * 1080);
  const size_t withPlane = allocated();
  Filters::GaussianBlurPlane(plane.data(), 1920, 1080, 1920, 10);
  // The slack of 1 MiB is less than the plane's 2,073,600 bytes, so even one retained buffer of
  // that size would fail the test.
  EXPECT_LT(allocated(), withPlane + (size_t(1) << 20));
  EXPECT_LT(withPlane, before + plane.size() + (size_t(1) << 20));
}
#endif
