// The main window's start-up, showing, closing, notification-area life and capture hotkey.

#include "tools/editor/main_window.h"

#include "platform/os/desktop_session.h"

#include "editor/dialogs/color_selection.h"
#include "editor/dialogs/format_image.h"
#include "editor/dialogs/format_object.h"
#include "editor/dialogs/insert_gallery.h"
#include "editor/dialogs/kit_dialog.h"
#include "editor/dialogs/format_ani.h"
#include "editor/dialogs/format_frame.h"
#include "editor/editing/document_view.h"
#include "editor/shell/capture_bridge.h"
#include "editor/shell/dialog_seams.h"
#include "editor/shell/shell_routines.h"
#include "editor/shell/userdata.h"
#include "engine/model/canvas.h"
#include "engine/model/text_shape.h"
#include "platform/error_sink.h"
#include "platform/exception.h"
#include "platform/finally.h"
#include "platform/guarded.h"
#include "platform/timer.h"
#include "tools/editor/animation_preview.h"
#include "tools/editor/capture.h"
#include "tools/editor/clipboard.h"
#include "tools/editor/documents.h"
#include "tools/editor/editor_messages.h"
#include "tools/editor/menu_copy.h"
#include "tools/editor/looks.h"
#include "tools/editor/new_document.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QTimer>
#include <QKeyEvent>
#include <QMenu>
#include <QSplitter>
#include <QTabWidget>
#include <QThread>
#include <QToolButton>
#include <QWheelEvent>
#include <QWindow>

#include <cmath>
#include <utility>

TfrmMAIN::TfrmMAIN(TMainWindowOptions options) : QMainWindow(nullptr), FOptions(std::move(options)) {
  if (FOptions.AppExeName.isEmpty()) FOptions.AppExeName = QCoreApplication::applicationFilePath();
  // A name from the command line belongs to the folder the editor was started in: a save beside the file
  // must not depend on a later change of the working folder, and the tab shows where the file is.
  FOptions.Params = TOneInstance::AbsoluteParameters(FOptions.Params);
  // The single-instance check comes before the form: a later start only hands its parameters over, and
  // must end at once. The hand-over reaches the running editor's loop, never this constructor, so its form
  // is not needed yet.
  FOneInstance = std::make_unique<TOneInstance>(nullptr, FOptions.InstanceTimeoutMs);
  FOneInstance->SetUseHaltToExit(false);
  FOneInstance->OnInstanceStarted = [this](TOneInstance* sender, const QStringList& params) {
    RunGuarded([&] { InstanceStarted(sender, params); });
  };
  if (!FOneInstance->Init()) {
    FTerminating = true;
    return;
  }
  // The form.
  BuildForm();
  WireAppearance();
  FTerminating = false;
  FFirstShowing = true;
  FRestoreMainWindow = false;
  FStartMinimizedTimer = std::make_unique<TTimer>();
  FStartMinimizedTimer->SetEnabled(false);
  FStartMinimizedTimer->SetInterval(50);
  FStartMinimizedTimer->OnTimer = [this](TTimer*) { RunGuarded([&] { startMinimizedTimerTimer(); }); };
  FStartMinimizedTimer->SetName(QStringLiteral("startMinimizedTimer"));

  // The first placement, before the stored one is read.
  move(50, 50);
  SetDialogMainWindow(this);
  // On a small screen the first placement is shrunk and moved, so that no edge of the window is lost.
  {
    const QSize decoration = WindowDecoration(this);
    const QRect frame(QPoint(50, 50), size() + decoration);
    const QRect area = AvailableScreenArea(this);
    if (!area.isEmpty() && !area.contains(frame)) {
      const QRect placed = PlaceOnScreen(frame.size(), this);
      resize(placed.size() - decoration);
      move(placed.topLeft());
    }
  }
  FUpdatingControlsCounter = 0;
  Userdata = std::make_unique<TUserdata>(FOptions.AppExeName);
  SetDefaultDocumentCSS(EditorDocumentCSS());
  SetTextBaseCSS(QString());

  // Tray icon, stored settings, theme, recent files, colours and shortcuts; the controls' changes made here
  // are not the user's.
  SetIsUpdatingControls(true);
  {
    // Set-up is over at the end of this block: control changes count as the user's again.
    TFinally setUp([this] { SetIsUpdatingControls(false); });
    CloneMenuInto(mnuEdit, popView);
    BuildViewPopups();
    FShowMinimizedMessage = true;
    FForceExit = false;

    FTrayIcon = new TFMXTrayIcon(this);
    FTrayIcon->LoadIconFromResources(QStringLiteral("APPICON"));
    setWindowIcon(FTrayIcon->Icon());
    FTrayIcon->SetPopupMenu(popTray);
    FTrayIcon->SetHint(SAppTitle());
    FTrayIcon->OnClick = [this] { RunGuarded([&] { RestoreFromTray(); }); };

    Userdata->Load();

    FLooks->ShowStoredLooks();
    // The File menu's caption tells which language file was loaded.
    FLooks->MarkLanguage(mnuFile->title());

    Userdata->RestoreWindow(this);
    if (Userdata->ToolsPanelWidth > 0) pnlTools->setFixedWidth(Userdata->ToolsPanelWidth);

    FDocuments->LoadRecentFiles();

    FColorSelection = new TFMXColorSelection(this);
    LoadCustomColors(*FColorSelection, *Userdata);
    FColorSelection->OnCustomColorsChanged = [this](TFMXColorSelection* sender) { RunGuarded([&] { CustomColorsChanged(sender); }); };
    FFrmPopup = new TFrmPopup(this);

    AssignShortcuts();
    FClipboard->RegisterFormats();
  }

  if (!FOptions.Params.isEmpty() && FOptions.Params.first().compare(QStringLiteral("/minimized"), Qt::CaseInsensitive) == 0) {
    // The window is never shown; the notification area takes it after the first tick.
    FStartedMinimized = true;
    QCoreApplication::processEvents();
    FFirstShowing = false;
    FRestoreMainWindow = true;
    CreateFormatPanels();
    UpdateCommandStates(nullptr, TCommandScope::Changed);
    QCoreApplication::processEvents();
    FLastWindowState = Qt::WindowMinimized;
    Userdata->CloseMinimizeTray = true;
    FStartMinimizedTimer->SetEnabled(true);
  }
  // The numeric pad's plus and minus must not zoom: Qt would match them to the main keyboard's shortcuts.
  qApp->installEventFilter(this);
}

TfrmMAIN::~TfrmMAIN() {
  if (FTerminating) return;
  FClipboard->UnregisterFormats();
  if (FCaptureTool->CurrentHotkey() != 0) FCaptureTool->RegisterHotkey(0);
  // A running capture is dropped (without waiting), then the views go.
  FCaptureTool->Discard();
  FDocuments->FreeViews();
}

void TfrmMAIN::SetIsUpdatingControls(bool value) {
  if (value) ++FUpdatingControlsCounter;
  else if (FUpdatingControlsCounter > 0) --FUpdatingControlsCounter;
}

TfrmVIEW* TfrmMAIN::CurrentView() const { return FDocuments ? FDocuments->CurrentView() : nullptr; }
TfrmVIEW* TfrmMAIN::ViewAt(int index) const { return FDocuments ? FDocuments->ViewAt(index) : nullptr; }
int TfrmMAIN::ViewCount() const { return FDocuments ? FDocuments->ViewCount() : 0; }

// --- Showing and closing ---------------------------------------------------------------------------------

void TfrmMAIN::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  RunGuarded([&] { FormShow(); });
}

void TfrmMAIN::FormShow() {
  if (FTerminating || !FFirstShowing) return;
  FFirstShowing = false;
  CreateFormatPanels();
  UpdateCommandStates(nullptr, TCommandScope::Changed);
  QAction* help = Action(QStringLiteral("actHelp"));
  help->setVisible(false);
  QCoreApplication::processEvents();
  help->setVisible(true);
  QCoreApplication::processEvents();
  OpenParams(FOptions.Params);
}

bool TfrmMAIN::CloseQuery() {
  FCaptureTool->Stop();
  Userdata->StoreWindow(this);
  if (FFormatObjectFrame) {
    Userdata->QuickFormatHeight = Integer(std::lround(FFormatObjectFrame->QuickFormatHeight()));
    Userdata->ColorTheme = FFormatObjectFrame->PaletteText();
  }
  if (FFormatAniFrame) Userdata->AniDetailsHeight = Integer(std::lround(FFormatAniFrame->DetailsHeight()));
  Userdata->ToolsPanelWidth = pnlTools->width();
  if (FColorSelection) Userdata->CustomColors = FColorSelection->GetCustomColors();
  try {
    Userdata->Save();
  } catch (const Exception& e) {
    // A settings file that cannot be written must not keep the user from closing.
    MessageDlg(SSettingsNotSaved(Userdata->GetConfigFile(), e.Message()), TMsgDlgType::Error, mb::OK);
  }
  return true;
}

void TfrmMAIN::closeEvent(QCloseEvent* event) {
  if (FTerminating) {
    event->accept();
    return;
  }
  bool allowed = true;
  TCloseAction action = TCloseAction::Hide;
  try {
    allowed = CloseQuery();
    if (allowed) FormClose(action);
  } catch (...) {
    ReportCurrentException();
    action = TCloseAction::None;
  }
  if (!allowed || action == TCloseAction::None) {
    event->ignore();
    return;
  }
  event->accept();
  if (action == TCloseAction::Free) {
    if (FOptions.OnProgramEnd) FOptions.OnProgramEnd();
    else QCoreApplication::quit();
  }
}

void TfrmMAIN::FormClose(TCloseAction& action) {
  FAnimation->StopAnimating();
  CloseFind();
  action = TCloseAction::Free;
  if (Userdata->CloseMinimizeTray && !FForceExit) {
    action = TCloseAction::None;
    if (Userdata->MinimizeAskSave && !FDocuments->CloseAll()) return;
    MinimizeToTray();
    return;
  }
  if (!FDocuments->CloseAll()) action = TCloseAction::None;
  if (action == TCloseAction::Free) HelpCommand(QStringLiteral("CLOSE"));
}

void TfrmMAIN::actFileExitExecute() {
  FForceExit = true;
  close();
}

// --- The notification area -----------------------------------------------------------------------------

void TfrmMAIN::MinimizeToTray() {
  HelpCommand(QStringLiteral("CLOSE"));
  if (!FTrayIcon->IsAvailable()) {
    // Hiding without a notification area would leave an editor that nothing can bring back.
    showMinimized();
    return;
  }
  hide();
  FTrayHidden = true;
  FLastWindowState = Qt::WindowMinimized;
  FForceExit = true;
  FTrayIcon->Show();
  if (FShowMinimizedMessage && Userdata->MinimizeWarningCount < 3) {
    ++Userdata->MinimizeWarningCount;
    FTrayIcon->ShowBalloonHint(SMinimizedTitle(), SMinimizedText(), TBalloonIconType::Info);
  }
  FShowMinimizedMessage = false;
}

void TfrmMAIN::RestoreFromTray() {
  FRestoringFromTray = true;
  // Without a notification area the window was minimised instead: show() alone would leave it so. A
  // maximised window stays maximised.
  setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
  show();
  FRestoringFromTray = false;
  FLastWindowState = (windowState() & Qt::WindowMaximized) ? Qt::WindowMaximized : Qt::WindowNoState;
  FTrayHidden = false;
  FForceExit = false;
  FTrayIcon->Hide();
  if (FRestoreMainWindow) {
    FRestoreMainWindow = false;
    Userdata->RestoreWindow(this);
  }
  activateWindow();
  raise();
}

void TfrmMAIN::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // The activation of the hidden window brings it back, as a click on the icon does.
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && FTrayHidden && !FRestoringFromTray)
    RunGuarded([&] { RestoreFromTray(); });
}

void TfrmMAIN::popTrayShowClick() {
  FCaptureTool->Stop();
  RestoreFromTray();
}

void TfrmMAIN::startMinimizedTimerTimer() {
  FStartMinimizedTimer->SetEnabled(false);
  MinimizeToTray();
}

void TfrmMAIN::InstanceStarted(TOneInstance*, const QStringList& params) {
  if (FLastWindowState == Qt::WindowMinimized && !params.contains(CaptureSwitch(), Qt::CaseInsensitive))
    RestoreFromTray();
  OpenParams(params);
}

void TfrmMAIN::OpenParams(const QStringList& params) {
  bool capture = false;
  for (const QString& param : params) {
    if (param.compare(CaptureSwitch(), Qt::CaseInsensitive) == 0) capture = true;
    else FDocuments->OpenParam(param);
  }
  // A capture asked for on the command line (a desktop shortcut starts one so where no program may grab a
  // key) starts once the hand-over is done.
  if (capture)
    QTimer::singleShot(0, this, [this] { RunGuarded([&] { FCaptureTool->Start(); }); });
}

void TfrmMAIN::LeaveScreenForCapture() {
  if (!InTray()) FLastWindowState = (windowState() & Qt::WindowMaximized) ? Qt::WindowMaximized : Qt::WindowNoState;
  const bool onScreen = isVisible() && !isMinimized();
  // The balloon would stand on the screen the tool grabs; it stays for the user's own minimise.
  const bool message = std::exchange(FShowMinimizedMessage, false);
  MinimizeToTray();
  FShowMinimizedMessage = message;
  if (onScreen) WaitUntilOffScreen();
}

// How long the window manager gets to take the window off the screen, and a compositing manager to fade it
// out.
constexpr qint64 kOffScreenTimeoutMs = 1000;
constexpr qint64 kCompositorFadeMs = 200;

void TfrmMAIN::WaitUntilOffScreen() {
  QElapsedTimer timer;
  timer.start();
  const auto gone = [this] { return !windowHandle() || !windowHandle()->isExposed(); };
  const auto waitUntilGone = [&](qint64 until) {
    while (!gone() && timer.elapsed() < until) {
      QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
      QThread::msleep(5);
    }
  };
  // A Wayland compositor never says whether it minimised a window (many ignore the request): the window
  // hides at once, which unmaps it, and the compositor draws the screen without it from its next frame on.
  if (IsWaylandDesktop()) {
    if (!gone()) hide();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return;
  }
  // Hiding and minimising are requests to the window manager: the window goes when it has unmapped it.
  waitUntilGone(kOffScreenTimeoutMs);
  // A desktop whose window manager does not minimise (or none at all) still must not see the editor in its
  // picture: the window hides until the capture brings it back.
  if (!gone()) {
    hide();
    waitUntilGone(timer.elapsed() + kOffScreenTimeoutMs);
  }
  // The windows it uncovered show what it covered until their programs repaint them (X keeps no copy of
  // them without a compositing manager, which may fade the window out instead): the screen settles first.
  const qint64 settled = timer.elapsed() + kCompositorFadeMs;
  while (timer.elapsed() < settled) {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
    QThread::msleep(5);
  }
}

// --- Events the window takes before its children ---------------------------------------------------------

bool TfrmMAIN::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride) {
    auto* key = static_cast<QKeyEvent*>(event);
    if ((key->modifiers() & Qt::KeypadModifier) && (key->modifiers() & Qt::ControlModifier) &&
        (key->key() == Qt::Key_Plus || key->key() == Qt::Key_Minus)) {
      // Taken as an ordinary key, so that no zoom shortcut fires.
      event->accept();
      return true;
    }
  } else if (event->type() == QEvent::Wheel) {
    auto* wheel = static_cast<QWheelEvent*>(event);
    auto* widget = qobject_cast<QWidget*>(watched);
    const QPoint delta = wheel->angleDelta();
    if (widget && widget->window() == this && delta.x() != 0 && delta.y() == 0 && wheel->buttons() == Qt::NoButton &&
        !(wheel->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
      bool handled = false;
      RunGuarded([&] { handled = HorizontalWheel(-delta.x(), wheel->modifiers()); });
      if (handled) return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

// A sideways wheel turn scrolls the current view as the wheel does with Shift. delta is positive for a tilt
// to the right, which shows more of the right; with Ctrl the turn is left to the control under the pointer.
bool TfrmMAIN::HorizontalWheel(int delta, Qt::KeyboardModifiers modifiers) {
  TfrmVIEW* view = CurrentView();
  if (!view || delta == 0 || (modifiers & Qt::ControlModifier)) return false;
  bool handled = false;
  view->CanvasMouseWheel(view->CNV, TShiftState(TShiftState::ssShift), -delta, handled);
  return handled;
}

// --- Members the tabs, command states, menus and capture parts fill ---------------------------------------

void TfrmMAIN::CreateFormatPanels() {
  if (FFormatFrame) return;
  FFormatFrame = new TfrmFormatFrame(splitTools);
  FFormatObjectFrame = new TfrmFormatObject(splitTools);
  // The gallery has no meta-object of its own: found by its type among the window's children.
  TFrmPopup* gallery = nullptr;
  for (QObject* child : children())
    if ((gallery = dynamic_cast<TFrmPopup*>(child))) break;
  FFormatImageFrame = new TFrmFormatImage(splitTools, gallery);
  FFormatAniFrame = new TfrmFormatAni(splitTools);
  for (QWidget* panel : {static_cast<QWidget*>(FFormatFrame), static_cast<QWidget*>(FFormatObjectFrame),
                         static_cast<QWidget*>(FFormatImageFrame), static_cast<QWidget*>(FFormatAniFrame)})
    splitTools->addWidget(panel);
  FFormatFrame->OnSizeChanged = [this](QObject*, TRectF& rect) { ApplyCanvasSize(rect); };
  FFormatFrame->btnAutosize->setDefaultAction(Action(QStringLiteral("actAutosize")));
  FFormatFrame->ColorSelection = FColorSelection;
  FFormatFrame->Init();
  // The object panel shares the picker and takes its quick-format height and palette from the settings.
  FFormatObjectFrame->FColorSelection = FColorSelection;
  FFormatObjectFrame->SetGallery(gallery);
  if (Userdata && Userdata->QuickFormatHeight > 0) FFormatObjectFrame->SetQuickFormatHeight(Userdata->QuickFormatHeight);
  if (Userdata && !Userdata->ColorTheme.isEmpty()) FFormatObjectFrame->RebuildQuickformat(Userdata->ColorTheme);
  FFormatObjectFrame->Init(nullptr);
  FFormatImageFrame->FColorSelection = FColorSelection;
  FFormatImageFrame->Init();
  FFormatAniFrame->Init();
  // --- animations panel: its close button, the shared picker and the stored details height ---
  ConnectGuarded(FFormatAniFrame->btnClose, &QToolButton::clicked, this, [this] { Action(QStringLiteral("actAnimate"))->trigger(); });
  FFormatAniFrame->FColorSelection = FColorSelection;
  if (Userdata && Userdata->AniDetailsHeight > 0) FFormatAniFrame->SetDetailsHeight(Userdata->AniDetailsHeight);
  // Its "Rename": the position command in its name-only mode, for the element the panel selected alone.
  FFormatAniFrame->OnPositionSize = [this](QObject*) { PositionSize(true); };
  if (pnlTools->minimumWidth() < FLooks->ToolsPanelMinWidth()) pnlTools->setFixedWidth(FLooks->ToolsPanelMinWidth());
}

void TfrmMAIN::actShapesCombineExecute() {}
