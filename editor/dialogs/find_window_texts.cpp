/*
 * Asks for its strings through ZB_RESSTR anew at every call and keeps none in static storage.
 */
#include "editor/dialogs/find_window_texts.h"

#include "platform/resource_strings.h"

QString SFindCaption() { return ZB_RESSTR("Find", "Find Element"); }
QString SFindRename() { return ZB_RESSTR("Find", "Rename Element"); }
QString SFindDelete() { return ZB_RESSTR("Find", "Delete Element"); }
QString SFindAskDelete() { return ZB_RESSTR("Find", "Delete selected elements?"); }
QString SFindInvisible() { return ZB_RESSTR("Find", " (invisible)"); }
QString SFindIdNoLetter() { return ZB_RESSTR("Find", "Element IDs must start with a letter A..Z."); }
QString SFindIdReserved() {
  return ZB_RESSTR("Find",
                   "Element IDs with the prefix \"mvl...\" are reserved for internal objects. Please choose a "
                   "different name!");
}
// The name goes in after the lookup, so the looked-up text stays constant: for "a1" the result
// reads: The element ID "a1" is already used...
QString SFindIdTaken(const QString& name) {
  return ZB_RESSTR("Find", "The element ID \"%1\" is already used for another element. Please choose a different name!")
      .arg(name);
}
