/*
 * Edits an HTML table through its document: getters read the computed styles of the table and its
 * cells, setters write inline CSS or resize the table. The stroke brush and the four fill fields
 * act as a cache of that HTML, refreshed by GetStroke and GetFill and written out by StrokeChanged
 * and ApplyFill. The brush reports changes through OnChanged, so code that merely loads it mutes
 * it first, or a read would turn into a write. With an in-place editor open, fill and vertical
 * alignment go to its selection, otherwise to the whole table. Where a setter calls both,
 * CommitDocument comes before Changed.
 */
#include "engine/model/table.h"

#include "engine/model/text_forms.h"
#include "platform/html/html_document.h"
#include "platform/html/html_editor_interface.h"
#include "platform/html/html_encoder.h"
#include "platform/html/html_panel.h"
#include "platform/html/html_writer.h"
#include "platform/numeric.h"

#include <algorithm>
#include <vector>

namespace {

bool IsCell(const TElement* e) { return dynamic_cast<const TTableCell*>(e) != nullptr; }
bool IsTable(const TElement* e) { return dynamic_cast<const TTableElement*>(e) != nullptr; }

// The cell that holds E (E itself when it is one), or nullptr.
TElement* CellOf(TElement* e) {
  return e ? e->UpTo(QStringList{QStringLiteral("td"), QStringLiteral("th")}) : nullptr;
}

// Every element of the document from the body on, in document order.
template <typename F>
void ForEachElement(const THtDocument& doc, F f) {
  // The next element is looked up after f has run, so f may change the style of e but must not
  // delete it.
  for (TElement* e = doc.BodyElement(); e; e = e->NextElement())
    if (e->Kind() == THtNodeKind::Element) f(e);
}

// The cells of every table in the document, nested ones included, in document order. The pointers
// belong to the document, so use them before anything rebuilds it.
std::vector<TTableCell*> AllCells(const THtDocument& doc) {
  std::vector<TTableCell*> cells;
  ForEachElement(doc, [&](TElement* e) {
    if (auto* c = dynamic_cast<TTableCell*>(e)) cells.push_back(c);
  });
  return cells;
}

// The paragraph whose style new cells take: the template's first p, else li, else pre.
QString NewCellHTML(TElement* templateCell) {
  TElement* para = templateCell->FindNode(QStringLiteral("p"));
  if (!para) para = templateCell->FindNode(QStringLiteral("li"));
  if (!para) para = templateCell->FindNode(QStringLiteral("pre"));
  const QString style = para ? para->SelfStyle() : QString();
  // HTML gives an empty paragraph no line of its own; the non-breaking space keeps the new cell
  // one line high and gives the caret a place.
  if (style.isEmpty()) return QStringLiteral("<p>&nbsp;</p>");
  // The style stands inside double quotes here, so a quoted font name in it would end the
  // attribute if it were not escaped.
  return QStringLiteral("<p style=\"") + THtWriter::EscapeAttribute(style) + QStringLiteral("\">&nbsp;</p>");
}

// Takes over the cell's inline style and its paragraph style, not its text; whatever the target
// cell held is replaced. Either pointer may be null, as a grid position need not have a cell.
void CopyTemplate(TElement* templateCell, TElement* cell) {
  if (!templateCell || !cell) return;
  cell->SetSelfStyle(templateCell->SelfStyle());
  cell->SetInnerHTML(NewCellHTML(templateCell));
}

// The comma is part of the result, so that an angle outside the table gives an empty string and
// the gradient is still valid CSS: "linear-gradient(c1,c2)", which runs from top to bottom, the
// same as 90.
QString GradientDirectionText(Integer direction) {
  switch (direction) {
    case 0: return QStringLiteral("to right,");
    case 45: return QStringLiteral("to bottom right,");
    case 90: return QStringLiteral("to bottom,");
    case 135: return QStringLiteral("to bottom left,");
    case 180: return QStringLiteral("to left,");
    case 225: return QStringLiteral("to top left,");
    case 270: return QStringLiteral("to top,");
    case 315: return QStringLiteral("to top right,");
    default: return QString();
  }
}

// The inverse of GradientDirectionText. Angles run clockwise from "to the right", so gdBottomRight
// is 45 and is written back as "to bottom right,". CSS counts its own degrees from the top, which
// is why keywords are written and not these numbers.
Integer DirectionDegrees(TGradientDirection d) {
  switch (d) {
    case TGradientDirection::gdTop: return 270;
    case TGradientDirection::gdLeft: return 180;
    case TGradientDirection::gdRight: return 0;
    case TGradientDirection::gdBottom: return 90;
    case TGradientDirection::gdTopLeft: return 225;
    case TGradientDirection::gdTopRight: return 315;
    case TGradientDirection::gdBottomLeft: return 135;
    case TGradientDirection::gdBottomRight: return 45;
  }
  return 90;
}

// Detaches a brush's change event for a scope.
class TMuteScope {
 public:
  // A moved-from std::function has an unspecified value, so the handler is set to null explicitly.
  // The destructor puts the saved one back, replacing any handler assigned within the scope.
  explicit TMuteScope(TBrush& b) : FBrush(b), FSaved(std::move(b.OnChanged)) { FBrush.OnChanged = nullptr; }
  ~TMuteScope() { FBrush.OnChanged = std::move(FSaved); }
  TMuteScope(const TMuteScope&) = delete;
  TMuteScope& operator=(const TMuteScope&) = delete;

 private:
  TBrush& FBrush;
  std::function<void()> FSaved;
};

}  // namespace

TVEKTable::TVEKTable(TComponent* AOwner, QStringView AClassName) : TVEKText(AOwner, AClassName) {
  // The object's own stroke stays but says nothing: the table stroke is the border in the HTML.
  TVEKObject::GetStroke()->OnChanged = nullptr;
  // The brush is set up before its handler is attached, so that these first values do not run
  // StrokeChanged on an object still under construction.
  fTableStroke = std::make_unique<TVEKOutlineBrush>(TBrushKind::None, TAlphaColor(0xFF000000));
  fTableStroke->SetThickness(0);
  fTableStroke->OnChanged = [this] {
    PaintChanged();
    StrokeChanged(this);
  };
}

TVEKTable::~TVEKTable() {
  // The handler captures this, so it is dropped before the object's members go.
  if (fTableStroke) fTableStroke->OnChanged = nullptr;
}

// ---- Rows, columns, padding ----

TTableElement* TVEKTable::Table() const {
  for (TElement* e = HtPanel()->Doc().BodyElement(); e; e = e->NextElement())
    if (auto* t = dynamic_cast<TTableElement*>(e)) return t;
  return nullptr;
}

Integer TVEKTable::RowCount() const {
  const TTableElement* t = Table();
  return t ? t->RowCount() : 0;
}

Integer TVEKTable::ColCount() const {
  const TTableElement* t = Table();
  return t ? t->ColCount() : 0;
}

void TVEKTable::SetRowCount(Integer Value) {
  TTableElement* table = Table();
  if (!table) return;
  const Integer old = table->RowCount();
  if (Value == old) return;
  // Every new row gets a cell per column: a table whose columns run into the thousands (a span can ask
  // for them) gets no more rows than the cell bound allows, and none beyond what the document takes.
  if (Value > old) {
    // With 20 columns the cell bound allows 10000 / 20 = 500 rows, so a request for 800 gives 500.
    // The max keeps a table without columns from dividing by zero.
    Value = std::min({Value, kMaxTableRows, kMaxTableCells / std::max(1, table->ColCount())});
    // The bound limits growth only: a table that already has 600 rows of 20 cells stays as it is
    // when 700 are asked for, and is not cut down to 500.
    if (Value <= old) return;
  }
  Value = std::max(Value, 0);
  table->SetRowCount(Value);
  // The count is read back from the table, which may have taken fewer rows than asked. Filling
  // needs an old last row as its template, so a table grown from nothing keeps the default cells.
  const Integer now = table->RowCount();
  if (now > old && old > 0) FillNewRows(table, old, now);
  CommitDocument();
  Changed(this);
}

void TVEKTable::SetColCount(Integer Value) {
  TTableElement* table = Table();
  if (!table) return;
  const Integer old = table->ColCount();
  if (Value == old) return;
  if (Value > old) {
    // The same bound seen from the columns: 30 rows allow 10000 / 30 = 333 columns, while 4 rows
    // would allow 2500 and the column limit of 1000 applies.
    Value = std::min({Value, kMaxTableColumns, kMaxTableCells / std::max(1, table->RowCount())});
    if (Value <= old) return;
  }
  Value = std::max(Value, 0);
  table->SetColCount(Value);
  const Integer now = table->ColCount();
  if (now > old && old > 0) FillNewColumns(table, old, now);
  CommitDocument();
  Changed(this);
}

void TVEKTable::FillNewRows(TTableElement* table, Integer old, Integer count) {
  // The grid is taken after the table has grown, so it holds both the template row and the new
  // rows. Going from 3 rows to 5, row 2 is the template for rows 3 and 4.
  const TTableElement::TGrid g = table->Grid();
  for (int c = 0; c < g.Cols; ++c) {
    // A merged cell in the last old row leaves no template: its new cells keep the pack's defaults.
    TTableCell* templ = g.At(old - 1, c);
    if (!templ) continue;
    for (int r = old; r < std::min(count, g.Rows); ++r) CopyTemplate(templ, g.At(r, c));
  }
}

void TVEKTable::FillNewColumns(TTableElement* table, Integer old, Integer count) {
  const TTableElement::TGrid g = table->Grid();
  for (int r = 0; r < g.Rows; ++r) {
    TTableCell* templ = g.At(r, old - 1);
    if (!templ) continue;
    for (int c = old; c < std::min(count, g.Cols); ++c) CopyTemplate(templ, g.At(r, c));
  }
}

Integer TVEKTable::CellPadding() const {
  for (TElement* e = HtPanel()->Doc().BodyElement(); e; e = e->NextElement())
    if (IsCell(e)) {
      const TBaseElementStyle& s = e->Style();
      return Integer(Round(s.RightToLeft() ? s.PaddingLeft() : s.PaddingRight()));
    }
  return 0;
}

void TVEKTable::SetCellPadding(Integer Value) {
  // The shorthand sets all four sides, so CellPadding reads the same value back whether the cell
  // runs left to right or right to left.
  for (TTableCell* c : AllCells(HtPanel()->Doc())) c->AddCSS(QStringLiteral("padding:%1px;").arg(Value));
  CommitDocument();
  Changed(this);
}

// ---- Vertical alignment ----

TVEKTextShape::TVerticalAlign TVEKTable::GetVAlign() const {
  TVertAlign a = TVertAlign::vaTop;
  if (const THtEditorInterface* editor = HtPanel()->Editor()) {
    a = editor->VerticalAlignment();
  } else {
    // Without an editor the cells must agree: middle, middle, bottom is reported as top, and so is
    // a document without cells.
    const std::vector<TTableCell*> cells = AllCells(HtPanel()->Doc());
    if (!cells.empty()) {
      a = cells.front()->Style().VerticalAlign();
      for (const TTableCell* c : cells)
        if (c->Style().VerticalAlign() != a) {
          a = TVertAlign::vaTop;
          break;
        }
    }
  }
  // Any other CSS alignment, such as baseline, is shown as top.
  if (a == TVertAlign::vaBottom) return TVerticalAlign::vaBottom;
  if (a == TVertAlign::vaMiddle) return TVerticalAlign::vaMiddle;
  return TVerticalAlign::vaTop;
}

void TVEKTable::SetVAlign(TVerticalAlign Value) {
  fVAlign = TVerticalAlign::vaTop;
  const QString word = Value == TVerticalAlign::vaMiddle   ? QStringLiteral("middle")
                       : Value == TVerticalAlign::vaBottom ? QStringLiteral("bottom")
                                                           : QStringLiteral("top");
  if (THtEditorInterface* editor = HtPanel()->Editor()) {
    // The editor applies the word to its own selection; only the other branch writes to every cell
    // and commits here.
    editor->SetVerticalAlignment(word);
  } else {
    for (TTableCell* c : AllCells(HtPanel()->Doc())) {
      c->ClearCSS(QStringLiteral("vertical-align"));
      c->AddCSS(QStringLiteral("vertical-align:%1;").arg(word));
    }
    CommitDocument();
  }
  Changed(this);
}

void TVEKTable::SetAutoSize(bool) { fAutoSize = true; }

// ---- Stroke as border ----

TVEKOutlineBrush* TVEKTable::GetStroke() {
  // The setters below would otherwise fire OnChanged, and StrokeChanged would rewrite the HTML
  // that is just being read.
  TMuteScope mute(*fTableStroke);
  const TTableElement* table = Table();
  if (!table) return fTableStroke.get();
  const TBaseElementStyle& s = table->Style();
  const Single width = s.BorderTopWidthPx();
  // Without a width there is no visible border; the brush keeps its last colour and dash, ready
  // for when a border is switched on again.
  if (SameValue(width, 0.0)) {
    fTableStroke->SetThickness(0);
    fTableStroke->SetKind(TBrushKind::None);
    return fTableStroke.get();
  }
  fTableStroke->SetColor(s.BorderTopColor());
  fTableStroke->SetThickness(width);
  // Solid is the starting point, and the border style then corrects it: none and hidden switch the
  // brush off, dotted and dashed change the dash, and styles the brush has no match for, such as
  // double, stay solid.
  fTableStroke->SetKind(TBrushKind::Solid);
  fTableStroke->SetDash(TStrokeDash::Solid);
  switch (s.BorderTopStyle()) {
    case TBorderStyle::bsNone:
    case TBorderStyle::bsHidden: fTableStroke->SetKind(TBrushKind::None); break;
    case TBorderStyle::bsDotted: fTableStroke->SetDash(TStrokeDash::Dot); break;
    case TBorderStyle::bsDashed: fTableStroke->SetDash(TStrokeDash::Dash); break;
    default: break;
  }
  return fTableStroke.get();
}

void TVEKTable::SetStroke(const TVEKOutlineBrush* Value) {
  // GetStroke hands out this very brush, so a caller may pass it back; that and null are ignored.
  if (Value && Value != fTableStroke.get()) fTableStroke->Assign(*Value);
}

void TVEKTable::StrokeChanged(TComponent*) {
  const TVEKOutlineBrush& stroke = *fTableStroke;
  const bool none = stroke.Kind() == TBrushKind::None;
  QString border;
  if (!none) {
    // At least one pixel is written: GetStroke leaves thickness 0 on a table without a border, and
    // choosing a kind must still show a line. Thickness 2, dashed and opaque red give "border:2px
    // dashed #FF0000".
    border = QStringLiteral("border:%1px ").arg(Round(std::max<Single>(1, stroke.Thickness())));
    switch (stroke.Dash()) {
      case TStrokeDash::Solid: border += QStringLiteral("solid "); break;
      case TStrokeDash::Dash: border += QStringLiteral("dashed "); break;
      case TStrokeDash::Dot: border += QStringLiteral("dotted "); break;
      default: break;
    }
    border += AlphaColorToCss(stroke.Color());
  }
  ForEachElement(HtPanel()->Doc(), [&](TElement* e) {
    const bool table = IsTable(e);
    if (!table && !IsCell(e)) return;
    if (table) e->AddCSS(QStringLiteral("width:100%;"));
    if (!none) {
      e->AddCSS(border, false);
      // Without collapsing, each cell would draw its own border beside its neighbour's, and inner
      // lines would look double.
      e->AddCSS(QStringLiteral("border-collapse:collapse;"));
    } else {
      e->ClearCSS(QStringLiteral("border"));
      e->ClearCSS(QStringLiteral("border-collapse"));
    }
  });
  CommitDocument();
}

// ---- Fill ----

bool TVEKTable::AllSelected() const {
  const THtEditorInterface* editor = HtPanel()->Editor();
  if (!editor) return true;
  // One unselected cell decides it; a table without cells therefore counts as selected as a whole.
  for (const TTableCell* c : AllCells(HtPanel()->Doc()))
    if (!editor->InSelection(c)) return false;
  return true;
}

void TVEKTable::GetFillFromElement(const TElement* E, TFillType& AFillType, TAlphaColor& AFillColor,
                                   TAlphaColor& AFillColor2, Integer& AFillGradientDirection) {
  const TBaseElementStyle& s = E->Style();
  if (!s.BackgroundPresent()) {
    AFillType = TFillType::None;
    return;
  }
  // A plain colour is assumed first and a gradient then overrides it. Only the first two stops are
  // kept, since the fields hold two colours; with a single stop the second colour stays as it was.
  AFillType = TFillType::Color;
  AFillColor = s.BackgroundColor();
  const THtGradient& g = s.BackgroundGradient();
  if (g.Stops.empty()) return;
  AFillColor = g.Stops[0].Color;
  if (g.Stops.size() >= 2) AFillColor2 = g.Stops[1].Color;
  if (g.Radial) {
    AFillType = TFillType::GradientRadial;
    AFillGradientDirection = 8;
  } else {
    AFillType = TFillType::GradientLinear;
    AFillGradientDirection = DirectionDegrees(g.Direction);
  }
}

TVEKFillBrush* TVEKTable::GetFill() {
  const THtEditorInterface* editor = HtPanel()->Editor();
  TElement* caretCell = editor ? CellOf(editor->Current()) : nullptr;
  const bool whole = AllSelected();
  // The table comes before its cells in document order, so its fill is loaded first and a selected
  // cell with a background overwrites it. When everything is selected, the first table is the
  // answer and the cells are not looked at.
  for (TElement* e = HtPanel()->Doc().BodyElement(); e; e = e->NextElement()) {
    if (IsTable(e)) {
      GetFillFromElement(e, fFillType, fFillColor, fFillColor2, fFillGradientDirection);
      if (whole) break;
    } else if (editor && IsCell(e) && (editor->InSelection(e) || e == caretCell)) {
      // The first selected (or caret) cell shows its own fill; without one the table's shows through.
      if (e->Style().BackgroundPresent()) GetFillFromElement(e, fFillType, fFillColor, fFillColor2, fFillGradientDirection);
      break;
    }
  }
  return TVEKText::GetFill();
}

TVEKCustomShape::TFillType TVEKTable::GetFillType() const {
  // GetFill refreshes the cached fields, hence the cast. Each getter walks the document anew, so
  // reading the field directly could give a value from before the last edit of the HTML.
  const_cast<TVEKTable*>(this)->GetFill();
  return fFillType;
}

TAlphaColor TVEKTable::GetFillColor() const {
  const_cast<TVEKTable*>(this)->GetFill();
  return fFillColor;
}

TAlphaColor TVEKTable::GetFillColor2() const {
  const_cast<TVEKTable*>(this)->GetFill();
  return fFillColor2;
}

Integer TVEKTable::GetFillGradientDirection() const {
  const_cast<TVEKTable*>(this)->GetFill();
  return fFillGradientDirection;
}

void TVEKTable::SetFillType(TFillType Value) {
  // ApplyFill writes the fill from all four fields, not just the one set here; the others go out
  // as they were last read or set.
  fFillType = Value;
  ApplyFill();
}

void TVEKTable::SetFillColor(TAlphaColor Value) {
  fFillColor = Value;
  // The inherited GetFill is called on purpose: the table's own would reload fFillColor from the
  // HTML and lose the value just assigned.
  TVEKFillBrush* brush = TVEKText::GetFill();
  if (brush->Kind() == TBrushKind::None) brush->SetKind(TBrushKind::Solid);
  ApplyFill();
}

void TVEKTable::SetFillColor2(TAlphaColor Value) {
  fFillColor2 = Value;
  ApplyFill();
}

void TVEKTable::SetFillGradientDirection(Integer Value) {
  fFillGradientDirection = Value;
  ApplyFill();
}

void TVEKTable::WriteFillCSS(TElement* E) const {
  switch (fFillType) {
    case TFillType::None:
      E->ClearCSS(QStringLiteral("background"));
      E->ClearCSS(QStringLiteral("background-image"));
      break;
    case TFillType::Color: E->AddCSS(QStringLiteral("background:%1;").arg(AlphaColorToCss(fFillColor))); break;
    case TFillType::GradientLinear:
      E->ClearCSS(QStringLiteral("background"));
      // With direction 45, red and blue this gives "background-image:linear-gradient(to bottom
      // right,#FF0000,#0000FF);".
      E->AddCSS(QStringLiteral("background-image:linear-gradient(%1%2,%3);")
                    .arg(GradientDirectionText(fFillGradientDirection), AlphaColorToCss(fFillColor),
                         AlphaColorToCss(fFillColor2)));
      break;
    case TFillType::GradientRadial:
      E->AddCSS(QStringLiteral("background-image:radial-gradient(at center,%1,%2);")
                    .arg(AlphaColorToCss(fFillColor), AlphaColorToCss(fFillColor2)));
      break;
    default: break;
  }
}

void TVEKTable::ApplyFill() {
  THtPanel* panel = HtPanel();
  if (!panel) return;
  THtDocument& doc = panel->Doc();
  THtEditorInterface* editor = panel->Editor();
  const bool whole = editor ? AllSelected() : true;
  TElement* current = nullptr;
  TElement* caretCell = nullptr;
  if (editor) {
    // Outside cell mode the caret's cell counts as a target even when nothing is selected, and the
    // current element is remembered so that the caret can go back to it.
    if (!editor->CellMode() && editor->Current()) {
      current = editor->Current();
      caretCell = CellOf(current);
    }
    editor->SaveSelection();
  }
  std::vector<TElement*> changed;
  ForEachElement(doc, [&](TElement* e) {
    if (IsTable(e)) {
      if (whole) WriteFillCSS(e);
    } else if (IsCell(e)) {
      // Whole is true whenever there is no editor, so the branch below may use the editor without
      // testing it.
      if (whole) {
        // The table's fill shows through.
        e->ClearCSS(QStringLiteral("background"));
        e->ClearCSS(QStringLiteral("background-image"));
      } else if (editor->InSelection(e) || editor->PartiallyInSelection(e) || e == caretCell) {
        WriteFillCSS(e);
        changed.push_back(e);
      }
    }
  });
  if (!editor) {
    // Without an editor the panel's source text is brought in line with the changed document here,
    // and there is no selection to restore.
    panel->HTML().SetText(doc.InnerHTML());
    return;
  }
  editor->RestoreSelection();
  if (!changed.empty()) {
    // The selection is rebuilt from the first changed cell to the last, which works because the
    // cells were collected in document order.
    TElement* start = doc.FirstTextElement(changed.front());
    if (!start && doc.BodyElement()) start = doc.BodyElement()->NextVisibleElement();
    TElement* end = changed.back()->Last();
    // Positions count from 1, so the end after "abc" is 4; an element that is not text takes
    // position 1.
    const int endPos = end->IsText() ? int(static_cast<const TTextElement*>(end)->Text().size()) + 1 : 1;
    if (start) {
      editor->SetSelection(start, 1, end, endPos);
      editor->CarettoStartof(start);
    }
    editor->Repaint();
  } else if (current) {
    editor->SetCurrent(current);
  }
  if (editor->OnCaretMoved) editor->OnCaretMoved(editor);
}

// ---- Copying and text format ----

void TVEKTable::CopyFrom(TVEKObject* Source, TCopyAttributes Attributes) {
  if (!Source || Source == this) return;
  TVEKText::CopyFrom(Source, Attributes);
  if (Attributes.Contains(TCopyAttribute::CopyStroke)) {
    {
      // The brush is loaded silently and the border written once afterwards. The inner block ends
      // the muting before StrokeChanged runs.
      TMuteScope mute(*fTableStroke);
      fTableStroke->Assign(*Source->Stroke());
    }
    StrokeChanged(this);
  }
  auto* table = dynamic_cast<TVEKTable*>(Source);
  if (Attributes.Contains(TCopyAttribute::CopyFill) && table) {
    // Each setter rewrites the HTML, and only the last write has all four values of the source;
    // the ones before it mix old and new fields.
    SetFillType(table->GetFillType());
    SetFillColor(table->GetFillColor());
    SetFillColor2(table->GetFillColor2());
    SetFillGradientDirection(table->GetFillGradientDirection());
  }
}

void TVEKTable::SetTextFormat(const TVEKTextFormat& AFormat) {
  const TElement* body = HtPanel()->Doc().BodyElement();
  // The text must be built before Clear, because body points into the document that is about to be
  // replaced.
  QString text = SetTextFormatAll(body, AFormat);
  // Text, never markup: the body's text may hold markup characters.
  if (text.trimmed().isEmpty()) text = THtmlEncoder::Encode(body ? body->InnerText() : QString());
  Clear();
  SetHTML(QStringLiteral("<body>") + text + QStringLiteral("</body>"));
}
