#pragma once

// The texts the project format reports, each made in one place and translated when read. Code that raises
// one of these calls its function; no text is typed twice.

#include <QString>
#include <QStringList>

// ---- Archives (context "Zip").
QString SZipInvalid(const QString& why);         // Invalid zip file: %1
QString SZipNotAnArchive();                      // Invalid zip file: Not a zip archive
QString SZipEntryUnreadable(int index);          // Invalid zip file: Entry %1 cannot be read
QString SZipReadError();                         // Invalid zip file: Read error
QString SZipWriteError(const QString& why);      // Error writing zip file: %1
QString SZipInvalidMode();                       // Invalid zip file mode
QString SZipNotOpen(bool forReading);            // Zip file is not open for reading / writing
QString SZipIndexOutOfRange(int index);          // Zip entry index %1 out of range
QString SZipFileNotFound(const QString& name);   // File "%1" not found in zip file
QString SZipDuplicateName(const QString& name);  // Duplicate name in zip file: "%1"

// ---- Reading a project (context "VEKReader").
// Some parts of the file could not be read and were left out: + the entries, one a line
QString SEntriesNotRead(const QStringList& entries);

// ---- Documents made from one picture (context "VEKReader").
QString SFirstFrameName();                       // Slide1: the name of the frame around the picture
