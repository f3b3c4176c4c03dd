#pragma once

// The play button of web frames in exported documents: the shapes are the canvas's own; these style rules
// make it grow on hover.

#include "engine/model/play_button.h"

// Two rules, each ended by CR LF; they apply to a web frame whose classes hold "playbutton".
inline constexpr char kWebFramePlayButtonCSS[] =
    ".webframe.playbutton:hover g { transform:scale(1.1); fill-opacity:1 }\r\n"
    ".webframe.playbutton>g { transition:0.3s }\r\n";
