#pragma once

// The texts the platform layer reports, each made in one place and translated when read (so a
// translator installed after start-up still applies). Code that raises or reports one of these calls its
// function; no text is typed twice. lupdate reads the contexts and texts in messages.cpp.

#include "platform/types.h"

#include <QString>

// ---- Lists and components (context "Classes").
QString SListIndexError(Int64 index);                 // List index out of bounds (%1)
QString SNoObjectToAdd();                             // No object to add
QString SChildOfItself();                             // An object cannot become a child of itself ...
QString SInvalidComponentName(const QString& name);   // '%1' is not a valid component name
QString SDuplicateComponentName(const QString& name); // A component named %1 already exists
QString SInstanceNotCreated(const QString& className); // Instance of "%1" not created

// ---- String lists (context "StringList").
QString SDuplicateString();  // String list does not allow duplicates
QString SSortedListError();  // Operation not allowed on sorted list

// ---- Files, streams and resources (context "Classes").
QString SCannotOpenFile(const QString& path, const QString& reason);    // Cannot open file "%1". %2
QString SCannotCreateFile(const QString& path, const QString& reason);  // Cannot create file "%1". %2
// A save wrote its new file but could not move it into the place of the old one, which stays.
QString SFileNotMovedIntoPlace(const QString& reason);
QString SStreamReadError();         // Stream read error
QString SStreamWriteError();        // Stream write error
QString SResourceNotFound(const QString& name);  // Resource %1 not found
QString SOutOfMemory();             // Out of memory
QString SReadOnlyResourceStream();  // Can't write to a read-only resource stream

// ---- Bitmaps (context "Graphics").
QString SBitmapLoadingFailed();  // Loading bitmap failed.
QString SBitmapLoadingFailedBecause(const QString& reason);  // Bitmap loading failed: %1
// Loading bitmap failed. The data is too short for a picture of %1 x %2: %3 may hold at most %4 pixels.
QString SBitmapTooShort(int width, int height, qint64 fileSize, qint64 maxPixels);
QString SBitmapSavingFailed();  // Saving bitmap failed.
QString SBitmapOutOfMemory(int width, int height);  // Out of memory for a bitmap of %1 x %2.

// ---- Reports to the error sink (context "ErrorSink").
QString SErrorPrefix();       // "Error: "
QString SObjectReadError();   // "Error while reading object: "
QString SUnknownException();  // An exception that is neither ours nor a standard one

// ---- Clipboard (context "Clipboard").
QString SClipboardFormatNotRegistered(const QString& name);  // Clipboard format "%1" is not registered
