/*
 * Keeps an HTML document as a tree of owned nodes, edits it in place and derives computed styles,
 * table grids and layout from it on demand. Changes to children, attributes, own style or text end
 * in Changed, which only clears two validity marks in the owning document. The next read of a
 * style resolves the whole tree, and the next read of a layout result does that first and then
 * builds the layout. Table positions are not stored: rows, columns and cells are worked out from
 * the children and their span attributes at each question. Parsing, writing, style resolution and
 * line geometry are left to other classes.
 */
#include "platform/html/html_document.h"

#include "platform/html/html_layout.h"
#include "platform/html/html_parser.h"
#include "platform/html/html_writer.h"

#include <algorithm>

THtNode::~THtNode() = default;

// --- TElement

TElement::TElement(QString tag, THtNodeKind kind) : FTag(std::move(tag)), FKind(kind) {
  // The comparison is exact, so tags are expected in lower case here. The flag follows from the
  // tag once, at construction, and SetTag refuses br in both directions so that the two cannot
  // drift apart.
  if (FTag == QLatin1String("br")) SetFlag(TElementFlag::efLineBreak, true);
}

TElement::~TElement() = default;

void TElement::SetFlag(TElementFlag f, bool on) {
  // Other flags stay as they are: with both flags set (3), clearing efLineBreak gives 3 & ~1 = 2,
  // which leaves efImplied.
  FFlags = Byte(on ? (FFlags | Byte(f)) : (FFlags & ~Byte(f)));
}

void TElement::Changed() {
  // A detached subtree has no document and nothing to mark. Within a document this is cheap enough
  // to call after each edit, since the recomputation waits for the next read.
  if (FDoc) FDoc->Invalidate();
}

bool TElement::SetTag(const QString& tag) {
  const QString t = tag.toLower();
  // These are the tags CreateElement maps to classes of their own, plus br with its flag and the
  // names of nodes that are not elements. An object cannot change its class, so a td renamed to p
  // would still pass the casts that look for cells.
  auto special = [](const QString& x) {
    return x == QLatin1String("table") || x == QLatin1String("tr") || x == QLatin1String("td") ||
           x == QLatin1String("th") || x == QLatin1String("br") || x.isEmpty() || x.startsWith(QLatin1Char('#'));
  };
  if (FKind != THtNodeKind::Element || special(FTag) || special(t)) return false;
  FTag = t;
  Changed();
  return true;
}

TElement* TElement::NextSibling() const {
  // Relies on FIndex matching the position in the parent's list, which Renumber restores after
  // each insertion or removal. The last of three children has index 2, and 2 + 1 >= 3 ends the
  // row.
  if (!FParent || FIndex + 1 >= FParent->ChildCount()) return nullptr;
  return FParent->Child(FIndex + 1);
}

TElement* TElement::PrevSibling() const {
  if (!FParent || FIndex <= 0) return nullptr;
  return FParent->Child(FIndex - 1);
}

TElement* TElement::NextElement() const {
  if (!FChildren.empty()) return FChildren.front().get();
  // The climb starts at this node, so its own sibling is tried before those of its ancestors. It
  // is not bounded by the subtree where a walk began: after the last node of a paragraph comes
  // whatever follows the paragraph. A caller that wants one subtree must stop by itself, as
  // InnerText does.
  for (const TElement* e = this; e; e = e->FParent)
    if (TElement* s = e->NextSibling()) return s;
  return nullptr;
}

namespace {
bool IsHidden(const TElement* e) {
  // Display is not inherited, so a text inside a hidden element can only be recognised by asking
  // all its ancestors. Text nodes are passed over because Style would answer with their parent's
  // style anyway.
  for (; e; e = e->Parent())
    if (e->Kind() == THtNodeKind::Element && e->Style().Display() == TDisplayStyle::dsNone) return true;
  return false;
}
}  // namespace

TElement* TElement::NextVisibleElement() const {
  for (TElement* e = NextElement(); e; e = e->NextElement())
    if ((e->IsText() || e->HasFlag(TElementFlag::efLineBreak)) && !IsHidden(e)) return e;
  return nullptr;
}

TElement* TElement::Last() {
  TElement* e = this;
  while (e->ChildCount() > 0) e = e->LastChild();
  return e;
}

namespace {
// The first node below Root in document order (Root itself too when IncludeRoot) that Pred accepts.
template <typename TPred>
TElement* FirstInTree(const TElement* root, bool includeRoot, TPred pred) {
  // The const_cast lets const and non-const searches share one walk; the tree is not changed here.
  // From a leaf the walk climbs to the first node with a next sibling but never past root. For p
  // holding b and i, with a text in b, the order is b, the text, i, and then the climb reaches p
  // and ends.
  TElement* e = includeRoot ? const_cast<TElement*>(root) : root->FirstChild();
  while (e) {
    if (pred(e)) return e;
    if (e->ChildCount() > 0) {
      e = e->FirstChild();
      continue;
    }
    while (e && e != root && !e->NextSibling()) e = e->Parent();
    if (!e || e == root) return nullptr;
    e = e->NextSibling();
  }
  return nullptr;
}
}  // namespace

TElement* TElement::NodebyName(const QString& name) const {
  return FirstInTree(this, false, [&](const TElement* e) { return e->Tag().compare(name, Qt::CaseInsensitive) == 0; });
}

TElement* TElement::FindNode(const QString& name) {
  return FirstInTree(this, true, [&](const TElement* e) { return e->Tag().compare(name, Qt::CaseInsensitive) == 0; });
}

TElement* TElement::FindNode(const std::function<bool(TElement*)>& pred) { return FirstInTree(this, true, pred); }

TElement* TElement::UpTo(const QStringList& tags) {
  // The nearest node wins, not the first tag in the list: from a text in a cell, the tags "table",
  // "td" give the td.
  for (TElement* e = this; e; e = e->FParent)
    for (const QString& t : tags)
      if (e->FTag.compare(t, Qt::CaseInsensitive) == 0) return e;
  return nullptr;
}

QString TElement::Path() const {
  QStringList parts;
  // The document root is left out because its empty tag would put a "/" in front. For a detached
  // subtree the path starts at its topmost node.
  for (const TElement* e = this; e && e->FKind != THtNodeKind::Document; e = e->FParent) parts.prepend(e->FTag);
  return parts.join(QLatin1Char('/'));
}

int TElement::TagIndex() const {
  int n = 0;
  for (const TElement* s = PrevSibling(); s; s = s->PrevSibling())
    if (s->FTag == FTag) ++n;
  return n;
}

TElement* TElement::NearestBlockParent() const {
  for (TElement* e = FParent; e && e->FKind == THtNodeKind::Element; e = e->FParent)
    if (e->Style().IsBlockLike()) return e;
  return nullptr;
}

void TElement::SetDocRecursive(THtDocument* doc) {
  // Each node holds the document pointer itself, so Changed and Style need no climb to the root.
  // The whole subtree must therefore be switched together.
  FDoc = doc;
  for (auto& c : FChildren) c->SetDocRecursive(doc);
}

void TElement::Renumber(size_t from) {
  for (size_t i = from; i < FChildren.size(); ++i) FChildren[i]->FIndex = int(i);
}

TElement* TElement::AddChild(std::unique_ptr<TElement> child) { return InsertChild(ChildCount(), std::move(child)); }

TElement* TElement::InsertChild(int index, std::unique_ptr<TElement> child) {
  // Out-of-range positions are moved to the nearest end: among three children, 9 appends and -4
  // puts the child first. The child itself must not be null.
  index = std::clamp(index, 0, ChildCount());
  TElement* c = child.get();
  c->FParent = this;
  // A subtree shares one document pointer, so comparing its top node is enough. Building a
  // detached tree from detached parts skips the walk.
  if (c->FDoc != FDoc) c->SetDocRecursive(FDoc);
  FChildren.insert(FChildren.begin() + index, std::move(child));
  Renumber(size_t(index));
  Changed();
  return c;
}

std::unique_ptr<TElement> TElement::RemoveChild(TElement* child) {
  if (!child || child->FParent != this) return nullptr;
  const size_t i = size_t(child->FIndex);
  // Ownership is taken out first, so that the erase below drops an empty slot and not the node.
  std::unique_ptr<TElement> owned = std::move(FChildren[i]);
  FChildren.erase(FChildren.begin() + std::ptrdiff_t(i));
  Renumber(i);
  owned->FParent = nullptr;
  owned->FIndex = -1;
  // Later edits of the removed subtree must not mark the old document out of date, nor may its
  // nodes reach a document that could be gone by then.
  owned->SetDocRecursive(nullptr);
  Changed();
  return owned;
}

// The returned owner is dropped at once, which destroys the child with everything below it. A node
// that is not a direct child of this one is left alone.
void TElement::DeleteChild(TElement* child) { RemoveChild(child); }

void TElement::ClearChildren() {
  FChildren.clear();
  Changed();
}

bool TElement::HasAttribute(const QString& name) const {
  for (const auto& a : FAttributes)
    if (a.first.compare(name, Qt::CaseInsensitive) == 0) return true;
  return false;
}

QString TElement::GetAttribute(const QString& name) const {
  // The first match counts. A missing attribute and one with an empty value both read as empty;
  // HasAttribute tells them apart.
  for (const auto& a : FAttributes)
    if (a.first.compare(name, Qt::CaseInsensitive) == 0) return a.second;
  return {};
}

void TElement::SetAttribute(const QString& name, const QString& value) {
  const QString n = name.toLower();
  bool found = false;
  for (auto& a : FAttributes)
    if (a.first == n) {
      // Replacing in place keeps the attribute's position in source order.
      a.second = value;
      found = true;
      break;
    }
  if (!found) FAttributes.emplace_back(n, value);
  // FOwnStyle is the parsed form of the style attribute and is what ValuebyName and AddCSS work
  // on, so both are updated together.
  if (n == QLatin1String("style")) FOwnStyle = TCSSDeclarations::Parse(value);
  Changed();
}

void TElement::RemoveAttribute(const QString& name) {
  const QString n = name.toLower();
  std::erase_if(FAttributes, [&](const auto& a) { return a.first == n; });
  if (n == QLatin1String("style")) FOwnStyle = {};
  Changed();
}

void TElement::SetSelfStyle(const QString& css) {
  if (css.isEmpty()) RemoveAttribute(QStringLiteral("style"));
  else SetAttribute(QStringLiteral("style"), css);
}

QString TElement::ValuebyName(const QString& property) const { return FOwnStyle.ValuebyName(property); }

void TElement::AddCSS(const QString& declarations, bool updateAttr) {
  FOwnStyle.Merge(TCSSDeclarations::Parse(declarations));
  if (updateAttr) {
    // SetSelfStyle parses the written text back into FOwnStyle. The copy puts the merged
    // declarations back afterwards, so that they do not depend on that round trip. Without
    // updateAttr, ValuebyName already sees the new declarations while SelfStyle still returns the
    // old text.
    const TCSSDeclarations keep = FOwnStyle;
    SetSelfStyle(keep.Text());
    FOwnStyle = keep;
  }
  Changed();
}

void TElement::ClearCSS(const QString& property, bool updateAttr) {
  FOwnStyle.Remove(property);
  if (updateAttr) {
    const TCSSDeclarations keep = FOwnStyle;
    SetSelfStyle(keep.Text());
    FOwnStyle = keep;
  }
  Changed();
}

const TBaseElementStyle& TElement::Style() const {
  // Any style read may resolve the whole tree first. The returned reference points into a node, so
  // its contents may change at the next resolution and it ends with the node. Outside a document
  // nothing is resolved, and the node gives what FStyle last held.
  if (FDoc) FDoc->EnsureStyles();
  // Text carries the style of the element it stands in; it keeps no copy of its own.
  if (FKind != THtNodeKind::Element && FParent && FParent->FKind == THtNodeKind::Element) return FParent->FStyle;
  return FStyle;
}

QString TElement::InnerHTML() const { return THtWriter::InnerHTML(this); }
QString TElement::OuterHTML() const { return THtWriter::OuterHTML(this); }

void TElement::SetInnerHTML(const QString& html) {
  // The root takes a whole-document parse, which also raises the generation; other nodes take a
  // fragment parsed in the context of their tag.
  if (FKind == THtNodeKind::Document && FDoc) {
    FDoc->SetInnerHTML(html);
    return;
  }
  FChildren.clear();
  for (auto& c : THtParser::ParseFragment(html, FTag)) AddChild(std::move(c));
  // Needed for a fragment that yields no nodes: the old children are gone, but no AddChild has
  // marked the change.
  Changed();
}

QString TElement::InnerText() const {
  QString s;
  // NextElement runs on past this subtree, so each node is checked by climbing its parents. A p
  // holding "a", a br and a b with "c" gives "a", a line break and "c". Comments add nothing; text
  // in hidden parts is included.
  for (const TElement* e = FChildren.empty() ? nullptr : FChildren.front().get(); e; e = e->NextElement()) {
    // stop when the walk leaves this node
    bool inside = false;
    for (const TElement* p = e->FParent; p; p = p->FParent)
      if (p == this) {
        inside = true;
        break;
      }
    if (!inside) break;
    if (e->IsText()) s += static_cast<const TTextElement*>(e)->Text();
    else if (e->HasFlag(TElementFlag::efLineBreak)) s += QLatin1Char('\n');
  }
  return s;
}

// --- TTextElement

TTextElement::TTextElement(QString text) : TElement(QStringLiteral("#text"), THtNodeKind::Text), FText(std::move(text)) {}

void TTextElement::SetText(const QString& text) {
  FText = text;
  FSource.clear();
  Changed();
}

void TTextElement::SetAndPrepareContent(const QString& text) { SetText(text); }

// Brings styles and layout up to date before answering. A node outside a document has no lines.
std::vector<THtLineBlock> TTextElement::LineBlocks() const {
  if (!FDoc) return {};
  return FDoc->Layout().LineBlocks(this);
}

Single TTextElement::LineHeight() const {
  if (!FDoc) return 0;
  return FDoc->Layout().LineHeight(this);
}

// --- tables

namespace {
// A missing or unreadable value counts as 1, and numbers are clamped: "3" gives 3, "0" and "-2"
// give 1, and a colspan of "5000" gives 1000. The first letter of the name picks the upper limit.
int SpanAttr(const TElement* e, const char* name) {
  bool ok = false;
  const int v = e->GetAttribute(QLatin1String(name)).trimmed().toInt(&ok);
  // Browsers cap spans; so do we, so that a hostile document cannot ask for a huge grid.
  return ok ? std::clamp(v, 1, name[0] == 'c' ? 1000 : 65534) : 1;
}
}  // namespace

int TTableCell::ColSpan() const { return SpanAttr(this, "colspan"); }
int TTableCell::RowSpan() const { return SpanAttr(this, "rowspan"); }

void TTableCell::SetColSpan(int v) {
  // A missing attribute already reads as 1, so a span of 1 is expressed by having none.
  if (v <= 1) RemoveAttribute(QStringLiteral("colspan"));
  else SetAttribute(QStringLiteral("colspan"), QString::number(v));
}

void TTableCell::SetRowSpan(int v) {
  if (v <= 1) RemoveAttribute(QStringLiteral("rowspan"));
  else SetAttribute(QStringLiteral("rowspan"), QString::number(v));
}

TTableRow* TTableCell::Row() const { return dynamic_cast<TTableRow*>(FParent); }

TTableElement* TTableCell::Table() const {
  const TTableRow* r = Row();
  return r ? r->Table() : nullptr;
}

int TTableCell::RowIndex() const {
  const TTableRow* r = Row();
  return r ? r->RowIndex() : -1;
}

int TTableCell::ColIndex() const {
  const TTableElement* t = Table();
  if (!t) return -1;
  // The position among the row's children is not enough, since colspans before the cell and
  // rowspans from above shift it. The whole grid is built for each call, so code that visits many
  // cells should take Grid once.
  const auto g = t->Grid();
  for (int r = 0; r < g.Rows; ++r)
    for (int c = 0; c < g.Cols; ++c)
      if (g.At(r, c) == this) return c;
  return -1;
}

TTableElement* TTableRow::Table() const {
  TElement* p = FParent;
  // Looks through one level at most, the row group between row and table. A row anywhere deeper
  // has no table.
  if (p && p->Tag() != QLatin1String("table")) p = p->Parent();
  return dynamic_cast<TTableElement*>(p);
}

std::vector<TTableCell*> TTableRow::Cells() const {
  std::vector<TTableCell*> out;
  for (const auto& c : FChildren)
    if (auto* cell = dynamic_cast<TTableCell*>(c.get())) out.push_back(cell);
  return out;
}

int TTableRow::RowIndex() const {
  const TTableElement* t = Table();
  if (!t) return -1;
  // Counts across row groups: after a thead with one row, the first row of the tbody has index 1.
  const auto rows = t->Rows();
  const auto it = std::find(rows.begin(), rows.end(), this);
  return it == rows.end() ? -1 : int(it - rows.begin());
}

TTableCell* TTableRow::CellAt(int col) const {
  const TTableElement* t = Table();
  const int r = RowIndex();
  return t && r >= 0 ? t->Cell(r, col) : nullptr;
}

std::vector<TTableRow*> TTableElement::Rows() const {
  std::vector<TTableRow*> out;
  // Descends only into row groups and never into cells, which keeps the rows of nested tables out.
  for (const auto& c : FChildren) {
    if (auto* row = dynamic_cast<TTableRow*>(c.get())) {
      out.push_back(row);
    } else if (c->Tag() == QLatin1String("thead") || c->Tag() == QLatin1String("tbody") || c->Tag() == QLatin1String("tfoot")) {
      for (int i = 0; i < c->ChildCount(); ++i)
        if (auto* r = dynamic_cast<TTableRow*>(c->Child(i))) out.push_back(r);
    }
  }
  return out;
}

TTableElement::TGrid TTableElement::Grid() const {
  TGrid g;
  g.RowElems = Rows();
  g.Rows = int(g.RowElems.size());
  // First pass: the width of the grid; rowspans reach at most to the last row.
  struct Placed {
    TTableCell* Cell;
    int R, C, RS, CS;
  };
  std::vector<Placed> placed;
  std::vector<std::vector<bool>> taken(size_t(g.Rows));
  // The rows of taken grow separately; a column past the end of its row is still free.
  auto isTaken = [&](int r, int c) { return c < int(taken[size_t(r)].size()) && taken[size_t(r)][size_t(c)]; };
  for (int r = 0; r < g.Rows; ++r) {
    int c = 0;
    for (TTableCell* cell : g.RowElems[size_t(r)]->Cells()) {
      while (isTaken(r, c)) ++c;
      const int cs = cell->ColSpan();
      // In a table of 3 rows, a rowspan of 5 starting in row 1 becomes min(5, 3 - 1) = 2, which
      // also keeps the loop inside taken.
      const int rs = std::min(cell->RowSpan(), g.Rows - r);
      for (int rr = r; rr < r + rs; ++rr) {
        auto& row = taken[size_t(rr)];
        if (int(row.size()) < c + cs) row.resize(size_t(c + cs), false);
        for (int cc = c; cc < c + cs; ++cc) row[size_t(cc)] = true;
      }
      placed.push_back({cell, r, c, rs, cs});
      c += cs;
    }
  }
  for (const auto& row : taken) g.Cols = std::max(g.Cols, int(row.size()));
  g.Origin.assign(size_t(g.Rows) * size_t(g.Cols), nullptr);
  g.Covered.assign(size_t(g.Rows) * size_t(g.Cols), nullptr);
  for (const Placed& p : placed) {
    // Both arrays are stored row by row: with 3 columns, (1,2) is at 1 * 3 + 2 = 5. Origin names a
    // cell once, at its top-left corner, while Covered names it over its whole rectangle.
    g.Origin[size_t(p.R) * size_t(g.Cols) + size_t(p.C)] = p.Cell;
    for (int rr = p.R; rr < p.R + p.RS; ++rr)
      for (int cc = p.C; cc < p.C + p.CS; ++cc) g.Covered[size_t(rr) * size_t(g.Cols) + size_t(cc)] = p.Cell;
  }
  return g;
}

int TTableElement::RowCount() const { return int(Rows().size()); }
int TTableElement::ColCount() const { return Grid().Cols; }

TTableRow* TTableElement::Row(int r) const {
  const auto rows = Rows();
  return r >= 0 && r < int(rows.size()) ? rows[size_t(r)] : nullptr;
}

TTableCell* TTableElement::Cell(int row, int col) const {
  const auto g = Grid();
  if (row < 0 || col < 0 || row >= g.Rows || col >= g.Cols) return nullptr;
  return g.At(row, col);
}

void TTableElement::SetRowCount(int n) {
  n = std::clamp(n, 0, 10000);
  auto rows = Rows();
  const int old = int(rows.size());
  if (n == old) return;
  if (n < old) {
    // Each row is removed through its own parent, which may be a row group. Rowspans that now
    // reach too far keep their attribute; Grid cuts them at the last row.
    for (int r = old - 1; r >= n; --r) rows[size_t(r)]->Parent()->DeleteChild(rows[size_t(r)]);
    return;
  }
  // A table without rows has no columns either, and its new rows still get one cell each.
  const int cols = std::max(1, ColCount());
  // New rows join the group of the last row, so a table that ends in a tbody grows inside it.
  TElement* parent = rows.empty() ? this : rows.back()->Parent();
  for (int r = old; r < n; ++r) {
    auto row = THtDocument::CreateElement(QStringLiteral("tr"));
    for (int c = 0; c < cols; ++c) row->AddChild(THtDocument::CreateElement(QStringLiteral("td")));
    parent->AddChild(std::move(row));
  }
}

void TTableElement::SetColCount(int n) {
  n = std::clamp(n, 0, 1000);
  const auto g = Grid();
  if (n == g.Cols) return;
  // Columns exist only through cells, so a table without rows stays at 0 columns. The grid is a
  // snapshot taken before any edit; as Origin holds each cell once, a deleted cell is not looked
  // at again.
  for (int r = 0; r < g.Rows; ++r) {
    TTableRow* row = g.RowElems[size_t(r)];
    if (n < g.Cols) {
      for (int c = g.Cols - 1; c >= 0; --c) {
        TTableCell* cell = g.At(r, c);
        if (!cell) continue;
        // Cells that start inside the new width but reach beyond it are shortened: for n = 2, a
        // cell at column 0 with colspan 3 gets 2 - 0 = 2.
        if (c >= n) row->DeleteChild(cell);
        else if (c + cell->ColSpan() > n) cell->SetColSpan(n - c);
      }
    } else {
      // Columns this row already fills (its own cells and spans from rows above).
      int filled = 0;
      // If a row is covered in columns 0 and 1 and n is 4, filled is 2 and two cells are added.
      for (int c = 0; c < g.Cols; ++c)
        if (g.CoverAt(r, c)) filled = c + 1;
      for (int c = filled; c < n; ++c) row->AddChild(THtDocument::CreateElement(QStringLiteral("td")));
    }
  }
}

Single TTableElement::CellSpacingV() const {
  const TBaseElementStyle& s = Style();
  return s.BorderCollapse() ? 0 : s.BorderSpacingV();
}

Single TTableElement::ColumnWidth(int col) const {
  return FDoc ? FDoc->Layout().ColumnWidth(this, col) : 0;
}

Single TTableElement::RowHeight(int row) const {
  return FDoc ? FDoc->Layout().RowHeight(this, row) : 0;
}

// --- THtDocument

namespace {

// The sheet of every document given none. Indexed at once, so that the documents reading it (on any thread)
// never write to it.
const std::shared_ptr<const TCSSStyleSheet>& EmptyStyleSheet() {
  static const std::shared_ptr<const TCSSStyleSheet> sheet = [] {
    auto empty = std::make_shared<TCSSStyleSheet>();
    (void)empty->Candidates(QString());
    return std::shared_ptr<const TCSSStyleSheet>(std::move(empty));
  }();
  return sheet;
}

}  // namespace

THtDocument::THtDocument()
    : FRoot(QString(), THtNodeKind::Document), FStyleSheet(EmptyStyleSheet()) {
  // Nodes inserted below the root take their document pointer from it. The root points back at
  // this object, so a document has to stay where it was made.
  FRoot.FDoc = this;
}

THtDocument::~THtDocument() = default;

// Tags must be in lower case. A cell created as "TD" would be a plain element, which Cells passes
// over.
std::unique_ptr<TElement> THtDocument::CreateElement(const QString& tag) {
  if (tag == QLatin1String("table")) return std::make_unique<TTableElement>(tag);
  if (tag == QLatin1String("tr")) return std::make_unique<TTableRow>(tag);
  if (tag == QLatin1String("td") || tag == QLatin1String("th")) return std::make_unique<TTableCell>(tag);
  return std::make_unique<TElement>(tag);
}

// Tries the usual places first, at the top level and directly under html, and searches the whole
// tree only when both fail. Null when there is no body.
TElement* THtDocument::BodyElement() const {
  for (int i = 0; i < FRoot.ChildCount(); ++i) {
    TElement* top = FRoot.Child(i);
    if (top->Tag() == QLatin1String("body")) return top;
    if (top->Tag() == QLatin1String("html"))
      for (int k = 0; k < top->ChildCount(); ++k)
        if (top->Child(k)->Tag() == QLatin1String("body")) return top->Child(k);
  }
  return FRoot.NodebyName(QStringLiteral("body"));
}

// The search runs to the end of the document, not just to the end of the starting node's subtree.
TTextElement* THtDocument::FirstTextElement(TElement* from) const {
  TElement* e = from ? from : BodyElement();
  for (; e; e = e->NextElement())
    if (e->IsText()) return static_cast<TTextElement*>(e);
  return nullptr;
}

// Accepts base64 data only; for "data:image/png;base64,..." the head is "image/png;base64". The
// media type is not used, because Qt detects the format from the bytes. Every failure gives a null
// image. The pixel count is computed in 64 bits so that large sizes cannot overflow, and 8192 x
// 8192 is exactly at the limit and still accepted.
QImage THtDocument::DecodeDataUri(const QString& src) {
  const QString s = src.trimmed();
  if (!s.startsWith(QLatin1String("data:"), Qt::CaseInsensitive)) return {};
  const qsizetype comma = s.indexOf(QLatin1Char(','));
  if (comma < 0) return {};
  const QString head = s.mid(5, comma - 5);
  if (!head.endsWith(QLatin1String(";base64"), Qt::CaseInsensitive)) return {};
  const QByteArray data = QByteArray::fromBase64(s.mid(comma + 1).toLatin1());
  QImage img;
  if (!img.loadFromData(data)) return {};
  // A picture larger than any panel would hold is not worth the memory.
  if (qint64(img.width()) * img.height() > 64ll * 1024 * 1024) return {};
  return img;
}

void THtDocument::SetInnerHTML(const QString& html) {
  ++FGeneration;
  FRoot.FChildren.clear();
  THtParser::ParseDocument(html, *this);
  FRoot.SetDocRecursive(this);
  Invalidate();
}

QString THtDocument::InnerHTML() const { return THtWriter::DocumentHTML(*this); }

void THtDocument::Clear() {
  ++FGeneration;
  FRoot.FChildren.clear();
  FHasDoctype = false;
  FDoctype.clear();
  Invalidate();
}

void THtDocument::SetStyleSheet(const QString& css) {
  // The text boxes of one drawing all take the same sheet: the last one parsed serves the next.
  static thread_local QString lastText;
  static thread_local std::shared_ptr<const TCSSStyleSheet> lastSheet;
  if (css != FStyleSheetText) {
    FStyleSheetText = css;
    // The null check matters on a thread that has parsed nothing yet: lastText starts out empty
    // and would match an empty css while there is no sheet to share. A new text makes a new sheet,
    // so documents holding the previous one keep it unchanged.
    if (!lastSheet || css != lastText) {
      auto parsed = std::make_shared<TCSSStyleSheet>();
      parsed->Parse(css);
      lastText = css;
      lastSheet = std::move(parsed);
    }
    FStyleSheet = lastSheet;
  }
  Invalidate();
}

void THtDocument::Recalc() { Invalidate(); }

void THtDocument::EnsureStyles() const {
  if (FStylesValid) return;
  FStylesValid = true;  // set first: resolving reads styles of the tree it is computing
  // The document's own style elements come after the panel's sheet.
  TCSSStyleSheet own;
  for (TElement* e = FRoot.FirstChild(); e; e = e->NextElement())
    if (e->Tag() == QLatin1String("style"))
      for (int i = 0; i < e->ChildCount(); ++i)
        if (e->Child(i)->IsText()) own.Parse(static_cast<TTextElement*>(e->Child(i))->Text());
  // The resolver is handed the address of the local sheet, so it must not outlive this call.
  THtStyleResolver resolver(THtStyleResolver::DefaultSheet(), {FStyleSheet.get(), &own});
  const TBaseElementStyle initial;
  resolver.ResolveTree(&FRoot, initial);
}

void THtDocument::SetLayoutWidth(Single w) {
  // Taken up when the layout is next asked for: a width set several times costs one layout.
  FLayoutWidth = w;
}

namespace {

uint64_t gLayouts = 0;

}  // namespace

uint64_t THtDocument::LayoutCount() { return gLayouts; }

THtLayout& THtDocument::Layout() const {
  // Styles come first because the build reads them.
  EnsureStyles();
  if (!FLayout) FLayout = std::make_unique<THtLayout>();
  if (!FLayoutValid) {
    // Set before the build, so that a call back into Layout meanwhile does not start another
    // build, and an Invalidate during it is not overwritten afterwards.
    FLayoutValid = true;
    ++gLayouts;
    FLayout->Build(*this, FLayoutWidth);
  } else {
    // The tree is unchanged, so the existing layout is only told the current width. This is not
    // counted as a new layout.
    FLayout->SetWidth(FLayoutWidth);
  }
  return *FLayout;
}

Single THtDocument::ContentHeight() const { return Layout().ContentHeight(); }
