#pragma once

// Lays our document tree out through a QTextDocument built from the computed styles (fonts in pixels at
// 96 DPI), and paints it. The QTextDocument is only a view: nothing is ever read back into the tree.
// What the layout produced stays readable: the line fragments of every text element, the size of table
// rows and columns.

#include "platform/html/html_document.h"

#include <QTextDocument>

#include <memory>
#include <unordered_map>

class QPainter;
class QTextTable;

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

  QTextDocument& TextDocument() const { return *FDoc; }

 private:
  struct TRange {
    int Pos = 0, Len = 0;
  };
  std::unique_ptr<QTextDocument> FDoc;
  std::unordered_map<const TElement*, TRange> FText;
  std::unordered_map<const TElement*, QTextTable*> FTables;
  bool FEmpty = true;
  friend class THtLayoutBuilder;
};
