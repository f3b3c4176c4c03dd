#pragma once

// Drives Qt widgets the way a user would, on the offscreen platform: complete mouse events (local,
// window and global positions, the buttons held, the modifiers) delivered to the widget under the point
// as the window system would (a pressed widget keeps the mouse until the release), hover enter and leave,
// keys through Qt's shortcut handling to the focused widget, typed text, and drag and drop events, which
// the offscreen platform does not make itself. Widgets are found by their object names.

#include <gtest/gtest.h>

#include <QEvent>
#include <QImage>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <Qt>

class QMimeData;

namespace zbtest {

class TWidgetDriver {
 public:
  TWidgetDriver() = default;
  TWidgetDriver(const TWidgetDriver&) = delete;
  TWidgetDriver& operator=(const TWidgetDriver&) = delete;

  // The descendant of root (or root itself) with that object name; fails the test when there is none.
  // Our widget classes carry no Q_OBJECT, so the type is checked with dynamic_cast.
  template <typename T = QWidget>
  static T* Find(QObject* root, const QString& name) {
    T* found = root->objectName() == name ? dynamic_cast<T*>(root) : nullptr;
    if (!found)
      for (QObject* o : root->findChildren<QObject*>(name))
        if ((found = dynamic_cast<T*>(o))) break;
    EXPECT_NE(found, nullptr) << "no " << name.toStdString() << " below " << root->objectName().toStdString();
    return found;
  }

  // Shows the window of w, makes it active and processes the events that follow.
  static void ShowActive(QWidget* w);

  // --- Mouse: points in the coordinates of w; the event goes to the deepest widget there ---------------
  void Press(QWidget* w, QPoint p, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers modifiers = {});
  void Move(QWidget* w, QPoint p, Qt::KeyboardModifiers modifiers = {});
  void Release(QWidget* w, QPoint p, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers modifiers = {});
  void Click(QWidget* w, QPoint p, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers modifiers = {});
  // At the centre of w.
  void Click(QWidget* w) { Click(w, w->rect().center()); }
  // Press, release, the double click's press, release: as Qt delivers a double click.
  void DoubleClick(QWidget* w, QPoint p, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers modifiers = {});
  // Press at from, moves in steps to to, release there.
  void Drag(QWidget* w, QPoint from, QPoint to, int steps = 4);
  // The pointer leaves whatever it was over.
  void Leave();

  // --- Keys and text, to the focused widget (or w when it is given and nothing has the focus) ---------
  bool Key(int qtKey, Qt::KeyboardModifiers modifiers = {}, const QString& text = QString(), QWidget* w = nullptr);
  // One key press and release per character.
  void Type(const QString& text, QWidget* w = nullptr);
  // Focuses w as a click would.
  static void Focus(QWidget* w);

  // --- Drops: enter, move and drop on the widget under p that accepts drops ----------------------------
  Qt::DropAction Drop(QWidget* w, QPoint p, const QMimeData& data, Qt::DropActions actions = Qt::MoveAction | Qt::CopyAction);

  // The widget as it paints now.
  static QImage Render(QWidget* w);

  Qt::MouseButtons Held() const { return FButtons; }

 private:
  QWidget* TargetAt(QWidget* w, QPoint p) const;
  void SendMouse(QWidget* target, QEvent::Type type, QPoint globalPoint, Qt::MouseButton button,
                 Qt::KeyboardModifiers modifiers);
  void Hover(QWidget* target, QPoint globalPoint);

  Qt::MouseButtons FButtons;
  QPointer<QWidget> FGrab;
  QPointer<QWidget> FUnder;
};

}  // namespace zbtest
