#pragma once

// Rounding, comparison and integer parsing as the stored formats expect them, independent of the
// process locale.

#include "platform/types.h"

#include <QString>

// Nearest integer, halves to the even neighbour (0.5 -> 0, 2.5 -> 2, -2.5 -> -2).
Int64 Round(double value);
// Towards zero.
Int64 Trunc(double value);

// Equal within 0.0001, or within 0.0001 times the smaller magnitude when that is larger.
bool SameValue(double a, double b);
// Equal within an explicit tolerance.
bool SameValue(double a, double b, double epsilon);
bool IsZero(double a);

// Decimal, or hexadecimal after "$" (also "0x"); hexadecimal wraps to 32 bits, so "$FFFFFFFF" is -1.
// Leading and trailing blanks are allowed; anything else gives the default.
Integer StrToIntDef(const QString& text, Integer def);
// As StrToIntDef, but reports whether the text read.
bool TryStrToInt(const QString& text, Integer& value);
Int64 StrToInt64Def(const QString& text, Int64 def);

// A float written with "." whatever the locale: "." or "," accepted as the decimal mark.
bool TryStrToFloatC(const QString& text, double& value);
double StrToFloatDefC(const QString& text, double def);
// The same for UTF-8 bytes (an XML attribute's value), without making a QString for plain numbers.
bool TryStrToFloatC(const char* text, double& value);

// Fixed notation with "." as the decimal mark, no grouping, "-" for negative values and exactly `decimals`
// digits after the mark (none and no mark for 0). The exact binary value is rounded half away from zero,
// as the stored formats were written. `significant` > 0 also limits the significant digits (1234.5678
// with 4 decimals and 6 significant digits gives 1234.5700); large values stay in fixed notation. A value
// that rounds to zero has no sign; infinities and NaN are written as 0.
QString FormatFixedC(double value, int decimals, int significant = 0);

template <typename T>
constexpr T EnsureRange(T v, T lo, T hi) {
  return v < lo ? lo : (v > hi ? hi : v);
}

constexpr double kRadToDeg = 57.29577951308232;
constexpr double kPi = 3.14159265358979323846;
inline double DegToRad(double d) { return d / kRadToDeg; }
inline double RadToDeg(double r) { return r * kRadToDeg; }
