// The picture panel for a 1600 x 900 picture with a transparent background: every section expanded with
// the common-sizes menu open, and the size and options sections collapsed.

#include "editor/dialogs/format_frame.h"
#include "editor/dialogs/sections.h"
#include "editor/editing/document_view.h"
#include "engine/model/canvas.h"
#include "engine/model/canvas_config.h"
#include "engine/model/frame.h"
#include "showcase.h"

#include <QMenu>

namespace {

QWidget* MakePanel(const QString& name, bool collapsed, std::vector<QWidget*>& popups) {
  auto* panel = new TfrmFormatFrame;
  panel->setObjectName(name);
  TfrmVIEW* view = TfrmVIEW::CreateSize(nullptr, 1600, 900, 96, QString());
  view->setParent(panel);
  view->hide();
  auto* frame = new TVEKFrame(view->CNV);
  frame->SetParent(view->CNV);
  frame->SetSize(1600, 900);
  frame->SetIsFrame(true);
  view->CNV->SetBackgroundColor(0x00E05A2B);
  view->CNV->Config()->AutosizeOnSave = true;
  view->CNV->Config()->MetaTitle = QStringLiteral("Release tour");
  panel->Init(view);
  panel->resize(280, 640);
  if (collapsed) {
    panel->SectionClick(panel->lblPictureSize);
    panel->SectionClick(panel->lblOptions);
  } else {
    panel->popCommonSizesPopup();
    // Beside the panel, which sits at the screen's corner.
    panel->popCommonSizes->move(300, 40);
    popups.push_back(panel->popCommonSizes);
  }
  return panel;
}

const TShowcaseRegistration expanded(QStringLiteral("format_frame_expanded"), [](std::vector<QWidget*>& popups) {
  return MakePanel(QStringLiteral("format_frame_expanded"), false, popups);
});
const TShowcaseRegistration collapsed(QStringLiteral("format_frame_collapsed"), [](std::vector<QWidget*>& popups) {
  return MakePanel(QStringLiteral("format_frame_collapsed"), true, popups);
});

}  // namespace
