#pragma once

// The program's icon in the desktop's notification area, with its tip, balloon messages and clicks.
//
// The icon goes through a small back end: the desktop's (QSystemTrayIcon) in the program, a fake in
// tests. Where the notification area shows the icon's menu itself (StatusNotifierItem hosts), the menu is
// handed to it and PopupOffset does nothing; elsewhere the icon opens the menu at the pointer.

#include <QIcon>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class QMenu;
class QWidget;

enum class TBalloonIconType : uint8_t { None, Info, Warning, Error, User, BigWarning, BigError };

// Qt's message icon for a balloon icon: User as Info, the big ones as their small kind.
int BalloonIconToQt(TBalloonIconType type);  // a QSystemTrayIcon::MessageIcon

class ITrayBackend {
 public:
  enum class TActivation { Click, DoubleClick, Context };
  virtual ~ITrayBackend() = default;

  // Whether the desktop has a notification area now.
  virtual bool IsAvailable() const = 0;
  virtual void Show(const QIcon& icon, const QString& tip) = 0;
  virtual void Hide() = 0;
  virtual void SetTip(const QString& tip) = 0;
  virtual void SetIcon(const QIcon& icon) = 0;
  virtual void ShowMessage(const QString& title, const QString& text, TBalloonIconType icon) = 0;
  // Hands the menu to a notification area that shows it itself; false when there is none such (the
  // icon must open it on a right click).
  virtual bool SetHostMenu(QMenu* menu) = 0;
  virtual void Popup(QMenu* menu, QPoint at) = 0;
  virtual QPoint CursorPos() const = 0;
  // Where the icon is on screen; empty when unknown.
  virtual QRect Geometry() const = 0;

  std::function<void(TActivation)> OnActivated;
};

// The desktop's notification area.
std::unique_ptr<ITrayBackend> CreateSystemTrayBackend();

class TFMXTrayIcon : public QObject {
 public:
  // owner: the window whose icon shows while Icon is empty; it frees the tray icon. Without a back end
  // the one made by the installed factory (the desktop's by default).
  explicit TFMXTrayIcon(QWidget* owner, std::unique_ptr<ITrayBackend> backend = {});
  ~TFMXTrayIcon() override;

  void Show();
  void Hide();
  // Adds the icon anew. Rehook is kept for callers; Qt delivers the icon's events without a hook.
  void RecreateIcon(bool rehook = false);
  // Shows the last balloon again, or the given one; only while the icon shows.
  void ShowBalloonHint();
  void ShowBalloonHint(const QString& title, const QString& text, TBalloonIconType icon);
  void LoadIconFromResources(const QString& resourceName);

  // Qt's answer whether a notification area exists.
  bool IsAvailable() const;
  bool Showing() const { return FShowing; }

  QString Hint() const { return FHint; }
  void SetHint(const QString& hint);
  QString BalloonTitle() const { return FBalloonTitle; }
  void SetBalloonTitle(const QString& t) { FBalloonTitle = t; }
  QString BalloonText() const { return FBalloonText; }
  void SetBalloonText(const QString& t) { FBalloonText = t; }
  TBalloonIconType BalloonIconType() const { return FBalloonIconType; }
  void SetBalloonIconType(TBalloonIconType t) { FBalloonIconType = t; }
  int PopupOffset() const { return FPopupOffset; }
  void SetPopupOffset(int v) { FPopupOffset = v; }
  QMenu* PopupMenu() const { return FPopupMenu; }
  void SetPopupMenu(QMenu* menu);
  bool AutoShow() const { return FAutoShow; }
  void SetAutoShow(bool v) { FAutoShow = v; }
  int ID() const { return FID; }
  void SetID(int id) { FID = id; }
  QString IconResource() const { return FIconResource; }
  void SetIconResource(const QString& name) { LoadIconFromResources(name); }
  // The icon set by the program; empty shows the owner window's icon.
  QIcon Icon() const { return FIcon; }
  void SetIcon(const QIcon& icon);
  QWidget* Owner() const { return FOwner; }
  ITrayBackend* Backend() const { return FBackend.get(); }

  // Handlers; an exception from one is dropped. OnPopup takes the right click instead of the menu.
  std::function<void()> OnClick;
  std::function<void()> OnDblClick;
  std::function<void()> OnPopup;

  // Replaces the back end that tray icons made afterwards get (tests); an empty factory restores the
  // desktop's.
  static void SetBackendFactory(std::function<std::unique_ptr<ITrayBackend>()> factory);

 private:
  QIcon ShownIcon() const;
  QString ShownTip() const;
  void Activated(ITrayBackend::TActivation activation);

  QWidget* FOwner;
  std::unique_ptr<ITrayBackend> FBackend;
  QIcon FIcon;
  QString FHint;
  QString FBalloonTitle;
  QString FBalloonText;
  TBalloonIconType FBalloonIconType = TBalloonIconType::None;
  QMenu* FPopupMenu = nullptr;
  int FPopupOffset = 0;
  bool FShowing = false;
  bool FAutoShow = true;
  int FID = 0;
  QString FIconResource;
};
