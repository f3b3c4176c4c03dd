/*
 * Keeps an object's animation steps in order and turns the entry and exit steps of a frame's
 * children into one numbered sequence. An object owns the items on its stack, which is created on
 * the first add and deletes items as they are removed or cleared. For a frame, the tree of
 * children is walked, each child's first entry or exit item becomes a text key, and sorting those
 * keys as text gives the playing order. Renumbering then writes positions and the
 * start-with-previous flag from the keys back into the items.
 */
#include "engine/model/animation_item.h"

#include "engine/model/object.h"
#include "platform/string_list.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <memory>

// Priorities are not unique: Scale keeps its ordinal 4 and ties with Show, and Rotate keeps 6 and
// ties with FillColor. Such ties stay in stack order because the sort is stable.
int AnimationKindPriority(TAnimationKind kind) {
  switch (kind) {
    case TAnimationKind::MoveBy: return 0;
    case TAnimationKind::RotateBy: return 1;
    case TAnimationKind::ScaleBy: return 2;
    case TAnimationKind::FadeIn:
    case TAnimationKind::FadeOut: return 3;
    case TAnimationKind::Show: return 4;
    case TAnimationKind::Hide: return 5;
    case TAnimationKind::FillColor: return 6;
    case TAnimationKind::StrokeColor: return 7;
    default: return int(kind);
  }
}

namespace {

// Case is folded before collating, so the order ignores case whatever the collation back end supports.
int CompareTriggers(const QCollator& collator, const QString& a, const QString& b) {
  if (a.compare(b, Qt::CaseInsensitive) == 0) return 0;
  return collator.compare(a.toCaseFolded(), b.toCaseFolded());
}

int Compare(const QCollator& collator, const TVEKAnimationItem& a, const TVEKAnimationItem& b) {
  if (a.Scope != b.Scope) return int(a.Scope) < int(b.Scope) ? -1 : 1;
  if (int t = CompareTriggers(collator, a.Trigger, b.Trigger); t != 0) return t;
  return AnimationKindPriority(a.Kind) - AnimationKindPriority(b.Kind);
}

QCollator UserCollator() {
  QCollator collator{QLocale()};
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  return collator;
}

}  // namespace

int CompareAnimationItems(const TVEKAnimationItem& a, const TVEKAnimationItem& b) {
  return Compare(UserCollator(), a, b);
}

void SortAnimationItems(QList<TVEKAnimationItem*>& items) {
  if (items.size() < 2) return;
  // Built once for the whole sort instead of once per comparison.
  const QCollator collator = UserCollator();
  std::stable_sort(items.begin(), items.end(), [&](const TVEKAnimationItem* a, const TVEKAnimationItem* b) {
    return Compare(collator, *a, *b) < 0;
  });
}

// Index 3 on an entry step that does not start with the previous one gives 3000, hex BB8, so the
// key is "E00000BB80". A negative index counts as 0.
QString FrameSequenceKey(const TVEKAnimationItem& item) {
  // Computed wide and capped so that the key keeps its eight digits and its text order.
  const qint64 position = std::clamp<qint64>(qint64(item.Index) * 1000, 0, 0xFFFFFFFFLL);
  QString key = item.Scope == TAnimationScope::FrameIn ? QStringLiteral("E") : QStringLiteral("X");
  key += QStringLiteral("%1").arg(quint64(position), 8, 16, QLatin1Char('0')).toUpper();
  key += item.StartWithPrev ? QLatin1Char('1') : QLatin1Char('0');
  return key;
}

// ---- The animation stack of an object ----

const QList<TVEKAnimationItem*>& TVEKObject::NoAnimations() {
  static const QList<TVEKAnimationItem*> none;
  return none;
}

void TVEKObject::ClearAnimationStack(TAnimationScopes Scopes) {
  if (!FAnimationStack) return;
  QList<TVEKAnimationItem*>& stack = *FAnimationStack;
  // Runs backwards so that removing an item does not shift those still to be visited. An empty
  // scope set clears everything.
  for (int i = stack.size() - 1; i >= 0; --i) {
    TVEKAnimationItem* item = stack[i];
    if (Scopes.IsEmpty() || Scopes.Contains(item->Scope)) {
      stack.removeAt(i);
      delete item;
    }
  }
}

// The stack takes ownership, so the item must be allocated with new. Adding the same pointer twice
// is ignored, as a second entry would be deleted twice.
void TVEKObject::AddAnimationItem(TVEKAnimationItem* AAnimation) {
  if (!AAnimation) return;
  if (!FAnimationStack) FAnimationStack = std::make_unique<QList<TVEKAnimationItem*>>();
  if (!FAnimationStack->contains(AAnimation)) FAnimationStack->append(AAnimation);
}

// An item that is not on this stack is left alone and not deleted.
void TVEKObject::RemoveAnimationItem(TVEKAnimationItem* AAnimation) {
  if (AAnimation && FAnimationStack && FAnimationStack->removeOne(AAnimation)) delete AAnimation;
}

void TVEKObject::SortAnimationStack() {
  if (FAnimationStack) SortAnimationItems(*FAnimationStack);
}

TVEKAnimationItem* TVEKObject::GetAnimationItem(TAnimationScope Scope) const {
  for (TVEKAnimationItem* item : AnimationStack())
    if (item->Scope == Scope) return item;
  return nullptr;
}

TVEKAnimationItem* TVEKObject::GetAnimationItem() const {
  for (TVEKAnimationItem* item : AnimationStack())
    if (item->Scope == TAnimationScope::FrameIn || item->Scope == TAnimationScope::FrameOut) return item;
  return nullptr;
}

namespace {

// Depth first, a parent before its children. A nested frame is itself listed, but its contents are
// not.
void CollectAnimated(const TControl* parent, TStringList& list) {
  for (TVEKObject* child : ChildObjects(*parent)) {
    if (const TVEKAnimationItem* item = child->GetAnimationItem())
      list.AddObject(FrameSequenceKey(*item), child);
    // A nested frame has a sequence of its own.
    if (!child->IsFrame()) CollectAnimated(child, list);
  }
}

}  // namespace

void TVEKObject::GetAnimatedChildObjects(TStringList& AList) {
  AList.SetDuplicates(TDuplicates::dupAccept);
  CollectAnimated(this, AList);
  // The list's sort is stable: equal keys keep the order of the walk.
  AList.SetSorted(true);
}

// The list's order and keys decide, not the items' current values. Entry steps with indexes 2 and
// 5 followed by an exit step with 7 become 0, 1 and 0.
void TVEKObject::ReorderFrameAnimations(TStringList* AList) {
  std::unique_ptr<TStringList> own;
  if (!AList) {
    own = std::make_unique<TStringList>();
    GetAnimatedChildObjects(*own);
    AList = own.get();
  }
  const auto isExit = [AList](int j) { return AList->Strings(j).startsWith(QLatin1Char('X')); };
  int i = -1;
  for (int j = 0; j < AList->Count(); ++j) {
    // Exit steps are numbered from 0 again.
    if (j > 0 && isExit(j) && !isExit(j - 1)) i = -1;
    ++i;
    auto* object = AList->ObjectAs<TVEKObject>(j);
    TVEKAnimationItem* item = object ? object->GetAnimationItem() : nullptr;
    if (!item) continue;
    const QString key = AList->Strings(j);
    // Character 9 is the flag after the letter and eight digits; a shorter key counts as not set.
    const bool withPrev = key.size() >= 10 && key[9] == QLatin1Char('1');
    if (item->Index == i && item->StartWithPrev == withPrev) continue;
    item->Index = i;
    item->StartWithPrev = withPrev;
    object->Changed(this);
    object->Repaint();
  }
}
