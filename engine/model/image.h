#pragma once

// Bitmap pictures and cursors. A picture keeps the file's bytes as they were loaded and paints a working
// bitmap derived from them in three steps: image effects on regions, then the crop and the clip outline,
// then the perspective skew of the four corners.

#include "engine/model/image_effects.h"
#include "engine/model/object.h"
#include "platform/geometry.h"
#include "platform/path_data.h"

#include <QList>
#include <QString>

#include <memory>

class TBitmap;
class TMemoryStream;
class TStream;

// Bitmaps wider than 3000 or higher than 2000 pixels are scaled down to fit that box, the aspect ratio
// kept (6000 x 1000 becomes 3000 x 500); whether the bitmap changed.
bool LimitBitmapSize(TBitmap& Bitmap);

// The file-name part of a name, after the last slash or backslash (stored names may come from Windows).
QString ExtractFileName(const QString& AFilename);

// Maps a point of the rectangle (0, 0, W, H) onto the quadrilateral P[0] (top-left), P[1] (top-right),
// P[2] (bottom-right), P[3] (bottom-left) as a perspective picture does (the skew of a picture's bitmap
// maps its pixels the same way).
TPointF MapSkewPoint(Single x, Single y, Single W, Single H, const TPointF P[4]);

class TVEKCustomImage : public TVEKGraphicObject {
 public:
  // Crops of more pixels than this and four times the picture's are not applied: a crop rectangle is
  // outside data, and the cropped bitmap has its full size.
  static constexpr Int64 kMaxCropPixels = Int64(1) << 24;

  ~TVEKCustomImage() override;

  QString ClassName() const override { return QStringLiteral("TVEKCustomImage"); }

  // ---- Virtual operations introduced here, in slot order. ----
  // The crop and clip step of the working bitmap. With Reload the bitmap is first rebuilt from the image
  // data through the steps before it (the effects), so a rebuild never drops an effect.
  virtual void UpdateCliprect(bool Reload);
  // Opens the file for reading (an error to open it reaches the caller) and loads it.
  virtual void LoadFromFile(const QString& AFilename);
  // Takes the whole stream, from its start, as the picture's bytes and decodes them into the working
  // bitmap; a ".webp" name is stored as PNG under the name with ".png". Errors are swallowed: a stream
  // that cannot be read or decoded leaves the old picture, its bytes, its name and its registration as
  // they were. Crop, clip, skew and effects are left to the caller.
  virtual void LoadFromStream(TStream& AStream, const QString& AFilename);
  // LoadFromStream for bytes the caller has decoded already (a picture that several objects show): the
  // bytes are shared, not copied, and ADecoded is taken as their picture.
  void LoadDecoded(const QByteArray& ABytes, const QString& AFilename, const QImage& ADecoded);

  // ---- Building the working bitmap. ----
  // Each step works on the current working bitmap; with Reload it is first rebuilt from the image data
  // through the steps before it. A picture whose data cannot be decoded keeps its bitmap as it is.
  void UpdateImageEffects(bool Reload);
  void UpdateSkewPoints(bool Reload);
  // The whole pipeline from the image data: effects, crop and clip, skew.
  void RebuildBitmap() { UpdateSkewPoints(true); }
  // Shrinks an oversized picture (LimitBitmapSize) and re-encodes its bytes by the image name's
  // extension; the original rectangle, the crop and the effect regions are scaled with it and the
  // working bitmap is rebuilt. Whether the picture was reduced.
  bool ReduceBitmap();
  // Takes an upright picture made from the image data by a caller that applies a JPEG orientation: it
  // becomes the decoded picture, re-encoded into the image data by the image name's extension, and the
  // working bitmap is rebuilt. An encoding error reaches the caller and changes nothing.
  void ReplaceDecodedPicture(const TBitmap& Picture);

  // ---- Permanent crop. ----
  // The image data becomes the decoded picture cut to the crop rectangle and the clip outline, without
  // effects or skew, encoded by the image name's extension (a clip outline makes it PNG and the name
  // ".png"); the crop and the outline go, the effect regions move with the crop's corner, and the working
  // bitmap is rebuilt once through the whole pipeline. An error (undecodable data, no encoder) reaches the
  // caller and leaves the picture as it was.
  void CropPermanently();

  // ---- Image effects (owned with their items, applied in list order). ----
  const QList<TVEKImageEffect*>& ImageEffects() const { return fImageEffects; }
  // Appends the item; the picture takes ownership. Does not rebuild the bitmap.
  void AddImageEffect(TVEKImageEffect* Effect);
  // Frees every item; the working bitmap is not touched.
  void ClearImageEffects(bool Repaint = false);

  // ---- Properties. ----
  const QString& ImageName() const { return fImageName; }
  void SetImageName(const QString& Value) { fImageName = Value; }
  // The encoded picture as loaded (nullptr before any load).
  TMemoryStream* ImageData() { return fImageData.get(); }
  const TMemoryStream* ImageData() const { return fImageData.get(); }
  // The working bitmap that is painted; never null, empty before a picture loaded.
  TBitmap* Bitmap() { return fBitmap.get(); }
  const TBitmap* Bitmap() const { return fBitmap.get(); }
  // (0, 0, width, height) of the decoded picture, in whose pixels the crop and the regions are given.
  const TRect& OrgBitmapRect() const { return fOrgBitmapRect; }
  void SetOrgBitmapRect(const TRect& Value) {
    fOrgBitmapRect = Value;
    PaintChanged();
  }
  // Crop rectangle in pixels of the uncropped picture; empty: no crop. Does not re-crop (UpdateCliprect
  // does); stores the empty rectangle while the working bitmap is empty.
  const TRectF& ImageCliprect() const { return fImageCliprect; }
  void SetImageCliprect(const TRectF& Value);
  // Only the outline's shape counts: it is fitted to the object's rectangle where it is used.
  const TPathData& ImageClipShape() const { return fImageClipShape; }
  // Copies Value (nullptr clears). No change report.
  void SetImageClipShape(const TPathData* Value);
  Integer ImageBorderRadius() const { return fImageBorderRadius; }
  void SetImageBorderRadius(Integer Value) {
    fImageBorderRadius = Value;
    PaintChanged();
  }
  // Inward offsets of the corners (0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left) in per cent
  // of the width (x) and height (y). The setter stores (0, 0) while the working bitmap is empty, and for
  // an offset that is no finite number; it does not rebuild the bitmap (UpdateSkewPoints does).
  TPointF GetSkewPoint(int Index) const;
  void SetSkewPoint(int Index, const TPointF& Value);
  TPointF SkewTopLeft() const { return GetSkewPoint(0); }
  TPointF SkewTopRight() const { return GetSkewPoint(1); }
  TPointF SkewBottomRight() const { return GetSkewPoint(2); }
  TPointF SkewBottomLeft() const { return GetSkewPoint(3); }
  bool SkewZero() const;
  // Whether the picture has transparent parts an export must keep: a clip outline or a skew, and no border.
  bool GetRequirePNG() const;
  bool RequirePNG() const { return GetRequirePNG(); }
  // The picture's outline in local coordinates: the clip outline fitted to the object and mapped onto the
  // skewed corners, or the skewed corners alone; nullptr when there is neither.
  std::unique_ptr<TPathData> GetImagePath() const;

  // ---- Object overrides. ----
  bool GetSizeProportional() const override { return true; }
  bool GetIsContainer() const override { return true; }
  Single GetMinWidth() const override;
  Single GetMinHeight() const override;
  bool CanCopyFrom() const override { return true; }
  void PaintObject(const TPaintContext& Context) override;
  void Flip(bool Horz, bool Vert, bool ChangeRotation) override;
  // Crops the picture to the object's aspect ratio after the base fit.
  bool FitObjectToFrame(TAlignLayout AAlign) override;

 protected:
  TVEKCustomImage(TComponent* AOwner, QStringView AClassName);

  // The corners of the skewed quadrilateral in the local rectangle.
  void SkewCorners(TPointF P[4]) const;
  // The picture's placeholder, for a picture without pixels.
  void PaintPlaceholder(const TPaintContext& Context) const;

 public:
  // The picture a picture without pixels shows, at half opacity, in the editor and in every output (the
  // editor alone adds its text); empty when the resource is missing.
  static const TBitmap& PlaceholderBitmap();

 protected:
  // Decodes the image data into the working bitmap; false (and the bitmap unchanged) when there is none
  // or it cannot be decoded.
  bool DecodeImageData();
  // The crop step alone, on the current working bitmap.
  void ApplyCrop();
  // Stores the crop without a change report and without the empty-bitmap rule.
  void StoreImageCliprect(const TRectF& Value) { fImageCliprect = Value; }

 private:
  void RegisterData();
  void UnregisterData();
  // The new bytes, picture and name replace the old ones.
  void TakePicture(std::unique_ptr<TMemoryStream> Data, const TBitmap& Decoded, const QString& Name);
  // The clip outline fitted to the rectangle (0, 0, W, H), without skew; nullptr when there is none.
  std::unique_ptr<TPathData> FittedClipShape(Single W, Single H) const;
  void ApplyClipShape();

  QList<TVEKImageEffect*> fImageEffects;
  QString fImageName;
  std::unique_ptr<TMemoryStream> fImageData;
  std::unique_ptr<TBitmap> fBitmap;
  TRect fOrgBitmapRect;
  TRectF fImageCliprect;
  TPathData fImageClipShape;
  Integer fImageBorderRadius = 0;
  TPointF fSkewPoints[4];
};

class TVEKImage : public TVEKCustomImage {
 public:
  explicit TVEKImage(TComponent* AOwner) : TVEKImage(AOwner, u"TVEKImage") {}
  QString ClassName() const override { return QStringLiteral("TVEKImage"); }
  TStylesetKind StylesetKind() const override { return TStylesetKind::Picture; }

  // With CopyShape from a path shape, the shape's outline becomes the clip outline: a rounded rectangle
  // (radius a tenth of the smaller side, whatever the source's), an ellipse or the free path; a sharp
  // rectangle clears it. The working bitmap is rebuilt through the whole pipeline.
  void CopyFrom(TVEKObject* Source, TCopyAttributes Attributes) override;

 protected:
  TVEKImage(TComponent* AOwner, QStringView AClassName) : TVEKCustomImage(AOwner, AClassName) {}
};

// A mouse-cursor picture; cursor animations place it by its hot spot.
class TVEKCursor : public TVEKCustomImage {
 public:
  explicit TVEKCursor(TComponent* AOwner) : TVEKCursor(AOwner, u"TVEKCursor") {}
  QString ClassName() const override { return QStringLiteral("TVEKCursor"); }

  // The point of the picture that marks the pointer position; a change is reported only when it differs.
  TPointF Hotspot() const { return fHotspot; }
  void SetHotspot(const TPointF& Value);

 protected:
  TVEKCursor(TComponent* AOwner, QStringView AClassName) : TVEKCustomImage(AOwner, AClassName) {}

 private:
  TPointF fHotspot;
};
