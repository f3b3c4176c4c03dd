#pragma once

// Computed styles of the HTML text component and the cascade that produces them: the built-in defaults,
// then the author sheets (the panel's Styles, the document's style elements) by specificity and order,
// then the style attribute; "!important" wins over all of those. Inherited properties come from the
// parent's computed style.

#include "platform/html/html_css.h"
#include "platform/types.h"

#include <QString>

#include <vector>

class TElement;
class TCSSStyleSheet;

enum class THAlign : uint8_t { thInherit, thStart, thEnd, thLeft, thRight, thCenter, thJustify, thXCenter };

enum class TDisplayStyle : uint8_t {
  dsInline, dsBlock, dsInlineBlock, dsNone, dsTable, dsTableRow, dsTableRowGroup, dsTableCell, dsListItem,
  dsFlex, dsInlineFlex, dsInlineTable
};

enum class TVertAlign : uint8_t { vaBaseline, vaTop, vaBottom, vaMiddle, vaSub, vaSuper, vaTextTop, vaTextBottom };

enum class TListStyleType : uint8_t {
  lsNone, lsDisc, lsCircle, lsSquare, lsDecimal, lsLowerAlpha, lsUpperAlpha, lsLowerRoman, lsUpperRoman
};

enum class TBorderStyle : uint8_t { bsNone, bsHidden, bsSolid, bsDotted, bsDashed, bsDouble, bsGroove, bsRidge, bsInset, bsOutset };

enum class TGradientDirection : uint8_t { gdTop, gdLeft, gdRight, gdBottom, gdTopLeft, gdTopRight, gdBottomLeft, gdBottomRight };

enum class TWhiteSpace : uint8_t { wsNormal, wsNoWrap, wsPre, wsPreWrap, wsPreLine };

enum class TTextTransform : uint8_t { ttNone, ttUppercase, ttLowercase, ttCapitalize };

// A length that may be a percentage of the containing block's width, or auto.
struct THtLength {
  Single Value = 0;
  bool Percent = false;
  bool Auto = false;
  Single Resolve(Single base) const { return Auto ? 0 : Percent ? Value * base / 100 : Value; }
};

// Bits of TBaseElementStyle::TextStyle().
namespace THtTextStyle {
constexpr Byte Bold = 1;
constexpr Byte Italic = 2;
constexpr Byte Underline = 4;
}  // namespace THtTextStyle

struct TGradientStop {
  TAlphaColor Color = 0;
  Single Position = -1;  // 0..1, -1 when not given
};

struct THtGradient {
  std::vector<TGradientStop> Stops;  // in order
  bool Radial = false;
  TGradientDirection Direction = TGradientDirection::gdBottom;
  // The angle of a linear gradient in CSS degrees (0 up, 90 right); Corner: it points into a corner
  // (Direction) and its angle follows the box's shape.
  Single Angle = 180;
  bool Corner = false;
  bool IsEmpty() const { return Stops.empty(); }
};

struct THtBorderSide {
  Single Width = 0;  // pixels; 0 when the style is none or hidden
  TBorderStyle Style = TBorderStyle::bsNone;
  TAlphaColor Color = 0xFF000000;
};

enum THtSide { sdTop = 0, sdRight = 1, sdBottom = 2, sdLeft = 3 };

class TBaseElementStyle {
 public:
  // A CSS font-family list as written, e.g. "Arial,sans-serif".
  const QString& FontFamily() const { return FFontFamily; }
  // Font size in pixels; FontSizePx() is the whole-pixel size (halves to even).
  Single FontSize() const { return FFontSize; }
  Integer FontSizePx() const;
  Byte TextStyle() const { return FTextStyle; }
  // CSS weight, 100 to 900 (bold text is 600 and above).
  int FontWeight() const { return FFontWeight; }
  bool LineThrough() const { return FLineThrough; }
  Single LetterSpacing() const { return FLetterSpacing; }
  Single WordSpacing() const { return FWordSpacing; }
  const THtLength& TextIndent() const { return FTextIndent; }
  TTextTransform TextTransform() const { return FTextTransform; }
  bool SmallCaps() const { return FSmallCaps; }
  // Long words may break anywhere (overflow-wrap, word-break) instead of overflowing.
  bool BreakLongWords() const { return FBreakLongWords; }
  // The box clips its content and lays out its children on their own (overflow other than visible).
  bool OverflowHidden() const { return FOverflowHidden; }
  bool BorderBoxSizing() const { return FBorderBox; }
  // A shift of the baseline in pixels for vertical-align lengths (positive: up).
  Single VerticalAlignLength() const { return FVerticalAlignLength; }
  TAlphaColor TextColor() const { return FTextColor; }
  THAlign TextAlign() const { return FTextAlign; }
  TDisplayStyle Display() const { return FDisplay; }
  TVertAlign VerticalAlign() const { return FVerticalAlign; }
  TListStyleType ListStyleType() const { return FListStyleType; }
  TWhiteSpace WhiteSpace() const { return FWhiteSpace; }
  bool RightToLeft() const { return FRightToLeft; }
  // Line height: a factor of the font size when LineHeightIsFactor (a number, inherited as the number),
  // else pixels (lengths and percentages, computed here and inherited as pixels); negative for "normal"
  // (0 is a real line height: lines collapse onto each other, as in browsers).
  Single LineHeight() const { return FLineHeight; }
  bool LineHeightIsFactor() const { return FLineHeightIsFactor; }

  bool BackgroundPresent() const { return AlphaOf(FBackgroundColor) != 0 || !FGradient.IsEmpty(); }
  TAlphaColor BackgroundColor() const { return FBackgroundColor; }
  const THtGradient& BackgroundGradient() const { return FGradient; }

  const THtBorderSide& Border(THtSide s) const { return FBorder[s]; }
  Single BorderTopWidthPx() const { return FBorder[sdTop].Width; }
  TAlphaColor BorderTopColor() const { return FBorder[sdTop].Color; }
  TBorderStyle BorderTopStyle() const { return FBorder[sdTop].Style; }
  bool BorderCollapse() const { return FBorderCollapse; }
  Single BorderSpacingH() const { return FBorderSpacingH; }
  Single BorderSpacingV() const { return FBorderSpacingV; }

  // Padding and margins in pixels (a percentage reads as 0 here; PaddingLength and MarginLength keep it).
  Single Padding(THtSide s) const { return FPadding[s].Percent ? 0 : FPadding[s].Value; }
  Single PaddingLeft() const { return Padding(sdLeft); }
  Single PaddingRight() const { return Padding(sdRight); }
  Single Margin(THtSide s) const { return FMargin[s].Percent || FMargin[s].Auto ? 0 : FMargin[s].Value; }
  const THtLength& PaddingLength(THtSide s) const { return FPadding[s]; }
  const THtLength& MarginLength(THtSide s) const { return FMargin[s]; }

  // Width as written in CSS or the width attribute: pixels, or a percentage when WidthIsPercent.
  Single Width() const { return FWidth; }
  bool WidthIsPercent() const { return FWidthIsPercent; }
  bool HasWidth() const { return FHasWidth; }
  // Height in pixels as written (percentages are not taken).
  Single Height() const { return FHeight; }
  bool HasHeight() const { return FHasHeight; }

  bool IsBlockLike() const { return FDisplay != TDisplayStyle::dsInline && FDisplay != TDisplayStyle::dsNone; }

 private:
  QString FFontFamily = QStringLiteral("Times New Roman");
  Single FFontSize = 16;
  Byte FTextStyle = 0;
  int FFontWeight = 400;
  bool FLineThrough = false;
  Single FLetterSpacing = 0, FWordSpacing = 0;
  THtLength FTextIndent;
  TTextTransform FTextTransform = TTextTransform::ttNone;
  bool FSmallCaps = false;
  bool FBreakLongWords = false;
  bool FOverflowHidden = false;
  bool FBorderBox = false;
  Single FVerticalAlignLength = 0;
  TAlphaColor FTextColor = 0xFF000000;
  THAlign FTextAlign = THAlign::thStart;
  TDisplayStyle FDisplay = TDisplayStyle::dsInline;
  TVertAlign FVerticalAlign = TVertAlign::vaBaseline;
  TListStyleType FListStyleType = TListStyleType::lsDisc;
  TWhiteSpace FWhiteSpace = TWhiteSpace::wsNormal;
  bool FRightToLeft = false;
  Single FLineHeight = -1;
  bool FLineHeightIsFactor = false;
  TAlphaColor FBackgroundColor = 0;
  THtGradient FGradient;
  THtBorderSide FBorder[4];
  bool FBorderCollapse = false;
  Single FBorderSpacingH = 0, FBorderSpacingV = 0;
  THtLength FPadding[4];
  THtLength FMargin[4];
  Single FWidth = 0;
  bool FWidthIsPercent = false;
  bool FHasWidth = false;
  Single FHeight = 0;
  bool FHasHeight = false;
  friend class THtStyleResolver;
  friend struct THtCascade;
};

// Expands shorthands (font, background, border…, margin, padding, list-style, text-decoration) into the
// parts the cascade works on; other declarations pass through.
std::vector<TCSSDeclaration> CssExpandShorthands(const std::vector<TCSSDeclaration>& decls);

// Whether the cascade takes a declaration: a property it knows (a shorthand: every part it expands to) with a
// value it reads.
bool CssKnownDeclaration(const TCSSDeclaration& declaration);

// Parses a CSS colour: #rgb, #rgba, #rrggbb, #rrggbbaa (alpha last), rgb(), rgba(), names, transparent.
bool CssParseColor(const QString& text, TAlphaColor& color);
// Parses a background-image value with a linear or radial gradient; false for anything else.
bool CssParseGradient(const QString& text, THtGradient& gradient);

// Computes the styles of a whole tree.
class THtStyleResolver {
 public:
  THtStyleResolver(const TCSSStyleSheet& userAgent, const std::vector<const TCSSStyleSheet*>& author);
  // Computes the style of Root and everything below it; Parent is the style inherited by Root.
  void ResolveTree(TElement* root, const TBaseElementStyle& parent) const;
  // The built-in defaults (display of block elements, headings, lists, tables…).
  static const TCSSStyleSheet& DefaultSheet();

 private:
  const TCSSStyleSheet& FUA;
  std::vector<const TCSSStyleSheet*> FAuthor;
  void Resolve(TElement* e, const TBaseElementStyle& parent) const;
};
