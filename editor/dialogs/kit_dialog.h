#pragma once

// The base of the editor's modal dialogs: a single fixed border with the system menu only, centred on
// its parent's window (else the main window), a body for the dialog's controls and a row of result
// buttons (OK is the default and gives 1, Cancel 2; the others give the results the dialogs name, such as Yes 6, No 7 and 12). "?" and
// F1 show the help of the dialog's context, or of the active tab's when its page has one, and then make
// the dialog active again. The client size a dialog asks for is a minimum: the layout grows so that no
// text is clipped with the fonts in use, but never beyond the screen the dialog opens on: there the body
// scrolls and the dialog can be resized.

#include <QDialog>
#include <QPointer>
#include <QRect>
#include <QTabWidget>

class QHBoxLayout;
class QPushButton;

class QToolButton;
class QVBoxLayout;

class TKitDialog : public QDialog {
 public:
  explicit TKitDialog(QWidget* parent = nullptr, int helpContext = 0);

  // Where the dialog's own controls go.
  QWidget* Body() const { return FBody; }
  // A result button at the right of the button row; the first default one answers Enter.
  QPushButton* AddButton(const QString& caption, int modalResult, const QString& objectName, bool isDefault = false);
  // "OK" (btnOK, default, 1) and "Cancel" (btnCancel, 2).
  void AddOkCancel();
  QPushButton* OkButton() const { return FOk; }
  QPushButton* CancelButton() const { return FCancel; }
  QToolButton* HelpButton() const { return FHelp; }

  void SetHelpTabs(QTabWidget* tabs) { FHelpTabs = tabs; }
  // The context "?" and F1 show: the active tab page's when it has one, else the dialog's.
  int CurrentHelpContext() const;
  void ShowHelp();

  // The client size the dialog asks for; the layout may make it larger.
  void SetMinimumClientSize(int width, int height);
  // Fixes the size: the larger of the asked size and what the layout needs.
  void FitLayout();

  // Runs the dialog modally through the shell's one routine (scripted in tests).
  int Run();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  QWidget* FBody;
  QHBoxLayout* FButtons;
  QToolButton* FHelp;
  QPushButton* FOk = nullptr;
  QPushButton* FCancel = nullptr;
  QPointer<QTabWidget> FHelpTabs;
  class QScrollArea* FScroll = nullptr;
  QSize FMinimumClient;
};

// The main window the dialogs centre on (nullptr: the screen's centre).
void SetDialogMainWindow(QWidget* window);
QWidget* DialogMainWindow();
// The top-left point that centres a window of that size on the main window.
QPoint CenteredOnMainWindow(const QSize& size);
// The available area of the screen the window over (else the main window) is on.
QRect AvailableScreenArea(const QWidget* over);
// What the window manager adds around a client area, as the reference window shows it (a guess while
// the reference is not on the screen).
QSize WindowDecoration(const QWidget* reference);
// The same for a dialog over that window (else the main window).
QSize DialogDecoration(const QWidget* over);
// Where a window with that frame size goes: centred on over's window (else the main window, else the
// active one, else the screen), no larger than the available area of that screen and wholly on it.
QRect PlaceOnScreen(const QSize& frameSize, const QWidget* over);
