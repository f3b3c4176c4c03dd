// The share dialog with the HTML tile chosen (both boxes ticked) and the pointer over another tile, and
// the notice after a temporary file.

#include "editor/dialogs/share.h"
#include "editor/dialogs/share_temp_info.h"
#include "editor/dialogs/thumbnail_grid.h"
#include "editor/shell/shell_routines.h"
#include "showcase.h"

#include <QCheckBox>

namespace {

QWidget* MakeShare() {
  auto* dialog = new TFrmShare;
  for (QCheckBox* box : {dialog->cbShareScaleImage, dialog->cbShareNumberingTable}) SetWidgetTag(box, 1);
  dialog->lbShareAsItemClick(5);
  // The hover highlight beside the chosen tile.
  TListBoxItem* hovered = dialog->lbShareAs->ListItems(1);
  if (hovered->OnMouseEnter) hovered->OnMouseEnter(hovered);
  return dialog;
}

QWidget* MakeNotice() {
  auto* notice = new TFrmShareTempInfo;
  notice->Init(QStringLiteral("/tmp/zorbix-Qx81Zk/Zorb-20261216-153012.rtf"), QStringLiteral("Screenshot tour.zorbx"),
               TFrmShare::TilePicture(4));
  return notice;
}

const TShowcaseRegistration share(QStringLiteral("share"), [](std::vector<QWidget*>&) { return MakeShare(); });
const TShowcaseRegistration notice(QStringLiteral("share_temp_info"), [](std::vector<QWidget*>&) { return MakeNotice(); });

}  // namespace
