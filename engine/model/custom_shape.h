#pragma once

// Path shapes: objects whose outline comes from a geometry control (rectangle, ellipse or free path) and
// which carry a fill (colour, gradient, picture, or an effect over what lies beneath them).

#include "engine/model/object.h"
#include "platform/brush.h"
#include "platform/filters.h"
#include "platform/path_data.h"
#include "platform/shapes.h"
#include "platform/stream.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

// The fill brush of path shapes. Assign copies only the platform brush state: the stored flag, the picture
// name and the two inset rectangles stay with the brush.
class TVEKFillBrush : public TBrush {
 public:
  explicit TVEKFillBrush(TBrushKind kind = TBrushKind::None, TAlphaColor color = 0xFFFFFFFF) : TBrush(kind, color) {}

  // Whether the object element writer writes the fill attributes of the object.
  bool IsStored() const { return fIsStored; }
  void SetIsStored(bool Value) { fIsStored = Value; }
  // File name of the picture of a picture-fill brush.
  const QString& Imagename() const { return Place().Imagename; }
  void SetImagename(const QString& Value) {
    if (fPlace || !Value.isEmpty()) Place().Imagename = Value;
  }
  // Insets of the picture's destination, per cent of the shape's width (Left, Right) and height (Top, Bottom).
  const TRectF& FillRect() const { return Place().FillRect; }
  void SetFillRect(const TRectF& Value) {
    if (fPlace || !(Value == TRectF())) Place().FillRect = Value;
  }
  // Insets of the part of the picture used, per cent of the picture's width and height.
  const TRectF& SourceRect() const { return Place().SourceRect; }
  void SetSourceRect(const TRectF& Value) {
    if (fPlace || !(Value == TRectF())) Place().SourceRect = Value;
  }

 private:
  // Only a brush that hands a picture over has these: the fill brush of every path shape goes without.
  struct TPicturePlace {
    QString Imagename;
    TRectF FillRect;
    TRectF SourceRect;
  };
  const TPicturePlace& Place() const {
    static const TPicturePlace none;
    return fPlace ? *fPlace : none;
  }
  TPicturePlace& Place() {
    if (!fPlace) fPlace = std::make_unique<TPicturePlace>();
    return *fPlace;
  }

  bool fIsStored = true;
  std::unique_ptr<TPicturePlace> fPlace;
};

class TVEKCustomShape : public TVEKGraphicObject {
 public:
  enum class TFillType : uint8_t {
    None,
    Color,
    GradientLinear,
    GradientRadial,
    Bitmap,
    EffectBlur,
    EffectPixelate,
    EffectMagnify
  };

  ~TVEKCustomShape() override;

  QString ClassName() const override { return QStringLiteral("TVEKCustomShape"); }

  // ---- Virtual interface introduced here, in slot order. ----
  // Frees the geometry held so far and takes Value over (nullptr: no geometry); the same object again
  // changes nothing. The shape becomes the geometry's owner, whoever owned it before, and a free path's
  // data is fitted to the shape.
  virtual void SetShape(TShape* Value);
  virtual TFillType GetFillType() const;
  virtual TAlphaColor GetFillColor() const;
  virtual TAlphaColor GetFillColor2() const;
  virtual Integer GetFillGradientDirection() const;
  virtual void SetFillType(TFillType Value);
  virtual void SetFillColor(TAlphaColor Value);
  virtual void SetFillColor2(TAlphaColor Value);
  // Sets the gradient's start and stop; raises no change notification.
  virtual void SetFillGradientDirection(Integer Value);
  virtual TVEKFillBrush* GetFill();
  // A new path with AShape's outline fitted to the shape (inside half the stroke). With AddCornerPoints it
  // starts with two lone moves at (0, 0) and (Width, Height), so its bounds span the whole object. The
  // geometry is not changed: a free path's own data is kept fitted by the operations that change the fit
  // (SetShape, size changes, Flip), never by painting or hit testing.
  virtual std::unique_ptr<TPathData> PathDataFromShape(const TShape* AShape, bool AddCornerPoints) const;
  // The outline with corner points, or nullptr without geometry.
  virtual std::unique_ptr<TPathData> PathDataCombined() const;

  // ---- Geometry. ----
  TShape* Shape() { return FShape; }
  const TShape* Shape() const { return FShape; }
  // SetShape, returning AShape as a rectangle for the callers' convenience (nullptr for another class).
  TRectangle* AddShape(TShape* AShape, bool AlignClient);

  // ---- Fill. ----
  TVEKFillBrush* Fill() { return GetFill(); }
  const TVEKFillBrush* Fill() const { return const_cast<TVEKCustomShape*>(this)->GetFill(); }
  TFillType FillType() const { return GetFillType(); }
  TAlphaColor FillColor() const { return GetFillColor(); }
  TAlphaColor FillColor2() const { return GetFillColor2(); }
  Integer FillGradientDirection() const { return GetFillGradientDirection(); }
  bool FillDefault() const { return FFillDefault; }
  void SetFillDefault(bool Value) { FFillDefault = Value; }
  const QString& FillImageName() const;
  void SetFillImageName(const QString& Value) {
    if (FFillPicture || !Value.isEmpty()) FillPicture().Name = Value;
  }
  // The picture fill's bytes exactly as loaded (nullptr before any picture).
  TMemoryStream* FillImageData() { return FFillPicture ? FFillPicture->Data.get() : nullptr; }
  const TMemoryStream* FillImageData() const { return FFillPicture ? FFillPicture->Data.get() : nullptr; }
  Single FillEffectSize() const { return FFillEffectSize; }
  void SetFillEffectSize(Single Value) {
    if (Value == FFillEffectSize) return;
    FFillEffectSize = Value;
    PaintChanged();
  }
  // The filter of an effect fill (nullptr for the other types).
  TFilterEffect* FillEffect() { return FFillEffect.get(); }
  const TFilterEffect* FillEffect() const { return FFillEffect.get(); }
  // Set, the next UpdateFillEffect captures again whatever it kept.
  bool FillEffectNeedsUpdate = false;

  // Puts back a fill saved in a brush.
  void ApplyFillFromBrush(TVEKFillBrush* tmpBrush);
  // Takes an encoded picture as the picture-fill data, cropped to the shape's aspect. Does not set the
  // fill type. Raises EBitmapLoadingFailed when the bytes are no picture; the old fill then stays whole.
  void LoadFillBitmapFromStream(TStream& AStream, const QString& AFileName);
  // The same with the picture the bytes decode to already at hand (a load decodes a picture that many
  // shapes fill with once; the shapes share its pixels).
  void LoadFillBitmapDecoded(const QByteArray& ABytes, const QString& AFileName, const QImage& ADecoded);
  // How many cropped copies of fill pictures have been made so far, anywhere: shapes given one decoded
  // picture at one proportion share one.
  static uint64_t FillCropCount();
  // The part of a stored fill picture of APictureSize pixels that the fill shows: the picture cropped,
  // centred, to the proportions of the shown bitmap (the shape's when the picture was loaded). Every
  // output stretches this part over the fill area.
  TRectF FillPictureSourceRect(const TPointF& APictureSize) const;
  // Renders what is painted beneath the shape into the fill picture and filters it. The capture is a
  // preview (hidden objects and placeholders left out) while the canvas paints one. The second form
  // captures as the paint Context will draw: a preview when it is one, dimmed objects at full strength
  // when it draws them so (the renders refresh the effect fills with their context before they draw).
  // A capture is kept for each of these ways and made again only once what lies beneath the shape,
  // the shape itself or its place on the canvas changed (or FillEffectNeedsUpdate is set): the same
  // picture as a new capture, without the paint.
  void UpdateFillEffect();
  void UpdateFillEffect(const TPaintContext& Context);
  // A count of the captures of effect fills made so far, anywhere (kept ones reused not counted); and whether this shape's fill was
  // captured after the count stood at Count, for an output (a preview at full strength, as the renders
  // capture). An export reuses the captures its own renders made.
  static uint64_t FillCaptureCount();
  bool FillCapturedForOutputSince(uint64_t Count) const;

  // ---- Object overrides. ----
  void StyleChanged(TVEKCanvasColorScheme* NewStyle) override;
  TRectF PaintRect(Single ARotationAngle, bool IncludeEffects) const override;
  bool CanEditFill(bool PictureFill) const override;
  bool CanCopyFrom() const override { return true; }
  // The largest axis-parallel rectangle inside the outline, found on a 51 x 51 grid.
  TRectF InnerTextRect() const override;
  void CopyFrom(TVEKObject* Source, TCopyAttributes Attributes) override;
  void Flip(bool Horz, bool Vert, bool ChangeRotation) override;
  double CalculatePathLength() const override;
  bool GetIsContainer() const override;
  void PaintObject(const TPaintContext& Context) override;

  bool ApplyNewSize(bool NewPlatformDefault, Single& ANewWidth, Single& ANewHeight, Single& ALastWidth,
                    Single& ALastHeight) override;
  // An unfilled closed outline is hit only along a band inside its line.
  bool PointInObjectLocal(Single X, Single Y) const override;

 protected:
  // Appends the outline of the geometry object fitted into r: a rounded rectangle, an ellipse, or a copy of
  // the free path stretched onto r.
  static void AddShapeOutline(TPathData& result, const TShape* AShape, const TRectF& r);
  // The rectangle outlines are fitted into: the local rectangle inside half the stroke.
  TRectF OutlineRect() const;
  TVEKCustomShape(TComponent* AOwner, QStringView AClassName);

  TRectF CalcUpdateRect() const override;
  // The geometry going elsewhere leaves no dangling pointer behind.
  void Notification(TComponent* AComponent, TOperation Operation) override;

  // The canvas used for point-in-path tests and filters: the temporary canvas, else the scene's canvas.
  TCanvas* PaintingCanvas() const;

 private:
  void SetGradientColors();
  void UnregisterFillData();
  // Fits a free path's own data to the shape, as the outline shows it.
  void FitGeometryPath();
  // Invisible shapes show a dashed outline in the live view only.
  void PaintPlaceholder(TCanvas& Canvas) const;
  void CaptureBeneath(TBitmap& target, const TRectF& area, const TPaintContext& flags);
  // Takes the picture-fill data with its decoded picture, cropped to the shape's aspect.
  void TakeFillPicture(std::unique_ptr<TMemoryStream> AData, const TBitmap& APicture, const QString& AFileName);

  // The small fields first: they fill the room after the flag above.
  bool FFillDefault = false;
  TFillType FFillType = TFillType::None;
  TAlphaColor FFillColor = 0xFFFFFFFF;
  TShape* FShape = nullptr;
  // Every path shape has a fill: kept in the shape, not in an allocation of its own.
  TVEKFillBrush FFill{TBrushKind::None, 0xFFFFFFFF};
  // The picture fill's file name and bytes, made when the first is set: most shapes have no picture.
  struct TFillPicture {
    QString Name;
    std::unique_ptr<TMemoryStream> Data;
  };
  std::unique_ptr<TFillPicture> FFillPicture;
  TFillPicture& FillPicture() {
    if (!FFillPicture) FFillPicture = std::make_unique<TFillPicture>();
    return *FFillPicture;
  }
  TAlphaColor FFillColor2 = 0x00FFFFFF;
  Integer FFillGradientDirection = 0;
  std::unique_ptr<TFilterEffect> FFillEffect;
  // A filtered capture kept, with what it was made from: the way it was painted, the shape's place and
  // size, its effect, and what lay beneath it (the paint revisions' count when it was checked, and the
  // digest of the controls beneath).
  struct TKeptCapture {
    bool Preview = false, FullStrength = false;
    TMatrix ToCanvas;
    int W = 0, H = 0;
    Single Width = 0, Height = 0, EffectSize = 0;
    TFillType Type = TFillType::None;
    uint64_t Count = 0, Digest = 0;
    QImage Picture;
  };
  // What an effect fill's captures leave behind, made by the first capture: most shapes never make one.
  struct TCaptureState {
    // FillCaptureCount after this fill's last capture, and whether the fill holds one for an output.
    uint64_t Capture = 0;
    bool ForOutput = false;
    std::vector<TKeptCapture> Kept;
    // The shape's own paint revision when the kept captures were last checked: any other means a change.
    uint64_t KeptRevision = 0;
  };
  std::unique_ptr<TCaptureState> FCaptures;
  // The kept capture that serves a capture as Key describes, checked against what lies beneath; nullptr
  // when there is none.
  const TKeptCapture* KeptCapture(const TKeptCapture& Key, const TRectF& Area);
  Single FFillEffectSize = 0;
};
