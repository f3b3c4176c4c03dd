// The table of element groups, and what the groups use of the reader and the writer.

#include "engine/format/object_element_groups.h"

#include "engine/format/project_text.h"
#include "engine/format/zip_file.h"
#include "engine/model/bitmap_routines.h"
#include "engine/model/canvas.h"
#include "engine/model/object.h"
#include "platform/bitmap.h"
#include "platform/exception.h"
#include "platform/stream.h"

#include <QFileInfo>

namespace {

// In element order.
const TObjectElementGroup* const kGroups[] = {
    &kLineElementGroup,
    &kCalloutElementGroup,
    &kSpotlightElementGroup,
    &kTextMarginsElementGroup,
    &kPathShapeElementGroup,
    &kTextShapeElementGroup,
    &kMediaElementGroup,
};

}  // namespace

std::span<const TObjectElementGroup* const> ObjectElementGroups() { return kGroups; }

const TVEKCanvasStyleset& TObjectReadContext::Styleset(const TVEKObject& Obj) const {
  return FReader.FCanvas->ColorScheme()->GetStyleset(Obj.StylesetKind());
}

std::unique_ptr<TMemoryStream> ExtractArchiveEntry(TWXZipFile* Archive, const QString& AName) {
  const QString name = SafeFileNamePart(AName);
  if (!Archive || name.isEmpty()) return nullptr;
  const QString entry = QStringLiteral("images/") + name;
  const int index = Archive->IndexOf(entry);
  if (index < 0) return nullptr;
  auto stream = std::make_unique<TMemoryStream>();
  try {
    Archive->ExtractToStream(index, *stream);
  } catch (const Exception&) {
    // A damaged entry gives what came out of it; the object decides what that is worth.
  }
  stream->SetPosition(0);
  return stream;
}

std::unique_ptr<TMemoryStream> ExtractArchivePicture(TWXZipFile* Archive, const QString& AName, Integer Version) {
  std::unique_ptr<TMemoryStream> stream = ExtractArchiveEntry(Archive, AName);
  if (!stream || Version >= 103) return stream;
  const QString suffix = QFileInfo(AName).suffix().toLower();
  if (suffix != QLatin1String("jpg") && suffix != QLatin1String("jpeg") && suffix != QLatin1String("gif"))
    return stream;
  try {
    TBitmap bitmap;
    bitmap.LoadFromStream(*stream);
    TMemoryStream encoded;
    SaveBitmapToStream(bitmap, encoded, SafeFileNamePart(AName));
    stream->SetBytes(encoded.Bytes());
  } catch (const Exception&) {
    // Bytes that do not decode or encode go to the object as they were extracted.
  }
  stream->SetPosition(0);
  return stream;
}

std::unique_ptr<TMemoryStream> TObjectReadContext::ArchiveEntry(const QString& AName) const {
  return ExtractArchiveEntry(FArchive, AName);
}

std::unique_ptr<TMemoryStream> TObjectReadContext::ArchivePicture(const QString& AName) const {
  return ExtractArchivePicture(FArchive, AName, FReader.FVersion);
}

std::unique_ptr<TMemoryStream> TObjectReadContext::EmbeddedData(const pugi::xml_node& Element) {
  const pugi::xml_node data = XmlFindElement(Element, "data");
  if (!data) return nullptr;
  return std::make_unique<TMemoryStream>(XmlBase64(data));
}

QString TObjectWriteContext::ImageName(const QString& AName, const TMemoryStream& AData, const QString& AUnnamed) const {
  QString name = SafeFileNamePart(AName);
  if (name.isEmpty()) name = AUnnamed;
  return FWriter.OnGetImageName ? FWriter.OnGetImageName(name, AData) : name;
}
