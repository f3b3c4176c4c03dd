#pragma once

// The small routines that the main window, the format panels and the dialogs share: installed font
// families, the busy cursor, section captions, colour-button hints, opening files and addresses, and the
// help viewer. Every start of an outside program goes through the launcher (launcher.h).

#include "platform/input.h"
#include "platform/types.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <initializer_list>

class QAbstractButton;
class TStringList;

// --- Widget tags and help contexts --------------------------------------------------------------------
// Qt widgets have neither; they travel as dynamic properties, so any widget can carry them.
intptr_t WidgetTag(const QObject* object);
void SetWidgetTag(QObject* object, intptr_t tag);
int HelpContext(const QWidget* widget);
void SetHelpContext(QWidget* widget, int context);

// --- Fonts and cursors --------------------------------------------------------------------------------
// Appends the installed font families, in the system's order.
void GetFontFamilies(TStringList& list);
// The rule behind it: each reported name is appended unless the list's last entry is the same name
// without regard to case (a family the system reports for several scripts).
void AppendFontFamilies(TStringList& list, const QStringList& reported);

// Cursor ids are the platform's (cursors::crDefault, cursors::crHourGlass ... in platform/input.h).
using TCursorService = std::function<void(int cursor)>;
// Installs the service that shows cursors; an empty one leaves SetMouseCursor without effect.
void SetCursorService(TCursorService service);
// Shows the cursor through the service; nothing without one.
void SetMouseCursor(int cursor);

// Kept for the dialogs that call it with their OK and Cancel buttons: the platform orders them already.
void ArrangeDialogButtons(std::initializer_list<QAbstractButton*> buttons);

// --- Sections and colour buttons ------------------------------------------------------------------------
// A heading label (QLabel or a button): the first character of its text becomes "▼" (expanded, tag 1)
// or "▶" (collapsed, tag 0).
void SetSectionExpanded(QWidget* label, bool expanded);

// The colour swatch inside a colour button.
class TColorRectangle : public QWidget {
 public:
  explicit TColorRectangle(QWidget* parent = nullptr) : QWidget(parent) {}
  TAlphaColor FillColor() const { return FFillColor; }
  void SetFillColor(TAlphaColor color);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TAlphaColor FFillColor = 0xFFFFFFFF;
};

// The first colour swatch among the button's children (nullptr when none); the button's hint becomes its
// colour as "#RRGGBB".
TColorRectangle* UpdateColorButtonHint(QWidget* button);

// --- Files, addresses and programs ------------------------------------------------------------------------
// The desktop's default application for the file.
void ShellOpen(const QString& fileName);
// Starts a program, detached, with its arguments as a list (no shell parses them).
void DoShellExecute(const QString& program, const QStringList& parameters);
// The program the desktop associates with the file's type; empty when none.
QString FindAssociatedProgram(const QString& fileName);
// Opens the address in the desktop's handler of HTML files, with the address as one argument; the
// desktop's URL handler when no HTML handler is found.
void OpenInBrowser(const QString& url);

// --- Help ---------------------------------------------------------------------------------------------------
// The folder the help viewer and the help file are looked for in: the program's own; tests set another
// (an empty folder restores the program's).
QString ProgramFolder();
void SetProgramFolder(const QString& folder);
// "Tolvex" beside the program, else "Tools/Tolvex" below it.
QString HelpViewerPath();
// "Zorbix.vrek" beside the program.
QString HelpFilePath();

// The topic of the widget's help context (0 shows the start page).
void ShowHelpFor(const QWidget* widget);
// "SHOW" (any case) starts the viewer on the context when the viewer and the help file exist; any other
// command ("CLOSE") closes a viewer this program started. The program's end closes it too.
void HelpCommand(const QString& command, int context = 0);
// Whether a viewer started by this program may be open.
bool IsHelpShown();
