#include "editor/dialogs/save_as.h"

#include "editor/shell/dialog_seams.h"
#include "editor/shell/userdata.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QLineEdit>

namespace {
QString Tr(const char* context, const char* text) { return QCoreApplication::translate(context, text); }
}  // namespace

TFrmSaveAs::TFrmSaveAs(QWidget* parent) : TKitDialog(parent, 300) {
  setObjectName(QStringLiteral("FrmSaveAs"));
  setWindowTitle(Tr("TFrmSaveAs", "Save As"));
  auto* form = new QFormLayout(Body());
  edFolder = new QLineEdit(Body());
  edFolder->setObjectName(QStringLiteral("edFolder"));
  edFolder->setReadOnly(true);
  edFilename = new QLineEdit(Body());
  edFilename->setObjectName(QStringLiteral("edFilename"));
  form->addRow(Tr("TFrmSaveAs", "Folder:"), edFolder);
  form->addRow(Tr("TFrmSaveAs", "File Name:"), edFilename);
  AddButton(Tr("TFrmSaveAs", "Save"), mr::Ok, QStringLiteral("btnOK"), true);
  AddButton(Tr("TFrmSaveAs", "Cancel"), mr::Cancel, QStringLiteral("btnCancel"));
  SetMinimumClientSize(420, 120);
}

void TFrmSaveAs::Init(const QString& AFilename, bool HasImageMod, bool HasLinks, int AWidth, int AHeight) {
  FHasImageMod = HasImageMod;
  FHasLinks = HasLinks;
  FImageWidth = AWidth;
  FImageHeight = AHeight;
  const QFileInfo info(AFilename);
  QString folder = AFilename.contains(QLatin1Char('/')) ? info.absolutePath() : QString();
  if (folder.isEmpty() && Userdata) folder = Userdata->LastSaveFolder;
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = QDir::homePath();
  edFolder->setText(folder);
  edFilename->setText(info.fileName());
}

QString TFrmSaveAs::GetFilename() const { return edFolder->text() + QLatin1Char('/') + edFilename->text(); }
