/*
 * Shows the pages of one help file beside a contents list and a search list. Show opens the file
 * if needed and asks for a page; ShowPage gives its address to the browser, which fetches the
 * bytes through loadResource. The browser's sourceChanged then leads to PageShown, where the
 * current page, title and list selection are set, so links, Back and Forward keep them in step as
 * well. Language and look are remembered here and may be set before a file is open.
 */
#include "tools/helpviewer/help_window.h"

#include "platform/resource_strings.h"

#include <QAction>
#include <QCloseEvent>
#include <QFont>
#include <QFontMetrics>
#include <QFileInfo>
#include <QHeaderView>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QSettings>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QUrl>

#include <algorithm>

namespace {

// Pages inside the help file have addresses of this scheme, so that the browser resolves their links and
// pictures against the page's own folder.
const QString kScheme = QStringLiteral("zorbix-help");

// The address path "/de/print.html" becomes the entry name "de/print.html"; a fragment is not part
// of the path.
QString EntryOf(const QUrl& url) {
  const QString path = url.path();
  return path.startsWith(QLatin1Char('/')) ? path.mid(1) : path;
}

QString HelpTitle() { return ZB_RESSTR("Tolvex", "Zorbix Help"); }

// The pages carry no colours of their own: these follow the window's look.
QString PageStyle(bool dark) {
  const char* heading = dark ? "#8cc4ff" : "#1f4e79";
  const char* rule = dark ? "#555555" : "#c8c8c8";
  const char* note = dark ? "#2f3a45" : "#eef4fa";
  const char* code = dark ? "#333333" : "#f2f2f2";
  // The four-string arg fills all places in one pass, and both uses of %1 get the heading colour.
  return QStringLiteral("body { font-family: sans-serif; }"
                        "h1 { font-size: 20px; color: %1; } h2 { font-size: 16px; color: %1; }"
                        "table { border-collapse: collapse; } td, th { border: 1px solid %2; padding: 3px 6px; }"
                        "th { text-align: left; } .note { background-color: %3; padding: 6px; }"
                        "pre, code { font-family: monospace; background-color: %4; }")
      .arg(QLatin1String(heading), QLatin1String(rule), QLatin1String(note), QLatin1String(code));
}

}  // namespace

// Serves pages and pictures from the open archive alone. Another scheme, a host or an unknown
// entry gives an invalid value, and the base class is not asked, so nothing is read from disk or
// network.
QVariant THelpBrowser::loadResource(int, const QUrl& name) {
  const bool ours = name.scheme() == kScheme || (name.isRelative() && name.scheme().isEmpty());
  if (!ours || name.host().size()) return QVariant();
  const QString entry = EntryOf(name);
  if (!FFile.Contains(entry)) return QVariant();
  return FFile.Read(entry);
}

THelpWindow::THelpWindow(QWidget* parent, const QString& settingsFile)
    : QMainWindow(parent),
      FBrowser(new THelpBrowser(FFile, this)),
      FContents(new QTreeWidget(this)),
      FResults(new QListWidget(this)),
      FSearch(new QLineEdit(this)),
      FSide(new QTabWidget(this)),
      FSplitter(new QSplitter(this)),
      FSettingsFile(settingsFile) {
  setObjectName(QStringLiteral("frmHelp"));
  setWindowTitle(HelpTitle());
  // The browser follows no link itself; anchorClicked below decides what opens.
  FBrowser->setOpenLinks(false);
  FBrowser->document()->setDefaultStyleSheet(PageStyle(false));

  QToolBar* bar = addToolBar(ZB_RESSTR("Tolvex", "Navigation"));
  bar->setObjectName(QStringLiteral("tbNavigation"));
  bar->setMovable(false);
  bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  FBack = bar->addAction(style()->standardIcon(QStyle::SP_ArrowBack), ZB_RESSTR("Tolvex", "&Back"));
  FBack->setShortcut(QKeySequence::Back);
  FForward = bar->addAction(style()->standardIcon(QStyle::SP_ArrowForward), ZB_RESSTR("Tolvex", "&Forward"));
  FForward->setShortcut(QKeySequence::Forward);
  QAction* home = bar->addAction(style()->standardIcon(QStyle::SP_DirHomeIcon), ZB_RESSTR("Tolvex", "&Start Page"));
  // Both stay off until the browser's history signals report somewhere to go.
  FBack->setEnabled(false);
  FForward->setEnabled(false);
  bar->addSeparator();
  FSearch->setPlaceholderText(ZB_RESSTR("Tolvex", "Search the help"));
  FSearch->setClearButtonEnabled(true);
  FSearch->setMaximumWidth(260);
  bar->addWidget(FSearch);
  QAction* find = new QAction(this);
  find->setShortcut(QKeySequence::Find);
  addAction(find);
  // Esc and Ctrl+W close the viewer, as they close a dialog or a tab of the editor.
  QAction* closing = new QAction(this);
  closing->setObjectName(QStringLiteral("actCloseHelp"));
  closing->setShortcuts({QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)});
  addAction(closing);
  QObject::connect(closing, &QAction::triggered, this, &QWidget::close);

  FContents->setHeaderHidden(true);
  FContents->setRootIsDecorated(false);
  // A title wider than the list scrolls it sideways rather than being cut.
  FContents->header()->setStretchLastSection(false);
  FContents->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  FSide->addTab(FContents, ZB_RESSTR("Tolvex", "Contents"));
  FSide->addTab(FResults, ZB_RESSTR("Tolvex", "Search"));
  FSplitter->addWidget(FSide);
  FSplitter->addWidget(FBrowser);
  // Extra width goes to the page when the window grows, while the list keeps its own.
  FSplitter->setStretchFactor(1, 1);
  FSplitter->setSizes({260, 560});
  setCentralWidget(FSplitter);
  resize(820, 560);

  QObject::connect(FBack, &QAction::triggered, FBrowser, &QTextBrowser::backward);
  QObject::connect(FForward, &QAction::triggered, FBrowser, &QTextBrowser::forward);
  QObject::connect(home, &QAction::triggered, this, [this] {
    if (FFile.IsOpen()) ShowPage(FFile.StartPage());
  });
  QObject::connect(FBrowser, &QTextBrowser::backwardAvailable, FBack, &QAction::setEnabled);
  QObject::connect(FBrowser, &QTextBrowser::forwardAvailable, FForward, &QAction::setEnabled);
  // The browser tells the new address before its source() has it.
  QObject::connect(FBrowser, &QTextBrowser::sourceChanged, this, [this](const QUrl& url) { PageShown(url); });
  QObject::connect(FBrowser, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
    const bool ours = url.scheme() == kScheme || (url.isRelative() && url.scheme().isEmpty());
    if (!ours || !url.host().isEmpty()) return;  // nothing outside the help file opens from here
    // An address with only a fragment points into the page shown, so scrolling is enough.
    if (url.path().isEmpty() && url.hasFragment()) {
      FBrowser->scrollToAnchor(url.fragment());
      return;
    }
    if (!FFile.Contains(EntryOf(url))) return;
    // Built anew from entry and fragment, so the address has the same form as those of ShowPage
    // and carries no query.
    QUrl target = UrlOf(EntryOf(url));
    target.setFragment(url.fragment());
    // Set directly because ShowPage takes no fragment and ignores the current page, which a link
    // to another heading of it needs.
    FBrowser->setSource(target);
  });
  QObject::connect(FSearch, &QLineEdit::returnPressed, this, &THelpWindow::RunSearch);
  QObject::connect(find, &QAction::triggered, this, [this] {
    FSearch->setFocus();
    FSearch->selectAll();
  });
  // Activation covers the keyboard. Where a click activates as well, the second ShowPage finds the
  // page already current and does nothing; headings carry no page and are skipped.
  QObject::connect(FContents, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
    const QString page = item->data(0, Qt::UserRole).toString();
    if (!page.isEmpty()) ShowPage(page);
  });
  QObject::connect(FContents, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
    const QString page = item->data(0, Qt::UserRole).toString();
    if (!page.isEmpty()) ShowPage(page);
  });
  QObject::connect(FResults, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    ShowPage(item->data(Qt::UserRole).toString());
    // Marks the first place of the search in the page.
    const QStringList words = FSearch->text().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Comes after ShowPage, so that it searches the new page; only the first word is marked.
    if (!words.isEmpty()) FBrowser->find(words.first());
  });
  // Passing one signal on to the other gives the Enter key the same path as a click.
  QObject::connect(FResults, &QListWidget::itemActivated, FResults, &QListWidget::itemClicked);

  if (!FSettingsFile.isEmpty()) {
    const QSettings settings(FSettingsFile, QSettings::IniFormat);
    // With nothing saved both restores return false, which leaves PlaceAround and FillContents to
    // choose position and list width. A restored value turns their own choice off.
    FPlaced = restoreGeometry(settings.value(QStringLiteral("Window/Geometry")).toByteArray());
    FListFitted = FSplitter->restoreState(settings.value(QStringLiteral("Window/Splitter")).toByteArray());
  }
}

QUrl THelpWindow::UrlOf(const QString& page) {
  QUrl url;
  url.setScheme(kScheme);
  url.setPath(QLatin1Char('/') + page);
  return url;
}

// Without an open file the code is only remembered and Show applies it after opening. The contents
// list changes at once, the page shown stays until another is chosen.
void THelpWindow::SetLanguage(const QString& code) {
  FLanguage = code;
  if (!FFile.IsOpen()) return;
  FFile.SetLanguage(code);
  FillContents();
}

void THelpWindow::SetDark(bool dark) {
  FDark = dark;
  // A default style sheet affects only HTML set after it, hence the reload of a page already
  // shown.
  FBrowser->document()->setDefaultStyleSheet(PageStyle(dark));
  if (!FPage.isEmpty()) FBrowser->reload();
}

void THelpWindow::Show(const THelpCommand& command) {
  // Absolute paths are compared, so a relative spelling of the open file does not load it again.
  const QString path = QFileInfo(command.HelpFile).absoluteFilePath();
  if (!FFile.IsOpen() || FFile.Path() != path) {
    QString error;
    if (!FFile.Open(path, &error)) {
      // With no current page, SetDark leaves the error message standing instead of reloading. The
      // file counts as closed, so the next Show tries again even with the same path.
      FPage.clear();
      FBrowser->clearHistory();
      FBrowser->setPlainText(error);
      FContents->clear();
      FResults->clear();
      setWindowTitle(HelpTitle());
      return;
    }
    FFile.SetLanguage(FLanguage);
    // The history of another file's pages leads nowhere now, and a page of the same name is another page.
    FBrowser->clearHistory();
    FPage.clear();
    FillContents();
    FResults->clear();
  }
  ShowPage(FFile.PageFor(command.Context));
}

// Leaves FPage alone: PageShown sets it when the browser reports the new address. A page the file
// lacks keeps the present one on show.
void THelpWindow::ShowPage(const QString& page) {
  if (!FFile.Contains(page)) return;
  // The same page again is no step of the history.
  if (page == FPage) return;
  FBrowser->setSource(UrlOf(page));
}

// Reached for every change of address, including Back and Forward. It takes the entry from the
// signal's address, not from the browser.
void THelpWindow::PageShown(const QUrl& url) {
  FPage = EntryOf(url);
  UpdateTitle();
  // The contents list follows the page shown.
  for (QTreeWidgetItemIterator it(FContents); *it; ++it) {
    if ((*it)->data(0, Qt::UserRole).toString() == FPage) {
      // Selecting an item by code emits neither itemClicked nor itemActivated, so this does not
      // start another page load.
      FContents->setCurrentItem(*it);
      break;
    }
  }
}

// A page titled "Printing" gives "Zorbix Help - Printing".
void THelpWindow::UpdateTitle() {
  const QString base = HelpTitle();
  const QString title = FBrowser->documentTitle().trimmed();
  // The start page is titled like the help itself: the name once is enough.
  setWindowTitle(title.isEmpty() || title == base ? base : base + QStringLiteral(" - ") + title);
}

// Rebuilds the list as a tree of at most two levels: an entry goes under the last heading before
// it, or to the top level while there is none.
void THelpWindow::FillContents() {
  FContents->clear();
  QTreeWidgetItem* heading = nullptr;
  for (const THelpContentsItem& item : FFile.Contents()) {
    if (item.Page.isEmpty()) {
      heading = new QTreeWidgetItem(FContents, {item.Title});
      // Enabled but not selectable, so a heading cannot look like the current page.
      heading->setFlags(Qt::ItemIsEnabled);
      QFont bold = heading->font(0);
      bold.setBold(true);
      heading->setFont(0, bold);
      continue;
    }
    QTreeWidgetItem* entry = heading ? new QTreeWidgetItem(heading, {item.Title}) : new QTreeWidgetItem(FContents, {item.Title});
    entry->setData(0, Qt::UserRole, item.Page);
    entry->setToolTip(0, item.Title);  // a long title is elided in a narrow list
  }
  // Expander arrows and their margin are needed only when there are headings to fold.
  FContents->setRootIsDecorated(heading != nullptr);
  FContents->expandAll();
  // The first time, the list is as wide as its longest title, up to half the window.
  if (!FListFitted && FContents->topLevelItemCount() > 0) {
    // Set only once a list with entries has been measured; later files and languages keep the
    // width the user has by then.
    FListFitted = true;
    int widest = 0;
    for (QTreeWidgetItemIterator it(FContents); *it; ++it)
      widest = std::max(widest, QFontMetrics((*it)->font(0)).horizontalAdvance((*it)->text(0)) +
                                    ((*it)->parent() ? FContents->indentation() : 0));
    // Beyond the text the list needs room for the root's indentation, its frame and a vertical
    // scroll bar, with some spare.
    const int side = widest + FContents->indentation() + 2 * FContents->frameWidth() +
                     FContents->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 16;
    // Before the first layout the splitter may still be narrower than the window, so the larger
    // width counts.
    const int total = std::max(FSplitter->width(), width());
    // With a total of 820 the list gets between 200 and 410: a need of 300 leaves 520 for the
    // page.
    const int list = std::min(std::max(side, 200), total / 2);
    FSplitter->setSizes({list, std::max(total - list, 1)});
  }
}

// Centres the window on a point, once in its life and only if no saved geometry was restored;
// later calls leave it where the user put it.
void THelpWindow::PlaceAround(const QPoint& at) {
  if (FPlaced) return;
  FPlaced = true;
  QScreen* screen = QGuiApplication::screenAt(at);
  // The point may lie on no screen at all, for instance on one that has been unplugged.
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect free = screen->availableGeometry();
  const QSize frame = frameGeometry().size().expandedTo(size());
  QRect place(QPoint(0, 0), frame);
  place.moveCenter(at);
  // Inside the free area, its top-left corner first.
  place.moveRight(std::min(place.right(), free.right()));
  place.moveBottom(std::min(place.bottom(), free.bottom()));
  place.moveLeft(std::max(place.left(), free.left()));
  place.moveTop(std::max(place.top(), free.top()));
  move(place.topLeft());
}

// Clears the old results and turns to their tab first, so even a search without an open file
// leaves an empty list, not a stale one.
void THelpWindow::RunSearch() {
  FResults->clear();
  FSide->setCurrentWidget(FResults);
  if (!FFile.IsOpen()) return;
  const QStringList pages = FFile.Search(FSearch->text());
  for (const QString& page : pages) {
    // Given the list as parent, the item adds itself and is owned by it; the page name travels in
    // the user data for the click handler.
    auto* item = new QListWidgetItem(FFile.TitleOf(page), FResults);
    item->setData(Qt::UserRole, page);
  }
  // Blank input has no result either, but gets no message, as nothing was searched for.
  if (pages.isEmpty() && !FSearch->text().trimmed().isEmpty()) {
    auto* none = new QListWidgetItem(ZB_RESSTR("Tolvex", "No page holds these words."), FResults);
    // Without flags the message can be neither selected nor activated like a page.
    none->setFlags(Qt::NoItemFlags);
  }
}

// Writes the two keys the constructor reads; without a settings file nothing is kept. The sync
// writes them out now and does not wait for a later flush.
void THelpWindow::SaveState() const {
  if (FSettingsFile.isEmpty()) return;
  QSettings settings(FSettingsFile, QSettings::IniFormat);
  settings.setValue(QStringLiteral("Window/Geometry"), saveGeometry());
  settings.setValue(QStringLiteral("Window/Splitter"), FSplitter->saveState());
  settings.sync();
}

void THelpWindow::closeEvent(QCloseEvent* event) {
  // Saved before the base class handles the event, while the window still has the size and place
  // the user left.
  SaveState();
  QMainWindow::closeEvent(event);
}
