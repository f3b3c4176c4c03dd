#pragma once

// The editor's standing settings: what closing the main window does, starting at log-in, scroll bars
// and snapping on the canvas, the size and save format of a new picture and the default text font. Init
// reads the settings object, Save writes it back and updates the autostart entry; the caller applies the
// settings to the open views.

#include "editor/dialogs/kit_dialog.h"

#include <QString>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTabWidget;
class TTrackBar;
class TValueBox;

class TFrmPreferences : public TKitDialog {
 public:
  explicit TFrmPreferences(QWidget* parent = nullptr);
  void Init();
  void Save();

  // The tab active when the dialog was last used in this run; -1 before the first use.
  static int LastTabIndex;
  // The save formats offered, in their order.
  static const QStringList& SaveExtensions();
  // Whether the editor can take a system-wide shortcut for the capture (an X11 grab, the desktop portal's
  // global shortcuts); without one the Main Window page tells how to give the desktop one. Tests replace it.
  static std::function<bool()> SystemWideShortcutAvailable;
  // The command line that starts a capture in the running editor, program quoted where it needs it.
  static QString CaptureCommand(const QString& program);

  QTabWidget* tabPreferences;
  QRadioButton* rbCloseExit;
  QRadioButton* rbCloseMinimizeTray;
  QCheckBox* cbMinimizeAskSave;
  QCheckBox* cbStartWithWindows;
  QLabel* lbCaptureShortcut;     // nullptr where a system-wide shortcut is available
  QLineEdit* edCaptureCommand;  // the command for the desktop's keyboard settings, or nullptr
  QCheckBox* cbCanvasScrollbars;
  QCheckBox* cbSnapToCorner;
  QCheckBox* cbSnapToObjects;
  QCheckBox* cbSnapToGrid;
  TTrackBar* tbGridSize;
  QLabel* lbGridsizeHint;
  TValueBox* edCanvasWidth;
  TValueBox* edCanvasHeight;
  QComboBox* cbDefaultSaveExt;
  QCheckBox* cbAutosizeOnSave;
  QCheckBox* cbCheckClipboardOnNew;
  QComboBox* cbDefaultFontname;
  QComboBox* cbDefaultFontsize;

 private:
  void CloseChoiceChanged();
  void StartWithWindowsChanged();
  void GridSizeChanged();
};
