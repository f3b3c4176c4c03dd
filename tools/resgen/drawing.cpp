/*
 * Paints tables of layers into pictures and encodes them as PNG. DrawLayers makes a transparent
 * square and hands it to PaintLayers, which takes the layers in order, so a later one covers an
 * earlier one. The path functions only write outline text for a layer's Path.
 */
#include "tools/resgen/drawing.h"

#include "platform/exception.h"
#include "platform/path_data.h"

#include <QBuffer>
#include <QFont>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

void PaintLayers(QImage& Image, std::span<const TLayer> Layers, Single Base) {
  QPainter p(&Image);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(Image.width() / Base, Image.height() / Base);
  for (const TLayer& l : Layers) {
    // A layer with text is drawn as text alone; its Path, Stroke and Width are not looked at.
    if (!l.Text.isEmpty()) {
      QFont font(QStringLiteral("DejaVu Sans"));
      font.setPixelSize(std::max(1, int(l.TextSize * Image.width() / Base + 0.5f)));
      font.setBold(true);
      p.save();
      // Font size and box are worked out in pixels, so the painter's scale has to go or it would
      // count twice: TextSize 12 in a box of 48 on 96 pixels gives a 24 pixel font.
      p.resetTransform();
      p.setFont(font);
      p.setPen(QColor::fromRgba(l.Fill));
      const float k = Image.width() / Base;
      p.drawText(QRectF(l.TextBox.Left * k, l.TextBox.Top * k, l.TextBox.Width() * k, l.TextBox.Height() * k),
                 Qt::AlignCenter, l.Text);
      p.restore();
      continue;
    }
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
  // A new QImage holds undefined pixels, and the antialiased edges blend with what is there.
  image.fill(Qt::transparent);
  PaintLayers(image, Layers, Base);
  return image;
}

namespace {
QString N(Single v) {
  QString s = QString::number(double(v), 'f', 2);
  while (s.contains(QLatin1Char('.')) && (s.endsWith(QLatin1Char('0')) || s.endsWith(QLatin1Char('.')))) s.chop(1);
  return s;
}
}  // namespace

// Two half circles, since an SVG arc that ends where it starts draws nothing: centre 50,50 with
// radius 10 goes from 60,50 to 40,50 and back.
QString CirclePath(Single Cx, Single Cy, Single R) {
  return QStringLiteral("M%1,%2 A%3,%3 0 1 0 %4,%2 A%3,%3 0 1 0 %1,%2 Z").arg(N(Cx + R), N(Cy), N(R), N(Cx - R));
}

QString RectPath(Single X, Single Y, Single W, Single H) {
  return QStringLiteral("M%1,%2 L%3,%2 L%3,%4 L%1,%4 Z").arg(N(X), N(Y), N(X + W), N(Y + H));
}

// R may be at most half the shorter side, or the straight edges run backwards.
QString RoundRectPath(Single X, Single Y, Single W, Single H, Single R) {
  return QStringLiteral("M%1,%2 L%3,%2 A%5,%5 0 0 1 %4,%6 L%4,%7 A%5,%5 0 0 1 %3,%8 L%1,%8 A%5,%5 0 0 1 %9,%7 "
                        "L%9,%6 A%5,%5 0 0 1 %1,%2 Z")
      .arg(N(X + R), N(Y), N(X + W - R), N(X + W), N(R), N(Y + R), N(Y + H - R), N(Y + H), N(X));
}

QByteArray EncodePng(const QImage& Image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!Image.convertToFormat(QImage::Format_ARGB32).save(&buffer, "PNG"))
    throw Exception(QStringLiteral("Could not encode a picture as PNG."));
  return bytes;
}
