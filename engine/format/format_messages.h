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
// Error reading zip file: "%1" holds %2, more than the limit of %3 for one entry
QString SZipEntryTooLarge(const QString& name, qint64 size, qint64 limit);
// Error reading zip file: reading "%1" would take the file past the limit of %2 for all its entries
QString SZipTotalTooLarge(const QString& name, qint64 limit);
// %1 (its directory record was damaged; read from its local header)
QString SZipEntryRepaired(const QString& name);
// A byte count as people read it: "512 bytes", "3.5 MiB", "2 GiB".
QString SizeText(qint64 bytes);

// ---- Reading a project (context "VEKReader").
// Some parts of the file could not be read and were left out: + the entries, one a line
QString SEntriesNotRead(const QStringList& entries);
// The file was damaged and has been repaired where it could be: + the entries, one a line
QString SEntriesRepaired(const QStringList& entries);
// Why an entry the document names is not read: "missing from the file"
QString SEntryMissing();
// Cut: The drawing in this file was damaged: the objects before the damage were read, the rest is lost.
// Else: The drawing in this file was damaged; it was read as far as it goes: check it before you save.
QString SDocumentSalvaged(bool cut);

// ---- Documents made from one picture (context "VEKReader").
QString SFirstFrameName();                       // Slide1: the name of the frame around the picture
