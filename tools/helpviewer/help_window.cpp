#include "tools/helpviewer/help_window.h"

#include <QFileInfo>
#include <QUrl>

QVariant THelpBrowser::loadResource(int, const QUrl& name) {
  if (!name.isRelative() || name.host().size()) return QVariant();
  const QString entry = name.path().startsWith(QLatin1Char('/')) ? name.path().mid(1) : name.path();
  if (!FFile.Contains(entry)) return QVariant();
  return FFile.Read(entry);
}

THelpWindow::THelpWindow(QWidget* parent) : QMainWindow(parent), FBrowser(new THelpBrowser(FFile, this)) {
  setObjectName(QStringLiteral("frmHelp"));
  FBrowser->setOpenLinks(false);
  setCentralWidget(FBrowser);
  resize(640, 480);
  QObject::connect(FBrowser, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
    if (url.isRelative() && FFile.Contains(url.path())) ShowPage(url.path());
  });
}

void THelpWindow::Show(const THelpCommand& command) {
  const QString path = QFileInfo(command.HelpFile).absoluteFilePath();
  if (!FFile.IsOpen() || FFile.Path() != path) {
    QString error;
    if (!FFile.Open(path, &error)) {
      FPage.clear();
      FBrowser->setPlainText(error);
      setWindowTitle(QStringLiteral("Zorbix Help"));
      return;
    }
  }
  ShowPage(FFile.PageFor(command.Context));
}

void THelpWindow::ShowPage(const QString& page) {
  FPage = page;
  FBrowser->setHtml(QString::fromUtf8(FFile.Read(page)));
  const QString title = FBrowser->documentTitle();
  setWindowTitle(title.isEmpty() ? QStringLiteral("Zorbix Help") : QStringLiteral("Zorbix Help - ") + title);
}
