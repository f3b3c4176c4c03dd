#pragma once

// The packed little-endian encoding of the binary records (object states, image-effect lists, undo
// records): bytes, 32-bit integers, 64-bit floats, UTF-16 strings and byte blobs, without alignment or
// padding. A string is an int32 count of UTF-16 code units followed by the units; a blob is an int32 byte
// count followed by the bytes.
//
// The reader trusts no count: a string or blob longer than the bytes left in the stream, or a negative
// count, is a read error before anything is allocated, and so is every read past the end. All read errors
// are EReadError with the platform's stream read error text.

#include "platform/types.h"

#include <QString>

#include <type_traits>

class TMemoryStream;
class TStream;

class TPackedWriter {
 public:
  // Writes at the stream's position; write errors (EWriteError) reach the caller.
  explicit TPackedWriter(TStream& AStream) : FStream(AStream) {}

  void WriteByte(Byte Value);
  void WriteBool(bool Value) { WriteByte(Value ? 1 : 0); }
  void WriteInt(Integer Value);
  void WriteDouble(Double Value);
  // An enumeration as its ordinal.
  template <typename E>
  void WriteEnum(E Value) {
    static_assert(std::is_enum_v<E>);
    WriteInt(Integer(Value));
  }
  void WriteString(const QString& Value);
  // The whole stream's bytes, whatever its position; nullptr writes an empty blob. A stream of 2 GiB or
  // more cannot be counted in 32 bits and raises EWriteError before anything is written.
  void WriteBlob(const TMemoryStream* Source);
  // A file or image name, then the blob.
  void WriteNamedBlob(const QString& Name, const TMemoryStream* Source) {
    WriteString(Name);
    WriteBlob(Source);
  }

  TStream& Stream() { return FStream; }

 private:
  TStream& FStream;
};

class TPackedReader {
 public:
  explicit TPackedReader(TStream& AStream) : FStream(AStream) {}

  Byte ReadByte();
  // Any byte but 0 is true.
  bool ReadBool() { return ReadByte() != 0; }
  Integer ReadInt();
  Double ReadDouble();
  // A double narrowed to the model's single precision. Values that are no finite single (NaN, infinities,
  // magnitudes beyond the single range) read as 0: no stored state holds them, and the model's geometry
  // must not receive them from damaged bytes.
  Single ReadSingle();
  // An ordinal of E, whose last value is Last; an ordinal outside 0 .. Last reads as the first value.
  template <typename E>
  E ReadEnum(E Last) {
    static_assert(std::is_enum_v<E>);
    const Integer v = ReadInt();
    return v >= 0 && v <= Integer(Last) ? E(v) : E(0);
  }
  QString ReadString();
  // Empties Target, fills it with the blob's bytes and rewinds it.
  void ReadBlob(TMemoryStream& Target);

  // A count of items of at least UnitSize bytes each, for lists whose room is made from their count: a
  // negative count, or one the bytes left cannot hold, is a read error.
  Integer ReadCount(Int64 UnitSize);

  // The bytes between the position and the end of the stream.
  Int64 Remaining() const;
  TStream& Stream() { return FStream; }

 private:
  void ReadExactly(void* Buffer, Int64 Count);

  TStream& FStream;
};
