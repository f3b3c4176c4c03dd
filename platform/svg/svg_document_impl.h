#pragma once

// What the document's units share: the pugixml tree and the renderer's handle. Private to platform/svg.

#include "platform/svg/svg_document.h"

#include <pugixml.hpp>

#include <cstdint>

typedef struct _RsvgHandle RsvgHandle;

struct TSVGDocument::TImpl {
  pugi::xml_document Doc;
  int ElementCount = 0;

  // The last child reached by index, so that a loop over the children stays linear.
  mutable pugi::xml_node_struct* CacheParent = nullptr;
  mutable pugi::xml_node_struct* CacheChild = nullptr;
  mutable int CacheIndex = -1;
  mutable uint64_t CacheRevision = 0;

  // The renderer's parse of the tree as it was at HandleRevision.
  RsvgHandle* Handle = nullptr;
  uint64_t HandleRevision = 0;

  ~TImpl() { DropHandle(); }
  void DropHandle();
  // The renderer's handle for the tree at this revision; raises ESVGError when the renderer refuses it.
  RsvgHandle* EnsureHandle(uint64_t revision);
  // The tree as the renderer reads it: namespace prefixes that the text uses but never declares get a
  // declaration on the root (the generated curved-text document writes xlink:href bare).
  QByteArray RenderXml();
};

namespace SVGTree {
inline bool IsElement(const pugi::xml_node& n) { return n.type() == pugi::node_element; }
// The tag without its prefix.
const char* LocalName(const char* name);

// The tree as UTF-8 XML without declaration. A carriage return in text (only a character reference
// can put one there) is written as a reference too, so that reading it back keeps it.
std::string Serialize(const pugi::xml_document& doc);

// Calls f for root and every element below it, in document order, without recursion.
template <typename F>
void ForEachElement(pugi::xml_node root, F&& f) {
  pugi::xml_node n = root;
  while (n) {
    if (IsElement(n)) f(n);
    if (pugi::xml_node c = n.first_child()) {
      n = c;
      continue;
    }
    while (n && n != root && !n.next_sibling()) n = n.parent();
    if (!n || n == root) break;
    n = n.next_sibling();
  }
}
}  // namespace SVGTree
