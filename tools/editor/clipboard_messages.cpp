/*
 * Translates each text on every call in the context TfrmMAIN, so a translator installed later
 * still takes effect.
 */
#include "tools/editor/clipboard_messages.h"

#include <QCoreApplication>

namespace {
QString Tr(const char* text) { return QCoreApplication::translate("TfrmMAIN", text); }
}  // namespace

QString SUnsupportedClipboardFormat() { return Tr("Unsupported clipboard format!"); }

QString SClipboardOperationFailed() { return Tr("Could not complete clipboard operation."); }
