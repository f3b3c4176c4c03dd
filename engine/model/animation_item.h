#pragma once

// One step of an object's animation, the order in which an object's steps are kept, and the keys through
// which a frame's entry and exit sequence is read and renumbered.

#include "platform/animation.h"
#include "platform/types.h"

#include <QList>
#include <QString>

#include <initializer_list>

class TVEKObject;

// The easing of a step is the platform's TInterpolationType; its ordinals are stored (32-bit in the
// object-state record).

class TVEKAnimationItem {
 public:
  enum class TAnimationScope : uint8_t { FrameIn, FrameOut, Hover, Click };

  // A set of scopes (bit = ordinal).
  class TAnimationScopes {
   public:
    constexpr TAnimationScopes() = default;
    constexpr TAnimationScopes(std::initializer_list<TAnimationScope> scopes) {
      for (TAnimationScope s : scopes) FBits |= Bit(s);
    }
    constexpr bool Contains(TAnimationScope s) const { return (FBits & Bit(s)) != 0; }
    constexpr bool IsEmpty() const { return FBits == 0; }
    constexpr void Include(TAnimationScope s) { FBits |= Bit(s); }
    constexpr void Exclude(TAnimationScope s) { FBits &= Byte(~Bit(s)); }
    constexpr bool operator==(const TAnimationScopes&) const = default;

   private:
    static constexpr Byte Bit(TAnimationScope s) { return Byte(1u << unsigned(s)); }
    Byte FBits = 0;
  };

  enum class TAnimationKind : uint8_t {
    Show, Hide, FadeIn, FadeOut, Scale, ScaleBy, Rotate, RotateBy, Stroke, TypeText, CountText, Play,
    MoveLeft, MoveRight, MoveTop, MoveBottom, MoveBy, CursorClick, CursorMove, CursorMoveClick,
    CursorClickMove, CursorDrag, CursorDragMarquee, CursorMoveDouble, CursorMoveRight, SpotlightZoomIn,
    SpotlightZoomOut, SpotlightMove, SpotlightChain, SpotlightCursor, StrokeColor, FillColor, TextColor,
    Opacity, MovePath, SvgStroke, SvgDraw
  };
  static constexpr int KindCount = 37;

  Integer Index = 0;
  TAnimationScope Scope = TAnimationScope::FrameIn;
  TAnimationKind Kind = TAnimationKind::Show;
  QString Trigger;
  Single Value1 = 0;
  Single Value2 = 0;
  Integer Value3 = 0;
  QString Value4;
  Single Duration = 0;
  Single Delay = 0;
  Single Pause = 0;
  TInterpolationType Interpolation = TInterpolationType::Linear;
  bool RepeatAni = false;
  bool ReverseAni = false;
  bool StartWithPrev = false;
  bool ExtraFrame = false;
  TVEKObject* Target = nullptr;  // not owned, not stored
  Single TotalDelay = 0;         // computed by the web export, not stored
};

using TAnimationScope = TVEKAnimationItem::TAnimationScope;
using TAnimationScopes = TVEKAnimationItem::TAnimationScopes;
using TAnimationKind = TVEKAnimationItem::TAnimationKind;

// Sort priority of a kind: its ordinal, except that relative moves, turns and scales, fades, show and hide
// and the colour kinds go first, so that a preview applies them in a stable order.
int AnimationKindPriority(TAnimationKind kind);

// Orders a stack by scope, then trigger (locale-aware, case ignored), then kind priority. Equal items keep
// their relative order, so that saved and undo order stay deterministic.
void SortAnimationItems(QList<TVEKAnimationItem*>& items);

// Three-way comparison of the sort above: negative when a goes before b.
int CompareAnimationItems(const TVEKAnimationItem& a, const TVEKAnimationItem& b);

// The key of an object's representative entry-or-exit item in its frame's sequence: "E" or "X", then
// max(0, Index * 1000) as eight upper-case hex digits, then "1" when the step starts with the previous one.
QString FrameSequenceKey(const TVEKAnimationItem& item);
