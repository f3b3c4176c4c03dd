/*
 * Keeps a window's commands as named actions and mirrors them in menus. AddWindowCommand creates
 * the action, WindowCommand finds it again by name, and AddMenuProxy makes a menu item that copies
 * its state and triggers it, so changes are made to the command and not to the item.
 */
#include "tools/editor/window_commands.h"

#include "editor/shell/shell_routines.h"
#include "platform/guarded.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QWidget>

QAction* AddWindowCommand(QWidget* window, const QString& name, const QString& caption, const QString& hint,
                          std::optional<intptr_t> tag, std::function<void(QAction* action)> run) {
  auto* action = new QAction(window);
  action->setObjectName(name);
  // WindowCommand looks for this mark, so another action of the same name is passed over.
  action->setProperty("zbCommand", true);
  action->setText(caption);
  if (!hint.isEmpty()) action->setToolTip(hint);
  if (tag) SetWidgetTag(action, *tag);
  // Shortcuts reach the window whichever of its children has the focus.
  action->setShortcutContext(Qt::WindowShortcut);
  window->addAction(action);
  ConnectGuarded(action, &QAction::triggered, window, [action, run = std::move(run)] { run(action); });
  return action;
}

QAction* WindowCommand(const QWidget* window, const QString& name) {
  // Only the window's direct children count; an action owned by a nested widget or menu is not
  // found.
  for (QAction* a : window->findChildren<QAction*>(name, Qt::FindDirectChildrenOnly))
    if (a->property("zbCommand").toBool()) return a;
  return nullptr;
}

QAction* AddMenuProxy(QMenu* menu, QAction* action, const QString& caption, const QString& name) {
  QAction* item = menu->addAction(caption);
  item->setObjectName(name);
  // The command's shortcut is shown, not bound a second time (two bindings would cancel each other).
  auto follow = [item, action, caption] {
    const QString keys = action->shortcut().toString(QKeySequence::NativeText);
    // Qt menus show what follows the tab in the shortcut column.
    item->setText(keys.isEmpty() ? caption : caption + QLatin1Char('\t') + keys);
    item->setEnabled(action->isEnabled());
    item->setVisible(action->isVisible());
  };
  // The changed signal reports later changes only, so the first state is copied by hand.
  follow();
  // With the item as context, the connection ends when the item is destroyed, and follow never
  // touches a deleted item.
  QObject::connect(action, &QAction::changed, item, follow);
  QObject::connect(item, &QAction::triggered, action, &QAction::trigger);
  return item;
}
