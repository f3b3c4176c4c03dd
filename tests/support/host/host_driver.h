#pragma once

// Drives a scene host the way a user would, on the offscreen platform: every event is a complete Qt
// event (positions local, in the window and global; the buttons held; the modifiers) sent through
// QApplication, so that the host's own translation is what is tested. Keys first go through Qt's
// shortcut handling, as typed keys do. QTest's mouse moves do not carry held buttons reliably, hence
// this driver.

#include "platform/layout.h"
#include "platform_host/scene_host.h"

#include <QEvent>
#include <QImage>
#include <QPointF>
#include <QString>
#include <Qt>

#include <memory>

class QMimeData;

namespace zbtest {

class THostDriver {
 public:
  // A host of that size in a window of its own, shown and focused, with a root layout.
  explicit THostDriver(int width = 400, int height = 300);
  ~THostDriver();
  THostDriver(const THostDriver&) = delete;
  THostDriver& operator=(const THostDriver&) = delete;

  TSceneHost& Host() { return *FHost; }
  TLayout& Root() { return *FRoot; }
  // The window around the host (parent of shortcuts that should compete with it).
  QWidget& Window() { return *FWindow; }

  // --- Mouse (points in the host's coordinates) --------------------------------------------------------
  void Press(const QPointF& p, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers modifiers = {});
  // Moves with the buttons held since the last press.
  void Move(const QPointF& p, Qt::KeyboardModifiers modifiers = {});
  void Release(const QPointF& p, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers modifiers = {});
  void Click(const QPointF& p, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers modifiers = {});
  // Press, release, the double click's press, release: as Qt delivers a double click.
  void DoubleClick(const QPointF& p, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers modifiers = {});
  // Press at from, moves in steps to to, release there.
  void Drag(const QPointF& from, const QPointF& to, int steps = 4, Qt::MouseButton button = Qt::LeftButton,
            Qt::KeyboardModifiers modifiers = {});
  // One notch is 120.
  void Wheel(const QPointF& p, int delta, Qt::KeyboardModifiers modifiers = {});
  // The pointer leaves the host.
  void Leave();

  // --- Keys and text -----------------------------------------------------------------------------------
  // Whether the key reached the host's widget (false when a window shortcut took it).
  bool KeyPress(int qtKey, Qt::KeyboardModifiers modifiers = {}, const QString& text = QString());
  void KeyRelease(int qtKey, Qt::KeyboardModifiers modifiers = {}, const QString& text = QString());
  bool Key(int qtKey, Qt::KeyboardModifiers modifiers = {}, const QString& text = QString());
  // What an input method commits.
  void Commit(const QString& text);

  // --- Drops -------------------------------------------------------------------------------------------
  // Drag enter, move and drop at p; the action the host chose, or IgnoreAction when it refused.
  Qt::DropAction Drop(const QPointF& p, const QMimeData& data, Qt::DropActions actions = Qt::CopyAction);

  // The host as it paints now.
  QImage Render();

 private:
  void SendMouse(QEvent::Type type, const QPointF& p, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
  void EnterIfOutside(const QPointF& p);

  std::unique_ptr<QWidget> FWindow;
  TSceneHost* FHost = nullptr;  // owned by the window
  std::unique_ptr<TLayout> FRoot;
  Qt::MouseButtons FButtons;
  bool FInside = false;
};

}  // namespace zbtest
