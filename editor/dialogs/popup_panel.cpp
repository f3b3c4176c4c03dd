#include "editor/dialogs/popup_panel.h"

#include "editor/dialogs/kit_guards.h"
#include "platform/os/desktop_session.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QGraphicsDropShadowEffect>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

#include <cmath>

// A popup, not a window of its own: the window system places it against its parent window, which is the one
// way to put it under its button on Wayland, where a window cannot place itself.
TPopupPanel::TPopupPanel(QWidget* owner) : QWidget(owner, Qt::Popup | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("PopupControl"));
  // The shadow needs a desktop that blends translucent windows: without one its margin would show black,
  // and the popup draws a plain edge in the look's colours around the frame instead.
  FTranslucent = DesktopBlendsTranslucentWindows();
  if (FTranslucent) setAttribute(Qt::WA_TranslucentBackground);
  else setAutoFillBackground(true);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(kShadowMargin, kShadowMargin, kShadowMargin, kShadowMargin);
  FFrame = new QWidget(this);
  FFrame->setObjectName(QStringLiteral("PopupFrame"));
  FFrame->setAutoFillBackground(true);
  outer->addWidget(FFrame);
  FFrameLayout = new QVBoxLayout(FFrame);
  FFrameLayout->setContentsMargins(0, 0, 0, 0);
  FFrameLayout->setSpacing(0);
  if (!FTranslucent) return;
  auto* shadow = new QGraphicsDropShadowEffect(FFrame);
  const double distance = 2, direction = 45 * M_PI / 180;
  shadow->setOffset(distance * std::cos(direction), distance * std::sin(direction));
  shadow->setBlurRadius(0.3 * 10);
  shadow->setColor(QColor(0, 0, 0, int(std::lround(0.3 * 255))));
  FFrame->setGraphicsEffect(shadow);
}

TPopupPanel::~TPopupPanel() { GiveContentBack(); }

void TPopupPanel::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  if (FTranslucent) return;
  // The margin in the window's colour within a thin edge of the look's frame colour.
  QPainter p(this);
  p.setPen(palette().color(QPalette::Mid));
  p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TPopupPanel::Popup(QWidget* content, QWidget* target, TPlacement placement) {
  if (content && content != FContent) {
    GiveContentBack();
    FContent = content;
    FContentParent = content->parentWidget();
    FContentWasVisible = content->isVisibleTo(FContentParent);
    FFrameLayout->addWidget(content, 0, Qt::AlignTop);
    content->show();
  }
  FTarget = target;
  FitToContent();
  QPoint at;
  if (target) {
    const QRect r(target->mapToGlobal(QPoint(0, 0)), target->size());
    const int m = kShadowMargin;
    switch (placement) {
      case TPlacement::Bottom: at = QPoint(r.left() - m, r.bottom() + 1 - m); break;
      case TPlacement::Top: at = QPoint(r.left() - m, r.top() - height() + m); break;
      case TPlacement::Left: at = QPoint(r.left() - width() + m, r.top() - m); break;
      case TPlacement::Right: at = QPoint(r.right() + 1 - m, r.top() - m); break;
      case TPlacement::Center: at = r.center() - QPoint(width() / 2, height() / 2); break;
    }
    // Kept on the target's screen. A Wayland client does not know where its windows are on the screen: the
    // compositor keeps the popup on it.
    QScreen* screen = target->screen();
    if (screen && !IsWaylandDesktop()) {
      const QRect avail = screen->availableGeometry();
      at.setX(std::max(avail.left(), std::min(at.x(), avail.right() - width() + 1)));
      at.setY(std::max(avail.top(), std::min(at.y(), avail.bottom() - height() + 1)));
    }
  }
  move(at);
  FDeactivatedAt = -1;
  show();
}

void TPopupPanel::FitToContent() {
  const int m = 2 * kShadowMargin;
  if (FContent) {
    QSize s = FContent->size();
    if (s.isEmpty()) s = FContent->sizeHint();
    FContent->setFixedSize(s);
    setFixedSize(s.width() + m, s.height() + m);
  } else {
    adjustSize();
  }
}

void TPopupPanel::ClosePopup() {
  if (!isVisible() || FClosing) return;
  TUpdatingGuard closing(FClosing);
  close();
}

bool TPopupPanel::TakeClosedByDeactivation() {
  const bool just = FDeactivatedAt >= 0 && QDateTime::currentMSecsSinceEpoch() - FDeactivatedAt < 300;
  FDeactivatedAt = -1;
  return just;
}

bool TPopupPanel::event(QEvent* event) {
  // Hiding the window deactivates it too: only a deactivation from outside counts.
  if (event->type() == QEvent::WindowDeactivate && isVisible() && !FClosing) {
    {
      TUpdatingGuard closing(FClosing);
      close();
    }
    FDeactivatedAt = QDateTime::currentMSecsSinceEpoch();
    return true;
  }
  return QWidget::event(event);
}

void TPopupPanel::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    ClosePopup();
    return;
  }
  QWidget::keyPressEvent(event);
}

void TPopupPanel::closeEvent(QCloseEvent* event) {
  QWidget::closeEvent(event);
  GiveContentBack();
  if (OnClose) OnClose();
}

void TPopupPanel::GiveContentBack() {
  if (!FContent) return;
  QWidget* content = FContent;
  FContent.clear();
  FFrameLayout->removeWidget(content);
  content->setMinimumSize(0, 0);
  content->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  content->setParent(FContentParent);
  content->setVisible(FContentParent ? FContentWasVisible : false);
}
