/*
 * Translates colours and character sets between numbers and identifier names, and turns system
 * colours into fixed ones. The name lookups walk two constant tables that serve both directions;
 * on a miss they return false and leave the output argument as it was. ResolveSystemColor has a
 * table of its own, so the result does not depend on the desktop it runs on.
 */
#include "tools/converter/legacy_colors.h"

#include <iterator>

namespace {

struct TColorIdent {
  TColor Value;
  const char* Name;
};

// Puts the system marker over an index, so that Sys(15) differs from the plain colour 15;
// ResolveSystemColor takes the two apart again.
constexpr TColor Sys(int index) { return TKXColors::clSystemColor | index; }

// Plain values hold red in the lowest byte: 0x0000FF is clRed and 0xFF0000 is clBlue. The first
// match wins in both directions, so a second entry with the same value or name would never be
// found.
constexpr TColorIdent kColorIdents[] = {
    {0x000000, "clBlack"},      {0x000080, "clMaroon"},   {0x008000, "clGreen"},      {0x008080, "clOlive"},
    {0x800000, "clNavy"},       {0x800080, "clPurple"},   {0x808000, "clTeal"},       {0x808080, "clGray"},
    {0xC0C0C0, "clSilver"},     {0x0000FF, "clRed"},      {0x00FF00, "clLime"},       {0x00FFFF, "clYellow"},
    {0xFF0000, "clBlue"},       {0xFF00FF, "clFuchsia"},  {0xFFFF00, "clAqua"},       {0xFFFFFF, "clWhite"},
    {0xC0DCC0, "clMoneyGreen"}, {0xF0CAA6, "clSkyBlue"},  {0xF0FBFF, "clCream"},      {0xA4A0A0, "clMedGray"},
    {Sys(10), "clActiveBorder"}, {Sys(2), "clActiveCaption"}, {Sys(12), "clAppWorkSpace"},
    {Sys(1), "clBackground"}, {Sys(15), "clBtnFace"}, {Sys(20), "clBtnHighlight"}, {Sys(16), "clBtnShadow"},
    {Sys(18), "clBtnText"}, {Sys(9), "clCaptionText"}, {TKXColors::clDefault, "clDefault"},
    {Sys(27), "clGradientActiveCaption"}, {Sys(28), "clGradientInactiveCaption"}, {Sys(17), "clGrayText"},
    {Sys(13), "clHighlight"}, {Sys(14), "clHighlightText"}, {Sys(26), "clHotLight"},
    {Sys(11), "clInactiveBorder"}, {Sys(3), "clInactiveCaption"}, {Sys(19), "clInactiveCaptionText"},
    {Sys(24), "clInfoBk"}, {Sys(23), "clInfoText"}, {Sys(4), "clMenu"}, {Sys(30), "clMenuBar"},
    {Sys(29), "clMenuHighlight"}, {Sys(7), "clMenuText"}, {TKXColors::clNone, "clNone"},
    {Sys(0), "clScrollBar"}, {Sys(21), "cl3DDkShadow"}, {Sys(22), "cl3DLight"}, {Sys(5), "clWindow"},
    {Sys(6), "clWindowFrame"}, {Sys(8), "clWindowText"},
};

struct TCharsetIdent {
  int Value;
  const char* Name;
};

constexpr TCharsetIdent kCharsetIdents[] = {
    {0, "ANSI_CHARSET"},         {1, "DEFAULT_CHARSET"},      {2, "SYMBOL_CHARSET"},   {77, "MAC_CHARSET"},
    {128, "SHIFTJIS_CHARSET"},   {129, "HANGEUL_CHARSET"},    {130, "JOHAB_CHARSET"},  {134, "GB2312_CHARSET"},
    {136, "CHINESEBIG5_CHARSET"}, {161, "GREEK_CHARSET"},     {162, "TURKISH_CHARSET"}, {163, "VIETNAMESE_CHARSET"},
    {177, "HEBREW_CHARSET"},     {178, "ARABIC_CHARSET"},     {186, "BALTIC_CHARSET"}, {204, "RUSSIAN_CHARSET"},
    {222, "THAI_CHARSET"},       {238, "EASTEUROPE_CHARSET"}, {255, "OEM_CHARSET"},
};

// Packs in the same order as the table above: Rgb(0, 120, 215) is 0xD77800.
constexpr TColor Rgb(int r, int g, int b) { return TColor(r | (g << 8) | (b << 16)); }

// The system colours of a desktop with the default scheme, by index; index 25 is unassigned.
constexpr TColor kSystemColors[] = {
    Rgb(200, 200, 200), Rgb(0, 0, 0),       Rgb(153, 180, 209), Rgb(191, 205, 219), Rgb(240, 240, 240),
    Rgb(255, 255, 255), Rgb(100, 100, 100), Rgb(0, 0, 0),       Rgb(0, 0, 0),       Rgb(0, 0, 0),
    Rgb(180, 180, 180), Rgb(244, 247, 252), Rgb(171, 171, 171), Rgb(0, 120, 215),   Rgb(255, 255, 255),
    Rgb(240, 240, 240), Rgb(160, 160, 160), Rgb(109, 109, 109), Rgb(0, 0, 0),       Rgb(0, 0, 0),
    Rgb(255, 255, 255), Rgb(105, 105, 105), Rgb(227, 227, 227), Rgb(0, 0, 0),       Rgb(255, 255, 225),
    Rgb(0, 0, 0),       Rgb(0, 102, 204),   Rgb(185, 209, 234), Rgb(215, 228, 242), Rgb(51, 153, 255),
    Rgb(240, 240, 240),
};

}  // namespace

// Case is ignored but the whole name must match: "CLRED" finds clRed, while "clBtn" does not find
// clBtnFace. The -1 tells Qt that the table's name ends at its NUL.
bool IdentToColor(QByteArrayView ident, TColor& color) {
  for (const TColorIdent& c : kColorIdents)
    if (qstrnicmp(ident.data(), ident.size(), c.Name, -1) == 0) {
      color = c.Value;
      return true;
    }
  return false;
}

bool IdentToCharset(QByteArrayView ident, int& charset) {
  for (const TCharsetIdent& c : kCharsetIdents)
    if (qstrnicmp(ident.data(), ident.size(), c.Name, -1) == 0) {
      charset = c.Value;
      return true;
    }
  return false;
}

// Numbers outside the table, such as 3, have no name, so the caller must be ready for false.
bool CharsetToIdent(int charset, QByteArray& ident) {
  for (const TCharsetIdent& c : kCharsetIdents)
    if (c.Value == charset) {
      ident = c.Name;
      return true;
    }
  return false;
}

// Matches the exact number only: 0x000081 does not become clMaroon.
bool ColorToIdent(TColor color, QByteArray& ident) {
  for (const TColorIdent& c : kColorIdents)
    if (c.Value == color) {
      ident = c.Name;
      return true;
    }
  return false;
}

TColor ResolveSystemColor(TColor color) {
  // A colour without the marker in its top byte comes back unchanged.
  if ((uint32_t(color) & 0xFF000000u) != uint32_t(TKXColors::clSystemColor)) return color;
  const uint32_t index = uint32_t(color) & 0x00FFFFFFu;
  // The table covers indices 0 to 30, so Sys(15) gives Rgb(240, 240, 240) and index 31 or higher
  // gives black.
  return index < std::size(kSystemColors) ? kSystemColors[index] : TKXColors::clBlack;
}
