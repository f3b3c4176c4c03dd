#pragma once

// Corner selection and corner shapes of rounded rectangles, shared by the canvas and path data.

#include <cstdint>

enum class TCorner : uint8_t { TopLeft, TopRight, BottomLeft, BottomRight };

// A set of corners as bit flags (bit n is the corner of ordinal n).
using TCorners = uint8_t;

constexpr TCorners CornerBit(TCorner c) { return TCorners(1u << static_cast<uint8_t>(c)); }
constexpr TCorners AllCorners = 0x0F;
constexpr bool HasCorner(TCorners set, TCorner c) { return (set & CornerBit(c)) != 0; }

enum class TCornerType : uint8_t { Round, Bevel, InnerRound, InnerLine };
