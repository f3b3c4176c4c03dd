#include "engine/format/name_conversions.h"

namespace {

// A walk over the pairs compares ASCII names as the list does, A-Z as a-z; other names go to the list.
bool IsAsciiName(const QString& s) {
  for (const QChar c : s)
    if (c.unicode() >= 0x80 || c == QLatin1Char('=')) return false;
  return true;
}

bool SameAsciiNoCase(const QString& a, const QString& b) {
  if (a.size() != b.size()) return false;
  const auto lower = [](char16_t u) { return u >= 'A' && u <= 'Z' ? char16_t(u + ('a' - 'A')) : u; };
  for (qsizetype i = 0; i < a.size(); ++i)
    if (lower(a.at(i).unicode()) != lower(b.at(i).unicode())) return false;
  return true;
}

constexpr int kWalksBeforeTheList = 4;

}  // namespace

void TNameConversions::Set(const QString& Stored, const QString& Given) {
  // An empty name would take a line away: the list does that at once.
  if (!Given.isEmpty() && (FList.Count() == 0 || !FPending.empty())) {
    FPending.emplace_back(Stored, Given);
    return;
  }
  Settle();
  FList.SetValues(Stored, Given);
}

void TNameConversions::Append(TNameConversions&& Other) {
  if (IsEmpty() && Other.FList.Count() == 0) {
    FPending = std::move(Other.FPending);
    Other.FPending.clear();
    FWalks = 0;
    return;
  }
  const TStringList& names = Other.List();
  if (IsEmpty()) {
    FList.AddStrings(names);
    return;
  }
  // Each line of the other list once, as it stands there.
  Settle();
  for (Integer i = 0; i < names.Count(); ++i) FList.SetValues(names.Names(i), names.ValueFromIndex(i));
}

std::optional<QString> TNameConversions::Given(const QString& Stored) const {
  if (!FPending.empty() && FList.Count() == 0 && FWalks < kWalksBeforeTheList && IsAsciiName(Stored)) {
    ++FWalks;
    // The last pair of the name holds what its line would; a stored name of other characters (which may
    // fold to this one, or make a line of another name) leaves the answer to the list.
    bool plain = true;
    for (auto it = FPending.rbegin(); it != FPending.rend() && plain; ++it) {
      if (!IsAsciiName(it->first)) plain = false;
      else if (SameAsciiNoCase(it->first, Stored)) return it->second;
    }
    if (plain) return std::nullopt;
  }
  const TStringList& list = List();
  const Integer line = list.IndexOfName(Stored);
  if (line < 0) return std::nullopt;
  return list.ValueFromIndex(line);
}

const TStringList& TNameConversions::List() const {
  Settle();
  return FList;
}

TStringList& TNameConversions::List() {
  Settle();
  return FList;
}

void TNameConversions::Settle() const {
  if (FPending.empty()) return;
  std::vector<std::pair<QString, QString>> pending;
  pending.swap(FPending);
  FList.BeginUpdate();
  for (const auto& [stored, given] : pending) FList.SetValues(stored, given);
  FList.EndUpdate();
}
