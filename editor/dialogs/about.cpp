#include "editor/dialogs/about.h"

#include "editor/shell/build_info.h"
#include "editor/shell/dialog_seams.h"

#include <QCoreApplication>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
QString Tr(const char* context, const char* text) { return QCoreApplication::translate(context, text); }
}  // namespace

TFrmAbout::TFrmAbout(QWidget* parent) : TKitDialog(parent) {
  setObjectName(QStringLiteral("FrmAbout"));
  setWindowTitle(Tr("TFrmAbout", "About Zorbix"));
  auto* column = new QVBoxLayout(Body());
  tabAbout = new QTabWidget(Body());
  tabAbout->setObjectName(QStringLiteral("tabAbout"));
  auto* about = new QWidget(tabAbout);
  auto* aboutColumn = new QVBoxLayout(about);
  aboutColumn->addWidget(new QLabel(Tr("TFrmAbout", "Zorbix"), about));
  lbVersion = new QLabel(Tr("TFrmAbout", "Version %1").arg(ZorbixVersion()), about);
  lbVersion->setObjectName(QStringLiteral("lbVersion"));
  aboutColumn->addWidget(lbVersion);
  aboutColumn->addStretch(1);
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

void TFrmAbout::ShowTab(int index) { tabAbout->setCurrentIndex(qBound(0, index, tabAbout->count() - 1)); }
