/*
 * Builds a repeatable project in memory through the model classes, for a benchmark to save and
 * load. BuildProject places everything by arithmetic on the object index and calls Picture for the
 * bitmap fills, passing the running picture number as seed. No clock or unseeded randomness is
 * involved, so layout and pixels are the same on every run and timings stay comparable.
 */
#pragma once

// The project the benchmarks work on: five frames of 100 objects each (lines, spotlights in groups),
// 20 of them filled with screenshot-like pictures.

#include "engine/model/canvas.h"
#include "engine/model/custom_shape.h"
#include "engine/model/frame.h"
#include "engine/model/group.h"
#include "engine/model/line.h"
#include "engine/model/spotlight.h"
#include "platform/bitmap.h"
#include "platform/shapes.h"
#include "platform/stream.h"

#include <QImage>

#include <memory>
#include <random>

namespace {

constexpr int kFrames = 5;
constexpr int kObjects = 500;
constexpr int kPictures = 20;

// A screenshot-like picture: flat areas with some noise, different for every seed.
QByteArray Picture(unsigned seed) {
  std::mt19937 gen(seed);
  TBitmap b(480, 320);
  b.Clear(0xFF000000 | (gen() & 0xFFFFFF));
  QImage& image = b.Image();
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (gen() % 7 == 0) image.setPixel(x, y, 0xFF000000 | (gen() & 0xFFFFFF));
  TMemoryStream s;
  b.SaveToStream(s);
  return s.Bytes();
}

// Five frames of 100 objects each: lines, shapes in groups, and the pictures as fills.
std::unique_ptr<TVEKCanvas> BuildProject() {
  auto canvas = std::make_unique<TVEKCanvas>(nullptr);
  canvas->SetSize(800, 600);
  int made = 0, pictures = 0;
  for (int f = 0; f < kFrames; ++f) {
    auto* frame = new TVEKFrame(canvas.get());
    // Frames are 800 wide and start 900 apart, which leaves a gap of 100 between neighbours.
    frame->SetBounds(float(f * 900), 0, 800, 600);
    frame->SetIsFrame(true);
    // Reset for each frame, so that no shape lands in a group of the previous frame.
    TVEKGroup* group = nullptr;
    for (int i = 0; i < kObjects / kFrames; ++i, ++made) {
      const float x = float((i * 37) % 700), y = float((i * 53) % 500);
      if (i % 3 == 0) {
        auto* line = new TVEKLine(canvas.get());
        line->SetParent(frame);
        line->SetBounds(x, y, 120, 2);
        line->SetEndCap(TVEKLine::TLineCap::lcArrow);
        line->Stroke()->SetKind(TBrushKind::Solid);
        line->Stroke()->SetThickness(3);
        line->Changed(line);
        continue;
      }
      // Groups come on top of the 100 objects. Indices 21, 51 and 81 have already become lines, so
      // a frame gets seven groups, the first at index 1, before any shape.
      if (i % 10 == 1) {
        group = new TVEKGroup(canvas.get());
        group->SetParent(frame);
        group->SetBounds(x, y, 200, 150);
      }
      auto* shape = new TVEKSpotlight(canvas.get());
      shape->SetParent(group ? static_cast<TFmxObject*>(group) : frame);
      shape->SetBounds(x / 4, y / 4, 90, 60);
      shape->SetShape(new TRectangle());
      // Multiples of 3 never get here, so a frame offers 14 picture slots: the first frame takes
      // 14 and the second the other 6, ending at index 37.
      if (pictures < kPictures && i % 5 == 2) {
        TMemoryStream png(Picture(unsigned(pictures)));
        shape->SetFillType(TVEKCustomShape::TFillType::Bitmap);
        shape->LoadFillBitmapFromStream(png, QStringLiteral("shot%1.png").arg(pictures));
        ++pictures;
      } else {
        shape->SetFillType(TVEKCustomShape::TFillType::Color);
        // The index reaches at most 99, so only the blue byte changes (0x99 to 0xFC), without a
        // carry into green.
        shape->SetFillColor(0xFF336699 + TAlphaColor(i));
      }
      shape->Changed(shape);
    }
  }
  return canvas;
}

}  // namespace
