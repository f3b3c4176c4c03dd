#pragma once

// A writer of legacy image files, for tests and fuzz seeds only: no program writes this format. It
// works from the same property tables as the reader and writes what the legacy program wrote: every
// published property in stream order unless it equals its declared default (strings unless empty),
// nested objects by path, pictures through their "DIB" property, colours by name where they have one.

#include "tools/converter/legacy_persistent.h"
#include "tools/converter/legacy_reader.h"

#include <QByteArray>
#include <QString>

class TKXImage;
class TStream;

class TKXWriter {
 public:
  explicit TKXWriter(TStream& stream, bool compressPictures = false)
      : FStream(stream), FCompressPictures(compressPictures) {}

  // "TPF0", the class name, the component name, the properties and an empty child list.
  void WriteRootComponent(const TKXComponent& component);
  void WriteProperties(const TKXPersistent& instance, const QByteArray& prefix = {});

  // ---- Values -------------------------------------------------------------------------------------------
  void WriteValue(TKXValueType type);
  // The shortest integer code that holds the value.
  void WriteInteger(Int64 value);
  void WriteBoolean(bool value);
  void WriteIdent(const QByteArray& ident);
  // Code 6 up to 255 bytes, else 12.
  void WriteAnsiString(const QByteArray& s);
  // Code 18.
  void WriteWideString(const QString& s);
  void WriteBinary(const QByteArray& bytes);
  void WriteListBegin() { WriteValue(TKXValueType::vaList); }
  void WriteListEnd() { WriteValue(TKXValueType::vaNull); }
  // A length byte and the bytes (at most 255).
  void WriteStr(const QByteArray& s);
  void WriteInt32(Integer value);
  void WriteBytes(const QByteArray& bytes);

  // Pictures with storage flag 1 (zlib) instead of 0 (raw).
  bool CompressPictures() const { return FCompressPictures; }

 private:
  void WritePropValue(const TKXPersistent& instance, const TKXPropInfo& prop, const QByteArray& path);

  TStream& FStream;
  bool FCompressPictures;
};

// A whole file: the version byte, the document, the hotspots and the objects.
QByteArray WriteLegacyImage(const TKXImage& image, bool compressPictures = false, uint8_t version = 1);
// One component stream on its own.
QByteArray WriteComponentStream(const TKXComponent& component, bool compressPictures = false);
