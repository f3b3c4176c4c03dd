/*
 * Checks the table object, whose HTML document holds its structure, border, fill, padding and
 * alignment. Setters write CSS into the parsed table and its cells, and getters work the values
 * out of that CSS again, so many tests write, read the styles, and then read back through the
 * object or through a second table made from the same HTML. When an editor is attached to the
 * panel, alignment goes through it and fills follow its selection. A fake editor stands in there,
 * recording what it is asked and answering from fields the test sets. It must be detached before
 * it goes out of scope.
 */
#include "engine/model/table.h"

#include "engine/model/canvas.h"
#include "platform/html/html_document.h"
#include "platform/html/html_editor_interface.h"
#include "platform/html/html_panel.h"

#include <gtest/gtest.h>

#include <QSet>

#include <memory>

namespace {

using TFillType = TVEKCustomShape::TFillType;
using TVAlign = TVEKTextShape::TVerticalAlign;

// The in-place editor as the table sees it: a set of selected elements, a caret, and what was asked of it.
struct TFakeEditor : THtEditorInterface {
  // The test fills these two sets directly with cells; the fake does not work out that a selected
  // cell includes its text or its paragraphs.
  QSet<const TElement*> selected;
  QSet<const TElement*> partly;
  TElement* current = nullptr;
  bool cellMode = false;
  TVertAlign caretAlign = TVertAlign::vaMiddle;
  QString appliedAlign;
  TElement* selStart = nullptr;
  TElement* selEnd = nullptr;
  int selStartPos = 0, selEndPos = 0;
  int saved = 0, restored = 0, repaints = 0;

  bool InSelection(const TElement* e) const override { return selected.contains(e); }
  bool PartiallyInSelection(const TElement* e) const override { return partly.contains(e); }
  bool CellMode() const override { return cellMode; }
  // False even when a test selects all cells, so a table that reports a full selection must have
  // worked it out from the cells.
  bool AllSelected() const override { return false; }
  // Saving and restoring are just counted. Nothing is put back, so a selection the table sets in
  // between stays readable for the test.
  void SaveSelection() override { ++saved; }
  void RestoreSelection() override { ++restored; }
  TElement* SelectionStart() const override { return selStart; }
  int SelectionStartPos() const override { return selStartPos; }
  TElement* SelectionEnd() const override { return selEnd; }
  int SelectionEndPos() const override { return selEndPos; }
  // Records the request as it comes, without ordering or checking the ends. The caret is separate
  // and moves only through SetCurrent or CarettoStartof.
  void SetSelection(TElement* start, int startPos, TElement* end, int endPos) override {
    selStart = start;
    selStartPos = startPos;
    selEnd = end;
    selEndPos = endPos;
  }
  TElement* Current() const override { return current; }
  void SetCurrent(TElement* e) override { current = e; }
  void CarettoStartof(TElement* e) override { current = e; }
  TVertAlign VerticalAlignment() const override { return caretAlign; }
  // Keeps the value without touching the document. An unchanged cell then proves that the table
  // left the work to the editor.
  void SetVerticalAlignment(const QString& value) override { appliedAlign = value; }
  void Repaint() override { ++repaints; }
};

struct TTableFixture : ::testing::Test {
  std::unique_ptr<TVEKCanvas> canvas = std::make_unique<TVEKCanvas>(nullptr);
  int drawingChanges = 0;
  TTableFixture() {
    canvas->SetSize(800, 600);
    // Counts the canvas's change reports, so a test can show that a call which has nothing to do
    // also reports nothing.
    canvas->OnDrawingChanged = [this](TComponent*) { ++drawingChanges; };
  }

  // Auto-size is turned on before the text is set, so the given height of 100 is just a starting
  // value.
  TVEKTable* Make(const QString& html) {
    auto* t = new TVEKTable(canvas.get());
    t->SetBounds(10, 10, 300, 100);
    t->SetAutoSize(true);
    t->SetHTML(html);
    return t;
  }

  // A rows x cols table whose cells each hold one paragraph "r,c".
  TVEKTable* Grid(int rows, int cols) {
    // The text tells the cell's place: row 1, column 0 holds "1,0". It is three characters long,
    // which the selection test relies on.
    QString html = QStringLiteral("<body><table>");
    for (int r = 0; r < rows; ++r) {
      html += QStringLiteral("<tr>");
      for (int c = 0; c < cols; ++c) html += QStringLiteral("<td><p>%1,%2</p></td>").arg(r).arg(c);
      html += QStringLiteral("</tr>");
    }
    return Make(html + QStringLiteral("</table></body>"));
  }

  // Needs an HTML text with a table in it, since Table() is null otherwise.
  static TTableCell* Cell(TVEKTable* t, int r, int c) { return t->Table()->Cell(r, c); }
};

}  // namespace

// ---- Rows, columns and padding ----

TEST_F(TTableFixture, NewRows_Should_TakeTheLastRowsCellAndParagraphStyles) {
  TVEKTable* t = Make(QStringLiteral(
      "<body><table><tr><td><p>a</p></td><td><p>b</p></td></tr>"
      "<tr><td style=\"background:#FFFF00\"><p style=\"text-align:center\">c</p></td>"
      "<td style=\"background:#FFFF00\"><ul><li style=\"color:#FF0000\">d</li></ul></td></tr></table></body>"));
  ASSERT_EQ(t->RowCount(), 2);
  ASSERT_EQ(t->ColCount(), 2);
  // Two rows are added at once, and both have to come out like the original last row, not just the
  // first of them.
  t->SetRowCount(4);
  EXPECT_EQ(t->RowCount(), 4);
  for (int r = 2; r < 4; ++r) {
    EXPECT_EQ(Cell(t, r, 0)->SelfStyle(), QStringLiteral("background:#FFFF00")) << r;
    // The paragraph's style is kept but its text is not: a new cell holds one non-breaking space.
    EXPECT_EQ(Cell(t, r, 0)->InnerHTML(), QStringLiteral("<p style=\"text-align:center\">&nbsp;</p>")) << r;
    // Without a paragraph the template's first list item gives the paragraph its style.
    EXPECT_EQ(Cell(t, r, 1)->InnerHTML(), QStringLiteral("<p style=\"color:#FF0000\">&nbsp;</p>")) << r;
  }
  // The panel's text is the changed document.
  EXPECT_TRUE(t->HTML().contains(QStringLiteral("<p style=\"text-align:center\">&nbsp;</p>")));
}

TEST_F(TTableFixture, NewColumns_Should_TakeTheLastColumnsCells) {
  TVEKTable* t = Make(QStringLiteral(
      "<body><table><tr><td>a</td><td style=\"padding:3px\"><pre>b</pre></td></tr>"
      "<tr><td>c</td><td>d</td></tr></table></body>"));
  t->SetColCount(3);
  EXPECT_EQ(t->ColCount(), 3);
  EXPECT_EQ(Cell(t, 0, 2)->SelfStyle(), QStringLiteral("padding:3px"));
  // The template cell holds preformatted text and no paragraph, so the new cell gets a plain
  // paragraph. The kind of block is not copied.
  EXPECT_EQ(Cell(t, 0, 2)->InnerHTML(), QStringLiteral("<p>&nbsp;</p>"));
  // Each row takes its style from its own last cell. Where that one has no style the attribute is
  // left out, not written empty.
  EXPECT_FALSE(Cell(t, 1, 2)->HasAttribute(QStringLiteral("style")));
  EXPECT_EQ(Cell(t, 1, 2)->InnerHTML(), QStringLiteral("<p>&nbsp;</p>"));
  // Shrinking cuts columns from the end, so the first column keeps its text.
  t->SetColCount(1);
  EXPECT_EQ(t->ColCount(), 1);
  EXPECT_EQ(Cell(t, 1, 0)->InnerText(), QStringLiteral("c"));
}

TEST_F(TTableFixture, SameCountOrNoTable_Should_ChangeNothing) {
  TVEKTable* t = Grid(2, 2);
  const QString before = t->HTML();
  // Making the table reported changes as well, so the count is compared with its value at this
  // point and not with 0.
  const int changes = drawingChanges;
  t->SetRowCount(2);
  t->SetColCount(2);
  EXPECT_EQ(t->HTML(), before);
  EXPECT_EQ(drawingChanges, changes);

  TVEKTable* none = Make(QStringLiteral("<body><p>no table</p></body>"));
  // Asking for rows does not create a table where the text has none; the getters answer 0 and
  // Table() stays null.
  none->SetRowCount(3);
  EXPECT_EQ(none->RowCount(), 0);
  EXPECT_EQ(none->ColCount(), 0);
  EXPECT_EQ(none->CellPadding(), 0);
  EXPECT_EQ(none->Table(), nullptr);
}

TEST_F(TTableFixture, Counts_Should_BeBoundedBeforeCellsAreMade) {
  // One row whose spans ask for 12,000 columns: a new row would need as many cells.
  QString wide = QStringLiteral("<body><table><tr>");
  for (int i = 0; i < 12; ++i) wide += QStringLiteral("<td colspan=\"1000\">x</td>");
  TVEKTable* t = Make(wide + QStringLiteral("</tr></table></body>"));
  ASSERT_EQ(t->ColCount(), 12000);
  // The column count includes spans: 12 cells of 1000 each. One more row of that width would pass
  // the cell bound, so even a request for a million rows adds none.
  t->SetRowCount(1000000);
  EXPECT_EQ(t->RowCount(), 1);
  // Beyond the column bound already: it does not grow, and growing never cuts it down.
  t->SetColCount(12001);
  EXPECT_EQ(t->ColCount(), 12000);

  // 4,000 columns: room for two rows and a half within the cell bound.
  QString spans = QStringLiteral("<body><table><tr>");
  for (int i = 0; i < 4; ++i) spans += QStringLiteral("<td colspan=\"1000\">x</td>");
  TVEKTable* s = Make(spans + QStringLiteral("</tr></table></body>"));
  // The cell bound is reached at 2.5 rows of 4,000 columns, so the count stops at two whole rows.
  s->SetRowCount(1000000);
  EXPECT_EQ(s->RowCount(), 2);
  EXPECT_EQ(s->ColCount(), 4000);
  // A negative count is taken as 0 and removes all rows.
  s->SetRowCount(-5);
  EXPECT_EQ(s->RowCount(), 0);

  TVEKTable* small = Grid(2, 3);
  // A narrow table is stopped by the column bound instead of the cell bound.
  small->SetColCount(1000000);
  EXPECT_EQ(small->ColCount(), TVEKTable::kMaxTableColumns);
}

TEST_F(TTableFixture, CellPadding_Should_PadEveryCellAndReadBack) {
  TVEKTable* t = Grid(2, 2);
  t->SetCellPadding(6);
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 2; ++c) EXPECT_EQ(Cell(t, r, c)->ValuebyName(QStringLiteral("padding")), QStringLiteral("6px"));
  EXPECT_EQ(t->CellPadding(), 6);
  // The line-end side counts: the left padding in right-to-left text.
  TVEKTable* rtl = Make(QStringLiteral(
      "<body><table><tr><td style=\"direction:rtl;padding-left:7px;padding-right:2.5px\">x</td></tr></table></body>"));
  // Both sides are given with different values so that the answer shows which one was read: the
  // left 7 here, the right one in the next table.
  EXPECT_EQ(rtl->CellPadding(), 7);
  TVEKTable* ltr = Make(QStringLiteral(
      "<body><table><tr><td style=\"padding-left:7px;padding-right:2.5px\">x</td></tr></table></body>"));
  // The fraction is dropped in the whole-number result: 2.5px reads as 2.
  EXPECT_EQ(ltr->CellPadding(), 2);
}

// ---- Vertical alignment ----

TEST_F(TTableFixture, VAlign_Should_GoIntoEveryCellAndKeepThePanelAtTheTop) {
  TVEKTable* t = Grid(2, 2);
  t->SetVAlign(TVAlign::vaBottom);
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 2; ++c)
      EXPECT_EQ(Cell(t, r, c)->ValuebyName(QStringLiteral("vertical-align")), QStringLiteral("bottom"));
  EXPECT_EQ(t->VAlign(), TVAlign::vaBottom);
  // The alignment lives in the cells, so the panel itself must not be moved down to align the text
  // a second time.
  EXPECT_EQ(t->HtPanel()->Position().Y, 0.0f);
  t->SetVAlign(TVAlign::vaMiddle);
  EXPECT_EQ(t->VAlign(), TVAlign::vaMiddle);
  // The second call replaces the earlier declaration; appending would leave two in the style.
  EXPECT_EQ(Cell(t, 0, 0)->SelfStyle().count(QStringLiteral("vertical-align")), 1);

  // One cell now differs from the other three. A mixed table has no single alignment, and the
  // getter answers with top. The recalculation brings the styles up to date after the direct
  // change.
  Cell(t, 1, 1)->AddCSS(QStringLiteral("vertical-align:bottom;"));
  t->HtPanel()->Recalc();
  EXPECT_EQ(t->VAlign(), TVAlign::vaTop);
}

TEST_F(TTableFixture, VAlign_Should_GoThroughTheEditorWhileEditing) {
  TVEKTable* t = Grid(1, 2);
  TFakeEditor editor;
  t->HtPanel()->SetEditor(&editor);
  // With an editor attached, the getter reports the alignment at the caret; the cells have none of
  // their own.
  editor.caretAlign = TVertAlign::vaBottom;
  EXPECT_EQ(t->VAlign(), TVAlign::vaBottom);
  t->SetVAlign(TVAlign::vaMiddle);
  EXPECT_EQ(editor.appliedAlign, QStringLiteral("middle"));
  t->SetVAlign(TVAlign::vaTop);
  EXPECT_EQ(editor.appliedAlign, QStringLiteral("top"));
  EXPECT_FALSE(Cell(t, 0, 0)->NamesProperty(QStringLiteral("vertical-align")));
  // The editor is a local of this test and the table is not deleted here, so the panel must drop
  // its pointer before the editor is destroyed.
  t->HtPanel()->SetEditor(nullptr);
}

// ---- Stroke as border ----

TEST_F(TTableFixture, Stroke_Should_BeWrittenAsTheBorderOfTheTableAndEveryCell) {
  struct Case {
    const char* name;
    float thickness;
    TStrokeDash dash;
    TAlphaColor color;
    const char* border;
  };
  // CSS puts the alpha last and the colour type puts it first: 0x800000FF becomes #0000FF80, and
  // an opaque colour is written without alpha. Widths are whole pixels of at least 1, so 0.4 gives
  // 1px.
  const Case cases[] = {
      {"thin strokes are at least one pixel", 0.4f, TStrokeDash::Solid, 0xFFFF0000, "1px solid #FF0000"},
      {"halves go to even", 2.5f, TStrokeDash::Solid, 0xFFFF0000, "2px solid #FF0000"},
      {"dashed", 2.0f, TStrokeDash::Dash, 0xFFFF0000, "2px dashed #FF0000"},
      {"dotted and translucent", 3.0f, TStrokeDash::Dot, 0x800000FF, "3px dotted #0000FF80"},
      {"other dashes have no style word", 2.0f, TStrokeDash::DashDot, 0xFF00FF00, "2px #00FF00"},
  };
  for (const Case& c : cases) {
    TVEKTable* t = Grid(2, 2);
    TVEKOutlineBrush s(TBrushKind::Solid, c.color);
    s.SetThickness(c.thickness);
    s.SetDash(c.dash);
    t->SetStroke(&s);
    TTableElement* table = t->Table();
    EXPECT_EQ(table->ValuebyName(QStringLiteral("width")), QStringLiteral("100%")) << c.name;
    // The casts give both pointers one type, which the braced list needs. The last cell stands for
    // the cells, as the one a loop that ends too early would miss.
    for (TElement* e : {static_cast<TElement*>(table), static_cast<TElement*>(Cell(t, 1, 1))}) {
      EXPECT_EQ(e->ValuebyName(QStringLiteral("border")), QLatin1String(c.border)) << c.name;
      EXPECT_EQ(e->ValuebyName(QStringLiteral("border-collapse")), QStringLiteral("collapse")) << c.name;
    }
    // The elements above belong to the parsed tree; this makes sure that the text returned for
    // saving has the border too.
    EXPECT_TRUE(t->HTML().contains(QLatin1String(c.border))) << c.name;
  }
}

TEST_F(TTableFixture, Stroke_Should_ReadBackFromTheTablesTopBorder) {
  TVEKTable* t = Grid(2, 2);
  EXPECT_EQ(t->Stroke()->Kind(), TBrushKind::None);
  EXPECT_EQ(t->Stroke()->Thickness(), 0.0f);
  TVEKOutlineBrush s(TBrushKind::Solid, 0xFFFF0000);
  s.SetThickness(3);
  s.SetDash(TStrokeDash::Dash);
  t->SetStroke(&s);
  // The text is kept before the getter runs, because Stroke() fills its brush from the table's
  // style and that filling must not count as a change to be written.
  const QString written = t->HTML();
  const TVEKOutlineBrush* read = t->Stroke();
  EXPECT_EQ(read->Kind(), TBrushKind::Solid);
  EXPECT_EQ(read->Thickness(), 3.0f);
  EXPECT_EQ(read->Dash(), TStrokeDash::Dash);
  EXPECT_EQ(read->Color(), 0xFFFF0000u);
  // Reading writes nothing back.
  EXPECT_EQ(t->HTML(), written);

  TVEKTable* hidden =
      Make(QStringLiteral("<body><table style=\"border:4px hidden #00FF00\"><tr><td>x</td></tr></table></body>"));
  // A hidden border is no stroke, although a width of 4px and a colour are given.
  EXPECT_EQ(hidden->Stroke()->Kind(), TBrushKind::None);
  TVEKTable* dotted =
      Make(QStringLiteral("<body><table style=\"border:2px dotted #00FF00\"><tr><td>x</td></tr></table></body>"));
  EXPECT_EQ(dotted->Stroke()->Dash(), TStrokeDash::Dot);
  // The shape's own border width stays 0 while the stroke is 2 thick: the border takes its room
  // inside the HTML.
  EXPECT_EQ(dotted->BorderWidth(), 0.0f);
}

TEST_F(TTableFixture, NoStroke_Should_ClearTheBorderButKeepTheWidth) {
  TVEKTable* t = Grid(2, 2);
  TVEKOutlineBrush s(TBrushKind::Solid, 0xFF000000);
  s.SetThickness(1);
  t->SetStroke(&s);
  // The brush that Stroke() returns is live: changing its kind is enough to rewrite the styles,
  // without another SetStroke.
  t->Stroke()->SetKind(TBrushKind::None);
  for (TElement* e : {static_cast<TElement*>(t->Table()), static_cast<TElement*>(Cell(t, 0, 1))}) {
    EXPECT_FALSE(e->NamesProperty(QStringLiteral("border")));
    EXPECT_FALSE(e->NamesProperty(QStringLiteral("border-collapse")));
  }
  // The width was written together with the border, but it stays when the border goes.
  EXPECT_EQ(t->Table()->SelfStyle(), QStringLiteral("width:100%;"));
}

// ---- Fill ----

TEST_F(TTableFixture, Fill_Should_BeWrittenOnTheTableAndReadBack) {
  struct Case {
    const char* name;
    TFillType type;
    Integer direction;
    const char* css;
    TFillType readType;
    Integer readDirection;
  };
  // The directions are degrees: 0 runs to the right and 135 to the bottom left. For 30 no
  // direction is written, and a CSS gradient without one runs from top to bottom, so it reads back
  // as 90. The 45 given for the radial fill is lost, since its CSS has no place for it.
  const Case cases[] = {
      {"colour", TFillType::Color, 0, "background:#336699", TFillType::Color, 0},
      {"gradient to the right", TFillType::GradientLinear, 0,
       "background-image:linear-gradient(to right,#336699,#FFFFFF80)", TFillType::GradientLinear, 0},
      {"gradient to the bottom left", TFillType::GradientLinear, 135,
       "background-image:linear-gradient(to bottom left,#336699,#FFFFFF80)", TFillType::GradientLinear, 135},
      {"an odd direction has no direction text", TFillType::GradientLinear, 30,
       "background-image:linear-gradient(#336699,#FFFFFF80)", TFillType::GradientLinear, 90},
      {"radial reads back with direction 8", TFillType::GradientRadial, 45,
       "background-image:radial-gradient(at center,#336699,#FFFFFF80)", TFillType::GradientRadial, 8},
  };
  for (const Case& c : cases) {
    TVEKTable* t = Grid(2, 2);
    // Gives one cell a background of its own, which would hide the table's fill there if it
    // stayed.
    Cell(t, 0, 0)->AddCSS(QStringLiteral("background:#FF0000;"));
    t->SetFillColor(0xFF336699);
    t->SetFillColor2(0x80FFFFFF);
    t->SetFillGradientDirection(c.direction);
    // The type is set after the colours and the direction, so the fill has its final values when
    // it is switched on.
    t->SetFillType(c.type);
    const QString style = t->Table()->SelfStyle();
    EXPECT_TRUE(style.contains(QLatin1String(c.css))) << c.name << ": " << style.toStdString();
    // The whole table shows one fill: the cells' own go.
    EXPECT_FALSE(Cell(t, 0, 0)->NamesProperty(QStringLiteral("background"))) << c.name;
    // The second table knows nothing but the HTML text, so what it reports must have been read
    // from the CSS and not from remembered values.
    TVEKTable* back = Make(t->HTML());
    EXPECT_EQ(back->FillType(), c.readType) << c.name;
    EXPECT_EQ(back->FillColor(), 0xFF336699u) << c.name;
    if (c.type != TFillType::Color) {
      EXPECT_EQ(back->FillColor2(), 0x80FFFFFFu) << c.name;
      EXPECT_EQ(back->FillGradientDirection(), c.readDirection) << c.name;
    }
  }
}

TEST_F(TTableFixture, ColourAfterGradient_Should_ReadBackAsColour) {
  TVEKTable* t = Grid(1, 1);
  t->SetFillColor(0xFF336699);
  t->SetFillType(TFillType::GradientLinear);
  ASSERT_EQ(t->FillType(), TFillType::GradientLinear);
  // The gradient's background-image has to go when the colour is written. A style with both shows
  // the image over the colour, and the getter would go on reading a gradient.
  t->SetFillType(TFillType::Color);
  EXPECT_EQ(t->FillType(), TFillType::Color);
  EXPECT_EQ(Make(t->HTML())->FillType(), TFillType::Color) << t->HTML().toStdString();
}

TEST_F(TTableFixture, NoFill_Should_ClearTheBackground) {
  TVEKTable* t = Make(QStringLiteral(
      "<body><table style=\"background:#FF0000;background-image:linear-gradient(#000000,#FFFFFF)\"><tr><td>x</td>"
      "</tr></table></body>"));
  EXPECT_EQ(t->FillType(), TFillType::GradientLinear);
  t->SetFillType(TFillType::None);
  // Both background properties are removed, and nothing is left in the style.
  EXPECT_EQ(t->Table()->SelfStyle(), QString());
  EXPECT_EQ(t->FillType(), TFillType::None);
  EXPECT_FALSE(t->CanEditFill(true));
  EXPECT_TRUE(t->CanEditFill(false));
}

TEST_F(TTableFixture, FillWhileEditing_Should_GoOnTheSelectedCellsOnly) {
  TVEKTable* t = Grid(2, 2);
  TFakeEditor editor;
  t->HtPanel()->SetEditor(&editor);
  int caretMoves = 0;
  // The fake never raises this event, so each counted call comes from the table, which must pass
  // the editor as the sender.
  editor.OnCaretMoved = [&](THtEditorInterface* sender) {
    EXPECT_EQ(sender, &editor);
    ++caretMoves;
  };
  TTableCell* a = Cell(t, 0, 1);
  TTableCell* b = Cell(t, 1, 0);
  // Two cells on a diagonal, in different rows and columns, so that filling a whole row, column or
  // block would show up in the other two.
  editor.selected = {a, b};
  editor.cellMode = true;
  EXPECT_FALSE(t->AllSelected());
  t->SetFillType(TFillType::Color);
  t->SetFillColor(0xFF00FF00);
  EXPECT_EQ(a->ValuebyName(QStringLiteral("background")), QStringLiteral("#00FF00"));
  EXPECT_EQ(b->ValuebyName(QStringLiteral("background")), QStringLiteral("#00FF00"));
  EXPECT_FALSE(Cell(t, 0, 0)->NamesProperty(QStringLiteral("background")));
  EXPECT_FALSE(Cell(t, 1, 1)->NamesProperty(QStringLiteral("background")));
  EXPECT_FALSE(t->Table()->NamesProperty(QStringLiteral("background")));
  // The selection covers the changed cells, the caret at its start.
  EXPECT_EQ(editor.selStart, a->FirstChild()->FirstChild());
  EXPECT_EQ(editor.selStartPos, 1);
  EXPECT_EQ(editor.selEnd, b->Last());
  EXPECT_EQ(editor.selEndPos, 4);
  EXPECT_EQ(editor.current, editor.selStart);
  // Each saved selection has to be restored, however many steps the fill takes.
  EXPECT_EQ(editor.saved, editor.restored);
  EXPECT_GT(caretMoves, 0);

  // The getters report the first selected cell's fill, over the table's.
  t->Table()->AddCSS(QStringLiteral("background:#0000FF;"));
  a->AddCSS(QStringLiteral("background:#123456;"));
  t->HtPanel()->Recalc();
  EXPECT_EQ(t->FillColor(), 0xFF123456u);
  // A selected cell without a fill of its own shows the table's.
  editor.selected = {Cell(t, 1, 1)};
  // With the caret cleared, the answer can come only from the selection.
  editor.current = nullptr;
  EXPECT_EQ(t->FillColor(), 0xFF0000FFu);

  // A text caret (no cell mode) in a cell: that cell gets the fill.
  editor.selected.clear();
  editor.cellMode = false;
  // The caret sits in a text node, two levels below its cell. The table has to climb from there to
  // the cell that gets the fill.
  editor.current = Cell(t, 1, 1)->FirstChild()->FirstChild();
  t->SetFillColor(0xFFABCDEF);
  EXPECT_EQ(Cell(t, 1, 1)->ValuebyName(QStringLiteral("background")), QStringLiteral("#ABCDEF"));
  t->HtPanel()->SetEditor(nullptr);
}

TEST_F(TTableFixture, FillWithEveryCellSelected_Should_GoOnTheTable) {
  TVEKTable* t = Grid(1, 2);
  TFakeEditor editor;
  t->HtPanel()->SetEditor(&editor);
  editor.selected = {Cell(t, 0, 0), Cell(t, 0, 1)};
  // One cell is also marked as partly selected, which does not keep the table from counting as
  // fully selected.
  editor.partly = {Cell(t, 0, 0)};
  EXPECT_TRUE(t->AllSelected());
  // The colour comes before the type here and after it in the previous test; either order has to
  // end in the same style.
  t->SetFillColor(0xFF112233);
  t->SetFillType(TFillType::Color);
  EXPECT_EQ(t->Table()->ValuebyName(QStringLiteral("background")), QStringLiteral("#112233"));
  EXPECT_FALSE(Cell(t, 0, 0)->NamesProperty(QStringLiteral("background")));
  t->HtPanel()->SetEditor(nullptr);
}

// ---- Copying, text format, size ----

TEST_F(TTableFixture, CopyFrom_Should_TakeTheBorderAndTheFillOfAnotherTable) {
  // The source has a single cell and the target four, so the border must be applied to the
  // target's own cells and not copied cell by cell.
  TVEKTable* source = Grid(1, 1);
  TVEKOutlineBrush s(TBrushKind::Solid, 0xFF0000FF);
  s.SetThickness(2);
  source->SetStroke(&s);
  source->SetFillColor(0xFF00FF00);
  source->SetFillType(TFillType::Color);
  TVEKTable* t = Grid(2, 2);
  t->CopyFrom(source, {TCopyAttribute::CopyStroke, TCopyAttribute::CopyFill});
  EXPECT_EQ(Cell(t, 1, 1)->ValuebyName(QStringLiteral("border")), QStringLiteral("2px solid #0000FF"));
  EXPECT_EQ(t->Table()->ValuebyName(QStringLiteral("background")), QStringLiteral("#00FF00"));
  EXPECT_EQ(t->Stroke()->Color(), 0xFF0000FFu);
  EXPECT_EQ(t->FillType(), TFillType::Color);
}

TEST_F(TTableFixture, SetTextFormat_Should_RewriteTheBodyWithoutAList) {
  TVEKTable* t = Grid(1, 1);
  TVEKTextFormat f;
  ClearTextFormat(f);
  f.LineStyle = QStringLiteral("ul");
  f.bold = 1;
  t->SetTextFormat(f);
  // The paragraph becomes a list item and its text bold, but no list element is put around it. The
  // parser adds the table body, and the text ends in a line break.
  EXPECT_EQ(t->HTML(), QStringLiteral("<body><table><tbody><tr><td><li><b>0,0</b></li></td></tr></tbody></table></body>\r\n"));

  TVEKTable* blank = Make(QStringLiteral("<body><span>1 &lt; 2</span></body>"));
  TVEKTextFormat clear;
  ClearTextFormat(clear);
  // Clearing removes the inline element and keeps its text. The "less than" sign must be escaped
  // again on writing, or it could be read as the start of a tag.
  clear.ClearInline = true;
  blank->SetTextFormat(clear);
  EXPECT_EQ(blank->HTML(), QStringLiteral("<body>1 &lt; 2</body>\r\n"));
}

TEST_F(TTableFixture, AutoSize_Should_StayOnAndFollowTheText) {
  TVEKTable* t = Grid(3, 2);
  // A table cannot leave auto-size: the call is ignored, and the height stays that of the panel.
  t->SetAutoSize(false);
  EXPECT_TRUE(t->AutoSize());
  EXPECT_NEAR(t->Height(), t->HtPanel()->Height(), 0.01);
  const Single before = t->Height();
  t->SetRowCount(6);
  // Twice as many rows must clearly raise the height. The new cells count because the non-breaking
  // space gives each of them a line.
  EXPECT_GT(t->Height(), before * 1.5f);
}
