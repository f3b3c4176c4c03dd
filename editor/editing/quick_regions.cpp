/*
 * Turns a band dragged in absolute coordinates into an effect region stored in a picture.
 * PictureUnder picks the picture, using PicturePixels as its overlap test when no picture holds
 * the band's centre. PicturePixels converts the band to pixels of the uncropped picture, the unit
 * AddEffectRegion expects, so the conversion has to come before the add. AddEffectRegion then
 * fills a new effect through SetNewEffectValues and puts it into the picture between the opening
 * and the closing undo call.
 */
#include "editor/editing/quick_regions.h"

#include "editor/editing/selection.h"
#include "editor/editing/undo_stack.h"
#include "engine/model/canvas.h"
#include "engine/model/image.h"
#include "platform/numeric.h"

#include <algorithm>
#include <cmath>
#include <exception>

using Kind = TVEKImageEffect::TEffectKind;

// Sets the common values first, then the switch overrides some by kind; a kind without a case
// keeps 10, 0, 0 and a rectangle without outline. EffectBounds is left to the caller.
void SetNewEffectValues(TVEKImageEffect& e, Kind k) {
  e.EffectKind = k;
  e.Value1 = 10;
  e.Value2 = 0;
  e.Value3 = 0;
  e.ShapeType = TVEKImageEffect::TShapeType::Rectangle;
  e.OutlineWidth = 0;
  e.OutlineColor = 0xFFFF0000;
  switch (k) {
    case Kind::Paint:
    case Kind::Blur:
      e.Value1 = 70;
      e.Value2 = Integer(0xFF000000u);
      break;
    case Kind::Magnify:
      e.Value2 = 8000;
      e.Value3 = 8000;
      e.OutlineWidth = 10;
      e.ShapeType = TVEKImageEffect::TShapeType::Ellipse;
      break;
    default: break;
  }
}

TRect PicturePixels(const TVEKImage& Picture, const TRectF& Band) {
  // The shown part: the crop, else the whole decoded picture, spread over the object inside its border.
  const TRect whole = Picture.OrgBitmapRect();
  TRectF shown = Picture.ImageCliprect();
  if (shown.IsEmpty()) shown = TRectF(Single(whole.Left), Single(whole.Top), Single(whole.Right), Single(whole.Bottom));
  const Single bw = Picture.BorderWidth();
  const Single w = Picture.Width() - bw, h = Picture.Height() - bw;
  // Keeps the divisions below from a zero or negative size, as when the border is as wide as the
  // object.
  if (shown.IsEmpty() || w <= 0 || h <= 0) return TRect();
  // All four corners are needed: on a rotated picture the band is tilted in local coordinates, and
  // the result is the box around it.
  const TPointF corners[4] = {TPointF(Band.Left, Band.Top), TPointF(Band.Right, Band.Top),
                              TPointF(Band.Right, Band.Bottom), TPointF(Band.Left, Band.Bottom)};
  double left = 1e30, top = 1e30, right = -1e30, bottom = -1e30;
  for (const TPointF& c : corners) {
    const TPointF p = Picture.AbsoluteToLocal(c);
    // With a width of 210, a border of 10 and a crop from 100 to 500, local x 55 gives 100 + 50 /
    // 200 * 400 = 300 - 100 = 200.
    const double x = shown.Left + (p.X - bw / 2) / w * shown.Width();
    const double y = shown.Top + (p.Y - bw / 2) / h * shown.Height();
    left = std::min(left, x);
    top = std::min(top, y);
    right = std::max(right, x);
    bottom = std::max(bottom, y);
  }
  // A band wholly beside the shown part collapses on its edge: with 100 to 500 shown, 40 and 80
  // both become 100, and the result is empty.
  const auto clampTo = [](double v, double lo, double hi) { return Integer(Round(std::clamp(v, lo, hi))); };
  TRect r(clampTo(left, shown.Left, shown.Right), clampTo(top, shown.Top, shown.Bottom),
          clampTo(right, shown.Left, shown.Right), clampTo(bottom, shown.Top, shown.Bottom));
  return r.IsEmpty() ? TRect() : r;
}

namespace {

// The topmost visible, unlocked picture below Root for which Test holds.
template <typename Test>
TVEKImage* TopmostPicture(TControl& Root, const Test& test) {
  const std::vector<TControl*>& children = Root.Controls();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    TControl* child = *it;
    if (!child || !child->Visible()) continue;
    // Children are tried before their parent, and a locked picture still lets its own children be
    // found.
    if (TVEKImage* inner = TopmostPicture(*child, test)) return inner;
    auto* picture = dynamic_cast<TVEKImage*>(child);
    if (picture && !picture->Locked() && test(*picture)) return picture;
  }
  return nullptr;
}

}  // namespace

TVEKImage* PictureUnder(TControl& Root, const TRectF& Band) {
  const TPointF centre = Band.CenterPoint();
  if (TVEKImage* p = TopmostPicture(Root, [&](const TVEKImage& picture) {
        const TPointF q = picture.AbsoluteToLocal(centre);
        return q.X >= 0 && q.Y >= 0 && q.X <= picture.Width() && q.Y <= picture.Height();
      }))
    return p;
  return TopmostPicture(Root, [&](const TVEKImage& picture) { return !PicturePixels(picture, Band).IsEmpty(); });
}

TVEKImageEffect* AddEffectRegion(TVEKSelection& Selection, TVEKImage& Picture, const TRect& Pixels, Kind K) {
  if (Pixels.IsEmpty()) return nullptr;
  auto* effect = new TVEKImageEffect;
  SetNewEffectValues(*effect, K);
  effect->EffectBounds = Pixels;
  const QList<TVEKObject*> objects{&Picture};
  // The state before the change has to be recorded before the region is added.
  Selection.WriteUndo(TUndoStepType::uChanged, objects, true, false);
  std::exception_ptr failure;
  try {
    Picture.AddImageEffect(effect);
    Picture.RebuildBitmap();
    Picture.Changed(&Picture);
    Picture.Repaint();
  } catch (...) {
    failure = std::current_exception();
  }
  // The step is closed also when the picture failed to rebuild, so that the undo stack stays paired.
  Selection.WriteUndo(TUndoStepType::uChanged, objects, false, false);
  if (failure) std::rethrow_exception(failure);
  return effect;
}
