#pragma once

// The viewer's window: the help file's pages in a text browser that loads nothing but the file's own
// entries (no address outside it is ever fetched), with back and forward, a contents list and a search
// beside it. Its size and the width of the list are kept in a settings file of its own.

#include "tools/helpviewer/help_command.h"
#include "tools/helpviewer/help_file.h"

#include <QMainWindow>
#include <QTextBrowser>

class QAction;
class QLineEdit;
class QListWidget;
class QSplitter;
class QTabWidget;
class QTreeWidget;

class THelpBrowser : public QTextBrowser {
 public:
  explicit THelpBrowser(const THelpFile& file, QWidget* parent = nullptr) : QTextBrowser(parent), FFile(file) {}
  // Entries of the help file; anything else (http, file, …) is refused.
  QVariant loadResource(int type, const QUrl& name) override;

 private:
  const THelpFile& FFile;
};

class THelpWindow : public QMainWindow {
 public:
  // settingsFile: where the window keeps its size; empty keeps nothing.
  explicit THelpWindow(QWidget* parent = nullptr, const QString& settingsFile = QString());

  // "de", "fr" or empty: the pages shown, where the help file has them in that language.
  void SetLanguage(const QString& code);
  // The pages' colours for the light or the dark look (the window's palette is the application's).
  void SetDark(bool dark);

  // Opens the command's help file (when another than the one shown) and shows its context's page.
  void Show(const THelpCommand& command);
  void ShowPage(const QString& page);
  QString CurrentPage() const { return FPage; }
  THelpBrowser* Browser() const { return FBrowser; }
  QTreeWidget* ContentsList() const { return FContents; }
  QListWidget* SearchResults() const { return FResults; }
  QLineEdit* SearchBox() const { return FSearch; }
  QAction* BackAction() const { return FBack; }
  QAction* ForwardAction() const { return FForward; }
  // Runs the search box's text: the result list shows the pages that hold it.
  void RunSearch();

  // Writes the size and the list's width to the settings file.
  void SaveState() const;
  // Before the first show, without a place kept from an earlier start: centres the window on at (the
  // mouse pointer, over the editor that asked for help), inside the free area of its screen.
  void PlaceAround(const QPoint& at);

  // The page's address inside the help file.
  static QUrl UrlOf(const QString& page);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void PageShown(const QUrl& url);
  void FillContents();
  void UpdateTitle();

  THelpFile FFile;
  THelpBrowser* FBrowser;
  QTreeWidget* FContents;
  QListWidget* FResults;
  QLineEdit* FSearch;
  QTabWidget* FSide;
  QSplitter* FSplitter;
  QAction* FBack;
  QAction* FForward;
  QString FPage;
  QString FLanguage;
  QString FSettingsFile;
  bool FDark = false;
  bool FPlaced = false;  // a place kept from an earlier start
  bool FListFitted = false;  // the list's width kept, or fitted once to the titles
};
