#pragma once

// The HTML document tree that text shapes and tables keep their rich text in. The tree is the truth: it
// is parsed from the stored HTML, edited in place and written back by our own writer, so that what the
// engine wrote comes back unchanged. Layout and painting go through THtLayout (html_layout.h).

#include "platform/html/html_css.h"
#include "platform/html/html_style.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class THtDocument;
class THtLayout;
class TElement;
class TTextElement;
class TTableElement;
class TTableRow;
class TTableCell;

enum class TElementFlag : uint8_t {
  efLineBreak = 1 << 0,  // a br element: ends the line it stands in
  efImplied = 1 << 1,    // inserted by the parser (html, head, body, tbody): its tags are not written
};

enum class THtNodeKind : uint8_t { Element, Text, Comment, Document };

// How a void element's start tag was closed in the source ("<br>", "<br/>", "<br />").
enum class TSelfClose : uint8_t { None, Slash, SpaceSlash };

// A line fragment of a laid-out text element: one piece of its text on one visual line.
struct THtLineBlock {
  TTextElement* Element = nullptr;  // the element whose computed style the text carries
  Single Left = 0, Top = 0, Width = 0, Height = 0;  // the line box, in panel (document) coordinates
  Single Baseline = 0;                              // distance from Top to the baseline
  Single Ascent = 0, Descent = 0;                   // of the text's font: its glyph box about the baseline
  QString Text;
};

// Tree links only; everything of substance is in TElement.
class THtNode {
 public:
  virtual ~THtNode();
  THtNode(const THtNode&) = delete;
  THtNode& operator=(const THtNode&) = delete;

  TElement* Parent() const { return FParent; }
  THtDocument* Document() const { return FDoc; }
  int ChildCount() const { return int(FChildren.size()); }
  TElement* Child(int i) const { return FChildren[size_t(i)].get(); }
  int IndexInParent() const { return FIndex; }
  TElement* FirstChild() const { return FChildren.empty() ? nullptr : FChildren.front().get(); }
  TElement* LastChild() const { return FChildren.empty() ? nullptr : FChildren.back().get(); }

 protected:
  THtNode() = default;
  TElement* FParent = nullptr;
  THtDocument* FDoc = nullptr;
  int FIndex = -1;
  std::vector<std::unique_ptr<TElement>> FChildren;
  friend class TElement;
  friend class THtDocument;
};

class TElement : public THtNode {
 public:
  explicit TElement(QString tag, THtNodeKind kind = THtNodeKind::Element);
  ~TElement() override;

  THtNodeKind Kind() const { return FKind; }
  bool IsText() const { return FKind == THtNodeKind::Text; }
  bool IsComment() const { return FKind == THtNodeKind::Comment; }
  // Lower-case tag name; "#text" for text, "#comment" for comments, empty for the document root.
  const QString& Tag() const { return FTag; }
  // Gives an element another tag in place (p to h2, ul to ol), for elements whose class does not follow
  // from their tag: false for table parts, line breaks, text and comments, and for tags that would need
  // another class.
  bool SetTag(const QString& tag);
  bool HasFlag(TElementFlag f) const { return (FFlags & Byte(f)) != 0; }
  void SetFlag(TElementFlag f, bool on);
  TSelfClose SelfClose() const { return FSelfClose; }
  void SetSelfClose(TSelfClose v) { FSelfClose = v; }

  // --- tree
  TElement* NextSibling() const;
  TElement* PrevSibling() const;
  // The next node in document order (first child, else next sibling, else an ancestor's next sibling).
  TElement* NextElement() const;
  // The next node in document order that shows something: a text or a line break outside hidden parts.
  TElement* NextVisibleElement() const;
  // The last node in document order below this one (itself when it has no children).
  TElement* Last();
  // First node below this one (not itself), depth first, whose tag is Name (any case).
  TElement* NodebyName(const QString& name) const;
  // This node or the first below it, depth first, whose tag is Name (any case).
  TElement* FindNode(const QString& name);
  TElement* FindNode(const std::function<bool(TElement*)>& pred);
  // This node or the nearest above it whose tag is one of Tags (any case).
  TElement* UpTo(const QStringList& tags);
  // The tags from the root element down to this node, joined by "/" ("html/body/p").
  QString Path() const;
  // The number of earlier siblings with the same tag.
  int TagIndex() const;
  // The nearest ancestor that is laid out as a block (any display but inline and none).
  TElement* NearestBlockParent() const;

  TElement* AddChild(std::unique_ptr<TElement> child);
  TElement* InsertChild(int index, std::unique_ptr<TElement> child);
  std::unique_ptr<TElement> RemoveChild(TElement* child);
  void DeleteChild(TElement* child);
  void ClearChildren();

  // --- attributes, in source order
  const std::vector<std::pair<QString, QString>>& Attributes() const { return FAttributes; }
  bool HasAttribute(const QString& name) const;
  QString GetAttribute(const QString& name) const;
  void SetAttribute(const QString& name, const QString& value);
  void RemoveAttribute(const QString& name);

  // --- own style (the style attribute)
  QString SelfStyle() const { return GetAttribute(QStringLiteral("style")); }
  void SetSelfStyle(const QString& css);
  // The value the node's own style gives a property (empty when it names none).
  QString ValuebyName(const QString& property) const;
  bool NamesProperty(const QString& property) const { return FOwnStyle.Has(property); }
  const TCSSDeclarations& OwnStyle() const { return FOwnStyle; }
  // Adds declarations to the own style (a property given again is replaced); with UpdateAttr the style
  // attribute is rewritten from the own style at once.
  void AddCSS(const QString& declarations, bool updateAttr = true);
  // Removes a property (a shorthand with its parts) from the own style.
  void ClearCSS(const QString& property, bool updateAttr = true);

  // --- computed style (the document recalculates it on demand after a change)
  const TBaseElementStyle& Style() const;

  // --- content
  QString InnerHTML() const;
  QString OuterHTML() const;
  // Replaces the children by the parse of Html in the context of this element.
  void SetInnerHTML(const QString& html);
  // The text of every text node below, a line break for br.
  QString InnerText() const;

  void Changed();  // marks styles and layout of the document out of date

 protected:
  QString FTag;
  THtNodeKind FKind;
  Byte FFlags = 0;
  TSelfClose FSelfClose = TSelfClose::None;
  std::vector<std::pair<QString, QString>> FAttributes;
  TCSSDeclarations FOwnStyle;
  mutable TBaseElementStyle FStyle;
  friend class THtDocument;
  friend class THtStyleResolver;
  void SetDocRecursive(THtDocument* doc);
  void Renumber(size_t from);
};

class TTextElement : public TElement {
 public:
  explicit TTextElement(QString text);

  const QString& Text() const { return FText; }
  void SetText(const QString& text);
  // Sets the text of the node and makes the document take it up (styles and layout are refreshed on the
  // next read).
  void SetAndPrepareContent(const QString& text);

  // The source form of the text as it was parsed, written back while the text is unchanged, so that
  // entity spellings survive a round trip. Empty when the node was made or changed in code.
  const QString& SourceText() const { return FSource; }
  void SetSourceText(const QString& s) { FSource = s; }

  // Layout results (the document is laid out on demand at its layout width).
  std::vector<THtLineBlock> LineBlocks() const;
  Single LineHeight() const;

 private:
  QString FText;
  QString FSource;
};

class TCommentElement : public TElement {
 public:
  explicit TCommentElement(QString text) : TElement(QStringLiteral("#comment"), THtNodeKind::Comment), FText(std::move(text)) {}
  const QString& Text() const { return FText; }

 private:
  QString FText;
};

class TTableCell : public TElement {
 public:
  using TElement::TElement;
  int ColSpan() const;
  int RowSpan() const;
  void SetColSpan(int v);
  void SetRowSpan(int v);
  TTableElement* Table() const;
  TTableRow* Row() const;
  // Grid position (row, column) of the cell's top-left corner; -1 when it is not in a table.
  int RowIndex() const;
  int ColIndex() const;
};

class TTableRow : public TElement {
 public:
  using TElement::TElement;
  TTableElement* Table() const;
  // The cells of this row in source order.
  std::vector<TTableCell*> Cells() const;
  // The cell that starts at column Col of this row; nothing at a position covered by a span.
  TTableCell* CellAt(int col) const;
  int RowIndex() const;
};

class TTableElement : public TElement {
 public:
  using TElement::TElement;
  // Rows of this table (direct or in its row groups), not of nested tables, in source order.
  std::vector<TTableRow*> Rows() const;
  int RowCount() const;
  int ColCount() const;
  TTableRow* Row(int r) const;
  // The cell that starts at (Row, Col); nothing where a span covers the position or no cell stands.
  TTableCell* Cell(int row, int col) const;
  // Adds empty rows at the end (as many cells as the table has columns) or removes the last rows.
  void SetRowCount(int n);
  // Adds empty cells at the end of every row or removes the cells that start at or after column N.
  void SetColCount(int n);
  // Vertical distance between cells (border-spacing; 0 with collapsed borders).
  Single CellSpacingV() const;
  // Laid-out sizes (document pixels).
  Single ColumnWidth(int col) const;
  Single RowHeight(int row) const;

  struct TGrid {
    int Rows = 0, Cols = 0;
    std::vector<TTableRow*> RowElems;
    std::vector<TTableCell*> Origin;   // Rows x Cols: the cell starting here, or nothing
    std::vector<TTableCell*> Covered;  // Rows x Cols: the cell covering this position, or nothing
    TTableCell* At(int r, int c) const { return Origin[size_t(r) * size_t(Cols) + size_t(c)]; }
    TTableCell* CoverAt(int r, int c) const { return Covered[size_t(r) * size_t(Cols) + size_t(c)]; }
  };
  TGrid Grid() const;
};

// The style sheet for the whole document: the panel's Styles and the document's own style elements.
class THtDocument {
 public:
  THtDocument();
  ~THtDocument();
  THtDocument(const THtDocument&) = delete;
  THtDocument& operator=(const THtDocument&) = delete;

  // The root of the tree: a node without tag whose children are the top-level nodes (usually html).
  TElement* Root() const { return &FRoot; }
  TElement* BodyElement() const;
  // The first text node at or after From in document order (From defaults to the body element).
  TTextElement* FirstTextElement(TElement* from = nullptr) const;

  // Parses Html as a whole document, replacing the tree.
  void SetInnerHTML(const QString& html);
  QString InnerHTML() const;
  void Clear();
  // Counts the times the whole tree was replaced (SetInnerHTML, Clear): code that holds nodes across a
  // call into outside code compares it to tell whether they are still there.
  unsigned Generation() const { return FGeneration; }

  // The style sheet applied on top of the built-in defaults (the panel's Styles).
  void SetStyleSheet(const QString& css);
  const QString& StyleSheet() const { return FStyleSheetText; }

  // Takes up changes made to the tree: styles are recomputed and the layout rebuilt on the next read.
  void Recalc();
  void Invalidate() { FStylesValid = false; FLayoutValid = false; }
  void EnsureStyles() const;

  // Layout at a width; rebuilt on demand after a change.
  void SetLayoutWidth(Single w);
  Single LayoutWidth() const { return FLayoutWidth; }
  THtLayout& Layout() const;
  Single ContentHeight() const;
  // How many layouts have been built so far, by any document.
  static uint64_t LayoutCount();

  bool HasDoctype() const { return FHasDoctype; }
  const QString& DoctypeText() const { return FDoctype; }
  void SetDoctype(bool has, const QString& text) { FHasDoctype = has; FDoctype = text; }

  // Finds the picture of an img element's source; without one, only data: addresses resolve (the
  // document never reads files or the network by itself).
  std::function<QImage(const QString& src)> OnResolveImage;
  static QImage DecodeDataUri(const QString& src);

  // Element factory: table elements get their own classes.
  static std::unique_ptr<TElement> CreateElement(const QString& tag);

 private:
  // Held in place: a document costs one allocation less to make and to free.
  mutable TElement FRoot;
  QString FStyleSheetText;
  // Parsed once and shared by every document given the same text; one empty sheet serves every document
  // given none.
  std::shared_ptr<const TCSSStyleSheet> FStyleSheet;
  bool FHasDoctype = false;
  QString FDoctype;
  Single FLayoutWidth = 0;
  unsigned FGeneration = 0;
  mutable bool FStylesValid = false;
  mutable bool FLayoutValid = false;
  mutable std::unique_ptr<THtLayout> FLayout;
  friend class TElement;
};
