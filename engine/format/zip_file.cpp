#include "engine/format/zip_file.h"

#include <QSaveFile>

#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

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

}  // namespace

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
  std::unique_ptr<QSaveFile> File;
  Int64 Pos = 0;
  Int64 End = 0;
  QString FailText;
  zip_error_t Error;

  TWriteSink() { zip_error_init(&Error); }
  ~TWriteSink() { zip_error_fini(&Error); }

  bool Begin() {
    Pos = End = 0;
    if (Stream) return true;
    File = std::make_unique<QSaveFile>(FileName);
    if (File->open(QIODevice::WriteOnly)) return true;
    return Fail(QStringLiteral("Cannot create file \"%1\". %2").arg(FileName, File->errorString()));
  }
  bool Put(const void* data, Int64 count) {
    try {
      if (Stream) {
        Stream->SetPosition(Base + Pos);
        Stream->WriteBuffer(data, count);
      } else if ((File->pos() != Pos && !File->seek(Pos)) || File->write(static_cast<const char*>(data), count) != count) {
        return Fail(QStringLiteral("Cannot create file \"%1\". %2").arg(FileName, File->errorString()));
      }
    } catch (const Exception& e) {
      return Fail(e.Message());
    }
    Pos += count;
    End = std::max(End, Pos);
    return true;
  }
  bool Commit() {
    // A full disk shows only when the buffer is flushed, which commit does not check.
    if (Stream || (File->flush() && File->commit())) return true;
    return Fail(QStringLiteral("Cannot create file \"%1\". %2").arg(FileName, File->errorString()));
  }
  void Rollback() {
    if (File) File->cancelWriting();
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

TWXZipFile::TWXZipFile() = default;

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
      throw EArgumentException(QStringLiteral("Invalid zip file mode"));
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
      throw EArgumentException(QStringLiteral("Invalid zip file mode"));
  }
}

void TWXZipFile::OpenRead(TStream& stream) {
  // libzip takes a stream of no bytes for an archive without entries; it is no archive at all.
  if (stream.Size() < 22) throw EZipException(QStringLiteral("Invalid zip file: Not a zip archive"));
  auto source = std::make_unique<TReadSource>(stream);
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* src = zip_source_function_create(&TReadSource::Callback, source.get(), &error);
  zip_t* za = src ? zip_open_from_source(src, ZIP_RDONLY, &error) : nullptr;
  if (!za) {
    if (src) zip_source_free(src);
    QString why = LibzipText(&error);
    zip_error_fini(&error);
    throw EZipException(QStringLiteral("Invalid zip file: %1").arg(why));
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
    throw EZipException(QStringLiteral("Error writing zip file: %1").arg(why));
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
  throw EZipException(QStringLiteral("Error writing zip file: %1").arg(why));
}

void TWXZipFile::Discard() {
  if (FZip) zip_discard(FZip);
  FZip = nullptr;
  FSink.reset();  // a save file that was not committed is dropped: the old file stays
  FSource.reset();
  FOwnedStream.reset();
  FNames.clear();
  FIndex.clear();
  FMode = TZipMode::zmClosed;
}

void TWXZipFile::CheckMode(TZipMode mode) const {
  if (FMode != mode)
    throw EZipException(mode == TZipMode::zmRead ? QStringLiteral("Zip file is not open for reading")
                                                 : QStringLiteral("Zip file is not open for writing"));
}

void TWXZipFile::CheckIndex(int index) const {
  if (index < 0 || index >= FNames.size())
    throw EArgumentOutOfRangeException(QStringLiteral("Zip entry index %1 out of range").arg(index));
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
  if (index < 0) throw EZipFileNotFoundException(QStringLiteral("File \"%1\" not found in zip file").arg(fileName));
  ExtractToStream(index, outStream);
}

void TWXZipFile::ExtractToStream(int index, TMemoryStream& outStream) {
  CheckMode(TZipMode::zmRead);
  CheckIndex(index);
  zip_stat_t st;
  if (zip_stat_index(FZip, zip_uint64_t(index), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
    throw EZipException(ReadErrorText());
  // The declared size is the archive's claim, not a fact: it bounds the work, and the data must match it.
  if (st.size > zip_uint64_t(std::max<Int64>(FMaxEntrySize, 0))) throw EZipException(ReadErrorText());

  zip_file_t* f = zip_fopen_index(FZip, zip_uint64_t(index), 0);
  if (!f) throw EZipException(ReadErrorText());
  TZipFileCloser closer(f);

  uLong crc = crc32(0L, Z_NULL, 0);
  Int64 remaining = Int64(st.size);
  Int64 chunk = std::min(ChunkSize, remaining);
  if (remaining > 0) {
    std::unique_ptr<char[]> buffer(new char[size_t(chunk)]);
    while (chunk > 0) {
      zip_int64_t got = zip_fread(f, buffer.get(), zip_uint64_t(chunk));
      if (got != chunk) throw EZipException(ReadErrorText());
      outStream.WriteBuffer(buffer.get(), chunk);
      crc = crc32(crc, reinterpret_cast<const Bytef*>(buffer.get()), uInt(chunk));
      remaining -= chunk;
      if (remaining < chunk) chunk = remaining;
    }
  }
  // Nothing may follow the declared size. Reading on to the end also lets libzip finish its own checks.
  char probe;
  if (zip_fread(f, &probe, 1) != 0) throw EZipException(ReadErrorText());
  if ((st.valid & ZIP_STAT_CRC) && Cardinal(crc) != st.crc) throw EZipCRCException(ReadErrorText());
}

void TWXZipFile::AddFromStream(const QString& fileName, TStream& inStream, bool doCompress) {
  CheckMode(TZipMode::zmWrite);
  QString key = fileName.toCaseFolded();
  if (FIndex.contains(key))
    throw EZipException(QStringLiteral("Duplicate name in zip file: \"%1\"").arg(fileName));

  // libzip reads an entry's source only in zip_close; it gets its own copy, which it frees.
  Int64 size = std::max<Int64>(inStream.Size() - inStream.Position(), 0);
  void* copy = nullptr;
  if (size > 0) {
    copy = std::malloc(size_t(size));
    if (!copy) throw EOutOfMemory(QStringLiteral("Out of memory"));
    try {
      size = std::max<Int64>(inStream.Read(copy, size), 0);
    } catch (...) {
      std::free(copy);
      throw;
    }
  }
  zip_source_t* src = zip_source_buffer(FZip, copy, zip_uint64_t(size), 1);
  if (!src) {
    std::free(copy);
    throw EZipException(QStringLiteral("Error writing zip file: %1").arg(QString::fromUtf8(zip_strerror(FZip))));
  }
  QByteArray name = fileName.toUtf8();
  zip_int64_t index = zip_file_add(FZip, name.constData(), src, ZIP_FL_ENC_UTF_8);
  if (index < 0) {
    zip_source_free(src);
    throw EZipException(QStringLiteral("Error writing zip file: %1").arg(QString::fromUtf8(zip_strerror(FZip))));
  }
  // No external attributes, made on NTFS: unzip then keeps UTF-8 names (it recodes names made on MS-DOS)
  // and gives the files the usual permissions (made on Unix, it would give none). Deflate at zlib's
  // default level 6.
  if (zip_set_file_compression(FZip, zip_uint64_t(index), doCompress ? ZIP_CM_DEFLATE : ZIP_CM_STORE,
                               doCompress ? 6 : 0) != 0 ||
      zip_file_set_external_attributes(FZip, zip_uint64_t(index), 0, ZIP_OPSYS_WINDOWS_NTFS, 0) != 0) {
    QString why = QString::fromUtf8(zip_strerror(FZip));
    zip_delete(FZip, zip_uint64_t(index));
    throw EZipException(QStringLiteral("Error writing zip file: %1").arg(why));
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
  try {
    TWXZipFile z;
    z.Open(stream, TZipMode::zmRead);
    return true;
  } catch (const Exception&) {
    return false;
  }
}
