#pragma once

// The play button that web frames show over their poster, in a design box 1024 units wide and 721 high: a
// rectangle with rounded corners whose sides bulge a little, and the triangle on it. The canvas, the SVG
// writer and the player page all draw it from these, scaled by the button's width / 1024.

#include "platform/types.h"

inline constexpr char kPlayButtonOutline[] =
    "M512,1.3 C722,1.3 876,6 944,16 C990,24 1016,60 1020,120 C1023.2,200 1023.2,300 1023.2,360.5 "
    "C1023.2,421 1023.2,521 1020,601 C1016,661 990,697 944,705 C876,715 722,719.8 512,719.8 "
    "C302,719.8 148,715 80,705 C34,697 8,661 4,601 C1.8,521 1.8,421 1.8,360.5 "
    "C1.8,300 1.8,200 4,120 C8,60 34,24 80,16 C148,6 302,1.3 512,1.3 Z";
inline constexpr char kPlayButtonTriangle[] = "M407,493V206l276,144L407,493z";
inline constexpr Single kPlayButtonBoxWidth = 1024;
inline constexpr Single kPlayButtonBoxHeight = 721;
inline constexpr TAlphaColor kPlayButtonColor = 0xFFE52D27;
