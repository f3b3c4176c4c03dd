#include "editor/dialogs/confirm_close.h"

#include "editor/editing/document_view.h"
#include "editor/shell/dialog_seams.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QVBoxLayout>

namespace {
QString Tr(const char* context, const char* text) { return QCoreApplication::translate(context, text); }
}  // namespace

TFrmConfirmClose::TFrmConfirmClose(QWidget* parent) : TKitDialog(parent) {
  setObjectName(QStringLiteral("FrmConfirmClose"));
  auto* column = new QVBoxLayout(Body());
  lbQuestion = new QLabel(Body());
  lbQuestion->setObjectName(QStringLiteral("lbQuestion"));
  lbQuestion->setWordWrap(true);
  column->addWidget(lbQuestion);
  auto* lost = new QLabel(Tr("TFrmConfirmClose", "If you don't save, your changes will be lost."), Body());
  column->addWidget(lost);
  cbAllViewsSaveChoice = new QCheckBox(Tr("TFrmConfirmClose", "Apply to all tabs"), Body());
  cbAllViewsSaveChoice->setObjectName(QStringLiteral("cbAllViewsSaveChoice"));
  column->addWidget(cbAllViewsSaveChoice);
  AddButton(Tr("TFrmConfirmClose", "Save"), mr::Yes, QStringLiteral("btnSave"), true);
  AddButton(Tr("TFrmConfirmClose", "Don't Save"), mr::No, QStringLiteral("btnDontSave"));
  AddButton(Tr("TFrmConfirmClose", "Cancel"), mr::Cancel, QStringLiteral("btnCancel"));
  SetMinimumClientSize(420, 120);
}

void TFrmConfirmClose::Init(TfrmVIEW* AView, bool AllViewsClosing) {
  const QString name = AView ? AView->Filename() : QString();
  setWindowTitle(Tr("TFrmConfirmClose", "Close") + QLatin1Char(' ') + QFileInfo(name).fileName());
  lbQuestion->setText(Tr("TFrmConfirmClose", "\"%1\" has been modified! Do you want to save it?").arg(name));
  cbAllViewsSaveChoice->setEnabled(AllViewsClosing);
}

bool TFrmConfirmClose::ApplyToAll() const { return cbAllViewsSaveChoice->isEnabled() && cbAllViewsSaveChoice->isChecked(); }
