#pragma once

// The viewer's window: the help file's pages in a text browser that loads nothing but the file's own
// entries (no address outside it is ever fetched).

#include "tools/helpviewer/help_command.h"
#include "tools/helpviewer/help_file.h"

#include <QMainWindow>
#include <QTextBrowser>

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
  explicit THelpWindow(QWidget* parent = nullptr);

  // Opens the command's help file (when another than the one shown) and shows its context's page.
  void Show(const THelpCommand& command);
  void ShowPage(const QString& page);
  QString CurrentPage() const { return FPage; }
  THelpBrowser* Browser() const { return FBrowser; }

 private:
  THelpFile FFile;
  THelpBrowser* FBrowser;
  QString FPage;
};
