/*
 * Parses XML bytes into pugixml trees within limits on element count and depth, finds elements and
 * attributes by name with the case of ASCII letters ignored, converts attribute values, and builds
 * and saves documents. Two kinds of stack objects speed up lookups: one tabulates an element's
 * attributes and direct children, the other its descendants of chosen names. Each links itself in
 * front of the previous one when constructed and restores it when destroyed, so they must go in
 * reverse order of creation. Both are snapshots: changes made to the tree meanwhile do not show in
 * them. Without a matching one, lookups walk the tree.
 */
#include "engine/format/xml_helpers.h"

#include "engine/format/project_text.h"
#include "platform/exception.h"
#include "platform/numeric.h"
#include "platform/resource_strings.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <string>

namespace {

// Independent of the locale, and bytes outside A to Z pass unchanged, so the non-ASCII part of a
// UTF-8 name has to match byte for byte.
char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

using xml_detail::NameHashNoCase;
using xml_detail::TNameHash;

// Two names of n bytes each, letter case ignored; most are the very same bytes.
bool SameNameNoCase(const char* a, const char* b, std::size_t n) {
  if (std::memcmp(a, b, n) == 0) return true;
  for (std::size_t i = 0; i < n; ++i)
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  return true;
}

// Inline: every child element's name is compared with those asked for. Most names match byte for byte or
// differ in their first letter.
[[gnu::always_inline]] inline bool SameNameNoCase(const char* a, const char* b) {
  for (;; ++a, ++b) {
    const char x = *a, y = *b;
    if (x == y) {
      if (x == 0) return true;
      continue;
    }
    // Only letters are equal in either case.
    const char lower = char(x | 0x20);
    // Setting bit 0x20 maps 'A' (0x41) to 'a' (0x61), but also '@' (0x40) to '`' (0x60); the range
    // test rejects such pairs. It also stops at the end of the shorter name: a zero byte becomes
    // 0x20, which is no letter, so the loop does not run past a terminator.
    if (lower != char(y | 0x20) || lower < 'a' || lower > 'z') return false;
  }
}

// The text must not be null, as strlen reads it; callers test for a missing attribute first.
QString Utf8(const char* s) { return QString::fromUtf8(s, qsizetype(std::strlen(s))); }

bool IsText(const pugi::xml_node& n) { return n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata; }

// Calls visit with every element below top (not top itself) in document order, in the parser's own walk,
// until it gives false.
template <typename F>
void ForEachElementBelow(const pugi::xml_node& top, F visit) {
  struct TWalker : pugi::xml_tree_walker {
    F& Visit;
    explicit TWalker(F& v) : Visit(v) {}
    // Returning true goes on, so text and comment nodes are passed over without a call to Visit,
    // and a false from Visit ends the whole walk.
    bool for_each(pugi::xml_node& n) override { return n.type() != pugi::node_element || Visit(n); }
  } walker(visit);
  pugi::xml_node(top).traverse(walker);
}

// Parses and checks the limits; with partial, a fault keeps the tree built before it and gives false.
// With inPlace the tree is built in the bytes themselves (bytes must then be a buffer of their own that
// outlives the document), without pugixml's copy of them.
bool ParseChecked(pugi::xml_document& doc, const QByteArray& bytes, unsigned options, const TXmlLimits& limits,
                  bool partial, qsizetype* faultOffset, char* inPlace = nullptr) {
  doc.reset();
  // Without a DOCTYPE node nothing of a declared subset survives the parse; pugixml never expands it.
  options &= ~unsigned(pugi::parse_doctype);
  // The in-place load makes the parser write into the buffer and point names and values at it,
  // which is why that buffer has to outlive the document.
  const pugi::xml_parse_result res =
      inPlace ? doc.load_buffer_inplace(inPlace, size_t(bytes.size()), options, pugi::encoding_auto)
              : doc.load_buffer(bytes.constData(), size_t(bytes.size()), options, pugi::encoding_auto);
  if (faultOffset) *faultOffset = res ? bytes.size() : qsizetype(res.offset);
  // pugixml keeps the tree it built up to a fault.
  if (!res && !(partial && doc.document_element())) {
    doc.reset();
    throw EXmlError(ZB_RESSTR("XmlHelpers", "The XML document is not well-formed (%1 at byte %2).")
                        .arg(QString::fromLatin1(res.description()))
                        .arg(qlonglong(res.offset)));
  }
  // A partial tree passes the same checks as a complete one: with partial set, a fault alone gives
  // false, but a second root or an exceeded limit still raises. The document is emptied before
  // each of these exceptions, so a caller that catches one is not left with a rejected tree.
  const pugi::xml_node root = doc.document_element();
  if (!root) {
    doc.reset();
    throw EXmlError(ZB_RESSTR("XmlHelpers", "The XML document holds no element."));
  }
  // The parser takes a fragment of several elements; a document has one.
  for (pugi::xml_node s = root.next_sibling(); s; s = s.next_sibling())
    if (s.type() == pugi::node_element) {
      doc.reset();
      throw EXmlError(ZB_RESSTR("XmlHelpers", "The XML document has more than one root element."));
    }
  // Depth and count without recursion (the parser allows any depth), in the parser's own walk.
  struct TLimitsWalker : pugi::xml_tree_walker {
    const TXmlLimits& Limits;
    int Count = 1;  // the root
    bool TooMany = false, TooDeep = false;
    explicit TLimitsWalker(const TXmlLimits& limits) : Limits(limits) {}
    bool for_each(pugi::xml_node& n) override {
      if (n.type() != pugi::node_element) return true;
      // The root is already counted. With MaxElements 3, two elements below it bring Count to 3
      // and pass; the next makes it 4 and ends the walk.
      TooMany = ++Count > Limits.MaxElements;
      // The root is at depth 1, its children at the walker's 0.
      TooDeep = !TooMany && depth() + 2 > Limits.MaxDepth;
      // With MaxDepth 2, a child of the root gives 0 + 2 and passes, while a grandchild gives 1 +
      // 2 = 3 and stops the walk before anything deeper is visited.
      return !TooMany && !TooDeep;
    }
  } walker(limits);
  // The walk does not visit the root itself, so limits too small even for a lone root are tested
  // here.
  walker.TooMany = limits.MaxElements < 1;
  walker.TooDeep = !walker.TooMany && limits.MaxDepth < 1;
  if (!walker.TooMany && !walker.TooDeep) pugi::xml_node(root).traverse(walker);
  if (walker.TooMany) {
    doc.reset();
    throw EXmlError(ZB_RESSTR("XmlHelpers", "The XML document has more than %1 elements.").arg(limits.MaxElements));
  }
  if (walker.TooDeep) {
    doc.reset();
    throw EXmlError(ZB_RESSTR("XmlHelpers", "The XML document nests deeper than %1 levels.").arg(limits.MaxDepth));
  }
  // False is possible only with partial set; otherwise a fault has already raised.
  return bool(res);
}

}  // namespace

void XmlParse(pugi::xml_document& doc, const QByteArray& bytes, unsigned options, const TXmlLimits& limits) {
  ParseChecked(doc, bytes, options, limits, false, nullptr);
}

// The non-const data() detaches a shared array first, so the parser overwrites this array's own
// bytes and no other copy. Afterwards the bytes are no longer the original text, and they must
// neither change nor go away while the document is in use.
void XmlParseInPlace(pugi::xml_document& doc, QByteArray& bytes, unsigned options, const TXmlLimits& limits) {
  ParseChecked(doc, bytes, options, limits, false, nullptr, bytes.data());
}

bool XmlParsePartial(pugi::xml_document& doc, const QByteArray& bytes, unsigned options, const TXmlLimits& limits,
                     qsizetype* FaultOffset) {
  return ParseChecked(doc, bytes, options, limits, true, FaultOffset);
}

bool XmlNameIs(const pugi::xml_node& node, const char* name) {
  return node.type() == pugi::node_element && SameNameNoCase(node.name(), name);
}

pugi::xml_node XmlDirectChild(const pugi::xml_node& element, const char* name) {
  return XmlFirstChildOf(element, {name});
}

// The first match in document order wins, not the first in the list: for the names rect, ellipse,
// path and the children path, rect it returns the path and sets which to 2. Without a match which
// is -1 and the node is null.
pugi::xml_node XmlFirstChildOf(const pugi::xml_node& element, std::initializer_list<const char*> names, int* which) {
  const auto match = [&names](const char* childName) {
    int k = 0;
    for (const char* name : names) {
      if (SameNameNoCase(childName, name)) return k;
      ++k;
    }
    return -1;
  };
  if (which) *which = -1;
  if (const TXmlAttributeScope* scope = TXmlAttributeScope::InnermostWithChildren(element)) {
    for (std::size_t i = 0; i < scope->ChildCount(); ++i)
      if (const int k = match(scope->ChildName(i)); k >= 0) {
        if (which) *which = k;
        return scope->Child(i);
      }
    // The scope knows the element's children, so a name not found there is absent and needs no
    // second search in the tree.
    return pugi::xml_node();
  }
  for (pugi::xml_node c = element.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element)
      if (const int k = match(c.name()); k >= 0) {
        if (which) *which = k;
        return c;
      }
  return pugi::xml_node();
}

std::vector<pugi::xml_node> XmlChildElements(const pugi::xml_node& element, const char* name) {
  std::vector<pugi::xml_node> out;
  if (const TXmlAttributeScope* scope = TXmlAttributeScope::InnermostWithChildren(element)) {
    for (std::size_t i = 0; i < scope->ChildCount(); ++i)
      if (SameNameNoCase(scope->ChildName(i), name)) out.push_back(scope->Child(i));
    return out;
  }
  for (pugi::xml_node c = element.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element && SameNameNoCase(c.name(), name)) out.push_back(c);
  return out;
}

// Attributes go into a hash table with linear probing, direct child elements into a plain list.
// Names and values are kept as pointers into the document, which must therefore stay alive and
// unchanged for as long as the scope is used.
TXmlAttributeScope::TXmlAttributeScope(const pugi::xml_node& element)
    : FElement(xml_detail::Raw(element)), FOuter(gInnermost) {
  gInnermost = this;
  FSlots.fill(0);
  FTable = true;
  for (pugi::xml_attribute a = element.first_attribute(); xml_detail::Raw(a); a = a.next_attribute()) {
    if (FCount == kMaxEntries) {
      // Read without the table.
      FTable = false;
      break;
    }
    const char* name = a.name();
    const TNameHash h = NameHashNoCase(name);
    FEntries[FCount] = {h.Hash, h.Length, name, a.value(), xml_detail::Raw(a)};
    // The low five bits are the same for both cases of a letter: 'a' (0x61) and 'A' (0x41) both
    // set bit 1. A clear bit thus proves that no entry starts with that letter.
    FLeadLetters |= std::uint32_t(1) << (name[0] & 31);
    std::size_t s = h.Hash & kMask;
    // The first of equal names stays first on the probe path, as the first attribute is the one found.
    while (FSlots[s] != 0) s = (s + 1) & kMask;
    // A slot holds the entry's position plus one, leaving 0 to mean free. The number has to fit a
    // byte, so kMaxEntries may not exceed 255, and there must be at least as many slots as
    // entries, or the probe above would find no free one and loop forever.
    FSlots[s] = std::uint8_t(++FCount);
  }
  for (pugi::xml_node c = element.first_child(); xml_detail::Raw(c); c = c.next_sibling()) {
    if (c.type() != pugi::node_element) continue;
    // Counting one beyond the maximum without storing anything tells a list that was cut short
    // from one that is exactly full.
    if (FChildCount == kMaxChildren) {
      ++FChildCount;
      break;
    }
    // Records whether the child has elements of its own; XmlFindElement needs this to know when
    // looking at direct children is enough.
    bool elements = false;
    for (pugi::xml_node below = c.first_child(); xml_detail::Raw(below) && !elements; below = below.next_sibling())
      elements = below.type() == pugi::node_element;
    FChildren[FChildCount++] = {xml_detail::Raw(c), c.name(), elements};
  }
}

TXmlAttributeScope::~TXmlAttributeScope() { gInnermost = FOuter; }

// The innermost scope made for this very element decides. If its attributes did not fit the table
// the answer is null, and the callers walk the attributes instead.
const TXmlAttributeScope* TXmlAttributeScope::For(const pugi::xml_node& element) {
  pugi::xml_node_struct* e = xml_detail::Raw(element);
  for (const TXmlAttributeScope* s = gInnermost; s; s = s->FOuter)
    if (s->FElement == e) return s->FTable ? s : nullptr;
  return nullptr;
}

bool xml_detail::SameBytesNoCase(const char* a, const char* b, std::size_t n) { return SameNameNoCase(a, b, n); }

// The hash must be the one NameHashNoCase gives for this name. Only the table uses it, so a wrong
// one would show up only while a scope is active.
pugi::xml_attribute xml_detail::FindAttribute(const pugi::xml_node& element, const char* name, TNameHash hash) {
  // A null element has no attributes, as the table of a scope made on one has none.
  if (const TXmlAttributeScope* scope = TXmlAttributeScope::For(element)) return scope->Find(name, hash);
  for (pugi::xml_attribute a = element.first_attribute(); a; a = a.next_attribute())
    if (SameNameNoCase(a.name(), name)) return a;
  return pugi::xml_attribute();
}

// Null means the attribute is absent, while one with an empty value gives an empty string; the
// conversions below rely on the difference. The pointer belongs to the document.
const char* xml_detail::FindValue(const pugi::xml_node& element, const char* name, TNameHash hash) {
  if (const TXmlAttributeScope* scope = TXmlAttributeScope::For(element)) return scope->FindValue(name, hash);
  for (pugi::xml_attribute a = element.first_attribute(); Raw(a); a = a.next_attribute())
    if (SameNameNoCase(a.name(), name)) return a.value();
  return nullptr;
}

// The default stands in only for an absent attribute; an empty one gives an empty text.
QString xml_detail::ValueText(const char* v, const QString& def) { return v ? Utf8(v) : def; }

namespace {

// Numbers in the stored form ("37.0000", "-12.5000"), which most decimal attributes hold, read without
// the general parse; the value is the one it gives them: the digits over 10^4 in one rounding, a whole
// number exactly.
[[gnu::always_inline]] inline bool TryStoredDecimal(const char* v, double& value) {
  const bool negative = *v == '-';
  const char* p = v + (negative ? 1 : 0);
  const char* start = p;
  // Nine digits at most, so the largest value, 999999999, fits 32 bits. A tenth digit fails the
  // test for the point below and leaves the number to the general parse.
  std::uint32_t n = 0;
  while (unsigned(*p - '0') < 10 && p - start < 9) n = n * 10 + unsigned(*p++ - '0');
  if (p == start || *p != '.') return false;
  // Each byte is read only once the one before it proved not to end the text.
  double a = 0;
  if (p[1] == '0' && p[2] == '0' && p[3] == '0' && p[4] == '0' && p[5] == 0) {
    a = double(n);
  } else {
    // For "-12.5000" n is 12, the four decimals make it 125000, and the division gives 12.5 before
    // the sign is applied. At most 13 digits come together, which a double holds exactly, so only
    // the division rounds.
    std::uint64_t digits = n;
    for (int i = 1; i <= 4; ++i) {
      const unsigned d = unsigned(p[i] - '0');
      if (d >= 10) return false;
      digits = digits * 10 + d;
    }
    if (p[5] != 0) return false;
    a = double(digits) / 1e4;
  }
  value = negative ? -a : a;
  return true;
}

}  // namespace

double xml_detail::ValueFloat(const char* v, double def) {
  double d = def;
  return v && (TryStoredDecimal(v, d) || TryStrToFloatC(v, d)) ? d : def;
}

Single xml_detail::ValueSingle(const char* v, Single def) {
  if (!v) return def;
  // NaN never comes back from the parse, so the one test catches both ends of the range.
  double d = double(def);
  // Whatever a failed parse left in d is replaced by the default.
  if (!TryStoredDecimal(v, d) && !TryStrToFloatC(v, d)) d = double(def);
  // A number beyond the range of Single, such as 1e39, gives the default instead of an infinity.
  return std::fabs(d) <= double(FLT_MAX) ? Single(d) : def;
}

Integer xml_detail::ValueInt(const char* v, Integer def) { return v ? StrToIntDef(Utf8(v), def) : def; }

Int64 xml_detail::ValueInt64(const char* v, Int64 def) { return v ? StrToInt64Def(Utf8(v), def) : def; }

bool xml_detail::ValueBool(const char* v, bool def) { return v ? ParseBoolText(v, def) : def; }

namespace {
// One chain per thread: an index speeds up only lookups made on the thread that created it.
thread_local TXmlElementIndex* gElementIndex = nullptr;
}  // namespace

// Walks everything below the element once and notes each node whose name is asked for, in document
// order. The names are kept as pointers, so the strings must outlive the index.
TXmlElementIndex::TXmlElementIndex(const pugi::xml_node& element, std::initializer_list<const char*> names)
    : FElement(element), FNames(names), FOuter(gElementIndex) {
  // Filled before the walk, because Slot reads it for each element visited.
  for (const char* name : FNames) FFirstBytes.push_back(LowerAscii(*name));
  ForEachElementBelow(element, [this](const pugi::xml_node& n) {
    if (const int slot = Slot(n.name()); slot >= 0) FFound.emplace_back(n, slot);
    return true;
  });
  // Linked last: if the walk raises, no destructor runs, and the chain must not point at an object
  // that was never finished.
  gElementIndex = this;
}

TXmlElementIndex::~TXmlElementIndex() { gElementIndex = FOuter; }

int TXmlElementIndex::Slot(const char* name) const {
  // Every element below is asked for: most names differ from all in their first letter.
  const char first = LowerAscii(*name);
  for (size_t i = 0; i < FNames.size(); ++i)
    if (FFirstBytes[i] == first && SameNameNoCase(name, FNames[i])) return int(i);
  return -1;
}

// An index qualifies only if it covers all the names asked for. With one that lacks a name,
// elements that exist would be reported as absent, so the search goes on to the outer indexes.
const TXmlElementIndex* TXmlElementIndex::For(const pugi::xml_node& element, std::initializer_list<const char*> names) {
  for (const TXmlElementIndex* x = gElementIndex; x; x = x->FOuter)
    if (x->FElement == element &&
        std::all_of(names.begin(), names.end(), [x](const char* name) { return x->Slot(name) >= 0; }))
      return x;
  return nullptr;
}

// The result is in document order across all names, not grouped by name, and a name asked for
// twice does not repeat an element. A name that is not indexed gets slot -1, which no noted
// element has, and adds nothing.
std::vector<pugi::xml_node> TXmlElementIndex::Find(std::initializer_list<const char*> names) const {
  std::vector<int> slots;
  for (const char* name : names) slots.push_back(Slot(name));
  std::vector<pugi::xml_node> out;
  for (const auto& [node, slot] : FFound)
    if (std::find(slots.begin(), slots.end(), slot) != slots.end()) out.push_back(node);
  return out;
}

pugi::xml_node TXmlElementIndex::First(const char* name) const {
  const int slot = Slot(name);
  for (const auto& [node, s] : FFound)
    if (s == slot) return node;
  return pugi::xml_node();
}

// Finds the first descendant of that name in document order, trying the cheapest way first: the
// direct children, then an index, then a full walk.
pugi::xml_node XmlFindElement(const pugi::xml_node& element, const char* name) {
  // An object's element mostly holds a few elements without elements of their own (its text, its
  // animations): among those the first in document order is found without a walk or an index.
  bool flat = true;
  if (const TXmlAttributeScope* scope = TXmlAttributeScope::InnermostWithChildren(element)) {
    for (std::size_t i = 0; i < scope->ChildCount() && flat; ++i) {
      if (SameNameNoCase(scope->ChildName(i), name)) return scope->Child(i);
      // A child with elements of its own ends the shortcut after its own name was compared, since
      // a match below it comes before its next sibling. With <x><text/></x><text/> the inner text
      // is the right answer, not the second child.
      flat = !scope->ChildHasElements(i);
    }
    if (flat) return pugi::xml_node();
  }
  for (pugi::xml_node child = element.first_child(); child && flat; child = child.next_sibling()) {
    if (child.type() != pugi::node_element) continue;
    if (SameNameNoCase(child.name(), name)) return child;
    for (pugi::xml_node below = child.first_child(); below; below = below.next_sibling())
      if (below.type() == pugi::node_element) {
        flat = false;
        break;
      }
  }
  if (flat) return pugi::xml_node();
  if (gElementIndex)
    if (const TXmlElementIndex* index = TXmlElementIndex::For(element, {name})) return index->First(name);
  pugi::xml_node found;
  ForEachElementBelow(element, [&](const pugi::xml_node& n) {
    if (SameNameNoCase(n.name(), name)) found = n;
    // A node that was found is true, so this ends the walk at the first match.
    return !found;
  });
  return found;
}

std::vector<pugi::xml_node> XmlFindElements(const pugi::xml_node& element, const char* name) {
  if (gElementIndex)
    if (const TXmlElementIndex* index = TXmlElementIndex::For(element, {name})) return index->Find({name});
  std::vector<pugi::xml_node> out;
  ForEachElementBelow(element, [&](const pugi::xml_node& n) {
    if (SameNameNoCase(n.name(), name)) out.push_back(n);
    return true;
  });
  return out;
}

std::vector<pugi::xml_node> XmlFindElements(const pugi::xml_node& element, std::initializer_list<const char*> names) {
  if (gElementIndex)
    if (const TXmlElementIndex* index = TXmlElementIndex::For(element, names)) return index->Find(names);
  std::vector<pugi::xml_node> out;
  ForEachElementBelow(element, [&](const pugi::xml_node& n) {
    // Testing the names per element adds an element once even if the list repeats its name, and
    // keeps the same document order as the index.
    if (std::any_of(names.begin(), names.end(), [&](const char* name) { return SameNameNoCase(n.name(), name); }))
      out.push_back(n);
    return true;
  });
  return out;
}

std::vector<pugi::xml_node> XmlChildElements(const pugi::xml_node& element) {
  std::vector<pugi::xml_node> out;
  for (pugi::xml_node c = element.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element) out.push_back(c);
  return out;
}

// Takes only text directly in the element, not that of child elements. Pieces split by other nodes
// are joined: "ab", a CDATA section "cd" and "ef" give "abcdef". Without any text node the result
// is a null string.
QString XmlText(const pugi::xml_node& element) {
  // Nearly always the content is one text node: it converts without being joined first.
  pugi::xml_node first;
  int texts = 0;
  for (pugi::xml_node c = element.first_child(); c && texts < 2; c = c.next_sibling())
    if (IsText(c) && texts++ == 0) first = c;
  if (texts == 0) return QString();
  if (texts == 1) return Utf8(first.value());
  // Joined as bytes and decoded once, so a character whose UTF-8 bytes were spread over two nodes
  // still comes out whole.
  QByteArray utf8;
  for (pugi::xml_node c = first; c; c = c.next_sibling())
    if (IsText(c)) utf8.append(c.value());
  return QString::fromUtf8(utf8);
}

// Null means either no text node or more than one, so a caller has to fall back to XmlText rather
// than take it for empty. The pointer belongs to the document.
const char* XmlSingleText(const pugi::xml_node& element) {
  const char* text = nullptr;
  for (pugi::xml_node c = element.first_child(); c; c = c.next_sibling())
    if (IsText(c)) {
      if (text) return nullptr;
      text = c.value();
    }
  return text;
}

QByteArray XmlBase64(const pugi::xml_node& element) {
  QByteArray text;
  for (pugi::xml_node c = element.first_child(); c; c = c.next_sibling())
    if (IsText(c)) text.append(c.value());
  // Characters outside the Base64 alphabet are skipped by this decoder, so line breaks and
  // indentation in the element do no harm.
  return QByteArray::fromBase64(text);
}

pugi::xml_node XmlAddElement(pugi::xml_node parent, const char* name) { return parent.append_child(name); }

namespace {

// UTF-8 without the characters XML 1.0 does not allow (control characters other than tab, line feed and
// carriage return; U+FFFE and U+FFFF): written as character references, no XML tool would read the file.
QByteArray XmlAllowedText(const QByteArray& utf8) {
  const auto allowed = [](const QByteArray& s, qsizetype i, qsizetype& length) {
    const uchar c = uchar(s[i]);
    length = 1;
    if (c < 0x20) return c == '\t' || c == '\n' || c == '\r';
    // U+FFFE is EF BF BE and U+FFFF is EF BF BF; clearing the lowest bit of the third byte lets
    // one comparison catch both. All three bytes are then skipped together, as dropping only the
    // first would leave broken UTF-8.
    if (c == 0xEF && i + 2 < s.size() && uchar(s[i + 1]) == 0xBF && (uchar(s[i + 2]) & 0xFE) == 0xBE) {
      length = 3;
      return false;
    }
    return true;
  };
  qsizetype length = 1;
  qsizetype i = 0;
  while (i < utf8.size() && allowed(utf8, i, length)) ++i;
  // Text with nothing to remove is returned as the same shared bytes, without a copy.
  if (i == utf8.size()) return utf8;
  QByteArray out = utf8.left(i);
  out.reserve(utf8.size());
  while (i < utf8.size()) {
    if (allowed(utf8, i, length)) out.append(utf8[i]);
    i += length;
  }
  return out;
}

}  // namespace

void XmlAddAttr(pugi::xml_node element, const char* name, const QByteArray& utf8) {
  // The value is passed as a C string; zero bytes are among those removed, so they cannot cut it
  // short. The attribute is appended without looking for an older one, so a second call with the
  // same name adds a duplicate, and lookups find the first.
  element.append_attribute(name).set_value(XmlAllowedText(utf8).constData());
}

void XmlAddAttr(pugi::xml_node element, const char* name, const QString& value) {
  XmlAddAttr(element, name, value.toUtf8());
}

void XmlAddFloat(pugi::xml_node element, const char* name, Single value) {
  XmlAddAttr(element, name, FloatToFixedUtf8(value));
}

void XmlAddInt(pugi::xml_node element, const char* name, Int64 value) {
  XmlAddAttr(element, name, QByteArray::number(qlonglong(value)));
}

void XmlAddBool(pugi::xml_node element, const char* name, bool value) {
  element.append_attribute(name).set_value(value ? "true" : "false");
}

// Replaces the element's direct text and keeps its child elements; the new text goes behind them.
void XmlSetText(pugi::xml_node element, const QString& text) {
  for (pugi::xml_node c = element.first_child(); c;) {
    // Fetched before the removal, which destroys the node and its link to the next.
    const pugi::xml_node next = c.next_sibling();
    if (IsText(c)) element.remove_child(c);
    c = next;
  }
  element.append_child(pugi::node_pcdata).set_value(XmlAllowedText(text.toUtf8()).constData());
}

// Accepts an ASCII letter, an underscore or any character from 0x80 up, and after the first place
// also digits, '-' and '.'. So "a-1" passes, while "1a", "a:b" and an empty name do not.
bool XmlIsName(const QString& name) {
  if (name.isEmpty()) return false;
  for (qsizetype i = 0; i < name.size(); ++i) {
    const char16_t c = name[i].unicode();
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c >= 0x80;
    const bool other = (c >= '0' && c <= '9') || c == '-' || c == '.';
    if (!(letter || (i > 0 && other))) return false;
  }
  return true;
}

namespace {

class TByteArrayWriter : public pugi::xml_writer {
 public:
  explicit TByteArrayWriter(QByteArray& out) : FOut(out) {}
  void write(const void* data, size_t size) override { FOut.append(static_cast<const char*>(data), qsizetype(size)); }

 private:
  QByteArray& FOut;
};

}  // namespace

QByteArray XmlSave(const pugi::xml_document& doc) {
  QByteArray out("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
  TByteArrayWriter writer(out);
  // The declaration is already in the output, so pugixml is told not to add its own.
  doc.save(writer, "  ", pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
  return out;
}

// Works in one pass and does not look again at what it produced: "&amp;lt;" becomes "&lt;", not
// "<".
QString XmlUnescape(const QString& text) {
  if (!text.contains(QLatin1Char('&'))) return text;
  static const struct {
    QLatin1String Entity;
    QChar Char;
  } kEntities[] = {
      {QLatin1String("&amp;"), QLatin1Char('&')},   {QLatin1String("&lt;"), QLatin1Char('<')},
      {QLatin1String("&gt;"), QLatin1Char('>')},    {QLatin1String("&quot;"), QLatin1Char('"')},
      {QLatin1String("&apos;"), QLatin1Char('\'')},
  };
  QString out;
  out.reserve(text.size());
  qsizetype i = 0;
  while (i < text.size()) {
    const QChar c = text[i];
    if (c != QLatin1Char('&')) {
      out += c;
      ++i;
      continue;
    }
    const QStringView rest = QStringView(text).mid(i);
    bool done = false;
    for (const auto& e : kEntities)
      if (rest.startsWith(e.Entity)) {
        out += e.Char;
        i += e.Entity.size();
        done = true;
        break;
      }
    if (done) continue;
    if (rest.startsWith(u"&#")) {
      const bool hex = rest.size() > 2 && (rest[2] == QLatin1Char('x') || rest[2] == QLatin1Char('X'));
      const qsizetype first = hex ? 3 : 2;
      // Eight hexadecimal or ten decimal digits are more than any character needs.
      const qsizetype semi = rest.left(first + 11).indexOf(QLatin1Char(';'));
      // Without a semicolon in reach semi is -1, and for "&#;" it equals first; both fail here, so
      // at least one digit is required.
      bool digitsOnly = semi > first;
      for (qsizetype k = first; digitsOnly && k < semi; ++k) {
        const char16_t d = rest[k].unicode();
        digitsOnly = (d >= '0' && d <= '9') || (hex && ((d >= 'a' && d <= 'f') || (d >= 'A' && d <= 'F')));
      }
      const QStringView digits = digitsOnly ? rest.mid(first, semi - first) : QStringView();
      if (digitsOnly) {
        // For "&#x41;" first is 3 and semi is 5, the digits "41" give 65, and "A" is added. A
        // number too large for 32 bits converts to 0 and is refused by the test below, as are
        // surrogates, which are no characters by themselves.
        const uint code = digits.toUInt(nullptr, hex ? 16 : 10);
        if (code > 0 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF)) {
          const char32_t cp = char32_t(code);
          out += QString::fromUcs4(&cp, 1);
          i += semi + 1;
          continue;
        }
      }
    }
    // An ampersand that starts nothing known is kept as it is and only it is consumed, so "a & b"
    // and "&foo;" come out unchanged.
    out += c;
    ++i;
  }
  return out;
}
