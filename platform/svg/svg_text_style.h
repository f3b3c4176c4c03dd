#pragma once

// The text on paths of a document, with the style each piece inherits, for the glyph placement of
// svg_text_path. Private to platform/svg (tests use it too).
//
// Styles come from presentation attributes and style attributes ("!important" honoured within one
// element), inherited down the tree; style sheets (<style> elements) are not applied to text on paths.

#include "platform/svg/svg_text_path.h"

#include <QColor>
#include <QStringView>
#include <QTransform>

#include <pugixml.hpp>

class QPainter;

namespace SVGTextStyle {

// CSS colours: "#rgb", "#rgba", "#rrggbb", "#rrggbbaa", rgb() and rgba() (numbers or percentages),
// "transparent" and the SVG colour names.
bool ParseColor(QStringView text, QColor& color);

// One textPath ready to draw: its path in the text's user space, runs and placement, and the transform
// from that space to the document's user space.
struct TTextPathItem {
  TPathData Path;
  std::vector<TTextPathRun> Runs;
  TTextPathPlacement Placement;
  QTransform ToDocument;
};

// Every textPath of the document that would show, in document order.
std::vector<TTextPathItem> CollectTextPaths(const pugi::xml_document& doc);

// Draws them with the painter, documentToDevice mapping the outer svg's user space to the painter's
// device.
void PaintTextPaths(const pugi::xml_document& doc, QPainter& painter, const QTransform& documentToDevice);

}  // namespace SVGTextStyle
