#pragma once

// The widget that shows a tree of controls and feeds it input: it paints the root through TCanvas,
// turns repaint requests into update(), and translates Qt's mouse, wheel, key, text, focus, enter and
// leave, resize and drop events into the dispatcher's neutral events. Each event it dispatches runs
// inside a guard: an exception escaping a handler goes to the error sink and never unwinds Qt's event
// loop; afterwards the deferred-free queue is flushed.
//
// The tree is painted into a picture kept between paints: a paint redraws only the areas reported
// through AddUpdateRect since the last one (everything after a new root, fill or size) and shows the
// rest from the picture, so that showing an unchanged tree again costs a copy.
//
// One control of the tree may be a kept layer (SetLayer): it and its children are painted into a picture
// of their own, which the tree's paint draws in the control's place. When the layer only moves by whole
// pixels (a scroll), that picture is shifted and only the strip the move uncovers is painted; what lies
// under and over the layer is painted again around it, which costs far less than the layer's content.
//
// The root is not owned; it takes the host's size. The cursor shown is the dispatcher's cursor in effect
// through the cursor service; the tool tip the hovered control's hint.

#include "platform/control.h"
#include "platform/input_dispatcher.h"

#include <QImage>
#include <QRegion>
#include <QWidget>

#include <functional>

class TCanvas;

class TSceneHost : public QWidget, public IScene {
 public:
  explicit TSceneHost(QWidget* parent = nullptr);
  ~TSceneHost() override;

  TControl* Root() const { return FInput.Root(); }
  // Makes the control the root (nullptr: none); it is sized to the host and gets this host as scene.
  void SetRoot(TControl* root);
  TInputDispatcher& Input() { return FInput; }
  // Makes a control of the root's tree the kept layer (nullptr: none); a new root clears it. The control
  // must stay in the tree while it is the layer.
  TControl* Layer() const { return FLayer; }
  void SetLayer(TControl* layer);

  // The colour under the tree; opaque white until set.
  TAlphaColor Fill() const { return FFill; }
  void SetFill(TAlphaColor color);
  // The pointer's last position over the host, in the root's coordinates.
  TPointF LastPointerPosition() const { return FInput.LastPointerPosition(); }

  // Fires on every mouse press, before the press is dispatched.
  std::function<void(TSceneHost* sender)> OnActivate;

  // IScene
  TCanvas* GetSceneCanvas() override { return FCanvas; }
  void AddUpdateRect(const TRectF& absoluteRect) override;
  TInputDispatcher* Dispatcher() override { return &FInput; }
  float SceneScale() const override;
  TSizeF ScreenSize() const override;
  bool LayerMoved(const TControl* control, const TMatrix& before, const TMatrix& after) override;

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // Runs a dispatch: exceptions go to the error sink, the deferred-free queue is flushed after it.
  template <typename F>
  void Dispatch(F&& f);
  void Press(QMouseEvent* event, bool doubleClick);
  void DragAt(QDropEvent* event);
  void ShowCursor(TCursor cursor);

  TInputDispatcher FInput;
  TAlphaColor FFill = 0xFFFFFFFF;
  TCanvas* FCanvas = nullptr;
  // The painted tree, and what of it is out of date (all of it when FPaintedAll is false).
  QImage FPainted;
  QRegion FStale;
  bool FPaintedAll = false;
  // Everything is painted afresh at the next paint.
  void InvalidatePainted();
  // The kept layer, its picture (the widget's size, transparent where the layer paints nothing) and what
  // of that is out of date (all of it when FPaintedAll is false; always within FStale).
  TControl* FLayer = nullptr;
  QImage FLayerPainted;
  QRegion FLayerStale;
  // Brings the stale part of the layer's picture up to date.
  void PaintLayer();
};
