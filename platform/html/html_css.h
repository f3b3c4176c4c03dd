#pragma once

// The CSS subset the HTML text component understands: declaration lists (style attributes and rule
// bodies), selectors (type, universal, class, id, attribute, :first-child/:last-child; descendant, child
// and sibling combinators) and style sheets. Unknown at-rules are skipped; a selector we cannot read
// never matches.

#include "platform/types.h"

#include <QHash>
#include <QString>

#include <vector>

class TElement;

struct TCSSDeclaration {
  QString Name;   // lower case
  QString Value;  // as written, trimmed, without "!important"
  bool Important = false;
};

class TCSSDeclarations {
 public:
  static TCSSDeclarations Parse(const QString& text);

  bool Has(const QString& name) const;
  QString ValuebyName(const QString& name) const;
  void Set(const QString& name, const QString& value, bool important = false);
  // Merges every declaration of Other, replacing those of the same name.
  void Merge(const TCSSDeclarations& other);
  // Removes the property and, for a shorthand, its parts ("border" takes "border-top-width" with it).
  void Remove(const QString& name);
  // "name:value;" for every declaration, in order.
  QString Text() const;
  bool IsEmpty() const { return FItems.empty(); }
  const std::vector<TCSSDeclaration>& Items() const { return FItems; }

 private:
  std::vector<TCSSDeclaration> FItems;
};

struct TCSSSpecificity {
  int Ids = 0, Classes = 0, Types = 0;
  int Value() const { return Ids * 10000 + Classes * 100 + Types; }
};

class TCSSSelector {
 public:
  enum class TCombinator : uint8_t { None, Descendant, Child, Adjacent, Sibling };
  struct TAttrTest {
    QString Name;
    QString Value;
    char Op = 0;  // 0: present, '=': equals, '~': word in list
  };
  struct TCompound {
    QString Tag;  // empty or "*": any
    QString Id;
    std::vector<QString> Classes;
    std::vector<TAttrTest> Attrs;
    bool FirstChild = false, LastChild = false;
    TCombinator Left = TCombinator::None;  // how this compound relates to the one before it
  };

  // Parses one selector (no commas); returns false for a form we do not support.
  bool Parse(const QString& text);
  bool Matches(const TElement* e) const;
  TCSSSpecificity Specificity() const { return FSpecificity; }
  // The tag the rightmost compound asks for (empty: any), for a quick filter.
  const QString& KeyTag() const { return FKeyTag; }

 private:
  std::vector<TCompound> FParts;
  TCSSSpecificity FSpecificity;
  QString FKeyTag;
  bool MatchFrom(int part, const TElement* e) const;
};

struct TCSSRule {
  std::vector<TCSSSelector> Selectors;
  std::vector<TCSSDeclaration> Declarations;  // shorthands already expanded
};

class TCSSStyleSheet {
 public:
  // Appends the rules of Text.
  void Parse(const QString& text);
  void Clear() {
    FRules.clear();
    FIndexed = false;
  }
  const std::vector<TCSSRule>& Rules() const { return FRules; }
  // The indexes, in order, of the rules that may match an element of this tag: those with a selector for
  // the tag and those with a selector for any element.
  std::vector<int> Candidates(const QString& tag) const;

 private:
  std::vector<TCSSRule> FRules;
  mutable bool FIndexed = false;
  mutable QHash<QString, std::vector<int>> FByTag;
  mutable std::vector<int> FAnyTag;
  void Index() const;
};

// Splits Text at Sep where it is not inside parentheses or quotes.
std::vector<QString> CssSplitTopLevel(const QString& text, QChar sep);
// Splits a value into its blank-separated parts, keeping "rgb(1, 2, 3)" as one part.
std::vector<QString> CssSplitValue(const QString& text);
