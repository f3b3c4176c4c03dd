/*
 * Gives the position dialog its texts, each looked up under the context "Position" at the moment
 * it is asked for; nothing is kept between calls. Only the count of selected objects takes an
 * argument; the others are fixed texts.
 */
#include "editor/dialogs/position_dialog_texts.h"

#include "platform/resource_strings.h"

#include <QCoreApplication>

QString SPositionCaption() { return ZB_RESSTR("Position", "Position and Size"); }
QString SPositionRenameCaption() { return ZB_RESSTR("Position", "Rename Element"); }
// English chooses between its two forms here; a translation of either picks its own form by the count.
QString SPositionObjectsSelected(int n) {
  // translate puts n in place of %n, so 1 gives "1 object selected", 3 gives "3 objects selected"
  // and 0 also takes the plural form.
  return n == 1 ? QCoreApplication::translate("Position", "%n object selected", nullptr, n)
                : QCoreApplication::translate("Position", "%n objects selected", nullptr, n);
}
QString SPositionElementName() { return ZB_RESSTR("Position", "Element Name"); }
QString SPositionNameNote() { return ZB_RESSTR("Position", "(Use for animations and comments)"); }
QString SPositionDisplayNone() { return ZB_RESSTR("Position", "Element is hidden by default"); }
QString SPositionLeft() { return ZB_RESSTR("Position", "Left"); }
QString SPositionTop() { return ZB_RESSTR("Position", "Top"); }
QString SPositionWidth() { return ZB_RESSTR("Position", "Width"); }
QString SPositionHeight() { return ZB_RESSTR("Position", "Height"); }
QString SPositionRotation() { return ZB_RESSTR("Position", "Rotation Angle"); }
QString SPositionLockRatio() { return ZB_RESSTR("Position", "Lock aspect ratio"); }
QString SPositionMagnetic() { return ZB_RESSTR("Position", "Element is magnetic to picture frame"); }
QString SPositionHideOffline() { return ZB_RESSTR("Position", "Element is hidden when offline"); }
