/*
 * Checks ownership, naming, deferred freeing and free notifications of components, then the parent
 * and child tree and the update brackets of objects. Owner and parent are separate links, and
 * several tests give one object both to see that it is freed once and leaves both sides. Small
 * subclasses write their destruction, notifications or finished updates into logs that the tests
 * compare with the expected order. Moving many components at once is checked against a second,
 * equal setup where they move one by one.
 */
#include "platform/component.h"
#include "platform/exception.h"
#include "platform/fmx_object.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Records its own destruction and what the owner's state looked like then.
class TTracked : public TComponent {
 public:
  // The log may be null for a component whose end is of no interest; otherwise it must outlive the
  // component, which writes to it while dying.
  TTracked(TComponent* owner, std::vector<QString>* log, QString tag) : TComponent(owner), FLog(log), FTagName(std::move(tag)) {}
  ~TTracked() override {
    // A component freed by its owner has left it already.
    if (FLog) FLog->push_back(FTagName + (Owner() ? "+owner" : ""));
  }
  // Holds addresses of components that are going away, so they may be compared but not followed.
  std::vector<TComponent*> Removed;

 protected:
  void Notification(TComponent* c, TOperation op) override {
    if (op == TOperation::opRemove) Removed.push_back(c);
  }

 private:
  std::vector<QString>* FLog;
  QString FTagName;
};

// Takes a copy, so the caller's log keeps its order; used where the order of events is not part of
// the rule.
std::vector<QString> Sorted(std::vector<QString> v) {
  std::sort(v.begin(), v.end());
  return v;
}

}  // namespace

TEST(Component, OwnerFreesItsComponentsLastFirst) {
  std::vector<QString> log;
  auto* owner = new TComponent();
  new TTracked(owner, &log, "a");
  new TTracked(owner, &log, "b");
  auto* c = new TTracked(owner, &log, "c");
  EXPECT_EQ(owner->ComponentCount(), 3);
  EXPECT_EQ(c->ComponentIndex(), 2);
  delete owner;
  // The bare tags also show that each component had no owner left when its destructor ran;
  // otherwise an entry would read "c+owner".
  EXPECT_EQ(log, (std::vector<QString>{"c", "b", "a"}));
}

TEST(Component, FreeingAComponentLeavesItsOwner) {
  TComponent owner;
  auto* a = new TComponent(&owner);
  a->SetName("A");
  auto* b = new TComponent(&owner);
  delete a;
  EXPECT_EQ(owner.ComponentCount(), 1);
  EXPECT_EQ(owner.Components(0), b);
  // Asked in the other case, so the entry must be gone from the lookup that ignores case, not just
  // from the list.
  EXPECT_EQ(owner.FindComponent("a"), nullptr);
  // After the deletion b has moved from index 1 to 0, and an index equal to the count raises.
  EXPECT_THROW(owner.Components(1), EListError);
}

TEST(Component, NamesAreUniqueWithoutRegardToCase) {
  TComponent owner;
  auto* a = new TComponent(&owner);
  auto* b = new TComponent(&owner);
  a->SetName("Shape1");
  EXPECT_EQ(owner.FindComponent("SHAPE1"), a);
  EXPECT_THROW(b->SetName("shape1"), EComponentError);
  // The refused name changes neither side: b stays unnamed and the lookup still leads to a.
  EXPECT_EQ(b->Name(), "");
  EXPECT_EQ(owner.FindComponent("shape1"), a);
  a->SetName("SHAPE1");  // its own name in another case
  EXPECT_EQ(a->Name(), "SHAPE1");
  b->SetName("Shape2");
  a->SetName("");  // empty names are never taken
  b->SetName("");
  // Both components are unnamed now, which is no clash, and an empty name finds neither of them.
  EXPECT_EQ(owner.FindComponent(""), nullptr);
  a->SetName("Shape1");
  EXPECT_EQ(owner.FindComponent("shape1"), a);
  // A component without owner may carry any valid name.
  TComponent lone;
  lone.SetName("Shape1");
  EXPECT_EQ(lone.Name(), "Shape1");
}

// Names match when their lower-cased forms do, whether they are ASCII or not, and whichever of the two
// is stored.
TEST(Component, NamesMatchByTheirLowerCasedForms) {
  // The stored name is set on one component and the asked one is used for the lookup and for a
  // second component. Lower-casing works character by character in the last row: "STRASSE" becomes
  // "strasse", which still differs from the stored name with its sharp s, so both may exist side
  // by side.
  const struct {
    const char16_t* stored;
    const char16_t* asked;
    bool same;
  } cases[] = {
      {u"Shape1", u"sHAPE1", true},
      {u"Shape1", u"Shape10", false},
      {u"Shape1", u"Shape", false},
      {u"\u00C4pfel", u"\u00E4PFEL", true},
      {u"\u00C4pfel", u"Apfel", false},
      {u"\u212Aey", u"KEY", true},  // the Kelvin sign lower-cases to an ASCII k
      {u"key", u"\u212Aey", true},
      {u"Stra\u00DFe", u"STRASSE", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(QString::fromUtf16(c.stored).toStdString() + " / " + QString::fromUtf16(c.asked).toStdString());
    TComponent owner;
    auto* a = new TComponent(&owner);
    auto* b = new TComponent(&owner);
    a->SetName(QString::fromUtf16(c.stored));
    EXPECT_EQ(owner.FindComponent(QString::fromUtf16(c.asked)), c.same ? a : nullptr);
    if (c.same) {
      // The lookup and the check for a taken name must agree: what finds a may not be given to b.
      EXPECT_THROW(b->SetName(QString::fromUtf16(c.asked)), EComponentError);
    } else {
      b->SetName(QString::fromUtf16(c.asked));
      EXPECT_EQ(owner.FindComponent(QString::fromUtf16(c.asked)), b);
    }
    // Holds whether b was refused or took its own name, so neither outcome disturbs the entry of
    // a.
    EXPECT_EQ(owner.FindComponent(QString::fromUtf16(c.stored)), a);
    // Renamed or gone, the old name is free again.
    a->SetName("Other");
    EXPECT_EQ(owner.FindComponent(QString::fromUtf16(c.stored)), nullptr);
    // The name is set again so that the deletion below has an entry to remove; after the renaming
    // alone there would be none under this name.
    a->SetName(QString::fromUtf16(c.stored));
    delete a;
    EXPECT_EQ(owner.FindComponent(QString::fromUtf16(c.stored)), nullptr);
  }
}

TEST(Component, InvalidNamesRaise) {
  struct Case { const char* name; bool valid; };
  // A digit may not come first, be it ASCII as in "1Line" or the Arabic-Indic digit U+0663, yet
  // either may follow a letter. The signs such as @ and [ sit directly beside the letter and digit
  // ranges, so a range check that is off by one shows. U+00D7 is the multiplication sign, which is
  // no letter although it lies among the accented ones.
  const Case cases[] = {{"Line1", true}, {"_x", true}, {"a_b_9", true}, {"1Line", false}, {"Line 1", false},
                        {"Line-1", false}, {"Line.1", false}, {"Ä", true},
                        // the ASCII characters beside the letters and digits, and letters and digits beyond ASCII
                        {"a@", false}, {"a[", false}, {"a`", false}, {"a{", false}, {"a/", false}, {"a:", false},
                        {"Az", true}, {"zA", true}, {"Z9", true}, {"a0", true}, {"\u00B5", true},
                        {"x\u0663", true}, {"\u0663x", false}, {"x\u00D7", false}};
  for (const auto& c : cases) {
    // Without an owner no other name can clash, so only the form of the name decides.
    TComponent comp;
    if (c.valid) {
      EXPECT_NO_THROW(comp.SetName(QString::fromUtf8(c.name))) << c.name;
      EXPECT_EQ(comp.Name(), QString::fromUtf8(c.name));
    } else {
      EXPECT_THROW(comp.SetName(QString::fromUtf8(c.name)), EComponentError) << c.name;
      EXPECT_EQ(comp.Name(), "");
    }
  }
  try {
    TComponent comp;
    comp.SetName("1x");
  } catch (const Exception& e) {
    // The text starts with the name of the exception class, and the message quotes the refused
    // name.
    EXPECT_EQ(ExceptionText(e), "EComponentError: '1x' is not a valid component name");
  }
}

TEST(Component, InsertComponentMovesOwnershipAndChecksNames) {
  TComponent o1, o2;
  auto* a = new TComponent(&o1);
  a->SetName("A");
  auto* other = new TComponent(&o2);
  other->SetName("a");
  // "A" clashes with the "a" already in o2. The check comes before a leaves o1, so a refused
  // insertion does not leave it without an owner.
  EXPECT_THROW(o2.InsertComponent(a), EComponentError);
  EXPECT_EQ(a->Owner(), &o1);
  other->SetName("B");
  // No removal from o1 is needed first: the insertion takes the component out of its old owner,
  // list and name lookup included.
  o2.InsertComponent(a);
  EXPECT_EQ(a->Owner(), &o2);
  EXPECT_EQ(o1.ComponentCount(), 0);
  EXPECT_EQ(o2.FindComponent("A"), a);
  EXPECT_EQ(o1.FindComponent("A"), nullptr);
  o2.RemoveComponent(a);
  EXPECT_EQ(a->Owner(), nullptr);
  // Removing a component only ends the ownership, so freeing it is now up to the caller.
  delete a;
}

TEST(Component, ComponentIndexCanBeSet) {
  TComponent owner;
  auto* a = new TComponent(&owner);
  auto* b = new TComponent(&owner);
  auto* c = new TComponent(&owner);
  // The order a, b, c becomes c, a, b: the others move up by one.
  c->SetComponentIndex(0);
  EXPECT_EQ(owner.Components(0), c);
  EXPECT_EQ(a->ComponentIndex(), 1);
  EXPECT_EQ(b->ComponentIndex(), 2);
  // An index past the end is cut to the last place, giving c, b, a.
  a->SetComponentIndex(99);
  EXPECT_EQ(owner.Components(2), a);
  // Without an owner there is no position, and -1 says so.
  EXPECT_EQ(TComponent().ComponentIndex(), -1);
}

TEST(Component, ReleaseDefersFreeingUntilFlush) {
  std::vector<QString> log;
  auto* owner = new TComponent();
  auto* a = new TTracked(owner, &log, "a");
  auto* b = new TTracked(nullptr, &log, "b");
  a->Release();
  // Releasing twice queues once. A second entry would make the count below 3 and would have the
  // flush free the same component again.
  a->Release();
  b->Release();
  // The queue is static, shared by all components in the process, so this count relies on nothing
  // else being queued.
  EXPECT_EQ(TComponent::ReleasedCount(), 2);
  EXPECT_TRUE(log.empty());
  // Freeing a queued component takes it out of the queue.
  delete owner;
  EXPECT_EQ(log, std::vector<QString>{"a"});
  EXPECT_EQ(TComponent::ReleasedCount(), 1);
  EXPECT_TRUE(b->IsReleased());
  // Frees b, whose pointer must not be used from here on.
  TComponent::FlushReleased();
  EXPECT_EQ(log, (std::vector<QString>{"a", "b"}));
  EXPECT_EQ(TComponent::ReleasedCount(), 0);
}

TEST(Component, GuardedPointerAndFreeNotification) {
  auto* watcher = new TTracked(nullptr, nullptr, "w");
  auto* target = new TComponent();
  TGuardedPtr<TComponent> g(target);
  watcher->FreeNotification(target);
  EXPECT_EQ(g.Get(), target);
  delete target;
  EXPECT_EQ(g.Get(), nullptr);
  EXPECT_FALSE(g);
  // Compares the address alone; the component behind it is already freed.
  EXPECT_EQ(watcher->Removed, std::vector<TComponent*>{target});
  // The watcher going first leaves nothing dangling behind.
  auto* t2 = new TComponent();
  watcher->FreeNotification(t2);
  // The watcher goes before the component it watches, so t2 must have forgotten it by the time t2
  // is freed, or it would call into freed memory.
  delete watcher;
  delete t2;
}

namespace {

// Records the notifications it hears as "insert X" and "remove X" (X the tag string).
class TLoggingOwner : public TComponent {
 public:
  std::vector<QString> Log;

 protected:
  void Notification(TComponent* c, TOperation op) override {
    // Tag strings identify the components because some of them have no name and the tags are the
    // same in both setups compared.
    Log.push_back((op == TOperation::opInsert ? "insert " : "remove ") + c->TagString());
  }
};

struct TOwners {
  TLoggingOwner source, target;
  // Indexed like the source names, so made[2] carries the tag n2. The pointers are not owned;
  // whichever owner holds the component at the end frees it.
  std::vector<TComponent*> made;
};

// The source's components named as given (tag strings n0, n1, ...), the target's own with their names.
void Fill(TOwners& o, const std::vector<QString>& sourceNames, const std::vector<QString>& targetNames) {
  for (size_t i = 0; i < targetNames.size(); ++i) {
    auto* c = new TComponent(&o.target);
    c->SetTagString("own" + QString::number(i));
    c->SetName(targetNames[i]);
  }
  for (size_t i = 0; i < sourceNames.size(); ++i) {
    auto* c = new TComponent(&o.source);
    c->SetTagString("n" + QString::number(i));
    c->SetName(sourceNames[i]);
    o.made.push_back(c);
  }
  // Filling may have been logged as well, so both logs start empty and hold the move only.
  o.source.Log.clear();
  o.target.Log.clear();
}

std::vector<QString> TagsOf(const TComponent& owner) {
  std::vector<QString> tags;
  for (int i = 0; i < owner.ComponentCount(); ++i) tags.push_back(owner.Components(i)->TagString());
  return tags;
}

}  // namespace

// Each case is built twice. One pair moves its components singly with RemoveComponent and
// InsertComponent, the other with one call of TakeComponents. Lists, logs, owners, name lookups
// and free numbers must then agree.
TEST(Component, TakeComponentsLeavesWhatMovingEachWould) {
  struct Case {
    const char* name;
    std::vector<QString> sourceNames, targetNames;
    int except;  // the source's component that stays, -1 for none
  };
  // Unnamed entries lie between and after the named ones, since they move too but have no place in
  // the name lookup. The two Shape names matter to the FirstFreeNumber checks.
  const std::vector<QString> names = {"Shape1", "", "Text1", "Shape2", ""};
  const Case cases[] = {
      {"into an empty owner", names, {}, -1},
      {"after the owner's own", names, {"Own1", ""}, -1},
      {"one kept back, named", names, {"Own1"}, 0},
      {"one kept back, named, into an empty owner", names, {}, 3},
      {"one kept back, unnamed", names, {}, 1},
      {"nothing named", {"", ""}, {"Shape1"}, -1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    TOwners each, all;
    Fill(each, k.sourceNames, k.targetNames);
    Fill(all, k.sourceNames, k.targetNames);
    // The hints remember names counted as taken before the move.
    for (TOwners* o : {&each, &all}) {
      o->source.FirstFreeNumber("Shape", 1);
      o->target.FirstFreeNumber("Shape", 1);
    }
    // A null pointer stands for an except of -1 and tells TakeComponents that nothing stays
    // behind.
    TComponent* keptEach = k.except < 0 ? nullptr : each.made[size_t(k.except)];
    TComponent* keptAll = k.except < 0 ? nullptr : all.made[size_t(k.except)];
    std::vector<TComponent*> moving;
    for (TComponent* c : each.made)
      if (c != keptEach) moving.push_back(c);
    // Removal runs from the last to the first, insertion from the first to the last, so the target
    // receives the components in the order they had in the source.
    for (auto it = moving.rbegin(); it != moving.rend(); ++it) each.source.RemoveComponent(*it);
    for (TComponent* c : moving) each.target.InsertComponent(c);
    all.target.TakeComponents(all.source, keptAll);

    EXPECT_EQ(TagsOf(all.target), TagsOf(each.target));
    EXPECT_EQ(TagsOf(all.source), TagsOf(each.source));
    // The source may let go of its components in any order, so its logs are sorted; the target
    // must report the insertions in exactly the same order.
    EXPECT_EQ(Sorted(all.source.Log), Sorted(each.source.Log));
    EXPECT_EQ(all.target.Log, each.target.Log);
    for (size_t i = 0; i < all.made.size(); ++i) {
      // An except of -1 turns into the largest size_t, which no index equals, so then every
      // component is expected in the target.
      EXPECT_EQ(all.made[i]->Owner(), i == size_t(k.except) ? &all.source : &all.target);
      const QString& name = k.sourceNames[i];
      if (name.isEmpty()) continue;
      TComponent* holder = i == size_t(k.except) ? &all.source : &all.target;
      TComponent* other = i == size_t(k.except) ? &all.target : &all.source;
      // Upper case is asked on purpose: the moved entry must still match without regard to case
      // under its new owner.
      EXPECT_EQ(holder->FindComponent(name.toUpper()), all.made[i]) << name.toStdString();
      EXPECT_EQ(other->FindComponent(name), nullptr) << name.toStdString();
    }
    EXPECT_EQ(all.source.FirstFreeNumber("Shape", 1), each.source.FirstFreeNumber("Shape", 1));
    EXPECT_EQ(all.target.FirstFreeNumber("Shape", 1), each.target.FirstFreeNumber("Shape", 1));
  }
}

TEST(Component, TakeComponentsRaisesBeforeAnythingMovesForATakenName) {
  TOwners o;
  // Of the source's components, n0 with "Shape1" and the unnamed n1 come before n2, whose "Shape2"
  // clashes with the target's "SHAPE2". The failure so comes after names that would have been
  // acceptable.
  Fill(o, {"Shape1", "", "Shape2", "Shape3"}, {"Own1", "SHAPE2"});
  const std::vector<QString> source = TagsOf(o.source), target = TagsOf(o.target);
  EXPECT_THROW(o.target.TakeComponents(o.source), EComponentError);
  EXPECT_EQ(TagsOf(o.source), source);
  EXPECT_EQ(TagsOf(o.target), target);
  EXPECT_TRUE(o.source.Log.empty());
  EXPECT_TRUE(o.target.Log.empty());
  // The names entered before the clash were taken out again; the source still finds its own.
  EXPECT_EQ(o.target.FindComponent("Shape1"), nullptr);
  // The clashing name must still lead to the target's own component and not to the one that was
  // refused.
  EXPECT_EQ(o.target.FindComponent("shape2")->TagString(), "own1");
  for (TComponent* c : o.made) {
    EXPECT_EQ(c->Owner(), &o.source);
    if (!c->Name().isEmpty()) {
      EXPECT_EQ(o.source.FindComponent(c->Name()), c);
    }
  }
}

TEST(Component, LoadingStateEndsWithLoaded) {
  TComponent c;
  EXPECT_FALSE(c.IsLoading());
  c.BeginLoading();
  EXPECT_TRUE(c.IsLoading());
  // Loaded ends the state itself; no separate closing call is needed.
  c.Loaded();
  EXPECT_FALSE(c.IsLoading());
}

// ---- Objects: parent and children -------------------------------------------------------------------

namespace {

class TLoggedObject : public TFmxObject {
 public:
  // The log may be null and is not owned. It has to outlive the object, whose destructor writes to
  // it.
  TLoggedObject(TComponent* owner, std::vector<QString>* log, QString tag) : TFmxObject(owner), FLog(log), FTagName(std::move(tag)) {}
  ~TLoggedObject() override {
    if (FLog) FLog->push_back("free " + FTagName);
  }
  int Finished = 0;

 protected:
  // Counted even without a log, so tests can check how often an update finished as well as in
  // which order.
  void FinishUpdate() override {
    ++Finished;
    if (FLog) FLog->push_back("end " + FTagName);
  }

 private:
  std::vector<QString>* FLog;
  QString FTagName;
};

}  // namespace

TEST(FmxObject, ChildrenKeepOrderAndIndexCanBeSet) {
  TFmxObject parent;
  auto* a = new TFmxObject(nullptr);
  auto* b = new TFmxObject(nullptr);
  auto* c = new TFmxObject(nullptr);
  a->SetParent(&parent);
  b->SetParent(&parent);
  parent.InsertObject(0, c);
  EXPECT_EQ(parent.ChildrenList(), (std::vector<TFmxObject*>{c, a, b}));
  EXPECT_EQ(b->Index(), 2);
  // The front is the end of the list and the back its start, so c goes from index 0 to 2.
  c->BringToFront();
  EXPECT_EQ(parent.ChildrenList(), (std::vector<TFmxObject*>{a, b, c}));
  b->SendToBack();
  EXPECT_EQ(parent.ChildrenList(), (std::vector<TFmxObject*>{b, a, c}));
  // The index is the final place: b, a, c becomes b, c, a.
  c->SetIndex(1);
  EXPECT_EQ(parent.ChildrenList(), (std::vector<TFmxObject*>{b, c, a}));
  parent.AddObject(b);  // already a child: moves to the end
  EXPECT_EQ(parent.ChildrenList(), (std::vector<TFmxObject*>{c, a, b}));
  parent.RemoveObject(a);
  EXPECT_EQ(a->Parent(), nullptr);
  EXPECT_EQ(parent.ChildrenCount(), 2);
  // A removed child belongs to nobody here, so it has to be freed by hand.
  delete a;
  EXPECT_THROW(parent.Children(5), EListError);
}

// Every child knows its place after each kind of change to the list, wherever in the list it happens
// (an index remembered from before the change must never answer).
TEST(FmxObject, IndexFollowsEveryChangeOfTheList) {
  TFmxObject parent, other;
  std::vector<TFmxObject*> kids;
  for (int i = 0; i < 12; ++i) {
    kids.push_back(new TFmxObject(nullptr));
    kids.back()->SetParent(&parent);
  }
  // Asks each listed child for its index, so a wrong answer shows also for children the step did
  // not touch.
  const auto check = [&](const char* step) {
    const auto& list = parent.ChildrenList();
    for (size_t i = 0; i < list.size(); ++i) EXPECT_EQ(list[i]->Index(), int(i)) << step;
  };
  check("appended");
  // The steps run in turn, each on the list the previous ones left. The first moves child 3 to
  // index 9, which shifts children 4 to 9 down by one; later ones move to either end, take a child
  // out and back, lend one to another parent and free one.
  const std::function<void()> steps[] = {
      [&] { kids[3]->SetIndex(9); },
      [&] { kids[10]->SetIndex(0); },
      [&] { kids[5]->BringToFront(); },
      [&] { kids[11]->SendToBack(); },
      [&] { parent.RemoveObject(kids[6]); },
      [&] { parent.InsertObject(2, kids[6]); },
      [&] { kids[0]->SetParent(&other); },
      [&] { parent.InsertObject(7, kids[0]); },
      [&] { delete std::exchange(kids[4], nullptr); },
  };
  int n = 0;
  for (const auto& step : steps) {
    step();
    // Only the step that frees a child leaves a null. Until then kids[i] stays the child made
    // i-th, whatever its place in the parent is.
    kids.erase(std::remove(kids.begin(), kids.end(), nullptr), kids.end());
    check(std::to_string(++n).c_str());
  }
  EXPECT_EQ(TFmxObject().Index(), -1);
}

TEST(FmxObject, ReparentingMovesTheChild) {
  TFmxObject p1, p2;
  auto* c = new TFmxObject(nullptr);
  c->SetParent(&p1);
  // No call to the old parent is needed: adding takes the child out of p1 first, so it is never
  // listed twice.
  p2.AddObject(c);
  EXPECT_EQ(c->Parent(), &p2);
  EXPECT_EQ(p1.ChildrenCount(), 0);
  EXPECT_EQ(p2.ChildrenCount(), 1);
}

TEST(FmxObject, CyclesAreRefused) {
  TFmxObject root;
  auto* child = new TFmxObject(nullptr);
  auto* grandchild = new TFmxObject(nullptr);
  child->SetParent(&root);
  grandchild->SetParent(child);
  // Refused are an ancestor under its descendant, an object under itself and, through
  // InsertObject, a direct parent under its child.
  EXPECT_THROW(grandchild->AddObject(&root), EInvalidOperation);
  EXPECT_THROW(child->AddObject(child), EInvalidOperation);
  EXPECT_THROW(grandchild->InsertObject(0, child), EInvalidOperation);
  // The refusals come before any detaching, so the tree is as it was.
  EXPECT_EQ(child->Parent(), &root);
  EXPECT_TRUE(root.IsAncestorOf(grandchild));
}

TEST(FmxObject, FreeingAParentFreesItsChildrenWhoeverOwnsThem) {
  std::vector<QString> log;
  TComponent owner;
  auto* group = new TLoggedObject(&owner, &log, "group");
  auto* a = new TLoggedObject(&owner, &log, "a");
  auto* b = new TLoggedObject(&owner, &log, "b");
  a->SetName("A");
  a->SetParent(group);
  b->SetParent(group);
  delete group;
  // The group logs first because the body of its destructor runs before the base class frees the
  // children, and those go last first.
  EXPECT_EQ(log, (std::vector<QString>{"free group", "free b", "free a"}));
  // The children left their owner as well; otherwise it would free them again at the end of the
  // test.
  EXPECT_EQ(owner.ComponentCount(), 0);
  EXPECT_EQ(owner.FindComponent("A"), nullptr);
}

TEST(FmxObject, FreeingAnOwnerDetachesItsComponentsFromTheirParents) {
  // Declared before the frame, because the frame frees "other" at the end of the test and that
  // still writes here.
  std::vector<QString> log;
  TFmxObject frame;  // owned by nobody
  auto* owner = new TComponent();
  auto* a = new TLoggedObject(owner, &log, "a");
  auto* other = new TLoggedObject(nullptr, &log, "other");
  a->SetParent(&frame);
  other->SetParent(&frame);
  // A group owned by the same owner as its children: either may go first.
  auto* group = new TLoggedObject(owner, &log, "group");
  auto* member = new TLoggedObject(owner, &log, "member");
  member->SetParent(group);
  group->SetParent(&frame);
  delete owner;
  EXPECT_EQ(frame.ChildrenList(), std::vector<TFmxObject*>{other});
  // One entry each for a, group and member, in whichever order they went. "other" has no owner and
  // lives on in the frame.
  EXPECT_EQ(log.size(), 3u);
}

// An owner that goes whole still tells everyone outside it: watchers, guarded pointers and the queue of
// components to free; components freed by another of its components go once.
TEST(FmxObject, AnOwnerGoingWholeStillTellsWhatLivesOn) {
  std::vector<QString> log;
  auto* watcher = new TTracked(nullptr, nullptr, "watcher");
  auto* owner = new TComponent();
  std::vector<TGuardedPtr<TComponent>> guards;
  auto* group = new TLoggedObject(owner, &log, "group");
  group->SetName("Group");
  for (int i = 0; i < 3; ++i) {
    auto* member = new TLoggedObject(owner, &log, "member" + QString::number(i));
    member->SetName("Member" + QString::number(i));
    member->SetParent(group);
    guards.emplace_back(member);
  }
  auto* queued = new TLoggedObject(owner, &log, "queued");
  queued->Release();
  watcher->FreeNotification(group);
  watcher->FreeNotification(guards[1].Get());
  guards.emplace_back(group);
  guards.emplace_back(queued);
  // Taken before the deletion, which empties the guarded pointers.
  const std::vector<TComponent*> watched = {group, guards[1].Get()};
  const int queuedBefore = TComponent::ReleasedCount();
  delete owner;
  // Five entries for five components: the members could be reached through both their owner and
  // their group, yet go once.
  EXPECT_EQ(Sorted(log), Sorted({"free group", "free member0", "free member1", "free member2", "free queued"}));
  for (const auto& g : guards) EXPECT_FALSE(g);
  std::vector<TComponent*> heard = watcher->Removed;
  std::sort(heard.begin(), heard.end());
  std::vector<TComponent*> expected = watched;
  std::sort(expected.begin(), expected.end());
  // Sorted by address, as only the set matters: each watched component is reported once, and the
  // two members not watched are not reported.
  EXPECT_EQ(heard, expected);
  // Compared with the count before, so other entries in the shared queue would not disturb it.
  EXPECT_EQ(TComponent::ReleasedCount(), queuedBefore - 1);
  delete watcher;
}

TEST(FmxObject, UpdateBracketsReachGrandchildrenAndEndChildrenFirst) {
  std::vector<QString> log;
  TLoggedObject root(nullptr, &log, "root");
  auto* child = new TLoggedObject(nullptr, &log, "child");
  auto* grandchild = new TLoggedObject(nullptr, &log, "grandchild");
  child->SetParent(&root);
  grandchild->SetParent(child);
  root.BeginUpdate();
  root.BeginUpdate();
  EXPECT_EQ(grandchild->UpdateCount(), 2);
  EXPECT_TRUE(grandchild->IsUpdating());
  // Takes the count from 2 to 1, which finishes nothing; only the step to 0 does.
  root.EndUpdate();
  EXPECT_TRUE(log.empty());
  root.EndUpdate();
  // The deepest object ends first, so when a parent finishes, its children have already done so.
  EXPECT_EQ(log, (std::vector<QString>{"end grandchild", "end child", "end root"}));
  EXPECT_FALSE(grandchild->IsUpdating());
  root.EndUpdate();  // unbalanced end does nothing
  EXPECT_EQ(root.Finished, 1);
}

TEST(FmxObject, ChildAddedDuringUpdateTakesOverAndGivesBackTheBracket) {
  TLoggedObject root(nullptr, nullptr, "root");
  root.BeginUpdate();
  auto* late = new TLoggedObject(nullptr, nullptr, "late");
  late->SetParent(&root);
  // The child takes over the parent's open count at the moment it joins, so the closing call below
  // balances for it too.
  EXPECT_EQ(late->UpdateCount(), 1);
  root.EndUpdate();
  EXPECT_EQ(late->UpdateCount(), 0);
  EXPECT_EQ(late->Finished, 1);
  // Leaving an updating parent ends the bracket taken over from it.
  root.BeginUpdate();
  late->SetParent(nullptr);
  EXPECT_EQ(late->UpdateCount(), 0);
  // Leaving closes the bracket at once and finishes the child; the parent's own EndUpdate can no
  // longer reach it.
  EXPECT_EQ(late->Finished, 2);
  root.EndUpdate();
  delete late;
}

TEST(Component, TagsReadBackAsSetAndEmptyUntilSet) {
  TComponent c;
  EXPECT_EQ(c.Tag(), 0);
  EXPECT_EQ(c.TagString(), QString());
  EXPECT_EQ(c.TagObject(), nullptr);
  int target = 0;
  c.SetTag(85);
  c.SetTagString(QStringLiteral("note"));
  c.SetTagObject(&target);
  EXPECT_EQ(c.Tag(), 85);
  EXPECT_EQ(c.TagString(), QStringLiteral("note"));
  EXPECT_EQ(c.TagObject(), &target);
  // Cleared again, each on its own.
  c.SetTag(0);
  EXPECT_EQ(c.Tag(), 0);
  // Clearing the number leaves the string in place: each tag is kept for itself.
  EXPECT_EQ(c.TagString(), QStringLiteral("note"));
  c.SetTagString(QString());
  c.SetTagObject(nullptr);
  EXPECT_EQ(c.TagString(), QString());
  EXPECT_EQ(c.TagObject(), nullptr);
}
