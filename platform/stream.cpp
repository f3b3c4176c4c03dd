/*
 * Moves bytes between callers and a stream held either in a QByteArray or in a QFile. The base
 * class builds exact-count transfers, copying and whole-content reads on the virtual Read, Write,
 * Seek and Size, and turns short counts into exceptions in ReadBuffer and WriteBuffer. Where a
 * stream proves to be a memory stream, its implicitly shared buffer can be handed over without a
 * byte loop. A stream has one position for both reading and writing, so methods that must leave it
 * alone save and restore it.
 */
#include "platform/stream.h"

#include "platform/exception.h"
#include "platform/messages.h"
#include "platform/save_file.h"

#include <QFile>

#include <algorithm>
#include <cstring>

// A count of zero or less does nothing. After a short read the position stays past the bytes that
// did arrive.
void TStream::ReadBuffer(void* buffer, Int64 count) {
  if (count > 0 && Read(buffer, count) != count) throw EReadError(SStreamReadError());
}

void TStream::WriteBuffer(const void* buffer, Int64 count) {
  if (count > 0 && Write(buffer, count) != count) throw EWriteError(SStreamWriteError());
}

Int64 TStream::CopyFrom(TStream& source, Int64 count) {
  if (count == 0) {
    source.SetPosition(0);
    count = source.Size();
  }
  Int64 total = count;
  // A whole memory stream into an empty one: the buffer is shared, not copied.
  auto* from = dynamic_cast<TMemoryStream*>(&source);
  auto* into = dynamic_cast<TMemoryStream*>(this);
  // SetBytes replaces the whole content, so sharing fits only when the target is empty and the
  // source is taken entire from its start.
  if (from && into && from != into && into->Size() == 0 && into->Position() == 0 && source.Position() == 0 && count == source.Size()) {
    into->SetBytes(from->Bytes());
    // SetBytes leaves the position at 0; both streams must end where the byte loop would have left
    // them.
    into->Seek(0, TSeekOrigin::soEnd);
    source.Seek(0, TSeekOrigin::soEnd);
    return total;
  }
  char buf[65536];
  while (count > 0) {
    // 150000 bytes go as 65536, 65536 and 18928.
    Int64 n = std::min<Int64>(count, sizeof buf);
    source.ReadBuffer(buf, n);
    WriteBuffer(buf, n);
    count -= n;
  }
  return total;
}

QByteArray TStream::ReadRemaining() {
  // Negative when the position was seeked past the end, which counts as nothing left.
  Int64 n = Size() - Position();
  if (n <= 0) return {};
  // A memory stream read from its start hands out its buffer, shared, instead of a copy of it: a picture
  // of hundreds of MiB is then held once.
  if (auto* memory = dynamic_cast<TMemoryStream*>(this); memory && Position() == 0) {
    QByteArray out = memory->Bytes();
    Seek(0, TSeekOrigin::soEnd);
    return out;
  }
  QByteArray out(qsizetype(n), Qt::Uninitialized);
  Int64 got = Read(out.data(), n);
  // Cuts off the uninitialised tail when fewer bytes than expected arrive.
  out.resize(qsizetype(std::max<Int64>(got, 0)));
  return out;
}

QByteArray TStream::AllBytes() {
  Int64 keep = Position();
  SetPosition(0);
  QByteArray out = ReadRemaining();
  SetPosition(keep);
  return out;
}

Int64 TMemoryStream::Read(void* buffer, Int64 count) {
  // Seek allows a position past the end; this test also keeps the subtraction below positive.
  if (count <= 0 || FPos >= FData.size()) return 0;
  Int64 n = std::min<Int64>(count, FData.size() - FPos);
  std::memcpy(buffer, FData.constData() + FPos, size_t(n));
  FPos += n;
  return n;
}

Int64 TMemoryStream::Write(const void* buffer, Int64 count) {
  if (count <= 0) return 0;
  std::memcpy(WriteInPlace(count), buffer, size_t(count));
  return count;
}

char* TMemoryStream::WriteInPlace(Int64 count) {
  if (count <= 0) return FData.data() + std::min<Int64>(FPos, FData.size());  // nothing to write: no growth
  const Int64 start = FPos, end = FPos + count;
  if (end > FData.size()) {
    // With 10 bytes held and the position at 15, writing 5 gives end 20: bytes 10 to 14 are zeroed
    // here and 15 to 19 are left to the caller.
    const Int64 oldSize = FData.size();
    FData.resize(qsizetype(end));  // the new bytes are the caller's to fill: no zero fill first
    // Bytes between the old end and a position seeked past it read as zeros, never as stale memory.
    if (start > oldSize) std::memset(FData.data() + oldSize, 0, size_t(start - oldSize));
  }
  FPos = end;
  // data() detaches a shared buffer, so earlier copies of the bytes stay unchanged.
  return FData.data() + start;
}

Int64 TMemoryStream::Seek(Int64 offset, TSeekOrigin origin) {
  switch (origin) {
    case TSeekOrigin::soBeginning: FPos = offset; break;
    case TSeekOrigin::soCurrent: FPos += offset; break;
    case TSeekOrigin::soEnd: FPos = FData.size() + offset; break;
  }
  if (FPos < 0) FPos = 0;
  return FPos;
}

void TMemoryStream::SetSize(Int64 size) {
  FData.resize(qsizetype(std::max<Int64>(size, 0)), '\0');
  if (FPos > FData.size()) FPos = FData.size();
}

void TMemoryStream::LoadFromStream(TStream& source) {
  Int64 keep = source.Position();
  source.SetPosition(0);
  FData = source.ReadRemaining();
  source.SetPosition(keep);
  FPos = 0;
}

void TMemoryStream::SaveToStream(TStream& target) const { target.WriteBuffer(FData.constData(), FData.size()); }

void TMemoryStream::LoadFromFile(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly))
    throw EFOpenError(SCannotOpenFile(path, f.errorString()));
  FData = f.readAll();
  FPos = 0;
}

void TMemoryStream::SaveToFile(const QString& path) const { SaveBytesToFile(path, FData); }

void SaveBytesToFile(const QString& path, const QByteArray& bytes) {
  QString error;
  if (!WriteFileAtomically(path, bytes, &error)) throw EFCreateError(SCannotCreateFile(path, error));
}

TFileStream::TFileStream(const QString& path, TFileMode mode) : FPath(path), FFile(std::make_unique<QFile>(path)) {
  QIODevice::OpenMode m = QIODevice::ReadOnly;
  switch (mode) {
    case TFileMode::fmOpenRead: m = QIODevice::ReadOnly; break;
    // ExistingOnly makes a missing file an open error instead of creating it.
    case TFileMode::fmOpenWrite: m = QIODevice::WriteOnly | QIODevice::ExistingOnly; break;
    case TFileMode::fmOpenReadWrite: m = QIODevice::ReadWrite | QIODevice::ExistingOnly; break;
    case TFileMode::fmCreate: m = QIODevice::ReadWrite | QIODevice::Truncate; break;
  }
  if (!FFile->open(m)) {
    if (mode == TFileMode::fmCreate) throw EFCreateError(SCannotCreateFile(path, FFile->errorString()));
    throw EFOpenError(SCannotOpenFile(path, FFile->errorString()));
  }
}

// Defined here because unique_ptr needs the complete QFile to delete it, and the header only
// declares that class.
TFileStream::~TFileStream() = default;

Int64 TFileStream::Size() const { return FFile->size(); }

Int64 TFileStream::Read(void* buffer, Int64 count) {
  if (count <= 0) return 0;
  // QFile reports an error as -1; turned into 0 it is a short count, which ReadBuffer raises on.
  return std::max<Int64>(FFile->read(static_cast<char*>(buffer), count), 0);
}

Int64 TFileStream::Write(const void* buffer, Int64 count) {
  if (count <= 0) return 0;
  return std::max<Int64>(FFile->write(static_cast<const char*>(buffer), count), 0);
}

Int64 TFileStream::Seek(Int64 offset, TSeekOrigin origin) {
  Int64 target = offset;
  if (origin == TSeekOrigin::soCurrent) target = FFile->pos() + offset;
  else if (origin == TSeekOrigin::soEnd) target = FFile->size() + offset;
  if (target < 0) target = 0;
  FFile->seek(target);
  return FFile->pos();
}

void TFileStream::SetSize(Int64 size) { FFile->resize(size); }
