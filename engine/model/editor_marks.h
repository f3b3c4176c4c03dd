#pragma once

// Shared by the objects that draw the editor's marks (frame outlines, link areas, badges, placeholders).

#include "platform/types.h"

// The editor's blue: frame number badges, frame outlines, link areas, placeholders.
constexpr TAlphaColor kEditorBlue = 0xFF1E83FF;
