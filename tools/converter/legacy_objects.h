#pragma once

// The legacy drawing objects and hotspots: TKXBase and its eleven classes. Nothing draws or edits them
// here; what matters is what a file may name (the published properties, in stream order), the values
// the constructors set for properties a file leaves out, and the setters' side effects while reading.
// Positions and sizes are whole pixels in the picture; colours are Windows colours.

#include "tools/converter/dib_data.h"
#include "tools/converter/legacy_persistent.h"
#include "tools/converter/legacy_settings.h"

#include <QByteArray>

#include <memory>

class TKXImage;

class TKXBase : public TKXComponent {
 public:
  TKXBase();
  ~TKXBase() override;
  const TKXClassInfo& ClassInfo() const override;

  // ---- Published ----------------------------------------------------------------------------------------
  // Identifier within the picture; 0 until the reader gives one.
  Integer ObjectID() const { return FObjectID; }
  void SetObjectID(Integer value) { FObjectID = value; }
  Integer Left() const { return FLeft; }
  void SetLeft(Integer value) { FLeft = value; }
  Integer Top() const { return FTop; }
  void SetTop(Integer value) { FTop = value; }
  // The name shown to the user, made unique among the objects when read.
  const QByteArray& DisplayName() const { return FDisplayName; }
  void SetDisplayName(const QByteArray& value) { FDisplayName = value; }
  bool Locked() const { return FLocked; }
  void SetLocked(bool value) { FLocked = value; }
  bool Visible() const { return FVisible; }
  void SetVisible(bool value) { FVisible = value; }
  // Never stored: false for automatically sized pictures, cursor pictures and dazzles.
  virtual bool Sizeable() const { return true; }
  // Never stored: the display name (hotspots add their target).
  virtual QByteArray Hint() const { return FDisplayName; }
  TKXAntiAlias AntiAlias() const { return FAntiAlias; }
  void SetAntiAlias(TKXAntiAlias value) { FAntiAlias = value; }

  // ---- Public -------------------------------------------------------------------------------------------
  TKXImage* Picture() const { return FPicture; }
  void SetPicture(TKXImage* picture) { FPicture = picture; }
  Integer Width() const { return FWidth; }
  void SetWidth(Integer value) { SetBounds(FLeft, FTop, value, FHeight); }
  Integer Height() const { return FHeight; }
  void SetHeight(Integer value) { SetBounds(FLeft, FTop, FWidth, value); }
  // The settings objects of the names the class publishes; nullptr for the others.
  TKXShape* Shape() const { return FShape.get(); }
  TKXBrush* Brush() const { return FBrush.get(); }
  TKXTransparency* Transparency() const { return FTransparency.get(); }
  TKXEffect* Effect() const { return FEffect.get(); }
  TKXShadow* Shadow() const { return FShadow.get(); }
  bool Updating = false;

  virtual void ShapeChanged() {}
  virtual void TransparencyChanged() {}
  virtual void BrushChanged() {}
  // Returns whether the size changed; the base stores all four values.
  virtual bool SetBounds(Integer left, Integer top, Integer width, Integer height);
  // Whether the class publishes a property of that name.
  bool HasProperty(QByteArrayView name) const { return ClassInfo().FindProp(name) != nullptr; }

 protected:
  // Creates one settings object for each of "Shape", "Brush", "Transparency", "Shadow" and "Effect"
  // that `info` publishes.
  explicit TKXBase(const TKXClassInfo& info);

  std::unique_ptr<TKXShape> FShape;
  Integer FLeft = 0;
  Integer FTop = 0;
  Integer FWidth = 0;
  Integer FHeight = 0;

 private:
  Integer FObjectID = 0;
  QByteArray FDisplayName = "Base object1";
  bool FLocked = false;
  bool FVisible = true;
  TKXAntiAlias FAntiAlias = TKXAntiAlias::paaTriple;
  TKXImage* FPicture = nullptr;
  std::unique_ptr<TKXBrush> FBrush;
  std::unique_ptr<TKXTransparency> FTransparency;
  std::unique_ptr<TKXEffect> FEffect;
  std::unique_ptr<TKXShadow> FShadow;
};

// A picture.
class TKXBitmap : public TKXBase {
 public:
  TKXBitmap();
  const TKXClassInfo& ClassInfo() const override;

  // The picture as loaded.
  TDIBData* OriginalDIB() const { return FOriginalDIB.get(); }
  // The picture as drawn, outline and transparency applied.
  TDIBData* DrawDIB() const { return FDrawDIB.get(); }
  TDrawStyle DrawStyle() const { return FDrawStyle; }
  void SetDrawStyle(TDrawStyle value) { FDrawStyle = value; }
  // Colour key of pssMask without a custom mask; -1: the first stored pixel's colour.
  Integer MaskColor() const { return FMaskColor; }
  void SetMaskColor(Integer value) { FMaskColor = value; }
  bool Sizeable() const override { return FDrawStyle != TDrawStyle::pdsAutosize; }

 private:
  std::unique_ptr<TDIBData> FOriginalDIB = std::make_unique<TDIBData>();
  std::unique_ptr<TDIBData> FDrawDIB = std::make_unique<TDIBData>();
  TDrawStyle FDrawStyle = TDrawStyle::pdsAutosize;
  Integer FMaskColor = -1;
};

// A mouse-cursor picture of the system's icon size, with an unpublished outline.
class TKXCursorBitmap : public TKXBase {
 public:
  static constexpr Integer kIconSize = 32;

  TKXCursorBitmap();
  const TKXClassInfo& ClassInfo() const override;

  TDIBData* DrawDIB() const { return FDrawDIB.get(); }
  bool Sizeable() const override { return false; }
  // Changes only the position.
  bool SetBounds(Integer left, Integer top, Integer width, Integer height) override;
  // The transparency is drawn through the outline's mask, which files never store: while a file is
  // read that mask is empty, and the stored picture (transparency already drawn in) stays as it is.
  void TransparencyChanged() override {}

 private:
  std::unique_ptr<TDIBData> FDrawDIB = std::make_unique<TDIBData>();
};

// A filled shape.
class TKXShapeObject : public TKXBase {
 public:
  TKXShapeObject();
  const TKXClassInfo& ClassInfo() const override;

  TDIBData* DrawDIB() const { return FDrawDIB.get(); }

 private:
  std::unique_ptr<TDIBData> FDrawDIB = std::make_unique<TDIBData>();
};

// A speech bubble with text.
class TKXCallout : public TKXBase {
 public:
  TKXCallout();
  const TKXClassInfo& ClassInfo() const override;

  TDIBData* DrawDIB() const { return FDrawDIB.get(); }
  TKXCalloutShape CalloutShape() const { return FCalloutShape; }
  void SetCalloutShape(TKXCalloutShape value) { FCalloutShape = value; }
  TColor FillColor() const { return FFillColor; }
  // 0 is stored as $010000.
  void SetFillColor(TColor value) { FFillColor = value == 0 ? 0x010000 : value; }
  TColor BorderColor() const { return FBorderColor; }
  void SetBorderColor(TColor value) { FBorderColor = value; }
  Integer BorderWidth() const { return FBorderWidth; }
  // Clamped to 0 to 10.
  void SetBorderWidth(Integer value) { FBorderWidth = value < 0 ? 0 : (value > 10 ? 10 : value); }
  // Degrees counter-clockwise from pointing right.
  Integer PointerDirection() const { return FPointerDirection; }
  void SetPointerDirection(Integer value) { FPointerDirection = value; }
  // Pointer length in percent of the half size; 0 or less: no pointer.
  Integer PointerOffset() const { return FPointerOffset; }
  void SetPointerOffset(Integer value) { FPointerOffset = value; }
  TKXWideStrings* Lines() const { return FLines.get(); }
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment value) { FAlignment = value; }
  TKXFont* Font() const { return FFont.get(); }

 private:
  std::unique_ptr<TDIBData> FDrawDIB = std::make_unique<TDIBData>();
  TKXCalloutShape FCalloutShape = TKXCalloutShape::csEllipse;
  TColor FFillColor = 0xE6FFFF;
  TColor FBorderColor = 0;
  Integer FBorderWidth = 1;
  Integer FPointerDirection = 225;
  Integer FPointerOffset = 50;
  std::unique_ptr<TKXWideStrings> FLines = std::make_unique<TKXWideStrings>();
  TAlignment FAlignment = TAlignment::taCenter;
  std::unique_ptr<TKXFont> FFont = std::make_unique<TKXFont>();
};

// A straight line across its box, from start to end in the direction Rotation (counter-clockwise from
// pointing right: 0, 45, ... 315).
class TKXLine : public TKXBase {
 public:
  // Cap codes: 0 none; 1 to 3 an arrow head, small to large; 4 to 6 a round dot; 7 to 9 a square block.
  TKXLine();
  const TKXClassInfo& ClassInfo() const override;

  TDIBData* DrawDIB() const { return FDrawDIB.get(); }
  Integer Rotation() const { return FRotation; }
  // 360 is stored as 0.
  void SetRotation(Integer value) { FRotation = value == 360 ? 0 : value; }
  Integer LineWidth() const { return FLineWidth; }
  void SetLineWidth(Integer value) { FLineWidth = value; }
  Integer StartCap() const { return FStartCap; }
  void SetStartCap(Integer value) { FStartCap = value; }
  Integer EndCap() const { return FEndCap; }
  void SetEndCap(Integer value) { FEndCap = value; }
  TColor Color() const { return FColor; }
  void SetColor(TColor value) { FColor = value; }

 private:
  std::unique_ptr<TDIBData> FDrawDIB = std::make_unique<TDIBData>();
  Integer FRotation = 0;
  Integer FLineWidth = 1;
  Integer FStartCap = 0;
  Integer FEndCap = 0;
  TColor FColor = 0x0000FF;
};

// A text block.
class TKXText : public TKXBase {
 public:
  TKXText();
  const TKXClassInfo& ClassInfo() const override;

  TDIBData* DrawDIB() const { return FDrawDIB.get(); }
  TKXWideStrings* Lines() const { return FLines.get(); }
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment value) { FAlignment = value; }
  TKXFont* Font() const { return FFont.get(); }
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool value) { FWordWrap = value; }
  // Inset on all four sides.
  Integer Margin() const { return FMargin; }
  void SetMargin(Integer value) { FMargin = value; }
  // Extra left and top insets.
  Integer LeftOffset() const { return FLeftOffset; }
  void SetLeftOffset(Integer value) { FLeftOffset = value; }
  Integer TopOffset() const { return FTopOffset; }
  void SetTopOffset(Integer value) { FTopOffset = value; }
  // Text angle in degrees counter-clockwise.
  Integer Orientation() const { return FOrientation; }
  void SetOrientation(Integer value) { FOrientation = value; }

 private:
  std::unique_ptr<TDIBData> FDrawDIB = std::make_unique<TDIBData>();
  std::unique_ptr<TKXWideStrings> FLines = std::make_unique<TKXWideStrings>();
  TAlignment FAlignment = TAlignment::taLeftJustify;
  std::unique_ptr<TKXFont> FFont = std::make_unique<TKXFont>();
  bool FWordWrap = true;
  Integer FMargin = 0;
  Integer FLeftOffset = 0;
  Integer FTopOffset = 0;
  Integer FOrientation = 0;
};

// A drawn push button.
class TKXButton : public TKXBase {
 public:
  TKXButton();
  const TKXClassInfo& ClassInfo() const override;

  TDIBData* DrawDIB() const { return FDrawDIB.get(); }
  const QByteArray& Caption() const { return FCaption; }
  void SetCaption(const QByteArray& value) { FCaption = value; }
  TKXFont* Font() const { return FFont.get(); }
  bool Down() const { return FDown; }
  void SetDown(bool value) { FDown = value; }
  bool Disabled() const { return FDisabled; }
  void SetDisabled(bool value) { FDisabled = value; }
  bool Focused() const { return FFocused; }
  void SetFocused(bool value) { FFocused = value; }
  // Recomputes every alpha byte of the drawn picture from the transparency, also while reading.
  void TransparencyChanged() override;

 private:
  std::unique_ptr<TDIBData> FDrawDIB = std::make_unique<TDIBData>();
  QByteArray FCaption;
  std::unique_ptr<TKXFont> FFont = std::make_unique<TKXFont>();
  bool FDown = false;
  bool FDisabled = false;
  bool FFocused = false;
};

// A highlight over a picture; its size is the size of its drawn picture.
class TKXDazzle : public TKXBase {
 public:
  TKXDazzle();
  const TKXClassInfo& ClassInfo() const override;

  TDIBData* OriginalDIB() const { return FOriginalDIB.get(); }
  TDIBData* DrawDIB() const { return FDrawDIB.get(); }
  TColor Color() const { return FColor; }
  void SetColor(TColor value) { FColor = value; }
  bool Sizeable() const override { return false; }
  // Takes the position; the size becomes the size of DrawDIB.
  bool SetBounds(Integer left, Integer top, Integer width, Integer height) override;

 private:
  std::unique_ptr<TDIBData> FOriginalDIB = std::make_unique<TDIBData>();
  std::unique_ptr<TDIBData> FDrawDIB = std::make_unique<TDIBData>();
  TColor FColor = 0xFFFFFF;
};

// A clickable area with its link target.
class TKXHotspot : public TKXBase {
 public:
  TKXHotspot();
  const TKXClassInfo& ClassInfo() const override;

  Integer MetaPos() const { return FMetaPos; }
  void SetMetaPos(Integer value) { FMetaPos = value; }
  Integer MetaLen() const { return FMetaLen; }
  void SetMetaLen(Integer value) { FMetaLen = value; }
  Word HLPType() const { return FHLPType; }
  void SetHLPType(Word value) { FHLPType = value; }
  const QByteArray& HLPData() const { return FHLPData; }
  void SetHLPData(const QByteArray& value) { FHLPData = value; }
  const QByteArray& HTMLData() const { return FHTMLData; }
  void SetHTMLData(const QByteArray& value) { FHTMLData = value; }
  // The display name, ", target = " and the link data.
  QByteArray Hint() const override;

 private:
  Integer FMetaPos = 0;
  Integer FMetaLen = 0;
  Word FHLPType = 0;
  QByteArray FHLPData;
  QByteArray FHTMLData;
};

// A magnifier.
class TKXLens : public TKXBase {
 public:
  TKXLens();
  const TKXClassInfo& ClassInfo() const override;

  Word Zoom() const { return FZoom; }
  void SetZoom(Word value) { FZoom = value; }
  Integer OffsetX() const { return FOffsetX; }
  void SetOffsetX(Integer value) { FOffsetX = value; }
  Integer OffsetY() const { return FOffsetY; }
  void SetOffsetY(Integer value) { FOffsetY = value; }
  bool AbsoluteOffset() const { return FAbsoluteOffset; }
  void SetAbsoluteOffset(bool value) { FAbsoluteOffset = value; }
  TDIBData* DrawDIB() const { return FDrawDIB.get(); }

 private:
  Word FZoom = 1;
  Integer FOffsetX = 0;
  Integer FOffsetY = 0;
  bool FAbsoluteOffset = false;
  std::unique_ptr<TDIBData> FDrawDIB = std::make_unique<TDIBData>();
};

extern const TKXClassInfo kKXBaseClass;
extern const TKXClassInfo kKXBitmapClass;
extern const TKXClassInfo kKXCursorBitmapClass;
extern const TKXClassInfo kKXShapeObjectClass;
extern const TKXClassInfo kKXCalloutClass;
extern const TKXClassInfo kKXLineClass;
extern const TKXClassInfo kKXTextClass;
extern const TKXClassInfo kKXButtonClass;
extern const TKXClassInfo kKXDazzleClass;
extern const TKXClassInfo kKXHotspotClass;
extern const TKXClassInfo kKXLensClass;
