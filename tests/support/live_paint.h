#pragma once

// Painting a drawing canvas as the live view does, for tests that probe what it shows.

#include "engine/model/canvas.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"

#include <memory>

namespace zbtest {

// Paints the canvas into Target through its scene. Preview paints as previews do, as does a canvas
// already set to preview; Target and the preview mode hold only for the paint, also when it raises.
inline void PaintLiveInto(TVEKCanvas& canvas, TBitmap& target, bool preview = false) {
  struct TRestore {
    TVEKCanvas& c;
    bool wasPreview;
    ~TRestore() {
      c.SetPaintingPreview(wasPreview);
      c.SetTempCanvas(nullptr);
    }
  } restore{canvas, canvas.PaintingPreview()};
  canvas.SetTempCanvas(&target.Canvas());
  canvas.SetPaintingPreview(preview || canvas.PaintingPreview());
  if (const TSceneScope scene(target.Canvas()); scene) canvas.PaintInternal();
}

// The canvas painted into a new bitmap of its size, cleared to Background first.
inline std::unique_ptr<TBitmap> PaintLive(TVEKCanvas& canvas, TAlphaColor background, bool preview = false) {
  auto b = std::make_unique<TBitmap>(int(canvas.Width()), int(canvas.Height()));
  b->Clear(background);
  PaintLiveInto(canvas, *b, preview);
  return b;
}

}  // namespace zbtest
