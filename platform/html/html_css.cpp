/*
 * Turns CSS text into declaration lists and rules, and tests selectors against elements of the
 * document tree. A style sheet strips comments, cuts the text into selector lists and bodies, and
 * hands each to TCSSSelector::Parse and TCSSDeclarations::Parse; what it cannot read is dropped
 * and reading goes on. Selectors are read left to right but matched from their rightmost compound
 * back. Rules are known by their position in FRules, and the tag index over them is built on the
 * first Candidates call after a change. Candidates only narrows the choice, so its rules still
 * need TCSSSelector::Matches.
 */
#include "platform/html/html_css.h"

#include "platform/html/html_document.h"
#include "platform/html/html_style.h"

#include <algorithm>

namespace {

QString StripComments(const QString& text) {
  if (!text.contains(QLatin1String("/*"))) return text;
  QString out;
  out.reserve(text.size());
  int i = 0;
  const int n = int(text.size());
  QChar quote;
  while (i < n) {
    const QChar c = text[i];
    if (!quote.isNull()) {
      out += c;
      // An escaped character is copied along with its backslash, so an escaped quote does not end
      // the string.
      if (c == QLatin1Char('\\') && i + 1 < n) {
        out += text[i + 1];
        i += 2;
        continue;
      }
      if (c == quote) quote = QChar();
      ++i;
      continue;
    }
    if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
      quote = c;
      out += c;
      ++i;
      continue;
    }
    if (c == QLatin1Char('/') && i + 1 < n && text[i + 1] == QLatin1Char('*')) {
      const int end = int(text.indexOf(QLatin1String("*/"), i + 2));
      // An unterminated comment swallows the rest of the text.
      if (end < 0) break;
      i = end + 2;
      out += QLatin1Char(' ');
      continue;
    }
    out += c;
    ++i;
  }
  return out;
}

bool IsIdentChar(QChar c) {
  return c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_') || c.unicode() >= 0x80;
}

// The shorthands and the parts that Remove takes with them.
bool IsPartOf(const QString& name, const QString& shorthand) {
  if (!name.startsWith(shorthand) || name.size() <= shorthand.size() || name[shorthand.size()] != QLatin1Char('-'))
    return false;
  const QString rest = name.mid(shorthand.size() + 1);
  // "border" needs a list of its parts because unrelated properties share the prefix:
  // "border-top-width" and "border-color" go with it, "border-collapse" and "border-radius" stay.
  if (shorthand == QLatin1String("border"))
    return rest.startsWith(QLatin1String("top")) || rest.startsWith(QLatin1String("right")) ||
           rest.startsWith(QLatin1String("bottom")) || rest.startsWith(QLatin1String("left")) ||
           rest == QLatin1String("width") || rest == QLatin1String("style") || rest == QLatin1String("color");
  if (shorthand == QLatin1String("background") || shorthand == QLatin1String("margin") ||
      shorthand == QLatin1String("padding") || shorthand == QLatin1String("font") ||
      shorthand == QLatin1String("list-style") || shorthand == QLatin1String("text-decoration"))
    return true;
  if (shorthand.startsWith(QLatin1String("border-")))  // border-top takes border-top-width…
    return true;
  return false;
}

}  // namespace

// Empty parts are kept and the text after the last separator is always added, so "a;;b" gives
// three parts and an empty text gives one empty part. Callers must cope with blanks.
std::vector<QString> CssSplitTopLevel(const QString& text, QChar sep) {
  std::vector<QString> parts;
  int depth = 0;
  QChar quote;
  int start = 0;
  const int n = int(text.size());
  for (int i = 0; i < n; ++i) {
    const QChar c = text[i];
    if (!quote.isNull()) {
      // Steps over the escaped character; the loop's own increment then passes the backslash pair.
      if (c == QLatin1Char('\\')) ++i;
      else if (c == quote) quote = QChar();
      continue;
    }
    // Brackets count towards the depth as well as parentheses, so the comma in [title=a,b] does
    // not split a selector list. A stray closing one is ignored; a negative depth would stop all
    // later splitting.
    if (c == QLatin1Char('"') || c == QLatin1Char('\'')) quote = c;
    else if (c == QLatin1Char('(') || c == QLatin1Char('[')) ++depth;
    else if ((c == QLatin1Char(')') || c == QLatin1Char(']')) && depth > 0) --depth;
    else if (c == sep && depth == 0) {
      parts.push_back(text.mid(start, i - start));
      start = i + 1;
    }
  }
  parts.push_back(text.mid(start));
  return parts;
}

// "1px solid rgb(1, 2, 3)" gives three parts. Unlike CssSplitTopLevel it yields no empty parts:
// runs of blanks count as one gap, and a blank text gives an empty list.
std::vector<QString> CssSplitValue(const QString& text) {
  std::vector<QString> parts;
  int depth = 0;
  QChar quote;
  QString cur;
  for (const QChar c : text) {
    if (!quote.isNull()) {
      cur += c;
      if (c == quote) quote = QChar();
      continue;
    }
    // No early exit here: the opening quote goes on to be appended below, so quotes stay in the
    // part.
    if (c == QLatin1Char('"') || c == QLatin1Char('\'')) quote = c;
    if (c == QLatin1Char('(')) ++depth;
    if (c == QLatin1Char(')') && depth > 0) --depth;
    if (c.isSpace() && depth == 0) {
      if (!cur.isEmpty()) parts.push_back(cur);
      cur.clear();
      continue;
    }
    cur += c;
  }
  if (!cur.isEmpty()) parts.push_back(cur);
  return parts;
}

// --- declarations

TCSSDeclarations TCSSDeclarations::Parse(const QString& text) {
  TCSSDeclarations d;
  // Comments must go before the split, or a semicolon within one would cut a declaration in two.
  for (const QString& part : CssSplitTopLevel(StripComments(text), QLatin1Char(';'))) {
    // The first colon ends the name, so later ones stay in the value, as in
    // "background:url(data:x)". A part with no colon, or with nothing before it, is skipped.
    const int colon = int(part.indexOf(QLatin1Char(':')));
    if (colon <= 0) continue;
    const QString name = part.left(colon).trimmed().toLower();
    QString value = part.mid(colon + 1).trimmed();
    if (name.isEmpty() || value.isEmpty()) continue;
    bool important = false;
    // Only a final "!" followed by "important" counts, in any case and with blanks allowed: "red !
    // IMPORTANT" is stored as "red" with the flag set. Any other "!" stays in the value.
    const int bang = int(value.lastIndexOf(QLatin1Char('!')));
    if (bang >= 0 && value.mid(bang + 1).trimmed().compare(QLatin1String("important"), Qt::CaseInsensitive) == 0) {
      important = true;
      value = value.left(bang).trimmed();
    }
    // Repeats are kept: a later value the property cannot take must not hide the earlier one.
    d.FItems.push_back({name, value, important});
  }
  return d;
}

bool TCSSDeclarations::Has(const QString& name) const {
  for (const auto& i : FItems)
    if (i.Name.compare(name, Qt::CaseInsensitive) == 0) return true;
  return false;
}

// Searches from the back because Parse keeps repeats: for "color:red;color:blue" the answer is
// "blue". An absent name gives a null string.
QString TCSSDeclarations::ValuebyName(const QString& name) const {
  for (auto it = FItems.rbegin(); it != FItems.rend(); ++it)
    if (it->Name.compare(name, Qt::CaseInsensitive) == 0) return it->Value;
  return {};
}

// Leaves exactly one declaration of the name. The first one is overwritten where it stands, which
// keeps the order of the list, and later repeats are erased. The plain == works because Parse and
// Set both store names in lower case.
void TCSSDeclarations::Set(const QString& name, const QString& value, bool important) {
  const QString n = name.toLower();
  auto first = std::find_if(FItems.begin(), FItems.end(), [&](const TCSSDeclaration& d) { return d.Name == n; });
  if (first == FItems.end()) {
    FItems.push_back({n, value, important});
    return;
  }
  first->Value = value;
  first->Important = important;
  FItems.erase(std::remove_if(first + 1, FItems.end(), [&](const TCSSDeclaration& d) { return d.Name == n; }), FItems.end());
}

// Goes through Set, so if the other list repeats a name its last value wins, and repeats of that
// name here collapse to one.
void TCSSDeclarations::Merge(const TCSSDeclarations& other) {
  for (const auto& i : other.FItems) Set(i.Name, i.Value, i.Important);
}

void TCSSDeclarations::Remove(const QString& name) {
  const QString n = name.toLower();
  std::erase_if(FItems, [&](const TCSSDeclaration& d) { return d.Name == n || IsPartOf(d.Name, n); });
}

QString TCSSDeclarations::Text() const {
  QString s;
  for (const auto& i : FItems) {
    s += i.Name + QLatin1Char(':') + i.Value;
    if (i.Important) s += QLatin1String(" !important");
    s += QLatin1Char(';');
  }
  return s;
}

// --- selectors

bool TCSSSelector::Parse(const QString& input) {
  FParts.clear();
  FSpecificity = {};
  const QString text = input.trimmed();
  if (text.isEmpty()) return false;
  const int n = int(text.size());
  int i = 0;
  // The combinator read but not yet given to a compound.
  TCombinator pending = TCombinator::None;
  while (i < n) {
    // combinator
    bool sawSpace = false;
    while (i < n && text[i].isSpace()) {
      sawSpace = true;
      ++i;
    }
    if (i >= n) break;
    const QChar c = text[i];
    if (c == QLatin1Char('>') || c == QLatin1Char('+') || c == QLatin1Char('~')) {
      if (FParts.empty()) return false;
      pending = c == QLatin1Char('>') ? TCombinator::Child : c == QLatin1Char('+') ? TCombinator::Adjacent : TCombinator::Sibling;
      ++i;
      continue;
    }
    // Blanks mean a descendant only when no explicit combinator was seen, so "a > b" is a Child
    // and not a Descendant.
    if (!FParts.empty() && pending == TCombinator::None) {
      if (!sawSpace) return false;
      pending = TCombinator::Descendant;
    }
    TCompound comp;
    comp.Left = FParts.empty() ? TCombinator::None : pending;
    if (!FParts.empty() && pending == TCombinator::None) return false;
    pending = TCombinator::None;
    bool any = false;
    // The universal selector leaves Tag empty and adds nothing to the specificity.
    if (text[i] == QLatin1Char('*')) {
      ++i;
      any = true;
    } else if (IsIdentChar(text[i])) {
      const int s = i;
      while (i < n && IsIdentChar(text[i])) ++i;
      comp.Tag = text.mid(s, i - s).toLower();
      ++FSpecificity.Types;
      any = true;
    }
    // Reads the qualifiers attached to this compound. Blanks inside square brackets do not end it,
    // because the attribute branch jumps straight past the closing one.
    while (i < n && !text[i].isSpace() && text[i] != QLatin1Char('>') && text[i] != QLatin1Char('+') &&
           text[i] != QLatin1Char('~')) {
      const QChar k = text[i];
      if (k == QLatin1Char('.') || k == QLatin1Char('#')) {
        const int s = ++i;
        while (i < n && IsIdentChar(text[i])) ++i;
        if (i == s) return false;
        const QString name = text.mid(s, i - s);
        if (k == QLatin1Char('.')) {
          comp.Classes.push_back(name);
          ++FSpecificity.Classes;
        } else {
          comp.Id = name;
          ++FSpecificity.Ids;
        }
      } else if (k == QLatin1Char('[')) {
        const int end = int(text.indexOf(QLatin1Char(']'), i));
        if (end < 0) return false;
        const QString body = text.mid(i + 1, end - i - 1);
        TAttrTest t;
        int eq = int(body.indexOf(QLatin1Char('=')));
        if (eq < 0) {
          t.Name = body.trimmed().toLower();
        } else {
          int nameEnd = eq;
          if (eq > 0 && body[eq - 1] == QLatin1Char('~')) {
            t.Op = '~';
            nameEnd = eq - 1;
          } else if (eq > 0 && !IsIdentChar(body[eq - 1]) && !body[eq - 1].isSpace()) {
            return false;  // ^= $= *= |= are not supported
          } else {
            t.Op = '=';
          }
          t.Name = body.left(nameEnd).trimmed().toLower();
          QString v = body.mid(eq + 1).trimmed();
          // Quotes are taken off only as a matching pair, so [type="text"] and [type=text] test
          // for the same value.
          if (v.size() >= 2 && (v.front() == QLatin1Char('"') || v.front() == QLatin1Char('\'')) && v.back() == v.front())
            v = v.mid(1, v.size() - 2);
          t.Value = v;
        }
        if (t.Name.isEmpty()) return false;
        comp.Attrs.push_back(t);
        // Attribute tests weigh as much as classes, and so do the pseudo-classes below.
        ++FSpecificity.Classes;
        i = end + 1;
      } else if (k == QLatin1Char(':')) {
        const int s = ++i;
        if (i < n && text[i] == QLatin1Char(':')) return false;  // pseudo-elements never match an element
        while (i < n && IsIdentChar(text[i])) ++i;
        const QString name = text.mid(s, i - s).toLower();
        if (name == QLatin1String("first-child")) comp.FirstChild = true;
        else if (name == QLatin1String("last-child")) comp.LastChild = true;
        else return false;  // dynamic and other pseudo-classes: the rule never applies here
        ++FSpecificity.Classes;
      } else {
        return false;
      }
      any = true;
    }
    if (!any) return false;
    FParts.push_back(std::move(comp));
  }
  // A combinator still pending means the text ended in one, as in "ul >".
  if (FParts.empty() || pending != TCombinator::None) return false;
  FKeyTag = FParts.back().Tag;
  return true;
}

namespace {

// Tests one element against one compound, without looking at combinators. Tags are compared
// exactly with the lower-case name from Parse; ids and classes are case-sensitive.
bool CompoundMatches(const TCSSSelector::TCompound& c, const TElement* e) {
  if (e->Kind() != THtNodeKind::Element) return false;
  if (!c.Tag.isEmpty() && c.Tag != e->Tag()) return false;
  if (!c.Id.isEmpty() && e->GetAttribute(QStringLiteral("id")) != c.Id) return false;
  if (!c.Classes.empty()) {
    // Whole words are compared, so ".btn" does not match class="btn-big".
    const QStringList classes = e->GetAttribute(QStringLiteral("class")).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString& k : c.Classes)
      if (!classes.contains(k)) return false;
  }
  for (const auto& a : c.Attrs) {
    // Presence comes first, so a test for an empty value cannot match an element that lacks the
    // attribute.
    if (!e->HasAttribute(a.Name)) return false;
    const QString v = e->GetAttribute(a.Name);
    if (a.Op == '=' && v != a.Value) return false;
    if (a.Op == '~' && !v.split(QLatin1Char(' '), Qt::SkipEmptyParts).contains(a.Value)) return false;
  }
  // Text and other non-element siblings do not count. An element without a parent is neither first
  // nor last child.
  if (c.FirstChild || c.LastChild) {
    const TElement* p = e->Parent();
    if (!p) return false;
    if (c.FirstChild) {
      for (const TElement* s = e->PrevSibling(); s; s = s->PrevSibling())
        if (s->Kind() == THtNodeKind::Element) return false;
    }
    if (c.LastChild) {
      for (const TElement* s = e->NextSibling(); s; s = s->NextSibling())
        if (s->Kind() == THtNodeKind::Element) return false;
    }
  }
  return true;
}

const TElement* PrevElementSibling(const TElement* e) {
  for (const TElement* s = e->PrevSibling(); s; s = s->PrevSibling())
    if (s->Kind() == THtNodeKind::Element) return s;
  return nullptr;
}

}  // namespace

// Matches the compound at this index, then the ones to its left by recursion; reaching index 0
// means the whole selector fits. The index must lie within FParts.
bool TCSSSelector::MatchFrom(int part, const TElement* e) const {
  const TCompound& c = FParts[size_t(part)];
  if (!CompoundMatches(c, e)) return false;
  if (part == 0) return true;
  switch (c.Left) {
    case TCombinator::Child: {
      const TElement* p = e->Parent();
      return p && p->Kind() == THtNodeKind::Element && MatchFrom(part - 1, p);
    }
    case TCombinator::Descendant:
      // Every ancestor is tried, not just the nearest fit. For "a > b c" with c in a b in a b in
      // an a, the inner b fails since its parent is no a, but the outer b succeeds. The climb ends
      // at the first ancestor that is not an element.
      for (const TElement* p = e->Parent(); p && p->Kind() == THtNodeKind::Element; p = p->Parent())
        if (MatchFrom(part - 1, p)) return true;
      return false;
    case TCombinator::Adjacent: {
      const TElement* s = PrevElementSibling(e);
      return s && MatchFrom(part - 1, s);
    }
    case TCombinator::Sibling:
      for (const TElement* s = PrevElementSibling(e); s; s = PrevElementSibling(s))
        if (MatchFrom(part - 1, s)) return true;
      return false;
    // Only the first compound carries None, and it has already returned above.
    case TCombinator::None:
      return false;
  }
  return false;
}

bool TCSSSelector::Matches(const TElement* e) const {
  return !FParts.empty() && MatchFrom(int(FParts.size()) - 1, e);
}

// --- style sheets

void TCSSStyleSheet::Parse(const QString& input) {
  const QString text = StripComments(input);
  const int n = int(text.size());
  int i = 0;
  // Returns the text length when the block is never closed, which ends the reading.
  auto skipBlock = [&](int from) {  // from: index of '{'; returns the index after the matching '}'
    int depth = 0;
    for (int k = from; k < n; ++k) {
      if (text[k] == QLatin1Char('{')) ++depth;
      else if (text[k] == QLatin1Char('}') && --depth == 0) return k + 1;
    }
    return n;
  };
  while (i < n) {
    while (i < n && text[i].isSpace()) ++i;
    if (i >= n) break;
    if (text[i] == QLatin1Char('@')) {
      // At-rules (media queries, font faces, imports) do not apply to the panel.
      int k = i;
      while (k < n && text[k] != QLatin1Char('{') && text[k] != QLatin1Char(';')) ++k;
      // A block at-rule is skipped with all its nested rules, a statement such as @import up to
      // its semicolon. With neither found, the index passes the end and the loop stops.
      i = k < n && text[k] == QLatin1Char('{') ? skipBlock(k) : k + 1;
      continue;
    }
    const int open = int(text.indexOf(QLatin1Char('{'), i));
    if (open < 0) break;
    const QString selectorText = text.mid(i, open - i);
    int close = open + 1;
    QChar quote;
    while (close < n) {
      const QChar c = text[close];
      if (!quote.isNull()) {
        if (c == quote) quote = QChar();
      } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
        quote = c;
      } else if (c == QLatin1Char('}')) {
        break;
      } else if (c == QLatin1Char('{')) {  // a nested block is not ours to read
        // Steps back onto the nested block's closing brace, so the increment below moves just past
        // it and the outer body goes on.
        close = skipBlock(close) - 1;
      }
      ++close;
    }
    // For an unclosed rule close equals n, so the body is all the remaining text.
    const QString body = text.mid(open + 1, close - open - 1);
    i = close + 1;
    TCSSRule rule;
    // Selectors stand or fall singly: "p, p::before" keeps the rule for p alone.
    for (const QString& sel : CssSplitTopLevel(selectorText, QLatin1Char(','))) {
      TCSSSelector s;
      if (s.Parse(sel)) rule.Selectors.push_back(std::move(s));
    }
    if (rule.Selectors.empty()) continue;
    rule.Declarations = CssExpandShorthands(TCSSDeclarations::Parse(body).Items());
    if (!rule.Declarations.empty()) FRules.push_back(std::move(rule));
    // Indexes already built do not know the new rule; the next Candidates call rebuilds them.
    FIndexed = false;
  }
}

// Files each rule under the key tag of every selector it has, or in FAnyTag when a selector names
// none; a rule may be in several lists. Rules are visited in order, so each list is ascending, as
// the merge in Candidates requires.
void TCSSStyleSheet::Index() const {
  FByTag.clear();
  FAnyTag.clear();
  for (int i = 0; i < int(FRules.size()); ++i) {
    bool any = false;
    for (const TCSSSelector& sel : FRules[size_t(i)].Selectors) {
      if (sel.KeyTag().isEmpty()) {
        any = true;
      } else {
        std::vector<int>& list = FByTag[sel.KeyTag()];
        // Comparing with the last entry is enough to avoid duplicates, since indexes only grow:
        // "p.a, p.b" enters its rule once under "p".
        if (list.empty() || list.back() != i) list.push_back(i);
      }
    }
    if (any) FAnyTag.push_back(i);
  }
  FIndexed = true;
}

// Rebuilds the index if needed, so even this const call may write to the mutable members. The tag
// must be in lower case, like the keys.
std::vector<int> TCSSStyleSheet::Candidates(const QString& tag) const {
  if (!FIndexed) Index();
  const auto it = FByTag.constFind(tag);
  if (it == FByTag.constEnd()) return FAnyTag;
  std::vector<int> out;
  out.reserve(it->size() + FAnyTag.size());
  // Both lists are sorted, so merging keeps the order of the rules in the sheet. A rule such as
  // "p, .note" is in both and would come twice: {0, 2} and {1, 2} merge to 0, 1, 2, 2, and unique
  // leaves 0, 1, 2.
  std::merge(it->begin(), it->end(), FAnyTag.begin(), FAnyTag.end(), std::back_inserter(out));
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}
