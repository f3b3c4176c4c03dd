/*
 * Routes a click to OpenMenu, which pops the assigned menu up under the button and does nothing
 * without one.
 */
#include "editor/dialogs/drop_down_button.h"
#include "platform/guarded.h"

#include <QMenu>

TDropDownButton::TDropDownButton(QWidget* parent) : QToolButton(parent) {
  ConnectGuarded(this, &QToolButton::clicked, this, [this] { OpenMenu(); });
}

QPoint TDropDownButton::MenuPoint() const { return mapToGlobal(QPoint(0, height())); }

void TDropDownButton::OpenMenu() {
  if (FMenu) FMenu->popup(MenuPoint());
}
