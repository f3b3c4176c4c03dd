#pragma once

// The window's command table: the actions are direct children of the window, marked so that the window
// finds them by object name, bound whichever of its children has the focus. The window's own rows and
// those its collaborators add go through the same helper.

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

class QAction;
class QMenu;
class QWidget;

// A command of the window's table; Run gets the action (the handlers tell commands apart by it or by its
// tag) and runs guarded, so that what it throws reaches the error sink, not the event loop.
QAction* AddWindowCommand(QWidget* window, const QString& name, const QString& caption, const QString& hint,
                          std::optional<intptr_t> tag, std::function<void(QAction* action)> run);
// The command of the window's table with that object name; nullptr when none.
QAction* WindowCommand(const QWidget* window, const QString& name);
// A menu entry with its own caption that runs the command and follows its enabled and visible state and
// shows its shortcut.
QAction* AddMenuProxy(QMenu* menu, QAction* action, const QString& caption, const QString& name);
