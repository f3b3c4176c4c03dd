#pragma once

// The visual control: geometry, opacity, alignment, update rectangles, painting and hit testing.
//
// Local matrix (row vectors, p' = p * M): scale about the top-left corner, then rotation by
// RotationAngle degrees (clockwise on screen) about RotationCenter, then translation by Position.
// RotationCenter is given in fractions of the scaled size (0.5, 0.5 is the middle). The absolute matrix
// is the local matrix followed by the parent control's absolute matrix; a control without parent control
// is a root, and its absolute coordinates are those of its host (the scene).
//
// Painting: the host asks the root for PaintInternal; every control paints with the canvas matrix set to
// its paint matrix (normally its absolute matrix), first Painting, then Paint (its own content), then
// PaintChildren (the child controls in order), then AfterPaint. What a paint needs travels down the tree
// in a TPaintContext: the target canvas, the matrix, the opacity to draw at, and what kind of paint it is.
// Controls draw at the context's opacity themselves; the canvas opacity is not changed by the pipeline.
// Painting changes nothing on the controls. PaintTo renders a control and its children into another
// canvas with its local rectangle mapped onto a destination rectangle, as a paint-to (InPaintTo), so that
// editor-only marks can stay out; renderers that need another matrix or opacity build a context and call
// PaintTree.

#include "platform/fmx_object.h"
#include "platform/geometry.h"
#include "platform/input.h"
#include "platform/lazy_event.h"

#include <functional>
#include <vector>

class TCanvas;
class TBitmap;
class TControl;
class TEffect;
class TInputDispatcher;

// The host of a tree of controls: the window or view that shows it, or an off-screen renderer.
class IScene {
 public:
  virtual ~IScene() = default;
  // The canvas the controls paint on while the host paints; nullptr outside painting.
  virtual TCanvas* GetSceneCanvas() { return nullptr; }
  // A part of the host, in the root's absolute coordinates, needs repainting.
  virtual void AddUpdateRect(const TRectF& absoluteRect) = 0;
  // While updating is disabled, repaints are not reported.
  void DisableUpdating() { ++FDisableUpdating; }
  void EnableUpdating() {
    if (FDisableUpdating > 0) --FDisableUpdating;
  }
  bool IsUpdatingDisabled() const { return FDisableUpdating > 0; }
  // A control marked as a kept layer (TControl::SetKeptLayer) moved from one absolute matrix to another;
  // true when the host took the move by shifting the picture it keeps of the control, so that the
  // control repaints nothing for it.
  virtual bool LayerMoved(const TControl* control, const TMatrix& before, const TMatrix& after) {
    (void)control, (void)before, (void)after;
    return false;
  }
  // The dispatcher that routes the host's input to the tree (nullptr: the host takes no input).
  virtual TInputDispatcher* Dispatcher() { return nullptr; }
  // Device pixels per unit of the root's coordinates.
  virtual float SceneScale() const { return 1; }
  // The size of the screen that shows the host, in the root's units (empty when there is none).
  virtual TSizeF ScreenSize() const { return TSizeF(); }

 private:
  int FDisableUpdating = 0;
};

// What one paint hands down the tree. A control's context follows from its parent's (ForChild); a renderer
// builds the root's context itself, so that it can draw the tree elsewhere, moved, turned or at another
// opacity without touching a control.
struct TPaintContext {
  TCanvas* Canvas = nullptr;
  // Local-to-device matrix of the control being painted.
  TMatrix Matrix;
  // The opacity the control draws at: its own opacity times its parents', dimmed while it is disabled.
  float Opacity = 1;
  // Painting into another canvas (PaintTo and the renders): editor-only marks stay out.
  bool PaintTo = false;
  // Painting a preview picture: hidden objects and editor marks stay out.
  bool Preview = false;
  // Disabled controls are drawn at full strength, not dimmed.
  bool FullStrength = false;
  // A capture of what lies beneath StopAt: the paint ends where StopAt would be painted, so that it, its
  // children and everything painted after it stay out. *Stopped is set once it is reached (both set, or
  // neither).
  const TControl* StopAt = nullptr;
  bool* Stopped = nullptr;
  // A control the host keeps a picture of: PaintTree hands it to PaintKeptLayer instead of painting it.
  const TControl* KeptLayer = nullptr;
  const std::function<void(TControl& layer, const TPaintContext& context)>* PaintKeptLayer = nullptr;

  // The context of a child control: its local matrix before this matrix, its opacity times this one.
  TPaintContext ForChild(const TControl& child) const;
  // Whether this paint has reached StopAt: nothing more is painted.
  bool HasStopped() const { return Stopped && *Stopped; }
};

enum class TAlignLayout : uint8_t {
  None, Top, Left, Right, Bottom, MostTop, MostBottom, MostLeft, MostRight, Client, Contents, Center,
  VertCenter, HorzCenter, Horizontal, Vertical, Scale, Fit, FitLeft, FitRight
};

// Space around (margins) or inside (padding) a control.
struct TBounds {
  float Left = 0, Top = 0, Right = 0, Bottom = 0;
  constexpr TBounds() = default;
  constexpr TBounds(float l, float t, float r, float b) : Left(l), Top(t), Right(r), Bottom(b) {}
  bool operator==(const TBounds& o) const {
    return Left == o.Left && Top == o.Top && Right == o.Right && Bottom == o.Bottom;
  }
  bool operator!=(const TBounds& o) const { return !(*this == o); }
  bool IsEmpty() const { return Left == 0 && Top == 0 && Right == 0 && Bottom == 0; }
  // The rectangle shrunk by these amounts.
  TRectF PaddingRect(const TRectF& r) const { return TRectF(r.Left + Left, r.Top + Top, r.Right - Right, r.Bottom - Bottom); }
};

class TControl : public TFmxObject {
 public:
  explicit TControl(TComponent* owner = nullptr);
  ~TControl() override;

  QString ClassName() const override { return QStringLiteral("TControl"); }
  TControl* AsControl() override { return this; }

  // --- Tree ----------------------------------------------------------------------------------------------
  // The parent when it is a control, else nullptr.
  TControl* ParentControl() const;
  // The child controls in order (children that are no controls, such as effects, left out).
  const std::vector<TControl*>& Controls() const;
  int ControlsCount() const { return int(Controls().size()); }
  TControl* Controls(int index) const;
  // The child effects in order.
  std::vector<TEffect*> Effects() const;
  // The root's host; a control asks its ancestors.
  IScene* Scene() const;
  void SetScene(IScene* scene) { FScene = scene; }
  TControl* Root();

  // --- Geometry ------------------------------------------------------------------------------------------
  TPointF Position() const { return FPosition; }
  void SetPosition(const TPointF& p);
  void SetPosition(float x, float y) { SetPosition(TPointF(x, y)); }
  // Sets the position without repaint or change hooks (the matrices still follow).
  void SetPositionNoChange(const TPointF& p) {
    FPosition = p;
    ContentChanged();
  }
  float Width() const { return FWidth; }
  float Height() const { return FHeight; }
  TSizeF Size() const { return TSizeF(FWidth, FHeight); }
  // Size changes go through ApplyNewSize.
  void SetWidth(float w);
  void SetHeight(float h);
  void SetSize(float w, float h, bool platformDefault = false);
  void SetBounds(float x, float y, float w, float h);
  TPointF Scale() const { return FScale; }
  void SetScale(const TPointF& s);
  void SetScaleNoChange(const TPointF& s) { FScale = s; }
  float RotationAngle() const { return FRotationAngle; }
  void SetRotationAngle(float degrees);
  void SetRotationAngleNoChange(float degrees) { FRotationAngle = degrees; }
  TPointF RotationCenter() const { return FRotationCenter; }
  void SetRotationCenter(const TPointF& c);

  TMatrix LocalMatrix() const;
  // The local matrix a control of this size would have with these values (LocalMatrix uses its own).
  static TMatrix LocalMatrixFor(const TPointF& position, const TPointF& scale, float rotationAngle,
                                const TPointF& rotationCenter, float width, float height);
  TMatrix AbsoluteMatrix() const;
  TMatrix InvertAbsoluteMatrix() const { return AbsoluteMatrix().Inverse(); }
  TPointF LocalToAbsolute(const TPointF& p) const { return AbsoluteMatrix().Map(p); }
  TPointF AbsoluteToLocal(const TPointF& p) const { return InvertAbsoluteMatrix().Map(p); }
  // Bounding boxes of the mapped corners.
  TRectF LocalToAbsolute(const TRectF& r) const;
  TRectF AbsoluteToLocal(const TRectF& r) const;
  // A local point of this control in the local coordinates of another control (nullptr: absolute).
  TPointF ConvertLocalPointTo(const TControl* dest, const TPointF& p) const;
  TPointF ConvertLocalPointFrom(const TControl* source, const TPointF& p) const;
  // The product of the scales of this control and its parent controls.
  TPointF AbsoluteScale() const;
  // (0, 0, Width, Height).
  TRectF LocalRect() const { return TRectF(0, 0, FWidth, FHeight); }
  // (X, Y, X + Width, Y + Height): position and size, scale and rotation not applied.
  TRectF BoundsRect() const;
  void SetBoundsRect(const TRectF& r) { SetBounds(r.Left, r.Top, r.Width(), r.Height()); }
  // The local rectangle through the local matrix, in the parent's coordinates (bounding box).
  TRectF ParentedRect() const;
  // The local rectangle in absolute coordinates (bounding box).
  TRectF AbsoluteRect() const;

  // --- Appearance and state ------------------------------------------------------------------------------
  float Opacity() const { return FOpacity; }
  void SetOpacity(float v);
  float DisabledOpacity() const { return FDisabledOpacity; }
  void SetDisabledOpacity(float v);
  // Opacity times the parent control's absolute opacity, times DisabledOpacity when not enabled.
  float AbsoluteOpacity() const;
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool v);
  // Enabled, and every parent control too.
  bool AbsoluteEnabled() const;
  bool Visible() const { return FVisible; }
  void SetVisible(bool v);
  bool HitTest() const { return FHitTest; }
  void SetHitTest(bool v) { FHitTest = v; }
  bool ClipChildren() const { return FClipChildren; }
  void SetClipChildren(bool v);
  // Stored for the hosts; painting does not use it.
  bool ClipParent() const { return FClipParent; }
  void SetClipParent(bool v) { FClipParent = v; }
  bool Locked() const { return FLocked; }
  void SetLocked(bool v) { FLocked = v; }

  // --- Alignment -----------------------------------------------------------------------------------------
  TAlignLayout Align() const { return FAlign; }
  void SetAlign(TAlignLayout a);
  TBounds Margins() const { return FMargins; }
  void SetMargins(const TBounds& m);
  TBounds Padding() const { return FPadding; }
  void SetPadding(const TBounds& p);
  // While set, the children are not aligned.
  bool AlignDisabled() const { return FDisableAlign; }
  void SetAlignDisabled(bool v) { FDisableAlign = v; }
  // Lays out the aligned children in the padded local rectangle.
  void Realign();

  // --- Repainting ----------------------------------------------------------------------------------------
  // Reports UpdateRect to the host unless the control is invisible or updating, or the host suspended
  // updating.
  void Repaint();
  // Reports a local rectangle to the host.
  void InvalidateRect(const TRectF& localRect);
  // Repaint for what only the live view shows (selection marks): the area is reported, but what the
  // control paints counts as unchanged (PaintRevision stays), so that captures of it are kept.
  void RepaintLiveOnly();

  // --- What is painted -----------------------------------------------------------------------------------
  // A stamp of what this control paints itself (its children not included), from one counter for every
  // control: renewed by Repaint, InvalidateRect and every change of the tree, position, size, matrix,
  // opacity or visibility, and by PaintChanged, which the setters of what a control draws call.
  uint64_t PaintRevision() const { return FPaintRevision; }
  void PaintChanged();
  // The counter's value: unchanged since it was read means no control anywhere changed what it paints.
  static uint64_t PaintRevisionCount();
  // How many controls the live view keeps effect pictures of (they go with their control).
  static int KeptEffectPictureCount();
  // A digest of what a paint of this control that ends where StopAt would be painted draws within Area
  // (this control's local coordinates): every control that paint reaches with culling as PaintChildren
  // culls, in order, each with its paint revision, visibility and enabled effects. Equal digests mean an
  // equal picture of that area.
  uint64_t BeneathDigest(const TRectF& Area, const TControl* StopAt) const;
  // The area, in absolute coordinates, that the control paints on: CalcUpdateRect.
  TRectF UpdateRect() const { return CalcUpdateRect(); }
  // A box, in the parent's local coordinates, that holds everything the control and its visible
  // descendants paint; ParentInverse is the parent's inverted absolute matrix. Kept between paints and
  // made again after the control or a descendant repaints (every change of what a control paints
  // repaints it), so that painting a part of a large tree asks only the changed controls for their areas.
  // It may be larger than UpdateRect, never smaller.
  TRectF CullBounds(const TMatrix& ParentInverse) const;
  // What Repaint reports, in absolute coordinates: UpdateRect, or for a control with children the
  // absolute box of CullBounds.
  TRectF RepaintArea() const;

  // --- Painting ------------------------------------------------------------------------------------------
  // The canvas painting goes to: the canvas of the paint in progress, else the temporary canvas of this
  // control or an ancestor, else the host's canvas.
  TCanvas* Canvas() const;
  TCanvas* TempCanvas() const { return FTempCanvas; }
  void SetTempCanvas(TCanvas* c) { FTempCanvas = c; }
  // Paints this control and its children on Canvas() with the absolute matrices.
  void PaintInternal();
  // The context the live view paints this control with on canvas: the absolute matrix and opacity.
  TPaintContext LiveContext(TCanvas* canvas) const;
  // Paints this control and its children on another canvas, the local rectangle mapped onto rect, as a
  // paint-to; the second form adds the flags of Flags (Preview, FullStrength, LeftOut). The canvas's
  // scene is opened for the paint unless one is open.
  void PaintTo(TCanvas* canvas, const TRectF& rect);
  void PaintTo(TCanvas* canvas, const TRectF& rect, const TPaintContext& Flags);
  // Paints this control and its children with the context as this control's own (canvas, matrix,
  // opacity, flags); the canvas's scene must be open. Nothing for an invisible control, one with painting
  // disabled, or one the context leaves out.
  void PaintTree(const TPaintContext& context);
  // While this control or an ancestor paints as a paint-to, or while the flag is set on one of them.
  bool InPaintTo() const;
  void SetInPaintTo(bool v) { FInPaintTo = v; }
  // A control with painting disabled is skipped, with its children.
  bool DisablePaint() const { return FDisablePaint; }
  void SetDisablePaint(bool v) { FDisablePaint = v; }
  // The host keeps a picture of this control and its children (a layer): a change of position is
  // offered to the host (IScene::LayerMoved) before the control repaints for it.
  bool KeptLayer() const { return FKeptLayer; }
  void SetKeptLayer(bool v) { FKeptLayer = v; }
  // The matrix of the paint in progress (the absolute matrix outside painting).
  TMatrix PaintMatrix() const;
  bool IsPainting() const { return FPaintContext != nullptr; }

  // --- Hit testing ---------------------------------------------------------------------------------------
  // An absolute point inside the control.
  bool PointInObject(float x, float y) const;
  // A local point inside the control: the base tests the local rectangle (Left <= x < Right,
  // Top <= y < Bottom).
  virtual bool PointInObjectLocal(float x, float y) const;
  // The topmost visible control with HitTest at an absolute point, searched among the children first
  // (the last painted first); nullptr when none.
  TControl* ObjectAtPoint(const TPointF& absolutePoint);

  // --- Input -------------------------------------------------------------------------------------------
  // Input reaches a control through its host's dispatcher (input_dispatcher.h); points are in the
  // receiver's local coordinates. Each operation below is virtual and raises its On... event; an
  // override that keeps the event calls the base.
  virtual void MouseDown(TMouseButton button, TShiftState shift, float x, float y);
  virtual void MouseMove(TShiftState shift, float x, float y);
  virtual void MouseUp(TMouseButton button, TShiftState shift, float x, float y);
  // wheelDelta is 120 a notch, positive away from the user; a receiver that takes it sets handled.
  virtual void MouseWheel(TShiftState shift, int wheelDelta, bool& handled);
  // The left button released over the control it was pressed on (not after a double click's press).
  virtual void Click();
  virtual void DoMouseEnter();
  virtual void DoMouseLeave();
  // key is the virtual-key code, keyChar the typed character; a receiver that takes the key sets key
  // (and keyChar) to 0, so that it goes no further.
  virtual void KeyDown(Word& key, QChar& keyChar, TShiftState shift);
  virtual void KeyUp(Word& key, QChar& keyChar, TShiftState shift);
  // Whether the control takes the key while focused, so that window shortcuts leave it alone; the base
  // takes none.
  virtual bool TakesKey(Word key, QChar keyChar, TShiftState shift) const;
  virtual void DragOver(const TDragObject& data, const TPointF& point, TDragOperation& operation);
  virtual void DragDrop(const TDragObject& data, const TPointF& point);
  virtual void DragLeave();
  // Focus came or went.
  virtual void DoEnter();
  virtual void DoExit();

  // The pointer is over this control (the one the host shows as hovered).
  bool IsMouseOver() const;
  // A press keeps the moves and the release at this control until the buttons are up.
  bool AutoCapture() const { return FAutoCapture; }
  void SetAutoCapture(bool v) { FAutoCapture = v; }
  // Takes every mouse event of the host until ReleaseCapture.
  void Capture();
  void ReleaseCapture();
  bool IsCaptured() const;
  // Presses on any control of the subtree reach this control (the outermost one that claims it).
  bool ClaimsSubtreeEvents() const { return FClaimsSubtree; }
  void SetClaimsSubtreeEvents(bool v) { FClaimsSubtree = v; }

  bool CanFocus() const { return FCanFocus; }
  void SetCanFocus(bool v) { FCanFocus = v; }
  // Makes this the focused control of its host (nothing unless it can focus, is visible and enabled).
  void SetFocus();
  // Takes the focus away when this control holds it.
  void ResetFocus();
  bool IsFocused() const;

  // The cursor shown over the control: its own, or crDefault to show its parent's.
  TCursor Cursor() const { return FCursor; }
  void SetCursor(TCursor cursor);
  // The first cursor other than crDefault, from this control up its parents.
  TCursor InheritedCursor() const;
  // The cursor at a local point; the base gives InheritedCursor, controls with parts (grips) their own.
  virtual TCursor CursorAt(const TPointF& localPoint) const;
  // The tool tip; an empty hint shows the parent's.
  QString Hint() const { return FHint; }
  void SetHint(const QString& hint) { FHint = hint; }

  // --- Events --------------------------------------------------------------------------------------------
  TLazyEvent<void(TControl* sender, TMouseButton button, TShiftState shift, float x, float y)> OnMouseDown;
  TLazyEvent<void(TControl* sender, TShiftState shift, float x, float y)> OnMouseMove;
  TLazyEvent<void(TControl* sender, TMouseButton button, TShiftState shift, float x, float y)> OnMouseUp;
  TLazyEvent<void(TControl* sender, TShiftState shift, int wheelDelta, bool& handled)> OnMouseWheel;
  TLazyEvent<void(TControl* sender)> OnClick;
  TLazyEvent<void(TControl* sender)> OnMouseEnter;
  TLazyEvent<void(TControl* sender)> OnMouseLeave;
  TLazyEvent<void(TControl* sender, Word& key, QChar& keyChar, TShiftState shift)> OnKeyDown;
  TLazyEvent<void(TControl* sender, Word& key, QChar& keyChar, TShiftState shift)> OnKeyUp;
  TLazyEvent<void(TControl* sender, const TDragObject& data, const TPointF& point, TDragOperation& operation)>
      OnDragOver;
  TLazyEvent<void(TControl* sender, const TDragObject& data, const TPointF& point)> OnDragDrop;
  TLazyEvent<void(TControl* sender)> OnDragLeave;
  TLazyEvent<void(TControl* sender)> OnEnter;
  TLazyEvent<void(TControl* sender)> OnExit;
  TLazyEvent<void(TControl* sender)> OnResize;
  TLazyEvent<void(TControl* sender, TCanvas* canvas, const TRectF& rect)> OnPainting;
  TLazyEvent<void(TControl* sender, TCanvas* canvas, const TRectF& rect)> OnPaint;

  void Loaded() override;

  // The size change. newWidth and newHeight are the requested size; an override may change them before
  // it calls the base. The base applies them (negative values become 0) when they differ from the
  // current size beyond the platform tolerance, hands the previous size back through lastWidth and
  // lastHeight, realigns, repaints and raises the resize hooks; the result tells whether the size changed.
  virtual bool ApplyNewSize(bool newPlatformDefault, float& newWidth, float& newHeight, float& lastWidth,
                            float& lastHeight);

 protected:
  // The area the control paints on, in absolute coordinates: the absolute rectangle, widened by the
  // areas of the enabled effects and, unless ClipChildren, by the update rectangles of the visible
  // child controls.
  virtual TRectF CalcUpdateRect() const;
  virtual void Painting(const TPaintContext& context);
  virtual void Paint(const TPaintContext&) {}
  // The child controls in order, each with its context (ForChild).
  virtual void PaintChildren(const TPaintContext& context);
  virtual void AfterPaint(const TPaintContext&) {}
  // After the size changed (ApplyNewSize) and before OnResize.
  virtual void Resize() {}
  // After position, scale, rotation or rotation centre changed.
  virtual void DoMatrixChanged() {}
  // After Opacity, DisabledOpacity or Enabled of this control or a parent changed.
  virtual void RecalcOpacity() {}
  virtual void RecalcEnabled() {}
  // After the visibility changed.
  virtual void VisibleChanged() {}

  void FinishUpdate() override;
  void ParentChanged() override;
  void ChildrenChanged() override;
  void ChildrenLeaving() override { Repaint(); }
  void ChildAppended(TFmxObject* child) override;
  void ChildDetached(TFmxObject* child, int index) override;
  void ChildMoved(TFmxObject* child) override;
  void DoRemoveObject(TFmxObject* child) override;

 private:
  void PaintSelf(const TPaintContext& context);
  void PaintWithEffects(const TPaintContext& context, const std::vector<TEffect*>& effects);
  void PaintEffect(const TPaintContext& context, TEffect* effect, float scale);
  void MatrixChanged();
  // Moves a kept layer to p when its host shifts its picture for the move; false (nothing changed) when not.
  bool LayerMoveTaken(const TPointF& p);
  void OpacityChanged();
  void EnabledChanged();
  // Repaints the topmost dying control above (or at) this one, once for the whole teardown.
  void RepaintDyingTree();
  void ParentRealign();
  void AlignChild(TControl* child, TRectF& area);

  IScene* FScene = nullptr;
  TPointF FPosition;
  float FWidth = 0, FHeight = 0;
  TPointF FScale{1, 1};
  float FRotationAngle = 0;
  TPointF FRotationCenter{0.5f, 0.5f};
  float FOpacity = 1;
  float FDisabledOpacity = 0.6f;
  bool FEnabled = true;
  bool FVisible = true;
  bool FHitTest = true;
  bool FClipChildren = false;
  bool FClipParent = false;
  bool FLocked = false;
  bool FAutoCapture = false;
  bool FClaimsSubtree = false;
  bool FCanFocus = false;
  TCursor FCursor = cursors::crDefault;
  QString FHint;
  TAlignLayout FAlign = TAlignLayout::None;
  TBounds FMargins, FPadding;
  bool FDisableAlign = false;
  bool FRealigning = false;
  // False once a realign found no aligned child, until one may have come (added, or its alignment set).
  bool FMayHaveAligned = true;
  TCanvas* FTempCanvas = nullptr;
  bool FInPaintTo = false;
  bool FDisablePaint = false;
  bool FKeptLayer = false;
  // Set once RepaintDyingTree repainted this control as the top of a dying tree.
  bool FDyingRepainted = false;
  // The context of the paint in progress (nullptr outside painting), for Canvas(), PaintMatrix() and
  // InPaintTo() asked from inside it.
  const TPaintContext* FPaintContext = nullptr;
  mutable std::vector<TControl*> FControls;
  mutable bool FControlsValid = false;
  // CullBounds and when it was made, against the last change of the control or a descendant (stamps
  // from one counter, so that a later change always has a larger one).
  mutable TRectF FCullBox;
  mutable uint64_t FCullStamp = 0;
  uint64_t FContentStamp = 1;
  uint64_t FPaintRevision;
  // Marks the control and its ancestors as changed for CullBounds.
  void ContentChanged();
  // Repaint, with PaintRevision renewed when Changed.
  void RepaintWith(bool Changed);
  // BeneathDigest's walk over the children; false once StopAt is reached.
  bool DigestChildren(const TRectF& AbsoluteArea, const TControl* StopAt, uint64_t& Digest) const;
};
