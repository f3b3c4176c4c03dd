#pragma once

// A component with a visual parent and ordered children.
//
// Parent and owner are two separate links: the owner frees, the parent arranges and paints. Freeing an
// object frees its children (the last first) whoever owns them, and takes it out of its parent and out
// of its owner; so freeing through either link is safe. A derived class whose children still use it while
// they go calls DeleteChildren() in its own destructor, while it is still whole.
//
// Update brackets are counted and reach the children: BeginUpdate raises the count of the object and of
// every descendant; EndUpdate lowers them again, the children first, and each object whose count reaches
// zero runs FinishUpdate. A child added to an updating parent takes over the parent's count, and gives
// it back when it leaves, so brackets stay balanced.

#include "platform/component.h"

#include <vector>

class TControl;

class TFmxObject : public TComponent {
 public:
  explicit TFmxObject(TComponent* owner = nullptr);
  ~TFmxObject() override;

  QString ClassName() const override { return QStringLiteral("TFmxObject"); }

  // --- Parent and children -----------------------------------------------------------------------------
  TFmxObject* Parent() const { return FParent; }
  // The object as a control, or nullptr: what a cast would give, without its cost on every parent walk.
  virtual TControl* AsControl() { return nullptr; }
  // Moves the object to the end of the new parent's children (nullptr detaches it).
  void SetParent(TFmxObject* parent);
  int ChildrenCount() const { return int(FChildren.size()); }
  // Raises EListError for an index outside the list.
  TFmxObject* Children(int index) const;
  const std::vector<TFmxObject*>& ChildrenList() const { return FChildren; }
  // Appends a child (taking it from its previous parent). Raises EInvalidOperation for the object itself
  // or one of its ancestors.
  void AddObject(TFmxObject* child);
  // Inserts a child before position index (clamped to the list).
  void InsertObject(int index, TFmxObject* child);
  // Takes a child out; it stays alive, without parent.
  void RemoveObject(TFmxObject* child);
  void RemoveObject(int index);
  // Moves every child of from to the end of this object's children, in their order: the state AddObject
  // of each would leave, with one change of each list (ChildrenChanged) and one ParentChanged for each
  // child. Raises EInvalidOperation for from being this object or one of its ancestors.
  void TakeChildren(TFmxObject& from);
  // Frees every child, the last first.
  void DeleteChildren();
  bool IsChild(const TFmxObject* object) const;  // a direct child
  bool IsAncestorOf(const TFmxObject* object) const;  // at any depth

  // --- Order among the siblings ------------------------------------------------------------------------
  // Position in the parent's children (effects included); -1 without parent.
  int Index() const;
  // Moves the object to that position among its siblings (clamped).
  void SetIndex(int index);
  void BringToFront();
  void SendToBack();

  // --- Update brackets ---------------------------------------------------------------------------------
  void BeginUpdate();
  void EndUpdate();
  bool IsUpdating() const { return FUpdating > 0; }
  int UpdateCount() const { return FUpdating; }

 protected:
  // Hooks of the child list; the base does the list work and overrides add to it.
  virtual void DoAddObject(TFmxObject* child);
  virtual void DoInsertObject(int index, TFmxObject* child);
  virtual void DoRemoveObject(TFmxObject* child);
  // The parent link changed (set or cleared).
  virtual void ParentChanged() {}
  // The position among the siblings changed.
  virtual void ChangeOrder() {}
  // The child list changed (added, removed or reordered).
  virtual void ChildrenChanged() {}
  // Every child is about to leave for another parent at once (TakeChildren).
  virtual void ChildrenLeaving() {}
  // A child joined at the end of the list, or left it (it was at index); by default ChildrenChanged.
  virtual void ChildAppended(TFmxObject*) { ChildrenChanged(); }
  // A child took another place in the list (SetIndex); by default ChildrenChanged.
  virtual void ChildMoved(TFmxObject*) { ChildrenChanged(); }
  virtual void ChildDetached(TFmxObject*, int) { ChildrenChanged(); }
  // The end of an update bracket: the count has just reached zero.
  virtual void FinishUpdate() {}

 private:
  void AttachChild(int index, TFmxObject* child);
  void DetachChild(TFmxObject* child);

  TFmxObject* FParent = nullptr;
  std::vector<TFmxObject*> FChildren;
  int FUpdating = 0;
  // Where this object stood among its siblings when last seen; checked before use.
  mutable int FIndexHint = -1;
};
