#pragma once

// Geometry and path routines shared by the objects, the canvas, the project reader and writer and the
// editor. They hold no state.

#include "platform/geometry.h"
#include "platform/path_data.h"
#include "platform/types.h"

#include <QString>

// Gradient end points in the unit square for a direction in degrees (0 right, 90 down), in 45-degree
// sectors; the angle is first brought into 0..359.
void GradientPoints(Integer angle, TPointF& start, TPointF& stop);

// The smallest axis-parallel rectangle holding the rectangle turned by angle degrees (clockwise on
// screen) about its centre or about the given centre. An angle of exactly 0 returns the rectangle.
TRectF RotatedBounds(const TRectF& rect, Single angle);
TRectF RotatedBounds(const TRectF& rect, Single angle, const TPointF& center);

// The path as "M", "L", "C" and "Z" commands, each followed by a blank: "M0,0 L10,0 Z ". Coordinates
// below 0.0001 in magnitude are written "0", others with 15 significant digits of the single value
// ("0.1" is written 0.100000001490116). The project document and the object-state record store
// outline paths in this form.
QString PathDataToSvgPath(const TPathData& path);

// The total length of all figures, closing segments included, after flattening the path itself with the
// tolerance 0.25 (callers that need the path unchanged pass a copy).
Double FlattenedPathLength(TPathData& path);

// When the path begins with two or more moves, drops all but the last of them.
void RemoveLeadingMoveTos(TPathData& path);
