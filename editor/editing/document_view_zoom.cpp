// Zoom, centre and rotation of the document view, its animations, the scroll bars, the wheel and the
// layout of the view area.

#include "editor/editing/document_view.h"

#include "editor/editing/selection.h"
#include "engine/model/canvas.h"
#include "engine/model/object.h"
#include "platform/animation.h"
#include "platform/layout.h"
#include "platform/numeric.h"
#include "platform/scroll_bar.h"
#include "platform/shapes.h"

#include <QResizeEvent>

#include <algorithm>
#include <cmath>

namespace {

constexpr Single kDefaultAnimationSeconds = 0.3f;
constexpr Single kIntoViewSeconds = 0.5f;
// The lowest zoom a zoom-out step reaches after fitting an object or the selection.
constexpr Single kObjectMinZoom = 0.1f;

// With pixelPerfect set, the value goes to a whole number; otherwise it passes through unchanged.
// SetCanvas and LayoutForm share this, so the canvas and its host land on whole pixels by the same
// rule.
float RoundIf(bool pixelPerfect, float v) { return pixelPerfect ? float(Round(v)) : v; }

// Resets a flag when the scope ends, also when an exception passes.
struct TFlagScope {
  // The destructor clears the flag instead of restoring its earlier value, so a scope must not be
  // opened while the flag is already set. ScrollChange keeps to this by returning early when
  // FIsUpdating is true.
  bool& Flag;
  explicit TFlagScope(bool& flag) : Flag(flag) { Flag = true; }
  ~TFlagScope() { Flag = false; }
};

}  // namespace

// ---- Animations ----

TFloatAnimation* TfrmVIEW::NewAnimation(const QString& Property, std::function<float()> Getter,
                                        std::function<void(float)> Setter) {
  // The animations drive the controls through their setters; they stay out of the controls' children, so
  // that nothing that walks the canvas meets them.
  auto* a = new TFloatAnimation(this);
  a->SetPropertyName(Property);
  // A new animation starts disabled; StartAnimation enables it once its target and duration are
  // set.
  a->SetEnabled(false);
  a->SetAnimationType(TAnimationType::InOut);
  a->SetInterpolation(TInterpolationType::Sinusoidal);
  a->SetStartFromCurrent(true);
  a->SetDuration(kDefaultAnimationSeconds);
  a->Getter = std::move(Getter);
  a->Setter = std::move(Setter);
  // All the animations share these two handlers, so AnimationFinish has to compare pointers to
  // learn which one ended.
  a->OnProcess = [this](TAnimation* x) { AnimationProcess(x); };
  a->OnFinish = [this](TAnimation* x) { AnimationFinish(x); };
  // StopAnimations and the checks for a running animation walk this list. An animation left out of
  // it would keep moving the canvas after SetCanvas has set a new target.
  FAnimations.push_back(a);
  return a;
}

// Builds the nine animations: one for the host's rotation, and scale and position per axis for
// both the canvas and its background. The axes are separate because each animation drives a single
// float.
void TfrmVIEW::CreateAnimations() {
  fCanvasHostRotationAnimation = NewAnimation(
      QStringLiteral("RotationAngle"), [this] { return CanvasHost->RotationAngle(); },
      [this](float v) { CanvasHost->SetRotationAngle(v); });
  // Gives the getter and setter for one axis of a control's scale. The setter reads the current
  // scale and replaces only its own axis, so the X and Y animations can run side by side without
  // undoing each other's progress.
  auto scaleOf = [](TControl* c, bool x) {
    return std::make_pair([c, x] { return x ? c->Scale().X : c->Scale().Y; },
                          [c, x](float v) {
                            const TPointF s = c->Scale();
                            c->SetScale(x ? TPointF(v, s.Y) : TPointF(s.X, v));
                          });
  };
  auto positionOf = [](TControl* c, bool x) {
    return std::make_pair([c, x] { return x ? c->Position().X : c->Position().Y; },
                          [c, x](float v) {
                            const TPointF p = c->Position();
                            c->SetPosition(x ? TPointF(v, p.Y) : TPointF(p.X, v));
                          });
  };
  auto make = [this](const QString& name, auto accessors) {
    return NewAnimation(name, accessors.first, accessors.second);
  };
  // The canvas and the background use the same property names, so a name alone does not identify
  // an animation; the member pointers do.
  fCanvasScaleXAnimation = make(QStringLiteral("Scale.X"), scaleOf(CNV, true));
  fCanvasScaleYAnimation = make(QStringLiteral("Scale.Y"), scaleOf(CNV, false));
  fCanvasPosXAnimation = make(QStringLiteral("Position.X"), positionOf(CNV, true));
  fCanvasPosYAnimation = make(QStringLiteral("Position.Y"), positionOf(CNV, false));
  fCanvasBackgroundScaleXAnimation = make(QStringLiteral("Scale.X"), scaleOf(CNVBackground, true));
  fCanvasBackgroundScaleYAnimation = make(QStringLiteral("Scale.Y"), scaleOf(CNVBackground, false));
  fCanvasBackgroundPosXAnimation = make(QStringLiteral("Position.X"), positionOf(CNVBackground, true));
  fCanvasBackgroundPosYAnimation = make(QStringLiteral("Position.Y"), positionOf(CNVBackground, false));
}

// Enabling comes last, so that the run begins with the new target and duration. Enabled is also
// what AnimationFinish and IntoView look at to decide whether something is still running.
void TfrmVIEW::StartAnimation(TFloatAnimation* A, float StopValue, Single Duration) {
  A->SetStopValue(StopValue);
  A->SetDuration(Duration);
  A->SetDelay(0);
  A->SetEnabled(true);
}

// Runs for each step of each animation, so a zoom that moves both scale and position reports
// several times per step. Handlers of OnCanvasZoomChanged have to be cheap and must bear
// half-updated values.
void TfrmVIEW::AnimationProcess(TAnimation*) {
  if (OnCanvasZoomChanged) OnCanvasZoomChanged(this);
  UpdateScrollbars();
}

void TfrmVIEW::AnimationFinish(TAnimation* A) {
  // Disabled before the any_of check below, which would otherwise count the finished animation as
  // still running.
  A->SetEnabled(false);
  if (A == fCanvasScaleXAnimation || A == fCanvasScaleYAnimation || A == fCanvasPosXAnimation ||
      A == fCanvasPosYAnimation) {
    if (OnCanvasZoomChanged) OnCanvasZoomChanged(this);
    UpdateScrollbars();
    // SetCanvas hid the selection when the animation started; here it comes back at its new place.
    // The background and rotation animations do not take part in this.
    if (!Selector->Objects().isEmpty()) Selector->DisplaySelection(TVEKSelectionChangedScope::selMoved, true);
  }
  // FAnimating falls only when no animation is enabled any more. The effects are then brought up
  // to date, except while the view is being destroyed.
  const bool anyRunning =
      std::any_of(FAnimations.begin(), FAnimations.end(), [](const TFloatAnimation* a) { return a->Enabled(); });
  if (!anyRunning) FAnimating = false;
  if (!FAnimating && !FDestroying) CNV->UpdateEffects();
}

// Stopping can lead into AnimationFinish, which may clear FAnimating. Code that sets that flag
// must therefore do so after this call, as IntoView does.
void TfrmVIEW::StopAnimations() {
  for (TFloatAnimation* a : FAnimations) {
    try {
      if (a->Running()) a->Stop();
      a->SetEnabled(false);
    } catch (...) {
      // A stop that fails leaves that animation where it is; the others still stop.
    }
  }
}

// ---- Zoom, centre and rotation ----

Single TfrmVIEW::GetZoom() const { return CNV->Scale().X; }

// Inverts the formula SetCanvas uses, position = -centre * zoom: a position of -200 at scale 2
// gives centre 100. A zero scale on an axis yields 0 for it instead of a division by zero.
TPointF TfrmVIEW::GetCenter() const {
  const TPointF p = CNV->Position();
  const TPointF s = CNV->Scale();
  return TPointF(s.X != 0 ? -p.X / s.X : 0, s.Y != 0 ? -p.Y / s.Y : 0);
}

Single TfrmVIEW::GetRotation() const { return CanvasHost->RotationAngle(); }

TPointF TfrmVIEW::CanvasScale() const { return CNV->Scale(); }

void TfrmVIEW::SetCanvasScale(const TPointF& Value) { CNV->SetScale(Value); }

// Zoom, rotation and centre setters all end here, so that limits, rounding, background and scroll
// bars are handled alike. An Animate of 0 or less applies everything at once; a positive value is
// the duration in seconds. FAutoZoom is left to the callers.
void TfrmVIEW::SetCanvas(Single NewZoom, Single NewRotation, const TPointF& NewCenterAt, Single Animate) {
  // Running animations stop before the old values are read; otherwise they would go on writing to
  // the canvas, and the comparison below would be made against moving values.
  StopAnimations();
  const Single z0 = GetZoom();
  const Single r0 = GetRotation();
  const TPointF p0 = CNV->Position();

  // The zoom is clamped here, whereas SetZoom ignores values out of range. The rotation is then
  // brought to within one turn and shifted towards the current one: from 10 to 350 degrees the
  // difference is 340, so the target becomes -10 and the view turns back by 20.
  NewZoom = std::clamp(NewZoom, MinZoom, MaxZoom);
  while (NewRotation > 360) NewRotation -= 360;
  while (NewRotation < -360) NewRotation += 360;
  // An animation takes the shorter way round.
  if (NewRotation - r0 > 180)
    NewRotation -= 360;
  else if (NewRotation - r0 < -180)
    NewRotation += 360;

  // Both the centre and the resulting position are rounded. A centre of 33.4 at zoom 1.25 becomes
  // 33, and its position -41.25 becomes -41.
  const bool pixelPerfect = CNV->PixelPerfect();
  TPointF center = NewCenterAt;
  center.X = RoundIf(pixelPerfect, center.X);
  center.Y = RoundIf(pixelPerfect, center.Y);
  const TPointF p(RoundIf(pixelPerfect, -center.X * NewZoom), RoundIf(pixelPerfect, -center.Y * NewZoom));

  TPointF bgCenter;
  // The negative start value means "no background": only if CalcBackground puts in a scale of 0 or
  // more is the background moved with the canvas.
  Single bgScale = -1;
  CNV->CalcBackground(TPointF(View->Width(), View->Height()), TPointF(CNV->Width(), CNV->Height()), center, NewZoom,
                      bgCenter, bgScale);
  const bool hasBackground = bgScale >= 0;
  const TPointF bgPosition(-bgCenter.X * bgScale, -bgCenter.Y * bgScale);

  // These flags compare with the state before the change and decide which animations start and
  // whether the selection must be shown again.
  const bool zoomChanged = !SameValue(NewZoom, z0);
  const bool rotationChanged = !SameValue(NewRotation, r0);
  const bool positionChanged = !SameValue(p.X, p0.X) || !SameValue(p.Y, p0.Y);

  if (Animate <= 0) {
    CNV->SetScale(TPointF(NewZoom, NewZoom));
    CNV->SetPosition(p);
    UpdateScrollbars();
    if (hasBackground) {
      CNVBackground->SetScale(TPointF(bgScale, bgScale));
      CNVBackground->SetPosition(bgPosition);
    }
    CanvasHost->SetRotationAngle(NewRotation);
    if (OnCanvasZoomChanged) OnCanvasZoomChanged(this);
    // The bars are computed again because the rotation set since the first call changes the box
    // that the content takes up in the view.
    UpdateScrollbars();
    // The selection is laid out anew after a zoom or move. During in-place editing it is hidden
    // again straight away, so its handles do not cover the editor.
    if (zoomChanged || positionChanged) {
      Selector->DisplaySelection(TVEKSelectionChangedScope::selMoved, zoomChanged);
      if (Selector->IsEditing()) Selector->HideSelector();
    }
    if (zoomChanged) ScheduleUpdateEffects(100);
    return;
  }

  // Scale and position get the same duration, so that the centre and the zoom arrive together. The
  // selection stays hidden until AnimationFinish shows it.
  if (zoomChanged || positionChanged) {
    StartAnimation(fCanvasScaleXAnimation, NewZoom, Animate);
    StartAnimation(fCanvasScaleYAnimation, NewZoom, Animate);
    StartAnimation(fCanvasPosXAnimation, p.X, Animate);
    StartAnimation(fCanvasPosYAnimation, p.Y, Animate);
    if (CNVBackground->Width() > 0 && hasBackground) {
      StartAnimation(fCanvasBackgroundScaleXAnimation, bgScale, Animate);
      StartAnimation(fCanvasBackgroundScaleYAnimation, bgScale, Animate);
      StartAnimation(fCanvasBackgroundPosXAnimation, bgPosition.X, Animate);
      StartAnimation(fCanvasBackgroundPosYAnimation, bgPosition.Y, Animate);
    }
    if (!Selector->Objects().isEmpty()) Selector->HideSelector();
  }
  // Rotation starts on its own condition, so a pure turn leaves the scale and position animations
  // alone.
  if (rotationChanged) StartAnimation(fCanvasHostRotationAnimation, NewRotation, Animate);
}

// A value outside MinZoom to MaxZoom changes nothing, not even FAutoZoom. While an editor is open
// the zoom is applied at once, whatever Animate asks for. An accepted zoom turns automatic fitting
// off, so the next resize keeps it.
void TfrmVIEW::SetZoom(Single Value, Single Animate) {
  if (Value < MinZoom || Value > MaxZoom) return;
  SetCanvas(Value, GetRotation(), GetCenter(), Selector->IsEditing() ? 0 : Animate);
  FAutoZoom = false;
}

void TfrmVIEW::SetCenter(const TPointF& ACanvasCenter, Single Animate) {
  SetCanvas(GetZoom(), GetRotation(), ACanvasCenter, Animate);
}

void TfrmVIEW::SetRotation(Single Value, Single Animate) { SetCanvas(GetZoom(), Value, GetCenter(), Animate); }

// Zooms by one step about the canvas point at centre + Offset. Steps are 0.1 from 100% outwards
// and 0.02 below it: from 1 the next steps are 1.1 and 0.98. Zooming out stops at FCanvasMinZoom,
// which IntoView sets.
void TfrmVIEW::ChangeZoom(bool Increase, const TPointF& Offset, Single Animate) {
  const Single z = GetZoom();
  Single n;
  if (Increase)
    n = z >= 1 ? z + 0.1f : z + 0.02f;
  else
    n = std::max(z <= 1 ? z - 0.02f : z - 0.1f, FCanvasMinZoom);
  const TPointF c = GetCenter();
  // The point under the pointer must keep its distance on screen, so its offset from the new
  // centre is Offset * z / n. With an offset of 110 going from zoom 1 to 1.1, the centre moves by
  // 10; the point is then 100 away, and 100 * 1.1 is 110 again.
  const TPointF center = c + Offset - Offset * (z / n);
  SetCanvas(n, GetRotation(), center, Animate);
  FAutoZoom = false;
}

Single TfrmVIEW::FitZoom(Single w, Single h, Single margin) const {
  const Single vw = View->Width(), vh = View->Height();
  // Nothing to fit, or nowhere to fit it: the zoom stays.
  if (!(w > 0) || !(h > 0) || !(vw > 0) || !(vh > 0)) return GetZoom();
  // The tighter side decides. In a 1000 x 500 view, a 400 x 100 object with margin 0.1 has ratio 4
  // against 2, so the width counts: 1000 * 0.8 / 400 = 2. The margin is taken on both sides.
  if (w / h > vw / vh) return vw * (1 - 2 * margin) / w;
  return vh * (1 - 2 * margin) / h;
}

// Aims the view at the selection, at one object or, for null or any other control, at the whole
// content. Each aspect whose Change flag is false keeps its present value. Afterwards FAutoZoom is
// on, so LayoutForm fits the shown frame again on a resize.
void TfrmVIEW::IntoView(TControl* AObject, bool ChangeScale, bool ChangeRotation, bool ChangeCenter, bool Animate) {
  // While an earlier animated move still runs, the new target is applied at once instead of being
  // animated.
  const bool animate = Animate && !FAnimating;
  const TPointF s = CNV->Scale();
  Single zoom = GetZoom();
  Single rotation = 0;
  TPointF center;
  // A fit of nothing keeps the zoom as it is, without the margin factor.
  auto fit = [this, &zoom](Single w, Single h, Single factor) {
    if (w > 0 && h > 0 && View->Width() > 0 && View->Height() > 0) zoom = FitZoom(w, h, 0) * factor;
  };
  bool wholeCanvas = false;
  // The selection's size is measured in zoomed units, so dividing by the canvas scale gives canvas
  // units. An unlocked selection gets 40 zoomed units of extra room in total; a locked one takes
  // 90% of the fit.
  if (AObject == Selector) {
    const Single w = Selector->Width(), h = Selector->Height();
    if (Selector->SelectionLocked())
      fit(w / s.X, h / s.Y, 0.9f);
    else
      fit((w + 40) / s.X, (h + 40) / s.Y, 1);
    const TPointF c = Selector->BoundsRect().CenterPoint() - CNV->Position();
    center = TPointF(c.X / s.X, c.Y / s.Y);
    // The opposite angle turns the view so that the selection or object appears upright.
    rotation = -Selector->RotationAngle();
  } else if (auto* o = dynamic_cast<TVEKObject*>(AObject)) {
    fit(o->Width() * o->TotalScale(), o->Height() * o->TotalScale(), 0.92f);
    center = o->TotalCenterpoint();
    rotation = -o->TotalRotationAngle();
  } else {
    wholeCanvas = true;
    // An empty canvas is shown at zoom 1, since there is no box to fit.
    const TRectF r = CNV->DoAutosize(false);
    if (r.Width() <= 0 || r.Height() <= 0)
      zoom = 1;
    else
      fit(r.Width(), r.Height(), 0.8f);
    // Zooming out may go to half the fitted zoom: content that fits at 0.6 can be reduced to 0.3.
    // This is taken from the fitted value even if ChangeScale is false, so it has to stay ahead of
    // the line that restores the zoom.
    FCanvasMinZoom = zoom / 2;
    center = r.CenterPoint();
  }
  if (!ChangeScale) zoom = GetZoom();
  if (!ChangeRotation) rotation = GetRotation();
  if (!ChangeCenter) center = GetCenter();
  SetCanvas(zoom, rotation, center, animate ? kIntoViewSeconds : 0);
  if (!wholeCanvas) FCanvasMinZoom = kObjectMinZoom;
  FAutoZoom = true;
  // Set only once animations run: stopping earlier ones (inside SetCanvas) would clear it again.
  if (animate)
    FAnimating = std::any_of(FAnimations.begin(), FAnimations.end(), [](const TFloatAnimation* a) { return a->Enabled(); });
}

// Compares sizes only: true when the object, with a 10% margin, would fit at a higher zoom than
// the current one. Its position plays no part. An object without size gives false, because FitZoom
// then returns the current zoom.
bool TfrmVIEW::IsInView(const TControl* AObject) const {
  if (!AObject) return false;
  return FitZoom(AObject->Width(), AObject->Height(), 0.1f) > GetZoom();
}

// ---- Scroll bars ----

TRectF TfrmVIEW::ScrollContentRect() const {
  // The content box as the view area shows it: zoomed, moved and turned about the view's centre, so that
  // the bars always say where the content is seen.
  const TRectF r = CNV->DoAutosize(false);
  // All four corners are needed, because under a rotation two opposite corners no longer span the
  // box.
  const TPointF corners[4] = {CNV->ConvertLocalPointTo(View, r.TopLeft()),
                              CNV->ConvertLocalPointTo(View, TPointF(r.Right, r.Top)),
                              CNV->ConvertLocalPointTo(View, r.BottomRight()),
                              CNV->ConvertLocalPointTo(View, TPointF(r.Left, r.Bottom))};
  return NormalizeRectF(corners, 4);
}

// Adds a fifth of the content's size on each side and then takes in the view itself. Content from
// 0 to 500 in an 800 wide view gives -100 to 800. Left is therefore never above 0 and Right never
// below the view's width, which keeps -Left a valid bar value between 0 and Max minus the
// viewport.
TRectF TfrmVIEW::ScrollAreaRect(const TRectF& Content) const {
  TRectF r = Content.Normalized();
  r.Inflate(r.Width() / 5, r.Height() / 5);
  r.Left = std::min(r.Left, 0.0f);
  r.Top = std::min(r.Top, 0.0f);
  r.Right = std::max(r.Right, View->Width());
  r.Bottom = std::max(r.Bottom, View->Height());
  return r;
}

void TfrmVIEW::UpdateScrollbars() {
  if ((!VScroll->Visible() && !HScroll->Visible()) || FIsUpdating) return;
  const TRectF r = ScrollAreaRect(ScrollContentRect());
  // The handler is taken off while the values are set; otherwise moving the bar here would call
  // ScrollChange and move the canvas in turn.
  auto apply = [](TScrollBar* bar, double max, double viewport, double value) {
    auto onChange = std::move(bar->OnChange);
    bar->OnChange = nullptr;
    bar->BeginUpdate();
    bar->SetMin(0);
    bar->SetMax(max);
    bar->SetViewportSize(viewport);
    bar->SetValue(value);
    bar->EndUpdate();
    bar->OnChange = std::move(onChange);
  };
  apply(HScroll, r.Width(), View->Width(), -r.Left);
  apply(VScroll, r.Height(), View->Height(), -r.Top);
}

void TfrmVIEW::ScrollChange(TScrollBar*) {
  if (FIsUpdating) return;
  // The area is computed from the canvas as it still stands, so -Left is the value the bar had
  // before the user moved it.
  const TRectF area = ScrollAreaRect(ScrollContentRect());
  // Held during SetCenter, whose call of UpdateScrollbars would otherwise reset the bar under the
  // user's hand.
  TFlagScope updating(FIsUpdating);
  // The content moves in the view area exactly as far as the bar moved, along the view's own axes.
  const TPointF d(float(-area.Left - HScroll->Value()), float(-area.Top - VScroll->Value()));
  // If the bar went from 100 to 130, d is -30 and the canvas point 30 to the right of the middle
  // has to become the middle. Both points are converted into canvas coordinates, so zoom and
  // rotation are accounted for in their difference.
  const TPointF middle = View->LocalRect().CenterPoint();
  const TPointF from = View->ConvertLocalPointTo(CNV, middle);
  const TPointF to = View->ConvertLocalPointTo(CNV, middle - d);
  SetCenter(GetCenter() + (to - from), 0);
}

// ---- The wheel ----

void TfrmVIEW::CanvasMouseWheel(TControl*, TShiftState Shift, Integer WheelDelta, bool& Handled) {
  // A wheel event that is already handled, or that arrives during a scroll update, is left alone.
  if (FIsUpdating || Handled) return;
  // The pointer where the host last saw it: the wheel that the main window forwards comes from there too.
  const TPointF pointer = LastPointerPosition();
  const TPointF m = FormLayout->AbsoluteToLocal(pointer);
  if (!FormLayout->LocalRect().Contains(m)) return;
  const bool ctrl = Shift.Contains(TShiftState::ssCtrl);
  const bool shift = Shift.Contains(TShiftState::ssShift);
  const bool noModifier = Shift.Keys().IsEmpty();
  // With rotation enabled, Ctrl+Shift turns the view by one degree per event. Without it the same
  // keys fall through to zooming.
  if (ctrl && shift && FMouseRotate) {
    SetRotation(GetRotation() + (WheelDelta > 0 ? -1 : 1), 0);
  } else if (ctrl) {
    // The canvas point under the pointer, as an offset from the centre: it stays under the pointer
    // whatever the scroll bars take from the view area and however the view is turned.
    const TPointF offset = CNV->AbsoluteToLocal(pointer) - GetCenter();
    ChangeZoom(WheelDelta > 0, offset, 0);
  } else if (fSlippyCanvas) {
    // A delta of 120 moves the canvas by 20 units, vertically without a modifier and horizontally
    // with one.
    const float d = float(WheelDelta) / 60 * 10;
    const TPointF p = CNV->Position();
    CNV->SetPosition(noModifier ? TPointF(p.X, p.Y + d) : TPointF(p.X + d, p.Y));
    // The position was set directly, so this pass through SetCanvas brings the rounding,
    // background and scroll bars in line. It usually finds no change of position by then, which is
    // why the selection is shown again explicitly.
    SetCenter(GetCenter(), 0);
    Selector->DisplaySelection(TVEKSelectionChangedScope::selMoved, false);
  } else {
    TScrollBar* bar = noModifier ? VScroll : HScroll;
    // One step is a tenth of the bar's range. A step that would pass either end is not taken.
    const double step = bar->Max() / 10;
    if (WheelDelta > 0) {
      if (bar->Value() - step >= bar->Min()) bar->SetValue(bar->Value() - step);
    } else if (bar->Max() - bar->ViewportSize() >= bar->Value() + step) {
      bar->SetValue(bar->Value() + step);
    }
  }
  // Set even if a bar is already at its end, so that the wheel does not go on to something else.
  Handled = true;
}

// ---- Layout ----

Single TfrmVIEW::FormScale() const {
  // The form is laid out in logical pixels; Qt maps them onto the device, so the device pixel ratio
  // must not scale the layout a second time.
  return 1.0f;
}

bool TfrmVIEW::FormLayoutInForm() const { return FormLayout && FormLayout->Parent() == FForm; }

void TfrmVIEW::SetSlippyCanvas(bool Value) {
  if (Value == fSlippyCanvas) return;
  fSlippyCanvas = Value;
  // The geometry stays the same, so Qt sends no resize; SetBounds still runs LayoutForm, which
  // shows or hides the bars.
  SetBounds(x(), y(), width(), height());
}

// LayoutForm is called directly because resizeEvent does not come when the size is unchanged, and
// Qt holds it back for a hidden widget.
void TfrmVIEW::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  if (geometry() != QRect(ALeft, ATop, AWidth, AHeight)) setGeometry(ALeft, ATop, AWidth, AHeight);
  LayoutForm(AWidth, AHeight);
}

void TfrmVIEW::resizeEvent(QResizeEvent* event) {
  TSceneHost::resizeEvent(event);
  LayoutForm(width(), height());
}

void TfrmVIEW::LayoutForm(Integer AWidth, Integer AHeight) {
  // A resize can arrive before the controls exist.
  if (!FormLayout || !View) return;
  FForm->SetSize(float(AWidth), float(AHeight));
  // The layout's scale maps it onto the whole form.
  const float f = FormLayout->Scale().X > 0 ? FormLayout->Scale().X : 1.0f;
  FormLayout->SetBounds(0, 0, float(AWidth) / f, float(AHeight) / f);
  const bool bars = !fSlippyCanvas;
  VScroll->SetVisible(bars);
  HScroll->SetVisible(bars);
  pnlBottomRightFill->SetVisible(bars);
  // Realign follows the visibility changes, since hidden bars give their room to the view. The
  // sizes read below are right only after it.
  FormLayout->Realign();
  pnlBottomRightFill->SetPosition(TPointF(HScroll->Width(), VScroll->Height()));
  const bool pixelPerfect = CNV->PixelPerfect();
  // The host's origin goes to the middle of the view. That makes the canvas point at the origin,
  // as GetCenter computes it, the point shown in the middle.
  CanvasHost->SetPosition(TPointF(RoundIf(pixelPerfect, View->Width() / 2), RoundIf(pixelPerfect, View->Height() / 2)));
  // Fits the shown frame again, changing the zoom but neither rotation nor centre. This is skipped
  // after a manual zoom, during a scroll update and while an editor is open.
  if (FAutoZoom && !FIsUpdating && !Selector->IsEditing() && FFrameIndex >= 0)
    if (TVEKObject* frame = ShownFrame()) IntoView(frame, true, false, false, false);
  UpdateScrollbars();
}

void TfrmVIEW::CanvasAutosize(TComponent*, const TRectF& OldRect, const TRectF& NewRect) {
  if (OldRect == NewRect) return;
  UpdateBackground();
  UpdateScrollbars();
}
