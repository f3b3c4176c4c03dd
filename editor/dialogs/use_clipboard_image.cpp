/*
 * Builds the question dialog and fills its preview from a stream. The constructor leaves the
 * preview blank; Init decodes the stream, shrinks the picture where needed and shows it, and its
 * result tells the caller whether there is anything to ask about.
 */
#include "editor/dialogs/use_clipboard_image.h"

#include "editor/shell/dialog_seams.h"
#include "platform/bitmap.h"
#include "platform/exception.h"
#include "platform/stream.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

#include <exception>

namespace {
QString Tr(const char* text) { return QCoreApplication::translate("TFrmUseClipboardImage", text); }
// These serve both as the label's minimum size and as the limit for the picture, so a scaled
// picture needs no larger label.
constexpr int kPreviewWidth = 360;
constexpr int kPreviewHeight = 240;
}  // namespace

TFrmUseClipboardImage::TFrmUseClipboardImage(QWidget* parent) : TKitDialog(parent) {
  setObjectName(QStringLiteral("FrmUseClipboardImage"));
  setWindowTitle(Tr("Open Clipboard Image?"));
  auto* column = new QVBoxLayout(Body());
  lbQuestion = new QLabel(Tr("The clipboard contains this image. Do you want to open and edit this clipboard image?"), Body());
  lbQuestion->setObjectName(QStringLiteral("lbQuestion"));
  lbQuestion->setWordWrap(true);
  column->addWidget(lbQuestion);
  imgPreview = new QLabel(Body());
  imgPreview->setObjectName(QStringLiteral("imgPreview"));
  imgPreview->setAlignment(Qt::AlignCenter);
  imgPreview->setMinimumSize(kPreviewWidth, kPreviewHeight);
  column->addWidget(imgPreview, 1);
  cbCheckClipboardOnNew = new QCheckBox(Tr("Always check clipboard when I click \"New\""), Body());
  cbCheckClipboardOnNew->setObjectName(QStringLiteral("cbCheckClipboardOnNew"));
  cbCheckClipboardOnNew->setChecked(true);
  column->addWidget(cbCheckClipboardOnNew);
  AddButton(Tr("Open this Image"), mr::Ok, QStringLiteral("btnOpen"), true);
  AddButton(Tr("Create blank new drawing"), mr::Cancel, QStringLiteral("btnBlank"));
  SetMinimumClientSize(420, 340);
}

// Failed decoding, by exception or by a null image, returns false before the label is touched, so
// an earlier preview stays.
bool TFrmUseClipboardImage::Init(TMemoryStream& M) {
  M.Seek(0, TSeekOrigin::soBeginning);
  QImage image;
  try {
    image = TBitmapCodecManager::DecodeImage(M.Bytes());
  } catch (const Exception&) {
    return false;
  } catch (const std::exception&) {
    return false;
  }
  if (image.isNull()) return false;
  // Only shrinks: 720 × 300 becomes 360 × 150, while a smaller picture keeps its size.
  if (image.width() > kPreviewWidth || image.height() > kPreviewHeight)
    image = image.scaled(kPreviewWidth, kPreviewHeight, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  imgPreview->setPixmap(QPixmap::fromImage(image));
  return true;
}
