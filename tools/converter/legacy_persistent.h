#pragma once

// How the legacy classes describe themselves to the stream reader and the writer: each class has one
// table of its published properties (name, type, enumeration names, declared default, whether it is
// stored, getter and setter) in stream order, plus the properties it stores under names of its own
// ("DIB", "Strings"). Lookups walk from the class to its ancestors; the writer writes ancestors first.

#include "tools/converter/legacy_enums.h"

#include "platform/types.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <memory>
#include <optional>
#include <span>
#include <type_traits>

class TKXComponent;
class TKXPersistent;
class TKXReader;
class TKXWriter;
struct TKXClassInfo;

// A Windows colour: red in the lowest byte, then green, then blue; system colours have the top byte $80.
using TColor = Integer;

enum class TKXPropType : uint8_t {
  Integer,  // 32-bit signed
  Byte,
  Word,     // 16-bit unsigned
  Boolean,
  Color,    // an integer or a colour identifier
  Charset,  // a byte or a character-set identifier
  Enum,     // an identifier of Enum
  Set,      // identifiers of Enum, one bit each
  String,   // a byte string in the ANSI code page
  Object,   // a nested object; only its own properties are stored, by path ("Shape.Style")
};

struct TKXPropInfo {
  const char* Name = nullptr;
  TKXPropType Type = TKXPropType::Integer;
  const TKXEnumInfo* Enum = nullptr;
  // A property equal to its declared default is not stored; a string is not stored when empty.
  std::optional<Int64> Default;
  // False for read-only properties and for those the class never writes.
  bool Stored = true;
  Int64 (*GetOrd)(const TKXPersistent&) = nullptr;
  void (*SetOrd)(TKXPersistent&, Int64) = nullptr;  // nullptr: read-only
  QByteArray (*GetStr)(const TKXPersistent&) = nullptr;
  void (*SetStr)(TKXPersistent&, const QByteArray&) = nullptr;
  TKXPersistent* (*GetObj)(const TKXPersistent&) = nullptr;  // held by the owner; may be nullptr
};

// A property the class streams itself, under its own name.
struct TKXDefinedProp {
  const char* Name = nullptr;
  void (*Read)(TKXPersistent&, TKXReader&) = nullptr;
  // Whether the writer writes it; nullptr for forms that are only read.
  bool (*HasData)(const TKXPersistent&) = nullptr;
  void (*Write)(const TKXPersistent&, TKXWriter&) = nullptr;
};

struct TKXClassInfo {
  const char* Name = nullptr;
  const TKXClassInfo* Parent = nullptr;
  std::span<const TKXPropInfo> Props;
  std::span<const TKXDefinedProp> Defined;
  // Set for the classes a component stream may name.
  std::unique_ptr<TKXComponent> (*Create)() = nullptr;

  // Compared without regard to case, as the streams were written; this class first, then its ancestors.
  const TKXPropInfo* FindProp(QByteArrayView name) const;
  const TKXDefinedProp* FindDefined(QByteArrayView name) const;
  bool InheritsFrom(const TKXClassInfo& other) const;
};

class TKXPersistent {
 public:
  TKXPersistent() = default;
  TKXPersistent(const TKXPersistent&) = delete;
  TKXPersistent& operator=(const TKXPersistent&) = delete;
  virtual ~TKXPersistent() = default;

  virtual const TKXClassInfo& ClassInfo() const = 0;
  QString ClassName() const { return QString::fromLatin1(ClassInfo().Name); }
};

// The legacy component: a name from the stream header and the inherited Tag.
class TKXComponent : public TKXPersistent {
 public:
  const TKXClassInfo& ClassInfo() const override;

  const QString& Name() const { return FName; }
  // Raises EComponentError unless the name is empty or an identifier (ASCII letters, digits, underscores,
  // not starting with a digit).
  void SetName(const QString& name);
  static bool IsValidIdent(QByteArrayView name);

  Integer Tag() const { return FTag; }
  void SetTag(Integer tag) { FTag = tag; }

  // Set while the reader fills the object in.
  bool Loading() const { return FLoading; }
  void SetLoading(bool loading) { FLoading = loading; }

 private:
  QString FName;
  Integer FTag = 0;
  bool FLoading = false;
};

extern const TKXClassInfo kComponentClass;

// Windows MulDiv: a × b / c to the nearest integer, halves away from zero; -1 when c is 0.
Integer MulDiv(Integer a, Integer b, Integer c);

// ---- Building the tables ---------------------------------------------------------------------------------

namespace kxprop {

template <typename T>
struct Getter;
template <typename C, typename R>
struct Getter<R (C::*)() const> {
  using Class = C;
};
template <typename T>
struct Setter;
template <typename C, typename A>
struct Setter<void (C::*)(A)> {
  using Class = C;
  using Arg = std::remove_cvref_t<A>;
};

// An ordinal property (integer, byte, word, Boolean, colour, enumeration or set) from a getter and a
// setter; Set = nullptr makes it read-only and never stored.
template <auto Get, auto Set>
constexpr TKXPropInfo Ord(const char* name, TKXPropType type, std::optional<Int64> def = std::nullopt,
                          const TKXEnumInfo* names = nullptr) {
  TKXPropInfo p;
  p.Name = name;
  p.Type = type;
  p.Enum = names;
  p.Default = def;
  p.GetOrd = [](const TKXPersistent& o) -> Int64 {
    return static_cast<Int64>((static_cast<const typename Getter<decltype(Get)>::Class&>(o).*Get)());
  };
  if constexpr (!std::is_null_pointer_v<decltype(Set)>) {
    p.SetOrd = [](TKXPersistent& o, Int64 v) {
      using S = Setter<decltype(Set)>;
      (static_cast<typename S::Class&>(o).*Set)(static_cast<typename S::Arg>(v));
    };
  } else {
    p.Stored = false;
  }
  return p;
}

template <auto Get, auto Set>
constexpr TKXPropInfo Enum(const char* name, const TKXEnumInfo& names, std::optional<Int64> def = std::nullopt) {
  return Ord<Get, Set>(name, TKXPropType::Enum, def, &names);
}

// A byte string, stored when not empty; Set = nullptr makes it read-only and never stored.
template <auto Get, auto Set>
constexpr TKXPropInfo Str(const char* name) {
  TKXPropInfo p;
  p.Name = name;
  p.Type = TKXPropType::String;
  p.GetStr = [](const TKXPersistent& o) -> QByteArray {
    return (static_cast<const typename Getter<decltype(Get)>::Class&>(o).*Get)();
  };
  if constexpr (!std::is_null_pointer_v<decltype(Set)>) {
    p.SetStr = [](TKXPersistent& o, const QByteArray& v) {
      (static_cast<typename Setter<decltype(Set)>::Class&>(o).*Set)(v);
    };
  } else {
    p.Stored = false;
  }
  return p;
}

// A nested object the owner holds (its getter returns a pointer).
template <auto Get>
constexpr TKXPropInfo Obj(const char* name) {
  TKXPropInfo p;
  p.Name = name;
  p.Type = TKXPropType::Object;
  p.GetObj = [](const TKXPersistent& o) -> TKXPersistent* {
    return (static_cast<const typename Getter<decltype(Get)>::Class&>(o).*Get)();
  };
  return p;
}

// Never written, but read when a stream has it.
constexpr TKXPropInfo NotStored(TKXPropInfo p) {
  p.Stored = false;
  return p;
}

}  // namespace kxprop
