/*
 * Builds the prompt for a modified tab in two stages. The constructor lays out the widgets and
 * ties the buttons to the results Yes, No and Cancel; Init then fills in the texts, the check box
 * and the preview for one view, and must run before the dialog is shown. The preview travels from
 * the project writer through a memory stream into an image, which is shrunk if it is too large.
 */
#include "editor/dialogs/confirm_close.h"

#include "editor/editing/document_view.h"
#include "editor/shell/dialog_seams.h"
#include "engine/format/project_writer.h"
#include "engine/model/canvas.h"
#include "platform/exception.h"
#include "platform/stream.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

namespace {
QString Tr(const char* context, const char* text) { return QCoreApplication::translate(context, text); }
constexpr int kPreviewWidth = 360;
constexpr int kPreviewHeight = 220;

// The document's first frame as the project writer draws it; null when it cannot be drawn.
QImage FirstFrame(TfrmVIEW* view) {
  if (!view || !view->CNV) return QImage();
  TMemoryStream png;
  // A frame that fails to draw must not stop the question from being asked, so both exception
  // families end in a null image.
  try {
    TVEKWriter writer(view->CNV);
    if (!writer.SaveToBitmap(png, QStringLiteral("dummy.png"), 0)) return QImage();
  } catch (const Exception&) {
    return QImage();
  } catch (const std::exception&) {
    return QImage();
  }
  QImage image;
  // Bytes that cannot be decoded leave the image null, which Init treats like a failed drawing.
  image.loadFromData(png.Bytes());
  return image;
}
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
  imgPreview = new QLabel(Body());
  imgPreview->setObjectName(QStringLiteral("imgPreview"));
  imgPreview->setAlignment(Qt::AlignCenter);
  // Init shrinks the frame to these same two constants, so the label and the scaling change
  // together.
  imgPreview->setMinimumSize(kPreviewWidth, kPreviewHeight);
  imgPreview->setFrameShape(QFrame::StyledPanel);
  // The stretch of 1 gives the preview the spare height; the other rows have none.
  column->addWidget(imgPreview, 1);
  cbAllViewsSaveChoice = new QCheckBox(Tr("TFrmConfirmClose", "Apply to all tabs"), Body());
  cbAllViewsSaveChoice->setObjectName(QStringLiteral("cbAllViewsSaveChoice"));
  column->addWidget(cbAllViewsSaveChoice);
  btnSave = AddButton(Tr("TFrmConfirmClose", "Save"), mr::Yes, QStringLiteral("btnSave"), true);
  AddButton(Tr("TFrmConfirmClose", "Don't Save"), mr::No, QStringLiteral("btnDontSave"));
  AddButton(Tr("TFrmConfirmClose", "Cancel"), mr::Cancel, QStringLiteral("btnCancel"));
  SetMinimumClientSize(420, 360);
}

void TFrmConfirmClose::Init(TfrmVIEW* AView, bool AllViewsClosing) {
  const QString name = AView ? AView->Filename() : QString();
  // The title takes only the last part of the path, while the question below shows the name as the
  // view gives it.
  setWindowTitle(Tr("TFrmConfirmClose", "Close") + QLatin1Char(' ') + QFileInfo(name).fileName());
  lbQuestion->setText(Tr("TFrmConfirmClose", "\"%1\" has been modified! Do you want to save it?").arg(name));
  // Only the enabled state is set here; a tick made earlier stays, which is why ApplyToAll tests
  // both.
  cbAllViewsSaveChoice->setEnabled(AllViewsClosing);
  QImage frame = FirstFrame(AView);
  // Frames are only ever shrunk. One of 1280 by 720 is limited by its width and becomes 360 by
  // 202; one of 200 by 100 keeps its size.
  if (!frame.isNull() && (frame.width() > kPreviewWidth || frame.height() > kPreviewHeight))
    frame = frame.scaled(kPreviewWidth, kPreviewHeight, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  // An empty pixmap also removes the picture left by an earlier Init.
  imgPreview->setPixmap(frame.isNull() ? QPixmap() : QPixmap::fromImage(frame));
}

void TFrmConfirmClose::showEvent(QShowEvent* event) {
  TKitDialog::showEvent(event);
  btnSave->setFocus(Qt::ActiveWindowFocusReason);
}

bool TFrmConfirmClose::ApplyToAll() const { return cbAllViewsSaveChoice->isEnabled() && cbAllViewsSaveChoice->isChecked(); }
