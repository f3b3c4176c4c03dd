#pragma once

// The transparency rule of the legacy objects: the alpha byte of every pixel of a 32-bit picture is
// computed from the transparency settings (flat, linear or circular fade, or a soft edge following the
// picture's own shape).

class TDIBData;
class TKXTransparency;

void ApplyTransparency(TDIBData& picture, const TKXTransparency& transparency);
