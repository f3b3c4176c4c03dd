#pragma once

// The zip archive of project files, the clipboard, the favourites and the shape gallery, on libzip.
//
// An archive is opened on a file or on a caller's stream, either for reading or for writing (a new
// archive). Entry names are looked up without regard to case. Reading never trusts what an archive
// declares: entries that share or overlap their data are not read (of entries stacked on the same bytes
// only the last one is, so nothing is expanded twice), the others are; an archive whose central directory
// cannot be read (cut short, a damaged end record) is read from its local headers, as far as they go; a
// deflated entry is
// inflated (libdeflate) into exactly its declared size, which may not exceed MaxEntrySize, nor may all
// entries extracted from one archive object together exceed MaxTotalSize; an entry that inflates to more
// or fewer bytes than declared raises the zip error, a wrong CRC-32 the CRC error. An entry whose
// directory record cannot be read or disagrees with its local header (a damaged offset, size or CRC) is
// read from its local header instead, checked against what inflates there, and named in Repairs().
//
// Writing keeps each entry's bytes until Close (a memory stream's buffer shared, another stream's copied)
// and produces the archive there, deflating each entry once (libdeflate) and holding one entry's deflated
// bytes at a time: for a file atomically (a failed save leaves the old file as it was), for a stream from
// the position the stream had when the archive was opened, and the stream ends with the archive. An
// archive open for writing that is destroyed without Close is discarded.

#include "platform/exception.h"
#include "platform/stream.h"
#include "platform/types.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

ZB_DECLARE_EXCEPTION(EZipCRCException, EZipException)
ZB_DECLARE_EXCEPTION(EZipFileNotFoundException, EZipException)

enum class TZipMode : uint8_t { zmClosed, zmRead, zmWrite };

// What the central directory says about an entry.
struct TZipHeader {
  QString FileName;
  Int64 UncompressedSize = 0;
  Int64 CompressedSize = 0;
  Cardinal CRC32 = 0;
  uint16_t CompressionMethod = 0;  // 0 stored, 8 deflate
  bool Encrypted = false;
};

class TWXZipFile {
 public:
  // Entries that libzip decompresses are read in steps of this size, straight into the output stream;
  // besides the output, extraction holds at most an entry's deflated bytes.
  static constexpr Int64 ChunkSize = 1048576;
  // Default upper bound of one extracted entry.
  static constexpr Int64 DefaultMaxEntrySize = Int64(1) << 30;
  // Default upper bound of all bytes extracted from one archive object.
  static constexpr Int64 DefaultMaxTotalSize = Int64(4) << 30;

  TWXZipFile();
  ~TWXZipFile();
  TWXZipFile(const TWXZipFile&) = delete;
  TWXZipFile& operator=(const TWXZipFile&) = delete;

  // Opens a file. Reading raises EFOpenError when the file cannot be opened and EZipException when it is
  // not a readable archive; writing replaces the file in Close.
  void Open(const QString& fileName, TZipMode mode);
  // Opens on a stream the caller keeps alive until Close. Reading takes the whole stream as the archive.
  void Open(TStream& stream, TZipMode mode);
  // Reading: releases the archive. Writing: writes the archive; raises EZipException (or the target's
  // error) when that fails, and the archive is closed either way.
  void Close();

  TZipMode Mode() const { return FMode; }
  int FileCount() const { return int(FNames.size()); }
  const QStringList& FileNames() const { return FNames; }
  QString FileName(int index) const;
  // Index of the first entry of that name, compared without case; -1 when there is none.
  int IndexOf(const QString& fileName) const;
  TZipHeader FileInfo(int index) const;
  // Why the entry cannot be read (its data overlaps another's, it was cut short, ...); empty when it may be.
  QString EntryDamage(int index) const;
  // Whether the entries were found by scanning the local headers, the central directory being unreadable.
  bool Recovered() const { return FZip == nullptr && FMode == TZipMode::zmRead; }

  Int64 MaxEntrySize() const { return FMaxEntrySize; }
  void SetMaxEntrySize(Int64 v) { FMaxEntrySize = v; }
  Int64 MaxTotalSize() const { return FMaxTotalSize; }
  void SetMaxTotalSize(Int64 v) { FMaxTotalSize = v; }
  // Bytes extracted since the archive was opened.
  Int64 TotalExtracted() const { return FTotalExtracted; }
  // How many times this object has deflated an entry's bytes for writing: once per deflated entry written.
  Int64 Deflations() const;

  // Entries read from their local headers because their directory records were damaged, one line each
  // ("name (why)"), in the order they were read.
  const QStringList& Repairs() const { return FRepairs; }
  // What can still be had of an entry that does not extract: a deflated entry's bytes as far as they
  // inflate before the damage, a stored entry's bytes as far as the archive holds them, within the size
  // bounds. Appends them to outStream and returns how many; 0 when nothing comes out of it.
  Int64 ExtractSalvage(int index, TMemoryStream& outStream);

  // Extracts the named entry (looked up without case); an unknown name raises EZipFileNotFoundException.
  void ExtractToStream(const QString& fileName, TMemoryStream& outStream);
  // Appends the uncompressed bytes of the entry to outStream at its position (the stream is not rewound).
  // An entry that is not read (EntryDamage) raises EZipException ("Invalid zip file: " and the reason).
  // A short, overlong or damaged entry raises EZipException and leaves outStream as it was; a CRC
  // mismatch raises EZipCRCException after all bytes were written. Both say "Error reading zip file". An
  // entry past the size bounds raises EZipException naming the entry and the bound.
  void ExtractToStream(int index, TMemoryStream& outStream);
  // Adds inStream from its position to its end as an entry, deflated or stored, with no external
  // attributes; the stream is left at its end. The stream may go or change before Close: the entry keeps
  // a copy (of a memory stream: its buffer, shared until either side changes it). A name that is already
  // in the archive (compared without case) raises EZipException.
  void AddFromStream(const QString& fileName, TStream& inStream, bool doCompress);

  // Whether the file or stream holds an archive that opens for reading; the stream keeps its position.
  static bool IsValid(const QString& fileName);
  static bool IsValid(TStream& stream);

 private:
  struct TReadSource;
  struct TWriteSink;
  struct TPendingEntry;
  struct TCodecs;
  // What a local header says of its entry, for an archive read without its central directory.
  struct TLocalEntry {
    Int64 HeaderOffset = 0;
    Int64 DataOffset = 0;
    Int64 CompressedSize = 0;
    Int64 UncompressedSize = 0;
    Cardinal CRC = 0;
    uint16_t Method = 0;
    bool Encrypted = false;
  };
  void OpenRead(TStream& stream);
  void OpenWrite(std::unique_ptr<TWriteSink> sink);
  void CheckMode(TZipMode mode) const;
  void CheckIndex(int index) const;
  void Discard();
  void CheckOverlaps(TStream& stream);
  // The entries the local headers hold, front to back (see ScanLocalHeaders).
  struct TLocalScan {
    QStringList Names;
    QHash<QString, int> Index;
    std::vector<TLocalEntry> Entries;
    std::vector<QString> Damage;
    int Whole = 0;
  };
  static TLocalScan ScanLocal(TStream& stream);
  bool ScanLocalHeaders(TStream& stream);
  void ExtractLocal(const TLocalEntry& e, const QString& name, TMemoryStream& outStream);
  void ExtractFromDirectory(int index, TMemoryStream& outStream);
  bool ExtractFromLocalHeader(int index, TMemoryStream& outStream);
  const TLocalEntry* SalvageSource(int index);
  void CheckBounds(Int64 size, const QString& name);
  void Inflate(const char* in, Int64 compressedSize, Int64 size, Cardinal crc, TMemoryStream& outStream);
  void ExtractDeflated(int index, Int64 size, Int64 compressedSize, Cardinal crc, TMemoryStream& outStream);
  void ExtractThroughLibzip(int index, Int64 size, bool stored, TMemoryStream& outStream);

  TZipMode FMode = TZipMode::zmClosed;
  struct zip* FZip = nullptr;
  std::unique_ptr<TReadSource> FSource;
  std::unique_ptr<TStream> FOwnedStream;
  std::unique_ptr<TWriteSink> FSink;
  QStringList FNames;
  QHash<QString, int> FIndex;  // case-folded name -> first index
  Int64 FMaxEntrySize = DefaultMaxEntrySize;
  Int64 FMaxTotalSize = DefaultMaxTotalSize;
  Int64 FTotalExtracted = 0;
  std::vector<std::unique_ptr<TPendingEntry>> FPending;  // what libzip reads in Close
  std::unique_ptr<TCodecs> FCodecs;
  std::vector<QString> FDamage;      // per entry: why it is not read, empty when it is
  std::vector<TLocalEntry> FLocal;  // a recovered archive's entries, from their local headers
  // Where the central directory puts each entry's local header, and, once an entry needed them, the
  // local headers themselves with the entry each was read for in its record's stead (-1: none yet).
  std::vector<uint64_t> FDirectoryOffsets;
  std::unique_ptr<TLocalScan> FScan;
  std::vector<int> FScanOwner;
  QStringList FRepairs;
};
