#pragma once

// A minimal find window until the full one lands: a tool window named "frmFind" that remembers the view it
// was initialised with and keeps its placement in the settings. Closing it frees it after OnClosed.

#include <QPointer>
#include <QWidget>

#include <functional>

class TfrmVIEW;

class TFrmFind : public QWidget {
 public:
  // Placed from the settings' "frmFind" entry when there is one.
  explicit TFrmFind(QWidget* owner);

  // The window lists AView's objects (nullptr: none).
  void Init(TfrmVIEW* AView);
  TfrmVIEW* View() const;
  // How often Init ran.
  int InitCount() const { return FInitCount; }

  // Called once the window is closed, before it is freed: the owner clears its pointer here.
  std::function<void()> OnClosed;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  QPointer<TfrmVIEW> FView;
  int FInitCount = 0;
};
