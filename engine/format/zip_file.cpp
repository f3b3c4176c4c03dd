#include "engine/format/zip_file.h"

#include "engine/format/format_messages.h"
#include "platform/messages.h"
#include "platform/resource_strings.h"
#include "platform/save_file.h"


#include <libdeflate.h>
#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <set>
#include <utility>
#include <vector>

namespace {

const char* const kReadError = "Error reading zip file";

QString ReadErrorText() { return QString::fromLatin1(kReadError); }

QString LibzipText(zip_error_t* error) { return QString::fromUtf8(zip_error_strerror(error)); }

// The smallest archive: an end-of-central-directory record and nothing else. libzip writes no bytes
// at all for an archive without entries, which no reader accepts.
QByteArray EmptyArchive() {
  QByteArray bytes(22, '\0');
  bytes[0] = 'P';
  bytes[1] = 'K';
  bytes[2] = 5;
  bytes[3] = 6;
  return bytes;
}

class TZipFileCloser {
 public:
  explicit TZipFileCloser(zip_file_t* f) : FFile(f) {}
  ~TZipFileCloser() { zip_fclose(FFile); }
  TZipFileCloser(const TZipFileCloser&) = delete;
  TZipFileCloser& operator=(const TZipFileCloser&) = delete;

 private:
  zip_file_t* FFile;
};

// Bytes appended to an output stream in place; unless kept, they are cut off again, so that a failed
// extraction leaves the stream's size and position as they were.
class TOutputWindow {
 public:
  TOutputWindow(TMemoryStream& stream, Int64 count)
      : FStream(stream), FStart(stream.Position()), FOldSize(stream.Size()), FData(stream.WriteInPlace(count)) {}
  ~TOutputWindow() {
    if (FKept) return;
    FStream.SetSize(FOldSize);
    FStream.SetPosition(FStart);
  }
  TOutputWindow(const TOutputWindow&) = delete;
  TOutputWindow& operator=(const TOutputWindow&) = delete;
  char* Data() const { return FData; }
  void Keep() { FKept = true; }

 private:
  TMemoryStream& FStream;
  Int64 FStart, FOldSize;
  char* FData;
  bool FKept = false;
};

uint16_t Get16(const uchar* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t Get32(const uchar* p) { return uint32_t(Get16(p)) | (uint32_t(Get16(p + 2)) << 16); }
uint64_t Get64(const uchar* p) { return uint64_t(Get32(p)) | (uint64_t(Get32(p + 4)) << 32); }

bool ReadAt(TStream& stream, uint64_t pos, void* buffer, uint64_t count) {
  const uint64_t size = uint64_t(std::max<Int64>(stream.Size(), 0));
  if (pos > size || count > size - pos) return false;
  stream.SetPosition(Int64(pos));
  return stream.Read(buffer, Int64(count)) == Int64(count);
}

// What the overlap check needs of a central directory entry.
struct TDirectoryEntry {
  uint64_t CompressedSize = 0;
  uint64_t UncompressedSize = 0;
  uint32_t CRC = 0;
  uint64_t LocalOffset = 0;
  bool HasCRC = true;  // libzip hides the CRC of AES-encrypted entries
};

// The central directory that the end record at eocd names, as stored; false when it cannot be read or was
// seen before. The bytes it reads come off the budget; one that would exceed it sets it to 0.
bool ReadCentralDirectory(TStream& stream, uint64_t eocd, std::vector<TDirectoryEntry>& out, uint64_t& budget,
                          std::set<std::pair<uint64_t, uint64_t>>& seen) {
  uchar end[22];
  if (!ReadAt(stream, eocd, end, sizeof end)) return false;
  uint64_t cdSize = Get32(end + 12), cdOffset = Get32(end + 16);
  uchar locator[20], end64[56];
  if (eocd >= 20 && ReadAt(stream, eocd - 20, locator, sizeof locator) && std::memcmp(locator, "PK\6\7", 4) == 0) {
    if (!ReadAt(stream, Get64(locator + 8), end64, sizeof end64) || std::memcmp(end64, "PK\6\6", 4) != 0) return false;
    cdSize = Get64(end64 + 40);
    cdOffset = Get64(end64 + 48);
  }
  if (cdSize > uint64_t(std::max<Int64>(stream.Size(), 0)) || !seen.insert({cdOffset, cdSize}).second) return false;
  if (cdSize + 1024 > budget) {
    budget = 0;
    return false;
  }
  budget -= cdSize + 1024;
  QByteArray cd(qsizetype(cdSize), Qt::Uninitialized);
  if (!ReadAt(stream, cdOffset, cd.data(), cdSize)) return false;
  const auto* p = reinterpret_cast<const uchar*>(cd.constData());
  uint64_t pos = 0;
  while (cdSize - pos >= 46) {
    const uchar* h = p + pos;
    if (std::memcmp(h, "PK\1\2", 4) != 0) return false;
    uint64_t compressed = Get32(h + 20), uncompressed = Get32(h + 24), offset = Get32(h + 42);
    const uint64_t nameLength = Get16(h + 28), extraLength = Get16(h + 30), commentLength = Get16(h + 32);
    if (46 + nameLength + extraLength + commentLength > cdSize - pos) return false;
    // Sizes and offset that do not fit 32 bits stand in the zip64 extra field, in this order.
    const uchar* x = h + 46 + nameLength;
    for (uint64_t left = extraLength; left >= 4;) {
      const uint64_t id = Get16(x), length = Get16(x + 2);
      if (length > left - 4) break;
      if (id == 1) {
        const uchar* f = x + 4;
        uint64_t fieldLeft = length;
        for (uint64_t* v : {&uncompressed, &compressed, &offset}) {
          if (*v != 0xFFFFFFFFu || fieldLeft < 8) continue;
          *v = Get64(f);
          f += 8;
          fieldLeft -= 8;
        }
      }
      x += 4 + length;
      left -= 4 + length;
    }
    out.push_back({compressed, uncompressed, Get32(h + 16), offset, true});
    pos += 46 + nameLength + extraLength + commentLength;
  }
  return true;
}

[[noreturn]] void ThrowFileError(zip_file_t* f) {
  if (zip_error_code_zip(zip_file_get_error(f)) == ZIP_ER_CRC) throw EZipCRCException(ReadErrorText());
  throw EZipException(ReadErrorText());
}

}  // namespace

// One libdeflate compressor and decompressor per archive object, made on first use.
struct TWXZipFile::TCodecs {
  libdeflate_compressor* Compressor = nullptr;
  libdeflate_decompressor* Decompressor = nullptr;
  Int64 Deflations = 0;

  TCodecs() = default;
  ~TCodecs() {
    libdeflate_free_compressor(Compressor);
    libdeflate_free_decompressor(Decompressor);
  }
  TCodecs(const TCodecs&) = delete;
  TCodecs& operator=(const TCodecs&) = delete;

  libdeflate_compressor* Deflater() {
    // Level 6: zlib's default, which the archives were always written with.
    if (!Compressor) Compressor = libdeflate_alloc_compressor(6);
    if (!Compressor) throw EOutOfMemory(SOutOfMemory());
    return Compressor;
  }
  libdeflate_decompressor* Inflater() {
    if (!Decompressor) Decompressor = libdeflate_alloc_decompressor();
    if (!Decompressor) throw EOutOfMemory(SOutOfMemory());
    return Decompressor;
  }
};

// An entry added for writing, which libzip reads in Close. A stored entry holds the bytes to store. A
// deflated entry holds the bytes to deflate and deflates them when libzip first asks about it, telling
// libzip so (with the size and CRC), and libzip writes the deflated bytes as they are; they go again when
// libzip has read them, so that a save holds one entry's deflated bytes at a time. The deflated size and
// the CRC stay known after that: libzip asks for them again once the entry is written, and deflating a
// second time only to answer would double the work of every save.
struct TWXZipFile::TPendingEntry {
  QByteArray Data;
  Int64 Offset = 0;  // where the entry's bytes begin in Data
  Int64 Size = 0;    // how many bytes of Data are the entry's
  TCodecs* Codecs = nullptr;
  QByteArray Deflated;
  bool IsDeflated = false;
  bool Stated = false;  // DeflatedSize and CRC are known
  Int64 DeflatedSize = 0;
  Cardinal CRC = 0;
  Int64 Pos = 0;
  zip_error_t Error;

  TPendingEntry() { zip_error_init(&Error); }
  ~TPendingEntry() { zip_error_fini(&Error); }
  TPendingEntry(const TPendingEntry&) = delete;
  TPendingEntry& operator=(const TPendingEntry&) = delete;
  const char* Bytes() const { return Data.constData() + Offset; }

  // False (with the error set) when the bytes could not be deflated.
  bool Deflate() {
    if (IsDeflated) return true;
    try {
      libdeflate_compressor* compressor = Codecs->Deflater();
      const size_t bound = libdeflate_deflate_compress_bound(compressor, size_t(Size));
      QByteArray out(qsizetype(bound), Qt::Uninitialized);
      const size_t n = libdeflate_deflate_compress(compressor, Bytes(), size_t(Size), out.data(), bound);
      if (n == 0) {
        zip_error_set(&Error, ZIP_ER_INTERNAL, 0);
        return false;
      }
      out.truncate(qsizetype(n));
      out.squeeze();
      ++Codecs->Deflations;
      CRC = Cardinal(libdeflate_crc32(0, Bytes(), size_t(Size)));
      DeflatedSize = Int64(n);
      Stated = true;
      Deflated = std::move(out);
      IsDeflated = true;
      return true;
    } catch (const std::exception&) {
      zip_error_set(&Error, ZIP_ER_MEMORY, 0);
      return false;
    }
  }
  void Release() {
    Deflated = QByteArray();
    IsDeflated = false;
  }

  static zip_int64_t DeflatedCallback(void* userdata, void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
    auto* self = static_cast<TPendingEntry*>(userdata);
    switch (cmd) {
      case ZIP_SOURCE_OPEN:
        self->Pos = 0;
        return self->Deflate() ? 0 : -1;
      case ZIP_SOURCE_READ: {
        const Int64 size = self->Deflated.size();
        const Int64 n = std::min<Int64>(Int64(std::min<zip_uint64_t>(len, zip_uint64_t(INT64_MAX))), size - self->Pos);
        if (n <= 0) return 0;
        std::memcpy(data, self->Deflated.constData() + self->Pos, size_t(n));
        self->Pos += n;
        return n;
      }
      case ZIP_SOURCE_CLOSE:
        self->Release();
        return 0;
      case ZIP_SOURCE_FREE:
        return 0;
      case ZIP_SOURCE_STAT: {
        zip_stat_t* st = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, len, &self->Error);
        if (!st) return -1;
        if (!self->Stated && !self->Deflate()) return -1;
        zip_stat_init(st);
        st->size = zip_uint64_t(self->Size);
        st->comp_size = zip_uint64_t(self->DeflatedSize);
        st->crc = self->CRC;
        st->comp_method = ZIP_CM_DEFLATE;
        st->encryption_method = ZIP_EM_NONE;
        st->valid |= ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_CRC | ZIP_STAT_COMP_METHOD |
                     ZIP_STAT_ENCRYPTION_METHOD;
        return sizeof(zip_stat_t);
      }
      case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&self->Error, data, len);
      case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
      default:
        zip_error_set(&self->Error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
  }
};

// libzip reads the archive through this source, straight from the caller's stream: nothing is copied.
struct TWXZipFile::TReadSource {
  TStream* Stream = nullptr;
  Int64 Size = 0;
  Int64 Pos = 0;
  zip_error_t Error;

  explicit TReadSource(TStream& s) : Stream(&s), Size(std::max<Int64>(s.Size(), 0)) { zip_error_init(&Error); }
  ~TReadSource() { zip_error_fini(&Error); }

  static zip_int64_t Callback(void* userdata, void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
    auto* self = static_cast<TReadSource*>(userdata);
    switch (cmd) {
      case ZIP_SOURCE_OPEN:
        self->Pos = 0;
        return 0;
      case ZIP_SOURCE_READ: {
        if (self->Pos >= self->Size) return 0;
        Int64 n = std::min<Int64>(Int64(std::min<zip_uint64_t>(len, zip_uint64_t(INT64_MAX))), self->Size - self->Pos);
        try {
          if (self->Stream->Position() != self->Pos &&
              self->Stream->Seek(self->Pos, TSeekOrigin::soBeginning) != self->Pos) {
            zip_error_set(&self->Error, ZIP_ER_SEEK, 0);
            return -1;
          }
          Int64 got = self->Stream->Read(data, n);
          if (got < 0) {
            zip_error_set(&self->Error, ZIP_ER_READ, 0);
            return -1;
          }
          self->Pos += got;
          return got;
        } catch (const std::exception&) {
          zip_error_set(&self->Error, ZIP_ER_READ, 0);
          return -1;
        }
      }
      case ZIP_SOURCE_CLOSE:
      case ZIP_SOURCE_FREE:
        return 0;
      case ZIP_SOURCE_STAT: {
        zip_stat_t* st = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, len, &self->Error);
        if (!st) return -1;
        zip_stat_init(st);
        st->size = zip_uint64_t(self->Size);
        st->valid |= ZIP_STAT_SIZE;
        return sizeof(zip_stat_t);
      }
      case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&self->Error, data, len);
      case ZIP_SOURCE_SEEK: {
        zip_int64_t pos = zip_source_seek_compute_offset(zip_uint64_t(self->Pos), zip_uint64_t(self->Size), data,
                                                         len, &self->Error);
        if (pos < 0) return -1;
        self->Pos = pos;
        return 0;
      }
      case ZIP_SOURCE_TELL:
        return self->Pos;
      case ZIP_SOURCE_SUPPORTS:
        return ZIP_SOURCE_SUPPORTS_SEEKABLE;
      default:
        zip_error_set(&self->Error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
  }
};

// libzip writes the archive through this sink: into the caller's stream from the position it had when
// the archive was opened, or into a save file that replaces the target file only when complete.
struct TWXZipFile::TWriteSink {
  TStream* Stream = nullptr;
  Int64 Base = 0;
  QString FileName;
  std::unique_ptr<TSaveFile> File;
  Int64 Pos = 0;
  Int64 End = 0;
  QString FailText;
  zip_error_t Error;

  TWriteSink() { zip_error_init(&Error); }
  ~TWriteSink() { zip_error_fini(&Error); }

  bool Begin() {
    Pos = End = 0;
    if (Stream) return true;
    File = std::make_unique<TSaveFile>(FileName);
    if (File->open(QIODevice::WriteOnly)) return true;
    return Fail(SCannotCreateFile(FileName, File->errorString()));
  }
  bool Put(const void* data, Int64 count) {
    try {
      if (Stream) {
        Stream->SetPosition(Base + Pos);
        Stream->WriteBuffer(data, count);
      } else if ((File->pos() != Pos && !File->seek(Pos)) || !File->WriteAll(static_cast<const char*>(data), count)) {
        return Fail(SCannotCreateFile(FileName, File->errorString()));
      }
    } catch (const Exception& e) {
      return Fail(e.Message());
    }
    Pos += count;
    End = std::max(End, Pos);
    return true;
  }
  bool Commit() {
    if (Stream) {
      // A new archive replaces what the stream held from the base on, a longer old archive included.
      try {
        Stream->SetSize(Base + End);
        Stream->SetPosition(Base + End);
      } catch (const Exception& e) {
        return Fail(e.Message());
      }
      return true;
    }
    if (File->Commit()) return true;
    return Fail(SCannotCreateFile(FileName, File->errorString()));
  }
  void Rollback() {
    if (File) File->Cancel();
    File.reset();
  }
  bool WriteWhole(const QByteArray& bytes) {
    if (Begin() && Put(bytes.constData(), bytes.size()) && Commit()) return true;
    Rollback();
    return false;
  }
  bool Fail(const QString& text) {
    if (FailText.isEmpty()) FailText = text;
    zip_error_set(&Error, ZIP_ER_WRITE, 0);
    return false;
  }

  static zip_int64_t Callback(void* userdata, void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
    auto* self = static_cast<TWriteSink*>(userdata);
    switch (cmd) {
      // The archive is always new: there is nothing to read.
      case ZIP_SOURCE_OPEN:
      case ZIP_SOURCE_CLOSE:
      case ZIP_SOURCE_FREE:
      case ZIP_SOURCE_REMOVE:
      case ZIP_SOURCE_READ:
      case ZIP_SOURCE_SEEK:
      case ZIP_SOURCE_TELL:
        return 0;
      case ZIP_SOURCE_STAT: {
        zip_stat_t* st = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, len, &self->Error);
        if (!st) return -1;
        zip_stat_init(st);
        st->size = 0;
        st->valid |= ZIP_STAT_SIZE;
        return sizeof(zip_stat_t);
      }
      case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&self->Error, data, len);
      case ZIP_SOURCE_BEGIN_WRITE:
        return self->Begin() ? 0 : -1;
      case ZIP_SOURCE_WRITE:
        return self->Put(data, Int64(len)) ? zip_int64_t(len) : -1;
      case ZIP_SOURCE_SEEK_WRITE: {
        zip_int64_t pos = zip_source_seek_compute_offset(zip_uint64_t(self->Pos), zip_uint64_t(self->End), data,
                                                         len, &self->Error);
        if (pos < 0) return -1;
        self->Pos = pos;
        return 0;
      }
      case ZIP_SOURCE_TELL_WRITE:
        return self->Pos;
      case ZIP_SOURCE_COMMIT_WRITE:
        return self->Commit() ? 0 : -1;
      case ZIP_SOURCE_ROLLBACK_WRITE:
        self->Rollback();
        return 0;
      case ZIP_SOURCE_SUPPORTS:
        return ZIP_SOURCE_SUPPORTS_WRITABLE;
      default:
        zip_error_set(&self->Error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
  }
};

TWXZipFile::TWXZipFile() : FCodecs(std::make_unique<TCodecs>()) {}

Int64 TWXZipFile::Deflations() const { return FCodecs->Deflations; }

TWXZipFile::~TWXZipFile() { Discard(); }

void TWXZipFile::Open(const QString& fileName, TZipMode mode) {
  if (FMode != TZipMode::zmClosed) Close();
  switch (mode) {
    case TZipMode::zmRead: {
      auto stream = std::make_unique<TFileStream>(fileName, TFileMode::fmOpenRead);
      OpenRead(*stream);
      FOwnedStream = std::move(stream);
      break;
    }
    case TZipMode::zmWrite: {
      auto sink = std::make_unique<TWriteSink>();
      sink->FileName = fileName;
      OpenWrite(std::move(sink));
      break;
    }
    case TZipMode::zmClosed:
      throw EArgumentException(SZipInvalidMode());
  }
}

void TWXZipFile::Open(TStream& stream, TZipMode mode) {
  if (FMode != TZipMode::zmClosed) Close();
  switch (mode) {
    case TZipMode::zmRead:
      OpenRead(stream);
      break;
    case TZipMode::zmWrite: {
      auto sink = std::make_unique<TWriteSink>();
      sink->Stream = &stream;
      sink->Base = stream.Position();
      OpenWrite(std::move(sink));
      break;
    }
    case TZipMode::zmClosed:
      throw EArgumentException(SZipInvalidMode());
  }
}

void TWXZipFile::OpenRead(TStream& stream) {
  // libzip takes a stream of no bytes for an archive without entries; it is no archive at all.
  if (stream.Size() < 22) throw EZipException(SZipNotAnArchive());
  auto source = std::make_unique<TReadSource>(stream);
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* src = zip_source_function_create(&TReadSource::Callback, source.get(), &error);
  zip_t* za = src ? zip_open_from_source(src, ZIP_RDONLY, &error) : nullptr;
  if (!za) {
    if (src) zip_source_free(src);
    QString why = LibzipText(&error);
    zip_error_fini(&error);
    // A cut or damaged end of the archive: what the local headers still hold is read.
    FSource = std::make_unique<TReadSource>(stream);
    if (ScanLocalHeaders(stream)) return;
    FSource.reset();
    throw EZipException(SZipInvalid(why));
  }
  zip_error_fini(&error);

  zip_int64_t count = zip_get_num_entries(za, 0);
  QStringList names;
  QHash<QString, int> index;
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* raw = zip_get_name(za, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
    QString name = raw ? QString::fromUtf8(raw) : QString();
    QString key = name.toCaseFolded();
    // The first entry of a name wins, as a front-to-back search would find it.
    if (!index.contains(key)) index.insert(key, int(i));
    names.append(std::move(name));
  }

  FZip = za;
  FSource = std::move(source);
  FNames = std::move(names);
  FIndex = std::move(index);
  FMode = TZipMode::zmRead;
  FTotalExtracted = 0;
  FDamage.assign(size_t(count), QString());
  try {
    CheckOverlaps(stream);
  } catch (...) {
    Discard();
    // A central directory that does not hold together: the local headers may.
    FSource = std::make_unique<TReadSource>(stream);
    if (ScanLocalHeaders(stream)) return;
    FSource.reset();
    throw;
  }
}

// Reads the entries front to back from their local headers, each beginning where the one before ended,
// so that none can overlap another. Stops at the first thing that is no local header; an entry whose data
// is cut off is listed, as damaged.
TWXZipFile::TLocalScan TWXZipFile::ScanLocal(TStream& stream) {
  const uint64_t size = uint64_t(std::max<Int64>(stream.Size(), 0));
  TLocalScan scan;
  for (uint64_t pos = 0; pos + 30 <= size && scan.Entries.size() < 65535 * 16;) {
    uchar h[30];
    if (!ReadAt(stream, pos, h, sizeof h) || std::memcmp(h, "PK\3\4", 4) != 0) break;
    const uint16_t flags = Get16(h + 6);
    const uint64_t nameLength = Get16(h + 26), extraLength = Get16(h + 28);
    QByteArray nameAndExtra(qsizetype(nameLength + extraLength), Qt::Uninitialized);
    if (!ReadAt(stream, pos + 30, nameAndExtra.data(), nameLength + extraLength)) break;
    // Sizes in a data descriptor after the data are not known here: the next header cannot be found.
    if (flags & 8) break;
    TLocalEntry e;
    e.HeaderOffset = Int64(pos);
    e.Method = Get16(h + 8);
    e.Encrypted = (flags & 1) != 0;
    e.CRC = Get32(h + 14);
    uint64_t compressed = Get32(h + 18), uncompressed = Get32(h + 22);
    const auto* x = reinterpret_cast<const uchar*>(nameAndExtra.constData()) + nameLength;
    for (uint64_t left = extraLength; left >= 4;) {
      const uint64_t id = Get16(x), length = Get16(x + 2);
      if (length > left - 4) break;
      if (id == 1) {
        const uchar* f = x + 4;
        uint64_t fieldLeft = length;
        for (uint64_t* v : {&uncompressed, &compressed}) {
          if (*v != 0xFFFFFFFFu || fieldLeft < 8) continue;
          *v = Get64(f);
          f += 8;
          fieldLeft -= 8;
        }
      }
      x += 4 + length;
      left -= 4 + length;
    }
    const uint64_t dataStart = pos + 30 + nameLength + extraLength;
    if (compressed > uint64_t(INT64_MAX) || uncompressed > uint64_t(INT64_MAX)) break;
    e.DataOffset = Int64(dataStart);
    e.CompressedSize = Int64(compressed);
    e.UncompressedSize = Int64(uncompressed);
    const bool cut = compressed > size - dataStart;
    QString name = QString::fromUtf8(nameAndExtra.constData(), qsizetype(nameLength));
    QString key = name.toCaseFolded();
    if (!scan.Index.contains(key)) scan.Index.insert(key, int(scan.Entries.size()));
    scan.Names.append(std::move(name));
    scan.Entries.push_back(e);
    scan.Damage.push_back(cut ? ZB_RESSTR("Zip", "The entry is cut short") : QString());
    if (cut) break;
    ++scan.Whole;
    pos = dataStart + compressed;
  }
  return scan;
}

// The archive as its local headers hold it; true when at least one entry is whole.
bool TWXZipFile::ScanLocalHeaders(TStream& stream) {
  TLocalScan scan = ScanLocal(stream);
  if (scan.Whole == 0) return false;
  FNames = std::move(scan.Names);
  FIndex = std::move(scan.Index);
  FLocal = std::move(scan.Entries);
  FDamage = std::move(scan.Damage);
  FMode = TZipMode::zmRead;
  FTotalExtracted = 0;
  return true;
}

// Entries whose data ranges overlap (many directory entries on the same data: a zip bomb) are not read.
// libzip does not tell where an entry lies, so the central directory is read here as well: every
// directory that an end record in the archive's tail names and that lists libzip's entries (their sizes
// and CRCs, in order) is checked, so that no second directory can hide what libzip reads.
void TWXZipFile::CheckOverlaps(TStream& stream) {
  const Int64 count = FNames.size();
  if (count == 0) return;
  // What libzip read of each entry; names are left out, as libzip may take them from an extra field.
  std::vector<TDirectoryEntry> known;
  known.reserve(size_t(count));
  for (Int64 i = 0; i < count; ++i) {
    zip_stat_t st;
    constexpr zip_uint64_t kNeeded = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE;
    if (zip_stat_index(FZip, zip_uint64_t(i), 0, &st) != 0 || (st.valid & kNeeded) != kNeeded)
      throw EZipException(SZipEntryUnreadable(i));
    known.push_back({st.comp_size, st.size, st.crc, 0, (st.valid & ZIP_STAT_CRC) != 0});
  }

  // The end record, a comment of up to 64 KiB and the zip64 locator before it.
  const uint64_t size = uint64_t(std::max<Int64>(stream.Size(), 0));
  const uint64_t tailStart = size > 65535 + 22 + 20 ? size - (65535 + 22 + 20) : 0;
  QByteArray tail(qsizetype(size - tailStart), Qt::Uninitialized);
  if (!ReadAt(stream, tailStart, tail.data(), uint64_t(tail.size())))
    throw EZipException(SZipReadError());

  int checked = 0;
  // A tail full of end records must not make this read the archive thousands of times over.
  uint64_t budget = 4 * size + 65536;
  std::set<std::pair<uint64_t, uint64_t>> seen;
  for (qsizetype at = tail.lastIndexOf(QByteArray("PK\5\6", 4)); at >= 0;
       at = at > 0 ? tail.lastIndexOf(QByteArray("PK\5\6", 4), at - 1) : -1) {
    if (tail.size() - at < 22) continue;
    const auto* end = reinterpret_cast<const uchar*>(tail.constData() + at);
    // The entry count, as zip64 or modulo 65536, must be libzip's.
    if (Get16(end + 10) != 0xFFFF && Get16(end + 10) != (count & 0xFFFF)) continue;
    std::vector<TDirectoryEntry> entries;
    const bool read = ReadCentralDirectory(stream, tailStart + uint64_t(at), entries, budget, seen);
    if (budget == 0) throw EZipException(SZipInvalid(ZB_RESSTR("Zip", "Too many central directories")));
    if (!read ||
        !std::equal(entries.begin(), entries.end(), known.begin(), known.end(),
                    [](const TDirectoryEntry& a, const TDirectoryEntry& b) {
                      return a.CompressedSize == b.CompressedSize && a.UncompressedSize == b.UncompressedSize &&
                             (!b.HasCRC || a.CRC == b.CRC);
                    }))
      continue;
    if (++checked == 1) {
      FDirectoryOffsets.clear();
      for (const TDirectoryEntry& e : entries) FDirectoryOffsets.push_back(e.LocalOffset);
    }

    // Each entry occupies its local header and its data.
    struct TRange {
      uint64_t Begin, End;
      size_t Index;
    };
    std::vector<TRange> ranges;
    ranges.reserve(entries.size());
    for (const TDirectoryEntry& e : entries) {
      uchar local[30];
      uint64_t dataStart = e.LocalOffset + 30;
      if (ReadAt(stream, e.LocalOffset, local, sizeof local) && std::memcmp(local, "PK\3\4", 4) == 0)
        dataStart += uint64_t(Get16(local + 26)) + Get16(local + 28);
      const uint64_t end = dataStart + e.CompressedSize;
      ranges.push_back({e.LocalOffset, end < dataStart ? UINT64_MAX : end, ranges.size()});
    }
    std::stable_sort(ranges.begin(), ranges.end(), [](const TRange& a, const TRange& b) { return a.Begin < b.Begin; });
    // An entry that runs into the next one is not read: a wrong size or name length costs that entry
    // alone, and of entries stacked on the same bytes only the innermost is read, once.
    for (size_t i = 0; i + 1 < ranges.size(); ++i)
      if (ranges[i + 1].Begin < ranges[i].End) FDamage[ranges[i].Index] = ZB_RESSTR("Zip", "Entries overlap");
  }
  if (checked == 0) throw EZipException(SZipInvalid(ZB_RESSTR("Zip", "Inconsistent central directory")));
}

void TWXZipFile::OpenWrite(std::unique_ptr<TWriteSink> sink) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* src = zip_source_function_create(&TWriteSink::Callback, sink.get(), &error);
  zip_t* za = src ? zip_open_from_source(src, ZIP_CREATE | ZIP_TRUNCATE, &error) : nullptr;
  if (!za) {
    if (src) zip_source_free(src);
    QString why = LibzipText(&error);
    zip_error_fini(&error);
    throw EZipException(SZipWriteError(why));
  }
  zip_error_fini(&error);
  FZip = za;
  FSink = std::move(sink);
  FMode = TZipMode::zmWrite;
}

void TWXZipFile::Close() {
  if (FMode != TZipMode::zmWrite) {
    Discard();
    return;
  }
  bool ok;
  QString why;
  if (zip_get_num_entries(FZip, 0) == 0) {
    // libzip writes nothing at all for an archive without entries, which no reader accepts.
    zip_discard(FZip);
    FZip = nullptr;
    ok = FSink->WriteWhole(EmptyArchive());
  } else {
    ok = zip_close(FZip) == 0;
    if (ok) FZip = nullptr;
    else why = QString::fromUtf8(zip_strerror(FZip));
  }
  std::unique_ptr<TWriteSink> sink = std::move(FSink);
  Discard();
  if (ok) return;
  if (!sink->FailText.isEmpty()) {
    if (sink->Stream) throw EWriteError(sink->FailText);
    throw EFCreateError(sink->FailText);
  }
  throw EZipException(SZipWriteError(why));
}

void TWXZipFile::Discard() {
  if (FZip) zip_discard(FZip);
  FZip = nullptr;
  FPending.clear();  // after libzip let go of their sources
  FTotalExtracted = 0;
  FSink.reset();  // a save file that was not committed is dropped: the old file stays
  FSource.reset();
  FOwnedStream.reset();
  FNames.clear();
  FIndex.clear();
  FDamage.clear();
  FLocal.clear();
  FDirectoryOffsets.clear();
  FScan.reset();
  FScanOwner.clear();
  FRepairs.clear();
  FMode = TZipMode::zmClosed;
}

void TWXZipFile::CheckMode(TZipMode mode) const {
  if (FMode != mode)
    throw EZipException(SZipNotOpen(mode == TZipMode::zmRead));
}

void TWXZipFile::CheckIndex(int index) const {
  if (index < 0 || index >= FNames.size())
    throw EArgumentOutOfRangeException(SZipIndexOutOfRange(index));
}

QString TWXZipFile::FileName(int index) const {
  CheckIndex(index);
  return FNames[index];
}

int TWXZipFile::IndexOf(const QString& fileName) const { return FIndex.value(fileName.toCaseFolded(), -1); }

TZipHeader TWXZipFile::FileInfo(int index) const {
  CheckIndex(index);
  TZipHeader h;
  h.FileName = FNames[index];
  if (Recovered()) {
    const TLocalEntry& e = FLocal[size_t(index)];
    h.UncompressedSize = e.UncompressedSize;
    h.CompressedSize = e.CompressedSize;
    h.CRC32 = e.CRC;
    h.CompressionMethod = e.Method;
    h.Encrypted = e.Encrypted;
    return h;
  }
  zip_stat_t st;
  if (zip_stat_index(FZip, zip_uint64_t(index), 0, &st) != 0) throw EZipException(ReadErrorText());
  if (st.valid & ZIP_STAT_SIZE) h.UncompressedSize = Int64(std::min<zip_uint64_t>(st.size, INT64_MAX));
  if (st.valid & ZIP_STAT_COMP_SIZE) h.CompressedSize = Int64(std::min<zip_uint64_t>(st.comp_size, INT64_MAX));
  if (st.valid & ZIP_STAT_CRC) h.CRC32 = st.crc;
  if (st.valid & ZIP_STAT_COMP_METHOD) h.CompressionMethod = st.comp_method;
  if (st.valid & ZIP_STAT_ENCRYPTION_METHOD) h.Encrypted = st.encryption_method != ZIP_EM_NONE;
  return h;
}

void TWXZipFile::ExtractToStream(const QString& fileName, TMemoryStream& outStream) {
  CheckMode(TZipMode::zmRead);
  int index = IndexOf(fileName);
  if (index < 0) throw EZipFileNotFoundException(SZipFileNotFound(fileName));
  ExtractToStream(index, outStream);
}

QString TWXZipFile::EntryDamage(int index) const {
  CheckIndex(index);
  return size_t(index) < FDamage.size() ? FDamage[size_t(index)] : QString();
}

// The declared size is the archive's claim, not a fact: it bounds the work, and the data must match it.
void TWXZipFile::CheckBounds(Int64 size, const QString& name) {
  if (size < 0) throw EZipException(ReadErrorText());
  if (size > std::max<Int64>(FMaxEntrySize, 0)) throw EZipException(SZipEntryTooLarge(name, size, FMaxEntrySize));
  if (size > std::max<Int64>(FMaxTotalSize - FTotalExtracted, 0))
    throw EZipException(SZipTotalTooLarge(name, FMaxTotalSize));
}

void TWXZipFile::ExtractToStream(int index, TMemoryStream& outStream) {
  CheckMode(TZipMode::zmRead);
  CheckIndex(index);
  if (Recovered()) {
    if (!FDamage[size_t(index)].isEmpty()) throw EZipException(SZipInvalid(FDamage[size_t(index)]));
    ExtractLocal(FLocal[size_t(index)], FNames[index], outStream);
    return;
  }
  const Int64 total = FTotalExtracted, oldSize = outStream.Size(), start = outStream.Position();
  try {
    if (!FDamage[size_t(index)].isEmpty()) throw EZipException(SZipInvalid(FDamage[size_t(index)]));
    ExtractFromDirectory(index, outStream);
  } catch (const EZipException&) {
    // A directory record that disagrees with the entry's local header: the local header, checked
    // against what inflates there, is read instead. The failed attempt's bytes make way for it.
    const Int64 failedTotal = FTotalExtracted;
    FTotalExtracted = total;
    TMemoryStream repaired;
    if (!ExtractFromLocalHeader(index, repaired)) {
      FTotalExtracted = failedTotal;
      throw;
    }
    outStream.SetSize(oldSize);
    outStream.SetPosition(start);
    outStream.WriteBuffer(repaired.Bytes().constData(), repaired.Size());
  }
}

bool TWXZipFile::ExtractFromLocalHeader(int index, TMemoryStream& outStream) {
  if (!FScan) {
    FScan = std::make_unique<TLocalScan>(ScanLocal(*FSource->Stream));
    FScanOwner.assign(FScan->Entries.size(), -1);
  }
  const int at = FScan->Index.value(FNames[index].toCaseFolded(), -1);
  if (at < 0 || (FScanOwner[size_t(at)] >= 0 && FScanOwner[size_t(at)] != index) ||
      !FScan->Damage[size_t(at)].isEmpty())
    return false;
  const TLocalEntry& local = FScan->Entries[size_t(at)];
  // The same record in both places: the data itself is damaged, and reads no better from here.
  zip_stat_t st;
  if (zip_stat_index(FZip, zip_uint64_t(index), 0, &st) == 0 && size_t(index) < FDirectoryOffsets.size() &&
      FDirectoryOffsets[size_t(index)] == uint64_t(local.HeaderOffset) && (st.valid & ZIP_STAT_SIZE) &&
      Int64(st.size) == local.UncompressedSize && (st.valid & ZIP_STAT_COMP_SIZE) &&
      Int64(st.comp_size) == local.CompressedSize && (!(st.valid & ZIP_STAT_CRC) || st.crc == local.CRC))
    return false;
  // Each local entry stands in for one directory record at most: records that all name the same bytes
  // do not all expand them.
  FScanOwner[size_t(at)] = index;
  try {
    ExtractLocal(local, FNames[index], outStream);
  } catch (const EZipException&) {
    return false;
  }
  if (!FRepairs.contains(SZipEntryRepaired(FNames[index]))) FRepairs << SZipEntryRepaired(FNames[index]);
  return true;
}

void TWXZipFile::ExtractFromDirectory(int index, TMemoryStream& outStream) {
  zip_stat_t st;
  if (zip_stat_index(FZip, zip_uint64_t(index), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
    throw EZipException(ReadErrorText());
  CheckBounds(Int64(std::min<zip_uint64_t>(st.size, INT64_MAX)), FNames[index]);
  // No passwords: an encrypted entry cannot be read.
  if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
    throw EZipException(ReadErrorText());
  const Int64 size = Int64(st.size);
  FTotalExtracted += size;
  constexpr zip_uint64_t kDeflatedInfo = ZIP_STAT_COMP_METHOD | ZIP_STAT_COMP_SIZE | ZIP_STAT_CRC;
  if ((st.valid & kDeflatedInfo) == kDeflatedInfo && st.comp_method == ZIP_CM_DEFLATE)
    ExtractDeflated(index, size, Int64(std::min<zip_uint64_t>(st.comp_size, INT64_MAX)), st.crc, outStream);
  else
    ExtractThroughLibzip(index, size, (st.valid & ZIP_STAT_COMP_METHOD) && st.comp_method == ZIP_CM_STORE, outStream);
}

// The raw deflated bytes come through libzip; libdeflate inflates them in one go straight into the
// output, which must then hold exactly the declared size with the declared CRC.
void TWXZipFile::ExtractDeflated(int index, Int64 size, Int64 compressedSize, Cardinal crc,
                                 TMemoryStream& outStream) {
  // Deflate inflates no byte to more than 1032: a larger declared size is a lie, and is not allocated.
  if (compressedSize > FSource->Size || size > compressedSize * 1032 + 64) throw EZipException(ReadErrorText());
  zip_file_t* f = zip_fopen_index(FZip, zip_uint64_t(index), ZIP_FL_COMPRESSED);
  if (!f) throw EZipException(ReadErrorText());
  TZipFileCloser closer(f);
  std::unique_ptr<char[]> in(new char[size_t(std::max<Int64>(compressedSize, 1))]);
  for (Int64 done = 0; done < compressedSize;) {
    const zip_int64_t got = zip_fread(f, in.get() + done, zip_uint64_t(compressedSize - done));
    if (got <= 0) ThrowFileError(f);
    done += got;
  }
  Inflate(in.get(), compressedSize, size, crc, outStream);
}

void TWXZipFile::Inflate(const char* in, Int64 compressedSize, Int64 size, Cardinal crc, TMemoryStream& outStream) {
  TOutputWindow window(outStream, size);
  // An empty entry may have no deflated bytes at all.
  if (compressedSize > 0 || size > 0) {
    size_t actual = 0;
    const libdeflate_result result = libdeflate_deflate_decompress(
        FCodecs->Inflater(), in, size_t(compressedSize), window.Data(), size_t(size), &actual);
    // Short data, data that would go on past the declared size, and damaged data alike.
    if (result != LIBDEFLATE_SUCCESS || Int64(actual) != size) throw EZipException(ReadErrorText());
  }
  window.Keep();
  if (Cardinal(libdeflate_crc32(0, window.Data(), size_t(size))) != crc) throw EZipCRCException(ReadErrorText());
}

// An entry by its local header, straight from the stream: stored or deflated, never encrypted.
void TWXZipFile::ExtractLocal(const TLocalEntry& e, const QString& name, TMemoryStream& outStream) {
  CheckBounds(e.UncompressedSize, name);
  if (e.Encrypted || (e.Method != 0 && e.Method != 8)) throw EZipException(ReadErrorText());
  const Int64 size = e.UncompressedSize, compressedSize = e.CompressedSize;
  if (e.Method == 0 ? compressedSize != size : size > compressedSize * 1032 + 64) throw EZipException(ReadErrorText());
  FTotalExtracted += size;
  TStream& stream = *FSource->Stream;
  if (e.Method == 0) {
    TOutputWindow window(outStream, size);
    if (!ReadAt(stream, uint64_t(e.DataOffset), window.Data(), uint64_t(size))) throw EZipException(ReadErrorText());
    window.Keep();
    if (Cardinal(libdeflate_crc32(0, window.Data(), size_t(size))) != e.CRC) throw EZipCRCException(ReadErrorText());
    return;
  }
  std::unique_ptr<char[]> in(new char[size_t(std::max<Int64>(compressedSize, 1))]);
  if (!ReadAt(stream, uint64_t(e.DataOffset), in.get(), uint64_t(compressedSize))) throw EZipException(ReadErrorText());
  Inflate(in.get(), compressedSize, size, e.CRC, outStream);
}

// Stored entries and other methods: libzip copies or decompresses, and checks the CRC at the end.
void TWXZipFile::ExtractThroughLibzip(int index, Int64 size, bool stored, TMemoryStream& outStream) {
  // A stored entry cannot be larger than the archive that holds it.
  if (stored && size > FSource->Size) throw EZipException(ReadErrorText());
  zip_file_t* f = zip_fopen_index(FZip, zip_uint64_t(index), 0);
  if (!f) throw EZipException(ReadErrorText());
  TZipFileCloser closer(f);
  TOutputWindow window(outStream, size);
  for (Int64 done = 0; done < size;) {
    const zip_int64_t got = zip_fread(f, window.Data() + done, zip_uint64_t(std::min(size - done, ChunkSize)));
    if (got <= 0) ThrowFileError(f);  // the bytes so far are cut off again: the window is not full
    done += got;
  }
  // Nothing may follow the declared size; reading on to the end lets libzip check the CRC.
  char probe;
  const zip_int64_t more = zip_fread(f, &probe, 1);
  if (more == 0) {
    window.Keep();
    return;
  }
  if (more < 0 && zip_error_code_zip(zip_file_get_error(f)) == ZIP_ER_CRC) {
    window.Keep();  // all bytes were written, as for a deflated entry
    throw EZipCRCException(ReadErrorText());
  }
  throw EZipException(ReadErrorText());
}

// The local header of the entry, for a salvage: the recovered archive's own, or the one of that name.
const TWXZipFile::TLocalEntry* TWXZipFile::SalvageSource(int index) {
  if (Recovered()) return &FLocal[size_t(index)];
  if (!FScan) {
    FScan = std::make_unique<TLocalScan>(ScanLocal(*FSource->Stream));
    FScanOwner.assign(FScan->Entries.size(), -1);
  }
  const int at = FScan->Index.value(FNames[index].toCaseFolded(), -1);
  return at < 0 ? nullptr : &FScan->Entries[size_t(at)];
}

Int64 TWXZipFile::ExtractSalvage(int index, TMemoryStream& outStream) {
  CheckMode(TZipMode::zmRead);
  CheckIndex(index);
  const TLocalEntry* e = SalvageSource(index);
  if (!e || e->Encrypted || (e->Method != 0 && e->Method != 8)) return 0;
  TStream& stream = *FSource->Stream;
  const Int64 available = std::max<Int64>(FSource->Size - e->DataOffset, 0);
  const Int64 compressedSize = std::min(e->CompressedSize, available);
  // No more than the entry claims and the bounds allow; damaged data may inflate on into garbage.
  Int64 cap = std::min(std::max<Int64>(FMaxEntrySize, 0), std::max<Int64>(FMaxTotalSize - FTotalExtracted, 0));
  cap = std::min(cap, e->Method == 0 ? compressedSize : compressedSize * 1032 + 64);
  if (e->UncompressedSize > 0) cap = std::min(cap, e->UncompressedSize);
  if (cap <= 0 || compressedSize <= 0) return 0;
  QByteArray in(qsizetype(compressedSize), Qt::Uninitialized);
  if (!ReadAt(stream, uint64_t(e->DataOffset), in.data(), uint64_t(compressedSize))) return 0;
  QByteArray out;
  if (e->Method == 0) {
    out = in.left(qsizetype(cap));
  } else {
    z_stream z{};
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return 0;
    out.resize(qsizetype(std::min<Int64>(cap, ChunkSize)));
    z.next_in = reinterpret_cast<Bytef*>(in.data());
    z.avail_in = uInt(std::min<Int64>(compressedSize, Int64(UINT_MAX)));
    Int64 done = 0;
    for (;;) {
      if (done == out.size()) {
        if (done >= cap) break;
        out.resize(qsizetype(std::min<Int64>(cap, done + ChunkSize)));
      }
      z.next_out = reinterpret_cast<Bytef*>(out.data() + done);
      z.avail_out = uInt(out.size() - done);
      const int rc = inflate(&z, Z_NO_FLUSH);
      done = out.size() - Int64(z.avail_out);
      // The end of the stream, damaged data, or data that ends before its end: what came out is kept.
      if (rc != Z_OK) break;
    }
    inflateEnd(&z);
    out.resize(qsizetype(done));
  }
  if (out.isEmpty()) return 0;
  FTotalExtracted += out.size();
  outStream.WriteBuffer(out.constData(), out.size());
  return out.size();
}

void TWXZipFile::AddFromStream(const QString& fileName, TStream& inStream, bool doCompress) {
  CheckMode(TZipMode::zmWrite);
  QString key = fileName.toCaseFolded();
  if (FIndex.contains(key))
    throw EZipException(SZipDuplicateName(fileName));

  auto entry = std::make_unique<TPendingEntry>();
  if (auto* memory = dynamic_cast<TMemoryStream*>(&inStream)) {
    // The buffer itself, shared: nothing is copied unless one side changes it later.
    entry->Data = memory->Bytes();
    entry->Offset = std::clamp<Int64>(memory->Position(), 0, entry->Data.size());
    memory->Seek(0, TSeekOrigin::soEnd);
  } else {
    entry->Data = inStream.ReadRemaining();
  }
  entry->Size = entry->Data.size() - entry->Offset;

  zip_source_t* src;
  if (doCompress) {
    entry->Codecs = FCodecs.get();
    src = zip_source_function(FZip, &TPendingEntry::DeflatedCallback, entry.get());
  } else {
    src = zip_source_buffer(FZip, entry->Bytes(), zip_uint64_t(entry->Size), 0);
  }
  if (!src)
    throw EZipException(SZipWriteError(QString::fromUtf8(zip_strerror(FZip))));
  QByteArray name = fileName.toUtf8();
  zip_int64_t index = zip_file_add(FZip, name.constData(), src, ZIP_FL_ENC_UTF_8);
  if (index < 0) {
    zip_source_free(src);
    throw EZipException(SZipWriteError(QString::fromUtf8(zip_strerror(FZip))));
  }
  // libzip holds the source from here on, even when the entry is deleted again below.
  FPending.push_back(std::move(entry));
  // No external attributes, made on NTFS: unzip then keeps UTF-8 names (it recodes names made on MS-DOS)
  // and gives the files the usual permissions (made on Unix, it would give none). A deflated entry keeps
  // libzip's default method, under which libzip writes the deflated bytes as they are.
  if ((!doCompress && zip_set_file_compression(FZip, zip_uint64_t(index), ZIP_CM_STORE, 0) != 0) ||
      zip_file_set_external_attributes(FZip, zip_uint64_t(index), 0, ZIP_OPSYS_WINDOWS_NTFS, 0) != 0) {
    QString why = QString::fromUtf8(zip_strerror(FZip));
    zip_delete(FZip, zip_uint64_t(index));
    throw EZipException(SZipWriteError(why));
  }
  FNames.append(fileName);
  FIndex.insert(key, int(index));
}

bool TWXZipFile::IsValid(const QString& fileName) {
  try {
    TWXZipFile z;
    z.Open(fileName, TZipMode::zmRead);
    return true;
  } catch (const Exception&) {
    return false;
  }
}

bool TWXZipFile::IsValid(TStream& stream) {
  const Int64 keep = stream.Position();
  bool valid;
  try {
    TWXZipFile z;
    z.Open(stream, TZipMode::zmRead);
    valid = true;
  } catch (const Exception&) {
    valid = false;
  }
  stream.SetPosition(keep);
  return valid;
}
