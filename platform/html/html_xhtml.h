#pragma once

// Writes our document tree as XHTML for an XML document that embeds it (an SVG foreignObject): well-formed
// whatever the HTML was. Text is escaped with the five XML entities only (every other character, the
// non-breaking space included, is written as itself), void elements are closed ("<br/>"), attribute
// values are quoted, and what XML cannot hold is left out: names that are no XML names (with their
// element's tags; the children stay), repeated attributes, comments, and characters XML forbids.

#include <QString>

class TElement;

namespace THtXhtmlWriter {
// The children of the element.
QString InnerXHTML(const TElement* e);
}  // namespace THtXhtmlWriter
