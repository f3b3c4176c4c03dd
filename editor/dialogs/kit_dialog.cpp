#include "editor/dialogs/kit_dialog.h"

#include "editor/dialogs/dialogs_messages.h"
#include "editor/shell/dialog_seams.h"
#include "editor/shell/shell_routines.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
QPointer<QWidget>& MainWindow() {
  static QPointer<QWidget> window;
  return window;
}
}  // namespace

void SetDialogMainWindow(QWidget* window) { MainWindow() = window; }
QWidget* DialogMainWindow() { return MainWindow(); }

QPoint CenteredOnMainWindow(const QSize& size) {
  QRect area;
  if (QWidget* w = MainWindow()) area = w->frameGeometry();
  else if (QScreen* s = QGuiApplication::primaryScreen()) area = s->availableGeometry();
  return area.center() - QPoint(size.width() / 2, size.height() / 2);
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
  FHelp->setFocusPolicy(Qt::NoFocus);
  connect(FHelp, &QToolButton::clicked, this, [this] { ShowHelp(); });
  FButtons->addWidget(FHelp);
  FButtons->addStretch(1);
  outer->addLayout(FButtons);
}

QPushButton* TKitDialog::AddButton(const QString& caption, int modalResult, const QString& objectName, bool isDefault) {
  auto* b = new QPushButton(caption, this);
  b->setObjectName(objectName);
  b->setAutoDefault(false);
  if (isDefault) b->setDefault(true);
  b->setMinimumWidth(80);
  connect(b, &QPushButton::clicked, this, [this, modalResult] { done(modalResult); });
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
  setFixedSize(need);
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
  move(CenteredOnMainWindow(frameGeometry().size()));
  QDialog::showEvent(event);
}
