#pragma once

// A button that opens its menu at its bottom-left corner.

#include <QToolButton>

class QMenu;

class TDropDownButton : public QToolButton {
 public:
  explicit TDropDownButton(QWidget* parent = nullptr);
  // Not owned; the menu usually lives with the dialog.
  void SetDropDownMenu(QMenu* menu) { FMenu = menu; }
  QMenu* DropDownMenu() const { return FMenu; }
  // Where the menu opens, in global coordinates.
  QPoint MenuPoint() const;
  void OpenMenu();

 private:
  QMenu* FMenu = nullptr;
};
