/*
 * Checks a string list's text formats, ordering, name=value lookup, change events and file
 * encodings. Most tests run a table of inputs through a fresh list and compare the resulting
 * lines; one instead runs a chain of changes on a single list, where each step builds on the one
 * before. Options such as sorting, case sensitivity and the duplicates rule change what the same
 * call does, so they are set before the calls that depend on them. Refused operations are checked
 * for their exception and also for leaving the lines as they were.
 */
#include "platform/exception.h"
#include "platform/stream.h"
#include "platform/string_list.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace {

QStringList Items(const TStringList& l) { return l.ToStringList(); }

// Makes a list readable in a failure message: a, an empty line and b show as [a||b].
QString Show(const QStringList& l) { return QLatin1Char('[') + l.join(QLatin1String("|")) + QLatin1Char(']'); }

}  // namespace

// Reading accepts CR, LF and CR LF as breaks, while writing uses CR LF alone. Empty text gives no
// lines, but a lone break gives one empty line. The break written after the last line is therefore
// harmless: it ends that line and adds none when read back.
TEST(TStringList, TextReadsCrLfAndCrLfPairsAndWritesCrLfAfterEveryLine) {
  struct Case { QString text; QStringList items; };
  const Case cases[] = {
      {QStringLiteral("a\r\nb\rc\nd"), {"a", "b", "c", "d"}},
      {QStringLiteral("a\n\r"), {"a", ""}},  // LF then CR: two breaks
      {QStringLiteral("a\r\n\r\nb\r\n"), {"a", "", "b"}},  // a final break adds nothing
      {QStringLiteral(""), {}},
      {QStringLiteral("\r\n"), {""}},
      {QStringLiteral("x=1\ny"), {"x=1", "y"}},
  };
  for (const auto& c : cases) {
    TStringList l;
    l.SetText(c.text);
    EXPECT_EQ(Items(l), c.items) << Show(c.items).toStdString();
  }
  TStringList l;
  l.AddStrings(QStringList{"a", "", "b"});
  EXPECT_EQ(l.Text(), QStringLiteral("a\r\n\r\nb\r\n"));
}

// Once another break is set, CR LF is ordinary content and stays inside the item. As with the
// default, a break at the very end adds no line.
TEST(TStringList, OtherLineBreakSplitsAtEachOccurrence) {
  TStringList l;
  l.SetLineBreak(QStringLiteral("||"));
  l.SetText(QStringLiteral("a||b\r\nc||"));
  EXPECT_EQ(Items(l), (QStringList{"a", "b\r\nc"}));
  EXPECT_EQ(l.Text(), QStringLiteral("a||b\r\nc||"));
}

// A single empty item has to be written as a pair of quotes, because empty text reads back as no
// items at all. Next to other items an empty one needs no quotes: the comma before it is enough,
// as at the end of the first case. A quote inside an item is doubled.
TEST(TStringList, CommaTextWritingQuotesWhatWouldNotReadBack) {
  struct Case { QStringList items; QString text; };
  const Case cases[] = {
      {{"a", "b c", ""}, QStringLiteral("a,\"b c\",")},
      {{""}, QStringLiteral("\"\"")},
      {{}, QStringLiteral("")},
      {{"say \"hi\""}, QStringLiteral("\"say \"\"hi\"\"\"")},
      {{"x,y", "tab\there"}, QStringLiteral("\"x,y\",\"tab\there\"")},
      {{"plain", "ünï"}, QStringLiteral("plain,ünï")},
  };
  for (const auto& c : cases) {
    TStringList l;
    l.AddStrings(c.items);
    EXPECT_EQ(l.CommaText(), c.text) << c.text.toStdString();
    // The round trip is the real requirement: whatever was written must read back as the same
    // items.
    TStringList back;
    back.SetCommaText(l.CommaText());
    EXPECT_EQ(Items(back), c.items) << c.text.toStdString();
  }
}

// Blanks around an item are dropped, and a comma at the very end adds an empty item, yet a comma
// followed only by blanks does not: "a, " gives just a. A closing quote ends its item even without
// a comma after it, so b in the seventh case becomes an item of its own.
TEST(TStringList, CommaTextReadingSplitsAtCommasAndBlanksAndUnquotes) {
  struct Case { QString text; QStringList items; };
  const Case cases[] = {
      {QStringLiteral("a, b ,c,"), {"a", "b", "c", ""}},
      {QStringLiteral("a b"), {"a", "b"}},  // blanks split unless strict
      {QStringLiteral("a,,b"), {"a", "", "b"}},
      {QStringLiteral(",a"), {"", "a"}},
      {QStringLiteral("  \"x, y\" , \"q\"\"q\""), {"x, y", "q\"q"}},
      {QStringLiteral("\"open"), {"open"}},  // an unclosed quote runs to the end
      {QStringLiteral("\"a\"b,c"), {"a", "b", "c"}},
      {QStringLiteral("a, "), {"a"}},
      {QStringLiteral(""), {}},
      {QStringLiteral("a,b") + QChar(0) + QStringLiteral("c,d"), {"a", "b"}},  // NUL ends the text
      {QChar(0) + QStringLiteral("x"), {}},
  };
  for (const auto& c : cases) {
    TStringList l;
    l.SetCommaText(c.text);
    EXPECT_EQ(Items(l), c.items) << c.text.toStdString();
  }
}

// In strict mode only the delimiter splits, so the blanks in " a b" are kept on reading and need
// no quotes on writing. The item c;d is quoted because it holds the delimiter, while e,f is not.
TEST(TStringList, DelimitedTextHonoursDelimiterQuoteAndStrictness) {
  TStringList l;
  l.SetDelimiter(QLatin1Char(';'));
  l.SetQuoteChar(QLatin1Char('\''));
  l.SetStrictDelimiter(true);
  l.SetDelimitedText(QStringLiteral(" a b;'c;d';e,f"));
  EXPECT_EQ(Items(l), (QStringList{" a b", "c;d", "e,f"}));
  EXPECT_EQ(l.DelimitedText(), QStringLiteral(" a b;'c;d';e,f"));
  // CommaText ignores the options and leaves them as they were.
  EXPECT_EQ(l.CommaText(), QStringLiteral("\" a b\",c;d,\"e,f\""));
  EXPECT_EQ(l.Delimiter(), QLatin1Char(';'));
  EXPECT_TRUE(l.StrictDelimiter());
}

// The duplicates rule compares under the list's case setting: B is dropped as a second b when case
// is ignored and kept when it counts. Even then the order is not that of character codes, which
// would put B before a.
TEST(TStringList, SortedAddFollowsTheDuplicatesRule) {
  struct Case { TDuplicates dup; bool caseSensitive; QStringList added; QStringList items; };
  const Case cases[] = {
      {TDuplicates::dupIgnore, false, {"b", "a", "B", "c"}, {"a", "b", "c"}},
      {TDuplicates::dupAccept, false, {"b", "a", "B"}, {"a", "B", "b"}},  // a new equal item goes first
      {TDuplicates::dupIgnore, true, {"b", "a", "B", "A"}, {"A", "a", "B", "b"}},
      {TDuplicates::dupIgnore, false, {"Banana", "apple", "Cherry"}, {"apple", "Banana", "Cherry"}},
  };
  for (const auto& c : cases) {
    TStringList l;
    l.SetDuplicates(c.dup);
    l.SetCaseSensitive(c.caseSensitive);
    l.SetSorted(true);
    for (const QString& s : c.added) l.Add(s);
    EXPECT_EQ(Items(l), c.items) << Show(c.added).toStdString();
  }
  TStringList l;
  l.SetSorted(true);
  // Case is ignored by default, so X collides with x. The refused Add must leave the count at 1.
  l.SetDuplicates(TDuplicates::dupError);
  l.Add(QStringLiteral("x"));
  EXPECT_THROW(l.Add(QStringLiteral("X")), EStringListError);
  EXPECT_EQ(l.Count(), 1);
  // dupIgnore returns the index of the item already there.
  l.SetDuplicates(TDuplicates::dupIgnore);
  l.Add(QStringLiteral("a"));
  EXPECT_EQ(l.Add(QStringLiteral("X")), 1);
}

// The duplicates rule applies to sorted lists only. Here even dupError lets the second a in, and
// Add returns its index, 1.
TEST(TStringList, UnsortedListAcceptsDuplicatesWhateverTheRule) {
  TStringList l;
  l.SetDuplicates(TDuplicates::dupError);
  l.Add(QStringLiteral("a"));
  EXPECT_EQ(l.Add(QStringLiteral("a")), 1);
}

// Find also sets the index when it fails. On an unsorted list that is the count, 3 here, and on a
// sorted one it is the insert position: grape belongs between fig at 1 and pear at 2, so 2.
TEST(TStringList, FindAndIndexOfOnSortedAndUnsortedLists) {
  TStringList l;
  l.AddStrings(QStringList{"pear", "Apple", "fig"});
  Integer i = -1;
  EXPECT_TRUE(l.Find(QStringLiteral("apple"), i));  // unsorted: searched in order, not by halves
  EXPECT_EQ(i, 1);
  EXPECT_FALSE(l.Find(QStringLiteral("kiwi"), i));
  EXPECT_EQ(i, 3);
  l.SetSorted(true);
  EXPECT_EQ(Items(l), (QStringList{"Apple", "fig", "pear"}));
  EXPECT_TRUE(l.Find(QStringLiteral("PEAR"), i));
  EXPECT_EQ(i, 2);
  EXPECT_FALSE(l.Find(QStringLiteral("grape"), i));
  EXPECT_EQ(i, 2);  // where it belongs
  EXPECT_EQ(l.IndexOf(QStringLiteral("FIG")), 1);
  EXPECT_EQ(l.IndexOf(QStringLiteral("kiwi")), -1);
  l.SetCaseSensitive(true);
  EXPECT_EQ(l.IndexOf(QStringLiteral("FIG")), -1);
}

// Insert, SetStrings, Exchange and Move put a line at a place the caller picks, which could break
// the order that a sorted list's search relies on. They are refused outright, whatever the text.
TEST(TStringList, SortedListRefusesChangesThatBreakItsOrder) {
  TStringList l;
  l.AddStrings(QStringList{"b", "a", "c"});
  l.SetSorted(true);
  int changes = 0;
  // Installed after sorting, so the count covers only the refused calls. It stays at 0 because a
  // refusal comes before any change is announced.
  l.OnChange = [&](TStringList*) { ++changes; };
  EXPECT_THROW(l.Insert(0, QStringLiteral("z")), EStringListError);
  EXPECT_THROW(l.SetStrings(0, QStringLiteral("z")), EStringListError);
  EXPECT_THROW(l.Exchange(0, 2), EStringListError);
  EXPECT_THROW(l.Move(0, 2), EStringListError);
  EXPECT_EQ(Items(l), (QStringList{"a", "b", "c"}));
  EXPECT_EQ(changes, 0);
  // That Insert throws is already required above; this compares the wording.
  try {
    l.Insert(0, QStringLiteral("z"));
  } catch (const EStringListError& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Operation not allowed on sorted list"));
  }
}

// With one line, index 1 is out of bounds for reading and as the target of a move, but valid for
// Insert, where it means the end. Index 2 is out of bounds there too.
TEST(TStringList, IndexOutOfBoundsRaisesWithTheIndex) {
  TStringList l;
  l.Add(QStringLiteral("only"));
  try {
    l.Strings(1);
    FAIL();
  } catch (const EStringListError& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("List index out of bounds (1)"));
    EXPECT_EQ(e.ClassName(), QStringLiteral("EStringListError"));
  }
  EXPECT_THROW(l.Delete(-1), EStringListError);
  EXPECT_THROW(l.Insert(2, QStringLiteral("x")), EStringListError);
  EXPECT_THROW(l.Move(0, 1), EStringListError);
  EXPECT_EQ(Items(l), QStringList{"only"});  // the failed move lost nothing
  l.Insert(1, QStringLiteral("end"));        // Count itself is a valid insert position
  EXPECT_EQ(Items(l), (QStringList{"only", "end"}));
}

TEST(TStringList, ExchangeAndMoveCarryTheObjects) {
  // The list is given pointers to these locals, which are declared before it and so outlive it.
  int a = 1, b = 2, c = 3;
  TStringList l;
  l.AddObject(QStringLiteral("a"), &a);
  l.AddObject(QStringLiteral("b"), &b);
  l.AddObject(QStringLiteral("c"), &c);
  l.Exchange(0, 2);
  EXPECT_EQ(Items(l), (QStringList{"c", "b", "a"}));
  EXPECT_EQ(l.ObjectAs<int>(0), &c);
  // The target index counts after the line has been taken out: moving c from 0 to 2 in c, b, a
  // gives b, a, c.
  l.Move(0, 2);
  EXPECT_EQ(Items(l), (QStringList{"b", "a", "c"}));
  EXPECT_EQ(l.ObjectAs<int>(2), &c);
  EXPECT_EQ(l.IndexOfObject(&a), 1);
  l.SetSorted(true);  // sorting carries them too
  EXPECT_EQ(l.ObjectAs<int>(0), &a);
}

// The first separator divides a line, so k=v=w has the name k and the value v=w. Names are found
// without regard to case here, and setting a value for an unknown name adds a line.
TEST(TStringList, NameValueLines) {
  TStringList l;
  l.SetValues(QStringLiteral("View.Zoom"), QStringLiteral("2"));
  EXPECT_EQ(Items(l), QStringList{"View.Zoom=2"});
  EXPECT_EQ(l.Values(QStringLiteral("view.zoom")), QStringLiteral("2"));
  l.AddStrings(QStringList{"plain", "=anon", "k=v=w"});
  struct Case { Integer index; QString name, value; };
  const Case cases[] = {
      {0, QStringLiteral("View.Zoom"), QStringLiteral("2")},
      {1, QString(), QString()},  // no separator: no name and no value
      {2, QString(), QStringLiteral("anon")},
      {3, QStringLiteral("k"), QStringLiteral("v=w")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(l.Names(c.index), c.name) << c.index;
    EXPECT_EQ(l.ValueFromIndex(c.index), c.value) << c.index;
  }
  EXPECT_EQ(l.IndexOfName(QStringLiteral("K")), 3);
  EXPECT_EQ(l.IndexOfName(QStringLiteral("plain")), -1);
  // Index -1 is accepted by the two value calls: reading gives an empty string, and writing adds a
  // line with an empty name.
  EXPECT_EQ(l.ValueFromIndex(-1), QString());
  l.SetValueFromIndex(3, QStringLiteral("x"));
  EXPECT_EQ(l.Strings(3), QStringLiteral("k=x"));
  l.SetValues(QStringLiteral("VIEW.ZOOM"), QString());  // an empty value deletes the line
  EXPECT_EQ(l.IndexOfName(QStringLiteral("View.Zoom")), -1);
  l.SetValueFromIndex(-1, QStringLiteral("tail"));
  EXPECT_EQ(l.Strings(l.Count() - 1), QStringLiteral("=tail"));
}

// Names are looked up through an index kept beside the lines: after every kind of change it must give
// what a scan of the lines gives (the first line whose name compares equal under the list's rules).
TEST(TStringList, IndexOfNameFollowsEveryChangeOfTheLines) {
  TStringList l;
  // The plain search that serves as the reference. It compares with the list's own CompareStrings,
  // so it follows the case setting, and it skips lines without a separator. The cast on the last
  // return is needed because both returns must deduce the same type.
  const auto scan = [&l](const QString& name) {
    for (Integer i = 0; i < l.Count(); ++i) {
      const qsizetype p = l[i].indexOf(l.NameValueSeparator());
      if (p >= 0 && l.CompareStrings(l[i].left(p), name) == 0) return i;
    }
    return Integer(-1);
  };
  // The names cover what a lookup key could get wrong: case pairs outside ASCII, a pair of letters
  // that each take two UTF-16 units, the empty name, and names missing from the list. k=v holds
  // the separator, so no line can carry it as a name while that is the separator.
  const QStringList names = {"a", "A", "b", "\u00c4rger", "\u00e4RGER", "c", "x.y", "", "none", "\U00010400", "\U00010428",
                               "k", "k=v"};
  // Looks up every name after every step, so an index left stale by one change shows up at once,
  // under that step's name.
  const auto check = [&](const char* step) {
    for (const QString& n : names) EXPECT_EQ(l.IndexOfName(n), scan(n)) << step << " " << n.toStdString();
  };
  // The order matters, as each step works on the lines left by the earlier ones. Inserting A=first
  // at the top must make it the match for a, ahead of the older line. With the dot as separator,
  // x.y=9 is the only line with a name, x, which is not looked up, so all lookups must fail until
  // the separator is put back.
  const std::vector<std::pair<const char*, std::function<void()>>> steps = {
      {"add", [&] { l.AddStrings(QStringList{"a=1", "B=2", "\u00c4rger=3", "plain", "=anon", "A=dup"}); }},
      {"set existing", [&] { l.SetValues(QStringLiteral("b"), QStringLiteral("20")); }},
      {"set new", [&] { l.SetValues(QStringLiteral("c"), QStringLiteral("3")); }},
      {"set new holding the separator", [&] { l.SetValues(QStringLiteral("k=v"), QStringLiteral("5")); }},
      {"set new in other case", [&] { l.SetValues(QStringLiteral("\u00e4rger"), QStringLiteral("6")); }},
      {"wide", [&] { l.Add(QStringLiteral("\U00010400=deseret")); }},
      {"insert", [&] { l.Insert(0, QStringLiteral("A=first")); }},
      {"strings", [&] { l.SetStrings(1, QStringLiteral("x.y=9")); }},
      {"delete", [&] { l.Delete(2); }},
      {"move", [&] { l.Move(0, l.Count() - 1); }},
      {"exchange", [&] { l.Exchange(0, 1); }},
      {"separator", [&] { l.SetNameValueSeparator(QLatin1Char('.')); }},
      {"separator back", [&] { l.SetNameValueSeparator(QLatin1Char('=')); }},
      {"case", [&] { l.SetCaseSensitive(true); }},
      {"add after case", [&] { l.Add(QStringLiteral("\U00010428=wide")); }},
      {"sorted", [&] { l.SetSorted(true); }},
      {"sorted add", [&] { l.Add(QStringLiteral("a=again")); }},
      {"unsorted", [&] { l.SetSorted(false); l.SetCaseSensitive(false); }},
      {"clear", [&] { l.Clear(); }},
      {"after clear", [&] { l.Add(QStringLiteral("none=1")); }},
  };
  for (const auto& [step, change] : steps) {
    change();
    check(step);
  }
}

// A new value changes the text the list is sorted by, and SetStrings is refused on a sorted list,
// so SetValues has to keep the order itself. The object must stay with its line: b=9 still has it
// at index 1, after a=0 has gone in front.
TEST(TStringList, SettingAValueOnASortedListKeepsItSortedAndComplete) {
  int obj = 0;
  TStringList l;
  l.SetSorted(true);
  l.AddObject(QStringLiteral("b=1"), &obj);
  l.Add(QStringLiteral("c=3"));
  l.SetValues(QStringLiteral("b"), QStringLiteral("9"));
  l.SetValues(QStringLiteral("a"), QStringLiteral("0"));
  EXPECT_EQ(Items(l), (QStringList{"a=0", "b=9", "c=3"}));
  EXPECT_EQ(l.ObjectAs<int>(1), &obj);
}

TEST(TStringList, ChangeEventsFireOncePerChangeOrUpdateBracket) {
  TStringList l;
  QStringList log;
  l.OnChanging = [&](TStringList*) { log << "changing"; };
  // Logging the count shows that OnChange comes after the change is complete: SetText reports 3
  // once, not each line as it is added.
  l.OnChange = [&](TStringList* sender) { log << QStringLiteral("change %1").arg(sender->Count()); };
  l.Add(QStringLiteral("a"));
  EXPECT_EQ(log, (QStringList{"changing", "change 1"}));
  log.clear();
  l.SetText(QStringLiteral("x\ny\nz"));
  EXPECT_EQ(log, (QStringList{"changing", "change 3"}));
  log.clear();
  l.BeginUpdate();
  l.Delete(0);
  l.Delete(0);
  // Only "changing" has been logged so far; the two deletions are reported together when the
  // bracket closes, with the one line left.
  EXPECT_TRUE(log.size() == 1);
  l.EndUpdate();
  EXPECT_EQ(log, (QStringList{"changing", "change 1"}));
}

// The comparison gets indexes and reads the lines through the list. It looks at lengths only, so a
// and d tie, as do bb and cc, and each pair must keep its earlier order.
TEST(TStringList, CustomSortSeesTheListAndIsStable) {
  TStringList l;
  l.AddStrings(QStringList{"bb", "a", "cc", "d", "eee"});
  l.CustomSort([](TStringList& list, Integer i1, Integer i2) {
    return int(list[i1].size()) - int(list[i2].size());
  });
  EXPECT_EQ(Items(l), (QStringList{"a", "d", "bb", "cc", "eee"}));
}

// Assign replaces the old content and takes over the options with the lines. Objects are copied as
// pointers, so both lists then refer to the same one.
TEST(TStringList, AssignCopiesItemsObjectsAndOptions) {
  int obj = 0;
  TStringList src;
  src.SetCaseSensitive(true);
  src.SetDuplicates(TDuplicates::dupAccept);
  src.SetSorted(true);
  src.AddObject(QStringLiteral("k"), &obj);
  TStringList dst;
  dst.Add(QStringLiteral("old"));
  dst.Assign(src);
  EXPECT_EQ(Items(dst), QStringList{"k"});
  EXPECT_EQ(dst.ObjectAs<int>(0), &obj);
  EXPECT_TRUE(dst.Sorted());
  EXPECT_TRUE(dst.CaseSensitive());
  EXPECT_EQ(dst.Duplicates(), TDuplicates::dupAccept);
  EXPECT_TRUE(dst.Equals(src));
  // The source grows while it is being added, so a loop up to its live count would not end. The
  // second k gets in because dupAccept came over with the assignment.
  dst.AddStrings(dst);  // adding a list to itself doubles it
  EXPECT_EQ(dst.Count(), 2);
  EXPECT_FALSE(dst.Equals(src));
}

TEST(TStringList, StreamsAndFilesHoldUtf8) {
  TStringList l;
  l.AddStrings(QStringList{"Grüße", "名前=値"});
  TMemoryStream s;
  l.SaveToStream(s);
  // Written without a byte order mark, and with a break after the last line too. The literal is
  // split before the e because e is a hex digit and would be read as part of the \x9F escape.
  EXPECT_EQ(s.Bytes(), QByteArray("Gr\xC3\xBC\xC3\x9F" "e\r\n\xE5\x90\x8D\xE5\x89\x8D=\xE5\x80\xA4\r\n"));

  // The UTF-16 cases give their length, 8 and 6 bytes, because they contain zero bytes and a
  // length taken from the literal would stop at the first one. In the Latin-1 case E9 would start
  // a longer UTF-8 sequence, but CR cannot continue it.
  struct Case { QByteArray bytes; QStringList items; };
  const Case cases[] = {
      {QByteArray("\xEF\xBB\xBFone\ntwo"), {"one", "two"}},                 // UTF-8 mark skipped
      {QByteArray("\xFF\xFEh\0i\0\n\0", 8), {"hi"}},                         // UTF-16 LE
      {QByteArray("\xFE\xFF\0h\0i", 6), {"hi"}},                             // UTF-16 BE
      {QByteArray("caf\xE9\r\n"), {QString::fromLatin1("caf\xE9")}},         // not UTF-8: read as Latin-1
      {QByteArray(), {}},
  };
  for (const auto& c : cases) {
    TMemoryStream in(c.bytes);
    TStringList r;
    r.LoadFromStream(in);
    EXPECT_EQ(Items(r), c.items) << c.bytes.toHex().toStdString();
  }

  // LoadFromStream reads from the position on.
  TMemoryStream partial(QByteArray("skip\nkeep\n"));
  // Just past "skip" and its line feed, 4 + 1 bytes.
  partial.SetPosition(5);
  TStringList r;
  r.LoadFromStream(partial);
  EXPECT_EQ(Items(r), QStringList{"keep"});

  QString path = zbtest::TempDir() + QStringLiteral("/list.txt");
  l.SaveToFile(path);
  TStringList f;
  f.LoadFromFile(path);
  EXPECT_TRUE(f.Equals(l));
  // A missing file fails to open, whereas saving into a missing folder fails to create: two
  // different exceptions, and the folder is not made on the way.
  EXPECT_THROW(f.LoadFromFile(path + QStringLiteral(".missing")), EFOpenError);
  EXPECT_THROW(l.SaveToFile(zbtest::TempDir() + QStringLiteral("/no/such/dir/x.txt")), EFCreateError);
}

// The revision lets a caller tell whether anything changed without comparing lines. It covers
// objects and the line break as well as text, since those are part of what the list returns.
TEST(TStringList, RevisionChangesWithEveryChangeAndIsSharedByNoOtherList) {
  struct Case {
    const char* name;
    std::function<void(TStringList&)> change;
  };
  int object = 0;
  const Case cases[] = {
      {"Add", [](TStringList& l) { l.Add(QStringLiteral("d")); }},
      {"Insert", [](TStringList& l) { l.Insert(0, QStringLiteral("d")); }},
      {"SetStrings", [](TStringList& l) { l.SetStrings(1, QStringLiteral("x")); }},
      {"SetObjects", [&](TStringList& l) { l.SetObjects(1, &object); }},
      {"Delete", [](TStringList& l) { l.Delete(2); }},
      {"Clear", [](TStringList& l) { l.Clear(); }},
      {"Exchange", [](TStringList& l) { l.Exchange(0, 2); }},
      {"Move", [](TStringList& l) { l.Move(0, 2); }},
      {"Sort", [](TStringList& l) { l.Sort(); }},
      {"Sorted", [](TStringList& l) { l.SetSorted(true); }},
      {"CustomSort", [](TStringList& l) { l.CustomSort([](TStringList&, Integer a, Integer b) { return b - a; }); }},
      {"SetValues", [](TStringList& l) { l.SetValues(QStringLiteral("b"), QStringLiteral("2")); }},
      {"SetValueFromIndex", [](TStringList& l) { l.SetValueFromIndex(0, QStringLiteral("9")); }},
      {"SetText", [](TStringList& l) { l.SetText(QStringLiteral("q")); }},
      {"SetCommaText", [](TStringList& l) { l.SetCommaText(QStringLiteral("q,r")); }},
      {"AddStrings", [](TStringList& l) { l.AddStrings(QStringList{QStringLiteral("q")}); }},
      {"Assign", [](TStringList& l) {
         TStringList other;
         other.Add(QStringLiteral("q"));
         l.Assign(other);
       }},
      {"SetLineBreak", [](TStringList& l) { l.SetLineBreak(QStringLiteral("\n")); }},
  };
  for (const Case& c : cases) {
    TStringList l;
    // Three lines out of order, so that sorting really moves something, with b=1 there for
    // SetValues to replace and index 2 there for Delete, Exchange and Move.
    l.SetText(QStringLiteral("c=3\r\nb=1\r\na"));
    const quint64 before = l.Revision();
    // Reading changes nothing.
    (void)l.Text();
    (void)l.Values(QStringLiteral("b"));
    (void)l.IndexOf(QStringLiteral("a"));
    EXPECT_EQ(l.Revision(), before) << c.name;
    c.change(l);
    EXPECT_NE(l.Revision(), before) << c.name;
  }
  // A list made or filled just like another is still told apart from it.
  TStringList a, b;
  // Two empty lists already differ, and so do two with equal lines after Assign. A revision
  // remembered from one list can therefore not be mistaken for the state of another.
  EXPECT_NE(a.Revision(), b.Revision());
  a.Add(QStringLiteral("x"));
  b.Assign(a);
  EXPECT_NE(a.Revision(), b.Revision());
}
