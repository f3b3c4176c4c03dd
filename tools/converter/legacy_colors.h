#pragma once

// The colour identifiers a legacy stream may use for a colour ("clRed", "clWindowText"), and the
// standard values of the system colours, which nothing here can ask a desktop for.

#include "tools/converter/legacy_persistent.h"

#include <QByteArray>
#include <QByteArrayView>

namespace TKXColors {
constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;
constexpr TColor clSystemColor = TColor(0x80000000);
constexpr TColor clWindowText = clSystemColor | 8;
}  // namespace TKXColors

// The value of an identifier, compared without regard to case; false for an unknown one. System colours
// give their system value ($80000000 + index); ResolveSystemColor turns that into a plain colour.
bool IdentToColor(QByteArrayView ident, TColor& color);
// The identifier of a named colour (standard, system or special), if it has one.
bool ColorToIdent(TColor color, QByteArray& ident);
// A font's character set is stored like a colour: the class library writes the known ones as identifiers
// ("DEFAULT_CHARSET"), any other as a number.
bool IdentToCharset(QByteArrayView ident, int& charset);
bool CharsetToIdent(int charset, QByteArray& ident);
// A system colour as the standard value of a desktop with the default scheme; any other colour unchanged.
TColor ResolveSystemColor(TColor color);
