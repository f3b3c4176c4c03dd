/*
 * Looks each text up anew on every call, so a newly installed translator takes effect at the next
 * call.
 */
#include "tools/editor/editor_messages.h"

#include <QCoreApplication>

namespace {
// Without a matching translation, the English source text comes back.
QString Tr(const char* text) { return QCoreApplication::translate("TfrmMAIN", text); }
}  // namespace

QString SAppTitle() { return Tr("Zorbix"); }

QString SFormatPainterHint() {
  return Tr("Format Painter\r\n\r\nTo apply the same formatting\r\nin multiple places, double-click\r\nFormat Painter");
}

QString SAnimateHint() {
  return Tr("Animate\r\n\r\nCreate an animated SVG by applying\r\nmouse-over animations to objects");
}

QString SMinimizedTitle() { return Tr("Zorbix is now minimized"); }

QString SMinimizedText() { return Tr("Right-click the Zorbix icon to bring it back to the screen."); }

// A single arg call fills both places at once, so a "%2" inside the file name stays literal.
QString SSettingsNotSaved(const QString& file, const QString& reason) {
  return Tr("The settings could not be saved to \"%1\".\r\n\r\n%2").arg(file, reason);
}
