#pragma once

// Lists of 8-bit strings in the ANSI code page, each with an attached object reference (never owned):
// the abstract TAnsiStrings and the concrete, optionally sorted TAnsiStringList. They follow the
// standard string list rule for rule: name=value lines, the text with line breaks, the delimited
// (comma) text, sorted lists with their duplicate rules, update brackets and change events.
//
// Comparison ignores case (TAnsiStringList: unless CaseSensitive) and is the same on every machine:
// the strings are decoded through the ANSI code page and compared by case-folded characters, with the
// exact characters as the tie-break when case matters. Out-of-range indices, refused duplicates and
// inserts or puts on a sorted list raise EStringListError.

#include "tools/converter/legacy_persistent.h"

#include "platform/exception.h"
#include "platform/index_iterator.h"
#include "platform/string_list.h"
#include "platform/types.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

class TStream;

// TDuplicates is the platform string list's: the same three rules.

class TAnsiStrings;

class TAnsiStringsEnumerator {
 public:
  explicit TAnsiStringsEnumerator(const TAnsiStrings& strings) : FStrings(strings) {}
  bool MoveNext();
  QByteArray Current() const;

 private:
  Integer FIndex = -1;
  const TAnsiStrings& FStrings;
};

class TAnsiStrings : public TKXPersistent {
 public:
  ~TAnsiStrings() override = default;
  const TKXClassInfo& ClassInfo() const override;

  // ---- Items ---------------------------------------------------------------------------------------------
  virtual QByteArray Get(Integer index) const = 0;
  virtual Integer GetCount() const = 0;
  virtual void* GetObject(Integer index) const;
  // Base: replaces the item by deleting and inserting it, keeping its object.
  virtual void Put(Integer index, const QByteArray& s);
  virtual void PutObject(Integer index, void* object);
  virtual Integer GetCapacity() const { return GetCount(); }
  virtual void SetCapacity(Integer capacity);

  virtual Integer Add(const QByteArray& s);
  virtual Integer AddObject(const QByteArray& s, void* object);
  void Append(const QByteArray& s) { Add(s); }
  virtual void AddStrings(const TAnsiStrings& strings);
  virtual void Clear() = 0;
  virtual void Delete(Integer index) = 0;
  virtual void Insert(Integer index, const QByteArray& s) = 0;
  virtual void InsertObject(Integer index, const QByteArray& s, void* object);
  virtual void Exchange(Integer index1, Integer index2);
  // Moves an item with its object; on a sorted list it is refused before anything changes.
  virtual void Move(Integer curIndex, Integer newIndex);

  Integer Count() const { return GetCount(); }
  QByteArray operator[](Integer index) const { return Get(index); }

  // Copies the five options with their set-marks, then the items with their objects.
  void Assign(const TAnsiStrings& source);
  // Same count and the same items in the same order, compared exactly.
  bool Equals(const TAnsiStrings& other) const;

  // ---- Searching ----------------------------------------------------------------------------------------
  virtual Integer IndexOf(const QByteArray& s) const;
  // The first item that has a separator and whose name compares equal.
  virtual Integer IndexOfName(const QByteArray& name) const;
  virtual Integer IndexOfObject(const void* object) const;
  // Negative, 0 or positive; the base ignores case.
  virtual int CompareStrings(const QByteArray& a, const QByteArray& b) const;

  // ---- Name=value lines ---------------------------------------------------------------------------------
  // Text before the first separator; empty for an item without one.
  QByteArray Names(Integer index) const;
  // The text after the name and the separator of the line named `name`; empty when there is none.
  QByteArray Values(const QByteArray& name) const;
  // A non-empty value replaces the line (or appends one); an empty value deletes it.
  void SetValues(const QByteArray& name, const QByteArray& value);
  // The text after the first separator of the item; empty below 0 or without a separator.
  QByteArray ValueFromIndex(Integer index) const;
  // As SetValues for the item at index; an index below 0 appends a line.
  void SetValueFromIndex(Integer index, const QByteArray& value);

  // ---- Text ---------------------------------------------------------------------------------------------
  // Every item followed by the line break.
  virtual QByteArray GetTextStr() const;
  // With the CR LF line break, splits at CR, LF and CR LF; else at each occurrence of the line break.
  virtual void SetTextStr(const QByteArray& text);
  QByteArray Text() const { return GetTextStr(); }
  void SetText(const QByteArray& text) { SetTextStr(text); }

  QByteArray DelimitedText() const;
  void SetDelimitedText(const QByteArray& text);
  // DelimitedText with "," and the double quote; the options are as they were afterwards.
  QByteArray CommaText() const;
  void SetCommaText(const QByteArray& text);

  // The raw bytes of the text; LoadFromStream reads from the position to the end.
  virtual void LoadFromStream(TStream& stream);
  virtual void SaveToStream(TStream& stream) const;
  // Raises EFOpenError when the file cannot be read.
  virtual void LoadFromFile(const QString& fileName);
  // Atomic: a failure (EFCreateError) leaves an existing file as it was.
  virtual void SaveToFile(const QString& fileName) const;

  // ---- Options: reading one that is not set stores its default and marks it set --------------------------
  char Delimiter() const;
  void SetDelimiter(char c);
  char QuoteChar() const;
  void SetQuoteChar(char c);
  char NameValueSeparator() const;
  void SetNameValueSeparator(char c);
  QByteArray LineBreak() const;
  void SetLineBreak(const QByteArray& lineBreak);
  bool StrictDelimiter() const;
  void SetStrictDelimiter(bool value);

  // ---- Updates ------------------------------------------------------------------------------------------
  void BeginUpdate();
  void EndUpdate();
  Integer UpdateCount() const { return FUpdateCount; }

  TAnsiStringsEnumerator GetEnumerator() const { return TAnsiStringsEnumerator(*this); }
  using const_iterator = TIndexIterator<TAnsiStrings>;
  const_iterator begin() const { return const_iterator(this, 0); }
  const_iterator end() const { return const_iterator(this, GetCount()); }

 protected:
  virtual void SetUpdateState(bool) {}
  // A sorted list takes no insert at a given place.
  virtual bool IsSorted() const { return false; }
  // The EStringListError of the standard list messages.
  [[noreturn]] static void IndexError(Integer index);
  [[noreturn]] static void SortedError();
  [[noreturn]] static void DuplicateError();
  // Steps one character of the ANSI code page (a lead byte and its trail byte together).
  static qsizetype NextChar(const QByteArray& s, qsizetype i);
  // Position of the first separator, or -1.
  qsizetype SeparatorPos(const QByteArray& s) const;

 private:
  class TCommaOptions;
  enum : uint8_t { sdDelimiter = 1, sdQuoteChar = 2, sdNameValueSeparator = 4, sdLineBreak = 8, sdStrictDelimiter = 16 };

  mutable uint8_t FDefined = 0;
  mutable char FDelimiter = ',';
  mutable QByteArray FLineBreak;
  mutable char FQuoteChar = '"';
  mutable char FNameValueSeparator = '=';
  mutable bool FStrictDelimiter = false;
  Integer FUpdateCount = 0;
};

class TAnsiStringList : public TAnsiStrings {
 public:
  using TNotifyEvent = std::function<void(TAnsiStringList* sender)>;
  // Negative, 0 or positive, comparing the items at two indices.
  using TAnsiStringListSortCompare = std::function<int(TAnsiStringList& list, Integer index1, Integer index2)>;

  TAnsiStringList() = default;
  ~TAnsiStringList() override = default;

  QByteArray Get(Integer index) const override;
  Integer GetCount() const override { return Integer(FList.size()); }
  void* GetObject(Integer index) const override;
  // Refused on a sorted list.
  void Put(Integer index, const QByteArray& s) override;
  void PutObject(Integer index, void* object) override;
  Integer GetCapacity() const override { return FCapacity; }
  void SetCapacity(Integer capacity) override;

  // Sorted: an equal item already there is kept (dupIgnore, returning its index), refused (dupError)
  // or joined by the new one (dupAccept, at the place Find gives). Unsorted: appended.
  Integer Add(const QByteArray& s) override;
  Integer AddObject(const QByteArray& s, void* object) override;
  void Clear() override;
  void Delete(Integer index) override;
  void Exchange(Integer index1, Integer index2) override;
  // Index 0 to Count; refused on a sorted list.
  void Insert(Integer index, const QByteArray& s) override;
  void InsertObject(Integer index, const QByteArray& s, void* object) override;
  // Sorted lists search with Find.
  Integer IndexOf(const QByteArray& s) const override;
  int CompareStrings(const QByteArray& a, const QByteArray& b) const override;

  // Binary search: true when found; index is the found item (the first equal one with dupAccept) or
  // the place s belongs.
  bool Find(const QByteArray& s, Integer& index) const;
  void Sort();
  // Quicksort (middle pivot, Hoare partitioning); does nothing on a sorted list or under 2 items.
  void CustomSort(const TAnsiStringListSortCompare& compare);
  bool Sorted() const { return FSorted; }
  void SetSorted(bool value);
  TDuplicates Duplicates() const { return FDuplicates; }
  void SetDuplicates(TDuplicates value) { FDuplicates = value; }
  bool CaseSensitive() const { return FCaseSensitive; }
  // Re-sorts a sorted list.
  void SetCaseSensitive(bool value);

  TNotifyEvent OnChange;
  TNotifyEvent OnChanging;

 protected:
  void SetUpdateState(bool updating) override;
  bool IsSorted() const override { return FSorted; }
  virtual void Changed();
  virtual void Changing();
  virtual void InsertItem(Integer index, const QByteArray& s, void* object);

 private:
  struct TAnsiStringItem {
    QByteArray FString;
    void* FObject = nullptr;
  };

  void Grow();
  void QuickSort(Integer l, Integer r, const TAnsiStringListSortCompare& compare);
  void CheckIndex(Integer index) const;

  std::vector<TAnsiStringItem> FList;
  Integer FCapacity = 0;
  bool FSorted = false;
  TDuplicates FDuplicates = TDuplicates::dupIgnore;
  bool FCaseSensitive = false;
};

// The comparison of both lists: case-folded characters of the decoded strings, then (when case matters)
// the exact characters, then the bytes.
int CompareAnsiStrings(const QByteArray& a, const QByteArray& b, bool caseSensitive);
// A key that is equal for two strings exactly when they compare equal without regard to case.
QString AnsiCompareKey(const QByteArray& s);
