#pragma once

// SVG lengths with their units, the viewBox rectangle, preserveAspectRatio, and the number syntax they
// share. Absolute units convert at 96 pixels to the inch; em and ex take the renderer's default font
// size (12 px, ex half of it), since the outer element has no font size of its own to go by.

#include "platform/geometry.h"

#include <QString>
#include <QStringView>
#include <QTransform>

#include <cstdint>

enum class TSVGUnit : uint8_t {
  Undefined,  // absent or unreadable
  Default,    // a bare number: user units, pixels at the outer level
  Px, Pt, Pc, Mm, Cm, In,
  Percent,
  Em, Ex,
  Deg, Grad, Rad, Turn,  // angles: no length
  Vw, Vh
};

// A number with its unit.
struct TSVGDimension {
  double Value = 0;
  TSVGUnit Unit = TSVGUnit::Undefined;

  bool IsDefined() const { return Unit != TSVGUnit::Undefined; }
  // A length that converts to pixels without a viewport: every length unit but percent, vw and vh.
  bool IsAbsolute() const;
  bool IsAngle() const;
  // Raises ESVGError for a dimension that is not absolute.
  double ToPixels() const;
  // Percent, vw and vh resolved against the viewport's reference length (for percent: the width, the
  // height or the normalised diagonal, as the caller chooses) and size. Raises ESVGError for angles and
  // undefined dimensions.
  double ToPixels(double percentReference, double viewportWidth, double viewportHeight) const;
  // The number followed by the unit's text ("12.5mm", "50%"); empty when undefined.
  QString ToString() const;
  // A number with an optional unit, blanks around allowed; unit letters ignore case. Anything else
  // (an unknown unit, trailing text, an empty text) gives an undefined dimension.
  static TSVGDimension Parse(QStringView text);
  // Pixels per unit of an absolute unit (0 for the others).
  static double PixelsPerUnit(TSVGUnit unit);
  static QString UnitText(TSVGUnit unit);

  bool operator==(const TSVGDimension& o) const { return Value == o.Value && Unit == o.Unit; }
};

// The viewBox of an svg element: origin and size in user units. Undefined when the attribute is
// absent, unreadable, or gives a negative width or height.
struct TSVGViewBox {
  double X = 0, Y = 0, Width = 0, Height = 0;
  bool Defined = false;

  double Left() const { return X; }
  double Top() const { return Y; }
  double Right() const { return X + Width; }
  double Bottom() const { return Y + Height; }
  TRectF ToRectF() const { return TRectF(float(Left()), float(Top()), float(Right()), float(Bottom())); }
  // Four numbers separated by blanks and/or a comma.
  static TSVGViewBox Parse(QStringView text);
};

// preserveAspectRatio: alignment in each axis (0 min, 1 mid, 2 max; None stretches) and meet or slice.
struct TSVGAspectRatio {
  bool None = false;
  uint8_t AlignX = 1, AlignY = 1;
  bool Slice = false;
  static TSVGAspectRatio Parse(QStringView text);
  // The transform that maps the viewBox into the viewport rectangle.
  QTransform ViewBoxTransform(const TSVGViewBox& box, const QRectF& viewport) const;
};

namespace SVGSyntax {
// Reads a number at pos (sign, digits, fraction, exponent) and moves pos behind it; false when there
// is none. Locale-independent.
bool ReadNumber(QStringView text, qsizetype& pos, double& value);
// Skips blanks (and one comma with blanks around it when comma is set).
void SkipSeparators(QStringView text, qsizetype& pos, bool comma = true);
// A whole text that is one number, blanks around allowed.
bool ParseNumber(QStringView text, double& value);
// The transform attribute (matrix, translate, scale, rotate, skewX, skewY, in order of writing); an
// unreadable list gives the identity and clears ok.
QTransform ParseTransform(QStringView text, bool* ok = nullptr);
}  // namespace SVGSyntax
