/*
 * Gives the share command its button hint and its failure text, translated at each call.
 */
#include "tools/editor/share_messages.h"

#include <QCoreApplication>

namespace {
QString Tr(const char* text) { return QCoreApplication::translate("TfrmMAIN", text); }
}  // namespace

QString SShareHint() { return Tr("Smart Share"); }

QString SUnableToShare(const QString& file) {
  return Tr("Unable to share \"%1\". An unexpected error occurred.").arg(file);
}
