// The table of element groups, and what the groups use of the reader and the writer.

#include "engine/format/object_element_groups.h"

#include "engine/format/format_messages.h"
#include "engine/format/project_text.h"
#include "engine/format/zip_file.h"
#include "engine/model/bitmap_routines.h"
#include "engine/model/canvas.h"
#include "engine/model/object.h"
#include "platform/bitmap.h"
#include "platform/exception.h"
#include "platform/stream.h"

#include <QFileInfo>

#include <cstring>
#include <new>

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

// The span views the static table above, so callers may keep it. Its order is the order of work:
// TObjectElementReader::GroupsFor filters it once per class and WriteObjectElement walks it for
// each object.
std::span<const TObjectElementGroup* const> ObjectElementGroups() { return kGroups; }

// FCanvas is used unchecked: ReadObjectElements returns before it reads an element when there is
// no canvas.
const TVEKCanvasStyleset& TObjectReadContext::Styleset(const TVEKObject& Obj) const {
  return FReader.FCanvas->ColorScheme()->GetStyleset(Obj.StylesetKind());
}

// Null means no archive, a name that reduces to nothing, or no such entry. A damaged entry still
// gives a stream, perhaps a short or empty one, so a result that is not null does not prove the
// bytes complete.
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
  // Extraction leaves the position behind the last byte written; the caller reads from the first.
  stream->SetPosition(0);
  return stream;
}

namespace {

// An old document's ".jpg", ".jpeg" or ".gif" picture, encoded again in the format of its extension.
void EncodeOldPicture(TMemoryStream& Stream, const QString& AName) {
  // Only the last extension counts, in any letter case: "Photo.JPG" gives "jpg" and is encoded
  // again, while "photo.png" returns here with its stream untouched.
  const QString suffix = QFileInfo(AName).suffix().toLower();
  if (suffix != QLatin1String("jpg") && suffix != QLatin1String("jpeg") && suffix != QLatin1String("gif")) return;
  try {
    Stream.SetPosition(0);
    TBitmap bitmap;
    bitmap.LoadFromStream(Stream);
    // Encoding goes to a second stream, and Stream is replaced only once that has succeeded, so a
    // failure halfway leaves the extracted bytes whole.
    TMemoryStream encoded;
    SaveBitmapToStream(bitmap, encoded, SafeFileNamePart(AName));
    Stream.SetBytes(encoded.Bytes());
  } catch (const Exception&) {
    // Bytes that do not decode or encode go to the object as they were extracted.
  }
  Stream.SetPosition(0);
}

}  // namespace

// Version 102 is the last whose pictures are encoded again; from 103 on the entry's bytes pass
// through unchanged.
std::unique_ptr<TMemoryStream> ExtractArchivePicture(TWXZipFile* Archive, const QString& AName, Integer Version) {
  std::unique_ptr<TMemoryStream> stream = ExtractArchiveEntry(Archive, AName);
  if (stream && Version < 103) EncodeOldPicture(*stream, AName);
  return stream;
}

// The reference points into FEntries, so use it before another Lookup, which may insert and move
// entries.
TArchiveEntries::TEntry& TArchiveEntries::Lookup(const QString& AName, Integer Version, bool APicture) {
  const QString name = SafeFileNamePart(AName);
  // Old documents' pictures are encoded again: their bytes differ from the entry's.
  const bool encoded = APicture && Version < 103;
  // Names differing only in case share an entry. For version 102, "Logo.JPG" asked for as a
  // picture has the key "logo.jpg" plus a line break, and asked for as plain bytes "logo.jpg"
  // alone, so neither request gets the other's bytes.
  const QString key = name.toCaseFolded() + (encoded ? QStringLiteral("\n") : QString());
  auto it = FEntries.find(key);
  if (it != FEntries.end()) return *it;
  TEntry entry;
  const int index = FArchive && !name.isEmpty() ? FArchive->IndexOf(QStringLiteral("images/") + name) : -1;
  if (index >= 0) {
    // Set before extraction, so an entry that breaks off partway still counts as found, with the
    // bytes that came out.
    entry.Found = true;
    TMemoryStream stream;
    try {
      FArchive->ExtractToStream(index, stream);
    } catch (const Exception& e) {
      // What came out of it is kept; the object decides what that is worth.
      Note(QStringLiteral("images/") + name, e.Message());
    }
    if (encoded) EncodeOldPicture(stream, name);
    entry.Bytes = stream.Bytes();
  } else if (FArchive && !name.isEmpty()) {
    // The document names it, so it was saved with it: the file lost it (cut short, or its entry damaged
    // beyond reading).
    Note(QStringLiteral("images/") + name, SEntryMissing());
  }
  // Failed lookups are stored too: a missing entry is searched for and noted once per key, however
  // many objects name it.
  return *FEntries.insert(key, std::move(entry));
}

// With a reason the line reads "images/a.png (reason)", without one just "images/a.png".
void TArchiveEntries::Note(const QString& AName, const QString& AReason) {
  FDamaged << (AReason.isEmpty() ? AName : AName + QStringLiteral(" (") + AReason + QLatin1Char(')'));
}

// Each call makes a new stream with its own position, owned by the caller; the stored entry stays
// for the next object.
std::unique_ptr<TMemoryStream> TArchiveEntries::Bytes(const QString& AName, Integer Version, bool APicture) {
  const TEntry& entry = Lookup(AName, Version, APicture);
  if (!entry.Found) return nullptr;
  return std::make_unique<TMemoryStream>(entry.Bytes);
}

// The image belongs to the entry, not to the caller. Looking up as a picture shares the entry, and
// so the extraction, with ArchivePicture.
const QImage* TArchiveEntries::Picture(const QString& AName, Integer Version) {
  TEntry& entry = Lookup(AName, Version, true);
  if (!entry.Found) return nullptr;
  // Tried is kept apart from the image because a failed decode leaves the image null: without it,
  // each object using the picture would decode and note it again.
  if (!entry.Tried) {
    entry.Tried = true;
    ++FDecodeCount;
    TBitmap decoded;
    TMemoryStream bytes(entry.Bytes);
    try {
      decoded.LoadFromStream(bytes);
      entry.Picture = decoded.Image();
    } catch (const Exception& e) {
      Note(QStringLiteral("images/") + SafeFileNamePart(AName), e.Message());
    } catch (const std::bad_alloc&) {
      // ReadObjectElements catches only Exception, so running out of memory has to stop here to
      // cost one picture and not the whole load.
      Note(QStringLiteral("images/") + SafeFileNamePart(AName), QString());
    }
  }
  return entry.Picture.isNull() ? nullptr : &entry.Picture;
}

// The reader remembers just the last text, as bytes and as string. Texts A, A, B, A are decoded
// three times: the second A is reused, the last is not, since B took its place.
QString TObjectReadContext::SharedText(const pugi::xml_node& Element) const {
  const char* bytes = XmlSingleText(Element);
  if (!bytes) return XmlText(Element);
  const qsizetype n = qsizetype(std::strlen(bytes));
  // Sizes are compared first, so memcmp stays within both buffers.
  if (FReader.FSharedTextBytes.size() != n || std::memcmp(FReader.FSharedTextBytes.constData(), bytes, size_t(n)) != 0) {
    FReader.FSharedTextBytes = QByteArray(bytes, n);
    FReader.FSharedText = QString::fromUtf8(FReader.FSharedTextBytes);
  }
  // QString shares its buffer between copies, so equal texts in a row cost one allocation.
  return FReader.FSharedText;
}

std::unique_ptr<TMemoryStream> TObjectReadContext::ArchiveEntry(const QString& AName) const {
  if (FReader.FEntries) return FReader.FEntries->Bytes(AName, FReader.FVersion, false);
  return ExtractArchiveEntry(FArchive, AName);
}

// Passing true selects the same entry as ArchiveDecodedPicture, so a caller can fall back to these
// bytes when the picture does not decode.
std::unique_ptr<TMemoryStream> TObjectReadContext::ArchivePicture(const QString& AName) const {
  if (FReader.FEntries) return FReader.FEntries->Bytes(AName, FReader.FVersion, true);
  return ExtractArchivePicture(FArchive, AName, FReader.FVersion);
}

const QImage* TObjectReadContext::ArchiveDecodedPicture(const QString& AName) const {
  return FReader.FEntries ? FReader.FEntries->Picture(AName, FReader.FVersion) : nullptr;
}

void TObjectReadContext::NoteDamaged(const QString& AName, const QString& AReason) const {
  if (FReader.FEntries) FReader.FEntries->NoteDamaged(AName, AReason);
}

std::unique_ptr<TMemoryStream> TObjectReadContext::EmbeddedData(const pugi::xml_node& Element) {
  const pugi::xml_node data = XmlFindElement(Element, "data");
  if (!data) return nullptr;
  return std::make_unique<TMemoryStream>(XmlBase64(data));
}

// The fallback name is chosen before the callback runs, so OnGetImageName sees it like any other
// name. Without a callback nothing tells equal names apart: two objects with the same name get the
// same result.
QString TObjectWriteContext::ImageName(const QString& AName, const TMemoryStream& AData, const QString& AUnnamed) const {
  QString name = SafeFileNamePart(AName);
  if (name.isEmpty()) name = AUnnamed;
  return FWriter.OnGetImageName ? FWriter.OnGetImageName(name, AData) : name;
}
