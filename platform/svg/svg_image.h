#pragma once

// The SVG image control: a visual control that holds SVG source text, parses it into a document and
// paints it fitted into its local rectangle (viewBox and preserveAspectRatio decide how).
//
// Usage: set SVG()'s text (or Assign another list) and call ParseSVG, which raises ESVGError for a
// broken document; or only set the text, and the control parses it before it next paints, before
// SVGRoot() or Bitmap() answer, keeping any error in ParseError(). A broken document leaves the
// control empty. The control paints at the opacity its paint context hands down (its own Opacity times
// its parents'), as every control does.

#include "platform/bitmap.h"
#include "platform/control.h"
#include "platform/string_list.h"
#include "platform/svg/svg_document.h"

#include <QImage>
#include <QSizeF>

#include <functional>
#include <memory>

// The control's source text. Streams and files hold the text as SVG files do: read by byte-order mark,
// else by the XML declaration, else as UTF-8; written back so that reading gives the same text.
class TSVGStrings : public TStringList {
 public:
  void LoadFromStream(TStream& stream);
  void SaveToStream(TStream& stream) const;
  // Raises EFOpenError when the file cannot be read.
  void LoadFromFile(const QString& fileName);
  // Atomic: a failure (EFCreateError) leaves an existing file as it was.
  void SaveToFile(const QString& fileName) const;

 protected:
  void Changed() override;

 private:
  friend class TSVG2Image;
  std::function<void()> FOnTextChanged;
};

class TSVG2Image : public TControl {
 public:
  // Bitmap() renders at the intrinsic size, scaled down to fit this side; painting renders at the
  // painted size, up to kMaxPaintSide and kMaxPaintPixels.
  static constexpr int kMaxBitmapSide = 4096;
  static constexpr int kMaxPaintSide = 8192;
  static constexpr qint64 kMaxPaintPixels = qint64(64) << 20;

  explicit TSVG2Image(TComponent* owner = nullptr);
  ~TSVG2Image() override;

  QString ClassName() const override { return QStringLiteral("TSVG2Image"); }

  // The source text; changing it marks the document for parsing and repaints.
  TSVGStrings& SVG() { return FSVG; }
  const TSVGStrings& SVG() const { return FSVG; }

  // Parses the text now. Empty text gives an empty control without error. A broken document raises
  // ESVGError and leaves the control empty with ParseError() set.
  void ParseSVG();
  // Computes the document's intrinsic size (DocSize) from the parsed document.
  void CalcSize();
  // The intrinsic size in pixels of the last CalcSize (parsing calls it too); (0, 0) when empty.
  QSizeF DocSize() const { return FDocSize; }
  // The document rendered at its intrinsic size (scaled down to kMaxBitmapSide): its width and height
  // give the aspect ratio. Empty (0 x 0) while nothing is parsed. Never null.
  TBitmap* Bitmap();
  // The parsed document, or nullptr when nothing is parsed. Changes made through it show at the next
  // paint (call Repaint); the SVG text stays as it was.
  TSVGDocument* SVGRoot();
  // Why the last parse or render failed; empty after a success.
  QString ParseError() const { return FError; }

 protected:
  void Paint(const TPaintContext& context) override;

 private:
  void TextChanged();
  void EnsureParsed();
  void Invalidate();

  TSVGStrings FSVG;
  std::unique_ptr<TSVGDocument> FDoc;
  bool FPending = false;
  QString FError;
  QSizeF FDocSize;
  TBitmap FBitmap;
  bool FBitmapValid = false;
  uint64_t FBitmapRevision = 0;
  QImage FPaintCache;
  uint64_t FPaintRevision = 0;
  bool FPaintValid = false;
};
