#pragma once

// The animations: the mode in which the tools panel shows the animations panel (the toolbar's Animate
// switch), and the preview, which plays under a curtain over the window with its progress along the
// bottom edge until it ends or a press, a key or a menu stops it.

#include <QObject>
#include <QPointer>

#include <functional>
#include <vector>

class QMenu;
class QWidget;
class TComponent;
class TfrmVIEW;

// What the animations need of the window.
struct TAnimationHost {
  std::function<TfrmVIEW*()> CurrentView;
  // What the curtain covers: the window's client area.
  std::function<QWidget*()> ClientArea;
  // The width of the tools panel while it shows, else 0: the progress bar ends left of it.
  std::function<int()> ToolsPanelWidth;
  // The menus whose opening stops a preview.
  std::function<std::vector<QMenu*>()> StoppingMenus;
  // The find window closes before a preview starts.
  std::function<void()> CloseFind;
  // The mode switched: the tools panel shows the panel that fits.
  std::function<void()> ShowFormatPanel;
};

class TMainAnimation : public QObject {
 public:
  TMainAnimation(QWidget* window, TAnimationHost host);

  // actAnimate (checkable) in the window's command table.
  void RegisterActions();

  // --- The animation mode ---
  bool AnimationMode() const { return FAnimationMode; }
  // The Animate switch: the mode toggles, its command's check and the button's glow follow.
  void actAnimateExecute();
  void EndAnimationMode();
  // The orange glow of the toolbar's Animate button.
  void HighlightAnimation(bool Value);

  // --- The preview ---
  // The curtain over the window while the current view's preview plays; one at a time.
  void PrepareAnimating();
  void AnimationCurtainMouse();
  // The preview stops, the curtain goes and the focus returns to where it was.
  void StopAnimating();
  QWidget* AnimationCurtain() const;
  // The curtain's progress (0 to 100); -1 without a curtain.
  int AnimationProgress() const;
  // The preview of Sender (a selection, else the current view's) reached ElapsedMs.
  void PreviewTime(TComponent* Sender, int ElapsedMs);
  // The preview played to its end: the bar shows it full, then the curtain goes.
  void PreviewFinished();

 private:
  QWidget* FWindow;
  TAnimationHost FHost;
  bool FAnimationMode = false;
  QPointer<QWidget> FAnimationCurtain;
  QPointer<QWidget> FCurtainFocus;
  QPointer<TfrmVIEW> FAnimatingView;
};
