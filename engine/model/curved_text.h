#pragma once

// Curved text: text written along the object's outline curve. The text panel only lays the text out and
// gives its format; what shows is an SVG document generated from the plain text and the curve, drawn by
// an SVG image child.

#include "engine/model/text_shape.h"

#include <QString>

class TSVG2Image;

class TVEKCurvedText : public TVEKTextShape {
 public:
  explicit TVEKCurvedText(TComponent* AOwner) : TVEKCurvedText(AOwner, u"TVEKCurvedText") {}
  ~TVEKCurvedText() override;

  QString ClassName() const override { return QStringLiteral("TVEKCurvedText"); }

  // The SVG image that shows the text, placed around the object with a margin of the font size.
  TSVG2Image* SVGImage() const { return fSVGImage; }
  // The document last handed to the SVG image (three lines, the first two ended by CR LF).
  const QString& SvgText() const { return fSvgText; }

  // ---- Overrides. ----
  // The height stays at least twice the stroke thickness; the document follows every size.
  bool ApplyNewSize(bool NewPlatformDefault, Single& ANewWidth, Single& ANewHeight, Single& ALastWidth,
                    Single& ALastHeight) override;
  // The text stands beside its curve, up to a font size outside the object's rectangle: the whole picture
  // that shows it counts as painted.
  TRectF PaintRect(Single ARotationAngle, bool IncludeEffects) const override;
  // The object's rectangle, neither the curve nor the text.
  bool PointInObjectLocal(Single X, Single Y) const override;
  // The picture hides while the text is edited; afterwards the margins go back to 0.
  void SetEditing(bool Value) override;
  Single GetBorderWidth() const override { return 0; }
  bool CanEditFill(bool) const override { return false; }
  void Changed(TComponent* Sender) override;
  // The text always sits in the middle.
  void SetVAlign(TVerticalAlign Value) override;
  // Never on: the text follows the curve, not the unseen panel that would size the object, and a curve
  // scaled to a grown object would not read back as it was written.
  void SetAutoSize(bool Value) override;

 protected:
  TVEKCurvedText(TComponent* AOwner, QStringView AClassName);

 private:
  // Builds the document from the plain-text format, the plain text and the curve, and places the image.
  void UpdateSvgText();

  TSVG2Image* fSVGImage = nullptr;
  QString fSvgText;
  bool fUpdatingSvg = false;
};
