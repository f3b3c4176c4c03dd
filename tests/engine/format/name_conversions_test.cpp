/*
 * Holds TNameConversions, which maps the names stored in a document to the names the objects were
 * given, against a TStringList filled with the same pairs. The list is the yardstick: lookups by
 * stored name and the complete text have to agree, also for repeated names, other letter case and
 * an equals sign in a name. The second test does the same for several loads that are gathered in
 * one object through Append.
 */
#include "engine/format/name_conversions.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {

using TPairs = std::vector<std::pair<QString, QString>>;

// What the pairs give set one by one into a string list.
std::unique_ptr<TStringList> ListOf(const TPairs& pairs) {
  // SetValues looks for the name first and replaces its line if there is one, so the last value of
  // a repeated name wins.
  auto list = std::make_unique<TStringList>();
  for (const auto& [stored, given] : pairs) list->SetValues(stored, given);
  return list;
}

// A name without a line gives nullopt, which keeps it apart from a name whose value is empty and
// matches the form in which Given answers.
std::optional<QString> LookUp(const TStringList& list, const QString& stored) {
  const Integer line = list.IndexOfName(stored);
  if (line < 0) return std::nullopt;
  return list.ValueFromIndex(line);
}

struct TCase {
  const char* name;
  TPairs pairs;
  QStringList asked;
};

const QString S(const char* s) { return QString::fromUtf8(s); }

const std::vector<TCase>& Cases() {
  static const std::vector<TCase> cases = {
      {"names given as stored", {{S("Shape1"), S("Shape1")}, {S("Frame1"), S("Frame1")}}, {S("Frame1"), S("frame1"), S("Shape2")}},
      {"a name stored twice, in another case the second time",
       {{S("Frame1"), S("Frame1")}, {S("Shape1"), S("Shape1")}, {S("FRAME1"), S("Frame2")}},
       {S("frame1"), S("Frame1"), S("Shape1")}},
      {"a stored name with an equals sign", {{S("a=b"), S("Shape1")}, {S("Frame1"), S("Frame1")}}, {S("a"), S("a=b"), S("Frame1")}},
      {"a stored name of other letters", {{S("Straße"), S("Shape1")}, {S("Frame1"), S("Frame1")}},
       {S("STRASSE"), S("straße"), S("Frame1"), S("Frame9")}},
      {"a name that is asked for more often than the pairs are walked",
       {{S("A1"), S("A1")}, {S("B1"), S("B2")}, {S("C1"), S("C1")}},
       {S("b1"), S("A1"), S("c1"), S("D1"), S("B1"), S("b1"), S("X")}},
  };
  return cases;
}

}  // namespace

TEST(NameConversions, AnswersAndListAsTheListSetPairByPair) {
  for (const TCase& c : Cases()) {
    const std::unique_ptr<TStringList> expectedList = ListOf(c.pairs);
    const TStringList& expected = *expectedList;
    TNameConversions names;
    for (const auto& [stored, given] : c.pairs) names.Set(stored, given);
    // Given is asked before the first call of List, so the answers are tested on the pairs alone.
    for (const QString& asked : c.asked) EXPECT_EQ(names.Given(asked), LookUp(expected, asked)) << c.name << ": " << asked.toStdString();
    EXPECT_EQ(names.List().Text(), expected.Text()) << c.name;
    // Pairs set after the list was made join it as they would have.
    names.Set(S("Late1"), S("Late1"));
    TPairs more = c.pairs;
    more.emplace_back(S("Late1"), S("Late1"));
    EXPECT_EQ(names.List().Text(), ListOf(more)->Text()) << c.name;
  }
}

// The reader gathers the names of every load: the second load's lines join those of the first.
TEST(NameConversions, AppendedLoadsGiveTheReadersList) {
  const TPairs first = {{S("Frame1"), S("Frame1")}, {S("Shape1"), S("Shape1")}};
  const TPairs second = {{S("Shape1"), S("Shape2")}, {S("Line1"), S("Line1")}, {S("SHAPE1"), S("Shape3")}};
  const std::unique_ptr<TStringList> expectedList = ListOf(first);
  TStringList& expected = *expectedList;
  const std::unique_ptr<TStringList> secondLines = ListOf(second);
  const TStringList& secondList = *secondLines;
  // The lines come from the finished second list, where the repeated Shape1 has already settled on
  // Shape3.
  for (Integer i = 0; i < secondList.Count(); ++i) expected.SetValues(secondList.Names(i), secondList.ValueFromIndex(i));

  TNameConversions reader;
  for (const TPairs* load : {&first, &second}) {
    TNameConversions elements;
    for (const auto& [stored, given] : *load) elements.Set(stored, given);
    reader.Append(std::move(elements));
  }
  EXPECT_EQ(reader.Given(S("shape1")), S("Shape3"));
  EXPECT_EQ(reader.List().Text(), expected.Text());
}
