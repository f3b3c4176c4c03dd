#pragma once

// The standalone SVG of one frame: the document around the objects (svg_writer.cpp), the object groups
// (svg_objects.cpp), and their fills, strokes, shadows and pictures (svg_fills.cpp). One writer serves one
// document; TVEKExporter::SaveToSVG makes it, and its options decide what the document holds.

#include "engine/export/export_media.h"
#include "platform/geometry.h"
#include "platform/stream.h"
#include "platform/types.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TBitmap;
class TControl;
class TElement;
class TVEKCustomImage;
class TVEKCustomShape;
class TVEKExporter;
class TVEKLine;
class TVEKObject;
class TVEKSvgImage;
class TVEKTable;
class TVEKTextShape;
class TVEKWebFrame;

class TVEKSvgWriter {
 public:
  explicit TVEKSvgWriter(TVEKExporter& AExporter);
  ~TVEKSvgWriter();
  TVEKSvgWriter(const TVEKSvgWriter&) = delete;
  TVEKSvgWriter& operator=(const TVEKSvgWriter&) = delete;

  // Writes the document of the frame at FrameIndex into the stream from its position; with
  // WriteBOMHeader it begins with a byte-order mark, the XML declaration and a banner comment. Raises
  // EListError for an index outside the frames, and whatever writing the stream raises.
  void WriteDocument(TStream& AStream, Integer FrameIndex, bool WriteBOMHeader);

  // ---- Pieces of the object groups, each adding to the document's lists. ----
  // The group of the object and its children (a frame writes only its children).
  void WriteObjectSvg(TStream& ABody, const TVEKObject& AObject);
  // The fill attributes of a path shape, empty for other objects and for a fill that is not stored.
  QString FillAttributes(const TVEKObject& AObject);
  // The stroke attributes of any object.
  QString StrokeAttributes(const TVEKObject& AObject) const;
  // The filter attribute of the object's drop shadow (its filter added to the definitions), or empty.
  QString WriteShadowFilter(const TVEKObject& AObject);
  // The id of the picture symbol of a source; the symbol is added to the definitions when no equal
  // picture of the same export name and size was written before. AStream, when given, is the picture as
  // encoded, else ABitmap is the picture.
  QString WriteImageSymbol(const QString& AFileName, const TBitmap* ABitmap, TMemoryStream* AStream,
                           const TRect& ASourceRect, Integer ADisplayWidth, Integer ADisplayHeight, bool AForcePNG,
                           bool AEmbed);
  // The "--mvl-ani" property of the object's animation items (empty without items); the hover and click
  // items that CSS can play add their rules to the style sheet and their gradients to the definitions.
  QString BuildObjectCssAnimation(const TVEKObject& AObject);
  // The text group of a text shape: its laid-out lines (from AStart, a table cell, or the whole body) as
  // SVG text lines in ABox (the shape inside its side margins and border when empty), placed by AVAlign
  // (0 top, 1 middle, 2 bottom); ALaidOut spaces the lines by their laid-out heights, else by 1.2 font
  // sizes.
  QString WriteRichTextSvg(const TVEKTextShape& AShape, TRectF ABox, Integer AVAlign, bool ALaidOut,
                           const TElement* AStart);
  // The shape's own body in a foreignObject no renderer shows (its language is none), for the re-import of
  // text that is drawn otherwise.
  QString HiddenTextBody(const TVEKTextShape& AShape) const;
  // "--mvl-html:" with the text's HTML (base64 of its UTF-8) when the re-import would not make the same
  // HTML from what the document shows of it; else empty.
  QString ExactHtmlProperty(const TVEKTextShape& AShape) const;
  // The text group of laid-out text (from AStart, a table cell, or the whole body): each piece of a line
  // placed at its laid-out position and baseline.
  QString LaidOutTextSvg(const TVEKTextShape& AShape, const TElement* AStart);
  // The fill attribute of a table or cell background (a gradient goes into the definitions), or empty.
  QString TableCellFill(const TElement* AElement, const QString& APrefix);

  const QStringList& Definitions() const { return fDefinitions; }
  const QStringList& Styles() const { return fStyles; }
  const QStringList& Scripts() const { return fScripts; }

 private:
  struct TSymbolEntry {
    QString Key;
    std::unique_ptr<TExportImageSource> Source;
  };

  // One line at the current indentation.
  void Line(TStream& AStream, const QString& AText) const;
  void BuildToggleTable(const TControl& AParent);
  void AddToggle(const QString& AKey, const QString& AScript);
  bool HasScript(const QString& AText) const;

  QString GroupActions(const TVEKObject& AObject, const QString& AClickToggles, const QString& AHoverToggles);
  QString CustomProperties(const TVEKObject& AObject);
  void WriteBody(TStream& ABody, const TVEKObject& AObject, const QString& AFill, const QString& AStroke);
  void WriteLineBody(TStream& ABody, const TVEKLine& ALine);
  void WriteShapeBody(TStream& ABody, const TVEKCustomShape& AShape, const QString& AFill, const QString& AStroke);
  void WriteTextSvg(TStream& ABody, const TVEKTextShape& AShape, const QString& AStroke);
  void WriteTableSvg(TStream& ABody, const TVEKTable& ATable);

  void WritePictureElement(TStream& ABody, const TVEKCustomImage& AImage, const QString& AStroke);
  void WriteSvgPictureSvg(TStream& ABody, const TVEKSvgImage& AImage);
  void WritePlaceholder(TStream& ABody, const TVEKCustomImage& AImage, const QString& AStroke);
  void WriteWebFramePlayButton(TStream& ABody, const TVEKWebFrame& AFrame);
  QString PatternFill(const TVEKCustomShape& AShape);
  void Notify(const QString& AText);

  TVEKExporter& fExporter;
  QStringList fDefinitions;
  QStringList fStyles;
  QStringList fScripts;
  std::vector<TSymbolEntry> fSymbols;
  // "name.onhover" / "name.onclick" (the name in lower case, as object names compare) with script text.
  QHash<QString, QString> fToggles;
  // Links take the keyboard order of the document: the first written is 1.
  Integer fTabIndex = 0;
  QString fPlaceholderUri;
};
