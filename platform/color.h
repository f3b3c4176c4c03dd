#pragma once

// Colour blending: gradients and colour animations mix colours by this one rule.

#include "platform/types.h"

// Each channel, alpha included, from start to stop by t (0 start, 1 stop), halves rounded to even and
// kept within 0..255.
TAlphaColor InterpolateColor(TAlphaColor start, TAlphaColor stop, float t);
