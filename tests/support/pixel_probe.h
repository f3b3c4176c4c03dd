/*
 * Lets a test assert that a bitmap pixel is close to a colour; a mismatch becomes a gtest failure
 * that names the position and shows both colours in hex.
 */
#pragma once

#include "platform/bitmap.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

namespace zbtest {

inline std::string ColorText(TAlphaColor c) {
  std::ostringstream s;
  s << std::hex << "0x" << c;
  return s.str();
}

// Each channel of the unpremultiplied pixel within tol of the expected colour (alpha included).
inline ::testing::AssertionResult PixelNear(const TBitmap& b, int x, int y, TAlphaColor expected, int tol = 8) {
  const TAlphaColor got = b.Pixel(x, y);
  // With tol 8, a channel of 128 passes against 136 and fails against 137.
  const int d[4] = {AlphaOf(got) - AlphaOf(expected), RedOf(got) - RedOf(expected),
                    GreenOf(got) - GreenOf(expected), BlueOf(got) - BlueOf(expected)};
  for (int v : d)
    if (std::abs(v) > tol)
      return ::testing::AssertionFailure()
             << "pixel (" << x << "," << y << ") is " << ColorText(got) << ", expected " << ColorText(expected);
  return ::testing::AssertionSuccess();
}

}  // namespace zbtest
