#pragma once

// SVG pictures: the file's bytes, handed as text to the SVG image control, which fills the object and
// paints the document; the object keeps its height in the document's aspect ratio. The editor's preview
// of colour animations rewrites the document's attributes, and the drawing-in effect asks for the length
// of the longest outline.

#include "engine/model/object.h"
#include "platform/geometry.h"

#include <QString>

#include <memory>

class TBitmap;
class TMemoryStream;
class TStream;
class TSVG2Image;
class TVEKAnimationItem;

class TVEKSvgImage : public TVEKGraphicObject {
 public:
  explicit TVEKSvgImage(TComponent* AOwner) : TVEKSvgImage(AOwner, u"TVEKSvgImage") {}
  ~TVEKSvgImage() override;

  QString ClassName() const override { return QStringLiteral("TVEKSvgImage"); }
  // SVG pictures share the pictures' styleset.
  TStylesetKind StylesetKind() const override { return TStylesetKind::Picture; }

  // Opens the file for reading (an error to open it reaches the caller) and loads it.
  void LoadFromFile(const QString& AFilename);
  // Takes the whole stream, from its start, as the SVG file's bytes, decodes them as SVG files are
  // decoded (byte-order mark, else the XML declaration, else UTF-8) and parses the document; registers it
  // under the file-name part of AFilename. Errors are swallowed: bytes that cannot be read, or a document
  // the control refuses, leave the old picture, its bytes, its name and its registration as they were.
  void LoadFromStream(TStream& AStream, const QString& AFilename);
  // As LoadFromStream, for the bytes a project stores: a document that does not parse still replaces
  // the picture, as its bytes (a save writes them back unchanged) under its name, drawn as the
  // placeholder, and LoadError() says why.
  void LoadStoredFromStream(TStream& AStream, const QString& AFilename);
  // Why the stored document did not parse; empty when it did, or when the picture was loaded otherwise.
  const QString& LoadError() const { return fLoadError; }

  // The key under which the picture is registered with the canvas: the control's SVG text list.
  const void* SVGDoc() const;
  // The SVG text as a file holds it. Loading replaces the text; the control parses it before it paints.
  void SVGDocSaveToStream(TStream& AStream) const;
  void SVGDocLoadFromStream(TStream& AStream);

  // The document's size: absolute width and height win over the viewBox, which wins over the object's
  // own size.
  TRectF SVGDocBounds() const;
  bool SVGDocHasViewbox() const;
  // Rewrites the document for the preview of a stroke, fill or text colour animation; the SVG text
  // stays as it is. Elements whose attributes cannot be changed are skipped with their subtree.
  void ChangeSvgAnimation(const TVEKAnimationItem* AAni);

  // ---- Properties. ----
  // The SVG file's bytes as loaded.
  TMemoryStream* Source() { return fSource.get(); }
  const TMemoryStream* Source() const { return fSource.get(); }
  const QString& ImageName() const { return fImageName; }
  void SetImageName(const QString& Value) { fImageName = Value; }
  TSVG2Image* SVGImage() const { return fSVGImage; }
  // The control's render bitmap at the document's size, rounded up to whole pixels.
  TBitmap* Bitmap() const;
  // Height over width of the picture: the document's own where it gives its size or view box, else the
  // bitmap's; 0 without either.
  double PictureAspect() const;

  // ---- Overrides. ----
  bool GetSizeProportional() const override { return true; }
  bool GetIsContainer() const override { return true; }
  bool CanCopyFrom() const override { return true; }
  // A new border width refits the height.
  void StrokeChanged(TComponent* Sender) override;
  // The stroke around the object; the control paints the document as a child.
  void PaintObject(const TPaintContext& Context) override;
  // Keeps the height to the document's aspect ratio inside the border.
  void Changed(TComponent* Sender) override;
  // The length of the longest single outline in the document (rectangles, circles, ellipses, lines,
  // polylines, polygons, paths); 0 without a document.
  double CalculatePathLength() const override;
  void Loaded() override;
  bool ApplyNewSize(bool NewPlatformDefault, Single& ANewWidth, Single& ANewHeight, Single& ALastWidth,
                    Single& ALastHeight) override;

 protected:
  TVEKSvgImage(TComponent* AOwner, QStringView AClassName);

 private:
  void AttachControl();
  void RegisterDoc();
  void UnregisterDoc();

  std::unique_ptr<TMemoryStream> fSource;
  QString fImageName;
  QString fLoadError;
  TSVG2Image* fSVGImage = nullptr;
};
