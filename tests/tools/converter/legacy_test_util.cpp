/*
 * Makes test pictures and turns objects into text that can be compared line by line. DibValue
 * builds the stored bytes of a picture, and FillPattern fills one in memory. Dump follows the
 * class information of an object and calls itself for nested ones; DumpImage joins such dumps for
 * a whole image.
 */
#include "legacy_test_util.h"

#include <zlib.h>

#include <vector>

namespace legacy_test {

QByteArray DibValue(int width, int height, const QByteArray& rows, int flag) {
  QByteArray pixels = rows;
  if (flag == 1) {
    // compress reads the room available from size and leaves the packed length there, so the
    // buffer starts at the worst case and is cut down afterwards.
    uLongf size = compressBound(uLong(rows.size()));
    pixels.resize(qsizetype(size));
    compress(reinterpret_cast<Bytef*>(pixels.data()), &size, reinterpret_cast<const Bytef*>(rows.constData()),
             uLong(rows.size()));
    pixels.resize(qsizetype(size));
  }
  // The header describes the unpacked rows even when they are deflated: 2 x 2 pixels give 16 bytes
  // and a total of 70. A negative height counts by its absolute value but is written with its
  // sign.
  const int imageSize = width * std::abs(height) * 4;
  Bytes b;
  b.raw("BM").i32(imageSize + 54).i32(0).i32(54);
  b.i32(40).i32(width).i32(height).u16(1).u16(32).i32(0).i32(imageSize).i32(0).i32(0).i32(0).i32(0);
  b.u8(flag).raw(pixels);
  return b;
}

void FillPattern(TDIBData& picture, int width, int height, int seed) {
  picture.SetSize(width, height);
  for (int y = 0; y < height; ++y) {
    uint8_t* row = picture.ScanLine(y);
    for (int x = 0; x < width; ++x) {
      // Values wrap at 256: with seed 0, x = 7 gives 280, stored as 24. The seed does not touch
      // the alpha.
      row[4 * x] = uint8_t(x * 40 + seed);
      row[4 * x + 1] = uint8_t(y * 60 + seed);
      row[4 * x + 2] = uint8_t(x * y + seed);
      row[4 * x + 3] = uint8_t(255 - x - y);
    }
  }
}

QStringList Dump(const TKXPersistent& instance, const QString& prefix) {
  QStringList out;
  if (auto* dib = dynamic_cast<const TDIBData*>(&instance)) {
    out << QStringLiteral("%1DIB=%2x%3:%4")
               .arg(prefix)
               .arg(dib->Width())
               .arg(dib->Height())
               .arg(QString::fromLatin1(QCryptographicHash::hash(dib->Bits(), QCryptographicHash::Md5).toHex()));
    return out;
  }
  if (auto* lines = dynamic_cast<const TKXWideStrings*>(&instance)) {
    out << prefix + QStringLiteral("Lines=") + lines->Lines().join(u'|');
    return out;
  }
  if (auto* strings = dynamic_cast<const TAnsiStrings*>(&instance)) {
    out << prefix + QStringLiteral("Strings=") + QString::fromLatin1(strings->CommaText());
    return out;
  }
  std::vector<const TKXClassInfo*> chain;
  // Walks up from the object's own class and inserts at the front, so inherited properties come
  // before its own.
  for (const TKXClassInfo* c = &instance.ClassInfo(); c; c = c->Parent) chain.insert(chain.begin(), c);
  for (const TKXClassInfo* c : chain)
    for (const TKXPropInfo& p : c->Props) {
      const QString path = prefix + QString::fromLatin1(p.Name);
      if (p.Type == TKXPropType::Object) {
        if (const TKXPersistent* nested = p.GetObj(instance)) out << Dump(*nested, path + u'.');
      } else if (p.Type == TKXPropType::String) {
        out << path + u'=' + QString::fromLatin1(p.GetStr(instance));
      } else {
        out << path + u'=' + QString::number(p.GetOrd(instance));
      }
    }
  return out;
}

QStringList DumpImage(const TKXImage& image) {
  QStringList out = Dump(image);
  out.prepend(QStringLiteral("Name=") + image.Name());
  for (int i = 0; i < image.HotspotCount(); ++i) {
    // Passing both strings in one arg call keeps a class name containing something like %3 from
    // being taken as a placeholder.
    out << QStringLiteral("-- hotspot %1 %2 %3").arg(i).arg(image.HotspotAt(i)->ClassName(), image.HotspotAt(i)->Name());
    out << Dump(*image.HotspotAt(i));
  }
  for (int i = 0; i < image.ObjectCount(); ++i) {
    out << QStringLiteral("-- object %1 %2 %3").arg(i).arg(image.ObjectAt(i)->ClassName(), image.ObjectAt(i)->Name());
    out << Dump(*image.ObjectAt(i));
  }
  return out;
}

}  // namespace legacy_test
