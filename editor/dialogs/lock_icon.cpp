#include "editor/dialogs/lock_icon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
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
  icon.addPixmap(Padlock(color, true), QIcon::Normal, QIcon::On);
  icon.addPixmap(Padlock(color, false), QIcon::Normal, QIcon::Off);
  return icon;
}
