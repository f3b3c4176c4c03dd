// Caret geometry of the layout: where a text position stands, which position lies under a point or on
// the line above or below, and the rectangles of a selected range. Editing works on the tree's own text;
// every answer here maps between its offsets and the flow text the layout shows.

#include "platform/html/html_box.h"
#include "platform/html/html_layout.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr Single kFar = 1e9f;

// The flow position of a source offset within a text item: in front of the first character that came
// from at or after the offset.
int FlowPosOf(const THtInlineItem& it, int offset) {
  const auto end = it.Src.begin() + it.Len;
  return it.Start + int(std::lower_bound(it.Src.begin(), end, offset) - it.Src.begin());
}

// The source offset of a flow position inside (or at either end of) a text item.
int SourceOf(const THtInlineItem& it, int pos) {
  const int k = std::clamp(pos - it.Start, 0, it.Len);
  return it.Src[size_t(k)];
}

// A text node's characters (line breaks are text items of their br element, without a source map).
bool IsTextItem(const THtInlineItem& it) {
  return it.Kind == THtInlineItem::Text && it.Element && it.Element->IsText() && it.Src.size() == size_t(it.Len) + 1;
}

bool HasText(const THtFlow& f, const THtLine& L) {
  for (const THtInlineItem& it : f.Items)
    if (IsTextItem(it) && it.Start < L.Start + L.Len && it.Start + it.Len > L.Start) return true;
  return false;
}

// The text item of a line nearest to a flow position: one that holds the position, preferring the item
// that ends there over the one that starts there (typing at a boundary continues the earlier text).
const THtInlineItem* ItemNear(const THtFlow& f, const THtLine& L, int pos) {
  const THtInlineItem* best = nullptr;
  int bestDist = 1 << 30;
  for (const THtInlineItem& it : f.Items) {
    if (!IsTextItem(it)) continue;
    const int s = std::max(it.Start, L.Start), e = std::min(it.Start + it.Len, L.Start + L.Len);
    if (s >= e) continue;
    const int d = pos < s ? s - pos : pos > e ? pos - e : 0;
    if (d < bestDist) {
      bestDist = d;
      best = &it;
    }
  }
  return best;
}

// The flow position a click at X on a line gives, kept inside the line's text (a line's own break
// character is not a place for the caret).
int LinePosAt(const THtFlow& f, const THtLine& L, Single x) {
  const QTextLine line = f.Layout->lineAt(L.Index);
  int pos = line.xToCursor(x - f.Left, QTextLine::CursorBetweenCharacters);
  int end = L.Start + L.Len;
  if (end > L.Start && f.Text[end - 1] == QChar(QChar::LineSeparator)) --end;
  return std::clamp(pos, L.Start, end);
}

// The text element and source offset at x on the line, the caret's end of it when the position is where
// the next line starts; nullptr when the line holds no text item there.
TTextElement* TextAtX(const THtFlow& f, const THtLine& L, Single x, int& offset, bool& lineEnd) {
  const int pos = LinePosAt(f, L, x);
  const THtInlineItem* it = ItemNear(f, L, pos);
  if (!it) return nullptr;
  offset = SourceOf(*it, pos);
  const size_t li = size_t(&L - f.Lines.data());
  lineEnd = pos == L.Start + L.Len && li + 1 < f.Lines.size() && f.Lines[li + 1].Start == pos;
  return static_cast<TTextElement*>(const_cast<TElement*>(it->Element));
}

}  // namespace

int THtLayout::FlowOf(const TTextElement* e) const {
  const auto it = FText.find(e);
  if (it == FText.end() || it->second.empty()) return -1;
  const THtFlow* f = it->second.front().Flow;
  const auto at = std::find(FFlows.begin(), FFlows.end(), f);
  return at == FFlows.end() ? -1 : int(at - FFlows.begin());
}

bool THtLayout::ElementBox(const TElement* e, TRectF& box) const {
  const auto it = FBoxes.find(e);
  if (it == FBoxes.end()) return false;
  const THtBox& b = *it->second;
  box = TRectF(b.X, b.Y, b.X + b.W, b.Y + b.H);
  return true;
}

bool THtLayout::CaretAt(const TTextElement* e, int offset, bool lineEnd, TCaretPlace& place) const {
  const auto found = FText.find(e);
  if (found == FText.end() || found->second.empty()) return false;
  const TTextRef& ref = found->second.front();
  const THtFlow& f = *ref.Flow;
  const THtInlineItem& it = f.Items[size_t(ref.Item)];
  if (!f.Layout || f.Lines.empty() || !IsTextItem(it)) return false;
  const int pos = FlowPosOf(it, offset);
  const THtLine* line = nullptr;
  for (const THtLine& L : f.Lines) {
    if (pos < L.Start) break;
    if (pos > L.Start + L.Len) continue;
    // At a wrap point both lines hold the position: the later one unless the caret is at a line end.
    if (line && !lineEnd) line = &L;
    if (!line) line = &L;
  }
  if (!line) line = pos < f.Lines.front().Start ? &f.Lines.front() : &f.Lines.back();
  const QTextLine ql = f.Layout->lineAt(line->Index);
  const THtFont& font = HtFontFor(*it.Style);
  const Single base = line->Baseline - it.Shift;
  place.X = f.Left + Single(ql.cursorToX(std::clamp(pos, line->Start, line->Start + line->Len)));
  place.Top = base - font.Ascent;
  place.Height = font.Ascent + font.Descent;
  place.LineTop = line->Top;
  place.LineHeight = line->Height;
  place.Flow = int(std::find(FFlows.begin(), FFlows.end(), &f) - FFlows.begin());
  place.Line = int(line - f.Lines.data());
  return true;
}

TTextElement* THtLayout::PositionAt(Single x, Single y, int& offset, bool& lineEnd) const {
  const THtFlow* best = nullptr;
  const THtLine* bestLine = nullptr;
  Single bestDist = kFar;
  for (const THtFlow* f : FFlows) {
    if (!f->Layout) continue;
    for (const THtLine& L : f->Lines) {
      if (!HasText(*f, L)) continue;
      const Single dy = y < L.Top ? L.Top - y : y >= L.Top + L.Height ? y - (L.Top + L.Height) + 0.01f : 0;
      const Single dx = x < f->Left ? f->Left - x : x > f->Left + f->Width ? x - (f->Left + f->Width) : 0;
      const Single d = dy * 1000 + dx;
      if (d < bestDist) {
        bestDist = d;
        best = f;
        bestLine = &L;
      }
    }
  }
  return best ? TextAtX(*best, *bestLine, x, offset, lineEnd) : nullptr;
}

TTextElement* THtLayout::PositionOnNextLine(const TCaretPlace& from, int dir, Single x, int& offset,
                                            bool& lineEnd) const {
  if (from.Flow < 0 || from.Flow >= int(FFlows.size())) return nullptr;
  const Single curTop = from.LineTop, curBottom = from.LineTop + from.LineHeight;
  const THtFlow* best = nullptr;
  const THtLine* bestLine = nullptr;
  Single bestScore = kFar;
  for (size_t fi = 0; fi < FFlows.size(); ++fi) {
    const THtFlow* f = FFlows[fi];
    if (!f->Layout) continue;
    for (const THtLine& L : f->Lines) {
      if (int(fi) == from.Flow && int(&L - f->Lines.data()) == from.Line) continue;
      if (!HasText(*f, L)) continue;
      Single dy;
      if (dir > 0) {
        if (L.Top < curBottom - 0.5f) continue;
        dy = L.Top - curBottom;
      } else {
        if (L.Top + L.Height > curTop + 0.5f) continue;
        dy = curTop - (L.Top + L.Height);
      }
      // Lines under the caret's X come first: a table cell below wins over a cell beside.
      const Single dx = x < f->Left ? f->Left - x : x > f->Left + f->Width ? x - (f->Left + f->Width) : 0;
      const Single score = (dx > 0 ? kFar / 2 + dx * 1000 : 0) + dy;
      if (score < bestScore) {
        bestScore = score;
        best = f;
        bestLine = &L;
      }
    }
  }
  return best ? TextAtX(*best, *bestLine, x, offset, lineEnd) : nullptr;
}

TTextElement* THtLayout::LineEdge(const TCaretPlace& at, bool end, int& offset, bool& lineEnd) const {
  if (at.Flow < 0 || at.Flow >= int(FFlows.size())) return nullptr;
  const THtFlow& f = *FFlows[size_t(at.Flow)];
  if (at.Line < 0 || at.Line >= int(f.Lines.size())) return nullptr;
  const THtLine& L = f.Lines[size_t(at.Line)];
  int pos = L.Start;
  if (end) {
    pos = L.Start + L.Len;
    if (pos > L.Start && f.Text[pos - 1] == QChar(QChar::LineSeparator)) --pos;
  }
  const THtInlineItem* it = ItemNear(f, L, pos);
  if (!it) return nullptr;
  offset = SourceOf(*it, pos);
  lineEnd = end && size_t(at.Line) + 1 < f.Lines.size() && f.Lines[size_t(at.Line) + 1].Start == pos;
  return static_cast<TTextElement*>(const_cast<TElement*>(it->Element));
}

std::vector<TRectF> THtLayout::RangeRects(const TTextElement* e, int from, int to) const {
  std::vector<TRectF> out;
  const auto found = FText.find(e);
  if (found == FText.end() || from >= to) return out;
  for (const TTextRef& ref : found->second) {
    const THtFlow& f = *ref.Flow;
    if (!f.Layout) continue;
    const THtInlineItem& it = f.Items[size_t(ref.Item)];
    if (!IsTextItem(it)) continue;
    const int s = FlowPosOf(it, from), en = FlowPosOf(it, to);
    for (const THtLine& L : f.Lines) {
      const int a = std::max(s, L.Start), b = std::min(en, L.Start + L.Len);
      if (a >= b) continue;
      const QTextLine ql = f.Layout->lineAt(L.Index);
      const Single x1 = f.Left + Single(ql.cursorToX(a)), x2 = f.Left + Single(ql.cursorToX(b));
      out.emplace_back(std::min(x1, x2), L.Top, std::max(x1, x2), L.Top + L.Height);
    }
  }
  return out;
}
