#pragma once

// The polygon side of combining shapes: an outline becomes one polygon of points, scaled to integers for
// the clipping library, and the clipped polygons come back as an outline. The command itself is
// TVEKSelection::CombineSelection (combine_shapes.cpp).

#include "platform/geometry.h"
#include "platform/path_data.h"
#include "platform/types.h"

#include <vector>

namespace CombineShapes {

// Put between the figures of one flattened outline, so that every figure of an outline travels in one
// polygon: closed figures run out to it and back along the same line, which encloses no area. Exact in a
// float (2^24 - 1), and once scaled far beyond kFarBound, so the clipped result drops it.
inline constexpr float kCloseMarker = 16777215.0f;
// A scaled vertex at or beyond this in either coordinate is no point of the outline.
inline constexpr Int64 kFarBound = 16000000;
// The largest distance of the chords from a curve.
inline constexpr float kFlatness = 0.25f;
// Outline coordinates are clipped in hundredths.
inline constexpr double kScale = 100;

struct TIntVertex {
  Int64 X = 0;
  Int64 Y = 0;
  bool operator==(const TIntVertex&) const = default;
};
using TIntPolygon = std::vector<TIntVertex>;

// Every figure of the path in one polygon: moves start figures (lone moves add nothing), curves are
// sampled along their chord length, a close returns to the figure's start, and kCloseMarker separates the
// figures. Consecutive points equal within 0.001 count once.
std::vector<TPointF> FlattenOutline(const TPathData& Path);
// Value * 100, to the nearest integer with halves to even.
Int64 ScaleCoordinate(double Value);
TIntPolygon ScalePolygon(const std::vector<TPointF>& Polygon);
// One closed figure per polygon, in hundredths again; vertices at or beyond kFarBound are left out.
TPathData OutlineFromPolygons(const std::vector<TIntPolygon>& Polygons);

}  // namespace CombineShapes
