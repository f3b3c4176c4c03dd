#pragma once

// The settings objects the legacy drawing objects carry (outline, fill, transparency, shadow, effect),
// the font of texts, callouts and buttons, and the Unicode lines of texts and callouts. Each settings
// object belongs to one drawing object and tells it about changes through ShapeChanged, BrushChanged or
// TransparencyChanged. Setters store a changed value; the Style setters also preset the other values,
// which is why a file's values equal to the declared default read back as the preset.

#include "tools/converter/dib_data.h"
#include "tools/converter/legacy_persistent.h"

#include <QStringList>

#include <memory>

class TKXBase;

class TKXShape : public TKXPersistent {
 public:
  explicit TKXShape(TKXBase* owner);
  const TKXClassInfo& ClassInfo() const override;

  TKXShapeStyle Style() const { return FStyle; }
  // A change clears the custom mask, stores the style and, for the rectangle and the square, clears
  // InvertMask.
  void SetStyle(TKXShapeStyle value);
  Integer PenWidth() const { return FPenWidth; }
  void SetPenWidth(Integer value);
  TColor PenColor() const { return FPenColor; }
  void SetPenColor(TColor value);
  bool InvertMask() const { return FInvertMask; }
  // A change inverts the colours of the mask picture.
  void SetInvertMask(bool value);
  TKXMaskAlign MaskAlign() const { return FMaskAlign; }
  void SetMaskAlign(TKXMaskAlign value);
  TDIBData* Mask() const { return FMask.get(); }
  Integer Offset() const { return FOffset; }
  void SetOffset(Integer value);
  Word RotationAngle() const { return FRotationAngle; }
  void SetRotationAngle(Word value);

  bool HasCustomMask() const { return !FMask->Empty(); }
  void ClearCustomMask();
  void Assign(const TKXShape& source);

 private:
  void Changed();

  TKXBase* FOwner;
  TKXShapeStyle FStyle = TKXShapeStyle::pssRectangle;
  Integer FPenWidth = 0;
  TColor FPenColor = 0;
  bool FInvertMask = false;
  TKXMaskAlign FMaskAlign = TKXMaskAlign::maNone;
  std::unique_ptr<TDIBData> FMask = std::make_unique<TDIBData>();
  Integer FOffset = 0;
  Word FRotationAngle = 0;
};

class TKXBrush : public TKXPersistent {
 public:
  explicit TKXBrush(TKXBase* owner) : FOwner(owner) {}
  const TKXClassInfo& ClassInfo() const override;

  TKXBrushStyle Style() const { return FStyle; }
  void SetStyle(TKXBrushStyle value);
  TColor StartColor() const { return FStartColor; }
  void SetStartColor(TColor value);
  TColor EndColor() const { return FEndColor; }
  void SetEndColor(TColor value);
  TDIBData* Bitmap() const { return FBitmap.get(); }
  Byte GradPercent() const { return FGradPercent; }
  void SetGradPercent(Byte value);
  Word GradDirection() const { return FGradDirection; }
  void SetGradDirection(Word value);
  Byte Intensity() const { return FIntensity; }
  void SetIntensity(Byte value);
  void Assign(const TKXBrush& source);

 private:
  void Changed();

  TKXBase* FOwner;
  TKXBrushStyle FStyle = TKXBrushStyle::pbsClear;
  TColor FStartColor = 0xFFFFFF;
  TColor FEndColor = 0xFFFFFF;
  std::unique_ptr<TDIBData> FBitmap = std::make_unique<TDIBData>();
  Byte FGradPercent = 0;
  Word FGradDirection = 0;
  Byte FIntensity = 0;
};

class TKXTransparency : public TKXPersistent {
 public:
  explicit TKXTransparency(TKXBase* owner) : FOwner(owner) {}
  const TKXClassInfo& ClassInfo() const override;

  TKXTransparencyStyle Style() const { return FStyle; }
  // A change stores the style, then presets: ptsNone Bias, Direction and EndValue 0; ptsFlat Bias 50;
  // ptsLinear and ptsCircular Bias 0, Offset 125, Direction 0, EndValue 255; ptsShapeDither Bias 0,
  // Offset 30, EndValue 255.
  void SetStyle(TKXTransparencyStyle value);
  // Opacity at the strong end is 255 - Bias.
  Byte Bias() const { return FBias; }
  void SetBias(Byte value);
  Byte EndValue() const { return FEndValue; }
  void SetEndValue(Byte value);
  // 125 is neutral.
  Byte Offset() const { return FOffset; }
  void SetOffset(Byte value);
  Word Direction() const { return FDirection; }
  void SetDirection(Word value);
  void Assign(const TKXTransparency& source);

 private:
  void Changed();

  TKXBase* FOwner;
  TKXTransparencyStyle FStyle = TKXTransparencyStyle::ptsNone;
  Byte FBias = 0;
  Byte FEndValue = 0;
  Byte FOffset = 0;
  Word FDirection = 0;
};

class TKXShadow : public TKXPersistent {
 public:
  explicit TKXShadow(TKXBase* owner) : FOwner(owner) {}
  const TKXClassInfo& ClassInfo() const override;

  TKXShadowStyle Style() const { return FStyle; }
  // A change presets: pssDropShadow colour 0, intensity 50, offset 4, direction 315, dither 2;
  // pssSunShadow colour 0, intensity 50, offset 6, direction 270, dither 5.
  void SetStyle(TKXShadowStyle value);
  TColor Color() const { return FColor; }
  void SetColor(TColor value) { FColor = value; }
  Integer Intensity() const { return FIntensity; }
  void SetIntensity(Integer value) { FIntensity = value; }
  // Blur width in pixels.
  Integer Dither() const { return FDither; }
  void SetDither(Integer value) { FDither = value; }
  Integer Offset() const { return FOffset; }
  void SetOffset(Integer value) { FOffset = value; }
  // Degrees counter-clockwise from pointing right (315 points down and right).
  Word Direction() const { return FDirection; }
  void SetDirection(Word value) { FDirection = value; }
  TKXBase* Owner() const { return FOwner; }
  void Assign(const TKXShadow& source);

 private:
  TKXBase* FOwner;
  TKXShadowStyle FStyle = TKXShadowStyle::pssNone;
  TColor FColor = 0;
  Integer FIntensity = 0;
  Integer FDither = 0;
  Integer FOffset = 0;
  Word FDirection = 0;
};

// No drawing class publishes an effect, so files never hold one; kept for the complete model.
class TKXEffect : public TKXPersistent {
 public:
  explicit TKXEffect(TKXBase* owner) : FOwner(owner) {}
  const TKXClassInfo& ClassInfo() const override;

  TKXEffectStyle Style() const { return FStyle; }
  void SetStyle(TKXEffectStyle value) { FStyle = value; }
  Integer Intensity() const { return FIntensity; }
  void SetIntensity(Integer value) { FIntensity = value; }
  TKXBase* Owner() const { return FOwner; }

 private:
  TKXBase* FOwner;
  TKXEffectStyle FStyle = TKXEffectStyle::pesNone;
  Integer FIntensity = 0;
};

// The font of legacy texts, callouts and buttons: "MS Sans Serif", 8 points, black unless set.
class TKXFont : public TKXPersistent {
 public:
  // The logical resolution that heights and point sizes convert with.
  static constexpr Integer kPixelsPerInch = 96;

  TKXFont() = default;
  const TKXClassInfo& ClassInfo() const override;

  Byte Charset() const { return FCharset; }
  void SetCharset(Byte value) { FCharset = value; }
  TColor Color() const { return FColor; }
  void SetColor(TColor value) { FColor = value; }
  // Negative: the character height in pixels; positive: the cell height.
  Integer Height() const { return FHeight; }
  void SetHeight(Integer value) { FHeight = value; }
  const QByteArray& Name() const { return FName; }
  void SetName(const QByteArray& value) { FName = value; }
  Integer Orientation() const { return FOrientation; }
  void SetOrientation(Integer value) { FOrientation = value; }
  TFontPitch Pitch() const { return FPitch; }
  void SetPitch(TFontPitch value) { FPitch = value; }
  TFontQuality Quality() const { return FQuality; }
  void SetQuality(TFontQuality value) { FQuality = value; }
  // Points from the height: -Height × 72 / 96, halves away from zero (never stored).
  Integer Size() const { return -MulDiv(FHeight, 72, kPixelsPerInch); }
  void SetSize(Integer points) { FHeight = -MulDiv(points, kPixelsPerInch, 72); }
  TFontStyles Style() const { return FStyle; }
  void SetStyle(TFontStyles value) { FStyle = value; }
  void Assign(const TKXFont& source);

 private:
  Byte FCharset = 1;  // the default character set
  TColor FColor = 0;
  Integer FHeight = -11;  // 8 points
  QByteArray FName = "MS Sans Serif";
  Integer FOrientation = 0;
  TFontPitch FPitch = TFontPitch::fpDefault;
  TFontQuality FQuality = TFontQuality::fqDefault;
  TFontStyles FStyle = 0;
};

// The Unicode lines of a text or callout. Read from any of the forms the older line lists used:
// "WideStrings" (lines, or one text split at its line breaks), "WideStrings_UTF7" (lines in UTF-7),
// "Strings" (ANSI lines, or one text) and "WideStringsW" (lines); written as "WideStrings".
class TKXWideStrings : public TKXPersistent {
 public:
  TKXWideStrings() = default;
  const TKXClassInfo& ClassInfo() const override;

  const QStringList& Lines() const { return FLines; }
  void SetLines(const QStringList& lines) { FLines = lines; }
  Integer Count() const { return Integer(FLines.size()); }
  // Every line followed by CR LF.
  QString Text() const;
  // Splits at CR, LF and CR LF; a final line break adds no empty line.
  void SetText(const QString& text);

 private:
  QStringList FLines;
};
