#pragma once

// The picture control: shows its bitmap in its area, placed by WrapMode.

#include "platform/bitmap.h"
#include "platform/control.h"

// Original: at its own size from the top-left corner; Fit: as large as fits, ratio kept, centred;
// Stretch: over the whole area; Tile: repeated at its own size; Center: at its own size, centred; Place:
// as Fit, but never larger than its own size.
enum class TImageWrapMode : uint8_t { Original, Fit, Stretch, Tile, Center, Place };

class TImage : public TControl {
 public:
  explicit TImage(TComponent* owner = nullptr) : TControl(owner) {}
  QString ClassName() const override { return QStringLiteral("TImage"); }

  TBitmap& Bitmap() { return FBitmap; }
  const TBitmap& Bitmap() const { return FBitmap; }
  // Takes a copy of the picture and repaints.
  void SetBitmap(const TBitmap& bitmap);
  TImageWrapMode WrapMode() const { return FWrapMode; }
  void SetWrapMode(TImageWrapMode m);

  // Where the bitmap is drawn in the local rectangle (Tile: the first tile).
  TRectF PictureRect() const;

 protected:
  void Paint(const TPaintContext& context) override;

 private:
  TBitmap FBitmap;
  TImageWrapMode FWrapMode = TImageWrapMode::Fit;
};
