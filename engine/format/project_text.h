#pragma once

// The text forms of values in the project document: numbers, booleans, points, point and value lists,
// rectangles, escaped XML text, file references, and the fixed table of enumeration names. Shared by the
// project reader and writer, the object elements, the web export and the SVG import. Nothing here
// depends on the process or Qt locale, and nothing raises: bad text reads as 0, the caller's default, the
// zero rectangle or the first name of a group.

#include "platform/geometry.h"
#include "platform/types.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

// ---- numbers

// The stored float form: rounded to six significant digits, then exactly `digits` decimals (four unless
// given; clamped to 0..18) with "." ("1.0000", "-12.5000", "0.1235" for 0.123456, "1234.5700" for
// 1234.5678). Values of a million or more stay in fixed notation ("1234570.0000"), since the readers
// of lists and points drop letters and would misread an exponent. Infinities and NaN are written as 0.
QString FloatToFixedText(Single value);
QString FloatToFixedText(Single value, Integer digits);
// FloatToFixedText with four decimals, as UTF-8 for an attribute.
QByteArray FloatToFixedUtf8(Single value);
// The display form: 1 to 4 decimals (a count outside is clamped), trailing zeros and a trailing mark cut
// ("2.5", "3", "10"). The mark is "." unless the caller passes the one the user reads.
QString FloatToText(Single value, Integer digits, QChar decimalMark = QLatin1Char('.'));
// FloatToText with "." followed by "px", for CSS.
QString FloatToPxText(Single value, Integer digits);

// "true" or "false".
QString BoolToText(bool value);
// The first character decides, in either case: 1, t, y are true; 0, f, n false; anything else is def.
bool ParseBoolText(const QString& text, bool def);
// The same for UTF-8 text as an attribute stores it; nullptr reads as empty.
bool ParseBoolText(const char* utf8, bool def);
// A float attribute: "," read as ".", exponents accepted; empty or unparsable text gives def.
double ParseFloatText(const QString& text, double def);

// ---- escaped text

// "&", "<", ">", the double quote and the apostrophe replaced by their entities ("&" first, so entities
// are not escaped twice).
QString XmlEscape(const QString& text);
// Plain text as HTML content: markup characters escaped, each line break (CR LF, CR or LF) as "<br/>".
QString PlainTextToHTML(const QString& text);

// ---- enumeration names

// The groups of FormatNameTable in table order. Each lists the stored names of one enumeration by
// ordinal; the last two are the XML special characters and their entities.
enum class TFormatNameGroup : uint8_t {
  BackgroundMode,       // canvas background mode
  FrameAlign,           // frame layout
  BackgroundAudioPlay,  // background audio start
  StrokeDash,
  FillType,
  LineStyle,
  LineCap,
  LineCapSize,          // ordinal 0 (the smallest cap) is "normal", ordinal 1 (the default) "small"
  AnimationScope,
  AnimationKind,
  Interpolation,
  FramePosition,        // frame fit mode
  TransitionType,
  TextKind,
  VerticalAlign,
  StepType,
  EffectKind,           // image effect kind
  EffectShape,          // image effect shape
  XmlChars,
  XmlEntities,
};

inline constexpr int kFormatNameCount = 144;

// The stored names, lower case but for "roundRect". Files depend on every position: never reorder.
inline constexpr std::array<const char*, kFormatNameCount> FormatNameTable = {
    // 0: background modes
    "fill", "tile",
    // 2: frame layouts
    "none", "grid", "zigzag", "horizontal", "horizontalspaced", "vertical", "verticalspaced", "spiralout",
    "spiralin",
    // 11: background audio start
    "start", "slide2", "autoplay", "autoplayonly",
    // 15: stroke dash styles
    "solid", "dash", "dot", "dashdot", "dashdotdot", "custom",
    // 21: fill types
    "none", "color", "gradientlinear", "gradientradial", "bitmap", "effectblur", "effectpixelate",
    "effectmagnify",
    // 29: line styles
    "curved", "bent", "smoothcurved", "scurved", "zigzag",
    // 34: line caps
    "none", "circle", "square", "diamond", "arrow",
    // 39: line cap sizes
    "normal", "small", "large", "extralarge",
    // 43: animation scopes
    "framein", "frameout", "hover", "click",
    // 47: animation kinds
    "show", "hide", "fadein", "fadeout", "scale", "scaleby", "rotate", "rotateby", "stroke", "typetext",
    "counttext", "play", "moveleft", "moveright", "movetop", "movebottom", "moveby", "cursorclick",
    "cursormove", "cursormoveclick", "cursorclickmove", "cursordrag", "cursordragmarquee", "cursordblclick",
    "cursorrightclick", "spotlightzoomin", "spotlightzoomout", "spotlightmove", "spotlightchain",
    "spotlightcursor", "strokecolor", "fillcolor", "textcolor", "opacity", "movepath", "svgstroke", "svgdraw",
    // 84: interpolations
    "linear", "quadratic", "cubic", "quartic", "quintic", "sinusoidal", "exponential", "circular", "elastic",
    "back", "bounce",
    // 95: frame fit modes
    "fit", "margin", "fill",
    // 98: frame transitions
    "none", "panrotate", "zoomout", "strongzoomout",
    // 102: text kinds
    "text", "title", "ctrtitle", "subtitle", "list", "datetime", "slidenum",
    // 109: vertical alignments
    "top", "middle", "bottom",
    // 112: step types
    "stepdrop", "stepdropeye", "stepcircle", "steprect", "stepcustom",
    // 117: image effect kinds
    "contrast", "saturation", "paint", "highlight", "blur", "pixelate", "magnify", "invert", "sharpen", "sepia",
    "paper", "pencil", "cartoon",
    // 130: image effect shapes
    "rectangle", "roundRect", "oval", "ellipse",
    // 134: XML special characters, then 139: their entities
    "&", "<", ">", "\"", "'",
    "&amp;", "&lt;", "&gt;", "&quot;", "&apos;",
};

struct TFormatNameRange {
  int First;  // position of ordinal 0 in FormatNameTable
  int Count;
};
TFormatNameRange FormatNameRange(TFormatNameGroup group);

// The stored name of an ordinal; an ordinal outside the group gives the group's first name.
QString FormatName(TFormatNameGroup group, Integer ordinal);
template <typename E>
QString FormatName(TFormatNameGroup group, E value) {
  return FormatName(group, Integer(value));
}

// Whether the text is the ASCII word, letter case ignored (as QString::compare ignores it).
bool SameWordNoCase(const QString& text, const char* word);
// The ordinal of the first name at ordinals 0..highest that equals `name` ignoring case, else 0 (the
// group's first value). `highest` is bounded by the group's size, so a search never runs into the next
// group. Without `highest` the whole group is searched.
Integer NameToIndex(const QString& name, TFormatNameGroup group, Integer highest);
Integer NameToIndex(const QString& name, TFormatNameGroup group);
// The same for UTF-8 text as an attribute stores it, without a string made for it; nullptr reads as empty.
bool SameWordNoCaseBytes(const char* utf8, const char* word);
// Inline, as most texts asked about differ from the word in their first byte: an ASCII one is passed
// over without a call (one beyond ASCII may still fold to a letter of the word).
[[gnu::always_inline]] inline bool SameWordNoCase(const char* utf8, const char* word) {
  if (utf8 && static_cast<unsigned char>(*utf8) < 0x80 && (*utf8 | 0x20) != (*word | 0x20)) return false;
  return SameWordNoCaseBytes(utf8, word);
}
Integer NameToIndex(const char* utf8, TFormatNameGroup group);
template <typename E>
E NameToEnum(const QString& name, TFormatNameGroup group) {
  return E(NameToIndex(name, group));
}
template <typename E>
E NameToEnum(const char* utf8, TFormatNameGroup group) {
  return E(NameToIndex(utf8, group));
}

// ---- lists, points and rectangles

// Splits at tab, LF, CR, blank, "," or ";" outside parentheses. The first separator that splits fixes
// the separator for the rest ("1,2 3" gives "1" and "2 3"); after each split the rest is trimmed. A ")"
// that closes more than was opened ends the list. Leading separators give an empty first item.
QStringList SplitValueList(const QString& text);
// The items of SplitValueList through StrToFloatLoose with default 0.
std::vector<Single> ParseFloatList(const QString& text);
// "point(x,y)", or "x,y"; numbers through StrToFloatLoose with default 0. Text without a comma gives
// its number as x and 0 as y.
TPointF ParsePointText(const QString& text);
std::vector<TPointF> ParsePointList(const QString& text);
// "rect(left, top, right, bottom)" (prefix in any case); missing items are 0, any other text is the zero
// rectangle. The Int form reads decimal integers, an item that is not one as 0.
TRectF ParseRectText(const QString& text);
TRect ParseRectTextInt(const QString& text);

// The written forms: "point(1.0000,2.0000)", items joined by ";", "rect(l,t,r,b)" with four-decimal
// numbers or plain integers.
QString PointToText(const TPointF& p);
QString PointListToText(const std::vector<TPointF>& points);
QString RectToText(const TRectF& r);
QString RectToText(const TRect& r);

// ---- file references

// `name` made absolute against the folder of `baseFile` (a relative base is taken from the current
// folder), with "." and ".." resolved; an absolute name is only cleaned. Placeholder references that
// begin with "%" or "<%" and hold a backslash come back unchanged, and so does an empty name. The
// process's current folder is never changed, so this is safe on any thread.
QString ResolveRelativePath(const QString& baseFile, const QString& name);

// The file-name part of a picture name that a document names (its pictures, fill pictures and
// background): the text after the last "/", "\" or ":" (so no folder and no drive remains), with control
// characters dropped; a name of nothing but dots and blanks ("..") gives the empty name. Names the writer
// makes come back unchanged.
QString SafeFileNamePart(const QString& name);
