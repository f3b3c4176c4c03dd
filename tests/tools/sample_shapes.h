#pragma once

// Path shapes with every fill type, for the sample render: a row of outlines, colours, gradients and a
// picture, and a row of effect fills over a striped backdrop.

#include "engine/model/canvas.h"
#include "engine/model/custom_shape.h"
#include "engine/model/text_shape.h"
#include "platform/bitmap.h"
#include "platform/stream.h"

#include <QImage>

#include <cstdlib>

namespace sample {

inline TVEKShape* AddPathShape(TVEKCanvas* canvas, TFmxObject* parent, TShape* geometry, float x, float y, float w,
                               float h) {
  auto* s = new TVEKShape(canvas);
  s->SetParent(parent);
  s->SetBounds(x, y, w, h);
  s->SetShape(geometry);
  s->Stroke()->SetKind(TBrushKind::Solid);
  s->Stroke()->SetColor(0xFF202020);
  s->Stroke()->SetThickness(2);
  return s;
}

inline TRectangle* Rounded(float radius) {
  auto* r = new TRectangle();
  r->SetXRadius(radius);
  r->SetYRadius(radius);
  return r;
}

inline TPath* Star() {
  auto* p = new TPath();
  p->Data().SetData(QStringLiteral("M50,0 L61,35 L98,35 L68,57 L79,91 L50,70 L21,91 L32,57 L2,35 L39,35 Z"));
  return p;
}

// A picture with a diagonal colour sweep and a white cross, so cropping and mirroring show.
inline void LoadSamplePicture(TVEKCustomShape* s) {
  QImage image(160, 100, QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const bool cross = std::abs(x - 80) < 4 || std::abs(y - 50) < 4;
      image.setPixel(x, y, cross ? 0xFFFFFFFF : qRgb(x * 255 / 160, y * 255 / 100, 160));
    }
  QByteArray bytes;
  if (!TBitmapCodecManager::EncodeImage(image, QStringLiteral("png"), bytes)) return;
  TMemoryStream stream(bytes);
  s->LoadFillBitmapFromStream(stream, QStringLiteral("sample.png"));
  s->SetFillType(TVEKCustomShape::TFillType::Bitmap);
}

// Two rows of 100-unit shapes from (x, y); about 800 x 260 units.
inline void AddShapeSamples(TVEKCanvas* canvas, TFmxObject* parent, float x, float y) {
  using F = TVEKCustomShape::TFillType;
  AddPathShape(canvas, parent, new TEllipse(), x, y, 100, 100);  // outline only
  TVEKShape* plain = AddPathShape(canvas, parent, Rounded(16), x + 120, y, 100, 100);
  plain->SetFillColor(0xFF30A040);
  plain->SetFillType(F::Color);
  TVEKShape* color = AddPathShape(canvas, parent, Star(), x + 240, y, 100, 100);
  color->SetFillColor(0xFFE8A317);
  color->SetFillType(F::Color);
  TVEKShape* linear = AddPathShape(canvas, parent, new TRectangle(), x + 360, y, 100, 100);
  linear->SetFillColor(0xFF1E83FF);
  linear->SetFillType(F::GradientLinear);
  linear->SetFillGradientDirection(45);
  TVEKShape* radial = AddPathShape(canvas, parent, new TEllipse(), x + 480, y, 100, 100);
  radial->SetFillColor(0xFFD03030);
  radial->SetFillColor2(0xFFFFF0A0);
  radial->SetFillType(F::GradientRadial);
  TVEKShape* picture = AddPathShape(canvas, parent, Rounded(20), x + 600, y, 100, 100);
  LoadSamplePicture(picture);

  // The effect fills show what lies beneath them: stripes in four colours.
  const TAlphaColor stripes[] = {0xFFD03030, 0xFF30A040, 0xFF3050D0, 0xFFE8A317};
  for (int i = 0; i < 16; ++i) {
    TVEKShape* band = AddPathShape(canvas, parent, nullptr, x + i * 30.0f, y + 140, 30, 120);
    band->Stroke()->SetKind(TBrushKind::None);
    band->SetFillColor(stripes[i % 4]);
    band->SetFillType(F::Color);
  }
  const F effects[] = {F::EffectBlur, F::EffectPixelate, F::EffectMagnify};
  for (int i = 0; i < 3; ++i) {
    TVEKShape* glass = AddPathShape(canvas, parent, i == 1 ? static_cast<TShape*>(Rounded(12)) : new TEllipse(),
                                    x + 20 + i * 160.0f, y + 150, 130, 100);
    glass->SetFillEffectSize(i == 0 ? 60 : 0);
    glass->SetFillType(effects[i]);
  }
}

}  // namespace sample
