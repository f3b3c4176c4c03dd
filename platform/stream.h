#pragma once

// Byte streams with the semantics the stored formats were written against: a position, a size, and
// CopyFrom with a count of 0 meaning "the whole source from its start".

#include "platform/types.h"

#include <QByteArray>
#include <QString>

#include <memory>

class QFile;

enum class TSeekOrigin : uint8_t { soBeginning, soCurrent, soEnd };

class TStream {
 public:
  virtual ~TStream() = default;

  // Reads up to count bytes; returns how many were read.
  virtual Int64 Read(void* buffer, Int64 count) = 0;
  // Writes count bytes; returns how many were written.
  virtual Int64 Write(const void* buffer, Int64 count) = 0;
  virtual Int64 Seek(Int64 offset, TSeekOrigin origin) = 0;
  virtual Int64 Size() const = 0;
  virtual void SetSize(Int64 size) = 0;

  Int64 Position() const { return const_cast<TStream*>(this)->Seek(0, TSeekOrigin::soCurrent); }
  void SetPosition(Int64 p) { Seek(p, TSeekOrigin::soBeginning); }

  // Read or write exactly count bytes, raising EReadError / EWriteError otherwise.
  void ReadBuffer(void* buffer, Int64 count);
  void WriteBuffer(const void* buffer, Int64 count);
  void WriteBytes(const QByteArray& bytes) { WriteBuffer(bytes.constData(), bytes.size()); }
  // Copies count bytes from the source's position; count 0 copies the whole source from its start (a
  // whole memory stream into an empty one shares its buffer).
  Int64 CopyFrom(TStream& source, Int64 count = 0);
  // Every byte from the current position to the end (of a memory stream at its start: its buffer, shared).
  QByteArray ReadRemaining();
  // Every byte of the stream; the position is left where it was.
  QByteArray AllBytes();
};

class TMemoryStream : public TStream {
 public:
  TMemoryStream() = default;
  explicit TMemoryStream(QByteArray bytes) : FData(std::move(bytes)) {}

  Int64 Read(void* buffer, Int64 count) override;
  Int64 Write(const void* buffer, Int64 count) override;
  Int64 Seek(Int64 offset, TSeekOrigin origin) override;
  Int64 Size() const override { return FData.size(); }
  void SetSize(Int64 size) override;

  void Clear() {
    FData.clear();
    FPos = 0;
  }
  const char* Memory() const { return FData.constData(); }
  // Makes room for count bytes at the position (growing the stream as Write would) and moves the position
  // past them; returns where they go. Bytes beyond the old end are not initialised: the caller fills them
  // all, or cuts them off with SetSize, before anything reads the stream.
  char* WriteInPlace(Int64 count);
  const QByteArray& Bytes() const { return FData; }
  void SetBytes(QByteArray bytes) {
    FData = std::move(bytes);
    FPos = 0;
  }
  // Replaces the content with the whole source, from its start; the position ends at 0.
  void LoadFromStream(TStream& source);
  void SaveToStream(TStream& target) const;
  // Raises EFOpenError when the file cannot be read.
  void LoadFromFile(const QString& path);
  // Writes atomically: a failure leaves an existing file as it was. Raises EFCreateError.
  void SaveToFile(const QString& path) const;

 private:
  QByteArray FData;
  Int64 FPos = 0;
};

using TBytesStream = TMemoryStream;

// Writes the bytes into the file atomically: a failure, a disk that fills included, leaves an existing
// file as it was and raises EFCreateError.
void SaveBytesToFile(const QString& path, const QByteArray& bytes);

enum class TFileMode : uint8_t { fmOpenRead, fmOpenWrite, fmOpenReadWrite, fmCreate };

class TFileStream : public TStream {
 public:
  // Raises EFOpenError (or EFCreateError for fmCreate) naming the file when it cannot be opened.
  TFileStream(const QString& path, TFileMode mode);
  ~TFileStream() override;

  Int64 Read(void* buffer, Int64 count) override;
  Int64 Write(const void* buffer, Int64 count) override;
  Int64 Seek(Int64 offset, TSeekOrigin origin) override;
  Int64 Size() const override;
  void SetSize(Int64 size) override;
  const QString& FileName() const { return FPath; }

 private:
  QString FPath;
  std::unique_ptr<QFile> FFile;
};
