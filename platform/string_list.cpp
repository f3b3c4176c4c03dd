/*
 * Keeps strings with attached pointers in one vector and serves them as a plain or sorted list, as
 * name=value lines and as line-broken or delimited text. A change to the items starts with
 * StartChange, which takes a new revision, and ends with Changed; an open update bracket holds the
 * events back until the outermost one closes. While the list is sorted, Find's binary search
 * chooses where an item goes, and placing one by hand is refused. Name lookups go through a hash
 * index that is built when first needed, extended by appends and marked stale by changes that move
 * or rewrite lines. The text readers clear the list and feed it through Add, so sorting and
 * duplicate rules apply to them too.
 */
#include "platform/string_list.h"

#include "platform/delimited_text.h"
#include "platform/messages.h"
#include "platform/stream.h"

#include <QStringDecoder>

#include <algorithm>
#include <atomic>
#include <numeric>

namespace {

// NUL is left out: JoinDelimited tests for it separately, in strict mode as well.
bool IsBlankOrControl(QChar c) { return c.unicode() >= 1 && c.unicode() <= 32; }

// Pairs BeginUpdate with EndUpdate, also when a step raises.
class TUpdateBracket {
 public:
  explicit TUpdateBracket(TStringList& list) : FList(list) { FList.BeginUpdate(); }
  ~TUpdateBracket() { FList.EndUpdate(); }

 private:
  TStringList& FList;
};

}  // namespace

// ---- items

void TStringList::CheckIndex(Integer index) const {
  if (index < 0 || index >= Count()) throw EStringListError(SListIndexError(index));
}

void TStringList::CheckUnsorted() const {
  if (FSorted) throw EStringListError(SSortedListError());
}

QString TStringList::Strings(Integer index) const {
  CheckIndex(index);
  return FList[size_t(index)].FString;
}

// The reference points into the vector, so a later change to the list can leave it dangling;
// Strings returns a copy instead.
const QString& TStringList::operator[](Integer index) const {
  CheckIndex(index);
  return FList[size_t(index)].FString;
}

void TStringList::SetStrings(Integer index, const QString& s) {
  CheckUnsorted();
  CheckIndex(index);
  StartChange();
  // The new text may carry another name, or none.
  FNameIndexValid = false;
  FList[size_t(index)].FString = s;
  Changed();
}

void* TStringList::Objects(Integer index) const {
  CheckIndex(index);
  return FList[size_t(index)].FObject;
}

// Allowed on a sorted list and without touching the name index, since order and names depend on
// the text alone.
void TStringList::SetObjects(Integer index, void* object) {
  CheckIndex(index);
  StartChange();
  FList[size_t(index)].FObject = object;
  Changed();
}

Integer TStringList::Add(const QString& s) { return AddObject(s, nullptr); }

Integer TStringList::AddObject(const QString& s, void* object) {
  // An unsorted list appends here; on a sorted one Find overwrites index, on a miss too, with the
  // place where s belongs. Adding "b" to "a", "c" gives 1.
  Integer index = Count();
  if (FSorted) {
    if (Find(s, index)) {
      // The item already there keeps its own object; the one passed in is dropped.
      if (FDuplicates == TDuplicates::dupIgnore) return index;
      if (FDuplicates == TDuplicates::dupError) throw EStringListError(SDuplicateString());
    }
  }
  InsertItem(index, s, object);
  return index;
}

void TStringList::AddStrings(const TStringList& other) {
  TUpdateBracket bracket(*this);
  // Copy first: other may be this list.
  std::vector<TStringItem> items = other.FList;
  for (const TStringItem& item : items) AddObject(item.FString, item.FObject);
}

void TStringList::AddStrings(const QStringList& strings) {
  TUpdateBracket bracket(*this);
  for (const QString& s : strings) Add(s);
}

void TStringList::Insert(Integer index, const QString& s) { InsertObject(index, s, nullptr); }

void TStringList::InsertObject(Integer index, const QString& s, void* object) {
  CheckUnsorted();
  if (index < 0 || index > Count()) throw EStringListError(SListIndexError(index));
  InsertItem(index, s, object);
}

// Callers have already settled that index is in range and, on a sorted list, the right place for
// s.
void TStringList::InsertItem(Integer index, const QString& s, void* object, const QString* nameKey) {
  StartChange();
  // Appending keeps the name index; an insertion before the end moves the lines after it.
  if (index != Count()) FNameIndexValid = false;
  // The temporary takes its own copy of s before the vector shifts or reallocates, so s may refer
  // to an item of this list.
  FList.insert(FList.begin() + index, TStringItem{s, object});
  if (FNameIndexValid) IndexName(index, nameKey);
  Changed();
}

void TStringList::Delete(Integer index) {
  CheckIndex(index);
  StartChange();
  // The lines after the deleted one move down by one, so the stored line numbers no longer hold.
  FNameIndexValid = false;
  FList.erase(FList.begin() + index);
  Changed();
}

void TStringList::Clear() {
  // An empty list gets no new revision and raises no events.
  if (FList.empty()) return;
  StartChange();
  FNameIndexValid = false;
  FList.clear();
  FList.shrink_to_fit();
  Changed();
}

void TStringList::Exchange(Integer index1, Integer index2) {
  CheckUnsorted();
  CheckIndex(index1);
  CheckIndex(index2);
  StartChange();
  FNameIndexValid = false;
  std::swap(FList[size_t(index1)], FList[size_t(index2)]);
  Changed();
}

void TStringList::Move(Integer curIndex, Integer newIndex) {
  if (curIndex == newIndex) return;
  // Checked before anything changes, so a refused move loses no item.
  CheckUnsorted();
  CheckIndex(curIndex);
  CheckIndex(newIndex);
  StartChange();
  FNameIndexValid = false;
  // newIndex is the place after the removal: moving 0 to 2 in a, b, c, d first leaves b, c, d and
  // then gives b, c, a, d.
  TStringItem item = FList[size_t(curIndex)];
  FList.erase(FList.begin() + curIndex);
  FList.insert(FList.begin() + newIndex, item);
  Changed();
}

void TStringList::Assign(const TStringList& source) {
  if (&source == this) return;
  TUpdateBracket bracket(*this);
  // The revision is not copied from the source; this list takes a fresh one, as for any other
  // change.
  StartChange();
  FNameIndexValid = false;
  FList = source.FList;
  FSorted = source.FSorted;
  FDuplicates = source.FDuplicates;
  FCaseSensitive = source.FCaseSensitive;
  FDelimiter = source.FDelimiter;
  FQuoteChar = source.FQuoteChar;
  FNameValueSeparator = source.FNameValueSeparator;
  FLineBreak = source.FLineBreak;
  FStrictDelimiter = source.FStrictDelimiter;
  Changed();
}

bool TStringList::Equals(const TStringList& other) const {
  if (Count() != other.Count()) return false;
  for (size_t i = 0; i < FList.size(); ++i)
    if (FList[i].FString != other.FList[i].FString) return false;
  return true;
}

QStringList TStringList::ToStringList() const {
  QStringList out;
  out.reserve(Count());
  for (const TStringItem& item : FList) out.append(item.FString);
  return out;
}

// ---- searching and sorting

int TStringList::CompareStrings(const QString& a, const QString& b) const {
  // Case only breaks ties, so strings that differ in case alone stay next to each other in both
  // modes; without FCaseSensitive they compare as equal.
  int c = QString::compare(a, b, Qt::CaseInsensitive);
  if (c != 0 || !FCaseSensitive) return c;
  return QString::compare(a, b, Qt::CaseSensitive);
}

bool TStringList::Find(const QString& s, Integer& index) const {
  if (!FSorted) {
    for (Integer i = 0; i < Count(); ++i) {
      if (CompareStrings(FList[size_t(i)].FString, s) == 0) {
        index = i;
        return true;
      }
    }
    index = Count();
    return false;
  }
  // Lower bound: the first item not below s.
  Integer lo = 0, hi = Count();
  // Items before lo are below s, and items from hi on are not. Looking for "d" in a, c, e: mid 1
  // is below, so lo is 2; mid 2 is not, so hi is 2, and "d" belongs at 2.
  while (lo < hi) {
    Integer mid = lo + (hi - lo) / 2;
    if (CompareStrings(FList[size_t(mid)].FString, s) < 0) lo = mid + 1;
    else hi = mid;
  }
  index = lo;
  // lo equals Count when every item is below s, so the range is tested before the item is read.
  return lo < Count() && CompareStrings(FList[size_t(lo)].FString, s) == 0;
}

Integer TStringList::IndexOf(const QString& s) const {
  Integer index;
  return Find(s, index) ? index : -1;
}

Integer TStringList::IndexOfObject(const void* object) const {
  for (Integer i = 0; i < Count(); ++i)
    if (FList[size_t(i)].FObject == object) return i;
  return -1;
}

// Sorts line numbers rather than items, so less can read FList unchanged throughout; for c, a, b
// the order becomes 1, 2, 0 and is then applied in one go. Equal items keep their relative order.
// The callers do the StartChange and Changed around it.
void TStringList::SortItems(const std::function<bool(Integer, Integer)>& less) {
  std::vector<Integer> order(FList.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), less);
  std::vector<TStringItem> sorted;
  sorted.reserve(FList.size());
  for (Integer i : order) sorted.push_back(FList[size_t(i)]);
  FList = std::move(sorted);
  FNameIndexValid = false;
}

void TStringList::Sort() {
  if (FSorted || Count() < 2) return;
  StartChange();
  SortItems([this](Integer a, Integer b) {
    return CompareStrings(FList[size_t(a)].FString, FList[size_t(b)].FString) < 0;
  });
  Changed();
}

void TStringList::CustomSort(const TStringListSortCompare& compare) {
  // compare must order the items consistently, as std::stable_sort requires; an empty function
  // leaves the list alone.
  if (FSorted || Count() < 2 || !compare) return;
  StartChange();
  // The comparison sees the list as it was; the new order is applied afterwards.
  SortItems([this, &compare](Integer a, Integer b) { return compare(*this, a, b) < 0; });
  Changed();
}

void TStringList::SetSorted(bool value) {
  if (FSorted == value) return;
  // Must come before the flag is set, because Sort returns at once on a sorted list. Switching the
  // flag off leaves the items where they are.
  if (value) Sort();
  FSorted = value;
}

void TStringList::SetCaseSensitive(bool value) {
  if (FCaseSensitive == value) return;
  FCaseSensitive = value;
  // The index keys are case-folded or not depending on this option, so the old ones cannot be
  // looked up any more.
  FNameIndexValid = false;
  if (FSorted) {
    // Lifted for the moment so that Sort does not return early.
    FSorted = false;
    Sort();
    FSorted = true;
  }
}

// ---- name=value lines

QString TStringList::Names(Integer index) const {
  const QString& s = (*this)[index];
  // The first separator counts: "a=b=c" has the name "a" and the value "b=c".
  qsizetype p = s.indexOf(FNameValueSeparator);
  return p >= 0 ? s.left(p) : QString();
}

// The key under which a name is indexed: names that compare equal share it (the comparison folds the
// case of each code point).
QString TStringList::NameKey(QStringView name) const {
  if (FCaseSensitive) return name.toString();
  // Names are mostly ASCII, whose folding is A-Z to a-z alone: no detour through UCS-4.
  bool ascii = true;
  for (const QChar c : name)
    if (c.unicode() >= 0x80) {
      ascii = false;
      break;
    }
  if (ascii) {
    // Every position is written by the loop below, as ASCII folding never changes the length.
    QString key(name.size(), Qt::Uninitialized);
    QChar* out = key.data();
    for (const QChar c : name) {
      const char16_t u = c.unicode();
      *out++ = QChar(u >= 'A' && u <= 'Z' ? char16_t(u + ('a' - 'A')) : u);
    }
    return key;
  }
  QString key;
  key.reserve(name.size());
  // Whole code points are folded, since half of a surrogate pair has no case of its own; results
  // above the 16-bit range are split into a pair again.
  for (const char32_t c : name.toUcs4()) {
    const char32_t f = QChar::toCaseFolded(c);
    if (QChar::requiresSurrogates(f)) {
      key.append(QChar(QChar::highSurrogate(f)));
      key.append(QChar(QChar::lowSurrogate(f)));
    } else {
      key.append(QChar(char16_t(f)));
    }
  }
  return key;
}

// Must be called in rising line order, so that First is the lowest line of its key and More
// ascends; EnsureNameIndex counts upwards and InsertItem calls it only for an append. Ignoring
// case, the lines "a=1", "b=2", "A=3" give the key "a" First 0 and More {2}.
void TStringList::IndexName(Integer index, const QString* nameKey) const {
  const QString& s = FList[size_t(index)].FString;
  const qsizetype p = s.indexOf(FNameValueSeparator);
  if (p < 0) return;
  TNameRows& rows = FNameIndex[nameKey ? *nameKey : NameKey(QStringView(s).left(p))];
  // operator[] creates a missing entry with First at -1, which marks it as still empty.
  if (rows.First < 0) rows.First = index;
  else rows.More.push_back(index);
}

void TStringList::EnsureNameIndex() const {
  // SetNameValueSeparator does not clear the valid flag, so a changed separator is noticed here.
  if (FNameIndexValid && FIndexedSeparator == FNameValueSeparator) return;
  FNameIndex.clear();
  FIndexedSeparator = FNameValueSeparator;
  for (Integer i = 0; i < Count(); ++i) IndexName(i);
  FNameIndexValid = true;
}

// key must be NameKey(name). It narrows the search to one bucket, and CompareStrings then confirms
// each candidate, so the list's own comparison has the last word. The bucket is in line order,
// which makes the first match the lowest line.
Integer TStringList::IndexOfNameKey(const QString& key, const QString& name) const {
  EnsureNameIndex();
  const auto bucket = FNameIndex.constFind(key);
  if (bucket == FNameIndex.constEnd()) return -1;
  const auto matches = [&](Integer i) {
    const QString& s = FList[size_t(i)].FString;
    // Indexed lines hold a separator, so indexOf finds one here.
    return CompareStrings(s.left(s.indexOf(FNameValueSeparator)), name) == 0;
  };
  if (bucket->First >= 0 && matches(bucket->First)) return bucket->First;
  for (const Integer i : bucket->More)
    if (matches(i)) return i;
  return -1;
}

Integer TStringList::IndexOfName(const QString& name) const { return IndexOfNameKey(NameKey(name), name); }

QString TStringList::Values(const QString& name) const {
  Integer i = IndexOfName(name);
  // A missing name and a line with nothing after the separator both read as empty.
  return i >= 0 ? ValueFromIndex(i) : QString();
}

QString TStringList::ValueFromIndex(Integer index) const {
  // Accepts the -1 of a failed search; an index past the end still raises through operator[].
  if (index < 0) return QString();
  const QString& s = (*this)[index];
  qsizetype p = s.indexOf(FNameValueSeparator);
  return p >= 0 ? s.mid(p + 1) : QString();
}

// The key is made once and serves both the lookup and a possible append. The name is written as
// given here: ignoring case, setting "Size" to "10" turns "size=5" into "Size=10".
void TStringList::SetValues(const QString& name, const QString& value) {
  const QString key = NameKey(name);
  Integer i = IndexOfNameKey(key, name);
  QString line = name + FNameValueSeparator + value;
  if (value.isEmpty()) {
    if (i >= 0) Delete(i);
  } else if (i < 0) {
    // A new line of an unsorted list goes at the end under the key just made (unless the name holds the
    // separator itself, which makes the line's name shorter).
    if (!FSorted && !name.contains(FNameValueSeparator)) InsertItem(Count(), line, nullptr, &key);
    else Add(line);
  } else if (FSorted) {
    // The delete and the insertion then raise one pair of events instead of two.
    TUpdateBracket bracket(*this);
    // Delete drops the item together with its object, so the object is saved to go with the new
    // line.
    void* object = FList[size_t(i)].FObject;
    Delete(i);
    AddObject(line, object);
  } else {
    SetStrings(i, line);
  }
}

void TStringList::SetValueFromIndex(Integer index, const QString& value) {
  if (index < 0) {
    if (!value.isEmpty()) Add(FNameValueSeparator + value);
    return;
  }
  CheckIndex(index);
  if (value.isEmpty()) {
    Delete(index);
    return;
  }
  // Built before the delete below, as the name comes from the line itself.
  QString line = Names(index) + FNameValueSeparator + value;
  if (FSorted) {
    TUpdateBracket bracket(*this);
    void* object = FList[size_t(index)].FObject;
    Delete(index);
    AddObject(line, object);
  } else {
    SetStrings(index, line);
  }
}

// ---- text forms

QString TStringList::Text() const {
  QString out;
  qsizetype total = 0;
  // Adding up the sizes first lets the text be built in one allocation: "a" and "bc" with CR LF
  // take 3 + 4 = 7.
  for (const TStringItem& item : FList) total += item.FString.size() + FLineBreak.size();
  out.reserve(total);
  for (const TStringItem& item : FList) {
    out += item.FString;
    out += FLineBreak;
  }
  return out;
}

void TStringList::SetText(const QString& text) {
  TUpdateBracket bracket(*this);
  Clear();
  const qsizetype n = text.size();
  qsizetype p = 0;
  if (FLineBreak == QLatin1String("\r\n")) {
    while (p < n) {
      // "a", CR LF, LF, "b" gives "a", an empty item and "b": the second break is met at once,
      // with start equal to p.
      qsizetype start = p;
      while (p < n && text[p] != QLatin1Char('\r') && text[p] != QLatin1Char('\n')) ++p;
      Add(text.mid(start, p - start));
      // CR is tried before LF so that the pair counts as one break; LF followed by CR counts as
      // two.
      if (p < n && text[p] == QLatin1Char('\r')) ++p;
      if (p < n && text[p] == QLatin1Char('\n')) ++p;
    }
  } else if (FLineBreak.isEmpty()) {
    // An empty break would be found at every position without moving p on, so the whole text
    // becomes one item.
    if (n > 0) Add(text);
  } else {
    while (p < n) {
      qsizetype q = text.indexOf(FLineBreak, p);
      if (q < 0) q = n;
      Add(text.mid(p, q - p));
      // A break at the very end puts p at n, which ends the loop without an empty last item.
      p = q < n ? q + FLineBreak.size() : n;
    }
  }
}

QString TStringList::DelimitedText() const { return JoinDelimited(FDelimiter, FQuoteChar, FStrictDelimiter); }

void TStringList::SetDelimitedText(const QString& text) {
  SplitDelimited(text, FDelimiter, FQuoteChar, FStrictDelimiter);
}

QString TStringList::CommaText() const { return JoinDelimited(QLatin1Char(','), QLatin1Char('"'), false); }

void TStringList::SetCommaText(const QString& text) {
  SplitDelimited(text, QLatin1Char(','), QLatin1Char('"'), false);
}

QString TStringList::JoinDelimited(QChar delimiter, QChar quoteChar, bool strict) const {
  // An empty list also joins to an empty string, so a lone empty item needs a form of its own.
  if (Count() == 1 && FList[0].FString.isEmpty()) return QString(2, quoteChar);
  QString out;
  for (size_t i = 0; i < FList.size(); ++i) {
    const QString& s = FList[i].FString;
    bool quote = false;
    for (QChar c : s) {
      // With a comma, the double quote and strict off, the items a b and c"d are written as "a
      // b","c""d".
      if (c == quoteChar || c == delimiter || c.unicode() == 0 || (!strict && IsBlankOrControl(c))) {
        quote = true;
        break;
      }
    }
    if (i > 0) out += delimiter;
    if (quote) {
      out += quoteChar;
      for (QChar c : s) {
        out += c;
        if (c == quoteChar) out += c;
      }
      out += quoteChar;
    } else {
      out += s;
    }
  }
  return out;
}

void TStringList::SplitDelimited(const QString& text, QChar delimiter, QChar quoteChar, bool strict) {
  TUpdateBracket bracket(*this);
  Clear();
  // A NUL ends the delimited text, as it always has; reading past it could not make progress either.
  qsizetype nul = text.indexOf(QChar(u'\0'));
  const qsizetype n = nul >= 0 ? nul : text.size();
  delimited_text::Split(
      text, n, delimiter, quoteChar, strict, [](const QString&, qsizetype p) { return p + 1; },
      [this](const QString& item) { Add(item); });
}

// ---- streams and files

QString TStringList::DecodeText(const QByteArray& bytes) {
  // The marks are tested before any guessing, and each is dropped from the text.
  if (bytes.startsWith("\xEF\xBB\xBF")) return QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
  if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
    QStringDecoder decoder(bytes.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
    return decoder(bytes.mid(2));
  }
  QStringDecoder utf8(QStringConverter::Utf8);
  QString text = utf8(bytes);
  // Latin-1 gives every byte a character, so this cannot fail: a lone byte E9, invalid as UTF-8,
  // reads as é.
  if (utf8.hasError()) return QString::fromLatin1(bytes);
  return text;
}

void TStringList::LoadFromStream(TStream& stream) {
  SetText(DecodeText(stream.ReadRemaining()));
}

void TStringList::SaveToStream(TStream& stream) const { stream.WriteBytes(Text().toUtf8()); }

void TStringList::LoadFromFile(const QString& fileName) {
  // Opened before the list is touched, so a file that cannot be opened leaves the lines as they
  // were.
  TFileStream stream(fileName, TFileMode::fmOpenRead);
  LoadFromStream(stream);
}

void TStringList::SaveToFile(const QString& fileName) const { TMemoryStream(Text().toUtf8()).SaveToFile(fileName); }

// ---- updates

void TStringList::BeginUpdate() {
  // Called before the count goes up, since Changing stays silent inside a bracket; EndUpdate
  // counts down first for the same reason.
  if (FUpdateCount == 0) Changing();
  ++FUpdateCount;
}

void TStringList::EndUpdate() {
  // An EndUpdate without its BeginUpdate is ignored, so the count never goes negative.
  if (FUpdateCount <= 0) return;
  --FUpdateCount;
  if (FUpdateCount == 0) Changed();
}

quint64 TStringList::NextRevision() {
  static std::atomic<quint64> last{0};
  // fetch_add returns the value before the addition, so the first revision is 1. Relaxed order is
  // enough, as the numbers only have to differ between threads.
  return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

void TStringList::StartChange() {
  // Taken inside a bracket as well, so the revision moves even while the events are held back.
  FRevision = NextRevision();
  Changing();
}

void TStringList::Changing() {
  // The bracket is tested here and not by the callers, so an override is also called for changes
  // inside a bracket.
  if (FUpdateCount == 0 && OnChanging) OnChanging(this);
}

void TStringList::Changed() {
  if (FUpdateCount == 0 && OnChange) OnChange(this);
}
