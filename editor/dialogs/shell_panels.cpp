/*
 * Builds each placeholder panel as a widget with one centred caption; derived panels hand their
 * object name, caption and parent to the shared base constructor.
 */
#include "editor/dialogs/shell_panels.h"

#include <QVBoxLayout>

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
