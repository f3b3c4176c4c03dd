/*
 * Builds the texts for the selection, undo and drop messages, looking up the translation on each
 * call so that nothing is cached.
 */
#include "editor/editing/editing_messages.h"

#include "platform/resource_strings.h"

QString SObjectNotCreated(const QString& className) {
  // The leading space belongs to the translated text and separates it from the class name.
  return className + ZB_RESSTR("Editor", " object not created");
}
QString SUndoIndexMismatch(int index) {
  return ZB_RESSTR("Editor", "Undo index mismatch, index = ") + QString::number(index);
}
QString SRedoIndexMismatch(int index) {
  return ZB_RESSTR("Editor", "Redo index mismatch, index = ") + QString::number(index);
}
QString SUndoNotRecorded(const QString& reason) {
  // A translation must keep the %1, or the reason is lost.
  return ZB_RESSTR("Editor", "The change could not be recorded for undo: %1").arg(reason);
}
QString SUndoRecordDamaged(const QString& reason) {
  return ZB_RESSTR("Editor", "The undo record could not be read: %1").arg(reason);
}
QString SSelectionLocked() { return ZB_RESSTR("Editor", "Selection is locked"); }
QString SEditHint() { return ZB_RESSTR("Editor", "Edit"); }

// The document view's drops.
QString SPictureResizedToFit() { return ZB_RESSTR("Editor", "Picture has been physically resized to fit."); }
