/*
 * Restores its placement while it is built, stores it on close, and calls OnClosed last, while the
 * object still exists.
 */
#include "editor/dialogs/find_window_standin.h"

#include "editor/editing/document_view.h"
#include "editor/shell/userdata.h"

#include <QCloseEvent>

TFrmFind::TFrmFind(QWidget* owner) : QWidget(owner, Qt::Tool) {
  setObjectName(QStringLiteral("frmFind"));
  setAttribute(Qt::WA_DeleteOnClose);
  resize(260, 420);
  if (Userdata) Userdata->RestoreWindow(this);
}

// Null again once the view is destroyed, as FView is a QPointer.
TfrmVIEW* TFrmFind::View() const { return FView; }

void TFrmFind::Init(TfrmVIEW* AView) {
  FView = AView;
  ++FInitCount;
}

void TFrmFind::closeEvent(QCloseEvent* event) {
  if (Userdata) Userdata->StoreWindow(this);
  QWidget::closeEvent(event);
  if (OnClosed) OnClosed();
}
