#pragma once

// Lays our document tree out as a browser does (block boxes with collapsing margins, borders and padding,
// inline flows broken into lines by QTextLayout, tables, lists and pictures) and paints it. The panel is
// laid out as a box of its own: margins of its first and last blocks stay inside it, as they do in the
// positioned box the exported page puts the same HTML in. What the layout produced stays readable: the
// line fragments of every text element, the size of table rows and columns.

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

 private:
  struct TTextRef {
    THtFlow* Flow = nullptr;
    int Item = 0;
  };
  std::unique_ptr<THtBox> FRoot;
  std::vector<THtFlow*> FFlows;  // in document order
  std::unordered_map<const TElement*, std::vector<TTextRef>> FText;
  std::unordered_map<const TElement*, THtBox*> FTables;
  const THtDocument* FDocument = nullptr;
  Single FWidth = -1;
  Single FHeight = 0;
  bool FEmpty = true;
  void Relayout();
  friend class THtBoxBuilder;
};
