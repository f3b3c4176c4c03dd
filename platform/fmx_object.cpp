/*
 * Keeps an ordered child list and the parent links in step. The public calls check their arguments
 * and go through the virtual Do hooks to AttachChild and DetachChild, which edit the list, set the
 * link, carry the update count over and then notify. TakeChildren does the same for a whole list
 * in one go. Positions are found through a remembered hint that Index verifies against the list
 * before trusting it.
 */
#include "platform/fmx_object.h"

#include "platform/exception.h"
#include "platform/messages.h"

#include <algorithm>

TFmxObject::TFmxObject(TComponent* owner) : TComponent(owner) {}

TFmxObject::~TFmxObject() {
  Destroying();
  // The parent's override of DoRemoveObject gets the first chance to let go; if it kept the
  // object, DetachChild cuts the link directly, so the parent holds no dangling pointer.
  if (FParent) FParent->RemoveObject(this);
  if (FParent) FParent->DetachChild(this);
  DeleteChildren();
}

// --- Parent and children -----------------------------------------------------------------------------

void TFmxObject::SetParent(TFmxObject* parent) {
  if (parent == FParent) return;
  if (parent) {
    parent->AddObject(this);
  } else {
    // FParent can't be null here: a null parent equal to FParent has already returned above.
    FParent->RemoveObject(this);
  }
}

TFmxObject* TFmxObject::Children(int index) const {
  if (index < 0 || index >= int(FChildren.size()))
    throw EListError(SListIndexError(index));
  return FChildren[size_t(index)];
}

bool TFmxObject::IsChild(const TFmxObject* object) const { return object && object->FParent == this; }

bool TFmxObject::IsAncestorOf(const TFmxObject* object) const {
  for (const TFmxObject* p = object ? object->FParent : nullptr; p; p = p->FParent)
    if (p == this) return true;
  return false;
}

namespace {

void CheckNewChild(const TFmxObject* parent, const TFmxObject* child) {
  if (!child) throw EArgumentException(SNoObjectToAdd());
  // Walking up from the new parent finds the child if it sits above, which would close a loop and
  // make the parent walks endless.
  if (child == parent || child->IsAncestorOf(parent))
    throw EInvalidOperation(SChildOfItself());
}

}  // namespace

void TFmxObject::AddObject(TFmxObject* child) {
  CheckNewChild(this, child);
  if (child->FParent == this) {
    // Adding a child again only moves it to the end; it is not detached, so ParentChanged does not
    // run and its update count stays.
    child->SetIndex(ChildrenCount() - 1);
    return;
  }
  DoAddObject(child);
}

void TFmxObject::InsertObject(int index, TFmxObject* child) {
  CheckNewChild(this, child);
  if (child->FParent == this) {
    child->SetIndex(index);
    return;
  }
  DoInsertObject(index, child);
}

void TFmxObject::RemoveObject(TFmxObject* child) {
  if (!child || child->FParent != this) return;
  DoRemoveObject(child);
}

void TFmxObject::RemoveObject(int index) { RemoveObject(Children(index)); }

void TFmxObject::DoAddObject(TFmxObject* child) { AttachChild(ChildrenCount(), child); }
void TFmxObject::DoInsertObject(int index, TFmxObject* child) { AttachChild(index, child); }
void TFmxObject::DoRemoveObject(TFmxObject* child) { DetachChild(child); }

void TFmxObject::AttachChild(int index, TFmxObject* child) {
  if (child->FParent) {
    child->FParent->RemoveObject(child);
    if (child->FParent) child->FParent->DetachChild(child);
  }
  // With three children, -1 becomes 0 and 9 becomes 3, which appends.
  index = std::clamp(index, 0, ChildrenCount());
  FChildren.insert(FChildren.begin() + index, child);
  child->FParent = this;
  child->FIndexHint = index;
  for (int i = 0; i < FUpdating; ++i) child->BeginUpdate();
  child->ParentChanged();
  if (index == ChildrenCount() - 1) ChildAppended(child);
  else ChildrenChanged();
}

void TFmxObject::DetachChild(TFmxObject* child) {
  // Children mostly leave last first, or all of them first first when they move to another parent.
  int index = 0;
  if (FChildren.empty() || FChildren.front() != child) {
    index = child->FParent == this ? child->Index() : -1;
    if (index < 0) {
      auto it = std::find(FChildren.rbegin(), FChildren.rend(), child);
      if (it == FChildren.rend()) return;
      // Turns the reverse position into a forward one: a match on the last of four gives 4 - 0 - 1
      // = 3.
      index = int(FChildren.rend() - it) - 1;
    }
  }
  FChildren.erase(FChildren.begin() + index);
  child->FParent = nullptr;
  // Give back the brackets taken over from this parent.
  if (child->IsDestroying()) {
    // A dying child only has its count lowered, without FinishUpdate or ParentChanged: 3 under a
    // parent at 2 leaves 1.
    child->FUpdating = std::max(0, child->FUpdating - FUpdating);
  } else {
    for (int i = 0; i < FUpdating; ++i) child->EndUpdate();
    child->ParentChanged();
  }
  ChildDetached(child, index);
}

void TFmxObject::TakeChildren(TFmxObject& from) {
  if (&from == this || from.IsAncestorOf(this)) throw EInvalidOperation(SChildOfItself());
  if (from.FChildren.empty()) return;
  from.ChildrenLeaving();
  std::vector<TFmxObject*> moving;
  // The old list is emptied before any hook of a child can run, so none sees a child in both
  // lists.
  moving.swap(from.FChildren);
  FChildren.reserve(FChildren.size() + moving.size());
  for (TFmxObject* c : moving) {
    // The brackets taken over from the old parent go back while the child has none, as on leaving it.
    c->FParent = nullptr;
    for (int i = 0; i < from.FUpdating; ++i) c->EndUpdate();
    c->FParent = this;
    c->FIndexHint = int(FChildren.size());
    FChildren.push_back(c);
    for (int i = 0; i < FUpdating; ++i) c->BeginUpdate();
  }
  from.ChildrenChanged();
  ChildrenChanged();
  // Runs last, when both lists are complete and each child has its new parent and count.
  for (TFmxObject* c : moving) c->ParentChanged();
}

void TFmxObject::DeleteChildren() {
  while (!FChildren.empty()) {
    TFmxObject* c = FChildren.back();
    // Detaching before the delete means the child's destructor finds no parent and leaves this
    // list alone.
    RemoveObject(c);
    DetachChild(c);  // in case an override kept it
    delete c;
  }
}

// --- Order -------------------------------------------------------------------------------------------

int TFmxObject::Index() const {
  if (!FParent) return -1;
  const auto& list = FParent->FChildren;
  const int n = int(list.size());
  // The place last seen, or one beside it (a sibling before it came or went): most asks cost nothing.
  for (const int i : {FIndexHint, FIndexHint - 1, FIndexHint + 1})
    if (i >= 0 && i < n && list[size_t(i)] == this) return FIndexHint = i;
  // Otherwise every sibling learns its place, so that asking them all in turn costs one pass.
  int found = -1;
  for (int i = 0; i < n; ++i) {
    list[size_t(i)]->FIndexHint = i;
    if (list[size_t(i)] == this) found = i;
  }
  return found;
}

void TFmxObject::SetIndex(int index) {
  if (!FParent) return;
  auto& list = FParent->FChildren;
  int cur = Index();
  index = std::clamp(index, 0, int(list.size()) - 1);
  if (cur < 0 || index == cur) return;
  list.erase(list.begin() + cur);
  // The index counts after the removal: moving A to 2 in A B C D gives B C A D.
  list.insert(list.begin() + index, this);
  FIndexHint = index;
  ChangeOrder();
  FParent->ChildMoved(this);
}

void TFmxObject::BringToFront() { SetIndex(FParent ? FParent->ChildrenCount() - 1 : 0); }
void TFmxObject::SendToBack() { SetIndex(0); }

// --- Update brackets ---------------------------------------------------------------------------------

void TFmxObject::BeginUpdate() {
  ++FUpdating;
  for (size_t i = 0; i < FChildren.size(); ++i) FChildren[i]->BeginUpdate();
}

void TFmxObject::EndUpdate() {
  // An unmatched call is ignored here and does not reach the children.
  if (FUpdating <= 0) return;
  // Children first; a child's end of update may change the list, so it is read afresh.
  for (size_t i = 0; i < FChildren.size(); ++i) FChildren[i]->EndUpdate();
  --FUpdating;
  if (FUpdating == 0) FinishUpdate();
}
