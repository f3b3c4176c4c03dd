#pragma once

// The play button that web frames show over their poster, as the exported documents draw it: the outline
// and the triangle in a design box 1024 units wide and 721 high, its colours, and the style rules that
// make it grow on hover. The SVG writer and the player page both draw it from these.

#include "platform/types.h"

// A rectangle with rounded corners whose sides bulge a little, filling nearly the whole box; it starts at
// the right edge and closes where it started.
inline constexpr char kPlayButtonOutline[] =
    "M1013,360.5 C1013,421 1013,521 1010,601 C1006,661 980,697 934,705 C866,715 712,719.8 512,719.8 "
    "C312,719.8 158,715 90,705 C44,697 18,661 14,601 C11,521 11,421 11,360.5 "
    "C11,300 11,200 14,120 C18,60 44,24 90,16 C158,6 312,1.3 512,1.3 "
    "C712,1.3 866,6 934,16 C980,24 1006,60 1010,120 C1013,200 1013,300 1013,360.5 Z";
inline constexpr char kPlayButtonTriangle[] = "M407,493V206l276,144L407,493z";
inline constexpr Single kPlayButtonBoxWidth = 1024;
inline constexpr Single kPlayButtonBoxHeight = 721;
inline constexpr TAlphaColor kPlayButtonColor = 0xFFE52D27;
// Two rules, each ended by CR LF; they apply to a web frame whose classes hold "playbutton".
inline constexpr char kWebFramePlayButtonCSS[] =
    ".webframe.playbutton:hover g { transform:scale(1.1); fill-opacity:1 }\r\n"
    ".webframe.playbutton>g { transition:0.3s }\r\n";
