#pragma once

// The box tree of the HTML layout (internal to platform/html): block boxes, inline flows laid out by
// QTextLayout, tables and pictures, with the geometry the layout gave them. Painting and the layout
// queries read it.

#include "platform/html/html_document.h"

#include <QFont>
#include <QImage>
#include <QTextCharFormat>
#include <QTextLayout>

#include <memory>
#include <vector>

struct THtFont {
  QFont Font;
  QTextCharFormat Format;  // a character format with this font, made once
  // Rounded to whole pixels as browsers round them; the normal line height is their sum.
  Single Ascent = 0, Descent = 0, LineGap = 0;
  Single XHeight = 0;
  Single UnderlinePos = 0, LineWidth = 1, StrikePos = 0;
  Single SpaceAdvance = 0;
  Single NormalLineHeight() const { return Ascent + Descent + LineGap; }
};

// The font of a computed style, made once per distinct key.
const THtFont& HtFontFor(const TBaseElementStyle& s);
// The used line height of a style in pixels.
Single HtLineHeight(const TBaseElementStyle& s);
Single HtLineHeight(const TBaseElementStyle& s, const THtFont& font);

struct THtBox;

struct THtInlineItem {
  enum TKind : uint8_t { Text, Atomic, Spacer };
  TKind Kind = Text;
  const TElement* Element = nullptr;      // the text element (Text), the atomic element, or the inline box
  const TBaseElementStyle* Style = nullptr;
  int Start = 0, Len = 0;                 // in the flow's text
  Single Shift = 0;                       // baseline shift, positive up
  const THtFont* Font = nullptr;          // set when the flow is shaped
  THtBox* Box = nullptr;                  // atomic inlines
  // Text items: where each character of the item came from in the element's own text (the flow text
  // collapses blanks and turns line feeds into line separators), then one past the last one taken.
  std::vector<int> Src;
};

// An inline box with something to paint (background, border): the range of the flow text it covers.
struct THtInlineBox {
  const TElement* Element = nullptr;
  int Start = 0, End = 0;
};

struct THtLine {
  Single Top = 0, Height = 0, Baseline = 0;  // in panel coordinates; Baseline is absolute
  Single X = 0;                              // where the line's text starts
  int Start = 0, Len = 0;
  int Index = 0;                             // in the QTextLayout
};

struct THtFlow {
  QString Text;
  std::vector<THtInlineItem> Items;
  std::vector<THtInlineBox> Boxes;
  std::unique_ptr<QTextLayout> Layout;
  std::vector<THtLine> Lines;
  const TBaseElementStyle* BlockStyle = nullptr;
  int BasePos = 0;
  bool Visible = false;  // has something to lay out
  bool IntrinsicDone = false;
  Single MinW = 0, MaxW = 0;
  Single LaidOutWidth = -1;
  int LineCount = 0;  // lines of Layout in use
  Single Left = 0, Top = 0, Width = 0, Height = 0;
};

enum class THtBoxKind : uint8_t { Block, Table, Cell, Image };

struct THtTable;

struct THtBox {
  THtBoxKind Kind = THtBoxKind::Block;
  const TElement* Element = nullptr;  // nothing for anonymous blocks
  const TBaseElementStyle* S = nullptr;
  std::vector<std::unique_ptr<THtBox>> Kids;
  std::unique_ptr<THtFlow> Flow;       // a block holding inline content holds nothing else
  std::unique_ptr<THtTable> Table;
  bool Atomic = false;                 // an inline-level box laid out as a whole (inline-block, img)
  // Border box, in panel coordinates.
  Single X = 0, Y = 0, W = 0, H = 0;
  Single Bd[4] = {0, 0, 0, 0}, Pd[4] = {0, 0, 0, 0}, Mg[4] = {0, 0, 0, 0};
  Single Baseline = -1;                // of inline-blocks: the last line's baseline from the top
  bool IntrinsicDone = false;
  Single MinW = 0, MaxW = 0;
  // list items
  bool HasMarker = false;
  QString MarkerText;
  Single MarkerX = 0, MarkerBaseline = 0;
  bool MarkerPlaced = false;
  // pictures
  QImage Image;
};

struct THtBorderEdge {
  Single Width = 0;
  TBorderStyle Style = TBorderStyle::bsNone;
  TAlphaColor Color = 0;
};

struct THtTable {
  TTableElement::TGrid Grid;
  std::vector<THtBox*> Cells;  // Rows x Cols: the box of the cell starting there
  std::vector<Single> ColW, ColX, RowH, RowY;
  bool Collapse = false;
  Single SpacingH = 0, SpacingV = 0;
  // Collapsed borders: horizontal edges (Rows + 1) x Cols and vertical edges Rows x (Cols + 1).
  std::vector<THtBorderEdge> HEdges, VEdges;
  Single GridLeft = 0, GridTop = 0;  // where column 0 and row 0 start
};

class THtLayout;

// Builds the box tree of a document; the layout's maps of texts, flows and tables are filled on the way.
std::unique_ptr<THtBox> HtBuildBoxes(THtLayout& layout, const THtDocument& doc);
