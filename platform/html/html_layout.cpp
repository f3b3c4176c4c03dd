#include "platform/html/html_layout.h"

#include "platform/numeric.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QTextList>
#include <QTextTable>

#include <algorithm>

namespace {

constexpr Single kListIndent = 40;
constexpr int kMaxTableColumns = 1000;
constexpr size_t kMaxTableCells = 100000;
// The text layout's time doubles with every level of tables nested in tables; deeper tables flow as blocks.
constexpr int kMaxTableNesting = 8;

int TableNesting(const TTableElement* t) {
  int depth = 0;
  for (const TElement* p = t->Parent(); p; p = p->Parent())
    if (dynamic_cast<const TTableElement*>(p)) ++depth;
  return depth;
}

QColor ToQColor(TAlphaColor c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c), AlphaOf(c)); }

QStringList FontFamilies(const QString& cssList) {
  QStringList out;
  for (const QString& part : CssSplitTopLevel(cssList, QLatin1Char(','))) {
    QString f = part.trimmed();
    if (f.size() >= 2 && (f.front() == QLatin1Char('"') || f.front() == QLatin1Char('\'')) && f.back() == f.front())
      f = f.mid(1, f.size() - 2).trimmed();
    if (!f.isEmpty()) out << f;
  }
  return out;
}

QFont MakeFont(const TBaseElementStyle& s) {
  QFont f;
  const QStringList families = FontFamilies(s.FontFamily());
  if (!families.isEmpty()) f.setFamilies(families);
  for (const QString& fam : families) {
    const QString l = fam.toLower();
    if (l == QLatin1String("sans-serif")) f.setStyleHint(QFont::SansSerif);
    else if (l == QLatin1String("serif")) f.setStyleHint(QFont::Serif);
    else if (l == QLatin1String("monospace")) f.setStyleHint(QFont::Monospace);
    else continue;
    break;
  }
  f.setPixelSize(std::max(1, int(Round(s.FontSize()))));
  f.setBold(s.TextStyle() & THtTextStyle::Bold);
  f.setItalic(s.TextStyle() & THtTextStyle::Italic);
  f.setUnderline(s.TextStyle() & THtTextStyle::Underline);
  return f;
}

QTextCharFormat MakeCharFormat(const TBaseElementStyle& s, const TElement* textParent) {
  QTextCharFormat cf;
  cf.setFont(MakeFont(s), QTextCharFormat::FontPropertiesAll);
  cf.setForeground(ToQColor(s.TextColor()));
  // A background of an inline element sits behind its text only; block backgrounds go on the block.
  if (textParent && textParent->Style().Display() == TDisplayStyle::dsInline && s.BackgroundPresent()) {
    const TAlphaColor bg = AlphaOf(s.BackgroundColor()) ? s.BackgroundColor() : s.BackgroundGradient().Stops.front().Color;
    cf.setBackground(ToQColor(bg));
  }
  return cf;
}

Qt::Alignment ToQtAlign(THAlign a) {
  switch (a) {
    case THAlign::thLeft: return Qt::AlignLeft | Qt::AlignAbsolute;
    case THAlign::thRight: return Qt::AlignRight | Qt::AlignAbsolute;
    case THAlign::thCenter:
    case THAlign::thXCenter: return Qt::AlignHCenter;
    case THAlign::thJustify: return Qt::AlignJustify;
    case THAlign::thEnd: return Qt::AlignTrailing;
    case THAlign::thInherit:
    case THAlign::thStart: break;
  }
  return Qt::AlignLeading;
}

QTextFrameFormat::BorderStyle ToQtBorder(TBorderStyle s) {
  switch (s) {
    case TBorderStyle::bsNone:
    case TBorderStyle::bsHidden: return QTextFrameFormat::BorderStyle_None;
    case TBorderStyle::bsDotted: return QTextFrameFormat::BorderStyle_Dotted;
    case TBorderStyle::bsDashed: return QTextFrameFormat::BorderStyle_Dashed;
    case TBorderStyle::bsDouble: return QTextFrameFormat::BorderStyle_Double;
    case TBorderStyle::bsGroove: return QTextFrameFormat::BorderStyle_Groove;
    case TBorderStyle::bsRidge: return QTextFrameFormat::BorderStyle_Ridge;
    case TBorderStyle::bsInset: return QTextFrameFormat::BorderStyle_Inset;
    case TBorderStyle::bsOutset: return QTextFrameFormat::BorderStyle_Outset;
    case TBorderStyle::bsSolid: break;
  }
  return QTextFrameFormat::BorderStyle_Solid;
}

QTextListFormat::Style ToQtList(TListStyleType t) {
  switch (t) {
    case TListStyleType::lsNone: return QTextListFormat::ListStyleUndefined;
    case TListStyleType::lsCircle: return QTextListFormat::ListCircle;
    case TListStyleType::lsSquare: return QTextListFormat::ListSquare;
    case TListStyleType::lsDecimal: return QTextListFormat::ListDecimal;
    case TListStyleType::lsLowerAlpha: return QTextListFormat::ListLowerAlpha;
    case TListStyleType::lsUpperAlpha: return QTextListFormat::ListUpperAlpha;
    case TListStyleType::lsLowerRoman: return QTextListFormat::ListLowerRoman;
    case TListStyleType::lsUpperRoman: return QTextListFormat::ListUpperRoman;
    case TListStyleType::lsDisc: break;
  }
  return QTextListFormat::ListDisc;
}

Single Horizontal(const TBaseElementStyle& s, THtSide side) {
  return s.Margin(side) + s.Border(side).Width + s.Padding(side);
}

bool IsListElement(const TElement* e) { return e->Tag() == QLatin1String("ul") || e->Tag() == QLatin1String("ol"); }

}  // namespace

// Builds the QTextDocument of a tree. A flow is the content of the body or of one table cell: its blocks
// are created when content arrives, so that empty block elements take no room, and the margins at the
// top and bottom of a flow are dropped as browsers drop them for documents without a doctype.
class THtLayoutBuilder {
 public:
  explicit THtLayoutBuilder(THtLayout& out) : L(out) {}

  void Run(const THtDocument& doc) {
    QTextDocument& d = *L.FDoc;
    TFlow flow{QTextCursor(&d)};
    TElement* start = doc.BodyElement();
    if (!start) start = doc.Root();
    // Elements above the body (html) contribute to the body's indent.
    std::vector<const TElement*> above;
    for (const TElement* p = start->Parent(); p && p->Kind() == THtNodeKind::Element; p = p->Parent()) above.push_back(p);
    for (auto it = above.rbegin(); it != above.rend(); ++it)
      if ((*it)->Style().IsBlockLike()) flow.Blocks.push_back(*it);
    WalkElement(start, flow);
    FinishFlow(flow);
    L.FEmpty = !flow.AnyContent;
  }

 private:
  struct TFlow {
    explicit TFlow(QTextCursor c) : Cur(std::move(c)) {}
    QTextCursor Cur;
    bool BlockUsed = false;   // the cursor's block holds content or has been formatted for it
    bool NeedBlock = true;    // the next content starts a new block
    bool AtStart = true;      // no block with content yet in this flow
    bool LastWasSpace = true;
    bool PendingBreak = false;
    bool AnyContent = false;
    bool TrailingAfterTable = false;
    Single PendingTop = 0;
    int ContentSerial = 0;  // grows with every block that receives content
    std::vector<const TElement*> Blocks;  // block elements open in this flow, innermost last
  };

  THtLayout& L;
  std::unordered_map<const TElement*, QTextList*> FLists;
  std::unordered_map<const TElement*, bool> FListItemStarted;

  static void HideBlock(QTextCursor& cur) {
    QTextBlockFormat bf = cur.blockFormat();
    bf.setLineHeight(0, QTextBlockFormat::FixedHeight);
    bf.setTopMargin(0);
    bf.setBottomMargin(0);
    cur.setBlockFormat(bf);
  }

  const TElement* Innermost(const TFlow& f) const { return f.Blocks.empty() ? nullptr : f.Blocks.back(); }

  QTextBlockFormat MakeBlockFormat(const TFlow& f) const {
    QTextBlockFormat bf;
    const TElement* inner = Innermost(f);
    if (!inner) return bf;
    const TBaseElementStyle& s = inner->Style();
    bf.setAlignment(ToQtAlign(s.TextAlign()));
    Single left = 0, right = 0;
    int listLevels = 0;
    for (const TElement* b : f.Blocks) {
      if (b->Style().Display() == TDisplayStyle::dsTableCell) continue;  // the cell's padding is the table's
      left += Horizontal(b->Style(), sdLeft);
      right += Horizontal(b->Style(), sdRight);
      if (IsListElement(b)) ++listLevels;
    }
    // Blocks inside a list item line up with the item's text; the item itself is indented by its list.
    if (inner->Style().Display() != TDisplayStyle::dsListItem || FListItemStarted.count(inner)) left += listLevels * kListIndent;
    bf.setLeftMargin(std::max<Single>(0, left));
    bf.setRightMargin(std::max<Single>(0, right));
    if (s.RightToLeft()) bf.setLayoutDirection(Qt::RightToLeft);
    if (s.WhiteSpace() == TWhiteSpace::wsNoWrap || s.WhiteSpace() == TWhiteSpace::wsPre) bf.setNonBreakableLines(true);
    if (s.LineHeight() > 0) {
      if (s.LineHeightIsFactor()) bf.setLineHeight(s.LineHeight() * 100, QTextBlockFormat::ProportionalHeight);
      else bf.setLineHeight(s.LineHeight(), QTextBlockFormat::FixedHeight);
    }
    for (auto it = f.Blocks.rbegin(); it != f.Blocks.rend(); ++it) {
      const TBaseElementStyle& bs = (*it)->Style();
      if ((*it)->Style().Display() == TDisplayStyle::dsTableCell || (*it)->Tag() == QLatin1String("body") ||
          (*it)->Tag() == QLatin1String("html"))
        break;  // those paint their own background
      if (bs.BackgroundPresent()) {
        const TAlphaColor bg = AlphaOf(bs.BackgroundColor()) ? bs.BackgroundColor() : bs.BackgroundGradient().Stops.front().Color;
        bf.setBackground(ToQColor(bg));
        break;
      }
    }
    return bf;
  }

  void EnsureBlock(TFlow& f) {
    if (!f.NeedBlock && f.BlockUsed) return;
    QTextBlockFormat bf = MakeBlockFormat(f);
    bf.setTopMargin(f.AtStart ? 0 : std::max<Single>(0, f.PendingTop));
    const TElement* inner = Innermost(f);
    const QTextCharFormat cf = inner ? MakeCharFormat(inner->Style(), nullptr) : QTextCharFormat();
    if (!f.BlockUsed) {
      f.Cur.setBlockFormat(bf);
      f.Cur.mergeBlockCharFormat(cf);  // merged: in a cell this format also holds the cell's own
    } else {
      f.Cur.insertBlock(bf, cf);
    }
    if (inner && inner->Style().Display() == TDisplayStyle::dsListItem && !FListItemStarted.count(inner)) {
      FListItemStarted[inner] = true;
      AddToList(inner, f);
    }
    f.BlockUsed = true;
    f.NeedBlock = false;
    f.AtStart = false;
    f.PendingTop = 0;
    f.LastWasSpace = true;
    f.PendingBreak = false;
    f.AnyContent = true;
    f.TrailingAfterTable = false;
    ++f.ContentSerial;
  }

  void AddToList(const TElement* item, TFlow& f) {
    const TElement* list = item->Parent();
    while (list && !IsListElement(list)) list = list->Parent();
    QTextList* ql = nullptr;
    if (list) {
      auto it = FLists.find(list);
      if (it != FLists.end()) ql = it->second;
    }
    if (ql) {
      ql->add(f.Cur.block());
      return;
    }
    int level = 0;
    for (const TElement* b : f.Blocks)
      if (IsListElement(b)) ++level;
    QTextListFormat lf;
    lf.setStyle(ToQtList(item->Style().ListStyleType()));
    lf.setIndent(std::max(1, level));
    ql = f.Cur.createList(lf);
    if (list) FLists[list] = ql;
  }

  void FinishFlow(TFlow& f) {
    if (f.TrailingAfterTable) HideBlock(f.Cur);
    if (f.BlockUsed && !f.TrailingAfterTable) {
      QTextBlockFormat bf = f.Cur.blockFormat();
      bf.setBottomMargin(0);
      f.Cur.setBlockFormat(bf);
    }
  }

  void InsertText(const TTextElement* t, TFlow& f) {
    const TBaseElementStyle& s = t->Style();
    const QString& src = t->Text();
    QString out;
    out.reserve(src.size());
    const TWhiteSpace ws = s.WhiteSpace();
    const bool atBlockStart = f.NeedBlock || !f.BlockUsed;
    if (ws == TWhiteSpace::wsPre || ws == TWhiteSpace::wsPreWrap) {
      for (int i = 0; i < src.size(); ++i) {
        const QChar c = src[i];
        if (c == QLatin1Char('\r')) {
          if (i + 1 < src.size() && src[i + 1] == QLatin1Char('\n')) ++i;
          out += QChar(QChar::LineSeparator);
        } else if (c == QLatin1Char('\n')) {
          out += QChar(QChar::LineSeparator);
        } else {
          out += c;
        }
      }
      f.LastWasSpace = false;
    } else {
      bool last = atBlockStart ? true : f.LastWasSpace;
      for (const QChar c : src) {
        const bool newline = c == QLatin1Char('\n') || c == QLatin1Char('\r');
        if (ws == TWhiteSpace::wsPreLine && newline) {
          if (!out.isEmpty() && out.back() == QLatin1Char(' ')) out.chop(1);
          out += QChar(QChar::LineSeparator);
          last = true;
        } else if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\f') || newline) {
          if (!last) out += QLatin1Char(' ');
          last = true;
        } else {
          out += c;
          last = false;
        }
      }
      if (out.isEmpty()) return;  // blanks between blocks show nothing
      f.LastWasSpace = last;
    }
    if (out.isEmpty() && !atBlockStart) return;
    const bool keepSpace = f.LastWasSpace;
    EnsureBlock(f);
    f.LastWasSpace = keepSpace;
    const QTextCharFormat cf = MakeCharFormat(s, t->Parent());
    if (f.PendingBreak) {
      f.Cur.insertText(QString(QChar(QChar::LineSeparator)), cf);
      f.PendingBreak = false;
    }
    const int pos = f.Cur.position();
    f.Cur.insertText(out, cf);
    L.FText[t] = {pos, int(out.size())};
  }

  void LineBreak(const TElement* br, TFlow& f) {
    const bool fresh = f.NeedBlock || !f.BlockUsed;
    if (fresh) {
      EnsureBlock(f);  // a line break alone still makes a line
      f.Cur.mergeBlockCharFormat(MakeCharFormat(br->Style(), nullptr));
    } else if (f.PendingBreak) {
      f.Cur.insertText(QString(QChar(QChar::LineSeparator)), MakeCharFormat(br->Style(), nullptr));
    }
    // The break itself shows only when something follows it in the block.
    f.PendingBreak = true;
    f.LastWasSpace = true;
  }

  void WalkChildren(const TElement* e, TFlow& f) {
    for (int i = 0; i < e->ChildCount(); ++i) Walk(e->Child(i), f);
  }

  void Walk(const TElement* e, TFlow& f) {
    switch (e->Kind()) {
      case THtNodeKind::Text:
        InsertText(static_cast<const TTextElement*>(e), f);
        return;
      case THtNodeKind::Comment:
        return;
      case THtNodeKind::Document:
        WalkChildren(e, f);
        return;
      case THtNodeKind::Element:
        break;
    }
    WalkElement(e, f);
  }

  void WalkElement(const TElement* e, TFlow& f) {
    if (e->Kind() == THtNodeKind::Document) {
      WalkChildren(e, f);
      return;
    }
    const TBaseElementStyle& s = e->Style();
    switch (s.Display()) {
      case TDisplayStyle::dsNone:
        return;
      case TDisplayStyle::dsInline:
      case TDisplayStyle::dsInlineBlock:
      case TDisplayStyle::dsInlineFlex:
        if (e->HasFlag(TElementFlag::efLineBreak)) LineBreak(e, f);
        else WalkChildren(e, f);
        return;
      case TDisplayStyle::dsTable:
      case TDisplayStyle::dsInlineTable:
        if (auto* t = dynamic_cast<const TTableElement*>(e)) {
          BuildTable(t, f);
          return;
        }
        break;
      default:
        break;
    }
    // A block: its content starts a new block and whatever follows it does too.
    f.NeedBlock = true;
    f.PendingTop = std::max(f.PendingTop, s.Margin(sdTop));
    f.Blocks.push_back(e);
    const int serial = f.ContentSerial;
    WalkChildren(e, f);
    f.Blocks.pop_back();
    if (f.ContentSerial != serial && f.BlockUsed && !f.TrailingAfterTable) {
      QTextBlockFormat bf = f.Cur.blockFormat();
      bf.setBottomMargin(std::max<qreal>(bf.bottomMargin(), std::max<Single>(0, s.Margin(sdBottom))));
      f.Cur.setBlockFormat(bf);
    } else {
      f.PendingTop = std::max(f.PendingTop, s.Margin(sdBottom));  // an empty block's margins collapse through
    }
    f.NeedBlock = true;
    f.PendingBreak = false;
  }

  void BuildTable(const TTableElement* t, TFlow& f) {
    const TTableElement::TGrid g = t->Grid();
    if (g.Rows == 0 || g.Cols == 0) return;
    if (g.Cols > kMaxTableColumns || size_t(g.Rows) * size_t(g.Cols) > kMaxTableCells ||
        TableNesting(t) >= kMaxTableNesting) {
      // Too large or too deeply nested to lay out as a grid: the cells' content flows as blocks instead.
      f.NeedBlock = true;
      f.Blocks.push_back(t);
      WalkChildren(t, f);
      f.Blocks.pop_back();
      f.NeedBlock = true;
      return;
    }
    const TBaseElementStyle& ts = t->Style();
    QTextTableFormat tf;
    tf.setTopMargin(f.AtStart ? 0 : std::max<Single>(f.PendingTop, ts.Margin(sdTop)));
    tf.setBottomMargin(0);  // the next block takes it as its top margin
    Single left = 0;
    for (const TElement* b : f.Blocks)
      if (b->Style().Display() != TDisplayStyle::dsTableCell) left += Horizontal(b->Style(), sdLeft);
    tf.setLeftMargin(std::max<Single>(0, left + ts.Margin(sdLeft)));
    tf.setRightMargin(std::max<Single>(0, ts.Margin(sdRight)));
    tf.setBorder(ts.BorderTopWidthPx());
    tf.setBorderBrush(ToQColor(ts.BorderTopColor()));
    tf.setBorderStyle(ToQtBorder(ts.BorderTopStyle()));
    tf.setBorderCollapse(ts.BorderCollapse());
    tf.setCellSpacing(ts.BorderCollapse() ? 0 : ts.BorderSpacingH());
    tf.setCellPadding(0);
    tf.setAlignment(Qt::AlignLeft);
    if (ts.HasWidth())
      tf.setWidth(QTextLength(ts.WidthIsPercent() ? QTextLength::PercentageLength : QTextLength::FixedLength, ts.Width()));
    if (ts.BackgroundPresent()) {
      const TAlphaColor bg = AlphaOf(ts.BackgroundColor()) ? ts.BackgroundColor() : ts.BackgroundGradient().Stops.front().Color;
      tf.setBackground(ToQColor(bg));
    }
    QList<QTextLength> widths;
    for (int c = 0; c < g.Cols; ++c) {
      QTextLength w;
      for (int r = 0; r < g.Rows; ++r) {
        const TTableCell* cell = g.At(r, c);
        if (cell && cell->ColSpan() == 1 && cell->Style().HasWidth()) {
          const TBaseElementStyle& cs = cell->Style();
          w = QTextLength(cs.WidthIsPercent() ? QTextLength::PercentageLength : QTextLength::FixedLength, cs.Width());
          break;
        }
      }
      widths << w;
    }
    tf.setColumnWidthConstraints(widths);

    // A table inserted at the end of a block splits it: the block stays above the table.
    if (f.BlockUsed) f.Cur.movePosition(QTextCursor::EndOfBlock);
    QTextTable* qt = f.Cur.insertTable(g.Rows, g.Cols, tf);
    L.FTables[t] = qt;
    for (int r = 0; r < g.Rows; ++r)
      for (int c = 0; c < g.Cols; ++c)
        if (const TTableCell* cell = g.At(r, c)) {
          int rs = 1, cs = 1;
          while (r + rs < g.Rows && g.CoverAt(r + rs, c) == cell) ++rs;
          while (c + cs < g.Cols && g.CoverAt(r, c + cs) == cell) ++cs;
          if (rs > 1 || cs > 1) qt->mergeCells(r, c, rs, cs);
        }
    for (int r = 0; r < g.Rows; ++r)
      for (int c = 0; c < g.Cols; ++c) {
        const TTableCell* cell = g.At(r, c);
        if (!cell) continue;
        QTextTableCell qc = qt->cellAt(r, c);
        const TBaseElementStyle& s = cell->Style();
        QTextTableCellFormat cf = qc.format().toTableCellFormat();
        cf.setTopPadding(s.Padding(sdTop));
        cf.setRightPadding(s.Padding(sdRight));
        cf.setBottomPadding(s.Padding(sdBottom));
        cf.setLeftPadding(s.Padding(sdLeft));
        switch (s.VerticalAlign()) {
          case TVertAlign::vaMiddle: cf.setVerticalAlignment(QTextCharFormat::AlignMiddle); break;
          case TVertAlign::vaBottom: cf.setVerticalAlignment(QTextCharFormat::AlignBottom); break;
          default: cf.setVerticalAlignment(QTextCharFormat::AlignTop); break;
        }
        if (s.BackgroundPresent()) {
          const TAlphaColor bg = AlphaOf(s.BackgroundColor()) ? s.BackgroundColor() : s.BackgroundGradient().Stops.front().Color;
          cf.setBackground(ToQColor(bg));
        }
        cf.setTopBorder(s.Border(sdTop).Width);
        cf.setRightBorder(s.Border(sdRight).Width);
        cf.setBottomBorder(s.Border(sdBottom).Width);
        cf.setLeftBorder(s.Border(sdLeft).Width);
        cf.setTopBorderBrush(ToQColor(s.Border(sdTop).Color));
        cf.setRightBorderBrush(ToQColor(s.Border(sdRight).Color));
        cf.setBottomBorderBrush(ToQColor(s.Border(sdBottom).Color));
        cf.setLeftBorderBrush(ToQColor(s.Border(sdLeft).Color));
        cf.setTopBorderStyle(ToQtBorder(s.Border(sdTop).Style));
        cf.setRightBorderStyle(ToQtBorder(s.Border(sdRight).Style));
        cf.setBottomBorderStyle(ToQtBorder(s.Border(sdBottom).Style));
        cf.setLeftBorderStyle(ToQtBorder(s.Border(sdLeft).Style));
        qc.setFormat(cf);
        TFlow cellFlow(qc.firstCursorPosition());
        cellFlow.Blocks.push_back(cell);
        WalkChildren(cell, cellFlow);
        FinishFlow(cellFlow);
        if (!cellFlow.AnyContent) {
          // An empty cell still has the height of a line of its font.
          cellFlow.Cur.mergeBlockCharFormat(MakeCharFormat(s, nullptr));
          QTextBlockFormat bf;
          bf.setAlignment(ToQtAlign(s.TextAlign()));
          cellFlow.Cur.setBlockFormat(bf);
        }
      }
    f.Cur.setPosition(qt->lastPosition());
    f.Cur.movePosition(QTextCursor::NextBlock);
    f.BlockUsed = false;
    f.NeedBlock = true;
    f.AtStart = false;
    f.PendingTop = std::max<Single>(0, ts.Margin(sdBottom));
    f.AnyContent = true;
    f.TrailingAfterTable = true;
    ++f.ContentSerial;
  }
};

THtLayout::THtLayout() : FDoc(std::make_unique<QTextDocument>()) {}
THtLayout::~THtLayout() = default;

void THtLayout::Build(const THtDocument& doc, Single width) {
  FDoc = std::make_unique<QTextDocument>();
  FDoc->setUndoRedoEnabled(false);
  FDoc->setDocumentMargin(0);
  FDoc->setIndentWidth(kListIndent);
  FText.clear();
  FTables.clear();
  THtLayoutBuilder(*this).Run(doc);
  SetWidth(width);
}

void THtLayout::SetWidth(Single width) { FDoc->setTextWidth(width > 0 ? width : -1); }

Single THtLayout::ContentHeight() const { return FEmpty ? 0 : Single(FDoc->size().height()); }

Single THtLayout::IdealWidth() const { return FEmpty ? 0 : Single(FDoc->idealWidth()); }

std::vector<THtLineBlock> THtLayout::LineBlocks(const TTextElement* e) const {
  std::vector<THtLineBlock> out;
  const auto it = FText.find(e);
  if (it == FText.end() || it->second.Len == 0) return out;
  FDoc->size();  // makes the layout complete
  const int start = it->second.Pos, end = it->second.Pos + it->second.Len;
  QAbstractTextDocumentLayout* dl = FDoc->documentLayout();
  for (QTextBlock b = FDoc->findBlock(start); b.isValid() && b.position() < end; b = b.next()) {
    const QTextLayout* tl = b.layout();
    if (!tl) continue;
    const QRectF br = dl->blockBoundingRect(b);
    const QString text = b.text();
    for (int i = 0; i < tl->lineCount(); ++i) {
      const QTextLine line = tl->lineAt(i);
      const int ls = b.position() + line.textStart();
      const int le = ls + line.textLength();
      const int s = std::max(ls, start), en = std::min(le, end);
      if (s >= en) continue;
      QString piece = text.mid(s - b.position(), en - s);
      piece.remove(QChar(QChar::LineSeparator));
      if (piece.isEmpty()) continue;
      THtLineBlock lb;
      lb.Element = const_cast<TTextElement*>(e);
      const qreal x1 = line.cursorToX(s - b.position()), x2 = line.cursorToX(en - b.position());
      lb.Left = Single(br.left() + std::min(x1, x2));
      lb.Width = Single(std::abs(x2 - x1));
      lb.Top = Single(br.top() + line.y());
      lb.Height = Single(line.height());
      lb.Baseline = Single(line.ascent());
      lb.Text = piece;
      out.push_back(std::move(lb));
    }
  }
  return out;
}

bool THtLayout::TextRange(const TTextElement* e, int& pos, int& len) const {
  const auto it = FText.find(e);
  if (it == FText.end()) return false;
  pos = it->second.Pos;
  len = it->second.Len;
  return true;
}

TTextElement* THtLayout::TextElementAt(int position, int* offset) const {
  for (const auto& [e, r] : FText)
    if (position >= r.Pos && position <= r.Pos + r.Len && r.Len > 0) {
      if (offset) *offset = position - r.Pos;
      return static_cast<TTextElement*>(const_cast<TElement*>(e));
    }
  return nullptr;
}

TTextElement* THtLayout::ElementAtPoint(Single x, Single y, int* offset) const {
  if (FEmpty) return nullptr;
  FDoc->size();
  const int pos = FDoc->documentLayout()->hitTest(QPointF(x, y), Qt::FuzzyHit);
  return pos < 0 ? nullptr : TextElementAt(pos, offset);
}

Single THtLayout::LineHeight(const TTextElement* e) const {
  const auto blocks = LineBlocks(e);
  if (!blocks.empty()) return blocks.front().Height;
  return Single(QFontMetricsF(MakeFont(e->Style())).lineSpacing());
}

Single THtLayout::ColumnWidth(const TTableElement* t, int col) const {
  const auto it = FTables.find(t);
  if (it == FTables.end()) return 0;
  FDoc->size();
  QTextTable* qt = it->second;
  if (col < 0 || col >= qt->columns()) return 0;
  for (int r = 0; r < qt->rows(); ++r) {
    const QTextTableCell c = qt->cellAt(r, col);
    if (c.column() != col || c.columnSpan() != 1) continue;
    const QTextTableCellFormat f = c.format().toTableCellFormat();
    const QRectF br = FDoc->documentLayout()->blockBoundingRect(c.firstCursorPosition().block());
    return Single(br.width() + f.leftPadding() + f.rightPadding());
  }
  return 0;
}

Single THtLayout::RowHeight(const TTableElement* t, int row) const {
  const auto it = FTables.find(t);
  if (it == FTables.end()) return 0;
  FDoc->size();
  QTextTable* qt = it->second;
  if (row < 0 || row >= qt->rows()) return 0;
  Single best = 0;
  QAbstractTextDocumentLayout* dl = FDoc->documentLayout();
  for (int c = 0; c < qt->columns(); ++c) {
    const QTextTableCell cell = qt->cellAt(row, c);
    if (cell.row() != row || cell.column() != c || cell.rowSpan() != 1) continue;
    const QTextTableCellFormat f = cell.format().toTableCellFormat();
    const QRectF first = dl->blockBoundingRect(cell.firstCursorPosition().block());
    const QRectF last = dl->blockBoundingRect(cell.lastCursorPosition().block());
    best = std::max(best, Single(last.bottom() - first.top() + f.topPadding() + f.bottomPadding()));
  }
  return best;
}

void THtLayout::Paint(QPainter& painter) const {
  if (FEmpty) return;
  QAbstractTextDocumentLayout::PaintContext ctx;
  ctx.palette.setColor(QPalette::Text, Qt::black);
  FDoc->documentLayout()->draw(&painter, ctx);
}
