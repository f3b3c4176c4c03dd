#include "editor/dialogs/kit_dialog.h"

#include "editor/dialogs/dialogs_messages.h"
#include "editor/shell/dialog_seams.h"
#include "editor/shell/shell_routines.h"
#include "platform/guarded.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QApplication>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QScreen>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {
QPointer<QWidget>& MainWindow() {
  static QPointer<QWidget> window;
  return window;
}
}  // namespace

void SetDialogMainWindow(QWidget* window) { MainWindow() = window; }
QWidget* DialogMainWindow() { return MainWindow(); }

QPoint CenteredOnMainWindow(const QSize& size) { return PlaceOnScreen(size, nullptr).topLeft(); }

namespace {

// The window a dialog belongs over: its parent's window, else the main window, else the active one.
const QWidget* OwnerWindow(const QWidget* over) {
  if (over) return over->window();
  if (QWidget* w = MainWindow()) return w;
  return QApplication::activeWindow();
}

QScreen* ScreenOf(const QWidget* owner) {
  QScreen* s = owner ? owner->screen() : nullptr;
  if (owner && owner->isVisible())
    if (QScreen* at = QGuiApplication::screenAt(owner->frameGeometry().center())) s = at;
  return s ? s : QGuiApplication::primaryScreen();
}

}  // namespace

QRect AvailableScreenArea(const QWidget* over) {
  QScreen* s = ScreenOf(OwnerWindow(over));
  return s ? s->availableGeometry() : QRect();
}

QSize WindowDecoration(const QWidget* reference) {
  // A window on the screen shows what the window manager adds; dialogs get the same frame.
  if (reference && reference->isVisible()) return reference->frameGeometry().size() - reference->geometry().size();
  // Before anything is framed: a title bar and thin borders.
  const QStyle* style = reference ? reference->style() : QApplication::style();
  const int title = style ? style->pixelMetric(QStyle::PM_TitleBarHeight) : 24;
  return QSize(8, title + 8);
}

QSize DialogDecoration(const QWidget* over) { return WindowDecoration(OwnerWindow(over)); }

QRect PlaceOnScreen(const QSize& frameSize, const QWidget* over) {
  const QWidget* owner = OwnerWindow(over);
  const QRect area = AvailableScreenArea(over);
  QRect r(QPoint(0, 0), area.isEmpty() ? frameSize : frameSize.boundedTo(area.size()));
  const QPoint centre = owner && owner->isVisible() ? owner->frameGeometry().center() : area.center();
  r.moveCenter(centre);
  if (!area.isEmpty()) {
    // Wholly on the screen, the top-left corner first (the title bar must stay reachable).
    if (r.right() > area.right()) r.moveRight(area.right());
    if (r.bottom() > area.bottom()) r.moveBottom(area.bottom());
    if (r.left() < area.left()) r.moveLeft(area.left());
    if (r.top() < area.top()) r.moveTop(area.top());
  }
  return r;
}

TKitDialog::TKitDialog(QWidget* parent, int helpContext)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
  SetHelpContext(this, helpContext);
  auto* outer = new QVBoxLayout(this);
  FBody = new QWidget(this);
  FBody->setObjectName(QStringLiteral("body"));
  outer->addWidget(FBody, 1);
  FButtons = new QHBoxLayout;
  FHelp = new QToolButton(this);
  FHelp->setObjectName(QStringLiteral("btnHelp"));
  FHelp->setText(SHelpButton());
  // Reached with Tab like the other buttons (showing its focus mark); a click leaves the focus where it was.
  FHelp->setFocusPolicy(Qt::TabFocus);
  ConnectGuarded(FHelp, &QToolButton::clicked, this, [this] { ShowHelp(); });
  FButtons->addWidget(FHelp);
  FButtons->addStretch(1);
  outer->addLayout(FButtons);
}

QPushButton* TKitDialog::AddButton(const QString& caption, int modalResult, const QString& objectName, bool isDefault) {
  auto* b = new QPushButton(caption, this);
  b->setObjectName(objectName);
  b->setAutoDefault(false);
  if (isDefault) b->setDefault(true);
  // Room on both sides of the caption, however long the language makes it.
  const int text = b->fontMetrics().horizontalAdvance(QString(caption).remove(QLatin1Char('&')));
  b->setMinimumWidth(std::max(80, text + 24));
  ConnectGuarded(b, &QPushButton::clicked, this, [this, modalResult] { done(modalResult); });
  FButtons->addWidget(b);
  return b;
}

void TKitDialog::AddOkCancel() {
  FOk = AddButton(SOK(), mr::Ok, QStringLiteral("btnOK"), true);
  FCancel = AddButton(SCancel(), mr::Cancel, QStringLiteral("btnCancel"));
  ArrangeDialogButtons({FOk, FCancel});
}

int TKitDialog::CurrentHelpContext() const {
  if (FHelpTabs)
    if (QWidget* page = FHelpTabs->currentWidget())
      if (const int c = HelpContext(page)) return c;
  return HelpContext(this);
}

void TKitDialog::ShowHelp() {
  HelpCommand(QStringLiteral("SHOW"), CurrentHelpContext());
  activateWindow();
  raise();
}

void TKitDialog::SetMinimumClientSize(int width, int height) { FMinimumClient = QSize(width, height); }

void TKitDialog::FitLayout() {
  setMinimumSize(0, 0);
  setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  layout()->activate();
  const QSize need = sizeHint().expandedTo(minimumSizeHint()).expandedTo(FMinimumClient);
  const QRect area = AvailableScreenArea(parentWidget());
  const QSize room = area.isEmpty() ? need : area.size() - DialogDecoration(parentWidget());
  if (need.width() <= room.width() && need.height() <= room.height()) {
    setFixedSize(need);
    return;
  }
  // Too large for the screen: the body scrolls, the button row stays in view, and the dialog can be
  // made larger again up to what it needs.
  if (!FScroll) {
    auto* outer = static_cast<QVBoxLayout*>(layout());
    FScroll = new QScrollArea(this);
    FScroll->setObjectName(QStringLiteral("bodyScroll"));
    FScroll->setFrameShape(QFrame::NoFrame);
    FScroll->setWidgetResizable(true);
    const int at = outer->indexOf(FBody);
    outer->removeWidget(FBody);
    FScroll->setWidget(FBody);
    outer->insertWidget(at, FScroll, 1);
  }
  const QSize bar(style()->pixelMetric(QStyle::PM_ScrollBarExtent), style()->pixelMetric(QStyle::PM_ScrollBarExtent));
  const QSize full = need + bar;
  const QSize shown = full.boundedTo(room);
  setMinimumSize(shown.boundedTo(QSize(200, 150)));
  setMaximumSize(full);
  resize(shown);
}
int TKitDialog::Run() { return ShowModal(this); }

void TKitDialog::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1 && !(event->modifiers() & ~Qt::KeypadModifier)) {
    ShowHelp();
    event->accept();
    return;
  }
  if (event->key() == Qt::Key_Escape && !FCancel) {
    // Without Cancel, Esc closes as Cancel all the same.
    done(mr::Cancel);
    return;
  }
  QDialog::keyPressEvent(event);
}

void TKitDialog::showEvent(QShowEvent* event) {
  FitLayout();
  const QRect frame = PlaceOnScreen(size() + DialogDecoration(parentWidget()), parentWidget());
  move(frame.topLeft());
  QDialog::showEvent(event);
}
