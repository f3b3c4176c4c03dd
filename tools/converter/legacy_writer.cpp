/*
 * Serialises components into a tagged binary stream. A root component writes its header, then
 * walks its class chain, and each property that passes its checks goes out as a path followed by a
 * value. Nested objects recurse into the same walk with a longer path, and defined properties are
 * handed the writer to emit their own value. A whole image is a version byte followed by such
 * component streams, with a count before each group.
 */
#include "tools/converter/legacy_writer.h"

#include "tools/converter/legacy_colors.h"
#include "tools/converter/legacy_image.h"
#include "tools/converter/legacy_objects.h"

#include "platform/stream.h"

#include <vector>

void TKXWriter::WriteBytes(const QByteArray& bytes) { FStream.WriteBytes(bytes); }

void TKXWriter::WriteValue(TKXValueType type) { WriteBytes(QByteArray(1, char(type))); }

void TKXWriter::WriteInt32(Integer value) {
  QByteArray b(4, '\0');
  // The low byte goes first whatever the machine's byte order: 258 becomes 02 01 00 00.
  for (int i = 0; i < 4; ++i) b[i] = char((uint32_t(value) >> (8 * i)) & 0xFF);
  WriteBytes(b);
}

void TKXWriter::WriteInteger(Int64 value) {
  auto le = [&](int bytes) {
    QByteArray b(bytes, '\0');
    for (int i = 0; i < bytes; ++i) b[i] = char((uint64_t(value) >> (8 * i)) & 0xFF);
    WriteBytes(b);
  };
  // The ranges are signed, so 127 takes one byte but 200 takes two, C8 00. Negative values keep
  // their low bytes: -1 is a single FF.
  if (value >= INT8_MIN && value <= INT8_MAX) {
    WriteValue(TKXValueType::vaInt8);
    le(1);
  } else if (value >= INT16_MIN && value <= INT16_MAX) {
    WriteValue(TKXValueType::vaInt16);
    le(2);
  } else if (value >= INT32_MIN && value <= INT32_MAX) {
    WriteValue(TKXValueType::vaInt32);
    le(4);
  } else {
    WriteValue(TKXValueType::vaInt64);
    le(8);
  }
}

void TKXWriter::WriteBoolean(bool value) { WriteValue(value ? TKXValueType::vaTrue : TKXValueType::vaFalse); }

void TKXWriter::WriteStr(const QByteArray& s) {
  // The length must fit its one byte, so longer input is cut here without notice. WriteAnsiString
  // therefore sends longer strings down its other branch.
  const QByteArray part = s.left(255);
  WriteBytes(QByteArray(1, char(part.size())) + part);
}

void TKXWriter::WriteIdent(const QByteArray& ident) {
  WriteValue(TKXValueType::vaIdent);
  WriteStr(ident);
}

void TKXWriter::WriteAnsiString(const QByteArray& s) {
  if (s.size() <= 255) {
    WriteValue(TKXValueType::vaString);
    WriteStr(s);
  } else {
    WriteValue(TKXValueType::vaLString);
    WriteInt32(Integer(s.size()));
    WriteBytes(s);
  }
}

void TKXWriter::WriteWideString(const QString& s) {
  WriteValue(TKXValueType::vaWString);
  // The count is in UTF-16 units, not bytes or characters: a character outside the basic plane
  // counts as two. The data that follows is twice as long, low byte first.
  WriteInt32(Integer(s.size()));
  QByteArray utf16(s.size() * 2, '\0');
  for (qsizetype i = 0; i < s.size(); ++i) {
    utf16[2 * i] = char(s[i].unicode() & 0xFF);
    utf16[2 * i + 1] = char(s[i].unicode() >> 8);
  }
  WriteBytes(utf16);
}

void TKXWriter::WriteBinary(const QByteArray& bytes) {
  WriteValue(TKXValueType::vaBinary);
  WriteInt32(Integer(bytes.size()));
  WriteBytes(bytes);
}

void TKXWriter::WriteRootComponent(const TKXComponent& component) {
  WriteBytes("TPF0");
  WriteStr(component.ClassInfo().Name);
  // The name is stored as Latin-1, so characters outside that set do not survive.
  WriteStr(component.Name().toLatin1());
  WriteProperties(component);
  // The first end mark closes the property list, the second the empty child list; a reader needs
  // both to find what follows.
  WriteListEnd();
  WriteListEnd();
}

void TKXWriter::WriteProperties(const TKXPersistent& instance, const QByteArray& prefix) {
  std::vector<const TKXClassInfo*> chain;
  // Inserting at the front turns the walk from class to parent into base-first order. The defined
  // properties of the whole chain come only after the ordinary ones of the whole chain.
  for (const TKXClassInfo* c = &instance.ClassInfo(); c; c = c->Parent) chain.insert(chain.begin(), c);
  for (const TKXClassInfo* c : chain)
    for (const TKXPropInfo& p : c->Props) WritePropValue(instance, p, prefix + p.Name);
  for (const TKXClassInfo* c : chain)
    for (const TKXDefinedProp& d : c->Defined)
      if (d.HasData && d.HasData(instance)) {
        WriteStr(prefix + d.Name);
        d.Write(instance, *this);
      }
}

void TKXWriter::WritePropValue(const TKXPersistent& instance, const TKXPropInfo& p, const QByteArray& path) {
  if (!p.Stored) return;
  if (p.Type == TKXPropType::Object) {
    // A nested object gets no header or end mark of its own; its properties join the owner's list
    // under paths such as "Font.Size". A null object adds nothing.
    if (const TKXPersistent* nested = p.GetObj(instance)) WriteProperties(*nested, path + '.');
    return;
  }
  if (p.Type == TKXPropType::String) {
    const QByteArray s = p.GetStr(instance);
    if (s.isEmpty()) return;
    WriteStr(path);
    WriteAnsiString(s);
    return;
  }
  const Int64 v = p.GetOrd(instance);
  // A property that declares no default is written whatever its value. The path must follow this
  // check, or a skipped property would leave a name without a value.
  if (p.Default && *p.Default == v) return;
  WriteStr(path);
  switch (p.Type) {
    case TKXPropType::Boolean:
      return WriteBoolean(v != 0);
    case TKXPropType::Enum:
      return WriteIdent(p.Enum->NameOf(v));
    case TKXPropType::Set:
      WriteValue(TKXValueType::vaSet);
      // Bit i stands for name i, so a value of 5 writes names 0 and 2. The empty string after the
      // loop ends the set.
      for (size_t i = 0; i < p.Enum->Names.size(); ++i)
        if (v & (Int64(1) << i)) WriteStr(p.Enum->Names[i]);
      return WriteStr({});
    case TKXPropType::Color: {
      QByteArray ident;
      if (ColorToIdent(TColor(v), ident)) return WriteIdent(ident);
      return WriteInteger(v);
    }
    case TKXPropType::Charset: {
      QByteArray ident;
      if (CharsetToIdent(int(v), ident)) return WriteIdent(ident);
      return WriteInteger(v);
    }
    default:
      return WriteInteger(v);
  }
}

QByteArray WriteComponentStream(const TKXComponent& component, bool compressPictures) {
  TMemoryStream stream;
  TKXWriter(stream, compressPictures).WriteRootComponent(component);
  return stream.Bytes();
}

QByteArray WriteLegacyImage(const TKXImage& image, bool compressPictures, uint8_t version) {
  TMemoryStream stream;
  TKXWriter writer(stream, compressPictures);
  writer.WriteBytes(QByteArray(1, char(version)));
  writer.WriteRootComponent(image);
  // The count is a bare four-byte integer without a type code, unlike property values, and is
  // written even when it is 0. Each hotspot and object then follows as a complete root component
  // with its own header.
  writer.WriteInt32(image.HotspotCount());
  for (Integer i = 0; i < image.HotspotCount(); ++i) writer.WriteRootComponent(*image.HotspotAt(i));
  writer.WriteInt32(image.ObjectCount());
  for (Integer i = 0; i < image.ObjectCount(); ++i) writer.WriteRootComponent(*image.ObjectAt(i));
  return stream.Bytes();
}
