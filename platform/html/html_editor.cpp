// THtmlEditor: state, caret and selection, input, painting, the editor interface, clipboard and history.
// The tree edits are in html_editor_edit.cpp, the table commands in html_editor_table.cpp.

#include "platform/html/html_editor.h"

#include "platform/canvas.h"
#include "platform/clipboard.h"
#include "platform/html/html_box.h"
#include "platform/html/html_edit_tree.h"
#include "platform/html/html_layout.h"
#include "platform/html/html_writer.h"
#include "platform/virtual_keys.h"

#include <QPainter>
#include <QTextBoundaryFinder>

#include <algorithm>

using namespace htedit;

namespace {

// DocChanged drops the oldest snapshot beyond this count. The limit matters because each entry
// holds the HTML of the whole document.
constexpr size_t kMaxHistory = 200;

int TextLen(const TElement* e) { return e && e->IsText() ? int(static_cast<const TTextElement*>(e)->Text().size()) : 0; }

// Returns a reference, so the empty string for anything but a text has to be static to outlive the
// call.
const QString& TextOf(const TElement* e) {
  static const QString none;
  return e && e->IsText() ? static_cast<const TTextElement*>(e)->Text() : none;
}

// Two null elements compare by Pos alone, and a null element sorts before a real one. LineEnd
// plays no part: both sides of a line wrap are the same place in the text.
int ComparePos(const THtPosition& a, const THtPosition& b) {
  const int c = CompareOrder(a.Element, b.Element);
  if (c != 0) return c;
  return a.Pos < b.Pos ? -1 : a.Pos > b.Pos ? 1 : 0;
}

// Starts at the parent, so for a cell it finds the cell around that cell's table, if there is one.
// In nested tables the innermost cell wins.
TTableCell* CellOf(const TElement* e) {
  for (TElement* p = e ? e->Parent() : nullptr; p; p = p->Parent())
    if (auto* c = dynamic_cast<TTableCell*>(p)) return c;
  return nullptr;
}

// Marks count as part of a word, so a letter followed by a combining accent does not end it.
bool IsWordChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c.isMark(); }

QColor ToQColor(TAlphaColor c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c), AlphaOf(c)); }

}  // namespace

// Positions are kept as paths rather than pointers, because restoring parses the HTML again and
// builds new nodes.
struct THtmlEditor::TSnapshot {
  QString Html;
  TSavedPosition Caret, Anchor, SelStart, SelEnd;
  bool HasSelection = false;
};

THtmlEditor::THtmlEditor(TComponent* owner) : TControl(owner) {
  SetCanFocus(true);
  SetAutoCapture(true);
  SetCursor(cursors::crIBeam);
  FPanel.SetEditor(this);
  FPanel.SetShowScrollBars(false);
  FPanel.SetScrollingDirections(0);
  FPanel.SetWidth(Width());
  FBlink.Create(this);
}

THtmlEditor::~THtmlEditor() { FPanel.SetEditor(nullptr); }

// --- Content ---------------------------------------------------------------------------------------------

void THtmlEditor::SetHTML(const QString& html) {
  Doc().SetInnerHTML(html);
  // Must be up to date before Normalized runs, which ignores the element of a position while the
  // generations differ. The pending style is forgotten without being looked at, since its node
  // belonged to the old tree.
  FGeneration = Doc().Generation();
  FPendingStyle = nullptr;
  ClearHistory();
  FHasSelection = false;
  FCaret = Normalized(THtPosition());
  FAnchor = FCaret;
  Changed(false);
}

QString THtmlEditor::HTML() const { return Doc().InnerHTML(); }

Single THtmlEditor::ContentHeight() const { return Doc().ContentHeight(); }

void THtmlEditor::SetOptions(uint8_t options) {
  // The blink depends on the option bits, so it is started anew with the changed ones.
  FOptions = options;
  RestartBlink();
  Repaint();
}

void THtmlEditor::SetBackgroundColor(TAlphaColor c) {
  FPanel.SetBackgroundColor(c);
  Repaint();
}

void THtmlEditor::Resize() {
  FPanel.SetWidth(Width());
  TControl::Resize();
}

// --- Positions -------------------------------------------------------------------------------------------

bool THtmlEditor::IsLive(const TElement* e) const {
  // This reads the element, so the pointer must not name a freed node. Normalized compares the
  // generations first for that reason. A node that was taken out of the tree but still exists
  // fails the climb to the root below.
  if (!e || e->Document() != &Doc()) return false;
  const TElement* top = e;
  while (top->Parent()) top = top->Parent();
  return top == Doc().Root();
}

// Turns any position into one inside an editable text node, which the caret code relies on when it
// casts the element. Pos counts from 1: in "abc", 1 is before the a and 4 is behind the c. An
// element is replaced by the start of its first text, else the end of the text before it, else the
// start of the next one. The result has a null element only when no usable text is found, so
// callers test for that.
THtPosition THtmlEditor::Normalized(THtPosition p) const {
  // Positions taken before the whole tree was replaced name nodes that are gone: they are not read.
  TElement* e = Doc().Generation() == FGeneration && IsLive(p.Element) && !InRawText(p.Element) ? p.Element : nullptr;
  if (e && !e->IsText()) {
    if (TTextElement* t = FirstTextIn(e); t && !InRawText(t)) {
      e = t;
      p.Pos = 1;
    } else if (TTextElement* t = PrevText(e); t && !InRawText(t)) {
      e = t;
      p.Pos = TextLen(t) + 1;
    } else if (TTextElement* t = NextText(e); t && !InRawText(t)) {
      e = t;
      p.Pos = 1;
    } else {
      e = nullptr;
    }
  }
  if (!e) {
    // The first text that shows, else the first text at all.
    TElement* body = Doc().BodyElement();
    TTextElement* first = Doc().FirstTextElement(body ? body : Doc().Root());
    // A flow number below zero marks a text that the layout does not show, such as one that is
    // hidden or has collapsed away.
    const THtLayout& layout = Doc().Layout();
    TTextElement* shown = first;
    while (shown && (layout.FlowOf(shown) < 0 || InRawText(shown))) shown = NextText(shown);
    while (first && InRawText(first)) first = NextText(first);
    e = shown ? shown : first;
    p.Pos = 1;
    p.LineEnd = false;
  }
  p.Element = e;
  p.Pos = e ? std::clamp(p.Pos, 1, TextLen(e) + 1) : 1;
  // Never between the two halves of a character outside the basic plane.
  const QString& s = TextOf(e);
  // With such a character at the start of a text, Pos 2 would fall between its halves and becomes
  // 1.
  if (p.Pos >= 2 && p.Pos <= s.size() && s[p.Pos - 2].isHighSurrogate() && s[p.Pos - 1].isLowSurrogate()) --p.Pos;
  return p;
}

// Records the child index at each level from the root down. The root adds no index, so both the
// root and a null element give an empty path, which Load takes as no position.
THtmlEditor::TSavedPosition THtmlEditor::Save(const THtPosition& p) const {
  TSavedPosition s;
  s.Pos = p.Pos;
  for (const TElement* e = p.Element; e && e->Parent(); e = e->Parent()) s.Path.insert(s.Path.begin(), e->IndexInParent());
  return s;
}

THtPosition THtmlEditor::Load(const TSavedPosition& s) const {
  TElement* e = Doc().Root();
  for (int i : s.Path) {
    // The tree may have another shape than when the path was saved. A step that does not exist
    // drops the whole path, and Normalized then picks the first text.
    if (i < 0 || i >= e->ChildCount()) {
      e = nullptr;
      break;
    }
    e = e->Child(i);
  }
  THtPosition p;
  p.Element = e && !s.Path.empty() ? e : nullptr;
  p.Pos = s.Pos;
  return Normalized(p);
}

void THtmlEditor::EnsureCaret() {
  if (Doc().Generation() != FGeneration) {
    // Someone replaced the document (its panel's HTML was set): start again at its beginning.
    FGeneration = Doc().Generation();
    FHasSelection = false;
    FPendingStyle = nullptr;
    FCaret = THtPosition();
  }
  // Callers edit the tree between calls, so the caret is checked again each time before it is
  // used.
  FCaret = Normalized(FCaret);
  // Without a selection its ends may name nodes that are gone: they are never read then.
  if (!FHasSelection) {
    FAnchor = FSelStart = FSelEnd = FCaret;
    return;
  }
  FAnchor = Normalized(FAnchor);
  {
    FSelStart = Normalized(FSelStart);
    FSelEnd = Normalized(FSelEnd);
    // Both ends may have been moved to the same text by Normalized, or even changed order. Nothing
    // is left to select then.
    if (!FSelStart.Element || ComparePos(FSelStart, FSelEnd) >= 0) FHasSelection = false;
  }
}

THtPosition THtmlEditor::PositionAt(const TPointF& local) const {
  THtPosition p;
  int offset = 0;
  bool lineEnd = false;
  // The layout counts offsets from 0 and positions count from 1. When it finds no text, the
  // element stays null and Normalized chooses one.
  if (TTextElement* t = Doc().Layout().PositionAt(local.X, local.Y, offset, lineEnd)) {
    p.Element = t;
    p.Pos = offset + 1;
    p.LineEnd = lineEnd;
  }
  return Normalized(p);
}

// --- Caret -------------------------------------------------------------------------------------------------

void THtmlEditor::SetSelectionRange(const THtPosition& anchor, const THtPosition& focus) {
  // The anchor may lie behind the focus, as when selecting backwards. FSelStart and FSelEnd are
  // stored in document order, while FAnchor and FCaret keep the direction and are left to the
  // caller.
  const int c = ComparePos(anchor, focus);
  FHasSelection = c != 0 && anchor.Element && focus.Element;
  FSelStart = c <= 0 ? anchor : focus;
  FSelEnd = c <= 0 ? focus : anchor;
}

// The one way by which keys and mouse place the caret. It ends everything tied to the old place:
// the pending style, the remembered column, the typing run and a hidden caret. With extend the
// selection runs from the anchor to the new place; otherwise it is dropped.
void THtmlEditor::SetCaret(TElement* e, int pos, bool lineEnd, bool extend) {
  EnsureCaret();
  THtPosition p;
  p.Element = e;
  p.Pos = pos;
  p.LineEnd = lineEnd;
  p = Normalized(p);
  // Dropping the empty span joins the texts around it, which may delete the very node p names. The
  // address of p goes along so that it is moved to the joined text.
  if (!extend && FPendingStyle && FPendingStyle == FCaret.Element && p.Element != FCaret.Element) DropPendingStyle(&p);
  FPendingStyle = nullptr;
  if (extend && FEnableSelection) {
    // The first extending move pins the anchor where the caret was; later ones leave it there.
    if (!FHasSelection) FAnchor = FCaret;
    FCaret = p;
    SetSelectionRange(FAnchor, FCaret);
  } else {
    FCaret = p;
    FAnchor = p;
    FHasSelection = false;
  }
  FCaretX = -1;
  // The next typed character then takes a snapshot of its own, so one undo step does not span two
  // places.
  FTypingRun = false;
  FCaretHidden = false;
  CaretMoved();
}

// The styled empty text that waited for typing goes when the caret leaves it untyped.
void THtmlEditor::DropPendingStyle(THtPosition* target) {
  TElement* t = FPendingStyle;
  FPendingStyle = nullptr;
  // The node is deleted only while it is still an empty text and the sole child of a span.
  // Anything typed, or a changed surrounding, keeps it.
  if (!t || !t->IsText() || !static_cast<TTextElement*>(t)->Text().isEmpty()) return;
  TElement* span = t->Parent();
  if (!span || span->ChildCount() != 1 || span->Tag() != QLatin1String("span")) return;
  TElement* parent = span->Parent();
  // The caret leaves the node before it is deleted, for the end of the text before it. Without
  // such a text the position is empty and has to be normalized later.
  if (FCaret.Element == t) {
    TTextElement* prev = PrevText(span);
    FCaret = prev ? THtPosition{prev, TextLen(prev) + 1, false} : THtPosition();
    FAnchor = FCaret;
  }
  parent->DeleteChild(span);
  // Each position in a merged text moves on by the length of what now stands in front of it: Pos 3
  // in a text joined at offset 5 becomes Pos 8.
  MergeTexts(parent, [this, target](TElement* gone, TTextElement* into, int offset) {
    for (THtPosition* q : {&FCaret, &FAnchor, &FSelStart, &FSelEnd, target})
      if (q && q->Element == gone) *q = THtPosition{into, q->Pos + offset, q->LineEnd};
  });
  Doc().Recalc();
}

// The handler may destroy the editor, so the guard is asked before the repaint.
void THtmlEditor::CaretMoved() {
  TGuardedPtr<THtmlEditor> self(this);
  RestartBlink();
  if (OnCaretMoved) OnCaretMoved(this);
  if (self) Repaint();
}

void THtmlEditor::RestartBlink() {
  // The blink needs focus and both option bits; if one is lacking it is told to stand still.
  FBlink.Restart(IsFocused() && (FOptions & eoCaretVisible) && (FOptions & eoAnimateCaret));
}

void THtmlEditor::DisableCaret() {
  // Lasts until SetCaret or Changed shows the caret again.
  FCaretHidden = true;
  Repaint();
}

// Tries the caret's own text first, then the end of the previous and the start of the next text in
// the same block, and at last the inner corner of the nearest block that has a box. An empty
// rectangle means no place was found.
TRectF THtmlEditor::CaretRect() const {
  const THtPosition c = Normalized(FCaret);
  if (!c.Element) return TRectF();
  THtLayout::TCaretPlace place;
  if (Doc().Layout().CaretAt(static_cast<TTextElement*>(c.Element), c.Pos - 1, c.LineEnd, place))
    return TRectF(place.X, place.Top, place.X + 1, place.Top + place.Height);
  // A text that shows nothing (an emptied one): at its neighbour in the paragraph, else at its block.
  THtLayout& layout = Doc().Layout();
  // Limited to the block, so that the caret of an emptied paragraph is not drawn in the one above.
  if (TTextElement* prev = PrevText(c.Element, c.Element->NearestBlockParent()))
    if (layout.CaretAt(prev, TextLen(prev), false, place)) return TRectF(place.X, place.Top, place.X + 1, place.Top + place.Height);
  if (TTextElement* next = NextText(c.Element, c.Element->NearestBlockParent()))
    if (layout.CaretAt(next, 0, false, place)) return TRectF(place.X, place.Top, place.X + 1, place.Top + place.Height);
  TRectF box;
  for (TElement* b = c.Element->NearestBlockParent(); b; b = b->Parent())
    if (layout.ElementBox(b, box)) {
      const TBaseElementStyle& s = c.Element->Style();
      // The block's box includes border and padding, which are added to reach the place where its
      // content begins. The height is one line in the style of the caret's text.
      const Single x = box.Left + s.Border(sdLeft).Width + s.Padding(sdLeft);
      const Single y = box.Top + s.Border(sdTop).Width + s.Padding(sdTop);
      return TRectF(x, y, x + 1, y + HtLineHeight(s));
    }
  return TRectF();
}

// Moves p by one character or one word and leaves its element and Pos alone when there is nowhere
// to go. The work is split into small helpers: one finds the neighbouring text, one tells whether
// two texts run on without a break, and one steps by whole graphemes, so that a letter and its
// accents are passed together.
void THtmlEditor::StepCaret(int dir, bool word, THtPosition& p) const {
  if (!p.Element) return;
  const THtLayout& layout = Doc().Layout();
  auto contiguous = [&](const TElement* a, const TElement* b) {
    const int fa = layout.FlowOf(static_cast<const TTextElement*>(a));
    // Two texts run on when they share a flow and no line break stands between them. The end of
    // one and the start of the next are then the same place on screen.
    if (fa < 0 || fa != layout.FlowOf(static_cast<const TTextElement*>(b))) return false;
    const auto [first, last] = CompareOrder(a, b) < 0 ? std::pair(a, b) : std::pair(b, a);
    for (const TElement* n = first->NextElement(); n && n != last; n = n->NextElement())
      if (n->HasFlag(TElementFlag::efLineBreak)) return false;
    return true;
  };
  // The next (previous) text that shows, or an empty one: those are reachable only where they stand.
  auto neighbour = [&](const TElement* e, int d) -> TTextElement* {
    for (TTextElement* t = d > 0 ? NextText(e) : PrevText(e); t; t = d > 0 ? NextText(t) : PrevText(t))
      if (layout.FlowOf(t) >= 0) return t;
    return nullptr;
  };
  auto graphemeStep = [](const QString& s, int from, int d) {
    QTextBoundaryFinder f(QTextBoundaryFinder::Grapheme, s);
    f.setPosition(from);
    const qsizetype to = d > 0 ? f.toNextBoundary() : f.toPreviousBoundary();
    // The finder answers -1 when there is no further boundary; that becomes the end of the text in
    // the step's direction.
    return to < 0 ? (d > 0 ? int(s.size()) : 0) : int(to);
  };
  auto charStep = [&](THtPosition& q) -> bool {
    const QString& s = TextOf(q.Element);
    if (dir > 0) {
      if (q.Pos <= s.size()) {
        q.Pos = graphemeStep(s, q.Pos - 1, 1) + 1;
        return true;
      }
      TTextElement* n = neighbour(q.Element, 1);
      if (!n) return false;
      const bool same = contiguous(q.Element, n);
      q.Element = n;
      q.Pos = 1;
      // From the end of "ab" into an adjoining "cd" the caret goes to Pos 2, past the c. Stopping
      // at Pos 1 would cost a key press without visible movement. Across a line or block edge Pos
      // 1 is a real stop and stays.
      if (same && !n->Text().isEmpty()) q.Pos = graphemeStep(n->Text(), 0, 1) + 1;
      return true;
    }
    if (q.Pos > 1) {
      q.Pos = graphemeStep(s, q.Pos - 1, -1) + 1;
      return true;
    }
    TTextElement* n = neighbour(q.Element, -1);
    if (!n) return false;
    const bool same = contiguous(n, q.Element);
    q.Element = n;
    q.Pos = int(n->Text().size()) + 1;
    // The mirror case: from the start of "cd" back into "ab" the caret lands at Pos 2, before the
    // b.
    if (same && q.Pos > 1) q.Pos = graphemeStep(n->Text(), q.Pos - 1, -1) + 1;
    return true;
  };
  // The character the caret would pass next, a line feed at the end of a line.
  auto charAt = [&](const THtPosition& q) -> QChar {
    const QString& s = TextOf(q.Element);
    // Going right this is the character behind the caret, at index Pos - 1; going left the one in
    // front of it, at Pos - 2. Outside the text, the neighbouring text supplies it.
    const int i = dir > 0 ? q.Pos - 1 : q.Pos - 2;
    if (i >= 0 && i < s.size()) return s[i];
    TTextElement* n = neighbour(q.Element, dir);
    if (!n || !contiguous(q.Element, n) || n->Text().isEmpty()) return QLatin1Char('\n');
    return dir > 0 ? n->Text().front() : n->Text().back();
  };
  p.LineEnd = false;
  if (!word) {
    charStep(p);
    return;
  }
  const THtPosition start = p;
  // A cap of 65536 steps on the word loops.
  int guard = 1 << 16;
  if (dir > 0) {
    // To the right a word is passed first and then the blanks behind it: in "foo bar" Pos 1 goes
    // to 5, before the b. To the left the blanks come first, so Pos 5 goes back to 1. A line feed
    // from charAt stops both loops.
    while (IsWordChar(charAt(p)) && charStep(p) && --guard) {}
    while (charAt(p).isSpace() && charAt(p) != QLatin1Char('\n') && charStep(p) && --guard) {}
  } else {
    while (charAt(p).isSpace() && charAt(p) != QLatin1Char('\n') && charStep(p) && --guard) {}
    while (IsWordChar(charAt(p)) && charStep(p) && --guard) {}
  }
  // At punctuation or a line's end neither loop moves, so one plain step keeps the key from doing
  // nothing.
  if (p == start) charStep(p);
}

void THtmlEditor::MoveCaret(TCaretMove move, bool extend) {
  EnsureCaret();
  if (!FCaret.Element) return;
  THtPosition p = FCaret;
  // Without Shift a selection collapses to the side the key points to.
  if (FHasSelection && !extend && (move == TCaretMove::Left || move == TCaretMove::Right)) {
    // Taken as a copy, since SetCaret changes the selection while it works.
    const THtPosition to = move == TCaretMove::Left ? FSelStart : FSelEnd;
    SetCaret(to.Element, to.Pos, false, false);
    return;
  }
  const THtLayout& layout = Doc().Layout();
  THtLayout::TCaretPlace place;
  const bool placed = layout.CaretAt(static_cast<TTextElement*>(p.Element), p.Pos - 1, p.LineEnd, place);
  int offset = 0;
  bool lineEnd = false;
  switch (move) {
    case TCaretMove::Left: StepCaret(-1, false, p); break;
    case TCaretMove::Right: StepCaret(1, false, p); break;
    case TCaretMove::WordLeft: StepCaret(-1, true, p); break;
    case TCaretMove::WordRight: StepCaret(1, true, p); break;
    case TCaretMove::LineStart:
    case TCaretMove::LineEnd:
      // Line moves start from the caret's place on screen, so a caret in a text without one stays
      // where it is.
      if (!placed) return;
      if (TTextElement* t = layout.LineEdge(place, move == TCaretMove::LineEnd, offset, lineEnd))
        p = THtPosition{t, offset + 1, lineEnd};
      break;
    case TCaretMove::Up:
    case TCaretMove::Down: {
      if (!placed) return;
      // The column of the first Up or Down is used for the whole series: after passing a short
      // line, the caret returns to the old x instead of keeping the short line's end.
      const Single x = FCaretX >= 0 ? FCaretX : place.X;
      TTextElement* t = layout.PositionOnNextLine(place, move == TCaretMove::Up ? -1 : 1, x, offset, lineEnd);
      if (!t) return;
      SetCaret(t, offset + 1, lineEnd, extend);
      FCaretX = x;  // kept for the next Up or Down
      return;
    }
    case TCaretMove::DocStart: {
      TElement* body = Doc().BodyElement();
      // The text may be null or lie in a script; SetCaret normalizes either.
      p = THtPosition{Doc().FirstTextElement(body ? body : Doc().Root()), 1, false};
      break;
    }
    case TCaretMove::DocEnd: {
      TElement* body = Doc().BodyElement();
      TTextElement* last = LastTextIn(body ? body : Doc().Root());
      p = THtPosition{last, TextLen(last) + 1, false};
      break;
    }
  }
  SetCaret(p.Element, p.Pos, p.LineEnd, extend);
}

// --- Selection -----------------------------------------------------------------------------------------------

void THtmlEditor::ClearSelection() {
  if (!FHasSelection) return;
  FHasSelection = false;
  // The caret stays and the anchor joins it. FSelStart and FSelEnd keep old values, which do not
  // count while FHasSelection is false.
  FAnchor = FCaret;
  Repaint();
}

std::pair<TTextElement*, TTextElement*> THtmlEditor::EditableEnds() const {
  TElement* body = Doc().BodyElement();
  TElement* root = body ? body : Doc().Root();
  // A script's or a style's text is never a selection end: a position there reads as no position.
  TTextElement* first = Doc().FirstTextElement(root);
  while (first && InRawText(first)) first = NextText(first);
  TTextElement* last = LastTextIn(root);
  while (last && InRawText(last)) last = PrevText(last, root);
  return {first, last};
}

void THtmlEditor::SelectAll() {
  const auto [first, last] = EditableEnds();
  if (!first || !last || ComparePos(THtPosition{first, 1, false}, THtPosition{last, TextLen(last) + 1, false}) > 0)
    return;
  // The caret goes to the end and the anchor to the start, so a following Shift move shrinks or
  // grows the selection at its end.
  FCaret = THtPosition{last, TextLen(last) + 1, false};
  FAnchor = THtPosition{first, 1, false};
  SetSelectionRange(FAnchor, FCaret);
  FTypingRun = false;
  CaretMoved();
}

bool THtmlEditor::SingleTable() const {
  if (!HasSelection()) return false;
  const TTableCell* a = CellOf(FSelStart.Element);
  const TTableCell* b = CellOf(FSelEnd.Element);
  return a && b && a->Table() && a->Table() == b->Table();
}

// When the ends lie in different cells of one table, whole cells are selected instead of a run of
// text. CellOf finds the innermost cell, so an end inside a nested table does not match one in the
// outer table.
bool THtmlEditor::CellMode() const {
  return SingleTable() && CellOf(FSelStart.Element) != CellOf(FSelEnd.Element);
}

std::vector<TTableCell*> THtmlEditor::SelectedCells() const {
  std::vector<TTableCell*> out;
  if (!CellMode()) return out;
  TTableCell* a = CellOf(FSelStart.Element);
  TTableCell* b = CellOf(FSelEnd.Element);
  const auto grid = a->Table()->Grid();
  const auto places = CellPlaces(grid);
  const auto pa = places.find(a), pb = places.find(b);
  if (pa == places.end() || pb == places.end()) return out;
  // The rectangle between the two cells, grown until no spanning cell sticks out of it.
  int r0 = std::min(pa->second.Row, pb->second.Row), c0 = std::min(pa->second.Col, pb->second.Col);
  // Both spans count, and the 1 taken off makes the last row inclusive: a cell at row 1 spanning 2
  // rows ends at row 2.
  int r1 = std::max(pa->second.Row + pa->second.RowSpan, pb->second.Row + pb->second.RowSpan) - 1;
  int c1 = std::max(pa->second.Col + pa->second.ColSpan, pb->second.Col + pb->second.ColSpan) - 1;
  // Growing may bring in another spanning cell, so the scan repeats until nothing changes. With
  // cells chosen at rows 0 and 2 of column 0 and a cell between them spanning columns 0 and 1, the
  // first pass widens the rectangle to column 1, and the next checks the cells that came in. It
  // ends because the rectangle only grows and the grid bounds it.
  for (bool grown = true; grown;) {
    grown = false;
    for (int r = r0; r <= r1; ++r)
      for (int c = c0; c <= c1; ++c) {
        const TTableCell* cell = grid.CoverAt(r, c);
        if (!cell) continue;
        const TCellPlace& p = places.at(cell);
        if (p.Row < r0 || p.Col < c0 || p.Row + p.RowSpan - 1 > r1 || p.Col + p.ColSpan - 1 > c1) {
          r0 = std::min(r0, p.Row);
          c0 = std::min(c0, p.Col);
          r1 = std::max(r1, p.Row + p.RowSpan - 1);
          c1 = std::max(c1, p.Col + p.ColSpan - 1);
          grown = true;
        }
      }
  }
  // Collected row by row, an order that SelectedHTML needs to build its rows.
  for (int r = r0; r <= r1; ++r)
    for (int c = c0; c <= c1; ++c)
      if (TTableCell* cell = grid.At(r, c)) out.push_back(cell);
  return out;
}

// True only when all of the element is selected. In cell mode that means being one of the chosen
// cells or inside one; otherwise its first and last text must lie between the ends. An element
// without text, such as an image, is judged by its own place in document order.
bool THtmlEditor::InSelection(const TElement* e) const {
  if (!HasSelection() || !e) return false;
  if (CellMode()) {
    for (const TTableCell* c : SelectedCells())
      if (htedit::IsAncestorOf(c, e)) return true;
    return false;
  }
  const TTextElement* first = FirstTextIn(e);
  const TTextElement* last = LastTextIn(e);
  if (!first || !last)
    return CompareOrder(FSelStart.Element, e) <= 0 && CompareOrder(e, FSelEnd.Element) <= 0;
  return ComparePos(FSelStart, THtPosition{const_cast<TTextElement*>(first), 1, false}) <= 0 &&
         ComparePos(THtPosition{const_cast<TTextElement*>(last), TextLen(last) + 1, false}, FSelEnd) <= 0;
}

bool THtmlEditor::PartiallyInSelection(const TElement* e) const {
  if (!HasSelection() || !e || InSelection(e)) return false;
  if (CellMode()) {
    // The test is turned round against InSelection: here the element, a row or the table for
    // instance, contains a chosen cell.
    for (const TTableCell* c : SelectedCells())
      if (htedit::IsAncestorOf(e, c)) return true;
    return false;
  }
  const TTextElement* first = FirstTextIn(e);
  const TTextElement* last = LastTextIn(e);
  if (!first || !last) return false;
  // Strict on both sides, so an element that only touches the selection does not count, as when
  // its text begins just where the selection ends.
  return ComparePos(THtPosition{const_cast<TTextElement*>(first), 1, false}, FSelEnd) < 0 &&
         ComparePos(FSelStart, THtPosition{const_cast<TTextElement*>(last), TextLen(last) + 1, false}) < 0;
}

bool THtmlEditor::AllSelected() const {
  const auto [first, last] = EditableEnds();
  // Without any editable text nothing is left to select, which counts as all.
  if (!first || !last) return true;
  return HasSelection() && FSelStart.Element == first && FSelStart.Pos <= 1 && FSelEnd.Element == last &&
         FSelEnd.Pos >= TextLen(last) + 1;
}

void THtmlEditor::SaveSelection() {
  EnsureCaret();
  FSavedHasSelection = FHasSelection;
  // Without a selection EnsureCaret has set both ends to the caret, so these paths are valid in
  // either case.
  FSavedStart = Save(FSelStart);
  FSavedEnd = Save(FSelEnd);
  FSavedCaret = Save(FCaret);
}

void THtmlEditor::RestoreSelection() {
  EnsureCaret();
  FCaret = Load(FSavedCaret);
  if (FSavedHasSelection) {
    // The anchor is set to the start whichever way the selection was made, so a later extending
    // move goes from there.
    FAnchor = Load(FSavedStart);
    SetSelectionRange(FAnchor, Load(FSavedEnd));
  } else {
    FHasSelection = false;
    FAnchor = FCaret;
  }
  Repaint();
}

void THtmlEditor::SetSelection(TElement* start, int startPos, TElement* end, int endPos) {
  EnsureCaret();
  const THtPosition a = Normalized(THtPosition{start, startPos, false});
  const THtPosition b = Normalized(THtPosition{end, endPos, false});
  FAnchor = a;
  SetSelectionRange(a, b);
  // The caret keeps its place while it still has one, even outside the new selection.
  if (!FCaret.Element || !IsLive(FCaret.Element)) FCaret = b;
  Repaint();
}

void THtmlEditor::SetCurrent(TElement* e) {
  EnsureCaret();
  // An existing selection is kept; only without one does the anchor follow the caret.
  FCaret = Normalized(THtPosition{e, 1, false});
  if (!FHasSelection) FAnchor = FCaret;
  CaretMoved();
}

void THtmlEditor::CarettoStartof(TElement* e) { SetCurrent(e); }

QString THtmlEditor::SelectedText() const {
  if (!HasSelection()) return {};
  if (CellMode()) {
    QStringList cells;
    // In cell mode each chosen cell gives its inner text on a line of its own.
    for (const TTableCell* c : SelectedCells()) cells << c->InnerText();
    return cells.join(QLatin1Char('\n'));
  }
  const THtLayout& layout = Doc().Layout();
  QString out;
  const TElement* last = nullptr;
  for (TElement* n = FSelStart.Element; n; n = n->NextElement()) {
    if (n->HasFlag(TElementFlag::efLineBreak)) out += QLatin1Char('\n');
    if (n->IsText()) {
      const QString& s = TextOf(n);
      // Positions become offsets by taking off 1: in "hello", Pos 2 to Pos 4 gives offsets 1 to 3
      // and the text "el".
      const int from = n == FSelStart.Element ? FSelStart.Pos - 1 : 0;
      const int to = n == FSelEnd.Element ? FSelEnd.Pos - 1 : int(s.size());
      // A change of flow marks a new block and gives a line feed, unless a line break has just
      // given one.
      if (last && layout.FlowOf(static_cast<const TTextElement*>(last)) != layout.FlowOf(static_cast<TTextElement*>(n)) &&
          layout.FlowOf(static_cast<TTextElement*>(n)) >= 0 && !out.endsWith(QLatin1Char('\n')))
        out += QLatin1Char('\n');
      // Texts that do not show are left out, except the two that hold the ends.
      if (layout.FlowOf(static_cast<TTextElement*>(n)) >= 0 || n == FSelStart.Element || n == FSelEnd.Element) {
        out += s.mid(from, std::max(0, to - from));
        last = n;
      }
    }
    if (n == FSelEnd.Element) break;
  }
  // Non-breaking spaces are blanks to other programs.
  out.replace(QChar(0xA0), QLatin1Char(' '));
  return out;
}

namespace {

// Comments are left out. The source text is copied besides the plain text, so an untouched text
// can keep its spelling.
std::unique_ptr<TElement> DeepClone(const TElement* e) {
  auto c = ShallowClone(e);
  if (e->IsText()) static_cast<TTextElement*>(c.get())->SetSourceText(static_cast<const TTextElement*>(e)->SourceText());
  for (int i = 0; i < e->ChildCount(); ++i)
    if (!e->Child(i)->IsComment()) c->AddChild(DeepClone(e->Child(i)));
  return c;
}

// The part of E's subtree between two positions, or nothing when none of it is inside.
std::unique_ptr<TElement> CloneRange(const TElement* e, const THtPosition& s, const THtPosition& t) {
  if (e->IsText()) {
    const QString& text = TextOf(e);
    int from = 0, to = int(text.size());
    if (e == s.Element) from = s.Pos - 1;
    else if (CompareOrder(e, s.Element) < 0) return nullptr;
    if (e == t.Element) to = t.Pos - 1;
    else if (CompareOrder(e, t.Element) > 0) return nullptr;
    // An end that only touches this text adds nothing, and no empty node is made for it.
    if (to <= from) return nullptr;
    return std::make_unique<TTextElement>(text.mid(from, to - from));
  }
  const TElement* last = const_cast<TElement*>(e)->Last();
  if (CompareOrder(last, s.Element) < 0 && !htedit::IsAncestorOf(e, s.Element)) return nullptr;
  if (CompareOrder(e, t.Element) > 0) return nullptr;
  if (e->IsComment()) return nullptr;
  // An element strictly between the two ends is copied as it is. One that holds an end is copied
  // as a shell, and its children are cut one by one.
  const bool whole = CompareOrder(s.Element, e) < 0 && !htedit::IsAncestorOf(e, s.Element) && CompareOrder(last, t.Element) < 0;
  if (whole) return DeepClone(e);
  auto c = ShallowClone(e);
  for (int i = 0; i < e->ChildCount(); ++i)
    if (auto part = CloneRange(e->Child(i), s, t)) c->AddChild(std::move(part));
  // Shells in which nothing was selected are dropped. A line break has no children by nature and
  // has to be kept.
  if (c->ChildCount() == 0 && !e->HasFlag(TElementFlag::efLineBreak)) return nullptr;
  return c;
}

}  // namespace

QString THtmlEditor::SelectedHTML() const {
  if (!HasSelection()) return {};
  if (CellMode()) {
    // The selected cells as a table of their own, row by row.
    auto table = THtDocument::CreateElement(QStringLiteral("table"));
    TElement* row = nullptr;
    const TTableRow* lastRow = nullptr;
    for (const TTableCell* c : SelectedCells()) {
      // The cells come row by row, so a change of row is enough to know when a new row copy is
      // needed.
      if (c->Row() != lastRow) {
        lastRow = c->Row();
        row = table->AddChild(ShallowClone(lastRow));
      }
      row->AddChild(DeepClone(c));
    }
    return THtWriter::OuterHTML(table.get());
  }
  // Climbs to the nearest node that holds both ends, which is the text itself when they share one.
  TElement* common = FSelStart.Element;
  while (common && !htedit::IsAncestorOf(common, FSelEnd.Element)) common = common->Parent();
  if (!common) return {};
  std::vector<std::unique_ptr<TElement>> parts;
  if (common->IsText()) {
    parts.push_back(std::make_unique<TTextElement>(TextOf(common).mid(FSelStart.Pos - 1, FSelEnd.Pos - FSelStart.Pos)));
  } else {
    for (int i = 0; i < common->ChildCount(); ++i)
      if (auto part = CloneRange(common->Child(i), FSelStart, FSelEnd)) parts.push_back(std::move(part));
  }
  // Inline elements around the selection carry its style: they come along, up to the block.
  for (const TElement* a = common->IsText() ? common->Parent() : common; a && a->Kind() == THtNodeKind::Element;
       a = a->Parent()) {
    // A word chosen in bold text inside a paragraph thus comes out bold but without the paragraph.
    if (a->Style().IsBlockLike()) break;
    auto wrap = ShallowClone(a);
    for (auto& part : parts) wrap->AddChild(std::move(part));
    parts.clear();
    parts.push_back(std::move(wrap));
  }
  QString html;
  for (const auto& part : parts) html += THtWriter::OuterHTML(part.get());
  return html;
}

// --- Clipboard -----------------------------------------------------------------------------------------------

void THtmlEditor::CopyToClipboard() const {
  IClipboardService* clipboard = ClipboardService();
  // Without a selection the clipboard keeps what it had.
  if (!clipboard || !HasSelection()) return;
  TClipboardData data;
  data.Text = SelectedText();
  data.Html = SelectedHTML();
  clipboard->SetData(data);
}

void THtmlEditor::CutToClipboard() {
  if (!HasSelection()) return;
  CopyToClipboard();
  // A read-only editor still copies; only the deletion is left out.
  if (!FReadOnly) DeleteSelection(true, true, true);
}

void THtmlEditor::PasteFromClipboard() {
  IClipboardService* clipboard = ClipboardService();
  if (FReadOnly || !clipboard) return;
  // HTML is preferred since it carries formatting. When it is blank, the plain text is used
  // instead.
  if (clipboard->HasHtml() && !clipboard->Html().trimmed().isEmpty()) AddHTMLAtCursor(clipboard->Html());
  else if (clipboard->HasText()) InsertPlainText(clipboard->Text());
}

// --- History -------------------------------------------------------------------------------------------------

THtmlEditor::TSnapshot THtmlEditor::Snapshot() const {
  TSnapshot s;
  s.Html = Doc().InnerHTML();
  s.Caret = Save(FCaret);
  s.HasSelection = FHasSelection;
  // Without a selection its ends may name nodes that are gone, so they are not saved.
  if (FHasSelection) {
    s.Anchor = Save(FAnchor);
    s.SelStart = Save(FSelStart);
    s.SelEnd = Save(FSelEnd);
  }
  return s;
}

void THtmlEditor::Restore(const TSnapshot& s) {
  Doc().SetInnerHTML(s.Html);
  // Comes before the calls to Load, whose positions would otherwise be taken for ones from an old
  // tree.
  FGeneration = Doc().Generation();
  FPendingStyle = nullptr;
  FCaret = Load(s.Caret);
  FHasSelection = false;
  // Run with the selection switched off, this sets the anchor and both ends to the caret, so no
  // pointer into the old tree is left before the saved ends are loaded.
  EnsureCaret();
  if (s.HasSelection) {
    FAnchor = Load(s.Anchor);
    SetSelectionRange(Load(s.SelStart), Load(s.SelEnd));
  }
}

// Stores the document as it is at the call, and Undo goes back to exactly that. An edit therefore
// has to call this before it touches the tree.
void THtmlEditor::DocChanged(TEditOperation operation) {
  const bool typing = operation == TEditOperation::eopTyping;
  // A run of typing shares the snapshot taken before its first character: after "abc" typed in one
  // go, one Undo removes all three.
  if (typing && FTypingRun && !FUndo.empty()) return;
  FUndo.push_back(std::make_unique<TSnapshot>(Snapshot()));
  if (FUndo.size() > kMaxHistory) FUndo.erase(FUndo.begin());
  // A new edit leaves the line of history that the redo entries belong to.
  FRedo.clear();
  FTypingRun = typing;
}

void THtmlEditor::Undo() {
  if (FUndo.empty()) return;
  // The present state goes to the other list first, so Redo can bring it back. Redo does the same
  // in the other direction.
  FRedo.push_back(std::make_unique<TSnapshot>(Snapshot()));
  std::unique_ptr<TSnapshot> s = std::move(FUndo.back());
  FUndo.pop_back();
  Restore(*s);
  FTypingRun = false;
  Changed();
}

void THtmlEditor::Redo() {
  if (FRedo.empty()) return;
  FUndo.push_back(std::make_unique<TSnapshot>(Snapshot()));
  std::unique_ptr<TSnapshot> s = std::move(FRedo.back());
  FRedo.pop_back();
  Restore(*s);
  // Typing after this must take a new snapshot instead of joining the run before it.
  FTypingRun = false;
  Changed();
}

void THtmlEditor::ClearHistory() {
  FUndo.clear();
  FRedo.clear();
  FTypingRun = false;
}

// --- Reporting -----------------------------------------------------------------------------------------------

void THtmlEditor::Changed(bool edited) {
  // The handlers below may destroy the editor, so the guard is asked after each one. The tree is
  // recalculated and the caret checked before they run, so that they see a valid state.
  TGuardedPtr<THtmlEditor> self(this);
  Doc().Recalc();
  EnsureCaret();
  TRectF bounds(0, 0, Width(), ContentHeight());
  if (OnCalcContentBounds) OnCalcContentBounds(this, bounds);
  if (!self) return;
  if (edited && OnChange) OnChange(this);
  if (!self) return;
  // Checked again because a handler may itself have changed the document.
  EnsureCaret();
  FCaretHidden = false;
  CaretMoved();
}

// --- Input ---------------------------------------------------------------------------------------------------

void THtmlEditor::MouseDown(TMouseButton button, TShiftState shift, float x, float y) {
  TGuardedPtr<THtmlEditor> self(this);
  TControl::MouseDown(button, shift, x, y);
  if (!self || button != TMouseButton::mbLeft) return;
  const THtPosition p = PositionAt(TPointF(x, y));
  if (!p.Element) return;
  if (shift.Contains(TShiftState::ssDouble) && FEnableSelection) {
    // A double click selects the word under the pointer.
    THtPosition a = p, b = p;
    const QString& s = TextOf(p.Element);
    while (a.Pos > 1 && IsWordChar(s[a.Pos - 2])) --a.Pos;
    while (b.Pos <= s.size() && IsWordChar(s[b.Pos - 1])) ++b.Pos;
    // A double click at Pos 6 in "say hello" gives a at 5 and b at 10, so the length is 5.
    const int length = b.Pos - a.Pos;
    SetCaret(a.Element, a.Pos);
    // Moving the caret may have tidied the tree: the word's end is counted from where the caret landed.
    SetCaret(FCaret.Element, FCaret.Pos + length, false, true);
    // Otherwise a small movement before the button comes up would replace the word selection.
    FDragging = false;
    return;
  }
  SetCaret(p.Element, p.Pos, p.LineEnd, shift.Contains(TShiftState::ssShift));
  FDragging = FEnableSelection;
}

void THtmlEditor::MouseMove(TShiftState shift, float x, float y) {
  TGuardedPtr<THtmlEditor> self(this);
  TControl::MouseMove(shift, x, y);
  if (!self || !FDragging || !shift.Contains(TShiftState::ssLeft)) return;
  const THtPosition p = PositionAt(TPointF(x, y));
  // Positions equal to the caret's are skipped, so moving within one character causes no caret
  // event or repaint.
  if (p.Element && !(p == FCaret)) SetCaret(p.Element, p.Pos, p.LineEnd, true);
}

void THtmlEditor::MouseUp(TMouseButton button, TShiftState shift, float x, float y) {
  if (button == TMouseButton::mbLeft) FDragging = false;
  TControl::MouseUp(button, shift, x, y);
}

void THtmlEditor::MouseWheel(TShiftState shift, int wheelDelta, bool& handled) {
  TControl::MouseWheel(shift, wheelDelta, handled);
}

namespace {
// Ctrl together with Alt is how AltGr arrives on many keyboards. It types characters and must not
// be taken for a command.
bool IsCtrl(TShiftState s) { return s.Contains(TShiftState::ssCtrl) && !s.Contains(TShiftState::ssAlt); }
bool IsNavigationKey(Word key) {
  return key == vk::Left || key == vk::Right || key == vk::Up || key == vk::Down || key == vk::Home || key == vk::End;
}
bool Types(QChar c, TShiftState shift) {
  // Control characters and delete (0x7F) are not text; the keys that send them are handled by key
  // code.
  return !c.isNull() && c.unicode() >= 0x20 && c.unicode() != 0x7F && !IsCtrl(shift);
}
}  // namespace

// Tells beforehand which keys KeyDown would use, so the two have to be changed together. Moving,
// selecting all and copying stay available when read-only.
bool THtmlEditor::TakesKey(Word key, QChar keyChar, TShiftState shift) const {
  if (IsNavigationKey(key)) return true;
  if (IsCtrl(shift) && (key == 'A' || key == 'C' || key == vk::Insert)) return true;
  if (FReadOnly) return false;
  if (key == vk::Back || key == vk::Delete || key == vk::Return) return true;
  if (key == vk::Tab) return FWantTabs && CellOf(FCaret.Element);
  if (IsCtrl(shift) && (key == 'X' || key == 'V' || key == 'Z' || key == 'Y')) return true;
  if (shift.Contains(TShiftState::ssShift) && key == vk::Insert) return true;
  return Types(keyChar, shift);
}

void THtmlEditor::KeyDown(Word& key, QChar& keyChar, TShiftState shift) {
  TGuardedPtr<THtmlEditor> self(this);
  TControl::KeyDown(key, keyChar, shift);
  // The base class or its handlers may have used up the key, or destroyed the editor.
  if (!self || (key == 0 && keyChar.isNull())) return;
  const bool ext = shift.Contains(TShiftState::ssShift);
  const bool ctrl = IsCtrl(shift);
  bool taken = true;
  switch (key) {
    case vk::Left: MoveCaret(ctrl ? TCaretMove::WordLeft : TCaretMove::Left, ext); break;
    case vk::Right: MoveCaret(ctrl ? TCaretMove::WordRight : TCaretMove::Right, ext); break;
    case vk::Up: MoveCaret(TCaretMove::Up, ext); break;
    case vk::Down: MoveCaret(TCaretMove::Down, ext); break;
    case vk::Home: MoveCaret(ctrl ? TCaretMove::DocStart : TCaretMove::LineStart, ext); break;
    case vk::End: MoveCaret(ctrl ? TCaretMove::DocEnd : TCaretMove::LineEnd, ext); break;
    default: taken = false;
  }
  if (!taken && !FReadOnly) {
    taken = true;
    if (key == vk::Back) DeleteBackward();
    else if (key == vk::Delete && ext) CutToClipboard();
    else if (key == vk::Delete) DeleteForward();
    else if (key == vk::Return && ext) InsertLineBreak();
    else if (key == vk::Return) SplitBlock();
    else if (key == vk::Tab && FWantTabs && CellOf(FCaret.Element)) {
      // Tab goes to the next cell, Shift+Tab to the previous one.
      TTableCell* cell = CellOf(FCaret.Element);
      // Shift+Tab looks back from the cell's first text, since starting further on could find a
      // text of the same cell. Tab looks on from the cell's last node for the same reason.
      const TElement* from = FirstTextIn(cell);
      if (!from) from = cell;
      TTextElement* t = ext ? PrevText(from) : NextText(cell->Last());
      // The target must be in a cell of the same table. At its first or last cell the caret stays,
      // and the key still counts as taken.
      if (t && CellOf(t) && CellOf(t)->Table() == cell->Table()) SetCaret(t, ext ? TextLen(t) + 1 : 1);
    } else if (ctrl && key == 'X') CutToClipboard();
    else if (ctrl && key == 'V') PasteFromClipboard();
    else if (ext && key == vk::Insert) PasteFromClipboard();
    else if (ctrl && key == 'Z' && !ext) Undo();
    else if (ctrl && (key == 'Y' || key == 'Z')) Redo();
    else taken = false;
  }
  // Reached also when read-only, as the block above is then skipped.
  if (!taken && ctrl && key == 'A') {
    SelectAll();
    taken = true;
  } else if (!taken && ctrl && (key == 'C' || key == vk::Insert)) {
    CopyToClipboard();
    taken = true;
  }
  if (!taken && !FReadOnly && Types(keyChar, shift)) {
    taken = true;
    // A character outside the basic plane comes as two halves: it goes in whole.
    if (keyChar.isHighSurrogate()) {
      // Kept until the next key brings the low half; nothing is inserted yet.
      FPendingHigh = keyChar;
    } else {
      QString text(keyChar);
      if (keyChar.isLowSurrogate() && !FPendingHigh.isNull()) text.prepend(FPendingHigh);
      FPendingHigh = QChar();
      // A low half that arrives without its partner is dropped, since on its own it is not a
      // character.
      if (!text.front().isSurrogate() || text.size() == 2) {
        InsertText(text);
        if (self) CharTyped(keyChar);
      }
    }
  }
  if (self) UseUpKey(taken, key, keyChar);
}

void THtmlEditor::CharTyped(QChar) {}

void THtmlEditor::DoEnter() {
  TControl::DoEnter();
  RestartBlink();
  Repaint();
}

void THtmlEditor::DoExit() {
  TControl::DoExit();
  // The drag flag goes along, so that leaving the editor can end a drag in progress.
  LeaveTextFocus(*this, FBlink, FDragging);
}

// --- Painting ------------------------------------------------------------------------------------------------

void THtmlEditor::Paint(const TPaintContext& context) {
  const TTextPaintScope scope(context);
  QPainter* p = scope.Painter();
  if (!p) return;
  const TAlphaColor bg = FPanel.BackgroundColor();
  if (AlphaOf(bg) != 0) p->fillRect(QRectF(0, 0, Width(), Height()), ToQColor(bg));
  const THtLayout& layout = Doc().Layout();
  // The selection is painted before the content, so the text stays on top of it. It is left out
  // when the context has PaintTo set.
  if (HasSelection() && !context.PaintTo) {
    const QColor sel = ToQColor(kTextSelectionColor);
    if (CellMode()) {
      TRectF box;
      for (const TTableCell* c : SelectedCells())
        if (layout.ElementBox(c, box)) p->fillRect(box.ToQt(), sel);
    } else {
      for (TElement* n = FSelStart.Element; n; n = n->NextElement()) {
        if (n->IsText()) {
          const int from = n == FSelStart.Element ? FSelStart.Pos - 1 : 0;
          // Texts between the two ends are marked in full, the two end texts only up to their
          // positions.
          const int to = n == FSelEnd.Element ? FSelEnd.Pos - 1 : TextLen(n);
          for (const TRectF& r : layout.RangeRects(static_cast<TTextElement*>(n), from, to)) p->fillRect(r.ToQt(), sel);
        }
        if (n == FSelEnd.Element) break;
      }
    }
  }
  layout.Paint(*p);
  // The caret comes last, on top of the text, and is never drawn when read-only.
  if (FBlink.Due(context, IsFocused() && (FOptions & eoCaretVisible) && !FCaretHidden && !FReadOnly))
    PaintCaretBar(*p, CaretRect(), FCaret.Element ? FCaret.Element->Style().TextColor() : 0xFF000000);
}

void THtmlEditor::ElementRemoving(TElement*) {}
