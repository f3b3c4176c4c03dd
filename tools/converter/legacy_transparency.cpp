/*
 * Overwrites the alpha byte of a picture's pixels in place and leaves the colour bytes alone. One
 * pass picks an opacity by style; linear and circular fades are then shifted by the offset and
 * held between two limits. The soft-edge style needs a whole mask built from the old alpha before
 * that pass starts overwriting it.
 */
#include "tools/converter/legacy_transparency.h"

#include "tools/converter/dib_data.h"
#include "tools/converter/legacy_settings.h"

#include "platform/numeric.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The opacity of a linear fade by its direction, for column x (1 = left) and row y (1 = first stored).
Integer LinearFade(Integer direction, Integer x, Integer y, Integer w, Integer h) {
  // With w = 100, direction 0 falls from 252 at x = 1 to 0 at x = 100. A diagonal multiplies two
  // such fades, so 128 and 128 give 64.
  switch (direction) {
    case 0:
    case 360:
      return MulDiv(255, w - x, w);
    case 90:
      return MulDiv(255, h - y, h);
    case 180:
      return MulDiv(255, x, w);
    case 270:
      return MulDiv(255, y, h);
    case 45:
      return MulDiv(MulDiv(255, w - x, w), MulDiv(255, h - y, h), 255);
    case 135:
      return MulDiv(MulDiv(255, h - y, h), MulDiv(255, x, w), 255);
    case 225:
      return MulDiv(MulDiv(255, x, w), MulDiv(255, y, h), 255);
    case 315:
      return MulDiv(MulDiv(255, w - x, w), MulDiv(255, y, h), 255);
    default:
      return 255;
  }
}

// One pass of a 3 x 3 box blur with zero outside the picture, rows then columns.
void Blur(std::vector<uint8_t>& v, Integer w, Integer h) {
  // Row sums reach 765, too much for a byte. Keeping them apart also lets the second loop
  // overwrite v without changing its own input.
  std::vector<uint16_t> rows(v.size());
  for (Integer y = 0; y < h; ++y)
    for (Integer x = 0; x < w; ++x) {
      const size_t i = size_t(y) * size_t(w) + size_t(x);
      rows[i] = uint16_t(v[i] + (x > 0 ? v[i - 1] : 0) + (x + 1 < w ? v[i + 1] : 0));
    }
  for (Integer y = 0; y < h; ++y)
    for (Integer x = 0; x < w; ++x) {
      const size_t i = size_t(y) * size_t(w) + size_t(x);
      const unsigned sum = rows[i] + (y > 0 ? rows[i - size_t(w)] : 0) + (y + 1 < h ? rows[i + size_t(w)] : 0);
      // Adding 4 rounds to the nearest value. The divisor stays 9 at the border, so a corner of an
      // all-255 mask drops to 1024 / 9 = 113.
      v[i] = uint8_t((sum + 4) / 9);
    }
}

// The soft-edge mask: the picture's opaque part stretched into a rectangle inset on every side, then
// blurred; 255 inside, fading to 0 at the edge.
std::vector<uint8_t> ShapeEdge(const TDIBData& picture, Integer offset) {
  const Integer w = picture.Width(), h = picture.Height();
  // Offset 50 insets by 10 and blurs 5 times, each pass spreading one pixel. A picture too small
  // for the inset keeps an all-zero mask.
  const Integer inset = std::max({2, std::min({offset / 5, w / 2, h / 2})});
  std::vector<uint8_t> mask(size_t(w) * size_t(h), 0);
  const Integer dw = w - 2 * inset, dh = h - 2 * inset;
  if (dw > 0 && dh > 0)
    for (Integer y = 0; y < dh; ++y) {
      const uint8_t* src = picture.ScanLine(Integer(Int64(y) * h / dh));
      for (Integer x = 0; x < dw; ++x)
        if (src[size_t(Int64(x) * w / dw) * 4 + 3] != 0) mask[size_t(y + inset) * size_t(w) + size_t(x + inset)] = 255;
    }
  for (Integer pass = std::max(offset / 10, 1); pass > 0; --pass) Blur(mask, w, h);
  return mask;
}

}  // namespace

void ApplyTransparency(TDIBData& picture, const TKXTransparency& t) {
  const Integer w = picture.Width(), h = picture.Height();
  if (picture.Empty()) return;
  const Integer hi = 255 - t.Bias();
  // The lower limit never exceeds the upper: with hi = 155 and an end value of 50, lo is 155, not
  // 205.
  const Integer lo = std::min(hi, 255 - Integer(t.EndValue()));
  const TKXTransparencyStyle style = t.Style();
  std::vector<uint8_t> edge;
  if (style == TKXTransparencyStyle::ptsShapeDither) edge = ShapeEdge(picture, t.Offset());
  const Integer h2 = h / 2;

  for (Integer y = 1; y <= h; ++y) {
    uint8_t* row = picture.ScanLine(y - 1);
    for (Integer x = 1; x <= w; ++x) {
      // With ptsNone this stands, so old transparency is replaced by full opacity.
      Integer c = 255;
      bool limited = false;
      switch (style) {
        case TKXTransparencyStyle::ptsNone:
          break;
        case TKXTransparencyStyle::ptsFlat:
          c = MulDiv(255, hi, 255);
          break;
        case TKXTransparencyStyle::ptsLinear:
          c = LinearFade(t.Direction(), x, y, w, h);
          limited = true;
          break;
        case TKXTransparencyStyle::ptsCircular:
          if (h2 > 0) {
            const double dx = x - w / 2;
            // Scaling dx by h / w makes the fade an ellipse: at 200 x 100, 100 columns off centre
            // count as 50, the same as h2.
            const double ratio = double(h) / double(w);
            const double dist = std::sqrt((ratio * dx) * (ratio * dx) + double(h2 - y) * double(h2 - y));
            // The cap stops the fade at 0 outside the ellipse; the centre gets the end value
            // itself.
            const Int64 d = std::min<Int64>(Round(dist), h2);
            c = Integer(Round((1.0 - double(d) / h2) * t.EndValue()));
          }
          limited = true;
          break;
        case TKXTransparencyStyle::ptsShapeDither:
          c = MulDiv(MulDiv(255, hi, 255), edge[size_t(y - 1) * size_t(w) + size_t(x - 1)], 255);
          break;
      }
      if (limited) {
        // Offset 125 leaves the fade as it is; 175 lifts an opacity of 100 to 150 before the
        // limits apply.
        c = c + t.Offset() - 125;
        if (c > hi)
          c = hi;
        else if (c < lo)
          c = lo;
      }
      row[size_t(x - 1) * 4 + 3] = uint8_t(std::clamp(c, 0, 255));
    }
  }
}
