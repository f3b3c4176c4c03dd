/*
 * Gives the program fixed-width names for its scalars and packs colours into one 32-bit value. The
 * channel readers and MakeColor are inverses over the same byte order, and all are constexpr, so
 * colours can be compile-time constants.
 */
#pragma once

// The scalar types the stored formats and the model are written in.

#include <cstdint>

using Single = float;
using Double = double;
using Extended = double;
using Integer = int32_t;
using Int64 = int64_t;
using Byte = uint8_t;
using Word = uint16_t;
using Cardinal = uint32_t;

// 32-bit ARGB, alpha in the top byte: the same layout as QRgb.
using TAlphaColor = uint32_t;

namespace TAlphaColors {
constexpr TAlphaColor Null = 0x00000000;
constexpr TAlphaColor Black = 0xFF000000;
constexpr TAlphaColor White = 0xFFFFFFFF;
constexpr TAlphaColor Red = 0xFFFF0000;
constexpr TAlphaColor Lime = 0xFF00FF00;
constexpr TAlphaColor Blue = 0xFF0000FF;
constexpr TAlphaColor Yellow = 0xFFFFFF00;
constexpr TAlphaColor Gray = 0xFF808080;
constexpr TAlphaColor Silver = 0xFFC0C0C0;
constexpr TAlphaColor Lightgray = 0xFFD3D3D3;
constexpr TAlphaColor Darkgray = 0xFFA9A9A9;
constexpr TAlphaColor Orange = 0xFFFFA500;
constexpr TAlphaColor Green = 0xFF008000;
constexpr TAlphaColor Navy = 0xFF000080;
constexpr TAlphaColor Gold = 0xFFFFD700;
constexpr TAlphaColor Purple = 0xFF800080;
constexpr TAlphaColor Cornflowerblue = 0xFF6495ED;
constexpr TAlphaColor Dodgerblue = 0xFF1E90FF;
constexpr TAlphaColor Whitesmoke = 0xFFF5F5F5;
}  // namespace TAlphaColors

constexpr Byte AlphaOf(TAlphaColor c) { return Byte(c >> 24); }
// The cast to Byte drops the higher channels: 0x663399FF shifted by 16 is 0x6633, which leaves
// 0x33.
constexpr Byte RedOf(TAlphaColor c) { return Byte(c >> 16); }
constexpr Byte GreenOf(TAlphaColor c) { return Byte(c >> 8); }
constexpr Byte BlueOf(TAlphaColor c) { return Byte(c); }
// Each channel is widened before its shift, since a Byte would promote to signed int and an alpha
// of 255 would not fit there once shifted by 24. Red 0x33, green 0x99, blue 0xFF, alpha 0x66 give
// 0x663399FF.
constexpr TAlphaColor MakeColor(Byte r, Byte g, Byte b, Byte a = 255) {
  return (TAlphaColor(a) << 24) | (TAlphaColor(r) << 16) | (TAlphaColor(g) << 8) | TAlphaColor(b);
}
