#pragma once

// Legibility figures: the contrast ratio of two colours by relative luminance (1 to 21; text wants 4.5,
// the parts of a control 3), and the strongest contrast a region of a rendered picture makes with its
// ground.

#include <QColor>
#include <QImage>
#include <QRect>

#include <algorithm>
#include <cmath>

namespace zbtest {

inline double RelativeLuminance(const QColor& c) {
  auto channel = [](double v) {
    v /= 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

inline double ContrastRatio(const QColor& a, const QColor& b) {
  const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The pixel over the ground as it shows (alpha blended onto the ground).
inline QColor OverGround(QRgb pixel, const QColor& ground) {
  const QColor c = QColor::fromRgba(pixel);
  const double a = c.alphaF();
  return QColor(int(std::lround(c.red() * a + ground.red() * (1 - a))),
                int(std::lround(c.green() * a + ground.green() * (1 - a))),
                int(std::lround(c.blue() * a + ground.blue() * (1 - a))));
}

// The strongest contrast any pixel of the region makes with the ground (the whole picture without a region).
inline double MaxContrast(const QImage& image, const QColor& ground, QRect region = QRect()) {
  const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
  if (region.isNull()) region = argb.rect();
  region = region.intersected(argb.rect());
  double best = 1;
  for (int y = region.top(); y <= region.bottom(); ++y)
    for (int x = region.left(); x <= region.right(); ++x)
      best = std::max(best, ContrastRatio(OverGround(argb.pixel(x, y), ground), ground));
  return best;
}

}  // namespace zbtest
