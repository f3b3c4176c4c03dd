#pragma once

// The text forms of colours, numbers and font names that every writer shares, and the table of CSS font
// stacks. None of these depends on the process or Qt locale, and none raises.

#include "platform/types.h"

#include <vector>

#include <QString>

class TStrokeBrush;

// Colours. Hex digits are upper case.

// "#AARRGGBB" when withAlpha is set and the colour is not opaque, else "#RRGGBB" (alpha dropped).
QString AlphaColorToHex(TAlphaColor color, bool withAlpha);
// The project form: "#RRGGBB" for opaque colours, "#AARRGGBB" for all others.
QString AlphaColorToHexWithAlpha(TAlphaColor color);
// The alpha byte of a colour as an opacity (alpha / 255) with two decimals, or three where two would be
// read back (opacity x 255, rounded) as another byte: "0.5" for 0x80, "0.565" for 0x90.
QString AlphaOpacityText(TAlphaColor color);
// CSS order: "#RRGGBB" when opaque, else "#RRGGBBAA" (alpha last).
QString AlphaColorToCss(TAlphaColor color);
// Reads the project forms back. After "#": six hex digits give an opaque colour, eight are alpha first
// (so CSS "#RRGGBBAA" is read as alpha first too), three are the short form "#RGB" (each digit doubled,
// opaque). Without "#" the text is a 32-bit integer: "$" hex of up to eight digits, or signed decimal,
// whose bits are the colour. Blanks around the text are ignored. Anything else gives 0: other digit
// counts ("#FFFF", "#FFFFFFFFF"), signs or non-hex characters after "#", names such as "red".
TAlphaColor HexToAlphaColor(const QString& text);
// The same for UTF-8 text as an attribute stores it; nullptr reads as empty.
TAlphaColor HexToAlphaColor(const char* utf8);
// A Windows colour (red in the low byte, the top byte ignored) with alpha 255 or the given alpha.
TAlphaColor WinColorToAlphaColor(uint32_t winColor);
TAlphaColor WinColorToAlphaColor(uint32_t winColor, Byte alpha);
TAlphaColor ReplaceAlpha(TAlphaColor color, Byte alpha);

// Numbers.

// Fixed notation with min(decimals, 4) decimals, "." as the mark, then trailing zeros and a trailing
// mark removed ("3", "12.5", "0.1235" for 0.123456 with 6). Halves round away from zero. Infinities and
// NaN give "0".
QString FormatFloatTrimmed(Single value, Word decimals);
// The SVG stroke-dasharray value of a pattern at a thickness ("6,2"; empty without a pattern), numbers
// with at most two decimals.
QString SvgDashArray(const std::vector<float>& APattern, float AThickness);
// The SVG attributes of a stroke's dashes and cap: " stroke-dasharray=..." with " stroke-linecap=\"round\""
// for a round cap; empty for a solid flat-capped stroke.
QString SvgDashAttributes(const TStrokeBrush& AStroke);
// Keeps only digits, "-", "." and "," (both read as the decimal mark) and parses what is left: "12px"
// gives 12, "1,5" 1.5, "1e3" 13 (the letter is dropped). An empty or unparsable rest ("1.000,5", "-"),
// or one outside the float range, gives def.
Single StrToFloatLoose(const QString& text, Single def);

// Font names.

// Cuts a CSS font-family list at commas, trims and drops empty pieces, quotes pieces with blanks in
// single quotes (double quotes when the name holds an apostrophe) and joins them with "," alone. A list
// of plain names that starts with a single quote, and pieces already quoted, are left as they are. A name of other characters is written as an escaped CSS string,
// which cannot end the declaration, the rule or the style sheet.
QString QuoteFontFamilies(const QString& list);
// The first non-empty name of a font-family list, without its quotes (single or double) and blanks:
// "'Segoe UI',Arial" and "\"Segoe UI\", Arial" give Segoe UI, ",Arial" gives Arial.
QString FirstFontName(const QString& list);
// The font stack of a font name from the table (whole name, any case); other names come back unchanged.
QString CssFontFamily(const QString& name);
// The table as name=stack lines separated by CR LF, in its fixed order, for a name/value string list.
QString FontStackTableText();
