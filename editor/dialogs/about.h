#pragma once

#include "editor/dialogs/kit_dialog.h"

#include <QString>

class QLabel;
class QTabWidget;

// The about box (minimal form): the program's name and "Version %s" from the build on the first tab, the
// invitation to recommend the program on the second.
class TFrmAbout : public TKitDialog {
 public:
  explicit TFrmAbout(QWidget* parent = nullptr);
  // 0 the about tab, 1 the "like" tab.
  void ShowTab(int index);
  QTabWidget* tabAbout = nullptr;
  QLabel* lbVersion = nullptr;
};
