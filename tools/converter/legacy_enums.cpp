/*
 * Translates between the ordinals of the legacy enumerations and the names stored for them. Each
 * enumeration has a table of strings in which the position is the ordinal; Names() wraps it as a
 * TKXEnumInfo, and the two methods search it, one in each direction. The tables are
 * constant-initialized, so other static data may use them during start-up.
 */
#include "tools/converter/legacy_enums.h"

#include <QByteArray>

#include <iterator>

int TKXEnumInfo::IndexOf(QByteArrayView name) const {
  // The whole name has to match, not a prefix: the length bounds one side and -1 lets the other
  // run to its terminating zero. "PSSCIRCLE" gives 5, "pss" gives -1.
  for (size_t i = 0; i < Names.size(); ++i)
    if (qstrnicmp(name.data(), name.size(), Names[i], -1) == 0) return int(i);
  return -1;
}

const char* TKXEnumInfo::NameOf(Int64 ordinal) const {
  // The range is tested on the 64-bit value before it is narrowed to an index, so a negative or
  // huge ordinal gives nullptr.
  return ordinal >= 0 && ordinal < Int64(Names.size()) ? Names[size_t(ordinal)] : nullptr;
}

namespace {

// Each table must name every value of its enumeration, checked against the last one.
template <typename E, size_t N>
constexpr TKXEnumInfo Names(const char* const (&names)[N], E last) {
  // A throw reached during constant evaluation is a compile error, so a wrong count stops the
  // build. pssMask is 6, and 6 + 1 matches the seven names of kShapeStyle. Only the count is
  // checked; the order has to be kept in step by hand.
  if (size_t(last) + 1 != N) throw "the name table does not match its enumeration";
  return TKXEnumInfo{std::span<const char* const>(names, N)};
}

constexpr const char* kShapeStyle[] = {"pssRectangle", "pssSquare", "pssRoundRect", "pssRoundSquare",
                                       "pssEllipse", "pssCircle", "pssMask"};
constexpr const char* kMaskAlign[] = {"maNone", "maTile", "maStretchXY", "maStretchX", "maStretchY",
                                      "maAlignTopLeft", "maAlignBottomLeft", "maAlignTopRight",
                                      "maAlignBottomRight"};
constexpr const char* kBrushStyle[] = {"pbsClear", "pbsSolid", "pbsGradient", "pbsBitmap"};
constexpr const char* kTransparencyStyle[] = {"ptsNone", "ptsFlat", "ptsLinear", "ptsCircular", "ptsShapeDither"};
constexpr const char* kEffectStyle[] = {"pesNone", "pesButtonize", "pesSoftBevel", "pesInset"};
constexpr const char* kShadowStyle[] = {"pssNone", "pssDropShadow", "pssSunShadow", "pssGlow"};
constexpr const char* kAntiAlias[] = {"paaNone", "paaDouble", "paaTriple", "paaQuadruple"};
constexpr const char* kDrawStyle[] = {"pdsStretch", "pdsAutosize", "pdsTile"};
constexpr const char* kCalloutShape[] = {"csRectangle", "csRoundRect", "csEllipse", "csBubble"};
constexpr const char* kAlignment[] = {"taLeftJustify", "taRightJustify", "taCenter"};
constexpr const char* kFontPitch[] = {"fpDefault", "fpVariable", "fpFixed"};
constexpr const char* kFontQuality[] = {"fqDefault", "fqDraft", "fqProof", "fqNonAntialiased", "fqAntialiased",
                                        "fqClearType", "fqClearTypeNatural"};
constexpr const char* kFontStyle[] = {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"};

}  // namespace

constinit const TKXEnumInfo kShapeStyleNames = Names(kShapeStyle, TKXShapeStyle::pssMask);
constinit const TKXEnumInfo kMaskAlignNames = Names(kMaskAlign, TKXMaskAlign::maAlignBottomRight);
constinit const TKXEnumInfo kBrushStyleNames = Names(kBrushStyle, TKXBrushStyle::pbsBitmap);
constinit const TKXEnumInfo kTransparencyStyleNames = Names(kTransparencyStyle, TKXTransparencyStyle::ptsShapeDither);
constinit const TKXEnumInfo kEffectStyleNames = Names(kEffectStyle, TKXEffectStyle::pesInset);
constinit const TKXEnumInfo kShadowStyleNames = Names(kShadowStyle, TKXShadowStyle::pssGlow);
constinit const TKXEnumInfo kAntiAliasNames = Names(kAntiAlias, TKXAntiAlias::paaQuadruple);
constinit const TKXEnumInfo kDrawStyleNames = Names(kDrawStyle, TDrawStyle::pdsTile);
constinit const TKXEnumInfo kCalloutShapeNames = Names(kCalloutShape, TKXCalloutShape::csBubble);
constinit const TKXEnumInfo kAlignmentNames = Names(kAlignment, TAlignment::taCenter);
constinit const TKXEnumInfo kFontPitchNames = Names(kFontPitch, TFontPitch::fpFixed);
constinit const TKXEnumInfo kFontQualityNames = Names(kFontQuality, TFontQuality::fqClearTypeNatural);
// The last element is given by its position, not its bit: fsStrikeOut is 8, which is 1 << 3, and 3
// + 1 matches the four names.
constinit const TKXEnumInfo kFontStyleNames = Names(kFontStyle, 3);
