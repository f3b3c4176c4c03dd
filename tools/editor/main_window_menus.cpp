// The window's application-level items: the wiring of the looks and the pinch gesture, the find window's
// life, help, about, preferences and the menus' opening.

#include "tools/editor/main_window.h"

#include "editor/dialogs/find_window.h"
#include "editor/dialogs/about.h"
#include "editor/dialogs/preferences.h"
#include "editor/editing/document_view.h"
#include "editor/shell/dialog_seams.h"
#include "editor/shell/shell_routines.h"
#include "editor/shell/userdata.h"
#include "engine/model/canvas.h"
#include "tools/editor/animation_preview.h"
#include "tools/editor/documents.h"
#include "tools/editor/looks.h"
#include "tools/editor/zoom.h"

#include <QAction>
#include <QApplication>
#include <QGestureEvent>
#include <QNativeGestureEvent>
#include <QPinchGesture>
#include <QTabWidget>

namespace {

// Pinches anywhere on the window, before the widget under the fingers sees them.
class TGestureWatch : public QObject {
 public:
  TGestureWatch(TfrmMAIN* window) : QObject(window), FWindow(window) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::NativeGesture && event->type() != QEvent::Gesture) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != FWindow) return false;
    return FWindow->ZoomControl().Gesture(event);
  }

 private:
  TfrmMAIN* FWindow;
};

}  // namespace

void TfrmMAIN::WireAppearance() {
  FLooks->AttachToolbar(pnlToolbar, tbFile, tbInsert);
  qApp->installEventFilter(new TGestureWatch(this));
  grabGesture(Qt::PinchGesture);
  Documents().Tabs()->grabGesture(Qt::PinchGesture);
  FLooks->AttachToolsPanel(pnlTools, splitTools);
}

// --- Find window ------------------------------------------------------------------------------------------

TFrmFind* TfrmMAIN::FindWindow() const { return FFrmFind; }

void TfrmMAIN::actFindExecute() {
  if (!FFrmFind) {
    FFrmFind = new TFrmFind(this);
    FFrmFind->OnClosed = [this] { FFrmFind = nullptr; };
    FFrmFind->Init(CurrentView());
  }
  FFrmFind->show();
  // A tool window is not focused on its own under every window manager: the keys would stay with the
  // canvas, the arrows moving the selection and Esc doing nothing in the list.
  FFrmFind->raise();
  FFrmFind->activateWindow();
  FFrmFind->List()->setFocus(Qt::ActiveWindowFocusReason);
}

void TfrmMAIN::UpdateFindWindow() {
  if (FOptions.OnFindWindowUpdate) FOptions.OnFindWindowUpdate();
  if (!FFrmFind) return;
  if (TfrmVIEW* view = CurrentView()) FFrmFind->Init(view);
  else CloseFind();
}

void TfrmMAIN::CloseFind() {
  if (!FFrmFind) return;
  TFrmFind* find = FFrmFind;
  find->close();
  // A window that was never shown may not have taken the close: it goes now.
  if (FFrmFind == find) {
    FFrmFind = nullptr;
    delete find;
  }
}

// --- Help, about and preferences ----------------------------------------------------------------------------

void TfrmMAIN::actHelpExecute(QObject* sender) {
  const QWidget* control = nullptr;
  if (sender == Action(QStringLiteral("actHelp"))) control = QApplication::focusWidget();
  else control = qobject_cast<const QWidget*>(sender);
  int context = 0;
  for (const QWidget* w = control; w; w = w->parentWidget()) {
    if (HelpContext(w) > 0) {
      context = HelpContext(w);
      break;
    }
    if (w->isWindow()) break;
  }
  HelpCommand(QStringLiteral("SHOW"), context);
}

void TfrmMAIN::mnuHelpAboutClick(QObject* sender) {
  TFrmAbout about(nullptr);
  about.ShowTab(int(WidgetTag(sender)));
  ShowModal(&about);
}

void TfrmMAIN::mnuFilePreferencesClick() {
  TFrmPreferences preferences(nullptr);
  preferences.Init();
  if (ShowModal(&preferences) != mr::Ok) return;
  preferences.Save();
  // The status line's place depends on whether the canvas pans without scroll bars.
  tabWorkareaResized();
  for (TfrmVIEW* view : Documents().Views()) {
    view->SetSlippyCanvas(Userdata->SlippyCanvas());
    view->CNV->SetSnapOptions(Userdata->SnapOptions());
    view->CNV->SetSnapGridSize(Userdata->SnapGridSize());
  }
}

// --- Opening the menus ------------------------------------------------------------------------------------

void TfrmMAIN::mnuFileClick() { FAnimation->StopAnimating(); }

void TfrmMAIN::mnuViewClick() { FAnimation->StopAnimating(); }

void TfrmMAIN::mnuHelpClick() {
  FAnimation->StopAnimating();
  CloseFind();
}
