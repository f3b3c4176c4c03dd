#pragma once

#include "editor/dialogs/kit_dialog.h"

#include <QString>

class QLineEdit;

// The save-as dialog (minimal form): a folder and a file name; "Save" gives OK, "Cancel" cancels.
class TFrmSaveAs : public TKitDialog {
 public:
  explicit TFrmSaveAs(QWidget* parent = nullptr);

  // The folder is AFilename's, else the last save folder, else the home folder; the name is its name part.
  void Init(const QString& AFilename, bool HasImageMod, bool HasLinks, int AWidth, int AHeight);
  // The folder, "/" and the file name.
  QString GetFilename() const;

  QLineEdit* edFolder = nullptr;
  QLineEdit* edFilename = nullptr;
  bool HasImageMod() const { return FHasImageMod; }
  bool HasLinks() const { return FHasLinks; }
  int ImageWidth() const { return FImageWidth; }
  int ImageHeight() const { return FImageHeight; }

 private:
  bool FHasImageMod = false;
  bool FHasLinks = false;
  int FImageWidth = 0;
  int FImageHeight = 0;
};
