#include "tools/resgen/drawing.h"

#include "platform/exception.h"
#include "platform/path_data.h"

#include <QBuffer>
#include <QPainter>
#include <QPainterPath>

void PaintLayers(QImage& Image, std::span<const TLayer> Layers, Single Base) {
  QPainter p(&Image);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(Image.width() / Base, Image.height() / Base);
  for (const TLayer& l : Layers) {
    TPathData d;
    d.SetData(l.Path);
    const QPainterPath path = d.ToQPainterPath(TFillRule::EvenOdd);
    if (l.Fill) p.fillPath(path, QColor::fromRgba(l.Fill));
    if (l.Stroke && l.Width > 0) {
      QPen pen(QColor::fromRgba(l.Stroke), l.Width);
      pen.setCapStyle(l.RoundCaps ? Qt::RoundCap : Qt::FlatCap);
      pen.setJoinStyle(l.RoundCaps ? Qt::RoundJoin : Qt::MiterJoin);
      p.strokePath(path, pen);
    }
  }
}

QImage DrawLayers(std::span<const TLayer> Layers, Single Base, Single Scale) {
  const int size = int(Base * Scale + 0.5f);
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  PaintLayers(image, Layers, Base);
  return image;
}

QByteArray EncodePng(const QImage& Image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!Image.convertToFormat(QImage::Format_ARGB32).save(&buffer, "PNG"))
    throw Exception(QStringLiteral("Could not encode a picture as PNG."));
  return bytes;
}
