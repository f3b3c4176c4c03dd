#pragma once

// The share command: the share dialog, then the current picture in the chosen form on the clipboard, in a
// file the user names or in a new temporary file, opened afterwards or announced by the notice.

#include <QObject>

#include <functional>

class QToolButton;
class TfrmVIEW;

// What sharing needs of the window.
struct TShareHost {
  std::function<TfrmVIEW*()> CurrentView;
  // Fits the current picture to its objects (a canvas that autosizes on save does so before it is shared).
  std::function<void()> AutosizeCanvas;
};

class TMainShare : public QObject {
 public:
  TMainShare(QObject* parent, TShareHost host);

  // The toolbar's share button runs the command and shows its hint.
  void AttachButton(QToolButton* button);
  // The share dialog with the stored choices, then ShareAs with what the user chose.
  void Run();
  // The current picture in form AFormatIndex (0 PNG ... 6 the help-authoring XML) to ADestination (0 the
  // clipboard, 1 a file the user names, 2 a new temporary file that goes with its tab); a file is opened
  // afterwards with AOpenAfterwards, a temporary file is otherwise announced. Nothing without a tab.
  void ShareAs(int AFormatIndex, int ADestination, bool AScaleToPageWidth, bool ANumberingTable, bool AOpenAfterwards);

 private:
  TShareHost FHost;
};
