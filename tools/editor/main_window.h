#pragma once

// The editor's main window: toolbar, menus, document tabs, the tools panel with the format panels, the
// command table and the notification-area life. The favourites, the share command, the screen capture,
// the zoom, the clipboard commands, the looks and language and the animations are collaborators of their
// own (favorites.h, share.h, capture.h, zoom.h, clipboard.h, looks.h, animation_preview.h): each owns its
// state and adds its commands to the table, and the window wires them together with what each needs of it.
// The insertion (insert.h) is one too: new objects and pictures, the insert group, the format painter.
// So are the document tabs with their files (documents.h).
//
// The window is built in code; every control, menu item, popup, timer and action carries the object name
// the rest of the editor finds it by.

#include "editor/shell/tray_icon.h"
#include "platform/geometry.h"
#include "platform/guarded.h"
#include "platform/input.h"
#include "platform/os/one_instance.h"
#include "platform/types.h"

#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QPainter;
class QSplitter;
class QToolButton;
class TFMXColorSelection;
class TMainAnimation;
class TMainCapture;
class TMainClipboard;
class TMainDocuments;
class TMainFavorites;
class TMainInsert;
class TMainLooks;
class TMainShare;
class TMainZoom;
class TFMXTrayIcon;
class TFrmFormatImage;
class TFrmPopup;
class TTimer;
class TfrmFormatAni;
class TfrmFormatFrame;
class TfrmFormatObject;
class TfrmVIEW;
class TVEKImage;
class TVEKObject;

// What the program block hands the window; tests set their own.
struct TMainWindowOptions {
  // The command-line parameters, without the program itself.
  QStringList Params;
  // The program's full path: its language files lie beside it and the settings are found from it. Empty
  // takes the running program's.
  QString AppExeName;
  int InstanceTimeoutMs = TOneInstance::DefaultTimeoutMs;
  // Grabs the system-wide capture shortcut (0 releases); empty uses the X11 grab.
  std::function<bool(uint16_t shortcut)> RegisterHotkey;

  // The seams tests reach the window through; each may also be set on a running window (Options()).
  // Called when a close ends the program; empty quits the application.
  std::function<void()> OnProgramEnd;
  // Runs instead of popping a menu up (menus block the offscreen platform).
  std::function<void(QMenu* Menu, const QPoint& At)> OnPopupMenu;
  // Whether a file may be opened for writing; empty asks the file system (tests run with every right).
  std::function<bool(const QString& fileName)> CanWriteFile;
  // Runs on the written copy of the objects before the favourites read it (tests damage it there).
  std::function<void(class TMemoryStream& Copy)> OnFavoritesCopy;
  // Told each time the find window is asked to follow (commands that change names or the object tree ask).
  std::function<void()> OnFindWindowUpdate;
  // The converter program and the capture tool; empty takes the ones beside the editor.
  QString ConverterPath;
  QString CaptureToolPath;
};

// What a close does with the window.
enum class TCloseAction : uint8_t { None, Hide, Free };

// The selection-changed scope the command states are computed for.
enum class TCommandScope : uint8_t { Moved, Changed, TextChanged };

class TfrmMAIN : public QMainWindow {
 public:
  // Runs the start-up steps; a second start hands its parameters to the running editor and the window
  // is then Terminating (never shown, nothing read or written).
  explicit TfrmMAIN(TMainWindowOptions options = {});
  ~TfrmMAIN() override;

  // --- Properties -------------------------------------------------------------------------------------
  TfrmVIEW* CurrentView() const;
  // True while the counter is above 0; setting true raises it, false lowers it (never below 0).
  bool IsUpdatingControls() const { return FUpdatingControlsCounter > 0; }
  void SetIsUpdatingControls(bool value);
  int UpdatingControlsCounter() const { return FUpdatingControlsCounter; }
  bool Terminating() const { return FTerminating; }
  bool FirstShowing() const { return FFirstShowing; }
  // Started with "/minimized": the program block does not show the window.
  bool StartedMinimized() const { return FStartedMinimized; }
  bool ForceExit() const { return FForceExit; }
  bool InTray() const { return FLastWindowState == Qt::WindowMinimized && FTrayHidden; }
  Qt::WindowState LastWindowState() const { return FLastWindowState; }
  TFMXTrayIcon* TrayIcon() const { return FTrayIcon; }
  TFMXColorSelection* ColorSelection() const { return FColorSelection; }
  TFrmPopup* FrmPopup() const { return FFrmPopup; }
  TOneInstance* OneInstance() const { return FOneInstance.get(); }

  // The action of the command table with that object name; nullptr when none.
  QAction* Action(const QString& name) const;
  // The collaborators the window wires together.
  TMainFavorites& Favorites() const { return *FFavorites; }
  TMainShare& Share() const { return *FShare; }
  TMainCapture& CaptureTool() const { return *FCaptureTool; }
  TMainClipboard& Clipboard() const { return *FClipboard; }
  TMainZoom& ZoomControl() const { return *FZoom; }
  TMainInsert& Insertion() const { return *FInsertion; }
  TMainLooks& Looks() const { return *FLooks; }
  TMainAnimation& Animation() const { return *FAnimation; }
  TMainDocuments& Documents() const { return *FDocuments; }
  // The start-up options and the seams, changeable while the window runs.
  TMainWindowOptions& Options() { return FOptions; }

  // --- Life ---------------------------------------------------------------------------------------------
  void FormShow();
  bool CloseQuery();
  void FormClose(TCloseAction& action);
  void InstanceStarted(TOneInstance* sender, const QStringList& params);
  // The files of the command line (the program's own or one handed over) open in tabs; the switch
  // CaptureSwitch() starts a capture.
  void OpenParams(const QStringList& params);
  void MinimizeToTray();
  void RestoreFromTray();
  void popTrayShowClick();
  void startMinimizedTimerTimer();
  void actFileExitExecute();
  void SetParentWindow(WId handle) { FParentWindow = handle; }
  WId ParentWindow() const { return FParentWindow; }
  WId GetHandle() const { return winId(); }

  // --- Filled by the command states, menus and format parts ------------------------------------------
  void CreateFormatPanels();
  void UpdateCommandStates(TfrmVIEW* view, TCommandScope scope);
  void CloseFind();
  // Runs the event loop until the window is off the screen (at most a second) and a fade-out more.
  void WaitUntilOffScreen();
  // Before a capture: the window state to come back to is kept, then the window goes to the notification
  // area and, when it was on the screen, waits until it is off it.
  void LeaveScreenForCapture();
  // A sideways wheel turn (negated delta with the Shift state) for the current view; true when it took it.
  bool HorizontalWheel(int delta, Qt::KeyboardModifiers modifiers);

  // The command table's handlers.
  void actUndoRedoExecute(QObject* sender);
  void actSelectDeleteExecute();
  void actSelectAllExecute();
  void actFindExecute();
  void actGroupObjectsExecute();
  void actUngroupObjectsExecute();
  void actFlipHorzExecute(QObject* sender);
  void actMoveObjectFrontExecute(QObject* sender);
  void actCenterObjectsExecute();
  void actAlignClick(QObject* sender);
  void actPositionSizeExecute();
  void actShapesCombineExecute();
  void mnuEditCombineClick(QObject* sender);
  void actAutosizeExecute();
  void actFormatTextExecute(QObject* sender);
  void actHelpExecute(QObject* sender);
  // Menu items of the application menus.
  void mnuEditArrangeClick(QObject* sender);
  void mnuFilePreferencesClick();
  void mnuHelpZorbixWebClick();
  void mnuHelpAboutClick(QObject* sender);
  void mnuFileClick();
  void mnuViewClick();
  void mnuHelpClick();

  // --- tabs ---
  // The document tabs are Documents(); these forward to it for their many callers.
  TfrmVIEW* ViewAt(int index) const;
  int ViewCount() const;
  // The status line takes its place over the work area's lower edge again.
  void tabWorkareaResized();

 private:
  // The window's side of a new view's events: selection, keys, drawing, zoom, undo and object drops.
  void ConnectViewEvents(TfrmVIEW* view);

 public:
  // --- states ---
  // The view's drawing changed: the command states follow (objects moved).
  void ViewDrawingChanged(TComponent* Sender);
  // The numbered actions the views send for themselves and their selections.
  void DoViewAction(TComponent* Sender, Word Action, const TPoint& Data);
  // Shows the one format panel that fits the current view's selection.
  void ShowFormatPanel();
  // The object panel's text format and the image panel's page follow Sender, when it is a selection.
  void RefreshTextFormat(TComponent* Sender);
  void RefreshImagePanel(TComponent* Sender);
  // The keys no view, editor or control took; a handled key comes back as 0.
  void ProcessGlobalKey(TComponent* Sender, Word& Key, QChar& KeyChar, TShiftState Shift);
  void FormKeyDown(Word& Key, QChar& KeyChar, TShiftState Shift);
  void FormKeyUp(Word& Key, QChar& KeyChar, TShiftState Shift);
  void popViewImagePopup();
  void popViewTextPopup();
  QString StatusText() const;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  // The image and text editors' context menus.
  void BuildViewPopups();
  void UpdateStatusLine(TfrmVIEW* view);
  // Undo and Redo, the commands and their buttons, as the current view's undo stack stands.
  void UpdateUndoStates();
  void HighlightFormatPainterButton(bool value);
  TMainAnimation* FAnimation = nullptr;  // a child of the window
  // Set when a key reached ProcessGlobalKey: a key the view passed on is not handed to it again.
  bool FKeyReachedGlobal = false;

 public:
  // --- arrange ---
  // The canvas and its first frame take the painted extent of the frame's objects, which move with the
  // frame's origin, in one undo step.
  void AutosizeCanvas();
  // The first frame and the canvas take ARect's size (the frame's coordinates); the frame's objects move
  // by minus its top-left. Successive calls join one undo step.
  void ApplyCanvasSize(const TRectF& ARect);
  // What the object paints turned by AAngle, grown by what its animations scale and turn it to.
  TRectF GetObjectExtent(const TVEKObject* AObject, Single AAngle, bool IncludeEffects) const;
  // The orange glow of the toolbar's Format button.
  void HighlightFormatPainter(bool Value);
  // The status line's backdrop and text.
  void lbStatusPaint(QPainter& painter);
  // A colour picker's custom colours changed: the settings keep them, the main picker follows.
  void CustomColorsChanged(TFMXColorSelection* Sender);
  // The stacking items of the image editor's context menu.
  void popImageEditorMoveClick(QObject* sender);

 private:
  void BuildArrangeParts();

 public:
  // --- appearance and language ---
  // The find window follows the current view, or closes without one.
  void UpdateFindWindow();
  class TFrmFind* FindWindow() const;

 private:
  void WireAppearance();
  QPointer<class TFrmFind> FFrmFind;
  TMainLooks* FLooks = nullptr;  // a child of the window

 public:
  // --- position ---
  // The position dialog for the current view's selection, and what the user typed applied in one undo
  // step (a rename of a single object in one of its own). NameChangeOnly opens the dialog in its rename
  // mode: the animations panel's "Rename" selects the element alone, then calls this with true.
  void PositionSize(bool NameChangeOnly);

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildForm();
  // The collaborators, each with what it needs of the window; they register their own commands.
  void CreateParts();
  void BuildActions();
  void BuildMenus();
  void BuildToolbar();
  void BuildPopups();
  void BuildWorkArea();
  QAction* MenuItem(QMenu* menu, const QString& name, const QString& caption, intptr_t tag,
                    void (TfrmMAIN::*handler)(QObject*));
  void AssignShortcuts();

  TMainWindowOptions FOptions;
  std::unique_ptr<TOneInstance> FOneInstance;
  std::unique_ptr<TTimer> FStartMinimizedTimer;

  bool FTerminating = false;
  bool FFirstShowing = true;
  bool FRestoreMainWindow = false;
  bool FStartedMinimized = false;
  bool FForceExit = false;
  bool FShowMinimizedMessage = true;
  bool FTrayHidden = false;
  bool FRestoringFromTray = false;
  Qt::WindowState FLastWindowState = Qt::WindowNoState;
  int FUpdatingControlsCounter = 0;
  WId FParentWindow = 0;
  // A picture that filled the canvas while its edit is applied: a crop of it crops the canvas too, in the
  // same undo step.
  TGuardedPtr<TVEKImage> FCanvasPicture;
  // The undo bracket of that step is open (also when the picture went meanwhile).
  bool FCanvasPictureStep = false;

  TFMXTrayIcon* FTrayIcon = nullptr;  // owned by the window
  TFMXColorSelection* FColorSelection = nullptr;
  TFrmPopup* FFrmPopup = nullptr;  // the insert gallery, owned by the window
  TMainFavorites* FFavorites = nullptr;  // a child of the window
  TMainShare* FShare = nullptr;  // a child of the window
  TMainCapture* FCaptureTool = nullptr;  // a child of the window
  TMainClipboard* FClipboard = nullptr;  // a child of the window
  TMainZoom* FZoom = nullptr;  // a child of the window
  TMainInsert* FInsertion = nullptr;  // a child of the window
  TMainDocuments* FDocuments = nullptr;  // a child of the window
  TfrmFormatFrame* FFormatFrame = nullptr;
  TfrmFormatObject* FFormatObjectFrame = nullptr;
  TFrmFormatImage* FFormatImageFrame = nullptr;
  TfrmFormatAni* FFormatAniFrame = nullptr;

  // Controls (owned by the window's widget tree).
  QWidget* pnlToolbar = nullptr;
  QWidget* tbFile = nullptr;
  QWidget* tbInsert = nullptr;
  QWidget* pnlTools = nullptr;
  QSplitter* splitTools = nullptr;
  QLabel* lbStatus = nullptr;
  QMenu* mnuFile = nullptr;
  QMenu* mnuEdit = nullptr;
  QMenu* mnuView = nullptr;
  QMenu* mnuHelp = nullptr;
  QMenu* popView = nullptr;
  QMenu* popViewImage = nullptr;
  QMenu* popViewText = nullptr;
  QMenu* popTray = nullptr;
};
