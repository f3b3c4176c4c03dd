/*
 * Paints a padlock in a button's text colour and repaints it when the look changes.
 * SetLockRatioIcon sets the icon once and attaches a follower, which sets it anew on palette and
 * style events.
 */
#include "editor/dialogs/lock_icon.h"

#include <QAbstractButton>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QVariant>
#include <QWidget>

namespace {

QPixmap Padlock(const QColor& color, bool closed) {
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  QPen pen(color, 3);
  pen.setCapStyle(Qt::RoundCap);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  // The shackle: open swings its right leg up and away.
  QPainterPath shackle;
  shackle.moveTo(10, 15);
  shackle.lineTo(10, 10);
  shackle.arcTo(QRectF(10, 3, 12, 12), 180, -180);
  // The arc ends at (22, 9), so the open lock adds no length here and leaves a gap of 6 above the
  // body at 15, while the closed one reaches down to it.
  shackle.lineTo(22, closed ? 15 : 9);
  p.drawPath(shackle);
  p.setPen(Qt::NoPen);
  p.setBrush(color);
  p.drawRoundedRect(QRectF(7, 15, 18, 14), 2.5, 2.5);
  return pixmap;
}

}  // namespace

QIcon LockRatioIcon(const QWidget* button) {
  const QColor color = button ? button->palette().color(QPalette::ButtonText) : QColor(Qt::black);
  QIcon icon;
  // On is the checked state, so the button swaps the two drawings by itself.
  icon.addPixmap(Padlock(color, true), QIcon::Normal, QIcon::On);
  icon.addPixmap(Padlock(color, false), QIcon::Normal, QIcon::Off);
  return icon;
}

namespace {

// Draws the button's padlock again whenever its palette changes (the look switched).
class TLockIconFollower : public QObject {
 public:
  // Being a child of the button, the follower is deleted with it.
  explicit TLockIconFollower(QAbstractButton* button) : QObject(button) { button->installEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange ||
        event->type() == QEvent::StyleChange)
      if (auto* b = qobject_cast<QAbstractButton*>(watched)) b->setIcon(LockRatioIcon(b));
    return false;
  }
};

}  // namespace

void SetLockRatioIcon(QAbstractButton* button) {
  if (!button) return;
  button->setIcon(LockRatioIcon(button));
  // The mark on the button keeps a second call from adding another follower.
  if (button->property("zbLockIconFollows").toBool()) return;
  button->setProperty("zbLockIconFollows", true);
  new TLockIconFollower(button);
}
