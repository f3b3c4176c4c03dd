/*
 * Answers questions about document order and cuts, moves and joins nodes of the HTML tree. Order
 * is found by climbing parent links, and the text searches walk node by node with NextElement and
 * PrevElement. The surgery takes a node out of its parent as an owning pointer and inserts it
 * elsewhere, so its address survives the move. Where a node is deleted instead, callers must give
 * up their pointers to it; MergeTexts names each such node through its callback.
 */
#include "platform/html/html_edit_tree.h"

#include <algorithm>
#include <vector>

namespace htedit {

namespace {
std::vector<const TElement*> ChainOf(const TElement* e) {
  std::vector<const TElement*> chain;
  for (; e; e = e->Parent()) chain.push_back(e);
  return chain;
}
}  // namespace

bool IsAncestorOf(const TElement* ancestor, const TElement* node) {
  for (; node; node = node->Parent())
    if (node == ancestor) return true;
  return false;
}

int CompareOrder(const TElement* a, const TElement* b) {
  if (a == b) return 0;
  // Each chain runs from the node up to its root, so the shared part sits at the back. A null node
  // has an empty chain and therefore sorts before a real one.
  const auto ca = ChainOf(a), cb = ChainOf(b);
  // Walk down from the root while the chains agree.
  size_t ia = ca.size(), ib = cb.size();
  while (ia > 0 && ib > 0 && ca[ia - 1] == cb[ib - 1]) {
    --ia;
    --ib;
  }
  if (ia == 0) return -1;  // a is an ancestor of b
  if (ib == 0) return 1;
  return ca[ia - 1]->IndexInParent() < cb[ib - 1]->IndexInParent() ? -1 : 1;
}

TElement* NextAfterSubtree(const TElement* e) {
  for (; e; e = e->Parent())
    if (TElement* s = e->NextSibling()) return s;
  return nullptr;
}

TElement* PrevElement(const TElement* e) {
  if (!e) return nullptr;
  if (TElement* s = e->PrevSibling()) return s->Last();
  TElement* p = e->Parent();
  return p && p->Kind() != THtNodeKind::Document ? p : nullptr;
}

TTextElement* NextText(const TElement* e, const TElement* within) {
  if (!e) return nullptr;
  for (TElement* n = e->NextElement(); n; n = n->NextElement()) {
    // A subtree is one unbroken run in document order, so the first node outside it ends the
    // search.
    if (within && !IsAncestorOf(within, n)) return nullptr;
    if (n->IsText()) return static_cast<TTextElement*>(n);
  }
  return nullptr;
}

TTextElement* PrevText(const TElement* e, const TElement* within) {
  if (!e) return nullptr;
  for (TElement* n = PrevElement(e); n; n = PrevElement(n)) {
    if (within && !IsAncestorOf(within, n)) return nullptr;
    if (n->IsText()) return static_cast<TTextElement*>(n);
  }
  return nullptr;
}

TTextElement* FirstTextIn(const TElement* e) {
  if (e->IsText()) return static_cast<TTextElement*>(const_cast<TElement*>(e));
  return NextText(e, e);
}

TTextElement* LastTextIn(const TElement* e) {
  TElement* last = const_cast<TElement*>(e)->Last();
  if (last->IsText()) return static_cast<TTextElement*>(last);
  return last == e ? nullptr : PrevText(last, e);
}

std::unique_ptr<TElement> ShallowClone(const TElement* e) {
  if (e->IsText()) return std::make_unique<TTextElement>(static_cast<const TTextElement*>(e)->Text());
  auto c = THtDocument::CreateElement(e->Tag());
  for (const auto& [name, value] : e->Attributes()) c->SetAttribute(name, value);
  c->SetSelfClose(e->SelfClose());
  c->SetFlag(TElementFlag::efLineBreak, e->HasFlag(TElementFlag::efLineBreak));
  return c;
}

TTextElement* SplitText(TTextElement* t, int offset) {
  const QString text = t->Text();
  offset = std::clamp(offset, 0, int(text.size()));
  auto right = std::make_unique<TTextElement>(text.mid(offset));
  // With "hello" and offset 2, t keeps "he" and the new node gets "llo". At the end nothing is cut
  // off and t is not rewritten.
  if (offset < text.size()) t->SetText(text.left(offset));
  return static_cast<TTextElement*>(t->Parent()->InsertChild(t->IndexInParent() + 1, std::move(right)));
}

// Works upwards from node with one copy per level. If top holds a, b and c, and b holds x and y,
// splitting before y first makes a copy of b with y, then a copy of top with that copy and c; the
// old top keeps a and b with x. The node must lie below top, and top needs a parent to take the
// copy.
TElement* SplitBefore(TElement* top, TElement* node) {
  std::unique_ptr<TElement> carry;
  TElement* child = node;
  bool includeChild = true;
  for (TElement* parent = node->Parent();; parent = parent->Parent()) {
    auto clone = ShallowClone(parent);
    if (carry) clone->AddChild(std::move(carry));
    for (TElement* n = includeChild ? child : child->NextSibling(); n;) {
      TElement* next = n->NextSibling();
      clone->AddChild(parent->RemoveChild(n));
      n = next;
    }
    carry = std::move(clone);
    if (parent == top) break;
    child = parent;
    includeChild = false;
  }
  return top->Parent()->InsertChild(top->IndexInParent() + 1, std::move(carry));
}

void Unwrap(TElement* e) {
  TElement* parent = e->Parent();
  // The children go in front of e one by one, so the index grows with them and their order holds.
  int at = e->IndexInParent();
  while (e->ChildCount() > 0) parent->InsertChild(at++, e->RemoveChild(e->FirstChild()));
  parent->DeleteChild(e);
}

TElement* Retag(TElement* e, const QString& tag) {
  if (e->SetTag(tag)) return e;
  auto n = THtDocument::CreateElement(tag);
  for (const auto& [name, value] : e->Attributes()) n->SetAttribute(name, value);
  while (e->ChildCount() > 0) n->AddChild(e->RemoveChild(e->FirstChild()));
  TElement* parent = e->Parent();
  const int at = e->IndexInParent();
  // Parent and index are read before this because e is gone afterwards; callers must go on with
  // the returned element.
  parent->DeleteChild(e);
  return parent->InsertChild(at, std::move(n));
}

TElement* MoveTo(TElement* node, TElement* parent, int index) {
  // The index counts the children before the move. With a, b, c and a moved to 2, taking a out
  // shifts the rest left, so it goes in at 1 and still lands in front of c.
  if (node->Parent() == parent && node->IndexInParent() < index) --index;
  auto owned = node->Parent()->RemoveChild(node);
  return parent->InsertChild(index, std::move(owned));
}

TElement* Wrap(TElement* node, const QString& tag) {
  TElement* parent = node->Parent();
  const int at = node->IndexInParent();
  TElement* w = parent->InsertChild(at, THtDocument::CreateElement(tag));
  w->AddChild(parent->RemoveChild(node));
  return w;
}

void MergeTexts(TElement* e, const std::function<void(TElement*, TTextElement*, int)>& fix) {
  for (int i = 0; i < e->ChildCount(); ++i) {
    TElement* c = e->Child(i);
    if (!c->IsText()) {
      MergeTexts(c, fix);
      continue;
    }
    auto* t = static_cast<TTextElement*>(c);
    while (TElement* next = t->NextSibling()) {
      if (!next->IsText()) break;
      auto* n = static_cast<TTextElement*>(next);
      const int offset = int(t->Text().size());
      // Unchanged neighbours keep their source spelling.
      const bool bothSource = !t->SourceText().isEmpty() && !n->SourceText().isEmpty();
      const QString source = bothSource ? t->SourceText() + n->SourceText() : QString();
      t->SetText(t->Text() + n->Text());
      if (bothSource) t->SetSourceText(source);
      // Told before the node is deleted. Joining "ab" and "cd" reports offset 2.
      if (fix) fix(n, t, offset);
      e->DeleteChild(n);
    }
  }
}

namespace {
bool ShowsByItself(const TElement* e) {
  const QString& t = e->Tag();
  return e->HasFlag(TElementFlag::efLineBreak) || t == QLatin1String("img") || t == QLatin1String("hr") ||
         t == QLatin1String("table");
}
}  // namespace

bool InRawText(const TElement* e) {
  static const char* const tags[] = {"script", "style", "title", "textarea", "xmp", "iframe", "noembed",
                                     "noframes", "noscript", "plaintext", "head", "template"};
  // Starts at the parent: a script element itself does not count, only what is inside it.
  for (const TElement* p = e ? e->Parent() : nullptr; p; p = p->Parent())
    for (const char* t : tags)
      if (p->Tag() == QLatin1String(t)) return true;
  return false;
}

bool IsBlank(const TElement* e) {
  if (e->IsText()) {
    for (QChar c : static_cast<const TTextElement*>(e)->Text())
      if (!c.isSpace() || c == QChar(0xA0)) return false;
    return true;
  }
  if (e->IsComment()) return true;
  if (ShowsByItself(e)) return false;
  for (int i = 0; i < e->ChildCount(); ++i)
    if (!IsBlank(e->Child(i))) return false;
  return true;
}

bool IsEmptyParagraphText(const TElement* e) {
  // Ordinary white space does not count; the non-breaking space (which QString::trimmed drops) does.
  QString all;
  for (const TElement* n = e->IsText() ? e : FirstTextIn(e); n; n = NextText(n, e)) {
    for (QChar c : static_cast<const TTextElement*>(n)->Text())
      if (c == QChar(0xA0) || !c.isSpace()) all += c;
    if (all.size() > 1) return false;
    if (n == e) break;
  }
  if (!e->IsText())
    for (const TElement* n = e->NextElement(); n && IsAncestorOf(e, n); n = n->NextElement())
      if (ShowsByItself(n)) return false;
  return all == QString(QChar(0xA0));
}

std::unordered_map<const TTableCell*, TCellPlace> CellPlaces(const TTableElement::TGrid& grid) {
  std::unordered_map<const TTableCell*, TCellPlace> places;
  for (int r = 0; r < grid.Rows; ++r)
    for (int c = 0; c < grid.Cols; ++c) {
      const TTableCell* cell = grid.CoverAt(r, c);
      if (!cell) continue;
      // The scan runs row by row, so the first hit is the cell's top left corner. A cell covering
      // rows 0 to 1 and columns 0 to 1 starts as 1 by 1 and grows to 2 by 2 on the later hits.
      auto [it, added] = places.try_emplace(cell, TCellPlace{r, c, 1, 1});
      TCellPlace& p = it->second;
      if (added) continue;
      p.RowSpan = std::max(p.RowSpan, r - p.Row + 1);
      p.ColSpan = std::max(p.ColSpan, c - p.Col + 1);
    }
  return places;
}

}  // namespace htedit
