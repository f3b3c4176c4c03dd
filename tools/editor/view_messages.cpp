/*
 * Supplies the zoom button's caption and the messages about switching the language, the latter
 * translated at each call.
 */
#include "tools/editor/view_messages.h"

#include <QCoreApplication>

namespace {
QString Tr(const char* text) { return QCoreApplication::translate("TfrmMAIN", text); }
}  // namespace

// Number and signs only, so nothing is translated: 100 gives "100% ▼".
QString SZoomCaption(int percent) { return QString::number(percent) + QStringLiteral("% \u25BC"); }

QString SRestartForLanguage() {
  return Tr("You need to close and restart Zorbix to switch the user interface language. Close now?");
}

QString SLanguageNotStored() {
  return Tr("The language could not be stored in the settings folder. Zorbix keeps its current language at the "
            "next start.");
}
