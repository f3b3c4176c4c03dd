#pragma once

#include "editor/dialogs/kit_dialog.h"

#include <QString>

// The preferences dialog (minimal form, no controls yet): Init reads the settings, Save writes them back;
// "OK" and "Cancel".
class TFrmPreferences : public TKitDialog {
 public:
  explicit TFrmPreferences(QWidget* parent = nullptr);
  void Init();
  void Save();
};
