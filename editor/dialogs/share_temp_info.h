#pragma once

// The notice after a share to a temporary file: the chosen form's tile, where the file went, and that it
// goes when its tab closes. It has no logic of its own: the caller fills it through Init.

#include "editor/dialogs/kit_dialog.h"

class QImage;
class QLabel;

class TFrmShareTempInfo : public TKitDialog {
 public:
  explicit TFrmShareTempInfo(QWidget* parent = nullptr);

  // The text with the file's path and the document's name; each "\n" of the text becomes a line break
  // (in the text itself, not in the names put into it), and the picture becomes APicture.
  void Init(const QString& APath, const QString& ADocumentName, const QImage& APicture);
  // The notice's text before it is filled, as translated.
  static QString InfoTemplate();

  QLabel* imgShare = nullptr;
  QLabel* lbShareInfo = nullptr;
};
