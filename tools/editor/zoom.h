#pragma once

// The zoom of the current view: the zoom commands, the zoom button with its menu, the slider below the tools
// panel and the pinch on the window.

#include <QObject>

#include <functional>

class QEvent;
class QLayout;
class QMenu;
class QSlider;
class QToolButton;
class QWidget;
class TComponent;
class TfrmVIEW;

// What the zoom needs of the window.
struct TZoomHost {
  std::function<TfrmVIEW*()> CurrentView;
  // The window's updating bracket: a slider moved while the controls follow the view zooms nothing.
  std::function<bool()> IsUpdatingControls;
  std::function<void(bool value)> SetIsUpdatingControls;
};

class TMainZoom : public QObject {
 public:
  TMainZoom(QWidget* window, TZoomHost host);

  // actZoomIn, actZoomOut, actZoom100 and actZoomFit in the window's command table.
  void RegisterActions();
  // The zoom button's menu, filled into Menu (popZoom).
  void FillMenu(QMenu* menu);
  // The slider and the zoom button on Panel, in the layout returned.
  QLayout* BuildControls(QWidget* panel);

  // The current view's zoom in per cent, rounded (100 without a view); setting animates over 0.2 s.
  int Zoom() const;
  void SetZoom(int value);
  // A zoom command or menu item (Sender's tag: -1 out, 1 in, 0 fit, else a per cent).
  void ZoomTo(QObject* sender);
  // Before the menu shows: "Fit in Window" is checked while the view fits itself.
  void MenuAboutToShow();
  // A press on the zoom button opens its menu below it; other buttons than the left do nothing.
  void OpenDropDownMenu(QWidget* sender, Qt::MouseButton button);
  // The zoom button's caption and hint and the slider follow Sender when it is the current view; any
  // other Sender (nullptr included) shows 100 %.
  void UpdateDisplay(TComponent* sender);
  // The zoom controls as the commands stand: usable with a view, showing 100 % without one.
  void FollowCommands(bool haveView);
  // A pinch on the window or the tabs (touchpad zoom or touch-screen pinch); true when it was one.
  bool Gesture(QEvent* event);

 private:
  void SliderChanged();

  QWidget* FWindow;
  TZoomHost FHost;
  QSlider* trackZoom = nullptr;
  QToolButton* btnZoom = nullptr;
  QMenu* popZoom = nullptr;
  double FGestureDistance = 0;
};

// The slider runs from -100 (2 %) through 0 (100 %) to 100, linear on each side. Its top is 1000 %, or on a
// screen above 96 DPI the highest shown zoom the view's limit of 10 allows.
double SliderToShownZoom(int value, int screenDPI);
int ShownZoomToSlider(double shown, int screenDPI);
