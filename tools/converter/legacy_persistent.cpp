/*
 * Looks up how a legacy class describes itself, and holds what every component shares: its name
 * check, its one-entry property table and the rounding division. Each lookup starts at the class
 * asked and follows Parent until it is null, so a redeclared property hides the inherited one. The
 * tables are constant data and the lookups hand out pointers into them, so nothing has to be
 * freed.
 */
#include "tools/converter/legacy_persistent.h"

#include "platform/exception.h"
#include "platform/resource_strings.h"

namespace {

// The view need not end in a zero byte, so its length goes along; -1 lets Qt read b up to its
// terminator.
bool SameName(QByteArrayView a, const char* b) { return qstrnicmp(a.data(), a.size(), b, -1) == 0; }

constexpr TKXPropInfo kComponentProps[] = {
    kxprop::Ord<&TKXComponent::Tag, &TKXComponent::SetTag>("Tag", TKXPropType::Integer, 0),
};

}  // namespace

constinit const TKXClassInfo kComponentClass = {"TComponent", nullptr, kComponentProps, {}, nullptr};

const TKXPropInfo* TKXClassInfo::FindProp(QByteArrayView name) const {
  for (const TKXClassInfo* c = this; c; c = c->Parent)
    for (const TKXPropInfo& p : c->Props)
      if (SameName(name, p.Name)) return &p;
  return nullptr;
}

const TKXDefinedProp* TKXClassInfo::FindDefined(QByteArrayView name) const {
  for (const TKXClassInfo* c = this; c; c = c->Parent)
    for (const TKXDefinedProp& p : c->Defined)
      if (SameName(name, p.Name)) return &p;
  return nullptr;
}

bool TKXClassInfo::InheritsFrom(const TKXClassInfo& other) const {
  for (const TKXClassInfo* c = this; c; c = c->Parent)
    if (c == &other) return true;
  return false;
}

const TKXClassInfo& TKXComponent::ClassInfo() const { return kComponentClass; }

bool TKXComponent::IsValidIdent(QByteArrayView name) {
  if (name.isEmpty()) return false;
  for (qsizetype i = 0; i < name.size(); ++i) {
    const char c = name[i];
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    if (!letter && !(i > 0 && c >= '0' && c <= '9')) return false;
  }
  return true;
}

void TKXComponent::SetName(const QString& name) {
  bool ascii = true;
  for (QChar c : name) ascii = ascii && c.unicode() < 0x80;
  if (!name.isEmpty() && (!ascii || !IsValidIdent(name.toLatin1())))
    throw EComponentError(ZB_RESSTR("LegacyReader", "'%1' is not a valid component name").arg(name));
  FName = name;
}

Integer MulDiv(Integer a, Integer b, Integer c) {
  if (c == 0) return -1;
  const Int64 n = Int64(a) * Int64(b);
  const bool negative = (n < 0) != (c < 0);
  const Int64 an = n < 0 ? -n : n;
  const Int64 ac = c < 0 ? -Int64(c) : Int64(c);
  // Rounding is done on magnitudes and the sign put back afterwards: -7 × 1 / 2 gives (7 + 1) / 2
  // = 4, hence -4.
  const Int64 q = (an + ac / 2) / ac;
  const Int64 r = negative ? -q : q;
  // A quotient outside 32 bits also gives -1, which a caller can't tell from a true result of -1.
  return r > INT32_MAX || r < INT32_MIN ? -1 : Integer(r);
}
