#pragma once

// The enumerations of the legacy object model, in the ordinal order the files were written with, each
// paired with the names its values are stored under.

#include "platform/types.h"

#include <QByteArrayView>

#include <span>

// The stored names of one enumeration (or of the elements of a set), in ordinal order.
struct TKXEnumInfo {
  std::span<const char* const> Names;

  // The ordinal of a stored name, compared without regard to case; -1 for none.
  int IndexOf(QByteArrayView name) const;
  // The stored name of an ordinal; nullptr outside the range.
  const char* NameOf(Int64 ordinal) const;
};

enum class TKXShapeStyle : uint8_t { pssRectangle, pssSquare, pssRoundRect, pssRoundSquare, pssEllipse, pssCircle, pssMask };
enum class TKXMaskAlign : uint8_t {
  maNone, maTile, maStretchXY, maStretchX, maStretchY, maAlignTopLeft, maAlignBottomLeft, maAlignTopRight, maAlignBottomRight
};
enum class TKXBrushStyle : uint8_t { pbsClear, pbsSolid, pbsGradient, pbsBitmap };
enum class TKXTransparencyStyle : uint8_t { ptsNone, ptsFlat, ptsLinear, ptsCircular, ptsShapeDither };
enum class TKXEffectStyle : uint8_t { pesNone, pesButtonize, pesSoftBevel, pesInset };
enum class TKXShadowStyle : uint8_t { pssNone, pssDropShadow, pssSunShadow, pssGlow };
// Supersampling factor 1 to 4.
enum class TKXAntiAlias : uint8_t { paaNone, paaDouble, paaTriple, paaQuadruple };
enum class TDrawStyle : uint8_t { pdsStretch, pdsAutosize, pdsTile };
enum class TKXCalloutShape : uint8_t { csRectangle, csRoundRect, csEllipse, csBubble };
enum class TAlignment : uint8_t { taLeftJustify, taRightJustify, taCenter };
enum class TFontPitch : uint8_t { fpDefault, fpVariable, fpFixed };
enum class TFontQuality : uint8_t {
  fqDefault, fqDraft, fqProof, fqNonAntialiased, fqAntialiased, fqClearType, fqClearTypeNatural
};

// Font styles are a set: one bit per element, in the order of kFontStyleNames.
using TFontStyles = uint8_t;
namespace TFontStyle {
constexpr TFontStyles fsBold = 1;
constexpr TFontStyles fsItalic = 2;
constexpr TFontStyles fsUnderline = 4;
constexpr TFontStyles fsStrikeOut = 8;
}  // namespace TFontStyle

extern const TKXEnumInfo kShapeStyleNames;
extern const TKXEnumInfo kMaskAlignNames;
extern const TKXEnumInfo kBrushStyleNames;
extern const TKXEnumInfo kTransparencyStyleNames;
extern const TKXEnumInfo kEffectStyleNames;
extern const TKXEnumInfo kShadowStyleNames;
extern const TKXEnumInfo kAntiAliasNames;
extern const TKXEnumInfo kDrawStyleNames;
extern const TKXEnumInfo kCalloutShapeNames;
extern const TKXEnumInfo kAlignmentNames;
extern const TKXEnumInfo kFontPitchNames;
extern const TKXEnumInfo kFontQualityNames;
extern const TKXEnumInfo kFontStyleNames;
