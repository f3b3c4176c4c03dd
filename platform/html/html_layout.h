#pragma once

// Lays our document tree out as a browser does (block boxes with collapsing margins, borders and padding,
// inline flows broken into lines by QTextLayout, tables, lists and pictures) and paints it. The panel is
// laid out as a box of its own: margins of its first and last blocks stay inside it, as they do in the
// positioned box the exported page puts the same HTML in. What the layout produced stays readable: the
// line fragments of every text element, the size of table rows and columns.

#include "platform/geometry.h"
#include "platform/html/html_document.h"

#include <memory>
#include <unordered_map>

class QPainter;
struct THtBox;
struct THtFlow;

class THtLayout {
 public:
  THtLayout();
  ~THtLayout();

  void Build(const THtDocument& doc, Single width);
  void SetWidth(Single width);
  // Height of the laid-out content; 0 for a document that shows nothing.
  Single ContentHeight() const;
  // Width the content needs without wrapping.
  Single IdealWidth() const;

  std::vector<THtLineBlock> LineBlocks(const TTextElement* e) const;
  // Per laid-out line of a text element: from its first to its last non-blank character, and from the
  // top to the bottom of its font's glyph box about the baseline (what a browser reports for the text).
  struct TTextBox {
    Single Left = 0, Top = 0, Right = 0, Bottom = 0;
  };
  std::vector<TTextBox> TextBoxes(const TTextElement* e) const;
  Single LineHeight(const TTextElement* e) const;
  // Where a text element's characters stand in TextDocument() (false when it shows nothing), and back.
  bool TextRange(const TTextElement* e, int& pos, int& len) const;
  TTextElement* TextElementAt(int position, int* offset = nullptr) const;
  // The text element under a point of the laid-out content, with the character offset in its laid-out
  // text (runs of blanks count once).
  TTextElement* ElementAtPoint(Single x, Single y, int* offset = nullptr) const;
  Single ColumnWidth(const TTableElement* t, int col) const;
  Single RowHeight(const TTableElement* t, int row) const;

  // Paints the content with its top-left corner at the painter's origin.
  void Paint(QPainter& painter) const;

  // --- Caret geometry, for editing (html_layout_caret.cpp). Offsets count characters of a text element's
  // own text from 0; the flow text the layout shows may collapse blanks, and these map across.
  struct TCaretPlace {
    Single X = 0, Top = 0, Height = 0;  // panel coordinates: the caret line
    Single LineTop = 0, LineHeight = 0;  // the whole visual line
    int Flow = -1, Line = -1;            // which visual line
  };
  // Where the caret stands in front of the character at Offset (an offset at a wrap point stands at the
  // end of the earlier line with LineEnd, else at the start of the later one). False when the element
  // shows nothing.
  bool CaretAt(const TTextElement* e, int offset, bool lineEnd, TCaretPlace& place) const;
  // The text position nearest to a point: the element, the offset and whether the point lies past the end
  // of a line that wraps there. Nothing when no text shows.
  TTextElement* PositionAt(Single x, Single y, int& offset, bool& lineEnd) const;
  // The text position on the nearest visual line above (Dir < 0) or below (Dir > 0) the caret's line,
  // closest to X; lines under X win over lines beside it. Nothing when there is no such line.
  TTextElement* PositionOnNextLine(const TCaretPlace& from, int dir, Single x, int& offset, bool& lineEnd) const;
  // The first (End false) or last text position of the caret's visual line.
  TTextElement* LineEdge(const TCaretPlace& at, bool end, int& offset, bool& lineEnd) const;
  // The rectangles that show a selected range [From, To) of a text element's characters, one per line.
  std::vector<TRectF> RangeRects(const TTextElement* e, int from, int to) const;
  // The index of the inline flow a text element is laid out in (-1: none), for telling which texts run on
  // in one paragraph.
  int FlowOf(const TTextElement* e) const;
  // The border box of an element that makes a box of its own (blocks, cells, pictures).
  bool ElementBox(const TElement* e, TRectF& box) const;

 private:
  struct TTextRef {
    THtFlow* Flow = nullptr;
    int Item = 0;
  };
  std::unique_ptr<THtBox> FRoot;
  std::vector<THtFlow*> FFlows;  // in document order
  std::unordered_map<const TElement*, std::vector<TTextRef>> FText;
  std::unordered_map<const TElement*, THtBox*> FTables;
  std::unordered_map<const TElement*, THtBox*> FBoxes;
  const THtDocument* FDocument = nullptr;
  Single FWidth = -1;
  Single FHeight = 0;
  bool FEmpty = true;
  void Relayout();
  friend class THtBoxBuilder;
};
