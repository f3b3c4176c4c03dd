#pragma once

// Pictures drawn from tables: layers of outlines in SVG path syntax, each filled and stroked, painted
// with antialiasing into a transparent picture. A table gives its outlines in a box of Base units; the
// picture is Base x Scale pixels square, so one table gives every size.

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
};

QImage DrawLayers(std::span<const TLayer> Layers, Single Base, Single Scale);
// The same into an existing picture, the box (0, 0, Base, Base) mapped onto it.
void PaintLayers(QImage& Image, std::span<const TLayer> Layers, Single Base);

// The picture as PNG bytes.
QByteArray EncodePng(const QImage& Image);
