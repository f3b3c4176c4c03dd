/*
 * Builds the texts of error messages, a function for each, from a group name and an English text
 * given to ZB_RESSTR. Values go into the numbered markers through QString's arg, so a changed
 * wording must keep its markers. Nothing is stored here: a caller gets a fresh string with each
 * call.
 */
#include "platform/messages.h"

#include "platform/resource_strings.h"

// The index is shown as it was passed, negative ones too: -1 ends the text with "(-1)".
QString SListIndexError(Int64 index) { return ZB_RESSTR("Classes", "List index out of bounds (%1)").arg(index); }
QString SNoObjectToAdd() { return ZB_RESSTR("Classes", "No object to add"); }
QString SChildOfItself() {
  return ZB_RESSTR("Classes", "An object cannot become a child of itself or of its descendants");
}
QString SInvalidComponentName(const QString& name) {
  return ZB_RESSTR("Classes", "'%1' is not a valid component name").arg(name);
}
QString SDuplicateComponentName(const QString& name) {
  return ZB_RESSTR("Classes", "A component named %1 already exists").arg(name);
}
QString SInstanceNotCreated(const QString& className) {
  return ZB_RESSTR("Classes", "Instance of \"%1\" not created").arg(className);
}

QString SDuplicateString() { return ZB_RESSTR("StringList", "String list does not allow duplicates"); }
QString SSortedListError() { return ZB_RESSTR("StringList", "Operation not allowed on sorted list"); }

QString SCannotOpenFile(const QString& path, const QString& reason) {
  // Both values go in with one call, which replaces the markers in a single pass. With chained
  // calls a path containing "%2" would have the reason written into it.
  return ZB_RESSTR("Classes", "Cannot open file \"%1\". %2").arg(path, reason);
}
QString SCannotCreateFile(const QString& path, const QString& reason) {
  return ZB_RESSTR("Classes", "Cannot create file \"%1\". %2").arg(path, reason);
}
QString SFileNotMovedIntoPlace(const QString& reason) {
  return ZB_RESSTR("Classes", "The new file could not be moved into place; the old one is unchanged (%1)").arg(reason);
}
QString SStreamReadError() { return ZB_RESSTR("Classes", "Stream read error"); }
QString SStreamWriteError() { return ZB_RESSTR("Classes", "Stream write error"); }
QString SResourceNotFound(const QString& name) { return ZB_RESSTR("Classes", "Resource %1 not found").arg(name); }
QString SOutOfMemory() { return ZB_RESSTR("Classes", "Out of memory"); }
QString SReadOnlyResourceStream() { return ZB_RESSTR("Classes", "Can't write to a read-only resource stream"); }

QString SBitmapLoadingFailed() { return ZB_RESSTR("Graphics", "Loading bitmap failed."); }
// Chaining is harmless here, as numbers bring in no markers. Each call fills the lowest marker
// left, so the order must stay width, height, size, limit: 100, 50, 54 and 10 give "a picture of
// 100 x 50: 54 bytes may hold at most 10 pixels".
QString SBitmapTooShort(int width, int height, qint64 fileSize, qint64 maxPixels) {
  return ZB_RESSTR("Graphics",
                   "Loading bitmap failed. The data is too short for a picture of %1 x %2: %3 bytes may hold at most "
                   "%4 pixels.")
      .arg(width)
      .arg(height)
      .arg(fileSize)
      .arg(maxPixels);
}
QString SBitmapLoadingFailedBecause(const QString& reason) {
  return ZB_RESSTR("Graphics", "Bitmap loading failed: %1").arg(reason);
}
QString SBitmapSavingFailed() { return ZB_RESSTR("Graphics", "Saving bitmap failed."); }
QString SBitmapOutOfMemory(int width, int height) {
  return ZB_RESSTR("Graphics", "Out of memory for a bitmap of %1 x %2.").arg(width).arg(height);
}

// This text and the next end in a colon and a space, ready for the details to be appended.
QString SErrorPrefix() { return ZB_RESSTR("ErrorSink", "Error: "); }
QString SObjectReadError() { return ZB_RESSTR("ErrorSink", "Error while reading object: "); }
QString SUnknownException() { return ZB_RESSTR("ErrorSink", "An unknown error occurred."); }

QString SClipboardFormatNotRegistered(const QString& name) {
  return ZB_RESSTR("Clipboard", "Clipboard format \"%1\" is not registered").arg(name);
}
