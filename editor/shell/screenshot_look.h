#pragma once

// The first-start look of annotations on screenshots: a saturated red and a thicker line for arrows and
// outlines, red bold text (in the size the user set for new texts), and outlines that leave what they mark
// visible. Projects keep the neutral look; a sibling's format and the user's stored default formats are
// applied after this and win over it.

#include "platform/types.h"

class TVEKObject;

inline constexpr TAlphaColor kScreenshotColor = 0xFFE0302A;
inline constexpr Single kScreenshotLineWidth = 4;

// Gives a new line, outlined shape or text the screenshot look; other objects (steps, spotlights,
// markers, pictures) keep their own.
void ApplyScreenshotLook(TVEKObject& Object);
