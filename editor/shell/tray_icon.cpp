/*
 * Keeps the tray icon's state in TFMXTrayIcon and passes it to a back end that talks to the
 * desktop. The setters for hint, icon and menu always store their value but reach the back end
 * only while the icon shows; RecreateIcon hands over menu, icon and tip together. Events return
 * through OnActivated as a click, double click or context request and end in the program's
 * handlers, which run guarded. On a right click OnPopup comes first, then a host that shows the
 * menu itself, then a menu opened at the pointer.
 */
#include "editor/shell/tray_icon.h"

#include "platform/guarded.h"
#include "platform/resource_stream.h"

#include <QCursor>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QMenu>
#include <QPixmap>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QWidget>

namespace {

int GNextID = 0;

std::function<std::unique_ptr<ITrayBackend>()>& Factory() {
  static std::function<std::unique_ptr<ITrayBackend>()> factory;
  return factory;
}

// The tip and balloon fields keep the lengths the notification areas were made for.
constexpr int MaxTip = 127;
constexpr int MaxBalloonTitle = 63;
constexpr int MaxBalloonText = 255;

class TSystemTrayBackend : public ITrayBackend {
 public:
  TSystemTrayBackend() {
    ConnectGuarded(&FIcon, &QSystemTrayIcon::activated, &FIcon, [this](QSystemTrayIcon::ActivationReason r) {
      // The handler is empty until a tray icon installs itself and again after that icon is
      // destroyed.
      if (!OnActivated) return;
      switch (r) {
        case QSystemTrayIcon::Trigger: OnActivated(TActivation::Click); break;
        case QSystemTrayIcon::DoubleClick: OnActivated(TActivation::DoubleClick); break;
        case QSystemTrayIcon::Context: OnActivated(TActivation::Context); break;
        // Other reasons, such as a middle click, are ignored.
        default: break;
      }
    });
  }

  bool IsAvailable() const override { return QSystemTrayIcon::isSystemTrayAvailable(); }
  void Show(const QIcon& icon, const QString& tip) override {
    FIcon.setIcon(icon);
    FIcon.setToolTip(tip);
    FIcon.show();
  }
  void Hide() override { FIcon.hide(); }
  void SetTip(const QString& tip) override { FIcon.setToolTip(tip); }
  void SetIcon(const QIcon& icon) override { FIcon.setIcon(icon); }
  void ShowMessage(const QString& title, const QString& text, TBalloonIconType icon) override {
    FIcon.showMessage(title, text, QSystemTrayIcon::MessageIcon(BalloonIconToQt(icon)));
  }
  bool SetHostMenu(QMenu* menu) override {
    // Qt talks StatusNotifierItem to such a host, which shows the menu itself; the XEmbed area only
    // reports the click.
    if (!HostShowsMenus()) return false;
    // Passing null takes an earlier menu away from the host. QSystemTrayIcon does not take
    // ownership of the menu.
    FIcon.setContextMenu(menu);
    return menu != nullptr;
  }
  void Popup(QMenu* menu, QPoint at) override { menu->popup(at); }
  QPoint CursorPos() const override { return QCursor::pos(); }
  QRect Geometry() const override { return FIcon.geometry(); }

 private:
  // Asked anew on each call, so a watcher that appears or leaves while the program runs is
  // noticed. Without a session bus the interface is null and the answer is false.
  static bool HostShowsMenus() {
    QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
    return bus && bus->isServiceRegistered(QStringLiteral("org.kde.StatusNotifierWatcher"));
  }
  QSystemTrayIcon FIcon;
};

// A click handler must not take the notification area down with it.
void Guarded(const std::function<void()>& handler) {
  if (handler) RunGuarded(handler);
}

}  // namespace

int BalloonIconToQt(TBalloonIconType type) {
  switch (type) {
    case TBalloonIconType::None: return QSystemTrayIcon::NoIcon;
    case TBalloonIconType::Info:
    case TBalloonIconType::User: return QSystemTrayIcon::Information;
    case TBalloonIconType::Warning:
    case TBalloonIconType::BigWarning: return QSystemTrayIcon::Warning;
    case TBalloonIconType::Error:
    case TBalloonIconType::BigError: return QSystemTrayIcon::Critical;
  }
  // Reached only by a value outside the enumeration; having no default case lets the compiler warn
  // when a new kind is not handled.
  return QSystemTrayIcon::NoIcon;
}

std::unique_ptr<ITrayBackend> CreateSystemTrayBackend() { return std::make_unique<TSystemTrayBackend>(); }

void TFMXTrayIcon::SetBackendFactory(std::function<std::unique_ptr<ITrayBackend>()> factory) {
  Factory() = std::move(factory);
}

TFMXTrayIcon::TFMXTrayIcon(QWidget* owner, std::unique_ptr<ITrayBackend> backend)
    : QObject(owner), FOwner(owner), FBackend(std::move(backend)), FID(++GNextID) {
  // A back end passed in wins over the factory, and the factory over the desktop's. A factory must
  // not return null, because the next line uses the result at once.
  if (!FBackend) FBackend = Factory() ? Factory()() : CreateSystemTrayBackend();
  FBackend->OnActivated = [this](ITrayBackend::TActivation a) { Activated(a); };
}

TFMXTrayIcon::~TFMXTrayIcon() {
  if (FShowing) Hide();
  // The handler captures this, so it is cleared before the members go.
  FBackend->OnActivated = nullptr;
}

bool TFMXTrayIcon::IsAvailable() const { return FBackend->IsAvailable(); }

QIcon TFMXTrayIcon::ShownIcon() const {
  if (!FIcon.isNull()) return FIcon;
  return FOwner ? FOwner->windowIcon() : QIcon();
}

// Only the shown text is cut: a hint of 200 characters is returned whole by Hint() but appears
// with its first 127.
QString TFMXTrayIcon::ShownTip() const { return FHint.left(MaxTip); }

void TFMXTrayIcon::Show() {
  if (!FShowing) RecreateIcon(false);
}

void TFMXTrayIcon::Hide() {
  FShowing = false;
  FBackend->Hide();
}

void TFMXTrayIcon::RecreateIcon(bool) {
  FShowing = true;
  // The menu goes over before the icon appears. With OnPopup set the host gets none, so that the
  // right click is reported here. OnPopup is a plain field, so changing it while the icon shows
  // reaches the host only at the next RecreateIcon or SetPopupMenu.
  FBackend->SetHostMenu(OnPopup ? nullptr : FPopupMenu);
  FBackend->Show(ShownIcon(), ShownTip());
}

void TFMXTrayIcon::ShowBalloonHint() {
  if (!FShowing) return;
  FBackend->ShowMessage(FBalloonTitle.left(MaxBalloonTitle), FBalloonText.left(MaxBalloonText), FBalloonIconType);
}

void TFMXTrayIcon::ShowBalloonHint(const QString& title, const QString& text, TBalloonIconType icon) {
  FBalloonTitle = title;
  FBalloonText = text;
  FBalloonIconType = icon;
  ShowBalloonHint();
}

void TFMXTrayIcon::LoadIconFromResources(const QString& resourceName) {
  FIconResource = resourceName;
  QIcon icon;
  if (TResourceStream::Exists(resourceName)) {
    TResourceStream stream(resourceName);
    QByteArray bytes(int(stream.Size()), Qt::Uninitialized);
    stream.Read(bytes.data(), stream.Size());
    QPixmap pixmap;
    // Bytes that do not decode as an image leave the icon null, just like a missing resource.
    if (pixmap.loadFromData(bytes)) icon = QIcon(pixmap);
  }
  SetIcon(icon);  // a missing resource shows the window's icon
}

void TFMXTrayIcon::SetHint(const QString& hint) {
  FHint = hint;
  if (FShowing) FBackend->SetTip(ShownTip());
}

void TFMXTrayIcon::SetIcon(const QIcon& icon) {
  FIcon = icon;
  // Passes ShownIcon() instead of the argument, so clearing the icon brings the window's icon back
  // at once.
  if (FShowing) FBackend->SetIcon(ShownIcon());
}

void TFMXTrayIcon::SetPopupMenu(QMenu* menu) {
  // A plain pointer that is not owned here: reset it to null before deleting the menu.
  FPopupMenu = menu;
  if (FShowing) FBackend->SetHostMenu(OnPopup ? nullptr : FPopupMenu);
}

void TFMXTrayIcon::Activated(ITrayBackend::TActivation activation) {
  switch (activation) {
    case ITrayBackend::TActivation::Click: Guarded(OnClick); break;
    case ITrayBackend::TActivation::DoubleClick: Guarded(OnDblClick); break;
    case ITrayBackend::TActivation::Context:
      // The SetHostMenu call in the second branch both offers the menu again and tells whether the
      // host shows it; only on false is it opened here.
      if (OnPopup) {
        Guarded(OnPopup);
      } else if (FPopupMenu && !FBackend->SetHostMenu(FPopupMenu)) {
        // The menu opens PopupOffset pixels above the pointer.
        QPointer<QMenu> menu = FPopupMenu;
        // Screen y grows downwards, so with an offset of 20 and the pointer at (300, 900) the menu
        // is placed at (300, 880).
        Guarded([&] { FBackend->Popup(menu, FBackend->CursorPos() - QPoint(0, FPopupOffset)); });
      }
      break;
  }
}
