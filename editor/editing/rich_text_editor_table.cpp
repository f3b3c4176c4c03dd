// The rich-text editor's control in a table: the structure commands, the caret step of Right and Down,
// and the table that survives the deletion of all of its content.
#include "editor/editing/rich_text_editor.h"

#include "platform/html/html_edit_tree.h"
#include "platform/html/html_layout.h"
#include "platform/html/html_parser.h"
#include "platform/virtual_keys.h"

#include <algorithm>

namespace {

TTableElement* TableOf(const TElement* e) {
  for (TElement* p = e ? e->Parent() : nullptr; p; p = p->Parent())
    if (p->Tag() == QLatin1String("table")) return dynamic_cast<TTableElement*>(p);
  return nullptr;
}

TElement* ParagraphOf(const TElement* e) {
  for (TElement* p = e ? e->Parent() : nullptr; p; p = p->Parent()) {
    const QString& tag = p->Tag();
    if (tag == QLatin1String("p") || tag == QLatin1String("li") || tag == QLatin1String("pre")) return p;
    if (tag == QLatin1String("td") || tag == QLatin1String("th")) break;
  }
  return nullptr;
}

// A new cell's content: one empty paragraph in the style of the caret's paragraph. Built as nodes, so
// that no style text is ever read as markup.
void FillNewCell(TElement* cell, const TElement* para) {
  cell->ClearChildren();
  TElement* p = cell->AddChild(THtDocument::CreateElement(QStringLiteral("p")));
  if (para && !para->SelfStyle().isEmpty()) p->SetSelfStyle(para->SelfStyle());
  p->AddChild(std::make_unique<TTextElement>(QString(QChar(0xA0))));
}

std::unique_ptr<TElement> NewCell(const TElement* styleFrom, const TElement* para) {
  auto cell = THtDocument::CreateElement(QStringLiteral("td"));
  if (styleFrom && !styleFrom->SelfStyle().isEmpty()) cell->SetSelfStyle(styleFrom->SelfStyle());
  FillNewCell(cell.get(), para);
  return cell;
}

// Where a cell starting at column Col goes in a row: in front of the first cell that starts further right.
int InsertIndex(const TTableRow* row, const std::unordered_map<const TTableCell*, htedit::TCellPlace>& places, int col) {
  for (int i = 0; i < row->ChildCount(); ++i)
    if (auto* c = dynamic_cast<const TTableCell*>(row->Child(i)); c && places.count(c) && places.at(c).Col > col) return i;
  return row->ChildCount();
}

int TextLen(const TElement* e) { return e && e->IsText() ? int(static_cast<const TTextElement*>(e)->Text().size()) : 0; }

bool StepsTwo(QChar c) { return c.isHighSurrogate() || (c.unicode() >= 0x064B && c.unicode() <= 0x0653); }

}  // namespace

// ---- Structure commands ----

void TVEKHtmlEditor::TableMergeCells() {
  if (TableOf(Current())) MergeSelectedCells();
}

void TVEKHtmlEditor::TableUnmergeCells() {
  TTableCell* cell = TableGetCell(Current());
  if (!cell || (cell->RowSpan() == 1 && cell->ColSpan() == 1)) return;
  TTableElement* table = cell->Table();
  if (!table) return;
  DocChanged(TEditOperation::eopOther);
  const auto grid = table->Grid();
  const auto places = htedit::CellPlaces(grid);
  const auto at = places.find(cell);
  if (at == places.end()) return;
  const htedit::TCellPlace place = at->second;
  const int rowspan = cell->RowSpan();
  const int colspan = cell->ColSpan();
  cell->SetRowSpan(1);
  if (colspan > 1)
    for (int r = place.Row; r < place.Row + rowspan && r < grid.Rows; ++r)
      if (TTableCell* c = table->Cell(r, place.Col); c && c->ColSpan() == colspan) c->SetColSpan(1);
  // The places the merged cell covered get cells again, styled like it, so that every row stays whole.
  for (int r = place.Row; r < place.Row + place.RowSpan; ++r) {
    TTableRow* row = grid.RowElems[size_t(r)];
    for (int c = place.Col + place.ColSpan - 1; c >= place.Col; --c) {
      if (r == place.Row && c == place.Col) continue;
      row->InsertChild(InsertIndex(row, places, c), NewCell(cell, nullptr));
    }
  }
  Changed(true);
}

void TVEKHtmlEditor::TableAddRow() {
  TElement* current = Current();
  TTableElement* table = TableOf(current);
  TTableCell* cell = TableGetCell(current);
  if (!table || !cell || !cell->Row()) return;
  const TElement* para = ParagraphOf(current);
  DocChanged(TEditOperation::eopOther);
  TTableRow* row = cell->Row();
  const int cols = table->ColCount();
  TElement* added = row->Parent()->InsertChild(row->IndexInParent() + 1, THtDocument::CreateElement(QStringLiteral("tr")));
  for (int i = 0; i < cols; ++i) added->AddChild(NewCell(row->CellAt(i), para));
  Changed(true);
}

void TVEKHtmlEditor::TableAddCol() {
  TElement* current = Current();
  TTableElement* table = TableOf(current);
  TTableCell* cell = TableGetCell(current);
  if (!table || !cell) return;
  const TElement* para = ParagraphOf(current);
  DocChanged(TEditOperation::eopOther);
  const auto grid = table->Grid();
  const auto places = htedit::CellPlaces(grid);
  const auto at = places.find(cell);
  if (at == places.end()) return;
  // The new column goes right of the caret's cell (of the last column it spans).
  const int col = at->second.Col + at->second.ColSpan - 1;
  std::vector<const TTableCell*> grown;
  for (int r = 0; r < grid.Rows; ++r) {
    TTableCell* cover = grid.CoverAt(r, col);
    TTableRow* row = grid.RowElems[size_t(r)];
    if (cover) {
      const htedit::TCellPlace& p = places.at(cover);
      // A cell that reaches over the new column's place grows into it.
      if (p.Col + p.ColSpan - 1 > col) {
        if (std::find(grown.begin(), grown.end(), cover) == grown.end()) {
          cover->SetColSpan(cover->ColSpan() + 1);
          grown.push_back(cover);
        }
        continue;
      }
    }
    auto fresh = NewCell(cover, para);
    fresh->SetAttribute(QStringLiteral("width"), QStringLiteral("100"));
    row->InsertChild(InsertIndex(row, places, col), std::move(fresh));
  }
  Changed(true);
}

void TVEKHtmlEditor::TableDeleteRow() {
  TTableElement* table = TableOf(Current());
  if (!table) return;
  bool allRows = HasSelection();
  for (const TTableRow* row : table->Rows())
    if (!InSelection(row) && !PartiallyInSelection(row)) allRows = false;
  // A table keeps at least one row: then only the selected text goes.
  if (table->RowCount() < 2 || allRows) DeleteSelection(true, false, true);
  else DeleteRows();
}

void TVEKHtmlEditor::TableDeleteCol() {
  TTableElement* table = TableOf(Current());
  if (!table) return;
  if (table->ColCount() < 2) DeleteSelection(true, false, true);
  else DeleteColumns();
}

void TVEKHtmlEditor::RewriteSelectedCells(const std::function<QString(const TTableCell*)>& Rewrite) {
  const std::vector<TTableCell*> cells = SelectedCells();
  if (cells.empty() || ReadOnly()) return;
  DocChanged(TEditOperation::eopStyle);
  // The cells are found again by their table and grid place once the tree is read anew.
  struct TPlace {
    int Table = 0, Row = 0, Col = 0;
  };
  std::vector<TPlace> places;
  std::vector<TTableElement*> tables;
  for (TElement* n = Doc().Root(); n; n = n->NextElement())
    if (auto* t = dynamic_cast<TTableElement*>(n)) tables.push_back(t);
  for (TTableCell* c : cells) {
    const auto at = std::find(tables.begin(), tables.end(), c->Table());
    places.push_back(TPlace{int(at - tables.begin()), c->RowIndex(), c->ColIndex()});
  }
  // Every cell is rewritten from the tree as it is, before any of them changes.
  std::vector<QString> rewritten;
  for (const TTableCell* c : cells) rewritten.push_back(Rewrite(c));
  for (size_t i = 0; i < cells.size(); ++i) {
    TTableCell* c = cells[i];
    const QString& html = rewritten[i];
    if (html.trimmed().isEmpty() || !c->Parent()) continue;
    std::vector<std::unique_ptr<TElement>> nodes = THtParser::ParseFragment(html, c->Parent()->Tag());
    TElement* parent = c->Parent();
    int at = c->IndexInParent();
    for (auto& n : nodes) parent->InsertChild(at++, std::move(n));
    parent->DeleteChild(c);
  }
  // Read anew at once: nothing may name the nodes that went, and the control drops what it held.
  Doc().SetInnerHTML(Doc().InnerHTML());
  tables.clear();
  for (TElement* n = Doc().Root(); n; n = n->NextElement())
    if (auto* t = dynamic_cast<TTableElement*>(n)) tables.push_back(t);
  std::vector<TTableCell*> again;
  for (const TPlace& p : places)
    if (p.Table < int(tables.size()))
      if (TTableCell* c = tables[size_t(p.Table)]->Cell(p.Row, p.Col)) again.push_back(c);
  Changed(true);
  if (!again.empty()) {
    std::sort(again.begin(), again.end(), [](const TElement* a, const TElement* b) { return htedit::CompareOrder(a, b) < 0; });
    SelectTableCells(again);
  }
}

// ---- The table kept ----

void TVEKHtmlEditor::ElementRemoving(TElement* e) {
  QString kept;
  if (EditsTable() && e && e->Tag() == QLatin1String("table")) kept = e->OuterHTML();
  THtmlEditor::ElementRemoving(e);
  if (kept.isEmpty()) return;
  if (fOwner) fOwner->HookContentBounds();
  // The editing that removes the table sees the tree replaced and stops.
  Doc().SetInnerHTML(kept);
  for (TElement* n = Doc().Root(); n; n = n->NextElement())
    if (auto* cell = dynamic_cast<TTableCell*>(n)) FillNewCell(cell, nullptr);
  Doc().Recalc();
}

// ---- The caret in tables ----

bool TVEKHtmlEditor::IsEmptyParagraph(const TElement* E) const {
  if (!E) return false;
  const TElement* block = nullptr;
  for (const TElement* p = E->IsText() ? E->Parent() : E; p && !block; p = p->Parent()) {
    if (p->Kind() != THtNodeKind::Element) continue;
    switch (p->Style().Display()) {
      case TDisplayStyle::dsBlock:
      case TDisplayStyle::dsTable:
      case TDisplayStyle::dsTableRow:
      case TDisplayStyle::dsTableRowGroup:
      case TDisplayStyle::dsListItem:
      case TDisplayStyle::dsFlex: block = p; break;
      default: break;
    }
  }
  if (!block) return false;
  const TTextElement* first = htedit::FirstTextIn(block);
  if (!first || Doc().Layout().FlowOf(first) < 0) return false;
  return htedit::IsEmptyParagraphText(block);
}

bool TVEKHtmlEditor::TableCaretStep(Word Key, bool Extend) {
  if (!Current()) return true;
  return Key == vk::Down ? TableStepDown() : TableStepRight(Extend);
}

namespace {

// A piece of text on one visual line: where it starts and which line it is.
struct TRun {
  TTextElement* Element = nullptr;
  int Pos = 1;
  int Flow = -1, Line = -1;
  bool SameLine(const THtLayout::TCaretPlace& p) const { return Flow == p.Flow && Line == p.Line; }
};

bool Shows(const THtLayout& layout, const TTextElement* t) {
  return t && !t->Text().isEmpty() && layout.FlowOf(t) >= 0 && !htedit::InRawText(t);
}

// The first run after the caret's line ends in T (the rest of T on a later line, else the next text that
// shows); with OffLine, the first one that is not on the caret's line.
TRun NextRun(const THtLayout& layout, TTextElement* t, const THtLayout::TCaretPlace& at, int runEnd, bool offLine) {
  TRun run;
  THtLayout::TCaretPlace p;
  if (runEnd < TextLen(t) && layout.CaretAt(t, runEnd, false, p) && !(p.Flow == at.Flow && p.Line == at.Line))
    return TRun{t, runEnd + 1, p.Flow, p.Line};
  for (TTextElement* n = htedit::NextText(t); n; n = htedit::NextText(n)) {
    if (!Shows(layout, n) || !layout.CaretAt(n, 0, false, p)) continue;
    if (offLine && p.Flow == at.Flow && p.Line == at.Line) continue;
    return TRun{n, 1, p.Flow, p.Line};
  }
  return run;
}

}  // namespace

bool TVEKHtmlEditor::TableStepRight(bool Extend) {
  const THtPosition c = Caret();
  auto* t = static_cast<TTextElement*>(c.Element);
  const THtLayout& layout = Doc().Layout();
  THtLayout::TCaretPlace place;
  if (!layout.CaretAt(t, c.Pos - 1, false, place)) {
    MoveCaret(TCaretMove::DocStart, Extend);
    return false;
  }
  const QString& s = t->Text();
  const int len = int(s.size());
  // The last character of the caret's run: where its line ends inside this text.
  int runEnd = len;
  int offset = 0;
  bool lineEnd = false;
  if (layout.LineEdge(place, true, offset, lineEnd) == t) runEnd = std::clamp(offset, 0, len);
  const bool empty = IsEmptyParagraph(t);
  const TRun next = NextRun(layout, t, place, runEnd, false);
  if (c.Pos < runEnd && !empty) {
    SetCaret(t, c.Pos + (StepsTwo(s[c.Pos - 1]) ? 2 : 1), false, Extend);
    return true;
  }
  if (next.Element == t) {
    SetCaret(t, next.Pos, false, Extend);
    return true;
  }
  if (c.Pos <= len && !empty) {
    SetCaret(t, c.Pos + 1, false, Extend);
    return true;
  }
  if (next.Element) {
    SetCaret(next.Element, next.Pos + (next.SameLine(place) ? 1 : 0), false, Extend);
    return true;
  }
  // Nothing follows: at the end of a cell's text the caret stays.
  return TableGetCell(t) && c.Pos > len;
}

bool TVEKHtmlEditor::TableStepDown() {
  const THtPosition c = Caret();
  auto* t = static_cast<TTextElement*>(c.Element);
  const THtLayout& layout = Doc().Layout();
  THtLayout::TCaretPlace place;
  if (!layout.CaretAt(t, c.Pos - 1, c.LineEnd, place)) return false;
  TTableCell* cell = TableGetCell(t);
  int runEnd = TextLen(t);
  int offset = 0;
  bool lineEnd = false;
  if (layout.LineEdge(place, true, offset, lineEnd) == t) runEnd = std::clamp(offset, 0, TextLen(t));
  const TRun next = NextRun(layout, t, place, runEnd, true);
  if (!next.Element) return true;
  if (!cell) return false;
  const TTableCell* nextCell = TableGetCell(next.Element);
  if (!nextCell || nextCell->ColIndex() == cell->ColIndex()) return false;
  const TTableElement* table = cell->Table();
  if (!table || cell->RowIndex() + cell->RowSpan() - 1 < table->RowCount() - 1) return false;
  // In the last row, beside a taller cell: down only when some text follows the table.
  for (TTextElement* n = htedit::NextText(const_cast<TTableElement*>(table)->Last()); n; n = htedit::NextText(n))
    if (Shows(layout, n)) return false;
  return true;
}
