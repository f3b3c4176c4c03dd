#pragma once

// The XML helpers of the project format, on pugixml: parsing documents that come from outside, attributes
// and elements found by name without regard to letter case, child elements in order, and character content
// as text or Base64 data. Names given here are ASCII; their letter case is ignored, other bytes must match.
//
// The attribute readers never raise: a missing attribute, or one whose text does not read, gives the
// caller's default.

#include "platform/types.h"

#include <QByteArray>
#include <QString>

#include <pugixml.hpp>

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <type_traits>
#include <vector>

// Bounds of a document read from outside; a document beyond them is refused rather than walked.
struct TXmlLimits {
  int MaxDepth = 256;
  int MaxElements = 1000000;
};

// The parse options of outside documents: pugixml's defaults (escapes, line-end normalisation, no
// DOCTYPE node, no comments or processing instructions kept).
inline constexpr unsigned kXmlParseOptions = pugi::parse_default;

// Parses bytes into doc. The encoding comes from the byte-order mark or the declaration, UTF-8 otherwise.
// Only the five predefined entities and character references are ever replaced: a DOCTYPE's internal subset
// is skipped, never expanded, and nothing outside the bytes is read. Raises EXmlError when the text is not
// well-formed, holds no element, or passes the limits; doc is then empty.
void XmlParse(pugi::xml_document& doc, const QByteArray& bytes, unsigned options = kXmlParseOptions,
              const TXmlLimits& limits = TXmlLimits());
// XmlParse without a copy of the bytes: the document is built in them, and points into them. bytes, which
// the parse changes, must stay alive and unchanged while doc is in use.
void XmlParseInPlace(pugi::xml_document& doc, QByteArray& bytes, unsigned options = kXmlParseOptions,
                     const TXmlLimits& limits = TXmlLimits());
// As XmlParse, for a document that may be cut short or damaged: text that is not well-formed keeps what
// parsed before the fault, the elements still open there included (their content ends at the fault), and
// gives false. Raises EXmlError as XmlParse does when no element parsed or the part passes the limits.
// FaultOffset, when given, receives the byte offset of the fault (the size of the bytes without one).
bool XmlParsePartial(pugi::xml_document& doc, const QByteArray& bytes, unsigned options = kXmlParseOptions,
                     const TXmlLimits& limits = TXmlLimits(), qsizetype* FaultOffset = nullptr);

// Whether the node is an element named `name`, letter case ignored.
bool XmlNameIs(const pugi::xml_node& node, const char* name);
// The first direct child element named `name`, letter case ignored; a null node when there is none.
pugi::xml_node XmlDirectChild(const pugi::xml_node& element, const char* name);
// The first direct child element named as any of `names`, letter case ignored; a null node when there is
// none. which, when given, receives the index of its name among them (-1 for none).
pugi::xml_node XmlFirstChildOf(const pugi::xml_node& element, std::initializer_list<const char*> names,
                               int* which = nullptr);
// The direct child elements named `name`, letter case ignored, in document order.
std::vector<pugi::xml_node> XmlChildElements(const pugi::xml_node& element, const char* name);

// ---- attributes

namespace xml_detail {

// A hash of the name that names differing only in letter case share: its length and four of its bytes
// (the first two, the middle and the last), each with its 0x20 bit set. Attribute names of one element
// differ there nearly always; names that share it are told apart by their bytes. Inline, so that the hash
// of a name written in the code folds into a constant where the name is asked for.
struct TNameHash {
  std::uint32_t Hash;
  std::uint32_t Length;
};

[[gnu::always_inline]] inline TNameHash NameHashNoCase(const char* s) {
  const std::size_t n = __builtin_strlen(s);
  if (n == 0) return {0, 0};
  const auto at = [s](std::size_t i) { return std::uint32_t(std::uint8_t(s[i]) | 0x20); };
  const std::uint32_t bytes = at(0) | (at(n > 1 ? 1 : 0) << 8) | (at(n / 2) << 16) | (at(n - 1) << 24);
  std::uint32_t h = (bytes ^ (std::uint32_t(n) * 0x9E3779B1u)) * 0x85EBCA77u;
  h ^= h >> 15;
  return {h, std::uint32_t(n)};
}

// Whether n bytes at a and at b are the same, letter case ignored.
bool SameBytesNoCase(const char* a, const char* b, std::size_t n);

// The parser's handles are one pointer each: their null test and their making from the pointer need no
// call into the parser's library, which nothing inlines.
static_assert(sizeof(pugi::xml_attribute) == sizeof(pugi::xml_attribute_struct*) &&
              std::is_trivially_copyable_v<pugi::xml_attribute>);
static_assert(sizeof(pugi::xml_node) == sizeof(pugi::xml_node_struct*) && std::is_trivially_copyable_v<pugi::xml_node>);
inline pugi::xml_attribute_struct* Raw(const pugi::xml_attribute& a) {
  return std::bit_cast<pugi::xml_attribute_struct*>(a);
}
inline pugi::xml_node_struct* Raw(const pugi::xml_node& n) { return std::bit_cast<pugi::xml_node_struct*>(n); }

// XmlAttribute with the name's hash known.
pugi::xml_attribute FindAttribute(const pugi::xml_node& element, const char* name, TNameHash hash);
// The value of that attribute; nullptr when there is none.
const char* FindValue(const pugi::xml_node& element, const char* name, TNameHash hash);
// The readers below, of the value found (nullptr gives def).
QString ValueText(const char* v, const QString& def);
double ValueFloat(const char* v, double def);
Single ValueSingle(const char* v, Single def);
Integer ValueInt(const char* v, Integer def);
Int64 ValueInt64(const char* v, Int64 def);
bool ValueBool(const char* v, bool def);

}  // namespace xml_detail


// While it lives, the attribute readers find the attributes of `element` in a table of their names made
// once, instead of walking the attribute list for every name asked for, and the searches for its child
// elements answer from a list of them made at the same time. The element must keep its attributes and
// children meanwhile. Scopes nest (per thread); other elements are read as without one.
class TXmlAttributeScope {
 public:
  explicit TXmlAttributeScope(const pugi::xml_node& element);
  ~TXmlAttributeScope();
  TXmlAttributeScope(const TXmlAttributeScope&) = delete;
  TXmlAttributeScope& operator=(const TXmlAttributeScope&) = delete;

  // The scope that covers `element`, innermost first; nullptr when none does, or when that one holds no
  // table (an element of more attributes than it takes).
  static const TXmlAttributeScope* For(const pugi::xml_node& element);
  // The attributes in document order, as the table holds them (all of them when it holds one): a walk
  // over them without the calls into the parser.
  std::size_t Count() const { return FCount; }
  const char* Name(std::size_t index) const { return FEntries[index].Name; }
  std::size_t NameLength(std::size_t index) const { return FEntries[index].Length; }
  const char* Value(std::size_t index) const { return FEntries[index].Value; }
  // False when no attribute's name starts with that letter (either case); true when one may.
  bool MayHaveNameStartingWith(char letter) const { return (FLeadLetters >> (letter & 31)) & 1; }
  pugi::xml_attribute Attribute(std::size_t index) const {
    return std::bit_cast<pugi::xml_attribute>(FEntries[index].Attribute);
  }
  // The first attribute of that name, as XmlAttribute finds it.
  pugi::xml_attribute Find(const char* name) const { return Find(name, xml_detail::NameHashNoCase(name)); }
  pugi::xml_attribute Find(const char* name, xml_detail::TNameHash hash) const {
    const TEntry* e = Entry(name, hash);
    return std::bit_cast<pugi::xml_attribute>(e ? e->Attribute : nullptr);
  }
  // Its value; nullptr when there is none.
  [[gnu::always_inline]] const char* FindValue(const char* name, xml_detail::TNameHash hash) const {
    const TEntry* e = Entry(name, hash);
    return e ? e->Value : nullptr;
  }

  // The child elements in document order, when the scope holds them (an element of more children than
  // it takes is searched as without one).
  bool HoldsChildren() const { return FChildCount <= kMaxChildren; }
  std::size_t ChildCount() const { return FChildCount; }
  pugi::xml_node Child(std::size_t index) const { return std::bit_cast<pugi::xml_node>(FChildren[index].Node); }
  const char* ChildName(std::size_t index) const { return FChildren[index].Name; }
  // Whether that child has elements of its own.
  bool ChildHasElements(std::size_t index) const { return FChildren[index].HasElements; }

 private:
  struct TEntry {
    std::uint32_t Hash;    // of the name, letter case ignored
    std::uint32_t Length;  // of the name in bytes
    const char* Name;
    const char* Value;
    // Pointers, not handles: the handles' constructors are calls, made for every unused entry as well.
    pugi::xml_attribute_struct* Attribute;
  };
  struct TChild {
    pugi::xml_node_struct* Node;
    const char* Name;
    bool HasElements;
  };
  // Inline, so that the name's length is a constant where it is asked for, and its bytes are compared
  // without a call.
  [[gnu::always_inline]] const TEntry* Entry(const char* name, xml_detail::TNameHash hash) const {
    for (std::size_t s = hash.Hash & kMask; FSlots[s] != 0; s = (s + 1) & kMask) {
      const TEntry& e = FEntries[FSlots[s] - 1];
      if (e.Hash == hash.Hash && e.Length == hash.Length &&
          (__builtin_memcmp(e.Name, name, hash.Length) == 0 || xml_detail::SameBytesNoCase(e.Name, name, hash.Length)))
        return &e;
    }
    return nullptr;
  }
  // An object element has a few dozen attributes: the table lives in the scope itself. An element with
  // more is read without a table, as without a scope.
  static constexpr std::size_t kMaxEntries = 64;
  // An object element has a few child elements: its outline, its text, its animations, its objects.
  static constexpr std::size_t kMaxChildren = 12;
  pugi::xml_node_struct* FElement;
  std::array<TEntry, kMaxEntries> FEntries;
  std::size_t FCount = 0;
  // Open addressing over FEntries: index + 1 of an entry, 0 for a free slot; twice the entries at the
  // least, so that a name that is not there (most are asked for their default) ends its probe at once.
  static constexpr std::size_t kMask = 2 * kMaxEntries - 1;
  std::array<std::uint8_t, kMask + 1> FSlots;
  bool FTable = false;
  // Bit (c & 31) of each name's first byte c: a letter in either case sets the same bit.
  std::uint32_t FLeadLetters = 0;
  std::array<TChild, kMaxChildren> FChildren;
  std::size_t FChildCount = 0;  // kMaxChildren + 1: more than it holds
  TXmlAttributeScope* FOuter;
  static inline constinit thread_local TXmlAttributeScope* gInnermost = nullptr;

 public:
  // The innermost scope when it covers `element` with a table, found without a call: nearly every lookup
  // asks about the object element being read. nullptr otherwise (For then looks further out).
  [[gnu::always_inline]] static const TXmlAttributeScope* Innermost(const pugi::xml_node& element) {
    const TXmlAttributeScope* s = gInnermost;
    return s && s->FTable && s->FElement == xml_detail::Raw(element) ? s : nullptr;
  }
  // The innermost scope when it covers `element` and holds its children.
  [[gnu::always_inline]] static const TXmlAttributeScope* InnermostWithChildren(const pugi::xml_node& element) {
    const TXmlAttributeScope* s = gInnermost;
    return s && s->FElement == xml_detail::Raw(element) && s->HoldsChildren() ? s : nullptr;
  }
};

// The first attribute of that name; a null attribute when there is none.
[[gnu::always_inline]] inline pugi::xml_attribute XmlAttribute(const pugi::xml_node& element, const char* name) {
  const xml_detail::TNameHash hash = xml_detail::NameHashNoCase(name);
  if (const TXmlAttributeScope* scope = TXmlAttributeScope::Innermost(element)) return scope->Find(name, hash);
  return xml_detail::FindAttribute(element, name, hash);
}
inline bool XmlHasAttribute(const pugi::xml_node& element, const char* name) {
  return xml_detail::Raw(XmlAttribute(element, name)) != nullptr;
}
// The value's UTF-8 bytes as they stand in the document (valid while it is); nullptr when missing. For the
// keywords, colours and flags that are compared or read in place rather than kept.
[[gnu::always_inline]] inline const char* XmlAttrValue(const pugi::xml_node& element, const char* name) {
  const xml_detail::TNameHash hash = xml_detail::NameHashNoCase(name);
  if (const TXmlAttributeScope* scope = TXmlAttributeScope::Innermost(element)) return scope->FindValue(name, hash);
  return xml_detail::FindValue(element, name, hash);
}
// The value as it stands.
[[gnu::always_inline]] inline QString XmlAttrText(const pugi::xml_node& element, const char* name,
                                                  const QString& def = QString()) {
  return xml_detail::ValueText(XmlAttrValue(element, name), def);
}
// A number with "." or "," as the decimal mark; def when missing, empty or no number.
[[gnu::always_inline]] inline double XmlAttrFloat(const pugi::xml_node& element, const char* name, double def) {
  return xml_detail::ValueFloat(XmlAttrValue(element, name), def);
}
// XmlAttrFloat for a 32-bit float: a number beyond its range gives def as well.
[[gnu::always_inline]] inline Single XmlAttrSingle(const pugi::xml_node& element, const char* name, Single def) {
  return xml_detail::ValueSingle(XmlAttrValue(element, name), def);
}
// A decimal integer (or "$" hexadecimal); def when missing, no integer or beyond 32 bits.
[[gnu::always_inline]] inline Integer XmlAttrInt(const pugi::xml_node& element, const char* name, Integer def) {
  return xml_detail::ValueInt(XmlAttrValue(element, name), def);
}
// The same for 64 bits.
[[gnu::always_inline]] inline Int64 XmlAttrInt64(const pugi::xml_node& element, const char* name, Int64 def) {
  return xml_detail::ValueInt64(XmlAttrValue(element, name), def);
}
// The first character decides, in either case: 1, t, y are true; 0, f, n false; def otherwise.
[[gnu::always_inline]] inline bool XmlAttrBool(const pugi::xml_node& element, const char* name, bool def) {
  return xml_detail::ValueBool(XmlAttrValue(element, name), def);
}

// ---- elements

// The first element of that name below `element` (not the element itself), depth first in document order;
// a null node when there is none.
pugi::xml_node XmlFindElement(const pugi::xml_node& element, const char* name);
// Every element of that name below `element`, in document order.
std::vector<pugi::xml_node> XmlFindElements(const pugi::xml_node& element, const char* name);
// The same for elements of any of the names, in one walk.
std::vector<pugi::xml_node> XmlFindElements(const pugi::xml_node& element, std::initializer_list<const char*> names);

// While it lives, the two searches above answer for `element` and any of `names` from one walk made when
// it is built, instead of walking the element's whole tree for each question (a document is asked for
// several parts, some of which it does not have). The tree must not change meanwhile. Scopes nest (per
// thread); questions about other elements or names are answered by a walk.
class TXmlElementIndex {
 public:
  TXmlElementIndex(const pugi::xml_node& element, std::initializer_list<const char*> names);
  ~TXmlElementIndex();
  TXmlElementIndex(const TXmlElementIndex&) = delete;
  TXmlElementIndex& operator=(const TXmlElementIndex&) = delete;

  // The index that covers `element` and every one of `names`, innermost first; nullptr when none does.
  static const TXmlElementIndex* For(const pugi::xml_node& element, std::initializer_list<const char*> names);
  // The elements below the indexed one named as any of `names` (all of them indexed), in document order.
  std::vector<pugi::xml_node> Find(std::initializer_list<const char*> names) const;
  pugi::xml_node First(const char* name) const;

 private:
  int Slot(const char* name) const;  // -1 for a name not indexed
  pugi::xml_node FElement;
  std::vector<const char*> FNames;
  std::vector<char> FFirstBytes;  // of the names, lower-cased
  // Every element found, in document order, with the slot of its name.
  std::vector<std::pair<pugi::xml_node, int>> FFound;
  TXmlElementIndex* FOuter;
};
// The child elements in document order (text, CDATA and other nodes left out).
std::vector<pugi::xml_node> XmlChildElements(const pugi::xml_node& element);

// ---- character content

// The text of the element's text and CDATA children, joined in order (entities already replaced).
QString XmlText(const pugi::xml_node& element);
// The UTF-8 bytes of that text when the element has exactly one text or CDATA child (valid while the
// document is); nullptr otherwise.
const char* XmlSingleText(const pugi::xml_node& element);
// The element's text read as Base64; blanks and line breaks between the characters are allowed, other
// characters outside the alphabet are passed over.
QByteArray XmlBase64(const pugi::xml_node& element);

// ---- writing

// Appends a child element, or an attribute after those already there (attributes keep the order in which
// they were added). Text goes in as UTF-8; the document escapes markup characters when it is saved.
// Characters that XML 1.0 does not allow (control characters but tab, LF and CR; U+FFFE, U+FFFF) are
// left out of attribute values and text.
pugi::xml_node XmlAddElement(pugi::xml_node parent, const char* name);
void XmlAddAttr(pugi::xml_node element, const char* name, const QString& value);
void XmlAddAttr(pugi::xml_node element, const char* name, const QByteArray& utf8);
// The stored float form, "1.0000".
void XmlAddFloat(pugi::xml_node element, const char* name, Single value);
void XmlAddInt(pugi::xml_node element, const char* name, Int64 value);
// "true" or "false".
void XmlAddBool(pugi::xml_node element, const char* name, bool value);
// Replaces the element's character content.
void XmlSetText(pugi::xml_node element, const QString& text);
// Whether the text may stand as an element or attribute name (letters, digits, "_", "-", "." and
// non-ASCII characters; no digit, "-" or "." first; no ":" so no namespace prefix is made up).
bool XmlIsName(const QString& name);
// The document as indented UTF-8 text with the declaration; markup characters, and line breaks in
// attribute values, are escaped so that they read back as they were.
QByteArray XmlSave(const pugi::xml_document& doc);

// Replaces the five predefined entities and decimal or hexadecimal character references; any other "&" is
// kept as it stands, as is a reference to no valid character.
QString XmlUnescape(const QString& text);
