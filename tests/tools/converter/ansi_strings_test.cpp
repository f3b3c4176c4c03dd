/*
 * Drives TAnsiStringList, a list of byte strings that can each carry an object pointer, through
 * name lookup, text and delimited forms, sorting, capacity, change events, assignment and streams.
 * Most tests fill a list, call one operation and compare a snapshot of the items with the expected
 * order. Options such as the delimiter, the sorted state and the duplicate rule belong to the list
 * and change what later calls do, so the order of the setters matters.
 */
#include "tools/converter/ansi_strings.h"

#include "platform/stream.h"

#include <gtest/gtest.h>

#include <QList>

namespace {

// Copies the items by iterating over the list, which gives the tests one value to compare and
// covers the list's iterators on the way.
QList<QByteArray> Items(const TAnsiStrings& list) {
  QList<QByteArray> out;
  for (const QByteArray& s : list) out << s;
  return out;
}

TEST(AnsiStrings, NameValueLinesIgnoreCaseAndAnEmptyValueDeletes) {
  TAnsiStringList list;
  list.SetValues("View.Zoom", "2");
  EXPECT_EQ(Items(list), QList<QByteArray>{"View.Zoom=2"});
  EXPECT_EQ(list.Values("view.zoom"), "2");
  EXPECT_EQ(list.IndexOfName("VIEW.ZOOM"), 0);

  // The whole line is replaced, not just its value, so the name takes on the new spelling.
  list.SetValues("view.zoom", "3");
  EXPECT_EQ(Items(list), QList<QByteArray>{"view.zoom=3"});
  list.Add("Plain");
  EXPECT_EQ(list.Names(1), "");
  EXPECT_EQ(list.ValueFromIndex(1), "") << "an item without separator has no value";
  EXPECT_EQ(list.ValueFromIndex(-1), "");

  list.SetValues("View.Zoom", "");
  EXPECT_EQ(Items(list), QList<QByteArray>{"Plain"});
  // With index -1 there is no line to change, so a non-empty value is appended as a line with an
  // empty name.
  list.SetValueFromIndex(-1, "x");
  EXPECT_EQ(Items(list), (QList<QByteArray>{"Plain", "=x"}));
}

TEST(AnsiStrings, NamesCompareThroughTheCodePage) {
  TAnsiStringList list;
  list.Add("\xC9t\xE9=1");  // "Été" in CP1252
  // The bytes E9 and C9 differ only by case in CP1252. Folding ASCII letters alone would miss this
  // match.
  EXPECT_EQ(list.Values("\xE9T\xC9"), "1");
  EXPECT_EQ(list.IndexOf("\xE9T\xC9=1"), 0);
}

TEST(AnsiStrings, TextSplitsAtEveryLineBreakForm) {
  struct Case {
    QByteArray lineBreak, text;
    QList<QByteArray> items;
  };
  // With "\r\n" set, CR, LF and the pair each end a line, so "a\n\r" holds two breaks and yields
  // "a" and an empty item. With "||" set, a single "|" stays inside its item. A break at the very
  // end adds no further item.
  const Case cases[] = {
      {"\r\n", "a\r\nb\rc\nd", {"a", "b", "c", "d"}},
      {"\r\n", "a\n\r", {"a", ""}},
      {"\r\n", "a\r\n", {"a"}},
      {"\r\n", "", {}},
      {"\r\n", "\r\n\r\n", {"", ""}},
      {"||", "a||b|c||", {"a", "b|c"}},
      {"||", "a||b", {"a", "b"}},
  };
  for (const Case& c : cases) {
    TAnsiStringList list;
    list.SetLineBreak(c.lineBreak);
    list.SetText(c.text);
    EXPECT_EQ(Items(list), c.items) << c.text.toStdString();
  }
  TAnsiStringList list;
  list.SetText("a\nb");
  // Reading accepts a bare LF, but writing puts the list's own break after every item, the last
  // included.
  EXPECT_EQ(list.Text(), "a\r\nb\r\n");
}

TEST(AnsiStrings, CommaTextQuotesWhereNeeded) {
  struct Case {
    QList<QByteArray> items;
    QByteArray text;
  };
  // A single empty item must be written as a pair of quotes, because empty text already stands for
  // an empty list. Among other items the commas show it, so it needs none. Quotes inside an item
  // are doubled.
  const Case cases[] = {
      {{"a", "b c", ""}, "a,\"b c\","},
      {{""}, "\"\""},
      {{}, ""},
      {{"say \"hi\"", "x,y"}, "\"say \"\"hi\"\"\",\"x,y\""},
      {{"tab\there"}, "\"tab\there\""},
  };
  for (const Case& c : cases) {
    TAnsiStringList list;
    for (const QByteArray& s : c.items) list.Add(s);
    EXPECT_EQ(list.CommaText(), c.text);
  }
}

TEST(AnsiStrings, CommaTextReadsBlanksQuotesAndATrailingComma) {
  struct Case {
    QByteArray text;
    QList<QByteArray> items;
  };
  // Outside quotes a blank separates items just as a comma does, and blanks around a comma vanish.
  // A trailing comma still adds an empty item, and a missing closing quote lets the item run to
  // the end of the text.
  const Case cases[] = {
      {"a, b ,c,", {"a", "b", "c", ""}},
      {"\"x,y\",\"say \"\"hi\"\"\"", {"x,y", "say \"hi\""}},
      {"  a b", {"a", "b"}},
      {"\"open", {"open"}},
      {"", {}},
      {"a,,b", {"a", "", "b"}},
  };
  for (const Case& c : cases) {
    TAnsiStringList list;
    list.SetCommaText(c.text);
    EXPECT_EQ(Items(list), c.items) << c.text.toStdString();
  }
}

TEST(AnsiStrings, StrictDelimiterKeepsBlanksAndCommaTextRestoresTheOptions) {
  TAnsiStringList list;
  list.SetDelimiter(';');
  list.SetQuoteChar('\'');
  // Without this the blanks would split the items too. Here only ";" does, so " a b " keeps its
  // blanks on both sides.
  list.SetStrictDelimiter(true);
  list.SetDelimitedText(" a b ; c");
  EXPECT_EQ(Items(list), (QList<QByteArray>{" a b ", " c"}));
  EXPECT_EQ(list.DelimitedText(), " a b ; c");

  // The text is read with the comma although ";" is set; the checks below make sure the list's own
  // delimiter and quote character are back afterwards.
  list.SetCommaText("x,y");
  EXPECT_EQ(Items(list), (QList<QByteArray>{"x", "y"}));
  EXPECT_EQ(list.Delimiter(), ';');
  EXPECT_EQ(list.QuoteChar(), '\'');
}

TEST(AnsiStrings, SortedListsFollowTheDuplicateRule) {
  TAnsiStringList ignore;
  ignore.SetSorted(true);
  ignore.Add("b");
  ignore.Add("A");
  // Under the default rule a duplicate is dropped and the index of the item already there comes
  // back. "a" equals "A" because the comparison ignores case.
  EXPECT_EQ(ignore.Add("a"), 0);
  EXPECT_EQ(Items(ignore), (QList<QByteArray>{"A", "b"}));

  TAnsiStringList error;
  error.SetDuplicates(TDuplicates::dupError);
  error.SetSorted(true);
  error.Add("x");
  EXPECT_THROW(error.Add("X"), EStringListError);
  EXPECT_EQ(error.Count(), 1);

  TAnsiStringList accept;
  accept.SetDuplicates(TDuplicates::dupAccept);
  accept.SetSorted(true);
  for (const char* s : {"m", "a", "m", "z"}) accept.Add(s);
  EXPECT_EQ(Items(accept), (QList<QByteArray>{"a", "m", "m", "z"}));
  // Starts at a value that no hit can give, so the check shows that Find wrote the index.
  Integer index = -1;
  EXPECT_TRUE(accept.Find("M", index));
  EXPECT_EQ(index, 1) << "the first equal item";
  EXPECT_FALSE(accept.Find("n", index));
  // On a miss the index is the place where the item would go: "n" belongs between the second "m"
  // and "z", at 3.
  EXPECT_EQ(index, 3);
}

TEST(AnsiStrings, SortedListsRefuseInsertPutAndMoveWithoutLosingItems) {
  TAnsiStringList list;
  list.Add("b");
  list.Add("a");
  // Switching sorting on orders the items already present, so "b", "a" becomes "a", "b" before the
  // refused calls below.
  list.SetSorted(true);
  EXPECT_THROW(list.Insert(0, "c"), EStringListError);
  EXPECT_THROW(list.Put(0, "c"), EStringListError);
  EXPECT_THROW(list.Move(0, 1), EStringListError);
  EXPECT_EQ(Items(list), (QList<QByteArray>{"a", "b"}));
  // Adding a new name must still work on a sorted list, so the line goes to its sorted place and
  // does not run into the refusal above.
  list.SetValues("k", "v");
  EXPECT_EQ(Items(list), (QList<QByteArray>{"a", "b", "k=v"}));

  try {
    list.Delete(7);
    FAIL();
  } catch (const EStringListError& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("List index out of bounds (7)"));
  }
  EXPECT_THROW(list.InsertObject(9, "x", nullptr), EStringListError);
}

TEST(AnsiStrings, CaseSensitivityChangesTheOrder) {
  TAnsiStringList list;
  for (const char* s : {"b", "B", "a", "A"}) list.Add(s);
  list.SetCaseSensitive(true);
  list.Sort();
  // This is not byte order, which would give A, B, a, b. Letters stay together and the capital
  // comes first within each pair.
  EXPECT_EQ(Items(list), (QList<QByteArray>{"A", "a", "B", "b"}));
  list.SetSorted(true);
  // The search has to use the same order as the sort, or it would stop at "B" on index 2 or miss
  // the item.
  EXPECT_EQ(list.IndexOf("b"), 3);
  EXPECT_EQ(list.IndexOf("c"), -1);
  list.CustomSort([](TAnsiStringList&, Integer, Integer) { return 0; });  // a sorted list stays as it is
  EXPECT_EQ(Items(list), (QList<QByteArray>{"A", "a", "B", "b"}));
}

TEST(AnsiStrings, CustomSortOrdersByTheGivenComparison) {
  TAnsiStringList list;
  for (const char* s : {"ccc", "a", "bb", "dddd", "", "ee"}) list.Add(s);
  // The comparison receives positions, not strings, and reads the items through the list, so both
  // positions must be valid for the list as it stands at that moment of the sort.
  list.CustomSort([](TAnsiStringList& l, Integer i, Integer j) { return int(l[i].size() - l[j].size()); });
  // Only the lengths are compared, since "bb" and "ee" count as equal and their relative order is
  // not promised.
  QList<qsizetype> sizes;
  for (const QByteArray& s : list) sizes << s.size();
  EXPECT_EQ(sizes, (QList<qsizetype>{0, 1, 2, 2, 3, 4}));
}

TEST(AnsiStrings, CapacityGrowsByTheStandardSteps) {
  TAnsiStringList list;
  QList<Integer> capacities;
  for (int i = 0; i < 95; ++i) {
    list.Add("x");
    if (capacities.isEmpty() || capacities.back() != list.GetCapacity()) capacities << list.GetCapacity();
  }
  // The capacity grows by 4 up to 12, then by 16 up to 76, then by a quarter: 76 + 19 = 95. The
  // loop adds exactly 95 items, which fills the last step.
  EXPECT_EQ(capacities, (QList<Integer>{4, 8, 12, 28, 44, 60, 76, 95}));
  list.Clear();
  EXPECT_EQ(list.GetCapacity(), 0);
}

TEST(AnsiStrings, ChangeEventsFireOncePerChangeOrUpdateBracket) {
  TAnsiStringList list;
  int changing = 0, changed = 0;
  list.OnChanging = [&](TAnsiStringList*) { ++changing; };
  list.OnChange = [&](TAnsiStringList*) { ++changed; };
  list.Add("a");
  list.Add("b");
  list.Exchange(0, 1);
  EXPECT_EQ(changing, 3);
  EXPECT_EQ(changed, 3);

  // Only the outermost pair reports. OnChanging fires at the first BeginUpdate and OnChange at the
  // last EndUpdate, so two edits in a nested bracket raise each counter from 3 to 4.
  list.BeginUpdate();
  list.BeginUpdate();
  list.Add("c");
  list.Delete(0);
  list.EndUpdate();
  EXPECT_EQ(changed, 3);
  list.EndUpdate();
  EXPECT_EQ(changing, 4);
  EXPECT_EQ(changed, 4);

  list.SetText("x\r\ny");
  EXPECT_EQ(changed, 5) << "SetText is one change";
}

TEST(AnsiStrings, AssignCopiesOptionsItemsAndObjects) {
  TAnsiStringList source;
  int marker = 0;
  source.SetDelimiter(';');
  // Assign has to carry this separator along: with "=" the line "k:v" would have no name, and the
  // lookup of "K" in the copy would find nothing.
  source.SetNameValueSeparator(':');
  source.AddObject("k:v", &marker);
  source.Add("z");

  TAnsiStringList copy;
  copy.Add("old");
  copy.Assign(source);
  EXPECT_TRUE(copy.Equals(source));
  // The pointer itself is copied, not what it points to; the marker remains a local variable of
  // this test.
  EXPECT_EQ(copy.GetObject(0), &marker);
  EXPECT_EQ(copy.Delimiter(), ';');
  EXPECT_EQ(copy.Values("K"), "v");
  EXPECT_EQ(copy.IndexOfObject(&marker), 0);

  copy.Move(1, 0);
  EXPECT_EQ(Items(copy), (QList<QByteArray>{"z", "k:v"}));
  EXPECT_EQ(copy.GetObject(1), &marker);
  EXPECT_FALSE(copy.Equals(source));
}

TEST(AnsiStrings, StreamsCarryTheRawBytes) {
  TAnsiStringList list;
  list.Add("\xE9t\xE9");
  list.Add("b");
  TMemoryStream stream;
  list.SaveToStream(stream);
  // The byte E9 is written as it is, with no conversion to UTF-8, where it would take two bytes.
  EXPECT_EQ(stream.Bytes(), QByteArray("\xE9t\xE9\r\nb\r\n"));

  TMemoryStream input(QByteArray("skip|one\ntwo"));
  // Loading begins at the current position, so the five bytes of "skip|" must not show up in the
  // first item.
  input.SetPosition(5);
  TAnsiStringList read;
  read.LoadFromStream(input);
  EXPECT_EQ(Items(read), (QList<QByteArray>{"one", "two"}));

  // The enumerator starts in front of the first item, so MoveNext has to be called before Current
  // is read.
  TAnsiStringsEnumerator e = read.GetEnumerator();
  QList<QByteArray> seen;
  while (e.MoveNext()) seen << e.Current();
  EXPECT_EQ(seen, Items(read));
}

}  // namespace
