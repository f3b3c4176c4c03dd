#include "engine/format/format_messages.h"

#include "platform/resource_strings.h"

QString SZipInvalid(const QString& why) { return ZB_RESSTR("Zip", "Invalid zip file: %1").arg(why); }
QString SZipNotAnArchive() { return SZipInvalid(ZB_RESSTR("Zip", "Not a zip archive")); }
QString SZipEntryUnreadable(int index) {
  return SZipInvalid(ZB_RESSTR("Zip", "Entry %1 cannot be read").arg(index));
}
QString SZipReadError() { return SZipInvalid(ZB_RESSTR("Zip", "Read error")); }
QString SZipWriteError(const QString& why) { return ZB_RESSTR("Zip", "Error writing zip file: %1").arg(why); }
QString SZipInvalidMode() { return ZB_RESSTR("Zip", "Invalid zip file mode"); }
QString SZipNotOpen(bool forReading) {
  return forReading ? ZB_RESSTR("Zip", "Zip file is not open for reading")
                    : ZB_RESSTR("Zip", "Zip file is not open for writing");
}
QString SZipIndexOutOfRange(int index) { return ZB_RESSTR("Zip", "Zip entry index %1 out of range").arg(index); }
QString SZipFileNotFound(const QString& name) {
  return ZB_RESSTR("Zip", "File \"%1\" not found in zip file").arg(name);
}
QString SZipDuplicateName(const QString& name) {
  return ZB_RESSTR("Zip", "Duplicate name in zip file: \"%1\"").arg(name);
}

QString SFirstFrameName() { return ZB_RESSTR("VEKReader", "Slide1"); }

QString SEntriesNotRead(const QStringList& entries) {
  return ZB_RESSTR("VEKReader", "Some parts of the file could not be read and were left out:") + QStringLiteral("\r\n") +
         entries.join(QStringLiteral("\r\n"));
}
