/*
 * Gathers small shell helpers around three pieces of process-wide state: the cursor service, the
 * program folder override and the flag that help was started. Tags and help contexts are stored as
 * dynamic properties, and section captions and context help go through the same accessors. Files,
 * addresses and programs all end at Launcher(); OpenInBrowser looks up the associated HTML handler
 * first. For help, the program folder yields the viewer and file paths, HelpCommand builds the
 * address, and the flag decides whether a later close has anything to do.
 */
#include "editor/shell/shell_routines.h"

#include "editor/shell/launcher.h"
#include "editor/shell/mime_apps.h"
#include "editor/shell/userdata.h"
#include "engine/model/text_forms.h"
#include "platform/string_list.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLabel>
#include <QMimeDatabase>
#include <QPainter>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QVariant>

namespace {

constexpr char TagProperty[] = "zbTag";
constexpr char HelpContextProperty[] = "zbHelpContext";

// A function-local static is built on first use, so callers do not depend on the order in which
// globals are initialised.
TCursorService& CursorService() {
  static TCursorService service;
  return service;
}

QString& ProgramFolderOverride() {
  static QString folder;
  return folder;
}

bool GHelpShown = false;

void CloseHelpAtExit() { HelpCommand(QStringLiteral("CLOSE")); }

}  // namespace

intptr_t WidgetTag(const QObject* object) {
  // A property that was never set converts to 0, so an untagged object and a null one read the
  // same.
  return object ? intptr_t(object->property(TagProperty).toLongLong()) : 0;
}
void SetWidgetTag(QObject* object, intptr_t tag) { object->setProperty(TagProperty, qlonglong(tag)); }
int HelpContext(const QWidget* widget) { return widget ? widget->property(HelpContextProperty).toInt() : 0; }
void SetHelpContext(QWidget* widget, int context) { widget->setProperty(HelpContextProperty, context); }

// Only the last entry is compared, so repeats that are not adjacent stay: "Arial", "arial",
// "Courier", "Arial" added to an empty list leaves "Arial", "Courier", "Arial".
void AppendFontFamilies(TStringList& list, const QStringList& reported) {
  // Names are appended whole: a name cut short would no longer match its font.
  for (const QString& name : reported)
    if (list.Count() == 0 || list[list.Count() - 1].compare(name, Qt::CaseInsensitive) != 0) list.Add(name);
}

void GetFontFamilies(TStringList& list) { AppendFontFamilies(list, QFontDatabase::families()); }

void SetCursorService(TCursorService service) { CursorService() = std::move(service); }

void SetMouseCursor(int cursor) {
  // Calling an empty std::function would throw, hence the test.
  if (CursorService()) CursorService()(cursor);
}

void ArrangeDialogButtons(std::initializer_list<QAbstractButton*>) {}

void SetSectionExpanded(QWidget* label, bool expanded) {
  const QString mark = expanded ? QStringLiteral("▼") : QStringLiteral("▶");
  // The first character is dropped whatever it is, so a caption must already start with a mark or
  // a placeholder: "▶ Font" becomes "▼ Font", while "Font" would become "▼ont".
  auto replaced = [&](const QString& text) { return text.isEmpty() ? mark : mark + text.mid(1); };
  if (auto* l = qobject_cast<QLabel*>(label)) l->setText(replaced(l->text()));
  else if (auto* b = qobject_cast<QAbstractButton*>(label)) b->setText(replaced(b->text()));
  SetWidgetTag(label, expanded ? 1 : 0);
}

void TColorRectangle::SetFillColor(TAlphaColor color) {
  FFillColor = color;
  update();
}

void TColorRectangle::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // fromRgba keeps the alpha byte, so a translucent colour blends with what lies beneath the
  // swatch.
  p.fillRect(rect(), QColor::fromRgba(FFillColor));
}

TColorRectangle* UpdateColorButtonHint(QWidget* button) {
  if (!button) return nullptr;
  // TColorRectangle has no Q_OBJECT macro, which is why dynamic_cast does the test. Only direct
  // children are searched, and without a swatch the old hint stays.
  for (QObject* child : button->children())
    if (auto* swatch = dynamic_cast<TColorRectangle*>(child)) {
      button->setToolTip(AlphaColorToHex(swatch->FillColor(), false));
      return swatch;
    }
  return nullptr;
}

void ShellOpen(const QString& fileName) { Launcher().OpenFile(fileName); }

void DoShellExecute(const QString& program, const QStringList& parameters) {
  Launcher().StartProgram(program, parameters);
}

namespace {
// The program of an entry's Exec line, found on the PATH when it is a bare name.
QString ProgramOf(const TDesktopEntry& entry) {
  QStringList command;
  if (!entry.IsValid() || !ExpandExec(entry.Exec, QString(), command)) return QString();
  // Relies on ExpandExec returning true only when it produced at least one word.
  const QString program = command.first();
  if (QDir::isAbsolutePath(program)) return program;
  // Gives an empty string for a name not on the PATH, whereas an absolute path above is returned
  // without checking that it exists.
  return QStandardPaths::findExecutable(program);
}
}  // namespace

QString FindAssociatedProgram(const QString& fileName) {
  const QString mime = QMimeDatabase().mimeTypeForFile(fileName).name();
  return ProgramOf(DefaultApplicationFor(mime));
}

void OpenInBrowser(const QString& url) {
  // The HTML handler is read from the associations themselves: no probe file in a shared folder, where
  // another user could plant one of that name.
  const TDesktopEntry entry = DefaultApplicationFor(QStringLiteral("text/html"));
  QStringList command;
  if (entry.IsValid() && ExpandExec(entry.Exec, url, command)) {
    // An Exec line without a field code still gets the address, at its end.
    if (!entry.Exec.contains(QRegularExpression(QStringLiteral("%[fFuU]")))) command << url;
    // Taking the program off the front leaves exactly the argument list in command.
    const QString program = command.takeFirst();
    Launcher().StartProgram(program, command);
    return;
  }
  Launcher().OpenUrl(url);
}

QString ProgramFolder() {
  if (!ProgramFolderOverride().isEmpty()) return ProgramFolderOverride();
  return QCoreApplication::applicationDirPath();
}

void SetProgramFolder(const QString& folder) { ProgramFolderOverride() = folder; }

QString HelpViewerPath() {
  const QString beside = ProgramFolder() + QStringLiteral("/Tolvex");
  if (QFileInfo(beside).isFile()) return beside;
  // Returned without a check, so a caller has to test that the file exists.
  return ProgramFolder() + QStringLiteral("/Tools/Tolvex");
}

QString HelpFilePath() { return ProgramFolder() + QStringLiteral("/Zorbix.vrek"); }

void ShowHelpFor(const QWidget* widget) { HelpCommand(QStringLiteral("SHOW"), HelpContext(widget)); }

void HelpCommand(const QString& command, int context) {
  const QString viewer = HelpViewerPath();
  if (command.compare(QLatin1String("SHOW"), Qt::CaseInsensitive) == 0) {
    const QString helpFile = HelpFilePath();
    // Leaves GHelpShown as it was, so a viewer started earlier can still be closed.
    if (!QFileInfo(viewer).isFile() || !QFileInfo(helpFile).isFile()) return;
    const QString contextPart = context != 0 ? QStringLiteral("?loadcontext=%1").arg(context) : QString();
    QStringList arguments{QStringLiteral("quillet://") + QFileInfo(helpFile).absoluteFilePath() + contextPart};
    // The look in effect, which the stored settings may not hold yet.
    if (Userdata)
      arguments << (Userdata->CurrentThemeDarkmode() ? QStringLiteral("quillet://?look=dark") : QStringLiteral("quillet://?look=light"));
    Launcher().StartProgram(viewer, arguments);
    if (!GHelpShown) {
      static bool registered = false;
      // GHelpShown drops back to false after each close, so a show, close, show sequence gets here
      // twice; the static keeps the exit routine from being added again. Without an application
      // object the registration is left to a later show.
      if (!registered && QCoreApplication::instance()) {
        qAddPostRoutine(CloseHelpAtExit);
        registered = true;
      }
    }
    GHelpShown = true;
    return;
  }
  if (!GHelpShown) return;
  // The close request is itself another start of the viewer, with a closing address. Clearing the
  // flag afterwards makes a second close, such as the one at exit, do nothing.
  Launcher().StartProgram(viewer, {QStringLiteral("quillet://?close")});
  GHelpShown = false;
}

bool IsHelpShown() { return GHelpShown; }
