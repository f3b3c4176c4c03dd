#include "editor/dialogs/shell_panels.h"

#include "editor/shell/shell_routines.h"
#include "editor/shell/userdata.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

TFrmPopup::TFrmPopup(QWidget* parent) : QWidget(parent, Qt::Popup) { setObjectName(QStringLiteral("FrmPopup")); }

void TFrmPopup::LoadResources(bool dark) {
  FResourcesDark = dark;
  ++FResourceLoads;
}

void TFrmPopup::LoadFavorites() {
  if (Userdata)
    FFavFile = QDir(QFileInfo(Userdata->GetConfigFile()).absolutePath()).filePath(QStringLiteral("Favorites.zorbx"));
}

void TFrmPopup::ShowPopup(QWidget* button) {
  if (button) move(button->mapToGlobal(QPoint(0, button->height())));
  show();
}

void TFrmPopup::HidePopup() { hide(); }

TFormatPanelStandIn::TFormatPanelStandIn(const QString& objectName, const QString& caption, QWidget* parent)
    : QWidget(parent) {
  setObjectName(objectName);
  auto* layout = new QVBoxLayout(this);
  auto* label = new QLabel(caption, this);
  label->setAlignment(Qt::AlignCenter);
  layout->addWidget(label);
}

TfrmFormatFrame::TfrmFormatFrame(QWidget* parent)
    : TFormatPanelStandIn(QStringLiteral("frmFormatFrame"), QObject::tr("Picture"), parent) {}

TfrmFormatObject::TfrmFormatObject(QWidget* parent)
    : TFormatPanelStandIn(QStringLiteral("frmFormatObject"), QObject::tr("Format"), parent) {
  pnlTextFormat = new QWidget(this);
  pnlTextFormat->setObjectName(QStringLiteral("pnlTextFormat"));
  auto* row = new QHBoxLayout(pnlTextFormat);
  auto toggle = [this, row](QToolButton*& button, const char* name, const QString& caption, const QString& hint,
                            int tag) {
    button = new QToolButton(pnlTextFormat);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(caption);
    button->setToolTip(hint);
    button->setCheckable(true);
    SetWidgetTag(button, tag);
    row->addWidget(button);
    connect(button, &QToolButton::clicked, this, [this, tag] { FTextStyleClicks.push_back(tag); });
  };
  toggle(btnTextBold, "btnTextBold", QStringLiteral("B"), QObject::tr("Bold"), 1);
  toggle(btnTextItalic, "btnTextItalic", QStringLiteral("I"), QObject::tr("Italic"), 2);
  toggle(btnTextUnderline, "btnTextUnderline", QStringLiteral("U"), QObject::tr("Underline"), 4);
  layout()->addWidget(pnlTextFormat);
  // The table actions' menu, empty in this form.
  (new QMenu(this))->setObjectName(QStringLiteral("popTableActions"));
}

TFrmFormatImage::TFrmFormatImage(QWidget* parent)
    : TFormatPanelStandIn(QStringLiteral("frmFormatImage"), QObject::tr("Image"), parent) {}

TfrmFormatAni::TfrmFormatAni(QWidget* parent)
    : TFormatPanelStandIn(QStringLiteral("frmFormatAni"), QObject::tr("Animations"), parent) {}
