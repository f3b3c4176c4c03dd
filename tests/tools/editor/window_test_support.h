#pragma once

// What the main window's test suites share: a notification area that does nothing, and small pictures.

#include "editor/shell/tray_icon.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>

// A notification area that shows nothing; Available says whether the desktop has one.
class TQuietTray : public ITrayBackend {
 public:
  explicit TQuietTray(bool Available = true) : FAvailable(Available) {}
  bool IsAvailable() const override { return FAvailable; }
  void Show(const QIcon&, const QString&) override {}
  void Hide() override {}
  void SetTip(const QString&) override {}
  void SetIcon(const QIcon&) override {}
  void ShowMessage(const QString&, const QString&, TBalloonIconType) override {}
  bool SetHostMenu(QMenu*) override { return false; }
  void Popup(QMenu*, QPoint) override {}
  QPoint CursorPos() const override { return {}; }
  QRect Geometry() const override { return {}; }

 private:
  bool FAvailable;
};

// A PNG of one colour.
inline QByteArray PngBytes(int w, int h, QColor color = Qt::red) {
  QImage image(w, h, QImage::Format_ARGB32);
  image.fill(color);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}
