#include "tools/editor/window_commands.h"

#include "editor/shell/shell_routines.h"
#include "platform/guarded.h"

#include <QAction>
#include <QWidget>

QAction* AddWindowCommand(QWidget* window, const QString& name, const QString& caption, const QString& hint,
                          std::optional<intptr_t> tag, std::function<void(QAction* action)> run) {
  auto* action = new QAction(window);
  action->setObjectName(name);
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
  for (QAction* a : window->findChildren<QAction*>(name, Qt::FindDirectChildrenOnly))
    if (a->property("zbCommand").toBool()) return a;
  return nullptr;
}
