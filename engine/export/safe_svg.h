#pragma once

// SVG pictures as a web page may show them. An SVG file from anywhere can carry script, event handlers,
// embedded HTML and references to other addresses; the copies made here keep only drawing: the SVG
// elements that draw or define something, their presentation attributes and styles, references inside
// the document ("#id") and embedded raster pictures (data: PNG, JPEG, GIF, WebP). Everything else is left
// out with its subtree: scripts, foreignObject, links (their content stays, as a group), animations of a
// reference or a handler, styles that import or refer outside, and namespaced extensions.

#include <QByteArray>
#include <QString>

// The cleaned document as a file (UTF-8 XML with its declaration), for an "img" of the page and for
// anyone opening the file itself. Empty when the bytes are no SVG document.
QByteArray SafeSvgFile(const QByteArray& ABytes);

// The cleaned document as markup inside the page's HTML, filling its box (width and height 100%), so
// that the player can draw its outlines. Every id gets APrefix (and every reference follows it), so that
// two copies on one page, and the page's own ids, stay apart; the document's style rules apply only
// inside the copy, whose root gets the id AScope; drawn outlines get the class "mvlsvgpath" the player's
// drawing steps look for. AViewBox, when not empty, stands in for a missing viewBox. Empty when the bytes
// are no SVG document.
QString SafeSvgInline(const QByteArray& ABytes, const QString& APrefix, const QString& AScope,
                      const QString& AViewBox);
