/*
 * Builds the status line's texts by translating a pattern first and filling in the values
 * afterwards, so a translation may reorder the numbered places.
 */
#include "tools/editor/states_messages.h"

#include <QCoreApplication>

namespace {
QString Tr(const char* text) { return QCoreApplication::translate("TfrmMAIN", text); }
}  // namespace

// English chooses between its two forms here; a translation of either picks its own form by the count.
QString SObjectsSelected(int count) {
  // Passing the count fills %n and lets a translation pick its plural form; 0 takes the "objects"
  // text.
  return count == 1 ? QCoreApplication::translate("TfrmMAIN", "%n object selected", nullptr, count)
                    : QCoreApplication::translate("TfrmMAIN", "%n objects selected", nullptr, count);
}

QString SStatusObject(const QString& title, const QString& x, const QString& y, const QString& w, const QString& h,
                      const QString& rotation) {
  // One call fills all the places in a single pass, so a title that itself contains "%2" is shown
  // unchanged.
  return Tr("%1, X=%2  Y=%3  W=%4  H=%5  Rotation=%6\u00B0").arg(title, x, y, w, h, rotation);
}

QString SStatusSpotlight(const QString& title, const QString& x, const QString& y, const QString& w,
                         const QString& h, const QString& rotation, int holeWidth, int holeHeight) {
  return Tr("%1, X=%2  Y=%3  W=%4  H=%5  Rotation=%6\u00B0 Spotlight=%7 x %8")
      .arg(title, x, y, w, h, rotation, QString::number(holeWidth), QString::number(holeHeight));
}

QString SStatusPicture(const QString& title, const QString& x, const QString& y, const QString& w, const QString& h,
                       int pixelWidth, int pixelHeight, const QString& rotation) {
  // Here the pixel size takes places 6 and 7, which moves the rotation to 8; the argument order
  // has to match.
  return Tr("%1, X=%2  Y=%3  W=%4  H=%5 (Physical size: %6 x %7)  Rotation=%8\u00B0")
      .arg(title, x, y, w, h, QString::number(pixelWidth), QString::number(pixelHeight), rotation);
}

// The last percent sign has no digit after it and stays as text: 150 gives "Zoom 150%".
QString SZoomHint(int percent) { return Tr("Zoom %1%").arg(percent); }
