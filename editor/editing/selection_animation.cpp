// The animation preview of the selection: one preview per item, ordered and laid on one timeline, all
// started at once, each waiting for its own delay; when the last one ends or the user stops them, the
// objects are put back and the previews go.
#include "editor/editing/preview_animation.h"
#include "editor/editing/selection.h"
#include "engine/model/animation_item.h"
#include "engine/model/canvas.h"
#include "engine/model/object.h"

#include <algorithm>
#include <exception>

namespace {

using K = TAnimationKind;

// Kinds whose end the preview holds a moment longer when they come last, so that the end is seen.
bool HoldsAtTheEnd(K k) {
  switch (k) {
    case K::Hide:
    case K::FadeOut:
    case K::ScaleBy:
    case K::RotateBy:
    case K::MoveBy:
    case K::SpotlightZoomOut:
    case K::SpotlightMove: return true;
    default: return false;
  }
}

// The gap between the entry and the exit steps, and the least wait before a first Show.
constexpr Single kScopeGap = 0.5f;

}  // namespace

bool TVEKSelection::ComparePreviewOrder(const TVEKPreviewAnimation* A, const TVEKPreviewAnimation* B) {
  const TVEKAnimationItem& a = *A->AniItem();
  const TVEKAnimationItem& b = *B->AniItem();
  if (a.Scope != b.Scope) return a.Scope < b.Scope;
  return a.Index < b.Index;
}

QList<TVEKPreviewAnimation*> TVEKSelection::AnimationList() const {
  QList<TVEKPreviewAnimation*> list;
  for (const TGuardedPtr<TVEKPreviewAnimation>& p : fAnimationList)
    if (TVEKPreviewAnimation* a = p.Get()) list.append(a);
  return list;
}

bool TVEKSelection::AnimateSelection(const QList<TPreviewEntry>& AList) {
  Settle();
  if (fIsAnimating) {
    StopAnimations();
    return false;
  }
  SetVisible(false);
  fIsAnimating = true;
  fAnimationList.clear();
  fTotalAnimationPlayTime = 0;

  std::exception_ptr failure;
  QList<TVEKPreviewAnimation*> list;
  try {
    for (const TPreviewEntry& entry : AList) {
      if (entry.Object) {
        if (TVEKAnimationItem* item = entry.Object->GetAnimationItem())
          list.append(new TVEKPreviewAnimation(this, entry.Object, item));
      } else if (entry.Item && entry.Item->Target) {
        list.append(new TVEKPreviewAnimation(this, entry.Item->Target, entry.Item));
      }
    }
  } catch (...) {
    failure = std::current_exception();
  }
  std::stable_sort(list.begin(), list.end(), ComparePreviewOrder);
  for (TVEKPreviewAnimation* p : list) fAnimationList.append(p);

  if (list.isEmpty()) {
    fIsAnimating = false;
    if (!fObjectList.isEmpty()) {
      SetVisible(true);
      DisplaySelection(TVEKSelectionChangedScope::selMoved, true);
    }
    if (failure) std::rethrow_exception(failure);
    return false;
  }

  DoSelectionAction(TSelectionAction::PreviewScheduled, TPoint(0, 0));
  if (fBase) fBase->Repaint();
  Single t = 0;  // the end of the timeline so far
  Single g = 0;  // the start of the current group of steps
  for (qsizetype n = 0; n < list.size(); ++n) {
    TVEKPreviewAnimation* p = list[n];
    const TVEKAnimationItem& i = *p->AniItem();
    if (n == 0 && i.Kind == K::Show) p->SetDelay(std::max(p->Delay(), kScopeGap));
    if (i.Kind != K::SpotlightCursor) {
      if (n == list.size() - 1 && HoldsAtTheEnd(i.Kind)) {
        p->SetDelayAfter(p->DelayAfter() + 0.5f);
        p->SetDuration(p->Duration() + 0.5f);
      }
      if (n > 0 && i.Scope != list[n - 1]->AniItem()->Scope) {
        t += kScopeGap;
        g = t;
      }
      if (i.StartWithPrev) {
        p->SetDelay(g + p->Delay());
        t = std::max(t, p->Delay() + p->Duration() + i.Pause);
      } else {
        p->SetDelay(t + p->Delay());
        g = p->Delay();
        t = p->Delay() + p->Duration() + i.Pause;
      }
    }
    fTotalAnimationPlayTime = t;
  }
  // Started only once every delay is set: a preview that ended at once would otherwise see the others
  // not yet running and end the whole preview.
  for (TVEKPreviewAnimation* p : list) p->SetEnabled(true);
  if (failure) std::rethrow_exception(failure);
  return true;
}

void TVEKSelection::StopAnimations() {
  // A copy: every stop ends its preview, and the last end empties the list.
  const QList<TVEKPreviewAnimation*> list = AnimationList();
  for (qsizetype n = list.size() - 1; n >= 0; --n) {
    try {
      if (list[n]->Enabled()) list[n]->Stop();
    } catch (...) {
    }
  }
}

void TVEKSelection::AnimationFinished(TVEKPreviewAnimation* Sender) {
  Settle();
  const QList<TVEKPreviewAnimation*> list = AnimationList();
  if (!list.contains(Sender)) return;
  for (const TVEKPreviewAnimation* p : list)
    if (p->Enabled()) return;
  // The objects are put back now; the previews themselves go through the deferred-free queue, since the
  // sender is still inside its own end handling.
  for (qsizetype n = list.size() - 1; n >= 0; --n) {
    list[n]->RestoreState();
    list[n]->Release();
  }
  fAnimationList.clear();
  fIsAnimating = false;
  if (!fObjectList.isEmpty()) {
    SetVisible(true);
    DisplaySelection(TVEKSelectionChangedScope::selMoved, true);
  }
  DoSelectionAction(TSelectionAction::PreviewFinished, TPoint(0, 0));
}
