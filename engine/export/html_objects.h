#pragma once

// The markup of one object of the HTML player page: its positioned division with identity, link, data
// and animation attributes and style, and the content that draws it (html_content.cpp). Used by
// TVEKExporter::WriteObjectHtml; one instance writes one object and is thrown away.

#include "platform/geometry.h"
#include "platform/types.h"

#include <QString>

#include <memory>

class TElement;
class TExportImageSource;
class TStream;
class TVEKAudio;
class TVEKCustomImage;
class TVEKCustomShape;
class TVEKExporter;
class TVEKLine;
class TVEKLink;
class TVEKObject;
class TVEKSvgImage;
class TVEKTextShape;
class TVEKWebFrame;

// Data attribute names that may stand in the page: letters, digits, "-", "_" and ".", not beginning with
// "xml" in any case.
bool IsSafeDataAttributeName(const QString& AName);
// Whether a link address is a script as a browser reads it: "javascript:" after leading blanks and
// control characters, with tabs and line breaks inside the scheme not counted (a browser skips them).
// AScript receives what follows the scheme.
bool IsScriptLink(const QString& AHref, QString* AScript = nullptr);
// Declarations (a style attribute or a style sheet) with every font-family list that ends in a family
// name given "sans-serif" as its last family: a browser that lacks the fonts then falls back as the
// editor does, not to its serif default. Lists that end in a generic family stay as they are.
QString WithSansFallback(const QString& ACss);
// Text for a single-quoted script string: backslash, quote and line breaks escaped.
QString ScriptStringText(const QString& AText);

class THtmlObjectMarkup {
 public:
  THtmlObjectMarkup(TVEKExporter& AExporter, TVEKObject& AObject);

  // The opening markup: the division's tag with its content; empty for the classes that write none.
  QString OpeningMarkup();

 private:
  // ---- Attributes and style pieces (html_objects.cpp). ----
  QString ClassAttribute() const;
  QString IdAttribute() const;
  QString TitleAttribute() const;
  QString LinkAttribute() const;
  QString DataAttributes();
  QString PositionPiece() const;
  QString BorderPiece() const;
  QString TransformPiece() const;
  QString OpacityPiece() const;
  QString ShadowPiece() const;
  // The opening tag with the given style.
  QString Tag(const QString& AStyle) const;
  // The name objects give their definitions ("<name>gradient" ...): the component name when it is an
  // identifier, else one made for the export.
  QString DefinitionName() const;

  // ---- Shadow, fill and stroke of inline SVG. ----
  TPointF ShadowOffset() const;
  // The shadow filter's open definitions text ("<defs>" and the filter) and its attribute; both empty
  // without a shadow or without ExportShadows.
  QString ShadowFilterDefinitions() const;
  QString FilterAttribute() const;
  // Fills fFill and fDefinitions of a path shape (the definitions closed when not empty).
  void MakeFillAttribute(TVEKCustomShape& AShape);
  QString StrokeAttribute() const;
  // The picture's address in the images folder, registered under AName.
  QString RegisterPicture(const QString& AName, std::unique_ptr<TExportImageSource> ASource);
  QString SvgOpening() const;

  // ---- Content by class (html_content.cpp). ----
  QString ShapeMarkup(TVEKCustomShape& AShape);
  QString TextMarkup();
  QString HtmlBox(const TVEKTextShape& AText);
  // Pictures of the text: those it carries become files of the page, any other is left out.
  void KeepOwnPictures(TElement& AElement);
  QString LineMarkup(const TVEKLine& ALine);
  QString WebFrameMarkup(TVEKWebFrame& AFrame);
  QString PictureMarkup(TVEKCustomImage& APicture);
  // The placeholder picture of an empty picture or a web frame without poster, as the canvas shows it.
  QString PlaceholderElement();
  QString CursorExtraElements(const TVEKCustomImage& APicture) const;
  QString SvgPictureMarkup(TVEKSvgImage& APicture);
  // Whether a frame step of the object draws its outlines (the player then needs them in the page).
  static bool DrawsOutlines(const TVEKObject& AObject);
  QString AudioMarkup(TVEKAudio& AAudio);
  // Link areas: an empty element that carries the link and its pointer.
  QString LinkAreaMarkup(const TVEKLink& ALink);
  // Frames and groups: no content; without link and children only hidden.
  QString ContainerMarkup();

  TVEKExporter& fExporter;
  TVEKObject& fObject;
  // The working values of the object.
  Single W = 0, H = 0, B = 0, S = 1, T = 1, R = 0, X = 0, Y = 0;
  Integer Wi = 0, Hi = 0;
  QString fDefinitionName;
  // The texts of the tag other than its style.
  QString fClass, fId, fTitle, fLink, fData, fAnimation;
  // Fill attribute and definitions of inline SVG.
  QString fFill, fDefinitions;
};
