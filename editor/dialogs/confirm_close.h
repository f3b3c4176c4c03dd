#pragma once

#include "editor/dialogs/kit_dialog.h"

#include <QString>

class QCheckBox;
class QLabel;
class TfrmVIEW;

// The question before a changed tab closes (minimal form): "Save" (Yes), "Don't Save" (No), "Cancel".
class TFrmConfirmClose : public TKitDialog {
 public:
  explicit TFrmConfirmClose(QWidget* parent = nullptr);

  // "Apply to all tabs" is enabled only while all tabs close.
  void Init(TfrmVIEW* AView, bool AllViewsClosing);
  // The box is ticked and enabled.
  bool ApplyToAll() const;

  QLabel* lbQuestion = nullptr;
  QCheckBox* cbAllViewsSaveChoice = nullptr;
};
