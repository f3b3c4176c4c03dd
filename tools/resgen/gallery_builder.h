#pragma once

// What the gallery tables share: the builder that names, places and styles each new object, and the
// helpers that turn outline tables into free paths.

#include "engine/model/canvas.h"
#include "engine/model/custom_shape.h"
#include "engine/model/frame.h"
#include "platform/geometry.h"
#include "platform/shapes.h"
#include "platform/types.h"

#include <QString>

#include <initializer_list>
#include <vector>

namespace gallery {

class TBuilder {
 public:
  TBuilder(TVEKCanvas& Canvas, TVEKFrame& Frame) : FCanvas(Canvas), FFrame(Frame) {}

  // A new object of class T named Name, in the next place of the current row, W x H units.
  template <typename T>
  T* Add(const QString& Name, Single W, Single H) {
    auto* o = new T(&FCanvas);
    o->SetName(Name);
    o->SetParent(&FFrame);
    Place(*o, W, H);
    return o;
  }
  // The next object starts a new row (each group starts one).
  void NewRow();
  // The frame takes the size of what was placed.
  void Finish();

  TVEKCanvas& Canvas() { return FCanvas; }

 private:
  void Place(TVEKObject& Obj, Single W, Single H);

  TVEKCanvas& FCanvas;
  TVEKFrame& FFrame;
  Single FX = 0, FY = 0, FRowHeight = 0, FWidth = 0;
};

// The object takes its stroke (and a path shape its fill) from the document's colour scheme, now and
// whenever the scheme changes.
void FollowScheme(TVEKObject& Obj);
// A solid stroke that is the object's own, not the scheme's.
void OwnStroke(TVEKObject& Obj, TAlphaColor Color, Single Thickness);
// A solid fill that is the shape's own.
void OwnFill(TVEKCustomShape& Shape, TAlphaColor Color);

// ---- Outlines. Tables give them in a box of their own; the shape stretches them onto its size.

// A number as outline text: at most two decimals, no trailing zeros.
QString Num(double V);
// A closed polygon.
QString Polygon(std::initializer_list<TPointF> Points);
QString Polygon(const std::vector<TPointF>& Points);
// A regular polygon or star in the box (0, 0, 100, 100): N corners on the circle about (50, 50), the
// first at the top; with Inner above 0 a star whose inner corners lie at Inner x the radius.
QString RegularPolygon(int N, double Inner = 0);
// Quarter turns clockwise (and a mirror image left to right first) of an outline in the box
// (0, 0, W, H); the result lies in (0, 0, W, H) or (0, 0, H, W). Exact: only whole coordinates move.
QString Turned(const QString& Path, Single W, Single H, int QuarterTurns, bool Mirror = false);
// A free path with the outline.
TPath* FreePath(const QString& Path);
// A rounded rectangle with corner radius R.
TRectangle* RoundRect(Single R);

}  // namespace gallery
