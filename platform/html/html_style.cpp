/*
 * Works out the computed style of elements in an HTML tree from CSS. The walk goes parent first,
 * because inherited values, em lengths and "inherit" all read the finished style of the parent.
 * For one element, declarations from the default sheet, old-style attributes, author sheets and
 * the inline style are gathered, sorted from weakest to strongest and reduced to one valid text
 * per property. A table with one row per longhand then turns those texts into fields, in an order
 * that matters because later rows read what earlier ones wrote. The value parsers are shared by
 * the check that admits a declaration and the step that applies it, so the two need to change
 * together.
 */
#include "platform/html/html_style.h"

#include "platform/html/html_document.h"
#include "platform/numeric.h"

#include <QColor>
#include <QHash>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

// Only the returned value is rounded: 16 / 1.2 = 13.33 gives 13 here, while em lengths go on using
// the fraction kept in FFontSize.
Integer TBaseElementStyle::FontSizePx() const { return Integer(Round(FFontSize)); }

namespace {

// The longhands the cascade computes, in the order it applies them (THtCascade::Rows).
enum TProp : uint8_t {
  // The values are also indexes, both into the array of declared texts and into the row table, so
  // a new property needs its row at the same position. pPropCount has to stay last because it
  // sizes both.
  pFontSize, pFontFamily, pFontWeight, pFontStyle, pColor, pTextAlign, pDisplay, pVerticalAlign,
  pTextDecoration, pWhiteSpace, pListStyleType, pDirection, pLineHeight, pBackgroundColor, pBackgroundImage,
  pBorderTopWidth, pBorderTopStyle, pBorderTopColor, pBorderRightWidth, pBorderRightStyle, pBorderRightColor,
  pBorderBottomWidth, pBorderBottomStyle, pBorderBottomColor, pBorderLeftWidth, pBorderLeftStyle,
  pBorderLeftColor, pBorderCollapse, pBorderSpacing, pPaddingTop, pPaddingRight, pPaddingBottom, pPaddingLeft,
  pMarginTop, pMarginRight, pMarginBottom, pMarginLeft, pWidth, pLetterSpacing, pWordSpacing, pTextIndent,
  pTextTransform, pFontVariant, pOverflowWrap, pWordBreak, pOverflow, pBoxSizing, pHeight, pPropCount
};

// The order is the one in which CSS lists the values of a four-sided shorthand. SetSides pairs
// kSides[s] with v[s] and depends on it.
const char* const kSides[4] = {"top", "right", "bottom", "left"};

// Used both to pick the style token out of a border shorthand and to validate the longhand.
// BorderStyleOf holds the same words. One added here alone would pass validation and then come out
// as bsNone.
bool IsBorderStyleWord(const QString& v) {
  static const QStringList words = {QStringLiteral("none"), QStringLiteral("hidden"), QStringLiteral("solid"),
                                    QStringLiteral("dotted"), QStringLiteral("dashed"), QStringLiteral("double"),
                                    QStringLiteral("groove"), QStringLiteral("ridge"), QStringLiteral("inset"),
                                    QStringLiteral("outset")};
  return words.contains(v.toLower());
}

// ApplyListStyleType has an entry for each of these words. One added here alone would be accepted,
// would displace an earlier declaration and would then change nothing.
bool IsListStyleWord(const QString& v) {
  static const QStringList words = {
    QStringLiteral("none"), QStringLiteral("disc"), QStringLiteral("circle"), QStringLiteral("square"),
    QStringLiteral("decimal"), QStringLiteral("decimal-leading-zero"), QStringLiteral("lower-alpha"),
    QStringLiteral("upper-alpha"), QStringLiteral("lower-latin"), QStringLiteral("upper-latin"),
    QStringLiteral("lower-roman"), QStringLiteral("upper-roman"), QStringLiteral("lower-greek")};
  return words.contains(v.toLower());
}

// The first eight are absolute sizes, found in the table of ApplyFontSize. The last two scale the
// parent's size.
bool IsFontSizeWord(const QString& v) {
  static const QStringList words = {
    QStringLiteral("xx-small"), QStringLiteral("x-small"), QStringLiteral("small"), QStringLiteral("medium"),
    QStringLiteral("large"), QStringLiteral("x-large"), QStringLiteral("xx-large"), QStringLiteral("xxx-large"),
    QStringLiteral("smaller"), QStringLiteral("larger")};
  return words.contains(v.toLower());
}

// A number followed by a unit (or none); false when Text is not of that form.
bool SplitNumber(const QString& text, double& number, QString& unit) {
  const QString t = text.trimmed();
  int i = 0;
  const int n = int(t.size());
  if (i < n && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-'))) ++i;
  // Marks the place after the sign, so that a lone "+" or "-" is seen to have no digits.
  const int digitsStart = i;
  while (i < n && (t[i].isDigit() || t[i] == QLatin1Char('.'))) ++i;
  // Words such as "auto" end here, which is why callers may try this on any text.
  if (i == digitsStart) return false;
  // The run is ASCII almost always: read it in place; anything else takes the general conversion.
  bool ok = false;
  // The run has to fit the buffer below. A longer one skips straight to the general conversion.
  if (i <= 64) {
    char buf[64];
    int k = 0, from = 0;
    // std::from_chars does not take a leading plus, so it is stepped over. A minus is accepted and
    // stays in the run.
    if (t[0] == QLatin1Char('+')) from = 1;
    // isDigit also accepts digits of other scripts. Copying stops at the first of them, k falls
    // short of the run and the quick conversion is not tried.
    for (int j = from; j < i && t[j].unicode() < 0x80; ++j) buf[k++] = char(t[j].unicode());
    if (k == i - from) {
      const auto [end, ec] = std::from_chars(buf, buf + k, number);
      // The whole run must be used up: for "1.2.3" the conversion stops at the second point, so
      // the number is not accepted here.
      ok = ec == std::errc() && end == buf + k;
    }
  }
  if (!ok) number = t.left(i).toDouble(&ok);
  if (!ok || !std::isfinite(number)) return false;
  // The unit is whatever follows the number, not trimmed: "12 px" gives " px", which ParseLength
  // refuses. Exponents are not read either, so "1e3px" is the number 1 with the unit "e3px".
  unit = t.mid(i).toLower();
  return true;
}

// Tells by form alone whether a token of a shorthand is a length, so that the expanders can sort
// tokens without a font size at hand. The units have to match those ParseLength reads.
bool IsLengthText(const QString& text) {
  // Anything that opens like calc() counts as a length here. What is inside gets parsed only when
  // the expanded longhand is validated.
  if (text.startsWith(QLatin1String("calc("), Qt::CaseInsensitive)) return true;
  double v;
  QString unit;
  if (!SplitNumber(text, v, unit)) return false;
  static const QStringList units = {QString(), QStringLiteral("px"), QStringLiteral("pt"), QStringLiteral("pc"),
                                    QStringLiteral("in"), QStringLiteral("cm"), QStringLiteral("mm"),
                                    QStringLiteral("em"), QStringLiteral("rem"), QStringLiteral("ex"),
                                    QStringLiteral("%")};
  return units.contains(unit);
}

// A CSS length in pixels. Percentages take PercentBase (none when it is below 0). Unitless numbers are
// read as pixels, as browsers do for documents without a doctype.
bool ParseLength(const QString& text, Single fontSize, Single percentBase, Single& px);

// calc() of lengths: + and - between lengths, * and / by numbers, parentheses.
class TCalc {
 public:
  TCalc(const QString& t, Single fontSize, Single percentBase) : T(t), Fs(fontSize), Pb(percentBase) {}
  // The expression must be used up to its end and must come out as a length: calc(2 * 3px) gives
  // 6, while calc(2 * 3) is refused because its result is a bare number.
  bool Eval(double& px) {
    bool isLen = false;
    if (!Sum(px, isLen)) return false;
    Skip();
    return I == T.size() && isLen;
  }

 private:
  // Held by reference. ParseLength passes a temporary, which lives only to the end of the
  // statement that also calls Eval, so an object of this class must not be kept beyond that.
  const QString& T;
  // Passed on unchanged to ParseLength for each length in the expression. With a percent base of
  // 200, calc(100% - 20px) gives 180. With a negative base the percentage fails and the whole
  // expression with it.
  Single Fs, Pb;
  qsizetype I = 0;
  // Number of Factor calls now open. It bounds the recursion on deeply nested parentheses.
  int Depth = 0;
  void Skip() {
    while (I < T.size() && T[I].isSpace()) ++I;
  }
  // Works from left to right, so calc(10px - 2px - 3px) is 5 and not 11. isLen tells the caller
  // whether the result is a length or a bare number.
  bool Sum(double& v, bool& isLen) {
    if (!Product(v, isLen)) return false;
    for (;;) {
      Skip();
      if (I >= T.size() || (T[I] != QLatin1Char('+') && T[I] != QLatin1Char('-'))) return true;
      const bool minus = T[I] == QLatin1Char('-');
      ++I;
      double r;
      bool rLen = false;
      // Both sides must be of the same kind: 10px + 5 is refused because it would add a length to
      // a number.
      if (!Product(r, rLen) || rLen != isLen) return false;
      v = minus ? v - r : v + r;
    }
  }
  // Binds tighter than Sum because Sum takes whole products as its operands: in 10px + 2 * 3px the
  // product 6 is formed first, giving 16.
  bool Product(double& v, bool& isLen) {
    if (!Factor(v, isLen)) return false;
    for (;;) {
      Skip();
      if (I >= T.size() || (T[I] != QLatin1Char('*') && T[I] != QLatin1Char('/'))) return true;
      const bool div = T[I] == QLatin1Char('/');
      ++I;
      double r;
      bool rLen = false;
      if (!Factor(r, rLen)) return false;
      if (div) {
        // A divisor has to be a bare number other than zero. Dividing by a length would leave no
        // length, and zero would give infinity.
        if (rLen || r == 0) return false;
        v /= r;
      } else {
        // At most one factor may be a length, since the product of two lengths is not one. The
        // length may stand on either side: 2 * 3px and 3px * 2 both give 6.
        if (rLen && isLen) return false;
        v *= r;
        isLen = isLen || rLen;
      }
    }
  }
  bool Factor(double& v, bool& isLen) {
    Skip();
    // The outer calc( and the innermost number take one level each. A failing return leaves Depth
    // raised, which does no harm because a failure ends the whole evaluation.
    if (I >= T.size() || ++Depth > 32) return false;
    // A nested calc( is treated as a plain parenthesis.
    if (T[I] == QLatin1Char('(') || T.mid(I, 5).compare(QLatin1String("calc("), Qt::CaseInsensitive) == 0) {
      // Moves past the parenthesis, by one character for "(" and by five for "calc(".
      I = T.indexOf(QLatin1Char('('), I) + 1;
      if (!Sum(v, isLen)) return false;
      Skip();
      if (I >= T.size() || T[I] != QLatin1Char(')')) return false;
      ++I;
      --Depth;
      return true;
    }
    // A sign directly before the number belongs to it. The token then stops at the next sign, so
    // 10px-4px is read as a subtraction even without spaces.
    const qsizetype start = I;
    if (T[I] == QLatin1Char('+') || T[I] == QLatin1Char('-')) ++I;
    while (I < T.size() && (T[I].isLetterOrNumber() || T[I] == QLatin1Char('.') || T[I] == QLatin1Char('%'))) ++I;
    const QString tok = T.mid(start, I - start);
    double n;
    QString unit;
    // A stray operator leaves an empty token, or one holding just a sign, and fails here.
    if (!SplitNumber(tok, n, unit)) return false;
    --Depth;
    // Here a number without a unit is a factor, unlike in ParseLength, where it means pixels.
    // Otherwise 2 * 3px would be length times length and be refused.
    if (unit.isEmpty()) {
      v = n;
      isLen = false;
      return true;
    }
    Single px;
    // The token holds no parenthesis, so this call cannot lead back into another TCalc.
    if (!ParseLength(tok, Fs, Pb, px)) return false;
    v = px;
    isLen = true;
    return true;
  }
};

// On failure px is left as it was. ApplyBorderWidth relies on that, as it passes the style's own
// field through ParseBorderWidth.
bool ParseLength(const QString& text, Single fontSize, Single percentBase, Single& px) {
  if (text.startsWith(QLatin1String("calc("), Qt::CaseInsensitive)) {
    double r;
    if (!TCalc(text.trimmed(), fontSize, percentBase).Eval(r) || !std::isfinite(r)) return false;
    // The same limits as for plain lengths below, since a calc() can multiply its way to huge
    // numbers.
    px = Single(std::clamp(r, -100000.0, 100000.0));
    return true;
  }
  double v;
  QString unit;
  if (!SplitNumber(text, v, unit)) return false;
  double r;
  // Absolute units go through 96 pixels to the inch: 12pt is 12 * 96 / 72 = 16, and 2.54cm is 96.
  // An ex counts as half the font size, so 2ex at 16 is 16.
  if (unit.isEmpty() || unit == QLatin1String("px")) r = v;
  else if (unit == QLatin1String("pt")) r = v * 96.0 / 72.0;
  else if (unit == QLatin1String("pc")) r = v * 16.0;
  else if (unit == QLatin1String("in")) r = v * 96.0;
  else if (unit == QLatin1String("cm")) r = v * 96.0 / 2.54;
  else if (unit == QLatin1String("mm")) r = v * 96.0 / 25.4;
  else if (unit == QLatin1String("em")) r = v * fontSize;
  else if (unit == QLatin1String("rem")) r = v * 16.0;
  else if (unit == QLatin1String("ex")) r = v * fontSize / 2.0;
  else if (unit == QLatin1String("%")) {
    // Callers that must keep a percentage for the layout look for "%" with SplitNumber first and
    // pass -1 here.
    if (percentBase < 0) return false;
    r = v * percentBase / 100.0;
  } else
    return false;
  // Keep absurd values from reaching the layout.
  px = Single(std::clamp(r, -100000.0, 100000.0));
  return true;
}

// The keywords stand for 1, 3 and 5 pixels. The base of -1 refuses percentages, and a negative
// length becomes 0 and still counts as read.
bool ParseBorderWidth(const QString& text, Single fontSize, Single& px) {
  const QString t = text.trimmed().toLower();
  if (t == QLatin1String("thin")) px = 1;
  else if (t == QLatin1String("medium")) px = 3;
  else if (t == QLatin1String("thick")) px = 5;
  else if (!ParseLength(t, fontSize, -1, px)) return false;
  if (px < 0) px = 0;
  return true;
}

// Spreads one to four values over the sides in the CSS manner. With "1px 2px 3px", top is 1px,
// right 2px, bottom 3px, and left, having no value of its own, repeats the right one, 2px.
void SetSides(std::vector<TCSSDeclaration>& out, const QString& prefix, const QString& suffix,
              const std::vector<QString>& values, bool important) {
  // With no value, or more than four, nothing is added, so earlier declarations for these sides
  // stay in force.
  if (values.empty() || values.size() > 4) return;
  QString v[4];
  v[0] = values[0];
  v[1] = values.size() > 1 ? values[1] : v[0];
  v[2] = values.size() > 2 ? values[2] : v[0];
  // Left falls back to v[1], which by now holds the top value if only one was given. The four
  // lines therefore have to stay in this order.
  v[3] = values.size() > 3 ? values[3] : v[1];
  for (int s = 0; s < 4; ++s)
    out.push_back({prefix + QLatin1String(kSides[s]) + suffix, v[s], important});
}

bool IsGlobalKeyword(const QString& v);

// Produces the three longhands of one side. The tokens may come in any order, each being
// recognised by its form: "2px RED dashed" gives the width 2px, the style dashed and the colour
// RED. A token of no known form is passed over.
void ExpandBorderSide(std::vector<TCSSDeclaration>& out, const QString& side, const QString& value, bool important) {
  // Parts the value does not name are reset to these defaults instead of being left alone, so
  // "border-top: 1px solid" also cancels an earlier border-top-color.
  QString width = QStringLiteral("medium"), style = QStringLiteral("none"), color = QStringLiteral("currentcolor");
  // A global keyword applies to all three parts. The loop below finds no style, width or colour in
  // it and leaves them so.
  if (IsGlobalKeyword(value)) width = style = color = value.trimmed();
  for (const QString& t : CssSplitValue(value)) {
    TAlphaColor c;
    if (IsBorderStyleWord(t)) style = t.toLower();
    else if (IsLengthText(t) || t.compare(QLatin1String("thin"), Qt::CaseInsensitive) == 0 ||
             t.compare(QLatin1String("medium"), Qt::CaseInsensitive) == 0 ||
             t.compare(QLatin1String("thick"), Qt::CaseInsensitive) == 0)
      width = t;
    else if (CssParseColor(t, c) || t.compare(QLatin1String("currentcolor"), Qt::CaseInsensitive) == 0)
      color = t;
  }
  const QString p = QStringLiteral("border-") + side;
  out.push_back({p + QLatin1String("-width"), width, important});
  out.push_back({p + QLatin1String("-style"), style, important});
  out.push_back({p + QLatin1String("-color"), color, important});
}

// Reads the parts in their fixed order: style and weight words, then the size with an optional
// line height, then the family. Nothing is added until size and family are both found, so an
// unreadable shorthand has no partial effect.
void ExpandFont(std::vector<TCSSDeclaration>& out, const QString& value, bool important) {
  const std::vector<QString> tokens = CssSplitValue(value);
  QString style = QStringLiteral("normal"), weight = QStringLiteral("normal"), lineHeight = QStringLiteral("normal");
  size_t i = 0;
  for (; i < tokens.size(); ++i) {
    const QString t = tokens[i].toLower();
    // The leading words may be in any order. A weight in digits is recognised as three characters
    // ending in "00", such as 700. The first token that is none of these is taken as the size.
    if (t == QLatin1String("italic") || t == QLatin1String("oblique")) style = t;
    else if (t == QLatin1String("bold") || t == QLatin1String("bolder") || t == QLatin1String("lighter") ||
             (t.size() == 3 && t.endsWith(QLatin1String("00"))))
      weight = t;
    else if (t == QLatin1String("normal") || t == QLatin1String("small-caps")) continue;
    else break;
  }
  if (i >= tokens.size()) return;  // no size: not a font shorthand we can read
  QString size = tokens[i];
  // The slash may touch the size, the line height, both or neither: "12px/1.5", "12px/ 1.5", "12px
  // /1.5" and "12px / 1.5" all give the same two values.
  const int slash = int(size.indexOf(QLatin1Char('/')));
  if (slash >= 0) {
    lineHeight = size.mid(slash + 1);
    size = size.left(slash);
    // Taking the next token also moves i forward, so that the family starts behind the line
    // height.
    if (lineHeight.isEmpty() && i + 1 < tokens.size()) lineHeight = tokens[++i];
  } else if (i + 1 < tokens.size() && tokens[i + 1].startsWith(QLatin1Char('/'))) {
    lineHeight = tokens[++i].mid(1);
    if (lineHeight.isEmpty() && i + 1 < tokens.size()) lineHeight = tokens[++i];
  }
  if (!IsLengthText(size) && !IsFontSizeWord(size)) return;
  QStringList family;
  // A family name may consist of several words, such as Times New Roman. They are collected here
  // and joined again with single spaces.
  for (size_t k = i + 1; k < tokens.size(); ++k) family << tokens[k];
  if (family.isEmpty()) return;
  // Style, weight and line height are added even when they are only "normal", so the shorthand
  // cancels earlier longhands for them.
  out.push_back({QStringLiteral("font-style"), style, important});
  out.push_back({QStringLiteral("font-weight"), weight, important});
  out.push_back({QStringLiteral("font-size"), size, important});
  out.push_back({QStringLiteral("line-height"), lineHeight, important});
  out.push_back({QStringLiteral("font-family"), family.join(QLatin1Char(' ')), important});
}

// These words suit any property and are interpreted row by row in THtCascade::Compute, so an
// expander has to hand them on to its longhands unchanged.
bool IsGlobalKeyword(const QString& v) {
  const QString l = v.trimmed().toLower();
  return l == QLatin1String("inherit") || l == QLatin1String("initial") || l == QLatin1String("unset");
}

// Sorts the tokens into an image and a colour. Others, such as positions or repeat words, are
// passed over. If several colours occur, the last one counts.
void ExpandBackground(std::vector<TCSSDeclaration>& out, const QString& value, bool important) {
  if (IsGlobalKeyword(value)) {
    out.push_back({QStringLiteral("background-color"), value.trimmed(), important});
    out.push_back({QStringLiteral("background-image"), value.trimmed(), important});
    return;
  }
  // Both longhands are always written, so "background: red" also removes an image set earlier, and
  // a background with only an image removes an earlier colour.
  QString color = QStringLiteral("transparent"), image = QStringLiteral("none");
  for (const QString& t : CssSplitValue(value)) {
    const QString l = t.toLower();
    TAlphaColor c;
    if (l.startsWith(QLatin1String("linear-gradient")) || l.startsWith(QLatin1String("radial-gradient")) ||
        l.startsWith(QLatin1String("repeating-")) || l.startsWith(QLatin1String("url(")))
      image = t;
    else if (CssParseColor(t, c))
      color = t;
  }
  out.push_back({QStringLiteral("background-color"), color, important});
  out.push_back({QStringLiteral("background-image"), image, important});
}

}  // namespace

// Replaces shorthands by longhands in place, keeping the order and carrying the important flag to
// each part. The order decides the result: after "margin-top: 5px; margin: 0" the top margin is 0
// because its expanded declaration comes later. A shorthand that cannot be read may leave nothing
// at all.
std::vector<TCSSDeclaration> CssExpandShorthands(const std::vector<TCSSDeclaration>& decls) {
  std::vector<TCSSDeclaration> out;
  out.reserve(decls.size());
  for (const auto& d : decls) {
    const QString& n = d.Name;
    if (n == QLatin1String("font")) ExpandFont(out, d.Value, d.Important);
    else if (n == QLatin1String("background")) ExpandBackground(out, d.Value, d.Important);
    else if (n == QLatin1String("border"))
      for (const char* s : kSides) ExpandBorderSide(out, QLatin1String(s), d.Value, d.Important);
    else if (n == QLatin1String("border-top") || n == QLatin1String("border-right") ||
             n == QLatin1String("border-bottom") || n == QLatin1String("border-left"))
      ExpandBorderSide(out, n.mid(7), d.Value, d.Important);
    else if (n == QLatin1String("border-width")) SetSides(out, QStringLiteral("border-"), QStringLiteral("-width"), CssSplitValue(d.Value), d.Important);
    else if (n == QLatin1String("border-style")) SetSides(out, QStringLiteral("border-"), QStringLiteral("-style"), CssSplitValue(d.Value), d.Important);
    else if (n == QLatin1String("border-color")) SetSides(out, QStringLiteral("border-"), QStringLiteral("-color"), CssSplitValue(d.Value), d.Important);
    else if (n == QLatin1String("margin")) SetSides(out, QStringLiteral("margin-"), QString(), CssSplitValue(d.Value), d.Important);
    else if (n == QLatin1String("padding")) SetSides(out, QStringLiteral("padding-"), QString(), CssSplitValue(d.Value), d.Important);
    else if (n == QLatin1String("list-style")) {
      // Only words naming a marker type are kept. Other parts of the shorthand produce no
      // declaration.
      for (const QString& t : CssSplitValue(d.Value))
        if (IsListStyleWord(t)) out.push_back({QStringLiteral("list-style-type"), t, d.Important});
    } else if (n == QLatin1String("text-decoration")) out.push_back({QStringLiteral("text-decoration-line"), d.Value, d.Important});
    else out.push_back(d);
  }
  return out;
}

// The result has alpha in the top byte, then red, green and blue. color is written only on
// success. The word currentcolor is not known here, since it depends on the element, so callers
// treat it themselves.
bool CssParseColor(const QString& input, TAlphaColor& color) {
  const QString t = input.trimmed().toLower();
  if (t.isEmpty()) return false;
  if (t == QLatin1String("transparent")) {
    color = 0;
    return true;
  }
  if (t.startsWith(QLatin1Char('#'))) {
    const QString h = t.mid(1);
    bool ok = false;
    // Fails on anything that is not hexadecimal and on numbers too large for 32 bits. The switch
    // below then checks the length.
    const uint v = h.toUInt(&ok, 16);
    if (!ok) return false;
    // Multiplying by 17 doubles a hex digit: F becomes 255 and 8 becomes 136, which is 0x88. So
    // #f80 gives 255, 136, 0.
    auto nib = [&](int shift) { return Byte(((v >> shift) & 0xF) * 17); };
    switch (h.size()) {
      case 3: color = MakeColor(nib(8), nib(4), nib(0)); return true;
      case 4: color = MakeColor(nib(12), nib(8), nib(4), nib(0)); return true;
      // Six digits already lie in the order red, green, blue. Only the opaque alpha byte has to be
      // added.
      case 6: color = 0xFF000000u | v; return true;
      // CSS writes alpha last while the stored value has it first, so the bytes are passed one by
      // one and cannot be taken over as they are.
      case 8: color = MakeColor(Byte(v >> 24), Byte(v >> 16), Byte(v >> 8), Byte(v)); return true;
      default: return false;
    }
  }
  if (t.startsWith(QLatin1String("rgb")) || t.startsWith(QLatin1String("hsl"))) {
    const int open = int(t.indexOf(QLatin1Char('('))), close = int(t.lastIndexOf(QLatin1Char(')')));
    // Covers a missing opening or closing parenthesis, where indexOf gives -1.
    if (open < 0 || close < open) return false;
    QString args = t.mid(open + 1, close - open - 1);
    // With slashes and commas turned into spaces, "rgba(1,2,3,0.5)" and "rgb(1 2 3 / 50%)" both
    // split into four parts.
    args.replace(QLatin1Char('/'), QLatin1Char(' '));
    args.replace(QLatin1Char(','), QLatin1Char(' '));
    const QStringList parts = args.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() != 3 && parts.size() != 4) return false;
    // The fourth entry is alpha, which is opaque when only three parts are given.
    double v[4] = {0, 0, 0, 1};
    for (int i = 0; i < int(parts.size()); ++i) {
      QString p = parts[i];
      const bool pct = p.endsWith(QLatin1Char('%'));
      if (pct) p.chop(1);
      if (i == 0 && t.startsWith(QLatin1String("hsl")) && p.endsWith(QLatin1String("deg"))) p.chop(3);
      bool ok = false;
      double x = p.toDouble(&ok);
      if (!ok || !std::isfinite(x)) return false;
      // Percentages are brought to the scale of the component: 50% of a colour channel is 127.5,
      // and 50% alpha is 0.5. For hsl the second and third parts stay on the scale of 0 to 100 and
      // are divided further down.
      if (t.startsWith(QLatin1String("rgb")) && i < 3 && pct) x = x * 255.0 / 100.0;
      if (i == 3 && pct) x /= 100.0;
      v[i] = x;
    }
    if (t.startsWith(QLatin1String("hsl"))) {
      // fmod keeps the sign of its argument, so 360 is added and the remainder taken again: a hue
      // of -30 becomes 330, which is passed as 0.917.
      QColor c = QColor::fromHslF(float(std::fmod(std::fmod(v[0], 360.0) + 360.0, 360.0) / 360.0),
                                  float(std::clamp(v[1] / 100.0, 0.0, 1.0)), float(std::clamp(v[2] / 100.0, 0.0, 1.0)));
      color = MakeColor(Byte(c.red()), Byte(c.green()), Byte(c.blue()), Byte(Round(std::clamp(v[3], 0.0, 1.0) * 255)));
      return true;
    }
    // Clamping comes before the conversion to a byte, so 300 becomes 255 and does not wrap round
    // to 44.
    auto ch = [](double x) { return Byte(Round(std::clamp(x, 0.0, 255.0))); };
    color = MakeColor(ch(v[0]), ch(v[1]), ch(v[2]), Byte(Round(std::clamp(v[3], 0.0, 1.0) * 255)));
    return true;
  }
  // Only plain words go on to Qt's colour names. Text with digits, spaces or punctuation is
  // refused.
  for (const QChar c : t)
    if (!c.isLetter()) return false;
  // This CSS name is not among the colour names Qt knows, so it is given by value.
  if (t == QLatin1String("rebeccapurple")) {
    color = 0xFF663399;
    return true;
  }
  const QColor c = QColor::fromString(t);
  if (!c.isValid()) return false;
  color = MakeColor(Byte(c.red()), Byte(c.green()), Byte(c.blue()));
  return true;
}

// Reads the first argument as a direction unless it is a colour, and the remaining ones as colour
// stops. The result is built in a local object, so g keeps its former content on failure.
// ApplyBackgroundImage relies on this when the value is none or a url.
bool CssParseGradient(const QString& input, THtGradient& g) {
  const QString t = input.trimmed();
  const QString l = t.toLower();
  bool radial;
  if (l.startsWith(QLatin1String("linear-gradient(")) || l.startsWith(QLatin1String("-webkit-linear-gradient(")) ||
      l.startsWith(QLatin1String("repeating-linear-gradient(")))
    radial = false;
  else if (l.startsWith(QLatin1String("radial-gradient(")) || l.startsWith(QLatin1String("repeating-radial-gradient(")))
    radial = true;
  else
    return false;
  const int open = int(t.indexOf(QLatin1Char('('))), close = int(t.lastIndexOf(QLatin1Char(')')));
  if (close < open) return false;
  std::vector<QString> args = CssSplitTopLevel(t.mid(open + 1, close - open - 1), QLatin1Char(','));
  THtGradient r;
  r.Radial = radial;
  size_t first = 0;
  if (!args.empty()) {
    const QString a = args[0].trimmed().toLower();
    TAlphaColor c;
    const std::vector<QString> tokens = CssSplitValue(a);
    // A first argument that starts with a colour is already a stop, so first stays 0 and the
    // direction keeps its default. Otherwise the argument is skipped as a stop. For a radial
    // gradient its text is not looked at further.
    if (!tokens.empty() && !CssParseColor(tokens[0], c)) {
      first = 1;
      if (!radial) {
        if (a.startsWith(QLatin1String("to "))) {
          // Looking for the words anywhere in the text makes their order irrelevant: "to left top"
          // equals "to top left".
          const bool top = a.contains(QLatin1String("top")), bottom = a.contains(QLatin1String("bottom"));
          const bool left = a.contains(QLatin1String("left")), right = a.contains(QLatin1String("right"));
          using D = TGradientDirection;
          r.Direction = top ? (left ? D::gdTopLeft : right ? D::gdTopRight : D::gdTop)
                      : bottom ? (left ? D::gdBottomLeft : right ? D::gdBottomRight : D::gdBottom)
                      : left ? D::gdLeft : right ? D::gdRight : D::gdBottom;
          // Only the worded form sets this. An angle of 135deg gives the same Direction and Angle
          // as "to bottom right" but leaves Corner untouched.
          r.Corner = (top || bottom) && (left || right);
          // The angles run clockwise from the top: right is 90, bottom right 135, bottom 180, left
          // 270.
          r.Angle = top ? (left ? 315 : right ? 45 : 0) : bottom ? (left ? 225 : right ? 135 : 180) : left ? 270 : 90;
        } else {
          double v;
          QString unit;
          if (SplitNumber(a, v, unit)) {
            // A number with no unit or another one counts as degrees. 0.25turn and 100grad both
            // become 90.
            double deg = v;
            if (unit == QLatin1String("turn")) deg = v * 360;
            else if (unit == QLatin1String("rad")) deg = RadToDeg(v);
            else if (unit == QLatin1String("grad")) deg = v * 0.9;
            // Brings the angle into the range from 0 up to 360, also when it is negative: -45
            // becomes 315.
            deg = std::fmod(std::fmod(deg, 360.0) + 360.0, 360.0);
            // CSS angles: 0deg points up, 90deg right.
            static const TGradientDirection byOctant[8] = {
              TGradientDirection::gdTop, TGradientDirection::gdTopRight, TGradientDirection::gdRight,
              TGradientDirection::gdBottomRight, TGradientDirection::gdBottom, TGradientDirection::gdBottomLeft,
              TGradientDirection::gdLeft, TGradientDirection::gdTopLeft};
            // Picks the nearest of eight directions. For 315 the index is 7, top left. For 350 the
            // quotient 7.78 rounds to 8, which the remainder turns back into 0, top. The exact
            // angle is kept beside it.
            r.Direction = byOctant[int(Round(deg / 45.0)) % 8];
            r.Angle = Single(deg);
          }
        }
      }
    }
  }
  for (size_t i = first; i < args.size(); ++i) {
    const std::vector<QString> tokens = CssSplitValue(args[i].trimmed());
    if (tokens.empty()) continue;
    TGradientStop s;
    // A stop without a readable colour is left out and the others still count.
    if (!CssParseColor(tokens[0], s.Color)) continue;
    if (tokens.size() > 1) {
      double v;
      QString unit;
      // Only percentages are taken as positions, stored as a fraction: "red 25%" gives 0.25. Any
      // other position leaves the default of the stop.
      if (SplitNumber(tokens[1], v, unit) && unit == QLatin1String("%")) s.Position = Single(std::clamp(v / 100.0, 0.0, 1.0));
    }
    r.Stops.push_back(s);
  }
  // Without a single stop there is nothing to draw, so the text does not count as a gradient and
  // CheckValue refuses it.
  if (r.Stops.empty()) return false;
  g = std::move(r);
  return true;
}

// --- the cascade

namespace {

// Margins in em refer to the element's own font size: an h1 under a 16 pixel parent has a font
// size of 32 and margins of 0.67 * 32 = 21.44. Rows and cells say "vertical-align: inherit"
// because the property is not inherited by itself. That is how "middle" gets from the row group to
// the cells.
const char kDefaultSheet[] = R"CSS(
html, body, div, p, h1, h2, h3, h4, h5, h6, pre, blockquote, address, center, ul, ol, dl, dt, dd, form,
fieldset, hr, header, footer, section, article, nav, aside, main, figure, figcaption, details, summary,
legend, menu, dir, caption, listing, xmp, plaintext { display: block }
head, style, script, title, meta, link, base, template, noscript, col, colgroup, area, datalist, param { display: none }
body { margin: 8px }
p, dl, multicol, blockquote, figure, listing, xmp, plaintext, pre { margin-top: 1em; margin-bottom: 1em }
ul, ol, menu, dir { margin-top: 1em; margin-bottom: 1em; padding-left: 40px }
hr { color: gray; border-style: inset; border-color: #eeeeee; border-width: 1px; margin: 0.5em auto; overflow: hidden }
ul ul, ul ol, ol ul, ol ol { margin-top: 0; margin-bottom: 0 }
blockquote, figure { margin-left: 40px; margin-right: 40px }
dd { margin-left: 40px }
h1 { font-size: 2em; font-weight: bold; margin-top: 0.67em; margin-bottom: 0.67em }
h2 { font-size: 1.5em; font-weight: bold; margin-top: 0.83em; margin-bottom: 0.83em }
h3 { font-size: 1.17em; font-weight: bold; margin-top: 1em; margin-bottom: 1em }
h4 { font-weight: bold; margin-top: 1.33em; margin-bottom: 1.33em }
h5 { font-size: 0.83em; font-weight: bold; margin-top: 1.67em; margin-bottom: 1.67em }
h6 { font-size: 0.67em; font-weight: bold; margin-top: 2.33em; margin-bottom: 2.33em }
b, strong, th, dt { font-weight: bold }
i, em, cite, var, dfn, address { font-style: italic }
u, ins, a { text-decoration: underline }
a { color: #0000EE }
s, strike, del { text-decoration: line-through }
pre, code, kbd, samp, tt, listing, xmp, plaintext { font-family: monospace }
pre, listing, xmp, plaintext { white-space: pre }
nobr { white-space: nowrap }
small { font-size: smaller }
big { font-size: larger }
sub { vertical-align: sub; font-size: smaller }
sup { vertical-align: super; font-size: smaller }
center { text-align: center }
li { display: list-item }
ul, menu, dir { list-style-type: disc }
ul ul, ol ul { list-style-type: circle }
ul ul ul, ul ol ul, ol ul ul, ol ol ul { list-style-type: square }
ol { list-style-type: decimal }
table { display: table; border-spacing: 2px; border-collapse: separate }
tr { display: table-row; vertical-align: inherit }
thead, tbody, tfoot { display: table-row-group; vertical-align: middle }
td, th { display: table-cell; padding: 1px; vertical-align: inherit }
th { text-align: center }
)CSS";

// Compares exactly, so the caller has to pass lower-case text.
bool IsWord(const QString& l, std::initializer_list<const char*> words) {
  for (const char* w : words)
    if (l == QLatin1String(w)) return true;
  return false;
}

// Checks the form only, and the pixels are thrown away. The bases 16 and 100 just have to be
// positive, so that em lengths and percentages keep the sign of their number for the test below.
bool IsLengthOrPercent(const QString& v, bool allowNegative) {
  Single px;
  if (!ParseLength(v, 16, 100, px)) return false;
  return allowNegative || px >= 0;
}

// Also accepts currentcolor, which CssParseColor does not read. The background row copies the text
// colour for it, and a border side without a colour of its own gets the text colour at the end of
// Compute.
bool IsColorValue(const QString& v) {
  TAlphaColor c;
  return CssParseColor(v, c) || v.compare(QLatin1String("currentcolor"), Qt::CaseInsensitive) == 0;
}

bool CheckValue(int p, const QString& v);

// Whether Value is one this property takes (the global keywords always are). Every element of every
// text asks about the same few declarations: each answer is worked out once.
bool IsValidValue(int p, const QString& v) {
  // An empty text must not pass, since an empty entry in the array of declared values means that
  // nothing was declared.
  if (v.isEmpty()) return false;
  // One table per thread, so no lock is needed. The answer depends only on the property and the
  // text, so an entry cannot become outdated. The key is the text as written, which means "Red"
  // and "red" are two entries.
  static thread_local QHash<QPair<int, QString>, bool> known;
  const QPair<int, QString> key(p, v);
  if (auto it = known.constFind(key); it != known.constEnd()) return *it;
  // A bound on what a long run of distinct values can hold.
  if (known.size() > 20000) known.clear();
  const bool valid = CheckValue(p, v);
  known.insert(key, valid);
  return valid;
}

// A value that passes here replaces an earlier declaration of the same property. Accepting
// something the matching Apply function cannot use would therefore hide a usable value and put
// nothing in its place.
bool CheckValue(int p, const QString& v) {
  const QString l = v.toLower();
  if (IsWord(l, {"inherit", "initial", "unset"})) return true;
  switch (p) {
    case pFontFamily: return true;
    case pFontSize:
      return IsFontSizeWord(l) || IsLengthOrPercent(l, false);
    case pFontWeight: {
      if (IsWord(l, {"normal", "bold", "bolder", "lighter"})) return true;
      bool ok = false;
      const int w = l.toInt(&ok);
      // toInt refuses fractions and units, so only whole numbers from 1 to 1000 pass.
      return ok && w >= 1 && w <= 1000;
    }
    // Oblique is tested by its beginning because an angle may follow, as in "oblique 10deg".
    case pFontStyle: return IsWord(l, {"normal", "italic"}) || l.startsWith(QLatin1String("oblique"));
    case pColor: case pBackgroundColor: case pBorderTopColor: case pBorderRightColor: case pBorderBottomColor:
    case pBorderLeftColor:
      return IsColorValue(v);
    case pTextAlign:
      return IsWord(l, {"left", "right", "center", "justify", "start", "end", "middle", "-webkit-center",
                        "-webkit-left", "-webkit-right", "-moz-center"});
    case pDisplay:
      return IsWord(l, {"inline", "block", "inline-block", "none", "table", "table-row", "table-row-group",
                        "table-header-group", "table-footer-group", "table-cell", "list-item", "flex",
                        "inline-flex", "inline-table", "grid", "inline-grid", "flow-root", "table-caption",
                        "contents", "table-column", "table-column-group"});
    case pVerticalAlign:
      return IsWord(l, {"baseline", "top", "bottom", "middle", "center", "sub", "super", "text-top",
                        "text-bottom"}) ||
             IsLengthOrPercent(l, true);
    case pTextDecoration:
      // The text-decoration shorthand arrives here whole under the name of its line longhand, so
      // style words and colours have to pass as well: "underline dotted red" is valid.
      for (const QString& t : CssSplitValue(l))
        if (!IsWord(t, {"none", "underline", "line-through", "overline", "blink", "solid", "double", "dotted",
                        "dashed", "wavy"}) &&
            !IsColorValue(t))
          return false;
      return true;
    case pWhiteSpace: return IsWord(l, {"normal", "nowrap", "pre", "pre-wrap", "pre-line", "break-spaces"});
    case pListStyleType: return IsListStyleWord(l);
    case pDirection: return IsWord(l, {"ltr", "rtl"});
    case pLineHeight: {
      if (l == QLatin1String("normal")) return true;
      double n;
      QString unit;
      // A bare number is a factor of the font size and is tested first, since IsLengthOrPercent
      // would take it for pixels.
      if (SplitNumber(l, n, unit) && unit.isEmpty()) return n >= 0;
      // For calc() SplitNumber fails and the unit stays empty, hence the separate test for it.
      return IsLengthOrPercent(l, false) && (!unit.isEmpty() || l.startsWith(QLatin1String("calc(")));
    }
    case pBackgroundImage: {
      THtGradient g;
      // A url is accepted although it gives no gradient, so it still replaces a gradient declared
      // earlier.
      return l == QLatin1String("none") || l.startsWith(QLatin1String("url(")) || CssParseGradient(v, g);
    }
    case pBorderTopWidth: case pBorderRightWidth: case pBorderBottomWidth: case pBorderLeftWidth: {
      Single px;
      return ParseBorderWidth(l, 16, px);
    }
    case pBorderTopStyle: case pBorderRightStyle: case pBorderBottomStyle: case pBorderLeftStyle:
      return IsBorderStyleWord(l);
    case pBorderCollapse: return IsWord(l, {"collapse", "separate"});
    case pBorderSpacing: {
      const auto parts = CssSplitValue(l);
      // One length serves both directions and two give horizontal and vertical. Percentages fail
      // because of the base of -1 below.
      if (parts.empty() || parts.size() > 2) return false;
      for (const QString& t : parts) {
        Single px;
        if (!ParseLength(t, 16, -1, px) || px < 0) return false;
      }
      return true;
    }
    case pPaddingTop: case pPaddingRight: case pPaddingBottom: case pPaddingLeft:
      return IsLengthOrPercent(l, false);
    case pMarginTop: case pMarginRight: case pMarginBottom: case pMarginLeft:
      // Margins may be auto or negative. Padding, just above, may be neither.
      return l == QLatin1String("auto") || IsLengthOrPercent(l, true);
    case pWidth: case pHeight:
      return l == QLatin1String("auto") || IsLengthOrPercent(l, false);
    case pLetterSpacing: case pWordSpacing:
      return l == QLatin1String("normal") || IsLengthOrPercent(l, true);
    case pTextIndent: return IsLengthOrPercent(l, true);
    case pTextTransform: return IsWord(l, {"none", "uppercase", "lowercase", "capitalize"});
    case pFontVariant: return IsWord(l, {"normal", "small-caps", "all-small-caps", "none"});
    case pOverflowWrap: return IsWord(l, {"normal", "break-word", "anywhere"});
    case pWordBreak: return IsWord(l, {"normal", "break-all", "keep-all", "break-word"});
    case pOverflow: return IsWord(l, {"visible", "hidden", "auto", "scroll", "clip", "overlay"});
    case pBoxSizing: return IsWord(l, {"content-box", "border-box"});
    // Each property has its own case at present. A new TProp value without one would accept any
    // text.
    default: return true;
  }
}

// One declaration that applies to the element, with its sort key. The comparison goes by Priority,
// then Specificity, then Order, and the last one in the sorted list wins.
struct TMatched {
  // 0 is the default sheet, 1 the attributes, 2 author rules and 3 the inline style. Important
  // declarations follow as 4 for author rules, 5 for inline and 6 for the default sheet.
  int Priority;
  int Specificity;
  // Counts up over all sources, so no two entries are equal and later declarations win a tie.
  int Order;
  // Points into the sheets and into local vectors of Resolve. Those must neither change nor go
  // away while the list is in use.
  const TCSSDeclaration* Decl;
};

// Presentational attributes (width="100", bgcolor, align, valign, border) as declarations below every
// author rule.
std::vector<TCSSDeclaration> PresentationalHints(const TElement* e) {
  // These declarations do not pass through CssExpandShorthands, so only longhand names may be
  // added. Attribute texts are mostly passed on unchecked: a width of "abc" is dropped later by
  // IsValidValue, while "100" counts as pixels and "50%" as a percentage.
  std::vector<TCSSDeclaration> out;
  const QString& tag = e->Tag();
  for (const auto& [name, value] : e->Attributes()) {
    if (name == QLatin1String("width") && value.trimmed().size() > 0) {
      out.push_back({QStringLiteral("width"), value.trimmed(), false});
    } else if (name == QLatin1String("bgcolor")) {
      out.push_back({QStringLiteral("background-color"), value, false});
    } else if (name == QLatin1String("align") && tag != QLatin1String("table") && tag != QLatin1String("img")) {
      // Tables and images are excluded above because there align places the box itself and not the
      // text inside it.
      out.push_back({QStringLiteral("text-align"), value, false});
    } else if (name == QLatin1String("valign")) {
      out.push_back({QStringLiteral("vertical-align"), value, false});
    } else if (name == QLatin1String("color") && tag == QLatin1String("font")) {
      out.push_back({QStringLiteral("color"), value, false});
    } else if (name == QLatin1String("face") && tag == QLatin1String("font")) {
      out.push_back({QStringLiteral("font-family"), value, false});
    } else if (name == QLatin1String("size") && tag == QLatin1String("font")) {
      // Legacy sizes 1 to 7, absolute or relative to 3.
      const QString t = value.trimmed();
      bool ok = false;
      int n = t.toInt(&ok);
      if (ok) {
        // A sign makes the size relative to 3: "+1" is 4 and gives large, "-1" is 2 and gives
        // small. The sign has to be looked for in the text because toInt reads "+1" simply as 1.
        if (t.startsWith(QLatin1Char('+')) || t.startsWith(QLatin1Char('-'))) n += 3;
        static const char* const sizes[] = {"x-small", "small", "medium", "large", "x-large", "xx-large", "xxx-large"};
        // Sizes beyond the table are clamped to its ends, so 9 gives xxx-large.
        out.push_back({QStringLiteral("font-size"), QLatin1String(sizes[std::clamp(n, 1, 7) - 1]), false});
      }
    } else if (name == QLatin1String("height") && !value.trimmed().isEmpty() &&
               (tag == QLatin1String("td") || tag == QLatin1String("th") || tag == QLatin1String("tr") ||
                tag == QLatin1String("table") || tag == QLatin1String("img"))) {
      out.push_back({QStringLiteral("height"), value.trimmed(), false});
    } else if (name == QLatin1String("cellspacing") && tag == QLatin1String("table")) {
      out.push_back({QStringLiteral("border-spacing"), value.trimmed() + QLatin1String("px"), false});
    } else if (name == QLatin1String("nowrap") && (tag == QLatin1String("td") || tag == QLatin1String("th"))) {
      out.push_back({QStringLiteral("white-space"), QStringLiteral("nowrap"), false});
    } else if (name == QLatin1String("align") && tag == QLatin1String("table")) {
      const QString a = value.trimmed().toLower();
      // Centring a table is expressed by automatic left and right margins. Other values of the
      // attribute add nothing here.
      if (a == QLatin1String("center")) {
        out.push_back({QStringLiteral("margin-left"), QStringLiteral("auto"), false});
        out.push_back({QStringLiteral("margin-right"), QStringLiteral("auto"), false});
      }
    } else if (name == QLatin1String("type") && (tag == QLatin1String("ol") || tag == QLatin1String("ul") || tag == QLatin1String("li"))) {
      // Single letters are compared with their case, as "a" and "A" name different numberings. The
      // marker words are taken in any case.
      const QString t = value.trimmed();
      const char* type = t == QLatin1String("1")   ? "decimal"
                         : t == QLatin1String("a") ? "lower-alpha"
                         : t == QLatin1String("A") ? "upper-alpha"
                         : t == QLatin1String("i") ? "lower-roman"
                         : t == QLatin1String("I") ? "upper-roman"
                         : t.compare(QLatin1String("disc"), Qt::CaseInsensitive) == 0   ? "disc"
                         : t.compare(QLatin1String("circle"), Qt::CaseInsensitive) == 0 ? "circle"
                         : t.compare(QLatin1String("square"), Qt::CaseInsensitive) == 0 ? "square"
                                                                                         : nullptr;
      if (type) out.push_back({QStringLiteral("list-style-type"), QLatin1String(type), false});
    } else if (name == QLatin1String("border") && tag == QLatin1String("table")) {
      // A border attribute without a value counts as 1.
      const QString w = value.trimmed().isEmpty() ? QStringLiteral("1") : value.trimmed();
      for (const char* s : kSides) {
        out.push_back({QStringLiteral("border-%1-width").arg(QLatin1String(s)), w + QLatin1String("px"), false});
        out.push_back({QStringLiteral("border-%1-style").arg(QLatin1String(s)), QStringLiteral("outset"), false});
      }
    }
  }
  if (tag == QLatin1String("td") || tag == QLatin1String("th")) {
    // A table's border attribute gives its cells a 1px inset border.
    const TElement* t = e->Parent();
    while (t && t->Tag() != QLatin1String("table")) t = t->Parent();
    if (t && t->HasAttribute(QStringLiteral("border")) && t->GetAttribute(QStringLiteral("border")).trimmed() != QLatin1String("0"))
      for (const char* s : kSides) {
        out.push_back({QStringLiteral("border-%1-width").arg(QLatin1String(s)), QStringLiteral("1px"), false});
        out.push_back({QStringLiteral("border-%1-style").arg(QLatin1String(s)), QStringLiteral("inset"), false});
      }
    if (t && t->HasAttribute(QStringLiteral("cellpadding"))) {
      // The default sheet gives cells 1px of padding. These hints rank one step above it, so a
      // cellpadding of 5 results in 5px, and any author rule can still override that.
      const QString p = t->GetAttribute(QStringLiteral("cellpadding")).trimmed();
      for (const char* s : kSides) out.push_back({QStringLiteral("padding-%1").arg(QLatin1String(s)), p + QLatin1String("px"), false});
    }
  }
  return out;
}

// The position in the list is cast to the enum, so the words have to stay in the order of
// TBorderStyle. An unknown word gives bsNone.
TBorderStyle BorderStyleOf(const QString& v) {
  static const QStringList words = {QStringLiteral("none"), QStringLiteral("hidden"), QStringLiteral("solid"),
                                    QStringLiteral("dotted"), QStringLiteral("dashed"), QStringLiteral("double"),
                                    QStringLiteral("groove"), QStringLiteral("ridge"), QStringLiteral("inset"),
                                    QStringLiteral("outset")};
  const int i = int(words.indexOf(v.trimmed().toLower()));
  return i < 0 ? TBorderStyle::bsNone : TBorderStyle(i);
}

}  // namespace

// How each longhand takes part in the cascade: its name, whether it is inherited, what "inherit" copies from
// the parent and how a declared or initial value applies. A friend of the computed style, whose fields the
// rows write.
struct THtCascade {
  // A value the cascade settled on once the global keywords are read: the property's initial value, or a
  // declared one.
  struct TValue {
    // When this is set, both texts are empty. Functions that only compare words, such as
    // ApplyTextTransform, then fall through to their default without asking for it.
    bool Initial = false;
    // Text keeps the spelling of the sheet, which a font family needs. Lower serves to compare
    // keywords.
    QString Text, Lower;
  };
  struct TState {
    // The style being built. Rows also read from it, for example the font size for em lengths and
    // the text colour for currentcolor.
    TBaseElementStyle& S;
    const TBaseElementStyle& Parent;
    // Sides whose colour a declaration gave; the others take the text colour once it is known.
    std::array<bool, 4> BorderColorGiven{};
  };
  struct TRow {
    // Has to equal the row's index in the table, which a static_assert in Rows checks.
    TProp Id;
    // The CSS name under which PropIds finds the row. Shorthand names do not occur here, so they
    // must be expanded beforehand.
    const char* Name;
    bool Inherited;
    // What the property computes, copied from the parent: for an inherited property before any value
    // applies, for another one on "inherit". Null where "inherit" leaves the initial value.
    void (*Inherit)(TState& st);
    // Is not called for "inherit", nor for "unset" on an inherited property. Compute deals with
    // those itself.
    void (*Apply)(TState& st, const TValue& v);
  };

  static const std::array<TRow, pPropCount>& Rows();
  // The computed style of E from the declared value of each property ("" where none was declared).
  static TBaseElementStyle Compute(const std::array<QString, pPropCount>& declared, const TElement* e,
                                   const TBaseElementStyle& parent);

 private:
  using S = TBaseElementStyle;

  static void ApplyFontSize(TState& st, const TValue& v) {
    static const QHash<QString, Single> keywords = {
      {QStringLiteral("xx-small"), 9}, {QStringLiteral("x-small"), 10}, {QStringLiteral("small"), 13},
      {QStringLiteral("medium"), 16}, {QStringLiteral("large"), 18}, {QStringLiteral("x-large"), 24},
      {QStringLiteral("xx-large"), 32}, {QStringLiteral("xxx-large"), 48}};
    // Both em and percentages refer to the parent's size, not to the element's own, which is only
    // being worked out here: under a parent of 16, 1.5em and 150% both give 24, and "smaller"
    // gives 13.33.
    const Single parent = st.Parent.FFontSize;
    // Already holds the inherited size, which therefore remains if the text cannot be read.
    Single& out = st.S.FFontSize;
    Single px;
    if (v.Initial) out = 16;
    else if (keywords.contains(v.Lower)) out = keywords.value(v.Lower);
    else if (v.Lower == QLatin1String("smaller")) out = parent / 1.2f;
    else if (v.Lower == QLatin1String("larger")) out = parent * 1.2f;
    else if (ParseLength(v.Lower, parent, parent, px) && px >= 0) out = std::min(px, 10000.0f);
  }

  static void ApplyFontWeight(TState& st, const TValue& v) {
    S& s = st.S;
    const QString& l = v.Lower;
    bool ok = false;
    const int w = l.toInt(&ok);
    // The relative words step from the parent's weight: "bolder" turns 400 into 700 and 700 into
    // 900, while "lighter" turns 700 into 400 and 400 into 100.
    const int pw = st.Parent.FFontWeight;
    if (v.Initial || l == QLatin1String("normal")) s.FFontWeight = 400;
    else if (l == QLatin1String("bold")) s.FFontWeight = 700;
    else if (l == QLatin1String("bolder")) s.FFontWeight = pw < 350 ? 400 : pw < 550 ? 700 : 900;
    else if (l == QLatin1String("lighter")) s.FFontWeight = pw < 550 ? 100 : pw < 750 ? 400 : 700;
    else if (ok) s.FFontWeight = std::clamp(w, 1, 1000);
    // The bold flag follows the weight from 600 up, so both have to be set together. When no
    // weight is declared, the row's Inherit copies both.
    const bool bold = s.FFontWeight >= 600;
    // Italic and underline live in the same byte, so only the bold bit may be changed.
    s.FTextStyle = Byte(bold ? (s.FTextStyle | THtTextStyle::Bold) : (s.FTextStyle & ~THtTextStyle::Bold));
  }

  static void ApplyFontStyle(TState& st, const TValue& v) {
    const bool italic = !v.Initial && (v.Lower == QLatin1String("italic") || v.Lower.startsWith(QLatin1String("oblique")));
    Byte& style = st.S.FTextStyle;
    style = Byte(italic ? (style | THtTextStyle::Italic) : (style & ~THtTextStyle::Italic));
  }

  // An underline drawn by an element runs through everything inside it, so it only adds.
  static void ApplyTextDecoration(TState& st, const TValue& v) {
    // Since "none" clears nothing, a link inside an underlined paragraph stays underlined even
    // with text-decoration set to none.
    if (v.Text.contains(QLatin1String("underline"), Qt::CaseInsensitive)) st.S.FTextStyle |= THtTextStyle::Underline;
    if (v.Text.contains(QLatin1String("line-through"), Qt::CaseInsensitive)) st.S.FLineThrough = true;
  }

  static void ApplyColor(TState& st, const TValue& v) {
    TAlphaColor c;
    // The initial colour is opaque black. With currentcolor neither branch applies and the
    // inherited colour stays, which is what the word means for this property.
    if (v.Initial) st.S.FTextColor = 0xFF000000;
    else if (CssParseColor(v.Text, c)) st.S.FTextColor = c;
  }

  static void ApplyTextAlign(TState& st, const TValue& v) {
    const QString& l = v.Lower;
    THAlign& out = st.S.FTextAlign;
    // The plain word center gives thCenter, while "middle" and the prefixed forms ending in
    // "-center" give a value of their own, thXCenter.
    if (v.Initial || l == QLatin1String("start")) out = THAlign::thStart;
    else if (l == QLatin1String("left")) out = THAlign::thLeft;
    else if (l == QLatin1String("right")) out = THAlign::thRight;
    else if (l == QLatin1String("center")) out = THAlign::thCenter;
    else if (l == QLatin1String("justify")) out = THAlign::thJustify;
    else if (l == QLatin1String("end")) out = THAlign::thEnd;
    else if (l.endsWith(QLatin1String("-center")) || l == QLatin1String("middle")) out = THAlign::thXCenter;
  }

  static void ApplyDisplay(TState& st, const TValue& v) {
    using D = TDisplayStyle;
    // Several words share one layout mode: grid and flow-root act as block, contents as inline,
    // and table columns produce no box. The map covers each word CheckValue lets through for
    // display.
    static const QHash<QString, D> map = {
      {QStringLiteral("inline"), D::dsInline}, {QStringLiteral("block"), D::dsBlock},
      {QStringLiteral("inline-block"), D::dsInlineBlock}, {QStringLiteral("none"), D::dsNone},
      {QStringLiteral("table"), D::dsTable}, {QStringLiteral("table-row"), D::dsTableRow},
      {QStringLiteral("table-row-group"), D::dsTableRowGroup}, {QStringLiteral("table-header-group"), D::dsTableRowGroup},
      {QStringLiteral("table-footer-group"), D::dsTableRowGroup}, {QStringLiteral("table-cell"), D::dsTableCell},
      {QStringLiteral("list-item"), D::dsListItem}, {QStringLiteral("flex"), D::dsFlex},
      {QStringLiteral("inline-flex"), D::dsInlineFlex}, {QStringLiteral("inline-table"), D::dsInlineTable},
      {QStringLiteral("grid"), D::dsBlock}, {QStringLiteral("inline-grid"), D::dsInlineBlock},
      {QStringLiteral("flow-root"), D::dsBlock}, {QStringLiteral("table-caption"), D::dsBlock},
      {QStringLiteral("contents"), D::dsInline}, {QStringLiteral("table-column"), D::dsNone},
      {QStringLiteral("table-column-group"), D::dsNone}};
    if (v.Initial) return;  // the style starts from the initial values
    if (const auto it = map.constFind(v.Lower); it != map.constEnd()) st.S.FDisplay = *it;
  }

  static void ApplyVerticalAlign(TState& st, const TValue& v) {
    using V = TVertAlign;
    static const QHash<QString, V> map = {
      {QStringLiteral("baseline"), V::vaBaseline}, {QStringLiteral("top"), V::vaTop},
      {QStringLiteral("bottom"), V::vaBottom}, {QStringLiteral("middle"), V::vaMiddle},
      {QStringLiteral("center"), V::vaMiddle}, {QStringLiteral("sub"), V::vaSub},
      {QStringLiteral("super"), V::vaSuper}, {QStringLiteral("text-top"), V::vaTextTop},
      {QStringLiteral("text-bottom"), V::vaTextBottom}};
    if (v.Initial) return;
    S& s = st.S;
    // Percentages refer to the line height, which here is still the inherited one. At a font size
    // of 20 and an inherited factor of 1.5, 50% gives 15 pixels. With a normal line height 1.15 *
    // 20 = 23 is the base, giving 11.5.
    const Single fs = s.FFontSize;
    Single px;
    if (const auto it = map.constFind(v.Lower); it != map.constEnd()) {
      s.FVerticalAlign = *it;
    } else if (ParseLength(v.Lower, fs, s.FLineHeight >= 0 ? (s.FLineHeightIsFactor ? s.FLineHeight * fs : s.FLineHeight) : fs * 1.15f, px)) {
      // A length means an offset from the baseline, so the keyword is set to baseline and the
      // distance is stored beside it.
      s.FVerticalAlign = V::vaBaseline;
      s.FVerticalAlignLength = px;
    }
  }

  static void ApplyWhiteSpace(TState& st, const TValue& v) {
    const QString& l = v.Lower;
    // There is no separate mode for break-spaces, which shares the one for pre-wrap. An unknown
    // word leaves the inherited mode.
    TWhiteSpace& out = st.S.FWhiteSpace;
    if (v.Initial || l == QLatin1String("normal")) out = TWhiteSpace::wsNormal;
    else if (l == QLatin1String("nowrap")) out = TWhiteSpace::wsNoWrap;
    else if (l == QLatin1String("pre")) out = TWhiteSpace::wsPre;
    else if (l == QLatin1String("pre-wrap") || l == QLatin1String("break-spaces")) out = TWhiteSpace::wsPreWrap;
    else if (l == QLatin1String("pre-line")) out = TWhiteSpace::wsPreLine;
  }

  static void ApplyListStyleType(TState& st, const TValue& v) {
    using L = TListStyleType;
    // Some words share a numbering: decimal-leading-zero counts as decimal and lower-greek as
    // lower-alpha.
    static const QHash<QString, L> map = {
      {QStringLiteral("none"), L::lsNone}, {QStringLiteral("disc"), L::lsDisc}, {QStringLiteral("circle"), L::lsCircle},
      {QStringLiteral("square"), L::lsSquare}, {QStringLiteral("decimal"), L::lsDecimal},
      {QStringLiteral("decimal-leading-zero"), L::lsDecimal}, {QStringLiteral("lower-alpha"), L::lsLowerAlpha},
      {QStringLiteral("lower-latin"), L::lsLowerAlpha}, {QStringLiteral("lower-greek"), L::lsLowerAlpha},
      {QStringLiteral("upper-alpha"), L::lsUpperAlpha}, {QStringLiteral("upper-latin"), L::lsUpperAlpha},
      {QStringLiteral("lower-roman"), L::lsLowerRoman}, {QStringLiteral("upper-roman"), L::lsUpperRoman}};
    if (v.Initial) st.S.FListStyleType = L::lsDisc;
    else if (const auto it = map.constFind(v.Lower); it != map.constEnd()) st.S.FListStyleType = *it;
  }

  // The value takes one of three forms: -1 for normal, a factor of the font size, or pixels.
  // FLineHeightIsFactor tells the last two apart, so each branch has to set both fields.
  static void ApplyLineHeight(TState& st, const TValue& v) {
    S& s = st.S;
    const Single fs = s.FFontSize;
    double n;
    QString unit;
    Single px;
    if (v.Initial || v.Lower == QLatin1String("normal")) {
      // A negative value marks the normal line height. ApplyVerticalAlign tests for it with >= 0.
      s.FLineHeight = -1;
      s.FLineHeightIsFactor = false;
    } else if (SplitNumber(v.Text, n, unit) && unit.isEmpty() && n >= 0) {
      // The factor itself is what children inherit: 1.5 at a font size of 16 means 24 pixels, and
      // a child at 32 gets 48. With 150% the child would keep 24.
      s.FLineHeight = Single(std::min(n, 100.0));
      s.FLineHeightIsFactor = true;
    } else if (SplitNumber(v.Text, n, unit) && unit == QLatin1String("%") && n >= 0) {
      // A percentage is a length computed here: children inherit the pixels, not the factor.
      s.FLineHeight = Single(std::min(n / 100.0, 100.0) * fs);
      s.FLineHeightIsFactor = false;
    } else if (ParseLength(v.Text, fs, -1, px) && px >= 0) {
      s.FLineHeight = px;
      s.FLineHeightIsFactor = false;
    }
  }

  static void ApplyBackgroundColor(TState& st, const TValue& v) {
    TAlphaColor c;
    if (v.Initial) return;
    // The colour row stands before this one in the table, so the text colour is already final.
    if (v.Lower == QLatin1String("currentcolor")) st.S.FBackgroundColor = st.S.FTextColor;
    else if (CssParseColor(v.Text, c)) st.S.FBackgroundColor = c;
  }

  static void ApplyBackgroundImage(TState& st, const TValue& v) {
    // For none and for a url the parser fails and leaves the gradient as it started.
    if (!v.Initial) CssParseGradient(v.Text, st.S.FGradient);
  }

  // A side's width starts at medium; a side whose style is none or hidden draws none whatever its width.
  template <int Side>
  static void ApplyBorderWidth(TState& st, const TValue& v) {
    if (!v.Initial) ParseBorderWidth(v.Text, st.S.FFontSize, st.S.FBorder[Side].Width);
  }
  template <int Side>
  static void InheritBorderWidth(TState& st) {
    // Copies the parent's computed width, which is 0 where the parent's side has the style none or
    // hidden.
    st.S.FBorder[Side].Width = st.Parent.FBorder[Side].Width;
  }
  template <int Side>
  static void ApplyBorderStyle(TState& st, const TValue& v) {
    st.S.FBorder[Side].Style = v.Initial ? TBorderStyle::bsNone : BorderStyleOf(v.Text);
  }
  template <int Side>
  static void InheritBorderStyle(TState& st) {
    st.S.FBorder[Side].Style = st.Parent.FBorder[Side].Style;
  }
  template <int Side>
  static void ApplyBorderColor(TState& st, const TValue& v) {
    TAlphaColor c;
    // With "initial" or currentcolor the flag stays unset, and Compute gives the side the text
    // colour once all rows have run.
    if (v.Initial || !CssParseColor(v.Text, c)) return;
    st.S.FBorder[Side].Color = c;
    st.BorderColorGiven[Side] = true;
  }
  template <int Side>
  static void InheritBorderColor(TState& st) {
    st.S.FBorder[Side].Color = st.Parent.FBorder[Side].Color;
    // Without the flag, Compute would replace the parent's colour with this element's text colour.
    st.BorderColorGiven[Side] = true;
  }

  static void ApplyBorderCollapse(TState& st, const TValue& v) {
    st.S.FBorderCollapse = !v.Initial && v.Lower == QLatin1String("collapse");
  }

  static void ApplyBorderSpacing(TState& st, const TValue& v) {
    if (v.Initial) return;
    const Single fs = st.S.FFontSize;
    const std::vector<QString> parts = CssSplitValue(v.Text);
    Single h = 0, vv = 0;
    if (!parts.empty() && ParseLength(parts[0], fs, -1, h)) {
      // A single length serves both directions: "2px" gives 2 and 2, "4px 8px" gives 4
      // horizontally and 8 vertically.
      if (parts.size() < 2 || !ParseLength(parts[1], fs, -1, vv)) vv = h;
      st.S.FBorderSpacingH = std::max(0.0f, h);
      st.S.FBorderSpacingV = std::max(0.0f, vv);
    }
  }

  // Percentages of padding, margins and indents refer to the containing block's width: the layout
  // resolves them.
  static void ParseBoxLength(const TValue& v, Single fs, THtLength& out, bool allowNegative) {
    // The braces below fill the number, the percent flag and the auto flag in this order. 50% is
    // stored as the number 50 with the flag set, and 2em at a font size of 16 as 32 without it.
    double n;
    QString unit;
    Single px;
    if (v.Initial) out = {};
    else if (v.Lower == QLatin1String("auto")) out = {0, false, true};
    else if (SplitNumber(v.Text, n, unit) && unit == QLatin1String("%")) out = {Single(std::clamp(n, -1000.0, 1000.0)), true, false};
    else if (ParseLength(v.Text, fs, -1, px)) out = {allowNegative ? px : std::max(0.0f, px), false, false};
  }
  // Padding may be neither negative nor auto, and such a value is reset. ParseBoxLength can yield
  // both, as it also serves margins and the text indent.
  static void KeepPaddingValid(THtLength& p) {
    if (p.Value < 0 || p.Auto) p = {};
  }
  template <int Side>
  static void ApplyPadding(TState& st, const TValue& v) {
    ParseBoxLength(v, st.S.FFontSize, st.S.FPadding[Side], false);
    KeepPaddingValid(st.S.FPadding[Side]);
  }
  template <int Side>
  static void InheritPadding(TState& st) {
    st.S.FPadding[Side] = st.Parent.FPadding[Side];
    KeepPaddingValid(st.S.FPadding[Side]);
  }
  template <int Side>
  static void ApplyMargin(TState& st, const TValue& v) {
    ParseBoxLength(v, st.S.FFontSize, st.S.FMargin[Side], true);
  }

  template <int Side>
  static void InheritMargin(TState& st) {
    st.S.FMargin[Side] = st.Parent.FMargin[Side];
  }

  static void ApplyWidth(TState& st, const TValue& v) {
    // The width starts as not set, and that is also how "auto" is represented: neither branch
    // below reads the word, so FHasWidth stays false.
    if (v.Initial) return;
    double n;
    QString unit;
    Single px;
    S& s = st.S;
    if (SplitNumber(v.Text, n, unit) && unit == QLatin1String("%")) {
      s.FHasWidth = true;
      s.FWidthIsPercent = true;
      // Stored as a percentage between 0 and 100 for the layout to resolve, so 150% becomes 100.
      s.FWidth = Single(std::clamp(n, 0.0, 100.0));
    } else if (ParseLength(v.Text, s.FFontSize, -1, px) && px >= 0) {
      s.FHasWidth = true;
      s.FWidth = px;
    }
  }

  static void ApplyHeight(TState& st, const TValue& v) {
    if (v.Initial) return;
    double n;
    QString unit;
    Single px;
    // A percentage is left out and counts as no height at all. Only lengths that can be turned
    // into pixels here set FHasHeight.
    if (!(SplitNumber(v.Text, n, unit) && unit == QLatin1String("%")) && ParseLength(v.Text, st.S.FFontSize, -1, px) && px >= 0) {
      st.S.FHasHeight = true;
      st.S.FHeight = px;
    }
  }

  // Shared by letter and word spacing. Normal is stored as 0 and negative lengths are kept, since
  // they draw letters or words closer together.
  static void ApplySpacing(const TValue& v, Single fs, Single& out) {
    Single px;
    if (v.Initial || v.Lower == QLatin1String("normal")) out = 0;
    else if (ParseLength(v.Text, fs, -1, px)) out = px;
  }

  static void ApplyTextTransform(TState& st, const TValue& v) {
    const QString& l = v.Lower;
    // "none", "initial" and any other text end in ttNone, so a declaration can also cancel an
    // inherited transform.
    st.S.FTextTransform = l == QLatin1String("uppercase")    ? TTextTransform::ttUppercase
                          : l == QLatin1String("lowercase")  ? TTextTransform::ttLowercase
                          : l == QLatin1String("capitalize") ? TTextTransform::ttCapitalize
                                                             : TTextTransform::ttNone;
  }
};

// A new property needs a TProp value, a row at the same index and a case in CheckValue. PropIds
// picks up the name from here by itself. Rows for inherited properties must have an Inherit
// function, because Compute calls it without a test for null.
const std::array<THtCascade::TRow, pPropCount>& THtCascade::Rows() {
  // In the order they apply: font size first, as em lengths of the others refer to it; vertical-align
  // before line-height, whose own value it does not see; overflow-wrap before word-break, which only adds.
  static constexpr std::array<TRow, pPropCount> rows = {{
    {pFontSize, "font-size", true, [](TState& st) { st.S.FFontSize = st.Parent.FFontSize; }, ApplyFontSize},
    {pFontFamily, "font-family", true, [](TState& st) { st.S.FFontFamily = st.Parent.FFontFamily; },
     [](TState& st, const TValue& v) { st.S.FFontFamily = v.Initial ? QStringLiteral("Times New Roman") : v.Text; }},
    {pFontWeight, "font-weight", true,
     [](TState& st) {
       st.S.FFontWeight = st.Parent.FFontWeight;
       // The byte also holds the italic and underline bits, which the rows for font style and text
       // decoration copy again. That repetition is harmless only because all this copying happens
       // before the first Apply.
       st.S.FTextStyle = st.Parent.FTextStyle;
     },
     ApplyFontWeight},
    {pFontStyle, "font-style", true, [](TState& st) { st.S.FTextStyle = st.Parent.FTextStyle; }, ApplyFontStyle},
    {pColor, "color", true, [](TState& st) { st.S.FTextColor = st.Parent.FTextColor; }, ApplyColor},
    {pTextAlign, "text-align", true, [](TState& st) { st.S.FTextAlign = st.Parent.FTextAlign; }, ApplyTextAlign},
    {pDisplay, "display", false, [](TState& st) { st.S.FDisplay = st.Parent.FDisplay; }, ApplyDisplay},
    {pVerticalAlign, "vertical-align", false,
     [](TState& st) {
       st.S.FVerticalAlign = st.Parent.FVerticalAlign;
       st.S.FVerticalAlignLength = st.Parent.FVerticalAlignLength;
     },
     ApplyVerticalAlign},
    {pTextDecoration, "text-decoration-line", true,
     [](TState& st) {
       st.S.FTextStyle = st.Parent.FTextStyle;
       st.S.FLineThrough = st.Parent.FLineThrough;
     },
     ApplyTextDecoration},
    {pWhiteSpace, "white-space", true, [](TState& st) { st.S.FWhiteSpace = st.Parent.FWhiteSpace; }, ApplyWhiteSpace},
    {pListStyleType, "list-style-type", true, [](TState& st) { st.S.FListStyleType = st.Parent.FListStyleType; },
     ApplyListStyleType},
    {pDirection, "direction", true, [](TState& st) { st.S.FRightToLeft = st.Parent.FRightToLeft; },
     [](TState& st, const TValue& v) { st.S.FRightToLeft = !v.Initial && v.Lower == QLatin1String("rtl"); }},
    {pLineHeight, "line-height", true,
     [](TState& st) {
       st.S.FLineHeight = st.Parent.FLineHeight;
       st.S.FLineHeightIsFactor = st.Parent.FLineHeightIsFactor;
     },
     ApplyLineHeight},
    {pBackgroundColor, "background-color", false,
     [](TState& st) { st.S.FBackgroundColor = st.Parent.FBackgroundColor; }, ApplyBackgroundColor},
    {pBackgroundImage, "background-image", false, [](TState& st) { st.S.FGradient = st.Parent.FGradient; },
     ApplyBackgroundImage},
    {pBorderTopWidth, "border-top-width", false, InheritBorderWidth<sdTop>, ApplyBorderWidth<sdTop>},
    {pBorderTopStyle, "border-top-style", false, InheritBorderStyle<sdTop>, ApplyBorderStyle<sdTop>},
    {pBorderTopColor, "border-top-color", false, InheritBorderColor<sdTop>, ApplyBorderColor<sdTop>},
    {pBorderRightWidth, "border-right-width", false, InheritBorderWidth<sdRight>, ApplyBorderWidth<sdRight>},
    {pBorderRightStyle, "border-right-style", false, InheritBorderStyle<sdRight>, ApplyBorderStyle<sdRight>},
    {pBorderRightColor, "border-right-color", false, InheritBorderColor<sdRight>, ApplyBorderColor<sdRight>},
    {pBorderBottomWidth, "border-bottom-width", false, InheritBorderWidth<sdBottom>, ApplyBorderWidth<sdBottom>},
    {pBorderBottomStyle, "border-bottom-style", false, InheritBorderStyle<sdBottom>, ApplyBorderStyle<sdBottom>},
    {pBorderBottomColor, "border-bottom-color", false, InheritBorderColor<sdBottom>, ApplyBorderColor<sdBottom>},
    {pBorderLeftWidth, "border-left-width", false, InheritBorderWidth<sdLeft>, ApplyBorderWidth<sdLeft>},
    {pBorderLeftStyle, "border-left-style", false, InheritBorderStyle<sdLeft>, ApplyBorderStyle<sdLeft>},
    {pBorderLeftColor, "border-left-color", false, InheritBorderColor<sdLeft>, ApplyBorderColor<sdLeft>},
    {pBorderCollapse, "border-collapse", true, [](TState& st) { st.S.FBorderCollapse = st.Parent.FBorderCollapse; },
     ApplyBorderCollapse},
    {pBorderSpacing, "border-spacing", true,
     [](TState& st) {
       st.S.FBorderSpacingH = st.Parent.FBorderSpacingH;
       st.S.FBorderSpacingV = st.Parent.FBorderSpacingV;
     },
     ApplyBorderSpacing},
    {pPaddingTop, "padding-top", false, InheritPadding<sdTop>, ApplyPadding<sdTop>},
    {pPaddingRight, "padding-right", false, InheritPadding<sdRight>, ApplyPadding<sdRight>},
    {pPaddingBottom, "padding-bottom", false, InheritPadding<sdBottom>, ApplyPadding<sdBottom>},
    {pPaddingLeft, "padding-left", false, InheritPadding<sdLeft>, ApplyPadding<sdLeft>},
    {pMarginTop, "margin-top", false, InheritMargin<sdTop>, ApplyMargin<sdTop>},
    {pMarginRight, "margin-right", false, InheritMargin<sdRight>, ApplyMargin<sdRight>},
    {pMarginBottom, "margin-bottom", false, InheritMargin<sdBottom>, ApplyMargin<sdBottom>},
    {pMarginLeft, "margin-left", false, InheritMargin<sdLeft>, ApplyMargin<sdLeft>},
    {pWidth, "width", false, nullptr, ApplyWidth},
    {pLetterSpacing, "letter-spacing", true, [](TState& st) { st.S.FLetterSpacing = st.Parent.FLetterSpacing; },
     [](TState& st, const TValue& v) { ApplySpacing(v, st.S.FFontSize, st.S.FLetterSpacing); }},
    {pWordSpacing, "word-spacing", true, [](TState& st) { st.S.FWordSpacing = st.Parent.FWordSpacing; },
     [](TState& st, const TValue& v) { ApplySpacing(v, st.S.FFontSize, st.S.FWordSpacing); }},
    {pTextIndent, "text-indent", true, [](TState& st) { st.S.FTextIndent = st.Parent.FTextIndent; },
     [](TState& st, const TValue& v) { ParseBoxLength(v, st.S.FFontSize, st.S.FTextIndent, true); }},
    {pTextTransform, "text-transform", true, [](TState& st) { st.S.FTextTransform = st.Parent.FTextTransform; },
     ApplyTextTransform},
    {pFontVariant, "font-variant", true, [](TState& st) { st.S.FSmallCaps = st.Parent.FSmallCaps; },
     [](TState& st, const TValue& v) { st.S.FSmallCaps = !v.Initial && v.Lower.contains(QLatin1String("small-caps")); }},
    {pOverflowWrap, "overflow-wrap", true, [](TState& st) { st.S.FBreakLongWords = st.Parent.FBreakLongWords; },
     [](TState& st, const TValue& v) {
       st.S.FBreakLongWords = !v.Initial && (v.Lower == QLatin1String("break-word") || v.Lower == QLatin1String("anywhere"));
     }},
    {pWordBreak, "word-break", true, [](TState& st) { st.S.FBreakLongWords = st.Parent.FBreakLongWords; },
     [](TState& st, const TValue& v) {
       // Writes the same field as the overflow-wrap row. With "overflow-wrap: normal; word-break:
       // break-all" the result is true, and "word-break: normal" does not undo a break-word set by
       // the row above.
       if (v.Lower == QLatin1String("break-all") || v.Lower == QLatin1String("break-word")) st.S.FBreakLongWords = true;
     }},
    {pOverflow, "overflow", false, nullptr,
     [](TState& st, const TValue& v) { st.S.FOverflowHidden = !v.Initial && v.Lower != QLatin1String("visible"); }},
    {pBoxSizing, "box-sizing", false, nullptr,
     [](TState& st, const TValue& v) { st.S.FBorderBox = !v.Initial && v.Lower == QLatin1String("border-box"); }},
    {pHeight, "height", false, nullptr, ApplyHeight},
  }};
  // Checked while compiling, because Compute picks each declared text by the row's Id and walks
  // the rows in table order. A row out of place would change the order in which values build on
  // each other.
  static_assert([] {
    for (size_t i = 0; i < rows.size(); ++i)
      if (rows[i].Id != i) return false;
    return true;
  }(), "the rows follow the order of TProp");
  return rows;
}

// Starts from the initial values, copies what is inherited, applies the declared texts row by row
// and finally settles what depends on several rows. The parent's style has to be complete.
TBaseElementStyle THtCascade::Compute(const std::array<QString, pPropCount>& declared, const TElement* e,
                                      const TBaseElementStyle& parent) {
  TBaseElementStyle s;  // initial values
  TState st{s, parent};
  const auto& rows = Rows();
  // A separate pass before any value applies. Rows share fields, so copying later would destroy
  // results: the text decoration row would overwrite the bold bit that the font weight row had
  // just set.
  for (const TRow& row : rows)
    if (row.Inherited) row.Inherit(st);
  for (THtBorderSide& b : s.FBorder) b.Width = 3;  // medium
  for (const TRow& row : rows) {
    const QString& v = declared[row.Id];
    // Nothing was declared, so the inherited or initial value already in place stands.
    if (v.isEmpty()) continue;
    TValue value{false, v, v.toLower()};
    if (value.Lower == QLatin1String("inherit")) {
      // An inherited property already holds the parent's value.
      if (!row.Inherited && row.Inherit) row.Inherit(st);
      // A property that is not inherited and has no Inherit function, such as width, keeps its
      // initial value here.
      continue;
    }
    // "unset" acts as "inherit" for an inherited property, whose value is already there, and as
    // "initial" for any other.
    if (value.Lower == QLatin1String("unset")) {
      if (row.Inherited) continue;
      value.Initial = true;
    } else if (value.Lower == QLatin1String("initial")) {
      value.Initial = true;
    }
    // Removes the keyword itself, so that an Apply function does not mistake "initial" for a
    // value.
    if (value.Initial) value.Text = value.Lower = QString();
    row.Apply(st, value);
  }
  // This can only happen after the rows. The width of a side is applied before its style, so
  // whether it is drawn is not yet known then: "border-top-width: 5px" alone ends up as 0 because
  // the style stays none.
  for (int side = 0; side < 4; ++side) {
    THtBorderSide& b = s.FBorder[side];
    if (!st.BorderColorGiven[side]) b.Color = s.FTextColor;
    if (b.Style == TBorderStyle::bsNone || b.Style == TBorderStyle::bsHidden) b.Width = 0;
  }
  // The attribute is read last and replaces what the direction row gave. Any value other than rtl
  // means left to right.
  if (e->HasAttribute(QStringLiteral("dir")))
    s.FRightToLeft = e->GetAttribute(QStringLiteral("dir")).compare(QLatin1String("rtl"), Qt::CaseInsensitive) == 0;
  return s;
}

namespace {

// Maps a CSS name to its TProp value. It is built once from the rows, and a name missing here is
// not supported, so Resolve passes over it.
const QHash<QString, int>& PropIds() {
  static const QHash<QString, int> ids = [] {
    QHash<QString, int> h;
    for (const THtCascade::TRow& row : THtCascade::Rows()) h.insert(QString::fromLatin1(row.Name), row.Id);
    return h;
  }();
  return ids;
}

}  // namespace

// The sheet is parsed on the first call and shared afterwards. Initialising a local static is
// guarded by the language, so two threads calling at once still parse it only once.
const TCSSStyleSheet& THtStyleResolver::DefaultSheet() {
  static const TCSSStyleSheet sheet = [] {
    TCSSStyleSheet s;
    s.Parse(QString::fromLatin1(kDefaultSheet));
    return s;
  }();
  return sheet;
}

// The author sheets come as pointers that are followed for each element, so none may be null and
// they have to outlive the use of the resolver. Their order counts: at equal specificity the later
// sheet wins.
THtStyleResolver::THtStyleResolver(const TCSSStyleSheet& userAgent, const std::vector<const TCSSStyleSheet*>& author)
    : FUA(userAgent), FAuthor(author) {}

// Visits each element before its children, with its own stack in place of recursion. The style
// passed in serves as the parent of the root.
void THtStyleResolver::ResolveTree(TElement* root, const TBaseElementStyle& parent) const {
  // Iterative walk: documents from outside may nest deeply.
  struct Item {
    TElement* E;
    // Index of the child to visit next. It lets the walk return to a parent and go on where it
    // stopped.
    int Next;
  };
  Resolve(root, parent);
  std::vector<Item> stack;
  stack.push_back({root, 0});
  while (!stack.empty()) {
    Item& top = stack.back();
    if (top.Next >= top.E->ChildCount()) {
      stack.pop_back();
      continue;
    }
    TElement* c = top.E->Child(top.Next++);
    // The parent's style was computed before it was pushed, so the child can build on it.
    Resolve(c, top.E->FStyle);
    // Adding to the vector may move its elements, so top must not be used after this line.
    if (c->ChildCount() > 0) stack.push_back({c, 0});
  }
}

void THtStyleResolver::Resolve(TElement* e, const TBaseElementStyle& parent) const {
  // Only elements go through the cascade. A root of another kind keeps the style passed in, and
  // ResolveTree then hands that on to its children.
  if (e->Kind() != THtNodeKind::Element) {
    // Text reads the style of the element it stands in (TElement::Style); only text at the root keeps one.
    if (!e->Parent() || e->Parent()->Kind() != THtNodeKind::Element) e->FStyle = parent;
    return;
  }
  std::vector<TMatched> matched;
  int order = 0;
  // Adds the declarations of a sheet's matching rules. The two numbers are the priorities for
  // normal and important declarations, as listed at TMatched.
  auto addRules = [&](const TCSSStyleSheet& sheet, int normal, int important) {
    // only the rules whose selectors can match this tag, in their order
    for (const int index : sheet.Candidates(e->Tag())) {
      const TCSSRule& rule = sheet.Rules()[size_t(index)];
      // A rule with several selectors counts once, with the highest specificity among those that
      // match. -1 means that none did, since 0 is a possible specificity.
      int best = -1;
      for (const TCSSSelector& s : rule.Selectors) {
        // A cheap comparison that spares the full match for selectors whose last part names
        // another tag.
        if (!s.KeyTag().isEmpty() && s.KeyTag() != e->Tag()) continue;
        if (s.Matches(e)) best = std::max(best, s.Specificity().Value());
      }
      if (best < 0) continue;
      for (const TCSSDeclaration& d : rule.Declarations)
        matched.push_back({d.Important ? important : normal, best, order++, &d});
    }
  };
  // Important declarations of the default sheet get the highest rank of all, so no page can
  // override them.
  addRules(FUA, 0, 6);
  // Kept in a variable to the end of the function, because the list of matches points into it. The
  // same goes for inlineDecls below.
  const std::vector<TCSSDeclaration> hints = PresentationalHints(e);
  for (const TCSSDeclaration& d : hints) matched.push_back({1, 0, order++, &d});
  for (const TCSSStyleSheet* sheet : FAuthor) addRules(*sheet, 2, 4);
  // The inline style is expanded here so that its shorthands end up as the longhand names looked
  // up below.
  const std::vector<TCSSDeclaration> inlineDecls = CssExpandShorthands(e->FOwnStyle.Items());
  for (const TCSSDeclaration& d : inlineDecls) matched.push_back({d.Important ? 5 : 3, 0, order++, &d});
  // Sorts from weakest to strongest, so that the loop below can simply overwrite. Specificity only
  // decides within one priority: an inline declaration has 0 and still beats any normal author
  // rule.
  std::stable_sort(matched.begin(), matched.end(), [](const TMatched& a, const TMatched& b) {
    if (a.Priority != b.Priority) return a.Priority < b.Priority;
    if (a.Specificity != b.Specificity) return a.Specificity < b.Specificity;
    return a.Order < b.Order;
  });
  // A declaration whose value this property cannot take is dropped: it never hides an earlier valid one.
  std::array<QString, pPropCount> declared;
  const auto& ids = PropIds();
  for (const TMatched& m : matched) {
    const auto it = ids.constFind(m.Decl->Name);
    if (it == ids.constEnd()) continue;
    const QString v = m.Decl->Value.trimmed();
    // After "color: red; color: nonsense" the second value fails the test and red remains.
    if (IsValidValue(*it, v)) declared[size_t(*it)] = v;
  }

  e->FStyle = THtCascade::Compute(declared, e, parent);
}

// True only if each longhand the declaration expands to is supported and has a valid value:
// "margin: 1px nonsense" fails because of its right and left parts.
bool CssKnownDeclaration(const TCSSDeclaration& declaration) {
  const std::vector<TCSSDeclaration> parts = CssExpandShorthands({declaration});
  // A shorthand that could not be read leaves no parts, as with a font value that lacks a family.
  // Without this test the loop would find no objection and the answer would be true.
  if (parts.empty()) return false;
  const auto& ids = PropIds();
  for (const TCSSDeclaration& part : parts) {
    const auto it = ids.constFind(part.Name);
    if (it == ids.constEnd() || !IsValidValue(*it, part.Value.trimmed())) return false;
  }
  return true;
}
