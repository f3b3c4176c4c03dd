/*
 * Mirrors menus by sharing plain actions and rebuilding submenus recursively. Each submenu's
 * original menu action holds a pointer to its copy in a dynamic property, which MenuCopy reads
 * back.
 */
#include "tools/editor/menu_copy.h"

#include "editor/shell/shell_routines.h"

#include <QAction>
#include <QMenu>
#include <QVariant>

namespace {

// The original's menu action keeps its copy here.
constexpr const char* kTagObject = "zbTagObject";

}  // namespace

QAction* CloneMenuItem(QAction* Source, QMenu* Target) {
  if (Source->isSeparator()) return Target->addSeparator();
  QMenu* sub = Source->menu();
  if (!sub) {
    // The same action: caption, hint, tag, picture, handler and state follow it.
    Target->addAction(Source);
    return Source;
  }
  QMenu* copy = Target->addMenu(Source->icon(), sub->title());
  copy->setObjectName(sub->objectName() + QStringLiteral("_popView"));
  QAction* item = copy->menuAction();
  item->setObjectName(copy->objectName());
  item->setToolTip(Source->toolTip());
  SetWidgetTag(item, WidgetTag(Source));
  // Unlike a shared action, a submenu's enabled and visible states are taken once, here; later
  // changes to the original need MenuCopy to reach the copy.
  item->setEnabled(Source->isEnabled());
  item->setVisible(Source->isVisible());
  Source->setProperty(kTagObject, QVariant::fromValue<QObject*>(copy));
  for (QAction* child : sub->actions()) CloneMenuItem(child, copy);
  return item;
}

void CloneMenuInto(const QMenu* Source, QMenu* Target) {
  for (QAction* item : Source->actions()) CloneMenuItem(item, Target);
}

QMenu* MenuCopy(const QMenu* Source) {
  const QVariant copy = Source->menuAction()->property(kTagObject);
  // Without the property the variant is invalid and yields a null pointer, which the cast passes
  // on.
  return qobject_cast<QMenu*>(copy.value<QObject*>());
}
