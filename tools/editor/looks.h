#pragma once

// The window's looks and language, as the View menu's "User Interface" sets them: the light, dark or
// automatic look, the toolbar with or without captions, the tools panel's width by its splitter, and the
// user-interface language with the restart it takes.

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QMenu;
class QSplitter;
class QWidget;

// What the looks need of the window.
struct TLooksHost {
  // The window's updating bracket: an item set while the controls follow the settings changes nothing.
  std::function<bool()> IsUpdatingControls;
  // A look was applied (Dark: the dark one): what the window draws in the look's colours follows.
  std::function<void(bool Dark)> LookApplied;
  // The user's choice turned the look from light to dark or back: pictures made for one look are made
  // again for the other.
  std::function<void(bool Dark)> DarknessChanged;
  // The program's full path: its language files lie beside it, and the restart starts it again.
  std::function<QString()> ProgramPath;
  // Before the restart for a language: every tab closes with its question; false when one stays open.
  // Files receives the files of the closed tabs, in tab order, for the new editor to open again.
  std::function<bool(QStringList& Files)> CloseDocuments;
  // The settings are stored and the single-instance claim is given up, so that the new editor becomes
  // the first and starts from them.
  std::function<void()> HandOver;
  // The program ends.
  std::function<void()> Quit;
};

class TMainLooks : public QObject {
 public:
  TMainLooks(QWidget* window, TLooksHost host);

  // The "User Interface" submenu (mnuViewUI) with the looks, the toolbar item and the languages, added
  // to Menu.
  void AddMenu(QMenu* menu);
  // The toolbar panel and its button groups, which the caption item lays out.
  void AttachToolbar(QWidget* toolbar, QWidget* fileGroup, QWidget* insertGroup);
  // The tools panel with its stack of panels; the splitter bar goes left of it in its row.
  void AttachToolsPanel(QWidget* panel, QSplitter* panels);

  // At start: the stored look and toolbar choice, checked and applied.
  void ShowStoredLooks();
  void ApplyTheme();
  void UpdateToolbarLayout();
  // The language items: offered where their file is beside the program; checked (and stored as the
  // language in effect) by the language FileMenuTitle is in, English when none.
  void MarkLanguage(const QString& FileMenuTitle);

  // The look items (Sender's tag: 0 automatic, 1 light, 2 dark), the caption item, the language items
  // (tag: 0 English, 1 German, 2 French).
  void mnuViewUIAutoClick(QObject* sender);
  void mnuViewToolbarIconClick();
  void mnuViewUILangClick(QObject* sender);
  // After the language question: closes the tabs, then hands over to a new editor and ends.
  void RestartForLanguage();

  // The tools panel's splitter dragged with the pointer at x (relative to the splitter).
  void splitToolsMouseMove(int x);
  // The narrowest the tools panel may be: 205, or wider where its panels' texts need it.
  int ToolsPanelMinWidth() const;

 private:
  QAction* Item(const char* name) const;

  QWidget* FWindow;
  TLooksHost FHost;
  QWidget* pnlToolbar = nullptr;
  QWidget* tbFile = nullptr;
  QWidget* tbInsert = nullptr;
  QWidget* pnlTools = nullptr;
  QSplitter* splitTools = nullptr;
  QWidget* splitToolsBar = nullptr;
  int FSplitPressX = 0;
};
