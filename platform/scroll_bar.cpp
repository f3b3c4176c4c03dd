/*
 * Keeps a value within a range, shows it as a thumb on a track, and turns presses and drags into
 * new values. The range and value setters store what they are given and leave the correction to
 * Settle, which clamps the value and reports a change. Thumb geometry is computed afresh from
 * range, value and size, so no cached position can go stale.
 */
#include "platform/scroll_bar.h"

#include "platform/canvas.h"

#include <algorithm>

namespace {

// The thumb never gets shorter than this (or than the track).
constexpr float kMinThumb = 12;

}  // namespace

TScrollBar::TScrollBar(TComponent* owner) : TControl(owner) {
  SetAutoCapture(true);
  SetSize(150, 18);
}

// --- Range and value ---------------------------------------------------------------------------------

void TScrollBar::SetColors(const TScrollBarColors& colors) {
  FColors = colors;
  Repaint();
}

void TScrollBar::SetMin(double v) {
  if (v == FMin) return;
  FMin = v;
  Settle();
  Repaint();
}

void TScrollBar::SetMax(double v) {
  if (v == FMax) return;
  FMax = v;
  Settle();
  Repaint();
}

void TScrollBar::SetViewportSize(double v) {
  if (v == FViewportSize) return;
  FViewportSize = v;
  Settle();
  Repaint();
}

void TScrollBar::SetValue(double v) {
  if (v == FValue) return;
  FValue = v;
  Settle();
  Repaint();
}

void TScrollBar::SetOrientation(TOrientation o) {
  if (o == FOrientation) return;
  FOrientation = o;
  Repaint();
}

// The range 0 to 100 with a viewport of 20 ends at 80. A viewport larger than the range gives
// FMin, which keeps the clamp bounds in order.
double TScrollBar::HighValue() const { return std::max(FMin, FMax - std::max(0.0, FViewportSize)); }

void TScrollBar::Settle() {
  // During an update the value may lie out of range, so the limits can be set in any order without
  // clamping against a half-set range.
  if (IsUpdating()) return;
  FValue = std::clamp(FValue, FMin, HighValue());
  if (FValue == FReportedValue) return;
  // Stored before the call, so a handler that sets the value again is compared with the value just
  // reported.
  FReportedValue = FValue;
  if (OnChange) OnChange(this);
}

void TScrollBar::FinishUpdate() {
  TControl::FinishUpdate();
  // Comes after the base call because Settle does nothing while IsUpdating holds; several changes
  // in one update raise OnChange at most once.
  Settle();
}

// --- Geometry ----------------------------------------------------------------------------------------

float TScrollBar::TrackLength() const {
  return FOrientation == TOrientation::Horizontal ? Width() : Height();
}

float TScrollBar::ThumbLength() const {
  const float track = TrackLength();
  const double range = FMax - FMin;
  if (!(range > 0)) return track;
  const double viewport = std::clamp(FViewportSize, 0.0, range);
  const float shortest = std::min(track, kMinThumb);
  // On a track of 100 and a range of 100, a viewport of 20 gives 20, while 5 is raised to 12.
  return std::max(shortest, float(track * viewport / range));
}

float TScrollBar::ThumbOffset(double value) const {
  const double span = HighValue() - FMin;
  if (!(span > 0)) return 0;
  // The thumb travels over the track less its own length, so at HighValue its far end meets the
  // track's end.
  return float((std::clamp(value, FMin, HighValue()) - FMin) / span * (TrackLength() - ThumbLength()));
}

TRectF TScrollBar::ThumbRect() const {
  const float offset = ThumbOffset(FValue), length = ThumbLength();
  return FOrientation == TOrientation::Horizontal ? TRectF(offset, 0, offset + length, Height())
                                                   : TRectF(0, offset, Width(), offset + length);
}

// --- Mouse -------------------------------------------------------------------------------------------

void TScrollBar::MouseDown(TMouseButton button, TShiftState shift, float x, float y) {
  TControl::MouseDown(button, shift, x, y);
  if (button != TMouseButton::mbLeft) return;
  const float along = Along(x, y);
  const float offset = ThumbOffset(FValue);
  if (ThumbRect().Contains(TPointF(x, y))) {
    FThumbDragging = true;
    // Remembering where the thumb was gripped keeps it from jumping under the pointer at the first
    // move.
    FGrabOffset = along - offset;
    Repaint();
    return;
  }
  // A press on the track pages towards it.
  const double page = FViewportSize > 0 ? FViewportSize : FSmallChange;
  // Settle limits the step: with a high value of 80, paging by 20 from 70 stops at 80.
  SetValue(along < offset ? FValue - page : FValue + page);
}

void TScrollBar::MouseMove(TShiftState shift, float x, float y) {
  TControl::MouseMove(shift, x, y);
  const bool hot = ThumbRect().Contains(TPointF(x, y));
  if (hot != FThumbHot) {
    FThumbHot = hot;
    Repaint();
  }
  if (!FThumbDragging) return;
  const float free = TrackLength() - ThumbLength();
  if (!(free > 0)) return;
  const double span = HighValue() - FMin;
  // Inverts ThumbOffset: with 80 free and a span of 80 from 0, a pointer at 50 gripped at 10 gives
  // 40.
  SetValue(FMin + double(Along(x, y) - FGrabOffset) / free * span);
}

void TScrollBar::MouseUp(TMouseButton button, TShiftState shift, float x, float y) {
  if (button == TMouseButton::mbLeft && FThumbDragging) {
    FThumbDragging = false;
    Repaint();
  }
  TControl::MouseUp(button, shift, x, y);
}

void TScrollBar::DoMouseLeave() {
  // Leaving clears only the highlight; a drag goes on until the left button is released.
  if (FThumbHot) {
    FThumbHot = false;
    Repaint();
  }
  TControl::DoMouseLeave();
}

// --- Painting ----------------------------------------------------------------------------------------

void TScrollBar::Paint(const TPaintContext& context) {
  TCanvas* canvas = context.Canvas;
  TBrush track(TBrushKind::Solid, FColors.Track);
  TPathData trackPath;
  trackPath.AddRectangle(LocalRect());
  canvas->FillPath(trackPath, context.Opacity, track);

  TRectF thumb = ThumbRect();
  const float inset = 3;
  if (FOrientation == TOrientation::Horizontal)
    thumb.Inflate(-1, -inset);
  else
    thumb.Inflate(-inset, -1);
  // On a bar too thin for the inset only the track is drawn.
  if (thumb.Width() <= 0 || thumb.Height() <= 0) return;
  const TAlphaColor color = FThumbDragging ? FColors.ThumbPressed : FThumbHot ? FColors.ThumbHot : FColors.Thumb;
  TBrush fill(TBrushKind::Solid, color);
  const float radius = std::min(thumb.Width(), thumb.Height()) / 2;
  TPathData thumbPath;
  thumbPath.AddRectangle(thumb, radius, radius);
  canvas->FillPath(thumbPath, context.Opacity, fill);
}
