// THtmlEditor: table commands: merging the selected cells, deleting rows and columns, the cells'
// vertical alignment.

#include "platform/html/html_editor.h"

#include "platform/html/html_edit_tree.h"

#include <algorithm>

using namespace htedit;

namespace {

// The search starts at the parent, so a cell passed in as e gives the cell around its table, not
// itself. With nested tables the innermost cell wins; null, or an element outside any cell, gives
// null.
TTableCell* CellOf(const TElement* e) {
  for (TElement* p = e ? e->Parent() : nullptr; p; p = p->Parent())
    if (auto* c = dynamic_cast<TTableCell*>(p)) return c;
  return nullptr;
}

// The rows and columns the cells cover.
struct TSpan {
  // An empty range: the first cell folded in replaces all four values. R1 and C1 are inclusive.
  int R0 = 1 << 30, C0 = 1 << 30, R1 = -1, C1 = -1;
};

TSpan SpanOf(const std::vector<TTableCell*>& cells, const std::unordered_map<const TTableCell*, TCellPlace>& places) {
  TSpan s;
  for (const TTableCell* c : cells) {
    const auto it = places.find(c);
    // A cell without a place in the grid adds nothing to the range.
    if (it == places.end()) continue;
    const TCellPlace& p = it->second;
    s.R0 = std::min(s.R0, p.Row);
    s.C0 = std::min(s.C0, p.Col);
    // The last row is inclusive: a cell in row 2 with a RowSpan of 3 ends in row 4.
    s.R1 = std::max(s.R1, p.Row + p.RowSpan - 1);
    s.C1 = std::max(s.C1, p.Col + p.ColSpan - 1);
  }
  return s;
}

}  // namespace

TTableCell* THtmlEditor::CaretCell() const { return CellOf(Normalized(FCaret).Element); }

std::vector<TTableCell*> THtmlEditor::TargetCells() const {
  // Selected cells take precedence; without cell mode the command works on the caret's cell, and
  // outside a table on nothing.
  if (CellMode()) return SelectedCells();
  if (TTableCell* c = CaretCell()) return {c};
  return {};
}

void THtmlEditor::MergeSelectedCells() {
  const std::vector<TTableCell*> cells = SelectedCells();
  // The size test comes first, so a selection of fewer than two cells opens no edit. Once
  // BeginEdit has succeeded, each way out goes through EndEdit.
  if (cells.size() < 2 || !BeginEdit(TEditOperation::eopOther)) return;
  Forget();
  TTableElement* table = cells.front()->Table();
  // The places are read before content moves or cells go, since the merged spans come from the old
  // grid.
  const auto places = CellPlaces(table->Grid());
  const TSpan span = SpanOf(cells, places);
  // The cell at the top left corner of the range receives the content. Where the grid gives none
  // there, the first selected cell stands in.
  TTableCell* target = table->Grid().At(span.R0, span.C0);
  if (!target) target = cells.front();
  // An empty cell's lone paragraph gives way to what the others bring.
  bool targetEmpty = IsBlank(target) || IsEmptyParagraphText(target);
  for (TTableCell* c : cells) {
    if (c == target) continue;
    const bool empty = IsBlank(c) || IsEmptyParagraphText(c);
    if (!empty) {
      // Cleared once, just before the first real content arrives. If the other cells are empty
      // too, the target keeps its own paragraph.
      if (targetEmpty) target->ClearChildren();
      targetEmpty = false;
      while (c->ChildCount() > 0) MoveTo(c->FirstChild(), target, target->ChildCount());
    }
    // The notification can replace the tree, after which the cell pointers held here must not be
    // used; hence the test before the deletion.
    Notify(c);
    if (TreeReplaced()) return EndEdit();
    c->Parent()->DeleteChild(c);
  }
  // Both ends count: columns 1 to 3 give a ColSpan of 3.
  target->SetColSpan(span.C1 - span.C0 + 1);
  target->SetRowSpan(span.R1 - span.R0 + 1);
  FHasSelection = false;
  FCaret = FAnchor = Normalized(THtPosition{target, 1, false});
  EndEdit();
}

namespace {

// After rows or columns went: the caret into the cell nearest to where it was.
TTextElement* TextNear(TTableElement* table, int row, int col) {
  // The grid is read afresh and the old place clamped to it: after the last of three rows went,
  // row 2 becomes row 1.
  const auto grid = table->Grid();
  if (grid.Rows == 0 || grid.Cols == 0) return nullptr;
  const TTableCell* c = grid.CoverAt(std::clamp(row, 0, grid.Rows - 1), std::clamp(col, 0, grid.Cols - 1));
  return c ? FirstTextIn(c) : nullptr;
}

}  // namespace

void THtmlEditor::DeleteRows() {
  const std::vector<TTableCell*> cells = TargetCells();
  if (cells.empty() || !BeginEdit(TEditOperation::eopOther)) return;
  const bool cellMode = CellMode();
  Forget();
  TTableElement* table = cells.front()->Table();
  const auto grid = table->Grid();
  const auto places = CellPlaces(grid);
  TSpan span = SpanOf(cells, places);
  if (!cellMode) span.R1 = span.R0;  // the caret's row, not all the rows its cell spans
  // Nothing of the table would stay, so it goes as a whole.
  if (span.R0 == 0 && span.R1 >= grid.Rows - 1) {
    DeleteTable(table);
    return EndEdit();
  }
  // Cells reaching into the deleted rows from above get shorter; cells starting in them that reach
  // below move down into the first row that stays.
  for (const auto& [cell, p] : places) {
    const int last = p.Row + p.RowSpan - 1;
    // The number of deleted rows the cell covers. For a cell in rows 1 to 4 and deleted rows 3 to
    // 5 it is min(4,5) - max(1,3) + 1 = 2, which leaves a RowSpan of 2. Zero or less means the
    // cell is not touched.
    const int overlap = std::min(last, span.R1) - std::max(p.Row, span.R0) + 1;
    if (overlap <= 0) continue;
    auto* c = const_cast<TTableCell*>(cell);
    if (p.Row < span.R0) {
      c->SetRowSpan(p.RowSpan - overlap);
    } else if (last > span.R1) {
      TTableRow* below = grid.RowElems[size_t(span.R1 + 1)];
      // The cell goes in front of the first cell that starts further right, by the old columns,
      // and to the row's end if there is none.
      int at = below->ChildCount();
      for (int i = 0; i < below->ChildCount(); ++i)
        if (auto* other = dynamic_cast<TTableCell*>(below->Child(i)); other && places.count(other) &&
                                                                       places.at(other).Col > p.Col) {
          at = i;
          break;
        }
      MoveTo(c, below, at);
      // The rows below the deleted ones remain: rows 2 to 5 with 1 to 3 deleted give 2.
      c->SetRowSpan(last - span.R1);
    }
  }
  for (int r = span.R0; r <= span.R1; ++r) {
    // The grid was taken before the deletions, so r still finds the right row after earlier ones
    // have gone.
    TTableRow* row = grid.RowElems[size_t(r)];
    Notify(row);
    if (TreeReplaced()) return EndEdit();
    row->Parent()->DeleteChild(row);
  }
  FHasSelection = false;
  FCaret = FAnchor = Normalized(THtPosition{TextNear(table, span.R0, span.C0), 1, false});
  EndEdit();
}

void THtmlEditor::DeleteColumns() {
  const std::vector<TTableCell*> cells = TargetCells();
  if (cells.empty() || !BeginEdit(TEditOperation::eopOther)) return;
  const bool cellMode = CellMode();
  Forget();
  TTableElement* table = cells.front()->Table();
  const auto grid = table->Grid();
  const auto places = CellPlaces(grid);
  TSpan span = SpanOf(cells, places);
  if (!cellMode) span.C1 = span.C0;
  if (span.C0 == 0 && span.C1 >= grid.Cols - 1) {
    DeleteTable(table);
    return EndEdit();
  }
  std::vector<TTableCell*> doomed;
  for (const auto& [cell, p] : places) {
    const int overlap = std::min(p.Col + p.ColSpan - 1, span.C1) - std::max(p.Col, span.C0) + 1;
    if (overlap <= 0) continue;
    auto* c = const_cast<TTableCell*>(cell);
    // A cell reaching beyond the deleted columns gets narrower and stays in its row: a ColSpan of
    // 3 that loses one column becomes 2.
    if (overlap < p.ColSpan) c->SetColSpan(p.ColSpan - overlap);
    else doomed.push_back(c);
  }
  // The places come from an unordered map; sorting makes notifications and deletions follow
  // document order.
  std::sort(doomed.begin(), doomed.end(), [](const TElement* a, const TElement* b) { return CompareOrder(a, b) < 0; });
  for (TTableCell* c : doomed) {
    Notify(c);
    if (TreeReplaced()) return EndEdit();
    c->Parent()->DeleteChild(c);
  }
  FHasSelection = false;
  FCaret = FAnchor = Normalized(THtPosition{TextNear(table, span.R0, span.C0), 1, false});
  EndEdit();
}

void THtmlEditor::DeleteTable(TTableElement* table) {
  Forget();
  // Both neighbours are looked up while the table is still in the tree to start from.
  TTextElement* after = NextText(table->Last());
  TTextElement* before = PrevText(table);
  Notify(table);
  // The callers close the edit, so this returns without EndEdit.
  if (TreeReplaced()) return;
  // The caret goes to the text after the table, else before it.
  while (after && htedit::IsAncestorOf(table, after)) after = NextText(after);
  table->Parent()->DeleteChild(table);
  FHasSelection = false;
  // Positions count from 1, so the end of a text of 5 characters is position 6.
  FCaret = after ? THtPosition{after, 1, false}
                 : before ? THtPosition{before, int(before->Text().size()) + 1, false} : THtPosition();
  FCaret = FAnchor = Normalized(FCaret);
}

TVertAlign THtmlEditor::VerticalAlignment() const {
  const TTableCell* c = CaretCell();
  return c ? c->Style().VerticalAlign() : TVertAlign::vaTop;
}

void THtmlEditor::SetVerticalAlignment(const QString& value) {
  const QString v = value.trimmed().toLower();
  // Other values are dropped before an edit begins.
  if (v != QLatin1String("top") && v != QLatin1String("middle") && v != QLatin1String("bottom")) return;
  const std::vector<TTableCell*> cells = TargetCells();
  if (cells.empty() || !BeginEdit(TEditOperation::eopStyle)) return;
  for (TTableCell* c : cells) {
    // The old declaration goes first, so that the new one does not join it.
    c->ClearCSS(QStringLiteral("vertical-align"), false);
    c->AddCSS(QStringLiteral("vertical-align:%1;").arg(v));
  }
  EndEdit();
}
