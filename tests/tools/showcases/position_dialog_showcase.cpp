// The position dialog for three objects that differ, for one turned object, and in the rename mode.

#include "editor/dialogs/position_dialog.h"
#include "editor/editing/document_view.h"
#include "editor/editing/selection.h"
#include "engine/model/canvas.h"
#include "engine/model/text_shape.h"
#include "showcase.h"

namespace {

// Puts a position dialog over a hidden document view and registers it three times, once per case.
// The case decides how many shapes are made and selected, whether they are turned, and whether the
// dialog starts in rename mode. The shapes are selected before Init, so the dialog starts with its
// selection in place.
enum class TCase { Mixed, Turned, Rename };

QWidget* MakePosition(const QString& name, TCase kind) {
  auto* dialog = new TFrmPosition;
  dialog->setObjectName(name);
  TfrmVIEW* view = TfrmVIEW::CreateSize(nullptr, 400, 300, 96, QString());
  view->setParent(dialog);
  view->hide();
  const int count = kind == TCase::Mixed ? 3 : 1;
  for (int i = 0; i < count; ++i) {
    auto* s = new TVEKShape(view->CNV);
    s->SetName(QStringLiteral("Shape%1").arg(i + 1));
    // For i = 0, 1, 2 the tops are 20, 80 and 140 and the widths 120, 140 and 160; left edge and
    // height stay equal.
    s->SetBounds(40, 20 + 60 * i, 120 + 20 * i, 50);
    if (kind == TCase::Turned) s->SetRotationAngle(30);
    view->Selector->AddOrRemoveObject(s, false);
  }
  dialog->Init(view, kind == TCase::Rename);
  return dialog;
}

const TShowcaseRegistration mixed(QStringLiteral("position_mixed"), [](std::vector<QWidget*>&) {
  return MakePosition(QStringLiteral("position_mixed"), TCase::Mixed);
});
const TShowcaseRegistration turned(QStringLiteral("position_turned"), [](std::vector<QWidget*>&) {
  return MakePosition(QStringLiteral("position_turned"), TCase::Turned);
});
const TShowcaseRegistration rename(QStringLiteral("position_rename"), [](std::vector<QWidget*>&) {
  return MakePosition(QStringLiteral("position_rename"), TCase::Rename);
});

}  // namespace
