// Any bytes as a string list's text and delimited text, under options taken from the first two bytes.
// Reading never fails but for refused duplicates; a sorted list stays in order; writing and reading
// again gives the same items wherever the forms can carry them.
#include "platform/exception.h"
#include "platform/stream.h"
#include "platform/string_list.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void Fault(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

void CheckOrder(const TStringList& list) {
  if (!list.Sorted()) return;
  for (Integer i = 1; i < list.Count(); ++i) {
    const int c = list.CompareStrings(list[i - 1], list[i]);
    if (c > 0 || (c == 0 && list.Duplicates() != TDuplicates::dupAccept)) Fault("a sorted list is out of order");
  }
}

bool HasNul(const TStringList& list) {
  for (const QString& s : list)
    if (s.contains(QChar(u'\0'))) return true;
  return false;
}

void Configure(TStringList& list, uint8_t a, uint8_t b) {
  static const char kDelimiters[] = {',', ';', '|', '\t', ' ', '"', '\'', 'a'};
  static const char kQuotes[] = {'"', '\'', '|', 'x'};
  static const char* const kLineBreaks[] = {"\r\n", "\n", "\r", "", "||", "aa", "\r\n\r\n", "ab"};
  list.SetCaseSensitive(a & 1);
  list.SetDuplicates(TDuplicates((a >> 1) % 3));
  list.SetSorted(a & 8);
  list.SetStrictDelimiter(a & 16);
  list.SetLineBreak(QString::fromLatin1(kLineBreaks[a >> 5]));
  list.SetDelimiter(QLatin1Char(kDelimiters[b & 7]));
  list.SetQuoteChar(QLatin1Char(kQuotes[(b >> 3) & 3]));
}

// Reads with refused duplicates allowed to raise; false when they did.
template <typename F>
bool Read(TStringList& list, F read) {
  try {
    read();
  } catch (const EStringListError&) {
    if (!(list.Sorted() && list.Duplicates() == TDuplicates::dupError)) Fault("reading raised");
    return false;
  }
  CheckOrder(list);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const QByteArray bytes(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2));

  TStringList list;
  Configure(list, data[0], data[1]);
  TMemoryStream stream(bytes);
  if (!Read(list, [&] { list.LoadFromStream(stream); })) return 0;

  // Text: items hold no line break after reading, so writing them back reads to the same items, unless
  // the line break can overlap itself ("aa"), where the split of the joined text is ambiguous.
  const QString lb = list.LineBreak();
  if (lb.size() <= 1 || lb == QLatin1String("\r\n") || lb == QLatin1String("ab")) {
    TStringList again;
    again.SetLineBreak(lb);
    again.SetText(list.Text());
    if (!again.Equals(list)) Fault("Text does not read back");
  }

  // Delimited text: the read items are written quoted where they need it and read back the same,
  // unless an item holds a NUL (which ends the text) or a blank delimiter swallows empty items.
  const QString text = TStringList::DecodeText(bytes);
  if (!Read(list, [&] { list.SetDelimitedText(text); })) return 0;
  const QChar d = list.Delimiter(), q = list.QuoteChar();
  if (d != q && !HasNul(list) && (list.StrictDelimiter() || d.unicode() > 32)) {
    TStringList again;
    again.SetDelimiter(d);
    again.SetQuoteChar(q);
    again.SetStrictDelimiter(list.StrictDelimiter());
    again.SetDelimitedText(list.DelimitedText());
    if (!again.Equals(list)) Fault("DelimitedText does not read back");
  }

  if (!Read(list, [&] { list.SetCommaText(text); })) return 0;
  if (!HasNul(list)) {
    TStringList again;
    again.SetCommaText(list.CommaText());
    if (!again.Equals(list)) Fault("CommaText does not read back");
  }
  (void)list.Values(QStringLiteral("a"));
  for (Integer i = 0; i < list.Count(); ++i) (void)list.ValueFromIndex(i);
  return 0;
}
