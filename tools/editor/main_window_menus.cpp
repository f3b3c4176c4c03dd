// The window's application-level items: the user-interface language and its restart, the pinch gesture,
// the tools panel's splitter, the find window's life, help, about, preferences and the menus' opening.

#include "tools/editor/main_window.h"

#include "editor/dialogs/find_window.h"
#include "editor/dialogs/about.h"
#include "editor/dialogs/preferences.h"
#include "editor/editing/document_view.h"
#include "editor/shell/dialog_seams.h"
#include "editor/shell/launcher.h"
#include "editor/shell/shell_routines.h"
#include "editor/shell/userdata.h"
#include "engine/model/canvas.h"
#include "tools/editor/documents.h"
#include "tools/editor/view_messages.h"
#include "tools/editor/zoom.h"
#include "platform/guarded.h"

#include <QAction>
#include <QApplication>
#include <QGestureEvent>
#include <QLayout>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPinchGesture>
#include <QScrollArea>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>

#include <algorithm>

namespace {

constexpr int kToolsPanelWidth = 205;
// How far left of the splitter the pointer must go to bring the hidden panel back.
constexpr int kToolsPanelReturn = 50;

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

// The drag of the splitter between the work area and the tools panel.
class TSplitterWatch : public QObject {
 public:
  TSplitterWatch(QObject* parent, std::function<void(int)> pressed, std::function<void(int)> dragged)
      : QObject(parent), FPressed(std::move(pressed)), FDragged(std::move(dragged)) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonPress) {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() != Qt::LeftButton) return false;
      FPressed(int(mouse->position().x()));
      return true;
    }
    if (event->type() == QEvent::MouseMove) {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (!(mouse->buttons() & Qt::LeftButton)) return false;
      FDragged(int(mouse->position().x()));
      return true;
    }
    return false;
  }

 private:
  std::function<void(int)> FPressed;
  std::function<void(int)> FDragged;
};

}  // namespace

void TfrmMAIN::WireMenus() {
  qApp->installEventFilter(new TGestureWatch(this));
  grabGesture(Qt::PinchGesture);
  Documents().Tabs()->grabGesture(Qt::PinchGesture);
  // The splitter lies between the work area and the tools panel, in their row.
  QWidget* client = pnlTools->parentWidget();
  auto* row = qobject_cast<QBoxLayout*>(client->layout()->itemAt(1)->layout());
  splitToolsBar = new QWidget(client);
  splitToolsBar->setObjectName(QStringLiteral("splitToolsBar"));
  splitToolsBar->setFixedWidth(5);
  splitToolsBar->setCursor(Qt::SplitHCursor);
  splitToolsBar->installEventFilter(new TSplitterWatch(
      splitToolsBar, [this](int x) { FSplitPressX = x; },
      [this](int x) { RunGuarded([&] { splitToolsMouseMove(x - FSplitPressX); }); }));
  if (row) row->insertWidget(row->indexOf(pnlTools), splitToolsBar);
}

// --- Language ---------------------------------------------------------------------------------------------

void TfrmMAIN::mnuViewUILangClick(QObject* sender) {
  static const char* const kCodes[] = {"EN", "DE", "FR"};
  const QString previous = Userdata->UILanguage;
  Userdata->UILanguage = QString::fromLatin1(kCodes[qBound(0, int(WidgetTag(sender)), 2)]);
  if (IsUpdatingControls() || Userdata->UILanguage == previous) return;
  // Without the file the next start keeps the old language: asking to restart would mislead.
  try {
    if (!Userdata->SaveUILanguage()) {
      MessageDlg(SLanguageNotStored(), TMsgDlgType::Error, mb::OK);
      return;
    }
  } catch (const Exception& e) {
    MessageDlg(e.Message(), TMsgDlgType::Error, mb::OK);
    return;
  }
  if (MessageDlg(SRestartForLanguage(), TMsgDlgType::Confirmation, mb::Yes | mb::No) != mr::Yes) return;
  RestartForLanguage();
}

void TfrmMAIN::RestartForLanguage() {
  // The tabs close first, each with its question: a refusal leaves this editor as it was and starts
  // nothing, so that two editors never run side by side.
  StopAnimating();
  CloseFind();
  if (!Documents().CloseAll() || Documents().ViewCount() > 0) return;
  // The new editor must become the first instance.
  FOneInstance.reset();
  CloseQuery();
  Launcher().StartProgram(FOptions.AppExeName, {});
  actFileExitExecute();
}

// --- Tools panel splitter -----------------------------------------------------------------------------------

int TfrmMAIN::ToolsPanelMinWidth() const {
  // The panels stack their controls at the width they are given: the panel must be as wide as the widest
  // control wants (its texts in the fonts and language in use), with room for a vertical scroll bar.
  int need = kToolsPanelWidth;
  if (!splitTools) return need;
  const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  for (int i = 0; i < splitTools->count(); ++i) {
    QWidget* panel = splitTools->widget(i);
    if (!panel) continue;
    need = std::max(need, panel->minimumSizeHint().width());
    for (QScrollArea* area : panel->findChildren<QScrollArea*>()) {
      QWidget* content = area->widget();
      if (!content) continue;
      int inner = 0;
      for (QWidget* w : content->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        inner = std::max(inner, w->minimumSizeHint().width());
      if (inner <= 0) continue;
      // The stacks inset their controls by 14 on the left and 6 on the right.
      const int left = area->mapTo(panel, QPoint(0, 0)).x();
      need = std::max(need, inner + 20 + bar + 2 * area->frameWidth() + 2 * left);
    }
  }
  return need;
}

void TfrmMAIN::splitToolsMouseMove(int x) {
  if (pnlTools->isHidden()) {
    if (x < -kToolsPanelReturn) {
      pnlTools->setFixedWidth(ToolsPanelMinWidth());
      pnlTools->show();
    }
    return;
  }
  // Dragging left widens the panel, right narrows it; too narrow, it folds away.
  const int width = pnlTools->width() - x;
  if (width < ToolsPanelMinWidth()) {
    pnlTools->hide();
    return;
  }
  pnlTools->setFixedWidth(width);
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

void TfrmMAIN::mnuFileClick() { StopAnimating(); }

void TfrmMAIN::mnuViewClick() { StopAnimating(); }

void TfrmMAIN::mnuHelpClick() {
  StopAnimating();
  CloseFind();
}
