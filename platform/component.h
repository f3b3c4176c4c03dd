#pragma once

// Components: ownership, names and the deferred-free queue.
//
// An owner frees the components it owns when it goes; a component freed on its own leaves its owner's
// list. Names are unique among the components of one owner, compared without regard to case. Freeing is
// plain `delete` through whichever link the caller holds; `Release` defers it to the next flush, for
// objects that must not vanish while one of their own handlers is still running.
//
// C++ destroys the derived parts before the base frees the owned components. A derived class whose owned
// components still use it while they go (a document root whose objects ask it for state) calls
// Destroying() at the start of its destructor and DestroyComponents() before its own parts are gone.

#include <QHash>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

enum class TOperation : uint8_t { opInsert, opRemove };

class TComponent {
 public:
  explicit TComponent(TComponent* owner = nullptr);
  virtual ~TComponent();
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  virtual QString ClassName() const { return QStringLiteral("TComponent"); }

  // --- Ownership ---------------------------------------------------------------------------------------
  TComponent* Owner() const { return FOwner; }
  int ComponentCount() const { return int(FComponents.size()); }
  TComponent* Components(int index) const;
  // Position in the owner's list; -1 without owner.
  int ComponentIndex() const;
  void SetComponentIndex(int index);
  // Takes a component over from its current owner (if any).
  void InsertComponent(TComponent* component);
  // The component stays alive and has no owner afterwards.
  void RemoveComponent(TComponent* component);
  // Takes over every component of source but except, in their order, after this one's own: what a
  // RemoveComponent and an InsertComponent of each would leave, notifications included, in one change
  // of each list. Raises EComponentError before anything moves when one of their names is taken here.
  void TakeComponents(TComponent& source, TComponent* except = nullptr);
  // Makes room for count components more, so that an owner about to take many (a reader that knows how
  // many objects it makes) grows its lists once.
  void ReserveComponents(int count);
  // Frees every owned component, the last first. An owner being destroyed forgets all their names first.
  void DestroyComponents();
  // The owned component of that name (any case); nullptr for an empty name or none.
  TComponent* FindComponent(const QString& name) const;
  // The first n >= from for which stem followed by n names no owned component. Asking again for the same
  // stem goes on from the last answer while no name of that stem below it was freed, so that naming many
  // components of one stem costs no more than naming one.
  int64_t FirstFreeNumber(const QString& stem, int64_t from) const;

  // --- Names -------------------------------------------------------------------------------------------
  QString Name() const { return FName; }
  // Raises EComponentError for a name that is not an identifier or that another component of the same
  // owner carries. The empty name is always allowed.
  virtual void SetName(const QString& name);
  static bool IsValidIdent(const QString& name);

  // --- Tags --------------------------------------------------------------------------------------------
  intptr_t Tag() const { return FTags ? FTags->Tag : 0; }
  void SetTag(intptr_t tag) {
    if (tag || FTags) Tags().Tag = tag;
  }
  QString TagString() const { return FTags ? FTags->TagString : QString(); }
  void SetTagString(const QString& s) {
    if (!s.isEmpty() || FTags) Tags().TagString = s;
  }
  void* TagObject() const { return FTags ? FTags->TagObject : nullptr; }
  void SetTagObject(void* o) {
    if (o || FTags) Tags().TagObject = o;
  }

  // --- States ------------------------------------------------------------------------------------------
  bool IsLoading() const { return FLoading; }
  bool IsDestroying() const { return FDestroying; }
  // The component-level updating state (distinct from the control's counted update brackets).
  bool IsComponentUpdating() const { return FUpdatingState; }
  // Enters the loading state; Loaded() ends it. A reader sets it while it fills properties.
  void BeginLoading() { FLoading = true; }
  // Called when loading is over: the base clears the loading state. Overrides call it first.
  virtual void Loaded();
  void Updating() { FUpdatingState = true; }
  void Updated() { FUpdatingState = false; }
  // Marks this component and everything it owns as being destroyed. The destructor calls it; a derived
  // destructor that tears down state others may query calls it first.
  void Destroying();

  // --- Notifications -----------------------------------------------------------------------------------
  // Asks to hear (through Notification with opRemove) when the other component goes; both directions
  // are kept, so either may be freed first.
  void FreeNotification(TComponent* other);
  void RemoveFreeNotification(TComponent* other);

  // --- Deferred freeing --------------------------------------------------------------------------------
  // Queues the component for freeing at the next flush; freeing it earlier takes it out of the queue.
  void Release();
  bool IsReleased() const;
  // Frees everything queued (also what freeing queues on the way). The programs call it when idle; when
  // a Qt application object exists, Release schedules a flush on its event loop.
  static void FlushReleased();
  static int ReleasedCount();

 protected:
  // An owned component was inserted or removed, or a component this one watches is going.
  virtual void Notification(TComponent* component, TOperation operation);
  // Sets the name without the checks (after they passed).
  void ChangeName(const QString& name);

 private:
  void Insert(TComponent* c);
  void Remove(TComponent* c);
  // A name left the index: hints that counted it as taken stop before it.
  void NameFreed(const QString& name);

  // A name as the index keys it: two keys are equal when their lower-cased forms are, and hash alike.
  // ASCII names, nearly all of them, are compared and hashed in place, without a lower-cased copy.
  // The hash is made once with the key and kept in it: the index compares it before the names, so that a
  // probe past other names does not read their characters.
  struct TNameKey {
    QString Name;
    size_t Hashed;
    explicit TNameKey(const QString& name) : Name(name), Hashed(Hash(name, 0)) {}
    static bool Same(const QString& a, const QString& b);
    static size_t Hash(const QString& name, size_t seed);
    friend bool operator==(const TNameKey& a, const TNameKey& b) { return a.Hashed == b.Hashed && Same(a.Name, b.Name); }
    friend size_t qHash(const TNameKey& k, size_t seed) { return k.Hashed ^ seed; }
  };

  TComponent* FOwner = nullptr;
  std::vector<TComponent*> FComponents;
  QHash<TNameKey, TComponent*> FNameIndex;  // names of the owned components
  // By lower-cased stem: stem + n names an owned component for every From <= n < Next.
  struct TNumberHint {
    int64_t From, Next;
  };
  mutable QHash<QString, TNumberHint> FNumberHints;
  std::vector<TComponent*> FFreeNotifies;
  QString FName;
  // The tags, which few components use, made when the first is set.
  struct TTags {
    intptr_t Tag = 0;
    QString TagString;
    void* TagObject = nullptr;
  };
  TTags& Tags() {
    if (!FTags) FTags = std::make_unique<TTags>();
    return *FTags;
  }
  std::unique_ptr<TTags> FTags;
  bool FLoading = false;
  bool FDestroying = false;
  // In the queue of Release: only such a component looks for itself there when it goes.
  bool FReleased = false;
  bool FUpdatingState = false;

  template <typename T>
  friend class TGuardedPtr;
  // Shared with guarded pointers; cleared when the component goes.
  std::shared_ptr<TComponent*> FGuard;
};

// A non-owning pointer that reads as nullptr once its component is freed.
template <typename T>
class TGuardedPtr {
 public:
  TGuardedPtr() = default;
  TGuardedPtr(T* p) { Reset(p); }  // NOLINT: implicit like a raw pointer
  TGuardedPtr& operator=(T* p) {
    Reset(p);
    return *this;
  }
  void Reset(T* p) {
    FPtr = p;
    FGuard.reset();
    if (p) {
      TComponent* c = p;
      if (!c->FGuard) c->FGuard = std::make_shared<TComponent*>(c);
      FGuard = c->FGuard;
    }
  }
  T* Get() const {
    auto g = FGuard.lock();
    return g && *g ? FPtr : nullptr;
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const T* p) const { return Get() == p; }

 private:
  T* FPtr = nullptr;
  std::weak_ptr<TComponent*> FGuard;
};
