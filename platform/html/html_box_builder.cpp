// The box tree of a document: block boxes, inline flows with their items, tables, list markers and
// pictures, from the computed styles.

#include "platform/html/html_box.h"
#include "platform/html/html_layout.h"

#include <algorithm>
#include <unordered_map>

namespace {

// Limits for a table grid. BuildTable refuses a larger one and MakeBox then lays the element out
// as an ordinary block, so its content still appears.
constexpr int kMaxTableColumns = 1000;
constexpr size_t kMaxTableCells = 100000;
// Qt gives the object replacement character no width without a text document: an atomic inline box
// stands in the flow text as a word joiner whose letter spacing is the box's width, between two
// zero-width spaces that allow a break on either side. Inline padding and borders are joiners too.
constexpr QChar kJoiner(0x2060);
constexpr QChar kZeroWidthSpace(0x200B);

bool IsListElement(const TElement* e) { return e->Tag() == QLatin1String("ul") || e->Tag() == QLatin1String("ol"); }

// These take part in a line like a single character, while their content is laid out apart from
// it.
bool IsAtomicDisplay(TDisplayStyle d) {
  return d == TDisplayStyle::dsInlineBlock || d == TDisplayStyle::dsInlineTable || d == TDisplayStyle::dsInlineFlex;
}

// Everything that is neither inline, hidden nor atomic counts, so tables and list items are block
// level too. Text, comment and document nodes are ruled out before their style is read.
bool IsBlockLevel(const TElement* e) {
  if (e->Kind() != THtNodeKind::Element) return false;
  const TDisplayStyle d = e->Style().Display();
  return d != TDisplayStyle::dsInline && d != TDisplayStyle::dsNone && !IsAtomicDisplay(d);
}

bool IsImage(const TElement* e) { return e->Tag() == QLatin1String("img"); }

// Takes the largest value that still fits, with the subtractive pairs in the table: 1994 gives m,
// cm, xc, iv. Zero, negative numbers and those from 4000 up are written in decimal.
QString Roman(int n, bool upper) {
  if (n <= 0 || n >= 4000) return QString::number(n);
  static const int vals[] = {1000, 900, 500, 400, 100, 90, 50, 40, 10, 9, 5, 4, 1};
  static const char* const syms[] = {"m", "cm", "d", "cd", "c", "xc", "l", "xl", "x", "ix", "v", "iv", "i"};
  QString s;
  for (int i = 0; i < 13; ++i)
    while (n >= vals[i]) {
      s += QLatin1String(syms[i]);
      n -= vals[i];
    }
  return upper ? s.toUpper() : s;
}

QString Alpha(int n, bool upper) {
  if (n <= 0) return QString::number(n);
  QString s;
  while (n > 0) {
    // There is no digit for zero, so one is taken off before each division: 26 gives "z"; 28
    // becomes 27, which gives "b" and leaves 1, which gives "a", hence "ab".
    --n;
    s.prepend(QChar(u'a' + n % 26));
    n /= 26;
  }
  return upper ? s.toUpper() : s;
}

// The blank at the end is part of the marker and separates it from the item's text. An empty
// result means no marker at all.
QString MarkerFor(TListStyleType t, int n) {
  switch (t) {
    case TListStyleType::lsNone: return {};
    case TListStyleType::lsDisc: return QStringLiteral("\u2022 ");
    case TListStyleType::lsCircle: return QStringLiteral("\u25E6 ");
    case TListStyleType::lsSquare: return QStringLiteral("\u25AA ");
    case TListStyleType::lsDecimal: return QString::number(n) + QStringLiteral(". ");
    case TListStyleType::lsLowerAlpha: return Alpha(n, false) + QStringLiteral(". ");
    case TListStyleType::lsUpperAlpha: return Alpha(n, true) + QStringLiteral(". ");
    case TListStyleType::lsLowerRoman: return Roman(n, false) + QStringLiteral(". ");
    case TListStyleType::lsUpperRoman: return Roman(n, true) + QStringLiteral(". ");
  }
  return {};
}

// A resolver set on the document takes over completely, data URIs included; they are decoded here
// only when there is none.
QImage ResolveImage(const THtDocument& doc, const QString& src) {
  if (doc.OnResolveImage) return doc.OnResolveImage(src);
  return THtDocument::DecodeDataUri(src);
}
}  // namespace

// Walks the elements once and builds boxes top down. Block-level children get boxes of their own,
// while inline content between them is gathered into the flow of an anonymous block, open as long
// as inline content follows. The maps in the layout hold plain pointers to boxes and flows, which
// stay valid because each is allocated on its own and owned through the tree.
class THtBoxBuilder {
 public:
  THtBoxBuilder(THtLayout& l, const THtDocument& d) : L(l), Doc(d) {}

  std::unique_ptr<THtBox> Run() {
    auto root = std::make_unique<THtBox>();
    // The root box belongs to no element, yet boxes point to a style without owning it. A static
    // one outlives the builder and the tree.
    static const TBaseElementStyle initial;
    root->S = &initial;
    TElement* start = Doc.Root();
    BuildChildren(*root, start);
    return root;
  }

 private:
  THtLayout& L;
  const THtDocument& Doc;
  // The number of the latest item of each list. A list without an entry has had no item yet, and
  // nested lists count apart because each has its own key.
  std::unordered_map<const TElement*, int> FCounters;

  std::unique_ptr<THtBox> MakeBox(const TElement* e) {
    auto b = std::make_unique<THtBox>();
    b->Element = e;
    b->S = &e->Style();
    L.FBoxes[e] = b.get();
    const TDisplayStyle d = b->S->Display();
    if (IsImage(e)) {
      b->Kind = THtBoxKind::Image;
      b->Image = ResolveImage(Doc, e->GetAttribute(QStringLiteral("src")));
      return b;
    }
    if (d == TDisplayStyle::dsTable || d == TDisplayStyle::dsInlineTable) {
      if (auto* t = dynamic_cast<const TTableElement*>(e)) {
        // A refused table leaves the box a plain block, since nothing in it has been changed by
        // then, and falls through to the children below.
        if (BuildTable(*b, t)) return b;
      }
    }
    if (d == TDisplayStyle::dsListItem) Marker(*b, e);
    BuildChildren(*b, e);
    return b;
  }

  // Runs for every list item, also for those that show no marker, so the count goes on. With start
  // 5 the items are 5 and 6; a third with value 10 becomes 10 and the next 11. An item outside any
  // list is numbered 1.
  void Marker(THtBox& b, const TElement* li) {
    const TElement* list = li->Parent();
    while (list && !IsListElement(list)) list = list->Parent();
    int n = 1;
    if (list) {
      auto it = FCounters.find(list);
      if (it == FCounters.end()) {
        bool ok = false;
        const int start = list->GetAttribute(QStringLiteral("start")).trimmed().toInt(&ok);
        it = FCounters.emplace(list, ok ? start : 1).first;
      } else {
        ++it->second;
      }
      bool ok = false;
      const int v = li->GetAttribute(QStringLiteral("value")).trimmed().toInt(&ok);
      if (ok) it->second = v;
      n = it->second;
    }
    b.MarkerText = MarkerFor(b.S->ListStyleType(), n);
    b.HasMarker = !b.MarkerText.isEmpty();
  }

  // Whether an inline element holds block-level content somewhere below it (then it is split around it).
  // Remembered per element: nested inline elements would otherwise walk their subtrees again and again.
  bool HoldsBlock(const TElement* e) {
    const auto known = FHoldsBlock.find(e);
    if (known != FHoldsBlock.end()) return known->second;
    bool holds = false;
    for (int i = 0; i < e->ChildCount() && !holds; ++i) {
      const TElement* c = e->Child(i);
      if (c->Kind() != THtNodeKind::Element || c->Style().Display() == TDisplayStyle::dsNone) continue;
      // Pictures and atomic inlines end the search: whatever they contain is laid out inside them
      // and does not split the line around them.
      holds = IsBlockLevel(c) || (!IsAtomicDisplay(c->Style().Display()) && !IsImage(c) && HoldsBlock(c));
    }
    FHoldsBlock[e] = holds;
    return holds;
  }
  std::unordered_map<const TElement*, bool> FHoldsBlock;

  // The state of the inline content being gathered: Anon is the open anonymous block, null when
  // none is open, and LastSpace says that a collapsible blank coming next would be dropped.
  struct TCollect {
    THtBox* Anon = nullptr;
    bool LastSpace = true;
  };

  // Opens the anonymous block at the first inline content, so a parent with nothing but block
  // children and no text between them gets none. Blanks at the start of a flow are dropped, hence
  // LastSpace.
  THtFlow& FlowOf(THtBox& parent, TCollect& c) {
    if (!c.Anon) {
      auto anon = std::make_unique<THtBox>();
      anon->S = parent.S;
      anon->Flow = std::make_unique<THtFlow>();
      anon->Flow->BlockStyle = parent.S;
      c.Anon = anon.get();
      parent.Kids.push_back(std::move(anon));
      c.LastSpace = true;
    }
    return *c.Anon->Flow;
  }

  void EndFlow(TCollect& c) {
    if (c.Anon) FinishFlow(*c.Anon->Flow);
    c.Anon = nullptr;
  }

  // Starts with a collection of its own, so that the text of this element can neither join the
  // flow outside nor collapse blanks with it.
  void BuildChildren(THtBox& parent, const TElement* e) {
    TCollect c;
    Children(parent, e, c);
    EndFlow(c);
  }

  void Children(THtBox& parent, const TElement* e, TCollect& c) {
    for (int i = 0; i < e->ChildCount(); ++i) {
      const TElement* k = e->Child(i);
      if (k->Kind() == THtNodeKind::Comment) continue;
      if (k->Kind() == THtNodeKind::Document) {
        Children(parent, k, c);
        continue;
      }
      if (k->IsText()) {
        // Blanks between two blocks open a flow too, but AddText adds nothing to it, and
        // FinishFlow leaves it marked as not visible.
        AddText(FlowOf(parent, c), static_cast<const TTextElement*>(k), c);
        continue;
      }
      const TDisplayStyle d = k->Style().Display();
      if (d == TDisplayStyle::dsNone) continue;
      if (IsBlockLevel(k) && !(IsImage(k) && d == TDisplayStyle::dsInline)) {
        // The open flow has to be closed first, so that inline content after the block starts a
        // new one. Text, a div and text again give three kids: anonymous, div, anonymous.
        EndFlow(c);
        parent.Kids.push_back(MakeBox(k));
        continue;
      }
      // inline level
      if (IsImage(k) || IsAtomicDisplay(d)) {
        THtFlow& f = FlowOf(parent, c);
        auto box = MakeBox(k);
        box->Atomic = true;
        THtInlineItem it;
        it.Kind = THtInlineItem::Atomic;
        it.Element = k;
        it.Style = &k->Style();
        // Break opportunities before and after the box, which takes a joiner's place.
        f.Text += kZeroWidthSpace;
        // Taken after the first zero-width space, so the item covers just the joiner that stands
        // for the box.
        it.Start = int(f.Text.size());
        it.Len = 1;
        it.Box = box.get();
        f.Text += kJoiner;
        f.Text += kZeroWidthSpace;
        f.Items.push_back(it);
        parent.Kids.push_back(std::move(box));  // owned here, laid out by the flow
        // A blank after the box is visible space and must be kept.
        c.LastSpace = false;
        continue;
      }
      if (k->HasFlag(TElementFlag::efLineBreak)) {
        THtFlow& f = FlowOf(parent, c);
        // The kind stays Text, so a line break is found through the layout's text map like real
        // text, but Src stays empty because no source characters lie behind it.
        THtInlineItem it;
        it.Element = k;
        it.Style = &k->Style();
        it.Start = int(f.Text.size());
        it.Len = 1;
        f.Text += QChar(QChar::LineSeparator);
        f.Items.push_back(it);
        c.LastSpace = true;
        continue;
      }
      if (HoldsBlock(k)) {
        // The children go straight into this parent with the same collection: inline parts join
        // the open flow, and the block inside interrupts it as if it were a direct child.
        Children(parent, k, c);
        continue;
      }
      InlineBox(parent, k, c);
    }
  }

  void Spacer(THtFlow& f, const TElement* k, Single width) {
    THtInlineItem it;
    it.Kind = THtInlineItem::Spacer;
    it.Element = k;
    it.Style = &k->Style();
    it.Start = int(f.Text.size());
    it.Len = 1;
    it.Shift = width;  // a spacer's width travels here until the flow is shaped
    f.Text += kJoiner;
    f.Items.push_back(it);
  }

  // Left and right edges become spacers in the text, which makes room for them when lines are
  // broken. A 1 pixel border with 4 pixels of padding and no margin gives a spacer of 5. A sum of
  // zero or less adds none.
  void InlineBox(THtBox& parent, const TElement* k, TCollect& c) {
    const TBaseElementStyle& s = k->Style();
    const Single left = s.Border(sdLeft).Width + s.Padding(sdLeft) + s.Margin(sdLeft);
    const Single right = s.Border(sdRight).Width + s.Padding(sdRight) + s.Margin(sdRight);
    const bool paints = s.BackgroundPresent() || s.Border(sdTop).Width > 0 || s.Border(sdBottom).Width > 0 ||
                        s.Border(sdLeft).Width > 0 || s.Border(sdRight).Width > 0;
    THtFlow* f = paints || left > 0 ? &FlowOf(parent, c) : nullptr;
    // Taken before the left spacer goes in, so the painted range includes it; the end is taken
    // after the right one.
    const int start = f ? int(f->Text.size()) : 0;
    if (left > 0) {
      Spacer(*f, k, left);
      c.LastSpace = false;
    }
    Children(parent, k, c);
    if (right > 0) {
      f = &FlowOf(parent, c);
      Spacer(*f, k, right);
      c.LastSpace = false;
    }
    if (paints && c.Anon && c.Anon->Flow.get() == f) f->Boxes.push_back({k, start, int(f->Text.size())});
  }

  void AddText(THtFlow& f, const TTextElement* t, TCollect& c) {
    const TBaseElementStyle& s = t->Style();
    const QString& src = t->Text();
    QString out;
    out.reserve(src.size());
    std::vector<int> from;  // source index of every character of out
    from.reserve(size_t(src.size()) + 1);
    const TWhiteSpace ws = s.WhiteSpace();
    if (ws == TWhiteSpace::wsPre || ws == TWhiteSpace::wsPreWrap) {
      for (qsizetype i = 0; i < src.size(); ++i) {
        const QChar ch = src[i];
        from.push_back(int(i));
        if (ch == QLatin1Char('\r')) {
          // A carriage return with its line feed makes one separator, which maps back to the
          // carriage return.
          if (i + 1 < src.size() && src[i + 1] == QLatin1Char('\n')) ++i;
          out += QChar(QChar::LineSeparator);
        } else if (ch == QLatin1Char('\n')) {
          out += QChar(QChar::LineSeparator);
        } else {
          out += ch;
        }
      }
      if (!out.isEmpty()) c.LastSpace = false;
    } else {
      // Carried over from the text before, so blanks also collapse across element borders: "a "
      // followed by " b" in another element gives one blank.
      bool last = c.LastSpace;
      for (qsizetype i = 0; i < src.size(); ++i) {
        const QChar ch = src[i];
        const bool newline = ch == QLatin1Char('\n') || ch == QLatin1Char('\r');
        if (ws == TWhiteSpace::wsPreLine && newline) {
          // A blank right before a kept line feed would hang at the end of the line. Its source
          // index goes with it, to keep both lists the same length.
          if (!out.isEmpty() && out.back() == QLatin1Char(' ')) {
            out.chop(1);
            from.pop_back();
          }
          out += QChar(QChar::LineSeparator);
          from.push_back(int(i));
          last = true;
        } else if (ch == QLatin1Char(' ') || ch == QLatin1Char('\t') || ch == QLatin1Char('\f') || newline) {
          if (!last) {
            out += QLatin1Char(' ');
            from.push_back(int(i));
          }
          last = true;
        } else {
          out += ch;
          from.push_back(int(i));
          last = false;
        }
      }
      c.LastSpace = last;
    }
    // Text that collapsed away gets no item and so no entry in the layout's text map, though its
    // blanks have already counted for LastSpace.
    if (out.isEmpty()) return;
    THtInlineItem it;
    it.Element = t;
    it.Style = &s;
    it.Start = int(f.Text.size());
    it.Len = int(out.size());
    // One more entry than characters, so the end of a selection has a source position too: "a",
    // two blanks, "b" gives "a b" with the indexes 0, 1, 3 and the end 4.
    from.push_back(from.back() + 1);
    it.Src = std::move(from);
    f.Text += out;
    f.Items.push_back(std::move(it));
  }

  // Adds up the shifts on the way from the text's parent to the block, so a superscript within a
  // superscript rises twice. With a parent font of 16, sub lowers by floor(4.2) = 4 and super
  // raises by floor(6.33) = 6. Alignments not listed add nothing here.
  static Single ShiftOf(const TElement* e, const TElement* stop) {
    // vertical-align of the inline elements between the text and its block, each relative to its parent
    Single shift = 0;
    for (const TElement* p = e; p && p != stop && p->Kind() != THtNodeKind::Document; p = p->Parent()) {
      if (p->Kind() != THtNodeKind::Element) continue;
      const TBaseElementStyle& s = p->Style();
      if (s.Display() != TDisplayStyle::dsInline && p != e) break;
      const TElement* parent = p->Parent();
      const Single pfs = parent && parent->Kind() == THtNodeKind::Element ? parent->Style().FontSize() : s.FontSize();
      switch (s.VerticalAlign()) {
        case TVertAlign::vaSub: shift -= std::floor(pfs / 5 + 1); break;
        case TVertAlign::vaSuper: shift += std::floor(pfs / 3 + 1); break;
        case TVertAlign::vaBaseline: shift += s.VerticalAlignLength(); break;
        default: break;
      }
      if (s.Display() != TDisplayStyle::dsInline) break;
    }
    return shift;
  }

  void FinishFlow(THtFlow& f) {
    // A collapsible blank at the end of the flow shows nothing.
    while (!f.Items.empty() && f.Items.back().Kind == THtInlineItem::Text && f.Items.back().Len > 0 &&
           f.Text[f.Items.back().Start + f.Items.back().Len - 1] == QLatin1Char(' ') &&
           f.Items.back().Style->WhiteSpace() != TWhiteSpace::wsPre &&
           f.Items.back().Style->WhiteSpace() != TWhiteSpace::wsPreWrap) {
      THtInlineItem& it = f.Items.back();
      f.Text.remove(it.Start + it.Len - 1, 1);
      if (!it.Src.empty()) {
        // Drops the entry of the removed blank and moves the end back behind the character now
        // last: for "a " the indexes 0, 1, 2 become 0, 2 and then 0, 1. When the blank was the
        // only character, the item goes away and the loop looks at the one before it.
        it.Src.erase(it.Src.end() - 2);
        it.Src.back() = it.Src.size() > 1 ? it.Src[it.Src.size() - 2] + 1 : it.Src.back();
      }
      if (--it.Len == 0) f.Items.pop_back();
    }
    // Painted ranges were noted before the blank was cut off and may now reach past the text.
    for (auto& b : f.Boxes) b.End = std::min(b.End, int(f.Text.size()));
    f.Visible = false;
    for (const auto& it : f.Items)
      if (it.Len > 0) f.Visible = true;
    const TElement* block = nullptr;
    for (auto& it : f.Items) {
      if (it.Kind == THtInlineItem::Text) {
        const TElement* e = it.Element->Parent();
        // All items of a flow lie in the same block, so it is looked up once, at the first text
        // item.
        if (!block) block = e ? e->NearestBlockParent() : nullptr;
        it.Shift = ShiftOf(e, block);
        // The map stores the item's index, so this must come after the trimming above, and items
        // must not be inserted or removed later.
        L.FText[it.Element].push_back({&f, int(&it - f.Items.data())});
      } else if (it.Kind == THtInlineItem::Atomic) {
        const TBaseElementStyle& s = *it.Style;
        it.Shift = s.VerticalAlign() == TVertAlign::vaBaseline ? s.VerticalAlignLength() : 0;
      }
    }
    // A flow is entered when it is finished, so the flows inside an inline block come before the
    // one that contains it.
    L.FFlows.push_back(&f);
  }

  // False means the grid is too large and the caller must treat the element as a block. A grid
  // without rows or columns is still a table, just one with no cells and no entry in the layout's
  // table map.
  bool BuildTable(THtBox& b, const TTableElement* t) {
    auto tab = std::make_unique<THtTable>();
    tab->Grid = t->Grid();
    const auto& g = tab->Grid;
    if (g.Rows == 0 || g.Cols == 0) {
      b.Kind = THtBoxKind::Table;
      b.Table = std::move(tab);
      return true;
    }
    // The product is formed in size_t because two large int counts could overflow. 1000 rows of
    // 100 columns are just accepted, 1001 are not.
    if (g.Cols > kMaxTableColumns || size_t(g.Rows) * size_t(g.Cols) > kMaxTableCells) return false;
    b.Kind = THtBoxKind::Table;
    // Places where no cell starts stay null, so readers must check. The index is row times columns
    // plus column: row 1, column 2 of three columns is 5.
    tab->Cells.assign(size_t(g.Rows) * size_t(g.Cols), nullptr);
    for (int r = 0; r < g.Rows; ++r)
      for (int c = 0; c < g.Cols; ++c)
        if (const TTableCell* cell = g.At(r, c)) {
          auto cb = std::make_unique<THtBox>();
          cb->Kind = THtBoxKind::Cell;
          cb->Element = cell;
          cb->S = &cell->Style();
          L.FBoxes[cell] = cb.get();
          BuildChildren(*cb, cell);
          tab->Cells[size_t(r) * size_t(g.Cols) + size_t(c)] = cb.get();
          b.Kids.push_back(std::move(cb));
        }
    b.Table = std::move(tab);
    L.FTables[t] = &b;
    return true;
  }
};

// The list counters and remembered answers live in the temporary builder and end with this call,
// so a rebuild numbers its lists afresh.
std::unique_ptr<THtBox> HtBuildBoxes(THtLayout& layout, const THtDocument& doc) { return THtBoxBuilder(layout, doc).Run(); }
