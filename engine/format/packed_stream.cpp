/*
 * Moves values between memory and a stream as packed little-endian bytes. The bytes carry no type
 * marks, so the reader's calls must repeat the writer's, in the same order and with the same
 * widths. Each read goes through ReadExactly and moves the stream's position, and strings and
 * blobs make room only after ReadCount has accepted their count.
 */
#include "engine/format/packed_stream.h"

#include "platform/exception.h"
#include "platform/messages.h"
#include "platform/stream.h"

#include <QtEndian>

#include <cmath>
#include <cstring>
#include <limits>

// ---- TPackedWriter ----

void TPackedWriter::WriteByte(Byte Value) { FStream.WriteBuffer(&Value, 1); }

void TPackedWriter::WriteInt(Integer Value) {
  const Integer le = qToLittleEndian(Value);
  FStream.WriteBuffer(&le, sizeof le);
}

void TPackedWriter::WriteDouble(Double Value) {
  // The bytes are swapped in an integer copy, so a reordered pattern is never handled as a
  // floating-point value.
  uint64_t bits;
  std::memcpy(&bits, &Value, sizeof bits);
  bits = qToLittleEndian(bits);
  FStream.WriteBuffer(&bits, sizeof bits);
}

void TPackedWriter::WriteString(const QString& Value) {
  WriteInt(Integer(Value.size()));
  if (Value.isEmpty()) return;
  if constexpr (Q_BYTE_ORDER == Q_LITTLE_ENDIAN) {
    FStream.WriteBuffer(Value.utf16(), Int64(Value.size()) * 2);
  } else {
    QByteArray units(Value.size() * 2, Qt::Uninitialized);
    qToLittleEndian<char16_t>(Value.utf16(), Value.size(), units.data());
    FStream.WriteBytes(units);
  }
}

void TPackedWriter::WriteBlob(const TMemoryStream* Source) {
  const Int64 size = Source ? Source->Size() : 0;
  // Tested on the 64-bit size, because the cast below would wrap.
  if (size > std::numeric_limits<Integer>::max()) throw EWriteError(SStreamWriteError());
  WriteInt(Integer(size));
  if (size > 0) FStream.WriteBuffer(Source->Memory(), size);
}

// ---- TPackedReader ----

Int64 TPackedReader::Remaining() const { return std::max<Int64>(0, FStream.Size() - FStream.Position()); }

void TPackedReader::ReadExactly(void* Buffer, Int64 Count) { FStream.ReadBuffer(Buffer, Count); }

Byte TPackedReader::ReadByte() {
  Byte v;
  ReadExactly(&v, 1);
  return v;
}

Integer TPackedReader::ReadInt() {
  Integer v;
  ReadExactly(&v, sizeof v);
  return qFromLittleEndian(v);
}

Double TPackedReader::ReadDouble() {
  uint64_t bits;
  ReadExactly(&bits, sizeof bits);
  bits = qFromLittleEndian(bits);
  Double v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

Single TPackedReader::ReadSingle() {
  const Double v = ReadDouble();
  // Tested before the cast, since narrowing an out-of-range double is undefined: 1e39 gives 0.
  if (!std::isfinite(v) || std::fabs(v) > Double(std::numeric_limits<Single>::max())) return 0;
  return Single(v);
}

Integer TPackedReader::ReadCount(Int64 UnitSize) {
  const Integer count = ReadInt();
  // Widened before the product, which could overflow 32 bits. Five units of 2 bytes need 10, so
  // with 9 left this raises.
  if (count < 0 || Int64(count) * UnitSize > Remaining()) throw EReadError(SStreamReadError());
  return count;
}

QString TPackedReader::ReadString() {
  const Integer count = ReadCount(2);
  if (count == 0) return {};
  QString s(count, Qt::Uninitialized);
  ReadExactly(s.data(), Int64(count) * 2);
  if constexpr (Q_BYTE_ORDER != Q_LITTLE_ENDIAN) qFromLittleEndian<char16_t>(s.utf16(), count, s.data());
  return s;
}

void TPackedReader::ReadBlob(TMemoryStream& Target) {
  const Integer count = ReadCount(1);
  QByteArray bytes(count, Qt::Uninitialized);
  if (count > 0) ReadExactly(bytes.data(), count);
  Target.SetBytes(std::move(bytes));
}
