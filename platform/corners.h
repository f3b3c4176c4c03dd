#pragma once

// Corner selection and corner shapes of rounded rectangles, shared by the canvas and path data.

#include <cstdint>
#include <initializer_list>

enum class TCorner : uint8_t { TopLeft, TopRight, BottomLeft, BottomRight };

// A set of rectangle corners (bit n is the corner of ordinal n).
class TCorners {
 public:
  constexpr TCorners() = default;
  constexpr TCorners(std::initializer_list<TCorner> corners) {
    for (TCorner c : corners) FBits |= Bit(c);
  }
  static constexpr TCorners FromBits(uint8_t bits) {
    TCorners c;
    c.FBits = uint8_t(bits & 0x0F);
    return c;
  }
  static constexpr TCorners All() { return FromBits(0x0F); }
  static constexpr TCorners None() { return TCorners(); }
  constexpr bool Contains(TCorner c) const { return (FBits & Bit(c)) != 0; }
  constexpr bool IsEmpty() const { return FBits == 0; }
  constexpr void Include(TCorner c) { FBits |= Bit(c); }
  constexpr void Exclude(TCorner c) { FBits &= uint8_t(~Bit(c)); }
  constexpr uint8_t Bits() const { return FBits; }
  constexpr bool operator==(const TCorners& o) const { return FBits == o.FBits; }
  constexpr bool operator!=(const TCorners& o) const { return FBits != o.FBits; }

 private:
  static constexpr uint8_t Bit(TCorner c) { return uint8_t(1u << static_cast<uint8_t>(c)); }
  uint8_t FBits = 0;
};

constexpr TCorners CornerBit(TCorner c) { return TCorners{c}; }
constexpr TCorners AllCorners = TCorners::All();
constexpr bool HasCorner(TCorners set, TCorner c) { return set.Contains(c); }

// How a corner with radii is cut: a convex quarter ellipse, a straight bevel, a concave quarter ellipse
// about the corner point, or a square notch.
enum class TCornerType : uint8_t { Round, Bevel, InnerRound, InnerLine };
