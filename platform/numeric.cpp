#include "platform/numeric.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

Int64 Round(double value) {
  if (!std::isfinite(value)) return 0;
  // nearbyint uses the current rounding mode, which is round-half-even unless someone changed it.
  return Int64(std::nearbyint(value));
}

Int64 Trunc(double value) {
  if (!std::isfinite(value)) return 0;
  return Int64(std::trunc(value));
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

bool TryStrToFloatC(const QString& text, double& value) {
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

double StrToFloatDefC(const QString& text, double def) {
  double v;
  return TryStrToFloatC(text, v) ? v : def;
}
