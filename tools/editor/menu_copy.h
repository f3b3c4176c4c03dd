#pragma once

// Copies of menus in other menus (the Edit menu in the view's context menu, the table panel's actions in
// the text editor's): an item stays the same action, so that its caption, state and handler follow the
// original; a submenu is copied, and the copy is found again from the original.

class QAction;
class QMenu;

// Puts Source under Target: an item keeps its action, a separator is a new one, a submenu is copied item by
// item under the name of the original with "_popView" after it, with the original's caption, hint, tag,
// state and picture. Returns the item put under Target (the copy's menu action for a submenu).
QAction* CloneMenuItem(QAction* Source, QMenu* Target);
// Every item of Source under Target, in order.
void CloneMenuInto(const QMenu* Source, QMenu* Target);
// The copy CloneMenuItem last made of the submenu Source; nullptr when none.
QMenu* MenuCopy(const QMenu* Source);
