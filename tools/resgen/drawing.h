#pragma once

// Pictures drawn from tables: layers of outlines in SVG path syntax, each filled and stroked, painted
// with antialiasing into a transparent picture. A table gives its outlines in a box of Base units; the
// picture is Base x Scale pixels square, so one table gives every size.

#include "platform/geometry.h"
#include "platform/types.h"

#include <QImage>
#include <QString>

#include <span>

struct TLayer {
  QString Path;
  TAlphaColor Fill = 0;    // 0: not filled
  TAlphaColor Stroke = 0;  // 0: not stroked
  Single Width = 0;        // stroke width in box units
  bool RoundCaps = true;   // round caps and joins, else flat caps and mitred joins
  // A text layer instead: bold DejaVu Sans of TextSize units centred in TextBox, in the Fill colour.
  QString Text;
  TRectF TextBox;
  Single TextSize = 0;
};

// Layer helpers: a filled outline, a stroked one, both.
inline TLayer Outlined(const QString& Path, TAlphaColor Fill, TAlphaColor Edge, Single Width) {
  TLayer l;
  l.Path = Path;
  l.Fill = Fill;
  l.Stroke = Edge;
  l.Width = Width;
  return l;
}
inline TLayer Filled(const QString& Path, TAlphaColor Color) { return Outlined(Path, Color, 0, 0); }
inline TLayer Stroked(const QString& Path, TAlphaColor Color, Single Width) { return Outlined(Path, 0, Color, Width); }
inline TLayer Label(const QString& Text, const TRectF& Box, Single Size, TAlphaColor Color) {
  TLayer l;
  l.Fill = Color;
  l.Text = Text;
  l.TextBox = Box;
  l.TextSize = Size;
  return l;
}

// Outline text for the tables: a circle, a rectangle, a rounded rectangle.
QString CirclePath(Single Cx, Single Cy, Single R);
QString RectPath(Single X, Single Y, Single W, Single H);
QString RoundRectPath(Single X, Single Y, Single W, Single H, Single R);

QImage DrawLayers(std::span<const TLayer> Layers, Single Base, Single Scale);
// The same into an existing picture, the box (0, 0, Base, Base) mapped onto it.
void PaintLayers(QImage& Image, std::span<const TLayer> Layers, Single Base);

// The picture as PNG bytes.
QByteArray EncodePng(const QImage& Image);
