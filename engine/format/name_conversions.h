#pragma once

// The names the objects of a read were given, by the names their elements stored: the name=value lines
// of a string list, one for each stored name (a later element of the same name, letter case ignored,
// takes over its line). A load records one pair for every object, and nearly always nobody asks for
// more than a frame or two: the pairs are kept as they come and made into the list only when it is
// asked for, which gives the list the pairs would have given one by one.

#include "platform/string_list.h"

#include <QString>

#include <optional>
#include <utility>
#include <vector>

class TNameConversions {
 public:
  // The object stored as Stored was given the name Given (not empty), as SetValues(Stored, Given).
  void Set(const QString& Stored, const QString& Given);
  // The pairs of Other after these, as if they had been set here in their order.
  void Append(TNameConversions&& Other);
  // The name given for Stored; none when no element stored it.
  std::optional<QString> Given(const QString& Stored) const;
  // The list, made of the pairs when first asked for. Changes to it count as pairs set before later ones.
  const TStringList& List() const;
  TStringList& List();
  bool IsEmpty() const { return FPending.empty() && FList.Count() == 0; }

 private:
  void Settle() const;
  mutable std::vector<std::pair<QString, QString>> FPending;
  mutable TStringList FList;
  // Lookups answered by a walk over the pairs; after a few the list (with its index) answers.
  mutable int FWalks = 0;
};
