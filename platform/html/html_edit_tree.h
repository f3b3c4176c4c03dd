#pragma once

// Tree surgery for the HTML editor: document order, splitting texts and elements at a point, moving and
// unwrapping nodes. None of these reads computed styles, so they can run on a tree in mid-change.

#include "platform/html/html_document.h"

#include <QString>

#include <functional>
#include <memory>
#include <unordered_map>

namespace htedit {

// A node is its own ancestor here.
bool IsAncestorOf(const TElement* ancestor, const TElement* node);
// -1, 0 or 1 as A comes before, is, or comes after B in document order (an ancestor comes first).
int CompareOrder(const TElement* a, const TElement* b);
// The next node after E's whole subtree (its next sibling, else an ancestor's).
TElement* NextAfterSubtree(const TElement* e);
// The node before E in document order (the deepest last node of its previous sibling, else its parent).
TElement* PrevElement(const TElement* e);
// The nearest text node after (before) E in document order, not leaving Within when it is given.
TTextElement* NextText(const TElement* e, const TElement* within = nullptr);
TTextElement* PrevText(const TElement* e, const TElement* within = nullptr);
TTextElement* FirstTextIn(const TElement* e);
TTextElement* LastTextIn(const TElement* e);

// A childless copy: tag, attributes (own style too) and how a void tag was closed.
std::unique_ptr<TElement> ShallowClone(const TElement* e);
// Cuts a text at an offset of its characters: the characters from there move into a new text node right
// after it, which is returned (empty when the offset is at the end).
TTextElement* SplitText(TTextElement* t, int offset);
// Splits Top in two in front of Node (a node below Top): Node and everything after it inside Top move into
// a copy of Top (with copies of the elements between) inserted right after Top. Returns the copy.
TElement* SplitBefore(TElement* top, TElement* node);
// Moves E's children into its parent in its place and removes E.
void Unwrap(TElement* e);
// Gives E another tag: in place where its class allows, else E is replaced by a new element with its
// attributes and children. Returns the element that now stands there.
TElement* Retag(TElement* e, const QString& tag);
// Moves Node to be a child of Parent at Index.
TElement* MoveTo(TElement* node, TElement* parent, int index);
// Puts Node into a new element of the tag, in Node's place; returns the wrapper.
TElement* Wrap(TElement* node, const QString& tag);
// Joins neighbouring text nodes below E; Fix is told of every node that is merged away (its text now
// continues the node before it at the given offset).
void MergeTexts(TElement* e, const std::function<void(TElement* gone, TTextElement* into, int offset)>& fix);

// Inside an element whose content HTML reads as raw text (script, style, title, textarea …) or inside the
// head: no place for editing, which would put markup where a parser takes it for text.
bool InRawText(const TElement* e);

// True when the subtree holds no text but blanks, and no element that shows by itself (br, img, hr,
// table).
bool IsBlank(const TElement* e);
// The whole text of a subtree is one non-breaking space (an empty paragraph as the table commands make it).
bool IsEmptyParagraphText(const TElement* e);

// Where each cell of a table grid stands and how far it reaches (spans cut at the grid's edge).
struct TCellPlace {
  int Row = 0, Col = 0, RowSpan = 1, ColSpan = 1;
};
std::unordered_map<const TTableCell*, TCellPlace> CellPlaces(const TTableElement::TGrid& grid);

}  // namespace htedit
