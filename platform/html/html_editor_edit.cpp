// THtmlEditor: the edits of the document tree: typing, splitting and joining blocks, deleting ranges,
// inserting HTML and plain text, text styles, block tags and lists.

#include "platform/html/html_editor.h"

#include "platform/html/html_edit_tree.h"
#include "platform/html/html_layout.h"
#include "platform/html/html_parser.h"
#include "platform/html/html_sanitize.h"

#include <QSet>

#include <algorithm>

using namespace htedit;

namespace {

const QChar kNbsp(0xA0);

int TextLen(const TElement* e) { return e && e->IsText() ? int(static_cast<const TTextElement*>(e)->Text().size()) : 0; }

TTextElement* AsText(TElement* e) { return e && e->IsText() ? static_cast<TTextElement*>(e) : nullptr; }

int ComparePos(const THtPosition& a, const THtPosition& b) {
  const int c = CompareOrder(a.Element, b.Element);
  if (c != 0) return c;
  return a.Pos < b.Pos ? -1 : a.Pos > b.Pos ? 1 : 0;
}

TTableCell* CellOf(const TElement* e) {
  for (TElement* p = e ? e->Parent() : nullptr; p; p = p->Parent())
    if (auto* c = dynamic_cast<TTableCell*>(p)) return c;
  return nullptr;
}

bool IsTag(const TElement* e, std::initializer_list<const char*> tags) {
  if (!e) return false;
  for (const char* t : tags)
    if (e->Tag() == QLatin1String(t)) return true;
  return false;
}

// Tags that make blocks of their own, for nodes whose style is not computed yet (parsed fragments).
bool IsBlockTag(const QString& tag) {
  static const QSet<QString> tags = {
      QStringLiteral("p"),     QStringLiteral("div"),   QStringLiteral("h1"),         QStringLiteral("h2"),
      QStringLiteral("h3"),    QStringLiteral("h4"),    QStringLiteral("h5"),         QStringLiteral("h6"),
      QStringLiteral("pre"),   QStringLiteral("ul"),    QStringLiteral("ol"),         QStringLiteral("li"),
      QStringLiteral("table"), QStringLiteral("tbody"), QStringLiteral("thead"),      QStringLiteral("tfoot"),
      QStringLiteral("tr"),    QStringLiteral("td"),    QStringLiteral("th"),         QStringLiteral("blockquote"),
      QStringLiteral("hr"),    QStringLiteral("dl"),    QStringLiteral("dt"),         QStringLiteral("dd"),
      QStringLiteral("address"), QStringLiteral("center"), QStringLiteral("section"), QStringLiteral("article"),
      QStringLiteral("header"), QStringLiteral("footer"), QStringLiteral("nav"),      QStringLiteral("aside"),
      QStringLiteral("figure"), QStringLiteral("figcaption"), QStringLiteral("main"), QStringLiteral("listing"),
      QStringLiteral("body"),  QStringLiteral("html")};
  return tags.contains(tag);
}

// Blocks the editor never splits or retags: the text in them is wrapped in a paragraph first.
bool IsContainer(const TElement* e) {
  return !e || e->Kind() == THtNodeKind::Document ||
         IsTag(e, {"td", "th", "body", "html", "blockquote", "dd", "section", "article", "main", "table", "tr",
                   "tbody", "thead", "tfoot", "ul", "ol"});
}

bool IsVoid(const TElement* e) {
  return e->HasFlag(TElementFlag::efLineBreak) || IsTag(e, {"img", "hr", "wbr", "input", "col", "area"});
}

bool IsStructural(const TElement* e) { return IsTag(e, {"td", "th", "tr", "tbody", "thead", "tfoot", "caption"}); }

bool IsPreformatted(const TElement* t) {
  const TWhiteSpace ws = t->Style().WhiteSpace();
  return ws == TWhiteSpace::wsPre || ws == TWhiteSpace::wsPreWrap || ws == TWhiteSpace::wsPreLine;
}

// Characters that cannot stand in a document's text, which HTML would not carry back: control characters
// (C0 but the tab, DEL, C1), noncharacters and halves of characters outside the basic plane.
QString Typable(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    const char16_t u = c.unicode();
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      if (!QChar::isNonCharacter(QChar::surrogateToUcs4(c, text[i + 1]))) out += QStringView(text).mid(i, 2);
      ++i;
      continue;
    }
    if (c.isSurrogate() || c.isNonCharacter()) continue;
    if ((u >= 0x20 && u < 0x7F) || u > 0x9F || c == QLatin1Char('\t')) out += c;
  }
  return out;
}

// The child of Ancestor that holds Node (Node itself when it is one).
TElement* TopUnder(TElement* ancestor, TElement* node) {
  while (node && node->Parent() != ancestor) node = node->Parent();
  return node;
}

// The inline run that holds Node inside Block: Node's top-level ancestor there with the inline siblings
// around it (the siblings are read from their computed styles, so call it before changing the tree).
std::vector<TElement*> InlineRun(TElement* block, TElement* node, bool onlyFromNode) {
  std::vector<TElement*> run;
  TElement* top = TopUnder(block, node);
  if (!top) return run;
  auto inlineLevel = [](const TElement* e) {
    return e->IsText() || e->IsComment() || (!e->Style().IsBlockLike() && !IsBlockTag(e->Tag()));
  };
  TElement* first = top;
  if (!onlyFromNode)
    while (first->PrevSibling() && inlineLevel(first->PrevSibling())) first = first->PrevSibling();
  for (TElement* e = first; e && (e == top || inlineLevel(e)); e = e->NextSibling()) run.push_back(e);
  return run;
}

QString ColorCss(TAlphaColor c) {
  if (AlphaOf(c) == 255)
    return QStringLiteral("#%1%2%3")
        .arg(RedOf(c), 2, 16, QLatin1Char('0'))
        .arg(GreenOf(c), 2, 16, QLatin1Char('0'))
        .arg(BlueOf(c), 2, 16, QLatin1Char('0'))
        .toUpper();
  return QStringLiteral("rgba(%1,%2,%3,%4)").arg(RedOf(c)).arg(GreenOf(c)).arg(BlueOf(c)).arg(AlphaOf(c) / 255.0, 0, 'g', 3);
}

QString AlignCss(THAlign a) {
  switch (a) {
    case THAlign::thCenter: case THAlign::thXCenter: return QStringLiteral("center");
    case THAlign::thRight: return QStringLiteral("right");
    case THAlign::thJustify: return QStringLiteral("justify");
    case THAlign::thEnd: return QStringLiteral("end");
    case THAlign::thStart: case THAlign::thInherit: return QStringLiteral("start");
    case THAlign::thLeft: break;
  }
  return QStringLiteral("left");
}

}  // namespace

// --- Edit brackets -------------------------------------------------------------------------------------------

bool THtmlEditor::BeginEdit(TEditOperation operation) {
  if (FReadOnly) return false;
  EnsureCaret();
  FPendingStyle = nullptr;
  if (FEditDepth == 0) DocChanged(operation);
  ++FEditDepth;
  FGeneration = Doc().Generation();
  return true;
}

void THtmlEditor::EndEdit() {
  if (--FEditDepth > 0) return;
  if (Doc().Generation() != FGeneration) {
    // Outside code replaced the whole tree while we worked: what we held is gone.
    FHasSelection = false;
    FCaret = Normalized(THtPosition());
    FAnchor = FCaret;
  }
  const bool typing = FTypingRun;
  Changed();
  FTypingRun = typing;
}

bool THtmlEditor::TreeReplaced() const { return Doc().Generation() != FGeneration; }

// Removes a node; positions inside it are let go first (the caret is found again when the edit ends).
void THtmlEditor::Drop(TElement* n) {
  if (!FHasSelection) FAnchor = FSelStart = FSelEnd = FCaret;
  for (THtPosition* p : {&FCaret, &FAnchor, &FSelStart, &FSelEnd})
    if (p->Element && htedit::IsAncestorOf(n, p->Element)) *p = THtPosition();
  if (!FCaret.Element) FHasSelection = false;
  n->Parent()->DeleteChild(n);
}

// Before nodes that may hold the caret go: no position names them while outside code hears of it.
void THtmlEditor::Forget() {
  FHasSelection = false;
  FCaret = FAnchor = FSelStart = FSelEnd = THtPosition();
}

void THtmlEditor::Notify(TElement* e) {
  if (!TreeReplaced()) ElementRemoving(e);
}

// The caret's text node, made when the document has none: a paragraph at the end of the body.
// A caret that an edit left in a script's or a style's text types beside that element instead.
TTextElement* THtmlEditor::CaretText() {
  if (TTextElement* t = AsText(FCaret.Element)) {
    if (!InRawText(t)) return t;
    TElement* outer = t->Parent();
    while (outer->Parent() && InRawText(outer)) outer = outer->Parent();
    if (outer->Parent() && outer->Tag() != QLatin1String("head")) {
      const int at = outer->IndexInParent() + (FCaret.Pos > 1 ? 1 : 0);
      auto* beside = static_cast<TTextElement*>(outer->Parent()->InsertChild(at, std::make_unique<TTextElement>(QString())));
      FCaret = THtPosition{beside, 1, false};
      return beside;
    }
  }
  TElement* body = Doc().BodyElement();
  if (!body) {
    Doc().SetInnerHTML(QStringLiteral("<p></p>"));
    FGeneration = Doc().Generation();
    body = Doc().BodyElement();
  }
  TElement* p = body->AddChild(THtDocument::CreateElement(QStringLiteral("p")));
  auto* t = static_cast<TTextElement*>(p->AddChild(std::make_unique<TTextElement>(QString())));
  FCaret = THtPosition{t, 1, false};
  return t;
}

// Blocks that cannot be split (cells, the body) get the inline run around the text wrapped in a
// paragraph; the block to split is returned.
TElement* THtmlEditor::SplittableBlock(TTextElement* t) {
  TElement* block = t->NearestBlockParent();
  if (block && !IsContainer(block)) return block;
  TElement* within = block ? block : t->Parent();
  const std::vector<TElement*> run = InlineRun(within, t, false);
  if (run.empty()) return within;
  TElement* p = within->InsertChild(run.front()->IndexInParent(), THtDocument::CreateElement(QStringLiteral("p")));
  for (TElement* n : run) MoveTo(n, p, p->ChildCount());
  return p;
}

// Tidies a block after an edit: empty inline elements go, neighbouring texts join, and a block left
// without text gets the non-breaking space of an empty paragraph so that it keeps its line.
void THtmlEditor::Tidy(TElement* block, bool deleteEmptyElements) {
  if (!block || !IsLive(block)) return;
  if (!FHasSelection) FAnchor = FSelStart = FSelEnd = FCaret;
  auto fix = [this](TElement* gone, TTextElement* into, int offset) {
    for (THtPosition* p : {&FCaret, &FAnchor, &FSelStart, &FSelEnd})
      if (p->Element == gone) *p = THtPosition{into, p->Pos + offset, p->LineEnd};
  };
  if (deleteEmptyElements) {
    // Empty texts other than the caret's, then inline elements left without children.
    std::vector<TElement*> empties;
    for (TElement* n = block->FirstChild(); n && htedit::IsAncestorOf(block, n); n = n->NextElement())
      if ((n->IsText() && TextLen(n) == 0 && n != FCaret.Element) ||
          (!n->IsText() && n->ChildCount() == 0 && !IsVoid(n) && !IsBlockTag(n->Tag()) && !n->IsComment() &&
           !htedit::IsAncestorOf(n, FCaret.Element)))
        empties.push_back(n);
    for (auto it = empties.rbegin(); it != empties.rend(); ++it) {
      TElement* n = *it;
      TElement* parent = n->Parent();
      parent->DeleteChild(n);
      while (parent != block && parent->ChildCount() == 0 && !IsVoid(parent) && !htedit::IsAncestorOf(parent, FCaret.Element)) {
        TElement* up = parent->Parent();
        up->DeleteChild(parent);
        parent = up;
      }
    }
    // An empty caret text beside other text gives way to it; never to a script's or a style's text,
    // where what is typed next would become code.
    if (TTextElement* t = AsText(FCaret.Element); t && TextLen(t) == 0 && htedit::IsAncestorOf(block, t)) {
      TTextElement* prev = PrevText(t, block);
      while (prev && InRawText(prev)) prev = PrevText(prev, block);
      TTextElement* next = NextText(t, block);
      while (next && InRawText(next)) next = NextText(next, block);
      if (prev || next) {
        FCaret = prev ? THtPosition{prev, TextLen(prev) + 1, false} : THtPosition{next, 1, false};
        TElement* parent = t->Parent();
        parent->DeleteChild(t);
        while (parent != block && parent->ChildCount() == 0 && !IsVoid(parent)) {
          TElement* up = parent->Parent();
          up->DeleteChild(parent);
          parent = up;
        }
      }
    }
  }
  MergeTexts(block, fix);
  if (IsBlank(block) && !IsContainer(block) && block->Kind() == THtNodeKind::Element) {
    TTextElement* t = LastTextIn(block);
    while (t && InRawText(t)) t = PrevText(t, block);
    if (!t) t = static_cast<TTextElement*>(block->AddChild(std::make_unique<TTextElement>(QString())));
    t->SetText(QString(kNbsp));
    if (htedit::IsAncestorOf(block, FCaret.Element)) FCaret = THtPosition{t, 1, false};
  }
}

// --- Typing --------------------------------------------------------------------------------------------------

void THtmlEditor::InsertText(const QString& text) {
  const QString clean = Typable(text);
  if (clean.isEmpty() || !BeginEdit(TEditOperation::eopTyping)) return;
  if (FHasSelection) DeleteRange(FSelStart, FSelEnd, true);
  if (!TreeReplaced()) {
    TTextElement* t = CaretText();
    int pos = FCaret.Pos;
    QString s = t->Text();
    TElement* block = t->NearestBlockParent();
    // What is typed into an empty paragraph takes the place of its non-breaking space.
    if (s == QString(kNbsp) && block && IsEmptyParagraphText(block)) {
      s.clear();
      pos = 1;
    }
    QString in = clean;
    if (!IsPreformatted(t)) {
      // A tab in running text shows as a blank.
      in.replace(QLatin1Char('\t'), QLatin1Char(' '));
      // Blanks that would collapse away become non-breaking spaces; one typed after a word again becomes
      // an ordinary blank once something follows it.
      for (qsizetype i = 0; i < in.size(); ++i) {
        const int at = pos - 1 + int(i);
        auto charAt = [&](int k) { return k < 0 ? QChar() : k < pos - 1 ? s[k] : in[k - (pos - 1)]; };
        // A non-breaking space behind a word was only there to show: anything typed after it makes it an
        // ordinary blank again.
        if (i == 0 && charAt(at - 1) == kNbsp && at >= 2 && charAt(at - 2) != QLatin1Char(' ') && charAt(at - 2) != kNbsp)
          s[at - 1] = QLatin1Char(' ');
        if (in[i] != QLatin1Char(' ')) continue;
        const QChar before = charAt(at - 1);
        const bool atStart = at == 0 && !PrevText(t, block);
        const bool atEnd = i + 1 == in.size() && pos - 1 >= s.size() && !NextText(t, block);
        const QChar after = i + 1 < in.size() ? in[i + 1] : (pos - 1 < s.size() ? s[pos - 1] : QChar());
        if (atStart || atEnd || before == QLatin1Char(' ') || before == kNbsp || after == QLatin1Char(' ')) in[i] = kNbsp;
      }
    }
    s.insert(pos - 1, in);
    t->SetText(s);
    FCaret = THtPosition{t, pos + int(in.size()), false};
    FAnchor = FCaret;
    FHasSelection = false;
  }
  EndEdit();
}

void THtmlEditor::InsertPlainText(const QString& text) {
  QString s = text;
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  const QStringList lines = s.split(QLatin1Char('\n'));
  if (s.isEmpty() || !BeginEdit(TEditOperation::eopPaste)) return;
  for (qsizetype i = 0; i < lines.size() && !TreeReplaced(); ++i) {
    if (i > 0) SplitBlock();
    // Pasted blanks stay as they were written.
    QString line = Typable(lines[i]);
    if (!TreeReplaced() && FCaret.Element && !IsPreformatted(FCaret.Element)) {
      line.replace(QLatin1Char('\t'), QLatin1Char(' '));
      for (qsizetype k = 0; k < line.size(); ++k)
        if (line[k] == QLatin1Char(' ') && (k == 0 || line[k - 1] == QLatin1Char(' ') || k + 1 == line.size()))
          line[k] = kNbsp;
    }
    if (!line.isEmpty()) {
      // Already non-collapsing: typed as it is.
      TTextElement* t = CaretText();
      QString cur = t->Text();
      int pos = FCaret.Pos;
      TElement* block = t->NearestBlockParent();
      if (cur == QString(kNbsp) && block && IsEmptyParagraphText(block)) {
        cur.clear();
        pos = 1;
      }
      cur.insert(pos - 1, line);
      t->SetText(cur);
      FCaret = THtPosition{t, pos + int(line.size()), false};
    }
  }
  FAnchor = FCaret;
  FHasSelection = false;
  EndEdit();
}

void THtmlEditor::SplitBlock() {
  if (!BeginEdit(TEditOperation::eopInsert)) return;
  if (FHasSelection) DeleteRange(FSelStart, FSelEnd, true);
  if (TreeReplaced()) return EndEdit();
  TTextElement* t = CaretText();
  if (IsPreformatted(t)) {
    QString s = t->Text();
    s.insert(FCaret.Pos - 1, QLatin1Char('\n'));
    t->SetText(s);
    FCaret = THtPosition{t, FCaret.Pos + 1, false};
    FAnchor = FCaret;
    return EndEdit();
  }
  TElement* own = t->NearestBlockParent();
  // Enter in an empty list item ends the list there.
  if (IsTag(own, {"li"}) && IsEmptyParagraphText(own)) {
    RemoveListFrom({own});
    return EndEdit();
  }
  const bool headingAtEnd = IsTag(own, {"h1", "h2", "h3", "h4", "h5", "h6"}) && FCaret.Pos > TextLen(t) &&
                            !NextText(t, own);
  TElement* block = SplittableBlock(t);
  TTextElement* right = SplitText(t, FCaret.Pos - 1);
  TElement* next = SplitBefore(block, right);
  if (IsBlank(block)) {
    TTextElement* lt = LastTextIn(block);
    if (!lt) lt = static_cast<TTextElement*>(block->AddChild(std::make_unique<TTextElement>(QString())));
    lt->SetText(QString(kNbsp));
  }
  FCaret = THtPosition{right, 1, false};
  Tidy(block, true);
  if (IsBlank(next)) {
    if (!FPreserveStyle || headingAtEnd) {
      next->ClearChildren();
      right = static_cast<TTextElement*>(next->AddChild(std::make_unique<TTextElement>(QString())));
    }
    right->SetText(QString(kNbsp));
    if (headingAtEnd) {
      next = Retag(next, QStringLiteral("p"));
      next->RemoveAttribute(QStringLiteral("id"));
      right = FirstTextIn(next);
    }
  }
  FCaret = THtPosition{right, 1, false};
  FAnchor = FCaret;
  FHasSelection = false;
  Tidy(next, true);
  EndEdit();
}

void THtmlEditor::InsertLineBreak() {
  if (!BeginEdit(TEditOperation::eopInsert)) return;
  if (FHasSelection) DeleteRange(FSelStart, FSelEnd, true);
  if (TreeReplaced()) return EndEdit();
  TTextElement* t = CaretText();
  TElement* block = t->NearestBlockParent();
  TTextElement* right = SplitText(t, FCaret.Pos - 1);
  right->Parent()->InsertChild(right->IndexInParent(), THtDocument::CreateElement(QStringLiteral("br")));
  // A break at the very end of a block shows no new line until something follows it.
  if (right->Text().isEmpty() && !NextText(right, block)) right->SetText(QString(kNbsp));
  FCaret = THtPosition{right, 1, false};
  FAnchor = FCaret;
  FHasSelection = false;
  EndEdit();
}

// --- Deleting ------------------------------------------------------------------------------------------------

void THtmlEditor::DeleteBackward() {
  if (FReadOnly) return;
  EnsureCaret();
  if (FHasSelection) return DeleteSelection(true, true, true);
  THtPosition from = FCaret;
  StepCaret(-1, false, from);
  if (!from.Element || (from == FCaret) || CellOf(from.Element) != CellOf(FCaret.Element)) return;
  if (!BeginEdit(TEditOperation::eopDelete)) return;
  DeleteRange(from, FCaret, true);
  EndEdit();
}

void THtmlEditor::DeleteForward() {
  if (FReadOnly) return;
  EnsureCaret();
  if (FHasSelection) return DeleteSelection(true, true, true);
  THtPosition to = FCaret;
  StepCaret(1, false, to);
  if (!to.Element || (to == FCaret) || CellOf(to.Element) != CellOf(FCaret.Element)) return;
  if (!BeginEdit(TEditOperation::eopDelete)) return;
  DeleteRange(FCaret, to, true);
  EndEdit();
}

void THtmlEditor::DeleteSelection(bool deleteEmptyElements, bool addToHistory, bool doRefresh) {
  if (FReadOnly) return;
  EnsureCaret();
  if (!FHasSelection) return;
  if (addToHistory && FEditDepth == 0) DocChanged(TEditOperation::eopDelete);
  ++FEditDepth;  // records no second point
  FGeneration = Doc().Generation();
  if (CellMode()) {
    const std::vector<TTableCell*> cells = SelectedCells();
    Forget();
    for (TTableCell* c : cells) {
      for (int i = 0; i < c->ChildCount() && !TreeReplaced(); ++i) Notify(c->Child(i));
      if (TreeReplaced()) break;
      c->SetInnerHTML(QStringLiteral("<p>&nbsp;</p>"));
    }
    if (!TreeReplaced() && !cells.empty()) FCaret = Normalized(THtPosition{cells.front(), 1, false});
    FHasSelection = false;
    FAnchor = FCaret;
  } else {
    DeleteRange(FSelStart, FSelEnd, deleteEmptyElements);
  }
  if (doRefresh) {
    EndEdit();
  } else {
    --FEditDepth;
    EnsureCaret();
  }
}

bool THtmlEditor::DeleteRange(THtPosition from, THtPosition to, bool deleteEmptyElements) {
  from = Normalized(from);
  to = Normalized(to);
  FHasSelection = false;
  TTextElement* t1 = AsText(from.Element);
  TTextElement* t2 = AsText(to.Element);
  if (!t1 || !t2) return false;
  if (CompareOrder(t1, t2) > 0 || (t1 == t2 && from.Pos > to.Pos)) {
    std::swap(from, to);
    std::swap(t1, t2);
  }
  TElement* blockA = t1->NearestBlockParent();
  if (t1 == t2) {
    QString s = t1->Text();
    s.remove(from.Pos - 1, to.Pos - from.Pos);
    t1->SetText(s);
    FCaret = FAnchor = FSelStart = FSelEnd = THtPosition{t1, from.Pos, false};
    Tidy(blockA, deleteEmptyElements);
    return true;
  }
  // Everything about the blocks is read before the tree changes (it needs computed styles).
  TElement* blockB = t2->NearestBlockParent();
  const bool sameCell = CellOf(t1) == CellOf(t2);
  const bool join = blockA && blockB && blockA != blockB && sameCell && !htedit::IsAncestorOf(blockB, blockA) &&
                    !htedit::IsAncestorOf(blockA, blockB) && blockA->Kind() == THtNodeKind::Element &&
                    !IsTag(blockA, {"td", "th", "body", "html"});
  const bool joinIntoParent = blockA && blockB && sameCell && blockA != blockB && htedit::IsAncestorOf(blockA, blockB) &&
                              !IsContainer(blockB);
  const bool joinChild = blockA && blockB && sameCell && blockA != blockB && htedit::IsAncestorOf(blockB, blockA) &&
                         !IsContainer(blockA);
  const bool emptyA = blockA && blockA != blockB && IsEmptyParagraphText(blockA);
  const bool emptyB = blockB && blockA != blockB && IsEmptyParagraphText(blockB);
  std::vector<TElement*> run;
  if (join || joinIntoParent || joinChild) run = InlineRun(blockB, t2, true);

  t1->SetText(t1->Text().left(from.Pos - 1));
  t2->SetText(t2->Text().mid(to.Pos - 1));
  // The caret goes where the range began at once: the nodes it stood in may go next.
  FCaret = FAnchor = FSelStart = FSelEnd = THtPosition{t1, from.Pos, false};
  // Whole nodes between the two texts go; rows and cells of a table that holds an end keep their place
  // and lose their content.
  std::vector<TElement*> doomed;
  std::vector<TTableCell*> emptiedCells;
  for (TElement* n = NextAfterSubtree(t1); n && n != t2;) {
    if (htedit::IsAncestorOf(n, t2) || IsStructural(n)) {
      if (auto* c = dynamic_cast<TTableCell*>(n); c && !htedit::IsAncestorOf(n, t2) && !htedit::IsAncestorOf(n, t1))
        emptiedCells.push_back(c);
      n = n->ChildCount() > 0 ? n->FirstChild() : NextAfterSubtree(n);
      continue;
    }
    TElement* next = NextAfterSubtree(n);
    doomed.push_back(n);
    n = next;
  }
  for (TElement* n : doomed) {
    Notify(n);
    if (TreeReplaced()) return false;
    std::erase(run, n);
    Drop(n);
  }
  for (TTableCell* c : emptiedCells) c->SetInnerHTML(QStringLiteral("<p>&nbsp;</p>"));

  if (emptyA && !emptyB)
    for (TTextElement* t = FirstTextIn(blockA); t; t = NextText(t, blockA))
      if (t->Text() == QString(kNbsp)) t->SetText(QString());
  if (emptyB)
    for (TElement* n : run)
      for (TTextElement* t = FirstTextIn(n); t; t = NextText(t, n))
        if (t->Text() == QString(kNbsp)) t->SetText(QString());

  TElement* tidyBlock = blockA;
  if (join || joinIntoParent) {
    // The rest of the second line moves up behind the first.
    TElement* top = TopUnder(blockA, t1);
    int at = top ? top->IndexInParent() + 1 : blockA->ChildCount();
    for (TElement* n : run) MoveTo(n, blockA, at++);
    // Blank blocks the second end leaves go, never one that holds the text the caret goes to.
    for (TElement* b = blockB; b && !htedit::IsAncestorOf(b, blockA) && !htedit::IsAncestorOf(b, t1) && !IsContainer(b) &&
                               IsBlank(b);) {
      TElement* up = b->Parent();
      Drop(b);
      b = up;
    }
  } else if (joinChild) {
    for (TElement* n : run) MoveTo(n, blockA, blockA->ChildCount());
  } else if (blockB && blockB != blockA && IsLive(blockB)) {
    Tidy(blockB, deleteEmptyElements);
  }
  FCaret = FAnchor = THtPosition{t1, from.Pos, false};
  Tidy(tidyBlock, deleteEmptyElements);
  return true;
}

// --- Inserting HTML ----------------------------------------------------------------------------------------

void THtmlEditor::AddHTMLAtCursor(const QString& html) {
  if (!BeginEdit(TEditOperation::eopPaste)) return;
  if (FHasSelection) DeleteRange(FSelStart, FSelEnd, true);
  if (TreeReplaced()) return EndEdit();
  TTextElement* t = CaretText();
  TElement* own = t->NearestBlockParent();
  const QString context = own && own->Kind() == THtNodeKind::Element ? own->Tag() : QStringLiteral("body");
  std::vector<std::unique_ptr<TElement>> nodes = THtParser::ParseFragment(html, context);
  THtSanitizer::Clean(nodes);
  // Blanks around the fragment are the source's layout, not content.
  while (!nodes.empty() && IsBlank(nodes.front().get()) && nodes.front()->IsText()) nodes.erase(nodes.begin());
  while (!nodes.empty() && IsBlank(nodes.back().get()) && nodes.back()->IsText()) nodes.pop_back();
  if (nodes.empty()) return EndEdit();
  if (t->Text() == QString(kNbsp) && own && IsEmptyParagraphText(own)) {
    t->SetText(QString());
    FCaret.Pos = 1;
  }
  bool blocks = false;
  for (const auto& n : nodes) blocks = blocks || (n->Kind() == THtNodeKind::Element && IsBlockTag(n->Tag()));
  TElement* lastInserted = nullptr;
  TElement* tidy = own;
  if (!blocks || IsTag(own, {"pre"})) {
    TTextElement* right = SplitText(t, FCaret.Pos - 1);
    TElement* parent = right->Parent();
    for (auto& n : nodes) lastInserted = parent->InsertChild(right->IndexInParent(), std::move(n));
  } else {
    TElement* block = SplittableBlock(t);
    TTextElement* right = SplitText(t, FCaret.Pos - 1);
    TElement* next = SplitBefore(block, right);
    tidy = block->Parent();
    size_t first = 0, last = nodes.size();
    while (first < last && !(nodes[first]->Kind() == THtNodeKind::Element && IsBlockTag(nodes[first]->Tag()))) ++first;
    while (last > first && !(nodes[last - 1]->Kind() == THtNodeKind::Element && IsBlockTag(nodes[last - 1]->Tag()))) --last;
    // Inline nodes before the first block end the first half; those after the last one start the second.
    for (size_t i = 0; i < first; ++i) lastInserted = block->AddChild(std::move(nodes[i]));
    TElement* parent = block->Parent();
    int at = block->IndexInParent() + 1;
    for (size_t i = first; i < last; ++i) lastInserted = parent->InsertChild(at++, std::move(nodes[i]));
    for (size_t i = nodes.size(); i > last; --i) {
      TElement* n = next->InsertChild(0, std::move(nodes[i - 1]));
      if (i == nodes.size()) lastInserted = n;
    }
    if (IsBlank(block)) Drop(block);
    if (IsBlank(next) && last == nodes.size()) Drop(next);
  }
  TTextElement* end = lastInserted ? LastTextIn(lastInserted) : nullptr;
  if (!end && lastInserted) end = PrevText(lastInserted);
  if (!end && lastInserted) end = NextText(lastInserted);
  FCaret = end ? THtPosition{end, TextLen(end) + 1, false} : Normalized(THtPosition());
  FAnchor = FCaret;
  FHasSelection = false;
  if (tidy && IsLive(tidy) && FCaret.Element) Tidy(FCaret.Element->NearestBlockParent(), true);
  EndEdit();
}

// --- Text style --------------------------------------------------------------------------------------------

THtmlEditor::TTextStyle THtmlEditor::CurrentStyle() const {
  TTextStyle st;
  const THtPosition p = Normalized(FHasSelection ? FSelStart : FCaret);
  if (!p.Element) return st;
  const TBaseElementStyle& s = p.Element->Style();
  st.FontName = s.FontFamily();
  st.FontSize = s.FontSize();
  st.Bold = s.FontWeight() >= 600;
  st.Italic = (s.TextStyle() & 2) != 0;
  st.Underline = (s.TextStyle() & 4) != 0;
  st.Color = s.TextColor();
  st.Block = p.Element->NearestBlockParent();
  st.Align = st.Block ? st.Block->Style().TextAlign() : s.TextAlign();
  return st;
}

std::vector<std::pair<THtPosition, THtPosition>> THtmlEditor::StyleRanges() const {
  std::vector<std::pair<THtPosition, THtPosition>> ranges;
  if (CellMode()) {
    for (TTableCell* c : SelectedCells()) {
      TTextElement* a = FirstTextIn(c);
      TTextElement* b = LastTextIn(c);
      if (a && b) ranges.push_back({THtPosition{a, 1, false}, THtPosition{b, TextLen(b) + 1, false}});
    }
  } else if (HasSelection()) {
    ranges.push_back({FSelStart, FSelEnd});
  }
  return ranges;
}

void THtmlEditor::ApplyInline(const QString& declaration, bool underlineOff) {
  if (!BeginEdit(TEditOperation::eopStyle)) return;
  const THtLayout& layout = Doc().Layout();
  // Strips underlining set by an element above Node inside its block: the element is split so that Node
  // stands alone in one part, which loses the underline.
  auto stripUnderline = [&](TElement* node) {
    for (TElement* a = node->Parent(); a && a->Kind() == THtNodeKind::Element && !IsBlockTag(a->Tag());) {
      const bool underlines = IsTag(a, {"u", "ins"}) ||
                              a->ValuebyName(QStringLiteral("text-decoration")).contains(QLatin1String("underline")) ||
                              a->ValuebyName(QStringLiteral("text-decoration-line")).contains(QLatin1String("underline"));
      TElement* up = a->Parent();
      if (!underlines) {
        a = up;
        continue;
      }
      TElement* top = TopUnder(a, node);
      if (top && top->PrevSibling()) a = SplitBefore(a, top);
      if (TElement* after = TopUnder(a, node)->NextSibling()) SplitBefore(a, after);
      if (IsTag(a, {"u", "ins"})) {
        Unwrap(a);
      } else {
        a->ClearCSS(QStringLiteral("text-decoration"));
        a->ClearCSS(QStringLiteral("text-decoration-line"));
      }
      a = up;
    }
  };
  auto style = [&](TTextElement* t) {
    if (underlineOff) stripUnderline(t);
    TElement* parent = t->Parent();
    TElement* span = parent->Tag() == QLatin1String("span") && parent->ChildCount() == 1 ? parent : Wrap(t, QStringLiteral("span"));
    span->AddCSS(declaration);
  };
  const auto ranges = StyleRanges();
  if (ranges.empty()) {
    // No selection: what is typed next at the caret takes the style.
    TTextElement* t = CaretText();
    TTextElement* right = SplitText(t, FCaret.Pos - 1);
    TElement* span = right->Parent()->InsertChild(right->IndexInParent(), THtDocument::CreateElement(QStringLiteral("span")));
    auto* typed = static_cast<TTextElement*>(span->AddChild(std::make_unique<TTextElement>(QString())));
    if (right->Text().isEmpty()) right->Parent()->DeleteChild(right);
    if (underlineOff) stripUnderline(typed);
    span->AddCSS(declaration);
    FCaret = FAnchor = THtPosition{typed, 1, false};
    FPendingStyle = typed;
    return EndEdit();
  }
  THtPosition newStart, newEnd;
  bool first = true;
  // The texts that show, read from the layout for every range before the tree changes.
  std::vector<std::vector<TTextElement*>> all;
  for (const auto& [from, to] : ranges) {
    std::vector<TTextElement*> texts;
    for (TElement* n = from.Element; n; n = n->NextElement()) {
      if (TTextElement* t = AsText(n); t && !InRawText(t) && (layout.FlowOf(t) >= 0 || n == from.Element || n == to.Element))
        texts.push_back(t);
      if (n == to.Element) break;
    }
    all.push_back(std::move(texts));
  }
  for (size_t r = 0; r < ranges.size(); ++r) {
    const auto& [from, to] = ranges[r];
    std::vector<TTextElement*>& texts = all[r];
    if (texts.empty()) continue;
    // Cut the end texts at the selection's edges (the end first: it may be the same text).
    TTextElement* firstText = texts.front();
    TTextElement* lastText = texts.back();
    if (to.Pos - 1 < TextLen(lastText)) SplitText(lastText, to.Pos - 1);
    if (from.Pos > 1) {
      TTextElement* middle = SplitText(firstText, from.Pos - 1);
      if (lastText == firstText) lastText = middle;
      firstText = middle;
    }
    texts.front() = firstText;
    texts.back() = lastText;
    std::erase_if(texts, [](TTextElement* t) { return t->Text().isEmpty(); });
    for (TTextElement* t : texts) style(t);
    if (texts.empty()) continue;
    if (first) newStart = THtPosition{texts.front(), 1, false};
    newEnd = THtPosition{texts.back(), TextLen(texts.back()) + 1, false};
    first = false;
  }
  if (!first && !CellMode()) {
    const bool caretAtStart = ComparePos(FCaret, FSelEnd) < 0;
    FAnchor = caretAtStart ? newEnd : newStart;
    FCaret = caretAtStart ? newStart : newEnd;
    SetSelectionRange(FAnchor, FCaret);
  }
  EndEdit();
}

void THtmlEditor::SetFontName(const QString& family) {
  QString f = family.trimmed();
  if (f.isEmpty()) return;
  if (f.contains(QLatin1Char(' ')) && !f.contains(QLatin1Char(',')) && !f.startsWith(QLatin1Char('\'')) &&
      !f.startsWith(QLatin1Char('"')))
    f = QLatin1Char('\'') + f + QLatin1Char('\'');
  ApplyInline(QStringLiteral("font-family:%1;").arg(f));
}

void THtmlEditor::SetFontSize(Single px) {
  if (px <= 0) return;
  ApplyInline(QStringLiteral("font-size:%1px;").arg(double(px), 0, 'g', 6));
}

void THtmlEditor::SetBold(bool on) { ApplyInline(on ? QStringLiteral("font-weight:bold;") : QStringLiteral("font-weight:normal;")); }

void THtmlEditor::SetItalic(bool on) { ApplyInline(on ? QStringLiteral("font-style:italic;") : QStringLiteral("font-style:normal;")); }

void THtmlEditor::SetUnderline(bool on) {
  if (on) ApplyInline(QStringLiteral("text-decoration:underline;"));
  else ApplyInline(QStringLiteral("text-decoration:none;"), true);
}

void THtmlEditor::SetTextColor(TAlphaColor color) { ApplyInline(QStringLiteral("color:%1;").arg(ColorCss(color))); }

// --- Blocks and lists ---------------------------------------------------------------------------------------

std::vector<TElement*> THtmlEditor::SelectedBlocks() const {
  std::vector<TElement*> blocks;
  const THtLayout& layout = Doc().Layout();
  auto add = [&](TElement* text) {
    TElement* b = text ? text->NearestBlockParent() : nullptr;
    if (b && std::find(blocks.begin(), blocks.end(), b) == blocks.end()) blocks.push_back(b);
  };
  const THtPosition caret = Normalized(FCaret);
  if (CellMode()) {
    for (TTableCell* c : SelectedCells())
      for (TTextElement* t = FirstTextIn(c); t; t = NextText(t, c))
        if (layout.FlowOf(t) >= 0) add(t);
  } else if (HasSelection()) {
    const THtPosition s = Normalized(FSelStart), e = Normalized(FSelEnd);
    for (TElement* n = s.Element; n; n = n->NextElement()) {
      // A selection that ends at the start of a line leaves that line out.
      if (n == e.Element && e.Pos == 1 && n != s.Element) break;
      if (TTextElement* t = AsText(n); t && (layout.FlowOf(t) >= 0 || n == s.Element)) add(t);
      if (n == e.Element) break;
    }
  } else {
    add(caret.Element);
  }
  return blocks;
}

void THtmlEditor::SetAlignment(THAlign align) {
  if (!BeginEdit(TEditOperation::eopStyle)) return;
  const QString css = QStringLiteral("text-align:%1;").arg(AlignCss(align));
  for (TElement* b : SelectedBlocks())
    if (b->Kind() == THtNodeKind::Element) b->AddCSS(css);
  EndEdit();
}

void THtmlEditor::SetBlockTag(const QString& tag) {
  const QString t = tag.trimmed().toLower();
  static const QSet<QString> blockTags = {
      QStringLiteral("p"),  QStringLiteral("h1"),  QStringLiteral("h2"),         QStringLiteral("h3"),
      QStringLiteral("h4"), QStringLiteral("h5"),  QStringLiteral("h6"),         QStringLiteral("pre"),
      QStringLiteral("div"), QStringLiteral("blockquote"), QStringLiteral("address")};
  if (!blockTags.contains(t) || !BeginEdit(TEditOperation::eopStyle)) return;
  std::vector<TElement*> blocks = SelectedBlocks();
  std::vector<TElement*> items;
  for (TElement* b : blocks)
    if (IsTag(b, {"li"})) items.push_back(b);
  if (!items.empty()) {
    RemoveListFrom(items);
    blocks = SelectedBlocks();
  }
  for (TElement* b : blocks) {
    if (!IsLive(b) || b->Tag() == t) continue;
    if (IsContainer(b)) {
      // Text straight in a cell or the body: its run of inline content becomes the block.
      TTextElement* text = nullptr;
      for (TElement* n : {FCaret.Element, FSelStart.Element, FSelEnd.Element})
        if (n && n->IsText() && n->NearestBlockParent() == b) text = static_cast<TTextElement*>(n);
      if (!text) text = FirstTextIn(b);
      if (!text) continue;
      const std::vector<TElement*> run = InlineRun(b, text, false);
      if (run.empty()) continue;
      TElement* w = b->InsertChild(run.front()->IndexInParent(), THtDocument::CreateElement(t));
      for (TElement* n : run) MoveTo(n, w, w->ChildCount());
      continue;
    }
    Retag(b, t);
  }
  EndEdit();
}

bool THtmlEditor::InList(const QString& kind) const {
  const std::vector<TElement*> blocks = SelectedBlocks();
  if (blocks.empty()) return false;
  for (const TElement* b : blocks)
    if (!IsTag(b, {"li"}) || !b->Parent() || b->Parent()->Tag() != kind) return false;
  return true;
}

void THtmlEditor::SetList(const QString& kind) {
  const QString k = kind.trimmed().toLower();
  if ((k != QLatin1String("ul") && k != QLatin1String("ol")) || !BeginEdit(TEditOperation::eopStyle)) return;
  const std::vector<TElement*> blocks = SelectedBlocks();
  // The blocks' inline runs, read before the tree changes (containers give the run around the text).
  struct TLine {
    TElement* Block;
    std::vector<TElement*> Run;
  };
  std::vector<TLine> lines;
  for (TElement* b : blocks) {
    TLine line{b, {}};
    if (IsContainer(b) && !IsTag(b, {"li"})) {
      TTextElement* text = FirstTextIn(b);
      for (TElement* n : {FCaret.Element, FSelStart.Element})
        if (n && n->IsText() && n->NearestBlockParent() == b) text = static_cast<TTextElement*>(n);
      if (!text) continue;
      line.Run = InlineRun(b, text, false);
    }
    lines.push_back(std::move(line));
  }
  for (TLine& line : lines) {
    TElement* b = line.Block;
    if (!IsLive(b)) continue;
    TElement* li = nullptr;
    if (IsTag(b, {"li"})) {
      TElement* list = b->Parent();
      if (IsTag(list, {"ul", "ol"}) && list->Tag() != k) {
        // The list becomes one of the kind; lines that named the old one name the new one.
        TElement* retagged = Retag(list, k);
        for (TLine& other : lines)
          if (other.Block == list) other.Block = retagged;
        list = retagged;
      }
      if (IsTag(list, {"ul", "ol"})) continue;
      li = b;
    } else if (!line.Run.empty()) {
      li = b->InsertChild(line.Run.front()->IndexInParent(), THtDocument::CreateElement(QStringLiteral("li")));
      for (TElement* n : line.Run) MoveTo(n, li, li->ChildCount());
    } else {
      li = Retag(b, QStringLiteral("li"));
    }
    // Into the list just before it, else into a new one.
    TElement* prev = li->PrevSibling();
    while (prev && prev->IsText() && IsBlank(prev)) prev = prev->PrevSibling();
    if (prev && prev->Tag() == k) MoveTo(li, prev, prev->ChildCount());
    else Wrap(li, k);
  }
  EndEdit();
}

void THtmlEditor::RemoveList() {
  if (!BeginEdit(TEditOperation::eopStyle)) return;
  std::vector<TElement*> items;
  for (TElement* b : SelectedBlocks()) {
    TElement* li = b;
    while (li && !IsTag(li, {"li"})) li = li->Parent();
    if (li && std::find(items.begin(), items.end(), li) == items.end()) items.push_back(li);
  }
  RemoveListFrom(items);
  EndEdit();
}

void THtmlEditor::RemoveListFrom(const std::vector<TElement*>& items) {
  for (TElement* li : items) {
    if (!IsLive(li)) continue;
    TElement* list = li->Parent();
    if (!IsTag(list, {"ul", "ol"})) {
      Retag(li, QStringLiteral("p"));
      continue;
    }
    // Items after this one go on in a list of their own.
    TElement* after = li->NextSibling();
    while (after && after->IsText() && IsBlank(after)) after = after->NextSibling();
    if (after) SplitBefore(list, after);
    TElement* p = Retag(MoveTo(li, list->Parent(), list->IndexInParent() + 1), QStringLiteral("p"));
    p->RemoveAttribute(QStringLiteral("value"));
    // Block content of the item (a nested list) follows the paragraph.
    int at = p->IndexInParent() + 1;
    for (int i = 0; i < p->ChildCount();) {
      TElement* c = p->Child(i);
      if (c->Kind() == THtNodeKind::Element && IsBlockTag(c->Tag())) MoveTo(c, p->Parent(), at++);
      else ++i;
    }
    if (IsBlank(p) && p->ChildCount() == 0) Drop(p);
    bool itemsLeft = false;
    for (int i = 0; i < list->ChildCount(); ++i) itemsLeft = itemsLeft || !IsBlank(list->Child(i));
    if (!itemsLeft) Drop(list);
  }
}
