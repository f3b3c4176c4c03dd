#pragma once

#include "editor/dialogs/kit_dialog.h"

#include <QString>

class QCheckBox;
class QLabel;
class QPushButton;
class TfrmVIEW;

// The question before a changed tab closes, with a picture of the document's first frame: "Save" (Yes),
// "Don't Save" (No), "Cancel"; "Apply to all tabs" answers the same for the other tabs of a quit.
class TFrmConfirmClose : public TKitDialog {
 public:
  explicit TFrmConfirmClose(QWidget* parent = nullptr);

  // "Apply to all tabs" is enabled only while all tabs close.
  void Init(TfrmVIEW* AView, bool AllViewsClosing);
  // The box is ticked and enabled.
  bool ApplyToAll() const;

  QLabel* lbQuestion = nullptr;
  QLabel* imgPreview = nullptr;
  QCheckBox* cbAllViewsSaveChoice = nullptr;
  QPushButton* btnSave = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
};
