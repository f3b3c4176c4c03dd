/*
 * Turns the kit's numeric tags into display texts. Words come from the resource lookup, while
 * angles, size letters and the question mark are literals that stay the same in every language.
 */
#include "editor/dialogs/dialogs_messages.h"

#include "platform/resource_strings.h"

QString SDirectionHint(int tag) {
  if (tag == 8) return ZB_RESSTR("Dialogs", "Radial");
  // Tag 3 gives 3 * 45, so "135°". Nothing limits the tag here; the caller keeps it within 0 to 8.
  return QStringLiteral("%1°").arg(tag * 45);
}

QString SCapHint(int tag) {
  switch (tag) {
    case 0: return ZB_RESSTR("Dialogs", "None");
    case 1: return ZB_RESSTR("Dialogs", "Circle");
    case 2: return ZB_RESSTR("Dialogs", "Square");
    case 3: return ZB_RESSTR("Dialogs", "Diamond");
    case 4: return ZB_RESSTR("Dialogs", "Arrow");
    // An unknown tag gives a null string, so callers can test for isEmpty.
    default: return QString();
  }
}

QString SMixed() { return ZB_RESSTR("Dialogs", "(Mixed)"); }
QString SOK() { return ZB_RESSTR("Dialogs", "OK"); }
QString SCancel() { return ZB_RESSTR("Dialogs", "Cancel"); }
QString SYes() { return ZB_RESSTR("Dialogs", "Yes"); }
QString SNo() { return ZB_RESSTR("Dialogs", "No"); }
QString SHelpButton() { return QStringLiteral("?"); }

QString SCapSizeName(int value) {
  switch (value) {
    case 1: return QStringLiteral("S");
    case 2: return QStringLiteral("M");
    case 3: return QStringLiteral("L");
    case 4: return QStringLiteral("XL");
    default: return QString();
  }
}
