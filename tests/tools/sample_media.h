/*
 * Paints its pictures with QPainter, encodes them as PNG bytes and feeds them back through memory
 * streams, so the sample objects go through the loading path. AddMediaSamples places everything in
 * two rows, the second 130 units below the first. One encoded photo serves the four pictures of
 * the top row, and their effect and crop rectangles are measured on its 320 by 200 pixels, not on
 * the smaller size the objects have on the canvas. Changing the default size or layout of
 * SamplePhoto means changing those rectangles too.
 */
#pragma once

// Pictures and media for the sample render: a picture as loaded, one with image effects, a cropped one,
// one clipped to an ellipse and skewed, the placeholder, a cursor, an SVG picture, web frames with and
// without poster, and audio clips stopped and playing.

#include "engine/model/canvas.h"
#include "engine/model/image.h"
#include "engine/model/media.h"
#include "engine/model/svg_image.h"
#include "platform/bitmap.h"
#include "platform/stream.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace sample {

// A landscape with sky, sun, hills and a row of small windows, so that effects and crops show.
inline QByteArray SamplePhoto(int w = 320, int h = 200) {
  QImage image(w, h, QImage::Format_ARGB32);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient sky(0, 0, 0, h);
  sky.setColorAt(0, QColor(90, 150, 230));
  sky.setColorAt(1, QColor(200, 230, 255));
  // A new QImage holds uninitialised pixels; the sky covers the whole image, so no separate clear
  // is needed.
  p.fillRect(image.rect(), sky);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 210, 60));
  // At 320 by 200 the centre is (256, 50) and the radius 24, so the sun spans 232 to 280 across
  // and 26 to 74 down.
  p.drawEllipse(QPointF(w * 0.8, h * 0.25), h * 0.12, h * 0.12);
  QPainterPath hills;
  hills.moveTo(0, h);
  hills.lineTo(0, h * 0.7);
  hills.cubicTo(w * 0.25, h * 0.45, w * 0.45, h * 0.8, w * 0.65, h * 0.6);
  hills.cubicTo(w * 0.8, h * 0.5, w * 0.9, h * 0.65, w, h * 0.6);
  hills.lineTo(w, h);
  p.setBrush(QColor(60, 140, 70));
  p.drawPath(hills);
  p.setBrush(QColor(40, 40, 50));
  // At the default size the windows start at x 25.6 and repeat every 16, each 9.6 wide, so the
  // last one ends at 147.2; they span y 20 to 30.
  for (int i = 0; i < 8; ++i) p.drawRect(QRectF(w * 0.08 + i * w * 0.05, h * 0.1, w * 0.03, h * 0.05));
  p.setPen(QPen(Qt::black, 2));
  p.setFont(QFont(QStringLiteral("DejaVu Sans"), 14));
  p.drawText(QRectF(0, h * 0.82, w, h * 0.18), Qt::AlignCenter, QStringLiteral("Secret 1234"));
  p.end();
  QByteArray bytes;
  TBitmapCodecManager::EncodeImage(image, QStringLiteral("png"), bytes);
  return bytes;
}

inline QByteArray SampleCursor() {
  QImage image(32, 32, QImage::Format_ARGB32);
  // The arrow covers only part of the image, so the uninitialised pixels around it must be cleared
  // first.
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath arrow;
  // The tip lies at (2, 2), the same point AddMediaSamples sets as the hotspot; move both
  // together.
  arrow.moveTo(2, 2);
  arrow.lineTo(2, 26);
  arrow.lineTo(8, 20);
  arrow.lineTo(13, 30);
  arrow.lineTo(17, 28);
  arrow.lineTo(12, 19);
  arrow.lineTo(20, 19);
  arrow.closeSubpath();
  p.setPen(QPen(Qt::white, 1.5));
  p.setBrush(Qt::black);
  p.drawPath(arrow);
  p.end();
  QByteArray bytes;
  TBitmapCodecManager::EncodeImage(image, QStringLiteral("png"), bytes);
  return bytes;
}

// Works for a T that is built from a canvas and has LoadFromStream. Empty bytes skip the load,
// which leaves the object without a picture, as the placeholder and the second web frame need. The
// bounds come last, so the caller's rectangle is applied after loading.
template <typename T>
inline T* AddPicture(TVEKCanvas* canvas, TFmxObject* parent, const QByteArray& bytes, const QString& name, float x,
                     float y, float w, float h) {
  auto* o = new T(canvas);
  o->SetParent(parent);
  if (!bytes.isEmpty()) {
    TMemoryStream stream(bytes);
    o->LoadFromStream(stream, name);
  }
  o->SetBounds(x, y, w, h);
  return o;
}

// The meaning of v1 depends on the kind: the calls below pass 60 for blur, 6 for pixelate and 10
// for magnify. ShapeType is left alone here, so a caller wanting an ellipse sets it on the result.
inline TVEKImageEffect* SampleEffect(TVEKImageEffect::TEffectKind kind, const TRect& r, Integer v1, Integer v2 = 0) {
  auto* e = new TVEKImageEffect;
  e->EffectKind = kind;
  e->EffectBounds = r;
  e->Value1 = v1;
  e->Value2 = v2;
  e->OutlineWidth = 2;
  e->OutlineColor = 0xFFE52D27;
  return e;
}

// Two rows from (x, y); about 860 x 330 units.
inline void AddMediaSamples(TVEKCanvas* canvas, TFmxObject* parent, float x, float y) {
  using K = TVEKImageEffect::TEffectKind;
  const QByteArray photo = SamplePhoto();
  AddPicture<TVEKImage>(canvas, parent, photo, QStringLiteral("photo.png"), x, y, 160, 100);

  // Blurred text, pixelated windows, a magnified sun.
  auto* effects = AddPicture<TVEKImage>(canvas, parent, photo, QStringLiteral("photo.png"), x + 180, y, 160, 100);
  // The caption is centred in the strip from y 164 to 200, which this rectangle covers in height.
  effects->AddImageEffect(SampleEffect(K::Blur, TRect(60, 160, 260, 200), 60));
  effects->AddImageEffect(SampleEffect(K::Pixelate, TRect(20, 14, 160, 36), 6));
  // The rectangle holds the whole sun with room around it.
  auto* magnify = SampleEffect(K::Magnify, TRect(180, 20, 300, 100), 10);
  magnify->ShapeType = TVEKImageEffect::TShapeType::Ellipse;
  effects->AddImageEffect(magnify);
  // One rebuild after the last effect takes in all three.
  effects->RebuildBitmap();

  // Cropped to the sun, with a border.
  auto* cropped = AddPicture<TVEKImage>(canvas, parent, photo, QStringLiteral("photo.png"), x + 360, y, 100, 100);
  // The crop is 120 by 120 and the object 100 by 100, so the sun keeps its round form.
  cropped->SetImageCliprect(TRectF(200, 0, 320, 120));
  cropped->Stroke()->SetKind(TBrushKind::Solid);
  cropped->Stroke()->SetColor(0xFF202020);
  cropped->Stroke()->SetThickness(3);
  cropped->RebuildBitmap();

  // Clipped to an ellipse and skewed: the stroke follows the clipped outline.
  auto* skewed = AddPicture<TVEKImage>(canvas, parent, photo, QStringLiteral("photo.png"), x + 480, y, 160, 100);
  TPathData oval;
  oval.AddEllipse(TRectF(0, 0, 100, 100));
  skewed->SetImageClipShape(&oval);
  skewed->SetSkewPoint(0, TPointF(20, 0));
  skewed->SetSkewPoint(3, TPointF(0, 15));
  skewed->Stroke()->SetKind(TBrushKind::Solid);
  skewed->Stroke()->SetColor(0xFFE52D27);
  skewed->Stroke()->SetThickness(3);
  skewed->RebuildBitmap();

  AddPicture<TVEKImage>(canvas, parent, QByteArray(), QString(), x + 660, y, 100, 100);  // placeholder
  auto* cursor = AddPicture<TVEKCursor>(canvas, parent, SampleCursor(), QStringLiteral("arrow.png"), x + 780, y + 30,
                                        32, 32);
  cursor->SetHotspot(TPointF(2, 2));

  const float y2 = y + 130;
  auto* svg = new TVEKSvgImage(canvas);
  svg->SetParent(parent);
  // The box is square but the drawing is 160 by 120, so the render shows how a differing aspect
  // ratio is fitted.
  svg->SetBounds(x, y2, 160, 160);
  TMemoryStream svgText(QByteArray(
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"160\" height=\"120\" viewBox=\"0 0 160 120\">"
      "<defs><linearGradient id=\"g\" x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\"><stop offset=\"0\" stop-color=\"#FFB000\"/>"
      "<stop offset=\"1\" stop-color=\"#E52D27\"/></linearGradient></defs>"
      "<rect x=\"4\" y=\"4\" width=\"152\" height=\"112\" rx=\"16\" fill=\"url(#g)\"/>"
      "<circle cx=\"55\" cy=\"60\" r=\"30\" fill=\"#FFFFFF\" fill-opacity=\"0.8\"/>"
      "<path d=\"M95,30 L140,60 L95,90 Z\" fill=\"#2050A0\"/></svg>"));
  svg->LoadFromStream(svgText, QStringLiteral("badge.svg"));

  // The poster is 16:9 and the frame 4:3, which shows the fitting of a poster as well.
  auto* video = AddPicture<TVEKWebFrame>(canvas, parent, SamplePhoto(640, 360), QStringLiteral("poster.png"), x + 180,
                                         y2, 240, 180);
  video->SetHref(QStringLiteral("https://www.youtube.com/watch?v=sample"));
  video->SetHtmlClasses(QStringLiteral("youtube playbutton"));
  auto* page = AddPicture<TVEKWebFrame>(canvas, parent, QByteArray(), QString(), x + 440, y2, 160, 180);
  page->SetHtmlClasses(QStringLiteral("playbutton"));

  auto* stopped = new TVEKAudio(canvas);
  stopped->SetParent(parent);
  stopped->SetBounds(x + 620, y2, 100, 100);
  stopped->SetFillColor(0xFF2050A0);
  stopped->SetFillType(TVEKCustomShape::TFillType::Color);
  stopped->SetDuration(3725);
  auto* playing = new TVEKAudio(canvas);
  playing->SetParent(parent);
  playing->SetBounds(x + 740, y2, 100, 100);
  playing->SetFillColor(0xFF30A040);
  playing->SetFillType(TVEKCustomShape::TFillType::Color);
  playing->SetDuration(65);
  playing->SetPlaying(true);
  // 40 of 65 puts this clip about three fifths through, while the stopped one is given no
  // position.
  playing->SetCurrentPosition(40);
}

}  // namespace sample
