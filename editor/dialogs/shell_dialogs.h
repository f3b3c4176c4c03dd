#pragma once

// Minimal forms of the save-as and confirm-close dialogs: what the document tabs use of them, so that
// saving and closing work before the full dialogs. The full forms replace these behind the same members.

#include "editor/dialogs/kit_dialog.h"

#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class TfrmVIEW;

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

// The preferences dialog (minimal form, no controls yet): Init reads the settings, Save writes them back;
// "OK" and "Cancel".
class TFrmPreferences : public TKitDialog {
 public:
  explicit TFrmPreferences(QWidget* parent = nullptr);
  void Init();
  void Save();
};

// The about box (minimal form): the program's name and "Version %s" from the build on the first tab, the
// invitation to recommend the program on the second.
class TFrmAbout : public TKitDialog {
 public:
  explicit TFrmAbout(QWidget* parent = nullptr);
  // 0 the about tab, 1 the "like" tab.
  void ShowTab(int index);
  class QTabWidget* tabAbout = nullptr;
  QLabel* lbVersion = nullptr;
};
