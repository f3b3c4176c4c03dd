/*
 * Builds a notice with a picture beside a wrapped, selectable text, and fills both in Init. The
 * template goes through translation with its line breaks written as two characters, which Init
 * turns into real breaks.
 */
#include "editor/dialogs/share_temp_info.h"

#include "editor/dialogs/dialogs_messages.h"
#include "editor/shell/dialog_seams.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

namespace {
QString Tr(const char* text) { return QCoreApplication::translate("ShareTempInfo", text); }
}  // namespace

TFrmShareTempInfo::TFrmShareTempInfo(QWidget* parent) : TKitDialog(parent) {
  setObjectName(QStringLiteral("FrmShareTempInfo"));
  setWindowTitle(Tr("Share Information"));
  auto* row = new QHBoxLayout(Body());
  row->setContentsMargins(0, 0, 0, 0);
  imgShare = new QLabel(Body());
  imgShare->setObjectName(QStringLiteral("imgShare"));
  // The size of a TFrmShare tile; the label does not scale its pixmap.
  imgShare->setFixedSize(64, 64);
  row->addWidget(imgShare, 0, Qt::AlignTop);
  lbShareInfo = new QLabel(Body());
  lbShareInfo->setObjectName(QStringLiteral("lbShareInfo"));
  lbShareInfo->setWordWrap(true);
  // Shows a path or name holding "<" or "&" as it is instead of reading it as markup.
  lbShareInfo->setTextFormat(Qt::PlainText);
  lbShareInfo->setTextInteractionFlags(Qt::TextSelectableByMouse);
  lbShareInfo->setMinimumWidth(360);
  row->addWidget(lbShareInfo, 1);
  AddButton(SOK(), mr::Ok, QStringLiteral("btnOK"), true);
  SetMinimumClientSize(460, 200);
}

QString TFrmShareTempInfo::InfoTemplate() {
  // The doubled backslashes keep each mark as a backslash and an "n". Translations are looked up
  // by this exact text, so a change here needs the same change there.
  return Tr("Zorbix has created the following temporary file:\\n\\n%1\\n\\nThe clipboard contains a link to this "
            "file.\\n\\nPlease note, that Zorbix automatically deletes this temporary file when you close \"%2\".");
}

void TFrmShareTempInfo::Init(const QString& APath, const QString& ADocumentName, const QImage& APicture) {
  // The marks are replaced before the names go in: a path may hold a backslash and an "n" of its own.
  QString text = InfoTemplate();
  text.replace(QLatin1String("\\n"), QLatin1String("\n"));
  // Both names go in with one call: a "%2" inside the path stays as it is, whereas two chained
  // calls would put the document name there.
  lbShareInfo->setText(text.arg(APath, ADocumentName));
  imgShare->setPixmap(QPixmap::fromImage(APicture));
}
