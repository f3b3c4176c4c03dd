// The colour picker open under a colour button, with and without the opacity row.

#include "editor/dialogs/color_button.h"
#include "editor/dialogs/color_selection.h"
#include "showcase.h"

#include <QLabel>

namespace {

// The form is shown before the picker opens, so the button has a place on screen to drop down
// from. The picker goes into popups and the form is returned, so the caller gets both.
QWidget* MakePicker(std::vector<QWidget*>& popups, bool alpha) {
  auto* form = new QWidget;
  form->setWindowTitle(QStringLiteral("Colour picker"));
  form->resize(360, 420);
  // Alpha 0x80 is about half of 0xFF, giving the opacity row a partial value to show.
  auto* button = new TColorButton(form, alpha ? 0x80FD8D03 : 0xFF0070C0);
  button->setGeometry(20, 20, 60, 24);
  new QLabel(QStringLiteral("Fill"), form);
  auto* picker = new TFMXColorSelection(form);
  form->show();
  picker->ColorDropdown(button, button->Color(), alpha, [button](TAlphaColor c) { button->SetColor(c); });
  popups.push_back(picker);
  return form;
}

// The constructor registers the entry during static initialisation.
const TShowcaseRegistration kPicker(QStringLiteral("color_picker"),
                                    [](std::vector<QWidget*>& p) { return MakePicker(p, false); });
const TShowcaseRegistration kPickerAlpha(QStringLiteral("color_picker_opacity"),
                                         [](std::vector<QWidget*>& p) { return MakePicker(p, true); });

}  // namespace
