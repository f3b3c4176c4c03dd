/*
 * Turns document values into text and text back into values, using only constant tables and no
 * stored state, so the calls need no particular order. Writers of points and float rectangles
 * build on FloatToFixedText. Their readers cut text into items, mostly through SplitValueList, and
 * then convert each item with a default of 0. Enumeration names and XML escapes both go through
 * FormatNameRange, which picks a group's slice of FormatNameTable. Lookups have a QString and a
 * UTF-8 form, and the UTF-8 one falls back to QString folding where ASCII rules cannot decide.
 */
#include "engine/format/project_text.h"

#include "engine/model/text_forms.h"
#include "platform/numeric.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cstring>

namespace {

// Indexed by the ordinal of TFormatNameGroup, so rows must keep the enum's order. Each First is
// the previous First plus its Count: {11, 4} is followed by {15, 6}. Adding a name means raising
// its row's count and shifting every later First.
constexpr TFormatNameRange kGroupRanges[] = {
    {0, 2},    {2, 9},    {11, 4},  {15, 6},  {21, 8},   {29, 5},   {34, 5},
    {39, 4},   {43, 4},   {47, 37}, {84, 11}, {95, 3},   {98, 4},   {102, 7},
    {109, 3},  {112, 5},  {117, 13}, {130, 4}, {134, 5}, {139, 5},
};
// These two checks catch a missing row and a table end that does not match: 139 + 5 must be 144.
// They do not look at the rows in between.
static_assert(sizeof(kGroupRanges) / sizeof(kGroupRanges[0]) == size_t(TFormatNameGroup::XmlEntities) + 1);
static_assert(kGroupRanges[19].First + kGroupRanges[19].Count == kFormatNameCount);

// Every control character counts as white along with the blank, but a no-break space does not.
bool IsWhite(QChar c) { return c.unicode() <= ' '; }

QString TrimWhite(const QString& s) {
  qsizetype b = 0, e = s.size();
  while (b < e && IsWhite(s[b])) ++b;
  while (e > b && IsWhite(s[e - 1])) --e;
  return s.mid(b, e - b);
}

bool IsValueSeparator(QChar c) {
  switch (c.unicode()) {
    case '\t': case '\n': case '\r': case ' ': case ',': case ';': return true;
    default: return false;
  }
}

// Expects text with a decimal point, which stops the zero cutting: "10.00" becomes "10." and then
// "10". Without a point, "10" would shrink to "1".
QString TrimmedDisplay(QString s, QChar decimalMark) {
  while (s.size() >= 2 && s.endsWith(QLatin1Char('0'))) s.chop(1);
  if (s.endsWith(QLatin1Char('.'))) s.chop(1);
  // The mark is swapped last because the test above looks for ".".
  if (decimalMark != QLatin1Char('.')) s.replace(QLatin1Char('.'), decimalMark);
  return s;
}

// "rect(" items as floats or integers; the zero rectangle when the prefix is missing.
QStringList RectItems(const QString& text) {
  if (!text.startsWith(QLatin1String("rect("), Qt::CaseInsensitive)) return {};
  // Dropping "rect(" leaves its ")" unmatched, which is what ends the list in SplitValueList; text
  // after it is ignored.
  return SplitValueList(text.mid(5));
}

}  // namespace

// ---- numbers

QString FloatToFixedText(Single value) { return FloatToFixedText(value, 4); }

QString FloatToFixedText(Single value, Integer digits) {
  return FormatFixedC(double(value), std::clamp<Integer>(digits, 0, 18), 6);
}

QByteArray FloatToFixedUtf8(Single value) { return FloatToFixedText(value).toUtf8(); }

QString FloatToText(Single value, Integer digits, QChar decimalMark) {
  // At least one decimal is needed, since TrimmedDisplay relies on the point being there.
  Integer count = std::clamp<Integer>(digits, 1, 4);
  return TrimmedDisplay(FormatFixedC(double(value), count), decimalMark);
}

QString FloatToPxText(Single value, Integer digits) { return FloatToText(value, digits) + QStringLiteral("px"); }

QString BoolToText(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

bool ParseBoolText(const char* utf8, bool def) {
  // No character beyond ASCII lowers to one of the letters that decide.
  if (!utf8 || *utf8 == 0 || uchar(*utf8) >= 0x80) return def;
  const char c = *utf8;
  // Case is folded by hand for ASCII. Only the first letter is looked at, so "on" and "off" both
  // give def.
  switch (c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c) {
    case '1': case 't': case 'y': return true;
    case '0': case 'f': case 'n': return false;
    default: return def;
  }
}

bool ParseBoolText(const QString& text, bool def) {
  if (text.isEmpty()) return def;
  switch (text[0].toLower().unicode()) {
    case '1': case 't': case 'y': return true;
    case '0': case 'f': case 'n': return false;
    default: return def;
  }
}

double ParseFloatText(const QString& text, double def) { return StrToFloatDefC(text, def); }

// ---- escaped text

QString XmlEscape(const QString& text) {
  // The two groups are parallel: a character's index among XmlChars is also the index of its
  // entity, so they must stay in the same order.
  const TFormatNameRange chars = FormatNameRange(TFormatNameGroup::XmlChars);
  const TFormatNameRange entities = FormatNameRange(TFormatNameGroup::XmlEntities);
  QString out;
  out.reserve(text.size());
  // One pass gives what replacing "&" first and the others after it gives.
  for (QChar c : text) {
    int k = 0;
    while (k < chars.Count && c != QLatin1Char(FormatNameTable[size_t(chars.First + k)][0])) ++k;
    if (k < chars.Count) out += QLatin1String(FormatNameTable[size_t(entities.First + k)]);
    else out += c;
  }
  return out;
}

QString PlainTextToHTML(const QString& text) {
  // Escaping comes first, or the brackets of the inserted "<br/>" would be escaped too.
  QString html = XmlEscape(text);
  // The pair is replaced before the single characters, otherwise one CR LF would give two breaks.
  html.replace(QStringLiteral("\r\n"), QStringLiteral("<br/>"));
  html.replace(QLatin1Char('\r'), QStringLiteral("<br/>"));
  html.replace(QLatin1Char('\n'), QStringLiteral("<br/>"));
  return html;
}

// ---- enumeration names

TFormatNameRange FormatNameRange(TFormatNameGroup group) {
  size_t g = size_t(group);
  if (g >= sizeof(kGroupRanges) / sizeof(kGroupRanges[0])) return {0, 0};
  return kGroupRanges[g];
}

QString FormatName(TFormatNameGroup group, Integer ordinal) {
  TFormatNameRange r = FormatNameRange(group);
  // An empty range must leave here: resetting the ordinal to 0 would return the first name of the
  // whole table, "fill".
  if (r.Count == 0) return QString();
  if (ordinal < 0 || ordinal >= r.Count) ordinal = 0;
  return QLatin1String(FormatNameTable[size_t(r.First + ordinal)]);
}

bool SameWordNoCase(const QString& text, const char* word) {
  // Read for many attributes of every object: an ASCII text of another length is no match, and one of
  // the same length is compared in place. Other texts fold as QString compares them.
  const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c; };
  const qsizetype n = qsizetype(std::strlen(word));
  bool ascii = true;
  for (QChar c : text)
    if (c.unicode() >= 0x80) {
      ascii = false;
      break;
    }
  if (!ascii) return QString::compare(text, QLatin1String(word, n), Qt::CaseInsensitive) == 0;
  if (text.size() != n) return false;
  for (qsizetype i = 0; i < n; ++i)
    if (lower(text.at(i).unicode()) != lower(char16_t(uchar(word[i])))) return false;
  return true;
}

bool SameWordNoCaseBytes(const char* utf8, const char* word) {
  // A null text equals only the empty word.
  if (!utf8) return *word == 0;
  // Files hold the words as they are written.
  if (std::strcmp(utf8, word) == 0) return true;
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c; };
  const char* t = utf8;
  const char* w = word;
  for (; *t && *w; ++t, ++w) {
    // Beyond ASCII a character may still fold to a letter of the word: the text's way decides.
    if (uchar(*t) >= 0x80) return SameWordNoCase(QString::fromUtf8(utf8), word);
    if (lower(*t) != lower(*w)) return false;
  }
  // The text ended first, as "dash" does against "dashdot".
  if (*w) return false;
  // The word ended first. A purely ASCII remainder means no match, while a character beyond ASCII
  // hands the whole text to the QString comparison.
  for (const char* rest = t; *rest; ++rest)
    if (uchar(*rest) >= 0x80) return SameWordNoCase(QString::fromUtf8(utf8), word);
  return *t == 0;
}

// Tries exact bytes first, then ignores case. A result of 0 means either the first name or no
// match, so callers cannot tell the two apart.
Integer NameToIndex(const char* utf8, TFormatNameGroup group) {
  const TFormatNameRange r = FormatNameRange(group);
  // Files hold the names as they are written: the exact bytes find them without folding case. The names
  // of a group differ in more than case, so no other name could be the one found ignoring case.
  if (utf8)
    for (Integer i = 0; i < r.Count; ++i) {
      const char* name = FormatNameTable[size_t(r.First + i)];
      if (*name == *utf8 && std::strcmp(utf8, name) == 0) return i;
    }
  // A text that starts with an ASCII character can only be a name that starts with the same letter: the
  // other names are passed over at their first byte.
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c; };
  // Null and non-ASCII starts switch the first-letter filter off. An empty text keeps it on with
  // first 0, which passes over every name and gives 0.
  const bool ascii = utf8 && uchar(*utf8) < 0x80;
  const char first = ascii ? lower(*utf8) : 0;
  for (Integer i = 0; i < r.Count; ++i) {
    const char* name = FormatNameTable[size_t(r.First + i)];
    if (ascii && uchar(*name) < 0x80 && lower(*name) != first) continue;
    if (SameWordNoCase(utf8, name)) return i;
  }
  return 0;
}

Integer NameToIndex(const QString& name, TFormatNameGroup group, Integer highest) {
  TFormatNameRange r = FormatNameRange(group);
  // With highest 1 in FramePosition, "fill" at ordinal 2 is not found and gives 0. A negative
  // highest or an empty group skips the loop, also giving 0.
  Integer last = std::min<Integer>(highest, r.Count - 1);
  for (Integer i = 0; i <= last; ++i)
    if (SameWordNoCase(name, FormatNameTable[size_t(r.First + i)])) return i;
  return 0;
}

Integer NameToIndex(const QString& name, TFormatNameGroup group) {
  return NameToIndex(name, group, FormatNameRange(group).Count - 1);
}

// ---- lists, points and rectangles

QStringList SplitValueList(const QString& text) {
  QStringList items;
  QString rest = text;
  QChar separator;  // null until the first split
  int depth = 0;
  qsizetype i = 0;
  while (i < rest.size()) {
    QChar c = rest[i];
    if (c == QLatin1Char('(')) {
      ++depth;
    } else if (c == QLatin1Char(')')) {
      // The item before the closing ")" is added untrimmed, and even when empty.
      if (--depth < 0) {
        items.append(rest.left(i));
        return items;
      }
    } else if (depth == 0 && IsValueSeparator(c) && (separator.isNull() || c == separator)) {
      // In "point(1,2);point(3,4)" the commas sit at depth 1, so ";" is the first to split and
      // becomes the separator.
      separator = c;
      items.append(rest.left(i));
      // Trimming makes a run of blanks act as one separator, while "1,,2" still gives an empty
      // middle item.
      rest = TrimWhite(rest.mid(i + 1));
      // The scan restarts on the shortened text, and the continue keeps its first character from
      // being skipped. Depth is already 0 here.
      i = 0;
      continue;
    }
    ++i;
  }
  rest = TrimWhite(rest);
  // A trailing separator adds no item: "1,2," gives two.
  if (!rest.isEmpty()) items.append(rest);
  return items;
}

std::vector<Single> ParseFloatList(const QString& text) {
  std::vector<Single> out;
  // An unreadable item still takes its place as 0, so later values keep their positions.
  for (const QString& item : SplitValueList(text)) out.push_back(StrToFloatLoose(item, 0));
  return out;
}

TPointF ParsePointText(const QString& text) {
  QString s = text;
  bool prefixed = s.startsWith(QLatin1String("point("), Qt::CaseInsensitive);
  if (prefixed) s = s.mid(6);
  qsizetype comma = s.indexOf(QLatin1Char(','));
  if (comma < 0) {
    // Handles "point(5)", which gives (5, 0); the ")" is cut off before the number is read.
    qsizetype close = prefixed ? s.indexOf(QLatin1Char(')')) : -1;
    return TPointF(StrToFloatLoose(close < 0 ? s : s.left(close), 0), 0);
  }
  QString xs = s.left(comma);
  QString ys = s.mid(comma + 1);
  // For "point(3,4)" the part after the comma is "4)", cut here to "4".
  if (prefixed) {
    qsizetype close = ys.indexOf(QLatin1Char(')'));
    if (close >= 0) ys = ys.left(close);
  }
  return TPointF(StrToFloatLoose(xs, 0), StrToFloatLoose(ys, 0));
}

std::vector<TPointF> ParsePointList(const QString& text) {
  std::vector<TPointF> out;
  // A pair stays together only inside parentheses: a bare "1,2" is split at its comma and gives
  // the points (1, 0) and (2, 0).
  for (const QString& item : SplitValueList(text)) out.push_back(ParsePointText(item));
  return out;
}

TRectF ParseRectText(const QString& text) {
  QStringList items = RectItems(text);
  float v[4] = {0, 0, 0, 0};
  // Items past the fourth are ignored, and "rect(1,2)" leaves right and bottom at 0.
  for (qsizetype i = 0; i < std::min<qsizetype>(items.size(), 4); ++i) v[i] = StrToFloatLoose(items[i], 0);
  return TRectF(v[0], v[1], v[2], v[3]);
}

TRect ParseRectTextInt(const QString& text) {
  QStringList items = RectItems(text);
  int32_t v[4] = {0, 0, 0, 0};
  for (qsizetype i = 0; i < std::min<qsizetype>(items.size(), 4); ++i) v[i] = StrToIntDef(items[i], 0);
  return TRect(v[0], v[1], v[2], v[3]);
}

QString PointToText(const TPointF& p) {
  return QStringLiteral("point(%1,%2)").arg(FloatToFixedText(p.X), FloatToFixedText(p.Y));
}

QString PointListToText(const std::vector<TPointF>& points) {
  QStringList parts;
  for (const TPointF& p : points) parts.append(PointToText(p));
  // Joining with ";" lets SplitValueList separate the points again, as their own commas are inside
  // parentheses.
  return parts.join(QLatin1Char(';'));
}

QString RectToText(const TRectF& r) {
  return QStringLiteral("rect(%1,%2,%3,%4)")
      .arg(FloatToFixedText(r.Left), FloatToFixedText(r.Top), FloatToFixedText(r.Right), FloatToFixedText(r.Bottom));
}

// Integers are written in full, without the six-digit rounding of the float form.
QString RectToText(const TRect& r) {
  return QStringLiteral("rect(%1,%2,%3,%4)")
      .arg(QString::number(r.Left), QString::number(r.Top), QString::number(r.Right), QString::number(r.Bottom));
}

// ---- file references

QString ResolveRelativePath(const QString& baseFile, const QString& name) {
  // Placeholders are returned before any path handling, which would put a folder in front of them.
  // One without a backslash is resolved like an ordinary name.
  if ((name.startsWith(QLatin1Char('%')) || name.startsWith(QLatin1String("<%"))) && name.contains(QLatin1Char('\\')))
    return name;
  // An empty name would otherwise resolve to the folder itself.
  if (name.isEmpty()) return name;
  QString folder = baseFile.isEmpty() ? QDir::currentPath() : QFileInfo(baseFile).absolutePath();
  // With base "/work/a.txt", "../img/b.png" gives "/img/b.png".
  return QDir::cleanPath(QDir(folder).absoluteFilePath(name));
}

QString SafeFileNamePart(const QString& name) {
  // Ends up just past the last separator, so "C:\pics\a.png" gives "a.png" on every platform, and
  // a name ending in a separator gives the empty name.
  qsizetype start = 0;
  for (qsizetype i = 0; i < name.size(); ++i) {
    const QChar c = name[i];
    if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':')) start = i + 1;
  }
  // Control characters go before the test for dots and blanks, so a name that becomes ".." only
  // after the dropping is also caught.
  QString out;
  out.reserve(name.size() - start);
  for (qsizetype i = start; i < name.size(); ++i)
    if (name[i].unicode() >= 0x20 && name[i].unicode() != 0x7F) out += name[i];
  // Windows drops trailing dots and blanks, so a name of nothing else would name the folder itself.
  for (QChar c : out)
    if (c != QLatin1Char('.') && c != QLatin1Char(' ')) return out;
  return QString();
}
