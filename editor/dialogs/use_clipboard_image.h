#pragma once

// The question whether New opens the clipboard's picture (minimal form): the picture, the question, "Open
// this Image" (OK) and "Create blank new drawing" (Cancel), and the box that keeps New asking.

#include "editor/dialogs/kit_dialog.h"

class QCheckBox;
class QLabel;
class TMemoryStream;

class TFrmUseClipboardImage : public TKitDialog {
 public:
  explicit TFrmUseClipboardImage(QWidget* parent = nullptr);

  // Rewinds M and shows its picture; false when it is no picture (the caller then asks nothing).
  bool Init(TMemoryStream& M);

  QLabel* imgPreview = nullptr;
  QLabel* lbQuestion = nullptr;
  // Ticked at first; cleared, New stops looking at the clipboard.
  QCheckBox* cbCheckClipboardOnNew = nullptr;
};
