#pragma once

// Range-for over a list that is read by index: yields whatever the list's operator[] gives, a reference
// or a copy.

#include "platform/types.h"

template <class TList>
class TIndexIterator {
 public:
  TIndexIterator(const TList* list, Integer index) : FList(list), FIndex(index) {}
  decltype(auto) operator*() const { return (*FList)[FIndex]; }
  TIndexIterator& operator++() {
    ++FIndex;
    return *this;
  }
  bool operator!=(const TIndexIterator& o) const { return FIndex != o.FIndex; }

 private:
  const TList* FList;
  Integer FIndex;
};
