#pragma once

// Text along a path: one glyph run per character (grapheme), each placed with the middle of its advance
// on the path and turned to the path's direction there, its baseline on the path. A character whose
// middle falls before the start or past the end of the path is not drawn. Distances are measured along
// the flattened path; a move starts a new figure without adding distance.
//
// SVG documents with textPath elements are drawn this way by the SVG renderer; the routines are public
// so that other painters can put text on a curve the same way.

#include "platform/path_data.h"

#include <QBrush>
#include <QFont>
#include <QPen>
#include <QString>

#include <cstdint>
#include <vector>

class QPainter;

enum class TTextPathAnchor : uint8_t { Start, Middle, End };

// A piece of text in one style. Font gives family, weight, style and decorations; its size is ignored:
// FontSize (in the path's units) is the one that counts.
struct TTextPathRun {
  QString Text;
  QFont Font;
  double FontSize = 16;
  double LetterSpacing = 0;
  // Qt::NoBrush / Qt::NoPen leave fill or outline out.
  QBrush Fill = QBrush(Qt::black);
  QPen Stroke = QPen(Qt::NoPen);
  double Opacity = 1;
};

// Where the text starts: an offset along the path (in path units, or percent of the path length), and
// which point of the text sits there.
struct TTextPathPlacement {
  double StartOffset = 0;
  bool OffsetIsPercent = false;
  TTextPathAnchor Anchor = TTextPathAnchor::Start;
};

// One placed character: the point on the path under the middle of its advance, the path's direction
// there (degrees, clockwise on screen) and its advance.
struct TTextPathGlyph {
  int Run = 0;
  QString Text;
  TPointF Position;
  double Angle = 0;
  double Advance = 0;
};

// A path flattened once for repeated lookups by distance. The direction along a curve is its true
// tangent (interpolated between the flattening's points), not the direction of a chord.
class TFlattenedPath {
 public:
  explicit TFlattenedPath(const TPathData& path, float tolerance = 0.1f);
  double Length() const { return FLength; }
  // The point and direction (degrees) at a distance along the path; false beyond either end or on an
  // empty path.
  bool PointAt(double distance, TPointF& point, double& angle) const;

 private:
  struct TSegment {
    TPointF A, B;
    double Start = 0, Length = 0;
    double AngleA = 0, AngleB = 0;  // the tangent's direction (degrees) at A and B
  };
  void Add(const TPointF& a, const TPointF& b, double angleA, double angleB);
  std::vector<TSegment> FSegments;
  double FLength = 0;
};

// The glyphs of the runs placed along the path, left out those that fall off it. The tolerance is
// the flattening distance in path units (finer where the path is shown enlarged).
std::vector<TTextPathGlyph> LayoutTextOnPath(const TPathData& path, const std::vector<TTextPathRun>& runs,
                                             const TTextPathPlacement& placement, float tolerance = 0.1f);

// Draws the runs along the path in the painter's current coordinates (those of the path).
void PaintTextOnPath(QPainter& painter, const TPathData& path, const std::vector<TTextPathRun>& runs,
                     const TTextPathPlacement& placement);
