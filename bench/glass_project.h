#pragma once

// The glass project: the first slide of the sample document (27 objects: an outline, colour, gradient and
// picture fills, 16 stripes with a blurring, a pixelating and a magnifying glass over them, two links)
// copied as a user pastes it, each copy in its own cell of a grid of 900 x 300 units in one frame of the
// sample's size, until the frame holds about the number of objects asked for.

#include "engine/model/canvas.h"
#include "engine/model/frame.h"
#include "engine/model/link.h"
#include "tests/tools/sample_shapes.h"

#include <cmath>
#include <memory>

namespace zbbench {

constexpr int kSlideObjects = 27;

inline std::unique_ptr<TVEKCanvas> BuildGlassProject(int Objects) {
  auto canvas = std::make_unique<TVEKCanvas>(nullptr);
  canvas->SetSize(900, 660);
  auto* frame = new TVEKFrame(canvas.get());
  frame->SetSize(900, 660);
  frame->SetIsFrame(true);
  const int copies = std::max(1, Objects / kSlideObjects);
  const int columns = std::max(1, int(std::ceil(std::sqrt(double(copies) / 3))));
  for (int k = 0; k < copies; ++k) {
    const float x = float(k % columns) * 900, y = float(k / columns) * 300;
    sample::AddShapeSamples(canvas.get(), frame, x + 50, y + 20);
    auto* button = new TVEKLink(canvas.get());
    button->SetParent(frame);
    button->SetBounds(x + 170, y + 20, 100, 100);
    auto* round = new TVEKLink(canvas.get());
    round->SetParent(frame);
    round->SetBounds(x + 530, y + 20, 100, 100);
    round->SetLinkShape(TVEKLink::TLinkShape::lsEllipse);
  }
  return canvas;
}

}  // namespace zbbench
