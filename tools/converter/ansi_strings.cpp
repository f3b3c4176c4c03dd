/*
 * Keeps lists of 8-bit strings in two layers. The base class builds assigning, searching,
 * name=value lines, line text and delimited text from a few virtual item calls; the concrete list
 * stores strings and objects in a vector and adds sorting and events. Bulk changes run inside an
 * update bracket, where the events stay silent, so a listener sees one pair of events for the
 * whole change. The options live in mutable fields that const getters fill on first use. On a
 * sorted list the binary search relies on the order CompareStrings gives, so a change of that
 * comparison has to sort again.
 */
#include "tools/converter/ansi_strings.h"

#include "tools/converter/legacy_reader.h"
#include "tools/converter/legacy_text.h"
#include "tools/converter/legacy_writer.h"

#include "platform/delimited_text.h"
#include "platform/resource_strings.h"
#include "platform/stream.h"

namespace {

// Pairs BeginUpdate with EndUpdate, also when a step raises.
class TUpdateBracket {
 public:
  // Brackets nest: with an update already open this one just counts, and the outermost reports the
  // change.
  explicit TUpdateBracket(TAnsiStrings& list) : FList(list) { FList.BeginUpdate(); }
  ~TUpdateBracket() { FList.EndUpdate(); }

 private:
  TAnsiStrings& FList;
};

// NUL is left out because DelimitedText tests for it separately, in strict mode too.
bool IsBlankOrControl(char c) { return uint8_t(c) >= 1 && uint8_t(c) <= 32; }

bool IsAscii(const QByteArray& s) {
  for (char c : s)
    if (uint8_t(c) >= 0x80) return false;
  return true;
}

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; }

int Sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

// The streamed form: a list property "Strings" of the items.
void ReadStrings(TKXPersistent& o, TKXReader& reader) {
  auto& list = static_cast<TAnsiStrings&>(o);
  TUpdateBracket update(list);
  // The old items go first; a sorted list then places each item read by its own order and
  // duplicate rule.
  list.Clear();
  reader.ReadListBegin();
  while (!reader.EndOfList()) list.Add(reader.ReadAnsiString());
  reader.ReadListEnd();
}

bool HasStrings(const TKXPersistent& o) { return static_cast<const TAnsiStrings&>(o).Count() > 0; }

void WriteStrings(const TKXPersistent& o, TKXWriter& writer) {
  writer.WriteListBegin();
  for (const QByteArray& s : static_cast<const TAnsiStrings&>(o)) writer.WriteAnsiString(s);
  writer.WriteListEnd();
}

constexpr TKXDefinedProp kStringsDefined[] = {{"Strings", ReadStrings, HasStrings, WriteStrings}};

}  // namespace

constinit const TKXClassInfo kAnsiStringsClass = {"TAnsiStrings", nullptr, {}, kStringsDefined, nullptr};

// ---- comparison

int CompareAnsiStrings(const QByteArray& a, const QByteArray& b, bool caseSensitive) {
  // Folding ASCII is just lowering A to Z, so this path gets the result without decoding either
  // string.
  if (IsAscii(a) && IsAscii(b)) {
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
      const char x = AsciiLower(a[i]), y = AsciiLower(b[i]);
      // Lowered letters are compared, so "_" (95) comes before "A", which counts as "a" (97).
      if (x != y) return uint8_t(x) < uint8_t(y) ? -1 : 1;
    }
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    // "Ab" and "ab" arrive here as equal; when case matters the bytes decide, 65 before 97.
    return caseSensitive ? Sign(a.compare(b)) : 0;
  }
  const QString ua = AnsiToUnicode(a), ub = AnsiToUnicode(b);
  const int folded = Sign(ua.toCaseFolded().compare(ub.toCaseFolded()));
  if (folded != 0 || !caseSensitive) return folded;
  const int exact = Sign(ua.compare(ub));
  // Different bytes may decode to the same characters; comparing the bytes last leaves 0 for
  // identical strings alone.
  return exact != 0 ? exact : Sign(a.compare(b));
}

QString AnsiCompareKey(const QByteArray& s) {
  // Both branches have to fold as CompareAnsiStrings does, else a lookup by key and a comparison
  // would disagree.
  if (IsAscii(s)) {
    QByteArray lower = s;
    for (char& c : lower) c = AsciiLower(c);
    return QString::fromLatin1(lower);
  }
  return AnsiToUnicode(s).toCaseFolded();
}

// ---- enumerator

bool TAnsiStringsEnumerator::MoveNext() {
  // The index starts at -1, so MoveNext has to come before the first Current. An empty list gives
  // -1 >= -1 and ends at once.
  if (FIndex >= FStrings.GetCount() - 1) return false;
  ++FIndex;
  return true;
}

QByteArray TAnsiStringsEnumerator::Current() const { return FStrings.Get(FIndex); }

// ---- TAnsiStrings

const TKXClassInfo& TAnsiStrings::ClassInfo() const { return kAnsiStringsClass; }

void TAnsiStrings::IndexError(Integer index) {
  throw EStringListError(ZB_RESSTR("AnsiStrings", "List index out of bounds (%1)").arg(index));
}
void TAnsiStrings::SortedError() {
  throw EStringListError(ZB_RESSTR("AnsiStrings", "Operation not allowed on sorted list"));
}
void TAnsiStrings::DuplicateError() {
  throw EStringListError(ZB_RESSTR("AnsiStrings", "String list does not allow duplicates"));
}

// The base stores no objects: this gives null and PutObject does nothing. A descendant that keeps
// objects overrides both.
void* TAnsiStrings::GetObject(Integer) const { return nullptr; }

void TAnsiStrings::Put(Integer index, const QByteArray& s) {
  // Fetched before the Delete, which removes the object along with its item.
  void* object = GetObject(index);
  Delete(index);
  InsertObject(index, s, object);
}

void TAnsiStrings::PutObject(Integer, void*) {}
void TAnsiStrings::SetCapacity(Integer) {}

Integer TAnsiStrings::Add(const QByteArray& s) {
  const Integer index = GetCount();
  Insert(index, s);
  return index;
}

// Calls Add, while TAnsiStringList's Add calls AddObject. A descendant that turns the call round
// like that has to override both, or they would call each other without end.
Integer TAnsiStrings::AddObject(const QByteArray& s, void* object) {
  const Integer index = Add(s);
  PutObject(index, object);
  return index;
}

void TAnsiStrings::AddStrings(const TAnsiStrings& strings) {
  TUpdateBracket update(*this);
  // AddObject applies the order and duplicate rule of a sorted target, so fewer items than the
  // source holds may arrive.
  for (Integer i = 0; i < strings.GetCount(); ++i) AddObject(strings.Get(i), strings.GetObject(i));
}

void TAnsiStrings::InsertObject(Integer index, const QByteArray& s, void* object) {
  Insert(index, s);
  PutObject(index, object);
}

void TAnsiStrings::Exchange(Integer index1, Integer index2) {
  TUpdateBracket update(*this);
  // The first item is kept aside because the Put below overwrites it before it reaches its new
  // place.
  const QByteArray s = Get(index1);
  void* object = GetObject(index1);
  Put(index1, Get(index2));
  PutObject(index1, GetObject(index2));
  Put(index2, s);
  PutObject(index2, object);
}

void TAnsiStrings::Move(Integer curIndex, Integer newIndex) {
  if (curIndex == newIndex) return;
  if (IsSorted()) SortedError();
  // Count itself is refused, since the list is one shorter when the item goes back in. The new
  // index is the final one: Move(0, 2) on a, b, c, d gives b, c, a, d.
  if (newIndex < 0 || newIndex >= GetCount()) IndexError(newIndex);
  TUpdateBracket update(*this);
  const QByteArray s = Get(curIndex);
  void* object = GetObject(curIndex);
  Delete(curIndex);
  InsertObject(newIndex, s, object);
}

void TAnsiStrings::Assign(const TAnsiStrings& source) {
  // Without this test Clear would empty the source before it is copied.
  if (&source == this) return;
  TUpdateBracket update(*this);
  Clear();
  // The marks are copied with the values, so an option not set in the source is not set here
  // either.
  FDefined = source.FDefined;
  FDelimiter = source.FDelimiter;
  FLineBreak = source.FLineBreak;
  FQuoteChar = source.FQuoteChar;
  FNameValueSeparator = source.FNameValueSeparator;
  FStrictDelimiter = source.FStrictDelimiter;
  AddStrings(source);
}

bool TAnsiStrings::Equals(const TAnsiStrings& other) const {
  if (GetCount() != other.GetCount()) return false;
  for (Integer i = 0; i < GetCount(); ++i)
    if (Get(i) != other.Get(i)) return false;
  return true;
}

Integer TAnsiStrings::IndexOf(const QByteArray& s) const {
  // CompareStrings is virtual, so a case-sensitive list searches with case through this same loop.
  for (Integer i = 0; i < GetCount(); ++i)
    if (CompareStrings(Get(i), s) == 0) return i;
  return -1;
}

Integer TAnsiStrings::IndexOfName(const QByteArray& name) const {
  for (Integer i = 0; i < GetCount(); ++i) {
    const QByteArray s = Get(i);
    const qsizetype p = SeparatorPos(s);
    // Position 0 counts as well: the line "=x" is found under the empty name.
    if (p >= 0 && CompareStrings(s.left(p), name) == 0) return i;
  }
  return -1;
}

Integer TAnsiStrings::IndexOfObject(const void* object) const {
  // Compares addresses, so null finds the first item without an object.
  for (Integer i = 0; i < GetCount(); ++i)
    if (GetObject(i) == object) return i;
  return -1;
}

int TAnsiStrings::CompareStrings(const QByteArray& a, const QByteArray& b) const {
  return CompareAnsiStrings(a, b, false);
}

qsizetype TAnsiStrings::NextChar(const QByteArray& s, qsizetype i) {
  // A lead byte at the very end counts as one character, which keeps the result from passing the
  // size.
  return IsAnsiLeadByte(uint8_t(s[i])) && i + 1 < s.size() ? i + 2 : i + 1;
}

qsizetype TAnsiStrings::SeparatorPos(const QByteArray& s) const {
  const char sep = NameValueSeparator();
  // Steps by whole characters so that a trail byte equal to the separator is not taken for one.
  for (qsizetype i = 0; i < s.size(); i = NextChar(s, i))
    if (s[i] == sep) return i;
  return -1;
}

// ---- name=value lines

QByteArray TAnsiStrings::Names(Integer index) const {
  const QByteArray s = Get(index);
  const qsizetype p = SeparatorPos(s);
  return p >= 0 ? s.left(p) : QByteArray();
}

QByteArray TAnsiStrings::Values(const QByteArray& name) const {
  const Integer i = IndexOfName(name);
  // The 1 skips the separator: "Key" finds "key=5", and the text from position 4 is "5".
  return i >= 0 ? Get(i).mid(name.size() + 1) : QByteArray();
}

void TAnsiStrings::SetValues(const QByteArray& name, const QByteArray& value) {
  Integer i = IndexOfName(name);
  if (value.isEmpty()) {
    if (i >= 0) Delete(i);
    return;
  }
  const QByteArray line = name + NameValueSeparator() + value;
  // A sorted list takes no Put: the line goes to its sorted place instead.
  if (IsSorted()) {
    TUpdateBracket update(*this);
    // Removed before the Add, so that the old line cannot count as a duplicate of the new one.
    if (i >= 0) Delete(i);
    Add(line);
    return;
  }
  // Appends an empty item first, which gives the Put below a valid index in both cases.
  if (i < 0) i = Add(QByteArray());
  Put(i, line);
}

QByteArray TAnsiStrings::ValueFromIndex(Integer index) const {
  // An index below 0 is answered here; one past the end goes on to Get, which raises in
  // TAnsiStringList.
  if (index < 0) return {};
  const QByteArray s = Get(index);
  const qsizetype p = SeparatorPos(s);
  return p >= 0 ? s.mid(p + 1) : QByteArray();
}

void TAnsiStrings::SetValueFromIndex(Integer index, const QByteArray& value) {
  if (value.isEmpty()) {
    if (index >= 0) Delete(index);
    return;
  }
  // The name is read before the item is replaced. An item without a separator has none, so "abc"
  // given the value "5" becomes "=5".
  const QByteArray name = index >= 0 ? Names(index) : QByteArray();
  const QByteArray line = name + NameValueSeparator() + value;
  if (IsSorted()) {
    TUpdateBracket update(*this);
    if (index >= 0) Delete(index);
    Add(line);
    return;
  }
  if (index < 0) index = Add(QByteArray());
  Put(index, line);
}

// ---- text

QByteArray TAnsiStrings::GetTextStr() const {
  const QByteArray lb = LineBreak();
  QByteArray out;
  // The last item gets a line break too, so one empty item ("\r\n") differs from an empty list (no
  // text).
  for (Integer i = 0; i < GetCount(); ++i) out += Get(i) + lb;
  return out;
}

void TAnsiStrings::SetTextStr(const QByteArray& text) {
  TUpdateBracket update(*this);
  Clear();
  const QByteArray lb = LineBreak();
  const qsizetype n = text.size();
  qsizetype start = 0;
  if (lb == "\r\n") {
    qsizetype i = 0;
    while (i < n) {
      if (text[i] == '\r' || text[i] == '\n') {
        Add(text.mid(start, i - start));
        // CR LF is taken as one break: "a\r\n\nb" gives "a", an empty item and "b".
        if (text[i] == '\r' && i + 1 < n && text[i + 1] == '\n') ++i;
        start = ++i;
      } else {
        ++i;
      }
    }
  } else if (!lb.isEmpty()) {
    for (qsizetype p = text.indexOf(lb, start); p >= 0; p = text.indexOf(lb, start)) {
      Add(text.mid(start, p - start));
      start = p + lb.size();
    }
  } else if (n > 0) {
    Add(text);
    // Returns here because start is still 0, and the line after the branches would add the text a
    // second time.
    return;
  }
  // Adds the rest after the last break. Text that ends with a break leaves nothing over, so no
  // empty item follows.
  if (start < n) Add(text.mid(start));
}

QByteArray TAnsiStrings::DelimitedText() const {
  const char delimiter = Delimiter(), quote = QuoteChar();
  const bool strict = StrictDelimiter();
  const Integer count = GetCount();
  // One empty item would otherwise give the same empty text as an empty list; the pair of quotes
  // tells them apart.
  if (count == 1 && Get(0).isEmpty()) return QByteArray(2, quote);
  QByteArray out;
  for (Integer i = 0; i < count; ++i) {
    QByteArray s = Get(i);
    bool quoted = false;
    // Looks at the first byte of each character, so a trail byte equal to the delimiter does not
    // call for quotes.
    for (qsizetype k = 0; k < s.size() && !quoted; k = NextChar(s, k)) {
      const char c = s[k];
      // With the default options "a b" is quoted for its blank; with the strict delimiter it stays
      // as it is.
      quoted = c == quote || c == delimiter || c == '\0' || (!strict && IsBlankOrControl(c));
    }
    if (quoted) {
      QByteArray q(1, quote);
      for (qsizetype k = 0; k < s.size(); ++k) {
        q += s[k];
        if (s[k] == quote) q += quote;
      }
      s = q + quote;
    }
    out += s;
    if (i + 1 < count) out += delimiter;
  }
  return out;
}

void TAnsiStrings::SetDelimitedText(const QByteArray& value) {
  TUpdateBracket update(*this);
  Clear();
  const char delimiter = Delimiter(), quote = QuoteChar();
  const bool strict = StrictDelimiter();
  // The text ends at its first NUL, as a character buffer would.
  const qsizetype nul = value.indexOf('\0');
  const QByteArray text = nul >= 0 ? value.left(nul) : value;
  // NextChar tells the split how far each character reaches, and Add lets a sorted list place the
  // items.
  delimited_text::Split(
      text, text.size(), delimiter, quote, strict, [](const QByteArray& s, qsizetype p) { return NextChar(s, p); },
      [this](const QByteArray& item) { Add(item); });
}

// Sets the comma and the double quote for one call and puts the options back afterwards.
class TAnsiStrings::TCommaOptions {
 public:
  // Copies the fields themselves: the getters would mark unset options as set before the marks are
  // saved.
  explicit TCommaOptions(const TAnsiStrings& list)
      : FList(list), FDefined(list.FDefined), FDelimiter(list.FDelimiter), FQuoteChar(list.FQuoteChar) {
    list.FDelimiter = ',';
    list.FQuoteChar = '"';
    list.FDefined |= sdDelimiter | sdQuoteChar;
  }
  ~TCommaOptions() {
    FList.FDelimiter = FDelimiter;
    FList.FQuoteChar = FQuoteChar;
    // The marks go back whole, so a StrictDelimiter first read during the call counts as unset
    // again.
    FList.FDefined = FDefined;
  }

 private:
  const TAnsiStrings& FList;
  uint8_t FDefined;
  char FDelimiter, FQuoteChar;
};

QByteArray TAnsiStrings::CommaText() const {
  // StrictDelimiter is not replaced and still decides whether blanks call for quotes.
  TCommaOptions comma(*this);
  return DelimitedText();
}

void TAnsiStrings::SetCommaText(const QByteArray& text) {
  TCommaOptions comma(*this);
  SetDelimitedText(text);
}

void TAnsiStrings::LoadFromStream(TStream& stream) {
  TUpdateBracket update(*this);
  // The stream is read before SetTextStr clears the list, so a read that raises leaves the items
  // in place.
  SetTextStr(stream.ReadRemaining());
}

void TAnsiStrings::SaveToStream(TStream& stream) const { stream.WriteBytes(GetTextStr()); }

void TAnsiStrings::LoadFromFile(const QString& fileName) {
  TFileStream stream(fileName, TFileMode::fmOpenRead);
  LoadFromStream(stream);
}

void TAnsiStrings::SaveToFile(const QString& fileName) const {
  // The whole text is built in memory before the file is touched.
  TMemoryStream stream(GetTextStr());
  stream.SaveToFile(fileName);
}

// ---- options

char TAnsiStrings::Delimiter() const {
  if (!(FDefined & sdDelimiter)) {
    FDelimiter = ',';
    FDefined |= sdDelimiter;
  }
  return FDelimiter;
}
void TAnsiStrings::SetDelimiter(char c) {
  // An equal value is not reason enough to return: an unset option that happens to hold it still
  // has to be marked. The other setters work the same way.
  if (FDelimiter == c && (FDefined & sdDelimiter)) return;
  FDelimiter = c;
  FDefined |= sdDelimiter;
}

char TAnsiStrings::QuoteChar() const {
  if (!(FDefined & sdQuoteChar)) {
    FQuoteChar = '"';
    FDefined |= sdQuoteChar;
  }
  return FQuoteChar;
}
void TAnsiStrings::SetQuoteChar(char c) {
  if (FQuoteChar == c && (FDefined & sdQuoteChar)) return;
  FQuoteChar = c;
  FDefined |= sdQuoteChar;
}

char TAnsiStrings::NameValueSeparator() const {
  if (!(FDefined & sdNameValueSeparator)) {
    FNameValueSeparator = '=';
    FDefined |= sdNameValueSeparator;
  }
  return FNameValueSeparator;
}
void TAnsiStrings::SetNameValueSeparator(char c) {
  if (FNameValueSeparator == c && (FDefined & sdNameValueSeparator)) return;
  FNameValueSeparator = c;
  FDefined |= sdNameValueSeparator;
}

QByteArray TAnsiStrings::LineBreak() const {
  if (!(FDefined & sdLineBreak)) {
    // This field starts out empty, unlike the other options, whose fields hold their defaults from
    // the start. Reading it directly would miss the CR LF.
    FLineBreak = "\r\n";
    FDefined |= sdLineBreak;
  }
  return FLineBreak;
}
void TAnsiStrings::SetLineBreak(const QByteArray& lineBreak) {
  // The mark lets an empty line break be chosen: without it LineBreak would put CR LF in its
  // place.
  if (FLineBreak == lineBreak && (FDefined & sdLineBreak)) return;
  FLineBreak = lineBreak;
  FDefined |= sdLineBreak;
}

bool TAnsiStrings::StrictDelimiter() const {
  if (!(FDefined & sdStrictDelimiter)) {
    FStrictDelimiter = false;
    FDefined |= sdStrictDelimiter;
  }
  return FStrictDelimiter;
}
void TAnsiStrings::SetStrictDelimiter(bool value) {
  if (FStrictDelimiter == value && (FDefined & sdStrictDelimiter)) return;
  FStrictDelimiter = value;
  FDefined |= sdStrictDelimiter;
}

// ---- updates

void TAnsiStrings::BeginUpdate() {
  // Called while the count is still 0, because Changing fires at no other count. EndUpdate lowers
  // the count first for the same reason.
  if (FUpdateCount == 0) SetUpdateState(true);
  ++FUpdateCount;
}

void TAnsiStrings::EndUpdate() {
  // An EndUpdate without its BeginUpdate is ignored, so the count never falls below 0.
  if (FUpdateCount == 0) return;
  if (--FUpdateCount == 0) SetUpdateState(false);
}

// ---- TAnsiStringList

void TAnsiStringList::CheckIndex(Integer index) const {
  // Has to run before the items are indexed: the cast to size_t would turn -1 into a huge
  // position.
  if (index < 0 || index >= GetCount()) IndexError(index);
}

QByteArray TAnsiStringList::Get(Integer index) const {
  CheckIndex(index);
  return FList[size_t(index)].FString;
}

void* TAnsiStringList::GetObject(Integer index) const {
  CheckIndex(index);
  return FList[size_t(index)].FObject;
}

void TAnsiStringList::Put(Integer index, const QByteArray& s) {
  // A new string at a fixed place could break the order that Find depends on.
  if (FSorted) SortedError();
  CheckIndex(index);
  Changing();
  FList[size_t(index)].FString = s;
  Changed();
}

void TAnsiStringList::PutObject(Integer index, void* object) {
  // Allowed on a sorted list, since objects play no part in the order.
  CheckIndex(index);
  Changing();
  FList[size_t(index)].FObject = object;
  Changed();
}

void TAnsiStringList::SetCapacity(Integer capacity) {
  if (capacity < GetCount())
    throw EStringListError(ZB_RESSTR("AnsiStrings", "List capacity out of bounds (%1)").arg(capacity));
  FCapacity = capacity;
  // A vector's reserve never shrinks, so a lower capacity changes the reported number but frees no
  // memory.
  FList.reserve(size_t(capacity));
}

void TAnsiStringList::Grow() {
  // From 0 the capacity goes 4, 8, 12, 28, 44, 60, 76 and then up by a quarter, to 95. The step is
  // at least 4, so the waiting insert fits.
  const Integer delta = FCapacity > 64 ? FCapacity / 4 : (FCapacity > 8 ? 16 : 4);
  SetCapacity(FCapacity + delta);
}

Integer TAnsiStringList::Add(const QByteArray& s) { return AddObject(s, nullptr); }

Integer TAnsiStringList::AddObject(const QByteArray& s, void* object) {
  Integer index;
  if (!FSorted) {
    index = GetCount();
  } else if (Find(s, index)) {
    // Find has set index to an equal item; with dupAccept it is the first one, so the new item
    // goes in front of its equals.
    switch (FDuplicates) {
      case TDuplicates::dupIgnore:
        // The new object is dropped, and the item already there keeps its own.
        return index;
      case TDuplicates::dupError:
        DuplicateError();
      case TDuplicates::dupAccept:
        break;
    }
  }
  InsertItem(index, s, object);
  return index;
}

// Checks neither index nor order. AddObject and InsertObject do that before they call it, and a
// new caller has to do the same.
void TAnsiStringList::InsertItem(Integer index, const QByteArray& s, void* object) {
  Changing();
  if (GetCount() == FCapacity) Grow();
  FList.insert(FList.begin() + index, TAnsiStringItem{s, object});
  Changed();
}

void TAnsiStringList::Clear() {
  // An empty list may still hold reserved room; that is released below without events, as no item
  // changes.
  if (FList.empty() && FCapacity == 0) return;
  const bool notify = !FList.empty();
  if (notify) Changing();
  FList.clear();
  FList.shrink_to_fit();
  FCapacity = 0;
  if (notify) Changed();
}

void TAnsiStringList::Delete(Integer index) {
  CheckIndex(index);
  Changing();
  FList.erase(FList.begin() + index);
  Changed();
}

void TAnsiStringList::Exchange(Integer index1, Integer index2) {
  CheckIndex(index1);
  CheckIndex(index2);
  Changing();
  std::swap(FList[size_t(index1)], FList[size_t(index2)]);
  Changed();
}

void TAnsiStringList::Insert(Integer index, const QByteArray& s) { InsertObject(index, s, nullptr); }

void TAnsiStringList::InsertObject(Integer index, const QByteArray& s, void* object) {
  if (FSorted) SortedError();
  // Index Count is allowed and appends.
  if (index < 0 || index > GetCount()) IndexError(index);
  InsertItem(index, s, object);
}

Integer TAnsiStringList::IndexOf(const QByteArray& s) const {
  if (!FSorted) return TAnsiStrings::IndexOf(s);
  Integer index;
  return Find(s, index) ? index : -1;
}

int TAnsiStringList::CompareStrings(const QByteArray& a, const QByteArray& b) const {
  return CompareAnsiStrings(a, b, FCaseSensitive);
}

bool TAnsiStringList::Find(const QByteArray& s, Integer& index) const {
  bool found = false;
  Integer l = 0, h = GetCount() - 1;
  while (l <= h) {
    // Written this way because l + h could overflow.
    const Integer i = l + (h - l) / 2;
    const int c = CompareStrings(FList[size_t(i)].FString, s);
    if (c < 0) {
      l = i + 1;
    } else {
      h = i - 1;
      if (c == 0) {
        found = true;
        // Setting l to i ends the loop at this match. With dupAccept the search goes on to the
        // left: in "b", "b", "c" it meets item 1, then item 0, and gives 0.
        if (FDuplicates != TDuplicates::dupAccept) l = i;
      }
    }
  }
  // Without a match this is the place of the first greater item, or Count when there is none; an
  // empty list gives 0.
  index = l;
  return found;
}

void TAnsiStringList::Sort() {
  // Sorts with CompareStrings, the comparison Find uses, so the two agree on the order.
  CustomSort([](TAnsiStringList& list, Integer a, Integer b) {
    return list.CompareStrings(list.FList[size_t(a)].FString, list.FList[size_t(b)].FString);
  });
}

void TAnsiStringList::CustomSort(const TAnsiStringListSortCompare& compare) {
  if (FSorted || GetCount() < 2) return;
  // One pair of events covers the whole sort; the swaps in QuickSort report nothing.
  Changing();
  QuickSort(0, GetCount() - 1, compare);
  Changed();
}

// Sorts the items from l to r in place, without keeping the order of equal ones. The comparison
// has to give 0 for an item against itself, as that is what stops both scans at the pivot.
void TAnsiStringList::QuickSort(Integer l, Integer r, const TAnsiStringListSortCompare& compare) {
  Integer i;
  do {
    i = l;
    Integer j = r, p = l + (r - l) / 2;
    do {
      while (compare(*this, i, p) < 0) ++i;
      while (compare(*this, j, p) > 0) --j;
      if (i <= j) {
        if (i != j) std::swap(FList[size_t(i)], FList[size_t(j)]);
        // The pivot travels with its item.
        if (p == i)
          p = j;
        else if (p == j)
          p = i;
        ++i;
        --j;
      }
    } while (i <= j);
    // Recurses into the left part alone; the outer loop goes on with the right part by moving l.
    if (l < j) QuickSort(l, j, compare);
    l = i;
  } while (i < r);
}

void TAnsiStringList::SetSorted(bool value) {
  if (FSorted == value) return;
  // Sorts before the flag is set, because CustomSort returns at once on a sorted list. Clearing
  // the flag leaves the items in place.
  if (value) Sort();
  FSorted = value;
}

void TAnsiStringList::SetCaseSensitive(bool value) {
  if (FCaseSensitive == value) return;
  // Changed before sorting because CompareStrings reads it. Turning it on can reorder items that
  // were equal until now: "b", "B" becomes "B", "b".
  FCaseSensitive = value;
  if (FSorted) {
    // Sort does nothing on a list marked sorted.
    FSorted = false;
    SetSorted(true);
  }
}

void TAnsiStringList::SetUpdateState(bool updating) {
  if (updating)
    Changing();
  else
    Changed();
}

void TAnsiStringList::Changing() {
  // The test for a handler is needed, since calling an empty std::function throws.
  if (UpdateCount() == 0 && OnChanging) OnChanging(this);
}

void TAnsiStringList::Changed() {
  // Silent inside a bracket; SetUpdateState brings the call back here once the count is 0 again.
  if (UpdateCount() == 0 && OnChange) OnChange(this);
}
