/*
 * Mixes two colours channel by channel.
 */
#include "platform/color.h"

#include "platform/numeric.h"

TAlphaColor InterpolateColor(TAlphaColor start, TAlphaColor stop, float t) {
  // From 10 to 20, t = 0.25 gives 12.5, rounded to 12; t above 1 can overshoot, hence the clamp.
  auto ch = [t](int a, int b) { return Byte(EnsureRange<Int64>(Round(a + (b - a) * double(t)), 0, 255)); };
  return MakeColor(ch(RedOf(start), RedOf(stop)), ch(GreenOf(start), GreenOf(stop)), ch(BlueOf(start), BlueOf(stop)),
                   ch(AlphaOf(start), AlphaOf(stop)));
}
