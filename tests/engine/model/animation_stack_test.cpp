/*
 * Tests how an object's animation items are cleared, removed, sorted and picked, and how a frame
 * collects its children's items by key and renumbers them. Each test builds a canvas, puts objects
 * on it and fills their stacks through AddItem. GetAnimatedChildObjects turns scope, Index and
 * StartWithPrev into a text key, and ReorderFrameAnimations goes the other way, giving new Index
 * and StartWithPrev values from the keys and their order in a list. A change to the key format
 * therefore affects both directions.
 */
#include "engine/model/animation_item.h"
#include "engine/model/canvas.h"
#include "engine/model/frame.h"
#include "engine/model/group.h"
#include "engine/model/link.h"
#include "platform/string_list.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Kind = TAnimationKind;
using Scope = TAnimationScope;

std::unique_ptr<TVEKCanvas> NewCanvas() {
  auto c = std::make_unique<TVEKCanvas>(nullptr);
  c->SetSize(800, 600);
  return c;
}

// The fields are filled in before the item joins the stack, so the object receives it complete.
// The returned pointer is for comparing and reading, and must not be read after the item has been
// removed or cleared.
TVEKAnimationItem* AddItem(TVEKObject* o, Scope scope, Kind kind = Kind::FadeIn, int index = 0,
                           bool withPrev = false) {
  auto* item = new TVEKAnimationItem;
  item->Scope = scope;
  item->Kind = kind;
  item->Index = index;
  item->StartWithPrev = withPrev;
  o->AddAnimationItem(item);
  return item;
}

QStringList Keys(const TStringList& list) { return list.ToStringList(); }

TEST(AnimationStack, ClearWithScopesKeepsTheOthersInOrder) {
  auto canvas = NewCanvas();
  auto* o = new TVEKLink(canvas.get());
  auto* in = AddItem(o, Scope::FrameIn);
  AddItem(o, Scope::Hover);
  auto* out = AddItem(o, Scope::FrameOut);
  AddItem(o, Scope::Click);
  // The cleared scopes sit at positions 1 and 3, between and after the survivors, so the remaining
  // items have to close up without changing order.
  o->ClearAnimationStack({Scope::Hover, Scope::Click});
  EXPECT_EQ(o->AnimationStack(), (QList<TVEKAnimationItem*>{in, out}));
  o->ClearAnimationStack();
  EXPECT_TRUE(o->AnimationStack().isEmpty());
}

TEST(AnimationStack, RemoveFreesOnlyAnItemOfThisStack) {
  auto canvas = NewCanvas();
  auto* a = new TVEKLink(canvas.get());
  auto* b = new TVEKLink(canvas.get());
  auto* mine = AddItem(a, Scope::FrameIn);
  auto* theirs = AddItem(b, Scope::FrameIn, Kind::Hide);
  a->RemoveAnimationItem(theirs);  // not a's: b keeps it, alive
  EXPECT_EQ(a->AnimationStack(), QList<TVEKAnimationItem*>{mine});
  // This must be an ASSERT: the next line reads through the pointer, which is sensible only if b
  // still lists the item.
  ASSERT_EQ(b->AnimationStack(), QList<TVEKAnimationItem*>{theirs});
  EXPECT_EQ(theirs->Kind, Kind::Hide);
  a->RemoveAnimationItem(mine);
  EXPECT_TRUE(a->AnimationStack().isEmpty());
}

TEST(AnimationStack, SortAndRepresentative) {
  auto canvas = NewCanvas();
  auto* o = new TVEKLink(canvas.get());
  // The items go in as the exact reverse of the expected order, so a sort that did nothing would
  // fail. The two FrameIn items must swap as well: MoveBy comes before FadeIn although it was
  // added later.
  auto* click = AddItem(o, Scope::Click, Kind::Opacity);
  auto* hide = AddItem(o, Scope::FrameOut, Kind::Hide);
  auto* fade = AddItem(o, Scope::FrameIn, Kind::FadeIn);
  auto* move = AddItem(o, Scope::FrameIn, Kind::MoveBy);
  // Without a scope argument the Click item at position 0 is passed over, and the first item of a
  // frame scope is returned.
  EXPECT_EQ(o->GetAnimationItem(), hide);  // stack order before sorting
  o->SortAnimationStack();
  EXPECT_EQ(o->AnimationStack(), (QList<TVEKAnimationItem*>{move, fade, hide, click}));
  EXPECT_EQ(o->GetAnimationItem(), move);
  EXPECT_EQ(o->GetAnimationItem(Scope::FrameOut), hide);
  EXPECT_EQ(o->GetAnimationItem(Scope::Hover), nullptr);
}

TEST(AnimationStack, FrameSequenceIsCollectedAndSortedByKey) {
  auto canvas = NewCanvas();
  auto* frame = new TVEKFrame(canvas.get());
  frame->SetIsFrame(true);
  auto* exit = new TVEKLink(canvas.get());
  auto* entry2 = new TVEKLink(canvas.get());
  auto* group = new TVEKGroup(canvas.get());
  auto* entry1 = new TVEKLink(canvas.get());
  auto* hoverOnly = new TVEKLink(canvas.get());
  auto* inner = new TVEKFrame(canvas.get());
  inner->SetIsFrame(true);
  auto* innerChild = new TVEKLink(canvas.get());
  for (TVEKObject* o : {static_cast<TVEKObject*>(exit), static_cast<TVEKObject*>(entry2),
                        static_cast<TVEKObject*>(group), static_cast<TVEKObject*>(hoverOnly),
                        static_cast<TVEKObject*>(inner)})
    o->SetParent(frame);
  // entry1 is reached through the group, which has no item and gets no entry itself. A nested
  // frame is different: inner is listed, but its child is not.
  entry1->SetParent(group);
  innerChild->SetParent(inner);
  AddItem(exit, Scope::FrameOut, Kind::Hide, 0);
  AddItem(entry2, Scope::FrameIn, Kind::FadeIn, 1, true);
  AddItem(entry1, Scope::FrameIn, Kind::FadeIn, 1);
  AddItem(hoverOnly, Scope::Hover);
  AddItem(inner, Scope::FrameIn, Kind::Show, 2);
  AddItem(innerChild, Scope::FrameIn);

  TStringList list;
  frame->GetAnimatedChildObjects(list);
  // A key is E for entry or X for exit, eight hex digits and the StartWithPrev digit. Index 1
  // gives 3E8, which is 1000, and Index 2 gives 7D0, which is 2000. Since E sorts before X, the
  // exit comes last despite its Index of 0.
  EXPECT_EQ(Keys(list), (QStringList{"E000003E80", "E000003E81", "E000007D00", "X000000000"}));
  EXPECT_EQ(list.Objects(0), entry1);
  EXPECT_EQ(list.Objects(1), entry2);
  EXPECT_EQ(list.Objects(2), inner);
  EXPECT_EQ(list.Objects(3), exit);
}

TEST(AnimationStack, RenumberingCountsEntriesAndRestartsForExits) {
  auto canvas = NewCanvas();
  auto* frame = new TVEKFrame(canvas.get());
  frame->SetIsFrame(true);
  QList<TVEKAnimationItem*> items;
  TStringList list;
  // The last digit becomes StartWithPrev, while the new Index comes from the position, not from
  // the digits: the third key equals the first and still gets 2. The first X key starts again at
  // 0.
  const char* keys[] = {"E000000000", "E000000001", "E000000000", "X000000000", "X000000001"};
  for (const char* key : keys) {
    auto* o = new TVEKLink(canvas.get());
    o->SetParent(frame);
    const bool exit = key[0] == 'X';
    // No expected number is 7, so all five items have to change and report it.
    items.append(AddItem(o, exit ? Scope::FrameOut : Scope::FrameIn, Kind::FadeIn, 7));
    list.AddObject(QLatin1String(key), o);
  }
  int changes = 0;
  canvas->OnDrawingChanged = [&](auto*) { ++changes; };
  frame->ReorderFrameAnimations(&list);
  const int expectedIndex[] = {0, 1, 2, 0, 1};
  const bool expectedWithPrev[] = {false, true, false, false, true};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(items[i]->Index, expectedIndex[i]) << i;
    EXPECT_EQ(items[i]->StartWithPrev, expectedWithPrev[i]) << i;
  }
  EXPECT_EQ(changes, 5);

  // Already numbered: nothing changes and nobody is told.
  changes = 0;
  frame->ReorderFrameAnimations(&list);
  EXPECT_EQ(changes, 0);
  // The frame's own list gives the same numbers.
  frame->ReorderFrameAnimations(nullptr);
  // The items now give the keys E000000000, E000003E81, E000007D00, X000000000 and X000003E81,
  // which lead back to the numbers already stored.
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(items[2]->Index, 2);
}

TEST(AnimationStack, RenumberingSkipsObjectsWithoutRepresentativeButCountsThem) {
  auto canvas = NewCanvas();
  auto* a = new TVEKLink(canvas.get());
  auto* hoverOnly = new TVEKLink(canvas.get());
  auto* b = new TVEKLink(canvas.get());
  auto* itemA = AddItem(a, Scope::FrameIn, Kind::FadeIn, 5);
  AddItem(hoverOnly, Scope::Hover);
  auto* itemB = AddItem(b, Scope::FrameIn, Kind::FadeIn, 5);
  auto* second = AddItem(b, Scope::FrameIn, Kind::Hide, 9);  // not the representative: keeps its Index
  TStringList list;
  list.AddObject("E000000000", a);
  list.AddObject("E000000000", hoverOnly);
  list.AddObject("E000000000", b);
  auto* frame = new TVEKFrame(canvas.get());
  // None of the objects is a child of this frame; a list that is passed in is used as it stands.
  frame->ReorderFrameAnimations(&list);
  EXPECT_EQ(itemA->Index, 0);
  // hoverOnly uses up number 1 without receiving it, so b gets 2.
  EXPECT_EQ(itemB->Index, 2);
  EXPECT_EQ(second->Index, 9);
}

}  // namespace
