#pragma once

// The screen capture: the capture tool runs while the editor waits in the notification area; what it took
// replaces the selected picture or opens as a new one. Started from the File menu, the notification area's
// menu, the toolbar's camera button or the system-wide shortcut.

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class QAction;
class QMenu;
class QPixmap;
class QToolButton;
class TGlobalHotkey;
class TPortalShortcut;
class TMemoryStream;
class TQDCapture;
class TfrmVIEW;

// What the capture needs of the window.
struct TCaptureHost {
  std::function<TfrmVIEW*()> CurrentView;
  // Takes the editor off the screen before the tool takes its picture of the screen; brings it back.
  std::function<void()> LeaveScreen;
  std::function<void()> ComeBack;
  // The capture as a new picture in a tab of its own, which is then current.
  std::function<void(TMemoryStream& png)> OpenPicture;
  // The current picture holds the capture: the commands follow.
  std::function<void(TfrmVIEW* view)> PictureChanged;
  // The capture tool to run.
  std::function<QString()> ToolPath;
  // Grabs the system-wide shortcut (0 releases); empty uses the X11 grab, or the desktop portal's global
  // shortcuts without X11.
  std::function<bool(uint16_t shortcut)> GrabHotkey;
};

class TMainCapture : public QObject {
 public:
  TMainCapture(QObject* parent, TCaptureHost host);
  // A running capture is dropped without waiting for it.
  ~TMainCapture() override;

  // A menu item that starts a capture.
  QAction* AddMenuItem(QMenu* menu, const QString& name, const QString& caption);
  // The camera button: starts a capture, shows the camera (red while the pointer is over it).
  void AttachButton(QToolButton* button);
  // The camera drawn again in the look's colours.
  void RefreshButtonPicture();

  // One capture at a time: a second start while the tool runs does nothing. A tool that cannot start is
  // reported and the editor comes back.
  void Start();
  // The bridge's callback when the tool ends (CaptureDone: it took a picture).
  void Finished(TQDCapture* sender, bool CaptureDone);
  // Tells a running tool to stop (on close and "Show Window").
  void Stop();
  // Drops a running capture without telling the tool (the window's end).
  void Discard();
  TQDCapture* Running() const { return FBridge; }

  // The stored 16-bit shortcut value; 0 releases the hotkey and succeeds.
  bool RegisterHotkey(uint16_t shortcut);
  // The shortcut the settings hold, when they hold one; on a desktop without an X11 grab whose portal offers
  // global shortcuts, the portal's binding also without one.
  void RegisterStoredHotkey();
  uint16_t CurrentHotkey() const { return FCurrentHotkey; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowButtonPicture(int index);
  // Binds the capture through the desktop portal's global shortcuts, preferred as the suggested key (0: none).
  bool BindPortalShortcut(uint16_t preferred);

  TCaptureHost FHost;
  TQDCapture* FBridge = nullptr;  // owned while a capture runs
  std::unique_ptr<TGlobalHotkey> FHotkey;
  std::unique_ptr<TPortalShortcut> FPortalShortcut;
  uint16_t FCurrentHotkey = 0;
  QToolButton* FButton = nullptr;  // in the window's toolbar
};

// The camera pictures of the capture button: 0 plain, 1 red; 64 pixels square.
QPixmap CaptureButtonPicture(int Index);
