#include "platform/numeric.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

// Converting a double outside the Int64 range is undefined behaviour; such values saturate instead.
static Int64 SaturateToInt64(double v) {
  constexpr double kLimit = 9223372036854775808.0;  // 2^63
  if (v >= kLimit) return std::numeric_limits<Int64>::max();
  if (v < -kLimit) return std::numeric_limits<Int64>::min();
  return Int64(v);
}

Int64 Round(double value) {
  if (!std::isfinite(value)) return 0;
  // nearbyint uses the current rounding mode, which is round-half-even unless someone changed it.
  return SaturateToInt64(std::nearbyint(value));
}

Int64 Trunc(double value) {
  if (!std::isfinite(value)) return 0;
  return SaturateToInt64(std::trunc(value));
}

bool SameValue(double a, double b, double epsilon) { return std::fabs(a - b) <= epsilon; }

bool SameValue(double a, double b) {
  double tol = std::max(0.0001, 0.0001 * std::min(std::fabs(a), std::fabs(b)));
  return std::fabs(a - b) <= tol;
}

bool IsZero(double a) { return std::fabs(a) <= 0.0001; }

static bool ParseInt64(const QString& text, Int64& out, bool wrap32) {
  QString t = text.trimmed();
  if (t.isEmpty()) return false;
  bool neg = false;
  int i = 0;
  if (t[0] == QLatin1Char('-') || t[0] == QLatin1Char('+')) {
    neg = t[0] == QLatin1Char('-');
    i = 1;
  }
  int base = 10;
  if (i < t.size() && t[i] == QLatin1Char('$')) {
    base = 16;
    ++i;
  } else if (i + 1 < t.size() && t[i] == QLatin1Char('0') && (t[i + 1] == QLatin1Char('x') || t[i + 1] == QLatin1Char('X'))) {
    base = 16;
    i += 2;
  }
  if (i >= t.size()) return false;
  uint64_t acc = 0;
  for (; i < t.size(); ++i) {
    int d;
    QChar c = t[i];
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) d = c.unicode() - '0';
    else if (base == 16 && c >= QLatin1Char('a') && c <= QLatin1Char('f')) d = c.unicode() - 'a' + 10;
    else if (base == 16 && c >= QLatin1Char('A') && c <= QLatin1Char('F')) d = c.unicode() - 'A' + 10;
    else return false;
    if (acc > (std::numeric_limits<uint64_t>::max() - uint64_t(d)) / uint64_t(base)) return false;
    acc = acc * uint64_t(base) + uint64_t(d);
  }
  if (base == 16) {
    if (wrap32) {
      if (acc > 0xFFFFFFFFull) return false;
      Int64 v = Int64(int32_t(uint32_t(acc)));
      out = neg ? -v : v;
      return true;
    }
    Int64 v = Int64(acc);
    out = neg ? -v : v;
    return true;
  }
  if (neg) {
    if (acc > uint64_t(std::numeric_limits<Int64>::max()) + 1) return false;
    out = Int64(0 - acc);
  } else {
    if (acc > uint64_t(std::numeric_limits<Int64>::max())) return false;
    out = Int64(acc);
  }
  return true;
}

bool TryStrToInt(const QString& text, Integer& value) {
  Int64 v;
  if (!ParseInt64(text, v, true)) return false;
  if (v < std::numeric_limits<Integer>::min() || v > std::numeric_limits<Integer>::max()) return false;
  value = Integer(v);
  return true;
}

Integer StrToIntDef(const QString& text, Integer def) {
  Integer v;
  return TryStrToInt(text, v) ? v : def;
}

Int64 StrToInt64Def(const QString& text, Int64 def) {
  Int64 v;
  return ParseInt64(text, v, false) ? v : def;
}

namespace {

// Decimals without exponent whose digits fit 53 bits and whose fraction has at most 22 digits: the digits
// and the power of ten are both exact doubles, so one division rounds as a full conversion does. Most
// stored numbers are of this form ("37.0000").
// E is the end of the text, or nullptr for text ended by a NUL.
bool TryShortDecimal(const char* b, const char* e, double& value) {
  static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  const bool negative = b != e && *b == '-';
  const char* p = negative ? b + 1 : b;
  std::uint64_t digits = 0;
  int count = 0, fraction = -1;
  for (; p != e; ++p) {
    const char c = *p;
    if (!e && c == 0) break;
    if (c >= '0' && c <= '9') {
      if (++count > 16) return false;
      digits = digits * 10 + std::uint64_t(c - '0');
      if (fraction >= 0) ++fraction;
    } else if (c == '.' && fraction < 0) {
      fraction = 0;
    } else {
      return false;
    }
  }
  if (count == 0 || digits > (std::uint64_t(1) << 53) || fraction > 22) return false;
  const double v = fraction > 0 ? double(digits) / kPowers[fraction] : double(digits);
  value = negative ? -v : v;
  return true;
}

// Plain numbers (digits, point, minus, exponent and nothing else) parse without copies. Anything else,
// or what this does not take, goes the general way, which decides alone what is accepted.
bool TryPlainFloat(const char* b, const char* e, double& value) {
  if (b == e || e - b > 64) return false;
  if (TryShortDecimal(b, e, value)) return true;
  for (const char* p = b; p != e; ++p) {
    const char c = *p;
    if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == 'e' || c == 'E')) return false;
  }
  double v = 0;
  const auto [end, ec] = std::from_chars(b, e, v);
  if (ec != std::errc() || end != e || !std::isfinite(v)) return false;
  value = v;
  return true;
}

}  // namespace

bool TryStrToFloatC(const QString& text, double& value) {
  if (text.size() > 0 && text.size() <= 64) {
    char buf[64];
    qsizetype n = 0;
    for (QChar c : text) {
      if (c.unicode() > 0x7F) break;
      buf[n++] = char(c.unicode());
    }
    if (n == text.size() && TryPlainFloat(buf, buf + n, value)) return true;
  }
  QString t = text.trimmed();
  t.replace(QLatin1Char(','), QLatin1Char('.'));
  if (t.isEmpty()) return false;
  // strtod depends on the C locale; parse through our own copy of the characters instead.
  std::string s = t.toStdString();
  for (char c : s) {
    if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
      return false;
  }
  bool ok = false;
  double v = t.toDouble(&ok);  // QString::toDouble is locale-independent (C locale).
  if (!ok || !std::isfinite(v)) return false;
  value = v;
  return true;
}

namespace {

// TryShortDecimal for text ended by a NUL, in runs of digits: every object element holds a dozen such
// numbers or more.
bool TryShortDecimalZ(const char* p, double& value) {
  const bool negative = *p == '-';
  if (negative) ++p;
  std::uint64_t digits = 0;
  const char* start = p;
  // Wraps harmlessly past 19 digits: more than 16 are refused below.
  for (; unsigned(*p - '0') < 10; ++p) digits = digits * 10 + std::uint64_t(*p - '0');
  std::ptrdiff_t count = p - start, fraction = 0;
  if (*p == '.') {
    const char* point = ++p;
    const auto digit = [](char c) { return unsigned(c - '0'); };
    // The stored form has four decimals, taken in one step (each byte is read once the one before it
    // proved to be a digit, so never past the end).
    if (digit(p[0]) < 10 && digit(p[1]) < 10 && digit(p[2]) < 10 && digit(p[3]) < 10) {
      digits = digits * 10000 + digit(p[0]) * 1000 + digit(p[1]) * 100 + digit(p[2]) * 10 + digit(p[3]);
      p += 4;
    }
    for (; unsigned(*p - '0') < 10; ++p) digits = digits * 10 + std::uint64_t(*p - '0');
    fraction = p - point;
    count += fraction;
  }
  if (*p != 0 || count == 0 || count > 16 || digits > (std::uint64_t(1) << 53)) return false;
  static constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16};
  const double v = fraction > 0 ? double(digits) / kPowers[fraction] : double(digits);
  value = negative ? -v : v;
  return true;
}

}  // namespace

bool TryStrToFloatC(const char* text, double& value) {
  // Most stored numbers are short decimals, read in the one pass that finds their end.
  if (*text && TryShortDecimalZ(text, value)) return true;
  const char* e = text;
  while (*e) ++e;
  if (TryPlainFloat(text, e, value)) return true;
  return TryStrToFloatC(QString::fromUtf8(text, qsizetype(e - text)), value);
}

double StrToFloatDefC(const QString& text, double def) {
  double v;
  return TryStrToFloatC(text, v) ? v : def;
}

namespace {

// The exact decimal expansion of |value|: digits with the decimal point after `point` of them.
struct TExactDecimal {
  std::string digits;
  int point = 0;
};

TExactDecimal ExactDecimal(double value) {
  TExactDecimal r;
  double a = std::fabs(value);
  // A double m * 2^e (m odd) has exactly -e decimal places when e < 0, so this precision loses nothing.
  int places = 0;
  if (a != 0) {
    int exp = 0;
    double frac = std::frexp(a, &exp);
    uint64_t mant = uint64_t(std::ldexp(frac, 53));
    int lowest = exp - 53 + std::countr_zero(mant);
    places = lowest < 0 ? -lowest : 0;
  }
  std::string buf(size_t(places) + 330, '\0');
  auto res = std::to_chars(buf.data(), buf.data() + buf.size(), a, std::chars_format::fixed, places);
  buf.resize(size_t(res.ptr - buf.data()));
  size_t dot = buf.find('.');
  if (dot == std::string::npos) {
    r.digits = buf;
    r.point = int(buf.size());
  } else {
    r.digits = buf.substr(0, dot) + buf.substr(dot + 1);
    r.point = int(dot);
  }
  return r;
}

}  // namespace

QString FormatFixedC(double value, int decimals, int significant) {
  if (!std::isfinite(value)) value = 0;
  decimals = std::clamp(decimals, 0, 40);
  TExactDecimal d = ExactDecimal(value);
  // How many leading digits survive the rounding.
  int keep = d.point + decimals;
  if (significant > 0) {
    size_t first = d.digits.find_first_not_of('0');
    if (first != std::string::npos) keep = std::min(keep, int(first) + significant);
  }
  std::string digits;
  int point = d.point;
  if (keep < 0) {
    digits = "0";
    point = 1;
  } else {
    bool up = size_t(keep) < d.digits.size() && d.digits[size_t(keep)] >= '5';
    digits = d.digits.substr(0, size_t(std::min<size_t>(size_t(keep), d.digits.size())));
    if (up) {
      int i = int(digits.size()) - 1;
      while (i >= 0 && digits[size_t(i)] == '9') digits[size_t(i--)] = '0';
      if (i >= 0) {
        ++digits[size_t(i)];
      } else {
        digits.insert(digits.begin(), '1');
        ++point;
      }
    }
  }
  // Digits cut off before the decimal point are zeros; missing decimals are padded.
  if (int(digits.size()) < point) digits.append(size_t(point - int(digits.size())), '0');
  std::string intPart = point > 0 ? digits.substr(0, size_t(point)) : std::string();
  std::string fracPart = point >= 0 ? digits.substr(size_t(point)) : std::string(size_t(-point), '0') + digits;
  size_t nz = intPart.find_first_not_of('0');
  intPart = nz == std::string::npos ? "0" : intPart.substr(nz);
  fracPart.resize(size_t(decimals), '0');
  bool nonZero = intPart != "0" || fracPart.find_first_not_of('0') != std::string::npos;
  std::string out;
  if (value < 0 && nonZero) out += '-';
  out += intPart;
  if (decimals > 0) {
    out += '.';
    out += fracPart;
  }
  return QString::fromLatin1(out.data(), qsizetype(out.size()));
}
