/*
 * Converts between values and the text they are stored or exported as: colours, numbers, font
 * lists and SVG dash attributes. The functions keep no state and share only the constant font
 * table and the small helpers at the top. Colour text comes in two byte orders that must not be
 * mixed: AlphaColorToHex writes alpha first and HexToAlphaColor reads it so, while AlphaColorToCss
 * writes alpha last. Unreadable input does not raise an error; it gives 0 for a colour and the
 * caller's default for a number.
 */
#include "engine/model/text_forms.h"

#include "platform/brush.h"
#include "platform/numeric.h"

#include <QStringList>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

QString HexByte(Byte b) {
  static const char kDigits[] = "0123456789ABCDEF";
  const char s[2] = {kDigits[b >> 4], kDigits[b & 15]};
  return QString::fromLatin1(s, 2);
}

// The value of a hex digit in either case, or -1 for any other character, which callers must test
// before shifting it in.
int HexDigit(QChar c) {
  ushort u = c.unicode();
  if (u >= '0' && u <= '9') return u - '0';
  if (u >= 'a' && u <= 'f') return u - 'a' + 10;
  if (u >= 'A' && u <= 'F') return u - 'A' + 10;
  return -1;
}

// Trim as the stored formats do: every character up to the blank counts as white space.
QString TrimBlanks(const QString& s) {
  // Unlike QString::trimmed this also drops control characters and keeps a non-breaking space.
  qsizetype b = 0, e = s.size();
  while (b < e && s[b].unicode() <= ' ') ++b;
  while (e > b && s[e - 1].unicode() <= ' ') --e;
  return s.mid(b, e - b);
}

QString TrimTrailingZeros(QString s) {
  // Without this test "100" would be cut to "1". With a point, "2.50" becomes "2.5" and "3.00"
  // loses its point too and becomes "3".
  if (!s.contains(QLatin1Char('.'))) return s;
  while (s.size() > 1 && s.endsWith(QLatin1Char('0'))) s.chop(1);
  if (s.endsWith(QLatin1Char('.'))) s.chop(1);
  return s;
}

struct TFontStack {
  const char* Name;
  const char* Stack;
};

// Stacks are kept exactly as they were always written, blanks after commas included or not.
constexpr TFontStack kFontStacks[] = {
    {"Arial", "Arial, Helvetica, sans-serif"},
    {"Arial Black", "Arial Black, Gadget, sans-serif"},
    {"Avant Garde", "Avant Garde, Arial, sans-serif"},
    {"Baskerville", "Baskerville, Baskerville Old Face, Garamond, Times New Roman, serif"},
    {"Book Antiqua", "Book Antiqua, Palatino, serif"},
    {"Brush Script MT", "Brush Script MT, cursive"},
    {"Calibri", "Calibri, Candara, Segoe, Segoe UI, Optima, Arial, sans-serif"},
    {"Cambria", "Cambria, Georgia, serif"},
    {"Candara", "Candara, Calibri, Segoe, Segoe UI, Optima, Arial, sans-serif"},
    {"Consolas", "Consolas, monaco, monospace"},
    {"Copperplate", "Copperplate, Copperplate Gothic Light, fantasy"},
    {"Courier", "Courier, monospace"},
    {"Courier New", "Courier New, Courier, monospace"},
    {"Comic Sans MS", "Comic Sans MS, cursive, sans-serif"},
    {"Garamond", "Garamond, Baskerville, Baskerville Old Face, Hoefler Text, Times New Roman, serif"},
    {"Georgia", "Georgia, serif"},
    {"Geneva", "Geneva, Verdana, sans-serif"},
    {"Helvetica", "Helvetica, Helvetica Light, Roboto, Arial, sans-serif"},
    {"Impact", "Impact, Charcoal, sans-serif"},
    {"Lucida Bright", "Lucida Bright, Georgia, serif"},
    {"Lucida Console", "Lucida Console, Monaco, monospace"},
    {"Lucida Sans", "Lucida Sans, Helvetica, Arial, sans-serif"},
    {"Lucida Sans Unicode", "Lucida Sans Unicode, Helvetica, Arial, sans-serif"},
    {"JetBrains Mono", "JetBrains Mono, Noto Color Emoji, monospace"},
    {"JetBrains Mono Light", "JetBrains Mono Light, Noto Color Emoji, monospace"},
    {"MS Sans Serif", "MS Sans Serif, Geneva, sans-serif"},
    {"MS Serif", "MS Serif, New York, serif"},
    {"Optima", "Optima, Segoe, Segoe UI, Candara, Calibri, Arial, sans-serif"},
    {"Palatino", "Palatino, Palatino Linotype, Palatino LT STD, Book Antiqua, Georgia, serif"},
    {"Palatino Linotype", "Palatino Linotype, Book Antiqua, Palatino,serif"},
    {"Tahoma", "Tahoma, Geneva, Verdana, sans-serif"},
    {"Times New Roman", "Times New Roman, Times, Georgia, serif"},
    {"Times", "Times,Times New Roman, Georgia, serif"},
    {"Trebuchet MS", "Trebuchet MS, Helvetica, sans-serif"},
    {"Segoe UI", "Segoe UI, Tahoma, Verdana, Arial, sans-serif"},
    {"Segoe UI Semibold", "Segoe UI Semibold, Tahoma, Verdana, Arial, sans-serif"},
    {"Segoe Script", "Segoe Script, Synthetica"},
    {"Verdana", "Verdana, Geneva, sans-serif"},
    {"Wingdings", "Wingdings, Tidbits"},
};

}  // namespace

// ---- colours

QString AlphaColorToHex(TAlphaColor color, bool withAlpha) {
  // Alpha is written only when asked for and not full: 0x80FF0000 gives "#80FF0000" with it and
  // "#FF0000" without.
  if (withAlpha && AlphaOf(color) != 255)
    return QLatin1Char('#') + HexByte(AlphaOf(color)) + HexByte(RedOf(color)) + HexByte(GreenOf(color)) +
           HexByte(BlueOf(color));
  return QLatin1Char('#') + HexByte(RedOf(color)) + HexByte(GreenOf(color)) + HexByte(BlueOf(color));
}

QString AlphaColorToHexWithAlpha(TAlphaColor color) { return AlphaColorToHex(color, true); }

QString AlphaOpacityText(TAlphaColor color) {
  const uint32_t alpha = AlphaOf(color);
  const QString two = FormatFloatTrimmed(Single(alpha) / 255, 2);
  // Two decimals are kept only if they lead back to the same alpha. 51 gives "0.2", which is 51
  // again; 127 would give "0.5", which rounds to 128, so it is written as "0.498". Three decimals
  // are fine enough to tell all 256 values apart.
  if (Round(two.toDouble() * 255) == Int64(alpha)) return two;
  return FormatFloatTrimmed(Single(alpha) / 255, 3);
}

QString AlphaColorToCss(TAlphaColor color) {
  // CSS puts alpha last: 0x80FF0000 becomes "#FF000080". HexToAlphaColor would read that text as a
  // different colour.
  QString rgb = QLatin1Char('#') + HexByte(RedOf(color)) + HexByte(GreenOf(color)) + HexByte(BlueOf(color));
  return AlphaOf(color) == 255 ? rgb : rgb + HexByte(AlphaOf(color));
}

TAlphaColor HexToAlphaColor(const char* utf8) {
  if (!utf8) return 0;
  // The stored forms, "#" and six or eight hex digits alone, are read in place; anything else the text's way.
  if (utf8[0] == '#') {
    // Every colour attribute of every object comes here: a byte's digit value is looked up.
    static constexpr std::array<int8_t, 256> kDigits = [] {
      std::array<int8_t, 256> t{};
      for (int8_t& d : t) d = -1;
      for (int c = '0'; c <= '9'; ++c) t[size_t(c)] = int8_t(c - '0');
      for (int c = 'a'; c <= 'f'; ++c) t[size_t(c)] = int8_t(c - 'a' + 10);
      for (int c = 'A'; c <= 'F'; ++c) t[size_t(c)] = int8_t(c - 'A' + 10);
      return t;
    }();
    uint32_t v = 0;
    int n = 0;
    for (const char* p = utf8 + 1; *p; ++p, ++n) {
      // The cast keeps bytes above 0x7F from becoming a negative index.
      const int d = kDigits[uchar(*p)];
      // A character that is no digit, or a ninth digit, hands the whole text to the slower reader,
      // which for instance trims a trailing blank and then accepts the colour.
      if (d < 0 || n == 8) return HexToAlphaColor(QString::fromUtf8(utf8));
      v = (v << 4) | uint32_t(d);
    }
    // Six digits carry no alpha and mean an opaque colour; eight already hold it in the top byte.
    if (n == 6) return 0xFF000000u | v;
    if (n == 8) return v;
  }
  return HexToAlphaColor(QString::fromUtf8(utf8));
}

TAlphaColor HexToAlphaColor(const QString& text) {
  QString t = TrimBlanks(text);
  if (t.startsWith(QLatin1Char('#'))) {
    const qsizetype n = t.size() - 1;
    // A wrong length or digit returns 0, the same value as a valid "#00000000", so a caller cannot
    // tell the two apart.
    if (n != 3 && n != 6 && n != 8) return 0;
    uint32_t v = 0;
    for (qsizetype i = 1; i <= n; ++i) {
      int d = HexDigit(t[i]);
      if (d < 0) return 0;
      v = (v << 4) | uint32_t(d);
      // The short form doubles each digit: "#F80" is read as FF8800 and becomes 0xFFFF8800.
      if (n == 3) v = (v << 4) | uint32_t(d);
    }
    return n == 8 ? v : (0xFF000000u | v);
  }
  // Integer forms; "$" hex wraps to 32 bits, so "$FFFFFFFF" is white.
  Integer v;
  // The number is taken as it stands, with no alpha added: "255" becomes 0x000000FF, a blue that
  // is fully transparent.
  return TryStrToInt(t, v) ? TAlphaColor(uint32_t(v)) : 0;
}

TAlphaColor WinColorToAlphaColor(uint32_t winColor) { return WinColorToAlphaColor(winColor, 255); }

TAlphaColor WinColorToAlphaColor(uint32_t winColor, Byte alpha) {
  // Here red sits in the lowest byte and blue in the third: 0x00FF8000 with alpha 255 becomes
  // 0xFF0080FF. The top byte of the input is ignored.
  return MakeColor(Byte(winColor), Byte(winColor >> 8), Byte(winColor >> 16), alpha);
}

TAlphaColor ReplaceAlpha(TAlphaColor color, Byte alpha) { return (TAlphaColor(alpha) << 24) | (color & 0x00FFFFFF); }

// ---- numbers

QString FormatFloatTrimmed(Single value, Word decimals) {
  // More than four decimals are never written: 1.23456 asked for with six gives "1.2346".
  return TrimTrailingZeros(FormatFixedC(double(value), std::min<int>(decimals, 4)));
}

Single StrToFloatLoose(const QString& text, Single def) {
  // Only digits, minus signs and separators survive, so "12,5px" reads as 12.5. An exponent letter
  // is dropped as well, which makes "1e3" 13, and "1.234,5" ends up with two points and gives the
  // default.
  QString kept;
  kept.reserve(text.size());
  for (QChar c : text) {
    if (c.unicode() >= '0' && c.unicode() <= '9') kept += c;
    else if (c == QLatin1Char('-')) kept += c;
    else if (c == QLatin1Char(',') || c == QLatin1Char('.')) kept += QLatin1Char('.');
  }
  if (kept.isEmpty()) return def;
  // QString::toDouble always reads the C form, whatever QLocale's default or the C library's locale is.
  bool ok = false;
  double v = kept.toDouble(&ok);
  // The range is tested while the value is still a double, because converting one beyond the float
  // range is undefined in C++.
  if (!ok || !std::isfinite(v) || std::fabs(v) > double(std::numeric_limits<float>::max())) return def;
  return Single(v);
}

// ---- font names

namespace {

// Letters, digits, "-", "_" and blanks: a name that needs no escape, only quotes when it holds a blank.
bool IsPlainFontName(QStringView name) {
  // An empty name passes as plain. Half of a surrogate pair is no letter, so names with such
  // characters go the quoted way.
  for (const QChar ch : name) {
    const char16_t c = ch.unicode();
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '_' || c == ' ' || (c >= 0xA0 && ch.isLetterOrNumber());
    if (!plain) return false;
  }
  return true;
}

// A CSS string in single quotes that holds the name and nothing else: apostrophes and backslashes are escaped,
// and "<", ">", "&" and control characters are written as hex escapes, so that the name can neither end
// the string nor the style sheet it stands in.
QString CssQuotedName(QStringView name) {
  QString out = QStringLiteral("'");
  for (const QChar ch : name) {
    const char16_t c = ch.unicode();
    // The blank after a hex escape ends it: "A&B" becomes 'A\26 B', whereas without the blank the
    // B would be read as a further hex digit.
    if (c == '\\' || c == '\'') out += QLatin1Char('\\') + ch;
    else if (c < 0x20 || c == 0x7F || c == '<' || c == '>' || c == '&')
      out += QLatin1Char('\\') + QString::number(unsigned(c), 16).toUpper() + QLatin1Char(' ');
    else out += ch;
  }
  return out + QLatin1Char('\'');
}

}  // namespace

QString QuoteFontFamilies(const QString& list) {
  // A list written in CSS form already stays as it is, when it holds nothing but names, quotes and commas.
  if (list.startsWith(QLatin1Char('\'')) && IsPlainFontName(QString(list).remove(QLatin1Char('\'')).remove(QLatin1Char(','))))
    return list;
  QStringList out;
  for (const QString& raw : list.split(QLatin1Char(','))) {
    const QString piece = TrimBlanks(raw);
    if (piece.isEmpty()) continue;
    // The length test keeps a lone quote mark from counting as both the opening and the closing
    // one.
    const bool quoted = piece.size() >= 2 && ((piece.startsWith(QLatin1Char('"')) && piece.endsWith(QLatin1Char('"'))) ||
                                              (piece.startsWith(QLatin1Char('\'')) && piece.endsWith(QLatin1Char('\''))));
    const QStringView name = quoted ? QStringView(piece).mid(1, piece.size() - 2) : QStringView(piece);
    // Single words stay bare, which matters for serif or monospace: in quotes CSS would take them
    // for the name of a font. "Segoe UI, Arial" becomes "'Segoe UI',Arial".
    if (IsPlainFontName(name)) out.append(quoted || !piece.contains(QLatin1Char(' ')) ? piece : CssQuotedName(name));
    else if (!quoted && piece.contains(QLatin1Char('\'')) && !piece.contains(QLatin1Char('"')) && IsPlainFontName(QString(piece).remove(QLatin1Char('\''))))
      out.append(QLatin1Char('"') + piece + QLatin1Char('"'));  // an apostrophe in a name reads best in double quotes
    else out.append(CssQuotedName(name));
  }
  return out.join(QLatin1Char(','));
}

QString FirstFontName(const QString& list) {
  const qsizetype n = list.size();
  qsizetype p = 0;
  while (p < n) {
    while (p < n && (list[p].unicode() <= ' ' || list[p] == QLatin1Char(','))) ++p;
    if (p >= n) break;
    QString name;
    QChar c = list[p];
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
      qsizetype close = list.indexOf(c, p + 1);
      // A quote that is not closed takes the rest of the list as the name. The position may then
      // pass the end, which the loops below allow for.
      if (close < 0) close = n;
      name = list.mid(p + 1, close - p - 1);
      p = close + 1;
      // Whatever follows the closing quote up to the next comma belongs to no name.
      while (p < n && list[p] != QLatin1Char(',')) ++p;
    } else {
      qsizetype comma = list.indexOf(QLatin1Char(','), p);
      if (comma < 0) comma = n;
      name = list.mid(p, comma - p);
      p = comma;
    }
    name = TrimBlanks(name);
    // An empty name, such as a pair of quotes with nothing inside, is passed over and the search
    // goes on after the next comma.
    if (!name.isEmpty()) return name;
  }
  return QString();
}

QString CssFontFamily(const QString& name) {
  // Expects one name, compared without regard to case: "arial" gives the whole Arial stack. A name
  // without a row, or a list of names, comes back unchanged.
  for (const TFontStack& row : kFontStacks)
    if (QString::compare(name, QLatin1String(row.Name), Qt::CaseInsensitive) == 0) return QLatin1String(row.Stack);
  return name;
}

QString FontStackTableText() {
  QStringList lines;
  for (const TFontStack& row : kFontStacks) lines.append(QLatin1String(row.Name) + QLatin1Char('=') + QLatin1String(row.Stack));
  // One "name=stack" line per row, with a line break between rows and none after the last.
  return lines.join(QLatin1String("\r\n"));
}

QString SvgDashArray(const std::vector<float>& APattern, float AThickness) {
  QStringList parts;
  // Pattern values are multiples of the line's thickness, while SVG wants lengths: 3 and 1 at
  // thickness 2 give "6,2".
  for (float d : APattern) parts << FormatFloatTrimmed(d * AThickness, 2);
  return parts.join(QLatin1Char(','));
}

QString SvgDashAttributes(const TStrokeBrush& AStroke) {
  QString r;
  const QString dashes = SvgDashArray(AStroke.DashArray(), AStroke.Thickness());
  // Each attribute brings its own leading blank, so the result can be put straight after a tag's
  // other attributes. A solid line with a cap other than round gives an empty string.
  if (!dashes.isEmpty()) r += QStringLiteral(" stroke-dasharray=\"") + dashes + QLatin1Char('"');
  if (AStroke.Cap() == TStrokeCap::Round) r += QStringLiteral(" stroke-linecap=\"round\"");
  return r;
}

