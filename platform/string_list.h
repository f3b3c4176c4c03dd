#pragma once

// A list of strings, each with an attached object reference (not owned), optionally sorted, with
// name=value lines, the text form with line breaks and the delimited (comma) text form.
//
// Comparison ignores case unless CaseSensitive is set. It is locale-independent: case-folded code units
// first and, when case matters, the exact code units as the tie-break (so "apple" sorts before "Banana"
// either way, and "A" before "a"). Out-of-range indices, refused duplicates and changes that would break
// the order of a sorted list raise EStringListError.

#include "platform/exception.h"
#include "platform/index_iterator.h"
#include "platform/types.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class TStream;

enum class TDuplicates : uint8_t { dupIgnore, dupAccept, dupError };

class TStringList {
 public:
  // Negative, 0 or positive, comparing the items at two indices.
  using TStringListSortCompare = std::function<int(TStringList& list, Integer index1, Integer index2)>;
  using TNotifyEvent = std::function<void(TStringList* sender)>;

  TStringList() = default;
  TStringList(const TStringList&) = delete;
  TStringList& operator=(const TStringList&) = delete;
  virtual ~TStringList() = default;

  // Items
  Integer Count() const { return Integer(FList.size()); }
  QString Strings(Integer index) const;
  // Refused on a sorted list.
  void SetStrings(Integer index, const QString& s);
  const QString& operator[](Integer index) const;
  void* Objects(Integer index) const;
  void SetObjects(Integer index, void* object);
  template <typename T>
  T* ObjectAs(Integer index) const { return static_cast<T*>(Objects(index)); }

  // Appends (unsorted) or inserts at the item's place (sorted); returns the index. On a sorted list an
  // equal item already there is kept (dupIgnore, returning its index), refused (dupError) or joined by
  // the new one before it (dupAccept). An unsorted list accepts every item.
  Integer Add(const QString& s);
  Integer AddObject(const QString& s, void* object);
  void Append(const QString& s) { Add(s); }
  void AddStrings(const TStringList& other);
  void AddStrings(const QStringList& strings);
  // Index 0 to Count; refused on a sorted list.
  void Insert(Integer index, const QString& s);
  void InsertObject(Integer index, const QString& s, void* object);
  void Delete(Integer index);
  void Clear();
  // Refused on a sorted list, since either would break its order.
  void Exchange(Integer index1, Integer index2);
  void Move(Integer curIndex, Integer newIndex);

  // Copies the items with their objects and the options (sorting, duplicates, case, delimiters).
  void Assign(const TStringList& source);
  // Same count and the same items in the same order, compared exactly.
  bool Equals(const TStringList& other) const;
  QStringList ToStringList() const;

  // Searching
  Integer IndexOf(const QString& s) const;
  Integer IndexOfObject(const void* object) const;
  // The first line with a separator whose name compares equal.
  Integer IndexOfName(const QString& name) const;
  // Sorted: binary search; index is a found item (the first equal one with dupAccept) or where s belongs.
  // Unsorted: the first equal item, or index = Count.
  bool Find(const QString& s, Integer& index) const;

  // Sorting (stable). Both do nothing on a list that is already Sorted.
  void Sort();
  void CustomSort(const TStringListSortCompare& compare);
  bool Sorted() const { return FSorted; }
  void SetSorted(bool value);
  TDuplicates Duplicates() const { return FDuplicates; }
  void SetDuplicates(TDuplicates value) { FDuplicates = value; }
  bool CaseSensitive() const { return FCaseSensitive; }
  void SetCaseSensitive(bool value);
  // The comparison the list sorts and searches with.
  int CompareStrings(const QString& a, const QString& b) const;

  // Name=value lines
  // Text before the first separator; empty for a line without one.
  QString Names(Integer index) const;
  // Text after the separator of the line named `name`; empty when there is none.
  QString Values(const QString& name) const;
  // A non-empty value replaces or appends the line; an empty one deletes it. On a sorted list the line
  // moves to its sorted place.
  void SetValues(const QString& name, const QString& value);
  QString ValueFromIndex(Integer index) const;
  // As SetValues for the line at index; a negative index appends "=value".
  void SetValueFromIndex(Integer index, const QString& value);
  QChar NameValueSeparator() const { return FNameValueSeparator; }
  void SetNameValueSeparator(QChar c) { FNameValueSeparator = c; }

  // Text: every item followed by the line break (CR LF unless set). Reading a text with the CR LF line
  // break splits at CR, LF and CR LF; with another line break at each occurrence of it. A final line
  // break adds no empty item.
  QString Text() const;
  void SetText(const QString& text);
  QString LineBreak() const { return FLineBreak; }
  void SetLineBreak(const QString& lineBreak) {
    FLineBreak = lineBreak;
    FRevision = NextRevision();
  }
  // Changes with every change of the lines (or their objects) and of the line break, and no two lists of
  // the process ever share one: an equal revision means the same text, without comparing it.
  quint64 Revision() const { return FRevision; }

  // Delimited text: items joined by the delimiter; an item holding the quote character, the delimiter,
  // a NUL or (unless the delimiter is strict) a character up to the blank is quoted, with inner quote
  // characters doubled; a single empty item is written as two quote characters. Reading splits at the
  // delimiter and, unless strict, at blanks and control characters too.
  QString DelimitedText() const;
  void SetDelimitedText(const QString& text);
  // DelimitedText with "," and the double quote, not strict, whatever the options are.
  QString CommaText() const;
  void SetCommaText(const QString& text);
  QChar Delimiter() const { return FDelimiter; }
  void SetDelimiter(QChar c) { FDelimiter = c; }
  QChar QuoteChar() const { return FQuoteChar; }
  void SetQuoteChar(QChar c) { FQuoteChar = c; }
  bool StrictDelimiter() const { return FStrictDelimiter; }
  void SetStrictDelimiter(bool value) { FStrictDelimiter = value; }

  // Files and streams hold the text in UTF-8 without a byte-order mark. Reading honours a UTF-8 or UTF-16
  // byte-order mark, and reads bytes that are not valid UTF-8 as Latin-1 rather than losing them.
  // LoadFromStream reads from the stream's position to its end.
  void LoadFromStream(TStream& stream);
  void SaveToStream(TStream& stream) const;
  // Raises EFOpenError when the file cannot be read.
  void LoadFromFile(const QString& fileName);
  // Atomic: a failure (EFCreateError) leaves an existing file as it was.
  void SaveToFile(const QString& fileName) const;
  static QString DecodeText(const QByteArray& bytes);

  // Updates: OnChanging before and OnChange after each change, or once around an update bracket.
  void BeginUpdate();
  void EndUpdate();
  Integer UpdateCount() const { return FUpdateCount; }
  TNotifyEvent OnChange;
  TNotifyEvent OnChanging;

  // Range-for over the strings.
  using const_iterator = TIndexIterator<TStringList>;
  const_iterator begin() const { return const_iterator(this, 0); }
  const_iterator end() const { return const_iterator(this, Count()); }

 protected:
  virtual void Changing();
  virtual void Changed();

 private:
  struct TStringItem {
    QString FString;
    void* FObject = nullptr;
  };

  static quint64 NextRevision();
  // Every change of the lines starts here: a new revision, then Changing.
  void StartChange();
  void CheckIndex(Integer index) const;
  void CheckUnsorted() const;
  // NameKey, when given, is the key of the line's name, known already.
  void InsertItem(Integer index, const QString& s, void* object, const QString* nameKey = nullptr);
  void SortItems(const std::function<bool(Integer, Integer)>& less);
  QString NameKey(QStringView name) const;
  void IndexName(Integer index, const QString* nameKey = nullptr) const;
  void EnsureNameIndex() const;
  Integer IndexOfNameKey(const QString& key, const QString& name) const;
  QString JoinDelimited(QChar delimiter, QChar quoteChar, bool strict) const;
  void SplitDelimited(const QString& text, QChar delimiter, QChar quoteChar, bool strict);

  std::vector<TStringItem> FList;
  bool FSorted = false;
  TDuplicates FDuplicates = TDuplicates::dupIgnore;
  bool FCaseSensitive = false;
  Integer FUpdateCount = 0;
  QChar FDelimiter = QLatin1Char(',');
  QChar FQuoteChar = QLatin1Char('"');
  QChar FNameValueSeparator = QLatin1Char('=');
  QString FLineBreak = QStringLiteral("\r\n");
  bool FStrictDelimiter = false;
  quint64 FRevision = NextRevision();
  // The lines of each name key, in order; rebuilt after any change but an append. Most names stand in
  // one line: the first needs no list of its own.
  struct TNameRows {
    Integer First = -1;
    std::vector<Integer> More;
  };
  mutable QHash<QString, TNameRows> FNameIndex;
  mutable bool FNameIndexValid = false;
  mutable QChar FIndexedSeparator;
};
