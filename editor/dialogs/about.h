#pragma once

// The about box: the program's name, its version from the build, a notice, a short description and the
// home page on the first tab; on the second the invitation to recommend the program on two review sites.
// Every address opens through the launcher.

#include "editor/dialogs/kit_dialog.h"

#include <QString>

class QLabel;
class QPushButton;
class QTabWidget;

class TFrmAbout : public TKitDialog {
 public:
  explicit TFrmAbout(QWidget* parent = nullptr);
  // 0 the about tab, 1 the "like" tab.
  void ShowTab(int index);

  QTabWidget* tabAbout = nullptr;
  QLabel* lbVersion = nullptr;
  QLabel* lbNotice = nullptr;
  QLabel* lbDescription = nullptr;
  QLabel* lbWebsite = nullptr;
  QLabel* lbLike = nullptr;
  QLabel* lbWebsite2 = nullptr;
  QPushButton* btnLike0 = nullptr;
  QPushButton* btnLike1 = nullptr;
};
