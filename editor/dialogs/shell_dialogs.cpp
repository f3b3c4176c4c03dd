/*
 * Builds small modal dialogs on TKitDialog. Their constructors lay the controls out in Body() and
 * tie each button to a modal result. For saving and closing, the caller runs Init before showing
 * the dialog, then reads the result together with GetFilename or ApplyToAll. Nothing here writes a
 * file or closes a tab; that is left to the caller.
 */
#include "editor/dialogs/shell_dialogs.h"

#include "editor/editing/document_view.h"
#include "editor/shell/build_info.h"
#include "editor/shell/dialog_seams.h"
#include "editor/shell/userdata.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// Takes the context as a parameter because several dialogs share this helper. Each passes its own
// class name, and a translation is found only under the same context.
QString Tr(const char* context, const char* text) { return QCoreApplication::translate(context, text); }
}  // namespace

TFrmSaveAs::TFrmSaveAs(QWidget* parent) : TKitDialog(parent, 300) {
  setObjectName(QStringLiteral("FrmSaveAs"));
  setWindowTitle(Tr("TFrmSaveAs", "Save As"));
  auto* form = new QFormLayout(Body());
  edFolder = new QLineEdit(Body());
  edFolder->setObjectName(QStringLiteral("edFolder"));
  // The folder can be selected and copied but not typed; it comes from Init.
  edFolder->setReadOnly(true);
  edFilename = new QLineEdit(Body());
  edFilename->setObjectName(QStringLiteral("edFilename"));
  form->addRow(Tr("TFrmSaveAs", "Folder:"), edFolder);
  form->addRow(Tr("TFrmSaveAs", "File Name:"), edFilename);
  AddButton(Tr("TFrmSaveAs", "Save"), mr::Ok, QStringLiteral("btnOK"), true);
  AddButton(Tr("TFrmSaveAs", "Cancel"), mr::Cancel, QStringLiteral("btnCancel"));
  SetMinimumClientSize(420, 120);
}

// Tries the folders in order: the one in AFilename, the last save folder, the home folder. The
// flags and the image size are only kept for the getters and change nothing in the dialog.
void TFrmSaveAs::Init(const QString& AFilename, bool HasImageMod, bool HasLinks, int AWidth, int AHeight) {
  FHasImageMod = HasImageMod;
  FHasLinks = HasLinks;
  FImageWidth = AWidth;
  FImageHeight = AHeight;
  const QFileInfo info(AFilename);
  // For a bare name absolutePath would give the process's current folder, so only a name with a
  // "/" supplies one: "/x/pic.svg" gives "/x", while "pic.svg" moves on to the last save folder.
  QString folder = AFilename.contains(QLatin1Char('/')) ? info.absolutePath() : QString();
  if (folder.isEmpty() && Userdata) folder = Userdata->LastSaveFolder;
  // Tests the folder whichever way it was found, so one that has since been deleted or unmounted
  // also ends at the home folder.
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = QDir::homePath();
  edFolder->setText(folder);
  edFilename->setText(info.fileName());
}

// Joins the typed name as it stands: no extension is added, and an empty name leaves a path that
// ends in "/".
QString TFrmSaveAs::GetFilename() const { return edFolder->text() + QLatin1Char('/') + edFilename->text(); }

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

// The title shows only the file part of the name, the question all of it. Without a view the name
// is empty and the question shows empty quotes.
void TFrmConfirmClose::Init(TfrmVIEW* AView, bool AllViewsClosing) {
  const QString name = AView ? AView->Filename() : QString();
  setWindowTitle(Tr("TFrmConfirmClose", "Close") + QLatin1Char(' ') + QFileInfo(name).fileName());
  lbQuestion->setText(Tr("TFrmConfirmClose", "\"%1\" has been modified! Do you want to save it?").arg(name));
  // Sets only whether the box can be used and leaves its tick alone, which is why ApplyToAll tests
  // both.
  cbAllViewsSaveChoice->setEnabled(AllViewsClosing);
}

// A tick left in a disabled box does not count, so closing a single tab never answers for the
// others.
bool TFrmConfirmClose::ApplyToAll() const { return cbAllViewsSaveChoice->isEnabled() && cbAllViewsSaveChoice->isChecked(); }

// --- The preferences dialog and the about box (minimal forms) ------------------------------------------------

TFrmPreferences::TFrmPreferences(QWidget* parent) : TKitDialog(parent) {
  setObjectName(QStringLiteral("FrmPreferences"));
  setWindowTitle(Tr("TFrmPreferences", "Preferences"));
  AddOkCancel();
  SetMinimumClientSize(420, 160);
}

// The settings are read and written by the dialog's controls, which come with its full form.
void TFrmPreferences::Init() {}
void TFrmPreferences::Save() {}

TFrmAbout::TFrmAbout(QWidget* parent) : TKitDialog(parent) {
  setObjectName(QStringLiteral("FrmAbout"));
  setWindowTitle(Tr("TFrmAbout", "About Zorbix"));
  auto* column = new QVBoxLayout(Body());
  tabAbout = new QTabWidget(Body());
  tabAbout->setObjectName(QStringLiteral("tabAbout"));
  auto* about = new QWidget(tabAbout);
  auto* aboutColumn = new QVBoxLayout(about);
  aboutColumn->addWidget(new QLabel(Tr("TFrmAbout", "Zorbix"), about));
  // The version is put in after translation, so the translated text has to keep its "%1".
  lbVersion = new QLabel(Tr("TFrmAbout", "Version %1").arg(ZorbixVersion()), about);
  lbVersion->setObjectName(QStringLiteral("lbVersion"));
  aboutColumn->addWidget(lbVersion);
  aboutColumn->addStretch(1);
  // The order of the addTab calls gives the numbers ShowTab takes: this tab is 0, the next one 1.
  tabAbout->addTab(about, Tr("TFrmAbout", "About"));
  auto* like = new QWidget(tabAbout);
  auto* likeColumn = new QVBoxLayout(like);
  likeColumn->addWidget(new QLabel(Tr("TFrmAbout", "Do you like Zorbix? Tell others about it."), like));
  likeColumn->addStretch(1);
  tabAbout->addTab(like, Tr("TFrmAbout", "Like"));
  column->addWidget(tabAbout);
  AddButton(Tr("TFrmAbout", "Close"), mr::Ok, QStringLiteral("btnClose"), true);
  SetMinimumClientSize(420, 220);
}

// Brings an index outside the range to the nearest tab: with two tabs, 5 becomes 1 and -3 becomes
// 0.
void TFrmAbout::ShowTab(int index) { tabAbout->setCurrentIndex(qBound(0, index, tabAbout->count() - 1)); }
