/*
 * Pins down the animation item model: its default values, the fixed numbering of kinds, the order
 * in which items are sorted, the text keys built for frame sequences, and the scope set. The
 * sorting tests build items through a pool that owns them and pass raw pointers to
 * SortAnimationItems, which rearranges the list in place. Expected lists are compared by pointer,
 * so two items with equal fields still count as different. That is what lets the tests see whether
 * ties kept their order.
 */
#include "engine/model/animation_item.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using Kind = TAnimationKind;
using Scope = TAnimationScope;

struct ItemPool {
  std::vector<std::unique_ptr<TVEKAnimationItem>> owned;
  // The returned pointer stays valid while the pool lives: when the vector grows it moves the
  // unique_ptrs, not the items they own. Declare the pool before any list that uses its items.
  TVEKAnimationItem* Make(Scope scope, Kind kind, const QString& trigger = {}) {
    owned.push_back(std::make_unique<TVEKAnimationItem>());
    owned.back()->Scope = scope;
    owned.back()->Kind = kind;
    owned.back()->Trigger = trigger;
    return owned.back().get();
  }
};

TEST(AnimationItem, NewItemHasEveryFieldZero) {
  // Declared without an initializer, so the zeros checked below must come from the type itself;
  // plain numeric members of a local get none from the language.
  TVEKAnimationItem item;
  EXPECT_EQ(item.Index, 0);
  EXPECT_EQ(item.Scope, Scope::FrameIn);
  EXPECT_EQ(item.Kind, Kind::Show);
  EXPECT_EQ(item.Interpolation, TInterpolationType::Linear);
  EXPECT_TRUE(item.Trigger.isEmpty());
  EXPECT_TRUE(item.Value4.isEmpty());
  EXPECT_EQ(item.Value1, 0.0f);
  EXPECT_EQ(item.Value3, 0);
  EXPECT_EQ(item.Duration, 0.0f);
  EXPECT_FALSE(item.RepeatAni || item.ReverseAni || item.StartWithPrev || item.ExtraFrame);
  EXPECT_EQ(item.Target, nullptr);
}

TEST(AnimationItem, KindOrdinalsAreFixed) {
  struct Case { Kind kind; int ordinal; };
  const Case cases[] = {
      {Kind::Show, 0},        {Kind::Hide, 1},           {Kind::FadeIn, 2},          {Kind::MoveBy, 16},
      {Kind::CursorClick, 17}, {Kind::CursorMoveRight, 24}, {Kind::SpotlightZoomIn, 25}, {Kind::StrokeColor, 30},
      {Kind::FillColor, 31},  {Kind::TextColor, 32},     {Kind::MovePath, 34},       {Kind::SvgDraw, 36},
  };
  for (const auto& c : cases) EXPECT_EQ(int(c.kind), c.ordinal);
  // SvgDraw is the last kind, so its ordinal 36 gives a count of 37. A kind added after it must
  // raise KindCount too.
  EXPECT_EQ(int(Kind::SvgDraw) + 1, TVEKAnimationItem::KindCount);
  EXPECT_EQ(sizeof(Kind), 1u);
  EXPECT_EQ(int(Scope::Click), 3);
}

// Priorities are not unique: FadeIn and FadeOut share 3, Show and Scale share 4, Rotate and
// FillColor share 6. The sort therefore has to settle such ties by input order.
TEST(AnimationItem, PriorityIsOrdinalExceptForEightKinds) {
  struct Case { Kind kind; int priority; };
  const Case cases[] = {
      {Kind::MoveBy, 0},    {Kind::RotateBy, 1},  {Kind::ScaleBy, 2},   {Kind::FadeIn, 3},
      {Kind::FadeOut, 3},   {Kind::Show, 4},      {Kind::Scale, 4},     {Kind::Hide, 5},
      {Kind::Rotate, 6},    {Kind::FillColor, 6}, {Kind::StrokeColor, 7}, {Kind::Stroke, 8},
      {Kind::MoveLeft, 12}, {Kind::TextColor, 32}, {Kind::Opacity, 33}, {Kind::SvgDraw, 36},
  };
  for (const auto& c : cases) EXPECT_EQ(AnimationKindPriority(c.kind), c.priority) << int(c.kind);
}

TEST(AnimationItem, SortOrdersByScopeThenKindPriority) {
  ItemPool pool;
  auto* click = pool.Make(Scope::Click, Kind::Opacity);
  auto* hide = pool.Make(Scope::FrameOut, Kind::Hide);
  auto* fade = pool.Make(Scope::FrameIn, Kind::FadeIn);
  auto* move = pool.Make(Scope::FrameIn, Kind::MoveBy);
  // Click comes last although it was first in the list, and MoveBy (0) passes FadeIn (3) within
  // FrameIn.
  QList<TVEKAnimationItem*> stack{click, hide, fade, move};
  SortAnimationItems(stack);
  EXPECT_EQ(stack, (QList<TVEKAnimationItem*>{move, fade, hide, click}));
}

TEST(AnimationItem, SortComparesTriggersIgnoringCaseBeforeKinds) {
  ItemPool pool;
  auto* b = pool.Make(Scope::Hover, Kind::MoveBy, "b");
  auto* a = pool.Make(Scope::Hover, Kind::Opacity, "A");
  auto* opacity = pool.Make(Scope::Click, Kind::Opacity, "x");
  auto* rotate = pool.Make(Scope::Click, Kind::RotateBy, "X");
  // "A" precedes "b" although Opacity has priority 33 and MoveBy 0, so the trigger outranks the
  // kind. "x" and "X" count as equal, which leaves RotateBy (1) ahead of Opacity (33).
  QList<TVEKAnimationItem*> stack{b, a, opacity, rotate};
  SortAnimationItems(stack);
  EXPECT_EQ(stack, (QList<TVEKAnimationItem*>{a, b, rotate, opacity}));
}

TEST(AnimationItem, SortKeepsTiesInTheirOrder) {
  ItemPool pool;
  // Ties of scope, trigger and priority: FadeIn/FadeOut, Show/Scale, and two identical kinds.
  auto* fadeOut = pool.Make(Scope::FrameIn, Kind::FadeOut);
  auto* scale = pool.Make(Scope::FrameIn, Kind::Scale);
  auto* fadeIn = pool.Make(Scope::FrameIn, Kind::FadeIn);
  auto* show = pool.Make(Scope::FrameIn, Kind::Show);
  auto* fadeIn2 = pool.Make(Scope::FrameIn, Kind::FadeIn);
  auto* moveTrigger = pool.Make(Scope::FrameIn, Kind::MoveBy, "t");
  auto* move = pool.Make(Scope::FrameIn, Kind::MoveBy, "T");
  fadeIn->Index = 5;  // Index takes no part
  // An empty trigger sorts before "t", so both MoveBy items end up last despite priority 0. Among
  // the rest, the three fades (3) precede Scale and Show (4), each group in input order.
  QList<TVEKAnimationItem*> stack{fadeOut, scale, fadeIn, show, fadeIn2, moveTrigger, move};
  SortAnimationItems(stack);
  EXPECT_EQ(stack, (QList<TVEKAnimationItem*>{fadeOut, fadeIn, fadeIn2, scale, show, moveTrigger, move}));

  // Long enough that an unstable sort would reorder ties.
  QList<TVEKAnimationItem*> many;
  for (int i = 0; i < 64; ++i) many.append(pool.Make(Scope::FrameOut, i % 2 ? Kind::FadeIn : Kind::FadeOut));
  QList<TVEKAnimationItem*> expected = many;
  std::reverse(many.begin(), many.end());
  // Both lists are reversed alike, so the correct result is the input unchanged, and it differs
  // from the order in which the items were created.
  std::reverse(expected.begin(), expected.end());
  SortAnimationItems(many);
  EXPECT_EQ(many, expected);
}

// A key is E for FrameIn or X for FrameOut, then the index times 1000 as eight uppercase hex
// digits, then 1 or 0 for StartWithPrev. Index 2 gives 2000, which is 7D0, hence E000007D01.
// Negative indexes count as 0, and products too large for eight digits become FFFFFFFF.
TEST(AnimationItem, FrameSequenceKeys) {
  struct Case { Scope scope; int index; bool withPrev; const char* key; };
  const Case cases[] = {
      {Scope::FrameIn, 2, true, "E000007D01"},
      {Scope::FrameIn, 0, false, "E000000000"},
      {Scope::FrameOut, 1, false, "X000003E80"},
      {Scope::FrameIn, -3, false, "E000000000"},
      {Scope::FrameOut, 255, true, "X0003E4181"},
      {Scope::FrameIn, 2147483647, false, "EFFFFFFFF0"},  // capped, still eight digits
  };
  for (const auto& c : cases) {
    TVEKAnimationItem item;
    item.Scope = c.scope;
    item.Index = c.index;
    item.StartWithPrev = c.withPrev;
    EXPECT_EQ(FrameSequenceKey(item), QString::fromLatin1(c.key)) << c.index;
  }
}

TEST(AnimationItem, ScopeSet) {
  TAnimationScopes none;
  EXPECT_TRUE(none.IsEmpty());
  TAnimationScopes s{Scope::Hover, Scope::Click};
  EXPECT_FALSE(s.Contains(Scope::FrameIn));
  EXPECT_TRUE(s.Contains(Scope::Hover));
  EXPECT_TRUE(s.Contains(Scope::Click));
  s.Exclude(Scope::Hover);
  EXPECT_FALSE(s.Contains(Scope::Hover));
}

}  // namespace
