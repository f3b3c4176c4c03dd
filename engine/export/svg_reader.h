#pragma once

// The re-import of our own standalone SVG: the document (svg_reader.cpp), the object groups with their
// strokes and geometry (svg_reader_objects.cpp), and fills, pictures, text, shadows and animation items
// (svg_reader_content.cpp). TVEKReader::LoadFromSVG tells our files from foreign ones and hands ours to a
// TVEKSvgImport. Every value the document does not carry, or carries unreadably, falls back to a fixed
// default: nothing here rejects a value.

#include "platform/geometry.h"
#include "platform/types.h"

#include <QString>

#include <pugixml.hpp>

#include <memory>

class TMemoryStream;
class TVEKCustomImage;
class TVEKCustomShape;
class TVEKObject;
class TVEKReader;
class TVEKSvgImage;
class TVEKTextShape;

// ---- Reading rules, shared by the element readers.

// The value of one property in a declaration text: the first occurrence of AName anywhere (letter case
// ignored, also inside a longer name), its text after ":" up to a ";" outside double quotes, the quotes
// dropped, trimmed; ADefault when that is empty or the name is missing.
QString SvgStyleValue(const QString& AStyle, const QString& AName, const QString& ADefault = QString());
// The numbers of the function AName ("translate", "scale", "rotate") in a transform attribute: x the first,
// y the second (for "scale" the first too when there is one number); ADefault stands in for what is missing.
TPointF SvgTransformValue(const QString& ATransform, const QString& AName, const TPointF& ADefault);
// The canvas CSS of a style element's text: the lines before the writer's marker of generated rules (all
// lines without one), without the indentation the writer put before each line.
QString SvgCanvasCss(const QString& AStyleText);
// Link and target from an onclick attribute the writer made (its script strings decoded); the class
// toggles in it are left out.
void ReadSvgOnclick(TVEKObject& AObject, const QString& AOnclick);
// Appends the animation items of a "--mvl-ani" value to the object's stack, in the order of the text.
void ReadSvgAnimationItems(TVEKObject& AObject, const QString& AValue);

// The HTML of a text as the re-import makes it from the XHTML body the writer put into a foreignObject:
// the body's children as they stand, the empty elements in their HTML form.
QString SvgBodyHtml(const pugi::xml_node& ABody);
// The same from the body's markup ("<body xmlns=...>...</body>"); empty when it does not parse.
QString SvgBodyHtml(const QString& ABodyMarkup);

// Bounds of an SVG read for its objects; a document beyond them is refused before anything changes. A
// foreign file becomes an SVG picture, which may nest as deep as the picture component draws.
inline constexpr int kSvgImportMaxDepth = 512;
inline constexpr int kSvgImportMaxElements = 500000;

// One read of a parsed own document into the reader's canvas.
class TVEKSvgImport {
 public:
  TVEKSvgImport(TVEKReader& AReader, const pugi::xml_node& ARoot, const QString& AFileName);

  // Empties the canvas and rebuilds it from the document: size, background, CSS, title and description,
  // one frame with every object group. Exceptions of the model pass; objects read until then stay.
  bool ReadDocument();
  // Reads the object groups among AElement's direct children into AParent.
  bool ImportSvgElement(const pugi::xml_node& AElement, TVEKObject& AParent);

  // ---- The pieces, each on one element of an object group.
  void ReadStroke(const pugi::xml_node& AElement, TVEKObject& AObject) const;
  void ReadShapeGeometry(const pugi::xml_node& AElement, TVEKCustomShape& AShape) const;
  void ReadFill(const pugi::xml_node& AElement, TVEKCustomShape& AShape) const;
  // The crop, skew and effects of a picture read from its source, from the group's style.
  void ReadPictureState(const QString& AStyle, TVEKCustomImage& AImage) const;
  void ReadPicture(const pugi::xml_node& AGroup, TVEKCustomImage& AImage) const;
  void ReadSvgDocument(const pugi::xml_node& ASvg, TVEKSvgImage& AImage) const;
  void ReadText(const pugi::xml_node& AGroup, TVEKTextShape& AShape) const;
  void ReadShadow(const pugi::xml_node& AGroup, TVEKObject& AObject) const;

  // The element of the root's first "defs" child whose id is AId (letter case counts) and, unless AName
  // is "*", whose name is AName (letter case ignored); a null node when there is none.
  pugi::xml_node FindDefsNode(const char* AName, const QString& AId) const;

 private:
  // The bytes an image element refers to: a base64 data URI (ABaseName gets the extension of its type)
  // or a picture file beside the document; nullptr when there is nothing to load.
  std::unique_ptr<TMemoryStream> PictureSource(const pugi::xml_node& AImage, QString& ABaseName, bool APattern) const;
  void ReadObjectGroup(const pugi::xml_node& AGroup, TVEKObject& AParent, bool& AResult);

  TVEKReader& fReader;
  pugi::xml_node fRoot;
  QString fFileName;
  // The opacity of the object being read where the writer put it into its fill and stroke ("--mvl-opacity"),
  // which their opacities are divided by; 1 elsewhere.
  double fFoldedOpacity = 1;
};
