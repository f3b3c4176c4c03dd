#pragma once

// Helpers of the legacy reader tests: a byte builder that spells component streams out by hand (it
// shares nothing with the writer under test), and a dump of every property value by path.

#include "tools/converter/ansi_strings.h"
#include "tools/converter/dib_data.h"
#include "tools/converter/legacy_image.h"
#include "tools/converter/legacy_settings.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace legacy_test {

// Little-endian bytes of the stream layout, built by hand.
class Bytes {
 public:
  Bytes& raw(const QByteArray& b) {
    FData += b;
    return *this;
  }
  Bytes& u8(int v) {
    FData += char(uint8_t(v));
    return *this;
  }
  Bytes& u16(int v) { return u8(v & 0xFF).u8((v >> 8) & 0xFF); }
  Bytes& i32(int32_t v) { return u16(int(uint32_t(v) & 0xFFFF)).u16(int(uint32_t(v) >> 16)); }
  // A short string: a length byte and the bytes.
  Bytes& str(const QByteArray& s) { return u8(int(s.size())).raw(s); }

  // Values, by type code.
  Bytes& vInt8(int v) { return u8(2).u8(v); }
  Bytes& vInt16(int v) { return u8(3).u16(v); }
  Bytes& vInt32(int32_t v) { return u8(4).i32(v); }
  Bytes& vString(const QByteArray& s) { return u8(6).str(s); }
  Bytes& vIdent(const QByteArray& s) { return u8(7).str(s); }
  Bytes& vBool(bool b) { return u8(b ? 9 : 8); }
  Bytes& vBinary(const QByteArray& b) { return u8(10).i32(int32_t(b.size())).raw(b); }
  Bytes& vLString(const QByteArray& s) { return u8(12).i32(int32_t(s.size())).raw(s); }
  Bytes& vWString(const QString& s) {
    u8(18).i32(int32_t(s.size()));
    for (QChar c : s) u16(c.unicode());
    return *this;
  }
  Bytes& vUtf8(const QString& s) {
    const QByteArray b = s.toUtf8();
    return u8(20).i32(int32_t(b.size())).raw(b);
  }
  Bytes& vSet(const QList<QByteArray>& names) {
    u8(11);
    for (const QByteArray& n : names) str(n);
    return str({});
  }
  Bytes& listBegin() { return u8(1); }
  Bytes& end() { return u8(0); }

  // A property name; its value follows.
  Bytes& prop(const QByteArray& name) { return str(name); }
  // "TPF0", class and component name; properties follow, then endComponent().
  Bytes& component(const QByteArray& className, const QByteArray& name) { return raw("TPF0").str(className).str(name); }
  // Ends the properties and the (empty) child list.
  Bytes& endComponent() { return end().end(); }

  const QByteArray& data() const { return FData; }
  operator QByteArray() const { return FData; }

 private:
  QByteArray FData;
};

// A 32-bit picture value in the stored form, written out field by field; flag 1 deflates the rows.
QByteArray DibValue(int width, int height, const QByteArray& rows, int flag);

// A picture whose pixels differ from each other, for round trips.
void FillPattern(TDIBData& picture, int width, int height, int seed);

// Every property value by path ("Shape.Style=2"), pictures as size and hash, lines and lists in full.
QStringList Dump(const TKXPersistent& instance, const QString& prefix = {});

// The objects of an image with their names and properties, one block each.
QStringList DumpImage(const TKXImage& image);

}  // namespace legacy_test
