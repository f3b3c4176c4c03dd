#include "platform/component.h"

#include "platform/exception.h"
#include "platform/messages.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>

namespace {

std::vector<TComponent*>& ReleaseQueue() {
  static std::vector<TComponent*> queue;
  return queue;
}

bool& FlushScheduled() {
  static bool scheduled = false;
  return scheduled;
}

QString NameKey(const QString& name) { return name.toLower(); }

bool IsAscii(const QString& s) {
  for (QChar c : s)
    if (c.unicode() >= 0x80) return false;
  return true;
}

char16_t AsciiLower(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c; }

// FNV-1a over the code units, A to Z taken as a to z.
size_t HashLowered(const QString& s, size_t seed) {
  uint64_t h = 0xcbf29ce484222325ull ^ uint64_t(seed);
  for (QChar c : s) {
    h ^= AsciiLower(c.unicode());
    h *= 0x100000001b3ull;
  }
  return size_t(h);
}

}  // namespace

bool TComponent::TNameKey::Same(const QString& a, const QString& b) {
  if (a.size() == b.size()) {
    bool ascii = true;
    for (qsizetype i = 0; i < a.size(); ++i) {
      const char16_t x = a.at(i).unicode(), y = b.at(i).unicode();
      if (x >= 0x80 || y >= 0x80) {
        ascii = false;
        break;
      }
      if (AsciiLower(x) != AsciiLower(y)) return false;
    }
    if (ascii) return true;
  } else if (IsAscii(a) && IsAscii(b)) {
    return false;
  }
  // Lower-casing may change the length of other names, or turn a letter into an ASCII one.
  return NameKey(a) == NameKey(b);
}

size_t TComponent::TNameKey::Hash(const QString& name, size_t seed) {
  // HashLowered and the test for ASCII in one pass.
  uint64_t h = 0xcbf29ce484222325ull ^ uint64_t(seed);
  char16_t any = 0;
  for (QChar c : name) {
    any |= c.unicode();
    h ^= AsciiLower(c.unicode());
    h *= 0x100000001b3ull;
  }
  if (any < 0x80) return size_t(h);
  // The lower-cased form, hashed as the ASCII path would: it may be ASCII itself.
  return HashLowered(NameKey(name), seed);
}

TComponent::TComponent(TComponent* owner) {
  if (owner) owner->InsertComponent(this);
}

TComponent::~TComponent() {
  Destroying();
  if (FGuard) *FGuard = nullptr;
  if (FReleased) {
    auto& queue = ReleaseQueue();
    queue.erase(std::remove(queue.begin(), queue.end(), this), queue.end());
  }
  // Tell the watchers, and forget the ones this component watched.
  std::vector<TComponent*> notifies;
  notifies.swap(FFreeNotifies);
  for (TComponent* c : notifies) {
    auto& list = c->FFreeNotifies;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    c->Notification(this, TOperation::opRemove);
  }
  DestroyComponents();
  if (FOwner) FOwner->RemoveComponent(this);
}

// --- Ownership ---------------------------------------------------------------------------------------

TComponent* TComponent::Components(int index) const {
  if (index < 0 || index >= int(FComponents.size()))
    throw EListError(SListIndexError(index));
  return FComponents[size_t(index)];
}

int TComponent::ComponentIndex() const {
  if (!FOwner) return -1;
  auto& list = FOwner->FComponents;
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : int(it - list.begin());
}

void TComponent::SetComponentIndex(int index) {
  if (!FOwner) return;
  auto& list = FOwner->FComponents;
  int cur = ComponentIndex();
  if (cur < 0) return;
  index = std::clamp(index, 0, int(list.size()) - 1);
  if (index == cur) return;
  list.erase(list.begin() + cur);
  list.insert(list.begin() + index, this);
}

void TComponent::Insert(TComponent* c) {
  FComponents.push_back(c);
  c->FOwner = this;
  if (!c->FName.isEmpty()) FNameIndex.insert(TNameKey{c->FName}, c);
}

void TComponent::Remove(TComponent* c) {
  // Components mostly go last first, or all of them first first when they move to another owner (after
  // one that stays, perhaps): looking from both ends finds either at once.
  for (size_t front = 0, back = FComponents.size(); front < back; ++front) {
    if (FComponents[front] == c) {
      FComponents.erase(FComponents.begin() + std::ptrdiff_t(front));
      break;
    }
    if (FComponents[--back] == c) {
      FComponents.erase(FComponents.begin() + std::ptrdiff_t(back));
      break;
    }
  }
  if (!c->FName.isEmpty() && !FNameIndex.isEmpty()) {
    auto f = FNameIndex.find(TNameKey{c->FName});
    if (f != FNameIndex.end() && f.value() == c) {
      FNameIndex.erase(f);
      NameFreed(c->FName);
    }
  }
  c->FOwner = nullptr;
}

void TComponent::InsertComponent(TComponent* component) {
  if (!component || component->FOwner == this) return;
  if (!component->FName.isEmpty()) {
    TComponent* other = FindComponent(component->FName);
    if (other && other != component)
      throw EComponentError(SDuplicateComponentName(component->FName));
  }
  if (component->FOwner) component->FOwner->RemoveComponent(component);
  Insert(component);
  Notification(component, TOperation::opInsert);
}

void TComponent::RemoveComponent(TComponent* component) {
  if (!component || component->FOwner != this) return;
  Notification(component, TOperation::opRemove);
  Remove(component);
}

void TComponent::TakeComponents(TComponent& source, TComponent* except) {
  if (&source == this) return;
  std::vector<TComponent*> moving, staying;
  moving.reserve(source.FComponents.size());
  for (TComponent* c : source.FComponents) (c == except ? staying : moving).push_back(c);
  if (moving.empty()) return;
  // The names go in first, one lookup each; a name taken here takes out those entered before it. An
  // owner without names (a document read into an empty one) takes the source's index as it stands.
  if (FNameIndex.isEmpty()) {
    FNameIndex.swap(source.FNameIndex);
    if (except && except->FOwner == &source && !except->FName.isEmpty()) {
      auto f = FNameIndex.find(TNameKey{except->FName});
      if (f != FNameIndex.end() && f.value() == except) FNameIndex.erase(f);
    }
  } else {
    FNameIndex.reserve(FNameIndex.size() + source.FNameIndex.size());
  }
  for (size_t i = 0; i < moving.size() && !source.FNameIndex.isEmpty(); ++i) {
    const QString& name = moving[i]->FName;
    if (name.isEmpty()) continue;
    TComponent*& slot = FNameIndex[TNameKey{name}];
    if (!slot) {
      slot = moving[i];
      continue;
    }
    for (size_t j = 0; j < i; ++j)
      if (!moving[j]->FName.isEmpty()) FNameIndex.remove(TNameKey{moving[j]->FName});
    throw EComponentError(SDuplicateComponentName(name));
  }
  for (TComponent* c : moving) source.Notification(c, TOperation::opRemove);
  source.FComponents = std::move(staying);
  source.FNameIndex.clear();
  source.FNumberHints.clear();
  if (!source.FComponents.empty() && !except->FName.isEmpty()) source.FNameIndex.insert(TNameKey{except->FName}, except);
  FComponents.reserve(FComponents.size() + moving.size());
  for (TComponent* c : moving) {
    c->FOwner = this;
    FComponents.push_back(c);
  }
  for (TComponent* c : moving) Notification(c, TOperation::opInsert);
}

void TComponent::ReserveComponents(int count) {
  if (count <= 0) return;
  const size_t wanted = FComponents.size() + size_t(count);
  // Geometric, so that many small reservations cost no more than the growth they replace.
  if (FComponents.capacity() < wanted) FComponents.reserve(std::max(wanted, 2 * FComponents.capacity()));
  FNameIndex.reserve(FNameIndex.size() + count);
}

void TComponent::DestroyComponents() {
  // An owner that goes as a whole drops its names at once instead of one by one as its components go;
  // nothing can then find a component that is half freed.
  if (FDestroying) {
    FNameIndex.clear();
    FNumberHints.clear();
  }
  // Freeing one component may free others of the list (a parent frees its children), so the list is
  // read afresh each time.
  while (!FComponents.empty()) {
    TComponent* c = FComponents.back();
    Remove(c);
    delete c;
  }
}

TComponent* TComponent::FindComponent(const QString& name) const {
  // An owner without names (the document a project is opened into) answers without hashing the name.
  if (name.isEmpty() || FNameIndex.isEmpty()) return nullptr;
  return FNameIndex.value(TNameKey{name}, nullptr);
}

int64_t TComponent::FirstFreeNumber(const QString& stem, int64_t from) const {
  const QString key = NameKey(stem);
  auto hint = FNumberHints.find(key);
  const bool goOn = hint != FNumberHints.end() && hint->From <= from && from <= hint->Next;
  int64_t n = goOn ? hint->Next : from;
  while (FNameIndex.contains(TNameKey{key + QString::number(n)})) ++n;
  if (goOn) hint->Next = n;
  else FNumberHints.insert(key, TNumberHint{from, n});
  return n;
}

void TComponent::NameFreed(const QString& name) {
  if (FNumberHints.isEmpty()) return;
  const QString key = NameKey(name);
  // Every split of the name into a stem and a trailing run of digits may be one a hint counts.
  for (qsizetype k = key.size() - 1; k >= 0 && key.at(k) >= QLatin1Char('0') && key.at(k) <= QLatin1Char('9'); --k) {
    auto hint = FNumberHints.find(key.left(k));
    if (hint == FNumberHints.end()) continue;
    const QStringView digits = QStringView(key).mid(k);
    bool ok = false;
    const int64_t n = digits.toLongLong(&ok);
    if (!ok || QString::number(n) != digits || n < hint->From || n >= hint->Next) continue;
    hint->Next = n;
  }
}

// --- Names -------------------------------------------------------------------------------------------

bool TComponent::IsValidIdent(const QString& name) {
  if (name.isEmpty()) return false;
  for (qsizetype i = 0; i < name.size(); ++i) {
    const QChar c = name[i];
    const char16_t u = c.unicode();
    // Names are ASCII nearly always (every object read is named): its letters and digits are told apart
    // without asking the character tables.
    const bool ok = u < 0x80 ? u == u'_' || (char16_t(u | 0x20) >= u'a' && char16_t(u | 0x20) <= u'z') ||
                                   (i > 0 && u >= u'0' && u <= u'9')
                             : c.isLetter() || (i > 0 && c.isDigit());
    if (!ok) return false;
  }
  return true;
}

void TComponent::SetName(const QString& name) {
  if (name == FName) return;
  if (!name.isEmpty() && !IsValidIdent(name))
    throw EComponentError(SInvalidComponentName(name));
  if (FOwner && !name.isEmpty()) {
    if (FName.isEmpty()) {
      // A first name (every object of a load gets one): one lookup finds the component that holds it or
      // enters this one.
      TComponent*& slot = FOwner->FNameIndex[TNameKey{name}];
      if (slot && slot != this) throw EComponentError(SDuplicateComponentName(name));
      slot = this;
      FName = name;
      return;
    }
    TComponent* other = FOwner->FindComponent(name);
    if (other && other != this) throw EComponentError(SDuplicateComponentName(name));
  }
  ChangeName(name);
}

void TComponent::ChangeName(const QString& name) {
  if (FOwner) {
    if (!FName.isEmpty()) {
      auto f = FOwner->FNameIndex.find(TNameKey{FName});
      if (f != FOwner->FNameIndex.end() && f.value() == this) {
        FOwner->FNameIndex.erase(f);
        FOwner->NameFreed(FName);
      }
    }
    if (!name.isEmpty()) FOwner->FNameIndex.insert(TNameKey{name}, this);
  }
  FName = name;
}

// --- States ------------------------------------------------------------------------------------------

void TComponent::Loaded() { FLoading = false; }

void TComponent::Destroying() {
  if (FDestroying) return;
  FDestroying = true;
  for (TComponent* c : FComponents) c->Destroying();
}

// --- Notifications -----------------------------------------------------------------------------------

void TComponent::Notification(TComponent*, TOperation) {}

void TComponent::FreeNotification(TComponent* other) {
  if (!other || other == this) return;
  if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), other) == FFreeNotifies.end())
    FFreeNotifies.push_back(other);
  if (std::find(other->FFreeNotifies.begin(), other->FFreeNotifies.end(), this) == other->FFreeNotifies.end())
    other->FFreeNotifies.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent* other) {
  if (!other) return;
  FFreeNotifies.erase(std::remove(FFreeNotifies.begin(), FFreeNotifies.end(), other), FFreeNotifies.end());
  auto& list = other->FFreeNotifies;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

// --- Deferred freeing --------------------------------------------------------------------------------

void TComponent::Release() {
  if (FReleased) return;
  auto& queue = ReleaseQueue();
  FReleased = true;
  queue.push_back(this);
  if (!FlushScheduled() && QCoreApplication::instance()) {
    FlushScheduled() = true;
    QTimer::singleShot(0, QCoreApplication::instance(), [] {
      FlushScheduled() = false;
      FlushReleased();
    });
  }
}

bool TComponent::IsReleased() const { return FReleased; }

void TComponent::FlushReleased() {
  auto& queue = ReleaseQueue();
  // Each destructor takes its component out of the queue.
  while (!queue.empty()) delete queue.front();
}

int TComponent::ReleasedCount() { return int(ReleaseQueue().size()); }
