/*
 * Lays a document's box tree out for a given width and answers questions about the result. Build
 * makes the boxes and numbers their text, and SetWidth runs TLayouter over the tree through
 * Relayout whenever the width changes. Blocks, text flows and tables pass a TState along, which
 * carries the vertical position, the margins still collapsing and the list markers waiting for a
 * line. Results are written into the boxes, flows and tables themselves, in coordinates of the
 * whole layout. The queries at the end read them, so they need a layout that has run.
 */
#include "platform/html/html_layout.h"

#include "platform/html/html_box.h"

#include <QFontMetricsF>
#include <QTextBoundaryFinder>
#include <QTextLine>

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace {

// A break after "/" followed by a letter or digit ("example.com/path") is no break for browsers.
bool JoinedAfterSlash(const QString& text, int pos) {
  // pos is the index of the character after the break. In "a/b" position 2 is joined; in "a/ b" it
  // is not, and neither end of the text ever is.
  return pos > 0 && pos < int(text.size()) && text[pos - 1] == QLatin1Char('/') && text[pos].isLetterOrNumber();
}


// Wide enough to stand for no limit on a line's width; also the starting distance of the point
// search.
constexpr Single kHuge = 1e6f;

// The opposite side takes v - Half(v), so both parts add up to v again: 3/64 splits into 1/64 and
// 2/64.
Single Half(Single v) { return std::floor(v * 32) / 64; }  // v / 2 on the layout's 1/64 grid, rounded down
// The leading above a line's text: half the room the line height leaves, in whole pixels.
Single HalfLeading(Single v) { return std::floor(v / 2); }

// The advance of a line's text without its trailing blanks. Qt's natural width adds the overhang of the
// last glyph; browsers measure by advances alone. Qt's advance holds the trailing blanks, which are taken
// off by their fonts' blank widths (asking Qt for positions costs a shaping of the line).
Single LineAdvance(const QTextLine& line, const THtFlow& f) {
  const QString& text = f.Text;
  const int start = line.textStart();
  int end = start + line.textLength();
  // The separator of a forced break is stepped over so that blanks in front of it are found.
  if (end > start && text[end - 1] == QChar(QChar::LineSeparator)) --end;
  Single blanks = 0;
  while (end > start && (text[end - 1] == QLatin1Char(' ') || text[end - 1] == QLatin1Char('\t'))) {
    // A tab's width depends on where it starts, so there is no fixed width to take off. Here Qt is
    // asked for the distance up to the tab.
    if (text[end - 1] == QLatin1Char('\t')) return Single(std::abs(line.cursorToX(end - 1) - line.cursorToX(start)));
    // The search finds the first item starting behind the blank; the one before it holds the blank
    // and gives the font. A blank in front of the first item takes the block's font.
    auto it = std::upper_bound(f.Items.begin(), f.Items.end(), end - 1,
                               [](int pos, const THtInlineItem& item) { return pos < item.Start; });
    blanks += it == f.Items.begin() ? HtFontFor(*f.BlockStyle).SpaceAdvance : HtFontFor(*std::prev(it)->Style).SpaceAdvance;
    --end;
  }
  return std::max<Single>(0, Single(line.horizontalAdvance()) - blanks);
}


// Vertical margins that meet and collapse: the largest positive one plus the most negative one.
// Margins of 20, 10 and -5 give 15, not 25.
struct TStrut {
  Single Pos = 0, Neg = 0;
  void Add(Single m) {
    if (m > 0) Pos = std::max(Pos, m);
    else Neg = std::min(Neg, m);
  }
  Single Sum() const { return Pos + Neg; }
};

// The running state of a column of blocks. Y is the bottom of what has been placed; Strut holds
// margins met since then, not yet added to Y because later ones may still collapse with them.
struct TState {
  Single Y = 0;
  TStrut Strut;
  std::vector<THtBox*> Pending;  // boxes whose top waits for their first content
  std::vector<THtBox*> Markers;  // list items whose marker waits for a first line
  // Called when something ends the collapsing, such as text, a border or padding. The waiting
  // boxes share one top, since nothing separated their top margins. A second call in a row changes
  // nothing.
  void Resolve() {
    Y += Strut.Sum();
    Strut = {};
    for (THtBox* b : Pending) b->Y = Y;
    Pending.clear();
  }
};

// Has no fields of its own: what must last is in the boxes, and what belongs to one pass is in the
// TState handed down.
class TLayouter {
 public:
  void LayoutRoot(THtBox& root, Single width) {
    root.X = 0;
    root.W = width;
    TState st;
    root.Y = 0;
    Children(root, 0, width, st);
    // Spends the margin left after the last block, so that it counts towards the root's height.
    st.Resolve();
    root.H = st.Y;
    PlaceLeftMarkers(st, st.Y);
  }

  void Intrinsic(THtBox& b);

 private:
  // Margins and padding, the vertical ones too, resolve against cbW, the width of the containing
  // block. Anonymous boxes have no element and so no edges.
  void BoxMetrics(THtBox& b, Single cbW) {
    const TBaseElementStyle& s = *b.S;
    if (!b.Element) {
      for (int i = 0; i < 4; ++i) b.Bd[i] = b.Pd[i] = b.Mg[i] = 0;
      return;
    }
    for (int i = 0; i < 4; ++i) {
      const THtSide side = THtSide(i);
      b.Bd[i] = s.Border(side).Width;
      b.Pd[i] = s.PaddingLength(side).Resolve(cbW);
      b.Mg[i] = s.MarginLength(side).Resolve(cbW);
    }
    // Cells have no margins; the table's spacing sets them apart.
    if (b.Kind == THtBoxKind::Cell) b.Mg[0] = b.Mg[1] = b.Mg[2] = b.Mg[3] = 0;
  }

  // Boxes that keep their children's margins inside. Block gives them a TState of their own.
  static bool IsBfcRoot(const THtBox& b) {
    return b.Kind == THtBoxKind::Cell || b.Atomic || (b.Element && b.S->OverflowHidden()) || b.Kind == THtBoxKind::Table;
  }
  // Width and height of the box's own (anonymous blocks have none).
  static bool OwnWidth(const THtBox& b) { return b.Element && b.S->HasWidth(); }
  static bool OwnHeight(const THtBox& b) { return b.Element && b.S->HasHeight(); }

  // Returns the width inside border and padding. A border-box width of 50% in 500 with edges of 20
  // gives 250 - 20 = 230. Without a width of its own the box fills what margins and edges leave; a
  // cell ignores its own width here, since its column decides.
  Single ContentWidthFor(THtBox& b, Single cbW) {
    const TBaseElementStyle& s = *b.S;
    const Single extra = b.Bd[sdLeft] + b.Bd[sdRight] + b.Pd[sdLeft] + b.Pd[sdRight];
    if (OwnWidth(b) && b.Kind != THtBoxKind::Cell) {
      Single w = s.WidthIsPercent() ? s.Width() * cbW / 100 : s.Width();
      if (s.BorderBoxSizing()) w -= extra;
      return std::max<Single>(0, w);
    }
    return std::max<Single>(0, cbW - b.Mg[sdLeft] - b.Mg[sdRight] - extra);
  }

  // For markers that no line has taken: the baseline goes where the item's font would have it at
  // the top of the item. The given y stands in when the item's own Y is not above zero.
  void PlaceLeftMarkers(TState& st, Single y) {
    for (THtBox* li : st.Markers) {
      const THtFont& f = HtFontFor(*li->S);
      li->MarkerBaseline = (li->Y > 0 ? li->Y : y) + li->Bd[sdTop] + li->Pd[sdTop] + f.Ascent;
      li->MarkerPlaced = true;
    }
    st.Markers.clear();
  }

  void Children(THtBox& b, Single cx, Single cw, TState& st) {
    // A box with a flow is laid out by its flow alone, which also places the atomic boxes standing
    // in its text.
    if (b.Flow) {
      LayoutFlow(b, *b.Flow, cx, cw, st);
      return;
    }
    for (auto& k : b.Kids) {
      if (k->Atomic) continue;  // laid out by its flow
      Block(*k, cx, cw, st);
    }
  }

  // Places one block at the current position. The top margin goes into the strut, then the content
  // is laid out, then the bottom margin goes into the strut for whatever follows. Border, padding
  // or an own formatting context at an edge stops the collapsing there.
  void Block(THtBox& b, Single cbX, Single cbW, TState& st) {
    if (b.Kind == THtBoxKind::Table) {
      Table(b, cbX, cbW, st);
      return;
    }
    BoxMetrics(b, cbW);
    const TBaseElementStyle& s = *b.S;
    Single cw = ContentWidthFor(b, cbW);
    const Single extra = b.Bd[sdLeft] + b.Bd[sdRight] + b.Pd[sdLeft] + b.Pd[sdRight];
    // Replaces the width from above and sets b.H, which the image branch below relies on.
    if (b.Kind == THtBoxKind::Image) ImageSize(b, cbW, cw);
    // auto margins centre a block that has a width of its own
    const bool autoL = b.Element && s.MarginLength(sdLeft).Auto, autoR = b.Element && s.MarginLength(sdRight).Auto;
    if ((OwnWidth(b) || b.Kind == THtBoxKind::Image) && (autoL || autoR)) {
      // A width of 300 in 500 leaves 200, so two auto margins get 100 each and a single one gets
      // 200. A box wider than its container gets 0.
      const Single room = std::max<Single>(0, cbW - cw - extra - (autoL ? 0 : b.Mg[sdLeft]) - (autoR ? 0 : b.Mg[sdRight]));
      if (autoL && autoR) b.Mg[sdLeft] = b.Mg[sdRight] = room / 2;
      else if (autoL) b.Mg[sdLeft] = room;
      else b.Mg[sdRight] = room;
    }
    b.X = cbX + b.Mg[sdLeft];
    b.W = cw + extra;
    st.Strut.Add(b.Mg[sdTop]);
    const bool bfc = IsBfcRoot(b);
    // Something lies between the box's top margin and its first child's. Without it both margins
    // collapse, and the box's top stays open until the first content is met.
    const bool topSep = b.Bd[sdTop] > 0 || b.Pd[sdTop] > 0 || bfc || b.Kind == THtBoxKind::Image;
    if (topSep) {
      st.Resolve();
      b.Y = st.Y;
      st.Y += b.Bd[sdTop] + b.Pd[sdTop];
    } else {
      st.Pending.push_back(&b);
    }
    if (b.HasMarker) st.Markers.push_back(&b);
    const Single cx = b.X + b.Bd[sdLeft] + b.Pd[sdLeft];
    const Single contentTop = st.Y;
    if (b.Kind == THtBoxKind::Image) {
      st.Y += b.H;
    } else if (bfc) {
      // A fresh strut keeps the margins inside. The markers travel in and back out, because the
      // first line in here may be the one an outer list item waits for.
      TState inner;
      inner.Y = st.Y;
      inner.Markers = std::move(st.Markers);
      Children(b, cx, cw, inner);
      inner.Resolve();
      st.Markers = std::move(inner.Markers);
      st.Y = inner.Y;
    } else {
      Children(b, cx, cw, st);
    }
    const bool hasHeight = OwnHeight(b) && b.Kind != THtBoxKind::Image;
    const bool bottomSep = b.Bd[sdBottom] > 0 || b.Pd[sdBottom] > 0 || bfc || hasHeight || b.Kind == THtBoxKind::Image;
    if (bottomSep) {
      // The last child's bottom margin is spent before the bottom edge and so stays inside the
      // box.
      if (b.Kind != THtBoxKind::Image) st.Resolve();
      if (hasHeight) {
        Single h = s.Height();
        if (s.BorderBoxSizing()) h = std::max<Single>(0, h - b.Bd[sdTop] - b.Bd[sdBottom] - b.Pd[sdTop] - b.Pd[sdBottom]);
        // Measured from the content's top, not from where the content ended: taller content
        // overflows and what follows starts below the declared height. contentTop may predate the
        // collapsed margin, so b.Y, final by now, is taken into account as well.
        st.Y = std::max(contentTop, b.Y + b.Bd[sdTop] + b.Pd[sdTop]) + h;
      }
      st.Y += b.Pd[sdBottom] + b.Bd[sdBottom];
      b.H = st.Y - b.Y;
    } else {
      // A box still in the list has met no Resolve since it was added, so it holds no content.
      auto it = std::find(st.Pending.begin(), st.Pending.end(), &b);
      if (it != st.Pending.end()) {
        // never reached content: an empty block, its margins collapse through it
        st.Pending.erase(it);
        // The strut is read but not spent; the bottom margin added below can still collapse with
        // it.
        b.Y = st.Y + st.Strut.Sum();
        b.H = 0;
      } else {
        b.H = st.Y - b.Y;
      }
    }
    if (b.HasMarker && !b.MarkerPlaced) {
      // Being listed still means that no line in the item took the marker. It has to leave the
      // list, or the first line of a later item would take it.
      auto it = std::find(st.Markers.begin(), st.Markers.end(), &b);
      if (it != st.Markers.end()) {
        st.Markers.erase(it);
        const THtFont& f = HtFontFor(*b.S);
        b.MarkerBaseline = b.Y + b.Bd[sdTop] + b.Pd[sdTop] + f.Ascent;
        b.MarkerPlaced = true;
      }
    }
    if (b.HasMarker) MarkerX(b, cx);
    // Left open for the next sibling or for the parent's own bottom margin.
    st.Strut.Add(b.Mg[sdBottom]);
  }

  void MarkerX(THtBox& b, Single contentLeft) {
    const THtFont& f = HtFontFor(*b.S);
    const TListStyleType t = b.S->ListStyleType();
    if (t == TListStyleType::lsDisc || t == TListStyleType::lsCircle || t == TListStyleType::lsSquare) {
      // A bullet's room grows with the font: an ascent of 15 puts it floor(10) + 8 = 18 left of
      // the content.
      b.MarkerX = contentLeft - (std::floor(f.Ascent * 2 / 3) + 8);
    } else {
      // Numbers and letters end at the content's edge, so their text's width is taken off.
      b.MarkerX = contentLeft - Single(QFontMetricsF(f.Font).horizontalAdvance(b.MarkerText));
    }
  }

  // Gives the width through cw and the height through b.H. One missing dimension follows the
  // picture's proportions: 200 by 100 with a width of 50 gets a height of 25. With neither given
  // the natural size counts, which is 0 without a picture.
  void ImageSize(THtBox& b, Single cbW, Single& cw) {
    const TBaseElementStyle& s = *b.S;
    const Single nw = b.Image.isNull() ? 0 : Single(b.Image.width()), nh = b.Image.isNull() ? 0 : Single(b.Image.height());
    Single w = -1, h = -1;
    if (s.HasWidth()) w = s.WidthIsPercent() ? s.Width() * cbW / 100 : s.Width();
    if (s.HasHeight()) h = s.Height();
    if (w < 0 && h < 0) {
      w = nw;
      h = nh;
    } else if (w < 0) {
      w = nh > 0 ? h * nw / nh : 0;
    } else if (h < 0) {
      h = nw > 0 ? w * nh / nw : 0;
    }
    cw = w;
    b.H = h;
  }

  // --- inline flows

  void Shape(THtFlow& f) {
    // Shaping is costly and does not depend on the width, so an existing layout is kept. Whoever
    // changes a placeholder's width must reset Layout first.
    if (f.Layout) return;
    f.Layout = std::make_unique<QTextLayout>(f.Text);
    const THtFont& base = HtFontFor(*f.BlockStyle);
    f.Layout->setFont(base.Font);
    QList<QTextLayout::FormatRange> ranges;
    ranges.reserve(qsizetype(f.Items.size()));
    const THtFont* lastFont = nullptr;
    for (THtInlineItem& it : f.Items) {
      QTextLayout::FormatRange r;
      r.start = it.Start;
      r.length = it.Len;
      const THtFont& hf = HtFontFor(*it.Style);
      // The pointer stays good, because HtFontFor does not drop fonts from its cache.
      it.Font = &hf;
      if (it.Kind == THtInlineItem::Text) {
        // Text in the layout's own font needs no range; a run of one font is one range. Colours and
        // decorations are painted by us, so fonts are all the ranges carry.
        if (&hf == &base) continue;
        // Adjoining text of the same font extends the last range instead of starting one.
        if (!ranges.empty() && ranges.back().start + ranges.back().length == r.start && lastFont == &hf) {
          ranges.back().length += r.length;
          continue;
        }
        r.format = hf.Format;  // shared: formats are cached with their fonts
        ranges.push_back(r);
        lastFont = &hf;
        continue;
      }
      // Text behind the placeholder must not extend the placeholder's range.
      lastFont = nullptr;
      QFont font = hf.Font;
      {
        // The placeholder takes the width of the box it stands for.
        const Single want = it.Kind == THtInlineItem::Spacer ? it.Shift : it.Box->W + it.Box->Mg[sdLeft] + it.Box->Mg[sdRight];
        if (it.Kind == THtInlineItem::Spacer) it.Shift = 0;
        font.setLetterSpacing(QFont::AbsoluteSpacing, 0);
        const qreal adv = QFontMetricsF(font).horizontalAdvance(f.Text.mid(it.Start, 1));
        // Letter spacing makes up the difference between the character and its box: for a wanted
        // 40 and an advance of 4 it is 36. It is zeroed before measuring so that the style's own
        // spacing does not count.
        font.setLetterSpacing(QFont::AbsoluteSpacing, want - adv);
      }
      r.format.setFont(font, QTextCharFormat::FontPropertiesAll);
      ranges.push_back(r);
    }
    f.Layout->setFormats(ranges);
    QTextOption opt;
    const TBaseElementStyle& bs = *f.BlockStyle;
    opt.setWrapMode(bs.BreakLongWords() ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::WordWrap);
    // Takes precedence over the mode chosen above, long words included.
    if (bs.WhiteSpace() == TWhiteSpace::wsNoWrap || bs.WhiteSpace() == TWhiteSpace::wsPre) opt.setWrapMode(QTextOption::NoWrap);
    // We place lines ourselves; Qt only stretches justified ones.
    opt.setAlignment(bs.TextAlign() == THAlign::thJustify ? Qt::AlignJustify : Qt::AlignLeft | Qt::AlignAbsolute);
    opt.setTextDirection(bs.RightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    // A tab stop lies at each 8 blanks of the block's font.
    opt.setTabStopDistance(8 * QFontMetricsF(base.Font).horizontalAdvance(QLatin1Char(' ')));
    opt.setFlags(QTextOption::IncludeTrailingSpaces);
    opt.setFlags({});
    f.Layout->setTextOption(opt);
  }

  // Lets Qt propose each line and then corrects its end to where browsers break. Leaves the lines
  // in f.Layout and their number in LineCount; placing them is up to LayoutFlow.
  void BreakLines(THtFlow& f, Single width) {
    Shape(f);
    QTextLayout& tl = *f.Layout;
    const TBaseElementStyle& bs = *f.BlockStyle;
    const bool nowrap = bs.WhiteSpace() == TWhiteSpace::wsNoWrap || bs.WhiteSpace() == TWhiteSpace::wsPre;
    const Single indent = bs.TextIndent().Resolve(width);
    std::unique_ptr<QTextBoundaryFinder> breaks;
    tl.beginLayout();
    for (int i = 0;; ++i) {
      QTextLine line = tl.createLine();
      if (!line.isValid()) break;
      // The indent narrows the first line and no other.
      const Single w = nowrap ? kHuge : std::max<Single>(0, width - (i == 0 ? indent : 0));
      line.setLineWidth(w);
      const int start = line.textStart(), end = start + line.textLength();
      // Worth checking where a line ends inside the text and not behind a blank or a forced break;
      // other ends are breaks in any case.
      if (!nowrap && end > start && end < int(f.Text.size()) && !f.Text[end - 1].isSpace() &&
          f.Text[end - 1] != QChar(QChar::LineSeparator)) {
        if (!breaks) breaks = std::make_unique<QTextBoundaryFinder>(QTextBoundaryFinder::Line, f.Text);
        breaks->setPosition(end);
        const bool atBreak = breaks->isAtBoundary() && !JoinedAfterSlash(f.Text, end);
        int before = start;
        // The end is a break for the finder but lies behind a slash. In "see example.com/path" Qt
        // may stop at 16, behind the slash; stepping back reaches 4, so the line holds "see " and
        // the address starts the next one.
        if (!atBreak && breaks->isAtBoundary()) {
          // Qt breaks after the slashes of an address; browsers keep it whole and break before it.
          int p = end;
          do {
            breaks->setPosition(p);
            p = int(breaks->toPreviousBoundary());
          } while (p > start && JoinedAfterSlash(f.Text, p));
          // The finder gives -1 when nothing lies before; the line's start then stands for no
          // earlier break.
          before = std::max(p, start);
        }
        if (before > start) {
          line.setNumColumns(before - start, w);
        } else if (!atBreak && !bs.BreakLongWords()) {
          // Qt breaks a word that does not fit anywhere; browsers let it overflow up to its next break.
          breaks->setPosition(end);
          // Looks for the first break after the line's end that does not follow a slash. The
          // finder returns -1 when there is none, which ends the loop and leaves the line as it
          // is.
          int next;
          do next = int(breaks->toNextBoundary());
          while (next > 0 && next < int(f.Text.size()) && JoinedAfterSlash(f.Text, next));
          // Laid out at any width: Qt would stop again at the first break inside that overflows.
          if (next > end) line.setNumColumns(next - start, kHuge);
        }
      }
      // An overflowing line keeps its whole width: Qt clamps positions to the line's width.
      if (line.naturalTextWidth() > w) line.setNumColumns(line.textLength(), line.naturalTextWidth() + 1);
    }
    tl.endLayout();
    // Remembered so that LayoutFlow can tell whether the placeholders were shaped for another
    // width.
    f.LaidOutWidth = width;
    // A break at the very end of a flow ends its last line and starts none.
    f.LineCount = tl.lineCount();
    if (f.LineCount > 1 && tl.lineAt(f.LineCount - 1).textLength() == 0 && f.Text.endsWith(QChar(QChar::LineSeparator)))
      --f.LineCount;
  }

  // Measures a flow by breaking it twice. Without a limit the widest line is the wanted width; at
  // width 0 each possible break is taken and the widest line is the least width. For "red apple"
  // these are the whole text and "apple".
  void IntrinsicFlow(THtFlow& f) {
    if (f.IntrinsicDone) return;
    f.IntrinsicDone = true;
    if (!f.Visible) return;
    for (auto& it : f.Items)
      if (it.Kind == THtInlineItem::Atomic) {
        // Has to come before Shape, which gives the placeholders the widths of their boxes.
        Intrinsic(*it.Box);
        it.Box->W = it.Box->MaxW;  // its placeholder width while measuring
      }
    // the widest line without wrapping, then the widest piece that cannot be broken
    QTextLayout& tl = *(Shape(f), f.Layout);
    Single minW = 0, maxW = 0;
    BreakLines(f, kHuge);
    for (int i = 0; i < f.LineCount; ++i) maxW = std::max(maxW, LineAdvance(tl.lineAt(i), f));
    BreakLines(f, 0);
    for (int i = 0; i < f.LineCount; ++i) minW = std::max(minW, LineAdvance(tl.lineAt(i), f));
    const Single indent = f.BlockStyle->TextIndent().Resolve(0);
    // A negative indent does not lower the least width; it does lower the wanted one, though not
    // below the least.
    f.MinW = minW + std::max<Single>(0, indent);
    f.MaxW = std::max(maxW + indent, f.MinW);
    // No real width matches -1, so a flow with atomic boxes is shaped anew before it is placed.
    f.LaidOutWidth = -1;
  }

  // Places a flow's lines from st.Y down. Atomic boxes are laid out first, since their widths
  // decide the breaks and their heights the lines; they move to their final places last, once
  // their lines are known.
  void LayoutFlow(THtBox& owner, THtFlow& f, Single cx, Single cw, TState& st) {
    f.Lines.clear();
    f.Left = cx;
    f.Width = cw;
    // An invisible flow leaves the strut alone, so the margins around it collapse as though it
    // were not there.
    if (!f.Visible) {
      f.Top = st.Y;
      f.Height = 0;
      return;
    }
    for (auto& it : f.Items)
      if (it.Kind == THtInlineItem::Atomic) AtomicLayout(*it.Box, cw);
    bool atomics = false;
    for (const auto& it : f.Items) atomics = atomics || it.Kind == THtInlineItem::Atomic;
    // Shape would return early with the old placeholders, so the layout is dropped.
    if (f.Layout && atomics && f.LaidOutWidth != cw) f.Layout.reset();  // placeholder widths may differ now
    BreakLines(f, cw);
    // Text is content: the margins gathered so far are spent and the waiting boxes get their tops.
    st.Resolve();
    f.Top = st.Y;
    QTextLayout& tl = *f.Layout;
    const TBaseElementStyle& bs = *f.BlockStyle;
    const THtFont& strutFont = HtFontFor(bs);
    const Single strutLH = HtLineHeight(bs);
    // Each line is at least as high as the block's own font asks. With ascent 12, descent 4 and
    // line height 20 the leading is 4, half of it goes above, and the line has 14 above its
    // baseline and 6 below.
    const Single strutAbove = strutFont.Ascent + HalfLeading(strutLH - strutFont.Ascent - strutFont.Descent);
    const Single strutBelow = strutLH - strutAbove;
    const Single indent = bs.TextIndent().Resolve(cw);
    // Lines and items both follow the text, so this index moves forward only. An item that runs on
    // into the next line is kept for it.
    size_t item = 0;
    Single y = st.Y;
    for (int i = 0; i < f.LineCount; ++i) {
      QTextLine line = tl.lineAt(i);
      THtLine L;
      L.Index = i;
      L.Start = line.textStart();
      L.Len = line.textLength();
      Single above = strutAbove, below = strutBelow;
      const int end = L.Start + L.Len;
      while (item < f.Items.size() && f.Items[item].Start + f.Items[item].Len <= L.Start) ++item;
      for (size_t k = item; k < f.Items.size() && f.Items[k].Start < end; ++k) {
        const THtInlineItem& it = f.Items[k];
        if (it.Kind == THtInlineItem::Atomic) {
          const THtBox& ab = *it.Box;
          const Single h = ab.H + ab.Mg[sdTop] + ab.Mg[sdBottom];
          // A box without a baseline stands on the line with its bottom margin edge.
          Single base = ab.Baseline >= 0 ? ab.Mg[sdTop] + ab.Baseline : h;
          Single a = base + it.Shift, d = h - base - it.Shift;
          if (it.Style->VerticalAlign() == TVertAlign::vaMiddle) {
            // The box's middle goes half an x-height above the baseline: with a height of 40 and
            // an x-height of 8, 24 lie above the baseline and 16 below.
            const Single mid = HtFontFor(bs).XHeight / 2;
            a = h / 2 + mid;
            d = h - a;
          }
          above = std::max(above, a);
          below = std::max(below, d);
          continue;
        }
        // Spacers take up width but do not make a line higher.
        if (it.Kind == THtInlineItem::Spacer) continue;
        const THtFont& fnt = *it.Font;
        const Single lh = HtLineHeight(*it.Style, fnt);
        const Single a = fnt.Ascent + HalfLeading(lh - fnt.Ascent - fnt.Descent);
        // A positive Shift raises the text: it needs more room above the baseline and less below.
        // The line takes the largest need on both sides separately.
        above = std::max(above, a + it.Shift);
        below = std::max(below, lh - a - it.Shift);
      }
      L.Top = y;
      L.Height = above + below;
      L.Baseline = y + above;
      // horizontal place by the block's alignment
      const Single avail = cw - (i == 0 ? indent : 0);
      const Single natural = LineAdvance(line, f);
      Single x = cx + (i == 0 && !bs.RightToLeft() ? indent : 0);
      THAlign a = bs.TextAlign();
      // Start and end are turned into sides by the text's direction before the offsets below are
      // worked out.
      if (a == THAlign::thStart || a == THAlign::thInherit) a = bs.RightToLeft() ? THAlign::thRight : THAlign::thLeft;
      if (a == THAlign::thEnd) a = bs.RightToLeft() ? THAlign::thLeft : THAlign::thRight;
      if (a == THAlign::thJustify && bs.RightToLeft()) a = THAlign::thRight;
      if (bs.RightToLeft() && a != THAlign::thJustify) x = cx;
      // With 300 available and 100 used, right alignment adds 200 and centring 100. The limit at 0
      // keeps a line that is too long from moving out on the left.
      if (a == THAlign::thRight) x += std::max<Single>(0, avail - natural);
      else if (a == THAlign::thCenter || a == THAlign::thXCenter) x += std::max<Single>(0, (avail - natural) / 2);
      L.X = x;
      // Qt wants the line's top left corner relative to the flow. Taking off Qt's own ascent
      // brings its baseline onto ours.
      line.setPosition(QPointF(x - cx, L.Baseline - line.ascent() - f.Top));
      f.Lines.push_back(L);
      y += L.Height;
      // The first line gives its baseline to every marker waiting, which can be several when list
      // items are nested without text between them.
      if (i == 0) {
        for (THtBox* li : st.Markers) {
          li->MarkerBaseline = L.Baseline;
          li->MarkerPlaced = true;
        }
        st.Markers.clear();
      }
    }
    f.Height = y - st.Y;
    st.Y = y;
    // atomic inlines take their place on their line
    for (auto& it : f.Items) {
      if (it.Kind != THtInlineItem::Atomic) continue;
      THtBox& ab = *it.Box;
      for (const THtLine& L : f.Lines) {
        // The end is exclusive, so a placeholder belongs to one line.
        if (it.Start < L.Start || it.Start >= L.Start + L.Len) continue;
        const QTextLine line = tl.lineAt(L.Index);
        const Single x = cx + Single(line.cursorToX(it.Start));
        const Single h = ab.H + ab.Mg[sdTop] + ab.Mg[sdBottom];
        const Single base = ab.Baseline >= 0 ? ab.Mg[sdTop] + ab.Baseline : h;
        // Undoes the sum used for the line's height: from the baseline up by the shift and the
        // box's own baseline, then down past the top margin.
        Single top = L.Baseline - it.Shift - base + ab.Mg[sdTop];
        if (it.Style->VerticalAlign() == TVertAlign::vaMiddle) top = L.Baseline - HtFontFor(bs).XHeight / 2 - h / 2 + ab.Mg[sdTop];
        // The box was laid out near the origin, so it is moved by the difference between its new
        // and its present place.
        MoveBox(ab, x + ab.Mg[sdLeft] - ab.X, top - ab.Y);
        break;
      }
    }
    (void)owner;
  }

  // Positions are absolute, so the whole subtree moves with its box. A new coordinate kept in a
  // box, flow or table must be moved here too. The QTextLine positions are relative to the flow
  // and stay.
  static void MoveBox(THtBox& b, Single dx, Single dy) {
    if (dx == 0 && dy == 0) return;
    b.X += dx;
    b.Y += dy;
    if (b.HasMarker) {
      b.MarkerX += dx;
      b.MarkerBaseline += dy;
    }
    if (b.Flow) {
      b.Flow->Left += dx;
      b.Flow->Top += dy;
      for (auto& L : b.Flow->Lines) {
        L.Top += dy;
        L.Baseline += dy;
        L.X += dx;
      }
    }
    if (b.Table) {
      for (auto& x : b.Table->ColX) x += dx;
      for (auto& y : b.Table->RowY) y += dy;
      b.Table->GridLeft += dx;
      b.Table->GridTop += dy;
    }
    for (auto& k : b.Kids) MoveBox(*k, dx, dy);
  }

  // An inline-block, inline table or picture: laid out at its own place, moved onto its line later.
  void AtomicLayout(THtBox& b, Single cbW) {
    if (b.Kind == THtBoxKind::Image) {
      BoxMetrics(b, cbW);
      Single cw = 0;
      ImageSize(b, cbW, cw);
      b.W = cw + b.Bd[sdLeft] + b.Bd[sdRight] + b.Pd[sdLeft] + b.Pd[sdRight];
      b.H += b.Bd[sdTop] + b.Bd[sdBottom] + b.Pd[sdTop] + b.Pd[sdBottom];
      b.X = b.Y = 0;
      // Without a baseline, so the picture's bottom edge stands on the line.
      b.Baseline = -1;
      return;
    }
    BoxMetrics(b, cbW);
    Single width;
    if (b.S->HasWidth()) {
      width = ContentWidthFor(b, cbW);
    } else {
      Intrinsic(b);
      const Single extra = b.Bd[sdLeft] + b.Bd[sdRight] + b.Pd[sdLeft] + b.Pd[sdRight];
      const Single avail = std::max<Single>(0, cbW - b.Mg[sdLeft] - b.Mg[sdRight]);
      // Shrink to fit: the wanted width, cut to the room available but not below the least.
      // Without edges, a least of 80 and a wanted 400 in 300 give 300; a wanted 200 gives 200.
      width = std::max<Single>(0, std::min(std::max(b.MinW, avail), b.MaxW) - extra);
    }
    TState st;
    st.Y = 0;
    b.X = b.Mg[sdLeft];
    if (b.Kind == THtBoxKind::Table) {
      // Table takes the margins off the width it is given, so the edges are added back for the
      // call.
      Table(b, 0, width + b.Bd[sdLeft] + b.Bd[sdRight] + b.Pd[sdLeft] + b.Pd[sdRight] + b.Mg[sdLeft] + b.Mg[sdRight], st);
      b.Y = 0;
      b.Baseline = -1;
      return;
    }
    const bool wasAtomic = b.Atomic;
    // lay it out as a block of the given width
    Block(b, 0, width + b.Bd[sdLeft] + b.Bd[sdRight] + b.Pd[sdLeft] + b.Pd[sdRight] + b.Mg[sdLeft] + b.Mg[sdRight], st);
    b.Atomic = wasAtomic;
    b.Baseline = LastBaseline(b);
    // Kept relative to the box's top, since the box still has to move onto its line. A negative
    // value goes on meaning that there is none.
    if (b.Baseline >= 0) b.Baseline -= b.Y;
  }

  // Searches from the last child backwards. Atomic children are passed over, as they stand on a
  // line of a flow that is searched itself. Returns -1 when there is no line.
  static Single LastBaseline(const THtBox& b) {
    if (b.Flow && !b.Flow->Lines.empty()) return b.Flow->Lines.back().Baseline;
    for (auto it = b.Kids.rbegin(); it != b.Kids.rend(); ++it) {
      if ((*it)->Atomic) continue;
      const Single v = LastBaseline(**it);
      if (v >= 0) return v;
    }
    return -1;
  }

  // --- tables

  void CollapsedEdges(THtTable& t, const THtBox& tb) {
    const auto& g = t.Grid;
    // One entry per grid line and slot: 2 rows of 3 columns have 9 horizontal and 8 vertical
    // edges. The edge above slot (r, c) is r * Cols + c, the one below it the same with r + 1;
    // vertical rows are Cols + 1 long.
    t.HEdges.assign(size_t(g.Rows + 1) * size_t(g.Cols), {});
    t.VEdges.assign(size_t(g.Rows) * size_t(g.Cols + 1), {});
    // Decides between the borders meeting at an edge. Hidden beats everything and stays; none and
    // zero widths drop out; then the wider one wins, and at equal width the style of higher rank.
    // A full tie keeps the earlier border, so the order of cells, rows and table below matters.
    auto better = [](THtBorderEdge& cur, const THtBorderSide& s) {
      if (cur.Style == TBorderStyle::bsHidden) return;
      if (s.Style == TBorderStyle::bsHidden) {
        cur = {0, TBorderStyle::bsHidden, 0};
        return;
      }
      if (s.Style == TBorderStyle::bsNone || s.Width <= 0) return;
      static const int rank[] = {0, 0, 8, 4, 5, 9, 6, 7, 2, 3};  // by TBorderStyle
      if (s.Width > cur.Width || (s.Width == cur.Width && rank[int(s.Style)] > rank[int(cur.Style)]))
        cur = {s.Width, s.Style, s.Color};
    };
    const TBaseElementStyle& ts = *tb.S;
    for (int r = 0; r < g.Rows; ++r)
      for (int c = 0; c < g.Cols; ++c) {
        const TTableCell* cell = g.CoverAt(r, c);
        if (!cell) continue;
        const TBaseElementStyle& cs = cell->Style();
        // A side counts where a different cell or the grid's end follows. Lines inside a spanning
        // cell get none of its borders.
        const bool top = r == 0 || g.CoverAt(r - 1, c) != cell, bottom = r == g.Rows - 1 || g.CoverAt(r + 1, c) != cell;
        const bool left = c == 0 || g.CoverAt(r, c - 1) != cell, right = c == g.Cols - 1 || g.CoverAt(r, c + 1) != cell;
        if (top) better(t.HEdges[size_t(r) * size_t(g.Cols) + size_t(c)], cs.Border(sdTop));
        if (bottom) better(t.HEdges[size_t(r + 1) * size_t(g.Cols) + size_t(c)], cs.Border(sdBottom));
        if (left) better(t.VEdges[size_t(r) * size_t(g.Cols + 1) + size_t(c)], cs.Border(sdLeft));
        if (right) better(t.VEdges[size_t(r) * size_t(g.Cols + 1) + size_t(c + 1)], cs.Border(sdRight));
      }
    // rows, then the table at the outer edges
    for (int r = 0; r < g.Rows; ++r) {
      const TBaseElementStyle& rs = g.RowElems[size_t(r)]->Style();
      for (int c = 0; c < g.Cols; ++c) {
        better(t.HEdges[size_t(r) * size_t(g.Cols) + size_t(c)], rs.Border(sdTop));
        better(t.HEdges[size_t(r + 1) * size_t(g.Cols) + size_t(c)], rs.Border(sdBottom));
      }
      better(t.VEdges[size_t(r) * size_t(g.Cols + 1)], rs.Border(sdLeft));
      better(t.VEdges[size_t(r) * size_t(g.Cols + 1) + size_t(g.Cols)], rs.Border(sdRight));
    }
    for (int c = 0; c < g.Cols; ++c) {
      // The table comes last and so wins at its outer edges only with a wider or higher ranking
      // border.
      better(t.HEdges[size_t(c)], ts.Border(sdTop));
      better(t.HEdges[size_t(g.Rows) * size_t(g.Cols) + size_t(c)], ts.Border(sdBottom));
    }
    for (int r = 0; r < g.Rows; ++r) {
      better(t.VEdges[size_t(r) * size_t(g.Cols + 1)], ts.Border(sdLeft));
      better(t.VEdges[size_t(r) * size_t(g.Cols + 1) + size_t(g.Cols)], ts.Border(sdRight));
    }
  }

  // The border and padding a cell's content sits inside.
  void CellMetrics(THtTable& t, THtBox& cb, int r, int c, int rs, int cs) {
    BoxMetrics(cb, 0);
    // With separate borders the cell keeps the edges just read from its style; when collapsed, its
    // borders are replaced by its share of the shared edges and its padding stays.
    if (!t.Collapse) return;
    const auto& g = t.Grid;
    Single top = 0, bottom = 0, left = 0, right = 0;
    for (int k = c; k < c + cs; ++k) {
      // A spanning cell can meet edges of different widths along one side; the widest one sets the
      // border for the whole side.
      top = std::max(top, t.HEdges[size_t(r) * size_t(g.Cols) + size_t(k)].Width);
      bottom = std::max(bottom, t.HEdges[size_t(r + rs) * size_t(g.Cols) + size_t(k)].Width);
    }
    for (int k = r; k < r + rs; ++k) {
      left = std::max(left, t.VEdges[size_t(k) * size_t(g.Cols + 1) + size_t(c)].Width);
      right = std::max(right, t.VEdges[size_t(k) * size_t(g.Cols + 1) + size_t(c + cs)].Width);
    }
    // Cells above and left of an edge reserve the part that Half leaves, cells below and right of
    // it the Half, so together they make room for the full width.
    cb.Bd[sdTop] = Half(top);
    cb.Bd[sdBottom] = top > 0 ? bottom - Half(bottom) : bottom - Half(bottom);
    cb.Bd[sdLeft] = Half(left);
    cb.Bd[sdRight] = right - Half(right);
  }

  // Counts slots in the grid that the same cell covers, so the spans cannot reach beyond the grid.
  // Slot (r, c) must be the cell's first, and cb must come from a table cell.
  void Spans(const THtTable& t, int r, int c, const THtBox* cb, int& rs, int& cs) {
    const auto& g = t.Grid;
    const TTableCell* cell = static_cast<const TTableCell*>(cb->Element);
    rs = 1;
    cs = 1;
    while (r + rs < g.Rows && g.CoverAt(r + rs, c) == cell) ++rs;
    while (c + cs < g.Cols && g.CoverAt(r, c + cs) == cell) ++cs;
  }

  // Has to run before Columns and CellMetrics, which read the spacing and the collapsed edges set
  // here.
  void TablePrepare(THtBox& b) {
    THtTable& t = *b.Table;
    const TBaseElementStyle& s = *b.S;
    t.Collapse = s.BorderCollapse();
    t.SpacingH = t.Collapse ? 0 : s.BorderSpacingH();
    t.SpacingV = t.Collapse ? 0 : s.BorderSpacingV();
    BoxMetrics(b, 0);
    if (t.Collapse) {
      CollapsedEdges(t, b);
      const auto& g = t.Grid;
      Single top = 0, bottom = 0, left = 0, right = 0;
      for (int c = 0; c < g.Cols; ++c) {
        top = std::max(top, t.HEdges[size_t(c)].Width);
        bottom = std::max(bottom, t.HEdges[size_t(g.Rows) * size_t(g.Cols) + size_t(c)].Width);
      }
      for (int r = 0; r < g.Rows; ++r) {
        left = std::max(left, t.VEdges[size_t(r) * size_t(g.Cols + 1)].Width);
        right = std::max(right, t.VEdges[size_t(r) * size_t(g.Cols + 1) + size_t(g.Cols)].Width);
      }
      // The table's own border is its half of the widest outer edge; a collapsed table has no
      // padding.
      b.Bd[sdTop] = Half(top);
      b.Bd[sdBottom] = bottom - Half(bottom);
      b.Bd[sdLeft] = Half(left);
      b.Bd[sdRight] = right - Half(right);
      b.Pd[0] = b.Pd[1] = b.Pd[2] = b.Pd[3] = 0;
    }
  }

  // What the cells of one column ask for: the least and the wanted width, and the largest
  // percentage and fixed width, if any cell gives one.
  struct TColInfo {
    Single Min = 0, Max = 0, Percent = 0, Fixed = 0;
    bool HasPercent = false, HasFixed = false;
  };

  // Works out the needs of each column: cells in a single column first, then the spanning ones,
  // which raise their columns just by what is still lacking.
  std::vector<TColInfo> Columns(THtBox& b) {
    THtTable& t = *b.Table;
    const auto& g = t.Grid;
    std::vector<TColInfo> cols(size_t(g.Cols));
    struct TSpan {
      int C, N;
      Single Min, Max;
    };
    std::vector<TSpan> spans;
    for (int r = 0; r < g.Rows; ++r)
      for (int c = 0; c < g.Cols; ++c) {
        THtBox* cb = t.Cells[size_t(r) * size_t(g.Cols) + size_t(c)];
        if (!cb) continue;
        int rs, cs;
        Spans(t, r, c, cb, rs, cs);
        CellMetrics(t, *cb, r, c, rs, cs);
        // Needs the edges from CellMetrics, because Intrinsic leaves a cell's edges as they are
        // and adds them to the widths.
        Intrinsic(*cb);
        const TBaseElementStyle& s = *cb->S;
        const Single extra = cb->Bd[sdLeft] + cb->Bd[sdRight] + cb->Pd[sdLeft] + cb->Pd[sdRight];
        Single mn = cb->MinW, mx = cb->MaxW;
        if (cs == 1) {
          TColInfo& ci = cols[size_t(c)];
          if (s.HasWidth() && s.WidthIsPercent()) {
            ci.HasPercent = true;
            ci.Percent = std::max(ci.Percent, s.Width());
          } else if (s.HasWidth()) {
            // Columns are measured by border boxes, so a content width gets the edges added.
            const Single w = s.BorderBoxSizing() ? s.Width() : s.Width() + extra;
            ci.HasFixed = true;
            ci.Fixed = std::max(ci.Fixed, w);
            mx = std::max(mn, w);
          }
          ci.Min = std::max(ci.Min, mn);
          ci.Max = std::max(ci.Max, mx);
        } else {
          spans.push_back({c, cs, mn, mx});
        }
      }
    for (auto& ci : cols) {
      // A fixed width holds for the whole column: with a least of 80, a fixed 100 and another cell
      // wanting 300, the column wants 100.
      if (ci.HasFixed) ci.Max = std::max(ci.Min, ci.Fixed);
      ci.Max = std::max(ci.Max, ci.Min);
    }
    // spanning cells share out what their columns lack, by the columns' own widths
    for (const TSpan& sp : spans) {
      // The spacing between the spanned columns is room the cell already has.
      Single haveMin = t.SpacingH * Single(sp.N - 1), haveMax = haveMin;
      for (int k = sp.C; k < sp.C + sp.N; ++k) {
        haveMin += cols[size_t(k)].Min;
        haveMax += cols[size_t(k)].Max;
      }
      if (sp.Min > haveMin) {
        const Single extra = sp.Min - haveMin;
        for (int k = sp.C; k < sp.C + sp.N; ++k) {
          // Shares go by the wanted widths: columns wanting 100 and 300 take 10 and 30 of a
          // lacking 40. When nothing is wanted the columns share equally.
          const Single share = haveMax > 0 ? cols[size_t(k)].Max / (haveMax - t.SpacingH * Single(sp.N - 1)) : 1.0f / Single(sp.N);
          cols[size_t(k)].Min += extra * share;
          cols[size_t(k)].Max = std::max(cols[size_t(k)].Max, cols[size_t(k)].Min);
        }
      }
      // Summed again, as the step above may have raised the wanted widths.
      haveMax = t.SpacingH * Single(sp.N - 1);
      for (int k = sp.C; k < sp.C + sp.N; ++k) haveMax += cols[size_t(k)].Max;
      if (sp.Max > haveMax) {
        const Single extra = sp.Max - haveMax;
        const Single sum = haveMax - t.SpacingH * Single(sp.N - 1);
        for (int k = sp.C; k < sp.C + sp.N; ++k)
          cols[size_t(k)].Max += extra * (sum > 0 ? cols[size_t(k)].Max / sum : 1.0f / Single(sp.N));
      }
    }
    return cols;
  }

  // Shares the table's content width out among its columns as browsers do: minimum widths first, then
  // percentages and fixed widths, then what auto columns want, the rest by their wanted widths.
  static std::vector<Single> Distribute(const std::vector<TColInfo>& cols, Single width) {
    const size_t n = cols.size();
    std::vector<Single> gMin(n), gPct(n), gSpec(n), gMax(n);
    for (size_t i = 0; i < n; ++i) {
      const TColInfo& c = cols[i];
      gMin[i] = c.Min;
      // A percentage cannot push a column below its least width.
      const Single pct = c.HasPercent ? std::max(c.Min, c.Percent * width / 100) : c.Min;
      gPct[i] = pct;
      gSpec[i] = c.HasPercent ? pct : c.HasFixed ? c.Max : c.Min;
      gMax[i] = c.HasPercent ? pct : c.Max;
    }
    auto sum = [](const std::vector<Single>& v) {
      Single s = 0;
      for (Single x : v) s += x;
      return s;
    };
    // Four sets of widths, none of which gives a column less than the set before. The table's
    // width falls between two of them or outside.
    const std::vector<Single>* guesses[] = {&gMin, &gPct, &gSpec, &gMax};
    // Too narrow even for the least widths: the columns keep them and the content overflows.
    if (width <= sum(gMin)) return gMin;
    for (int k = 0; k < 3; ++k) {
      const Single lo = sum(*guesses[k]), hi = sum(*guesses[k + 1]);
      if (width <= hi && hi > lo) {
        // Mixes the two sets around the width. With sums of 200 and 400 and a width of 250, t is
        // 0.25, and a column going from 50 to 150 gets 75.
        const Single t = (width - lo) / (hi - lo);
        std::vector<Single> out(n);
        for (size_t i = 0; i < n; ++i) out[i] = (*guesses[k])[i] + ((*guesses[k + 1])[i] - (*guesses[k])[i]) * t;
        return out;
      }
    }
    std::vector<Single> out = gMax;
    Single extra = width - sum(gMax);
    if (extra <= 0) return out;
    // auto columns take the rest by their wanted widths, else fixed ones, else percentage ones, else all
    Single autoMax = 0, fixedSum = 0, pctSum = 0;
    size_t autoCount = 0;
    for (size_t i = 0; i < n; ++i) {
      if (!cols[i].HasPercent && !cols[i].HasFixed) {
        autoMax += cols[i].Max;
        ++autoCount;
      } else if (cols[i].HasFixed && !cols[i].HasPercent) {
        fixedSum += out[i];
      } else {
        pctSum += cols[i].Percent;
      }
    }
    for (size_t i = 0; i < n; ++i) {
      const TColInfo& c = cols[i];
      if (autoCount > 0) {
        // Auto columns wanting 100 and 300 get 20 and 60 of a spare 80; if they want nothing they
        // share equally.
        if (!c.HasPercent && !c.HasFixed) out[i] += autoMax > 0 ? extra * c.Max / autoMax : extra / Single(autoCount);
      } else if (fixedSum > 0) {
        if (c.HasFixed && !c.HasPercent) out[i] += extra * out[i] / fixedSum;
      } else if (pctSum > 0) {
        if (c.HasPercent) out[i] += extra * c.Percent / pctSum;
      } else {
        out[i] += extra / Single(n);
      }
    }
    return out;
  }

  // Lays a table out in two directions: column widths first, then the cells at those widths, from
  // which the row heights follow. Cells are laid out at height 0 and moved once their rows have
  // places.
  void Table(THtBox& b, Single cbX, Single cbW, TState& st) {
    THtTable& t = *b.Table;
    const auto& g = t.Grid;
    TablePrepare(b);
    // TablePrepare resolved the margins against 0; here the real width is known.
    b.Mg[sdTop] = b.S->MarginLength(sdTop).Resolve(cbW);
    b.Mg[sdBottom] = b.S->MarginLength(sdBottom).Resolve(cbW);
    b.Mg[sdLeft] = b.S->MarginLength(sdLeft).Resolve(cbW);
    b.Mg[sdRight] = b.S->MarginLength(sdRight).Resolve(cbW);
    // All that is not column: edges and the spacing, which also runs along both outer sides. Three
    // columns spaced by 2 add 8.
    const Single frame = b.Bd[sdLeft] + b.Bd[sdRight] + b.Pd[sdLeft] + b.Pd[sdRight] + t.SpacingH * Single(g.Cols + 1);
    const std::vector<TColInfo> cols = Columns(b);
    Single sumMin = 0, sumMax = 0;
    for (const auto& c : cols) {
      sumMin += c.Min;
      sumMax += c.Max;
    }
    const Single avail = std::max<Single>(0, cbW - b.Mg[sdLeft] - b.Mg[sdRight]);
    Single width;  // the table's border box
    if (b.S->HasWidth()) {
      width = b.S->WidthIsPercent() ? b.S->Width() * avail / 100 : b.S->Width();
      // A declared width includes the frame and gives way to the columns' least widths.
      width = std::max(width, sumMin + frame);
    } else {
      width = std::max(sumMin + frame, std::min(avail, sumMax + frame));
      // percentage columns ask for the room their percentages imply
      Single pct = 0, other = 0;
      for (const auto& c : cols) {
        if (c.HasPercent) pct += c.Percent;
        else other += c.Max;
      }
      // A column of 25% beside others wanting 300 means the 300 are 75%, so the columns ask for
      // 400 plus the frame, as far as there is room. From 100% on nothing is left for the others,
      // and the table takes all the room.
      if (pct > 0 && pct < 100) width = std::max(width, std::min(avail, other * 100 / (100 - pct) + frame));
      else if (pct >= 100 && other > 0) width = std::max(width, avail);
    }
    const bool autoL = b.S->MarginLength(sdLeft).Auto, autoR = b.S->MarginLength(sdRight).Auto;
    if (autoL && autoR) b.Mg[sdLeft] = std::max<Single>(0, (avail - width) / 2);
    else if (autoL) b.Mg[sdLeft] = std::max<Single>(0, avail - width);
    if (g.Cols == 0) {
      width = b.S->HasWidth() ? width : frame;
    }
    t.ColW = Distribute(cols, std::max<Single>(0, width - frame));
    st.Strut.Add(b.Mg[sdTop]);
    // The top margin collapses with what came before, but not with anything inside the table.
    st.Resolve();
    b.X = cbX + b.Mg[sdLeft];
    b.Y = st.Y;
    b.W = width;
    t.GridLeft = b.X + b.Bd[sdLeft] + b.Pd[sdLeft] + t.SpacingH;
    t.GridTop = b.Y + b.Bd[sdTop] + b.Pd[sdTop] + t.SpacingV;
    t.ColX.assign(size_t(g.Cols), 0);
    Single x = t.GridLeft;
    for (int c = 0; c < g.Cols; ++c) {
      t.ColX[size_t(c)] = x;
      x += t.ColW[size_t(c)] + t.SpacingH;
    }
    // lay the cells out at their widths; rows take the tallest cell
    t.RowH.assign(size_t(g.Rows), 0);
    for (int r = 0; r < g.Rows; ++r) {
      const TBaseElementStyle& rs = g.RowElems[size_t(r)]->Style();
      // A declared row height is a minimum; cells can raise it below.
      if (rs.HasHeight()) t.RowH[size_t(r)] = rs.Height();
    }
    struct TPlaced {
      THtBox* B;
      int R, C, RS, CS;
      Single ContentH;
    };
    std::vector<TPlaced> placed;
    for (int r = 0; r < g.Rows; ++r)
      for (int c = 0; c < g.Cols; ++c) {
        THtBox* cb = t.Cells[size_t(r) * size_t(g.Cols) + size_t(c)];
        if (!cb) continue;
        int rs, cs;
        Spans(t, r, c, cb, rs, cs);
        Single w = t.SpacingH * Single(cs - 1);
        for (int k = c; k < c + cs; ++k) w += t.ColW[size_t(k)];
        cb->X = t.ColX[size_t(c)];
        cb->W = w;
        // The row's place is not known yet, so everything in the cell is laid out from 0 and moved
        // later.
        cb->Y = 0;
        TState cs2;
        cs2.Y = cb->Bd[sdTop] + cb->Pd[sdTop];
        const Single cx = cb->X + cb->Bd[sdLeft] + cb->Pd[sdLeft];
        const Single cw = std::max<Single>(0, w - cb->Bd[sdLeft] - cb->Bd[sdRight] - cb->Pd[sdLeft] - cb->Pd[sdRight]);
        Children(*cb, cx, cw, cs2);
        cs2.Resolve();
        Single h = cs2.Y + cb->Pd[sdBottom] + cb->Bd[sdBottom];
        const Single contentH = h;  // what vertical alignment moves
        if (cb->S->HasHeight()) {
          const Single extraV = cb->Bd[sdTop] + cb->Bd[sdBottom] + cb->Pd[sdTop] + cb->Pd[sdBottom];
          // A cell's height is a minimum too. contentH keeps the natural height, so that the
          // content can be aligned in the room gained.
          h = std::max(h, cb->S->BorderBoxSizing() ? cb->S->Height() : cb->S->Height() + extraV);
        }
        placed.push_back({cb, r, c, rs, cs, contentH});
        cb->H = h;
        // Cells over several rows wait until the others have set the heights.
        if (rs == 1) t.RowH[size_t(r)] = std::max(t.RowH[size_t(r)], h);
      }
    for (const TPlaced& p : placed) {
      if (p.RS == 1) continue;
      Single have = t.SpacingV * Single(p.RS - 1);
      for (int k = p.R; k < p.R + p.RS; ++k) have += t.RowH[size_t(k)];
      // The last spanned row takes what is lacking: rows of 20 and 30 with a spacing of 2 have 52,
      // so a cell of 60 makes the second row 38.
      if (p.B->H > have) t.RowH[size_t(p.R + p.RS - 1)] += p.B->H - have;
    }
    t.RowY.assign(size_t(g.Rows), 0);
    Single y = t.GridTop;
    for (int r = 0; r < g.Rows; ++r) {
      t.RowY[size_t(r)] = y;
      y += t.RowH[size_t(r)] + t.SpacingV;
    }
    // Takes off the spacing that the loop added behind the last row.
    const Single gridBottom = g.Rows > 0 ? y - t.SpacingV : y;
    for (const TPlaced& p : placed) {
      Single h = t.SpacingV * Single(p.RS - 1);
      for (int k = p.R; k < p.R + p.RS; ++k) h += t.RowH[size_t(k)];
      const Single natural = p.ContentH;
      Single dy = t.RowY[size_t(p.R)];
      const TVertAlign va = p.B->S->VerticalAlign();
      // In a cell 60 high, content of 20 moves down by 20, rounded down to the 1/64 grid.
      if (va == TVertAlign::vaMiddle) dy += std::floor((h - natural) / 2 * 64) / 64;
      else if (va == TVertAlign::vaBottom) dy += h - natural;
      MoveBox(*p.B, 0, dy);
      // The move carried the box along with its content. Now the box goes back to the row's top
      // and fills its rows, while the content stays aligned.
      p.B->Y = t.RowY[size_t(p.R)];
      p.B->H = h;
    }
    b.H = gridBottom + t.SpacingV + b.Pd[sdBottom] + b.Bd[sdBottom] - b.Y;
    // Extra height lies below the rows, which are not stretched.
    if (b.S->HasHeight()) b.H = std::max(b.H, b.S->Height());
    st.Y = b.Y + b.H;
    st.Strut.Add(b.Mg[sdBottom]);
  }

 public:
  friend class THtLayoutAccess;
};

// Sets the least and the wanted width of a box, edges included and, except for cells, margins too.
// They do not depend on the layout's width, so they are worked out once per box and kept across
// relayouts.
void TLayouter::Intrinsic(THtBox& b) {
  if (b.IntrinsicDone) return;
  b.IntrinsicDone = true;
  Single mn = 0, mx = 0;
  if (b.Kind != THtBoxKind::Cell && b.Kind != THtBoxKind::Table) BoxMetrics(b, 0);
  if (b.Kind == THtBoxKind::Image) {
    Single cw = 0;
    ImageSize(b, 0, cw);
    mn = mx = cw;
  } else if (b.Kind == THtBoxKind::Table) {
    TablePrepare(b);
    const auto cols = Columns(b);
    const Single frame = b.Bd[sdLeft] + b.Bd[sdRight] + b.Pd[sdLeft] + b.Pd[sdRight] + b.Table->SpacingH * Single(b.Table->Grid.Cols + 1);
    for (const auto& c : cols) {
      mn += c.Min;
      mx += c.Max;
    }
    mn += frame;
    mx += frame;
    // A fixed width sets both values but cannot go below what the columns need.
    if (b.S->HasWidth() && !b.S->WidthIsPercent()) mn = mx = std::max(mn, b.S->Width());
    b.MinW = mn + b.Mg[sdLeft] + b.Mg[sdRight];
    b.MaxW = mx + b.Mg[sdLeft] + b.Mg[sdRight];
    return;
  } else if (b.Flow) {
    IntrinsicFlow(*b.Flow);
    mn = b.Flow->MinW;
    mx = b.Flow->MaxW;
  } else {
    for (auto& k : b.Kids) {
      if (k->Atomic) continue;
      Intrinsic(*k);
      // Blocks stand below each other, so the widest child decides both.
      mn = std::max(mn, k->MinW);
      mx = std::max(mx, k->MaxW);
    }
  }
  const Single extra = b.Bd[sdLeft] + b.Bd[sdRight] + b.Pd[sdLeft] + b.Pd[sdRight];
  // Percentages have nothing to refer to here and are passed over. A cell's own width is dealt
  // with in Columns.
  if (b.Element && b.S->HasWidth() && !b.S->WidthIsPercent() && b.Kind != THtBoxKind::Cell) {
    const Single w = b.S->BorderBoxSizing() ? std::max<Single>(0, b.S->Width() - extra) : b.S->Width();
    mn = mx = w;
  }
  b.MinW = mn + extra + (b.Kind == THtBoxKind::Cell ? 0 : b.Mg[sdLeft] + b.Mg[sdRight]);
  b.MaxW = std::max(mx, mn) + extra + (b.Kind == THtBoxKind::Cell ? 0 : b.Mg[sdLeft] + b.Mg[sdRight]);
}

}  // namespace

// --- THtLayout

THtLayout::THtLayout() = default;
THtLayout::~THtLayout() = default;

// Starts over for a document. The layout keeps the document's address, so it must not be used in
// place of one that is gone. The tables are emptied before HtBuildBoxes gets the layout.
void THtLayout::Build(const THtDocument& doc, Single width) {
  FDocument = &doc;
  FText.clear();
  FTables.clear();
  FBoxes.clear();
  FFlows.clear();
  FRoot = HtBuildBoxes(*this, doc);
  int pos = 0;
  for (THtFlow* f : FFlows) {
    f->BasePos = pos;
    // The extra 1 separates the end of one flow from the start of the next: flows of 5 and 3
    // characters start at 0 and 6, and position 5 is the end of the first.
    pos += int(f->Text.size()) + 1;
  }
  // Makes the comparison in SetWidth see a new width, so that the fresh boxes get laid out.
  FWidth = -2;
  SetWidth(width);
}

void THtLayout::SetWidth(Single width) {
  if (width == FWidth || !FRoot) return;
  FWidth = width;
  Relayout();
}

void THtLayout::Relayout() {
  TLayouter lay;
  Single w = FWidth;
  // Without a positive width the document gets the one it wants, where lines break at forced
  // breaks alone.
  if (w <= 0) {
    lay.Intrinsic(*FRoot);
    w = FRoot->MaxW;
  }
  lay.LayoutRoot(*FRoot, w);
  FHeight = FRoot->H;
  FEmpty = true;
  for (const THtFlow* f : FFlows)
    if (f->Visible) FEmpty = false;
  if (!FTables.empty()) FEmpty = false;
  if (FEmpty) {
    std::vector<const THtBox*> stack{FRoot.get()};
    while (!stack.empty() && FEmpty) {
      const THtBox* b = stack.back();
      stack.pop_back();
      // With no visible flow and no table, a picture or any box below the root with a height still
      // counts as content.
      if (b != FRoot.get() && (b->H > 0 || b->Kind == THtBoxKind::Image)) FEmpty = false;
      for (const auto& k : b->Kids) stack.push_back(k.get());
    }
  }
}

// An empty document reports 0 even when the root has got a height from margins.
Single THtLayout::ContentHeight() const { return FEmpty ? 0 : FHeight; }

Single THtLayout::IdealWidth() const {
  if (FEmpty || !FRoot) return 0;
  TLayouter lay;
  // Reuses widths that an earlier pass left in the boxes, so asking again is cheap.
  lay.Intrinsic(*FRoot);
  return FRoot->MaxW;
}

namespace {
// Calls Fn(line, QTextLine, start, end) for every laid-out line that holds characters of Item.
template <typename TFn>
void ForEachPiece(const THtFlow& f, const THtInlineItem& item, TFn fn) {
  if (!f.Layout) return;
  for (const THtLine& L : f.Lines) {
    // The part the line and the item share: an item at 5 to 15 on a line at 0 to 10 gives 5 to 10.
    // An empty part is skipped.
    const int s = std::max(L.Start, item.Start), en = std::min(L.Start + L.Len, item.Start + item.Len);
    if (s < en) fn(L, f.Layout->lineAt(L.Index), s, en);
  }
}
}  // namespace

// One block for each line a piece of the element's text stands on, with the height of the whole
// line. Pieces holding nothing but a forced break give none.
std::vector<THtLineBlock> THtLayout::LineBlocks(const TTextElement* e) const {
  std::vector<THtLineBlock> out;
  const auto it = FText.find(e);
  if (it == FText.end()) return out;
  for (const TTextRef& ref : it->second) {
    const THtFlow& f = *ref.Flow;
    const THtInlineItem& item = f.Items[size_t(ref.Item)];
    const THtFont& font = HtFontFor(*item.Style);
    ForEachPiece(f, item, [&](const THtLine& L, const QTextLine& line, int s, int en) {
      QString piece = f.Text.mid(s, en - s);
      piece.remove(QChar(QChar::LineSeparator));
      if (piece.isEmpty()) return;
      const qreal x1 = line.cursorToX(s), x2 = line.cursorToX(en);
      THtLineBlock lb;
      lb.Element = const_cast<TTextElement*>(e);
      // In right-to-left text the end lies left of the start, hence the smaller value and the
      // absolute width.
      lb.Left = f.Left + Single(std::min(x1, x2));
      lb.Width = Single(std::abs(x2 - x1));
      lb.Top = L.Top;
      lb.Height = L.Height;
      // Measured from the block's top; a raised text has its baseline higher up.
      lb.Baseline = L.Baseline - item.Shift - L.Top;
      lb.Ascent = font.Ascent;
      lb.Descent = font.Descent;
      lb.Text = piece;
      out.push_back(std::move(lb));
    });
  }
  return out;
}

// Unlike LineBlocks, these boxes leave out blanks at both ends of a piece and are as high as the
// font, not the line. They hold edges, not sizes.
std::vector<THtLayout::TTextBox> THtLayout::TextBoxes(const TTextElement* e) const {
  std::vector<TTextBox> out;
  const auto it = FText.find(e);
  if (it == FText.end()) return out;
  for (const TTextRef& ref : it->second) {
    const THtFlow& f = *ref.Flow;
    const THtInlineItem& item = f.Items[size_t(ref.Item)];
    const THtFont& font = HtFontFor(*item.Style);
    ForEachPiece(f, item, [&](const THtLine& L, const QTextLine& line, int s, int en) {
      while (s < en && (f.Text[s].isSpace() || f.Text[s] == QChar(QChar::LineSeparator))) ++s;
      while (en > s && (f.Text[en - 1].isSpace() || f.Text[en - 1] == QChar(QChar::LineSeparator))) --en;
      if (s >= en) return;
      const qreal x1 = line.cursorToX(s), x2 = line.cursorToX(en);
      const Single base = L.Baseline - item.Shift;
      const Single left = f.Left + Single(std::min(x1, x2));
      out.push_back({left, base - font.Ascent, left + Single(std::abs(x2 - x1)), base + font.Descent});
    });
  }
  return out;
}

// Reports the element's first item only, in the numbering Build gave the flows. False, with pos
// and len untouched, when the element has no text in the layout.
bool THtLayout::TextRange(const TTextElement* e, int& pos, int& len) const {
  const auto it = FText.find(e);
  if (it == FText.end() || it->second.empty()) return false;
  const TTextRef& ref = it->second.front();
  const THtInlineItem& item = ref.Flow->Items[size_t(ref.Item)];
  pos = ref.Flow->BasePos + item.Start;
  len = item.Len;
  return true;
}

// The inverse of TextRange. Both ends of an item count, so a position between two items goes to
// the earlier one: with items at 0 to 4 and 4 to 8, position 4 is offset 4 in the first.
TTextElement* THtLayout::TextElementAt(int position, int* offset) const {
  for (const THtFlow* f : FFlows) {
    if (position < f->BasePos || position > f->BasePos + int(f->Text.size())) continue;
    const int local = position - f->BasePos;
    for (const THtInlineItem& it : f->Items)
      if (it.Kind == THtInlineItem::Text && local >= it.Start && local <= it.Start + it.Len && it.Len > 0) {
        if (offset) *offset = local - it.Start;
        return static_cast<TTextElement*>(const_cast<TElement*>(it.Element));
      }
  }
  return nullptr;
}

TTextElement* THtLayout::ElementAtPoint(Single x, Single y, int* offset) const {
  const THtFlow* best = nullptr;
  const THtLine* bestLine = nullptr;
  Single bestDist = kHuge;
  for (const THtFlow* f : FFlows)
    for (const THtLine& L : f->Lines) {
      const Single dy = y < L.Top ? L.Top - y : y > L.Top + L.Height ? y - (L.Top + L.Height) : 0;
      const Single dx = x < f->Left ? f->Left - x : x > f->Left + f->Width ? x - (f->Left + f->Width) : 0;
      // Vertical distance weighs a thousand times more, so a point beside a line finds that line
      // before one above or below it.
      const Single d = dy * 1000 + dx;
      if (d < bestDist) {
        bestDist = d;
        best = f;
        bestLine = &L;
      }
    }
  if (!best) return nullptr;
  const QTextLine line = best->Layout->lineAt(bestLine->Index);
  // Takes the gap between characters nearest to x, which Qt expects relative to the flow's left
  // edge.
  const int pos = line.xToCursor(x - best->Left, QTextLine::CursorBetweenCharacters);
  for (const THtInlineItem& it : best->Items)
    if (it.Kind == THtInlineItem::Text && pos >= it.Start && pos <= it.Start + it.Len && it.Len > 0) {
      if (offset) *offset = pos - it.Start;
      return static_cast<TTextElement*>(const_cast<TElement*>(it.Element));
    }
  return nullptr;
}

// The height of the first line holding the element's text; an element without such a line falls
// back to its style.
Single THtLayout::LineHeight(const TTextElement* e) const {
  const auto blocks = LineBlocks(e);
  if (!blocks.empty()) return blocks.front().Height;
  return HtLineHeight(e->Style());
}

// An unknown table or a column outside the grid gives 0.
Single THtLayout::ColumnWidth(const TTableElement* t, int col) const {
  const auto it = FTables.find(t);
  if (it == FTables.end() || !it->second->Table) return 0;
  const THtTable& tab = *it->second->Table;
  return col >= 0 && col < int(tab.ColW.size()) ? tab.ColW[size_t(col)] : 0;
}

// The height after the last layout, including what cells spanning several rows added. Unknown
// tables and rows give 0.
Single THtLayout::RowHeight(const TTableElement* t, int row) const {
  const auto it = FTables.find(t);
  if (it == FTables.end() || !it->second->Table) return 0;
  const THtTable& tab = *it->second->Table;
  return row >= 0 && row < int(tab.RowH.size()) ? tab.RowH[size_t(row)] : 0;
}
