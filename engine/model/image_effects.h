#pragma once

// Image effects: regions of a picture that are painted over, veiled, blurred, pixelated, magnified or
// filtered, and the routine that renders a list of them into a bitmap.

#include "platform/geometry.h"
#include "platform/path_data.h"
#include "platform/types.h"

#include <QList>

class TBitmap;

// One effect region of a picture. A new item is all zeros: a contrast item with an empty region.
class TVEKImageEffect {
 public:
  enum class TEffectKind : uint8_t {
    Contrast,
    Saturation,
    Paint,
    Highlight,
    Blur,
    Pixelate,
    Magnify,
    Invert,
    Sharpen,
    Sepia,
    Paper,
    Pencil,
    Cartoon
  };
  enum class TShapeType : uint8_t { Rectangle, RoundRect, Oval, Ellipse };

  // Copies every field; nothing from nullptr.
  void Assign(const TVEKImageEffect* Source);

  TEffectKind EffectKind = TEffectKind::Contrast;
  // Pixels of the uncropped picture.
  TRect EffectBounds;
  TShapeType ShapeType = TShapeType::Rectangle;
  // Meaning by kind (percentages, tenths, colours as ARGB bits): see ApplyImageEffects.
  Integer Value1 = 0;
  Integer Value2 = 0;
  Integer Value3 = 0;
  Integer OutlineWidth = 0;
  TAlphaColor OutlineColor = 0;
};

// The outline of an item's region: sharp, rounded by a tenth of the smaller side, with semicircular ends,
// or the inscribed ellipse.
TPathData ImageEffectRegionPath(const TVEKImageEffect& Effect);

// Paints the effects into the bitmap in list order; the highlight veil is laid last, over all of them.
// With Editor set, regions without an outline of their own get a grey dotted one.
//
// Empty regions are skipped, and so are regions of more pixels than kMaxImageEffectRegionPixels and four
// times the bitmap's (stored regions are outside data; a region's working picture has its full size).
void ApplyImageEffects(TBitmap& Bitmap, const QList<TVEKImageEffect*>& Effects, bool Editor);

constexpr Int64 kMaxImageEffectRegionPixels = Int64(1) << 24;
