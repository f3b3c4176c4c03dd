#include "tools/editor/animation_preview.h"

#include "editor/editing/document_view.h"
#include "editor/editing/selection.h"
#include "platform/guarded.h"
#include "tools/editor/window_commands.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QGraphicsDropShadowEffect>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>

#include <algorithm>
#include <cmath>

namespace {

// The layer over the window's client area while a preview plays: it takes every press and key, and its
// progress bar runs along its bottom edge.
class TAnimationCurtain : public QWidget {
 public:
  TAnimationCurtain(QWidget* parent, std::function<void()> onStop) : QWidget(parent), FOnStop(std::move(onStop)) {
    setObjectName(QStringLiteral("FAnimationCurtain"));
    setFocusPolicy(Qt::StrongFocus);
    Bar = new QProgressBar(this);
    Bar->setObjectName(QStringLiteral("AnimationProgress"));
    Bar->setRange(0, 100);
    Bar->setValue(0);
    Bar->setTextVisible(false);
    Bar->setFixedHeight(10);
    parent->installEventFilter(this);
  }

  // The bar ends this far from the right edge (the tools panel's width).
  void Place(int rightMargin) {
    FRightMargin = rightMargin;
    setGeometry(parentWidget()->rect());
    Bar->setGeometry(0, height() - 10, std::max(0, width() - FRightMargin), 10);
  }

  QProgressBar* Bar;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == parentWidget() && event->type() == QEvent::Resize) Place(FRightMargin);
    return QWidget::eventFilter(watched, event);
  }
  bool event(QEvent* event) override {
    // Shortcuts wait while the preview plays: the key stops it instead.
    if (event->type() == QEvent::ShortcutOverride) {
      event->accept();
      return true;
    }
    return QWidget::event(event);
  }
  void mousePressEvent(QMouseEvent* event) override {
    event->accept();
    Stop();
  }
  void keyPressEvent(QKeyEvent* event) override {
    event->accept();
    Stop();
  }

 private:
  void Stop() {
    if (FOnStop) FOnStop();
  }
  std::function<void()> FOnStop;
  int FRightMargin = 0;
};

TAnimationCurtain* CurtainOf(const QPointer<QWidget>& curtain) {
  return static_cast<TAnimationCurtain*>(curtain.data());
}

}  // namespace

TMainAnimation::TMainAnimation(QWidget* window, TAnimationHost host)
    : QObject(window), FWindow(window), FHost(std::move(host)) {}

void TMainAnimation::RegisterActions() {
  QAction* animate = AddWindowCommand(FWindow, QStringLiteral("actAnimate"), QString(),
                                      QCoreApplication::translate("TfrmMAIN", "Manage Animations"), std::nullopt,
                                      [this](QAction*) { actAnimateExecute(); });
  animate->setCheckable(true);
}

// --- The animation mode -----------------------------------------------------------------------------------

void TMainAnimation::actAnimateExecute() {
  // The mode is ours: a triggered checkable action has toggled itself already.
  FAnimationMode = !FAnimationMode;
  WindowCommand(FWindow, QStringLiteral("actAnimate"))->setChecked(FAnimationMode);
  HighlightAnimation(FAnimationMode);
  FHost.ShowFormatPanel();
}

void TMainAnimation::EndAnimationMode() {
  if (FAnimationMode) actAnimateExecute();
}

void TMainAnimation::HighlightAnimation(bool Value) {
  if (auto* glow = FWindow->findChild<QGraphicsDropShadowEffect*>(QStringLiteral("btnAnimateHighlight")))
    glow->setEnabled(Value);
}

// --- The preview's curtain -----------------------------------------------------------------------------------

void TMainAnimation::PrepareAnimating() {
  FHost.CloseFind();
  TfrmVIEW* view = FHost.CurrentView();
  if (!view || FAnimatingView == view) return;
  FAnimatingView = view;
  FCurtainFocus = QApplication::focusWidget();
  auto* curtain = new TAnimationCurtain(FHost.ClientArea(), [this] { RunGuarded([&] { AnimationCurtainMouse(); }); });
  curtain->Place(FHost.ToolsPanelWidth());
  curtain->show();
  curtain->raise();
  curtain->setFocus(Qt::OtherFocusReason);
  FAnimationCurtain = curtain;
  // Opening these menus ends the preview, as a key or a press does.
  for (QMenu* menu : FHost.StoppingMenus()) ConnectGuarded(menu, &QMenu::aboutToShow, curtain, [this] { StopAnimating(); });
}

void TMainAnimation::AnimationCurtainMouse() { StopAnimating(); }

void TMainAnimation::StopAnimating() {
  TfrmVIEW* view = FAnimatingView;
  FAnimatingView = nullptr;
  QPointer<QWidget> curtain = FAnimationCurtain;
  FAnimationCurtain = nullptr;
  // Stopping reports the preview's end once more; the state is already cleared for it.
  if (view && view->Selector->IsAnimating()) view->Selector->StopAnimations();
  if (curtain) {
    curtain->hide();
    curtain->deleteLater();
  }
  if (FCurtainFocus && curtain) FCurtainFocus->setFocus(Qt::OtherFocusReason);
  FCurtainFocus = nullptr;
}

QWidget* TMainAnimation::AnimationCurtain() const { return FAnimationCurtain; }

int TMainAnimation::AnimationProgress() const { return FAnimationCurtain ? CurtainOf(FAnimationCurtain)->Bar->value() : -1; }

void TMainAnimation::PreviewTime(TComponent* Sender, int ElapsedMs) {
  if (!FAnimationCurtain) return;
  auto* sel = dynamic_cast<TVEKSelection*>(Sender);
  if (!sel)
    if (TfrmVIEW* view = FHost.CurrentView()) sel = view->Selector;
  const double total = sel ? double(sel->TotalAnimationPlayTime()) : 0;
  // A preview without length is over as soon as it starts.
  const double percent = total > 0 ? 100.0 / total * (ElapsedMs / 1000.0) : 100.0;
  CurtainOf(FAnimationCurtain)->Bar->setValue(int(std::lround(std::clamp(percent, 0.0, 100.0))));
}

void TMainAnimation::PreviewFinished() {
  if (FAnimationCurtain) CurtainOf(FAnimationCurtain)->Bar->setValue(100);
  StopAnimating();
}
