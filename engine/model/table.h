#pragma once

// Tables: a text box whose HTML body holds one table. Rows, columns, padding, the cells' vertical
// alignment, the fills and the border all live in the HTML as inline CSS, so the project, undo and export
// carry them with the text; the object's fill, stroke and vertical alignment are views onto that HTML.
// While the in-place editor works on the table, fill and alignment act on the selected cells.

#include "engine/model/text_shape.h"

#include <memory>

class TElement;
class TTableElement;

class TVEKTable : public TVEKText {
 public:
  explicit TVEKTable(TComponent* AOwner) : TVEKTable(AOwner, u"TVEKTable") {}
  ~TVEKTable() override;

  QString ClassName() const override { return QStringLiteral("TVEKTable"); }
  // A table follows the shape styleset, not the text boxes'.
  TStylesetKind StylesetKind() const override { return TStylesetKind::Shape; }

  // ---- The table in the HTML. ----
  // The first table element of the document, or nullptr.
  TTableElement* Table() const;
  // 0 without a table.
  Integer RowCount() const;
  Integer ColCount() const;
  // New rows take the cell style and the paragraph style of the last old row's cells (new columns those
  // of the last old column's). A table grows only up to kMaxTableRows rows, kMaxTableColumns columns and
  // kMaxTableCells cells (one beyond that already does not grow); nothing happens without a table or for
  // the current count.
  void SetRowCount(Integer Value);
  void SetColCount(Integer Value);
  // The first cell's padding on its line-end side, whole pixels; 0 without cells. Writing pads every cell.
  Integer CellPadding() const;
  void SetCellPadding(Integer Value);

  // Whether the table is selected as a whole: always outside editing, else when every cell is selected.
  bool AllSelected() const;
  // The fill of one element's computed background; without a background only the type changes (None).
  static void GetFillFromElement(const TElement* E, TFillType& AFillType, TAlphaColor& AFillColor,
                                 TAlphaColor& AFillColor2, Integer& AFillGradientDirection);
  // Writes the fill fields into the HTML: on the table (cells cleared) when it is selected as a whole,
  // else on the selected cells and the caret's cell.
  void ApplyFill();

  static constexpr Integer kMaxTableRows = 10000;
  static constexpr Integer kMaxTableColumns = 1000;
  static constexpr Integer kMaxTableCells = 10000;

  // ---- Overrides. ----
  // The table stroke, refreshed from the table's top border (reading writes nothing back).
  TVEKOutlineBrush* GetStroke() override;
  void SetStroke(const TVEKOutlineBrush* Value) override;
  Single GetBorderWidth() const override { return 0; }
  // Writes the table stroke as the border of the table and of every cell; reports no change.
  void StrokeChanged(TComponent* Sender) override;
  // The panel paints the table.
  void PaintObject(const TPaintContext&) override {}
  bool CanEditFill(bool PictureFill) const override { return !PictureFill; }
  // The text shape's copy; then the stroke (as border) and, from a table, the fill.
  void CopyFrom(TVEKObject* Source, TCopyAttributes Attributes) override;
  // The fill getters read the HTML first (GetFill); the setters write it (ApplyFill).
  TFillType GetFillType() const override;
  TAlphaColor GetFillColor() const override;
  TAlphaColor GetFillColor2() const override;
  Integer GetFillGradientDirection() const override;
  void SetFillType(TFillType Value) override;
  void SetFillColor(TAlphaColor Value) override;
  void SetFillColor2(TAlphaColor Value) override;
  void SetFillGradientDirection(Integer Value) override;
  TVEKFillBrush* GetFill() override;
  // A table always sizes itself to its text.
  void SetAutoSize(bool Value) override;
  // The cells' vertical alignment (the editor's at the caret while editing); the panel stays at the top.
  TVerticalAlign GetVAlign() const override;
  void SetVAlign(TVerticalAlign Value) override;
  // The body rewritten; a list style does not wrap the text in a list.
  void SetTextFormat(const TVEKTextFormat& AFormat) override;

 protected:
  TVEKTable(TComponent* AOwner, QStringView AClassName);

 private:
  // Fills the new cells (rows or columns from First on) from the template cells.
  void FillNewRows(TTableElement* table, Integer old, Integer count);
  void FillNewColumns(TTableElement* table, Integer old, Integer count);
  // The fill of the fields as CSS on E.
  void WriteFillCSS(TElement* E) const;

  std::unique_ptr<TVEKOutlineBrush> fTableStroke;
  // The fill last read from or written to the HTML.
  TFillType fFillType = TFillType::None;
  TAlphaColor fFillColor = 0xFFFFFFFF;
  TAlphaColor fFillColor2 = 0x00FFFFFF;
  Integer fFillGradientDirection = 0;
};
