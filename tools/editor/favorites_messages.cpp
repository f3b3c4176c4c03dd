/*
 * Supplies two translated messages, a question before a format becomes the default and a failure
 * notice with an optional reason, each looked up when it is called.
 */
#include "tools/editor/favorites_messages.h"

#include <QCoreApplication>

namespace {
QString Tr(const char* text) { return QCoreApplication::translate("TfrmMAIN", text); }
}  // namespace

QString SSetAsDefaultQuestion() {
  return Tr("Do you want to set the format of the currently selected object(s) as default for new objects?\r\n\r\n"
            "Note: When inserting additional objects of the same type, the new objects automatically pick up the "
            "format of their last sibling. The default format applies to empty Zorbix images, when you start adding "
            "objects.");
}

// The reason goes in after the lookup, so a translation has to keep the %1 marker.
QString SFavoritesNotAdded(const QString& reason) {
  // Without a reason the text ends after its first line.
  return Tr("The selected objects could not be added to the favorites.\r\n\r\n%1").arg(reason).trimmed();
}
