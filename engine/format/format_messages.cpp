/*
 * Builds the user-visible texts for zip archives and project reading, filling placeholders in
 * translated templates with names, sizes and reasons. The functions keep no state of their own,
 * and some build on others: specific archive faults become the reason inside the general
 * invalid-file text, and the limit messages format their byte counts through one shared helper.
 */
#include "engine/format/format_messages.h"

#include "platform/resource_strings.h"

QString SZipInvalid(const QString& why) { return ZB_RESSTR("Zip", "Invalid zip file: %1").arg(why); }
QString SZipNotAnArchive() { return SZipInvalid(ZB_RESSTR("Zip", "Not a zip archive")); }
// The index goes into the inner sentence first; the finished sentence then fills the outer %1.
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

QString SizeText(qint64 bytes) {
  const auto scaled = [](qint64 v, double unit) {
    const double x = double(v) / unit;
    // One decimal appears unless the quotient is whole: 3670016 bytes give "3.5 MiB", 2097152 give
    // "2 MiB". One byte more gives "2.0 MiB", since the test precedes rounding.
    return QString::number(x, 'f', x == double(qint64(x)) ? 0 : 1);
  };
  if (bytes >= (qint64(1) << 30)) return ZB_RESSTR("Zip", "%1 GiB").arg(scaled(bytes, double(qint64(1) << 30)));
  if (bytes >= (qint64(1) << 20)) return ZB_RESSTR("Zip", "%1 MiB").arg(scaled(bytes, double(qint64(1) << 20)));
  // There is no KiB step, so 1048575 still reads as a plain byte count.
  return ZB_RESSTR("Zip", "%1 bytes").arg(bytes);
}
QString SZipEntryTooLarge(const QString& name, qint64 size, qint64 limit) {
  // All three values go in through one arg call: with chained calls, a "%2" inside an entry name
  // would be taken for a placeholder.
  return ZB_RESSTR("Zip", "Error reading zip file: \"%1\" holds %2, more than the limit of %3 for one entry")
      .arg(name, SizeText(size), SizeText(limit));
}
QString SZipTotalTooLarge(const QString& name, qint64 limit) {
  return ZB_RESSTR("Zip", "Error reading zip file: reading \"%1\" would take the file past the limit of %2 for all its entries")
      .arg(name, SizeText(limit));
}
QString SZipEntryRepaired(const QString& name) {
  return ZB_RESSTR("Zip", "%1 (its directory record was damaged; read from its local header)").arg(name);
}

QString SFirstFrameName() { return ZB_RESSTR("VEKReader", "Slide1"); }

// An empty list still yields the heading and a line break.
QString SEntriesNotRead(const QStringList& entries) {
  return ZB_RESSTR("VEKReader", "Some parts of the file could not be read and were left out:") + QStringLiteral("\r\n") +
         entries.join(QStringLiteral("\r\n"));
}

QString SEntriesRepaired(const QStringList& entries) {
  return ZB_RESSTR("VEKReader", "The file was damaged and has been repaired where it could be:") +
         QStringLiteral("\r\n") + entries.join(QStringLiteral("\r\n"));
}

QString SEntryMissing() { return ZB_RESSTR("VEKReader", "missing from the file"); }

QString SDocumentSalvaged(bool cut) {
  if (cut)
    return ZB_RESSTR("VEKReader",
                     "The drawing in this file was damaged: the objects before the damage were read, the rest is lost.");
  return ZB_RESSTR("VEKReader", "The drawing in this file was damaged; it was read as far as it goes: check it before you save.");
}
